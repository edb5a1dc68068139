// Connecting a server session (bind by name, log in, read what the server
// says of itself, register the domain-state callback) and closing it again,
// in the same run beside two baselines with bare omniORB: the calls at its
// core (resolve the root object's name, IgetRepositorySession, Iclose), and
// every call the session makes. Against the simulated server in its own
// process.

#include "simharness.h"

#include <srvlink2/crzserver.h>

#include <idlorb/orb.h>

#include <afx/msgboxscript.h>

#include <omniORB4/Naming.hh>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The account main sets up on the simulated server; the three benchmarks log in with it.
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-password";

// Set by main once the server runs, and reset there before the ORB is shut down.
CosNaming::NamingContext_var g_naming;

void BareOmniOrbSession(benchmark::State& state)
{
    // The one-component name is built once, outside the timed loop. The name's members take
    // ownership of the strings assigned to them, hence string_dup.
    CosNaming::Name name;
    name.length(1);
    name[0].id = CORBA::string_dup(simharness::servers().serverName().c_str());
    name[0].kind = CORBA::string_dup(idlorb::kEngineKind);
    for (auto _ : state) {
        try {
            CORBA::Object_var obj = g_naming->resolve(name);
            IdlStubs::IEngine_var engine = IdlStubs::IEngine::_narrow(obj.in());
            IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
            // Closed in the same pass, so that sessions do not pile up on the server while the
            // loop runs.
            session->Iclose();
        } catch (const CORBA::Exception& e) {
            state.SkipWithError(e._name());
            break;
        }
    }
}

// Every call the session makes, with bare omniORB: the same round trips
// without the session's bookkeeping, reports and callback service.
class BareCallback : public POA_IdlStubs::IDomainStateCallback {
public:
    // Both notifications are ignored; the class exists to give the server an object to register.
    void InotifyCallback(const IdlStubs::DomainMember&) override {}
    void InotifyDeleteCallback(const IdlStubs::DomainMember&) override {}
};

void BareOmniOrbSameCalls(benchmark::State& state)
{
    CosNaming::Name name;
    name.length(1);
    name[0].id = CORBA::string_dup(simharness::servers().serverName().c_str());
    name[0].kind = CORBA::string_dup(idlorb::kEngineKind);
    CORBA::Object_var poaObj = idlorb::orb()->resolve_initial_references("RootPOA");
    PortableServer::POA_var poa = PortableServer::POA::_narrow(poaObj.in());
    PortableServer::POAManager_var poaManager = poa->the_POAManager();
    // A POA manager starts out holding requests, so calls to the callback would wait until it is
    // activated. Once is enough, and it stays out of the timing.
    poaManager->activate();
    for (auto _ : state) {
        try {
            CORBA::Object_var obj = g_naming->resolve(name);
            IdlStubs::IEngine_var engine = IdlStubs::IEngine::_narrow(obj.in());
            IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
            IdlStubs::IDomainStateManager_var manager = engine->IgetDomainStateManager();
            // The texts are not looked at; only the round trips count. Each assignment to the
            // String_var frees the text before it.
            CORBA::String_var text = engine->IgetServerVersion();
            text = engine->IgetConfiguredMessaging();
            text = engine->Iuptime();
            text = engine->IgetLocale();
            IdlStubs::IUtilityService_var utility = engine->IgetUtilityService();
            IdlStubs::IMapService_var maps = engine->IgetMapService();
            // The servant starts with one reference, held here, and activation adds the POA's own.
            // It is freed once both are gone, through deactivate_object and _remove_ref below.
            BareCallback* servant = new BareCallback;
            PortableServer::ObjectId_var id = poa->activate_object(servant);
            CORBA::Object_var ref = poa->id_to_reference(id.in());
            IdlStubs::DomainStateListener listener;
            listener.id.memberName = CORBA::string_dup("");
            listener.id.memberVersion = CORBA::string_dup("");
            listener.id.componentType = 15;
            listener.id.status = 13;
            // _narrow returns a new reference, which the member takes over and releases with the
            // listener.
            listener.id.callback = IdlStubs::IDomainStateCallback::_narrow(ref.in());
            listener.label = CORBA::string_dup("bench");
            manager->IaddListener(listener);
            // The listener is removed before its object is deactivated, so the server is not left
            // with a registered callback that no longer answers.
            manager->IremoveListener(listener);
            poa->deactivate_object(id.in());
            servant->_remove_ref();
            session->Iclose();
        } catch (const CORBA::Exception& e) {
            state.SkipWithError(e._name());
            break;
        }
    }
}

// The session object is made inside the loop, so its construction and destruction are timed along
// with connecting and disconnecting.
void SessionConnectDisconnect(benchmark::State& state)
{
    CMessageBoxScript boxes; // a failure shows up as a box
    const CString server = simharness::servers().serverName().c_str();
    for (auto _ : state) {
        srvlink2::CRZServer session(server);
        // Both signs are checked: a box fails the run even when connect reports success. The count
        // covers the whole run, which is enough because the first box ends it.
        if (!session.connect(kUser, kPassword) || boxes.GetCount() > 0) {
            state.SkipWithError("connect failed");
            break;
        }
        session.disconnect();
    }
}

// Most of a pass can be spent waiting for the server's process, which the CPU time of this thread
// would not show, so all three are measured by the wall clock.
BENCHMARK(BareOmniOrbSession)->UseRealTime();
BENCHMARK(BareOmniOrbSameCalls)->UseRealTime();
BENCHMARK(SessionConnectDisconnect)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    simharness::SimServers& servers = simharness::servers();
    try {
        // The order matters: the account can be set only on a running server, and the naming
        // context that the two bare benchmarks resolve through comes from the reference the
        // started servers give.
        servers.start("SessionBenchServer");
        servers.control()->setAccount(kUser, kPassword);
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(servers.nameService().c_str());
        g_naming = CosNaming::NamingContext::_narrow(nsObj.in());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Srvlink2SessionBench: %s\n", e.what());
        servers.stop();
        // CORBA exceptions do not derive from std::exception, so they need the second handler.
        // Either way the servers are stopped before leaving, because they run outside this
        // process.
        return 1;
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "Srvlink2SessionBench: %s\n", e._name());
        servers.stop();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Lets go of the reference while the ORB still exists; otherwise the global would release it
    // only at process exit, after shutdownOrb.
    g_naming = CosNaming::NamingContext::_nil();
    servers.stop();
    idlorb::shutdownOrb();
    return 0;
}
