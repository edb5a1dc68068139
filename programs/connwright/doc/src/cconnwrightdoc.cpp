/*
 * Builds a connector window's title, tracks its modified mark, and drives the save of the
 * connector into a project. Attach copies the name and broker type out of the connector, and
 * titles, page rebuilding and project checks work from those copies. A project save checks the
 * pages, settles the project, has the pages store their values, finds or creates the storage
 * location, writes the XML and announces it to the server. The modified mark is cleared only once
 * the announcement succeeds. Messages go to the current host's results bar.
 */
#include <connwrightdoc/cconnwrightdoc.h>

#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>
#include <connwrightdoc/cconnwrightview.h>

#include <connwrightcore/connvocab.h>
#include <connwrightcore/connwrightids.h>
#include <connwrightcore/cztserver.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <utils/resourcedll.h>

#include <afx/cframewnd.h>
#include <afx/cview.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

// Without a host the line is dropped, so callers need no check of their own.
void AppendLine(UINT nId, const CString& strName)
{
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(LoadStringWithName(nId, strName));
}

// A line of its own, when the string is there.
void AppendOptional(UINT nId)
{
    const CString strText = DllLoadString(nId);
    if (!strText.IsEmpty())
        if (CConnwrightHost* pHost = GetConnwrightHost())
            pHost->AppendResult(strText);
}

} // namespace

IMPLEMENT_DYNCREATE(CConnwrightDoc, CDocument)

CConnwrightDoc::CConnwrightDoc() = default;

// The bound bit is read here and not at Attach, so a connector that became bound while the
// document was open is left alive.
CConnwrightDoc::~CConnwrightDoc()
{
    // A connector the project's data manager keeps is not the document's.
    if (m_pConnector != nullptr && (m_pConnector->GetState() & kStateBound) == 0)
        delete m_pConnector;
    m_pConnector = nullptr;
}

// The name and type are copies: a later change made directly on the connector reaches the title
// only through SetName or SetBrokerType.
void CConnwrightDoc::Attach(CRZConnectorXML* pConnector)
{
    if (pConnector == nullptr)
        return;
    m_pConnector = pConnector;
    m_strName = pConnector->GetConnectorName();
    m_nBrokerType = pConnector->GetBrokerType();
}

void CConnwrightDoc::SetTitle(LPCTSTR lpszTitle)
{
    if (m_pConnector == nullptr) {
        CDocument::SetTitle(lpszTitle);
        return;
    }
    // A modified Halvex connector "Orders" in project "Sales" becomes "Halvex - Orders* : Sales";
    // an empty broker name leaves the prefix out.
    CString strTitle;
    const char* pszBroker = BrokerName(m_nBrokerType);
    if (*pszBroker != '\0')
        strTitle = CString(pszBroker) + " - ";
    strTitle += lpszTitle != nullptr ? CString(lpszTitle) : m_strName;
    if ((m_pConnector->GetState() & kStateModified) != 0)
        strTitle += "*";
    const CString& strProject = m_pConnector->GetConnProjectName();
    if ((m_nBrokerType == CRZConnectorXML::HBX_BROKER || m_nBrokerType == CRZConnectorXML::HALVEX_BROKER) &&
        !strProject.IsEmpty())
        strTitle += " : " + strProject;
    CDocument::SetTitle(strTitle);
}

void CConnwrightDoc::SetModifiedFlag(BOOL bModified)
{
    // The bit must change before SetTitle runs, because SetTitle reads it to decide on the "*";
    // the other order would show the previous mark.
    if (m_pConnector != nullptr) {
        if (bModified)
            m_pConnector->AddState(kStateModified);
        else
            m_pConnector->RemoveState(kStateModified);
    }
    SetTitle(nullptr);
    CDocument::SetModifiedFlag(bModified);
}

BOOL CConnwrightDoc::IsModified()
{
    if (m_bModified)
        return TRUE;
    // A bit set on the connector elsewhere is latched into m_bModified. From then on clearing the
    // bit alone is not enough; SetModifiedFlag(FALSE) resets both.
    if (m_pConnector != nullptr && (m_pConnector->GetState() & kStateModified) != 0) {
        m_bModified = TRUE;
        return TRUE;
    }
    return FALSE;
}

// Climbs from the first view through its parents until a window also implements the page host
// interface, hence the cross cast by dynamic_cast.
CConnwrightPageHost* CConnwrightDoc::GetPageHost() const
{
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    // The pages lie in the tab window inside the frame.
    for (CWnd* pWnd = pView; pWnd != nullptr; pWnd = pWnd->GetParent())
        if (auto* pHost = dynamic_cast<CConnwrightPageHost*>(pWnd))
            return pHost;
    return nullptr;
}

bool CConnwrightDoc::ValidatePages()
{
    CConnwrightPageHost* pPages = GetPageHost();
    if (pPages == nullptr)
        return true;
    bool bValid = true;
    // ValidatePage stands left of the &&, so an earlier false cannot short-circuit the call and
    // each page gets to report its problems.
    for (int i = 0; i < pPages->GetPageCount(); ++i)
        if (CConnwrightView* pPage = pPages->GetPage(i))
            bValid = pPage->ValidatePage(this) && bValid;
    return bValid;
}

bool CConnwrightDoc::SavePagesToConnector(bool bShownOnly)
{
    CConnwrightPageHost* pPages = GetPageHost();
    // With no window there is nothing to store, so this fails, whereas ValidatePages passes in the
    // same case.
    if (pPages == nullptr)
        return false;
    bool bAsked = false;
    bool bAgreed = true;
    for (int i = 0; i < pPages->GetPageCount(); ++i) {
        CConnwrightView* pPage = pPages->GetPage(i);
        if (pPage == nullptr || (bShownOnly && !pPage->m_bInitialised))
            continue;
        bAsked = true;
        bAgreed = pPage->SaveToConnector(this) && bAgreed;
    }
    // With three pages of which none has been shown, bShownOnly skips them all, bAsked stays false
    // and the result is false.
    return bAsked && bAgreed;
}

// Works from m_nBrokerType, so the new type has to be set before the call.
void CConnwrightDoc::RebuildPages()
{
    if (CConnwrightPageHost* pPages = GetPageHost()) {
        if (m_nBrokerType == CRZConnectorXML::HBX_BROKER)
            pPages->RebuildServerBrokerPages();
        else if (m_nBrokerType == CRZConnectorXML::TORNIX_BROKER || m_nBrokerType == CRZConnectorXML::HALVEX_BROKER)
            pPages->RebuildOtherBrokerPages();
    }
    SetTitle(nullptr);
}

bool CConnwrightDoc::Rename(const CString& strNewName)
{
    // The comparison ignores case: renaming "orders" to "Orders" counts as done and keeps the old
    // spelling.
    if (strNewName.CompareNoCase(m_strName) == 0)
        return true;
    if (m_pConnector == nullptr)
        return false;
    m_pConnector->RenameConnector(strNewName);
    m_strName = strNewName;
    SetTitle(nullptr);
    return true;
}

bool CConnwrightDoc::SaveConnectorToProject(CRZConnectorXML* pOldConnector)
{
    CConnwrightHost* pHost = GetConnwrightHost();
    if (m_pConnector == nullptr || pHost == nullptr)
        return false;
    if (!pHost->GetServer().IsConnected()) {
        AfxMessageBox(CZTServer::ConsoleFailedText(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (m_nBrokerType != CRZConnectorXML::HBX_BROKER && m_nBrokerType != CRZConnectorXML::HALVEX_BROKER) {
        AppendLine(IDS_NO_PROJECT_FOR_BROKER, m_strName);
        return false;
    }
    AppendLine(IDS_SAVING_TO_PROJECT, m_strName);
    if (!ValidatePages()) {
        AppendOptional(IDS_PAGES_REFUSED);
        AppendLine(IDS_NOT_VALID_FOR_PROJECT, m_strName);
        return false;
    }
    AppendOptional(IDS_PAGES_CHECKED);
    AppendLine(IDS_SAVING_TO_PROJECT_OK, m_strName);
    CString strProject = m_pConnector->GetConnProjectName();
    // The user is asked only after the pages passed, and cancelling ends the save before any page
    // has stored its values.
    if (strProject.IsEmpty() && !pHost->ChooseSaveProject(m_strName, strProject))
        return false;
    CWaitCursor wait;
    const bool bWritten = WriteToProject(m_pConnector, strProject, pOldConnector);
    if (bWritten)
        SetTitle(nullptr);
    return bWritten;
}

bool CConnwrightDoc::WriteToProject(CRZConnectorXML* pConnector, const CString& strProject,
                                    CRZConnectorXML* pOldConnector)
{
    CConnwrightHost* pHost = GetConnwrightHost();
    bool bDone = false;
    // Passing false includes pages never shown. They store into the document's own connector, so a
    // different pConnector must first be put in place with SetConnector.
    if (pHost != nullptr && pConnector != nullptr && SavePagesToConnector(false)) {
        CZTServer& server = pHost->GetServer();
        if (pOldConnector != nullptr)
            pConnector->CopyUserProperties(pOldConnector);
        CString strLocation;
        bool bNew = false;
        // An existing connector is written back to its known location; a new one gets its location
        // from AddConnector. If the location stays empty, nothing is written and the save counts
        // as failed.
        if (server.ConnectorExists(m_strName, strProject, false)) {
            server.GetConnectorLocation(m_strName, strProject, strLocation);
        } else {
            server.AddConnector(pConnector, strProject, strLocation);
            bNew = true;
        }
        CString strName = m_strName;
        pConnector->SetConnFileName(strName, true);
        if (!strLocation.IsEmpty()) {
            CWaitCursor wait;
            KeepBrokerKindInFile(pConnector);
            // The server is told only after the file is written; the last argument is true for a
            // new connector or one replacing pOldConnector.
            if (pConnector->SaveConnectorXML(strLocation, true))
                bDone = server.AnnounceConnector(m_strName, strProject, pOldConnector != nullptr || bNew);
        }
    }
    if (bDone) {
        SetModifiedFlag(FALSE);
        AppendLine(IDS_SAVED_TO_PROJECT, m_strName);
    } else {
        AppendLine(IDS_SAVE_TO_PROJECT_FAILED, m_strName);
    }
    return bDone;
}

void CConnwrightDoc::KeepBrokerKindInFile(CRZConnectorXML* pConnector)
{
    if (pConnector == nullptr || pConnector->GetBrokerType() == CRZConnectorXML::HBX_BROKER)
        return;
    // The match ignores case, and properties that are absent are not added. A message broker
    // holding "<remote>" ends with an empty folder, and an existing "BrokerType" is set to
    // "Tornix" unless it already says so.
    const srvlink2::QvProperty* pRepository = pConnector->FindStdProperty("RepositoryDirectory");
    if (pRepository != nullptr && pRepository->GetValue().CompareNoCase("<REMOTE>") == 0)
        pConnector->SetStdProperty("RepositoryDirectory", "", true);
    // "BrokerType" tells the application server from the message broker.
    const char* pszBroker = pConnector->GetBrokerType() == CRZConnectorXML::HALVEX_BROKER ? "Halvex" : "Tornix";
    const srvlink2::QvProperty* pBroker = pConnector->FindStdProperty("BrokerType");
    if (pBroker != nullptr && pBroker->GetValue().CompareNoCase(pszBroker) != 0)
        pConnector->SetStdProperty("BrokerType", pszBroker, true);
}

} // namespace connwright
