// Builds the little-endian payloads of compiled resources (layouts in resformat.h).
#pragma once

#include "resformat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class PayloadWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    // A length-prefixed (u16) UTF-8 string; longer text is cut at 65535 bytes.
    void Str(const std::string& s)
    {
        const std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
        U16(static_cast<std::uint16_t>(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::size_t Size() const { return m_bytes.size(); }
    // Overwrites a u16 written earlier (a count known only at the end).
    void PatchU16(std::size_t at, std::uint16_t v) { WriteLE16(m_bytes.data() + at, v); }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace rc
