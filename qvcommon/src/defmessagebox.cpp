// The suite's message box built at run time, and the self-closing box.
#include <qvcommon2/defmessagebox.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/afxwin.h>
#include <afx/msgbox.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// String ids of the button labels by label index 1 to 18.
constexpr UINT kLabelIds[CDefMessageBox::kLabelCount] = {
    IDS_MSGBOX_LABEL_1,  IDS_MSGBOX_LABEL_2,  IDS_MSGBOX_LABEL_3,  IDS_MSGBOX_LABEL_4,  IDS_MSGBOX_LABEL_5,
    IDS_MSGBOX_LABEL_6,  IDS_MSGBOX_LABEL_7,  IDS_MSGBOX_LABEL_8,  IDS_MSGBOX_LABEL_9,  IDS_MSGBOX_LABEL_10,
    IDS_MSGBOX_LABEL_11, IDS_MSGBOX_LABEL_12, IDS_MSGBOX_LABEL_13, IDS_MSGBOX_LABEL_14, IDS_MSGBOX_LABEL_15,
#if !SUITE_EARLIER_GENERATION
    IDS_MSGBOX_LABEL_16, IDS_MSGBOX_LABEL_17, IDS_MSGBOX_LABEL_18
#endif
};

// Label indexes of each button set, left to right; 0 ends a row.
constexpr int kButtonSets[CDefMessageBox::kButtonSetCount][5] = {{1},
                                                                 {1, 2},
                                                                 {3, 4, 5},
                                                                 {6, 7, 2},
                                                                 {6, 7},
                                                                 {4, 2},
                                                                 {2, 4, 11},
                                                                 {6, 12, 7, 13, 2},
                                                                 {14, 15, 7, 2},
#if !SUITE_EARLIER_GENERATION
                                                                 {16, 15, 7, 2},
                                                                 {4, 17, 18},
                                                                 {4, 11},
                                                                 {6, 12, 7, 2}
#endif
};

// Index into the labels, not a position in a set: a box can be canceled only if its set contains
// 2.
constexpr int kCancelLabel = 2;

// Process-wide labels, loaded again from the library's resources by every box.
CString s_strButtonLabels[CDefMessageBox::kLabelCount + 1];

CSize TextExtent(CDC& dc, const char* psz)
{
    return dc.GetTextExtent(CString(psz != nullptr ? psz : ""));
}

// The extent of a text as a word-wrapping static control nWidth wide lays
// it out: broken at its line breaks and between words.
CSize WrappedExtent(CDC& dc, const char* psz, int nWidth)
{
    // DT_CALCRECT draws nothing and grows the rectangle to the height the text needs. A width
    // below 1 is raised to 1.
    CRect rect(0, 0, std::max(nWidth, 1), 0);
    dc.DrawText(CString(psz != nullptr ? psz : ""), &rect, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
    return rect.Size();
}

} // namespace

// A button's id is kFirstButtonId plus its label index, so one handler serves the whole range and
// gets the label back by subtraction.
BEGIN_MESSAGE_MAP(CDefMessageBox, CDialog)
    ON_COMMAND_RANGE(CDefMessageBox::kFirstButtonId + 1, CDefMessageBox::kFirstButtonId + CDefMessageBox::kLabelCount,
                     OnBtClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDefMessageBox::CDefMessageBox(CWnd* pParent) : CDialog(IDD_DEFMESSAGEBOX, pParent)
{
    m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, FF_SWISS, nullptr);
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    m_nSmallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
    m_nFrameWidth = GetSystemMetrics(SM_CXFRAME);
    m_nSmallIconWidth = GetSystemMetrics(SM_CXSMICON);
    // Label indexes start at 1 because 0 ends a row in kButtonSets; entry 0 of the array stays
    // unused.
    for (int i = 0; i < kLabelCount; ++i)
        s_strButtonLabels[i + 1] = QvLoadString(kLabelIds[i]);
}

// OnDestroy sets the pointers to null after deleting, so running this loop afterwards frees
// nothing twice.
CDefMessageBox::~CDefMessageBox()
{
    for (CButton*& button : m_pButtons) {
        delete button;
        button = nullptr;
    }
}

void CDefMessageBox::SetOptions(unsigned nOptions)
{
    // Four bits each choose the button set, the icon and the default button. For example, 0x134 is
    // set 4 (labels 6 and 7), icon 0x30 (warning) and default position 1, which is label 7.
    m_nButtonSet = static_cast<int>(nOptions & 0x0F);
    // Set numbers past the table have no buttons of their own: they ask with OK.
    if (m_nButtonSet >= kButtonSetCount)
        m_nButtonSet = 0;
    m_nIcon = static_cast<int>(nOptions & 0xF0);
    // Kept unshifted; OnInitDialog and OnOK shift it right by 8 to get the position.
    m_nDefButton = static_cast<int>(nOptions & 0xF00);
}

// nCount receives the number of labels, and entries past it are 0. An unknown set gives a count of
// 0. A full row such as set 7 has no closing 0 and ends with the array.
std::array<int, 5> CDefMessageBox::GetButtonSet(int nSet, int& nCount)
{
    std::array<int, 5> labels{};
    nCount = 0;
    if (nSet < 0 || nSet >= kButtonSetCount)
        return labels;
    for (int label : kButtonSets[nSet]) {
        if (label == 0)
            break;
        labels[nCount++] = label;
    }
    return labels;
}

INT_PTR CDefMessageBox::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

// Needs the button set from SetOptions, and must run before OnInitDialog measures the buttons.
void CDefMessageBox::Initialize()
{
    for (int set = 0; set < kButtonSetCount; ++set)
        GetButtonSet(set, m_pButtonCounts[set]);
    m_strLongestLabel.Empty();
    int count = 0;
    const std::array<int, 5> labels = GetButtonSet(m_nButtonSet, count);
    for (int k = 0; k < count; ++k) {
        // Length is counted in characters, not pixels; between equal lengths the first one stays.
        if (s_strButtonLabels[labels[k]].GetLength() > m_strLongestLabel.GetLength())
            m_strLongestLabel = s_strButtonLabels[labels[k]];
    }
}

BOOL CDefMessageBox::OnInitDialog()
{
    CQvResourceSpan span;
    const BOOL result = CDialog::OnInitDialog();
    Initialize();

    CClientDC dc(this);
    // Measured in the font the controls get below; another font would make the sizes wrong.
    CFont* pOldFont = dc.SelectObject(&m_font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int W = m_nScreenWidth, H = m_nScreenHeight, F = m_nFrameWidth, C = m_nSmallCaptionHeight;
    const int I = m_nSmallIconWidth;

    // The message as one line, wrapped to half the screen.
    CSize text = TextExtent(dc, m_pszText);
    const int L1 = W / 2 - 2 * F - 26;
    if (text.cx > L1 && L1 > 0) {
        // Rounds up to whole lines. With W = 1920 and F = 4, L1 is 960 - 8 - 26 = 926, so a text
        // 2000 pixels wide takes (2000 + 925) / 926 = 3 lines.
        const int lines = (text.cx + L1 - 1) / L1;
        text.cx = L1;
        text.cy *= lines;
    }
    // Line breaks in the text, and words that do not fill their lines, take
    // more lines: as many as the static control lays out in that width.
    text.cy = std::max(text.cy, WrappedExtent(dc, m_pszText, static_cast<int>(text.cx)).cy);
    // The check box's cell.
    CSize check(0, 0), cell(0, 0);
    if (HasDefText()) {
        check = TextExtent(dc, m_pszDefText);
        check.cx += tm.tmAveCharWidth;
        // 45 is the 26 of the message text plus the 19 added for the check mark below, so the
        // widest cell is exactly as wide as the widest text.
        const int L2 = W / 2 - 2 * F - 45;
        if (check.cx > L2 && L2 > 0) {
            const int lines = (check.cx + L2 - 1) / L2;
            check.cx = L2;
            check.cy *= lines;
        }
        cell = CSize(check.cx + 19, check.cy);
    }
    // The row of buttons, all as wide as the longest label.
    int count = 0;
    const std::array<int, 5> labels = GetButtonSet(m_nButtonSet, count);
    // With no label loaded, a single M gives the buttons a usable size.
    const CSize label = dc.GetTextExtent(m_strLongestLabel.IsEmpty() ? CString("M") : m_strLongestLabel);
    m_nButtonWidth = label.cx + 12;
    const int buttonHeight = label.cy + 12;
    const int rowWidth = count * (m_nButtonWidth + 6) - 12;
    // Icon values 0 and 0x80 reserve no room; any other value moves the text 46 pixels to the
    // right.
    const bool iconCell = m_nIcon != 0 && m_nIcon != 0x80;
    CSize caption = TextExtent(dc, m_pszCaption);
    const int captionWidth = std::min(W / 2 - 2 * F, I + static_cast<int>(caption.cx) + 17);
    dc.SelectObject(pOldFont);

    const int content = std::max({rowWidth, static_cast<int>(cell.cx), static_cast<int>(text.cx)});
    // The widest of text, check box, buttons and title decides, up to the screen's width. A
    // content 926 wide with F = 4 and an icon gives 926 + 8 + 26 + 46 = 1006.
    const int width = std::min(W, std::max(content, captionWidth) + 2 * F + 26 + (iconCell ? 46 : 0));
    const int height = buttonHeight + text.cy + cell.cy + 2 * F + C + 52;
    // Over the middle of the window it asks for (the screen's middle without
    // one), wholly on the screen.
    int x = (W - width) / 2;
    int y = (H - height) / 2;
    CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    // An owner that is hidden or has no window is ignored, and the box stays in the middle of the
    // screen.
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr && pOwner->IsWindowVisible()) {
        CRect owner;
        pOwner->GetWindowRect(&owner);
        x = owner.left + (owner.Width() - width) / 2;
        y = owner.top + (owner.Height() - height) / 2;
    }
    // For a box 400 wide on a screen of 1920, a position of 1800 becomes 1520. The inner max keeps
    // the upper limit from falling below 0, which std::clamp does not allow.
    x = std::clamp(x, 0, std::max(0, W - width));
    y = std::clamp(y, 0, std::max(0, H - height));
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowText(m_pszCaption != nullptr ? m_pszCaption : "");

    const int s = iconCell ? 46 : 0;
    // Center of the space beside the icon: for a width of 400 with an icon, 46 + 354 / 2 = 223.
    // Text and check box are centered here, the buttons on the whole width.
    const int c = s + (width - s) / 2;
    m_staticText.Create(m_pszText != nullptr ? m_pszText : "", WS_CHILD | WS_VISIBLE | SS_LEFT,
                        CRect(c - text.cx / 2, 13, c - text.cx / 2 + text.cx, 13 + text.cy), this, kTextId);
    m_staticText.SetFont(&m_font);
    if (HasDefText()) {
        const int left = c - cell.cx / 2, top = text.cy + 26;
        m_checkDefault.Create(m_pszDefText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE,
                              CRect(left, top, left + cell.cx, top + cell.cy), this, kCheckId);
        m_checkDefault.SetFont(&m_font);
    }
    const int rowX = width / 2 - rowWidth / 2;
    // 39 is three gaps of 13: above the text, below it and below the check box. Without a check
    // box cell.cy is 0 and the last two gaps join.
    const int rowY = text.cy + cell.cy + 39;
    // The slot sets the place in the row, while the label index sets text, id and entry in
    // m_pButtons. All buttons are owned through that array.
    auto makeButton = [&](int slot, DWORD style) {
        const int index = labels[slot];
        const int left = rowX + slot * (m_nButtonWidth + 6);
        auto* button = new CButton;
        button->Create(s_strButtonLabels[index], WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                       CRect(left, rowY, left + m_nButtonWidth, rowY + buttonHeight), this, kFirstButtonId + index);
        button->SetFont(&m_font);
        delete m_pButtons[index - 1];
        m_pButtons[index - 1] = button;
        return button;
    };
    // The default button is created before the others so that it comes first in the tab order,
    // though it keeps its place in the row.
    const int defSlot = m_nDefButton >> 8;
    CButton* pDefault = nullptr;
    // A position past the end of the set gives no default button: 0x300 with two buttons leaves
    // pDefault null.
    if (defSlot < count)
        pDefault = makeButton(defSlot, WS_GROUP | BS_DEFPUSHBUTTON);
    for (int slot = 0; slot < count; ++slot) {
        if (slot != defSlot)
            makeButton(slot, BS_PUSHBUTTON);
    }
    if (iconCell) {
        LPCTSTR iconName = nullptr;
        switch (m_nIcon) {
        case 0x10: iconName = IDI_ERROR; break;
        case 0x20: iconName = IDI_QUESTION; break;
        case 0x30: iconName = IDI_WARNING; break;
        case 0x40: iconName = IDI_INFORMATION; break;
        default: break;
        }
        if (iconName != nullptr) {
            m_staticIcon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, CRect(11, 11, 43, 43), this,
                                kIconId);
            m_staticIcon.SetIcon(reinterpret_cast<HICON>(const_cast<char*>(iconName)));
        }
    }
    // Without Cancel the box can only be answered by its buttons.
    if (std::find(labels.begin(), labels.begin() + count, kCancelLabel) == labels.begin() + count) {
        // OnCancel checks this flag, so Escape does nothing either. This also holds for set 0,
        // whose one button has label 1.
        m_bCanCancel = false;
        if (QWidget* w = GetWidget())
            w->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    if (pDefault != nullptr) {
        SetDefID(pDefault->GetDlgCtrlID());
        GotoDlgCtrl(pDefault);
        // FALSE tells the dialog that the focus is already set; TRUE would move it to the first
        // control.
        return FALSE;
    }
    return result;
}

void CDefMessageBox::OnBtClicked(UINT nID)
{
    // Without a check box m_nDefault keeps the value it had.
    if (HasDefText() && m_checkDefault.GetSafeHwnd() != nullptr)
        m_nDefault = m_checkDefault.GetCheck() == BST_CHECKED ? 1 : 0;
    m_nOption = static_cast<int>(nID) - kFirstButtonId;
    // The dialog's result is the check box state, not the button; the button's label index is read
    // from m_nOption.
    EndDialog(m_nDefault);
}

// Does not call the base class, which would close the box without recording a button. With no
// default button, Enter does nothing.
void CDefMessageBox::OnOK()
{
    // Enter presses the default button, when the set has one.
    const int defSlot = m_nDefButton >> 8;
    int count = 0;
    const std::array<int, 5> labels = GetButtonSet(m_nButtonSet, count);
    if (defSlot < count)
        OnBtClicked(static_cast<UINT>(kFirstButtonId + labels[defSlot]));
}

// Escape and the close button count as a press on Cancel, so the caller sees label index 2 and the
// check box is read as well.
void CDefMessageBox::OnCancel()
{
    if (m_bCanCancel)
        OnBtClicked(kFirstButtonId + kCancelLabel);
}

void CDefMessageBox::OnDestroy()
{
    // Frees the buttons while the dialog window is being destroyed and clears the pointers for the
    // destructor.
    for (CButton*& button : m_pButtons) {
        delete button;
        button = nullptr;
    }
    CDialog::OnDestroy();
}

// Returns the label index of the button pressed, not its position: set 4 answers 6 or 7. The
// options must be in place before DoModal, because OnInitDialog builds the box from them.
int DMessageBox(const char* pszText, const char* pszDefText, const char* pszCaption, int* pnDefault, unsigned nOptions)
{
    CDefMessageBox box;
    box.SetCaption(pszCaption);
    box.SetText(pszText);
    box.SetDefText(pszDefText);
    box.SetOptions(nOptions);
    box.DoModal();
    if (pnDefault != nullptr)
        *pnDefault = box.GetDefault();
    return box.GetOption();
}

#if !SUITE_EARLIER_GENERATION
int TimedMessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType, UINT nMilliseconds)
{
    // The timer closes the box it finds open; it posts no quit message, so
    // the program's own quit can never be taken for the timer's.
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // The lambda writes to timedOut by reference, which holds because the timer is declared later
    // and so is destroyed first.
    QObject::connect(&timer, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(0);
    });
    // The timer takes a signed int, so larger values are capped: 0xFFFFFFFF becomes 0x7FFFFFFF
    // milliseconds, about 24.8 days.
    timer.start(static_cast<int>(std::min<UINT>(nMilliseconds, 0x7FFFFFFF)));
    const int answer = MessageBoxA(hOwner, pszText, pszCaption, nType);
    timer.stop();
    // The flag decides, not the box's own result, so a box closed by the timer gives 0 whatever
    // MessageBoxA returned.
    return timedOut ? 0 : answer;
}
#endif
