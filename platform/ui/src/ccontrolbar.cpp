/*
 * Hosts control bars as dock widgets in the main window of a frame. Creating a bar builds the
 * dock, places it by its style bits and remembers the frame, which later receives the bar's
 * command updates. Content is a separate window set into the dock. A dialog bar fills that place
 * with a dialog built from a template, whose unhandled commands and notices are relayed to the
 * frame and whose drawing requests go to the bar. Idle updates travel the other way, from the bar
 * into the dialog's controls.
 */
#include <afx/ccontrolbar.h>

#include <afx/cdialog.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QDockWidget>
#include <QMainWindow>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// A known dock bar ID wins over the style. Otherwise the bits are tried in the order left, right,
// bottom, and top is the fallback, so a style with both the left and bottom bits docks at the
// left.
Qt::DockWidgetArea AreaOf(DWORD style, UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return Qt::TopDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    default: break;
    }
    if (style & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (style & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    if (style & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    return Qt::TopDockWidgetArea;
}

} // namespace

CControlBar::CControlBar() = default;
CControlBar::~CControlBar() = default;

QDockWidget* CControlBar::GetDockWidget() const
{
    return qobject_cast<QDockWidget*>(GetWidget());
}

BOOL CControlBar::Create(CWnd* pParentWnd, LPCTSTR lpszTitle, DWORD dwStyle, UINT nID)
{
    CFrameWnd* frame = nullptr;
    // The parent may be the frame itself or a window inside it, whose frame is then looked up.
    if (pParentWnd)
        frame = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pParentWnd)
                                                               : pParentWnd->GetParentFrame();
    QMainWindow* main = frame ? frame->GetMainWindow() : nullptr;
    // A bar that already has a widget is refused, so a second call can't replace its dock.
    if (!main || GetWidget())
        return FALSE;
    auto* dock = new QDockWidget(QString::fromUtf8(lpszTitle ? lpszTitle : ""), main);
    // QMainWindow identifies docks by object name when it saves and restores its layout, so bars
    // in one frame need different IDs.
    dock->setObjectName(QStringLiteral("ControlBar%1").arg(nID));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                      QDockWidget::DockWidgetClosable);
    afxui::SetIdOf(dock, static_cast<int>(nID));
    afxui::SetStyleOf(dock, dwStyle | WS_CHILD);
    // Keeps the caller's style without the added WS_CHILD; DockInFrame reads its alignment bits
    // later.
    m_dwStyle = dwStyle;
    m_pDockSite = frame;
    AttachWidget(dock, TRUE);
    // With 0 as the dock bar ID, the style alone decides the edge.
    main->addDockWidget(AreaOf(dwStyle, 0), dock);
    dock->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

void CControlBar::SetContent(CWnd* pContent)
{
    m_pContent = pContent;
    // The dock takes over the content's widget as its child. Content without a widget is only
    // remembered, and a null pointer leaves the dock's present widget where it is.
    if (QDockWidget* dock = GetDockWidget(); dock && pContent && pContent->GetWidget())
        dock->setWidget(pContent->GetWidget());
}

CWnd* CControlBar::GetContent() const
{
    return m_pContent;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    QDockWidget* dock = GetDockWidget();
    if (!dock)
        return;
    Qt::DockWidgetAreas areas;
    if (dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    dock->setAllowedAreas(areas);
    // With no alignment bit there is no edge to move to, so the user may no longer drag the bar
    // between docks.
    if (!areas)
        dock->setFeatures(dock->features() & ~QDockWidget::DockWidgetMovable);
}

BOOL CControlBar::IsFloating() const
{
    QDockWidget* dock = GetDockWidget();
    return dock && dock->isFloating();
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Only bars that are shown (their own WS_VISIBLE), for the frame that owns them.
    QWidget* w = GetWidget();
    if (!w || w->isHidden())
        return 0;
    // The frame recorded at docking comes first; the search through the parents serves a bar that
    // has none. wParam carries the flag for disabling controls that have no handler.
    CFrameWnd* target = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

void CControlBar::OnClose()
{
    // Closing only hides the bar, so the dock and its content remain and can be shown again.
    ShowWindow(SW_HIDE);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    QDockWidget* dock = GetDockWidget();
    // Without a dock the size is that of an invalid QSize, -1 by -1.
    const QSize s = dock ? dock->sizeHint() : QSize();
    return CSize(s.width(), s.height());
}

void CControlBar::DockInFrame(CFrameWnd* pFrame, UINT nDockBarID)
{
    QDockWidget* dock = GetDockWidget();
    QMainWindow* main = pFrame ? pFrame->GetMainWindow() : nullptr;
    if (!dock || !main)
        return;
    // The new frame is recorded too, since idle updates go to it from now on.
    m_pDockSite = pFrame;
    // Ends floating first; addDockWidget then puts the dock at the chosen edge, falling back on
    // the creation style when the ID names none.
    dock->setFloating(false);
    main->addDockWidget(AreaOf(m_dwStyle, nDockBarID), dock);
}

void CControlBar::Float(CPoint point)
{
    if (QDockWidget* dock = GetDockWidget()) {
        // A floating bar takes its own size, not the length of the edge it left.
        dock->setFloating(true);
        const CSize fixed = CalcFixedLayout(FALSE, TRUE);
        const int title = dock->fontMetrics().height() + 8;
        // Takes the larger of the dock's hint and the fixed size plus title height. With a hint of
        // 100 by 40, a fixed size of 200 by 50 and a font height of 16, the result is 200 by 74.
        dock->resize(dock->sizeHint().expandedTo(QSize(fixed.cx, fixed.cy + title)));
        dock->move(point.x, point.y);
    }
}

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar()
{
    // The bar owns the dialog it created; a failed Create resets the pointer, so it is not deleted
    // twice.
    delete m_pDialog;
}

namespace {

// The dialog inside a bar sends its controls' notifications on to the frame.
class BarDialog : public CDialog {
public:
    explicit BarDialog(CDialogBar* pBar) : m_pBar(pBar) {}
    // Its owner-drawn controls are drawn by the bar, whose controls they are.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The bar's answer is final and CDialog never sees the message; while the bar has no
        // window, the dialog handles it itself.
        if (message == WM_DRAWITEM && m_pBar && m_pBar->GetSafeHwnd())
            return m_pBar->SendMessage(message, wParam, lParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The dialog's own handlers come first, so the frame gets only the commands they leave.
        if (CDialog::OnCommand(wParam, lParam))
            return TRUE;
        CFrameWnd* frame = GetParentFrame();
        return frame ? static_cast<BOOL>(frame->SendMessage(WM_COMMAND, wParam, lParam)) : FALSE;
    }
    // Its controls' notices (a list's activation, say) go on to the frame as well.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (CDialog::OnNotify(wParam, lParam, pResult))
            return TRUE;
        CFrameWnd* frame = GetParentFrame();
        if (!frame)
            return FALSE;
        const LRESULT result = frame->SendMessage(WM_NOTIFY, wParam, lParam);
        if (pResult)
            *pResult = result;
        // Counts as handled once the frame has been asked, whatever it answered; its answer
        // travels through pResult.
        return TRUE;
    }
    // Enter and Escape would otherwise end the dialog through CDialog's defaults and leave the bar
    // empty.
    void OnOK() override {}
    void OnCancel() override {}

private:
    CDialogBar* m_pBar;
};

} // namespace

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    // The dock must exist first because the dialog is created with this bar as its parent.
    if (!CControlBar::Create(pParentWnd, "", nStyle | WS_VISIBLE, nID))
        return FALSE;
    m_pDialog = new BarDialog(this);
    if (!m_pDialog->Create(nIDTemplate, this)) {
        delete m_pDialog;
        m_pDialog = nullptr;
        return FALSE;
    }
    // Measured before SetContent, since the dock's layout may resize the widget once it is inside.
    if (QWidget* w = m_pDialog->GetWidget())
        m_sizeDefault = CSize(w->width(), w->height());
    SetContent(m_pDialog);
    m_pDialog->ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_pDialog)
        m_pDialog->UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Stretched along the edge when asked, else the template's own size.
    if (bStretch && m_pDockSite && m_pDockSite->GetMainWindow()) {
        const QSize frame = m_pDockSite->GetMainWindow()->size();
        // Only one dimension stretches. For a frame of 800 by 600 and a default of 200 by 50, a
        // horizontal bar gets 800 by 50 and a vertical one 200 by 600.
        return bHorz ? CSize(frame.width(), m_sizeDefault.cy) : CSize(m_sizeDefault.cx, frame.height());
    }
    return m_sizeDefault;
}
