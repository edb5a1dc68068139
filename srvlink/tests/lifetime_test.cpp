// Taking callbacks out of service: a call that arrives after deactivation
// fails cleanly with OBJECT_NOT_EXIST, and deactivation waits for a call
// still running in the servant before the servant and its owner's data go.
#include "callbacktestutil.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzrtedebuggercallback.h>
#include <srvlink2/monitorexportcallback.h>
#include <srvlink2/updatecallback.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace srvlink2;

using LifetimeTest = cbtest::ServerTest;

// Each test activates a servant through a CallbackService, has the simulated server call it, and
// destroys the service before or during that call. The reference from NewReference outlives the
// service, so the server can still call through it, and the recorded outcome tells how the call
// ended: empty when it completed. Where a call is running, a second thread destroys the service
// while the test thread follows the servant through its mutex, condition variable and flags. An
// owner is freed only after its service, since the servant holds a plain pointer to it.
TEST_F(LifetimeTest, ACallAfterDeactivationGetsObjectNotExist)
{
    IdlStubs::DomainMember member;
    member.name = CORBA::string_dup("m");
    member.version = CORBA::string_dup("");
    member.componentType = 1;
    member.statusText = CORBA::wstring_dup(reinterpret_cast<const CORBA::WChar*>(L""));
    member.note = CORBA::string_dup("");
    member.status = 4;
    CORBA::Any memberAny;
    memberAny <<= member;
    SimControl::AnySeq breakpoint;
    // The server builds the IbreakpointEvent call from these values: seven texts at 0 to 6 and a
    // long at 7.
    breakpoint.length(8);
    for (CORBA::ULong i = 0; i < 7; ++i)
        breakpoint[i] <<= "t";
    breakpoint[7] <<= CORBA::Long(1);

    // One route by which a callback reference reaches the server, and the callback the server then
    // makes on it.
    struct Case {
        const char* repositoryId;
        const char* operation;
        // Zero-based position of the argument that carries the reference: 1 for
        // IsubscribeUpdate("id", ref), 0 for IaddListener, where it sits inside the listener
        // structure.
        CORBA::Long argIndex;
        const char* callbackOperation;
        SimControl::AnySeq callbackArgs;
        // Makes the servant's owner and its service (owner first, so the
        // service goes first).
        std::function<void(std::unique_ptr<cbtest::DataManager>&, std::unique_ptr<CallbackActivation>&)> make;
        // Hands the stale reference to the server.
        std::function<void(CORBA::Object_ptr server, CORBA::Object_ptr callback)> call;
    };
    // Only the first case creates an owner; in the other two it stays null and resetting it does
    // nothing.
    const Case cases[] = {
        {"IDL:IdlStubs/IReposSession:1.0",
         "IsubscribeUpdate",
         1,
         "IgetClientID",
         {},
         [](auto& owner, auto& service) {
             owner = std::make_unique<cbtest::DataManager>();
             service = std::make_unique<CallbackService<UpdateCallback>>(owner.get());
         },
         [](CORBA::Object_ptr server, CORBA::Object_ptr cb) {
             IdlStubs::IReposSession_var s = IdlStubs::IReposSession::_narrow(server);
             // The servant is already gone here. An unchecked narrow does not contact the object,
             // whereas _narrow may ask it for its type and fail before the server ever gets the
             // reference.
             IdlStubs::IobjectUpdateCallback_var r = IdlStubs::IobjectUpdateCallback::_unchecked_narrow(cb);
             s->IsubscribeUpdate("id", r.in());
         }},
        {"IDL:IdlStubs/IRunTimeEntity:1.0", "IdebugAttach", 1, "IbreakpointEvent", breakpoint,
         [](auto&, auto& service) { service = std::make_unique<CallbackService<CRZRTEDebuggerCallback>>(); },
         [](CORBA::Object_ptr server, CORBA::Object_ptr cb) {
             IdlStubs::IRunTimeEntity_var e = IdlStubs::IRunTimeEntity::_narrow(server);
             IdlStubs::IRTEDebuggerCallback_var r = IdlStubs::IRTEDebuggerCallback::_unchecked_narrow(cb);
             e->IdebugAttach("n", r.in());
         }},
        {"IDL:IdlStubs/IDomainStateManager:1.0", "IaddListener", 0, "InotifyCallback", cbtest::anySeq({memberAny}),
         [](auto&, auto& service) { service = std::make_unique<CallbackService<MonitorExportCallBack>>(nullptr); },
         [](CORBA::Object_ptr server, CORBA::Object_ptr cb) {
             IdlStubs::IDomainStateManager_var m = IdlStubs::IDomainStateManager::_narrow(server);
             IdlStubs::DomainStateListener listener;
             listener.id.memberName = CORBA::string_dup("");
             listener.id.memberVersion = CORBA::string_dup("");
             listener.id.callback = IdlStubs::IDomainStateCallback::_unchecked_narrow(cb);
             listener.label = CORBA::string_dup("");
             m->IaddListener(listener);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callbackOperation);
        cbtest::control()->reset();
        // Declared before the service, so that the service is destroyed first even when an
        // assertion leaves the loop body early.
        std::unique_ptr<cbtest::DataManager> owner;
        std::unique_ptr<CallbackActivation> service;
        c.make(owner, service);
        service->Activate();
        // Has to be taken while the service is active: once deactivation has begun, NewReference
        // gives nil.
        CORBA::Object_var stale = service->NewReference();
        ASSERT_FALSE(CORBA::is_nil(stale.in()));
        // The servant goes first, then what it points to.
        service.reset();
        owner.reset();

        CORBA::Object_var server =
            cbtest::scriptedObject(c.repositoryId, c.operation, c.argIndex, c.callbackOperation, c.callbackArgs);
        c.call(server.in(), stale.in());
        const auto calls = cbtest::waitCallbacks(c.callbackOperation, 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_STREQ(calls[0].outcome.in(), "OBJECT_NOT_EXIST");
    }
}

// The owner's data that the servant uses while it runs.
struct ConsoleOwner {
    // Written as the last step of a console call, so its value shows that the call ran to its end
    // while the owner still existed.
    std::string lastText;
};

// A debugger callback whose console call blocks until the test lets it go,
// then writes into its owner's data.
class BlockingDebuggerCallback : public CRZRTEDebuggerCallback {
public:
    explicit BlockingDebuggerCallback(ConsoleOwner* owner) : m_owner(owner) {}
    void IprintToConsole(const char* execContext, const char* source, const char* text) override
    {
        CRZRTEDebuggerCallback::IprintToConsole(execContext, source, text);
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the test set the flag. After 10 s the call goes
        // on unreleased, so a test that fails early does not block it forever.
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
        m_owner->lastText = text;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;

private:
    ConsoleOwner* m_owner;
};

TEST_F(LifetimeTest, DeactivationWaitsForTheCallInProgress)
{
    auto owner = std::make_unique<ConsoleOwner>();
    auto service = std::make_unique<CallbackService<BlockingDebuggerCallback>>(owner.get());
    BlockingDebuggerCallback& servant = service->GetServant();
    service->Activate();
    CORBA::Object_var ref = service->NewReference();
    CORBA::Object_var obj = cbtest::scriptedObject(
        "IDL:IdlStubs/IRunTimeEntity:1.0", "IdebugAttach", 1, "IprintToConsole",
        cbtest::anySeq({cbtest::anyText("ctx"), cbtest::anyText("src"), cbtest::anyText("last words")}));
    IdlStubs::IRunTimeEntity_var entity = IdlStubs::IRunTimeEntity::_narrow(obj.in());
    IdlStubs::IRTEDebuggerCallback_var typed = IdlStubs::IRTEDebuggerCallback::_unchecked_narrow(ref.in());
    // The attach has to return while the callback is still blocked, because this same thread
    // releases it further down.
    entity->IdebugAttach("n", typed.in());
    {
        std::unique_lock lock(servant.mutex);
        // Without this wait the service could be gone before the call arrives, and the test would
        // see a late call instead of a running one.
        ASSERT_TRUE(servant.changed.wait_for(lock, std::chrono::seconds(20), [&] { return servant.entered; }));
    }

    std::atomic<bool> destroyed{false};
    // The reset blocks until the call ends, so it needs its own thread; on this one it would keep
    // the release below from being reached.
    std::thread closer([&] {
        service.reset();
        destroyed = true;
    });
    // Gives the closer time to reach the deactivation, and a premature free time to show, well
    // within the servant's own 10 s limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(destroyed.load()) << "the servant is not freed while a call runs in it";
    {
        // Flag and notification both happen under the lock. The callback needs the mutex to leave
        // its wait, so it cannot return, and the servant cannot be freed, before the notification
        // is done.
        std::lock_guard lock(servant.mutex);
        servant.released = true;
        servant.changed.notify_all();
    }
    closer.join();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(owner->lastText, "last words");
    owner.reset();

    const auto calls = cbtest::waitCallbacks("IprintToConsole", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].outcome.in(), "") << "the call in progress completes";

    // The same reference afterwards: no object.
    entity->IdebugAttach("n", typed.in());
    // The records add up within a test: index 0 is the call that completed, index 1 the late one.
    const auto late = cbtest::waitCallbacks("IprintToConsole", 2);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_STREQ(late[1].outcome.in(), "OBJECT_NOT_EXIST");
}

// A debugger callback whose console call, once deactivation has begun,
// re-enters the service that deactivates it, then writes into its owner's
// data: deactivation holds no lock while it waits, so the call finishes.
class ReenteringDebuggerCallback : public CRZRTEDebuggerCallback {
public:
    explicit ReenteringDebuggerCallback(ConsoleOwner* owner) : m_owner(owner) {}
    void IprintToConsole(const char*, const char*, const char* text) override
    {
        {
            // Held just for the flag: the test needs this mutex to return from its own wait, which
            // must happen before it starts the deactivation that the loop below looks for.
            std::lock_guard lock(mutex);
            entered = true;
            changed.notify_all();
        }
        // Bounded: 5 s at most, far below the deactivation's own bound.
        for (int i = 0; i < 500 && !reentry(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Also reached when the loop runs out, so the text alone does not prove that the re-entry
        // saw the deactivation; the test's time limit does.
        m_owner->lastText = text;
    }
    // True once the deactivation is seen through the re-entry.
    std::function<bool()> reentry;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;

private:
    ConsoleOwner* m_owner;
};

TEST_F(LifetimeTest, ACallThatReentersItsServiceDuringDeactivationCompletesWithoutAStall)
{
    using Service = CallbackService<ReenteringDebuggerCallback>;
    struct Case {
        const char* name;
        // Returns true as soon as the deactivation shows by this route: the service no longer
        // active, a nil new reference, or the object reported as non-existent.
        std::function<bool(Service&, CORBA::Object_ptr self)> reentry;
    } cases[] = {
        {"asks whether it is active", [](Service& service, CORBA::Object_ptr) { return !service.IsActive(); }},
        {"asks for a new reference",
         [](Service& service, CORBA::Object_ptr) {
             CORBA::Object_var ref = service.NewReference();
             return CORBA::is_nil(ref.in());
         }},
        {"calls its own object", [](Service&, CORBA::Object_ptr self) { return self->_non_existent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one recorded call of the same operation, so the records of the
        // case before must not remain.
        cbtest::control()->reset();
        auto owner = std::make_unique<ConsoleOwner>();
        auto service = std::make_unique<Service>(owner.get());
        ReenteringDebuggerCallback& servant = service->GetServant();
        service->Activate();
        CORBA::Object_var ref = service->NewReference();
        // Set before the attach, since the callback may run right after it and calling an empty
        // function throws. The raw service pointer is captured because reset() clears the
        // unique_ptr before it deletes the service, so reading the service through it during the
        // call would give null.
        servant.reentry = [&c, s = service.get(), self = ref.in()] { return c.reentry(*s, self); };
        CORBA::Object_var obj = cbtest::scriptedObject(
            "IDL:IdlStubs/IRunTimeEntity:1.0", "IdebugAttach", 1, "IprintToConsole",
            cbtest::anySeq({cbtest::anyText("ctx"), cbtest::anyText("src"), cbtest::anyText("re-entered")}));
        IdlStubs::IRunTimeEntity_var entity = IdlStubs::IRunTimeEntity::_narrow(obj.in());
        IdlStubs::IRTEDebuggerCallback_var typed = IdlStubs::IRTEDebuggerCallback::_unchecked_narrow(ref.in());
        entity->IdebugAttach("n", typed.in());
        {
            std::unique_lock lock(servant.mutex);
            ASSERT_TRUE(servant.changed.wait_for(lock, std::chrono::seconds(20), [&] { return servant.entered; }));
        }

        // The owner closes on another thread while the call runs.
        std::chrono::steady_clock::duration took{};
        std::thread closer([&] {
            const auto start = std::chrono::steady_clock::now();
            service.reset();
            // Written by the closer and read only after the join, so it needs no lock.
            took = std::chrono::steady_clock::now() - start;
        });
        closer.join();
        // A re-entry that never sees the deactivation keeps the call looping for 500 times 10 ms,
        // about 5 s, and so breaks the 2 s limit.
        EXPECT_LT(took, std::chrono::seconds(2)) << "deactivation stalled on the call that re-entered it";
        EXPECT_EQ(owner->lastText, "re-entered") << "the call finished before its servant went";
        owner.reset();
        const auto calls = cbtest::waitCallbacks("IprintToConsole", 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_STREQ(calls[0].outcome.in(), "") << "the call completes normally";
    }
}

} // namespace
