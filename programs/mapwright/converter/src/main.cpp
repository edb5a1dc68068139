// mapconvert: converts a map file of the first format ("1.0.0") into the
// current map document. Mapwright's import runs it as
//   mapconvert -ztm4 <input file> <output file>
// and reads the output file when the exit code is 0. Exit codes: 0 done,
// 2 wrong arguments, 3 the input cannot be read or is no "1.0.0" map,
// 4 the output cannot be written. Reasons go to standard error.
#include "oldmapreader.h"

#include <utils/ztdomdocbase.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitUsage = 2;
constexpr int kExitInput = 3;
constexpr int kExitOutput = 4;

constexpr const char* kUsage = "Usage: mapconvert -ztm4 <1.0.0 map file> <output file>\n"
                               "       mapconvert --help\n"
                               "Converts a map file of the first format (\"1.0.0\") into the current map document.\n"
                               "Exit codes: 0 done, 2 wrong arguments, 3 the input cannot be read or is no \"1.0.0\"\n"
                               "map, 4 the output cannot be written. Reasons go to standard error.\n";

bool ReadWholeFile(const char* pszPath, std::string& text)
{
    std::ifstream in(pszPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

int Convert(const char* pszInput, const char* pszOutput)
{
    std::string text;
    if (!ReadWholeFile(pszInput, text)) {
        std::fprintf(stderr, "mapconvert: cannot read %s\n", pszInput);
        return kExitInput;
    }
    COldMap map;
    std::string why;
    if (!ReadOldMap(text, map, &why)) {
        std::fprintf(stderr, "mapconvert: %s: %s\n", pszInput, why.c_str());
        return kExitInput;
    }

    if (!WriteCurrentMap(map, pszOutput)) {
        std::fprintf(stderr, "mapconvert: cannot write %s\n", pszOutput);
        return kExitOutput;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return kExitDone;
    }
    if (argc != 4 || std::string(argv[1]) != "-ztm4") {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (!InitXML())
        return kExitOutput;
    const int code = Convert(argv[2], argv[3]);
    TermXML();
    return code;
}
