// Connwright, the connector configuration editor.
#include <connwrightapp/cconnwrightapp.h>

#include <connwrightcore/ccommandline.h>

#include <cstdio>
#include <cstring>

namespace {

connwright::CConnwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // --help needs no window system: answered before the application starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(connwright::CCommandLine::HelpText().GetString(), stdout);
            return 0;
        }
    }
    // So is a switch that is not one: refused with the usage.
    const CString strUnknown = connwright::CCommandLine::UnknownSwitch(argc, argv);
    if (!strUnknown.IsEmpty()) {
        std::fprintf(stderr, "connwright: unknown switch %s\n", strUnknown.GetString());
        std::fputs(connwright::CCommandLine::HelpText().GetString(), stderr);
        return 2;
    }
    return AfxWinMain(argc, argv);
}
