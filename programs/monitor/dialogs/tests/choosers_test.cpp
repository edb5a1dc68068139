// The collaboration chooser on the session's folder (the state filter, the
// exact name, a component that cannot be stopped), the operation-in-progress
// window around a stop that the server refuses, and the current flows.
#include "simharness.h"
#include "snap.h"

#include <monitordialogs/cdlgchoosers.h>
#include <monitordialogs/cdlgvaluestring.h>
#include <monitordialogs/dlgprogress.h>

#include "../res/monitordialogsids.h"

#include <monitor/ccotree.h>
#include <monitor/crzcolobj.h>
#include <monitor/crzserver.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>
#include <afx/winstyles.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <testsupport/pump.h>

#include <gtest/gtest.h>

#include <memory>

namespace choosertest {

using namespace monitor;
using simharness::control;

std::string Text(const CString& s)
{
    return s.GetString();
}

using testsupport::PumpUntil;

// Gives each test a fresh simulated server with four collaborations and a connected session whose
// objects hang in a hidden tree.
class MonitorDialogsChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control object is shared between tests, so results, faults and delays left by an
        // earlier test are cleared before the account and the answers are set.
        control()->reset();
        control()->setAccount("operator", "s3cret");
        // The second number is the state the server reports. The chooser test relies on these: 11
        // is left out of the list, 6 is listed but cannot be chosen, and 5 can be chosen.
        const std::pair<const char*, int> list[] = {{"Orders", 4}, {"Paused", 6}, {"Gone", 11}, {"Invoices", 5}};
        IdlStubs::CollaborationDetailedDescriptionArray all;
        all.length(4);
        for (CORBA::ULong i = 0; i < all.length(); ++i) {
            // The string member takes ownership of a plain char pointer and frees it later, so it
            // is given a duplicate, not the literal.
            all[i].collaborationName = CORBA::string_dup(list[i].first);
            all[i].text2 = CORBA::string_dup("1.0.0");
            all[i].wideText3 = idlorb::dupWideUtf8("");
            all[i].state = list[i].second;
            // The text of state 6 is distinctive because the chooser test expects to read it back
            // in a message box.
            all[i].stateText = idlorb::dupWideUtf8(list[i].second == 6 ? "paused by the operator" : "as read");
            all[i].templateName = CORBA::string_dup("OrderTemplate");
            all[i].number12 = 0;
            all[i].flag13 = false;
            all[i].number18 = 0;
        }
        CORBA::Any a;
        a <<= all;
        // The answer is in place before the session connects, so that it is there whenever the
        // collaborations are first asked for.
        control()->setResult("", "IgetAllCollaborationDescriptions", a, SimControl::AnySeq());
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "tree", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_tree.CreateHidden(&m_frame, 1));
        m_session = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        // The session gets its tree before connecting, so objects that arrive with the connection
        // have a place to go.
        m_session->SetObjectTree(&m_tree);
        ASSERT_TRUE(m_session->connect("operator", "s3cret"));
        // A successful connect is not yet the end of the start: the tests begin only once the
        // session also reports that it is listening, and messages are pumped meanwhile.
        ASSERT_TRUE(PumpUntil([&] { return m_session->IsListening(); }));
    }
    void TearDown() override
    {
        // The session goes before the tree it points to and before the frame that is the tree's
        // parent. Members are destroyed in reverse order of declaration, which keeps the same
        // order.
        m_session->disconnect();
        m_session.reset();
    }

    CWnd m_frame;
    CCOTree m_tree;
    std::unique_ptr<CRZServer> m_session;
};

TEST_F(MonitorDialogsChooser, ListsKnownStatesAndTakesOnlyAStoppableExactName)
{
    CModalScript script;
    // DoModal does not return until the dialog closes, so the steps are queued beforehand. The
    // first OK, with "orders", brings up a message box and leaves the dialog open; the second,
    // with "Invoices", closes it.
    script.NextDialog()
        .Do([&](CWnd& w) {
            auto& dlg = static_cast<CDlgCollaboration&>(w);
            std::vector<std::string> names;
            for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
                names.push_back(Text(dlg.m_list.GetItemText(i, 0)));
            // The rows keep the server's order, with "Gone" missing from between "Paused" and
            // "Invoices".
            EXPECT_EQ(names, (std::vector<std::string>{"Orders", "Paused", "Invoices"})) << "not state 11";
            Snap(w, "open-collaboration");
        })
        .SetText(IDC_COLLAB_NAME, "orders")
        .Press(IDOK)
        .SetText(IDC_COLLAB_NAME, "Invoices")
        .Press(IDOK);
    CDlgCollaboration chooser(m_session.get(), &m_frame);
    EXPECT_EQ(chooser.DoModal(), IDOK);
    ASSERT_NE(chooser.m_pChosen, nullptr);
    EXPECT_EQ(Text(chooser.m_pChosen->GetName()), "Invoices");
    auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "a name differing in case is not found";
    EXPECT_EQ(Text(boxes[0].text), "No collaboration of that name can be opened.");

    script.NextDialog().SetText(IDC_COLLAB_NAME, "Paused").Press(IDOK);
    CDlgCollaboration paused(m_session.get(), &m_frame);
    // A listed collaboration that cannot be stopped still closes the dialog, but with a result of
    // its own and no chosen object, so a caller must test for more than IDOK.
    EXPECT_EQ(paused.DoModal(), CDlgChooser::kNotStoppable);
    EXPECT_EQ(paused.m_pChosen, nullptr);
    boxes = script.GetBoxes();
    // The script keeps the boxes it has seen, so the one from the first dialog is still counted
    // and the new one is at index 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Text(boxes[1].text), "paused by the operator");

    // Without a session there is nothing to choose from, and OK stays disabled.
    script.NextDialog().Do([](CWnd& w) { EXPECT_FALSE(w.GetDlgItem(IDOK)->IsWindowEnabled()); });
    CDlgConnector none(nullptr, &m_frame);
    none.DoModal();
}

TEST_F(MonitorDialogsChooser, ProgressWindowGoesWhenTheStopEndsEvenRefused)
{
    // The server refuses the unload: the window goes all the same.
    control()->setFault("IunloadCollaboration", 0, simharness::faultOf("IQvServerError"));
    // The delay keeps the operation running long enough for the checks below to find the window
    // visible and the thread attached.
    control()->setDelay("IunloadCollaboration", 300);
    std::vector<CRZObj*> collaborations;
    ASSERT_EQ(m_session->LoadCollaborations(&collaborations), 1);
    CRZColObj* orders = nullptr;
    for (CRZObj* o : collaborations)
        if (o->GetName() == "Orders")
            orders = static_cast<CRZColObj*>(o);
    ASSERT_NE(orders, nullptr);
    DlgControlThread progress(&m_frame);
    ASSERT_TRUE(progress.CreateHidden());
    EXPECT_FALSE(progress.IsWindowVisible());
    CMessageBoxScript boxes;
    orders->StartOperation(1);
    // The mode is set before Attach because Attach decides by it whether to show the window: 1
    // shows it, 0 keeps it hidden.
    progress.m_mode = 1;
    progress.Attach(orders);
    EXPECT_TRUE(progress.IsWindowVisible());
    EXPECT_EQ(progress.HasThread(), 1);
    Snap(progress, "operation-in-progress");
    // The window lets go of the operation while messages are handled, so the test has to pump
    // them; a plain wait would not let it notice the end.
    ASSERT_TRUE(PumpUntil([&] { return progress.HasThread() == 0; }));
    EXPECT_FALSE(progress.IsWindowVisible());
    EXPECT_EQ(orders->LastOperationResult(), 0) << "the unload was refused";
    // The first operation is joined before the same object starts another one below.
    orders->JoinOperation();

    // A shut down runs with the window hidden.
    progress.m_mode = 0;
    orders->StartOperation(0);
    progress.Attach(orders);
    EXPECT_FALSE(progress.IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return progress.HasThread() == 0; }));
    // After a hidden run the mode is back at 1, so the next operation shows the window unless its
    // caller sets 0 again.
    EXPECT_EQ(progress.m_mode, 1);
    orders->JoinOperation();
    progress.DestroyWindow();
}

TEST(MonitorDialogsFlows, RowsAboveTheThresholdWithEveryRequest)
{
    std::vector<CFlowThread> flows(3);
    flows[0] = {"E1", "Order.Create", 5000, {}};
    // Durations are in milliseconds: 120000 is 120 seconds, shown as "2 min 0 s", and the last
    // request's 61000 is shown as "1 min 1 s".
    flows[1] = {"E2", "Order.Update", 120000, {}};
    flows[1].m_requests = {{"SAP", "SAPConnector", "7", "Order.Update", 1000},
                           {"Web", "WebConnector", "8", "Order.Create", 2000},
                           {"Mail", "MailConnector", "9", "Note.Create", 61000}};
    flows[2] = {"E3", "Order.Delete", 0, {}};
    // Declared before the dialog, so that it outlives it: the dialog keeps this variable's address
    // and writes through it on closing.
    DlgCollabThread* link = nullptr;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& w) {
        auto& dlg = static_cast<DlgCollabThread&>(w);
        CString title;
        dlg.GetWindowText(title);
        EXPECT_EQ(Text(title), "Collaboration A Current Flows");
        // A flow without requests takes one row and a flow with requests takes one row for each,
        // so E1 gives 1 and E2 gives 3.
        ASSERT_EQ(dlg.m_list.GetItemCount(), 4) << "E1 and E2 (three rows); E3 is not above 0";
        EXPECT_EQ(Text(dlg.m_list.GetItemText(0, 0)), "E1");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(0, 3)), "");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(1, 0)), "E2");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(1, 2)), "2 min 0 s");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(1, 3)), "SAP");
        // Only the first row of a flow carries its name; the further requests leave that column
        // empty.
        EXPECT_EQ(Text(dlg.m_list.GetItemText(2, 0)), "");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(2, 4)), "WebConnector");
        EXPECT_EQ(Text(dlg.m_list.GetItemText(3, 7)), "1 min 1 s");
        Snap(w, "current-flows");
        // The link is pointed at the dialog first, so the null found after DoModal can only come
        // from the closing.
        link = &dlg;
        dlg.m_ownerLink = &link;
        dlg.SendMessage(WM_CLOSE, 0, 0);
    });
    DlgCollabThread dialog("A", flows, 0, 0);
    dialog.DoModal();
    EXPECT_EQ(link, nullptr) << "closing clears the view's link";
}

TEST(MonitorDialogsValue, CaptionLabelAndValue)
{
    CModalScript script;
    script.NextDialog()
        .Do([](CWnd& w) {
            CString caption;
            w.GetWindowText(caption);
            EXPECT_EQ(Text(caption), "Save Query");
            Snap(w, "value-string");
        })
        .SetText(IDC_VALUE_EDIT, "Night shift")
        .Press(IDOK);
    // The members are filled before DoModal and read after it: "first" goes in as the starting
    // value and the typed text replaces it on OK. The ampersand in the label marks the access key.
    CDlgValueString ask;
    ask.m_strCaption = "Save Query";
    ask.m_strLabel = "&Query name:";
    ask.m_strValue = "first";
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(Text(ask.m_strValue), "Night shift");
}

} // namespace choosertest
