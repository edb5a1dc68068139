/*
 * Gives a desktop program one primary instance per socket path, lets others hand it requests, and
 * lets a standby take its place when it ends. Open binds the socket or finds a listener there, and
 * StartListening or StartStandby then starts the one worker thread. On the listening side a
 * request's text goes into a process-wide table and the callback gets its number, which
 * TakeRequest exchanges for the text. A standby holds a connection to the listener open and reads
 * its closing as the moment to bind the socket itself. Close wakes the thread through a pipe and
 * joins it before it touches the descriptors they share.
 */
#include <suiteprogramcore/cinstancelink.h>

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace suite {

namespace {

// With this many texts not yet taken, AddRequest returns 0 and the next sender is refused.
constexpr size_t kMostPendingRequests = 64;
constexpr char kAccepted[] = "ok\n";
constexpr char kRefused[] = "refused\n";
// What a waiting instance sends: no request can look like it (a tab first).
constexpr char kWatch[] = "\twatch";
// One more watcher than this gets the refusal, which makes its WatchListener return false and ends
// its standby.
constexpr size_t kMostWatchers = 32;
constexpr int kMostTakeOvers = 100;
// "/desktop-" + at most 40 characters of the display's name + ".sock".
constexpr size_t kLongestSocketName = 9 + 40 + 5;

// Shared by the whole process and guarded by its mutex. The number 0 is never a key, because it
// means "no request" to the callers.
struct RequestTable {
    std::mutex mutex;
    std::map<unsigned short, CString> texts;
    unsigned short nLast = 0;
};

RequestTable& Requests()
{
    static RequestTable table;
    return table;
}

// The path must leave room for a terminating zero, which the memset supplies, so a path of exactly
// sizeof sun_path bytes is refused, as is an empty one.
bool FillAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (strPath.empty() || strPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, strPath.data(), strPath.size());
    return true;
}

// A connected socket to strPath, or -1.
int ConnectTo(const std::string& strPath, int* pErrno)
{
    sockaddr_un address;
    if (!FillAddress(strPath, address)) {
        *pErrno = ENAMETOOLONG;
        return -1;
    }
    const int nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nFd < 0) {
        *pErrno = errno;
        return -1;
    }
    // errno is stored before close, which could overwrite it; OpenSocket and WatchListener decide
    // by this value whether the listener is gone.
    if (::connect(nFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        *pErrno = errno;
        ::close(nFd);
        return -1;
    }
    return nFd;
}

// Serialises, between processes and threads, the steps that bind, remove or
// replace the socket: without it a starter could find the socket bound but
// not yet listening, take it for one left behind, remove it and bind its own,
// and two instances would both listen. Each holder only makes a few quick
// calls, so the wait is short.
class CSocketLock {
public:
    // Every holder opens the lock file itself, so flock also excludes two threads of one process.
    // The file stays in the folder afterwards: if it were removed, two processes could lock
    // different files under the same name.
    explicit CSocketLock(const std::string& strSocketPath)
    {
        const std::string strPath = strSocketPath + ".lock";
        m_nFd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_nFd < 0)
            return;
        // A signal may interrupt the wait, which is then resumed; after another error IsHeld is
        // false and OpenSocket reports Failed.
        while (::flock(m_nFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_nFd);
                m_nFd = -1;
                return;
            }
        }
    }
    ~CSocketLock()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CSocketLock(const CSocketLock&) = delete;
    CSocketLock& operator=(const CSocketLock&) = delete;
    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};

void SetIoLimit(int nFd)
{
    // Splits milliseconds into seconds and microseconds: 1500 would give 1 and 500000. The limit
    // holds for a single read or send, not for a whole exchange.
    timeval limit{CInstanceLink::kIoLimitMs / 1000, (CInstanceLink::kIoLimitMs % 1000) * 1000};
    ::setsockopt(nFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(nFd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool PeerUid(int nFd, uid_t& uid)
{
    // The kernel supplies these credentials, so the peer cannot state a user of its choice.
    ucred credentials{};
    socklen_t nSize = sizeof credentials;
    if (::getsockopt(nFd, SOL_SOCKET, SO_PEERCRED, &credentials, &nSize) != 0 || nSize != sizeof credentials)
        return false;
    uid = credentials.uid;
    return true;
}

// Reads until the peer's end of writing, at most nLimit bytes (more is an
// error), each read bounded by the socket's time limit.
bool ReadAll(int nFd, std::string& strText, size_t nLimit)
{
    char chunk[512];
    for (;;) {
        const ssize_t nRead = ::read(nFd, chunk, sizeof chunk);
        if (nRead == 0)
            return true;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // The size is tested after appending: with a limit of 64, 64 bytes pass and 65 fail, and
        // the text can briefly exceed the limit by up to one chunk.
        strText.append(chunk, static_cast<size_t>(nRead));
        if (strText.size() > nLimit)
            return false;
    }
}

bool WriteAll(int nFd, const char* pData, size_t nSize)
{
    while (nSize > 0) {
        // Without MSG_NOSIGNAL, a peer that has already closed would raise SIGPIPE, which by
        // default ends the process. A send may also take just part of the data, hence the loop.
        const ssize_t nWritten = ::send(nFd, pData, nSize, MSG_NOSIGNAL);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pData += nWritten;
        nSize -= static_cast<size_t>(nWritten);
    }
    return true;
}

bool IsNameOf(_E_QvObjType eType, const CString& strName)
{
    return CUtilFunc::ValidateName(eType, strName.GetString(), 0) != 0;
}

} // namespace

CInstanceLink::CInstanceLink(_E_QvObjType eObjectType) : m_ownUid(::getuid()), m_eObjectType(eObjectType) {}

CInstanceLink::~CInstanceLink()
{
    Close();
}

// Takes XDG_RUNTIME_DIR, then TMPDIR, then /tmp, ignoring values that are not absolute. Temporary
// folders are shared between users, so the user id is added there: program "prog" of user 1000
// gets /tmp/prog-1000.
bool CInstanceLink::PrepareRuntimeFolder(const std::string& strProgram, std::string& strFolder, std::string* pError)
{
    const uid_t uid = ::getuid();
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime != nullptr && *pszRuntime == '/') {
        strFolder = std::string(pszRuntime) + "/" + strProgram;
    } else {
        const char* pszTemp = std::getenv("TMPDIR");
        strFolder = std::string(pszTemp != nullptr && *pszTemp == '/' ? pszTemp : "/tmp") + "/" + strProgram + "-" +
                    std::to_string(uid);
    }
    // A socket's path has room for about a hundred bytes: a folder too deep
    // for it gives way to the system's temporary folder.
    if (strFolder.size() + kLongestSocketName >= sizeof(sockaddr_un::sun_path))
        strFolder = "/tmp/" + strProgram + "-" + std::to_string(uid);
    // A folder that already exists is no error here; the check below decides whether it is usable.
    if (::mkdir(strFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (pError != nullptr)
            *pError = strFolder + ": " + std::strerror(errno);
        return false;
    }
    // What is there must be this user's own directory that nobody else may enter.
    struct stat info {};
    // lstat does not follow a symbolic link, so a link placed under this name fails the directory
    // test. Mode 0700 passes, while 0750 fails because 0750 & 0077 leaves 0050.
    if (::lstat(strFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & 0077) != 0) {
        if (pError != nullptr)
            *pError = strFolder + ": not a private folder of this user";
        return false;
    }
    return true;
}

// Instances on the same display must arrive at the same name. With WAYLAND_DISPLAY unset and
// DISPLAY ":0", the file is "desktop-_0.sock".
std::string CInstanceLink::SocketPath(const std::string& strFolder)
{
    const char* pszDisplay = std::getenv("WAYLAND_DISPLAY");
    if (pszDisplay == nullptr || *pszDisplay == '\0')
        pszDisplay = std::getenv("DISPLAY");
    std::string strDesktop = pszDisplay != nullptr && *pszDisplay != '\0' ? pszDisplay : "default";
    for (char& c : strDesktop)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            c = '_';
    // kLongestSocketName counts on this cut; change both together.
    if (strDesktop.size() > 40)
        strDesktop.resize(40);
    return strFolder + "/desktop-" + strDesktop + ".sock";
}

CString CInstanceLink::BuildRequest(const CString& strProject, bool bNew, const CString& strObject)
{
    CString strText = strProject + "\n" + (bNew ? "new\n" : "open\n") + strObject;
    if (strText.GetLength() > kMaxRequest)
        strText = strText.Left(kMaxRequest);
    return strText;
}

// Splits at the first two line feeds. "Demo\nnew\nMap1" has them at 4 and 8, so the verb is Mid(5,
// 3) and the object starts at 9. The caller's request is written on success alone.
bool CInstanceLink::ParseRequest(const CString& strText, InstanceRequest& request, _E_QvObjType eObjectType)
{
    const int nFirst = strText.Find('\n');
    // Covers both a missing line feed (-1) and an empty project (0).
    if (nFirst <= 0)
        return false;
    const int nSecond = strText.Find('\n', nFirst + 1);
    if (nSecond < 0)
        return false;
    InstanceRequest parsed;
    parsed.m_strProject = strText.Left(nFirst);
    const CString strVerb = strText.Mid(nFirst + 1, nSecond - nFirst - 1);
    // Any other verb counts as "open".
    parsed.m_bNew = strVerb.CompareNoCase("new") == 0;
    parsed.m_strObject = strText.Mid(nSecond + 1);
    if (!IsNameOf(QVOBJ_PROJECT, parsed.m_strProject))
        return false;
    // No object: "new" asks for one, "open" only brings the window up
    // with the project.
    if (!parsed.m_strObject.IsEmpty() && !IsNameOf(eObjectType, parsed.m_strObject))
        return false;
    request = parsed;
    return true;
}

CInstanceLink::Role CInstanceLink::Open(const std::string& strPath)
{
    Close();
    const Role role = OpenSocket(strPath);
    // A primary's path was stored by OpenSocket. A secondary needs it for its standby, and after a
    // failure it stays empty, so that StartThread refuses.
    if (role == Role::Secondary)
        m_strPath = strPath;
    return role;
}

CInstanceLink::Role CInstanceLink::OpenSocket(const std::string& strPath)
{
    sockaddr_un address;
    if (!FillAddress(strPath, address))
        return Role::Failed;
    // Held until the function returns, so that bind, listen, the connection test and the removal
    // are one step to other starters.
    const CSocketLock lock(strPath);
    if (!lock.IsHeld())
        return Role::Failed;
    // Two tries: a socket left behind by an ended instance is removed once.
    for (int nTry = 0; nTry < 2; ++nTry) {
        const int nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (nFd < 0)
            return Role::Failed;
        // Keeps group and others off the socket file. The umask belongs to the whole process, so
        // it is put back right after bind.
        const mode_t oldMask = ::umask(0077);
        const int nBound = ::bind(nFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int nBindErrno = errno;
        ::umask(oldMask);
        if (nBound == 0 && ::listen(nFd, 8) == 0) {
            m_strPath = strPath;
            m_nListenFd = nFd;
            return Role::Primary;
        }
        ::close(nFd);
        if (nBound == 0 || nBindErrno != EADDRINUSE)
            return Role::Failed;
        int nConnectErrno = 0;
        // A connection that succeeds proves a listener. That listener reads it as an empty
        // request, refuses it and closes it.
        const int nPeer = ConnectTo(strPath, &nConnectErrno);
        if (nPeer >= 0) {
            ::close(nPeer);
            return Role::Secondary;
        }
        // Nobody listens: only a socket of our own in our folder is removed.
        struct stat info {};
        // ECONNREFUSED means the socket file is there but nobody listens on it; any other error
        // leaves the file alone.
        if (nConnectErrno != ECONNREFUSED || ::lstat(strPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            info.st_uid != ::getuid() || ::unlink(strPath.c_str()) != 0)
            return Role::Failed;
    }
    return Role::Failed;
}

bool CInstanceLink::StartThread(std::function<void(unsigned short)> onRequest, bool bListening)
{
    // A thread that ended by itself is still joinable, so Close must come before another start.
    if (m_thread.joinable() || m_strPath.empty())
        return false;
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0)
        return false;
    // Set before the thread exists, so the thread can read it without a lock. The callback runs on
    // that thread.
    m_onRequest = std::move(onRequest);
    m_thread = std::thread([this, bListening] { Run(bListening); });
    return true;
}

bool CInstanceLink::StartListening(std::function<void(unsigned short)> onRequest)
{
    return m_nListenFd >= 0 && StartThread(std::move(onRequest), true);
}

bool CInstanceLink::StartStandby(std::function<void(unsigned short)> onRequest)
{
    return m_nListenFd < 0 && StartThread(std::move(onRequest), false);
}

// Must not be called from the request callback: that runs on the worker thread, which would then
// be joining itself.
void CInstanceLink::Close()
{
    if (m_thread.joinable()) {
        const char c = 'x';
        // The byte is never read, so the pipe stays readable and stops the thread even if it
        // reaches its poll later.
        [[maybe_unused]] const ssize_t nWritten = ::write(m_wakeFds[1], &c, 1);
        // A standby that took over has set m_nListenFd on its thread, so the member is looked at
        // after the join.
        m_thread.join();
    }
    for (int& nFd : m_wakeFds) {
        if (nFd >= 0)
            ::close(nFd);
        nFd = -1;
    }
    // The socket goes before the watchers hear of it, so that one of them
    // can take its place at once.
    if (m_nListenFd >= 0) {
        // Without the lock, a starter could find the closed socket, replace it with its own, and
        // then lose that one to the unlink below.
        const CSocketLock lock(m_strPath);
        ::close(m_nListenFd);
        m_nListenFd = -1;
        ::unlink(m_strPath.c_str());
    }
    for (int nFd : m_watchers)
        ::close(nFd);
    m_watchers.clear();
    m_strPath.clear();
}

void CInstanceLink::Run(bool bListening)
{
    for (int nRound = 0; nRound < kMostTakeOvers; ++nRound) {
        if (bListening) {
            ListenLoop();
            return;
        }
        if (!WatchListener())
            return;
        // The running instance ended: this one takes its place, or watches
        // the one that was quicker.
        const Role role = OpenSocket(m_strPath);
        if (role == Role::Failed)
            return;
        // As Secondary, another standby was quicker, and the next round watches that one.
        bListening = role == Role::Primary;
    }
}

// True means the listener's place may be free and is worth trying for; false ends the standby.
bool CInstanceLink::WatchListener()
{
    int nErrno = 0;
    const int nFd = ConnectTo(m_strPath, &nErrno);
    // No listener or no socket file means the place is free already.
    if (nFd < 0)
        return nErrno == ECONNREFUSED || nErrno == ENOENT;
    SetIoLimit(nFd);
    // The listener reads up to the end of writing, so without the shutdown it would not recognise
    // the watch request.
    const bool bSent = WriteAll(nFd, kWatch, sizeof kWatch - 1) && ::shutdown(nFd, SHUT_WR) == 0;
    for (;;) {
        pollfd fds[2] = {{nFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        // After a failed send there is nothing to wait for: poll just looks at the wake pipe, and
        // the read below tells a refusal from an end.
        if (::poll(fds, 2, bSent ? -1 : 0) < 0) {
            if (errno == EINTR)
                continue;
            ::close(nFd);
            return false;
        }
        // Tested first, so that Close wins over a listener ending at the same moment.
        if (fds[1].revents != 0) {
            ::close(nFd);
            return false;
        }
        if (fds[0].revents != 0 || !bSent) {
            // The listener's end closed (or refused to keep us): it is gone or going.
            char c = 0;
            const ssize_t nRead = ::read(nFd, &c, 1);
            ::close(nFd);
            if (nRead > 0)
                return false; // refused: another user's or a full list; no take-over
            return true;
        }
    }
}

// Connections are handled one after the other, so a slow callback or peer holds up the next ones.
void CInstanceLink::ListenLoop()
{
    for (;;) {
        pollfd fds[2] = {{m_nListenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int nFd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (nFd < 0)
            continue;
        if (!HandleConnection(nFd))
            ::close(nFd);
    }
}

// Returns true when the descriptor now belongs to m_watchers; otherwise ListenLoop closes it.
bool CInstanceLink::HandleConnection(int nFd)
{
    SetIoLimit(nFd);
    uid_t peerUid = 0;
    if (!PeerUid(nFd, peerUid) || !IsPeerAllowed(peerUid, m_ownUid)) {
        WriteAll(nFd, kRefused, sizeof kRefused - 1);
        return false;
    }
    std::string strBytes;
    // A zero byte is refused because the CString built from c_str() below would end there.
    const bool bRead = ReadAll(nFd, strBytes, kMaxRequest) && strBytes.find('\0') == std::string::npos;
    // Another instance of this user waits for this one's end: kept open
    // until then, so that it hears of it.
    if (bRead && strBytes == kWatch) {
        if (m_watchers.size() >= kMostWatchers) {
            WriteAll(nFd, kRefused, sizeof kRefused - 1);
            return false;
        }
        // Needs no lock: Close goes through the list after joining this thread.
        m_watchers.push_back(nFd);
        return true;
    }
    const CString strText(strBytes.c_str());
    // A request without a project only brings the window up.
    const bool bRaiseOnly = bRead && strText.Find('\n') == 0;
    InstanceRequest request;
    unsigned short nAtom = 0;
    if (bRead && (bRaiseOnly || ParseRequest(strText, request, m_eObjectType)))
        nAtom = AddRequest(strText);
    // Either the text was not valid or the table was full; the sender sees no difference.
    if (nAtom == 0) {
        WriteAll(nFd, kRefused, sizeof kRefused - 1);
        return false;
    }
    if (m_onRequest) {
        m_onRequest(nAtom);
    } else {
        // With no callback nobody would fetch the text, so it is taken out again to keep the table
        // from filling up.
        CString strDropped;
        TakeRequest(nAtom, strDropped);
    }
    // Sent after the callback has returned, so the sender waits for it within its own read limit.
    WriteAll(nFd, kAccepted, sizeof kAccepted - 1);
    return false;
}

bool CInstanceLink::SendRequest(const std::string& strPath, const CString& strText)
{
    int nErrno = 0;
    const int nFd = ConnectTo(strPath, &nErrno);
    if (nFd < 0)
        return false;
    SetIoLimit(nFd);
    uid_t peerUid = 0;
    std::string strAnswer;
    const std::string strBytes(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    // The order matters: the listener's user is checked before any byte goes out, and the shutdown
    // lets the listener finish reading before the answer is awaited.
    const bool bDone = PeerUid(nFd, peerUid) && peerUid == ::getuid() &&
                       WriteAll(nFd, strBytes.data(), std::min<size_t>(strBytes.size(), kMaxRequest)) &&
                       ::shutdown(nFd, SHUT_WR) == 0 && ReadAll(nFd, strAnswer, 64) && strAnswer == kAccepted;
    ::close(nFd);
    return bDone;
}

unsigned short CInstanceLink::AddRequest(const CString& strText)
{
    RequestTable& table = Requests();
    std::lock_guard lock(table.mutex);
    if (table.texts.size() >= kMostPendingRequests)
        return 0;
    // After 65535 the counter wraps to 0, which is skipped, then passes over numbers still in use:
    // with 1 pending, the next is 2. The limit above guarantees a free number.
    do {
        ++table.nLast;
    } while (table.nLast == 0 || table.texts.count(table.nLast) != 0);
    table.texts[table.nLast] = strText.Left(kMaxRequest);
    return table.nLast;
}

// Hands a text out once; a second call with the same number returns false and leaves strText as it
// was.
bool CInstanceLink::TakeRequest(unsigned short nAtom, CString& strText)
{
    RequestTable& table = Requests();
    std::lock_guard lock(table.mutex);
    const auto it = table.texts.find(nAtom);
    if (it == table.texts.end())
        return false;
    strText = it->second;
    table.texts.erase(it);
    return true;
}

} // namespace suite
