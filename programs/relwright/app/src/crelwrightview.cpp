// Relwright's view: the relationship tree and the commands that work on it.
#include <relwrightapp/crelwrightview.h>

#include <relwrightapp/cmainframe.h>
#include <relwrightapp/crelwrightapp.h>

#include <relwrighttrees/cnodeinfo.h>

#include "relwrightids.h"
#include "relwrightres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzserver.h>
#include <utils/resmodule.h>
#include <utils/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>

namespace relwright {

using srvlink2::CDataManager;

namespace {

// The relationship tree's child window identifier.
constexpr UINT kRelTreeId = 101;

CDataManager* ViewManager()
{
    return CDataManager::InitInstance();
}

} // namespace

// ID_SHOW_PALETTE, 57664 and 57665 have an update handler here but no command handler: the view
// decides whether they are enabled, and the command itself is left to another target on the
// framework's command route.
IMPLEMENT_DYNCREATE(CRelwrightView, CView)

BEGIN_MESSAGE_MAP(CRelwrightView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_NEW_RELATIONSHIP, OnNewRelationship)
    ON_UPDATE_COMMAND_UI(ID_NEW_RELATIONSHIP, OnUpdateNewRelationship)
    ON_COMMAND(57603, OnSaveRelationship)
    ON_UPDATE_COMMAND_UI(57603, OnUpdateSaveRelationship)
    ON_COMMAND(57604, OnSaveAll)
    ON_UPDATE_COMMAND_UI(57604, OnUpdateNotEditing)
    ON_COMMAND(ID_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_RENAME, OnUpdateRename)
    ON_COMMAND(57635, OnDelete)
    ON_UPDATE_COMMAND_UI(57635, OnUpdateDelete)
    ON_COMMAND(ID_ADD_ROLE, OnAddRole)
    ON_UPDATE_COMMAND_UI(ID_ADD_ROLE, OnUpdateAddRole)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_REFRESH, OnUpdateNotEditing)
    ON_COMMAND(57634, OnCopy)
    ON_UPDATE_COMMAND_UI(57634, OnUpdateCopy)
    ON_COMMAND(57637, OnPaste)
    ON_UPDATE_COMMAND_UI(57637, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_SHOW_PALETTE, OnUpdateNotEditing)
    ON_UPDATE_COMMAND_UI(57664, OnUpdateNotEditing)
    ON_UPDATE_COMMAND_UI(57665, OnUpdateNotEditing)
END_MESSAGE_MAP()

CRelwrightView::CRelwrightView() = default;

CRelwrightView::~CRelwrightView() = default;

// Returning -1 makes the creation of the window fail, so a view whose tree could not be created
// does not stay open.
int CRelwrightView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rect;
    GetClientRect(&rect);
    // TVS_EDITLABELS lets names be edited in place. TVS_SHOWSELALWAYS keeps the selected item
    // marked while another window has the keyboard, which matters because the commands act on the
    // selection.
    if (!m_wndRelTree.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                             rect, this, kRelTreeId))
        return -1;
    m_wndRelTree.SetCaption(DllLoadString(IDS_RELATIONSHIPS));
    // The tree gets a plain function and the view as its owner. RecordGone relies on that pair: it
    // casts the owner back to this class, so m_pRecordOwner must be a CRelwrightView.
    m_wndRelTree.m_pRecordGone = &CRelwrightView::RecordGone;
    m_wndRelTree.m_pRecordOwner = this;
    // This callback and the next capture nothing and look the application up when they are called,
    // so they hold no pointer that could go stale. Without an application they do nothing.
    m_wndRelTree.m_pShowPalette = [](CWnd*) {
        if (CRelwrightApp* pApp = CRelwrightApp::Get(); pApp != nullptr && pApp->GetMainFrame() != nullptr)
            pApp->GetMainFrame()->ShowBOPalette();
    };
    m_wndRelTree.m_pStartRelkeeper = [](CWnd*, const CString& strRelationship) {
        if (CRelwrightApp* pApp = CRelwrightApp::Get())
            pApp->StartRelkeeper(strRelationship);
    };
    m_wndRelTree.ShowWindow(SW_SHOW);
    return 0;
}

void CRelwrightView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message may find the tree without a window, hence the test. The tree takes the whole
    // client area, which is why OnDraw has nothing to paint.
    if (m_wndRelTree.GetSafeHwnd() != nullptr)
        m_wndRelTree.MoveWindow(0, 0, cx, cy);
}

void CRelwrightView::OnDraw(CDC*)
{
    // The tree covers the view.
}

// Drops the copied record when that same record goes; any other record leaves the copy alone. Only
// the addresses are compared, so the record is not read here. Without this, OnUpdatePaste would
// read m_nType through a dangling pointer.
void CRelwrightView::RecordGone(CWnd* pOwner, CNodeInfo* pRecord)
{
    auto* pView = static_cast<CRelwrightView*>(pOwner);
    if (pView != nullptr && pView->m_pCopiedNode == pRecord)
        pView->m_pCopiedNode = nullptr;
}

// The tree is emptied before it is filled, and the sorting and expanding come last because they
// need the root item and its children. The keyboard focus moves to the tree on each call, also
// when a refresh or a refused closing brought it here.
void CRelwrightView::FillTree(srvlink2::CRZServer* pServer)
{
    m_wndRelTree.Clear();
    m_wndRelTree.Fill(pServer, nullptr, 1);
    m_wndRelTree.SortChildren(m_wndRelTree.GetRootItem());
    m_wndRelTree.Expand(m_wndRelTree.GetRootItem(), TVE_EXPAND);
    m_wndRelTree.SetFocus();
}

void CRelwrightView::ClearTree()
{
    m_wndRelTree.Clear();
    UpdateWindow();
}

// TRUE lets the caller go on. With no project open there is nothing to ask; otherwise saving comes
// first, since a save can itself leave a document the console has not heard of. Then No gives
// TRUE, Yes gives TRUE only if no name is left after announcing, and Cancel gives FALSE.
BOOL CRelwrightView::CanReleaseTree()
{
    if (ViewManager()->GetCurrentProjectName().IsEmpty())
        return TRUE;
    if (!m_wndRelTree.SaveModified())
        return FALSE;
    // Saved documents the console has not heard of: the person decides
    // whether it is told before they go (No goes on without telling it).
    const CString strUnsent = CMainFrame::UnannouncedNames();
    if (strUnsent.IsEmpty())
        return TRUE;
    const int nAnswer = AfxMessageBox(FormatInserts(DllLoadString(IDS_CONSOLE_NOT_TOLD_Q), {strUnsent}),
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDNO)
        return TRUE;
    if (nAnswer == IDYES) {
        auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
        // AnnounceSaved returns the names still not told. If Links is one of them, the box names
        // it and the function goes on to refill the tree and return FALSE. Without a main frame
        // nothing can be announced, so all the names count as left.
        const CString strStill = pFrame != nullptr ? pFrame->AnnounceSaved() : strUnsent;
        if (strStill.IsEmpty())
            return TRUE;
        AfxMessageBox(FormatInserts(DllLoadString(IDS_CONSOLE_STILL_NOT_TOLD), {strStill}), MB_OK | MB_ICONEXCLAMATION);
    }
    // Staying: the tree that the release emptied is filled again.
    CRelwrightApp* pApp = CRelwrightApp::Get();
    FillTree(pApp != nullptr ? pApp->m_pServer : nullptr);
    return FALSE;
}

// ---- the tree's commands ----

int CRelwrightView::SelectedKind()
{
    // An item without a record, or no selection, gives 0. The update handlers that compare with a
    // given kind are then disabled without a test of their own.
    CRelNodeInfo* pRecord = m_wndRelTree.GetRecord(m_wndRelTree.GetSelectedItem());
    return pRecord != nullptr ? pRecord->m_nType : 0;
}

void CRelwrightView::OnUpdateNotEditing(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing());
}

void CRelwrightView::OnNewRelationship()
{
    m_wndRelTree.NewRelationship();
}

// A new relationship needs an open project, which is recognised as in CanReleaseTree: by a current
// project name that is not empty.
void CRelwrightView::OnUpdateNewRelationship(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && !ViewManager()->GetCurrentProjectName().IsEmpty());
}

// The selection is passed on unchecked; OnUpdateSaveRelationship is what limits the command to a
// relationship.
void CRelwrightView::OnSaveRelationship()
{
    m_wndRelTree.SaveNode(m_wndRelTree.GetSelectedItem());
}

void CRelwrightView::OnUpdateSaveRelationship(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && SelectedKind() == relnode::kRelationship);
}

void CRelwrightView::OnSaveAll()
{
    // Works from the data manager's map and not from the tree, so the selection plays no part.
    // Null means there is nothing to save.
    CMapStringToPtr* pDefs = ViewManager()->GetRelationshipDefs(0);
    if (pDefs == nullptr)
        return;
    try {
        CString strName;
        void* value = nullptr;
        for (POSITION pos = pDefs->GetStartPosition(); pos != nullptr;) {
            // GetNextAssoc also moves pos on, which is why the loop has no step of its own. The
            // map holds untyped pointers, so the cast below depends on its values being relation
            // definitions.
            pDefs->GetNextAssoc(pos, strName, value);
            static_cast<srvlink2::CRZRelationDef*>(value)->Save();
        }
    } catch (const srvlink2::CRZException& e) {
        AfxMessageBox(e.getExceptionStr(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CRelwrightView::OnRename()
{
    m_wndRelTree.Rename();
}

void CRelwrightView::OnUpdateRename(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && (nKind == relnode::kRelationship || nKind == relnode::kRole));
}

void CRelwrightView::OnDelete()
{
    m_wndRelTree.DeleteSelected();
}

// This test excludes kinds instead of listing the allowed ones, so 0 for no selection must be
// named too. A kind added to relnode would be deletable until it is excluded here.
void CRelwrightView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && nKind != 0 && nKind != relnode::kRoot && nKind != relnode::kRoleBusObj &&
                   nKind != relnode::kRoleString);
}

void CRelwrightView::OnAddRole()
{
    m_wndRelTree.NewRole();
}

void CRelwrightView::OnUpdateAddRole(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && SelectedKind() == relnode::kRelationship);
}

void CRelwrightView::OnRefresh()
{
    CWaitCursor wait;
    // Saving has to come before FillTree, which clears the tree first.
    m_wndRelTree.SaveModified();
    CRelwrightApp* pApp = CRelwrightApp::Get();
    FillTree(pApp != nullptr ? pApp->m_pServer : nullptr);
    if (auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        pFrame->RefreshBOPalette();
}

// Keeps a pointer to the tree's own record, not a duplicate, and leaves the system clipboard
// alone. Paste therefore receives the record as it stands at that moment, and RecordGone must
// clear the pointer when the record goes.
void CRelwrightView::OnCopy()
{
    m_pCopiedNode = m_wndRelTree.GetRecord(m_wndRelTree.GetSelectedItem());
}

void CRelwrightView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && (nKind == relnode::kRelationship || nKind == relnode::kRole));
}

void CRelwrightView::OnPaste()
{
    m_wndRelTree.Paste(m_pCopiedNode);
}

// A copy can only go onto the kind that holds it: a role onto a relationship, a relationship onto
// the root. With a role copied and the root selected, the command is disabled.
void CRelwrightView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    const int nCopied = m_pCopiedNode != nullptr ? m_pCopiedNode->m_nType : 0;
    pCmdUI->Enable(!Editing() && m_pCopiedNode != nullptr &&
                   ((nKind == relnode::kRelationship && nCopied == relnode::kRole) ||
                    (nKind == relnode::kRoot && nCopied == relnode::kRelationship)));
}

} // namespace relwright
