/*
 * Draws a small yellow note with a drop shadow over the top right of a view. The constructor
 * creates the window at once, OnInitDialog measures the text and sizes and places the card around
 * it, and OnPaint draws it. TextRect serves both measuring and painting, so a change to its
 * margins affects the two together.
 */
#include <mapwrightclassicapp/cdlgcuecard.h>

#include "mapwrightclassicres.h"

#include <utilsprior/resourcedll.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>

#include <QWidget>

#include <algorithm>

namespace mapwrightclassic {

namespace {

const COLORREF kCardColour = RGB(255, 255, 128);
const COLORREF kShadowColour = RGB(128, 128, 128);
constexpr int kFontHeight = 16;
constexpr int kRightMargin = 20;
constexpr BYTE kRasterPrecision = 6; // the font's output precision: raster

} // namespace

BEGIN_MESSAGE_MAP(CDlgCuecard, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgCuecard::CDlgCuecard(CWnd* pView, UINT nTextId)
    : CDialog(IDD_CUECARD, pView->GetParent()),
      m_pView(pView),
      m_strText(DllLoadString(nTextId))
{
    Create(IDD_CUECARD, pView->GetParent());
}

CRect CDlgCuecard::TextRect() const
{
    CRect rect;
    GetClientRect(&rect);
    rect.right -= kShadow;
    rect.bottom -= kShadow;
    rect.DeflateRect(2, 2);
    return rect;
}

BOOL CDlgCuecard::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, kRasterPrecision,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
    // The text is measured with the font that OnPaint uses, since another font would wrap
    // differently and no longer fit the card. DT_CALCRECT draws nothing and just adjusts the
    // rectangle.
    CRect measured = TextRect();
    {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(&m_font);
        dc.DrawText(m_strText, &measured, DT_CALCRECT | DT_WORDBREAK);
        dc.SelectObject(pOld);
    }
    m_nTextWidth = measured.right + 4;
    m_nTextHeight = measured.bottom + 4;
    // At the canvas's right edge, its own width and a margin in from it.
    CRect view;
    m_pView->GetWindowRect(&view);
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen ones.
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&view);
    // In a view 600 wide, a text width of 180 puts the card 600 - 200 = 400 from the view's left.
    // When the view is too narrow, the maximum with 0 keeps the card at its left edge.
    const int nLeft = view.left + std::max(0, view.Width() - (m_nTextWidth + kRightMargin));
    SetWindowPos(nullptr, nLeft, view.top + kTop, m_nTextWidth + kShadow, m_nTextHeight + kShadow,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    if (QWidget* pWidget = GetWidget())
        pWidget->raise(); // above the canvas's other children
    return TRUE;
}

BOOL CDlgCuecard::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint draws the card whole
}

void CDlgCuecard::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(kCardColour);
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Rectangle(0, 0, client.right - kShadow, client.bottom - kShadow);
    // The pen and brush are destroyed before the device context at the end of this method, so the
    // old ones must be selected back first.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
    // The shadow below and to the right.
    dc.FillSolidRect(kShadow, client.bottom - kShadow, client.right - 2 * kShadow, kShadow, kShadowColour);
    // This strip takes the bottom right corner; the bottom strip stops where it begins, so the two
    // meet without overlapping.
    dc.FillSolidRect(client.right - kShadow, kShadow, kShadow, client.bottom - kShadow, kShadowColour);
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(kCardColour);
    dc.SetBkMode(TRANSPARENT);
    CRect text = TextRect();
    dc.DrawText(m_strText, &text, DT_WORDBREAK);
    dc.SelectObject(pOldFont);
}

} // namespace mapwrightclassic
