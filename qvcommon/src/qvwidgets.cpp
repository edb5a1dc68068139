/*
 * Reaches through a window-layer control to the Qt widget behind it and changes what the control's
 * own interface does not cover. Each function casts the widget to the Qt class it needs and leaves
 * the widget alone when it is absent or of another class. Focus reporting works differently: an
 * event filter on the list's widget turns a Qt focus event into a WM_NOTIFY message to the list's
 * parent.
 */
#include "qvwidgets_p.h"

#include <afx/afxres.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace qvcommon2 {

void SetComboItemImage(CComboBox& combo, int nItem, const CImageList& images, int nImage)
{
    auto* box = qobject_cast<QComboBox*>(combo.GetWidget());
    // Valid indexes run from 0 to the count less one; with 4 images, -1 and 4 both leave the item
    // as it was.
    if (box == nullptr || nImage < 0 || nImage >= images.GetImageCount())
        return;
    box->setItemIcon(nItem, QIcon(QPixmap::fromImage(images.GetQImage(nImage, ILD_TRANSPARENT))));
}

void SetListSingleSelect(CListCtrl& list, bool bSingle)
{
    // The window style and the Qt selection mode are changed together, so code reading either sees
    // the same answer.
    if (bSingle)
        list.ModifyStyle(0, LVS_SINGLESEL);
    else
        list.ModifyStyle(LVS_SINGLESEL, 0);
    if (auto* view = qobject_cast<QAbstractItemView*>(list.GetWidget()))
        view->setSelectionMode(bSingle ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void SetButtonArrow(CButton& button, bool bUp)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button.GetWidget()))
        b->setIcon(QApplication::style()->standardIcon(bUp ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
}

namespace {

class FocusNotifier : public QObject {
public:
    FocusNotifier(QObject* parent, HWND hList) : QObject(parent), m_hList(hList) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // A stack structure is enough because SendMessage returns after the parent has handled
            // it.
            NMHDR nm{};
            nm.hwndFrom = m_hList;
            nm.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hList));
            nm.code = NM_SETFOCUS;
            ::SendMessage(::GetParent(m_hList), WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_hList; // a handle: a list that is gone matches nothing
};

} // namespace

void NotifyFocusGained(CListCtrl& list)
{
    // The widget is the filter's parent and frees it. Call this once per list, as a second filter
    // would send a second notification.
    if (QWidget* widget = list.GetWidget())
        widget->installEventFilter(new FocusNotifier(widget, list.GetSafeHwnd()));
}

void SetButtonBitmap(CButton& button, UINT nBitmapID)
{
    const ResourceEntry* entry = AfxFindResource(nullptr, static_cast<ResourceType>(2), nBitmapID);
    QPixmap pixmap;
    if (entry == nullptr || !pixmap.loadFromData(entry->data, entry->size))
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(button.GetWidget())) {
        b->setIcon(QIcon(pixmap));
        // Without this Qt would scale a larger picture down to the style's default icon size.
        b->setIconSize(pixmap.size());
    }
}

} // namespace qvcommon2
