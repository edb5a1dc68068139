#include <adapterkit/stringmessage.h>
#include <adapterkit/qvmsgformat.h>

#include "akinternal.h"

#include <win/codepage.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const int StringMessage::defaultSize = 1024;

namespace {
void LogEncodingError()
{
    akLog(80014, QvMsgFormat::RZD_FATAL, {"null"});
}

size_t Utf16Length(const char16_t* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

// The length of the well-formed UTF-8 sequence that starts at s[i] (a
// non-ASCII lead byte), or 0 when it is ill-formed or cut off by the end.
size_t SequenceLength(const unsigned char* s, size_t n, size_t i)
{
    const unsigned char b = s[i];
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (n - i - 1 < need)
        return 0;
    for (size_t k = 1; k <= need; ++k) {
        const unsigned char c = s[i + k];
        if (c < lo || c > hi)
            return 0;
        lo = 0x80;
        hi = 0xBF;
    }
    return need + 1;
}

bool AsciiWord(const unsigned char* s)
{
    std::uint64_t word;
    std::memcpy(&word, s, 8);
    return (word & 0x8080808080808080ull) == 0;
}

// A short text's copy through the C library: copied inline, a copy of a
// length the compiler knows to be small becomes a slow string instruction.
void CopyText(char* to, const char* from, size_t n)
{
    asm("" : "+r"(n));
    std::memcpy(to, from, n);
}

// Copies a field's text into a writer that has room for at least 32 bytes
// at `to`. A text of up to 32 bytes whose 32 bytes from `from` lie in one
// page (so that reading past its end cannot fault) is moved as two 16-byte
// blocks whatever its length: the bytes after the text are written over by
// what follows it. Longer texts go through the C library's copy.
#if defined(__SSE2__)
// The blocks may read past the text's end: the address sanitizer would take
// that for an overflow, so it does not check them here.
__attribute__((no_sanitize("address"))) inline void CopyFieldText(char* to, const char* from, size_t n)
{
    if (n <= 32 && (reinterpret_cast<std::uintptr_t>(from) & 4095) <= 4096 - 32) {
        // The compiler is not to judge the reads by the text it sees (a
        // literal of six bytes): they stay within the page, not the text.
        asm("" : "+r"(from));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), high);
        return;
    }
    CopyText(to, from, n);
}
#else
inline void CopyFieldText(char* to, const char* from, size_t n)
{
    CopyText(to, from, n);
}
#endif

// Four words at once: long runs of ASCII (most of a large record) are
// passed 32 bytes a step.
bool AsciiBlock(const unsigned char* s)
{
    std::uint64_t w[4];
    std::memcpy(w, s, sizeof w);
    return ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) == 0;
}

bool AsciiText(const char* text, size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (; n - i >= 8; i += 8) {
        if (!AsciiWord(s + i))
            return false;
    }
    for (; i < n; ++i) {
        if (s[i] >= 0x80)
            return false;
    }
    return true;
}

// The bytes of a NUL-ended text, and how many of them come before its first
// non-ASCII byte (all of them for ASCII text), found in one pass over it
// instead of a length scan and then an ASCII scan.
#if defined(__SSE2__)
// Reads 16-byte aligned blocks, which never reach into a page the text does
// not, but may read bytes before its start and after its end; the address
// sanitizer would take those for overflows, so it does not check them here.
__attribute__((no_sanitize("address"))) size_t MeasureText(const char* text, size_t& asciiBytes)
{
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    const unsigned skip = static_cast<unsigned>(at & 15);
    const auto* block = reinterpret_cast<const __m128i*>(at - skip);
    const __m128i zeros = _mm_setzero_si128();
    __m128i bytes = _mm_load_si128(block);
    // Bit k: byte k of the block is NUL / has its top bit set; the bytes
    // before the text are dropped.
    unsigned nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zeros))) >> skip << skip;
    unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes)) >> skip << skip;
    const char* firstHigh = nullptr;
    while (nul == 0) {
        if (high != 0 && !firstHigh)
            firstHigh = reinterpret_cast<const char*>(block) + __builtin_ctz(high);
        bytes = _mm_load_si128(++block);
        nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zeros)));
        high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    }
    const auto end = static_cast<unsigned>(__builtin_ctz(nul));
    high &= (1u << end) - 1;
    if (high != 0 && !firstHigh)
        firstHigh = reinterpret_cast<const char*>(block) + __builtin_ctz(high);
    const auto length = static_cast<size_t>(reinterpret_cast<const char*>(block) + end - text);
    asciiBytes = firstHigh ? static_cast<size_t>(firstHigh - text) : length;
    return length;
}
#else
size_t MeasureText(const char* text, size_t& asciiBytes)
{
    const size_t bytes = std::strlen(text);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    asciiBytes = 0;
    while (asciiBytes < bytes && s[asciiBytes] < 0x80)
        ++asciiBytes;
    return bytes;
}
#endif

// How far a walk over UTF-8 text got: the units asked for, the end of the
// text first, or text the walk does not take (ill-formed, or a count that
// ends inside a surrogate pair), which the general UTF-16 path handles.
enum class Walk { Done, Short, Other };

// Moves `at` past `units` UTF-16 units of well-formed UTF-8 in s[0, n).
Walk SkipUnits(const unsigned char* s, size_t n, size_t& at, size_t units)
{
    size_t i = at;
    while (units > 0) {
        if (i >= n)
            return Walk::Short;
        // An ASCII run: 32 bytes a step, then up to the next non-ASCII byte
        // of a word read from the text (which goes on at least that far),
        // each byte one unit. Tried only at an ASCII byte: within a run of
        // non-ASCII letters it would fail at every step.
        if (s[i] < 0x80) {
            if (units >= 32 && n - i >= 32 && AsciiBlock(s + i)) {
                i += 32;
                units -= 32;
                continue;
            }
            size_t run = 1;
            if (n - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, s + i, 8);
                word &= 0x8080808080808080ull;
                run = word != 0 ? static_cast<size_t>(std::countr_zero(word)) / 8 : 8;
                run = std::min(run, units);
            }
            i += run;
            units -= run;
            continue;
        }
        // Two-byte sequences (Latin letters with marks) are the most common.
        if (s[i] >= 0xC2 && s[i] <= 0xDF && n - i >= 2 && (s[i + 1] & 0xC0) == 0x80) {
            i += 2;
            --units;
            continue;
        }
        const size_t len = SequenceLength(s, n, i);
        const size_t width = len == 4 ? 2 : 1;
        if (len == 0 || width > units)
            return Walk::Other;
        units -= width;
        i += len;
    }
    at = i;
    return Walk::Done;
}

// The UTF-16 length of a UTF-8 text; false when it is not well formed.
bool Utf8Units(const char* text, size_t n, size_t& units)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    units = 0;
    size_t i = 0;
    while (i < n) {
        // A word is tried only at an ASCII byte: within a run of non-ASCII
        // letters it would fail at every step.
        if (s[i] < 0x80) {
            if (n - i >= 8 && AsciiWord(s + i)) {
                i += 8;
                units += 8;
            } else {
                ++i;
                ++units;
            }
            continue;
        }
        // Two-byte sequences (Latin letters with marks) are the most common.
        if (s[i] >= 0xC2 && s[i] <= 0xDF && n - i >= 2 && (s[i + 1] & 0xC0) == 0x80) {
            i += 2;
            ++units;
            continue;
        }
        const size_t len = SequenceLength(s, n, i);
        if (len == 0)
            return false;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return true;
}

// The same for a text ended by NUL at text[n]. An ASCII run is passed up to
// its next non-ASCII byte from a word read at once: past the text's end when
// the word lies in one page (so the read cannot fault), its bytes from the
// NUL on not counted. The address sanitizer would take those reads for
// overflows, so it does not check them here.
__attribute__((no_sanitize("address"))) bool Utf8UnitsNulEnded(const char* text, size_t n, size_t& units)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    units = 0;
    size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            size_t run = 1;
            if (n - i >= 8 || (reinterpret_cast<std::uintptr_t>(s + i) & 4095) <= 4096 - 8) {
                std::uint64_t word;
                const unsigned char* from = s + i;
                // Not to be judged by the text the compiler sees: the read
                // stays within the page, not the text.
                asm("" : "+r"(from));
                std::memcpy(&word, from, 8);
                word &= 0x8080808080808080ull;
                run = word != 0 ? static_cast<size_t>(std::countr_zero(word)) / 8 : 8;
                run = std::min(run, n - i);
            }
            i += run;
            units += run;
            continue;
        }
        if (s[i] >= 0xC2 && s[i] <= 0xDF && n - i >= 2 && (s[i + 1] & 0xC0) == 0x80) {
            i += 2;
            ++units;
            continue;
        }
        const size_t len = SequenceLength(s, n, i);
        if (len == 0)
            return false;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return true;
}

// Reads a field's length at s[pos]: blanks, an optional sign, then digits,
// ended by the delimiter. False when the length is not well formed, is
// negative or zero, or is longer than the text after it.
bool ParseLength(const unsigned char* s, size_t length, size_t pos, char delimiter, size_t& textStart, size_t& n)
{
    // A length is digits with blanks and a sign at most: anything else
    // before the delimiter ends the parse, so the scan stops there.
    size_t delim = pos;
    while (delim < length && ((s[delim] >= '0' && s[delim] <= '9') || s[delim] == ' ' || s[delim] == '\t' ||
                              s[delim] == '+' || s[delim] == '-'))
        ++delim;
    if (delim == length || delim == pos || static_cast<char>(s[delim]) != delimiter)
        return false;
    size_t p = pos;
    while (p < delim && (s[p] == ' ' || s[p] == '\t'))
        ++p;
    bool negative = false;
    if (p < delim && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    textStart = delim + 1;
    const size_t remaining = length - textStart;
    n = 0;
    bool digits = p < delim;
    for (; p < delim; ++p) {
        if (s[p] < '0' || s[p] > '9') {
            digits = false;
            break;
        }
        n = n * 10 + static_cast<size_t>(s[p] - '0');
        if (n > remaining)
            break;
    }
    return digits && p == delim && !negative && n != 0 && n <= remaining;
}

// With a delimiter that cannot be part of a length, a length of bare digits
// is read in one step; anything else takes the general parse.
bool PlainDelimiter(char delimiter)
{
    return (delimiter < '0' || delimiter > '9') && delimiter != ' ' && delimiter != '\t' && delimiter != '+' &&
           delimiter != '-';
}

// Reads a length of bare digits at s[pos] ended by the delimiter; `start` is
// the byte after the delimiter. Stops at a length longer than the text, which
// every caller refuses.
inline __attribute__((always_inline)) bool ReadBareLength(const unsigned char* s, size_t length, size_t pos,
                                                          char delimiter, size_t& n, size_t& start)
{
    // Most lengths are one or two digits. With 16 bytes or more left the
    // loop below cannot stop early on a length longer than the text before
    // its second digit, so reading them directly gives what it gives.
    if (pos < length && length - pos >= 16) {
        const unsigned first = s[pos] - static_cast<unsigned>('0');
        if (first < 10) {
            if (static_cast<char>(s[pos + 1]) == delimiter) {
                n = first;
                start = pos + 2;
                return true;
            }
            const unsigned second = s[pos + 1] - static_cast<unsigned>('0');
            if (second < 10 && static_cast<char>(s[pos + 2]) == delimiter) {
                n = first * 10 + second;
                start = pos + 3;
                return true;
            }
        }
    }
    n = 0;
    size_t p = pos;
    while (p < length && s[p] >= '0' && s[p] <= '9' && n <= length) {
        n = n * 10 + static_cast<size_t>(s[p] - '0');
        ++p;
    }
    if (p == pos || p >= length || static_cast<char>(s[p]) != delimiter)
        return false;
    start = p + 1;
    return true;
}

// The first byte of s[i, end) that is not ASCII, or `end`. A word at a time,
// the first high byte found from the word's bits, and the last few bytes
// read as a word too where the text goes on that far: a byte at a time, the
// end of every short field would be a branch the processor cannot foresee.
inline __attribute__((always_inline)) size_t AsciiRunEnd(const unsigned char* s, size_t length, size_t i, size_t end)
{
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t word;
    while (end - i >= 8) {
        std::memcpy(&word, s + i, 8);
        word &= kHigh;
        if (word != 0)
            return i + static_cast<size_t>(std::countr_zero(word)) / 8;
        i += 8;
    }
    if (length - i >= 8) {
        std::memcpy(&word, s + i, 8);
        // Only the bytes before `end` (at most seven) count.
        word &= kHigh & ((std::uint64_t{1} << (8 * (end - i))) - 1);
        return word != 0 ? i + static_cast<size_t>(std::countr_zero(word)) / 8 : end;
    }
    while (i < end && s[i] < 0x80)
        ++i;
    return i;
}

// Walks the `n` UTF-16 units of a field's text from s[start] (n at most the
// bytes left), in one pass: its ASCII bytes (all of most fields, each one
// unit) are passed a block or a word at a time up to the first byte that is
// not, and the walk goes on from that byte. On Walk::Done the text ends at
// `end`.
inline __attribute__((always_inline)) Walk WalkField(const unsigned char* s, size_t length, size_t start, size_t n,
                                                     size_t& end)
{
    const size_t asciiEnd = start + n;
    size_t i = start;
    while (asciiEnd - i >= 32 && AsciiBlock(s + i))
        i += 32;
    i = AsciiRunEnd(s, length, i, asciiEnd);
    end = i;
    if (i == asciiEnd)
        return Walk::Done;
    return SkipUnits(s, length, end, n - (i - start));
}

// Reads the field of native text at s[pos]: its text is s[textStart, end),
// `n` UTF-16 units long.
inline __attribute__((always_inline)) AkField ReadNativeField(const unsigned char* s, size_t length, size_t pos,
                                                              char delimiter, bool plainDelimiter, size_t& textStart,
                                                              size_t& end, size_t& n)
{
    if (!(plainDelimiter && ReadBareLength(s, length, pos, delimiter, n, textStart)) &&
        !ParseLength(s, length, pos, delimiter, textStart, n))
        return AkField::End;
    // A field has no more units than bytes: a longer length cannot fit.
    if (n == 0 || n > length - textStart)
        return AkField::End;
    const Walk walk = WalkField(s, length, textStart, n, end);
    if (walk == Walk::Short)
        return AkField::End; // the length runs past the end of the text
    if (walk == Walk::Other)
        return AkField::Other;
    return AkField::Read;
}

// A field of one to sixteen ASCII bytes after a length of one or two digits
// and the default delimiter (most fields of a record), read from two words
// without a loop: true with its text s[textStart, end) when the field at
// s[pos] is one, false to leave it to ReadNativeField, which reads such a
// field the same way.
inline __attribute__((always_inline)) bool ShortAsciiField(const unsigned char* s, size_t length, size_t pos,
                                                           size_t& textStart, size_t& end)
{
    // Two digits, the delimiter and sixteen bytes: both words lie in the text.
    if (pos >= length || length - pos < 19)
        return false;
    const unsigned first = s[pos] - static_cast<unsigned>('0');
    if (first >= 10)
        return false;
    size_t n = first;
    size_t start = pos + 2;
    if (s[pos + 1] != '\x03') {
        const unsigned second = s[pos + 1] - static_cast<unsigned>('0');
        if (second >= 10 || s[pos + 2] != '\x03')
            return false;
        n = first * 10 + second;
        start = pos + 3;
    }
    if (n == 0 || n > 16)
        return false;
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, s + start, 8);
    std::memcpy(&high, s + start + 8, 8);
    // Only the text's own bytes count.
    const std::uint64_t lowMask = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    const std::uint64_t highMask = n <= 8 ? 0 : n == 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (n - 8))) - 1;
    if (((low & lowMask) | (high & highMask)) & 0x8080808080808080ull)
        return false;
    textStart = start;
    end = start + n;
    return true;
}

// The large buffers of finished messages, kept for the next messages: a
// connector reads and writes a message for every event, and a buffer that
// went back to the C heap comes back as fresh pages (the heap trims its top
// when a large block is freed) that are faulted in again on every event.
// Bounded in count and in bytes; a buffer beyond the bound is freed.
class BufferPool {
public:
    static BufferPool& instance()
    {
        // Never destroyed, so a message that outlives the others at exit still finds it.
        static BufferPool* const pool = new BufferPool;
        return *pool;
    }

    template <typename Buffer> void take(Buffer& buffer)
    {
        std::lock_guard guard(m_lock);
        auto& kept = keptOf(buffer);
        if (kept.empty())
            return;
        m_keptBytes -= bytesOf(kept.back());
        buffer = std::move(kept.back());
        kept.pop_back();
    }

    template <typename Buffer> void give(Buffer& buffer)
    {
        const size_t bytes = bytesOf(buffer);
        if (bytes < kLargeBytes || bytes > kMaxBufferBytes)
            return;
        std::lock_guard guard(m_lock);
        auto& kept = keptOf(buffer);
        if (kept.size() >= kMaxBuffers || m_keptBytes + bytes > kMaxKeptBytes)
            return;
        buffer.clear();
        m_keptBytes += bytes;
        kept.push_back(std::move(buffer));
    }

private:
    static constexpr size_t kLargeBytes = 64 * 1024;
    static constexpr size_t kMaxBufferBytes = 8 * 1024 * 1024;
    static constexpr size_t kMaxKeptBytes = 32 * 1024 * 1024;
    static constexpr size_t kMaxBuffers = 8; // of each kind

    BufferPool()
    {
        m_texts.reserve(kMaxBuffers);
        m_starts.reserve(kMaxBuffers);
    }
    static size_t bytesOf(const std::string& s) { return s.capacity(); }
    static size_t bytesOf(const std::vector<size_t>& v) { return v.capacity() * sizeof(size_t); }
    std::vector<std::string>& keptOf(const std::string&) { return m_texts; }
    std::vector<std::vector<size_t>>& keptOf(const std::vector<size_t>&) { return m_starts; }

    std::mutex m_lock;
    std::vector<std::string> m_texts;
    std::vector<std::vector<size_t>> m_starts;
    size_t m_keptBytes = 0;
};

} // namespace

StringMessage::StringMessage() : StringMessage(defaultSize) {}

StringMessage::StringMessage(int capacity)
{
    init(nullptr);
    const size_t reserve = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    if (m_nativeForm)
        m_native.reserve(reserve);
    else
        m_text.reserve(reserve);
}

StringMessage::StringMessage(const char* native) : StringMessage(native, nullptr) {}

StringMessage::StringMessage(const char* native, const char* delimiter)
    : StringMessage(native, native ? std::strlen(native) : 0, delimiter)
{}

StringMessage::StringMessage(const char* native, size_t bytes, const char* delimiter)
{
    init(delimiter);
    if (!native || bytes == 0)
        return;
    size_t consumed = 0;
    if (m_nativeForm && splitNativeToTokens(native, bytes, consumed, m_units)) {
        m_native.assign(native, consumed);
        m_tokensAt = consumed;
        m_textFresh = consumed == 0;
        return;
    }
    // Text the native walk does not take: converted to UTF-16 and split there.
    m_nativeForm = false;
    m_units = 0;
    m_text.reserve(defaultSize);
    // Converted straight into the message text, which keeps the complete fields.
    if (!m_conv.appendNativeAsUTF16(native, bytes, m_text)) {
        m_text.clear();
        LogEncodingError();
        return;
    }
    m_text.resize(splitStringToTokens(m_text.data(), m_text.size()));
}

StringMessage::StringMessage(const char16_t* utf16)
    : StringMessage(utf16, static_cast<int>(Utf16Length(utf16)), nullptr)
{}

StringMessage::StringMessage(const char16_t* utf16, const char* delimiter)
    : StringMessage(utf16, static_cast<int>(Utf16Length(utf16)), delimiter)
{}

StringMessage::StringMessage(const char16_t* utf16, int length, const char* delimiter)
{
    init(delimiter);
    m_nativeForm = false;
    m_text.reserve(defaultSize);
    if (utf16 && length > 0)
        appendString(utf16, length);
}

StringMessage::~StringMessage()
{
    BufferPool& pool = BufferPool::instance();
    pool.give(m_native);
    pool.give(m_tokens);
    pool.give(m_tokenStarts);
}

void StringMessage::init(const char* delimiter)
{
    BufferPool& pool = BufferPool::instance();
    pool.take(m_native);
    pool.take(m_tokens);
    pool.take(m_tokenStarts);
    m_delimiter.assign(1, u'\x03');
    if (delimiter && *delimiter) {
        std::u16string wide;
        if (m_conv.appendNativeAsUTF16(delimiter, std::strlen(delimiter), wide) && !wide.empty())
            m_delimiter = wide;
    }
    m_nativeForm = m_conv.getCodePage() == CP_UTF8 && nativeDelimiter();
}

// A one-unit ASCII delimiter is the same byte in UTF-8 and is never part of
// a multi-byte sequence, so fields are found in the native text directly.
bool StringMessage::nativeDelimiter() const
{
    return m_delimiter.size() == 1 && m_delimiter[0] < 0x80;
}

// Leaves the native form: the UTF-16 text becomes the message, and the
// native text stays as the cached native form of it.
void StringMessage::toUtf16Form()
{
    if (!m_nativeForm)
        return;
    splitAppended();
    if (!m_textFresh) {
        m_text.clear();
        m_conv.appendNativeAsUTF16(m_native.data(), m_native.size(), m_text);
    }
    m_textFresh = true;
    m_nativeForm = false;
    m_units = 0;
    m_nativeAt = static_cast<long>(m_text.size());
}

// Capacity grows by at least 1024 + the size of the write, and at least
// doubles, so that building a long message copies it a bounded number of times.
void StringMessage::reserveText(size_t extra)
{
    if (m_text.size() + extra > m_text.capacity())
        m_text.reserve(std::max(m_text.capacity() + 1024 + extra, 2 * m_text.capacity()));
}

// Native form: writes a field's length and the delimiter.
void StringMessage::appendLengthAndDelimiter(size_t units)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, units);
    (void)ec;
    const size_t length = static_cast<size_t>(end - digits);
    m_native.append(digits, length);
    m_native.push_back(static_cast<char>(m_delimiter[0]));
    m_units += length + 1 + units;
    m_textFresh = false;
}

void StringMessage::appendField(const char* text)
{
    if (!text || !*text)
        text = "null";
    const size_t bytes = std::strlen(text);
    size_t units = 0;
    if (m_nativeForm && bytes < 100 && AsciiText(text, bytes)) {
        // Short ASCII text (most fields): its length is its unit count, and
        // the field is written in place at the end of the text (staging it
        // first made every field's copy wait on the bytes just stored).
        const size_t head = bytes >= 10 ? 3 : 2;
        const size_t old = m_native.size();
        m_native.append(head + bytes, '\0');
        char* out = m_native.data() + old;
        if (bytes >= 10)
            *out++ = static_cast<char>('0' + bytes / 10);
        *out++ = static_cast<char>('0' + bytes % 10);
        *out++ = static_cast<char>(m_delimiter[0]);
        CopyText(out, text, bytes);
        m_units += head + bytes;
        m_textFresh = false;
        return;
    }
    if (m_nativeForm && Utf8Units(text, bytes, units)) {
        // Well-formed text is its own native form: copied once, not converted,
        // and its token is read back from the native text when asked for.
        appendLengthAndDelimiter(units);
        m_native.append(text, bytes);
        return;
    }
    {
        toUtf16Form();
        m_scratch.clear();
        if (!m_conv.appendNativeAsUTF16(text, bytes, m_scratch)) {
            LogEncodingError();
            return;
        }
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, m_scratch.size());
        (void)ec;
        reserveText(static_cast<size_t>(end - digits) + m_delimiter.size() + m_scratch.size());
        for (const char* p = digits; p < end; ++p)
            m_text.push_back(static_cast<char16_t>(*p));
        m_text += m_delimiter;
        m_text += m_scratch;
    }
    m_tokenStarts.push_back(m_tokens.size());
    m_tokens.append(text, bytes);
    m_tokens.push_back('\0');
}

bool StringMessage::appendField(StringMessage& record)
{
    // The record's text is exactly what converting its native form back
    // would give (it was built from native text), so it is used as it is.
    const char* native = record.toString();
    if (!native)
        return false;
    const size_t units = static_cast<size_t>(record.getCurrentUTF16Size());
    if (units == 0) {
        appendField("null");
        return true;
    }
    if (m_nativeForm && record.m_nativeForm) {
        appendLengthAndDelimiter(units);
        m_native += record.m_native;
        return true;
    }
    {
        toUtf16Form();
        const char16_t* text = record.toUTF16String();
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, units);
        (void)ec;
        reserveText(static_cast<size_t>(end - digits) + m_delimiter.size() + units);
        for (const char* p = digits; p < end; ++p)
            m_text.push_back(static_cast<char16_t>(*p));
        m_text += m_delimiter;
        m_text.append(text, units);
    }
    m_tokenStarts.push_back(m_tokens.size());
    m_tokens.append(record.m_native);
    m_tokens.push_back('\0');
    return true;
}

void StringMessage::appendBooleanField(int value)
{
    if (value == 1)
        appendField("true");
    else if (value == 0)
        appendField("false");
}

// The native form of splitStringToTokens, for well-formed UTF-8 with a
// one-byte delimiter: fields are read and copied as they stand, the length
// counted in UTF-16 units as the bytes are walked. False (with the token
// store as it was) for text it does not take; `consumed` is the bytes that
// made up complete fields.
bool StringMessage::splitNativeToTokens(const char* text, size_t length, size_t& consumed, size_t& fieldUnits) const
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const char delimiter = static_cast<char>(m_delimiter[0]);
    const size_t tokensBefore = m_tokens.size();
    const size_t startsBefore = m_tokenStarts.size();
    // No more token bytes than bytes that arrived (a token's NUL takes the
    // place of its length and delimiter), written through a plain pointer
    // and cut to size at the end; room for the fields of a typical record
    // (eight bytes or more a field) in one allocation.
    m_tokens.resize(tokensBefore + length + 1);
    char* const tokens = m_tokens.data();
    size_t at = tokensBefore;
    m_tokenStarts.reserve(startsBefore + length / 8 + 1);
    size_t pos = 0;
    size_t units = 0;
    const bool plainDelimiter = PlainDelimiter(delimiter);
    while (pos < length) {
        size_t textStart = 0;
        size_t end = 0;
        size_t n = 0;
        const AkField read = ReadNativeField(s, length, pos, delimiter, plainDelimiter, textStart, end, n);
        if (read == AkField::End)
            break;
        if (read == AkField::Other) {
            m_tokens.resize(tokensBefore);
            m_tokenStarts.resize(startsBefore);
            return false;
        }
        m_tokenStarts.push_back(at);
        std::memcpy(tokens + at, text + textStart, end - textStart);
        at += end - textStart;
        tokens[at++] = '\0';
        units += (textStart - pos) + n;
        pos = end;
    }
    m_tokens.resize(at);
    consumed = pos;
    fieldUnits = units;
    return true;
}

// Reads fields from the start of `text` into the token store and returns the
// number of units that made up complete fields. Parsing stops at a field
// without a well-formed length, a length that is not positive or that runs
// past the end of the text, or a text that cannot be converted.
size_t StringMessage::splitStringToTokens(const char16_t* text, size_t length)
{
    const std::u16string_view all(text, length);
    size_t pos = 0;
    while (pos < length) {
        const size_t delim = all.find(m_delimiter, pos);
        if (delim == std::u16string_view::npos || delim == pos)
            break;
        size_t p = pos;
        while (p < delim && (all[p] == u' ' || all[p] == u'\t'))
            ++p;
        bool negative = false;
        if (p < delim && (all[p] == u'+' || all[p] == u'-')) {
            negative = all[p] == u'-';
            ++p;
        }
        const size_t textStart = delim + m_delimiter.size();
        const size_t remaining = length - textStart;
        size_t n = 0;
        bool digits = p < delim;
        for (; p < delim && digits; ++p) {
            if (all[p] < u'0' || all[p] > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<size_t>(all[p] - u'0');
            if (n > remaining)
                break; // longer than what is left: a truncated or lying length
        }
        if (!digits || p < delim || negative || n == 0 || n > remaining)
            break;
        const size_t before = m_tokens.size();
        m_tokenStarts.push_back(before);
        if (!m_conv.appendUTF16AsNative(text + textStart, n, m_tokens)) {
            m_tokenStarts.pop_back();
            m_tokens.resize(before);
            LogEncodingError();
            break;
        }
        m_tokens.push_back('\0');
        pos = textStart + n;
    }
    return pos;
}

int StringMessage::appendString(const char16_t* utf16, int length)
{
    if (!utf16)
        return 0;
    toUtf16Form();
    const size_t units = length < 0 ? Utf16Length(utf16) : static_cast<size_t>(length);
    const size_t consumed = splitStringToTokens(utf16, units);
    reserveText(consumed);
    m_text.append(utf16, consumed);
    return static_cast<int>(consumed);
}

void StringMessage::setDelimiter(const char* delimiter)
{
    if (!delimiter || !*delimiter)
        return;
    std::u16string wide;
    if (!m_conv.appendNativeAsUTF16(delimiter, std::strlen(delimiter), wide) || wide.empty()) {
        LogEncodingError();
        return;
    }
    toUtf16Form();
    m_delimiter = wide;
    // An empty message starts over in the native form when the new delimiter allows it.
    if (m_text.empty() && m_conv.getCodePage() == CP_UTF8 && nativeDelimiter()) {
        m_nativeForm = true;
        m_native.clear();
        m_nativeAt = -1;
    }
    initTokenizer();
}

void StringMessage::initTokenizer()
{
    m_tokens.clear();
    m_tokenStarts.clear();
    m_next = 0;
    m_tokensAt = 0;
    if (!m_nativeForm)
        splitStringToTokens(m_text.data(), m_text.size());
}

// Appended native fields are well formed, so splitting them gives back
// exactly the texts that were appended.
void StringMessage::splitAppended() const
{
    if (!m_nativeForm || m_tokensAt >= m_native.size())
        return;
    size_t consumed = 0;
    size_t units = 0;
    splitNativeToTokens(m_native.data() + m_tokensAt, m_native.size() - m_tokensAt, consumed, units);
    m_tokensAt = m_native.size();
}

bool StringMessage::hasMoreTokens() const
{
    if (m_tokensAt < m_native.size())
        splitAppended();
    return m_next < m_tokenStarts.size();
}

long StringMessage::remainingTokens() const
{
    if (m_tokensAt < m_native.size())
        splitAppended();
    return static_cast<long>(m_tokenStarts.size() - m_next);
}

const char* StringMessage::nextToken()
{
    if (m_view)
        return nullptr; // read in place: through StringMessageAccess::nextField
    if (m_tokensAt < m_native.size())
        splitAppended();
    if (m_next >= m_tokenStarts.size())
        return nullptr;
    return m_tokens.data() + m_tokenStarts[m_next++];
}

const char* StringMessage::toString()
{
    if (m_nativeForm)
        return m_native.c_str();
    if (m_nativeAt != static_cast<long>(m_text.size())) {
        m_native.clear();
        m_nativeAt = -1;
        if (!m_conv.appendUTF16AsNative(m_text.data(), m_text.size(), m_native)) {
            LogEncodingError();
            return nullptr;
        }
        m_nativeAt = static_cast<long>(m_text.size());
    }
    return m_native.c_str();
}

int StringMessage::getCurrentSize()
{
    return toString() ? static_cast<int>(m_native.size()) : 0;
}

const char16_t* StringMessage::toUTF16String() const
{
    if (m_nativeForm && !m_textFresh) {
        m_text.clear();
        m_conv.appendNativeAsUTF16(m_native.data(), m_native.size(), m_text);
        m_textFresh = true;
    }
    return m_text.c_str();
}

int StringMessage::getCurrentUTF16Size() const
{
    return static_cast<int>(m_nativeForm ? m_units : m_text.size());
}

AkField akNextNativeField(const char* text, size_t length, size_t& pos, size_t& textStart, size_t& textEnd)
{
    size_t units = 0;
    const AkField read = ReadNativeField(reinterpret_cast<const unsigned char*>(text), length, pos, '\x03', true,
                                         textStart, textEnd, units);
    if (read == AkField::Read)
        pos = textEnd;
    return read;
}

bool StringMessageAccess::readInPlace(StringMessage& message, const char* text, size_t bytes)
{
    if (bytes > kMaxViewBytes)
        return false;
    std::vector<size_t>& fields = message.m_tokenStarts;
    fields.clear();
    // No field is shorter than three bytes (length, delimiter, text) and
    // most are longer: room for a typical record in one allocation.
    fields.reserve(bytes / 8 + 2);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t pos = 0;
    while (pos < bytes) {
        size_t textStart = 0;
        size_t end = 0;
        size_t n = 0;
        const AkField read = ReadNativeField(s, bytes, pos, '\x03', true, textStart, end, n);
        if (read == AkField::End)
            break;
        if (read == AkField::Other) {
            fields.clear();
            return false;
        }
        fields.push_back(ViewField(textStart, end));
        pos = end;
    }
    message.m_view = text;
    message.m_next = 0;
    return true;
}

bool StringMessageAccess::readRecordInPlace(StringMessage& message, const char* text, size_t length, size_t pos,
                                            size_t& textStart, size_t& textEnd)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // The record's length, where ReadNativeField reads it in one step;
    // other forms are left to the field by field reading.
    size_t n = 0;
    size_t start = 0;
    if (!ReadBareLength(s, length, pos, '\x03', n, start) || n == 0 || n > length - start ||
        length - start > kMaxViewBytes)
        return false;
    // The record's fields, each read as a message of the record alone reads
    // it, for as long as they make up no more than its units. A field that
    // ends within them ends within its bytes, so reading on past the record
    // changes nothing; the walk checks every byte it passes, so fields that
    // make up exactly its units end where the record ends.
    std::vector<size_t>& fields = message.m_tokenStarts;
    fields.clear();
    fields.reserve(n / 8 + 2);
    size_t at = start;
    size_t units = 0;
    while (units < n) {
        size_t fieldStart = 0;
        size_t fieldEnd = 0;
        size_t fieldUnits = 0;
        if (ShortAsciiField(s, length, at, fieldStart, fieldEnd)) {
            fieldUnits = fieldEnd - fieldStart;
        } else if (ReadNativeField(s, length, at, '\x03', true, fieldStart, fieldEnd, fieldUnits) != AkField::Read) {
            fields.clear();
            return false;
        }
        const size_t all = (fieldStart - at) + fieldUnits;
        if (all > n - units) {
            fields.clear();
            return false;
        }
        fields.push_back(ViewField(fieldStart - start, fieldEnd - start));
        units += all;
        at = fieldEnd;
    }
    message.m_view = text + start;
    message.m_next = 0;
    textStart = start;
    textEnd = at;
    return true;
}

bool StringMessageAccess::nextToken(StringMessage& message, AkFieldView& field)
{
    const char* token = message.nextToken();
    if (!token)
        return false;
    field = {token, std::strlen(token)};
    return true;
}

long StringMessageAccess::remainingFields(const StringMessage& message)
{
    return message.remainingTokens();
}

bool akUtf8Units(const char* text, size_t bytes, size_t& units)
{
    return Utf8Units(text, bytes, units);
}

AkNativeWriter::AkNativeWriter(size_t capacity) : m_data(new char[capacity + 1]), m_capacity(capacity) {}

void AkNativeWriter::grow(size_t bytes)
{
    const size_t capacity = std::max(2 * m_capacity, m_size + bytes + 4096);
    char* data = new char[capacity + 1];
    std::memcpy(data, m_data, m_size);
    delete[] m_data;
    m_data = data;
    m_capacity = capacity;
}

void AkNativeWriter::raw(const char* text, size_t bytes)
{
    ensure(bytes);
    std::memcpy(m_data + m_size, text, bytes);
    m_size += bytes;
}

void AkNativeWriter::field(const char* text, size_t bytes, size_t units)
{
    // Room for the length, the delimiter and at least 32 bytes of text (see CopyFieldText).
    ensure(std::max<size_t>(bytes, 32) + 22);
    char* const start = m_data + m_size;
    char* at = start;
    // Most fields are shorter than 100 units.
    if (units < 10) {
        *at++ = static_cast<char>('0' + units);
    } else if (units < 100) {
        *at++ = static_cast<char>('0' + units / 10);
        *at++ = static_cast<char>('0' + units % 10);
    } else {
        at = std::to_chars(start, start + 21, units).ptr;
    }
    *at++ = '\x03';
    m_units += static_cast<size_t>(at - start) + units;
    CopyFieldText(at, text, bytes);
    m_size += static_cast<size_t>(at - start) + bytes;
}

void AkNativeWriter::field(const char* text)
{
    if (!text || !*text)
        text = "null";
    size_t ascii = 0;
    const size_t bytes = MeasureText(text, ascii);
    // ASCII text (most fields) is its own length in units; otherwise only
    // the part from the first non-ASCII byte on needs a count and a check.
    size_t units = bytes;
    if (ascii != bytes) {
        if (!Utf8UnitsNulEnded(text + ascii, bytes - ascii, units)) {
            m_failed = true;
            return;
        }
        units += ascii;
    }
    field(text, bytes, units);
}

void AkNativeWriter::boolean(int value)
{
    if (value == 1)
        field("true", 4, 4);
    else if (value == 0)
        field("false", 5, 5);
}

char* AkNativeWriter::release()
{
    // A text that started with room for a much larger record (sized from
    // the one before) is copied into a block of its own size, so a small
    // text never holds the memory of a large one.
    if (m_capacity - m_size > m_size / 2 + 64 * 1024) {
        char* fitted = new char[m_size + 1];
        std::memcpy(fitted, m_data, m_size);
        delete[] m_data;
        m_data = fitted;
        m_capacity = m_size;
    }
    m_data[m_size] = '\0';
    char* data = m_data;
    m_data = nullptr;
    return data;
}
