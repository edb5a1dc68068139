// The process-wide ORB of the tools and what the tools need of it: start-up
// with the suite's settings, finding a server's root object by the server's
// name, listing the servers that can be found, and activating the callback
// servants that the server calls back.
//
// A server registers its root object (IdlStubs::IEngine) with the CORBA
// Naming Service under the name id = <server name>, kind = "IEngine", in
// the root naming context. The tools find the Naming Service through the
// corbaloc address of the setting NameService.
#pragma once

#include <idlorb/idlorb_export.h>

#include <IdlStubs.hh>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace idlorb {

// Registry key (under HKEY_CURRENT_USER) that holds the ORB settings.
inline constexpr const char* kSettingsKey = "Software\\Orrisant\\ORB";
// Naming kind under which servers register their root object.
inline constexpr const char* kEngineKind = "IEngine";
inline constexpr const char* kDefaultNameService = "corbaloc::localhost:2809/NameService";

struct OrbSettings {
    // corbaloc address of the Naming Service (value "NameService").
    std::string nameService = kDefaultNameService;
    // Address masks ("127.0.0.1", "10.1.2.0/255.255.255.0", "*") from which
    // callback servants accept calls, separated by blanks or commas (value
    // "CallbackClients"). Empty: loopback and the Naming Service's host.
    std::string callbackClients;
    // omniORB end point on which callback servants listen (value
    // "CallbackEndPoint"); empty: every interface, a port chosen by the system.
    std::string callbackEndPoint;
    // Connect time-out in milliseconds (value "ConnectTimeout"); 0: the system's.
    unsigned long connectTimeoutMs = 10000;
    // Time-out of every call to a server in milliseconds (value
    // "CallTimeout"): a server that does not answer in time fails the call
    // with a CORBA system exception (see isCallTimeout). A call that has to
    // open a connection first is bounded by the connect time-out instead.
    // 0: calls wait without limit.
    unsigned long callTimeoutMs = 60000;
};

// Reads the settings from the registry; values that are missing keep their
// defaults.
IDLORB_EXPORT OrbSettings loadSettings();

// The omniORB transport rules that the settings give for incoming calls,
// in order ("<mask> unix,tcp,ssl", then "* none" unless "*" was given).
IDLORB_EXPORT std::vector<std::string> serverTransportRules(const OrbSettings& settings);

// The program's arguments as the ORB gets them: the old ORB's start-up
// options "-ORBbackCompat" and "-ORBnullString" (each with its value) are
// dropped; everything else is passed on unchanged.
IDLORB_EXPORT std::vector<std::string> filterOrbArguments(const std::vector<std::string>& args);

// The highest omniORB trace level the ORB runs at. From level 25 on omniORB
// writes the bytes of every message it sends and receives to its log (the
// first 128 bytes of each, all of them from level 40 on), and those carry
// passwords (IgetRepositorySession, Iopen, IcreateUser, ...) in clear. A
// higher level asked for through -ORBtraceLevel, the ORBtraceLevel
// environment variable or the configuration file is lowered to this one
// when the ORB starts.
inline constexpr unsigned long kMaxOrbTraceLevel = 24;

// The omniORB name of a character set as the C library names it
// (nl_langinfo(CODESET): "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968", ...):
// "UTF-8", "ISO-8859-<n>" or "windows-<n>"; ASCII maps to "UTF-8" (the
// suite's native code page when no locale names one, and a subset of it).
// Empty when the name is none of these.
IDLORB_EXPORT std::string orbCharCodeSetName(std::string_view codeset);

// The character set of the tools' narrow strings: the platform's native
// code page, from the environment's locale (LC_ALL, LC_CTYPE, LANG); "UTF-8"
// when no locale names one.
IDLORB_EXPORT std::string localeCodeset();

// The options (name without "-ORB", value) that initOrb hands to ORB_init
// next to the program's arguments. Among them the native char code set:
// narrow strings travel in the tools' own character set (localeCodeset,
// normally UTF-8), so that a server that converts code sets receives the
// characters and not their UTF-8 bytes read as Latin-1. Left out when the
// arguments (-ORBnativeCharCodeSet) or the environment (ORBnativeCharCodeSet)
// already name one, and when omniORB does not know the locale's.
IDLORB_EXPORT std::vector<std::pair<std::string, std::string>>
orbInitOptions(const std::vector<std::string>& args, const OrbSettings& settings, std::string_view codeset);

// Starts the process-wide ORB once (later calls return the same ORB and
// ignore their arguments). args[0] is the program's name. Throws
// CORBA::SystemException when omniORB refuses to start.
IDLORB_EXPORT CORBA::ORB_var initOrb(const std::vector<std::string>& args, const OrbSettings& settings);

// Connect and call time-outs in milliseconds (0: none).
struct Timeouts {
    unsigned long connectMs = 0;
    unsigned long callMs = 0;
};
// The time-outs in force: the settings the ORB started with, or the last
// setTimeouts.
IDLORB_EXPORT Timeouts timeouts();
// Changes the time-outs of the calls that start from now on.
IDLORB_EXPORT void setTimeouts(const Timeouts& timeouts);
// The time-out of a liveness probe: the shorter of the two (a server that
// answers at all answers within the time a connection may take to open).
IDLORB_EXPORT unsigned long probeTimeoutMs();
// True when e is the failure of a call that the server did not answer in time.
IDLORB_EXPORT bool isCallTimeout(const CORBA::SystemException& e);

// A new reference to the object of ref that omniORB keeps apart (its own
// time-out); nil when ref is nil.
IDLORB_EXPORT CORBA::Object_ptr copyReference(CORBA::Object_ptr ref);
// A new reference to the object of ref whose calls time out after timeoutMs
// (one that opens a connection: after the connect time-out); calls through
// ref itself keep the time-outs in force.
template <class T> typename T::_var_type withCallTimeout(typename T::_ptr_type ref, unsigned long timeoutMs)
{
    CORBA::Object_var copy = copyReference(ref);
    typename T::_var_type typed = T::_narrow(copy.in());
    if (!CORBA::is_nil(typed.in()))
        omniORB::setClientCallTimeout(typed.in(), timeoutMs);
    return typed;
}

// The process-wide ORB, started with the registry's settings when nobody
// started it before. The caller owns the reference it gets: after
// shutdownOrb the ORB object stays valid for as long as a caller keeps it,
// and its operations raise a CORBA system exception (BAD_INV_ORDER or
// OBJECT_NOT_EXIST) instead of running into freed memory.
IDLORB_EXPORT CORBA::ORB_var orb();
// True once the ORB runs.
IDLORB_EXPORT bool orbRunning();
// Shuts the ORB down (waiting for the calls it is serving) and destroys it;
// the next orb() starts a new one. Never call it from a call the ORB serves.
IDLORB_EXPORT void shutdownOrb();

// A failed bind: the message names the server.
class IDLORB_EXPORT BindFailure : public std::runtime_error {
public:
    BindFailure(std::string serverName, const std::string& message);
    const std::string& serverName() const noexcept { return m_server; }

private:
    std::string m_server;
};

// Finds the root object of the server registered under serverName. Returns
// a reference that the caller owns, never nil: an unknown name, an object
// that is no IEngine and an unreachable Naming Service throw BindFailure.
// With verify, the server itself is asked whether it still runs (a
// registration can outlive its server); a caller whose next call reaches
// the server anyway may leave that round trip out and take a failure of
// that call for a failed bind.
IDLORB_EXPORT IdlStubs::IEngine_ptr bindEngine(std::string_view serverName, bool verify = true);

// The names of the servers registered with the Naming Service, sorted.
// On failure: empty, with the reason in *error when error is given.
IDLORB_EXPORT std::vector<std::string> listServers(std::string* error = nullptr);

// Registers (or replaces) a root object under a server name; used by
// servers, and by the simulated server of the tests.
IDLORB_EXPORT void registerEngine(std::string_view serverName, CORBA::Object_ptr engine);
IDLORB_EXPORT void unregisterEngine(std::string_view serverName) noexcept;

struct ServedObject;

// A callback servant served by the process ORB for as long as this object
// lives (or until deactivate()). The servant must outlive the activation;
// deactivation waits for the calls still running in the servant, so the
// servant (and what it points to) may go right after it.
//
// The servants live in a POA of their own whose servant locator admits each
// call: it counts the calls running in each servant and refuses calls for
// an object that is no longer served with OBJECT_NOT_EXIST, at once (a call
// that re-enters a deactivating object from within one of its own calls
// fails instead of waiting for the deactivation).
class IDLORB_EXPORT ServantActivation {
public:
    ServantActivation() = default;
    explicit ServantActivation(PortableServer::Servant servant);
    ~ServantActivation();
    ServantActivation(const ServantActivation&) = delete;
    ServantActivation& operator=(const ServantActivation&) = delete;

    // The object reference of the servant (borrowed; nil when inactive).
    CORBA::Object_ptr reference() const noexcept { return m_ref.in(); }
    bool active() const noexcept { return !CORBA::is_nil(m_ref.in()); }
    // Deactivates the servant: calls that arrive later get
    // OBJECT_NOT_EXIST. Then waits (up to kReleaseWaitMs, woken by the end
    // of each call, holding no lock) until the calls running in the servant
    // have ended. False when the wait timed out; false as well, without
    // waiting for that call, when it is called from within one of the
    // servant's own calls: the servant is then still in use and must not be
    // freed.
    bool deactivate() noexcept;

    static constexpr int kReleaseWaitMs = 30000;

private:
    std::shared_ptr<ServedObject> m_served;
    CORBA::Object_var m_ref;
};

} // namespace idlorb
