// The template-definition window: its document template opens the view in
// an MDI frame offscreen; the view holds the sheet of the four pages, which
// reads the fixture template; Apply writes, Revert reads again, closing with
// changes asks, and the buttons follow the window's size.
#include "portstest_p.h"

#include <flowwrightdiagram/cflowwrightdoctemplates.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightsheet/cflowwrighttemplview.h>
#include <flowwrightsheet/ctemplateproppage.h>
#include <flowwrightsheet/ctmplproppagedeclaration.h>
#include <flowwrightsheet/ctmplproppagegeneral.h>
#include <flowwrightsheet/ctmplproppageports.h>
#include <flowwrightsheet/ctmplpropsheet.h>

#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightserver/cflowwrightregistry.h>

#include "flowwrightsheetres.h"

#include <afx/cmdiframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/cwinapp.h>
#include <toolkit/secmdiframewnd.h>

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <string>

using flowwright::CFlowwrightTemplDoc;
using flowwright::CFlowwrightTemplTemplate;
using flowwright::CFlowwrightTemplView;
using flowwright::CSECMDIChildWnd;
using flowwright::CTmplPropSheet;

namespace flowwrighttest {
namespace {

// Opens the template-definition window through the application's document templates inside a real
// MDI main frame, types into its general page, presses its buttons and compares the controls with
// the stored template document. DefinitionWindow makes its own main frame the application's main
// window for the length of a test and then puts the previous one back; its base decides whether
// the host has a server. Tests start with Open, which returns the view, and reach the sheet and
// its pages from there. Pump runs after opening, clicking and closing, so that queued events are
// handled before anything is checked.
void Pump()
{
    // Handling one batch of events can queue more, so several passes are made; the fixed number
    // keeps the loop from running on if events never stop.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The application's template of the template-definition window, made once.
void AddDefinitionTemplate()
{
    // The initialiser of a local static runs once per program run. The application outlives the
    // single test, so adding the template in every SetUp would pile up several for the same
    // window.
    static const bool added = [] {
        TestApp().AddDocTemplate(new CFlowwrightTemplTemplate(182, RUNTIME_CLASS(CFlowwrightTemplDoc),
                                                              RUNTIME_CLASS(CSECMDIChildWnd),
                                                              RUNTIME_CLASS(CFlowwrightTemplView)));
        return true;
    }();
    (void)added;
}

// An MDI main frame as the application's main window around the window of
// the fixture template's definition.
template <class Base> class DefinitionWindow : public Base {
protected:
    void SetUp() override
    {
        // Makes the host and loads its template document, which the window reads when it opens.
        Base::SetUp();
        flowwright::CFlowwrightRegistry().CleanUp();
        AddDefinitionTemplate();
        // Not deleted by this class: an MFC frame deletes itself once its window is destroyed,
        // which TearDown sees to.
        m_pMain = new SECMDIFrameWnd;
        ASSERT_TRUE(m_pMain->LoadFrame(0));
        m_pMain->MoveWindow(0, 0, 1000, 760);
        m_pMain->ShowWindow(SW_SHOWNORMAL);
        // TestApp is shared by the tests, so its main window is remembered here and restored in
        // TearDown.
        m_pPreviousMain = TestApp().m_pMainWnd;
        TestApp().m_pMainWnd = m_pMain;
    }

    void TearDown() override
    {
        {
            CModalScript script; // an unexpected question is answered, not waited for
            // The documents close while the main frame and the host still exist, since their views
            // live in the one and work on the template held by the other.
            TestApp().CloseAllDocuments(TRUE);
            Pump();
        }
        // Restored before the frame is destroyed, so that the application is not left pointing at
        // a window that is gone.
        TestApp().m_pMainWnd = m_pPreviousMain;
        if (m_pMain != nullptr)
            m_pMain->DestroyWindow();
        flowwright::CFlowwrightRegistry().CleanUp();
        Base::TearDown();
    }

    // Returns null when no document opens or when its first view is of another class, so callers
    // assert the result before using it. While the window is open, a second call leads back to it
    // instead of making another.
    CFlowwrightTemplView* Open()
    {
        CDocument* pDoc = TestApp().OpenDocumentFile("Template Definitions");
        Pump();
        if (pDoc == nullptr)
            return nullptr;
        POSITION pos = pDoc->GetFirstViewPosition();
        return dynamic_cast<CFlowwrightTemplView*>(pDoc->GetNextView(pos));
    }

    int OpenWindows() const { return static_cast<int>(m_pMain->GetMdiArea()->subWindowList().size()); }

    // Sets the text and then sends the change notification an edit control gives its parent, as
    // typing would. The template document stays as it was until the change is applied.
    static void TypeDescription(CFlowwrightTemplView& view, const char* pszText)
    {
        flowwright::CTmplPropPageGeneral& page = view.GetSheet()->GetGeneralPage();
        page.SetDlgItemText(IDC_TMPL_DESCRIPTION, pszText);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TMPL_DESCRIPTION, EN_CHANGE),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_TMPL_DESCRIPTION)->GetSafeHwnd()));
    }

    // The click may close the window that wnd belongs to, so wnd is not touched once the message
    // has been sent.
    static void Click(CWnd& wnd, int nId)
    {
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(wnd.GetDlgItem(nId)));
        Pump();
    }

    // Reads the description from the host's document, not from the edit field; the other four
    // values are read only because the call returns them together.
    std::string StoredDescription()
    {
        CString strName, strDescription, strLevel, strPackage, strLongLived;
        this->m_pHost->m_dom.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
        return strDescription.GetString();
    }

    // A button that does not exist counts as disabled.
    static bool ApplyEnabled(CFlowwrightTemplView& view)
    {
        CWnd* pApply = view.GetDlgItem(IDC_DEFINITION_APPLY);
        return pApply != nullptr && pApply->IsWindowEnabled();
    }

    SECMDIFrameWnd* m_pMain = nullptr;
    CWnd* m_pPreviousMain = nullptr;
};

using TemplateDefinition = DefinitionWindow<SheetPagesTest>;
using TemplateDefinitionConsole = DefinitionWindow<SheetPagesConsoleTest>;

TEST_F(TemplateDefinition, OpensWithTheFourPagesReadFromTheTemplate)
{
    CFlowwrightTemplView* pView = Open();
    ASSERT_NE(pView, nullptr);
    CTmplPropSheet* pSheet = pView->GetSheet();
    ASSERT_NE(pSheet, nullptr);
    EXPECT_EQ(pSheet->GetParent(), pView);
    ASSERT_EQ(pSheet->GetPageCount(), 4);
    // In page order, so that the index matches GetPage: 0 is the general page and 3 the ports
    // page.
    const UINT titles[] = {IDS_TAB_GENERAL, IDS_TAB_DECLARATIONS, IDS_TAB_GUI_PROPERTIES, IDS_TAB_PORTS};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(pSheet->GetPage(i)->GetCaption().GetString()), SheetText(titles[i])) << i;
        EXPECT_NE(pSheet->GetPage(i)->GetSafeHwnd(), nullptr) << "every page is made at once";
    }
    EXPECT_EQ(pSheet->GetActiveIndex(), 0);
    CString strDescription;
    pSheet->GetGeneralPage().GetDlgItemText(IDC_TMPL_DESCRIPTION, strDescription);
    EXPECT_EQ(std::string(strDescription.GetString()), "Orders from the shop");
    EXPECT_EQ(pSheet->GetPortsPage().GetGrid().GetRowCount(), 2u);
    EXPECT_EQ(std::string(pView->GetDocument()->GetTitle().GetString()), SheetText(IDS_TEMPLATE_DEFINITION_TITLE));
    // Nothing to apply yet: without a server the ports are not checked.
    EXPECT_FALSE(ApplyEnabled(*pView));
    EXPECT_FALSE(pSheet->IsModified());
    // The same name again activates the open window.
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(OpenWindows(), 1);
    SavePicture(*pView, "flowwright-template-definition");
}

TEST_F(TemplateDefinition, ApplyWritesTheTemplateAndRevertReadsItAgain)
{
    CFlowwrightTemplView* pView = Open();
    ASSERT_NE(pView, nullptr);
    TypeDescription(*pView, "Orders, checked");
    EXPECT_TRUE(ApplyEnabled(*pView));
    EXPECT_TRUE(pView->GetSheet()->IsModified());
    // Typing alone has only marked the sheet as modified; the document keeps the old text until
    // Apply.
    EXPECT_EQ(StoredDescription(), "Orders from the shop");
    Click(*pView, IDC_DEFINITION_APPLY);
    EXPECT_EQ(StoredDescription(), "Orders, checked");
    EXPECT_FALSE(ApplyEnabled(*pView));

    TypeDescription(*pView, "Typed, then reverted");
    Click(*pView, IDC_DEFINITION_REVERT);
    CString strDescription;
    pView->GetSheet()->GetGeneralPage().GetDlgItemText(IDC_TMPL_DESCRIPTION, strDescription);
    // Revert goes back to what the document holds now, the text applied above, and not to the
    // description first loaded from the file.
    EXPECT_EQ(std::string(strDescription.GetString()), "Orders, checked");
    EXPECT_FALSE(ApplyEnabled(*pView));
}

TEST_F(TemplateDefinition, APageThatRefusesBecomesActiveAndNothingIsWritten)
{
    CFlowwrightTemplView* pView = Open();
    ASSERT_NE(pView, nullptr);
    CTmplPropSheet* pSheet = pView->GetSheet();
    // Starts from the ports page, so that the change to page 0 below can only come from the
    // refusal.
    pSheet->SetActivePage(3);
    // The quotation marks are what makes the general page refuse the text.
    TypeDescription(*pView, "Say \"hello\"");
    CModalScript script;
    Click(*pView, IDC_DEFINITION_APPLY);
    const std::vector<std::string> boxes = BoxTexts(script);
    // The second box says that the general page refused; the one before it is only counted.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], SheetText(IDS_GENERAL_PAGE_REFUSED));
    EXPECT_EQ(pSheet->GetActiveIndex(), 0);
    EXPECT_EQ(StoredDescription(), "Orders from the shop");
    EXPECT_TRUE(ApplyEnabled(*pView)) << "still to apply";
}

// Closing with changes not applied: what each answer does.
TEST_F(TemplateDefinition, ClosingWithChangesAsksOnceAndEachAnswerDoesItsPart)
{
    // One answer to the question, whether the window is still open afterwards, and the description
    // the document then holds.
    struct Case {
        int nAnswer;
        bool bOpenAfter;
        const char* pszStored;
    };
    const Case cases[] = {
        {IDNO, false, "Orders from the shop"},
        {IDCANCEL, true, "Orders from the shop"},
        {IDYES, false, "Changed and kept"},
    };
    for (const Case& c : cases) {
        // The rounds share one host, so the template is loaded afresh and no round sees what an
        // earlier one stored.
        ASSERT_TRUE(LoadFixtureTemplate(m_pHost->m_dom));
        CFlowwrightTemplView* pView = Open();
        ASSERT_NE(pView, nullptr);
        TypeDescription(*pView, "Changed and kept");
        {
            CModalScript script;
            // The question appears while the click is being handled, so its answer has to be
            // waiting beforehand.
            script.Answer(c.nAnswer);
            Click(*pView, IDC_DEFINITION_CLOSE);
            Pump();
            const std::vector<std::string> boxes = BoxTexts(script);
            ASSERT_EQ(boxes.size(), 1u) << c.nAnswer << ": one question, none from the document after";
            EXPECT_EQ(boxes[0], SheetText(IDS_APPLY_DEFINITION_CHANGES));
        }
        EXPECT_EQ(OpenWindows(), c.bOpenAfter ? 1 : 0) << c.nAnswer;
        EXPECT_EQ(StoredDescription(), c.pszStored) << c.nAnswer;
        // After Cancel the window is still open with its change. It is closed here through its
        // frame instead of the button, and No drops the change; left open, it would be handed back
        // by the next round's Open.
        if (c.bOpenAfter) {
            CModalScript script;
            script.Answer(IDNO);
            pView->GetParentFrame()->SendMessage(WM_CLOSE);
            Pump();
            EXPECT_EQ(BoxTexts(script).size(), 1u) << "the document asks the view's question";
            EXPECT_EQ(OpenWindows(), 0);
        }
    }
}

TEST_F(TemplateDefinition, TheButtonsKeepTheSmallestLayoutInASmallWindow)
{
    CFlowwrightTemplView* pView = Open();
    ASSERT_NE(pView, nullptr);
    // Gives a window's rectangle in the view's client coordinates, the ones LayOut places the
    // controls in.
    const auto rectOf = [pView](CWnd* pWnd) {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        pView->ScreenToClient(&rect);
        return rect;
    };
    CWnd* pMargin = pView->GetDlgItem(IDC_DEFINITION_MARGIN);
    ASSERT_NE(pMargin, nullptr);
    // The margin is taken from where the marker control stands, so the expected values hold
    // whatever its width in pixels.
    const int m = rectOf(pMargin).left;
    // cx and cy are the size handed to LayOut, w and h the size the layout is expected to use.
    struct Size {
        int cx, cy, w, h;
    };
    // 900 by 700 is used as given. 400 by 300 is too small and is laid out as 580 by 470: Revert
    // is centred on 290, not 200, and the buttons end at 470 less the margin, below the visible
    // part.
    for (const Size& size : {Size{900, 700, 900, 700}, Size{400, 300, 580, 470}}) {
        pView->LayOut(size.cx, size.cy);
        const CRect revert = rectOf(pView->GetDlgItem(IDC_DEFINITION_REVERT));
        const CRect apply = rectOf(pView->GetDlgItem(IDC_DEFINITION_APPLY));
        const CRect close = rectOf(pView->GetDlgItem(IDC_DEFINITION_CLOSE));
        EXPECT_LE(std::abs(revert.left + revert.Width() / 2 - size.w / 2), 1) << size.cx;
        EXPECT_EQ(apply.bottom, size.h - m) << size.cx;
        EXPECT_EQ(close.bottom, size.h - m) << size.cx;
        EXPECT_LT(apply.right, revert.left);
        EXPECT_LT(revert.right, close.left);
        const CRect sheet = rectOf(pView->GetSheet());
        EXPECT_EQ(sheet.left, m);
        EXPECT_EQ(sheet.top, m);
        EXPECT_EQ(sheet.Width(), size.w - 2 * m) << size.cx;
        // The sheet starts one margin down and ends one margin above the buttons. With a margin of
        // 10 and Apply's top at 437, it runs from 10 to 427 and is 417 high.
        EXPECT_EQ(sheet.Height(), apply.top - 2 * m) << size.cx;
    }
}

TEST_F(TemplateDefinitionConsole, PortsOutOfDateAreWrittenBackOnOpeningAndApplyStaysOff)
{
    // In place before Open, because the ports are refreshed while the window opens and a box shown
    // then would have to be caught.
    CModalScript script;
    CFlowwrightTemplView* pView = Open();
    ASSERT_NE(pView, nullptr);
    // The fixture's Source port still has Order's verb Delete, which the
    // server no longer has: the refreshed ports go into the template at once.
    flowwright::CTrigPorts ports;
    // Read from the document without any click on Apply, so what is found here was written by the
    // opening itself.
    m_pHost->m_dom.ReadPorts(ports);
    ASSERT_EQ(ports.GetCount(), 2);
    CStringList verbs;
    ASSERT_TRUE(ports.GetPortVerbs(0, verbs));
    EXPECT_EQ(verbs.Find("Delete"), nullptr);
    EXPECT_NE(verbs.Find("Retrieve"), nullptr);
    const CString strGenerated = m_pHost->m_dom.GetGeneratedVars();
    // The generated variables are written along with the ports: port Source of type Order gives
    // the variable SourceBusObj.
    EXPECT_NE(std::string(strGenerated.GetString()).find("BusObj SourceBusObj = new BusObj(\"Order\");"),
              std::string::npos)
        << strGenerated.GetString();
    // The declarations page has to show the new section too, not just the document.
    EXPECT_NE(
        std::string(pView->GetSheet()->GetDeclarationPage().GetPortsSectionText().GetString()).find("SourceBusObj"),
        std::string::npos);
    // The refreshed ports are already stored, so they do not count as a change still to apply.
    EXPECT_FALSE(ApplyEnabled(*pView));
    // The refresh on opening tells nothing, neither the ports it changed
    // nor its outcome.
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{});
}

} // namespace
} // namespace flowwrighttest
