#include <gridkit/cgridwnd.h>

IMPLEMENT_DYNCREATE(CGridWnd, CWnd)
IMPLEMENT_DYNCREATE(CGridView, CView)

CGridWnd::CGridWnd() = default;

CGridWnd::~CGridWnd() = default;

BOOL CGridWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Initialize();
    return TRUE;
}

BOOL CGridWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    Initialize();
    return TRUE;
}

void CGridWnd::Initialize()
{
    if (GetGridWidget())
        return;
    CreateGridWidget(GetWidget());
    OnGridInitialUpdate();
}

CGridView::CGridView() = default;

CGridView::~CGridView() = default;

void CGridView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!GetGridWidget()) {
        CreateGridWidget(GetWidget());
        OnGridInitialUpdate();
    }
}
