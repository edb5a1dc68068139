// The scripted drag: Qt's drag events sent in the order a drag sends them.
#include "oledrag_p.h"

#include <afx/cdragscript.h>
#include <afx/winmsg.h>
#include <afx/cwnd.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QCursor>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Returns a reference so that the constructor and destructor can replace the pointer. It is null
// while no script exists.
CDragScript*& CurrentScript()
{
    static CDragScript* script = nullptr;
    return script;
}

// The widget that takes a drag at a point of a window, as Qt finds it: the
// deepest child there, then up to the first that accepts drops.
QWidget* DropWidgetAt(QWidget* window, const QPoint& point, QPoint* local)
{
    QWidget* widget = window->childAt(point);
    if (widget == nullptr)
        widget = window;
    while (widget != nullptr && !widget->acceptDrops())
        widget = widget->parentWidget();
    if (widget != nullptr)
        *local = widget->mapFromGlobal(window->mapToGlobal(point));
    return widget;
}

} // namespace

// Scripts nest: each remembers the one it displaces and the destructor puts it back, so they must
// be destroyed in reverse order of creation.
CDragScript::CDragScript() : m_pOuter(CurrentScript())
{
    CurrentScript() = this;
}

CDragScript::~CDragScript()
{
    CurrentScript() = m_pOuter;
}

CDragScript* CDragScript::Current()
{
    return CurrentScript();
}

CDragScript::Drag& CDragScript::NextDrag()
{
    m_drags.emplace_back();
    return m_drags.back();
}

CDragScript::Drag& CDragScript::Drag::Over(CWnd* pWnd, CPoint point, DWORD dwKeyState)
{
    // Stores the window's handle, not the CWnd pointer; Run looks the window up again when it
    // reaches the step.
    m_points.push_back(Point{AfxGetSafeHwnd(pWnd), point, dwKeyState});
    return *this;
}

CDragScript::Drag& CDragScript::Drag::Drop()
{
    m_drop = true;
    return *this;
}

CDragScript::Drag& CDragScript::Drag::Cancel()
{
    m_drop = false;
    return *this;
}

// Plays the next scripted drag and returns its effect. Each call uses up one drag; once none is
// left, the call is recorded as unscripted and returns DROPEFFECT_NONE without sending events.
DROPEFFECT CDragScript::Run(const QMimeData* pData, DWORD dwEffects, COleDropSource* pDropSource)
{
    Record record{dwEffects, {}, DROPEFFECT_NONE, m_next < m_drags.size()};
    if (!record.scripted) {
        m_records.push_back(record);
        return DROPEFFECT_NONE;
    }
    // A copy, so the steps stay put if a handler adds drags to the script while this one runs.
    const Drag drag = m_drags[m_next++];
    const Qt::DropActions allowed = afxui::ActionsOf(dwEffects);
    // The QPointer turns null if a handler destroys the target, and the tests below then skip it.
    QPointer<QWidget> target;
    QPoint local;
    DWORD keyState = MK_LBUTTON;
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    const QPoint cursorBefore = QCursor::pos();
    bool drop = drag.m_drop;
    bool sourceEnded = false; // the drop source answered drop or cancel
    for (const Drag::Point& step : drag.m_points) {
        keyState = step.keyState;
        const Qt::MouseButtons buttons = afxui::ButtonsOf(keyState);
        const Qt::KeyboardModifiers modifiers = afxui::ModifiersOf(keyState);
        CWnd* pWnd = CWnd::FromHandle(step.hWnd);
        QWidget* widget = nullptr;
        if (pWnd != nullptr && pWnd->GetWidget() != nullptr)
            widget = DropWidgetAt(pWnd->GetWidget(), QPoint(step.point.x, step.point.y), &local);
        // Leave and enter are sent only when the target changes. Steps over A, A, B give enter A,
        // move, move, leave A, enter B, move. A step that finds no drop widget only leaves the old
        // target.
        if (widget != target) {
            if (target) {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(target, &leave);
            }
            target = widget;
            if (target) {
                QDragEnterEvent enter(local, allowed, pData, buttons, modifiers);
                QCoreApplication::sendEvent(target, &enter);
            }
        }
        // Reset at each step, so the answer to the last move alone decides whether a drop can
        // happen.
        accepted = false;
        action = Qt::IgnoreAction;
        if (target) {
            // Qt follows every enter with a move at the same point.
            QDragMoveEvent move(local, allowed, pData, buttons, modifiers);
            QCoreApplication::sendEvent(target, &move);
            accepted = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
            action = accepted ? move.dropAction() : Qt::IgnoreAction;
        }
        // Adds one entry per step, DROPEFFECT_NONE where nothing accepted.
        record.feedback.push_back(afxui::EffectsOf(action));
        if (pDropSource != nullptr) {
            // Puts the real cursor at the step's point for a drop source that reads the cursor
            // position; it is moved back after the loop.
            if (pWnd != nullptr && pWnd->GetWidget() != nullptr)
                QCursor::setPos(pWnd->GetWidget()->mapToGlobal(QPoint(step.point.x, step.point.y)));
            const SCODE answer = pDropSource->QueryContinueDrag(FALSE, keyState);
            // The source's answer overrides the scripted ending and skips the remaining steps.
            // GiveFeedback is called only when the drag goes on.
            if (answer == DRAGDROP_S_CANCEL || answer == DRAGDROP_S_DROP) {
                drop = answer == DRAGDROP_S_DROP;
                sourceEnded = true;
                break;
            }
            pDropSource->GiveFeedback(afxui::EffectsOf(action));
        }
    }
    if (pDropSource != nullptr && !sourceEnded) {
        // The button released at the last point, or Escape.
        const DWORD released = keyState & ~static_cast<DWORD>(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
        const SCODE answer =
            drop ? pDropSource->QueryContinueDrag(FALSE, released) : pDropSource->QueryContinueDrag(TRUE, keyState);
        // Only a cancel changes the ending here; any other answer keeps the scripted one.
        if (answer == DRAGDROP_S_CANCEL)
            drop = false;
    }
    if (pDropSource != nullptr)
        QCursor::setPos(cursorBefore);
    if (target) {
        // Releasing over a target that refused the last move sends a leave, not a drop, and the
        // result stays DROPEFFECT_NONE.
        if (drop && accepted) {
            // Releasing the button: the buttons are up in the drop event.
            QDropEvent drop(QPointF(local), allowed, pData, Qt::NoButton, afxui::ModifiersOf(keyState));
            // Starts from the action agreed in the last move. The handler may change it, so the
            // result is read from the event afterwards.
            drop.setDropAction(action);
            QCoreApplication::sendEvent(target, &drop);
            if (drop.isAccepted())
                record.result = afxui::EffectsOf(drop.dropAction());
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(target, &leave);
        }
    }
    m_records.push_back(record);
    return record.result;
}
