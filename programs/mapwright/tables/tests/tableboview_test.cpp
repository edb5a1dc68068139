// The business object table: one column per role, the temporaries' column
// coming and going with them, names shown when asked, invalid variables in
// red, deleting a variable, the column widths and the close button.
#include "tablefixture_p.h"

#include <mapwrighttables/ctableboview.h>

#include <afx/afxres.h>

#include <vector>

namespace {

using mapwright::CTableBoView;

// Records the commands sent to the main window.
class CBoMainWnd : public CWnd {
public:
    // Holds the command ids in order of arrival; the notification code in the high word is
    // dropped.
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        // TRUE marks the command as handled, so it goes no further.
        return TRUE;
    }
};

class CBoHost : public mapwrighttest::CTestHost {
public:
    // The host hands out the test's own window, so commands sent to the main window end up in
    // CBoMainWnd. It is null until SetUp sets it.
    CWnd* GetMainWnd() override { return m_pMain; }
    CWnd* m_pMain = nullptr;
};

class TableBoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        // The fixture's unique_ptr owns the document. With automatic deletion on, the framework
        // would delete it along with its last view and reset would free it twice.
        m_doc->m_bAutoDelete = FALSE;
        m_doc->m_mapDocument.CreateNew("Orders");
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
        m_host.m_pMain = &m_main;
    }
    void TearDown() override
    {
        // The parent goes first and takes the view with it, so that the view is gone before the
        // document it is attached to.
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.DestroyWindow();
        m_main.DestroyWindow();
        m_doc.reset();
    }
    // Puts the variable straight into the document without telling the views, and returns it for
    // further settings. The lookup map has to be rebuilt after each addition.
    CBusObjBase* Add(CBusObjBase* pVar, const char* pszType, const char* pszName)
    {
        pVar->m_strBOType = pszType;
        pVar->m_strVarName = pszName;
        m_doc->m_busObjs.Add(pVar);
        m_doc->RebuildBusObjMap();
        return pVar;
    }
    void OpenView(int nWidth = 400)
    {
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "variables", WS_OVERLAPPEDWINDOW, 0, 0, nWidth, 160, nullptr, nullptr));
        // There is no matching delete, because a view deletes itself when its window is destroyed.
        m_pView = new CTableBoView;
        ASSERT_TRUE(m_pView->Create(nullptr, "variables", WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, 160), &m_parent,
                                    1002, nullptr));
        m_doc->AddView(m_pView);
        // Called by hand, since no frame window is there to start the view; the variables must be
        // in the document by now to show up.
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
    }
    std::string Text(ROWCOL nRow, ROWCOL nCol) { return m_pView->GetValueRowCol(nRow, nCol).GetString(); }

    CBoHost m_host;
    std::unique_ptr<mapwright::CMapwrightDoc> m_doc;
    CMessageBoxScript m_boxes;
    CBoMainWnd m_main;
    CWnd m_parent;
    CTableBoView* m_pView = nullptr;
};

TEST_F(TableBoTest, TwoInputsAndThreeOutputsFillTwoColumnsOfThreeRows)
{
    Add(new CBusObjIn, "Order", "Order");
    Add(new CBusObjOut, "Invoice", "Invoice");
    Add(new CBusObjIn, "Customer", "Customer");
    Add(new CBusObjOut, "Receipt", "Receipt");
    Add(new CBusObjOut, "Ledger", "Ledger");
    OpenView();
    ASSERT_EQ(m_pView->GetColCount(), 2u);
    // Without temporaries there are two columns, and the longer one sets the row count: two inputs
    // and three outputs make three rows.
    ASSERT_EQ(m_pView->GetRowCount(), 3u);
    EXPECT_EQ(Text(0, 1), "Inputs");
    EXPECT_EQ(Text(0, 2), "Outputs");
    EXPECT_EQ(Text(1, 1), "Order");
    EXPECT_EQ(Text(2, 1), "Customer");
    // The shorter column ends in an empty cell that belongs to no variable.
    EXPECT_EQ(Text(3, 1), "");
    EXPECT_EQ(m_pView->GetCellVariable(3, 1), nullptr);
    EXPECT_EQ(Text(3, 2), "Ledger");
    EXPECT_TRUE(m_pView->IsColHidden(0));
    // Half the width each (the client width is the view's).
    CRect rect;
    m_pView->GetClientRect(&rect);
    // The columns share the client width, the first giving up one pixel: 400 would make 199 and
    // 200.
    EXPECT_EQ(m_pView->GetColWidth(1), rect.Width() / 2 - 1);
    EXPECT_EQ(m_pView->GetColWidth(2), rect.Width() / 2);
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright_tableboview.png"));
}

TEST_F(TableBoTest, TheFirstTemporaryAddsItsColumnBeforeTheOutputs)
{
    Add(new CBusObjIn, "Order", "Order");
    Add(new CBusObjOut, "Invoice", "Invoice");
    OpenView();
    ASSERT_EQ(m_pView->GetColCount(), 2u);
    Add(new CBusObjTmp, "Sums", "Sums");
    // Adding to the document alone does not reach the open view; the notice makes it insert the
    // column.
    m_doc->NotifyViews(mapwright::CHANGE_VARIABLE, mapwright::NOTICE_ADDED, "Sums");
    ASSERT_EQ(m_pView->GetColCount(), 3u);
    // The temporaries take position 2 and push the outputs to 3, so code has to use these members
    // and not fixed column numbers.
    EXPECT_EQ(m_pView->m_nTmpColumn, 2);
    EXPECT_EQ(m_pView->m_nOutColumn, 3);
    EXPECT_EQ(Text(0, 2), "Temporaries");
    EXPECT_EQ(Text(0, 3), "Outputs");
    EXPECT_EQ(Text(1, 2), "Sums");
    EXPECT_EQ(Text(1, 3), "Invoice");
    CRect rect;
    m_pView->GetClientRect(&rect);
    EXPECT_EQ(m_pView->GetColWidth(3), rect.Width() / 3 - 1);
    // Closing the map empties the view and takes the temporaries' column away again; -1 then
    // stands for no such column.
    m_doc->UpdateViews(nullptr, mapwright::HINT_MAP_CLOSING);
    EXPECT_EQ(m_pView->GetColCount(), 2u);
    EXPECT_EQ(m_pView->GetRowCount(), 0u);
    EXPECT_EQ(m_pView->m_nTmpColumn, -1);
}

TEST_F(TableBoTest, NamesWhenAskedAndInvalidVariablesInRed)
{
    Add(new CBusObjIn, "Order", "TheOrder");
    Add(new CBusObjOut, "Invoice", "Invoice")->m_bValid = false;
    // Set before the view opens, so that the first fill already sees it.
    m_host.m_preferences.insert("ShowBoVarName");
    OpenView();
    EXPECT_EQ(Text(1, 1), "Order (TheOrder)");
    EXPECT_EQ(m_pView->ComposeStyleRowCol(1, 1).GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(m_pView->ComposeStyleRowCol(1, 2).GetTextColor(), RGB(255, 0, 0));
}

TEST_F(TableBoTest, EditClearDeletesTheVariableAfterTheQuestion)
{
    Add(new CBusObjIn, "Order", "Order");
    Add(new CBusObjOut, "Invoice", "Invoice");
    OpenView();
    // The command works on the current cell, here the output Invoice.
    ASSERT_TRUE(m_pView->SetCurrentCell(1, 2));
    // The answer is queued first, because the question is modal and SendMessage returns only after
    // it has been answered.
    m_boxes.Answer(IDNO);
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    EXPECT_EQ(m_doc->m_busObjs.GetSize(), 2);
    m_boxes.Answer(IDYES);
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    ASSERT_EQ(m_doc->m_busObjs.GetSize(), 1);
    EXPECT_EQ(Text(1, 2), ""); // rebuilt through the document's notice
    // The remaining input still needs its row.
    EXPECT_EQ(m_pView->GetRowCount(), 1u);
}

TEST_F(TableBoTest, TheCloseButtonAsksTheMainWindowToHideThePane)
{
    OpenView();
    CRect rect;
    m_pView->GetClientRect(&rect);
    CRect button;
    m_pView->m_closeButton.GetWindowRect(&button);
    m_pView->ScreenToClient(&button);
    // With a width of 14 and its left edge 15 from the right, the button leaves one pixel free at
    // the border.
    EXPECT_EQ(button.left, rect.right - 15);
    EXPECT_EQ(button.Width(), 14);
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(mapwright::TABLEBO_IDC_CLOSE, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_pView->m_closeButton.GetSafeHwnd()));
    // Comparing the whole list also proves that no second command was sent.
    EXPECT_EQ(m_main.m_commands, (std::vector<UINT>{mapwright::ID_TABLEBO_HIDE_PANE}));
}

} // namespace
