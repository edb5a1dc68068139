// StandInAgent: a stand-in discovery agent program for the sandbox and the
// tests, grown from srvlink2's test agent. It serves one sample application
// over RZmi on 127.0.0.1 at the first free discovery port from 57005 (the
// first of the primes the wizard's search probes) and calls back into the
// tool's listener as a real agent does while it works.
//
// The sample application: a three-level object tree (schemas, their
// tables, the tables' columns), configuration properties of every value
// type (one hidden, one required without a value), definitions generated
// for the chosen tables, and, as a version-2 agent, binary files delivered
// on request (two ordinary ones and one named "../x" that a tool must refuse).
// What it does on demand is named by the values of its property "OnDemand":
//   Message        an information message before the definitions
//   ErrorMessage   an error message instead of the definitions
//   Question       a question about a business object's properties first
//   TreeError      getTreeNodes answers with an error
//   GenerateError  generateSpecs and requestContent answer with an error
//   Exit           the program ends while it generates
//
// STANDIN_AGENT_DELIVERY_DELAY_MS in its environment (at most 30000) makes
// it wait that long before it delivers what it generated, so that a test
// can stop or end it while the tool waits.
//
//   StandInAgent [--version 1|2] [--name NAME] [--start-port N] [--port-file PATH] [--log PATH]
//                [--end-with-parent]
// --port-file receives the port once the agent listens; --log one line per
// call ("<method>\t<first parameter>"). It ends on SIGTERM, on "terminate"
// with restart false, or on "Exit"; with --end-with-parent also when the
// process that started it ends (a test killed at its time limit leaves no
// agent behind).
#include <rzmi/callinterpreter.h>
#include <rzmi/clientframework.h>
#include <rzmi/framework.h>
#include <rzmi/rzmidxaexception.h>
#include <rzmi/xmlcall.h>
#include <rzmi/xmlerror.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char kAgentType[] = "com.orrisant.YXQInfrastructure.RZmiAgent";
constexpr UINT kFirstDiscoveryPort = 57005;

// Set by the signal handler and by a "terminate" call, and polled by main, which does the actual
// shutdown.
std::atomic<bool> g_stop{false};

// A signal handler may do very little, so this one just stores the flag and leaves joining threads
// and closing connections to main.
void OnSignal(int)
{
    g_stop = true;
}

// Works character by character, so the ampersands it writes are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". The apostrophe is left alone, which suits the attributes built here because they
// are all in double quotes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

// A property of the sample's configuration.
std::string Property(const char* name, int type, const char* description, bool required, bool hidden,
                     const std::vector<std::string>& defaults = {}, const std::vector<std::string>& valid = {},
                     bool multiple = false, const char* cardinality = "1")
{
    // Description and values are escaped, but name and cardinality go in as they are, so callers
    // must pass texts without markup characters.
    std::string xml = std::string("<Property Name=\"") + name + "\" description=\"" + Escape(description) +
                      "\" isRequired=\"" + (required ? "Yes" : "No") + "\" isHidden=\"" + (hidden ? "Yes" : "No") +
                      "\" isReadOnly=\"No\" isMultiple=\"" + (multiple ? "Yes" : "No") + "\" cardinality=\"" +
                      cardinality + "\"><ValidType>" + std::to_string(type) + "</ValidType>";
    // Valid values and defaults share one ValidValues element, so a default alone also opens it.
    // With neither, the element is left out: "MaxRows" gets one holding just its default 100,
    // "Notes" gets none.
    if (!valid.empty() || !defaults.empty()) {
        xml += "<ValidValues>";
        for (const std::string& v : valid)
            xml += "<Value>" + Escape(v) + "</Value>";
        for (const std::string& d : defaults)
            xml += "<DefaultValue>" + Escape(d) + "</DefaultValue>";
        xml += "</ValidValues>";
    }
    return xml + "</Property>";
}

// Builds an entry of the agent's metadata. With a null cardinality the attribute is left out
// instead of being written empty.
std::string MetaProperty(const char* name, const std::string& value, const char* cardinality = nullptr)
{
    std::string xml = std::string("<Property Name=\"") + name + "\"";
    if (cardinality != nullptr)
        xml += std::string(" cardinality=\"") + cardinality + "\"";
    return xml + "><ActualValues>" + Escape(value) + "</ActualValues></Property>";
}

// One node of the sample tree. A node's own path is its parent's path, a colon and its name, so
// the children of Orders in SALES carry the path "SALES:Orders"; top-level nodes have an empty
// path. The texts are written into the tree document unescaped and must not contain markup
// characters.
struct TreeEntry {
    const char* path; // the parent's path
    const char* name;
    const char* description;
    // Tables are generatable; schemas and columns are not.
    bool generatable;
    bool expandable;
    int nature;
};

// The sample application's objects: schemas, tables, columns.
const TreeEntry kTree[] = {
    {"", "SALES", "Sales schema", false, true, 0},
    {"", "HR", "Staff schema", false, true, 0},
    {"", "Files", "Files to read", false, true, 1},
    {"SALES", "Accounts", "Customer accounts", true, true, 0},
    {"SALES", "Addresses", "Postal addresses", true, true, 0},
    {"SALES", "Customers", "Customers", true, true, 0},
    {"SALES", "Orders", "Sales orders", true, true, 0},
    {"HR", "Employees", "Employees", true, true, 0},
    {"SALES:Accounts", "Number", "Column", false, false, 0},
    {"SALES:Accounts", "Balance", "Column", false, false, 0},
    {"SALES:Addresses", "Street", "Column", false, false, 0},
    {"SALES:Customers", "Id", "Column", false, false, 0},
    {"SALES:Customers", "Name", "Column", false, false, 0},
    {"SALES:Orders", "Id", "Column", false, false, 0},
    {"SALES:Orders", "Amount", "Column", false, false, 0},
    {"HR:Employees", "Id", "Column", false, false, 0},
};

// Compares the whole text with the pattern, ignoring case; "*" stands for any run of characters,
// also an empty one, and "?" for exactly one. Among the tables of SALES, "*d*s" finds Addresses
// and Orders but not Accounts or Customers, which have no "d".
bool Matches(const char* text, const char* pattern)
{
    if (*pattern == '\0')
        return *text == '\0';
    // A star either matches nothing more or swallows one character and is tried again. This has to
    // come before the test for the end of the text, or a trailing star would fail once the text is
    // used up.
    if (*pattern == '*')
        return Matches(text, pattern + 1) || (*text != '\0' && Matches(text + 1, pattern));
    if (*text == '\0')
        return false;
    return (*pattern == '?' ||
            std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*text))) &&
           Matches(text + 1, pattern + 1);
}

// The value text of a variable element: a content type object's constructor
// argument, else its own text.
std::string VariableText(const CXmlVariable& v)
{
    // The constructor form is the one ContentTypeParam builds: the value lies in a primitive
    // within the constructor's parameter, not directly in the object's own element.
    if (RZmiDOMElement* ctor = v.GetFirstElementChild("method", "constructor")) {
        CXmlElement method(ctor, v.GetDocument());
        CXmlElement param(method.GetFirstElementChild("parameter"), v.GetDocument());
        return CXmlElement(param.GetFirstElementChild("primitive"), v.GetDocument()).GetElementValue().str();
    }
    return v.GetElementValue().str();
}

CXmlParameter StringParam(const char* name, const std::string& value)
{
    return CXmlParameter(name, CXmlObject("java.lang.String", value.c_str()));
}

CXmlParameter NumberParam(const char* name, long value)
{
    return CXmlParameter(name, CXmlPrimitive(PT_LONG, CXmlPrimitive::ValueOf(value)));
}

// Wraps the number as an object whose constructor takes it as its one parameter, the shape that
// VariableText reads back when a tool sends a content type.
CXmlParameter ContentTypeParam(long type)
{
    CXmlMethod ctor("constructor");
    ctor.AddParameter(CXmlParameter("_vis_value", CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(type))));
    CXmlObject object("com.orrisant.YLM.ContentType");
    object.SetConstructor(ctor);
    return CXmlParameter("contentType", object);
}

// The repository text of the definitions for the chosen objects: one per
// object, named after the object's last path segment.
std::string Definitions(const std::vector<std::string>& paths)
{
    std::string text = "[ReposCopy]\nVersion = 3.0.0\n[End]\n";
    for (const std::string& path : paths) {
        // The name is what follows the last colon, or the whole path if it has none:
        // "SALES:Orders" gives "Orders", while AppSpecificInfo keeps the full path.
        const size_t colon = path.rfind(':');
        std::string name = colon == std::string::npos ? path : path.substr(colon + 1);
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        // A path such as "SALES:" leaves no name. It is skipped and the other objects are still
        // written; if no path yields a name, the text consists of the header block alone.
        if (name.empty())
            continue;
        text += "[BusinessObjectDefinition]\nName = " + name + "\nVersion = 3.0.0\nAppSpecificInfo = table=" + path +
                "\n\n";
        // Appends to the enclosing text by reference. The key flag sets both IsKey and IsRequired,
        // so of the three attributes just "Id" is required.
        auto attribute = [&](const char* attr, const char* type, bool key) {
            text += std::string("\t[Attribute]\n\tName = ") + attr + "\n\tType = " + type +
                    "\n\tCardinality = 1\n\tMaxLength = 255\n\tIsKey = " + (key ? "true" : "false") +
                    "\n\tIsForeignKey = false\n\tIsRequired = " + (key ? "true" : "false") +
                    "\n\tIsRequiredServerBound = false\n\t[End]\n\n";
        };
        attribute("Id", "String", true);
        attribute("Label", "String", false);
        attribute("ObjectEventId", "String", false);
        text += "\t[Verb]\n\tName = Create\n\t[End]\n[End]\n";
    }
    return text;
}

// Calls from the tool arrive in Call. Generation and content requests are answered at once, and a
// worker thread then does the work and calls the tool's listener. Two mutexes guard the shared
// state, m_lock and m_listenerLock. No method holds both at once, and as neither is recursive, a
// method holding one must not call another that takes it.
class SampleAgent : public ICallInterpreter {
public:
    SampleAgent(const std::string& name, int version, const std::string& logPath)
        : ICallInterpreter(name.c_str(), kAgentType),
          m_version(version),
          m_logPath(logPath)
    {}

    // The workers are joined before the listener lock is taken, because a worker still running may
    // need that lock in CallListener; taking it first could leave both waiting for ever. A
    // std::thread destroyed while joinable would also end the program.
    ~SampleAgent() override
    {
        for (std::thread& t : m_workers)
            if (t.joinable())
                t.join();
        std::lock_guard<std::mutex> guard(m_listenerLock);
        if (m_listener)
            m_listener->Disconnect();
    }

    CXmlResponse Call(const CXmlCall& call) override
    {
        CXmlMethod method = call.GetMethod();
        const std::string name = method.GetName().str();
        // Parameters are kept as name and text pairs in the order sent, since the log shows the
        // first one.
        std::vector<std::pair<std::string, std::string>> params;
        for (RZmiDOMElement* p = method.GetFirstElementChild("parameter"); p;
             p = method.GetNextElementChild(p, "parameter")) {
            CXmlParameter parameter(p, method.GetDocument());
            std::string text;
            std::unique_ptr<CXmlVariable> v(parameter.GetFirstVariable());
            // A parameter can hold several variables; their texts are joined with newlines, which
            // Lines takes apart again for generateSpecs. The bound ends the loop even if the list
            // does not.
            for (int i = 0; v && i < 1000; ++i) {
                if (i > 0)
                    text += "\n";
                text += VariableText(*v);
                // The next variable is looked up from the current one before reset deletes it.
                v.reset(parameter.GetNextVariable(v.get()));
            }
            params.emplace_back(parameter.GetName().str(), text);
        }
        Log(name, params.empty() ? std::string() : params.front().second);
        // Returns the first parameter of that name, or an empty text if there is none. Numbers
        // read from it with atol are then 0, so a content request without a contentType counts as
        // type 0.
        auto param = [&](const char* key) {
            for (const auto& p : params)
                if (p.first == key)
                    return p.second;
            return std::string();
        };
        CXmlResponse response;
        if (name == "getVersion") {
            response.SetValue(CXmlObject("java.lang.String", m_version == 2 ? "2.0.0" : "1.0.0"));
        } else if (name == "setRemoteDesigner") {
            // The new address takes effect with the next callback: dropping the connection makes
            // CallListener connect again. If a callback is under way, this waits until it has
            // returned.
            std::lock_guard<std::mutex> guard(m_listenerLock);
            m_listenerHost = param("host");
            m_listenerPort = static_cast<UINT>(std::atol(param("port").c_str()));
            m_listener.reset();
            response.SetValue(CXmlObject("void"));
        } else if (name == "getAgentProperties") {
            response.SetValue(CXmlObject("java.lang.String", PropertiesDocument().c_str()));
        } else if (name == "setAgentProperties") {
            ReadDemands(param("xmlProperties"));
            response.SetValue(CXmlObject("void"));
        } else if (name == "getTreeNodes") {
            // Demands are looked up on each call, so a tool can turn an error on or off by sending
            // the properties again.
            if (Demanded("TreeError"))
                return Error("The sample application's catalogue cannot be read.");
            response.SetValue(CXmlObject("java.lang.String", TreeDocument(param("path"), param("filter")).c_str()));
        } else if (name == "generateSpecs") {
            if (Demanded("GenerateError"))
                return Error("The sample application refuses to generate.");
            std::vector<std::string> paths = Lines(param("names"));
            // The void answer says just that the work was accepted; the definitions follow later
            // in gotBOSpecs. The paths are captured by value because this call's variables are
            // gone by the time the worker runs.
            Work([this, paths] { GenerateByCallback(paths); });
            response.SetValue(CXmlObject("void"));
        } else if (name == "requestContent") {
            if (Demanded("GenerateError"))
                return Error("The sample application refuses to deliver content.");
            const long type = std::atol(param("contentType").c_str());
            const std::vector<std::string> paths = PathsOf(param("requestDescription"));
            Work([this, type, paths] { DeliverContent(type, paths); });
            response.SetValue(CXmlObject("void"));
        } else if (name == "getContent") {
            response.SetValue(Content(std::atol(param("contentType").c_str()), std::atol(param("index").c_str())));
        } else if (name == "disconnect") {
            DropListener();
            response.SetValue(CXmlObject("void"));
        } else if (name == "terminate") {
            DropListener();
            // Told not to restart, the agent ends; else it stays for the next tool.
            if (param("restart") == "false")
                g_stop = true;
            response.SetValue(CXmlObject("void"));
        } else {
            // An unknown method gets an empty answer, not an error.
            response.SetValue(CXmlObject("void"));
        }
        return response;
    }

private:
    // The error travels as the value of an ordinary response, so nothing is thrown on the agent's
    // side.
    static CXmlResponse Error(const char* text)
    {
        CXmlResponse response;
        response.SetValue(CXmlError(text, "com.orrisant.sample.AgentException", 1, 7));
        return response;
    }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        // Empty lines are dropped: "SALES:Orders\n\nHR:Employees" gives two entries. Moving start
        // past the newline, or past the end of the text, also ends the loop for an empty text,
        // which gives no entries.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // The <Path> texts of a content request.
    static std::vector<std::string> PathsOf(const std::string& request)
    {
        std::vector<std::string> paths;
        size_t at = 0;
        for (int i = 0; i < 10000; ++i) {
            const size_t open = request.find("<Path>", at);
            if (open == std::string::npos)
                break;
            const size_t close = request.find("</Path>", open);
            if (close == std::string::npos)
                break;
            // The 6 is the length of the opening tag. The search goes on from the closing tag, and
            // an opening tag without a closing one ends the scan, keeping the paths found so far.
            paths.push_back(request.substr(open + 6, close - open - 6));
            at = close;
        }
        return paths;
    }

    std::string PropertiesDocument() const
    {
        std::string xml = "<AgentConfiguration><Body><AgentProperties>";
        xml += Property("ApplicationName", 5, "The sample application's name", true, false);
        xml += Property("Password", 8, "The application user's password", false, true);
        xml += Property("UseSsl", 1, "Connect with SSL", false, false, {"No"});
        xml += Property("MaxRows", 2, "Rows read at most", false, false, {"100"});
        xml += Property("Ratio", 3, "Sampling ratio", false, false, {"2.5"});
        xml += Property("Precision", 4, "Precision of amounts", false, false, {"0.001"});
        xml += Property("Since", 6, "Changes since", false, false, {"2026-01-01"});
        xml += Property("Notes", 7, "Notes for the generated definitions", false, false);
        xml += Property("WorkFolder", 9, "The agent's work folder", false, false, {"/tmp"});
        xml += Property("KeyFile", 10, "A key file", false, false);
        xml += Property("Options", 0, "Further options", false, false);
        xml += Property("Schemas", 5, "Schemas offered", false, false, {"SALES"}, {"SALES", "HR", "STOCK"}, true, "N");
        xml +=
            Property("Mode", 5, "How the catalogue is read", false, false, {"Fast"}, {"Fast", "Thorough"}, true, "1");
        xml += Property("Tags", 5, "Tags of the generated definitions", false, false, {}, {}, true, "N");
        xml += Property("OnDemand", 5, "What the agent does on demand (tests)", false, false, {}, {}, true, "N");
        xml += "</AgentProperties><AgentMetaData>";
        xml += MetaProperty("AgentVersion", "1.0");
        xml += MetaProperty("SearchableNodes", "true");
        xml += MetaProperty("SearchPatternDesc", "A table name; * stands for any text");
        // A version 2 agent repeats SupportedContent once for each kind of content it delivers; a
        // version 1 agent leaves the property out altogether.
        if (m_version == 2) {
            xml += MetaProperty("SupportedContent", "BusinessObject", "1");
            xml += MetaProperty("SupportedContent", "BinaryFile", "1");
        }
        xml += "</AgentMetaData></Body></AgentConfiguration>";
        return xml;
    }

    static std::string TreeDocument(const std::string& path, const std::string& filter)
    {
        std::string xml = "<Tree>";
        for (const TreeEntry& e : kTree) {
            // Lists the direct children of the path, compared exactly; the filter applies to their
            // names and does not reach deeper levels. An empty path gives the three top-level
            // nodes, an unknown one an empty Tree element.
            if (path != e.path)
                continue;
            if (!filter.empty() && !Matches(e.name, filter.c_str()))
                continue;
            xml += std::string("<Node name=\"") + e.name + "\" description=\"" + e.description + "\" isGeneratable=\"" +
                   (e.generatable ? "Yes" : "No") + "\" isExpandable=\"" + (e.expandable ? "Yes" : "No") +
                   "\" polymorphicNature=\"" + std::to_string(e.nature) + "\"/>";
        }
        return xml + "</Tree>";
    }

    // The values of OnDemand in the properties the tool sent.
    void ReadDemands(const std::string& xml)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Cleared before the search, so properties sent without OnDemand also cancel the demands
        // of an earlier call.
        m_demands.clear();
        const size_t at = xml.find("Name=\"OnDemand\"");
        if (at == std::string::npos)
            return;
        const size_t end = xml.find("</Property>", at);
        size_t pos = at;
        for (int i = 0; i < 100; ++i) {
            const size_t open = xml.find("<ActualValues>", pos);
            // Stops at the end of the OnDemand property, so that values of the properties after it
            // are not taken for demands.
            if (open == std::string::npos || open > end)
                break;
            const size_t close = xml.find("</ActualValues>", open);
            if (close == std::string::npos)
                break;
            // The 14 is the length of the opening tag, so "<ActualValues>Exit</ActualValues>" adds
            // "Exit".
            m_demands.push_back(xml.substr(open + 14, close - open - 14));
            pos = close;
        }
    }

    // The whole text must agree, including case. Workers ask at the moment they reach a step, so
    // they see the properties sent last, not those in force when they were started.
    bool Demanded(const char* what)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::string& d : m_demands)
            if (d == what)
                return true;
        return false;
    }

    void Log(const std::string& method, const std::string& first)
    {
        if (m_logPath.empty())
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        // Cut to 200 bytes and freed of tabs and newlines, so that each call stays one line with
        // one separating tab; a list of two names shows with a space between them.
        std::string shown = first.substr(0, 200);
        for (char& ch : shown)
            if (ch == '\n' || ch == '\t')
                ch = ' ';
        // The temporary stream is closed at the end of the statement, so the line is in the file
        // at once, even when the program is about to end.
        std::ofstream(m_logPath, std::ios::app) << method << "\t" << shown << "\n";
    }

    void Work(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_workers.emplace_back([fn] {
            // The pause normally lets the answer to the request go out before the first callback
            // reaches the tool.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            try {
                fn();
            } catch (...) {
                // The tool went away: nothing to tell.
            }
        });
    }

    CXmlResponse CallListener(const CXmlMethod& method)
    {
        // Held until the tool has answered, so callbacks go out one at a time and a disconnect
        // waits for the one in progress.
        std::lock_guard<std::mutex> guard(m_listenerLock);
        // Connects on first use and keeps the connection for later callbacks, until DropListener
        // or a new setRemoteDesigner discards it.
        if (!m_listener) {
            m_listener = std::make_unique<CClientFrameWork>();
            m_listener->Connect(m_listenerHost.c_str(), m_listenerPort);
        }
        return m_listener->Call(CXmlCall(method, "core"));
    }

    void DropListener()
    {
        // Host and port are kept, so a later callback would connect again to the same address.
        std::lock_guard<std::mutex> guard(m_listenerLock);
        if (m_listener)
            m_listener->Disconnect();
        m_listener.reset();
    }

    // The demands that come before the definitions; false when the agent stops instead.
    bool BeforeDelivering()
    {
        // Without the variable there is no delay and no log line. Values are clamped: 45000 gives
        // 30000, and a negative number or a text that is no number gives 0.
        if (const char* pszDelay = std::getenv("STANDIN_AGENT_DELIVERY_DELAY_MS")) {
            const long nDelay = std::clamp(std::atol(pszDelay), 0L, 30000L);
            // Logged before the sleep, so a test can see in the log that the wait has begun.
            Log("delay", std::to_string(nDelay));
            std::this_thread::sleep_for(std::chrono::milliseconds(nDelay));
        }
        if (Demanded("Exit")) {
            Log("exit", "");
            // Ends the process at once, without destructors. A normal shutdown would try to join
            // this very worker thread. The log line above is already written by then.
            std::_Exit(3);
        }
        if (Demanded("Question")) {
            CXmlMethod ask("getBOProperties");
            const std::string props =
                "<AgentProperties>" + Property("Prefix", 5, "Prefix of the attribute names", true, false, {"Sa"}) +
                Property("Verbs", 1, "Generate verbs", false, false, {"Yes"}) + "</AgentProperties>";
            ask.AddParameter(StringParam("Properties", props))
                .AddParameter(StringParam("objectDescription", "Customers"))
                .AddParameter(StringParam("contentDescription", "The table's attributes get this prefix."));
            // Blocks the worker until the tool has answered the question; the definitions wait for
            // that. The answer is logged but does not change what is generated.
            const CXmlResponse answer = CallListener(ask);
            const CXmlParameter* value = answer.GetValue();
            Log("answer", value
                              ? CXmlElement(value->GetFirstElementChild(), value->GetDocument()).GetElementValue().str()
                              : std::string());
        }
        if (Demanded("Message")) {
            CXmlMethod message("sendMessage");
            message.AddParameter(StringParam("message", "The sample application has 4 tables."))
                .AddParameter(NumberParam("flags", 0x40));
            CallListener(message);
        }
        if (Demanded("ErrorMessage")) {
            CXmlMethod message("sendMessage");
            message.AddParameter(StringParam("message", "The sample application's catalogue is locked."))
                .AddParameter(NumberParam("flags", 0x10));
            CallListener(message);
            // The error message takes the place of the definitions, so the callers send nothing
            // more. The question and the information message, if demanded, have gone out by now.
            return false;
        }
        return true;
    }

    void GenerateByCallback(const std::vector<std::string>& paths)
    {
        if (!BeforeDelivering())
            return;
        CXmlMethod specs("gotBOSpecs");
        // Sends the definitions inside the callback itself, whereas DeliverContent merely
        // announces them and the tool fetches them with getContent.
        specs.AddParameter(StringParam("reposFile", Definitions(paths)));
        CallListener(specs);
    }

    void DeliverContent(long type, const std::vector<std::string>& paths)
    {
        if (type == 0) {
            if (!BeforeDelivering())
                return;
            {
                // The lock ends before the callback. CallListener waits for the tool, and a
                // getContent that arrives meanwhile needs this lock in Content.
                std::lock_guard<std::mutex> guard(m_lock);
                m_definitions = Definitions(paths);
            }
            CXmlMethod complete("contentComplete");
            complete.AddParameter(ContentTypeParam(0))
                .AddParameter(NumberParam("length", static_cast<long>(m_definitions.size())))
                .AddParameter(NumberParam("count", 1));
            CallListener(complete);
        } else {
            CXmlMethod complete("contentComplete");
            // The demands in BeforeDelivering and the delay do not apply to the binary files;
            // GenerateError does, as Call checks it for both types.
            complete.AddParameter(ContentTypeParam(1))
                .AddParameter(NumberParam("length", 64))
                .AddParameter(NumberParam("count", static_cast<long>(Files().size())));
            CallListener(complete);
        }
    }

    static const std::vector<std::pair<std::string, std::string>>& Files()
    {
        // The position in this list is the index that getContent asks for, and the list's size is
        // the count announced in contentComplete.
        static const std::vector<std::pair<std::string, std::string>> files = {
            {"customers.csv", "id;name\n1;Ada\n2;Grace\n"},
            {"../x", "outside the destination\n"},
            {"orders.csv", "id;amount\n7;20.50\n"},
        };
        return files;
    }

    CXmlObject Content(long type, long index)
    {
        CXmlObject object("com.orrisant.YLM.Content");
        std::string name;
        std::string bytes;
        if (type == 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            // Type 0 has a single item, so the index is ignored and the name stays empty. Before
            // any definitions were generated the content is empty as well.
            bytes = m_definitions;
        } else if (index >= 0 && static_cast<size_t>(index) < Files().size()) {
            name = Files()[static_cast<size_t>(index)].first;
            bytes = Files()[static_cast<size_t>(index)].second;
        } else {
            return object;
        }
        object.AddField(CXmlField("name", CXmlObject("java.lang.String", name.c_str())));
        CXmlPrimitive value(PT_BYTE, "");
        // The length is passed explicitly, so the bytes are encoded as they are, whatever values
        // they contain.
        value.SetAndEncodeElementValue(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        object.AddField(CXmlField("value", value));
        return object;
    }

    const int m_version;
    const std::string m_logPath;
    // Guards m_demands, m_definitions and m_workers, and keeps log lines from different threads
    // apart.
    std::mutex m_lock;
    std::vector<std::string> m_demands;
    std::string m_definitions;
    // Finished workers stay here until the destructor joins them.
    std::vector<std::thread> m_workers;
    // Guards the listener's host, port and connection, and is held during a callback.
    std::mutex m_listenerLock;
    std::string m_listenerHost;
    UINT m_listenerPort = 0;
    std::unique_ptr<CClientFrameWork> m_listener;
};

} // namespace

int main(int argc, char** argv)
{
    int version = 2;
    std::string name = "SampleAgent";
    std::string portFile;
    std::string logPath;
    UINT startPort = kFirstDiscoveryPort;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the branches that need one and
        // ends as an unknown argument with exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("StandInAgent [--version 1|2] [--name NAME] [--start-port N] [--port-file PATH] [--log PATH]"
                        " [--end-with-parent]\n"
                        "A stand-in discovery agent serving a sample application on 127.0.0.1.\n");
            return 0;
        }
        if (arg == "--version" && hasValue)
            version = std::atoi(argv[++i]) == 1 ? 1 : 2;
        else if (arg == "--name" && hasValue)
            name = argv[++i];
        else if (arg == "--start-port" && hasValue)
            startPort = static_cast<UINT>(std::atol(argv[++i]));
        else if (arg == "--port-file" && hasValue)
            portFile = argv[++i];
        else if (arg == "--log" && hasValue)
            logPath = argv[++i];
        else if (arg == "--end-with-parent") {
            // The parent is read before the death signal is requested. If it ends in between, no
            // signal comes, but the process then has a new parent and the comparison shows it.
            const pid_t parent = ::getppid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The parent may have ended before the request was made.
            if (::getppid() != parent)
                return 0;
        } else {
            std::fprintf(stderr, "StandInAgent: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // By default, writing to a connection the tool has closed would kill the process; with the
    // signal ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Declared before the server that is given its address, so it outlives the server, and its
    // destructor joins the workers after the server has gone.
    SampleAgent agent(name, version, logPath);
    CFrameWork server(&agent, startPort, 0, 4);
    // The sample faces this machine only.
    server.SetBindAddress("127.0.0.1");
    // A search lists the agent by its name.
    server.SetAnnounceName(true);
    if (!server.RunServer("tool")) {
        std::fprintf(stderr, "StandInAgent: no free port from %u\n", startPort);
        return 1;
    }
    if (!portFile.empty()) {
        // Written under another name and then renamed, so that a test waiting for the file never
        // reads it half written. The stream is closed before the rename, and the port is known
        // because the server already runs.
        const std::string partial = portFile + ".part";
        std::ofstream(partial) << server.GetPort() << "\n";
        std::rename(partial.c_str(), portFile.c_str());
    }
    std::printf("StandInAgent %s listens on 127.0.0.1:%u\n", name.c_str(), server.GetPort());
    // Output to a pipe is buffered in blocks, so without the flush a reader might not see this
    // line while the agent runs.
    std::fflush(stdout);
    // The flag is polled, so the agent may take up to about 50 ms to react to a signal or a
    // terminate call.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Terminate();
    return 0;
}
