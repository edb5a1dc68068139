// The simulated server's repository: stateful objects of the repository
// object model (properties, business object definitions with their attributes
// and verbs, ports, templates, collaborations, scenarios and their models,
// connector definitions, in-doubt transactions and their steps), kept in
// memory and served through the simulated server's generic servant.
#pragma once

#include <omniORB4/CORBA.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simrepo {

// The name prefix of a repository object's id; objects without it are the
// scripted ones of the generic servant.
constexpr char kPrefix = '@';

// A new, empty repository object of the interface, served by poa.
CORBA::Object_ptr create(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& name);

// Objects made and read by the repository session (session.h): a new
// object with the given values (keys as the object keeps them: "#Content"
// for what IsetContent stores, "#InstanceAttributes" for a native map's
// record, "Iname" for an attribute), and its name.
std::string createWith(const std::string& repositoryId, const std::map<std::string, CORBA::Any>& values);
// The reference of a repository object by its name; nil when there is none.
CORBA::Object_ptr referenceTo(PortableServer::POA_ptr poa, const std::string& objectName);
// A repository object's reference as a value of the interface type
// (nil when there is no such object), and a new enumeration of names
// (IReposStringEnum and the like) as a value of its type.
CORBA::Any referenceAny(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& objectName);
CORBA::Any stringEnumeration(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type,
                             const std::vector<std::string>& items);
// The name of the repository object a reference stands for; empty when it
// stands for none.
std::string nameOf(PortableServer::POA_ptr poa, CORBA::Object_ptr obj);
std::optional<CORBA::Any> valueOf(const std::string& objectName, const std::string& key);
void setValue(const std::string& objectName, const std::string& key, const CORBA::Any& value);
void remove(const std::string& objectName);

// The repository session's compile of the template objectName: a new
// enumeration (of type) of the compiler's messages, which also become the
// template's message file (repository_template.cpp). Refuses a name that
// is no template with a server error.
CORBA::Any compileTemplate(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& objectName);

// The engine's run-time entity of the native map mapObject (a value of
// type): one per map while the map is loaded, nil otherwise
// (repository_map.cpp).
CORBA::Any runTimeEntity(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& mapObject);
// A test run of the native map mapName as the engine debugs it
// (repository_map.cpp): the debugger callback attached to the map's
// run-time entity (nil when none is attached), the method of its
// breakpoints and their nodes in ascending order.
struct DebugRun {
    std::string entity;
    CORBA::Object_var callback;
    std::string method;
    std::vector<CORBA::Long> nodes;
};
DebugRun debugRunOf(const std::string& mapName);
// A run stops in context on entity (openStop, before the debugger hears of
// it) and waits until IdebugGo or IdebugStepOver with that context, or
// IdebugDetach, releases it, at most timeoutMs (holdStop: true when
// released). releaseAllStops lets every stopped run go on (reset, shutdown).
void openStop(const std::string& entity, const std::string& context);
bool holdStop(const std::string& entity, const std::string& context, int timeoutMs);
void releaseAllStops();
// The repository session's compile of the native map mapObject: marks its
// method compiled and answers a new enumeration (of type) of the
// compiler's messages. Refuses a name that is no native map.
CORBA::Any compileNativeMap(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& mapObject);
// Connectors (repository_connector.cpp): the server's default connector
// resources (an IResourceArray); a new running connector made from what the
// repository connector reposObject holds, its name; an answer of the running
// connector objectName (nullopt for an operation it does not keep); the map
// service's records (a ZuvMapArray) of the associations stored in the
// repository connector reposObject (none for an empty name).
CORBA::Any defaultConnectorResources();
std::string loadConnector(const std::string& reposObject);
std::optional<CORBA::Any> connectorRun(PortableServer::POA_ptr poa, const std::string& objectName,
                                       const std::string& op, CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);
CORBA::Any toBeDeployedMaps(const std::string& reposObject);

// Relationship definitions kept by the repository session
// (repository_relationship_edits.cpp). The session's operations on them
// (relationshipSessionOperations): created, kept under their name by
// IsaveRel, found, described, deleted. An answer: the result, and the change
// made (for the session's change notice: changeKind 0 created, 1 modified,
// 2 deleted, -1 none) to the definition name.
struct RelationshipAnswer {
    CORBA::Any result;
    CORBA::Long changeKind = -1;
    std::string name;
};
const std::vector<const char*>& relationshipSessionOperations();
RelationshipAnswer relationshipSession(PortableServer::POA_ptr poa, const std::string& op, CORBA::NVList_ptr args,
                                       CORBA::TypeCode_ptr resultType);
// The session saved the native map mapObject: a map that holds an XML
// document (IsetXMLDoc) now has the structure version of XML maps.
void mapSaved(const std::string& mapObject);
inline constexpr char kXmlMapStructureVersion[] = "2.0.0";

// Answers one request on a repository object. Returns false when the
// operation is none the repository keeps state for (the caller then uses
// the test's script); true when request holds the reply (a result, or a
// server exception).
bool answer(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& objectName,
            CORBA::ServerRequest_ptr request, CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);

// Forgets every repository object.
void reset();

// Sets up the repository's own object adapter (model scenarios) under root;
// objects is the generic servant's adapter. shutdown() lets go of both.
void init(PortableServer::POA_ptr root, PortableServer::POA_ptr objects);
void shutdown() noexcept;

// The model scenarios' own servant writes each call to the server's journal
// through journal (object name, operation, arguments) and asks fault for a
// scripted fault of the operation (the kind, the message and the code; an
// empty kind: none). Both are optional.
struct ModelCallHooks {
    std::function<void(const std::string& objectName, const char* operation, CORBA::NVList_ptr args)> journal;
    std::function<void(const char* operation, std::string& kind, std::wstring& message, CORBA::Long& code)> fault;
};
void setModelCallHooks(ModelCallHooks hooks);

} // namespace simrepo
