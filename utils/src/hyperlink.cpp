/*
 * A static control that acts as a link: it colours and underlines its text, fits its window to it
 * and opens the address on a click. PreSubclassWindow prepares fonts, size, cursor and tooltip
 * once the window exists; setters called earlier mostly just store their values. Mouse movement
 * switches the hover look on, and a timer switches it off again. A click goes through GotoURL,
 * whose result follows the ShellExecute rule that values above 32 mean success and others are
 * error codes.
 */
#include <utils/hyperlink.h>

#include <afx/cdc.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/process.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

// The reflected entries are messages a static sends to its parent; they are handed back here so
// the control can handle its own colour and clicks.
BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

constexpr UINT kHoverPeriodMs = 100;

// The lower-case scheme of an address ("" when it has none).
std::string SchemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    // Any other character before the colon means there is no scheme: "HTTP:x" gives "http", while
    // "a b:c" gives "".
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

HINSTANCE Result(INT_PTR code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

} // namespace

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink()
{
    m_UnderlineFont.DeleteObject();
    m_StdFont.DeleteObject();
}

void CHyperLink::SetURL(const CString& strURL)
{
    m_strURL = strURL;
    if (::IsWindow(m_hWnd)) {
        PositionWindow();
        GetWidget()->setToolTip(QString::fromUtf8(m_strURL.GetString()));
    }
}

void CHyperLink::SetColours(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour)
{
    m_crLinkColour = crLinkColour;
    m_crVisitedColour = crVisitedColour;
    // -1 stands for the system highlight colour, looked up now and not again at painting time.
    m_crHoverColour = crHoverColour == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : crHoverColour;
    if (::IsWindow(m_hWnd))
        Invalidate();
}

void CHyperLink::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (::IsWindow(m_hWnd))
        Invalidate();
}

void CHyperLink::SetLinkCursor(HCURSOR hCursor)
{
    m_hLinkCursor = hCursor;
    if (!m_hLinkCursor)
        SetDefaultCursor();
}

// 1 underlines at all times, -1 only while the mouse is over the control, and other values not at
// all.
void CHyperLink::SetUnderline(int nUnderline)
{
    if (nUnderline != m_nUnderline && ::IsWindow(m_hWnd))
        SetFont(nUnderline == 1 ? &m_UnderlineFont : &m_StdFont);
    m_nUnderline = nUnderline;
}

void CHyperLink::SetAutoSize(BOOL bAutoSize)
{
    m_bAdjustToFit = bAutoSize;
    if (::IsWindow(m_hWnd))
        PositionWindow();
}

COLORREF CHyperLink::GetTextColour() const
{
    // Hovering takes precedence over the visited state.
    if (m_bOverControl)
        return m_crHoverColour;
    return m_bVisited ? m_crVisitedColour : m_crLinkColour;
}

void CHyperLink::PreSubclassWindow()
{
    // Without SS_NOTIFY a static sends no STN_CLICKED and lets mouse messages pass through to the
    // parent.
    ModifyStyle(0, SS_NOTIFY);

    CString text;
    GetWindowText(text);
    // Address and window text stand in for each other: whichever is empty takes the value of the
    // other.
    if (m_strURL.IsEmpty())
        m_strURL = text;
    if (text.IsEmpty())
        SetWindowText(m_strURL);

    CFont* font = GetFont();
    if (!font)
        font = static_cast<CFont*>(CGdiObject::GetStockObject(DEFAULT_GUI_FONT));
    if (!font)
        font = static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT));
    LOGFONT lf{};
    if (font)
        font->GetLogFont(&lf);
    // The font objects must be free before new fonts are attached to them. Both fonts come from
    // the same LOGFONT and differ only in the underline.
    m_StdFont.DeleteObject();
    m_UnderlineFont.DeleteObject();
    m_StdFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_UnderlineFont.CreateFontIndirect(&lf);
    SetFont(m_nUnderline == 1 ? &m_UnderlineFont : &m_StdFont);

    // Must follow the font setup, because the text is measured with m_UnderlineFont.
    PositionWindow();
    SetDefaultCursor();
    GetWidget()->setToolTip(QString::fromUtf8(m_strURL.GetString()));
    CStatic::PreSubclassWindow();
}

// Shrinks or widens the window to its text while keeping the side the text is aligned to. It does
// nothing until the window exists or when automatic sizing is off.
void CHyperLink::PositionWindow()
{
    if (!::IsWindow(m_hWnd) || !m_bAdjustToFit)
        return;
    CWnd* parent = GetParent();
    CRect rect;
    GetWindowRect(&rect);
    if (parent)
        parent->ScreenToClient(&rect);
    CRect client;
    GetClientRect(&client);

    CString text;
    GetWindowText(text);
    CSize extent;
    if (CDC* dc = GetDC()) {
        CFont* old = dc->SelectObject(&m_UnderlineFont);
        extent = dc->GetTextExtent(text);
        // The old font goes back in before the DC is released, so m_UnderlineFont isn't left
        // selected in it.
        dc->SelectObject(old);
        ReleaseDC(dc);
    }
    // Adds what the border takes up: a window 104 wide with a client width of 100 and a text of 60
    // becomes 64 wide.
    const int width = extent.cx + (rect.Width() - client.Width());
    const int height = extent.cy + (rect.Height() - client.Height());

    const DWORD style = GetStyle();
    // Vertically centred text keeps its middle: a height of 40 cut to 20 loses 10 at the top and
    // 10 at the bottom. Otherwise the top edge stays.
    if (style & SS_CENTERIMAGE)
        rect.DeflateRect(0, (rect.Height() - height) / 2);
    else
        rect.bottom = rect.top + height;
    const DWORD align = style & SS_TYPEMASK;
    if (align == SS_CENTER)
        rect.DeflateRect((rect.Width() - width) / 2, 0);
    else if (align == SS_RIGHT)
        rect.left = rect.right - width;
    else
        rect.right = rect.left + width;
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperLink::SetDefaultCursor()
{
    // The desktop's own pointing hand stands in for a help viewer's cursor.
    if (!m_hLinkCursor)
        m_hLinkCursor = ::LoadCursor(nullptr, IDC_HAND);
}

BOOL CHyperLink::DestroyWindow()
{
    if (::IsWindow(m_hWnd))
        KillTimer(m_nTimerID);
    return CStatic::DestroyWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip is the widget's own and needs no relaying.
    return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT)
{
    if (pDC) {
        // The text is drawn without a background of its own, and the null brush paints none, so
        // the fill from OnEraseBkgnd shows through.
        pDC->SetTextColor(GetTextColour());
        pDC->SetBkMode(TRANSPARENT);
    }
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_hLinkCursor)
        return FALSE;
    ::SetCursor(m_hLinkCursor);
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT nFlags, CPoint point)
{
    // Runs once per entry. Later moves find the flag set and don't start the timer again.
    if (!m_bOverControl) {
        m_bOverControl = TRUE;
        if (m_nUnderline == -1)
            SetFont(&m_UnderlineFont);
        Invalidate();
        SetTimer(m_nTimerID, kHoverPeriodMs);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CHyperLink::OnTimer(UINT_PTR nIDEvent)
{
    // Compares the cursor position with the client area on each tick, since leaving the control
    // sends it no mouse move. Once the cursor is outside, the timer stops until the next entry.
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(p)) {
        m_bOverControl = FALSE;
        KillTimer(m_nTimerID);
        if (m_nUnderline != 1)
            SetFont(&m_StdFont);
        client.bottom += 10;
        InvalidateRect(&client);
    }
    CStatic::OnTimer(nIDEvent);
}

BOOL CHyperLink::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (pDC)
        pDC->FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    return TRUE;
}

void CHyperLink::OnClicked()
{
    const auto result = reinterpret_cast<INT_PTR>(GotoURL(m_strURL, SW_SHOW));
    // Only a successful start marks the link as visited; other results are reported as error
    // codes.
    if (result > 32) {
        SetVisited(TRUE);
        return;
    }
    m_bVisited = FALSE;
    QApplication::beep();
    ReportError(static_cast<int>(result));
}

// Returns a value above 32 on success, as ShellExecute does. An empty address counts as not found.
// Control characters, a missing scheme and schemes other than http, https, file and mailto are
// refused as access denied, so a bare host name isn't opened.
HINSTANCE CHyperLink::GotoURL(LPCTSTR strURL, int nShowCmd)
{
    const std::string url = strURL ? strURL : "";
    if (url.empty())
        return Result(SE_ERR_FNF);
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return Result(SE_ERR_ACCESSDENIED);
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https" || scheme == "file")
        return ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, nShowCmd);
    if (scheme != "mailto")
        return Result(SE_ERR_ACCESSDENIED);
    // The same opener ShellExecuteA uses, with an argument vector (no shell).
    const char* opener = std::getenv("SUITE_OPENER");
    // An unset or empty variable falls back to xdg-open.
    const std::string program = (opener && *opener) ? opener : "xdg-open";
    if (AfxSpawnProcess({program, url}, false, nullptr) < 0)
        return Result(SE_ERR_NOASSOC);
    // Any value above 32 would do, as OnClicked checks only that limit.
    return Result(42);
}

CString CHyperLink::ErrorText(int nError)
{
    switch (nError) {
    case 0: return "The operating system is out\nof memory or resources.";
    case SE_ERR_FNF: return "The specified file was not found.";
    case SE_ERR_PNF: return "The specified path was not found.";
    case SE_ERR_ACCESSDENIED: return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred. ";
    case 27: return "The filename association is\nincomplete or invalid.";
    case 28: return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case SE_ERR_NOASSOC: return "There is no application associated\nwith the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    default: {
        CString text;
        text.Format("Unknown Error (%d) occurred.", nError);
        return text;
    }
    }
}

void CHyperLink::ReportError(int nError)
{
    AfxMessageBox("Unable to open hyperlink:\n\n" + ErrorText(nError), MB_ICONEXCLAMATION);
}
