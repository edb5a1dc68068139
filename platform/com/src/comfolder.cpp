// The per-user folder of the local servers' sockets.
#include <com/comfolder.h>

#include "comprivate_p.h"

#include <win/fileapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Names, creates and checks the private folder, then derives the socket path of a class inside it.
// Server and client both call ComPrepareSocketFolder before they use a path, because the path
// functions look at no rights and create nothing. Both sides compute the same names from the
// environment and the class id, which is how they meet without exchanging an address.
std::string ComSocketFolderPath()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/orrisant-com";
    char temp[MAX_PATH] = {};
    const DWORD n = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small; both
    // fall back to /tmp/.
    std::string base = (n > 0 && n < sizeof temp) ? std::string(temp) : std::string("/tmp/");
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + "orrisant-com-" + std::to_string(::geteuid());
}

std::string ComPrepareSocketFolder()
{
    const std::string folder = ComSocketFolderPath();
    // An existing folder is no error here, but it has to pass the same checks as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folder + ": " + std::strerror(errno);
    struct stat st {};
    // lstat: a symbolic link in place of the folder could lead anywhere.
    if (::lstat(folder.c_str(), &st) != 0)
        return folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    if (st.st_uid != ::geteuid())
        return folder + " belongs to another user";
    // The mask covers all group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        return folder + " may be entered by other users (its mode must be 0700)";
    return {};
}

std::string ComObjectKey(REFCLSID rclsid)
{
    const std::string braced = GuidToString(rclsid);
    // Drops the two braces, 38 characters to 36. The same key names the socket, the lock file and
    // the object in the ORB, so a change here affects all three.
    return braced.substr(1, braced.size() - 2);
}

std::string ComSocketPath(REFCLSID rclsid)
{
    return ComSocketFolderPath() + "/" + ComObjectKey(rclsid) + ".sock";
}
