// Mapwright, the map designer.
#include <mapwrightapp/ccmdlineinfomap.h>
#include <mapwrightapp/cmapwrightapp.h>

#include <cstdio>
#include <cstring>

namespace {

mapwright::CMapwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // --help needs no window system: answered before the application starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(mapwright::CCmdLineInfoMap::HelpText().GetString(), stdout);
            return 0;
        }
    }
    // So is a switch that is not one: refused with the usage.
    const CString strUnknown = mapwright::CCmdLineInfoMap::UnknownSwitch(argc, argv);
    if (!strUnknown.IsEmpty()) {
        std::fprintf(stderr, "mapwright: unknown switch %s\n", strUnknown.GetString());
        std::fputs(mapwright::CCmdLineInfoMap::HelpText().GetString(), stderr);
        return 2;
    }
    // And so is a "--password-fd" without a descriptor number: the launcher
    // that gave it learns it from the exit code, before any window.
    const CString strPasswordFd = mapwright::CCmdLineInfoMap::PasswordFdError(argc, argv);
    if (!strPasswordFd.IsEmpty()) {
        std::fprintf(stderr, "mapwright: %s\n", strPasswordFd.GetString());
        std::fputs(mapwright::CCmdLineInfoMap::HelpText().GetString(), stderr);
        return 2;
    }
    return AfxWinMain(argc, argv);
}
