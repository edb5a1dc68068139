// QvConversion: conversions between the native code page (the OEM code page
// of the user's locale), UTF-16 and UTF-8. Results are new[] buffers that
// the caller frees with delete[]; the JNI environment is not used.
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <string>

struct JNIEnv_;

class ADAPTERKIT_EXPORT QvConversion {
public:
    explicit QvConversion(const char* encoding = nullptr);
    QvConversion(const QvConversion& other);
    QvConversion& operator=(const QvConversion& other);
    ~QvConversion();

    static void initStatic(JNIEnv_*) {}
    // `length` in: bytes (negative: up to the NUL); out: UTF-16 units. Null for null or empty text.
    char16_t* fromNativeToUTF16(JNIEnv_* env, const char* text, int& length) const;
    // `length` in: UTF-16 units (negative: up to the NUL); out: bytes.
    char* fromUTF16ToNative(JNIEnv_* env, const char16_t* text, int& length) const;
    char* fromNativeToUTF8(JNIEnv_* env, const char* text) const;
    char* fromUTF8ToNative(JNIEnv_* env, const char* text) const;
    static char* fromEightBitCharToUTF8(const char* text);
    static char* fromUTF8ToEightBitChar(const char* text);

    // Appending forms used by the string message; false when the text cannot be converted.
    bool appendNativeAsUTF16(const char* text, size_t length, std::u16string& out) const;
    bool appendUTF16AsNative(const char16_t* text, size_t length, std::string& out) const;
    static bool appendUTF8AsUTF16(const char* text, size_t length, std::u16string& out);
    static bool appendUTF16AsUTF8(const char16_t* text, size_t length, std::string& out);

    unsigned getCodePage() const { return m_codePage; }
    const char* getEncoding() const { return m_encoding; }

private:
    unsigned m_codePage;
    char* m_encoding;
};
