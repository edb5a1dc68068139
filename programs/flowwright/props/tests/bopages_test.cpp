// The business-object grid on the transition-link and start pages of the
// node-property dialog, over a diagram window, against the stand-in
// console's project "Probe" (Order: Id, Buyer holding a Customer, Total;
// Customer: Name, City; Invoice: Number). The template declares the
// business-object variables order (Order) and invoice (Invoice).
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightprops/cbosgrid.h>
#include <flowwrightprops/ccomppropbopages.h>
#include <flowwrightprops/ccomppropservicecall.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightserver/cztserver.h>

#include "flowwrightpropsres.h"

#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>
#include <utils/resmodule.h>
#include <toolkit/secmdiframewnd.h>

#include <testsupport/consoletest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <string>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

constexpr unsigned kTimeoutMs = 1500;

// The model's fixture template with the variable declarations of the
// business objects, long-lived or not.
std::string ProbeTemplate(bool bLongLived)
{
    std::string text = ReadFixture("diagram.ztt");
    const std::string root = "<CollabTemplate Name=\"Orders\">\n";
    const std::string definition =
        std::string("<TemplateDefinition><Properties><Property Name=\"SystemProperties\"><Attributes>"
                    "<Attribute Name=\"LongLivedBusinessProcess\"><Value>") +
        (bLongLived ? "true" : "false") +
        "</Value></Attribute></Attributes></Property></Properties>"
        "<GeneratedVars>BusObj order = new BusObj(\"Order\");\r\n"
        "int count = 0;\r\n"
        "BusObj invoice = new BusObj( \"Invoice\" );\r\n</GeneratedVars></TemplateDefinition>\n";
    const size_t nAt = text.find(root);
    if (nAt != std::string::npos)
        text.insert(nAt + root.size(), definition);
    return text;
}

std::string Printed(CZTTemplateDOM& dom)
{
    CString strText;
    return dom.PrintDocumentToString(strText, false) ? std::string(strText.GetString()) : std::string();
}

void ClickAt(QTableView* pTable, CPoint pt)
{
    const QPoint at = pTable->viewport()->mapFrom(pTable, QPoint(pt.x, pt.y));
    QMouseEvent press(QEvent::MouseButtonPress, at, pTable->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pTable->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pTable->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pTable->viewport(), &release);
    DiagramWindows::Pump(10);
}

QTableView* TableOf(CBOsGrid& grid)
{
    return static_cast<QTableView*>(grid.GetGridWidget());
}

// A click on the expand button of a row's name cell.
void ClickExpand(CBOsGrid& grid, ROWCOL nRow)
{
    const CBOTreeNode* pNode = grid.GetNode(nRow);
    const CRect cell = grid.CalcRectFromRowCol(nRow, CBOsGrid::kNameCol);
    const int nIndent = pNode != nullptr ? pNode->GetIndent() : 0;
    ClickAt(TableOf(grid), CPoint(cell.left + nIndent + 3 + 7, cell.top + cell.Height() / 2));
}

// A click in the middle of a row's check box cell.
void ClickCheck(CBOsGrid& grid, ROWCOL nRow)
{
    const CRect cell = grid.CalcRectFromRowCol(nRow, CBOsGrid::kCheckCol);
    ClickAt(TableOf(grid), CPoint(cell.left + cell.Width() / 2, cell.top + cell.Height() / 2));
}

std::vector<std::string> Names(CBOsGrid& grid)
{
    std::vector<std::string> names;
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
        names.emplace_back(grid.GetValueRowCol(nRow, CBOsGrid::kNameCol).GetString());
    return names;
}

class BOPagesConsole : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite() { SetUpTestSuiteWithCallTimeout(kTimeoutMs); }

    // The diagram "Order" open, the host given the server logged on to "Probe".
    void Open(bool bLongLived)
    {
        ASSERT_TRUE(m_server.EnsureConnected(false));
        ASSERT_TRUE(m_server.SetCurrentProjectName("Probe"));
        m_pWindows = std::make_unique<DiagramWindows>(ProbeTemplate(bLongLived));
        m_pWindows->host.m_pServer = &m_server;
        m_pDoc = m_pWindows->Open("templates\\Order");
        ASSERT_NE(m_pDoc, nullptr);
        m_pController = DiagramWindows::ControllerOf(m_pDoc);
        m_pDlg = m_pWindows->pNodeProperty.get();
    }
    void TearDown() override { m_pWindows.reset(); }

    void Show(long nUID) { m_pDlg->ShowComponent(WithUID(m_pDoc, nUID), true, true, m_pController); }
    template <class Page> Page* ActivePage() { return dynamic_cast<Page*>(m_pDlg->GetSheet()->GetActiveCompPage()); }

    CZTServer m_server;
    std::unique_ptr<DiagramWindows> m_pWindows;
    CFlowwrightDoc* m_pDoc = nullptr;
    CODController* m_pController = nullptr;
    CDlgNodeProperty* m_pDlg = nullptr;
};

TEST_F(BOPagesConsole, TwoTickedAttributesOneNestedAreStoredAsTheLinksProbe)
{
    Open(false);
    auto* pLink = dynamic_cast<CZTLink*>(WithUID(m_pDoc, 4));
    ASSERT_NE(pLink, nullptr);
    Show(4);
    auto* pPage = ActivePage<CCompPropPageLinkTransition>();
    ASSERT_NE(pPage, nullptr);
    CBOsGrid& grid = pPage->GetGrid();
    // The template's business-object variables; the probe is off.
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"order", "invoice"}));
    EXPECT_EQ(std::string(grid.GetValueRowCol(2, CBOsGrid::kTypeCol).GetString()), "Invoice");
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_LINK_PROBE), 0u);
    EXPECT_FALSE(grid.IsWindowEnabled());

    Click(*pPage, IDC_LINK_PROBE);
    EXPECT_TRUE(grid.IsWindowEnabled());
    ClickExpand(grid, 1);
    ASSERT_EQ(Names(grid), (std::vector<std::string>{"order", "Id", "Buyer", "Total", "invoice"}));
    EXPECT_FALSE(grid.IsAttributeRow(3));
    ClickExpand(grid, 3);
    ASSERT_EQ(Names(grid), (std::vector<std::string>{"order", "Id", "Buyer", "Name", "City", "Total", "invoice"}));
    EXPECT_EQ(grid.GetNode(4)->GetIndent(), 40);
    ClickCheck(grid, 4);
    ClickCheck(grid, 6);
    EXPECT_TRUE(grid.IsTicked(4));
    EXPECT_TRUE(grid.IsTicked(6));
    EXPECT_TRUE(pPage->IsGridModified());
    // A row with ticked attributes below it does not collapse.
    ClickExpand(grid, 3);
    EXPECT_EQ(grid.GetRowCount(), 7u);
    EXPECT_TRUE(SavePicture(*m_pDlg, "flowwright-link-transition-page"));

    Click(*m_pDlg, IDC_NODE_APPLY);
    EXPECT_TRUE(pLink->HasBOProbe());
    EXPECT_EQ(pLink->m_probeUnits, (std::vector<CString>{"order.Buyer.Name", "order.Total"}));
    EXPECT_TRUE(m_pWindows->host.m_dom.ArePropertiesChanged());
    EXPECT_NE(pLink->GetProbeMarker(), nullptr);
    EXPECT_TRUE(m_pDoc->IsModified());

    // The stored template: the link's BOProbe with the two units.
    ASSERT_TRUE(m_pDoc->SaveDiagram());
    const std::string printed = Printed(m_pWindows->host.m_dom);
    const size_t nLink = printed.find("<NodeLinkGUI UniqIDRef=\"_4\">");
    ASSERT_NE(nLink, std::string::npos);
    const std::string linkGUI = printed.substr(nLink, printed.find("</LinkGUI>", nLink) - nLink);
    EXPECT_NE(linkGUI.find("Name=\"" + std::string(pLink->GetBOProbePropertyName().GetString()) + "\""),
              std::string::npos)
        << linkGUI;
    EXPECT_NE(linkGUI.find("<BOUnit>order.Buyer.Name</BOUnit><BOUnit>order.Total</BOUnit></BOProbe>"),
              std::string::npos)
        << linkGUI;
    size_t nUnits = 0;
    for (size_t at = linkGUI.find("<BOUnit>"); at != std::string::npos; at = linkGUI.find("<BOUnit>", at + 1))
        ++nUnits;
    EXPECT_EQ(nUnits, 2u);

    // Shown again, the stored paths are ticked, their rows expanded.
    Click(*m_pDlg, IDC_NODE_RELOAD);
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"order", "Id", "Buyer", "Name", "City", "Total", "invoice"}));
    EXPECT_TRUE(grid.IsTicked(4));
    EXPECT_TRUE(grid.IsTicked(6));
    EXPECT_FALSE(grid.IsTicked(2));
    EXPECT_FALSE(pPage->IsGridModified());
    EXPECT_FALSE(m_pDlg->Apply(false));
}

TEST_F(BOPagesConsole, AProbeIntoADecisionOrAStalePathOrNoneTicked)
{
    Open(false);
    // Link 10 ends at a decision: the box is off and cannot be changed.
    auto* pToDecision = dynamic_cast<CZTLink*>(WithUID(m_pDoc, 10));
    ASSERT_NE(pToDecision, nullptr);
    ASSERT_TRUE(pToDecision->TargetIsDecision());
    pToDecision->SetBOProbe(true);
    pToDecision->m_probeUnits = {"order.Id"};
    Show(10);
    {
        auto* pPage = ActivePage<CCompPropPageLinkTransition>();
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_LINK_PROBE), 0u);
        EXPECT_FALSE(pPage->GetDlgItem(IDC_LINK_PROBE)->IsWindowEnabled());
        EXPECT_FALSE(pPage->GetGrid().IsWindowEnabled());
        EXPECT_FALSE(m_pDlg->Apply(false));
    }

    // A stored path whose attribute is gone marks the page modified; the
    // store keeps what is still ticked.
    auto* pLink = dynamic_cast<CZTLink*>(WithUID(m_pDoc, 4));
    ASSERT_NE(pLink, nullptr);
    pLink->SetBOProbe(true);
    pLink->m_probeUnits = {"order.Total", "order.Gone"};
    Show(4);
    auto* pPage = ActivePage<CCompPropPageLinkTransition>();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_LINK_PROBE), 1u);
    EXPECT_TRUE(pPage->IsGridModified());
    EXPECT_TRUE(m_pDlg->Apply(false));
    Click(*m_pDlg, IDC_NODE_APPLY);
    EXPECT_EQ(pLink->m_probeUnits, (std::vector<CString>{"order.Total"}));

    // Unticked, with the box still on: an empty list is stored.
    CBOsGrid& grid = pPage->GetGrid();
    ASSERT_EQ(std::string(grid.GetValueRowCol(4, CBOsGrid::kNameCol).GetString()), "Total");
    ClickCheck(grid, 4);
    EXPECT_FALSE(grid.IsTicked(4));
    Click(*m_pDlg, IDC_NODE_APPLY);
    EXPECT_TRUE(pLink->GetBOProbeFlag());
    EXPECT_TRUE(pLink->m_probeUnits.empty());

    // The box off: no probe, no units.
    Click(*pPage, IDC_LINK_PROBE);
    Click(*m_pDlg, IDC_NODE_APPLY);
    EXPECT_FALSE(pLink->HasBOProbe());
    EXPECT_TRUE(pLink->m_probeUnits.empty());
}

// Without a console link the attributes cannot be read: the stored paths
// cannot be checked, so they stay as they are and nothing counts as changed.
TEST_F(BOPagesConsole, WithoutAConsoleLinkTheProbesPathsAreKept)
{
    Open(false);
    m_pWindows->host.m_pServer = nullptr;
    auto* pLink = dynamic_cast<CZTLink*>(WithUID(m_pDoc, 4));
    ASSERT_NE(pLink, nullptr);
    pLink->SetBOProbe(true);
    pLink->m_probeUnits = {"order.Buyer.Name", "order.Total"};
    CModalScript script;
    Show(4);
    auto* pPage = ActivePage<CCompPropPageLinkTransition>();
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->IsGridModified());
    EXPECT_FALSE(m_pDlg->Apply(false));
    // Storing anyway (the box toggled off and on) writes the same paths.
    Click(*pPage, IDC_LINK_PROBE);
    Click(*pPage, IDC_LINK_PROBE);
    Click(*m_pDlg, IDC_NODE_APPLY);
    EXPECT_EQ(pLink->m_probeUnits, (std::vector<CString>{"order.Buyer.Name", "order.Total"}));
}

TEST_F(BOPagesConsole, TheStartsCorrelationSetInALongLivedTemplateOrNot)
{
    for (bool bLongLived : {true, false}) {
        SCOPED_TRACE(bLongLived);
        Open(bLongLived);
        auto* pStart = dynamic_cast<CZTSymStart*>(WithUID(m_pDoc, 1));
        ASSERT_NE(pStart, nullptr);
        pStart->m_correlation = {{"order.Id", "orderId"}};
        pStart->m_nCorrelationInit = 1;
        Show(1);
        auto* pPage = ActivePage<CCompPropPageStart>();
        ASSERT_NE(pPage, nullptr);
        CBOsGrid& grid = pPage->GetGrid();
        EXPECT_TRUE(grid.IsCorrelationMode());
        EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_START_INIT), 1u);
        EXPECT_FALSE(pPage->GetDlgItem(IDC_START_INIT)->IsWindowEnabled());
        if (bLongLived) {
            EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_START_USE_CORRELATION), 1u);
            EXPECT_TRUE(pPage->GetDlgItem(IDC_START_USE_CORRELATION)->IsWindowEnabled());
            EXPECT_TRUE(grid.IsWindowEnabled());
            // The pair ticked under its expanded variable; Buyer, a
            // business object, is neither expandable nor ticked here.
            ASSERT_EQ(Names(grid), (std::vector<std::string>{"order", "Id", "Buyer", "Total", "invoice"}));
            EXPECT_TRUE(grid.IsTicked(2));
            EXPECT_EQ(std::string(grid.GetValueRowCol(2, CBOsGrid::kVariableCol).GetString()), "orderId");
            EXPECT_FALSE(grid.GetNode(3)->m_bExpandable);
            EXPECT_FALSE(grid.IsAttributeRow(3));
            EXPECT_FALSE(m_pDlg->Apply(false));
            EXPECT_TRUE(SavePicture(*m_pDlg, "flowwright-start-page"));
            // Ticking Total without a variable leaves the set as it was.
            ClickCheck(grid, 4);
            EXPECT_TRUE(m_pDlg->Apply(false));
            Click(*m_pDlg, IDC_NODE_APPLY);
            ASSERT_EQ(pStart->m_correlation.size(), 1u);
            EXPECT_EQ(pStart->m_correlation[0].m_strVariable, "orderId");
            // Off: the set goes.
            Click(*pPage, IDC_START_USE_CORRELATION);
            EXPECT_FALSE(grid.IsWindowEnabled());
        } else {
            // Not long-lived: off and fixed, and storing empties the set.
            EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_START_USE_CORRELATION), 0u);
            EXPECT_FALSE(pPage->GetDlgItem(IDC_START_USE_CORRELATION)->IsWindowEnabled());
            EXPECT_FALSE(grid.IsWindowEnabled());
        }
        EXPECT_TRUE(m_pDlg->Apply(false));
        Click(*m_pDlg, IDC_NODE_APPLY);
        EXPECT_TRUE(pStart->m_correlation.empty());
        EXPECT_FALSE(m_pDlg->Apply(false));
        TearDown();
    }
}

// The Advanced dialog of an inbound call on the business-object grid: the
// business object's attributes with the stored pair ticked; without a
// console link the pair cannot be checked and is kept, so the call keeps
// its correlation attribute (no 33729).
TEST_F(BOPagesConsole, TheServiceCallsCorrelationGridShowsTheAttributesAndKeepsAnUnreadPair)
{
    Open(true);
    CAdvancedServiceCallPropDlg::GridFactory previous =
        CAdvancedServiceCallPropDlg::SetGridFactory(&MakeBOsCorrelationGrid);
    for (bool bConsole : {true, false}) {
        SCOPED_TRACE(bConsole);
        m_pWindows->host.m_pServer = bConsole ? &m_server : nullptr;
        CCorrelationAttributeArray attributes = {{"Id", "orderId"}};
        CAdvancedServiceCallPropDlg dialog(attributes, true, false, m_pWindows->pMain);
        dialog.m_nCallKind = CZTSymServiceCall::kCallInbound;
        dialog.m_bHasCorrelation = true;
        dialog.m_strBusObjType = "Order";
        std::vector<std::string> names;
        bool bTicked = false;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                auto* pGrid = dynamic_cast<CBOsGrid*>(wnd.GetDlgItem(IDC_SCA_GRID));
                ASSERT_NE(pGrid, nullptr);
                EXPECT_TRUE(pGrid->IsCorrelationMode());
                names = Names(*pGrid);
                bTicked = pGrid->GetRowCount() >= 1 && pGrid->IsTicked(1) &&
                          pGrid->GetValueRowCol(1, CBOsGrid::kVariableCol) == "orderId";
                if (bConsole) {
                    EXPECT_TRUE(SavePicture(wnd, "flowwright-service-correlation"));
                }
            })
            .Press(IDOK);
        {
            // The dialog's template is the library's, as the page runs it.
            static constexpr CResModule kResources("FlowwrightPropsRes.dll");
            const CResScope scope(kResources);
            EXPECT_EQ(dialog.DoModal(), IDOK);
        }
        // (The probe template has no GUI properties, which the dialog's
        // parameter list tells; the call's own refusal must not come.)
        for (const MessageBoxRequest& box : script.GetBoxes())
            EXPECT_NE(box.text, PropsText(IDS_SC_INBOUND_NEEDS_CORRELATION));
        if (bConsole) {
            EXPECT_EQ(names, (std::vector<std::string>{"Id", "Buyer", "Total"}));
            EXPECT_TRUE(bTicked);
        } else {
            EXPECT_TRUE(names.empty());
        }
        ASSERT_EQ(attributes.size(), 1u);
        EXPECT_EQ(attributes[0].m_strAttribute, "Id");
        EXPECT_EQ(attributes[0].m_strVariable, "orderId");
    }
    CAdvancedServiceCallPropDlg::SetGridFactory(std::move(previous));
}

TEST_F(BOPagesConsole, ASilentConsoleLeavesTheRowEmptyWithAMessageInTime)
{
    Open(false);
    Show(4);
    auto* pPage = ActivePage<CCompPropPageLinkTransition>();
    ASSERT_NE(pPage, nullptr);
    CBOsGrid& grid = pPage->GetGrid();
    Click(*pPage, IDC_LINK_PROBE);
    ASSERT_EQ(Names(grid), (std::vector<std::string>{"order", "invoice"}));

    ASSERT_TRUE(s_console->Pause());
    CModalScript script;
    script.Answer(IDOK);
    const auto start = std::chrono::steady_clock::now();
    ClickExpand(grid, 2);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(3 * kTimeoutMs + 2000));
    EXPECT_TRUE(s_console->Resume());
    const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // One message: the server's own that it could not reach the console,
    // or, when the link check still passed and the attribute call ran into
    // the time-out, the grid's naming the business object.
    const std::string text = boxes[0].text.GetString();
    EXPECT_TRUE(text == "Could not log on to the console." ||
                text == std::string(PropsText(IDS_BOS_ATTRIBUTES_FAILED, {"Invoice"}).GetString()))
        << text;
    // Expanded with nothing under it; the dialog goes on answering.
    EXPECT_EQ(Names(grid), (std::vector<std::string>{"order", "invoice"}));
    EXPECT_TRUE(grid.GetNode(2)->IsExpanded());
    Click(*pPage, IDC_LINK_PROBE);
    EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_LINK_PROBE), 0u);
    EXPECT_FALSE(grid.IsWindowEnabled());
}

} // namespace
