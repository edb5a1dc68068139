/*
 * Shows projects and their entities in a tree and runs menu commands over the selected ones. An
 * item inserted here carries its object's address as item data, which is how a selection turns
 * back into objects. A right click gathers the selected objects in m_aEntities, prepares a submenu
 * and posts the chosen id. The posted command returns through OnCmdMsg, which takes over that
 * collection and passes the command to its objects one after another. Projects delete the entities
 * they hold and the browser deletes its projects, while an entity taken out by RemoveEntity
 * belongs to whoever removed it.
 */
#include <qvcommon2/csysbrowser.h>

#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/ccmdui.h>
#include <afx/commctrl.h>

#include <iterator>
#include <vector>

// TrackPopupMenu returns the id stored in the menu resource, while the message maps and item
// tables use the kSysCmd names. If a pair differed, a menu choice would reach no handler or the
// wrong one, so a mismatch stops the build.
static_assert(kSysCmdRefreshAllProjects == ID_SYSB_REFRESH_ALL_PROJECTS &&
                  kSysCmdSaveAllProjects == ID_SYSB_SAVE_ALL_PROJECTS && kSysCmdNewEntity == ID_SYSB_NEW_ENTITY &&
                  kSysCmdSaveAll == ID_SYSB_SAVE_ALL && kSysCmdRefresh == ID_SYSB_REFRESH &&
                  kSysCmdOpen == ID_SYSB_OPEN && kSysCmdSave == ID_SYSB_SAVE && kSysCmdExport == ID_SYSB_EXPORT &&
                  kSysCmdImport == ID_SYSB_IMPORT && kSysCmdDelete == ID_SYSB_DELETE &&
                  kSysCmdSaveAs == ID_SYSB_SAVE_AS && kSysCmdExportAll == ID_SYSB_EXPORT_ALL &&
                  kSysCmdDeleteAll == ID_SYSB_DELETE_ALL,
              "the public command ids are the menu's");

namespace {

// Menu 2009's submenus by position.
constexpr int kBrowserMenu = 0;
constexpr int kProjectMenu = 1;
constexpr int kEntityMenu = 2;
// Used when the selected objects differ in class. OnContextMenu shows it without PrepareMenu, so
// no option bits apply to it.
constexpr int kMixedMenu = 3;

// Image positions in the strip that Create loads; the order of the pictures in the bitmap has to
// match.
constexpr int kEntityImage = 0;
constexpr int kProjectImage = 1;

// Which option bit enables which item.
constexpr UINT kEntityItems[][2] = {
    {kSysCmdOpen, 1}, {kSysCmdSave, 2}, {kSysCmdSaveAs, 4}, {kSysCmdExport, 8}, {kSysCmdDelete, 16}};
// The same bit means different things in the two tables: 8 is Export for an entity but Delete All
// for a project. Import has no row, so PrepareMenu never grays it.
constexpr UINT kProjectItems[][2] = {
    {kSysCmdNewEntity, 1}, {kSysCmdSaveAll, 2}, {kSysCmdExportAll, 4}, {kSysCmdDeleteAll, 8}, {kSysCmdRefresh, 32}};

} // namespace

// ---------------------------------------------------------------- CSysEntity

IMPLEMENT_DYNAMIC(CSysEntity, CCmdTarget)

BEGIN_MESSAGE_MAP(CSysEntity, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kSysCmdSave, OnUpdateSave)
    ON_COMMAND(kSysCmdOpen, OnOpen)
    ON_COMMAND(kSysCmdSave, OnSave)
    ON_COMMAND(kSysCmdSaveAs, OnSaveAs)
    ON_COMMAND(kSysCmdExport, OnExport)
    ON_COMMAND(kSysCmdDelete, OnDelete)
END_MESSAGE_MAP()

CSysEntity::CSysEntity() = default;

// The copy shares the browser, item and options but joins no project, and the tree item's data
// still points to the original.
CSysEntity::CSysEntity(const CSysEntity& other)
    : CCmdTarget(),
      m_pBrowser(other.m_pBrowser),
      m_hItem(other.m_hItem),
      m_dwOptions(other.m_dwOptions)
{}

// Creates the tree item below the project's own item, but does not enter the object in the
// project's list; AddEntity does that.
CSysEntity::CSysEntity(CSysProject* pProject, const CString& name)
{
    if (!pProject)
        return;
    m_pBrowser = pProject->m_pBrowser;
    m_pProject = pProject;
    if (m_pBrowser && m_pBrowser->GetSafeHwnd()) {
        m_hItem = m_pBrowser->InsertItem(name, kEntityImage, kEntityImage, pProject->m_hItem, TVI_LAST);
        // EntityOf reads this address back, so the object must stay in place for as long as the
        // item can be selected.
        m_pBrowser->SetItemData(m_hItem, reinterpret_cast<DWORD_PTR>(this));
    }
}

CSysEntity::~CSysEntity() = default;

// Binds the object to an item that already exists. The item's data is not set here, so the caller
// must store the object's address there for a selection to find it.
BOOL CSysEntity::Attach(CSysBrowser* pBrowser, HTREEITEM hItem)
{
    m_pBrowser = pBrowser;
    m_hItem = hItem;
    return TRUE;
}

// The name is not kept in the object: it is the text of the tree item. Renaming the item renames
// the entity, and without an item the name is empty, so two entities without items count as having
// the same name.
CString CSysEntity::GetName() const
{
    return m_pBrowser && m_hItem ? m_pBrowser->GetItemText(m_hItem) : CString();
}

// Replaces the object's own options when several items are selected. The sum is 19, so Save As (4)
// and Export (8) are grayed for a group.
DWORD CSysEntity::GetGroupContextMenu()
{
    return 1 | 2 | 16; // open, save, delete
}

CMenu* CSysEntity::PrepareMenu(CMenu* pMenu, int nPos, DWORD dwOptions, const UINT (*pItems)[2], int nItems)
{
    CMenu* sub = pMenu ? pMenu->GetSubMenu(nPos) : nullptr;
    if (!sub)
        return nullptr;
    // The submenu belongs to one menu kept for the browser's lifetime. Without this reset, items
    // grayed for an earlier selection would stay gray.
    CSysBrowser::EnableItems(sub);
    for (int i = 0; i < nItems; ++i) {
        if ((dwOptions & pItems[i][1]) == 0)
            sub->EnableMenuItem(pItems[i][0], MF_BYCOMMAND | MF_GRAYED);
    }
    return sub;
}

CMenu* CSysEntity::GetContextMenu(CMenu* pMenu, bool bGroup)
{
    const DWORD options = bGroup ? GetGroupContextMenu() : m_dwOptions;
    return PrepareMenu(pMenu, kEntityMenu, options, kEntityItems, static_cast<int>(std::size(kEntityItems)));
}

// The empty handler leaves Save as PrepareMenu set it from the option bits.
void CSysEntity::OnUpdateSave(CCmdUI*) {}
void CSysEntity::Open() {}
// False counts as failure: a project's SaveAll stops at an entity that answers this way. Export
// does the same to ExportAll.
bool CSysEntity::Save()
{
    return false;
}
void CSysEntity::SaveAs() {}
bool CSysEntity::Export()
{
    return false;
}
// False also means the entity stays: DeleteAll stops there and frees nothing further.
bool CSysEntity::Delete()
{
    return false;
}

void CSysEntity::OnOpen()
{
    Open();
}
void CSysEntity::OnSave()
{
    Save();
}
void CSysEntity::OnSaveAs()
{
    SaveAs();
}
void CSysEntity::OnExport()
{
    Export();
}
void CSysEntity::OnDelete()
{
    Delete();
}

// --------------------------------------------------------------- CSysProject

IMPLEMENT_DYNAMIC(CSysProject, CSysEntity)

BEGIN_MESSAGE_MAP(CSysProject, CSysEntity)
    ON_COMMAND(kSysCmdImport, OnImport)
    ON_COMMAND(kSysCmdNewEntity, OnNewEntity)
    ON_COMMAND(kSysCmdSaveAll, OnSaveAll)
    ON_COMMAND(kSysCmdExportAll, OnExportAll)
    ON_COMMAND(kSysCmdDeleteAll, OnDeleteAll)
    ON_COMMAND(kSysCmdRefresh, OnRefresh)
END_MESSAGE_MAP()

CSysProject::CSysProject(CSysBrowser* pBrowser, const CString& name)
{
    // The project is not yet in the browser's list; AddProject enters it, and from then on the
    // browser deletes it.
    m_pBrowser = pBrowser;
    if (pBrowser && pBrowser->GetSafeHwnd()) {
        m_hItem = pBrowser->InsertItem(name, kProjectImage, kProjectImage, TVI_ROOT, TVI_LAST);
        // EntityOf reads this back as a CSysEntity pointer, which holds as long as the CSysEntity
        // part sits at the start of a CSysProject.
        pBrowser->SetItemData(m_hItem, reinterpret_cast<DWORD_PTR>(this));
    }
}

CSysProject::~CSysProject()
{
    // Entities still listed go with the project. One taken out by RemoveEntity is no longer in the
    // list and is left to its new owner.
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i)
        delete m_aEntities[i];
}

CSysEntity* CSysProject::GetEntity(const CString& name) const
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        if (m_aEntities[i]->GetName() == name)
            return m_aEntities[i];
    }
    return nullptr;
}

// Compares addresses without looking into pEntity, so it can be asked about an object that may
// already be deleted. IsHeld depends on this.
bool CSysProject::HasEntity(const CSysEntity* pEntity) const
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        if (m_aEntities[i] == pEntity)
            return true;
    }
    return false;
}

// A name already in use gives back the existing entity, so the caller cannot tell a new one from
// an old one. Either way the project keeps ownership.
CSysEntity* CSysProject::AddEntity(const CString& name)
{
    if (CSysEntity* existing = GetEntity(name))
        return existing;
    auto* entity = new CSysEntity(this, name);
    entity->m_pProject = this;
    m_aEntities.Add(entity);
    return entity;
}

// True passes ownership to the project. False, for null, an entity already held or a name in use,
// leaves it with the caller. No tree item is inserted here.
bool CSysProject::AddEntity(CSysEntity* pEntity)
{
    if (!pEntity || HasEntity(pEntity) || GetEntity(pEntity->GetName()))
        return false;
    m_aEntities.Add(pEntity);
    pEntity->m_pProject = this;
    return true;
}

// Hands the object to the caller, who must delete it or add it elsewhere; null means no entity has
// that name.
CSysEntity* CSysProject::RemoveEntity(const CString& name)
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        CSysEntity* entity = m_aEntities[i];
        if (entity->GetName() != name)
            continue;
        if (m_pBrowser && entity->m_hItem)
            m_pBrowser->DeleteItem(entity->m_hItem);
        // The handle is dead once the item is deleted. Clearing it makes GetName return an empty
        // string and ItemExists answer false.
        entity->m_hItem = nullptr;
        m_aEntities.RemoveAt(i);
        return entity;
    }
    return nullptr;
}

DWORD CSysProject::GetGroupContextMenu()
{
    return 2 | 8 | 32; // save all, delete all, refresh
}

CMenu* CSysProject::GetContextMenu(CMenu* pMenu, bool bGroup)
{
    DWORD options = bGroup ? GetGroupContextMenu() : m_dwOptions;
    // A new object goes into one project: not with several items selected.
    if (m_pBrowser && m_pBrowser->GetSelectedCount() > 1)
        options &= ~DWORD{1};
    return PrepareMenu(pMenu, kProjectMenu, options, kProjectItems, static_cast<int>(std::size(kProjectItems)));
}

void CSysProject::Import() {}
void CSysProject::NewEntity() {}
void CSysProject::Refresh() {}

// Stops at the first failure, so entities earlier in the list stay saved while later ones are not
// tried. An empty project succeeds.
bool CSysProject::SaveAll()
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        if (!m_aEntities[i]->Save())
            return false;
    }
    return true;
}

bool CSysProject::ExportAll()
{
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i) {
        if (!m_aEntities[i]->Export())
            return false;
    }
    return true;
}

bool CSysProject::DeleteAll()
{
    int batch = 0;
    // Works on the front of the list until it is empty, because deleting shifts the rest down and
    // a running index would skip entities.
    while (m_aEntities.GetSize() > 0) {
        CSysEntity* entity = m_aEntities[0];
        entity->m_nBatch = batch;
        if (!entity->Delete())
            return false;
        // Whatever value Delete leaves in m_nBatch is handed to the next entity. It is read after
        // Delete returns, so Delete may take the entity out of the project but must not free it.
        batch = entity->m_nBatch;
        // A Delete that succeeded without taking the entity out of the project
        // would leave it first in line: take it out here so the loop advances
        // and the object is deleted once.
        if (m_aEntities.GetSize() > 0 && m_aEntities[0] == entity)
            RemoveEntity(entity->GetName());
        delete entity;
    }
    return true;
}

void CSysProject::OnImport()
{
    Import();
}
void CSysProject::OnNewEntity()
{
    NewEntity();
}
void CSysProject::OnSaveAll()
{
    SaveAll();
}
void CSysProject::OnExportAll()
{
    ExportAll();
}
void CSysProject::OnDeleteAll()
{
    DeleteAll();
}
void CSysProject::OnRefresh()
{
    Refresh();
}

// --------------------------------------------------------------- CSysBrowser

IMPLEMENT_DYNAMIC(CSysBrowser, ZTTreeCtrl)

BEGIN_MESSAGE_MAP(CSysBrowser, ZTTreeCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClickNotify)
END_MESSAGE_MAP()

CSysBrowser::CSysBrowser()
{
    CQvResourceSpan span;
    m_menu.LoadMenu(IDR_SYSBROWSER_MENU);
}

CSysBrowser::~CSysBrowser()
{
    // These pointers are borrowed from the projects, so they are dropped without deleting.
    m_aEntities.RemoveAll();
    bool binListed = false;
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        // The recycle bin may also stand in the project list. Noting it before the delete keeps it
        // from being deleted a second time after the loop.
        binListed = binListed || m_aProjects[i] == m_pRecycleBin;
        delete m_aProjects[i];
    }
    if (!binListed)
        delete m_pRecycleBin;
}

BOOL CSysBrowser::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void*)
{
    const BOOL created = ZTTreeCtrl::Create(dwStyle, rect, pParentWnd, nID);
    if (!created)
        return FALSE;
    // Commands over several entities depend on this: the selection loops would otherwise find one
    // item at most.
    EnableMultiSelect(TRUE);
    CQvResourceSpan span;
    // White is the transparent color. A bitmap that fails to load leaves the tree without pictures
    // but does not make Create fail.
    if (m_imageList.Create(IDB_SYSBROWSER_IMAGES, 16, 1, RGB(255, 255, 255)))
        SetImageList(&m_imageList, TVSIL_NORMAL);
    return created;
}

void CSysBrowser::CreateLocalProject() {}
// OnCmdMsg calls this once after a command has run over the collected entities, with the command
// id as first argument.
void CSysBrowser::OnBatchComplete(UINT, UINT) {}
void CSysBrowser::CreateRecycleBinProject() {}

void CSysBrowser::RefreshAll()
{
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i)
        m_aProjects[i]->Refresh();
}

// The first project that fails ends the run, and then the recycle bin is not saved either.
void CSysBrowser::SaveAll()
{
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        if (!m_aProjects[i]->SaveAll())
            return;
    }
    if (m_pRecycleBin)
        m_pRecycleBin->SaveAll();
}

// Call this after Create: without a window the new project gets no tree item, and the item's text
// is where its name lives.
CSysProject* CSysBrowser::AddProject(const CString& name)
{
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        if (m_aProjects[i]->GetName() == name)
            return m_aProjects[i];
    }
    auto* project = new CSysProject(this, name);
    m_aProjects.Add(project);
    return project;
}

// A project that is already listed, or whose name is taken, is silently refused and stays with the
// caller; an accepted one is deleted by the browser.
void CSysBrowser::AddProject(CSysProject* pProject)
{
    if (!pProject)
        return;
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        if (m_aProjects[i] == pProject || m_aProjects[i]->GetName() == pProject->GetName())
            return;
    }
    m_aProjects.Add(pProject);
    pProject->m_pBrowser = this;
}

// The result has one entry per name, in order, and the browser still owns the projects. Names A,
// B, A give the same pointer at positions 0 and 2.
CSysProjectArray CSysBrowser::AddProjects(const CStringArray& names)
{
    CSysProjectArray projects;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        projects.Add(AddProject(names[i]));
    return projects;
}

CSysProject* CSysBrowser::GetProject(const CString& name)
{
    // The name is loaded on first use and kept; if loading fails, the next call tries again.
    if (m_recycleBinName.IsEmpty()) {
        CQvResourceSpan span;
        m_recycleBinName.LoadString(IDS_SYSBROWSER_RECYCLE_BIN);
    }
    // The bin's name wins over a project with the same name, and the result is null when there is
    // no bin. The empty test keeps an empty name from matching when the string did not load.
    if (!m_recycleBinName.IsEmpty() && name == m_recycleBinName)
        return m_pRecycleBin;
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        if (m_aProjects[i]->GetName() == name)
            return m_aProjects[i];
    }
    return nullptr;
}

void CSysBrowser::EnableItems(CMenu* pMenu)
{
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
        pMenu->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
}

CMenu* CSysBrowser::GetContextMenu()
{
    CMenu* sub = m_menu.GetSubMenu(kBrowserMenu);
    if (!sub)
        return nullptr;
    // Both items are set to one state or the other every time, so no reset is needed. Root options
    // of 1 enable Refresh All Projects and gray Save All Projects.
    sub->EnableMenuItem(kSysCmdRefreshAllProjects, MF_BYCOMMAND | ((m_dwRootOptions & 1) ? MF_ENABLED : MF_GRAYED));
    sub->EnableMenuItem(kSysCmdSaveAllProjects, MF_BYCOMMAND | ((m_dwRootOptions & 2) ? MF_ENABLED : MF_GRAYED));
    return sub;
}

// Item data must be zero or the address of a living CSysEntity, since the number is used as a
// pointer unchecked.
CSysEntity* CSysBrowser::EntityOf(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<CSysEntity*>(GetItemData(hItem)) : nullptr;
}

void CSysBrowser::CollectContextEntities()
{
    m_aEntities.RemoveAll();
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item)) {
        if (CSysEntity* entity = EntityOf(item))
            m_aEntities.Add(entity);
    }
}

// False means the selection mixes classes; nCount is then 0 and m_aEntities is left as it was.
// True also fills m_aEntities, which OnContextMenu uses next.
bool CSysBrowser::GetSelectionInfo(UINT& nCount, UINT& bAreEntities)
{
    nCount = 0;
    bAreEntities = FALSE;
    CRuntimeClass* kind = nullptr;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item)) {
        CSysEntity* entity = EntityOf(item);
        CRuntimeClass* itemKind = entity ? entity->GetRuntimeClass() : nullptr;
        // Classes must match exactly, so two different classes derived from CSysEntity count as
        // mixed.
        if (kind && itemKind != kind)
            return false;
        kind = itemKind;
    }
    CollectContextEntities();
    nCount = static_cast<UINT>(m_aEntities.GetSize());
    // The collected objects share one class by now, so asking the first is enough.
    bAreEntities = nCount > 0 && !m_aEntities[0]->IsKindOf(RUNTIME_CLASS(CSysProject));
    return true;
}

CSysEntity* CSysBrowser::GetFirstSelectedEntity() const
{
    return EntityOf(GetFirstSelectedItem());
}

void CSysBrowser::OnContextMenu(CWnd*, CPoint point)
{
    // HitTest needs client coordinates while TrackPopupMenu needs the screen point, so the
    // conversion works on a copy.
    CPoint client = point;
    ScreenToClient(&client);
    UINT flags = 0;
    const HTREEITEM hit = HitTest(client, &flags);
    CMenu* menu = nullptr;
    UINT count = 0;
    UINT areEntities = FALSE;
    m_aEntities.RemoveAll();
    if (!hit || (flags & TVHT_ONITEM) == 0) {
        menu = GetContextMenu();
    } else if (GetSelectionInfo(count, areEntities)) {
        if (count == 0) {
            // Nothing of ours selected (the click was on an unselected item): the browser's menu.
            menu = GetContextMenu();
        } else {
            CSysEntity* first = m_aEntities[0];
            // The first object stands for the whole selection, as all are of its class. With more
            // than one selected, it uses the group options instead of its own.
            menu = first->GetContextMenu(&m_menu, count > 1);
            // A single object may refine its menu through its update handlers. They are asked
            // directly because the browser's OnCmdMsg turns update requests away.
            if (menu && count == 1) {
                CCmdUI state;
                state.m_pMenu = menu;
                state.m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
                for (UINT i = 0; i < state.m_nIndexMax; ++i) {
                    const UINT id = menu->GetMenuItemID(static_cast<int>(i));
                    // Id 0 is a separator and -1 a nested submenu; neither has a command to
                    // update.
                    if (id == 0 || id == static_cast<UINT>(-1))
                        continue;
                    state.m_nIndex = i;
                    state.m_nID = id;
                    // FALSE keeps items without an update handler as PrepareMenu left them,
                    // instead of graying them.
                    state.DoUpdate(first, FALSE);
                }
            }
        }
    } else {
        // With no collection, OnCmdMsg treats the chosen id as a command for the browser itself.
        m_aEntities.RemoveAll();
        menu = m_menu.GetSubMenu(kMixedMenu);
    }
    if (!menu)
        return;
    // TPM_RETURNCMD makes the call return the id rather than send the command, so a dismissed menu
    // shows up as 0.
    const UINT chosen = static_cast<UINT>(
        menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (chosen == 0) {
        // Dismissed: the collected entities would otherwise wait for a command that never comes.
        m_aEntities.RemoveAll();
        return;
    }
    // Posted, so the command runs after this handler returns. Until then m_aEntities has to stay
    // filled, and OnCmdMsg checks that its entities still exist.
    PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// The handle may be stale, so it is compared with the handles found in the tree and never passed
// to the control.
bool CSysBrowser::ItemExists(HTREEITEM hItem) const
{
    if (!hItem)
        return false;
    // Depth first over the whole tree, without recursion.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        pending.push_back(item);
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (item == hItem)
            return true;
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
    return false;
}

// Answers by address alone, so pEntity may point to a deleted object. The recycle bin is checked
// on its own because it need not be in the project list.
bool CSysBrowser::IsHeld(const CSysEntity* pEntity) const
{
    if (!pEntity)
        return false;
    if (pEntity == m_pRecycleBin || (m_pRecycleBin && m_pRecycleBin->HasEntity(pEntity)))
        return true;
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i) {
        if (m_aProjects[i] == pEntity || m_aProjects[i]->HasEntity(pEntity))
            return true;
    }
    return false;
}

BOOL CSysBrowser::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI))
        return FALSE;
    // Notifications and questions about handlers go the usual way; only a
    // command runs over the collected entities.
    if (nCode != CN_COMMAND || pHandlerInfo)
        return ZTTreeCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // An empty collection means the command came from the browser's or the mixed menu, or from
    // elsewhere, so the two commands for all projects are handled here.
    if (m_aEntities.GetSize() == 0) {
        if (nID == kSysCmdRefreshAllProjects) {
            RefreshAll();
            return TRUE;
        }
        if (nID == kSysCmdSaveAllProjects) {
            SaveAll();
            return TRUE;
        }
        return ZTTreeCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    // The collection belongs to this command only: a command an entity
    // handler sends meanwhile finds it empty.
    const CSysEntityArray entities = m_aEntities;
    m_aEntities.RemoveAll();
    BOOL result = TRUE;
    int batch = 0;
    for (INT_PTR i = 0; i < entities.GetSize(); ++i) {
        CSysEntity* entity = entities[i];
        // An entity no longer in the browser (removed and handed to its
        // caller, or deleted) is not ours to touch; one whose item has gone is skipped.
        if (!IsHeld(entity) || !ItemExists(entity->m_hItem))
            continue;
        entity->m_nBatch = batch;
        // The result of the last entity that ran is returned, and TRUE if all were skipped. With
        // three entities of which the second has gone, the third decides.
        result = entity->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        // Read after the handler returns: a handler may remove its entity from the project but
        // must not delete it.
        batch = entity->m_nBatch;
        // A command that took the entity out of its project (RemoveEntity)
        // leaves the object to the browser.
        if (!IsHeld(entity))
            delete entity;
    }
    // Brings the focus back to the tree after whatever windows the handlers may have opened.
    SetFocus();
    OnBatchComplete(nID, 0);
    return result;
}

bool CSysBrowser::OnDoubleClick(CPoint point)
{
    UINT flags = 0;
    const HTREEITEM hit = HitTest(point, &flags);
    CSysEntity* entity = (flags & TVHT_ONITEM) ? EntityOf(hit) : nullptr;
    // False for a project or an empty spot lets the caller pass the click on to the tree's own
    // handling.
    if (!entity || entity->IsKindOf(RUNTIME_CLASS(CSysProject)))
        return false;
    // Goes straight to the entity, bypassing the collection, so a double click opens one entity
    // whatever else is selected.
    entity->OnCmdMsg(kSysCmdOpen, CN_COMMAND, nullptr, nullptr);
    return true;
}

BOOL CSysBrowser::PreTranslateMessage(MSG* pMsg)
{
    // The position in lParam is relative to the window that got the click, so only this window's
    // own messages count. The casts to short keep negative positions: 0xFFFF becomes -1, not
    // 65535.
    if (pMsg && pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == GetSafeHwnd() &&
        OnDoubleClick(CPoint(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)))))
        return TRUE;
    return ZTTreeCtrl::PreTranslateMessage(pMsg);
}

void CSysBrowser::OnDoubleClickNotify(NMHDR*, LRESULT* pResult)
{
    // The tree reports a double click on an item, which the press made current.
    CRect rect;
    // The notification is handled without a position, so the middle of the current item's label
    // stands in for it, a point that HitTest finds on the item.
    const HTREEITEM item = GetSelectedItem();
    if (item && GetItemRect(item, &rect, TRUE))
        OnDoubleClick(rect.CenterPoint());
    *pResult = 0;
}
