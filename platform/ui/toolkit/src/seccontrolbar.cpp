#include <toolkit/seccontrolbar.h>

#include <afx/cdc.h>

#include <QDockWidget>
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
    const QList<QWidget*> before = dock->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    CREATESTRUCT cs{};
    cs.hwndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.dwExStyle = dwExStyle;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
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
    const CRect second(line.left + 4, line.top, line.right + 4, line.bottom);
    pDC->Draw3dRect(&second, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}
