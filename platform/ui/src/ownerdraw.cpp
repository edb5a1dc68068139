#include "ownerdraw_p.h"

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <afx/cbutton.h>
#include <afx/cdc.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

namespace {

constexpr const char* kPainterName = "afxOwnerDraw";

class OwnerDrawPainter : public QObject {
public:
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
        item.itemState = (m_button->isDown() ? ODS_SELECTED : 0u) | (m_button->hasFocus() ? ODS_FOCUS : 0u) |
                         (m_button->isEnabled() ? 0u : ODS_DISABLED);
        item.hwndItem = hItem;
        item.hDC = dc.GetSafeHdc();
        item.rcItem = RECT{0, 0, m_button->width(), m_button->height()};
        // The parent draws it (by default the button's object does); a
        // button whose parent has no window object draws itself.
        CWnd* parent = nullptr;
        for (QWidget* w = m_button->parentWidget(); w && !parent; w = w->isWindow() ? nullptr : w->parentWidget())
            parent = afxui::PermanentOf(afxui::HandleOf(w)); // past a scrolled form's viewport
        if (parent)
            parent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        else if (auto* self = dynamic_cast<CButton*>(afxui::PermanentOf(hItem)))
            self->DrawItem(&item);
        dc.ReleasePainter();
        return true;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

namespace afxui {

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
    if (!lpDrawItemStruct)
        return;
    if (auto* button = dynamic_cast<CButton*>(afxui::PermanentOf(lpDrawItemStruct->hwndItem)))
        button->DrawItem(lpDrawItemStruct);
}
