// Small helpers several of the library's sources share.
#pragma once

#include <win/registry.h>

#include <memory>

// ASCII letters and digits only, whatever the locale.
inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An open registry key, closed with its owner.
struct RegKeyCloser {
    void operator()(HKEY h) const { RegCloseKey(h); }
};
using RegKeyPtr = std::unique_ptr<HKEY__, RegKeyCloser>;
