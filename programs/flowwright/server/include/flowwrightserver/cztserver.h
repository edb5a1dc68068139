// CZTServer: Flowwright's one door to the repository: the current project,
// its collaboration templates and their files, the business objects that
// ports, iterators and conditions refer to, the compiler and the Java
// translation of activity fragments. It stands on the data manager and the
// console bridge and turns their failures into the program's messages, so
// that the editor only sees true or false, lists and texts. No exception
// leaves it. Every console call is bounded by the bridge's call time-out.
// Once connected, the console is watched (the suite's CConsoleWatch asking
// the bridge's keep-alive once a second): a console silent for 2 s, and
// one that answers again, is handed to the watch handler on the window
// thread, without any window waiting for it.
#pragma once

#include <flowwrightserver/flowwrightserver_export.h>

#include <suiteconsolewatch/cconsolewatch.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <functional>
#include <memory>
#include <utility>

namespace srvlink2 {
class CRZObj;
} // namespace srvlink2

namespace flowwright {

class FLOWWRIGHTSERVER_EXPORT CZTServer {
public:
    // Turns the compiler's result text into message lines (the program sets
    // the compile-message reader; by default the text is split into lines).
    using CompileReader = std::function<void(const CString& strResult, CStringArray& lines)>;

    CZTServer() = default;
    CZTServer(const CZTServer&) = delete;
    CZTServer& operator=(const CZTServer&) = delete;
    virtual ~CZTServer();

    // The bridge started under the program's name.
    bool Init(bool bShowErrors);
    bool InitBridge(const CString& strAppName, bool bShowErrors);
    // Logs on to the console; the project current before stays current and
    // the main window is registered for the change notices.
    bool Login(bool bShowErrors);
    // Starts the bridge once, then logs on when the console is not connected.
    bool EnsureConnected(bool bShowErrors);
    bool IsBridgeInitialised() const { return m_bBridgeInit; }

    bool ListProjects(CStringArray& projects);
    CString GetCurrentProjectName();
    bool SetCurrentProjectName(const CString& strName);
    bool HasCurrentProject();

    bool GetAllTemplateNames(CStringArray& names, bool bRefresh);
    bool IsExistingTemplate(const CString& strName);
    bool GetTemplateLocation(const CString& strName, CString& strLocation);
    // Creates the template in the data manager and gives its file's place.
    // A template listing that fails stops it (the name may well exist).
    bool AddTemplate(const CString& strName, CString& strLocation);
    bool NotifyTemplateCreated(const CString& strName);
    bool NotifyTemplateModified(const CString& strName);
    bool CompileTemplate(const CString& strName, CStringArray& lines);
    bool RemoveTemplate(const CString& strName);
    bool DeleteTemplate(const CString& strName);
    bool DeleteTemplateObject(srvlink2::CRZObj* pObject, CString& strName);
    bool DeleteBO(srvlink2::CRZObj* pObject);

    bool GetBONames(CStringArray& names, bool bRefresh);
    bool GetBOVerbs(const CString& strBO, CStringArray& verbs);
    // "name::type", with a further "::" when the type is a business object.
    bool GetBOAttributes(const CString& strBO, CStringArray& attributes);
    static bool MakePortDeclaration(const CString& strPort, const CString& strType, CString& strDeclaration);
    static CString GetModelVersion() { return "3"; }
    // The fragment's Java text; on any failure the fragment unchanged.
    CString TranslateToJava(const CString& strFragment);

    // The window registered for the change notices after a log-on.
    void SetMainWindow(HWND hWnd) { m_hMainWnd = hWnd; }
    void SetCompileReader(CompileReader reader) { m_compileReader = std::move(reader); }
    // The console fell silent (false) or answers again (true): told on the
    // window thread while the console is watched.
    void SetConsoleWatchHandler(std::function<void(bool bAnswering)> handler)
    {
        m_consoleWatch.SetHandler(std::move(handler));
    }
    bool IsConsoleWatched() const { return m_consoleWatch.IsWatching(); }
    // Ends the console's watch (bounded); the program's exit.
    void StopConsoleWatch();

private:
    // 1: the listing holds the name, 0: it does not, -1: the listing failed
    // (told with message 33453).
    int FindTemplate(const CString& strName);
    bool NotifyTemplate(const CString& strName, bool bCreated);
    void StartConsoleWatch();

    bool m_bBridgeInit = false;
    HWND m_hMainWnd = nullptr;
    CompileReader m_compileReader;
    suite::CConsoleWatch m_consoleWatch;
};

} // namespace flowwright
