// Relkeeper's dialogs offscreen against the simulated server, driven
// through their real controls. The retrieve dialog: all instances, an id
// range (a reversed one swapped or kept as the person answers), a
// participant's value (a plain role's data, a business object role's
// attributes typed in the list); the roles offered
// (none whose ids the server makes) with their attributes, keys first; Count
// answered from its own request, off the window thread, the tree and the
// last query left as they were. The roll-back dialog's moment, and the
// view's roll-back of a role: the call off the window thread, a failure in
// one box, the tree built again from the server either way. Find by value:
// the text asked for, the instances of its participants listed, a
// double-click selecting one; an id the tree lacks told in a box. The
// open-relationship dialog's type-ahead, and the save-first question. The
// log-on dialog's relationship field, its fields handed over as typed. The
// participant business object dialog: a stored participant's keys kept in
// place and from a loaded file, another type's file refused, the formatter's
// text saved over the old file only once the server gave it; in search
// mode the rows selected, in selection order.
#include "relkeeperres.h"
#include "rkviewfixture.h"
#include "simharness.h"

#include <relkeeperapp/cdlgfind.h>
#include <relkeeperapp/cdlgloadbo.h>
#include <relkeeperapp/cdlgpassword.h>
#include <relkeeperapp/cdlgretrieverel.h>
#include <relkeeperapp/cdlgrollback.h>
#include <relkeeperapp/cfindbybo.h>
#include <relkeeperapp/copenreldlg.h>
#include <relkeepercore/cretrievequery.h>
#include <relkeepercore/crkpsearch.h>
#include <relkeepercore/crkputils.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>
#include <srvlink/datedef.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/ccombobox.h>
#include <afx/cdatetimectrl.h>
#include <afx/clistbox.h>
#include <afx/winmsg.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/coledatetime.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>
#include <toolkit/sectreectrl.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink;
using relkeeper::CDlgRetrieveRel;
using relkeeper::CRetrieveQuery;
using relkeeper::CRKPView;
using simharness::control;

using rktest::CurrentResources;
using rktest::Cust;
using rktest::EnterCustomerSpec;
using rktest::JournalLength;
using rktest::RelDef;

// The relationship calls since mark: the operation and its request as
// "selector from-to role=value".
std::vector<std::string> RequestsSince(size_t mark)
{
    SimControl::CallSeq_var journal = control()->journal();
    std::vector<std::string> out;
    for (CORBA::ULong i = static_cast<CORBA::ULong>(mark); i < journal->length(); ++i) {
        const SimControl::Call& call = journal[i];
        const std::string op = call.operation.in();
        if (op == "IreverseParticipantActivityToDate") {
            const char* role = nullptr;
            const IdlStubs::DateDef* date = nullptr;
            std::string line = op;
            if (call.args.length() > 2 && (call.args[1] >>= role) && (call.args[2] >>= date)) {
                char text[64];
                std::snprintf(text, sizeof text, " %s %04d-%02d-%02d %02d:%02d", role, int(date->year),
                              int(date->month) + 1, int(date->day), int(date->hour), int(date->minute));
                line += text;
            }
            out.push_back(line);
            continue;
        }
        if (op != "IretrieveRelationshipInstances" && op != "ICountRelationshipInstances")
            continue;
        const IdlStubs::RelReqPkg* request = nullptr;
        std::string line = op;
        if (call.args.length() > 1 && (call.args[1] >>= request)) {
            line += " " + std::to_string(request->selector);
            if (request->selector == 1)
                line += " " + std::to_string(request->idRange.fromId) + "-" + std::to_string(request->idRange.toId);
            if (request->selector == 2)
                line += std::string(" ") + request->participant.participantName.in();
        }
        out.push_back(line);
    }
    return out;
}

class RetrieveDialog : public rktest::ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_resources.Get(), nullptr);
        ViewTest::SetUp();
        EnterCustomerSpec();
        const std::string seed = std::string("1\tCustomer\t0\t2023-12-01 09:00:00\t") + Cust("C-1", "Acme", "Köln") +
                                 "\n1\tAccount\t0\t2023-12-02 10:00:00\tA-1\n"
                                 "2\tCustomer\t0\t2023-12-03 09:00:00\t" +
                                 Cust("C-3", "Gamma", "Ulm") +
                                 "\n2\tAccount\t0\t2023-12-03 10:00:00\tA-2\n"
                                 "3\tAccount\t0\t2023-12-04 10:00:00\tA-1\n";
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 5);
        ASSERT_NO_FATAL_FAILURE(ShowView(m_def));
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        SECTreeCtrl& tree = m_view->GetTreeCtrl();
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
            out.emplace_back(tree.GetItemText(h).GetString());
        return out;
    }
    // Types into the value cell of the attribute named as a person does.
    static bool TypeValue(CWnd& dialog, const char* pszAttribute, const char* pszText)
    {
        ZTTreeCtrl& list = static_cast<CDlgRetrieveRel&>(dialog).GetAttributes();
        for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h)) {
            if (list.GetItemText(h) != pszAttribute)
                continue;
            CEdit* edit = list.EditCell(h, 1);
            if (edit == nullptr)
                return false;
            auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
            QTest::keyClicks(line, pszText);
            QTest::keyClick(line, Qt::Key_Return);
            return true;
        }
        return false;
    }

    CurrentResources m_resources;
    RelDef m_def{"CustXref", false};
};

// Each choice as the server's request, the instances it shows and the query
// recorded for the view's refresh; a reversed range is swapped on Yes and
// used as typed on No.
TEST_F(RetrieveDialog, EachChoiceRetrievesItsInstancesAndIsRecorded)
{
    struct Case {
        const char* name;
        std::function<void(CModalScript::Step&)> fill;
        int answer; // to the swap question, 0 when none is asked
        std::string request;
        std::vector<std::string> shown;
        int kind;
    };
    const std::vector<Case> cases = {
        {"all",
         [](CModalScript::Step&) {},
         0,
         "IretrieveRelationshipInstances 4",
         {"[1]", "[2]", "[3]"},
         CRetrieveQuery::All},
        {"range",
         [](CModalScript::Step& s) { s.Check(IDC_RETR_RANGE).SetText(IDC_RETR_LOW, "2").SetText(IDC_RETR_HIGH, "3"); },
         0,
         "IretrieveRelationshipInstances 1 2-3",
         {"[2]", "[3]"},
         CRetrieveQuery::IdRange},
        {"reversed, swapped",
         [](CModalScript::Step& s) { s.Check(IDC_RETR_RANGE).SetText(IDC_RETR_LOW, "2"); },
         IDYES,
         "IretrieveRelationshipInstances 1 0-2",
         {"[1]", "[2]"},
         CRetrieveQuery::IdRange},
        {"reversed, kept",
         [](CModalScript::Step& s) { s.Check(IDC_RETR_RANGE).SetText(IDC_RETR_LOW, "3").SetText(IDC_RETR_HIGH, "1"); },
         IDNO,
         "IretrieveRelationshipInstances 1 3-1",
         {},
         CRetrieveQuery::IdRange},
        {"plain value",
         [](CModalScript::Step& s) {
             s.Check(IDC_RETR_BY_VALUE).SelectString(IDC_RETR_ROLE, "Account:Data").Do([](CWnd& d) {
                 EXPECT_TRUE(TypeValue(d, "Data", "A-1"));
             });
         },
         0,
         "IretrieveRelationshipInstances 2 Account",
         {"[1]", "[3]"},
         CRetrieveQuery::ByValue},
        {"object value",
         [](CModalScript::Step& s) {
             s.Check(IDC_RETR_BY_VALUE).SelectString(IDC_RETR_ROLE, "Customer:RkCust").Do([](CWnd& d) {
                 EXPECT_TRUE(TypeValue(d, "Id", "C-3"));
                 EXPECT_TRUE(TypeValue(d, "Name", "Gamma"));
                 EXPECT_TRUE(TypeValue(d, "City", "Ulm"));
             });
         },
         0,
         "IretrieveRelationshipInstances 2 Customer",
         {"[2]"},
         CRetrieveQuery::ByValue},
    };
    for (const Case& c : cases) {
        CModalScript script;
        if (c.answer != 0)
            script.Answer(c.answer);
        CModalScript::Step& step = script.NextDialog();
        c.fill(step);
        step.Press(IDOK);
        const size_t mark = JournalLength();
        CRetrieveQuery recorded;
        CDlgRetrieveRel dialog(&m_def, m_view, &m_frame);
        dialog.SetQuery(&recorded);
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.name;
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.answer != 0 ? 1 : 0) << c.name;
        EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{c.request}) << c.name;
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(recorded.nKind, c.kind) << c.name;
        EXPECT_EQ(m_view->GetLastQuery().nKind, c.kind) << c.name;
        if (c.kind == CRetrieveQuery::ByValue) {
            EXPECT_EQ(std::string(recorded.strValue),
                      std::string(c.shown.size() == 1 ? Cust("C-3", "Gamma", "Ulm") : "A-1"))
                << c.name;
        }
    }

    // The last query repeated without the dialog: the same request again.
    const size_t mark = JournalLength();
    CRetrieveQuery last = m_view->GetLastQuery();
    CDlgRetrieveRel repeat(&m_def, m_view, &m_frame);
    repeat.SetQuery(&last);
    EXPECT_EQ(repeat.RepeatQuery(), 0);
    EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{"IretrieveRelationshipInstances 2 Customer"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"[2]"});
}

// The roles offered with their business objects, none whose ids the server
// makes; a role's attributes keys first, each kind by name, only their
// values editable; by value without a role is refused with a box and the
// dialog stays.
TEST_F(RetrieveDialog, TheRolesAndAttributesOfferedAndAValueSearchWithoutARole)
{
    std::vector<std::string> roles, attributes;
    std::vector<int> images;
    bool nameEditable = true;
    {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_RETR_ROLE));
                for (int i = 0; i < combo->GetCount(); ++i) {
                    CString text;
                    combo->GetLBText(i, text);
                    roles.emplace_back(text.GetString());
                }
                EXPECT_FALSE(d.GetDlgItem(IDC_RETR_ROLE)->IsWindowEnabled()) << "all instances at first";
                EXPECT_FALSE(d.GetDlgItem(IDC_RETR_LOW)->IsWindowEnabled());
            })
            .Check(IDC_RETR_BY_VALUE)
            .SelectString(IDC_RETR_ROLE, "Customer:RkCust")
            .Do([&](CWnd& d) {
                EXPECT_TRUE(d.GetDlgItem(IDC_RETR_ATTRS)->IsWindowEnabled());
                ZTTreeCtrl& list = static_cast<CDlgRetrieveRel&>(d).GetAttributes();
                for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h)) {
                    attributes.emplace_back(list.GetItemText(h).GetString());
                    int image = -1, selected = -1;
                    list.GetItemImage(h, image, selected);
                    images.push_back(image);
                }
                nameEditable = list.EditCell(list.GetRootItem(), 0) != nullptr;
            })
            .End(IDCANCEL);
        CDlgRetrieveRel dialog(&m_def, m_view, &m_frame);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(roles.size(), 2u);
    EXPECT_NE(std::find(roles.begin(), roles.end(), "Customer:RkCust"), roles.end());
    EXPECT_NE(std::find(roles.begin(), roles.end(), "Account:Data"), roles.end());
    EXPECT_EQ(attributes, (std::vector<std::string>{"Id", "City", "Name"}));
    EXPECT_EQ(images, (std::vector<int>{4, 5, 5}));
    EXPECT_FALSE(nameEditable) << "the attribute names are not edited";

    RelDef identity("CustId", true);
    std::vector<std::string> identityRoles;
    {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_RETR_ROLE));
                for (int i = 0; i < combo->GetCount(); ++i) {
                    CString text;
                    combo->GetLBText(i, text);
                    identityRoles.emplace_back(text.GetString());
                }
            })
            .End(IDCANCEL);
        CDlgRetrieveRel dialog(&identity, m_view, &m_frame);
        dialog.DoModal();
    }
    EXPECT_EQ(identityRoles, std::vector<std::string>{"Siebel:Data"}) << "the server's ids are not looked for";

    const size_t mark = JournalLength();
    CModalScript script;
    script.NextDialog().Check(IDC_RETR_BY_VALUE).Press(IDOK);
    CDlgRetrieveRel dialog(&m_def, m_view, &m_frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the dialog stayed open";
    EXPECT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_TRUE(RequestsSince(mark).empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]", "[2]", "[3]"}));
}

// Count: all instances counted as the ids 1 to 2147483647, a range as typed;
// the answer in a box; the tree and the last query as they were. Under a
// slow server the window goes on serving its events.
TEST_F(RetrieveDialog, CountAsksTheServerAndChangesNothing)
{
    struct Case {
        std::function<void(CModalScript::Step&)> fill;
        std::string request;
        std::string box;
    };
    const std::vector<Case> cases = {
        {[](CModalScript::Step&) {}, "ICountRelationshipInstances 1 1-2147483647", "3 instances."},
        {[](CModalScript::Step& s) { s.Check(IDC_RETR_RANGE).SetText(IDC_RETR_LOW, "2").SetText(IDC_RETR_HIGH, "9"); },
         "ICountRelationshipInstances 1 2-9", "2 instances."},
    };
    for (const Case& c : cases) {
        CModalScript script;
        CModalScript::Step& step = script.NextDialog();
        c.fill(step);
        step.Press(IDC_RETR_COUNT).End(IDCANCEL);
        const size_t mark = JournalLength();
        CDlgRetrieveRel dialog(&m_def, m_view, &m_frame);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{c.request});
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text), c.box);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]", "[2]", "[3]"}));
        EXPECT_EQ(m_view->GetLastQuery().nKind, CRetrieveQuery::All);
        // The service's own request is still the retrieval's.
        EXPECT_EQ(m_view->GetRelService()->GetRequest().selector, 4);
    }

    control()->setDelay("ICountRelationshipInstances", 2500);
    CModalScript script;
    script.NextDialog().Press(IDC_RETR_COUNT).End(IDCANCEL);
    CDlgRetrieveRel dialog(&m_def, m_view, &m_frame);
    const rktest::Served served = rktest::ServedWhile([&] { dialog.DoModal(); });
    control()->setDelay("ICountRelationshipInstances", 0);
    EXPECT_GE(served.elapsedMs, 2400);
    EXPECT_GE(served.ticks, 15) << "the window served its events during the count";
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(std::string(script.GetBoxes()[0].text), "3 instances.");
}

// The roll-back dialog gives the moment set in its field (month from 0), or,
// untouched, the moment it opened.
TEST(RollbackDialog, GivesTheMomentOfItsField)
{
    CurrentResources resources;
    ASSERT_NE(resources.Get(), nullptr);
    {
        CModalScript script;
        script.NextDialog()
            .Do([](CWnd& d) {
                CDateTimeCtrl* field = static_cast<relkeeper::CDlgRollback&>(d).GetDateField();
                ASSERT_NE(field, nullptr);
                field->SetTime(COleDateTime(2023, 12, 3, 12, 30, 15));
            })
            .Press(IDOK);
        relkeeper::CDlgRollback dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_date.m_year, 2023);
        EXPECT_EQ(dialog.m_date.m_month, 11);
        EXPECT_EQ(dialog.m_date.m_day, 3);
        EXPECT_EQ(dialog.m_date.m_hour, 12);
        EXPECT_EQ(dialog.m_date.m_minute, 30);
    }
    const QDateTime opened = QDateTime::currentDateTime();
    CModalScript script;
    script.NextDialog().Press(IDOK);
    relkeeper::CDlgRollback dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const QDateTime given(QDate(dialog.m_date.m_year, dialog.m_date.m_month + 1, dialog.m_date.m_day),
                          QTime(dialog.m_date.m_hour, dialog.m_date.m_minute, dialog.m_date.m_second));
    EXPECT_LE(std::abs(given.secsTo(opened)), 61) << "the moment the dialog opened";
}

// A role rolled back: the server's call with the role and the moment, made
// while the window serves its events; the tree then built again from the
// last query (the participant added after the moment gone). A refused call
// is told in one box and the tree is still built again.
TEST_F(RetrieveDialog, ARollbackReversesTheRoleAndBuildsTheTreeAgain)
{
    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    const auto accountsOf = [&](const char* instance) {
        std::vector<std::string> out;
        HTREEITEM h = tree.GetRootItem();
        while (h != nullptr && tree.GetItemText(h) != instance)
            h = tree.GetNextSiblingItem(h);
        if (h == nullptr)
            return out;
        tree.Expand(h, TVE_EXPAND);
        for (HTREEITEM r = tree.GetChildItem(h); r != nullptr; r = tree.GetNextSiblingItem(r))
            if (tree.GetItemText(r) == "Account")
                for (HTREEITEM p = tree.GetChildItem(r); p != nullptr; p = tree.GetNextSiblingItem(p))
                    out.emplace_back(tree.GetItemString(p, 2).GetString());
        return out;
    };
    ASSERT_EQ(accountsOf("[3]"), std::vector<std::string>{"A-1"});

    CModalScript boxes;
    control()->setDelay("IreverseParticipantActivityToDate", 2500);
    const size_t mark = JournalLength();
    const rktest::Served served = rktest::ServedWhile(
        [&] { EXPECT_TRUE(m_view->Rollback("Account", srvlink::DateDef(2023, 11, 3, 12, 0, 0, 0))); });
    control()->setDelay("IreverseParticipantActivityToDate", 0);
    EXPECT_GE(served.elapsedMs, 2400);
    EXPECT_GE(served.ticks, 15) << "the window served its events during the call";
    EXPECT_EQ(RequestsSince(mark),
              (std::vector<std::string>{"IreverseParticipantActivityToDate Account 2023-12-03 12:00",
                                        "IretrieveRelationshipInstances 4"}));
    for (const MessageBoxRequest& box : boxes.GetBoxes())
        ADD_FAILURE() << box.text.GetString();
    EXPECT_TRUE(accountsOf("[3]").empty()) << "added after the moment";
    EXPECT_EQ(accountsOf("[2]"), std::vector<std::string>{"A-2"});

    control()->setFault("IreverseParticipantActivityToDate", 0, simharness::faultOf("IQvServerError"));
    const size_t mark2 = JournalLength();
    EXPECT_FALSE(m_view->Rollback("Customer", srvlink::DateDef(2023, 11, 1, 0, 0, 0, 0)));
    ASSERT_EQ(boxes.GetBoxes().size(), 1u) << "one failure, one box";
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text), "") << "the server's text";
    EXPECT_EQ(RequestsSince(mark2),
              (std::vector<std::string>{"IreverseParticipantActivityToDate Customer 2023-12-01 00:00",
                                        "IretrieveRelationshipInstances 4"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]", "[2]", "[3]"}));
}

// The data text asked for; the list of the instances whose participants
// hold it, one line per participant; a double-click on a line selects that
// instance in the tree; an instance the tree no longer shows is told.
TEST_F(RetrieveDialog, FindByValueListsTheInstancesAndADoubleClickSelectsOne)
{
    CString asked;
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_FIND_VALUE, "A-1").Press(IDOK);
        relkeeper::CDlgFindInstances dialog(&m_frame);
        dialog.m_strValue = "A-2";
        ASSERT_EQ(dialog.DoModal(), IDOK);
        asked = dialog.m_strValue;
    }
    EXPECT_STREQ(asked, "A-1");

    srvlink::CRZRelInstArray& shown = m_view->GetRelService()->GetRelInsts();
    std::vector<srvlink::CRZRelInst*> instances(shown.GetData(), shown.GetData() + shown.GetSize());
    std::vector<int> ids;
    for (const srvlink::CRZParticipant* found : relkeeper::FindByValue(instances, asked))
        ids.push_back(found->getInstanceId());
    auto* list = new relkeeper::CDlgInstsFound(m_view, ids);
    ASSERT_TRUE(list->Open(&m_frame));
    std::vector<std::string> lines;
    for (int i = 0; i < list->GetList().GetCount(); ++i) {
        CString line;
        list->GetList().GetText(i, line);
        lines.emplace_back(line.GetString());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "3"}));

    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    list->GetList().SetCurSel(1);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FOUND_LIST, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(list->GetList().GetSafeHwnd()));
    ASSERT_NE(tree.GetSelectedItem(), nullptr);
    EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()), "[3]");

    // The tree now shows instance 2 only: the line of 1 is told, and the
    // selection stays.
    CRetrieveQuery only2;
    only2.nKind = CRetrieveQuery::IdRange;
    only2.nFromId = 2;
    only2.nToId = 2;
    ASSERT_TRUE(m_view->RunQuery(only2));
    tree.SelectItem(tree.GetRootItem());
    CModalScript boxes;
    list->GetList().SetCurSel(0);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FOUND_LIST, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(list->GetList().GetSafeHwnd()));
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find("[1]"), std::string::npos);
    EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()), "[2]");
    list->SendMessage(WM_CLOSE); // the list deletes itself

    EXPECT_FALSE(m_view->SelectInstanceById("9"));
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
}

// Typing selects the first name that begins so in any letter case; OK only
// while a name is selected; an empty list leaves OK disabled.
TEST(OpenRelationshipDialog, TypingSelectsTheFirstNameBeginningSo)
{
    CurrentResources resources;
    ASSERT_NE(resources.Get(), nullptr);
    CStringArray names;
    for (const char* name : {"OrderXref", "CustXref", "CustId", "Abc"})
        names.Add(name);
    struct Case {
        const char* typed;
        const char* chosen; // null: OK stays disabled
    };
    const Case cases[] = {{"cu", "CustXref"}, {"CUSTI", "CustId"}, {"ab", "Abc"}, {"", "OrderXref"}, {"zz", nullptr}};
    for (const Case& c : cases) {
        bool okEnabled = false;
        CModalScript script;
        script.NextDialog()
            .SetText(IDC_OPEN_TYPED, c.typed)
            .Do([&](CWnd& d) { okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled(); })
            .Press(IDOK);
        relkeeper::COpenRelDlg dialog(names);
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(okEnabled, c.chosen != nullptr) << c.typed;
        if (c.chosen != nullptr) {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_STREQ(dialog.m_strName, c.chosen) << c.typed;
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.typed;
        }
    }
    CStringArray none;
    bool okEnabled = true;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& d) { okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled(); }).End(IDCANCEL);
    relkeeper::COpenRelDlg empty(none);
    empty.DoModal();
    EXPECT_FALSE(okEnabled);
}

// Pending changes before the tree is replaced: Yes saves them (and goes on),
// No goes on without saving, Cancel stops with the changes still pending.
TEST_F(RetrieveDialog, PendingChangesAreOfferedToBeSavedFirst)
{
    const auto deletes = [](size_t mark) {
        SimControl::CallSeq_var journal = control()->journal();
        int n = 0;
        for (CORBA::ULong i = static_cast<CORBA::ULong>(mark); i < journal->length(); ++i)
            n += std::string(journal[i].operation.in()) == "IdeleteASpecificParticipantInstance";
        return n;
    };
    const auto deleteFirstAccount = [&] {
        SECTreeCtrl& tree = m_view->GetTreeCtrl();
        const HTREEITEM first = tree.GetRootItem();
        tree.Expand(first, TVE_EXPAND);
        for (HTREEITEM r = tree.GetChildItem(first); r != nullptr; r = tree.GetNextSiblingItem(r))
            if (tree.GetItemText(r) == "Account")
                m_view->DeleteParticipant(tree.GetChildItem(r));
        ASSERT_TRUE(m_view->IsModified());
    };
    struct Case {
        int answer;
        bool goesOn;
        int deleted;
        bool stillModified;
    };
    const Case cases[] = {{IDCANCEL, false, 0, true}, {IDNO, true, 0, true}, {IDYES, true, 1, false}};
    for (const Case& c : cases) {
        if (!m_view->IsModified())
            deleteFirstAccount();
        CModalScript script;
        script.Answer(c.answer);
        const size_t mark = JournalLength();
        EXPECT_EQ(relkeeper::AskToSaveFirst(*m_view), c.goesOn) << c.answer;
        EXPECT_EQ(script.GetBoxes().size(), 1u) << c.answer;
        EXPECT_EQ(deletes(mark), c.deleted) << c.answer;
        EXPECT_EQ(m_view->IsModified() != FALSE, c.stillModified) << c.answer;
    }
    CModalScript script;
    EXPECT_TRUE(relkeeper::AskToSaveFirst(*m_view));
    EXPECT_TRUE(script.GetBoxes().empty()) << "nothing pending: no question";
}

// The log-on dialog: the relationship field starts empty; every field is
// handed over as typed (a password with a blank and "-r" in it stays the
// password); the buttons and the bottom edge lie 26 pixels lower than in
// the common dialog.
TEST(LogOnDialog, HandsTheFieldsOverAsTypedWithTheRelationship)
{
    CurrentResources resources;
    ASSERT_NE(resources.Get(), nullptr);
    // The common dialog's controls.
    constexpr int kUserField = 1001, kServerField = 1002, kPasswordField = 1007;
    const auto measure = [](CWnd& d, int& okTop, int& height) {
        CRect ok, window;
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        d.ScreenToClient(&ok);
        d.GetWindowRect(&window);
        okTop = ok.top;
        height = window.Height();
    };
    int baseOk = 0, baseHeight = 0;
    {
        CModalScript script;
        script.NextDialog().Do([&](CWnd& d) { measure(d, baseOk, baseHeight); }).End(IDCANCEL);
        qvcommon::CLogin common;
        common.DoModal();
    }
    int ok = 0, height = 0;
    CString shownRelationship = "?";
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) {
            measure(d, ok, height);
            d.GetDlgItemText(IDC_LOGIN_RELATIONSHIP, shownRelationship);
        })
        .SetText(kServerField, "Sandbox")
        .SetText(kUserField, "ops")
        .SetText(kPasswordField, "pw -rX y")
        .SetText(IDC_LOGIN_RELATIONSHIP, "Cust Xref")
        .Press(IDOK);
    relkeeper::CDlgPassword dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(shownRelationship, "");
    EXPECT_STREQ(dialog.m_strServer, "Sandbox");
    EXPECT_STREQ(dialog.m_strUser, "ops");
    EXPECT_STREQ(dialog.m_strPassword, "pw -rX y");
    EXPECT_STREQ(dialog.m_strRelationship, "Cust Xref");
    EXPECT_EQ(ok - baseOk, relkeeper::CDlgPassword::kExtraHeight);
    EXPECT_EQ(height - baseHeight, relkeeper::CDlgPassword::kExtraHeight);
}

} // namespace

namespace {

// A participant's business object through CDlgLoadBO as the view's command
// gives it: instance 1's stored customer C-1 / Acme / Köln.
class BusinessObjectDialog : public RetrieveDialog {
protected:
    void SetUp() override
    {
        RetrieveDialog::SetUp();
        SECTreeCtrl& tree = m_view->GetTreeCtrl();
        m_view->LoadInstanceChildren(tree.GetRootItem());
        for (HTREEITEM hRole = tree.GetChildItem(tree.GetRootItem()); hRole; hRole = tree.GetNextSiblingItem(hRole))
            if (tree.GetItemText(hRole) == "Customer")
                m_hParticipant = tree.GetChildItem(hRole);
        ASSERT_NE(m_hParticipant, nullptr);
        tree.SelectItem(m_hParticipant);
        m_pParticipant = m_view->FirstSelectedParticipant();
        ASSERT_NE(m_pParticipant, nullptr);
        m_folder = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                   ("rkbo-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    static std::map<std::string, std::string> Rows(relkeeper::CDlgLoadBO& dialog)
    {
        std::map<std::string, std::string> rows;
        ZTTreeCtrl& list = dialog.GetAttributes();
        for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h))
            rows[list.GetItemText(h).GetString()] = list.GetItemString(h, 2).GetString();
        return rows;
    }
    static HTREEITEM Row(relkeeper::CDlgLoadBO& dialog, const char* pszName)
    {
        ZTTreeCtrl& list = dialog.GetAttributes();
        for (HTREEITEM h = list.GetRootItem(); h != nullptr; h = list.GetNextSiblingItem(h))
            if (list.GetItemText(h) == pszName)
                return h;
        return nullptr;
    }
    // Types into a value cell as a person does; false when the cell refuses.
    static bool Type(relkeeper::CDlgLoadBO& dialog, const char* pszName, const char* pszText)
    {
        CEdit* edit = dialog.GetAttributes().EditCell(Row(dialog, pszName), 2);
        if (edit == nullptr)
            return false;
        auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace); // an empty text empties the cell
        QTest::keyClicks(line, pszText);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }
    std::string Write(const char* pszName, const std::string& text) const
    {
        const std::string path = (m_folder / pszName).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    HTREEITEM m_hParticipant = nullptr;
    srvlink::CRZParticipant* m_pParticipant = nullptr;
    std::filesystem::path m_folder;
};

} // namespace

// Edit mode on a stored participant: its key refuses the cell edit and is
// not taken from a loaded file, the other values are; a file of another
// type changes nothing; saving writes the formatter's text over the old
// file, and a save the server refuses leaves the old file whole. OK hands
// the working copy to the view, which shows the values and marks the
// participant modified.
TEST_F(BusinessObjectDialog, EditModeKeepsAStoredKeyAndSavesTheFormattersTextOverTheOldFile)
{
    const std::string loaded = Write("loaded.bo", "Business object dump\nStartBO: RkCust\nBusinessObject = RkCust\n"
                                                  "Verb = Create\nId = C-9\nName = Zed\nCity = Ulm\nEndBO\n");
    const std::string other = Write("other.bo", "Business object dump\nStartBO: RkItem\nBusinessObject = RkItem\n"
                                                "Verb = Create\nSku = 7\nEndBO\n");
    const std::string saved = Write("saved.bo", "the old file\n");
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) {
            auto& dialog = static_cast<relkeeper::CDlgLoadBO&>(d);
            const std::map<std::string, std::string> opened = {{"Id", "C-1"}, {"Name", "Acme"}, {"City", "Köln"}};
            EXPECT_EQ(Rows(dialog), opened);
            EXPECT_FALSE(Type(dialog, "Id", "C-2")) << "a stored participant keeps its key";
            EXPECT_TRUE(Type(dialog, "City", "Bonn"));

            const size_t boxes = script.GetBoxes().size();
            EXPECT_FALSE(dialog.LoadFile(other.c_str()));
            EXPECT_EQ(script.GetBoxes().size(), boxes + 1) << "another type, one box";
            EXPECT_EQ(Rows(dialog)["City"], "Bonn") << "nothing changed";
            EXPECT_FALSE(dialog.LoadFile(saved.c_str())) << "no dump: the formatter refuses it";
            EXPECT_EQ(script.GetBoxes().size(), boxes + 2);
            EXPECT_EQ(Rows(dialog)["City"], "Bonn");
            ASSERT_TRUE(dialog.LoadFile(loaded.c_str()));
            const std::map<std::string, std::string> taken = {{"Id", "C-1"}, {"Name", "Zed"}, {"City", "Ulm"}};
            EXPECT_EQ(Rows(dialog), taken);

            ASSERT_TRUE(dialog.SaveFile(saved.c_str()));
            const std::string text = Read(saved);
            EXPECT_EQ(text.rfind("Business object dump\n", 0), 0u) << text;
            EXPECT_NE(text.find(" = Zed\n"), std::string::npos) << text;
            EXPECT_EQ(simharness::callCount("Isave"), 1);
            control()->setFault("Isave", 0, simharness::faultOf("IQvServerError"));
            EXPECT_TRUE(Type(dialog, "Name", "Yves"));
            const size_t before = script.GetBoxes().size();
            EXPECT_FALSE(dialog.SaveFile(saved.c_str()));
            EXPECT_EQ(script.GetBoxes().size(), before + 1) << "one box";
            EXPECT_EQ(Read(saved), text) << "the old file whole";
            std::vector<std::string> left;
            for (const auto& entry : std::filesystem::directory_iterator(m_folder))
                left.push_back(entry.path().filename().string());
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"loaded.bo", "other.bo", "saved.bo"})) << "no file left over";
        })
        .Press(IDOK);
    relkeeper::CDlgLoadBO dialog(m_view, m_server.get(), 0, &m_frame);
    dialog.m_pParticipant = m_pParticipant;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const std::unique_ptr<BusinessObject> edited(dialog.m_pWorkBO);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(dialog.m_pSelectedNames, nullptr);
    m_view->TakeEditedBusinessObject(*edited);
    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    std::map<std::string, std::string> shown;
    for (HTREEITEM h = tree.GetChildItem(m_hParticipant); h != nullptr; h = tree.GetNextSiblingItem(h))
        shown[tree.GetItemText(h).GetString()] = tree.GetItemString(h, 2).GetString();
    const std::map<std::string, std::string> expected = {{"Id", "C-1"}, {"Name", "Yves"}, {"City", "Ulm"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(m_pParticipant->m_nEditMark, 2) << "modified";
    EXPECT_TRUE(m_view->IsModified());
}

// Search mode: a key may be typed and a file's key taken; OK names the rows
// selected, in the order they were selected (none: an empty list).
TEST_F(BusinessObjectDialog, SearchModeTakesKeysAndNamesTheRowsSelected)
{
    const std::string loaded = Write("key.bo", "Business object dump\nStartBO: RkCust\nBusinessObject = RkCust\n"
                                               "Verb = Create\nId = C-3\nName = \nCity = Ulm\nEndBO\n");
    const struct {
        std::vector<const char*> selected;
        std::vector<std::string> names;
    } cases[] = {{{}, {}}, {{"City", "Id"}, {"City", "Id"}}};
    for (const auto& c : cases) {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                auto& dialog = static_cast<relkeeper::CDlgLoadBO&>(d);
                EXPECT_TRUE(Type(dialog, "Id", "C-7")) << "a key is typed in search mode";
                ASSERT_TRUE(dialog.LoadFile(loaded.c_str()))
                    << script.GetBoxes().size() << " "
                    << (script.GetBoxes().empty() ? std::string() : std::string(script.GetBoxes().back().text));
                EXPECT_EQ(Rows(dialog)["Id"], "C-3");
                for (const char* name : c.selected)
                    dialog.GetAttributes().SetItemState(Row(dialog, name), TVIS_SELECTED, TVIS_SELECTED);
            })
            .Press(IDOK);
        relkeeper::CDlgLoadBO dialog(m_view, m_server.get(), 1, &m_frame);
        dialog.m_pParticipant = m_pParticipant;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        std::unique_ptr<BusinessObject> work(dialog.m_pWorkBO);
        std::unique_ptr<CStringArray> names(dialog.m_pSelectedNames);
        ASSERT_NE(names, nullptr);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < names->GetSize(); ++i)
            got.emplace_back((*names)[i].GetString());
        EXPECT_EQ(got, c.names);
        EXPECT_STREQ(relkeeper::CRKPUtils().GetAttrText("Id", m_pParticipant->getPartDataObj()), "C-1")
            << "the participant itself unchanged";
    }
}

// Find by business object from the one selected Customer participant (C-1,
// Acme, Köln; the other instance's is C-3, Gamma, Ulm): the editor in search
// mode, values typed into its cells and rows picked with Ctrl and the mouse;
// the found-instances window lists the instances whose Customer agrees on
// the rows picked (a key exactly, any other value the same or typed empty),
// and a double-click on a line selects that instance.
TEST_F(BusinessObjectDialog, FindByBusinessObjectListsTheInstancesWhoseChosenValuesAgree)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed; // attribute, value
        std::vector<const char*> picked;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing picked: every Customer", {}, {}, {"1", "2"}},
        {"a value of the other", {{"City", "Ulm"}}, {"City"}, {"2"}},
        {"a value not picked is not compared", {{"City", "Ulm"}}, {}, {"1", "2"}},
        {"an empty value matches any", {{"Name", ""}}, {"Name"}, {"1", "2"}},
        {"an empty key matches none", {{"Id", ""}}, {"Id"}, {}},
        {"a key and a value", {{"Id", "C-3"}, {"City", "Ulm"}}, {"Id", "City"}, {"2"}},
        {"a key and a value of different ones", {{"Id", "C-3"}}, {"Id", "City"}, {}},
    };
    SECTreeCtrl& tree = m_view->GetTreeCtrl();
    const auto selectOnly = [&tree](const std::vector<HTREEITEM>& items) {
        std::vector<HTREEITEM> selected;
        for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetNextSelectedItem(h))
            selected.push_back(h);
        for (HTREEITEM h : selected)
            tree.SetItemState(h, 0, TVIS_SELECTED);
        for (HTREEITEM h : items)
            tree.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    };
    for (const Case& c : cases) {
        selectOnly({m_hParticipant});
        ASSERT_EQ(tree.GetSelectedCount(), 1u);
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                auto& dialog = static_cast<relkeeper::CDlgLoadBO&>(d);
                for (const auto& [attribute, value] : c.typed)
                    EXPECT_TRUE(Type(dialog, attribute, value)) << c.name;
                auto* list = qobject_cast<QTreeWidget*>(dialog.GetAttributes().GetWidget());
                ASSERT_NE(list, nullptr);
                for (const char* attribute : c.picked) {
                    QTreeWidgetItem* item = CTreeCtrl::ItemOf(Row(dialog, attribute));
                    ASSERT_NE(item, nullptr) << attribute;
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                      list->visualItemRect(item).center());
                }
            })
            .Press(IDOK);
        relkeeper::CDlgInstsFound* found = relkeeper::FindInstancesByBusinessObject(*m_view, &m_frame);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_TRUE(script.GetBoxes().empty()) << c.name;
        std::vector<std::string> lines;
        for (int i = 0; i < found->GetList().GetCount(); ++i) {
            CString line;
            found->GetList().GetText(i, line);
            lines.emplace_back(line.GetString());
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        if (lines == std::vector<std::string>{"2"}) {
            found->GetList().SetCurSel(0);
            found->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FOUND_LIST, LBN_DBLCLK),
                               reinterpret_cast<LPARAM>(found->GetList().GetSafeHwnd()));
            ASSERT_NE(tree.GetSelectedItem(), nullptr);
            EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()), "[2]") << c.name;
        }
        found->SendMessage(WM_CLOSE); // the window deletes itself
        EXPECT_STREQ(relkeeper::CRKPUtils().GetAttrText("Id", m_pParticipant->getPartDataObj()), "C-1")
            << "the participant itself unchanged";
    }

    // Nothing to search from: no editor opens and no window.
    HTREEITEM hAccount = nullptr;
    for (HTREEITEM hRole = tree.GetChildItem(tree.GetRootItem()); hRole; hRole = tree.GetNextSiblingItem(hRole))
        if (tree.GetItemText(hRole) == "Account")
            hAccount = tree.GetChildItem(hRole);
    ASSERT_NE(hAccount, nullptr);
    const std::vector<std::vector<HTREEITEM>> refused = {
        {hAccount}, {m_hParticipant, hAccount}, {tree.GetParentItem(m_hParticipant)}};
    for (const std::vector<HTREEITEM>& selection : refused) {
        selectOnly(selection);
        ASSERT_EQ(tree.GetSelectedCount(), selection.size());
        CModalScript script;
        EXPECT_EQ(relkeeper::FindInstancesByBusinessObject(*m_view, &m_frame), nullptr);
        EXPECT_TRUE(script.GetDialogs().empty()) << selection.size();
    }
}
