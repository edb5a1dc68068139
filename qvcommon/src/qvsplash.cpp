// The splash window.
#include <qvcommon2/qvsplash.h>

#include <afx/afxwin.h>
#include <afx/wndclass.h>

#ifndef WM_NCLBUTTONDOWN
// PreTranslateAppMessage uses these three as case labels, so they are supplied together when the
// headers lack the first.
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCMBUTTONDOWN 0x00A7
#endif

BOOL QvSplash::c_bShowSplashWnd = FALSE;
BOOL QvSplash::c_bIsAbout = FALSE;
// The current splash window, or null when none is up. ShowSplashScreen sets it and the destructor
// clears it, so the static methods can test it before use.
QvSplash* QvSplash::c_pSplashWnd = nullptr;

namespace {
constexpr UINT_PTR kTimerId = 1;
}

BEGIN_MESSAGE_MAP(QvSplash, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

QvSplash::QvSplash() = default;

// The comparison keeps an instance that is not the current splash from clearing the pointer to the
// one that is.
QvSplash::~QvSplash()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
}

// Has to run before ShowSplashScreen, because the show flag starts as FALSE and nothing appears
// until it is set. The About flag is read later, when the timer fires or the window is clicked.
void QvSplash::EnableSplashScreen(BOOL bShow, BOOL bAbout)
{
    c_bShowSplashWnd = bShow;
    c_bIsAbout = bAbout;
}

void QvSplash::ShowSplashScreen(CWnd* pParentWnd)
{
    if (!c_bShowSplashWnd || c_pSplashWnd != nullptr)
        return;
    c_pSplashWnd = new QvSplash;
    if (!c_pSplashWnd->Create(pParentWnd)) {
        // Deleting through the static pointer matters: had the object already destroyed itself,
        // its destructor would have cleared the pointer and this delete would do nothing.
        delete c_pSplashWnd;
        c_pSplashWnd = nullptr;
        return;
    }
    c_pSplashWnd->UpdateWindow();
}

BOOL QvSplash::PreTranslateAppMessage(MSG* pMsg)
{
    if (c_pSplashWnd == nullptr || pMsg == nullptr)
        return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    // TRUE tells the caller the message is used up, so the key or click that closes the splash
    // does not also act on the window below.
    case WM_NCMBUTTONDOWN: c_pSplashWnd->HideSplashScreen(); return TRUE;
    default: return FALSE;
    }
}

void QvSplash::CloseSplashScreen()
{
    if (c_pSplashWnd != nullptr)
        c_pSplashWnd->HideSplashScreen();
}

BOOL QvSplash::Create(CWnd* pParentWnd)
{
    // The program's bitmap, from the resources in force (then the chain).
    if (!m_bitmap.LoadBitmap(kBitmapId))
        return FALSE;
    // The bitmap's size becomes the window's size, so it is loaded first. The window starts at 0,
    // 0 and OnCreate centres it.
    const CSize size = m_bitmap.GetBitmapDimension();
    if (size.cx <= 0 || size.cy <= 0)
        return FALSE;
    LPCTSTR className = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_TOPMOST, className, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy,
                    pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void QvSplash::HideSplashScreen()
{
    // The object deletes itself once its window is gone (PostNcDestroy).
    DestroyWindow();
    // The object no longer exists here, so no member may be touched; the main window is repainted
    // where the splash covered it.
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
        pMain->UpdateWindow();
}

void QvSplash::PostNcDestroy()
{
    delete this;
}

int QvSplash::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CenterWindow();
    SetTimer(kTimerId, kShowTime, nullptr);
    return 0;
}

void QvSplash::OnPaint()
{
    // Constructed before the early return below, so the paint region is validated even when no
    // memory DC can be made.
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* pOld = static_cast<CBitmap*>(memory.SelectObject(&m_bitmap));
    const CSize size = m_bitmap.GetBitmapDimension();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the memory DC before that DC is destroyed.
    memory.SelectObject(pOld);
}

void QvSplash::OnTimer(UINT_PTR nIDEvent)
{
    // An About window ignores the timer and stays until a key or click closes it.
    if (nIDEvent == kTimerId && !c_bIsAbout)
        HideSplashScreen();
}

BOOL QvSplash::OnEraseBkgnd(CDC*)
{
    return TRUE; // the bitmap covers the whole window
}

void QvSplash::OnLButtonDown(UINT, CPoint)
{
    if (c_bIsAbout)
        HideSplashScreen();
}
