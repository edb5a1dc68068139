/*
 * Finds data files relative to the program's folder, writes text and log files, and offers small
 * string helpers. The searches build on GetModuleFolder, whose result is empty or ends in a slash,
 * so names are appended to it directly. SetModuleFolder stores a process-wide override that all
 * later searches use.
 */
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include "sessionhelpers_p.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blockwright {

namespace {

// The static inside the function is built on first use, so the override also works while other
// files' globals are being initialised.
CString& ModuleFolderOverride()
{
    static CString folder;
    return folder;
}

// Prefixes of the data folder tried, in order, after the program folder.
const char* const DATA_CANDIDATES[] = {"Data/", "../Data/", "../bin/Data/", "./"};

} // namespace

CString GetModuleFolder()
{
    if (!ModuleFolderOverride().IsEmpty())
        return ModuleFolderOverride();
    char buffer[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return CString();
    // readlink writes no terminator, so its count sets the length. From "/opt/app/bin/ed" the
    // folder "/opt/app/bin/" is taken, slash included.
    std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? CString() : CString(path.substr(0, slash + 1).c_str());
}

// An empty folder lifts the override, and GetModuleFolder goes back to the running program's path.
void SetModuleFolder(const CString& strFolder)
{
    CString folder = strFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    ModuleFolderOverride() = folder;
}

bool FileExists(const CString& strPath)
{
    struct stat info {};
    // stat follows links and accepts any kind of entry, so a folder counts as existing too.
    return stat(strPath, &info) == 0;
}

bool FindInModuleFolder(const CString& strFileName, CString& strPath, CString& strFolder)
{
    const CString folder = GetModuleFolder();
    const CString path = folder + strFileName;
    if (!FileExists(path))
        return false;
    strPath = path;
    strFolder = folder;
    return true;
}

// The first candidate that holds the file wins, so the order of DATA_CANDIDATES decides between
// copies. With "/opt/app/bin/" as module folder, "/opt/app/bin/Data/" is tried before
// "/opt/app/bin/../Data/". On failure both outputs keep their values.
bool FindDataFileAndFolder(const CString& strFileName, CString& strPath, CString& strFolder)
{
    const CString module = GetModuleFolder();
    for (const char* pszCandidate : DATA_CANDIDATES) {
        const CString folder = module + pszCandidate;
        if (FileExists(folder + strFileName)) {
            strPath = folder + strFileName;
            strFolder = folder;
            return true;
        }
    }
    return FindInModuleFolder(strFileName, strPath, strFolder);
}

bool FindDataFile(const CString& strFileName, CString& strPath)
{
    CString folder;
    return FindDataFileAndFolder(strFileName, strPath, folder);
}

bool WriteTextFile(const CString& strPath, const CString& strText, bool bAppend)
{
    std::ofstream out(strPath.GetString(), bAppend ? std::ios::app : std::ios::trunc);
    if (!out)
        return false;
    out.write(strText.GetString(), strText.GetLength());
    // Closing flushes the buffer, so a full disk may show only here; the state is tested
    // afterwards for that reason.
    out.close();
    return !out.fail();
}

CString FormatLogTime()
{
    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The time part has doubled colons, as in 14::05::09.
    std::strftime(stamp, sizeof(stamp), "%A, %B %d, %Y, %H::%M::%S", &local);
    return CString(stamp);
}

// Writes only when a session profile exists and its debug mode is on. Failures are silent, so
// callers cannot tell whether the entry was stored.
void WriteLog(const CString& strText)
{
    const CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile == nullptr || !pProfile->IsAppDebugMode())
        return;
    // The per-user folder is the editor's own; the log is appended without
    // following a link planted in its place.
    const CString folder = GetDiagnosticFolder();
    if (folder.IsEmpty())
        return;
    const CString path = folder + "/ActEditor.log";
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The entry is built whole and passed to a single write, which O_APPEND places at the current
    // end of the file.
    const CString line = "\n" + FormatLogTime() + "\t\t" + strText;
    const ssize_t written = write(fd, line.GetString(), static_cast<std::size_t>(line.GetLength()));
    (void)written;
    close(fd);
}

CString GetLastErrorText()
{
    // Copied at once, since later calls may change errno. Call this directly after the call that
    // failed.
    const int nError = errno;
    if (nError == 0)
        return CString();
    return CString(std::strerror(nError));
}

void RemoveDuplicateStrings(CStringArray& strings)
{
    // The map also sorts: "b", "a", "b" becomes "a", "b", and the original order is lost.
    std::map<std::string, bool> distinct;
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        distinct[strings[i].GetString()] = true;
    strings.RemoveAll();
    for (const auto& entry : distinct)
        strings.Add(CString(entry.first.c_str()));
}

int FindStringIndex(const CStringArray& strings, const CString& strText)
{
    for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
        if (strings[i] == strText)
            return static_cast<int>(i);
    }
    return -1;
}

// Only the first dot splits: "a.b.c" gives "a" and "b.c". Without a dot the whole text is the
// head, and the result is false.
bool SplitAtDot(const CString& strText, CString& strHead, CString& strTail)
{
    const int nDot = strText.Find('.');
    if (nDot < 0) {
        strHead = strText;
        strTail.Empty();
        return false;
    }
    strHead = strText.Left(nDot);
    strTail = strText.Mid(nDot + 1);
    return true;
}

} // namespace blockwright
