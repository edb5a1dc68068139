// The diagram view and its viewport: settings between model and screen, the
// diagram sized in pages, the component under a point (labels), the
// node-property refresh and what activation tells the main frame, command
// routing to the controller, and printing two PDF pages with the title.
#include "diagramwindow_p.h"

#include <toolkit/secmdiframewnd.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>

#include "flowwrightdiagramres.h"

#include <afx/cframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <testsupport/pdftools.h>

#include <gtest/gtest.h>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

using testsupport::PdfPageCount;
using testsupport::PdfPageText;
using testsupport::ToolOutput;

// The page drawn at 50 dots an inch.
QImage PageImage(const QString& pdf, int nPage, const QString& folder)
{
    const QString page = QString::number(nPage);
    const QString base = folder + "/page" + page;
    ToolOutput("pdftoppm", {"-r", "50", "-f", page, "-l", page, "-singlefile", "-png", pdf, base});
    return QImage(base + ".png");
}

// Green pixels in the rectangle (pixels of the image).
int GreenPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.green() > 160 && c.red() < 120 && c.blue() < 120 ? 1 : 0;
        }
    return n;
}

struct OpenDiagram {
    DiagramWindows w;
    CFlowwrightDoc* pDoc = nullptr;
    CFlowwrightView* pView = nullptr;
    CFlowwrightViewport* pViewport = nullptr;
    explicit OpenDiagram(const char* pszPath = "Order")
    {
        pDoc = w.Open(pszPath);
        pView = pDoc != nullptr ? DiagramWindows::ViewOf(pDoc) : nullptr;
        pViewport = pView != nullptr ? pView->GetViewport() : nullptr;
    }
};

} // namespace

TEST(FlowwrightView, TheModelsSettingsReachTheViewportAndComeBack)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    EXPECT_TRUE(o.pViewport->IsGridVisible());
    EXPECT_FALSE(o.pViewport->IsSnapToGrid());
    EXPECT_TRUE(o.pViewport->IsPageBoundsVisible());
    EXPECT_EQ(o.pViewport->GetGridColor(), RGB(16, 32, 48));
    EXPECT_EQ(o.pViewport->GetGridSpacing().cx, o.pViewport->InchesToLP(0.25));
    EXPECT_EQ(o.pViewport->GetGridSpacing().cy, o.pViewport->InchesToLP(0.125));

    // Back into the model: what the screen changed; a spacing it shows as
    // the model has it keeps the model's inches.
    o.pViewport->SetSnapToGrid(TRUE);
    o.pViewport->SetGridVisible(FALSE);
    o.pViewport->SetGridColor(RGB(1, 2, 3));
    o.pViewport->SetGridSpacing(CSize(50, o.pViewport->GetGridSpacing().cy));
    o.pViewport->StoreSettingsInModel();
    CFlowwrightModel& model = o.pDoc->GetModel();
    EXPECT_TRUE(model.GetSnapToGrid());
    EXPECT_FALSE(model.GetGridVisible());
    EXPECT_EQ(model.GetGridColor(), RGB(1, 2, 3));
    EXPECT_FLOAT_EQ(model.GetGridSpacingX(), 0.5f);
    EXPECT_FLOAT_EQ(model.GetGridSpacingY(), 0.125f);

    // A spacing of 0 in the model leaves the screen's.
    model.SetGridSpacing(0.0f, 0.0f);
    o.pViewport->ApplyModelSettings();
    EXPECT_EQ(o.pViewport->GetGridSpacing().cx, 50);
}

TEST(FlowwrightView, ADiagramIsSizedInPrinterPages)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    CFlowwrightModel& model = o.pDoc->GetModel();
    // Without a printer one page is 7.5 by 10 inches.
    ASSERT_TRUE(o.pViewport->SetDiagramSize(true));
    EXPECT_DOUBLE_EQ(o.pViewport->LPtoInches(model.GetSize().cx), 7.5);
    EXPECT_DOUBLE_EQ(o.pViewport->LPtoInches(model.GetSize().cy), 10.0);
    EXPECT_EQ(model.GetPagesAcross(), 1);

    // The dialog shows the pages the diagram takes and gives the new ones.
    {
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& wnd) {
                EXPECT_EQ(wnd.GetDlgItemInt(IDC_PAGES_ACROSS), 1u);
                EXPECT_EQ(wnd.GetDlgItemInt(IDC_PAGES_DOWN), 1u);
            })
            .SetText(IDC_PAGES_ACROSS, "2")
            .SetText(IDC_PAGES_DOWN, "3")
            .Press(IDOK);
        ASSERT_TRUE(o.pViewport->SetDiagramSize(false));
    }
    EXPECT_EQ(model.GetSize(), CSize(1500, 3000));
    EXPECT_EQ(model.GetPagesAcross(), 2);
    EXPECT_EQ(model.GetPagesDown(), 3);

    // A printer's paper gives its page; Cancel leaves the size.
    o.pViewport->SetPrinterPaper(CPaperSize{8268, 11693, 250, 250, 400, 400});
    double dWidth = 0;
    double dHeight = 0;
    o.pViewport->GetPrintablePageSize(dWidth, dHeight);
    EXPECT_NEAR(dWidth, 7.768, 1e-9);
    {
        CModalScript script;
        script.NextDialog().Press(IDCANCEL);
        EXPECT_FALSE(o.pViewport->SetDiagramSize(false));
    }
    EXPECT_EQ(model.GetSize(), CSize(1500, 3000));

    // A read-only diagram: the dialog cannot be confirmed.
    model.SetDiagramPermission(true);
    {
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& wnd) { EXPECT_FALSE(wnd.GetDlgItem(IDOK)->IsWindowEnabled()); })
            .Press(IDCANCEL);
        EXPECT_FALSE(o.pViewport->SetDiagramSize(false));
    }
}

TEST(FlowwrightView, ALabelAnswersAClickOnlyWhenItAndTheModelAreSelectable)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    CFlowwrightModel& model = o.pDoc->GetModel();
    auto* pShip = dynamic_cast<CZTSymbol*>(model.FindByUID(7));
    ASSERT_NE(pShip, nullptr);
    CODTextComponent* pLabel = pShip->CODSymbolComponent::GetLabel();
    ASSERT_NE(pLabel, nullptr);
    ASSERT_FALSE(pLabel->GetText().IsEmpty());
    const CPoint ptLabel = pLabel->GetBounds().CenterPoint();
    // A point of the drawing away from the label.
    const CRect body = CFlowwrightModel::GetSymbolRect(*pShip);
    CPoint ptBody(-1, -1);
    CRect labelArea = pLabel->GetBounds();
    labelArea.InflateRect(5, 5);
    for (int y = body.top + 2; y < body.bottom && ptBody.x < 0; ++y)
        for (int x = body.left + 2; x < body.right && ptBody.x < 0; ++x)
            if (!labelArea.PtInRect(CPoint(x, y)) && o.pViewport->ComponentAt(CPoint(x, y)) == pShip)
                ptBody = CPoint(x, y);
    ASSERT_GE(ptBody.x, 0);

    struct Case {
        bool bLabelSelectable;
        bool bModelSelectable;
        bool bLabelFound;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bLabelSelectable) + std::to_string(c.bModelSelectable));
        pLabel->SetEditFlags(c.bLabelSelectable ? OD_EDIT_DEFAULT : OD_EDIT_MOVABLE);
        model.SetEditFlags(c.bModelSelectable ? OD_EDIT_DEFAULT : OD_EDIT_MOVABLE);
        CODComponent* pFound = o.pViewport->ComponentAt(ptLabel);
        if (c.bLabelFound)
            EXPECT_EQ(pFound, pLabel);
        else
            EXPECT_TRUE(pFound == nullptr || pFound == pShip) << pFound;
        EXPECT_EQ(o.pViewport->ComponentAt(ptBody), pShip);
    }
    // A symbol that is not selectable answers only in an interactive model.
    pShip->SetEditFlags(OD_EDIT_MOVABLE);
    EXPECT_EQ(o.pViewport->ComponentAt(ptBody), pShip);
    model.SetInteractive(FALSE);
    EXPECT_EQ(o.pViewport->ComponentAt(ptBody), nullptr);
    EXPECT_EQ(o.pViewport->ComponentAt(CPoint(5, 5)), nullptr);
}

TEST(FlowwrightView, TheNodePropertyDialogShowsTheSelectionOnceTheControllerIsIdle)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    CRecordingHost& host = o.w.host;
    DiagramWindows::Pump();
    // Not shown: nothing asked.
    host.m_nodeProperties.clear();
    o.pView->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    EXPECT_TRUE(host.m_nodeProperties.empty());

    host.m_bNodePropertyVisible = true;
    CFlowwrightModel& model = o.pDoc->GetModel();
    // One symbol; a service link shows its service call; nothing: emptied.
    o.pDoc->SelectComponent(7, o.pView);
    ASSERT_EQ(host.m_nodeProperties.size(), 1u);
    EXPECT_EQ(host.m_nodeProperties.back(), model.FindByUID(7));
    o.pDoc->SelectComponent(11, o.pView);
    auto* pService = dynamic_cast<CZTLinkService*>(model.FindByUID(11));
    ASSERT_NE(pService, nullptr);
    EXPECT_EQ(host.m_nodeProperties.back(), pService->GetTargetServiceCall());
    o.pViewport->GetController()->ClearSelection();
    o.pView->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    EXPECT_EQ(host.m_nodeProperties.back(), nullptr);
    // Two selected: emptied.
    o.pViewport->GetController()->Select(model.FindByUID(7));
    o.pViewport->GetController()->Select(model.FindByUID(8), TRUE);
    o.pView->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    EXPECT_EQ(host.m_nodeProperties.back(), nullptr);

    // While a symbol is being placed the refresh waits, then shows once.
    host.m_nodeProperties.clear();
    auto* pNew = new CZTSymAction;
    ASSERT_TRUE(pNew->CreateShape());
    o.pViewport->GetController()->ClearSelection();
    o.pViewport->GetController()->Select(model.FindByUID(7));
    o.pViewport->GetController()->BeginPlaceSymbol(pNew);
    o.pView->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    DiagramWindows::Pump(60);
    EXPECT_TRUE(host.m_nodeProperties.empty());
    o.pViewport->GetController()->CancelTool();
    for (int i = 0; i < 100 && host.m_nodeProperties.empty(); ++i)
        DiagramWindows::Pump(20);
    DiagramWindows::Pump(60);
    ASSERT_EQ(host.m_nodeProperties.size(), 1u);
    EXPECT_EQ(host.m_nodeProperties[0], model.FindByUID(7));
}

TEST(FlowwrightView, ActivationPostsTheRefreshOncePerSwitchAndTellsTheMainFrame)
{
    CMessageBoxScript boxes;
    DiagramWindows w;
    ASSERT_TRUE(w.host.m_dom.AddScenario("S"));
    boxes.Answer(IDYES);
    CFlowwrightDoc* pDocA = w.Open("Order");
    CFlowwrightDoc* pDocB = w.Open("S.SubDiagram_12");
    ASSERT_TRUE(pDocA != nullptr && pDocB != nullptr);
    CFlowwrightView* pA = DiagramWindows::ViewOf(pDocA);
    CFlowwrightView* pB = DiagramWindows::ViewOf(pDocB);
    CRecordingHost& host = w.host;
    host.m_bNodePropertyVisible = true;
    host.m_bFindVisible = true;
    host.m_nodeProperties.clear();
    host.m_released.clear();
    host.m_findBindings.clear();
    host.m_helpWindows.clear();
    host.m_helpIds.clear();

    // A switch between the MDI children, as a click on the other window.
    auto swap = [&](CFlowwrightView* pFrom, CFlowwrightView* pTo) {
        ASSERT_EQ(w.pMain->MDIGetActive(), pFrom->GetParentFrame());
        w.pMain->MDIActivate(pTo->GetParentFrame());
        DiagramWindows::Pump();
    };
    // B was opened last: switching to A refreshes once, B to A and back too.
    swap(pB, pA);
    EXPECT_EQ(host.m_nodeProperties.size(), 1u);
    ASSERT_EQ(host.m_released.size(), 1u);
    EXPECT_EQ(host.m_released[0], "empty|forget");
    ASSERT_EQ(host.m_findBindings.size(), 2u);
    EXPECT_EQ(host.m_findBindings[0], nullptr);
    EXPECT_EQ(host.m_findBindings[1], pA->GetViewport()->GetController());
    ASSERT_EQ(host.m_helpWindows.size(), 2u);
    EXPECT_EQ(host.m_helpWindows[0], nullptr);
    EXPECT_EQ(host.m_helpWindows[1], pA->GetParentFrame());
    EXPECT_EQ(host.m_helpIds[1], static_cast<DWORD>(IDH_DIAGRAM_WINDOW));
    EXPECT_EQ(pA->GetParentFrame()->m_nIDHelp, static_cast<UINT>(IDH_DIAGRAM_WINDOW));

    // The same window activated again: no further refresh or binding.
    w.pMain->MDIActivate(pA->GetParentFrame());
    pA->OnActivateView(TRUE, pA, pA);
    DiagramWindows::Pump();
    EXPECT_EQ(host.m_nodeProperties.size(), 1u);
    EXPECT_EQ(host.m_findBindings.size(), 2u);

    swap(pA, pB);
    swap(pB, pA);
    EXPECT_EQ(host.m_nodeProperties.size(), 3u);
    EXPECT_EQ(host.m_released.size(), 3u);

    // The main frame in the background: the dialog is kept.
    host.m_bMainFrameActive = false;
    swap(pA, pB);
    EXPECT_EQ(host.m_released.size(), 3u);
    EXPECT_EQ(host.m_nodeProperties.size(), 4u);
}

TEST(FlowwrightView, CommandsReachTheControllerThroughTheView)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    EXPECT_TRUE(o.pViewport->GetController()->GetSelection().empty());
    EXPECT_TRUE(o.pView->OnCmdMsg(ID_OD_SELECT_ALL, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(o.pViewport->GetController()->GetSelection().empty());
    // The help mode command first clears the help window.
    o.w.host.m_helpWindows.clear();
    o.pView->OnCmdMsg(ID_HELP_CONTEXT_MODE, CN_COMMAND, nullptr, nullptr);
    ASSERT_FALSE(o.w.host.m_helpWindows.empty());
    EXPECT_EQ(o.w.host.m_helpWindows[0], nullptr);
}

TEST(FlowwrightView, ADiagramTwoPagesWidePrintsTwoPagesEachWithTheGreenTitle)
{
    OpenDiagram o;
    ASSERT_NE(o.pViewport, nullptr);
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_PAGES_ACROSS, "2").SetText(IDC_PAGES_DOWN, "1").Press(IDOK);
        ASSERT_TRUE(o.pViewport->SetDiagramSize(false));
    }
    ASSERT_EQ(o.pDoc->GetModel().GetPagesAcross(), 2);
    ASSERT_EQ(o.pDoc->GetModel().GetPagesDown(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("diagram.pdf");
    {
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        o.pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    ASSERT_EQ(PdfPageCount(pdf), 2);
    for (int nPage : {1, 2}) {
        SCOPED_TRACE(nPage);
        EXPECT_TRUE(PdfPageText(pdf, nPage).contains("Diagram: Order"));
        const QImage image = PageImage(pdf, nPage, dir.path());
        ASSERT_FALSE(image.isNull());
        // The title at the page's top left, in green (left of the start symbol).
        const QRect title(0, 0, image.width() * 22 / 100, image.height() * 45 / 1000);
        EXPECT_GT(GreenPixels(image, title), 20);
        if (nPage == 1)
            image.save(QString::fromStdString(testing::TempDir()) + "flowwright-diagram-printed.png");
    }
    // The symbols are on the first page.
    EXPECT_TRUE(PdfPageText(pdf, 1).contains("Ship"));
}
