/*
 * Converts between RTF and QTextDocument content. Reading walks the bytes once: braces save and
 * restore a formatting state, control words change it, and characters collect in a run that is
 * inserted when its format changes. InsertRtf does this in a scratch document and copies the
 * result over only on success. Writing goes the other way: RtfFromDocument makes one group per
 * text fragment while gathering fonts and colours, then puts the finished tables in front of the
 * text.
 */
#include "rtf_p.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace afxui {

namespace {

// Windows-1252 characters of 0x80..0x9F (0 where the code page has none).
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F the byte equals its Unicode number. Inside, the table decides: 0x93 is entry
// 19, the left double quote U+201C, while 0x81 has no character and becomes a question mark.
QChar FromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : u'?');
    return QChar(byte);
}

// Where the characters of the current group go: into the document, into one of the two tables, or
// nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Everything a group can change and its closing brace undoes. It is copied onto the stack at an
// opening brace, so a change inside a group never leaks out.
struct State {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // A number from the font table, not a position; -1 or a number the table lacks leaves the
    // family unset.
    int font = -1;
    int halfPoints = 0; // 0: the document's size
    int color = 0;      // 0: automatic
    int unicodeSkip = 1;
};

// Holds references to the cursor and the bytes, so both must outlive the reader.
class RtfReader {
public:
    RtfReader(QTextCursor& cursor, const QByteArray& rtf) : m_cursor(cursor), m_in(rtf) {}

    // Returns false only when groups nest deeper than kRtfMaxDepth. Input that ends early or
    // leaves groups open still succeeds with the text read so far. Text inserted before a failure
    // stays in the cursor's document, which is why InsertRtf reads into a scratch one.
    bool Run()
    {
        std::vector<State> stack;
        State state;
        // The whole text goes in as one edit.
        m_cursor.beginEditBlock();
        bool ok = true;
        for (m_pos = 0; m_pos < m_in.size() && ok;) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                Flush(state);
                if (static_cast<int>(stack.size()) >= kRtfMaxDepth) {
                    ok = false;
                    break;
                }
                stack.push_back(state);
                // A fallback count ends at a group's edge, so it cannot swallow text of the next
                // group.
                m_pendingSkip = 0;
            } else if (c == '}') {
                Flush(state);
                // Must see the state of the closing group, before the saved one replaces it.
                EndGroup(state);
                if (stack.empty())
                    break; // the end of the document's group
                state = stack.back();
                stack.pop_back();
                m_pendingSkip = 0;
            } else if (c == '\\') {
                ControlWord(state);
            } else if (c == '\r' || c == '\n') {
                // Line breaks in the source are only layout; paragraphs come from \par. They do
                // not count as fallback characters either.
                continue;
            } else {
                Character(state, FromCp1252(static_cast<unsigned char>(c)));
            }
        }
        Flush(state);
        m_cursor.endEditBlock();
        return ok;
    }

private:
    // Single entry for all characters, whether plain, hex-coded or named by a control word, so
    // skipping and destinations apply to each in the same way.
    void Character(State& state, QChar ch)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (state.destination) {
        case Destination::Text:
            // The run is cut only when a character arrives with a different format, so a series of
            // format words with no text between them makes no empty runs.
            if (m_runState.bold != state.bold || m_runState.italic != state.italic ||
                m_runState.underline != state.underline || m_runState.strike != state.strike ||
                m_runState.font != state.font || m_runState.halfPoints != state.halfPoints ||
                m_runState.color != state.color)
                Flush(state);
            if (m_run.isEmpty())
                m_runState = state;
            m_run += ch;
            break;
        case Destination::FontTable:
            // A semicolon ends the name: {\f1 Arial;} stores Arial under 1.
            if (ch == u';')
                m_fonts[m_fontIndex] = m_fontName.trimmed();
            else
                m_fontName += ch;
            break;
        case Destination::ColorTable:
            // Each semicolon closes one entry. An entry without components is stored as an invalid
            // colour, so ;\red255\green0\blue0; gives entry 0 as automatic and entry 1 as red.
            if (ch == u';') {
                m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            break;
        case Destination::Skip: break;
        }
    }

    void EndGroup(const State& state)
    {
        // Keeps a font whose name lacks the closing semicolon, without overwriting one already
        // stored under that number.
        if (state.destination == Destination::FontTable && !m_fontName.isEmpty() && !m_fonts.count(m_fontIndex))
            m_fonts[m_fontIndex] = m_fontName.trimmed();
    }

    // Inserts the characters gathered with their format.
    void Flush(const State&)
    {
        // The format comes from m_runState, the state at the run's first character, because the
        // current state may already have moved on.
        if (m_run.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(m_runState.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_runState.italic);
        format.setFontUnderline(m_runState.underline);
        format.setFontStrikeOut(m_runState.strike);
        if (const auto font = m_fonts.find(m_runState.font); font != m_fonts.end() && !font->second.isEmpty())
            format.setFontFamilies(QStringList{font->second});
        // 21 half points make 10.5 points; 0 leaves the size unset.
        if (m_runState.halfPoints > 0)
            format.setFontPointSize(m_runState.halfPoints / 2.0);
        // Index 0 is the automatic colour, and an index beyond the table or an invalid entry also
        // leaves the text colour unset.
        if (m_runState.color > 0 && m_runState.color < static_cast<int>(m_colors.size()) &&
            m_colors[m_runState.color].isValid())
            format.setForeground(m_colors[m_runState.color]);
        // Each line feed in the run is a paragraph mark. A run "a\n" splits into "a" and an empty
        // piece, which still opens the new paragraph.
        const QStringList paragraphs = m_run.split(u'\n');
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                m_cursor.insertBlock();
            if (!paragraphs[i].isEmpty())
                m_cursor.insertText(paragraphs[i], format);
        }
        m_run.clear();
    }

    // A control word or symbol after the backslash.
    void ControlWord(State& state)
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            switch (c) {
            case '\\':
            case '{':
            case '}': Character(state, QChar(c)); break;
            // The no-break space and, below, the non-breaking hyphen.
            case '~': Character(state, QChar(0x00A0)); break;
            case '_': Character(state, QChar(0x2011)); break;
            case '\r':
            case '\n': Character(state, QChar(u'\n')); break;
            // Marks a destination that readers may ignore; the rest of the group is skipped until
            // its closing brace restores the state.
            case '*': state.destination = Destination::Skip; break;
            case '\'': {
                int value = 0;
                int digits = 0;
                // Reads at most two hex digits: \'e9 gives 14 * 16 + 9 = 233, the letter é. With
                // fewer than two digits nothing is inserted.
                while (digits < 2 && m_pos < m_in.size() && std::isxdigit(static_cast<unsigned char>(m_in[m_pos]))) {
                    value = value * 16 + QByteArray(1, m_in[m_pos]).toInt(nullptr, 16);
                    ++m_pos;
                    ++digits;
                }
                if (digits == 2)
                    Character(state, FromCp1252(static_cast<unsigned char>(value)));
                break;
            }
            default: break; // \- optional hyphen and symbols we do not show
            }
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])) && word.size() < 32)
            word += m_in[m_pos++];
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
            ++m_pos; // an overlong word is cut
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
            // Only the first ten digits are added up, so the sum stays far inside long long; the
            // others are read past. The clamp below then makes it fit an int, with either sign.
            if (digits < 10)
                param = param * 10 + (m_in[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        param = std::clamp<long long>(param, -2147483647LL, 2147483647LL);
        // One space belongs to the control word as its end; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        Apply(state, word, hasParam, static_cast<int>(param));
    }

    // Unknown words fall through every test and change nothing. Words that stand for a character
    // go through Character, so inside a skipped group they produce nothing.
    void Apply(State& state, const QByteArray& word, bool hasParam, int param)
    {
        // \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !hasParam || param != 0;
        if (word == "fonttbl")
            state.destination = Destination::FontTable;
        else if (word == "colortbl")
            state.destination = Destination::ColorTable;
        else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer" ||
                 word == "headerl" || word == "headerr" || word == "footerl" || word == "footerr" || word == "object" ||
                 word == "listtable" || word == "listoverridetable" || word == "revtbl" || word == "fldinst" ||
                 word == "themedata" || word == "datastore" || word == "xmlnstbl" || word == "latentstyles" ||
                 word == "colorschememapping")
            state.destination = Destination::Skip;
        else if (state.destination == Destination::FontTable && word == "f") {
            // Inside the font table \f starts an entry; elsewhere the later test takes it as
            // choosing a font. The table case must therefore be tested first.
            m_fontIndex = param;
            m_fontName.clear();
        } else if (state.destination == Destination::ColorTable &&
                   (word == "red" || word == "green" || word == "blue")) {
            const int value = std::clamp(param, 0, 255);
            (word == "red" ? m_red : word == "green" ? m_green : m_blue) = value;
            m_colorSet = true;
        } else if (word == "par")
            Character(state, QChar(u'\n'));
        else if (word == "line")
            Character(state, QChar(QChar::LineSeparator));
        else if (word == "tab")
            Character(state, QChar(u'\t'));
        else if (word == "emdash")
            Character(state, QChar(0x2014));
        else if (word == "endash")
            Character(state, QChar(0x2013));
        else if (word == "bullet")
            Character(state, QChar(0x2022));
        else if (word == "lquote")
            Character(state, QChar(0x2018));
        else if (word == "rquote")
            Character(state, QChar(0x2019));
        else if (word == "ldblquote")
            Character(state, QChar(0x201C));
        else if (word == "rdblquote")
            Character(state, QChar(0x201D));
        else if (word == "b")
            state.bold = on;
        else if (word == "i")
            state.italic = on;
        else if (word == "ul")
            state.underline = on;
        else if (word == "ulnone")
            state.underline = false;
        else if (word == "strike")
            state.strike = on;
        else if (word == "plain") {
            // Resets the character format only; the destination and the fallback count stay.
            state.bold = state.italic = state.underline = state.strike = false;
            state.font = -1;
            state.halfPoints = 0;
            state.color = 0;
        } else if (word == "f" && hasParam)
            state.font = param;
        else if (word == "fs" && hasParam)
            state.halfPoints = std::clamp(param, 0, 3276);
        else if (word == "cf" && hasParam)
            state.color = std::max(param, 0);
        else if (word == "uc" && hasParam)
            state.unicodeSkip = std::clamp(param, 0, 10);
        else if (word == "u" && hasParam) {
            const int unit = param < 0 ? param + 65536 : param;
            Character(state, QChar(static_cast<char16_t>(unit & 0xFFFF)));
            // Set after the character has gone in, or Character would drop that very character as
            // its own fallback.
            m_pendingSkip = state.unicodeSkip;
        }
    }

    QTextCursor& m_cursor;
    const QByteArray& m_in;
    // The next unread byte.
    qsizetype m_pos = 0;
    int m_pendingSkip = 0;
    QString m_run;
    // The state when m_run got its first character; it has no meaning while the run is empty.
    State m_runState;
    std::map<int, QString> m_fonts;
    int m_fontIndex = 0;
    QString m_fontName;
    // In table order, so the number of a \cf word is the index.
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
};

QByteArray Escaped(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == u'\t') {
            // The trailing space ends the control word, so letters that follow cannot become part
            // of it; a reader consumes it.
            out += "\\tab ";
        } else if (ch == QChar::LineSeparator) {
            out += "\\line ";
        } else if (ch >= 0x20 && ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch >= 0x80 || ch < 0x20) {
            // Other control characters too, so text read from RTF goes out whole.
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<short>(ch))) + '?';
        }
    }
    return out;
}

} // namespace

// Looks at the opening bytes only, so a match does not mean that the rest can be read.
bool IsRtf(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

bool InsertRtf(QTextCursor& cursor, const QByteArray& rtf)
{
    if (!IsRtf(rtf))
        return false;
    // Read into a scratch document first so that refused input changes nothing.
    QTextDocument scratch;
    // Text without a size or family of its own then has the same defaults in the scratch document
    // as in the target.
    scratch.setDefaultFont(cursor.document() ? cursor.document()->defaultFont() : QFont());
    QTextCursor scratchCursor(&scratch);
    RtfReader reader(scratchCursor, rtf);
    if (!reader.Run())
        return false;
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    return true;
}

// Writes the characters from position from up to, but not including, to. The text is built first,
// because the fonts and colours it uses are known only once every fragment has been visited.
QByteArray RtfFromDocument(const QTextDocument& document, int from, int to)
{
    const QFont base = document.defaultFont();
    // Entry 0 is the document's default family, which \deff0 in the header refers to.
    std::vector<QString> fonts{base.family()};
    std::vector<QColor> colors;
    const auto fontIndex = [&](const QString& family) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == family)
                return static_cast<int>(i);
        fonts.push_back(family);
        return static_cast<int>(fonts.size() - 1);
    };
    // Numbers start at 1, since 0 is the automatic colour: the first colour found gets 1, and
    // meeting it again returns 1.
    const auto colorIndex = [&](const QColor& color) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == color)
                return static_cast<int>(i + 1);
        colors.push_back(color);
        return static_cast<int>(colors.size());
    };
    QByteArray body;
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1; // without the paragraph mark
        // A paragraph that only touches the range still counts. With "Hello" at 0..5 and the next
        // paragraph at 6, the range 0..6 includes that paragraph with no text, so the selected
        // paragraph mark is written as \par.
        if (blockEnd < from || blockStart > to)
            continue;
        if (!firstBlock)
            body += "\\par\n";
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the range: one at 6 with length 5 and a range of 8..20 gives 8
            // to 11, that is three characters from offset 2.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QStringList families = format.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? base.family() : families.first();
            const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : base.pointSizeF();
            QByteArray group = "{\\f" + QByteArray::number(fontIndex(family));
            // Sizes go out in half points, so 10.5 points is written as 21.
            group += "\\fs" + QByteArray::number(qRound(points * 2));
            if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
                group += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
            if (format.fontWeight() >= QFont::Bold)
                group += "\\b";
            if (format.fontItalic())
                group += "\\i";
            if (format.fontUnderline())
                group += "\\ul";
            if (format.fontStrikeOut())
                group += "\\strike";
            // Ends the last control word; without it \b and Hello would read as the single word
            // \bHello.
            group += ' ';
            group += Escaped(fragment.text().mid(start - fragment.position(), end - start));
            group += '}';
            body += group;
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil " + Escaped(fonts[i]) + ";}";
    // The lone semicolon is the automatic entry 0, which makes the numbers from colorIndex fit the
    // table.
    out += "}{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n\\pard\\plain ";
    // The tables have to stand before the text, as a reader like RtfReader looks fonts and colours
    // up while inserting runs.
    out += body;
    out += "}\n";
    return out;
}

} // namespace afxui
