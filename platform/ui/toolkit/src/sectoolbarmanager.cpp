/*
 * Builds a frame's toolbars from command lists and puts them in Qt dock widgets. Image resources
 * and the button map are read while a bar is being defined, so both have to be in place before
 * that. A definition keeps the live bar together with its default position, and one placing
 * routine serves the first docking as well as a later return to the defaults.
 */
#include <toolkit/sectoolbarmanager.h>

#include <afx/afxres.h>
#include <afx/cframewnd.h>

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

IMPLEMENT_DYNCREATE(SECToolBar, CToolBar)
IMPLEMENT_DYNAMIC(SECToolBarManager, CCmdTarget)

namespace {

Qt::DockWidgetArea AreaOfDockBar(UINT nDockBarID)
{
    // The top edge also takes any id not listed here, so an unknown dock bar still gets a valid
    // area.
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    default: return Qt::TopDockWidgetArea;
    }
}

// The tip of a command: the second line of its string ("prompt\ntip"), else the whole string.
QString TipOf(UINT nID)
{
    CString text;
    if (!AfxLoadString(nID, text))
        return QString();
    const QString s = QString::fromUtf8(static_cast<LPCTSTR>(text));
    // For "Open a file\nOpen", nl is 11 and the tip is "Open"; without a line break nl is -1.
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    return nl >= 0 ? s.mid(nl + 1) : s;
}

} // namespace

SECToolBar::SECToolBar() = default;
SECToolBar::~SECToolBar() = default;

void SECToolBar::EnableCoolLook(BOOL bEnable, DWORD dwExStyle)
{
    QDockWidget* dock = GetDockWidget();
    if (!dock)
        return;
    m_dwExStyle = bEnable ? dwExStyle : 0;
    // Flat buttons need both the switch and CBRS_EX_COOL; turning the look off raises them again
    // and brings the gripper back.
    const bool flat = bEnable && (dwExStyle & CBRS_EX_COOL);
    if (auto* bar = qobject_cast<QToolBar*>(dock->widget())) {
        for (QAction* a : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                button->setAutoRaise(flat);
    }
    // Without a gripper the bar has no title bar to drag it by.
    const bool gripper = !bEnable || (dwExStyle & CBRS_EX_GRIPPER);
    QWidget* title = dock->titleBarWidget();
    if (gripper && title) {
        // Qt detaches the custom title bar but does not delete it, hence the delete that follows;
        // the default title bar then returns.
        dock->setTitleBarWidget(nullptr);
        delete title;
    } else if (!gripper && !title) {
        // The empty widget takes the place of Qt's default title bar, and its presence is what
        // HasGripper tests.
        dock->setTitleBarWidget(new QWidget(dock));
    }
}

BOOL SECToolBar::HasGripper() const
{
    QDockWidget* dock = GetDockWidget();
    return dock && !dock->titleBarWidget();
}

struct SECToolBarManager::Definition {
    UINT id = 0;
    CString title;
    std::vector<UINT> buttons;
    DWORD alignment = CBRS_ALIGN_ANY;
    UINT dockBar = AFX_IDW_DOCKBAR_TOP;
    UINT nextTo = 0;
    BOOL docked = TRUE;
    BOOL visible = TRUE;
    std::unique_ptr<SECToolBar> bar;
};

SECToolBarManager::SECToolBarManager(CFrameWnd* pFrameWnd) : m_pFrameWnd(pFrameWnd) {}

SECToolBarManager::~SECToolBarManager() = default;

BOOL SECToolBarManager::LoadToolBarResource(UINT nIDSmall, UINT)
{
    if (!AfxFindResource(nullptr, static_cast<ResourceType>(241), nIDSmall))
        return FALSE;
    m_resources.push_back(nIDSmall);
    return TRUE;
}

BOOL SECToolBarManager::DefineDefaultToolBar(UINT nID, LPCTSTR lpszTitle, UINT nBtnCount, const UINT* lpBtnIDs,
                                             DWORD dwAlignment, UINT nDockBarID, UINT nDockNextToID, BOOL bDocked,
                                             BOOL bVisible)
{
    // A duplicate id is refused, since ToolBarFromID would only find the first bar with it.
    if (!m_pFrameWnd || !m_pFrameWnd->GetMainWindow() || ToolBarFromID(nID) || (nBtnCount > 0 && !lpBtnIDs))
        return FALSE;
    auto def = std::make_unique<Definition>();
    def->id = nID;
    def->title = lpszTitle ? lpszTitle : "";
    def->buttons.assign(lpBtnIDs, lpBtnIDs + nBtnCount);
    def->alignment = dwAlignment;
    def->dockBar = nDockBarID;
    def->nextTo = nDockNextToID;
    def->docked = bDocked;
    def->visible = bVisible;
    def->bar = std::make_unique<SECToolBar>();
    SECToolBar* bar = def->bar.get();
    // On failure def goes out of scope and takes the half-made bar with it, so m_defs receives
    // only complete bars.
    if (!bar->Create(m_pFrameWnd, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, nID) ||
        !bar->SetButtons(def->buttons.data(), static_cast<int>(def->buttons.size())))
        return FALSE;
    // The first resource that lists a command gives its image: apply the last first.
    for (auto it = m_resources.rbegin(); it != m_resources.rend(); ++it)
        bar->LoadButtonImages(*it);
    bar->GetDockWidget()->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(def->title)));
    bar->EnableDocking(dwAlignment);
    for (int i = 0; i < bar->GetCount(); ++i) {
        const UINT id = bar->GetItemID(i);
        if (id == ID_SEPARATOR)
            continue;
        const QString tip = TipOf(id);
        bar->SetButtonText(i, tip.toUtf8().constData());
        // The map ends at an entry with id 0. The loop does not stop at a match, so the last entry
        // for a command decides its style.
        for (const SECBtnMapEntry* e = m_pButtonMap; e && e->m_nID; ++e)
            if (e->m_nID == id)
                bar->SetButtonStyle(i, e->m_nStyle);
    }
    // Comes after the buttons exist, as the flat look is set on each button.
    if (m_bCoolLook)
        bar->EnableCoolLook(TRUE, m_dwCoolExStyle);
    m_defs.push_back(std::move(def));
    // def is empty after the move, so the stored definition is placed.
    Place(*m_defs.back());
    return TRUE;
}

void SECToolBarManager::Place(const Definition& def)
{
    QMainWindow* main = m_pFrameWnd ? m_pFrameWnd->GetMainWindow() : nullptr;
    QDockWidget* dock = def.bar ? def.bar->GetDockWidget() : nullptr;
    if (!main || !dock)
        return;
    if (def.docked) {
        const Qt::DockWidgetArea area = AreaOfDockBar(def.dockBar);
        SECToolBar* next = def.nextTo ? ToolBarFromID(def.nextTo) : nullptr;
        QDockWidget* nextDock = next ? next->GetDockWidget() : nullptr;
        dock->setFloating(false);
        // If the neighbour is undefined, floating or on another edge, the bar is simply added to
        // its own area. The test against dock covers a nextTo that names the bar's own id.
        if (nextDock && nextDock != dock && !nextDock->isFloating() && main->dockWidgetArea(nextDock) == area) {
            // Right after that bar along the edge: beside it on the top and bottom, below it on the sides.
            const bool horz = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
            main->splitDockWidget(nextDock, dock, horz ? Qt::Horizontal : Qt::Vertical);
        } else {
            main->addDockWidget(area, dock);
        }
    } else {
        m_pFrameWnd->FloatControlBar(def.bar.get(), CPoint(100, 100));
    }
    // Set last, so the default visibility holds whatever docking or floating did.
    dock->setVisible(def.visible != FALSE);
}

void SECToolBarManager::EnableCoolLook(BOOL bEnable, DWORD dwExStyle)
{
    // Remembered for bars defined later, which DefineDefaultToolBar styles the same way.
    m_bCoolLook = bEnable;
    m_dwCoolExStyle = dwExStyle;
    for (const auto& def : m_defs)
        def->bar->EnableCoolLook(bEnable, dwExStyle);
}

void SECToolBarManager::SetDefaultDockState()
{
    // Runs in definition order, so a bar finds its neighbour already back in place if that one was
    // defined first.
    for (const auto& def : m_defs)
        Place(*def);
}

SECToolBar* SECToolBarManager::ToolBarFromID(UINT nID) const
{
    for (const auto& def : m_defs)
        if (def->id == nID)
            return def->bar.get();
    return nullptr;
}

UINT SECToolBarManager::GetToolBarID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetToolBarCount() ? m_defs[static_cast<std::size_t>(nIndex)]->id : 0;
}

CString SECToolBarManager::GetToolBarTitle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetToolBarCount() ? m_defs[static_cast<std::size_t>(nIndex)]->title : CString();
}

void SECToolBarManager::GetButtonIDs(std::vector<UINT>& ids) const
{
    // The old contents are dropped; a command on two bars appears twice.
    ids.clear();
    for (const auto& def : m_defs)
        for (UINT id : def->buttons)
            if (id != ID_SEPARATOR)
                ids.push_back(id);
}
