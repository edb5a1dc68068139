#include "standinagent.h"

#include <rzmi/rzmidxaexception.h>
#include <rzmi/xmlcall.h>
#include <rzmi/xmlerror.h>

#include <cstdlib>

namespace srvlink2test {

namespace {

// The value text of a variable element: a content type object's constructor
// argument, else its own text.
std::string VariableText(const CXmlVariable& v)
{
    if (RZmiDOMElement* ctor = v.GetFirstElementChild("method", "constructor")) {
        CXmlElement method(ctor, v.GetDocument());
        CXmlElement param(method.GetFirstElementChild("parameter"), v.GetDocument());
        return CXmlElement(param.GetFirstElementChild("primitive"), v.GetDocument()).GetElementValue().str();
    }
    return v.GetElementValue().str();
}

} // namespace

StandInAgent::StandInAgent() : ICallInterpreter("core", "StandInAgent")
{
    m_server = std::make_unique<CFrameWork>(this, 0, 0, 4);
    m_server->SetBindAddress("127.0.0.1");
    if (m_server->RunServer("tool"))
        m_port = m_server->GetPort();
}

StandInAgent::~StandInAgent()
{
    if (m_listener)
        m_listener->Disconnect();
    m_server->Terminate();
    m_server.reset();
}

CXmlServer* StandInAgent::Address(const char* coreObjectName) const
{
    return new CXmlServer("127.0.0.1", m_port, "standin", "StandInAgent", coreObjectName);
}

CXmlResponse StandInAgent::Call(const CXmlCall& call)
{
    CXmlMethod method = call.GetMethod();
    Received r;
    r.method = method.GetName().str();
    for (RZmiDOMElement* p = method.GetFirstElementChild("parameter"); p;
         p = method.GetNextElementChild(p, "parameter")) {
        CXmlParameter parameter(p, method.GetDocument());
        std::string text;
        std::unique_ptr<CXmlVariable> v(parameter.GetFirstVariable());
        for (int i = 0; v && i < 1000; ++i) {
            if (i > 0)
                text += "\n";
            text += VariableText(*v);
            v.reset(parameter.GetNextVariable(v.get()));
        }
        r.params[parameter.GetName().str()] = text;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(r);
    }
    CXmlResponse response;
    auto error = errors.find(r.method);
    if (error != errors.end()) {
        response.SetValue(CXmlError(error->second.c_str(), "com.example.AgentException", 1, 7));
        return response;
    }
    if (r.method == "getVersion") {
        response.SetValue(CXmlObject("java.lang.String", version.c_str()));
    } else if (r.method == "getAgentProperties") {
        response.SetValue(CXmlObject("java.lang.String", properties.c_str()));
    } else if (r.method == "getTreeNodes") {
        response.SetValue(CXmlObject("java.lang.String", tree.c_str()));
    } else if (r.method == "getContent") {
        const size_t index = static_cast<size_t>(std::atol(r.params["index"].c_str()));
        CXmlObject object("com.orrisant.YLM.Content");
        if (index < content.size()) {
            object.AddField(CXmlField("name", CXmlObject("java.lang.String", content[index].first.c_str())));
            CXmlPrimitive bytes(PT_BYTE, "");
            bytes.SetAndEncodeElementValue(reinterpret_cast<const BYTE*>(content[index].second.data()),
                                           static_cast<DWORD>(content[index].second.size()));
            object.AddField(CXmlField("value", bytes));
        }
        response.SetValue(object);
    } else {
        response.SetValue(CXmlObject("void"));
    }
    return response;
}

std::string StandInAgent::ListenerHost() const
{
    return Last("setRemoteDesigner").params["host"];
}

UINT StandInAgent::ListenerPort() const
{
    return static_cast<UINT>(std::atol(Last("setRemoteDesigner").params["port"].c_str()));
}

CXmlResponse StandInAgent::CallListener(const CXmlMethod& method)
{
    if (!m_listener) {
        m_listener = std::make_unique<CClientFrameWork>();
        m_listener->Connect(ListenerHost().c_str(), ListenerPort());
    }
    return m_listener->Call(CXmlCall(method, "core"));
}

std::vector<StandInAgent::Received> StandInAgent::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

int StandInAgent::CountOf(const std::string& method) const
{
    int n = 0;
    for (const Received& r : Calls())
        n += r.method == method ? 1 : 0;
    return n;
}

StandInAgent::Received StandInAgent::Last(const std::string& method) const
{
    const std::vector<Received> calls = Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->method == method)
            return *it;
    return {};
}

} // namespace srvlink2test
