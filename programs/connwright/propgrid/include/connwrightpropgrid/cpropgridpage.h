// CPropGridPage: the base of the two property pages, each filled by one
// property grid. The page's form (from the grid library's resources) holds
// the grid's control, subclassed at the first update and kept the size of
// the page; the grid is what the page prints; Delete Rows goes to the page's
// own DeleteRows when CanDeleteRows allows it.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>

#include <connwrightdoc/cconnwrightview.h>

class CCmdUI;

namespace connwright {

class CPropGridBase;

class CONNWRIGHTPROPGRID_EXPORT CPropGridPage : public CConnwrightView {
    DECLARE_DYNAMIC(CPropGridPage)
public:
    ~CPropGridPage() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

protected:
    // grid is the derived page's member (not yet built here: only kept);
    // nGridId its control on the form nIDTemplate.
    CPropGridPage(UINT nIDTemplate, CPropGridBase& grid, UINT nGridId);

    // Subclasses the grid's control once and fits the grid to the page.
    void AttachGrid();
    virtual void DeleteRows() = 0;
    virtual bool CanDeleteRows() = 0;

    CGridCore* GetPrintGrid() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDeleteRows() { DeleteRows(); }
    afx_msg void OnUpdateDeleteRows(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CPropGridBase& m_pageGrid;
    UINT m_nGridId;
};

} // namespace connwright
