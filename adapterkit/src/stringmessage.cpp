#include <adapterkit/stringmessage.h>
#include <adapterkit/qvmsgformat.h>

#include "akinternal.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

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
} // namespace

StringMessage::StringMessage() : StringMessage(defaultSize) {}

StringMessage::StringMessage(int capacity)
{
    init(nullptr);
    m_text.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
}

StringMessage::StringMessage(const char* native) : StringMessage(native, nullptr) {}

StringMessage::StringMessage(const char* native, const char* delimiter)
{
    init(delimiter);
    m_text.reserve(defaultSize);
    if (native && *native) {
        // Converted straight into the message text, which keeps the complete fields.
        if (!m_conv.appendNativeAsUTF16(native, std::strlen(native), m_text)) {
            m_text.clear();
            LogEncodingError();
            return;
        }
        m_text.resize(splitStringToTokens(m_text.data(), m_text.size()));
    }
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
    m_text.reserve(defaultSize);
    if (utf16 && length > 0)
        appendString(utf16, length);
}

StringMessage::~StringMessage() = default;

void StringMessage::init(const char* delimiter)
{
    m_delimiter.assign(1, u'\x03');
    m_tokens.reserve(1024);
    if (delimiter && *delimiter) {
        std::u16string wide;
        if (m_conv.appendNativeAsUTF16(delimiter, std::strlen(delimiter), wide) && !wide.empty())
            m_delimiter = wide;
    }
}

// Capacity grows by at least 1024 + the size of the write, and at least
// doubles, so that building a long message copies it a bounded number of times.
void StringMessage::reserveText(size_t extra)
{
    if (m_text.size() + extra > m_text.capacity())
        m_text.reserve(std::max(m_text.capacity() + 1024 + extra, 2 * m_text.capacity()));
}

void StringMessage::appendField(const char* text)
{
    if (!text || !*text)
        text = "null";
    const size_t bytes = std::strlen(text);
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
    if (m_tokens.size() + bytes + 1 > m_tokens.capacity())
        m_tokens.reserve(std::max(m_tokens.capacity() + 1024 + bytes + 1, 2 * m_tokens.capacity()));
    m_tokenStarts.push_back(m_tokens.size());
    m_tokens.append(text, bytes);
    m_tokens.push_back('\0');
}

bool StringMessage::appendField(StringMessage& record)
{
    // The record's UTF-16 text is exactly what converting its native form
    // back would give (it was built from native text), so it is used as it is.
    const char* native = record.toString();
    if (!native)
        return false;
    const size_t units = record.m_text.size();
    if (units == 0) {
        appendField("null");
        return true;
    }
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, units);
    (void)ec;
    reserveText(static_cast<size_t>(end - digits) + m_delimiter.size() + units);
    for (const char* p = digits; p < end; ++p)
        m_text.push_back(static_cast<char16_t>(*p));
    m_text += m_delimiter;
    m_text += record.m_text;
    const size_t bytes = record.m_native.size();
    if (m_tokens.size() + bytes + 1 > m_tokens.capacity())
        m_tokens.reserve(std::max(m_tokens.capacity() + 1024 + bytes + 1, 2 * m_tokens.capacity()));
    m_tokenStarts.push_back(m_tokens.size());
    m_tokens.append(native, bytes);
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
    m_delimiter = wide;
    initTokenizer();
}

void StringMessage::initTokenizer()
{
    m_tokens.clear();
    m_tokenStarts.clear();
    m_next = 0;
    splitStringToTokens(m_text.data(), m_text.size());
}

const char* StringMessage::nextToken()
{
    if (m_next >= m_tokenStarts.size())
        return nullptr;
    return m_tokens.data() + m_tokenStarts[m_next++];
}

const char* StringMessage::toString()
{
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
