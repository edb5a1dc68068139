// The options sheet on this test's own registry store: the Colors page's
// Apply writing "Diagram Colors" and recolouring a diagram window open in
// an MDI main frame, black and white, restored defaults cancelled, the
// Diagram page's notices, the General page's switches and the line-style
// combo.
#include <flowwrightoptions/cppcustompages.h>
#include <flowwrightoptions/cppcustomsheet.h>
#include <flowwrightoptions/optionnotices.h>

#include "flowwrightoptionsres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightdoctemplates.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztuniqid.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightserver/cflowwrightregistry.h>
#include <flowwrightsheet/cflowwrighttemplview.h>
#include <flowwrightsheet/ctmplproppagedeclaration.h>
#include <flowwrightsheet/ctmplpropsheet.h>

#include <utils/ztutilwinregistry.h>

#include <afx/clock.h>
#include <afx/cmdiframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <diagramkit/odcomponent.h>
#include <toolkit/secmdiframewnd.h>
#include <toolkit/secmultidoctemplate.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace flowwright;

namespace {

// Points at the local object in main, set before the tests run, so it is valid only while main
// runs.
CWinApp* g_pApp = nullptr;

// Handles Qt events until nMs milliseconds have passed, so that posted messages and repaints are
// done before a test looks at the result. Each pass is given at most about 5 ms, which keeps the
// overshoot small; with nMs at 0 no events are handled.
void Pump(int nMs = 20)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool SavePicture(CWnd& wnd, const char* pszName)
{
    QWidget* pWidget = wnd.GetWidget();
    // Grabs the whole top-level window around wnd, not the control alone, into gtest's temporary
    // directory. The result is false when there is no widget or the file cannot be written.
    return pWidget != nullptr &&
           pWidget->window()->grab().save(QString::fromStdString(testing::TempDir()) + pszName + ".png");
}

void Click(CWnd& wnd, int nId)
{
    CWnd* pButton = wnd.GetDlgItem(nId);
    auto* pWidget = pButton != nullptr ? qobject_cast<QAbstractButton*>(pButton->GetWidget()) : nullptr;
    // A missing control and one that is not a button both end up null here. The assertion leaves
    // only this helper: the calling test is marked failed but runs on.
    ASSERT_NE(pWidget, nullptr) << nId;
    pWidget->click();
}

std::string ReadFixture(const char* pszName)
{
    // The name is simply appended to the fixture directory, so a relative path such as
    // "../../../sheet/tests/fixtures/declarations.ztt" can reach another component's fixtures.
    return testsupport::ReadFile(std::string(FLOWWRIGHT_FIXTURES) + "/" + pszName);
}

// The host of the windows and the model; the open documents are those of
// the application's templates (the default) and of the test's diagram
// template, and every question for them is counted.
class CTestHost : public CFlowwrightDiagramHost, public CFlowwrightHost {
public:
    CTestHost()
    {
        // One object takes both host roles, so the windows and the model see the same colours and
        // template. The previous hosts are kept and put back by the destructor, which limits this
        // host to the life of its test.
        m_pPrevious = SetFlowwrightDiagramHost(this);
        m_pPreviousModelHost = SetFlowwrightHost(this);
    }
    ~CTestHost() override
    {
        SetFlowwrightHost(m_pPreviousModelHost);
        SetFlowwrightDiagramHost(m_pPrevious);
    }

    void ShowDiagramElement(const CString&, const CString&, const CString&) override {}
    // Keeps each help context it is given, so a test can tell from the last entry which page
    // became active.
    void SetHelpWindow(CWnd*, DWORD dwContextId) override { m_helpIds.push_back(dwContextId); }
    CZTTemplateDOM& GetTemplateDOM() override { return m_dom; }
    CZTServer* GetServer() override { return nullptr; }
    void SetStatusText(const CString&) override {}
    bool IsMainFrameActive() override { return true; }
    std::vector<CDocument*> GetOpenDocuments() override
    {
        // The count shows whether diagrams or definition views were notified: ApplyOption with a
        // known index and RefreshTemplateView each ask for the documents once per call, so 0 means
        // neither ran.
        ++m_nDocumentQueries;
        std::vector<CDocument*> documents = CFlowwrightDiagramHost::GetOpenDocuments();
        // The test's diagram template is not registered with the application, so the base class's
        // list lacks its documents and they are appended here. Without a template the loop is
        // skipped.
        POSITION pos = m_pTemplate != nullptr ? m_pTemplate->GetFirstDocPosition() : nullptr;
        while (pos != nullptr)
            documents.push_back(m_pTemplate->GetNextDoc(pos));
        return documents;
    }

    CZTUniqID& GetUniqID() override { return m_uniqID; }
    CDiagramColors& GetDiagramColors() override { return m_colors; }

    CZTTemplateDOM m_dom;
    CZTUniqID m_uniqID;
    CDiagramColors m_colors;
    // Not owned; the fixture sets it after making the template and clears it before freeing that
    // template.
    CDocTemplate* m_pTemplate = nullptr;
    int m_nDocumentQueries = 0;
    std::vector<DWORD> m_helpIds;

private:
    CFlowwrightDiagramHost* m_pPrevious = nullptr;
    CFlowwrightHost* m_pPreviousModelHost = nullptr;
};

// A fresh settings profile, the fixture template in the host's document and
// an offscreen MDI main frame with the diagram document template.
class OptionsSheet : public testing::Test {
protected:
    void SetUp() override
    {
        // Both stores are emptied before LoadColors runs below, so the host's colours start from
        // the defaults the tests compare with, such as 0xC0DCC0 for the action fill.
        CFlowwrightRegistry().CleanUp();
        CZTUtilWinRegistry().CleanUp();
        // A fixed time keeps results that depend on this clock the same from run to run; TearDown
        // passes nullptr to end it.
        AfxSetCurrentTimeSource([] { return static_cast<time_t>(1797368709); });
        const std::string text = ReadFixture("diagram.ztt");
        m_host.m_dom.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                              static_cast<int>(text.size()), false);
        // Seeded before the template's UIDs are registered, so the generator starts from the same
        // state in each test.
        m_host.m_uniqID.Seed(7);
        m_host.m_dom.RegisterAllUIDs(m_host.m_uniqID);
        CFlowwrightRegistry().LoadColors(m_host.m_colors);
        m_pMain = new SECMDIFrameWnd;
        m_pMain->LoadFrame(100);
        m_pMain->MoveWindow(0, 0, 1000, 760);
        // The application's main window is swapped for the test's frame and remembered, because
        // the application object outlives each test.
        m_pPreviousMain = g_pApp->m_pMainWnd;
        g_pApp->m_pMainWnd = m_pMain;
        m_pMain->ShowWindow(SW_SHOW);
        m_template.reset(new SECMultiDocTemplate(181, RUNTIME_CLASS(CFlowwrightDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                 RUNTIME_CLASS(CFlowwrightView)));
        // From here on the host's document list includes diagrams opened through this template.
        m_host.m_pTemplate = m_template.get();
        Pump();
    }

    void TearDown() override
    {
        // The sheet goes first, while the main frame it was created over and the documents it may
        // notify still exist.
        m_sheet.reset();
        {
            CModalScript script; // an unexpected question is answered, not waited for
            // Reaches documents of the templates registered with the application, such as the
            // template-definition window; m_template is not among them and closes its own
            // documents below.
            g_pApp->CloseAllDocuments(TRUE);
            Pump();
        }
        m_template->CloseAllDocuments(TRUE);
        // Cleared before the template is freed, so a late call of GetOpenDocuments does not walk a
        // dead template.
        m_host.m_pTemplate = nullptr;
        m_template.reset();
        Pump();
        // Put back before the frame is destroyed, so the application is not left pointing at a
        // window that is gone.
        g_pApp->m_pMainWnd = m_pPreviousMain;
        m_pMain->DestroyWindow();
        Pump();
        AfxSetCurrentTimeSource(nullptr);
        CFlowwrightRegistry().CleanUp();
        CZTUtilWinRegistry().CleanUp();
    }

    CFlowwrightDoc* OpenDiagram()
    {
        // The result is null when the document does not open or is of another class; callers
        // assert on it before use.
        auto* pDoc = dynamic_cast<CFlowwrightDoc*>(m_template->OpenDocumentFile("templates\\Order"));
        Pump();
        return pDoc;
    }

    // The sheet made modeless over the main frame, on the page.
    CPropertyPage* OpenSheet(int nPage)
    {
        // The sheet stays in m_sheet after this call, since Apply works on it and the returned
        // page belongs to it. An earlier sheet would be destroyed by this assignment.
        m_sheet = std::make_unique<CPPCustomSheet>(m_pMain);
        if (!m_sheet->Create(m_pMain))
            return nullptr;
        m_sheet->SetActivePage(nPage);
        Pump();
        return m_sheet->GetActivePage();
    }

    // The sheet's Apply button pressed and the press handled.
    void Apply()
    {
        ASSERT_TRUE(m_sheet->PressButton(PSBTN_APPLYNOW));
        Pump();
    }

    // Opens the well with a click and chooses the well's colour nIndex.
    static COLORREF ChooseColor(CPPCustomColors& page, int nId, int nIndex)
    {
        SECWellButtonCustom* pWell = page.GetWell(nId);
        EXPECT_NE(pWell, nullptr) << nId;
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded with EXPECT and the null case is left by hand.
        if (pWell == nullptr)
            return 0;
        Click(page, nId);
        EXPECT_TRUE(pWell->IsWellOpen()) << nId;
        if (pWell->IsWellOpen())
            pWell->ChooseWellColor(nIndex);
        // Taken from the well's colour table, whether or not the choice was accepted. A choice
        // that did not take therefore shows up when the caller compares this value with the page
        // or the registry.
        return SECWellButton::GetWellColor(nIndex);
    }

    static DWORD StoredColor(const char* pszName, int nDefault)
    {
        // The registry value is a signed int; the cast lets it compare with a COLORREF. With a
        // default of -1, a value that was never stored comes back as 0xFFFFFFFF, which no chosen
        // 24-bit colour equals.
        return static_cast<DWORD>(CFlowwrightRegistry().GetProfileIntA("Diagram Colors", pszName, nDefault));
    }

    // The fill colour of the drawing of the first symbol of the kind.
    static COLORREF DrawingFill(CFlowwrightDoc* pDoc, int nKind)
    {
        // Returned unchanged when the model has no symbol of the kind, or its first one has no
        // child besides ports and labels.
        COLORREF fill = 0xFFFFFFFF;
        // The callback returns true to go on to the next symbol and false to stop. Symbols of
        // other kinds are passed over, and the first match ends the walk even if it yields no
        // fill.
        pDoc->GetModel().ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
            if (pZT->GetKind() != nKind)
                return true;
            for (int i = 0; i < pComp->GetChildCount(); ++i) {
                CODComponent* pChild = pComp->GetChild(i);
                auto* pText = dynamic_cast<CODTextComponent*>(pChild);
                // Ports and label texts have colours of their own and are skipped; the first
                // remaining child counts as the drawing.
                if (dynamic_cast<CODPortComponent*>(pChild) != nullptr || (pText != nullptr && pText->IsLabel()))
                    continue;
                fill = pChild->GetFillColor();
                return false;
            }
            return false;
        });
        return fill;
    }

    CTestHost m_host;
    SECMDIFrameWnd* m_pMain = nullptr;
    std::unique_ptr<CDocTemplate> m_template;
    std::unique_ptr<CPPCustomSheet> m_sheet;
    CWnd* m_pPreviousMain = nullptr;
};

TEST_F(OptionsSheet, ColorsApplyWritesTheDiagramColoursAndRecoloursTheOpenDiagram)
{
    CFlowwrightDoc* pDoc = OpenDiagram();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_FALSE(pDoc->IsModified());
    // The starting colour is checked first, so that the later comparison proves a change made by
    // Apply.
    ASSERT_EQ(DrawingFill(pDoc, kKindAction), 0xC0DCC0u);
    auto* pPage = dynamic_cast<CPPCustomColors*>(OpenSheet(2));
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(m_host.m_helpIds.back(), CPPCustomColors::kHelpContext);
    ASSERT_EQ(pPage->GetColorItems().size(), 28u);
    EXPECT_EQ(pPage->GetWell(IDC_CLR_ACTION_FILL)->GetColor(), 0xC0DCC0u);

    const COLORREF background = ChooseColor(*pPage, IDC_CLR_BACKGROUND, 1);
    const COLORREF actionFill = ChooseColor(*pPage, IDC_CLR_ACTION_FILL, 12);
    // Both choices must differ from the defaults, or the checks after Apply would pass without
    // anything having been written or recoloured.
    ASSERT_NE(background, 0xFFFFFFu);
    ASSERT_NE(actionFill, 0xC0DCC0u);
    EXPECT_TRUE(pPage->IsPageModified());
    EXPECT_TRUE(SavePicture(*pPage, "flowwright-options-colors"));
    Apply();

    EXPECT_FALSE(pPage->IsPageModified());
    EXPECT_EQ(StoredColor("DiagramBackground", -1), background);
    EXPECT_EQ(StoredColor("NodeActionFill", -1), actionFill);
    // Every value is written, the unchanged ones too.
    EXPECT_EQ(StoredColor("NodeSplitFill", -1), 0xFFFF00u);
    EXPECT_EQ(StoredColor("LinkSytleService", -1), 2u);
    EXPECT_EQ(m_host.m_colors.GetFillColor(kColorAction), actionFill);
    // The open diagram follows at once; recolouring is no edit.
    EXPECT_EQ(pDoc->GetModel().GetBackgroundColor(), background);
    EXPECT_EQ(DrawingFill(pDoc, kKindAction), actionFill);
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(OptionsSheet, BlackAndWhiteShutsTheWellsAndKeepsTheStoredColours)
{
    CFlowwrightDoc* pDoc = OpenDiagram();
    ASSERT_NE(pDoc, nullptr);
    auto* pPage = dynamic_cast<CPPCustomColors*>(OpenSheet(2));
    ASSERT_NE(pPage, nullptr);
    // A colour chosen, then black and white: the wells show black and white.
    const COLORREF chosen = ChooseColor(*pPage, IDC_CLR_ACTION_FILL, 12);
    Click(*pPage, IDC_CLR_BLACK_AND_WHITE);
    SECWellButtonCustom* pWell = pPage->GetWell(IDC_CLR_ACTION_FILL);
    // The black-and-white set is named outright because nothing has been applied yet: the page
    // previews that set while the host's colours are still the ones from before.
    EXPECT_EQ(pWell->GetColor(), m_host.m_colors.GetFillColor(kColorAction, kSetBlackAndWhite));
    Click(*pPage, IDC_CLR_ACTION_FILL);
    EXPECT_FALSE(pWell->IsWellOpen());
    // Cleared: the chosen colour again; checked again for the Apply.
    Click(*pPage, IDC_CLR_BLACK_AND_WHITE);
    EXPECT_EQ(pWell->GetColor(), chosen);
    Click(*pPage, IDC_CLR_BLACK_AND_WHITE);
    auto* pStyle = static_cast<CComboBox*>(pPage->GetDlgItem(IDC_CLR_TRANSITION_STYLE));
    ASSERT_NE(pStyle, nullptr);
    // Changed while black and white is checked, to show that the check box shuts the colour wells
    // but not the line styles.
    pStyle->SetCurSel(3);
    EXPECT_TRUE(SavePicture(*pPage, "flowwright-options-colors-bw"));
    Apply();

    EXPECT_EQ(StoredColor("UseBlackAndWhite", -1), 1u);
    // The transition style is stored even with black and white on, whereas the action fill checked
    // next is not.
    EXPECT_EQ(StoredColor("LinkSytleTransition", -1), 3u);
    EXPECT_EQ(StoredColor("NodeActionFill", -1), 0xFFFFFFFFu); // never written
    EXPECT_TRUE(m_host.m_colors.m_bBlackAndWhite);
    // The colour picked from the well is not carried into the user set by this Apply: it still
    // holds the default 0xC0DCC0, not the chosen one.
    EXPECT_EQ(m_host.m_colors.GetFillColor(kColorAction, kSetUser), 0xC0DCC0u);
    EXPECT_EQ(DrawingFill(pDoc, kKindAction), m_host.m_colors.GetFillColor(kColorAction, kSetBlackAndWhite));
}

TEST_F(OptionsSheet, RestoredDefaultsCancelledChangeNothing)
{
    // Values other than the defaults go into both the host and the registry, so a restore that
    // leaked out of the cancelled sheet would be seen in either place.
    m_host.m_colors.SetFillColor(kColorAction, 0x123456);
    m_host.m_colors.m_nServiceLinkStyle = 4;
    CFlowwrightRegistry().SaveDiagramColors(m_host.m_colors);
    {
        // The steps are queued before DoModal because that call blocks until the dialog closes;
        // the script carries them out while the dialog is open.
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& sheet) { static_cast<CPropertySheet&>(sheet).SetActivePage(2); })
            .Do([](CWnd& sheet) {
                auto* pPage = dynamic_cast<CPPCustomColors*>(static_cast<CPropertySheet&>(sheet).GetActivePage());
                ASSERT_NE(pPage, nullptr);
                Click(*pPage, IDC_CLR_RESTORE_DEFAULTS);
                // The well shows the default although the host still holds 0x123456: restoring
                // works on the page alone until it is applied.
                EXPECT_EQ(pPage->GetWell(IDC_CLR_ACTION_FILL)->GetColor(), 0xC0DCC0u);
            })
            .Press(IDCANCEL);
        CPPCustomSheet sheet;
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        // Exactly one dialog, the sheet itself, so restoring the defaults brought up no question
        // of its own.
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].caption, "Options");
    }
    EXPECT_EQ(m_host.m_colors.GetFillColor(kColorAction), 0x123456u);
    EXPECT_EQ(m_host.m_colors.m_nServiceLinkStyle, 4);
    EXPECT_EQ(StoredColor("NodeActionFill", -1), 0x123456u);
    EXPECT_EQ(StoredColor("LinkSytleService", -1), 4u);
    // No query at all, so neither diagrams nor definition views were notified during the cancelled
    // session.
    EXPECT_EQ(m_host.m_nDocumentQueries, 0);
}

TEST_F(OptionsSheet, DiagramPageTellsTheDiagramsOfWhatChangedOnly)
{
    CFlowwrightDoc* pDoc = OpenDiagram();
    ASSERT_NE(pDoc, nullptr);
    CPropertyPage* pPage = OpenSheet(1);
    ASSERT_NE(dynamic_cast<CPPCustomDiagram*>(pPage), nullptr);
    EXPECT_EQ(m_host.m_helpIds.back(), CPPCustomDiagram::kHelpContext);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_DGM_AUTO_START_NODE), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(SavePicture(*pPage, "flowwright-options-diagram"));

    // Toggled twice: nothing written, nobody told.
    Click(*pPage, IDC_DGM_SHOW_SYMBOL_PORTS);
    Click(*pPage, IDC_DGM_SHOW_SYMBOL_PORTS);
    // The page counts as modified after any click, even when the box is back where it began. The
    // comparison with the stored value shows only in the outcome of Apply.
    EXPECT_TRUE(pPage->IsPageModified());
    Apply();
    EXPECT_EQ(m_host.m_nDocumentQueries, 0);
    // Reading back the default of -1 means the value does not exist in the store, not that it was
    // rewritten with its old setting.
    EXPECT_EQ(CFlowwrightRegistry().GetProfileIntA("Custom Properties", "Show Symbol Ports", -1), -1);

    // Unused branch ports on and auto start off: the diagrams are told of
    // the first only, both are written.
    Click(*pPage, IDC_DGM_SHOW_UNUSED_BRANCH_PORTS);
    Click(*pPage, IDC_DGM_AUTO_START_NODE);
    Apply();
    // The first Apply left the count at 0, and this one adds a single ApplyOption query for the
    // branch ports. Auto start has no notice, so it adds none.
    EXPECT_EQ(m_host.m_nDocumentQueries, 1);
    EXPECT_TRUE(CFlowwrightRegistry().GetShowUnusedDecisionBranchPort());
    EXPECT_FALSE(CFlowwrightRegistry().GetAutoStartNode());
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(OptionsSheet, GeneralPageWritesOnlyWhatDiffers)
{
    CPropertyPage* pPage = OpenSheet(0);
    ASSERT_NE(dynamic_cast<CPPCustomGeneral*>(pPage), nullptr);
    EXPECT_EQ(m_host.m_helpIds.back(), CPPCustomGeneral::kHelpContext);
    // Validation on: the box is clear; checked and cleared again, nothing
    // is written.
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_GEN_VALIDATION_OFF), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_GEN_COMPRESSION_OFF), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_GEN_WORKBOOK_MDI), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(SavePicture(*pPage, "flowwright-options-general"));
    Click(*pPage, IDC_GEN_VALIDATION_OFF);
    Click(*pPage, IDC_GEN_VALIDATION_OFF);
    Click(*pPage, IDC_GEN_HIDE_PORTS);
    auto* pGeneral = static_cast<CPPCustomGeneral*>(pPage);
    ASSERT_EQ(pGeneral->GetColorItems().size(), 4u);
    // Entry 1 is the ports section's well, the same one the IDC_GEN_WELL_PORTS click opens below.
    SECWellButtonCustom* pWell = pGeneral->GetColorItems()[1].pButton.get();
    ASSERT_NE(pWell, nullptr);
    EXPECT_EQ(pWell->GetColor(), 0xC0C0C0u);
    Click(*pPage, IDC_GEN_WELL_PORTS);
    ASSERT_TRUE(pWell->IsWellOpen()); // the General page's box 1098 has no say over the wells
    pWell->ChooseWellColor(5);
    Apply();

    CZTUtilWinRegistry common;
    // The two clicks on the validation box cancelled out, so the value is still missing from the
    // common store and the default of -1 comes back.
    EXPECT_EQ(common.GetProfileIntA("XML", "EnableValidation", -1), -1);
    EXPECT_TRUE(CFlowwrightRegistry().GetHidePortsAndTriggersSection());
    // The box was not touched, so its value stays unwritten although the same Apply stored other
    // settings of this page.
    EXPECT_EQ(CFlowwrightRegistry().GetProfileIntA("Custom Properties", "WorkBook MDI", -1), -1);
    EXPECT_EQ(m_host.m_colors.GetPortsSectionColor(), SECWellButton::GetWellColor(5));
    EXPECT_EQ(
        static_cast<DWORD>(CFlowwrightRegistry().GetProfileIntA("Variable Editor Colors", "PortsSectionFill", -1)),
        SECWellButton::GetWellColor(5));
    // The template definition is looked for among the open windows.
    EXPECT_EQ(m_host.m_nDocumentQueries, 1);

    // Validation turned off.
    Click(*pPage, IDC_GEN_VALIDATION_OFF);
    // The sheet is still open and is applied a second time. The box was clear, so this one click
    // leaves a real difference to write.
    Apply();
    EXPECT_FALSE(common.GetXMLValidationEnabled());
}

TEST_F(OptionsSheet, GeneralPageRebuildsTheOpenTemplateDefinitionsJavaEditor)
{
    // The application's template of the template-definition window, made once.
    static const bool bAdded = [] {
        // Registered with the application, which keeps it beyond this test, so the host finds its
        // documents through the base class's list. The static guards against a second registration
        // when the tests are repeated in one process.
        g_pApp->AddDocTemplate(new CFlowwrightTemplTemplate(182, RUNTIME_CLASS(CFlowwrightTemplDoc),
                                                            RUNTIME_CLASS(CSECMDIChildWnd),
                                                            RUNTIME_CLASS(CFlowwrightTemplView)));
        return true;
    }();
    ASSERT_TRUE(bAdded);
    // A template with its definition sections.
    const std::string text = ReadFixture("../../../sheet/tests/fixtures/declarations.ztt");
    ASSERT_FALSE(text.empty());
    // Replaces the template loaded by SetUp. It has to happen before the definition window opens,
    // as that window is filled from the host's template.
    ASSERT_TRUE(m_host.m_dom.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                                      static_cast<int>(text.size()), false));
    CDocument* pDefinition = nullptr;
    {
        // The fixture's property values are made anew, which is told.
        CModalScript script;
        pDefinition = g_pApp->OpenDocumentFile("Template Definitions");
        Pump();
    }
    ASSERT_NE(pDefinition, nullptr);
    POSITION pos = pDefinition->GetFirstViewPosition();
    auto* pView = dynamic_cast<CFlowwrightTemplView*>(pDefinition->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetSheet(), nullptr);
    // A reference into the open view's sheet, usable only until TearDown closes the document.
    CCodeEditorEx& editor = pView->GetSheet()->GetDeclarationPage().m_editor;
    auto editorText = [&editor] {
        CString strText;
        editor.GetWindowText(strText);
        return std::string(strText.GetString());
    };
    const std::string before = editorText();
    // Checked beforehand, so that the same check at the end speaks only of what the options sheet
    // did.
    ASSERT_FALSE(pView->IsApplyPending());

    CPropertyPage* pPage = OpenSheet(0);
    ASSERT_NE(pPage, nullptr);
    Click(*pPage, IDC_GEN_HIDE_PORTS);
    // The test does not touch the view itself: the change has to reach it through the host's open
    // documents, the way RefreshTemplateView finds it.
    Apply();
    // The ports region left out of the text; the definition stays unmodified.
    const std::string after = editorText();
    EXPECT_LT(after.size(), before.size());
    EXPECT_FALSE(pView->IsApplyPending());
}

TEST(LineStyleCombo, ShowsAndReadsTheStyles)
{
    CWnd parent;
    // The combo needs a real parent window; this test runs without the fixture, so it makes a bare
    // popup instead of using the main frame.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Styles", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
    CLineStyleCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 30), &parent, 1088));
    combo.ListStyles();
    EXPECT_EQ(combo.GetCount(), CLineStyleCombo::kStyleCount);
    struct Case {
        int nStyle;
        int nWidth;
        int nSelected;
        int nStyleRead;
    };
    // At width 1 the style is its own index. Style 3 with width 3 still selects 3, so there the
    // width does not shift the index, while style 0 with width 2 selects nothing and reads back as
    // -1 rather than 0.
    const Case cases[] = {
        {0, 1, 0, 0}, {2, 1, 2, 2}, {4, 1, 4, 4}, {0, 2, -1, -1}, // width 2 would be index 5, which is not listed
        {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, for example "0/2" for style 0 with width 2.
        SCOPED_TRACE(std::to_string(c.nStyle) + "/" + std::to_string(c.nWidth));
        combo.SetStyle(c.nStyle, c.nWidth);
        EXPECT_EQ(combo.GetCurSel(), c.nSelected);
        EXPECT_EQ(combo.GetStyle(), c.nStyleRead);
    }
    combo.SetStyle(1);
    EXPECT_TRUE(SavePicture(combo, "flowwright-options-linestyle"));
    parent.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument of 0 keeps a platform already set in the environment, so the tests can be
    // run on a visible display. It must come before QApplication, which picks its platform when
    // constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Takes gtest's own flags out of argc and argv before Qt and the application see them.
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    CWinApp app("FlowwrightOptionsTests");
    g_pApp = &app;
    AfxWinInit(argc, argv);
    // Runs while qapp and app are still alive, since the tests use both through Qt and g_pApp.
    return RUN_ALL_TESTS();
}
