// The canvas's temporary slots and variables through the main frame's
// commands and the real cell editors, offscreen: a temporary slot placed at
// (10, 10) when the cursor is off the canvas; variables added under names of
// their own, typed String, named at once; a name, a type and an action edited
// in their cells (Return commits, Escape and an empty name leave it as it
// was; the type box offers exactly the three types); what was edited comes
// back from the map's stored form; several selected variables deleted with
// their data flows.
#include "mainframefixture.h"

#include <mapwrightclassicapp/ctmpvariables.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjtmp.h>

#include "mapwrightclassicres.h"

#include <afx/winmsg.h>

#include <QCoreApplication>

#include <algorithm>

using namespace mapwrightclassic;

namespace {

class TmpVariablesTest : public apptests::MainFrameTest {
protected:
    void SetUp() override
    {
        apptests::MainFrameTest::SetUp();
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
    }
    void Command(UINT nId)
    {
        m_frame->SetActiveView(m_view);
        m_frame->SendMessage(WM_COMMAND, nId, 0);
        AfxPumpMessages();
    }
    static CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void Click(CPoint point, UINT keys = 0)
    {
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
        m_view->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
    }
    // A key in the open cell editor, as the message loop hands it over.
    void Key(UINT vk)
    {
        CCellEdit* pEdit = m_view->GetCellEdit();
        ASSERT_NE(pEdit, nullptr);
        MSG msg{pEdit->GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(pEdit->PreTranslateMessage(&msg));
        QCoreApplication::processEvents();
    }
    size_t WindowOf(const CObjMapBODef* pDef) const
    {
        const auto& windows = m_doc->Model().m_windows;
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i]->m_pDef == pDef)
                return i;
        return windows.size();
    }
    CMapwrightclassicView* m_view = nullptr;
};

} // namespace

TEST_F(TmpVariablesTest, VariablesAreAddedEditedInTheirCellsAndStoredWithTheMap)
{
    // The cursor lies off the canvas: the slot goes to (10, 10).
    CPoint far(-500, -500);
    m_view->ClientToScreen(&far);
    QCursor::setPos(far.x, far.y);
    Command(ID_MAP_ADD_TEMPORARY);
    ASSERT_EQ(m_doc->Model().m_windows.size(), 1u);
    CBusObjWindowData& window = *m_doc->Model().m_windows[0];
    EXPECT_EQ(window.m_pDef->GetRole(), SlotTemporary);
    EXPECT_EQ(CPoint(window.m_left, window.m_top), CPoint(10, 10));
    CObjMapBODef& tmp = *window.m_pDef;

    // Two variables: each named at once, the first's editor ended by the
    // second's; names of their own.
    Command(ID_MAP_ADD_VARIABLE);
    ASSERT_EQ(tmp.GetAttrCount(), 1);
    CCellEdit* pEdit = m_view->GetCellEdit();
    ASSERT_NE(pEdit, nullptr);
    CString text;
    pEdit->GetWindowText(text);
    EXPECT_EQ(text, "nTempVar");
    int nStart = -1, nEnd = -1;
    pEdit->GetSel(nStart, nEnd);
    EXPECT_EQ(nEnd - nStart, text.GetLength()) << "all of it selected";
    Command(ID_MAP_ADD_VARIABLE);
    ASSERT_EQ(tmp.GetAttrCount(), 2);
    CObjMapBODefAttr* first = tmp.GetAttr(0);
    CObjMapBODefAttr* second = tmp.GetAttr(1);
    EXPECT_EQ(first->GetName(), "nTempVar");
    EXPECT_EQ(second->GetName(), "nTempVar1");
    for (CObjMapBODefAttr* pVar : {first, second}) {
        EXPECT_NE(dynamic_cast<CObjTmpVar*>(pVar), nullptr);
        EXPECT_EQ(pVar->IattrType(), "String");
    }
    Key(VK_ESCAPE);
    EXPECT_EQ(m_view->GetCellEdit(), nullptr) << "the editor goes";

    struct Case {
        const char* what;
        CObjMapBODefAttr* pVar;
        int nColumn;
        const char* typed;
        UINT vk;
        const char* name;
        const char* action;
    };
    const Case cases[] = {
        {"a name", first, 0, "nCount", VK_RETURN, "nCount", ""},
        {"a name escaped", first, 0, "nOther", VK_ESCAPE, "nCount", ""},
        {"an empty name", first, 0, "  ", VK_RETURN, "nCount", ""},
        {"an action", second, 2, "=ObjCustomer.Name", VK_RETURN, "nTempVar1", "=ObjCustomer.Name"},
        {"an action escaped", second, 2, "=x", VK_ESCAPE, "nTempVar1", "=ObjCustomer.Name"},
    };
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        // A double click on the cell opens its editor.
        const CRect row = m_view->RowRect(c.pVar);
        int x = row.left + 4;
        for (int i = 0; i < c.nColumn; ++i)
            x += CMapwrightclassicView::kTmpColumns[i];
        m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, Middle(row).y));
        ASSERT_NE(m_view->GetCellEdit(), nullptr) << c.what;
        EXPECT_EQ(m_view->GetCellEdit()->GetDlgCtrlID(), static_cast<int>(CMapwrightclassicView::kCellEditId));
        m_view->GetCellEdit()->SetWindowText(c.typed);
        Key(c.vk);
        EXPECT_EQ(c.pVar->GetName(), c.name) << c.what;
        EXPECT_EQ(c.pVar->GetActionText(false), c.action) << c.what;
        const bool bChanged = c.vk == VK_RETURN && CString(c.typed).Trim() != "";
        EXPECT_EQ(m_doc->IsModified() != FALSE, bChanged) << c.what;
    }

    // The type: a list of exactly the three types, no edit field, the
    // current one chosen; a choice sets it.
    const CRect row = m_view->RowRect(second);
    m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON,
                        MAKELPARAM(row.left + CMapwrightclassicView::kTmpColumns[0] + 4, Middle(row).y));
    CTypeBox* pBox = m_view->GetTypeBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetStyle() & 0x3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    ASSERT_EQ(pBox->GetCount(), 3);
    std::vector<CString> offered;
    for (int i = 0; i < 3; ++i) {
        CString item;
        pBox->GetLBText(i, item);
        offered.push_back(item);
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<CString>{"String", "float", "int"}));
    CString current;
    pBox->GetLBText(pBox->GetCurSel(), current);
    EXPECT_EQ(current, "String");
    pBox->SelectString(-1, "int");
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(CMapwrightclassicView::kTypeBoxId, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(pBox->GetSafeHwnd()));
    AfxPumpMessages();
    EXPECT_EQ(second->IattrType(), "int");
    EXPECT_EQ(m_view->GetTypeBox(), nullptr);
    EXPECT_FALSE(CTmpVariables::SetType(*second, "Integer")) << "only the three";
    EXPECT_EQ(second->IattrType(), "int");

    // What was edited is stored with the map.
    CNativeMapModel back;
    const std::vector<BYTE> bytes = m_doc->Model().ToBytes();
    ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr).ok);
    ASSERT_EQ(back.m_windows.size(), 1u);
    const CObjMapBODef& stored = *back.m_windows[0]->m_pDef;
    EXPECT_EQ(stored.GetRole(), SlotTemporary);
    ASSERT_EQ(stored.GetAttrCount(), 2);
    EXPECT_EQ(stored.GetAttr(0)->GetName(), "nCount");
    EXPECT_EQ(stored.GetAttr(0)->IattrType(), "String");
    EXPECT_EQ(stored.GetAttr(1)->GetName(), "nTempVar1");
    EXPECT_EQ(stored.GetAttr(1)->IattrType(), "int");
    EXPECT_EQ(stored.GetAttr(1)->GetActionText(false), "=ObjCustomer.Name");
    EXPECT_NE(dynamic_cast<const CObjTmpVar*>(stored.GetAttr(1)), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(TmpVariablesTest, SelectedVariablesGoWithTheirFlows)
{
    mapsamples::BuildOrderMap(m_doc->Model());
    m_view->Invalidate();
    AfxPumpMessages();
    CObjMapBODef& tmp = *m_doc->Model().m_windows[3]->m_pDef;
    ASSERT_EQ(tmp.GetRole(), SlotTemporary);
    CObjMapBODefAttr* fed = tmp.GetAttr(0); // fed from the customer, feeding the invoice
    ASSERT_EQ(fed->m_flowsIn.GetSize() + fed->m_flowsOut.GetSize(), 2);
    CObjMapBODefAttr* a = CTmpVariables::Add(tmp);
    CObjMapBODefAttr* b = CTmpVariables::Add(tmp);
    CObjMapBODefAttr* keep = CTmpVariables::Add(tmp);
    m_view->Invalidate();
    const size_t links = m_doc->Model().m_links.size();

    // A click selects one; Ctrl-clicks add; a Ctrl-click on a selected row
    // takes it out again.
    Click(Middle(m_view->RowRect(a)));
    Click(Middle(m_view->RowRect(keep)), MK_CONTROL);
    Click(Middle(m_view->RowRect(b)), MK_CONTROL);
    Click(Middle(m_view->RowRect(fed)), MK_CONTROL);
    Click(Middle(m_view->RowRect(keep)), MK_CONTROL);
    EXPECT_EQ(m_view->GetSelectedAttrs(), (std::vector<CObjMapBODefAttr*>{a, b, fed}));

    m_doc->SetModifiedFlag(FALSE);
    Command(ID_MAP_DELETE_VARIABLES);
    ASSERT_EQ(tmp.GetAttrCount(), 1);
    EXPECT_EQ(tmp.GetAttr(0), keep);
    EXPECT_EQ(m_doc->Model().m_links.size(), links - 2) << "the flows at the variable went with it";
    for (const CDataFlow* pFlow : m_doc->Model().m_links) {
        EXPECT_NE(pFlow->m_pSource, nullptr);
        EXPECT_NE(pFlow->m_pDest, nullptr);
    }
    EXPECT_TRUE(m_view->GetSelectedAttrs().empty());
    EXPECT_TRUE(m_doc->IsModified());
    // The stored map reads back whole.
    CNativeMapModel back;
    const std::vector<BYTE> bytes = m_doc->Model().ToBytes();
    EXPECT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr).ok);
    m_view->UpdateWindow();
}
