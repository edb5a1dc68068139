/*
 * Shows a frame's menu in a dockable bar in place of the frame's fixed menu bar. The bar holds the
 * same QAction objects as the frame's menu, not copies, so RefreshMenu has to run again whenever
 * that menu is replaced. CreateEx must succeed before LoadMenu can work.
 */
#include <toolkit/secmenubar.h>

#include <afx/cframewnd.h>
#include <afx/cmenu.h>

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

IMPLEMENT_DYNCREATE(SECMenuBar, CControlBar)

SECMenuBar::SECMenuBar() = default;
SECMenuBar::~SECMenuBar() = default;

BOOL SECMenuBar::CreateEx(CFrameWnd* pFrame, DWORD dwStyle, UINT nID)
{
    if (!pFrame || !CControlBar::Create(pFrame, "Menu Bar", dwStyle, nID))
        return FALSE;
    m_pBar = new QMenuBar(GetDockWidget());
    // A menu bar inside a dock is an ordinary widget, not the platform's global menu.
    m_pBar->setNativeMenuBar(false);
    GetDockWidget()->setWidget(m_pBar);
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    RefreshMenu();
    return TRUE;
}

BOOL SECMenuBar::LoadMenu(UINT nIDMenu)
{
    CFrameWnd* frame = GetDockingFrame();
    if (!frame || !m_pBar)
        return FALSE;
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadMenu(nIDMenu))
        return FALSE;
    // A failed load has returned already with the old menu in place. The frame takes the new menu
    // before the old one is deleted, so it is not left holding a deleted one.
    CMenu* old = frame->GetMenu();
    frame->SetMenu(menu.release());
    delete old;
    RefreshMenu();
    return TRUE;
}

void SECMenuBar::RefreshMenu()
{
    CFrameWnd* frame = GetDockingFrame();
    QMainWindow* main = frame ? frame->GetMainWindow() : nullptr;
    if (!main || !m_pBar)
        return;
    // Emptied first, or each refresh would append the pop-ups after older entries.
    m_pBar->clear();
    // The frame's pop-ups, shared: their commands and updates are wired to the frame already.
    if (CMenu* menu = frame->GetMenu(); menu && menu->GetQMenu())
        for (QAction* action : menu->GetQMenu()->actions())
            m_pBar->addAction(action);
    // Otherwise the same menu would show twice.
    main->menuBar()->hide();
}

int SECMenuBar::GetMenuItemCount() const
{
    return m_pBar ? static_cast<int>(m_pBar->actions().size()) : 0;
}
