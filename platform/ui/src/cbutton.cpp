/*
 * Puts push buttons, check boxes, static controls and bitmap buttons on top of Qt widgets. Methods
 * cast GetWidget() to the Qt class they need, and a window without such a widget gets a default
 * answer or no action. Window styles live beside the widget and are read and written through
 * afxui::StyleOf and SetStyleOf. CBitmapButton paints through an event filter, which asks it at
 * paint time for the bitmap that suits the button's state.
 */
#include <afx/cbutton.h>
#include <afx/cstatic.h>

#include "cwnd_p.h"
#include "ownerdraw_p.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/wingdi.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    // The check box is tried first because only it has a third state; radio buttons and other
    // checkable buttons answer through isChecked().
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
        // A check set by the program must not emit the signals that a user's click would, or
        // handlers connected to them would run.
        const QSignalBlocker block(box);
        // BST_INDETERMINATE on a two-state box leaves it unchecked.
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

// The check value sits in the low bits and the others are added as flags: a checked button with
// the focus gives 1 | 8 = 9.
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
    // The low word holds the button style and the high word the window style, which must survive.
    // Changing 0x50010003 to type 6 gives 0x50010006.
    afxui::SetStyleOf(w, (afxui::StyleOf(w) & 0xFFFF0000u) | (nStyle & 0xFFFF));
    if (auto* push = qobject_cast<QPushButton*>(w))
        push->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // A check box becomes a three-state one and back with its style.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        const UINT type = nStyle & BS_TYPEMASK;
        const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
        // The partial state is left before the third state is switched off, since
        // setTristate(false) does not change the current state and the box would stay partially
        // checked.
        if (!three && box->checkState() == Qt::PartiallyChecked)
            box->setCheckState(Qt::Unchecked);
        box->setTristate(three);
    }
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

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

void CButton::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    // Button types are numbers within the mask, not single flags, so the masked value is compared
    // as a whole; testing bits would also match other types.
    if (button == nullptr || (afxui::StyleOf(button) & BS_TYPEMASK) != BS_OWNERDRAW)
        return;
    m_pOwnerDraw = afxui::InstallOwnerDraw(button);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

namespace {

// Dynamic property of the label that carries the icon handle from SetIcon to GetIcon.
constexpr const char* kIcon = "afxIcon";

} // namespace

HICON CStatic::SetIcon(HICON hIcon)
{
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label)
        return nullptr;
    // Read before the property is overwritten, or the caller would get the new handle back.
    const HICON previous = GetIcon();
    label->setProperty(kIcon, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(hIcon)));
    // Drawn at the system's icon size, smaller when the control is.
    const int side = GetSystemMetrics(SM_CXICON);
    // Each side is limited on its own, and a side of 0 counts as unlimited. With a system size of
    // 32, a label of 20 by 40 gets 20 by 32.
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
    // A label that never had an icon lacks the property, which reads as an invalid variant and
    // gives null.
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

// ---------------------------------------------------------------------------
// CBitmapButton

namespace {

// Paints the bitmap of the button's state in place of the button's own look.
class BitmapPainter : public QObject {
public:
    // As a child of the button, the filter is deleted along with it. The owner is only borrowed
    // and is called on every paint, so it has to outlive the filter.
    BitmapPainter(QAbstractButton* button, CBitmapButton* owner) : QObject(button), m_button(button), m_owner(owner)
    {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::Paint)
            return false;
        const CBitmap* shown = m_owner->GetShownBitmap();
        const QPixmap* pixmap = shown ? shown->GetQPixmap() : nullptr;
        // Without a bitmap the event passes on and the button draws its usual look; returning true
        // below keeps that look from being painted over the bitmap.
        if (!pixmap)
            return false;
        QPainter painter(m_button);
        painter.drawPixmap(0, 0, *pixmap);
        return true;
    }

private:
    QAbstractButton* m_button;
    CBitmapButton* m_owner;
};

} // namespace

CBitmapButton::CBitmapButton() = default;
CBitmapButton::~CBitmapButton() = default;

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled)
{
    // Old bitmaps go first, so a failed main bitmap leaves none and the button falls back to its
    // own look. The other three are optional: 0 skips one, and a failed load is not reported
    // because GetShownBitmap uses the main bitmap instead.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(nIDBitmapResource))
        return FALSE;
    if (nIDBitmapResourceSel)
        m_bitmapSel.LoadBitmap(nIDBitmapResourceSel);
    if (nIDBitmapResourceFocus)
        m_bitmapFocus.LoadBitmap(nIDBitmapResourceFocus);
    if (nIDBitmapResourceDisabled)
        m_bitmapDisabled.LoadBitmap(nIDBitmapResourceDisabled);
    Hook();
    if (QWidget* w = GetWidget())
        w->update();
    return TRUE;
}

void CBitmapButton::Hook()
{
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    // Repeated LoadBitmaps calls must not stack filters on the same button. A painter whose parent
    // is another widget does not count, so a new button gets its own.
    if (!button || (m_pPainter && m_pPainter->parent() == button))
        return;
    m_pPainter = new BitmapPainter(button, this);
}

// Takes the size of the main bitmap, so it has an effect only after LoadBitmaps. The fixed size
// also keeps layouts from stretching the button.
void CBitmapButton::SizeToContent()
{
    const QPixmap* pixmap = m_bitmap.GetQPixmap();
    if (QWidget* w = GetWidget(); w && pixmap)
        w->setFixedSize(pixmap->size());
}

const CBitmap* CBitmapButton::GetShownBitmap() const
{
    const auto has = [](const CBitmap& b) { return b.GetQPixmap() != nullptr; };
    if (!has(m_bitmap))
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    if (!button)
        return &m_bitmap;
    // The order sets the priority: disabled, then pressed, then focused. A button both pressed and
    // focused shows m_bitmapSel, or the main bitmap when that one is not loaded.
    if (!button->isEnabled())
        return has(m_bitmapDisabled) ? &m_bitmapDisabled : &m_bitmap;
    if (button->isDown())
        return has(m_bitmapSel) ? &m_bitmapSel : &m_bitmap;
    if (button->hasFocus())
        return has(m_bitmapFocus) ? &m_bitmapFocus : &m_bitmap;
    return &m_bitmap;
}
