// CZTServer: Connwright's one link to the console that keeps the projects.
// It logs on lazily (the first operation that needs the console), hides the
// console's exceptions behind boolean results and message boxes, and offers
// the project operations the editor needs: project, connector and business
// object names; finding, loading, creating and adding connectors; and
// telling the console about a saved connector. It remembers which projects'
// data managers it made, so that only those are released at exit. While
// logged on through the console bridge it watches the console (the suite's
// CConsoleWatch pinging it once a second): a console silent for 2 s, and
// one that answers again, are told to the handler on the window thread;
// back, the connection and the notice registration are made again.
#pragma once

#include <connwrightcore/connwrightcore_export.h>

#include <suiteconsolewatch/cconsolewatch.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace srvlink2 {
class CDataManager;
class CRZConnectorXML;
class ZtCommsException;
} // namespace srvlink2

namespace connwright {

class CONNWRIGHTCORE_EXPORT CZTServer {
public:
    // Reads a connector file into a document (the importer of older files
    // sets it; by default only XML files are read); false when it was not read.
    using ConnectorLoader = std::function<bool(srvlink2::CRZConnectorXML& connector, const CString& strPath)>;

    CZTServer();
    CZTServer(const CZTServer&) = delete;
    CZTServer& operator=(const CZTServer&) = delete;
    virtual ~CZTServer();

    // Readies the encryption services under the program's name; a failure
    // is told (61455) and remembered.
    bool InitSecurity();
    // Logs on to the console and registers the main window for the change
    // notices; a failure is told (61456 and the reason).
    bool LogIn();
    // True when the console answers, else the result of LogIn; never tells.
    bool IsConnected();
    bool SetProject(const CString& strProject);
    CString GetProject() const { return m_strProject; }

    bool GetProjectNames(CStringArray& names);
    bool ConnectorExists(const CString& strName, const CString& strProject, bool bShowMessage);
    bool GetConnectorLocation(const CString& strName, const CString& strProject, CString& strLocation);
    // The project's cached connector, read again from its file; null after a message.
    srvlink2::CRZConnectorXML* GetConnector(const CString& strName, const CString& strProject);
    // True when a new connector was made; false with the existing one (when
    // there is one) or nothing.
    bool GetOrNewConnector(const CString& strName, const CString& strProject, srvlink2::CRZConnectorXML*& pConnector,
                           const CString& strTemplate, CString& strLocation);
    bool AddConnector(srvlink2::CRZConnectorXML* pConnector, const CString& strProject, CString& strLocation);
    bool AnnounceConnector(const CString& strName, const CString& strProject, bool bNew);
    bool GetBONames(CStringArray& names, const CString& strProject, bool bRefresh);
    bool GetConnectorNames(CStringArray& names, const CString& strProject, bool bRefresh);

    // The window registered for the change notices once logged on.
    void SetMainWindow(HWND hWnd) { m_hMainWnd = hWnd; }
    void SetConnectorLoader(ConnectorLoader loader) { m_loader = std::move(loader); }
    // Told on the window thread when the watched console falls silent
    // (false) or answers again (true).
    void SetConsoleWatchHandler(std::function<void(bool bAnswering)> handler)
    {
        m_consoleWatch.SetHandler(std::move(handler));
    }
    bool IsConsoleWatched() const { return m_consoleWatch.IsWatching(); }
    // The project's data manager, remembered for the release at exit.
    srvlink2::CDataManager* DataManager(const CString& strProject);
    // Releases the definitions of the data managers this link made, and no
    // others (no log-on for it).
    void ReleaseProjects();
    // Unregisters the main window and shuts the data managers down, once,
    // when any was made.
    void Shutdown();

    // Sorts ascending, ignoring case.
    static void SortNames(CStringArray& names);
    // The text that tells of a console that could not be reached (61456);
    // when the console does not answer, with the reason the bridge gave.
    static CString ConsoleFailedText();

protected:
    // The console calls, replaceable by tests.
    virtual bool ConsoleConnected();
    virtual bool ConsoleLogOn();
    virtual bool ConsoleInitSecurity();

private:
    void ShowCommsText(UINT nId, srvlink2::ZtCommsException* pException);
    void StartConsoleWatch();
    void StopConsoleWatch();
    static void NameMessage(UINT nId, const CString& strName);
    static void ErrorMessage(UINT nId);
    bool LoadConnector(srvlink2::CRZConnectorXML& connector, const CString& strPath);

    bool m_bSecurityReady = false;
    bool m_bConnected = false;
    bool m_bDataManagersMade = false;
    bool m_bShutDown = false;
    CString m_strProject;
    HWND m_hMainWnd = nullptr;
    ConnectorLoader m_loader;
    suite::CConsoleWatch m_consoleWatch;
    std::set<std::string> m_projects;
};

} // namespace connwright
