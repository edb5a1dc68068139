// An installation of a program of the test build of its own: a folder under
// TMPDIR whose bin/ holds a copy of the program and the build's resources
// beside it, and for a project installation the tools configuration (a
// project installed, the encryption class's jars the build's stand-in). The
// program finds the build's libraries through LD_LIBRARY_PATH. The folder
// goes at the end.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class ProgramInstall {
public:
    // Under TMPDIR as "<name>-<pid>"; throws (std::filesystem's errors) when
    // it cannot be made.
    ProgramInstall(const std::string& program, const std::string& name, bool bProject);
    ~ProgramInstall();
    ProgramInstall(const ProgramInstall&) = delete;
    ProgramInstall& operator=(const ProgramInstall&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // The copy's path, bin/<program>.
    std::string Program() const { return m_program; }

private:
    std::filesystem::path m_root;
    std::string m_program;
};

} // namespace testsupport
