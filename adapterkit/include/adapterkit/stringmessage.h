// StringMessage: the string form's sequence of length-prefixed fields, held
// as UTF-16 text, with a token store of each field's native text. A field
// is its length in UTF-16 units (decimal), the delimiter, then the text.
#pragma once

#include <adapterkit/qvconversion.h>

#include <string>
#include <vector>

class ADAPTERKIT_EXPORT StringMessage {
public:
    static const int defaultSize; // initial capacity in UTF-16 units (1024)

    StringMessage();
    explicit StringMessage(int capacity);
    explicit StringMessage(const char* native);
    StringMessage(const char* native, const char* delimiter);
    explicit StringMessage(const char16_t* utf16);
    StringMessage(const char16_t* utf16, const char* delimiter);
    // UTF-16 text of a known length (it may hold NUL units); null delimiter: the default.
    StringMessage(const char16_t* utf16, int length, const char* delimiter);
    StringMessage(const StringMessage&) = delete;
    StringMessage& operator=(const StringMessage&) = delete;
    ~StringMessage();

    // Appends one field; a null or empty text is written as "null".
    void appendField(const char* text);
    // Appends a whole record as one field (its native text is the field's
    // text); false, with nothing appended, when it cannot be converted.
    bool appendField(StringMessage& record);
    void appendBooleanField(int value); // "true" for 1, "false" for 0, nothing otherwise
    // Parses the text as fields and appends the complete ones; returns the units appended.
    int appendString(const char16_t* utf16, int length = -1);
    void setDelimiter(const char* delimiter);
    void initTokenizer();

    // The next field's native text (valid while the message lives unchanged), or null.
    const char* nextToken();
    bool hasMoreTokens() const { return m_next < m_tokenStarts.size(); }
    long remainingTokens() const { return static_cast<long>(m_tokenStarts.size() - m_next); }

    // The native form of the whole message (cached), or null when it cannot be converted.
    const char* toString();
    int getCurrentSize();
    const char16_t* toUTF16String() const { return m_text.c_str(); }
    int getCurrentUTF16Size() const { return static_cast<int>(m_text.size()); }

private:
    void init(const char* delimiter);
    void reserveText(size_t extra);
    size_t splitStringToTokens(const char16_t* text, size_t length);

    QvConversion m_conv;
    std::u16string m_delimiter;
    std::u16string m_text;
    std::string m_tokens;
    std::vector<size_t> m_tokenStarts;
    size_t m_next = 0;
    std::string m_native;
    long m_nativeAt = -1;
    std::u16string m_scratch;
};
