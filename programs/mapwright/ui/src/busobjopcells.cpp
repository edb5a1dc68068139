// The operation cells, columns, clicks and drops that the destination and
// temporary grids share.
#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjdestwnd.h>
#include <mapwrightui/cbusobjwnd.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <utils/operation.h>

#include <afx/afxole.h>
#include <afx/commctrl.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace mapwright::busobjops {
namespace {

constexpr const char* kOpTreeSeparator = "---------------------------------";

struct OpTreeItem {
    UINT nId;
    bool bEnabled;
};

// The enabled operation kinds of the destination's or temporary
// attribute's tree, from the operation writing it and the paths' kinds.
std::vector<OpTreeItem> OpTreeItems(CMapwrightDoc& doc, const CString& strDest,
                                    const COperationBase::BOAttrPath& destination, bool bTemporary)
{
    const COperationBase* pOperation = doc.GetOperationByDest(strDest);
    std::vector<UINT> enabled{IDS_OP_CUSTOM};
    const INT_PTR nSources = pOperation != nullptr ? pOperation->m_sources.GetSize() : 0;
    if (pOperation == nullptr) {
        if (bTemporary || !destination.m_bBusObj)
            enabled.push_back(IDS_OP_SETVALUE);
    } else if (nSources == 0) {
        enabled.push_back(IDS_OP_SETVALUE);
    } else if (nSources == 1) {
        const bool bSourceBo = pOperation->m_sources[0].m_bBusObj;
        if (bTemporary || (!bSourceBo && !destination.m_bBusObj)) {
            enabled.insert(enabled.end(), {IDS_OP_COPY, IDS_OP_SPLIT});
        } else if (!bTemporary && bSourceBo && destination.m_bBusObj) {
            enabled.insert(enabled.end(), {IDS_OP_SUBMAP, IDS_OP_IDENTITY});
        }
    } else {
        enabled.push_back(IDS_OP_JOIN);
        bool bAllBo = destination.m_bBusObj;
        for (INT_PTR i = 0; i < nSources && bAllBo; ++i)
            bAllBo = pOperation->m_sources[i].m_bBusObj;
        if (!bTemporary && bAllBo)
            enabled.push_back(IDS_OP_SUBMAP);
    }
    const std::vector<UINT> order =
        bTemporary ? std::vector<UINT>{IDS_OP_REMOVE,   0, IDS_OP_JOIN,  IDS_OP_COPY, IDS_OP_SPLIT, 0,
                                       IDS_OP_SETVALUE, 0, IDS_OP_CUSTOM}
                   : std::vector<UINT>{IDS_OP_REMOVE,   0, IDS_OP_JOIN,     IDS_OP_COPY,
                                       IDS_OP_SPLIT,    0, IDS_OP_SETVALUE, IDS_OP_SUBMAP,
                                       IDS_OP_IDENTITY, 0, IDS_OP_CUSTOM};
    std::vector<OpTreeItem> items;
    for (const UINT nId : order) {
        const bool bEnabled = nId == IDS_OP_REMOVE || std::find(enabled.begin(), enabled.end(), nId) != enabled.end();
        items.push_back({nId, nId != 0 && bEnabled});
    }
    return items;
}

} // namespace

void Notify(CBusObjWnd& grid, int nKind, int nNumber, const CString& strText)
{
    if (CBusObjCanvas* pCanvas = grid.GetCanvas())
        pCanvas->NotifyOtherViews(nKind, nNumber, strText);
}

CString OperationText(const COperationBase* pOperation)
{
    if (pOperation == nullptr)
        return CString();
    if (const auto* pSetValue = dynamic_cast<const COperationSetValue*>(pOperation)) {
        const CString strValue =
            pSetValue->m_bValueIsString ? "\"" + pSetValue->m_strValue + "\"" : pSetValue->m_strValue;
        return FormatUiString(IDS_OP_SETVALUE_TEXT, strValue);
    }
    if (const auto* pSubMap = dynamic_cast<const COperationSubMap*>(pOperation))
        return FormatUiString(IDS_OP_SUBMAP_TEXT, pSubMap->m_strSubMapName);
    return pOperation->GetOperationName();
}

void SetOperationCells(CBusObjWnd& grid, ROWCOL nRow, const COperationBase* pOperation, bool bBreakpoint)
{
    if (pOperation == nullptr) {
        grid.SetStyleRange(CGridRange(nRow, 3), CGridStyle()
                                                    .SetControl(BOGRID_IDC_OPTREE)
                                                    .SetValue("")
                                                    .SetFont(CGridFont().SetItalic(FALSE).SetUnderline(FALSE))
                                                    .SetTextColor(GetSysColor(COLOR_WINDOWTEXT)));
        grid.SetStyleRange(CGridRange(nRow, 4), CGridStyle().SetValue(""));
        return;
    }
    // Hand-written code shows in blue italics; a breakpoint underlines.
    static const COLORREF s_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    const bool bCustomCode = !pOperation->m_bAutoUpgrade;
    grid.SetStyleRange(CGridRange(nRow, 3),
                       CGridStyle()
                           .SetControl(BOGRID_IDC_OPTREE_BUTTON)
                           .SetValue(OperationText(pOperation))
                           .SetFont(CGridFont().SetItalic(bCustomCode ? TRUE : FALSE).SetUnderline(bBreakpoint))
                           .SetTextColor(bCustomCode ? RGB(0, 0, 255) : s_crWindowText));
    grid.SetStyleRange(CGridRange(nRow, 4), CGridStyle().SetValue(pOperation->m_strComment));
}

LRESULT FillOperationTree(CBusObjWnd& grid, ROWCOL nRow, CTreeComboCtrl* pTree, bool bTemporary)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pTree == nullptr || pDoc == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return -1;
    const CString strDest = grid.GetRowValue(nRow);
    COperationBase::BOAttrPath destination;
    if (!bTemporary && !pDoc->MakeAttrPath(strDest, destination))
        return 0;
    pTree->SetImageList(&pDoc->GetOperationImages(), TVSIL_NORMAL);
    for (const OpTreeItem& item : OpTreeItems(*pDoc, strDest, destination, bTemporary)) {
        HTREEITEM hItem = nullptr;
        if (item.nId == 0) {
            hItem = pTree->InsertItem(kOpTreeSeparator, TVI_ROOT, TVI_LAST);
            pTree->SetItemData(hItem, TC_SEPARATOR_DATA);
        } else {
            hItem = pTree->InsertItem(LoadUiString(item.nId), 1, 1, TVI_ROOT, TVI_LAST);
            pTree->SetItemData(hItem, item.nId);
        }
        // A disabled item keeps the cut state; choosing it does nothing.
        if (!item.bEnabled)
            pTree->SetItemState(hItem, TVIS_CUT, TVIS_CUT);
    }
    return 1;
}

bool EnsureCommentOperation(CBusObjWnd& grid, ROWCOL nRow)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const CString strDest = grid.GetRowValue(nRow);
    if (pDoc == nullptr || strDest.IsEmpty() || pDoc->IsDestMapped(strDest))
        return true;
    auto pOperation = std::make_unique<COperationCustom>();
    pDoc->InitNewOperation(pOperation.get());
    if (!pDoc->MakeAttrPath(strDest, pOperation->m_destination))
        return false;
    if (!pDoc->AddOperation(pOperation.get()))
        return false;
    pOperation.release(); // the document's now
    Notify(grid, CHANGE_OPERATION, NOTICE_ADDED, strDest);
    grid.RefreshRow(nRow);
    return true;
}

LRESULT ApplyOperationChoice(CBusObjWnd& grid, ROWCOL nRow, CTreeComboCtrl* pTree, bool bTemporary)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pTree == nullptr || pDoc == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return -1;
    HTREEITEM hItem = pTree->GetSelectedItem();
    if (hItem == nullptr)
        return -1;
    const DWORD_PTR nData = pTree->GetItemData(hItem);
    if (pTree->ItemHasChildren(hItem) || nData == TC_SEPARATOR_DATA ||
        (pTree->GetItemState(hItem, TVIS_CUT) & TVIS_CUT))
        return 0;
    const CString strDest = grid.GetRowValue(nRow);
    COperationBase* pOperation = pDoc->GetOperationByDest(strDest);
    if (nData == IDS_OP_REMOVE) {
        CBusObjCanvas* pCanvas = grid.GetCanvas();
        if (pOperation != nullptr && pCanvas != nullptr && pCanvas->DeleteOperationOfDest(strDest))
            grid.RefreshRow(nRow);
        return 1;
    }
    const OperationType kind = CMapwrightDoc::GetOperationType(static_cast<UINT>(nData));
    if (kind == nullptr || (bTemporary && *kind == typeid(COperationSubMap)))
        return 0;
    bool bChanged = false;
    bool bOpenCode = false;
    if (pOperation == nullptr) {
        bChanged = pDoc->CreateSourcelessOperation(strDest, kind, bOpenCode);
        if (bChanged)
            Notify(grid, CHANGE_OPERATION, NOTICE_ADDED, strDest);
    } else if (typeid(*pOperation) == *kind) {
        if (pDoc->ConfirmLoseCustomCode(strDest)) {
            if (!pOperation->m_bAutoUpgrade) {
                // The dialog regenerates the code; kept when it changes nothing.
                const CString strCode = pOperation->m_strReferencedCode;
                pOperation->m_strReferencedCode.Empty();
                pOperation->m_bAutoUpgrade = true;
                bChanged = pDoc->EditOperationDialog(strDest, bOpenCode);
                pOperation = pDoc->GetOperationByDest(strDest);
                if (!bChanged && pOperation != nullptr) {
                    pOperation->m_strReferencedCode = strCode;
                    pOperation->m_bAutoUpgrade = false;
                }
            } else {
                bChanged = pDoc->EditOperationDialog(strDest, bOpenCode);
            }
            if (bChanged)
                Notify(grid, CHANGE_OPERATION, NOTICE_CHANGED, strDest);
        }
    } else if ((bTemporary || pDoc->CheckOperationConversions(pOperation)) && pDoc->ConfirmLoseCustomCode(strDest)) {
        bChanged = pDoc->ChangeOperationType(strDest, kind, bOpenCode);
        if (bChanged) {
            Notify(grid, CHANGE_OPERATION, NOTICE_REMOVED, strDest);
            Notify(grid, CHANGE_OPERATION, NOTICE_ADDED, strDest);
        }
    }
    if (bChanged) {
        grid.RefreshRow(nRow);
        if (bOpenCode && (!bTemporary || pDoc->IsDestMapped(strDest)))
            pDoc->OpenOperationCode(strDest);
    }
    return bChanged ? 1 : 0;
}

void InitOperationColumns(CBusObjWnd& grid)
{
    grid.SetColCount(4);
    const UINT headers[] = {IDS_COL_ATTRIBUTE, IDS_COL_TYPE, IDS_COL_OPERATION, IDS_COL_COMMENT};
    for (ROWCOL nCol = 1; nCol <= 4; ++nCol)
        grid.SetStyleRange(CGridRange(0, nCol), CGridStyle().SetValue(LoadUiString(headers[nCol - 1])));
    grid.SetStyleRange(CGridRange().SetCols(3, 3), CGridStyle().SetControl(BOGRID_IDC_OPTREE));
    grid.SetStyleRange(CGridRange().SetCols(4, 4), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
}

void SetOperationColumnWidths(CBusObjWnd& grid, int nWidth)
{
    if (nWidth <= 0)
        return;
    grid.SetColWidth(1, 1, static_cast<int>(nWidth * 0.3));
    grid.SetColWidth(2, 2, static_cast<int>(nWidth * 0.2));
    grid.SetColWidth(3, 3, static_cast<int>(nWidth * 0.3));
    grid.SetColWidth(4, 4, static_cast<int>(nWidth * 0.2) - 1);
}

void ClearCanvasSelection(CBusObjWnd& grid)
{
    if (CBusObjCanvas* pCanvas = grid.GetCanvas()) {
        pCanvas->SetWindowsSelected(FALSE);
        pCanvas->SelectAllLinks(FALSE);
        pCanvas->RepaintCanvas();
    }
}

bool IsOutsideCells(CBusObjWnd& grid, CPoint pt)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    return grid.HitTest(pt, &nRow, &nCol) == GRID_HT_NOHIT;
}

void TrackOperationMenu(CMapwrightDoc& doc, const CString& strDest)
{
    CPoint ptScreen;
    GetCursorPos(&ptScreen);
    doc.TrackOperationMenu(strDest, ptScreen);
}

DWORD DragOverRow(CBusObjWnd& grid, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point,
                  const std::function<bool(ROWCOL)>& refuses)
{
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(GetAttrDragFormat()))
        return DROPEFFECT_NONE;
    if (point.x > 0 && point.y > 0) {
        const ROWCOL nRow = grid.RowFromClientPoint(point);
        CBusObjCanvas* pCanvas = grid.GetCanvas();
        if (nRow == 0 || refuses(nRow) || (pCanvas != nullptr && pCanvas->IsSelectedAttr(grid.GetRowValue(nRow))))
            return DROPEFFECT_NONE;
    }
    return static_cast<DWORD>(grid.GetDropKind(dwKeyState, point));
}

BOOL DropOntoRow(CBusObjWnd& grid, COleDataObject* pDataObject, DWORD dropEffect, CPoint point,
                 const std::function<bool(ROWCOL)>& refuses)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    CBusObjCanvas* pCanvas = grid.GetCanvas();
    CStringArray sources;
    if (pDoc == nullptr || !GetDroppedAttrs(pCanvas, pDataObject, sources) || sources.IsEmpty())
        return TRUE;
    const ROWCOL nRow = grid.RowFromClientPoint(point);
    const CString strDest = grid.GetRowValue(nRow);
    if (nRow == 0 || strDest.IsEmpty())
        return TRUE;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
        if (sources[i] == strDest) {
            UiMessageBox(&grid, LoadUiString(IDS_DROP_ONTO_SELF), MB_ICONEXCLAMATION);
            return TRUE;
        }
    }
    if (refuses(nRow))
        return TRUE;
    if (COperationBase* pOld = pDoc->GetOperationByDest(strDest)) {
        if (UiMessageBox(&grid, FormatUiString(IDS_DROP_REPLACE, strDest), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return TRUE;
        if (pCanvas != nullptr)
            pCanvas->RemoveLinksOfOperation(pOld);
        if (!pDoc->DeleteOperation(strDest))
            return TRUE;
        Notify(grid, CHANGE_OPERATION, NOTICE_REMOVED, strDest);
    }
    if (grid.CreateOperation(sources, strDest, static_cast<int>(dropEffect)))
        Notify(grid, CHANGE_OPERATION, NOTICE_ADDED, strDest);
    grid.RefreshRow(nRow);
    return TRUE;
}

} // namespace mapwright::busobjops
