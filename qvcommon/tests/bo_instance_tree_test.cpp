// The business object instance tree and its dialog: rows from a run-time
// business object, in-place edits and context-menu commands written back into
// the object, verbs from the data manager, and CDlgBase under the modal hook.
#include <qvcommon2/dlgbase.h>
#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/tlboinst.h>

#include "aktestsupport.h"
#include "qvcommon2res.h"
#include "qvtestutil.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <srvlink2/crzserver.h>

#include <afx/afxres.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// One attribute of a test type. For a plain value, type is a BOAttrType and typeName its display
// name. For a child object, type is 0 and typeName names the child's business object type. A
// cardinality of "n" makes the attribute a container of such children, "1" a single value or
// child.
struct Attr {
    const char* name;
    int type;
    const char* typeName;
    const char* cardinality;
};

// Enters a business object type of that name into the process-wide directory (once).
void MakeSpec(const char* name, const std::vector<Attr>& attrs, const std::vector<const char*>& verbs)
{
    // The directory outlives a single test and the fixture calls EnterSpecs before each one, so a
    // name already present is left as it is. The first definition wins: a second call with the
    // same name but other attributes or verbs changes nothing, so a test needing a different shape
    // must pick a new name.
    if (getTheBusObjSpecDirectory()->find(name) != nullptr)
        return;
    std::vector<aktest::AttrDef> defs;
    for (const Attr& a : attrs) {
        aktest::AttrDef def{a.name, a.type, a.typeName};
        def.cardinality = a.cardinality;
        defs.push_back(def);
    }
    aktest::makeSpec(name, defs, verbs);
}

// Enters the types most tests share. The verb lists matter to the tests: TlLine has Create and
// Update but no Delete, and TlAddress has Retrieve alone, so setting Delete on a line or Create on
// the ship-to address is refused with a beep.
void EnterSpecs()
{
    const int S = BOAttrType::STRING;
    MakeSpec("TlAddress", {{"Street", S, "String", "1"}}, {"Retrieve"});
    MakeSpec("TlLine", {{"Sku", S, "String", "1"}}, {"Create", "Update", "null"});
    MakeSpec("TlOrder",
             {{"Id", S, "String", "1"},
              {"Lines", 0, "TlLine", "n"},
              {"Ship", 0, "TlAddress", "1"},
              {"Notes", 0, "TlLine", "n"},
              {"Customer", 0, "TlAddress", "1"},
              {"Parts", 0, "TlLine", "n"}},
             {"Create"});
}

// Attribute positions of TlOrder.
enum { kId, kLines, kShip, kNotes, kCustomer, kParts };

// Builds a line on the heap. The caller hands it to an order through setAttrValue and from then on
// does not delete it; deleting the order is all the cleanup the tests do. A verb of nullptr leaves
// the line without one, which is different from the string "null".
BusinessObject* NewLine(const char* sku, const char* verb)
{
    auto* line = new BusinessObject("TlLine");
    line->setAttrValue(0, const_cast<char*>(sku), BOAttrType::STRING);
    line->setVerb(verb);
    return line;
}

// An order: three lines (verbs Create, "null" and none), a ship-to address
// with the verb Retrieve, no notes container, no customer, an empty parts
// container.
BusinessObject* NewOrder(const char* id)
{
    auto* order = new BusinessObject("TlOrder");
    order->setAttrValue(kId, const_cast<char*>(id), BOAttrType::STRING);
    // Setting a multiple attribute appends rather than replaces: the first call creates the
    // container and the next two add to it, so Lines ends with three elements at indexes 0, 1 and
    // 2.
    order->setAttrValue(kLines, NewLine("L0", "Create"), 0);
    order->setAttrValue(kLines, NewLine("L1", "null"), 0);
    order->setAttrValue(kLines, NewLine("L2", nullptr), 0);
    auto* ship = new BusinessObject("TlAddress");
    ship->setAttrValue(0, const_cast<char*>("Main Street"), BOAttrType::STRING);
    ship->setVerb("Retrieve");
    order->setAttrValue(kShip, ship, 0);
    // Adding an element and taking it out again leaves a container holding nothing. Parts
    // therefore differs from Notes, whose attribute value is null, and the tests can cover both
    // states.
    order->setAttrValue(kParts, NewLine("P0", nullptr), 0);
    static_cast<BusObjContainer*>(order->getAttrValue(kParts))->removeObjectAt(0);
    return order;
}

// Valid for the "n" attributes alone (Lines, Notes, Parts). The cast is unchecked, and for Ship or
// Customer the value is a BusinessObject instead. Gives null when the attribute has no container
// yet, as Notes does at first.
BusObjContainer* Container(BusinessObject* bo, int index)
{
    return static_cast<BusObjContainer*>(bo->getAttrValue(index));
}

// Counts the beeps instead of sounding them.
class CTestTree : public CTLBOInst {
public:
    // Grows over the whole life of the tree, so a test that runs several commands compares the
    // count before and after each one.
    int m_beeps = 0;

protected:
    void SoundBeep() override { ++m_beeps; }
};

// Gives each test a visible tree showing a fresh order, with no session, so that verbs are judged
// by the specs entered above. Tests change the order through tree commands and then check both
// sides, the rows and the object, for agreement.
class BOInstTreeTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the setup and skips the test body, but TearDown still runs.
    // m_order is null until NewOrder has run, so the delete there then does nothing.
    void SetUp() override
    {
        EnterSpecs();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "instance", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 480, 380), &m_parent, 1039));
        m_tree.Initialize(nullptr);
        m_order = NewOrder("A-1");
        m_tree.Populate(m_order);
        m_parent.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        // The tree refers to the order it shows without owning it, so its window goes first and
        // the order is deleted last.
        m_tree.DestroyWindow();
        m_parent.DestroyWindow();
        delete m_order;
    }

    // The rows under the root stand in attribute order, which is why an attribute position such as
    // kShip (2) serves directly as a child index.
    HTREEITEM Top(int attr) { return m_tree.GetChildItem(TVI_ROOT, attr); }
    HTREEITEM Element(int attr, int index) { return m_tree.GetChildItem(Top(attr), index); }
    // ScrollTo also selects the row, and the commands and menu states that follow depend on that
    // selection.
    void Select(HTREEITEM hItem) { m_tree.ScrollTo(hItem); }
    // Sends the message in the form a menu choice has, with notification code 0 and no control
    // handle. SendMessage returns after the handler has run, so the result can be checked on the
    // next line.
    void Command(UINT nID) { m_tree.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    // Collects column 0 of the direct children from top to bottom. One comparison then checks
    // their number, order and labels together.
    std::vector<CString> ChildTexts(HTREEITEM hItem)
    {
        std::vector<CString> texts;
        for (int i = 0; i < m_tree.GetChildCount(hItem); ++i)
            texts.push_back(m_tree.GetItemText(m_tree.GetChildItem(hItem, i), 0));
        return texts;
    }

    CWnd m_parent;
    CTestTree m_tree;
    BusinessObject* m_order = nullptr;
};

using Texts = std::vector<CString>;

TEST_F(BOInstTreeTest, RowsShowNamesTypesValuesAndVerbsWithNoneForTheVerbNull)
{
    EXPECT_EQ(m_tree.GetColumnCount(), 3);
    EXPECT_EQ(m_tree.GetColumnWidth(0), 140);
    EXPECT_EQ(m_tree.GetColumnWidth(1), 70);
    EXPECT_EQ(m_tree.GetColumnWidth(2), 120);
    // Column 0 is built from the attribute name: a multiple attribute gets "[n]", a single child
    // that exists gets a dot and its verb, and an empty single child such as Customer gets no
    // suffix. Column 2 has text for simple values alone.
    struct Row {
        int attr;
        const char *c0, *c1, *c2;
    } rows[] = {{kId, "Id", "String", "A-1"},
                {kLines, "Lines[n]", "TlLine", ""},
                {kShip, "Ship.Retrieve", "TlAddress", ""},
                {kNotes, "Notes[n]", "TlLine", ""},
                {kCustomer, "Customer", "TlAddress", ""},
                {kParts, "Parts[n]", "TlLine", ""}};
    ASSERT_EQ(m_tree.GetChildCount(TVI_ROOT), 6);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c0);
        EXPECT_EQ(m_tree.GetItemText(Top(r.attr), 0), r.c0);
        EXPECT_EQ(m_tree.GetItemText(Top(r.attr), 1), r.c1);
        EXPECT_EQ(m_tree.GetItemText(Top(r.attr), 2), r.c2);
    }
    EXPECT_EQ(ChildTexts(Top(kLines)), (Texts{"[0].Create", "[1].<none>", "[2].<none>"}));
    EXPECT_EQ(m_tree.GetItemText(Element(kLines, 1), 1), "");
    EXPECT_EQ(ChildTexts(Element(kLines, 0)), Texts{"Sku"});
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetChildItem(Element(kLines, 0), 0), 2), "L0");
    EXPECT_EQ(ChildTexts(Top(kShip)), Texts{"Street"});
    // No container and an empty container look the same in the tree; the difference shows in the
    // object alone.
    EXPECT_EQ(m_tree.GetChildCount(Top(kNotes)), 0);
    EXPECT_EQ(m_tree.GetChildCount(Top(kParts)), 0);
}

TEST_F(BOInstTreeTest, AddingToAMultipleAttributeWithoutContainerCreatesItAndShowsElementZero)
{
    // Makes sure the add below really starts without a container, since Parts, with its empty one,
    // would not exercise the creation.
    ASSERT_EQ(m_order->getAttrValue(kNotes), nullptr);
    Select(Top(kNotes));
    Command(CTLBOInst::kAddInstance);
    BusObjContainer* notes = Container(m_order, kNotes);
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->getObjectCount(), 1);
    EXPECT_STREQ(notes->getObject(0)->getName(), "TlLine");
    EXPECT_EQ(notes->getObject(0)->getVerb(), nullptr);
    // The new element's parent is the order itself, not the container that holds it.
    EXPECT_EQ(notes->getObject(0)->getParent(), m_order);
    EXPECT_EQ(ChildTexts(Top(kNotes)), Texts{"[0].<none>"});
    EXPECT_EQ(ChildTexts(Element(kNotes, 0)), Texts{"Sku"});
}

TEST_F(BOInstTreeTest, AddingWithAnElementSelectedInsertsAfterItAndRenumbers)
{
    BusObjContainer* lines = Container(m_order, kLines);
    BusinessObject* first = lines->getObject(0);
    BusinessObject* second = lines->getObject(1);
    Select(Element(kLines, 0));
    Command(CTLBOInst::kAddInstance);
    ASSERT_EQ(lines->getObjectCount(), 4);
    EXPECT_EQ(lines->getObject(0), first);
    EXPECT_EQ(lines->getObject(1)->getVerb(), nullptr);
    EXPECT_EQ(lines->getObject(2), second);
    EXPECT_EQ(ChildTexts(Top(kLines)), (Texts{"[0].Create", "[1].<none>", "[2].<none>", "[3].<none>"}));

    // With the attribute row selected the new element goes first.
    Select(Top(kLines));
    // The insertion is at index 0 this time, so the element with the verb Create moves from 0 to 1
    // and its row is renumbered to "[1].Create".
    Command(CTLBOInst::kAddInstance);
    ASSERT_EQ(lines->getObjectCount(), 5);
    EXPECT_EQ(lines->getObject(1), first);
    EXPECT_EQ(m_tree.GetItemText(Element(kLines, 1), 0), "[1].Create");
}

TEST_F(BOInstTreeTest, AddingAndRemovingASingleChildAndRemovingElements)
{
    Select(Top(kCustomer));
    Command(CTLBOInst::kAddInstance);
    auto* customer = static_cast<BusinessObject*>(m_order->getAttrValue(kCustomer));
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(m_tree.GetItemText(Top(kCustomer), 0), "Customer.<none>");
    EXPECT_EQ(ChildTexts(Top(kCustomer)), Texts{"Street"});

    // Nothing is selected anew here: the command relies on the Customer row still being selected
    // after the add. The instance is gone afterwards, so the customer pointer must not be used
    // below this point.
    Command(CTLBOInst::kRemoveInstance);
    EXPECT_EQ(m_order->getAttrValue(kCustomer), nullptr);
    EXPECT_EQ(m_tree.GetChildCount(Top(kCustomer)), 0);
    EXPECT_EQ(m_tree.GetItemText(Top(kCustomer), 0), "Customer");

    BusObjContainer* lines = Container(m_order, kLines);
    BusinessObject* last = lines->getObject(2);
    Select(Element(kLines, 1));
    Command(CTLBOInst::kRemoveInstance);
    ASSERT_EQ(lines->getObjectCount(), 2);
    EXPECT_EQ(lines->getObject(1), last);
    EXPECT_EQ(ChildTexts(Top(kLines)), (Texts{"[0].Create", "[1].<none>"}));

    Select(Top(kLines));
    Command(CTLBOInst::kRemoveAllInstances);
    EXPECT_EQ(lines->getObjectCount(), 0);
    // Removing all elements empties the container but keeps the same object in the attribute,
    // whereas removing a single child sets its attribute to null.
    EXPECT_EQ(Container(m_order, kLines), lines);
    EXPECT_EQ(m_tree.GetChildCount(Top(kLines)), 0);
}

TEST_F(BOInstTreeTest, EditingASimpleValueStoresItAndAnEmptyTextStoresNull)
{
    HTREEITEM hId = Top(kId);
    // UpdateItem returns 1 when it stored the text and 0 when it refused. The stored value and the
    // cell are checked separately, as each could change without the other.
    EXPECT_EQ(m_tree.UpdateItem(hId, 2, "B-2"), 1);
    EXPECT_STREQ(static_cast<const char*>(m_order->getAttrValue(kId)), "B-2");
    EXPECT_EQ(m_tree.GetItemText(hId, 2), "B-2");

    EXPECT_EQ(m_tree.UpdateItem(hId, 2, ""), 1);
    // Empty text clears the attribute to null rather than storing an empty string, so code reading
    // the value must expect a null pointer.
    EXPECT_EQ(m_order->getAttrValue(kId), nullptr);
    EXPECT_EQ(m_tree.GetItemText(hId, 2), "");

    // Through the in-place edit: Return commits.
    Select(hId);
    m_tree.DoInplaceEditing(hId, 2);
    auto* edit = static_cast<CEditInplace*>(m_tree.GetDlgItem(CTLBOInst::kEditId));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("C-3");
    // No message loop is running to translate the key, so the message is built by hand and given
    // straight to the edit control. Return stores the value at once, while the control itself may
    // disappear only later, hence the pumping with a limit of two seconds.
    MSG msg{edit->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    edit->PreTranslateMessage(&msg);
    EXPECT_STREQ(static_cast<const char*>(m_order->getAttrValue(kId)), "C-3");
    EXPECT_TRUE(qvtest::PumpUntil([&] { return m_tree.GetDlgItem(CTLBOInst::kEditId) == nullptr; }, 2000));

    // A business object attribute takes no text.
    EXPECT_EQ(m_tree.UpdateItem(Top(kShip), 2, "x"), 0);
    EXPECT_EQ(m_tree.GetItemText(Top(kShip), 2), "");
}

TEST_F(BOInstTreeTest, OnlyTheValueColumnOfASimpleAttributeOpensAnEditor)
{
    // Without this the element row would lie in a collapsed subtree, and the "element" case below
    // would pass because the row is hidden instead of because elements take no text.
    m_tree.Expand(Top(kLines), TVE_EXPAND);
    struct Case {
        const char* what;
        HTREEITEM item;
        int column;
        bool editor;
    } cases[] = {
        {"simple value", Top(kId), 2, true},       {"simple name", Top(kId), 0, false},
        {"simple type", Top(kId), 1, false},       {"multiple attribute", Top(kLines), 2, false},
        {"single child", Top(kShip), 2, false},    {"empty single", Top(kCustomer), 2, false},
        {"element", Element(kLines, 0), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tree.DoInplaceEditing(c.item, c.column);
        CWnd* edit = m_tree.GetDlgItem(CTLBOInst::kEditId);
        EXPECT_EQ(edit != nullptr, c.editor);
        if (edit == nullptr)
            continue;
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(text, "A-1");
        // Escape closes the editor. The wait matters for the following case: an edit control still
        // alive would be found by its ID there and reported as a new one.
        MSG msg{edit->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        edit->PreTranslateMessage(&msg);
        EXPECT_TRUE(qvtest::PumpUntil([&] { return m_tree.GetDlgItem(CTLBOInst::kEditId) == nullptr; }, 2000));
    }
    // A row inside a collapsed subtree has no cell to edit.
    m_tree.Expand(Top(kShip), TVE_COLLAPSE);
    // Street is a simple attribute and column 2 its value, so the collapsed parent is the one
    // thing that keeps the editor from opening.
    m_tree.DoInplaceEditing(m_tree.GetChildItem(Top(kShip), 0), 2);
    EXPECT_EQ(m_tree.GetDlgItem(CTLBOInst::kEditId), nullptr);
}

TEST_F(BOInstTreeTest, PopulatingAnotherObjectReplacesTheTreeAndFreesItsRecords)
{
    // For the standard order this is 13, one record for each row the tree could show, whether
    // expanded or not.
    const INT_PTR records = m_tree.GetRecordCount();
    // 6 attributes, 3 line elements with one attribute each, the address's street.
    EXPECT_EQ(records, 6 + 3 * 2 + 1);
    BusinessObject* other = NewOrder("Z-9");
    static_cast<BusObjContainer*>(other->getAttrValue(kLines))->removeObjectAt(0);
    m_tree.Populate(other);
    EXPECT_EQ(m_tree.GetBusinessObject(), other);
    // One line fewer means one element row and its Sku row fewer, 13 - 2 = 11. A larger count
    // would mean that records of the first order were left behind.
    EXPECT_EQ(m_tree.GetRecordCount(), records - 2);
    EXPECT_EQ(m_tree.GetChildCount(TVI_ROOT), 6);
    EXPECT_EQ(m_tree.GetItemText(Top(kId), 2), "Z-9");
    EXPECT_EQ(ChildTexts(Top(kLines)), (Texts{"[0].<none>", "[1].<none>"}));
    // The first order can go: nothing of the tree refers to it any more.
    delete m_order;
    // The fixture now owns the second order, so TearDown deletes it after the tree window is gone.
    m_order = other;
    m_tree.Expand(Top(kLines), TVE_EXPAND);
    m_tree.Populate(m_order);
    EXPECT_EQ(m_tree.GetRecordCount(), records - 2);
    // Lines was expanded before the object was shown again, yet six visible rows remain.
    // Populating starts with all subtrees collapsed, even for the same object.
    EXPECT_EQ(m_tree.GetRowCount(), 6);
}

TEST_F(BOInstTreeTest, MenuItemsAreEnabledByTheSelectedRow)
{
    CMenu menu;
    {
        // The span covers just the loading: the menu comes from the library's resources, and the
        // block ends the span before the test goes on.
        CQvResourceSpan span;
        ASSERT_TRUE(menu.LoadMenu(IDR_QV_BOINST_MENU));
    }
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Positions: 0 add, 1 remove, 2 remove all, 4 to 7 the verbs, 9 clear the verb.
    const std::vector<int> positions{0, 1, 2, 4, 5, 6, 7, 9};
    struct Case {
        const char* what;
        HTREEITEM item;
        // Read in parallel with the positions vector: entry 3, for example, belongs to menu
        // position 4. Ints stand for flags here, 1 for enabled.
        std::vector<int> enabled; // per position above
    } cases[] = {
        {"simple attribute", Top(kId), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"multiple with elements", Top(kLines), {1, 0, 1, 0, 0, 0, 0, 0}},
        {"element", Element(kLines, 1), {1, 1, 0, 1, 1, 1, 1, 1}},
        {"multiple without container", Top(kNotes), {1, 0, 0, 0, 0, 0, 0, 0}},
        {"multiple with empty container", Top(kParts), {1, 0, 0, 0, 0, 0, 0, 0}},
        {"single with child", Top(kShip), {0, 1, 0, 1, 1, 1, 1, 1}},
        {"single without child", Top(kCustomer), {1, 0, 0, 0, 0, 0, 0, 0}},
        {"attribute of a child", m_tree.GetChildItem(Top(kShip), 0), {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.item);
        // The states follow the current selection, so the row has to be selected first. The same
        // popup serves all the cases, which means the call must enable items again as well as gray
        // them: add is off for the first case and on for the second.
        m_tree.EnableMenuItems(popup);
        for (size_t i = 0; i < positions.size(); ++i) {
            const UINT state = popup->GetMenuState(static_cast<UINT>(positions[i]), MF_BYPOSITION);
            EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled[i] != 0) << "position " << positions[i];
        }
    }
}

TEST_F(BOInstTreeTest, TheContextMenuRunsTheChosenCommandAndGrayedItemsDoNothing)
{
    CModalScript script;
    Select(Top(kLines));
    script.ChooseMenuItem(CTLBOInst::kRemoveInstance); // grayed on an attribute row
    m_tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree.GetSafeHwnd()), MAKELPARAM(10, 10));
    // The condition is never true, so this simply runs the message loop for 100 ms. A posted
    // command would arrive in that time; checking straight away could miss it.
    qvtest::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Container(m_order, kLines)->getObjectCount(), 3);

    script.ChooseMenuItem(CTLBOInst::kRemoveAllInstances);
    m_tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree.GetSafeHwnd()), MAKELPARAM(10, 10));
    // The chosen command does not run within the SendMessage call but comes through the message
    // queue, so the test pumps until the container is empty.
    EXPECT_TRUE(qvtest::PumpUntil([&] { return Container(m_order, kLines)->getObjectCount() == 0; }, 2000));
    EXPECT_EQ(m_tree.GetChildCount(Top(kLines)), 0);
    const auto menus = script.GetMenus();
    // The script records each menu that was opened, including the one whose chosen item was
    // grayed. The ten entries are positions 0 to 9 of the popup.
    ASSERT_EQ(menus.size(), 2U);
    EXPECT_EQ(menus[0].size(), 10U);
}

TEST_F(BOInstTreeTest, SettingAVerbTheSpecSupportsChangesRowAndInstanceElseBeeps)
{
    BusinessObject* line0 = Container(m_order, kLines)->getObject(0);
    auto* ship = static_cast<BusinessObject*>(m_order->getAttrValue(kShip));
    struct Case {
        HTREEITEM item;
        UINT command;
        BusinessObject* instance;
        const char* text; // column 0 afterwards
        const char* verb; // the instance's verb afterwards
        bool beep;
    } cases[] = {
        {Element(kLines, 0), CTLBOInst::kVerbUpdate, line0, "[0].Update", "Update", false},
        {Element(kLines, 0), CTLBOInst::kVerbDelete, line0, "[0].Update", "Update", true},
        {Element(kLines, 0), CTLBOInst::kVerbClear, line0, "[0].<none>", nullptr, false},
        {Top(kShip), CTLBOInst::kVerbCreate, ship, "Ship.Retrieve", "Retrieve", true},
        {Top(kShip), CTLBOInst::kVerbClear, ship, "Ship.<none>", nullptr, false},
        {Top(kShip), CTLBOInst::kVerbRetrieve, ship, "Ship.Retrieve", "Retrieve", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int beeps = m_tree.m_beeps;
        Select(c.item);
        Command(c.command);
        EXPECT_EQ(m_tree.GetItemText(c.item, 0), c.text);
        if (c.verb == nullptr)
            EXPECT_EQ(c.instance->getVerb(), nullptr);
        else
            EXPECT_STREQ(c.instance->getVerb(), c.verb);
        EXPECT_EQ(m_tree.m_beeps - beeps, c.beep ? 1 : 0);
    }
}

TEST(BOInstTreeVerbs, WithASessionTheElementTypesVerbsComeFromTheDataManager)
{
    EnterSpecs();
    // TlPlain is declared with no verbs, so any that its spec holds later must have come through
    // the session.
    MakeSpec("TlPlain", {{"Code", BOAttrType::STRING, "String", "1"}}, {});
    MakeSpec("TlHolder", {{"Plains", 0, "TlPlain", "n"}}, {});
    BusObjSpec* plain = getTheBusObjSpecDirectory()->find("TlPlain");
    BusinessObject holder("TlHolder");
    holder.setAttrValue(0, new BusinessObject("TlPlain"), 0);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "verbs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    {
        // This tree has to come first: verbs read through a session stay in the shared spec, and
        // the check for an empty list could not hold after that. The scope ends the tree before
        // another one with the same control ID is created.
        CTestTree tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &parent, 1));
        tree.Initialize(nullptr);
        tree.Populate(&holder);
        EXPECT_TRUE(plain->verbsInOrder().empty()); // no session, no definitions
    }
    srvlink2::CRZServer session("QvTreeSession");
    CTestTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &parent, 1));
    tree.Initialize(&session);
    tree.Populate(&holder);
    std::vector<CString> verbs;
    for (const charStr* entry : plain->verbsInOrder())
        verbs.push_back(entry->getVerb());
    EXPECT_EQ(verbs, (Texts{"Create", "Retrieve", "Update", "Delete"}));

    // Showing the elements again adds no second entry of a verb.
    tree.Populate(&holder);
    // The four verbs read the first time are still four, not eight.
    EXPECT_EQ(plain->verbsInOrder().size(), 4U);
    tree.ScrollTo(tree.GetChildItem(tree.GetChildItem(TVI_ROOT, 0), 0));
    // The spec was declared without any verb, so Delete is accepted here only because of what the
    // data manager supplied.
    tree.SendMessage(WM_COMMAND, MAKEWPARAM(CTLBOInst::kVerbDelete, 0), 0);
    EXPECT_EQ(tree.m_beeps, 0);
    EXPECT_STREQ(static_cast<BusObjContainer*>(holder.getAttrValue(0))->getObject(0)->getVerb(), "Delete");
    tree.DestroyWindow();
    parent.DestroyWindow();
}

// With a runner, the element types' verbs are read where it runs the call
// (here another thread); one call it gave up leaves the verbs as they were
// and asks nothing more for the rest of that object's elements, and the
// next object shown asks again.
TEST(BOInstTreeVerbs, TheRunnersThreadReadsTheVerbsAndOneGivenUpAsksNothingMoreForThatObject)
{
    // The test has types of its own because TlPlain's spec may already hold verbs from the test
    // above when both run in one process.
    MakeSpec("TlAside", {{"Code", BOAttrType::STRING, "String", "1"}}, {});
    MakeSpec("TlAsideHolder", {{"Items", 0, "TlAside", "n"}}, {});
    BusObjSpec* aside = getTheBusObjSpecDirectory()->find("TlAside");
    BusinessObject holder("TlAsideHolder");
    for (int i = 0; i < 3; ++i)
        holder.setAttrValue(0, new BusinessObject("TlAside"), 0);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "aside", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    srvlink2::CRZServer session("QvTreeAsideSession");
    CTestTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &parent, 1));
    tree.Initialize(&session);
    int nAsked = 0;
    bool bGiveUp = true;
    bool bOtherThread = false;
    const std::thread::id window = std::this_thread::get_id();
    // The runner's contract as the tree sees it: run the call and return true once it has
    // finished, or return false without having run it. The lambda holds references to locals of
    // this test, so the tree must not be filled after they are gone.
    tree.m_runServerCall = [&](std::function<void()> call) {
        ++nAsked;
        if (bGiveUp)
            return false;
        std::thread worker([&] {
            bOtherThread = std::this_thread::get_id() != window;
            call();
        });
        // Joining before returning means the verbs and bOtherThread are written before the
        // window's thread reads them, so no lock is needed.
        worker.join();
        return true;
    };
    tree.Populate(&holder);
    EXPECT_EQ(nAsked, 1) << "three elements, one question given up";
    EXPECT_TRUE(aside->verbsInOrder().empty());
    EXPECT_EQ(tree.GetChildCount(tree.GetChildItem(TVI_ROOT, 0)), 3) << "the elements are shown all the same";

    bGiveUp = false;
    tree.Populate(&holder);
    // One question from the first filling plus one for each of the three elements, 1 + 3 = 4.
    // Elements of the same type each ask, and the verb list below still has no duplicates.
    EXPECT_EQ(nAsked, 4);
    EXPECT_TRUE(bOtherThread);
    std::vector<CString> verbs;
    for (const charStr* entry : aside->verbsInOrder())
        verbs.push_back(entry->getVerb());
    EXPECT_EQ(verbs, (Texts{"Create", "Retrieve", "Update", "Delete"}));
    tree.DestroyWindow();
    parent.DestroyWindow();
}

TEST(DlgBase, OpensWithTheEditAndLabelHiddenAndExchangesTheComboAndTextValues)
{
    CModalScript script;
    CDlgBase dlg;
    dlg.m_strText = "Order A-1";
    bool hidden = false;
    bool treeBound = false;
    CString shownText;
    // The steps are queued now and run while DoModal has the dialog open. What they see is kept in
    // locals and checked afterwards, since the controls no longer exist by then.
    script.NextDialog()
        .Do([&](CWnd& w) {
            hidden = !w.GetDlgItem(IDC_QV_INST_EDIT)->IsWindowVisible() &&
                     !w.GetDlgItem(IDC_QV_INST_STATIC)->IsWindowVisible() &&
                     w.GetDlgItem(IDC_QV_INST_VERB)->IsWindowVisible();
            // Equal handles show that the member object is attached to the control from the
            // template rather than to a window of its own.
            treeBound = dlg.m_treeInst.GetSafeHwnd() == w.GetDlgItem(IDC_QV_INST_TREE)->GetSafeHwnd();
            shownText = qvtest::TextOf(w, IDC_QV_INST_TEXT);
        })
        .SetText(IDC_QV_INST_VERB, "Create")
        .SetText(IDC_QV_INST_VALUE, "Blue")
        .SetText(IDC_QV_INST_EDIT, "typed")
        .Press(IDOK);
    // Opening the dialog may switch the module's resource handle; comparing it before and after
    // shows that the switch does not outlast DoModal.
    const HINSTANCE before = AfxGetResourceHandle();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(treeBound);
    EXPECT_EQ(shownText, "Order A-1");
    EXPECT_EQ(dlg.m_strVerb, "Create");
    EXPECT_EQ(dlg.m_strValue, "Blue");
    // The edit control starts hidden but still takes part in the exchange, so its text reaches the
    // member when OK is pressed.
    EXPECT_EQ(dlg.m_strEdit, "typed");
    const auto dialogs = script.GetDialogs();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].templateId, static_cast<UINT>(IDD_QV_BO_INSTANCE));
    EXPECT_TRUE(dialogs[0].scripted);
}

} // namespace
