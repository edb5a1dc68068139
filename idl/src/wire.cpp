#include <idlorb/wire.h>

#include <win/utf.h>

namespace idlorb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool validScalar(char32_t c)
{
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

// The wire's wide strings are UTF-16 (omniORB's transmission code set for
// wchar): omniORB sends each CORBA::WChar as one UTF-16 unit and refuses
// values above 0xFFFF. So a wide string holds UTF-16 code units, one per
// CORBA::WChar, surrogate pairs included, as the server sends them.
CORBA::WChar* dupUnits(std::u16string_view units)
{
    CORBA::WChar* w = CORBA::wstring_alloc(static_cast<CORBA::ULong>(units.size()));
    for (size_t i = 0; i < units.size(); ++i)
        w[i] = static_cast<CORBA::WChar>(units[i]);
    w[units.size()] = 0;
    return w;
}

// The UTF-16 units of a wide string from the wire; a value above 0xFFFF (a
// wide string made in this process from UTF-32) is split into its pair.
std::u16string unitsOf(const CORBA::WChar* wide)
{
    std::u16string out;
    if (!wide)
        return out;
    for (; *wide; ++wide) {
        auto c = static_cast<char32_t>(*wide);
        if (c > 0xFFFF) {
            utf::AppendUtf16(out, validScalar(c) ? c : kReplacement);
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

} // namespace

static_assert(sizeof(CORBA::WChar) == 4, "the bridges assume omniORB's 32-bit wide characters");

CORBA::WChar* dupWide(std::u16string_view text)
{
    return dupUnits(text);
}

CORBA::WChar* dupWideUtf8(std::string_view utf8)
{
    std::u16string units;
    utf::Utf8ToUtf16(utf8, units);
    return dupUnits(units);
}

std::u16string toU16(const CORBA::WChar* wide)
{
    return unitsOf(wide);
}

std::string toUtf8(const CORBA::WChar* wide)
{
    std::string out;
    utf::Utf16ToUtf8(unitsOf(wide), out);
    return out;
}

} // namespace idlorb
