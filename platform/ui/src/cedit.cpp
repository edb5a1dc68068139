/*
 * Implements an edit control on top of whichever Qt text widget the window holds, a single-line
 * QLineEdit or a multi-line QPlainTextEdit. Apart from Create, the operations ask Line and Multi
 * which of the two is there and forward to it, so text, selection, undo history and modified flag
 * live in the Qt widget and not here. With neither widget present the editing calls change
 * nothing. Positions count QString's UTF-16 units, while GetLine hands out UTF-8 bytes.
 */
#include <afx/cedit.h>

#include "cwnd_p.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

// qobject_cast yields null for a null widget as well as for another class, so callers need only
// test the result to learn the kind of editor.
QLineEdit* Line(const CWnd* w)
{
    return qobject_cast<QLineEdit*>(w->GetWidget());
}

QPlainTextEdit* Multi(const CWnd* w)
{
    return qobject_cast<QPlainTextEdit*>(w->GetWidget());
}

} // namespace

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    if (QLineEdit* e = Line(this)) {
        const int len = static_cast<int>(e->text().size());
        if (nStartChar < 0) {
            e->deselect();
            return;
        }
        // A negative or too large end means the end of the text. With "hello", SetSel(1, -1) gives
        // end 5 and start 1, so four characters are selected.
        const int end = nEndChar < 0 || nEndChar > len ? len : nEndChar;
        const int start = std::min(nStartChar, len);
        e->setSelection(start, end - start);
    } else if (QPlainTextEdit* m = Multi(this)) {
        QTextCursor c = m->textCursor();
        const int len = static_cast<int>(m->toPlainText().size());
        c.setPosition(std::clamp(nStartChar, 0, len));
        c.setPosition(nEndChar < 0 ? len : std::min(nEndChar, len), QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (QLineEdit* e = Line(this)) {
        if (e->hasSelectedText()) {
            nStartChar = e->selectionStart();
            nEndChar = e->selectionEnd();
        } else {
            // QLineEdit reports a selection start of -1 when nothing is selected, so the caret
            // position stands in for both ends.
            nStartChar = nEndChar = e->cursorPosition();
        }
    } else if (QPlainTextEdit* m = Multi(this)) {
        const QTextCursor c = m->textCursor();
        nStartChar = c.selectionStart();
        nEndChar = c.selectionEnd();
    }
}

DWORD CEdit::GetSel() const
{
    int s = 0;
    int e = 0;
    GetSel(s, e);
    // The start goes in the low word and the end in the high word: a selection from 2 to 5 gives
    // 0x00050002. Each has 16 bits here; the two-argument form returns full ints.
    return static_cast<DWORD>(MAKELONG(s, e));
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    const QString text = QString::fromUtf8(lpszNewText ? lpszNewText : "");
    if (QLineEdit* e = Line(this))
        e->insert(text);
    else if (QPlainTextEdit* m = Multi(this))
        m->insertPlainText(text);
}

void CEdit::LimitText(int nChars)
{
    if (QLineEdit* e = Line(this)) {
        // Qt drops the selection with a new maximum; the edit keeps it.
        const int start = e->selectionStart();
        const int length = static_cast<int>(e->selectedText().size());
        e->setMaxLength(nChars > 0 ? nChars : 32767);
        // A shorter maximum cuts the text, so the selection is cut too: characters 4 to 9 selected
        // with a limit of 6 leave min(5, 6 - 4) = 2 selected.
        if (start >= 0 && length > 0)
            e->setSelection(start, std::min(length, static_cast<int>(e->text().size()) - start));
    }
}

UINT CEdit::GetLimitText() const
{
    QLineEdit* e = Line(this);
    // LimitText sets nothing on a multi-line editor, so a fixed large value is reported for it.
    return e ? static_cast<UINT>(e->maxLength()) : 0x7FFFFFFE;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (QLineEdit* e = Line(this))
        e->setReadOnly(bReadOnly);
    else if (QPlainTextEdit* m = Multi(this))
        m->setReadOnly(bReadOnly);
    else
        return FALSE;
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    return TRUE;
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    if (QLineEdit* e = Line(this))
        e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

BOOL CEdit::CanUndo() const
{
    if (QLineEdit* e = Line(this))
        return e->isUndoAvailable();
    QPlainTextEdit* m = Multi(this);
    return m && m->document()->isUndoAvailable();
}

BOOL CEdit::Undo()
{
    if (QLineEdit* e = Line(this))
        e->undo();
    else if (QPlainTextEdit* m = Multi(this))
        m->undo();
    return TRUE;
}

void CEdit::EmptyUndoBuffer()
{
    if (QPlainTextEdit* m = Multi(this))
        m->document()->clearUndoRedoStacks();
    else if (QLineEdit* e = Line(this))
        e->setText(e->text()); // a programmatic set starts a new history
}

void CEdit::Cut()
{
    if (QLineEdit* e = Line(this))
        e->cut();
    else if (QPlainTextEdit* m = Multi(this))
        m->cut();
}

void CEdit::Copy()
{
    if (QLineEdit* e = Line(this))
        e->copy();
    else if (QPlainTextEdit* m = Multi(this))
        m->copy();
}

void CEdit::Paste()
{
    if (QLineEdit* e = Line(this))
        e->paste();
    else if (QPlainTextEdit* m = Multi(this))
        m->paste();
}

void CEdit::Clear()
{
    if (QLineEdit* e = Line(this))
        e->del();
    else if (QPlainTextEdit* m = Multi(this))
        m->textCursor().removeSelectedText();
}

BOOL CEdit::GetModify() const
{
    if (QLineEdit* e = Line(this))
        return e->isModified();
    QPlainTextEdit* m = Multi(this);
    return m && m->document()->isModified();
}

void CEdit::SetModify(BOOL bModified)
{
    if (QLineEdit* e = Line(this))
        e->setModified(bModified);
    else if (QPlainTextEdit* m = Multi(this))
        m->document()->setModified(bModified);
}

int CEdit::GetLineCount() const
{
    QPlainTextEdit* m = Multi(this);
    return m ? m->document()->blockCount() : 1;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    QString line;
    if (QPlainTextEdit* m = Multi(this))
        line = m->document()->findBlockByNumber(nIndex).text();
    else if (QLineEdit* e = Line(this); e && nIndex == 0)
        line = e->text();
    const QByteArray bytes = line.toUtf8();
    // nMaxLength counts bytes, and no terminator is written: the caller must use the returned
    // count. An index past the last line finds an invalid block, hence empty text and 0.
    const int n = std::min(static_cast<int>(bytes.size()), nMaxLength);
    if (lpszBuffer && n > 0)
        std::memcpy(lpszBuffer, bytes.constData(), static_cast<std::size_t>(n));
    return n;
}

int CEdit::LineIndex(int nLine) const
{
    QPlainTextEdit* m = Multi(this);
    if (!m)
        return 0;
    if (nLine < 0)
        return m->textCursor().block().position();
    const QTextBlock b = m->document()->findBlockByNumber(nLine);
    return b.isValid() ? b.position() : -1;
}

int CEdit::LineLength(int nLine) const
{
    if (QLineEdit* e = Line(this))
        return static_cast<int>(e->text().size());
    QPlainTextEdit* m = Multi(this);
    if (!m)
        return 0;
    // Unlike in LineIndex, nLine is a character position here, not a line number, hence findBlock.
    const QTextBlock b = nLine < 0 ? m->textCursor().block() : m->document()->findBlock(nLine);
    // A block's length includes its separator, so "abc" has length 4 and gives 3.
    return b.isValid() ? b.length() - 1 : 0;
}

void CEdit::LineScroll(int nLines, int)
{
    // QPlainTextEdit's vertical scroll bar counts in lines, so nLines can be added as it is;
    // setValue holds the result in range.
    if (QPlainTextEdit* m = Multi(this))
        m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + nLines);
}
