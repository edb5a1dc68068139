// Plain helper functions: number texts, temporary files, name checks and a
// formatted message buffer.
#include <utils/ztfuncs.h>

#include "utilsres.h"
#include "utilsinternal_p.h"
#include "utilsmain_p.h"

#include <afx/msgbox.h>
#include <win/fileapi.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kRingSize = 10;
constexpr std::size_t kRingText = 64;
constexpr std::size_t kMessageBuffer = 2048;
constexpr int kTempRetries = 100;

using Ring = std::array<std::array<char, kRingText>, kRingSize>;

// Each thread has its own rings, so texts handed out stay valid for the
// next nine calls of that thread whatever other threads do.
template <class Fill> const char* NextInRing(Ring& ring, std::size_t& next, Fill fill)
{
    char* buf = ring[next].data();
    // Slot 9 is followed by slot 0, so the tenth call after a text was handed out overwrites it.
    // i2a and f2a keep separate rings and do not use up each other's slots.
    next = (next + 1) % kRingSize;
    fill(buf, kRingText);
    return buf;
}

} // namespace

extern "C" const char* i2a(int n)
{
    thread_local Ring ring{};
    thread_local std::size_t next = 0;
    return NextInRing(ring, next, [n](char* buf, std::size_t size) { std::snprintf(buf, size, "%d", n); });
}

extern "C" const char* f2a(float f)
{
    thread_local Ring ring{};
    thread_local std::size_t next = 0;
    return NextInRing(ring, next,
                      [f](char* buf, std::size_t size) { std::snprintf(buf, size, "%f", static_cast<double>(f)); });
}

// dest must hold at least 64 chars, the size given to snprintf. The value is narrowed to float
// first, so digits beyond float precision are those of the float.
extern "C" char* ftoa(double d, char* const& dest)
{
    // "%f" of any float fits: at most 39 integer digits, sign, point and 6 decimals.
    std::snprintf(dest, kRingText, "%f", static_cast<double>(static_cast<float>(d)));
    std::size_t len = std::strlen(dest);
    // Trailing zeros go first, then a bare point: "1.500000" becomes "1.5" and "2.000000" becomes
    // "2". The point stops the loop, so zeros of the integer part survive, as in "100".
    while (len > 2 && dest[len - 1] == '0')
        dest[--len] = '\0';
    if (len > 0 && dest[len - 1] == '.') {
        dest[--len] = '\0';
        return dest + len;
    }
    return len > 0 ? dest + len - 1 : dest;
}

// Skips blanks, takes one optional sign and reads digits up to the first other character: " -12x"
// gives -12. Null or text without digits gives 0.
extern "C" int qv_atoi(const char* psz)
{
    if (psz == nullptr)
        return 0;
    while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r'))
        ++psz;
    bool negative = false;
    if (*psz == '+' || *psz == '-')
        negative = *psz++ == '-';
    long long magnitude = 0;
    for (; IsAsciiDigit(*psz); ++psz) {
        magnitude = magnitude * 10 + (*psz - '0');
        // Tested after every digit, so the long long itself can never overflow. 2147483647 passes;
        // one more throws a const char*, which a caller has to catch as such.
        if (magnitude > INT_MAX)
            throw "Overflow";
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// The result points to a buffer of the calling thread, which its next call overwrites, so copy it
// to keep it. Null means failure, and the user has already been told.
extern "C" const char* GetTemporaryFileName()
{
    thread_local std::array<char, MAX_PATH + 16> path{};
    std::array<char, MAX_PATH + 1> folder{};
    const DWORD n = GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small, so
    // both cases are refused.
    if (n == 0 || n > MAX_PATH) {
        AfxMessageBox(UtilsLoadString(IDS_NO_TEMP_FOLDER), MB_OK);
        return nullptr;
    }
    // With 0 as the unique number, GetTempFileNameA picks a free name and also creates the file,
    // which the caller then has to remove.
    if (GetTempFileNameA(folder.data(), "zt", 0, path.data()) == 0) {
        AfxMessageBox(UtilsLoadString(IDS_NO_TEMP_FILE), MB_OK);
        return nullptr;
    }
    return path.data();
}

// Returns a name from strdup that the caller must free; the file exists, is empty and can be read
// and written by its owner only. pszExt has to bring its own dot, as it is appended unchanged.
extern "C" char* GetTemporaryFileNameEx(const char* pszExt)
{
    const std::string ext = pszExt ? pszExt : "";
    for (int attempt = 0; attempt < kTempRetries; ++attempt) {
        const char* first = GetTemporaryFileName();
        if (first == nullptr)
            return nullptr;
        const std::string firstName = first;
        // Replace the extension of the file name (never a "." of the folder).
        std::string name = firstName;
        const std::size_t slash = name.rfind('/');
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            name.erase(dot);
        name += ext;

        // The first file only reserved a unique stem; the returned name is
        // created exclusively and privately, then the first file goes.
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        // errno is saved at once because unlink may change it, and the retry test below needs the
        // error of open.
        const int err = errno;
        if (name != firstName)
            ::unlink(firstName.c_str());
        if (fd >= 0) {
            ::close(fd);
            return ::strdup(name.c_str());
        }
        // Only a name already taken is worth another round with a new stem; any other error would
        // most likely come back, so it ends the loop.
        if (err != EEXIST)
            break;
    }
    AfxMessageBox(UtilsLoadString(IDS_NO_TEMP_FILE), MB_OK);
    return nullptr;
}

// Null and empty text pass. A leading underscore is refused whatever bLeadingDigit says: "a_1"
// gives 1, "_a" gives 0, and "1a" gives 1 only with bLeadingDigit.
extern "C" int IsAlphaNumericUnderscoreOnly(const char* psz, bool bLeadingDigit)
{
    if (psz == nullptr || *psz == '\0')
        return 1;
    if (*psz == '_' || (!bLeadingDigit && IsAsciiDigit(*psz)))
        return 0;
    for (; *psz; ++psz)
        if (!IsAsciiLetter(*psz) && !IsAsciiDigit(*psz) && *psz != '_')
            return 0;
    return 1;
}

// The caller must free the result. Longer messages are cut to 2047 chars plus the terminator; a
// null format gives an empty text, and null comes back only when malloc fails.
extern "C" char* FormatEfMessage(const char* pszFormat, ...)
{
    char* buf = static_cast<char*>(std::malloc(kMessageBuffer));
    if (buf == nullptr)
        return nullptr;
    buf[0] = '\0';
    if (pszFormat != nullptr) {
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(buf, kMessageBuffer, pszFormat, args);
        va_end(args);
    }
    return buf;
}
