// Helpers shared by the kit's sources: owned texts, numbered messages and
// traces through the veneer, the machine's default locale.
#pragma once

#include <adapterkit/stringmessage.h>

#include <cstddef>
#include <vector>
#include <initializer_list>

// Owned texts of the kit are new[] arrays; null stays null.
char* akStrDup(const char* text);
char* akStrDup(const char* text, int length);
void akFreeText(char* text);

// Logs message `number` of the connector message catalogue at `level` with
// its parameters through the veneer, and tells the installed listener.
void akLog(int number, int level, std::initializer_list<const char*> params);
void akLogInt(int number, int level, int value, const char* second = nullptr);

// A trace line through the veneer's tracing (printf format); built only
// when the veneer traces at `level` or above.
void akTrace(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool akTraceOn(int level);

// "<ISO 639>_<ISO 3166>" of the user's default locale, built once; "en_US"
// when the machine cannot tell.
const char* akDefaultLocale();

// Business objects nest once per child object, in records and in specs:
// deeper input is refused rather than exhausting the stack.
constexpr int kAkMaxNesting = 200;

// The process-wide blank text (the value of BusinessObject::BlankValue).
extern char g_akBlankText[1];

// What reading one field of a string form in UTF-8 gave: a field, the end of
// the fields (no well-formed length, or a length that runs past the text), or
// text the native reading does not take (ill-formed UTF-8, or a length that
// ends inside a surrogate pair), which a message reads through UTF-16 instead.
enum class AkField { Read, End, Other };

// Reads the field at text[pos] of UTF-8 text with the default delimiter, as
// a StringMessage of that text would: on AkField::Read its text is
// text[textStart, textEnd) and `pos` moves past it.
AkField akNextNativeField(const char* text, size_t length, size_t& pos, size_t& textStart, size_t& textEnd);

// A field's text within a message or within the text it reads: `bytes`
// bytes, not ended by NUL.
struct AkFieldView {
    const char* text;
    size_t bytes;
};

// The kit's readers of the string form take fields as views, without the
// copy into the token store.
struct StringMessageAccess {
    // Makes `message` (fresh, default delimiter, UTF-8 native code page) read
    // the fields of `text` in place: the views point into `text`, which must
    // outlive the reading, and the message is then read with nextField alone.
    // False, with the message unchanged, for text that a message reads
    // through UTF-16 instead.
    static bool readInPlace(StringMessage& message, const char* text, size_t bytes);
    // The same for the field at text[pos] of UTF-8 text with the default
    // delimiter (`length` bytes), whose fields are read in the one walk that
    // finds where it ends: on true its text is text[textStart, textEnd) and
    // `message` reads its fields. False, with the message unchanged, where
    // the field by field reading (akNextNativeField, then readInPlace) is
    // needed to tell what the text holds.
    static bool readRecordInPlace(StringMessage& message, const char* text, size_t length, size_t pos,
                                  size_t& textStart, size_t& textEnd);
    // The next field, as nextToken would give its text (up to its first NUL).
    static bool nextField(StringMessage& message, AkFieldView& field)
    {
        if (!message.m_view)
            return nextToken(message, field);
        const std::vector<size_t>& fields = message.m_tokenStarts;
        if (message.m_next >= fields.size())
            return false;
        const size_t entry = fields[message.m_next++];
        const size_t start = entry >> 32;
        field = {message.m_view + start, (entry & kViewOffsetMask) - start};
        return true;
    }
    // A field read in place is one entry of the message's token starts: the
    // offsets of its start and of its end within the text, 32 bits each, so
    // the entries of a large record take half the room they would apart.
    static constexpr size_t kMaxViewBytes = 0xFFFFFFFFu;
    static constexpr size_t kViewOffsetMask = 0xFFFFFFFFu;
    static size_t ViewField(size_t start, size_t end) { return start << 32 | end; }
    static_assert(sizeof(size_t) >= 8, "two 32-bit offsets an entry");
    static long remainingFields(const StringMessage& message);

private:
    static bool nextToken(StringMessage& message, AkFieldView& field);
};

// The UTF-16 length of UTF-8 text; false when it is not well formed.
bool akUtf8Units(const char* text, size_t bytes, size_t& units);

class BusinessObject;

// A growing new[] text that the string form's fields are written into in
// their native UTF-8 form: a field is its length in UTF-16 units, the
// delimiter 0x03, then its text. A text that is not well-formed UTF-8 is not
// written and marks the writing as failed (a StringMessage writes it instead).
class AkNativeWriter {
public:
    explicit AkNativeWriter(size_t capacity);
    ~AkNativeWriter() { delete[] m_data; }
    AkNativeWriter(const AkNativeWriter&) = delete;
    AkNativeWriter& operator=(const AkNativeWriter&) = delete;

    // One field; a null or empty text is written as "null".
    void field(const char* text);
    void boolean(int value); // "true" for 1, "false" for 0, nothing otherwise
    // A field of `bytes` bytes of well-formed text, `units` UTF-16 units long.
    void field(const char* text, size_t bytes, size_t units);
    // Bytes as they stand, not counted as units.
    void raw(const char* text, size_t bytes);
    // Fields written before (`bytes` bytes making up `units` units), again.
    void encoded(const char* text, size_t bytes, size_t units)
    {
        raw(text, bytes);
        m_units += units;
    }
    // Room for `bytes` more bytes; data() may move.
    void ensure(size_t bytes)
    {
        if (m_capacity - m_size < bytes)
            grow(bytes);
    }
    void resize(size_t bytes) { m_size = bytes; }

    bool ok() const { return !m_failed; }
    char* data() { return m_data; }
    size_t size() const { return m_size; }
    // The UTF-16 units of the fields written.
    size_t units() const { return m_units; }
    // The text, ended by NUL, for the caller to free with delete[].
    char* release();

private:
    void grow(size_t bytes);

    char* m_data;
    size_t m_size = 0;
    size_t m_capacity;
    size_t m_units = 0;
    bool m_failed = false;
};

// Writes the object's record to `out` as BusinessObject::writeTo writes it
// to a message; false when one of its texts is not well-formed UTF-8.
bool akWriteNativeRecord(const BusinessObject& object, AkNativeWriter& out);
