// Runs of the real `connwright` binary for the program's end-to-end tests,
// on the program driver (testsupport/programdriver.h): an installation of
// the program of its own, the options of a run with its fixture log and
// command pipe under CONNWRIGHT_TEST_*, and what a saved connector file says.
#pragma once

#include <testsupport/programdriver.h>
#include <testsupport/programinstall.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cwtest {

using namespace testsupport;
namespace fs = std::filesystem;

inline constexpr int kCommandFd = 11;
inline constexpr auto kStartLimit = seconds(60);
inline constexpr auto kStepLimit = seconds(30);

inline std::string BuiltProgram()
{
    return SuiteProgramPath("connwright");
}

// An installation of the program of its own under TMPDIR; a project
// installation also has the standard connector properties.
class ConnwrightInstall : public ProgramInstall {
public:
    ConnwrightInstall(const std::string& name, bool bProject) : ProgramInstall("connwright", name, bProject)
    {
        if (!bProject)
            return;
        fs::create_directories(Root() / "bin/Data/Std");
        fs::copy_file(fs::path(CONNWRIGHT_STD_HOME) / "bin/Data/Std/StdConnProps.xml",
                      Root() / "bin/Data/Std/StdConnProps.xml");
    }
};

// A run of the program with its fixture (log at logPath, the output beside
// it as ".stdout"), its single-instance socket in the runtime folder; a
// copied program finds the build's libraries.
inline ProgramOptions ConnwrightOptions(std::string program, std::vector<std::string> args, const std::string& logPath,
                                        const std::string& runtime)
{
    const bool bCopied = program != BuiltProgram();
    ProgramOptions options = FixtureOptions(std::move(program), std::move(args), "CONNWRIGHT", logPath);
    options.env = {"XDG_RUNTIME_DIR=" + runtime};
    if (bCopied)
        options.env.push_back("LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN")));
    options.commandFd = kCommandFd;
    return options;
}

// The value of a standard property in a connector file's text.
inline std::string StandardValueIn(const std::string& text, const std::string& name)
{
    const std::regex property("<tns:name>" + name +
                              "</tns:name>\\s*<tns:type>[^<]*</tns:type>\\s*<tns:value[^>]*>([^<]*)<");
    std::smatch match;
    return std::regex_search(text, match, property) ? match[1].str() : std::string("<missing>");
}

} // namespace cwtest
