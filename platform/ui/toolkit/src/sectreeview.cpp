/*
 * Hosts a tree control inside a view and keeps it filling the client area. The tree's window is
 * created with the view's own, follows each resize and takes over the keyboard focus. Item text is
 * read by position: the index is first turned into a tree item, then the column's string is
 * fetched.
 */
#include <toolkit/sectreeview.h>

#include <afx/commctrl.h>

SECListClient::~SECListClient() = default;

IMPLEMENT_DYNCREATE(SECTreeView, CView)

BEGIN_MESSAGE_MAP(SECTreeView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

SECTreeView::SECTreeView() = default;
SECTreeView::~SECTreeView() = default;

DWORD SECTreeView::GetTreeStyle() const
{
    return WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
}

int SECTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // A result of -1 makes the creation of the view itself fail, so no view is left without its
    // tree.
    return m_tree.Create(GetTreeStyle(), client, this, kTreeId) ? 0 : -1;
}

void SECTreeView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message that comes while the tree has no window is passed over.
    if (::IsWindow(m_tree.m_hWnd))
        m_tree.MoveWindow(0, 0, cx, cy);
}

void SECTreeView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (::IsWindow(m_tree.m_hWnd))
        m_tree.SetFocus();
}

CString SECTreeView::GetItemText(int nIndex, int nCol) const
{
    return m_tree.GetItemString(m_tree.GetItemAt(nIndex), nCol);
}
