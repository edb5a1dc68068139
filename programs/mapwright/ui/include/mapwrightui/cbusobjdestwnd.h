// CBusObjDestWnd: the grid window of a destination variable on the mapping
// canvas. Besides the attribute tree of the base it shows, per row, the
// operation that writes the attribute (a tree combo to choose or change its
// kind, a picture button that opens its dialog) and the operation's
// comment; it accepts drops of source rows and turns them into operations,
// and sets and clears breakpoints. The "ObjectEventId" attribute can be
// neither mapped nor edited.
#pragma once

#include <mapwrightui/cbusobjwnd.h>

namespace mapwright {

class MAPWRIGHTUI_EXPORT CBusObjDestWnd : public CBusObjWnd {
    DECLARE_DYNAMIC(CBusObjDestWnd)
public:
    CBusObjDestWnd(CBusObjBase* pVariable, CWnd* pParent);
    ~CBusObjDestWnd() override;

    // Creates the window and registers it as a drop target.
    bool CreateGridWnd() override;
    void InitGrid() override;
    int GetCaptionImage() const override { return 1; }
    // Columns 1 to 4: 0.3, 0.2, 0.3 and 0.2 of the client width (the last less a pixel).
    void ApplyColumnWidths() override;

    bool RefreshRow(ROWCOL nRow) override;
    bool DeleteCellContent(ROWCOL nRow, ROWCOL nCol) override;
    void ToggleBreakpoint(ROWCOL nRow) override;
    void OnDebugToggleBreakpoint() override;
    void OnUpdateDebugToggleBreakpoint(CCmdUI* pCmdUI) override;

    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

    DWORD OnGridDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnGridDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

    afx_msg LRESULT OnTcChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTcFill(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTcBitmapClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditDeleteCell();

protected:
    // Whether the row names the "ObjectEventId" attribute.
    bool IsObjectEventIdRow(ROWCOL nRow);
    DECLARE_MESSAGE_MAP()
};

// The identifiers a drop carries: those of this process's record that the
// canvas's attribute selection list holds, in the record's order; empty
// for a foreign or stale record.
MAPWRIGHTUI_EXPORT bool GetDroppedAttrs(CBusObjCanvas* pCanvas, COleDataObject* pDataObject, CStringArray& ids);

} // namespace mapwright
