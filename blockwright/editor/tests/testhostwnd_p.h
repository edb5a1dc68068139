// The test host: a frame window of ours standing for the host program's
// main window. It records every message a fragment sends its host, with the
// fragment name and the text, and answers as the test sets.
#pragma once

#include <blockwright/aemessages.h>

#include <afx/cframewnd.h>
#include <afx/cwinapp.h>

#include <map>
#include <string>
#include <vector>

namespace blockwrighttest {

struct HostMessage {
    UINT nMessage = 0;
    std::string name;
    std::string text;
    bool operator==(const HostMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HostMessage& m)
{
    return out << std::hex << "0x" << m.nMessage << std::dec << " \"" << m.name << "\" \"" << m.text << "\"";
}

// Made with new; DestroyWindow deletes it.
class CTestHostWnd : public CFrameWnd {
public:
    CTestHostWnd()
    {
        Create(nullptr, "Test host");
        static CWinThread s_thread;
        CWinThread* pThread = AfxGetThread();
        if (pThread == nullptr) {
            AfxSetThread(&s_thread);
            pThread = &s_thread;
        }
        m_pPreviousMain = pThread->m_pMainWnd;
        pThread->m_pMainWnd = this;
    }
    ~CTestHostWnd() override
    {
        if (CWinThread* pThread = AfxGetThread(); pThread != nullptr && pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = m_pPreviousMain;
    }

    // The host messages received so far, oldest first.
    std::vector<HostMessage> m_messages;
    // Answers by message and fragment name ("" for any fragment); 0 otherwise.
    std::map<std::pair<UINT, std::string>, LRESULT> m_answers;

    std::vector<UINT> Kinds() const
    {
        std::vector<UINT> kinds;
        for (const HostMessage& m : m_messages)
            kinds.push_back(m.nMessage);
        return kinds;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= blockwright::WM_AE_QUERYCLOSE && message <= blockwright::WM_AE_OUTPUTTEXT) {
            HostMessage m{message, wParam != 0 ? reinterpret_cast<const char*>(wParam) : "", ""};
            if (message != blockwright::WM_AE_QUERYCLOSE && message != blockwright::WM_AE_CLOSED && lParam != 0)
                m.text = reinterpret_cast<const char*>(lParam);
            m_messages.push_back(m);
            if (auto it = m_answers.find({message, m.name}); it != m_answers.end())
                return it->second;
            if (auto it = m_answers.find({message, std::string()}); it != m_answers.end())
                return it->second;
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

private:
    CWnd* m_pPreviousMain = nullptr;
};

} // namespace blockwrighttest
