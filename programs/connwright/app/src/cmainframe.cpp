/*
 * Runs the editor's main window: it builds the bars, closes the child windows, keeps the template
 * wizard and reacts to open requests and data notices. Notices enter through OnDataObjectNotice,
 * which repacks them as message parameters for OnObjectCreated and OnObjectDeleted; these update
 * the data manager or the application's documents and, for business objects and maps, then tell
 * the descendant windows by a command. The wizard pointer is shared state:
 * OnPropertyTemplateWizard sets it, and DestroyTemplateWizard clears it for both the closing
 * message and the destructor.
 */
#include <connwrightapp/cmainframe.h>

#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>

#include <connwrightcore/connwrightids.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>
#include <suiteprogramcore/cinstancelink.h>
#include <connwrightwizard/newtemplatewizard.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <iterator>

using srvlink2::CDataManager;
using srvlink2::CRZConnectorXML;
using srvlink2::CRZObj;

namespace connwright {

namespace {

// Toolbar order, with 0 as a separator. The console scenario test clicks Save All to Projects by
// its position, so moving entries before it breaks that test.
constexpr UINT kButtons[] = {57601,
                             ID_CW_NEW_CONNECTOR,
                             ID_CW_FILE_SAVE,
                             ID_CW_OPEN_FROM_PROJECT,
                             0,
                             ID_CW_SAVE_ALL_FILES,
                             ID_CW_SAVE_ALL_PROJECTS,
                             ID_CW_CLOSE_ALL,
                             0,
                             57666,
                             57664};

CRZObj* NotifiedObject(LPARAM lParam)
{
    return reinterpret_cast<CRZObj*>(lParam);
}

// Gives an empty string for a null object or a null project name, so callers need only test
// IsEmpty.
CString ProjectOf(const CRZObj* pObject)
{
    const char* pszProject = pObject != nullptr ? pObject->GetParentProject() : nullptr;
    return pszProject != nullptr ? CString(pszProject) : CString();
}

CString NameOf(CRZObj* pObject)
{
    if (pObject == nullptr)
        return CString();
    CString strName = pObject->name(static_cast<unsigned short>(0));
    // A connector document named only as a connector.
    if (auto* pConnector = dynamic_cast<CRZConnectorXML*>(pObject); strName.IsEmpty() && pConnector != nullptr)
        strName = pConnector->GetConnectorName();
    return strName;
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, suite::CSuiteMainFrame<SECMDIFrameWnd>)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_CW_CLOSE_ALL, OnCloseAll)
    ON_UPDATE_COMMAND_UI(ID_CW_CLOSE_ALL, OnUpdateCloseAll)
    ON_COMMAND(ID_CW_TEMPLATE_WIZARD, OnPropertyTemplateWizard)
    ON_MESSAGE(WM_CW_WIZARD_CLOSED, OnWizardClosed)
    ON_MESSAGE(WM_CW_OPEN_REQUEST, OnOpenRequest)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    DestroyTemplateWizard();
}

// Returning -1 at any step makes the creation of the window fail.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bars.CreateToolBars(*this, IDR_MAINFRAME,
                               {{kToolbarId, "Standard", kButtons, static_cast<UINT>(std::size(kButtons))}}))
        return -1;
    if (!m_bars.Create(*this, kStatusBarId, kResultsBarId, CBRS_ALIGN_ANY, DllLoadString(IDS_IDLE)))
        return -1;

    // Done last, when the bars exist, because the handle given here lets the data manager reach
    // this window.
    if (srvlink2::ztSysdesk::isSysdeskMode())
        CDataManager::InitInstance()->UniteObject(nullptr, GetSafeHwnd());
    return 0;
}

// Closes the active child until none is left: with three willing windows the fourth pass finds no
// CChildFrame and returns true. One refusal stops the loop, but windows closed before it stay
// closed. Running out of passes counts as a refusal, so OnClose keeps the frame.
bool CMainFrame::CloseAll()
{
    // Each window asks in turn; bounded, in case a window answers yes and stays.
    for (int nGuard = 0; nGuard < 10000; ++nGuard) {
        auto* pChild = dynamic_cast<CChildFrame*>(MDIGetActive());
        if (pChild == nullptr)
            return true;
        if (!pChild->QueryClose())
            return false;
    }
    return false;
}

void CMainFrame::OnClose()
{
    CWaitCursor wait;
    if (CloseAll())
        SECMDIFrameWnd::OnClose();
}

void CMainFrame::OnUpdateCloseAll(CCmdUI* pCmdUI)
{
    CMDIChildWnd* pChild = MDIGetActive();
    pCmdUI->Enable(pChild != nullptr && pChild->GetActiveDocument() != nullptr);
}

void CMainFrame::OnPropertyTemplateWizard()
{
    // One wizard at a time: a second command brings the open one to the front.
    if (m_pWizard != nullptr) {
        if (m_pWizard->GetSafeHwnd() != nullptr)
            m_pWizard->SetFocus();
        return;
    }
    m_pWizard = CreateAppTemplateWizard(this);
}

LRESULT CMainFrame::OnWizardClosed(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    DestroyTemplateWizard();
    return 0;
}

void CMainFrame::DestroyTemplateWizard()
{
    // The member is cleared before the window is destroyed, so a call that arrives during the
    // destruction finds null and cannot delete the wizard twice.
    CAppTemplateWizard* pWizard = m_pWizard;
    m_pWizard = nullptr;
    if (pWizard == nullptr)
        return;
    if (pWizard->GetSafeHwnd() != nullptr)
        pWizard->DestroyWindow();
    delete pWizard;
}

LRESULT CMainFrame::OnOpenRequest(WPARAM wParam, LPARAM /*lParam*/)
{
    // The atom is the low 16 bits: 0x1C005 gives 0xC005. Zero carries no request.
    const auto nAtom = static_cast<unsigned short>(wParam & 0xFFFF);
    if (nAtom == 0)
        return 0;
    if (CConnwrightApp* pApp = CConnwrightApp::GetApp()) {
        pApp->OnOpenRequest(nAtom);
    } else {
        // Without an application the request is still taken from the link, and its text is
        // dropped.
        CString strDropped;
        suite::CInstanceLink::TakeRequest(nAtom, strDropped);
    }
    return 0;
}

LRESULT CMainFrame::OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject)
{
    const auto wParam = static_cast<WPARAM>(nKind);
    const auto lParam = reinterpret_cast<LPARAM>(pObject);
    switch (eNotice) {
    case suite::DataNotice::Created: return OnObjectCreated(wParam, lParam);
    case suite::DataNotice::Deleted: return OnObjectDeleted(wParam, lParam);
    case suite::DataNotice::Updated: break;
    }
    return 1;
}

LRESULT CMainFrame::OnObjectCreated(WPARAM wParam, LPARAM lParam)
{
    CRZObj* pObject = NotifiedObject(lParam);
    if (static_cast<int>(wParam) == QVOBJ_BUSINESS_OBJECT && pObject != nullptr) {
        const CString strProject = ProjectOf(pObject);
        // The data manager is looked up by project, so an object without one skips GetBO; the
        // windows are told either way.
        if (!strProject.IsEmpty())
            CDataManager::InitInstance(strProject)->GetBO(NameOf(pObject), 1, 1);
        SendMessageToDescendants(WM_COMMAND, ID_CW_OBJECTS_CREATED, 0, TRUE);
    }
    return 1;
}

LRESULT CMainFrame::OnObjectDeleted(WPARAM wParam, LPARAM lParam)
{
    CRZObj* pObject = NotifiedObject(lParam);
    CConnwrightApp* pApp = CConnwrightApp::GetApp();
    if (pObject == nullptr || pApp == nullptr)
        return 1;
    // Name and project are copied out first, so the steps after the message boxes and deletions
    // need not read them from the object again.
    const CString strName = NameOf(pObject);
    const CString strProject = ProjectOf(pObject);
    switch (static_cast<int>(wParam)) {
    case QVOBJ_BUSINESS_OBJECT:
        AfxMessageBox(LoadStringWithName(IDS_BO_DELETED, strName), MB_OK | MB_ICONEXCLAMATION);
        pApp->RemoveDeletedObject(strName, strProject, QVOBJ_BUSINESS_OBJECT, CRZConnectorXML::HBX_BROKER);
        if (!strProject.IsEmpty())
            pApp->GetServer().DataManager(strProject)->DeleteBO(strName, 0);
        // Sent after the removals, so that a window handling it does not act before they are done.
        SendMessageToDescendants(WM_COMMAND, ID_CW_OBJECTS_DELETED, 0, TRUE);
        break;
    case QVOBJ_MAP:
        AfxMessageBox(LoadStringWithName(IDS_MAP_DELETED, strName), MB_OK | MB_ICONEXCLAMATION);
        pApp->RemoveDeletedObject(strName, strProject, QVOBJ_MAP, CRZConnectorXML::HBX_BROKER);
        SendMessageToDescendants(WM_COMMAND, ID_CW_OBJECTS_DELETED, 0, TRUE);
        break;
    case QVOBJ_CONNECTOR: {
        CConnwrightDoc* pDoc = pApp->FindDocument(strName, CRZConnectorXML::HBX_BROKER);
        CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
        if (strProject.IsEmpty())
            break;
        CDataManager* pManager = pApp->GetServer().DataManager(strProject);
        // FindDocument was given no project, so an open Orders may belong to another one. If no
        // document is open, or its connector is of a different project, the entry is deleted
        // without a question.
        if (pConnector == nullptr || pConnector->GetConnProjectName() != strProject) {
            pManager->DeleteConnectorXML(strName, true);
            break;
        }
        const CString strQuestion = LoadStringWithName(IDS_CONNECTOR_DELETED, strName);
        if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // Clears the change mark first, so that QueryClose has no unsaved change to ask about.
            // Afterwards only pManager and strName are used, since the document may be gone with
            // its window.
            pDoc->SetModifiedFlag(FALSE);
            if (CConnwrightPageHost* pPages = pDoc->GetPageHost())
                pPages->QueryClose();
            pManager->DeleteConnectorXML(strName, true);
            break;
        }
        // Kept as an unsaved connector of no project.
        pObject->RemoveState(CConnwrightDoc::kStateBound | 0x1);
        pObject->AddState(CConnwrightDoc::kStateModified);
        // The notice may carry a different object from the one the document shows; then both need
        // the same change of state.
        if (pObject != pConnector) {
            pConnector->RemoveState(CConnwrightDoc::kStateBound | 0x1);
            pConnector->AddState(CConnwrightDoc::kStateModified);
        }
        CString strNone;
        // With the project name emptied and the document marked changed, "HBX - Orders : P"
        // becomes "HBX - Orders*".
        pConnector->SetConnProjectName(strNone);
        // Passes false, unlike the branches above, because the document goes on using its
        // connector.
        pManager->DeleteConnectorXML(strName, false);
        pDoc->SetModifiedFlag(TRUE);
        break;
    }
    default: break;
    }
    return 1;
}

LRESULT CMainFrame::OnDataConnectionLost()
{
    // The windows stay open, so that their connectors can be saved to files.
    GetResultsView().Clear();
    // Written before the message box, which blocks until it is answered, so the line already
    // stands in the results bar behind it.
    GetResultsView().AppendText(DllLoadString(IDS_CONNECTION_LOST_LINE));
    AfxMessageBox(DllLoadString(IDS_CONNECTION_LOST), MB_OK);
    // Marks the active window's document only; the other documents keep the mark they had.
    if (CMDIChildWnd* pChild = MDIGetActive())
        if (auto* pDoc = dynamic_cast<CConnwrightDoc*>(pChild->GetActiveDocument()))
            pDoc->SetModifiedFlag(TRUE);
    return 0;
}

} // namespace connwright
