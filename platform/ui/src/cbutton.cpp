#include <afx/cbutton.h>
#include <afx/cstatic.h>

#include "cwnd_p.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <afx/cgdiobject.h>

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

HICON CStatic::SetIcon(HICON)
{
    return nullptr;
}

HICON CStatic::GetIcon() const
{
    return nullptr;
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    auto* label = qobject_cast<QLabel*>(GetWidget());
    CGdiObject* bitmap = CGdiObject::FromHandle(hBitmap);
    if (label && bitmap && bitmap->GetQPixmap())
        label->setPixmap(*bitmap->GetQPixmap());
    return nullptr;
}
