// The earlier generation's server session against the simulated server:
// cancelling a waiting event returns the cancelled event's record; the
// failed-event operations word their failures "<head>: <cause> <server's
// text>" with the texts of the earlier resource library, and show nothing
// when given a message text; the per-definition relationship service is
// handed out only with the server's reference; the participant's
// deactivate word is the earlier library's.
#include "simharness.h"

#include <srvlink/ceventinfo.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzserver.h>
#include <srvlink/srvlink2.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSessionUser = "watcher";
constexpr const char* kSessionPassword = "session-pw";

using simharness::control;

void sessionFault(const char* operation, const char* kind, const char* message)
{
    SimControl::Fault f;
    f.kind = kind;
    f.message = idlorb::dupWideUtf8(message);
    f.errorCode = 2100;
    f.severity = 0;
    f.detailCode = 0;
    control()->setFault(operation, 0, f);
}

std::vector<std::string> sessionCalls(CORBA::ULong from)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = from; i < j->length(); ++i)
        if (std::string(j[i].objectName.in()) != "<callback>")
            out.push_back(j[i].operation.in());
    return out;
}

// A cause as the earlier failure texts put it: without the blanks around
// it (the separators take their place).
std::string earlierText(unsigned nID)
{
    return std::string(srvlink::SrvlinkLoadString(nID).Trim());
}

class EarlierSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kSessionUser, kSessionPassword);
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kSessionUser, kSessionPassword), 1);
    }
    void TearDown() override { m_server->disconnect(); }
    // The head of a failure text: resource string nHead with the server's name.
    std::string head(unsigned nHead)
    {
        CString text;
        text.Format(srvlink::SrvlinkLoadString(nHead), simharness::servers().serverName().c_str());
        return std::string(text);
    }
    std::unique_ptr<srvlink::CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

TEST_F(EarlierSession, CancellingAWaitingEventReturnsItsRecord)
{
    CString name("OrderSync"), connector("SAPConnector"), error;
    std::unique_ptr<srvlink::CEventInfo> cancelled(m_server->CancelWaitingEvent(name, connector, 102, &error));
    ASSERT_NE(cancelled, nullptr) << error;
    EXPECT_EQ(cancelled->m_strIdent1, CString("OrderSync"));
    EXPECT_EQ(cancelled->m_nIdent3, 102);
    ASSERT_EQ(cancelled->GetSize(), 1);
    EXPECT_EQ(cancelled->GetAt(0), CString("OrderId=A-18"));
    EXPECT_TRUE(error.IsEmpty());

    // The event is gone: a second cancel fails, worded with the server's text.
    EXPECT_EQ(m_server->CancelWaitingEvent(name, connector, 102, &error), nullptr);
    const std::string start = head(IDS_EVENT_CANCEL_FAILED) + ": " + earlierText(IDS_SERVER_ERROR_TAIL) + " ";
    EXPECT_EQ(std::string(error).substr(0, start.size()), start);
    EXPECT_GT(error.GetLength(), static_cast<int>(start.size()));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    // Without a message text the failure is shown.
    EXPECT_EQ(m_server->CancelWaitingEvent(name, connector, 102, nullptr), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(EarlierSession, FailedEventOperationsWordTheirFailuresWithSeparators)
{
    const std::string serverCause = earlierText(IDS_SERVER_ERROR_TAIL);
    const std::string corbaCause = earlierText(IDS_CORBA_ERROR_TAIL);
    ASSERT_FALSE(serverCause.empty());
    struct Case {
        const char* operation;
        const char* fault;
        std::string expected;
    };
    const Case cases[] = {
        {"IresubmitEventWithFlowTrace", "IQvServerError",
         head(IDS_EVENT_RESUBMIT_FAILED) + ": " + serverCause + " locked"},
        {"IresubmitEventWithFlowTrace", "IZtServerException",
         head(IDS_EVENT_RESUBMIT_FAILED) + ": " + serverCause + " locked"},
        {"IresubmitEventWithFlowTrace", "TRANSIENT", head(IDS_EVENT_RESUBMIT_FAILED) + ": " + corbaCause},
        {"IdropEvent", "TRANSIENT", head(IDS_EVENT_DISCARD_FAILED) + ": " + serverCause},
        {"IcancelWaitingEvent", "IZtServerException", head(IDS_EVENT_CANCEL_FAILED) + ": " + serverCause + " locked"},
        {"IcancelWaitingEvent", "COMM_FAILURE", head(IDS_EVENT_CANCEL_FAILED) + ": " + serverCause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.fault);
        control()->reset();
        control()->setAccount(kSessionUser, kSessionPassword);
        sessionFault(c.operation, c.fault, "locked");
        CString name("OrderSync"), connector("SAPConnector"), error;
        if (std::string(c.operation) == "IdropEvent")
            EXPECT_EQ(m_server->DiscardEvent(name, connector, 101, &error), 0);
        else if (std::string(c.operation) == "IcancelWaitingEvent")
            EXPECT_EQ(m_server->CancelWaitingEvent(name, connector, 102, &error), nullptr);
        else
            EXPECT_EQ(m_server->ResubmitEvent(name, connector, 101, 2, 0, 1, &error), 0);
        EXPECT_EQ(std::string(error), c.expected);
        EXPECT_EQ(std::string(error).find("  "), std::string::npos) << "one blank between the parts";
    }
    EXPECT_EQ(m_boxes.GetCount(), 0) << "a failure with a message text shows nothing";

    // A server without the flow-trace form is asked with the plain one, and
    // the first refusal is not reported.
    control()->reset();
    control()->setAccount(kSessionUser, kSessionPassword);
    sessionFault("IresubmitEventWithFlowTrace", "BAD_OPERATION", "");
    CString name("OrderSync"), connector("SAPConnector");
    const CORBA::ULong start = SimControl::CallSeq_var(control()->journal())->length();
    EXPECT_EQ(m_server->ResubmitEvent(name, connector, 101, 2, 0, 1, nullptr), 2);
    const std::vector<std::string> calls = sessionCalls(start);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IresubmitEvent"), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierSession, TheDefinitionsRelationshipServiceComesOnlyWithTheServersReference)
{
    // Nothing to refresh before the first service; no reference is asked
    // for (the session's listener registration runs on a thread of its own).
    const CORBA::ULong start = SimControl::CallSeq_var(control()->journal())->length();
    EXPECT_EQ(m_server->RefreshRelService(), 0);
    const std::vector<std::string> asked = sessionCalls(start);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "IgetRelationshipServices"), 0);

    srvlink::CRZRelService* first = m_server->GetRelService(nullptr, 0);
    ASSERT_NE(first, nullptr);
    // Held: handed out again whatever definition is asked for.
    srvlink::CRZRelationDef other("OrderXref", IdlStubs::IReposRelationshipDefinition::_nil(), m_server.get());
    EXPECT_EQ(m_server->GetRelService(&other, 0), first);
    EXPECT_EQ(m_server->RefreshRelService(), 1);

    // A refusal of the reference is shown with the server's text and gives
    // null; the held service stays.
    sessionFault("IgetRelationshipServices", "IZtServerException", "no licence for relationships");
    EXPECT_EQ(m_server->GetRelService(nullptr, 1), nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(std::string(m_boxes.GetBoxes()[0].text), "no licence for relationships");
    EXPECT_EQ(m_server->GetRelService(nullptr, 0), first);
    // A new one replaces it once the server answers.
    control()->reset();
    control()->setAccount(kSessionUser, kSessionPassword);
    srvlink::CRZRelService* second = m_server->GetRelService(nullptr, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_server->GetRelService(nullptr, 0), second);
}

TEST(EarlierParticipant, TheDeactivateWordIsTheEarlierLibrarysString)
{
    const CString word = srvlink::CRZParticipant::GetDeactivateWord();
    EXPECT_EQ(word, CString("Deactivate"));
    // The current library's string of that number says something else.
    EXPECT_NE(srvlink2::SrvlinkLoadString(IDS_PARTICIPANT_DEACTIVATE), word);
}

} // namespace
