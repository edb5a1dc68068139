// The diagram windows of flowconvert, driven through their real windows
// against the simulated server: a link's line flag, the component lists,
// the undo of a diagram and the jump from a compiler message to its node.
#include "serverrun_p.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlink.h>
#include <srvlink/crzscenario.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The editor on OrderFlow with every diagram open: the run's arguments
// without "-q" and with "-o".
std::vector<std::string> DiagramEditorArgs(std::vector<std::string> args)
{
    args.pop_back(); // no -q
    args.push_back("-o");
    return args;
}

// The lines of the log after the first "done" of a verb (a verb's own lines
// come before its "done"), split at each "done\tmark": the lines of one
// kind between two marks, one list a step.
std::vector<std::vector<std::string>> DiagramSteps(const std::string& log, const std::string& firstVerb,
                                                   const std::string& kind)
{
    std::vector<std::vector<std::string>> steps;
    std::vector<std::string> step;
    bool bStarted = false;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        bStarted = bStarted || line.rfind("done\t" + firstVerb, 0) == 0;
        if (!bStarted)
            continue;
        if (line.rfind(kind + "\t", 0) == 0)
            step.push_back(line.substr(kind.size() + 1));
        else if (line == "done\tmark") {
            steps.push_back(step);
            step.clear();
        }
    }
    return steps;
}

// The fields of a tab-separated line.
std::vector<std::string> DiagramFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The identifier a "component" line of the fixture starts with; false for
// the lines a label of several lines goes on with.
bool DiagramComponentId(const std::string& line, long& nID)
{
    const std::vector<std::string> fields = DiagramFields(line);
    if (fields.size() < 3 || fields[0].empty() || fields[0].find_first_not_of("0123456789") != std::string::npos)
        return false;
    nID = std::stol(fields[0]);
    return true;
}

// The selected identifiers the "documents" verb told of the diagram window
// of that title, one entry a time it was asked ("-" when it was not open).
std::vector<std::string> DiagramSelections(const std::string& log, const std::string& title)
{
    std::vector<std::string> selections;
    std::string selected = "-";
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("document\t" + title + "\t", 0) == 0)
            selected = line.substr(line.rfind('\t') + 1);
        else if (line == "documents\tend") {
            selections.push_back(selected);
            selected = "-";
        }
    }
    return selections;
}

// The main diagram of a scenario of OrderFlow as the server holds it.
bool ReadStoredMainDiagram(const char* pszScenario, flowconvert::CScnEditModel& model)
{
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    if (server.connect("admin", "right-pw") != 1)
        return false;
    srvlink::CRZTemplate kept("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    void* pValue = nullptr;
    if (!kept.get_scenarios(true)->Lookup(pszScenario, pValue))
        return false;
    srvlink::CRZDiagram* pMain = static_cast<srvlink::CRZScenario*>(pValue)->GetDiagram();
    if (pMain == nullptr)
        return false;
    unsigned char* pData = nullptr;
    const int nCount = pMain->GetClientData(&pData);
    const bool bRead = flowconvert::ReadCurrentForm(model, pData, static_cast<size_t>(nCount > 0 ? nCount : 0));
    delete[] pData;
    return bRead;
}

} // namespace

// A link's line flag (its right-angled routing): the link's context menu
// shows it checked while it is set and flips it, and so does the command
// with the link selected, as a step that Undo takes back; with anything
// but one link selected, or read only, the command changes nothing; the
// menu of a node has no such entry. Saved, the server keeps the flag.
TEST_F(FlowconvertServerRun, ALinksLineFlagIsFlippedFromItsMenuAndTheCommandAndSavedAsSet)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    // Link 10 runs from the start node down to the action 2; read from the
    // older text, it is right-angled.
    const Outcome outcome = RunWindowed(
        DiagramEditorArgs(Args("OrderFlow")), "right-pw",
        {"linkflag " + d + " 10", "menuchecks " + d + " 10",       "menuchecks " + d + " 2", "findid " + d + " 10",
         "state " + d + " 32814", "menuchoose " + d + " 10 32814", "linkflag " + d + " 10",  "menuchecks " + d + " 10",
         "state " + d + " 32814", "send " + d + " 57643",          "linkflag " + d + " 10",  "findid " + d + " 2",
         "send " + d + " 32814",  "linkflag " + d + " 10",         "send " + d + " 32796",   "findid " + d + " 10",
         "send " + d + " 32814",  "linkflag " + d + " 10",         "send " + d + " 32796",   "send " + d + " 32814",
         "linkflag " + d + " 10", "send " + d + " 57603"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "linkflag"),
              (std::vector<std::string>{"10\t1", "10\t0", "10\t1", "10\t1", "10\t1", "10\t0"}))
        << outcome.out;
    const std::vector<std::string> menus = LogLines(outcome.out, "menuchecks");
    ASSERT_EQ(menus.size(), 3u) << outcome.out;
    EXPECT_NE(menus[0].find("|-|&Right-Angled Line*"), std::string::npos) << menus[0];
    EXPECT_EQ(menus[0].substr(menus[0].size() - 1), "*") << menus[0];
    EXPECT_EQ(menus[1].find("Right-Angled"), std::string::npos) << menus[1];
    EXPECT_NE(menus[2].find("|-|&Right-Angled Line"), std::string::npos) << menus[2];
    EXPECT_EQ(menus[2].find('*'), std::string::npos) << menus[2];
    EXPECT_EQ(LogLines(outcome.out, "state"), (std::vector<std::string>{"32814\t1\t1", "32814\t1\t0"})) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{d}) << outcome.out;
    flowconvert::CScnEditModel stored;
    ASSERT_TRUE(ReadStoredMainDiagram("Create", stored));
    auto* pLink = dynamic_cast<flowconvert::CZTLink*>(stored.FindByID(10));
    ASSERT_NE(pLink, nullptr);
    EXPECT_FALSE(pLink->IsOrthogonal());
    auto* pOther = dynamic_cast<flowconvert::CZTLink*>(stored.FindByID(12));
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(pOther->IsOrthogonal());
}

// The two component lists, offered on the diagram's empty space while the
// further menu entries are on: the nodes, links and free texts, and every
// component of the identifier table (their ports and labels too), a line
// "%2d: %10d  <class>" each, numbered from 1 and in the order of the
// identifiers, under the list's caption and the diagram's name.
TEST_F(FlowconvertServerRun, TheComponentListsListTheIdentifierTableWhileTheFurtherEntriesAreOn)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    const Outcome outcome =
        RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw",
                    {"menuchecks " + d + " 0", "command 32835", "menuchecks " + d + " 0", "components " + d,
                     "freetexts " + d, "complist " + d + " 32837", "mark", "complist " + d + " 32836", "mark"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> menus = LogLines(outcome.out, "menuchecks");
    ASSERT_EQ(menus.size(), 2u) << outcome.out;
    EXPECT_EQ(menus[0].find("List"), std::string::npos) << menus[0];
    EXPECT_EQ(menus[1], menus[0] + "|-|List &Nodes, Links and Texts|List All &Components");
    EXPECT_EQ(LogLines(outcome.out, "complist"),
              (std::vector<std::string>{"Components of the Diagram\t" + d, "Components of the Diagram\t" + d}));
    // What the list of nodes, links and texts must hold: each symbol and link
    // of the diagram, its one free text.
    std::set<long> expected;
    for (const std::string& component : LogLines(outcome.out, "component"))
        if (long nID = 0; DiagramComponentId(component, nID))
            expected.insert(nID);
    const std::vector<std::string> texts = LogLines(outcome.out, "freetext");
    ASSERT_EQ(texts.size(), 1u) << outcome.out;
    expected.insert(std::stol(DiagramFields(texts[0])[0]));
    const std::vector<std::vector<std::string>> lists = DiagramSteps(outcome.out, "freetexts", "compline");
    ASSERT_EQ(lists.size(), 2u) << outcome.out;
    const std::regex line(R"( *(\d+): +(\d+)  (\w+))");
    std::vector<std::vector<long>> ids(2);
    for (size_t n = 0; n < lists.size(); ++n) {
        for (size_t i = 0; i < lists[n].size(); ++i) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(lists[n][i], match, line)) << lists[n][i];
            // Laid out as "%2d: %10d  %s", numbered from 1.
            char szExpected[200];
            std::snprintf(szExpected, sizeof szExpected, "%2d: %10ld  %s", static_cast<int>(i + 1),
                          std::stol(match[2].str()), match[3].str().c_str());
            EXPECT_EQ(lists[n][i], szExpected);
            ids[n].push_back(std::stol(match[2].str()));
            if (n == 0) {
                const std::string cls = match[3].str();
                EXPECT_TRUE(cls.rfind("CZT", 0) == 0 || cls == "CODTextComponent") << lists[n][i];
            }
        }
        EXPECT_TRUE(std::is_sorted(ids[n].begin(), ids[n].end())) << n;
    }
    EXPECT_EQ(std::set<long>(ids[0].begin(), ids[0].end()), expected) << outcome.out;
    EXPECT_EQ(ids[0].size(), expected.size());
    // Every component: those and their parts.
    EXPECT_GT(ids[1].size(), ids[0].size());
    for (long nID : ids[0])
        EXPECT_NE(std::find(ids[1].begin(), ids[1].end(), nID), ids[1].end()) << nID;
    EXPECT_EQ(std::set<long>(ids[1].begin(), ids[1].end()).size(), ids[1].size());
}

// Undo while a free text is edited in place ends that editing first, the
// typing kept, so the undo takes the typing back (and not the step before
// it); the next undo takes back that step. A deletion undone tells each
// sub-diagram or iterator node it brings back, once a node, and nothing for
// other nodes; there is no redo.
TEST_F(FlowconvertServerRun, UndoEndsTheTextEditedInPlaceFirstAndTellsEachSubDiagramNodeItBringsBack)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    // The free text stands at (300,300)-(400,350).
    std::vector<std::string> commands{"components " + d,
                                      "send " + d + " 32787",
                                      "click " + d + " 600 100",
                                      "components " + d,
                                      "dblclick " + d + " 350 325",
                                      "textedit " + d + " Changed in place",
                                      "freetexts " + d,
                                      "send " + d + " 57643",
                                      "freetexts " + d,
                                      "components " + d,
                                      "send " + d + " 57643",
                                      "components " + d,
                                      "state " + d + " 57644",
                                      "mark"};
    struct Case {
        std::string select; // the command that selects what is deleted
        std::vector<std::string> boxes;
    };
    const std::string back = " is back in the diagram, and its sub-diagram with it. Save the diagram to store "
                             "them on the server again.";
    const std::vector<Case> cases{
        {"findid " + d + " 5", {"The node SubDiagram_5" + back}},
        {"findid " + d + " 2", {}},
        {"send " + d + " 32790", {"The node SubDiagram_5" + back, "The node Iterator_6" + back}}};
    for (const Case& c : cases)
        for (const std::string& command : {c.select, "components " + d, "send " + d + " 57632", "components " + d,
                                           "send " + d + " 57643", "components " + d, std::string("mark")})
            commands.push_back(command);
    const Outcome outcome = RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> counts = LogLines(outcome.out, "components");
    ASSERT_EQ(counts.size(), 4 + 3 * cases.size()) << outcome.out;
    const int nBefore = std::stoi(counts[0]);
    // The placed action stays through the first undo, the second takes it.
    EXPECT_EQ(std::stoi(counts[1]), nBefore + 1);
    EXPECT_EQ(std::stoi(counts[2]), nBefore + 1);
    EXPECT_EQ(std::stoi(counts[3]), nBefore);
    EXPECT_EQ(LogLines(outcome.out, "textedit"), std::vector<std::string>{"1"}) << outcome.out;
    const std::vector<std::string> texts = LogLines(outcome.out, "freetext");
    ASSERT_EQ(texts.size(), 2u) << outcome.out;
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[1].find("Changed"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("checked first"), std::string::npos) << texts[1];
    EXPECT_EQ(LogLines(outcome.out, "freetexts"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(LogLines(outcome.out, "state"), std::vector<std::string>{"57644\t0\t0"});
    const std::vector<std::vector<std::string>> boxes = DiagramSteps(outcome.out, "components", "box");
    ASSERT_EQ(boxes.size(), 1 + cases.size()) << outcome.out;
    EXPECT_EQ(boxes[0], std::vector<std::string>{}) << outcome.out;
    for (size_t i = 0; i < cases.size(); ++i) {
        const size_t n = 4 + 3 * i;
        EXPECT_LT(std::stoi(counts[n + 1]), std::stoi(counts[n])) << cases[i].select;
        EXPECT_EQ(counts[n + 2], counts[n]) << cases[i].select;
        EXPECT_EQ(boxes[i + 1], cases[i].boxes) << cases[i].select;
    }
}

// The compiler's message of a node, as the server's compiler writes it,
// double-clicked in the output bar's text area with every diagram window
// closed: the diagram of that node opens with the node selected, in a
// scenario's own diagram and in a sub-diagram; a line that names no place
// opens nothing and does not stay selected.
TEST_F(FlowconvertServerRun, ACompilersNodeMessageDoubleClickedOpensItsDiagramWithTheNodeSelected)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string u = "Update:Update";
    const std::string s = "Create:SubDiagram_5";
    // A new action in Update's diagram and the action 2 of the sub-diagram,
    // each given code whose last statement is not ended, then saved.
    const Outcome outcome = RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw",
                                        {"send " + u + " 32787",
                                         "click " + u + " 600 100",
                                         "components " + u,
                                         "dblclick " + u + " 620 120",
                                         "nodeset 1014 int n = 2",
                                         "nodebutton 1069",
                                         "dblclickid " + s + " 2",
                                         "nodeset 1014 line.check()",
                                         "nodebutton 1069",
                                         "send " + u + " 57603",
                                         "send " + s + " 57603",
                                         "commandanswer 32825 yes",
                                         "documents",
                                         "command 32851",
                                         "output",
                                         "outputclick Compiling template",
                                         "documents",
                                         "outputclick : Update: Update: Action_",
                                         "documents",
                                         "outputclick : Create: SubDiagram_5: Action_2:",
                                         "documents"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "saved"), (std::vector<std::string>{u, s})) << outcome.out;
    std::string strNew;
    for (const std::string& component : LogLines(outcome.out, "component"))
        if (DiagramFields(component).size() > 1 && DiagramFields(component)[1] == "Action")
            strNew = DiagramFields(component)[0];
    ASSERT_FALSE(strNew.empty()) << outcome.out;
    const std::vector<std::string> output = LogLines(outcome.out, "output");
    const std::string mainLine =
        "Action Node: Error: Update: Update: Action_" + strNew + ": the last statement is not ended";
    const std::string subLine = "Action Node: Error: Create: SubDiagram_5: Action_2: the last statement is not ended";
    EXPECT_NE(std::find(output.begin(), output.end(), mainLine), output.end()) << outcome.out;
    EXPECT_NE(std::find(output.begin(), output.end(), subLine), output.end()) << outcome.out;
    EXPECT_NE(std::find(output.begin(), output.end(), "Scenario Update: 1 errors"), output.end()) << outcome.out;
    EXPECT_NE(std::find(output.begin(), output.end(), "Scenario Create: 1 errors"), output.end()) << outcome.out;
    // The place line stays selected, the other does not.
    EXPECT_EQ(LogLines(outcome.out, "outputclick"), (std::vector<std::string>{"", mainLine, subLine})) << outcome.out;
    // Closed at first; each jump opens its own diagram with its node selected.
    EXPECT_EQ(DiagramSelections(outcome.out, u), (std::vector<std::string>{"-", "-", strNew, strNew})) << outcome.out;
    EXPECT_EQ(DiagramSelections(outcome.out, s), (std::vector<std::string>{"-", "-", "-", "2"})) << outcome.out;
}

namespace {

// What the server holds of OrderFlow's scenario Create: its texts, the next
// unique identifier of its diagrams, and the identifiers of the components
// each of its diagrams stores ("" for a diagram it lacks or cannot read).
struct StoredCreate {
    std::string strVersion;
    std::string strDescription;
    std::string strContent;
    std::string strDefinitions;
    long nNextUID = -1;
    std::vector<std::string> diagrams; // main, SubDiagram_5, Iterator_6
};

std::string StoredComponentIds(srvlink::CRZDiagram* pDiagram)
{
    if (pDiagram == nullptr)
        return std::string();
    unsigned char* pData = nullptr;
    const int nCount = pDiagram->GetClientData(&pData);
    flowconvert::CScnEditModel model;
    const bool bRead = flowconvert::ReadCurrentForm(model, pData, static_cast<size_t>(nCount > 0 ? nCount : 0));
    delete[] pData;
    if (!bRead)
        return std::string();
    std::vector<unsigned long> ids;
    for (int i = 0; i < model.GetComponentCount(); ++i)
        if (flowconvert::GetZTComponent(model.GetComponent(i)) != nullptr)
            ids.push_back(model.GetComponent(i)->GetID());
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (unsigned long nID : ids)
        text += (text.empty() ? "" : " ") + std::to_string(nID);
    return text;
}

StoredCreate ReadStoredCreate()
{
    StoredCreate stored;
    CMessageBoxScript boxes;
    srvlink::CRZServer server(simharness::servers().serverName().c_str());
    if (server.connect("admin", "right-pw") != 1)
        return stored;
    srvlink::CRZTemplate kept("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
    void* pValue = nullptr;
    if (!kept.get_scenarios(true)->Lookup("Create", pValue))
        return stored;
    auto* pScenario = static_cast<srvlink::CRZScenario*>(pValue);
    stored.strVersion = pScenario->Iversion().GetString();
    stored.strDescription = pScenario->Idescription().GetString();
    stored.strContent = pScenario->Icontent().GetString();
    stored.strDefinitions = pScenario->GetDefinitions(true).GetString();
    srvlink::CRZDiagram* pMain = pScenario->GetDiagram();
    if (pMain == nullptr)
        return stored;
    stored.nNextUID = pMain->PeekUniqID();
    stored.diagrams.push_back(StoredComponentIds(pMain));
    // The sub-diagrams of the nodes 5 and 6, as the server lists them.
    for (long nNode : {5L, 6L}) {
        srvlink::CRZDiagram* pSub = nullptr;
        for (INT_PTR i = 0; i < pMain->GetSubdiagrams().GetSize(); ++i)
            if (pMain->GetSubdiagrams()[i] != nullptr && pMain->GetSubdiagrams()[i]->GetUID() == nNode)
                pSub = pMain->GetSubdiagrams()[i];
        stored.diagrams.push_back(StoredComponentIds(pSub));
    }
    return stored;
}

} // namespace

// A scenario made anew on the server from the tree's menu while the further
// entries are on: asked first (no leaves the server alone); yes opens every
// diagram of it, deletes the scenario (once) and adds it again (once), and
// the server then holds its version, description, content and definitions,
// its next unique identifier, and every diagram with the components its
// window holds, the sub-diagrams too.
TEST_F(FlowconvertServerRun, AScenarioRecreatedOnTheServerKeepsItsTextsItsNextIdentifierAndEveryDiagram)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    {
        CMessageBoxScript boxes;
        srvlink::CRZServer server(simharness::servers().serverName().c_str());
        ASSERT_EQ(server.connect("admin", "right-pw"), 1);
        srvlink::CRZTemplate kept("OrderFlow", &server, server.GetISession()->IgetCollaborationTemplate("OrderFlow"));
        void* pValue = nullptr;
        ASSERT_TRUE(kept.get_scenarios(true)->Lookup("Create", pValue));
        auto* pScenario = static_cast<srvlink::CRZScenario*>(pValue);
        ASSERT_EQ(pScenario->Iversion("2.5.1"), 1);
        ASSERT_EQ(pScenario->Icontent("Orders as they come in"), 1);
    }
    std::vector<std::string> args = Args("OrderFlow");
    args.pop_back(); // no -q: the re-creation opens the diagrams it needs
    const std::string d = "Create:Create";
    StoredCreate before;
    CORBA::ULong nAsked = 0;
    CORBA::ULong nAnswered = 0;
    // An action placed and saved first, so that the scenario's next
    // identifier is one the editor has used.
    const Outcome outcome = RunWindowed(
        args, "right-pw",
        {"open Create", "send " + d + " 32787", "click " + d + " 600 100", "send " + d + " 57603", "treeselect Create",
         "treemenu", "command 32835", "treemenu", "commandanswer 32838 no", "commandanswer 32838 yes", "documents",
         "components " + d, "mark", "components Create:SubDiagram_5", "mark", "components Create:Iterator_6", "mark"},
        "\nconverted\t", [&](const std::string& command) {
            if (command == "send " + d + " 57603") {
                before = ReadStoredCreate();
            } else if (command == "command 32835") {
                nAsked = SimControl::CallSeq_var(control()->journal())->length();
            } else if (command == "commandanswer 32838 no") {
                nAnswered = SimControl::CallSeq_var(control()->journal())->length();
            }
        });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> menus = LogLines(outcome.out, "treemenu");
    ASSERT_EQ(menus.size(), 2u) << outcome.out;
    EXPECT_EQ(menus[0].find("Recreate"), std::string::npos) << menus[0];
    EXPECT_NE(menus[1].find("|-|&Recreate on the Server|C&heck Identifiers"), std::string::npos) << menus[1];
    // Each answer's question; after no, the server untouched.
    const std::string question =
        "The scenario Create is deleted on the server and made anew from its diagrams as the windows show them. Go on?";
    size_t nQuestions = 0;
    for (const std::string& box : LogLines(outcome.out, "box"))
        nQuestions += box == question ? 1 : 0;
    EXPECT_EQ(nQuestions, 2u) << outcome.out;
    SimControl::CallSeq_var journal = control()->journal();
    auto count = [&](const char* pszOperation, CORBA::ULong nFrom, CORBA::ULong nTo) {
        int n = 0;
        for (CORBA::ULong i = nFrom; i < nTo && i < journal->length(); ++i)
            n += std::string(journal[i].operation.in()) == pszOperation ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("IdeleteScenario", nAsked, nAnswered), 0);
    EXPECT_EQ(count("IdeleteScenario", nAnswered, journal->length()), 1);
    EXPECT_EQ(count("IaddScenario", nAnswered, journal->length()), 1);
    EXPECT_EQ(LogLines(outcome.out, "scenariorecreated"), std::vector<std::string>{"Create"}) << outcome.out;
    // Every diagram of the scenario opened for it.
    std::vector<std::string> titles;
    for (const std::string& document : LogLines(outcome.out, "document"))
        titles.push_back(DiagramFields(document)[0]);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Create:Create", "Create:Iterator_6", "Create:SubDiagram_5"}));

    // What each window holds, as the server should now.
    std::vector<std::string> shown;
    for (const std::vector<std::string>& components : DiagramSteps(outcome.out, "documents", "component")) {
        std::vector<unsigned long> ids;
        for (const std::string& component : components)
            if (long nID = 0; DiagramComponentId(component, nID))
                ids.push_back(static_cast<unsigned long>(nID));
        std::sort(ids.begin(), ids.end());
        std::string text;
        for (unsigned long nID : ids)
            text += (text.empty() ? "" : " ") + std::to_string(nID);
        shown.push_back(text);
    }
    ASSERT_EQ(shown.size(), 3u) << outcome.out;
    ASSERT_EQ(before.diagrams.size(), 3u);
    EXPECT_EQ(before.diagrams[0], shown[0]);
    const StoredCreate after = ReadStoredCreate();
    EXPECT_EQ(after.strVersion, "2.5.1");
    EXPECT_EQ(after.strDescription, "The scenario Create");
    EXPECT_EQ(after.strContent, "Orders as they come in");
    EXPECT_EQ(after.strDefinitions, "String strOrder;");
    EXPECT_GT(before.nNextUID, 0);
    // Never lower: an identifier handed out stays out.
    EXPECT_GE(after.nNextUID, before.nNextUID);
    EXPECT_EQ(after.diagrams, shown);
    for (const std::string& ids : shown)
        EXPECT_FALSE(ids.empty());
}

// A command that saves several diagrams (the re-creation of a scenario,
// Save All) whose diagrams the server refuses to store, every one of them:
// each diagram is still tried, and the refusals are told in one box that
// names each diagram once, with the server's words.
TEST_F(FlowconvertServerRun, SeveralDiagramsNotStoredByOneCommandAreToldInOneBox)
{
    struct Case {
        bool bEditor;                      // "-o": every diagram opened
        std::vector<std::string> commands; // the fault set after the first
        std::vector<const char*> diagrams; // each tried and named once
    };
    const std::string c = "Create:Create";
    const std::string u = "Update:Update";
    const std::vector<Case> cases{
        {false,
         {"treeselect Create", "command 32835", "commandanswer 32838 yes"},
         {"Create:Create", "Create:SubDiagram_5", "Create:Iterator_6"}},
        {true,
         {"send " + c + " 32787", "click " + c + " 600 100", "send " + u + " 32787", "click " + u + " 600 100",
          "commandanswer 32823 yes"},
         // The sub-diagram of the older form is changed by its reading.
         {"Create:Create", "Create:SubDiagram_5", "Update:Update"}},
    };
    for (const Case& test : cases) {
        // Each case on a server of its own, as the fixture starts one.
        control()->reset();
        control()->setAccount("admin", "right-pw");
        SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
        std::vector<std::string> args = Args("OrderFlow");
        args.pop_back(); // no -q
        if (test.bEditor)
            args.push_back("-o");
        const std::string faultAfter = test.commands[test.commands.size() - 2];
        CORBA::ULong nFrom = 0;
        const Outcome outcome =
            RunWindowed(args, "right-pw", test.commands, "\nconverted\t", [&](const std::string& command) {
                if (command != faultAfter)
                    return;
                SimControl::Fault fault;
                fault.kind = CORBA::string_dup("IQvServerError");
                fault.message = CORBA::wstring_dup(L"store refused");
                fault.errorCode = 1;
                fault.severity = 2;
                fault.detailCode = 0;
                control()->setFault("IsetClientData", 0, fault);
                nFrom = SimControl::CallSeq_var(control()->journal())->length();
            });
        const std::string what = test.commands.back();
        EXPECT_EQ(outcome.nStatus, 0) << what << outcome.err;
        SimControl::CallSeq_var journal = control()->journal();
        size_t nStores = 0;
        for (CORBA::ULong i = nFrom; i < journal->length(); ++i)
            nStores += std::string(journal[i].operation.in()) == "IsetClientData" ? 1 : 0;
        EXPECT_EQ(nStores, test.diagrams.size()) << what;
        EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{}) << what << outcome.out;
        // One box: its first line, then a line a diagram (a box's lines are
        // logged one by one); the re-creation's question before it.
        std::vector<std::string> boxes = BoxesAfterConversion(outcome.out);
        if (!boxes.empty() && boxes.front().find("Go on?") != std::string::npos)
            boxes.erase(boxes.begin());
        ASSERT_EQ(boxes.size(), test.diagrams.size() + 1) << what << outcome.out;
        EXPECT_EQ(boxes[0], std::to_string(test.diagrams.size()) + " diagrams are not saved:") << what;
        for (const char* pszDiagram : test.diagrams) {
            const std::string named = std::string("the diagram ") + pszDiagram + ";";
            int nNamed = 0;
            for (size_t i = 1; i < boxes.size(); ++i)
                nNamed += boxes[i].find(named) != std::string::npos ? 1 : 0;
            EXPECT_EQ(nNamed, 1) << pszDiagram << "\n" << outcome.out;
        }
        for (size_t i = 1; i < boxes.size(); ++i) {
            EXPECT_NE(boxes[i].find("did not store"), std::string::npos) << boxes[i];
            EXPECT_NE(boxes[i].find("store refused"), std::string::npos) << boxes[i];
        }
    }
}

namespace {

// The identifiers of the symbols and links a "components" verb told.
std::vector<long> DiagramIds(const std::vector<std::string>& components)
{
    std::vector<long> ids;
    for (const std::string& component : components)
        if (long nID = 0; DiagramComponentId(component, nID))
            ids.push_back(nID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Nodes placed in a diagram window take the scenario's next identifiers
// (its counter, skipping those in use), never numbers of the drawing's own
// parts; saved, the counter on the server is past them. A sub-diagram
// whose older data numbers its nodes as the main diagram does is saved
// after the main one without a refusal: its repeated identifiers are drawn
// anew, so that no identifier is held by two diagrams, and each save is
// reported once, with no box.
TEST_F(FlowconvertServerRun, NodesPlacedInTheWindowTakeTheScenariosNextIdentifiersAndNoTwoDiagramsShareOne)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    const std::string s = "Create:SubDiagram_5";
    StoredCreate before;
    const Outcome outcome = RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw",
                                        {"status", "components " + s, "mark", "components " + d, "mark",
                                         "send " + d + " 32787", "click " + d + " 600 100", "send " + d + " 32787",
                                         "click " + d + " 600 300", "components " + d, "mark", "send " + d + " 57603",
                                         "send " + s + " 57603", "components " + s, "mark", "components " + d, "mark"},
                                        "\nconverted\t", [&](const std::string& command) {
                                            if (command == "status")
                                                before = ReadStoredCreate();
                                        });
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::vector<std::string>> steps = DiagramSteps(outcome.out, "status", "component");
    ASSERT_EQ(steps.size(), 5u) << outcome.out;
    const std::vector<long> subBefore = DiagramIds(steps[0]);
    const std::vector<long> mainBefore = DiagramIds(steps[1]);
    const std::vector<long> mainPlaced = DiagramIds(steps[2]);
    const std::vector<long> subSaved = DiagramIds(steps[3]);
    const std::vector<long> mainSaved = DiagramIds(steps[4]);
    // The older sub-diagram repeats identifiers of the main one.
    std::vector<long> shared;
    std::set_intersection(subBefore.begin(), subBefore.end(), mainBefore.begin(), mainBefore.end(),
                          std::back_inserter(shared));
    ASSERT_FALSE(shared.empty()) << outcome.out;
    std::vector<long> placed;
    std::set_difference(mainPlaced.begin(), mainPlaced.end(), mainBefore.begin(), mainBefore.end(),
                        std::back_inserter(placed));
    ASSERT_EQ(placed.size(), 2u) << outcome.out;
    ASSERT_GE(before.nNextUID, 0);
    // The counter's next ones, beyond what the scenario uses, in order.
    const long nScenarioTop = std::max(*std::max_element(mainBefore.begin(), mainBefore.end()),
                                       *std::max_element(subBefore.begin(), subBefore.end()));
    for (long nID : placed) {
        EXPECT_GT(nID, before.nNextUID) << nID;
        EXPECT_LE(nID, std::max(before.nNextUID, nScenarioTop) + 40) << nID;
    }
    EXPECT_LT(placed[0], placed[1]);
    EXPECT_EQ(mainSaved, mainPlaced);
    // Saved once each, and not one box on the way.
    EXPECT_EQ(LogLines(outcome.out, "saved"), (std::vector<std::string>{d, s})) << outcome.out;
    EXPECT_EQ(BoxesAfterConversion(outcome.out), std::vector<std::string>{}) << outcome.out;
    // The sub-diagram kept its nodes, those the main diagram holds drawn anew.
    EXPECT_EQ(subSaved.size(), subBefore.size());
    std::vector<long> stillShared;
    std::set_intersection(subSaved.begin(), subSaved.end(), mainSaved.begin(), mainSaved.end(),
                          std::back_inserter(stillShared));
    EXPECT_EQ(stillShared, std::vector<long>{}) << outcome.out;
    for (long nID : subBefore) {
        if (std::find(shared.begin(), shared.end(), nID) == shared.end()) {
            EXPECT_NE(std::find(subSaved.begin(), subSaved.end(), nID), subSaved.end()) << nID;
        }
    }
    // The server holds what the windows show, and its counter is past every
    // identifier handed out.
    const StoredCreate after = ReadStoredCreate();
    ASSERT_EQ(after.diagrams.size(), 3u);
    auto text = [](const std::vector<long>& ids) {
        std::string joined;
        for (long nID : ids)
            joined += (joined.empty() ? "" : " ") + std::to_string(nID);
        return joined;
    };
    EXPECT_EQ(after.diagrams[0], text(mainSaved));
    EXPECT_EQ(after.diagrams[1], text(subSaved));
    EXPECT_GE(after.nNextUID, std::max(*std::max_element(mainSaved.begin(), mainSaved.end()),
                                       *std::max_element(subSaved.begin(), subSaved.end())));
}

// A save the server refuses, its nodes (every one of them) or the
// diagram's data: the save stops at the first refusal with one box, the
// save's, saying so and giving the server's words; nothing reported as
// saved, and the diagram's data on the server left as it was.
TEST_F(FlowconvertServerRun, ASaveTheServerRefusesShowsOneBoxAndIsNotReportedSaved)
{
    struct Case {
        const char* pszOperation; // refused on every call
        const char* pszBox;       // what the save's box says
    };
    const std::vector<Case> cases{{"IaddNodeUnder", "is not saved"}, {"IsetClientData", "did not store"}};
    const std::string d = "Create:Create";
    for (const Case& c : cases) {
        // Each case on a server of its own, as the fixture starts one.
        control()->reset();
        control()->setAccount("admin", "right-pw");
        SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
        CORBA::ULong nFrom = 0;
        const Outcome outcome = RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw",
                                            {"send " + d + " 32787", "click " + d + " 600 100", "components " + d,
                                             "mark", "send " + d + " 57603", "status"},
                                            "\nconverted\t", [&](const std::string& command) {
                                                if (command != "mark")
                                                    return;
                                                SimControl::Fault fault;
                                                fault.kind = CORBA::string_dup("IQvServerError");
                                                fault.message = CORBA::wstring_dup(L"not today");
                                                fault.errorCode = 1;
                                                fault.severity = 2;
                                                fault.detailCode = 0;
                                                control()->setFault(c.pszOperation, 0, fault);
                                                nFrom = SimControl::CallSeq_var(control()->journal())->length();
                                            });
        EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
        SimControl::CallSeq_var journal = control()->journal();
        int nCalls = 0;
        for (CORBA::ULong i = nFrom; i < journal->length(); ++i)
            nCalls += std::string(journal[i].operation.in()) == c.pszOperation ? 1 : 0;
        // Refused once, nothing more asked of it.
        EXPECT_EQ(nCalls, 1) << c.pszOperation;
        EXPECT_EQ(LogLines(outcome.out, "saved"), std::vector<std::string>{}) << outcome.out;
        const std::vector<std::string> boxes = BoxesAfterConversion(outcome.out);
        ASSERT_EQ(boxes.size(), 1u) << outcome.out;
        EXPECT_NE(boxes[0].find(c.pszBox), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("not today"), std::string::npos) << boxes[0];
        const std::vector<std::string> status = LogLines(outcome.out, "status");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0].find("is saved"), std::string::npos) << status[0];
        // The placed node is not in the diagram's data on the server.
        std::vector<long> shown;
        for (const std::string& component : LogLines(outcome.out, "component"))
            if (long nID = 0; DiagramComponentId(component, nID))
                shown.push_back(nID);
        flowconvert::CScnEditModel stored;
        ASSERT_TRUE(ReadStoredMainDiagram("Create", stored));
        int nMissing = 0;
        for (long nID : shown)
            nMissing += stored.FindByID(static_cast<DWORD>(nID)) == nullptr ? 1 : 0;
        EXPECT_EQ(nMissing, 1) << c.pszOperation;
    }
}

// The font command's dialog has a caption of its own, and the text dump's
// file question keeps its filter of text files.
TEST_F(FlowconvertServerRun, TheFontDialogHasItsOwnCaptionApartFromTheTextDumpsFilter)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES, true);
    const std::string d = "Create:Create";
    const Outcome outcome =
        RunWindowed(DiagramEditorArgs(Args("OrderFlow")), "right-pw",
                    {"findid " + d + " 2", "font " + d, "textdump " + d + " " + TempDir() + "/dump.txt"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> fonts = LogLines(outcome.out, "font");
    ASSERT_EQ(fonts.size(), 1u) << outcome.out;
    EXPECT_EQ(fonts[0], "Font of the Selected Labels");
    const std::vector<std::string> filters = LogLines(outcome.out, "textdumpfilters");
    ASSERT_EQ(filters.size(), 1u) << outcome.out;
    EXPECT_NE(filters[0].find("Text Files (*.txt)"), std::string::npos) << filters[0];
}
