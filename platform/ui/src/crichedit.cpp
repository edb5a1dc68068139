/*
 * Runs a rich edit control and its view on a QTextEdit, translating between Windows structures and
 * Qt's document, cursor and format classes. CreateRichEditWidget builds the widget and hooks up
 * the filters and signals that notify the parent; CRichEditCtrl then finds that widget through
 * Edit for each call and keeps no text itself. The event mask and last reported selection live as
 * properties on the widget, where the free functions and the control class both reach them.
 * CRichEditView wraps its own widget as a control and adds find, replace and printing, the latter
 * in the order begin, print, end.
 */
#include <afx/crichedit.h>

#include <afx/cdc.h>
#include <afx/cprintinfo.h>

#include "cwnd_p.h"
#include "qtconv_p.h"
#include "rtf_p.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QScreen>
#include <QScrollBar>
#include <QPoint>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

// Formats a rich edit keeps that a QTextCharFormat has no property for.
constexpr int kProtectedProperty = QTextFormat::UserProperty + 1;
// Kept apart from the underline and colour a link is drawn with, so FromQt can tell a link from
// text that merely looks like one.
constexpr int kLinkProperty = QTextFormat::UserProperty + 2;
constexpr char kEventMask[] = "afxRichEventMask";
// The selection the parent last heard of, so EN_SELCHANGE goes once per change.
constexpr char kLastSelection[] = "afxRichLastSelection";
// Set while an undo or redo steps over format changes: no EN_CHANGE then.
constexpr char kSteppingHistory[] = "afxRichSteppingHistory";
// Streams stop after this many bytes, so a callback that never ends cannot hang the control.
constexpr qsizetype kMaxStreamBytes = 256 * 1024 * 1024;
constexpr LONG kStreamChunk = 4096;

// Null when the window has no widget or its widget is not a QTextEdit. The callers test for this
// and return a neutral value.
QTextEdit* Edit(const CWnd* w)
{
    return qobject_cast<QTextEdit*>(w->GetWidget());
}

// Text as the control holds it: line ends become paragraph breaks.
QString FromWindowsText(QString text)
{
    // The pair has to go first. Were single '\r' characters replaced before it, "a\r\nb" would
    // turn into two paragraph breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

// Qt counts the paragraph separator that ends the last block, even in an empty document, so one is
// taken off. An empty document gives 0, and the result is also the last valid cursor position.
int Length(const QTextDocument* doc)
{
    return doc ? doc->characterCount() - 1 : 0;
}

// A twip is 1/1440 of an inch. At 96 dots per inch 720 twips give 48 pixels; 96 is also the
// fallback when there is no application or screen.
qreal TwipsToPixels(LONG twips)
{
    const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return twips * dpi / 1440.0;
}

// Reverses TwipsToPixels with the same resolution, rounding to whole twips: 48 pixels at 96 dots
// per inch give 720. Both must use the same dpi source, or tab stops would drift when read and set
// again.
LONG PixelsToTwips(qreal pixels)
{
    const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<LONG>(qRound(pixels * 1440.0 / dpi));
}

COLORREF ColorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// A widget whose mask was never set has no such property, which reads as 0, so no notification
// goes out.
DWORD EventMask(const QTextEdit* e)
{
    return e->property(kEventMask).toUInt();
}

// True when a character of [first, last) carries the protected effect.
bool AnyProtected(const QTextDocument* doc, int first, int last)
{
    // Walks the blocks that start before last and tests each fragment for overlap with the
    // half-open range. Fragments hold text but not the paragraph break, so a range covering just a
    // break counts as unprotected.
    for (QTextBlock block = doc->findBlock(first); block.isValid() && block.position() < last; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < last && fragment.position() + fragment.length() > first &&
                fragment.charFormat().property(kProtectedProperty).toBool())
                return true;
        }
    }
    return false;
}

// Whether an edit of [first, last) may go ahead: edits touching protected
// text (an insertion: inside a protected run) ask the parent with
// EN_PROTECTED when the mask has ENM_PROTECTED; a non-zero answer refuses.
bool EditAllowed(QTextEdit* e, UINT msg, WPARAM wParam, int first, int last)
{
    if (!(EventMask(e) & ENM_PROTECTED))
        return true;
    const QTextDocument* doc = e->document();
    // An insertion has an empty range and counts as touching when the characters on both sides are
    // protected. Typing at either edge of a protected run is therefore free, as is typing at
    // position 0, where nothing comes before.
    const bool touches = first < last ? AnyProtected(doc, first, last)
                                      : AnyProtected(doc, first - 1, first) && AnyProtected(doc, first, first + 1);
    if (!touches)
        return true;
    ENPROTECTED info{};
    info.msg = msg;
    info.wParam = wParam;
    info.chrg = CHARRANGE{first, last};
    return afxui::NotifyParent(e, info.nmhdr, EN_PROTECTED) == 0;
}

// The same check for the current selection, used by the commands a program calls directly, which
// do not pass through the key filter.
bool SelectionEditAllowed(QTextEdit* e, UINT msg, WPARAM wParam = 0)
{
    const QTextCursor c = e->textCursor();
    return EditAllowed(e, msg, wParam, c.selectionStart(), c.selectionEnd());
}

// Undo and redo go by edits of the text: format changes (a parent colouring
// what was typed) are stepped over with the edit before them, so an undo
// always takes back text and a redo brings the text back with its formats.
// The parent hears one EN_CHANGE at the end.
bool StepHistory(QTextEdit* e, bool bUndo)
{
    QTextDocument* doc = e->document();
    const auto available = [doc, bUndo] { return bUndo ? doc->isUndoAvailable() : doc->isRedoAvailable(); };
    if (!available())
        return false;
    // Comparing the plain text is how an edit is told from a format change, since the undo stack
    // does not say which kind a step was. Each comparison builds the whole text, so the cost grows
    // with the document.
    const QString before = doc->toPlainText();
    e->setProperty(kSteppingHistory, true);
    // Steps at least once, then goes on while the text is still the same. After typing "a" and
    // colouring it, the first undo removes the colour, the text is unchanged, and a second undo
    // removes the "a".
    do {
        bUndo ? e->undo() : e->redo();
    } while (available() && doc->toPlainText() == before);
    // A redo also brings back the format changes that followed the edit.
    while (!bUndo && doc->isRedoAvailable()) {
        const QString text = doc->toPlainText();
        e->redo();
        if (doc->toPlainText() != text) {
            e->undo(); // the next edit of the text stays to be redone
            break;
        }
    }
    // Must be cleared before the notification below and on the way out, as the textChanged handler
    // stays silent while it is set.
    e->setProperty(kSteppingHistory, false);
    if (EventMask(e) & ENM_CHANGE)
        afxui::NotifyCommand(e, EN_CHANGE);
    return true;
}

bool UndoEdit(QTextEdit* e)
{
    return StepHistory(e, true);
}

bool RedoEdit(QTextEdit* e)
{
    return StepHistory(e, false);
}

// Holds back the keys that would change protected text when the parent refuses.
class ProtectionFilter : public QObject {
public:
    explicit ProtectionFilter(QTextEdit* edit) : QObject(edit), m_edit(edit) {}

    // Returning true swallows the key, false lets the edit handle it. Each branch works out the
    // range the key would change and asks EditAllowed about it; a read-only edit changes nothing,
    // so its keys pass straight through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Undo and redo are carried out here and always swallowed. Left to the widget, the keys
        // would run its own single-step undo and bypass StepHistory.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            key->matches(QKeySequence::Undo) ? UndoEdit(m_edit) : RedoEdit(m_edit);
            return true;
        }
        const QTextCursor c = m_edit->textCursor();
        const int start = c.selectionStart();
        const int end = c.selectionEnd();
        if (key->matches(QKeySequence::Cut))
            return start != end && !EditAllowed(m_edit, WM_CUT, 0, start, end);
        if (key->matches(QKeySequence::Paste))
            return !EditAllowed(m_edit, WM_PASTE, 0, start, end);
        // Without a selection Backspace affects the character before the caret: at 5 the range is
        // 4 to 5. At 0 the range stays empty instead of going negative.
        if (key->key() == Qt::Key_Backspace)
            return !EditAllowed(m_edit, WM_KEYDOWN, VK_BACK, start == end ? std::max(0, start - 1) : start, end);
        // Without a selection Delete affects the character after the caret, so at 5 the range is 5
        // to 6. At the end of the text that range holds no character and nothing is asked.
        if (key->key() == Qt::Key_Delete)
            return !EditAllowed(m_edit, WM_KEYDOWN, VK_DELETE, start, start == end ? end + 1 : end);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return !EditAllowed(m_edit, WM_CHAR, '\r', start, end);
        const QString text = key->text();
        // Lets arrows, function keys and control shortcuts through, as they have no printable text
        // or carry the Control modifier. What remains is a character about to be typed over the
        // selection or at the caret.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !EditAllowed(m_edit, WM_CHAR, text.at(0).unicode(), start, end);
        return false;
    }

private:
    QTextEdit* m_edit;
};

// EN_MSGFILTER to the parent for each mouse button pressed in the text
// area, when the mask has ENM_MOUSEEVENTS; a non-zero answer swallows the press.
class MouseEventFilter : public QObject {
public:
    // The viewport is kept from the start: events still reach the filter
    // while the edit is being destroyed, when it is no longer a scroll area.
    MouseEventFilter(QTextEdit* edit) : QObject(edit), m_edit(edit), m_viewport(edit->viewport()) {}

    // Reacts to presses on the viewport, where a QTextEdit receives its mouse events. The type and
    // viewport are tested before the mask is read from the edit.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || watched != m_viewport ||
            !(EventMask(m_edit) & ENM_MOUSEEVENTS))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        MSGFILTER info{};
        info.msg = mouse->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                   : mouse->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                         : WM_LBUTTONDOWN;
        // buttons() holds the state of all buttons at the time of the press, the new one included,
        // so a chord sets several key flags while msg names the single button that went down.
        WPARAM keys = 0;
        if (mouse->buttons() & Qt::LeftButton)
            keys |= MK_LBUTTON;
        if (mouse->buttons() & Qt::RightButton)
            keys |= MK_RBUTTON;
        if (mouse->buttons() & Qt::MiddleButton)
            keys |= MK_MBUTTON;
        if (mouse->modifiers() & Qt::ShiftModifier)
            keys |= MK_SHIFT;
        if (mouse->modifiers() & Qt::ControlModifier)
            keys |= MK_CONTROL;
        info.wParam = keys;
        const QPoint at = mouse->position().toPoint();
        info.lParam = MAKELPARAM(at.x(), at.y());
        return afxui::NotifyParent(m_edit, info.nmhdr, EN_MSGFILTER) != 0;
    }

private:
    QTextEdit* m_edit;
    QObject* m_viewport;
};

// EN_SELCHANGE to the parent when the selection differs from the last one
// it heard of and the mask has ENM_SELCHANGE.
void SelectionMoved(QTextEdit* e)
{
    const QTextCursor c = e->textCursor();
    // The range is ordered and does not record which end the caret is on, so swapping anchor and
    // caret over the same text is no change.
    const QPoint range(c.selectionStart(), c.selectionEnd());
    if (e->property(kLastSelection).toPoint() == range)
        return;
    // Stored before the parent is told, so a handler that asks for the same selection again finds
    // no difference and does not cause a second notification. It is stored even when the mask is
    // off; turning the mask on later does not report old moves.
    e->setProperty(kLastSelection, range);
    if (!(EventMask(e) & ENM_SELCHANGE))
        return;
    SELCHANGE info{};
    info.chrg = CHARRANGE{range.x(), range.y()};
    const int length = range.y() - range.x();
    info.seltyp = length == 0 ? SEL_EMPTY : length == 1 ? SEL_TEXT : SEL_TEXT | SEL_MULTICHAR;
    afxui::NotifyParent(e, info.nmhdr, EN_SELCHANGE);
}

// A read-only rich edit still moves its caret and selects by keyboard, as
// the system's does; only editing stops.
void SetReadOnlyKeepingCaret(QTextEdit* e, bool bReadOnly)
{
    // setReadOnly assigns interaction flags of its own, so the keyboard flag has to be added after
    // it. Turning read-only off needs nothing more, since that same call brings the editing flags
    // back.
    e->setReadOnly(bReadOnly);
    if (bReadOnly)
        e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Whether merging format into [first, last) would change any character's
// format. A merge that changes nothing is left out, so it is no undo step
// (and does not cut off the redo steps after an undo).
bool ChangesFormat(const QTextDocument* doc, int first, int last, const QTextCharFormat& format)
{
    for (QTextBlock block = doc->findBlock(first); block.isValid() && block.position() < last; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= last || fragment.position() + fragment.length() <= first)
                continue;
            // Merging into a copy and comparing covers each property the format names, without a
            // list of them here. Properties the format leaves unset stay as they are and cannot
            // cause a difference.
            QTextCharFormat merged = fragment.charFormat();
            merged.merge(format);
            if (merged != fragment.charFormat())
                return true;
        }
        // A paragraph break inside the range carries the block's char format.
        if (block.position() + block.length() - 1 < last && block.position() + block.length() - 1 >= first) {
            QTextCharFormat merged = block.charFormat();
            merged.merge(format);
            if (merged != block.charFormat())
                return true;
        }
    }
    return false;
}

// The caller's cbSize tells which structure lies behind the reference. The casts to CHARFORMAT2 in
// this file depend on this test, because a smaller structure has no back colour member to read or
// write.
bool HasBackColor(const CHARFORMAT& cf)
{
    return cf.cbSize >= sizeof(CHARFORMAT2);
}

// The members of cf that dwMask names, as a format to merge.
QTextCharFormat ToQt(const CHARFORMAT& cf)
{
    QTextCharFormat format;
    if (cf.dwMask & CFM_BOLD)
        format.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC)
        format.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (cf.dwMask & CFM_UNDERLINE)
        format.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (cf.dwMask & CFM_STRIKEOUT)
        format.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
    if (cf.dwMask & CFM_PROTECTED)
        format.setProperty(kProtectedProperty, (cf.dwEffects & CFE_PROTECTED) != 0);
    // Comes after the underline step and before the colour step on purpose. The link's underline
    // wins over CFM_UNDERLINE, while a colour given in the same call still replaces the link
    // colour.
    if (cf.dwMask & CFM_LINK) {
        // A link is drawn underlined in the link colour; taking the effect
        // away gives the text back its own look.
        const bool link = (cf.dwEffects & CFE_LINK) != 0;
        format.setProperty(kLinkProperty, link);
        format.setFontUnderline(link);
        if (link)
            format.setForeground(QApplication::palette().link());
        else if (!(cf.dwMask & CFM_COLOR))
            format.setForeground(QBrush(Qt::NoBrush));
    }
    // Heights come in twips, 20 to a point, so 200 means 10 points. Zero and negative heights are
    // ignored, even when the mask names the size.
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
        format.setFontPointSize(cf.yHeight / 20.0);
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0])
        format.setFontFamilies(QStringList{QString::fromUtf8(cf.szFaceName, strnlen(cf.szFaceName, LF_FACESIZE))});
    if (cf.dwMask & CFM_COLOR) {
        if (cf.dwEffects & CFE_AUTOCOLOR)
            format.setForeground(QBrush(Qt::NoBrush)); // the control's text colour
        else
            format.setForeground(afxui::QColorOf(cf.crTextColor));
    }
    // Only the sign of the offset is used: above zero is superscript, below zero subscript. FromQt
    // accordingly gives back 1 or -1 and not the distance first passed in.
    if (cf.dwMask & CFM_OFFSET)
        format.setVerticalAlignment(cf.yOffset > 0   ? QTextCharFormat::AlignSuperScript
                                    : cf.yOffset < 0 ? QTextCharFormat::AlignSubScript
                                                     : QTextCharFormat::AlignNormal);
    if (HasBackColor(cf) && (cf.dwMask & CFM_BACKCOLOR)) {
        const auto& cf2 = static_cast<const CHARFORMAT2&>(cf);
        if (cf.dwEffects & CFE_AUTOBACKCOLOR)
            format.setBackground(QBrush(Qt::NoBrush));
        else
            format.setBackground(afxui::QColorOf(cf2.crBackColor));
    }
    return format;
}

// Every member of cf from a format over the document's default font.
void FromQt(const QTextCharFormat& format, const QFont& base, CHARFORMAT& cf)
{
    // Both values are taken before the memset, which wipes cbSize along with the rest; it is put
    // back right after.
    const UINT size = cf.cbSize;
    const bool two = HasBackColor(cf);
    DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_SIZE |
                 CFM_FACE | CFM_COLOR | CFM_OFFSET | CFM_CHARSET;
    if (two)
        mask |= CFM_BACKCOLOR;
    std::memset(static_cast<void*>(&cf), 0, two ? sizeof(CHARFORMAT2) : sizeof(CHARFORMAT));
    cf.cbSize = size;
    cf.dwMask = mask;
    // The format's own attributes, the default font's for the rest.
    const QFont font = format.font().resolve(base);
    if (font.bold())
        cf.dwEffects |= CFE_BOLD;
    if (font.italic())
        cf.dwEffects |= CFE_ITALIC;
    if (font.underline())
        cf.dwEffects |= CFE_UNDERLINE;
    if (font.strikeOut())
        cf.dwEffects |= CFE_STRIKEOUT;
    if (format.property(kProtectedProperty).toBool())
        cf.dwEffects |= CFE_PROTECTED;
    if (format.property(kLinkProperty).toBool())
        cf.dwEffects |= CFE_LINK;
    const QBrush fg = format.foreground();
    // A missing brush and a NoBrush both mean the control's own colour. ToQt writes NoBrush when a
    // colour is taken away, because merging can override a property but not remove it.
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || fg.style() == Qt::NoBrush)
        cf.dwEffects |= CFE_AUTOCOLOR;
    else
        cf.crTextColor = ColorRef(fg.color());
    // The reverse of the division in ToQt: 10.5 points become 210 twips.
    cf.yHeight = static_cast<LONG>(qRound(font.pointSizeF() * 20));
    cf.yOffset = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : format.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                                 : 0;
    cf.bCharSet = DEFAULT_CHARSET;
    const QByteArray face = font.family().toUtf8();
    // Copies at most one byte less than the array holds. The structure was zeroed above, so the
    // last byte stays zero and a long name is still terminated.
    std::strncpy(cf.szFaceName, face.constData(), LF_FACESIZE - 1);
    if (two) {
        auto& cf2 = static_cast<CHARFORMAT2&>(cf);
        cf2.wWeight = static_cast<WORD>(font.bold() ? FW_BOLD : FW_NORMAL);
        const QBrush bg = format.background();
        if (!format.hasProperty(QTextFormat::BackgroundBrush) || bg.style() == Qt::NoBrush)
            cf.dwEffects |= CFE_AUTOBACKCOLOR;
        else
            cf2.crBackColor = ColorRef(bg.color());
    }
}

// Clears the mask bits of members in which other differs from first.
DWORD SameBits(const CHARFORMAT& first, const CHARFORMAT& other)
{
    DWORD mask = first.dwMask;
    const std::pair<DWORD, DWORD> effects[] = {{CFM_BOLD, CFE_BOLD},
                                               {CFM_ITALIC, CFE_ITALIC},
                                               {CFM_UNDERLINE, CFE_UNDERLINE},
                                               {CFM_STRIKEOUT, CFE_STRIKEOUT},
                                               {CFM_PROTECTED, CFE_PROTECTED},
                                               {CFM_COLOR, CFE_AUTOCOLOR},
                                               {CFM_LINK, CFE_LINK}};
    // Colour depends on two things: the automatic flag is compared here and the value further
    // down. Automatic colour leaves the value at 0, the same as black, so the value alone could
    // not tell the two apart.
    for (const auto& [m, e] : effects)
        if ((first.dwEffects & e) != (other.dwEffects & e))
            mask &= ~m;
    if (first.yHeight != other.yHeight)
        mask &= ~CFM_SIZE;
    if (std::strncmp(first.szFaceName, other.szFaceName, LF_FACESIZE) != 0)
        mask &= ~CFM_FACE;
    if (first.crTextColor != other.crTextColor)
        mask &= ~CFM_COLOR;
    if (first.yOffset != other.yOffset)
        mask &= ~CFM_OFFSET;
    if (HasBackColor(first) &&
        static_cast<const CHARFORMAT2&>(first).crBackColor != static_cast<const CHARFORMAT2&>(other).crBackColor)
        mask &= ~CFM_BACKCOLOR;
    return mask;
}

// Collects the whole stream in memory before the document is touched. It ends at a non-zero error,
// at a callback that delivers nothing, or at the size limit; bytes read before an error are still
// returned, so the caller has to look at dwError.
QByteArray ReadStream(EDITSTREAM& es)
{
    QByteArray bytes;
    es.dwError = 0;
    if (!es.pfnCallback)
        return bytes;
    BYTE buffer[kStreamChunk];
    while (bytes.size() < kMaxStreamBytes) {
        LONG got = 0;
        es.dwError = es.pfnCallback(es.dwCookie, buffer, kStreamChunk, &got);
        if (es.dwError != 0 || got <= 0)
            break;
        // The callback reports its own count. Holding it to the chunk size keeps a count that is
        // too large from reading past the buffer.
        bytes.append(reinterpret_cast<const char*>(buffer), std::min(got, kStreamChunk));
    }
    return bytes;
}

// Sends the bytes in chunks until they are used up, or until the callback reports an error or
// takes nothing. 10000 bytes go out as 4096, 4096 and 1808 when each chunk is taken in full.
void WriteStream(EDITSTREAM& es, const QByteArray& bytes)
{
    es.dwError = 0;
    if (!es.pfnCallback)
        return;
    QByteArray chunk;
    for (qsizetype done = 0; done < bytes.size();) {
        // A copy, because the callback receives a pointer it could write through. The copy begins
        // at the first byte not yet taken, so what a callback leaves over is offered again.
        chunk = bytes.mid(done, kStreamChunk);
        LONG taken = 0;
        es.dwError = es.pfnCallback(es.dwCookie, reinterpret_cast<LPBYTE>(chunk.data()),
                                    static_cast<LONG>(chunk.size()), &taken);
        if (es.dwError != 0 || taken <= 0)
            break;
        // Advances by what was taken, but never beyond the chunk offered. If 1000 of 4096 bytes
        // are taken, the next chunk starts at byte 1000.
        done += std::min<qsizetype>(taken, chunk.size());
    }
}

} // namespace

namespace afxui {

// Sets text, read-only state and the starting selection before the signals are connected, so
// filling the widget notifies nobody. The filters are children of the edit and are deleted with
// it.
QWidget* CreateRichEditWidget(DWORD style, const QString& text, QWidget* parent)
{
    auto* rich = new QTextEdit(parent);
    rich->setPlainText(text);
    SetReadOnlyKeepingCaret(rich, style & ES_READONLY);
    rich->setProperty(kLastSelection, QPoint(0, 0));
    rich->installEventFilter(new ProtectionFilter(rich));
    rich->viewport()->installEventFilter(new MouseEventFilter(rich));
    QObject::connect(rich, &QTextEdit::textChanged, rich, [rich] {
        if ((EventMask(rich) & ENM_CHANGE) && !rich->property(kSteppingHistory).toBool())
            NotifyCommand(rich, EN_CHANGE);
    });
    // Both signals are needed: a caret can move without a selection, and a selection can change
    // without the caret. When both fire for one move, SelectionMoved drops the second because the
    // range is already stored.
    QObject::connect(rich, &QTextEdit::cursorPositionChanged, rich, [rich] { SelectionMoved(rich); });
    QObject::connect(rich, &QTextEdit::selectionChanged, rich, [rich] { SelectionMoved(rich); });
    return rich;
}

} // namespace afxui

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("RichEdit20A", "", dwStyle, rect, pParentWnd, nID);
}

// Counts characters, with one for each paragraph break, not bytes of the text as returned in a
// CString.
long CRichEditCtrl::GetTextLength() const
{
    QTextEdit* e = Edit(this);
    return e ? Length(e->document()) : 0;
}

// Lines here are the document's blocks, that is paragraphs. A long paragraph that wraps on screen
// is one line, and the other line methods number them the same way, from 0.
int CRichEditCtrl::GetLineCount() const
{
    QTextEdit* e = Edit(this);
    return e ? e->document()->blockCount() : 0;
}

// Copies the line as UTF-8 without its break and returns the number of bytes. nMaxLength is in
// bytes too, so a line with accented letters needs more room than it has characters.
int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    QTextEdit* e = Edit(this);
    if (!e || !lpszBuffer || nMaxLength <= 0)
        return 0;
    const QTextBlock block = e->document()->findBlockByNumber(nIndex);
    if (!block.isValid())
        return 0;
    const QByteArray bytes = block.text().toUtf8();
    const int n = std::min(static_cast<int>(bytes.size()), nMaxLength);
    std::memcpy(lpszBuffer, bytes.constData(), n);
    // A terminator is added when there is room left. A line of 10 bytes in a buffer of 10 comes
    // back without one, so callers must go by the returned count.
    if (n < nMaxLength)
        lpszBuffer[n] = '\0';
    return n;
}

int CRichEditCtrl::LineIndex(int nLine) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return -1;
    // A negative line means the one holding the caret. A number past the last line has no valid
    // block and gives -1.
    const QTextBlock block = nLine < 0 ? e->textCursor().block() : e->document()->findBlockByNumber(nLine);
    return block.isValid() ? block.position() : -1;
}

int CRichEditCtrl::LineFromChar(long nIndex) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    // A negative index stands for the start of the selection. An index beyond the text is pulled
    // back to its end, so it gives the last line.
    const int position = nIndex < 0 ? e->textCursor().selectionStart() : static_cast<int>(nIndex);
    return e->document()->findBlock(std::min(position, Length(e->document()))).blockNumber();
}

int CRichEditCtrl::CharFromPos(CPoint pt) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    return e->cursorForPosition(QPoint(pt.x, pt.y)).position();
}

// Returns the length of the whole line that holds the character, without its break. With the lines
// "abc" and "defgh", position 5 lies in the second line and the result is 5.
int CRichEditCtrl::LineLength(int nLine) const
{
    // As the control's message does, the argument is a character of the line.
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    const int position = nLine < 0 ? e->textCursor().position() : nLine;
    const QTextBlock block = e->document()->findBlock(std::min(position, Length(e->document())));
    return block.isValid() ? block.length() - 1 : 0;
}

void CRichEditCtrl::LineScroll(int nLines, int)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return;
    // By the lines as the document lays them out (its fonts, not the widget's):
    // the target line's top to the top, as far as the scroll range goes.
    QTextDocument* doc = e->document();
    // The target is held to existing lines before it is looked up, so a large jump up or down ends
    // at the first or last line. A negative nLines scrolls up.
    const int target = std::clamp(GetFirstVisibleLine() + nLines, 0, std::max(0, doc->blockCount() - 1));
    const QTextBlock block = doc->findBlockByNumber(target);
    QScrollBar* bar = e->verticalScrollBar();
    bar->setValue(static_cast<int>(doc->documentLayout()->blockBoundingRect(block).top()));
}

int CRichEditCtrl::GetFirstVisibleLine() const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    // The first line any part of which lies below the top of the window.
    const QTextDocument* doc = e->document();
    // The scroll bar counts in pixels of the document layout, the same coordinates
    // blockBoundingRect uses, so the two compare directly. LineScroll relies on the same match
    // when it sets the bar.
    const qreal top = e->verticalScrollBar()->value();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (doc->documentLayout()->blockBoundingRect(block).bottom() > top)
            return block.blockNumber();
    return std::max(0, doc->blockCount() - 1);
}

// Positions past the end are pulled back to it, and a negative end means the end of the text, so 0
// and -1 select everything. nStartChar becomes the anchor and nEndChar the caret.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return;
    QTextCursor c = e->textCursor();
    const int len = Length(e->document());
    if (nStartChar < 0) {
        c.clearSelection(); // a start of -1 removes the selection
    } else {
        const int end = nEndChar < 0 ? len : std::min<int>(nEndChar, len);
        c.setPosition(std::min<int>(nStartChar, len));
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    // textCursor() hands out a copy, so nothing shows until the changed cursor is set back. Doing
    // so also triggers the signals that lead to EN_SELCHANGE.
    e->setTextCursor(c);
}

// The start is never greater than the end, whichever side the caret is on. Without a selection
// both are the caret position, and without a widget both are 0.
void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (QTextEdit* e = Edit(this)) {
        nStartChar = e->textCursor().selectionStart();
        nEndChar = e->textCursor().selectionEnd();
    }
}

CString CRichEditCtrl::GetSelText() const
{
    long start = 0, end = 0;
    GetSel(start, end);
    CString text;
    GetTextRange(start, end, text);
    return text;
}

// Clamps the range to the text, with a negative nLast meaning the end; a last before first gives
// an empty string. The result counts characters, which can be fewer than the bytes stored in
// refString.
long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    refString.Empty();
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    const int len = Length(e->document());
    const int first = std::clamp(nFirst, 0, len);
    const int last = nLast < 0 ? len : std::clamp(nLast, first, len);
    QTextCursor c(e->document());
    c.setPosition(first);
    c.setPosition(last, QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    // Qt marks paragraph breaks in selected text with U+2029. One '\r' replaces each, so an index
    // into the text still matches a document position; a pair would shift what follows.
    text.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    refString = afxui::CText(text);
    return last - first;
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    // Inserting replaces the selection if there is one. The edit's own cursor is moved along by
    // the document and ends up behind the new text, which CRichEditView::OnReplaceAll depends on.
    // EN_PROTECTED is not sent from here.
    if (QTextEdit* e = Edit(this))
        e->textCursor().insertText(FromWindowsText(afxui::QText(lpszNewText)));
}

void CRichEditCtrl::HideSelection(BOOL, BOOL) {}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return FALSE;
    SetReadOnlyKeepingCaret(e, bReadOnly);
    return TRUE;
}

void CRichEditCtrl::LimitText(long) {}

BOOL CRichEditCtrl::GetModify() const
{
    QTextEdit* e = Edit(this);
    return e && e->document()->isModified();
}

void CRichEditCtrl::SetModify(BOOL bModified)
{
    if (QTextEdit* e = Edit(this))
        e->document()->setModified(bModified);
}

BOOL CRichEditCtrl::CanUndo() const
{
    QTextEdit* e = Edit(this);
    return e && e->document()->isUndoAvailable();
}

// Takes the same path as the undo key, so a call from the program also steps over format changes
// and sends a single EN_CHANGE.
BOOL CRichEditCtrl::Undo()
{
    QTextEdit* e = Edit(this);
    return e && UndoEdit(e);
}

BOOL CRichEditCtrl::CanRedo() const
{
    QTextEdit* e = Edit(this);
    return e && e->document()->isRedoAvailable();
}

BOOL CRichEditCtrl::Redo()
{
    QTextEdit* e = Edit(this);
    return e && RedoEdit(e);
}

void CRichEditCtrl::EmptyUndoBuffer()
{
    if (QTextEdit* e = Edit(this))
        e->document()->clearUndoRedoStacks();
}

// The protection check is made here because a direct call raises no key event for ProtectionFilter
// to catch. Paste and Clear do the same, while Copy changes nothing and needs no check.
void CRichEditCtrl::Cut()
{
    if (QTextEdit* e = Edit(this); e && SelectionEditAllowed(e, WM_CUT))
        e->cut();
}

void CRichEditCtrl::Copy()
{
    if (QTextEdit* e = Edit(this))
        e->copy();
}

void CRichEditCtrl::Paste()
{
    if (QTextEdit* e = Edit(this); e && SelectionEditAllowed(e, WM_PASTE))
        e->paste();
}

void CRichEditCtrl::Clear()
{
    if (QTextEdit* e = Edit(this); e && SelectionEditAllowed(e, WM_CLEAR))
        e->textCursor().removeSelectedText();
}

BOOL CRichEditCtrl::CanPaste(UINT) const
{
    QTextEdit* e = Edit(this);
    return e && !e->isReadOnly() && e->canPaste();
}

// The mask is stored on the widget, not in this object, because the filters and signal handlers
// have just the QTextEdit at hand. Returns the mask that was in force, so a caller can put it
// back.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    const DWORD old = GetEventMask();
    if (QTextEdit* e = Edit(this))
        e->setProperty(kEventMask, static_cast<uint>(dwEventMask));
    return old;
}

DWORD CRichEditCtrl::GetEventMask() const
{
    QTextEdit* e = Edit(this);
    return e ? e->property(kEventMask).toUInt() : 0;
}

// Changes the palette's Base, which a QTextEdit fills its text area with, and returns the colour
// it had before. With bSysColor set, cr is ignored and the system's window colour is used.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    QPalette palette = e->palette();
    const COLORREF old = ColorRef(palette.color(QPalette::Base));
    palette.setColor(QPalette::Base, bSysColor ? afxui::QColorOf(GetSysColor(COLOR_WINDOW)) : afxui::QColorOf(cr));
    e->setPalette(palette);
    return old;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return FALSE;
    // The document's default font carries face, size and the effects for all
    // text without formats of its own; colour is the control's text colour.
    const QTextCharFormat format = ToQt(cf);
    QTextDocument* doc = e->document();
    QFont font = doc->defaultFont();
    const QFont wanted = format.font();
    // The font is replaced when at least one font member is masked. A call that sets just the
    // colour thus leaves the document's default font alone.
    if (cf.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE)) {
        // Copies the masked attributes one at a time. Taking wanted as a whole would reset those
        // the caller did not name, as it carries defaults for them.
        if (cf.dwMask & CFM_BOLD)
            font.setBold(wanted.bold());
        if (cf.dwMask & CFM_ITALIC)
            font.setItalic(wanted.italic());
        if (cf.dwMask & CFM_UNDERLINE)
            font.setUnderline(wanted.underline());
        if (cf.dwMask & CFM_STRIKEOUT)
            font.setStrikeOut(wanted.strikeOut());
        if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
            font.setPointSizeF(cf.yHeight / 20.0);
        if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0])
            font.setFamilies(format.fontFamilies().toStringList());
        doc->setDefaultFont(font);
    }
    if ((cf.dwMask & CFM_COLOR) && !(cf.dwEffects & CFE_AUTOCOLOR)) {
        QPalette palette = e->palette();
        palette.setColor(QPalette::Text, afxui::QColorOf(cf.crTextColor));
        e->setPalette(palette);
    }
    // Fonts and palettes have no place for protection, so it goes into the format for text typed
    // next at the caret.
    if (cf.dwMask & CFM_PROTECTED) {
        QTextCharFormat current = e->currentCharFormat();
        current.setProperty(kProtectedProperty, (cf.dwEffects & CFE_PROTECTED) != 0);
        e->setCurrentCharFormat(current);
    }
    return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    QTextCharFormat format;
    // The palette colour is set as an explicit foreground so that FromQt reports its value.
    // Without this the format would have no brush and come back as automatic colour.
    format.setForeground(e->palette().color(QPalette::Text));
    FromQt(format, e->document()->defaultFont(), cf);
    return cf.dwMask;
}

// With a selection the format goes to the selected text, otherwise to what is typed at the caret.
// Members outside the mask keep their values, because both ways merge.
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return FALSE;
    QTextCursor c = e->textCursor();
    const QTextCharFormat format = ToQt(cf);
    if (c.hasSelection() && ChangesFormat(e->document(), c.selectionStart(), c.selectionEnd(), format))
        c.mergeCharFormat(format);
    if (!c.hasSelection())
        e->mergeCurrentCharFormat(format); // what is typed next
    return TRUE;
}

// Fills cf from the first piece of the selection and returns a mask of the members that are the
// same throughout. If bold and plain text are both selected, CFM_BOLD is missing from the mask and
// the bold effect in cf speaks for the first piece alone.
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    const QFont base = e->document()->defaultFont();
    const QTextCursor c = e->textCursor();
    if (!c.hasSelection()) {
        FromQt(e->currentCharFormat(), base, cf);
        return cf.dwMask;
    }
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    bool first = true;
    // The larger structure, so it has room for either cbSize the caller may use.
    CHARFORMAT2 other{};
    DWORD mask = 0;
    for (QTextBlock block = e->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (first) {
                FromQt(fragment.charFormat(), base, cf);
                mask = cf.dwMask;
                first = false;
            } else {
                // Set before each call because FromQt reads the size to decide what to clear and
                // fill.
                other.cbSize = cf.cbSize;
                FromQt(fragment.charFormat(), base, other);
                // Each piece is compared with the first, not with its neighbour. That is enough,
                // since pieces that all equal the first equal each other.
                mask &= SameBits(cf, other);
            }
        }
    }
    // No text fragment was met, for instance when the selection is a break between empty
    // paragraphs. The caret's format is then the answer, with its full mask.
    if (first)
        FromQt(e->currentCharFormat(), base, cf);
    else
        cf.dwMask = mask;
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return FALSE;
    QTextBlockFormat format;
    if (pf.dwMask & PFM_ALIGNMENT)
        format.setAlignment(pf.wAlignment == PFA_RIGHT    ? Qt::AlignRight
                            : pf.wAlignment == PFA_CENTER ? Qt::AlignHCenter
                                                          : Qt::AlignLeft);
    if (pf.dwMask & PFM_TABSTOPS) {
        QList<QTextOption::Tab> tabs;
        // Never reads beyond the array, whatever cTabCount says, and takes a negative count as
        // none. The low 24 bits of an entry are used as the position in twips. An empty list is
        // still set and removes the tabs.
        for (int i = 0; i < std::clamp<int>(pf.cTabCount, 0, MAX_TAB_STOPS); ++i)
            tabs.append(QTextOption::Tab(TwipsToPixels(pf.rgxTabs[i] & 0x00FFFFFF), QTextOption::LeftTab));
        format.setTabPositions(tabs);
    }
    QTextCursor c = e->textCursor();
    // Merges into each paragraph the selection touches, or the caret's paragraph when nothing is
    // selected. Parts not named in the mask stay as they were.
    c.mergeBlockFormat(format);
    return TRUE;
}

// Reports the paragraph that holds the caret, without comparing the others in a selection. The
// structure is cleared first, with the caller's cbSize carried over, so unused tab entries are 0.
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    const QTextBlockFormat format = e->textCursor().blockFormat();
    const UINT size = pf.cbSize;
    pf = PARAFORMAT{};
    pf.cbSize = size;
    pf.dwMask = PFM_ALIGNMENT | PFM_TABSTOPS;
    const Qt::Alignment align = format.alignment();
    pf.wAlignment = (align & Qt::AlignRight) ? PFA_RIGHT : (align & Qt::AlignHCenter) ? PFA_CENTER : PFA_LEFT;
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    pf.cTabCount = static_cast<short>(std::min<qsizetype>(tabs.size(), MAX_TAB_STOPS));
    for (int i = 0; i < pf.cTabCount; ++i)
        pf.rgxTabs[i] = PixelsToTwips(tabs[i].position);
    return pf.dwMask;
}

// Tries each start position in turn and returns the first match, or -1 with chrgText set to -1,
// -1. Searching "abcabc" for "bc" downwards from 2 finds 4 and sets the range 4 to 6; upwards from
// 4 it begins at 2 and finds 1.
long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const
{
    QTextEdit* e = Edit(this);
    if (!e || !pFindText || !pFindText->lpstrText || !pFindText->lpstrText[0])
        return -1;
    pFindText->chrgText = CHARRANGE{-1, -1};
    // The plain text has one character per position, '\n' for a paragraph
    // break, so a match may run across paragraphs.
    const QString text = e->document()->toPlainText();
    const QString what = FromWindowsText(afxui::QText(pFindText->lpstrText));
    const int len = static_cast<int>(text.size());
    const int n = static_cast<int>(what.size());
    const Qt::CaseSensitivity cs = (dwFlags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Positions outside the text are not word characters, so a word at the very start or end
    // counts as whole. The underscore does count: "cat" is not a whole word in "cat_1".
    const auto isWordChar = [&](int i) { return i >= 0 && i < len && (text[i].isLetterOrNumber() || text[i] == u'_'); };
    const auto matches = [&](int at) {
        if (QStringView(text).mid(at, n).compare(what, cs) != 0)
            return false;
        return !(dwFlags & FR_WHOLEWORD) || (!isWordChar(at - 1) && !isWordChar(at + n));
    };
    const int from = std::clamp<int>(pFindText->chrg.cpMin, 0, len);
    int found = -1;
    if (dwFlags & FR_DOWN) {
        // Forwards from cpMin; the match ends by cpMax (-1: the end).
        const int limit = pFindText->chrg.cpMax < 0 ? len : std::min<int>(pFindText->chrg.cpMax, len);
        for (int at = from; at + n <= limit && found < 0; ++at)
            if (matches(at))
                found = at;
    } else {
        // Backwards: the match ends by cpMin and starts at or after cpMax.
        const int limit = std::max<int>(pFindText->chrg.cpMax, 0);
        for (int at = from - n; at >= limit && found < 0; --at)
            if (matches(at))
                found = at;
    }
    if (found < 0)
        return -1;
    pFindText->chrgText = CHARRANGE{found, found + n};
    return found;
}

// Reads the whole stream first, so an error from the callback leaves the document untouched. Input
// asked for as RTF that does not look like RTF is inserted as plain UTF-8 text. The result is the
// number of characters put in.
long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    const QByteArray bytes = ReadStream(es);
    if (es.dwError != 0)
        return 0;
    QTextDocument* doc = e->document();
    QTextCursor c = e->textCursor();
    const bool whole = !(nFormat & SFF_SELECTION);
    if (whole)
        c.select(QTextCursor::Document);
    // The text that will remain around the insertion. With 10 characters, 4 of them selected, this
    // is 6; after inserting 7 the length is 13 and the result 13 less 6, that is 7.
    const int before = Length(doc) - (c.selectionEnd() - c.selectionStart());
    // Groups the removal and the insertion into one undo step. The block must be closed before the
    // undo on the failure path, so that the undo sees it as a finished step.
    c.beginEditBlock();
    if ((nFormat & SF_RTF) && afxui::IsRtf(bytes)) {
        c.removeSelectedText();
        if (!afxui::InsertRtf(c, bytes)) {
            c.endEditBlock();
            doc->undo(); // refused input leaves the text as it was
            es.dwError = static_cast<DWORD>(-1);
            return 0;
        }
    } else {
        c.insertText(FromWindowsText(QString::fromUtf8(bytes)));
    }
    c.endEditBlock();
    if (whole) {
        // Loading a whole text is a fresh start: it counts as unmodified and the caret goes to the
        // top. Replacing a selection keeps the modified flag and leaves the caret after the
        // inserted text.
        doc->setModified(false);
        c.setPosition(0);
    }
    e->setTextCursor(c);
    return Length(doc) - before;
}

// Builds the full output and then hands it to WriteStream, which leaves an error from the callback
// in es.dwError. The result counts the characters in the range, not the bytes written, so RTF
// markup and two-byte line ends do not show in it.
long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
    QTextEdit* e = Edit(this);
    if (!e)
        return 0;
    QTextDocument* doc = e->document();
    int from = 0;
    int to = Length(doc);
    if (nFormat & SFF_SELECTION) {
        from = e->textCursor().selectionStart();
        to = e->textCursor().selectionEnd();
    }
    QByteArray bytes;
    if (nFormat & SF_RTF) {
        bytes = afxui::RtfFromDocument(*doc, from, to);
    } else {
        QTextCursor c(doc);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        bytes = c.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")).toUtf8();
    }
    WriteStream(es, bytes);
    return to - from;
}

// ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRichEditView, CView)

BEGIN_MESSAGE_MAP(CRichEditView, CView)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

struct CRichEditView::PrintJob {
    std::unique_ptr<QTextDocument> doc; // laid out for the printer
    QPointF origin;                     // the top-left corner inside the margins
    QSizeF page;                        // the text area of one page
};

// Outlives the dialog, so the last search and its options are there for OnEditRepeat and for the
// next dialog.
struct CRichEditView::FindState {
    // Guarded because the dialog deletes itself when closed; the pointer then turns null by
    // itself.
    QPointer<QDialog> dialog;
    CString last; // the text searched last
    BOOL bNext = TRUE;
    BOOL bCase = FALSE;
    BOOL bWord = FALSE;
};

CRichEditView::CRichEditView() : m_pFind(std::make_unique<FindState>()) {}

CRichEditView::~CRichEditView()
{
    // The dialog belongs to the view's top-level window, not to the view, so it would otherwise
    // stay open after the view is gone.
    if (m_pFind && m_pFind->dialog)
        delete m_pFind->dialog.data();
}

BOOL CRichEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    // Set after the base class has run, so its own choice of class does not replace this one.
    cs.lpszClass = "RichEdit20A";
    cs.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
    return TRUE;
}

// Wraps the view's own widget and handle in m_ctrl the first time, and again if the widget has
// changed. The control and the view therefore act on the same QTextEdit, and callers should fetch
// the reference again instead of keeping it.
CRichEditCtrl& CRichEditView::GetRichEditCtrl() const
{
    if (m_ctrl.GetWidget() != GetWidget())
        CWndPrivate::Wrap(m_ctrl, GetWidget(), m_hWnd);
    return m_ctrl;
}

int CRichEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Done once the base class has accepted the window. Until the mask is set, the widget sends
    // the parent no selection or change notifications.
    GetRichEditCtrl().SetEventMask(ENM_SELCHANGE | ENM_CHANGE | ENM_SCROLL);
    return 0;
}

void CRichEditView::OnPaint()
{
    Default(); // the control paints itself
}

void CRichEditView::OnDraw(CDC*) {}

void CRichEditView::WrapChanged()
{
    if (QTextEdit* e = Edit(this))
        e->setLineWrapMode(m_nWordWrap == WrapNone ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

BOOL CRichEditView::FindText(LPCTSTR lpszFind, BOOL bCase, BOOL bWord, BOOL bNext)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    FINDTEXTEX find{};
    find.lpstrText = lpszFind;
    // Going forwards with a selection, the search starts one past its start so that the current
    // match is not found again. With 4 to 6 selected it starts at 5. Backwards it starts at 4, and
    // a match must end there or earlier.
    const LONG from = static_cast<LONG>(bNext && start != end ? start + 1 : start);
    find.chrg = bNext ? CHARRANGE{from, -1} : CHARRANGE{from, 0};
    DWORD flags = bNext ? FR_DOWN : 0;
    if (bCase)
        flags |= FR_MATCHCASE;
    if (bWord)
        flags |= FR_WHOLEWORD;
    if (ctrl.FindText(flags, &find) < 0)
        return FALSE;
    ctrl.SetSel(find.chrgText);
    return TRUE;
}

// Searches inside the selection and requires the match to fill it exactly. Using the control's
// search applies the same case and word rules as finding does, and the word test still sees the
// characters just outside the selection.
BOOL CRichEditView::SameAsSelected(LPCTSTR lpszFind, BOOL bCase, BOOL bWord) const
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    if (!lpszFind || !lpszFind[0] || start == end)
        return FALSE;
    FINDTEXTEX find{};
    find.lpstrText = lpszFind;
    find.chrg = CHARRANGE{static_cast<LONG>(start), static_cast<LONG>(end)};
    DWORD flags = FR_DOWN | (bCase ? FR_MATCHCASE : 0) | (bWord ? FR_WHOLEWORD : 0);
    return ctrl.FindText(flags, &find) == start && find.chrgText.cpMax == end;
}

void CRichEditView::OnFindNext(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord)
{
    if (!FindText(lpszFind, bCase, bWord, bNext))
        OnTextNotFound(lpszFind);
}

// Replaces the selection if it is a match, then moves to the next one in either case. The first
// press with some other text selected therefore just finds, and the user sees a match before it is
// changed.
void CRichEditView::OnReplaceSel(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord, LPCTSTR lpszReplace)
{
    if (SameAsSelected(lpszFind, bCase, bWord))
        GetRichEditCtrl().ReplaceSel(lpszReplace ? lpszReplace : "", TRUE);
    OnFindNext(lpszFind, bNext, bCase, bWord);
}

void CRichEditView::OnReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bCase, BOOL bWord)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    if (!lpszFind || !lpszFind[0]) {
        OnTextNotFound(lpszFind);
        return;
    }
    const CString replacement = lpszReplace ? lpszReplace : "";
    long start = 0, end = 0;
    // Work starts at the selection or caret and runs to the end of the text; what lies before is
    // left alone.
    ctrl.GetSel(start, end);
    const DWORD flags = FR_DOWN | (bCase ? FR_MATCHCASE : 0) | (bWord ? FR_WHOLEWORD : 0);
    bool found = false;
    // Each search starts after the text put in last, so a replacement that
    // holds the text searched for is not searched again.
    for (long from = start; from <= ctrl.GetTextLength();) {
        FINDTEXTEX find{};
        find.lpstrText = lpszFind;
        find.chrg = CHARRANGE{static_cast<LONG>(from), -1};
        if (ctrl.FindText(flags, &find) < 0)
            break;
        found = true;
        ctrl.SetSel(find.chrgText);
        ctrl.ReplaceSel(replacement, TRUE);
        long caret = 0;
        // After the replacement nothing is selected, so both values are the caret behind the new
        // text. Changing "a" to "aa" at 0 puts from at 2, and the loop moves on even though the
        // new text contains "a".
        ctrl.GetSel(caret, from);
    }
    if (!found)
        OnTextNotFound(lpszFind);
}

void CRichEditView::OnTextNotFound(LPCTSTR)
{
    QApplication::beep();
}

// Prepares the job that OnPrint draws from and sets the page count. The old job is dropped first
// and the new one stored last, so an early return leaves no job and OnPrint then draws nothing.
void CRichEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_pPrintJob.reset();
    QTextEdit* e = Edit(this);
    QPainter* painter = pDC ? pDC->GetPainter() : nullptr;
    QPaintDevice* device = painter ? painter->device() : nullptr;
    if (!e || !device || !pInfo)
        return;
    auto job = std::make_unique<PrintJob>();
    job->doc.reset(e->document()->clone());
    const qreal dpiX = device->logicalDpiX();
    const qreal dpiY = device->logicalDpiY();
    // Margins are in twips and become device dots: 720 twips at 600 dots per inch are 300 dots.
    // The two directions are worked out apart because a printer may have different resolutions for
    // them.
    const qreal left = m_rectMargin.left * dpiX / 1440.0;
    const qreal right = m_rectMargin.right * dpiX / 1440.0;
    const qreal top = m_rectMargin.top * dpiY / 1440.0;
    const qreal bottom = m_rectMargin.bottom * dpiY / 1440.0;
    job->origin = QPointF(left, top);
    // At least one inch each way, so margins larger than the paper cannot give a zero or negative
    // page size.
    job->page = QSizeF(std::max<qreal>(dpiX, device->width() - left - right),
                       std::max<qreal>(dpiY, device->height() - top - bottom));
    // Laid out in the printer's units, so point sizes keep their size on paper.
    job->doc->documentLayout()->setPaintDevice(device);
    job->doc->setPageSize(job->page);
    pInfo->SetMaxPage(static_cast<UINT>(std::max(1, job->doc->pageCount())));
    m_pPrintJob = std::move(job);
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* painter = pDC ? pDC->GetPainter() : nullptr;
    if (!m_pPrintJob || !painter || !pInfo)
        return;
    const QSizeF page = m_pPrintJob->page;
    // Pages count from 1, and the document is one tall strip. With a page height of 6000, page 3
    // begins at 12000, and the translation below moves that point up to the top margin.
    const qreal top = (pInfo->m_nCurPage - 1) * page.height();
    const QRectF area(0, top, page.width(), page.height());
    painter->save();
    painter->translate(m_pPrintJob->origin.x(), m_pPrintJob->origin.y() - top);
    // Set after the translation, so the area is in document coordinates. It keeps lines of the
    // neighbouring pages out of the margins.
    painter->setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    // The copy is drawn with black as the default text colour, so a light colour chosen for the
    // screen does not reach the paper. Text with a colour of its own keeps it.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_pPrintJob->doc->documentLayout()->draw(painter, context);
    painter->restore();
}

void CRichEditView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_pPrintJob.reset();
}

void CRichEditView::OnEditFind()
{
    ShowFindDialog(false);
}

void CRichEditView::OnEditReplace()
{
    ShowFindDialog(true);
}

// Repeats the last search with the direction and options it was made with. If there was none yet,
// the find dialog opens instead.
void CRichEditView::OnEditRepeat()
{
    if (m_pFind->last.IsEmpty())
        OnEditFind();
    else
        OnFindNext(m_pFind->last, m_pFind->bNext, m_pFind->bCase, m_pFind->bWord);
}

// Builds a modeless dialog whose buttons call the view's find and replace handlers. It starts with
// the stored options, and each button press stores the current ones again.
void CRichEditView::ShowFindDialog(bool bReplace)
{
    // One dialog at a time: another kind replaces it.
    if (m_pFind->dialog) {
        // A dialog of the wanted kind is brought to the front as it stands, with the text the user
        // has typed in it.
        if (m_pFind->dialog->property("replace").toBool() == bReplace) {
            m_pFind->dialog->raise();
            m_pFind->dialog->activateWindow();
            return;
        }
        delete m_pFind->dialog.data();
    }
    QWidget* owner = GetWidget() ? GetWidget()->window() : nullptr;
    auto* dialog = new QDialog(owner, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("afxFindReplace"));
    dialog->setProperty("replace", bReplace);
    dialog->setWindowTitle(bReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto* fields = new QFormLayout;
    auto* what = new QLineEdit(dialog);
    what->setObjectName(QStringLiteral("findWhat"));
    fields->addRow(QStringLiteral("Fi&nd what:"), what);
    QLineEdit* with = nullptr;
    if (bReplace) {
        with = new QLineEdit(dialog);
        with->setObjectName(QStringLiteral("replaceWith"));
        fields->addRow(QStringLiteral("Re&place with:"), with);
    }
    auto* word = new QCheckBox(QStringLiteral("Match &whole word only"), dialog);
    word->setObjectName(QStringLiteral("wholeWord"));
    word->setChecked(m_pFind->bWord != FALSE);
    auto* matchCase = new QCheckBox(QStringLiteral("Match &case"), dialog);
    matchCase->setObjectName(QStringLiteral("matchCase"));
    matchCase->setChecked(m_pFind->bCase != FALSE);
    fields->addRow(word);
    fields->addRow(matchCase);
    QRadioButton* up = nullptr;
    if (!bReplace) {
        up = new QRadioButton(QStringLiteral("&Up"), dialog);
        up->setObjectName(QStringLiteral("up"));
        auto* down = new QRadioButton(QStringLiteral("&Down"), dialog);
        down->setObjectName(QStringLiteral("down"));
        (m_pFind->bNext ? down : up)->setChecked(true);
        auto* direction = new QHBoxLayout;
        direction->addWidget(up);
        direction->addWidget(down);
        fields->addRow(QStringLiteral("Direction:"), direction);
    }
    auto* buttons = new QVBoxLayout;
    const auto button = [dialog, buttons](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), dialog);
        b->setObjectName(QString::fromUtf8(name));
        // Push buttons in a dialog take over the Enter key when focused unless this is off. Find
        // Next alone is made the default below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* findNext = button("&Find Next", "findNext");
    findNext->setDefault(true);
    QPushButton* replace = bReplace ? button("&Replace", "replace") : nullptr;
    QPushButton* replaceAll = bReplace ? button("Replace &All", "replaceAll") : nullptr;
    QPushButton* cancel = button("Cancel", "cancel");
    buttons->addStretch();
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The selected text (one line of it) or the last searched starts the search.
    CString start = GetRichEditCtrl().GetSelText();
    // GetSelText marks paragraph breaks with '\r', so its presence means that more than one line
    // is selected.
    if (start.IsEmpty() || start.Find('\r') >= 0)
        start = m_pFind->last;
    what->setText(QString::fromUtf8(start.GetString()));
    what->selectAll();
    const auto enable = [what, findNext, replace, replaceAll] {
        const bool any = !what->text().isEmpty();
        findNext->setEnabled(any);
        if (replace)
            replace->setEnabled(any);
        if (replaceAll)
            replaceAll->setEnabled(any);
    };
    // Run once by hand, since the signal is connected after the text was set and would not report
    // the starting state.
    enable();
    QObject::connect(what, &QLineEdit::textChanged, dialog, enable);

    // The buttons act on the view while it lives.
    const HWND view = m_hWnd;
    const auto act = [this, view, what, with, word, matchCase, up](int action) {
        if (CWnd::FromHandlePermanent(view) != this)
            return;
        const CString find = afxui::CText(what->text());
        // Stored before the action runs, so OnEditRepeat can use the search even if it finds
        // nothing. The replace dialog has no direction buttons and always goes down.
        m_pFind->last = find;
        m_pFind->bCase = matchCase->isChecked() ? TRUE : FALSE;
        m_pFind->bWord = word->isChecked() ? TRUE : FALSE;
        m_pFind->bNext = up && up->isChecked() ? FALSE : TRUE;
        const CString replacement = with ? afxui::CText(with->text()) : CString();
        if (action == 0)
            OnFindNext(find, m_pFind->bNext, m_pFind->bCase, m_pFind->bWord);
        else if (action == 1)
            OnReplaceSel(find, m_pFind->bNext, m_pFind->bCase, m_pFind->bWord, replacement);
        else
            OnReplaceAll(find, replacement, m_pFind->bCase, m_pFind->bWord);
    };
    QObject::connect(findNext, &QPushButton::clicked, dialog, [act] { act(0); });
    if (replace)
        QObject::connect(replace, &QPushButton::clicked, dialog, [act] { act(1); });
    if (replaceAll)
        QObject::connect(replaceAll, &QPushButton::clicked, dialog, [act] { act(2); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    m_pFind->dialog = dialog;
    dialog->show();
}
