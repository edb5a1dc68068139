// The simulated integration server: a real omniORB server process that the
// tests start. Every object of the protocol it hands out is served by one
// generic servant that reads each request with the operation tables
// generated from the IDL, writes it to the journal, and answers as the
// test scripted it through the control object (SimControl::Control):
// a result, a fault by call count, a delay, a call back to a client's
// servant (made by one worker thread, in the order the call backs were
// triggered, its answer read and journalled). Repository objects
// (repository.h) keep state of their own and answer from it.
// IEngine::IgetRepositorySession opens a session for the account set
// through the control object and refuses any other with IQvServerError;
// the session, the submission manager and dependency generation keep state
// of their own (session.h), unless a test scripted the operation. An
// operation that no test scripted is answered NO_IMPLEMENT.
//
// Usage: SimServer --name <server name> --naming <corbaloc of the naming
//        service> [--endpoint <omniORB end point>]
// The server registers its root object under <server name> (kind
// "IEngine") and its control object under <server name> (kind
// "SimControl"), prints "READY" and serves until Control::shutdown.

#include "repository.h"
#include "simrequest.h"
#include "session.h"
#include "session_monitor.h"
#include "session_config.h"
#include "session_domainstate.h"
#include "session_relationships.h"
#include "sigtable.h"

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <omniORB4/Naming.hh>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Reply {
    CORBA::Any result;
    SimControl::AnySeq outs;
};

struct CallbackScript {
    CORBA::Long argIndex = 0;
    std::string operation;
    SimControl::AnySeq args;
};

// What the tests scripted, and what happened.
class State {
public:
    std::mutex m_mutex;
    std::map<std::string, Reply> m_replies; // key: objectName + '\n' + operation
    std::map<std::string, std::vector<std::pair<CORBA::Long, SimControl::Fault>>> m_faults;
    std::map<std::string, CORBA::Long> m_delays;
    std::map<std::string, CallbackScript> m_callbacks;
    std::map<std::string, CORBA::Long> m_callCounts;
    std::map<std::string, CORBA::Long> m_deaths; // operation -> call number (0: the next)
    std::vector<SimControl::Call> m_journal;
    bool m_accountSet = false;
    std::string m_accountUser;
    std::string m_accountPassword;

    // Grows with every reset: a call back of an earlier test that ends after
    // the reset is not journalled into the new journal.
    unsigned long long m_generation = 0;

    void reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        m_accountSet = false;
        m_accountUser.clear();
        m_accountPassword.clear();
        m_replies.clear();
        m_faults.clear();
        m_delays.clear();
        m_callbacks.clear();
        m_callCounts.clear();
        m_deaths.clear();
        m_journal.clear();
    }
};

State g_state;
CORBA::ORB_var g_orb;
PortableServer::POA_var g_objects;

using idlsig::findInterface;

const idlsig::Operation* findOperation(const idlsig::Interface& iface, const char* name)
{
    for (int k = 0; k < iface.operationCount; ++k)
        if (std::strcmp(iface.operations[k].name, name) == 0)
            return &iface.operations[k];
    return nullptr;
}

// Object ids are "<repository id>\n<name>".
PortableServer::ObjectId* makeId(const std::string& repoId, const std::string& name)
{
    return PortableServer::string_to_ObjectId((repoId + "\n" + name).c_str());
}

std::pair<std::string, std::string> splitId(const PortableServer::ObjectId& oid)
{
    CORBA::String_var s = PortableServer::ObjectId_to_string(oid);
    std::string text(s.in());
    auto nl = text.find('\n');
    if (nl == std::string::npos)
        return {text, {}};
    return {text.substr(0, nl), text.substr(nl + 1)};
}

CORBA::Object_ptr makeObject(const std::string& repoId, const std::string& name)
{
    if (!findInterface(repoId))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    PortableServer::ObjectId_var oid = makeId(repoId, name);
    return g_objects->create_reference_with_id(oid.in(), repoId.c_str());
}

// Builds the exception a fault script names, as an Any for the reply; a
// system exception is thrown directly.
CORBA::Any* faultAny(const SimControl::Fault& f)
{
    std::string kind(f.kind.in());
    auto any = std::make_unique<CORBA::Any>();
    const CORBA::WChar* msg = f.message.in();
    if (kind == "IQvServerError") {
        *any <<= IdlStubs::IQvServerError(msg, f.errorCode);
    } else if (kind == "IZtServerException") {
        *any <<= IdlStubs::IZtServerException(msg, f.errorCode, f.severity, f.detailCode);
    } else if (kind == "INoRuntimeUpdateException") {
        *any <<= IdlStubs::INoRuntimeUpdateException(msg, f.errorCode);
    } else if (kind == "IConnCacheException" || kind == "ISQLException" || kind == "IGenericDriverException") {
        std::string text = idlorb::toUtf8(msg);
        if (kind == "IConnCacheException")
            *any <<= IdlTestStubs::IConnCacheException(text.c_str());
        if (kind == "ISQLException")
            *any <<= IdlTestStubs::ISQLException(text.c_str());
        if (kind == "IGenericDriverException")
            *any <<= IdlTestStubs::IGenericDriverException(text.c_str());
    } else {
        CORBA::ULong minor = static_cast<CORBA::ULong>(f.errorCode);
        if (kind == "TRANSIENT")
            throw CORBA::TRANSIENT(minor, CORBA::COMPLETED_NO);
        if (kind == "NO_PERMISSION")
            throw CORBA::NO_PERMISSION(minor, CORBA::COMPLETED_NO);
        if (kind == "OBJECT_NOT_EXIST")
            throw CORBA::OBJECT_NOT_EXIST(minor, CORBA::COMPLETED_NO);
        if (kind == "BAD_PARAM")
            throw CORBA::BAD_PARAM(minor, CORBA::COMPLETED_NO);
        if (kind == "BAD_OPERATION")
            throw CORBA::BAD_OPERATION(minor, CORBA::COMPLETED_NO);
        if (kind == "NO_IMPLEMENT")
            throw CORBA::NO_IMPLEMENT(minor, CORBA::COMPLETED_NO);
        if (kind == "COMM_FAILURE")
            throw CORBA::COMM_FAILURE(minor, CORBA::COMPLETED_MAYBE);
        throw CORBA::INTERNAL(minor, CORBA::COMPLETED_MAYBE);
    }
    return any.release();
}

// The first object reference inside a value, searched through structs,
// aliases and sequences; nil when there is none. declaredType receives the
// repository id of the interface the reference is declared as there.
CORBA::Object_ptr findReference(const CORBA::Any& value, DynamicAny::DynAnyFactory_ptr factory,
                                std::string& declaredType, int depth = 0)
{
    if (depth > 16)
        return CORBA::Object::_nil();
    CORBA::TypeCode_var tc = value.type();
    CORBA::TypeCode_var base = CORBA::TypeCode::_duplicate(tc.in());
    while (base->kind() == CORBA::tk_alias)
        base = base->content_type();
    if (base->kind() == CORBA::tk_objref) {
        CORBA::Object_ptr obj = CORBA::Object::_nil();
        if (value >>= CORBA::Any::to_object(obj)) {
            declaredType = base->id();
            return obj; // caller owns
        }
        return CORBA::Object::_nil();
    }
    if (base->kind() != CORBA::tk_struct && base->kind() != CORBA::tk_sequence)
        return CORBA::Object::_nil();
    DynamicAny::DynAny_var dyn = factory->create_dyn_any(value);
    CORBA::ULong count = dyn->component_count();
    for (CORBA::ULong i = 0; i < count; ++i) {
        dyn->seek(static_cast<CORBA::Long>(i));
        DynamicAny::DynAny_var part = dyn->current_component();
        CORBA::Any_var a = part->to_any();
        CORBA::Object_ptr found = findReference(a.in(), factory, declaredType, depth + 1);
        if (!CORBA::is_nil(found)) {
            dyn->destroy();
            return found;
        }
    }
    dyn->destroy();
    return CORBA::Object::_nil();
}

// A client that does not answer a call back within this time is given up
// on (the call ends with TRANSIENT); the worker goes on with the next one.
constexpr CORBA::ULong kCallbackTimeoutMs = 5000;
// How long shutdown waits for the call back in progress to end.
constexpr auto kCallbackJoinTimeout = std::chrono::seconds(7);

// The operation a call back calls, as the protocol declares it.
struct Signature {
    const idlsig::Interface* iface = nullptr;
    const idlsig::Operation* op = nullptr;
};

bool sameSignature(const idlsig::Operation& a, const idlsig::Operation& b)
{
    if (a.paramCount != b.paramCount || a.oneway != b.oneway || !a.result()->equivalent(b.result()))
        return false;
    for (int i = 0; i < a.paramCount; ++i)
        if (a.params[i].mode != b.params[i].mode || !a.params[i].type()->equivalent(b.params[i].type()))
            return false;
    return true;
}

// The signature of operation name on the call back's target: that of the
// interface the reference was declared as when that interface has the
// operation; else that of the one interface having an operation of that
// name, or, when several have it, of the first the target says it is
// (_is_a; a failure of that call is the call back's outcome). Empty when no
// interface of the protocol has the operation.
Signature callbackSignature(CORBA::Object_ptr target, const std::string& declaredType, const std::string& name)
{
    if (const idlsig::Interface* iface = findInterface(declaredType))
        if (const idlsig::Operation* op = findOperation(*iface, name.c_str()))
            return {iface, op};
    std::vector<Signature> candidates;
    for (const idlsig::Interface& i : idlsig::interfaces())
        if (const idlsig::Operation* op = findOperation(i, name.c_str()))
            candidates.push_back({&i, op});
    if (candidates.size() <= 1)
        return candidates.empty() ? Signature{} : candidates[0];
    for (const Signature& c : candidates)
        if (target->_is_a(c.iface->repositoryId))
            return c;
    // The target names none of them (an interface of a later version, say):
    // when they all agree, their common signature serves.
    for (const Signature& c : candidates)
        if (!sameSignature(*c.op, *candidates[0].op))
            return {};
    return candidates[0];
}

// A call back that a scripted call triggered, waiting for its turn.
struct PendingCallback {
    CORBA::Object_var target;
    std::string declaredType; // the interface the reference was declared as
    CallbackScript script;
    unsigned long long generation; // the state's when the call back was triggered
};

// Makes one call back and writes it to the journal, with the value it
// returned (Call::result) when its operation has one. Returns its outcome
// ("" when the client answered).
std::string callBack(const PendingCallback& pending)
{
    const CallbackScript& script = pending.script;
    SimControl::Call call;
    call.objectName = CORBA::string_dup("<callback>");
    call.repositoryId = CORBA::string_dup("");
    call.operation = CORBA::string_dup(script.operation.c_str());
    call.args = script.args;
    call.finished = false;
    call.startedUs = nowUs();
    std::string outcome;
    try {
        CORBA::Object_ptr target = pending.target.in();
        omniORB::setClientCallTimeout(target, kCallbackTimeoutMs);
        const Signature sig = callbackSignature(target, pending.declaredType, script.operation);
        CORBA::Request_var req = target->_request(script.operation.c_str());
        if (sig.op) {
            call.repositoryId = CORBA::string_dup(sig.iface->repositoryId);
            CORBA::ULong next = 0;
            for (int i = 0; i < sig.op->paramCount; ++i) {
                const idlsig::Param& p = sig.op->params[i];
                if (p.mode == 1) {
                    req->add_out_arg(p.name).replace(p.type(), nullptr);
                    continue;
                }
                if (next >= script.args.length()) {
                    std::fprintf(stderr, "SimServer: call back %s: the script gives no value for %s\n",
                                 script.operation.c_str(), p.name);
                    throw CORBA::BAD_PARAM(4, CORBA::COMPLETED_NO);
                }
                CORBA::TypeCode_var given = script.args[next].type();
                if (!given->equivalent(p.type())) {
                    std::fprintf(stderr,
                                 "SimServer: call back %s: the script's value for %s is of kind %d, the operation "
                                 "takes kind %d\n",
                                 script.operation.c_str(), p.name, static_cast<int>(given->kind()),
                                 static_cast<int>(p.type()->kind()));
                    throw CORBA::BAD_PARAM(5, CORBA::COMPLETED_NO);
                }
                (p.mode == 0 ? req->add_in_arg(p.name) : req->add_inout_arg(p.name)) = script.args[next++];
            }
            if (next != script.args.length()) {
                std::fprintf(stderr, "SimServer: call back %s: the script gives %u values, the operation takes %u\n",
                             script.operation.c_str(), static_cast<unsigned>(script.args.length()),
                             static_cast<unsigned>(next));
                throw CORBA::BAD_PARAM(6, CORBA::COMPLETED_NO);
            }
            req->set_return_type(sig.op->result());
        } else {
            // Not an operation of the protocol: sent as scripted, for the client
            // to refuse.
            for (CORBA::ULong i = 0; i < script.args.length(); ++i)
                req->add_in_arg() = script.args[i];
            req->set_return_type(CORBA::_tc_void);
        }
        req->invoke();
        if (CORBA::Exception* ex = req->env()->exception()) {
            outcome = ex->_name();
        } else if (sig.op && sig.op->result()->kind() != CORBA::tk_void) {
            call.result = req->return_value();
        }
    } catch (const CORBA::Exception& e) {
        outcome = e._name();
    }
    call.finished = true;
    call.finishedUs = nowUs();
    call.outcome = CORBA::string_dup(outcome.c_str());
    std::lock_guard<std::mutex> lock(g_state.m_mutex);
    if (pending.generation == g_state.m_generation)
        g_state.m_journal.push_back(call);
    return outcome;
}

// How long a test run stopped at a breakpoint waits for the debugger.
constexpr int kStopTimeoutMs = 15000;
constexpr char kDebuggerCallbackId[] = "IDL:IdlStubs/IRTEDebuggerCallback:1.0";

// A test run of a native map (IMapService::IrunSpecificMap) while a
// debugger is attached to the map's run-time entity stops at each of its
// breakpoints in node order: the server calls the debugger's
// IbreakpointEvent (execution context "run-<n>", the breakpoint's method,
// the map's name, four empty texts, step: the node; journalled as a call
// back) and holds the run until IdebugGo or IdebugStepOver with that
// context, or IdebugDetach, lets it go on. The simulated engine knows no
// operations between breakpoints, so Step Over goes on to the next
// breakpoint as Go does; a breakpoint cleared or a debugger detached
// meanwhile stops it no more. The run then answers as scripted. False when a
// stop was not released within kStopTimeoutMs (the run then fails).
bool stopAtBreakpoints(const std::string& mapName, unsigned long long generation)
{
    static std::atomic<unsigned> s_runs{0};
    simrepo::DebugRun run = simrepo::debugRunOf(mapName);
    if (CORBA::is_nil(run.callback.in()) || run.nodes.empty())
        return true;
    const std::string context = "run-" + std::to_string(++s_runs);
    for (CORBA::Long node : run.nodes) {
        // A debugger that detached, or a breakpoint cleared, while the run
        // was stopped stops it no more.
        const simrepo::DebugRun now = simrepo::debugRunOf(mapName);
        if (CORBA::is_nil(now.callback.in()) || now.entity != run.entity)
            break;
        if (std::find(now.nodes.begin(), now.nodes.end(), node) == now.nodes.end())
            continue;
        const char* const texts[] = {context.c_str(), run.method.c_str(), mapName.c_str(), "", "", "", "breakpoint"};
        CallbackScript script;
        script.operation = "IbreakpointEvent";
        script.args.length(8);
        for (CORBA::ULong i = 0; i < 7; ++i)
            script.args[i] <<= texts[i];
        script.args[7] <<= node;
        simrepo::openStop(run.entity, context);
        const std::string outcome = callBack(
            PendingCallback{CORBA::Object::_duplicate(run.callback.in()), kDebuggerCallbackId, script, generation});
        // A debugger that cannot be told cannot let the run go on.
        if (!outcome.empty()) {
            simrepo::holdStop(run.entity, context, 0);
            return false;
        }
        if (!simrepo::holdStop(run.entity, context, kStopTimeoutMs))
            return false;
    }
    return true;
}

// Makes the scripted call backs on one thread, one after the other in the
// order their calls were answered, so that two call backs triggered in
// quick succession reach the client in that order. Each call back waits
// for the client's answer (bounded by kCallbackTimeoutMs).
class CallbackWorker {
public:
    ~CallbackWorker() { stop(); }
    void start()
    {
        m_thread = std::thread([this] { run(); });
    }

    void post(PendingCallback pending)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_queue.push_back(std::move(pending));
        m_changed.notify_all();
    }

    // Drops the call backs not yet begun and waits, bounded, for the one in
    // progress; a worker stuck past the time is left behind, never killed.
    void stop() noexcept
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_queue.clear();
            m_changed.notify_all();
        }
        if (!m_thread.joinable())
            return;
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            done = m_changed.wait_for(lock, kCallbackJoinTimeout, [this] { return m_done; });
        }
        if (done) {
            m_thread.join();
        } else {
            std::fprintf(stderr, "SimServer: the call back worker did not finish in time; left behind\n");
            m_thread.detach();
        }
    }

private:
    void run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            PendingCallback pending = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            callBack(pending);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PendingCallback> m_queue;
    bool m_stop = false;
    bool m_done = false;
    std::thread m_thread;
};

CallbackWorker g_callbacks;

constexpr char kEngineId[] = "IDL:IdlStubs/IEngine:1.0";
constexpr char kReposSessionId[] = "IDL:IdlStubs/IReposSession:1.0";
constexpr char kQvConfigId[] = "IDL:IdlStubs/IQvConfig:1.0";
constexpr char kRelDefinitionId[] = "IDL:IdlStubs/IReposRelationshipDefinition:1.0";
constexpr char kRelGlobalDefaultsId[] = "IDL:IdlStubs/IReposRelationshipDefinitionGlobalDefaults:1.0";
constexpr CORBA::Long kLoginRefused = 1001;

// IEngine::IgetRepositorySession (user, password) against the configured
// account: a session reference for it, IQvServerError for any other. The
// refusal names the user, never the password. False when no account is
// set (the script answers).
bool openRepositorySession(CORBA::ServerRequest_ptr request, CORBA::NVList_ptr args, std::string& outcome,
                           CORBA::Any& answered)
{
    std::string user, password;
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        if (!g_state.m_accountSet)
            return false;
        user = g_state.m_accountUser;
        password = g_state.m_accountPassword;
    }
    const char* givenUser = nullptr;
    const char* givenPassword = nullptr;
    if (args->count() != 2 || !(*args->item(0)->value() >>= givenUser) || !(*args->item(1)->value() >>= givenPassword))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    if (givenUser && givenPassword && user == givenUser && password == givenPassword) {
        CORBA::Object_var obj = makeObject(kReposSessionId, "session:" + user);
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_unchecked_narrow(obj.in());
        CORBA::Any result;
        result <<= session.in();
        request->set_result(result);
        answered = result;
        return true;
    }
    CORBA::WString_var message = idlorb::dupWideUtf8("login refused for user " + idlorb::toStr(givenUser));
    CORBA::Any ex;
    ex <<= IdlStubs::IQvServerError(message.in(), kLoginRefused);
    request->set_exception(ex);
    outcome = "IQvServerError";
    return true;
}

// The journal's copy of a call's arguments keeps no password: the
// password arguments of the engine's and the session's log-in, user and
// password operations, the Password elements of runtime-entity documents,
// the password records of the configuration and the values of connector
// properties of the password type (8) are blanked.
void redactPassword(const std::string& repoId, const std::string& objectName, const char* opName,
                    SimControl::AnySeq& journalArgs)
{
    struct PasswordArgs {
        const char* repoId;
        const char* operation;
        CORBA::ULong first; // the password arguments: first to the last argument
    };
    static const PasswordArgs kPasswordArgs[] = {
        {kEngineId, "IgetRepositorySession", 1},       {kEngineId, "IgetBusObjSpecSession", 1},
        {kEngineId, "IgetRelationshipServices", 1},    {kReposSessionId, "Iopen", 1},
        {kReposSessionId, "IcreateUser", 1},           {kReposSessionId, "IchangePassword", 1},
        {kRelGlobalDefaultsId, "IsetDbmsPassword", 0},
    };
    for (const PasswordArgs& p : kPasswordArgs)
        if (repoId == p.repoId && std::strcmp(opName, p.operation) == 0)
            for (CORBA::ULong i = p.first; i < journalArgs.length(); ++i)
                journalArgs[i] <<= "";

    // Runtime-entity documents and queries carry database passwords as
    // Password elements.
    static const char* const kDocumentOperations[] = {"IgetRuntimeEntityConfig", "IsetRuntimeEntityConfig",
                                                      "IgetReposCopyRuntimeEntityConfig",
                                                      "IsetReposCopyRuntimeEntityConfig"};
    const char* document = nullptr;
    if (repoId == kReposSessionId && journalArgs.length() > 0 && (journalArgs[0] >>= document) && document)
        for (const char* operation : kDocumentOperations)
            if (std::strcmp(opName, operation) == 0) {
                const std::string blanked = simconfig::withoutPasswords(document);
                journalArgs[0] <<= blanked.c_str();
                break;
            }

    // The database password of a relationship definition's description (set
    // on a definition, or sent to create one) and of its data source.
    const IdlStubs::RelationshipDefinitionInstanceAttributes* definition = nullptr;
    const bool describes = (repoId == kRelDefinitionId && std::strcmp(opName, "IsetInstanceAttributes") == 0) ||
                           (repoId == kReposSessionId && std::strcmp(opName, "IcreateRelationshipDefinition") == 0);
    if (describes && journalArgs.length() > 0 && (journalArgs[0] >>= definition) && definition) {
        IdlStubs::RelationshipDefinitionInstanceAttributes copy(*definition);
        copy.dataSource.login.password = CORBA::string_dup("");
        journalArgs[0] <<= copy;
    }
    const IdlStubs::RelationshipDefExtra* source = nullptr;
    if (repoId == kRelDefinitionId && std::strcmp(opName, "IsetDataSource") == 0 && journalArgs.length() > 0 &&
        (journalArgs[0] >>= source) && source) {
        IdlStubs::RelationshipDefExtra copy(*source);
        copy.login.password = CORBA::string_dup("");
        journalArgs[0] <<= copy;
    }

    // Configuration records marked as passwords (or under a PASSWORD key).
    const IdlStubs::ConfigAttrValueArray* records = nullptr;
    if (repoId == kQvConfigId && journalArgs.length() > 0 && (journalArgs[0] >>= records) && records) {
        IdlStubs::ConfigAttrValueArray copy(*records);
        for (CORBA::ULong i = 0; i < copy.length(); ++i)
            if (copy[i].isPassword || std::strcmp(copy[i].attributeName.in(), "PASSWORD") == 0)
                copy[i].value = CORBA::string_dup("");
        journalArgs[0] <<= copy;
    }

    // Connector properties: (name, type, value[, description]) of a
    // repository property's attributes, (name, value, type) of the running
    // connector; a value set on its own is a password when what it is set
    // on has the password type.
    constexpr CORBA::Long kPasswordType = 8;
    auto typeAt = [&](CORBA::ULong i) {
        CORBA::Long type = 0;
        return i < journalArgs.length() && (journalArgs[i] >>= type) ? type : 0;
    };
    auto storedType = [&](const std::string& key) {
        CORBA::Long type = 0;
        if (std::optional<CORBA::Any> v = simrepo::valueOf(objectName, key))
            *v >>= type;
        return type;
    };
    auto blank = [&](CORBA::ULong i) {
        if (i < journalArgs.length())
            journalArgs[i] <<= static_cast<const CORBA::WChar*>(L"");
    };
    const std::string op = opName;
    if ((op == "IaddAttribute" || op == "IaddAttrWithDescription") && typeAt(1) == kPasswordType)
        blank(2);
    else if (op == "IsetPropertyValueAndType" && typeAt(2) == kPasswordType)
        blank(1);
    else if (op == "_set_Ivalue" && storedType("IattrType") == kPasswordType)
        blank(0);
    else if (op == "IsetProperty" && repoId == "IDL:IdlStubs/IConnector:1.0") {
        const char* name = nullptr;
        if (journalArgs.length() > 0 && (journalArgs[0] >>= name) && name &&
            storedType(std::string("#type:") + name) == kPasswordType)
            blank(1);
    }
}

class GenericServant : public PortableServer::DynamicImplementation {
public:
    void invoke(CORBA::ServerRequest_ptr request) override
    {
        PortableServer::ObjectId_var oid = current()->get_object_id();
        auto [repoId, name] = splitId(oid.in());
        const idlsig::Interface* iface = findInterface(repoId);
        if (!iface)
            throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
        const char* opName = request->operation();
        const idlsig::Operation* op = findOperation(*iface, opName);
        if (!op)
            throw CORBA::BAD_OPERATION(0, CORBA::COMPLETED_NO);

        CORBA::NVList_ptr args;
        g_orb->create_list(0, args);
        for (int i = 0; i < op->paramCount; ++i) {
            CORBA::Any a;
            a.replace(op->params[i].type(), nullptr);
            CORBA::Flags flag = op->params[i].mode == 0   ? CORBA::ARG_IN
                                : op->params[i].mode == 1 ? CORBA::ARG_OUT
                                                          : CORBA::ARG_INOUT;
            args->add_value(op->params[i].name, a, flag);
        }
        request->arguments(args);

        SimControl::Call call;
        call.objectName = CORBA::string_dup(name.c_str());
        call.repositoryId = CORBA::string_dup(repoId.c_str());
        call.operation = CORBA::string_dup(opName);
        call.finished = false;
        call.startedUs = nowUs();
        call.finishedUs = 0;
        for (int i = 0; i < op->paramCount; ++i) {
            if (op->params[i].mode == 1)
                continue;
            CORBA::ULong n = call.args.length();
            call.args.length(n + 1);
            call.args[n] = *args->item(static_cast<CORBA::ULong>(i))->value();
        }
        redactPassword(repoId, name, opName, call.args);

        CORBA::Long number = 0;
        CORBA::Long delay = 0;
        std::unique_ptr<SimControl::Fault> fault;
        std::unique_ptr<Reply> reply;
        std::unique_ptr<CallbackScript> callback;
        size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            number = ++g_state.m_callCounts[opName];
            if (auto d = g_state.m_deaths.find(opName);
                d != g_state.m_deaths.end() && (d->second == 0 || d->second == number)) {
                // A server that dies in the middle of a session: no reply,
                // no clean-up.
                std::fprintf(stderr, "SimServer: dying on %s as scripted\n", opName);
                std::fflush(nullptr);
                _exit(3);
            }
            if (auto d = g_state.m_delays.find(opName); d != g_state.m_delays.end())
                delay = d->second;
            if (auto f = g_state.m_faults.find(opName); f != g_state.m_faults.end())
                for (auto& [n, flt] : f->second)
                    if (n == 0 || n == number)
                        fault = std::make_unique<SimControl::Fault>(flt);
            // An answer scripted for "<operation> <first argument>" (a text)
            // comes before one for the operation alone.
            const char* first = nullptr;
            std::string keyed = opName;
            if (op->paramCount > 0 && op->params[0].mode != 1 && (*args->item(0)->value() >>= first) && first)
                keyed = keyed + " " + first;
            auto r = g_state.m_replies.find(name + "\n" + keyed);
            if (r == g_state.m_replies.end())
                r = g_state.m_replies.find(std::string("\n") + keyed);
            if (r == g_state.m_replies.end())
                r = g_state.m_replies.find(name + "\n" + opName);
            if (r == g_state.m_replies.end())
                r = g_state.m_replies.find(std::string("\n") + opName);
            if (r != g_state.m_replies.end())
                reply = std::make_unique<Reply>(r->second);
            if (auto c = g_state.m_callbacks.find(opName); c != g_state.m_callbacks.end())
                callback = std::make_unique<CallbackScript>(c->second);
            index = g_state.m_journal.size();
            g_state.m_journal.push_back(call);
        }

        // Bounded: the tests script delays of a few seconds at most.
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<CORBA::Long>(delay, 30000)));

        if (!fault && std::strcmp(opName, "IrunSpecificMap") == 0 && op->paramCount > 0) {
            const char* mapName = nullptr;
            unsigned long long generation = 0;
            {
                std::lock_guard<std::mutex> lock(g_state.m_mutex);
                generation = g_state.m_generation;
            }
            if ((*args->item(0)->value() >>= mapName) && mapName != nullptr &&
                !stopAtBreakpoints(mapName, generation)) {
                fault = std::make_unique<SimControl::Fault>();
                fault->kind = CORBA::string_dup("IQvServerError");
                fault->message = idlorb::dupWideUtf8("the debugger did not let the stopped run go on");
                fault->errorCode = 0;
                fault->severity = 0;
                fault->detailCode = 0;
            }
        }

        std::string outcome;
        CORBA::Any answered; // the result, as far as this servant sets it itself
        auto finish = [&] {
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            if (index < g_state.m_journal.size()) {
                g_state.m_journal[index].finished = true;
                g_state.m_journal[index].finishedUs = nowUs();
                g_state.m_journal[index].outcome = CORBA::string_dup(outcome.c_str());
                g_state.m_journal[index].result = answered;
            }
        };

        try {
            if (fault) {
                CORBA::Any_var ex = faultAny(*fault);
                CORBA::TypeCode_var tc = ex->type();
                outcome = tc->name();
                request->set_exception(ex.in());
                finish();
                return;
            }
            if (repoId == kEngineId && std::strcmp(opName, "IgetRepositorySession") == 0 &&
                openRepositorySession(request, args, outcome, answered)) {
                finish();
                return;
            }
            // The session and its satellites answer from their state; so
            // does a repository object, and what it keeps no state for
            // falls through to the script. A scripted call back follows
            // either answer.
            const bool stateful = (!reply && (simsession::answer(repoId, name, request, args, op->result()) ||
                                              simmonitor::answer(repoId, name, request, args, op->result()))) ||
                                  (!name.empty() && name[0] == simrepo::kPrefix &&
                                   simrepo::answer(g_objects.in(), repoId, name, request, args, op->result()));
            if (!stateful && !reply && std::strcmp(opName, "IrunSpecificMap") == 0 && op->paramCount > 0) {
                // The simulated server runs no map: a test run nothing was
                // scripted for says so, as the engine reports a failed run.
                const char* mapName = nullptr;
                *args->item(0)->value() >>= mapName;
                SimControl::Fault norun;
                norun.kind = CORBA::string_dup("IQvServerError");
                norun.message = idlorb::dupWideUtf8(std::string("The simulated server runs no map, and no result is "
                                                                "recorded for a test run of the map \"") +
                                                    (mapName ? mapName : "") + "\".");
                norun.errorCode = 0;
                norun.severity = 0;
                norun.detailCode = 0;
                CORBA::Any_var ex = faultAny(norun);
                CORBA::TypeCode_var tc = ex->type();
                outcome = tc->name();
                request->set_exception(ex.in());
                finish();
                return;
            }
            if (!stateful && !reply)
                throw CORBA::NO_IMPLEMENT(0, CORBA::COMPLETED_NO);
            CORBA::TypeCode_var resultType = CORBA::TypeCode::_duplicate(op->result());
            if (!stateful && resultType->kind() != CORBA::tk_void) {
                CORBA::TypeCode_var given = reply->result.type();
                if (!given->equivalent(resultType.in())) {
                    std::fprintf(stderr,
                                 "SimServer: %s: the scripted result is of kind %d, the operation returns kind %d\n",
                                 opName, static_cast<int>(given->kind()), static_cast<int>(resultType->kind()));
                    throw CORBA::BAD_PARAM(1, CORBA::COMPLETED_NO);
                }
                request->set_result(reply->result);
                answered = reply->result;
            }
            CORBA::ULong next = 0;
            for (int i = 0; !stateful && i < op->paramCount; ++i) {
                if (op->params[i].mode == 0)
                    continue;
                CORBA::Any* slot = args->item(static_cast<CORBA::ULong>(i))->value();
                if (next < reply->outs.length()) {
                    CORBA::TypeCode_var given = reply->outs[next].type();
                    CORBA::TypeCode_var wanted = slot->type();
                    if (!given->equivalent(wanted.in()))
                        throw CORBA::BAD_PARAM(2, CORBA::COMPLETED_NO);
                    *slot = reply->outs[next];
                } else if (op->params[i].mode == 1) {
                    throw CORBA::BAD_PARAM(3, CORBA::COMPLETED_NO);
                }
                ++next;
            }
        } catch (const CORBA::SystemException& e) {
            outcome = e._name();
            finish();
            throw;
        }
        finish();

        if (callback && callback->argIndex >= 0 && callback->argIndex < op->paramCount) {
            CORBA::Object_var factoryObj = g_orb->resolve_initial_references("DynAnyFactory");
            DynamicAny::DynAnyFactory_var factory = DynamicAny::DynAnyFactory::_narrow(factoryObj.in());
            std::string declaredType;
            CORBA::Object_var target = findReference(
                *args->item(static_cast<CORBA::ULong>(callback->argIndex))->value(), factory.in(), declaredType);
            if (!CORBA::is_nil(target.in())) {
                unsigned long long generation = 0;
                {
                    std::lock_guard<std::mutex> lock(g_state.m_mutex);
                    generation = g_state.m_generation;
                }
                g_callbacks.post(PendingCallback{target, declaredType, *callback, generation});
            }
        }
    }

    char* _primary_interface(const PortableServer::ObjectId& oid, PortableServer::POA_ptr) override
    {
        return CORBA::string_dup(splitId(oid).first.c_str());
    }

    CORBA::Boolean _is_a(const char* repoId) override
    {
        PortableServer::ObjectId_var oid = current()->get_object_id();
        std::string own = splitId(oid.in()).first;
        if (own == repoId || std::strcmp(repoId, "IDL:omg.org/CORBA/Object:1.0") == 0)
            return true;
        if (const idlsig::Interface* iface = findInterface(own))
            for (const char* const* b = iface->bases; *b; ++b)
                if (std::strcmp(*b, repoId) == 0)
                    return true;
        return false;
    }

private:
    PortableServer::Current_ptr current()
    {
        std::call_once(m_once, [this] {
            CORBA::Object_var obj = g_orb->resolve_initial_references("POACurrent");
            m_current = PortableServer::Current::_narrow(obj.in());
        });
        return m_current.in();
    }
    std::once_flag m_once;
    PortableServer::Current_var m_current;
};

class ControlServant : public POA_SimControl::Control {
public:
    CORBA::Object_ptr makeObject(const char* repoId, const char* name) override { return ::makeObject(repoId, name); }
    CORBA::Object_ptr makeRepositoryObject(const char* repoId, const char* name) override
    {
        if (!findInterface(repoId))
            throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
        return simrepo::create(g_objects.in(), repoId, name);
    }
    void reset() override
    {
        // The session first: from then on no earlier call back is journalled,
        // so the journal cleared next stays the new test's own.
        simsession::reset();
        simmonitor::reset();
        simdomain::reset();
        g_state.reset();
        simrepo::reset();
    }
    void setResult(const char* objectName, const char* operation, const CORBA::Any& result,
                   const SimControl::AnySeq& outs) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        Reply& r = g_state.m_replies[std::string(objectName) + "\n" + operation];
        r.result = result;
        r.outs = outs;
    }
    void setFault(const char* operation, CORBA::Long callNumber, const SimControl::Fault& fault) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        g_state.m_faults[operation].emplace_back(callNumber, fault);
    }
    void setDelay(const char* operation, CORBA::Long ms) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        g_state.m_delays[operation] = ms;
    }
    void setCallback(const char* operation, CORBA::Long argIndex, const char* callbackOperation,
                     const SimControl::AnySeq& args) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        g_state.m_callbacks[operation] = CallbackScript{argIndex, callbackOperation, args};
    }
    void setAccount(const char* user, const char* password) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        g_state.m_accountSet = true;
        g_state.m_accountUser = user;
        g_state.m_accountPassword = password;
    }
    void notifyUpdate(const char* originClientId, CORBA::Long changeKind, CORBA::Long objectType,
                      const char* objectName, const char* detail) override
    {
        IdlStubs::ObjectUpdateInfo info{};
        info.originClientId = originClientId;
        info.detail = detail;
        info.changeKind = changeKind;
        info.objectType = objectType;
        info.objectName = objectName;
        simsession::notify(info);
    }
    void setServerFacts(const char* version, const char* messaging, const char* upTime, const char* locale) override
    {
        simsession::ServerFacts facts;
        facts.version = version;
        facts.messaging = messaging;
        facts.upTime = upTime;
        facts.locale = locale;
        simsession::setServerFacts(facts);
    }
    void notifyDomainState(const char* memberName, const char* version, CORBA::Long componentType, CORBA::Long status,
                           const CORBA::WChar* statusText, const char* note) override
    {
        IdlStubs::DomainMember member;
        member.name = memberName;
        member.version = version;
        member.componentType = componentType;
        member.statusText = statusText;
        member.note = note;
        member.status = status;
        simdomain::push(member);
    }
    CORBA::Long listenerCount() override { return static_cast<CORBA::Long>(simsession::listenerCount()); }
    void pushDomainState(const char* name, const char* version, CORBA::Long componentType,
                         const CORBA::WChar* statusText, CORBA::Long status, CORBA::Boolean deleted) override
    {
        IdlStubs::DomainMember member{};
        member.name = name;
        member.version = version;
        member.componentType = componentType;
        member.statusText = statusText;
        member.note = "";
        member.status = status;
        simmonitor::pushState(member, deleted);
    }
    void setCounter(const char* componentName, const char* componentType, const char* counter,
                    const char* value) override
    {
        simmonitor::setCounter(componentName, componentType, counter, value);
    }
    CORBA::Boolean setFailedEvent(CORBA::Long eventNumber, const char* connectorName, const char* failurePoint,
                                  const CORBA::WChar* busObj) override
    {
        return simsession::setFailedEvent(eventNumber, connectorName, failurePoint,
                                          busObj != nullptr ? idlorb::toUtf8(busObj) : std::string());
    }
    CORBA::Long setFailedEvents(const char* lines) override
    {
        return static_cast<CORBA::Long>(simsession::setFailedEvents(lines != nullptr ? lines : ""));
    }
    CORBA::Long setRelationshipInstances(const char* relationshipName, const char* lines) override
    {
        return static_cast<CORBA::Long>(simrel::seed(relationshipName, lines != nullptr ? lines : ""));
    }
    void dieOn(const char* operation, CORBA::Long callNumber) override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        g_state.m_deaths[operation] = callNumber == 0 ? g_state.m_callCounts[operation] + 1 : callNumber;
    }
    SimControl::CallSeq* journal() override
    {
        std::lock_guard<std::mutex> lock(g_state.m_mutex);
        auto* seq = new SimControl::CallSeq;
        seq->length(static_cast<CORBA::ULong>(g_state.m_journal.size()));
        for (CORBA::ULong i = 0; i < seq->length(); ++i)
            (*seq)[i] = g_state.m_journal[i];
        return seq;
    }
    void shutdown() override { g_orb->shutdown(false); }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: SimServer --name <server name> --naming <corbaloc of the Naming Service>\n"
                   "                 [--endpoint <omniORB end point>]\n"
                   "The simulated integration server of the tests and the sandbox. It registers its root\n"
                   "object under <server name> (kind \"IEngine\") and its control object under the same\n"
                   "name (kind \"SimControl\"), prints READY and serves until Control::shutdown.\n"
                   "The end point defaults to giop:tcp:127.0.0.1: (a free port on the loopback).\n",
                   stdout);
        return 0;
    }
    std::string name = "SimServer";
    std::string naming;
    std::string endpoint = "giop:tcp:127.0.0.1:";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--name")
            name = argv[i + 1];
        else if (key == "--naming")
            naming = argv[i + 1];
        else if (key == "--endpoint")
            endpoint = argv[i + 1];
    }
    if (naming.empty()) {
        std::fprintf(stderr, "SimServer: --naming <corbaloc> is required\n");
        return 2;
    }
    try {
        idlorb::OrbSettings settings;
        settings.nameService = naming;
        settings.callbackClients = "*"; // a server accepts its clients from anywhere
        settings.callbackEndPoint = endpoint;
        g_orb = CORBA::ORB::_duplicate(idlorb::initOrb({argv[0]}, settings));

        CORBA::Object_var rootObj = g_orb->resolve_initial_references("RootPOA");
        PortableServer::POA_var root = PortableServer::POA::_narrow(rootObj.in());
        g_objects = simargs::createDefaultServantPoa(root.in(), "SimObjects", new GenericServant);
        simrepo::init(root.in(), g_objects.in());
        // The model scenarios' own servant: its calls journalled, counted and faulted as every other.
        simrepo::ModelCallHooks hooks;
        hooks.journal = [](const std::string& objectName, const char* operation, CORBA::NVList_ptr args) {
            SimControl::Call call;
            call.objectName = CORBA::string_dup(objectName.c_str());
            call.repositoryId = CORBA::string_dup("IDL:IdlStubs/IModelScenario:1.0");
            call.operation = CORBA::string_dup(operation);
            call.finished = true;
            call.startedUs = call.finishedUs = nowUs();
            for (CORBA::ULong i = 0; i < args->count(); ++i) {
                const CORBA::ULong n = call.args.length();
                call.args.length(n + 1);
                call.args[n] = *args->item(i)->value();
            }
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            ++g_state.m_callCounts[operation];
            g_state.m_journal.push_back(call);
        };
        hooks.fault = [](const char* operation, std::string& kind, std::wstring& message, CORBA::Long& code) {
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            const CORBA::Long number = g_state.m_callCounts[operation];
            if (auto f = g_state.m_faults.find(operation); f != g_state.m_faults.end())
                for (auto& [n, flt] : f->second)
                    if (n == 0 || n == number) {
                        kind = flt.kind.in();
                        message = reinterpret_cast<const wchar_t*>(flt.message.in());
                        code = flt.errorCode;
                    }
        };
        simrepo::setModelCallHooks(std::move(hooks));
        simsession::init(g_objects.in(), SIM_FIXTURE_DIR, [](const SimControl::Call& call) {
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            g_state.m_journal.push_back(call);
        });
        simdomain::init([](const SimControl::Call& call) {
            std::lock_guard<std::mutex> lock(g_state.m_mutex);
            g_state.m_journal.push_back(call);
        });
        g_callbacks.start();
        simmonitor::init(g_objects.in());

        ControlServant* control = new ControlServant;
        PortableServer::ObjectId_var controlId = root->activate_object(control);
        CORBA::Object_var controlRef = root->id_to_reference(controlId.in());
        control->_remove_ref();

        CORBA::Object_var engine = makeObject("IDL:IdlStubs/IEngine:1.0", name);
        CORBA::Object_var nsObj = g_orb->resolve_initial_references("NameService");
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name controlName;
        controlName.length(1);
        controlName[0].id = CORBA::string_dup(name.c_str());
        controlName[0].kind = CORBA::string_dup("SimControl");
        ns->rebind(controlName, controlRef.in());
        idlorb::registerEngine(name, engine.in());
        std::printf("READY\n");
        std::fflush(stdout);

        g_orb->run();

        idlorb::unregisterEngine(name);
        try {
            ns->unbind(controlName);
        } catch (const CORBA::Exception&) {}
        g_callbacks.stop();
        simdomain::shutdown();
        simsession::shutdown();
        simmonitor::shutdown();
        simrepo::shutdown();
        g_objects = PortableServer::POA::_nil();
        g_orb = CORBA::ORB::_nil();
        idlorb::shutdownOrb();
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "SimServer: %s\n", e._name());
        return 1;
    }
    return 0;
}
