/*
 * Shows the attributes of the document's definition in a grid that fills the view, and registers
 * the window with the data manager under the definition's name. The manager's messages arrive in
 * WindowProc and either make the view give up a definition or refresh the grid. Menu commands go
 * straight to the grid, whose Can methods decide which items are enabled. Registration is made in
 * OnInitialUpdate and undone in OnDestroy, with m_bRegistered tying the two together.
 */
#include <bowrightgrids/cbusobjattrsview.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <utils/textconv.h>

#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/ccmdtarget.h>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

namespace {

// Answer to a release request that closed this whole window; otherwise the grid's own answer, 0 or
// 201, is passed on.
constexpr UINT kReleaseAnswerClosed = 202;

} // namespace

IMPLEMENT_DYNCREATE(CBusObjAttrsView, CView)

BEGIN_MESSAGE_MAP(CBusObjAttrsView, CView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_ATTR_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_ATTR_EDIT_CUT, OnCut)
    ON_COMMAND(ID_ATTR_EDIT_PASTE, OnPaste)
    ON_COMMAND(kSelectAllCommand, OnSelectAll)
    ON_COMMAND(ID_ATTR_DELETE, OnDelete)
    ON_COMMAND(ID_ATTR_MOVE_TO_PARENT, OnMoveToParent)
    ON_COMMAND(ID_ATTR_INSERT_AFTER, OnInsertAfter)
    ON_COMMAND(ID_ATTR_INSERT_BEFORE, OnInsertBefore)
    ON_COMMAND(ID_ATTR_MOVE_DOWN, OnMoveDown)
    ON_COMMAND(ID_ATTR_MOVE_UP, OnMoveUp)
    ON_COMMAND(ID_ATTR_EXPAND, OnExpandAll)
    ON_COMMAND(ID_ATTR_COLLAPSE, OnCollapseAll)
    ON_UPDATE_COMMAND_UI(ID_ATTR_EDIT_COPY, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_ATTR_EDIT_CUT, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_ATTR_EDIT_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_ATTR_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(ID_ATTR_MOVE_TO_PARENT, OnUpdateMoveToParent)
    ON_UPDATE_COMMAND_UI(ID_ATTR_INSERT_AFTER, OnUpdateInsertAfter)
    ON_UPDATE_COMMAND_UI(ID_ATTR_INSERT_BEFORE, OnUpdateInsertBefore)
    ON_UPDATE_COMMAND_UI(ID_ATTR_MOVE_DOWN, OnUpdateMoveDown)
    ON_UPDATE_COMMAND_UI(ID_ATTR_MOVE_UP, OnUpdateMoveUp)
END_MESSAGE_MAP()

CBusObjAttrsView::CBusObjAttrsView() = default;

CBusObjAttrsView::~CBusObjAttrsView() = default;

CBowrightDoc* CBusObjAttrsView::GetBowrightDoc() const
{
    return dynamic_cast<CBowrightDoc*>(GetDocument());
}

// Connects the view to its document. Without a definition it stops early: no grid window is
// created and nothing is registered, which OnSize and OnDestroy both check for.
void CBusObjAttrsView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CBowrightDoc* doc = GetBowrightDoc();
    CRZBusObjDef* def = doc ? doc->GetDefinition() : nullptr;
    if (def == nullptr)
        return;
    // Kept as a member because OnDestroy must unregister the same name, even if the definition has
    // been renamed since.
    m_strName = def->name(RZ_NAME_FORM);
    m_host.Attach(doc, GetSafeHwnd());
    CDataManager* manager = CDataManager::InitInstance(def->GetParentProject());
    // The claim registers this window for the name as well.
    if (manager->CloseBO(m_strName, GetSafeHwnd()) == 0)
        def->CloseAllAttrs();
    m_bRegistered = true;
    // The host is set before the grid window is created, so it is already there for the grid's
    // first messages.
    m_grid.SetHost(&m_host);
    CRect client;
    GetClientRect(&client);
    m_grid.Create(WS_CHILD | WS_VISIBLE, client, this, kGridId);
}

void CBusObjAttrsView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitialUpdate has created the grid.
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.MoveWindow(0, 0, cx, cy);
}

// Takes the data manager's two messages before the normal dispatch. A release request carries the
// project as wide characters in wParam and the definition name as plain characters in lParam; both
// become strings before the handler runs.
LRESULT CBusObjAttrsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == srvlink2::WM_DM_CLOSEBO) {
        const CString project = UCS2ToNative(reinterpret_cast<const WCHAR*>(wParam));
        const CString name = reinterpret_cast<const char*>(lParam);
        return OnReleaseDefinition(project, name);
    }
    if (message == srvlink2::WM_DM_REFRESHMSG) {
        RefreshFromDefinition();
        return 0;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// Gives up a definition on request. A request for another project is answered with 0. If the name
// is the view's own definition, the whole frame closes; otherwise the grid collapses the attribute
// showing it and this window is unregistered for that name.
LRESULT CBusObjAttrsView::OnReleaseDefinition(const CString& strProject, const CString& strName)
{
    CBowrightDoc* doc = GetBowrightDoc();
    CRZBusObjDef* def = doc ? doc->GetDefinition() : nullptr;
    if (def == nullptr || strProject != def->GetParentProject())
        return 0;
    CDataManager* manager = CDataManager::InitInstance(def->GetParentProject());
    CRZBusObjDef* claimed = manager->GetBO(strName, 1, 1);
    if (claimed == def) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->DestroyWindow();
        // Destroying the frame destroys this view too, so nothing here may use its members
        // afterwards.
        return kReleaseAnswerClosed;
    }
    const LRESULT answer = m_grid.ReleaseDefinition(strName);
    doc->SetTitle(nullptr);
    manager->RemoveView(strName, GetSafeHwnd());
    return answer;
}

// Unregisters the window for each opened definition and then for its own name. This runs before
// the base class call, while the document is still attached and the window handle can still be
// used to identify the view.
void CBusObjAttrsView::OnDestroy()
{
    if (CBowrightDoc* doc = GetBowrightDoc(); doc != nullptr && m_bRegistered) {
        CMapStringToOb& opened = doc->GetOpenedDefinitions();
        for (POSITION pos = opened.GetStartPosition(); pos != nullptr;) {
            CString name;
            CObject* object = nullptr;
            opened.GetNextAssoc(pos, name, object);
            auto* def = dynamic_cast<CRZBusObjDef*>(object);
            // An entry without a usable definition is unregistered under the document's own
            // project.
            const char* project = def ? def->GetParentProject() : doc->GetDefinition()->GetParentProject();
            CDataManager::InitInstance(project)->RemoveView(name, GetSafeHwnd());
            if (def != nullptr && doc->m_bCloseAttributes)
                def->CloseAllAttrs();
        }
        // The view's own name is removed separately, since it was registered in OnInitialUpdate
        // and need not be in the map.
        if (CRZBusObjDef* own = doc->GetDefinition())
            CDataManager::InitInstance(own->GetParentProject())->RemoveView(m_strName, GetSafeHwnd());
        m_bRegistered = false;
    }
    CView::OnDestroy();
}

void CBusObjAttrsView::OnBONameAdded(const CString& strName)
{
    m_grid.AddTypeName(strName);
}

void CBusObjAttrsView::OnBONameRemoved(const CString& strName)
{
    m_grid.RemoveTypeName(strName);
}

void CBusObjAttrsView::OnBONamesReset()
{
    m_grid.InitTypeList();
}

// Rebuilds the rows from the definition and then refills the type list, without touching the
// registration.
void CBusObjAttrsView::RefreshFromDefinition()
{
    m_grid.Populate();
    m_grid.FillTypeList();
}

void CBusObjAttrsView::OnCopy()
{
    m_grid.OnEditCopy();
}
void CBusObjAttrsView::OnCut()
{
    m_grid.OnEditCut();
}
void CBusObjAttrsView::OnPaste()
{
    m_grid.OnEditPaste();
}
void CBusObjAttrsView::OnSelectAll()
{
    m_grid.SelectRange(CGridRange().SetTable());
}
void CBusObjAttrsView::OnDelete()
{
    m_grid.OnDeleteAttributes();
}
void CBusObjAttrsView::OnMoveToParent()
{
    m_grid.OnMoveToParent();
}
void CBusObjAttrsView::OnInsertAfter()
{
    m_grid.OnInsertAfter();
}
void CBusObjAttrsView::OnInsertBefore()
{
    m_grid.OnInsertBefore();
}
void CBusObjAttrsView::OnMoveDown()
{
    m_grid.OnMoveDown();
}
void CBusObjAttrsView::OnMoveUp()
{
    m_grid.OnMoveUp();
}

// ExpandAll changes only the data, so the guard is cleared for the next run and the rows are
// rebuilt afterwards. The wait cursor lasts until the function returns.
void CBusObjAttrsView::OnExpandAll()
{
    CWaitCursor wait;
    m_grid.ExpandAll(m_grid.GetDefinition());
    m_grid.ClearExpansionGuard();
    m_grid.Populate();
}

// Follows the same order as OnExpandAll: change the data, clear the guard, then rebuild once.
void CBusObjAttrsView::OnCollapseAll()
{
    CWaitCursor wait;
    m_grid.CollapseAll(m_grid.GetDefinition());
    m_grid.ClearExpansionGuard();
    m_grid.Populate();
}

// Also serves the Cut item in the message map, so Copy and Cut are enabled under the same
// condition.
void CBusObjAttrsView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanCopy());
}
void CBusObjAttrsView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanPaste());
}
void CBusObjAttrsView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanDelete());
}
void CBusObjAttrsView::OnUpdateMoveToParent(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanMoveToParent());
}
void CBusObjAttrsView::OnUpdateInsertAfter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanInsertAfter());
}
void CBusObjAttrsView::OnUpdateInsertBefore(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanInsertBefore());
}
void CBusObjAttrsView::OnUpdateMoveDown(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanMoveDown());
}
void CBusObjAttrsView::OnUpdateMoveUp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.CanMoveUp());
}

} // namespace bowright
