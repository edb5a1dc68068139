#include <mapwrightui/cbusobjdestwnd.h>

#include <gridkit/cgridunlock.h>
#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cmiscutilsui.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/operation.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>
#include <afx/wingdi.h>

namespace mapwright {

bool GetDroppedAttrs(CBusObjCanvas* pCanvas, COleDataObject* pDataObject, CStringArray& ids)
{
    if (!ReadAttrDragRecord(pDataObject, ids))
        return false;
    // Only what the canvas gathered for this drag is taken.
    bool bSame = pCanvas != nullptr && pCanvas->GetSelectedAttrs().GetSize() == ids.GetSize();
    for (INT_PTR i = 0; bSame && i < ids.GetSize(); ++i)
        bSame = pCanvas->GetSelectedAttrs()[i] == ids[i];
    if (!bSame)
        ids.RemoveAll();
    return bSame;
}

IMPLEMENT_DYNAMIC(CBusObjDestWnd, CBusObjWnd)

BEGIN_MESSAGE_MAP(CBusObjDestWnd, CBusObjWnd)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDeleteCell)
    ON_MESSAGE(WM_TC_CHOSEN, OnTcChosen)
    ON_MESSAGE(WM_TC_FILL, OnTcFill)
    ON_MESSAGE(WM_TC_BITMAPCLICKED, OnTcBitmapClicked)
END_MESSAGE_MAP()

CBusObjDestWnd::CBusObjDestWnd(CBusObjBase* pVariable, CWnd* pParent) : CBusObjWnd(pVariable, pParent) {}

CBusObjDestWnd::~CBusObjDestWnd() = default;

bool CBusObjDestWnd::CreateGridWnd()
{
    if (!CBusObjWnd::CreateGridWnd())
        return false;
    RegisterDropTarget();
    return true;
}

void CBusObjDestWnd::InitGrid()
{
    CBusObjWnd::InitGrid();
    busobjops::InitOperationColumns(*this);
    SetStyleRange(CGridRange().SetCols(1, 2),
                  CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetInterior(RGB(231, 231, 231)).SetReadOnly(TRUE));
    ApplyColumnWidths();
}

void CBusObjDestWnd::ApplyColumnWidths()
{
    const int nWidth = GridClientWidth();
    busobjops::SetOperationColumnWidths(*this, nWidth);
}

bool CBusObjDestWnd::IsObjectEventIdRow(ROWCOL nRow)
{
    return IsDataRow(nRow) && !CMiscUtilsUi::IsNotObjectEventIdAttr(GetRowValue(nRow)) && !GetRowValue(nRow).IsEmpty();
}

bool CBusObjDestWnd::RefreshRow(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (!IsDataRow(nRow) || pDoc == nullptr || GetColCount() < 4)
        return false;
    CGridUnlock unlock(*this);
    const CString strDest = GetRowValue(nRow);
    // "ObjectEventId" is neither mapped nor edited: grey and read-only (its
    // tree cell keeps its indentation).
    if (IsObjectEventIdRow(nRow)) {
        SetStyleRange(CGridRange(nRow, 1, nRow, 4), CGridStyle().SetInterior(RGB(231, 231, 231)).SetReadOnly(TRUE));
        SetStyleRange(CGridRange(nRow, 2, nRow, 4), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC));
    }
    const COperationBase* pOperation = pDoc->GetOperationByDest(strDest);
    busobjops::SetOperationCells(*this, nRow, pOperation, pOperation != nullptr && pDoc->IsBreakpointSet(strDest));
    if (IsObjectEventIdRow(nRow))
        SetStyleRange(CGridRange(nRow, 3), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC));
    return true;
}

bool CBusObjDestWnd::DeleteCellContent(ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (!IsDataRow(nRow) || pDoc == nullptr || IsObjectEventIdRow(nRow))
        return false;
    const CString strDest = GetRowValue(nRow);
    if (nCol == 3) {
        if (pDoc->GetOperationByDest(strDest) == nullptr || m_pCanvas == nullptr ||
            !m_pCanvas->DeleteOperationOfDest(strDest))
            return false;
        RefreshRow(nRow);
        return true;
    }
    if (nCol == 4 && IsActiveCurrentCell()) {
        GetControl(nRow, nCol)->KeyPressed(WM_KEYDOWN, VK_DELETE);
        return true;
    }
    return false;
}

void CBusObjDestWnd::OnEditDeleteCell()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol))
        DeleteCellContent(nRow, nCol);
}

void CBusObjDestWnd::ToggleBreakpoint(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (!IsDataRow(nRow) || pDoc == nullptr)
        return;
    const CString strDest = GetRowValue(nRow);
    if (!pDoc->IsDestMapped(strDest))
        return;
    if (!pDoc->IsBreakpointSet(strDest)) {
        if (pDoc->SetBreakpoint(strDest))
            busobjops::Notify(*this, CHANGE_BREAKPOINT, 0, strDest);
    } else if (pDoc->ClearBreakpoint(strDest)) {
        busobjops::Notify(*this, CHANGE_BREAKPOINT, 1, strDest);
    }
    EnableUndo(FALSE);
    RefreshRow(nRow);
}

void CBusObjDestWnd::OnDebugToggleBreakpoint()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol))
        ToggleBreakpoint(nRow);
}

void CBusObjDestWnd::OnUpdateDebugToggleBreakpoint(CCmdUI* pCmdUI)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    const bool bEnable =
        pDoc != nullptr && GetCurrentCell(nRow, nCol) && IsDataRow(nRow) && pDoc->IsDestMapped(GetRowValue(nRow));
    if (pCmdUI != nullptr)
        pCmdUI->Enable(bEnable ? TRUE : FALSE);
}

BOOL CBusObjDestWnd::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    if (nCol == 1 || nCol == 2 || IsObjectEventIdRow(nRow))
        return FALSE;
    if (nCol == 4 && IsDataRow(nRow) && !busobjops::EnsureCommentOperation(*this, nRow))
        return FALSE;
    return CBusObjWnd::OnStartEditing(nRow, nCol);
}

BOOL CBusObjDestWnd::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (nCol == 4 && IsDataRow(nRow) && pDoc != nullptr) {
        const CString strDest = GetRowValue(nRow);
        COperationBase* pOperation = pDoc->GetOperationByDest(strDest);
        const CString strComment = GetValueRowCol(nRow, nCol);
        // An edit given up, or one that kept the text, changes nothing.
        if (pOperation != nullptr && pOperation->m_strComment != strComment) {
            pOperation->m_strComment = strComment;
            busobjops::Notify(*this, CHANGE_OPERATION, NOTICE_CHANGED, strDest);
        }
    }
    return CBusObjWnd::OnEndEditing(nRow, nCol);
}

BOOL CBusObjDestWnd::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    busobjops::ClearCanvasSelection(*this);
    return CBusObjWnd::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjDestWnd::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (nCol == 3 && IsDataRow(nRow) && pDoc != nullptr && pDoc->IsDestMapped(GetRowValue(nRow))) {
        pDoc->EditOperation(GetRowValue(nRow));
        return TRUE;
    }
    return CBusObjWnd::OnLButtonDblClkRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjDestWnd::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (nCol == 3 && IsDataRow(nRow) && pDoc != nullptr) {
        busobjops::TrackOperationMenu(*pDoc, GetRowValue(nRow));
        return TRUE;
    }
    return CBusObjWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjDestWnd::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (busobjops::IsOutsideCells(*this, pt))
        ApplyColumnWidths();
    return CBusObjWnd::DoLButtonDblClk(nFlags, pt);
}

LRESULT CBusObjDestWnd::OnTcFill(WPARAM wParam, LPARAM lParam)
{
    return busobjops::FillOperationTree(*this, LOWORD(wParam), reinterpret_cast<CTreeComboCtrl*>(lParam), false);
}

LRESULT CBusObjDestWnd::OnTcChosen(WPARAM wParam, LPARAM lParam)
{
    return busobjops::ApplyOperationChoice(*this, LOWORD(wParam), reinterpret_cast<CTreeComboCtrl*>(lParam), false);
}

LRESULT CBusObjDestWnd::OnTcBitmapClicked(WPARAM wParam, LPARAM /*lParam*/)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const ROWCOL nRow = LOWORD(wParam);
    if (HIWORD(wParam) == 3 && IsDataRow(nRow) && pDoc != nullptr)
        pDoc->EditOperation(GetRowValue(nRow));
    return 0;
}

DWORD CBusObjDestWnd::OnGridDragEnter(COleDataObject* /*pDataObject*/, DWORD /*dwKeyState*/, CPoint /*point*/)
{
    ClearSelection();
    return DROPEFFECT_COPY;
}

DWORD CBusObjDestWnd::OnGridDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return busobjops::DragOverRow(*this, pDataObject, dwKeyState, point,
                                  [this](ROWCOL nRow) { return IsObjectEventIdRow(nRow); });
}

BOOL CBusObjDestWnd::OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    return busobjops::DropOntoRow(*this, pDataObject, dropEffect, point,
                                  [this](ROWCOL nRow) { return IsObjectEventIdRow(nRow); });
}

} // namespace mapwright
