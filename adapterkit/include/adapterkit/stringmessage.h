// StringMessage: the string form's sequence of length-prefixed fields, with a
// token store of each field's native text. A field is its length in UTF-16
// units (decimal), the delimiter, then the text. With a UTF-8 native code
// page and well-formed text the message is held in its native form and the
// UTF-16 form is made only when asked for; otherwise it is held as UTF-16.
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
    // The first `bytes` bytes of `native` (which hold no NUL); null delimiter: the default.
    StringMessage(const char* native, size_t bytes, const char* delimiter);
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
    bool hasMoreTokens() const;
    long remainingTokens() const;

    // The native form of the whole message (cached), or null when it cannot be converted.
    const char* toString();
    int getCurrentSize();
    const char16_t* toUTF16String() const;
    int getCurrentUTF16Size() const;

private:
    // The kit's own readers: fields as views into the text, read in place.
    friend struct StringMessageAccess;

    void init(const char* delimiter);
    void reserveText(size_t extra);
    size_t splitStringToTokens(const char16_t* text, size_t length);
    bool splitNativeToTokens(const char* text, size_t length, size_t& consumed, size_t& units) const;
    void splitAppended() const;
    bool nativeDelimiter() const;
    void appendLengthAndDelimiter(size_t units);
    void toUtf16Form();

    QvConversion m_conv;
    std::u16string m_delimiter;
    // The UTF-16 text; in the native form a cache of m_native, current when m_textFresh.
    mutable std::u16string m_text;
    mutable bool m_textFresh = true;
    // Held in the native form: m_native is the text and m_units its length in UTF-16 units.
    bool m_nativeForm = false;
    size_t m_units = 0;
    // The token store; in the native form, fields appended after m_tokensAt
    // (bytes of m_native) are split into it when first read.
    mutable std::string m_tokens;
    mutable std::vector<size_t> m_tokenStarts;
    mutable size_t m_tokensAt = 0;
    size_t m_next = 0;
    std::string m_native;
    long m_nativeAt = -1;
    std::u16string m_scratch;
    // Read in place: the fields are m_view[start, end), each start and end
    // one entry of m_tokenStarts; the text belongs to the caller.
    const char* m_view = nullptr;
};
