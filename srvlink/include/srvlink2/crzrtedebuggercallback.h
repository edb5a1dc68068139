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
    // debugger window is attached (m_hWnd null or gone), nor while
    // kMaxWaitingRecords records of this servant wait for the window (a
    // record waits until the window deletes it): a map that stops faster
    // than the window follows cannot fill the tool's memory. A record that
    // cannot reach the window is freed.
    void IbreakpointEvent(const char* execContext, const char* text2, const char* text3, const char* text4,
                          const char* text5, const char* text6, const char* text7, CORBA::Long step) override;

    static constexpr int kMaxWaitingRecords = 64;

    // The debugger window; set by the creator, and cleared to stop the
    // notices (read on the ORB's threads).
    std::atomic<HWND> m_hWnd{nullptr};
    CRZRTEDebugContextInfo* m_pDebugContext = nullptr;

    // Records posted and not yet deleted.
    int WaitingRecords() const { return m_pWaiting->load(); }

private:
    std::shared_ptr<std::atomic<int>> m_pWaiting = std::make_shared<std::atomic<int>>(0);
};

} // namespace srvlink2
