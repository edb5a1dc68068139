// Relwright's main window: the tree, the palette, the project submenu and
// the commands of the menu.
#include <relwrightapp/cmainframe.h>

#include <relwrightapp/crelwrightapp.h>

#include <relwrighttrees/cdlgchangeindex.h>
#include <relwrighttrees/cnodeinfo.h>
#include <relwrighttrees/csettingsdialog.h>

#include "apptestfixture_p.h"
#include "relwrightids.h"
#include "relwrightres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resmodule.h>
#include <suiteapp/csuiteapp.h>
#include <utils/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QMainWindow>
#include <QStatusBar>

#include <memory>

namespace relwright {

using srvlink2::CDataManager;

namespace {

CDataManager* Manager()
{
    return CDataManager::InitInstance();
}

constexpr UINT kIndicators[] = {ID_SEPARATOR};
// Telling a console that answers again of the saves it missed, again.
constexpr UINT_PTR kAnnounceTimer = 71;
constexpr UINT kAnnounceIntervalMs = 1000;
constexpr int kAnnounceTries = 10;

// Names joined with ", ".
CString NameList(const CStringArray& astrNames)
{
    CString strList;
    for (INT_PTR i = 0; i < astrNames.GetSize(); ++i) {
        if (i > 0)
            strList += ", ";
        strList += astrNames[i];
    }
    return strList;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_PROJECT_FIRST, ID_PROJECT_LAST, OnSelectProject)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PROJECT_FIRST, ID_PROJECT_LAST, OnUpdateSelectProject)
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
    ON_COMMAND(ID_SHOW_PALETTE, OnShowPalette)
    ON_UPDATE_COMMAND_UI(ID_SHOW_PALETTE, OnUpdateNotEditing)
    ON_COMMAND(ID_GLOBAL_DEFAULTS, OnGlobalDefaults)
    ON_COMMAND(ID_STORAGE_SETTINGS, OnStorageSettings)
    ON_UPDATE_COMMAND_UI(ID_STORAGE_SETTINGS, OnUpdateNotEditing)
    ON_UPDATE_COMMAND_UI(ID_GLOBAL_DEFAULTS, OnUpdateNotEditing)
    ON_UPDATE_COMMAND_UI(57664, OnUpdateNotEditing)
    ON_UPDATE_COMMAND_UI(57665, OnUpdateNotEditing)
    ON_MESSAGE(WM_RELWRIGHT_START, OnStart)
    ON_MESSAGE(WM_RELWRIGHT_CONSOLE, OnConsoleChange)
    ON_MESSAGE(WM_RELWRIGHT_SERVER, OnServerChange)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 1))
        return -1;
    if (!m_wndRelTree.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                             CRect(0, 0, 100, 100), this, AFX_IDW_PANE_FIRST))
        return -1;
    // The tree is the frame's client area, as a view would be.
    if (QMainWindow* pMain = GetMainWindow())
        pMain->setCentralWidget(m_wndRelTree.GetWidget());
    m_wndRelTree.SetCaption(DllLoadString(IDS_RELATIONSHIPS));
    m_wndRelTree.m_pRecordGone = &CMainFrame::RecordGone;
    m_wndRelTree.m_pRecordOwner = this;
    m_wndRelTree.m_pShowPalette = [](CWnd* pOwner) { static_cast<CMainFrame*>(pOwner)->ShowBOPalette(); };
    m_wndRelTree.m_pStartRelkeeper = [](CWnd*, const CString& strRelationship) {
        if (CRelwrightApp* pApp = CRelwrightApp::Get())
            pApp->StartRelkeeper(strRelationship);
    };
    m_menuProjects.CreatePopupMenu();
    // 700 by 600, grown on a larger screen and inside a smaller one.
    const CRect first = suite::CSuiteApp::FirstWindowRect(700, 600);
    MoveWindow(first.left, first.top, first.Width(), first.Height());
    return 0;
}

void CMainFrame::RecordGone(CWnd* pOwner, CNodeInfo* pRecord)
{
    auto* pFrame = static_cast<CMainFrame*>(pOwner);
    if (pFrame != nullptr && pFrame->m_pCopiedNode == pRecord)
        pFrame->m_pCopiedNode = nullptr;
}

LRESULT CMainFrame::OnStart(WPARAM, LPARAM)
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    if (pApp == nullptr)
        return 0;
    if (!pApp->ConnectConsole()) {
        // The program cannot go on without the console.
        PostMessage(WM_CLOSE);
        return 0;
    }
    UpdateProjectMenu();
    pApp->HandleCommandLine();
    return 0;
}

LRESULT CMainFrame::OnConsoleChange(WPARAM wParam, LPARAM)
{
    SetMessageText(DllLoadString(wParam != 0 ? IDS_CONSOLE_BACK : IDS_CONSOLE_SILENT));
    apptest::Note("console", wParam != 0 ? "back" : "silent");
    // Back: what was saved meanwhile is told now; what the console cannot
    // take yet (its call from before the stop still ending) once a second
    // after, a few times.
    KillTimer(kAnnounceTimer);
    m_nAnnounceTries = 0;
    if (wParam != 0 && !AnnounceSaved().IsEmpty()) {
        m_nAnnounceTries = kAnnounceTries;
        SetTimer(kAnnounceTimer, kAnnounceIntervalMs, nullptr);
    }
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAnnounceTimer) {
        CFrameWnd::OnTimer(nIDEvent);
        return;
    }
    if (AnnounceSaved().IsEmpty() || --m_nAnnounceTries <= 0)
        KillTimer(kAnnounceTimer);
}

CString CMainFrame::AnnounceSaved()
{
    CStringArray astrTold;
    for (srvlink2::CRZRelationDef* pDef : srvlink2::CRZRelationDef::Unannounced())
        if (pDef->Announce())
            astrTold.Add(pDef->name(srvlink2::RZ_NAME_FORM));
    if (astrTold.GetSize() > 0) {
        SetMessageText(FormatInserts(DllLoadString(IDS_CONSOLE_TOLD), {NameList(astrTold)}));
        apptest::Note("told", NameList(astrTold));
    }
    return UnannouncedNames();
}

LRESULT CMainFrame::OnServerChange(WPARAM wParam, LPARAM)
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    // Only while logged on: a late word of an ended watch is dropped.
    if (pApp == nullptr || pApp->m_pServer == nullptr)
        return 0;
    pApp->SetServerSilent(wParam == 0);
    SetMessageText(DllLoadString(wParam != 0 ? IDS_SERVER_BACK : IDS_SERVER_SILENT));
    apptest::Note("server", wParam != 0 ? "back" : "silent");
    return 0;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The frame's own commands first, then the tree's (the context menus'
    // commands reach it from the menu bar too).
    if (CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_wndRelTree.GetSafeHwnd() != nullptr && m_wndRelTree.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (Editing())
        return FALSE;
    // The palette's keys are its own: Delete there deletes nothing in the tree.
    if (const HWND hPalette = m_dlgBOPalette.GetSafeHwnd();
        hPalette != nullptr && pMsg != nullptr &&
        (pMsg->hwnd == hPalette || m_dlgBOPalette.IsChild(CWnd::FromHandle(pMsg->hwnd))))
        return FALSE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnClose()
{
    if (!CanReleaseTree())
        return;
    CFrameWnd::OnClose();
}

BOOL CMainFrame::CanReleaseTree()
{
    if (Manager()->GetCurrentProjectName().IsEmpty())
        return TRUE;
    if (!m_wndRelTree.SaveModified())
        return FALSE;
    // Saved documents the console has not heard of: the person decides
    // whether it is told before they go (No goes on without telling it).
    const CString strUnsent = UnannouncedNames();
    if (strUnsent.IsEmpty())
        return TRUE;
    const int nAnswer = AfxMessageBox(FormatInserts(DllLoadString(IDS_CONSOLE_NOT_TOLD_Q), {strUnsent}),
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDNO)
        return TRUE;
    if (nAnswer == IDYES) {
        const CString strStill = AnnounceSaved();
        if (strStill.IsEmpty())
            return TRUE;
        AfxMessageBox(FormatInserts(DllLoadString(IDS_CONSOLE_STILL_NOT_TOLD), {strStill}), MB_OK | MB_ICONEXCLAMATION);
    }
    // Staying: the tree that the release emptied is filled again.
    FillTree();
    return FALSE;
}

CString CMainFrame::UnannouncedNames()
{
    CStringArray astrNames;
    for (srvlink2::CRZRelationDef* pDef : srvlink2::CRZRelationDef::Unannounced())
        astrNames.Add(pDef->name(srvlink2::RZ_NAME_FORM));
    return NameList(astrNames);
}

CString CMainFrame::GetStatusText()
{
    QMainWindow* pMain = GetMainWindow();
    return pMain != nullptr ? CString(pMain->statusBar()->currentMessage().toUtf8().constData()) : CString();
}

// ---- palette ----

void CMainFrame::ShowBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() == nullptr && !m_dlgBOPalette.CreatePalette(this))
        return;
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    CRect rcPalette;
    m_dlgBOPalette.GetWindowRect(&rcPalette);
    m_dlgBOPalette.MoveWindow(rcFrame.left + 150, rcFrame.top + 70, rcPalette.Width(), rcPalette.Height());
    m_dlgBOPalette.ShowWindow(SW_SHOW);
}

void CMainFrame::DestroyBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() != nullptr)
        m_dlgBOPalette.DestroyWindow();
}

void CMainFrame::ClearBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() != nullptr)
        m_dlgBOPalette.m_wndTree.Rebuild();
}

BOOL CMainFrame::RefreshBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() == nullptr)
        return FALSE;
    m_dlgBOPalette.m_wndTree.Rebuild();
    m_dlgBOPalette.m_wndTree.Expand(m_dlgBOPalette.m_wndTree.GetRootItem(), TVE_EXPAND);
    return TRUE;
}

void CMainFrame::FillBOPalette(srvlink2::CRZObj* pServer)
{
    m_dlgBOPalette.m_wndTree.SetServer(pServer);
}

BOOL CMainFrame::RefreshAll()
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    try {
        Manager()->GetBODefs(0);
    } catch (const srvlink2::CRZException& e) {
        AfxMessageBox(e.getExceptionStr(), MB_OK | MB_ICONEXCLAMATION);
    } catch (srvlink2::ZtCommsException* e) {
        AfxMessageBox(e->getMessage(), MB_OK | MB_ICONSTOP);
        delete e;
    }
    if (m_dlgBOPalette.GetSafeHwnd() != nullptr)
        FillBOPalette(pApp != nullptr ? pApp->m_pServer : nullptr);
    FillTree();
    return TRUE;
}

void CMainFrame::FillTree()
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    m_wndRelTree.Clear();
    m_wndRelTree.Fill(pApp != nullptr ? pApp->m_pServer : nullptr, nullptr, 1);
    m_wndRelTree.SortChildren(m_wndRelTree.GetRootItem());
    m_wndRelTree.Expand(m_wndRelTree.GetRootItem(), TVE_EXPAND);
    m_wndRelTree.SetFocus();
}

// ---- projects ----

void CMainFrame::UpdateProjectMenu()
{
    m_astrProjects.RemoveAll();
    try {
        int nCount = 0;
        CString* pNames = srvlink2::ztSysdesk::listProjects(&nCount);
        for (int i = 0; i < nCount; ++i)
            m_astrProjects.Add(pNames[i]);
        delete[] pNames;
    } catch (srvlink2::ZtCommsException* e) {
        delete e;
    }
    CMenu* pMenuBar = GetMenu();
    CMenu* pFile = pMenuBar != nullptr ? pMenuBar->GetSubMenu(0) : nullptr;
    if (pFile == nullptr)
        return;
    CString strText;
    pFile->GetMenuString(1, strText, MF_BYPOSITION);
    // The old submenu goes with its entry; a new one takes its place.
    m_menuProjects.Detach();
    m_menuProjects.CreatePopupMenu();
    if (m_astrProjects.GetSize() == 0)
        m_menuProjects.AppendMenu(MF_STRING | MF_GRAYED, 0, DllLoadString(IDS_NO_PROJECTS));
    for (INT_PTR i = 0; i < m_astrProjects.GetSize(); ++i)
        m_menuProjects.AppendMenu(MF_STRING, ID_PROJECT_FIRST + static_cast<UINT>(i), m_astrProjects[i]);
    pFile->ModifyMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuProjects.GetSafeHmenu()), strText);
}

int CMainFrame::FindProjectCommand(const CString& strProject) const
{
    for (INT_PTR i = 0; i < m_astrProjects.GetSize(); ++i)
        if (m_astrProjects[i] == strProject)
            return static_cast<int>(ID_PROJECT_FIRST + i);
    return -1;
}

void CMainFrame::SelectProject(UINT nId)
{
    const INT_PTR nIndex = static_cast<INT_PTR>(nId) - ID_PROJECT_FIRST;
    if (nIndex < 0 || nIndex >= m_astrProjects.GetSize() || !CanReleaseTree())
        return;
    Manager()->SetCurrentProjectName(m_astrProjects[nIndex], true);
    RefreshAll();
}

void CMainFrame::OnSelectProject(UINT nId)
{
    SelectProject(nId);
}

void CMainFrame::OnUpdateSelectProject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing());
}

// ---- the tree's commands ----

int CMainFrame::SelectedKind()
{
    CRelNodeInfo* pRecord = m_wndRelTree.GetRecord(m_wndRelTree.GetSelectedItem());
    return pRecord != nullptr ? pRecord->m_nType : 0;
}

void CMainFrame::OnUpdateNotEditing(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing());
}

void CMainFrame::OnNewRelationship()
{
    m_wndRelTree.NewRelationship();
}

void CMainFrame::OnUpdateNewRelationship(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && !Manager()->GetCurrentProjectName().IsEmpty());
}

void CMainFrame::OnSaveRelationship()
{
    m_wndRelTree.SaveNode(m_wndRelTree.GetSelectedItem());
}

void CMainFrame::OnUpdateSaveRelationship(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && SelectedKind() == relnode::kRelationship);
}

void CMainFrame::OnSaveAll()
{
    CMapStringToPtr* pDefs = Manager()->GetRelationshipDefs(0);
    if (pDefs == nullptr)
        return;
    try {
        CString strName;
        void* value = nullptr;
        for (POSITION pos = pDefs->GetStartPosition(); pos != nullptr;) {
            pDefs->GetNextAssoc(pos, strName, value);
            static_cast<srvlink2::CRZRelationDef*>(value)->Save();
        }
    } catch (const srvlink2::CRZException& e) {
        AfxMessageBox(e.getExceptionStr(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnRename()
{
    m_wndRelTree.Rename();
}

void CMainFrame::OnUpdateRename(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && (nKind == relnode::kRelationship || nKind == relnode::kRole));
}

void CMainFrame::OnDelete()
{
    m_wndRelTree.DeleteSelected();
}

void CMainFrame::OnUpdateDelete(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && nKind != 0 && nKind != relnode::kRoot && nKind != relnode::kRoleBusObj &&
                   nKind != relnode::kRoleString);
}

void CMainFrame::OnAddRole()
{
    m_wndRelTree.NewRole();
}

void CMainFrame::OnUpdateAddRole(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Editing() && SelectedKind() == relnode::kRelationship);
}

void CMainFrame::OnRefresh()
{
    CWaitCursor wait;
    m_wndRelTree.SaveModified();
    FillTree();
    RefreshBOPalette();
}

void CMainFrame::OnCopy()
{
    m_pCopiedNode = m_wndRelTree.GetRecord(m_wndRelTree.GetSelectedItem());
}

void CMainFrame::OnUpdateCopy(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    pCmdUI->Enable(!Editing() && (nKind == relnode::kRelationship || nKind == relnode::kRole));
}

void CMainFrame::OnPaste()
{
    m_wndRelTree.Paste(m_pCopiedNode);
}

void CMainFrame::OnUpdatePaste(CCmdUI* pCmdUI)
{
    const int nKind = SelectedKind();
    const int nCopied = m_pCopiedNode != nullptr ? m_pCopiedNode->m_nType : 0;
    pCmdUI->Enable(!Editing() && m_pCopiedNode != nullptr &&
                   ((nKind == relnode::kRelationship && nCopied == relnode::kRole) ||
                    (nKind == relnode::kRoot && nCopied == relnode::kRelationship)));
}

void CMainFrame::OnShowPalette()
{
    ShowBOPalette();
}

void CMainFrame::OnStorageSettings()
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    CSettingsDialog dlg(pApp != nullptr ? pApp->m_pServer : nullptr, this, nullptr);
    dlg.DoModal();
}

void CMainFrame::OnGlobalDefaults()
{
    CGlobalDefaults::EditProjectDefaults(this);
}

} // namespace relwright
