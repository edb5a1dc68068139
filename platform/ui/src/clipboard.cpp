// The clipboard calls on QClipboard, and the registered formats.
#include "clipformat_p.h"

#include <win/globalmem.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
// The range 0xC000 to 0xFFFF holds 16384 names; once it is used up RegisterClipboardFormat answers
// 0.
constexpr UINT kLastRegistered = 0xFFFF;
const char kMimePrefix[] = "application/x-suite-format.";

// Registered names in the order of their numbers; lookup by the lower-case
// name. Libraries may register their formats while statics are made.
struct FormatTable {
    // Held over both the lookup and the insertion, so two threads registering the same name at
    // once get the same number.
    std::mutex mutex;
    // The index plus kFirstRegistered is the format number, so entries must not be removed or
    // reordered: the third name registered is 0xC002 for the whole run.
    std::vector<std::string> names;
    std::map<std::string, UINT> byKey;
};

FormatTable& Formats()
{
    static auto* table = new FormatTable; // used by statics at exit too
    return *table;
}

// Folds A to Z without regard to the locale and leaves other bytes as they are, so "Rich Text" and
// "RICH TEXT" give one key. The name must not be null.
std::string KeyOf(const char* name)
{
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The clipboard as this program has it open.
struct ClipboardState {
    bool open = false;
    HWND opener = nullptr;
    // What the clipboard is to hold at CloseClipboard; null while this
    // opening has changed nothing.
    std::unique_ptr<QMimeData> pending;
    // Blocks handed to SetClipboardData, by format, and the data they went
    // into: GetClipboardData gives them back while that data is the clipboard's.
    std::map<UINT, HGLOBAL> given;
    const QMimeData* published = nullptr;
    // Blocks made for GetClipboardData.
    std::vector<HGLOBAL> reads;
};

// No lock guards this state, unlike the format table, so the clipboard calls belong on the GUI
// thread, where QClipboard has to be used as well.
ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

// Runs at the next opening and in EmptyClipboard but not in CloseClipboard, so a block got from
// GetClipboardData can still be read after closing.
void FreeReads(ClipboardState& s)
{
    for (HGLOBAL h : s.reads)
        GlobalFree(h);
    s.reads.clear();
}

void FreeGiven(ClipboardState& s)
{
    for (auto& entry : s.given)
        GlobalFree(entry.second);
    s.given.clear();
    s.published = nullptr;
}

// The cast gives null both without an application object and with a plain QCoreApplication;
// neither has a clipboard.
QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

namespace afxui {

// The name is folded by KeyOf first, so the spelling used at registration does not change the
// type: "My_Data" becomes application/x-suite-format.my%5Fdata.
QString MimeTypeOf(UINT format)
{
    if (format == CF_TEXT)
        return QStringLiteral("text/plain");
    FormatTable& t = Formats();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (format < kFirstRegistered || format - kFirstRegistered >= t.names.size())
        return QString();
    // Letters and digits stand; every other byte is written as %XX, so any
    // name gives a valid MIME subtype.
    QByteArray subtype =
        QByteArray::fromStdString(KeyOf(t.names[format - kFirstRegistered].c_str())).toPercentEncoding("", "_-.");
    return QString::fromLatin1(kMimePrefix) + QString::fromLatin1(subtype);
}

bool MimeHasFormat(const QMimeData* data, UINT format)
{
    const QString type = MimeTypeOf(format);
    if (data == nullptr || type.isEmpty())
        return false;
    // Text goes through hasText rather than a lookup of the type, so whatever Qt itself can offer
    // as text counts as CF_TEXT.
    return format == CF_TEXT ? data->hasText() : data->hasFormat(type);
}

QByteArray MimeBytes(const QMimeData* data, UINT format)
{
    // An empty result can mean a missing format or a registered one with no bytes; MimeHasFormat
    // tells them apart.
    if (!MimeHasFormat(data, format))
        return QByteArray();
    if (format == CF_TEXT) {
        QByteArray text = data->text().toLocal8Bit();
        text.append('\0');
        return text;
    }
    return data->data(MimeTypeOf(format));
}

bool MimeSetBytes(QMimeData* data, UINT format, const QByteArray& bytes)
{
    const QString type = MimeTypeOf(format);
    if (type.isEmpty())
        return false;
    if (format == CF_TEXT) {
        // The text ends at its first NUL, as a reader of the block takes it.
        const int end = bytes.indexOf('\0');
        // The bytes "abc", NUL, "xy" are stored as "abc"; bytes without a NUL are taken whole.
        data->setText(QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end)));
    } else {
        data->setData(type, bytes);
    }
    return true;
}

// The caller owns the result. Null data gives an empty object, not null, so SetClipboardData can
// add to it directly.
QMimeData* CopyMimeData(const QMimeData* data)
{
    auto* copy = new QMimeData;
    if (data != nullptr) {
        for (const QString& type : data->formats())
            copy->setData(type, data->data(type));
    }
    return copy;
}

HGLOBAL GlobalFromBytes(const QByteArray& bytes)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(bytes.size()));
    if (hMem == nullptr)
        return nullptr;
    // Both branches lock exactly once, to match the one GlobalUnlock below; an empty array skips
    // the copy.
    if (!bytes.isEmpty())
        std::memcpy(GlobalLock(hMem), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    else
        GlobalLock(hMem);
    GlobalUnlock(hMem);
    return hMem;
}

QByteArray BytesOfGlobal(HGLOBAL hMem)
{
    const std::size_t size = GlobalSize(hMem);
    const auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    if (bytes == nullptr)
        return QByteArray();
    // This constructor makes a deep copy, so the result outlives the unlock and the block itself.
    QByteArray copy(bytes, static_cast<qsizetype>(size));
    GlobalUnlock(hMem);
    return copy;
}

} // namespace afxui

UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    if (lpszFormat == nullptr || *lpszFormat == '\0')
        return 0;
    FormatTable& t = Formats();
    std::lock_guard<std::mutex> lock(t.mutex);
    const std::string key = KeyOf(lpszFormat);
    auto it = t.byKey.find(key);
    if (it != t.byKey.end())
        return it->second;
    // Tested after the lookup, so names already known still get their number when the table is
    // full.
    if (kFirstRegistered + t.names.size() > kLastRegistered)
        return 0;
    const UINT format = kFirstRegistered + static_cast<UINT>(t.names.size());
    t.names.emplace_back(lpszFormat);
    t.byKey.emplace(key, format);
    return format;
}

int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount)
{
    if (lpszFormatName == nullptr || cchMaxCount <= 0)
        return 0;
    FormatTable& t = Formats();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (format < kFirstRegistered || format - kFirstRegistered >= t.names.size())
        return 0;
    const std::string& name = t.names[format - kFirstRegistered];
    // One place is kept for the NUL: "Rich Text" with cchMaxCount 5 gives "Rich" and returns 4.
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(cchMaxCount - 1));
    std::memcpy(lpszFormatName, name.data(), length);
    lpszFormatName[length] = '\0';
    return static_cast<int>(length);
}

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = State();
    if (SystemClipboard() == nullptr)
        return FALSE;
    // A second opening by the same window succeeds but is not counted, so the first CloseClipboard
    // ends both.
    if (s.open)
        return s.opener == hWndNewOwner ? TRUE : FALSE;
    s.open = true;
    s.opener = hWndNewOwner;
    s.pending.reset();
    FreeReads(s);
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    FreeReads(s);
    FreeGiven(s);
    // An empty object, unlike null, makes CloseClipboard publish even when nothing is set
    // afterwards; that is what clears the clipboard.
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& s = State();
    // The lock only tests the handle and is undone at once. On failure the block is not recorded
    // here, so it stays the caller's.
    if (!s.open || afxui::MimeTypeOf(uFormat).isEmpty() || GlobalLock(hMem) == nullptr)
        return nullptr;
    GlobalUnlock(hMem);
    if (!s.pending) {
        // Added to what the clipboard holds now.
        QClipboard* clipboard = SystemClipboard();
        // Copied because the clipboard owns its data and hands it out as const.
        s.pending.reset(afxui::CopyMimeData(clipboard ? clipboard->mimeData() : nullptr));
    }
    afxui::MimeSetBytes(s.pending.get(), uFormat, afxui::BytesOfGlobal(hMem));
    // From here on the block belongs to this state. An older block for the format is freed, unless
    // the same handle is set again, which would otherwise free the block just taken.
    auto it = s.given.find(uFormat);
    if (it != s.given.end() && it->second != hMem)
        GlobalFree(it->second);
    s.given[uFormat] = hMem;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& s = State();
    QClipboard* clipboard = SystemClipboard();
    if (!s.open || clipboard == nullptr)
        return nullptr;
    // Data set during this opening is seen before it is published.
    const QMimeData* data = s.pending ? s.pending.get() : clipboard->mimeData();
    if (!afxui::MimeHasFormat(data, uFormat))
        return nullptr;
    auto it = s.given.find(uFormat);
    // After closing, a given block is returned only while the clipboard still holds the object
    // last published; otherwise the bytes are copied into a new block, freed later by FreeReads.
    if (it != s.given.end() && (s.pending || data == s.published))
        return it->second;
    HGLOBAL hMem = afxui::GlobalFromBytes(afxui::MimeBytes(data, uFormat));
    if (hMem != nullptr)
        s.reads.push_back(hMem);
    return hMem;
}

// Needs no opening, but sees the pending data if there is some.
BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& s = State();
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return FALSE;
    const QMimeData* data = s.pending ? s.pending.get() : clipboard->mimeData();
    return afxui::MimeHasFormat(data, format) ? TRUE : FALSE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = nullptr;
    if (s.pending) {
        // Released because setMimeData takes ownership of the object.
        QMimeData* data = s.pending.release();
        QClipboard* clipboard = SystemClipboard();
        static bool watching = false;
        if (!watching) {
            // Once another program's data (or another setMimeData) replaces
            // ours, the blocks given to SetClipboardData no longer stand for it.
            watching = true;
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
                ClipboardState& state = State();
                if (clipboard->mimeData() != state.published)
                    state.published = nullptr;
            });
        }
        // Set before setMimeData, so that the handler above, which can run inside that call,
        // compares against the new object.
        s.published = data;
        clipboard->setMimeData(data);
    }
    return TRUE;
}
