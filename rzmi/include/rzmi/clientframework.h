// CClientFrameWork: the calling side. Connect opens a control connection and
// obtains a caller id; each Call then runs over a connection of its own. A
// watcher thread notices when the server ends the control connection and
// tells the shutdown delegate.
#pragma once

#include <rzmi/framing.h>
#include <rzmi/rzmidxaexception.h>
#include <rzmi/xmlcall.h>
#include <rzmi/xmlresponse.h>

#include <memory>

class CRZmiSocket;

using RZMI_SHUTDOWN_DELEGATE = void (*)(void* pContext);

class RZMI_EXPORT CClientFrameWork {
public:
    explicit CClientFrameWork(RZMI_SHUTDOWN_DELEGATE pfnDelegate = nullptr, void* pContext = nullptr);
    CClientFrameWork(const CClientFrameWork&) = delete;
    CClientFrameWork& operator=(const CClientFrameWork&) = delete;
    virtual ~CClientFrameWork();

    void SetShutdownDelegate(RZMI_SHUTDOWN_DELEGATE pfnDelegate, void* pContext);
    // Receive limits of the replies (default: the settings).
    void SetFrameLimits(const RZmiFrameLimits& limits);

    // Connects and registers as a caller. Throws RZMI_ERR_CONNECT (26), or
    // RZMI_ERR_SILENT (29) at once for a server found silent (CRZmiPeerWatch)
    // and RZMI_ERR_CANCELLED (30) when CancelCalls ended the wait.
    void Connect(LPCSTR lpszHost, UINT nPort);
    // Sends the call with this caller's id and returns the result response.
    // Throws RZMI_ERR_NOT_CONNECTED (28), RZMI_ERR_NO_REPLY (27), a
    // CRZmiDXAException, RZMI_ERR_SILENT (29) at once for a server found
    // silent, or RZMI_ERR_CANCELLED (30). A reply that did not come because
    // the receive timed out, or was cancelled, makes the server silent.
    CXmlResponse Call(CXmlCall call);
    // Ends the waits of the connects and calls under way on other threads at
    // once (they throw RZMI_ERR_CANCELLED); later calls are not affected.
    void CancelCalls();
    // FALSE when not connected; otherwise ends the control connection and waits for the watcher.
    BOOL Disconnect();
    BOOL IsConnected() const;
    CString GetCallerId() const;

    // The control connection is down: forget host and port, tell the delegate
    // (once, when the framework was connected) and wake a waiting Disconnect.
    void OnConnectionDown();

private:
    struct State;
    void Watch();
    void StopWatcher();

    std::unique_ptr<State> m_pState;
};
