// CWindowReporter: the reporter of programs with windows (reporter.h),
// put in place when the window side's library loads. Boxes go to the
// window layer's message-box handler (a box with its own caption owned by
// the application's main window), the wait cursor is the window layer's,
// the wait of a long retrieval is the wait dialog, a wait for a call on the
// windows' thread serves their events (a busy window that can be cancelled
// once it lasts), and messages reach the tools' windows on the thread of the
// Qt application.
#pragma once

#include <srvlink2/reporter.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/ccmdtarget.h>

#include <mutex>

namespace srvlink2 {

class CNWindow;

class SRVLINK2_EXPORT CWindowReporter : public Reporter {
public:
    int ShowMessage(const char* pszText, const char* pszCaption, UINT nType) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    CWaitIndication* CreateWait(CRZRelService* pOwner) override;
    CallWait WaitForCall(const std::function<bool(unsigned long nMs)>& ended, unsigned long nLimitMs,
                         const char* pszPeer, const char* pszCaption, const char* pszText) override;
    bool IsWaitingForCall() override;
    bool IsWindowThread() override;
    void PostToWindowThread(std::function<void()> fn) override;
    bool IsWindow(HWND hWnd) override;
    LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM)) override;
    HWND GetNoticeWindow() override;

private:
    CCmdTarget m_cursor; // the window layer's wait cursor is counted process-wide
    std::mutex m_noticeMutex;
    CNWindow* m_pNotice = nullptr;  // made once, kept for the process
    bool m_bWaitingForCall = false; // on the windows' thread only
};

} // namespace srvlink2
