/*
 * Implements the combo box control over QComboBox, with text going in and out as UTF-8. Methods
 * fetch the Qt widget through Combo and report CB_ERR, FALSE or nothing done when it is missing.
 * Changes to the list and the selection block the box's signals, so handlers connected to them do
 * not take the program's changes for the user's. Edit field operations work on the line edit,
 * which only an editable box has.
 */
#include <afx/ccombobox.h>

#include "cwnd_p.h"
#include "qtconv_p.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>

#include <cstring>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

QComboBox* Combo(const CWnd* w)
{
    return qobject_cast<QComboBox*>(w->GetWidget());
}

// Case-insensitive search after nStartAfter, wrapping once around the list.
int SearchCombo(const QComboBox* c, int nStartAfter, LPCTSTR text, bool exact)
{
    const int n = c->count();
    if (n == 0)
        return CB_ERR;
    const QString key = afxui::QText(text);
    // Searching 5 items after index 3 visits 4, 0, 1, 2, 3, so the starting item itself is tried
    // last. A negative or too large index starts at 0.
    const int start = nStartAfter < 0 || nStartAfter >= n ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const QString item = c->itemText(i);
        if (exact ? item.compare(key, Qt::CaseInsensitive) == 0 : item.startsWith(key, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    const QSignalBlocker block(c);
    int index = c->count();
    if (GetStyle() & CBS_SORT) {
        const QString s = afxui::QText(lpszString);
        index = 0;
        // Finds the place after all items that sort before or equal to the new one, ignoring case:
        // "b" added to "a", "B", "c" goes to index 2. This relies on the list being in order
        // already.
        while (index < c->count() && c->itemText(index).compare(s, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    c->insertItem(index, afxui::QText(lpszString));
    // Qt selects the first item put into an empty box. An editable box is set back to no
    // selection, or the item's text would appear in its edit field.
    if (c->isEditable() && c->count() == 1)
        c->setCurrentIndex(-1);
    return index;
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    if (!c || nIndex > c->count())
        return CB_ERR;
    const QSignalBlocker block(c);
    // A negative index appends, as does one equal to the count. The position is taken as given,
    // even in a box with CBS_SORT.
    const int index = nIndex < 0 ? c->count() : nIndex;
    c->insertItem(index, afxui::QText(lpszString));
    return index;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* c = Combo(this);
    if (!c || static_cast<int>(nIndex) >= c->count())
        return CB_ERR;
    const QSignalBlocker block(c);
    c->removeItem(static_cast<int>(nIndex));
    // The result is the number of items left, not the index removed.
    return c->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* c = Combo(this)) {
        const QSignalBlocker block(c);
        c->clear();
        if (c->isEditable())
            c->setEditText(QString());
    }
}

int CComboBox::GetCount() const
{
    QComboBox* c = Combo(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    // An editable box whose text no longer matches its item has no selection.
    if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex()))
        return CB_ERR;
    return c->currentIndex();
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    const QSignalBlocker block(c);
    // An index out of range clears the selection and the edit text. CB_ERR is therefore also the
    // normal result of SetCurSel(-1).
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    const QByteArray bytes = c->itemText(nIndex).toUtf8();
    // The buffer must hold GetLBTextLen() + 1 bytes, as no size is passed to check against. A null
    // buffer just returns the length, which leaves out the terminator.
    if (lpszText) {
        std::memcpy(lpszText, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        lpszText[bytes.size()] = '\0';
    }
    return static_cast<int>(bytes.size());
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) {
        rString.Empty();
        return;
    }
    const QByteArray bytes = c->itemText(nIndex).toUtf8();
    rString = CString(bytes.constData(), static_cast<int>(bytes.size()));
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    // Counts UTF-8 bytes, not characters, to agree with GetLBText: "é" gives 2 and needs a buffer
    // of 3.
    return static_cast<int>(c->itemText(nIndex).toUtf8().size());
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    QComboBox* c = Combo(this);
    return c ? SearchCombo(c, nStartAfter, lpszString, false) : CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* c = Combo(this);
    return c ? SearchCombo(c, nIndexStart, lpszFind, true) : CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    const int i = FindString(nStartAfter, lpszString);
    // The first item that starts with the text is selected; when none does, the present selection
    // stays.
    return i == CB_ERR ? CB_ERR : SetCurSel(i);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    // Stored as quintptr, the type GetItemData reads back; an item that was never given data reads
    // as 0.
    c->setItemData(nIndex, QVariant::fromValue<quintptr>(dwItemData));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* c = Combo(this);
    // The error is all bits set, so it cannot be told from an item whose data is that same value.
    if (!c || nIndex < 0 || nIndex >= c->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex).value<quintptr>());
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* c = Combo(this);
    if (!c || !c->lineEdit())
        return FALSE;
    // Zero or less restores 32767, the default limit of a QLineEdit.
    c->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}

DWORD CComboBox::GetEditSel() const
{
    QComboBox* c = Combo(this);
    QLineEdit* e = c ? c->lineEdit() : nullptr;
    if (!e)
        return static_cast<DWORD>(CB_ERR);
    // Without a selection both ends are the cursor position. The start goes into the low word and
    // the end into the high word: characters 1 and 2 selected give 1 and 3, or 0x00030001.
    const int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int end = e->hasSelectedText() ? e->selectionEnd() : s;
    return static_cast<DWORD>(MAKELONG(s, end));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    QComboBox* c = Combo(this);
    QLineEdit* e = c ? c->lineEdit() : nullptr;
    if (!e)
        return FALSE;
    const int len = static_cast<int>(e->text().size());
    if (nStartChar < 0) {
        e->deselect();
        return TRUE;
    }
    // setSelection takes a start and a length, and both ends are first cut to the text. In a text
    // of 5, (2, -1) selects 3 characters from position 2. A negative start was handled above and
    // only removes the selection.
    const int end = nEndChar < 0 ? len : std::min(nEndChar, len);
    e->setSelection(std::min(nStartChar, len), end - std::min(nStartChar, len));
    return TRUE;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (QComboBox* c = Combo(this)) {
        if (bShowIt)
            c->showPopup();
        else
            c->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    QComboBox* c = Combo(this);
    return c && c->view() && c->view()->isVisible();
}

int CComboBox::SetDroppedWidth(UINT nWidth)
{
    QComboBox* c = Combo(this);
    if (!c || !c->view())
        return CB_ERR;
    // This is a lower bound, so the list may still open wider than nWidth.
    c->view()->setMinimumWidth(static_cast<int>(nWidth));
    return static_cast<int>(nWidth);
}

void CComboBox::Clear()
{
    if (QComboBox* c = Combo(this); c && c->lineEdit())
        c->lineEdit()->del();
}

void CComboBox::Copy()
{
    // Only an editable box has a line edit; for a plain drop-down list the clipboard calls do
    // nothing.
    if (QComboBox* c = Combo(this); c && c->lineEdit())
        c->lineEdit()->copy();
}

void CComboBox::Cut()
{
    if (QComboBox* c = Combo(this); c && c->lineEdit())
        c->lineEdit()->cut();
}

void CComboBox::Paste()
{
    if (QComboBox* c = Combo(this); c && c->lineEdit())
        c->lineEdit()->paste();
}
