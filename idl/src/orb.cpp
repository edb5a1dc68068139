#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <win/registry.h>

#include <omniORB4/Naming.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace idlorb {
namespace {

std::mutex g_mutex;
CORBA::ORB_var g_orb;
PortableServer::POA_var g_root;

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

CosNaming::NamingContext_ptr rootContext()
{
    CORBA::Object_var obj = orb()->resolve_initial_references("NameService");
    CosNaming::NamingContext_var ctx = CosNaming::NamingContext::_narrow(obj.in());
    if (CORBA::is_nil(ctx.in()))
        throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
    return ctx._retn();
}

std::string systemText(const CORBA::SystemException& e)
{
    return std::string(e._name()) + " (minor " + std::to_string(e.minor()) + ")";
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

CORBA::ORB_ptr initOrb(const std::vector<std::string>& args, const OrbSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!CORBA::is_nil(g_orb.in()))
        return g_orb.in();

    std::vector<std::string> filtered = filterOrbArguments(args);
    if (filtered.empty())
        filtered.push_back("tool");
    std::vector<char*> argv;
    for (std::string& a : filtered)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(filtered.size());

    std::vector<std::pair<std::string, std::string>> opts;
    opts.emplace_back("InitRef", "NameService=" + settings.nameService);
    for (const std::string& rule : serverTransportRules(settings))
        opts.emplace_back("serverTransportRule", rule);
    if (!settings.callbackEndPoint.empty())
        opts.emplace_back("endPoint", settings.callbackEndPoint);
    if (settings.connectTimeoutMs)
        opts.emplace_back("clientConnectTimeOutPeriod", std::to_string(settings.connectTimeoutMs));
    // The option table ORB_init reads: name/value pairs, ended by a null pair.
    std::unique_ptr<const char*[][2]> flat(new const char*[opts.size() + 1][2]);
    for (size_t i = 0; i < opts.size(); ++i) {
        flat[i][0] = opts[i].first.c_str();
        flat[i][1] = opts[i].second.c_str();
    }
    flat[opts.size()][0] = nullptr;
    flat[opts.size()][1] = nullptr;

    CORBA::ORB_var o = CORBA::ORB_init(argc, argv.data(), "omniORB4", flat.get());
    // Message dumps would put passwords into the log (see kMaxOrbTraceLevel).
    if (omniORB::traceLevel > kMaxOrbTraceLevel) {
        omniORB::traceLevel = kMaxOrbTraceLevel;
        if (omniORB::trace(1))
            omniORB::logs(1, "The ORB's trace level is lowered to 24: higher levels write message contents.");
    }
    CORBA::Object_var poaObj = o->resolve_initial_references("RootPOA");
    PortableServer::POA_var root = PortableServer::POA::_narrow(poaObj.in());
    PortableServer::POAManager_var manager = root->the_POAManager();
    manager->activate();
    g_root = root._retn();
    g_orb = o._retn();
    return g_orb.in();
}

CORBA::ORB_ptr orb()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!CORBA::is_nil(g_orb.in()))
            return g_orb.in();
    }
    return initOrb({"tool"}, loadSettings());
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
        g_root = PortableServer::POA::_nil();
    }
    try {
        o->destroy();
    } catch (const CORBA::Exception&) {}
}

BindFailure::BindFailure(std::string serverName, const std::string& message)
    : std::runtime_error(message),
      server_(std::move(serverName))
{}

IdlStubs::IEngine_ptr bindEngine(std::string_view serverName)
{
    std::string server(serverName);
    if (server.empty())
        throw BindFailure(server, "No server name was given.");
    try {
        CosNaming::NamingContext_var root = rootContext();
        CosNaming::Name name = engineName(server);
        CORBA::Object_var obj = root->resolve(name);
        IdlStubs::IEngine_var engine = IdlStubs::IEngine::_narrow(obj.in());
        if (CORBA::is_nil(engine.in()))
            throw BindFailure(server, "The object registered as server \"" + server + "\" is not a server.");
        // A registration can outlive its server: ask the server itself, so that
        // a bind to a server that is gone fails here and not at the first call.
        if (engine->_non_existent())
            throw BindFailure(server, "Server \"" + server + "\" is no longer running.");
        return engine._retn();
    } catch (const CosNaming::NamingContext::NotFound&) {
        throw BindFailure(server, "No server named \"" + server + "\" is registered.");
    } catch (const CosNaming::NamingContext::InvalidName&) {
        throw BindFailure(server, "\"" + server + "\" is not a valid server name.");
    } catch (const CosNaming::NamingContext::CannotProceed&) {
        throw BindFailure(server, "The naming service cannot look up server \"" + server + "\".");
    } catch (const CORBA::SystemException& e) {
        throw BindFailure(server, "Server \"" + server + "\" cannot be reached: " + systemText(e) + ".");
    }
}

std::vector<std::string> listServers(std::string* error)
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
                    std::string(b.binding_name[0].kind.in()) == kEngineKind)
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
    std::sort(names.begin(), names.end());
    if (error)
        error->clear();
    return names;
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
    PortableServer::POA_var root;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        root = PortableServer::POA::_duplicate(g_root.in());
    }
    baseRefs_ = servant->_refcount_value();
    id_ = root->activate_object(servant);
    ref_ = root->id_to_reference(id_.in());
    servant_ = servant;
}

ServantActivation::~ServantActivation()
{
    deactivate();
}

bool ServantActivation::deactivate() noexcept
{
    if (CORBA::is_nil(ref_.in()))
        return true;
    ref_ = CORBA::Object::_nil();
    try {
        PortableServer::POA_var root;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            root = PortableServer::POA::_duplicate(g_root.in());
        }
        if (CORBA::is_nil(root.in()))
            return true;
        root->deactivate_object(id_.in());
    } catch (const CORBA::Exception&) {
        return true; // never active, or the ORB is gone: nothing runs in it
    }
    // The POA holds a reference on the servant while it is active and gives
    // it back once the last call running in it has ended.
    for (int waited = 0; waited < kReleaseWaitMs; ++waited) {
        if (servant_->_refcount_value() <= baseRefs_)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "idlorb: a call in a deactivated servant did not end within %d ms\n", kReleaseWaitMs);
    return false;
}

} // namespace idlorb
