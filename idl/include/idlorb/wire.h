// Bridges between the tools' texts and the texts omniORB carries.
//
// omniORB must never see a null char* (it raises BAD_PARAM or crashes):
// inStr() turns null into "". Wide strings: omniORB's CORBA::WChar is the
// platform's 32-bit wchar_t, the tools keep UTF-16 text (char16_t), and the
// wire carries UTF-16. omniORB sends each CORBA::WChar as one UTF-16 unit
// and refuses values above 0xFFFF, so a wide string for omniORB holds one
// UTF-16 code unit per CORBA::WChar (surrogate pairs as two). The bridges
// copy unit by unit, never cast one string type to the other, and turn
// UTF-8 into UTF-16 and back (invalid input becomes U+FFFD).
#pragma once

#include <idlorb/idlorb_export.h>

#include <omniORB4/CORBA.h>

#include <string>
#include <string_view>

namespace idlorb {

// An in string parameter: null becomes "".
inline const char* inStr(const char* s) noexcept
{
    return s ? s : "";
}

// New wide strings owned by the caller (CORBA::wstring_free), for results,
// out and inout parameters and struct members.
IDLORB_EXPORT CORBA::WChar* dupWide(std::u16string_view text);
IDLORB_EXPORT CORBA::WChar* dupWideUtf8(std::string_view utf8);
inline CORBA::WChar* dupWide(const char16_t* text)
{
    return dupWide(std::u16string_view(text ? text : u""));
}

// Wide text from the wire; null gives an empty text.
IDLORB_EXPORT std::u16string toU16(const CORBA::WChar* wide);
IDLORB_EXPORT std::string toUtf8(const CORBA::WChar* wide);
// An 8-bit text from the wire; null gives an empty text.
inline std::string toStr(const char* s)
{
    return s ? std::string(s) : std::string();
}

// An in wstring parameter built from UTF-16 (null gives "") or UTF-8.
class IDLORB_EXPORT InWide {
public:
    explicit InWide(const char16_t* text) : m_value(dupWide(text)) {}
    explicit InWide(std::u16string_view text) : m_value(dupWide(text)) {}
    static InWide fromUtf8(std::string_view utf8) { return InWide(dupWideUtf8(utf8)); }
    operator const CORBA::WChar*() const noexcept { return m_value.in(); }
    const CORBA::WChar* in() const noexcept { return m_value.in(); }

private:
    explicit InWide(CORBA::WChar* adopted) : m_value(adopted) {}
    CORBA::WString_var m_value;
};

} // namespace idlorb
