#include <suiteapp/suitemain.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cwinapp.h>

#include <cstdio>
#include <cstring>

namespace suite {

int RunProgramMain(const ProgramCommandLine& program, int argc, char** argv)
{
    // --help needs no window system: answered before the application starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(CSuiteCommandLine::HelpText(program).GetString(), stdout);
            return 0;
        }
    }
    // So is a switch that is not one: refused with the usage.
    const CString strUnknown = CSuiteCommandLine::UnknownSwitch(program, argc, argv);
    if (!strUnknown.IsEmpty()) {
        std::fprintf(stderr, "%s: unknown switch %s\n", program.pszProgram, strUnknown.GetString());
        std::fputs(CSuiteCommandLine::HelpText(program).GetString(), stderr);
        return 2;
    }
    // And so is a "--password-fd" without a descriptor number: the launcher
    // that gave it learns it from the exit code, before any window.
    const CString strPasswordFd = CSuiteCommandLine::PasswordFdError(argc, argv);
    if (!strPasswordFd.IsEmpty()) {
        std::fprintf(stderr, "%s: %s\n", program.pszProgram, strPasswordFd.GetString());
        std::fputs(CSuiteCommandLine::HelpText(program).GetString(), stderr);
        return 2;
    }
    // A descriptor that was not inherited is refused now: the program's own
    // files and pipes would take its number later, and the password would
    // be waited for from one of them.
    const CString strNotOpen = CSuiteCommandLine::PasswordFdNotOpen(argc, argv);
    if (!strNotOpen.IsEmpty()) {
        std::fprintf(stderr, "%s: %s\n", program.pszProgram, strNotOpen.GetString());
        std::fputs(CSuiteCommandLine::HelpText(program).GetString(), stderr);
        return 2;
    }
    return AfxWinMain(argc, argv);
}

} // namespace suite
