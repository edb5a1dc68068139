// The server log-on through CLogin against the simulated server, and
// Relkeeper started from the tool folder: a stand-in Relkeeper gets -r, -s
// and -u as arguments of their own and reads the password from the pipe
// whose descriptor follows --password-fd; the password is in no argument;
// the log-off ends the session. A refused log-on says so in one box titled
// as the command (the server and the reason, no call of the server link)
// and leaves project mode. The real Relkeeper, started the same way, logs
// on and opens the relationship.
#include <relwrightapp/crelwrightapp.h>

#include "qvcommon2res.h"
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>

#include <afx/cmodalscript.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using simharness::control;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

relwright::CRelwrightApp theApp;

using testsupport::ReadFile;

class LogOnTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The program's texts, as its start loads them.
        ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("RelwrightRes.dll"));
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // Relwright runs with the console connected (a session's objects
        // count as alive only then); no console call is made here.
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return true; });
        const char* pszTmp = std::getenv("TMPDIR");
        m_folder = fs::path(pszTmp != nullptr ? pszTmp : "/tmp") / ("relkeeper-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The stand-in: its arguments a line each, then the password it reads
        // from the descriptor named after --password-fd.
        const fs::path script = m_folder / "relkeeper";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=$(dirname \"$0\")\n"
                                 "fd=\n"
                                 "for a in \"$@\"; do [ \"$prev\" = --password-fd ] && fd=$a; prev=$a; done\n"
                                 "printf '%s\\n' \"$@\" > \"$out/args.tmp\"\n"
                                 "mv \"$out/args.tmp\" \"$out/args\"\n"
                                 "eval \"read -r pw <&$fd\"\n"
                                 "printf '%s' \"$pw\" > \"$out/pw.tmp\"\n"
                                 "mv \"$out/pw.tmp\" \"$out/pw\"\n";
        fs::permissions(script, fs::perms::owner_all);
        theApp.SetToolFolder((m_folder.string() + "/").c_str());
    }
    void TearDown() override
    {
        if (theApp.m_pServer != nullptr)
            theApp.Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
        fs::remove_all(m_folder);
    }
    static bool WaitForFile(const fs::path& path)
    {
        for (int i = 0; i < 200 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(path);
    }

    std::function<bool()> m_previousProbe;
    fs::path m_folder;
};

TEST_F(LogOnTest, TheLogOnConnectsAndRelkeeperGetsItsSwitchesAndThePasswordThroughThePipe)
{
    const std::string server = simharness::servers().serverName();
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_LOGIN_SERVER, server.c_str())
        .SetText(IDC_LOGIN_USER, kUser)
        .SetText(IDC_LOGIN_PASSWORD, kPassword)
        .Press(IDOK);
    ASSERT_TRUE(theApp.ConnectServer());
    EXPECT_EQ(theApp.m_bServerConnected, 1);
    ASSERT_NE(theApp.m_pServer, nullptr);
    EXPECT_TRUE(theApp.m_pServer->is_connected());

    EXPECT_GT(theApp.StartRelkeeper("CustXref"), 0);
    ASSERT_TRUE(WaitForFile(m_folder / "pw"));
    const std::string args = ReadFile(m_folder / "args");
    EXPECT_EQ(args.substr(0, args.find("--password-fd")), "-rCustXref\n-s" + server + "\n-u" + kUser + "\n");
    EXPECT_NE(args.find("--password-fd\n"), std::string::npos);
    EXPECT_EQ(args.find(kPassword), std::string::npos);
    EXPECT_EQ(ReadFile(m_folder / "pw"), kPassword);
    EXPECT_TRUE(script.GetBoxes().empty());

    // Once the log-on ended, Relkeeper is not started.
    srvlink2::CRZServer* pSession = theApp.m_pServer;
    theApp.Disconnect();
    EXPECT_FALSE(pSession->is_connected());
    EXPECT_EQ(theApp.StartRelkeeper("CustXref"), -1);
}

TEST_F(LogOnTest, AfterALogOffALogOnReachesTheServerItNames)
{
    simharness::OtherSimServer other("OtherServer");
    other.control()->reset();
    other.control()->setAccount(kUser, kPassword);
    const auto sessions = [](SimControl::Control_ptr server) {
        SimControl::CallSeq_var journal = server->journal();
        int n = 0;
        for (CORBA::ULong i = 0; i < journal->length(); ++i)
            n += std::string(journal[i].operation.in()) == "IgetRepositorySession" ? 1 : 0;
        return n;
    };
    const std::string first = simharness::servers().serverName();
    CModalScript script;
    ASSERT_TRUE(theApp.LogOn(first.c_str(), kUser, kPassword));
    EXPECT_EQ(sessions(control()), 1);
    theApp.Disconnect();

    // The second log-on names the other server: it is the one reached.
    ASSERT_TRUE(theApp.LogOn("OtherServer", kUser, kPassword))
        << (script.GetBoxes().empty() ? "" : script.GetBoxes().back().text.GetString());
    EXPECT_EQ(sessions(other.control()), 1);
    EXPECT_EQ(sessions(control()), 1);
    ASSERT_NE(theApp.m_pServer, nullptr);
    EXPECT_STREQ(theApp.m_pServer->name(srvlink2::RZ_NAME_FORM), "OtherServer");
    theApp.Disconnect();

    // And back: the first one again.
    ASSERT_TRUE(theApp.LogOn(first.c_str(), kUser, kPassword));
    EXPECT_EQ(sessions(control()), 2);
    EXPECT_EQ(sessions(other.control()), 1);
    theApp.Disconnect();
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST_F(LogOnTest, ARefusedLogOnIsSaidAndLeavesProjectMode)
{
    CModalScript script;
    ASSERT_FALSE(theApp.LogOn(simharness::servers().serverName().c_str(), kUser, "wrong"));
    EXPECT_EQ(theApp.m_pServer, nullptr);
    EXPECT_EQ(theApp.m_bServerConnected, 0);
    // One box, titled as the command, naming the server and the reason,
    // and no call of the server link.
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    const std::string text = script.GetBoxes().front().text.GetString();
    EXPECT_STREQ(script.GetBoxes().front().caption, "Connect to server");
    EXPECT_EQ(text.rfind("Connection to server \"" + simharness::servers().serverName() + "\" failed.\n", 0), 0u)
        << text;
    EXPECT_GT(text.size(), text.find('\n') + 1) << text;
    for (const char* internal : {"HBX", "Iget", "IgetRepositorySession", "wrong"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << ": " << text;
    // Without a log-on Relkeeper is not started either.
    EXPECT_EQ(theApp.StartRelkeeper("CustXref"), -1);
    EXPECT_FALSE(fs::exists(m_folder / "args"));
}

// Both real programs: Relwright starts the installed-beside Relkeeper on the
// selected relationship; it logs on with the switches it got and the
// password from the descriptor (the server takes only that account), and
// opens that relationship.
TEST_F(LogOnTest, TheRealRelkeeperLogsOnAndOpensTheRelationshipItWasStartedOn)
{
    IdlStubs::RelationshipDefinitionInstanceAttributeArray defs;
    defs.length(1);
    // A sequence's new elements are not zeroed: start every field from its
    // value-initialised form, so no flag goes out undefined.
    defs[0] = IdlStubs::RelationshipDefinitionInstanceAttributes{};
    defs[0].name = "CustXref";
    defs[0].versionInfo.version = "1.0.0";
    defs[0].roles.length(1);
    defs[0].roles[0] = IdlStubs::RelationshipRoleInstanceAttributes{};
    defs[0].roles[0].name = "SAP";
    defs[0].roles[0].type.isStringData = true;
    CORBA::Any answer;
    answer <<= defs;
    control()->setResult("", "IgetRelationshipDefinitionDescriptions", answer, SimControl::AnySeq());
    ASSERT_EQ(control()->setRelationshipInstances("CustXref", "1\tSAP\t0\t2023-12-01 09:00:00\tS-1\n"
                                                              "2\tSAP\t0\t2023-12-02 09:00:00\tS-2\n"),
              2);
    // Relkeeper finds the test's Naming Service through the suite's ORB
    // settings and writes its test log here.
    ASSERT_TRUE(testsupport::SetOrbText("NameService", simharness::servers().nameService()));
    const fs::path log = m_folder / "relkeeper.log";
    ::setenv("RELKEEPER_TEST_LOG", log.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* pszBin = std::getenv("SUITE_TEST_BIN");
    ASSERT_NE(pszBin, nullptr);
    theApp.SetToolFolder((std::string(pszBin) + "/").c_str());

    const std::string server = simharness::servers().serverName();
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_LOGIN_SERVER, server.c_str())
        .SetText(IDC_LOGIN_USER, kUser)
        .SetText(IDC_LOGIN_PASSWORD, kPassword)
        .Press(IDOK);
    ASSERT_TRUE(theApp.ConnectServer());
    const int pid = theApp.StartRelkeeper("CustXref");
    ASSERT_GT(pid, 0);
    bool opened = false;
    for (int i = 0; i < 600 && !opened; ++i) {
        opened = ReadFile(log).find("opened\tCustXref\t2") != std::string::npos;
        if (!opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::unsetenv("RELKEEPER_TEST_LOG");
    ::kill(pid, SIGKILL);
    for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(opened) << ReadFile(log);
    EXPECT_EQ(ReadFile(log).find(kPassword), std::string::npos) << "the password is in no log";
    EXPECT_TRUE(script.GetBoxes().empty());
}

} // namespace
