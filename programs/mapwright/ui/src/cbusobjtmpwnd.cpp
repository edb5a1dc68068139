/*
 * Edits the attributes of a CBusObjTmp in a grid with name, type, operation and comment in columns
 * 1 to 4. A row carries two keys: an attribute index, through which FindRowAttr reaches the
 * record, and the row value "variable.attribute", through which the document finds the operation.
 * OnEndEditing writes accepted text into the record or the operation, and RefreshRow then rebuilds
 * the row from them. A row that lacks a name or a type has an empty row value, and the operation
 * menu, the operation editor and the comment column treat that as having no operation.
 */
#include <mapwrightui/cbusobjtmpwnd.h>

#include <gridkit/cgridunlock.h>
#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjdestwnd.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/operation.h>
#include <utils/utilfunc.h>

#include <afx/afxres.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>
#include <afx/wingdi.h>

namespace mapwright {
namespace {

constexpr int kTmpRowHeaderWidth = 25;

} // namespace

IMPLEMENT_DYNAMIC(CBusObjTmpWnd, CBusObjWnd)

BEGIN_MESSAGE_MAP(CBusObjTmpWnd, CBusObjWnd)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDeleteCell)
    ON_MESSAGE(WM_TC_CHOSEN, OnTcChosen)
    ON_MESSAGE(WM_TC_FILL, OnTcFill)
    ON_MESSAGE(WM_TC_BITMAPCLICKED, OnTcBitmapClicked)
END_MESSAGE_MAP()

CBusObjTmpWnd::CBusObjTmpWnd(CBusObjBase* pVariable, CWnd* pParent) : CBusObjWnd(pVariable, pParent) {}

CBusObjTmpWnd::~CBusObjTmpWnd() = default;

CBusObjTmp* CBusObjTmpWnd::GetTemporary() const
{
    // The cast gives null both for a missing variable and for one of another type, so callers need
    // a single check.
    return dynamic_cast<CBusObjTmp*>(m_pVariable);
}

// The row number is not an index into m_attrs, because PopulateTmpVars sorts and filters the rows.
// The index stored with the row is therefore looked up in the document. The result points at the
// element itself, so a write through it changes the variable.
CBusObjTmp::TmpVarAttr* CBusObjTmpWnd::FindRowAttr(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    CBusObjTmp* pTemporary = GetTemporary();
    if (pDoc == nullptr || pTemporary == nullptr || !IsDataRow(nRow))
        return nullptr;
    const int nIndex = pDoc->FindTmpVarIndex(GetRowAttrIndex(nRow), pTemporary);
    return nIndex >= 0 ? &pTemporary->m_attrs[nIndex] : nullptr;
}

bool CBusObjTmpWnd::CreateGridWnd()
{
    if (!CBusObjWnd::CreateGridWnd())
        return false;
    // Registration needs an existing window handle, so it follows the creation. Its result does
    // not decide whether the creation succeeded.
    RegisterDropTarget();
    return true;
}

void CBusObjTmpWnd::InitGrid()
{
    // The base class sets the default styles and hides column 0, so it has to run before the
    // settings below.
    CBusObjWnd::InitGrid();
    SetStyleRange(CGridRange().SetCols(0, 0), CGridStyle()
                                                  .SetFont(CGridFont().SetSize(8).SetBold(FALSE))
                                                  .SetHorizontalAlignment(DT_CENTER)
                                                  .SetVerticalAlignment(DT_VCENTER));
    busobjops::InitOperationColumns(*this);
    SetStyleRange(CGridRange().SetCols(1, 1), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    SetStyleRange(CGridRange().SetCols(2, 2), CGridStyle()
                                                  .SetControl(GRID_IDS_CTRL_COMBOBOX)
                                                  .SetChoiceList("float\nint\nString")
                                                  .SetVerticalAlignment(DT_VCENTER)
                                                  .SetHorizontalAlignment(DT_LEFT));
    // Shows the column that the base class has hidden, as a narrow row header.
    HideCols(0, 0, FALSE);
    SetColWidth(0, 0, kTmpRowHeaderWidth);
    ApplyColumnWidths();
}

void CBusObjTmpWnd::ApplyColumnWidths()
{
    // GridClientWidth counts the visible header column. A viewport of 400 pixels is reported as
    // 425, and 400 remain for the four columns.
    const int nWidth = GridClientWidth() - kTmpRowHeaderWidth;
    busobjops::SetOperationColumnWidths(*this, nWidth);
}

// Rebuilds the cells from the attribute record and the document, so a call after a rejected edit
// puts the old text back. It changes nothing and returns false without a document, without a
// record for the row, or before the four columns exist.
bool CBusObjTmpWnd::RefreshRow(ROWCOL nRow)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const CBusObjTmp::TmpVarAttr* pAttr = FindRowAttr(nRow);
    if (pDoc == nullptr || pAttr == nullptr || GetColCount() < 4)
        return false;
    CGridUnlock unlock(*this);
    SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT).SetValue(pAttr->m_strName));
    SetStyleRange(CGridRange(nRow, 2), CGridStyle()
                                           .SetControl(GRID_IDS_CTRL_COMBOBOX)
                                           .SetChoiceList("float\nint\nString")
                                           .SetValue(pAttr->m_strAttrType));
    CString strDest;
    // An incomplete attribute cannot be the destination of an operation, so both operation cells
    // turn grey, read-only and empty, and strDest stays empty.
    if (pAttr->m_strName.IsEmpty() || pAttr->m_strAttrType.IsEmpty()) {
        SetStyleRange(CGridRange(nRow, 3, nRow, 4), CGridStyle()
                                                        .SetControl(GRID_IDS_CTRL_STATIC)
                                                        .SetReadOnly(TRUE)
                                                        .SetInterior(RGB(231, 231, 231))
                                                        .SetValue(""));
    } else {
        // A variable "tmp" with an attribute "count" of type "int" gives the key "tmp.count". The
        // cells are made writable again first, since an earlier pass may have locked them.
        strDest = m_pVariable->m_strVarName + "." + pAttr->m_strName;
        SetStyleRange(CGridRange(nRow, 3, nRow, 4), CGridStyle().SetReadOnly(FALSE).SetInterior(RGB(255, 255, 255)));
        SetStyleRange(CGridRange(nRow, 4), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
        const COperationBase* pOperation = pDoc->GetOperationByDest(strDest);
        busobjops::SetOperationCells(*this, nRow, pOperation, pOperation != nullptr && pDoc->IsBreakpointSet(strDest));
    }
    // The key is stored even when it is empty, so a row that has lost its type does not keep the
    // key of its former operation.
    SetRowInfo(nRow, strDest, pAttr->m_strAttrType, nRow, 0, FALSE, nullptr);
    return true;
}

void CBusObjTmpWnd::OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style)
{
    CBusObjWnd::OnGetDrawStyle(nRow, nCol, style);
    // Header cells beside the data rows are drawn empty, while row 0 keeps its text.
    if (nCol == 0 && nRow > 0)
        style.SetValue("");
}

// Removes what depends on an identifier, whether an operation writes to it or reads from it. The
// links go first, because finding them needs the operations that the document drops at the end.
void CBusObjTmpWnd::DeleteOperationsOf(const CString& strId)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr)
        return;
    COperations& operations = pDoc->GetOperations();
    // Without a canvas there are no links to remove. The loop is then skipped and the document
    // still deletes the operations.
    for (INT_PTR i = 0; m_pCanvas != nullptr && i < operations.GetSize(); ++i) {
        COperationBase* pOperation = operations[i];
        bool bUses = pOperation->GetUniqueIdentifier() == strId;
        for (INT_PTR s = 0; !bUses && s < pOperation->m_sources.GetSize(); ++s)
            bUses = pOperation->m_sources[s].GetUniqueIdentifier() == strId;
        if (bUses)
            m_pCanvas->RemoveLinksOfOperation(pOperation);
    }
    pDoc->DeleteOperationsForAttr(strId);
}

bool CBusObjTmpWnd::DeleteCellContent(ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || FindRowAttr(nRow) == nullptr)
        return false;
    // The operation is deleted through the canvas. The result is false when the row has no key, no
    // operation or no canvas, or when the canvas reports failure.
    if (nCol == 3) {
        const CString strDest = GetRowValue(nRow);
        if (strDest.IsEmpty() || pDoc->GetOperationByDest(strDest) == nullptr || m_pCanvas == nullptr ||
            !m_pCanvas->DeleteOperationOfDest(strDest))
            return false;
        RefreshRow(nRow);
        return true;
    }
    // For text cells the Delete key is handed to the active cell control. The attribute itself
    // changes only when OnEndEditing takes over the edited text.
    if ((nCol == 1 || nCol == 2 || nCol == 4) && IsActiveCurrentCell()) {
        GetControl(nRow, nCol)->KeyPressed(WM_KEYDOWN, VK_DELETE);
        return true;
    }
    return false;
}

void CBusObjTmpWnd::OnEditDeleteCell()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol))
        DeleteCellContent(nRow, nCol);
}

BOOL CBusObjTmpWnd::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    if (m_pVariable == nullptr || FindRowAttr(nRow) == nullptr)
        return FALSE;
    // A comment is stored in an operation, so editing column 4 of a row with a key starts only
    // once EnsureCommentOperation has succeeded.
    if (nCol == 4 && !GetRowValue(nRow).IsEmpty() && !busobjops::EnsureCommentOperation(*this, nRow))
        return FALSE;
    return TRUE;
}

// Returns TRUE on every path, so a refused value does not hold the user in the cell. RefreshRow
// puts the stored value back instead.
BOOL CBusObjTmpWnd::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    CBusObjTmp* pTemporary = GetTemporary();
    CBusObjTmp::TmpVarAttr* pAttr = FindRowAttr(nRow);
    if (pDoc == nullptr || pTemporary == nullptr || pAttr == nullptr)
        return TRUE;
    const CString strText = GetValueRowCol(nRow, nCol);
    // Read before the record changes: this key still holds the old name, under which the
    // operations know the attribute.
    const CString strDest = GetRowValue(nRow);
    if (nCol == 1 && strText != pAttr->m_strName) {
        for (INT_PTR i = 0; i < pTemporary->m_attrs.GetSize(); ++i) {
            // Names are compared without regard to case, so "Count" is refused beside "count". The
            // edited attribute itself is left out, which allows changing just the case of its
            // name.
            if (&pTemporary->m_attrs[i] != pAttr && pTemporary->m_attrs[i].m_strName.CompareNoCase(strText) == 0) {
                UiMessageBox(this, FormatUiString(IDS_TMP_NAME_TAKEN, strText), MB_ICONSTOP);
                RefreshRow(nRow);
                return TRUE;
            }
        }
        if (!CUtilFunc::ValidateBOAttribute(strText) || strDest.IsEmpty()) {
            RefreshRow(nRow);
            return TRUE;
        }
        // Operations refer to the attribute by its old identifier and would lose it after a
        // rename. They are deleted before the name changes, and only if the user agrees.
        if (pDoc->IsAttrUsed(strDest)) {
            if (UiMessageBox(this, LoadUiString(IDS_TMP_RENAME_USED), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
                RefreshRow(nRow);
                return TRUE;
            }
            DeleteOperationsOf(strDest);
        }
        pAttr->m_strName = strText;
        pDoc->SetModifiedFlag(TRUE);
        RefreshRow(nRow);
        if (m_pCanvas != nullptr)
            m_pCanvas->RefreshWindowLinks(this);
    } else if (nCol == 2 && strText != pAttr->m_strAttrType) {
        if (strDest.IsEmpty() || !pDoc->IsAttrUsed(strDest)) {
            pAttr->m_strAttrType = strText;
            pDoc->SetModifiedFlag(TRUE);
        } else if (strText.IsEmpty()) {
            // Without a type the row loses its key, so the operations that use the attribute have
            // to go before the type is cleared.
            if (UiMessageBox(this, LoadUiString(IDS_TMP_RETYPE_USED), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
                DeleteOperationsOf(strDest);
                pAttr->m_strAttrType = strText;
                pDoc->SetModifiedFlag(TRUE);
            }
        }
        RefreshRow(nRow);
    } else if (nCol == 4) {
        COperationBase* pOperation = strDest.IsEmpty() ? nullptr : pDoc->GetOperationByDest(strDest);
        // Leaving the cell with unchanged text sends no change notice.
        if (pOperation != nullptr && pOperation->m_strComment != strText) {
            pOperation->m_strComment = strText;
            busobjops::Notify(*this, CHANGE_OPERATION, NOTICE_CHANGED, strDest);
        }
        RefreshRow(nRow);
    }
    return TRUE;
}

BOOL CBusObjTmpWnd::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    busobjops::ClearCanvasSelection(*this);
    return CBusObjWnd::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjTmpWnd::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const CString strDest = IsDataRow(nRow) ? GetRowValue(nRow) : CString();
    // Only a mapped destination opens the operation editor; other double-clicks go to the base
    // class.
    if (nCol == 3 && pDoc != nullptr && !strDest.IsEmpty() && pDoc->IsDestMapped(strDest)) {
        pDoc->EditOperation(strDest);
        return TRUE;
    }
    return CBusObjWnd::OnLButtonDblClkRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjTmpWnd::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    // The operation menu replaces the base class's row menu in column 3, but only for a row with a
    // key.
    if (nCol == 3 && IsDataRow(nRow) && pDoc != nullptr && !GetRowValue(nRow).IsEmpty()) {
        busobjops::TrackOperationMenu(*pDoc, GetRowValue(nRow));
        return TRUE;
    }
    return CBusObjWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CBusObjTmpWnd::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (busobjops::IsOutsideCells(*this, pt))
        ApplyColumnWidths();
    return CBusObjWnd::DoLButtonDblClk(nFlags, pt);
}

UINT CBusObjTmpWnd::TrackCaptionMenu(CPoint ptScreen)
{
    CMenu menu;
    if (!LoadUiMenu(menu, IDR_BOGRID_CAPTION_MENU))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return 0;
    const CString strName = m_pVariable != nullptr ? m_pVariable->m_strVarName : CString();
    // The two entries go in at positions 1 and 2, behind the first entry of the shared caption
    // menu. TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu is dismissed, and
    // the caller passes it to OnCaptionCommand.
    pPopup->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR);
    pPopup->InsertMenu(2, MF_BYPOSITION | MF_STRING, ID_BOGRID_TMP_ADD, FormatUiString(IDS_TMP_ADD_ATTRS, strName));
    return pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this);
}

void CBusObjTmpWnd::OnCaptionCommand(UINT nCommand)
{
    if (nCommand == ID_BOGRID_TMP_ADD) {
        if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc(); pDoc != nullptr && GetTemporary() != nullptr)
            pDoc->ShowAddBusObjSheet(GetTemporary());
        return;
    }
    CBusObjWnd::OnCaptionCommand(nCommand);
}

LRESULT CBusObjTmpWnd::OnTcFill(WPARAM wParam, LPARAM lParam)
{
    return busobjops::FillOperationTree(*this, LOWORD(wParam), reinterpret_cast<CTreeComboCtrl*>(lParam), true);
}

LRESULT CBusObjTmpWnd::OnTcChosen(WPARAM wParam, LPARAM lParam)
{
    return busobjops::ApplyOperationChoice(*this, LOWORD(wParam), reinterpret_cast<CTreeComboCtrl*>(lParam), true);
}

LRESULT CBusObjTmpWnd::OnTcBitmapClicked(WPARAM wParam, LPARAM /*lParam*/)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const ROWCOL nRow = LOWORD(wParam);
    // The low word of wParam is the row and the high word the column, so a click in row 5, column
    // 3 arrives as 0x00030005.
    if (HIWORD(wParam) == 3 && IsDataRow(nRow) && pDoc != nullptr && !GetRowValue(nRow).IsEmpty())
        pDoc->EditOperation(GetRowValue(nRow));
    return 0;
}

DWORD CBusObjTmpWnd::OnGridDragEnter(COleDataObject* /*pDataObject*/, DWORD /*dwKeyState*/, CPoint /*point*/)
{
    // Accepts without looking at the data; OnGridDragOver then judges the row under the pointer.
    return DROPEFFECT_COPY;
}

DWORD CBusObjTmpWnd::OnGridDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // The predicate is true for a row without a key. OnGridDrop passes the same test, so hovering
    // and dropping judge a row alike.
    return busobjops::DragOverRow(*this, pDataObject, dwKeyState, point,
                                  [this](ROWCOL nRow) { return GetRowValue(nRow).IsEmpty(); });
}

BOOL CBusObjTmpWnd::OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    return busobjops::DropOntoRow(*this, pDataObject, dropEffect, point,
                                  [this](ROWCOL nRow) { return GetRowValue(nRow).IsEmpty(); });
}

} // namespace mapwright
