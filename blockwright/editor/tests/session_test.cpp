// The editing session as a host drives it: opening, saving and closing
// fragments by name through the test host window, which records every host
// message with its text.
#include "editorfixture_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitydoctemplate.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/cjavaview.h>
#include <blockwright/csessionprofile.h>

#include <srvlink2/cdatamanager.h>

#include <utils/operation.h>

#include <afx/winmsg.h>

#include <chrono>

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;
using blockwrighttest::HostMessage;

// Looks the name up anew at each call and gives null for a name the editor does not know. The
// tests dereference the result directly, so they call it only for a fragment they have just
// opened.
CActivityDoc* Doc(const char* pszName)
{
    CFragment* pFragment = GetEditorProfile()->FindFragment(pszName);
    return pFragment != nullptr ? pFragment->GetDocument() : nullptr;
}

// Walks through the states a session can be in: not yet started, ended, started again, and started
// twice without an end in between.
TEST_F(EditorTest, CallsBeforeInitSessionAnswerAtOnceAndTheNextSessionMakesTheStoreAgain)
{
    // The steady clock is not moved by changes of the system time. The one second covers all three
    // calls together, so a call that waited for a missing session would show up here.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CActEditorSession::NewFragment(DISPLAY_DESIGN, true, 5, false, m_pHost, "", "", "op1"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("op1"));
    EXPECT_FALSE(CActEditorSession::Close("op1", false, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    CActEditorSession::ExitSession();
    // The store of global variables lives as long as the session. After the exit its getter gives
    // null, and adding a variable answers false instead of making a store on the way.
    EXPECT_EQ(CSessionProfile::GetGlobalVariables(), nullptr);
    EXPECT_FALSE(CActEditorSession::AddGlobalVariableSimple("count", "int"));

    // The second call answers true although a session is running, but it changes nothing: the host
    // kind asked for first, HOST_FLOWWRIGHT, stays in force. A caller can't switch the host kind
    // without ending the session.
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_FLOWWRIGHT));
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    EXPECT_EQ(GetSessionProfile()->GetHostKind(), CSessionProfile::HOST_FLOWWRIGHT);
    // The same name was refused after the exit, so success here shows that the new session has a
    // store of its own.
    EXPECT_TRUE(CActEditorSession::AddGlobalVariableSimple("count", "int"));
    // Asking whether a variable exists changes nothing.
    EXPECT_TRUE(CActEditorSession::GlobalVariableExists("count"));
    EXPECT_TRUE(CActEditorSession::GlobalVariableExists("count"));
    // The first deletion finds the variable and answers true; the second finds nothing and answers
    // false, so the result tells whether something was removed.
    EXPECT_TRUE(CActEditorSession::DeleteGlobalVariable("count"));
    EXPECT_FALSE(CActEditorSession::GlobalVariableExists("count"));
    EXPECT_FALSE(CActEditorSession::DeleteGlobalVariable("count"));
}

TEST_F(EditorTest, ClosingAModifiedFragmentAsksThenSendsTheQueryCloseAndClosedMessages)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a;"));
    // Only a modified document makes Close ask the user, so the flag is set by hand in place of an
    // edit.
    Doc("op1")->SetModifiedFlag(TRUE);
    // Drops what the host received during the opening, so that the comparison below sees the
    // messages of the close alone.
    m_pHost->m_messages.clear();

    // The answer has to be given beforehand, because the question comes up inside Close, which
    // does not return until it is answered. With "no" the text is given up: no WM_AE_SAVEJAVA
    // appears in the list below.
    m_pBoxes->Answer(IDNO);
    EXPECT_TRUE(CActEditorSession::Close("op1", false, false));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"The current activity has been modified.  Do you want to save this activity?"});
    // The comparison is exact in order and number: the host is asked first and told of the closing
    // second, both times with the fragment's name and an empty text.
    EXPECT_EQ(m_pHost->m_messages,
              (std::vector<HostMessage>{{WM_AE_QUERYCLOSE, "op1", ""}, {WM_AE_CLOSED, "op1", ""}}));
    EXPECT_FALSE(GetEditorProfile()->FindFragment("op1")->IsOpen());
    // A closed fragment stays known by its name; closing it again does nothing.
    EXPECT_TRUE(CActEditorSession::IsFragmentOpened("op1"));
    // Closing what is already closed counts as success, and the message count stays at the two
    // from the first close.
    EXPECT_TRUE(CActEditorSession::Close("op1", false, false));
    EXPECT_EQ(m_pHost->m_messages.size(), 2u);
}

TEST_F(EditorTest, CancellingTheQuestionOrAHostRefusalKeepsTheFragmentOpen)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a;"));
    Doc("op1")->SetModifiedFlag(TRUE);
    m_pHost->m_messages.clear();
    // The user's question comes before the host's: after a cancel the host has not even received
    // WM_AE_QUERYCLOSE.
    m_pBoxes->Answer(IDCANCEL);
    EXPECT_FALSE(CActEditorSession::Close("op1", false, false));
    EXPECT_TRUE(m_pHost->m_messages.empty());

    // Without the modified flag no box comes up, so this close gets as far as the host.
    Doc("op1")->SetModifiedFlag(FALSE);
    // Answers are kept by message and fragment name. A result of 1 to WM_AE_QUERYCLOSE means that
    // the host refuses the close; no WM_AE_CLOSED follows, and the frame stays visible.
    m_pHost->m_answers[{WM_AE_QUERYCLOSE, "op1"}] = 1;
    EXPECT_FALSE(CActEditorSession::Close("op1", false, false));
    EXPECT_EQ(m_pHost->Kinds(), std::vector<UINT>{WM_AE_QUERYCLOSE});
    EXPECT_TRUE(GetEditorProfile()->FindFragment("op1")->IsOpen());
    EXPECT_TRUE(GetEditorProfile()->FindFragment("op1")->GetFrame()->IsWindowVisible());

    // Closing at once asks nobody.
    m_pHost->m_messages.clear();
    // The document is modified again and the host's refusal is still in place, so either one would
    // stop an ordinary close. With the second argument true both are passed over: the host gets
    // WM_AE_CLOSED alone, and the box count stays at the one cancelled earlier.
    Doc("op1")->SetModifiedFlag(TRUE);
    EXPECT_TRUE(CActEditorSession::Close("op1", true, false));
    EXPECT_EQ(m_pHost->Kinds(), std::vector<UINT>{WM_AE_CLOSED});
    EXPECT_EQ(m_pBoxes->GetCount(), 1);
}

TEST_F(EditorTest, CloseAllStopsAtAFragmentWhoseHostRefuses)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    for (const char* pszName : {"a", "b", "c"})
        ASSERT_TRUE(OpenJava(pszName, "int x;"));
    // The refusal is put on the middle one of the three, so that the test can tell what happens
    // before it from what happens after it.
    m_pHost->m_answers[{WM_AE_QUERYCLOSE, "b"}] = 1;
    m_pHost->m_messages.clear();

    // Most recently opened first: c closes, b refuses, a is not asked.
    EXPECT_FALSE(CActEditorSession::CloseAll(false, false));
    EXPECT_EQ(
        m_pHost->m_messages,
        (std::vector<HostMessage>{{WM_AE_QUERYCLOSE, "c", ""}, {WM_AE_CLOSED, "c", ""}, {WM_AE_QUERYCLOSE, "b", ""}}));
    // A stopped CloseAll does not undo what it has done: c stays closed although the whole call
    // answers false.
    CEditorProfile* pProfile = GetEditorProfile();
    EXPECT_FALSE(pProfile->FindFragment("c")->IsOpen());
    EXPECT_TRUE(pProfile->FindFragment("b")->IsOpen());
    EXPECT_TRUE(pProfile->FindFragment("a")->IsOpen());
}

TEST_F(EditorTest, EverySaveAnswersTheHostsResultAndAFailedSaveKeepsTheDocumentModified)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a;"));
    CActivityDoc* pDoc = Doc("op1");
    pDoc->SetModifiedFlag(TRUE);
    // A nonzero result to the save message means that the host could not store the text. Save
    // passes this on as false and shows a box.
    m_pHost->m_answers[{WM_AE_SAVEJAVA, "op1"}] = 1;
    m_pHost->m_messages.clear();

    EXPECT_FALSE(CActEditorSession::Save("op1", true));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The Save command has failed."});
    EXPECT_TRUE(pDoc->IsModified());
    // The star in the title follows the modified flag, so after a failed save the user still sees
    // that there is something to save.
    EXPECT_EQ(pDoc->GetTitle(), "Label op1*");
    EXPECT_FALSE(CActEditorSession::SaveAll(true));

    // With no answer set for it, the host accepts a message. The same Save now succeeds, which
    // clears the flag and takes the star off the title.
    m_pHost->m_answers.clear();
    m_pHost->m_messages.clear();
    EXPECT_TRUE(CActEditorSession::Save("op1", true));
    EXPECT_EQ(m_pHost->m_messages, (std::vector<HostMessage>{{WM_AE_SAVEJAVA, "op1", "int a;"}}));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "Label op1");
    // An unknown name is a failure, unlike a known but closed fragment, which answers true further
    // down.
    EXPECT_FALSE(CActEditorSession::Save("unknown", true));
    // A closed fragment has nothing to save and sends nothing.
    ASSERT_TRUE(CActEditorSession::Close("op1", true, true));
    m_pHost->m_messages.clear();
    EXPECT_TRUE(CActEditorSession::Save("op1", true));
    EXPECT_TRUE(m_pHost->m_messages.empty());
}

TEST_F(EditorTest, SaveAllSavesEveryFragmentAfterAFailure)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    // Each fragment's text holds its own name, so the messages show that every name arrives with
    // its own text.
    for (const char* pszName : {"a", "b", "c"})
        ASSERT_TRUE(OpenJava(pszName, CString("int ") + pszName + ";"));
    // The failing one is in the middle of the order, so a still has to be saved after it. CloseAll
    // stops at a refusal; SaveAll carries on and reports the failure in its result alone.
    m_pHost->m_answers[{WM_AE_SAVEJAVA, "b"}] = 1;
    m_pHost->m_messages.clear();
    EXPECT_FALSE(CActEditorSession::SaveAll(true));
    // The order is again the most recently opened first. The test marks none of the three as
    // modified, yet each one is sent.
    EXPECT_EQ(m_pHost->m_messages,
              (std::vector<HostMessage>{
                  {WM_AE_SAVEJAVA, "c", "int c;"}, {WM_AE_SAVEJAVA, "b", "int b;"}, {WM_AE_SAVEJAVA, "a", "int a;"}}));
}

TEST_F(EditorTest, AGraphicalSaveSendsTheActivityAndZoomNeverChangesIt)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenXml("op1", CodeUnit("shipped_blocks.xml")));
    CActivityDoc* pDoc = Doc("op1");
    ASSERT_TRUE(pDoc->IsGraphical());
    m_pHost->m_messages.clear();
    ASSERT_TRUE(CActEditorSession::Save("op1", true));
    ASSERT_EQ(m_pHost->Kinds(), std::vector<UINT>{WM_AE_SAVEXML});
    // A copy, because the message list is cleared before the second save is compared with this
    // text.
    const std::string at100 = m_pHost->m_messages[0].text;
    // Makes sure that the text holds a real block of the activity; otherwise two empty texts would
    // pass the comparison at the end.
    EXPECT_NE(at100.find("General/Utilities/Loop"), std::string::npos) << at100;

    EXPECT_TRUE(pDoc->SetZoom(150));
    EXPECT_EQ(pDoc->GetZoom(), 150);
    // 401 and 19 are the nearest values outside the range of 20 to 400. Each is refused with a box
    // of its own, and the zoom stays at the 150 set before instead of being moved to the nearest
    // limit.
    EXPECT_FALSE(pDoc->SetZoom(401));
    EXPECT_FALSE(pDoc->SetZoom(19));
    EXPECT_EQ(pDoc->GetZoom(), 150);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Please specify a zoom value between 20% to 400%.",
                                                    "Please specify a zoom value between 20% to 400%."}));
    m_pHost->m_messages.clear();
    ASSERT_TRUE(CActEditorSession::Save("op1", true));
    ASSERT_EQ(m_pHost->Kinds(), std::vector<UINT>{WM_AE_SAVEXML});
    // The text sent at 150% is identical to the one sent at 100%, so the zoom is a matter of the
    // view and leaves no trace in what the host stores.
    EXPECT_EQ(m_pHost->m_messages[0].text, at100);
}

TEST_F(EditorTest, ReusingAWindowNeverOverwritesAModifiedOpenFragment)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("a", "int a;"));
    // The modified flag is what protects the window: taking it over now would lose text that the
    // host has not received.
    Doc("a")->SetModifiedFlag(TRUE);

    // Every window is open: the least recently used asks first, and a
    // cancelled question leaves it as it was and opens a new window.
    m_pBoxes->Answer(IDCANCEL);
    ASSERT_TRUE(
        CActEditorSession::OpenJavaFragment("int b;", false, DISPLAY_DESIGN, false, 5, false, m_pHost, "", "", "b"));
    EXPECT_EQ(m_pBoxes->GetCount(), 1);
    EXPECT_TRUE(Doc("a")->IsModified());
    EXPECT_EQ(Doc("a")->GetJavaCode(true), "int a;");
    // Two fragments mean that b got a window of its own and that a was not replaced.
    EXPECT_EQ(GetEditorProfile()->GetFragments().size(), 2u);

    // A closed fragment's window is taken over under the new name.
    ASSERT_TRUE(CActEditorSession::Close("a", true, true));
    // The pointer is taken before the takeover, since afterwards the name "a" leads nowhere.
    // Comparing it with what "c" finds shows that the same fragment object now carries the new
    // name.
    CFragment* pOld = GetEditorProfile()->FindFragment("a");
    ASSERT_TRUE(
        CActEditorSession::OpenJavaFragment("int c;", false, DISPLAY_DESIGN, false, 5, false, m_pHost, "", "", "c"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("a"));
    EXPECT_EQ(GetEditorProfile()->FindFragment("c"), pOld);
    // The taken-over fragment moves to the front of the list, which is kept by latest use. The
    // list still holds two entries, so nothing was added for c.
    EXPECT_EQ(GetEditorProfile()->GetFragments().front(), pOld);
    EXPECT_EQ(GetEditorProfile()->GetFragments().size(), 2u);
}

TEST_F(EditorTest, ExitSessionClosesTheOpenFragmentsAskingAndWritesTheSettings)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a;"));
    ASSERT_TRUE(OpenJava("op2", "int b;"));
    // Only op1 has something to save, so the one answer given below is enough for both fragments.
    Doc("op1")->SetModifiedFlag(TRUE);
    m_pHost->m_messages.clear();
    // Checked beforehand, so that finding the file after the exit proves that the exit wrote it.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    m_pBoxes->Answer(IDYES);
    CActEditorSession::ExitSession();
    EXPECT_EQ(m_pBoxes->GetCount(), 1);
    // At the session's end the host is not asked whether a fragment may close: WM_AE_QUERYCLOSE is
    // missing here. The "yes" for op1 leads to its save, which comes before its WM_AE_CLOSED,
    // while the unmodified op2 is closed without a save.
    EXPECT_EQ(m_pHost->m_messages,
              (std::vector<HostMessage>{
                  {WM_AE_CLOSED, "op2", ""}, {WM_AE_SAVEJAVA, "op1", "int a;"}, {WM_AE_CLOSED, "op1", ""}}));
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(GetSessionProfile(), nullptr);
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("op1"));
}

// A closed fragment's window is hidden, not destroyed; when the window that
// owns it goes, it goes too, and the session forgets it: the session's end
// and a new fragment under the same name do not reach the gone window.
TEST_F(EditorTest, AFragmentWindowTakenDownWithItsOwnerIsForgotten)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    // The frame's owner is the program's main window.
    auto* pOwner = new CFrameWnd;
    // Made with new because the frame window deletes itself when it is destroyed; the test must
    // not delete it as well.
    ASSERT_TRUE(pOwner->Create(nullptr, "Owner"));
    CWinThread* pThread = AfxGetThread();
    CWnd* pMain = pThread->m_pMainWnd;
    // The owner is picked while the fragment's frame is made, so the main window is exchanged just
    // for the opening.
    pThread->m_pMainWnd = pOwner;
    const bool bOpened =
        CActEditorSession::OpenJavaFragment("int a;", false, DISPLAY_DESIGN, false, 5, false, m_pHost, "", "", "op1");
    // Put back before the result is checked: a failing ASSERT leaves the test at once, and the
    // thread would then keep pointing at the test's own window.
    pThread->m_pMainWnd = pMain;
    ASSERT_TRUE(bOpened);
    CFragment* pFragment = GetEditorProfile()->FindFragment("op1");
    ASSERT_NE(pFragment, nullptr);
    // Without this check the null expected after the owner's end could also mean that there had
    // been no frame at all.
    ASSERT_NE(pFragment->GetTemplate()->GetFrame(), nullptr);
    ASSERT_TRUE(CActEditorSession::Close("op1", true, true));

    pOwner->DestroyWindow(); // deletes itself, and its owned windows with it
    // The fragment and its template outlive the window; what goes is the template's pointer to the
    // frame. With that pointer left standing, ExitSession below would work on a deleted window.
    EXPECT_EQ(pFragment->GetTemplate()->GetFrame(), nullptr);
    CActEditorSession::ExitSession();
    EXPECT_EQ(GetSessionProfile(), nullptr);
}

TEST_F(EditorTest, TheHostEditsAGraphicalFragmentsJavaAndSavesIt)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    tagCAEFRAGOPENSTRUCT record;
    record.strContent = CodeUnit("shipped_blocks.xml");
    // With this value the frame comes up on the Graphical tab, as checked below.
    record.nInitialTab = 1;
    record.strName = "op1";
    record.strLabel = "Halves";
    record.pHostWnd = m_pHost;
    ASSERT_TRUE(CActEditorSession::Open(record));
    CFragment* pFragment = GetEditorProfile()->FindFragment("op1");
    CActivityFrame* pFrame = pFragment->GetFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);

    // Leaving the Graphical tab translates through the console; a failure
    // keeps the tab.
    auto previous = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    // The probe reports no connection, so the translation fails, a box says why, and the frame
    // stays on the tab it was on.
    EXPECT_FALSE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    // Restored before anything else is checked, since the next switch to the Java tab needs the
    // probe that was there before.
    srvlink2::CDataManager::SetConnectionProbe(previous);
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Blockwright is unable to connect to Sysdesk."});
    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    CJavaView* pView = pFrame->GetJavaView();
    CString translated;
    pView->GetCode(translated);
    EXPECT_NE(translated.Find("generated by the console for a map."), -1) << translated.GetString();
    EXPECT_TRUE(pView->IsReadOnly());

    // Edit Code unlocks the text; the save goes to the host as Java.
    CActivityDoc* pDoc = pFragment->GetDocument();
    // Sends the command through the document's command routing, as a menu or toolbar would,
    // instead of calling the handler directly.
    pDoc->OnCmdMsg(CActivityDoc::ID_AE_EDITCODE, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(pView->IsReadOnly());
    // Once the Java can be edited, the graphical form would no longer match it, so the way back to
    // the Graphical tab is closed.
    EXPECT_FALSE(pFrame->IsGraphicalTabEnabled());
    pView->SetCode("int edited;");
    m_pHost->m_messages.clear();
    m_pBoxes->Answer(IDYES); // the question about giving up the automatic upgrade
    ASSERT_TRUE(CActEditorSession::Save("op1", false));
    // The fragment was opened from XML, yet the host receives WM_AE_SAVEJAVA with the edited text
    // and no XML beside it.
    EXPECT_EQ(m_pHost->m_messages, (std::vector<HostMessage>{{WM_AE_SAVEJAVA, "op1", "int edited;"}}));
    // The last box is the one wanted: the connection failure above has already put one in the
    // list.
    EXPECT_EQ(m_pBoxes->GetBoxes().back().text,
              "This was automatically generated code. If you modify the code, you cannot perform an automatic "
              "upgrade in the future. \nDo you still want to continue?");
}

// A custom map operation's activity (the sandbox sample's full name: two
// ports read, a constant, two blocks, a port written) opens as the host
// opens it for graphical editing: the Graphical tab is usable and shows the
// activity; the Java tab then shows the console's Java of it.
TEST_F(EditorTest, ACustomOperationsActivityShowsOnTheGraphicalTabAndAsJava)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    COperationCustom operation;
    operation.m_bAutoUpgrade = true;
    operation.m_strReferencedCode = CodeUnit("customer_fullname.xml");
    // The destination shows up twice in the Java checked at the end: its full path in the heading
    // comment, and its last part as the attribute name in CustomerOut.set("FullName", ...).
    COperationBase::BOAttrPath destination;
    destination.m_strPath = "CustomerOut.FullName";
    destination.m_strAttrType = "String";
    operation.m_destination = destination;
    ASSERT_TRUE(CActEditorSession::OpenXmlMappingRule(&operation, DISPLAY_DESIGN, true, 5, false, m_pHost));
    // No name is passed to OpenXmlMappingRule; the fragment is known by the operation's own
    // identifier.
    CFragment* pFragment = GetEditorProfile()->FindFragment(operation.GetUniqueIdentifier());
    ASSERT_NE(pFragment, nullptr);
    CActivityFrame* pFrame = pFragment->GetFrame();
    ASSERT_NE(pFrame, nullptr);
    CActivityDoc* pDoc = pFragment->GetDocument();
    EXPECT_TRUE(pDoc->IsGraphical());
    EXPECT_EQ(pFrame->GetActiveTab(), CActivityFrame::TAB_GRAPHICAL);
    // The canvas shows the activity: its three ports, the constant, both
    // blocks and the five links between them are selectable controls.
    CCanvasView* pCanvas = pDoc->GetCanvasView();
    ASSERT_NE(pCanvas, nullptr);
    EXPECT_FALSE(pCanvas->GetCodeUnitId().IsEmpty());
    pCanvas->SelectAll();
    // Three ports, one constant, two blocks and five links: 3 + 1 + 2 + 5 = 11. A missing link or
    // a control that can't be selected would change the sum.
    EXPECT_EQ(pCanvas->GetSelection().GetSize(), 11);
    pCanvas->DeselectAll();

    ASSERT_TRUE(pFrame->ActivateTab(CActivityFrame::TAB_JAVA));
    CString java;
    pFrame->GetJavaView()->GetCode(java);
    // Each line is searched for on its own, so the test does not depend on the text between them,
    // and a failure names the missing line and prints the whole Java.
    for (const char* pszLine : {"// CustomerOut.FullName: generated by the console for a map.",
                                "Object Customer_FirstName = Customer.get(\"FirstName\");", "Object constant1 = \" \";",
                                "Object result2 = String.valueOf(result1) + String.valueOf(Customer_LastName);",
                                "CustomerOut.set(\"FullName\", result2);"})
        EXPECT_NE(java.Find(pszLine), -1) << pszLine << "\n" << java.GetString();
    // Ends the session while the operation, a local of this test, still exists, so that no open
    // fragment outlives the operation it was opened for.
    CActEditorSession::ExitSession();
}

TEST_F(EditorTest, FindAndReplaceWorksOnAnEditableJavaTabOnly)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a = b + b;", true));
    tagCAEFRAGFINDREPLACE record;
    record.strFind = "b";
    record.strReplace = "c";
    // With this action both occurrences are replaced in one call: "b + b" becomes "c + c".
    record.nAction = 2;
    EXPECT_FALSE(CActEditorSession::FindAndReplace(record, "op1")); // generated: locked
    EXPECT_FALSE(CActEditorSession::FindAndReplace(record, "none"));
    // Opening under the same name again with the last argument false replaces the locked text by
    // one that can be edited, and the same record now works.
    ASSERT_TRUE(OpenJava("op1", "int a = b + b;", false));
    EXPECT_TRUE(CActEditorSession::FindAndReplace(record, "op1"));
    EXPECT_EQ(Doc("op1")->GetJavaCode(true), "int a = c + c;");
    // Text that is not found answers false, so the result alone does not tell a locked or unknown
    // fragment from a search without a match.
    record.nAction = 0;
    record.strFind = "zzz";
    EXPECT_FALSE(CActEditorSession::FindAndReplace(record, "op1"));
}

} // namespace
