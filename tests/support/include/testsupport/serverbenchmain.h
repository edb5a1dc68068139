// The main of a benchmark program on the simulated server, in BenchMain's
// frame: the server started and the benchmark's own seed run before the
// benchmarks (a failure of either said on standard error after the
// program's name, exit status 1, the server stopped), the server stopped
// and the ORB shut down after them. A run that only lists the benchmarks
// starts no server. Header only: the program links the simulated server's
// harness (SimHarness) itself.
#pragma once

#include "simharness.h"

#include <testsupport/benchmain.h>

#include <idlorb/orb.h>

#include <cstdio>
#include <exception>

namespace testsupport {

template <class Seed> int ServerBenchMain(int argc, char** argv, const char* pszName, const char* pszServer, Seed seed)
{
    return BenchMain(argc, argv, [&](auto run) {
        simharness::SimServers& servers = simharness::servers();
        try {
            servers.start(pszServer);
            seed();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", pszName, e.what());
            servers.stop();
            return 1;
        } catch (const CORBA::Exception& e) {
            std::fprintf(stderr, "%s: %s\n", pszName, e._name());
            servers.stop();
            return 1;
        }
        run();
        servers.stop();
        idlorb::shutdownOrb();
        return 0;
    });
}

} // namespace testsupport
