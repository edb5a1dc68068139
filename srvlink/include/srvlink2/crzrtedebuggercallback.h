// The map debugger's callback: the server reports the events of a map being
// debugged. Breakpoint events go to the debugger's window as posted
// messages; exception and console events need no action.
#pragma once

#include <srvlink2/crzrtedebugcontextinfo.h>
#include <srvlink2/srvlink2_export.h>

#include <IdlStubs.hh>

#include <atomic>
#include <memory>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZRTEDebuggerCallback : public POA_IdlStubs::IRTEDebuggerCallback {
public:
    // The name is not kept.
    explicit CRZRTEDebuggerCallback(const char* pszName = nullptr);
    ~CRZRTEDebuggerCallback() override;

    void IexceptionEvent(const char* execContext, const char* source, const char* text) override;
    void IprintToConsole(const char* execContext, const char* source, const char* text) override;
    // Posts WM_RTE_BREAKPOINT with a new record of the event to m_hWnd and
    // returns without waiting for the window. Nothing is posted while no
    // window is attached (m_hWnd unset or gone), nor while
    // kMaxWaitingBreakpoints records wait for the window already (a window
    // that does not take its messages cannot make the server's events pile
    // up without end). A record that cannot reach the window is freed.
    void IbreakpointEvent(const char* execContext, const char* text2, const char* text3, const char* text4,
                          const char* text5, const char* text6, const char* text7, CORBA::Long step) override;

    // How many breakpoint records may wait for the window at one time.
    static constexpr int kMaxWaitingBreakpoints = 64;
    // The records posted that the window's thread has not dispatched yet.
    int GetWaitingBreakpoints() const { return m_pWaiting->load(); }

    // Set by the creator before the servant is activated.
    HWND m_hWnd = nullptr;
    CRZRTEDebugContextInfo* m_pDebugContext = nullptr;

private:
    // Shared with the window thread's count-down of each posted record, which
    // may run after the servant is gone.
    std::shared_ptr<std::atomic<int>> m_pWaiting = std::make_shared<std::atomic<int>>(0);
};

} // namespace srvlink2
