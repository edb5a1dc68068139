// The suite's command line under libFuzzer: the input split at NUL bytes
// into the arguments after the program's name, parsed by Mapwright's and
// Connwright's records. Besides crashes, the usage check and the parse must
// agree: a line the usage check accepts (no unknown switch, a usable
// "--password-fd") parses without a password descriptor error, and a line
// whose "--password-fd" has no number is refused by the parse too.
#include <connwrightcore/ccommandline.h>
#include <mapwrightcore/ccmdlineinfomap.h>
#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* pszProgram, const char* pszWhy, const std::vector<std::string>& args)
{
    std::fprintf(stderr, "%s command line: %s:", pszProgram, pszWhy);
    for (const std::string& arg : args)
        std::fprintf(stderr, " [%s]", arg.c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

template <class TRecord, class TUnknown>
void Check(const char* pszProgram, const std::vector<std::string>& args, TUnknown unknownSwitch)
{
    std::vector<const char*> argv;
    std::vector<CString> parsed;
    argv.push_back(pszProgram);
    parsed.emplace_back(pszProgram);
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
        parsed.emplace_back(arg.c_str());
    }
    const int argc = static_cast<int>(argv.size());
    const CString strUnknown = unknownSwitch(argc, argv.data());
    const CString strFdError = suite::CSuiteCommandLine::PasswordFdError(argc, argv.data());

    TRecord record;
    record.ParseArgs(parsed);
    const CString strNeedsNumber = "--password-fd needs a descriptor number";
    const bool bParseFdError = record.m_strError == strNeedsNumber;
    if (!strFdError.IsEmpty() && record.m_strError.IsEmpty())
        Fail(pszProgram, "the usage check refuses --password-fd, the parse takes it", args);
    if (strUnknown.IsEmpty() && strFdError.IsEmpty() && bParseFdError)
        Fail(pszProgram, "the usage check accepts the line, the parse refuses --password-fd", args);
    if (strFdError.IsEmpty() && record.m_nPasswordFd < -1)
        Fail(pszProgram, "a negative password descriptor", args);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty() || size == 0)
        args.push_back(current);
    if (size == 0)
        args.clear();
    Check<mapwright::CCmdLineInfoMap>("mapwright", args, &mapwright::CCmdLineInfoMap::UnknownSwitch);
    Check<connwright::CCommandLine>("connwright", args, &connwright::CCommandLine::UnknownSwitch);
    // Help is built for both whatever the line held.
    (void)mapwright::CCmdLineInfoMap::HelpText();
    (void)connwright::CCommandLine::HelpText();
    return 0;
}
