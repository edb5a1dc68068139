// The action page through the node-property dialog on a diagram window,
// with Blockwright's editing session and the stand-in console (a java
// process on 127.0.0.1 with the project of fixtures/sysdesk): the edit
// button opens the activity editor and waits with the main window disabled
// until it closes; the editor's save shows the console's translation on
// the page, Apply stores the activity and the saved template holds it as
// XML; a console that stops answering leaves the page answering with a
// message within the call time-out.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightprops/ccomppropaction.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightserver/cztserver.h>
#include <flowwrightsheet/ccodeeditor.h>

#include "flowwrightpropsres.h"

#include <blockwright/cactivityframe.h>
#include <blockwright/cacteditorsession.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/ztsysdesk.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>
#include <toolkit/secmdiframewnd.h>
#include <afx/winmsg.h>

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

using flowwright::CCompPropPageAction;
using flowwright::CFlowwrightDoc;
using flowwright::CZTSymAction;
using namespace flowwrighttest;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kActionCallTimeoutMs = 1500;

std::string ReadText(const fs::path& path)
{
    return testsupport::ReadFile(path);
}

// The code view's text with its line ends as the console writes them.
std::string CodeText(const CCompPropPageAction& page)
{
    CString strText;
    page.GetCodeView()->GetWindowText(strText);
    strText.Replace("\r\n", "\n");
    return strText.GetString();
}

class ActionPageConsole : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite() { SetUpTestSuiteWithCallTimeout(kActionCallTimeoutMs); }

    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        // The shipped block template and its images where the console
        // reports them, for the editor's block library.
        fs::remove_all(s_root / "activities");
        fs::remove_all(s_root / "plugins");
        fs::create_directories(s_root / "activities");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", s_root / "activities" / "client_template.xml");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "plugins", s_root / "plugins");
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe(nullptr);
        ASSERT_TRUE(m_dir.isValid());
        m_folder = fs::path(m_dir.path().toStdString());
        fs::create_directories(m_folder / "bin");
        blockwright::SetModuleFolder((m_folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (m_folder / "state").string().c_str(), 1);
        ASSERT_TRUE(AnswersAgain());
        ASSERT_TRUE(m_server.EnsureConnected(false));
        ASSERT_TRUE(m_server.SetCurrentProjectName("Activities"));
        ASSERT_TRUE(blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_FLOWWRIGHT));
    }

    void TearDown() override
    {
        blockwright::CActEditorSession::ExitSession();
        blockwright::SetModuleFolder("");
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
        if (s_console != nullptr)
            s_console->Resume();
    }

    // Waits (bounded) until the console answers again after a pause.
    static bool AnswersAgain()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            int nCount = 0;
            if (testsupport::FailureOf([&] {
                    srvlink2::ztSysdesk::free(srvlink2::ztSysdesk::listProjects(&nCount), nCount);
                }).empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The diagram "Order" of the model's fixture with the node-property
    // dialog showing the action of the UID.
    struct Diagram {
        DiagramWindows w;
        CFlowwrightDoc* pDoc = nullptr;
        CCompPropPageAction* pPage = nullptr;

        explicit Diagram(flowwright::CZTServer& server)
        {
            w.host.m_pServer = &server;
            pDoc = w.Open("templates\\Order");
        }
        void Show(long nUID)
        {
            CODComponent* pComp = WithUID(pDoc, nUID);
            w.pNodeProperty->ShowComponent(pComp, true, true, DiagramWindows::ControllerOf(pDoc));
            pPage =
                dynamic_cast<CCompPropPageAction*>(w.pNodeProperty->GetSheet()->GetCompPage(flowwright::kPageAction));
        }
        CZTSymAction* Action(long nUID) { return dynamic_cast<CZTSymAction*>(WithUID(pDoc, nUID)); }
    };

    QTemporaryDir m_dir;
    fs::path m_folder;
    flowwright::CZTServer m_server;
    std::function<bool()> m_previousProbe;
};

TEST_F(ActionPageConsole, TheEditorsSaveShowsTheTranslationAndTheTemplateStoresTheActivityAsXml)
{
    Diagram d(m_server);
    ASSERT_NE(d.pDoc, nullptr);
    // Ship (UID 7) holds an empty activity: the page shows nothing, locked.
    d.Show(7);
    ASSERT_NE(d.pPage, nullptr);
    ASSERT_EQ(d.w.pNodeProperty->GetSheet()->GetActiveCompPage(), d.pPage);
    EXPECT_EQ(CodeText(*d.pPage), "");
    EXPECT_EQ(d.pPage->GetFragmentKind(), CCompPropPageAction::kActivity);
    EXPECT_FALSE(d.pPage->GetCodeView()->IsWindowEnabled());
    // The session knows the triggering business object before the editor opens.
    EXPECT_TRUE(blockwright::CActEditorSession::GlobalVariableExists("triggeringBusObj"));
    SavePicture(*d.w.pNodeProperty, "action_page");

    // While the editor is open: its frame shows, the main window is
    // disabled; the editor's Save hands the activity to the page, then the
    // editor is closed.
    struct Seen {
        bool bRan = false;
        bool bFrameShown = false;
        bool bMainDisabled = false;
        bool bFrameEnabled = false;
        bool bWaiting = false;
        std::string xml;
        std::string shown;
    } seen;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { blockwright::CActEditorSession::CloseAll(true, true); });
    guard.start(20000);
    QTimer::singleShot(200, [&] {
        seen.bRan = true;
        seen.bWaiting = d.pPage->IsEditorOpen();
        seen.bMainDisabled = !d.w.pMain->IsWindowEnabled();
        blockwright::CFragment* pFragment = blockwright::GetEditorProfile()->FindFragment("");
        blockwright::CActivityFrame* pFrame = pFragment != nullptr ? pFragment->GetFrame() : nullptr;
        if (pFrame == nullptr)
            return;
        seen.bFrameShown = pFrame->IsWindowVisible() != FALSE;
        seen.bFrameEnabled = pFrame->IsWindowEnabled() != FALSE;
        SavePicture(*pFrame, "action_editor");
        pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        seen.xml = d.pPage->GetFragmentText().GetString();
        seen.shown = CodeText(*d.pPage);
        pFrame->PostMessage(WM_CLOSE);
    });
    const auto start = Clock::now();
    Click(*d.pPage, IDC_ACTION_EDIT);
    guard.stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
    EXPECT_TRUE(seen.bRan);
    EXPECT_TRUE(seen.bWaiting);
    EXPECT_TRUE(seen.bFrameShown);
    EXPECT_TRUE(seen.bMainDisabled);
    EXPECT_TRUE(seen.bFrameEnabled);
    EXPECT_FALSE(d.pPage->IsEditorOpen());
    EXPECT_TRUE(d.w.pMain->IsWindowEnabled());

    // The saved activity, shown as the console translates it.
    ASSERT_NE(seen.xml.find("codeUnit"), std::string::npos) << seen.xml;
    const std::string translation = m_server.TranslateToJava(seen.xml.c_str()).GetString();
    EXPECT_NE(translation, seen.xml);
    EXPECT_EQ(seen.shown, translation);
    EXPECT_NE(translation.find("generated by the console"), std::string::npos) << translation;
    EXPECT_EQ(CodeText(*d.pPage), translation);
    EXPECT_EQ(d.pPage->GetFragmentKind(), CCompPropPageAction::kActivity);
    SavePicture(*d.w.pNodeProperty, "action_page_saved");

    // Apply stores it into the action; the stored template holds it as XML.
    Click(*d.w.pNodeProperty, IDC_NODE_APPLY);
    CZTSymAction* pAction = d.Action(7);
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->m_nFragmentKind, CZTSymAction::kFragmentActivity);
    EXPECT_EQ(std::string(pAction->m_strCodeFragment.GetString()), seen.xml);
    flowwright::CZTTemplateDOM& dom = d.w.host.m_dom;
    ASSERT_TRUE(dom.StoreDiagram(d.pDoc->GetDiagramPath(), &d.pDoc->GetModel()));
    const fs::path saved = m_folder / "saved.ztt";
    ASSERT_TRUE(dom.SaveToFile(saved.string().c_str(), true));
    const std::string text = ReadText(saved);
    const std::size_t at = text.find("UniqID=\"_7\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find("</ActionNode>", at);
    const std::string node = text.substr(at, end - at);
    const std::size_t code = node.find("<CodeFragment Type=\"XML\">");
    ASSERT_NE(code, std::string::npos) << node;
    EXPECT_NE(node.find("codeUnit", code), std::string::npos) << node;
}

TEST_F(ActionPageConsole, ASilentConsoleLeavesThePageAnsweringWithAMessage)
{
    Diagram d(m_server);
    ASSERT_NE(d.pDoc, nullptr);
    const CString strXml = ReadText(fs::path(BLOCKWRIGHT_CODEUNITS) / "order_total.xml").c_str();
    ASSERT_FALSE(strXml.IsEmpty());
    CZTSymAction* pAction = d.Action(7);
    ASSERT_NE(pAction, nullptr);
    pAction->m_strCodeFragment = strXml;
    pAction->m_nFragmentKind = CZTSymAction::kFragmentActivity;

    // Answering: the page shows the translation, without a message.
    CMessageBoxScript boxes;
    d.Show(7);
    ASSERT_NE(d.pPage, nullptr);
    const CString strJava = m_server.TranslateToJava(strXml);
    ASSERT_NE(strJava, strXml);
    EXPECT_EQ(CodeText(*d.pPage), std::string(strJava.GetString()));
    EXPECT_EQ(boxes.GetCount(), 0);

    // Silent: the page shows the XML itself and says so within the call
    // time-out; the dialog goes on answering.
    d.Show(2);
    ASSERT_TRUE(s_console->Pause());
    const auto start = Clock::now();
    d.Show(7);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3 * kActionCallTimeoutMs + 2000));
    EXPECT_EQ(CodeText(*d.pPage), std::string(strXml.GetString()));
    // The page's message, then the editing session's own that it has no
    // server for the project.
    ASSERT_GE(boxes.GetCount(), 1);
    EXPECT_LE(boxes.GetCount(), 2);
    EXPECT_EQ(boxes.GetBoxes().front().text, PropsText(IDS_ACTION_NOT_TRANSLATED));
    EXPECT_EQ(ItemText(*d.w.pNodeProperty, IDC_NODE_LABEL), "Ship");
    EXPECT_FALSE(d.w.pNodeProperty->Apply(false));
    d.Show(2);
    EXPECT_EQ(ItemText(*d.w.pNodeProperty, IDC_NODE_LABEL), "Check");
    ASSERT_TRUE(s_console->Resume());
}

} // namespace

namespace {

// How the session holds a variable: "bo <type>", "simple <type>" or "".
std::string SessionVariable(const char* pszName)
{
    blockwright::CGlobalVariables* pVariables = blockwright::CSessionProfile::GetGlobalVariables();
    CString strType;
    if (pVariables == nullptr)
        return "no session";
    if (pVariables->GetBusObjVarType(pszName, strType))
        return std::string("bo ") + strType.GetString();
    if (pVariables->GetSimpleVarType(pszName, strType))
        return std::string("simple ") + strType.GetString();
    return "";
}

TEST_F(ActionPageConsole, TheTemplatesVariablesAreRegisteredByTheVariableRule)
{
    Diagram d(m_server);
    ASSERT_NE(d.pDoc, nullptr);
    flowwright::CZTTemplateDOM& dom = d.w.host.m_dom;
    const auto variable = [](const char* pszType, const char* pszObject, const char* pszName) {
        flowwright::CTabularVariable var;
        var.m_strVarType = pszType;
        var.m_strObjectType = pszObject;
        var.m_strVarName = pszName;
        return var;
    };
    flowwright::CTabularImportArray imports;
    flowwright::CTabularVariableArray variables;
    for (flowwright::CTabularVariable var :
         {variable("Order", "BusObj", "order"), variable("BusObj", "BusObj", "anyBo"), variable("int", "", "skipped"),
          variable("int", "Java", "count"), variable("", "Java", "untyped")})
        variables.Add(var);
    {
        // The fixture has no GUI definition: the document says so and adds one.
        CMessageBoxScript boxes;
        dom.WriteGUITemplateDefinition(imports, variables, "", "", "");
    }
    d.Show(7);
    ASSERT_NE(d.pPage, nullptr);
    struct Case {
        const char* pszName;
        const char* pszHeld;
    } cases[] = {{"triggeringBusObj", "simple BusObj"},
                 {"order", "bo Order"},
                 {"anyBo", "simple BusObj"},
                 {"skipped", ""},
                 {"count", "simple int"},
                 {"untyped", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SessionVariable(c.pszName), c.pszHeld) << c.pszName;
}

TEST_F(ActionPageConsole, JavaEditedInTheCodeViewClearedAndSavedAsXmlIsStoredAsThePageHoldsIt)
{
    Diagram d(m_server);
    ASSERT_NE(d.pDoc, nullptr);
    CZTSymAction* pCheck = d.Action(2);
    ASSERT_NE(pCheck, nullptr);
    // Check (UID 2) holds Java: the code view is editable, the fragment text empty.
    d.Show(2);
    ASSERT_NE(d.pPage, nullptr);
    EXPECT_EQ(d.pPage->GetFragmentKind(), CCompPropPageAction::kJava);
    EXPECT_EQ(d.pPage->GetFragmentText(), "");
    EXPECT_EQ(CodeText(*d.pPage), "total = 1;");
    EXPECT_TRUE(d.pPage->GetCodeView()->IsWindowEnabled());
    EXPECT_FALSE(d.pPage->SaveComponent(pCheck, false));
    d.pPage->GetCodeView()->SetWindowText("total = 2;");
    EXPECT_TRUE(d.pPage->SaveComponent(pCheck, true));
    EXPECT_EQ(pCheck->m_strCodeFragment, "total = 2;");
    EXPECT_NE(pCheck->m_nFragmentKind, CZTSymAction::kFragmentActivity);

    // An activity saved by the editor over the Java: stored as XML.
    const CString strXml = ReadText(fs::path(BLOCKWRIGHT_CODEUNITS) / "order_total.xml").c_str();
    d.pPage->SendMessage(blockwright::WM_AE_SAVEXML, reinterpret_cast<WPARAM>(""),
                         reinterpret_cast<LPARAM>(strXml.GetString()));
    EXPECT_EQ(d.pPage->GetFragmentKind(), CCompPropPageAction::kActivity);
    EXPECT_FALSE(d.pPage->GetCodeView()->IsWindowEnabled());
    EXPECT_EQ(CodeText(*d.pPage), std::string(m_server.TranslateToJava(strXml).GetString()));
    EXPECT_TRUE(d.pPage->SaveComponent(pCheck, true));
    EXPECT_EQ(pCheck->m_nFragmentKind, CZTSymAction::kFragmentActivity);
    EXPECT_EQ(pCheck->m_strCodeFragment, strXml);

    // Cleared (asked, No first) and stored without the editor: an empty activity.
    CMessageBoxScript boxes;
    boxes.Answer(IDNO);
    Click(*d.pPage, IDC_ACTION_CLEAR);
    EXPECT_EQ(d.pPage->GetFragmentText(), strXml);
    boxes.Answer(IDYES);
    Click(*d.pPage, IDC_ACTION_CLEAR);
    ASSERT_EQ(boxes.GetCount(), 2);
    EXPECT_EQ(boxes.GetBoxes().back().text, PropsText(IDS_ACTION_CLEAR_ASK));
    EXPECT_EQ(CodeText(*d.pPage), "");
    EXPECT_TRUE(d.pPage->SaveComponent(pCheck, true));
    EXPECT_EQ(pCheck->m_nFragmentKind, CZTSymAction::kFragmentActivity);
    EXPECT_EQ(pCheck->m_strCodeFragment, "");
    EXPECT_FALSE(d.pPage->SaveComponent(pCheck, false));
}

} // namespace
