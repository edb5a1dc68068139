// The test input view against the simulated server (a real omniORB process
// on 127.0.0.1; offscreen): the calling contexts passed to the document,
// the grid loaded and reset by the document's hints with the test-data
// buttons following its rows, the generic type list filled once and its
// choice adding and removing the generic row, and the find window's
// selection request, and the edit commands passed on to the grid with the
// grid's enabled states.
#include "simharness.h"
#include "../../doc/tests/testhost_p.h"

#include <mapwrightui/ctestsrcview.h>

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/businessobject.h>

#include <afx/ccmdui.h>
#include <afx/msgboxscript.h>
#include <utils/busobj.h>
#include <utils/resourcedll.h>

#include <IdlStubs.hh>

#include "testscreens_p.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CTestSrcView;

class TestSrcViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_session.Start(m_host.m_server));
        ASSERT_TRUE(m_host.m_server.RefreshAll());
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->m_mapDocument.CreateNew("Orders");
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_nMapOrigin = mapwright::ORIGIN_SERVER;
        CString strVar;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strVar, false));
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "test input", WS_OVERLAPPEDWINDOW, 0, 0, 640, 320, nullptr, nullptr));
        m_pView = new CTestSrcView; // deletes itself with its window
        ASSERT_TRUE(m_pView->Create(nullptr, "input view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 320), &m_parent,
                                    1002, nullptr));
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        m_doc.reset();
        m_session.Stop();
    }
    void Hint(LPARAM lHint) { m_doc->UpdateViews(nullptr, lHint, nullptr); }
    // Sends the list's notification to the view, as the list does.
    void Notify(UINT nId, UINT nCode, CWnd& control)
    {
        m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
    }
    bool ButtonsEnabled()
    {
        const bool bNew = m_pView->m_newButton.IsWindowEnabled() != FALSE;
        EXPECT_EQ(m_pView->m_loadButton.IsWindowEnabled() != FALSE, bNew);
        EXPECT_EQ(m_pView->m_saveButton.IsWindowEnabled() != FALSE, bNew);
        return bNew;
    }

    mapwrighttest::CTestHost m_host;
    testscreens::CServerSession m_session;
    std::unique_ptr<CMapwrightDoc> m_doc;
    CMessageBoxScript m_boxes;
    CWnd m_parent;
    CTestSrcView* m_pView = nullptr;
};

// Each entry passes its context; the sixth the same as the fourth; an
// unknown text none.
TEST_F(TestSrcViewTest, EachCallingContextEntryPassesItsContextToTheDocument)
{
    const char* const kExpected[] = {"CONSUME",
                                     "DELIVERBUSOBJ",
                                     "CONSUME_FAILED",
                                     "SUBSCRIPTION_DELIVERY",
                                     "ACCESS_RETURN_REQUEST",
                                     "SUBSCRIPTION_DELIVERY"};
    ASSERT_EQ(m_pView->m_contextList.GetCount(), 6);
    EXPECT_EQ(m_pView->m_contextList.GetCurSel(), 0);
    for (int i = 0; i < 6; ++i) {
        m_pView->m_contextList.SetCurSel(i);
        Notify(mapwright::IDC_TEST_SRC_CONTEXT, CBN_SELCHANGE, m_pView->m_contextList);
        EXPECT_EQ(m_doc->m_strCallingContext, kExpected[i]) << i;
    }
    m_pView->SetCallingContext("no such entry");
    EXPECT_TRUE(m_doc->m_strCallingContext.IsEmpty());
}

// Tabs shown without a map: nothing; a map opened: loaded, the buttons on;
// the tabs hidden: reset, the buttons off.
TEST_F(TestSrcViewTest, TheHintsLoadAndResetTheGridAndTheButtonsFollowItsRows)
{
    EXPECT_FALSE(ButtonsEnabled());
    Hint(mapwright::HINT_CONNECTED);
    EXPECT_FALSE(m_pView->m_bLoaded);
    EXPECT_EQ(m_pView->m_grid.GetRowCount(), 0u);

    m_doc->m_bMapOpen = true;
    Hint(mapwright::HINT_MAP_LOADED);
    EXPECT_TRUE(m_pView->m_bLoaded);
    EXPECT_EQ(m_pView->m_grid.GetRowValue(1), "Order");
    EXPECT_TRUE(ButtonsEnabled());
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "testsrcview-loaded.png"));

    Hint(mapwright::HINT_DISCONNECTED);
    EXPECT_FALSE(m_pView->m_bLoaded);
    EXPECT_EQ(m_pView->m_grid.GetRowCount(), 0u);
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_EQ(m_doc->m_strCallingContext, "CONSUME"); // the reset applies the first entry
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The list is filled once; a type adds the generic row, the none entry
// removes it; after a reset only the none entry, and the next build shows
// the instance the document still holds.
TEST_F(TestSrcViewTest, TheGenericListAddsAndRemovesTheGenericRow)
{
    m_doc->m_bMapOpen = true;
    Hint(mapwright::HINT_MAP_LOADED);
    const ROWCOL nRows = m_pView->m_grid.GetRowCount();
    CComboBox& list = m_pView->m_genericList;
    ASSERT_EQ(list.GetCount(), 1);
    Notify(mapwright::IDC_TEST_SRC_GENERIC, CBN_DROPDOWN, list);
    const int nFilled = list.GetCount();
    EXPECT_GE(nFilled, 3);
    Notify(mapwright::IDC_TEST_SRC_GENERIC, CBN_DROPDOWN, list);
    EXPECT_EQ(list.GetCount(), nFilled);

    const int nInvoice = list.FindStringExact(-1, "Invoice");
    ASSERT_GT(nInvoice, 0);
    list.SetCurSel(nInvoice);
    Notify(mapwright::IDC_TEST_SRC_GENERIC, CBN_SELCHANGE, list);
    ASSERT_NE(m_doc->GetTestBO(), nullptr);
    EXPECT_STREQ(m_doc->GetTestBO()->getName(), "Invoice");
    EXPECT_NE(m_pView->m_grid.FindGenericRow(), 0u);

    list.SetCurSel(0);
    Notify(mapwright::IDC_TEST_SRC_GENERIC, CBN_SELCHANGE, list);
    EXPECT_EQ(m_doc->GetTestBO(), nullptr);
    EXPECT_EQ(m_pView->m_grid.FindGenericRow(), 0u);
    EXPECT_EQ(m_pView->m_grid.GetRowCount(), nRows);

    list.SetCurSel(nInvoice);
    Notify(mapwright::IDC_TEST_SRC_GENERIC, CBN_SELCHANGE, list);
    Hint(mapwright::HINT_MAP_LOADED); // reset, then built again
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(m_pView->m_bGenericListFilled);
    EXPECT_NE(m_pView->m_grid.FindGenericRow(), 0u);
}

TEST_F(TestSrcViewTest, TheSelectionRequestSelectsAnIdentifierAndRefusesAnEmptyOne)
{
    m_doc->m_bMapOpen = true;
    Hint(mapwright::HINT_MAP_LOADED);
    EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_SELECT_ATTRIBUTE, reinterpret_cast<WPARAM>("Order.Name"), 0), 1);
    const long nRow = m_pView->m_grid.FindRowByValue("Order.Name");
    ASSERT_GT(nRow, 0);
    EXPECT_TRUE(m_pView->m_grid.IsCellSelected(static_cast<ROWCOL>(nRow), 3));
    EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_SELECT_ATTRIBUTE, reinterpret_cast<WPARAM>(""), 0), 0);
    EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_SELECT_ATTRIBUTE, 0, 0), 0);
}

} // namespace

namespace {

// The enabled state a command's update handler sets.
class CSrcViewCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn != FALSE; }
    bool m_bEnabled = false;
};

// Cut, copy and paste reach the grid through the view, enabled as the grid
// allows: cut and paste in an editable value cell only, copy anywhere. What
// a cut or paste changes reaches the business object, and a verb the
// object refuses is not shown.
TEST_F(TestSrcViewTest, TheEditCommandsGoThroughTheViewToTheGridAndReachTheObject)
{
    m_doc->m_bMapOpen = true;
    Hint(mapwright::HINT_MAP_LOADED);
    mapwright::CTestSrcGrid& grid = m_pView->m_grid;
    const auto enabled = [&](UINT nID) {
        CSrcViewCmdUI state;
        state.m_nID = nID;
        EXPECT_TRUE(state.DoUpdate(m_pView, FALSE)) << nID;
        return state.m_bEnabled;
    };
    const auto nName = static_cast<ROWCOL>(grid.FindRowByValue("Order.Name"));
    ASSERT_GT(nName, 0u);
    EXPECT_FALSE(enabled(57634)); // no current cell
    ASSERT_TRUE(grid.SetCurrentCell(nName, 1));
    EXPECT_TRUE(enabled(57634));
    EXPECT_FALSE(enabled(57635));
    EXPECT_FALSE(enabled(57637));
    EXPECT_FALSE(enabled(57632));

    ASSERT_TRUE(grid.SetCurrentCell(nName, 3));
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("Smith");
    EXPECT_TRUE(enabled(57635));
    EXPECT_TRUE(enabled(57637));
    EXPECT_TRUE(enabled(57632));
    QGuiApplication::clipboard()->clear();
    m_pView->SendMessage(WM_COMMAND, 57635, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QString("Smith"));
    EXPECT_EQ(m_doc->GetTestInputBO("Order")->getAttrValue("Name"), nullptr);
    EXPECT_EQ(grid.GetValueRowCol(nName, 3), "");

    m_pView->SendMessage(WM_COMMAND, 57637, 0);
    const auto* pszName = static_cast<const char*>(m_doc->GetTestInputBO("Order")->getAttrValue("Name"));
    ASSERT_NE(pszName, nullptr);
    EXPECT_STREQ(pszName, "Smith");
    EXPECT_EQ(grid.GetValueRowCol(nName, 3), "Smith");

    // A verb the object does not support is not kept.
    const auto nVerb = static_cast<ROWCOL>(grid.FindRowByValue("Order[Verb]"));
    ASSERT_GT(nVerb, 0u);
    ASSERT_TRUE(grid.SetCurrentCell(nVerb, 3));
    QGuiApplication::clipboard()->setText("Explode");
    m_pView->SendMessage(WM_COMMAND, 57637, 0);
    EXPECT_STREQ(m_doc->GetTestInputBO("Order")->getVerb(), "Create");
    EXPECT_EQ(grid.GetValueRowCol(nVerb, 3), "Create");

    // The update of Cut brings the test-data buttons in step with the rows.
    grid.SetRowCount(0);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(enabled(57635));
    EXPECT_FALSE(ButtonsEnabled());
}

// Laid out while hidden (the test tab not shown), the grid learns its size
// only when shown; its columns are fitted to that size, not to the old one.
TEST_F(TestSrcViewTest, ColumnsLaidOutWhileHiddenFitTheGridOnceShown)
{
    m_parent.ShowWindow(SW_HIDE);
    m_parent.MoveWindow(0, 0, 1100, 420);
    m_pView->MoveWindow(0, 0, 1100, 420);
    m_parent.ShowWindow(SW_SHOW);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto& grid = m_pView->m_grid;
    const int nWidth = grid.GetGridRect().Width();
    ASSERT_GT(nWidth, 1000);
    EXPECT_NEAR(grid.GetColWidth(1), nWidth / 2, 1);
    EXPECT_NEAR(grid.GetColWidth(2), nWidth / 5, 1);
    EXPECT_NEAR(grid.GetColWidth(3), nWidth * 3 / 10 - 1, 1);
}

} // namespace
