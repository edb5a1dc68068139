// The program flowconvert as a script starts it.
#include "serverrun_p.h"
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
#include <filesystem>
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

namespace {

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
    // Its shared libraries from the build's folder: the copy's own RUNPATH
    // names only the folder it is in.
    const std::string bin = std::filesystem::path(FLOWCONVERT_PATH).parent_path().string();
    const char* pszOld = std::getenv("LD_LIBRARY_PATH");
    const std::string old = pszOld != nullptr ? pszOld : "";
    ::setenv("LD_LIBRARY_PATH", bin.c_str(), 1);
    const Outcome outcome = RunProgram({"-sSandbox", "-x" + folder + "/o.xml", "-cOrderFlow", "-q"}, "pw", {}, copy);
    if (pszOld != nullptr)
        ::setenv("LD_LIBRARY_PATH", old.c_str(), 1);
    else
        ::unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(outcome.nStatus, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("Res.dll"), std::string::npos) << outcome.err;
}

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

// The document's times (the run's clock, which a program started from
// outside cannot be pinned to) as "<time>".
std::string MaskTimes(std::string text)
{
    static const std::regex kTime("(Format=\"ISO8601GMT\">)[0-9]{8}T[0-9]{2}:[0-9]{2}:[0-9]{2}<");
    return std::regex_replace(text, kTime, "$1<time><");
}

// The part of a document from its first line holding pszFrom to the end of
// its first line holding pszTo after it; empty when either is missing.
std::string Section(const std::string& text, const char* pszFrom, const char* pszTo)
{
    const size_t nFrom = text.find(pszFrom);
    const size_t nTo = nFrom == std::string::npos ? std::string::npos : text.find(pszTo, nFrom);
    if (nTo == std::string::npos)
        return std::string();
    const size_t nStart = text.rfind('\n', nFrom);
    const size_t nEnd = text.find('\n', nTo);
    return text.substr(nStart == std::string::npos ? 0 : nStart + 1, nEnd == std::string::npos ? nEnd : nEnd - nStart);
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

// The program's document, through the server and Sketchmill, holds the
// scenarios exactly as the hand-written golden document of the writer holds
// them (the same diagrams stored on the server, the sub-diagram of node 5 in
// the older form), and its side files equal the golden ones, the numbers
// continuing across the scenarios. "-b" lists the server compiler's lines on
// standard output.
TEST_F(FlowconvertServerRun, TheScenariosAndTheSideFilesEqualTheGoldenOnesAndTheCompilersLinesAreListed)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.push_back("-b");
    const Outcome outcome = RunProgram(args, "right-pw");
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::string golden = ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow.xml");
    const std::string goldenScenarios = MaskTimes(Section(golden, "<Scenarios>", "</Scenarios>"));
    ASSERT_NE(goldenScenarios.find("<time>"), std::string::npos);
    EXPECT_EQ(MaskTimes(Section(ReadFile(m_xml), "<Scenarios>", "</Scenarios>")), goldenScenarios) << outcome.err;
    EXPECT_EQ(ReadFile(m_folder + "/Order_ids.txt"),
              ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow_ids.txt"));
    EXPECT_EQ(ReadFile(m_folder + "/Order_cmt.txt"),
              ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow_cmt.txt"));
    // The compiler's lines, after the first of the run's own, in the server's order.
    const size_t nFirst = outcome.out.find("Compiling the template OrderFlow\n");
    const size_t nTemplate = outcome.out.find("Compiling template OrderFlow\n");
    const size_t nCreate = outcome.out.find("Scenario Create: 0 errors\n");
    const size_t nUpdate = outcome.out.find("Scenario Update: 0 errors\n");
    ASSERT_NE(nFirst, std::string::npos) << outcome.out;
    EXPECT_TRUE(nFirst < nTemplate && nTemplate < nCreate && nCreate < nUpdate && nUpdate != std::string::npos)
        << outcome.out;
}

// Without "-q" the conversion runs in the main window, which then keeps
// what it opened: the tree of the template's scenarios and sub-diagrams,
// every diagram's window ("-o"), the compiler's lines in the output bar
// ("-b"), a double-clicked message line selecting its node (and a line of
// no place selecting nothing), and the written document as text.
TEST_F(FlowconvertServerRun, InItsWindowTheConvertedTemplatesDiagramsTreeAndOutputStayOpen)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    args.push_back("-b");
    std::vector<std::string> commands{"tree",
                                      "output",
                                      "outputline Action Node: x: Create: SubDiagram_5: Check_2",
                                      "outputline Warning: x: Create: SubDiagram_5: Check_2",
                                      "documents",
                                      "command 32844",
                                      "documents"};
    // FLOWCONVERT_PICTURE=<file.png>: the window as drawn (the README's picture).
    if (const char* pszPicture = std::getenv("FLOWCONVERT_PICTURE"))
        commands.push_back(std::string("picture ") + pszPicture);
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "tree"),
              (std::vector<std::string>{"0\t1\tOrderFlow", "1\t2\tCreate", "2\t3\tIterator_6 (6)",
                                        "2\t3\tSubDiagram_5 (5)", "1\t2\tUpdate", "end"}))
        << outcome.out;
    const std::vector<std::string> output = LogLines(outcome.out, "output");
    EXPECT_EQ(output, (std::vector<std::string>{"Compiling the template OrderFlow", "Compiling template OrderFlow",
                                                "Scenario Create: 0 errors", "Scenario Update: 0 errors", "1"}))
        << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "outputline"), (std::vector<std::string>{"1", "0"}));
    // Every diagram in a window of its own; the message's node selected in its diagram.
    std::vector<std::string> documents = LogLines(outcome.out, "document");
    ASSERT_EQ(documents.size(), 8u) << outcome.out;
    std::vector<std::string> titles;
    for (size_t i = 0; i < 4; ++i)
        titles.push_back(documents[i].substr(0, documents[i].find('\t')));
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Create:Create", "Create:Iterator_6", "Create:SubDiagram_5", "Update:Update"}));
    for (const std::string& document : documents) {
        if (document.rfind("Create:SubDiagram_5\t", 0) == 0) {
            EXPECT_EQ(document.substr(document.rfind('\t') + 1), "2") << document;
        }
    }
    // The document as it was written, as text.
    const std::vector<std::string> xml = LogLines(outcome.out, "xml");
    ASSERT_EQ(xml.size(), 1u) << outcome.out;
    EXPECT_EQ(xml[0].substr(0, xml[0].find('\t')), m_xml);
    // Whole (its line ends may be shown as bare line feeds).
    const std::string written = ReadFile(m_xml);
    const size_t nShown = std::stoul(xml[0].substr(xml[0].find('\t') + 1));
    EXPECT_GE(nShown, written.size() - static_cast<size_t>(std::count(written.begin(), written.end(), '\r')));
    EXPECT_LE(nShown, written.size());
}

// A diagram window edits its diagram through the window layer's mouse: an
// action node placed at a click, a second one, a transition drawn from the
// first one's output to the second one's input. Read only, the window's
// title says so, placing a node and the plain link tools are disabled (the
// orthogonal ones stay enabled) and a click places nothing; writable again,
// the title loses the mark.
TEST_F(FlowconvertServerRun, ADiagramWindowPlacesNodesAndLinksByTheMouseAndReadOnlyRefusesThem)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    const std::vector<std::string> commands{"components " + d,
                                            "state " + d + " 32787",
                                            "send " + d + " 32787",
                                            "click " + d + " 600 100",
                                            "send " + d + " 32787",
                                            "click " + d + " 600 300",
                                            "send " + d + " 32779",
                                            "clickport " + d + " 620 120 out",
                                            "clickport " + d + " 620 320 in",
                                            "components " + d,
                                            "send " + d + " 32796",
                                            "documents",
                                            "state " + d + " 32787",
                                            "state " + d + " 32779",
                                            "state " + d + " 32778",
                                            "state " + d + " 32813",
                                            "state " + d + " 32809",
                                            "state " + d + " 32796",
                                            "send " + d + " 32787",
                                            "click " + d + " 600 500",
                                            "components " + d,
                                            "send " + d + " 32796",
                                            "documents"};
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "clickport"), std::vector<std::string>{}) << outcome.out;
    const std::vector<std::string> counts = LogLines(outcome.out, "components");
    ASSERT_EQ(counts.size(), 3u) << outcome.out;
    const int nBefore = std::stoi(counts[0]);
    EXPECT_EQ(std::stoi(counts[1]), nBefore + 3) << outcome.out;
    EXPECT_EQ(counts[2], counts[1]) << outcome.out;
    // The new components: two actions and the transition between them.
    const std::vector<std::string> components = LogLines(outcome.out, "component");
    ASSERT_GE(components.size(), static_cast<size_t>(2 * nBefore + 3)) << outcome.out;
    std::vector<std::vector<std::string>> added;
    for (size_t i = nBefore; i < static_cast<size_t>(2 * nBefore + 3); ++i) {
        std::vector<std::string> fields;
        std::istringstream in(components[i]);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 5u) << components[i];
        added.push_back(fields);
    }
    added.erase(added.begin(), added.end() - 3);
    EXPECT_EQ(added[0][1], added[1][1]) << outcome.out;
    EXPECT_NE(added[0][0], added[1][0]);
    EXPECT_NE(added[2][1], added[0][1]) << outcome.out;
    EXPECT_EQ(added[2][3], added[0][0]) << outcome.out;
    EXPECT_EQ(added[2][4], added[1][0]) << outcome.out;
    // Read only, then writable again.
    std::vector<std::string> titles;
    for (const std::string& document : LogLines(outcome.out, "document"))
        if (document.rfind(d, 0) == 0)
            titles.push_back(document.substr(0, document.find('\t')));
    ASSERT_EQ(titles.size(), 2u) << outcome.out;
    EXPECT_NE(titles[0], d);
    EXPECT_EQ(titles[0].rfind(d, 0), 0u) << titles[0];
    EXPECT_EQ(titles[1], d);
    EXPECT_EQ(LogLines(outcome.out, "state"),
              (std::vector<std::string>{"32787\t1\t0", "32787\t0\t0", "32779\t0\t0", "32778\t0\t0", "32813\t1\t0",
                                        "32809\t1\t0", "32796\t1\t1"}))
        << outcome.out;
}

// File > Save in a diagram window stores what the mouse drew and the
// node-property dialog edited (a double click on the new action brings it
// up; Apply writes label, description and code, Reload shows them again):
// the server diagram cleared and mirrored again with the new nodes and link
// (each call journaled by the server), then the current form, which reopens
// with them.
TEST_F(FlowconvertServerRun, ADiagramDrawnInItsWindowIsSavedOnTheServerAndReopensWithItsEdits)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    CORBA::ULong nStart = 0;
    const std::vector<std::string> commands{"components " + d,
                                            "send " + d + " 32787",
                                            "click " + d + " 600 100",
                                            "send " + d + " 32787",
                                            "click " + d + " 600 300",
                                            "send " + d + " 32779",
                                            "clickport " + d + " 620 120 out",
                                            "clickport " + d + " 620 320 in",
                                            "dblclick " + d + " 620 120",
                                            "nodeprop",
                                            "nodeset 1002 CheckStock",
                                            "nodeset 1003 Checks the stock",
                                            "nodeset 1014 int n = 2;",
                                            "nodebutton 1069",
                                            "nodebutton 1070",
                                            "nodeprop",
                                            "components " + d,
                                            "send " + d + " 57603"};
    const Outcome outcome = RunWindowed(args, "right-pw", commands, "\nconverted\t", [&](const std::string& command) {
        if (command.rfind("components", 0) == 0)
            nStart = SimControl::CallSeq_var(control()->journal())->length();
    });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{d}) << outcome.out;
    for (const std::string& box : LogLines(outcome.out, "box"))
        EXPECT_EQ(box.find("saved"), std::string::npos) << box;
    const std::vector<std::string> counts = LogLines(outcome.out, "components");
    ASSERT_EQ(counts.size(), 2u) << outcome.out;
    const int nDrawn = std::stoi(counts[1]);
    EXPECT_EQ(nDrawn, std::stoi(counts[0]) + 3);
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(dialog.size(), 2u) << outcome.out;
    EXPECT_EQ(dialog[0].substr(0, dialog[0].find('\t')), "1") << dialog[0];
    EXPECT_NE(dialog[0].find("\tAction_"), std::string::npos) << dialog[0];
    EXPECT_EQ(dialog[1].substr(dialog[1].find('\t', dialog[1].find('\t') + 1)),
              "\tCheckStock\tChecks the stock\tint n = 2;\t-\t\tAnyException")
        << dialog[1];
    bool bLabelSet = false;

    // The save's calls, after the drawing: cleared, then every node and link
    // of the diagram added (the two new actions and the new transition among
    // them), then the client data.
    SimControl::CallSeq_var journal = control()->journal();
    std::vector<std::string> calls;
    for (CORBA::ULong i = nStart; i < journal->length(); ++i) {
        const std::string op = journal[i].operation.in();
        CORBA::Long nKind = 0;
        if (op == "IclearDiagram")
            calls.push_back("clear");
        else if (op == "IaddNodeUnder" && (journal[i].args[0] >>= nKind))
            calls.push_back("node " + std::to_string(nKind));
        else if (op == "IaddLink" && (journal[i].args[0] >>= nKind))
            calls.push_back("link " + std::to_string(nKind));
        else if (op == "IsetClientData")
            calls.push_back("client data");
        for (CORBA::ULong a = 0; a < journal[i].args.length(); ++a) {
            const char* pszText = nullptr;
            bLabelSet = bLabelSet || ((journal[i].args[a] >>= pszText) && std::string(pszText) == "CheckStock");
        }
    }
    EXPECT_TRUE(bLabelSet);
    ASSERT_FALSE(calls.empty()) << outcome.out;
    EXPECT_EQ(calls.front(), "clear");
    EXPECT_EQ(calls.back(), "client data");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clear"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "client data"), 1);
    EXPECT_EQ(static_cast<int>(calls.size()) - 2, nDrawn) << outcome.out;
    EXPECT_GE(std::count(calls.begin(), calls.end(), "node 4"), 2);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "link 11"), 1);

    // Reopened from the server, the diagram holds what was drawn.
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate kept("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    void* pValue = nullptr;
    ASSERT_TRUE(kept.get_scenarios(true)->Lookup("Update", pValue));
    srvlink::CRZDiagram* pMain = static_cast<srvlink::CRZScenario*>(pValue)->GetDiagram();
    ASSERT_NE(pMain, nullptr);
    unsigned char* pData = nullptr;
    const int nCount = pMain->GetClientData(&pData);
    flowconvert::CScnEditModel reopened;
    EXPECT_TRUE(flowconvert::ReadCurrentForm(reopened, pData, static_cast<size_t>(nCount > 0 ? nCount : 0)));
    delete[] pData;
    int nActions = 0;
    int nLinked = 0;
    int nComponents = 0;
    int nEdited = 0;
    for (int i = 0; i < reopened.GetComponentCount(); ++i) {
        flowconvert::IZTComponent* pZT = flowconvert::GetZTComponent(reopened.GetComponent(i));
        nComponents += pZT != nullptr ? 1 : 0;
        if (auto* pAction = dynamic_cast<flowconvert::CZTSymAction*>(reopened.GetComponent(i));
            pAction != nullptr && pAction->GetLabel() == "CheckStock") {
            EXPECT_EQ(std::string(pAction->GetDescription().GetString()), "Checks the stock");
            EXPECT_EQ(std::string(pAction->m_strCode.GetString()), "int n = 2;");
            ++nEdited;
        }
        nActions += pZT != nullptr && pZT->GetKind() == 4 ? 1 : 0;
        auto* pLink = dynamic_cast<flowconvert::CZTLink*>(reopened.GetComponent(i));
        nLinked +=
            pLink != nullptr && pLink->GetSourceSymbol() != nullptr && pLink->GetTargetSymbol() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(nComponents, nDrawn);
    EXPECT_EQ(nEdited, 1);
    EXPECT_GE(nActions, 2);
    EXPECT_GE(nLinked, 1);
}

// The server stops answering while a diagram is saved: the window keeps
// answering (each fixture command within 2 s), its status line says what it
// saves where, and once the server answers again the save goes through
// once, with everything drawn.
TEST_F(FlowconvertServerRun, AServerThatStopsDuringASaveNeverHoldsTheWindowAndTheSaveGoesThroughOnce)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    CORBA::ULong nStart = 0;
    int nStatus = 0;
    const Outcome outcome = RunWindowed(
        args, "right-pw",
        {"send " + d + " 32787", "click " + d + " 600 100", "components " + d, "post " + d + " 57603", "status",
         "status"},
        "\nconverted\t",
        [&](const std::string& command) {
            if (command.rfind("components", 0) == 0) {
                nStart = SimControl::CallSeq_var(control()->journal())->length();
                simharness::servers().pauseServer();
            } else if (command.rfind("post", 0) == 0) {
                // Long enough for the save to be waiting on the server.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            } else if (command == "status" && ++nStatus == 2) {
                simharness::servers().resumeServer();
            }
        },
        "\nsaved\t");
    // Answering again whatever became of the save.
    simharness::servers().resumeServer();
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    ASSERT_EQ(outcome.answers.size(), 6u) << outcome.out;
    for (size_t i = 3; i < outcome.answers.size(); ++i)
        EXPECT_LT(outcome.answers[i], std::chrono::milliseconds(2000)) << outcome.out;
    const std::vector<std::string> status = LogLines(outcome.out, "status");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_NE(status[0].find("Saving the diagram " + d + " on " + simharness::servers().serverName()),
              std::string::npos)
        << status[0];
    EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{d}) << outcome.out << outcome.err;
    const std::vector<std::string> counts = LogLines(outcome.out, "components");
    ASSERT_EQ(counts.size(), 1u);
    SimControl::CallSeq_var journal = control()->journal();
    int nClears = 0;
    int nStores = 0;
    int nNodes = 0;
    for (CORBA::ULong i = nStart; i < journal->length(); ++i) {
        const std::string op = journal[i].operation.in();
        nClears += op == "IclearDiagram" ? 1 : 0;
        nStores += op == "IsetClientData" ? 1 : 0;
        nNodes += op == "IaddNodeUnder" || op == "IaddLink" ? 1 : 0;
    }
    EXPECT_EQ(nClears, 1);
    EXPECT_EQ(nStores, 1);
    EXPECT_EQ(nNodes, std::stoi(counts[0]));
}

// The find-by-identifier box's entry, as its OK hands it to the diagram
// window: the number its leading digits make, blanks at either end dropped,
// selects that component; no digits search for 0; an entry that names no
// component is told (entry and number) and leaves the selection; blanks
// alone do nothing.
TEST_F(FlowconvertServerRun, AnIdentifierEnteredInTheFindBoxSelectsItsComponent)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    struct Case {
        std::string entry;
        std::string selected;
        std::string box;
    };
    const std::vector<Case> cases{{"  2 ", "2", ""},
                                  {"3rd", "3", ""},
                                  {"abc", "3", "No component of the diagram has the identifier abc (0)."},
                                  {" 999 ", "3", "No component of the diagram has the identifier 999 (999)."},
                                  {"   ", "3", ""}};
    std::vector<std::string> commands;
    for (const Case& c : cases) {
        commands.push_back("findid " + d + " " + c.entry);
        commands.push_back("documents");
        commands.push_back("mark");
    }
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    // What each entry left: the diagram's selection and its boxes.
    std::vector<std::string> selected;
    std::vector<std::string> boxes;
    std::string step;
    std::istringstream in(outcome.out);
    bool bStarted = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("done\tfindid", 0) == 0)
            bStarted = true;
        if (!bStarted)
            continue;
        if (line.rfind("document\t" + d + "\t", 0) == 0)
            selected.push_back(line.substr(line.rfind('\t') + 1));
        else if (line.rfind("box\t", 0) == 0)
            step += line.substr(4);
        else if (line == "done\tmark") {
            boxes.push_back(step);
            step.clear();
        }
    }
    ASSERT_EQ(selected.size(), cases.size()) << outcome.out;
    ASSERT_EQ(boxes.size(), cases.size()) << outcome.out;
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(selected[i], cases[i].selected) << "'" << cases[i].entry << "'";
        EXPECT_EQ(boxes[i], cases[i].box) << "'" << cases[i].entry << "'";
    }
}

// A transition of an exception the list does not name: the dialog shows
// the exception mode with that name, added to the list, and Apply keeps it
// (a reload shows it again); a guard condition is shown in transition mode.
TEST_F(FlowconvertServerRun, AnExceptionNameNotInTheListIsShownAndKeptByApply)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Create:Create";
    // The exception link 13 runs from (120,250) to (120,300); the guarded
    // transition 12 from (120,150) down to (120,200).
    const Outcome outcome = RunWindowed(args, "right-pw",
                                        {"dblclick " + d + " 120 275", "nodeprop", "nodebutton 1069", "nodebutton 1070",
                                         "nodeprop", "dblclick " + d + " 120 160", "nodeprop"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(dialog.size(), 3u) << outcome.out;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(dialog[i].substr(0, 2), "1\t") << dialog[i];
        EXPECT_EQ(dialog[i].substr(dialog[i].size() - std::string("\tE\t\tTimeout").size()), "\tE\t\tTimeout")
            << dialog[i];
    }
    EXPECT_NE(dialog[2].find("\tT\torder.ok == true\t"), std::string::npos) << dialog[2];
}

// The server stops answering before the conversion begins: the window
// keeps answering (a command of the test fixture is done within 2 s, the
// status line saying what the run waits for), and once the server answers
// again the run goes on and converts the template.
TEST_F(FlowconvertServerRun, AServerThatStopsAnsweringNeverHoldsTheWindowAndTheRunGoesOnWhenItAnswers)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    simharness::servers().pauseServer();
    int nDone = 0;
    const Outcome outcome = RunWindowed(
        args, "right-pw", {"status", "status"}, "\nready\t",
        [&nDone](const std::string&) {
            if (++nDone == 1) {
                // Long enough for the run to be waiting on the server.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            } else {
                simharness::servers().resumeServer();
            }
        },
        "\nconverted\t");
    // Answering again whatever became of the run.
    simharness::servers().resumeServer();
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    ASSERT_EQ(outcome.answers.size(), 2u) << outcome.out;
    for (const std::chrono::milliseconds& answer : outcome.answers)
        EXPECT_LT(answer, std::chrono::milliseconds(2000)) << outcome.out;
    const std::vector<std::string> status = LogLines(outcome.out, "status");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_NE(status[1].find("Logging on to " + simharness::servers().serverName()), std::string::npos) << status[1];
    EXPECT_EQ(LogLines(outcome.out, "converted"), std::vector<std::string>{"1"}) << outcome.out << outcome.err;
}

} // namespace

namespace {

// OrderFlow's properties on the server, "name=value|description" each.
std::vector<std::string> StoredProperties(const std::vector<flowconvert::TemplateProperty>& add = {})
{
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    EXPECT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate stored("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    for (const flowconvert::TemplateProperty& p : add) {
        srvlink::ValueDesc value(p.strValue, p.strDescription);
        EXPECT_EQ(stored.update_property(p.strName, value, 1), 1);
    }
    std::vector<std::string> lines;
    if (const srvlink::CRZTemplate::PropertyMap* pMap = stored.get_properties(1)) {
        POSITION pos = pMap->GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            srvlink::ValueDesc value;
            pMap->GetNextAssoc(pos, strName, value);
            lines.push_back(std::string(strName) + "=" + std::string(value.m_strValue) + "|" +
                            std::string(value.m_strDescription));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

int JournalCount(const char* pszOperation, CORBA::ULong nFrom)
{
    int n = 0;
    SimControl::CallSeq_var calls = control()->journal();
    for (CORBA::ULong i = nFrom; i < calls->length(); ++i)
        n += std::string(calls[i].operation.in()) == pszOperation ? 1 : 0;
    return n;
}

} // namespace

// The general page's rows saved from the editor's window: only the
// difference reaches the server (one removal, the class name kept), and a
// name given twice shows its message and the sheet's and writes nothing.
TEST_F(FlowconvertServerRun, TemplatePropertiesAreSavedAsTheirDifferenceAndANameGivenTwiceWritesNothing)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::vector<std::string> before = StoredProperties(
        {{"ClassName", "UserCollaborations.OrderFlow", "kept"}, {"Region", "north", "r"}, {"Limit", "10", "l"}});
    ASSERT_EQ(before.size(), 3u);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    // The journal's length once seeded and after each command is done.
    const CORBA::ULong nSeeded = SimControl::CallSeq_var(control()->journal())->length();
    std::vector<CORBA::ULong> after;
    const Outcome outcome = RunWindowed(
        args, "right-pw", {"props Limit=20=l;Limit=30=l", "props Limit=20=l;Owner=ops=o"}, "\nconverted\t",
        [&](const std::string&) { after.push_back(SimControl::CallSeq_var(control()->journal())->length()); });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "props"), (std::vector<std::string>{"0", "1"})) << outcome.out;
    // The boxes after the conversion's own (the identifiers it renumbers).
    std::vector<std::string> boxes;
    for (const std::string& box : LogLines(outcome.out, "box"))
        if (box.find("The identifier") != 0)
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u) << outcome.out;
    EXPECT_NE(boxes[0].find("Limit is named twice"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("were not saved"), std::string::npos) << boxes[1];
    // Nothing written by the run or the refused save; one removal by the save.
    ASSERT_EQ(after.size(), 2u);
    for (const char* pszWrite : {"IdeleteAttribute", "IaddAttribute", "Ivalue"})
        EXPECT_EQ(JournalCount(pszWrite, nSeeded) - JournalCount(pszWrite, after[0]), 0) << pszWrite;
    EXPECT_EQ(JournalCount("IdeleteAttribute", after[0]) - JournalCount("IdeleteAttribute", after[1]), 1);
    EXPECT_EQ(StoredProperties(),
              (std::vector<std::string>{"ClassName=UserCollaborations.OrderFlow|kept", "Limit=20|l", "Owner=ops|o"}));
}

// A save the server refuses midway and whose undo it refuses too is not told
// as one that left the server as it was, and is told in one box.
TEST_F(FlowconvertServerRun, APropertySaveWhoseUndoFailsTooIsToldAsPartlySaved)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    ASSERT_EQ(
        StoredProperties({{"ClassName", "UserCollaborations.OrderFlow", "kept"}, {"Region", "north", "r"}}).size(), 2u);
    // The new Owner is added, Region's removal refused, and so is the undo
    // of the add (a removal too).
    SimControl::Fault fault;
    fault.kind = CORBA::string_dup("IZtServerException");
    fault.message = CORBA::wstring_dup(L"refused");
    fault.errorCode = 1;
    fault.severity = 2; // an error: bit value 1 would be information, which keeps the success
    fault.detailCode = 0;
    control()->setFault("IdeleteAttribute", 0, fault);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const Outcome outcome = RunWindowed(args, "right-pw", {"props Owner=ops=o"}, "\nconverted\t", {});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "props"), (std::vector<std::string>{"0"})) << outcome.out;
    std::vector<std::string> boxes;
    for (const std::string& box : LogLines(outcome.out, "box"))
        if (box.find("The identifier") != 0)
            boxes.push_back(box);
    // One failure, one box: the save's, saying the server may hold part of
    // it, with the server's own words for the refused calls.
    ASSERT_EQ(boxes.size(), 1u) << outcome.out;
    EXPECT_NE(boxes[0].find("could not be given back"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("refused"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("keeps what it had"), std::string::npos) << boxes[0];
}

// A new port from the ports page with a verb routed to a scenario: the port
// made on the server with its type, the verb set, the template saved by the
// page and again by the sheet; a row without a type saves nothing.
TEST_F(FlowconvertServerRun, ANewPortWithAVerbToAScenarioIsCreatedWithItsVerbAndTheTemplateSavedTwice)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const CORBA::ULong nSeeded = SimControl::CallSeq_var(control()->journal())->length();
    std::vector<CORBA::ULong> after;
    const Outcome outcome = RunWindowed(
        args, "right-pw", {"ports Order==Create:Create", "ports Order=OrderBO=Create:Create"}, "\nconverted\t",
        [&](const std::string&) { after.push_back(SimControl::CallSeq_var(control()->journal())->length()); });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "ports"), (std::vector<std::string>{"0", "1"})) << outcome.out;
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(JournalCount("IcreateEmptyBusObjRef", nSeeded) - JournalCount("IcreateEmptyBusObjRef", after[0]), 0);
    EXPECT_EQ(JournalCount("IsaveTemplate", nSeeded) - JournalCount("IsaveTemplate", after[0]), 0);
    EXPECT_EQ(JournalCount("IcreateEmptyBusObjRef", after[0]) - JournalCount("IcreateEmptyBusObjRef", after[1]), 1);
    EXPECT_EQ(JournalCount("IaddBusObjRef", after[0]) - JournalCount("IaddBusObjRef", after[1]), 1);
    EXPECT_EQ(JournalCount("IaddVerb", after[0]) - JournalCount("IaddVerb", after[1]), 1);
    EXPECT_EQ(JournalCount("IsaveTemplate", after[0]) - JournalCount("IsaveTemplate", after[1]), 2);
    // The port as the server now holds it.
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate stored("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    stored.RefreshPorts(1);
    srvlink::CRZBORef* pPort = nullptr;
    ASSERT_TRUE(stored.GetPorts().Lookup("Order", pPort) && pPort != nullptr);
    EXPECT_EQ(std::string(pPort->GetBOType()), "OrderBO");
    CMapStringToString verbs;
    pPort->get_subscribed_verbs(verbs);
    CString strScenario;
    EXPECT_TRUE(verbs.Lookup("Create", strScenario));
    EXPECT_EQ(std::string(strScenario), "Create");
    if (::testing::Test::HasFailure()) {
        SimControl::CallSeq_var calls = control()->journal();
        for (CORBA::ULong i = after[0]; i < calls->length() && i < after[1]; ++i)
            std::printf("call %s\n", calls[i].operation.in());
    }
}

// The sheet checks every page before it stores any: a port row without a
// type stops a save whose property rows are sound, and nothing is written.
TEST_F(FlowconvertServerRun, TheSheetChecksEveryPageBeforeItStoresAny)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::vector<std::string> before = StoredProperties({{"Limit", "10", "l"}});
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const CORBA::ULong nSeeded = SimControl::CallSeq_var(control()->journal())->length();
    const Outcome outcome = RunWindowed(args, "right-pw", {"sheet Limit=20=l|Order==Create:Create"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "sheet"), std::vector<std::string>{"0"}) << outcome.out;
    EXPECT_NE(outcome.out.find("The port in row 1 needs a name and a business object type"), std::string::npos)
        << outcome.out;
    for (const char* pszWrite :
         {"IdeleteAttribute", "IaddAttribute", "Ivalue", "IcreateEmptyBusObjRef", "IsaveTemplate"})
        EXPECT_EQ(JournalCount(pszWrite, nSeeded), 0) << pszWrite;
    EXPECT_EQ(StoredProperties(), before);
}

namespace {

// The rows of a grid of the template property window as the fixture's
// "tpgrid" told them at its nth telling (from 0): each row's cells joined
// by "|", the header row first; and the selected rows.
struct GridSeen {
    std::vector<std::string> rows;
    std::string selected;
};

GridSeen SeenGrid(const std::string& log, const std::string& id, size_t nTelling)
{
    GridSeen seen;
    size_t nTold = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("tprow\t" + id + "\t", 0) == 0 && nTold == nTelling) {
            std::string cells = line.substr(line.find('\t', 6 + id.size() + 1) + 1);
            std::replace(cells.begin(), cells.end(), '\t', '|');
            seen.rows.push_back(cells);
        } else if (line.rfind("tpgrid\t" + id + "\t", 0) == 0) {
            if (nTold == nTelling)
                seen.selected = line.substr(line.rfind('\t') + 1);
            ++nTold;
        }
    }
    return seen;
}

std::vector<std::string> BoxesAfterTheRun(const std::string& log)
{
    std::vector<std::string> boxes;
    for (const std::string& box : LogLines(log, "box"))
        if (box.find("The identifier") != 0)
            boxes.push_back(box);
    return boxes;
}

} // namespace

// The template property window (View > Template Properties) shows the
// template's general texts and its properties without the class name;
// Remove takes away exactly the rows selected (rows 1 and 3 of four, not
// the row between them) and selects the row above the first; Save then
// removes just those two from the server and keeps the class name, and the
// description, transaction level and package reach the server with it.
TEST_F(FlowconvertServerRun, TheTemplateWindowRemovesOnlyTheSelectedPropertyRowsAndSavesThatDifference)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    ASSERT_EQ(StoredProperties({{"ClassName", "UserCollaborations.OrderFlow", "kept"},
                                {"Alpha", "1", "a"},
                                {"Beta", "2", "b"},
                                {"Gamma", "3", "g"},
                                {"Delta", "4", "d"}})
                  .size(),
              5u);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    std::vector<CORBA::ULong> after;
    const Outcome outcome = RunWindowed(
        args, "right-pw",
        {"command 32850", "tppage", "tpget 1053", "tpgrid 1057", "tpselect 1057 1 3", "tpbutton 1063", "tpgrid 1057",
         "tpset 1054 Orders, checked", "tpset 1055 Best Effort", "tpset 1056 com.sample.flow", "tpbutton 1069",
         "tpgrid 1057", "tpget 1054", "tpget 1055", "tpget 1056"},
        "\nconverted\t",
        [&](const std::string&) { after.push_back(SimControl::CallSeq_var(control()->journal())->length()); });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "tppage"), std::vector<std::string>{"0"}) << outcome.out;
    // The name shown; the texts as the server holds them once saved and read back.
    EXPECT_EQ(LogLines(outcome.out, "tpget"), (std::vector<std::string>{"1053\tOrderFlow", "1054\tOrders, checked",
                                                                        "1055\tBest Effort", "1056\tcom.sample.flow"}));
    const GridSeen loaded = SeenGrid(outcome.out, "1057", 0);
    ASSERT_EQ(loaded.rows.size(), 5u) << outcome.out;
    EXPECT_EQ(loaded.rows[0], "Property|Value|Description");
    // The rows in the template's order, the class name not among them.
    std::vector<std::string> shown(loaded.rows.begin() + 1, loaded.rows.end());
    for (const std::string& row : shown)
        EXPECT_EQ(row.find("ClassName"), std::string::npos) << row;
    const GridSeen removed = SeenGrid(outcome.out, "1057", 1);
    ASSERT_EQ(removed.rows.size(), 3u) << outcome.out;
    EXPECT_EQ(removed.rows[1], shown[1]);
    EXPECT_EQ(removed.rows[2], shown[3]);
    EXPECT_EQ(removed.selected, "1");
    EXPECT_TRUE(BoxesAfterTheRun(outcome.out).empty()) << outcome.out;
    ASSERT_EQ(after.size(), 15u);
    EXPECT_EQ(JournalCount("IdeleteAttribute", after[9]) - JournalCount("IdeleteAttribute", after[10]), 2);
    EXPECT_EQ(JournalCount("IaddAttribute", after[9]) - JournalCount("IaddAttribute", after[10]), 0);
    std::vector<std::string> expected{"ClassName=UserCollaborations.OrderFlow|kept"};
    for (const std::string& row : {shown[1], shown[3]}) {
        const size_t nFirst = row.find('|');
        expected.push_back(row.substr(0, nFirst) + "=" + row.substr(nFirst + 1, row.rfind('|') - nFirst - 1) + "|" +
                           row.substr(row.rfind('|') + 1));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredProperties(), expected);
    // Read back from the server after the save: the same two rows.
    EXPECT_EQ(SeenGrid(outcome.out, "1057", 2).rows.size(), 3u);
}

// Saved from the window with the ports page in front, a property named
// twice brings the general page forward with both rows selected, shows its
// message and then the sheet's, and nothing reaches the server, not even
// the sound port row or the blocks.
TEST_F(FlowconvertServerRun, APropertyNamedTwiceInTheWindowShowsItsTwoMessagesAndWritesNothing)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::vector<std::string> before = StoredProperties({{"Limit", "10", "l"}, {"Owner", "ops", "o"}});
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    std::vector<CORBA::ULong> after;
    const Outcome outcome = RunWindowed(
        args, "right-pw",
        {"command 32850", "tpbutton 1062", "tpcell 1057 3 1 Limit", "tpcell 1057 3 2 30", "tpset 1084 int nCount;",
         "tpaddport Order", "tpcell 1064 1 2 OrderBO", "tppage 2", "tpbutton 1069", "tppage", "tpgrid 1057"},
        "\nconverted\t",
        [&](const std::string&) { after.push_back(SimControl::CallSeq_var(control()->journal())->length()); });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> boxes = BoxesAfterTheRun(outcome.out);
    ASSERT_EQ(boxes.size(), 2u) << outcome.out;
    EXPECT_NE(boxes[0].find("Limit is named twice"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("were not saved"), std::string::npos) << boxes[1];
    // The ports page in front before the save, the general page after it.
    EXPECT_EQ(LogLines(outcome.out, "tppage"), (std::vector<std::string>{"2", "0"})) << outcome.out;
    // Both rows named Limit selected: the loaded one and the new row 3.
    const GridSeen grid = SeenGrid(outcome.out, "1057", 0);
    ASSERT_EQ(grid.rows.size(), 4u) << outcome.out;
    const size_t nLoadedLimit = grid.rows[1].rfind("Limit|", 0) == 0 ? 1 : 2;
    EXPECT_EQ(grid.selected, nLoadedLimit == 1 ? "1 3" : "2 3");
    ASSERT_EQ(after.size(), 11u);
    for (const char* pszWrite : {"IdeleteAttribute", "IaddAttribute", "Ivalue", "IcreateEmptyBusObjRef",
                                 "IsaveTemplate", "IcreateEmptyProperty", "IdeleteProperty"})
        EXPECT_EQ(JournalCount(pszWrite, after[7]) - JournalCount(pszWrite, after[8]), 0) << pszWrite;
    EXPECT_EQ(StoredProperties(), before);
}

// Ports added in the window (a name given again in another case refused by
// the name dialog), several removed together from both grids, which stay
// in step; the one left given a type and its Create event routed to the
// scenario Create: saved, the port is made with its verb and the template
// saved by the ports and again by the sheet, and the window shows the port
// as the server now holds it.
TEST_F(FlowconvertServerRun, PortsAddedAndRemovedInTheWindowKeepBothGridsInStepAndANewPortSavesWithItsVerb)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    // With its class name, so that the properties give the save nothing to do.
    ASSERT_EQ(StoredProperties({{"ClassName", "UserCollaborations.OrderFlow", "kept"}}).size(), 1u);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    std::vector<CORBA::ULong> after;
    const Outcome outcome = RunWindowed(
        args, "right-pw",
        {"command 32850", "tppage 2", "tpgrid 1061", "tpaddport Invoice", "tpaddport Order", "tpaddport Note",
         "tpaddport ORDER", "tpselect 1064 1 3", "tpbutton 1086", "tpgrid 1064", "tpgrid 1061",
         "tpcell 1064 1 2 OrderBO", "tpcell 1061 1 2 Create", "tpbutton 1069", "tpgrid 1064", "tpgrid 1061"},
        "\nconverted\t",
        [&](const std::string&) { after.push_back(SimControl::CallSeq_var(control()->journal())->length()); });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "tpaddport"), (std::vector<std::string>{"0", "0", "0", "1"})) << outcome.out;
    const std::vector<std::string> boxes = BoxesAfterTheRun(outcome.out);
    ASSERT_EQ(boxes.size(), 1u) << outcome.out;
    EXPECT_NE(boxes[0].find("ORDER"), std::string::npos) << boxes[0];
    // The verbs' columns: the port, then the standard verbs.
    const GridSeen header = SeenGrid(outcome.out, "1061", 0);
    ASSERT_EQ(header.rows.size(), 1u) << outcome.out;
    EXPECT_EQ(header.rows[0].rfind("Port / Verb|Create|", 0), 0u) << header.rows[0];
    // Rows 1 and 3 (Invoice, Note) gone from both grids; Order left in both.
    const GridSeen ports = SeenGrid(outcome.out, "1064", 0);
    const GridSeen events = SeenGrid(outcome.out, "1061", 1);
    ASSERT_EQ(ports.rows.size(), 2u) << outcome.out;
    ASSERT_EQ(events.rows.size(), 2u) << outcome.out;
    EXPECT_EQ(ports.rows[1], "Order|");
    EXPECT_EQ(events.rows[1].rfind("Order|<None>|", 0), 0u) << events.rows[1];
    EXPECT_EQ(ports.selected, "1");
    ASSERT_EQ(after.size(), 16u);
    EXPECT_EQ(JournalCount("IcreateEmptyBusObjRef", after[12]) - JournalCount("IcreateEmptyBusObjRef", after[13]), 1);
    EXPECT_EQ(JournalCount("IaddBusObjRef", after[12]) - JournalCount("IaddBusObjRef", after[13]), 1);
    EXPECT_EQ(JournalCount("IaddVerb", after[12]) - JournalCount("IaddVerb", after[13]), 1);
    EXPECT_EQ(JournalCount("IsaveTemplate", after[12]) - JournalCount("IsaveTemplate", after[13]), 2);
    // Read back after the save: the port with its type and its event.
    const GridSeen savedPorts = SeenGrid(outcome.out, "1064", 1);
    const GridSeen savedEvents = SeenGrid(outcome.out, "1061", 2);
    ASSERT_EQ(savedPorts.rows.size(), 2u) << outcome.out;
    EXPECT_EQ(savedPorts.rows[1], "Order|OrderBO");
    ASSERT_EQ(savedEvents.rows.size(), 2u) << outcome.out;
    EXPECT_EQ(savedEvents.rows[1].rfind("Order|Create|", 0), 0u) << savedEvents.rows[1];
}

// A service call's port and verb are chosen in the node-property dialog's
// grid of the template's ports and verbs: each cell marked Regular,
// Compensation or Reg & Comp from the two choices; Apply writes them to the
// service call and its label reads the regular "port.verb".
TEST_F(FlowconvertServerRun, AServiceCallsPortAndVerbAreChosenInTheGridOfTheTemplatesPorts)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    const std::vector<std::string> commands{"ports Order=OrderBO=Create:Create",
                                            "send " + d + " 32777",
                                            "click " + d + " 600 100",
                                            "dblclick " + d + " 620 120",
                                            "nodegrid",
                                            "nodecell 1 2",
                                            "nodebutton 1091",
                                            "nodecell 1 1",
                                            "nodebutton 1092",
                                            "nodegrid",
                                            "nodecell 1 1",
                                            "nodebutton 1091",
                                            "nodegrid",
                                            "nodecell 1 2",
                                            "nodebutton 1091",
                                            "nodebutton 1069",
                                            "nodeprop",
                                            "components " + d};
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> grid = LogLines(outcome.out, "nodegrid");
    // The header row (the verbs, the standard four first) and the port's row,
    // three times, each ended.
    std::vector<std::vector<std::string>> tellings(1);
    for (const std::string& line : grid) {
        if (line == "end")
            tellings.emplace_back();
        else
            tellings.back().push_back(line);
    }
    ASSERT_EQ(tellings.size(), 4u) << outcome.out;
    ASSERT_EQ(tellings[0].size(), 2u) << outcome.out;
    EXPECT_EQ(tellings[0][0].rfind("0\tPort / Verb\tCreate\tRetrieve\t", 0), 0u) << tellings[0][0];
    EXPECT_EQ(tellings[0][1].rfind("1\tOrder\t\t\t", 0), 0u) << tellings[0][1];
    ASSERT_EQ(tellings[1].size(), 2u);
    EXPECT_EQ(tellings[1][1].rfind("1\tOrder\tCompensation\tRegular\t", 0), 0u) << tellings[1][1];
    ASSERT_EQ(tellings[2].size(), 2u);
    EXPECT_EQ(tellings[2][1].rfind("1\tOrder\tReg & Comp\t\t", 0), 0u) << tellings[2][1];
    // Applied: the regular choice Order.Retrieve, the label its text.
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(dialog.size(), 1u) << outcome.out;
    EXPECT_NE(dialog[0].find("\tOrder.Retrieve\t"), std::string::npos) << dialog[0];
    bool bLabelled = false;
    for (const std::string& component : LogLines(outcome.out, "component"))
        bLabelled = bLabelled || component.find("\tOrder.Retrieve") != std::string::npos;
    EXPECT_TRUE(bLabelled) << outcome.out;
}

// Clear in a service call's grid clears the use the current cell is marked
// with: an unmarked cell changes nothing; Regular empties the regular choice
// and the label; Reg & Comp empties both; Apply writes the emptied choices.
TEST_F(FlowconvertServerRun, ClearEmptiesTheChoiceTheCurrentCellIsMarkedWith)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    struct Case {
        const char* pszSetUp; // cell and button pairs, then the cell cleared
        const char* pszRow;   // the port's row afterwards
        const char* pszLabel;
    };
    const Case cases[] = {
        {"1 2 1091 1 1 1092 1 3", "1\tOrder\tCompensation\tRegular\t\t", "Order.Retrieve"}, // unmarked
        {"1 2", "1\tOrder\tCompensation\t\t\t", ""},                                        // Regular
        {"1 1 1091 1 1", "1\tOrder\t\t\t\t", ""},                                           // Reg & Comp
    };
    std::vector<std::string> commands{"ports Order=OrderBO=Create:Create", "send " + d + " 32777",
                                      "click " + d + " 600 100", "dblclick " + d + " 620 120"};
    for (const Case& c : cases) {
        std::istringstream in(c.pszSetUp);
        std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
            commands.push_back("nodecell " + words[i] + " " + words[i + 1]);
            commands.push_back("nodebutton " + words[i + 2]);
        }
        commands.push_back("nodecell " + words[words.size() - 2] + " " + words.back());
        commands.push_back("nodebutton 1095");
        commands.push_back("nodegrid");
        commands.push_back("nodeprop");
    }
    commands.push_back("nodebutton 1069");
    commands.push_back("nodebutton 1070");
    commands.push_back("nodegrid");
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    std::vector<std::string> rows;
    for (const std::string& line : LogLines(outcome.out, "nodegrid"))
        if (line.rfind("1\t", 0) == 0)
            rows.push_back(line);
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(rows.size(), std::size(cases) + 1) << outcome.out;
    ASSERT_EQ(dialog.size(), std::size(cases)) << outcome.out;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[i].rfind(cases[i].pszRow, 0), 0u) << i << ": " << rows[i];
        const std::size_t nTitleEnd = dialog[i].find('\t', dialog[i].find('\t') + 1);
        EXPECT_EQ(dialog[i].substr(nTitleEnd + 1, dialog[i].find('\t', nTitleEnd + 1) - nTitleEnd - 1),
                  cases[i].pszLabel)
            << dialog[i];
    }
    // Applied and read back: neither choice is left.
    EXPECT_EQ(rows.back().rfind("1\tOrder\t\t\t\t", 0), 0u) << rows.back();
}

// The diagram's text dump (32789) in a text file: the header with the
// window's title, then each component's section (an action's label and its
// code among them); the file proposed is the diagram's name with ".txt"; a
// cancelled question writes nothing and shows no box.
TEST_F(FlowconvertServerRun, TheTextDumpWritesEachComponentsSectionToTheFileChosen)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    const std::string strDump = m_folder + "/dump.txt";
    const std::vector<std::string> commands{
        "send " + d + " 32787", "click " + d + " 600 100", "dblclick " + d + " 620 120",    "nodeset 1002 Check",
        "nodeset 1014 x = 1;",  "nodebutton 1069",         "textdump " + d + " " + strDump, "textdump " + d + " "};
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::string strText = ReadFile(strDump);
    EXPECT_EQ(strText.rfind("Text Dump of diagram " + d + "\n", 0), 0u) << strText;
    const std::string strDashes(47, '-');
    EXPECT_NE(strText.find("\n" + strDashes + "\n            UID : Action_"), std::string::npos) << strText;
    EXPECT_NE(strText.find("\n          LABEL : Check\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("  CODE FRAGMENT :\nx = 1;"), std::string::npos) << strText;
    EXPECT_TRUE(BoxesAfterTheRun(outcome.out).empty()) << outcome.out;
    const std::vector<std::string> questions = LogLines(outcome.out, "textdump");
    ASSERT_EQ(questions.size(), 2u) << outcome.out;
    for (const std::string& question : questions)
        EXPECT_EQ(question.rfind("save\tText Dump of the Diagram\t", 0), 0u) << question;
    EXPECT_EQ(questions[0].substr(questions[0].size() - 11), "\tUpdate.txt") << questions[0];
}

// Replace All in a diagram window (Edit > Replace): each case's box counts
// the occurrences and the replacements (the start node's label counted,
// never replaced), the labels redrawn; an empty search text does nothing.
TEST_F(FlowconvertServerRun, ReplaceAllCountsOccurrencesAndReplacementsAndLeavesTheStartNodesLabel)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    struct Case {
        const char* pszFind;
        const char* pszReplace;
        int nMatchCase;
        const char* pszBox; // empty: no box
    };
    const Case cases[] = {
        {"Check", "Test", 1, "2 replacements made of 2 occurrences of Check by Test."},
        {"test", "Probe", 0, "3 replacements made of 3 occurrences of test by Probe."},
        // The start node's label is its diagram's name.
        {"update", "Begin", 0, "0 replacement made of 1 occurrences of update by Begin."},
        {"zzz", "y", 0, "The text zzz was not found."},
        {"", "y", 0, ""},
    };
    std::vector<std::string> commands{
        "components " + d,          "send " + d + " 32787", "click " + d + " 600 100", "dblclick " + d + " 620 120",
        "nodeset 1002 Check Check", "nodeset 1003 test it", "nodebutton 1069",         "send " + d + " 32793"};
    for (const Case& c : cases) {
        commands.push_back(std::string("rtset 1049 ") + c.pszFind);
        commands.push_back(std::string("rtset 1044 ") + c.pszReplace);
        commands.push_back("rtcheck 1043 " + std::to_string(c.nMatchCase));
        commands.push_back("rtbutton 4");
        commands.push_back("components " + d);
    }
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (*c.pszBox != '\0')
            expected.push_back(c.pszBox);
    EXPECT_EQ(BoxesAfterTheRun(outcome.out), expected) << outcome.out;
    // The action's label after the first two cases; the start node's as it was.
    const std::vector<std::string> components = LogLines(outcome.out, "component");
    bool bProbed = false;
    for (const std::string& component : components)
        bProbed = bProbed || component.find("\tProbe Probe\t") != std::string::npos;
    EXPECT_TRUE(bProbed) << outcome.out;
    for (const std::string& component : components)
        EXPECT_EQ(component.find("Begin"), std::string::npos) << component;
    EXPECT_EQ(components.back().find("\tAction\tProbe Probe\t"), components.back().find('\t')) << components.back();
    EXPECT_NE(std::find(components.begin(), components.end(), "1\tStart\tUpdate\t0\t0"), components.end());
}

// Replace in a diagram window (Edit > Replace): off until Find Next found an
// occurrence; each click replaces the occurrence the node-property dialog
// shows and goes on after the replacement (never into it); an occurrence
// in the start node's read-only label is refused with its box. A replaced
// occurrence is not counted when the search runs out.
TEST_F(FlowconvertServerRun, ReplaceReplacesTheOccurrenceShownAndGoesToTheNext)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    struct Case {
        const char* pszFind;
        const char* pszReplace;
        int nReplaces; // clicks on Replace after Find Next
    };
    const Case cases[] = {
        {"check", "Probe", 2},  // both occurrences of the action's label, then none left
        {"it", "itit", 2},      // the description, then the code; the search goes on after each replacement
        {"update", "Begin", 1}, // the start node's label: refused, then no further occurrence
    };
    std::vector<std::string> commands{"send " + d + " 32787",
                                      "click " + d + " 600 100",
                                      "dblclick " + d + " 620 120",
                                      "nodeset 1002 Check Check",
                                      "nodeset 1003 test it",
                                      "nodeset 1014 go(it);",
                                      "nodebutton 1069",
                                      "send " + d + " 32793",
                                      "rtset 1049 check",
                                      "rtbutton 3", // off: nothing found yet
                                      "components " + d};
    for (const Case& c : cases) {
        commands.push_back(std::string("rtset 1049 ") + c.pszFind);
        commands.push_back(std::string("rtset 1044 ") + c.pszReplace);
        commands.push_back("rtbutton 1");
        for (int i = 0; i < c.nReplaces; ++i)
            commands.push_back("rtbutton 3");
        commands.push_back("nodeprop");
        commands.push_back("components " + d);
    }
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> expected{"The text check was not found.", "The text it was not found.",
                                            "This text may not be changed here: the occurrence is not replaced.",
                                            "The text update is not found any further."};
    EXPECT_EQ(BoxesAfterTheRun(outcome.out), expected) << outcome.out;
    const std::vector<std::string> components = LogLines(outcome.out, "component");
    // Replace did nothing before Find Next.
    bool bUntouched = false;
    for (const std::string& component : components)
        bUntouched = bUntouched || component.find("\tAction\tCheck Check\t") != std::string::npos;
    EXPECT_TRUE(bUntouched) << outcome.out;
    EXPECT_NE(components.back().find("\tAction\tProbe Probe\t"), std::string::npos) << outcome.out;
    EXPECT_NE(std::find(components.begin(), components.end(), "1\tStart\tUpdate\t0\t0"), components.end());
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(dialog.size(), 3u) << outcome.out;
    EXPECT_NE(dialog[0].find("\tProbe Probe\ttest it\t"), std::string::npos) << dialog[0];
    EXPECT_NE(dialog[1].find("\tProbe Probe\ttest itit\tgo(itit);\t"), std::string::npos) << dialog[1];
}

// An action's code is edited in the node-property dialog's code editor: a
// text set there is coloured at once by this program's words (String,
// synchronized and volatile are not keywords here, null is a constant,
// comments, numbers and strings have their colours), and Apply stores it
// as the action's code.
TEST_F(FlowconvertServerRun, TheActionsCodeEditorColoursThisProgramsWordsAndAppliesTheCode)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    const std::string strCode = "int n = 5; String s = null; synchronized volatile return \"txt\"; // note";
    const std::vector<std::string> commands{"send " + d + " 32787",
                                            "click " + d + " 600 100",
                                            "dblclick " + d + " 620 120",
                                            "nodeset 1014 " + strCode,
                                            "nodecolors",
                                            "nodebutton 1069",
                                            "nodebutton 1070",
                                            "nodeprop"};
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> colors = LogLines(outcome.out, "nodecolors");
    ASSERT_EQ(colors.size(), 1u) << outcome.out;
    // COLORREF: blue FF0000, green 008000, magenta FF00FF; "b" bold.
    const struct {
        const char* pszWord;
        const char* pszColor;
    } words[] = {
        {"int", "FF0000"},      {"n", "000000"},      {"5", "FF00FF"},
        {"String", "000000"},   {"null", "000000b"},  {"synchronized", "000000"},
        {"volatile", "000000"}, {"return", "FF0000"}, {"txt", "FF00FF"},
        {"note", "008000"},
    };
    for (const auto& w : words)
        EXPECT_NE(("\t" + colors[0] + "\t").find(std::string("\t") + w.pszWord + "=" + w.pszColor + "\t"),
                  std::string::npos)
            << w.pszWord << " in " << colors[0];
    // Applied, then read back from the action by Reload.
    const std::vector<std::string> dialog = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(dialog.size(), 1u) << outcome.out;
    EXPECT_NE(dialog[0].find("\t" + strCode + "\t"), std::string::npos) << dialog[0];
}

// An iterator in the node-property dialog: what it goes over (attribute or
// object), its business object and its variable, applied and read back by
// Reload; in a read-only diagram the values are shown in read-only edits
// with the choice disabled.
TEST_F(FlowconvertServerRun, TheIteratorsSettingsAreEditedInTheNodePropertyDialog)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    const std::vector<std::string> commands{"send " + d + " 32776",
                                            "click " + d + " 600 100",
                                            "dblclick " + d + " 620 120",
                                            "nodeiter",
                                            "nodeset 1038 Customer",
                                            "nodeset 1039 each",
                                            "nodecheck 1035 0",
                                            "nodecheck 1036 1",
                                            "nodebutton 1069",
                                            "nodebutton 1070",
                                            "nodeiter",
                                            "nodecheck 1036 0",
                                            "nodecheck 1035 1",
                                            "nodebutton 1069",
                                            "nodebutton 1070",
                                            "nodeiter",
                                            "send " + d + " 32796",
                                            "dblclick " + d + " 620 120",
                                            "nodeiter"};
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> expected{"attribute\t\t\t0\t1", "object\tCustomer\teach\t0\t1",
                                            "attribute\tCustomer\teach\t0\t1", "attribute\tCustomer\teach\t1\t0"};
    EXPECT_EQ(LogLines(outcome.out, "nodeiter"), expected) << outcome.out;
}

// The diagram-size dialog (Edit > Diagram Size): its spins and its check
// on OK both hold the counts to 1 to 3; a count in range sets the diagram's
// size in pages, one outside is refused with the dialog's message and
// changes nothing; read only, OK is off and the size stays.
TEST_F(FlowconvertServerRun, TheDiagramSizeDialogHoldsBothCountsToOneToThree)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    args.push_back("-o");
    const std::string d = "Update:Update";
    struct Case {
        const char* pszCounts;
        const char* pszSeen; // result, spins, OK enabled, the pages after
    };
    const Case cases[] = {
        {"2 3", "1\t1-3\t1-3\t1\t2x3"},
        {"3 1", "1\t1-3\t1-3\t1\t3x1"},
        {"4 1", "2\t1-3\t1-3\t1\t3x1"}, // refused: the dialog stays, then is cancelled
        {"1 0", "2\t1-3\t1-3\t1\t3x1"},
    };
    std::vector<std::string> commands;
    for (const Case& c : cases)
        commands.push_back("pages " + d + " " + c.pszCounts);
    commands.push_back("send " + d + " 32796");
    commands.push_back("pages " + d + " 1 1");
    const Outcome outcome = RunWindowed(args, "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.pszSeen);
    expected.push_back("2\t1-3\t1-3\t0\t3x1");
    EXPECT_EQ(LogLines(outcome.out, "pages"), expected) << outcome.out;
    // One box for each refused count.
    EXPECT_EQ(BoxesAfterTheRun(outcome.out).size(), 2u) << outcome.out;
}

// View > Show Subdiagram ID is kept when the program ends and read back
// when it starts: switched off in one run, the next run's tree shows the
// sub-diagrams without their identifiers (and switches it on again).
TEST_F(FlowconvertServerRun, ShowSubdiagramIdIsReadBackAtTheNextStart)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q
    const Outcome first = RunWindowed(args, "right-pw", {"tree", "command 32842", "tree"});
    EXPECT_EQ(first.nStatus, 0) << first.err;
    const Outcome second = RunWindowed(args, "right-pw", {"tree", "command 32842", "tree"});
    EXPECT_EQ(second.nStatus, 0) << second.err;
    auto subdiagram = [](const std::string& log, size_t nTelling) {
        std::vector<std::string> items;
        size_t nTold = 0;
        for (const std::string& line : LogLines(log, "tree")) {
            if (line == "end")
                ++nTold;
            else if (nTold == nTelling && line.find("SubDiagram_5") != std::string::npos)
                items.push_back(line);
        }
        return items;
    };
    EXPECT_EQ(subdiagram(first.out, 0), std::vector<std::string>{"2\t3\tSubDiagram_5 (5)"}) << first.out;
    EXPECT_EQ(subdiagram(first.out, 1), std::vector<std::string>{"2\t3\tSubDiagram_5"}) << first.out;
    EXPECT_EQ(subdiagram(second.out, 0), std::vector<std::string>{"2\t3\tSubDiagram_5"}) << second.out;
    EXPECT_EQ(subdiagram(second.out, 1), std::vector<std::string>{"2\t3\tSubDiagram_5 (5)"}) << second.out;
}

namespace {

// The windowed run's arguments: the converted template's diagrams opened.
std::vector<std::string> OpenAllArgs(std::vector<std::string> args)
{
    args.pop_back(); // no -q
    args.push_back("-o");
    return args;
}

// The node-property dialog's controls as "nodeget" told them, their
// selection left out.
std::vector<std::string> ControlsTold(const std::string& log)
{
    std::vector<std::string> controls = LogLines(log, "nodeget");
    for (std::string& control : controls)
        control = control.substr(0, control.rfind('\t'));
    return controls;
}

} // namespace

// A service call's port and verb come from the grid into their own edits
// (read only), its business objects are typed: Apply stores the port as the
// call's reference and the business object in its own field, regular and
// compensating each (the text dump shows the six fields), and Reload shows
// them again; in a read-only diagram the business objects are read only too.
TEST_F(FlowconvertServerRun, AServiceCallKeepsItsPortAsItsReferenceAndItsBusinessObjectApart)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Update:Update";
    const std::string strDump = m_folder + "/call.txt";
    std::vector<std::string> commands{"ports Order=OrderBO=Create:Create",
                                      "send " + d + " 32777",
                                      "click " + d + " 600 100",
                                      "dblclick " + d + " 620 120",
                                      "nodecell 1 2",
                                      "nodebutton 1091",
                                      "nodecell 1 1",
                                      "nodebutton 1092",
                                      "nodeset 1024 OrderBO",
                                      "nodeset 1030 OrderUndoBO",
                                      "nodebutton 1069",
                                      "nodebutton 1070"};
    const char* const pszEdits[] = {"1022", "1023", "1024", "1028", "1029", "1030"};
    for (const char* pszEdit : pszEdits)
        commands.push_back(std::string("nodeget ") + pszEdit);
    commands.push_back("textdump " + d + " " + strDump);
    commands.push_back("send " + d + " 32796");
    commands.push_back("dblclick " + d + " 620 120");
    commands.push_back("nodeget 1024");
    commands.push_back("nodeget 1030");
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(ControlsTold(outcome.out),
              (std::vector<std::string>{"1022\tOrder\t1\t1", "1023\tRetrieve\t1\t1", "1024\tOrderBO\t0\t1",
                                        "1028\tOrder\t1\t1", "1029\tCreate\t1\t1", "1030\tOrderUndoBO\t0\t1",
                                        "1024\tOrderBO\t1\t1", "1030\tOrderUndoBO\t1\t1"}))
        << outcome.out;
    const std::string strText = ReadFile(strDump);
    for (const char* pszField :
         {"REGULAR BUSINESS OBJ : OrderBO\n", "REGULAR BUSINESS OBJ VERB : Retrieve\n",
          "REGULAR BUSINESS OBJ REF : Order\n", "COMPENSATING BUSINESS OBJ : OrderUndoBO\n",
          "COMPENSATING BUSINESS OBJ VERB : Create\n", "COMPENSATING BUSINESS OBJ REF : Order\n"})
        EXPECT_NE(strText.find(pszField), std::string::npos) << pszField << strText;
}

// The node-property dialog lays out the controls of the kind it shows
// whenever it is resized: made as small as it may be (each kind's own
// smallest size) and made large, every control shown lies inside the
// window, none overlaps another (the frames around them aside), and the
// label spans the width.
TEST_F(FlowconvertServerRun, ThePropertyDialogKeepsEachKindsControlsInsideAndApartWhenResized)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    struct Case {
        const char* pszKind;
        std::vector<std::string> show; // the commands that show it in the dialog
        int cxMin;
        int cyMin;
        std::vector<unsigned> controls; // some of the kind's own controls
    };
    const std::string d = "Update:Update";
    const Case cases[] = {
        {"action", {"send " + d + " 32787", "click " + d + " 600 100", "dblclick " + d + " 620 120"}, 300, 300, {1014}},
        {"iterator", {"findid Create:Create 6", "send Create:Create 32805"}, 380, 340, {1035, 1036, 1038, 1039}},
        {"service call",
         {"send " + d + " 32777", "click " + d + " 600 300", "dblclick " + d + " 620 320"},
         340,
         480,
         {1022, 1023, 1024, 1028, 1029, 1030, 1090, 1091, 1092, 1095}},
        {"transition", {"dblclick Create:Create 120 160"}, 300, 340, {1011, 1012, 1013}},
    };
    // Each command its own (the fixture's "done" names the command): the
    // large width differs by case, the small ones are all below every minimum.
    const auto largeWidth = [](size_t nCase) { return 1000 + 10 * static_cast<int>(nCase); };
    std::vector<std::string> commands;
    for (size_t i = 0; i < std::size(cases); ++i) {
        commands.insert(commands.end(), cases[i].show.begin(), cases[i].show.end());
        commands.push_back("nodelayout " + std::to_string(100 + i) + " 100");
        commands.push_back("nodelayout " + std::to_string(largeWidth(i)) + " 900");
    }
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    // Each telling: its size line, then its controls.
    struct Control {
        unsigned nID;
        int l, t, r, b;
        bool bFrame;
    };
    struct Telling {
        int cx = 0;
        int cy = 0;
        std::vector<Control> controls;
    };
    std::vector<Telling> tellings;
    std::istringstream in(outcome.out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(line.find('\t') + 1));
        if (line.rfind("nodelayout\t", 0) == 0) {
            tellings.emplace_back();
            fields >> tellings.back().cx >> tellings.back().cy;
        } else if (line.rfind("nodectl\t", 0) == 0 && !tellings.empty()) {
            Control control{};
            int nFrame = 0;
            fields >> control.nID >> control.l >> control.t >> control.r >> control.b >> nFrame;
            control.bFrame = nFrame != 0;
            tellings.back().controls.push_back(control);
        }
    }
    ASSERT_EQ(tellings.size(), 2 * std::size(cases)) << outcome.out;
    for (size_t i = 0; i < tellings.size(); ++i) {
        const Case& c = cases[i / 2];
        const Telling& telling = tellings[i];
        const std::string strWhat = std::string(c.pszKind) + (i % 2 == 0 ? " small" : " large");
        if (i % 2 == 0) {
            EXPECT_EQ(telling.cx, c.cxMin) << strWhat;
            EXPECT_EQ(telling.cy, c.cyMin) << strWhat;
        } else {
            EXPECT_EQ(telling.cx, largeWidth(i / 2)) << strWhat;
            EXPECT_EQ(telling.cy, 900) << strWhat;
        }
        for (unsigned nID : c.controls)
            EXPECT_TRUE(std::any_of(telling.controls.begin(), telling.controls.end(),
                                    [nID](const Control& control) { return control.nID == nID; }))
                << strWhat << ": " << nID << " not shown";
        for (const Control& control : telling.controls) {
            EXPECT_TRUE(control.l >= 0 && control.t >= 0 && control.r <= telling.cx && control.b <= telling.cy &&
                        control.l < control.r && control.t < control.b)
                << strWhat << ": " << control.nID << " at " << control.l << "," << control.t << "-" << control.r << ","
                << control.b;
            if (control.nID == 1002) {
                EXPECT_EQ(control.r, telling.cx - control.l) << strWhat;
            }
        }
        for (size_t a = 0; a < telling.controls.size(); ++a)
            for (size_t b = a + 1; b < telling.controls.size(); ++b) {
                const Control& one = telling.controls[a];
                const Control& two = telling.controls[b];
                if (one.bFrame || two.bFrame)
                    continue;
                const bool bApart = one.r <= two.l || two.r <= one.l || one.b <= two.t || two.b <= one.t;
                EXPECT_TRUE(bApart) << strWhat << ": " << one.nID << " and " << two.nID << " overlap";
            }
    }
}

// An iterator's label applied in the node-property dialog names its
// sub-diagram's item in the collaboration tree (its identifier still shown
// after it); the other sub-diagram keeps its name.
TEST_F(FlowconvertServerRun, AnIteratorsAppliedLabelNamesItsSubDiagramInTheTree)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    const Outcome outcome = RunWindowed(
        OpenAllArgs(Args("OrderFlow")), "right-pw",
        {"findid " + d + " 6", "send " + d + " 32805", "nodeset 1002 Each Order", "nodebutton 1069", "tree"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "tree"),
              (std::vector<std::string>{"0\t1\tOrderFlow", "1\t2\tCreate", "2\t3\tEach Order (6)",
                                        "2\t3\tSubDiagram_5 (5)", "1\t2\tUpdate", "end"}))
        << outcome.out;
}

// A text dump to a file that cannot be made, whoever runs it (the name a
// link into a folder that is not there; a link to a path under a plain
// file), shows the one box that names the file and writes nothing.
TEST_F(FlowconvertServerRun, ATextDumpWhereNoFileCanBeWrittenShowsOneBoxNamingIt)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string strPlain = m_folder + "/plain";
    std::ofstream(strPlain) << "a plain file";
    struct Case {
        std::string strLink;
        std::string strTarget;
    };
    const Case cases[] = {{m_folder + "/missing.txt", m_folder + "/no-such-folder/dump.txt"},
                          {m_folder + "/under.txt", strPlain + "/dump.txt"}};
    const std::string d = "Update:Update";
    std::vector<std::string> commands;
    for (const Case& c : cases) {
        ASSERT_EQ(::symlink(c.strTarget.c_str(), c.strLink.c_str()), 0) << c.strLink;
        commands.push_back("textdump " + d + " " + c.strLink);
    }
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back("The file " + c.strLink + " could not be opened for writing.");
    EXPECT_EQ(BoxesAfterTheRun(outcome.out), expected) << outcome.out;
    EXPECT_EQ(ReadFile(strPlain), "a plain file");
    struct stat seen {};
    EXPECT_NE(::stat(cases[0].strTarget.c_str(), &seen), 0);
}

// Find and Replace reach an iterator's business object and variable: Find
// Next shows the occurrence selected in the business object's edit, Replace
// replaces it there and goes on to the variable's, Replace All counts and
// replaces both, and each replacement is applied to the node.
TEST_F(FlowconvertServerRun, FindAndReplaceReachAnIteratorsBusinessObjectAndVariable)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Update:Update";
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                                        {"send " + d + " 32776",
                                         "click " + d + " 600 100",
                                         "dblclick " + d + " 620 120",
                                         "nodeset 1038 AZqB",
                                         "nodeset 1039 zqx",
                                         "nodebutton 1069",
                                         "send " + d + " 32793",
                                         "rtset 1049 zq",
                                         "rtset 1044 Qy",
                                         "rtbutton 1",
                                         "nodeget 1038",
                                         "rtbutton 3",
                                         "nodeget 1039",
                                         "rtbutton 3",
                                         "nodebutton 1070",
                                         "nodeget 1038",
                                         "nodeget 1039",
                                         "rtset 1049 qy",
                                         "rtset 1044 W",
                                         "rtbutton 4",
                                         "nodebutton 1070",
                                         "nodeget 1038",
                                         "nodeget 1039"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    // The occurrences found shown selected; after each reload the texts.
    const std::vector<std::string> shown = LogLines(outcome.out, "nodeget");
    ASSERT_EQ(shown.size(), 6u) << outcome.out;
    EXPECT_EQ(shown[0], "1038\tAZqB\t0\t1\t1-3");
    EXPECT_EQ(shown[1], "1039\tzqx\t0\t1\t0-2"); // after the first replacement, the next found
    const std::vector<std::string> texts = ControlsTold(outcome.out);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()),
              (std::vector<std::string>{"1038\tAQyB\t0\t1", "1039\tQyx\t0\t1", "1038\tAWB\t0\t1", "1039\tWx\t0\t1"}))
        << outcome.out;
    const std::vector<std::string> boxes = BoxesAfterTheRun(outcome.out);
    ASSERT_FALSE(boxes.empty()) << outcome.out;
    EXPECT_EQ(boxes.back(), "2 replacements made of 2 occurrences of qy by W.") << outcome.out;
}

// The user's drop-down preference ("grdDDOn" in the suite's shared
// "Preferences", on when not set) decides how the ports page's list cells
// open: on, a click on a business object or a scenario cell opens its list
// at once; off, the click only makes the cell current.
// The suite's shared settings, their "Preferences" section removable.
struct CommonSettings : CZTUtilWinRegistry {
    void ForgetPreferences() { DeleteSection("Preferences"); }
};

TEST_F(FlowconvertServerRun, TheDropDownPreferenceDecidesWhetherAClickOpensAPortCellsList)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    struct Case {
        int nPreference; // -1: not set
        const char* pszOpened;
    };
    const Case cases[] = {{-1, "1"}, {0, "0"}, {1, "1"}};
    for (const Case& c : cases) {
        {
            CommonSettings common;
            if (c.nPreference < 0)
                common.ForgetPreferences();
            else
                ASSERT_TRUE(common.WriteProfileInt("Preferences", "grdDDOn", c.nPreference));
        }
        const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                                            {"ports Order=OrderBO=Create:Create", "command 32850", "tppage 2",
                                             "tpclick 1064 1 2", "tpclick 1061 1 2", "tpclick 1064 1 1"});
        EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
        // The port's name is plain text: no list there either way.
        EXPECT_EQ(LogLines(outcome.out, "tpclick"), (std::vector<std::string>{c.pszOpened, c.pszOpened, "0"}))
            << c.nPreference << "\n"
            << outcome.out;
    }
    CommonSettings().ForgetPreferences();
}

namespace {

// A scenario of OrderFlow as the server holds it: "<description>|<definitions>",
// or "none".
std::string StoredScenario(const char* pszScenario)
{
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    EXPECT_EQ(server.connect("admin", "right-pw"), 1);
    srvlink::CRZTemplate stored("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    CMapStringToPtr* pScenarios = stored.get_scenarios(true);
    void* pValue = nullptr;
    if (pScenarios == nullptr || !pScenarios->Lookup(pszScenario, pValue))
        return "none";
    auto* pScenario = static_cast<srvlink::CRZScenario*>(pValue);
    return std::string(pScenario->Idescription()) + "|" + std::string(pScenario->GetDefinitions(true));
}

} // namespace

// File > New Scenario: a name left empty, one with a blank in it and one
// the template has in another case are each refused with their box and add
// nothing; a sound one is added on the server with its description, its
// main diagram opened empty as "<name>:<name>" and saved there once, and
// the tree given its item.
TEST_F(FlowconvertServerRun, ANewScenarioIsAddedOnTheServerOpenedEmptyAndSaved)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const Outcome outcome =
        RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                    {"newscenario   |blank", "newscenario Bad Name|blank inside", "newscenario create|taken",
                     "newscenario Refund|Money given back", "tree", "documents", "components Refund:Refund"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(BoxesAfterTheRun(outcome.out),
              (std::vector<std::string>{
                  "A new scenario needs a name.", "The name Bad Name may hold only letters, digits and underscores.",
                  "The template has a scenario named create already (names are compared without regard to case)."}))
        << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "newscenario"), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(LogLines(outcome.out, "scenarioadded"), std::vector<std::string>{"Refund"});
    EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{"Refund:Refund"}) << outcome.out;
    const std::vector<std::string> tree = LogLines(outcome.out, "tree");
    EXPECT_NE(std::find(tree.begin(), tree.end(), "1\t2\tRefund"), tree.end()) << outcome.out;
    bool bOpen = false;
    for (const std::string& document : LogLines(outcome.out, "document"))
        bOpen = bOpen || document.rfind("Refund:Refund\t0\t", 0) == 0;
    EXPECT_TRUE(bOpen) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "components"), std::vector<std::string>{"0"});
    EXPECT_EQ(StoredScenario("Refund"), "Money given back|");
    EXPECT_EQ(StoredScenario("Bad Name"), "none");
}

// A scenario's definitions window (32841, from its diagram's window or from
// the tree's scenario) shows the description and definitions the server
// holds; Apply writes both there and saves the template, and the window
// opened again shows them.
TEST_F(FlowconvertServerRun, AScenariosDefinitionsAreReadFromTheServerAndAppliedThere)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const Outcome outcome =
        RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                    {"scenariodef Update:Update", "treeselect Update",
                     "scenariodef tree Orders changed|int nCount = 0;\\nString strNote;", "scenariodef Update:Update"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_TRUE(BoxesAfterTheRun(outcome.out).empty()) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "scenariodef"),
              (std::vector<std::string>{
                  "Definitions of the Scenario Update\tThe scenario Update\tString strOrder;",
                  "Definitions of the Scenario Update\tThe scenario Update\tString strOrder;",
                  "Definitions of the Scenario Update\tOrders changed\tint nCount = 0;\\nString strNote;"}))
        << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "definitionsaved"), std::vector<std::string>{"Update"});
    EXPECT_EQ(StoredScenario("Update"), "Orders changed|int nCount = 0;\nString strNote;");
    EXPECT_EQ(StoredScenario("Create"), "The scenario Create|String strOrder;");
}

// The tree's context menus: a scenario's offers Open and Definitions, and
// with the extra menu items on the identifier check too; a sub-diagram's
// only Open. The check opens the scenario's diagrams and shows every
// identifier they use in the text window, one numbered line each, the ones
// used in more than one diagram with each kind that uses them (each such
// repeat told by its box as well).
TEST_F(FlowconvertServerRun, TheTreesMenusOfferTheirCommandsAndTheIdentifierCheckListsEachIdentifier)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q: nothing opened yet
    const Outcome outcome =
        RunWindowed(args, "right-pw",
                    {"treeselect Create", "treemenu", "command 32835", "treeselect Create.SubDiagram_5", "treemenu",
                     "treeselect Create", "treemenu", "dupids", "documents"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(
        LogLines(outcome.out, "treemenu"),
        (std::vector<std::string>{"&Open|-|&Definitions...|De&lete", "&Open",
                                  "&Open|-|&Definitions...|De&lete|-|&Recreate on the Server|C&heck Identifiers"}))
        << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "dupids"), std::vector<std::string>{"Identifiers Used More Than Once in Create"});
    const std::vector<std::string> lines = LogLines(outcome.out, "dupline");
    ASSERT_FALSE(lines.empty()) << outcome.out;
    const std::regex line(R"( {0,3}(\d+): +(\d+)  (CZT\w+(, CZT\w+)*))");
    size_t nShared = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, line)) << lines[i];
        EXPECT_EQ(match[1].str(), std::to_string(i + 1)) << lines[i];
        EXPECT_EQ(lines[i].find(':'), 4u) << lines[i];
        nShared += lines[i].find(", ") != std::string::npos ? 1 : 0;
    }
    // Each repeat told by a box that names the diagram it was found in.
    const std::regex repeat(R"(In \S+ the identifier \d+ is used more than once \(CZT\w+(, CZT\w+)+\)\.)");
    size_t nBoxes = 0;
    for (const std::string& box : BoxesAfterTheRun(outcome.out)) {
        EXPECT_TRUE(std::regex_match(box, repeat)) << box;
        ++nBoxes;
    }
    EXPECT_GT(nShared, 0u) << outcome.out;
    EXPECT_EQ(nBoxes, nShared) << outcome.out;
    // Every diagram of the scenario was opened for it.
    EXPECT_EQ(LogLines(outcome.out, "document").size(), 3u) << outcome.out;
}

// The template property window lays out its pages whenever it is resized:
// made as small as it may be and made large, every control shown of the
// page in front lies inside the page, none overlaps another (the frames
// around them aside) nor the window's buttons, and those lie inside the
// window.
TEST_F(FlowconvertServerRun, TheTemplateWindowsPagesKeepTheirControlsInsideAndApartWhenResized)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    struct Size {
        int cx;
        int cy;
        bool bSmallest;
    };
    // Each command its own: the fixture's "done" names the command.
    std::vector<std::string> commands{"ports Order=OrderBO=Create:Create", "command 32850"};
    std::vector<std::pair<int, Size>> asked;
    for (int nPage = 0; nPage < 3; ++nPage)
        for (const Size& size : {Size{100 + nPage, 100, true}, Size{1100 + nPage, 800, false}}) {
            commands.push_back("tplayout " + std::to_string(nPage) + " " + std::to_string(size.cx) + " " +
                               std::to_string(size.cy));
            asked.emplace_back(nPage, size);
        }
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    struct Control {
        unsigned nID;
        int l, t, r, b;
        bool bFrame;
        bool bOnPage;
    };
    struct Telling {
        int cx = 0, cy = 0;
        int pl = 0, pt = 0, pr = 0, pb = 0;
        std::vector<Control> controls;
    };
    std::vector<Telling> tellings;
    std::istringstream in(outcome.out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(line.find('\t') + 1));
        if (line.rfind("tplayout\t", 0) == 0) {
            Telling telling;
            fields >> telling.cx >> telling.cy >> telling.pl >> telling.pt >> telling.pr >> telling.pb;
            tellings.push_back(telling);
        } else if (line.rfind("tpctl\t", 0) == 0 && !tellings.empty()) {
            Control control{};
            int nFrame = 0;
            int nOnPage = 0;
            fields >> control.nID >> control.l >> control.t >> control.r >> control.b >> nFrame >> nOnPage;
            control.bFrame = nFrame != 0;
            control.bOnPage = nOnPage != 0;
            tellings.back().controls.push_back(control);
        }
    }
    ASSERT_EQ(tellings.size(), asked.size()) << outcome.out;
    for (size_t i = 0; i < tellings.size(); ++i) {
        const Telling& telling = tellings[i];
        const auto& [nPage, size] = asked[i];
        const std::string strWhat = "page " + std::to_string(nPage) + (size.bSmallest ? " small" : " large");
        EXPECT_EQ(telling.cx, size.bSmallest ? 520 : size.cx) << strWhat;
        EXPECT_EQ(telling.cy, size.bSmallest ? 440 : size.cy) << strWhat;
        size_t nOnPage = 0;
        for (const Control& control : telling.controls) {
            const bool bInside = control.bOnPage ? control.l >= telling.pl && control.t >= telling.pt &&
                                                       control.r <= telling.pr && control.b <= telling.pb
                                                 : control.l >= 0 && control.t >= 0 && control.r <= telling.cx &&
                                                       control.b <= telling.cy;
            EXPECT_TRUE(bInside && control.l < control.r && control.t < control.b)
                << strWhat << ": " << control.nID << " at " << control.l << "," << control.t << "-" << control.r << ","
                << control.b << " in " << telling.pl << "," << telling.pt << "-" << telling.pr << "," << telling.pb;
            nOnPage += control.bOnPage ? 1 : 0;
        }
        EXPECT_GE(nOnPage, 6u) << strWhat << "\n" << outcome.out;
        for (size_t a = 0; a < telling.controls.size(); ++a)
            for (size_t b = a + 1; b < telling.controls.size(); ++b) {
                const Control& one = telling.controls[a];
                const Control& two = telling.controls[b];
                if (one.bFrame || two.bFrame)
                    continue;
                const bool bApart = one.r <= two.l || two.r <= one.l || one.b <= two.t || two.b <= one.t;
                EXPECT_TRUE(bApart) << strWhat << ": " << one.nID << " and " << two.nID << " overlap";
            }
        // The large window's page gives its width to the controls.
        if (!size.bSmallest && nPage == 0) {
            for (const Control& control : telling.controls)
                if (control.nID == 1054) {
                    EXPECT_GT(control.r, telling.pr - 40) << strWhat;
                }
        }
    }
}

// Changes left unapplied in the node-property dialog are asked about: on
// Close, cancel keeps the dialog and the changes, no drops them, yes
// applies them; another node chosen meanwhile asks too (its default answer
// applies). Nothing unapplied, nothing is asked.
TEST_F(FlowconvertServerRun, ChangesLeftUnappliedInTheNodeDialogAreAskedAbout)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Update:Update";
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                                        {"send " + d + " 32787", "click " + d + " 600 100", "send " + d + " 32787",
                                         "click " + d + " 600 300", "dblclick " + d + " 620 120",
                                         "nodeclose yes", // nothing changed: no question
                                         "dblclick " + d + " 620 120", "nodeset 1002 Kept", "nodeclose cancel",
                                         "nodeget 1002", "nodeclose no", "dblclick " + d + " 620 120", "nodeget 1002",
                                         "nodeset 1002 Taken", "nodeclose yes", "dblclick " + d + " 620 320",
                                         "nodeset 1002 Other", "dblclick " + d + " 620 120", "components " + d});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "nodeclose"), (std::vector<std::string>{"0", "1", "0", "0"})) << outcome.out;
    const std::vector<std::string> boxes = BoxesAfterTheRun(outcome.out);
    ASSERT_EQ(boxes.size(), 4u) << outcome.out;
    for (const std::string& box : boxes)
        EXPECT_NE(box.find("has changes that are not applied. Apply them?"), std::string::npos) << box;
    // Cancel kept the text typed; no dropped it.
    const std::vector<std::string> texts = ControlsTold(outcome.out);
    EXPECT_EQ(texts, (std::vector<std::string>{"1002\tKept\t0\t1", "1002\t\t0\t1"})) << outcome.out;
    // Yes applied one label, the other node's by the default answer.
    size_t nTaken = 0;
    size_t nOther = 0;
    for (const std::string& component : LogLines(outcome.out, "component")) {
        nTaken += component.find("\tAction\tTaken\t") != std::string::npos ? 1 : 0;
        nOther += component.find("\tAction\tOther\t") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(nTaken, 1u) << outcome.out;
    EXPECT_EQ(nOther, 1u) << outcome.out;
}

// A diagram window's right click: on empty space the diagram's menu, on a
// node the component's, a sub-diagram or iterator node's with Open
// Sub-diagram after it. Open Sub-diagram opens the selected node's
// sub-diagram; Open Parent Diagram a sub-diagram's parent, and in a
// scenario's own diagram tells that it has none.
TEST_F(FlowconvertServerRun, ADiagramWindowsMenusAndItsParentAndSubDiagramCommands)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q, nothing opened at first
    const std::string c = "Create:Create";
    const Outcome outcome =
        RunWindowed(args, "right-pw",
                    {"open Create.Iterator_6", "send Create:Iterator_6 32803", "documents", "state " + c + " 32798",
                     "findid " + c + " 5", "send " + c + " 32804", "documents", "send " + c + " 32803",
                     "diagrammenu " + c + " 0", "diagrammenu " + c + " 5", "diagrammenu " + c + " 2",
                     // Each command its own (the fixture's "done" names it): blanks after the last.
                     "state " + c + " 32798 ", "send " + c + " 32796", "state " + c + " 32798  "});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    // The first telling: the iterator's window and its parent's; the second
    // the sub-diagram's too.
    std::vector<std::string> documents;
    for (const std::string& line : LogLines(outcome.out, "document"))
        documents.push_back(line.substr(0, line.find('\t')));
    ASSERT_EQ(documents.size(), 5u) << outcome.out;
    EXPECT_EQ(std::vector<std::string>(documents.begin(), documents.begin() + 2),
              (std::vector<std::string>{"Create:Iterator_6", "Create:Create"}))
        << outcome.out;
    EXPECT_NE(std::find(documents.begin() + 2, documents.end(), "Create:SubDiagram_5"), documents.end()) << outcome.out;
    EXPECT_EQ(BoxesAfterTheRun(outcome.out),
              std::vector<std::string>{"This is the scenario's own diagram: it is no sub-diagram of another."})
        << outcome.out;
    const std::vector<std::string> menus = LogLines(outcome.out, "diagrammenu");
    ASSERT_EQ(menus.size(), 3u) << outcome.out;
    EXPECT_EQ(menus[0].rfind("Select &All|&Paste|-|&Find...|", 0), 0u) << menus[0];
    EXPECT_NE(menus[0].find("|Open &Parent Diagram|Scenario &Definitions...|"), std::string::npos) << menus[0];
    EXPECT_EQ(menus[1], "P&roperties...|-|Cu&t|&Copy|&Delete|-|&Font...|-|Open &Sub-diagram");
    EXPECT_EQ(menus[2], "P&roperties...|-|Cu&t|&Copy|&Delete|-|&Font...");
    // The font command: on with a selection in a writable diagram only.
    EXPECT_EQ(LogLines(outcome.out, "state"), (std::vector<std::string>{"32798\t0\t0", "32798\t1\t0", "32798\t0\t0"}))
        << outcome.out;
}

// File > Close All Windows asks first while a diagram has changes not
// saved (no keeps every window); File > Save All saves each modified
// diagram on the server once (the one edited and the one converted from
// the older form); with nothing unsaved the windows close without a
// question.
TEST_F(FlowconvertServerRun, CloseAllAsksAboutUnsavedDiagramsAndSaveAllSavesThem)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Update:Update";
    const Outcome outcome =
        RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                    {"send " + d + " 32787", "click " + d + " 600 100", "commandanswer 32825 no", "documents",
                     "commandanswer 32823 yes", "commandanswer 32825 cancel", "documents"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(BoxesAfterTheRun(outcome.out),
              std::vector<std::string>{
                  "Some diagrams have changes that are not saved on the server. Close every window all the same?"})
        << outcome.out;
    // The diagram edited and the one converted from the older form.
    std::vector<std::string> saved = LogLines(outcome.out, "saved");
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string>{"Create:SubDiagram_5", d})) << outcome.out;
    // Four windows kept by the first question, none left after the second close.
    EXPECT_EQ(LogLines(outcome.out, "document").size(), 4u) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "documents"), (std::vector<std::string>{"end", "end"}));
}

// File > Delete Scenario (and the tree's scenario menu) asks first, naming
// the sub-diagrams that go with a scenario that has some; no keeps it; yes
// closes its window, deletes it on the server and takes it from the tree,
// the other scenario kept.
TEST_F(FlowconvertServerRun, DeletingAScenarioAsksThenClosesItsWindowAndTakesItFromServerAndTree)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                                        {"treeselect Create", "commandanswer 32820 no", "treeselect Update",
                                         "commandanswer 32820 yes", "tree", "documents"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(BoxesAfterTheRun(outcome.out),
              (std::vector<std::string>{"The scenario Create and its sub-diagrams are deleted from the template on the "
                                        "server, with the triggering events that start it. Delete it?",
                                        "The scenario Update is deleted from the template on the server, with the "
                                        "triggering events that start it. Delete it?"}))
        << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "scenariodeleted"), std::vector<std::string>{"Update"});
    const std::vector<std::string> tree = LogLines(outcome.out, "tree");
    EXPECT_EQ(std::find(tree.begin(), tree.end(), "1\t2\tUpdate"), tree.end()) << outcome.out;
    EXPECT_NE(std::find(tree.begin(), tree.end(), "1\t2\tCreate"), tree.end()) << outcome.out;
    for (const std::string& document : LogLines(outcome.out, "document"))
        EXPECT_NE(document.rfind("Update:", 0), 0u) << document;
    EXPECT_EQ(LogLines(outcome.out, "document").size(), 3u) << outcome.out;
    EXPECT_EQ(StoredScenario("Update"), "none");
    EXPECT_EQ(StoredScenario("Create"), "The scenario Create|String strOrder;");
}

// The declarations page's import and declaration blocks are edited in the
// code editor: a text read from the server is coloured by this program's
// words (int a keyword, String plain), and an edited block is saved as
// typed while the unedited one is left alone.
TEST_F(FlowconvertServerRun, TheDeclarationsPageEditsItsBlocksInTheCodeEditor)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    ASSERT_EQ(StoredProperties({{"ClassName", "UserCollaborations.OrderFlow", "kept"}}).size(), 1u);
    const Outcome outcome = RunWindowed(OpenAllArgs(Args("OrderFlow")), "right-pw",
                                        {"command 32850", "tppage 1", "tpset 1084 int nCount = 0; String strName;",
                                         "tpcolors 1084", "tpbutton 1069", "tpget 1084", "tpcolors 1085"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> colours = LogLines(outcome.out, "tpcolors");
    ASSERT_EQ(colours.size(), 2u) << outcome.out;
    for (const char* pszWord : {"int=FF0000", "nCount=000000", "0=FF00FF", "String=000000", "strName=000000"})
        EXPECT_NE(("\t" + colours[0] + "\t").find(std::string("\t") + pszWord + "\t"), std::string::npos)
            << pszWord << ": " << colours[0];
    EXPECT_NE(colours[1], "none") << outcome.out;
    EXPECT_TRUE(BoxesAfterTheRun(outcome.out).empty()) << outcome.out;
    // Read back after the save (the server ends a block with its line end).
    const std::vector<std::string> read = LogLines(outcome.out, "tpget");
    ASSERT_EQ(read.size(), 1u) << outcome.out;
    EXPECT_EQ(read[0].rfind("1084\tint nCount = 0; String strName;", 0), 0u) << read[0];
}
