// Relkeeper's find by id and its deactivated-participants window, offscreen,
// through their real controls against the simulated server: the id text
// used as typed and its up-down's range; the instances whose participants
// of a role are deactivated, each under its role; the context menu only over
// participants; reactivation off the window thread, those reactivated
// leaving the list and the failures in one box; a second role refilling the
// window open.
#include "relkeeperres.h"
#include "rkviewfixture.h"
#include "simharness.h"

#include <relkeeperapp/cdlgactivity.h>
#include <relkeeperapp/cdlgdeactiveinsts.h>
#include <relkeeperapp/cdlgfind.h>
#include <relkeepercore/cretrievequery.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/cdatetimectrl.h>
#include <afx/cimagelist.h>
#include <afx/cmodalscript.h>
#include <afx/coledatetime.h>
#include <afx/commctrl.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <toolkit/sectreectrl.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink;
using relkeeper::CDlgDeactiveInsts;
using relkeeper::CRKPView;
using simharness::control;

using rktest::EnterCustomerSpec;
using rktest::RelDef;

// Fixture of the tests below. Each one starts from the same six stored rows with the view already
// open on them; a test that needs other rows replaces the stored ones in its own body.
class RelkeeperLists : public rktest::ViewTest {
protected:
    // A fatal failure here skips the test body, but TearDown still runs, so TearDown must cope
    // with a window that was never opened.
    void SetUp() override
    {
        ASSERT_NE(m_resources.Get(), nullptr);
        ViewTest::SetUp();
        EnterCustomerSpec();
        // One business object value serves both Customer rows, so instances 1 and 3 hold the same
        // attributes and differ in their flag.
        const std::string cust =
            relkeeper::BusinessObjectValue("RkCust", {{"Id", "C-1"}, {"Name", "Acme"}, {"City", "Ulm"}}).GetString();
        // Each row is instance id, role, flag, time and value, separated by tabs. Flag 1 marks a
        // deactivated participant: A-1, A-2, A-3 and the Customer of instance 3 are deactivated,
        // while A-9 and the Customer of instance 1 are live.
        const std::string seed = "1\tCustomer\t0\t2023-12-01 09:00:00\t" + cust +
                                 "\n1\tAccount\t1\t2023-12-02 10:00:00\tA-1\n"
                                 "1\tAccount\t0\t2023-12-02 11:00:00\tA-9\n"
                                 "2\tAccount\t1\t2023-12-03 10:00:00\tA-2\n"
                                 "2\tAccount\t1\t2023-12-03 11:00:00\tA-3\n"
                                 "3\tCustomer\t1\t2023-12-04 09:00:00\t" +
                                 cust + "\n";
        // The call answers the number of rows taken, so a row that fails to parse stops the test
        // here and not in a later, less clear comparison.
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 6);
        // A fatal assertion inside ShowView returns from ShowView alone; this wrapper makes it end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ShowView(m_def));
    }
    // The window opened by ShowFor outlives the test body, so it is closed here, before the base
    // class takes down its own part.
    void TearDown() override
    {
        // SendMessage returns after the close has been handled, so Current() can be checked at
        // once, without serving events.
        if (CDlgDeactiveInsts* pOpen = CDlgDeactiveInsts::Current())
            pOpen->SendMessage(WM_CLOSE);
        EXPECT_EQ(CDlgDeactiveInsts::Current(), nullptr);
        ViewTest::TearDown();
    }
    // The list as "label|value|action" lines, depth by indentation.
    static std::vector<std::string> Lines(const SECTreeCtrl& list)
    {
        // Walks the tree in display order with an explicit stack. A row with a value or an action
        // gets both columns, so an attribute with no action ends in a bare bar, as in "Id|C-1|";
        // instance and role rows are the label alone.
        std::vector<std::string> out;
        std::vector<std::pair<HTREEITEM, int>> todo;
        std::vector<HTREEITEM> roots;
        for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h))
            roots.push_back(h);
        // The stack gives back the last item pushed, so roots go on in reverse and the first root
        // comes off first.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            todo.emplace_back(*it, 0);
        while (!todo.empty()) {
            const auto [h, depth] = todo.back();
            todo.pop_back();
            // Two spaces per level: an instance has none, a role two, a participant four and an
            // attribute six.
            std::string line(static_cast<std::size_t>(2 * depth), ' ');
            line += list.GetItemText(h).GetString();
            // Column 2 holds the value and column 4 the action; the label is the item's own text.
            const CString value = list.GetItemString(h, 2), action = list.GetItemString(h, 4);
            if (!value.IsEmpty() || !action.IsEmpty())
                line += std::string("|") + value.GetString() + "|" + action.GetString();
            out.push_back(line);
            std::vector<HTREEITEM> children;
            for (HTREEITEM c = list.GetChildItem(h); c != nullptr; c = list.GetNextSiblingItem(c))
                children.push_back(c);
            // Reversed for the same reason as the roots. These land above the siblings still
            // waiting, so a whole subtree is written before the next sibling.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                todo.emplace_back(*it, depth + 1);
        }
        return out;
    }
    // Finds a row by the exact text of its value column, or nullptr if there is none. The search
    // does not follow display order, so it suits values that occur once in the list.
    static HTREEITEM Find(const SECTreeCtrl& list, const char* pszValue)
    {
        std::vector<HTREEITEM> todo;
        for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h))
            todo.push_back(h);
        while (!todo.empty()) {
            const HTREEITEM h = todo.back();
            todo.pop_back();
            if (list.GetItemString(h, 2) == pszValue)
                return h;
            for (HTREEITEM c = list.GetChildItem(h); c != nullptr; c = list.GetNextSiblingItem(c))
                todo.push_back(c);
        }
        return nullptr;
    }
    // Counts the journal entries of one operation. The journal may already hold earlier calls, so
    // a test takes the count before and after and compares the difference.
    static int Calls(const char* pszOperation)
    {
        // The _var owns the returned sequence and frees it at the end of the function.
        SimControl::CallSeq_var journal = control()->journal();
        int n = 0;
        for (CORBA::ULong i = 0; i < journal->length(); ++i)
            n += std::string(journal[i].operation.in()) == pszOperation ? 1 : 0;
        return n;
    }

    // A member, so it is constructed before SetUp checks it and is destroyed after TearDown has
    // closed the windows.
    rktest::CurrentResources m_resources;
    RelDef m_def;
};

// The id field starts at "0" beside an up-down of 0 to 32767; the text is
// used as typed: an id the tree shows is selected, any other text is told.
TEST_F(RelkeeperLists, FindByIdSelectsTheInstanceOfTheTextTyped)
{
    struct Case {
        const char* typed;
        bool found;
    };
    // The tree holds instances 1, 2 and 3. "02" must miss although it equals 2 as a number, which
    // shows that the text is compared and not converted; "9" is a well-formed id with no instance,
    // and the empty text is passed on like any other.
    const Case cases[] = {{"2", true}, {"02", false}, {"9", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CString start;
        // Started at -1, which the expected range cannot give, so a scripted step that never ran
        // fails the checks below.
        int low = -1, high = -1;
        // The script has to exist before DoModal, which does not return until the dialog has been
        // answered.
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                d.GetDlgItemText(IDC_FIND_ID, start);
                static_cast<CSpinButtonCtrl*>(d.GetDlgItem(IDC_FIND_ID_SPIN))->GetRange32(low, high);
            })
            .SetText(IDC_FIND_ID, c.typed)
            .Press(IDOK);
        // Answers the message box that a miss brings up after the dialog has closed. For "2" no
        // box appears and the answer stays unused.
        script.Answer(IDOK);
        relkeeper::CDlgFindById dialog(&m_frame);
        // OK is expected for all four texts: the dialog hands back what was typed, and the lookup
        // in the view decides whether it exists.
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::string(start), "0");
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 32767);
        EXPECT_EQ(std::string(dialog.m_strId), c.typed);
        // Clears the selection so that the item checked below was selected by this call and not by
        // the previous case.
        m_view->GetTreeCtrl().SelectItem(nullptr);
        EXPECT_EQ(m_view->SelectInstanceById(dialog.m_strId) != FALSE, c.found);
        EXPECT_EQ(script.GetBoxes().size(), c.found ? 0u : 1u);
        if (c.found) {
            EXPECT_EQ(std::string(m_view->GetTreeCtrl().GetItemText(m_view->GetTreeCtrl().GetSelectedItem())), "[2]");
        }
    }
}

// The deactivated participants of a role, each under its instance and role;
// a second role refills the same window.
TEST_F(RelkeeperLists, TheDeactivatedParticipantsOfARoleAndASecondRole)
{
    ASSERT_TRUE(CDlgDeactiveInsts::ShowFor(m_view->GetRelService(), "Account", &m_frame));
    CDlgDeactiveInsts* pOpen = CDlgDeactiveInsts::Current();
    ASSERT_NE(pOpen, nullptr);
    // A-9 is left out because it is live, and instance 3 because it has no Account row.
    // Participant numbers start again at [0] in each instance, so A-2 and A-3 are [0] and [1]
    // under [2].
    EXPECT_EQ(Lines(pOpen->GetList()),
              (std::vector<std::string>{"[1]", "  Account", "    [0]|A-1|Deactivate", "[2]", "  Account",
                                        "    [0]|A-2|Deactivate", "    [1]|A-3|Deactivate"}));
    CString title;
    pOpen->GetWindowText(title);
    EXPECT_NE(std::string(title).find("Account"), std::string::npos);

    ASSERT_TRUE(CDlgDeactiveInsts::ShowFor(m_view->GetRelService(), "Customer", &m_frame));
    EXPECT_EQ(CDlgDeactiveInsts::Current(), pOpen) << "the same window, refilled";
    const std::vector<std::string> customer = Lines(pOpen->GetList());
    // One instance, one role, one participant and three attributes make six rows. The check is
    // fatal because the rows are read by index below.
    ASSERT_GE(customer.size(), 6u);
    // The Customer of instance 1 is live, so the list begins with instance 3; the Account rows of
    // the first filling are gone.
    EXPECT_EQ(customer[0], "[3]");
    EXPECT_EQ(customer[1], "  Customer");
    // rfind with position 0 tests for a prefix: the label and depth are fixed here, the text shown
    // for the whole business object is left open.
    EXPECT_EQ(customer[2].rfind("    [0]", 0), 0u);
    // The business object's attributes, the key first.
    EXPECT_EQ(customer[3], "      Id|C-1|");
    pOpen->GetWindowText(title);
    EXPECT_NE(std::string(title).find("Customer"), std::string::npos);
}

// The menu only over participants; reactivating three of which the second
// fails: the first and third leave the list, the second stays, one box.
TEST_F(RelkeeperLists, ReactivationOfTheSelectedParticipantsOffTheWindowThread)
{
    // A third deactivated Account participant, in instance 3.
    ASSERT_EQ(control()->setRelationshipInstances("CustXref", "1\tAccount\t1\t2023-12-02 10:00:00\tA-1\n"
                                                              "2\tAccount\t1\t2023-12-03 10:00:00\tA-2\n"
                                                              "3\tAccount\t1\t2023-12-04 10:00:00\tA-4\n"),
              3);
    ASSERT_TRUE(CDlgDeactiveInsts::ShowFor(m_view->GetRelService(), "Account", &m_frame));
    CDlgDeactiveInsts* pOpen = CDlgDeactiveInsts::Current();
    ASSERT_NE(pOpen, nullptr);
    ZTTreeCtrl& list = pOpen->GetList();
    // These handles are good for selecting only while the rows exist; after the reactivation the
    // rows are looked up again by value.
    const HTREEITEM a1 = Find(list, "A-1"), a2 = Find(list, "A-2"), a4 = Find(list, "A-4");
    ASSERT_TRUE(a1 && a2 && a4);
    const auto select = [&](std::vector<HTREEITEM> items) {
        // Clearing an item takes it out of the selection, so the loop asks for the first selected
        // item again instead of stepping on from the cleared one.
        for (HTREEITEM h = list.GetFirstSelectedItem(); h != nullptr; h = list.GetFirstSelectedItem())
            list.SetItemState(h, 0, TVIS_SELECTED);
        // Set through the item state, which leaves the others selected; SelectItem would move the
        // selection to a single item.
        for (const HTREEITEM h : items)
            list.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    };
    // A role with a participant: no menu.
    {
        CModalScript script;
        // One role row among the selected items is enough to suppress the menu, even with a
        // participant selected beside it.
        select({list.GetParentItem(a1), a2});
        pOpen->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
        EXPECT_TRUE(script.GetMenus().empty());
    }
    const int before = Calls("IactivateParticipantInstance");
    // The fault is set for the second call. With the three selected items taken in list order,
    // that is the call for A-2.
    control()->setFault("IactivateParticipantInstance", 2, simharness::faultOf("IQvServerError"));
    {
        CModalScript script;
        select({a1, a2, a4}); // participants of three instances
        // Fatal, since with fewer items selected the second call would no longer be the middle one
        // and the results below would mean nothing.
        ASSERT_EQ(list.GetSelectedCount(), 3u);
        // Choice and answer are set beforehand because the menu is run inside the SendMessage
        // below.
        script.ChooseMenuItem(ID_REACTIVATE);
        script.Answer(IDOK);
        pOpen->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(script.GetMenus().size(), 1u);
        // The chosen command is posted: its calls run when the window's
        // events are served.
        QElapsedTimer clock;
        clock.start();
        // Serves events until the failure box has been recorded. The ten seconds are only an upper
        // bound, so a lost command fails the test instead of hanging it.
        while (script.GetBoxes().empty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(script.GetBoxes().size(), 1u) << "one box for the failure";
    }
    // Three calls for three items: the failure of the second does not keep the third from being
    // sent.
    EXPECT_EQ(Calls("IactivateParticipantInstance") - before, 3);
    EXPECT_EQ(Find(list, "A-1"), nullptr);
    EXPECT_NE(Find(list, "A-2"), nullptr) << "the failed one stays, its label as it was";
    EXPECT_EQ(Find(list, "A-4"), nullptr);
    // The server keeps A-2 alone deactivated.
    ASSERT_TRUE(CDlgDeactiveInsts::ShowFor(m_view->GetRelService(), "Account", &m_frame));
    // Refilled from the server, the list has lost instances 1 and 3 altogether: an instance with
    // no deactivated participant gets no group.
    EXPECT_EQ(Lines(pOpen->GetList()), (std::vector<std::string>{"[2]", "  Account", "    [0]|A-2|Deactivate"}));
}

// The range asked for (both pickers at the opening moment, the flag clear),
// then the role's activity in it grouped by instance: an instance whose only
// activity is a deactivation keeps its group without a row unless
// deactivations are asked for; activity outside the range is not listed.
TEST_F(RelkeeperLists, TheParticipantActivityOfARoleInARange)
{
    // Two creations and one deactivation. The range asked for below is 1 to 10 December, so A-3 on
    // the 20th falls outside it and instance 3 gets no group in either case.
    ASSERT_EQ(control()->setRelationshipInstances("CustXref", "1\tAccount\t0\t2023-12-02 10:00:00\tA-1\n"
                                                              "2\tAccount\t1\t2023-12-03 10:00:00\tA-2\n"
                                                              "3\tAccount\t0\t2023-12-20 10:00:00\tA-3\n"),
              3);
    struct Case {
        bool deactivations;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, {"[1]", "  Account", "    [0]|A-1|Create", "[2]", "  Account"}},
        {true, {"[1]", "  Account", "    [0]|A-1|Create", "[2]", "  Account", "    [0]|A-2|Deactivate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deactivations);
        // Both start false and are set inside the dialog step. The assertion there leaves just the
        // lambda, so a missing picker shows up as startedNow still false.
        bool startedNow = false, clear = false;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                // The cast gives access to GetField, which CWnd does not have.
                auto& dialog = static_cast<relkeeper::CDlgFilter&>(d);
                COleDateTime from, to;
                ASSERT_NE(dialog.GetField(IDC_ACTIVITY_FROM), nullptr);
                dialog.GetField(IDC_ACTIVITY_FROM)->GetTime(from);
                dialog.GetField(IDC_ACTIVITY_TO)->GetTime(to);
                // The opening values are read before new ones are set. A minute is allowed between
                // the dialog's reading of the clock and this one.
                const COleDateTimeSpan gap = COleDateTime::GetCurrentTime() - from;
                startedNow = from.GetStatus() == COleDateTime::valid && gap.GetTotalSeconds() < 60 &&
                             (to - from).GetTotalSeconds() < 60;
                clear = d.IsDlgButtonChecked(IDC_ACTIVITY_DEACTIVATIONS) == BST_UNCHECKED;
                dialog.GetField(IDC_ACTIVITY_FROM)->SetTime(COleDateTime(2023, 12, 1, 0, 0, 0));
                dialog.GetField(IDC_ACTIVITY_TO)->SetTime(COleDateTime(2023, 12, 10, 23, 0, 0));
            })
            .Check(IDC_ACTIVITY_DEACTIVATIONS, c.deactivations ? 1 : 0)
            .Press(IDOK);
        relkeeper::CDlgFilter filter;
        ASSERT_EQ(filter.DoModal(), IDOK);
        EXPECT_TRUE(startedNow);
        EXPECT_TRUE(clear);
        EXPECT_EQ(filter.m_bShowDeactivations, c.deactivations ? 1 : 0);
        EXPECT_EQ(filter.m_dateFrom.m_year, 2023);
        // The picker was set to month 12, and the date handed to the server counts from 0, so
        // December arrives as 11. The empty range at the end, with month 0, therefore lies in
        // January 2022.
        EXPECT_EQ(filter.m_dateFrom.m_month, 11) << "months from 0";
        EXPECT_EQ(filter.m_dateTo.m_day, 10);
        relkeeper::CDlgFIlterOutput* pList =
            relkeeper::CDlgFIlterOutput::ShowFor(m_view->GetRelService(), "Account", filter.m_dateFrom, filter.m_dateTo,
                                                 filter.m_bShowDeactivations, &m_frame);
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(Lines(pList->GetList()), c.lines);
        // Closed within the loop, as this fixture's TearDown looks for the deactivated
        // participants' window and not for this one.
        pList->SendMessage(WM_CLOSE);
    }
    // Nothing in the range opens nothing.
    EXPECT_EQ(relkeeper::CDlgFIlterOutput::ShowFor(m_view->GetRelService(), "Account",
                                                   srvlink::DateDef(2022, 0, 1, 0, 0, 0, 0),
                                                   srvlink::DateDef(2022, 0, 2, 0, 0, 0, 0), 1, &m_frame),
              nullptr);
}

// The tree's context menu: the menu of the selected items' kind with Expand
// and Collapse where they apply, none for mixed kinds without either, and
// its commands reaching the view: deleting a participant renumbers the rest.
TEST_F(RelkeeperLists, TheTreesContextMenuFollowsTheSelectedItems)
{
    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    const HTREEITEM first = tree.GetRootItem();
    // Leaves the first instance expanded for the menu cases: it must offer Collapse, while its
    // next sibling offers Expand.
    tree.Expand(first, TVE_EXPAND);
    HTREEITEM account = nullptr, customer = nullptr;
    // Sorts the roles by name, so their order does not matter; any role other than Account counts
    // as the customer, which holds for a relation of two roles.
    for (HTREEITEM h = tree.GetChildItem(first); h != nullptr; h = tree.GetNextSiblingItem(h))
        (tree.GetItemText(h) == "Account" ? account : customer) = h;
    ASSERT_TRUE(account && customer);
    tree.Expand(account, TVE_EXPAND);
    const HTREEITEM a0 = tree.GetChildItem(account);
    ASSERT_NE(a0, nullptr);
    // The children are read without expanding the role, since the cases below expect the customer
    // to be collapsed and to offer Expand.
    const HTREEITEM c0 = tree.GetChildItem(customer);
    ASSERT_NE(c0, nullptr);
    const HTREEITEM attribute = tree.GetChildItem(c0);
    ASSERT_NE(attribute, nullptr);
    const auto select = [&](std::vector<HTREEITEM> items) {
        for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetFirstSelectedItem())
            tree.SetItemState(h, 0, TVIS_SELECTED);
        for (const HTREEITEM h : items)
            tree.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    };
    struct Case {
        const char* name;
        std::vector<HTREEITEM> items;
        std::vector<std::string> menu; // empty: none shown
    };
    // The role and participant together lose the commands of both kinds and keep Expand, which the
    // collapsed customer still allows. The single participant holds a plain value with nothing
    // beneath it, so it offers neither Expand nor Collapse.
    const std::vector<Case> cases = {
        {"an expanded instance",
         {first},
         {"New Instance", "Delete Instances", "Save Instances", "Save All", "Find by Id...", "Collapse"}},
        {"a collapsed instance",
         {tree.GetNextSiblingItem(first)},
         {"New Instance", "Delete Instances", "Save Instances", "Save All", "Find by Id...", "Expand"}},
        {"a role",
         {customer},
         {"New Participant", "Save Role", "Roll Back Role...", "Participant Activity...", "Deactivated Participants...",
          "Expand"}},
        {"a participant",
         {a0},
         {"Delete", "Save", "Clear Values", "Deactivate", "Find by Value...", "Find by Business Object..."}},
        {"a role and a participant", {customer, a0}, {"Expand"}},
        {"an attribute", {attribute}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.items);
        CModalScript script;
        m_view->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
        const auto menus = script.GetMenus();
        if (c.menu.empty()) {
            EXPECT_TRUE(menus.empty());
            continue;
        }
        // Fatal because menus[0] is read next.
        ASSERT_EQ(menus.size(), 1u);
        std::vector<std::string> texts;
        for (const CString& text : menus[0]) {
            std::string t(text.GetString());
            // Removes the mnemonic marks, so the expected texts are written as the user sees them;
            // entries without text are dropped.
            t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
            if (!t.empty())
                texts.push_back(t);
        }
        EXPECT_EQ(texts, c.menu);
    }
    // Delete chosen on the first of a role's two participants: "[1]" becomes "[0]".
    m_view->NewParticipant(account);
    // The first instance has one live Account participant, so the new one must come second, as
    // "[1]".
    ASSERT_EQ(tree.GetItemText(tree.GetNextSiblingItem(a0)), "[1]");
    // The handle is kept across the deletion: the same item must move up and be relabelled, not be
    // replaced by a new one.
    const HTREEITEM second = tree.GetNextSiblingItem(a0);
    select({a0});
    {
        CModalScript script;
        script.ChooseMenuItem(ID_DELETE_PARTICIPANTS);
        m_view->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
        QElapsedTimer clock;
        clock.start();
        // The choice takes effect when events are served, so the loop waits for the second item to
        // become the first child, for five seconds at most.
        while (tree.GetChildItem(account) != second && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(tree.GetChildItem(account), second);
    EXPECT_EQ(tree.GetItemText(second), "[0]");
    EXPECT_TRUE(m_view->IsModified());
}

// The tree's images come from the resources: six of 16 x 15, and each kind
// of item shows its own (instance, role and participant, key, attribute).
TEST_F(RelkeeperLists, TheItemsShowTheImagesOfTheirKind)
{
    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    CImageList* pImages = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_NE(pImages, nullptr);
    EXPECT_EQ(pImages->GetImageCount(), 6);
    IMAGEINFO info{};
    ASSERT_TRUE(pImages->GetImageInfo(4, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, 16);
    EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, 15);
    const HTREEITEM first = tree.GetRootItem();
    tree.Expand(first, TVE_EXPAND);
    HTREEITEM customer = tree.GetChildItem(first);
    // Steps to the role by name; the loop also ends at nullptr, which the next check reports.
    while (customer != nullptr && tree.GetItemText(customer) != "Customer")
        customer = tree.GetNextSiblingItem(customer);
    ASSERT_NE(customer, nullptr);
    const HTREEITEM participant = tree.GetChildItem(customer);
    ASSERT_NE(participant, nullptr);
    // Returns the normal image; the one for the selected state is fetched because the call needs
    // both, and is not compared.
    const auto image = [&](HTREEITEM h) {
        int n = -1, selected = -1;
        tree.GetItemImage(h, n, selected);
        return n;
    };
    EXPECT_EQ(image(first), 0);
    EXPECT_EQ(image(customer), 1);
    EXPECT_EQ(image(participant), 1);
    std::vector<int> attributes;
    for (HTREEITEM h = tree.GetChildItem(participant); h != nullptr; h = tree.GetNextSiblingItem(h))
        attributes.push_back(image(h));
    // Id, Name and City in that order: the key has image 4 and the two others image 5.
    EXPECT_EQ(attributes, (std::vector<int>{4, 5, 5})) << "the key first";
}

} // namespace
