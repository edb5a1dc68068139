#include <blockwright/cpropertieswnd.h>

namespace blockwright {

IMPLEMENT_DYNAMIC(CPropertiesWnd, CWnd)

BEGIN_MESSAGE_MAP(CPropertiesWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CPropertiesWnd::CPropertiesWnd() = default;

CPropertiesWnd::~CPropertiesWnd() = default;

BOOL CPropertiesWnd::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    return CWnd::Create(nullptr, "Properties", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CPropertiesWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pane stands without its grid when that cannot be made; the grid's
    // creation runs its initial update.
    CRect client;
    GetClientRect(&client);
    m_grid.Create(WS_CHILD | WS_VISIBLE, client, this, GRID_ID);
    return 0;
}

void CPropertiesWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPropertiesWnd::OnContextMenu(CWnd*, CPoint)
{
    // The pane has no context menu.
}

} // namespace blockwright
