// CInstanceLink: one running instance of a program per user and desktop, a
// choice a program makes (Connwright makes it). The first instance listens
// on a local socket in a private runtime folder (mode 0700, owned by the
// user, named by the program); a later start connects to it and hands over
// its request, "<project>\n<new|open>\n<object>" cut to 255 bytes. The
// listener takes requests only from a peer of its own user id
// (SO_PEERCRED) and only with names that pass the suite's name rules (the
// object's by the rule of the program's object type); each
// accepted request is kept in the request table under a number (as a global
// atom would keep it) and handed to the caller's callback on the
// listener's thread.
#pragma once

#include <suiteprogramcore/suiteprogramcore_export.h>

#include <srvlink/qvobjtype.h>

#include <afx/cstring.h>

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace suite {

// A second start's request, as the running instance acts on it.
struct InstanceRequest {
    CString m_strProject;
    bool m_bNew = false;
    CString m_strObject;
};

class SUITEPROGRAMCORE_EXPORT CInstanceLink {
public:
    // The longest request text handed over.
    static constexpr int kMaxRequest = 255;
    // How long one side waits for the other's bytes.
    static constexpr int kIoLimitMs = 2000;

    enum class Role { Primary, Secondary, Failed };

    // eObjectType: the kind of object a request names (its name rule).
    explicit CInstanceLink(_E_QvObjType eObjectType);
    CInstanceLink(const CInstanceLink&) = delete;
    CInstanceLink& operator=(const CInstanceLink&) = delete;
    ~CInstanceLink();

    // The program's private runtime folder: $XDG_RUNTIME_DIR/<program>,
    // else $TMPDIR/<program>-<uid> (/tmp when TMPDIR is unset); made with
    // mode 0700. False (with the reason) when it is no directory of this user
    // with that mode, or cannot be made.
    static bool PrepareRuntimeFolder(const std::string& strProgram, std::string& strFolder,
                                     std::string* pError = nullptr);
    // The socket of this desktop in the folder (the display's name, its
    // unsafe characters replaced).
    static std::string SocketPath(const std::string& strFolder);

    // The request text: project, "\n", "new" or "open", "\n", the object's
    // name, cut to kMaxRequest bytes.
    static CString BuildRequest(const CString& strProject, bool bNew, const CString& strObject);
    // Reads a request text; false when it has no two line feeds, names no
    // project, or a name breaks the suite's name rules (a project by the
    // project rule, the object by the rule of eObjectType). An empty object
    // passes: "new" then asks for a new one, any other verb only brings the
    // running window up with the project.
    static bool ParseRequest(const CString& strText, InstanceRequest& request, _E_QvObjType eObjectType);
    // Whether a peer may hand over requests: only one of this user id.
    static bool IsPeerAllowed(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

    // Listens on strPath unless a live instance listens there already
    // (Secondary); a socket left by an ended instance is replaced.
    Role Open(const std::string& strPath);
    // Primary only: the listener thread; each accepted request is added to
    // the request table and its number handed to onRequest (on that thread).
    bool StartListening(std::function<void(unsigned short nAtom)> onRequest);
    // Secondary only (a start without a project that runs on its own): waits
    // for the running instance's end, then takes its place (unless another
    // waiting instance was quicker) and listens as StartListening does.
    bool StartStandby(std::function<void(unsigned short nAtom)> onRequest);
    // Ends the thread, removes the socket of a listener and lets the waiting
    // instances know; Open may be called again.
    void Close();
    bool IsListening() const { return m_nListenFd >= 0; }

    // A second start: hands strText to the instance listening at strPath
    // after checking that it runs under this user id. True when that
    // instance accepted the request.
    static bool SendRequest(const std::string& strPath, const CString& strText);

    // The request table, process-wide and thread-safe, bounded in size: add
    // gives 0 when it is full; a number's text is read once and then deleted.
    static unsigned short AddRequest(const CString& strText);
    static bool TakeRequest(unsigned short nAtom, CString& strText);

    // The user id the listener compares peers with; tests set another one.
    uid_t m_ownUid;

private:
    Role OpenSocket(const std::string& strPath);
    bool StartThread(std::function<void(unsigned short)> onRequest, bool bListening);
    void Run(bool bListening);
    // Waits until the listener's end closes; false when asked to stop or
    // refused.
    bool WatchListener();
    void ListenLoop();
    // True when the connection is kept (a waiting instance).
    bool HandleConnection(int nFd);

    std::atomic<int> m_nListenFd{-1};
    std::vector<int> m_watchers;
    int m_wakeFds[2] = {-1, -1};
    std::string m_strPath;
    std::thread m_thread;
    std::function<void(unsigned short)> m_onRequest;
    _E_QvObjType m_eObjectType;
};

} // namespace suite
