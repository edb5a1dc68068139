// A tool window for tests that records the data managers' object messages
// it receives (message, kind, object name, the thread that handled it), and
// the map debugger's breakpoint notices (the record taken over and kept).
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crzrtedebugcontextinfo.h>

#include <afx/cwnd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace srvlink2test {

using namespace srvlink2;

class CRecordingWnd : public CWnd {
public:
    struct Received {
        UINT message;
        WPARAM kind;
        std::string name;
        std::thread::id thread;
    };
    std::vector<Received> received;
    // Each breakpoint message's record, with its wParam.
    struct Breakpoint {
        WPARAM wParam;
        std::unique_ptr<CRZRTEDebugContextInfo> info;
    };
    std::vector<Breakpoint> breakpoints;

protected:
    afx_msg LRESULT OnObject(WPARAM wParam, LPARAM lParam)
    {
        auto* object = reinterpret_cast<CRZObj*>(lParam);
        received.push_back({static_cast<UINT>(GetCurrentMessage()->message), wParam,
                            object ? std::string(object->name(RZ_NAME_FORM)) : std::string(),
                            std::this_thread::get_id()});
        return 0;
    }
    afx_msg LRESULT OnBreakpoint(WPARAM wParam, LPARAM lParam)
    {
        auto* info = reinterpret_cast<CRZRTEDebugContextInfo*>(lParam);
        breakpoints.push_back({wParam, std::unique_ptr<CRZRTEDebugContextInfo>(info)});
        received.push_back({static_cast<UINT>(GetCurrentMessage()->message), wParam,
                            info ? std::string(info->m_strExecContext) : std::string(), std::this_thread::get_id()});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_MESSAGE(WM_DM_UPDATEOBJECT, OnObject)
    ON_MESSAGE(WM_DM_CREATEOBJECT, OnObject)
    ON_MESSAGE(WM_DM_DELETEOBJECT, OnObject)
    ON_MESSAGE(WM_RTE_BREAKPOINT, OnBreakpoint)
END_MESSAGE_MAP()

} // namespace srvlink2test
