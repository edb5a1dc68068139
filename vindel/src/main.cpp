// vindel: the security provider local server. "--RegServer" and
// "--UnregServer" (also with "/" or "-") write and remove its class entries;
// otherwise it serves SecurityProvider on its socket until the last client
// lets go.
#include "csecurityprovider.h"
#include "registration.h"

#include <com/comlocalserver.h>
#include <vindel/securityprovider.h>
#include <win/fileapi.h>

#include <cstdio>
#include <memory>

namespace {
// A server started for a client that never comes ends after this long.
constexpr unsigned long kIdleLimitMs = 30000;
} // namespace

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    const vindel::Command command = vindel::ParseCommandLine(line);
    if (command == vindel::Command::UnregServer)
        return vindel::UnregisterServer() == ERROR_SUCCESS ? 0 : 1;
    if (command == vindel::Command::RegServer) {
        char program[MAX_PATH * 4] = {};
        const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
        if (n == 0 || n >= sizeof program || program[0] != '/')
            return 1;
        return vindel::RegisterServer(program) == ERROR_SUCCESS ? 0 : 1;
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
