/*
 * Turns a dock widget into a control bar whose contents are made by a WM_CREATE handler, and draws
 * the grippers and captions such bars use. Create sends the message itself, then finds the widgets
 * the handler added and makes them the dock's content. A custom caption replaces the dock's title
 * bar while docked, and ApplyCaption runs again whenever the dock floats or moves to another edge.
 */
#include <toolkit/seccontrolbar.h>

#include <afx/cdc.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include <vector>

SECControlBar::SECControlBar() = default;
SECControlBar::~SECControlBar() = default;

BOOL SECControlBar::Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    if (!CControlBar::Create(pParentWnd, lpszWindowName, dwStyle, nID))
        return FALSE;
    m_dwExStyle = dwExStyle;
    QDockWidget* dock = GetDockWidget();
    // Taken before WM_CREATE, so that the children added by the handler can be told from those the
    // dock already had.
    const QList<QWidget*> before = dock->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    CREATESTRUCT cs{};
    cs.hwndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.dwExStyle = dwExStyle;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
    // A handler that returns -1 refuses the creation, and the bar made so far is taken down again.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler has set the content itself, so nothing is left to adopt.
    if (dock->widget())
        return TRUE;
    std::vector<QWidget*> made;
    for (QWidget* child : dock->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!before.contains(child) && !child->isWindow())
            made.push_back(child);
    if (made.size() == 1) {
        dock->setWidget(made.front());
    } else if (made.size() > 1) {
        // Several windows keep their places inside one client window.
        auto* client = new QWidget(dock);
        for (QWidget* child : made) {
            // Place and visibility are read first, because setParent moves a widget to the origin
            // and hides it.
            const QRect where = child->geometry();
            const bool shown = !child->isHidden();
            child->setParent(client);
            child->setGeometry(where);
            child->setVisible(shown);
        }
        dock->setWidget(client);
    }
    return TRUE;
}

void SECControlBar::AdjustInsideRectForGripper(CRect& rect, BOOL bHorz)
{
    // With bHorz the gripper takes its room from the left edge, otherwise from the top; the border
    // counts on both sides of it.
    if (bHorz)
        rect.left += m_cxGripper + 2 * kGripperBorder;
    else
        rect.top += m_cyGripper + 2 * kGripperBorder;
}

void SECControlBar::DrawGripper(CDC* pDC, CRect& rect)
{
    if (!pDC)
        return;
    const CRect line(rect.left + kGripperBorder, rect.top + kGripperBorder, rect.left + kGripperBorder + 3,
                     rect.bottom - kGripperBorder);
    pDC->Draw3dRect(&line, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    // Each line is 3 wide and the second starts 4 further right, which leaves a gap of one pixel.
    const CRect second(line.left + 4, line.top, line.right + 4, line.bottom);
    pDC->Draw3dRect(&second, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

void SECControlBar::DrawGripperButton(CDC* pDC, CRect& rect, DWORD dwButton, BOOL bHorz)
{
    if (!pDC)
        return;
    // A square as wide as the strip: at its top (a vertical strip) or its
    // right end (a horizontal one); the second button sits beside the first.
    const int side = bHorz ? rect.Width() : rect.Height();
    // Taking one pixel off each side would leave nothing to draw.
    if (side <= 2)
        return;
    // Close has slot 0, any other button slot 1. In a strip 12 wide with bHorz they cover 0 to 12
    // and 12 to 24 from the top; in one 100 wide and 12 high without it, 88 to 100 and 76 to 88.
    const int slot = dwButton == CBRS_EX_GRIPPER_CLOSE ? 0 : 1;
    CRect button = bHorz ? CRect(rect.left, rect.top + slot * side, rect.right, rect.top + (slot + 1) * side)
                         : CRect(rect.right - (slot + 1) * side, rect.top, rect.right - slot * side, rect.bottom);
    button.DeflateRect(1, 1);
    pDC->Draw3dRect(&button, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    if (dwButton != CBRS_EX_GRIPPER_CLOSE)
        return;
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    CPen* old = pDC->SelectObject(&pen);
    const CRect cross(button.left + 2, button.top + 2, button.right - 2, button.bottom - 2);
    pDC->MoveTo(cross.left, cross.top);
    pDC->LineTo(cross.right, cross.bottom);
    pDC->MoveTo(cross.right - 1, cross.top);
    pDC->LineTo(cross.left - 1, cross.bottom);
    // The pen must leave the DC before it goes out of scope at the end of the method.
    pDC->SelectObject(old);
}

BOOL SECControlBar::IsDockedHorizontally() const
{
    QDockWidget* dock = GetDockWidget();
    auto* main = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    // A floating bar, or one whose parent is not a main window, has no edge and counts as not
    // horizontal.
    if (!main || dock->isFloating())
        return FALSE;
    const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

void SECControlBar::ApplyCaption()
{
    QDockWidget* dock = GetDockWidget();
    if (!dock)
        return;
    QWidget* caption = m_pCaptionWnd ? m_pCaptionWnd->GetWidget() : nullptr;
    const bool floating = dock->isFloating();
    // A null title bar widget gives the floating window its standard title bar back.
    dock->setTitleBarWidget(floating ? nullptr : caption);
    if (caption)
        caption->setVisible(!floating);
    QDockWidget::DockWidgetFeatures features = dock->features();
    // At the top or bottom edge the title bar stands upright at the bar's side, where it costs no
    // height.
    features.setFlag(QDockWidget::DockWidgetVerticalTitleBar, IsDockedHorizontally() != FALSE);
    dock->setFeatures(features);
}

void SECControlBar::SetCaptionWnd(CWnd* pCaption)
{
    m_pCaptionWnd = pCaption;
    QDockWidget* dock = GetDockWidget();
    if (!dock)
        return;
    // The signals are connected once per bar. ApplyCaption reads m_pCaptionWnd on each run, so a
    // later caption needs no new connection.
    if (!m_bCaptionHooked) {
        m_bCaptionHooked = true;
        QPointer<QDockWidget> guard(dock);
        const auto apply = [this, guard] {
            if (guard)
                ApplyCaption();
        };
        QObject::connect(dock, &QDockWidget::topLevelChanged, dock, apply);
        QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, apply);
    }
    ApplyCaption();
}
