#include <mapwrightui/cbusobjdestwnd.h>

#include "gridunlock_p.h"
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
    SetColCount(4);
    const UINT headers[] = {IDS_COL_ATTRIBUTE, IDS_COL_TYPE, IDS_COL_OPERATION, IDS_COL_COMMENT};
    for (ROWCOL nCol = 1; nCol <= 4; ++nCol)
        SetStyleRange(CGridRange(0, nCol), CGridStyle().SetValue(LoadUiString(headers[nCol - 1])));
    SetStyleRange(CGridRange().SetCols(1, 2),
                  CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetInterior(RGB(231, 231, 231)).SetReadOnly(TRUE));
    SetStyleRange(CGridRange().SetCols(3, 3), CGridStyle().SetControl(BOGRID_IDC_OPTREE));
    SetStyleRange(CGridRange().SetCols(4, 4), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    ApplyColumnWidths();
}

void CBusObjDestWnd::ApplyColumnWidths()
{
    const int nWidth = GridClientWidth();
    if (nWidth <= 0)
        return;
    SetColWidth(1, 1, static_cast<int>(nWidth * 0.3));
    SetColWidth(2, 2, static_cast<int>(nWidth * 0.2));
    SetColWidth(3, 3, static_cast<int>(nWidth * 0.3));
    SetColWidth(4, 4, static_cast<int>(nWidth * 0.2) - 1);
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
    if (m_pCanvas != nullptr) {
        m_pCanvas->SetWindowsSelected(FALSE);
        m_pCanvas->SelectAllLinks(FALSE);
        m_pCanvas->RepaintCanvas();
    }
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
        CPoint ptScreen;
        GetCursorPos(&ptScreen);
        pDoc->TrackOperationMenu(GetRowValue(nRow), ptScreen);
        return TRUE;
    }
    return CBusObjWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjDestWnd::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (HitTest(pt, &nRow, &nCol) == GRID_HT_NOHIT)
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
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(GetAttrDragFormat()))
        return DROPEFFECT_NONE;
    if (point.x > 0 && point.y > 0) {
        const ROWCOL nRow = RowFromClientPoint(point);
        if (nRow == 0 || IsObjectEventIdRow(nRow) ||
            (m_pCanvas != nullptr && m_pCanvas->IsSelectedAttr(GetRowValue(nRow))))
            return DROPEFFECT_NONE;
    }
    return static_cast<DWORD>(GetDropKind(dwKeyState, point));
}

BOOL CBusObjDestWnd::OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    CStringArray sources;
    if (pDoc == nullptr || !GetDroppedAttrs(m_pCanvas, pDataObject, sources) || sources.IsEmpty())
        return TRUE;
    const ROWCOL nRow = RowFromClientPoint(point);
    const CString strDest = GetRowValue(nRow);
    if (nRow == 0 || strDest.IsEmpty())
        return TRUE;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
        if (sources[i] == strDest) {
            UiMessageBox(this, LoadUiString(IDS_DROP_ONTO_SELF), MB_ICONEXCLAMATION);
            return TRUE;
        }
    }
    if (IsObjectEventIdRow(nRow))
        return TRUE;
    if (COperationBase* pOld = pDoc->GetOperationByDest(strDest)) {
        if (UiMessageBox(this, FormatUiString(IDS_DROP_REPLACE, strDest), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return TRUE;
        if (m_pCanvas != nullptr)
            m_pCanvas->RemoveLinksOfOperation(pOld);
        if (!pDoc->DeleteOperation(strDest))
            return TRUE;
        busobjops::Notify(*this, CHANGE_OPERATION, NOTICE_REMOVED, strDest);
    }
    if (CreateOperation(sources, strDest, static_cast<int>(dropEffect)))
        busobjops::Notify(*this, CHANGE_OPERATION, NOTICE_ADDED, strDest);
    RefreshRow(nRow);
    return TRUE;
}

} // namespace mapwright
