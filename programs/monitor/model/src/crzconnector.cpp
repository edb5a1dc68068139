// Connectors: see crzconnector.h.
#include <monitor/crzconnector.h>

#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <afx/ccmdtarget.h>
#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <memory>
#include <optional>
#include <string>

namespace monitor {
namespace {

// Models a connector through two remote objects, its definition in the repository and its running
// instance in the engine, and turns failed remote calls into a result of 0. References are fetched
// when first needed and kept in Refs, and remote calls run inside Guarded, whose Outcome tells the
// caller whether to go on, give up or, in LoadProperties, fall back from the engine to the
// repository. Starting, stopping, pausing and shutting down first ask the engine anew for the
// instance, then act on it through the server's CallAside. Resources read from the instance, or
// else the process-wide defaults, feed the table made by BuildResourceTable.
enum class Outcome { Done, SystemFailure, ServerError, OtherFailure };

// Runs call; a CORBA failure goes to the object's OnCorbaError, a server
// error and a server exception are shown unless quiet, as everywhere in
// the family.
template <class Call> Outcome Guarded(CRZObj& self, Call&& call, bool quietServerError = false)
{
    // The order of the handlers matters. IDL exceptions derive from CORBA::UserException, so that
    // handler has to stay last, or it would take the two server exceptions and they would not be
    // shown. Exceptions that are not CORBA's pass through to the caller.
    try {
        call();
        return Outcome::Done;
    } catch (const CORBA::SystemException& e) {
        self.OnCorbaError(e);
        return Outcome::SystemFailure;
    } catch (const IdlStubs::IQvServerError& e) {
        if (!quietServerError)
            OnServerError(e);
        return Outcome::ServerError;
    } catch (const IdlStubs::IZtServerException& e) {
        if (!quietServerError)
            OnServerException(e);
        return Outcome::ServerError;
    } catch (const CORBA::UserException&) {
        // Any other declared exception gets no message; the caller learns of it from the Outcome
        // alone.
        return Outcome::OtherFailure;
    }
}

// The server's default connector resources, read by the first connector
// that finds them missing or empty and kept for the process.
std::optional<IdlStubs::IResourceArray>& DefaultResources()
{
    static std::optional<IdlStubs::IResourceArray> resources;
    return resources;
}

} // namespace

// The _var members own their references and release them when they are reassigned or destroyed. A
// nil runtime means that the last request found no running connector or that none was made yet.
// The resources stay unset until a running connector's list has been read.
struct CRZConnector::Refs {
    IdlStubs::IReposConnector_var repos;
    IdlStubs::IConnector_var runtime;
    IdlStubs::IMapService_var mapService;
    std::optional<IdlStubs::IResourceArray> resources;
};

CRZConnector::CRZConnector(const CString& name, CRZServer* server, void* /*unused*/)
    : CRZObj(name, 12, server),
      m_refs(std::make_unique<Refs>())
{
    auto& defaults = DefaultResources();
    // An array of length 0 counts as not read, so the next connector built asks again. Once a
    // non-empty array is held, the constructor makes no remote call.
    if ((!defaults || defaults->length() == 0) && m_server != nullptr && !m_server->IsDead() &&
        !CORBA::is_nil(m_server->ReposSession())) {
        Guarded(*this, [&] {
            IdlStubs::IResourceArray_var read = m_server->ReposSession()->IgetDefaultConnectorResources();
            // Copies the array, because read frees its own when the lambda ends.
            defaults = read.in();
        });
    }
    // Runs even if the read failed. This connector has no resources of its own yet, so the table
    // takes the defaults or stays empty.
    BuildResourceTable();
}

CRZConnector::~CRZConnector()
{
    if (m_server != nullptr && !m_server->IsDead())
        m_server->RemoveFromFolder(this);
}

CString CRZConnector::GetDisplayName()
{
    return m_name;
}
int CRZConnector::GetImageIndex()
{
    return LookupImage("Connector");
}
int CRZConnector::GetContextMenuId()
{
    return 234;
}
int CRZConnector::GetAltContextMenuId()
{
    return 575;
}
int CRZConnector::IsConnector()
{
    return 1;
}
CString CRZConnector::GetVersion()
{
    return m_version;
}

// Records of several component types arrive for one connector. Controller, agent and application
// each keep their last text in a member of their own, so a record for one does not lose the
// others. Only connector and controller records change m_state.
void CRZConnector::SetState(const IdlStubs::DomainMember& record)
{
    const CORBA::Long kind = record.componentType;
    if (kind == CRZGlobal::CONNECTOR_TYPE || kind == CRZGlobal::CONNECTOR_CONTROLLER_TYPE)
        m_state = record.status;
    if (kind == CRZGlobal::CONNECTOR_AGENT_TYPE) {
        // Status 4, 8 and 9 have a string each; every other status, 6 for example, takes string
        // 63540.
        const unsigned id = record.status == 4   ? 63537
                            : record.status == 8 ? 63538
                            : record.status == 9 ? 63539
                                                 : 63540;
        m_agentStateText = MonitorString(id);
    }
    const CString text = idlorb::toUtf8(record.statusText.in()).c_str();
    if (kind == CRZGlobal::CONNECTOR_TYPE) {
        // Replaces the whole text but leaves the three parts alone. The next controller, agent or
        // application record builds the text from the parts again and drops this one.
        m_stateText = text;
        return;
    }
    if (kind == CRZGlobal::CONNECTOR_CONTROLLER_TYPE)
        m_controllerText = text;
    else if (kind == CRZGlobal::CONNECTOR_AGENT_TYPE)
        m_agentText = text;
    else if (kind == CRZGlobal::APPLICATION_TYPE)
        m_applicationText = text;
    else
        return;
    // Rebuilt from the parts in a fixed order. With controller text "Up", agent text "Down" and no
    // application text, the result is "Up", a line break and "Down".
    m_stateText = m_controllerText;
    if (!m_agentText.IsEmpty())
        m_stateText += "\r\n" + m_agentText;
    if (!m_applicationText.IsEmpty())
        m_stateText += "\r\n" + m_applicationText;
}

int CRZConnector::EnsureReposRef()
{
    // A reference already held is accepted before m_dead is looked at, so callers test m_dead
    // themselves first.
    if (!CORBA::is_nil(m_refs->repos.in()))
        return 1;
    if (m_dead || m_server == nullptr || m_server->IsDead() || CORBA::is_nil(m_server->ReposSession()))
        return 0;
    const Outcome done =
        Guarded(*this, [&] { m_refs->repos = m_server->ReposSession()->IgetConnector(m_name.GetString()); });
    // A call that succeeds may still return nil, so both are checked. A failed call leaves
    // m_refs->repos nil, and the next caller tries again.
    return done == Outcome::Done && !CORBA::is_nil(m_refs->repos.in()) ? 1 : 0;
}

int CRZConnector::EnsureMapService()
{
    if (!CORBA::is_nil(m_refs->mapService.in()))
        return 1;
    if (m_dead || m_server == nullptr || m_server->IsDead() || CORBA::is_nil(m_server->Engine()))
        return 0;
    const Outcome done = Guarded(*this, [&] { m_refs->mapService = m_server->Engine()->IgetMapService(); });
    return done == Outcome::Done && !CORBA::is_nil(m_refs->mapService.in()) ? 1 : 0;
}

// Asks the engine on every call, even when a reference is held, so the result tells whether the
// connector runs now. Server errors stay quiet here, since a connector that is not running is an
// ordinary answer; a lost connection still goes to OnCorbaError.
int CRZConnector::GetRuntimeConnector(bool aside)
{
    if (m_dead || !EnsureReposRef() || CORBA::is_nil(m_server->Engine()))
        return 0;
    // The request owns all it uses: a duplicated engine reference, a shared slot for the result
    // and a copy of the name. It therefore depends neither on this object nor on this stack frame
    // when it runs through CallAside.
    IdlStubs::IEngine_var engine = IdlStubs::IEngine::_duplicate(m_server->Engine());
    auto runtime = std::make_shared<IdlStubs::IConnector_var>();
    const std::string name = m_name.GetString();
    auto call = [engine, runtime, name] { *runtime = engine->IgetConnector(name.c_str()); };
    const Outcome done = Guarded(
        *this,
        [&] {
            if (aside)
                m_server->CallAside(call);
            else
                call();
        },
        true);
    // A connector the engine does not run leaves no reference behind.
    m_refs->runtime = done == Outcome::Done ? runtime->_retn() : IdlStubs::IConnector::_nil();
    return CORBA::is_nil(m_refs->runtime.in()) ? 0 : 1;
}

int CRZConnector::HasRuntimeConnector() const
{
    return CORBA::is_nil(m_refs->runtime.in()) ? 0 : 1;
}

// Run, Stop and Pause differ only in the number they pass. The instance is asked for first, so a
// connector that is not running gives 0 without a message for a server error; an error from the
// operation itself is shown.
int CRZConnector::RuntimeCall(int op)
{
    if (!GetRuntimeConnector(true))
        return 0;
    // The request holds a reference of its own, which stays valid even if m_refs->runtime is
    // replaced.
    IdlStubs::IConnector_var runtime = IdlStubs::IConnector::_duplicate(m_refs->runtime.in());
    const Outcome done = Guarded(*this, [&] {
        m_server->CallAside([runtime, op] {
            // The numbers must agree with those passed by Run, Stop and Pause; anything but 0 and
            // 1 pauses.
            switch (op) {
            case 0: runtime->IStart(); break;
            case 1: runtime->IStop(); break;
            default: runtime->IPause(); break;
            }
        });
    });
    return done == Outcome::Done ? 1 : 0;
}

int CRZConnector::Run()
{
    return RuntimeCall(0);
}
int CRZConnector::Stop()
{
    return RuntimeCall(1);
}
int CRZConnector::Pause()
{
    return RuntimeCall(2);
}

int CRZConnector::ShutDown()
{
    if (!GetRuntimeConnector(true))
        return 0;
    IdlStubs::IConnector_var runtime = IdlStubs::IConnector::_duplicate(m_refs->runtime.in());
    // Shared with the request, which sets it only after Iterminate has returned. This separates a
    // real shutdown from the case without an agent, where the Outcome is Done as well.
    auto terminated = std::make_shared<bool>(false);
    const Outcome done = Guarded(*this, [&] {
        m_server->CallAside([runtime, terminated] {
            IdlStubs::IConnectorAgent_var agent = runtime->IgetConnectorAgent();
            if (CORBA::is_nil(agent.in()))
                return; // no agent: nothing was shut down
            agent->Iterminate();
            *terminated = true;
        });
    });
    return done == Outcome::Done && *terminated ? 1 : 0;
}

// Stops at the first step that fails, so maps are not asked for when the properties could not be
// read. Each step skips its own reading if it is already loaded and force is 0.
int CRZConnector::Load(int force)
{
    if (!LoadSupportedBOs(force))
        return 0;
    if (!LoadProperties(force))
        return 0;
    return LoadMaps(force);
}

int CRZConnector::LoadSupportedBOs(int force)
{
    if (m_dead || !EnsureReposRef())
        return 0;
    if (m_supportedLoaded && !force)
        return 1;
    CWaitCursor wait;
    m_supportedBOs.clear();
    // Borrowed: m_refs->repos keeps the ownership, so this pointer must not be released here.
    IdlStubs::IReposConnector_ptr repos = m_refs->repos.in();
    const Outcome done = Guarded(*this, [&] {
        IdlStubs::IReposStringEnum_var names = repos->IgetAllSupportedBusObjSpecs();
        while (names->IhasMoreElements()) {
            CORBA::String_var name = names->InextElement();
            m_supportedBOs[name.in()] = repos->IisMapped(name.in()) ? "No" : "Yes";
        }
    });
    if (done != Outcome::Done)
        return 0;
    m_supportedLoaded = 1;
    return 1;
}

void CRZConnector::FileProperty(ConnectorProperty property)
{
    // The key and the table are worked out before the move, which may leave property.name empty. A
    // second property of the same name replaces the first, and without a server everything goes to
    // the agent table.
    const std::string key = property.name.GetString();
    PropertyTable& table =
        m_server != nullptr && m_server->IsStandardProperty(property.name) ? m_standardProperties : m_agentProperties;
    table[key] = std::move(property);
}

// Prefers the running connector's values and takes the repository's only when the engine answers
// with a server error. A lost connection or another failure ends with 0 and does not try the
// repository.
int CRZConnector::LoadProperties(int force)
{
    if (m_dead || !EnsureReposRef())
        return 0;
    if (m_propertiesLoaded && !force)
        return 1;
    if (CORBA::is_nil(m_server->Engine()))
        return 0;
    CWaitCursor wait;
    m_standardProperties.clear();
    m_agentProperties.clear();
    IdlStubs::IConnector_var runtime;
    Outcome done = Guarded(
        *this, [&] { runtime = m_server->Engine()->IgetConnector(m_name.GetString()); }, true);
    if (done == Outcome::Done) {
        // The member gets a counted reference of its own, since the local runtime releases its one
        // on return.
        m_refs->runtime = IdlStubs::IConnector::_duplicate(runtime.in());
        done = Guarded(*this, [&] {
            IdlStubs::ConnectorPropsDefArray_var all = runtime->IgetAllProperties(true);
            for (CORBA::ULong i = 0; i < all->length(); ++i) {
                ConnectorProperty property;
                property.name = all[i].propertyName.in();
                property.value = idlorb::toUtf8(all[i].propertyValue.in()).c_str();
                property.type = all[i].propertyType;
                FileProperty(std::move(property));
            }
            // Read in the same guarded step as the properties, so a failure here also keeps
            // m_propertiesLoaded from being set.
            IdlStubs::IResourceArray_var resources = runtime->IgetAllResources();
            m_refs->resources = resources.in();
        });
        if (done != Outcome::Done)
            return 0;
        m_propertiesLoaded = 1;
        BuildResourceTable();
        return 1;
    }
    if (done != Outcome::ServerError)
        return 0;
    // The engine does not run the connector: its configuration in the repository.
    m_refs->runtime = IdlStubs::IConnector::_nil();
    // Reached only when force is set or nothing is loaded yet, so the early return for loaded
    // properties is not taken there.
    const int read = LoadRepositoryProperties(force);
    // The repository supplies no resources. The table uses those read earlier from the running
    // connector, if there are any, and otherwise the defaults.
    BuildResourceTable();
    return read;
}

int CRZConnector::LoadRepositoryProperties(int force)
{
    if (m_dead || !EnsureReposRef())
        return 0;
    if (m_propertiesLoaded && !force)
        return 1;
    m_standardProperties.clear();
    m_agentProperties.clear();
    IdlStubs::IReposConnector_ptr repos = m_refs->repos.in();
    const Outcome done = Guarded(*this, [&] {
        IdlStubs::IReposProperty_var configuration = repos->IgetProperty("AppEndConfInfo");
        IdlStubs::IReposAttrEnum_var attributes = configuration->IgetAllAttributes(true);
        while (attributes->IhasMoreElements()) {
            IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
            // The _var types free the returned strings at the end of each round.
            CORBA::String_var name = attribute->Iname();
            CORBA::WString_var value = attribute->Ivalue();
            ConnectorProperty property;
            property.name = name.in();
            property.value = idlorb::toUtf8(value.in()).c_str();
            property.type = attribute->IattrType();
            FileProperty(std::move(property));
        }
    });
    // A failed read is no read: the properties are asked for again next time.
    if (done != Outcome::Done)
        return 0;
    m_propertiesLoaded = 1;
    return 1;
}

int CRZConnector::LoadMaps(int force)
{
    if (m_dead || !EnsureReposRef())
        return 0;
    if (m_mapsLoaded && !force)
        return 1;
    CWaitCursor wait;
    if (!EnsureMapService())
        return 0;
    IdlStubs::IMapService_ptr service = m_refs->mapService.in();
    // The maps to be deployed with the connector are asked for, not kept.
    const Outcome done =
        Guarded(*this, [&] { IdlStubs::ZuvMapArray_var maps = service->IgetAllToBeDeployedMaps(m_name.GetString()); });
    if (done != Outcome::Done)
        return 0;
    m_mapsLoaded = 1;
    return 1;
}

// The result 0 also stands for a dead object or a failed call, so it does not prove that the level
// is 0.
int CRZConnector::GetMaxTransactionLevel()
{
    if (m_dead || !EnsureReposRef())
        return 0;
    CORBA::Long level = 0;
    if (Guarded(*this, [&] { level = m_refs->repos->ImaxTranLevelSupported(); }) != Outcome::Done)
        return 0;
    return level;
}

// The standard table is searched first and wins if a name is in both. An unknown name gives an
// empty string.
CString CRZConnector::GetPropertyValue(const CString& name)
{
    const std::string key = name.GetString();
    // The load is forced because the loaded flag may be set while this table is empty, and an
    // unforced load would then return at once. While the table stays empty, each lookup reads
    // again.
    if (m_standardProperties.empty())
        LoadProperties(1);
    if (auto it = m_standardProperties.find(key); it != m_standardProperties.end())
        return it->second.value;
    if (m_agentProperties.empty())
        LoadProperties(1);
    if (auto it = m_agentProperties.find(key); it != m_agentProperties.end())
        return it->second.value;
    return CString();
}

int CRZConnector::IsPropertyTrue(const CString& name)
{
    const CString value = GetPropertyValue(name);
    // Case does not matter, so "TRUE" counts, but the whole value must match: "true " with a
    // trailing blank does not.
    return !value.IsEmpty() && value.CompareNoCase("true") == 0 ? 1 : 0;
}

int CRZConnector::EnsureRunning()
{
    if (m_dead)
        return 0;
    // The result is ignored on purpose of the check below: what counts is whether a runtime
    // reference is held, not whether everything could be read.
    Load(0);
    // Read once, the properties keep the reference of that time: a
    // connector started since is asked for again.
    if (!HasRuntimeConnector() && !m_dead)
        GetRuntimeConnector();
    if (HasRuntimeConnector())
        return 1;
    if (!m_dead) {
        CString text;
        // String 63434 serves as the format and has to take exactly one string argument, the name.
        text.Format(MonitorString(63434).GetString(), m_name.GetString());
        AfxMessageBox(text, MB_OK);
    }
    return 0;
}

int CRZConnector::BootAgent()
{
    if (!EnsureRunning())
        return 0;
    IdlStubs::IConnector_ptr runtime = m_refs->runtime.in();
    // A plain local is enough, as the lambda runs directly inside Guarded and not through
    // CallAside. It stays false when there is no agent.
    bool restarted = false;
    const Outcome done = Guarded(*this, [&] {
        IdlStubs::IConnectorAgent_var agent = runtime->IgetConnectorAgent();
        if (CORBA::is_nil(agent.in()))
            return;
        agent->Irestart();
        restarted = true;
    });
    return done == Outcome::Done && restarted ? 1 : 0;
}

// If the read fails, the earlier resources are kept, because the assignment comes after the call,
// and the table is rebuilt from them.
void CRZConnector::RefreshResources()
{
    if (!GetRuntimeConnector())
        return;
    IdlStubs::IConnector_ptr runtime = m_refs->runtime.in();
    Guarded(*this, [&] {
        IdlStubs::IResourceArray_var resources = runtime->IgetAllResources();
        m_refs->resources = resources.in();
    });
    BuildResourceTable();
}

int CRZConnector::BuildResourceTable()
{
    m_resourceTable.clear();
    const std::optional<IdlStubs::IResourceArray>& own = m_refs->resources;
    const std::optional<IdlStubs::IResourceArray>& defaults = DefaultResources();
    // The connector's own resources win if there is at least one, otherwise the defaults are used.
    // With an own list of length 0 and three defaults, the table gets three rows and the result is
    // 3.
    const IdlStubs::IResourceArray* source = own && own->length() > 0 ? &*own : defaults ? &*defaults : nullptr;
    if (source == nullptr)
        return 0;
    for (CORBA::ULong i = 0; i < source->length(); ++i) {
        const IdlStubs::ConnectorResource& resource = (*source)[i];
        ConnectorResourceEntry entry;
        entry.number = resource.value;
        entry.count = static_cast<int>(resource.allocations.length());
        // One pair for each allocation, in order: allocations of 1 to 5 and 2 to 10 give a count
        // of 2 and the pools (1, 5) and (2, 10).
        for (CORBA::ULong k = 0; k < resource.allocations.length(); ++k)
            entry.pools.emplace_back(resource.allocations[k].minimum, resource.allocations[k].maximum);
        m_resourceTable.push_back(std::move(entry));
    }
    return static_cast<int>(m_resourceTable.size());
}

} // namespace monitor
