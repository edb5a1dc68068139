/*
 * Runs a list box on a QListWidget, which holds the strings, the selection and the item data, so
 * nothing else is stored here. The methods fetch the widget through List, check indexes mostly
 * through Valid, and answer LB_ERR or a neutral value when there is no widget or no such row. Text
 * goes in through afxui::QText and comes out as UTF-8, so lengths count bytes. Methods that
 * insert, remove or select block the widget's signals meanwhile, which keeps changes made by the
 * program apart from those of the user.
 */
#include <afx/clistbox.h>

#include "cwnd_p.h"
#include "qtconv_p.h"

#include <QListWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Null when there is no widget or it is of another class, so callers must test the result.
QListWidget* List(const CWnd* w)
{
    return qobject_cast<QListWidget*>(w->GetWidget());
}

// Goes round the whole list, beginning after nStartAfter and testing that row last. With 5 rows
// and nStartAfter 3 the order is 4, 0, 1, 2, 3; a negative or too large start begins at row 0.
int SearchList(const QListWidget* l, int nStartAfter, LPCTSTR text, bool exact)
{
    const int n = l->count();
    if (n == 0)
        return LB_ERR;
    const QString key = afxui::QText(text);
    const int start = nStartAfter < 0 || nStartAfter >= n ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const QString item = l->item(i)->text();
        if (exact ? item.compare(key, Qt::CaseInsensitive) == 0 : item.startsWith(key, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

// Covers the null widget too, so one call is enough before l->item(i).
bool Valid(const QListWidget* l, int i)
{
    return l && i >= 0 && i < l->count();
}

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    // Silences the widget but not its model, so the view still shows the new row.
    const QSignalBlocker block(l);
    int index = l->count();
    if (GetStyle() & LBS_SORT) {
        const QString s = afxui::QText(lpszItem);
        index = 0;
        // Equal strings are passed over, so a new one lands after them: "b" added to "a", "B", "c"
        // gets index 2. The scan relies on the rows being in order already.
        while (index < l->count() && l->item(index)->text().compare(s, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    l->insertItem(index, afxui::QText(lpszItem));
    return index;
}

// Ignores LBS_SORT and puts the row where it is told; a negative index appends, and an index equal
// to the count is still accepted.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* l = List(this);
    if (!l || nIndex > l->count())
        return LB_ERR;
    const QSignalBlocker block(l);
    const int index = nIndex < 0 ? l->count() : nIndex;
    l->insertItem(index, afxui::QText(lpszItem));
    return index;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* l = List(this);
    if (!Valid(l, static_cast<int>(nIndex)))
        return LB_ERR;
    const QSignalBlocker block(l);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* l = List(this)) {
        const QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const
{
    QListWidget* l = List(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    // In single selection the current row can exist without being selected, so the selection is
    // asked; in the other modes the current row is the answer.
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        const auto selected = l->selectedItems();
        return selected.isEmpty() ? LB_ERR : l->row(selected.front());
    }
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    const QSignalBlocker block(l);
    // An index outside the list clears the selection as well; -1 is the plain request to do so and
    // reports 0.
    if (!Valid(l, nSelect)) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return nSelect == -1 ? 0 : LB_ERR;
    }
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    l->scrollToItem(l->item(nSelect));
    return nSelect;
}

// The buffer must hold GetTextLen(nIndex) + 1 bytes. A null buffer just gets the length.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    QListWidget* l = List(this);
    if (!Valid(l, nIndex))
        return LB_ERR;
    const QByteArray bytes = l->item(nIndex)->text().toUtf8();
    if (lpszBuffer) {
        std::memcpy(lpszBuffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        lpszBuffer[bytes.size()] = '\0';
    }
    return static_cast<int>(bytes.size());
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidget* l = List(this);
    if (!Valid(l, nIndex)) {
        rString.Empty();
        return;
    }
    const QByteArray bytes = l->item(nIndex)->text().toUtf8();
    rString = CString(bytes.constData(), static_cast<int>(bytes.size()));
}

int CListBox::GetTextLen(int nIndex) const
{
    QListWidget* l = List(this);
    return Valid(l, nIndex) ? static_cast<int>(l->item(nIndex)->text().toUtf8().size()) : LB_ERR;
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    QListWidget* l = List(this);
    return l ? SearchList(l, nStartAfter, lpszItem, false) : LB_ERR;
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QListWidget* l = List(this);
    return l ? SearchList(l, nIndexStart, lpszFind, true) : LB_ERR;
}

// Matches by prefix, as FindString does, and leaves the selection alone when nothing is found.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    const int i = FindString(nStartAfter, lpszItem);
    return i == LB_ERR ? LB_ERR : SetCurSel(i);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* l = List(this);
    if (!Valid(l, nIndex))
        return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<quintptr>(dwItemData));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidget* l = List(this);
    // An item that holds this same value cannot be told from a bad index; an item without data
    // gives 0.
    if (!Valid(l, nIndex))
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).value<quintptr>());
}

int CListBox::GetSel(int nIndex) const
{
    QListWidget* l = List(this);
    return Valid(l, nIndex) ? (l->item(nIndex)->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    const QSignalBlocker block(l);
    // Index -1 stands for the whole list.
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(bSelect);
        return 0;
    }
    if (!Valid(l, nIndex))
        return LB_ERR;
    l->item(nIndex)->setSelected(bSelect);
    return 0;
}

int CListBox::GetSelCount() const
{
    QListWidget* l = List(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

// Fills rgIndex in ascending order and stops at nMaxItems, so the array needs room for that many.
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    QListWidget* l = List(this);
    if (!l)
        return LB_ERR;
    int n = 0;
    for (int i = 0; i < l->count() && n < nMaxItems; ++i) {
        if (l->item(i)->isSelected())
            rgIndex[n++] = i;
    }
    return n;
}

int CListBox::GetTopIndex() const
{
    QListWidget* l = List(this);
    if (!l)
        return 0;
    // A point just inside the viewport's corner finds the first visible row; an empty list gives
    // 0.
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* l = List(this);
    if (!Valid(l, nIndex))
        return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

// Worked out from the font, the same for each row, and not measured from the items.
int CListBox::GetItemHeight(int) const
{
    QListWidget* l = List(this);
    return l ? l->fontMetrics().height() + 2 : 0;
}
