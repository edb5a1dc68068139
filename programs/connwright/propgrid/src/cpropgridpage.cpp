/*
 * Hosts one grid that fills the whole client area of a form page. The derived page owns the grid
 * and passes it in by reference; AttachGrid binds it to the dialog control, and from then on
 * OnSize keeps it stretched. Deleting rows is left to the derived page.
 */
#include <connwrightpropgrid/cpropgridpage.h>

#include <connwrightpropgrid/cpropgridbase.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/winmsg.h>

namespace connwright {

IMPLEMENT_DYNAMIC(CPropGridPage, CConnwrightView)

BEGIN_MESSAGE_MAP(CPropGridPage, CConnwrightView)
    ON_WM_SIZE()
    ON_COMMAND(ID_PAGE_DELETE_ROWS, OnDeleteRows)
    ON_UPDATE_COMMAND_UI(ID_PAGE_DELETE_ROWS, OnUpdateDeleteRows)
END_MESSAGE_MAP()

CPropGridPage::CPropGridPage(UINT nIDTemplate, CPropGridBase& grid, UINT nGridId)
    : CConnwrightView(nIDTemplate),
      m_pageGrid(grid),
      m_nGridId(nGridId)
{}

CPropGridPage::~CPropGridPage() = default;

BOOL CPropGridPage::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID, void* pContext)
{
    propgrid::CPropGridResources resources;
    return CConnwrightView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CPropGridPage::AttachGrid()
{
    // Binds once only; a repeated call just fits the grid again.
    if (m_pageGrid.GetSafeHwnd() == nullptr)
        m_pageGrid.SubclassDlgItem(m_nGridId, this);
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0)
        m_pageGrid.MoveWindow(0, 0, client.Width(), client.Height());
}

CGridCore* CPropGridPage::GetPrintGrid()
{
    return &m_pageGrid;
}

void CPropGridPage::OnSize(UINT nType, int cx, int cy)
{
    CConnwrightView::OnSize(nType, cx, cy);
    // A size message can come before AttachGrid, when the grid has no window to move.
    if (m_pageGrid.GetSafeHwnd() != nullptr)
        m_pageGrid.MoveWindow(0, 0, cx, cy);
    // With a zero extent the page itself has nothing to scroll.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CPropGridPage::OnUpdateDeleteRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pageGrid.GetSafeHwnd() != nullptr && CanDeleteRows());
}

} // namespace connwright
