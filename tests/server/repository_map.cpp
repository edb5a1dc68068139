// Maps as the simulated engine runs and debugs them, beyond the native map
// definition's record (repository_nativemap.cpp):
//   - IloadMap and IunloadMap move the definition's status (IgetStatus)
//     between 4 (loaded) and 0, and push the map's domain state (active 4,
//     inactive 6) to the listeners;
//   - the engine's IgetRunTimeEntity (session.cpp) hands out one run-time
//     entity (IRunTimeEntity) per loaded map, nil for a map it does not run;
//   - a run-time entity keeps its debugger's attachment, its breakpoints by
//     method and node number (IdebugSetBreakpoint answers false for one set
//     already, IdebugClearBreakpoint false for one not set) and the
//     variables set per execution context; reading a variable never set is
//     refused with IQvServerError;
//   - the repository session's IcompileMap (session.cpp) marks the map's
//     method compiled and answers one message naming the map.
// Breakpoint events reach the attached callback as the test scripts them
// (Control::setCallback on IdebugAttach), and at every breakpoint of a test
// run while a debugger is attached (debugRunOf, holdStop; the map
// service's IrunSpecificMap in simserver.cpp): a stopped run waits for
// IdebugGo or IdebugStepOver with its execution context, or for
// IdebugDetach. Variables set under the execution context "*" are read in
// every context that has no value of its own (what the map holds at a stop).

#include "repository_p.h"
#include "session_monitor.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace simrepo::detail {
namespace {

constexpr const char* kRunTimeEntity = "IDL:IdlStubs/IRunTimeEntity:1.0";
constexpr CORBA::Long kLoaded = 4;

CORBA::Any wideAny(const std::string& utf8)
{
    CORBA::Any a;
    CORBA::WString_var wide = idlorb::dupWideUtf8(utf8); // the Any copies the text
    a <<= wide.in();
    return a;
}

// --- The definition's run state. ---

// The domain-state listeners hear of a map loaded (active) or unloaded (inactive).
void pushMapState(Request& r, bool loaded)
{
    const IdlStubs::NativeMapName* id = nullptr;
    CORBA::Any given = arg(r.args, 0);
    if (!(given >>= id) || id == nullptr)
        return;
    simmonitor::componentStateChanged(id->name.in(), id->version.in(), IdlStubs::NATIVE_MAP_TYPE,
                                      loaded ? IdlStubs::STATUS_ACTIVE : IdlStubs::STATUS_INACTIVE,
                                      loaded ? "map loaded" : "map unloaded");
}

CORBA::Any loadMap(Request& r)
{
    r.obj.values["#Status"] = longAny(kLoaded);
    pushMapState(r, true);
    return CORBA::Any();
}

CORBA::Any unloadMap(Request& r)
{
    r.obj.values["#Status"] = longAny(0);
    pushMapState(r, false);
    return CORBA::Any();
}

// --- The run-time entity's debugger. ---

// The stops of test runs: (entity, execution context) -> released. Kept
// apart from the store so that a run waits without holding its lock.
std::mutex g_stopMutex;
std::condition_variable g_stopChanged;
std::map<std::pair<std::string, std::string>, bool> g_stops;

// Releases the stop of entity in context (every stop of entity for an
// empty context); true when one was waiting.
bool releaseStops(const std::string& entity, const std::string& context)
{
    std::lock_guard<std::mutex> lock(g_stopMutex);
    bool bReleased = false;
    for (auto& [key, released] : g_stops) {
        if (key.first == entity && (context.empty() || key.second == context) && !released) {
            released = true;
            bReleased = true;
        }
    }
    g_stopChanged.notify_all();
    return bReleased;
}

CORBA::Any mapDebugAttach(Request& r)
{
    r.obj.values["#attached"] = boolAny(true);
    r.obj.values["#client"] = arg(r.args, 0);
    r.obj.values["#callback"] = arg(r.args, 1);
    return CORBA::Any();
}

CORBA::Any mapDebugDetach(Request& r)
{
    releaseStops(r.self, std::string());
    r.obj.values.erase("#callback");
    return debugDetach(r);
}

// Go and Step Over let a run stopped in that context go on; in a context
// where no run waits they are accepted and do nothing.
CORBA::Any debugContinue(Request& r)
{
    const std::string context = strArg(r.args, 0);
    if (!context.empty())
        releaseStops(r.self, context);
    return CORBA::Any();
}

std::string breakpointKey(Request& r)
{
    return strArg(r.args, 0) + ":" + std::to_string(longArg(r.args, 1));
}

CORBA::Any setBreakpoint(Request& r)
{
    std::vector<std::string>& all = r.obj.lists["#breakpoints"];
    const std::string key = breakpointKey(r);
    if (std::find(all.begin(), all.end(), key) != all.end())
        return boolAny(false);
    all.push_back(key);
    return boolAny(true);
}

CORBA::Any clearBreakpoint(Request& r)
{
    std::vector<std::string>& all = r.obj.lists["#breakpoints"];
    auto it = std::find(all.begin(), all.end(), breakpointKey(r));
    if (it == all.end())
        return boolAny(false);
    all.erase(it);
    return boolAny(true);
}

CORBA::Any clearAllBreakpoints(Request& r)
{
    r.obj.lists["#breakpoints"].clear();
    return CORBA::Any();
}

// "method:node" for each breakpoint, in the order they were set.
CORBA::Any allBreakpoints(Request& r)
{
    std::vector<CORBA::Any> items;
    for (const std::string& key : r.obj.lists["#breakpoints"])
        items.push_back(wideAny(key));
    return makeEnum(r.poa, r.resultType, std::move(items), false);
}

std::string mapVariableKey(Request& r)
{
    return "#variable\n" + strArg(r.args, 0) + "\n" + strArg(r.args, 1);
}

CORBA::Any setVariable(Request& r)
{
    r.obj.values[mapVariableKey(r)] = arg(r.args, 2);
    return CORBA::Any();
}

CORBA::Any getVariable(Request& r)
{
    auto v = r.obj.values.find(mapVariableKey(r));
    if (v == r.obj.values.end())
        v = r.obj.values.find("#variable\n*\n" + strArg(r.args, 1));
    if (v == r.obj.values.end())
        throw ServerError{"no variable \"" + strArg(r.args, 1) + "\" in \"" + strArg(r.args, 0) + "\"", 2330};
    return v->second;
}

} // namespace

void addMapRules(Rules& rules)
{
    rules.add(kNativeMap, {
                              {"IloadMap", loadMap},
                              {"IunloadMap", unloadMap},
                          });
    rules.add(kRunTimeEntity, {
                                  {"IdebugAttach", mapDebugAttach},
                                  {"IdebugDetach", mapDebugDetach},
                                  {"IdebugGo", debugContinue},
                                  {"IdebugStepOver", debugContinue},
                                  {"IdebugIsAttached", debugIsAttached},
                                  {"IdebugSetBreakpoint", setBreakpoint},
                                  {"IdebugClearBreakpoint", clearBreakpoint},
                                  {"IdebugClearAllBreakpoints", clearAllBreakpoints},
                                  {"IdebugGetAllBreakpoints", allBreakpoints},
                                  {"IdebugSetVariable", setVariable},
                                  {"IdebugGetVariable", getVariable},
                              });
}

} // namespace simrepo::detail

namespace simrepo {

using namespace detail;

CORBA::Any runTimeEntity(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& mapObject)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = allObjects().find(mapObject);
    if (it == allObjects().end() || it->second.repoId != kNativeMap || longValue(it->second, "#Status") != kLoaded)
        return objectAny(type, CORBA::Object::_nil());
    Obj& map = it->second;
    std::string entity = stringValue(map, "#RunTimeEntity");
    if (entity.empty() || !allObjects().count(entity)) {
        entity = newChild(kRunTimeEntity, "Iname", idlorb::toStr(instanceRecordOf(map).name.in()));
        CORBA::Any a;
        a <<= entity.c_str();
        map.values["#RunTimeEntity"] = a;
    }
    return refAny(poa, type, entity);
}

CORBA::Any compileNativeMap(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& mapObject)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = allObjects().find(mapObject);
    if (it == allObjects().end() || it->second.repoId != kNativeMap)
        throw ServerError{"the reference is not a native map of this repository", 2101};
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(it->second);
    record.dlmInfo.isCompiled = true;
    CORBA::Any stored;
    stored <<= record;
    it->second.values["#InstanceAttributes"] = stored;
    std::vector<CORBA::Any> items{wideAny("Compiling map " + idlorb::toStr(record.name.in()) + ": 0 errors")};
    return makeEnum(poa, type, std::move(items), false);
}

DebugRun debugRunOf(const std::string& mapName)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    DebugRun run;
    for (auto& [name, map] : allObjects()) {
        if (map.repoId != kNativeMap || longValue(map, "#Status") != kLoaded ||
            idlorb::toStr(instanceRecordOf(map).name.in()) != mapName)
            continue;
        auto entity = allObjects().find(stringValue(map, "#RunTimeEntity"));
        if (entity == allObjects().end() || !boolValue(entity->second, "#attached"))
            return run;
        auto callback = entity->second.values.find("#callback");
        if (callback == entity->second.values.end())
            return run;
        IdlStubs::IRTEDebuggerCallback_ptr target = IdlStubs::IRTEDebuggerCallback::_nil();
        if (!(callback->second >>= target) || CORBA::is_nil(target))
            return run;
        run.entity = entity->first;
        run.callback = IdlStubs::IRTEDebuggerCallback::_duplicate(target);
        for (const std::string& key : entity->second.lists["#breakpoints"]) {
            const size_t colon = key.rfind(':');
            run.method = key.substr(0, colon);
            run.nodes.push_back(static_cast<CORBA::Long>(std::stol(key.substr(colon + 1))));
        }
        std::sort(run.nodes.begin(), run.nodes.end());
        return run;
    }
    return run;
}

void openStop(const std::string& entity, const std::string& context)
{
    std::lock_guard<std::mutex> lock(g_stopMutex);
    g_stops[{entity, context}] = false;
}

bool holdStop(const std::string& entity, const std::string& context, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_stopMutex);
    const auto key = std::make_pair(entity, context);
    const bool bReleased = g_stopChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = g_stops.find(key);
        return it == g_stops.end() || it->second;
    });
    g_stops.erase(key);
    return bReleased;
}

void releaseAllStops()
{
    std::lock_guard<std::mutex> lock(g_stopMutex);
    for (auto& stop : g_stops)
        stop.second = true;
    g_stopChanged.notify_all();
}

} // namespace simrepo
