// CSplitterWnd: panes in rows and columns with bars between them that the
// user drags. Static splitters (CreateStatic) have a fixed grid whose panes
// the owner creates with CreateView; dynamic ones (Create) start with one
// pane of the context's view class and split into up to nMaxRows x nMaxCols
// panes (SplitRow, SplitColumn, DeleteRow, DeleteColumn). Panes are direct
// children with ids IdFromRowCol; a splitter can be a pane of another. A
// frame's splitter is the frame's client area.
#pragma once

#include <afx/cframewnd.h>

#include <memory>
#include <vector>

class PLATFORMUI_EXPORT CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_PANE_FIRST);
    // Creates the pane at (row, col) from a run-time class (with pContext's document).
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

    // Current and minimum sizes; the ideal size takes effect at RecalcLayout.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    // Places the panes and bars: each row and column but the last gets its
    // ideal size while there is room, the last the rest.
    virtual void RecalcLayout();

    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);
    virtual void DeleteView(int row, int col);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<CRowColInfo> m_rowInfo;
    std::vector<CRowColInfo> m_colInfo;
    CRuntimeClass* m_pDynamicViewClass = nullptr;
    int m_cxSplitter = 6; // the bars' thickness
    int m_cySplitter = 6;

private:
    BOOL CreateSplitter(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // A new pane like the one at (fromRow, fromCol): same view class and document.
    BOOL CreatePaneLike(int row, int col, int fromRow, int fromCol);
    void RenumberPane(int fromRow, int fromCol, int toRow, int toCol);
    void DragBar(bool column, int index, int position);
    struct Bars;
    std::unique_ptr<Bars> m_bars;
};
