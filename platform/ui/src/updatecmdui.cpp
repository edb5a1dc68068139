// Idle time and command state: the application's loop calls OnIdle when it
// is about to wait, and the default OnIdle brings the bars of the frames up
// to date through their ON_UPDATE_COMMAND_UI handlers.
#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <vector>

namespace afxui {

IdleHook::IdleHook(CWinApp* app) : m_app(app), m_loopLevel(QThread::currentThread()->loopLevel() + 1)
{
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        m_connection = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { BeforeWait(); });
}

IdleHook::~IdleHook()
{
    QObject::disconnect(m_connection);
}

void IdleHook::BeforeWait()
{
    // The application's own loop only: not a modal loop, a message box's or
    // a menu's loop, nor a loop of one's own pumping with AfxPumpMessage.
    if (m_busy || QThread::currentThread()->loopLevel() != m_loopLevel || ModalDepth() > 0 || InPumpMessage())
        return;
    m_busy = true;
    if (!m_more)
        m_count = 0; // the loop had messages since the last idle time ended
    m_more = m_app->OnIdle(m_count++) != FALSE;
    m_busy = false;
    // More idle work: come back once whatever is queued meanwhile is handled.
    if (m_more)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

} // namespace afxui

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    const auto children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const int id = afxui::IdOf(child);
        if (child->isWindow() || id == 0 || id == -1 || static_cast<UINT>(id) == 0xFFFF)
            continue;
        CCmdUI state;
        state.m_nID = static_cast<UINT>(id);
        state.m_pOther = CWnd::FromWidget(child);
        // This window's own handlers first, without routing further.
        if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        // Only push buttons are disabled for want of a handler.
        const BOOL disable = bDisableIfNoHndler && qobject_cast<QPushButton*>(child) != nullptr;
        state.DoUpdate(pTarget, disable);
    }
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount > 0)
        return FALSE;
    // The frames' bars, through the main window and every other top-level frame.
    std::vector<HWND> frames;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        frames.push_back(main->m_hWnd);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        CWnd* w = CWnd::FromHandlePermanent(afxui::HandleOf(top));
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
            std::find(frames.begin(), frames.end(), w->m_hWnd) == frames.end())
            frames.push_back(w->m_hWnd);
    }
    for (const HWND h : frames) {
        // A handler may close a frame meanwhile: each is looked up again.
        if (CWnd* frame = CWnd::FromHandlePermanent(h)) {
            frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            if (CWnd* again = CWnd::FromHandlePermanent(h))
                again->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
    }
    return TRUE;
}
