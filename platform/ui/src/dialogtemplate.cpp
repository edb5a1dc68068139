#include "dialogtemplate_p.h"

#include "cwnd_p.h"

#include <afx/afxres.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace afxui {

namespace {

// Bounds-checked little-endian reader over a template's bytes.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, DWORD size) : m_p(data), m_end(data + size) {}
    bool ok() const { return m_ok; }
    std::uint16_t U16()
    {
        if (!Need(2))
            return 0;
        const auto v = static_cast<std::uint16_t>(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        return v;
    }
    std::uint32_t U32()
    {
        if (!Need(4))
            return 0;
        const std::uint32_t v = static_cast<std::uint32_t>(m_p[0]) | (static_cast<std::uint32_t>(m_p[1]) << 8) |
                                (static_cast<std::uint32_t>(m_p[2]) << 16) | (static_cast<std::uint32_t>(m_p[3]) << 24);
        m_p += 4;
        return v;
    }
    std::uint8_t U8()
    {
        if (!Need(1))
            return 0;
        return *m_p++;
    }
    short I16() { return static_cast<short>(U16()); }
    CString Str()
    {
        const std::uint16_t n = U16();
        if (!Need(n))
            return CString();
        CString s(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        return s;
    }

private:
    bool Need(std::size_t n)
    {
        if (!m_ok || static_cast<std::size_t>(m_end - m_p) < n) {
            m_ok = false;
            return false;
        }
        return true;
    }
    const BYTE* m_p;
    const BYTE* m_end;
    bool m_ok = true;
};

constexpr std::uint16_t kLayoutVersion = 1;

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const BYTE* data, DWORD size)
{
    if (!data)
        return std::nullopt;
    TemplateReader r(data, size);
    if (r.U16() != kLayoutVersion)
        return std::nullopt;
    DialogTemplate t;
    t.extended = (r.U16() & 1) != 0;
    t.style = r.U32();
    t.exStyle = r.U32();
    t.helpId = r.U32();
    t.x = r.I16();
    t.y = r.I16();
    t.cx = r.I16();
    t.cy = r.I16();
    t.menuId = r.U32();
    t.pointSize = r.U16();
    t.weight = r.U16();
    t.italic = r.U8() != 0;
    t.fontFace = r.Str();
    t.caption = r.Str();
    t.className = r.Str();
    const std::uint16_t count = r.U16();
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        DialogItemTemplate item;
        item.id = r.U32();
        item.style = r.U32();
        item.exStyle = r.U32();
        item.helpId = r.U32();
        item.x = r.I16();
        item.y = r.I16();
        item.cx = r.I16();
        item.cy = r.I16();
        item.className = r.Str();
        item.text = r.Str();
        t.items.push_back(std::move(item));
    }
    if (!r.ok())
        return std::nullopt;
    return t;
}

namespace {

// Reads the Windows layout: words, UTF-16 strings, ordinals.
class MemoryReader {
public:
    explicit MemoryReader(const BYTE* p) : m_start(p), m_p(p) {}
    WORD Word()
    {
        const WORD v = static_cast<WORD>(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        return v;
    }
    DWORD DWord()
    {
        const DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    CString String()
    {
        QString s;
        for (WORD c = Word(); c != 0; c = Word())
            s += QChar(c);
        const QByteArray bytes = s.toUtf8();
        return CString(bytes.constData(), static_cast<int>(bytes.size()));
    }
    // A name or an ordinal (0xFFFF followed by the number); ordinal -1 for a name.
    CString NameOrOrdinal(int& ordinal)
    {
        ordinal = -1;
        const WORD first = static_cast<WORD>(m_p[0] | (m_p[1] << 8));
        if (first == 0xFFFF) {
            Word();
            ordinal = Word();
            return CString();
        }
        return String();
    }
    void AlignDWord()
    {
        while ((m_p - m_start) % 4)
            ++m_p;
    }
    void Skip(std::size_t n) { m_p += n; }

private:
    const BYTE* m_start;
    const BYTE* m_p;
};

} // namespace

std::optional<DialogTemplate> ParseMemoryTemplate(const void* data)
{
    if (!data)
        return std::nullopt;
    MemoryReader r(static_cast<const BYTE*>(data));
    DialogTemplate t;
    t.style = r.DWord();
    t.exStyle = r.DWord();
    const WORD count = r.Word();
    t.x = static_cast<short>(r.Word());
    t.y = static_cast<short>(r.Word());
    t.cx = static_cast<short>(r.Word());
    t.cy = static_cast<short>(r.Word());
    int ordinal = -1;
    r.NameOrOrdinal(ordinal);
    if (ordinal >= 0)
        t.menuId = static_cast<UINT>(ordinal);
    t.className = r.NameOrOrdinal(ordinal);
    t.caption = r.String();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Word();
        t.fontFace = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignDWord();
        DialogItemTemplate item;
        item.style = r.DWord();
        item.exStyle = r.DWord();
        item.x = static_cast<short>(r.Word());
        item.y = static_cast<short>(r.Word());
        item.cx = static_cast<short>(r.Word());
        item.cy = static_cast<short>(r.Word());
        const WORD id = r.Word();
        item.id = id == 0xFFFF ? static_cast<UINT>(-1) : id;
        item.className = r.NameOrOrdinal(ordinal);
        static constexpr const char* kAtoms[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
        if (ordinal >= 0x80 && ordinal <= 0x85)
            item.className = kAtoms[ordinal - 0x80];
        item.text = r.NameOrOrdinal(ordinal);
        if (ordinal >= 0)
            item.text.Format("#%d", ordinal);
        r.Skip(r.Word()); // creation data
        t.items.push_back(std::move(item));
    }
    return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(UINT nID)
{
    const ResourceEntry* entry = AfxFindResource(AfxGetResourceHandle(), RT_DIALOG, nID);
    if (!entry)
        return std::nullopt;
    return ParseDialogTemplate(entry->data, entry->size);
}

QFont DialogFont(const DialogTemplate& t)
{
    QFont font = QApplication::font();
    if (t.pointSize > 0)
        font.setPointSize(t.pointSize);
    // Faces of the Windows dialog fonts are not installed here; the
    // application's family at the template's size keeps the proportions.
    if (t.weight >= 600)
        font.setBold(true);
    font.setItalic(t.italic);
    return font;
}

void DialogBaseUnits(const QFont& font, int& baseX, int& baseY)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX = std::max(1, (width / 26 + 1) / 2);
    baseY = std::max(1, fm.height());
}

int DluToPixelsX(int dlu, int baseX)
{
    return (dlu * baseX + 2) / 4;
}

int DluToPixelsY(int dlu, int baseY)
{
    return (dlu * baseY + 4) / 8;
}

namespace {

// True when a text has an access key: an "&" before a character ("&&" shows an "&").
bool HasMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QChar('&'))
            continue;
        if (text[i + 1] != QChar('&'))
            return true;
        ++i;
    }
    return false;
}

// A text static's access key ("&Server:") moves the focus to the control
// after it in tab order: that control becomes the label's Qt buddy, and the
// label shows its key underlined.
void GiveLabelsTheirControls(const std::vector<std::pair<QWidget*, const DialogItemTemplate*>>& made)
{
    for (std::size_t i = 0; i < made.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(made[i].first);
        const DialogItemTemplate& item = *made[i].second;
        const DWORD type = item.style & SS_TYPEMASK;
        const bool text =
            type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
        const QString caption = QString::fromUtf8(static_cast<LPCTSTR>(item.text));
        if (!label || !text || (item.style & SS_NOPREFIX) || !HasMnemonic(caption))
            continue;
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            QWidget* next = made[j].first;
            if ((next->focusPolicy() & Qt::TabFocus) || next->focusProxy()) {
                label->setBuddy(next);
                label->setText(caption);
                break;
            }
        }
    }
}

} // namespace

bool BuildDialogControls(const DialogTemplate& t, QWidget* dialog, int& baseX, int& baseY)
{
    std::vector<std::pair<QWidget*, const DialogItemTemplate*>> made;
    const QFont font = DialogFont(t);
    dialog->setFont(font);
    DialogBaseUnits(font, baseX, baseY);
    for (const DialogItemTemplate& item : t.items) {
        QWidget* w = CreateClassWindow(item.className, item.style, item.exStyle, item.text, dialog, item.id, true);
        if (!w) {
            // A control that cannot be made fails the dialog, unless the template says to go on without it.
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        const int x = DluToPixelsX(item.x, baseX);
        const int y = DluToPixelsY(item.y, baseY);
        const int cx = DluToPixelsX(item.cx, baseX);
        int cy = DluToPixelsY(item.cy, baseY);
        // A combo box's template height includes its drop-down list.
        if (qobject_cast<QComboBox*>(w))
            cy = std::min(cy, w->sizeHint().height());
        w->setGeometry(x, y, cx, cy);
        if (!(item.style & WS_VISIBLE))
            w->hide();
        if (item.style & WS_DISABLED)
            w->setEnabled(false);
        made.emplace_back(w, &item);
    }
    GiveLabelsTheirControls(made);
    dialog->resize(DluToPixelsX(t.cx, baseX), DluToPixelsY(t.cy, baseY));
    return true;
}

} // namespace afxui
