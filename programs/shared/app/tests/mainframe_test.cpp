// The suite's main frame base routes the data managers' notices: an
// object updated, deleted or created (its kind and object as sent) and the
// lost connection reach the program's handlers, whose answers go back to
// the sender; other messages go on as before.
#include <suiteapp/csuitemainframe.h>

#include <afx/cwnd.h>
#include <srvlink2/cdatamanager.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CNoticeFrame : public suite::CSuiteMainFrame<CWnd> {
public:
    struct Seen {
        suite::DataNotice eNotice;
        int nKind;
        srvlink2::CRZObj* pObject;
    };
    std::vector<Seen> m_seen;
    int m_nLost = 0;

    LRESULT Deliver(UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        LRESULT nResult = -1;
        if (!OnWndMsg(nMessage, wParam, lParam, &nResult))
            return -2;
        return nResult;
    }

protected:
    LRESULT OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject) override
    {
        m_seen.push_back({eNotice, nKind, pObject});
        return 7;
    }
    LRESULT OnDataConnectionLost() override
    {
        ++m_nLost;
        return 5;
    }
};

} // namespace

TEST(SuiteMainFrame, DataManagerNoticesReachTheProgramsHandlers)
{
    CNoticeFrame frame;
    auto* pObject = reinterpret_cast<srvlink2::CRZObj*>(static_cast<LPARAM>(0x1000));
    const struct {
        UINT nMessage;
        suite::DataNotice eNotice;
    } cases[] = {
        {srvlink2::WM_DM_UPDATEOBJECT, suite::DataNotice::Updated},
        {srvlink2::WM_DM_DELETEOBJECT, suite::DataNotice::Deleted},
        {srvlink2::WM_DM_CREATEOBJECT, suite::DataNotice::Created},
    };
    for (const auto& c : cases) {
        frame.m_seen.clear();
        EXPECT_EQ(frame.Deliver(c.nMessage, 21, reinterpret_cast<LPARAM>(pObject)), 7);
        ASSERT_EQ(frame.m_seen.size(), 1u);
        EXPECT_EQ(frame.m_seen[0].eNotice, c.eNotice);
        EXPECT_EQ(frame.m_seen[0].nKind, 21);
        EXPECT_EQ(frame.m_seen[0].pObject, pObject);
    }
    EXPECT_EQ(frame.Deliver(srvlink2::WM_RZ_SERVER_DISCONNECTED, 2, 0), 5);
    EXPECT_EQ(frame.m_nLost, 1);
    frame.m_seen.clear();
    frame.Deliver(srvlink2::WM_DM_STATECHANGE, 21, 0);
    EXPECT_TRUE(frame.m_seen.empty()) << "a message that is no such notice is not routed";
}
