// Internal file helpers of the Win32 layer: owned descriptors, whole-file
// reads and atomic replacement (temporary file, fsync, rename).
#pragma once

#include <string>
#include <string_view>

struct stat;

namespace win_internal {

// Owns a file descriptor; closes it on destruction.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    int Release();
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Reads the rest of fd into text; false on a read error.
bool ReadAll(int fd, std::string& text);
// Replaces path with data through a temporary file in the same folder.
// exactMode >= 0 sets the new file's mode; -1 creates it 0666 less the umask.
// Returns 0 or an errno value; *written receives the new file's status.
int WriteFileAtomically(const std::string& path, std::string_view data, int exactMode, struct stat* written = nullptr);
// Creates dir and its missing parents with mode; 0 or an errno value.
int MakeDirectories(const std::string& dir, unsigned mode);
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string ConfigHome();

} // namespace win_internal
