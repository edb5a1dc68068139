#include <flowwrightdiagram/csecmdichildwnd.h>

#include <flowwrightserver/cflowwrightregistry.h>
#include <utils/usermsgview.h>

#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/cview.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/process.h>

#include <QMdiSubWindow>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace flowwright {

namespace {

// No child frame of the program has been activated yet.
bool g_bFirstActivation = true;

// The frame's holder in the workspace moved, and made smaller where it must,
// so that the whole of it lies inside; nothing while it is maximised or an
// icon.
void KeepInside(QWidget* pFrame)
{
    auto* pHolder = pFrame != nullptr ? qobject_cast<QMdiSubWindow*>(pFrame->parentWidget()) : nullptr;
    QWidget* pSpace = pHolder != nullptr ? pHolder->parentWidget() : nullptr;
    if (pSpace == nullptr || pHolder->isMaximized() || pHolder->isMinimized())
        return;
    const QRect space = pSpace->rect();
    const QRect now = pHolder->geometry();
    const int cx = std::min(now.width(), space.width());
    const int cy = std::min(now.height(), space.height());
    const int x = std::clamp(now.x(), 0, std::max(0, space.width() - cx));
    const int y = std::clamp(now.y(), 0, std::max(0, space.height() - cy));
    if (QRect(x, y, cx, cy) != now)
        pHolder->setGeometry(x, y, cx, cy);
}

} // namespace

IMPLEMENT_DYNCREATE(CSECMDIChildWnd, SECWorksheet)

CSECMDIChildWnd::CSECMDIChildWnd() = default;

CSECMDIChildWnd::~CSECMDIChildWnd() = default;

BOOL CSECMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!SECWorksheet::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The workspace placed the frame before it took its size: its normal
    // place (the one it shows when the frames are not maximised) is kept
    // inside from the start.
    KeepInsideWorkspace();
    return TRUE;
}

void CSECMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (g_bFirstActivation) {
        g_bFirstActivation = false;
        if (CFlowwrightRegistry().GetChildFrameMaximized())
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    SECWorksheet::ActivateFrame(nCmdShow);
    KeepInsideWorkspace();
    // The workspace places a new frame once it shows: kept inside after that
    // too (nothing when the frame has gone by then).
    if (QWidget* pFrame = GetWidget())
        QTimer::singleShot(0, pFrame, [pFrame] { KeepInside(pFrame); });
}

void CSECMDIChildWnd::KeepInsideWorkspace()
{
    KeepInside(GetWidget());
}

void CSECMDIChildWnd::ResetFirstActivation()
{
    g_bFirstActivation = true;
}

IMPLEMENT_DYNCREATE(CUserMsgMDIChildWnd, CSECMDIChildWnd)

BEGIN_MESSAGE_MAP(CUserMsgMDIChildWnd, CSECMDIChildWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CUserMsgMDIChildWnd::CUserMsgMDIChildWnd() = default;

CUserMsgMDIChildWnd::~CUserMsgMDIChildWnd() = default;

BOOL CUserMsgMDIChildWnd::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return FALSE;
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(0, 800), pContext) ||
        !m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CUserMsgCommentView), CSize(0, 30), pContext))
        return FALSE;
    auto* pView = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0));
    if (pView == nullptr)
        return FALSE;
    SetActiveView(pView);
    m_bSplitterBuilt = true;
    return TRUE;
}

void CUserMsgMDIChildWnd::RecalcLayout(BOOL bNotify)
{
    CSECMDIChildWnd::RecalcLayout(bNotify);
    if (!m_bSplitterBuilt || m_hWnd == nullptr || m_wndSplitter.GetRowCount() < 1)
        return;
    CRect rect;
    GetClientRect(&rect);
    m_wndSplitter.SetRowInfo(0, rect.Height() * 75 / 100, 5);
    m_wndSplitter.RecalcLayout();
}

void CUserMsgMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CSECMDIChildWnd::ActivateFrame(nCmdShow);
    if (m_bColumnsFitted || !m_bSplitterBuilt)
        return;
    m_bColumnsFitted = true;
    if (CWnd* pGrid = m_wndSplitter.GetPane(0, 0); pGrid != nullptr && pGrid->IsKindOf(RUNTIME_CLASS(CUserMsgView)))
        pGrid->SendMessage(WM_USERMSG_RESIZECOLUMNS);
}

void CUserMsgMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CSECMDIChildWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

} // namespace flowwright
