// The find bar against the simulated server (a real omniORB process on
// 127.0.0.1; offscreen): the attribute-name, code and unused-attribute
// searches on a map built in memory, the modes, going to a result, and the
// bar's layout when it is made wider.
#include "../../doc/tests/testhost_p.h"
#include "simharness.h"

#include <mapwrightapp/cfindwnd.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <afx/ccontrolbar.h>
#include <afx/cframewnd.h>
#include <afx/clistctrl.h>
#include <afx/commctrl.h>
#include <afx/msgboxscript.h>
#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <IdlStubs.hh>

#include "../../ui/tests/simlogon.h"
#include "../../ui/tests/specfixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapwright::CFindWnd;

// A window of the frame that records the attributes it is asked to select.
class CSelectRecorder : public CWnd {
public:
    std::vector<std::string> m_selected;

protected:
    afx_msg LRESULT OnSelectAttribute(WPARAM wParam, LPARAM)
    {
        m_selected.emplace_back(reinterpret_cast<LPCTSTR>(wParam));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelectRecorder, CWnd)
    ON_MESSAGE(7581, OnSelectAttribute)
END_MESSAGE_MAP()

COperationBase::BOAttrPath FindPath(const char* pszPath, bool bVerb = false)
{
    COperationBase::BOAttrPath path;
    path.m_strPath = pszPath;
    path.m_strAttrType = "String";
    path.m_bVerb = bVerb;
    return path;
}

class FindTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_logOn.LogOn(m_host.m_server));
        AddSpec("OrderLine", {{"Sku", "String"}, {"Quantity", "String"}});
        AddSpec("Order", {{"Id", "String"}, {"Name", "String"}, {"Lines", "OrderLine"}});
        AddSpec("Invoice", {{"Number", "String"}, {"Note", "String"}, {"Customer", "String"}, {"Remark", "String"}});
        ASSERT_TRUE(m_host.m_server.RefreshAll());

        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->m_mapDocument.CreateNew("OrderToInvoice");
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_SERVER;
        AddVariable(new CBusObjIn, "Order", "Order");
        AddVariable(new CBusObjOut, "Invoice", "Invoice");
        auto* pSums = new CBusObjTmp;
        CBusObjTmp::TmpVarAttr attr;
        attr.m_strAttrType = "String";
        attr.m_strName = "Total";
        pSums->m_attrs.Add(attr);
        attr.m_strName = "OrderCount";
        pSums->m_attrs.Add(attr);
        AddVariable(pSums, "Temporary", "Sums");
        AddOperation<COperationCopy>(FindPath("Invoice.Number"), {"Order.Id"}, "invoice.setNumber(order.getId());");
        AddOperation<COperationCustom>(FindPath("Invoice.Note"), {}, "// Note taken from the order's name");
        AddOperation<COperationCopy>(FindPath("Invoice.Customer"), {"Order.Lines[0]"}, "");
        AddOperation<COperationCustom>(FindPath("Invoice", true), {"Sums.Total"}, "");

        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "find"));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(
            m_find.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_LEFT | 0x1414, 0xF10, AFX_IDW_CONTROLBAR_FIRST + 33));
        m_find.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        m_pFrame->DockControlBar(&m_find, AFX_IDW_DOCKBAR_LEFT);
        m_find.Initialize();
        ASSERT_TRUE(m_recorder.Create(nullptr, "recorder", WS_CHILD, CRect(0, 0, 10, 10), m_pFrame, 1));
        m_pFrame->GetMainWindow()->resize(700, 560);
        m_pFrame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
        m_pList = m_find.GetResultList();
        ASSERT_NE(m_pList, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow(); // deletes itself
        m_doc.reset();
        m_logOn.LogOff();
    }
    static void AddSpec(const char* pszName, std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        mapwrighttest::SaveSpec(mapwrighttest::CSimLogOn::Session(), pszName, attributes);
    }
    void AddVariable(CBusObjBase* pVar, const char* pszType, const char* pszName)
    {
        pVar->m_strBOType = pszType;
        pVar->m_strVarName = pszName;
        m_doc->m_busObjs.Add(pVar);
        m_doc->RebuildBusObjMap();
    }
    template <class Op>
    void AddOperation(const COperationBase::BOAttrPath& destination, std::initializer_list<const char*> sources,
                      const char* pszCode)
    {
        auto* pOperation = new Op;
        pOperation->m_bAutoUpgrade = true;
        pOperation->m_nExecutionOrder = static_cast<int>(m_doc->m_operations.GetSize()) + 1;
        pOperation->m_destination = destination;
        for (const char* pszSource : sources)
            pOperation->m_sources.Add(FindPath(pszSource));
        pOperation->m_strReferencedCode = pszCode;
        EXPECT_TRUE(m_doc->AddOperation(pOperation));
    }
    // The bar's commands as the main frame passes them on.
    void Command(UINT nID) { m_find.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void SetMode(UINT nRadio)
    {
        m_find.GetContent()->CheckRadioButton(CFindWnd::kUnusedModeId, CFindWnd::kTextModeId, nRadio);
        Command(nRadio);
    }
    void TextSearch(const char* pszText, bool bNames, bool bCode, bool bMatchCase)
    {
        CWnd* pContent = m_find.GetContent();
        pContent->SetDlgItemText(CFindWnd::kTextId, pszText);
        pContent->CheckDlgButton(CFindWnd::kNamesId, bNames ? BST_CHECKED : BST_UNCHECKED);
        pContent->CheckDlgButton(CFindWnd::kCodeId, bCode ? BST_CHECKED : BST_UNCHECKED);
        pContent->CheckDlgButton(CFindWnd::kMatchCaseId, bMatchCase ? BST_CHECKED : BST_UNCHECKED);
        Command(CFindWnd::kSearchId);
    }
    int SubItemImage(int nRow, int nSubItem)
    {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = nRow;
        item.iSubItem = nSubItem;
        EXPECT_TRUE(m_pList->GetItem(&item));
        return item.iImage;
    }
    // The rows top-down, each "text|name picture|code picture" ("-" for none).
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_pList->GetItemCount(); ++i) {
            std::string row = m_pList->GetItemText(i, 0).GetString();
            for (int nSubItem : {1, 2}) {
                const int nImage = SubItemImage(i, nSubItem);
                row += "|" + (nImage == I_IMAGENONE ? std::string("-") : std::to_string(nImage));
            }
            rows.push_back(row);
        }
        return rows;
    }
    bool Enabled(UINT nID) { return m_find.GetControl(nID)->IsWindowEnabled() != FALSE; }

    mapwrighttest::CTestHost m_host;
    mapwrighttest::CSimLogOn m_logOn;
    std::unique_ptr<mapwright::CMapwrightDoc> m_doc;
    CMessageBoxScript m_boxes;
    CFrameWnd* m_pFrame = nullptr;
    CFindWnd m_find;
    CSelectRecorder m_recorder;
    CListCtrl* m_pList = nullptr;
};

// The text search over the top-level names (temporary variables' too) and
// the operations' code: new rows go to the top, a name match and a code
// match of one attribute share its row, and match case is honoured.
TEST_F(FindTest, TextSearchFindsNamesAndCode)
{
    struct Case {
        const char* pszText;
        bool bNames;
        bool bCode;
        bool bMatchCase;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"NUM", true, false, false, {"Invoice.Number|5|-"}},
        {"in",
         true,
         false,
         false,
         {"Invoice.Remark|5|-", "Invoice.Customer|5|-", "Invoice.Note|5|-", "Invoice.Number|5|-", "Order.Lines|5|-"}},
        {"count", true, false, false, {"Sums.OrderCount|5|-"}},
        {"note", true, true, false, {"Invoice.Note|5|5"}},
        {"Note", true, false, true, {"Invoice.Note|5|-"}},
        {"note", true, true, true, {}},
        {"getid", false, true, false, {"Invoice.Number|-|5"}},
        {"getid", false, true, true, {}},
        {"sku", true, false, false, {}},
        {"", true, true, false, {}},
        {"note", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszText) + (c.bNames ? " names" : "") + (c.bCode ? " code" : "") +
                     (c.bMatchCase ? " case" : ""));
        TextSearch(c.pszText, c.bNames, c.bCode, c.bMatchCase);
        EXPECT_EQ(Rows(), c.rows);
    }
    EXPECT_EQ(m_pList->GetImageList(LVSIL_SMALL), &m_doc->GetOperationImages());
}

// The unused search lists the verbs and top-level attributes no operation
// uses: "[0]" counts as a use, temporary variables are not examined, and
// no row carries a picture. The text search's controls are off meanwhile.
TEST_F(FindTest, UnusedSearchListsTheUnmappedAttributes)
{
    EXPECT_EQ(m_find.GetMode(), CFindWnd::ModeText);
    SetMode(CFindWnd::kUnusedModeId);
    EXPECT_EQ(m_find.GetMode(), CFindWnd::ModeUnused);
    for (UINT nID :
         {CFindWnd::kTextId, CFindWnd::kNamesId, CFindWnd::kCodeId, CFindWnd::kMatchCaseId, CFindWnd::kTextLabelId})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_TRUE(Enabled(CFindWnd::kSearchId));
    Command(CFindWnd::kSearchId);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Invoice.Remark|-|-", "Order.Name|-|-", "Order (verb)|-|-"}));

    // Mapping the remark leaves the order's name and verb.
    AddOperation<COperationCopy>(FindPath("Invoice.Remark"), {"Order.Name"}, "");
    Command(CFindWnd::kSearchId);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Order (verb)|-|-"});

    SetMode(CFindWnd::kTextModeId);
    EXPECT_EQ(m_find.GetMode(), CFindWnd::ModeText);
    EXPECT_TRUE(Enabled(CFindWnd::kTextId));
    EXPECT_TRUE(Enabled(CFindWnd::kMatchCaseId));
    TextSearch("remark", true, false, false);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Invoice.Remark|5|-"});
}

// Without the server the searches that need definitions find nothing; the
// code search still does.
TEST_F(FindTest, WithoutConnectionOnlyTheCodeIsSearched)
{
    tarnlink::CServerDM::GetServerDM()->Disconnect();
    TextSearch("n", true, true, false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Invoice.Note|-|5", "Invoice.Number|-|5"}));
    SetMode(CFindWnd::kUnusedModeId);
    Command(CFindWnd::kSearchId);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Going to a result sends the selected row's text to the frame's windows;
// without a selection nothing is sent.
TEST_F(FindTest, GoToSendsTheSelectedAttribute)
{
    TextSearch("o", true, false, false);
    ASSERT_GE(m_pList->GetItemCount(), 2);
    Command(CFindWnd::kGoToId);
    EXPECT_TRUE(m_recorder.m_selected.empty());
    m_pList->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Command(CFindWnd::kGoToId);
    EXPECT_EQ(m_recorder.m_selected, std::vector<std::string>{m_pList->GetItemText(1, 0).GetString()});
}

// A wider bar widens the text box and the list; the close button keeps to
// the right edge. The picture shows a search with both kinds of match.
TEST_F(FindTest, TheListFollowsTheBarsSize)
{
    // The frame has no client window here: the bar takes the frame's width.
    QMainWindow* pMain = m_pFrame->GetMainWindow();
    pMain->resize(300, 560);
    QApplication::processEvents();
    CWnd* pText = m_find.GetControl(CFindWnd::kTextId);
    CRect before;
    CRect listBefore;
    CRect closeBefore;
    pText->GetWindowRect(&before);
    m_pList->GetWindowRect(&listBefore);
    m_find.GetControl(CFindWnd::kCloseId)->GetWindowRect(&closeBefore);
    pMain->resize(450, 560);
    QApplication::processEvents();
    CRect after;
    CRect listAfter;
    pText->GetWindowRect(&after);
    m_pList->GetWindowRect(&listAfter);
    CRect closeAfter;
    m_find.GetControl(CFindWnd::kCloseId)->GetWindowRect(&closeAfter);
    EXPECT_GE(after.Width(), before.Width() + 100);
    EXPECT_GE(listAfter.Width(), listBefore.Width() + 100);
    EXPECT_EQ(closeAfter.Width(), closeBefore.Width());
    EXPECT_GE(closeAfter.left, closeBefore.left + 100);
    CRect content;
    m_find.GetContent()->GetClientRect(&content);
    m_find.GetContent()->ScreenToClient(&listAfter);
    EXPECT_LE(listAfter.bottom, content.bottom);
    EXPECT_GE(listAfter.bottom, content.bottom - 12);

    pMain->resize(260, 560);
    TextSearch("n", true, true, false);
    m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QApplication::processEvents();
    m_find.GetDockWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-findbar.png"));
}

} // namespace
