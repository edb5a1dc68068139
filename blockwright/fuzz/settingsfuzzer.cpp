// The editor's settings file ("ActEditorSettings.xml") under libFuzzer: the
// bytes read as the settings file of a program folder of the target's own,
// the settings written back and read again, twice: what was read must
// read back the same from the file it was written to. Crashes, leaks and
// undefined behaviour are failures too.
#include <utils/ztxmlparser.h>
#include <blockwright/ceditorsettings.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <afx/cstring.h>
#include <afx/msgbox.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using blockwright::CSessionProfile;
namespace fs = std::filesystem;

fs::path g_settings;

// The settings a profile reads from the file now there.
std::unique_ptr<CSessionProfile> ReadProfile()
{
    auto pProfile = std::make_unique<CSessionProfile>(CSessionProfile::HOST_MAPWRIGHT);
    pProfile->ReadSettings();
    return pProfile;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // xerces-c is started once for the whole run, not around every input.
    ZTXmlPlatform::HoldForProcess();
    AfxSetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    const char* pszTmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") /
                            ("editorsettings" + std::to_string(getpid()));
    fs::create_directories(folder / "bin" / "Data");
    blockwright::SetModuleFolder((folder / "bin").string().c_str());
    setenv("XDG_STATE_HOME", (folder / "state").string().c_str(), 1);
    g_settings = folder / "bin" / "Data" / "ActEditorSettings.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    std::ofstream(g_settings, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    const std::unique_ptr<CSessionProfile> pFirst = ReadProfile();
    if (!pFirst->WriteSettings())
        std::abort();
    const std::unique_ptr<CSessionProfile> pSecond = ReadProfile();
    if (!(pSecond->GetSettings() == pFirst->GetSettings())) {
        std::fprintf(stderr, "the settings written read back differently\n");
        std::abort();
    }
    if (!pSecond->WriteSettings())
        std::abort();
    const std::unique_ptr<CSessionProfile> pThird = ReadProfile();
    if (!(pThird->GetSettings() == pSecond->GetSettings())) {
        std::fprintf(stderr, "the settings written a second time read back differently\n");
        std::abort();
    }
    return 0;
}
