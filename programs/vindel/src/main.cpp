// vindel: the security provider local server. "--RegServer" and
// "--UnregServer" (also with "/" or "-") write and remove its class entries;
// "--help" prints the usage, which any other argument gets on the error
// output (exit status 2). Without an argument it serves SecurityProvider on
// its socket until the last client lets go.
#include "csecurityprovider.h"
#include "registration.h"

#include <com/comlocalserver.h>
#include <vindel/securityprovider.h>
#include <win/fileapi.h>
#include <win/registry.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
// A server started for a client that never comes ends after this long.
constexpr unsigned long kIdleLimitMs = 30000;

// The exit status of a registration step: 0, or 1 after saying what failed.
// Every step ends in writing the registry store, so a failure names it.
int Reported(long rc, const char* what)
{
    if (rc == ERROR_SUCCESS)
        return 0;
    std::fprintf(stderr, "vindel: %s: the registry store %s could not be written (error %ld)\n", what,
                 RegistryStorePath().c_str(), rc);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const vindel::Command command = vindel::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command) {
    case vindel::Command::Help: std::fputs(vindel::UsageText(), stdout); return 0;
    case vindel::Command::Unknown: std::fputs(vindel::UsageText(), stderr); return 2;
    case vindel::Command::UnregServer: return Reported(vindel::UnregisterServer(), "cannot remove its registration");
    case vindel::Command::RegServer: {
        char program[MAX_PATH * 4] = {};
        const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
        if (n == 0 || n >= sizeof program || program[0] != '/') {
            std::fputs("vindel: the program's own path is unknown, so it cannot register\n", stderr);
            return 1;
        }
        return Reported(vindel::RegisterServer(program), "cannot register");
    }
    case vindel::Command::Serve: break;
    }

    CoInitialize(nullptr);
    CComLocalServer server;
    std::unique_ptr<vindel::CSecurityProvider> provider;
    ComTransport::Unknown_var reference;
    // The one instance: every creation request returns it with one more reference.
    auto create = [&](REFIID riid, ComTransport::Unknown_ptr& instance) -> HRESULT {
        if (riid != IID_ISecurityProvider && riid != IID_IUnknown)
            return E_NOINTERFACE;
        server.Lock();
        instance = ComTransport::Unknown::_duplicate(reference.in());
        return S_OK;
    };
    std::string error;
    const HRESULT hr = server.Start(CLSID_SecurityProvider, create, &error);
    if (hr == S_FALSE) // another instance serves the class
        return 0;
    if (hr != S_OK) {
        std::fprintf(stderr, "vindel: %s\n", error.c_str());
        return 2;
    }
    provider = std::make_unique<vindel::CSecurityProvider>(server);
    reference = provider->_this();
    provider->InitializeHere();
    server.Run(kIdleLimitMs);
    reference = ComTransport::Unknown::_nil();
    CoUninitialize();
    return 0;
}
