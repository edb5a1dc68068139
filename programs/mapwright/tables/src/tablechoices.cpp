// The mapping table's choice lists: the trees its tree-combo cells drop
// down for sources, destinations and operation types, and what a choice
// changes.
#include <mapwrighttables/cdlgmultiattr.h>
#include <mapwrighttables/ctableview.h>

#include "mapwrighttablesres.h"
#include "tables_p.h"

#include <mapwrightui/cmiscutilsui.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzbusobjdef.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/commctrl.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

namespace mapwright {
namespace {

// Fills, expands and applies the drop-down trees of the mapping table's source, destination and
// operation-type cells. A fill message stores the cell in m_nChoiceRow and m_nChoiceCol and builds
// the top level; an expand message builds an item's children for that stored cell; a chosen
// message passes the selected item to the Apply method of its column. Items carry what the later
// steps need: the item data tells their kind, text 1 the type and text 2 the path, from which
// ChoiceId makes the identifier that finds operations in the document. The Apply methods check
// first, then change the operation, notify and bring the rows up to date.
constexpr DWORD_PTR kChoiceSeveral = 507;
// ChoiceId reads this value to mark an identifier as a verb, because a verb item has the same path
// as the object it belongs to.
constexpr DWORD_PTR kChoiceVerb = 514;
// The type list stores each entry's string id as its item data, so this must equal
// IDS_TABLE_NO_TYPE for ApplyOperationTypeChoice to recognise the entry.
constexpr DWORD_PTR kChoiceNoType = 857;
// Marks a variable whose attributes come from the document, where kChoiceBusObj marks an item
// whose attributes come from the server's definition.
constexpr DWORD_PTR kChoiceTempVar = 412;
// Used for variables and for object-typed attributes alike, so that ExpandAttributeItem can open
// nested objects level by level.
constexpr DWORD_PTR kChoiceBusObj = 413;
constexpr int kChoiceBusObjImage = 0;
constexpr int kChoiceVerbImage = 9;
const char kChoiceSeparator[] = "---------------------------------";

// An item with its two further texts: the attribute type and the full path.
HTREEITEM InsertChoice(CTreeComboCtrl* pTree, HTREEITEM hParent, const CString& strLabel, const CString& strType,
                       const CString& strPath, DWORD_PTR nData, bool bExpandable, int nImage)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    // The structure wants a writable pointer because it also serves for reading texts back;
    // inserting does not write through it.
    insert.item.pszText = const_cast<LPSTR>(strLabel.GetString());
    // The item shows as expandable before it has children, since these are inserted when it is
    // expanded.
    insert.item.cChildren = bExpandable ? 1 : 0;
    insert.item.lParam = static_cast<LPARAM>(nData);
    // -1: no picture (simple attributes, separators).
    insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nImage;
    const HTREEITEM hItem = pTree->InsertItem(&insert);
    // The further texts need an item to attach to; on failure the caller gets null and has to test
    // it before using the handle.
    if (hItem != nullptr) {
        pTree->SetItemData(hItem, nData);
        pTree->SetItemText(hItem, 1, strType);
        pTree->SetItemText(hItem, 2, strPath);
    }
    return hItem;
}

// Makes the document's identifier from the path in text 2. The object "Order" and its verb share
// the path "Order", so the item data alone tells them apart.
CString ChoiceId(CTreeComboCtrl* pTree, HTREEITEM hItem)
{
    return COperationBase::BOAttrPath::MakeUniqueIdentifer(pTree->GetItemString(hItem, 2),
                                                           pTree->GetItemData(hItem) == kChoiceVerb);
}

// The map's variables in the order of their kind and name.
std::vector<CBusObjBase*> SortedVariables(CMapwrightDoc& doc)
{
    std::vector<CBusObjBase*> vars;
    CBusObjs& busObjs = doc.GetBusObjs();
    for (INT_PTR i = 0; i < busObjs.GetSize(); ++i)
        vars.push_back(busObjs[i]);
    // Kind goes before name, so the input "Order" comes ahead of the output "Invoice". Variables
    // that compare equal stay in document order. The comparison takes pointers to the array's
    // pointers, hence the addresses.
    std::stable_sort(vars.begin(), vars.end(),
                     [](CBusObjBase* a, CBusObjBase* b) { return CMiscUtilsUi::CompareBusObjKindAndName(&a, &b) < 0; });
    return vars;
}

// Adds one root item per variable with its type in text 1 and its name in text 2; the name is the
// start of every path built below it. With bInputs false the input variables are left out, as an
// input can be read but not written.
void InsertVariables(CTreeComboCtrl* pTree, CMapwrightDoc& doc, bool bInputs)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    for (CBusObjBase* pVar : SortedVariables(doc)) {
        const bool bTemp = dynamic_cast<CBusObjTmp*>(pVar) != nullptr;
        if (!bInputs && dynamic_cast<CBusObjIn*>(pVar) != nullptr)
            continue;
        const HTREEITEM hItem =
            InsertChoice(pTree, TVI_ROOT, MakeVariableLabel(*pVar), pVar->m_strBOType, pVar->m_strVarName,
                         bTemp ? kChoiceTempVar : kChoiceBusObj, true, kChoiceBusObjImage);
        // A type the server does not know leaves the variable listed but greyed. Temporaries are
        // exempt because their attributes are kept in the document.
        if (hItem != nullptr && !bTemp && !server.BusObjExists(pVar->m_strBOType, false))
            pTree->EnableItem(hItem, FALSE);
    }
}

bool IsBusObjPath(const COperationBase::BOAttrPath& path)
{
    // A verb counts as a simple value here even when m_bBusObj is set, so a verb can take part in
    // a move but not in a submap.
    return path.m_bBusObj && !path.m_bVerb;
}

} // namespace

// ---- the tree-combo messages ----

LRESULT CTableView::OnTreeComboFill(WPARAM wParam, LPARAM lParam)
{
    auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
    // Without a tree or a server connection nothing is filled, and -1 reports that there is no
    // list.
    if (pTree == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return -1;
    // The row is in the low word and the column in the high word, as MAKELONG(row, column) packs
    // them.
    const ROWCOL nRow = LOWORD(wParam);
    const ROWCOL nCol = HIWORD(wParam);
    // The expand message carries an item and a tree but no cell, so the cell is kept here for it.
    // Expanding a tree that was not filled for this cell would grey the wrong items.
    m_nChoiceRow = nRow;
    m_nChoiceCol = nCol;
    bool bFilled = false;
    switch (nCol) {
    case TABLE_COL_SOURCE: bFilled = FillSourceTree(pTree, nRow); break;
    case TABLE_COL_DEST: bFilled = FillDestinationTree(pTree, nRow); break;
    case TABLE_COL_OPERATION: bFilled = FillOperationTypeTree(pTree, nRow); break;
    default: break;
    }
    return bFilled ? 0 : -1;
}

LRESULT CTableView::OnTreeComboExpand(WPARAM wParam, LPARAM lParam)
{
    auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
    if (pTree == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return -1;
    // Here wParam is the item to expand, not a packed cell; row and column are the ones the last
    // fill stored.
    return ExpandAttributeItem(pTree, reinterpret_cast<HTREEITEM>(wParam), m_nChoiceRow, m_nChoiceCol) ? 0 : -1;
}

LRESULT CTableView::OnTreeComboChosen(WPARAM wParam, LPARAM lParam)
{
    auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
    if (!CMapwrightDoc::GetServer().CheckConnection(false))
        return -1;
    if (pTree == nullptr)
        return 0;
    const HTREEITEM hItem = pTree->GetSelectedItem();
    // A group is no choice. Greyed items the user cannot select; each
    // choice below checks what it needs itself.
    if (hItem == nullptr || pTree->ItemHasChildren(hItem))
        return 0;
    const ROWCOL nRow = LOWORD(wParam);
    // The cell comes from the message itself, not from the stored one. The Apply results are
    // dropped, so 0 means that the message was handled, not that the choice was accepted.
    switch (HIWORD(wParam)) {
    case TABLE_COL_SOURCE: ApplySourceChoice(pTree, nRow); break;
    case TABLE_COL_DEST: ApplyDestinationChoice(pTree, nRow); break;
    case TABLE_COL_OPERATION: ApplyOperationTypeChoice(pTree, nRow); break;
    default: break;
    }
    return 0;
}

// ---- filling ----

bool CTableView::FillSourceTree(CTreeComboCtrl* pTree, ROWCOL)
{
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr)
        return false;
    // A map without variables has nothing to choose, so the tree stays empty, without even the
    // entry for several attributes, and this still counts as filled.
    if (pDoc->GetBusObjs().IsEmpty())
        return true;
    pTree->SetImageList(&pDoc->GetOperationImages(), TVSIL_NORMAL);
    // This entry stands for no attribute: ApplySourceChoice knows it by its data and opens the
    // multiple-attribute dialog.
    InsertChoice(pTree, TVI_ROOT, LoadTablesString(IDS_TABLE_SEVERAL_ATTRS), CString(), CString(), kChoiceSeveral,
                 false, -1);
    const HTREEITEM hSeparator = InsertChoice(pTree, TVI_ROOT, kChoiceSeparator, CString(), CString(), 0, false, -1);
    pTree->EnableItem(hSeparator, FALSE);
    InsertVariables(pTree, *pDoc, true);
    return true;
}

bool CTableView::FillDestinationTree(CTreeComboCtrl* pTree, ROWCOL)
{
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr)
        return false;
    pTree->SetImageList(&pDoc->GetOperationImages(), TVSIL_NORMAL);
    // With inputs left out the tree can end up empty, for instance when the map has inputs alone;
    // that is still a success.
    InsertVariables(pTree, *pDoc, false);
    return true;
}

bool CTableView::FillOperationTypeTree(CTreeComboCtrl* pTree, ROWCOL nRow)
{
    const COperationBase* pOperation = GetRowOperation(nRow);
    if (pOperation == nullptr)
        return false;
    // A 0 stands for a separator. The eight ids and three zeros give eleven items, whatever the
    // operation allows, because unsuitable types are greyed and not dropped.
    const UINT kItems[] = {IDS_TABLE_NO_TYPE, 0, IDS_TYPE_JOIN,      IDS_TYPE_MOVE,
                           IDS_TYPE_SPLIT,    0, IDS_TYPE_SET_VALUE, IDS_TYPE_SUBMAP,
                           IDS_TYPE_XREF,     0, IDS_TYPE_CUSTOM};
    const INT_PTR nSources = pOperation->m_sources.GetSize();
    const bool bDest = !pOperation->GetUniqueIdentifier().IsEmpty();
    // Both flags start from the destination and are narrowed by each source. If objects and simple
    // values are mixed, both end up false: a simple destination with one object source is offered
    // neither Move nor Split nor the cross-reference, which leaves Custom.
    const bool bDestObject = IsBusObjPath(pOperation->m_destination);
    bool bAllObjects = bDestObject;
    bool bNoneObject = !bDestObject;
    for (INT_PTR i = 0; i < nSources; ++i) {
        bAllObjects = bAllObjects && IsBusObjPath(pOperation->m_sources[i]);
        bNoneObject = bNoneObject && !IsBusObjPath(pOperation->m_sources[i]);
    }
    auto enabled = [&](UINT nId) {
        // The document finds an operation by its destination, so without one no type can be set
        // and just the entry for no type stays enabled.
        if (!bDest)
            return false;
        switch (nId) {
        // Join looks at the number of sources alone and is offered for objects and simple values
        // alike.
        case IDS_TYPE_JOIN: return nSources >= 2;
        case IDS_TYPE_CUSTOM: return true;
        case IDS_TYPE_SUBMAP: return nSources >= 1 && bAllObjects;
        case IDS_TYPE_XREF: return nSources == 1 && bAllObjects;
        case IDS_TYPE_MOVE:
        // One simple source and a simple destination enable Move and Split; a second source turns
        // both off and Join on.
        case IDS_TYPE_SPLIT: return nSources == 1 && bNoneObject;
        case IDS_TYPE_SET_VALUE: return nSources == 0;
        default: return false;
        }
    };
    for (UINT nId : kItems) {
        if (nId == 0) {
            // The separator data lets ApplyOperationTypeChoice turn the line down even if it gets
            // selected.
            const HTREEITEM hSeparator =
                InsertChoice(pTree, TVI_ROOT, kChoiceSeparator, CString(), CString(), TC_SEPARATOR_DATA, false, -1);
            pTree->EnableItem(hSeparator, FALSE);
            continue;
        }
        // The string id doubles as the item data, which ApplyOperationTypeChoice later passes to
        // GetOperationType to find the type.
        const HTREEITEM hItem =
            InsertChoice(pTree, TVI_ROOT, LoadTablesString(nId), CString(), CString(), nId, false, -1);
        if (nId != IDS_TABLE_NO_TYPE)
            pTree->EnableItem(hItem, enabled(nId) ? TRUE : FALSE);
    }
    return true;
}

bool CTableView::ExpandAttributeItem(CTreeComboCtrl* pTree, HTREEITEM hItem, ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = Doc();
    if (pDoc == nullptr || hItem == nullptr)
        return false;
    // Every expansion builds the children again.
    for (HTREEITEM hChild = pTree->GetChildItem(hItem); hChild != nullptr;) {
        // The next sibling is fetched before the delete, because the handle is no longer valid
        // afterwards.
        const HTREEITEM hNext = pTree->GetNextSiblingItem(hChild);
        pTree->DeleteItem(hChild);
        hChild = hNext;
    }
    // The row may have no operation yet. The own identifier is then empty, and in the destination
    // column just the checks against the document and the event id remain.
    const COperationBase* pOperation = GetRowOperation(nRow);
    const CString strOwnId = pOperation != nullptr ? pOperation->GetUniqueIdentifier() : CString();
    // Greys a child that does not suit the column. It never enables one, so an item greyed for its
    // unknown type stays grey whatever is found here.
    auto disableForColumn = [&](HTREEITEM hChild, bool bObjectAttr, const CString& strName) {
        const CString strId = ChoiceId(pTree, hChild);
        bool bDisable = false;
        if (nCol == TABLE_COL_SOURCE) {
            // An attribute cannot be the source of its own mapping; identifiers are compared
            // without regard to case.
            bDisable = !strOwnId.IsEmpty() && strId.CompareNoCase(strOwnId) == 0;
        } else if (nCol == TABLE_COL_DEST) {
            for (INT_PTR i = 0; pOperation != nullptr && i < pOperation->m_sources.GetSize(); ++i)
                bDisable = bDisable || pOperation->m_sources[i].GetUniqueIdentifier().CompareNoCase(strId) == 0;
            const COperationBase* pMapping = pDoc->GetOperationByDest(strId);
            // The destination of another operation is taken, but the row's own present destination
            // stays enabled.
            bDisable = bDisable || (pMapping != nullptr && pMapping != pOperation);
            // The event id is barred as a destination just in business objects; a temporary's
            // attribute of the same name can be chosen, as it is passed with bObjectAttr false.
            bDisable = bDisable || (bObjectAttr && strName.CompareNoCase("ObjectEventId") == 0);
        }
        if (bDisable)
            pTree->EnableItem(hChild, FALSE);
    };
    const CString strPath = pTree->GetItemString(hItem, 2);
    const DWORD_PTR nData = pTree->GetItemData(hItem);
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    if (nData == kChoiceBusObj) {
        const CString strType = pTree->GetItemString(hItem, 1);
        srvlink2::CRZBusObjDef* pDef = nullptr;
        // The type may have gone from the server since the tree was filled. The item is then
        // greyed, and the expansion counts as handled although it has no children.
        if (!server.BusObjExists(strType, false) || !server.GetBusObjDef(strType, pDef) || pDef == nullptr) {
            pTree->EnableItem(hItem, FALSE);
            return true;
        }
        // The verb gets the object's own path without a suffix; its data is what makes ChoiceId
        // return the verb's identifier.
        const HTREEITEM hVerb = InsertChoice(pTree, hItem, LoadTablesString(IDS_TABLE_VERB_ITEM), CString(), strPath,
                                             kChoiceVerb, false, kChoiceVerbImage);
        disableForColumn(hVerb, false, CString());
        srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
        for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
            srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
            if (pAttr == nullptr)
                continue;
            // An object-typed attribute gets the same data as a variable and its own type in text
            // 1, so expanding it runs through this branch again. A simple one gets 0 and no
            // button: "Id" below "Order" becomes a leaf with the path "Order.Id".
            const bool bObject = pAttr->m_bSimpleType == 0;
            const HTREEITEM hChild =
                InsertChoice(pTree, hItem, pAttr->m_strName, pAttr->m_strType, strPath + "." + pAttr->m_strName,
                             bObject ? kChoiceBusObj : 0, bObject, bObject ? kChoiceBusObjImage : -1);
            if (hChild == nullptr)
                continue;
            if (bObject && !server.BusObjExists(pAttr->m_strType, false))
                pTree->EnableItem(hChild, FALSE);
            disableForColumn(hChild, true, pAttr->m_strName);
        }
        return true;
    }
    if (nData == kChoiceTempVar) {
        // Temporaries stand at the root, so their path is just the variable name and serves for
        // the lookup. If no temporary is found, the item stays without children.
        const auto* pTemp = dynamic_cast<const CBusObjTmp*>(pDoc->GetBusObj(strPath));
        for (INT_PTR i = 0; pTemp != nullptr && i < pTemp->m_attrs.GetSize(); ++i) {
            const CBusObjTmp::TmpVarAttr& attr = pTemp->m_attrs[i];
            // Attributes of a temporary are leaves whatever their type, so data 0 and no expand
            // button.
            const HTREEITEM hChild = InsertChoice(pTree, hItem, attr.m_strName, attr.m_strAttrType,
                                                  strPath + "." + attr.m_strName, 0, false, -1);
            if (hChild != nullptr)
                disableForColumn(hChild, false, attr.m_strName);
        }
        return true;
    }
    return false;
}

// ---- applying a choice ----

bool CTableView::ApplySourceChoice(CTreeComboCtrl* pTree, ROWCOL nRow)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    const HTREEITEM hItem = pTree != nullptr ? pTree->GetSelectedItem() : nullptr;
    if (pOperation == nullptr || pDoc == nullptr || hItem == nullptr)
        return false;
    const CString strOwnId = pOperation->GetUniqueIdentifier();
    // True when the document already has a mapping for this destination and the view does not hold
    // the operation on its own. Just such a change is announced to the other views.
    const bool bMapped = !strOwnId.IsEmpty() && !HoldsOperation(pOperation) && pDoc->IsDestMapped(strOwnId);
    if (pTree->GetItemData(hItem) == kChoiceSeveral) {
        // The dialog works on the operation's own sources, so a copy is needed to undo an accepted
        // dialog whose result is refused below.
        CArray<COperationBase::BOAttrPath, const COperationBase::BOAttrPath&> previous;
        previous.Copy(pOperation->m_sources);
        CDlgMultiAttr dialog(pOperation, this);
        if (dialog.DoModal() != IDOK)
            return false;
        // Conversions can be judged only when there is a destination; without one the sources are
        // accepted as they are.
        if (!strOwnId.IsEmpty() && !pDoc->CheckOperationConversions(pOperation)) {
            // Refused: the operation keeps the sources it had.
            pOperation->m_sources.Copy(previous);
            return false;
        }
        if (bMapped)
            NotifyOperationChange(0, NOTICE_CHANGED, strOwnId);
        // The number of sources may have changed, and with several sources the operation takes one
        // row for each.
        AdjustRowsToSources(nRow);
        return true;
    }
    const CString strId = ChoiceId(pTree, hItem);
    const CString strDestType = pOperation->m_destination.m_strAttrType;
    // Without a destination type there is nothing to convert to, so the check is skipped.
    if (!strDestType.IsEmpty() && !pDoc->CheckConversion(pTree->GetItemString(hItem, 1), strDestType))
        return false;
    COperationBase::BOAttrPath path;
    // The path is built in a local variable, so a failure here leaves the operation as it was.
    if (!pDoc->MakeAttrPath(strId, path))
        return false;
    int nIndex = -1;
    // With two or more sources the row stands for one of them, found again through the full text
    // in the cell's tooltip. For a join of Order.Id and Order.Name, choosing in the second row
    // gives index 1 and leaves Order.Id alone.
    if (pOperation->m_sources.GetSize() >= 2) {
        const CString strRowSource =
            ComposeStyleRowCol(nRow, TABLE_COL_SOURCE).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT);
        nIndex = strRowSource.IsEmpty() ? -1 : pDoc->FindSourcePath(strRowSource, pOperation);
    }
    if (nIndex >= 0) {
        pOperation->m_sources[nIndex] = path;
    } else {
        // With no source or one, the choice becomes the sole source.
        pOperation->m_sources.SetSize(1);
        pOperation->m_sources[0] = path;
    }
    if (bMapped)
        NotifyOperationChange(0, NOTICE_CHANGED, strOwnId);
    pDoc->SetModifiedFlag(TRUE);
    AdjustRowsToSources(nRow);
    return true;
}

bool CTableView::ApplyDestinationChoice(CTreeComboCtrl* pTree, ROWCOL nRow)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    const HTREEITEM hItem = pTree != nullptr ? pTree->GetSelectedItem() : nullptr;
    if (pOperation == nullptr || pDoc == nullptr || hItem == nullptr)
        return false;
    const CString strId = ChoiceId(pTree, hItem);
    const CString strOldId = pOperation->GetUniqueIdentifier();
    // Choosing the present destination again must not rebuild the operation or send notices.
    if (strId.CompareNoCase(strOldId) == 0)
        return false;
    // The greying dates from the expansion, and another operation may have taken the destination
    // since, so it is checked again here.
    if (pDoc->IsDestMapped(strId)) {
        CMiscUtils::MessageBoxText(
            this,
            FormatTablesString(IDS_TABLE_DEST_MAPPED, CMiscUtilsUi::MakeDisplayPath(
                                                          COperationBase::BOAttrPath::GetPathFromIdentifier(strId),
                                                          COperationBase::BOAttrPath::IsVerbIdentifier(strId), false)),
            MB_OK | MB_ICONSTOP);
        return false;
    }
    // Converting to its own type yields a copy. The new destination is tried on that copy, so on
    // failure the original is untouched and the copy is freed by its pointer.
    std::unique_ptr<COperationBase> pCopy(CMapwrightDoc::ConvertOperation(pOperation, &typeid(*pOperation)));
    if (!pCopy || !pDoc->MakeAttrPath(strId, pCopy->m_destination) || !pDoc->CheckOperationConversions(pCopy.get()))
        return false;
    COperationBase* pNew = pCopy.release();
    // Who owns the old operation has to be settled before ReplaceOperation puts the new one in its
    // place.
    const bool bHeld = HoldsOperation(pOperation);
    const int nDocIndex = bHeld ? -1 : pDoc->FindOperationIndex(pOperation);
    // The view has to let go of the old operation before it is deleted below.
    ReplaceOperation(pOperation, pNew);
    if (nDocIndex >= 0) {
        // A mapped operation is removed through the document, and the notice uses the identifier
        // saved earlier because the object may be gone. One without a document index is deleted
        // here instead.
        if (pDoc->DeleteOperationAt(nDocIndex))
            NotifyOperationChange(0, NOTICE_REMOVED, strOldId);
    } else {
        delete pOperation;
    }
    // From here on the new operation is found in the document, also when the old one was held by
    // the view alone.
    pDoc->AddOperation(pNew);
    NotifyOperationChange(0, NOTICE_ADDED, pNew->GetUniqueIdentifier());
    RebuildRows();
    return true;
}

bool CTableView::ApplyOperationTypeChoice(CTreeComboCtrl* pTree, ROWCOL nRow)
{
    COperationBase* pOperation = GetRowOperation(nRow);
    CMapwrightDoc* pDoc = Doc();
    const HTREEITEM hItem = pTree != nullptr ? pTree->GetSelectedItem() : nullptr;
    if (pOperation == nullptr || pDoc == nullptr || hItem == nullptr)
        return false;
    const DWORD_PTR nData = pTree->GetItemData(hItem);
    if (nData == TC_SEPARATOR_DATA)
        return false;
    if (nData == kChoiceNoType) {
        ClearCell(nRow, TABLE_COL_OPERATION);
        return true;
    }
    // The type is a pointer to run-time type information, so the comparison below dereferences it;
    // null means that the id names no operation type.
    const OperationType kind = CMapwrightDoc::GetOperationType(static_cast<UINT>(nData));
    const CString strId = pOperation->GetUniqueIdentifier();
    if (kind == nullptr || strId.IsEmpty())
        return false;
    // Both questions come before any change, so a failed conversion or a user who wants to keep
    // the custom code leaves everything as it was.
    if (!pDoc->CheckOperationConversions(pOperation) || !pDoc->ConfirmLoseCustomCode(strId))
        return false;
    // Another type means another class, so the document builds a new operation; the same type just
    // opens its editor.
    if (typeid(*pOperation) != *kind) {
        bool bOpenCode = false;
        if (!pDoc->ChangeOperationType(strId, kind, bOpenCode))
            return false;
        // The old pointer serves merely to find the rows to switch; the new operation is looked up
        // by the destination, which stays the same.
        ReplaceOperation(pOperation, pDoc->GetOperationByDest(strId)); // the old one is gone
        // The removal goes first, because both notices carry the same identifier and the reverse
        // order would end with the mapping removed.
        NotifyOperationChange(0, NOTICE_REMOVED, strId);
        NotifyOperationChange(0, NOTICE_ADDED, strId);
        RebuildRows();
        // The code is opened last, when views and rows already show the new operation.
        if (bOpenCode)
            pDoc->OpenOperationCode(strId);
        return true;
    }
    if (pOperation->m_bAutoUpgrade)
        return EditOperationAt(nRow, TABLE_COL_OPERATION);
    // Hand-written code: the dialog starts from generated code, and the
    // operation gets its code back when the dialog is cancelled.
    const CString strCode = pOperation->m_strReferencedCode;
    pOperation->m_strReferencedCode.Empty();
    pOperation->m_bAutoUpgrade = true;
    if (EditOperationAt(nRow, TABLE_COL_OPERATION))
        return true;
    // The text and the flag were changed as a pair to suit the dialog, so they go back as a pair;
    // one without the other would not describe hand-written code.
    pOperation->m_strReferencedCode = strCode;
    pOperation->m_bAutoUpgrade = false;
    NotifyOperationChange(0, NOTICE_CHANGED, strId);
    FillRow(nRow);
    return false;
}

} // namespace mapwright
