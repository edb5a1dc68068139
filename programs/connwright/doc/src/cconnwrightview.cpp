/*
 * Runs the connector page's close, save and print commands and decides when the save commands are
 * enabled. A file save passes through CheckedForSave and then SaveToFile, which has the pages
 * store into the document's connector before it is written. The file path is recorded on the
 * document by the callers, after a write that succeeded. A save to the project goes to the
 * document instead, and saving under another name swaps the document's connector first and puts
 * the old one back when the save fails. Outcomes of a file save are reported as lines in the
 * host's results.
 */
#include <connwrightdoc/cconnwrightview.h>

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>

#include <connwrightcore/connwrightids.h>
#include <connwrightcore/cztserver.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnectorxml.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

using srvlink2::CDataManager;
using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

// Gives the name between the last separator of either kind and the last dot: "/p/Order.v2.cfg"
// gives "Order.v2".
CString FileTitleOf(const CString& strPath)
{
    int nSlash = strPath.ReverseFind('/');
    const int nBackslash = strPath.ReverseFind('\\');
    if (nBackslash > nSlash)
        nSlash = nBackslash;
    // Without a separator nSlash is -1, so Mid starts at 0 and takes the whole text.
    CString strName = strPath.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    // A dot at position 0 is part of the name, so ".cfg" stays ".cfg" and does not become empty.
    return nDot > 0 ? strName.Left(nDot) : strName;
}

// Without a host the line is dropped silently, so callers need no check of their own.
void AppendViewLine(UINT nId, const CString& strName)
{
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(LoadStringWithName(nId, strName));
}

// A save to a file begins: the results bar cleared and every page
// checked; false without a host or a document, or when a page refuses
// (a line says the connector was not saved).
bool CheckedForSave(CConnwrightHost* pHost, CConnwrightDoc* pDoc)
{
    if (pHost == nullptr || pDoc == nullptr)
        return false;
    // Cleared before the pages are checked, so that lines added during the check stay visible.
    pHost->ClearResults();
    if (!pDoc->ValidatePages()) {
        AppendViewLine(IDS_NOT_SAVED_INVALID, pDoc->GetName());
        return false;
    }
    return true;
}

} // namespace

// Dynamic creation needs the constructor without arguments, which is why that one falls back to
// kDefaultTemplate.
IMPLEMENT_DYNCREATE(CConnwrightView, CFormView)

BEGIN_MESSAGE_MAP(CConnwrightView, CFormView)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_CW_FILE_SAVE, OnCmdFileSave)
    ON_COMMAND(ID_CW_SAVE_AS_FILE, OnCmdSaveAsFile)
    ON_COMMAND(ID_CW_SAVE_TO_PROJECT, OnCmdSaveToProject)
    ON_COMMAND(ID_CW_SAVE_AS_TO_PROJECT, OnCmdSaveAsToProject)
    ON_UPDATE_COMMAND_UI(ID_CW_FILE_SAVE, OnUpdateHasDocument)
    ON_UPDATE_COMMAND_UI(ID_CW_SAVE_AS_FILE, OnUpdateHasDocument)
    ON_UPDATE_COMMAND_UI(ID_CW_SAVE_TO_PROJECT, OnUpdateProjectSave)
    ON_UPDATE_COMMAND_UI(ID_CW_SAVE_AS_TO_PROJECT, OnUpdateProjectSave)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CConnwrightView::CConnwrightView() : CFormView(kDefaultTemplate) {}

CConnwrightView::CConnwrightView(UINT nIDTemplate) : CFormView(nIDTemplate) {}

CConnwrightView::~CConnwrightView() = default;

// Agrees and leaves the document untouched, as ValidatePage below does; a page with nothing to
// store or check can keep both.
bool CConnwrightView::SaveToConnector(CConnwrightDoc* /*pDoc*/)
{
    return true;
}

bool CConnwrightView::ValidatePage(CConnwrightDoc* /*pDoc*/)
{
    return true;
}

BOOL CConnwrightView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = 800;
    cs.cy = 600;
    return CFormView::PreCreateWindow(cs);
}

void CConnwrightView::OnDraw(CDC* /*pDC*/) {}

// Null both when there is no document and when it is of another class, so callers test the result
// before using it.
CConnwrightDoc* CConnwrightView::GetConnwrightDoc() const
{
    return dynamic_cast<CConnwrightDoc*>(GetDocument());
}

// Climbs the parent windows to the nearest page host and leaves the closing to its QueryClose; the
// view does not close itself. Without such a parent the command does nothing.
void CConnwrightView::OnFileClose()
{
    for (CWnd* pWnd = GetParent(); pWnd != nullptr; pWnd = pWnd->GetParent()) {
        if (auto* pPages = dynamic_cast<CConnwrightPageHost*>(pWnd)) {
            pPages->QueryClose();
            return;
        }
    }
}

void CConnwrightView::OnUpdateHasDocument(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDocument() != nullptr);
}

void CConnwrightView::OnUpdateProjectSave(CCmdUI* pCmdUI)
{
    CConnwrightHost* pHost = GetConnwrightHost();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    // The null tests come before the calls that need them. OnSaveAsToProject tests the same two
    // broker kinds again.
    pCmdUI->Enable(pHost != nullptr && pHost->IsProjectMode() && pDoc != nullptr &&
                   (pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER ||
                    pDoc->GetBrokerType() == CRZConnectorXML::HALVEX_BROKER));
}

// Stores the pages into the connector and writes it to strPath. Clearing the results, checking the
// pages and recording the path are left to the callers. The early false adds no result line; a
// refused page or a failed write does.
bool CConnwrightView::SaveToFile(const CString& strPath, CConnwrightDoc* pDoc)
{
    CWaitCursor wait;
    CConnwrightHost* pHost = GetConnwrightHost();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pHost == nullptr || pConnector == nullptr || pDoc->GetPageHost() == nullptr)
        return false;
    bool bWritten = false;
    // Every page shown must agree; a page that refused has said why.
    if (pDoc->SavePagesToConnector(true)) {
        CString strName = pDoc->GetName();
        // The name goes into the connector before the write, so a rename has to be done before
        // this method is called.
        pConnector->SetConnFileName(strName, false);
        const bool bServerSections = pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER;
        CConnwrightDoc::KeepBrokerKindInFile(pConnector);
        CString strTarget = strPath;
        // The lambda holds references to locals of this method, and its outcome comes back through
        // RunSaveStatus as bWritten.
        bWritten = pHost->RunSaveStatus(LoadStringWithName(IDS_SAVING_TO_PROJECT_OK, pDoc->GetName()),
                                        [&] { return pConnector->SaveConnectorXML(strTarget, bServerSections); });
    }
    // The modified mark goes only with a written file.
    if (bWritten)
        pDoc->SetModifiedFlag(FALSE);
    AppendViewLine(bWritten ? IDS_FILE_SAVE_DONE : IDS_FILE_SAVE_FAILED, pDoc->GetName());
    pDoc->SetTitle(nullptr);
    return bWritten;
}

// Writes to the document's known path, or asks for one when it has none. A cancelled question
// returns false with the document's path unchanged.
bool CConnwrightView::OnFileSave()
{
    CConnwrightHost* pHost = GetConnwrightHost();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    if (!CheckedForSave(pHost, pDoc))
        return false;
    if (!pDoc->GetFilePath().IsEmpty())
        return SaveToFile(pDoc->GetFilePath(), pDoc);
    CString strPath;
    if (!pHost->ChooseSaveFile(pDoc->GetName(), strPath))
        return false;
    const bool bSaved = SaveToFile(strPath, pDoc);
    // Set after success, so that after a failed first save the next one asks for a path again.
    if (bSaved)
        pDoc->SetFilePath(strPath);
    return bSaved;
}

bool CConnwrightView::OnSaveAsFile()
{
    CConnwrightHost* pHost = GetConnwrightHost();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    if (!CheckedForSave(pHost, pDoc))
        return false;
    CString strPath;
    bool bRename = false;
    if (!pHost->ChooseSaveAsFile(pDoc->GetName(), strPath, bRename))
        return false;
    // Copied before the rename, because the rollback below needs the earlier name.
    const CString strOldName = pDoc->GetName();
    if (bRename)
        pDoc->Rename(FileTitleOf(strPath));
    const bool bSaved = SaveToFile(strPath, pDoc);
    if (bSaved) {
        pDoc->SetFilePath(strPath);
    } else if (bRename) {
        // A failed save leaves the document as it was: its name and its file.
        pDoc->Rename(strOldName);
    }
    return bSaved;
}

// Passes nullptr because no connector is being replaced; OnSaveAsToProject passes the old one.
bool CConnwrightView::OnSaveToProject()
{
    CWaitCursor wait;
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    return pDoc != nullptr && pDoc->SaveConnectorToProject(nullptr);
}

// Saves under a chosen name and project. The document is switched to the target connector before
// the save, and every failure after the switch restores the old connector and name.
bool CConnwrightView::OnSaveAsToProject()
{
    CConnwrightHost* pHost = GetConnwrightHost();
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    if (pHost == nullptr || pDoc == nullptr)
        return false;
    CZTServer& server = pHost->GetServer();
    if (!server.IsConnected()) {
        AfxMessageBox(CZTServer::ConsoleFailedText(), MB_OK | MB_ICONERROR);
        return false;
    }
    CRZConnectorXML* pOld = pDoc->GetConnector();
    if (pOld == nullptr || !server.IsConnected())
        return false;
    if (pDoc->GetBrokerType() != CRZConnectorXML::HBX_BROKER && pDoc->GetBrokerType() != CRZConnectorXML::HALVEX_BROKER)
        return false;
    CString strName = pDoc->GetName();
    CString strProject = pOld->GetConnProjectName();
    // A connector that carries no project name offers the server's current project as the starting
    // choice.
    if (strProject.IsEmpty())
        strProject = server.GetProject();
    if (!pHost->ChooseSaveAsObject(strName, strProject))
        return false;
    // Trimmed before the comparison, so that "Order " still counts as "Order".
    strName.Trim();
    // The same name and project, whatever the case, is a plain save: no second connector is
    // fetched and nothing is swapped.
    if (strName.CompareNoCase(pDoc->GetName()) == 0 && strProject.CompareNoCase(pOld->GetConnProjectName()) == 0)
        return pDoc->SaveConnectorToProject(nullptr);

    CRZConnectorXML* pTarget = nullptr;
    CString strLocation;
    // bCreated is kept for the rollback, which must not delete a connector that was already in the
    // project.
    const bool bCreated =
        server.GetOrNewConnector(strName, strProject, pTarget, pOld->GetAppTemplatePath(), strLocation);
    if (pTarget == nullptr)
        return false;
    const CString strOldName = pDoc->GetName();
    // SaveConnectorToProject works on the document's connector, so target and name are set first
    // and the old connector is handed over as the argument. pOld must stay alive until the outcome
    // is known.
    pDoc->SetConnector(pTarget);
    pDoc->SetName(strName);
    if (pDoc->SaveConnectorToProject(pOld)) {
        // The document shows the project's connector now; the old one goes
        // unless a data manager keeps it.
        if ((pOld->GetState() & CConnwrightDoc::kStateBound) == 0)
            delete pOld;
        return true;
    }
    pDoc->SetConnector(pOld);
    pDoc->SetName(strOldName);
    // Takes back the connector added for this save; one that existed before stays.
    if (bCreated)
        server.DataManager(strProject)->DeleteConnectorXML(strName, true);
    pDoc->SetTitle(nullptr);
    return false;
}

} // namespace connwright
