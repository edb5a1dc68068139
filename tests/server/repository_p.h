// What the files of the simulated repository share: the object store, the
// helpers that read and build its values, and the operation tables.
//
// A request on a repository object is answered by the first of these that
// has its operation:
//   1. the attribute accessors (_get_X / _set_X) of every interface;
//   2. the operations every repository object answers, whatever its
//      interface (enumerations, property owners, template and
//      collaboration parts, connector mappings);
//   3. the operations of the object's own interface;
//   4. the rules by operation name (paired Iset / Iget, Iclone, accepted
//      void operations).
// A name is registered once: an operation of the shared table is in no
// interface's table, and the tables are checked for that when they are
// built, so the order of 2 and 3 never decides an answer.
//
// One file per interface family fills the tables (repository_*.cpp); the
// store and the dispatch live in repository.cpp. Everything here is used
// under the store's lock (lock()).
#pragma once

#include "repository.h"
#include "simrequest.h"

#include <IdlStubs.hh>

#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simrepo::detail {

inline constexpr const char* kProperty = "IDL:IdlStubs/IReposProperty:1.0";
inline constexpr const char* kAttribute = "IDL:IdlStubs/IReposAttribute:1.0";
inline constexpr const char* kBusObj = "IDL:IdlStubs/IReposBusObjSpec:1.0";
inline constexpr const char* kBusObjAttr = "IDL:IdlStubs/IReposBusObjSpecAttr:1.0";
inline constexpr const char* kVerb = "IDL:IdlStubs/IReposBusObjSpecVerb:1.0";
inline constexpr const char* kPort = "IDL:IdlStubs/IReposBusObjReference:1.0";
inline constexpr const char* kScenario = "IDL:IdlStubs/IReposScenario:1.0";
inline constexpr const char* kModel = "IDL:IdlStubs/IModelScenario:1.0";
inline constexpr const char* kNode = "IDL:IdlStubs/IModelNode:1.0";
inline constexpr const char* kLink = "IDL:IdlStubs/IModelLink:1.0";
inline constexpr const char* kMapping = "IDL:IdlStubs/IReposConnMapping:1.0";
inline constexpr const char* kNativeMap = "IDL:IdlStubs/IReposNativeMapDefinition:1.0";
inline constexpr const char* kDlmInfo = "IDL:IdlStubs/IReposNativeMapDLMInfo:1.0";
inline constexpr const char* kModelDlm = "IDL:IdlStubs/IModelDLMMethod:1.0";
inline constexpr const char* kBlob = "IDL:IdlStubs/IReposBlob:1.0";
inline constexpr const char* kScheduler = "IDL:IdlStubs/IPersistentScheduler:1.0";
inline constexpr const char* kTimerEvent = "IDL:IdlStubs/ITimerEvent:1.0";
inline constexpr const char* kBenchmark = "IDL:IdlStubs/IReposBenchmark:1.0";
inline constexpr const char* kTransactionState = "IDL:IdlStubs/ITransactionState:1.0";

struct Obj {
    std::string repoId;
    std::map<std::string, CORBA::Any> values;
    std::map<std::string, std::vector<std::string>> lists; // child object names (or plain names)
    std::vector<CORBA::Any> items;                         // an enumeration's elements
    bool itemsAreObjects = false;
    size_t cursor = 0;
    std::map<CORBA::Long, IdlStubs::IByteArray> clientData;
};

// A name or argument the server does not accept: answered IQvServerError.
using simargs::ServerError;

using simargs::arg;
using simargs::longArg;
using simargs::strArg;

// --- The store (repository.cpp). ---

std::recursive_mutex& lock();
// Every repository object by name.
std::map<std::string, Obj>& allObjects();
// The generic servant's adapter (for the objects a model hands out).
PortableServer::POA_ptr objectsPoa();
// A new, empty object of the interface; its name.
std::string newObject(const std::string& repoId);
CORBA::Object_ptr reference(PortableServer::POA_ptr poa, const std::string& name);
// The default value of a type (0, FALSE, "", nil, empty).
CORBA::Any defaultOf(CORBA::TypeCode_ptr tc);
CORBA::Any objectAny(CORBA::TypeCode_ptr tc, CORBA::Object_ptr obj);
// The repository object an object argument names; a nil reference or one
// that is not the repository's is refused.
std::string objArg(PortableServer::POA_ptr poa, CORBA::NVList_ptr args, CORBA::ULong i);
std::string stringValue(const Obj& o, const char* key);
CORBA::Long longValue(const Obj& o, const char* key);
bool boolValue(const Obj& o, const char* key);
CORBA::WChar* wideValue(const Obj& o, const char* key);

// Children kept in an owner's named list, found by their key (a port's
// business object name, any other child's name).
std::vector<std::string>::iterator findChild(Obj& owner, const char* list, const std::string& key);
std::string childOf(Obj& owner, const char* list, const std::string& key, const char* what);
void attach(Obj& owner, const char* list, const std::string& child, const char* what);
void detach(Obj& owner, const char* list, const std::string& key, const char* what);
// A new object whose keyName value is key.
std::string newChild(const char* repoId, const char* keyName, const std::string& key);

// Results: a new enumeration of items (object names when objects), of the
// children, a reference, a boolean.
CORBA::Any makeEnum(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType, std::vector<CORBA::Any> items,
                    bool objects);
CORBA::Any enumOfChildren(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType,
                          const std::vector<std::string>& children);
CORBA::Any refAny(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType, const std::string& name);
CORBA::Any boolAny(bool b);
CORBA::Any longAny(CORBA::Long l);
CORBA::Any textAny(const std::string& s);

// Appends e to the sequence s.
template <class Seq, class Element> void append(Seq& s, const Element& e)
{
    const CORBA::ULong n = s.length();
    s.length(n + 1);
    s[n] = e;
}

// A record the object keeps as its value key; an empty record when it has none.
template <class T> T recordOf(const Obj& o, const char* key)
{
    T out{};
    auto v = o.values.find(key);
    const T* stored = nullptr;
    if (v != o.values.end() && (v->second >>= stored) && stored != nullptr)
        out = *stored;
    return out;
}

// A native map's instance attributes.
inline IdlStubs::NativeMapInstanceAttributes instanceRecordOf(const Obj& map)
{
    return recordOf<IdlStubs::NativeMapInstanceAttributes>(map, "#InstanceAttributes");
}

// --- Requests and the operation tables. ---

// One request on a repository object.
struct Request {
    PortableServer::POA_ptr poa; // the generic servant's adapter
    const std::string& self;     // the object's name
    Obj& obj;
    const std::string& op;
    CORBA::NVList_ptr args;
    CORBA::TypeCode_ptr resultType;
};

// Answers a request: its result (an empty Any for a void operation), or a
// ServerError or CORBA system exception thrown.
using Handler = CORBA::Any (*)(Request&);
using OperationTable = std::map<std::string_view, Handler, std::less<>>;

// Handlers of several interfaces (repository.cpp): removing the attribute
// named by argument 0, and the debugger's attachment.
CORBA::Any deleteAttribute(Request& r);
CORBA::Any debugDetach(Request& r);
CORBA::Any debugIsAttached(Request& r);

struct InterfaceRules {
    OperationTable operations;
    // When set, runs before the interface's operations and the rules by
    // operation name: an object that cannot answer at all refuses here.
    void (*guard)(Request&) = nullptr;
};

class Rules {
public:
    // Operations every repository object answers.
    void addShared(std::initializer_list<std::pair<std::string_view, Handler>> operations);
    // Operations of the interface repoId; each name given once per
    // interface and never also shared.
    void add(const char* repoId, std::initializer_list<std::pair<std::string_view, Handler>> operations);
    void setGuard(const char* repoId, void (*guard)(Request&));

    const OperationTable& shared() const { return m_shared; }
    const InterfaceRules* of(const std::string& repoId) const;

    // Refuses (aborts the server) when a name is in the shared table and in
    // an interface's.
    void check() const;

private:
    OperationTable m_shared;
    std::map<std::string, InterfaceRules, std::less<>> m_interfaces;
};

// The families: each adds its operations.
void addPropertyRules(Rules& rules);      // repository_properties.cpp (properties and blobs)
void addBusObjRules(Rules& rules);        // repository_busobj.cpp
void addCollaborationRules(Rules& rules); // repository_collaboration.cpp
void addModelRules(Rules& rules);         // repository_model.cpp
void addNativeMapRules(Rules& rules);     // repository_nativemap.cpp
void addMapRules(Rules& rules);           // repository_map.cpp (run state, run-time entities)
void addTransactionRules(Rules& rules);   // repository_transaction.cpp
void addScheduleRules(Rules& rules);      // repository_schedule.cpp
void addBenchmarkRules(Rules& rules);     // repository_benchmark.cpp
void addTemplateRules(Rules& rules);      // repository_template.cpp
void addRelationshipRules(Rules& rules);  // repository_relationship.cpp
// The edits of definitions and roles (repository_relationship_edits.cpp).
void addRelationshipEditRules(Rules& rules);
void addConnectorRules(Rules& rules); // repository_connector.cpp
// Collaborations as the engine runs them (repository_collabrun.cpp).
void addCollaborationRunRules(Rules& rules);

// Answers op on the repository object self by the rules; nullopt when no
// rule answers it.
std::optional<CORBA::Any> dispatch(PortableServer::POA_ptr poa, const std::string& self, const std::string& op,
                                   CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);

// Relationship definitions and roles (repository_relationship.cpp,
// repository_relationship_edits.cpp): a definition's description with its
// current flags and roles; the definition a role is part of (null when
// none); a role name refused (code 2206) when another role of the
// definition than the object role has it.
IdlStubs::RelationshipDefinitionInstanceAttributes definitionRecord(Obj& definition);
Obj* definitionOf(const std::string& role);
void refuseRoleName(Obj& definition, const std::string& name, const std::string& role);

// A new servant of model scenarios (repository_model.cpp).
PortableServer::ServantBase* newModelScenarioServant();

} // namespace simrepo::detail
