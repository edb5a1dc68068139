// Which of Relkeeper's commands may run, read where a person sees it: the
// real main frame with its document and view against the simulated server,
// each menu of the menu bar opened (its items' states asked for as the frame
// asks before it shows them), the tool bar brought up to date as the idle
// time does, the tree's context menu, and a command sent from a key. A table
// of selections and states, each with the commands enabled in it: nothing
// open, a relationship and its items, an identity relationship, a copy held,
// a save under way. The frame's caption names the relationship shown.
#include "relkeeperres.h"
#include "rkviewfixture.h"
#include "simharness.h"

#include <relkeeperapp/cmainframe.h>
#include <relkeeperapp/crkpdoc.h>
#include <relkeepercore/crkpedits.h>
#include <relkeepercore/crkputils.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzserver.h>

#include <afx/cdoctemplate.h>
#include <afx/cedit.h>
#include <afx/cmenu.h>
#include <afx/ctoolbar.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <toolkit/sectreectrl.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using relkeeper::CMainFrame;
using relkeeper::CRKPDoc;
using relkeeper::CRKPView;
using rktest::CallsSince;
using rktest::Cust;
using rktest::JournalLength;
using rktest::RelDef;
using simharness::control;

// The commands whose state follows the view, by the name a case uses.
const std::map<std::string, UINT> kCommands = {
    {"log on", ID_LOGIN},
    {"connect", ID_CONNECT},
    {"open", ID_OPEN_REL},
    {"retrieve", ID_RETRIEVE},
    {"save all", ID_SAVE_ALL},
    {"new instance", ID_NEW_INSTANCE},
    {"new participant", ID_NEW_PARTICIPANT},
    {"delete", ID_DELETE_PARTICIPANTS},
    {"deactivate", ID_DEACTIVATE_PARTICIPANTS},
    {"edit object", ID_EDIT_PARTICIPANT_BO},
    {"copy", ID_COPY_PARTICIPANT},
    {"paste", ID_PASTE_PARTICIPANT},
    {"roll back", ID_ROLLBACK},
    {"activity", ID_ACTIVITY},
    {"deactivated", ID_DEACTIVATED},
    {"find value", ID_FIND_BY_VALUE},
    {"find object", ID_FIND_BY_BO},
    {"find id", ID_FIND_BY_ID},
    {"refresh", ID_REFRESH},
    {"disconnect", ID_DISCONNECT},
    {"save instances", ID_SAVE_INSTANCES},
    {"save participants", ID_SAVE_PARTICIPANTS},
    {"save role", ID_SAVE_ROLE},
    {"delete instances", ID_DELETE_INSTANCES},
    {"clear values", ID_CLEAR_VALUES},
};
// The tool bar's share of them.
const std::set<std::string> kOnToolBar = {"log on",          "open",   "retrieve",   "save all", "new instance",
                                          "new participant", "delete", "deactivate", "copy",     "paste",
                                          "find value",      "find id"};

class RelkeeperCommands : public rktest::ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_resources.Get(), nullptr);
        ViewTest::SetUp();
        rktest::EnterCustomerSpec();
        // Instance 1: Customer C-1 (a business object), Account A-1 (data);
        // 2: Customer C-3. The identity relationship: 7 with Siebel S-7.
        const std::string seed = "1\tCustomer\t0\t2023-12-01 09:00:00\t" + Cust("C-1", "Acme", "Ulm") +
                                 "\n1\tAccount\t0\t2023-12-02 10:00:00\tA-1\n"
                                 "2\tCustomer\t0\t2023-12-03 09:00:00\t" +
                                 Cust("C-3", "Gamma", "Bonn") + "\n";
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 3);
        ASSERT_EQ(control()->setRelationshipInstances("CustId", "identity\n7\tSiebel\t0\t2023-12-01 09:00:00\tS-7\n"),
                  1);
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CRKPDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CRKPView));
        m_doc = m_template->OpenDocumentFile(nullptr);
        ASSERT_NE(m_doc, nullptr);
        POSITION pos = m_doc->GetFirstViewPosition();
        m_pFrame = dynamic_cast<CMainFrame*>(m_doc->GetNextView(pos)->GetParentFrame());
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
        m_view = m_pFrame->GetRelView();
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override
    {
        if (m_view != nullptr)
            m_view->ClearInstances();
        m_view = nullptr;
        if (m_doc != nullptr)
            m_doc->OnCloseDocument(); // the frame and the view with it
        ViewTest::TearDown();
    }
    void Open(RelDef& def)
    {
        ASSERT_NO_FATAL_FAILURE(LogOn());
        ASSERT_TRUE(m_view->OpenRelationship(m_server.get(), &def, FALSE));
    }
    // The item a path of names reaches ("[1]/Customer/[0]/Id"), expanding
    // each on the way.
    HTREEITEM At(const std::string& path)
    {
        HTREEITEM hItem = nullptr;
        for (size_t from = 0; from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            if (hItem != nullptr)
                Tree().Expand(hItem, TVE_EXPAND);
            hItem = Child(hItem, path.substr(from, slash - from).c_str());
            if (hItem == nullptr)
                return nullptr;
            from = slash + 1;
        }
        return hItem;
    }
    void Select(const std::vector<HTREEITEM>& items)
    {
        for (HTREEITEM h = Tree().GetFirstSelectedItem(); h != nullptr; h = Tree().GetFirstSelectedItem())
            Tree().SetItemState(h, 0, TVIS_SELECTED);
        for (const HTREEITEM h : items)
            Tree().SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    }
    // The commands the menu bar's menus show enabled, each menu asked as it
    // opens; each command is in one of them.
    std::set<std::string> EnabledInMenus()
    {
        std::set<std::string> enabled;
        CMenu* pBar = m_pFrame->GetMenu();
        for (const auto& [name, nID] : kCommands) {
            bool bFound = false;
            for (int i = 0; pBar != nullptr && i < pBar->GetMenuItemCount() && !bFound; ++i) {
                CMenu* pPopup = pBar->GetSubMenu(i);
                if (pPopup == nullptr || pPopup->GetMenuState(nID, MF_BYCOMMAND) == static_cast<UINT>(-1))
                    continue;
                bFound = true;
                m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pPopup->GetSafeHmenu()),
                                      MAKELPARAM(i, 0));
                if ((pPopup->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) == 0)
                    enabled.insert(name);
            }
            EXPECT_TRUE(bFound) << name << " is in a menu";
        }
        return enabled;
    }
    // The tool bar's buttons enabled after the idle time's update.
    std::set<std::string> EnabledOnToolBar()
    {
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        CToolBar& bar = m_pFrame->GetToolBar();
        std::set<std::string> enabled;
        for (const std::string& name : kOnToolBar) {
            const int nIndex = bar.CommandToIndex(kCommands.at(name));
            EXPECT_GE(nIndex, 0) << name << " is on the tool bar";
            if (nIndex >= 0 && (bar.GetButtonStyle(nIndex) & TBBS_DISABLED) == 0)
                enabled.insert(name);
        }
        return enabled;
    }
    // Both ways agree, the tool bar showing its share.
    std::set<std::string> Enabled()
    {
        const std::set<std::string> menus = EnabledInMenus();
        std::set<std::string> share;
        for (const std::string& name : menus)
            if (kOnToolBar.count(name) != 0)
                share.insert(name);
        EXPECT_EQ(EnabledOnToolBar(), share) << "the tool bar as the menus";
        return menus;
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
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    // What the server holds, read by a retrieval of all its instances
    // anew (the view's pending edits go with it): "[id] Role=value ..." in
    // the server's order, a customer's value as "Id/Name/City".
    std::vector<std::string> Held()
    {
        relkeeper::CRetrieveQuery all;
        all.nKind = relkeeper::CRetrieveQuery::All;
        EXPECT_TRUE(m_view->RunQuery(all));
        std::vector<std::string> held;
        const relkeeper::CRKPUtils utils;
        srvlink::CRZRelInstArray& instances = m_view->GetRelService()->GetRelInsts();
        for (INT_PTR i = 0; i < instances.GetSize(); ++i) {
            std::string line = "[" + std::to_string(instances[i]->getInstanceID()) + "]";
            CObArray& parts = instances[i]->GetSetOfParts();
            for (INT_PTR j = 0; j < parts.GetSize(); ++j) {
                auto* pPart = static_cast<srvlink::CRZParticipant*>(parts[j]);
                line += " " + std::string(pPart->name(srvlink::RZ_NAME_FORM).GetString()) + "=";
                if (const BusinessObject* pObject = pPart->getPartDataObj())
                    line += std::string(utils.GetAttrText("Id", pObject).GetString()) + "/" +
                            utils.GetAttrText("Name", pObject).GetString() + "/" +
                            utils.GetAttrText("City", pObject).GetString();
                else
                    line += pPart->getPartData().GetString();
            }
            held.push_back(line);
        }
        return held;
    }

    rktest::CurrentResources m_resources;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CDocument* m_doc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    RelDef m_def{"CustXref", false};
    RelDef m_identity{"CustId", true};
    CMessageBoxScript m_boxes;
};

using Names = std::set<std::string>;

// The Siebel role of the new instance "???" (escaped: no trigraph).
constexpr const char* kNewSiebel = "\?\?\?/Siebel";

// What a retrieved relationship always allows, whatever is selected.
const Names kRetrieved = {"log on", "open", "retrieve", "save all", "new instance", "find id", "refresh", "disconnect"};

Names With(const Names& more)
{
    Names all = kRetrieved;
    all.insert(more.begin(), more.end());
    return all;
}

TEST_F(RelkeeperCommands, TheMenusAndTheToolBarOfferWhatTheSelectionAndTheStateAllow)
{
    // Nothing open: only the two log-ons (the second one only while no
    // server is held).
    EXPECT_EQ(Enabled(), (Names{"connect", "log on"}));

    ASSERT_NO_FATAL_FAILURE(Open(m_def));
    struct Case {
        const char* name;
        std::vector<std::string> paths; // the items selected
        Names enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, kRetrieved},
        {"an instance", {"[1]"}, With({"delete instances", "save instances"})},
        {"two instances", {"[1]", "[2]"}, With({"delete instances", "save instances"})},
        {"an instance and its role", {"[1]", "[1]/Customer"}, With({"save role"})},
        {"a business object role",
         {"[1]/Customer"},
         With({"new participant", "roll back", "activity", "deactivated", "save role"})},
        {"a data role",
         {"[1]/Account"},
         With({"new participant", "roll back", "activity", "deactivated", "save role"})},
        {"two roles", {"[1]/Customer", "[2]/Customer"}, With({"new participant", "roll back", "save role"})},
        {"a business object participant",
         {"[1]/Customer/[0]"},
         With({"delete", "deactivate", "edit object", "copy", "find object", "save participants", "clear values"})},
        {"a data participant",
         {"[1]/Account/[0]"},
         With({"delete", "deactivate", "copy", "find value", "save participants"})},
        {"two participants",
         {"[1]/Customer/[0]", "[1]/Account/[0]"},
         With({"delete", "deactivate", "save participants"})},
        {"two business object participants",
         {"[1]/Customer/[0]", "[2]/Customer/[0]"},
         With({"delete", "deactivate", "edit object", "save participants", "clear values"})},
        {"a role and a participant of it",
         {"[1]/Customer", "[1]/Customer/[0]"},
         With({"new participant", "roll back", "delete", "deactivate", "edit object", "save role", "save participants",
               "clear values"})},
        {"an attribute", {"[1]/Customer/[0]/City"}, kRetrieved},
    };
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        std::vector<HTREEITEM> items;
        for (const std::string& path : c.paths) {
            items.push_back(At(path));
            ASSERT_NE(items.back(), nullptr) << path;
        }
        Select(items);
        EXPECT_EQ(Enabled(), c.enabled);
    };
    for (const Case& c : cases)
        check(c);

    // A copy held: pasted onto the role of its type, or a participant of it.
    struct Paste {
        const char* copied;
        const char* target;
        bool enabled;
    };
    const Paste pastes[] = {
        {"[1]/Account/[0]", "[2]/Account", true},   {"[1]/Account/[0]", "[1]/Account/[0]", true},
        {"[1]/Account/[0]", "[2]/Customer", false}, {"[1]/Account/[0]", "[2]/Customer/[0]", false},
        {"[1]/Customer/[0]", "[2]/Customer", true}, {"[1]/Customer/[0]", "[2]/Customer/[0]", true},
        {"[1]/Customer/[0]", "[1]/Account", false}, {"[1]/Customer/[0]", "[2]", false},
    };
    for (const Paste& p : pastes) {
        SCOPED_TRACE(std::string(p.copied) + " onto " + p.target);
        ASSERT_TRUE(m_view->CopyParticipant(At(p.copied)));
        Select({At(p.target)});
        EXPECT_EQ(EnabledInMenus().count("paste"), p.enabled ? 1u : 0u);
        EXPECT_EQ(EnabledOnToolBar().count("paste"), p.enabled ? 1u : 0u);
    }
    Select({At("[2]/Account"), At("[1]/Account")});
    EXPECT_EQ(Enabled().count("paste"), 0u) << "two items";

    // The identity relationship: its server-managed role takes no new
    // participant, lists no deactivated ones, and its pseudo participant
    // offers nothing; a role with participants takes no new one, an empty
    // role of a new instance does (and the copy of a participant of its type).
    ASSERT_NO_FATAL_FAILURE(Open(m_identity));
    const HTREEITEM hNew = m_view->NewInstance();
    ASSERT_NE(hNew, nullptr);
    ASSERT_TRUE(m_view->CopyParticipant(At("[7]/Siebel/[0]")));
    const Case identity[] = {
        {"the managed role", {"[7]/Customer"}, With({"roll back", "activity"})},
        {"the pseudo participant", {"[7]/Customer/[0]"}, kRetrieved},
        {"a role with participants", {"[7]/Siebel"}, With({"roll back", "activity", "deactivated", "save role"})},
        {"a participant",
         {"[7]/Siebel/[0]"},
         With({"delete", "deactivate", "copy", "find value", "paste", "save participants"})},
        {"a new instance's empty role",
         {kNewSiebel},
         With({"new participant", "roll back", "activity", "deactivated", "paste", "save role"})},
    };
    for (const Case& c : identity)
        check(c);
}

// While a save waits for a slow server the commands are greyed, the log-on
// too; once it ended they are back.
TEST_F(RelkeeperCommands, ASaveUnderWayGreysTheCommands)
{
    ASSERT_NO_FATAL_FAILURE(Open(m_def));
    const relkeeper::CRelInstItem* pRecord = m_view->RecordOf(At("[1]/Customer/[0]"));
    ASSERT_NE(pRecord, nullptr);
    relkeeper::CRKPEdits::MarkModified(static_cast<srvlink::CRZParticipant*>(pRecord->object));
    control()->setDelay("IupdateParticipantInstance", 1500);
    Names during = {"not asked"};
    QTimer::singleShot(500, [&] { during = Enabled(); });
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SAVE_ALL, 0), 0);
    control()->setDelay("IupdateParticipantInstance", 0);
    EXPECT_EQ(during, Names{}) << "nothing while the save runs";
    EXPECT_FALSE(m_view->IsModified()) << "the save went through";
    Select({At("[1]/Account/[0]")});
    EXPECT_EQ(Enabled(), With({"delete", "deactivate", "copy", "find value", "save participants"}));
}

// The context menu and the keys go the same way: the context menu shows
// its items greyed as the frame's menus do (read while it is open), a key's
// command is refused while greyed.
TEST_F(RelkeeperCommands, TheContextMenuAndTheKeysHonourTheState)
{
    ASSERT_NO_FATAL_FAILURE(Open(m_identity));
    const auto participants = [&](const char* pszRole) {
        int n = 0;
        for (HTREEITEM h = Tree().GetChildItem(At(pszRole)); h != nullptr; h = Tree().GetNextSiblingItem(h))
            ++n;
        return n;
    };
    // New Participant's state in the context menu open on the selection:
    // 1 enabled, 0 greyed, -1 no such item or no menu.
    const auto shownState = [&] {
        int nState = -1;
        QTimer::singleShot(200, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (pMenu == nullptr)
                return;
            for (QAction* pAction : pMenu->actions())
                if (pAction->data().isValid() && pAction->data().toUInt() == ID_NEW_PARTICIPANT)
                    nState = pAction->isEnabled() ? 1 : 0;
            pMenu->close();
        });
        m_view->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
        return nState;
    };
    struct Case {
        const char* role;
        int enabled; // New Participant in the context menu, and added by the Insert key
    };
    ASSERT_NE(m_view->NewInstance(), nullptr);
    const Case cases[] = {{"[7]/Siebel", 0}, {kNewSiebel, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Select({At(c.role)});
        EXPECT_EQ(shownState(), c.enabled) << "the context menu";
        const int before = participants(c.role);
        Select({At(c.role)});
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEW_PARTICIPANT, 1), 0);
        EXPECT_EQ(participants(c.role), before + c.enabled) << "the key";
    }
    // The empty role that got one has a participant now: greyed, refused.
    Select({At(kNewSiebel)});
    EXPECT_EQ(shownState(), 0);
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_NEW_PARTICIPANT, 1), 0);
    EXPECT_EQ(participants(kNewSiebel), 1);
    // A key of a command allowed goes through.
    Select({At("[7]/Siebel/[0]")});
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_COPY_PARTICIPANT, 1), 0);
    EXPECT_NE(m_view->ClipboardParticipant(), nullptr);
}

// The caption is the program's title, then the relationship's: at the
// start's opening and at each opening after it, through the frame both use.
TEST_F(RelkeeperCommands, TheCaptionNamesTheRelationshipShown)
{
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const auto caption = [&] {
        CString strCaption;
        m_pFrame->GetWindowText(strCaption);
        return std::string(strCaption.GetString());
    };
    m_doc->SetTitle("");
    EXPECT_EQ(caption(), "Relkeeper") << "no relationship named";
    ASSERT_TRUE(m_pFrame->OpenRelationship(m_server.get(), &m_def));
    EXPECT_EQ(caption(), "Relkeeper - CustXref");
    EXPECT_EQ(std::string(m_doc->GetTitle().GetString()), "CustXref");
    ASSERT_TRUE(m_pFrame->OpenRelationship(m_server.get(), &m_identity));
    EXPECT_EQ(caption(), "Relkeeper - CustId");
    EXPECT_FALSE(m_pFrame->OpenRelationship(m_server.get(), nullptr));
    EXPECT_EQ(caption(), "Relkeeper - CustId") << "nothing opened, the caption stays";
    // The server gone (its instances let go first, as a log-on to another
    // server does): the tree empty, the program's title alone.
    m_view->ClearInstances();
    m_pFrame->ForgetServer();
    EXPECT_EQ(caption(), "Relkeeper");
    EXPECT_EQ(m_view->GetTreeCtrl().GetRootItem(), nullptr);
    EXPECT_EQ(Enabled(), (Names{"connect", "log on"})) << "nothing open";
}

// The commands that save part of the edits, delete instances, empty values,
// load anew and disconnect, each sent through the frame as its menu item
// does, on edits a person makes through the view: the server's calls and
// what the server holds afterwards (read by a retrieval anew), what stays
// pending, and the boxes.
TEST_F(RelkeeperCommands, EachCommandLeavesTheServerHoldingWhatItSaved)
{
    ASSERT_NO_FATAL_FAILURE(Open(m_def));
    const std::string seed = "1\tCustomer\t0\t2023-12-01 09:00:00\t" + Cust("C-1", "Acme", "Ulm") +
                             "\n1\tAccount\t0\t2023-12-02 10:00:00\tA-1\n"
                             "2\tCustomer\t0\t2023-12-03 09:00:00\t" +
                             Cust("C-3", "Gamma", "Bonn") + "\n";
    const std::vector<std::string> kSeeded = {"[1] Customer=C-1/Acme/Ulm Account=A-1", "[2] Customer=C-3/Gamma/Bonn"};
    struct Case {
        const char* name;
        std::function<void()> edit; // the edits and the selection
        UINT command;
        std::vector<std::string> calls; // the relationship service's calls
        bool pending;                   // edits still to save
        std::vector<std::string> held;  // what the server holds then
        const char* refused = nullptr;  // an operation the server refuses from then on
        int boxes = 0;
        UINT then = 0; // a command sent after it
    };
    const Case cases[] = {
        {"save instances: the selected one's edits only",
         [&] {
             ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/City"), "Rom"));
             ASSERT_TRUE(TypeInto(At("[2]/Customer/[0]/City"), "Kiel"));
             Select({At("[1]")});
         },
         ID_SAVE_INSTANCES,
         {"IupdateParticipantInstance Customer"},
         true,
         {"[1] Customer=C-1/Acme/Rom Account=A-1", "[2] Customer=C-3/Gamma/Bonn"}},
        {"save instances: a new instance created with its first participant, the second added",
         [&] {
             const HTREEITEM hNew = m_view->NewInstance();
             ASSERT_NE(hNew, nullptr);
             const HTREEITEM hAccount = m_view->NewParticipant(At("\?\?\?/Account"));
             ASSERT_TRUE(TypeInto(hAccount, "A-7"));
             const HTREEITEM hCustomer = m_view->NewParticipant(At("\?\?\?/Customer"));
             ASSERT_TRUE(TypeInto(At("\?\?\?/Customer/[0]/Id"), "C-7"));
             (void)hCustomer;
             Select({hNew});
         },
         ID_SAVE_INSTANCES,
         {"IcreateRelationshipInstance Account", "IaddParticipantInstance Customer"},
         false,
         {kSeeded[0], kSeeded[1], "[3] Account=A-7 Customer=C-7//"}},
        {"save participants: the selected new one added, the other edit pending",
         [&] {
             ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/Name"), "Acme AG"));
             const HTREEITEM hAccount = m_view->NewParticipant(At("[2]/Account"));
             ASSERT_TRUE(TypeInto(hAccount, "A-2"));
             Select({hAccount});
         },
         ID_SAVE_PARTICIPANTS,
         {"IaddParticipantInstance Account"},
         true,
         {kSeeded[0], "[2] Customer=C-3/Gamma/Bonn Account=A-2"}},
        {"save role: the deleted participant of the role, not another role's new one",
         [&] {
             m_view->DeleteParticipant(At("[1]/Account/[0]"));
             const HTREEITEM hCustomer = m_view->NewParticipant(At("[1]/Customer"));
             ASSERT_TRUE(TypeInto(Child(hCustomer, "Id"), "C-8"));
             Select({At("[1]/Account")});
         },
         ID_SAVE_ROLE,
         {"IdeleteASpecificParticipantInstance Account 0"},
         true,
         {"[1] Customer=C-1/Acme/Ulm", kSeeded[1]}},
        {"save role: each selected role item in its own instance",
         [&] {
             ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/City"), "Rom"));
             ASSERT_TRUE(TypeInto(At("[2]/Customer/[0]/City"), "Kiel"));
             Select({At("[1]/Customer"), At("[2]/Customer")});
         },
         ID_SAVE_ROLE,
         {"IupdateParticipantInstance Customer", "IupdateParticipantInstance Customer"},
         false,
         {"[1] Customer=C-1/Acme/Rom Account=A-1", "[2] Customer=C-3/Gamma/Kiel"}},
        {"delete instances: its participants deleted by the next save",
         [&] { Select({At("[2]")}); },
         ID_DELETE_INSTANCES,
         {"IdeleteASpecificParticipantInstance Customer 0"},
         false,
         {kSeeded[0], "[2]"}, // the instance without participants
         nullptr,
         0,
         ID_SAVE_ALL},
        {"delete instances: a new one leaves nothing to save",
         [&] { Select({m_view->NewInstance()}); },
         ID_DELETE_INSTANCES,
         {},
         false,
         kSeeded},
        {"clear values: the keys stay, the next save updates",
         [&] { Select({At("[1]/Customer/[0]")}); },
         ID_CLEAR_VALUES,
         {"IupdateParticipantInstance Customer"},
         false,
         {"[1] Customer=C-1// Account=A-1", kSeeded[1]},
         nullptr,
         0,
         ID_SAVE_ALL},
        {"save participants: the first refusal ends it, told once, still pending",
         [&] {
             ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/Name"), "Acme AG"));
             ASSERT_TRUE(TypeInto(At("[2]/Customer/[0]/Name"), "Gamma AG"));
             Select({At("[1]/Customer/[0]"), At("[2]/Customer/[0]")});
         },
         ID_SAVE_PARTICIPANTS,
         {"IupdateParticipantInstance Customer"},
         true,
         kSeeded,
         "IupdateParticipantInstance",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 3);
        ASSERT_EQ(Held(), kSeeded);
        ASSERT_NO_FATAL_FAILURE(c.edit());
        if (c.refused != nullptr)
            control()->setFault(c.refused, 0, simharness::faultOf("IQvServerError"));
        const size_t mark = JournalLength();
        const int boxes = m_boxes.GetCount();
        Command(c.command);
        if (c.then != 0)
            Command(c.then);
        EXPECT_EQ(CallsSince(mark), c.calls);
        EXPECT_EQ(m_view->IsModified() != FALSE, c.pending);
        EXPECT_EQ(m_boxes.GetCount(), boxes + c.boxes);
        EXPECT_EQ(Held(), c.held);
    }
}

// Refresh shows what the server holds now, after the save question: No
// drops the edits, Yes saves them first, Cancel keeps tree and edits as they
// were. Disconnect asks the same, then the session is closed and the view
// empty; the server object is its maker's and stays whole for a log-on.
TEST_F(RelkeeperCommands, RefreshLoadsTheServersInstancesAndDisconnectEndsTheSession)
{
    ASSERT_NO_FATAL_FAILURE(Open(m_def));
    const auto roots = [&] {
        std::vector<std::string> texts;
        for (HTREEITEM h = Tree().GetRootItem(); h != nullptr; h = Tree().GetNextSiblingItem(h))
            texts.push_back(Tree().GetItemText(h).GetString());
        return texts;
    };
    struct Case {
        const char* name;
        int answer;                     // to the save question
        std::vector<std::string> calls; // the relationship service's calls
        std::vector<std::string> roots; // the tree's instances afterwards
        bool pending;
    };
    const Case cases[] = {
        {"Cancel: nothing changes", IDCANCEL, {}, {"[1]", "[2]"}, true},
        {"No: the edit dropped, the server's instances shown", IDNO, {}, {"[1]", "[5]"}, false},
        {"Yes: the edit saved first", IDYES, {"IupdateParticipantInstance Customer"}, {"[1]", "[5]"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string seed = "1\tCustomer\t0\t2023-12-01 09:00:00\t" + Cust("C-1", "Acme", "Ulm") +
                                 "\n2\tCustomer\t0\t2023-12-03 09:00:00\t" + Cust("C-3", "Gamma", "Bonn") + "\n";
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", seed.c_str()), 2);
        ASSERT_TRUE(m_view->RunQuery(m_view->GetLastQuery()));
        ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/City"), "Rom"));
        // Meanwhile another client replaced instance 2 by 5.
        const std::string now = "1\tCustomer\t0\t2023-12-01 09:00:00\t" + Cust("C-1", "Acme", "Ulm") +
                                "\n5\tCustomer\t0\t2023-12-04 09:00:00\t" + Cust("C-5", "Delta", "Jena") + "\n";
        const size_t mark = JournalLength();
        m_boxes.Answer(c.answer);
        ASSERT_EQ(control()->setRelationshipInstances("CustXref", now.c_str()), 2);
        Command(ID_REFRESH);
        EXPECT_EQ(m_boxes.GetPendingAnswers(), 0) << "asked once";
        EXPECT_EQ(CallsSince(mark), c.calls);
        EXPECT_EQ(roots(), c.roots);
        EXPECT_EQ(m_view->IsModified() != FALSE, c.pending);
        if (c.answer == IDYES) {
            Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
            EXPECT_STREQ(Tree().GetItemString(At("[1]/Customer/[0]/City"), 2), "Rom") << "the saved value, read anew";
        }
    }

    // Disconnect: Cancel keeps everything; Yes saves, then the session ends.
    ASSERT_TRUE(TypeInto(At("[1]/Customer/[0]/City"), "Kiel"));
    m_boxes.Answer(IDCANCEL);
    Command(ID_DISCONNECT);
    EXPECT_TRUE(m_view->IsModified());
    EXPECT_EQ(m_server->is_connected(), 1);
    const size_t mark = JournalLength();
    m_boxes.Answer(IDYES);
    Command(ID_DISCONNECT);
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"IupdateParticipantInstance Customer"});
    EXPECT_EQ(m_server->is_connected(), 0);
    EXPECT_EQ(m_view->GetServer(), nullptr);
    EXPECT_EQ(m_view->GetRelService(), nullptr);
    EXPECT_EQ(Tree().GetRootItem(), nullptr);
    EXPECT_EQ(Enabled(), (Names{"connect", "log on"}));
    // The session closed on the server: a new one on the same object reads the saved value.
    ASSERT_EQ(m_server->connect(rktest::kUser, rktest::kPassword), 1);
    ASSERT_TRUE(m_view->OpenRelationship(m_server.get(), &m_def, FALSE));
    EXPECT_STREQ(Tree().GetItemString(At("[1]/Customer/[0]/City"), 2), "Kiel");
}

} // namespace
