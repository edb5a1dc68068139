// The earlier generation of the object model (srvlink) beside the current one
// (srvlink2) in one process, against the simulated server: each has its own
// session class and resource library, and a failed discard of an event is
// worded the earlier way by the earlier session ("<head>: <cause> <server's
// text>") and the current way by the current one.
#include "simharness.h"

#include <srvlink/crzserver.h>
#include <srvlink/srvlink2.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "events-pw";

using simharness::control;

static_assert(!std::is_same_v<srvlink::CRZServer, srvlink2::CRZServer>, "the generations share a session class");

void setFault(const char* operation, const char* kind, const char* message)
{
    SimControl::Fault f;
    f.kind = kind;
    f.message = idlorb::dupWideUtf8(message);
    f.errorCode = 4711;
    f.severity = 0;
    f.detailCode = 0;
    control()->setFault(operation, 0, f);
}

// The text a session's failed discard gives, or "" when it succeeded.
template <class Server> std::string discardFailure(Server& server, int& result)
{
    CString ident1("OrderSync"), ident2("SAPConnector"), error;
    result = server.DiscardEvent(ident1, ident2, 101, &error);
    return std::string(error);
}

std::string formatted(const CString& format, const char* argument)
{
    CString text;
    text.Format(format, argument);
    return std::string(text);
}

TEST(EarlierGeneration, EachSessionWordsAFailedDiscardItsOwnWay)
{
    CMessageBoxScript boxes;
    const std::string serverName = simharness::servers().serverName();
    // Each generation reads its texts from its own resource library.
    EXPECT_NE(srvlink::GetSrvlinkResourceHandle(), srvlink2::GetSrvlinkResourceHandle());
    const std::string earlierHead = formatted(srvlink::SrvlinkLoadString(IDS_EVENT_DISCARD_FAILED), serverName.c_str());
    // The earlier generation's separators take the place of the blanks
    // around the cause, which the objects' own reports need.
    const std::string earlierCause(srvlink::SrvlinkLoadString(IDS_SERVER_ERROR_TAIL).Trim());
    const std::string currentHead =
        formatted(srvlink2::SrvlinkLoadString(IDS_EVENT_DISCARD_FAILED), serverName.c_str());
    const std::string currentCause(srvlink2::SrvlinkLoadString(IDS_SERVER_ERROR_TAIL));
    ASSERT_FALSE(earlierHead.empty());
    ASSERT_FALSE(earlierCause.empty());

    struct Case {
        const char* fault;
        std::string earlier;
        std::string current;
    };
    const Case cases[] = {
        {"IQvServerError", earlierHead + ": " + earlierCause + " locked", currentHead + currentCause + "locked"},
        {"IZtServerException", earlierHead + ": " + earlierCause + " locked", currentHead + currentCause + "locked"},
        {"TRANSIENT", earlierHead + ": " + earlierCause, currentHead + currentCause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        srvlink::CRZServer earlier(serverName.c_str());
        srvlink2::CRZServer current(serverName.c_str());
        ASSERT_EQ(earlier.connect(kUser, kPassword), 1);
        ASSERT_EQ(current.connect(kUser, kPassword), 1);
        setFault("IdropEvent", c.fault, "locked");
        int result = -1;
        EXPECT_EQ(discardFailure(earlier, result), c.earlier);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(discardFailure(current, result), c.current);
        EXPECT_EQ(result, 0);
        earlier.disconnect();
        current.disconnect();
    }
    EXPECT_EQ(boxes.GetCount(), 0) << "a failure with a message text shows nothing";
}

} // namespace
