// The map debugger's callback: the server reports the events of a map being
// debugged. Breakpoint events go to the debugger's window as posted
// messages; exception and console events need no action.
#pragma once

#include <srvlink2/crzrtedebugcontextinfo.h>
#include <srvlink2/srvlink2_export.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZRTEDebuggerCallback : public POA_IdlStubs::IRTEDebuggerCallback {
public:
    // The name is not kept.
    explicit CRZRTEDebuggerCallback(const char* pszName = nullptr);
    ~CRZRTEDebuggerCallback() override;

    void IexceptionEvent(const char* execContext, const char* source, const char* text) override;
    void IprintToConsole(const char* execContext, const char* source, const char* text) override;
    // Posts WM_RTE_BREAKPOINT with a new record of the event to m_hWnd and
    // returns without waiting for the window. A record that cannot reach
    // the window (no window, or it is gone) is freed.
    void IbreakpointEvent(const char* execContext, const char* text2, const char* text3, const char* text4,
                          const char* text5, const char* text6, const char* text7, CORBA::Long step) override;

    // Set by the creator before the servant is activated.
    HWND m_hWnd = nullptr;
    CRZRTEDebugContextInfo* m_pDebugContext = nullptr;
};

} // namespace srvlink2
