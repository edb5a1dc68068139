// The standard properties page on connector documents of the test
// installation: the rows and their value cells, a value edited in the grid
// and stored into the connector (and its file), the two properties that
// change the window, sorting by the header buttons, the memory size button,
// and the page's checks with what they write to the results.
#include "propgridtest_p.h"

#include <connwrightpropgrid/cstdpropsview.h>
#include <connwrightpropgrid/propgridpages.h>

#include <srvlink2/qvproperty.h>

#include <QKeyEvent>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using connwright::CStdPropGridCtrl;
using connwright::CStdPropsView;
using propgridtest::PropGridTest;

// The helpers find a row by its property name just before it is used. Storing a value can bring in
// rows, as DeliveryTransport does with jms.BrokerName, and a header click reorders them, so a row
// number kept across such a step may stand for another property.
class StdPropsTest : public PropGridTest {
protected:
    // Null comes back both when AddPage gives no page and when the page is of another class, since
    // dynamic_cast covers the two cases alike.
    CStdPropsView* OpenPage(connwright::CConnwrightDoc* pDoc)
    {
        return dynamic_cast<CStdPropsView*>(m_pWnd->AddPage(connwright::StandardPropertiesPageClass(), pDoc));
    }
    // Row 0 holds the header buttons, so the search starts at 1 and 0 is free to mean that no row
    // has the name. The comparison is case-sensitive.
    static ROWCOL RowOf(CStdPropGridCtrl& grid, const char* pszName)
    {
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            if (grid.GetValueRowCol(nRow, 1) == pszName)
                return nRow;
        return 0;
    }
    // The names come in the order shown, so one comparison with a list covers which rows there are
    // and how they are sorted.
    static std::vector<std::string> Names(CStdPropGridCtrl& grid)
    {
        std::vector<std::string> names;
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            names.emplace_back(grid.GetValueRowCol(nRow, 1).GetString());
        return names;
    }
    // Types the text into the value cell as a person does.
    static void Type(CStdPropGridCtrl& grid, const char* pszName, const char* pszText)
    {
        // The ASSERT macros need a function that returns void, and a failing one leaves just this
        // helper: the test itself goes on with its next statement.
        const ROWCOL nRow = RowOf(grid, pszName);
        ASSERT_NE(nRow, 0u) << pszName;
        // StartEditing takes no cell and works on the current one, so the value cell in column 2
        // has to be made current first.
        grid.SetCurrentCell(nRow, 2);
        ASSERT_TRUE(grid.StartEditing()) << pszName;
        grid.SetEditText(pszText);
        // The result is dropped, so a refused text does not fail here. Callers that expect a
        // refusal look at the stored value and the message boxes afterwards.
        grid.EndEditing();
    }
    static std::string ReadFile(const CString& strPath)
    {
        // A file that cannot be opened gives an empty string, in which a search for some text
        // finds nothing. Before relying on text being absent, a test must know that the file is
        // there; the save test knows it from loading the file first.
        std::ifstream in(strPath.GetString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(StdPropsTest, VisiblePropertiesInValueCellsOfTheirRulesSortedByName)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    // Set before the page opens, so that the rows are built with the flag already in place.
    pDoc->GetConnector()->FindStdProperty("AgentVersion")->SetReadOnly(1);
    CStdPropsView* pPage = OpenPage(pDoc);
    ASSERT_NE(pPage, nullptr);
    CStdPropGridCtrl& grid = pPage->GetGrid();
    // jms.BrokerName shows only for the JMS transport: no row.
    const std::vector<std::string> expected = {
        "AdminPassword", "AdminPin", "AgentVersion",  "ApplicationName", "BrokerType",         "DeliveryTransport",
        "MaxMemory",     "Offset",   "PollFrequency", "PollQuantity",    "RepositoryDirectory"};
    EXPECT_EQ(Names(grid), expected);
    EXPECT_TRUE(grid.IsSortAscending());
    EXPECT_EQ(grid.GetLastSortedCol(), 1u);
    // Read-only and grey are separate things in this table: AgentVersion is read-only and grey,
    // while MaxMemory is read-only for typing but keeps the white interior, as its button can
    // still change it. The three bytes of each colour are equal, so the byte order of COLORREF
    // does not matter.
    struct Case {
        const char* name;
        WORD control;
        COLORREF interior;
        bool readOnly;
    } cases[] = {
        {"PollQuantity", connwright::kCtrlSpinEdit, 0xFFFFFF, false},
        {"DeliveryTransport", connwright::kCtrlChoiceList, 0xFFFFFF, false},
        {"AdminPassword", connwright::kCtrlPassword, 0xFFFFFF, false},
        {"AgentVersion", connwright::kCtrlEdit, 0xEBEBEB, true},
        {"MaxMemory", CStdPropGridCtrl::kCtrlMemoryEdit, 0xFFFFFF, true},
        {"PollFrequency", connwright::kCtrlEdit, 0xFFFFFF, false},
    };
    for (const Case& c : cases) {
        const ROWCOL nRow = RowOf(grid, c.name);
        const CGridStyle style = grid.ComposeStyleRowCol(nRow, 2);
        EXPECT_EQ(style.GetControl(), c.control) << c.name;
        EXPECT_EQ(style.GetInterior(), c.interior) << c.name;
        EXPECT_EQ(style.GetReadOnly() != FALSE, c.readOnly) << c.name;
        EXPECT_EQ(grid.ComposeStyleRowCol(nRow, 1).GetInterior(), 0xC8C8C8u) << c.name;
    }
    const ROWCOL nRange = RowOf(grid, "PollQuantity");
    EXPECT_EQ(grid.ComposeStyleRowCol(nRange, 2).GetUserAttribute(51013), "Enter a value from 1 to 500.");
    // The choices come as one string with a newline after each, the last one included, so two
    // choices give two newlines.
    EXPECT_EQ(grid.ComposeStyleRowCol(RowOf(grid, "DeliveryTransport"), 2).GetChoiceList(), "IDL\nJMS\n");
    EXPECT_EQ(grid.ComposeStyleRowCol(RowOf(grid, "DeliveryTransport"), 2).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT),
              "Transport");
    // The encrypted value was decrypted with the file's key and shows masked.
    const ROWCOL nSecret = RowOf(grid, "AdminPassword");
    // The cell's value stays readable to code and only the display text is masked. The mask does
    // not give the length away: "secret" has six characters and shows eight asterisks, and so does
    // the four-character AdminPin in the test of the checks.
    EXPECT_EQ(grid.GetValueRowCol(nSecret, 2), "secret");
    EXPECT_EQ(grid.GetDisplayTextRowCol(nSecret, 2), "********");
    EXPECT_EQ(grid.GetValueRowCol(RowOf(grid, "AgentVersion"), 3), "agent restart");
    EXPECT_TRUE(pPage->m_bInitialised);
    EXPECT_TRUE(SavePicture(*m_pWnd, "connwright-stdprops"));
}

TEST_F(StdPropsTest, ValueEditedInTheGridIsStoredAndSavedIntoTheConnector)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    // Opening the page fills the grid without storing anything, so the document must still count
    // as unchanged here.
    EXPECT_FALSE(pDoc->IsModified());
    // Blanks at both ends are dropped; the dependant now shows.
    Type(grid, "DeliveryTransport", "  JMS ");
    // The spaces must be gone from the connector's value, not just from the cell: "  JMS " is
    // stored as "JMS". The dependant's row relies on this value, as jms.BrokerName has no row
    // while the transport is another one.
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("DeliveryTransport")->GetValue(), "JMS");
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_NE(RowOf(grid, "jms.BrokerName"), 0u);
    EXPECT_EQ(grid.GetValueRowCol(RowOf(grid, "DeliveryTransport"), 2), "JMS");
    Type(grid, "PollQuantity", "42");

    // Saved through the page's window: the file holds the values and reads back equal.
    const CString strPath = TempPath("Orders.cfg");
    auto* pPage = dynamic_cast<connwright::CConnwrightView*>(m_pWnd->GetPage(0));
    ASSERT_TRUE(pPage->SaveToFile(strPath, pDoc));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(m_host.Joined().find("Storing the standard properties"), std::string::npos);
    // A second connector object reads the file, so the values compared below come from the disk
    // and not from the memory of the open document.
    propgridtest::TestConnector reread("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
    CString strRead = strPath;
    ASSERT_TRUE(reread.LoadConnectorXML(strRead));
    EXPECT_EQ(reread.FindStdProperty("DeliveryTransport")->GetValue(), "JMS");
    EXPECT_EQ(reread.FindStdProperty("PollQuantity")->GetValue(), "42");
    // This check and the next belong together: the value reads back as "secret", while the file
    // does not hold that word as the text of an element. Either alone would also pass if the value
    // had been written in plain text or lost.
    EXPECT_EQ(reread.FindStdProperty("AdminPassword")->GetValue(), "secret");
    EXPECT_EQ(ReadFile(strPath).find(">secret<"), std::string::npos);
}

// The new text is compared without regard to case. "hbx" against the stored "HBX" counts as no
// change, so the old spelling stays and the document is not marked as modified.
TEST_F(StdPropsTest, SameTextInAnotherCaseChangesNothing)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    Type(grid, "BrokerType", "hbx");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("BrokerType")->GetValue(), "HBX");
}

TEST_F(StdPropsTest, ConnectorNameOrBrokerOfAnotherOpenConnectorIsRefused)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    // Another window holds "Billing" of the server broker and "Orders" of the message broker.
    propgridtest::TestConnector billing("Billing", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
    connwright::CConnwrightDoc other;
    // This document is a local variable, so it must not delete itself.
    other.m_bAutoDelete = FALSE;
    other.Attach(&billing);
    // Name and broker kind must both match. Typing "billing" asks for that name with broker 0 and
    // is refused, so the name stays "Orders"; "Tornix" then asks for "Orders" with broker 1 and is
    // refused too. Had the first edit gone through, the second would have asked for "billing" with
    // broker 1 and found nothing.
    connwright::SetOpenDocumentFinder([&](const CString& strName, int nBroker) -> connwright::CConnwrightDoc* {
        if ((strName.CompareNoCase("Billing") == 0 && nBroker == 0) ||
            (strName.CompareNoCase("Orders") == 0 && nBroker == 1))
            return &other;
        return nullptr;
    });
    // It must exist before the edits, because it takes the message boxes that they raise.
    CModalScript script;
    Type(grid, "ApplicationName", "billing");
    Type(grid, "BrokerType", "Tornix");
    // The finder holds a reference to the local document, so it is taken away before that document
    // goes out of scope. The document then lets go of the connector, which is a local variable as
    // well.
    connwright::SetOpenDocumentFinder(nullptr);
    other.SetConnector(nullptr);

    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The message spells the name as the other connector does, "Billing", and not as it was typed.
    EXPECT_EQ(boxes[0].text, "A connector named Billing of this broker kind is already open.");
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("ApplicationName")->GetValue(), "Orders");
    EXPECT_EQ(grid.GetValueRowCol(RowOf(grid, "ApplicationName"), 2), "Orders");
    EXPECT_EQ(grid.GetValueRowCol(RowOf(grid, "BrokerType"), 2), "HBX");
    EXPECT_EQ(pDoc->GetBrokerType(), 0);
    EXPECT_EQ(grid.GetBrokerType(), 0);
    EXPECT_EQ(m_pWnd->m_nOtherRebuilds, 0);
    // Two refused edits still leave the document marked as modified, although both values are
    // back. An edit that differs just in case, as in the test before, does not get that far.
    EXPECT_TRUE(pDoc->IsModified());
}

TEST_F(StdPropsTest, BrokerTypeMovesTheBusinessObjectsAndRebuildsThePages)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    // Added while the broker type is still 0, so that there is a business object to carry over
    // when the type changes to 1.
    pDoc->GetConnector()->AddBO("Order", 1);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    Type(grid, "BrokerType", "Tornix");
    EXPECT_EQ(pDoc->GetBrokerType(), 1);
    EXPECT_EQ(pDoc->GetConnector()->GetBrokerType(), srvlink2::CRZConnectorXML::TORNIX_BROKER);
    EXPECT_EQ(m_pWnd->m_nOtherRebuilds, 1);
    // The object is looked up through the new broker's list, which shows that it moved along with
    // the type and was not left behind.
    EXPECT_NE(pDoc->GetConnector()->FindSupportedBoBrakko("Order"), nullptr);
    // Any other text is stored but changes no page.
    Type(grid, "BrokerType", "Something");
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("BrokerType")->GetValue(), "Something");
    EXPECT_EQ(pDoc->GetBrokerType(), 1);
    // Adding both counters catches a rebuild of either kind. "Tornix" brought the sum to 1, and
    // "Something" must leave it there.
    EXPECT_EQ(m_pWnd->m_nOtherRebuilds + m_pWnd->m_nServerRebuilds, 1);
}

TEST_F(StdPropsTest, HeaderButtonsSortAndAStoredChangeKeepsTheOrder)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    // The first click on the name column after opening sorts it descending.
    grid.OnClickedButtonRowCol(0, 1);
    EXPECT_EQ(grid.GetSortDirection(), 1);
    EXPECT_EQ(Names(grid).front(), "RepositoryDirectory");
    // Storing a value refreshes the rows, and the refresh must keep the direction chosen by the
    // user instead of going back to ascending.
    Type(grid, "PollFrequency", "500");
    EXPECT_EQ(Names(grid).front(), "RepositoryDirectory");
    EXPECT_FALSE(grid.IsSortAscending());
    grid.OnClickedButtonRowCol(0, 1);
    EXPECT_EQ(Names(grid).front(), "AdminPassword");
    // Another column sorts ascending.
    grid.OnClickedButtonRowCol(0, 3);
    EXPECT_EQ(grid.GetLastSortedCol(), 3u);
    EXPECT_EQ(grid.GetSortDirection(), 0);
    EXPECT_EQ(grid.GetValueRowCol(1, 3), "agent restart");
}

TEST_F(StdPropsTest, MemorySizeComesThroughItsButton)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    CString strAsked;
    // Stands in for the dialog that asks for the size. It gets the present value by reference,
    // writes the new one into the same string and returns true to accept it.
    grid.m_askMemorySize = [&](CString& strValue) {
        strAsked = strValue;
        strValue = "512m";
        return true;
    };
    const ROWCOL nRow = RowOf(grid, "MaxMemory");
    grid.SetCurrentCell(nRow, 2);
    EXPECT_FALSE(grid.StartEditing()); // only the button changes it
    grid.OnClickedButtonRowCol(nRow, 2);
    EXPECT_EQ(strAsked, "64m");
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("MaxMemory")->GetValue(), "512m");
    // The new value was stored although the cell is read-only, and the cell must still be
    // read-only afterwards, so that typing stays shut out.
    EXPECT_TRUE(grid.ComposeStyleRowCol(RowOf(grid, "MaxMemory"), 2).GetReadOnly());
}

TEST_F(StdPropsTest, ChecksTellEveryRefusalAndNeverAnEncryptedValue)
{
    // A new connector: its properties check against the template's rules.
    connwright::CConnwrightDoc* pDoc = OpenNew("Orders");
    CStdPropsView* pPage = OpenPage(pDoc);
    CStdPropGridCtrl& grid = pPage->GetGrid();
    // ApplicationName has no default, so the check would refuse it while it is empty; it needs a
    // value before the page can pass.
    Type(grid, "ApplicationName", "Orders");
    Type(grid, "AdminPassword", "pw");
    EXPECT_TRUE(pPage->ValidatePage(pDoc)) << m_host.Joined();
    // PollFrequency has a plain edit cell, which lets "12x" into the connector; the page's check
    // is what refuses it. A range cell such as Offset refuses such a text while it is being
    // edited.
    Type(grid, "PollFrequency", "12x");
    Type(grid, "AdminPin", "12ab");
    EXPECT_EQ(grid.GetDisplayTextRowCol(RowOf(grid, "AdminPin"), 2), "********");
    Type(grid, "ApplicationName", "");
    // Clears what the passing check wrote, so that the count at the end covers the second check
    // alone: one heading and three refusals make 4 lines.
    m_host.m_lines.clear();
    EXPECT_FALSE(pPage->ValidatePage(pDoc));
    const std::string results = m_host.Joined();
    EXPECT_NE(results.find("Checking the standard properties"), std::string::npos);
    EXPECT_NE(results.find("The property PollFrequency has the value 12x, which is not valid. Its default is 10000."),
              std::string::npos)
        << results;
    EXPECT_NE(results.find("The value of the encrypted property AdminPin is not valid."), std::string::npos) << results;
    // The refusal names the property but must not show what was typed, since the results are plain
    // text.
    EXPECT_EQ(results.find("12ab"), std::string::npos) << results;
    // It has no default: none is named.
    EXPECT_NE(results.find("The property ApplicationName has no value, and it has no default."), std::string::npos)
        << results;
    EXPECT_EQ(results.find("Its default is ."), std::string::npos) << results;
    EXPECT_EQ(m_host.m_lines.size(), 4u) << results;
}

TEST_F(StdPropsTest, RangeCellsTakeWholeNumbersOfTheFull32BitRange)
{
    connwright::CConnwrightDoc* pDoc = OpenNew("Orders");
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    CModalScript script;
    // The limits are those of a signed 32-bit number, and the value one past each end must fail.
    // The twenty-digit text does not fit into 64 bits either, so a conversion that wraps round or
    // stops at its maximum must not let it in.
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"-0", true},           {"2147483647", true}, {"-2147483648", true},           {"2147483648", false},
                 {"-2147483649", false}, {"12x", false},       {"99999999999999999999", false}, {" 17 ", true}};
    for (const Case& c : cases) {
        const ROWCOL nRow = RowOf(grid, "Offset");
        const CString strBefore = pDoc->GetConnector()->FindStdProperty("Offset")->GetValue();
        grid.SetCurrentCell(nRow, 2);
        ASSERT_TRUE(grid.StartEditing()) << c.text;
        grid.SetEditText(c.text);
        EXPECT_EQ(grid.EndEditing() != FALSE, c.accepted) << c.text;
        if (!c.accepted) {
            // Drops the refused text, so that the next case starts from a cell that is not being
            // edited.
            grid.CancelEditing();
            EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("Offset")->GetValue(), strBefore) << c.text;
        }
    }
    EXPECT_EQ(pDoc->GetConnector()->FindStdProperty("Offset")->GetValue(), "17");
    const auto boxes = script.GetBoxes();
    // One box for each of the four refused texts: the two just outside the limits, "12x" and the
    // twenty-digit one. The accepted four raise none.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Enter a value from -2147483648 to 2147483647.");
}

TEST_F(StdPropsTest, DeleteKeyWorksOnlyInTheValueColumn)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CStdPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    const ROWCOL nRow = RowOf(grid, "PollFrequency");
    // sendEvent delivers at once and does not take ownership, so the same event on the stack
    // serves both cells, and the results can be read without running the event loop.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    grid.SetCurrentCell(nRow, 1);
    QApplication::sendEvent(grid.GetGridWidget(), &press);
    EXPECT_EQ(grid.GetValueRowCol(nRow, 1), "PollFrequency");
    EXPECT_EQ(grid.GetValueRowCol(nRow, 2), "10000");
    grid.SetCurrentCell(nRow, 2);
    QApplication::sendEvent(grid.GetGridWidget(), &press);
    EXPECT_EQ(grid.GetValueRowCol(nRow, 2), "");
}

} // namespace
