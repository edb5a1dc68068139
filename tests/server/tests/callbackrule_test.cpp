// The CallbackClients setting: a tool whose callback servants accept calls
// only from another host refuses the simulated server's call back.

#include "simharness.h"

#include <idlorb/orb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Only 10.9.9.9 may call this program's servants; the server calls from
// 127.0.0.1.
::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("RuleServer", "10.9.9.9"));

class Callback : public POA_IdlStubs::IDomainStateCallback {
public:
    void InotifyCallback(const IdlStubs::DomainMember&) override { ++m_calls; }
    void InotifyDeleteCallback(const IdlStubs::DomainMember&) override { ++m_calls; }
    std::atomic<int> m_calls{0};
};

TEST(CallbackRule, ACallerOutsideTheSettingIsRefused)
{
    SimControl::Control_ptr control = simharness::servers().control();
    CORBA::Object_var obj = control->makeObject("IDL:IdlStubs/IDomainStateManager:1.0", "dsm");
    IdlStubs::IDomainStateManager_var dsm = IdlStubs::IDomainStateManager::_narrow(obj.in());
    Callback servant;
    idlorb::ServantActivation activation(&servant);

    IdlStubs::DomainMember member;
    member.name = CORBA::string_dup("m");
    member.version = CORBA::string_dup("");
    member.statusText = CORBA::wstring_dup(L"");
    member.note = CORBA::string_dup("");
    SimControl::AnySeq args;
    args.length(1);
    args[0] <<= member;
    control->setResult("", "IaddListener", CORBA::Any(), SimControl::AnySeq());
    control->setCallback("IaddListener", 0, "InotifyDeleteCallback", args);

    IdlStubs::DomainStateListener listener;
    listener.id.memberName = CORBA::string_dup("");
    listener.id.memberVersion = CORBA::string_dup("");
    listener.id.callback = IdlStubs::IDomainStateCallback::_narrow(activation.reference());
    listener.label = CORBA::string_dup("");
    dsm->IaddListener(listener);

    std::string outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (outcome.empty() && std::chrono::steady_clock::now() < deadline) {
        SimControl::CallSeq_var j = control->journal();
        for (CORBA::ULong i = 0; i < j->length(); ++i)
            if (std::string(j[i].objectName.in()) == "<callback>" && j[i].finished)
                outcome = j[i].outcome.in();
        if (outcome.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(outcome == "COMM_FAILURE" || outcome == "TRANSIENT") << "outcome: " << outcome;
    EXPECT_EQ(servant.m_calls.load(), 0);
}

} // namespace
