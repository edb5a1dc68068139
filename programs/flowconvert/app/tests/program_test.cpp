// The program flowconvert as a script starts it.
#include "simharness.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzscenario.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>
#include <utilsprior/ztdomdocbase.h>

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <afx/msgboxscript.h>

#include <idlorb/orb.h>
#include <win/registry.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using simharness::control;

struct Outcome {
    int nStatus = -1; // the exit status; -1 when it had to be stopped
    std::string out;
    std::string err;
};

using testsupport::ReadFile;

std::string TempDir()
{
    return testsupport::MakeTempDir("flowconvert-program");
}

// Runs flowconvert with the arguments, the password (when given) on
// descriptor 3, and the environment less the variables named; within 60 s.
// program: another copy of the program.
Outcome RunProgram(const std::vector<std::string>& args, const char* pszPassword,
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

TEST(FlowconvertProgram, HelpAnswersAtOnceWithoutADisplay)
{
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunProgram({"--help"}, nullptr, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("--password-fd"), std::string::npos) << outcome.out;
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(FlowconvertProgram, NoServerOrNoOutputEndsAtOnce)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-x/tmp/never.xml", "-q"}, std::vector<std::string>{"-sSandbox", "-q"}}) {
        const Outcome outcome = RunProgram(args, nullptr);
        EXPECT_EQ(outcome.nStatus, 2) << args.front();
        EXPECT_NE(outcome.err.find("-x"), std::string::npos) << outcome.err;
    }
}

TEST(FlowconvertProgram, AMissingResourceLibraryEndsTheRunWithAFailure)
{
    // A copy of the program in a folder of its own, without the resource libraries beside it.
    const std::string folder = TempDir();
    const std::string copy = folder + "/flowconvert";
    {
        std::ifstream in(FLOWCONVERT_PATH, std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    ::chmod(copy.c_str(), 0700);
    const Outcome outcome = RunProgram({"-sSandbox", "-x" + folder + "/o.xml", "-cOrderFlow", "-q"}, "pw", {}, copy);
    EXPECT_EQ(outcome.nStatus, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("Res.dll"), std::string::npos) << outcome.err;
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

TEST_F(FlowconvertServerRun, ABadPasswordIsToldAndLeavesTheOutput)
{
    const Outcome outcome = RunProgram(Args("OrderFlow"), "wrong-pw");
    EXPECT_NE(outcome.nStatus, 0);
    EXPECT_NE(outcome.err.find("Could not log on to the server " + simharness::servers().serverName()),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("wrong-pw"), std::string::npos) << "no password in a log";
    EXPECT_EQ(ReadFile(m_xml), "old output");
}

TEST_F(FlowconvertServerRun, AnUnknownTemplateIsToldAndLeavesTheOutput)
{
    const Outcome outcome = RunProgram(Args("NoSuchTemplate"), "right-pw");
    EXPECT_NE(outcome.nStatus, 0);
    EXPECT_NE(outcome.err.find("no collaboration template named NoSuchTemplate"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(m_xml), "old output");
}

// The template OrderFlow on the server: its scenario Create with the model
// fixture's diagram in the current form, the sub-diagram of its node 5 in
// the older form and that of its iterator 6 in the current form, made
// through the earlier server access library as the editor would store it.
void SeedOrderFlow(const std::string& modelFixtures, const std::string& writerFixtures)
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
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowconvertServerRun, TheTemplateIsConvertedEndToEnd)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string log = m_folder + "/sketchmill.log";
    setenv("SKETCHMILL_LOG", log.c_str(), 1);
    const Outcome outcome = RunProgram(Args("OrderFlow"), "right-pw");
    unsetenv("SKETCHMILL_LOG");
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::string xml = ReadFile(m_xml);
    ASSERT_NE(xml, "old output") << outcome.err;
    EXPECT_TRUE(utilsprior::ZTDOMDocBase::GetDOMDocumentFromFile(m_xml.c_str(), true) != nullptr);
    for (const char* pszPart : {"<Diagram Name=\"Create\"", "GUI__Create.SubDiagram_", "GUI__Create.Iterator_",
                                "<ExceptionName>ConsumerException</ExceptionName>", "<CodeFragment>int n = 1;"})
        EXPECT_NE(xml.find(pszPart), std::string::npos) << pszPart;
    const std::string ids = ReadFile(m_folder + "/Order_ids.txt");
    EXPECT_NE(ids.find("\n1, 1\n"), std::string::npos) << ids;
    EXPECT_NE(ReadFile(m_folder + "/Order_cmt.txt").find("[Diagram:Create Replacements:0]"), std::string::npos);
    // Sketchmill was handed the older sub-diagram's .OD1, once.
    const std::string handed = ReadFile(log);
    EXPECT_NE(handed.find(".OD1\n"), std::string::npos) << handed;
    EXPECT_EQ(handed.find('\n'), handed.size() - 1) << handed;
}

TEST_F(FlowconvertServerRun, SavingBackMirrorsTheConvertedDiagramAndStoresItsCurrentForm)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const CORBA::ULong nStart = SimControl::CallSeq_var(control()->journal())->length();
    std::vector<std::string> args = Args("OrderFlow");
    args.push_back("-o");
    args.push_back("-a");
    const Outcome outcome = RunProgram(args, "right-pw");
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;

    // The model calls the run made, in order: the converted sub-diagram only.
    SimControl::CallSeq_var journal = control()->journal();
    std::vector<std::string> calls;
    std::vector<BYTE> stored;
    for (CORBA::ULong i = nStart; i < journal->length(); ++i) {
        const std::string op = journal[i].operation.in();
        CORBA::Long nKind = 0;
        if (op == "IclearDiagram") {
            calls.push_back("clear");
        } else if (op == "IaddNodeUnder" && (journal[i].args[0] >>= nKind)) {
            calls.push_back("node " + std::to_string(nKind));
        } else if (op == "IaddLink" && (journal[i].args[0] >>= nKind)) {
            calls.push_back("link " + std::to_string(nKind));
        } else if (op == "IsetClientData") {
            const IdlStubs::IByteArray* pBytes = nullptr;
            if (journal[i].args[1] >>= pBytes)
                stored.assign(pBytes->get_buffer(), pBytes->get_buffer() + pBytes->length());
            calls.push_back("client data");
        } else if (op.rfind("Iset", 0) == 0 && !calls.empty() && calls.back() != "setters") {
            calls.push_back("setters");
        }
    }
    std::string all;
    for (CORBA::ULong i = nStart; i < journal->length(); ++i)
        all += std::string(journal[i].operation.in()) + " ";
    ASSERT_FALSE(calls.empty()) << outcome.err << all;
    EXPECT_EQ(calls.front(), "clear");
    std::vector<std::string> adds;
    for (const std::string& call : calls)
        if (call.rfind("node", 0) == 0 || call.rfind("link", 0) == 0)
            adds.push_back(call);
    EXPECT_EQ(adds, (std::vector<std::string>{"node 1", "node 4", "node 3", "link 11", "link 11"}));
    EXPECT_EQ(calls.back(), "client data");
    // The block carries the current form's header (after the server access library's own, when it writes one).
    const std::string block(stored.begin(), stored.end());
    EXPECT_NE(block.find(std::string(flowconvert::kClientDataHeader, flowconvert::kClientDataHeaderSize)),
              std::string::npos);

    // Reopened, the stored diagram has the identifiers it was converted with.
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate kept("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    void* pValue = nullptr;
    ASSERT_TRUE(kept.get_scenarios(true)->Lookup("Create", pValue));
    srvlink::CRZDiagram* pMain = static_cast<srvlink::CRZScenario*>(pValue)->GetDiagram();
    srvlink::CRZDiagram* pSub = nullptr;
    for (INT_PTR i = 0; i < pMain->GetSubdiagrams().GetSize(); ++i)
        if (pMain->GetSubdiagrams()[i]->GetUID() == 5)
            pSub = pMain->GetSubdiagrams()[i];
    ASSERT_NE(pSub, nullptr);
    unsigned char* pData = nullptr;
    const int nCount = pSub->GetClientData(&pData);
    flowconvert::CScnEditModel reopened;
    EXPECT_TRUE(flowconvert::ReadCurrentForm(reopened, pData, static_cast<size_t>(nCount > 0 ? nCount : 0)));
    delete[] pData;
    for (DWORD id : {1u, 2u, 3u, 4u, 8u})
        EXPECT_NE(reopened.FindByID(id), nullptr) << id;
}

} // namespace
