#include <afx/cbutton.h>
#include <afx/cstatic.h>

#include "cwnd_p.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <afx/cgdiobject.h>
#include <afx/wingdi.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    if (auto* box = qobject_cast<QCheckBox*>(GetWidget())) {
        switch (box->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* box = qobject_cast<QCheckBox*>(GetWidget())) {
        const QSignalBlocker block(box);
        box->setCheckState(nCheck == BST_CHECKED                              ? Qt::Checked
                           : nCheck == BST_INDETERMINATE && box->isTristate() ? Qt::PartiallyChecked
                                                                              : Qt::Unchecked);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget())) {
        const QSignalBlocker block(button);
        if (button->isCheckable())
            button->setChecked(nCheck == BST_CHECKED);
    }
}

UINT CButton::GetState() const
{
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    UINT state = static_cast<UINT>(GetCheck());
    if (button && button->isDown())
        state |= BST_PUSHED;
    if (button && button->hasFocus())
        state |= BST_FOCUS;
    return state;
}

void CButton::SetState(BOOL bHighlight)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()))
        button->setDown(bHighlight != FALSE);
}

UINT CButton::GetButtonStyle() const
{
    return afxui::StyleOf(GetWidget()) & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    afxui::SetStyleOf(w, (afxui::StyleOf(w) & 0xFFFF0000u) | (nStyle & 0xFFFF));
    if (auto* push = qobject_cast<QPushButton*>(w))
        push->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}

HICON CButton::SetIcon(HICON)
{
    return nullptr;
}

void CButton::Click()
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()))
        button->click();
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

namespace {

constexpr const char* kIcon = "afxIcon";

} // namespace

HICON CStatic::SetIcon(HICON hIcon)
{
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label)
        return nullptr;
    const HICON previous = GetIcon();
    label->setProperty(kIcon, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hIcon)));
    // Drawn at the system's icon size, smaller when the control is.
    const int side = GetSystemMetrics(SM_CXICON);
    const QSize size(label->width() > 0 ? std::min(side, label->width()) : side,
                     label->height() > 0 ? std::min(side, label->height()) : side);
    const QIcon icon = afxui::IconOf(hIcon);
    if (icon.isNull())
        label->clear();
    else
        label->setPixmap(icon.pixmap(size));
    if (afxui::StyleOf(label) & SS_CENTERIMAGE)
        label->setAlignment(Qt::AlignCenter);
    return previous;
}

HICON CStatic::GetIcon() const
{
    const QWidget* w = GetWidget();
    const QVariant icon = w ? w->property(kIcon) : QVariant();
    return icon.isValid() ? reinterpret_cast<HICON>(icon.value<quintptr>()) : nullptr;
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    auto* label = qobject_cast<QLabel*>(GetWidget());
    CGdiObject* bitmap = CGdiObject::FromHandle(hBitmap);
    if (label && bitmap && bitmap->GetQPixmap())
        label->setPixmap(*bitmap->GetQPixmap());
    return nullptr;
}
