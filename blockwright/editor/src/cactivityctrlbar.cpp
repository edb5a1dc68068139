/*
 * Gives a docking bar its own caption band with a picture, the window title and a close button.
 * Create makes a child window for the caption, and SetCaptionPicture loads the picture, works out
 * the height and hands that window to the docking. The caption window keeps just the pressed state
 * of the button; for painting, button position and closing it calls back into the bar. The bar
 * draws across or, turned a quarter, up the side, depending on how it is docked.
 */
#include <blockwright/cactivityctrlbar.h>

#include <blockwright/editorresources.h>

#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/wingdi.h>

#include <QBitmap>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace blockwright {

// The caption window: paints the bar's caption and takes the close button's clicks.
class CActivityCaptionWnd : public CWnd {
public:
    explicit CActivityCaptionWnd(CActivityCtrlBar* pBar) : m_pBar(pBar) {}

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        m_pBar->DrawCaption(&dc, client);
        if (m_bPressed) {
            CRect button;
            m_pBar->GetCloseButtonRect(client, button);
            m_pBar->DrawCloseButton(&dc, button, true);
        }
    }
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        // A press counts when the bar has the close style and the point lies in the button; other
        // clicks leave the state alone.
        if (!HasCloseButton() || !CloseButton().PtInRect(point))
            return;
        m_bPressed = true;
        // With the mouse captured, the button-up arrives here even when the pointer has left the
        // window, so m_bPressed cannot stay set after a release outside.
        SetCapture();
        Invalidate();
    }
    afx_msg void OnLButtonUp(UINT, CPoint point)
    {
        if (!m_bPressed)
            return;
        // State and capture are given back before the bar is told to close, because closing hides
        // the window this handler runs in. A release outside the button cancels the press.
        m_bPressed = false;
        ReleaseCapture();
        Invalidate();
        if (CloseButton().PtInRect(point))
            m_pBar->OnCloseButton();
    }
    DECLARE_MESSAGE_MAP()

private:
    bool HasCloseButton() const { return (m_pBar->GetExBarStyle() & CBRS_EX_GRIPPER_CLOSE) != 0; }
    CRect CloseButton() const
    {
        CRect client, button;
        GetClientRect(&client);
        m_pBar->GetCloseButtonRect(client, button);
        return button;
    }

    // Not owned. The bar owns this window and destroys it in its own destructor, so the pointer
    // holds for the window's whole life.
    CActivityCtrlBar* m_pBar;
    bool m_bPressed = false;
};

BEGIN_MESSAGE_MAP(CActivityCaptionWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CActivityCtrlBar, SECControlBar)

CActivityCtrlBar::CActivityCtrlBar() = default;

CActivityCtrlBar::~CActivityCtrlBar()
{
    // The caption goes before the bar it belongs to.
    if (m_pCaption && m_pCaption->GetSafeHwnd())
        m_pCaption->DestroyWindow();
}

BOOL CActivityCtrlBar::Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    // The base window has to exist first, as it becomes the parent of the caption window.
    if (!SECControlBar::Create(pParentWnd, lpszWindowName, dwStyle, dwExStyle, nID))
        return FALSE;
    // Zeroed, so that without a stock font the font height is 0 and the caption height 4.
    LOGFONT font{};
    if (CGdiObject* pFont = CGdiObject::GetStockObject(DEFAULT_GUI_FONT))
        static_cast<CFont*>(pFont)->GetLogFont(&font);
    m_nFontHeight = font.lfHeight;
    m_nCaptionHeight = m_nFontHeight + 4;
    m_pCaption = std::make_unique<CActivityCaptionWnd>(this);
    // Starts hidden and one pixel square; SizeCaption sets the real size once a picture is chosen.
    m_pCaption->CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), this, 1);
    return TRUE;
}

CWnd* CActivityCtrlBar::GetCaptionWindow() const
{
    return m_pCaption.get();
}

bool CActivityCtrlBar::SetCaptionPicture(DWORD dwFlags, UINT nBitmapId)
{
    // Without CAPTION_OWN the bar gives up its caption window. The picture and the height of an
    // earlier call stay stored, but DrawCaption tests the flag and draws nothing.
    if (!(dwFlags & CAPTION_OWN)) {
        m_dwCaptionFlags = dwFlags;
        SetCaptionWnd(nullptr);
        return true;
    }
    // Loaded into a local first, so a failed load leaves the old picture, flags and height in
    // force.
    auto picture = std::make_unique<CBitmap>();
    {
        // The inner block ends the scope right after the load, which puts the previous resource
        // handle back before anything else runs.
        CEditorResourceScope resources;
        if (!picture->LoadBitmap(nBitmapId))
            return false;
    }
    m_pPicture = std::move(picture);
    m_dwCaptionFlags = dwFlags;
    const int pictureHeight = m_pPicture->GetBitmapDimension().cy;
    // The taller of text and picture decides: a font height of 13 and a picture 16 high give 16
    // plus an inset above and below.
    m_nCaptionHeight = std::max(m_nFontHeight, pictureHeight) + 2 * CAPTION_INSET;
    // Comes before SetCaptionWnd, so that the docking finds a caption that already has its new
    // size.
    SizeCaption();
    if (m_pCaption && m_pCaption->GetSafeHwnd())
        SetCaptionWnd(m_pCaption.get());
    return true;
}

void CActivityCtrlBar::SizeCaption()
{
    if (!m_pCaption || !m_pCaption->GetSafeHwnd())
        return;
    QWidget* w = m_pCaption->GetWidget();
    if (w == nullptr)
        return;
    // The docking asks the caption for its size: a square as high as the caption.
    auto* layout = qobject_cast<QHBoxLayout*>(w->layout());
    // The first call builds the layout; a widget can hold just one, so later calls resize the
    // spacer at index 0 instead.
    if (layout == nullptr) {
        layout = new QHBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacerItem(new QSpacerItem(m_nCaptionHeight, m_nCaptionHeight));
    } else if (QSpacerItem* spacer = layout->itemAt(0)->spacerItem()) {
        spacer->changeSize(m_nCaptionHeight, m_nCaptionHeight);
        // Qt does not pick up a spacer's changeSize until the layout is invalidated.
        layout->invalidate();
    }
    w->setMinimumSize(m_nCaptionHeight, m_nCaptionHeight);
}

void CActivityCtrlBar::GetCloseButtonRect(const CRect& rect, CRect& button) const
{
    // Puts the button at the top left of a band that runs down the side, otherwise at the top
    // right. With an inset of 2 and a button size of 12, say, a band from 0 to 200 puts it at 186
    // to 198.
    if (IsDockedHorizontally())
        button.SetRect(rect.left + CAPTION_INSET, rect.top + CAPTION_INSET,
                       rect.left + CAPTION_INSET + CLOSE_BUTTON_SIZE, rect.top + CAPTION_INSET + CLOSE_BUTTON_SIZE);
    else
        button.SetRect(rect.right - CAPTION_INSET - CLOSE_BUTTON_SIZE, rect.top + CAPTION_INSET,
                       rect.right - CAPTION_INSET, rect.top + CAPTION_INSET + CLOSE_BUTTON_SIZE);
}

void CActivityCtrlBar::DrawCloseButton(CDC* pDC, const CRect& button, bool bPressed)
{
    CRect face = button;
    pDC->FillSolidRect(&face, ::GetSysColor(COLOR_BTNFACE));
    if (bPressed)
        pDC->DrawEdge(&face, EDGE_SUNKEN, BF_RECT);
    CRect cross = button;
    cross.DeflateRect(5, 5);
    // Two raised diagonals: light above, shadow below.
    CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // The old pen is selected back at the end, before the two local pens are destroyed, since a
    // pen must not be deleted while a device context uses it.
    CPen* pOld = pDC->SelectObject(&light);
    pDC->MoveTo(cross.left, cross.top);
    pDC->LineTo(cross.right, cross.bottom);
    // LineTo leaves out its end point, hence the -1. For a cross from 0 to 6 the first diagonal
    // covers (0,0) to (5,5) and this one (0,5) to (5,0).
    pDC->MoveTo(cross.left, cross.bottom - 1);
    pDC->LineTo(cross.right, cross.top - 1);
    pDC->SelectObject(&shadow);
    pDC->MoveTo(cross.left + 1, cross.top);
    pDC->LineTo(cross.right + 1, cross.bottom);
    pDC->MoveTo(cross.left + 1, cross.bottom - 1);
    pDC->LineTo(cross.right + 1, cross.top - 1);
    pDC->SelectObject(pOld);
}

void CActivityCtrlBar::DrawCaption(CDC* pDC, const CRect& rect)
{
    if (!(m_dwCaptionFlags & CAPTION_OWN) || GetSafeHwnd() == nullptr || IsFloating())
        return;
    const bool vertical = IsDockedHorizontally() != FALSE; // the band runs down the side
    CRect band = rect;
    if (vertical)
        band.DeflateRect(0, CAPTION_GAP);
    else
        band.DeflateRect(CAPTION_GAP, 0);
    pDC->FillSolidRect(&band, ::GetSysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(&band, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));

    const bool closeButton = (GetExBarStyle() & CBRS_EX_GRIPPER_CLOSE) != 0;
    CRect button;
    GetCloseButtonRect(band, button);
    CString title;
    GetWindowText(title);
    QPainter* painter = pDC->GetPainter();
    // Text and picture run upwards in a side band, so this position shrinks there. With a bottom
    // of 200 and a gap of 2 it starts at 196, and a picture 16 wide moves it to 178.
    int textStart = vertical ? band.bottom - (CAPTION_GAP + 2) : band.left + CAPTION_GAP + 2;
    if (m_pPicture && m_pPicture->GetQPixmap() && painter) {
        QPixmap picture = *m_pPicture->GetQPixmap();
        // Pixels of this exact colour become transparent. The mask is set on a copy, so the stored
        // picture stays as loaded.
        picture.setMask(picture.createMaskFromColor(QColor(0, 255, 255)));
        const int size = vertical ? picture.width() : picture.height();
        painter->save();
        if (vertical) {
            // At the bottom end, turned a quarter.
            painter->translate((band.left + band.right - picture.height()) / 2, textStart);
            // After this turn x runs up the band and y runs to the right, so the picture's height
            // lies across the band.
            painter->rotate(-90);
            painter->drawPixmap(0, 0, picture);
        } else {
            painter->drawPixmap(textStart, (band.top + band.bottom - picture.height()) / 2, picture);
        }
        painter->restore();
        textStart += vertical ? -(size + CAPTION_GAP) : size + CAPTION_GAP;
    }
    CFont* pFont = static_cast<CFont*>(CGdiObject::GetStockObject(DEFAULT_GUI_FONT));
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    if (vertical) {
        if (painter) {
            // From the bottom up, clipped to the band.
            const int end = closeButton ? button.bottom + CAPTION_GAP : band.top;
            painter->save();
            // Set before the axes turn, so the clip is given in band coordinates. A picture that
            // leaves no room gives a height of 0, not a negative one.
            painter->setClipRect(QRect(band.left, end, band.Width(), std::max(0, textStart - end)));
            painter->translate(band.left, textStart);
            painter->rotate(-90);
            // Measured in the turned axes: the width is the free run up the band and the height is
            // the band's width. From 178 up to 20 that is 158.
            CRect text(0, 0, std::max(0, textStart - end), band.Width());
            pDC->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            painter->restore();
        }
    } else {
        CRect text(textStart, band.top, closeButton ? button.left - CAPTION_GAP : band.right - CAPTION_GAP,
                   band.bottom);
        pDC->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (closeButton)
        DrawCloseButton(pDC, button, false);
}

void CActivityCtrlBar::OnCloseButton()
{
    // Hides the bar through its docking frame and lays the frame out at once, without delay. The
    // bar object lives on and can be shown again; with no docking frame nothing happens.
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->ShowControlBar(this, FALSE, FALSE);
}

} // namespace blockwright
