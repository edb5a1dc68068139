// The monitoring side of the simulated server: see session_monitor.h.
#include "session_monitor.h"

#include "session.h"
#include "session_bodump.h"
#include "session_domainstate.h"
#include "simrequest.h"

#include <idlorb/wire.h>

#include <omniORB4/CORBA.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace simmonitor {
namespace {

// Answers the requests of a monitoring client from two tables, component states and scripted
// counters, both guarded by g_mutex. answer picks the reply by interface and then by operation,
// and wraps it in an Any for simargs::replyWith. State changes enter through
// collaborationRunChanged and componentStateChanged, which build a DomainMember and pass it to
// pushState, or through pushState directly; that updates g_states and queues the notice in one
// locked step. init must supply the adapter before references to the formatter or the monitor
// manager can be made.
constexpr const char* kEngine = "IDL:IdlStubs/IEngine:1.0";
constexpr const char* kDomainState = "IDL:IdlStubs/IDomainStateManager:1.0";
constexpr const char* kSession = "IDL:IdlStubs/IReposSession:1.0";
constexpr const char* kFormatter = "IDL:IdlStubs/IBOFormatter:1.0";

std::mutex g_mutex; // the states; held while a notice is queued, so that the order holds
// Keyed by component type and name, so components of different types may share a name. The map's
// order also makes the member lists come out sorted by type, then by name.
std::map<std::pair<CORBA::Long, std::string>, IdlStubs::DomainMember> g_states;
PortableServer::POA_var g_objects;
// IpollMonitors' counters: (kind, component name, counter) to value.
std::map<std::tuple<std::string, std::string, std::string>, std::string> g_counters;

// A counter's text that begins with '{' is a list of nested values,
// "{name:value,name:{...},...}" (a backslash takes the next character as it is);
// any other text is the value itself. Reads from text at pos; a list left
// open ends with the text.
void parseChildren(const std::string& text, size_t& pos, IdlStubs::MonitorValueChildren& children)
{
    // Reads up to one of the stop characters and leaves pos on it. A backslash that ends the text
    // has nothing to protect and is kept as it is.
    auto word = [&](const char* stops) {
        std::string out;
        while (pos < text.size() && std::strchr(stops, text[pos]) == nullptr) {
            if (text[pos] == '\\' && pos + 1 < text.size())
                ++pos;
            out += text[pos++];
        }
        return out;
    };
    // The caller must have pos on the opening brace. "{a:1,b:{c:2}}" gives a child a with value 1
    // and a child b without a value, which has a child c with value 2; pos ends behind the last
    // brace.
    ++pos; // '{'
    while (pos < text.size() && text[pos] != '}') {
        const CORBA::ULong n = children.length();
        children.length(n + 1);
        children[n].name = word(":,}").c_str();
        // The colon may be missing: "{a}" gives a child a with an empty value.
        if (pos < text.size() && text[pos] == ':')
            ++pos;
        if (pos < text.size() && text[pos] == '{')
            parseChildren(text, pos, children[n].children);
        else
            children[n].value = word(",}").c_str();
        if (pos < text.size() && text[pos] == ',')
            ++pos;
    }
    if (pos < text.size())
        ++pos; // '}'
}

void fillValue(const std::string& text, IdlStubs::MonitorValue& value)
{
    // A nested text fills the children and leaves the value empty, a plain one fills only the
    // value. Whatever follows the closing brace of the list is ignored.
    if (!text.empty() && text[0] == '{') {
        size_t pos = 0;
        parseChildren(text, pos, value.children);
        value.value = "";
    } else {
        value.value = text.c_str();
    }
}

// One value per counter asked, in the order asked.
CORBA::Any pollAnswer(CORBA::NVList_ptr args)
{
    // The caller holds g_mutex, as g_counters is read below.
    const std::string name = simargs::strArg(args, 0);
    const std::string kind = simargs::strArg(args, 1);
    // The extracted pointer refers to memory that the Any owns, so it must not be freed here.
    const IdlStubs::MonitorNameList* asked = nullptr;
    if (!(*args->item(2)->value() >>= asked) || asked == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    IdlStubs::MonitorValueSeq values;
    values.length(asked->length());
    for (CORBA::ULong i = 0; i < asked->length(); ++i) {
        const std::string counter = (*asked)[i].name.in();
        values[i].name = counter.c_str();
        // The key begins with the kind, while the request's arguments begin with the name. A
        // counter that was not set is answered with an empty value, not with an error.
        auto it = g_counters.find({kind, name, counter});
        fillValue(it != g_counters.end() ? it->second : std::string(), values[i]);
    }
    CORBA::Any a;
    a <<= values;
    return a;
}

CORBA::Object_ptr genericReference(const char* repoId, const char* name)
{
    // The object id carries the interface and the name, separated by a line feed. The reference is
    // made without activating a servant for it, and the caller must release it.
    PortableServer::ObjectId_var oid = PortableServer::string_to_ObjectId((std::string(repoId) + "\n" + name).c_str());
    return g_objects->create_reference_with_id(oid.in(), repoId);
}

CORBA::Any memberAny(const IdlStubs::DomainMember& member)
{
    CORBA::Any a;
    a <<= member;
    return a;
}

CORBA::Any membersAny(CORBA::Long kind, bool all)
{
    IdlStubs::DomainMemberSeq members;
    // The caller holds g_mutex. With all set, kind plays no part.
    for (const auto& [key, member] : g_states) {
        if (!all && key.first != kind)
            continue;
        const CORBA::ULong n = members.length();
        members.length(n + 1);
        members[n] = member;
    }
    CORBA::Any a;
    a <<= members;
    return a;
}

} // namespace

void init(PortableServer::POA_ptr objects)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The adapter is kept beyond this call, so it needs a reference of its own; shutdown releases
    // it.
    g_objects = PortableServer::POA::_duplicate(objects);
}

bool answer(const std::string& repositoryId, const std::string& /*objectName*/, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    const std::string op = request->operation();
    // An operation that no branch knows gives nullopt instead of an Any. g_mutex is taken only in
    // the branches that read the two tables.
    return simargs::replyWith(request, resultType, [&]() -> std::optional<CORBA::Any> {
        if (repositoryId == kEngine) {
            if (op == "IshutdownComplete") {
                CORBA::Any a;
                // An Any needs this wrapper for a boolean, because the C++ mapping does not
                // guarantee that CORBA::Boolean is a distinct type.
                a <<= CORBA::Any::from_boolean(true);
                return a;
            }
            if (op == "IgetBOFormatter") {
                CORBA::Object_var obj = genericReference(kFormatter, "formatter");
                // The reference was just made with this interface's id, so it is narrowed without
                // asking the object for its type.
                IdlStubs::IBOFormatter_var formatter = IdlStubs::IBOFormatter::_unchecked_narrow(obj.in());
                CORBA::Any a;
                a <<= formatter.in();
                return a;
            }
            if (op == "IgetMonitorManager") {
                CORBA::Object_var obj = genericReference("IDL:IdlStubs/IMonitorManager:1.0", "monitors");
                IdlStubs::IMonitorManager_var manager = IdlStubs::IMonitorManager::_unchecked_narrow(obj.in());
                CORBA::Any a;
                a <<= manager.in();
                return a;
            }
            if (op == "IfreeMemory") {
                CORBA::Any a;
                // The cast fixes the type that the Any records; a bare 0 would go in as another
                // integer type or be ambiguous.
                a <<= static_cast<CORBA::LongLong>(0);
                return a;
            }
            return std::nullopt;
        }
        if (repositoryId == "IDL:IdlStubs/IMonitorManager:1.0" && op == "IpollMonitors") {
            std::lock_guard<std::mutex> lock(g_mutex);
            return pollAnswer(args);
        }
        if (repositoryId == kFormatter && op == "Isave") {
            const CORBA::WChar* text = nullptr;
            if (!(*args->item(0)->value() >>= text) || text == nullptr)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            // The objects' attributes are named by the definitions that the
            // failed events' business objects carry.
            const std::string dumped = simbodump::dumpOf(idlorb::toUtf8(text), simsession::failedEventBusObjs());
            // The _var frees this string at the end of the branch; the insertion into the Any
            // makes its own copy.
            CORBA::WString_var dump = idlorb::dupWideUtf8(dumped);
            CORBA::Any a;
            a <<= dump.in();
            return a;
        }
        if (repositoryId == kFormatter && op == "Iload") {
            const CORBA::WChar* text = nullptr;
            if (!(*args->item(0)->value() >>= text) || text == nullptr)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            const std::optional<std::string> record = simbodump::recordOf(idlorb::toUtf8(text));
            if (!record)
                throw simargs::ServerError{"the text is no business object dump", 3200};
            CORBA::WString_var form = idlorb::dupWideUtf8(*record);
            CORBA::Any a;
            a <<= form.in();
            return a;
        }
        if (repositoryId == kSession) {
            // The lists a monitoring client reads that the repository keeps
            // nothing for: empty unless a test scripts them.
            if (op == "IgetAllMercatorMapNames") {
                CORBA::Any a;
                a <<= IdlStubs::stringSeq();
                return a;
            }
            if (op == "IgetRelationshipDefinitionDescriptions") {
                CORBA::Any a;
                a <<= IdlStubs::RelationshipDefinitionInstanceAttributeArray();
                return a;
            }
            return std::nullopt;
        }
        // From here on the request is one for the domain state manager, and its answers all come
        // from g_states.
        if (repositoryId != kDomainState)
            return std::nullopt;
        std::lock_guard<std::mutex> lock(g_mutex);
        if (op == "IgetMembers")
            return membersAny(simargs::longArg(args, 0), false);
        if (op == "IgetAllMembers")
            return membersAny(0, true);
        if (op == "IgetMember" || op == "IgetMemberIgnoreVersion") {
            const std::string name = simargs::strArg(args, 0);
            // IgetMember has the kind at index 2, the other operation at index 1. Argument 1 of
            // IgetMember is not looked at, so it has no influence on which member is found.
            const CORBA::Long kind = simargs::longArg(args, op == "IgetMember" ? 2 : 1);
            auto it = g_states.find({kind, name});
            if (it == g_states.end())
                throw simargs::ServerError{"no component " + name + " of that kind", 2101};
            return memberAny(it->second);
        }
        return std::nullopt;
    });
}

void pushState(const IdlStubs::DomainMember& member, bool deleted)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // simdomain::push takes the notifier's lock while this one is held, so nothing may take the
    // two in the opposite order. A delete of a component that is not recorded still queues its
    // notice.
    const std::pair<CORBA::Long, std::string> key{member.componentType, member.name.in()};
    if (deleted)
        g_states.erase(key);
    else
        g_states[key] = member;
    simdomain::push(member, deleted);
}

void collaborationRunChanged(const std::string& name, CORBA::Long runState)
{
    IdlStubs::DomainMember member{};
    member.name = name.c_str();
    member.version = "1.0.0";
    // The type is part of the key in g_states, so with this fixed value each change of a
    // collaboration replaces its former state.
    member.componentType = 1;
    member.note = "";
    // An unloaded collaboration is stopped, not gone: the repository still
    // has it and a client may start it again.
    member.status = runState == 1 ? 4 : runState == 0 ? 8 : 6;
    // Must split the run states exactly as the status above does: 1 gives 4 and "active", 0 gives
    // 8 and "paused", and both -1 and -9999 give 6 and "inactive".
    const char* text = runState == 1 ? "active" : runState == 0 ? "paused" : "inactive";
    member.statusText = idlorb::dupWideUtf8(text);
    pushState(member, false);
}

void componentStateChanged(const std::string& name, const std::string& version, CORBA::Long componentType,
                           CORBA::Long status, const std::string& statusText)
{
    IdlStubs::DomainMember member{};
    member.name = name.c_str();
    member.version = version.c_str();
    member.componentType = componentType;
    member.note = "";
    member.status = status;
    member.statusText = idlorb::dupWideUtf8(statusText);
    pushState(member, false);
}

void setCounter(const std::string& name, const std::string& kind, const std::string& counter, const std::string& value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A second call for the same counter replaces its value. The text is stored unparsed; a nested
    // list is taken apart when it is polled.
    g_counters[{kind, name, counter}] = value;
}

void reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // g_objects is left alone, so references can still be made after a reset.
    g_states.clear();
    g_counters.clear();
}

void shutdown() noexcept
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_objects = PortableServer::POA::_nil();
}

} // namespace simmonitor
