// The repository session through the simulated server in its own process:
// it opens for the account the server was configured with and refuses any
// other user or password with the server's exception, whose text carries
// nothing of the password.

#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <string>

using simharness::servers;

namespace {

::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("SessionServer"));

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "s3cr3t-Pa55";

class ReposSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        m_engine = idlorb::bindEngine(servers().serverName());
    }
    IdlStubs::IEngine_var m_engine;
};

// The text of every journal argument of the engine's session calls.
std::string journalText()
{
    std::string all;
    SimControl::CallSeq_var j = servers().control()->journal();
    for (CORBA::ULong k = 0; k < j->length(); ++k)
        for (CORBA::ULong a = 0; a < j[k].args.length(); ++a) {
            const char* s = nullptr;
            if (j[k].args[a] >>= s)
                all += idlorb::toStr(s) + "\n";
        }
    return all;
}

TEST_F(ReposSession, OpensForTheConfiguredAccount)
{
    IdlStubs::IReposSession_var session = m_engine->IgetRepositorySession(kUser, kPassword);
    ASSERT_FALSE(CORBA::is_nil(session.in()));
    EXPECT_TRUE(session->_is_a("IDL:IdlStubs/IReposSession:1.0"));
    EXPECT_EQ(journalText().find(kPassword), std::string::npos);
}

TEST_F(ReposSession, AWrongPasswordIsRefusedWithTheServersException)
{
    const std::string wrong = std::string(kPassword) + "x";
    try {
        IdlStubs::IReposSession_var session = m_engine->IgetRepositorySession(kUser, wrong.c_str());
        FAIL() << "a wrong password opened a session";
    } catch (const IdlStubs::IQvServerError& e) {
        std::string text = idlorb::toUtf8(e.message.in());
        EXPECT_NE(text.find(kUser), std::string::npos) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
    EXPECT_EQ(journalText().find(kPassword), std::string::npos);
    SimControl::CallSeq_var j = servers().control()->journal();
    ASSERT_EQ(j->length(), 1u);
    EXPECT_STREQ(j[0].outcome.in(), "IQvServerError");
}

TEST_F(ReposSession, AnotherUserIsRefused)
{
    EXPECT_THROW(IdlStubs::IReposSession_var s = m_engine->IgetRepositorySession("guest", kPassword),
                 IdlStubs::IQvServerError);
    EXPECT_THROW(IdlStubs::IReposSession_var s = m_engine->IgetRepositorySession("", ""), IdlStubs::IQvServerError);
}

} // namespace

// A collaboration the engine unloads (the Monitor's Stop and Shut Down) is
// stopped, not gone: the domain state keeps it as inactive, the
// repository lists it as inactive, and it loads and runs again.
TEST_F(ReposSession, AnUnloadedCollaborationIsReportedStoppedAndStartsAgain)
{
    IdlStubs::IReposSession_var session = m_engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposCollaboration_var collaboration = session->IcreateCollaboration("Orders", "OrderFlow");
    session->IsaveCollab(collaboration.in());
    IdlStubs::IDomainStateManager_var states = m_engine->IgetDomainStateManager();
    // The component state the server keeps for it; -1 when it keeps none.
    auto stateOf = [&] {
        try {
            return IdlStubs::DomainMember_var(states->IgetMember("Orders", "1.0.0", 1))->status;
        } catch (const IdlStubs::IQvServerError&) {
            return CORBA::Long(-1);
        }
    };
    auto listedAs = [&] {
        IdlStubs::CollaborationDetailedDescriptionArray_var all = session->IgetAllCollaborationDescriptions();
        for (CORBA::ULong i = 0; i < all->length(); ++i)
            if (std::string(all[i].collaborationName.in()) == "Orders")
                return all[i].state;
        return CORBA::Long(-100);
    };

    for (CORBA::Boolean bStop : {true, false}) {
        IdlStubs::ICollaboration_var run = m_engine->IloadCollaboration("Orders");
        run->Iactivate();
        EXPECT_EQ(stateOf(), 4);
        m_engine->IunloadCollaboration(run.in(), bStop);
        EXPECT_EQ(stateOf(), 6) << "unloaded with stop " << bStop;
        EXPECT_EQ(listedAs(), 6);
    }
}
