/*
 * Lets owner-drawn controls be painted through WM_DRAWITEM instead of by Qt. An event filter on
 * the button catches its paint event, describes the button in a DRAWITEMSTRUCT and sends that to
 * the nearest window object above. That window may draw the item itself; the default
 * CWnd::OnDrawItem hands it back to the control's own object.
 */
#include "ownerdraw_p.h"

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <afx/cbutton.h>
#include <afx/cdc.h>
#include <afx/clistctrl.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

namespace {

// Object name by which InstallOwnerDraw finds a painter already on the button.
constexpr const char* kPainterName = "afxOwnerDraw";

class OwnerDrawPainter : public QObject {
public:
    // A child of the button, so it is deleted with it and m_button needs no guard.
    explicit OwnerDrawPainter(QAbstractButton* button) : QObject(button), m_button(button)
    {
        setObjectName(kPainterName);
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_button);
        CDC dc;
        dc.AttachPainter(&painter);
        const HWND hItem = afxui::HandleOf(m_button);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(afxui::IdOf(m_button));
        item.itemAction = ODA_DRAWENTIRE;
        // The states combine: a pressed button with the focus gives ODS_SELECTED | ODS_FOCUS.
        item.itemState = (m_button->isDown() ? ODS_SELECTED : 0u) | (m_button->hasFocus() ? ODS_FOCUS : 0u) |
                         (m_button->isEnabled() ? 0u : ODS_DISABLED);
        item.hwndItem = hItem;
        item.hDC = dc.GetSafeHdc();
        item.rcItem = RECT{0, 0, m_button->width(), m_button->height()};
        afxui::DrawThroughParent(m_button, item);
        // Detached while the painter still exists, as the DC only borrows it.
        dc.ReleasePainter();
        // Stops the event here; otherwise the button's own painting would cover what was drawn.
        return true;
    }

private:
    QAbstractButton* m_button;
};

// The control's own object draws it (an owner-drawn button or list).
void DrawByControl(DRAWITEMSTRUCT* item)
{
    CWnd* control = afxui::PermanentOf(item->hwndItem);
    if (auto* button = dynamic_cast<CButton*>(control))
        button->DrawItem(item);
    else if (auto* list = dynamic_cast<CListCtrl*>(control))
        list->DrawItem(item);
}

} // namespace

namespace afxui {

void DrawThroughParent(QWidget* control, DRAWITEMSTRUCT& item)
{
    CWnd* parent = nullptr;
    // Climbs until a widget has a window object. The top-level widget is still tried, but the
    // search ends there and does not go on to the window that owns it.
    for (QWidget* w = control->parentWidget(); w && !parent; w = w->isWindow() ? nullptr : w->parentWidget())
        parent = PermanentOf(HandleOf(w));
    if (parent)
        parent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    else
        DrawByControl(&item);
}

QObject* InstallOwnerDraw(QAbstractButton* button)
{
    if (!button)
        return nullptr;
    if (QObject* existing = button->findChild<QObject*>(kPainterName, Qt::FindDirectChildrenOnly))
        return existing;
    return new OwnerDrawPainter(button);
}

} // namespace afxui

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* lpDrawItemStruct)
{
    if (lpDrawItemStruct)
        DrawByControl(lpDrawItemStruct);
}
