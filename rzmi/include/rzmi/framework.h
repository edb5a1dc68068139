// CFrameWork: the answering side. It listens on a prime port, answers
// discovery requests, registers callers that connect (up to a limit) and
// passes each registered caller's calls to the call interpreter. One server
// thread accepts; each accepted connection has a thread of its own.
#pragma once

#include <rzmi/callinterpreter.h>
#include <rzmi/framing.h>

#include <memory>

class RZMI_EXPORT CFrameWork {
public:
    // nStartPort is raised to the next prime; 0 lets the system choose a free
    // port (for servers that are not to be discovered). nOption has no effect.
    CFrameWork(ICallInterpreter* pInterpreter, UINT nStartPort, UINT nOption, UINT nConnectionLimit);
    CFrameWork(const CFrameWork&) = delete;
    CFrameWork& operator=(const CFrameWork&) = delete;
    // Terminates and waits until the server thread and every connection thread have ended.
    virtual ~CFrameWork();

    // The local address to listen on (default: the setting "BindAddress" of
    // HKEY_CURRENT_USER\Software\Orrisant\RZmi, else 127.0.0.1). "0.0.0.0"
    // listens on every interface. Takes effect at RunServer.
    void SetBindAddress(LPCSTR lpszAddress);
    void SetFrameLimits(const RZmiFrameLimits& limits);
    // Whether the discovery answer also names the core object (an agent
    // that a search lists by its name); off unless asked for.
    void SetAnnounceName(bool bAnnounce);
    CString GetBindAddress() const;

    // Starts the server thread; returns once it listens (TRUE) or has given up (FALSE).
    BOOL RunServer(LPCSTR lpszDedicatedClient);
    void SetCallInterpreter(ICallInterpreter* pInterpreter);
    // The bound port (0 before RunServer or when no port could be bound).
    UINT GetPort() const;
    // This machine's dotted IPv4 address (the last one the resolver lists); empty on failure.
    static CString GetHost();
    // A new caller id: 64 random bits written as two decimal 32-bit halves.
    static CString NextSequence();

    LONG AddRef();
    LONG Release();
    // Stops accepting, ends every registered caller's control connection and every live connection.
    void Terminate();
    // Callers registered now.
    int GetCallerCount() const;

private:
    struct State;
    struct Connection;
    void ServerThread();
    void ConnectionThread(Connection* pConnection);
    void Serve(Connection& connection);

    std::unique_ptr<State> m_pState;
};
