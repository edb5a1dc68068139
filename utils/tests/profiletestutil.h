// Helpers of the profile tests: a file's bytes, and a password in the old
// registry form.
#pragma once

#include "passwordcodec.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace profiletest {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string LegacyText(const char* password, int lead, int filler)
{
    std::unique_ptr<char, void (*)(char*)> text(UtilsTestLegacyPasswordEncode(password, lead, filler),
                                                UtilsTestFreeText);
    return text ? std::string(text.get()) : std::string();
}

} // namespace profiletest
