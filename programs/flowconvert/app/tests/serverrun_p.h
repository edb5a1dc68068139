// The fixture of the tests that run the program flowconvert against the
// simulated server: the program run as a script runs it (RunProgram) or in
// its window driven through the test fixture's commands (RunWindowed), the
// fixture class that points it at the servers, and the template OrderFlow
// seeded there (SeedOrderFlow).
#pragma once

#include "simharness.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlink.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertmodel/templateproperty.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzboref.h>
#include <srvlink/crzscenario.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>
#include <utils/ztutilwinregistry.h>
#include <utilsprior/ztdomdocbase.h>

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <afx/msgboxscript.h>

#include <idlorb/orb.h>
#include <win/registry.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// One namespace of a name (not an anonymous one) so that every test file of
// the program shares one fixture class: gtest refuses one test suite of two.
namespace flowconverttest {

using simharness::control;

struct Outcome {
    int nStatus = -1; // the exit status; -1 when it had to be stopped
    std::string out;
    std::string err;
    // A windowed run's commands: how long each took to be done.
    std::vector<std::chrono::milliseconds> answers;
};

using testsupport::ReadFile;

inline std::string TempDir()
{
    return testsupport::MakeTempDir("flowconvert-program");
}

// Runs flowconvert with the arguments, the password (when given) on
// descriptor 3, and the environment less the variables named; within 60 s.
// program: another copy of the program.
inline Outcome RunProgram(const std::vector<std::string>& args, const char* pszPassword,
                          const std::vector<std::string>& drop = {}, const std::string& program = FLOWCONVERT_PATH)
{
    const std::string folder = TempDir();
    const std::string outPath = folder + "/out.txt";
    const std::string errPath = folder + "/err.txt";
    int fds[2] = {-1, -1};
    if (pszPassword != nullptr) {
        EXPECT_EQ(::pipe(fds), 0);
        const std::string line = std::string(pszPassword) + "\n";
        EXPECT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fds[1]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (pszPassword != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fds[0], 3);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry = *p;
        bool bDropped = false;
        for (const std::string& name : drop)
            bDropped = bDropped || entry.rfind(name + "=", 0) == 0;
        if (!bDropped)
            envStrings.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    const int nSpawn = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (fds[0] >= 0)
        ::close(fds[0]);
    EXPECT_EQ(nSpawn, 0);
    if (nSpawn != 0)
        return outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "flowconvert did not end within 60 s";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

class FlowconvertServerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount("admin", "right-pw");
        // The program finds the Naming Service as every program does: in its settings.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::string ns = simharness::servers().nameService();
        ASSERT_EQ(RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                                 static_cast<DWORD>(ns.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        m_folder = TempDir();
        m_xml = m_folder + "/Order.xml";
        std::ofstream(m_xml) << "old output";
    }

    std::vector<std::string> Args(const char* pszTemplate) const
    {
        return {"-s" + simharness::servers().serverName(),
                "-uadmin",
                "--password-fd",
                "3",
                std::string("-c") + pszTemplate,
                "-x" + m_xml,
                "-n",
                "-q"};
    }

    std::string m_folder;
    std::string m_xml;
};

// The template OrderFlow on the server: its scenario Create with the model
// fixture's diagram in the current form, the sub-diagram of its node 5 in
// the older form and that of its iterator 6 in the current form, made
// through the earlier server access library as the editor would store it;
// with bUpdate its scenario Update too, as the writer's golden files hold it.
inline void SeedOrderFlow(const std::string& modelFixtures, const std::string& writerFixtures, bool bUpdate = false)
{
    CMessageBoxScript boxes;
    // A server and a template object of the test's own, so that nothing of an earlier test is kept.
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate stored("OrderFlow", &server, server.GetISession()->IcreateCollaborationTemplate("OrderFlow"));
    srvlink::CRZScenario* pScenario = stored.add_scenario("Create", "1.0.0", "The scenario Create");
    ASSERT_NE(pScenario, nullptr);
    srvlink::CRZDiagram* pMain = pScenario->GetDiagram();
    ASSERT_NE(pMain, nullptr);
    auto current = [](const std::string& path) {
        flowconvert::CScnEditModel model;
        std::ifstream in(path);
        model.ReadText(in);
        model.SetDiagramPages(true);
        return flowconvert::WriteCurrentForm(model);
    };
    std::string older = "SKETCHMILL OD1\n";
    {
        std::istringstream in(ReadFile(writerFixtures + "/sub5.txt"));
        for (std::string line; std::getline(in, line);)
            older += "| " + line + "\n";
    }
    // The composite nodes the sub-diagrams belong to.
    ASSERT_TRUE(pMain->AddNode(9, 5));
    ASSERT_TRUE(pMain->AddNode(10, 6));
    const std::vector<BYTE> mainData = current(modelFixtures + "/basic.txt");
    ASSERT_TRUE(pMain->SetClientData(mainData.data(), static_cast<int>(mainData.size())));
    srvlink::CRZDiagram* pSub = pMain->AddRZSubdiagram(5, "SubDiagram_5");
    ASSERT_NE(pSub, nullptr);
    ASSERT_TRUE(pSub->SetClientData(reinterpret_cast<const BYTE*>(older.data()), static_cast<int>(older.size())));
    srvlink::CRZDiagram* pIterator = pMain->AddRZSubdiagram(6, "Iterator_6");
    ASSERT_NE(pIterator, nullptr);
    const std::vector<BYTE> iteratorData = current(writerFixtures + "/iter6.txt");
    ASSERT_TRUE(pIterator->SetClientData(iteratorData.data(), static_cast<int>(iteratorData.size())));
    ASSERT_TRUE(pMain->SaveServerData());
    if (bUpdate) {
        ASSERT_TRUE(pScenario->SetDefinitions("String strOrder;"));
        srvlink::CRZScenario* pUpdate = stored.add_scenario("Update", "1.0.0", "The scenario Update");
        ASSERT_NE(pUpdate, nullptr);
        ASSERT_TRUE(pUpdate->SetDefinitions("String strOrder;"));
        srvlink::CRZDiagram* pUpdateMain = pUpdate->GetDiagram();
        ASSERT_NE(pUpdateMain, nullptr);
        const std::vector<BYTE> updateData = current(writerFixtures + "/update.txt");
        ASSERT_TRUE(pUpdateMain->SetClientData(updateData.data(), static_cast<int>(updateData.size())));
        ASSERT_TRUE(pUpdateMain->SaveServerData());
    }
    EXPECT_EQ(boxes.GetCount(), 0);
}

// Runs flowconvert in its window (offscreen) with the password on descriptor
// 3 and the test fixture's log and commands (descriptor 4): once the log
// holds waitedFor (by default the end of its conversion), each command is sent and its "done" waited for (60 s in all), then
// the window is closed. The log, and the exit status in nStatus.
inline Outcome RunWindowed(const std::vector<std::string>& args, const char* pszPassword,
                           const std::vector<std::string>& commands, const std::string& waitedFor = "\nconverted\t",
                           const std::function<void(const std::string& command)>& sent = {},
                           const std::string& waitedForBeforeClose = std::string())
{
    const std::string folder = TempDir();
    const std::string logPath = folder + "/fixture.log";
    int password[2] = {-1, -1};
    int command[2] = {-1, -1};
    EXPECT_EQ(::pipe(password), 0);
    EXPECT_EQ(::pipe(command), 0);
    const std::string line = std::string(pszPassword) + "\n";
    EXPECT_EQ(::write(password[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(password[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, password[0], 3);
    posix_spawn_file_actions_adddup2(&actions, command[0], 4);
    posix_spawn_file_actions_addclose(&actions, command[1]);
    std::vector<std::string> argStrings{FLOWCONVERT_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings{"FLOWCONVERT_TEST_LOG=" + logPath, "FLOWCONVERT_TEST_COMMAND_FD=4",
                                        "QT_QPA_PLATFORM=offscreen"};
    for (char** p = environ; *p != nullptr; ++p)
        if (std::strncmp(*p, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*p, "FLOWCONVERT_TEST_", 17) != 0)
            envStrings.push_back(*p);
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    const int nSpawn = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(password[0]);
    ::close(command[0]);
    EXPECT_EQ(nSpawn, 0);
    if (nSpawn != 0) {
        ::close(command[1]);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto waitFor = [&](const std::string& text) {
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadFile(logPath).find(text) != std::string::npos)
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                outcome.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    bool bGoing = waitFor(waitedFor);
    EXPECT_TRUE(bGoing) << ReadFile(logPath) << ReadFile(folder + "/err.txt");
    for (const std::string& text : commands) {
        if (!bGoing)
            break;
        const std::string line = text + "\n";
        const auto written = std::chrono::steady_clock::now();
        EXPECT_EQ(::write(command[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        bGoing = waitFor("done\t" + text + "\n");
        outcome.answers.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - written));
        EXPECT_TRUE(bGoing) << text;
        if (sent)
            sent(text);
    }
    if (bGoing && !waitedForBeforeClose.empty()) {
        EXPECT_TRUE(waitFor(waitedForBeforeClose)) << ReadFile(logPath);
    }
    if (pid != 0) {
        const std::string close = "close\n";
        EXPECT_EQ(::write(command[1], close.data(), close.size()), static_cast<ssize_t>(close.size()));
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "flowconvert did not end when closed";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outcome.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(command[1]);
    outcome.out = ReadFile(logPath);
    outcome.err = ReadFile(folder + "/err.txt");
    return outcome;
}

// The lines of a fixture log of one kind, without the kind.
inline std::vector<std::string> LogLines(const std::string& log, const std::string& kind)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + "\t", 0) == 0)
            lines.push_back(line.substr(kind.size() + 1));
    return lines;
}

// The boxes told once the window's conversion run has ended (the run's own
// boxes about the older diagram data left out).
inline std::vector<std::string> BoxesAfterConversion(const std::string& log)
{
    const size_t nConverted = log.find("\nconverted\t");
    return LogLines(nConverted == std::string::npos ? log : log.substr(nConverted), "box");
}

} // namespace flowconverttest

using namespace flowconverttest;
