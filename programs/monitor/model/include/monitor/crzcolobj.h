// A collaboration of the server as the Monitor sees it, and its ports. A
// collaboration starts only when every port is configured; stopping and
// shutting down run on an operation thread of the collaboration's own,
// joined before the next operation and when the object goes.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace IdlStubs {
struct CollaborationDetailedDescription;
class _objref_IReposBusObjReference;
} // namespace IdlStubs

namespace monitor {

class MONITORMODEL_EXPORT CRZBORef : public CRZObj {
public:
    // reference: a duplicate the port keeps (may be nil).
    CRZBORef(const CString& name, CRZServer* server, IdlStubs::_objref_IReposBusObjReference* reference,
             const CString& collaboration);
    ~CRZBORef() override;
    int IsConfigured();
    CString GetConnectorName();
    int IsBORef() override;
    int IsPort() override;
    const CString& GetOwnerName() const { return m_ownerName; }

private:
    CString m_ownerName;
    IdlStubs::_objref_IReposBusObjReference* m_reposRef = nullptr;
    CString m_connectorName;
    int m_isConfigured = 0;
};

class MONITORMODEL_EXPORT CRZColObj : public CRZObj {
public:
    CRZColObj(const IdlStubs::CollaborationDetailedDescription& description, CRZServer* server);
    ~CRZColObj() override;

    CString GetDisplayName() override;
    int GetImageIndex() override;
    int GetContextMenuId() override;
    int Run() override;
    int Stop() override;
    int ShutDown() override;
    int Pause() override;
    int CanRun() override;
    int CanStop() override;
    int CanPause() override;
    int IsCollaboration() override;
    int GetKindCode() override;
    CString GetVersion() override;
    int OnStateChanged() override;
    virtual int IsStoppedState();
    virtual int CanDelete();

    // aside: the look-ups run aside (CRZServer::CallAside), for a command
    // the person waits for.
    int EnsureReferences(bool aside = false);
    int IsReady();
    void ReleaseReferences();
    const std::vector<std::unique_ptr<CRZBORef>>& GetPorts(int force);
    int LoadPorts(int force);
    int AllPortsConfigured();
    CString GetTemplateName();
    // The template name the collaboration was read with, fetched once when empty.
    const CString& TemplateName();
    CString GetTransactionLevelText();
    int Activate();
    int Suspend();
    int Resume();
    // Starts the operation thread: mode 1 stops, 0 shuts down.
    void StartOperation(int mode);
    // True while an operation thread runs.
    bool HasOperationThread() const;
    // Waits for the operation thread (if any) to end.
    void JoinOperation();
    // What the last operation thread's unload answered (1 done, 0 refused
    // or failed); -1 before the first.
    int LastOperationResult() const { return m_operationResult; }
    // The state image name for state.
    static const char* StateImageName(int state);

    struct Refs;

private:
    std::unique_ptr<Refs> m_refs;
    std::vector<std::unique_ptr<CRZBORef>> m_ports;
    int m_portsLoaded = 0;
    CString m_templateName;
    CString m_version;
    std::thread m_operation;
    std::atomic<bool> m_operationRunning{false};
    std::atomic<int> m_operationResult{-1};
    int m_operationMode = 1;
};

} // namespace monitor
