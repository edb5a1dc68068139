// Small windows of the shell: the empty start view of the document
// template (CMapwrightView) and the splitter that can hide one pane
// (CZtSplitter).
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <afx/csplitterwnd.h>
#include <afx/cview.h>

namespace mapwright {

class MAPWRIGHTAPP_EXPORT CMapwrightView : public CView {
    DECLARE_DYNCREATE(CMapwrightView)
public:
    CMapwrightView();
    ~CMapwrightView() override;

protected:
    void OnDraw(CDC* pDC) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTAPP_EXPORT CZtSplitter : public CSplitterWnd {
public:
    CZtSplitter();
    ~CZtSplitter() override;

    // Hides the pane at (row, column) (only one at a time): the row count
    // drops by one; false when a pane is already hidden or the place is outside.
    bool HideRow(int nRow, int nCol);
    void ShowRow(int nRow, int nCol);
    bool HideColumn(int nRow, int nCol);
    void ShowColumn(int nRow, int nCol);
    CWnd* GetHiddenPane() const { return m_pHiddenPane; }

private:
    CWnd* m_pHiddenPane = nullptr;
    bool m_bPanesSwapped = false;
};

} // namespace mapwright
