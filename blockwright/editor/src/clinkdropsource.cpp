/*
 * Draws a line from the start of a drag to the mouse while OLE runs the drag, and takes it away on
 * a drop or cancel. Each GiveFeedback at a new point puts back the pixels under the old line,
 * routes a new path and draws it; QueryContinueDrag puts them back for the last time. Points are
 * held in the view's client coordinates, and m_bSaved tells whether saved pixels are waiting to be
 * restored.
 */
#include <blockwright/clinkdropsource.h>

#include <blockwright/linkroute.h>

#include <afx/cdc.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/wingdi.h>

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace blockwright {

namespace {

constexpr SCODE INVALID_ARGUMENT = static_cast<SCODE>(0x80070057u);
// The line's colour: translucent grey.
const QColor BAND_COLOUR(0x80, 0x80, 0x80, 0xC8);

} // namespace

CLinkDropSource::CLinkDropSource(CWnd* pView, CWnd* pOwnerFrame, int x, int y)
    : m_ptStart(x, y),
      m_pPath(std::make_unique<QPainterPath>()),
      m_pOwnerFrame(pOwnerFrame),
      m_pView(pView)
{
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
        m_pView->ScreenToClient(&m_ptStart);
}

CLinkDropSource::~CLinkDropSource() = default;

SCODE CLinkDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr || m_pOwnerFrame == nullptr ||
        m_pOwnerFrame->GetSafeHwnd() == nullptr)
        return COleDropSource::GiveFeedback(dropEffect);
    if (dropEffect == DROPEFFECT_SCROLL)
        return INVALID_ARGUMENT;
    CPoint pt;
    ::GetCursorPos(&pt);
    m_pView->ScreenToClient(&pt);
    if (pt.x == m_ptLast.x && pt.y == m_ptLast.y)
        return COleDropSource::GiveFeedback(dropEffect);
    m_ptLast = pt;
    // The old pixels must go back before DrawBand copies the screen, or the old line would be
    // saved as background and restored later.
    EraseBand();
    *m_pPath = MakeLinkPath(RouteLinkBetweenPoints(m_ptStart.x, m_ptStart.y, pt.x, pt.y, false), 1);
    DrawBand();
    return COleDropSource::GiveFeedback(dropEffect);
}

SCODE CLinkDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    const SCODE answer = COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    if (answer == DRAGDROP_S_DROP || answer == DRAGDROP_S_CANCEL)
        EraseBand();
    return answer;
}

void CLinkDropSource::DrawBand()
{
    // Rounds outward so that partly covered edge pixels are saved too: x from 2.3 to 7.6 gives
    // left 2 and width 6.
    const QRect bounds = m_pPath->boundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return;
    CClientDC dc(m_pView);
    // What lies under the line, to put back.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    m_background.DeleteObject();
    m_background.CreateCompatibleBitmap(&dc, bounds.width(), bounds.height());
    CBitmap* pOld = memory.SelectObject(&m_background);
    memory.BitBlt(0, 0, bounds.width(), bounds.height(), &dc, bounds.left(), bounds.top(), SRCCOPY);
    memory.SelectObject(pOld);
    // QRect's right() is left + width - 1, so left 10 and width 5 give 14; the added 1 makes
    // CRect's Width() 5 again.
    m_rcBackground = CRect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
    m_bSaved = true;
    if (QPainter* pPainter = dc.GetPainter())
        pPainter->fillPath(*m_pPath, BAND_COLOUR);
}

void CLinkDropSource::EraseBand()
{
    if (!m_bSaved)
        return;
    m_bSaved = false;
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr) {
        CClientDC dc(m_pView);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* pOld = memory.SelectObject(&m_background);
        dc.BitBlt(m_rcBackground.left, m_rcBackground.top, m_rcBackground.Width(), m_rcBackground.Height(), &memory, 0,
                  0, SRCCOPY);
        // GDI cannot delete a bitmap that is still selected into a DC, so it is taken out before
        // DeleteObject.
        memory.SelectObject(pOld);
    }
    m_background.DeleteObject();
}

} // namespace blockwright
