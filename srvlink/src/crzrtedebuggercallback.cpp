#include <srvlink2/crzrtedebuggercallback.h>

#include <srvlink2/reporter.h>

#include <memory>

namespace srvlink2 {

namespace {

const char* TextOf(const char* s)
{
    return s ? s : "";
}

} // namespace

CRZRTEDebuggerCallback::CRZRTEDebuggerCallback(const char*) {}

CRZRTEDebuggerCallback::~CRZRTEDebuggerCallback() = default;

void CRZRTEDebuggerCallback::IexceptionEvent(const char*, const char*, const char*) {}

void CRZRTEDebuggerCallback::IprintToConsole(const char*, const char*, const char*) {}

void CRZRTEDebuggerCallback::IbreakpointEvent(const char* execContext, const char* text2, const char* text3,
                                              const char* text4, const char* text5, const char* text6,
                                              const char* text7, CORBA::Long step)
{
    const HWND target = m_hWnd.load();
    if (target == nullptr || !GetReporter().IsWindow(target))
        return;
    // A place among the waiting records first (the ORB may deliver on
    // several threads at once); none left: the notice is dropped.
    if (m_pWaiting->fetch_add(1) >= kMaxWaitingRecords) {
        --*m_pWaiting;
        return;
    }
    auto info = std::make_unique<CRZRTEDebugContextInfo>();
    info->HoldPlace(m_pWaiting);
    info->m_strExecContext = TextOf(execContext);
    info->m_strText2 = TextOf(text2);
    info->m_strText3 = TextOf(text3);
    info->m_strText4 = TextOf(text4);
    info->m_strText5 = TextOf(text5);
    info->m_strText6 = TextOf(text6);
    info->m_strText7 = TextOf(text7);
    info->m_lStep = step;
    info->m_nFilled = 1;
    // The message owns the record until the window's handler takes it; a
    // window that is gone (now or before the message is handled) never
    // receives it, and the record is freed instead.
    GetReporter().PostOwnedMessage(target, WM_RTE_BREAKPOINT, 0, reinterpret_cast<LPARAM>(info.release()),
                                   FreeDebugContextInfo);
}

} // namespace srvlink2
