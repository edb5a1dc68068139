/*
 * Draws and tracks framed panels that exist as rectangles inside a view. A CFrameItem works out
 * its caption, buttons, client area and hit codes from m_rect, so moving or sizing it means
 * changing that one rectangle. CFrameItemSet owns the items in back-to-front order and turns the
 * view's mouse messages into a move, a resize or a button click: the press picks the item and the
 * mode, mouse moves update it, and the release ends it. Hooks with empty defaults, such as
 * OnMoving and OnMoved, are called on the way.
 */
#include <afx/cframeitem.h>

#include <afx/cdc.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <algorithm>

CFrameItem::~CFrameItem() = default;

CRect CFrameItem::GetCaptionRect() const
{
    // The bottom is held at the frame's inner edge, so in a frame shorter than its caption the
    // band does not stick out below.
    return CRect(m_rect.left + m_nBorder, m_rect.top + m_nBorder, m_rect.right - m_nBorder,
                 std::min<LONG>(m_rect.bottom - m_nBorder, m_rect.top + m_nBorder + m_nCaptionHeight));
}

CRect CFrameItem::GetClientRect() const
{
    const CRect caption = GetCaptionRect();
    return CRect(caption.left, caption.bottom, caption.right,
                 std::max<LONG>(caption.bottom, m_rect.bottom - m_nBorder));
}

CRect CFrameItem::GetButtonRect(int i) const
{
    const CRect caption = GetCaptionRect();
    const int side = std::max(0, m_nCaptionHeight - 4);
    // Buttons count from the right. With a caption height of 20 the side is 16: button 0 ends 2
    // left of the caption's right edge and button 1 ends 2 + 18 = 20 left of it.
    const int right = caption.right - 2 - i * (side + 2);
    return CRect(right - side, caption.top + 2, right, caption.top + 2 + side);
}

// The order of the tests decides overlaps: buttons lie in the caption and so come before it, and
// the grip comes before the right and bottom edges it covers. The button index stays -1 unless a
// button is hit.
UINT CFrameItem::HitTest(CPoint point, int* pButton) const
{
    if (pButton != nullptr)
        *pButton = -1;
    if (!m_rect.PtInRect(point))
        return HTNOWHERE;
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        if (GetButtonRect(i).PtInRect(point)) {
            if (pButton != nullptr)
                *pButton = i;
            return HTOBJECT;
        }
    if (point.x >= m_rect.right - m_nGrip && point.y >= m_rect.bottom - m_nGrip)
        return HTBOTTOMRIGHT;
    if (point.x < m_rect.left + m_nBorder)
        return HTLEFT;
    if (point.x >= m_rect.right - m_nBorder)
        return HTRIGHT;
    if (point.y < m_rect.top + m_nBorder)
        return HTTOP;
    if (point.y >= m_rect.bottom - m_nBorder)
        return HTBOTTOM;
    if (GetCaptionRect().PtInRect(point))
        return HTCAPTION;
    return HTCLIENT;
}

void CFrameItem::Draw(CDC* pDC, int nPressedButton) const
{
    // The whole frame is filled first; what the caption and client fills leave uncovered remains
    // visible as the border.
    pDC->FillSolidRect(&m_rect, GetSysColor(COLOR_WINDOWFRAME));
    const CRect client = GetClientRect();
    pDC->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    const int nSaved = pDC->SaveDC();
    DrawCaption(pDC, GetCaptionRect());
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i)
        DrawButton(pDC, GetButtonRect(i), m_buttons[static_cast<size_t>(i)], i == nPressedButton);
    pDC->RestoreDC(nSaved);
    // The clip keeps DrawClient's output inside the client area, and has to be lifted again before
    // the grip is drawn.
    const int nClient = pDC->SaveDC();
    pDC->IntersectClipRect(&client);
    DrawClient(pDC, client);
    pDC->RestoreDC(nClient);
    // The grip: two short diagonal strokes in the corner.
    for (int step : {3, 7}) {
        if (step >= m_nGrip)
            break;
        pDC->MoveTo(m_rect.right - m_nBorder - step, m_rect.bottom - m_nBorder - 1);
        pDC->LineTo(m_rect.right - m_nBorder - 1, m_rect.bottom - m_nBorder - step);
    }
}

void CFrameItem::DrawCaption(CDC* pDC, const CRect& band) const
{
    pDC->FillSolidRect(&band, GetSysColor(m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    CRect text = band;
    text.left += 4;
    // The highest index is the leftmost button, so the caption text ends 2 short of that one.
    if (!m_buttons.empty())
        text.right = GetButtonRect(static_cast<int>(m_buttons.size()) - 1).left - 2;
    pDC->DrawText(m_strCaption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CFrameItem::DrawButton(CDC* pDC, const CRect& rect, const CCaptionButton& button, bool bPressed) const
{
    CRect face = rect;
    pDC->DrawFrameControl(&face, DFC_BUTTON, DFCS_BUTTONPUSH | (bPressed ? DFCS_PUSHED : 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect text = rect;
    if (bPressed)
        text.OffsetRect(1, 1);
    pDC->DrawText(button.strGlyph, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

void CFrameItem::DrawClient(CDC*, const CRect&) const {}
void CFrameItem::OnMoving(CRect&) {}
void CFrameItem::OnSizing(UINT, CRect&) {}
void CFrameItem::OnMoved() {}
void CFrameItem::OnCaptionButton(UINT) {}
bool CFrameItem::OnClientButtonDown(UINT, CPoint)
{
    return false;
}

CFrameItemSet::CFrameItemSet() = default;
CFrameItemSet::~CFrameItemSet() = default;

// The set takes ownership and puts the frame on top; the returned pointer is good until Remove or
// RemoveAll deletes the frame.
CFrameItem* CFrameItemSet::Add(std::unique_ptr<CFrameItem> pFrame)
{
    m_frames.push_back(std::move(pFrame));
    return m_frames.back().get();
}

void CFrameItemSet::Remove(CFrameItem* pFrame)
{
    // The tracked pointer has to be dropped along with the frame, or the next mouse move would use
    // a deleted object.
    if (pFrame == m_pTracked) {
        m_pTracked = nullptr;
        m_mode = Mode::None;
    }
    std::erase_if(m_frames, [pFrame](const std::unique_ptr<CFrameItem>& p) { return p.get() == pFrame; });
}

void CFrameItemSet::RemoveAll()
{
    m_pTracked = nullptr;
    m_mode = Mode::None;
    m_frames.clear();
}

CFrameItem* CFrameItemSet::FrameAt(CPoint point) const
{
    // The search runs from the end of the list, the topmost frame, so that overlapping frames are
    // hit as they are seen.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        if ((*it)->m_rect.PtInRect(point))
            return it->get();
    return nullptr;
}

void CFrameItemSet::BringToTop(CFrameItem* pFrame)
{
    auto it = std::find_if(m_frames.begin(), m_frames.end(),
                           [pFrame](const std::unique_ptr<CFrameItem>& p) { return p.get() == pFrame; });
    // Rotating moves one frame to the end and keeps the order of the rest: A, B, C with A raised
    // becomes B, C, A. Only the owning pointers move, so frame addresses stay valid.
    if (it != m_frames.end())
        std::rotate(it, it + 1, m_frames.end());
}

void CFrameItemSet::Draw(CDC* pDC) const
{
    for (const auto& pFrame : m_frames)
        pFrame->Draw(pDC, pFrame.get() == m_pTracked && m_mode == Mode::Button && m_bButtonDown ? m_nButton : -1);
}

bool CFrameItemSet::OnLButtonDown(CWnd* pView, UINT nFlags, CPoint point)
{
    m_mode = Mode::None;
    m_pTracked = FrameAt(point);
    if (m_pTracked == nullptr)
        return false;
    m_nHit = m_pTracked->HitTest(point, &m_nButton);
    m_start = point;
    m_startRect = m_pTracked->m_rect;
    switch (m_nHit) {
    case HTCAPTION: m_mode = Mode::Moving; break;
    case HTOBJECT:
        m_mode = Mode::Button;
        m_bButtonDown = true;
        break;
    case HTCLIENT:
        // A press in the client area takes no capture here and leaves the mode at None, so later
        // moves and the release return false.
        if (!m_pTracked->OnClientButtonDown(nFlags, point)) {
            m_pTracked = nullptr;
            return false;
        }
        return true;
    default: m_mode = Mode::Sizing; break;
    }
    if (pView != nullptr) {
        pView->SetCapture();
        pView->Invalidate(FALSE);
    }
    return true;
}

void CFrameItemSet::Propose(CWnd* pView, CPoint point)
{
    const int dx = point.x - m_start.x;
    const int dy = point.y - m_start.y;
    // Each proposal starts from the rectangle at the press, not from the last one, so limits and
    // changes made by the hooks do not add up over a drag.
    CRect rect = m_startRect;
    CFrameItem& frame = *m_pTracked;
    if (m_mode == Mode::Moving) {
        rect.OffsetRect(dx, dy);
        frame.OnMoving(rect);
    } else {
        UINT nSide = 0;
        const bool bLeft = m_nHit == HTLEFT || m_nHit == HTTOPLEFT || m_nHit == HTBOTTOMLEFT;
        const bool bRight = m_nHit == HTRIGHT || m_nHit == HTTOPRIGHT || m_nHit == HTBOTTOMRIGHT;
        const bool bTop = m_nHit == HTTOP || m_nHit == HTTOPLEFT || m_nHit == HTTOPRIGHT;
        const bool bBottom = m_nHit == HTBOTTOM || m_nHit == HTBOTTOMLEFT || m_nHit == HTBOTTOMRIGHT;
        // The least size holds on the side being dragged; the other stays.
        if (bLeft)
            rect.left = std::min<LONG>(rect.left + dx, rect.right - frame.m_minTrack.cx);
        // With left 100, right 300 and a least width of 80, a drag by -150 stops at max(150, 180)
        // = 180.
        if (bRight)
            rect.right = std::max<LONG>(rect.right + dx, rect.left + frame.m_minTrack.cx);
        if (bTop)
            rect.top = std::min<LONG>(rect.top + dy, rect.bottom - frame.m_minTrack.cy);
        if (bBottom)
            rect.bottom = std::max<LONG>(rect.bottom + dy, rect.top + frame.m_minTrack.cy);
        nSide = bTop      ? (bLeft    ? WMSZ_TOPLEFT
                             : bRight ? WMSZ_TOPRIGHT
                                      : WMSZ_TOP)
                : bBottom ? (bLeft    ? WMSZ_BOTTOMLEFT
                             : bRight ? WMSZ_BOTTOMRIGHT
                                      : WMSZ_BOTTOM)
                : bLeft   ? WMSZ_LEFT
                          : WMSZ_RIGHT;
        frame.OnSizing(nSide, rect);
    }
    // Compared only after the hooks, which may have altered the proposal; a rectangle held in
    // place causes neither OnMoved nor a repaint.
    if (rect != frame.m_rect) {
        frame.m_rect = rect;
        frame.OnMoved();
        if (pView != nullptr)
            pView->Invalidate(FALSE);
    }
}

bool CFrameItemSet::OnMouseMove(CWnd* pView, UINT, CPoint point)
{
    if (m_pTracked == nullptr || m_mode == Mode::None)
        return false;
    if (m_mode == Mode::Button) {
        int nButton = -1;
        // The button looks pressed only while the pointer is on it; sliding off and back changes
        // the state, and only such a change repaints.
        const bool bDown = m_pTracked->HitTest(point, &nButton) == HTOBJECT && nButton == m_nButton;
        if (bDown != m_bButtonDown && pView != nullptr)
            pView->Invalidate(FALSE);
        m_bButtonDown = bDown;
        return true;
    }
    Propose(pView, point);
    return true;
}

bool CFrameItemSet::OnLButtonUp(CWnd* pView, UINT, CPoint point)
{
    if (m_pTracked == nullptr || m_mode == Mode::None)
        return false;
    // The state is copied and cleared before OnCaptionButton is called, so a handler that removes
    // the frame or the whole set leaves nothing stale; pFrame is not used after that call.
    CFrameItem* pFrame = m_pTracked;
    const Mode mode = m_mode;
    m_mode = Mode::None;
    m_pTracked = nullptr;
    ReleaseCapture();
    if (pView != nullptr)
        pView->Invalidate(FALSE);
    if (mode == Mode::Button) {
        int nButton = -1;
        // Released on the button it was pressed on: a click.
        if (pFrame->HitTest(point, &nButton) == HTOBJECT && nButton == m_nButton)
            pFrame->OnCaptionButton(pFrame->m_buttons[static_cast<size_t>(nButton)].nCommand);
    }
    return true;
}
