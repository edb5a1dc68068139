// One IEngine call through the tools' layer (bound by name, run through
// the failure helper, the answer turned into the tools' text) beside the
// same call made with omniORB alone, in the same run, against the
// simulated server in its own process.

#include "simharness.h"

#include <idlorb/fault.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <omniORB4/Naming.hh>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

IdlStubs::IEngine_var g_layerEngine;
IdlStubs::IEngine_var g_bareEngine;

void LayerCall(benchmark::State& state)
{
    std::string version;
    for (auto _ : state) {
        idlorb::ServerFault f = idlorb::callServer([&] {
            CORBA::String_var v = g_layerEngine->IgetServerVersion();
            version = idlorb::toStr(v.in());
        });
        if (f) {
            state.SkipWithError(f.describe().c_str());
            break;
        }
        benchmark::DoNotOptimize(version);
    }
}

void BareOmniOrbCall(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            CORBA::String_var v = g_bareEngine->IgetServerVersion();
            benchmark::DoNotOptimize(v.in());
        } catch (const CORBA::Exception& e) {
            state.SkipWithError(e._name());
            break;
        }
    }
}

BENCHMARK(BareOmniOrbCall)->UseRealTime();
BENCHMARK(LayerCall)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    simharness::SimServers& servers = simharness::servers();
    try {
        servers.start("BenchServer");
        CORBA::Any version;
        version <<= "4.2.1.0";
        servers.control()->setResult("", "IgetServerVersion", version, SimControl::AnySeq());

        g_layerEngine = idlorb::bindEngine(servers.serverName());
        // The bare path: omniORB's own Naming Service client, no layer.
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(servers.nameService().c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name name;
        name.length(1);
        name[0].id = CORBA::string_dup(servers.serverName().c_str());
        name[0].kind = CORBA::string_dup("IEngine");
        CORBA::Object_var obj = ns->resolve(name);
        g_bareEngine = IdlStubs::IEngine::_narrow(obj.in());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ProtocolBench: %s\n", e.what());
        servers.stop();
        return 1;
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "ProtocolBench: %s\n", e._name());
        servers.stop();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_layerEngine = IdlStubs::IEngine::_nil();
    g_bareEngine = IdlStubs::IEngine::_nil();
    servers.stop();
    idlorb::shutdownOrb();
    return 0;
}
