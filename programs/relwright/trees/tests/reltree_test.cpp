// Relwright's trees against the stand-in console, project P (Customer with
// the key Id, a contained Address): a static relationship named through the
// label edit (its limit holds), a role typed in, Customer dragged onto the
// role and its Id onto the role's business object, the drops the tree
// refuses, the save and its read-back; a payload of another process or of an
// ended drag; a notice deleting a relationship changed here; the index.
#include <relwrighttrees/cbotree.h>
#include <relwrighttrees/cdataobject.h>
#include <relwrighttrees/cdlgchangeindex.h>
#include <relwrighttrees/cnodeinfo.h>
#include <relwrighttrees/creltree.h>

#include "relwrightids.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <testsupport/consoletest.h>
#include <testsupport/standincipher.h>

#include <afx/cdragscript.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace relwright;
using namespace srvlink2;
using namespace testsupport;

// The palette's id serves twice: to create the control and to name it as the sender of the drag
// notification in DragOnto.
constexpr UINT kPaletteId = 7;
constexpr UINT kTreeId = 8;

// Puts the palette and the relationship tree side by side in one frame, over a restored project P,
// so that a test can drag from one to the other. Drags and message boxes are answered by scripts
// instead of a user.
class RelTreeTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        RestoreProject("P");
        // Makes sure the three folders are there; create_directories leaves an existing one as it
        // is.
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(s_root / "P" / folder);
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");
        // The former probe and console are kept so that TearDown can put them back for the next
        // test.
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_previousConsole = SetConsole(&m_cipher);
        m_manager = CDataManager::InitInstance();
        // The project has to be current before the trees are filled, because the tree's root shows
        // its name, as in "P : Relationships".
        m_manager->SetCurrentProjectName("P", false);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "relwright", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
        ASSERT_TRUE(m_palette.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 460),
                                     &m_frame, kPaletteId));
        // TVS_EDITLABELS lets the labels be edited in place, which the naming tests depend on. The
        // palette does without it.
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS,
                                  CRect(310, 0, 630, 460), &m_frame, kTreeId));
        m_frame.ShowWindow(SW_SHOW);
        m_palette.m_strCaption = "Business Objects";
        m_palette.Fill();
        m_tree.Fill(nullptr, nullptr, 1);
    }

    // The trees go before the definitions are released, because their node records hold pointers
    // to those objects. The child windows are destroyed before the frame that is their parent.
    void TearDown() override
    {
        m_tree.DestroyWindow();
        m_palette.DestroyWindow();
        m_frame.DestroyWindow();
        m_manager->ReleaseDefs();
        SetConsole(m_previousConsole);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    // Handling one event may post others, so the queue is worked through five times instead of
    // once.
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The child of an item by its text (null when none).
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM hParent, const char* text)
    {
        for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == text)
                return h;
        return nullptr;
    }

    // The item is scrolled into view first, since an item out of view has no usable rectangle.
    // TRUE asks for the rectangle of the text, so the centre lies on the label and the point is in
    // the tree's client coordinates.
    static CPoint PointOf(CTreeCtrl& tree, HTREEITEM hItem)
    {
        tree.EnsureVisible(hItem);
        CRect rc;
        EXPECT_TRUE(tree.GetItemRect(hItem, &rc, TRUE));
        return rc.CenterPoint();
    }

    // The palette's item of a path of texts below the folder, opened on the way.
    HTREEITEM PaletteItem(std::initializer_list<const char*> path)
    {
        // The path starts below "Definitions". Each parent on the way is opened before its child
        // is sought, and the item returned is left unopened. "String" is a sibling of that folder,
        // so tests fetch it with Child from the root.
        HTREEITEM h = Child(m_palette, m_palette.GetRootItem(), "Definitions");
        for (const char* text : path) {
            CTreeCtrl::ItemOf(h)->setExpanded(true); // as the user opens it
            h = Child(m_palette, h, text);
            if (h == nullptr)
                return nullptr;
        }
        return h;
    }

    // Drags a palette item and drops it on a tree item; the effect.
    DROPEFFECT DragOnto(HTREEITEM hFrom, HTREEITEM hOnto)
    {
        CDragScript script;
        script.NextDrag().Over(&m_tree, PointOf(m_tree, hOnto)).Drop();
        NMTREEVIEW nm{};
        nm.hdr.hwndFrom = m_palette.GetSafeHwnd();
        nm.hdr.idFrom = kPaletteId;
        nm.hdr.code = TVN_BEGINDRAG;
        nm.itemNew.hItem = hFrom;
        nm.itemNew.lParam = static_cast<LPARAM>(m_palette.GetItemData(hFrom));
        m_frame.SendMessage(WM_NOTIFY, kPaletteId, reinterpret_cast<LPARAM>(&nm));
        Pump();
        // Unless exactly one drag ran, the result is a value equal to neither DROPEFFECT_COPY nor
        // DROPEFFECT_NONE. A drag that did not start therefore cannot pass for a refused drop.
        if (script.GetDrags().size() != 1)
            return static_cast<DROPEFFECT>(-1);
        return script.GetDrags().front().result;
    }

    CWnd m_frame;
    CBOTree m_palette;
    CRelTree m_tree;
    CDataManager* m_manager = nullptr;
    StandInCipherConsole m_cipher;
    std::function<bool()> m_previousProbe;
    ConsoleLink* m_previousConsole = nullptr;
    // Records the message boxes of a test and supplies answers queued with Answer, so tests can
    // count the boxes and read their texts.
    CMessageBoxScript m_boxes;
};

// Follows one relationship from its naming to the saved document. The steps build on one another:
// a role needs the relationship, the business object needs the role, and the attributes need the
// business object.
TEST_F(RelTreeTest, AStaticRelationshipIsNamedTypedKeyedAndSaved)
{
    const HTREEITEM hRoot = m_tree.GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_STREQ(m_tree.GetItemText(hRoot), "P : Relationships");
    // The command line's new static relationship: the name edit is open and
    // takes at most eight characters.
    m_tree.SendMessage(WM_COMMAND, ID_REL_NEW_RELATIONSHIP_KIND, 1);
    CEdit* pEdit = m_tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(pEdit->GetWidget());
    ASSERT_NE(line, nullptr);
    // Nine characters are typed and the ninth, X, is dropped, which leaves the eight of
    // "CustLink".
    QTest::keyClicks(line, "CustLinkX");
    EXPECT_EQ(line->text().toStdString(), "CustLink");
    QTest::keyClick(line, Qt::Key_Return);
    Pump();
    CRZRelationDef* pDef = m_manager->GetRelationshipDef("CustLink");
    ASSERT_NE(pDef, nullptr);
    EXPECT_EQ(pDef->isStatic(), 1);
    const HTREEITEM hRel = Child(m_tree, hRoot, "CustLink");
    ASSERT_NE(hRel, nullptr);
    // The new relationship has to be the selected node, because NewRole below adds its role to the
    // selection.
    EXPECT_EQ(m_tree.GetSelectedItem(), hRel);
    // A role typed in.
    m_tree.NewRole();
    ASSERT_NE(m_tree.GetEditControl(), nullptr);
    line = qobject_cast<QLineEdit*>(m_tree.GetEditControl()->GetWidget());
    QTest::keyClicks(line, "Buyer");
    QTest::keyClick(line, Qt::Key_Return);
    Pump();
    const HTREEITEM hRole = Child(m_tree, hRel, "Buyer");
    ASSERT_NE(hRole, nullptr);
    ASSERT_EQ(pDef->getRoles(0).GetCount(), 1);

    // Customer onto the role, then its Id onto the role's business object.
    EXPECT_EQ(DragOnto(PaletteItem({"Customer"}), hRole), DROPEFFECT_COPY);
    const HTREEITEM hBO = Child(m_tree, hRole, "Customer");
    ASSERT_NE(hBO, nullptr);
    EXPECT_EQ(m_tree.GetRecord(hBO)->m_nType, relnode::kRoleBusObj);
    const HTREEITEM hId = PaletteItem({"Customer", "Id"});
    // If the palette item is missing, the failure prints the first message box, which may say why
    // the definition could not be opened.
    ASSERT_NE(hId, nullptr) << (m_boxes.GetCount() > 0 ? m_boxes.GetBoxes().front().text.GetString() : "");
    EXPECT_EQ(DragOnto(hId, hBO), DROPEFFECT_COPY);
    const HTREEITEM hKey = Child(m_tree, hBO, "Id");
    ASSERT_NE(hKey, nullptr);
    EXPECT_EQ(m_tree.GetRecord(hKey)->m_nType, relnode::kKeyAttribute);
    // A contained definition's attribute counts as Customer's, with its index.
    EXPECT_EQ(DragOnto(PaletteItem({"Customer", "Orders", "Street"}), hBO), DROPEFFECT_COPY);
    EXPECT_NE(Child(m_tree, hBO, "Orders[0].Street"), nullptr);

    // What the tree refuses.
    const struct {
        const char* name;
        std::function<HTREEITEM()> from;
        HTREEITEM onto;
    } refused[] = {
        {"a second type on the role", [&] { return PaletteItem({"Address"}); }, hRole},
        {"the string type on a typed role", [&] { return Child(m_palette, m_palette.GetRootItem(), "String"); }, hRole},
        {"an attribute on the relationship",
         [&] {
             return PaletteItem({"Customer", "Name"});
         },
         hRel},
        {"another definition's attribute",
         [&] {
             return PaletteItem({"Address", "City"});
         },
         hBO},
        {"a definition on the root", [&] { return PaletteItem({"Customer"}); }, hRoot},
        {"a contained definition with cardinality",
         [&] {
             return PaletteItem({"Customer", "Orders"});
         },
         hRole},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const HTREEITEM hFrom = c.from();
        ASSERT_NE(hFrom, nullptr);
        EXPECT_EQ(DragOnto(hFrom, c.onto), DROPEFFECT_NONE);
    }
    // After the refused drops the role still has its business object as first child, so neither
    // the second type nor the string type replaced it.
    EXPECT_EQ(m_tree.GetRecord(m_tree.GetChildItem(hRole))->m_nType, relnode::kRoleBusObj);

    // Saved: the document says static and reads back equal; the console hears of it.
    m_tree.SaveNode(hRel);
    // A static relationship is expected in the folder for static ones, under its own name.
    const fs::path document = s_root / "P" / "StaticRelationships" / "CustLink.ztr";
    ASSERT_TRUE(fs::exists(document));
    std::ifstream in(document);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("isStatic=\"true\""), std::string::npos);
    // The document is read into a separate object instead of one from the manager, so the checks
    // below see what the file says and not what the cache still holds. FromXml returns 0 on
    // success.
    CRZRelationDef back("CustLink", (s_root / "P").string().c_str());
    ASSERT_EQ(back.FromXml(document.string().c_str()), 0);
    EXPECT_EQ(back.isStatic(), 1);
    void* pRole = nullptr;
    ASSERT_TRUE(back.getRoles(0).Lookup("Buyer", pRole));
    // A role's type can be a business object or a string, so the dynamic cast also checks which of
    // the two came back.
    auto* pType = dynamic_cast<CRZRoleBO*>(static_cast<CRZRole*>(pRole)->getRoleType());
    ASSERT_NE(pType, nullptr);
    EXPECT_EQ(pType->getBusinessObjectName(), "Customer");
    void* pAttr = nullptr;
    EXPECT_TRUE(pType->getKeyAttributes().Lookup("Id", pAttr));
    EXPECT_GT(consoleCalls("P CustLink"), 0);
    // No step of this test should bring up a message box. One that did is reported with its text.
    for (const auto& box : m_boxes.GetBoxes())
        ADD_FAILURE() << box.text;
}

TEST_F(RelTreeTest, ThePaletteHandedTheServerAgainListsItsRootOnce)
{
    // Each log-on hands the palette the server object: it is filled again,
    // not added to.
    const auto roots = [this] {
        int n = 0;
        for (HTREEITEM h = m_palette.GetRootItem(); h != nullptr; h = m_palette.GetNextSiblingItem(h))
            ++n;
        return n;
    };
    const auto definitions = [this] {
        int n = 0;
        for (HTREEITEM h = m_palette.GetChildItem(Child(m_palette, m_palette.GetRootItem(), "Definitions"));
             h != nullptr; h = m_palette.GetNextSiblingItem(h))
            ++n;
        return n;
    };
    ASSERT_EQ(roots(), 1);
    const int nDefinitions = definitions();
    // Without this check, two empty folders would also compare as equal further down.
    ASSERT_GT(nDefinitions, 0);
    for (int i = 0; i < 2; ++i) {
        m_palette.SetServer(nullptr);
        EXPECT_EQ(roots(), 1) << i;
        EXPECT_STREQ(m_palette.GetItemText(m_palette.GetRootItem()), "Business Objects");
        EXPECT_EQ(definitions(), nDefinitions) << i;
    }
    m_palette.Clear();
    EXPECT_EQ(m_palette.GetRootItem(), nullptr);
}

TEST_F(RelTreeTest, EachContextMenuGivesEachOfItsItemsAnAccessKeyOfItsOwn)
{
    // A relationship with a typed role, a key attribute and a string role:
    // a node of every kind that has a menu.
    const HTREEITEM hRoot = m_tree.GetRootItem();
    m_tree.SendMessage(WM_COMMAND, ID_REL_NEW_RELATIONSHIP_KIND, 1);
    ASSERT_NE(m_tree.GetEditControl(), nullptr);
    auto* line = qobject_cast<QLineEdit*>(m_tree.GetEditControl()->GetWidget());
    QTest::keyClicks(line, "Menus");
    QTest::keyClick(line, Qt::Key_Return);
    Pump();
    const HTREEITEM hRel = Child(m_tree, hRoot, "Menus");
    ASSERT_NE(hRel, nullptr);
    for (const char* role : {"Buyer", "Code"}) {
        // The relationship is selected again in each round, so that "Code" is added to it as well
        // and not to the node left selected after "Buyer".
        m_tree.SelectItem(hRel);
        m_tree.NewRole();
        ASSERT_NE(m_tree.GetEditControl(), nullptr);
        line = qobject_cast<QLineEdit*>(m_tree.GetEditControl()->GetWidget());
        QTest::keyClicks(line, role);
        QTest::keyClick(line, Qt::Key_Return);
        Pump();
    }
    const HTREEITEM hRole = Child(m_tree, hRel, "Buyer");
    ASSERT_NE(hRole, nullptr);
    EXPECT_EQ(DragOnto(PaletteItem({"Customer"}), hRole), DROPEFFECT_COPY);
    const HTREEITEM hBO = Child(m_tree, hRole, "Customer");
    ASSERT_NE(hBO, nullptr);
    EXPECT_EQ(DragOnto(PaletteItem({"Customer", "Id"}), hBO), DROPEFFECT_COPY);
    const HTREEITEM hKey = Child(m_tree, hBO, "Id");
    ASSERT_NE(hKey, nullptr);
    const HTREEITEM hCode = Child(m_tree, hRel, "Code");
    ASSERT_NE(hCode, nullptr);
    EXPECT_EQ(DragOnto(Child(m_palette, m_palette.GetRootItem(), "String"), hCode), DROPEFFECT_COPY);
    const HTREEITEM hString = m_tree.GetChildItem(hCode);
    ASSERT_NE(hString, nullptr);

    CModalScript script;
    // Six nodes of different kinds are right-clicked, and six menus are expected below. The menu
    // answer is queued before the click because the menu opens while the click is being handled.
    for (HTREEITEM hItem : {hRoot, hRel, hRole, hBO, hKey, hString}) {
        script.ChooseMenuItem(0);
        const CPoint point = PointOf(m_tree, hItem);
        m_tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
        Pump();
    }
    const std::vector<std::vector<CString>> menus = script.GetMenus();
    ASSERT_EQ(menus.size(), 6u);
    for (const std::vector<CString>& menu : menus) {
        // Maps an access key to the first item that uses it. A second item with the same key makes
        // emplace fail, and the message then names both items.
        std::map<char, CString> keys;
        for (const CString& item : menu) {
            const int nAmp = item.Find('&');
            // An item without an ampersand, or with one as its last character, is left out along
            // with the separators, because it has no key to compare.
            if (item.IsEmpty() || nAmp < 0 || nAmp + 1 >= item.GetLength())
                continue; // a separator
            // Keys are compared in lower case, so "&New" and "&name" would clash on n. The cast is
            // needed because tolower is undefined for negative char values.
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(item[nAmp + 1])));
            const auto [it, bNew] = keys.emplace(key, item);
            EXPECT_TRUE(bNew) << "\"" << item.GetString() << "\" and \"" << it->second.GetString() << "\" share "
                              << key;
        }
        // A menu whose items had no access keys would pass the check for duplicates, so at least
        // three different keys are required.
        EXPECT_GE(keys.size(), 3u) << menu.front().GetString();
    }
}

TEST_F(RelTreeTest, ARelationshipCreatedAsDynamicIsNotStaticAndTheNextOneIsAgain)
{
    // The first pair sends the command with 0 and expects a relationship that is not static. In
    // the second, -1 means that NewRelationship is called directly; it must give a static one, so
    // the earlier choice may not carry over.
    for (const auto& c : {std::pair<LPARAM, int>{0, 0}, std::pair<LPARAM, int>{-1, 1}}) {
        if (c.first >= 0)
            m_tree.SendMessage(WM_COMMAND, ID_REL_NEW_RELATIONSHIP_KIND, c.first);
        else
            m_tree.NewRelationship();
        ASSERT_NE(m_tree.GetEditControl(), nullptr);
        const std::string name = c.second ? "Again" : "Dyn";
        qobject_cast<QLineEdit*>(m_tree.GetEditControl()->GetWidget())->setText(name.c_str());
        // FALSE ends the edit and keeps the text, as Return would. TRUE, used further down, gives
        // the edit up.
        m_tree.EndEditLabelNow(FALSE);
        CRZRelationDef* pDef = m_manager->GetRelationshipDef(name.c_str());
        ASSERT_NE(pDef, nullptr);
        EXPECT_EQ(pDef->isStatic(), c.second) << name;
    }
    // A name held already is said and edited again; the node keeps its name.
    m_tree.SelectItem(Child(m_tree, m_tree.GetRootItem(), "Dyn"));
    m_tree.Rename();
    ASSERT_NE(m_tree.GetEditControl(), nullptr);
    qobject_cast<QLineEdit*>(m_tree.GetEditControl()->GetWidget())->setText("Again");
    m_tree.EndEditLabelNow(FALSE);
    // The count of one also shows that creating the two relationships brought up no box. The edit
    // is open again afterwards and has to be cancelled before the node's old name can be checked.
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_tree.GetEditControl(), nullptr);
    m_tree.EndEditLabelNow(TRUE);
    EXPECT_NE(Child(m_tree, m_tree.GetRootItem(), "Dyn"), nullptr);
    EXPECT_NE(m_manager->GetRelationshipDef("Dyn"), nullptr);
}

TEST_F(RelTreeTest, APayloadOfAnotherProcessOrOfAnEndedDragIsRefused)
{
    CRZRelationDef* pDef = m_manager->AddRelationshipDef("Rel");
    pDef->createRole("Seller");
    // The relationship was added to the manager directly, so the tree is cleared and filled again
    // to show it.
    m_tree.Clear();
    m_tree.Fill(nullptr, nullptr, 1);
    const HTREEITEM hRole = Child(m_tree, Child(m_tree, m_tree.GetRootItem(), "Rel"), "Seller");
    ASSERT_NE(hRole, nullptr);
    CDataObject record;
    record.m_nType = bonode::kBusObj;
    record.m_nIndex = 0;
    record.m_strPath = "Customer";
    // The payload outlives its drag: the handle is made first and the drag object destroyed after
    // it, so the handle refers to a drag that no longer runs.
    std::unique_ptr<CRunningDrag> pEnded = std::make_unique<CRunningDrag>(&record);
    const HGLOBAL hStale = pEnded->MakePayload();
    pEnded.reset();
    CRunningDrag running(&record);
    const struct {
        const char* name;
        std::function<HGLOBAL()> payload;
    } cases[] = {
        {"another process",
         [&] {
             HGLOBAL h = running.MakePayload();
             auto* p = static_cast<DragPayload*>(GlobalLock(h));
             // One more than this process's id is enough to make the payload look foreign. The
             // rest of it stays as the running drag made it.
             p->process = static_cast<std::int64_t>(::getpid()) + 1;
             GlobalUnlock(h);
             return h;
         }},
        {"an ended drag", [&] { return hStale; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDragScript script;
        script.NextDrag().Over(&m_tree, PointOf(m_tree, hRole)).Drop();
        COleDataSource source;
        source.CacheGlobalData(CRunningDrag::PayloadFormat(), c.payload());
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_NONE);
    }
    EXPECT_EQ(m_tree.GetChildItem(hRole), nullptr);
    // The drag that runs is taken.
    CDragScript script;
    // The same running drag as in the first case now delivers its payload unaltered and is
    // accepted, which shows that the process id alone caused the refusal there.
    script.NextDrag().Over(&m_tree, PointOf(m_tree, hRole)).Drop();
    COleDataSource source;
    source.CacheGlobalData(CRunningDrag::PayloadFormat(), running.MakePayload());
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_COPY);
    EXPECT_NE(m_tree.GetChildItem(hRole), nullptr);
}

TEST_F(RelTreeTest, ANoticeDeletingARelationshipChangedHereAsksAndYesDropsItFromTreeAndCache)
{
    CRZRelationDef* pDef = m_manager->AddRelationshipDef("Local");
    // The local change is what makes the tree ask before it follows the notice. The answers are
    // queued ahead because the box opens while the message is being handled.
    pDef->MakeModified();
    m_tree.Clear();
    m_tree.Fill(nullptr, nullptr, 1);
    ASSERT_NE(Child(m_tree, m_tree.GetRootItem(), "Local"), nullptr);
    // No keeps everything.
    m_boxes.Answer(IDNO);
    EXPECT_EQ(m_tree.SendMessage(WM_DM_DELETEOBJECT, 22, reinterpret_cast<LPARAM>(pDef)), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(Child(m_tree, m_tree.GetRootItem(), "Local"), nullptr);
    EXPECT_EQ(m_manager->GetRelationshipDef("Local"), pDef);
    // Other kinds and other projects are not the tree's.
    EXPECT_EQ(m_tree.SendMessage(WM_DM_DELETEOBJECT, 17, reinterpret_cast<LPARAM>(pDef)), 3);
    // Yes rebuilds the tree without it, and the cache no longer holds it.
    m_boxes.Answer(IDYES);
    EXPECT_EQ(m_tree.SendMessage(WM_DM_DELETEOBJECT, 22, reinterpret_cast<LPARAM>(pDef)), 0);
    // One box for No and one for Yes: the message with 17 in between returned 3 without asking.
    EXPECT_EQ(m_boxes.GetCount(), 2);
    EXPECT_EQ(Child(m_tree, m_tree.GetRootItem(), "Local"), nullptr);
    EXPECT_EQ(m_manager->GetRelationshipDef("Local"), nullptr);
}

TEST_F(RelTreeTest, TheIndexTakesZeroToTwentyFiveAndAChangeKeepsKeyAndColumn)
{
    // Covers both ends of the range and the first number above it, then letters, an empty text, a
    // sign and a digit followed by a letter. The whole text has to be a number, so "7x" is refused
    // although it begins with one.
    const struct {
        const char* text;
        bool taken;
    } indexes[] = {{"0", true}, {"25", true}, {"26", false}, {"abc", false}, {"", false}, {"-1", false}, {"7x", false}};
    for (const auto& c : indexes)
        EXPECT_EQ(CDlgChangeIndex::IsIndex(c.text), c.taken) << c.text;
    // The dialog says 26 is no index and stays; 7 is taken.
    CModalScript script;
    // Both presses of OK belong to a single NextDialog, so the dialog has to stay open after 26
    // for the 7 to be entered.
    script.NextDialog().SetText(IDC_INDEX_EDIT, "26").Press(IDOK).SetText(IDC_INDEX_EDIT, "7").Press(IDOK);
    CString strIndex = "0";
    EXPECT_TRUE(CDlgChangeIndex::Ask(&m_frame, strIndex));
    EXPECT_STREQ(strIndex, "7");

    // An attribute inside a contained definition gets a new index.
    CRZRelationDef* pDef = m_manager->AddRelationshipDef("Idx");
    CRZRoleBO* pBO = pDef->createRole("Owner")->setRoleBOType("Customer", "1.0.0");
    // The second argument of addBOAttr decides where the attribute goes: 1 puts it among the key
    // attributes, and 0, as in the next test, among the auxiliary ones.
    CRZRoleBOAttr* pAttr = pBO->addBOAttr("Orders[0].Street", 1);
    pAttr->setColumnInfo("STREET", "VARCHAR", 40);
    m_tree.Clear();
    // Filling the tree for an attribute leaves that attribute's node selected, and ChangeIndex and
    // ToggleKey work on the selection.
    m_tree.Fill(nullptr, pAttr, 1);
    const HTREEITEM hAttr = m_tree.GetSelectedItem();
    ASSERT_STREQ(m_tree.GetItemText(hAttr), "Orders[0].Street");
    EXPECT_TRUE(m_tree.CanChangeIndex());
    // Stands in for the index dialog: it answers 3 and returns true, as if the user had pressed
    // OK.
    m_tree.m_pAskIndex = [](CWnd*, CString& str) {
        str = "3";
        return true;
    };
    m_tree.ChangeIndex();
    EXPECT_STREQ(m_tree.GetItemText(hAttr), "Orders[3].Street");
    void* value = nullptr;
    // The attributes are found by their full name, so a new index means a new entry. The old name
    // must be gone, the new one must be present among the keys, and the node's record must point
    // to the object found there.
    EXPECT_FALSE(pBO->getKeyAttributes().Lookup("Orders[0].Street", value));
    ASSERT_TRUE(pBO->getKeyAttributes().Lookup("Orders[3].Street", value));
    auto* pNew = static_cast<CRZRoleBOAttr*>(value);
    EXPECT_EQ(m_tree.GetRecord(hAttr)->m_pObject, pNew);
    EXPECT_EQ(pNew->getColumnName(), "STREET");
    // Key toggle: an ordinary attribute, and a key again.
    m_tree.ToggleKey();
    EXPECT_EQ(m_tree.GetRecord(hAttr)->m_nType, relnode::kAttribute);
    EXPECT_TRUE(pBO->getAuxiliaryAttributes().Lookup("Orders[3].Street", value));
    m_tree.ToggleKey();
    EXPECT_EQ(m_tree.GetRecord(hAttr)->m_nType, relnode::kKeyAttribute);
}

// The name aimed at belongs to an auxiliary attribute while the one being changed is a key. The
// clash therefore has to be noticed across both collections and not just within one.
TEST_F(RelTreeTest, AnIndexNamingAnAttributeTheRoleHoldsIsSaidAndNotTaken)
{
    CRZRelationDef* pDef = m_manager->AddRelationshipDef("IdxHeld");
    CRZRoleBO* pBO = pDef->createRole("Owner")->setRoleBOType("Customer", "1.0.0");
    CRZRoleBOAttr* pFirst = pBO->addBOAttr("Orders[0].Street", 1);
    CRZRoleBOAttr* pOther = pBO->addBOAttr("Orders[3].Street", 0);
    m_tree.Clear();
    m_tree.Fill(nullptr, pFirst, 1);
    const HTREEITEM hAttr = m_tree.GetSelectedItem();
    ASSERT_STREQ(m_tree.GetItemText(hAttr), "Orders[0].Street");
    m_tree.m_pAskIndex = [](CWnd*, CString& str) {
        str = "3";
        return true;
    };
    CModalScript script;
    m_tree.ChangeIndex();
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_STREQ(script.GetBoxes()[0].text, "The role has the attribute Orders[3].Street already.");
    // Both attributes stay, each under its own node.
    EXPECT_STREQ(m_tree.GetItemText(hAttr), "Orders[0].Street");
    EXPECT_EQ(m_tree.GetRecord(hAttr)->m_pObject, pFirst);
    void* value = nullptr;
    // The pointers are compared as well as the names, so an attribute that was deleted and created
    // again under its old name would not pass.
    EXPECT_TRUE(pBO->getKeyAttributes().Lookup("Orders[0].Street", value) && value == pFirst);
    EXPECT_TRUE(pBO->getAuxiliaryAttributes().Lookup("Orders[3].Street", value) && value == pOther);
}

} // namespace
