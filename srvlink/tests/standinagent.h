// A stand-in discovery agent for tests: an RZmi server on 127.0.0.1 that
// answers the client's calls from scripted documents and records every call,
// and calls back into the tool's listener at the address the client announced.
#pragma once

#include <rzmi/callinterpreter.h>
#include <rzmi/clientframework.h>
#include <rzmi/framework.h>
#include <rzmi/xmlserver.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace srvlink2test {

class StandInAgent : public ICallInterpreter {
public:
    // One call the agent received: the method and its parameters' value texts
    // (an array parameter's values joined by "\n"; a content type object gives its number).
    struct Received {
        std::string method;
        std::map<std::string, std::string> params;
    };

    StandInAgent();
    ~StandInAgent() override;

    // The address a discovery step would hand the wizard (the caller owns it).
    CXmlServer* Address(const char* coreObjectName = "core") const;
    UINT Port() const { return m_port; }

    CXmlResponse Call(const CXmlCall& call) override;

    // Calls the tool's listener as the agent does while it works; throws as
    // CClientFrameWork::Call does.
    CXmlResponse CallListener(const CXmlMethod& method);
    // The listener's address as the client announced it.
    std::string ListenerHost() const;
    UINT ListenerPort() const;

    std::vector<Received> Calls() const;
    int CountOf(const std::string& method) const;
    // The last call of that method (empty when none).
    Received Last(const std::string& method) const;

    // Scripted answers.
    std::string version = "4.2.0";
    std::string properties;                                   // the getAgentProperties reply text
    std::string tree;                                         // the getTreeNodes reply text
    std::vector<std::pair<std::string, std::string>> content; // name, bytes
    std::map<std::string, std::string> errors;                // method -> error description

private:
    mutable std::mutex m_lock;
    std::vector<Received> m_calls;
    std::unique_ptr<CFrameWork> m_server;
    UINT m_port = 0;
    std::unique_ptr<CClientFrameWork> m_listener;
};

} // namespace srvlink2test
