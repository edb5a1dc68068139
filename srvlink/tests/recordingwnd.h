// A tool window for tests that records the data managers' object messages
// it receives (message, kind, object name, the thread that handled it), the
// map debugger's breakpoint notices (the record taken over and kept), and
// the discovery agent listener's messages (with a hook that answers them).
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzpxklistener.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crzrtedebugcontextinfo.h>

#include <afx/cwnd.h>

#include <functional>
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

    // One listener message: the texts it carried (copied while handled) or its numbers.
    struct AgentMessage {
        UINT message;
        std::string text;  // wParam text (empty for content complete)
        std::string text2; // lParam text of properties wanted
        WPARAM wParam;
        LPARAM lParam;
        std::thread::id thread;
    };
    std::vector<AgentMessage> agentMessages;
    // Called while a listener message is handled (the wizard's part).
    std::function<void(UINT)> onAgentMessage;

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
    afx_msg LRESULT OnAgentText(WPARAM wParam, LPARAM lParam)
    {
        const UINT message = GetCurrentMessage()->message;
        const char* text = reinterpret_cast<const char*>(wParam);
        const char* text2 = message == WM_PXK_PROPERTIES_WANTED ? reinterpret_cast<const char*>(lParam) : nullptr;
        agentMessages.push_back(
            {message, text ? text : "", text2 ? text2 : "", wParam, lParam, std::this_thread::get_id()});
        if (onAgentMessage)
            onAgentMessage(message);
        return 0;
    }
    afx_msg LRESULT OnAgentNumbers(WPARAM wParam, LPARAM lParam)
    {
        agentMessages.push_back(
            {static_cast<UINT>(GetCurrentMessage()->message), "", "", wParam, lParam, std::this_thread::get_id()});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_MESSAGE(WM_DM_UPDATEOBJECT, OnObject)
    ON_MESSAGE(WM_DM_CREATEOBJECT, OnObject)
    ON_MESSAGE(WM_DM_DELETEOBJECT, OnObject)
    ON_MESSAGE(WM_RTE_BREAKPOINT, OnBreakpoint)
    ON_MESSAGE(WM_PXK_PROPERTIES_WANTED, OnAgentText)
    ON_MESSAGE(WM_PXK_SPECS_READY, OnAgentText)
    ON_MESSAGE(WM_PXK_MESSAGE_SHOWN, OnAgentText)
    ON_MESSAGE(WM_PXK_CONTENT_COMPLETE, OnAgentNumbers)
END_MESSAGE_MAP()

} // namespace srvlink2test
