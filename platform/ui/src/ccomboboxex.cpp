/*
 * Keeps a picture beside the text of combo box items, using a QComboBox as the store. An item
 * record passes through one helper, which copies the fields named in its mask into the row's text,
 * user data and two extra roles. The icon is then built from those stored numbers and the image
 * list whose handle sits on the widget. Because the numbers outlast the icons, replacing the list
 * can rebuild every picture without asking the caller again.
 */
#include <afx/ccomboboxex.h>

#include <afx/cimagelist.h>

#include "cwnd_p.h"
#include "qtconv_p.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVariant>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

namespace {

// The item's image numbers live beside its data (Qt::UserRole); the image
// list's handle is a property of the widget (the control class adds no
// data); a list destroyed before the box leaves the items without pictures.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr const char* kImageListProperty = "afx.comboImageList";

// Gives null when the widget is missing or is not a QComboBox, so callers test the result before
// using it.
QComboBox* ImageCombo(const CWnd* w)
{
    return qobject_cast<QComboBox*>(w->GetWidget());
}

CImageList* ImagesOf(const QComboBox* c)
{
    // A property that was never set reads as 0 here, which means no image list.
    auto* handle = reinterpret_cast<HIMAGELIST>(c->property(kImageListProperty).value<quintptr>());
    return handle ? CImageList::FromHandle(handle) : nullptr;
}

int ImageNumber(const QComboBox* c, int index, int role)
{
    // An item whose role was never set gives -1, so it stays distinct from image 0, the first in a
    // list.
    const QVariant v = c->itemData(index, role);
    return v.isValid() ? v.toInt() : -1;
}

// The item's picture from the current image list: the image, and the
// selected image for the selected state of the list.
void ApplyIcon(QComboBox* c, int index)
{
    CImageList* images = ImagesOf(c);
    const int image = ImageNumber(c, index, kImageRole);
    if (!images || image < 0 || image >= images->GetImageCount()) {
        // An empty icon clears what an earlier list left behind: image 5 with a new list of 3
        // images shows nothing. The number stays in the item, so a longer list set later brings
        // the picture back.
        c->setItemIcon(index, QIcon());
        return;
    }
    QIcon icon(QPixmap::fromImage(images->GetQImage(image, ILD_NORMAL)));
    const int selected = ImageNumber(c, index, kSelectedImageRole);
    if (selected >= 0 && selected < images->GetImageCount())
        icon.addPixmap(QPixmap::fromImage(images->GetQImage(selected, ILD_NORMAL)), QIcon::Selected);
    c->setItemIcon(index, icon);
}

void SetFields(QComboBox* c, int index, const COMBOBOXEXITEM& item)
{
    if (item.mask & CBEIF_TEXT)
        c->setItemText(index, afxui::QText(item.pszText ? item.pszText : ""));
    if (item.mask & CBEIF_IMAGE)
        c->setItemData(index, item.iImage, kImageRole);
    if (item.mask & CBEIF_SELECTEDIMAGE)
        c->setItemData(index, item.iSelectedImage, kSelectedImageRole);
    if (item.mask & CBEIF_LPARAM)
        c->setItemData(index, QVariant::fromValue<quintptr>(static_cast<quintptr>(item.lParam)));
    // The icon comes last because ApplyIcon reads the image numbers back from the item, not from
    // the record.
    if (item.mask & (CBEIF_IMAGE | CBEIF_SELECTEDIMAGE))
        ApplyIcon(c, index);
}

} // namespace

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_COMBOBOXEX, "", dwStyle, rect, pParentWnd, nID);
}

CImageList* CComboBoxEx::SetImageList(CImageList* pImageList)
{
    QComboBox* c = ImageCombo(this);
    if (!c)
        return nullptr;
    // Read before the property is overwritten, as the former handle is not kept anywhere else
    // here.
    CImageList* previous = ImagesOf(c);
    HIMAGELIST handle = pImageList ? pImageList->GetSafeHandle() : nullptr;
    c->setProperty(kImageListProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(handle)));
    if (handle) {
        const CSize size = pImageList->GetImageSize();
        // Without a list, or with one of zero size, the combo keeps its present icon size.
        if (size.cx > 0 && size.cy > 0)
            c->setIconSize(QSize(size.cx, size.cy));
    }
    for (int i = 0; i < c->count(); ++i)
        ApplyIcon(c, i);
    return previous;
}

CImageList* CComboBoxEx::GetImageList() const
{
    QComboBox* c = ImageCombo(this);
    return c ? ImagesOf(c) : nullptr;
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* pItem)
{
    QComboBox* c = ImageCombo(this);
    // A position equal to the count is allowed and appends, as does a negative one. With 3 items,
    // -1 and 3 both insert at index 3, while 5 returns CB_ERR.
    if (!c || !pItem || pItem->iItem > c->count())
        return CB_ERR;
    const QSignalBlocker block(c);
    const int index = pItem->iItem < 0 ? c->count() : static_cast<int>(pItem->iItem);
    // The row must exist before SetFields can write to it; fields outside the mask stay unset.
    c->insertItem(index, QString());
    SetFields(c, index, *pItem);
    // Qt makes the first item added to an empty combo current; an editable box is put back to no
    // selection.
    if (c->isEditable() && c->count() == 1)
        c->setCurrentIndex(-1);
    return index;
}

BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* pItem)
{
    QComboBox* c = ImageCombo(this);
    if (!c || !pItem || pItem->iItem < 0 || pItem->iItem >= c->count())
        return FALSE;
    const QSignalBlocker block(c);
    SetFields(c, static_cast<int>(pItem->iItem), *pItem);
    return TRUE;
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* pItem) const
{
    QComboBox* c = ImageCombo(this);
    if (!c || !pItem || pItem->iItem < 0 || pItem->iItem >= c->count())
        return FALSE;
    const int index = static_cast<int>(pItem->iItem);
    // The size counts the terminating null, so the copy stops one byte short: with cchTextMax 4,
    // "Hello" comes back as "Hel".
    if ((pItem->mask & CBEIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
        const QByteArray bytes = c->itemText(index).toUtf8();
        const auto n = std::min<qsizetype>(bytes.size(), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, bytes.constData(), static_cast<std::size_t>(n));
        pItem->pszText[n] = '\0';
    }
    if (pItem->mask & CBEIF_IMAGE)
        pItem->iImage = ImageNumber(c, index, kImageRole);
    if (pItem->mask & CBEIF_SELECTEDIMAGE)
        pItem->iSelectedImage = ImageNumber(c, index, kSelectedImageRole);
    if (pItem->mask & CBEIF_LPARAM)
        pItem->lParam = static_cast<LPARAM>(c->itemData(index).value<quintptr>());
    return TRUE;
}

int CComboBoxEx::DeleteItem(int nIndex)
{
    return DeleteString(static_cast<UINT>(nIndex));
}
