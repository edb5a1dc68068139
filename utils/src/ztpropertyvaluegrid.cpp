#include <utils/ztpropertyvaluegrid.h>

#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/cstring.h>
#include <afx/winmsg.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>
#include <gridkit/cgridunlock.h>

ZTPropertyValueGrid::ZTPropertyValueGrid() = default;
ZTPropertyValueGrid::~ZTPropertyValueGrid() = default;

void ZTPropertyValueGrid::SetCommandCell(ROWCOL nRow, ROWCOL nCol)
{
    m_bHasCommandCell = true;
    m_nCommandRow = nRow;
    m_nCommandCol = nCol;
}

bool ZTPropertyValueGrid::GetCommandCell(ROWCOL& nRow, ROWCOL& nCol) const
{
    if (!m_bHasCommandCell)
        return GetCurrentCell(nRow, nCol) != FALSE;
    nRow = m_nCommandRow;
    nCol = m_nCommandCol;
    return true;
}

bool ZTPropertyValueGrid::IsCommandCellOnRow(ROWCOL nCol, ROWCOL& nRow) const
{
    ROWCOL nAtCol = 0;
    return GetCommandCell(nRow, nAtCol) && nAtCol == nCol && nRow >= 1 && nRow <= GetRowCount();
}

bool ZTPropertyValueGrid::CanAppendValue()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    return CanChangeValues() && GetCommandCell(nRow, nCol) && nCol == 0 && CanAddValues();
}

bool ZTPropertyValueGrid::CanInsertValue()
{
    ROWCOL nRow = 0;
    return CanChangeValues() && IsCommandCellOnRow(0, nRow) && CanAddValues();
}

bool ZTPropertyValueGrid::CanDeleteValues()
{
    ROWCOL nRow = 0;
    return CanChangeValues() && IsCommandCellOnRow(0, nRow) && IsCellSelected(nRow, kValueCol);
}

bool ZTPropertyValueGrid::CanEditValue()
{
    ROWCOL nRow = 0;
    return CanChangeValues() && IsCommandCellOnRow(kValueCol, nRow);
}

void ZTPropertyValueGrid::OnUpdateAppendValue(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanAppendValue());
}

void ZTPropertyValueGrid::OnUpdateInsertValue(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanInsertValue());
}

void ZTPropertyValueGrid::OnUpdateDeleteValues(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteValues());
}

void ZTPropertyValueGrid::OnUpdateEditValue(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEditValue());
}

void ZTPropertyValueGrid::PrepareRows(ROWCOL nFirst, ROWCOL nLast)
{
    if (nFirst < 1 || nLast < nFirst)
        return;
    SetRowHeight(nFirst, nLast, kRowHeight);
    const CGridStyle text = CGridStyle().SetReadOnly(TRUE).SetControl(GRID_IDS_CTRL_STATIC);
    for (ROWCOL nCol = 1; nCol <= GetColCount(); ++nCol) {
        if (nCol != kDefaultCol)
            SetStyleRange(CGridRange(nFirst, nCol, nLast, nCol), text);
    }
    SetStyleRange(CGridRange(nFirst, kDefaultCol, nLast, kDefaultCol),
                  CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX).SetValue("0").SetHorizontalAlignment(DT_CENTER));
}

void ZTPropertyValueGrid::SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    CGridUnlock unlock(*this);
    SetValueRange(CGridRange(nRow, nCol), strText);
}

ROWCOL ZTPropertyValueGrid::FindValueRow(const CString& strValue)
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        if (GetValueRowCol(nRow, kValueCol).CompareNoCase(strValue) == 0)
            return nRow;
    }
    return 0;
}

void ZTPropertyValueGrid::TellOwner()
{
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kValuesChanged),
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void ZTPropertyValueGrid::LoadContextMenu(UINT nMenu)
{
    auto* pMenu = new CMenu;
    if (pMenu->LoadMenu(nMenu))
        SetContextMenu(pMenu, this);
    else
        delete pMenu;
}

ROWCOL ZTPropertyValueGrid::RemoveSelectedRows()
{
    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        if (IsCellSelected(nRow, kValueCol) || IsCellSelected(nRow, 0)) {
            if (nFirst == 0)
                nFirst = nRow;
            nLast = nRow;
        }
    }
    if (nFirst == 0)
        return 0;
    RemoveRows(nFirst, nLast);
    ClearSelection();
    SetCommandCell(nFirst > 1 ? nFirst - 1 : 0, 0);
    return nFirst;
}

BOOL ZTPropertyValueGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    SetCommandCell(nRow, nCol);
    return ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL ZTPropertyValueGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    SetCommandCell(nRow, nCol);
    if (nCol == 0 || (nCol == kValueCol && nRow >= 1 && nRow <= GetRowCount()))
        return ZTGrid::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
    return CGridWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}
