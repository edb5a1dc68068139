// The Monitor's own repository object: the base of everything the Monitor
// shows (the system root, server sessions, folders, collaborations,
// connectors, maps, relationships, roles, ports and placeholders). It keeps
// the object's name, kind, owning session, its place in the object tree,
// the last run state the server pushed with its text, and a process-wide
// list of live objects. Objects live on the user-interface thread only.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>
#include <afx/commctrl.h>

#include <mutex>

namespace CORBA {
class SystemException;
}
namespace IdlStubs {
struct DomainMember;
class IQvServerError;
class IZtServerException;
} // namespace IdlStubs

class CTreeCtrl;

namespace monitor {

class CRZServer;
class CNamedImageList;
class CMonitorDoc;

// The component types, states and data types the Monitor uses.
struct CRZGlobal {
    static constexpr int SERVER_TYPE = 0;
    static constexpr int COLLABORATION_TYPE = 1;
    static constexpr int CONNECTOR_CONTROLLER_TYPE = 2;
    static constexpr int CONNECTOR_AGENT_TYPE = 3;
    static constexpr int CONNECTOR_TYPE = 4;
    static constexpr int APPLICATION_TYPE = 5;
    static constexpr int NATIVE_MAP_TYPE = 6;
    static constexpr int RELATIONSHIP_DEFINITION_TYPE = 7;
    static constexpr int SNMP_AGENT_TYPE = 8;
    static constexpr int ALL_COMPONENT_TYPES = 15;
    static constexpr int ALL_STATUS = 13;
    static constexpr int STRING = 5;
};

// Window message that makes the application disconnect (posted to the
// object tree, first parameter the session's tree item).
inline constexpr UINT WM_MONITOR_DISCONNECT = 1090;

class MONITORMODEL_EXPORT CRZObj : public CObject {
public:
    CRZObj(const CString& name, int kind);
    CRZObj(const CString& name, int kind, CRZServer* server);
    // Relationships and roles: kind 0; the second text is not kept.
    CRZObj(const CString& name, const CString& unused, CRZServer* server);
    ~CRZObj() override;
    CRZObj(const CRZObj&) = delete;
    CRZObj& operator=(const CRZObj&) = delete;

    virtual void SetName(const CString& name);
    virtual CString GetName();
    virtual int GetType();
    virtual CString GetDisplayName();
    virtual int GetImageIndex();
    virtual void OnCorbaError(const CORBA::SystemException& e);
    virtual int GetContextMenuId();
    virtual int GetAltContextMenuId();
    virtual void ShowDependencies();
    virtual int Properties();
    virtual CRZObj* ShowStatistics(CMonitorDoc* doc);
    virtual CRZObj* NewChild();
    virtual CRZObj* Copy(CRZServer* server);
    virtual int Load(int force);
    virtual int Run();
    virtual int Stop();
    virtual int ShutDown();
    virtual int Pause();
    virtual int CanRun();
    virtual int CanStop();
    virtual int CanPause();
    virtual int HasStarted();
    virtual int IsSystem();
    virtual int IsServer();
    virtual int IsTemplate();
    virtual int IsBODef();
    virtual int IsBORef();
    virtual int IsBODefAttr();
    virtual int IsCollaboration();
    virtual int IsConnector();
    virtual int IsPort();
    virtual int IsMap();
    virtual int IsMercatorMap();
    virtual int IsDummy();
    virtual int IsRelationship();
    virtual void LoadContents();
    virtual int Delete();
    virtual void Rename(const CString& name);
    virtual int GetKindCode();
    virtual CString GetVersion();
    virtual void ActivateView();
    virtual void CloseView();
    virtual void OnDisconnected();
    virtual void SetState(const IdlStubs::DomainMember& record);
    virtual int OnStateChanged();
    virtual int IsChildNameUnique(const CString& name);

    // 1 when p points to an object that is still alive.
    static int IsLiveObject(const void* p);
    // Takes every live object of server out of the live list (the objects stay).
    static void ForgetObjectsOf(const CRZServer* server);
    CRZServer* GetServer() const { return m_server; }
    static int GetStateImageIndex(int state);

    CTreeCtrl* GetTree() const { return m_tree; }
    HTREEITEM GetTreeItem() const { return m_treeItem; }
    void SetTreePlace(CTreeCtrl* tree, HTREEITEM item)
    {
        m_tree = tree;
        m_treeItem = item;
    }
    int GetState() const { return m_state; }
    void SetStateValue(int state) { m_state = state; }
    const CString& GetStateText() const { return m_stateText; }
    int IsDead() const { return m_dead; }
    void MarkDead() { m_dead = 1; }
    std::recursive_mutex& Lock() { return m_lock; }

protected:
    CTreeCtrl* m_tree = nullptr;
    HTREEITEM m_treeItem = nullptr;
    int m_dead = 0;
    CString m_label;
    CString m_name;
    CRZServer* m_server = nullptr;
    CString m_stateText;
    int m_imageIndex = -1;
    int m_state = -1;
    std::recursive_mutex m_lock;
    int m_kind = 0;
};

// The application's small named image list, which every object looks its
// image up in (set by the application; null: every lookup gives -1).
MONITORMODEL_EXPORT void SetAppImageList(CNamedImageList* list);
MONITORMODEL_EXPORT CNamedImageList* AppImageList();
// The index of name in the application's image list, or -1.
MONITORMODEL_EXPORT int LookupImage(const char* name);

// Server failures shown to the user.
MONITORMODEL_EXPORT void OnServerError(const IdlStubs::IQvServerError& e);
MONITORMODEL_EXPORT void OnServerException(const IdlStubs::IZtServerException& e);
// Shows e; 0 when it is only information (bit value 4 of its second number), else 1.
MONITORMODEL_EXPORT int ReportServerExceptionAndCheck(const IdlStubs::IZtServerException& e);

} // namespace monitor
