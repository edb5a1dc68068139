// The document templates and the child frames in an MDI frame, offscreen:
// which template claims a name, an open name activating its window, the
// messages window reading the template's messages and storing edits on
// close without asking, its grid at three quarters of the frame, and the
// setting "Child Frame Maximized" for the first frame only.
#include "diagramtest_p.h"

#include <flowwrightdiagram/cflowwrightdoctemplates.h>
#include <flowwrightdiagram/cmessagesdoc.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightdiagram/cxmldoc.h>
#include <flowwrightdiagram/cxmlview.h>
#include <flowwrightserver/cflowwrightregistry.h>
#include <utils/usermsg.h>
#include <utils/usermsgview.h>

#include <afx/cdc.h>
#include <afx/cdocument.h>
#include <afx/cedit.h>
#include <afx/crect.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>
#include <afx/msgboxscript.h>
#include <toolkit/secmdiframewnd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using flowwright::CFlowwrightDocTemplate;
using flowwright::CFlowwrightTemplMessage;
using flowwright::CFlowwrightTemplTemplate;
using flowwright::CMessagesDoc;
using flowwright::CSECMDIChildWnd;
using flowwright::CUserMsgMDIChildWnd;
using flowwright::CXMLDoc;
using flowwright::CXMLTemplate;
using flowwright::CXMLView;
using flowwrighttest::CRecordingHost;

// Stand-ins for the diagram and template-definition documents and views:
// they read nothing and draw their name.
class CTestDiagramDoc : public CDocument {
    // The DYNCREATE pair gives the class a CRuntimeClass that can construct it, which is how a
    // document template makes its documents from RUNTIME_CLASS alone.
    DECLARE_DYNCREATE(CTestDiagramDoc)
public:
    // Names such as "Order" are no files on disk, so the base class's reading of a file must not
    // run; TRUE lets the template go on and show the window.
    BOOL OnOpenDocument(LPCTSTR) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CTestDiagramDoc, CDocument)

class CTestDiagramView : public CView {
    DECLARE_DYNCREATE(CTestDiagramView)
public:
    // The path name is the name the document was opened with, so a saved picture shows which
    // document each window holds.
    void OnDraw(CDC* pDC) override { pDC->TextOut(10, 10, GetDocument()->GetPathName()); }
};
IMPLEMENT_DYNCREATE(CTestDiagramView, CView)

class CTestTemplDoc : public CDocument {
    DECLARE_DYNCREATE(CTestTemplDoc)
public:
    BOOL OnOpenDocument(LPCTSTR) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CTestTemplDoc, CDocument)

class CTestTemplView : public CView {
    DECLARE_DYNCREATE(CTestTemplView)
public:
    void OnDraw(CDC* pDC) override { pDC->TextOut(10, 10, "Template definition"); }
};
IMPLEMENT_DYNCREATE(CTestTemplView, CView)

namespace {

// Pumps events until done() holds, the time is up or 10000 passes are made. It tells the caller
// nothing about which of these ended it, so a test must check the awaited state itself afterwards.
// When done() holds at the start, no event is processed.
void PumpUntil(const std::function<bool()>& done, int nMilliseconds = 2000)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 10000 && !done() && timer.elapsed() < nMilliseconds; ++i)
        QApplication::processEvents();
}

// A fixed number of passes for work that has no simple end to wait for: an event posted while one
// pass runs is handled in a later one.
void Pump()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// The four templates as the application makes them, registered once with
// the test's application (which owns them).
struct Templates {
    CFlowwrightDocTemplate* pDiagram;
    CFlowwrightTemplTemplate* pDefinition;
    CFlowwrightTemplMessage* pMessages;
    CXMLTemplate* pXml;
};

// The static is filled on the first call, whichever test makes it, and later calls return the same
// four pointers. Making the templates in SetUp instead would register a further set with the
// application for each test, and several templates would then claim the same name.
const Templates& TheTemplates()
{
    static const Templates templates = [] {
        Templates t{};
        t.pDiagram = new CFlowwrightDocTemplate(181, RUNTIME_CLASS(CTestDiagramDoc), RUNTIME_CLASS(CSECMDIChildWnd),
                                                RUNTIME_CLASS(CTestDiagramView));
        t.pDefinition = new CFlowwrightTemplTemplate(182, RUNTIME_CLASS(CTestTemplDoc), RUNTIME_CLASS(CSECMDIChildWnd),
                                                     RUNTIME_CLASS(CTestTemplView));
        t.pMessages = new CFlowwrightTemplMessage(179, RUNTIME_CLASS(CMessagesDoc), RUNTIME_CLASS(CUserMsgMDIChildWnd),
                                                  RUNTIME_CLASS(CUserMsgView));
        t.pXml = new CXMLTemplate(128, RUNTIME_CLASS(CXMLDoc), RUNTIME_CLASS(CSECMDIChildWnd), RUNTIME_CLASS(CXMLView));
        CWinApp& app = flowwrighttest::TestApp();
        app.AddDocTemplate(t.pDiagram);
        app.AddDocTemplate(t.pDefinition);
        app.AddDocTemplate(t.pMessages);
        app.AddDocTemplate(t.pXml);
        return t;
    }();
    return templates;
}

// An MDI main frame, offscreen, as the application's main window; a
// template document with two messages; the registry of this test's own.
class ChildFrames : public ::testing::Test {
protected:
    // The order matters: the registry is emptied and the first activation reset before any child
    // frame exists, since both decide whether a frame opens maximised and both outlast a single
    // test.
    void SetUp() override
    {
        flowwright::CFlowwrightRegistry().CleanUp();
        CSECMDIChildWnd::ResetFirstActivation();
        TheTemplates();
        // The frame is made with new and never deleted here: as an MFC frame window it deletes
        // itself when TearDown destroys its window.
        m_pMain = new SECMDIFrameWnd;
        ASSERT_TRUE(m_pMain->LoadFrame(0));
        m_pMain->MoveWindow(0, 0, 900, 640);
        m_pMain->ShowWindow(SW_SHOWNORMAL);
        // Document templates put their child frames into the application's main window, so it must
        // be set before the first Open. The previous one is kept so that no pointer to this test's
        // frame stays behind in the shared application.
        m_pPreviousMain = flowwrighttest::TestApp().m_pMainWnd;
        flowwrighttest::TestApp().m_pMainWnd = m_pMain;

        // The template lives in the host's DOM. The messages window reads it from there and stores
        // into it, so tests read the DOM again to see what was really written.
        ASSERT_TRUE(m_host.m_dom.NewTemplate("Orders", "The order template"));
        CUserMsgs msgs;
        // Tests rely on this order and these texts: key 1000 becomes the first message row of the
        // grid and key 1001 the second.
        CUserMsg first(1000, "Order %1 not found", "The order id is unknown");
        CUserMsg second(1001, "Customer %1 blocked", "");
        msgs.Add(first);
        msgs.Add(second);
        msgs.SetCommonComment("Messages of the order template");
        m_host.m_dom.WriteMessages(msgs);
    }

    // Documents close first, while their main frame and the host still exist, and the pump lets
    // the closing of their windows finish. Only then is the old main window put back and the frame
    // destroyed. The registry is emptied last, so a setting made by a test does not reach the next
    // one.
    void TearDown() override
    {
        flowwrighttest::TestApp().CloseAllDocuments(TRUE);
        Pump();
        flowwrighttest::TestApp().m_pMainWnd = m_pPreviousMain;
        if (m_pMain != nullptr)
            m_pMain->DestroyWindow();
        flowwright::CFlowwrightRegistry().CleanUp();
    }

    // Opens by name through the application, so the registered templates compete for it as they do
    // for a user's choice. The pump lets activation and layout settle before the test looks at the
    // window. The result may be null and callers check it.
    CDocument* Open(const char* pszName)
    {
        CDocument* pDoc = flowwrighttest::TestApp().OpenDocumentFile(pszName);
        Pump();
        return pDoc;
    }

    // Goes by the document's first view. GetParentFrame climbs the parents up to the next frame,
    // so this also works for the messages window, whose views sit inside a splitter.
    static CFrameWnd* FrameOf(CDocument* pDoc)
    {
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pDoc->GetNextView(pos);
        return pView != nullptr ? pView->GetParentFrame() : nullptr;
    }

    // The child frame's widget is the content of a QMdiSubWindow; size and maximised state belong
    // to that outer window, hence the step to the parent widget. The cast gives null when the
    // parent is something else.
    static QMdiSubWindow* SubWindowOf(CDocument* pDoc)
    {
        CFrameWnd* pFrame = FrameOf(pDoc);
        return pFrame != nullptr ? qobject_cast<QMdiSubWindow*>(pFrame->GetWidget()->parentWidget()) : nullptr;
    }

    // Counts the sub windows the MDI area still holds; tests wait for 0 to know that a close has
    // gone through.
    int OpenWindows() const { return static_cast<int>(m_pMain->GetMdiArea()->subWindowList().size()); }

    CRecordingHost m_host;
    SECMDIFrameWnd* m_pMain = nullptr;
    CWnd* m_pPreviousMain = nullptr;
};

TEST_F(ChildFrames, EachNameGoesToTheTemplateThatClaimsIt)
{
    const Templates& t = TheTemplates();
    // The order must be that of the confidence array in Case, since the loop below pairs them by
    // index.
    CDocTemplate* const templates[] = {t.pDiagram, t.pDefinition, t.pMessages, t.pXml};
    using C = CDocTemplate::Confidence;
    // A native match outranks a foreign one when the application chooses a template, so the one
    // template that answers native gets the document.
    constexpr C kNative = CDocTemplate::yesAttemptNative;
    constexpr C kStandard = CDocTemplate::yesAttemptForeign;
    struct Case {
        const char* pszName;
        C confidence[4]; // diagram, definition, messages, XML
        CRuntimeClass* pDocClass;
    };
    // Each row has exactly one native answer; the diagram template takes the names the other three
    // leave. "Template Definitions.Template Messages" has the title "Template Definitions" and the
    // extension "Template Messages": the definition template goes by the title and wins, and the
    // messages template does not count the extension.
    const Case cases[] = {
        {"Order", {kNative, kStandard, kStandard, kStandard}, RUNTIME_CLASS(CTestDiagramDoc)},
        {"Order.SubDiagram_3", {kNative, kStandard, kStandard, kStandard}, RUNTIME_CLASS(CTestDiagramDoc)},
        {"Template Definitions", {kStandard, kNative, kStandard, kStandard}, RUNTIME_CLASS(CTestTemplDoc)},
        {"Template Messages", {kStandard, kStandard, kNative, kStandard}, RUNTIME_CLASS(CMessagesDoc)},
        // The title is the text before the last '.', the extension from it.
        {"My Template Definitions.Sub_1", {kStandard, kNative, kStandard, kStandard}, RUNTIME_CLASS(CTestTemplDoc)},
        {"Template Messages.S_2", {kStandard, kStandard, kNative, kStandard}, RUNTIME_CLASS(CMessagesDoc)},
        {"Order.Sub_xml", {kStandard, kStandard, kStandard, kNative}, RUNTIME_CLASS(CXMLDoc)},
        {"/tmp/fw/Orders.xml", {kStandard, kStandard, kStandard, kNative}, RUNTIME_CLASS(CXMLDoc)},
        // Only an extension names XML, and only in lower case.
        {"xml.Order", {kNative, kStandard, kStandard, kStandard}, RUNTIME_CLASS(CTestDiagramDoc)},
        {"Orders.XML", {kNative, kStandard, kStandard, kStandard}, RUNTIME_CLASS(CTestDiagramDoc)},
        {"Template Definitions.Template Messages",
         {kStandard, kNative, kStandard, kStandard},
         RUNTIME_CLASS(CTestTemplDoc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (int i = 0; i < 4; ++i) {
            // A pointer that is neither null nor valid, never dereferenced: only if MatchDocType
            // writes null itself does the check below pass.
            CDocument* pMatch = reinterpret_cast<CDocument*>(1);
            EXPECT_EQ(templates[i]->MatchDocType(c.pszName, pMatch), c.confidence[i]) << "template " << i;
            EXPECT_EQ(pMatch, nullptr);
        }
        CDocument* pDoc = Open(c.pszName);
        ASSERT_NE(pDoc, nullptr);
        EXPECT_TRUE(pDoc->IsKindOf(c.pDocClass));
        // Closed before the next name is tried, so that each row is matched with no document open
        // and none can answer yesAlreadyOpen.
        pDoc->OnCloseDocument();
        Pump();
    }
}

TEST_F(ChildFrames, AnOpenNameActivatesItsWindow)
{
    CDocument* pDefinitions = Open("Template Definitions");
    ASSERT_NE(pDefinitions, nullptr);
    CDocument* pDiagram = Open("Order");
    ASSERT_NE(pDiagram, nullptr);
    // The window opened last is the active one. This is the starting point for the later check
    // that opening the definitions again brings the other window to the front.
    EXPECT_EQ(m_pMain->MDIGetActive(), FrameOf(pDiagram));

    const Templates& t = TheTemplates();
    CDocument* pMatch = nullptr;
    // The same name now gives yesAlreadyOpen together with the open document. The answer comes
    // only from the template that holds the document: the diagram template still says foreign to
    // it.
    EXPECT_EQ(t.pDefinition->MatchDocType("Template Definitions", pMatch), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(pMatch, pDefinitions);
    EXPECT_EQ(t.pDiagram->MatchDocType("Template Definitions", pMatch), CDocTemplate::yesAttemptForeign);
    EXPECT_EQ(t.pDiagram->MatchDocType("Order", pMatch), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(pMatch, pDiagram);

    // The second open returns the same document, leaves the count at 2 and moves the activation
    // from the diagram back to the definitions.
    EXPECT_EQ(Open("Template Definitions"), pDefinitions);
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(m_pMain->MDIGetActive(), FrameOf(pDefinitions));
    EXPECT_TRUE(flowwrighttest::SavePicture(*m_pMain, "frames_definitions"));
}

TEST_F(ChildFrames, TheMessagesWindowReadsAndStoresTheTemplatesMessages)
{
    auto* pDoc = dynamic_cast<CMessagesDoc*>(Open("Template Messages"));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(std::string(pDoc->GetTitle().GetString()), "Template Messages");
    // Exactly two status texts: one announces the reading and the empty one clears the line again.
    ASSERT_EQ(m_host.m_statusTexts.size(), 2u);
    EXPECT_EQ(m_host.m_statusTexts[0], "Reading the template's messages...");
    EXPECT_EQ(m_host.m_statusTexts[1], "");
    // Filling the grid and the comment must not count as an edit, or closing an untouched window
    // would write to the template.
    EXPECT_FALSE(pDoc->IsModified());

    auto* pFrame = dynamic_cast<CUserMsgMDIChildWnd*>(FrameOf(pDoc));
    ASSERT_NE(pFrame, nullptr);
    // The splitter has the grid in its upper pane and the common comment in its lower one. GetPane
    // returns a plain window, so the casts also check the class of each view.
    auto* pGrid = dynamic_cast<CUserMsgView*>(pFrame->GetSplitter().GetPane(0, 0));
    auto* pComment = dynamic_cast<CUserMsgCommentView*>(pFrame->GetSplitter().GetPane(1, 0));
    ASSERT_NE(pGrid, nullptr);
    ASSERT_NE(pComment, nullptr);
    EXPECT_EQ(pFrame->GetActiveView(), pGrid);
    // Two messages and the end row.
    ASSERT_EQ(pGrid->GetRowCount(), 3u);
    // Row 0 is the header, so message n stands in row n: key 1000 in row 1, the body of 1001 in
    // row 2, and the end row is row 3.
    EXPECT_EQ(std::string(pGrid->GetValueRowCol(1, CUserMsgView::colKey).GetString()), "1000");
    EXPECT_EQ(std::string(pGrid->GetValueRowCol(2, CUserMsgView::colBody).GetString()), "Customer %1 blocked");
    EXPECT_EQ(std::string(pComment->GetCommonComment().GetString()), "Messages of the order template");
    // The columns fill the grid's width as the frame first shows it.
    CRect gridClient;
    pGrid->GetClientRect(&gridClient);
    int nColumns = 0;
    // Starts at column 0 because the row header takes up width too.
    for (ROWCOL nCol = 0; nCol <= CUserMsgView::colComment; ++nCol)
        nColumns += pGrid->GetColWidth(nCol);
    // Keeps the next check meaningful: in a grid that was never laid out, columns and client area
    // could agree with both near zero. The 3 pixels there leave room for rounding in the column
    // widths.
    EXPECT_GT(gridClient.Width(), 200);
    EXPECT_NEAR(nColumns, gridClient.Width(), 3);
    EXPECT_TRUE(flowwrighttest::SavePicture(*m_pMain, "frames_messages"));

    // The user edits a message and the comment, then closes the window.
    pGrid->SetValueRange(CGridRange(2, CUserMsgView::colBody), "Customer %1 is blocked");
    pComment->GetEdit().SetWindowText("Edited comment");
    EXPECT_TRUE(pDoc->IsModified());
    // Made right before the close, so the count covers just the boxes the close brings up; 0 means
    // the edits were stored without a question.
    CMessageBoxScript boxes;
    pFrame->SendMessage(WM_CLOSE);
    // The sub window leaves the MDI area only as events are processed. The frame, its views and
    // the document must not be used after this point.
    PumpUntil([&] { return OpenWindows() == 0; });
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_EQ(boxes.GetCount(), 0);

    CUserMsgs stored;
    // Read from the DOM and not from the document, so this shows that the edits reached the
    // template. Key 1000 checks that the message left alone came through as well.
    m_host.m_dom.ReadMessages(stored);
    ASSERT_EQ(stored.GetSize(), 2);
    EXPECT_EQ(stored[0].GetMsgKey(), 1000);
    EXPECT_EQ(std::string(stored[1].GetMsgBody().GetString()), "Customer %1 is blocked");
    EXPECT_EQ(std::string(stored.GetCommonComment().GetString()), "Edited comment");
}

TEST_F(ChildFrames, AnUnchangedMessagesWindowWritesNothing)
{
    auto* pDoc = dynamic_cast<CMessagesDoc*>(Open("Template Messages"));
    ASSERT_NE(pDoc, nullptr);
    // Another writer changes the template's messages meanwhile.
    CUserMsgs other;
    CUserMsg seven(7, "Seven", "");
    other.Add(seven);
    // Key 7 replaces the two messages the window has loaded. If the close wrote its own copy back,
    // 1000 and 1001 would return and 7 would be gone, so a needless write cannot pass unseen.
    m_host.m_dom.WriteMessages(other);
    CMessageBoxScript boxes;
    FrameOf(pDoc)->SendMessage(WM_CLOSE);
    PumpUntil([&] { return OpenWindows() == 0; });
    EXPECT_EQ(boxes.GetCount(), 0);
    CUserMsgs stored;
    m_host.m_dom.ReadMessages(stored);
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(stored[0].GetMsgKey(), 7);
}

TEST_F(ChildFrames, TheMessageGridKeepsThreeQuartersOfTheFrame)
{
    CDocument* pDoc = Open("Template Messages");
    ASSERT_NE(pDoc, nullptr);
    auto* pFrame = dynamic_cast<CUserMsgMDIChildWnd*>(FrameOf(pDoc));
    ASSERT_NE(pFrame, nullptr);
    QMdiSubWindow* pSub = SubWindowOf(pDoc);
    ASSERT_NE(pSub, nullptr);
    // The heights go up and then down again, so the share must be worked out anew on each resize
    // and not just on growth.
    for (int nHeight : {300, 520, 410}) {
        SCOPED_TRACE(nHeight);
        pSub->resize(600, nHeight);
        Pump();
        CRect client;
        pFrame->GetClientRect(&client);
        int nCur = 0;
        int nMin = 0;
        pFrame->GetSplitter().GetRowInfo(0, nCur, nMin);
        // The product is taken before the division, which drops the fraction: a client height of
        // 391 gives 29325 / 100 = 293. The grid must round the same way, as the check allows no
        // difference.
        EXPECT_EQ(nCur, client.Height() * 75 / 100);
        EXPECT_EQ(nMin, 5);
        CRect grid;
        // GetRowInfo tells the height the splitter has noted for the row; the window rectangle
        // shows that the pane was really laid out to it.
        pFrame->GetSplitter().GetPane(0, 0)->GetWindowRect(&grid);
        EXPECT_EQ(grid.Height(), client.Height() * 75 / 100);
    }
    EXPECT_TRUE(flowwrighttest::SavePicture(*m_pMain, "frames_messages_resized"));
}

TEST_F(ChildFrames, OnlyTheFirstFrameOpensMaximised)
{
    struct Case {
        bool bSetting;
        bool bFirstMaximised;
    };
    // With the setting on, the first frame must open maximised and the second must not; with it
    // off, neither may.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.bSetting);
        flowwright::CFlowwrightRegistry().SetChildFrameMaximized(c.bSetting);
        // Makes the next frame count as the first again. Without it the second round would have no
        // first frame and would prove nothing about the setting.
        CSECMDIChildWnd::ResetFirstActivation();
        CDocument* pFirst = Open("Order");
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(SubWindowOf(pFirst), nullptr);
        EXPECT_EQ(SubWindowOf(pFirst)->isMaximized(), c.bFirstMaximised);
        if (c.bSetting) {
            EXPECT_TRUE(flowwrighttest::SavePicture(*m_pMain, "frames_maximised"));
        }
        pFirst->OnCloseDocument();
        // The first window must be gone before the next opens: a QMdiArea by default maximises the
        // next window activated while a maximised one is active, which would spoil the check on
        // the second frame.
        PumpUntil([&] { return OpenWindows() == 0; });
        // The next one opens as asked, whatever the setting.
        CDocument* pSecond = Open("Order.SubDiagram_2");
        ASSERT_NE(pSecond, nullptr);
        EXPECT_FALSE(SubWindowOf(pSecond)->isMaximized());
        pSecond->OnCloseDocument();
        PumpUntil([&] { return OpenWindows() == 0; });
    }
}

} // namespace
