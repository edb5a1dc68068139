// The main frame's toolbars, and the commands the application answers
// before the active view.
#include <flowwrightapp/cmainframe.h>

#include "flowwrightres.h"

#include <flowwrightapp/cflowwrightapp.h>

#include <flowwrightdiagram/cflowwrightcontroller.h>

#include <diagramkit/odcontroller.h>
#include <toolkit/sectoolbarmanager.h>
#include <utils/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/winmsg.h>

#include <iterator>

#include <QDockWidget>
#include <QList>
#include <QMainWindow>
#include <QWidget>

namespace flowwright {

namespace {

using Controller = CFlowwrightController;

// In these button lists a 0 is a separator between groups. It takes a place in the array, so it
// counts in the nButtons that std::size gives: the edit list has seven entries for six buttons.
constexpr UINT kStandardButtons[] = {ID_TEMPLATE_NEW,
                                     ID_TEMPLATE_OPEN_SERVER,
                                     ID_TEMPLATE_OPEN_FILE,
                                     ID_TEMPLATE_SAVE,
                                     ID_TEMPLATE_CLOSE,
                                     0,
                                     ID_COMPILE,
                                     ID_COMPILE_ALL,
                                     0,
                                     ID_OPTIONS,
                                     0,
                                     ID_HELP_TOPICS,
                                     ID_APP_ABOUT_BOX};
constexpr UINT kTemplateButtons[] = {ID_CREATE_SCENARIO,   ID_OPEN_DEFINITIONS,  ID_OPEN_MESSAGES, 0,
                                     ID_OPEN_ALL_DIAGRAMS, ID_CLOSE_ALL_DIAGRAMS};
constexpr UINT kEditButtons[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                                 0,           ID_EDIT_UNDO, ID_EDIT_REDO};
constexpr UINT kArrangeButtons[] = {ID_OD_SELECT_ALL,     ID_OD_GROUP, ID_OD_UNGROUP,
                                    ID_OD_BRING_TO_FRONT, 0,           ID_OD_REDRAW};
constexpr UINT kToolsButtons[] = {ID_TOOL_FLOWWRIGHT, ID_TOOL_BOWRIGHT, ID_TOOL_MAPWRIGHT, ID_TOOL_RELWRIGHT};
// The ids come from the diagram controller's own class, so a button and the controller's handling
// of it share one constant.
constexpr UINT kSymbolButtons[] = {Controller::ID_PLACE_START,
                                   Controller::ID_PLACE_END_SUCCESS,
                                   Controller::ID_PLACE_END_FAILURE,
                                   Controller::ID_PLACE_ACTION,
                                   Controller::ID_PLACE_DECISION,
                                   Controller::ID_PLACE_SPLIT,
                                   Controller::ID_PLACE_JOIN,
                                   Controller::ID_PLACE_BREAK,
                                   Controller::ID_PLACE_SUBDIAGRAM,
                                   Controller::ID_PLACE_ITERATOR,
                                   0,
                                   Controller::ID_SERVICE_CALL_TOOL,
                                   Controller::ID_DRAW_TRANSITION,
                                   Controller::ID_DRAW_TRANSITION_ORTHO,
                                   Controller::ID_DRAW_SERVICE_LINK,
                                   Controller::ID_DRAW_SERVICE_LINK_ORTHO};

// Ties a toolbar's two ids together: GetToolBar is asked by nResource and finds the bar by nId.
// pButtons points at one of the static arrays above and is not owned.
struct ToolBarSpec {
    UINT nId;       // the toolbar's control id
    UINT nResource; // its TOOLBAR resource, also the command that shows and hides it
    UINT nTitle;
    const UINT* pButtons;
    UINT nButtons;
};

// In the order they are docked, each beside the one before.
constexpr ToolBarSpec kToolBars[] = {
    {59392, IDR_MAINFRAME, IDS_TOOLBAR_STANDARD, kStandardButtons, std::size(kStandardButtons)},
    {59397, IDR_TOOLBAR_TEMPLATE, IDS_TOOLBAR_TEMPLATE, kTemplateButtons, std::size(kTemplateButtons)},
    {59398, IDR_TOOLBAR_EDIT, IDS_TOOLBAR_EDIT, kEditButtons, std::size(kEditButtons)},
    {59399, IDR_TOOLBAR_ARRANGE, IDS_TOOLBAR_ARRANGE, kArrangeButtons, std::size(kArrangeButtons)},
    {59400, IDR_TOOLBAR_TOOLS, IDS_TOOLBAR_TOOLS, kToolsButtons, std::size(kToolsButtons)},
    {59401, IDR_TOOLBAR_SYMBOLS, IDS_TOOLBAR_SYMBOLS, kSymbolButtons, std::size(kSymbolButtons)},
};

// The application's commands whose ids the diagram kit's controller uses
// for zooming: they stay the application's while a diagram is active.
constexpr UINT kApplicationFirst[] = {ID_OPTIONS, ID_DOCUMENTATION};

} // namespace

// Loads the resources of all toolbars first, then defines the bars one after another. On a failure
// the manager stays in m_pControlBarManager with the bars defined so far, and DestroyToolBars
// deletes it.
bool CMainFrame::CreateToolBars()
{
    auto* pManager = new SECToolBarManager(this);
    m_pControlBarManager = pManager;
    // The resource id is passed twice, for the two parameters of the call.
    for (const ToolBarSpec& spec : kToolBars)
        pManager->LoadToolBarResource(spec.nResource, spec.nResource);
    // Carries the id of the bar defined last, so that each bar can be placed beside it. The first
    // bar gets 0, having no neighbour; the second gets 59392.
    UINT nPrevious = 0;
    for (const ToolBarSpec& spec : kToolBars) {
        if (!pManager->DefineDefaultToolBar(spec.nId, DllLoadString(spec.nTitle), spec.nButtons, spec.pButtons,
                                            CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP, nPrevious))
            return false;
        nPrevious = spec.nId;
    }
    pManager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER);
    return true;
}

void CMainFrame::DestroyToolBars()
{
    // The member is cleared after the delete, so a later GetToolBar answers null instead of using
    // the deleted manager.
    delete m_pControlBarManager;
    m_pControlBarManager = nullptr;
}

SECToolBar* CMainFrame::GetToolBar(UINT nResourceId) const
{
    // Null is a normal answer, both before the manager exists and for an id that is not in the
    // table; ShowToolBarsWhole copes with it.
    if (m_pControlBarManager == nullptr)
        return nullptr;
    for (const ToolBarSpec& spec : kToolBars)
        if (spec.nResource == nResourceId)
            return m_pControlBarManager->ToolBarFromID(spec.nId);
    return nullptr;
}

// Gives the toolbars docked at the top the width their size hints ask for. The two lists grow
// together, one width for each dock, because resizeDocks pairs them by index.
void CMainFrame::ShowToolBarsWhole()
{
    QMainWindow* pMain = GetMainWindow();
    if (pMain == nullptr)
        return;
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (const ToolBarSpec& spec : kToolBars) {
        SECToolBar* pBar = GetToolBar(spec.nResource);
        QDockWidget* pDock = nullptr;
        // A toolbar's widget may sit several levels below its dock widget, so the parents are
        // climbed until a QDockWidget turns up. Without a bar, or without a dock above it, pDock
        // stays null.
        for (QWidget* pAt = pBar != nullptr ? pBar->GetWidget() : nullptr; pAt != nullptr && pDock == nullptr;
             pAt = pAt->parentWidget())
            pDock = qobject_cast<QDockWidget*>(pAt);
        // Floating and hidden bars, and bars docked at another side, take no room in the top row
        // and keep their size.
        if (pDock == nullptr || pDock->isFloating() || pDock->isHidden() ||
            pMain->dockWidgetArea(pDock) != Qt::TopDockWidgetArea)
            continue;
        docks.append(pDock);
        widths.append(pDock->sizeHint().width());
    }
    if (!docks.isEmpty())
        pMain->resizeDocks(docks, widths, Qt::Horizontal);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    suite::CSuiteMainFrame<SECWorkbook>::OnSize(nType, cx, cy);
    // The widths are set again after each resize, once the base class has done its own layout. A
    // minimized frame is skipped, having no room to share out.
    if (nType != SIZE_MINIMIZED)
        ShowToolBarsWhole();
}

// Offers the commands of kApplicationFirst to the application before the usual routing. Both the
// command and its update go this way, so the handler that runs is also the one that enables the
// menu item.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        for (const UINT nOwn : kApplicationFirst) {
            if (nID != nOwn)
                continue;
            CWinApp* pApp = AfxGetApp();
            // When the application does not take the command, the loop ends and the base class
            // routes it as any other, so nothing is swallowed here.
            if (pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                return TRUE;
            break;
        }
    }
    return SECWorkbook::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

} // namespace flowwright
