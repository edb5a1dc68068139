// Stored-password codec: seals passwords with a per-user key and still reads
// the older plain and scrambled forms so existing profiles keep working.
#include "passwordcodec.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace passwordcodec {
namespace {

constexpr std::size_t kKeyBytes = crypto_secretbox_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kMacBytes = crypto_secretbox_MACBYTES;

// The key in memory; wiped when it goes out of scope.
struct Key {
    std::array<unsigned char, kKeyBytes> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Closes a descriptor on every path.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

std::string ConfigRoot()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return {};
}

// Makes sure the folder exists, belongs to us and is private to us.
bool EnsurePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

bool ReadAll(int fd, unsigned char* buf, std::size_t len)
{
    std::size_t done = 0;
    while (done < len) {
        ssize_t n = ::read(fd, buf + done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* buf, std::size_t len)
{
    std::size_t done = 0;
    while (done < len) {
        ssize_t n = ::write(fd, buf + done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class LoadResult { Loaded, Missing, Refused };

// Reads the key file; refuses anything but a private regular file of ours
// holding exactly one key.
LoadResult LoadKey(const std::string& path, Key& key)
{
    Fd f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (f.fd < 0)
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Refused;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 ||
        st.st_size != static_cast<off_t>(kKeyBytes))
        return LoadResult::Refused;
    return ReadAll(f.fd, key.bytes.data(), key.bytes.size()) ? LoadResult::Loaded : LoadResult::Refused;
}

// Creates the key file. The key is written to a private temporary file first
// and then linked into place, so the final name appears exclusively and only
// ever with a complete key; a concurrent creator wins and we use its key.
LoadResult CreateKey(const std::string& path, Key& key)
{
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    Fd f(::mkstemp(name.data()));
    if (f.fd < 0)
        return LoadResult::Refused;
    struct Unlinker {
        const char* p;
        ~Unlinker() { ::unlink(p); }
    } unlinkTemp{name.data()};

    randombytes_buf(key.bytes.data(), key.bytes.size());
    if (::fchmod(f.fd, 0600) != 0 || !WriteAll(f.fd, key.bytes.data(), key.bytes.size()) || ::fsync(f.fd) != 0)
        return LoadResult::Refused;
    if (::link(name.data(), path.c_str()) == 0)
        return LoadResult::Loaded;
    if (errno != EEXIST)
        return LoadResult::Refused;
    return LoadKey(path, key);
}

bool ObtainKey(Key& key)
{
    if (!SodiumReady())
        return false;
    const std::string path = KeyFilePath();
    if (path.empty())
        return false;
    const std::string root = ConfigRoot();
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!EnsurePrivateFolder(root + "/Orrisant"))
        return false;
    switch (LoadKey(path, key)) {
    case LoadResult::Loaded: return true;
    case LoadResult::Refused: return false;
    case LoadResult::Missing: break;
    }
    return CreateKey(path, key) == LoadResult::Loaded;
}

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads groups of three digits as bytes; nullopt when a group exceeds 255.
std::optional<std::vector<unsigned char>> DigitsToBytes(std::string_view digits)
{
    if (digits.size() % 3 != 0 || !AllDigits(digits))
        return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); i += 3) {
        int v = (digits[i] - '0') * 100 + (digits[i + 1] - '0') * 10 + (digits[i + 2] - '0');
        if (v > 255)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

void AppendByte(std::string& out, unsigned char b)
{
    out.push_back(static_cast<char>('0' + b / 100));
    out.push_back(static_cast<char>('0' + (b / 10) % 10));
    out.push_back(static_cast<char>('0' + b % 10));
}

std::optional<std::string> DecodeCurrent(std::string_view text)
{
    auto bytes = DigitsToBytes(text.substr(2));
    if (!bytes || bytes->size() < kNonceBytes + kMacBytes)
        return std::nullopt;
    Key key;
    if (!ObtainKey(key))
        return std::nullopt;
    const unsigned char* nonce = bytes->data();
    const unsigned char* sealed = bytes->data() + kNonceBytes;
    const std::size_t sealedLen = bytes->size() - kNonceBytes;
    std::vector<unsigned char> plain(sealedLen - kMacBytes + 1, 0);
    if (crypto_secretbox_open_easy(plain.data(), sealed, sealedLen, nonce, key.bytes.data()) != 0)
        return std::nullopt;
    std::string password(reinterpret_cast<const char*>(plain.data()), sealedLen - kMacBytes);
    sodium_memzero(plain.data(), plain.size());
    if (password.find('\0') != std::string::npos)
        return std::nullopt;
    return password;
}

unsigned char LegacyStep(int lead, std::size_t i)
{
    return static_cast<unsigned char>(kLegacyKey[(static_cast<std::size_t>(lead) + i) & 15] +
                                      static_cast<unsigned>(i) * static_cast<unsigned>(lead));
}

} // namespace

std::string KeyFilePath()
{
    const std::string root = ConfigRoot();
    return root.empty() ? std::string() : root + "/Orrisant/secret.key";
}

CString Encode(const char* password)
{
    const std::string_view pw = password ? password : "";
    Key key;
    if (!ObtainKey(key))
        return CString(); // never fall back to a readable form

    std::vector<unsigned char> sealed(kNonceBytes + kMacBytes + pw.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, kNonceBytes);
    crypto_secretbox_easy(sealed.data() + kNonceBytes, reinterpret_cast<const unsigned char*>(pw.data()), pw.size(),
                          nonce, key.bytes.data());

    std::string text(kCurrentPrefix);
    text.reserve(2 + sealed.size() * 3);
    for (unsigned char b : sealed)
        AppendByte(text, b);
    return CString(text);
}

std::optional<std::string> DecodeLegacy(const std::string& text)
{
    if (text.size() < 2 + 3 * kLegacyHeader || !AllDigits(text))
        return std::nullopt;
    const int lead = (text[0] - '0') * 10 + (text[1] - '0');
    if (lead < 10)
        return std::nullopt;

    // The header tells the password length, which fixes where the filler starts.
    auto header = DigitsToBytes(std::string_view(text).substr(2, 3 * kLegacyHeader));
    if (!header)
        return std::nullopt;
    std::vector<unsigned char> plain;
    unsigned char prev = static_cast<unsigned char>(lead);
    auto unscramble = [&](const std::vector<unsigned char>& in) {
        for (unsigned char out : in) {
            std::size_t i = plain.size();
            plain.push_back(static_cast<unsigned char>((out ^ prev) - LegacyStep(lead, i)));
            prev = out;
        }
    };
    unscramble(*header);
    if (plain[0] != kLegacyMarker)
        return std::nullopt;
    const std::size_t len = plain[1];
    const std::size_t body = 2 + 3 * (kLegacyHeader + len);
    if (text.size() < body || text.size() > body + kLegacyMaxFiller)
        return std::nullopt;
    auto rest = DigitsToBytes(std::string_view(text).substr(2 + 3 * kLegacyHeader, 3 * len));
    if (!rest)
        return std::nullopt;
    unscramble(*rest);

    std::string password(plain.begin() + kLegacyHeader, plain.end());
    unsigned char sum = 0;
    for (unsigned char c : password)
        sum = static_cast<unsigned char>(sum + c);
    if (sum != plain[2] || password.find('\0') != std::string::npos)
        return std::nullopt;
    return password;
}

DecodeResult Decode(const char* stored)
{
    DecodeResult r;
    const std::string text = stored ? stored : "";
    if (text.empty()) {
        r.form = StoredForm::Empty;
        r.ok = true;
        return r;
    }
    if (text.size() < static_cast<std::size_t>(kPlainLimit)) {
        r.form = StoredForm::Plain;
        r.password = text;
        r.ok = true;
        return r;
    }
    if (text.compare(0, 2, kCurrentPrefix) == 0) {
        r.form = StoredForm::Current;
        if (auto pw = DecodeCurrent(text)) {
            r.password = std::move(*pw);
            r.ok = true;
        }
        return r;
    }
    if (auto pw = DecodeLegacy(text)) {
        r.form = StoredForm::Legacy;
        r.password = std::move(*pw);
        r.ok = true;
        return r;
    }
    r.form = StoredForm::Invalid;
    return r;
}

} // namespace passwordcodec

extern "C" char* UtilsTestLegacyPasswordEncode(const char* password, int lead, int filler)
{
    using namespace passwordcodec;
    const std::string_view pw = password ? password : "";
    if (lead < 10 || lead > 99 || filler < 0 || filler > kLegacyMaxFiller || pw.size() > 255)
        return nullptr;
    std::vector<unsigned char> plain = {kLegacyMarker, static_cast<unsigned char>(pw.size()), 0};
    for (char c : pw) {
        plain.push_back(static_cast<unsigned char>(c));
        plain[2] = static_cast<unsigned char>(plain[2] + static_cast<unsigned char>(c));
    }
    char leadText[3] = {static_cast<char>('0' + lead / 10), static_cast<char>('0' + lead % 10), '\0'};
    std::string text(leadText);
    unsigned char prev = static_cast<unsigned char>(lead);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        unsigned char out =
            static_cast<unsigned char>(static_cast<unsigned char>(plain[i] + LegacyStep(lead, i)) ^ prev);
        AppendByte(text, out);
        prev = out;
    }
    for (int i = 0; i < filler; ++i)
        text.push_back(static_cast<char>('0' + (i * 7 + lead) % 10));
    return ::strdup(text.c_str());
}

extern "C" char* UtilsTestLegacyPasswordDecode(const char* text)
{
    auto pw = passwordcodec::DecodeLegacy(text ? text : "");
    return pw ? ::strdup(pw->c_str()) : nullptr;
}

extern "C" void UtilsTestFreeText(char* text)
{
    std::free(text);
}
