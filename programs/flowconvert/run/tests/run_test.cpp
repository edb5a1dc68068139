// The conversion run on a source of the tests' own: a template whose
// diagrams are kept in the current form and one in the older form.
#include "flowconvertrunres.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/iscndocument.h>
#include <flowconvertrun/cconversionrun.h>
#include <flowconvertwriter/czttemplatedom.h>

#include <afx/clock.h>
#include <afx/msgboxscript.h>
#include <utils/resmodule.h>
#include <utilsprior/ztdomdocbase.h>

#include <gtest/gtest.h>
#include <testsupport/boxtexts.h>
#include <testsupport/files.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace flowconvert;

// The clock's answer throughout the fixture's tests, so output that takes the time from it can be
// compared with files that never change.
constexpr time_t kPinnedTime = 1797368709;

using testsupport::BoxTexts;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::string MakeTempDir()
{
    return testsupport::MakeTempDir("flowconvert-run");
}

// Expected messages are built from the library's own resource texts, so rewording a resource does
// not break a test. Several of them are printf formats: callers must pass the arguments in the
// order the text takes them.
std::string RunString(unsigned int nID)
{
    static constexpr CResModule kRunResources("FlowconvertRunRes.dll");
    return kRunResources.LoadString(nID).GetString();
}

// A server diagram that journals the mirroring calls into its source's journal.
class CFakeDiagram : public IScnServerDiagram {
public:
    // The journal is held by reference and belongs to the source, so entries of all diagrams and
    // of the source itself fall into one order. It must outlive the diagram; in CFakeSource
    // m_journal is declared before m_diagrams and so is destroyed after it.
    CFakeDiagram(std::vector<std::string>& journal, const char* pszName) : m_journal(journal), m_strName(pszName) {}
    CString GetName() override { return m_strName; }
    CString GetLabel() override { return CString(); }
    long GetParentUID() override { return -1; }
    // The call is journaled even when it is set to fail, so a test can see that a run stopped
    // right at "clear".
    bool ClearDiagram() override { return Log("clear", !m_bClearFails); }
    bool AddNode(long nKind, long nUID) override
    {
        return Log("node " + std::to_string(nKind) + " " + std::to_string(nUID));
    }
    bool AddLink(long nKind, long nUID, long nFrom, long nTo) override
    {
        return Log("link " + std::to_string(nKind) + " " + std::to_string(nUID) + " " + std::to_string(nFrom) + "->" +
                   std::to_string(nTo));
    }
    // The texts are left out of the entry: the journal proves which components were written and in
    // what order, not what was written to them.
    bool SetNodeLabelDesc(long nUID, const CString&, const CString&) override
    {
        return Log("nodetext " + std::to_string(nUID));
    }
    bool SetLinkLabelDesc(long nUID, const CString&, const CString&) override
    {
        return Log("linktext " + std::to_string(nUID));
    }
    bool SetNodeAction(long nUID, const CString&) override { return Log("action " + std::to_string(nUID)); }
    bool SetNodeIterator(long nUID, const CString&, const CString&, int) override
    {
        return Log("iterator " + std::to_string(nUID));
    }
    bool SetNodeServiceCall(long nUID, const CString&, const CString&, const CString&, const CString&, const CString&,
                            const CString&) override
    {
        return Log("call " + std::to_string(nUID));
    }
    bool SetLinkTransition(long nUID, bool, const CString&) override
    {
        return Log("transition " + std::to_string(nUID));
    }
    // Gives a new number on each call and leaves no journal entry, as the sub-diagram calls below
    // leave none. Tests that compare the whole journal therefore do not notice these calls.
    long GetUniqID() override { return m_nNext++; }
    bool AddSubdiagram(long, const CString&) override { return true; }
    void RemoveSubdiagram(long) override {}
    bool SetSubdiagramLabel(long, const CString&) override { return true; }

    // Public, so a test can switch it on through m_diagrams once the source has been built.
    bool m_bClearFails = false;

private:
    bool Log(const std::string& entry, bool bResult = true)
    {
        m_journal.push_back(entry);
        return bResult;
    }
    std::vector<std::string>& m_journal;
    CString m_strName;
    long m_nNext = 32700;
};

// The template OrderFlow of the writer's golden files, kept as a server
// would keep it: every diagram in the current form but the sub-diagram of
// node 5, which is older data.
class CFakeSource : public ITemplateSource {
public:
    // Fills three things that must agree: the template data, the scenario trees and the stored
    // bytes. The keys of m_stored have to equal the strPath given to Diagram(), such as
    // "Create.SubDiagram_5"; a key that differs makes ReadClientData answer noData for that
    // diagram.
    CFakeSource()
    {
        m_data.strName = "OrderFlow";
        m_data.strDescription = "Takes orders in";
        m_data.strPackage = "orders";
        m_data.strTransactionLevel = "Minimal Effort";
        m_data.properties = {{"ClassName", "Other", "ignored"}, {"Retries", "3", "How often a call is tried"}};
        m_data.strImports = "java.util.*;\r\njava.io.*;";
        m_data.strDeclaration = "int nCount = 0;";
        m_data.ports = {{"Order", "SampleOrder", {"Create", "Update"}}, {"OrderLine", "SampleOrderLine", {"Create"}}};
        m_data.triggers = {{"OrderLine.Create", "Update"}, {"Order.Create", "Create"}, {"Order.Update", "Update"}};
        m_data.strMessages = "10\tOrder rejected";

        SourceScenario create;
        create.strName = "Create";
        create.strDescription = "The scenario Create";
        create.strDefinitions = "String strOrder;";
        create.main = Diagram("Create", "Create", "Create", -1, true, "String strOrder;");
        create.main.children.push_back(Diagram("Create", "Create.SubDiagram_5", "SubDiagram_5", 5, false, ""));
        create.main.children.push_back(Diagram("Create", "Create.Iterator_6", "Iterator_6", 6, false, ""));
        SourceScenario update;
        update.strName = "Update";
        update.strDescription = "The scenario Update";
        update.strDefinitions = "String strOrder;";
        update.main = Diagram("Update", "Update", "Update", -1, true, "String strOrder;");
        // The scenarios are copied here and again in ReadScenarios. The mirror pointers in the
        // copies stay good because the diagrams themselves are owned by m_diagrams.
        m_scenarios = {create, update};

        // Three diagrams go in through Current() and one through Older(), so a run has exactly one
        // diagram to convert.
        m_stored["Create"] = Current(ReadFile(std::string(FLOWCONVERT_MODEL_FIXTURES) + "/basic.txt"));
        m_stored["Create.SubDiagram_5"] = Older(ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/sub5.txt"));
        m_stored["Create.Iterator_6"] = Current(ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/iter6.txt"));
        m_stored["Update"] = Current(ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/update.txt"));
    }

    bool Connect(const CString&, const CString&, const CString& strPassword) override
    {
        // Journaled before the password is looked at, so a refused log-on leaves "connect" as
        // well.
        m_journal.push_back("connect");
        return strPassword == "pw";
    }
    bool LoadTemplate(const CString& strName) override
    {
        // The source tells this failure itself, with a box of its own; the "unknown template" case
        // looks for exactly this text.
        if (strName != "OrderFlow")
            AfxMessageBox("no such template", MB_OK);
        return strName == "OrderFlow";
    }
    bool ReadTemplate(TemplateData& data) override
    {
        data = m_data;
        return true;
    }
    bool ReadScenarios(std::vector<SourceScenario>& scenarios) override
    {
        // The list is filled even when the read is set to fail, so a run that ignored the result
        // would carry on with good data and the test would notice.
        scenarios = m_scenarios;
        return !m_bScenariosFail;
    }
    ClientData ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data) override
    {
        // Looked up before the stored data, so a path put into m_unreadable gives readFailed
        // although its bytes are still there. A path in neither place gives noData, which is a
        // different answer from a failure.
        if (m_unreadable.count(diagram.data.strPath.GetString()) != 0)
            return readFailed;
        auto it = m_stored.find(diagram.data.strPath.GetString());
        if (it == m_stored.end())
            return noData;
        data = it->second;
        return hasData;
    }
    bool StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data) override
    {
        // The entry names the path and the form of the bytes received, so a test can tell a
        // converted diagram from older data handed back. It is written before the failure is
        // decided: a refused store is journaled too, but leaves m_stored as it was.
        m_journal.push_back(std::string("client data ") + diagram.data.strPath.GetString() + " " +
                            (IsCurrentForm(data.data(), data.size()) ? "current" : "older"));
        if (m_bStoreFails)
            return false;
        m_stored[diagram.data.strPath.GetString()] = data;
        return true;
    }
    bool Compile(std::vector<CString>& messages) override
    {
        // A refused compile is journaled and leaves messages untouched, so no compiler line can
        // come from it.
        m_journal.push_back("compile");
        if (m_bCompileFails)
            return false;
        messages = {"Compiling template OrderFlow", "Scenario Create: 0 errors"};
        return true;
    }
    void Disconnect() override { m_journal.push_back("disconnect"); }

    // Turns a fixture's model text into the bytes a server would keep, by reading it into a model
    // and writing that with WriteCurrentForm.
    static std::vector<BYTE> Current(const std::string& text)
    {
        CScnEditModel model;
        std::istringstream in(text);
        model.ReadText(in);
        model.SetDiagramPages(true);
        return WriteCurrentForm(model);
    }
    // Wraps the fixture's text as older data: a heading line, then each line behind "| ". The text
    // "a\nb" becomes "SKETCHMILL OD1\n| a\n| b\n"; the last line gets its line end whether or not
    // the fixture had one.
    static std::vector<BYTE> Older(const std::string& text)
    {
        std::string data = "SKETCHMILL OD1\n";
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            data += "| " + line + "\n";
        return std::vector<BYTE>(data.begin(), data.end());
    }

    // These members are public for the tests: the journal and the stored bytes are read after a
    // run, the set of unreadable paths and the flags are arranged before it.
    std::vector<std::string> m_journal;
    std::map<std::string, std::vector<BYTE>> m_stored;
    std::set<std::string> m_unreadable;
    bool m_bScenariosFail = false;
    bool m_bStoreFails = false;
    bool m_bCompileFails = false;
    std::vector<std::unique_ptr<CFakeDiagram>> m_diagrams;

private:
    // Builds one diagram of a tree and its mirror. The path "Create.SubDiagram_5" gives the server
    // path "OrderFlow::Create.SubDiagram_5". The mirror pointer is borrowed from m_diagrams, which
    // holds unique_ptrs so that the objects stay in place when the vector grows.
    SourceDiagram Diagram(const char* pszScenario, const char* pszPath, const char* pszName, long nUID, bool bMain,
                          const char* pszDefinitions)
    {
        SourceDiagram diagram;
        diagram.data.strScenario = pszScenario;
        diagram.data.strPath = pszPath;
        diagram.data.strName = pszName;
        diagram.data.nUID = nUID;
        diagram.data.bMain = bMain;
        diagram.data.strDefinitions = pszDefinitions;
        diagram.strServerPath = CString("OrderFlow::") + pszPath;
        m_diagrams.push_back(std::make_unique<CFakeDiagram>(m_journal, pszName));
        diagram.pMirror = m_diagrams.back().get();
        return diagram;
    }

    TemplateData m_data;
    std::vector<SourceScenario> m_scenarios;
};

// Sets up a run that would succeed without asking: a good log-on, a template that exists, an
// output path in a new folder and a converter that can be run. The tests then change the one thing
// they are about. Those with a table of cases copy m_info and make a source per case, so journals
// and stored data do not mix.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
        m_folder = MakeTempDir();
        m_info.m_strServer = "Sandbox";
        m_info.m_strPassword = "pw";
        m_info.m_strFileName = "OrderFlow";
        m_info.m_strXmlPath = (m_folder + "/Order.xml").c_str();
        m_info.m_bQuit = true;
        m_info.m_bNoPrompt = true;
        // The converter: a script that notes the path it is given, then the stand-in.
        m_converter = m_folder + "/sketchmill-logged";
        // The script appends one line per call, so the log also counts the conversions. Through
        // exec the converter takes the script's place, and the run sees its exit status unchanged.
        // The folder stands in single quotes so the shell takes it literally.
        WriteFile(m_converter,
                  "#!/bin/sh\necho \"$1\" >> '" + m_folder + "/converter.log'\nexec '" SKETCHMILL_PATH "' \"$1\"\n");
        ::chmod(m_converter.c_str(), 0700);
    }
    // The time source is global to the process, so the pinned clock is taken away again after each
    // test.
    void TearDown() override { AfxSetCurrentTimeSource({}); }

    bool Run()
    {
        // Each call makes a new run, but over the same m_source, whose journal and stored data
        // carry on from one call to the next.
        CConversionRun run(m_info, m_source, m_converter.c_str());
        return run.Run();
    }

    std::string m_folder;
    std::string m_converter;
    CCommandLineInfoCustom m_info;
    CFakeSource m_source;
};

TEST_F(RunTest, TheTemplateIsWrittenAsTheGoldenFilesHoldIt)
{
    // The script has to exist before the run, because the boxes come up inside Run(). Tests that
    // queue no answers rely on each box taking its default.
    CMessageBoxScript boxes;
    ASSERT_TRUE(Run()) << BoxTexts(boxes);
    // The repeats of the sub-diagram's identifiers are told, nothing else.
    EXPECT_EQ(boxes.GetCount(), 3) << BoxTexts(boxes);
    const std::string xml = m_folder + "/Order.xml";
    // The document the writer's golden files hold: the run gives the writer what the server keeps.
    std::string golden = ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow.xml");
    EXPECT_EQ(ReadFile(xml), golden);
    // The two side files are named after the output path, not the template: Order.xml gives
    // Order_ids.txt and Order_cmt.txt, while the golden files carry the template's name.
    EXPECT_EQ(ReadFile(m_folder + "/Order_ids.txt"),
              ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow_ids.txt"));
    EXPECT_EQ(ReadFile(m_folder + "/Order_cmt.txt"),
              ReadFile(std::string(FLOWCONVERT_WRITER_FIXTURES) + "/OrderFlow_cmt.txt"));
    // Sketchmill got the older diagram's .OD1, in a private folder that is gone again.
    const std::string log = ReadFile(m_folder + "/converter.log");
    EXPECT_NE(log.find("/OrderFlow!Create.SubDiagram_5.OD1\n"), std::string::npos) << log;
    // The first line end is also the last character, so the log holds one line. In an empty log
    // both sides would be npos and compare equal; the check above rules that out.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one conversion: " << log;
    struct stat info {};
    // The part of the logged path before its last slash is the folder the .OD1 was in; stat must
    // fail on it once the run is over.
    EXPECT_NE(::stat(log.substr(0, log.rfind('/')).c_str(), &info), 0);
    // The diagram was converted for the document, yet nothing was mirrored or stored, since
    // m_bSaveAll is off.
    EXPECT_EQ(m_source.m_journal, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(RunTest, EveryFailureFailsTheRunWithItsMessage)
{
    // setUp changes a copy of the good command line or a new source in one point. The table also
    // fixes how far a run gets before it touches the output: failures up to reading the scenarios
    // keep the old file, failures at a diagram do not.
    struct Case {
        const char* pszWhat;
        std::function<void(CCommandLineInfoCustom&, CFakeSource&)> setUp;
        std::string message; // the message the run ends with
        bool bOutputKept;    // the old output is still there
    };
    char connect[256];
    std::snprintf(connect, sizeof connect, RunString(IDS_RUN_CONNECT_FAILED).c_str(), "Sandbox");
    char unopened[256];
    // This message takes the scenario and the diagram's name, not the full path
    // "Create.Iterator_6" by which the source is told to fail.
    std::snprintf(unopened, sizeof unopened, RunString(IDS_RUN_DIAGRAM_UNOPENED).c_str(), "Create", "Iterator_6");
    const Case cases[] = {
        {"bad password", [](CCommandLineInfoCustom& i, CFakeSource&) { i.m_strPassword = "wrong"; }, connect, true},
        {"unknown template", [](CCommandLineInfoCustom& i, CFakeSource&) { i.m_strFileName = "Nothing"; },
         "no such template", true},
        {"unreadable scenarios", [](CCommandLineInfoCustom&, CFakeSource& s) { s.m_bScenariosFail = true; },
         RunString(IDS_RUN_SCENARIOS_UNREADABLE), true},
        {"an unopenable diagram",
         [](CCommandLineInfoCustom&, CFakeSource& s) { s.m_unreadable.insert("Create.Iterator_6"); }, unopened, false},
        {"older data without -n, answered no", [](CCommandLineInfoCustom& i, CFakeSource&) { i.m_bNoPrompt = false; },
         "", false},
    };
    for (const Case& c : cases) {
        CFakeSource source;
        CCommandLineInfoCustom info = m_info;
        c.setUp(info, source);
        const std::string xml = m_folder + "/Order.xml";
        WriteFile(xml, "old output");
        CMessageBoxScript boxes;
        // Queued ahead for all the cases alike. The last case is the one that needs the No, as it
        // alone turns m_bNoPrompt off.
        for (int i = 0; i < 8; ++i)
            boxes.Answer(IDNO);
        CConversionRun run(info, source, m_converter.c_str());
        EXPECT_FALSE(run.Run()) << c.pszWhat;
        const std::vector<MessageBoxRequest> shown = boxes.GetBoxes();
        ASSERT_FALSE(shown.empty()) << c.pszWhat;
        // An empty message means that the text is not checked, just that some box was shown.
        // Otherwise the text must equal one whole box, at any place among those shown.
        if (!c.message.empty()) {
            bool bFound = false;
            for (const MessageBoxRequest& box : shown)
                bFound = bFound || std::string(box.text) == c.message;
            EXPECT_TRUE(bFound) << c.pszWhat << ": " << BoxTexts(boxes);
        }
        // Comparing with the flag checks both directions: a file that should have been left alone,
        // and one that should no longer hold the old text.
        EXPECT_EQ(ReadFile(xml) == "old output", c.bOutputKept) << c.pszWhat;
        // Logged off again whenever the log-on worked.
        if (std::string(c.pszWhat) != "bad password") {
            // The journal cannot be empty here, because Connect makes an entry before anything can
            // fail.
            EXPECT_EQ(source.m_journal.back(), "disconnect") << c.pszWhat;
        }
    }
}

TEST_F(RunTest, AFailedSaveFailsTheRun)
{
    CMessageBoxScript boxes;
    // The folder "missing" is never made, so the file cannot be created although everything before
    // the save succeeds.
    m_info.m_strXmlPath = (m_folder + "/missing/Order.xml").c_str();
    EXPECT_FALSE(Run());
    char expected[512];
    std::snprintf(expected, sizeof expected, RunString(IDS_RUN_SAVE_XML_FAILED).c_str(),
                  (m_folder + "/missing/Order.xml").c_str());
    EXPECT_NE(BoxTexts(boxes).find(expected), std::string::npos) << BoxTexts(boxes);
}

TEST_F(RunTest, SavingBackMirrorsNodesThenLinksThenStoresTheCurrentForm)
{
    CMessageBoxScript boxes;
    m_info.m_bOpenAll = true;
    m_info.m_bSaveAll = true;
    ASSERT_TRUE(Run()) << BoxTexts(boxes);
    // Only the converted diagram was changed, so only it is stored.
    const std::vector<std::string> expected{
        "connect",        "clear",          "node 1 1",     "nodetext 1",
        "node 4 2",       "nodetext 2",     "action 2",     "node 3 3",
        "nodetext 3",     "link 11 4 1->2", "linktext 4",   "transition 4",
        "link 11 8 2->3", "linktext 8",     "transition 8", "client data Create.SubDiagram_5 current",
        "disconnect"};
    EXPECT_EQ(m_source.m_journal, expected);
    // Reopened, the stored diagram has the same identifiers.
    CScnEditModel reopened;
    // The key is there from the constructor, where it held older data; that it now reads as the
    // current form shows that the run replaced it.
    const std::vector<BYTE>& stored = m_source.m_stored["Create.SubDiagram_5"];
    ASSERT_TRUE(ReadCurrentForm(reopened, stored.data(), stored.size()));
    // The nodes 1, 2 and 3 and the links 4 and 8, the same identifiers the mirror was given.
    for (DWORD id : {1u, 2u, 3u, 4u, 8u})
        EXPECT_NE(reopened.FindByID(id), nullptr) << id;
}

TEST_F(RunTest, WithoutNoPromptsAConvertedDiagramIsNotStoredByDefault)
{
    CMessageBoxScript boxes; // every box takes its default
    // With the default answers the diagram is still converted and the run succeeds; it is the
    // question about saving whose default is no. Declining to store is therefore not a failure
    // here, unlike in a run that is to compile.
    m_info.m_bNoPrompt = false;
    m_info.m_bOpenAll = m_info.m_bSaveAll = true;
    EXPECT_TRUE(Run()) << BoxTexts(boxes);
    EXPECT_EQ(m_source.m_journal, (std::vector<std::string>{"connect", "disconnect"}));
    char question[512];
    std::snprintf(question, sizeof question, RunString(IDS_RUN_SAVE_QUESTION).c_str(), "Create.SubDiagram_5");
    EXPECT_NE(BoxTexts(boxes).find(question), std::string::npos) << BoxTexts(boxes);
}

TEST_F(RunTest, AStoreThatFailsStopsAndSaysSo)
{
    // The two cases fail at either end of a store: at its first call, before anything is mirrored,
    // and at its last, when the mirror is complete. pszLast pins down that nothing but the log-off
    // follows the failed call.
    struct Case {
        const char* pszWhat;
        bool bClearFails;
        bool bStoreFails;
        unsigned int nMessage;
        const char* pszLast; // the last call before the log-off
    };
    const Case cases[] = {
        {"clearing", true, false, IDS_RUN_MIRROR_FAILED, "clear"},
        {"client data", false, true, IDS_RUN_STORE_FAILED, "client data Create.SubDiagram_5 current"}};
    for (const Case& c : cases) {
        CFakeSource source;
        source.m_bStoreFails = c.bStoreFails;
        // Set on all the mirrors for simplicity of the loop; the one that is cleared is that of
        // Create.SubDiagram_5, the changed diagram.
        for (auto& pDiagram : source.m_diagrams)
            pDiagram->m_bClearFails = c.bClearFails;
        CCommandLineInfoCustom info = m_info;
        info.m_bOpenAll = info.m_bSaveAll = true;
        CMessageBoxScript boxes;
        CConversionRun run(info, source, m_converter.c_str());
        EXPECT_FALSE(run.Run()) << c.pszWhat;
        char expected[512];
        std::snprintf(expected, sizeof expected, RunString(c.nMessage).c_str(), "Create.SubDiagram_5");
        EXPECT_NE(BoxTexts(boxes).find(expected), std::string::npos) << c.pszWhat << ": " << BoxTexts(boxes);
        // Stops the test before the index below, which would wrap round to a huge number for a
        // journal of fewer than two entries.
        ASSERT_GE(source.m_journal.size(), 2u);
        EXPECT_EQ(source.m_journal[source.m_journal.size() - 2], c.pszLast) << c.pszWhat;
    }
}

} // namespace

namespace {

// "-b": the server compiles what it keeps, so the converted diagram is
// stored first (asked unless "-n"; the default is not to store, and then
// nothing is compiled); the compiler's lines come out in order after the
// first one; a compile the server refuses fails the run.
TEST_F(RunTest, CompilingStoresTheChangedDiagramsFirstAndListsTheCompilersLines)
{
    struct Case {
        const char* pszWhat;
        bool bNoPrompt;
        bool bSaveAll;
        bool bCompileFails;
        bool bRun;                       // the run's result
        std::vector<std::string> calls;  // the source's calls between the log-on and the log-off
        std::vector<std::string> output; // the compiler's output, as it came
        unsigned int nMessage;           // the message told (0: none)
    };
    const std::string stored = "client data Create.SubDiagram_5 current";
    // The first line comes from the run itself, with the request to clear; the other two are what
    // CFakeSource::Compile hands back.
    const std::vector<std::string> lines{"clear:Compiling the template OrderFlow", "Compiling template OrderFlow",
                                         "Scenario Create: 0 errors"};
    // With "-a" the diagram is stored once, not a second time for the compile. In the refused case
    // the first line is already out when the server says no, so it stands alone in the output.
    // Without "-n" the default answer leaves no calls and no output, and the run fails.
    const Case cases[] = {
        {"with -n", true, false, false, true, {stored, "compile"}, lines, 0},
        {"stored already by -a", true, true, false, true, {stored, "compile"}, lines, 0},
        {"without -n, the default answer", false, false, false, false, {}, {}, IDS_RUN_NOT_COMPILED},
        {"refused by the server",
         true,
         false,
         true,
         false,
         {stored, "compile"},
         {"clear:Compiling the template OrderFlow"},
         IDS_RUN_COMPILE_FAILED},
    };
    for (const Case& c : cases) {
        CFakeSource source;
        source.m_bCompileFails = c.bCompileFails;
        CCommandLineInfoCustom info = m_info;
        info.m_bCompile = true;
        info.m_bNoPrompt = c.bNoPrompt;
        info.m_bSaveAll = c.bSaveAll;
        CMessageBoxScript boxes; // every box takes its default
        std::vector<std::string> output;
        CConversionRun run(info, source, m_converter.c_str());
        // Has to be set before Run(). The "clear:" mark puts the flag into the compared text, so a
        // line that cleared the output at the wrong moment would show. The lambda writes to output
        // by reference, which is declared before run and so outlives it.
        run.m_output = [&output](const CString& strLine, bool bClear) {
            output.push_back((bClear ? "clear:" : "") + std::string(strLine.GetString()));
        };
        EXPECT_EQ(run.Run(), c.bRun) << c.pszWhat << ": " << BoxTexts(boxes);
        std::vector<std::string> calls;
        // Keeps the compile and the stores and drops the mirroring, the log-on and the log-off.
        // Searching backwards from position 0 is a test for the beginning of the entry.
        for (const std::string& call : source.m_journal)
            if (call == "compile" || call.rfind("client data", 0) == 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.pszWhat;
        EXPECT_EQ(output, c.output) << c.pszWhat;
        EXPECT_EQ(source.m_journal.back(), "disconnect") << c.pszWhat;
        if (c.nMessage != 0) {
            char expected[512];
            // Both messages used here take the template's name, not a diagram's path.
            std::snprintf(expected, sizeof expected, RunString(c.nMessage).c_str(), "OrderFlow");
            EXPECT_NE(BoxTexts(boxes).find(expected), std::string::npos) << c.pszWhat << ": " << BoxTexts(boxes);
        }
        // The document is written whatever became of the compile.
        EXPECT_NE(ReadFile(m_folder + "/Order.xml").find("<CollabTemplate"), std::string::npos) << c.pszWhat;
    }
}

} // namespace
