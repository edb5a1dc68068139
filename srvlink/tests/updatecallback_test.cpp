// The object-update callback: the server asks it for the data manager's
// client identifier and sends it notices.
#include "callbacktestutil.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/callbackregistration.h>
#include <srvlink2/updatecallback.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

// Records what the servant answered and what reached it.
class RecordingUpdateCallback : public UpdateCallback {
public:
    using UpdateCallback::UpdateCallback;
    // The base class makes the answer and this override passes the same pointer on. A string
    // returned through a CORBA interface belongs to the caller, which frees it, so the text is
    // copied into answers while the pointer is still valid.
    char* IgetClientID() override
    {
        char* answer = UpdateCallback::IgetClientID();
        // The ORB may deliver calls on its own threads while the test body reads the records, so
        // both sides take this mutex.
        std::lock_guard lock(mutex);
        answers.emplace_back(answer);
        answerBuffers.push_back(answer);
        return answer;
    }
    // The base handles the notice first, so one that makes it throw is not recorded. The three
    // texts are joined with bars: "other-client", "d" and "Customer" become
    // "other-client|d|Customer".
    void InotifyCallback(const IdlStubs::ObjectUpdateInfo& info) override
    {
        UpdateCallback::InotifyCallback(info);
        std::lock_guard lock(mutex);
        notices.push_back(std::string(info.originClientId.in()) + "|" + info.detail.in() + "|" + info.objectName.in());
    }
    std::mutex mutex;
    std::vector<std::string> answers;
    std::vector<const char*> answerBuffers; // addresses only, never read
    std::vector<std::string> notices;
};

using UpdateCallbackTest = cbtest::ServerTest;

// Each IsubscribeUpdate makes the scripted session call IgetClientID back once, so three
// subscriptions must give three answers, compared here both as the server received them and as the
// servant gave them.
TEST_F(UpdateCallbackTest, ClientIdAskedThreeTimesGivesOneAnswerInNewStrings)
{
    // Declared before the callback service, which is given its address, so that it is destroyed
    // after it.
    cbtest::DataManager manager;
    const std::string ownId(static_cast<const char*>(manager.m_id));
    CallbackService<RecordingUpdateCallback> callback(&manager);
    callback.Activate();
    CORBA::Object_var ref = callback.NewReference();
    CORBA::Object_var obj =
        cbtest::scriptedObject("IDL:IdlStubs/IReposSession:1.0", "IsubscribeUpdate", 1, "IgetClientID", {});
    IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_narrow(obj.in());

    // The first subscription goes through SubscribeUpdates; the two below call the session
    // directly with the reference it returned.
    IdlStubs::IobjectUpdateCallback_var kept = SubscribeUpdates(session.in(), manager.m_id, ref.in());
    ASSERT_FALSE(CORBA::is_nil(kept.in()));
    // Waiting for each callback before subscribing again keeps the three calls apart and in order.
    ASSERT_EQ(cbtest::waitCallbacks("IgetClientID", 1).size(), 1u);
    session->IsubscribeUpdate(manager.m_id, kept.in());
    ASSERT_EQ(cbtest::waitCallbacks("IgetClientID", 2).size(), 2u);
    session->IsubscribeUpdate(manager.m_id, kept.in());
    const auto calls = cbtest::waitCallbacks("IgetClientID", 3);

    // The server read each answer as the interface declares it: the three
    // are one and the same, the owner's identifier.
    ASSERT_EQ(calls.size(), 3u);
    std::vector<std::string> read;
    for (const auto& c : calls) {
        EXPECT_STRNE(c.outcome.in(), "OBJECT_NOT_EXIST");
        EXPECT_STREQ(c.outcome.in(), "");
        EXPECT_STREQ(c.repositoryId.in(), "IDL:IdlStubs/IobjectUpdateCallback:1.0");
        const char* answer = nullptr;
        // The extracted pointer still belongs to the Any, so the text is copied below. The
        // assertion has to stop the test on failure, because a std::string cannot be built from
        // null.
        ASSERT_TRUE(c.result >>= answer) << "the journal keeps the string the servant returned";
        read.emplace_back(answer);
    }
    EXPECT_EQ(read[0], read[1]);
    EXPECT_EQ(read[1], read[2]);
    EXPECT_EQ(read[0], ownId);
    // What the servant answered, seen from inside.
    auto& servant = callback.GetServant();
    std::lock_guard lock(servant.mutex);
    ASSERT_EQ(servant.answers.size(), 3u);
    for (const std::string& a : servant.answers)
        EXPECT_EQ(a, ownId);
    // This compares addresses, not texts: equal pointers would mean that the owner's buffer itself
    // was handed to a caller who frees it.
    EXPECT_NE(servant.answerBuffers[0], static_cast<const char*>(manager.m_id)) << "a copy, not the owner's text";
    EXPECT_EQ(std::string(static_cast<const char*>(manager.m_id)), ownId) << "the owner's identifier stays intact";

    // The server received the identifier with the subscription.
    SimControl::CallSeq_var j = cbtest::control()->journal();
    int subscriptions = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i) {
        if (std::string(j[i].operation.in()) != "IsubscribeUpdate")
            continue;
        const char* sent = nullptr;
        // The first argument of IsubscribeUpdate is the client identifier.
        ASSERT_TRUE(j[i].args[0] >>= sent);
        EXPECT_EQ(std::string(sent), ownId);
        ++subscriptions;
    }
    EXPECT_EQ(subscriptions, 3);
}

// One servant serves both cases and its notices add up, so n counts on instead of starting again
// for each case.
TEST_F(UpdateCallbackTest, NoticesAreAnsweredAlsoWithEmptyTexts)
{
    struct Case {
        const char* origin;
        const char* detail;
        const char* name;
    };
    // CORBA strings may be empty but not null, so three empty texts are the barest notice
    // possible; it is recorded as "||".
    const Case cases[] = {{"", "", ""}, {"other-client", "d", "Customer"}};
    cbtest::DataManager manager;
    CallbackService<RecordingUpdateCallback> callback(&manager);
    callback.Activate();
    CORBA::Object_var ref = callback.NewReference();
    std::size_t n = 0;
    for (const Case& c : cases) {
        IdlStubs::ObjectUpdateInfo info;
        // The string member adopts the duplicate and frees it together with info.
        info.originClientId = CORBA::string_dup(c.origin);
        info.detail = CORBA::string_dup(c.detail);
        info.changeKind = 1;
        info.objectType = 5;
        info.objectName = CORBA::string_dup(c.name);
        CORBA::Any a;
        a <<= info;
        // The notice is part of the session's script, so each case needs a session of its own.
        CORBA::Object_var obj = cbtest::scriptedObject("IDL:IdlStubs/IReposSession:1.0", "IsubscribeUpdate", 1,
                                                       "InotifyCallback", cbtest::anySeq({a}));
        IdlStubs::IReposSession_var session = IdlStubs::IReposSession::_narrow(obj.in());
        IdlStubs::IobjectUpdateCallback_var kept = SubscribeUpdates(session.in(), manager.m_id, ref.in());
        const auto calls = cbtest::waitCallbacks("InotifyCallback", ++n);
        ASSERT_EQ(calls.size(), n) << c.name;
        EXPECT_STREQ(calls.back().outcome.in(), "") << c.name;
        auto& servant = callback.GetServant();
        // Released at the end of each pass; if it were held longer, the next notice would block in
        // InotifyCallback.
        std::lock_guard lock(servant.mutex);
        ASSERT_EQ(servant.notices.size(), n);
        EXPECT_EQ(servant.notices.back(), std::string(c.origin) + "|" + c.detail + "|" + c.name);
    }
}

TEST(ClientId, HasTheGuidFormAndIsNewEachTime)
{
    // regex_match needs the whole text to fit: five groups of decimal digits joined by hyphens.
    // "1-22-3-4-5" fits, while a hexadecimal letter or a sixth group fails.
    const std::regex form("[0-9]+-[0-9]+-[0-9]+-[0-9]+-[0-9]+");
    const CString a = NewClientId();
    const CString b = NewClientId();
    EXPECT_TRUE(std::regex_match(static_cast<const char*>(a), form)) << static_cast<const char*>(a);
    EXPECT_NE(std::string(static_cast<const char*>(a)), std::string(static_cast<const char*>(b)));
}

} // namespace
