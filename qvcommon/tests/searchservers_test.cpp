// The server finder against a Naming Service of the test's own: the servers
// registered there are listed; closing during the search is clean.
#include "qvtestutil.h"
#include "simharness.h"

#include <qvcommon2/clogin.h>
#include <qvcommon2/csearchservers.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <idlorb/orb.h>
#include <srvlink2/srvlink2.h>

#include <afx/afxres.h>
#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kSecondServer = "QvOtherServer";

// A second server registered beside the simulated one (the same engine
// under a second name).
class SearchServersTest : public testing::Test {
protected:
    void SetUp() override
    {
        CORBA::Object_var engine = idlorb::bindEngine(simharness::servers().serverName());
        idlorb::registerEngine(kSecondServer, engine.in());
    }
    void TearDown() override { idlorb::unregisterEngine(kSecondServer); }
};

std::vector<std::string> ItemsOf(CWnd& dialog)
{
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_FINDER_SERVERS));
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.emplace_back(static_cast<const char*>(text));
    }
    return items;
}

TEST_F(SearchServersTest, ListsBothRegisteredServersAndTheChosenOneIsReturned)
{
    std::vector<std::string> items;
    CString status;
    bool finished = false;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) {
            const CString done = QvLoadString(IDS_FINDER_FINISHED);
            finished = qvtest::PumpUntil([&] { return qvtest::TextOf(d, IDC_FINDER_STATUS) == done; });
            items = ItemsOf(d);
            status = qvtest::TextOf(d, IDC_FINDER_STATUS);
        })
        .Select(IDC_FINDER_SERVERS, 0)
        .Press(IDOK);
    CSearchServers finder;
    EXPECT_EQ(finder.DoModal(), IDOK);
    ASSERT_TRUE(finished);
    std::vector<std::string> expected = {simharness::servers().serverName(), kSecondServer};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(items, expected);
    EXPECT_EQ(finder.m_strServer, CString(expected[0].c_str()));
    EXPECT_FALSE(finder.IsSearching());
    EXPECT_EQ(IsOrbBusy(), 0);
}

TEST_F(SearchServersTest, TheFirstServerFoundIsSelectedAndTakenOnOk)
{
    int selected = -2;
    CString shown;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) {
            const CString done = QvLoadString(IDS_FINDER_FINISHED);
            qvtest::PumpUntil([&] { return qvtest::TextOf(d, IDC_FINDER_STATUS) == done; });
            selected = static_cast<CComboBox*>(d.GetDlgItem(IDC_FINDER_SERVERS))->GetCurSel();
            shown = qvtest::TextOf(d, IDC_FINDER_SERVERS);
        })
        .Press(IDOK);
    CSearchServers finder;
    EXPECT_EQ(finder.DoModal(), IDOK);
    std::vector<std::string> expected = {simharness::servers().serverName(), kSecondServer};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(shown, CString(expected[0].c_str()));
    EXPECT_EQ(finder.m_strServer, CString(expected[0].c_str()));
}

TEST_F(SearchServersTest, AServerTypedDuringTheSearchIsKept)
{
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_FINDER_SERVERS, "TypedServer")
        .Do([&](CWnd& d) {
            const CString done = QvLoadString(IDS_FINDER_FINISHED);
            qvtest::PumpUntil([&] { return qvtest::TextOf(d, IDC_FINDER_STATUS) == done; });
        })
        .Press(IDOK);
    CSearchServers finder;
    EXPECT_EQ(finder.DoModal(), IDOK);
    EXPECT_EQ(finder.m_strServer, CString("TypedServer"));
}

TEST_F(SearchServersTest, ClosingDuringTheSearchEndsTheWorkerAndClearsTheBusyFlag)
{
    for (int round = 0; round < 5; ++round) {
        CModalScript script;
        script.NextDialog().Press(IDCANCEL);
        CSearchServers finder;
        EXPECT_EQ(finder.DoModal(), IDCANCEL);
        EXPECT_FALSE(finder.IsSearching());
        EXPECT_EQ(IsOrbBusy(), 0);
        // Whatever the worker posted to the closed dialog is dropped.
        qvtest::PumpUntil([] { return false; }, 30);
    }
}

TEST_F(SearchServersTest, BrowsingFromTheLoginTakesTheChosenServerAndKeepsWhatWasTyped)
{
    CString server, user;
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_LOGIN_USER, "typed user")
        .Press(IDC_LOGIN_BROWSE)
        .Do([&](CWnd& d) {
            server = qvtest::TextOf(d, IDC_LOGIN_SERVER);
            user = qvtest::TextOf(d, IDC_LOGIN_USER);
        })
        .Press(IDCANCEL);
    script.NextDialog()
        .Do([](CWnd& d) { qvtest::PumpUntil([&] { return ItemsOf(d).size() >= 2; }); })
        .Select(IDC_FINDER_SERVERS, 1)
        .Press(IDOK);
    HINSTANCE before = AfxGetResourceHandle();
    CLogin login;
    login.DoModal();
    std::vector<std::string> expected = {simharness::servers().serverName(), kSecondServer};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(server, CString(expected[1].c_str()));
    EXPECT_EQ(user, CString("typed user"));
    // Two nested dialogs of the library leave the host's resources in force.
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

} // namespace
