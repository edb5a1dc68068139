// The connector-specific properties page on a connector file: the tree of
// rows (children on demand, value rows of a multi-valued property), a
// property and a child added through the commands, encryption switched on
// (masked, nothing to copy) and refused off with a wrong value, the save
// with the encrypted value in the file, rows found again by name after the
// document replaced its records, deleting a row's own property once, the
// name checks and the page's checks before a save.
#include "propgridtest_p.h"

#include <connwrightpropgrid/cuserpropsview.h>
#include <connwrightpropgrid/propgridpages.h>

#include "connwrightpropgridres.h"

#include <srvlink2/qvproperty.h>

#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>

#include <testsupport/files.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using connwright::CAppPropGridCtrl;
using connwright::CUserPropsView;
using propgridtest::PropGridTest;
using srvlink2::QvProperty;

// One name can stand in several rows here: at different levels of the tree, and once for each
// value row of a multi-valued property. The helpers therefore work with a level or a row number,
// and App asks the connector afresh each time, because a pointer to a record dies when the records
// are replaced.
class UserPropsTest : public PropGridTest {
protected:
    CUserPropsView* OpenPage(connwright::CConnwrightDoc* pDoc)
    {
        return dynamic_cast<CUserPropsView*>(m_pWnd->AddPage(connwright::SpecificPropertiesPageClass(), pDoc));
    }
    static ROWCOL RowOf(CAppPropGridCtrl& grid, const char* pszName, int nLevel = 0)
    {
        // The first match at the given level wins. For a multi-valued property that is its first
        // value row, with the others directly below it; for "Host", level 0 gives the top-level
        // property and level 1 the child of Database.
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            if (grid.GetValueRowCol(nRow, 1) == pszName && grid.GetRowLevel(nRow) == nLevel)
                return nRow;
        return 0;
    }
    // The level becomes that many blanks before the name, so a plain list of strings shows the
    // shape of the tree: "Host" is a top-level row and " Host" a child.
    static std::vector<std::string> Rows(CAppPropGridCtrl& grid)
    {
        std::vector<std::string> rows;
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            rows.push_back(std::string(grid.GetRowLevel(nRow), ' ') + grid.GetValueRowCol(nRow, 1).GetString());
        return rows;
    }
    // It takes a row number instead of a name, since a name may fit several rows. The result of
    // EndEditing is dropped, so tests see a refused text by the old value coming back.
    static void Type(CAppPropGridCtrl& grid, ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        grid.SetCurrentCell(nRow, nCol);
        ASSERT_TRUE(grid.StartEditing()) << nRow << "," << nCol;
        grid.SetEditText(pszText);
        grid.EndEditing();
    }
    // A click on the encryption check box, as the kit reports it.
    static void Tick(CAppPropGridCtrl& grid, ROWCOL nRow, bool bOn)
    {
        // The cell must hold its new state before the grid is told of the change. When the grid
        // refuses, it has to put the old state back, which is why tests read column 3 again after
        // a tick.
        grid.SetValueRange(CGridRange(nRow, 3), bOn ? "1" : "0");
        grid.OnModifyCell(nRow, 3);
    }
    static std::string ReadFile(const CString& strPath) { return testsupport::ReadFile(strPath.GetString()); }
    static QvProperty* App(connwright::CConnwrightDoc* pDoc, const char* pszName)
    {
        // Null when the connector has no property of that name. Children are reached through
        // GetChildren of their parent.
        return pDoc->GetConnector()->FindAppProperty(pszName);
    }
};

TEST_F(UserPropsTest, TreeShowsChildrenOnDemandAndEveryValueRow)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    // Set before the page opens, as the number of value rows is settled when the rows are built.
    App(pDoc, "Queues")->SetMaxMultipleValues(3);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    // Database has a child but is still closed, so the child has no row. Queues takes three rows
    // for its single stored value: 1 + 1 + 3 + 1 makes 6.
    std::vector<std::string> expected = {"Host", "Database", "Queues", "Queues", "Queues", "ApplicationPassword"};
    EXPECT_EQ(Rows(grid), expected);
    const ROWCOL nDatabase = RowOf(grid, "Database");
    EXPECT_TRUE(grid.HasRowButton(nDatabase));
    EXPECT_FALSE(grid.IsRowExpanded(nDatabase));
    // The row keeps the path of names from the connector down, and this path tells a child apart
    // from a top-level property of the same name.
    EXPECT_EQ(grid.GetRowValue(nDatabase), "Orders.Database");
    // Three value rows: the stored value, then two empty ones.
    const ROWCOL nQueues = RowOf(grid, "Queues");
    EXPECT_EQ(grid.GetValueRowCol(nQueues, 2), "inbound");
    EXPECT_EQ(grid.GetValueRowCol(nQueues + 1, 2), "");
    // The flag numbers the value rows of a property from 0, so the third row of Queues has 2.
    EXPECT_EQ(grid.GetRowFlag(nQueues + 2), 2);
    // Encryption applies to the property as a whole, so the check box is locked in the further
    // value rows.
    EXPECT_TRUE(grid.ComposeStyleRowCol(nQueues + 1, 3).GetReadOnly());

    grid.OnClickedButtonRowCol(nDatabase, 1);
    expected = {"Host", "Database", " Host", "Queues", "Queues", "Queues", "ApplicationPassword"};
    EXPECT_EQ(Rows(grid), expected);
    EXPECT_TRUE(grid.IsRowExpanded(nDatabase));
    EXPECT_EQ(grid.GetParentRow(nDatabase + 1), nDatabase);
    EXPECT_EQ(grid.GetRowValue(nDatabase + 1), "Orders.Database.Host");
    // The row leads to the connector's own record and not to a copy, so an edit through the row
    // changes the document.
    EXPECT_EQ(grid.GetRowProperty(nDatabase + 1), App(pDoc, "Database")->GetChildren().GetHead());
    // The encrypted value is masked and its cell gives nothing to copy.
    const ROWCOL nSecret = RowOf(grid, "ApplicationPassword");
    EXPECT_EQ(grid.GetValueRowCol(nSecret, 2), "password");
    // Code still reads the value from the cell, but its display text is empty, unlike on the
    // standard page, where a masked value shows asterisks.
    EXPECT_EQ(grid.GetDisplayTextRowCol(nSecret, 2), "");
    EXPECT_EQ(grid.GetValueRowCol(nSecret, 3), "1");
    EXPECT_TRUE(SavePicture(*m_pWnd, "connwright-userprops"));

    // The second click on the same button closes the row again and takes the child's row away,
    // from 7 rows back to 6.
    grid.OnClickedButtonRowCol(nDatabase, 1);
    EXPECT_EQ(Rows(grid).size(), 6u);
    EXPECT_FALSE(grid.IsRowExpanded(nDatabase));
}

TEST_F(UserPropsTest, AddedPropertyAndChildEncryptedAndSavedReloadAsATree)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CUserPropsView* pPage = OpenPage(pDoc);
    CAppPropGridCtrl& grid = pPage->GetGrid();
    CModalScript script;

    // A new property beside the first row, then a child of it.
    grid.SetCurrentCell(1, 1);
    // The answers must be queued before the command runs: NewProperty opens a modal dialog and
    // does not return until that dialog is closed.
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Broker").Press(IDOK);
    // False adds a property beside the current row, true a child below it. The new property takes
    // row 1 and moves the former first row down.
    grid.NewProperty(false);
    ASSERT_EQ(grid.GetValueRowCol(1, 1), "Broker");
    ASSERT_NE(App(pDoc, "Broker"), nullptr);
    EXPECT_EQ(App(pDoc, "Broker")->GetUpdateMethod(), "agent restart");
    // The parent of the new child is the property of the current row, so the current cell is put
    // on Broker again before the command.
    grid.SetCurrentCell(1, 1);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Token").Press(IDOK);
    grid.NewProperty(true);
    ASSERT_EQ(grid.GetValueRowCol(2, 1), "Token");
    EXPECT_EQ(grid.GetRowLevel(2), 1);
    EXPECT_TRUE(grid.IsRowExpanded(1));
    ASSERT_EQ(App(pDoc, "Broker")->GetChildren().GetCount(), 1);
    // This pointer is used to the end of the edits. That holds because nothing here replaces the
    // connector's records or deletes the property.
    QvProperty* pToken = App(pDoc, "Broker")->GetChildren().GetHead();
    EXPECT_EQ(pToken->GetName(), "Token");

    // A value for the child, then encryption on: masked, nothing to copy.
    Type(grid, 2, 2, "tok-123");
    EXPECT_EQ(pToken->GetValue(), "tok-123");
    Tick(grid, 2, true);
    EXPECT_TRUE(pToken->IsEncrypted());
    EXPECT_EQ(grid.ComposeStyleRowCol(2, 2).GetControl(), connwright::kCtrlPassword);
    grid.SelectRange(CGridRange(2, 2));
    grid.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), "");
    // A masked cell still takes its place in the copied text: the row end is there, with nothing
    // before it. The clipboard check above trims that newline away.
    EXPECT_EQ(grid.GetCopyText(CGridRange(2, 2)), "\n");

    // Off with a wrong value: message 595, still encrypted.
    script.NextDialog().SetText(IDC_VERIFY_VALUE, "tok-124").Press(IDOK);
    Tick(grid, 2, false);
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The value typed is not the property's value. The value stays encrypted.");
    // Tick had already written "0" into the cell, so a "1" here shows that the grid put the check
    // mark back.
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "1");
    EXPECT_TRUE(pToken->IsEncrypted());
    EXPECT_EQ(grid.ComposeStyleRowCol(2, 2).GetControl(), connwright::kCtrlPassword);
    // Cancelled: the same.
    script.NextDialog().Press(IDCANCEL);
    Tick(grid, 2, false);
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "1");
    EXPECT_TRUE(pToken->IsEncrypted());
    // Cancelling is no wrong answer: it leaves the value encrypted as well but raises no message,
    // so the count stays at the one box from before.
    EXPECT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_TRUE(pDoc->IsModified());

    // Saved: the file holds the value sealed, and reads back as the same tree.
    const CString strPath = TempPath("Orders.cfg");
    ASSERT_TRUE(pPage->SaveToFile(strPath, pDoc));
    EXPECT_NE(m_host.Joined().find("Storing the connector-specific properties"), std::string::npos);
    const std::string text = ReadFile(strPath);
    // The plain value must not appear anywhere in the file; the next check makes sure that it is
    // there in sealed form and was not just left out.
    EXPECT_EQ(text.find("tok-123"), std::string::npos);
    EXPECT_NE(text.find("sealed(KEY-orders:321-kot)"), std::string::npos) << text;

    // A fresh connector reads the file, so the tree, the value and the encryption flag below come
    // from what was saved.
    propgridtest::TestConnector reread("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
    CString strRead = strPath;
    ASSERT_TRUE(reread.LoadConnectorXML(strRead));
    QvProperty* pBroker = reread.FindAppProperty("Broker");
    ASSERT_NE(pBroker, nullptr);
    ASSERT_EQ(pBroker->GetChildren().GetCount(), 1);
    EXPECT_EQ(pBroker->GetChildren().GetHead()->GetValue(), "tok-123");
    EXPECT_TRUE(pBroker->GetChildren().GetHead()->IsEncrypted());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(SavePicture(*m_pWnd, "connwright-userprops-added"));
}

TEST_F(UserPropsTest, EncryptionGoesOffWithTheRightValue)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    CModalScript script;
    const ROWCOL nSecret = RowOf(grid, "ApplicationPassword");
    script.NextDialog().SetText(IDC_VERIFY_VALUE, "password").Press(IDOK);
    Tick(grid, nSecret, false);
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_FALSE(App(pDoc, "ApplicationPassword")->IsEncrypted());
    // With the flag gone the same row shows its value in plain text, where the display text was
    // empty before.
    EXPECT_EQ(grid.GetDisplayTextRowCol(nSecret, 2), "password");
}

TEST_F(UserPropsTest, RowsFindTheirPropertiesAgainWhenRecordsAreReplaced)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    const ROWCOL nDatabase = RowOf(grid, "Database");
    // The child has a row only while its parent is open, and the test needs that row to be there
    // before the records change.
    grid.Expand(nDatabase);
    // The document replaces every record with a copy (the old ones are freed).
    propgridtest::TestConnector copy("Orders", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
    copy.CopyUserProperties(pDoc->GetConnector());
    // Copying out and back leaves equal names and values but new objects. Pointers taken before
    // this line must not be used again, so the child is fetched anew below.
    pDoc->GetConnector()->CopyUserProperties(&copy);
    QvProperty* pNewChild = App(pDoc, "Database")->GetChildren().GetHead();
    // The rows were built before the copy, so a record pointer kept in a row would lead to freed
    // memory here. The row must find the new record through its path of names.
    EXPECT_EQ(grid.GetRowProperty(nDatabase), App(pDoc, "Database"));
    EXPECT_EQ(grid.GetRowProperty(nDatabase + 1), pNewChild);
    Type(grid, nDatabase + 1, 2, "db2.local");
    // The edit must land in the new record; reading the cell alone would not show where the value
    // went.
    EXPECT_EQ(pNewChild->GetValue(), "db2.local");
    Type(grid, nDatabase, 5, "Orders and lines");
    EXPECT_EQ(App(pDoc, "Database")->GetDescription(), "Orders and lines");
    // A row whose property is gone finds none and changes nothing.
    pDoc->GetConnector()->RemoveAppProperty("Queues");
    const ROWCOL nQueues = RowOf(grid, "Queues");
    ASSERT_NE(nQueues, 0u);
    QvProperty* pFound = grid.GetRowProperty(nQueues);
    EXPECT_EQ(pFound, nullptr) << (pFound ? pFound->GetName().GetString() : "");
    // Typing into such a row must neither fail nor bring the property back into the connector.
    Type(grid, nQueues, 2, "outbound");
    EXPECT_EQ(App(pDoc, "Queues"), nullptr);
}

TEST_F(UserPropsTest, DeletingRowsRemovesEachRowsOwnPropertyOnce)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    App(pDoc, "Queues")->SetMaxMultipleValues(3);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    grid.Expand(RowOf(grid, "Database"));
    // The child "Host" of Database, not the top-level "Host" before it.
    const ROWCOL nChild = RowOf(grid, "Host", 1);
    // The range covers the columns from 1 to the last, so the whole row counts as selected.
    grid.SelectRange(CGridRange(nChild, 1, nChild, grid.GetColCount()));
    grid.DeleteSelected();
    EXPECT_NE(App(pDoc, "Host"), nullptr);
    EXPECT_TRUE(App(pDoc, "Database")->GetChildren().IsEmpty());
    // All three value rows of Queues: Queues goes, once, and nothing else.
    const int nBefore = static_cast<int>(pDoc->GetConnector()->GetAppProperties()->GetCount());
    // Looked up after the first deletion, because the rows below the child have moved up by one:
    // Queues went from row 4 to row 3.
    const ROWCOL nQueues = RowOf(grid, "Queues");
    // Without this the earlier range could still be part of the selection and add a row that was
    // not meant.
    grid.ClearSelection();
    grid.SelectRange(CGridRange(nQueues, 1, nQueues + 2, grid.GetColCount()));
    grid.DeleteSelected();
    EXPECT_EQ(App(pDoc, "Queues"), nullptr);
    EXPECT_EQ(static_cast<int>(pDoc->GetConnector()->GetAppProperties()->GetCount()), nBefore - 1);
    const std::vector<std::string> expected = {"Host", "Database", "ApplicationPassword"};
    EXPECT_EQ(Rows(grid), expected);
    EXPECT_TRUE(pDoc->IsModified());
}

TEST_F(UserPropsTest, NamesAreCheckedAtTheirLevel)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    CModalScript script;
    grid.SetCurrentCell(1, 1);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Queues").Press(IDOK);
    grid.NewProperty(false);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "ApplicationName").Press(IDOK);
    grid.NewProperty(false);
    // PollQuantity may stand beside the standard property of that name.
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "PollQuantity").Press(IDOK);
    grid.NewProperty(false);
    // Renaming a top-level property to its own name is refused as well.
    grid.SetCurrentCell(RowOf(grid, "Queues"), 1);
    // No text is set, so the dialog is confirmed with the name it came up with.
    script.NextDialog().Press(IDOK);
    grid.RenameProperty();
    const auto boxes = script.GetBoxes();
    // The first two names and the renaming give a box each. PollQuantity gives none, although it
    // is the name of a standard property just as ApplicationName is.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "A property named Queues is already there.");
    EXPECT_EQ(boxes[1].text, "ApplicationName is the name of a standard property.");
    EXPECT_EQ(boxes[2].text, "A property named Queues is already there.");
    EXPECT_NE(App(pDoc, "PollQuantity"), nullptr);
    // A child under a property with a child of that name.
    grid.Expand(RowOf(grid, "Database"));
    grid.SetCurrentCell(RowOf(grid, "Database"), 1);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Host").Press(IDOK);
    grid.NewProperty(true);
    // The refusal comes from the child of Database that is also named Host. The boxes were read
    // before this step, so its message is not among the three.
    EXPECT_EQ(App(pDoc, "Database")->GetChildren().GetCount(), 1);
}

TEST_F(UserPropsTest, ChecksBeforeASaveDropEmptyPropertiesAndTellBadNames)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CUserPropsView* pPage = OpenPage(pDoc);
    EXPECT_TRUE(pPage->ValidatePage(pDoc));
    // A reference to the connector's own list: properties added here reach the check without
    // passing the grid's name checks, and what the check removes is gone from this list too.
    srvlink2::QvPropertyList& list = *pDoc->GetConnector()->GetAppProperties();
    list.AddTail(new QvProperty("", "", srvlink2::QV_TYPE_STRING, "agent restart"));
    EXPECT_TRUE(pPage->ValidatePage(pDoc));
    // The property with neither name nor value is dropped without a refusal, which leaves the four
    // of the file.
    EXPECT_EQ(list.GetCount(), 4);
    list.AddTail(new QvProperty("Host", "x", srvlink2::QV_TYPE_STRING, "agent restart"));
    list.AddTail(new QvProperty("9lives", "x", srvlink2::QV_TYPE_STRING, "agent restart"));
    m_host.m_lines.clear();
    EXPECT_FALSE(pPage->ValidatePage(pDoc));
    const std::string results = m_host.Joined();
    // The entry numbers run one ahead of the place in the list: Host stands first and is entry 2,
    // the second Host stands fifth and is entry 6, and 9lives stands sixth and is entry 7. One
    // check tells both faults.
    EXPECT_NE(results.find("The property Host (entry 6) has the same name as entry 2."), std::string::npos) << results;
    EXPECT_NE(results.find("The property name 9lives (entry 7) is not valid."), std::string::npos) << results;
}

TEST_F(UserPropsTest, ContextMenuCommandsReachTheGrid)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    CModalScript script;
    const ROWCOL nQueues = RowOf(grid, "Queues");
    grid.SetCurrentCell(nQueues, 1);
    // The menu choice and the dialog's answers are both queued before the click, since the command
    // opens its dialog as soon as it runs.
    script.ChooseMenuItem(ID_PROP_NEW_CHILD);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Depth").Press(IDOK);
    grid.OnRButtonClickedRowCol(nQueues, 1, 0, grid.CalcRectFromRowCol(nQueues, 1).CenterPoint());
    // Lets waiting events run, so that the chosen command has been carried out before its result
    // is checked.
    propgridtest::Pump();
    ASSERT_EQ(App(pDoc, "Queues")->GetChildren().GetCount(), 1);
    EXPECT_EQ(App(pDoc, "Queues")->GetChildren().GetHead()->GetName(), "Depth");
    EXPECT_EQ(grid.GetValueRowCol(nQueues + 1, 1), "Depth");
    const auto menus = script.GetMenus();
    ASSERT_EQ(menus.size(), 1u);
    // Guards the index below: an empty menu ends the test here instead of being read past its end.
    ASSERT_GE(menus[0].size(), 2u);
    EXPECT_EQ(menus[0][0], "&New Property");
}

TEST_F(UserPropsTest, TabMovesAlongTheRowsAndDeleteTakesWholeRows)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    QWidget* pTable = grid.GetGridWidget();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    ROWCOL nRow = 0, nCol = 0;
    grid.SetCurrentCell(1, 1);
    QApplication::sendEvent(pTable, &tab);
    grid.GetCurrentCell(nRow, nCol);
    EXPECT_EQ(std::make_pair(nRow, nCol), std::make_pair(1u, 2u));
    // The update method takes no focus: from the check box to the description.
    grid.SetCurrentCell(1, 3);
    QApplication::sendEvent(pTable, &tab);
    grid.GetCurrentCell(nRow, nCol);
    EXPECT_EQ(std::make_pair(nRow, nCol), std::make_pair(1u, 5u));
    // Column 5 is the last stop of a row, so Tab goes on to column 1 of the next row, and
    // Shift+Tab leads back the same way.
    QApplication::sendEvent(pTable, &tab);
    grid.GetCurrentCell(nRow, nCol);
    EXPECT_EQ(std::make_pair(nRow, nCol), std::make_pair(2u, 1u));
    QApplication::sendEvent(pTable, &backTab);
    grid.GetCurrentCell(nRow, nCol);
    EXPECT_EQ(std::make_pair(nRow, nCol), std::make_pair(1u, 5u));

    const ROWCOL nQueues = RowOf(grid, "Queues");
    // The whole row has to be selected for the Delete key to remove the property itself and not
    // just clear a cell.
    grid.SelectRange(CGridRange(nQueues, 1, nQueues, grid.GetColCount()));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(pTable, &del);
    EXPECT_EQ(App(pDoc, "Queues"), nullptr);
    EXPECT_EQ(RowOf(grid, "Queues"), 0u);
}

TEST_F(UserPropsTest, TooLongTextsAreTakenBack)
{
    connwright::CConnwrightDoc* pDoc = OpenFile(Fixture("orders.cfg"));
    ASSERT_NE(pDoc, nullptr);
    CAppPropGridCtrl& grid = OpenPage(pDoc)->GetGrid();
    const ROWCOL nRow = RowOf(grid, "Queues");
    // The temporary string lives until the call has ended, so its c_str() stays valid while Type
    // uses it. One character too many is enough: 81 for a name, 256 for a value.
    Type(grid, nRow, 1, std::string(81, 'q').c_str());
    EXPECT_EQ(grid.GetValueRowCol(nRow, 1), "Queues");
    EXPECT_NE(App(pDoc, "Queues"), nullptr);
    Type(grid, nRow, 2, std::string(256, 'v').c_str());
    EXPECT_EQ(grid.GetValueRowCol(nRow, 2), "inbound");
    // The connector is checked besides the cell, so a text that was cut short and stored would be
    // noticed as well.
    EXPECT_EQ(App(pDoc, "Queues")->GetValue(), "inbound");
    Type(grid, nRow, 1, "Topics");
    // After an accepted rename the row must lead to the property under its new name, so the path
    // kept in the row has to change together with the record.
    EXPECT_EQ(App(pDoc, "Topics"), grid.GetRowProperty(nRow));
}

} // namespace
