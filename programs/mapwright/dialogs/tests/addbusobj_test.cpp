// The add-business-object sheet: its pages by mode and connection, adding
// business objects and temporary variables, the prefix search, and editing
// a temporary variable's attributes with the operations that use them.
#include "dialogstest_p.h"

#include <mapwrightdialogs/cpsaddbusobj.h>

#include "../res/mapwrightdialogsres.h"

#include <afx/commctrl.h>
#include <afx/msgbox.h>

#include <functional>
#include <typeinfo>

namespace {

using namespace mapwrighttest;
using mapwright::CPPBusObj;
using mapwright::CPPTmpBo;
using mapwright::CPSAddBusObj;

// Runs the sheet as a modal dialog under the fixture's script. A test queues its step first and
// then calls DoModal; the step works on the live sheet while that call is running, clicking by
// WM_COMMAND and copying what it sees into locals. The checks on the document, the view's hints
// and the message boxes mostly follow once DoModal has returned. The cast below holds because a
// CPSAddBusObj is the dialog each test here opens next.
CPSAddBusObj& AddSheet(CWnd& wnd)
{
    return static_cast<CPSAddBusObj&>(wnd);
}

int SelectedRow(CListCtrl& list)
{
    // No selection and a selection of several rows both give -1, so a row number also proves that
    // it is the sole one selected.
    return list.GetSelectedCount() == 1 ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

TEST_F(DialogsTest, WithoutServerConnectionTheAddSheetShowsOnlyTheTemporaryPage)
{
    MapWithVariables();
    // Native mode is set on the shared host's server, not on the document, so it has to be taken
    // back after the dialog or later tests would run in it too.
    ASSERT_TRUE(s_host->m_server.SetNativeMode(true));
    // The locals start with values the checks below reject, so a step that never ran cannot pass
    // for a good one.
    int nPages = 0;
    bool bOkVisible = true;
    CString strClose;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        nPages = AddSheet(wnd).GetPageCount();
        bOkVisible = wnd.GetDlgItem(IDOK)->IsWindowVisible() != FALSE;
        wnd.GetDlgItem(IDCANCEL)->GetWindowText(strClose);
        SavePicture(wnd, "addbusobj_tmponly");
    });
    // No variable and true open the sheet for adding; the editing tests below pass false and the
    // variable to edit.
    CPSAddBusObj sheet(nullptr, true);
    sheet.DoModal();
    s_host->m_server.SetNativeMode(false);
    EXPECT_EQ(nPages, 1);
    EXPECT_FALSE(bOkVisible);
    EXPECT_EQ(strClose, "Close");
}

TEST_F(DialogsTest, TheAddButtonsAddTheSelectedBusinessObjectsAsSourcesOrDestinations)
{
    NewMap("Flow");
    m_script.NextDialog().Do([&](CWnd& wnd) {
        CPPBusObj& page = AddSheet(wnd).m_busObjPage;
        CListCtrl& list = page.m_list;
        // The rows are Customer 0, Invoice 1, Order 2 and OrderLine 3, and the row numbers below
        // rely on that. A failed ASSERT in here returns from the lambda, not from the test.
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemText(0, 0), "Customer");
        EXPECT_EQ(SelectedRow(list), 0);
        // Row 0 is selected when the page opens and selecting another row adds to the selection,
        // so without this Customer would be added as a source along with Order.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); // Order
        // SendMessage returns after the button's handler has run, so the selection can be changed
        // for the next click right away.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_SOURCE, BN_CLICKED), 0);
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // Customer
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); // Invoice
        // Two rows are selected, and the one click has to add both.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_DESTINATION, BN_CLICKED), 0);
        SavePicture(wnd, "addbusobj_busobj");
    });
    CPSAddBusObj sheet(nullptr, true);
    sheet.DoModal();
    ASSERT_EQ(m_doc->m_busObjs.GetSize(), 3);
    // The class tells the role: CBusObjIn for a source, CBusObjOut for a destination. A name that
    // is not in the document fails the check as well.
    EXPECT_NE(dynamic_cast<CBusObjIn*>(m_doc->GetBusObj("Order")), nullptr);
    EXPECT_NE(dynamic_cast<CBusObjOut*>(m_doc->GetBusObj("Customer")), nullptr);
    EXPECT_NE(dynamic_cast<CBusObjOut*>(m_doc->GetBusObj("Invoice")), nullptr);
    // One notice for each added object, in the order of the clicks and, within the second click,
    // of the rows. The comparison is of the whole list, so an extra hint fails too.
    const std::vector<RecordedHint> expected = {{mapwright::HINT_VARIABLE, mapwright::NOTICE_ADDED, "Order"},
                                                {mapwright::HINT_VARIABLE, mapwright::NOTICE_ADDED, "Customer"},
                                                {mapwright::HINT_VARIABLE, mapwright::NOTICE_ADDED, "Invoice"}};
    EXPECT_EQ(m_view.m_hints, expected);
}

// The search: typed text from the top, down keeps its place when nothing
// follows, up takes even a miss; nothing happens while the text is empty.
TEST_F(DialogsTest, TheBusinessObjectSearchFollowsTheTypedPrefix)
{
    NewMap("Flow");
    std::vector<int> seen;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        CPPBusObj& page = AddSheet(wnd).m_busObjPage;
        const auto press = [&](int nId) { page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0); };
        press(IDC_FIND_NEXT); // empty text: row 0 stays selected
        seen.push_back(SelectedRow(page.m_list));
        page.SetDlgItemText(IDC_FIND_TEXT, "or");
        // The change notice is sent by hand, so the step does not depend on the text call sending
        // one. The prefix "or" matches Order and OrderLine, as case does not count.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_TEXT, EN_CHANGE), 0);
        seen.push_back(SelectedRow(page.m_list)); // Order
        press(IDC_FIND_NEXT);
        seen.push_back(SelectedRow(page.m_list)); // typing started over: Order again
        press(IDC_FIND_NEXT);
        seen.push_back(SelectedRow(page.m_list)); // OrderLine
        press(IDC_FIND_NEXT);
        // From row 3 nothing further begins with "or". The stored position is read here rather
        // than the selection, since the position decides where the next search begins.
        seen.push_back(page.m_nSearchPos); // nothing further: the place stays
        press(IDC_FIND_PREVIOUS);
        seen.push_back(SelectedRow(page.m_list)); // Order
        press(IDC_FIND_PREVIOUS);
        // Upwards from row 2 come Invoice and Customer, neither of which matches; the miss, -1,
        // becomes the new position.
        seen.push_back(page.m_nSearchPos); // a miss upwards is taken
    });
    CPSAddBusObj sheet(nullptr, true);
    sheet.DoModal();
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 2, 3, 3, 2, -1}));
}

TEST_F(DialogsTest, AddingATemporaryVariableWithoutAttributesAsksFirst)
{
    NewMap("Flow");
    CString strNameAfter;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        CPSAddBusObj& sheet = AddSheet(wnd);
        // A property page gets its window when it is first shown, so it is made active before
        // anything is sent to it.
        sheet.SetActivePage(&sheet.m_tmpBoPage);
        CPPTmpBo& page = sheet.m_tmpBoPage;
        // The box opens inside the SendMessage below, so its answer has to be queued beforehand.
        m_script.Answer(IDNO);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEMPVAR_ADD, BN_CLICKED), 0);
        EXPECT_EQ(m_doc->m_busObjs.GetSize(), 0);
        // Two boxes this time: the question about the missing attributes, then a message that is
        // closed with OK.
        m_script.Answer(IDYES);
        m_script.Answer(IDOK);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEMPVAR_ADD, BN_CLICKED), 0);
        // The next variable: a row typed into the new-row line.
        mapwright::CPPTmpBoGrid& grid = page.GetGrid();
        // Column 1 holds the attribute's name and column 2 its type; data rows count from 1.
        grid.SetCurrentCell(1, 1);
        grid.SetValueRange(CGridRange(1, 1), "Amount");
        grid.SetValueRange(CGridRange(1, 2), "int");
        SavePicture(wnd, "addbusobj_tmpvar");
        m_script.Answer(IDOK);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEMPVAR_ADD, BN_CLICKED), 0);
        strNameAfter = page.m_strVarName;
    });
    CPSAddBusObj sheet(nullptr, true);
    sheet.DoModal();
    const std::vector<MessageBoxRequest> boxes = m_script.GetBoxes();
    // One box for the click answered No, two for the one answered Yes and one for the variable
    // with an attribute, where the question does not come up.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(boxes[0].text.Find("ObjTemporary"), -1);
    // The mask keeps the button set and drops the icon and default button bits.
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    auto* pFirst = dynamic_cast<CBusObjTmp*>(m_doc->GetBusObj("ObjTemporary"));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_attrs.GetSize(), 0);
    auto* pSecond = dynamic_cast<CBusObjTmp*>(m_doc->GetBusObj("ObjTemporary1"));
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(pSecond->m_attrs.GetSize(), 1);
    EXPECT_EQ(pSecond->m_attrs[0].m_strName, "Amount");
    EXPECT_EQ(pSecond->m_attrs[0].m_strAttrType, "int");
    // The page proposes a fresh name after each variable added: ObjTemporary, ObjTemporary1, then
    // this one.
    EXPECT_EQ(strNameAfter, "ObjTemporary2");
}

// Editing the attributes of a temporary variable that an operation writes:
// the edit, the answer to the question about used attributes, and what
// becomes of the operation and the attributes.
struct AttrEditCase {
    const char* pszName;
    std::function<void(mapwright::CPPTmpBoGrid&)> edit;
    int nAnswer;           // to the question about used attributes; 0: no question
    bool bOperationStays;  // the operation writing Tmp.Total
    const char* pszOpType; // its destination's type afterwards
    const char* pszAttrs;  // the variable's attributes afterwards, "name:type,..."
};

TEST_F(DialogsTest, EditingUsedTemporaryAttributesAsksAndUpdatesTheOperations)
{
    // Each case starts from Total:float in row 1 and Note:String in row 2, with an operation
    // writing Total. Renaming Total counts like removing it: the operation goes. A new type keeps
    // the operation and is passed on to its destination. Note is used by no operation, so removing
    // it raises no question.
    const AttrEditCase cases[] = {
        {"removed, cancelled", [](auto& g) { g.RemoveRows(1, 1); }, IDCANCEL, true, "float", "Total:float,Note:String"},
        {"removed", [](auto& g) { g.RemoveRows(1, 1); }, IDOK, false, "", "Note:String"},
        {"renamed", [](auto& g) { g.SetValueRange(CGridRange(1, 1), "Sum"); }, IDOK, false, "",
         "Sum:float,Note:String"},
        {"retyped", [](auto& g) { g.SetValueRange(CGridRange(1, 2), "int"); }, IDOK, true, "int",
         "Total:int,Note:String"},
        {"unused one removed", [](auto& g) { g.RemoveRows(2, 2); }, 0, true, "float", "Total:float"},
    };
    for (const AttrEditCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The view leaves the old document before the assignment below destroys it. Each case
        // needs a new document because the one before has changed the variable and its operation.
        m_doc->RemoveView(&m_view);
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        // An MFC document deletes itself when its last view is removed unless this is off; here
        // the unique_ptr owns it, and it would be deleted twice.
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        MapWithVariables();
        // Answers for the operation's own edit dialog. The cast holds because the operation
        // created below is a COperationSetValue.
        s_host->m_editDialog = [](COperationBase* pOperation) {
            static_cast<COperationSetValue*>(pOperation)->m_strValue = "1";
        };
        bool bOpenCode = false;
        ASSERT_TRUE(m_doc->CreateSourcelessOperation("Tmp.Total", &typeid(COperationSetValue), bOpenCode));
        auto* pTmp = dynamic_cast<CBusObjTmp*>(m_doc->GetBusObj("Tmp"));
        ASSERT_NE(pTmp, nullptr);
        CModalScript& script = m_script;
        // The script keeps the boxes of the earlier cases, so only the difference belongs to this
        // one.
        const std::size_t nBoxesBefore = script.GetBoxes().size();
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                c.edit(AddSheet(wnd).m_tmpBoPage.GetGrid());
                // An answer is queued only where a question is expected; one left over would be
                // there for the next case's box.
                if (c.nAnswer != 0)
                    script.Answer(c.nAnswer);
            })
            .Press(IDOK);
        CPSAddBusObj sheet(nullptr, false, pTmp);
        sheet.DoModal();
        EXPECT_EQ(script.GetBoxes().size() - nBoxesBefore, c.nAnswer != 0 ? 1u : 0u);
        COperationBase* pOperation = m_doc->GetOperationByDest("Tmp.Total");
        EXPECT_EQ(pOperation != nullptr, c.bOperationStays);
        if (pOperation != nullptr) {
            EXPECT_EQ(pOperation->m_destination.m_strAttrType, c.pszOpType);
        }
        CString strAttrs;
        for (INT_PTR i = 0; i < pTmp->m_attrs.GetSize(); ++i)
            strAttrs += (i > 0 ? "," : "") + pTmp->m_attrs[i].m_strName + ":" + pTmp->m_attrs[i].m_strAttrType;
        EXPECT_EQ(strAttrs, c.pszAttrs);
    }
}

TEST_F(DialogsTest, TheGridRefusesASecondNameDifferingOnlyInCaseAndAsksAboutEmptyRows)
{
    MapWithVariables();
    auto* pTmp = dynamic_cast<CBusObjTmp*>(m_doc->GetBusObj("Tmp"));
    ASSERT_NE(pTmp, nullptr);
    bool bRefused = false;
    bool bValid = true;
    ROWCOL nRowsAfter = 0;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        mapwright::CPPTmpBoGrid& grid = AddSheet(wnd).m_tmpBoPage.GetGrid();
        // The empty line for new rows is not counted: just Total and Note are.
        EXPECT_EQ(grid.GetDataRowCount(), 2u);
        grid.SetCurrentCell(2, 1);
        grid.StartEditing();
        grid.SetEditText("total");
        // The text equals row 1's "Total" but for its case, so the cell must not accept it.
        bRefused = grid.EndEditing() == FALSE;
        // Drops the refused text, so that the grid can move on to another cell.
        grid.CancelEditing();
        // A third row without a type: Cancel keeps it and the grid invalid.
        grid.SetCurrentCell(3, 1);
        grid.SetValueRange(CGridRange(3, 1), "Extra");
        m_script.Answer(IDCANCEL);
        bValid = grid.Validate();
        m_script.Answer(IDOK);
        // The same incomplete row again, this time answered with OK: the row is dropped and two
        // remain.
        grid.Validate();
        nRowsAfter = grid.GetDataRowCount();
    });
    CPSAddBusObj sheet(nullptr, false, pTmp);
    sheet.DoModal();
    EXPECT_TRUE(bRefused);
    EXPECT_FALSE(bValid);
    EXPECT_EQ(nRowsAfter, 2u);
    const std::vector<MessageBoxRequest> boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].text.Find("total"), -1);
    // The question names the incomplete row by its number, 3.
    EXPECT_NE(boxes[1].text.Find("3"), -1);
}

} // namespace
