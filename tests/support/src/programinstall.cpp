#include <testsupport/programinstall.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

ProgramInstall::ProgramInstall(const std::string& program, const std::string& name, bool bProject)
{
    const std::string bin = std::getenv("SUITE_TEST_BIN");
    const char* pszTmp = std::getenv("TMPDIR");
    m_root = fs::path(pszTmp != nullptr ? pszTmp : "/tmp") / (name + "-" + std::to_string(::getpid()));
    m_program = (m_root / "bin" / program).string();
    fs::remove_all(m_root);
    fs::create_directories(m_root / "bin");
    fs::copy_file(fs::path(bin) / program, m_program);
    fs::create_directory_symlink(fs::path(bin) / "ENU_USA", m_root / "bin/ENU_USA");
    if (!bProject)
        return;
    const std::string jar = bin + "/qvencrypt.jar";
    std::ofstream(m_root / "bin/zttools.cfg")
        << "[jarpath]\nOrrisant.jar=" << jar << "\nveltranejcefw.jar=" << jar << "\nveltranejceprovider.jar=" << jar
        << "\n[HBX_PROJECT]\nInstalled=true\n";
}

ProgramInstall::~ProgramInstall()
{
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

} // namespace testsupport
