/*
 * Writes and removes the registry entries through which COM clients find this server, and reads
 * the command line that asks for either. RegisterServer and UnregisterServer work on the same keys
 * under HKEY_CLASSES_ROOT and must be changed together. Both stop at the first error, return its
 * code and end with a flush, so a store that cannot be written is reported too.
 */
#include "registration.h"

#include <vindel/securityprovider.h>
#include <win/registry.h>

#include <cstring>
#include <strings.h>

namespace vindel {

namespace {
constexpr const char* kProjectName = "Vindel";
constexpr const char* kClassName = "SecurityProvider Class";
constexpr const char* kProgId = "Vindel.SecurityProvider.1";
constexpr const char* kIndependentProgId = "Vindel.SecurityProvider";
constexpr const char* kProgramKey = "AppID\\vindel";

// Creates the key or opens an existing one, so registering again overwrites the old values. A null
// name sets the key's default value.
long SetString(HKEY root, const std::string& key, const char* name, const std::string& value)
{
    HKEY h = nullptr;
    LONG rc = RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The size of a REG_SZ value includes the ending zero: "Vindel" is written as 7 bytes.
    rc = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1));
    const LONG closed = RegCloseKey(h);
    // The key is closed in either case; the error of the write comes before that of the close.
    return rc != ERROR_SUCCESS ? rc : closed;
}
} // namespace

long RegisterServer(const std::string& programPath)
{
    const std::string appId = GuidToString(APPID_Vindel);
    const std::string clsid = GuidToString(CLSID_SecurityProvider);
    const std::string clsidKey = "CLSID\\" + clsid;
    const std::string progId = kProgId;
    const std::string independent = kIndependentProgId;
    long rc = ERROR_SUCCESS;
    // Writes one value, unless an earlier write failed.
    auto set = [&](const std::string& key, const char* name, const std::string& value) {
        if (rc == ERROR_SUCCESS)
            rc = SetString(HKEY_CLASSES_ROOT, key, name, value);
    };
    set("AppID\\" + appId, nullptr, kProjectName);
    set(kProgramKey, "AppID", appId);
    set(progId, nullptr, kClassName);
    set(progId + "\\CLSID", nullptr, clsid);
    set(independent, nullptr, kClassName);
    set(independent + "\\CLSID", nullptr, clsid);
    set(independent + "\\CurVer", nullptr, progId);
    set(clsidKey, nullptr, kClassName);
    set(clsidKey, "AppID", appId);
    set(clsidKey + "\\ProgID", nullptr, progId);
    set(clsidKey + "\\VersionIndependentProgID", nullptr, independent);
    set(clsidKey + "\\Programmable", nullptr, "");
    set(clsidKey + "\\LocalServer32", nullptr, programPath);
    set(clsidKey + "\\TypeLib", nullptr, GuidToString(LIBID_VINDELLib));
    return rc != ERROR_SUCCESS ? rc : RegFlushKey(HKEY_CLASSES_ROOT);
}

long UnregisterServer()
{
    // Whole trees are deleted, so these five keys also cover subkeys such as CurVer and
    // LocalServer32. The two ProgIDs are siblings, not parent and child, and need an entry each.
    const std::string keys[] = {"CLSID\\" + GuidToString(CLSID_SecurityProvider), kProgId, kIndependentProgId,
                                "AppID\\" + GuidToString(APPID_Vindel), kProgramKey};
    for (const std::string& key : keys) {
        const LONG rc = RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
        // A key that is not there counts as removed, so unregistering twice succeeds.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
            return rc;
    }
    return RegFlushKey(HKEY_CLASSES_ROOT);
}

Command ParseCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return Command::Serve;
    if (args.size() > 1)
        return Command::Unknown;
    const std::string& arg = args[0];
    std::size_t skip = 0;
    // The double dash has to be tested first: with one character skipped, "--help" would leave
    // "-help" and end as Unknown.
    if (arg.rfind("--", 0) == 0)
        skip = 2;
    else if (!arg.empty() && (arg[0] == '-' || arg[0] == '/'))
        skip = 1;
    else
        return Command::Unknown;
    // The rest after the prefix must match a whole word: "/?" leaves "?" and asks for help, while
    // a lone "-" leaves nothing and is Unknown.
    const char* word = arg.c_str() + skip;
    if (::strcasecmp(word, "RegServer") == 0)
        return Command::RegServer;
    if (::strcasecmp(word, "UnregServer") == 0)
        return Command::UnregServer;
    if (::strcasecmp(word, "Embedding") == 0)
        return Command::Serve;
    if (::strcasecmp(word, "help") == 0 || ::strcasecmp(word, "h") == 0 || std::strcmp(word, "?") == 0)
        return Command::Help;
    return Command::Unknown;
}

const char* UsageText()
{
    return "usage: vindel [--RegServer | --UnregServer | --help]\n"
           "  --RegServer    register the security provider, with this program's path\n"
           "  --UnregServer  remove that registration\n"
           "  --help         show this text\n"
           "Without an argument (or with -Embedding, as its clients start it) vindel\n"
           "serves the security provider until its last client lets go.\n";
}

} // namespace vindel
