// Flowconvert's frame in its window (offscreen, against the simulated
// server): the node-property dialog's sheet of pages, the template's
// properties as a window among the diagram windows, the tool bars, the run's
// status window, files dropped and opened, the printer's set-up and help.
#include "serverrun_p.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

namespace {

// Where the pictures of the windows go, when asked for (empty: none).
std::string PictureFolder()
{
    const char* pszFolder = std::getenv("FLOWCONVERT_DIALOG_PICTURES");
    return pszFolder != nullptr ? pszFolder : "";
}

// The windowed run's arguments: the converted template's diagrams opened.
std::vector<std::string> FrameArgs(std::vector<std::string> args)
{
    args.pop_back(); // no -q
    args.push_back("-o");
    return args;
}

// "nodeget" as told, without its selection.
std::vector<std::string> ControlsShown(const std::string& log)
{
    std::vector<std::string> controls = LogLines(log, "nodeget");
    for (std::string& control : controls)
        control = control.substr(0, control.rfind('\t'));
    return controls;
}

// The frame's message 1037 lets the node-property dialog go of its
// component, changes left unapplied asked about first: kept (wParam not
// zero), the dialog still shows the component, a yes applied; let go, it
// shows none and a no drops the changes. Nothing shown, nothing is asked.
TEST_F(FlowconvertServerRun, TheFramesReleaseMessageAsksAboutUnappliedChangesAndKeepsOrDropsTheNode)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string d = "Create:Create";
    const Outcome outcome = RunWindowed(
        FrameArgs(Args("OrderFlow")), "right-pw",
        {"findid " + d + " 2", "send " + d + " 32805", "nodeset 1002 Kept", "framemsg 1037 1 0 yes", "nodeprop",
         "nodeset 1002 Dropped", "framemsg 1037 0 0 no", "nodeprop", "framemsg 1037 0 1 yes", "components " + d});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> boxes = BoxesAfterConversion(outcome.out);
    ASSERT_EQ(boxes.size(), 2u) << outcome.out;
    for (const std::string& box : boxes)
        EXPECT_NE(box.find("has changes that are not applied. Apply them?"), std::string::npos) << box;
    const std::vector<std::string> shown = LogLines(outcome.out, "nodeprop");
    ASSERT_EQ(shown.size(), 2u) << outcome.out;
    // "<shown>\t<title>\t<label>...": kept with its applied label, then none.
    EXPECT_EQ(shown[0].rfind("1\t", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].substr(2).rfind("\tKept\t"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].substr(2, 1), "\t") << shown[0];
    EXPECT_EQ(shown[1].rfind("1\t\t\t", 0), 0u) << shown[1];
    std::string label = "-";
    for (const std::string& component : LogLines(outcome.out, "component"))
        if (component.rfind("2\t", 0) == 0)
            label = component;
    EXPECT_NE(label.find("\tKept"), std::string::npos) << label;
    EXPECT_EQ(label.find("Dropped"), std::string::npos) << label;
}

// Each kind's settings are on its own page of the node-property dialog's
// sheet, whose tabs stay hidden (the kind chooses the page): the start node,
// the end node and a service link on the blank page, an action, a service
// call, an iterator and a transition each on theirs, with the component's
// values in the page's controls and no other page's controls shown. What is
// typed into a page's control and applied is the component's: shown again
// after another component was shown between (a condition trimmed).
TEST_F(FlowconvertServerRun, EachKindsSettingsAreOnItsOwnPageAndItsControlsWriteThem)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string d = "Create:Create";
    struct Case {
        int nUID;
        int nPage;
        unsigned nControl; // a control of the page
        std::string shown; // "<text>\t<1 read only|0>\t<1 shown|0>"
    };
    const Case cases[] = {
        {1, 0, 1013, "\t0\t0"}, // the condition is on the transition's page only
        {2, 1, 1014, "int n = 1;\\nn++;\t0\t1"},
        {3, 2, 1022, "StockPort\t1\t1"},
        {6, 3, 1038, "OrderLine\t0\t1"},
        {10, 4, 1013, "\t0\t1"},
        {7, 0, 1038, "OrderLine\t0\t0"},
        {11, 0, 1022, "StockPort\t1\t0"},
    };
    std::vector<std::string> commands;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        commands.push_back("findid " + d + " " + std::to_string(c.nUID));
        commands.push_back("send " + d + " 32805");
        commands.push_back("nodepage");
        commands.push_back("nodeget " + std::to_string(c.nControl));
        expected.push_back(std::to_string(c.nControl) + "\t" + c.shown);
        // Each page drawn at a size of its own.
        if (!PictureFolder().empty())
            commands.push_back("nodelayout " + std::to_string(400 + c.nUID) + " 520");
    }
    // Typed into the pages' controls and applied, then shown again.
    const std::pair<int, std::string> typed[] = {{2, "1014 int n = 2;"}, {6, "1039 item"}, {10, "1013   n > 1  "}};
    for (const auto& [nUID, strSet] : typed) {
        commands.push_back("findid " + d + " " + std::to_string(nUID));
        commands.push_back("send " + d + " 32805");
        commands.push_back("nodeset " + strSet);
        commands.push_back("nodebutton 1069");
    }
    for (const auto& [nUID, strControl] :
         {std::pair<int, const char*>{7, "1014"}, {2, "1014"}, {7, "1039"}, {6, "1039"}, {7, "1013"}, {10, "1013"}}) {
        commands.push_back("findid " + d + " " + std::to_string(nUID));
        commands.push_back("send " + d + " 32805");
        if (nUID != 7)
            commands.push_back(std::string("nodeget ") + strControl);
    }
    const Outcome outcome = RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    std::vector<std::string> pages;
    for (const Case& c : cases)
        pages.push_back(std::to_string(c.nPage) + "\t0\t1");
    EXPECT_EQ(LogLines(outcome.out, "nodepage"), pages) << outcome.out;
    for (const std::string& line : LogLines(outcome.out, "nodelayout"))
        EXPECT_EQ(line.substr(line.find('\t')), "\t520") << line;
    expected.insert(expected.end(), {"1014\tint n = 2;\t0\t1", "1039\titem\t0\t1", "1013\tn > 1\t0\t1"});
    EXPECT_EQ(ControlsShown(outcome.out), expected) << outcome.out;
    EXPECT_TRUE(BoxesAfterConversion(outcome.out).empty()) << outcome.out;
}

// The windows of the main window's area as "mdi" told them, a list a telling.
std::vector<std::vector<std::string>> WindowLists(const std::string& log)
{
    std::vector<std::vector<std::string>> lists(1);
    for (const std::string& line : LogLines(log, "mdi")) {
        if (line == "end")
            lists.emplace_back();
        else
            lists.back().push_back(line);
    }
    lists.pop_back();
    return lists;
}

// How many windows of a list are the template's properties, and whether
// the active one is among them.
std::pair<int, bool> TemplateWindows(const std::vector<std::string>& windows)
{
    int nCount = 0;
    bool bActive = false;
    for (const std::string& window : windows)
        if (window.find("<Template Properties>") != std::string::npos) {
            ++nCount;
            bActive = bActive || window.substr(window.rfind('\t') + 1) == "1";
        }
    return {nCount, bActive};
}

// View > Template Properties opens the template's properties as a window
// among the diagram windows, in front; asked again it brings that one
// forward rather than a second. Its Save stores the pages on the server (a
// description typed), the window closes as a diagram window does (Window >
// Close), and opened again it shows what the server holds.
TEST_F(FlowconvertServerRun, TheTemplatesPropertiesAreAWindowAmongTheDiagramWindows)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> commands{"mdi",
                                      "command 32850",
                                      "mdi",
                                      "open Create",
                                      "command 32850",
                                      "mdi",
                                      "tpset 1054 Orders, checked",
                                      "tpbutton 1069",
                                      "command 32828",
                                      "mdi",
                                      "command 32850",
                                      "mdi",
                                      "tpget 1054"};
    if (!PictureFolder().empty())
        commands.push_back("picture " + PictureFolder() + "/template-window.png");
    const Outcome outcome = RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::vector<std::string>> lists = WindowLists(outcome.out);
    ASSERT_EQ(lists.size(), 5u) << outcome.out;
    const size_t nDiagrams = lists[0].size();
    EXPECT_GE(nDiagrams, 3u) << outcome.out; // the scenario and its two sub-diagrams
    EXPECT_EQ(TemplateWindows(lists[0]), std::make_pair(0, false));
    EXPECT_EQ(TemplateWindows(lists[1]), std::make_pair(1, true)) << outcome.out;
    EXPECT_EQ(lists[1].size(), nDiagrams + 1);
    EXPECT_EQ(TemplateWindows(lists[2]), std::make_pair(1, true)) << outcome.out;
    EXPECT_EQ(lists[2].size(), nDiagrams + 1);
    EXPECT_EQ(TemplateWindows(lists[3]), std::make_pair(0, false)) << outcome.out;
    EXPECT_EQ(lists[3].size(), nDiagrams);
    EXPECT_EQ(TemplateWindows(lists[4]), std::make_pair(1, true)) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "tpget"), std::vector<std::string>{"1054\tOrders, checked"}) << outcome.out;
    EXPECT_TRUE(BoxesAfterConversion(outcome.out).empty()) << outcome.out;
}

// The five tool bars stand in the main window with their buttons' commands,
// in two rows at the top (standard, edit, symbols; below them view, then
// template); the View menu's commands hide and show them again; a button of
// the symbols bar places its node in the active diagram as its menu command
// does.
TEST_F(FlowconvertServerRun, TheToolBarsCarryTheirCommandsAndAreShownAndHiddenByTheirOwn)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string d = "Create:Create";
    std::vector<std::string> commands{
        "toolbarplaces",           "toolbars",       "command 22046", "command 133",     "toolbars",
        "command 22046",           "toolbars",       "open Create",   "components " + d, "toolbutton 22046 32787",
        "click " + d + " 600 100", "components " + d};
    if (!PictureFolder().empty())
        commands.push_back("picture " + PictureFolder() + "/main-window.png");
    const Outcome outcome = RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw", commands);
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::vector<std::string> bars = LogLines(outcome.out, "toolbar");
    const std::vector<std::string> shown{
        "59392\t1\t57600 57601 57603 0 32851 0 32797 57664", "22053\t1\t57635 57634 57637 57632 0 57643",
        "22046\t1\t32783 32785 32786 32787 32775 32776 32777 0 32779 32813 32778 32809",
        "22049\t1\t32850 32844 0 32824 32825 32823", "133\t1\t32818 32816 0 32792"};
    ASSERT_EQ(bars.size(), 15u) << outcome.out;
    EXPECT_EQ(std::vector<std::string>(bars.begin(), bars.begin() + 5), shown);
    std::vector<std::string> hidden = shown;
    hidden[2].replace(hidden[2].find("\t1\t"), 3, "\t0\t");
    hidden[4].replace(hidden[4].find("\t1\t"), 3, "\t0\t");
    EXPECT_EQ(std::vector<std::string>(bars.begin() + 5, bars.begin() + 10), hidden);
    std::vector<std::string> symbolsBack = hidden;
    symbolsBack[2] = shown[2];
    EXPECT_EQ(std::vector<std::string>(bars.begin() + 10, bars.end()), symbolsBack);
    // Each bar's place: <id> <left> <top> <right> <bottom>.
    std::map<int, std::vector<int>> places;
    for (const std::string& place : LogLines(outcome.out, "toolbarplace")) {
        std::istringstream in(place);
        int nID = 0;
        std::vector<int> edges(4);
        in >> nID >> edges[0] >> edges[1] >> edges[2] >> edges[3];
        places[nID] = edges;
    }
    ASSERT_EQ(places.size(), 5u) << outcome.out;
    const std::vector<int>& standard = places[59392];
    for (auto [nLeft, nRight] : {std::pair{59392, 22053}, std::pair{22053, 22046}, std::pair{133, 22049}}) {
        EXPECT_EQ(places[nLeft][1], places[nRight][1]) << nLeft << " beside " << nRight << "\n" << outcome.out;
        EXPECT_LE(places[nLeft][2], places[nRight][0]) << nLeft << " left of " << nRight << "\n" << outcome.out;
    }
    EXPECT_EQ(places[133][0], standard[0]) << outcome.out;
    EXPECT_GE(places[133][1], standard[3]) << outcome.out;
    EXPECT_LT(standard[1], places[133][1]) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "toolbutton"), std::vector<std::string>{"1"}) << outcome.out;
    const std::vector<std::string> counts = LogLines(outcome.out, "components");
    ASSERT_EQ(counts.size(), 2u) << outcome.out;
    EXPECT_EQ(std::stoi(counts[1]), std::stoi(counts[0]) + 1) << outcome.out;
    EXPECT_NE(outcome.out.find("component\t"), std::string::npos);
}

// With "-v" the run's progress is shown in a status window of its own,
// titled with the template and the server, as well as in the status bar;
// the window goes with the run.
TEST_F(FlowconvertServerRun, WithVTheRunsProgressIsShownInAStatusWindowThatGoesWithTheRun)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    std::vector<std::string> args = FrameArgs(Args("OrderFlow"));
    args.push_back("-v");
    const Outcome outcome = RunWindowed(args, "right-pw", {"toplevels"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::string strTitle = "Converting OrderFlow of " + simharness::servers().serverName();
    const std::vector<std::string> shown = LogLines(outcome.out, "statuswindow");
    ASSERT_GE(shown.size(), 2u) << outcome.out;
    for (const std::string& line : shown) {
        EXPECT_EQ(line.substr(0, line.find('\t')), strTitle);
        EXPECT_GT(line.size(), strTitle.size() + 1) << "a message shown";
    }
    for (const std::string& window : LogLines(outcome.out, "toplevel"))
        EXPECT_NE(window, strTitle) << outcome.out;
    // Without "-v" there is none.
    const Outcome quiet = RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw", {});
    EXPECT_TRUE(LogLines(quiet.out, "statuswindow").empty()) << quiet.out;
}

// A file dropped on the main window, or chosen in File > Open, goes through
// the document templates: the written XML document opens in a window of its
// own (once: asked again, that window comes forward), any other file is the
// diagram template's, which opens no file (its diagrams are the server's),
// and is refused with one box naming it. File > Print Setup asks for the
// printer.
TEST_F(FlowconvertServerRun, DroppedAndOpenedFilesGoThroughTheDocumentTemplates)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string strNotes = m_folder + "/notes.txt";
    std::ofstream(strNotes) << "not a diagram\n";
    const Outcome outcome =
        RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw",
                    {"drop " + strNotes, "documents", "drop " + m_xml, "documents", "commandfile 57601 " + strNotes,
                     "commandfile 57601 " + m_xml, "documents", "commandfile 57606 " + m_folder + "/printer.pdf"});
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    EXPECT_EQ(LogLines(outcome.out, "drop"), (std::vector<std::string>{"1", "1"})) << outcome.out;
    const std::vector<std::string> boxes = BoxesAfterConversion(outcome.out);
    ASSERT_EQ(boxes.size(), 2u) << outcome.out;
    for (const std::string& box : boxes)
        EXPECT_NE(box.find(strNotes), std::string::npos) << box;
    // The XML windows of each telling.
    std::istringstream in(outcome.out);
    std::vector<int> perTelling;
    int nNow = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("xml\t" + m_xml + "\t", 0) == 0)
            ++nNow;
        else if (line == "documents\tend") {
            perTelling.push_back(nNow);
            nNow = 0;
        }
    }
    EXPECT_EQ(perTelling, (std::vector<int>{0, 1, 1})) << outcome.out;
    EXPECT_EQ(LogLines(outcome.out, "printsetup"), std::vector<std::string>{"1"}) << outcome.out;
}

// Help > Help Topics is the skeleton's help, as F1 is: the help folder
// beside the program has its page opened (by the opener of the test), or,
// without one, the help's own box says it is not installed.
TEST_F(FlowconvertServerRun, HelpTopicsIsTheSkeletonsHelp)
{
    SeedOrderFlow(FLOWCONVERT_MODEL_FIXTURES, FLOWCONVERT_WRITER_FIXTURES);
    const std::string strOpened = m_folder + "/opened.log";
    const std::string strOpener = m_folder + "/opener.sh";
    std::ofstream(strOpener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << strOpened << "'\n";
    ::chmod(strOpener.c_str(), 0700);
    ::setenv("SUITE_OPENER", strOpener.c_str(), 1);
    const Outcome outcome = RunWindowed(FrameArgs(Args("OrderFlow")), "right-pw", {"commandanswer 32797 yes"});
    ::unsetenv("SUITE_OPENER");
    EXPECT_EQ(outcome.nStatus, 0) << outcome.err;
    const std::string strHelp = std::filesystem::path(FLOWCONVERT_PATH).parent_path().string() + "/help";
    // The page shown when the help has no topic of the window's own.
    if (std::filesystem::exists(strHelp + "/NoHelp.html") ||
        std::filesystem::exists(strHelp + "/ENU_USA/NoHelp.html")) {
        EXPECT_NE(ReadFile(strOpened).find(strHelp + "/"), std::string::npos) << outcome.out;
    } else {
        EXPECT_EQ(BoxesAfterConversion(outcome.out), std::vector<std::string>{"The help is not installed."})
            << outcome.out;
        EXPECT_TRUE(ReadFile(strOpened).empty());
    }
}

} // namespace
