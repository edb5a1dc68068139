// The ORB layer without a server: start-up arguments and code set, settings,
// transport rules, the failure helper, shutdown and servant deactivation.

#include <idlorb/fault.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <win/registry.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(OrbArguments, TheOldOrbsOptionsAreDroppedAndOthersKept)
{
    // An old option goes together with its value, but a following word that starts with a dash is
    // not taken for a value, so "-x" survives. An option at the very end without a value is
    // dropped alone, and an empty list stays empty.
    struct Case {
        Args in;
        Args out;
    } cases[] = {
        {{"Tool.exe", "-ORBbackCompat", "1", "-ORBnullString", "1"}, {"Tool.exe"}},
        {{"tool", "-ORBtraceLevel", "5", "-ORBbackCompat", "1"}, {"tool", "-ORBtraceLevel", "5"}},
        {{"tool", "-ORBnullString"}, {"tool"}},
        {{"tool", "-ORBbackCompat", "-x"}, {"tool", "-x"}},
        {{"-ORBbackCompat", "file"}, {"-ORBbackCompat", "file"}}, // the program's own name stays
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idlorb::filterOrbArguments(c.in), c.out);
}

TEST(OrbSettings, TransportRulesFollowTheCallbackClientsSetting)
{
    // With no clients set, the rules admit localhost and the host found in the name service
    // address, without version prefix or port; a localhost address adds no second rule and an IOR
    // adds none at all. With clients set, they replace both, so host "h" gets no rule. "* none"
    // closes each list except the one where "*" already admits everyone.
    struct Case {
        const char* clients;
        const char* nameService;
        Args rules;
    } cases[] = {
        {"", "corbaloc::10.0.0.5:2809/NameService", {"localhost unix,tcp,ssl", "10.0.0.5 unix,tcp,ssl", "* none"}},
        {"",
         "corbaloc::1.2@server.example:2809/NameService",
         {"localhost unix,tcp,ssl", "server.example unix,tcp,ssl", "* none"}},
        {"", "corbaloc:iiop:localhost:2809/NameService", {"localhost unix,tcp,ssl", "* none"}},
        {"", "IOR:0000", {"localhost unix,tcp,ssl", "* none"}},
        {"127.0.0.1, 10.1.0.0/255.255.0.0",
         "corbaloc::h:1/NameService",
         {"127.0.0.1 unix,tcp,ssl", "10.1.0.0/255.255.0.0 unix,tcp,ssl", "* none"}},
        {"*", "corbaloc::h:1/NameService", {"* unix,tcp,ssl"}},
    };
    for (const Case& c : cases) {
        idlorb::OrbSettings s;
        s.callbackClients = c.clients;
        s.nameService = c.nameService;
        EXPECT_EQ(idlorb::serverTransportRules(s), c.rules) << c.clients << " / " << c.nameService;
    }
}

void setString(HKEY key, const char* name, const std::string& value)
{
    // A REG_SZ value is stored with its terminating null, hence size() + 1. A failed ASSERT leaves
    // this helper but not the test that called it.
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
}

TEST(OrbSettings, AreReadFromTheRegistryWithDefaultsForMissingValues)
{
    // Values left from an earlier run would hide the defaults, so the key is deleted before the
    // first load, and again at the end to leave nothing for later tests.
    RegDeleteTreeA(HKEY_CURRENT_USER, idlorb::kSettingsKey);
    idlorb::OrbSettings defaults = idlorb::loadSettings();
    EXPECT_EQ(defaults.nameService, idlorb::kDefaultNameService);
    EXPECT_EQ(defaults.callbackClients, "");
    EXPECT_EQ(defaults.connectTimeoutMs, 10000u);
    EXPECT_EQ(defaults.callTimeoutMs, 60000u);

    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    setString(key, "NameService", "corbaloc::ns.example:2809/NameService");
    setString(key, "CallbackClients", "10.0.0.7");
    setString(key, "CallbackEndPoint", "giop:tcp:127.0.0.1:");
    // The time-outs are stored as REG_DWORD, unlike the strings above. Both values differ from the
    // defaults of 10000 and 60000, so a setting that was not read cannot pass unnoticed.
    DWORD timeout = 2500;
    ASSERT_EQ(
        RegSetValueExA(key, "ConnectTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&timeout), sizeof(timeout)),
        ERROR_SUCCESS);
    DWORD callTimeout = 4000;
    ASSERT_EQ(RegSetValueExA(key, "CallTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&callTimeout),
                             sizeof(callTimeout)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    idlorb::OrbSettings s = idlorb::loadSettings();
    EXPECT_EQ(s.nameService, "corbaloc::ns.example:2809/NameService");
    EXPECT_EQ(s.callbackClients, "10.0.0.7");
    EXPECT_EQ(s.callbackEndPoint, "giop:tcp:127.0.0.1:");
    EXPECT_EQ(s.connectTimeoutMs, 2500u);
    EXPECT_EQ(s.callTimeoutMs, 4000u);
    RegDeleteTreeA(HKEY_CURRENT_USER, idlorb::kSettingsKey);
}

TEST(OrbCodeSet, LocaleCharacterSetsMapToTheOrbsNames)
{
    // Spellings with and without dashes lead to one ORB name. ANSI_X3.4-1968 is plain ASCII, which
    // UTF-8 contains, so it maps to UTF-8. An empty result means there is no ORB name for the set.
    struct Case {
        const char* codeset;
        const char* orbName;
    } cases[] = {
        {"UTF-8", "UTF-8"},
        {"utf8", "UTF-8"},
        {"ANSI_X3.4-1968", "UTF-8"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"iso88591", "ISO-8859-1"},
        {"ISO-8859-15", "ISO-8859-15"},
        {"CP1252", "windows-1252"},
        {"windows-1250", "windows-1250"},
        {"ISO-8859-17", ""},
        {"EUC-JP", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idlorb::orbCharCodeSetName(c.codeset), c.orbName) << c.codeset;
}

// The value of an ORB_init option, or "<none>".
std::string optionValue(const std::vector<std::pair<std::string, std::string>>& opts, const std::string& name)
{
    for (const auto& [n, v] : opts) {
        if (n == name)
            return v;
    }
    // A marker instead of an empty string keeps a missing option apart from one that is present
    // with an empty value.
    return "<none>";
}

TEST(OrbSettings, ConnectsAndCallsAreBoundedUnlessTheirSettingIsZero)
{
    // A time-out of zero means no limit and is expressed by leaving the option out, not by passing
    // "0".
    const struct {
        unsigned long connectMs;
        unsigned long callMs;
        const char* connect;
        const char* call;
    } cases[] = {
        {10000, 60000, "10000", "60000"},
        {2500, 1500, "2500", "1500"},
        {0, 0, "<none>", "<none>"},
    };
    for (const auto& c : cases) {
        idlorb::OrbSettings s;
        s.connectTimeoutMs = c.connectMs;
        s.callTimeoutMs = c.callMs;
        const auto opts = idlorb::orbInitOptions({"tool"}, s, "UTF-8");
        EXPECT_EQ(optionValue(opts, "clientConnectTimeOutPeriod"), c.connect) << c.connectMs;
        EXPECT_EQ(optionValue(opts, "clientCallTimeOutPeriod"), c.call) << c.callMs;
        // 67108864 is 64 * 1024 * 1024 bytes. The limit is expected in every case, also when both
        // time-outs are zero.
        EXPECT_EQ(optionValue(opts, "giopMaxMsgSize"), "67108864") << "past omniORB's 2 MB";
    }
}

TEST(OrbSettings, AProbeWaitsTheShorterOfTheTwoTimeOuts)
{
    // The time-outs are shared by the whole process, so the values found here are put back at the
    // end of the test.
    const idlorb::Timeouts before = idlorb::timeouts();
    const struct {
        idlorb::Timeouts set;
        // Zero means unlimited and must not win as the smaller number: {0, 1500} gives 1500 and
        // {10000, 0} gives 10000. The probe is unlimited only when both are zero.
        unsigned long probe;
    } cases[] = {
        {{10000, 60000}, 10000}, {{10000, 1500}, 1500}, {{0, 1500}, 1500}, {{10000, 0}, 10000}, {{0, 0}, 0},
    };
    for (const auto& c : cases) {
        idlorb::setTimeouts(c.set);
        EXPECT_EQ(idlorb::timeouts().connectMs, c.set.connectMs);
        EXPECT_EQ(idlorb::timeouts().callMs, c.set.callMs);
        EXPECT_EQ(idlorb::probeTimeoutMs(), c.probe) << c.set.connectMs << " " << c.set.callMs;
    }
    idlorb::setTimeouts(before);
}

TEST(OrbCodeSet, TheLocalesCharacterSetIsDeclaredUnlessChosenExplicitly)
{
    idlorb::OrbSettings s;
    unsetenv("ORBnativeCharCodeSet");
    struct Case {
        // In the last case the option already stands among the arguments, so no second one is
        // added from the locale, even though UTF-8 would have a name.
        Args args;
        const char* codeset;
        const char* expected;
    } cases[] = {
        {{"tool"}, "UTF-8", "UTF-8"},
        {{"tool"}, "ANSI_X3.4-1968", "UTF-8"},
        {{"tool"}, "ISO-8859-1", "ISO-8859-1"},
        {{"tool"}, "EUC-JP", "<none>"}, // unknown to the ORB: its own default
        {{"tool", "-ORBnativeCharCodeSet", "ISO-8859-1"}, "UTF-8", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(optionValue(idlorb::orbInitOptions(c.args, s, c.codeset), "nativeCharCodeSet"), c.expected)
            << c.codeset;
    // The environment variable omniORB reads is a choice as well.
    setenv("ORBnativeCharCodeSet", "ISO-8859-1", 1);
    EXPECT_EQ(optionValue(idlorb::orbInitOptions({"tool"}, s, "UTF-8"), "nativeCharCodeSet"), "<none>");
    // Removed again so that ORBs started by later tests in this process do not pick it up.
    unsetenv("ORBnativeCharCodeSet");
}

TEST(ServerFaults, TheHelperCatchesEachFamily)
{
    // The lambdas below capture this holder by reference and read it when they are called, so it
    // has to outlive the table.
    CORBA::WString_var text = idlorb::dupWide(u"Stra\u00dfe");
    struct Case {
        std::function<void()> raise;
        idlorb::FaultKind kind;
        const char* name;
    } cases[] = {
        {[] {}, idlorb::FaultKind::None, ""},
        {[&] { throw IdlStubs::IQvServerError(text.in(), 2206); }, idlorb::FaultKind::QvServerError, "IQvServerError"},
        {[&] { throw IdlStubs::IZtServerException(text.in(), 1, 5, 9); }, idlorb::FaultKind::ZtServerException,
         "IZtServerException"},
        {[&] { throw IdlStubs::INoRuntimeUpdateException(text.in(), 3); }, idlorb::FaultKind::NoRuntimeUpdate,
         "INoRuntimeUpdateException"},
        {[] { throw CORBA::COMM_FAILURE(7, CORBA::COMPLETED_MAYBE); }, idlorb::FaultKind::System, "COMM_FAILURE"},
        {[] { throw IdlTestStubs::ISQLException("x"); }, idlorb::FaultKind::OtherUser, "ISQLException"},
    };
    // Every case must agree on three things: the kind, the bare exception name, and the conversion
    // to bool, which is true exactly when something was caught. A description is empty only when
    // there was no fault.
    for (const Case& c : cases) {
        idlorb::ServerFault f = idlorb::callServer(c.raise);
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(static_cast<bool>(f), c.kind != idlorb::FaultKind::None);
        if (c.kind == idlorb::FaultKind::None)
            EXPECT_EQ(f.describe(), "");
        else
            EXPECT_NE(f.describe(), "");
    }
    // Cases are picked by position here and below: 2 is the IZtServerException, 4 the
    // COMM_FAILURE. Inserting a row earlier in the table shifts both.
    idlorb::ServerFault zt = idlorb::callServer(cases[2].raise);
    EXPECT_EQ(zt.message, u"Stra\u00dfe");
    // The values 1, 5 and 9 thrown in the table differ from each other, so two swapped fields
    // would show up.
    EXPECT_EQ(zt.errorCode, 1);
    EXPECT_EQ(zt.severity, 5);
    EXPECT_EQ(zt.detailCode, 9);
    // The literal is split because a hex escape takes every hex digit that follows: "\x9fe" would
    // be read as one escape and not as the byte 0x9F and the letter e.
    EXPECT_EQ(zt.describe(), "IZtServerException 1: Stra\xc3\x9f"
                             "e");
    // A system exception carries a minor code and a completion status in place of a server
    // message; 7 and COMPLETED_MAYBE are what the table threw.
    idlorb::ServerFault sys = idlorb::callServer(cases[4].raise);
    EXPECT_EQ(sys.minor, 7u);
    EXPECT_EQ(sys.completed, CORBA::COMPLETED_MAYBE);
}

TEST(ServerFaults, OtherExceptionsPassThrough)
{
    // The helper turns CORBA exceptions into a ServerFault. An error of the program itself must
    // reach the caller and not be mistaken for an answer from the server.
    EXPECT_THROW(idlorb::callServer([] { throw std::runtime_error("not the server's"); }), std::runtime_error);
}

TEST(Binding, AnUnreachableNamingServiceIsAFailedConnectNamingTheServer)
{
    // Nothing listens on port 1 of the loopback address.
    idlorb::OrbSettings s;
    s.nameService = "corbaloc::127.0.0.1:1/NameService";
    s.callbackEndPoint = "giop:tcp:127.0.0.1:";
    // Bounds the attempt should the connection hang instead of being refused at once.
    s.connectTimeoutMs = 2000;
    // The two old options are passed to a real start, which has to succeed in spite of them.
    idlorb::initOrb({"IdlOrbTests", "-ORBbackCompat", "1", "-ORBnullString", "1"}, s);
    try {
        IdlStubs::IEngine_var e = idlorb::bindEngine("Server7");
        // Reached only if binding succeeded. A different exception type is not caught below and
        // fails the test as well.
        FAIL() << "bound";
    } catch (const idlorb::BindFailure& f) {
        EXPECT_EQ(f.serverName(), "Server7");
        EXPECT_NE(std::string(f.what()).find("\"Server7\""), std::string::npos) << f.what();
    }
    std::string error;
    // Listing reports the same failure without throwing: the list is empty, and the error text
    // tells this apart from a naming service that has no servers.
    EXPECT_TRUE(idlorb::listServers(&error).empty());
    EXPECT_FALSE(error.empty());
    // The ORB belongs to the process, so each test that starts one shuts it down before the next
    // starts its own.
    idlorb::shutdownOrb();
    EXPECT_FALSE(idlorb::orbRunning());
}

TEST(OrbLifetime, AThreadStillHoldingTheOrbGetsExceptionsAfterShutdown)
{
    idlorb::OrbSettings s;
    s.nameService = "corbaloc::127.0.0.1:1/NameService";
    s.callbackEndPoint = "giop:tcp:127.0.0.1:";
    idlorb::initOrb({"IdlOrbTests"}, s);
    CORBA::ORB_var held = idlorb::orb();
    // The thread uses the ORB, waits while it is shut down (a call racing
    // the ORB's own destruction reads what the ORB library frees), then
    // uses it again. Every wait is bounded.
    enum Phase { kUsing, kPaused, kShutDown };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = kUsing;
    bool paused = false;
    int rounds = 0;
    bool failedBefore = false;
    bool failedAfter = false;
    // The duplicated reference is a raw pointer in the capture and is taken over by the holder in
    // the first line of the body, so the thread releases its own reference and does not depend on
    // the one in held.
    std::thread user([&, o = CORBA::ORB::_duplicate(held.in())] {
        CORBA::ORB_var orb = o;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Reports whether the ORB still accepts work. The list of services belongs to the caller,
        // so a holder frees it.
        const auto use = [&orb] {
            try {
                CORBA::ORB::ObjectIdList_var services = orb->list_initial_services();
                (void)orb->work_pending();
                return true;
            } catch (const CORBA::SystemException&) {
                return false;
            }
        };
        std::unique_lock lock(mutex);
        while (phase == kUsing && std::chrono::steady_clock::now() < deadline) {
            // The mutex is released around the ORB calls; otherwise the main thread could not
            // change the phase while a call is running.
            lock.unlock();
            const bool bOk = use();
            lock.lock();
            if (!bOk) {
                failedBefore = true;
                break;
            }
            ++rounds;
            changed.notify_all();
        }
        // Set on every way out of the loop, be it the pause, a failure or the deadline, so the
        // main thread does not wait its full ten seconds after an early end.
        paused = true;
        changed.notify_all();
        // If the deadline passes first, the thread carries on regardless, so the join below cannot
        // hang on this wait.
        changed.wait_until(lock, deadline, [&] { return phase == kShutDown; });
        lock.unlock();
        failedAfter = !use();
    });
    {
        std::unique_lock lock(mutex);
        // Ten completed rounds show that the thread was really using the ORB before the shutdown;
        // an early failure ends the wait as well.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return rounds >= 10 || failedBefore; });
        // No notification is needed here, because the thread is not waiting in this phase but
        // checks it before each round. The wait on the next line releases the mutex so that it
        // can.
        phase = kPaused;
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return paused; });
    }
    EXPECT_FALSE(failedBefore) << "the ORB refused before its shutdown";
    // Called without holding the mutex and after the thread has reported its pause, so no call of
    // that thread overlaps the shutdown.
    idlorb::shutdownOrb();
    EXPECT_FALSE(idlorb::orbRunning());
    {
        std::lock_guard lock(mutex);
        phase = kShutDown;
    }
    changed.notify_all();
    user.join();
    EXPECT_TRUE(failedAfter) << "the ORB kept working after shutdown";
    // The reference still held refuses, and stays a valid object.
    EXPECT_THROW((void)held->work_pending(), CORBA::SystemException);
    // The declaration stands inside the macro so that a list returned against expectation would
    // still be freed.
    EXPECT_THROW(CORBA::ORB::ObjectIdList_var services = held->list_initial_services(), CORBA::SystemException);
}

// A callback servant whose IgetClientID blocks until the test lets it go.
class BlockingCallback : public POA_IdlStubs::IobjectUpdateCallback {
public:
    // Announces that the call has arrived, then blocks until release(). The wait ends after 20
    // seconds in any case, so a test that fails before releasing cannot block the ORB's thread
    // forever.
    char* IgetClientID() override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
        finished_ = true;
        // The ORB frees the returned string after sending it, so it must be a fresh CORBA copy and
        // not a literal.
        return CORBA::string_dup("client-1");
    }
    void InotifyCallback(const IdlStubs::ObjectUpdateInfo&) override {}

    bool waitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a call that arrived before the wait began. False means that no call
        // came within ten seconds.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag stays set, so a release that comes before the servant starts waiting is not
        // lost.
        released_ = true;
        changed_.notify_all();
    }
    bool finished()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
    bool finished_ = false;
};

TEST(ServantActivation, DeactivationWaitsForTheRunningCallThenRefusesLaterOnes)
{
    idlorb::OrbSettings s;
    s.nameService = "corbaloc::127.0.0.1:1/NameService";
    s.callbackEndPoint = "giop:tcp:127.0.0.1:";
    idlorb::initOrb({"IdlOrbTests"}, s);
    {
        BlockingCallback servant;
        // Declared after the servant and therefore destroyed before it. The enclosing block also
        // ends before the shutdown, so the references are released while the ORB still runs.
        idlorb::ServantActivation activation(&servant);
        // A reference as another process would hold it: calls go through the
        // POA's dispatch, not straight into the servant.
        CORBA::String_var ior = idlorb::orb()->object_to_string(activation.reference());
        CORBA::Object_var obj = idlorb::orb()->string_to_object(ior.in());
        IdlStubs::IobjectUpdateCallback_var callback = IdlStubs::IobjectUpdateCallback::_narrow(obj.in());

        // The call blocks inside the servant, so it needs a thread of its own. The CORBA exception
        // is swallowed because one that left the thread function would end the process.
        std::thread caller([&] {
            try {
                CORBA::String_var id = callback->IgetClientID();
            } catch (const CORBA::Exception&) {}
        });
        // Deactivating before the call is inside the servant would leave nothing to wait for, and
        // the test would prove nothing.
        ASSERT_TRUE(servant.waitEntered());
        // Atomic because the closing thread writes it while this thread reads it, without a lock.
        std::atomic<bool> deactivated{false};
        std::thread closer([&] {
            EXPECT_TRUE(activation.deactivate());
            deactivated = true;
        });
        // Gives a deactivation that does not wait the time to return. A slow machine may let such
        // an error slip through, but it cannot make a correct run fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(deactivated) << "deactivation did not wait for the running call";
        // Unblocks the servant: its call finishes, which lets deactivate() return true, and then
        // both threads can be joined.
        servant.release();
        closer.join();
        caller.join();
        EXPECT_TRUE(servant.finished());
        EXPECT_TRUE(deactivated);
        // The reference itself is still valid, but the object behind it is gone, so a later call
        // is refused and does not reach the servant.
        EXPECT_THROW(CORBA::String_var id = callback->IgetClientID(), CORBA::OBJECT_NOT_EXIST);
    }
    idlorb::shutdownOrb();
}

// A callback servant whose IgetClientID runs what the test gives it.
class HookCallback : public POA_IdlStubs::IobjectUpdateCallback {
public:
    explicit HookCallback(std::function<void()> hook) : m_hook(std::move(hook)) {}
    char* IgetClientID() override
    {
        // Runs on the thread that serves the call, so a hook that deactivates this servant does so
        // in the middle of the servant's own call.
        m_hook();
        return CORBA::string_dup("client-2");
    }
    void InotifyCallback(const IdlStubs::ObjectUpdateInfo&) override {}

private:
    std::function<void()> m_hook;
};

TEST(ServantActivation, DeactivationFromWithinTheServantsOwnCallDoesNotWaitForItself)
{
    idlorb::OrbSettings s;
    s.nameService = "corbaloc::127.0.0.1:1/NameService";
    s.callbackEndPoint = "giop:tcp:127.0.0.1:";
    idlorb::initOrb({"IdlOrbTests"}, s);
    {
        std::unique_ptr<idlorb::ServantActivation> activation;
        // Starts as true, the opposite of what is expected, so a hook that never ran fails the
        // check below.
        bool released = true;
        std::chrono::steady_clock::duration took{};
        // The hook needs the activation and the activation needs the servant. The hook therefore
        // captures the empty pointer by reference, and it is filled below before the first call
        // can arrive.
        HookCallback servant([&] {
            const auto start = std::chrono::steady_clock::now();
            released = activation->deactivate();
            took = std::chrono::steady_clock::now() - start;
        });
        activation = std::make_unique<idlorb::ServantActivation>(&servant);
        CORBA::String_var ior = idlorb::orb()->object_to_string(activation->reference());
        CORBA::Object_var obj = idlorb::orb()->string_to_object(ior.in());
        IdlStubs::IobjectUpdateCallback_var callback = IdlStubs::IobjectUpdateCallback::_narrow(obj.in());

        CORBA::String_var id = callback->IgetClientID();
        EXPECT_STREQ(id.in(), "client-2") << "the call that deactivated its own servant completes";
        // False reports that the servant could not be given up yet, whereas the test above gets
        // true once the running call has ended.
        EXPECT_FALSE(released) << "its servant is still in use while the call runs";
        // Waiting for its own call could never succeed, so a prompt return shows that the case was
        // recognised and not merely timed out.
        EXPECT_LT(took, std::chrono::seconds(2));
        // Although deactivate() returned false, the object is closed to new calls once the running
        // one has ended.
        EXPECT_THROW(CORBA::String_var again = callback->IgetClientID(), CORBA::OBJECT_NOT_EXIST);
    }
    idlorb::shutdownOrb();
}

} // namespace
