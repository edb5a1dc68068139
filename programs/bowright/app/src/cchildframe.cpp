/*
 * Runs the editor window of one definition: two tabbed views over one document, together with the
 * saving, closing and discarding of changes. A command is offered to the view in front and the
 * frame first, then to the CBowrightView held in m_pCommands, which does the saving of local
 * definitions. Closing goes through CloseWithPrompt, which asks, saves or discards, and hands its
 * answer back so that a caller closing several windows can pass it to the next one. Discarding
 * walks from a definition into those its attributes contain and picks per definition between
 * rereading, deleting and reloading from a file. The window is destroyed before the discard,
 * because the views must not outlive what they show.
 */
#include <bowrightapp/cchildframe.h>

#include "brtext.h"

#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cbowrightview.h>

#include <bowrightapp/cmainframe.h>

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/pendingpaths.h>
#include <bowrightgrids/cbusobjattrsview.h>
#include <bowrightgrids/cbusobjverbsview.h>

#include <bowrightappids.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cdocument.h>
#include <afx/cmapstringtostring.h>
#include <afx/cframewnd.h>
#include <afx/cview.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QMainWindow>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

// Yes, Yes to all, No, No to all, Cancel; Yes, No, Cancel.
constexpr unsigned kManyChoices = 7;
constexpr unsigned kOneChoice = 3;
constexpr int kDefaultWidth = 700;
constexpr int kDefaultHeight = 400;
constexpr UINT kTabWindowId = 0xE900;

} // namespace

IMPLEMENT_DYNCREATE(CChildFrame, SECMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, SECMDIChildWnd)
    ON_WM_CLOSE()
    ON_COMMAND(ID_BR_SWITCH_TAB, OnSwitchTab)
    ON_MESSAGE(TCM_TABSEL, OnTabSelected)
    ON_COMMAND(ID_BR_SAVE_TO_PROJECT, OnSaveToProject)
    ON_COMMAND(ID_BR_SAVE_CURRENT, OnSaveCurrent)
    ON_COMMAND(ID_FILE_CLOSE, OnCloseCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = kDefaultWidth;
    cs.cy = kDefaultHeight;
    return SECMDIChildWnd::PreCreateWindow(cs);
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext)
{
    // Created with an empty rectangle: as the main window's central widget, set below, it gets its
    // size from the Qt layout.
    if (!m_tabs.Create(this, CRect(0, 0, 0, 0), kTabWindowId, TWS_TABS_ON_TOP))
        return FALSE;
    m_tabFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                         FF_SWISS, nullptr);
    m_tabs.SetFont(&m_tabFont);
    if (QMainWindow* pMain = GetMainWindow(); pMain != nullptr && m_tabs.GetWidget() != nullptr)
        pMain->setCentralWidget(m_tabs.GetWidget());
    // The order of these calls fixes the tab indices: 0 is verbs, 1 is attributes. ActivateTab(1)
    // and OnSwitchTab rely on it.
    if (AddTab(RUNTIME_CLASS(CBusObjVerbsView), IDS_BR_TAB_VERBS, pContext) == nullptr ||
        AddTab(RUNTIME_CLASS(CBusObjAttrsView), IDS_BR_TAB_ATTRIBUTES, pContext) == nullptr)
        return FALSE;
    m_tabs.ActivateTab(1);
    // Created after the tabs, so a command routed while they are being built finds it null;
    // OnCmdMsg tests for that.
    m_pCommands = std::make_unique<CBowrightView>();
    m_pCommands->AttachEditor(dynamic_cast<CBowrightDoc*>(pContext != nullptr ? pContext->m_pCurrentDoc : nullptr),
                              this);
    return TRUE;
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view in front and this window first, then the editor's saves.
    if (SECMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pCommands != nullptr && m_pCommands->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::OnPrintPreview()
{
    CView* pView = GetActiveView();
    if (pView == nullptr || m_bInPreview)
        return;
    // Raised for as long as OnFilePrintPreview runs, so a second preview command arriving
    // meanwhile returns above instead of nesting.
    m_bInPreview = true;
    pView->OnFilePrintPreview();
    m_bInPreview = false;
}

CView* CChildFrame::AddTab(CRuntimeClass* pClass, UINT nLabel, CCreateContext* pContext)
{
    // The counter gives each view its own window id. Without a creation context the view is made
    // with neither document nor template.
    return m_tabs.AddViewTab(pClass, DllLoadString(nLabel), m_nNextViewId++, this,
                             pContext != nullptr ? pContext->m_pCurrentDoc : nullptr,
                             pContext != nullptr ? pContext->m_pNewDocTemplate : nullptr);
}

int CChildFrame::GetActiveTabIndex()
{
    // Stays -1 if no index is filled in. OnSwitchTab compares with 1, so -1 leads to tab 1, just
    // as 0 does.
    int nTab = -1;
    m_tabs.GetActiveTab(nTab);
    return nTab;
}

// The view in front is the frame's active view: the commands reach it first.
LRESULT CChildFrame::OnTabSelected(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CWnd* pPage = nullptr;
    if (m_tabs.GetActiveTab(pPage))
        if (auto* pView = dynamic_cast<CView*>(pPage))
            SetActiveView(pView);
    return 0;
}

// Does nothing for a definition without a project or in the local one. For the others
// OnSaveCurrent fails its own local test too and goes on to the application's save hook.
void CChildFrame::OnSaveToProject()
{
    auto* pDoc = dynamic_cast<CBowrightDoc*>(GetActiveDocument());
    CRZBusObjDef* pDef = pDoc != nullptr ? pDoc->GetDefinition() : nullptr;
    const char* pszProject = pDef != nullptr ? pDef->GetParentProject() : nullptr;
    if (pszProject == nullptr || CDataManager::LOCAL_PROJECT == pszProject)
        return;
    OnSaveCurrent();
}

void CChildFrame::OnSaveCurrent()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CDocument* pDoc = GetActiveDocument();
    // A definition of the local project goes to its file, which is asked
    // for when it has none (this window may then be replaced by a copy's).
    auto* pShownDoc = dynamic_cast<CBowrightDoc*>(pDoc);
    CRZBusObjDef* pShownDef = pShownDoc != nullptr ? pShownDoc->GetDefinition() : nullptr;
    const char* pszShownProject = pShownDef != nullptr ? pShownDef->GetParentProject() : nullptr;
    if (m_pCommands != nullptr && pszShownProject != nullptr && CDataManager::LOCAL_PROJECT == pszShownProject) {
        m_pCommands->OnSave();
        // Leaves at once, since the save may have replaced this window: nothing of the frame is
        // touched after it.
        return;
    }
    if (pApp == nullptr || pDoc == nullptr || !pApp->GetEditorDocuments().save)
        return;
    CWaitCursor wait;
    pApp->GetEditorDocuments().save(pDoc);
    if (auto* pShown = dynamic_cast<CBowrightDoc*>(pDoc))
        pShown->RefreshViews();
}

void CChildFrame::OnSwitchTab()
{
    m_tabs.ActivateTab(GetActiveTabIndex() == 1 ? 0 : 1);
}

// Returns the answer to use for the next window; kCancel means that this one stays open. With
// three modified documents and "No to all" at the first, CloseAllDocuments passes kNoToAll into
// the second and third calls, which then discard without asking. With bClose false the same saving
// or discarding is done and the window is left open.
int CChildFrame::CloseWithPrompt(bool bMultiple, int nAnswer, bool bClose)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    auto* pDoc = dynamic_cast<CBowrightDoc*>(GetActiveDocument());
    if (pApp == nullptr || pDoc == nullptr) {
        if (bClose)
            DestroyWindow();
        return nAnswer;
    }
    EditorDocuments& editors = pApp->GetEditorDocuments();
    if (!pDoc->IsModified()) {
        if (bClose)
            DestroyWindow();
        // Handed back unchanged, so an earlier "to all" survives an unmodified document in the
        // middle of the row.
        return nAnswer;
    }
    // A plain kYes or kNo from the previous window does not count here: the question is put again.
    if (nAnswer != kYesToAll && nAnswer != kNoToAll) {
        CRZBusObjDef* pDef = pDoc->GetDefinition();
        const CString strName =
            pDef != nullptr ? CString(pDef->name(static_cast<unsigned short>(0))) : pDoc->GetTitle();
        nAnswer = DMessageBox(BrText(IDS_BR_SAVE_CHANGES, strName), "", DllLoadString(IDS_BR_CAPTION), nullptr,
                              bMultiple ? kManyChoices : kOneChoice);
    }
    switch (nAnswer) {
    case kCancel: return kCancel;
    case kYes:
    case kYesToAll: {
        CWaitCursor wait;
        // A missing save hook or a failed save counts as Cancel, which keeps the window and its
        // changes and stops a close of several windows.
        if (!editors.save || !editors.save(pDoc))
            return kCancel;
        break;
    }
    case kNo:
    case kNoToAll: {
        // The window closes first: a definition never stored is deleted by
        // the discard, and the window's views must not see it go.
        CRZBusObjDef* pDef = pDoc->GetDefinition();
        if (bClose) {
            // Done while pDef still exists, as the discard below may delete it.
            if (pDef != nullptr)
                DropPendingPathsOwnedBy(pDef);
            DestroyWindow();
        }
        if (pDef != nullptr)
            DiscardChanges(pDef, true);
        return nAnswer;
    }
    default: break;
    }
    if (bClose)
        DestroyWindow();
    return nAnswer;
}

namespace {

// Works depth first: the contained definitions are handled before this one. The name is entered in
// handled before descending, which ends cycles: if A contains B and B contains A, the second visit
// to A returns at once. A definition used by several attributes is likewise handled once.
void Discard(CRZBusObjDef* pDef, bool bRecursive, CMapStringToString& handled)
{
    const CString strName = pDef->name(static_cast<unsigned short>(0));
    CString strSeen;
    if (handled.Lookup(strName, strSeen))
        return;
    handled.SetAt(strName, strName);
    // Read before the descent, so the choice below rests on the state this definition had on
    // entry, whatever the handling of the contained ones does to it.
    const unsigned long dwState = pDef->GetState();
    if (bRecursive) {
        const char* pszProject = pDef->GetParentProject();
        CDataManager* pManager = CDataManager::InitInstance(pszProject != nullptr ? pszProject : "");
        if (CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
            for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i) {
                CBODefAttr* pAttr = pAttrs->GetAt(i);
                // An attribute of a simple type, or one without a type name, contains no
                // definition to descend into.
                if (pAttr->m_bSimpleType != 0 || pAttr->m_strType.IsEmpty())
                    continue;
                if (CRZBusObjDef* pContained = pManager->GetBO(pAttr->m_strType, 1, 1))
                    Discard(pContained, true, handled);
            }
        }
    }
    // Loaded or bound counts as stored. Loaded and modified is reread, new is deleted, and neither
    // of these with a location and changes is reloaded from its file.
    const bool bStored = (dwState & (srvlink2::RZ_STATE_LOADED | srvlink2::RZ_STATE_BOUND)) != 0;
    const bool bModified = (dwState & srvlink2::RZ_STATE_MODIFIED) != 0;
    // An unchanged stored one has nothing to throw away.
    if (bStored && !bModified)
        return;
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (bStored && bModified) {
        // The modified mark is cleared only after a successful reread; otherwise the changes still
        // count as unsaved.
        if (pDef->RefreshAttrs(1))
            pDef->MakeSaved();
    } else if ((dwState & srvlink2::RZ_STATE_NEW) != 0 || pDef->GetLocation().IsEmpty()) {
        // Never stored anywhere (no project, no file): nothing to go back to.
        if (CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr)
            pFrame->DeleteDefinition(pDef, false);
        else
            CDataManager::InitInstance(pDef->GetParentProject())->DeleteBO(strName, 0);
    } else if (bModified && pApp != nullptr && pApp->GetEditorDocuments().reload) {
        // A file that does not read leaves the definition as it was: the
        // person is told that its changes are still there.
        if (!pApp->GetEditorDocuments().reload(pDef)) {
            const CString strText = BrText(IDS_BR_NOT_REVERTED, strName, pDef->GetLocation());
            pApp->AddResultLine(strText, 0);
            pApp->SetStatusText(strText);
        }
    }
}

} // namespace

void CChildFrame::DiscardChanges(CRZBusObjDef* pDef, bool bRecursive)
{
    if (pDef == nullptr)
        return;
    // A fresh map for each outer call, so a definition handled by an earlier discard can be
    // handled again.
    CMapStringToString handled(10);
    Discard(pDef, bRecursive, handled);
}

// Closing never asks again: the prompt above is the only one (the
// framework's own save question is not shown).
void CChildFrame::OnClose()
{
    // kYes is just a starting value that does not suppress the question. After a Cancel nothing
    // more happens and the window stays.
    CloseWithPrompt(false, kYes, true);
}

} // namespace bowright
