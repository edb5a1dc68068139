// The instance tree view itself, offscreen, against the simulated server:
// instances shown as "[id]" and loaded when expanded (roles in the
// definition's map order, participants "[0]", "[1]" per role, key attributes
// before auxiliary ones, once), the pseudo participant of an identity
// relationship's server-managed role, and edits made through the view's
// cells and commands reaching the server as their calls.
#include "rkviewfixture.h"
#include "simharness.h"

#include <relkeepercore/cretrievequery.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/objclipboard.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <afx/cedit.h>
#include <afx/clipboard.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <toolkit/sectreectrl.h>
#include <win/globalmem.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QTreeWidgetItem>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink;
using relkeeper::CRKPView;
using simharness::control;

using rktest::CallsSince;
using rktest::Cust;
using rktest::EnterCustomerSpec;
using rktest::JournalLength;
using rktest::RelDef;

class RelkeeperView : public rktest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        EnterCustomerSpec();
        const std::string seed = std::string("1\tCustomer\t0\t2023-12-01 09:00:00\t") + Cust("C-1", "Acme", "Köln") +
                                 "\n1\tCustomer\t0\t2023-12-02 09:00:00\t" + Cust("C-2", "Beta", "Bonn") +
                                 "\n1\tAccount\t0\t2023-12-02 10:00:00\tA-1\n"
                                 "2\tCustomer\t0\t2023-12-03 09:00:00\t" +
                                 Cust("C-3", "Gamma", "Ulm") + "\n";
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 4);
        ASSERT_EQ(control()->setRelationshipInstances("CustId", "identity\n7\tSiebel\t0\t2023-12-01 09:00:00\tS-7\n"),
                  1);
        ASSERT_NO_FATAL_FAILURE(ShowView(m_def));
    }

    std::vector<std::string> Texts(HTREEITEM hParent, int nCol = 0)
    {
        std::vector<std::string> out;
        for (HTREEITEM h = hParent ? Tree().GetChildItem(hParent) : Tree().GetRootItem(); h;
             h = Tree().GetNextSiblingItem(h))
            out.push_back(Tree().GetItemString(h, nCol).GetString());
        return out;
    }
    // Types a value into a cell of column 2 as a person does; false when
    // the view refused the edit.
    bool TypeInto(HTREEITEM hItem, const char* text)
    {
        CEdit* edit = Tree().EditCell(hItem, 2);
        if (edit == nullptr)
            return false;
        auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    RelDef m_def{"CustXref", false};
    CMessageBoxScript m_boxes;
};

TEST_F(RelkeeperView, InstancesLoadTheirRolesAndParticipantsWhenFirstExpanded)
{
    EXPECT_EQ(Texts(nullptr), (std::vector<std::string>{"[1]", "[2]"}));
    const HTREEITEM first = Tree().GetRootItem();
    EXPECT_EQ(Tree().GetChildItem(first), nullptr) << "nothing loaded yet";
    EXPECT_EQ(CTreeCtrl::ItemOf(first)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(Tree().GetItemState(first, TVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));

    Tree().Expand(first, TVE_EXPAND);
    std::vector<std::string> roles;
    for (const CString& r : m_def.RoleOrder())
        roles.push_back(r.GetString());
    EXPECT_EQ(Texts(first), roles) << "the definition's map order";
    const HTREEITEM customer = Child(first, "Customer");
    const HTREEITEM account = Child(first, "Account");
    EXPECT_STREQ(Tree().GetItemString(customer, 1), "RkCust");
    EXPECT_STREQ(Tree().GetItemString(account, 1), "Data");
    EXPECT_EQ(Texts(customer), (std::vector<std::string>{"[0]", "[1]"}));
    EXPECT_EQ(Texts(account, 2), std::vector<std::string>{"A-1"});
    EXPECT_STREQ(Tree().GetItemString(Tree().GetChildItem(account), 3), "12/02/2023 10:00:00 AM");

    const HTREEITEM c1 = Tree().GetChildItem(customer);
    const std::vector<std::string> attrs = Texts(c1);
    ASSERT_EQ(attrs.size(), 3u);
    EXPECT_EQ(attrs[0], "Id") << "the key first";
    int image = -1, selected = -1;
    Tree().GetItemImage(Tree().GetChildItem(c1), image, selected);
    EXPECT_EQ(image, 4);
    Tree().GetItemImage(Tree().GetNextSiblingItem(Tree().GetChildItem(c1)), image, selected);
    EXPECT_EQ(image, 5);
    EXPECT_STREQ(Tree().GetItemString(Child(c1, "Id"), 2), "C-1");
    EXPECT_STREQ(Tree().GetItemString(Child(c1, "City"), 2), "Köln");
    EXPECT_STREQ(Tree().GetItemString(Child(c1, "Name"), 1), "String");

    // Collapsed and expanded again: nothing twice.
    Tree().Expand(first, TVE_COLLAPSE);
    Tree().Expand(first, TVE_EXPAND);
    EXPECT_EQ(Texts(first).size(), roles.size());
    EXPECT_EQ(Texts(Child(first, "Customer")).size(), 2u);
}

TEST_F(RelkeeperView, AnIdentityRoleShowsTheInstanceIdAsItsPseudoParticipant)
{
    RelDef identity("CustId", true);
    ASSERT_TRUE(m_view->OpenRelationship(m_server.get(), &identity, FALSE));
    EXPECT_EQ(Texts(nullptr), std::vector<std::string>{"[7]"});
    const HTREEITEM instance = Tree().GetRootItem();
    Tree().Expand(instance, TVE_EXPAND);
    const HTREEITEM customer = Child(instance, "Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(Texts(customer), std::vector<std::string>{"[0]"});
    EXPECT_EQ(Texts(Tree().GetChildItem(customer), 2), std::vector<std::string>{"7"});
    EXPECT_EQ(Texts(Child(instance, "Siebel"), 2), std::vector<std::string>{"S-7"});
    m_view->ClearInstances();
}

TEST_F(RelkeeperView, EditsThroughTheViewReachTheServerAsTheirCalls)
{
    const HTREEITEM first = Tree().GetRootItem();
    Tree().Expand(first, TVE_EXPAND);
    HTREEITEM customer = Child(first, "Customer");

    // A stored participant's key cannot be edited, another attribute can.
    const HTREEITEM c1 = Tree().GetChildItem(customer);
    EXPECT_FALSE(TypeInto(Child(c1, "Id"), "X"));
    EXPECT_TRUE(TypeInto(Child(c1, "City"), "Bonn"));
    EXPECT_STREQ(Tree().GetItemString(Child(c1, "City"), 2), "Bonn");
    EXPECT_EQ(Tree().EditCell(Child(c1, "Name"), 1), nullptr) << "only the value column";

    // A third customer; deleting the middle one renumbers the last.
    const HTREEITEM added = m_view->NewParticipant(customer);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(Tree().GetItemText(added), "[2]");
    EXPECT_TRUE(TypeInto(Child(added, "Id"), "C-5")) << "a new participant's key can be edited";
    m_view->DeleteParticipant(Child(customer, "[1]"));
    EXPECT_EQ(Texts(customer), (std::vector<std::string>{"[0]", "[1]"}));
    EXPECT_STREQ(Tree().GetItemString(Child(Child(customer, "[1]"), "Id"), 2), "C-5");

    // A new instance with two participants.
    const HTREEITEM fresh = m_view->NewInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(Tree().GetItemText(fresh), "???");
    const HTREEITEM newCustomer = m_view->NewParticipant(Child(fresh, "Customer"));
    EXPECT_TRUE(TypeInto(Child(newCustomer, "Id"), "C-9"));
    const HTREEITEM newAccount = m_view->NewParticipant(Child(fresh, "Account"));
    EXPECT_TRUE(TypeInto(newAccount, "A-9"));
    EXPECT_TRUE(m_view->IsModified());

    const size_t mark = JournalLength();
    EXPECT_TRUE(m_view->SaveAll());
    EXPECT_EQ(m_boxes.GetCount(), 0);
    // Last instance first: the new one created with its first participant,
    // the second added; then instance 1's update, deletion and addition.
    EXPECT_EQ(CallsSince(mark),
              (std::vector<std::string>{"IcreateRelationshipInstance Customer", "IaddParticipantInstance Account",
                                        "IupdateParticipantInstance Customer",
                                        "IdeleteASpecificParticipantInstance Customer 0",
                                        "IaddParticipantInstance Customer"}));
    EXPECT_EQ(Texts(nullptr), (std::vector<std::string>{"[1]", "[2]", "[3]"})) << "??? became the id";
    EXPECT_FALSE(m_view->IsModified());

    // A new participant deactivated before the save: added, then deactivated.
    const HTREEITEM second = Child(nullptr, "[2]");
    Tree().Expand(second, TVE_EXPAND);
    const HTREEITEM account = m_view->NewParticipant(Child(second, "Account"));
    EXPECT_TRUE(TypeInto(account, "A-2"));
    EXPECT_TRUE(m_view->DeactivateParticipant(account));
    EXPECT_TRUE(Texts(Child(second, "Account")).empty());
    const size_t mark2 = JournalLength();
    EXPECT_TRUE(m_view->SaveAll());
    EXPECT_EQ(CallsSince(mark2), (std::vector<std::string>{"IaddParticipantInstance Account",
                                                           "IdeleteASpecificParticipantInstance Account 1"}));
}

// A slow server: the save's calls run off the window thread, which goes on
// serving its events (a timer of the window's keeps ticking); failures of
// several participants are told in one box and stay pending.
TEST_F(RelkeeperView, ASaveUnderASlowServerKeepsTheWindowServingItsEvents)
{
    const HTREEITEM first = Tree().GetRootItem();
    Tree().Expand(first, TVE_EXPAND);
    const HTREEITEM customer = Child(first, "Customer");
    ASSERT_TRUE(TypeInto(Child(Tree().GetChildItem(customer), "City"), "Bonn"));
    control()->setDelay("IupdateParticipantInstance", 2500);
    const size_t mark = JournalLength();
    const rktest::Served served = rktest::ServedWhile([&] { EXPECT_TRUE(m_view->SaveAll()); });
    EXPECT_GE(served.elapsedMs, 2400);
    EXPECT_GE(served.ticks, 15) << "the window served its events during the save";
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"IupdateParticipantInstance Customer"});
    control()->setDelay("IupdateParticipantInstance", 0);

    // Two refused updates: one box for both, both still pending.
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    const HTREEITEM again = Child(Tree().GetRootItem(), "Customer");
    ASSERT_TRUE(TypeInto(Child(Tree().GetChildItem(again), "Name"), "Acme AG"));
    ASSERT_TRUE(TypeInto(Child(Tree().GetNextSiblingItem(Tree().GetChildItem(again)), "Name"), "Beta AG"));
    control()->setFault("IupdateParticipantInstance", 0, simharness::faultOf("IQvServerError"));
    const int before = m_boxes.GetCount();
    EXPECT_FALSE(m_view->SaveAll());
    EXPECT_EQ(m_boxes.GetCount(), before + 1) << "one box";
    EXPECT_TRUE(m_view->IsModified());
}

// The retrieval runs off the window thread: under a slow server the
// window's events go on (a timer keeps ticking) and the instances arrive; a
// query asked for from those events meanwhile is refused and never reaches
// the server; a server's refusal is told in one box and shows nothing.
TEST_F(RelkeeperView, ARetrievalRunsOffTheWindowThreadAndAFailureIsOneBox)
{
    const auto retrievals = [](size_t mark) {
        SimControl::CallSeq_var journal = control()->journal();
        int n = 0;
        for (CORBA::ULong i = static_cast<CORBA::ULong>(mark); i < journal->length(); ++i)
            n += std::string(journal[i].operation.in()) == "IretrieveRelationshipInstances" ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        int delayMs;
        const char* fault; // none: nullptr
        bool again;        // a second query from the window's events
        BOOL result;
        std::vector<std::string> shown;
        int boxes;
    };
    const Case cases[] = {
        {"slow", 2500, nullptr, false, TRUE, {"[1]", "[2]"}, 0},
        {"slow, asked again meanwhile", 2500, nullptr, true, TRUE, {"[1]", "[2]"}, 0},
        {"refused", 0, "IQvServerError", false, FALSE, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control()->setDelay("IretrieveRelationshipInstances", c.delayMs);
        if (c.fault != nullptr) // the next retrieval alone
            control()->setFault("IretrieveRelationshipInstances", retrievals(0) + 1, simharness::faultOf(c.fault));
        int ticks = 0;
        BOOL again = TRUE;
        bool asked = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (c.again && !asked && ticks == 5) {
                asked = true;
                EXPECT_TRUE(m_view->IsRetrieving());
                again = m_view->RunQuery(m_view->GetLastQuery());
            }
        });
        timer.start(100);
        const int boxes = m_boxes.GetCount();
        const size_t mark = JournalLength();
        QElapsedTimer clock;
        clock.start();
        relkeeper::CRetrieveQuery all;
        all.nKind = relkeeper::CRetrieveQuery::All;
        EXPECT_EQ(m_view->RunQuery(all), c.result);
        timer.stop();
        control()->setDelay("IretrieveRelationshipInstances", 0);
        EXPECT_FALSE(m_view->IsRetrieving());
        EXPECT_EQ(Texts(nullptr), c.shown);
        EXPECT_EQ(m_boxes.GetCount(), boxes + c.boxes);
        EXPECT_EQ(retrievals(mark), 1) << "one call, a query asked for meanwhile refused";
        if (c.delayMs > 0) {
            EXPECT_GE(clock.elapsed(), c.delayMs - 100);
            EXPECT_GE(ticks, 15) << "the window served its events during the retrieval";
        }
        if (c.again) {
            EXPECT_TRUE(asked);
            EXPECT_FALSE(again);
        }
    }
    // Afterwards the view retrieves as before.
    relkeeper::CRetrieveQuery all;
    all.nKind = relkeeper::CRetrieveQuery::All;
    EXPECT_TRUE(m_view->RunQuery(all));
    EXPECT_EQ(Texts(nullptr), (std::vector<std::string>{"[1]", "[2]"}));
}

} // namespace

namespace {

// The clipboard's "CF_RZOBJ" record as bytes, and one put there in its place.
std::vector<unsigned char> ClipboardRecord()
{
    std::vector<unsigned char> bytes;
    const UINT format = RegisterClipboardFormat(srvlink::kObjectClipboardFormat);
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE hMem = GetClipboardData(format)) {
        const auto* p = static_cast<const unsigned char*>(GlobalLock(hMem));
        bytes.assign(p, p + GlobalSize(hMem));
        GlobalUnlock(hMem);
    }
    CloseClipboard();
    return bytes;
}

void PutOnClipboard(UINT format, const void* pData, size_t size)
{
    HGLOBAL hMem = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(hMem), pData, size);
    GlobalUnlock(hMem);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (SetClipboardData(format, hMem) == nullptr)
        GlobalFree(hMem);
    CloseClipboard();
}

} // namespace

// A participant copied names the view's own copy on the clipboard (other
// formats stay); pasted onto a role it becomes a new participant with the
// copy's values, onto a stored participant of its type it gives the values
// but the keys, onto data of another type it is refused in one box. A
// record the view did not make for its copy (another process's token, an
// earlier copy's) is taken for none.
TEST_F(RelkeeperView, APastedParticipantIsTheViewsOwnCopyAndAStoredTargetKeepsItsKeys)
{
    const UINT text = RegisterClipboardFormat("CF_RELKEEPER_TEST_TEXT");
    PutOnClipboard(text, "hello", 6);
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    const HTREEITEM first = Tree().GetRootItem();
    const HTREEITEM second = Tree().GetNextSiblingItem(first);
    Tree().Expand(second, TVE_EXPAND);
    const HTREEITEM customers = Child(first, "Customer");
    ASSERT_TRUE(m_view->CopyParticipant(Child(customers, "[0]")));
    ASSERT_NE(m_view->ClipboardParticipant(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(text), nullptr) << "other formats stay";
    CloseClipboard();

    struct Case {
        const char* what;
        HTREEITEM target;
        bool pasted;
        std::map<std::string, std::string> values; // the target's (or the new participant's)
    };
    const Case cases[] = {
        {"a stored participant keeps its key",
         Child(customers, "[1]"),
         true,
         {{"Id", "C-2"}, {"Name", "Acme"}, {"City", "Köln"}}},
        {"a role gets a new participant",
         Child(second, "Customer"),
         true,
         {{"Id", "C-1"}, {"Name", "Acme"}, {"City", "Köln"}}},
        {"data of another type", Child(Child(first, "Account"), "[0]"), false, {{"", "A-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int boxes = m_boxes.GetCount();
        EXPECT_EQ(m_view->PasteParticipant(c.target) != FALSE, c.pasted);
        EXPECT_EQ(m_boxes.GetCount(), boxes + (c.pasted ? 0 : 1));
        HTREEITEM shown = c.target;
        if (m_view->RecordOf(c.target)->kind == relkeeper::CRelInstItem::ITEM_ROLE) {
            EXPECT_EQ(Texts(c.target), (std::vector<std::string>{"[0]", "[1]"}));
            shown = Child(c.target, "[1]");
        }
        const auto* pTarget = static_cast<CRZParticipant*>(m_view->RecordOf(shown)->object);
        std::map<std::string, std::string> values;
        for (HTREEITEM h = Tree().GetChildItem(shown); h != nullptr; h = Tree().GetNextSiblingItem(h))
            values[Tree().GetItemText(h).GetString()] = Tree().GetItemString(h, 2).GetString();
        if (pTarget->getPartDataObj() != nullptr) {
            EXPECT_EQ(values, c.values);
            EXPECT_EQ(pTarget->m_nEditMark, c.target == shown ? 2 : 1) << "modified, or new";
        } else {
            EXPECT_EQ(Tree().GetItemString(shown, 2).GetString(), c.values.at(""));
            EXPECT_EQ(pTarget->m_nEditMark, 0);
        }
    }

    // Records the view did not make for its copy name nothing.
    std::vector<unsigned char> own = ClipboardRecord();
    ASSERT_EQ(own.size(), 340u);
    std::vector<unsigned char> foreign = own;
    foreign[4] ^= 0x5A; // another process's token, the same names
    PutOnClipboard(RegisterClipboardFormat(srvlink::kObjectClipboardFormat), foreign.data(), foreign.size());
    EXPECT_EQ(m_view->ClipboardParticipant(), nullptr);
    EXPECT_FALSE(m_view->PasteParticipant(Child(customers, "[1]")));
    ASSERT_TRUE(m_view->CopyParticipant(Child(Child(second, "Customer"), "[0]")));
    PutOnClipboard(RegisterClipboardFormat(srvlink::kObjectClipboardFormat), own.data(), own.size());
    EXPECT_EQ(m_view->ClipboardParticipant(), nullptr) << "an earlier copy's record";
}

namespace {

// The progress the view shows, as "begin <max>", "step <n>", "pos <n>", "end".
class ProgressLog : public relkeeper::CRKPProgress {
public:
    void BeginProgress(const CString&, int nMax) override { m_lines.push_back("begin " + std::to_string(nMax)); }
    void StepProgress(int nBy) override { m_lines.push_back("step " + std::to_string(nBy)); }
    void SetProgressPos(int nPos) override { m_nLast = nPos; }
    void EndProgress() override { m_lines.push_back("end"); }
    std::vector<std::string> m_lines;
    int m_nLast = -1;
};

} // namespace

// Filling the tree steps the status bar after every second instance, then
// by a quarter twice; no instances show no progress. A save shows the
// instances saved, up to all of them.
TEST_F(RelkeeperView, RetrievingAndSavingShowTheirProgress)
{
    ProgressLog progress;
    m_view->SetProgress(&progress);
    struct Case {
        int instances;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}},
        {7, {"begin 7", "step 1", "step 1", "step 1", "step 1", "step 1", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instances);
        std::string seed;
        for (int id = 1; id <= c.instances; ++id)
            seed += std::to_string(id) + "\tAccount\t0\t2023-12-01 09:00:00\tA-" + std::to_string(id) + "\n";
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), c.instances);
        progress.m_lines.clear();
        relkeeper::CRetrieveQuery all;
        all.nKind = relkeeper::CRetrieveQuery::All;
        ASSERT_TRUE(m_view->RunQuery(all));
        EXPECT_EQ(Texts(nullptr).size(), static_cast<size_t>(c.instances));
        EXPECT_EQ(progress.m_lines, c.lines);
    }

    const HTREEITEM first = Tree().GetRootItem();
    Tree().Expand(first, TVE_EXPAND);
    ASSERT_NE(m_view->NewParticipant(Child(first, "Account")), nullptr);
    control()->setDelay("IaddParticipantInstance", 300);
    progress.m_lines.clear();
    m_view->SaveAll();
    ASSERT_GE(progress.m_lines.size(), 2u);
    EXPECT_EQ(progress.m_lines.front(), "begin 7");
    EXPECT_EQ(progress.m_nLast, 7) << "every instance done";
    m_view->SetProgress(nullptr);
}
