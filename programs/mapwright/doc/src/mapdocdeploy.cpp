// The map document's deploy step before a test run, the preparation of a
// debug session, and the test run the command line starts.
#include <mapwrightdoc/cmapwrightdoc.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <qvcommon2/statuswindow.h>

#include <afx/afxres.h>

#include <algorithm>

namespace mapwright {
namespace {

// Overwrites the password's bytes before its memory goes.
void ForgetPassword(DeployLogin& login)
{
    const int nLength = login.m_strPassword.GetLength();
    if (nLength > 0) {
        char* pBuffer = login.m_strPassword.GetBuffer(nLength);
        std::fill(pBuffer, pBuffer + nLength, '\0');
        login.m_strPassword.ReleaseBuffer(0);
    }
}

// The deploy login dialog with the command line's texts; false when cancelled.
bool RunLogin(CMapwrightHost* pHost, DeployLogin& login)
{
    if (pHost == nullptr)
        return false;
    CString strServer, strUser, strPassword;
    if (pHost->GetCommandLineLogin(strServer, strUser, strPassword) && !strServer.IsEmpty()) {
        login.m_strServer = strServer;
        login.m_strUser = strUser;
        login.m_strPassword = strPassword;
    }
    return pHost->RunDeployLogin(login);
}

// The console's deploy of the map with the login's options, under a status
// window over the main window while it runs.
bool DeployUnderStatus(CZTHBXServer& server, CMapwrightHost* pHost, const CString& strMap, const DeployLogin& login)
{
    CStatusWindow status(pHost->GetMainWnd(), false, false);
    status.SetMsg("%s", TestString(IDS_TEST_RUN_STARTING).GetString());
    return server.DeployMap(strMap, login.m_bFirst, login.m_bSecond);
}

} // namespace

bool CMapwrightDoc::DeployForTest()
{
    CZTHBXServer& server = GetServer();
    CMapwrightHost* pHost = GetMapwrightHost();
    if (!m_bMapOpen && server.IsSysdeskConnected())
        return false;
    DeployLogin login;
    const bool bUnchangedProjectMap = m_nMapOrigin == ORIGIN_PROJECT && !IsModified();
    if (m_nMapOrigin != ORIGIN_SERVER) {
        login.m_bFirst = login.m_bSecond = true;
        login.m_bFirstEnabled = bUnchangedProjectMap;
        login.m_bSecondEnabled = true;
    }
    if (!RunLogin(pHost, login)) {
        ForgetPassword(login);
        return false;
    }
    const bool bLoggedOn = pHost->LogToServer(login.m_strServer, login.m_strUser, login.m_strPassword);
    ForgetPassword(login);
    if (!bLoggedOn) {
        TestOutput(IDS_SERVER_LOGON_FAILED);
        return false;
    }
    if (login.m_bFirst) {
        if (!bUnchangedProjectMap && !SaveMap(false)) {
            TestOutput(IDS_DEPLOY_NOT_SAVED);
            return false;
        }
        if (!(server.IsConnected() && server.IsMapCompiled(GetMapName())) && !CompileMap(true)) {
            TestOutput(IDS_DEPLOY_NOT_COMPILED);
            return false;
        }
        if (!DeployUnderStatus(server, pHost, GetMapName(), login)) {
            TestOutput(IDS_DEPLOY_FAILED);
            return false;
        }
    }
    return true;
}

bool CMapwrightDoc::PrepareDebugTarget()
{
    CZTHBXServer& server = GetServer();
    CMapwrightHost* pHost = GetMapwrightHost();
    DeployLogin login;
    const bool bDeployable = m_bMapOpen && server.IsSysdeskConnected() && m_nMapOrigin != ORIGIN_SERVER;
    login.m_bFirst = login.m_bSecond = login.m_bFirstEnabled = login.m_bSecondEnabled = bDeployable;
    if (!RunLogin(pHost, login)) {
        ForgetPassword(login);
        return false;
    }
    EndDebugging();
    const bool bLoggedOn = pHost->LogToServer(login.m_strServer, login.m_strUser, login.m_strPassword);
    ForgetPassword(login);
    if (!bLoggedOn) {
        TestOutput(IDS_SERVER_LOGON_FAILED);
        return false;
    }
    if (login.m_bFirst && m_bMapOpen && server.IsSysdeskConnected()) {
        if (((m_nMapOrigin == ORIGIN_PROJECT && IsModified()) || m_nMapOrigin == ORIGIN_FILE) && !SaveMap(false)) {
            TestOutput(IDS_DEPLOY_NOT_SAVED);
            return false;
        }
        if (!(server.IsConnected() && server.IsMapCompiled(GetMapName())) && !CompileMap(true)) {
            TestOutput(IDS_DEPLOY_NOT_COMPILED);
            return false;
        }
        if (!DeployUnderStatus(server, pHost, GetMapName(), login)) {
            TestOutput(IDS_DEPLOY_FAILED);
            return false;
        }
        server.SetNativeMode(false);
        return false; // the deployed map is chosen from the server next time
    }
    if (!server.SetNativeMode(true))
        return false;
    CStringArray maps;
    if (pHost->ChooseServerMaps(maps) && maps.GetSize() > 0 && (!m_bMapOpen || CloseMap(true))) {
        if (!server.EnsureMapCompiledInServer(maps[0]))
            TestOutput(IDS_DEPLOY_NOT_COMPILED);
        else if (!OpenServerMap(maps[0]))
            TestOutput(IDS_SERVER_MAP_NOT_OPENED);
        else
            return true;
    }
    server.SetNativeMode(false);
    return false;
}

bool CMapwrightDoc::RunStartupServerTest(const CString& strServer, const CString& strUser, const CString& strPassword,
                                         const CString& strMap, const CString& strFiles)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    if (pHost == nullptr)
        return false;
    pHost->LogToServer(strServer, strUser, strPassword);
    if (!GetServer().IsServerConnected()) {
        TestOutput(IDS_SERVER_LOGON_FAILED);
        return false;
    }
    pHost->LockWindowUpdates(true);
    bool bOpened = OpenServerMap(strMap);
    if (!bOpened) {
        TestOutput(IDS_SERVER_MAP_NOT_OPENED);
    } else {
        pHost->LoadTestFiles(strFiles);
        pHost->ActivateTab(3);
    }
    pHost->LockWindowUpdates(false);
    return bOpened;
}

} // namespace mapwright
