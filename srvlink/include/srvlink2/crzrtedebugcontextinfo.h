// The record of one breakpoint event of the map debugger, handed from the
// ORB's thread to the debugger's window as the lParam of a posted message.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <atomic>
#include <memory>

namespace srvlink2 {

// Message posted to the debugger's window for each breakpoint event:
// wParam 0, lParam a new CRZRTEDebugContextInfo that the window then owns.
inline constexpr UINT WM_RTE_BREAKPOINT = 0x5F4;

class SRVLINK2_EXPORT CRZRTEDebugContextInfo {
public:
    CRZRTEDebugContextInfo();
    CRZRTEDebugContextInfo(const CRZRTEDebugContextInfo& other);
    CRZRTEDebugContextInfo& operator=(const CRZRTEDebugContextInfo& other);
    ~CRZRTEDebugContextInfo();

    // The event's seven texts, in the order the server sends them.
    CString m_strExecContext;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    CString m_strText7;
    // The event's number argument.
    long m_lStep = 0;
    // 1 once the record holds an event.
    int m_nFilled = 0;

    // The record takes over one place already counted in waiting (the
    // records waiting for one window) and gives it back when deleted; a
    // copy holds no place.
    void HoldPlace(std::shared_ptr<std::atomic<int>> waiting);

private:
    std::shared_ptr<std::atomic<int>> m_pWaiting;
};

// Deletes a record passed as lParam; the deleter of a posted breakpoint
// message that never reaches its window.
SRVLINK2_EXPORT void FreeDebugContextInfo(LPARAM lParam);

} // namespace srvlink2
