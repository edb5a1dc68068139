// Drop targets: Qt's drag events of a registered window's widget become the
// target's OnDragEnter/OnDragOver/OnDragLeave/OnDrop calls.
#include "oledrag_p.h"

#include <afx/afxole.h>
#include <afx/cview.h>
#include <afx/cwnd.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>
#include <QWidget>

// Sits on the registered widget for as long as the target is registered and turns Qt's drag events
// into calls on the target. The target owns the filter, so m_target stays valid for the filter's
// whole life.
class COleDropTarget::Filter : public QObject {
public:
    // The widget's acceptDrops setting is saved before it is switched on, since Qt sends drag
    // events only to widgets that accept drops; the destructor puts it back.
    Filter(COleDropTarget* target, CWnd* pWnd, QWidget* widget)
        : m_target(target),
          m_hWnd(pWnd->GetSafeHwnd()),
          m_widget(widget),
          m_hadAcceptDrops(widget->acceptDrops())
    {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

    ~Filter() override
    {
        // The widget may have been destroyed before the target was revoked; the QPointer is null
        // then and there is nothing to undo.
        if (m_widget) {
            m_widget->removeEventFilter(this);
            m_widget->setAcceptDrops(m_hadAcceptDrops);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* move = static_cast<QDragMoveEvent*>(event);
            // The window is looked up from its handle at each event instead of being kept as a
            // pointer; once the handle no longer leads to a window, the event goes on to the
            // widget.
            CWnd* pWnd = CWnd::FromHandle(m_hWnd);
            if (pWnd == nullptr)
                return false;
            COleDataObject data;
            data.AttachMimeData(move->mimeData());
            const CPoint point = PointOf(move);
            const DWORD keyState = afxui::KeyStateOf(move->buttons(), move->modifiers());
            // A window scrolling under the drag answers for the point itself.
            const DROPEFFECT scroll = m_target->OnDragScroll(pWnd, keyState, point);
            // With the scroll bit set, the remaining bits are the answer and neither OnDragEnter
            // nor OnDragOver is called for this event: DROPEFFECT_SCROLL | DROPEFFECT_COPY counts
            // as a copy. Without it the scroll answer is ignored.
            const DROPEFFECT effect = (scroll & DROPEFFECT_SCROLL) != 0 ? (scroll & ~DROPEFFECT_SCROLL)
                                      : event->type() == QEvent::DragEnter
                                          ? m_target->OnDragEnter(pWnd, &data, keyState, point)
                                          : m_target->OnDragOver(pWnd, &data, keyState, point);
            // Reduces the answer to one action that the source offers. A target answering copy and
            // move gets a move if the source allows it, or a copy if the source offers only that.
            const Qt::DropAction action = afxui::ActionOf(effect, move->possibleActions());
            // Remembers the reduced action, not the raw answer, so an effect the source does not
            // allow counts as a refusal when the drop comes.
            m_effect = afxui::EffectsOf(action);
            if (action != Qt::IgnoreAction) {
                move->setDropAction(action);
                move->accept();
            } else if (event->type() == QEvent::DragEnter) {
                // Entered but refused here: the moves still come (a target may
                // take the data elsewhere in the window), and no drop does.
                move->setDropAction(Qt::IgnoreAction);
                move->accept();
            } else {
                move->ignore();
            }
            return true;
        }
        case QEvent::DragLeave: {
            m_effect = DROPEFFECT_NONE;
            if (CWnd* pWnd = CWnd::FromHandle(m_hWnd))
                m_target->OnDragLeave(pWnd);
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            CWnd* pWnd = CWnd::FromHandle(m_hWnd);
            if (pWnd == nullptr)
                return false;
            const DROPEFFECT last = m_effect;
            // Cleared before the target is called, so the answer of this drag cannot carry over
            // into the next one.
            m_effect = DROPEFFECT_NONE;
            // Reached because a refused enter is still accepted as an event. The target gets a
            // leave instead of a drop, so it can still clean up what it set up on entering.
            if (last == DROPEFFECT_NONE) {
                // The last answer refused the data: no drop, as the target said.
                m_target->OnDragLeave(pWnd);
                drop->setDropAction(Qt::IgnoreAction);
                drop->ignore();
                return true;
            }
            COleDataObject data;
            data.AttachMimeData(drop->mimeData());
            const CPoint point = PointOf(drop);
            const DROPEFFECT list = afxui::EffectsOf(drop->possibleActions());
            // OnDropEx is asked first. The value -1 means it did not handle the drop, and OnDrop
            // then decides with the effect of the last enter or over: TRUE keeps that effect,
            // FALSE gives none.
            DROPEFFECT effect = m_target->OnDropEx(pWnd, &data, last, list, point);
            if (effect == static_cast<DROPEFFECT>(-1))
                effect = m_target->OnDrop(pWnd, &data, last, point) ? last : DROPEFFECT_NONE;
            // Checked again against the source's actions, since OnDropEx may return an effect that
            // was never offered.
            const Qt::DropAction action = afxui::ActionOf(effect, drop->possibleActions());
            drop->setDropAction(action);
            drop->setAccepted(action != Qt::IgnoreAction);
            return true;
        }
        default: return false;
        }
    }

private:
    CPoint PointOf(const QDropEvent* event) const
    {
        const QPoint at = event->position().toPoint();
        return CPoint(at.x(), at.y());
    }

    COleDropTarget* m_target;
    HWND m_hWnd;
    QPointer<QWidget> m_widget;
    bool m_hadAcceptDrops;
    DROPEFFECT m_effect = DROPEFFECT_NONE; // the last answer of enter or over
};

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    m_pFilter.reset();
}

// One target serves one window at a time: a second call fails until Revoke. The window must
// already have its widget.
BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (m_pFilter || pWnd == nullptr || pWnd->GetWidget() == nullptr)
        return FALSE;
    m_pFilter = std::make_unique<Filter>(this, pWnd, pWnd->GetWidget());
    return TRUE;
}

void COleDropTarget::Revoke()
{
    m_pFilter.reset();
}

// The default handlers forward to the window when it is a CView and otherwise refuse, so a target
// for another kind of window has to override them.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CView* pView = DYNAMIC_DOWNCAST(CView, pWnd))
        pView->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

// For a window that is no view, -1 sends the filter on to OnDrop, which in turn answers FALSE.
DROPEFFECT COleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point)
{
    CView* pView = DYNAMIC_DOWNCAST(CView, pWnd);
    return pView ? pView->OnDropEx(pDataObject, dropDefault, dropList, point) : static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

// A view that overrides none of these refuses the drag.
DWORD CView::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DWORD CView::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CView::OnDragLeave() {}

BOOL CView::OnDrop(COleDataObject*, DWORD, CPoint)
{
    return FALSE;
}

// Passes the drop on to OnDrop, so a view that needs only the simple form overrides just that one.
DWORD CView::OnDropEx(COleDataObject*, DWORD, DWORD, CPoint)
{
    return static_cast<DWORD>(-1);
}
