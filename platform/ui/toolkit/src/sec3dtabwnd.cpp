#include <toolkit/sec3dtabwnd.h>

#include <toolkit/sec3dtabcontrol.h>

SEC3DTabWnd::SEC3DTabWnd() = default;

SEC3DTabWnd::~SEC3DTabWnd()
{
    if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd))
        m_pTabCtrl->DestroyWindow();
    delete m_pTabCtrl;
}

BOOL SEC3DTabWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwTabCtrlStyle)
{
    m_dwTabCtrlStyle = dwTabCtrlStyle;
    if (!CreateEx(0, nullptr, "", (pParentWnd ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_VISIBLE, rect, pParentWnd, nID))
        return FALSE;
    return CreateTabCtrl(m_dwTabCtrlStyle, nID + 1);
}

BOOL SEC3DTabWnd::CreateTabCtrl(DWORD dwStyle, UINT nID)
{
    delete m_pTabCtrl;
    m_pTabCtrl = new SEC3DTabControl;
    if (!m_pTabCtrl->Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(), this, nID)) {
        delete m_pTabCtrl;
        m_pTabCtrl = nullptr;
        return FALSE;
    }
    return TRUE;
}
