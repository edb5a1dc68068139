// CExprBuilderDialog: what goes in at the caret for each button, and a
// category read once, on its first unfolding.
#include <utils/exprbuilderdialog.h>

#include "controlstestids.h"

#include <afx/cobject.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates a dialog derived from CExprBuilderDialog and checks what its buttons, tree and lists do
// to its controls. SetUp creates the window, which runs OnInitDialog and fills the tree, the
// members and the functions before the test body starts. The button and list tests send WM_COMMAND
// to the dialog, so control passes through the message map to the base's handlers and ends in text
// read back from a control. The tree test calls the base's expansion handler directly, which comes
// back to the derived FillCategory.
constexpr CExprBuilderDialog::Controls kControls = {
    IDC_TEST_EB_TREE,
    IDC_TEST_EB_MEMBERS,
    IDC_TEST_EB_FUNCTIONS,
    IDC_TEST_EB_EXPRESSION,
    IDC_TEST_EB_MEMBERS_CAPTION,
    IDC_TEST_EB_FUNCTIONS_CAPTION,
    IDC_TEST_EB_DESCRIPTION,
    IDC_TEST_EB_PLUS,
};

class Definition : public CObject {};

// A builder as a program's derives it: its map routes the controls to the
// base's handlers; its one category of the server counts its readings.
class Builder : public CExprBuilderDialog {
public:
    // The kinds start at 1 because GetItemKind answers 0 for an item without a record and for a
    // null item.
    enum { KindCategory = 1, KindItem = 2 };

    Builder() : CExprBuilderDialog(IDD_TEST_EXPRBUILDER, nullptr, kControls) {}

    BOOL OnInitDialog() override
    {
        CExprBuilderDialog::OnInitDialog();
        m_hCategory = AddTreeItem(TVI_ROOT, "Objects", KindCategory, nullptr);
        // Gives the category a placeholder child with the text kDummy and no record. FillCategory
        // later takes it away, and its absence is what marks the category as read.
        AddUnreadMark(m_hCategory);
        m_members.AddString("amount");
        m_members.AddString("total");
        // The list shows only the part before '=', while the item data holds the index of the
        // whole line in m_apiLines. "int getAmount()=the amount" is listed as "int getAmount()"
        // with item data 1, which leads back to the full line.
        for (const char* line : {"String getName()=the name", "int getAmount()=the amount"}) {
            m_apiLines.Add(line);
            const int nItem = m_functions.AddString(CString(line).Left(CString(line).Find('=')));
            m_functions.SetItemData(nItem, static_cast<DWORD_PTR>(m_apiLines.GetSize() - 1));
        }
        return TRUE;
    }

    void FillCategory(HTREEITEM hItem) override
    {
        // The kind is tested first, so TakeUnreadMark is called for categories only. It succeeds
        // once per mark, and later calls return here before the counter goes up.
        if (GetItemKind(hItem) != KindCategory || !TakeUnreadMark(hItem))
            return;
        ++m_nReadings;
        AddTreeItem(hItem, "Customer", KindItem, &m_definition);
    }

    void Unfold(HTREEITEM hItem)
    {
        NMTREEVIEW notice{};
        notice.action = TVE_EXPAND;
        notice.itemNew.hItem = hItem;
        // Starts at 1 so that the 0 expected below must have been written by the handler.
        LRESULT result = 1;
        OnItemExpanded(reinterpret_cast<NMHDR*>(&notice), &result);
        EXPECT_EQ(result, 0);
    }
    void Press(UINT nID) { SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    CString Expression() const
    {
        CString text;
        m_expression.GetWindowText(text);
        return text;
    }
    CEdit& GetExpression() { return m_expression; }
    CListBox& GetMembers() { return m_members; }
    CListBox& GetFunctions() { return m_functions; }

    HTREEITEM m_hCategory = nullptr;
    int m_nReadings = 0;
    // The tree item's record keeps this address, so the object is a member that lives as long as
    // the dialog object.
    Definition m_definition;

protected:
    DECLARE_MESSAGE_MAP()
};

// The range entry covers the ids from PLUS to NOT inclusive, so the operator buttons need
// consecutive ids.
BEGIN_MESSAGE_MAP(Builder, CExprBuilderDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEST_EB_PLUS, IDC_TEST_EB_NOT, OnOperator)
    ON_BN_CLICKED(IDC_TEST_EB_INSERT_ITEM, OnInsertItem)
    ON_BN_CLICKED(IDC_TEST_EB_INSERT_MEMBER, OnInsertMember)
    ON_BN_CLICKED(IDC_TEST_EB_CLEAR, OnClear)
    ON_LBN_SELCHANGE(IDC_TEST_EB_FUNCTIONS, OnFunctionChanged)
END_MESSAGE_MAP()

class ExprBuilderDialogTest : public testing::Test {
protected:
    // A failed creation is fatal here, which keeps the test body from running on a dialog without
    // a window.
    void SetUp() override { ASSERT_TRUE(m_dlg.Create(IDD_TEST_EXPRBUILDER)); }
    void TearDown() override { m_dlg.DestroyWindow(); }
    Builder m_dlg;
};

TEST_F(ExprBuilderDialogTest, EachButtonPutsItsTextInPlaceOfTheSelectionWithTheCaretBehindIt)
{
    struct Case {
        const char* before;
        int nStart, nEnd; // the selection when the button is pressed
        UINT nButton;
        const char* after;
        int nCaret;
    };
    // An operator inserts 11 characters: a space, the operator and the 9 of the marker with its
    // leading space. Replacing positions 2 to 4 of "a XX b" therefore puts the caret at 2 + 11 =
    // 13, and "amount" puts it at 2 + 6 = 8.
    const Case cases[] = {
        {"", 0, 0, IDC_TEST_EB_PLUS, " + <<Expr>>", 11},
        {"ab", 1, 1, IDC_TEST_EB_PLUS + 4, "a & <<Expr>>b", 12},
        {"a XX b", 2, 4, IDC_TEST_EB_NOT, "a  ! <<Expr>> b", 13},
        {"a XX b", 2, 4, IDC_TEST_EB_INSERT_MEMBER, "a amount b", 8},
        {"x", 1, 1, IDC_TEST_EB_INSERT_ITEM, "xObjects", 8},
    };
    // Both choices stay in force for all rows; the member and item buttons take their text from
    // them.
    m_dlg.GetMembers().SetCurSel(0);
    m_dlg.GetTree().SelectItem(m_dlg.m_hCategory);
    for (const Case& c : cases) {
        m_dlg.GetExpression().SetWindowText(c.before);
        m_dlg.GetExpression().SetSel(c.nStart, c.nEnd);
        m_dlg.Press(c.nButton);
        EXPECT_STREQ(m_dlg.Expression(), c.after) << "button " << c.nButton << " on \"" << c.before << "\"";
        int nStart = -1;
        int nEnd = -1;
        m_dlg.GetExpression().GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, c.nCaret) << "button " << c.nButton;
        EXPECT_EQ(nEnd, c.nCaret) << "button " << c.nButton;
    }
    // Every operator button has its operator, in the order of the ids.
    std::string operators;
    // Clearing first leaves one insertion in the edit, so the operator is at index 1 and the
    // marker starts at index 2.
    for (UINT nID = IDC_TEST_EB_PLUS; nID <= IDC_TEST_EB_NOT; ++nID) {
        m_dlg.Press(IDC_TEST_EB_CLEAR);
        EXPECT_STREQ(m_dlg.Expression(), "");
        m_dlg.Press(nID);
        const CString text = m_dlg.Expression();
        ASSERT_EQ(text.GetLength(), 2 + static_cast<int>(std::string(CExprBuilderDialog::kMarker).size()));
        EXPECT_STREQ(text.Mid(2), CExprBuilderDialog::kMarker);
        operators += text[1];
    }
    EXPECT_EQ(operators, "+-*/&|=<>~%!");
    // Nothing chosen, nothing goes in.
    m_dlg.Press(IDC_TEST_EB_CLEAR);
    m_dlg.GetMembers().SetCurSel(-1);
    m_dlg.Press(IDC_TEST_EB_INSERT_MEMBER);
    EXPECT_STREQ(m_dlg.Expression(), "");
}

TEST_F(ExprBuilderDialogTest, ACategoryIsReadOnceOnItsFirstUnfoldingAndItsItemsCarryTheirRecords)
{
    CTreeCtrl& tree = m_dlg.GetTree();
    const HTREEITEM hMark = tree.GetChildItem(m_dlg.m_hCategory);
    ASSERT_NE(hMark, nullptr);
    EXPECT_STREQ(tree.GetItemText(hMark), CExprBuilderDialog::kDummy);
    EXPECT_EQ(m_dlg.GetItemKind(hMark), 0) << "the unread mark has no record";
    EXPECT_EQ(m_dlg.GetItemKind(m_dlg.m_hCategory), Builder::KindCategory);

    // Only the first of the three calls finds the mark; the other two must add neither a reading
    // nor a second "Customer".
    for (int i = 0; i < 3; ++i)
        m_dlg.Unfold(m_dlg.m_hCategory);
    EXPECT_EQ(m_dlg.m_nReadings, 1);
    const HTREEITEM hItem = tree.GetChildItem(m_dlg.m_hCategory);
    ASSERT_NE(hItem, nullptr);
    EXPECT_STREQ(tree.GetItemText(hItem), "Customer");
    EXPECT_EQ(tree.GetNextSiblingItem(hItem), nullptr) << "the mark is gone";
    EXPECT_EQ(m_dlg.GetItemKind(hItem), Builder::KindItem);
    EXPECT_EQ(m_dlg.GetItemObject(hItem), &m_dlg.m_definition);
    EXPECT_EQ(m_dlg.GetItemObject(m_dlg.m_hCategory), nullptr);
    EXPECT_EQ(m_dlg.GetItemKind(nullptr), 0);
}

TEST_F(ExprBuilderDialogTest, AChosenFunctionShowsItsLine)
{
    m_dlg.GetFunctions().SetCurSel(1);
    // SetCurSel does not notify the parent, so the test sends the LBN_SELCHANGE that a user's
    // click would cause.
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_EB_FUNCTIONS, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(m_dlg.GetFunctions().GetSafeHwnd()));
    CString line;
    m_dlg.GetDlgItemText(IDC_TEST_EB_DESCRIPTION, line);
    EXPECT_STREQ(line, "int getAmount()=the amount");
}

} // namespace
