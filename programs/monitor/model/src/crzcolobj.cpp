// Collaborations and their ports: see crzcolobj.h.
#include <monitor/crzcolobj.h>

#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <afx/ccmdtarget.h>
#include <afx/ctreectrl.h>
#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cstdlib>
#include <memory>
#include <string>

namespace monitor {

// ---- Ports ----

CRZBORef::CRZBORef(const CString& name, CRZServer* server, IdlStubs::IReposBusObjReference_ptr reference,
                   const CString& collaboration)
    : CRZObj(name, 17, server),
      m_ownerName(collaboration),
      m_reposRef(IdlStubs::IReposBusObjReference::_duplicate(reference))
{
    m_isConfigured = IsConfigured();
}

CRZBORef::~CRZBORef()
{
    CORBA::release(m_reposRef);
}

int CRZBORef::IsConfigured()
{
    if (m_dead)
        return 0;
    if (CORBA::is_nil(m_reposRef))
        return m_isConfigured;
    try {
        m_isConfigured = m_reposRef->IisConfigured() ? 1 : 0;
    } catch (const CORBA::Exception&) {
        m_dead = 1; // a port reports nothing
    }
    return m_isConfigured;
}

CString CRZBORef::GetConnectorName()
{
    if (!m_dead && !CORBA::is_nil(m_reposRef)) {
        try {
            CORBA::String_var name = m_reposRef->IconnectorName();
            m_connectorName = name.in();
        } catch (const CORBA::Exception&) {
            m_connectorName.Empty();
            m_dead = 1;
        }
    }
    return m_connectorName;
}

int CRZBORef::IsBORef()
{
    return 1;
}
int CRZBORef::IsPort()
{
    return 1;
}

// ---- Collaborations ----

struct CRZColObj::Refs {
    IdlStubs::IReposCollaboration_var repos;
    IdlStubs::ICollaboration_var runtime;
};

CRZColObj::CRZColObj(const IdlStubs::CollaborationDetailedDescription& description, CRZServer* server)
    : CRZObj(description.collaborationName.in(), 7, server),
      m_refs(std::make_unique<Refs>()),
      m_templateName(description.templateName.in()),
      m_version(description.text2.in())
{
    m_state = description.state;
    m_stateText = idlorb::toUtf8(description.stateText.in()).c_str();
}

CRZColObj::~CRZColObj()
{
    JoinOperation();
    m_ports.clear();
    if (m_server != nullptr && !m_server->IsDead())
        m_server->RemoveFromFolder(this);
}

const char* CRZColObj::StateImageName(int state)
{
    switch (state) {
    case 1:
    case 6: return "CollaborationDisabled";
    case 4: return "CollaborationEnabled";
    case 8: return "CollaborationSuspended";
    case 11:
    case -1: return "collab";
    default: return "collabWeirdState";
    }
}

const CString& CRZColObj::TemplateName()
{
    if (m_templateName.IsEmpty())
        m_templateName = GetTemplateName();
    return m_templateName;
}

CString CRZColObj::GetDisplayName()
{
    m_label.Format("%s::%s", m_name.GetString(), TemplateName().GetString());
    return m_label;
}

int CRZColObj::GetImageIndex()
{
    return LookupImage("collab");
}
int CRZColObj::GetContextMenuId()
{
    return 173;
}
int CRZColObj::CanRun()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
    case 11: return 1;
    default: return 0;
    }
}
int CRZColObj::CanStop()
{
    return m_state == 4 || m_state == 5 || m_state == 8;
}
int CRZColObj::CanPause()
{
    return m_state == 4 || m_state == 7;
}
int CRZColObj::IsCollaboration()
{
    return 1;
}
int CRZColObj::GetKindCode()
{
    return 1;
}
CString CRZColObj::GetVersion()
{
    return m_version;
}
int CRZColObj::IsStoppedState()
{
    return m_state == 0 || m_state == 1 || m_state == 6 || m_state == 11 || m_state == -1;
}
int CRZColObj::CanDelete()
{
    return IsStoppedState();
}

int CRZColObj::OnStateChanged()
{
    m_imageIndex = LookupImage(StateImageName(m_state));
    if (m_tree != nullptr && m_treeItem != nullptr)
        m_tree->SetItemImage(m_treeItem, m_imageIndex, m_imageIndex);
    return m_imageIndex;
}

int CRZColObj::EnsureReferences(bool aside)
{
    if (m_dead || m_server == nullptr || m_server->IsDead())
        return 0;
    if (CORBA::is_nil(m_refs->repos.in())) {
        IdlStubs::IReposSession_ptr session = m_server->ReposSession();
        if (CORBA::is_nil(session))
            return 0;
        try {
            IdlStubs::IReposSession_var bound = IdlStubs::IReposSession::_duplicate(session);
            auto found = std::make_shared<IdlStubs::IReposCollaboration_var>();
            const std::string name = m_name.GetString();
            auto call = [bound, found, name] { *found = bound->IgetCollaboration(name.c_str()); };
            if (aside)
                m_server->CallAside(call);
            else
                call();
            m_refs->repos = *found;
        } catch (const CORBA::SystemException& e) {
            OnCorbaError(e);
            return 0;
        } catch (const IdlStubs::IQvServerError& e) {
            OnServerError(e);
            return 0;
        } catch (const CORBA::UserException&) {
            return 0;
        }
    }
    if (CORBA::is_nil(m_refs->runtime.in())) {
        IdlStubs::IEngine_ptr engine = m_server->Engine();
        if (CORBA::is_nil(engine))
            return 0;
        try {
            IdlStubs::IEngine_var bound = IdlStubs::IEngine::_duplicate(engine);
            auto found = std::make_shared<IdlStubs::ICollaboration_var>();
            const std::string name = m_name.GetString();
            auto call = [bound, found, name] { *found = bound->IgetCollaboration(name.c_str()); };
            if (aside)
                m_server->CallAside(call);
            else
                call();
            m_refs->runtime = *found;
        } catch (const CORBA::SystemException& e) {
            OnCorbaError(e);
            return 0;
        } catch (const CORBA::UserException&) {
            // not running: no running instance yet
        }
    }
    return 1;
}

int CRZColObj::IsReady()
{
    return !m_dead && EnsureReferences() && !CORBA::is_nil(m_refs->runtime.in());
}

void CRZColObj::ReleaseReferences()
{
    m_refs->repos = IdlStubs::IReposCollaboration::_nil();
    m_refs->runtime = IdlStubs::ICollaboration::_nil();
    m_portsLoaded = 0;
}

const std::vector<std::unique_ptr<CRZBORef>>& CRZColObj::GetPorts(int force)
{
    LoadPorts(force);
    return m_ports;
}

int CRZColObj::LoadPorts(int force)
{
    if (!force && m_portsLoaded)
        return 1;
    if (m_dead || !EnsureReferences())
        return 0;
    CWaitCursor wait;
    m_ports.clear();
    try {
        IdlStubs::IReposBusObjRefEnum_var ports = m_refs->repos->IgetAllBusObjRefs();
        while (ports->IhasMoreElements()) {
            IdlStubs::IReposBusObjReference_var port = ports->InextElement();
            CORBA::String_var name = port->IbusObjName();
            m_ports.push_back(std::make_unique<CRZBORef>(name.in(), m_server, port.in(), m_name));
        }
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
        return 0;
    } catch (const CORBA::UserException&) {
        return 0;
    }
    m_portsLoaded = 1;
    return 1;
}

int CRZColObj::AllPortsConfigured()
{
    if (!LoadPorts(0))
        return 0;
    for (const auto& port : m_ports)
        if (!port->IsConfigured())
            return 0;
    return 1;
}

CString CRZColObj::GetTemplateName()
{
    if (m_dead || !EnsureReferences() || CORBA::is_nil(m_refs->repos.in()))
        return CString();
    try {
        CORBA::String_var name = m_refs->repos->IfromTemplate();
        return name.in();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return CString();
}

CString CRZColObj::GetTransactionLevelText()
{
    static const char* const kLevels[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};
    if (m_dead || !EnsureReferences())
        return "Unknown";
    try {
        const CORBA::Long level = m_refs->repos->IgetTranLevel();
        if (level >= 0 && level <= 3)
            return kLevels[level];
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return "Unknown";
}

namespace {

// Calls op on the running instance; 1 when the server took it, 0 when it
// refused or failed (reported): a refused start is no start.
template <class Op> int RuntimeCall(CRZColObj& self, IdlStubs::ICollaboration_ptr runtime, Op op)
{
    try {
        // Aside, through a reference of its own: the window answers meanwhile.
        IdlStubs::ICollaboration_var ref = IdlStubs::ICollaboration::_duplicate(runtime);
        if (CRZServer* server = self.GetServer())
            server->CallAside([ref, op] { op(ref.in()); });
        else
            op(runtime);
        return 1;
    } catch (const CORBA::SystemException& e) {
        self.OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const IdlStubs::IZtServerException& e) {
        OnServerException(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

} // namespace

int CRZColObj::Activate()
{
    if (m_dead || !EnsureReferences(true) || CORBA::is_nil(m_refs->runtime.in()))
        return 0;
    return RuntimeCall(*this, m_refs->runtime.in(), [](IdlStubs::ICollaboration_ptr c) { c->Iactivate(); });
}

int CRZColObj::Suspend()
{
    if (m_dead || !EnsureReferences(true) || CORBA::is_nil(m_refs->runtime.in()))
        return 0;
    return RuntimeCall(*this, m_refs->runtime.in(), [](IdlStubs::ICollaboration_ptr c) { c->Isuspend(false); });
}

int CRZColObj::Resume()
{
    if (m_dead || !EnsureReferences(true) || CORBA::is_nil(m_refs->runtime.in()))
        return 0;
    return RuntimeCall(*this, m_refs->runtime.in(), [](IdlStubs::ICollaboration_ptr c) { c->Iresume(); });
}

// The commands run on the user-interface thread, as the state notices do,
// one at a time: no lock is taken, and none is held across a server call.
int CRZColObj::Run()
{
    CWaitCursor wait;
    if (m_server == nullptr || !AllPortsConfigured())
        return 0;
    int done = 0;
    auto loadAndActivate = [&] {
        if (!m_server->LoadCollaboration(m_name))
            return false;
        // The running instance is the one just loaded.
        m_refs->runtime = IdlStubs::ICollaboration::_nil();
        done = Activate();
        return true;
    };
    if (CORBA::is_nil(m_refs->runtime.in()) || m_state == -1) {
        loadAndActivate();
        return done;
    }
    if ((m_state == 2 || m_state == 6 || m_state == 11) && loadAndActivate())
        return done;
    if (m_state == 0 || m_state == 1) {
        m_server->UnloadCollaboration(m_name, 1);
        loadAndActivate();
    } else if (m_state == 3 || m_state == 8) {
        done = Resume();
    }
    return done;
}

int CRZColObj::Pause()
{
    CWaitCursor wait;
    return Suspend();
}

int CRZColObj::Stop()
{
    if (HasOperationThread()) {
        AfxMessageBox(MonitorString(63436), MB_OK);
        return 0;
    }
    if (m_server == nullptr || CORBA::is_nil(m_server->Engine()))
        return 0;
    try {
        IdlStubs::IMonitorManager_var monitors = m_server->Engine()->IgetMonitorManager();
        IdlStubs::MonitorNameList names;
        names.length(1);
        names[0].name = CORBA::string_dup("CollabNumOfEventsQueued");
        IdlStubs::MonitorValueSeq_var values = monitors->IpollMonitors(m_name.GetString(), "1", names);
        if (values->length() > 0 && values[0].value.in() != nullptr) {
            const int queued = std::atoi(values[0].value.in());
            if (queued > 0) {
                CString question;
                question.Format(MonitorString(63437).GetString(), queued);
                if (AfxMessageBox(question, MB_YESNO) != IDYES)
                    return 0;
            }
        }
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
        return 0;
    } catch (const IdlStubs::IZtServerException& e) {
        OnServerException(e);
        return 0;
    } catch (const CORBA::UserException&) {
        return 0;
    }
    StartOperation(1);
    m_server->ReleaseCollaborationReferences();
    return 1;
}

int CRZColObj::ShutDown()
{
    if (HasOperationThread()) {
        AfxMessageBox(MonitorString(63436), MB_OK);
        return 0;
    }
    StartOperation(0);
    return 1;
}

bool CRZColObj::HasOperationThread() const
{
    return m_operationRunning;
}

void CRZColObj::JoinOperation()
{
    if (m_operation.joinable())
        m_operation.join();
}

void CRZColObj::StartOperation(int mode)
{
    CWaitCursor wait;
    if (m_server == nullptr)
        return;
    if (HasOperationThread()) {
        AfxMessageBox(MonitorString(63436), MB_OK);
        return;
    }
    JoinOperation(); // the last one has ended
    m_operationMode = mode;
    m_operationRunning = true;
    CRZServer* server = m_server;
    const CString name = m_name;
    m_operation = std::thread([this, server, name, mode] {
        m_operationResult = server->UnloadCollaboration(name, mode);
        m_operationRunning = false;
    });
}

} // namespace monitor
