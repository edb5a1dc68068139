// One run of the real `mapwright` binary for the program's end-to-end tests,
// on the program driver (testsupport/programdriver.h): logged on to the
// simulated server's SRV as U, the password through --password-fd, its
// fixture log and command pipe under MAPWRIGHT_TEST_*, its output beside
// the log (".stdout").
#pragma once

#include <testsupport/programdriver.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mwtest {

using namespace testsupport;

inline constexpr const char* kServer = "SRV";
inline constexpr const char* kUser = "U";
inline constexpr const char* kPassword = "Sn0wPa55";
inline constexpr int kPasswordFd = 10;
inline constexpr int kCommandFd = 11;
inline constexpr auto kStartLimit = seconds(60);
inline constexpr auto kStepLimit = seconds(30);

class MapwrightRun : public ProgramRun {
public:
    explicit MapwrightRun(std::string logPath) : m_logPath(std::move(logPath)) {}

    // mapwright -sSRV -uU [-xCobaltSnow (the trace on)] --password-fd 10
    // [extra arguments], on the display when one is named.
    bool Start(const std::vector<std::string>& extraArgs, const std::string& display = std::string(),
               bool bTrace = true)
    {
        ProgramOptions options = Fixture(SuiteProgramPath("mapwright"));
        options.args = {std::string("-s") + kServer, std::string("-u") + kUser};
        if (bTrace)
            options.args.push_back("-xCobaltSnow");
        options.args.insert(options.args.end(), {"--password-fd", std::to_string(kPasswordFd)});
        options.args.insert(options.args.end(), extraArgs.begin(), extraArgs.end());
        options.display = display;
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return ProgramRun::Start(std::move(options));
    }
    // A launcher (args[0] with args) that starts the program itself: it keeps
    // the command pipe on its descriptor and hands it on, with the fixture's
    // names it is given.
    bool StartLauncher(std::vector<std::string> args)
    {
        ProgramOptions options = Fixture(args.front());
        options.args.assign(args.begin() + 1, args.end());
        options.bFixtureEnv = false;
        return ProgramRun::Start(std::move(options));
    }

private:
    ProgramOptions Fixture(std::string program) const
    {
        ProgramOptions options = FixtureOptions(std::move(program), {}, "MAPWRIGHT", m_logPath);
        options.commandFd = kCommandFd;
        return options;
    }

    std::string m_logPath;
};

} // namespace mwtest
