// The session's folder readers, the objects made from state notices, and
// the loading and unloading of collaborations.
#include "crzserver_p.h"

#include <monitor/ccotree.h>
#include <monitor/crzcolobj.h>
#include <monitor/crzconnector.h>
#include <monitor/crzmap.h>
#include <monitor/crzrelationdef.h>
#include <monitor/qvfolder.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace monitor {
namespace {

using StateMap = std::map<std::string, IdlStubs::DomainMember>;

// Indexes the members of one kind by name so that the loaders can join them to their objects
// without another server call. If a name occurs twice, the later record replaces the earlier one.
StateMap StatesOf(IdlStubs::IDomainStateManager_ptr manager, CORBA::Long kind)
{
    StateMap states;
    IdlStubs::DomainMemberSeq_var members = manager->IgetMembers(kind);
    for (CORBA::ULong i = 0; i < members->length(); ++i)
        states[members[i].name.in()] = members[i];
    return states;
}

} // namespace

// Lets one loader serve both ways of calling. When aside, `CallAside` can throw while the call is
// still running on its thread, so callables passed here must own what they use: duplicated
// references and shared result holders captured by value, never locals by reference.
template <class Call> void CRZServer::LoadCall(Call&& call)
{
    if (m_loadAside)
        CallAside(std::forward<Call>(call));
    else
        call();
}

void CRZServer::LoadFirstFolders()
{
    // The calls wait aside: the window answers however long the server
    // takes; a session found lost (or given up) meanwhile loads nothing more.
    m_loadAside = true;
    // Clears the flag on every way out, the early return and exceptions included. Otherwise later
    // loads outside this method would go aside as well.
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{m_loadAside};
    for (QVFolder* folder : {static_cast<QVFolder*>(m_collaborationsFolder), static_cast<QVFolder*>(m_connectorsFolder),
                             static_cast<QVFolder*>(m_relationshipsFolder), static_cast<QVFolder*>(m_mapsFolder)}) {
        // Tested before each folder, because events are served during the previous folder's wait
        // and the session may have been marked dead there.
        if (m_dead)
            return;
        if (folder != nullptr)
            folder->LoadContents();
    }
}

// Rebuilds the collaborations below their folder item and, if `list` is given, appends each new
// object to it without clearing it first. The result is 0 for a dead session or a system
// exception; a server error is reported and still gives 1.
int CRZServer::LoadCollaborations(std::vector<CRZObj*>* list)
{
    if (m_dead)
        return 0;
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    if (tree != nullptr && m_collaborationsFolder != nullptr)
        tree->DeleteChildItems(m_collaborationsFolder->GetTreeItem());
    OnDisconnected();
    try {
        // The duplicate gives the call a reference of its own, which stays valid if the wait is
        // given up and this function returns before the server answers.
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_duplicate(m_impl->reposSession.in());
        // The result lives in a shared holder for the same reason: a late answer is written there
        // and freed with the last owner, not into a stack frame that is gone.
        auto found = std::make_shared<IdlStubs::CollaborationDetailedDescriptionArray_var>();
        LoadCall([session, found] { *found = session->IgetAllCollaborationDescriptions(); });
        // The call may have succeeded although the session died during the wait, so this is asked
        // again before any object is made.
        if (m_dead)
            return 0;
        IdlStubs::CollaborationDetailedDescriptionArray_var& all = *found;
        for (CORBA::ULong i = 0; i < all->length(); ++i) {
            // This one name, compared exactly and with case, gets no object, no tree item and no
            // place in `list`.
            if (std::string(all[i].collaborationName.in()) == "EmailCollaboration")
                continue;
            auto* collaboration = new CRZColObj(all[i], this);
            // `TVI_LAST` keeps the order in which the server sent the collaborations, whereas the
            // other loaders insert with `TVI_SORT`.
            if (tree != nullptr && m_collaborationsFolder != nullptr)
                tree->InsertObject(collaboration, m_collaborationsFolder->GetTreeItem(), TVI_LAST);
            collaboration->OnStateChanged();
            if (m_collaborationsFolder != nullptr)
                m_collaborationsFolder->AddChild(collaboration);
            if (list != nullptr)
                list->push_back(collaboration);
        }
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 1;
}

// Fetches the names and both state tables in a single call to `LoadCall`, then builds the
// connectors from that result on the calling thread. Objects and tree are thus never touched from
// the thread that talks to the server.
int CRZServer::LoadConnectors()
{
    if (m_dead)
        return 0;
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    if (tree != nullptr && m_connectorsFolder != nullptr)
        tree->DeleteChildItems(m_connectorsFolder->GetTreeItem());
    OnDisconnected();
    try {
        struct Found {
            std::vector<std::string> names;
            StateMap controllers, agents;
        };
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_duplicate(m_impl->reposSession.in());
        IdlStubs::IDomainStateManager_var manager =
            IdlStubs::IDomainStateManager::_duplicate(m_impl->domainStateManager.in());
        auto found = std::make_shared<Found>();
        LoadCall([session, manager, found] {
            IdlStubs::IReposStringEnum_var names = session->IgetAllConnectorNames();
            // Without a state manager both tables stay empty, and the connectors are still
            // created, just with no state set here.
            if (!CORBA::is_nil(manager.in())) {
                found->controllers = StatesOf(manager.in(), CRZGlobal::CONNECTOR_CONTROLLER_TYPE);
                found->agents = StatesOf(manager.in(), CRZGlobal::CONNECTOR_AGENT_TYPE);
            }
            while (names->IhasMoreElements()) {
                // The `String_var` frees the string the enumeration returned at the end of each
                // pass, so the name is copied into the vector first.
                CORBA::String_var name = names->InextElement();
                found->names.emplace_back(name.in());
            }
        });
        if (m_dead)
            return 0;
        const StateMap& controllers = found->controllers;
        const StateMap& agents = found->agents;
        for (const std::string& each : found->names) {
            const char* name = each.c_str();
            auto* connector = new CRZConnector(name, this);
            if (tree != nullptr && m_connectorsFolder != nullptr)
                tree->InsertObject(connector, m_connectorsFolder->GetTreeItem(), TVI_SORT);
            if (m_connectorsFolder != nullptr)
                m_connectorsFolder->AddChild(connector);
            // The controller's record is applied before the agent's, and both go to the same
            // object. The version comes from the controller record alone: a connector found only
            // among the agents gets one `SetState` and no `SetVersion`.
            if (auto it = controllers.find(name); it != controllers.end()) {
                connector->SetState(it->second);
                if (it->second.version.in() != nullptr)
                    connector->SetVersion(it->second.version.in());
            }
            if (auto it = agents.find(name); it != agents.end())
                connector->SetState(it->second);
        }
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 1;
}

// Reads two lists in one go: Mercator maps, which come as bare names, and native maps, which carry
// version and state. Unlike the collaboration and connector loaders, this one returns 0 after a
// server error too.
int CRZServer::LoadMaps()
{
    if (m_dead)
        return 0;
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    HTREEITEM folderItem = m_mapsFolder != nullptr ? m_mapsFolder->GetTreeItem() : nullptr;
    if (tree != nullptr)
        tree->DeleteChildItems(folderItem);
    OnDisconnected();
    try {
        struct Found {
            IdlStubs::stringSeq_var mercator;
            IdlStubs::NativeMapStateArray_var native;
        };
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_duplicate(m_impl->reposSession.in());
        auto found = std::make_shared<Found>();
        LoadCall([session, found] {
            found->mercator = session->IgetAllMercatorMapNames();
            found->native = session->IgetAllNativeMapsWithState();
        });
        // Leaves before the first object is made, so a session lost during the wait gets no new
        // maps; the old tree items have been removed by then.
        if (m_dead)
            return 0;
        IdlStubs::stringSeq_var& mercator = found->mercator;
        for (CORBA::ULong i = 0; i < mercator->length(); ++i) {
            auto* map = new CRZMap(mercator[i].in(), this);
            if (tree != nullptr && folderItem != nullptr)
                tree->InsertObject(map, folderItem, TVI_SORT);
        }
        IdlStubs::NativeMapStateArray_var& native = found->native;
        for (CORBA::ULong i = 0; i < native->length(); ++i) {
            const IdlStubs::NativeMapState& record = native[i];
            // A native map is identified by name, version and structure version together, so two
            // versions with the same name become two objects.
            MapIdentity identity{record.map.name.in(), record.map.version.in(), record.map.structureVersion.in()};
            auto* map = new CRZMap(identity.name, this, identity);
            if (m_mapsFolder != nullptr)
                m_mapsFolder->AddChild(map);
            // The server describes a native map's state with just a number and a text, while
            // `SetState` takes a full member record, so one is filled in here. The strings are
            // duplicated because the record's string members take ownership of the pointers
            // assigned to them and free them later.
            IdlStubs::DomainMember state{};
            state.name = CORBA::string_dup("");
            state.version = CORBA::string_dup("");
            state.note = CORBA::string_dup("");
            state.statusText = CORBA::wstring_dup(record.stateText.in());
            state.status = record.state;
            map->SetState(state);
            if (tree != nullptr && folderItem != nullptr)
                tree->InsertObject(map, folderItem, TVI_SORT);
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
    return 1;
}

// Joins the relationship descriptions with their states by name and then adds the roles. It
// returns 0 on every exception that it catches around the server call, and after a loss of the
// session.
int CRZServer::LoadRelationships()
{
    if (m_dead)
        return 0;
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    HTREEITEM folderItem = m_relationshipsFolder != nullptr ? m_relationshipsFolder->GetTreeItem() : nullptr;
    if (tree != nullptr)
        tree->DeleteChildItems(folderItem);
    OnDisconnected();
    try {
        struct Found {
            StateMap states;
            IdlStubs::RelationshipDefinitionInstanceAttributeArray_var all;
        };
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_duplicate(m_impl->reposSession.in());
        IdlStubs::IDomainStateManager_var manager =
            IdlStubs::IDomainStateManager::_duplicate(m_impl->domainStateManager.in());
        auto found = std::make_shared<Found>();
        LoadCall([session, manager, found] {
            // The states are optional: with no state manager the descriptions are still read, and
            // the relationships appear without a state from here.
            if (!CORBA::is_nil(manager.in()))
                found->states = StatesOf(manager.in(), CRZGlobal::RELATIONSHIP_DEFINITION_TYPE);
            found->all = session->IgetRelationshipDefinitionDescriptions();
        });
        if (m_dead)
            return 0;
        const StateMap& states = found->states;
        IdlStubs::RelationshipDefinitionInstanceAttributeArray_var& all = found->all;
        for (CORBA::ULong i = 0; i < all->length(); ++i) {
            const auto& description = all[i];
            auto* relationship =
                new CRZRelationDef(description.name.in(), description.versionInfo.version.in(), description, this);
            if (tree != nullptr && folderItem != nullptr)
                tree->InsertObject(relationship, folderItem, TVI_SORT);
            // The state is set before the object joins the folder, so whoever finds it there sees
            // it with its state. A relationship without a record is added all the same.
            if (auto it = states.find(description.name.in()); it != states.end())
                relationship->SetState(it->second);
            if (m_relationshipsFolder != nullptr)
                m_relationshipsFolder->AddChild(relationship);
            for (CORBA::ULong r = 0; r < description.roles.length(); ++r) {
                // The try block is inside the loop so that a duplicate role is skipped on its own.
                // With roles A, A, B the second A is dropped and B is still added.
                try {
                    relationship->AddRole(description.roles[r]);
                } catch (const CRZDuplicateEntityException&) {}
            }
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
    return 1;
}

// Called by `OnNotify` when no map of that name is found. A null or empty name yields null, and
// `OnNotify` then drops the notice.
CRZObj* CRZServer::AddMap(const IdlStubs::DomainMember& record)
{
    if (record.name.in() == nullptr || *record.name.in() == '\0')
        return nullptr;
    // The structure version is left blank here, whereas `LoadMaps` fills it from the server's map
    // record.
    MapIdentity identity{record.name.in(), record.version.in(), ""};
    auto* map = new CRZMap(identity.name, this, identity);
    if (m_mapsFolder != nullptr)
        m_mapsFolder->AddChild(map);
    QVFolderMaps* folder = GetMapsFolder();
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    // Without a tree, or with a folder that has no item in it yet, the map is still a child of the
    // folder and is returned; it just gets no tree item here.
    if (tree != nullptr && folder != nullptr && folder->GetTreeItem() != nullptr)
        tree->InsertObject(map, folder->GetTreeItem(), TVI_SORT);
    map->SetState(record);
    return map;
}

// A notice carries too little to build a relationship, so its full description is fetched by name
// and version. Null means that the session is unusable or the fetch failed, and `OnNotify` then
// ignores the notice.
CRZObj* CRZServer::AddRelationship(const IdlStubs::DomainMember& record)
{
    QVFolderRelationships* folder = GetRelationshipsFolder();
    // Reading the folder may have made the object already: it is never added twice.
    if (folder != nullptr) {
        if (CRZObj* existing = folder->FindChildLoaded(record.name.in()))
            return existing;
    }
    if (m_dead || CORBA::is_nil(m_impl->reposSession.in()))
        return nullptr;
    try {
        IdlStubs::BOId id;
        id.name = CORBA::string_dup(record.name.in());
        id.version = CORBA::string_dup(record.version.in());
        // This call is made directly on the calling thread and not through `LoadCall`, so the
        // caller waits for it.
        IdlStubs::RelationshipDefinitionInstanceAttributes_var description =
            m_impl->reposSession->IgetRelationshipDefinitionDescription(id);
        auto* relationship =
            new CRZRelationDef(description->name.in(), description->versionInfo.version.in(), description.in(), this);
        auto* tree = dynamic_cast<CCOTree*>(m_tree);
        if (tree != nullptr && folder != nullptr && folder->GetTreeItem() != nullptr)
            tree->InsertObject(relationship, folder->GetTreeItem(), TVI_SORT);
        // As in `LoadRelationships`, the state comes before `AddChild` and the roles after it,
        // with duplicate roles skipped one by one.
        relationship->SetState(record);
        if (folder != nullptr)
            folder->AddChild(relationship);
        for (CORBA::ULong r = 0; r < description->roles.length(); ++r) {
            try {
                relationship->AddRole(description->roles[r]);
            } catch (const CRZDuplicateEntityException&) {}
        }
        return relationship;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return nullptr;
}

// Goes through the children of the collaboration objects folder and has each collaboration release
// its references. Children of another type fail the cast and are passed over.
void CRZServer::ReleaseCollaborationReferences()
{
    if (m_dead)
        return;
    QVFolderCollaborationObjects* folder = GetCollaborationObjectsFolder();
    if (folder == nullptr)
        return;
    std::vector<CRZObj*> objects;
    // The children are gathered into a separate vector first, so the loop does not walk the
    // folder's own container while the objects release things.
    folder->GetChildObjects(objects);
    for (CRZObj* object : objects)
        if (auto* collaboration = dynamic_cast<CRZColObj*>(object))
            collaboration->ReleaseReferences();
}

// Asks the engine to load a collaboration by name and makes no `CRZColObj` for it. It returns 1
// once the call comes back without an exception, and 0 otherwise.
int CRZServer::LoadCollaboration(const CString& name)
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return 0;
    try {
        // The returned reference is not needed; the `_var` releases it as the block is left.
        IdlStubs::ICollaboration_var loaded = m_impl->engine->IloadCollaboration(name.GetString());
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const IdlStubs::IZtServerException& e) {
        // The specific exception types must stay ahead of the `CORBA::UserException` handler. That
        // one is their base class and would otherwise swallow them without a report.
        ReportServerExceptionAndCheck(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

// Works in two steps: the engine resolves the name to a reference, then unloads that reference.
// Each step has its own handlers, and a failure in the first returns before anything is unloaded.
int CRZServer::UnloadCollaboration(const CString& name, int mode)
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return 0;
    IdlStubs::ICollaboration_var collaboration;
    try {
        collaboration = m_impl->engine->IgetCollaboration(name.GetString());
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
        return 0;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e); // nothing was unloaded: a failure
        return 0;
    } catch (const CORBA::UserException&) {
        return 0;
    }
    try {
        // The server takes a boolean here, so any non-zero `mode`, such as 1 or 2, means the same.
        m_impl->engine->IunloadCollaboration(collaboration.in(), mode != 0);
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

} // namespace monitor
