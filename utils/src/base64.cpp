// Base64 encoding and decoding of binary values.
#include <utils/base64.h>

#include <win/codepage.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 6-bit value of each text byte; -1 for bytes outside the alphabet.
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

// Size of the encoded text with its terminator; 0 for an empty input.
std::uint64_t EncodedSize(DWORD nCount)
{
    if (nCount == 0)
        return 0;
    return 4 * ((static_cast<std::uint64_t>(nCount) + 2) / 3) + 1;
}

void EncodeInto(const BYTE* pData, DWORD nCount, char* pszText)
{
    char* out = pszText;
    DWORD i = 0;
    for (; i + 3 <= nCount; i += 3) {
        const std::uint32_t v = (pData[i] << 16) | (pData[i + 1] << 8) | pData[i + 2];
        *out++ = kAlphabet[(v >> 18) & 0x3F];
        *out++ = kAlphabet[(v >> 12) & 0x3F];
        *out++ = kAlphabet[(v >> 6) & 0x3F];
        *out++ = kAlphabet[v & 0x3F];
    }
    const DWORD rest = nCount - i;
    if (rest == 1) {
        const std::uint32_t v = pData[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 0x3F];
        *out++ = kAlphabet[(v >> 12) & 0x3F];
        *out++ = '=';
        *out++ = '=';
    } else if (rest == 2) {
        const std::uint32_t v = (pData[i] << 16) | (pData[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 0x3F];
        *out++ = kAlphabet[(v >> 12) & 0x3F];
        *out++ = kAlphabet[(v >> 6) & 0x3F];
        *out++ = '=';
    }
    *out = '\0';
}

// Length of a UTF-16 text up to its terminator.
size_t WideLength(const WCHAR* pwsz)
{
    size_t n = 0;
    while (pwsz[n] != 0)
        ++n;
    return n;
}

} // namespace

BOOL Base64EncodeA(const BYTE* pData, DWORD nCount, char* pszText, DWORD nSize)
{
    if ((pData == nullptr && nCount > 0) || (pszText == nullptr && nSize > 0))
        return 0;
    const std::uint64_t needed = EncodedSize(nCount);
    if (nSize < needed)
        return 0;
    if (nSize == 0)
        return 1; // empty input and no room: nothing to write
    EncodeInto(pData, nCount, pszText);
    return 1;
}

BOOL Base64EncodeW(const BYTE* pData, DWORD nCount, WCHAR* pwszText, DWORD nSize)
{
    if ((pData == nullptr && nCount > 0) || (pwszText == nullptr && nSize > 0))
        return 0;
    const std::uint64_t needed = EncodedSize(nCount);
    if (nSize < 2 * needed)
        return 0;
    const int room = static_cast<int>(nSize / sizeof(WCHAR));
    if (room == 0)
        return 1; // empty input and no room for even the terminator
    // Encode narrow, then widen through the native code page.
    const size_t narrowSize = needed == 0 ? 1 : static_cast<size_t>(needed);
    auto narrow = std::make_unique<char[]>(narrowSize); // zero-filled
    EncodeInto(pData, nCount, narrow.get());
    return MultiByteToWideChar(CP_ACP, 0, narrow.get(), -1, pwszText, room) != 0;
}

BOOL Base64DecodeA(const char* pszText, BYTE* pData, DWORD* pnCount)
{
    if (pszText == nullptr || pnCount == nullptr)
        return 0;
    if (pData == nullptr && *pnCount > 0)
        return 0;
    const size_t len = std::strlen(pszText);
    if (len == 0) {
        *pnCount = 0;
        return 0;
    }
    if (len % 4 != 0)
        return 0;

    size_t pad = 0;
    while (pad < len && pszText[len - 1 - pad] == '=')
        ++pad;
    if (pad > 2)
        return 0;

    const std::uint64_t decoded = (len / 4) * 3 - pad;
    if (*pnCount < decoded)
        return 0;
    *pnCount = static_cast<DWORD>(decoded);

    const size_t groups = len / 4;
    BYTE* out = pData;
    for (size_t g = 0; g < groups; ++g) {
        const bool last = g + 1 == groups;
        std::uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const unsigned char ch = static_cast<unsigned char>(pszText[g * 4 + k]);
            int bits = kDecode[ch];
            if (ch == '=' && last)
                bits = 0; // padding reads as zero bits in the last group only
            if (bits < 0)
                return 0;
            v = (v << 6) | static_cast<std::uint32_t>(bits);
        }
        const size_t bytes = last ? 3 - pad : 3;
        const BYTE group[3] = {static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
        std::memcpy(out, group, bytes);
        out += bytes;
    }
    return 1;
}

BOOL Base64DecodeW(const WCHAR* pwszText, BYTE* pData, DWORD* pnCount)
{
    if (pwszText == nullptr)
        return 0;
    const size_t len = WideLength(pwszText);
    if (len % 4 != 0)
        return 0;
    // Narrow through the native code page; a Base64 text is ASCII, so it fits in
    // len + 1 bytes, and anything that does not is no Base64 text.
    auto narrow = std::make_unique<char[]>(len + 1); // zero-filled
    if (len > 0 &&
        WideCharToMultiByte(CP_ACP, 0, pwszText, -1, narrow.get(), static_cast<int>(len + 1), nullptr, nullptr) == 0)
        return 0;
    narrow[len] = '\0';
    return Base64DecodeA(narrow.get(), pData, pnCount);
}
