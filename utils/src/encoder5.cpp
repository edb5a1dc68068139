// CEncoder5: each byte is written as four base-5 digits, each digit as a
// random character of the class that stands for it.
#include <utils/encoder5.h>

#include <win/fileapi.h>
#include <win/profile.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kDigits = 4;          // base-5 digits per byte (5^4 = 625 > 255)
constexpr DWORD kClassBuffer = 256; // longest class text read from the file

// The five character classes read from the table file.
struct CharTable {
    std::array<std::string, 5> classes;

    // The pointers lead into the strings of this table, so they are valid only while the table
    // lives and its classes stay unchanged.
    const char* const* Pointers(std::array<const char*, 5>& out) const
    {
        for (std::size_t i = 0; i < classes.size(); ++i)
            out[i] = classes[i].c_str();
        return out.data();
    }
};

std::string TableFilePath()
{
    return AfxGetProgramFolder() + "/ztencoder.cfg";
}

// Loads the table; false when the file is missing or a class is empty, holds
// a non-printable character, or shares a character with another class.
bool LoadTable(CharTable& table)
{
    const std::string path = TableFilePath();
    // Shared by all five classes, so a character is accepted once in the whole table. That makes
    // the digit of a character unique when decoding.
    std::array<bool, 256> seen{};
    for (std::size_t d = 0; d < table.classes.size(); ++d) {
        char key[] = "Digit0";
        key[5] = static_cast<char>('0' + d);
        std::array<char, kClassBuffer> buf{};
        DWORD n = GetPrivateProfileStringA("Encoder5", key, "", buf.data(), kClassBuffer, path.c_str());
        // A result of size - 1 is how the call reports cut-off text, so a class can have at most
        // 254 characters.
        if (n == 0 || n >= kClassBuffer - 1)
            return false;
        for (DWORD i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(buf[i]);
            if (c <= ' ' || c > '~' || seen[c])
                return false;
            seen[c] = true;
        }
        table.classes[d].assign(buf.data(), n);
    }
    return true;
}

std::mt19937& Rng()
{
    // One generator per thread, seeded on the thread's first use, so no lock is needed.
    thread_local std::mt19937 rng{std::random_device{}()};
    return rng;
}

// The copy comes from new[]; whoever receives it must release it with delete[].
char* CopyText(const std::string& s)
{
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

} // namespace

CEncoder5::CEncoder5() : m_nLastProcess(0), m_pszLastProcessed(nullptr) {}

CEncoder5::CEncoder5(const CEncoder5& other) : m_nLastProcess(0), m_pszLastProcessed(nullptr)
{
    SetLastProcessed(other.m_pszLastProcessed, other.m_nLastProcess);
}

CEncoder5& CEncoder5::operator=(const CEncoder5& other)
{
    if (this != &other)
        SetLastProcessed(other.m_pszLastProcessed, other.m_nLastProcess);
    return *this;
}

CEncoder5::~CEncoder5()
{
    delete[] m_pszLastProcessed;
}

void CEncoder5::SetLastProcessed(const char* pszText, unsigned int nResult)
{
    // Copied before the old text is deleted, so pszText may be the stored text itself.
    char* copy = pszText ? CopyText(pszText) : nullptr;
    delete[] m_pszLastProcessed;
    m_pszLastProcessed = copy;
    m_nLastProcess = nResult;
}

// Returns the class index, which is the digit, or -1. strchr also finds the terminator, so ch must
// not be '\0'; Decode passes only characters before the end of its text.
int CEncoder5::FindTranslation(const char* const classes[5], char ch)
{
    for (int d = 0; d < 5; ++d)
        if (std::strchr(classes[d], ch) != nullptr)
            return d;
    return -1;
}

int CEncoder5::Base5to10(const int digits[4])
{
    int value = 0;
    // The first digit weighs most: 0, 2, 3, 0 gives 2 * 25 + 3 * 5 = 65. Four digits reach 624, so
    // the caller must check the byte range.
    for (int i = 0; i < kDigits; ++i)
        value = value * 5 + digits[i];
    return value;
}

// Returns a new[] text four times as long, which the caller must delete[]. Null or empty input
// gives nullptr with result 0, an unusable table gives nullptr with result 1. Equal texts can give
// different output, because characters are picked at random within a class.
char* CEncoder5::Encode(const char* pszText)
{
    CharTable table;
    if (pszText == nullptr || *pszText == '\0' || !LoadTable(table)) {
        SetLastProcessed(nullptr, pszText && *pszText ? 1 : 0);
        return nullptr;
    }
    std::string out;
    out.reserve(std::strlen(pszText) * kDigits);
    for (const char* p = pszText; *p; ++p) {
        // Without the unsigned cast, bytes above 127 could turn negative and give negative digits.
        int value = static_cast<unsigned char>(*p);
        std::array<int, kDigits> digits{};
        // Remainders yield the last digit first, so the array is filled from the end: 65 leaves 0,
        // 3, 2, 0 and is stored as 0, 2, 3, 0.
        for (int i = kDigits - 1; i >= 0; --i) {
            digits[static_cast<std::size_t>(i)] = value % 5;
            value /= 5;
        }
        for (int d : digits) {
            const std::string& cls = table.classes[static_cast<std::size_t>(d)];
            // The upper bound is inclusive. LoadTable rejects empty classes, so size() - 1 can't
            // wrap.
            std::uniform_int_distribution<std::size_t> pick(0, cls.size() - 1);
            out.push_back(cls[pick(Rng())]);
        }
    }
    SetLastProcessed(out.c_str(), 0);
    return CopyText(out);
}

char* CEncoder5::Decode(const char* pszText)
{
    const std::size_t len = pszText ? std::strlen(pszText) : 0;
    CharTable table;
    // A null or empty text has length 0 and fails here, as does one that isn't made of whole
    // groups of four.
    if (len < kDigits || len % kDigits != 0 || !LoadTable(table)) {
        SetLastProcessed(nullptr, 1);
        return nullptr;
    }
    std::array<const char*, 5> ptrs{};
    const char* const* classes = table.Pointers(ptrs);
    std::string out;
    out.reserve(len / kDigits);
    for (std::size_t i = 0; i < len; i += kDigits) {
        int digits[kDigits];
        for (int k = 0; k < kDigits; ++k) {
            digits[k] = FindTranslation(classes, pszText[i + static_cast<std::size_t>(k)]);
            if (digits[k] < 0) {
                SetLastProcessed(nullptr, 1);
                return nullptr;
            }
        }
        const int value = Base5to10(digits);
        if (value == 0 || value > 255) { // no byte, or a zero that would cut the text
            SetLastProcessed(nullptr, 1);
            return nullptr;
        }
        out.push_back(static_cast<char>(value));
    }
    SetLastProcessed(out.c_str(), 0);
    return CopyText(out);
}
