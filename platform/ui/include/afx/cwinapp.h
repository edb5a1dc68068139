// CWinApp: the application object. One per program (usually a global);
// AfxWinMain creates the QApplication, then runs InitInstance, the event loop
// (Run) and ExitInstance. Commands nobody else handles reach its message map.
#pragma once

#include <afx/ccmdtarget.h>
#include <afx/msgbox.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>
#include <win/thread.h>

class CDocTemplate;
class CDocument;
class CWnd;

class PLATFORMUI_EXPORT CWinApp : public CCmdTarget, public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override; // TRUE
    // Runs the event loop until PostQuitMessage or the main window closes.
    int Run() override;
    int ExitInstance() override;
    // Run's loop calls it when about to wait, with lCount from 0 up while it
    // returns TRUE. OnIdle(0) updates the bars of the frames through
    // ON_UPDATE_COMMAND_UI (WM_IDLEUPDATECMDUI) and asks for one more call.
    virtual BOOL OnIdle(LONG lCount);
    // Sees keyboard messages after the windows under the focus declined them.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    const char* m_pszAppName = nullptr;
    const char* m_pszExeName = nullptr;
    const char* m_pszRegistryKey = nullptr;
    const char* m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 1;

    // Settings go to HKEY_CURRENT_USER\Software\<key>\<application>\<section>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

    // A CURSOR resource (a .cur file) through the resource chain; null when
    // there is none or it is no cursor. The same resource gives the same handle.
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    // IDC_ARROW, IDC_WAIT, IDC_HAND, IDC_IBEAM, IDC_CROSS, IDC_SIZEALL, IDC_SIZENS, IDC_SIZEWE, IDC_NO
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HCURSOR LoadOEMCursor(UINT nIDCursor) const;
    // An ICON resource's handle; a standard icon's (IDI_INFORMATION, IDI_WARNING,
    // IDI_ERROR, IDI_QUESTION, IDI_APPLICATION) is its name. CStatic::SetIcon shows either.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // Document templates (document/view programs).
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // The name opened by the template whose MatchDocType is most confident
    // (the first among equals); a document already open has its frame
    // activated and is given back.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();

    DECLARE_MESSAGE_MAP()

private:
    struct Data;
    Data* m_pData;
};

PLATFORMUI_EXPORT CWinApp* AfxGetApp();
// The application's main window (of the calling thread's CWinThread).
PLATFORMUI_EXPORT CWnd* AfxGetMainWnd();
// Creates the QApplication when there is none (argc and argv must outlive
// it), installs the window layer's message boxes and registers the
// application object as the main thread's CWinThread.
PLATFORMUI_EXPORT BOOL AfxWinInit(int& argc, char** argv);
// The whole program: AfxWinInit, InitInstance, Run (when InitInstance
// succeeded), ExitInstance's result.
PLATFORMUI_EXPORT int AfxWinMain(int& argc, char** argv);
// The message-box handler that shows a real box (QMessageBox); AfxWinInit installs it.
PLATFORMUI_EXPORT int AfxQtMessageBoxHandler(const MessageBoxRequest& request);

// Cursors
PLATFORMUI_EXPORT HCURSOR SetCursor(HCURSOR hCursor);
PLATFORMUI_EXPORT HCURSOR GetCursor();
PLATFORMUI_EXPORT BOOL GetCursorPos(LPPOINT lpPoint);
#define IDC_ARROW (reinterpret_cast<LPCTSTR>(32512))
#define IDC_IBEAM (reinterpret_cast<LPCTSTR>(32513))
#define IDC_WAIT (reinterpret_cast<LPCTSTR>(32514))
#define IDC_CROSS (reinterpret_cast<LPCTSTR>(32515))
#define IDC_UPARROW (reinterpret_cast<LPCTSTR>(32516))
#define IDC_SIZENWSE (reinterpret_cast<LPCTSTR>(32642))
#define IDC_SIZENESW (reinterpret_cast<LPCTSTR>(32643))
#define IDC_SIZEWE (reinterpret_cast<LPCTSTR>(32644))
#define IDC_SIZENS (reinterpret_cast<LPCTSTR>(32645))
#define IDC_SIZEALL (reinterpret_cast<LPCTSTR>(32646))
#define IDC_NO (reinterpret_cast<LPCTSTR>(32648))
#define IDC_HAND (reinterpret_cast<LPCTSTR>(32649))
#define IDC_APPSTARTING (reinterpret_cast<LPCTSTR>(32650))
#define IDC_HELP (reinterpret_cast<LPCTSTR>(32651))
#define IDI_APPLICATION (reinterpret_cast<LPCTSTR>(32512))
#define IDI_ERROR (reinterpret_cast<LPCTSTR>(32513))
#define IDI_QUESTION (reinterpret_cast<LPCTSTR>(32514))
#define IDI_WARNING (reinterpret_cast<LPCTSTR>(32515))
#define IDI_INFORMATION (reinterpret_cast<LPCTSTR>(32516))
#define IDI_HAND IDI_ERROR
#define IDI_EXCLAMATION IDI_WARNING
#define IDI_ASTERISK IDI_INFORMATION
PLATFORMUI_EXPORT HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
