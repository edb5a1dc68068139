// The simulated server's domain-state notices: see session_domainstate.h.
#include "session_domainstate.h"

#include "session.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simdomain {
namespace {

// Hands component state notices to the registered listeners from a background thread, so that
// whoever queues a notice never waits for a remote call. push appends to g_queue under g_mutex and
// wakes loop, which takes the oldest notice, asks the session for its listeners and calls deliver
// for each one that admits accepts. deliver makes the remote call and journals it afterwards.
// reset empties the queue and raises g_generation, which cuts off the notice being delivered. init
// must run before notices can go out, and shutdown ends the thread.
constexpr const char* kDomainCallback = "IDL:IdlStubs/IDomainStateCallback:1.0";
// A listener that does not answer a notice within this time is given up on.
constexpr CORBA::ULong kCallbackTimeoutMs = 3000;
// How long shutdown waits for the thread to finish its current notice.
constexpr auto kJoinTimeout = std::chrono::seconds(7);

std::function<void(const SimControl::Call&)> g_journal;
std::mutex g_mutex; // everything below
// Serves two waits: loop waits on it for a notice or the stop, shutdown for g_done. Hence
// notify_all throughout, as notify_one could wake the wrong waiter.
std::condition_variable g_changed;
struct Notice {
    IdlStubs::DomainMember member;
    bool deleted = false;
};
std::deque<Notice> g_queue;
// Each reset starts a new generation: a delivery begun before it is not
// journalled into the next test's journal.
unsigned long long g_generation = 0;
bool g_stop = false;
bool g_done = false;
std::thread g_thread;

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool admits(const IdlStubs::DomainStateListenerId& id, const IdlStubs::DomainMember& m)
{
    const std::string name = id.memberName.in() ? id.memberName.in() : "";
    return (name.empty() || name == m.name.in()) &&
           (id.componentType == IdlStubs::ALL_COMPONENT_TYPES || id.componentType == m.componentType) &&
           (id.status == IdlStubs::ALL_STATUS || id.status == m.status);
}

// Called without g_mutex, so push and reset are not held up by a slow listener; the lock is taken
// at the end, for the journal alone.
void deliver(unsigned long long generation, const IdlStubs::DomainStateListener& listener, const Notice& notice)
{
    const IdlStubs::DomainMember& member = notice.member;
    const char* operation = notice.deleted ? "InotifyDeleteCallback" : "InotifyCallback";
    const long long started = nowUs();
    std::string outcome;
    try {
        // The _var releases its reference when it goes out of scope, so it needs one of its own
        // beside the listener's.
        IdlStubs::IDomainStateCallback_var callback =
            IdlStubs::IDomainStateCallback::_duplicate(listener.id.callback.in());
        omniORB::setClientCallTimeout(callback.in(), kCallbackTimeoutMs);
        if (notice.deleted)
            callback->InotifyDeleteCallback(member);
        else
            callback->InotifyCallback(member);
    } catch (const CORBA::Exception& e) {
        // An empty outcome means the call succeeded; a failure is journalled under the exception's
        // name and goes no further, so the next listener still gets the notice.
        outcome = e._name();
    }
    SimControl::Call call;
    call.objectName = CORBA::string_dup("<callback>");
    call.repositoryId = CORBA::string_dup(kDomainCallback);
    call.operation = CORBA::string_dup(operation);
    call.args.length(1);
    call.args[0] <<= member;
    call.finished = true;
    call.startedUs = started;
    call.finishedUs = nowUs();
    call.outcome = CORBA::string_dup(outcome.c_str());
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_journal && generation == g_generation)
        g_journal(call);
}

void loop()
{
    for (;;) {
        Notice notice;
        unsigned long long generation = 0;
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            g_changed.wait(lock, [] { return g_stop || !g_queue.empty(); });
            // The stop wins over waiting notices: whatever is still queued is not delivered.
            if (g_stop)
                break;
            notice = g_queue.front();
            g_queue.pop_front();
            // Read under the same lock as the pop, so a reset that comes later is sure to show as
            // a difference.
            generation = g_generation;
        }
        for (const IdlStubs::DomainStateListener& listener : simsession::listeners()) {
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                // Checked again before each listener, so a stop or a reset takes effect after at
                // most one more remote call.
                if (g_stop || generation != g_generation)
                    break;
            }
            if (!CORBA::is_nil(listener.id.callback.in()) && admits(listener.id, notice.member))
                deliver(generation, listener, notice);
        }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_done = true;
    g_changed.notify_all();
}

} // namespace

void init(std::function<void(const SimControl::Call&)> journal)
{
    g_journal = std::move(journal);
    g_stop = false;
    g_done = false;
    g_thread = std::thread(loop);
}

void push(const IdlStubs::DomainMember& member, bool deleted)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(Notice{member, deleted});
    g_changed.notify_all();
}

void reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
    ++g_generation;
}

void shutdown() noexcept
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stop = true;
        g_changed.notify_all();
    }
    if (!g_thread.joinable())
        return;
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        // The flag is tested under the lock, so a thread that finished before this wait began is
        // noticed too.
        done = g_changed.wait_for(lock, kJoinTimeout, [] { return g_done; });
    }
    if (done) {
        g_thread.join();
    } else {
        std::fprintf(stderr, "SimServer: the domain-state notifier did not finish in time; left behind\n");
        // A std::thread destroyed while still joinable terminates the process, so a late thread
        // has to be detached.
        g_thread.detach();
    }
}

} // namespace simdomain
