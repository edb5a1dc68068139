// The Supported Business Objects page of the message broker (names with
// message set ids, the load button) and of the application server (names
// alone) on fixture connectors of each kind: the rows and the new row, the
// layout, the checks before a save, the write-back and the rows re-linked
// to the records it makes, deletion of a row's own record, long texts,
// pastes, and message set files loaded with their conflicts settled (or
// cancelled) in the dialog.
#include "pagestest_p.h"

#include <connwrightpages/csuppboviewbrakko.h>

#include "connwrightpagesres.h"

#include <qvcommon2/dlgimportresults.h>
#include <srvlink2/connbo.h>
#include <srvlink2/consolelink.h>

#include <afx/cmodalscript.h>
#include <gridkit/cgridrange.h>

#include <QKeyEvent>

#include <fstream>
#include <tuple>

namespace {

using namespace connwrightpagestest;
using connwright::CSuppBOGridBrakko;
using connwright::CSuppBOGridHalvex;
using connwright::CSuppBORecordGrid;
using connwright::CSuppBOViewBrakko;
using connwright::EConnectorPage;
using srvlink2::_S_ConnBO_Brakko;

class SuppBOBrakkoTest : public PagesTest {
protected:
    // Puts the fixture connector of the file in the place of the pages'
    // server-broker connector.
    void UseConnector(const char* pszFixture)
    {
        auto* pConnector = new TestConnector("Other", "", CRZConnectorXML::HBX_BROKER, 0);
        CString strPath = CString(CONNWRIGHT_PAGES_FIXTURES "/") + pszFixture;
        ASSERT_TRUE(pConnector->LoadConnectorXML(strPath));
        delete m_pConnector;
        m_pConnector = pConnector;
        m_pDoc->Attach(pConnector);
        m_pDoc->SetModifiedFlag(FALSE);
    }
    CSuppBOViewBrakko* Page() { return AddPage<CSuppBOViewBrakko>(EConnectorPage::SupportedBOsBrakko); }

    // The user types into a cell.
    static void Type(CSuppBORecordGrid& grid, ROWCOL nRow, ROWCOL nCol, const std::string& strText)
    {
        grid.SetCurrentCell(nRow, nCol);
        ASSERT_TRUE(grid.StartEditing());
        grid.SetEditText(strText.c_str());
        grid.EndEditing();
    }
    static void DeleteRow(CSuppBOViewBrakko& page, CSuppBORecordGrid& grid, ROWCOL nRow)
    {
        grid.SelectRange(CGridRange().SetRows(nRow));
        page.SendMessage(WM_COMMAND, ID_CW_DELETE_ROWS, 0);
    }
    // "name=id" of every record of a list, in list order.
    static std::vector<std::string> Records(CList<_S_ConnBO_Brakko*>* pList)
    {
        std::vector<std::string> texts;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const _S_ConnBO_Brakko* pRecord = pList->GetNext(pos);
            texts.push_back(std::string(pRecord->name.GetString()) + "=" + pRecord->msgId.GetString());
        }
        return texts;
    }
    std::vector<std::string> BrakkoRecords() { return Records(m_pConnector->GetSupportedBOsBrakko()); }
    std::vector<std::string> HalvexRecords() { return Records(m_pConnector->GetSupportedBOsHalvex()); }
    // The records with their states, for a before and after.
    std::vector<std::tuple<std::string, std::string, unsigned>> BrakkoSnapshot()
    {
        std::vector<std::tuple<std::string, std::string, unsigned>> rows;
        CList<_S_ConnBO_Brakko*>* pList = m_pConnector->GetSupportedBOsBrakko();
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const _S_ConnBO_Brakko* pRecord = pList->GetNext(pos);
            rows.emplace_back(pRecord->name.GetString(), pRecord->msgId.GetString(), pRecord->state);
        }
        return rows;
    }
    static CString Fixture(const char* pszName) { return CString(CONNWRIGHT_PAGES_FIXTURES "/") + pszName; }
    CString WriteFile(const char* pszName, const char* pszText)
    {
        const CString strPath = TempPath(pszName);
        std::ofstream(strPath.GetString()) << pszText;
        return strPath;
    }
    static std::string Format(UINT nId, const char* pszArg)
    {
        return connwright::PageStringWith(nId, pszArg).GetString();
    }
    static CRect ChildRect(CWnd& page, CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(SuppBOBrakkoTest, TheMessageBrokerShowsNamesAndIdsSortedAndAddsRecordsFromTheNewRow)
{
    UseConnector("brakko.cfg");
    ASSERT_EQ(m_pConnector->GetBrokerType(), CRZConnectorXML::TORNIX_BROKER);
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(connwright::GetConnectorPageClass(EConnectorPage::SupportedBOsBrakko), RUNTIME_CLASS(CSuppBOViewBrakko));
    EXPECT_TRUE(pPage->m_bInitialised);
    ASSERT_EQ(pPage->GetGrid(), &pPage->m_wndGridBrakko);
    EXPECT_EQ(pPage->m_wndGridHalvex.GetSafeHwnd(), nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    EXPECT_EQ(grid.GetColCount(), 2u);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"20", "30", "10", ""}));

    // The button at the right edge, the grid up to it and to the bottom.
    CWnd* pButton = pPage->GetDlgItem(IDC_LOAD_MESSAGE_SETS);
    ASSERT_NE(pButton, nullptr);
    EXPECT_NE(pButton->GetStyle() & WS_VISIBLE, 0u);
    m_pFrame->ShowWindow(SW_SHOW);
    pPage->MoveWindow(0, 0, 700, 380);
    CRect client;
    pPage->GetClientRect(&client);
    const CRect button = ChildRect(*pPage, *pButton);
    const CRect gridRect = ChildRect(*pPage, grid);
    EXPECT_EQ(button.right, client.right - 5);
    EXPECT_EQ(gridRect.right, button.left - 8);
    EXPECT_EQ(gridRect.bottom, client.bottom - 5);
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-supportedbos-brakko"));

    // A name in the new row adds a record and a further new row; the id
    // reaches the same record.
    Type(grid, 4, 1, "Payment");
    Type(grid, 4, 2, "40");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Payment", ""}));
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=10", "Customer=20", "Invoice=30", "Payment=40"}));
    EXPECT_TRUE(m_pDoc->IsModified());
    // An id changed in a row filled from the file reaches its record.
    Type(grid, RowOf(grid, "Order"), 2, "11");
    EXPECT_EQ(BrakkoRecords()[0], "Order=11");

    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Customer=20", "Invoice=30", "Order=11", "Payment=40"}));
    EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_BOS_STORED)});
}

TEST_F(SuppBOBrakkoTest, TheApplicationServerShowsNamesAloneAndStoresZeroIds)
{
    UseConnector("halvex.cfg");
    ASSERT_EQ(m_pConnector->GetBrokerType(), CRZConnectorXML::HALVEX_BROKER);
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(pPage->GetGrid(), &pPage->m_wndGridHalvex);
    CSuppBOGridHalvex& grid = pPage->m_wndGridHalvex;
    EXPECT_FALSE(grid.m_bProjectMode);
    EXPECT_EQ(grid.GetColCount(), 1u);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));

    // No load button; the grid keeps its distance to the button's place.
    CWnd* pButton = pPage->GetDlgItem(IDC_LOAD_MESSAGE_SETS);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetStyle() & WS_VISIBLE, 0u);
    m_pFrame->ShowWindow(SW_SHOW);
    pPage->MoveWindow(0, 0, 640, 360);
    CRect client;
    pPage->GetClientRect(&client);
    EXPECT_EQ(ChildRect(*pPage, grid).right, ChildRect(*pPage, *pButton).left - 8);
    EXPECT_EQ(ChildRect(*pPage, *pButton).right, client.right - 5);
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-supportedbos-halvex"));

    // Two rows of one name are stored as two records; every id is "0".
    Type(grid, 4, 1, "Order");
    Type(grid, 5, 1, "Payment");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Order", "Payment", ""}));
    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(HalvexRecords(),
              (std::vector<std::string>{"Customer=0", "Invoice=0", "Order=0", "Order=0", "Payment=0"}));
    // A server-broker document is not stored by this page.
    m_pDoc->SetBrokerType(CRZConnectorXML::HBX_BROKER);
    EXPECT_FALSE(pPage->SaveToConnector(m_pDoc));
}

TEST_F(SuppBOBrakkoTest, TheCheckWantsNamesAndIdsPresentAndUnique)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> rows;
        bool bValid;
        UINT nMessage;
        const char* pszArg;
    };
    const Case cases[] = {
        {{{"Order", "1"}, {"Customer", ""}}, false, IDS_MSGSET_ID_MISSING, "1"},
        {{{"", "7"}}, false, IDS_MSGSET_NAME_MISSING, "1"},
        {{{"Order", "1"}, {"Order", "2"}}, false, IDS_MSGSET_NAME_TWICE, "Order"},
        {{{"Order", "1"}, {"ORDER", "2"}}, true, 0, nullptr},
        {{{"Order", "1"}, {"Customer", "1"}}, false, IDS_MSGSET_ID_TWICE, "1"},
        // An id is put into the line as text, never used as a format.
        {{{"Order", "%s%n"}, {"Customer", "%s%n"}}, false, IDS_MSGSET_ID_TWICE, "%s%n"},
        {{{"", ""}, {"", ""}}, false, IDS_MSGSET_NAME_TWICE, ""},
        {{{"", ""}}, true, 0, nullptr},
    };
    UseConnector("brakko.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        m_pConnector->DeleteAllBOsBrakko();
        for (const auto& [pszName, pszId] : c.rows) {
            auto* pRecord = new _S_ConnBO_Brakko;
            pRecord->name = pszName;
            pRecord->msgId = pszId;
            m_pConnector->AddBObjBrakko(pRecord);
        }
        m_host.m_lines.clear();
        CSuppBOViewBrakko* pPage = Page();
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(pPage->ValidatePage(m_pDoc), c.bValid);
        if (c.bValid)
            EXPECT_TRUE(m_host.m_lines.empty());
        else
            EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Format(c.nMessage, c.pszArg)});
    }
    // A single empty row above the new row is dropped at write-back.
    CSuppBOViewBrakko* pPage =
        m_pFrame->m_pages.empty() ? nullptr : dynamic_cast<CSuppBOViewBrakko*>(m_pFrame->m_pages.back());
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_TRUE(BrakkoRecords().empty());
}

TEST_F(SuppBOBrakkoTest, LongNamesAndIdsBeepAndAreCut)
{
    UseConnector("brakko.cfg");
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    const ROWCOL nOrder = RowOf(grid, "Order");
    Type(grid, nOrder, 2, std::string(300, '9'));
    EXPECT_EQ(connwright::PageBeepCount(), 1);
    EXPECT_EQ(grid.GetCellText(nOrder, 2).GetLength(), CSuppBOGridBrakko::kMaxMsgId);
    Type(grid, nOrder, 1, std::string(90, 'x'));
    EXPECT_EQ(connwright::PageBeepCount(), 2);
    EXPECT_EQ(grid.GetCellText(nOrder, 1), CString(std::string(80, 'x').c_str()));
    // The record holds what the row shows.
    EXPECT_EQ(BrakkoRecords()[0], std::string(80, 'x') + "=" + std::string(255, '9'));
}

TEST_F(SuppBOBrakkoTest, APasteIntoTheNewRowAddsAFurtherNewRowInBothGrids)
{
    for (const char* pszFixture : {"brakko.cfg", "halvex.cfg"}) {
        SCOPED_TRACE(pszFixture);
        UseConnector(pszFixture);
        CSuppBOViewBrakko* pPage = Page();
        ASSERT_NE(pPage, nullptr);
        CSuppBORecordGrid* pGrid = pPage->GetGrid();
        ASSERT_NE(pGrid, nullptr);
        pGrid->SetCurrentCell(4, 1);
        const char szText[] = "Refund";
        ASSERT_TRUE(pGrid->PasteTextFromBuffer(szText, sizeof(szText) - 1, CGridRange(4, 1)));
        EXPECT_EQ(Column(*pGrid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Refund", ""}));
        CList<_S_ConnBO_Brakko*>* pList = pGrid == &pPage->m_wndGridBrakko ? m_pConnector->GetSupportedBOsBrakko()
                                                                           : m_pConnector->GetSupportedBOsHalvex();
        EXPECT_EQ(Records(pList).back(), "Refund=");
    }
}

TEST_F(SuppBOBrakkoTest, ARemovedRowTakesItsOwnRecordOnceAndRowsFollowReplacedRecords)
{
    UseConnector("brakko.cfg");
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    // A second row named "Order" with its own id.
    Type(grid, 4, 1, "Order");
    Type(grid, 4, 2, "99");
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=10", "Customer=20", "Invoice=30", "Order=99"}));
    DeleteRow(*pPage, grid, 4);
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=10", "Customer=20", "Invoice=30"}));
    // Deleting the new row alone changes nothing.
    DeleteRow(*pPage, grid, grid.GetRowCount());
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    // The Delete key deletes the current cell's row with its record.
    grid.SetCurrentCell(RowOf(grid, "Invoice"), 2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    ASSERT_NE(grid.GetGridWidget(), nullptr);
    QApplication::sendEvent(grid.GetGridWidget(), &press);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Order", ""}));
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=10", "Customer=20"}));

    // The write-back replaces every record; the rows take the new ones, so
    // an edit and a deletion afterwards reach the records in the list.
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    Type(grid, RowOf(grid, "Order"), 2, "12");
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Customer=20", "Order=12"}));
    DeleteRow(*pPage, grid, RowOf(grid, "Customer"));
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=12"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Order", ""}));

    // The same in the application-server grid.
    UseConnector("halvex.cfg");
    pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridHalvex& names = pPage->m_wndGridHalvex;
    Type(names, 4, 1, "Invoice");
    EXPECT_EQ(HalvexRecords().size(), 4u);
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(HalvexRecords(), (std::vector<std::string>{"Customer=0", "Invoice=0", "Order=0", "Invoice=0"}));
    // The upper "Invoice" row goes with the first of the two records.
    DeleteRow(*pPage, names, RowOf(names, "Invoice"));
    EXPECT_EQ(HalvexRecords(), (std::vector<std::string>{"Customer=0", "Order=0", "Invoice=0"}));
    Type(names, RowOf(names, "Customer"), 1, "Client");
    EXPECT_EQ(HalvexRecords(), (std::vector<std::string>{"Client=0", "Order=0", "Invoice=0"}));
}

// The two files: Payment and Refund are new, Order (10 in the connector)
// comes with 11 and, as "order", with 12, Payment comes again with 41, a
// blank line gives no business object, Shipment is new.
TEST_F(SuppBOBrakkoTest, TwoSetFilesWithConflictsAreSettledInTheDialog)
{
    UseConnector("brakko.cfg");
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    CModalScript script;
    script.ChooseFiles({Fixture("first.set"), Fixture("second.set")});
    std::vector<std::vector<std::string>> shown;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgLoadResults&>(wnd);
            for (ROWCOL nRow = 1; nRow <= dlg.m_grid.GetRowCount(); ++nRow) {
                std::vector<std::string> row{dlg.m_grid.GetValueRowCol(nRow, 1).GetString(),
                                             dlg.m_grid.GetValueOfRowCol(nRow, 2).GetString()};
                const SetEntity* pEntity = dlg.m_aEntities[static_cast<INT_PTR>(nRow - 1)];
                for (INT_PTR i = 0; i < pEntity->m_aChoices.GetSize(); ++i)
                    row.emplace_back(pEntity->m_aChoices[i].GetString());
                shown.push_back(row);
            }
            // Order keeps the third file's id; Payment the one it shows.
            dlg.m_grid.SetCurrentCell(1, 2);
            dlg.m_grid.StartEditing();
            dlg.m_grid.SetEditText("12");
            dlg.m_grid.EndEditing();
            SavePicture(dlg, "connwright-dialog-messageset-conflicts");
        })
        .Press(IDOK);
    pPage->SendMessage(WM_COMMAND, IDC_LOAD_MESSAGE_SETS, 0);

    ASSERT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_EQ(std::string(script.GetFileQuestions()[0].title), Text(IDS_MSGSET_OPEN_TITLE));
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"Order", "11", "10", "11", "12"},
                                                            {"Payment", "41", "40", "41"}}));
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Order=12", "Customer=20", "Invoice=30", "Payment=41",
                                                         "Refund=50", "Shipment=60"}));
    EXPECT_EQ(Column(grid, 1),
              (std::vector<std::string>{"Customer", "Invoice", "Order", "Payment", "Refund", "Shipment", ""}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"20", "30", "12", "41", "50", "60", ""}));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
}

TEST_F(SuppBOBrakkoTest, CancellingTheConflictDialogLeavesNoTrace)
{
    UseConnector("brakko.cfg");
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    ASSERT_FALSE(m_pDoc->IsModified());
    const auto before = BrakkoSnapshot();
    const auto names = Column(grid, 1);
    const auto ids = Column(grid, 2);
    CModalScript script;
    script.ChooseFiles({Fixture("first.set"), Fixture("second.set")});
    script.NextDialog().Press(IDCANCEL);
    pPage->SendMessage(WM_COMMAND, IDC_LOAD_MESSAGE_SETS, 0);
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].result, IDCANCEL);
    EXPECT_EQ(BrakkoSnapshot(), before);
    EXPECT_EQ(Column(grid, 1), names);
    EXPECT_EQ(Column(grid, 2), ids);
    EXPECT_FALSE(m_pDoc->IsModified());
    // A write-back afterwards stores what was there.
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(BrakkoRecords(), (std::vector<std::string>{"Customer=20", "Invoice=30", "Order=10"}));
}

TEST_F(SuppBOBrakkoTest, AFileThatCannotBeReadChangesNothingAndOtherExtensionsAreSkipped)
{
    UseConnector("brakko.cfg");
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridBrakko& grid = pPage->m_wndGridBrakko;
    const auto before = BrakkoSnapshot();
    const auto names = Column(grid, 1);
    // A path with format characters in it is shown as it stands.
    // (A multiple choice is made in one folder.)
    const CString strBroken = WriteFile("broken%s%n.set", "Late=70\nOrder-1=4711\n");
    const CString strFirst = WriteFile("first.set", "Payment=40\nOrder=11\n");
    {
        CModalScript script;
        script.ChooseFiles({strFirst, strBroken});
        pPage->SendMessage(WM_COMMAND, IDC_LOAD_MESSAGE_SETS, 0);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text), Format(IDS_MSGSET_FILE_REFUSED, strBroken));
        EXPECT_TRUE(script.GetDialogs().empty());
        EXPECT_EQ(BrakkoSnapshot(), before);
        EXPECT_EQ(Column(grid, 1), names);
        EXPECT_FALSE(m_pDoc->IsModified());
    }
    // A file that cannot be opened: the file error, then the same message.
    const CString strFolder = TempPath("folder.set");
    std::filesystem::create_directories(strFolder.GetString());
    {
        CModalScript script;
        script.ChooseFiles({strFirst, strFolder});
        pPage->SendMessage(WM_COMMAND, IDC_LOAD_MESSAGE_SETS, 0);
        ASSERT_EQ(script.GetBoxes().size(), 2u);
        EXPECT_EQ(std::string(script.GetBoxes().back().text), Format(IDS_MSGSET_FILE_REFUSED, strFolder));
        EXPECT_EQ(BrakkoSnapshot(), before);
        EXPECT_FALSE(m_pDoc->IsModified());
    }
    // A file of another kind is skipped with the message; the others load.
    // New names only: no question, the rows show them sorted.
    const CString strNotes = WriteFile("notes.txt", "Zeta=1\n");
    const CString strNew = WriteFile("new.set", "Shipment=60\nAccount=70\n");
    {
        CModalScript script;
        script.ChooseFiles({strNotes, strNew});
        pPage->SendMessage(WM_COMMAND, IDC_LOAD_MESSAGE_SETS, 0);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text), Format(IDS_MSGSET_FILE_REFUSED, strNotes));
        EXPECT_TRUE(script.GetDialogs().empty());
    }
    EXPECT_EQ(BrakkoRecords(),
              (std::vector<std::string>{"Order=10", "Customer=20", "Invoice=30", "Shipment=60", "Account=70"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Account", "Customer", "Invoice", "Order", "Shipment", ""}));
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(SuppBOBrakkoTest, InAProjectTheApplicationServerChoosesNamesFromTheConsole)
{
    NamesConsole console;
    console.m_names = {"Refund", "Order", "Customer", "Payment", "Invoice"};
    ProjectConsole inPlace(console, m_host);
    UseConnector("halvex.cfg");
    CString strProject = "Q";
    m_pConnector->SetConnProjectName(strProject);
    CSuppBOViewBrakko* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGridHalvex& grid = pPage->m_wndGridHalvex;
    EXPECT_TRUE(grid.m_bProjectMode);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    auto choices = [&](ROWCOL nRow) { return std::string(grid.ComposeStyleRowCol(nRow, 1).GetChoiceList()); };
    EXPECT_EQ(choices(4), "Payment\nRefund\n");
    grid.SetValueRange(CGridRange(4, 1), "Payment");
    grid.OnModifyCell(4, 1);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Payment", ""}));
    EXPECT_EQ(choices(5), "Refund\n");
    EXPECT_EQ(choices(RowOf(grid, "Order")), "Order\nRefund\n");
    // Deleting a filled row takes its record and offers its name again.
    DeleteRow(*pPage, grid, RowOf(grid, "Order"));
    EXPECT_EQ(HalvexRecords(), (std::vector<std::string>{"Customer=", "Invoice="}));
    EXPECT_EQ(choices(grid.GetRowCount()), "Order\nRefund\n");

    // A project without business objects: the rows, but no new row.
    UseConnector("halvex.cfg");
    strProject = "Empty";
    m_pConnector->SetConnProjectName(strProject);
    pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Column(pPage->m_wndGridHalvex, 1), (std::vector<std::string>{"Customer", "Invoice", "Order"}));
}

} // namespace
