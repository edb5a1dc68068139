/*
 * Runs the editor's project operations against the console by way of the data managers, turning
 * exceptions thrown as pointers into false or null results, with a message box where the user
 * should know. Most operations pass through IsConnected, which logs on when needed and starts the
 * console watch, and then through DataManager, which records the project. Those records and the
 * flag beside them decide what ReleaseProjects and Shutdown clean up.
 */
#include <connwrightcore/cztserver.h>

#include <connwrightcore/connwrightids.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>
#include <utils/ztdomdocbase.h>
#include <utils/ztstringarray.h>

#include <afx/cstringlist.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using srvlink2::CDataManager;
using srvlink2::CRZConnectorXML;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;

namespace connwright {

namespace {

constexpr char kProgramName[] = "Connwright";

// A resource string with the name put in for its one insert (%1 or %s).
CString WithName(UINT nId, const CString& strName)
{
    CString strText = DllLoadString(nId);
    // Only the first kind of insert found is filled: "%1 is missing" with Orders gives "Orders is
    // missing", and %s is tried when there is no %1. When the resource text is empty, the name
    // alone is shown instead of a blank box.
    if (strText.Find("%1") >= 0)
        strText.Replace("%1", strName);
    else if (strText.Find("%s") >= 0)
        strText.Replace("%s", strName);
    else if (strText.IsEmpty())
        strText = strName;
    return strText;
}

// Marks the connector as one of the project; its location, blanks trimmed.
CString PlaceInProject(CRZConnectorXML& connector, const CString& strProject)
{
    CString strCopy = strProject;
    connector.SetConnProjectName(strCopy);
    CString strLocation = connector.GetLocation();
    strLocation.Trim();
    return strLocation;
}

} // namespace

CZTServer::CZTServer() = default;

CZTServer::~CZTServer()
{
    // Harmless after an explicit Shutdown, since m_bShutDown stops a second run. It does not
    // release the projects' definitions; ReleaseProjects has to be called for that.
    Shutdown();
}

void CZTServer::ShowCommsText(UINT nId, ZtCommsException* pException)
{
    // Takes ownership: the exception is freed when this method ends, so the catch blocks that call
    // it must not delete it as the others do. A null pointer leaves just the resource text and a
    // line break.
    std::unique_ptr<ZtCommsException> owned(pException);
    CString strText = DllLoadString(nId);
    strText += "\r\n";
    if (owned)
        strText += owned->getMessage();
    AfxMessageBox(strText, MB_OK | MB_ICONERROR);
}

CString CZTServer::ConsoleFailedText()
{
    CString strText = DllLoadString(IDS_CONSOLE_FAILED);
    if (!ztSysdesk::IsConsoleAnswering())
        strText += "\r\n" + CDataManager::GetLastErrorMsg();
    return strText;
}

void CZTServer::NameMessage(UINT nId, const CString& strName)
{
    AfxMessageBox(WithName(nId, strName), MB_OK);
}

void CZTServer::ErrorMessage(UINT nId)
{
    AfxMessageBox(DllLoadString(nId), MB_OK | MB_ICONERROR);
}

bool CZTServer::ConsoleConnected()
{
    return ztSysdesk::isConnected();
}

bool CZTServer::ConsoleLogOn()
{
    CDataManager::InitInstance();
    // Set before the log-on is tried, so that Shutdown still takes the data managers down when the
    // log-on fails or throws.
    m_bDataManagersMade = true;
    return CDataManager::LogToSysdesk() != 0;
}

bool CZTServer::ConsoleInitSecurity()
{
    return ztSysdesk::init_Security(kProgramName);
}

bool CZTServer::InitSecurity()
{
    try {
        // Remembered for LogIn, which skips this step once it has succeeded; after a failure the
        // flag is false and the next LogIn tries again.
        m_bSecurityReady = ConsoleInitSecurity();
    } catch (ZtCommsException* e) {
        delete e;
        m_bSecurityReady = false;
        AfxMessageBox(DllLoadString(IDS_SECURITY_FAILED), MB_OK);
    } catch (...) {
        m_bSecurityReady = false;
        AfxMessageBox(DllLoadString(IDS_SECURITY_FAILED), MB_OK);
    }
    return m_bSecurityReady;
}

bool CZTServer::LogIn()
{
    if (!m_bSecurityReady && !InitSecurity())
        return false;
    try {
        if (!ConsoleLogOn())
            return false;
        // Registration has to follow the log-on, and needs SetMainWindow to have been called
        // before. Without a window the log-on still succeeds, but nothing is registered for change
        // notices.
        if (m_hMainWnd != nullptr)
            CDataManager::InitInstance()->UniteObject(nullptr, m_hMainWnd);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_CONSOLE_FAILED, e);
    } catch (...) {
        ErrorMessage(IDS_CONSOLE_FAILED);
    }
    return false;
}

bool CZTServer::IsConnected()
{
    try {
        // The console is asked each time instead of trusting m_bConnected, so a lost connection
        // leads to a new log-on here, while a live one skips LogIn.
        m_bConnected = ConsoleConnected() || LogIn();
    } catch (...) {
        m_bConnected = false;
    }
    if (m_bConnected)
        StartConsoleWatch();
    return m_bConnected;
}

bool CZTServer::SetProject(const CString& strProject)
{
    if (!IsConnected())
        return false;
    // Reached only with a connection; on failure the earlier project name stays in place.
    m_strProject = strProject;
    return true;
}

CDataManager* CZTServer::DataManager(const CString& strProject)
{
    // Project work should get its data manager here and not from CDataManager directly, or
    // ReleaseProjects will not know of the project. The set keeps one entry however often a
    // project is asked for.
    m_bDataManagersMade = true;
    m_projects.insert(std::string(strProject.GetString()));
    return CDataManager::InitInstance(strProject.GetString());
}

void CZTServer::SortNames(CStringArray& names)
{
    SortNoCase(names);
}

bool CZTServer::GetProjectNames(CStringArray& names)
{
    try {
        if (!IsConnected())
            return false;
        if (!CDataManager::GetAllSysdeskProjectNames(names, false))
            return false;
        SortNames(names);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_PROJECT_NAMES_FAILED, e);
    } catch (...) {
        ErrorMessage(IDS_PROJECT_NAMES_FAILED);
    }
    return false;
}

bool CZTServer::ConnectorExists(const CString& strName, const CString& strProject, bool bShowMessage)
{
    // False means not found or not known: an empty project, a null list and an exception all end
    // here as false. GetOrNewConnector and AddConnector pass false for bShowMessage because for
    // them a missing name is the normal case.
    bool bFound = false;
    if (!strProject.IsEmpty()) {
        try {
            if (CStringList* pNames = DataManager(strProject)->RefreshConnectors(0))
                bFound = pNames->Find(strName) != nullptr;
        } catch (ZtCommsException* e) {
            delete e;
        } catch (...) {}
    }
    if (!bFound && bShowMessage)
        NameMessage(IDS_NO_SUCH_CONNECTOR, strName);
    return bFound;
}

bool CZTServer::GetConnectorLocation(const CString& strName, const CString& strProject, CString& strLocation)
{
    // Emptied first, so a failure never leaves the caller with the location of an earlier
    // connector.
    strLocation.Empty();
    if (strProject.IsEmpty())
        return false;
    try {
        if (CRZConnectorXML* pConnector = DataManager(strProject)->GetConnectorXML(strName)) {
            strLocation = PlaceInProject(*pConnector, strProject);
        }
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    strLocation.Trim();
    if (!strLocation.IsEmpty())
        return true;
    NameMessage(IDS_CONNECTOR_LOCATION_FAILED, strName);
    return false;
}

bool CZTServer::LoadConnector(CRZConnectorXML& connector, const CString& strPath)
{
    // A loader that was set replaces the whole default path, including the XML check and its
    // message.
    if (m_loader)
        return m_loader(connector, strPath);
    bool bIsXml = false;
    if (!ZTDOMDocBase::IsXMLFile(strPath, bIsXml, false) || !bIsXml) {
        AfxMessageBox(DllLoadString(IDS_UNKNOWN_FILE), MB_OK);
        return false;
    }
    CString strCopy = strPath;
    return connector.LoadConnectorXML(strCopy);
}

CRZConnectorXML* CZTServer::GetConnector(const CString& strName, const CString& strProject)
{
    try {
        if (strProject.IsEmpty())
            return nullptr;
        CRZConnectorXML* pConnector = DataManager(strProject)->GetConnectorXML(strName);
        CString strLocation;
        if (pConnector != nullptr)
            strLocation = PlaceInProject(*pConnector, strProject);
        // A connector without a location cannot be read, so a blank one counts the same as no
        // connector.
        if (pConnector == nullptr || strLocation.IsEmpty()) {
            NameMessage(IDS_CONNECTOR_LOCATION_FAILED, strName);
            return nullptr;
        }
        // The data manager's own object is filled again in place, not a copy. A failed load
        // returns null without the location message, because the location itself was found.
        return LoadConnector(*pConnector, strLocation) ? pConnector : nullptr;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    NameMessage(IDS_CONNECTOR_LOCATION_FAILED, strName);
    return nullptr;
}

bool CZTServer::GetOrNewConnector(const CString& strName, const CString& strProject, CRZConnectorXML*& pConnector,
                                  const CString& strTemplate, CString& strLocation)
{
    // Cleared before anything can fail, because false has two meanings that the caller tells apart
    // by this pointer: non-null is the existing connector, null is a failure.
    pConnector = nullptr;
    if (!IsConnected())
        return false;
    try {
        if (ConnectorExists(strName, strProject, false)) {
            pConnector = DataManager(strProject)->GetConnectorXML(strName);
            if (pConnector != nullptr)
                strLocation = PlaceInProject(*pConnector, strProject);
            return false;
        }
        pConnector = DataManager(strProject)->NewRZConnectorXML(strName, strTemplate);
        if (pConnector == nullptr) {
            NameMessage(IDS_CONNECTOR_WRITE_FAILED, strName);
            return false;
        }
        strLocation = PlaceInProject(*pConnector, strProject);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_CONNECTOR_WRITE_FAILED, e);
    } catch (...) {
        NameMessage(IDS_CONNECTOR_WRITE_FAILED, strName);
    }
    // The exception may come after NewRZConnectorXML has set the pointer, for instance from
    // PlaceInProject. Left set, it would read as an existing connector.
    pConnector = nullptr;
    return false;
}

bool CZTServer::AddConnector(CRZConnectorXML* pConnector, const CString& strProject, CString& strLocation)
{
    if (pConnector == nullptr || !IsConnected())
        return false;
    const CString strName = pConnector->GetConnectorName();
    try {
        // A name found in the project is refused, so adding does not knowingly replace a
        // connector.
        if (ConnectorExists(strName, strProject, false)) {
            NameMessage(IDS_CONNECTOR_EXISTS, strName);
            return false;
        }
        if (!DataManager(strProject)->SetRZConnectorXML(pConnector)) {
            NameMessage(IDS_CONNECTOR_WRITE_FAILED, strName);
            return false;
        }
        strLocation = PlaceInProject(*pConnector, strProject);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_CONNECTOR_WRITE_FAILED, e);
    } catch (...) {
        NameMessage(IDS_CONNECTOR_WRITE_FAILED, strName);
    }
    return false;
}

bool CZTServer::AnnounceConnector(const CString& strName, const CString& strProject, bool bNew)
{
    try {
        // The console gets a different call for a new connector than for a changed one, so bNew
        // must say which it was.
        if (bNew)
            ztSysdesk::objectNew(strProject, strName, ztSysdesk::OBJECTTYPE_CONNECTOR);
        else
            ztSysdesk::objectModified(strProject, strName, ztSysdesk::OBJECTTYPE_CONNECTOR);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_CONNECTOR_WRITE_FAILED, e);
    }
    return false;
}

namespace {

void CopySorted(CStringList* pList, CStringArray& names)
{
    // Cleared before the null test, so a null list yields an empty array. GetBONames and
    // GetConnectorNames then still return true: no names is not an error.
    names.RemoveAll();
    if (pList == nullptr)
        return;
    // GetNext returns the entry and moves pos on, which is why the loop header has no step.
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        names.Add(pList->GetNext(pos));
    CZTServer::SortNames(names);
}

} // namespace

bool CZTServer::GetBONames(CStringArray& names, const CString& strProject, bool bRefresh)
{
    try {
        if (!IsConnected() || strProject.IsEmpty())
            return false;
        // The refresh runs before CopySorted clears the array, so when it throws, the caller's
        // names are unchanged.
        CopySorted(DataManager(strProject)->RefreshBONames(bRefresh ? 1 : 0), names);
        return true;
    } catch (ZtCommsException* e) {
        ShowCommsText(IDS_BO_NAMES_FAILED, e);
    } catch (...) {
        AfxMessageBox(DllLoadString(IDS_BO_NAMES_FAILED), MB_OK);
    }
    return false;
}

bool CZTServer::GetConnectorNames(CStringArray& names, const CString& strProject, bool bRefresh)
{
    try {
        if (!IsConnected() || strProject.IsEmpty())
            return false;
        CopySorted(DataManager(strProject)->RefreshConnectors(bRefresh ? 1 : 0), names);
        return true;
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
    // Reached only after an exception; a missing connection or an empty project has already
    // returned false above.
    ErrorMessage(IDS_CONNECTOR_NAMES_FAILED);
    return false;
}

void CZTServer::ReleaseProjects()
{
    for (const std::string& strProject : m_projects) {
        // Each project has its own try, so one that fails does not keep the rest from being
        // released.
        try {
            CDataManager::InitInstance(strProject.c_str())->ReleaseDefs();
        } catch (ZtCommsException* e) {
            delete e;
        } catch (...) {}
    }
    // Forgets the projects, so a second call does nothing until DataManager is used again.
    m_projects.clear();
}

void CZTServer::StartConsoleWatch()
{
    m_consoleWatch.Start();
}

void CZTServer::StopConsoleWatch()
{
    m_consoleWatch.Stop();
}

void CZTServer::Shutdown()
{
    // Comes before the test below because the watch can run with no data manager made: IsConnected
    // starts it without a log-on when the console is already connected.
    StopConsoleWatch();
    if (m_bShutDown || !m_bDataManagersMade)
        return;
    // Set before the calls that may throw, so a failed shutdown is not tried again from the
    // destructor.
    m_bShutDown = true;
    try {
        // Undoes the registration made in LogIn, while the data managers are still up. Exceptions
        // from either call are swallowed, since one leaving the destructor would end the program.
        if (m_hMainWnd != nullptr)
            CDataManager::InitInstance()->DisbandObject(nullptr, m_hMainWnd);
        CDataManager::ShutDown(1);
    } catch (ZtCommsException* e) {
        delete e;
    } catch (...) {}
}

} // namespace connwright
