// The discovery wizard in the program, offscreen, against the stand-in
// console and the stand-in agent program (a version-2 agent on 127.0.0.1):
// the Tools command opens it; Discover lists the agent once; Next with the
// required property empty names it; a profile's hidden value is sealed in
// the book and loads back; "A*" then "*" filter the tree's children without
// asking the agent again; the agent's two files land in "File destination"
// and the one named "../x" is refused; Finish imports the definition into
// the project Sample and the console hears objectNew. Each page is drawn
// to a PNG in the test's temporary folder.
#include <bowrightwizard/cgeneratewizard.h>
#include <bowrightwizard/discoverywizard.h>
#include <bowrightwizard/wizardpages.h>

#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cmainframe.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzpxkagent.h>

#include <testsupport/consoletest.h>
#include <testsupport/runonapp.h>

#include <gridkit/cgridrange.h>

#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <win/registry.h>

#include <QApplication>
#include <QPixmap>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using bowright::CDlgStep1;
using bowright::CDlgStep2;
using bowright::CDlgStep3;
using bowright::CDlgStep4;
using bowright::CDlgStep5;
using bowright::CDlgStep6;
using bowright::CGenerateWizard;
using bowright::CPropGrid;

bowright::CBowrightApp* g_pApp = nullptr;
constexpr UINT ID_WZ_REFRESH_COMMAND = 32844;

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < end; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

using testsupport::ReadFile;

// The stand-in agent program, started for the suite and stopped after it.
struct AgentProcess {
    pid_t pid = 0;
    unsigned port = 0;
    std::string log;

    bool Start(const std::string& folder, const std::string& name = "SampleAgent", const std::string& version = "2")
    {
        const std::string portFile = folder + "/" + name + ".port";
        log = folder + "/" + name + ".log";
        // Nothing of an earlier run is taken for this agent's.
        std::filesystem::remove(portFile);
        std::filesystem::remove(log);
        const std::string program = std::string(STANDIN_AGENT);
        std::vector<std::string> args = {program,       "--version", version, "--name", name,
                                         "--port-file", portFile,    "--log", log,      "--end-with-parent"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        for (int i = 0; i < 400; ++i) {
            const std::string text = ReadFile(portFile);
            if (!text.empty()) {
                port = static_cast<unsigned>(std::atoi(text.c_str()));
                return port != 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

    int Calls(const std::string& method) const
    {
        std::istringstream lines(ReadFile(log));
        int n = 0;
        for (std::string line; std::getline(lines, line);)
            n += line.compare(0, method.size() + 1, method + "\t") == 0 ? 1 : 0;
        return n;
    }
};

void SetRegistryString(const char* key, const char* name, const char* value)
{
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(h);
}

class WizardFlow : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        testsupport::ConsoleTest::SetUpTestSuite();
        s_folder = testing::TempDir() + "wizardflow";
        std::filesystem::create_directories(s_folder + "/files");
        ASSERT_TRUE(s_agent.Start(s_folder)) << "the stand-in agent did not start";
        // The search probes this machine only.
        SetRegistryString("Software\\Orrisant\\Boshaper\\RZmiHosts", "-1.-1.-1.-1", "Probed");
    }

    static void TearDownTestSuite()
    {
        s_agent.Stop();
        testsupport::ConsoleTest::TearDownTestSuite();
    }

    static void Picture(CWnd* pWnd, const char* name)
    {
        QApplication::processEvents();
        pWnd->GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + name));
    }

    // Opens the wizard from the main frame and connects it to the agent typed
    // on page 1 (an empty host is this machine); nullptr when it did not connect.
    static CGenerateWizard* ConnectTyped(const AgentProcess& agent, const char* name, const char* host = "")
    {
        g_pApp->GetMainFrame()->SendMessage(WM_COMMAND, bowright::kDiscoveryWizardCommand);
        if (bowright::OpenDiscoveryWizards().size() != 1)
            return nullptr;
        CGenerateWizard* pWizard = bowright::OpenDiscoveryWizards().front();
        auto* pPage1 = dynamic_cast<CDlgStep1*>(pWizard->GetPage(0));
        if (pPage1 == nullptr)
            return nullptr;
        pPage1->SetDlgItemText(1007, host);
        pPage1->SetDlgItemText(1011, std::to_string(agent.port).c_str());
        pPage1->SetDlgItemText(1066, name);
        pWizard->PressButton(PSBTN_NEXT);
        return PumpUntil([&] { return pWizard->GetActiveIndex() == 1; }) ? pWizard : nullptr;
    }

    static inline AgentProcess s_agent;
    static inline std::string s_folder;
};

ROWCOL RowOf(CPropGrid& grid, const char* name)
{
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
        if (grid.GetValueRowCol(r, CPropGrid::kNameCol) == CString(name))
            return r;
    return 0;
}

void SetValue(CPropGrid& grid, const char* name, const char* value)
{
    const ROWCOL r = RowOf(grid, name);
    ASSERT_NE(r, 0u) << name;
    grid.SetValueRange(CGridRange(r, CPropGrid::kValueCol), value);
}

HTREEITEM FindChild(CTreeCtrl& tree, HTREEITEM hParent, const char* text)
{
    for (HTREEITEM h = hParent == nullptr ? tree.GetRootItem() : tree.GetChildItem(hParent); h != nullptr;
         h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == CString(text))
            return h;
    return nullptr;
}

TEST_F(WizardFlow, FromDiscoveryToTheImportIntoTheProject)
{
    CModalScript script;
    bowright::CMainFrame* pFrame = g_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->SendMessage(WM_COMMAND, bowright::kDiscoveryWizardCommand);
    ASSERT_EQ(bowright::OpenDiscoveryWizards().size(), 1u);
    CGenerateWizard* pWizard = bowright::OpenDiscoveryWizards().front();
    auto* pPage1 = dynamic_cast<CDlgStep1*>(pWizard->GetPage(0));
    ASSERT_NE(pPage1, nullptr);
    ASSERT_NE(pPage1->GetSafeHwnd(), nullptr);

    // Discover: the agent on this machine, listed once, even when found again.
    // Agents of other programs may listen on the discovery ports at the same
    // time (tests run side by side); only this suite's agent is looked at.
    const CString strExpected = "SampleAgent [127.0.0.1:" + CString(std::to_string(s_agent.port).c_str()) + "]";
    const auto linesOfOurAgent = [&] {
        std::vector<int> lines;
        for (int i = 0; i < pPage1->GetAgentList().GetCount(); ++i) {
            CString strLine;
            pPage1->GetAgentList().GetText(i, strLine);
            if (strLine == strExpected)
                lines.push_back(i);
        }
        return lines;
    };
    pPage1->OnDiscover();
    ASSERT_TRUE(PumpUntil([&] { return !linesOfOurAgent().empty(); })) << "the agent was not found";
    const CXmlServer again("127.0.0.1", s_agent.port, nullptr, "com.orrisant.YXQInfrastructure.RZmiAgent",
                           "SampleAgent");
    CDlgStep1::AddAgent(pPage1->GetSafeHwnd(), const_cast<CXmlServer*>(&again));
    PumpUntil([] { return false; }, 200);
    const std::vector<int> ours = linesOfOurAgent();
    ASSERT_EQ(ours.size(), 1u);
    Picture(pWizard, "wizard-page1.png");

    // Choose it and connect.
    pPage1->GetAgentList().SetCurSel(ours.front());
    pPage1->SendMessage(WM_COMMAND, MAKEWPARAM(1041, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(pPage1->GetAgentList().GetSafeHwnd()));
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 1; })) << "not connected";
    ASSERT_NE(pWizard->GetAgent(), nullptr);
    EXPECT_EQ(pWizard->GetAgent()->m_metaData.m_strVersion, "2.0.0");
    ASSERT_NE(pWizard->GetAgentProps()->FindProperty("File destination"), nullptr);

    // Page 2: the required property left empty is named, and the page stays.
    auto* pPage2 = dynamic_cast<CDlgStep2*>(pWizard->GetPage(1));
    ASSERT_NE(pPage2, nullptr);
    CPropGrid& grid = pPage2->GetGrid();
    EXPECT_GE(grid.GetRowCount(), 15u);
    Picture(pWizard, "wizard-page2.png");
    const size_t boxesBefore = script.GetBoxes().size();
    pWizard->PressButton(PSBTN_NEXT);
    PumpUntil([] { return false; }, 100);
    ASSERT_EQ(script.GetBoxes().size(), boxesBefore + 1);
    const MessageBoxRequest missing = script.GetBoxes().back();
    EXPECT_NE(missing.text.Find("These required properties have no value:"), -1) << missing.text;
    EXPECT_NE(missing.text.Find("\r\nApplicationName"), -1) << missing.text;
    EXPECT_EQ(pWizard->GetActiveIndex(), 1);
    EXPECT_EQ(s_agent.Calls("setAgentProperties"), 0);

    // A profile with a hidden value; the files go to a folder of the test.
    SetValue(grid, "ApplicationName", "Sample shop");
    SetValue(grid, "Password", "s3cret-Pw");
    SetValue(grid, "File destination", (s_folder + "/files").c_str());
    pPage2->GetProfileBox().SetWindowText("Nightly");
    pPage2->OnSaveProfile();
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 2; }));
    EXPECT_EQ(s_agent.Calls("setAgentProperties"), 1);

    // The book: the user's own file, its hidden value sealed, loading back.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(xdg, nullptr);
    const std::string book = std::string(xdg) + "/orrisant/bowright/AgentProfiles.xml";
    const std::string bookText = ReadFile(book);
    EXPECT_NE(bookText.find("<AgentProfile Name=\"Nightly\">"), std::string::npos) << bookText;
    EXPECT_NE(bookText.find("Sample shop"), std::string::npos);
    EXPECT_EQ(bookText.find("s3cret-Pw"), std::string::npos) << "the hidden value is written sealed";
    struct stat st {};
    ASSERT_EQ(stat(book.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        CGenerateWizard holder("", nullptr, 0, false);
        holder.SetProgress(1);
        CDlgStep2 reader;
        reader.SetWizard(&holder);
        reader.LoadProfiles();
        bowright::AgentProfile* pProfile = holder.FindProfile("Nightly");
        ASSERT_NE(pProfile, nullptr);
        srvlink2::AgentProperty* pPassword = pProfile->m_props.FindProperty("Password");
        ASSERT_NE(pPassword, nullptr);
        ASSERT_EQ(pPassword->m_actualValues.GetSize(), 1);
        EXPECT_EQ(pPassword->m_actualValues[0], CString("s3cret-Pw"));
    }

    // Page 3: the top level; SALES expands from the agent once; its
    // children are filtered by name without another question to the agent.
    auto* pPage3 = dynamic_cast<CDlgStep3*>(pWizard->GetPage(2));
    ASSERT_NE(pPage3, nullptr);
    bowright::CNodeTree& tree = pPage3->GetTree();
    const HTREEITEM hSales = FindChild(tree, nullptr, "SALES");
    ASSERT_NE(hSales, nullptr);
    ASSERT_NE(FindChild(tree, nullptr, "HR"), nullptr);
    EXPECT_EQ(s_agent.Calls("getTreeNodes"), 1);
    // Expanded as a person does it (the tree's own expand tells nothing).
    qobject_cast<QTreeWidget*>(tree.GetWidget())->expandItem(CTreeCtrl::ItemOf(hSales));
    ASSERT_TRUE(PumpUntil([&] { return FindChild(tree, hSales, "Customers") != nullptr; }));
    EXPECT_EQ(s_agent.Calls("getTreeNodes"), 2);
    tree.SetCurrentItem(hSales);
    script.NextDialog().SetText(1051, "A*").Press(IDOK);
    tree.OnFilterByName();
    EXPECT_FALSE(tree.IsItemHidden(FindChild(tree, hSales, "Accounts")));
    EXPECT_FALSE(tree.IsItemHidden(FindChild(tree, hSales, "Addresses")));
    EXPECT_TRUE(tree.IsItemHidden(FindChild(tree, hSales, "Customers")));
    EXPECT_TRUE(tree.IsItemHidden(FindChild(tree, hSales, "Orders")));
    script.NextDialog().SetText(1051, "*").Press(IDOK);
    tree.OnFilterByName();
    EXPECT_FALSE(tree.IsItemHidden(FindChild(tree, hSales, "Customers")));
    EXPECT_FALSE(tree.IsItemHidden(FindChild(tree, hSales, "Orders")));
    EXPECT_EQ(s_agent.Calls("getTreeNodes"), 2) << "filtering asks the agent nothing";
    // The context menu: Refresh on a filtered item asks the agent again;
    // a column of a table offers no search and no refresh.
    script.NextDialog().SetText(1051, "C*").Press(IDOK);
    tree.OnFilterByName();
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(hSales, &rect, TRUE));
    script.ChooseMenuItem(ID_WZ_REFRESH_COMMAND);
    tree.ShowContextMenu(rect.CenterPoint());
    EXPECT_TRUE(PumpUntil([] { return s_agent.Calls("getTreeNodes") == 3; }, 5000));
    ASSERT_NE(FindChild(tree, hSales, "Orders"), nullptr);
    EXPECT_FALSE(tree.IsItemHidden(FindChild(tree, hSales, "Orders"))) << "refreshed: every child shown";
    ASSERT_FALSE(script.GetMenus().empty());
    EXPECT_EQ(script.GetMenus().back().size(), 4u);
    Picture(pWizard, "wizard-page3.png");
    // A wider sheet widens the tree with it.
    CRect treeBefore;
    tree.GetWindowRect(&treeBefore);
    CRect sheetRect;
    pWizard->GetWindowRect(&sheetRect);
    pWizard->MoveWindow(sheetRect.left, sheetRect.top, sheetRect.Width() + 120, sheetRect.Height() + 60);
    PumpUntil([] { return false; }, 100);
    CRect treeAfter;
    tree.GetWindowRect(&treeAfter);
    EXPECT_GT(treeAfter.Width(), treeBefore.Width());
    EXPECT_GT(treeAfter.Height(), treeBefore.Height());
    Picture(pWizard, "wizard-page3-wide.png");

    // A schema alone is not generatable; a table is.
    tree.SetItemState(hSales, TVIS_SELECTED, TVIS_SELECTED);
    const size_t boxesBeforeChoice = script.GetBoxes().size();
    pWizard->PressButton(PSBTN_NEXT);
    PumpUntil([&] { return script.GetBoxes().size() > boxesBeforeChoice; }, 3000);
    EXPECT_EQ(script.GetBoxes().size(), boxesBeforeChoice + 1);
    EXPECT_EQ(pWizard->GetActiveIndex(), 2);
    tree.SetItemState(hSales, 0, TVIS_SELECTED);
    tree.SetItemState(FindChild(tree, hSales, "Customers"), TVIS_SELECTED, TVIS_SELECTED);
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 3; }));
    auto* pPage4 = dynamic_cast<CDlgStep4*>(pWizard->GetPage(3));
    ASSERT_EQ(pPage4->GetObjectPaths().GetSize(), 1);
    EXPECT_EQ(pPage4->GetObjectPaths()[0], CString("SALES:Customers"));
    Picture(pWizard, "wizard-page4.png");

    // Page 5: the agent delivers the definitions and three files; the one
    // that names a folder outside the destination is refused.
    const size_t boxesBeforeFiles = script.GetBoxes().size();
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 5; }, 20000)) << "no end of the generation";
    EXPECT_EQ(s_agent.Calls("requestContent"), 2);
    EXPECT_EQ(ReadFile(s_folder + "/files/customers.csv"), "id;name\n1;Ada\n2;Grace\n");
    EXPECT_EQ(ReadFile(s_folder + "/files/orders.csv"), "id;amount\n7;20.50\n");
    EXPECT_FALSE(std::filesystem::exists(s_folder + "/x"));
    bool bRefused = false;
    for (size_t i = boxesBeforeFiles; i < script.GetBoxes().size(); ++i)
        bRefused = bRefused || script.GetBoxes()[i].text.Find("../x") >= 0;
    EXPECT_TRUE(bRefused) << "the refused file is said";
    ASSERT_NE(pWizard->GetGeneratedText(), nullptr);
    EXPECT_NE(std::string(pWizard->GetGeneratedText()).find("Name = Customers"), std::string::npos);

    // Page 6: Finish imports into Sample; the console hears of the new definition.
    auto* pPage6 = dynamic_cast<CDlgStep6*>(pWizard->GetPage(5));
    ASSERT_NE(pPage6, nullptr);
    ASSERT_GE(pPage6->GetProjectBox().SelectString(-1, "Sample"), 0);
    pPage6->CheckDlgButton(1031, BST_CHECKED);
    Picture(pWizard, "wizard-page6.png");
    s_console->Command("forget");
    const size_t boxesBeforeFinish = script.GetBoxes().size();
    pWizard->PressButton(PSBTN_FINISH);
    ASSERT_TRUE(PumpUntil([] { return bowright::OpenDiscoveryWizards().empty(); })) << "the wizard did not close";
    EXPECT_TRUE(PumpUntil([] { return consoleCalls("objectNew") >= 1; }, 5000)) << s_console->Command("journal");
    EXPECT_GE(consoleCalls(" Sample Customers"), 1) << s_console->Command("journal");
    EXPECT_EQ(s_agent.Calls("terminate"), 1);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(script.GetBoxes().size(), boxesBeforeFinish) << "ending the agent itself, the wizard tells nothing";
    srvlink2::CDataManager* pSample = srvlink2::CDataManager::InitInstance("Sample");
    EXPECT_NE(pSample->GetBO("Customers", 0, 0), nullptr);
}

// A version-1 agent: one generate request; its question about a business
// object's properties is answered in the property dialog, its information
// message is shown, its definitions arrive by callback; Cancel on the last
// page asks before the generated definitions are dropped.
TEST_F(WizardFlow, AVersionOneAgentAsksAndTellsBeforeItsDefinitions)
{
    AgentProcess older;
    ASSERT_TRUE(older.Start(s_folder, "OlderAgent", "1"));
    CModalScript script;
    CGenerateWizard* pWizard = ConnectTyped(older, "OlderAgent");
    ASSERT_NE(pWizard, nullptr) << "not connected";
    auto* pPage2 = dynamic_cast<CDlgStep2*>(pWizard->GetPage(1));
    SetValue(pPage2->GetGrid(), "ApplicationName", "Older shop");
    SetValue(pPage2->GetGrid(), "OnDemand", "Question\nMessage");
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 2; }));
    // A typed object path goes straight on to page 4.
    auto* pPage3 = dynamic_cast<CDlgStep3*>(pWizard->GetPage(2));
    script.NextDialog().SetText(1063, " HR : Employees ").Press(IDOK);
    pPage3->OnObjectPath();
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 3; }));
    auto* pPage4 = dynamic_cast<CDlgStep4*>(pWizard->GetPage(3));
    ASSERT_EQ(pPage4->GetObjectPaths().GetSize(), 1);
    EXPECT_EQ(pPage4->GetObjectPaths()[0], CString(" HR : Employees "));
    const HTREEITEM hHr = pPage4->GetTree().GetRootItem();
    ASSERT_NE(hHr, nullptr);
    EXPECT_EQ(pPage4->GetTree().GetItemText(hHr), CString("HR"));
    const HTREEITEM hEmployees = pPage4->GetTree().GetChildItem(hHr);
    ASSERT_NE(hEmployees, nullptr);
    EXPECT_EQ(pPage4->GetTree().GetItemText(hEmployees), CString("Employees"));
    EXPECT_TRUE(pPage4->GetTree().GetItemState(hEmployees, TVIS_BOLD) & TVIS_BOLD);

    // The question: the agent's two properties, the prefix answered.
    bool bAsked = false;
    script.NextDialog()
        .Do([&](CWnd& dlg) {
            auto& question = dynamic_cast<bowright::CBOPropQuestionDlg&>(dlg);
            CString strCaption;
            dlg.GetWindowText(strCaption);
            bAsked = strCaption.Find("Customers") >= 0 && question.GetGrid().GetRowCount() == 2;
            SetValue(question.GetGrid(), "Prefix", "Emp");
            Picture(&dlg, "wizard-question.png");
            Picture(pWizard, "wizard-page5.png");
        })
        .Press(IDOK);
    const size_t boxes = script.GetBoxes().size();
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 5; }, 20000)) << "no end of the generation";
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(older.Calls("generateSpecs"), 1);
    EXPECT_EQ(older.Calls("requestContent"), 0);
    EXPECT_NE(ReadFile(older.log).find("answer\t"), std::string::npos);
    EXPECT_NE(ReadFile(older.log).find("Emp"), std::string::npos) << ReadFile(older.log);
    bool bTold = false;
    for (size_t i = boxes; i < script.GetBoxes().size(); ++i)
        bTold = bTold || script.GetBoxes()[i].text.Find("has 4 tables") >= 0;
    EXPECT_TRUE(bTold);
    ASSERT_NE(pWizard->GetGeneratedText(), nullptr);
    EXPECT_NE(std::string(pWizard->GetGeneratedText()).find("Name = Employees"), std::string::npos);

    // Cancel asks first: No keeps the wizard, Yes lets it close.
    script.Answer(IDNO);
    pWizard->PressButton(PSBTN_CANCEL);
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(bowright::OpenDiscoveryWizards().size(), 1u);
    script.Answer(IDYES);
    pWizard->PressButton(PSBTN_CANCEL);
    ASSERT_TRUE(PumpUntil([] { return bowright::OpenDiscoveryWizards().empty(); })) << "the wizard did not close";
    older.Stop();
}

TEST_F(WizardFlow, AnAgentThatEndsIsSaidAtOnce)
{
    AgentProcess brief;
    ASSERT_TRUE(brief.Start(s_folder, "BriefAgent", "1"));
    CModalScript script;
    // Typed, not found.
    CGenerateWizard* pWizard = ConnectTyped(brief, "BriefAgent", "127.0.0.1");
    ASSERT_NE(pWizard, nullptr) << "not connected";
    EXPECT_EQ(pWizard->GetAgent()->m_metaData.m_strVersion, "1.0.0");
    EXPECT_EQ(pWizard->GetAgentProps()->FindProperty("File destination"), nullptr)
        << "a version-1 agent sends no files";

    const size_t boxes = script.GetBoxes().size();
    const auto killed = std::chrono::steady_clock::now();
    kill(brief.pid, SIGKILL);
    waitpid(brief.pid, nullptr, 0);
    brief.pid = 0;
    ASSERT_TRUE(PumpUntil([&] { return script.GetBoxes().size() > boxes; }, 5000)) << "the end is not said";
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(3));
    EXPECT_NE(script.GetBoxes().back().text.Find("The connection to the agent BriefAgent has ended."), -1)
        << script.GetBoxes().back().text;
    EXPECT_EQ(script.GetBoxes().back().caption, CString("Agent Ended"));

    // Cancel closes the wizard once, even when asked twice.
    pWizard->GetPage(1)->SendMessage(WM_COMMAND, IDCANCEL);
    pWizard->PressButton(PSBTN_CANCEL);
    pWizard->PressButton(PSBTN_CANCEL);
    ASSERT_TRUE(PumpUntil([] { return bowright::OpenDiscoveryWizards().empty(); })) << "the wizard did not close";
}

// The agent ends while the generation page waits for its definitions: the
// page stops waiting and says so, and no time-out question follows the end.
TEST_F(WizardFlow, AnAgentThatEndsWhileGeneratingStopsTheWait)
{
    AgentProcess slow;
    setenv("STANDIN_AGENT_DELIVERY_DELAY_MS", "20000", 1);
    const bool bStarted = slow.Start(s_folder, "SlowAgent", "1");
    unsetenv("STANDIN_AGENT_DELIVERY_DELAY_MS");
    ASSERT_TRUE(bStarted);
    CModalScript script;
    CGenerateWizard* pWizard = ConnectTyped(slow, "SlowAgent");
    ASSERT_NE(pWizard, nullptr) << "not connected";
    SetValue(dynamic_cast<CDlgStep2*>(pWizard->GetPage(1))->GetGrid(), "ApplicationName", "Slow shop");
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 2; }));
    script.NextDialog().SetText(1063, "HR:Employees").Press(IDOK);
    dynamic_cast<CDlgStep3*>(pWizard->GetPage(2))->OnObjectPath();
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 3; }));
    auto* pPage5 = dynamic_cast<CDlgStep5*>(pWizard->GetPage(4));
    ASSERT_NE(pPage5, nullptr);
    pPage5->m_nTimeout = 600;
    pWizard->PressButton(PSBTN_NEXT);
    ASSERT_TRUE(PumpUntil([&] { return pWizard->GetActiveIndex() == 4 && slow.Calls("delay") == 1; }, 5000))
        << ReadFile(slow.log);
    EXPECT_EQ(pPage5->GetStatus(), CString("The agent is generating the definitions..."));

    const size_t boxes = script.GetBoxes().size();
    const size_t dialogs = script.GetDialogs().size();
    kill(slow.pid, SIGKILL);
    waitpid(slow.pid, nullptr, 0);
    slow.pid = 0;
    ASSERT_TRUE(PumpUntil([&] { return script.GetBoxes().size() > boxes; }, 5000)) << "the end is not said";
    EXPECT_EQ(script.GetBoxes().back().caption, CString("Agent Ended"));
    EXPECT_EQ(pPage5->GetStatus(), CString("The generation has stopped."));
    // Longer than the page's time-out: nothing more is asked of a dead agent.
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(script.GetBoxes().size(), boxes + 1) << script.GetBoxes().back().text;
    EXPECT_EQ(script.GetDialogs().size(), dialogs) << "the time-out question came after the end";

    pWizard->PressButton(PSBTN_CANCEL);
    ASSERT_TRUE(PumpUntil([] { return bowright::OpenDiscoveryWizards().empty(); })) << "the wizard did not close";
}

} // namespace

int main(int argc, char** argv)
{
    return testsupport::RunTestsOnApp<bowright::CBowrightApp>(argc, argv, "bowright", g_pApp, true);
}
