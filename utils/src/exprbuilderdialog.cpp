/*
 * Common part of a dialog that builds an expression from a tree, two lists and operator buttons.
 * Tree items carry a record with a kind and an object, and a branch can be marked unread so that
 * its children are added only when it is opened. The insert handlers pass their text to
 * InsertEditString, which puts it at the caret of the edit field. Control ids come from
 * m_controls, and the control members can be used only after DoDataExchange has attached them.
 */
#include <utils/exprbuilderdialog.h>

#include <afx/cdataexchange.h>
#include <afx/winmsg.h>

CExprBuilderDialog::CExprBuilderDialog(UINT nIDTemplate, CWnd* pParent, const Controls& controls)
    : CDialog(nIDTemplate, pParent),
      m_controls(controls)
{}

CExprBuilderDialog::~CExprBuilderDialog() = default;

void CExprBuilderDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_controls.nTree, m_tree);
    DDX_Control(pDX, m_controls.nMembers, m_members);
    DDX_Control(pDX, m_controls.nFunctions, m_functions);
    DDX_Control(pDX, m_controls.nExpression, m_expression);
}

HTREEITEM CExprBuilderDialog::AddTreeItem(HTREEITEM hParent, const CString& strText, int nKind, CObject* pObject,
                                          int nImage)
{
    const HTREEITEM hItem = nImage >= 0 ? m_tree.InsertItem(strText, nImage, nImage, hParent, TVI_LAST)
                                        : m_tree.InsertItem(strText, hParent, TVI_LAST);
    if (hItem != nullptr) {
        m_records.push_back(std::make_unique<ItemRecord>(ItemRecord{nKind, pObject}));
        // The item data is the address of the record. Each record has its own heap block, so the
        // address stays valid when m_records grows.
        m_tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    }
    return hItem;
}

CExprBuilderDialog::ItemRecord* CExprBuilderDialog::RecordOf(HTREEITEM hItem) const
{
    // An item inserted without a record, such as the unread mark, has item data 0 and so yields
    // nullptr; GetItemKind then reports 0.
    return hItem != nullptr ? reinterpret_cast<ItemRecord*>(m_tree.GetItemData(hItem)) : nullptr;
}

int CExprBuilderDialog::GetItemKind(HTREEITEM hItem) const
{
    const ItemRecord* pRecord = RecordOf(hItem);
    return pRecord != nullptr ? pRecord->nKind : 0;
}

CObject* CExprBuilderDialog::GetItemObject(HTREEITEM hItem) const
{
    const ItemRecord* pRecord = RecordOf(hItem);
    return pRecord != nullptr ? pRecord->pObject : nullptr;
}

void CExprBuilderDialog::SetItemObject(HTREEITEM hItem, CObject* pObject)
{
    if (ItemRecord* pRecord = RecordOf(hItem))
        pRecord->pObject = pObject;
}

void CExprBuilderDialog::AddUnreadMark(HTREEITEM hCategory)
{
    // The placeholder child makes the tree show an expand button on a category that has no real
    // children yet.
    m_tree.InsertItem(kDummy, hCategory);
}

// Returns true only if the mark was still there, and removes it, so a caller can fill the category
// just once. A real first child with the text of kDummy would be taken for the mark.
bool CExprBuilderDialog::TakeUnreadMark(HTREEITEM hCategory)
{
    const HTREEITEM hFirst = m_tree.GetChildItem(hCategory);
    if (hFirst == nullptr || m_tree.GetItemText(hFirst) != kDummy)
        return false;
    m_tree.DeleteItem(hFirst);
    return true;
}

void CExprBuilderDialog::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // The notification also arrives on collapse, which must not fill anything.
    if (pTree->action == TVE_EXPAND)
        FillCategory(pTree->itemNew.hItem);
}

void CExprBuilderDialog::ClearCaptions()
{
    for (int nControl : {m_controls.nMembersCaption, m_controls.nFunctionsCaption, m_controls.nDescription})
        SetDlgItemText(nControl, "");
}

void CExprBuilderDialog::ShowCaption(int nControl, const CString& strText)
{
    SetDlgItemText(nControl, strText.IsEmpty() ? CString() : strText + ":");
}

void CExprBuilderDialog::OnFunctionChanged()
{
    const int nItem = m_functions.GetCurSel();
    if (nItem < 0)
        return;
    // The item data of a function is its index in m_apiLines. An index outside the array leaves
    // the old description in place.
    const auto nLine = static_cast<INT_PTR>(m_functions.GetItemData(nItem));
    if (nLine >= 0 && nLine < m_apiLines.GetSize())
        SetDlgItemText(m_controls.nDescription, m_apiLines[nLine]);
}

void CExprBuilderDialog::InsertEditString(const CString& strText, bool bMarker)
{
    const CString text = bMarker ? strText + kMarker : strText;
    int nStart = 0;
    int nEnd = 0;
    m_expression.GetSel(nStart, nEnd);
    if (nStart < 0 || nEnd < 0)
        nStart = nEnd = 0;
    m_expression.SetSel(nStart, nEnd, TRUE);
    m_expression.ReplaceSel(text, TRUE);
    // The selection is replaced, so only its start counts: start 4 and a text of 3 characters put
    // the caret at 7, behind the marker if there is one.
    const int nCaret = nStart + text.GetLength();
    m_expression.SetSel(nCaret, nCaret);
}

void CExprBuilderDialog::OnOperator(UINT nID)
{
    // Leaves out the terminator. Button ids must run without gaps in the order of the characters
    // in kOperators: the first id plus 2 inserts kOperators[2].
    constexpr UINT nOperators = sizeof(kOperators) - 1;
    if (nID >= m_controls.nFirstOperator && nID < m_controls.nFirstOperator + nOperators)
        InsertEditString(CString(" ") + kOperators[nID - m_controls.nFirstOperator], true);
}

void CExprBuilderDialog::OnInsertItem()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const CString text = hItem != nullptr ? m_tree.GetItemText(hItem) : CString();
    if (!text.IsEmpty())
        InsertEditString(text, false);
}

void CExprBuilderDialog::OnInsertMember()
{
    const int nItem = m_members.GetCurSel();
    CString text;
    if (nItem >= 0)
        m_members.GetText(nItem, text);
    if (!text.IsEmpty())
        InsertEditString(text, false);
}

void CExprBuilderDialog::OnClear()
{
    m_expression.SetWindowText("");
}
