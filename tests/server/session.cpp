// The repository session of the simulated server: see session.h. Projects,
// blobs and native map definitions are repository objects (repository.h),
// so that what a client sets on them reads back through the same rules as
// every other repository object; the session keeps which of them exist
// under which name.

#include "session.h"

#include "repository.h"
#include "session_config.h"
#include "session_monitor.h"
#include "session_busobjspecs.h"
#include "session_relationships.h"
#include "simrequest.h"

#include <idlorb/wire.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace simsession {
namespace {

constexpr const char* kEngine = "IDL:IdlStubs/IEngine:1.0";
constexpr const char* kSession = "IDL:IdlStubs/IReposSession:1.0";
constexpr const char* kSubmission = "IDL:IdlStubs/ISubmission:1.0";
constexpr const char* kDependency = "IDL:IdlStubs/IDependencyGeneration:1.0";
constexpr const char* kCallback = "IDL:IdlStubs/IobjectUpdateCallback:1.0";
constexpr const char* kProject = "IDL:IdlStubs/IReposProject:1.0";
constexpr const char* kBlob = "IDL:IdlStubs/IReposBlob:1.0";
constexpr const char* kScheduler = "IDL:IdlStubs/IPersistentScheduler:1.0";
constexpr const char* kNativeMap = "IDL:IdlStubs/IReposNativeMapDefinition:1.0";
constexpr const char* kDomainState = "IDL:IdlStubs/IDomainStateManager:1.0";
constexpr const char* kUtilityService = "IDL:IdlStubs/IUtilityService:1.0";
constexpr const char* kMapService = "IDL:IdlStubs/IMapService:1.0";
constexpr const char* kRelationshipServices = "IDL:IdlStubs/IRelationshipServices:1.0";
constexpr const char* kTranslator = "IDL:IdlStubs/ITranslator:1.0";
constexpr const char* kBenchmark = "IDL:IdlStubs/IReposBenchmark:1.0";
constexpr const char* kQvConfig = "IDL:IdlStubs/IQvConfig:1.0";
constexpr const char* kFlowTracing = "IDL:IdlStubs/IQvFlowTracing:1.0";

// Object kinds of change notices.
constexpr CORBA::Long kKindMap = 6;
constexpr CORBA::Long kKindProject = 11;
constexpr CORBA::Long kKindRelationship = 7;
constexpr CORBA::Long kCreated = 0;
constexpr CORBA::Long kModified = 1;
constexpr CORBA::Long kDeleted = 2;

// A client that does not answer a notice within this time is given up on
// for that notice; the notifier then goes on with the next subscriber.
constexpr CORBA::ULong kCallbackTimeoutMs = 3000;
// How long shutdown waits for the notifier to finish its current notice.
constexpr auto kNotifierJoinTimeout = std::chrono::seconds(7);

// A name or argument the server does not accept: answered IQvServerError.
using simargs::ServerError;

struct Subscriber {
    std::string session;
    std::string clientId;
    IdlStubs::IobjectUpdateCallback_var callback;
};

struct FailedEvent {
    IdlStubs::FailedEventDef record{};
    std::string failurePoint;
    std::string busObj; // the string form, UTF-8 as the fixture holds it
};

PortableServer::POA_var g_objects;
std::string g_fixtureDir;
std::function<void(const SimControl::Call&)> g_journal;

std::mutex g_mutex; // the session state below; taken before the repository's lock
std::vector<Subscriber> g_subscribers;
std::map<std::string, std::string> g_projects;                      // project name -> repository object
std::map<std::pair<std::string, std::string>, std::string> g_blobs; // (component type, id) -> object
unsigned long g_nextBlob = 0;
std::string g_scheduler;         // the job scheduler (a repository object), made on first use
std::vector<std::string> g_maps; // native map definitions (repository objects)
std::vector<FailedEvent> g_events;
// Business object definitions, templates, collaborations and connectors:
// repository id -> (name -> repository object).
std::map<std::string, std::map<std::string, std::string>> g_named;
std::string g_runtimeConfig;
// The benchmark definitions (a repository object), made on first use.
std::string g_benchmark;
bool g_runtimeConfigSet = false;
// What the engine says of itself, and the domain-state listeners registered.
ServerFacts g_facts;
std::vector<IdlStubs::DomainStateListener> g_listeners;

std::mutex g_queueMutex;
std::condition_variable g_queueChanged;
std::deque<IdlStubs::ObjectUpdateInfo> g_queue;
bool g_stop = false;
bool g_notifierDone = false;
std::thread g_notifier;

// Each reset starts a new generation: a delivery that began before it
// (for a test that has ended) is not journalled into the next test's
// journal. Taken after the queue's lock and before the server's state lock.
std::mutex g_journalMutex;
unsigned long long g_generation = 0;

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string readFile(const std::string& path, bool* found = nullptr)
{
    std::ifstream in(path, std::ios::binary);
    if (found)
        *found = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

// failed_events.txt: one event a line, fields separated by tabs: event
// name, connector, point of failure, business object type, verb, detail,
// wide detail (UTF-8), event number, status, file of the business object's
// string form, key values ("name=value" separated by ';'), and for a
// waiting event (status 11) the two wait texts and the wait number.
// Lines that begin with '#' are comments.
// A number of a failed event's line; 0 for a text that is none.
CORBA::Long numberOf(const std::string& text)
{
    return static_cast<CORBA::Long>(std::strtol(text.c_str(), nullptr, 10));
}

std::vector<FailedEvent> parseFailedEvents(const std::string& text)
{
    std::vector<FailedEvent> events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = split(line, '\t');
        if (f.size() < 11) {
            std::fprintf(stderr, "SimServer: failed_events.txt: a line of %zu fields is skipped\n", f.size());
            continue;
        }
        FailedEvent e;
        IdlStubs::FailedEventDef& r = e.record;
        r.eventName = f[0].c_str();
        r.connectorName = f[1].c_str();
        e.failurePoint = f[2];
        r.busObjType = f[3].c_str();
        r.verb = f[4].c_str();
        r.detail = f[5].c_str();
        r.wideDetail = idlorb::dupWideUtf8(f[6]);
        r.eventNumber = numberOf(f[7]);
        r.status = numberOf(f[8]);
        if (!f[9].empty() && f[9].find("..") == std::string::npos)
            e.busObj = readFile(g_fixtureDir + "/" + f[9]);
        if (!f[10].empty()) {
            for (const std::string& pair : split(f[10], ';')) {
                auto eq = pair.find('=');
                CORBA::ULong n = r.keyValues.length();
                r.keyValues.length(n + 1);
                r.keyValues[n].name = pair.substr(0, eq).c_str();
                r.keyValues[n].value = idlorb::dupWideUtf8(eq == std::string::npos ? "" : pair.substr(eq + 1));
            }
        }
        r.keyValueCount = static_cast<CORBA::Long>(r.keyValues.length());
        r.waitText1 = f.size() > 11 ? f[11].c_str() : "";
        r.waitText2 = f.size() > 12 ? f[12].c_str() : "";
        r.waitNumber = f.size() > 13 ? numberOf(f[13]) : 0;
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<FailedEvent> loadFailedEvents()
{
    return parseFailedEvents(readFile(g_fixtureDir + "/failed_events.txt"));
}

// --- Arguments and results. ---

using simargs::arg;
using simargs::longArg;
using simargs::strArg;

CORBA::Object_ptr objArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    CORBA::Object_ptr obj = CORBA::Object::_nil();
    if (!(arg(args, i) >>= CORBA::Any::to_object(obj)))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return obj; // the caller owns it
}

template <class T> const T& structArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const T* value = nullptr;
    if (!(arg(args, i) >>= value) || !value)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *value;
}

template <class T> CORBA::Any anyOf(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

// A reference of an interface as a typed result.
template <class Interface> CORBA::Any refAny(CORBA::Object_ptr obj)
{
    typename Interface::_var_type typed = Interface::_unchecked_narrow(obj);
    CORBA::Any a;
    a <<= typed.in();
    return a;
}

CORBA::Object_ptr genericReference(const char* repoId, const std::string& name)
{
    PortableServer::ObjectId_var oid = PortableServer::string_to_ObjectId((std::string(repoId) + "\n" + name).c_str());
    return g_objects->create_reference_with_id(oid.in(), repoId);
}

template <class Interface> CORBA::Any repositoryObject(const std::string& objectName)
{
    CORBA::Object_var obj = simrepo::referenceTo(g_objects.in(), objectName);
    return refAny<Interface>(obj.in());
}

std::string stringValue(const std::string& object, const char* key)
{
    std::optional<CORBA::Any> v = simrepo::valueOf(object, key);
    const char* s = nullptr;
    if (v && (*v >>= s) && s)
        return s;
    return {};
}

IdlStubs::NativeMapInstanceAttributes mapRecord(const std::string& object)
{
    std::optional<CORBA::Any> v = simrepo::valueOf(object, "#InstanceAttributes");
    const IdlStubs::NativeMapInstanceAttributes* record = nullptr;
    if (v && (*v >>= record) && record)
        return *record;
    return {};
}

// --- Change notices. ---

std::string clientIdOf(const std::string& session)
{
    for (const Subscriber& s : g_subscribers)
        if (s.session == session)
            return s.clientId;
    return {};
}

// Queues a notice of a change made through session (g_mutex held).
void changed(const std::string& session, CORBA::Long changeKind, CORBA::Long objectType, const std::string& name)
{
    IdlStubs::ObjectUpdateInfo info{};
    info.originClientId = clientIdOf(session).c_str();
    info.detail = session.c_str();
    info.changeKind = changeKind;
    info.objectType = objectType;
    info.objectName = name.c_str();
    notify(info);
}

void journalCall(unsigned long long generation, const char* operation, const SimControl::AnySeq& args,
                 long long started, const std::string& outcome, const CORBA::Any& result = CORBA::Any())
{
    std::lock_guard<std::mutex> lock(g_journalMutex);
    if (!g_journal || generation != g_generation)
        return;
    SimControl::Call call;
    call.objectName = CORBA::string_dup("<callback>");
    call.repositoryId = CORBA::string_dup(kCallback);
    call.operation = CORBA::string_dup(operation);
    call.args = args;
    call.finished = true;
    call.startedUs = started;
    call.finishedUs = nowUs();
    call.outcome = CORBA::string_dup(outcome.c_str());
    call.result = result;
    g_journal(call);
}

// One notice to one subscriber: its client id first, then the notice.
void deliver(unsigned long long generation, const Subscriber& s, const IdlStubs::ObjectUpdateInfo& info)
{
    long long started = nowUs();
    std::string outcome;
    CORBA::Any answer;
    try {
        CORBA::String_var id = s.callback->IgetClientID();
        answer <<= id.in();
        if (std::string(id.in()) != s.clientId)
            outcome = "client id differs";
    } catch (const CORBA::Exception& e) {
        outcome = e._name();
    }
    journalCall(generation, "IgetClientID", {}, started, outcome, answer);
    if (!outcome.empty())
        return;
    started = nowUs();
    try {
        s.callback->InotifyCallback(info);
    } catch (const CORBA::Exception& e) {
        outcome = e._name();
    }
    SimControl::AnySeq args;
    args.length(1);
    args[0] <<= info;
    journalCall(generation, "InotifyCallback", args, started, outcome);
}

void notifierLoop()
{
    for (;;) {
        IdlStubs::ObjectUpdateInfo info{};
        unsigned long long generation = 0;
        {
            std::unique_lock<std::mutex> lock(g_queueMutex);
            g_queueChanged.wait(lock, [] { return g_stop || !g_queue.empty(); });
            if (g_stop)
                break;
            info = g_queue.front();
            g_queue.pop_front();
            std::lock_guard<std::mutex> journalLock(g_journalMutex);
            generation = g_generation;
        }
        std::vector<Subscriber> subscribers;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            subscribers = g_subscribers; // the references are duplicated
        }
        for (const Subscriber& s : subscribers) {
            {
                std::lock_guard<std::mutex> lock(g_queueMutex);
                if (g_stop)
                    break;
            }
            deliver(generation, s, info);
        }
    }
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_notifierDone = true;
    g_queueChanged.notify_all();
}

// --- Requests and their tables. ---

// One request on the session or one of its satellites.
struct Request {
    const std::string& object; // the object's name: a session's names its change notices
    const std::string& op;
    CORBA::NVList_ptr args;
    CORBA::TypeCode_ptr resultType;
};

// Answers a request: its result (an empty Any for a void operation), or a
// ServerError or CORBA system exception thrown.
using Handler = std::function<CORBA::Any(Request&)>;
using OperationTable = std::map<std::string, Handler, std::less<>>;

struct InterfaceRules {
    OperationTable operations;
    // Answered under the session state's lock.
    bool keepsState = false;
    // Answered only for objects named with this prefix (the sessions the
    // engine opened); other objects of the interface are left to the script.
    const char* namePrefix = nullptr;
};

// Operations of one interface; each name given once.
void add(InterfaceRules& rules, const std::string& name, Handler handler)
{
    if (!rules.operations.emplace(name, std::move(handler)).second) {
        std::fprintf(stderr, "SimServer: the session operation %s is registered twice\n", name.c_str());
        std::abort();
    }
}

CORBA::Any none()
{
    return CORBA::Any();
}

// --- The session: repository objects kept by name. ---

// The repository objects the session creates, finds, lists and deletes by
// name, with the operations that do so and the object kind of their change
// notices.
struct NamedKind {
    const char* repoId;
    CORBA::Long objectType;
    const char* create;
    const char* get;
    const char* remove;
    const char* names; // an IReposStringEnum of the names
    const char* save;
    // Other operations that delete an object of the kind (variants of
    // remove); unused places are null.
    const char* removeVariants[2];
    // An operation that adds an object made elsewhere under its name,
    // replacing one of the same name; null when the kind has none.
    const char* add;
};

const NamedKind kNamedKinds[] = {
    {"IDL:IdlStubs/IReposBusObjSpec:1.0",
     12,
     "IcreateEmptyBusObjSpec",
     "IgetBusObjSpec",
     "IdeleteBusObjSpec",
     "IgetAllBusObjSpecNames",
     "IsaveBO",
     {"IdeleteBusObjSpecWithRefs", "IdeleteBusObjSpecNoDirUpdate"},
     "IaddBusObjSpec"},
    {"IDL:IdlStubs/IReposCollaborationTemplate:1.0",
     10,
     "IcreateCollaborationTemplate",
     "IgetCollaborationTemplate",
     "IdeleteCollaborationTemplate",
     "IgetAllCollabTemplateNamesOnly",
     "IsaveTemplate",
     {"IdeleteCollaborationTemplateClmOption"},
     nullptr},
    {"IDL:IdlStubs/IReposCollaboration:1.0",
     1,
     "IcreateCollaboration",
     "IgetCollaboration",
     "IdeleteCollaboration",
     "IgetAllCollaborationNamesOnly",
     "IsaveCollab",
     {},
     nullptr},
    {"IDL:IdlStubs/IReposConnector:1.0",
     2,
     "IcreateConnector",
     "IgetConnector",
     "IdeleteConnector",
     "IgetAllConnectorNames",
     "IsaveConn",
     {},
     nullptr},
};

CORBA::Any createNamed(const NamedKind& kind, Request& r)
{
    auto& objects = g_named[kind.repoId];
    std::string name = strArg(r.args, 0);
    if (name.empty())
        throw ServerError{"a repository object needs a name", 2204};
    if (objects.count(name))
        throw ServerError{"\"" + name + "\" exists already", 2205};
    std::map<std::string, CORBA::Any> values{{"Iname", anyOf(name.c_str())}};
    if (r.args->count() > 1)
        values["IfromTemplate"] = anyOf(strArg(r.args, 1).c_str());
    objects[name] = simrepo::createWith(kind.repoId, values);
    return simrepo::referenceAny(g_objects.in(), r.resultType, objects[name]);
}

// The get operation, or (remove) one that deletes the object.
CORBA::Any findNamed(const NamedKind& kind, bool remove, Request& r)
{
    auto& objects = g_named[kind.repoId];
    std::string name = strArg(r.args, 0);
    auto it = objects.find(name);
    if (it == objects.end())
        throw ServerError{"no \"" + name + "\" in the repository", 2100};
    if (!remove)
        return simrepo::referenceAny(g_objects.in(), r.resultType, it->second);
    simrepo::remove(it->second);
    objects.erase(it);
    changed(r.object, kDeleted, kind.objectType, name);
    return none();
}

CORBA::Any namesOf(const NamedKind& kind, Request& r)
{
    std::vector<std::string> names;
    for (const auto& [name, object] : g_named[kind.repoId])
        names.push_back(name);
    return simrepo::stringEnumeration(g_objects.in(), r.resultType, names);
}

// A save keeps the object under its name the first time; an add (replace)
// keeps it under its name always.
CORBA::Any saveNamed(const NamedKind& kind, bool replace, Request& r)
{
    auto& objects = g_named[kind.repoId];
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    std::string name = object.empty() ? std::string() : stringValue(object, "Iname");
    if (name.empty())
        throw ServerError{"the reference is not an object of this repository", 2101};
    bool added = !objects.count(name);
    if (replace || added)
        objects[name] = object;
    changed(r.object, added ? kCreated : kModified, kind.objectType, name);
    return none();
}

// --- The session: templates. ---

constexpr char kTemplateId[] = "IDL:IdlStubs/IReposCollaborationTemplate:1.0";

// IgetTemplateInfo (template name): its name and description.
CORBA::Any templateInfo(Request& r)
{
    auto& objects = g_named[kTemplateId];
    std::string name = strArg(r.args, 0);
    auto it = objects.find(name);
    if (it == objects.end())
        throw ServerError{"no \"" + name + "\" in the repository", 2100};
    IdlStubs::CollabAndDescription info{};
    info.name = name.c_str();
    std::optional<CORBA::Any> description = simrepo::valueOf(it->second, "Idescription");
    const CORBA::WChar* text = nullptr;
    info.description = CORBA::wstring_dup(description && (*description >>= text) && text ? text : L"");
    return anyOf(info);
}

// IgetCollaborationTemplateInfo: every template's name and description, in
// the order of their names.
CORBA::Any templateInfos(Request&)
{
    IdlStubs::CollabAndDescriptionArray list;
    for (const auto& [name, object] : g_named[kTemplateId]) {
        IdlStubs::CollabAndDescription info{};
        info.name = name.c_str();
        std::optional<CORBA::Any> description = simrepo::valueOf(object, "Idescription");
        const CORBA::WChar* text = nullptr;
        info.description = CORBA::wstring_dup(description && (*description >>= text) && text ? text : L"");
        const CORBA::ULong n = list.length();
        list.length(n + 1);
        list[n] = info;
    }
    return anyOf(list);
}

// IgetAllCollabTemplateNames and IgetAllCollaborationNames: each name with
// an empty detail and its structure version (what IsetStructureVersion
// stored on it; "" when nothing was).
CORBA::Any collabIds(const char* repoId)
{
    const auto& objects = g_named[repoId];
    IdlStubs::CollabIdArray ids;
    ids.length(static_cast<CORBA::ULong>(objects.size()));
    CORBA::ULong i = 0;
    for (const auto& [name, object] : objects) {
        ids[i].name = name.c_str();
        ids[i].detail = "";
        std::optional<CORBA::Any> version = simrepo::valueOf(object, "#StructureVersion");
        const char* text = nullptr;
        ids[i].version = version && (*version >>= text) && text ? text : "";
        ++i;
    }
    return anyOf(ids);
}

// IcompileTemplate (template): the compiler's messages (repository.h).
CORBA::Any compileTemplate(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    if (object.empty())
        throw ServerError{"the reference is not an object of this repository", 2101};
    return simrepo::compileTemplate(g_objects.in(), r.resultType, object);
}

// --- The session: subscriptions. ---

CORBA::Any subscribeUpdate(Request& r)
{
    std::string clientId = strArg(r.args, 0);
    CORBA::Object_var obj = objArg(r.args, 1);
    if (CORBA::is_nil(obj.in()))
        throw ServerError{"no callback was given", 2001};
    Subscriber s{r.object, clientId, IdlStubs::IobjectUpdateCallback::_unchecked_narrow(obj.in())};
    omniORB::setClientCallTimeout(s.callback.in(), kCallbackTimeoutMs);
    g_subscribers.push_back(std::move(s));
    return none();
}

CORBA::Any unSubscribeUpdate(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::erase_if(g_subscribers, [&](const Subscriber& s) {
        return !CORBA::is_nil(obj.in()) && s.callback->_is_equivalent(obj.in());
    });
    return none();
}

CORBA::Any closeSession(Request& r)
{
    std::erase_if(g_subscribers, [&](const Subscriber& s) { return s.session == r.object; });
    return none();
}

CORBA::Any repositoryVersion(Request&)
{
    return anyOf("4.2.1");
}

// --- The session: projects. ---

CORBA::Any createProject(Request& r)
{
    std::string name = strArg(r.args, 0);
    if (name.empty())
        throw ServerError{"a project needs a name", 2204};
    if (g_projects.count(name))
        throw ServerError{"project \"" + name + "\" exists already", 2205};
    std::string object = simrepo::createWith(kProject, {{"#Name", anyOf(name.c_str())},
                                                        {"#Content", anyOf(static_cast<const CORBA::WChar*>(L""))},
                                                        {"#StructureVersion", anyOf("")}});
    g_projects[name] = object;
    return repositoryObject<IdlStubs::IReposProject>(object);
}

// IgetProject and IdeleteProject.
CORBA::Any findProject(Request& r)
{
    std::string name = strArg(r.args, 0);
    auto p = g_projects.find(name);
    if (p == g_projects.end())
        throw ServerError{"no project \"" + name + "\"", 2100};
    if (r.op == "IgetProject")
        return repositoryObject<IdlStubs::IReposProject>(p->second);
    simrepo::remove(p->second);
    g_projects.erase(p);
    changed(r.object, kDeleted, kKindProject, name);
    return none();
}

CORBA::Any allProjectNames(Request&)
{
    IdlStubs::stringSeq names;
    for (const auto& [name, object] : g_projects) {
        CORBA::ULong n = names.length();
        names.length(n + 1);
        names[n] = name.c_str();
    }
    return anyOf(names);
}

CORBA::Any saveProject(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    if (object.empty())
        throw ServerError{"the reference is not a project of this repository", 2101};
    bool first = !simrepo::valueOf(object, "#saved");
    simrepo::setValue(object, "#saved", anyOf(CORBA::Any::from_boolean(true)));
    changed(r.object, first ? kCreated : kModified, kKindProject, stringValue(object, "#Name"));
    return none();
}

// --- The session: blobs, the server hands out the id. ---

CORBA::Any createBlob(Request& r)
{
    std::string componentType = strArg(r.args, 0);
    std::string id = "blob-" + std::to_string(++g_nextBlob);
    IdlStubs::byteArray empty;
    std::string object = simrepo::createWith(kBlob, {{"#ComponentType", anyOf(componentType.c_str())},
                                                     {"#Id", anyOf(id.c_str())},
                                                     {"#Text", anyOf(static_cast<const CORBA::WChar*>(L""))},
                                                     {"#Blob", anyOf(empty)},
                                                     {"#DataType", anyOf(CORBA::Long(0))},
                                                     {"#Flags", anyOf(CORBA::Long(0))}});
    g_blobs[{componentType, id}] = object;
    return repositoryObject<IdlStubs::IReposBlob>(object);
}

CORBA::Any retrieveBlob(Request& r)
{
    auto b = g_blobs.find({strArg(r.args, 0), strArg(r.args, 1)});
    if (b != g_blobs.end()) {
        // An entry deleted from the store (IReposBlob::Idelete) is gone.
        CORBA::Boolean deleted = false;
        if (auto v = simrepo::valueOf(b->second, "#Deleted"))
            *v >>= CORBA::Any::to_boolean(deleted);
        if (deleted)
            g_blobs.erase(b);
        else
            return repositoryObject<IdlStubs::IReposBlob>(b->second);
    }
    throw ServerError{"no blob \"" + strArg(r.args, 1) + "\"", 2100};
}

// --- The session: the job scheduler, one for the server. ---

CORBA::Any jobScheduler(Request&)
{
    if (g_scheduler.empty())
        g_scheduler = simrepo::createWith(kScheduler, {});
    return repositoryObject<IdlStubs::IPersistentScheduler>(g_scheduler);
}

// --- The session: native maps, found by name and version. ---

std::vector<std::string>::iterator findMap(const std::string& name, const std::string& version)
{
    for (auto it = g_maps.begin(); it != g_maps.end(); ++it) {
        IdlStubs::NativeMapInstanceAttributes r = mapRecord(*it);
        if (name == r.name.in() && version == r.versionInfo.version.in())
            return it;
    }
    return g_maps.end();
}

CORBA::Any addMap(const IdlStubs::NativeMapInstanceAttributes& record)
{
    std::string name = idlorb::toStr(record.name.in());
    std::string version = idlorb::toStr(record.versionInfo.version.in());
    if (name.empty())
        throw ServerError{"a native map needs a name", 2204};
    if (findMap(name, version) != g_maps.end())
        throw ServerError{"native map \"" + name + "\" version " + version + " exists already", 2205};
    std::string object = simrepo::createWith(
        kNativeMap,
        {{"#InstanceAttributes", anyOf(record)}, {"#StructureVersion", anyOf("")}, {"#Status", anyOf(CORBA::Long(0))}});
    g_maps.push_back(object);
    return repositoryObject<IdlStubs::IReposNativeMapDefinition>(object);
}

CORBA::Any createNativeMap(Request& r)
{
    return addMap(structArg<IdlStubs::NativeMapInstanceAttributes>(r.args, 0));
}

CORBA::Any createEmptyNativeMap(Request& r)
{
    IdlStubs::NativeMapInstanceAttributes record{};
    std::string name = strArg(r.args, 0);
    record.name = name.c_str();
    record.versionInfo.version = strArg(r.args, 1).c_str();
    record.dlmInfo.identity.name = name.c_str();
    record.dlmInfo.identity.version = strArg(r.args, 1).c_str();
    record.dlmInfo.methodName = (name + "_map").c_str();
    record.dlmInfo.description = CORBA::wstring_dup(L"");
    // The plain members have no value of their own until set.
    record.versionInfo.versionFlag = false;
    record.dlmInfo.isFrozen = false;
    record.dlmInfo.isCompiled = false;
    record.dlmInfo.ownerType = 0;
    record.dlmInfo.traceLevel = 0;
    return addMap(record);
}

// IgetNativeMapDefinition, IgetNativeMapDescription and IdeleteNativeMap.
CORBA::Any findNativeMap(Request& r)
{
    const IdlStubs::NativeMapName& id = structArg<IdlStubs::NativeMapName>(r.args, 0);
    std::string name = idlorb::toStr(id.name.in());
    auto m = findMap(name, idlorb::toStr(id.version.in()));
    if (m == g_maps.end())
        throw ServerError{"no native map \"" + name + "\"", 2100};
    if (r.op == "IgetNativeMapDefinition")
        return repositoryObject<IdlStubs::IReposNativeMapDefinition>(*m);
    if (r.op == "IgetNativeMapDescription")
        return anyOf(mapRecord(*m));
    simrepo::remove(*m);
    g_maps.erase(m);
    changed(r.object, kDeleted, kKindMap, name);
    return none();
}

CORBA::Any nativeMapDescriptions(Request&)
{
    IdlStubs::NativeMapInstanceAttributeArray all;
    all.length(static_cast<CORBA::ULong>(g_maps.size()));
    for (CORBA::ULong i = 0; i < all.length(); ++i)
        all[i] = mapRecord(g_maps[i]);
    return anyOf(all);
}

// IgetAllNativeMapNames and IgetAllNativeMapsWithState.
CORBA::Any nativeMapNames(Request& r)
{
    IdlStubs::NativeMapNameArray names;
    IdlStubs::NativeMapStateArray states;
    for (const std::string& object : g_maps) {
        IdlStubs::NativeMapInstanceAttributes record = mapRecord(object);
        IdlStubs::NativeMapName id{};
        id.name = record.name;
        id.version = record.versionInfo.version;
        id.structureVersion = stringValue(object, "#StructureVersion").c_str();
        CORBA::ULong n = names.length();
        names.length(n + 1);
        names[n] = id;
        states.length(n + 1);
        states[n].map = id;
        CORBA::Long status = 0;
        if (auto v = simrepo::valueOf(object, "#Status"))
            *v >>= status;
        states[n].state = status;
        states[n].stateText = idlorb::dupWideUtf8(status == 0 ? "inactive" : "active");
    }
    return r.op == "IgetAllNativeMapNames" ? anyOf(names) : anyOf(states);
}

// IgetRelatedMapNames (map, relation): relation 0 the other maps that take
// one of the map's output business objects as an input (the maps that can
// follow it), 1 those that give one of its inputs as an output (the maps
// that can come before it); any other relation, or an unknown map, none.
CORBA::Any relatedMapNames(Request& r)
{
    const std::string name = strArg(r.args, 0);
    const CORBA::Long relation = longArg(r.args, 1);
    auto typesOf = [](const IdlStubs::DLMParmInstanceAttributeArray& parms) {
        std::set<std::string> types;
        for (CORBA::ULong i = 0; i < parms.length(); ++i)
            types.insert(parms[i].businessObject.name.in());
        return types;
    };
    IdlStubs::NativeMapNameArray names;
    auto self = std::find_if(g_maps.begin(), g_maps.end(),
                             [&](const std::string& m) { return name == mapRecord(m).name.in(); });
    if (self == g_maps.end() || (relation != 0 && relation != 1))
        return anyOf(names);
    const IdlStubs::NativeMapInstanceAttributes own = mapRecord(*self);
    const std::set<std::string> wanted = typesOf(relation == 0 ? own.dlmInfo.outputParms : own.dlmInfo.inputParms);
    for (const std::string& object : g_maps) {
        const IdlStubs::NativeMapInstanceAttributes record = mapRecord(object);
        if (name == record.name.in())
            continue;
        const std::set<std::string> theirs =
            typesOf(relation == 0 ? record.dlmInfo.inputParms : record.dlmInfo.outputParms);
        if (std::none_of(theirs.begin(), theirs.end(), [&](const std::string& t) { return wanted.count(t) > 0; }))
            continue;
        IdlStubs::NativeMapName id{};
        id.name = record.name;
        id.version = record.versionInfo.version;
        id.structureVersion = stringValue(object, "#StructureVersion").c_str();
        const CORBA::ULong n = names.length();
        names.length(n + 1);
        names[n] = id;
    }
    return anyOf(names);
}

// IsaveMap and IsaveMapProperties.
CORBA::Any saveMap(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    if (object.empty() || std::find(g_maps.begin(), g_maps.end(), object) == g_maps.end())
        throw ServerError{"the reference is not a native map of this repository", 2101};
    simrepo::mapSaved(object);
    changed(r.object, kModified, kKindMap, idlorb::toStr(mapRecord(object).name.in()));
    return none();
}

// IcompileMap: the compiler's messages of a native map of this repository.
CORBA::Any compileMap(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    if (object.empty() || std::find(g_maps.begin(), g_maps.end(), object) == g_maps.end())
        throw ServerError{"the reference is not a native map of this repository", 2101};
    return simrepo::compileNativeMap(g_objects.in(), r.resultType, object);
}

// IEngine::IgetRunTimeEntity: the run-time entity of the loaded native map
// of that name; nil when the engine runs none of that name.
CORBA::Any runTimeEntity(Request& r)
{
    const std::string name = strArg(r.args, 0);
    for (const std::string& object : g_maps) {
        CORBA::Long status = 0;
        if (auto v = simrepo::valueOf(object, "#Status"))
            *v >>= status;
        if (status != 0 && name == mapRecord(object).name.in())
            return simrepo::runTimeEntity(g_objects.in(), r.resultType, object);
    }
    return simrepo::runTimeEntity(g_objects.in(), r.resultType, std::string());
}

// --- The session: dependency generation and run-time entity configuration. ---

// The one store of benchmark definitions of the repository.
CORBA::Any benchmark(Request&)
{
    if (g_benchmark.empty())
        g_benchmark = simrepo::createWith(kBenchmark, {});
    return repositoryObject<IdlStubs::IReposBenchmark>(g_benchmark);
}

CORBA::Any createDependencyGeneration(Request&)
{
    CORBA::Object_var obj = genericReference(kDependency, "dependency");
    return refAny<IdlStubs::IDependencyGeneration>(obj.in());
}

// IgetRuntimeEntityConfig and IgetReposCopyRuntimeEntityConfig: a
// runtime-entity query is answered from the user database connections;
// any other request with the last document set, else the fixture's.
CORBA::Any runtimeEntityConfig(Request& r)
{
    if (std::optional<std::string> answer = simconfig::answerQuery(strArg(r.args, 0)))
        return anyOf(answer->c_str());
    if (g_runtimeConfigSet)
        return anyOf(g_runtimeConfig.c_str());
    return anyOf(readFile(g_fixtureDir + "/runtime_entity_config.xml").c_str());
}

// A document of connection commands changes the user database connections;
// any other document is kept as it stands.
CORBA::Any setRuntimeEntityConfig(Request& r)
{
    if (simconfig::applyRuntimeEntities(strArg(r.args, 0)))
        return none();
    g_runtimeConfig = strArg(r.args, 0);
    g_runtimeConfigSet = true;
    return none();
}

// --- Dependency generation. ---

// A file name part made only of letters, digits, '_' and '-'; empty when
// the text holds anything else.
std::string safePart(const std::string& text)
{
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return {};
    return text;
}

// IgetDependency (kind, name, direction): the fixture's document
// dependency/<kind>-<name>-<direction>.xml.
CORBA::Any dependency(Request& r)
{
    std::string kind = safePart(strArg(r.args, 0));
    std::string name = safePart(strArg(r.args, 1));
    CORBA::Long direction = longArg(r.args, 2);
    bool found = false;
    std::string text;
    if (!kind.empty() && !name.empty())
        text = readFile(g_fixtureDir + "/dependency/" + kind + "-" + name + "-" + std::to_string(direction) + ".xml",
                        &found);
    if (!found)
        throw ServerError{"no dependency data for \"" + strArg(r.args, 1) + "\"", 2100};
    return anyOf(text.c_str());
}

// --- The submission manager: failed events of the fixture. ---

bool matches(const FailedEvent& e, const IdlStubs::CollabAndTriggerDefArray& filters, CORBA::Long status)
{
    if (status != 0 && e.record.status != status)
        return false;
    if (filters.length() == 0)
        return true;
    for (CORBA::ULong i = 0; i < filters.length(); ++i) {
        const IdlStubs::CollabAndTriggerDef& f = filters[i];
        // An empty field of a filter row matches any value (the query's "any").
        auto field = [](const char* wanted, const std::string& value) {
            return wanted == nullptr || *wanted == '\0' || value == wanted;
        };
        if (field(f.connectorName.in(), e.record.connectorName.in()) && field(f.failurePoint.in(), e.failurePoint) &&
            field(f.busObjType.in(), e.record.busObjType.in()) && field(f.verb.in(), e.record.verb.in()))
            return true;
    }
    return false;
}

// The event that the arguments (event name, connector, event number) name.
std::vector<FailedEvent>::iterator findEvent(Request& r)
{
    std::string name = strArg(r.args, 0), connector = strArg(r.args, 1);
    CORBA::Long number = longArg(r.args, 2);
    for (auto it = g_events.begin(); it != g_events.end(); ++it)
        if (name == it->record.eventName.in() && connector == it->record.connectorName.in() &&
            number == it->record.eventNumber)
            return it;
    throw ServerError{"no failed event \"" + name + "\" of connector \"" + connector + "\"", 2100};
}

// IQueryFailedEvents and IQueryNumFailedEvents (filters, ..., status).
CORBA::Any queryFailedEvents(Request& r)
{
    const auto& filters = structArg<IdlStubs::CollabAndTriggerDefArray>(r.args, 0);
    CORBA::Long status = longArg(r.args, 3);
    IdlStubs::FailedEventDefArray found;
    for (const FailedEvent& e : g_events) {
        if (!matches(e, filters, status))
            continue;
        CORBA::ULong n = found.length();
        found.length(n + 1);
        found[n] = e.record;
    }
    if (r.op == "IQueryNumFailedEvents")
        return anyOf(static_cast<CORBA::Long>(found.length()));
    return anyOf(found);
}

CORBA::Any busObjOfEvent(Request& r)
{
    auto e = findEvent(r);
    IdlStubs::ReturnBusObjOfEventDef result{};
    CORBA::WString_var wide = idlorb::dupWideUtf8(e->busObj);
    result.length = static_cast<CORBA::Long>(idlorb::toU16(wide.in()).size());
    result.busObj = wide._retn();
    return anyOf(result);
}

// IresubmitEvent and IresubmitEventWithFlowTrace (event name, connector,
// event number, ...): RESUBMIT_SUCCESS (2) for an event of the fixture,
// RESUBMIT_FAILURE (1) for any other.
CORBA::Any resubmitEvent(Request& r)
{
    std::string name = strArg(r.args, 0), connector = strArg(r.args, 1);
    CORBA::Long number = longArg(r.args, 2);
    for (const FailedEvent& e : g_events)
        if (name == e.record.eventName.in() && connector == e.record.connectorName.in() &&
            number == e.record.eventNumber)
            return anyOf(static_cast<CORBA::Long>(2));
    return anyOf(static_cast<CORBA::Long>(1));
}

CORBA::Any dropEvent(Request& r)
{
    g_events.erase(findEvent(r));
    return none();
}

CORBA::Any cancelWaitingEvent(Request& r)
{
    auto e = findEvent(r);
    if (e->record.status != 11)
        throw ServerError{"the event is not waiting", 2102};
    IdlStubs::FailedEventDef record = e->record;
    g_events.erase(e);
    return anyOf(record);
}

// The distinct (connector, failure point, type, verb) rows of the events,
// of one connector or of all when the name is empty.
CORBA::Any collaborationsAndTriggers(Request& r)
{
    std::string connector = strArg(r.args, 0);
    IdlStubs::CollabAndTriggerDefArray rows;
    for (const FailedEvent& e : g_events) {
        if (!connector.empty() && connector != e.record.connectorName.in())
            continue;
        bool seen = false;
        for (CORBA::ULong i = 0; i < rows.length(); ++i)
            seen = seen || (e.failurePoint == rows[i].failurePoint.in() &&
                            std::strcmp(rows[i].connectorName.in(), e.record.connectorName.in()) == 0 &&
                            std::strcmp(rows[i].busObjType.in(), e.record.busObjType.in()) == 0 &&
                            std::strcmp(rows[i].verb.in(), e.record.verb.in()) == 0);
        if (seen)
            continue;
        CORBA::ULong n = rows.length();
        rows.length(n + 1);
        rows[n].connectorName = e.record.connectorName;
        rows[n].failurePoint = e.failurePoint.c_str();
        rows[n].busObjType = e.record.busObjType;
        rows[n].verb = e.record.verb;
        rows[n].number = 0;
    }
    return anyOf(rows);
}

CORBA::Any eventTableColumnNames(Request&)
{
    IdlStubs::IEventTableColumnNames names{};
    names.connectorColumn = "connector_name";
    names.timeColumn = "event_time";
    names.busObjTypeColumn = "bo_type";
    names.verbColumn = "verb";
    names.failurePointColumn = "failure_point";
    return anyOf(names);
}

CORBA::Any timeZone(Request&)
{
    return anyOf("Europe/Paris");
}

// --- The engine's satellites that keep state. ---

// --- The engine: what it says of itself, and its services. ---

CORBA::Any serverVersion(Request&)
{
    return anyOf(g_facts.version.c_str());
}

CORBA::Any configuredMessaging(Request&)
{
    return anyOf(g_facts.messaging.c_str());
}

CORBA::Any upTime(Request&)
{
    return anyOf(g_facts.upTime.c_str());
}

CORBA::Any serverLocale(Request&)
{
    return anyOf(g_facts.locale.c_str());
}

CORBA::Any engineShutdown(Request&)
{
    return none();
}

template <class Interface> CORBA::Any serviceOf(const char* repoId, const char* name)
{
    CORBA::Object_var obj = genericReference(repoId, name);
    return refAny<Interface>(obj.in());
}

// --- The domain-state manager: the listeners it would notify. ---

CORBA::Any addListener(Request& r)
{
    const IdlStubs::DomainStateListener* listener = nullptr;
    if (!(*r.args->item(0)->value() >>= listener) || listener == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    g_listeners.push_back(*listener);
    return none();
}

CORBA::Any removeListener(Request& r)
{
    const IdlStubs::DomainStateListener* listener = nullptr;
    if (!(*r.args->item(0)->value() >>= listener) || listener == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    auto it = std::find_if(g_listeners.begin(), g_listeners.end(), [&](const IdlStubs::DomainStateListener& l) {
        return l.id.callback->_is_equivalent(listener->id.callback.in());
    });
    if (it == g_listeners.end())
        throw ServerError{"no such listener", 2100};
    g_listeners.erase(it);
    return none();
}

// --- The configuration and flow tracing interfaces (session_config.h). ---

const IdlStubs::ConfigAttrValueArray& configArg(Request& r)
{
    const IdlStubs::ConfigAttrValueArray* records = nullptr;
    if (!(*r.args->item(0)->value() >>= records) || records == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *records;
}

CORBA::Any getAttrValue(Request& r)
{
    CORBA::Any result;
    result <<= simconfig::attrValues(configArg(r));
    return result;
}

CORBA::Any setAttrValue(Request& r)
{
    simconfig::setAttrValues(configArg(r));
    return none();
}

// --- The engine: the collaborations it has loaded. ---
// IloadCollaboration makes a run-time object (repository_collabrun.cpp) for
// a collaboration of the repository, stopped; loading a loaded one gives
// the same object. IgetCollaboration finds it, or answers IQvServerError as
// the engine does for one it has not loaded. IunloadCollaboration (object,
// flag) marks the object not loaded (-9999) and forgets it; the
// collaboration is then inactive, as before it was loaded.

constexpr const char* kReposCollaboration = "IDL:IdlStubs/IReposCollaboration:1.0";
constexpr const char* kCollaborationRun = "IDL:IdlStubs/ICollaboration:1.0";

std::map<std::string, std::string> g_loaded; // collaboration name -> run-time object

CORBA::Any loadCollaboration(Request& r)
{
    std::string name = strArg(r.args, 0);
    if (!g_named[kReposCollaboration].count(name))
        throw ServerError{"no collaboration \"" + name + "\" in the repository", 2100};
    auto& object = g_loaded[name];
    if (object.empty())
        object = simrepo::createWith(kCollaborationRun,
                                     {{"Iname", anyOf(name.c_str())}, {"#state", anyOf(CORBA::Long(-1))}});
    return repositoryObject<IdlStubs::ICollaboration>(object);
}

// IgetAllCollaborationDescriptions: the repository's collaborations by
// name, each with its template and its run state as a component state
// (active 4, paused 8, otherwise inactive 6).
CORBA::Any collaborationDescriptions(Request&)
{
    IdlStubs::CollaborationDetailedDescriptionArray all;
    for (const auto& [name, object] : g_named[kReposCollaboration]) {
        CORBA::Long state = 6;
        if (auto loaded = g_loaded.find(name); loaded != g_loaded.end()) {
            std::optional<CORBA::Any> run = simrepo::valueOf(loaded->second, "#state");
            CORBA::Long value = -1;
            if (run)
                *run >>= value;
            state = value == 1 ? 4 : value == 0 ? 8 : 6;
        }
        const CORBA::ULong n = all.length();
        all.length(n + 1);
        IdlStubs::CollaborationDetailedDescription& d = all[n];
        d.collaborationName = name.c_str();
        d.text2 = "1.0.0";
        d.wideText3 = idlorb::dupWideUtf8("");
        d.state = state;
        d.stateText = idlorb::dupWideUtf8(state == 4 ? "active" : state == 8 ? "paused" : "inactive");
        d.templateName = stringValue(object, "IfromTemplate").c_str();
        d.number12 = 0;
        d.flag13 = false;
        d.number18 = 0;
    }
    return anyOf(all);
}

CORBA::Any loadedCollaboration(Request& r)
{
    std::string name = strArg(r.args, 0);
    auto it = g_loaded.find(name);
    if (it == g_loaded.end())
        throw ServerError{"the engine has not loaded \"" + name + "\"", 2320};
    return repositoryObject<IdlStubs::ICollaboration>(it->second);
}

CORBA::Any unloadCollaboration(Request& r)
{
    CORBA::Object_var obj = objArg(r.args, 0);
    std::string object = simrepo::nameOf(g_objects.in(), obj.in());
    auto it = std::find_if(g_loaded.begin(), g_loaded.end(), [&](const auto& l) { return l.second == object; });
    if (object.empty() || it == g_loaded.end())
        throw ServerError{"the collaboration is not loaded", 2321};
    simrepo::setValue(object, "#state", anyOf(CORBA::Long(-9999)));
    simmonitor::collaborationRunChanged(it->first, -9999);
    g_loaded.erase(it);
    return none();
}

// --- The engine: the connectors it runs. ---
// IloadConnector (session) makes a running connector from the repository
// connector of that name (repository_connector.cpp); loading one that runs
// gives the same object. IEngine::IgetConnector finds it, or answers
// IQvServerError as the engine does for a connector it does not run.

constexpr const char* kReposConnector = "IDL:IdlStubs/IReposConnector:1.0";
constexpr const char* kConnectorRun = "IDL:IdlStubs/IConnector:1.0";

std::map<std::string, std::string> g_runningConnectors; // connector name -> running connector

CORBA::Any loadConnector(Request& r)
{
    std::string name = strArg(r.args, 0);
    auto stored = g_named[kReposConnector].find(name);
    if (stored == g_named[kReposConnector].end())
        throw ServerError{"no connector \"" + name + "\" in the repository", 2100};
    auto& object = g_runningConnectors[name];
    if (object.empty())
        object = simrepo::loadConnector(stored->second);
    return none();
}

CORBA::Any runningConnector(Request& r)
{
    std::string name = strArg(r.args, 0);
    auto it = g_runningConnectors.find(name);
    if (it == g_runningConnectors.end())
        throw ServerError{"the engine does not run the connector \"" + name + "\"", 2330};
    return repositoryObject<IdlStubs::IConnector>(it->second);
}

// The map service's associations of a connector: those its repository
// connector stores.
CORBA::Any toBeDeployedMaps(Request& r)
{
    auto& connectors = g_named[kReposConnector];
    auto it = connectors.find(strArg(r.args, 0));
    return simrepo::toBeDeployedMaps(it == connectors.end() ? std::string() : it->second);
}

CORBA::Any submissionManager(Request&)
{
    CORBA::Object_var obj = genericReference(kSubmission, "submission");
    return refAny<IdlStubs::ISubmission>(obj.in());
}

// Every interface answered here, by repository id.
std::map<std::string, InterfaceRules, std::less<>> buildRules()
{
    std::map<std::string, InterfaceRules, std::less<>> all;

    InterfaceRules& engine = all[kEngine];
    engine.keepsState = true;
    const std::pair<const char*, CORBA::Any (*)(Request&)> engineOperations[] = {
        {"IgetSubmissionManager", submissionManager},
        {"IgetRunTimeEntity", runTimeEntity},
        {"IloadCollaboration", loadCollaboration},
        {"IgetCollaboration", loadedCollaboration},
        {"IunloadCollaboration", unloadCollaboration},
        {"IgetConnector", runningConnector},
        {"IgetServerVersion", serverVersion},
        {"IgetConfiguredMessaging", configuredMessaging},
        {"Iuptime", upTime},
        {"IgetLocale", serverLocale},
        {"IshutdownGraceful", engineShutdown},
        {"IshutdownImmediate", engineShutdown},
        {"IgetDomainStateManager",
         [](Request&) { return serviceOf<IdlStubs::IDomainStateManager>(kDomainState, "domainstate"); }},
        {"IgetUtilityService",
         [](Request&) { return serviceOf<IdlStubs::IUtilityService>(kUtilityService, "utility"); }},
        {"IgetMapService", [](Request&) { return serviceOf<IdlStubs::IMapService>(kMapService, "mapservice"); }},
        {"IgetRelationshipServices",
         [](Request&) { return serviceOf<IdlStubs::IRelationshipServices>(kRelationshipServices, "relationships"); }},
        {"IgetQvConfig", [](Request&) { return serviceOf<IdlStubs::IQvConfig>(kQvConfig, "config"); }},
        {"IgetFlowTracing", [](Request&) { return serviceOf<IdlStubs::IQvFlowTracing>(kFlowTracing, "flowtracing"); }},
    };
    for (const auto& [name, handler] : engineOperations)
        add(engine, name, handler);

    InterfaceRules& domainState = all[kDomainState];
    domainState.keepsState = true;
    add(domainState, "IaddListener", addListener);
    add(domainState, "IremoveListener", removeListener);

    InterfaceRules& session = all[kSession];
    session.keepsState = true;
    session.namePrefix = kSessionPrefix;
    for (const NamedKind& kind : kNamedKinds) {
        add(session, kind.create, [&kind](Request& r) { return createNamed(kind, r); });
        add(session, kind.get, [&kind](Request& r) { return findNamed(kind, false, r); });
        add(session, kind.remove, [&kind](Request& r) { return findNamed(kind, true, r); });
        for (const char* variant : kind.removeVariants)
            if (variant)
                add(session, variant, [&kind](Request& r) { return findNamed(kind, true, r); });
        add(session, kind.names, [&kind](Request& r) { return namesOf(kind, r); });
        add(session, kind.save, [&kind](Request& r) { return saveNamed(kind, false, r); });
        if (kind.add)
            add(session, kind.add, [&kind](Request& r) { return saveNamed(kind, true, r); });
    }
    const std::pair<const char*, CORBA::Any (*)(Request&)> sessionOperations[] = {
        {"IsubscribeUpdate", subscribeUpdate},
        {"IunSubscribeUpdate", unSubscribeUpdate},
        {"Iclose", closeSession},
        {"IgetRepositoryVersion", repositoryVersion},
        {"IgetCollaborationTemplateInfo", templateInfos},
        {"IgetModelVersion", [](Request&) { return anyOf("5"); }},
        {"IcreateProject", createProject},
        {"IgetProject", findProject},
        {"IdeleteProject", findProject},
        {"IgetAllProjectNames", allProjectNames},
        {"IisSpecialBusObjSpec",
         [](Request& r) {
             return anyOf(CORBA::Any::from_boolean(simspecial::isSpecialBusObjSpec(g_fixtureDir, strArg(r.args, 0))));
         }},
        {"IsavePrj", saveProject},
        {"IcreateReposBlob", createBlob},
        {"IretrieveReposBlob", retrieveBlob},
        {"IgetJobScheduler", jobScheduler},
        {"IcreateNativeMapDefinition", createNativeMap},
        {"IcreateEmptyNativeMapDefinition", createEmptyNativeMap},
        {"IgetNativeMapDefinition", findNativeMap},
        {"IgetNativeMapDescription", findNativeMap},
        {"IdeleteNativeMap", findNativeMap},
        {"IgetNativeMapDescriptions", nativeMapDescriptions},
        {"IgetAllNativeMapNames", nativeMapNames},
        {"IgetAllNativeMapsWithState", nativeMapNames},
        {"IgetRelatedMapNames", relatedMapNames},
        {"IsaveMap", saveMap},
        {"IsaveMapProperties", saveMap},
        {"IcompileMap", compileMap},
        {"IcreateDependencyGeneration", createDependencyGeneration},
        {"IgetRuntimeEntityConfig", runtimeEntityConfig},
        {"IgetReposCopyRuntimeEntityConfig", runtimeEntityConfig},
        {"IsetRuntimeEntityConfig", setRuntimeEntityConfig},
        {"IsetReposCopyRuntimeEntityConfig", setRuntimeEntityConfig},
        {"IgetBenchmark", benchmark},
        {"IgetTemplateInfo", templateInfo},
        {"IgetAllCollabTemplateNames", [](Request&) { return collabIds(kTemplateId); }},
        {"IgetAllCollaborationNames", [](Request&) { return collabIds("IDL:IdlStubs/IReposCollaboration:1.0"); }},
        {"IgetAllCollaborationDescriptions", collaborationDescriptions},
        {"IcompileTemplate", compileTemplate},
        {"IloadConnector", loadConnector},
        {"IgetDefaultConnectorResources", [](Request&) { return simrepo::defaultConnectorResources(); }},
    };
    for (const auto& [name, handler] : sessionOperations)
        add(session, name, handler);
    // Relationship definitions (repository.h).
    for (const char* name : simrepo::relationshipSessionOperations())
        add(session, name, [](Request& r) {
            simrepo::RelationshipAnswer answer =
                simrepo::relationshipSession(g_objects.in(), r.op, r.args, r.resultType);
            if (answer.changeKind >= 0)
                changed(r.object, answer.changeKind, kKindRelationship, answer.name);
            return answer.result;
        });

    InterfaceRules& submission = all[kSubmission];
    submission.keepsState = true;
    const std::pair<const char*, CORBA::Any (*)(Request&)> submissionOperations[] = {
        {"IQueryFailedEvents", queryFailedEvents},
        {"IQueryNumFailedEvents", queryFailedEvents},
        {"IgetBusObjOfEvent", busObjOfEvent},
        {"IdropEvent", dropEvent},
        {"IresubmitEvent", resubmitEvent},
        {"IresubmitEventWithFlowTrace", resubmitEvent},
        {"IcancelWaitingEvent", cancelWaitingEvent},
        {"IgetCollaborationsAndTriggers", collaborationsAndTriggers},
        {"IgetEventTableColumnNames", eventTableColumnNames},
        {"IgetTimeZone", timeZone},
    };
    for (const auto& [name, handler] : submissionOperations)
        add(submission, name, handler);

    add(all[kDependency], "IgetDependency", dependency);

    // The running connectors keep their state in the repository's store;
    // their property operations come before the ones every repository
    // object answers.
    InterfaceRules& connectorRun = all[kConnectorRun];
    connectorRun.namePrefix = "@";
    for (const char* name :
         {"IgetAllProperties", "IsetProperty", "IsetPropertyValueAndType", "IgetProperty", "IdeleteProperty",
          "IgetAllResources", "IupdateResources", "IStart", "IStop", "IPause", "IgetStatus", "IgetConnectorAgent"})
        add(connectorRun, name,
            [](Request& r) { return *simrepo::connectorRun(g_objects.in(), r.object, r.op, r.args, r.resultType); });
    InterfaceRules& mapService = all[kMapService];
    mapService.keepsState = true;
    add(mapService, "IgetAllToBeDeployedMaps", toBeDeployedMaps);

    InterfaceRules& config = all[kQvConfig];
    config.keepsState = true;
    add(config, "IgetAttrValue", getAttrValue);
    add(config, "IsetAttrValue", setAttrValue);
    add(config, "Iupdate", [](Request&) {
        simconfig::applyConfiguration();
        return none();
    });

    // The translator and the relationship instance store
    // (session_relationships.h).
    add(all[kUtilityService], "IgetTranslator",
        [](Request&) { return serviceOf<IdlStubs::ITranslator>(kTranslator, "translator"); });
    InterfaceRules& translator = all[kTranslator];
    for (const char* name : {"IconversionLevel", "IcallSubMap", "Icopy", "Ijoin", "Isplit"})
        add(translator, name, [](Request& r) { return simrel::translate(r.op.c_str(), r.args); });
    InterfaceRules& relationships = all[kRelationshipServices];
    relationships.keepsState = true;
    for (const char* const* name = simrel::relationshipOperations(); *name; ++name)
        add(relationships, *name, [](Request& r) { return simrel::relationships(r.op.c_str(), r.args); });

    InterfaceRules& tracing = all[kFlowTracing];
    tracing.keepsState = true;
    add(tracing, "IgetBusObjFlowTraceLevel",
        [](Request& r) { return anyOf(simconfig::flowTraceLevel(strArg(r.args, 0))); });
    add(tracing, "IsetBusObjFlowTraceLevel", [](Request& r) {
        simconfig::setFlowTraceLevel(strArg(r.args, 0), longArg(r.args, 1));
        return none();
    });
    return all;
}

const InterfaceRules* rulesOf(const std::string& repositoryId)
{
    static const std::map<std::string, InterfaceRules, std::less<>> all = buildRules();
    auto it = all.find(repositoryId);
    return it == all.end() ? nullptr : &it->second;
}

} // namespace

void init(PortableServer::POA_ptr objects, std::string fixtureDir, std::function<void(const SimControl::Call&)> journal)
{
    g_objects = PortableServer::POA::_duplicate(objects);
    g_fixtureDir = std::move(fixtureDir);
    g_journal = std::move(journal);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_events = loadFailedEvents();
        simconfig::reset(g_fixtureDir);
    }
    g_stop = false;
    g_notifierDone = false;
    g_notifier = std::thread(notifierLoop);
}

bool answer(const std::string& repositoryId, const std::string& objectName, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    std::string op = request->operation();
    return simargs::replyWith(request, resultType, [&]() -> std::optional<CORBA::Any> {
        const InterfaceRules* rules = rulesOf(repositoryId);
        if (!rules || (rules->namePrefix && objectName.rfind(rules->namePrefix, 0) != 0))
            return std::nullopt;
        auto handler = rules->operations.find(op);
        if (handler == rules->operations.end())
            return std::nullopt;
        Request r{objectName, op, args, resultType};
        if (!rules->keepsState)
            return handler->second(r);
        std::lock_guard<std::mutex> lock(g_mutex);
        return handler->second(r);
    });
}

bool setFailedEvent(long eventNumber, const std::string& connector, const std::string& failurePoint,
                    const std::string& busObj)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    bool found = false;
    for (FailedEvent& e : g_events) {
        if (e.record.eventNumber == eventNumber) {
            if (!connector.empty())
                e.record.connectorName = connector.c_str();
            if (!failurePoint.empty())
                e.failurePoint = failurePoint;
            e.busObj = busObj;
            found = true;
        }
    }
    return found;
}

long setFailedEvents(const std::string& lines)
{
    std::vector<FailedEvent> events = parseFailedEvents(lines);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_events = std::move(events);
    return static_cast<long>(g_events.size());
}

std::vector<std::string> failedEventBusObjs()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    out.reserve(g_events.size());
    for (const FailedEvent& e : g_events)
        out.push_back(e.busObj);
    return out;
}

void notify(const IdlStubs::ObjectUpdateInfo& info)
{
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.push_back(info);
    g_queueChanged.notify_all();
}

void reset()
{
    {
        // Queued notices go with the generation they belong to.
        std::lock_guard<std::mutex> lock(g_queueMutex);
        std::lock_guard<std::mutex> journalLock(g_journalMutex);
        g_queue.clear();
        ++g_generation;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_subscribers.clear();
        g_projects.clear();
        g_blobs.clear();
        g_scheduler.clear();
        g_maps.clear();
        g_named.clear();
        g_events = loadFailedEvents();
        g_runtimeConfig.clear();
        g_runtimeConfigSet = false;
        g_benchmark.clear();
        simconfig::reset(g_fixtureDir);
        g_facts = ServerFacts();
        g_listeners.clear();
        g_loaded.clear();
        g_runningConnectors.clear();
        simrel::reset();
    }
}

void setServerFacts(const ServerFacts& facts)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_facts = facts;
}

size_t listenerCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_listeners.size();
}

std::vector<IdlStubs::DomainStateListener> listeners()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_listeners;
}

void shutdown() noexcept
{
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_stop = true;
        g_queueChanged.notify_all();
    }
    if (g_notifier.joinable()) {
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(g_queueMutex);
            done = g_queueChanged.wait_for(lock, kNotifierJoinTimeout, [] { return g_notifierDone; });
        }
        if (done) {
            g_notifier.join();
        } else {
            std::fprintf(stderr, "SimServer: the notifier did not finish in time; left behind\n");
            g_notifier.detach();
        }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_subscribers.clear();
    g_events.clear();
    g_named.clear();
    g_listeners.clear();
    g_loaded.clear();
    g_runningConnectors.clear();
    g_objects = PortableServer::POA::_nil();
}

} // namespace simsession
