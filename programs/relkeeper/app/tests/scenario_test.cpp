// The real relkeeper, started offscreen against the simulated server as
// "relkeeper -rCustXref -s<server> -uops --password-fd 3" and observed
// through its test fixture (RELKEEPER_TEST_LOG, RELKEEPER_TEST_COMMAND_FD):
// it logs on with the password from the descriptor, opens the relationship
// the server describes, retrieves all its instances and shows them as
// "[id]"; the password is in no log; closing ends it with exit code 0.
#include "simharness.h"

#include <idlorb/wire.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("Sandbox"));

constexpr const char* kUser = "ops";
constexpr const char* kPassword = "Gr3y Heron -rOther";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);

// CustXref as the server describes it: two roles of plain data.
void DescribeRelationships()
{
    IdlStubs::RelationshipDefinitionInstanceAttributeArray defs;
    defs.length(1);
    // A sequence's new elements are not zeroed: every field starts from its
    // value-initialised form, so no flag goes out undefined.
    defs[0] = IdlStubs::RelationshipDefinitionInstanceAttributes{};
    defs[0].name = "CustXref";
    defs[0].versionInfo.version = "1.0.0";
    defs[0].roles.length(2);
    const char* roles[] = {"SAP", "Siebel"};
    for (CORBA::ULong i = 0; i < 2; ++i) {
        defs[0].roles[i] = IdlStubs::RelationshipRoleInstanceAttributes{};
        defs[0].roles[i].name = roles[i];
        defs[0].roles[i].type.isStringData = true;
    }
    CORBA::Any answer;
    answer <<= defs;
    control()->setResult("", "IgetRelationshipDefinitionDescriptions", answer, SimControl::AnySeq());
}

class RelkeeperScenario : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        DescribeRelationships();
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", "1\tSAP\t0\t2023-12-01 09:00:00\tS-1\n"
                                                                  "1\tSiebel\t0\t2023-12-01 09:00:00\tE-1\n"
                                                                  "2\tSAP\t0\t2023-12-02 09:00:00\tS-2\n"
                                                                  "12\tSAP\t0\t2023-12-03 09:00:00\tS-12\n"),
                  4);
        m_logPath = m_folder.Path() + "/relkeeper.log";
    }
    void TearDown() override { m_run.Kill(); }

    PrivateFolder m_folder{"/tmp/rksc-"};
    std::string m_logPath;
    ProgramRun m_run;
};

TEST_F(RelkeeperScenario, StartedWithItsSwitchesItLogsOnAndShowsTheInstances)
{
    ProgramOptions options = FixtureOptions(SuiteProgramPath("relkeeper"),
                                            {"-rCustXref", "-s" + simharness::servers().serverName(),
                                             std::string("-u") + kUser, "--password-fd", std::to_string(kPasswordFd)},
                                            "RELKEEPER", m_logPath);
    options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
    options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
    ASSERT_TRUE(m_run.Start(options));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForLine("opened\tCustXref\t3", kStepLimit))
        << m_run.Text() << m_run.Stdout() << " sessions " << simharness::callCount("IgetRepositorySession")
        << " descriptions " << simharness::callCount("IgetRelationshipDefinitionDescriptions");

    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("tree", &lines, kStepLimit)) << m_run.Text();
    std::vector<std::string> items;
    for (const std::string& line : lines)
        if (line.rfind("item\t", 0) == 0)
            items.push_back(line);
    EXPECT_EQ(items, (std::vector<std::string>{"item\t0\t[1]", "item\t0\t[2]", "item\t0\t[12]"}));
    EXPECT_EQ(simharness::callCount("IretrieveRelationshipInstances"), 1);
    const CORBA::Any sent = simharness::lastArgument("IretrieveRelationshipInstances", 1);
    const IdlStubs::RelReqPkg* pkg = nullptr;
    ASSERT_TRUE(sent >>= pkg);
    EXPECT_EQ(pkg->selector, 4) << "all instances";

    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos) << "the password is in no log";
    EXPECT_EQ(m_run.Stdout().find(kPassword), std::string::npos);
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stderr() << m_run.Stdout();
}

} // namespace
