// CRKPApp: Relkeeper's application. Its start is the skeleton's (resource
// library, title, settings, the password on its descriptor), its main
// window the one document with its frame and the instance view; with -r,
// -s, -u and a password it logs on through the data manager (off the window
// thread, the window serving its events) and opens that relationship.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <relkeepercore/ccmdline.h>

#include <suiteapp/csuiteapp.h>

#include <memory>

namespace srvlink {
class CRZServer;
} // namespace srvlink

namespace suite {
class CAnswerWatch;
} // namespace suite

namespace relkeeper {

class CMainFrame;

class RELKEEPERAPP_EXPORT CRKPApp : public suite::CSuiteApp {
public:
    CRKPApp();
    ~CRKPApp() override;

    static CRKPApp* Get();
    CMainFrame* GetMainFrame() const;
    CCmdLine& GetCommandLine() { return m_cmdLine; }

    // Logs on through the data manager; the server object, or null (told).
    // A log-on again makes a new session even where the server object took
    // itself for connected (a server that died and was started again); the
    // view's pending edits then go to the new session.
    srvlink::CRZServer* LogOn(const CString& strServer, const CString& strUser, const CString& strPassword);
    // Opens the relationship of that name in the view; false (told) when the
    // server has none.
    bool OpenRelationship(srvlink::CRZServer* pServer, const CString& strName);
    // Logs on with the fields as given and, when one is named and the main
    // window is still there, opens that relationship.
    bool LogOnAndOpen(const CString& strServer, const CString& strUser, const CString& strPassword,
                      const CString& strRelationship);

    // The server object left by a disconnect: the watch ends, a log-on
    // makes the next one.
    void ServerDisconnected();

    int ExitInstance() override;

    // Whether the server watch finds the server answering (true while no
    // watch runs).
    bool ServerAnswers() const { return !m_bServerSilent; }
    // The watch's change, on the window thread: one box for each change.
    void OnServerState(bool bAnswering);

protected:
    bool CreateMainWindow() override;
    void StartProgram() override;
    // The test fixture (RELKEEPER_TEST_LOG, RELKEEPER_TEST_COMMAND_FD) is the
    // start table's; its verb "tree" writes the tree's items
    // ("item\t<depth>\t<text>"), then "tree\tend"; "expand <n>" expands the
    // n-th instance wholly.

private:
    void StartServerWatch(const CString& strServer);
    void StopServerWatch();

    CCmdLine m_cmdLine;
    srvlink::CRZServer* m_pServer = nullptr; // the data manager's
    // Asks the server once a second off the window thread whether it answers.
    std::unique_ptr<suite::CAnswerWatch> m_pServerWatch;
    bool m_bServerSilent = false;
};

} // namespace relkeeper
