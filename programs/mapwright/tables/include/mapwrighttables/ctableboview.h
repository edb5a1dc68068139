// CTableBoView: the open map's variables in a small table beside the
// mapping table, one column per role (inputs, temporaries while there are
// any, outputs), one variable per cell. A variable is deleted here, a
// temporary one edited; the close button in the top right corner hides the
// pane.
#pragma once

#include <mapwrighttables/mapwrighttables_export.h>

#include <mapwrightui/csmallbuttons.h>

#include <utils/ztgridview.h>

#include <afx/cgdiobject.h>

class CBusObjBase;

namespace mapwright {

enum : WORD {
    TABLEBO_CTRL_VARIABLE = 300, // the cells: a picture before the variable's type
    TABLEBO_IDC_CLOSE = 303,
};
// The main frame's command that hides the pane.
inline constexpr UINT ID_TABLEBO_HIDE_PANE = 32793;

class MAPWRIGHTTABLES_EXPORT CTableBoView : public ZTGridView {
    DECLARE_DYNCREATE(CTableBoView)
public:
    CTableBoView();
    ~CTableBoView() override;

    void OnGridInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    void ClearTable();
    void Populate();
    // Column widths and the close button's place for the client width.
    void LayoutColumns();
    // The variable of a cell; null for an empty cell.
    CBusObjBase* GetCellVariable(ROWCOL nRow, ROWCOL nCol);
    // Asks the document to delete the variable; the views hear of it.
    bool DeleteVariable(CBusObjBase* pBusObj);

    int m_nInColumn = 1;
    int m_nTmpColumn = -1;
    int m_nOutColumn = 2;
    CCloseButton m_closeButton;
    CPen m_columnPen;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose303();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCutPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAddBusObj(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
