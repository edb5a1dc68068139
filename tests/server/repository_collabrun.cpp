// Collaborations as the simulated engine runs them (ICollaboration) and
// their state objects (ICollaborationState). The engine (session.cpp) makes
// one run-time object per loaded collaboration, in the state -1 (stopped);
// the run control moves it:
//   Iactivate    -1 or 0  -> 1 (running; the start time is taken at -1)
//   Isuspend     1, 2, 3  -> 0 (paused)
//   Iresume      0        -> 1
//   Ideactivate  any      -> -1
// and any other move is refused with IQvServerError. Once the engine has
// unloaded the collaboration (state -9999) its run-time object answers
// nothing (OBJECT_NOT_EXIST).
//
// IgetState hands out a new state object with the state value, the start
// time and the run figures below (all 0 until the collaboration was first
// activated; no active worker unless it runs). The debugger keeps its
// attachment and the variables set through IdebugSetVariable (listed and
// read back per scenario); breakpoints are accepted and answered true. A
// transaction session is opened under a name; another name is refused
// unless forced; IgetTransactionStates lists every in-doubt transaction of
// the repository (repository_transaction.cpp) while a session is open.

#include "repository_p.h"
#include "session_monitor.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <string>
#include <vector>

namespace simrepo::detail {
namespace {

constexpr const char* kCollaborationRun = "IDL:IdlStubs/ICollaboration:1.0";
constexpr const char* kCollaborationState = "IDL:IdlStubs/ICollaborationState:1.0";

constexpr CORBA::Long kRunNotLoaded = -9999;
constexpr CORBA::Long kRunStopped = -1;
constexpr CORBA::Long kRunPaused = 0;
constexpr CORBA::Long kRunRunning = 1;

// The run figures of a collaboration that has been activated.
struct Figure {
    const char* name;
    CORBA::Long value;
};
constexpr Figure kFigures[] = {
    {"IworkerCount", 4},
    {"IactiveWorkerCount", 2},
    {"IqueuedCount", 0},
    {"IworkCount", 7},
    {"IcompletedWorkCount", 5},
    {"IexecutionTimeSeconds", 3},
    {"IexecutionTimeMSeconds", 250},
    {"IidleTimeSeconds", 8},
    {"IidleTimeMSeconds", 500},
    {"IelapsedTimeSeconds", 11},
    {"IelapsedTimeMSeconds", 750},
};

CORBA::Long stateOf(const Obj& o)
{
    return longValue(o, "#state");
}

void setState(Obj& o, CORBA::Long state)
{
    o.values["#state"] = longAny(state);
    simmonitor::collaborationRunChanged(stringValue(o, "Iname"), state);
}

// A collaboration the engine has unloaded answers nothing.
void loadedOnly(Request& r)
{
    if (stateOf(r.obj) == kRunNotLoaded)
        throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
}

// --- Run control. ---

CORBA::Any activate(Request& r)
{
    CORBA::Long state = stateOf(r.obj);
    if (state != kRunStopped && state != kRunPaused)
        throw ServerError{"the collaboration runs already", 2301};
    if (state == kRunStopped) {
        r.obj.values["#startTime"] = textAny("2024-01-02 03:04:05");
        r.obj.values["#activated"] = boolAny(true);
    }
    setState(r.obj, kRunRunning);
    return CORBA::Any();
}

CORBA::Any suspend(Request& r)
{
    CORBA::Long state = stateOf(r.obj);
    if (state < 1 || state > 3)
        throw ServerError{"the collaboration does not run", 2302};
    setState(r.obj, kRunPaused);
    return CORBA::Any();
}

CORBA::Any resume(Request& r)
{
    if (stateOf(r.obj) != kRunPaused)
        throw ServerError{"the collaboration is not paused", 2303};
    setState(r.obj, kRunRunning);
    return CORBA::Any();
}

CORBA::Any deactivate(Request& r)
{
    setState(r.obj, kRunStopped);
    return CORBA::Any();
}

CORBA::Any getState(Request& r)
{
    const CORBA::Long state = stateOf(r.obj);
    const bool activated = boolValue(r.obj, "#activated");
    std::string snapshot = newObject(kCollaborationState);
    Obj& s = allObjects().at(snapshot);
    s.values["IcollaborationStateValue"] = longAny(state);
    s.values["IstartTime"] = textAny(stringValue(r.obj, "#startTime"));
    for (const Figure& f : kFigures) {
        CORBA::Long value = activated ? f.value : 0;
        if (std::string(f.name) == "IactiveWorkerCount" && (state < 1 || state > 3))
            value = 0;
        s.values[f.name] = longAny(value);
    }
    return refAny(r.poa, r.resultType, snapshot);
}

// IsetProperty and IsetSystemProperty (name, value).
CORBA::Any setRunProperty(Request& r)
{
    std::string kind = r.op == "IsetProperty" ? "#property:" : "#systemProperty:";
    r.obj.values[kind + strArg(r.args, 0)] = arg(r.args, 1);
    return CORBA::Any();
}

// --- The debugger. ---

CORBA::Any scenarioDebugAttach(Request& r)
{
    r.obj.values["#attached"] = boolAny(true);
    r.obj.values["#debugger"] = textAny(strArg(r.args, 0));
    return CORBA::Any();
}

CORBA::Any breakpoint(Request&)
{
    return boolAny(true);
}

std::string scenarioVariableKey(Request& r)
{
    return "#variable:" + strArg(r.args, 0) + "\n" + strArg(r.args, 1);
}

// IdebugSetVariable (scenario, variable, value).
CORBA::Any debugSetVariable(Request& r)
{
    std::string key = scenarioVariableKey(r);
    if (!r.obj.values.count(key))
        r.obj.lists["variables:" + strArg(r.args, 0)].push_back(strArg(r.args, 1));
    r.obj.values[key] = arg(r.args, 2);
    return CORBA::Any();
}

CORBA::Any debugGetVariable(Request& r)
{
    auto v = r.obj.values.find(scenarioVariableKey(r));
    if (v == r.obj.values.end())
        throw ServerError{"no variable \"" + strArg(r.args, 1) + "\"", 2304};
    return v->second;
}

CORBA::Any debugGetAllVariables(Request& r)
{
    std::vector<CORBA::Any> items;
    for (const std::string& name : r.obj.lists["variables:" + strArg(r.args, 0)]) {
        CORBA::WString_var wide = idlorb::dupWideUtf8(name);
        CORBA::Any a;
        a <<= wide.in();
        items.push_back(a);
    }
    return makeEnum(r.poa, r.resultType, std::move(items), false);
}

CORBA::Any runDiagnostics(Request& r)
{
    std::string text = "collaboration " + stringValue(r.obj, "Iname") + ": state " + std::to_string(stateOf(r.obj));
    CORBA::WString_var wide = idlorb::dupWideUtf8(text);
    CORBA::Any a;
    a <<= wide.in();
    return a;
}

// --- Transaction sessions. ---

// IopenSession (name, force).
CORBA::Any openSession(Request& r)
{
    std::string open = stringValue(r.obj, "#session");
    std::string name = strArg(r.args, 0);
    CORBA::Boolean force = false;
    arg(r.args, 1) >>= CORBA::Any::to_boolean(force);
    if (!open.empty() && open != name && !force)
        throw ServerError{"the transaction session \"" + open + "\" is open", 2310};
    r.obj.values["#session"] = textAny(name);
    return CORBA::Any();
}

CORBA::Any closeSession(Request& r)
{
    if (stringValue(r.obj, "#session") != strArg(r.args, 0))
        throw ServerError{"no transaction session \"" + strArg(r.args, 0) + "\"", 2311};
    r.obj.values["#session"] = textAny("");
    return CORBA::Any();
}

CORBA::Any transactionStates(Request& r)
{
    if (stringValue(r.obj, "#session").empty())
        throw ServerError{"no transaction session is open", 2312};
    std::vector<std::pair<unsigned long, std::string>> found;
    for (const auto& [name, o] : allObjects())
        if (o.repoId == kTransactionState)
            found.emplace_back(std::stoul(name.substr(1)), name);
    std::sort(found.begin(), found.end());
    std::vector<std::string> states;
    for (auto& f : found)
        states.push_back(f.second);
    return enumOfChildren(r.poa, r.resultType, states);
}

} // namespace

void addCollaborationRunRules(Rules& rules)
{
    rules.add(kCollaborationRun, {
                                     {"Iactivate", activate},
                                     {"Isuspend", suspend},
                                     {"Iresume", resume},
                                     {"Ideactivate", deactivate},
                                     {"IgetState", getState},
                                     {"IsetProperty", setRunProperty},
                                     {"IsetSystemProperty", setRunProperty},
                                     {"IdebugAttach", scenarioDebugAttach},
                                     {"IdebugDetach", debugDetach},
                                     {"IdebugIsAttached", debugIsAttached},
                                     {"IdebugSetBreakpoint", breakpoint},
                                     {"IdebugClearBreakpoint", breakpoint},
                                     {"IdebugSetVariable", debugSetVariable},
                                     {"IdebugGetVariable", debugGetVariable},
                                     {"IdebugGetAllVariables", debugGetAllVariables},
                                     {"IRunDiagnostics", runDiagnostics},
                                     {"IopenSession", openSession},
                                     {"IcloseSession", closeSession},
                                     {"IgetTransactionStates", transactionStates},
                                 });
    rules.setGuard(kCollaborationRun, loadedOnly);
}

} // namespace simrepo::detail
