// The Monitor's session with one integration server: binds the server's
// engine by name, checks its version, opens a repository session, keeps
// the folders of the server's components under its tree item and reads
// them on demand, registers for the server's state pushes and applies them
// on the user-interface thread, and carries out the repository commands of
// its objects. Every call is bounded by the ORB's call time-out.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <afx/cstring.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class BusinessObject;

namespace IdlStubs {
class _objref_IEngine;
class _objref_IReposSession;
class _objref_IDomainStateManager;
} // namespace IdlStubs

namespace monitor {

class CCOTree;
class CRZSystem;
class CEventInfo;
class CPointEventType;
struct CEventTableColumns;
class QVFolder;
class QVFolderTemplates;
class QVFolderCollaborationObjects;
class QVFolderConnectors;
class QVFolderBusinessObjects;
class QVFolderMaps;
class QVFolderRelationships;
class QVFolderWebGateways;
struct ConnectorProperty;

// What the session tells of every state change it applied (the system view).
class MONITORMODEL_EXPORT CStateReceiver {
public:
    virtual ~CStateReceiver() = default;
    virtual void UpdateObjectState(const IdlStubs::DomainMember& record, CRZObj* object) = 0;
};

class MONITORMODEL_EXPORT CRZServer : public CRZObj {
public:
    // A server registered under the system root (kind 3).
    CRZServer(const CString& name, CRZSystem* system);
    // The session the log-in makes (kind 0).
    explicit CRZServer(const CString& name);
    ~CRZServer() override;

    CString GetDisplayName() override;
    int GetImageIndex() override;
    int CanStop() override;
    int IsServer() override;
    void OnDisconnected() override;
    // The session is its own server: a failure of its own calls loses the connection.
    void OnCorbaError(const CORBA::SystemException& e) override;

    // The tree the session's folders go into (the main frame's object tree).
    void SetObjectTree(CCOTree* tree) { m_objectTree = tree; }
    CCOTree* GetObjectTree() const { return m_objectTree; }

    // 1 connected, 0 failed (reported). The password is used for the call
    // and kept nowhere.
    int connect(const CString& user, const CString& password);
    // Always 1.
    int disconnect();
    // Marks the session dead, takes its objects out of the live list and
    // posts the disconnect message once; always 1.
    int OnConnectionLost();
    void ReportServerDown();
    // The one report of a lost connection: the session is marked dead, the
    // box shown, then the connection is lost (OnConnectionLost). A report
    // while the session is dead already shows nothing.
    void ReportLoss(const CString& text, const CString& caption);
    void ProbeServer();
    int IsServerAlive();
    void CreateFolders();
    int IsConnected() const { return m_connected; }
    const CString& GetServerVersion() const { return m_serverVersion; }
    const CString& GetServerUpTime() const { return m_serverUpTime; }

    QVFolderTemplates* GetTemplatesFolder();
    QVFolderCollaborationObjects* GetCollaborationObjectsFolder();
    QVFolderConnectors* GetConnectorsFolder();
    QVFolderBusinessObjects* GetBusinessObjectsFolder();
    QVFolderMaps* GetMapsFolder();
    QVFolderRelationships* GetRelationshipsFolder();
    QVFolderWebGateways* GetWebGatewaysFolder() const { return m_webGatewaysFolder; }
    void ForgetCollaborationObjectsFolder() { m_collaborationsFolder = nullptr; }
    void ForgetTemplatesFolder() { m_templatesFolder = nullptr; }
    void ForgetConnectorsFolder() { m_connectorsFolder = nullptr; }
    void ForgetBusinessObjectsFolder() { m_businessObjectsFolder = nullptr; }
    void ForgetRelationshipsFolder() { m_relationshipsFolder = nullptr; }
    void ForgetMapsFolder() { m_mapsFolder = nullptr; }
    void RemoveFromFolder(CRZObj* object);
    void RemoveMapFromFolder(CRZObj* map);
    CRZObj* FindCollaboration(const CString& name);
    int HasCollaboration(const CString& name);
    CRZObj* FindConnector(const CString& name);
    CRZObj* FindMap(const CString& name, int mercator);
    int IsStandardProperty(const CString& name) const;
    const std::vector<std::unique_ptr<ConnectorProperty>>& GetStandardProperties() const
    {
        return m_standardProperties;
    }
    const std::vector<CString>& GetDataTypeNames() const { return m_dataTypeNames; }
    void DeleteWebGatewaysFolder();
    static CString GetTimeZoneLongName(const CString& code);
    // The Monitor's own version ("4.2.1.0"): a server of a lower major
    // version is refused.
    static const char* GetToolVersion();

    // State pushes: applied on the user-interface thread (the servant
    // queues them there), one at a time under the session's lock.
    void OnNotify(const IdlStubs::DomainMember& record);
    void OnNotifyDelete(const IdlStubs::DomainMember& record);
    void RemoveStateListener();
    void SetSystemView(CStateReceiver* view) { m_systemView = view; }
    CStateReceiver* GetSystemView() const { return m_systemView; }
    // True once the listener is registered with the server.
    bool IsListening() const;

    // Folder loading.
    // The log-on's first loading of the collaborations, connectors,
    // relationships and maps, its calls made aside (CallAside).
    void LoadFirstFolders();
    int LoadCollaborations(std::vector<CRZObj*>* list = nullptr);
    int LoadConnectors();
    int LoadMaps();
    int LoadRelationships();
    CRZObj* AddMap(const IdlStubs::DomainMember& record);
    CRZObj* AddRelationship(const IdlStubs::DomainMember& record);
    void ReleaseCollaborationReferences();

    // Collaboration loading.
    int LoadCollaboration(const CString& name);
    int UnloadCollaboration(const CString& name, int mode);

    // Failed events.
    int GetSubmissionManager();
    void ReleaseSubmissionManager();
    // A CORBA failure sets the columns' failure flag and shows nothing.
    int GetEventTableColumnNames(CEventTableColumns& columns);
    int GetQueryParams(std::vector<CPointEventType*>& rows, const CString& connector);
    int QueryNumFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                             int& count);
    int QueryFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                          std::vector<CEventInfo*>& events);
    // IresubmitEventWithFlowTrace with mode 1 and the trace level alone: the
    // server's answer, or -1 when the call failed in any way (nothing shown;
    // the caller falls back to ResubmitEvent).
    int ResubmitEventWithTrace(const CString& a, const CString& b, long event, int traceLevel);
    // The server's answer, or 0 when neither call returned.
    int ResubmitEvent(const CString& a, const CString& b, long event);
    int ResubmitEventMode2(const CString& a, const CString& b, long event);
    int DiscardEvent(const CString& a, const CString& b, long event);
    // The business object text of the event (NULs read as '.'); empty on failure.
    CString GetBusObjTextOfEvent(const CString& a, const CString& b, long event);
    // The business object of the event (the caller's); null on failure.
    BusinessObject* GetBusObjOfEvent(const CString& a, const CString& b, long event);
    // The first length characters of a business object text (no more than
    // it has), each NUL among them read as '.'.
    static CString BusObjTextOf(std::u16string units, long length);
    CString FormatBusObjText(const CString& text);

    // The references of the session (borrowed; nil when not connected).
    IdlStubs::_objref_IEngine* Engine() const;
    IdlStubs::_objref_IReposSession* ReposSession() const;
    IdlStubs::_objref_IDomainStateManager* DomainStateManager() const;

    // Runs a server call (holding its own references and results) on a
    // thread of its own while the user-interface thread goes on serving its
    // events, and returns once it ended, rethrowing its failure. Fails at
    // once (CORBA::TRANSIENT) when the session is found lost or the wait is
    // given up (CancelCall) meanwhile; the call then ends on its own within
    // its time-out. Off the user-interface thread the call runs in place.
    void CallAside(std::function<void()> call);
    // Gives up the wait of the call running aside.
    void CancelCall();
    // How many calls the user-interface thread waits for: while any does,
    // the objects and views their callers use must stay (a disconnect
    // waits until the calls have returned).
    static int WaitingAside();

    // Runs work on the user-interface thread (at once when called there).
    static void RunOnUiThread(std::function<void()> work);

    struct Impl;

private:
    void CallbackThreadMain();
    void StopPushes();
    int ResubmitWithMode(const CString& a, const CString& b, long event, int mode);
    void InitCommon();
    void DeleteFolderItems();
    template <class Folder> Folder* Opened(Folder* folder);
    // Runs a folder's call in place, or aside during LoadFirstFolders.
    template <class Call> void LoadCall(Call&& call);

    CString m_serverVersion;
    CString m_serverUpTime;
    std::unique_ptr<Impl> m_impl; // the server references and the listener
    CRZSystem* m_parentSystem = nullptr;
    QVFolderTemplates* m_templatesFolder = nullptr;
    CString m_creationStamp;
    std::thread m_callbackThread;
    CStateReceiver* m_systemView = nullptr;
    int m_connected = 0;
    bool m_cancelAside = false;
    bool m_loadAside = false;
    std::vector<CString> m_dataTypeNames;
    QVFolderCollaborationObjects* m_collaborationsFolder = nullptr;
    QVFolderConnectors* m_connectorsFolder = nullptr;
    QVFolderBusinessObjects* m_businessObjectsFolder = nullptr;
    QVFolderMaps* m_mapsFolder = nullptr;
    QVFolderRelationships* m_relationshipsFolder = nullptr;
    QVFolderWebGateways* m_webGatewaysFolder = nullptr;
    std::vector<std::unique_ptr<ConnectorProperty>> m_standardProperties;
    CCOTree* m_objectTree = nullptr;
};

} // namespace monitor
