// CMonitorApp: the Monitor's application object on the suite's base (its
// splash, help and about box from the earlier generation of the dialogs). It
// loads the resource library, the preferences and the image lists, starts
// the ORB (without the old ORB's options), makes the five document templates
// and the one frame, and connects to a
// server: from the log-in dialog, or at once from the command line (-S -U
// and -P or --password-fd N), opening the view -T and -N name. One session
// at a time; disconnect returns to the idle view.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <suiteapp/csuiteapp.h>
#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cdoctemplate.h>
#include <afx/cstring.h>

#include <memory>
#include <vector>

namespace CORBA {
class Object;
}

namespace monitor {

class CMainFrame;
class CMonitorDoc;
class CNamedImageList;
class CRZObj;
class CRZServer;
class CUserPref;

// The Monitor's command line: the suite's switches (-s server, -u user, -p
// password, --password-fd N, --help) and -n<object name>, -t<view type>,
// each letter in either case with its value glued to it.
class MONITORAPP_EXPORT CCmdLineInfoMonitor : public suite::CSuiteCommandLine {
public:
    CCmdLineInfoMonitor();
    static const suite::ProgramCommandLine& Program();

    CString m_strObjectName; // -N
    CString m_strViewType;   // -T: "SERVER", "COLLABORATION" or "CONNECTOR"

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

// A single-document template with the format of its views' titles.
class MONITORAPP_EXPORT CMonitorDocTemplate : public CSingleDocTemplate {
public:
    CMonitorDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass, const CString& strTitleFormat);
    CString FormatTitle(const CString& strName) const;
    const CString& GetTitleFormat() const { return m_strTitleFormat; }

private:
    CString m_strTitleFormat;
};

class MONITORAPP_EXPORT CMonitorApp : public suite::CSuiteApp {
public:
    CMonitorApp();
    ~CMonitorApp() override;

    static CMonitorApp* Get();

    int ExitInstance() override;

    // The template whose view class is exactly pViewClass, or null.
    CMonitorDocTemplate* FindDocTemplate(CRuntimeClass* pViewClass) const;
    CMonitorDocTemplate* GetFirstMonitorTemplate() const;
    // The first document of the first template that has one, or null.
    CMonitorDoc* GetFirstDocument() const;
    // The title of pViewClass's template made with strName, given to the
    // first document.
    void SetViewTitle(CRuntimeClass* pViewClass, const CString& strName);

    // Log-in dialog, then Connect with what was entered.
    void OnConnect();
    // Creates the session and connects; the system view on success. The
    // password is used for the call only.
    bool Connect(const CString& strServer, const CString& strUser, const CString& strPassword);
    // The command line's connect and its view choice.
    bool ConnectFromCommandLine();
    // Back to the idle view, polling off, the session ended.
    void Disconnect();
    // The session ended at the frame's close (no view switched).
    void EndSession();

    CRZServer* GetServer() const { return m_pServer.get(); }
    // Whether a log-on waits for the server (its calls run aside), and
    // giving it up.
    bool IsLoggingOn() const { return m_bLoggingOn; }
    void GiveUpLogOn();
    // While a window works with the session's objects across a modal loop
    // (the failed-event query), an end of the session in that loop (the
    // server lost, the frame closed) disconnects the server but keeps its
    // objects until the last such window is done with them.
    void BeginServerUse() { ++m_nServerUsers; }
    void EndServerUse();
    bool IsConnected() const;
    const CString& GetServerName() const { return m_strServerName; }
    CMainFrame* GetMainFrame() const;
    CNamedImageList* GetSmallImages() const { return m_pSmallImages.get(); }
    CUserPref* GetPreferences() const { return m_pPreferences.get(); }
    // The monitor manager of the connected server (a new reference the
    // caller releases), nil when there is none.
    CORBA::Object* DuplicateMonitorManager() const;

    const CString& GetBitmapFolder() const { return m_strBitmapFolder; }

    CCmdLineInfoMonitor m_cmdLine;
    int m_bHelpAuthorFlag = 0;

protected:
    // ---- the start (the skeleton's order) ----
    // The program folder, the preferences, the image lists, the templates.
    bool InitProgram() override;
    // The ORB and the one frame.
    bool CreateMainWindow() override;
    // The command line's connect, when it names a server, a user and a password.
    void StartProgram() override;

    // "Version <the server tool's version>".
    CString GetVersionText() const override;
    afx_msg void OnCmdConnect();
    afx_msg void OnUpdateConnect(CCmdUI* pCmdUI);
    afx_msg void OnCmdDisconnect();
    afx_msg void OnUpdateDisconnect(CCmdUI* pCmdUI);
    // Help Topics and Documentation are the skeleton's (OnHelpKey, OnHelpDocumentation).
    afx_msg void OnUpdateObjectBrowser(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void InitOrbForMonitor();
    bool FetchMonitorManager();
    bool LookUpObject(bool bCollaboration, const CString& strName);

    struct OrbRefs;
    std::unique_ptr<OrbRefs> m_refs;
    // Lets the session's server go, or keeps it while a window uses it.
    void RetireServer();

    std::unique_ptr<CRZServer> m_pServer;
    std::vector<std::unique_ptr<CRZServer>> m_retiredServers;
    int m_nServerUsers = 0;
    bool m_bLoggingOn = false;
    std::unique_ptr<CNamedImageList> m_pSmallImages;
    std::unique_ptr<CNamedImageList> m_pLargeImages;
    std::unique_ptr<CUserPref> m_pPreferences;
    CString m_strServerName;
    CString m_strBitmapFolder;
    CString m_strProgramFileName;
};

} // namespace monitor
