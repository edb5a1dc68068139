// The program itself: "--help" answers at once without any display, an
// unknown switch is a usage error (exit code 2), and neither starts a window.
#include <testsupport/commandlinetest.h>
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(EventwatchProgram, HelpNeedsNoDisplayAndAnUnknownSwitchIsAUsageError)
{
    testsupport::PrivateFolder folder("/tmp/ewprog");
    testsupport::ExpectAnswersWithoutDisplay(testsupport::SuiteProgramPath("eventwatch"), folder.Path(),
                                             {
                                                 {{"--help"}, 0, "-o<object>"},
                                                 {{"-sSandbox", "-q"}, 2, "-q"},
                                                 {{"/sSandbox", "/Z"}, 2, "unknown switch /Z"},
                                                 {{"/OCollabA", "/T19", "/X", "-Zap"}, 2, "unknown switch -Zap"},
                                                 {{"--password-fd"}, 2, "--password-fd"},
                                             });
}

} // namespace
