#include <gridkit/cgridwnd.h>

#include <afx/wndclass.h>

IMPLEMENT_DYNCREATE(CGridWnd, CWnd)
IMPLEMENT_DYNCREATE(CGridView, CView)

namespace {

// A dialog template's "GridWnd" control is a grid from the start.
CWnd* NewGridWnd()
{
    return new CGridWnd;
}
const BOOL g_gridClassRegistered = AfxRegisterControlClass("GridWnd", NewGridWnd);

} // namespace

CGridWnd::CGridWnd() = default;

CGridWnd::~CGridWnd() = default;

BOOL CGridWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_bCreating = TRUE;
    const BOOL created = CWnd::Create(nullptr, "", dwStyle, rect, pParentWnd, nID);
    m_bCreating = FALSE;
    if (!created)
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

void CGridWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // Taking over an existing window (SubclassWindow, DDX_Control) builds the
    // grid at once; Create builds it once the window is complete.
    if (!m_bCreating)
        Initialize();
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
