// The program itself: "--help" answers at once without any display, an
// unknown switch is a usage error (exit code 2), and neither starts a window.
#include <testsupport/commandlinetest.h>
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(RelkeeperProgram, HelpNeedsNoDisplayAndAnUnknownSwitchIsAUsageError)
{
    testsupport::PrivateFolder folder("/tmp/rkprog");
    testsupport::ExpectAnswersWithoutDisplay(testsupport::SuiteProgramPath("relkeeper"), folder.Path(),
                                             {
                                                 {{"--help"}, 0, "-r<relationship>"},
                                                 {{"-rCustXref", "-sSandbox", "-q"}, 2, "-q"},
                                                 {{"--password-fd"}, 2, "--password-fd"},
                                             });
}

} // namespace
