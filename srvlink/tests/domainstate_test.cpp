// The server session's domain-state callback and the thread that registers
// it: notices reach the servant and are answered; the thread is joined with
// a time-out and never killed.
#include "callbacktestutil.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/domainstateregistration.h>
#include <srvlink2/monitorexportcallback.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

class RecordingMonitorCallBack : public MonitorExportCallBack {
public:
    using MonitorExportCallBack::MonitorExportCallBack;
    void InotifyCallback(const IdlStubs::DomainMember& m) override
    {
        MonitorExportCallBack::InotifyCallback(m);
        record("state", m);
    }
    void InotifyDeleteCallback(const IdlStubs::DomainMember& m) override
    {
        MonitorExportCallBack::InotifyDeleteCallback(m);
        record("delete", m);
    }
    std::vector<std::string> seen()
    {
        std::lock_guard lock(mutex);
        return notices;
    }

private:
    void record(const char* kind, const IdlStubs::DomainMember& m)
    {
        std::lock_guard lock(mutex);
        notices.push_back(std::string(kind) + ":" + m.name.in() + "|" + m.version.in() + "|" +
                          std::to_string(m.componentType) + "|" + m.note.in() + "|" + std::to_string(m.status));
    }
    std::mutex mutex;
    std::vector<std::string> notices;
};

IdlStubs::DomainMember member(const char* name, const char* version, CORBA::Long type, const wchar_t* status,
                              const char* note, CORBA::Long state)
{
    IdlStubs::DomainMember m;
    m.name = CORBA::string_dup(name);
    m.version = CORBA::string_dup(version);
    m.componentType = type;
    m.statusText = CORBA::wstring_dup(reinterpret_cast<const CORBA::WChar*>(status));
    m.note = CORBA::string_dup(note);
    m.status = state;
    return m;
}

IdlStubs::DomainStateListenerId listenerId()
{
    IdlStubs::DomainStateListenerId id;
    id.memberName = CORBA::string_dup("Monitor");
    id.memberVersion = CORBA::string_dup("4.2.1.0");
    id.componentType = 13;
    id.status = 13;
    return id;
}

CORBA::Any anyMember(const IdlStubs::DomainMember& m)
{
    CORBA::Any a;
    a <<= m;
    return a;
}

using DomainStateTest = cbtest::ServerTest;

TEST_F(DomainStateTest, RegistrationThreadRegistersAndNoticesReachTheServant)
{
    auto callback = std::make_shared<CallbackService<RecordingMonitorCallBack>>(nullptr);
    auto& servant = callback->GetServant();
    CORBA::Object_var obj =
        cbtest::scriptedObject("IDL:IdlStubs/IDomainStateManager:1.0", "IaddListener", 0, "InotifyCallback",
                               cbtest::anySeq({anyMember(member("ConnA", "1.0", 2, L"active", "n", 4))}));
    cbtest::control()->setResult("", "IremoveListener", CORBA::Any(), SimControl::AnySeq());
    // Removal with empty texts throughout.
    cbtest::control()->setCallback("IremoveListener", 0, "InotifyDeleteCallback",
                                   cbtest::anySeq({anyMember(member("", "", 0, L"", "", 0))}));
    IdlStubs::IDomainStateManager_var manager = IdlStubs::IDomainStateManager::_narrow(obj.in());

    DomainStateRegistration registration(callback, manager.in(), listenerId(), "session");
    ASSERT_TRUE(registration.Join(std::chrono::seconds(20)));
    ASSERT_EQ(registration.GetOutcome(), DomainStateRegistration::Outcome::Registered) << registration.GetError();
    EXPECT_TRUE(callback->IsActive());

    // The listener record carries the identification with the callback last.
    const IdlStubs::DomainStateListener listener = registration.GetListener();
    EXPECT_STREQ(listener.label.in(), "session");
    EXPECT_STREQ(listener.id.memberName.in(), "Monitor");
    EXPECT_EQ(listener.id.componentType, 13);
    EXPECT_FALSE(CORBA::is_nil(listener.id.callback.in()));

    auto calls = cbtest::waitCallbacks("InotifyCallback", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].outcome.in(), "");
    EXPECT_TRUE(registration.Unregister());
    calls = cbtest::waitCallbacks("InotifyDeleteCallback", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].outcome.in(), "");
    EXPECT_EQ(servant.seen(), (std::vector<std::string>{"state:ConnA|1.0|2|n|4", "delete:||0||0"}));

    // The server got the same record for adding and removing.
    SimControl::CallSeq_var j = cbtest::control()->journal();
    std::vector<std::string> labels;
    for (CORBA::ULong i = 0; i < j->length(); ++i) {
        const std::string op = j[i].operation.in();
        if (op != "IaddListener" && op != "IremoveListener")
            continue;
        const IdlStubs::DomainStateListener* sent = nullptr;
        ASSERT_TRUE(j[i].args[0] >>= sent);
        labels.push_back(op + ":" + sent->id.memberName.in() + ":" + sent->label.in());
        EXPECT_FALSE(CORBA::is_nil(sent->id.callback.in()));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"IaddListener:Monitor:session", "IremoveListener:Monitor:session"}));
}

TEST_F(DomainStateTest, FailedRegistrationIsReportedAndTheThreadEnds)
{
    CORBA::Object_var obj = cbtest::control()->makeObject("IDL:IdlStubs/IDomainStateManager:1.0", "dsm");
    SimControl::Fault fault;
    fault.kind = CORBA::string_dup("IQvServerError");
    fault.message = CORBA::wstring_dup(reinterpret_cast<const CORBA::WChar*>(L"no listeners"));
    fault.errorCode = 7;
    fault.severity = 0;
    fault.detailCode = 0;
    cbtest::control()->setFault("IaddListener", 0, fault);
    IdlStubs::IDomainStateManager_var manager = IdlStubs::IDomainStateManager::_narrow(obj.in());
    auto callback = std::make_shared<CallbackService<MonitorExportCallBack>>(nullptr);
    DomainStateRegistration registration(callback, manager.in(), listenerId(), "");
    ASSERT_TRUE(registration.Join(std::chrono::seconds(20)));
    EXPECT_EQ(registration.GetOutcome(), DomainStateRegistration::Outcome::Failed);
    EXPECT_EQ(registration.GetError(), "IQvServerError");
    EXPECT_FALSE(registration.Unregister());
}

// The server hangs in IaddListener: the session's join times out, the
// session goes on (its callback out of service), and the thread ends on its
// own once the server answers; the server's call back then finds no object.
TEST_F(DomainStateTest, AHangingRegistrationIsJoinedWithATimeOutNeverKilled)
{
    CORBA::Object_var obj =
        cbtest::scriptedObject("IDL:IdlStubs/IDomainStateManager:1.0", "IaddListener", 0, "InotifyCallback",
                               cbtest::anySeq({anyMember(member("late", "", 1, L"", "", 4))}));
    cbtest::control()->setDelay("IaddListener", 1500);
    IdlStubs::IDomainStateManager_var manager = IdlStubs::IDomainStateManager::_narrow(obj.in());

    auto callback = std::make_shared<CallbackService<RecordingMonitorCallBack>>(nullptr);
    std::weak_ptr<CallbackActivation> watch = callback;
    {
        DomainStateRegistration registration(callback, manager.in(), listenerId(), "s", std::chrono::milliseconds(100));
        callback.reset();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(registration.Join(std::chrono::milliseconds(100)));
        EXPECT_EQ(registration.GetOutcome(), DomainStateRegistration::Outcome::Running);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    } // the destructor waits 100 ms more, then leaves the thread running
    EXPECT_FALSE(watch.expired()) << "the thread still holds its share";

    // The thread ends once the server answers, releasing the callback.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!watch.expired() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(watch.expired());
    const auto calls = cbtest::waitCallbacks("InotifyCallback", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].outcome.in(), "OBJECT_NOT_EXIST");
}

} // namespace
