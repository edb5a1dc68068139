#include <idlorb/orb.h>
#include <idlorb/naming.h>
#include <idlorb/wire.h>

#include <win/codepage.h>
#include <win/registry.h>

#include <omniORB4/Naming.hh>
#include <omniORB4/codeSets.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace idlorb {

// A servant served through ServantActivation, and the calls running in it.
struct ServedObject {
    std::string key; // its object id
    PortableServer::Servant servant = nullptr;
    int running = 0;
};

namespace {

std::mutex g_mutex;
CORBA::ORB_var g_orb;
PortableServer::POA_var g_root;
PortableServer::POA_var g_callbacks; // the POA of the callback servants

// The servants that ServantActivation serves, by object id. g_servedMutex
// guards the table and every ServedObject's count; g_callEnded is signalled
// whenever a call in one of them ends.
std::mutex g_servedMutex;
std::condition_variable g_callEnded;
std::map<std::string, std::shared_ptr<ServedObject>> g_served;
unsigned long long g_nextObjectId = 0;
// The servants whose calls run on this thread (a deactivation from within
// one of them must not wait for itself).
thread_local std::vector<const ServedObject*> t_callsOnThisThread;

std::string idKey(const PortableServer::ObjectId& oid)
{
    return std::string(reinterpret_cast<const char*>(oid.NP_data()), oid.length());
}

// Admits each call to a callback servant: the servant while it is served
// (counting the call until postinvoke), OBJECT_NOT_EXIST once it is not.
// Both run on the thread of the call.
class CallGuard : public PortableServer::ServantLocator {
public:
    PortableServer::Servant preinvoke(const PortableServer::ObjectId& oid, PortableServer::POA_ptr, const char*,
                                      PortableServer::ServantLocator::Cookie& cookie) override
    {
        std::lock_guard lock(g_servedMutex);
        auto it = g_served.find(idKey(oid));
        if (it == g_served.end())
            throw CORBA::OBJECT_NOT_EXIST(omni::OBJECT_NOT_EXIST_NoMatch, CORBA::COMPLETED_NO);
        ++it->second->running;
        t_callsOnThisThread.push_back(it->second.get());
        // The call's own share keeps the count alive past a deactivation
        // that stopped waiting.
        cookie = new std::shared_ptr<ServedObject>(it->second);
        return it->second->servant;
    }

    void postinvoke(const PortableServer::ObjectId&, PortableServer::POA_ptr, const char*,
                    PortableServer::ServantLocator::Cookie cookie, PortableServer::Servant) override
    {
        std::unique_ptr<std::shared_ptr<ServedObject>> served(static_cast<std::shared_ptr<ServedObject>*>(cookie));
        {
            std::lock_guard lock(g_servedMutex);
            --(*served)->running;
            auto mine = std::find(t_callsOnThisThread.rbegin(), t_callsOnThisThread.rend(), served->get());
            if (mine != t_callsOnThisThread.rend())
                t_callsOnThisThread.erase(std::next(mine).base());
        }
        // The servant may be freed from here on: nothing below touches it.
        g_callEnded.notify_all();
    }
};

std::string readString(HKEY key, const char* name, const std::string& fallback)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return fallback;
    std::string value(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()), &size) != ERROR_SUCCESS)
        return fallback;
    value.resize(std::min<size_t>(size, value.size()));
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    return value;
}

unsigned long readDword(HKEY key, const char* name, unsigned long fallback)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return fallback;
    return value;
}

std::vector<std::string> splitMasks(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t' || c == ';') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// The host of a corbaloc address "corbaloc::[1.2@]host:port/Key" or
// "corbaloc:iiop:host:port/Key"; empty when the address has another form.
std::string corbalocHost(const std::string& address)
{
    std::string rest;
    if (address.rfind("corbaloc::", 0) == 0) {
        rest = address.substr(10);
    } else if (address.rfind("corbaloc:iiop:", 0) == 0) {
        rest = address.substr(14);
    } else {
        return {};
    }
    rest = rest.substr(0, rest.find_first_of("/,"));
    if (auto at = rest.find('@'); at != std::string::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[')
        return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

CosNaming::Name engineName(std::string_view serverName)
{
    CosNaming::Name name;
    name.length(1);
    name[0].id = CORBA::string_dup(std::string(serverName).c_str());
    name[0].kind = CORBA::string_dup(kEngineKind);
    return name;
}

// The Naming Service's root context, narrowed once per ORB (narrowing a
// corbaloc reference asks the Naming Service itself, a round trip).
CosNaming::NamingContext_var g_naming;

// The time-outs in force (what omniORB was last told).
std::atomic<unsigned long> g_connectTimeoutMs{0};
std::atomic<unsigned long> g_callTimeoutMs{0};

CosNaming::NamingContext_ptr rootContext()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!CORBA::is_nil(g_naming.in()))
            return CosNaming::NamingContext::_duplicate(g_naming.in());
    }
    CORBA::Object_var obj = orb()->resolve_initial_references("NameService");
    // The Naming Service answers at once or not at all: its calls (the
    // narrow's round trip among them) are bounded by the probe time-out,
    // so that a Naming Service that accepts connections but does not answer
    // (stopped, hung) fails a look-up within seconds instead of the call
    // time-out meant for the server's long operations.
    const unsigned long probeMs = probeTimeoutMs();
    if (probeMs != 0)
        omniORB::setClientCallTimeout(obj.in(), probeMs);
    CosNaming::NamingContext_var ctx = CosNaming::NamingContext::_narrow(obj.in());
    if (CORBA::is_nil(ctx.in()))
        throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
    if (probeMs != 0)
        omniORB::setClientCallTimeout(ctx.in(), probeMs);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!CORBA::is_nil(g_orb.in()))
        g_naming = CosNaming::NamingContext::_duplicate(ctx.in());
    return ctx._retn();
}

// Forgets the cached root context (it failed: the next use narrows anew).
void forgetRootContext(CosNaming::NamingContext_ptr failed)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!CORBA::is_nil(g_naming.in()) && g_naming->_is_equivalent(failed))
        g_naming = CosNaming::NamingContext::_nil();
}

std::string systemText(const CORBA::SystemException& e)
{
    return std::string(e._name()) + " (minor " + std::to_string(e.minor()) + ")";
}

// The Naming Service's address the ORB started with (its corbaloc text).
std::string g_nameService;

// Why the look-up of a server failed at the Naming Service, in words a
// person can act on; the text names the server, as every bind failure does.
std::string namingFailureText(const std::string& server, const CORBA::SystemException& e)
{
    std::string address;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        address = g_nameService;
    }
    const std::string at = (address.empty() ? "The Naming Service" : "The Naming Service at " + address) +
                           ", asked for server \"" + server + "\",";
    if (isCallTimeout(e))
        return at + " did not answer in time.";
    if (CORBA::TRANSIENT::_downcast(&e) != nullptr && e.minor() == omni::TRANSIENT_ConnectFailed)
        return at + " cannot be connected to: nothing answers at that address, or the host cannot be reached.";
    return at + " cannot be reached: " + systemText(e) + ".";
}

} // namespace

OrbSettings loadSettings()
{
    OrbSettings s;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return s;
    s.nameService = readString(key, "NameService", s.nameService);
    s.callbackClients = readString(key, "CallbackClients", s.callbackClients);
    s.callbackEndPoint = readString(key, "CallbackEndPoint", s.callbackEndPoint);
    s.connectTimeoutMs = readDword(key, "ConnectTimeout", s.connectTimeoutMs);
    s.callTimeoutMs = readDword(key, "CallTimeout", s.callTimeoutMs);
    RegCloseKey(key);
    return s;
}

std::vector<std::string> serverTransportRules(const OrbSettings& settings)
{
    std::vector<std::string> masks = splitMasks(settings.callbackClients);
    if (masks.empty()) {
        masks.push_back("localhost");
        std::string host = corbalocHost(settings.nameService);
        if (!host.empty() && host != "localhost")
            masks.push_back(host);
    }
    std::vector<std::string> rules;
    bool any = false;
    for (const std::string& m : masks) {
        if (m == "*")
            any = true;
        rules.push_back(m + " unix,tcp,ssl");
    }
    if (!any)
        rules.push_back("* none");
    return rules;
}

std::vector<std::string> filterOrbArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && (args[i] == "-ORBbackCompat" || args[i] == "-ORBnullString")) {
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
                ++i;
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

std::string orbCharCodeSetName(std::string_view codeset)
{
    std::string n;
    for (unsigned char c : codeset) {
        if (c != '-' && c != '_' && c != ' ')
            n += static_cast<char>(std::toupper(c));
    }
    if (n == "UTF8" || n == "ASCII" || n == "USASCII" || n == "ANSIX3.41968" || n == "646")
        return "UTF-8";
    if (n == "LATIN1")
        return "ISO-8859-1";
    auto number = [&](std::string_view prefix) -> std::string {
        if (!n.starts_with(prefix) || n.size() == prefix.size() || n.size() > prefix.size() + 2)
            return {};
        std::string digits = n.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            return {};
        return digits;
    };
    if (std::string part = number("ISO8859"); !part.empty() && std::stoi(part) >= 1 && std::stoi(part) <= 16)
        return "ISO-8859-" + std::to_string(std::stoi(part));
    for (std::string_view prefix : {"WINDOWS", "CP"}) {
        if (n.size() == prefix.size() + 4 && n.starts_with(prefix) && n.substr(prefix.size(), 3) == "125" &&
            n.back() >= '0' && n.back() <= '8')
            return "windows-125" + std::string(1, n.back());
    }
    return {};
}

std::string localeCodeset()
{
    // The character set the tools' narrow strings are in: the native code
    // page of the platform layer, taken from the environment's locale.
    return AfxGetNativeCodeset();
}

std::vector<std::pair<std::string, std::string>> orbInitOptions(const std::vector<std::string>& args,
                                                                const OrbSettings& settings, std::string_view codeset)
{
    std::vector<std::pair<std::string, std::string>> opts;
    opts.emplace_back("InitRef", "NameService=" + settings.nameService);
    for (const std::string& rule : serverTransportRules(settings))
        opts.emplace_back("serverTransportRule", rule);
    if (!settings.callbackEndPoint.empty())
        opts.emplace_back("endPoint", settings.callbackEndPoint);
    if (settings.connectTimeoutMs)
        opts.emplace_back("clientConnectTimeOutPeriod", std::to_string(settings.connectTimeoutMs));
    if (settings.callTimeoutMs)
        opts.emplace_back("clientCallTimeOutPeriod", std::to_string(settings.callTimeoutMs));
    // A retrieval of a few thousand relationship instances (their
    // participants with four dates each) passes omniORB's default of 2 MB a
    // message; both ends take messages of up to 64 MB.
    opts.emplace_back("giopMaxMsgSize", std::to_string(64UL * 1024 * 1024));

    // omniORB's own default is ISO-8859-1; an explicit choice wins (the
    // option table would override the environment's).
    const bool chosen =
        std::find(args.begin() + std::min<size_t>(1, args.size()), args.end(), "-ORBnativeCharCodeSet") != args.end() ||
        std::getenv("ORBnativeCharCodeSet") != nullptr;
    if (!chosen) {
        const std::string name = orbCharCodeSetName(codeset);
        if (!name.empty() && omni::omniCodeSet::getNCS_C(name.c_str()))
            opts.emplace_back("nativeCharCodeSet", name);
        else
            omniORB::logs(1, ("The locale's character set " + std::string(codeset) +
                              " is not one the ORB converts; narrow strings are sent as ISO-8859-1.")
                                 .c_str());
    }
    return opts;
}

CORBA::ORB_var initOrb(const std::vector<std::string>& args, const OrbSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!CORBA::is_nil(g_orb.in()))
        return CORBA::ORB::_duplicate(g_orb.in());

    std::vector<std::string> filtered = filterOrbArguments(args);
    if (filtered.empty())
        filtered.push_back("tool");
    const std::vector<std::pair<std::string, std::string>> opts = orbInitOptions(filtered, settings, localeCodeset());
    std::vector<char*> argv;
    for (std::string& a : filtered)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(filtered.size());

    // The option table ORB_init reads: name/value pairs, ended by a null pair.
    std::unique_ptr<const char*[][2]> flat(new const char*[opts.size() + 1][2]);
    for (size_t i = 0; i < opts.size(); ++i) {
        flat[i][0] = opts[i].first.c_str();
        flat[i][1] = opts[i].second.c_str();
    }
    flat[opts.size()][0] = nullptr;
    flat[opts.size()][1] = nullptr;

    CORBA::ORB_var o = CORBA::ORB_init(argc, argv.data(), "omniORB4", flat.get());
    g_nameService = settings.nameService;
    g_connectTimeoutMs = settings.connectTimeoutMs;
    g_callTimeoutMs = settings.callTimeoutMs;
    // Message dumps would put passwords into the log (see kMaxOrbTraceLevel).
    if (omniORB::traceLevel > kMaxOrbTraceLevel) {
        omniORB::traceLevel = kMaxOrbTraceLevel;
        if (omniORB::trace(1))
            omniORB::logs(1, "The ORB's trace level is lowered to 24: higher levels write message contents.");
    }
    CORBA::Object_var poaObj = o->resolve_initial_references("RootPOA");
    PortableServer::POA_var root = PortableServer::POA::_narrow(poaObj.in());
    PortableServer::POAManager_var manager = root->the_POAManager();

    // The callback servants' POA: ids of our own, no active object map, every
    // call admitted by the call guard.
    CORBA::PolicyList policies;
    policies.length(3);
    policies[0] = root->create_id_assignment_policy(PortableServer::USER_ID);
    policies[1] = root->create_servant_retention_policy(PortableServer::NON_RETAIN);
    policies[2] = root->create_request_processing_policy(PortableServer::USE_SERVANT_MANAGER);
    PortableServer::POA_var callbacks = root->create_POA("Callbacks", manager.in(), policies);
    for (CORBA::ULong i = 0; i < policies.length(); ++i)
        policies[i]->destroy();
    // Local objects are not reference counted (their _remove_ref does
    // nothing): one guard serves every ORB the process starts.
    static CallGuard* const guard = new CallGuard;
    callbacks->set_servant_manager(guard);

    manager->activate();
    g_root = root._retn();
    g_callbacks = callbacks._retn();
    g_orb = o._retn();
    return CORBA::ORB::_duplicate(g_orb.in());
}

CORBA::ORB_var orb()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!CORBA::is_nil(g_orb.in()))
            return CORBA::ORB::_duplicate(g_orb.in());
    }
    return initOrb({"tool"}, loadSettings());
}

Timeouts timeouts()
{
    return {g_connectTimeoutMs, g_callTimeoutMs};
}

void setTimeouts(const Timeouts& timeouts)
{
    omniORB::setClientConnectTimeout(static_cast<CORBA::ULong>(timeouts.connectMs));
    omniORB::setClientCallTimeout(static_cast<CORBA::ULong>(timeouts.callMs));
    g_connectTimeoutMs = timeouts.connectMs;
    g_callTimeoutMs = timeouts.callMs;
}

unsigned long probeTimeoutMs()
{
    const unsigned long connect = g_connectTimeoutMs;
    const unsigned long call = g_callTimeoutMs;
    if (connect == 0 || call == 0)
        return connect + call; // the one that is set, or none
    return std::min(connect, call);
}

bool isCallTimeout(const CORBA::SystemException& e)
{
    // omniORB raises TIMEOUT, or TRANSIENT when configured as older versions did.
    if (CORBA::TIMEOUT::_downcast(&e) != nullptr)
        return e.minor() == omni::TIMEOUT_CallTimedOutOnClient;
    return CORBA::TRANSIENT::_downcast(&e) != nullptr && e.minor() == omni::TRANSIENT_CallTimedout;
}

CORBA::Object_ptr copyReference(CORBA::Object_ptr ref)
{
    if (CORBA::is_nil(ref))
        return CORBA::Object::_nil();
    // A reference made anew from the object's address is an object of its
    // own for omniORB (its own time-out) on the same connection.
    CORBA::ORB_var o = orb();
    CORBA::String_var address = o->object_to_string(ref);
    return o->string_to_object(address.in());
}

bool orbRunning()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return !CORBA::is_nil(g_orb.in());
}

void shutdownOrb()
{
    CORBA::ORB_var o;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (CORBA::is_nil(g_orb.in()))
            return;
        o = g_orb._retn();
        g_naming = CosNaming::NamingContext::_nil();
        g_root = PortableServer::POA::_nil();
        g_callbacks = PortableServer::POA::_nil();
    }
    // Shut down (waiting for the calls being served), then destroy. A thread
    // that still holds the ORB from orb() keeps the object alive and gets
    // BAD_INV_ORDER or OBJECT_NOT_EXIST from it from now on.
    try {
        o->shutdown(true);
    } catch (const CORBA::Exception&) {}
    try {
        o->destroy();
    } catch (const CORBA::Exception&) {}
}

BindFailure::BindFailure(std::string serverName, const std::string& message)
    : std::runtime_error(message),
      m_server(std::move(serverName))
{}

IdlStubs::IEngine_ptr bindEngine(std::string_view serverName, bool verify)
{
    std::string server(serverName);
    if (server.empty())
        throw BindFailure(server, "No server name was given.");
    try {
        CORBA::Object_var obj;
        try {
            CosNaming::NamingContext_var root = rootContext();
            CosNaming::Name name = engineName(server);
            try {
                obj = root->resolve(name);
            } catch (const CORBA::SystemException&) {
                // The Naming Service may have been restarted: once more, anew.
                forgetRootContext(root.in());
                root = rootContext();
                obj = root->resolve(name);
            }
        } catch (const CORBA::SystemException& e) {
            throw BindFailure(server, namingFailureText(server, e));
        }
        IdlStubs::IEngine_var engine = IdlStubs::IEngine::_narrow(obj.in());
        if (CORBA::is_nil(engine.in()))
            throw BindFailure(server, "The object registered as server \"" + server + "\" is not a server.");
        // A registration can outlive its server: ask the server itself, so that
        // a bind to a server that is gone fails here and not at the first call.
        // Bounded by the probe time-out: a server that does not answer fails
        // the bind within seconds.
        if (verify && withCallTimeout<IdlStubs::IEngine>(engine.in(), probeTimeoutMs())->_non_existent())
            throw BindFailure(server, "Server \"" + server + "\" is no longer running.");
        return engine._retn();
    } catch (const CosNaming::NamingContext::NotFound&) {
        throw BindFailure(server, "No server named \"" + server + "\" is registered with the Naming Service.");
    } catch (const CosNaming::NamingContext::InvalidName&) {
        throw BindFailure(server, "\"" + server + "\" is not a valid server name.");
    } catch (const CosNaming::NamingContext::CannotProceed&) {
        throw BindFailure(server, "The naming service cannot look up server \"" + server + "\".");
    } catch (const CORBA::SystemException& e) {
        throw BindFailure(server, "Server \"" + server + "\" cannot be reached: " + systemText(e) + ".");
    }
}

namespace {

// The names of the root context's objects whose kind matches, in the
// Naming Service's order.
std::vector<std::string> listRootBindings(const std::function<bool(const char*)>& kindMatches, std::string* error)
{
    std::vector<std::string> names;
    try {
        CosNaming::NamingContext_var root = rootContext();
        CosNaming::BindingList_var list;
        CosNaming::BindingIterator_var it;
        root->list(1000, list.out(), it.out());
        auto take = [&](const CosNaming::BindingList& bl) {
            for (CORBA::ULong i = 0; i < bl.length(); ++i) {
                const CosNaming::Binding& b = bl[i];
                if (b.binding_type == CosNaming::nobject && b.binding_name.length() == 1 &&
                    kindMatches(b.binding_name[0].kind.in()))
                    names.emplace_back(b.binding_name[0].id.in());
            }
        };
        take(list.in());
        if (!CORBA::is_nil(it.in())) {
            // Bounded: a naming context holds far fewer entries than this.
            for (int round = 0; round < 1000; ++round) {
                CosNaming::BindingList_var more;
                if (!it->next_n(1000, more.out()))
                    break;
                take(more.in());
            }
            it->destroy();
        }
    } catch (const CORBA::SystemException& e) {
        if (error)
            *error = "The naming service cannot be reached: " + systemText(e) + ".";
        return {};
    } catch (const CORBA::UserException& e) {
        if (error)
            *error = std::string("The naming service refused the listing: ") + e._name() + ".";
        return {};
    }
    if (error)
        error->clear();
    return names;
}

} // namespace

std::vector<std::string> listServers(std::string* error)
{
    std::vector<std::string> names =
        listRootBindings([](const char* kind) { return std::string_view(kind) == kEngineKind; }, error);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listRegistered(std::string_view kind, std::string* error)
{
    return listRootBindings(
        [kind](const char* listed) {
            const std::string_view other(listed);
            return other.size() == kind.size() &&
                   std::equal(other.begin(), other.end(), kind.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) ==
                              std::tolower(static_cast<unsigned char>(b));
                   });
        },
        error);
}

void registerEngine(std::string_view serverName, CORBA::Object_ptr engine)
{
    CosNaming::NamingContext_var root = rootContext();
    root->rebind(engineName(serverName), engine);
}

void unregisterEngine(std::string_view serverName) noexcept
{
    try {
        CosNaming::NamingContext_var root = rootContext();
        root->unbind(engineName(serverName));
    } catch (const CORBA::Exception&) {}
}

ServantActivation::ServantActivation(PortableServer::Servant servant)
{
    orb();
    PortableServer::POA_var callbacks;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        callbacks = PortableServer::POA::_duplicate(g_callbacks.in());
    }
    if (CORBA::is_nil(callbacks.in())) // shut down meanwhile
        throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO);
    auto served = std::make_shared<ServedObject>();
    served->servant = servant;
    {
        std::lock_guard lock(g_servedMutex);
        served->key = "cb" + std::to_string(++g_nextObjectId);
        g_served.emplace(served->key, served);
    }
    try {
        PortableServer::ObjectId_var oid = PortableServer::string_to_ObjectId(served->key.c_str());
        m_ref = callbacks->create_reference_with_id(oid.in(), servant->_mostDerivedRepoId());
    } catch (...) {
        std::lock_guard lock(g_servedMutex);
        g_served.erase(served->key);
        throw;
    }
    m_served = std::move(served);
}

ServantActivation::~ServantActivation()
{
    deactivate();
}

bool ServantActivation::deactivate() noexcept
{
    if (!m_served)
        return true;
    std::shared_ptr<ServedObject> served = std::move(m_served);
    m_ref = CORBA::Object::_nil();

    std::unique_lock lock(g_servedMutex);
    g_served.erase(served->key);
    // From within one of the servant's own calls: that call is still on
    // this thread's stack, so waiting for it would only time out.
    const int own = static_cast<int>(std::count(t_callsOnThisThread.begin(), t_callsOnThisThread.end(), served.get()));
    if (g_callEnded.wait_for(lock, std::chrono::milliseconds(kReleaseWaitMs), [&] { return served->running <= own; }) &&
        own == 0)
        return true;
    if (own == 0)
        std::fprintf(stderr, "idlorb: a call in a deactivated servant did not end within %d ms\n", kReleaseWaitMs);
    return false;
}

} // namespace idlorb
