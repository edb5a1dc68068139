// The monitoring side of the simulated server: see session_monitor.h.
#include "session_monitor.h"

#include "session.h"
#include "simrequest.h"

#include <idlorb/wire.h>

#include <omniORB4/CORBA.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace simmonitor {
namespace {

constexpr const char* kEngine = "IDL:IdlStubs/IEngine:1.0";
constexpr const char* kDomainState = "IDL:IdlStubs/IDomainStateManager:1.0";
constexpr const char* kSession = "IDL:IdlStubs/IReposSession:1.0";
constexpr const char* kFormatter = "IDL:IdlStubs/IBOFormatter:1.0";
constexpr const char* kDumpHeading = "Business object dump\n";
// A listener that does not take a notice within this time is given up on for it.
constexpr CORBA::ULong kPushTimeoutMs = 3000;

struct Notice {
    IdlStubs::DomainMember member;
    bool deleted = false;
};

std::mutex g_mutex; // the states and the queue
std::condition_variable g_changed;
std::map<std::pair<CORBA::Long, std::string>, IdlStubs::DomainMember> g_states;
std::deque<Notice> g_queue;
bool g_stop = false;
std::thread g_pusher;
PortableServer::POA_var g_objects;

void deliver(const Notice& notice)
{
    for (const IdlStubs::DomainStateListener& listener : simsession::listeners()) {
        try {
            CORBA::Object_var copy = CORBA::Object::_duplicate(listener.id.callback.in());
            IdlStubs::IDomainStateCallback_var callback = IdlStubs::IDomainStateCallback::_narrow(copy.in());
            if (CORBA::is_nil(callback.in()))
                continue;
            omniORB::setClientCallTimeout(callback.in(), kPushTimeoutMs);
            if (notice.deleted)
                callback->InotifyDeleteCallback(notice.member);
            else
                callback->InotifyCallback(notice.member);
        } catch (const CORBA::Exception&) {
            // a listener that went is not the others' concern
        }
    }
}

void pusherLoop()
{
    for (;;) {
        Notice notice;
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            g_changed.wait(lock, [] { return g_stop || !g_queue.empty(); });
            if (g_stop)
                return;
            notice = g_queue.front();
            g_queue.pop_front();
        }
        deliver(notice);
    }
}

CORBA::Object_ptr genericReference(const char* repoId, const char* name)
{
    PortableServer::ObjectId_var oid = PortableServer::string_to_ObjectId((std::string(repoId) + "\n" + name).c_str());
    return g_objects->create_reference_with_id(oid.in(), repoId);
}

// The formatter's dump of a business object's string form: a heading,
// then one field a line (the string form separates its fields with '|').
std::string dumpText(const std::string& busObj)
{
    std::string dump = kDumpHeading;
    for (char c : busObj)
        dump += c == '|' ? '\n' : c;
    return dump;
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
    g_objects = PortableServer::POA::_duplicate(objects);
    g_stop = false;
    g_pusher = std::thread(pusherLoop);
}

bool answer(const std::string& repositoryId, const std::string& /*objectName*/, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    const std::string op = request->operation();
    return simargs::replyWith(request, resultType, [&]() -> std::optional<CORBA::Any> {
        if (repositoryId == kEngine) {
            if (op == "IshutdownComplete") {
                CORBA::Any a;
                a <<= CORBA::Any::from_boolean(true);
                return a;
            }
            if (op == "IgetBOFormatter") {
                CORBA::Object_var obj = genericReference(kFormatter, "formatter");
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
                a <<= static_cast<CORBA::LongLong>(0);
                return a;
            }
            return std::nullopt;
        }
        if (repositoryId == kFormatter && op == "Isave") {
            const CORBA::WChar* text = nullptr;
            if (!(*args->item(0)->value() >>= text) || text == nullptr)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            CORBA::WString_var dump = idlorb::dupWideUtf8(dumpText(idlorb::toUtf8(text)));
            CORBA::Any a;
            a <<= dump.in();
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
        if (repositoryId != kDomainState)
            return std::nullopt;
        std::lock_guard<std::mutex> lock(g_mutex);
        if (op == "IgetMembers")
            return membersAny(simargs::longArg(args, 0), false);
        if (op == "IgetAllMembers")
            return membersAny(0, true);
        if (op == "IgetMember" || op == "IgetMemberIgnoreVersion") {
            const std::string name = simargs::strArg(args, 0);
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
    const std::pair<CORBA::Long, std::string> key{member.componentType, member.name.in()};
    if (deleted)
        g_states.erase(key);
    else
        g_states[key] = member;
    g_queue.push_back(Notice{member, deleted});
    g_changed.notify_all();
}

void collaborationRunChanged(const std::string& name, CORBA::Long runState)
{
    IdlStubs::DomainMember member{};
    member.name = name.c_str();
    member.version = "1.0.0";
    member.componentType = 1;
    member.note = "";
    const bool unloaded = runState == -9999;
    member.status = runState == 1 ? 4 : runState == 0 ? 8 : 6;
    const char* text = unloaded ? "unloaded" : runState == 1 ? "active" : runState == 0 ? "paused" : "inactive";
    member.statusText = idlorb::dupWideUtf8(text);
    pushState(member, unloaded);
}

void reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_states.clear();
    g_queue.clear();
}

void shutdown() noexcept
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stop = true;
        g_changed.notify_all();
    }
    // A push in progress ends within its call time-out.
    if (g_pusher.joinable())
        g_pusher.join();
    g_objects = PortableServer::POA::_nil();
}

} // namespace simmonitor
