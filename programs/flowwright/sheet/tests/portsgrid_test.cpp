// The ports grid on the fixture template: the ports loaded with the verbs
// as columns, the save's refusals (a table) and a save that writes, scenario
// renames, rows added and deleted, clearing cells; against the stand-in
// console: the check of every port (declarations text, verbs gone and new,
// unknown types asked about), a new type's verbs and the drop-down lists.
#include "portstest_p.h"

#include <flowwrightsheet/cgridporttrigger.h>

#include "flowwrightsheetres.h"

#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <utils/ztutilwinregistry.h>

#include <afx/cstringlist.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flowwright::CGridPortTrigger;
using flowwright::CGXComboBoxCustom;
using flowwright::CTrigPorts;

namespace flowwrighttest {
namespace {

// The grid in a window of its own, set up for the recording sheet.
template <class Base> class PortsGridBase : public Base {
protected:
    // The base fixture goes first because Init is handed its m_sheet. The grid window has to exist
    // before Init, and LoadPorts comes last. A failed ASSERT in SetUp also keeps the test body
    // from running.
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Ports", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 600, 260),
                                     nullptr, 0));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 600, 260), &m_owner, IDC_PORTS_GRID));
        m_grid.Init(&this->m_sheet);
        // The tests start from what this load gives: row 1 is Source, row 2 is Buyer, with name,
        // type and three verb columns.
        ASSERT_TRUE(m_grid.LoadPorts());
    }
    // Reverse order of SetUp: the owner window takes its child grid down with it while the base
    // fixture still stands.
    void TearDown() override
    {
        m_owner.DestroyWindow();
        Base::TearDown();
    }

    std::string Headings() { return Row(0); }
    // The row's cells joined by "|".
    std::string Row(ROWCOL nRow)
    {
        // Row 0 holds the headings, and column 0 is left out. An empty row of five columns gives
        // "||||". The call names CGridCore outright, so an override of GetValueRowCol in the
        // grid's own class would be passed over.
        std::string row;
        for (ROWCOL nCol = 1; nCol <= m_grid.GetColCount(); ++nCol)
            row += (nCol > 1 ? "|" : "") + std::string(m_grid.CGridCore::GetValueRowCol(nRow, nCol).GetString());
        return row;
    }
    // A cell without a list, such as an "N/A" one, gives 0.
    int ListKind(ROWCOL nRow, ROWCOL nCol) { return CGXComboBoxCustom::GetListKind(m_grid, nRow, nCol); }
    // The ports of the template document: "name:type:verb=scenario,..." joined by "|".
    std::string DocumentPorts()
    {
        // Reads the template document and not the grid, so a test can tell whether a save really
        // wrote or a refused one left the document alone.
        CTrigPorts ports;
        this->m_pHost->m_dom.ReadPorts(ports);
        std::string text;
        for (int i = 0; i < ports.GetCount(); ++i) {
            CString strName;
            CString strType;
            CStringList verbs;
            CStringList scenarios;
            ports.GetPort(i, strName, strType, verbs, scenarios);
            text += (i > 0 ? "|" : "") + std::string(strName.GetString()) + ":" + strType.GetString() + ":";
            // The verbs and scenarios are parallel lists: this position moves one step for each
            // verb, so both must be equally long.
            POSITION scenario = scenarios.GetHeadPosition();
            for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;) {
                const CString strVerb = verbs.GetNext(pos);
                // GetNext has already moved pos past strVerb, so a null pos here means the last
                // verb and no comma follows, as in "Create=Create,Delete=<None>".
                text += std::string(strVerb.GetString()) + "=" + scenarios.GetNext(scenario).GetString() +
                        (pos != nullptr ? "," : "");
            }
        }
        return text;
    }
    // Types the text into the cell as the user does.
    void Type(ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        // Goes through the cell's editor, whereas SetValueRange puts a value straight into the
        // cell. ANewTypeBringsItsVerbs relies on this, as a type committed here brings its verbs.
        // The ASSERTs need a void function and leave only this helper when they fail.
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ASSERT_TRUE(m_grid.StartEditing());
        m_grid.SetEditText(pszText);
        ASSERT_TRUE(m_grid.EndEditing());
    }
    // The items of the cell's list once it opens; "(shut)" when it stays shut.
    std::string OpenList(ROWCOL nRow, ROWCOL nCol)
    {
        if (!m_grid.SetCurrentCell(nRow, nCol) || !m_grid.StartEditing())
            return "(no editor)";
        // The first combo box below the grid's widget is taken for the editor, so one left over
        // from an earlier call must not be there any more.
        auto* pCombo = m_grid.GetGridWidget()->findChild<QComboBox*>();
        if (pCombo == nullptr)
            return "(no editor)";
        pCombo->showPopup();
        // Whether the list opens is decided inside showPopup; a refusal shows only in the view
        // staying invisible.
        if (!pCombo->view()->isVisible()) {
            m_grid.CancelEditing();
            // Carries out pending deleteLater calls at once, as no event loop runs between two
            // calls. An editor still waiting for deletion could otherwise be found by the next
            // findChild.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return "(shut)";
        }
        std::string items;
        for (int i = 0; i < pCombo->count(); ++i)
            items += (i > 0 ? "," : "") + pCombo->itemText(i).toStdString();
        // After the "@" comes the zero-based row highlighted in the open list:
        // "<None>,Amend,Create @1" means Amend is highlighted.
        items += " @" + std::to_string(pCombo->view()->currentIndex().row());
        pCombo->hidePopup();
        m_grid.CancelEditing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return items;
    }

    // Declared before the grid, so the grid object is destroyed first.
    CWnd m_owner;
    CGridPortTrigger m_grid;
};

using PortsGrid = PortsGridBase<SheetPagesTest>;
using PortsGridConsole = PortsGridBase<SheetPagesConsoleTest>;

TEST_F(PortsGrid, LoadsThePortsWithTheVerbsAsSortedColumns)
{
    EXPECT_EQ(Headings(),
              SheetText(IDS_PORTS_NAME_HEADING) + "|" + SheetText(IDS_PORTS_TYPE_HEADING) + "|Create|Delete|Update");
    ASSERT_EQ(m_grid.GetRowCount(), 2u);
    // The verb columns are the union over all ports. "<None>" is a verb of the type with no
    // scenario chosen, "N/A" a verb the type does not have: Customer has only Create here, so
    // Delete and Update are "N/A" for Buyer.
    EXPECT_EQ(Row(1), "Source|Order|Create|<None>|Amend");
    EXPECT_EQ(Row(2), "Buyer|Customer|Amend|N/A|N/A");
    // Types are business-object drop-downs, triggers scenario drop-downs
    // ("<None>" too); "N/A" is grey and cannot be edited.
    EXPECT_EQ(ListKind(1, 2), CGXComboBoxCustom::kBusinessObjects);
    EXPECT_EQ(ListKind(1, 4), CGXComboBoxCustom::kScenarios);
    EXPECT_EQ(ListKind(2, 3), CGXComboBoxCustom::kScenarios);
    EXPECT_EQ(ListKind(2, 4), 0);
    EXPECT_TRUE(m_grid.IsCellProtected(2, 4));
    EXPECT_FALSE(m_grid.IsCellProtected(1, 4));
    EXPECT_EQ(m_grid.ComposeStyleRowCol(2, 5).GetTextColor(), RGB(0x80, 0x80, 0x80));
    // Loading alone must not mark the sheet as modified.
    EXPECT_EQ(m_sheet.m_nSetModified, 0);
    EXPECT_TRUE(SavePicture(m_owner, "flowwright-ports-grid"));

    // A template without ports shows the two heading columns only.
    CTrigPorts none;
    // The second load must also remove the rows and verb columns left by the first one, not just
    // add to them.
    m_pHost->m_dom.WritePorts(none);
    ASSERT_TRUE(m_grid.LoadPorts());
    EXPECT_EQ(m_grid.GetRowCount(), 0u);
    EXPECT_EQ(m_grid.GetColCount(), 2u);
}

TEST_F(PortsGrid, TheDropDownPreferenceIsReadFromTheCommonSettings)
{
    auto* pCombo = static_cast<CGXComboBoxCustom*>(m_grid.GetRegisteredControl(CGXComboBoxCustom::kControlId));
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->IsDropDownOnClick());
    {
        // The block ends the writing object's life before the second grid is set up.
        CZTUtilWinRegistry common;
        ASSERT_TRUE(common.WriteProfileInt("Preferences", "grdDDOn", 0));
    }
    // A second grid is needed because m_grid had its Init before the preference was written.
    CGridPortTrigger other;
    ASSERT_TRUE(other.Create(WS_CHILD, CRect(0, 0, 100, 100), &m_owner, 1));
    other.Init(&m_sheet);
    auto* pOther = static_cast<CGXComboBoxCustom*>(other.GetRegisteredControl(CGXComboBoxCustom::kControlId));
    EXPECT_FALSE(pOther->IsDropDownOnClick());
    // Puts the preference back on, since the setting is stored outside the fixture's objects and
    // other tests expect a click to open the list.
    CZTUtilWinRegistry common;
    common.WriteProfileInt("Preferences", "grdDDOn", 1);
}

TEST_F(PortsGrid, AClickOpensADropDownAtOnceWhileThePreferenceIsOn)
{
    EXPECT_TRUE(m_grid.OnLButtonClickedRowCol(1, 5, 0, CPoint(0, 0)));
    const QList<QComboBox*> editors = m_grid.GetGridWidget()->findChildren<QComboBox*>();
    ASSERT_FALSE(editors.isEmpty());
    EXPECT_TRUE(editors.back()->view()->isVisible());
    // The three items are "<None>", "Amend" and "Create".
    EXPECT_EQ(editors.back()->count(), 3);
    editors.back()->hidePopup();
    m_grid.CancelEditing();
    // An "N/A" cell opens nothing.
    m_grid.OnLButtonClickedRowCol(2, 4, 0, CPoint(0, 0));
    EXPECT_FALSE(m_grid.IsActiveCurrentCell());
}

TEST_F(PortsGrid, SavingRefusesTheFirstBadRowAndWritesNothing)
{
    // The rule text with its placeholder unfilled. The check after the loop that it contains "%s"
    // shows that the name really is inserted into the message, which gives the "%s%n" case its
    // point: the name must appear literally.
    const std::string strRule =
        SheetText(IDS_PORTS_NAME_INVALID) + SheetText(IDS_PORTS_NAME_RULE1) + SheetText(IDS_PORTS_NAME_RULE2);
    // One bad cell, given by row, column and text, and the single message it must produce.
    struct Case {
        ROWCOL nRow;
        ROWCOL nCol;
        const char* pszText;
        std::string expected;
    };
    const Case cases[] = {
        {2, 1, "  ", SheetText(IDS_PORTS_NAME_EMPTY)},
        {2, 1, "Two words",
         SheetMessage(IDS_PORTS_NAME_INVALID, {"Two words"}) + SheetText(IDS_PORTS_NAME_RULE1) +
             SheetText(IDS_PORTS_NAME_RULE2)},
        {2, 1, "9Lives",
         SheetMessage(IDS_PORTS_NAME_INVALID, {"9Lives"}) + SheetText(IDS_PORTS_NAME_RULE1) +
             SheetText(IDS_PORTS_NAME_RULE2)},
        {2, 1, "_Hidden",
         SheetMessage(IDS_PORTS_NAME_INVALID, {"_Hidden"}) + SheetText(IDS_PORTS_NAME_RULE1) +
             SheetText(IDS_PORTS_NAME_RULE2)},
        {2, 1, "%s%n",
         SheetMessage(IDS_PORTS_NAME_INVALID, {"%s%n"}) + SheetText(IDS_PORTS_NAME_RULE1) +
             SheetText(IDS_PORTS_NAME_RULE2)},
        {2, 2, "", SheetMessage(IDS_PORTS_TYPE_EMPTY, {"Buyer"})},
        // The same name twice (after trimming): refused on the second row.
        {2, 1, " Source ", SheetMessage(IDS_PORTS_NAME_TWICE, {"Source"})},
        {2, 3, "Nowhere", SheetMessage(IDS_PORTS_NO_SUCH_SCENARIO, {"Buyer", "Nowhere"})},
    };
    const std::string strBefore = DocumentPorts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        // Loading afresh drops the previous case's bad value, so each case has exactly one bad
        // cell.
        ASSERT_TRUE(m_grid.LoadPorts());
        m_grid.SetValueRange(CGridRange(c.nRow, c.nCol), c.pszText);
        CModalScript script;
        EXPECT_FALSE(m_grid.SavePorts());
        // The whole list is compared, so a second box for the same save would fail the test too.
        EXPECT_EQ(BoxTexts(script), std::vector<std::string>{c.expected});
        EXPECT_EQ(DocumentPorts(), strBefore);
    }
    EXPECT_NE(strRule.find("%s"), std::string::npos);

    // Valid rows are written, "<None>" included; trimmed names.
    ASSERT_TRUE(m_grid.LoadPorts());
    m_grid.SetValueRange(CGridRange(2, 1), " Payer ");
    m_grid.SetValueRange(CGridRange(2, 3), "<None>");
    CModalScript script;
    EXPECT_TRUE(m_grid.SavePorts());
    EXPECT_TRUE(script.GetBoxes().empty());
    // " Payer " is stored trimmed. Buyer's "N/A" cells are not written as verbs, so only Create
    // remains for it, while Source keeps Delete with "<None>".
    EXPECT_EQ(DocumentPorts(), "Source:Order:Create=Create,Delete=<None>,Update=Amend|Payer:Customer:Create=<None>");
}

TEST_F(PortsGrid, RenamingAScenarioRenamesItsTriggers)
{
    // Each trigger cell holding the old name changes, in both rows and different columns; the
    // cells keep their drop-downs.
    m_grid.RenameScenario("Amend", "Change");
    EXPECT_EQ(Row(1), "Source|Order|Create|<None>|Change");
    EXPECT_EQ(Row(2), "Buyer|Customer|Change|N/A|N/A");
    EXPECT_EQ(ListKind(1, 5), CGXComboBoxCustom::kScenarios);
    EXPECT_EQ(ListKind(2, 3), CGXComboBoxCustom::kScenarios);
    // A name no trigger uses leaves the rows as they are.
    m_grid.RenameScenario("Nobody", "Else");
    EXPECT_EQ(Row(1), "Source|Order|Create|<None>|Change");
}

TEST_F(PortsGrid, AddedRowsGetDropDownsAndSelectedRowsAreDeleted)
{
    m_grid.AddPortRow();
    ASSERT_EQ(m_grid.GetRowCount(), 3u);
    // Five empty cells give four bars. With no type yet, the new row has scenario lists in all
    // verb columns instead of "N/A".
    EXPECT_EQ(Row(3), "||||");
    EXPECT_EQ(ListKind(3, 2), CGXComboBoxCustom::kBusinessObjects);
    for (ROWCOL nCol = 3; nCol <= 5; ++nCol)
        EXPECT_EQ(ListKind(3, nCol), CGXComboBoxCustom::kScenarios) << nCol;
    EXPECT_EQ(Row(2), "Buyer|Customer|Amend|N/A|N/A");

    // Nothing happens without a selection.
    m_grid.ClearSelection();
    m_grid.DeleteSelectedRows();
    EXPECT_EQ(m_grid.GetRowCount(), 3u);
    // Neither adding an empty row nor a delete without a selection counts as a modification.
    EXPECT_EQ(m_sheet.m_nSetModified, 0);
    // Rows 2 and 3 selected: both go, the row above becomes current.
    m_grid.SelectRange(CGridRange().SetRows(3));
    m_grid.SelectRange(CGridRange().SetRows(2));
    m_grid.DeleteSelectedRows();
    EXPECT_EQ(m_grid.GetRowCount(), 1u);
    EXPECT_EQ(Row(1), "Source|Order|Create|<None>|Amend");
    EXPECT_TRUE(m_grid.GetSelectedRanges().IsEmpty());
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    ASSERT_TRUE(m_grid.GetCurrentCell(nRow, nCol));
    EXPECT_EQ(nRow, 1u);
    EXPECT_TRUE(m_sheet.m_bModified);
}

TEST_F(PortsGrid, OnlyNamesMayBeCleared)
{
    CGridRangeList types;
    // Two numbers mean a single cell, row 1 and column 2. Four are top, left, bottom, right: (1,
    // 3, 1, 4) is columns 3 to 4 of row 1.
    types.AddTail(CGridRange(1, 2));
    EXPECT_FALSE(m_grid.ClearCells(types));
    CGridRangeList triggers;
    triggers.AddTail(CGridRange(1, 3, 1, 4));
    EXPECT_FALSE(m_grid.ClearCells(triggers));
    EXPECT_EQ(Row(1), "Source|Order|Create|<None>|Amend");
    // A refused clear changes neither the cells nor the modified state.
    EXPECT_FALSE(m_sheet.m_bModified);
    CGridRangeList names;
    names.AddTail(CGridRange(1, 1, 2, 1));
    EXPECT_TRUE(m_grid.ClearCells(names));
    EXPECT_EQ(Row(1), "|Order|Create|<None>|Amend");
    EXPECT_TRUE(m_sheet.m_bModified);
}

TEST_F(PortsGrid, ScenarioListsOpenWithTheTemplatesScenarios)
{
    // The highlight follows the cell's value: Update holds "Amend", item 1, and Delete holds
    // "<None>", item 0.
    EXPECT_EQ(OpenList(1, 5), "<None>,Amend,Create @1");
    EXPECT_EQ(OpenList(1, 4), "<None>,Amend,Create @0");
    // Without a server the business objects stay shut, and so do the
    // scenarios of a template without any (message 33512).
    CModalScript script;
    EXPECT_EQ(OpenList(1, 2), "(shut)");
    EXPECT_TRUE(script.GetBoxes().empty());
    // The grid is not loaded again after this: the list takes the scenarios from the template when
    // it opens. The cell still says "Amend", yet the list stays shut.
    m_pHost->m_dom.DeleteScenario("Create");
    m_pHost->m_dom.DeleteScenario("Amend");
    EXPECT_EQ(OpenList(1, 5), "(shut)");
    // The script also covers the business-object attempt above, so the one box comes from the
    // missing scenarios alone.
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{SheetText(IDS_PORTS_NO_SCENARIOS)});
}

// ---- against the stand-in console ----

TEST_F(PortsGridConsole, CheckingThePortsGivesTheirDeclarationsAndFollowsTheServersVerbs)
{
    CModalScript script;
    bool bChanged = false;
    CString strDeclarations;
    // The third argument asks for the closing passed or failed box. A fourth one, left out here,
    // makes the check quiet.
    EXPECT_TRUE(m_grid.CheckAllPorts(bChanged, strDeclarations, true));
    EXPECT_TRUE(bChanged);
    // Last row first, one declaration a line.
    EXPECT_EQ(std::string(strDeclarations.GetString()),
              "BusObj BuyerBusObj = new BusObj(\"Customer\");\nBusObj SourceBusObj = new BusObj(\"Order\");");
    // Delete is gone from Order, so its column goes; Retrieve is new.
    EXPECT_EQ(Headings(),
              SheetText(IDS_PORTS_NAME_HEADING) + "|" + SheetText(IDS_PORTS_TYPE_HEADING) + "|Create|Update|Retrieve");
    // A verb kept by the server keeps its scenario, a new one starts at "<None>". Retrieve stands
    // last, after Update, so new columns are appended and not sorted in.
    EXPECT_EQ(Row(1), "Source|Order|Create|Amend|<None>");
    EXPECT_EQ(Row(2), "Buyer|Customer|Amend|<None>|N/A");
    EXPECT_EQ(ListKind(2, 4), CGXComboBoxCustom::kScenarios);
    // One box for each port with changes, gone verbs before new ones, in the same last-row-first
    // order as the declarations, then the outcome.
    const std::vector<std::string> expected = {
        SheetMessage(IDS_PORTS_CHECK_HEADING, {"Buyer", "Customer"}) + SheetMessage(IDS_PORTS_VERB_NEW, {"Update"}),
        SheetMessage(IDS_PORTS_CHECK_HEADING, {"Source", "Order"}) + SheetMessage(IDS_PORTS_VERB_GONE, {"Delete"}) +
            SheetMessage(IDS_PORTS_VERB_NEW, {"Retrieve"}),
        SheetText(IDS_PORTS_CHECK_PASSED)};
    EXPECT_EQ(BoxTexts(script), expected);

    // Checked again: nothing changes, nothing is told but the outcome when asked.
    CModalScript again;
    // Both variables still hold the first check's results. Expecting false and the same text shows
    // that the check resets the flag and replaces the declarations instead of adding to them.
    EXPECT_TRUE(m_grid.CheckAllPorts(bChanged, strDeclarations, false));
    EXPECT_FALSE(bChanged);
    EXPECT_TRUE(again.GetBoxes().empty());
    EXPECT_EQ(std::string(strDeclarations.GetString()),
              "BusObj BuyerBusObj = new BusObj(\"Customer\");\nBusObj SourceBusObj = new BusObj(\"Order\");");
}

TEST_F(PortsGridConsole, APortOfAnUnknownTypeIsKeptOnNoAndRemovedOnYes)
{
    m_grid.SetValueRange(CGridRange(2, 2), "Gone");
    {
        CModalScript script;
        script.Answer(IDNO);
        bool bChanged = false;
        CString strDeclarations;
        EXPECT_FALSE(m_grid.CheckAllPorts(bChanged, strDeclarations, true));
        ASSERT_EQ(m_grid.GetRowCount(), 2u);
        // "Buyer|Gone|" is 11 characters; the verb cells after it are not looked at here.
        EXPECT_EQ(Row(2).substr(0, 11), "Buyer|Gone|");
        // A port kept on No is still declared with its unknown type, although the check as a whole
        // fails.
        EXPECT_NE(std::string(strDeclarations.GetString()).find("BusObj BuyerBusObj = new BusObj(\"Gone\");"),
                  std::string::npos);
        const std::vector<std::string> boxes = BoxTexts(script);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0], SheetMessage(IDS_PORTS_TYPE_UNKNOWN, {"Gone", "Shop", "Buyer"}));
        EXPECT_EQ(boxes.back(), SheetText(IDS_PORTS_CHECK_FAILED));
    }
    CModalScript script;
    script.Answer(IDYES);
    bool bChanged = false;
    CString strDeclarations;
    EXPECT_TRUE(m_grid.CheckAllPorts(bChanged, strDeclarations, false));
    // The first check already brought Source's verbs up to date, so the change reported now is the
    // removal of Buyer.
    EXPECT_TRUE(bChanged);
    ASSERT_EQ(m_grid.GetRowCount(), 1u);
    EXPECT_EQ(std::string(strDeclarations.GetString()), "BusObj SourceBusObj = new BusObj(\"Order\");");
}

// Quiet (the refresh on opening): the same changes as a told check, and not
// one box; a port of an unknown type is kept unasked and fails the check.
TEST_F(PortsGridConsole, AQuietCheckChangesAsAToldOneButAsksAndTellsNothing)
{
    struct Case {
        const char* pszBuyerType;
        bool bPassed;
        const char* pszBuyer; // the Buyer row after the check
    };
    for (const Case& c :
         {Case{"Customer", true, "Buyer|Customer|Amend|<None>|N/A"}, Case{"Gone", false, "Buyer|Gone|Amend|N/A|N/A"}}) {
        // The check alters the grid and not the document, so loading brings back the old verbs,
        // and the second case again has changes to find.
        ASSERT_TRUE(m_grid.LoadPorts());
        m_grid.SetValueRange(CGridRange(2, 2), c.pszBuyerType);
        CModalScript script;
        // A trap: were the question asked after all, Yes would remove the Buyer row and the row
        // count below would fail.
        script.Answer(IDYES);
        bool bChanged = false;
        CString strDeclarations;
        // The third argument still asks for the outcome box, but the quiet flag in fourth place
        // wins.
        EXPECT_EQ(m_grid.CheckAllPorts(bChanged, strDeclarations, true, true), c.bPassed) << c.pszBuyerType;
        EXPECT_TRUE(bChanged);
        // The text after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(script.GetBoxes().empty()) << BoxTexts(script).front();
        ASSERT_EQ(m_grid.GetRowCount(), 2u) << c.pszBuyerType;
        EXPECT_EQ(Row(1), "Source|Order|Create|Amend|<None>");
        // An unknown type keeps the verbs it had, here Create with "Amend", and gains none. A
        // known one gets its new Update with "<None>".
        EXPECT_EQ(Row(2), c.pszBuyer);
    }
}

TEST_F(PortsGridConsole, ANewTypeBringsItsVerbs)
{
    CModalScript script;
    Type(2, 2, "Note");
    EXPECT_TRUE(m_sheet.m_bModified);
    // Note has no verbs, so all of Buyer's triggers turn "N/A". The columns stay, because Source
    // is still an Order with Create, Delete and Update.
    EXPECT_EQ(Row(2), "Buyer|Note|N/A|N/A|N/A");
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{SheetMessage(IDS_PORTS_TYPE_NO_VERBS, {"Note"})});
    Type(1, 2, "Customer");
    // Only the columns some row uses stay; Delete went with Order.
    EXPECT_EQ(Headings(),
              SheetText(IDS_PORTS_NAME_HEADING) + "|" + SheetText(IDS_PORTS_TYPE_HEADING) + "|Create|Update");
    // A new type starts all its verbs at "<None>": even Create, which Order and Customer share,
    // loses its scenario.
    EXPECT_EQ(Row(1), "Source|Customer|<None>|<None>");
    Type(2, 2, "Order");
    EXPECT_EQ(Row(2), "Buyer|Order|<None>|<None>|<None>");
    EXPECT_EQ(Headings().substr(Headings().rfind('|') + 1), "Retrieve");
    // The box for Note is still the only one: types that have verbs are taken without a message.
    EXPECT_EQ(script.GetBoxes().size(), 1u);
}

TEST_F(PortsGridConsole, BusinessObjectListsOpenWithTheProjectsBusinessObjects)
{
    EXPECT_EQ(OpenList(1, 2), "Customer,Note,Order @2");
    EXPECT_EQ(OpenList(2, 2), "Customer,Note,Order @0");
    // A project without business objects keeps the list shut.
    CModalScript script;
    // The list asks for the current project's business objects each time it opens, so switching
    // the project takes effect without a new load.
    ASSERT_TRUE(m_server.SetCurrentProjectName("Bare"));
    EXPECT_EQ(OpenList(1, 2), "(shut)");
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{SheetMessage(IDS_PORTS_NO_BUSINESS_OBJECTS, {"Bare"})});
}

} // namespace
} // namespace flowwrighttest
