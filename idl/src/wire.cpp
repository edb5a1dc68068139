#include <idlorb/wire.h>

namespace idlorb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool validScalar(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

std::u32string fromUtf16(std::u16string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(kReplacement);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u32string fromUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || !validScalar(c)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// The wire's wide strings are UTF-16 (omniORB's transmission code set for
// wchar): omniORB sends each CORBA::WChar as one UTF-16 unit and refuses
// values above 0xFFFF. So a wide string holds UTF-16 code units, one per
// CORBA::WChar, surrogate pairs included, as the server sends them.
CORBA::WChar* dupUnits(std::u16string_view units) {
  CORBA::WChar* w = CORBA::wstring_alloc(static_cast<CORBA::ULong>(units.size()));
  for (size_t i = 0; i < units.size(); ++i) w[i] = static_cast<CORBA::WChar>(units[i]);
  w[units.size()] = 0;
  return w;
}

std::u16string toUnits(const std::u32string& cps) {
  std::u16string out;
  out.reserve(cps.size());
  for (char32_t c : cps) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// The UTF-16 units of a wide string from the wire; a value above 0xFFFF (a
// wide string made in this process from UTF-32) is split into its pair.
std::u16string unitsOf(const CORBA::WChar* wide) {
  std::u16string out;
  if (!wide) return out;
  for (; *wide; ++wide) {
    auto c = static_cast<char32_t>(*wide);
    if (c > 0xFFFF) {
      out += toUnits(std::u32string(1, validScalar(c) ? c : kReplacement));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace

static_assert(sizeof(CORBA::WChar) == 4, "the bridges assume omniORB's 32-bit wide characters");

CORBA::WChar* dupWide(std::u16string_view text) { return dupUnits(text); }

CORBA::WChar* dupWideUtf8(std::string_view utf8) { return dupUnits(toUnits(fromUtf8(utf8))); }

std::u16string toU16(const CORBA::WChar* wide) { return unitsOf(wide); }

std::string toUtf8(const CORBA::WChar* wide) {
  std::string out;
  for (char32_t c : fromUtf16(unitsOf(wide))) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace idlorb
