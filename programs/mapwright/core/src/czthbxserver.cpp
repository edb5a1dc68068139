// The server facade: project mode through the console's data managers and
// bridge, native mode through Tarnlink.
#include <mapwrightcore/chbxwindowside.h>
#include <mapwrightcore/czthbxserver.h>

#include <blockwright/ccompilemessages.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstringlist.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace mapwright {

using srvlink2::CDataManager;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;
using tarnlink::CServerDM;
using tarnlink::CTarnMap;

namespace {

void SortNoCase(CStringArray& names)
{
    std::vector<CString> sorted;
    sorted.reserve(static_cast<size_t>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.push_back(names[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        names[i] = sorted[static_cast<size_t>(i)];
}

void AppendList(CStringArray& names, const CStringList* pList)
{
    if (pList == nullptr)
        return;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        names.Add(pList->GetNext(pos));
}

// Copies a new array of the bridge into the names and frees it.
void TakeBridgeArray(CString* pNames, int nCount, CStringArray& names)
{
    for (int i = 0; i < nCount && pNames != nullptr; ++i)
        names.Add(pNames[i]);
    ztSysdesk::free(pNames, nCount);
}

CHBXWindowSide& Side()
{
    return GetHBXWindowSide();
}

} // namespace

CZTHBXServer::CZTHBXServer() = default;

CZTHBXServer::~CZTHBXServer()
{
    Disconnect();
}

// ---- guards and reports ----

CString CZTHBXServer::ProjectOf(const char* pszProject) const
{
    return pszProject != nullptr ? CString(pszProject) : m_strProject;
}

void CZTHBXServer::Trace(const CString& strLine)
{
    Side().Trace(strLine);
}

void CZTHBXServer::ReportComms(ZtCommsException* pException)
{
    std::unique_ptr<ZtCommsException> owned(pException);
    const CString strMessage = pException != nullptr ? pException->getMessage() : CString();
    if (Side().HasMainWindow())
        Trace("\t>>> " + strMessage);
    Side().ReportCommsError(strMessage);
}

CZTHBXServer::CConsoleCheckScope::CConsoleCheckScope(CZTHBXServer& server) : m_server(server)
{
    ++m_server.m_nConsoleScopes;
}

CZTHBXServer::CConsoleCheckScope::~CConsoleCheckScope()
{
    if (--m_server.m_nConsoleScopes == 0)
        m_server.m_bConsoleSeen = false;
}

bool CZTHBXServer::ConsoleGuard()
{
    if (m_nConsoleScopes > 0 && m_bConsoleSeen)
        return true;
    int nConnected = 0;
    try {
        nConnected = CDataManager::IsConnected();
    } catch (ZtCommsException* e) {
        delete e;
    }
    if (nConnected != 0 && m_nConsoleScopes > 0)
        m_bConsoleSeen = true;
    if (nConnected == 0 && !LogOnSysdesk(false)) {
        ReportSysdeskLogOnFailed();
        return false;
    }
    return true;
}

bool CZTHBXServer::ServerGuard()
{
    // A server known to be silent is not asked: the call would hold the
    // window thread until its time-out.
    if (m_bServerSilent)
        return false;
    if (CServerDM::GetServerDM()->IsConnected())
        return true;
    Side().ReportServerNotConnected();
    return false;
}

// ---- connection and project state ----

bool CZTHBXServer::SetNativeMode(bool bNative)
{
    // Working with the server, the program does not watch the console.
    if (bNative)
        StopConsoleWatch();
    m_bNativeMode = bNative;
    return true;
}

bool CZTHBXServer::IsConnected()
{
    return m_bNativeMode ? CServerDM::GetServerDM()->IsConnected() : IsSysdeskConnected();
}

bool CZTHBXServer::CheckConnection(bool bReport)
{
    if (!m_bNativeMode)
        return LogOnSysdesk(bReport);
    if (CServerDM::GetServerDM()->IsConnected())
        return true;
    if (bReport)
        Side().ReportServerNotConnected();
    return false;
}

bool CZTHBXServer::IsSysdeskConnected()
{
    if (m_nConsoleScopes > 0 && m_bConsoleSeen)
        return true;
    try {
        const bool bConnected = CDataManager::IsConnected() != 0;
        if (bConnected && m_nConsoleScopes > 0)
            m_bConsoleSeen = true;
        return bConnected;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::IsConsoleSilent() const
{
    return !m_bNativeMode && !ztSysdesk::IsConsoleAnswering();
}

bool CZTHBXServer::IsServerConnected()
{
    return CServerDM::GetServerDM()->IsConnected();
}

bool CZTHBXServer::InitSysdesk()
{
    try {
        ztSysdesk::init("Mapwright");
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

void CZTHBXServer::RegisterForNotices(CWnd* pWnd)
{
    if (pWnd != nullptr)
        CDataManager::InitInstance()->UniteObject(nullptr, Side().GetWindowHandle(pWnd));
}

bool CZTHBXServer::LogToSysdesk()
{
    if (IsSysdeskConnected()) {
        StartConsoleWatch();
        return true;
    }
    try {
        if (Side().HasMainWindow())
            CDataManager::InitInstance()->UniteObject(nullptr, Side().GetMainWindow());
        if (CDataManager::LogToSysdesk() != 0) {
            Side().OnSysdeskConnected();
            StartConsoleWatch();
            return true;
        }
        if (Side().HasMainWindow())
            Trace("\t>>> Last Error: " + CDataManager::GetLastErrorMsg());
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::LogOnSysdesk(bool bReport)
{
    const bool bLoggedOn = LogToSysdesk();
    if (!bLoggedOn && bReport)
        ReportSysdeskLogOnFailed();
    return bLoggedOn;
}

void CZTHBXServer::ReportSysdeskLogOnFailed()
{
    // A console that does not answer is no log-on failure: the person is
    // told why, and that trying again once it answers is enough.
    if (!ztSysdesk::IsConsoleAnswering()) {
        Side().ReportCommsError(CDataManager::GetLastErrorMsg());
        return;
    }
    Side().ReportSysdeskLogOnFailed();
}

bool CZTHBXServer::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    // The session open before ends first, bounded when its server stopped
    // answering (a reconnection after the server was restarted).
    DisconnectServer();
    if (!CServerDM::GetServerDM()->LogToServer(strServer, strUser, strPassword))
        return false;
    m_strServer = strServer;
    m_strUser = strUser;
    m_strPassword = strPassword;
    StartServerWatch();
    return true;
}

bool CZTHBXServer::Disconnect()
{
    DisconnectServer();
    DisconnectSysdesk();
    return true;
}

void CZTHBXServer::DisconnectSysdesk()
{
    StopConsoleWatch();
    // Never started: nothing to end (and no console to ask).
    if (!ztSysdesk::IsStarted() || !IsSysdeskConnected())
        return;
    srvlink2::WaitCursor wait;
    try {
        if (Side().HasMainWindow())
            CDataManager::InitInstance()->DisbandObject(nullptr, Side().GetMainWindow());
        CDataManager::Disconnect(false);
        Side().OnSysdeskDisconnected();
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
}

bool CZTHBXServer::SetSysdeskProject(const char* pszProject)
{
    const CString strProject = pszProject != nullptr ? CString(pszProject) : CString();
    if (strProject == m_strProject)
        return true;
    m_strProject = strProject;
    Side().OnProjectChanged(strProject);
    return true;
}

bool CZTHBXServer::RefreshAll()
{
    if (m_bNativeMode)
        return ServerGuard() && CServerDM::GetServerDM()->Refresh();
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager::InitInstance(m_strProject)->Refresh();
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::RefreshObjects(_E_QvObjType kind, const char* pszProject)
{
    if (!IsSysdeskConnected())
        return false;
    try {
        CDataManager::InitInstance(ProjectOf(pszProject))->Refresh(kind);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeleteObject(_E_QvObjType kind, const CString& strName, const char* pszProject)
{
    if (!IsSysdeskConnected())
        return false;
    try {
        return CDataManager::InitInstance(ProjectOf(pszProject))->DeleteObject(kind, strName, 0) != 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

// ---- business objects and relationships ----

bool CZTHBXServer::BusObjExists(const CString& strName, bool bRefresh, const char* pszProject)
{
    if (m_bNativeMode) {
        // A server known to be silent is not asked: what was listed before
        // still tells (a drop onto the canvas needs no server).
        if (m_bServerSilent && !bRefresh)
            return CServerDM::GetServerDM()->IsListedBO(strName);
        if (!ServerGuard())
            return false;
        CServerDM* pServer = CServerDM::GetServerDM();
        if (bRefresh)
            pServer->RefreshBONames(true);
        return !pServer->IsUnique(QVOBJ_BUSINESS_OBJECT, strName);
    }
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager* pDm = CDataManager::InitInstance(ProjectOf(pszProject));
        if (bRefresh)
            pDm->RefreshBONames(1);
        else
            pDm->RefreshBONames(0); // listed once before the cache is asked
        return pDm->IsUnique(QVOBJ_BUSINESS_OBJECT, strName) == 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetBusObjNames(CStringArray& names, bool bRefresh, const char* pszProject)
{
    names.RemoveAll();
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        AppendList(names, CServerDM::GetServerDM()->RefreshBONames(bRefresh));
        SortNoCase(names);
        return true;
    }
    if (!ConsoleGuard())
        return false;
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshBONames(bRefresh ? 1 : 0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetBusObjDef(const CString& strName, srvlink2::CRZBusObjDef*& pDef, const char* pszProject)
{
    pDef = nullptr;
    if (m_bNativeMode) {
        // From a silent server, the definitions read before.
        if (m_bServerSilent) {
            pDef = CServerDM::GetServerDM()->GetLoadedBO(strName);
            return pDef != nullptr;
        }
        if (!ServerGuard())
            return false;
        pDef = CServerDM::GetServerDM()->GetBO(strName);
        return pDef != nullptr;
    }
    if (!ConsoleGuard())
        return false;
    try {
        pDef = CDataManager::InitInstance(ProjectOf(pszProject))->GetBO(strName, 0, 1);
        return pDef != nullptr;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetRelationshipNames(CStringArray& names, const char* pszProject)
{
    names.RemoveAll();
    if (!ConsoleGuard())
        return false;
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshRelationshipDefinitions(0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetRelationshipDef(const CString& strName, srvlink2::CRZRelationDef*& pDef, const char* pszProject)
{
    pDef = nullptr;
    if (!ConsoleGuard())
        return false;
    try {
        pDef = CDataManager::InitInstance(ProjectOf(pszProject))->GetRelationshipDef(strName);
        return pDef != nullptr;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

// ---- maps ----

bool CZTHBXServer::MapExists(const CString& strName, const char* pszProject)
{
    if (m_bNativeMode)
        return ServerGuard() && !CServerDM::GetServerDM()->IsUnique(QVOBJ_MAP, strName);
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager* pDm = CDataManager::InitInstance(ProjectOf(pszProject));
        pDm->RefreshMaps(0);
        return pDm->IsUnique(QVOBJ_MAP, strName) == 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapNames(CStringArray& names, const char* pszProject)
{
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        names.RemoveAll();
        srvlink2::MapIdentityArray* pIdentities = CServerDM::GetServerDM()->GetAllNativeMapNames();
        if (pIdentities == nullptr)
            return true;
        for (INT_PTR i = 0; i < pIdentities->GetSize(); ++i) {
            const srvlink2::MapIdentity& identity = pIdentities->ElementAt(i);
            if (CTarnMap::IsCurrentMapVersion(identity.m_strVersion, identity.m_strStructureVersion))
                names.Add(identity.m_strName);
        }
        SortNoCase(names);
        return true;
    }
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshMaps(0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetNativeMapInfos(CMapInfoArray& infos, const char* pszProject)
{
    srvlink2::MapIdentityArray* pIdentities = nullptr;
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        infos.RemoveAll();
        pIdentities = CServerDM::GetServerDM()->GetAllNativeMapNames();
    } else {
        if (!ConsoleGuard())
            return false;
        infos.RemoveAll();
        try {
            pIdentities = CDataManager::InitInstance(ProjectOf(pszProject))->GetAllNativeMapNames();
        } catch (ZtCommsException* e) {
            ReportComms(e);
            return false;
        }
    }
    if (pIdentities == nullptr)
        return true;
    std::vector<srvlink2::MapIdentity> sorted;
    for (INT_PTR i = 0; i < pIdentities->GetSize(); ++i)
        sorted.push_back(pIdentities->ElementAt(i));
    std::stable_sort(sorted.begin(), sorted.end(), [](const srvlink2::MapIdentity& a, const srvlink2::MapIdentity& b) {
        return a.m_strName.CompareNoCase(b.m_strName) < 0;
    });
    for (size_t i = 0; i < sorted.size(); ++i) {
        pIdentities->ElementAt(static_cast<INT_PTR>(i)) = sorted[i];
        CMapInfo info;
        info.m_strName = sorted[i].m_strName;
        info.m_strVersion = sorted[i].m_strVersion;
        info.m_strStructureVersion = sorted[i].m_strStructureVersion;
        infos.Add(info);
    }
    return true;
}

bool CZTHBXServer::GetAllSysdeskProjectNames(CStringArray& names)
{
    if (!CDataManager::GetAllSysdeskProjectNames(names, false))
        return false;
    SortNoCase(names);
    return true;
}

bool CZTHBXServer::GetMapLocation(const CString& strMap, CString& strLocation, const char* pszProject)
{
    strLocation.Empty();
    if (!ConsoleGuard())
        return false;
    try {
        strLocation = ztSysdesk::getObjectLocation(ProjectOf(pszProject), strMap, ztSysdesk::OBJECTTYPE_MAP);
        return !strLocation.IsEmpty();
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapNamesByRole(CStringArray& names, const CString& strBusObj, bool bRole, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    try {
        int nCount = 0;
        CString* pNames = ztSysdesk::getMapNamesByRole(ProjectOf(pszProject), strBusObj, bRole, &nCount);
        TakeBridgeArray(pNames, nCount, names);
        if (!names.IsEmpty())
            SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapsWithSignature(const CStringArray& sources, const CStringArray& destinations,
                                        CStringArray& names, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        int nCount = 0;
        CString* pNames = ztSysdesk::getMapsWithSignature(ProjectOf(pszProject), sources, destinations, &nCount);
        TakeBridgeArray(pNames, nCount, names);
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapSubDependencies(const CString& strMap, CStringArray& names, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    const CString strProject = ProjectOf(pszProject);
    CMapStringToPtr visited(10);
    // Each walk step asks the console once for the sub-maps of one name;
    // a name is entered before it is walked, so cycles end the walk.
    std::vector<CString> pending{strMap};
    visited.SetAt(strMap, nullptr);
    bool bFailed = false;
    while (!pending.empty() && !bFailed) {
        const CString strName = pending.front();
        pending.erase(pending.begin());
        std::vector<CString> found;
        try {
            int nCount = 0;
            CString* pNames = ztSysdesk::getMapSubDependency(strProject, strName, &nCount);
            CStringArray called;
            TakeBridgeArray(pNames, nCount, called);
            for (INT_PTR i = 0; i < called.GetSize(); ++i) {
                void* pValue = nullptr;
                if (!visited.Lookup(called[i], pValue)) {
                    visited.SetAt(called[i], nullptr);
                    found.push_back(called[i]);
                }
            }
        } catch (ZtCommsException* e) {
            ReportComms(e);
            bFailed = true;
        }
        // Depth first, in the order the console gave them.
        pending.insert(pending.begin(), found.begin(), found.end());
    }
    if (bFailed)
        return false;
    for (POSITION pos = visited.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        visited.GetNextAssoc(pos, strName, pValue);
        names.Add(strName);
    }
    if (!names.IsEmpty())
        SortNoCase(names);
    return true;
}

bool CZTHBXServer::IsMapCompiled(const CString& strMap, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        return ztSysdesk::isMapCompiled(ProjectOf(pszProject), strMap);
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::CompileMapInProject(const CString& strMap, CStringArray& lines, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        const CString strResult = ztSysdesk::compileMap(ProjectOf(pszProject), strMap);
        blockwright::CCompileMessages::GetCompileMessages(strResult, lines, true, true);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::CompileMapText(const CString& strMap, CString& strText, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        strText = ztSysdesk::compileMap(ProjectOf(pszProject), strMap);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::TranslateMapToJava(const CString& strMap, CString& strJava)
{
    if (!ConsoleGuard())
        return false;
    try {
        strJava = ztSysdesk::translateToJava(strMap, 3);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeployMap(const CString& strMap, bool bFirst, bool bSecond, const char* pszProject)
{
    Trace("\t>>> calling CZTHBXServer::DeployMap()");
    if (!ConsoleGuard())
        return false;
    try {
        if (!ztSysdesk::deployMap(ProjectOf(pszProject), strMap, m_strServer, m_strUser, m_strPassword, bFirst,
                                  bSecond))
            return false;
        if (CServerDM::GetServerDM()->IsConnected())
            CServerDM::GetServerDM()->Refresh();
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::SaveMapToProject(CZTMapDocument* pDocument, const CString& strMap, const char* pszProject)
{
    if (pDocument == nullptr || !ConsoleGuard())
        return false;
    const CString strProject = ProjectOf(pszProject);
    CString strLocation;
    if (!GetMapLocation(strMap, strLocation, strProject))
        return false;
    std::error_code error;
    const bool bExisted = std::filesystem::exists(std::filesystem::path(strLocation.GetString()), error);
    if (!Side().SaveDocument(pDocument, strLocation))
        return false;
    try {
        if (bExisted)
            ztSysdesk::objectModified(strProject, strMap, ztSysdesk::OBJECTTYPE_MAP);
        else
            ztSysdesk::objectNew(strProject, strMap, ztSysdesk::OBJECTTYPE_MAP);
        CDataManager* pDm = CDataManager::InitInstance(strProject);
        if (pDm->IsUnique(QVOBJ_MAP, strMap) != 0)
            pDm->RefreshMaps(1);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeleteMap(const CString& strMap, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        return CDataManager::InitInstance(ProjectOf(pszProject))->DeleteMap(strMap, "2.0.0", 1) != 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::LoadNativeMapXml(const CString& strMap, CString& strText)
{
    if (!ServerGuard())
        return false;
    CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
    if (pMap == nullptr)
        return false;
    return pMap->LoadMap(strText, false);
}

bool CZTHBXServer::IsOldNativeMap(const CString& strMap, bool& bOld)
{
    bOld = false;
    if (!m_bNativeMode)
        return true;
    if (!ServerGuard())
        return false;
    CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
    if (pMap == nullptr)
        return false;
    bOld = pMap->IsOldMap();
    return true;
}

bool CZTHBXServer::IsMapCompiledInServer(const CString& strMap)
{
    Trace("\t>>> calling CZTHBXServer::IsMapCompiledInServer()");
    if (!ServerGuard())
        return false;
    CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
    if (pMap == nullptr)
        return false;
    const bool bCompiled = pMap->IsMapCompiled();
    Trace(CString("\t>>> calling CTarnMap::IsMapCompiled() returns ") + (bCompiled ? "true" : "false"));
    return bCompiled;
}

bool CZTHBXServer::CompileMapInServer(const CString& strMap)
{
    Trace("\t>>> calling CZTHBXServer::CompileMapInServer()");
    if (!ServerGuard())
        return false;
    CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
    if (pMap == nullptr)
        return false;
    CStringArray messages;
    const bool bCompiled = pMap->CompileMap(messages);
    Trace(CString("\t>>> calling CTarnMap::CompileMap() returns ") + (bCompiled ? "true" : "false"));
    for (INT_PTR i = 0; i < messages.GetSize(); ++i)
        Trace("\t>>> " + messages[i]);
    return bCompiled;
}

bool CZTHBXServer::EnsureMapCompiledInServer(const CString& strMap)
{
    if (!IsMapCompiledInServer(strMap))
        CompileMapInServer(strMap);
    return IsMapCompiledInServer(strMap);
}

} // namespace mapwright
