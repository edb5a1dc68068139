/*
 * Searches the open map and lists the attributes it finds, either those matching a text or those
 * that no operation uses. Search clears the result list and, by m_nMode and the check boxes, runs
 * the passes over the document's variables and operations. Column 0 of the list holds each row's
 * identifier: MarkRow merges hits by it, and OnGoTo sends it to the other windows to select the
 * attribute there. Initialize has to follow Create, because the layout, the list columns and the
 * starting mode are set there, and resizing does nothing before that.
 */
#include <mapwrightapp/cfindwnd.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightui/cmiscutilsui.h>
#include <mapwrightui/ctestsrcview.h>

#include <srvlink2/crzbusobjdef.h>
#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/ccmdtarget.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <afx/commctrl.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>

#include <set>
#include <string>

#include "../res/findbarres.h"

namespace mapwright {

namespace {

// Attribute identifiers compare with "[0]" removed: an attribute used
// through its first list element counts as used.
CString FindBarWithoutFirstIndex(CString strIdentifier)
{
    // Replace takes out each occurrence, so "Order.Lines[0].Item[0]" becomes "Order.Lines.Item",
    // while "Order.Lines[1]" keeps its index and stays a different identifier. The parameter is a
    // copy, so the caller's string is untouched.
    strIdentifier.Replace("[0]", "");
    return strIdentifier;
}

// The names of a variable's top-level attributes: a temporary variable's
// own, or those of its type's definition. False when the type has no
// definition the server gives.
bool FindBarTopLevelNames(CMapwrightDoc& doc, const CBusObjBase& var, bool bTemporaries, CStringArray& names)
{
    // Cleared first, so that callers can reuse one array from variable to variable without names
    // of the previous one left in it.
    names.RemoveAll();
    if (var.m_strBOType.CompareNoCase("Temporary") == 0) {
        const auto* pTemporary = dynamic_cast<const CBusObjTmp*>(&var);
        // With bTemporaries false a temporary variable ends here, which is how the unused search
        // leaves temporaries out.
        if (!bTemporaries || pTemporary == nullptr)
            return false;
        for (INT_PTR i = 0; i < pTemporary->m_attrs.GetSize(); ++i)
            names.Add(pTemporary->m_attrs[i].m_strName);
        return true;
    }
    CZTHBXServer& server = doc.GetServer();
    srvlink2::CRZBusObjDef* pDef = nullptr;
    // The definition is asked for only once the type is known to exist, and pDef is read only
    // after the call has succeeded.
    if (!server.BusObjExists(var.m_strBOType, false) || !server.GetBusObjDef(var.m_strBOType, pDef) || pDef == nullptr)
        return false;
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    // A definition without an attribute array still counts as success with no names, so that
    // SearchUnused goes on to test the variable's verb.
    for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i)
        if (const srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i))
            names.Add(pAttr->m_strName);
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CFindWnd, SECDialogBar)
    ON_WM_SIZE()
    ON_COMMAND(CFindWnd::kSearchId, OnSearch)
    ON_COMMAND(CFindWnd::kTextModeId, OnTextMode)
    ON_COMMAND(CFindWnd::kUnusedModeId, OnUnusedMode)
    ON_COMMAND(CFindWnd::kGoToId, OnGoTo)
END_MESSAGE_MAP()

CFindWnd::CFindWnd() = default;

CFindWnd::~CFindWnd() = default;

BOOL CFindWnd::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    return SECDialogBar::Create(pParentWnd, kTemplateId, dwStyle, dwExStyle, nID);
}

CWnd* CFindWnd::GetControl(UINT nID) const
{
    // The controls are children of the content window, not of the bar itself, so the lookup goes
    // through it. Null comes back while there is no content.
    CWnd* pContent = GetContent();
    return pContent != nullptr ? pContent->GetDlgItem(static_cast<int>(nID)) : nullptr;
}

CListCtrl* CFindWnd::GetResultList() const
{
    // The cast is unchecked: the dialog template has to keep a list control under kResultsId.
    return static_cast<CListCtrl*>(GetControl(kResultsId));
}

// Call this once, after Create: each call would insert the three columns again.
void CFindWnd::Initialize()
{
    CWnd* pContent = GetContent();
    CListCtrl* pList = GetResultList();
    if (pContent == nullptr || pList == nullptr)
        return;
    // The controls keep their places from the template's top left; the
    // frame, the text and the list follow the bar's right edge, the list its
    // bottom, and the close button stays at the right.
    using L = CRelativeLayout;
    m_layout.Attach(pContent);
    for (UINT nID : {kTextModeId, kModeGroupId, kUnusedModeId, kTextLabelId, kTextId, kNamesId, kCodeId, kMatchCaseId,
                     kSearchId, kCloseId, kResultsId})
        m_layout.AddNode(nID);
    // The offsets below are measured from the rectangles the nodes have now, so the nodes must be
    // added first. With a root right edge of 200 and a list right edge of 193, nMargin is 7 and
    // the list stays 7 short of the bar's edge at every width.
    const CRect* pGroup = m_layout.GetNodeRect(kModeGroupId);
    const CRect* pText = m_layout.GetNodeRect(kTextId);
    const CRect* pClose = m_layout.GetNodeRect(kCloseId);
    const CRect* pListRect = m_layout.GetNodeRect(kResultsId);
    const CRect* pRoot = m_layout.GetNodeRect(L::kRoot);
    const int nMargin = pRoot->right - pListRect->right;
    m_layout.AddRule(kModeGroupId, L::Right, L::kRoot, L::Right, -(pRoot->right - pGroup->right), true);
    // The text field is tied to the group frame, which is itself tied to the root, so it follows
    // the bar's edge through the frame.
    m_layout.AddRule(kTextId, L::Right, kModeGroupId, L::Right, -(pGroup->right - pText->right), true);
    m_layout.AddRule(kCloseId, L::Right, L::kRoot, L::Right, -(pRoot->right - pClose->right));
    m_layout.AddRule(kResultsId, L::Right, L::kRoot, L::Right, -nMargin, true);
    m_layout.AddRule(kResultsId, L::Bottom, L::kRoot, L::Bottom, -(pRoot->bottom - pListRect->bottom), true);

    CRect client;
    pList->GetClientRect(&client);
    // The three widths add up to the client width: 300 gives 200, 50 and 50.
    pList->InsertColumn(0, CMiscUtils::LoadResString(IDS_FIND_COL_ATTRIBUTE), LVCFMT_LEFT, client.Width() - 100);
    pList->InsertColumn(1, CMiscUtils::LoadResString(IDS_FIND_COL_NAME), LVCFMT_LEFT, 50);
    pList->InsertColumn(2, CMiscUtils::LoadResString(IDS_FIND_COL_CODE), LVCFMT_LEFT, 50);
    // One-click activation makes a single click send LVN_ITEMACTIVATE, which the main frame turns
    // into kGoToId. Subitem images are needed for the marks MarkRow sets in columns 1 and 2.
    pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE |
                            LVS_EX_UNDERLINEHOT | LVS_EX_SUBITEMIMAGES);
    // The call clears the whole id range from kUnusedModeId to kTextModeId before checking one
    // button, so the ids must keep this order.
    pContent->CheckRadioButton(static_cast<int>(kUnusedModeId), static_cast<int>(kTextModeId),
                               static_cast<int>(kTextModeId));
    m_nMode = ModeText;
    // Filling this list also releases RecalcLayout, which takes an empty list to mean that the
    // layout has no nodes yet.
    m_textSearchIds = {kTextLabelId, kTextId, kNamesId, kCodeId, kMatchCaseId};
}

void CFindWnd::RecalcLayout()
{
    CWnd* pContent = GetContent();
    CRect* pRoot = m_layout.GetNodeRect(CRelativeLayout::kRoot);
    if (pContent == nullptr || pContent->GetSafeHwnd() == nullptr || m_textSearchIds.empty())
        return;
    // The rectangle is written straight into the layout's root node, so the recalculation after it
    // works with the new size.
    pContent->GetClientRect(pRoot);
    m_layout.RecalcLayout();
}

void CFindWnd::OnSize(UINT nType, int cx, int cy)
{
    SECDialogBar::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFindWnd::EnableTextSearch(bool bEnable)
{
    for (UINT nID : m_textSearchIds)
        if (CWnd* pControl = GetControl(nID))
            pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

void CFindWnd::OnUnusedMode()
{
    CWnd* pContent = GetContent();
    // The mode test makes a repeated click on the same button do nothing; the controls are
    // switched only when the mode really changes.
    if (pContent != nullptr && pContent->IsDlgButtonChecked(static_cast<int>(kUnusedModeId)) == BST_CHECKED &&
        m_nMode == ModeText) {
        m_nMode = ModeUnused;
        EnableTextSearch(false);
    }
}

void CFindWnd::OnTextMode()
{
    CWnd* pContent = GetContent();
    if (pContent != nullptr && pContent->IsDlgButtonChecked(static_cast<int>(kTextModeId)) == BST_CHECKED &&
        m_nMode == ModeUnused) {
        m_nMode = ModeText;
        EnableTextSearch(true);
    }
}

void CFindWnd::OnSearch()
{
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc()) {
        CWaitCursor wait;
        Search(*pDoc);
    }
}

void CFindWnd::Search(CMapwrightDoc& doc)
{
    CListCtrl* pList = GetResultList();
    CWnd* pContent = GetContent();
    if (pList == nullptr || pContent == nullptr)
        return;
    // The images come from the document, so the list is given them again for each search before
    // rows are marked with kMatchImage.
    pList->SetImageList(&doc.GetOperationImages(), LVSIL_SMALL);
    // Cleared before the text is read, so searching for an empty text leaves an empty list rather
    // than the former results.
    pList->DeleteAllItems();
    if (m_nMode == ModeUnused) {
        SearchUnused(doc);
        return;
    }
    CString strText;
    pContent->GetDlgItemText(static_cast<int>(kTextId), strText);
    if (strText.IsEmpty())
        return;
    const bool bMatchCase = pContent->IsDlgButtonChecked(static_cast<int>(kMatchCaseId)) == BST_CHECKED;
    // Both passes can run for one search and share the list: an attribute found by name and by
    // code gets one row with both columns marked.
    if (pContent->IsDlgButtonChecked(static_cast<int>(kNamesId)) == BST_CHECKED)
        SearchAttributeNames(doc, strText, bMatchCase);
    if (pContent->IsDlgButtonChecked(static_cast<int>(kCodeId)) == BST_CHECKED)
        SearchCode(doc, strText, bMatchCase);
}

// Finds the row for an identifier or inserts one, then marks the given column. The comparison
// ignores case, so "Order.Id" and "order.id" share a row. New rows go in at the top and push the
// others down, so a returned index holds only until the next insertion; -1 means that there is no
// row.
int CFindWnd::MarkRow(const CString& strText, int nSubItem)
{
    CListCtrl* pList = GetResultList();
    if (pList == nullptr)
        return -1;
    int nRow = -1;
    for (int i = 0; i < pList->GetItemCount() && nRow < 0; ++i)
        if (pList->GetItemText(i, 0).CompareNoCase(strText) == 0)
            nRow = i;
    if (nRow < 0)
        nRow = pList->InsertItem(0, strText);
    if (nRow >= 0 && nSubItem > 0) {
        LVITEM item{};
        // With LVIF_IMAGE alone in the mask, the item's other properties stay as they are.
        item.mask = LVIF_IMAGE;
        item.iItem = nRow;
        item.iSubItem = nSubItem;
        item.iImage = kMatchImage;
        pList->SetItem(&item);
    }
    return nRow;
}

void CFindWnd::SearchAttributeNames(CMapwrightDoc& doc, const CString& strText, bool bMatchCase)
{
    CString strFind = strText;
    if (!bMatchCase)
        strFind.MakeLower();
    // Without a connection the name search ends here, for temporary variables as well.
    if (!doc.GetServer().CheckConnection(false))
        return;
    CBusObjs& vars = doc.GetBusObjs();
    CStringArray names;
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        const CBusObjBase* pVar = vars[i];
        if (pVar == nullptr || !FindBarTopLevelNames(doc, *pVar, true, names))
            continue;
        for (INT_PTR k = 0; k < names.GetSize(); ++k) {
            // The text is looked for in the variable and attribute name together. With attributes
            // "Id" and "Total" in "Order", the text "order" without match case finds both, and
            // "r.t" finds "Order.Total".
            const CString strCandidate = pVar->m_strVarName + "." + names[k];
            CString strCompared = strCandidate;
            if (!bMatchCase)
                strCompared.MakeLower();
            // Lower case serves the comparison alone; the row shows the name as it is written.
            if (strCompared.Find(strFind) >= 0)
                MarkRow(strCandidate, 1);
        }
    }
}

void CFindWnd::SearchCode(CMapwrightDoc& doc, const CString& strText, bool bMatchCase)
{
    CString strFind = strText;
    if (!bMatchCase)
        strFind.MakeLower();
    COperations& operations = doc.GetOperations();
    for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
        const COperationBase* pOperation = operations[i];
        // An operation still without a destination has no row to show.
        if (pOperation == nullptr || pOperation->GetUniqueIdentifier().IsEmpty())
            continue;
        // This pass reads what the operations hold and needs no server connection. The hit is
        // listed under the operation's identifier, not under the code that matched.
        CString strCode = pOperation->m_strReferencedCode;
        if (!bMatchCase)
            strCode.MakeLower();
        if (strCode.Find(strFind) >= 0)
            MarkRow(pOperation->GetUniqueIdentifier(), 2);
    }
}

void CFindWnd::SearchUnused(CMapwrightDoc& doc)
{
    CListCtrl* pList = GetResultList();
    if (pList == nullptr || !doc.GetServer().CheckConnection(false))
        return;
    // First the identifiers that operations read or write are collected, then the names missing
    // from the set are listed. The set is case-sensitive, unlike the row lookup in MarkRow.
    std::set<std::string> used;
    COperations& operations = doc.GetOperations();
    for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
        const COperationBase* pOperation = operations[i];
        if (pOperation == nullptr)
            continue;
        for (INT_PTR k = 0; k < pOperation->m_sources.GetSize(); ++k)
            used.insert(FindBarWithoutFirstIndex(pOperation->m_sources[k].GetUniqueIdentifier()).GetString());
        used.insert(FindBarWithoutFirstIndex(pOperation->m_destination.GetUniqueIdentifier()).GetString());
    }
    CBusObjs& vars = doc.GetBusObjs();
    CStringArray names;
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        const CBusObjBase* pVar = vars[i];
        if (pVar == nullptr || !FindBarTopLevelNames(doc, *pVar, false, names))
            continue;
        // The verb is not among the attribute names and is tested on its own. The lookup uses the
        // identifier form, while the row shows the display path.
        const CString strVerb = COperationBase::BOAttrPath::MakeUniqueIdentifer(pVar->m_strVarName, true);
        if (used.count(strVerb.GetString()) == 0)
            pList->InsertItem(0, CMiscUtilsUi::MakeDisplayPath(pVar->m_strVarName, true, false));
        for (INT_PTR k = 0; k < names.GetSize(); ++k) {
            const CString strIdentifier = pVar->m_strVarName + "." + names[k];
            if (used.count(strIdentifier.GetString()) == 0)
                pList->InsertItem(0, strIdentifier);
        }
    }
}

void CFindWnd::OnGoTo()
{
    CListCtrl* pList = GetResultList();
    if (pList == nullptr)
        return;
    POSITION pos = pList->GetFirstSelectedItemPosition();
    if (pos == nullptr)
        return;
    // With several rows selected, the first one is followed.
    const CString strIdentifier = pList->GetItemText(pList->GetNextSelectedItem(pos), 0);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr)
        pMain = GetDockingFrame();
    // The receivers get a pointer into the local strIdentifier. That works because sending returns
    // only after they have handled the message; a posted message would arrive with a dead pointer,
    // and a receiver that keeps the text must copy it.
    if (pMain != nullptr)
        pMain->SendMessageToDescendants(UWM_SELECT_ATTRIBUTE, reinterpret_cast<WPARAM>(strIdentifier.GetString()), 0,
                                        TRUE);
}

} // namespace mapwright
