// CBusObjTmpWnd: the grid window of a temporary variable on the mapping
// canvas: one row per temporary attribute with its name and type (both
// edited in the grid), the operation that writes it and the operation's
// comment. Source rows dropped on it make operations as on a destination
// grid; its caption menu adds attributes through the add-business-object
// sheet.
#pragma once

#include <mapwrightui/cbusobjwnd.h>

#include <utils/busobj.h>

namespace mapwright {

class MAPWRIGHTUI_EXPORT CBusObjTmpWnd : public CBusObjWnd {
    DECLARE_DYNAMIC(CBusObjTmpWnd)
public:
    CBusObjTmpWnd(CBusObjBase* pVariable, CWnd* pParent);
    ~CBusObjTmpWnd() override;

    bool CreateGridWnd() override;
    void InitGrid() override;
    int GetCaptionImage() const override { return 2; }
    // Columns 1 to 4: 0.3, 0.2, 0.3 and 0.2 of the client width less the
    // row header (the last less a pixel).
    void ApplyColumnWidths() override;

    bool RefreshRow(ROWCOL nRow) override;
    // The row headers keep the row records; they show no text.
    void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style) override;
    bool DeleteCellContent(ROWCOL nRow, ROWCOL nCol) override;

    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

    DWORD OnGridDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnGridDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

    // The caption menu with "add attributes" (command 416) after its first item.
    UINT TrackCaptionMenu(CPoint ptScreen) override;
    void OnCaptionCommand(UINT nCommand) override;

    afx_msg LRESULT OnTcChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTcFill(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTcBitmapClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditDeleteCell();

protected:
    CBusObjTmp* GetTemporary() const;
    // The temporary attribute a row shows, or null.
    CBusObjTmp::TmpVarAttr* FindRowAttr(ROWCOL nRow);
    // Deletes the operations reading or writing the attribute, with their links.
    void DeleteOperationsOf(const CString& strId);
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
