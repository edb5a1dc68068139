// The typed property grid that the wizard's agent properties page, the
// business object properties dialog and the broker's profile dialog share:
// the editor and the value each kind of property gets (a table of cases),
// the values read back (Boolean texts, check-list masks, value lists), type
// names, refreshing from a profile (missing and retyped properties), the
// keys that move the current cell, the column widths.
#include <bowrightschema/cpropgrid.h>

#include <srvlink2/agentproperty.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <afx/cwnd.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using bowright::CPropGrid;
using srvlink2::AgentPropArray;
using srvlink2::AgentProperty;

// Kept an aggregate so a case can be one braced list. Members are filled by position: to reach
// readOnly, a case must spell out everything before it, as the "Fixed" property below does with
// {}, false, "1", false, true. A new member belongs at the end, or the existing lists shift.
struct Spec {
    const char* name;
    const char* type;
    std::vector<const char*> defaults = {};
    std::vector<const char*> valid = {};
    bool multiple = false;
    const char* cardinality = "1";
    bool hidden = false;
    bool readOnly = false;
};

// Leaves m_actualValues empty, so what the grid first shows for such a property comes from its
// default values. The object is not freed here; callers add it to an array whose m_bOwner is set.
AgentProperty* Make(const Spec& s)
{
    auto* p = new AgentProperty;
    p->m_strName = s.name;
    p->m_strValidType = s.type;
    for (const char* d : s.defaults)
        p->m_defaultValues.Add(d);
    for (const char* v : s.valid)
        p->m_validValues.Add(v);
    p->m_bIsMultiple = s.multiple;
    p->m_strCardinality = s.cardinality;
    p->m_bIsHidden = s.hidden;
    p->m_bIsReadOnly = s.readOnly;
    p->m_bIsRequired = FALSE;
    return p;
}

class PropGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "grid", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 500, 200), &m_parent, 1060));
        m_parent.ShowWindow(SW_SHOW);
        // The order matters: the window exists first, then Initialize, then SetupGrid, and only
        // then ShowProperties. A grid that skipped these steps makes ShowProperties return 2, as
        // the end of the first test checks.
        m_grid.Initialize();
        m_grid.SetupGrid();
        m_props.m_bOwner = true;
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    WORD ControlOf(ROWCOL r) { return m_grid.ComposeStyleRowCol(r, CPropGrid::kValueCol).GetControl(); }

    CWnd m_parent;
    CPropGrid m_grid;
    AgentPropArray m_props;
};

TEST_F(PropGridTest, EachPropertyGetsTheEditorAndValueOfItsTypeAndCardinality)
{
    struct Case {
        Spec spec;
        WORD control;
        const char* value;
        const char* typeName;
    };
    const std::vector<Case> cases = {
        {{"Ratio", "3", {"2.5"}}, bowright::kPropEdit, "2.5", "Float"},
        {{"Rows", "2", {"100"}}, bowright::kPropEdit, "100", "Integer"},
        {{"Switch", "5", {"N"}, {"Y", "N"}, true, "1"}, bowright::kPropChoice, "N", "String"},
        {{"Folder", "9", {"/tmp"}}, bowright::kPropFolder, "/tmp", "Directory"},
        {{"Key", "10", {}}, bowright::kPropFile, "", "File"},
        {{"Secret", "5", {"pw"}, {}, false, "1", true}, bowright::kPropPassword, "pw", "String"},
        {{"Schemas", "5", {"C", "A"}, {"A", "B", "C"}, true, "n"}, bowright::kPropCheckList, "5", "String"},
        {{"Subset", "5", {"AB"}, {"AB", "A"}, true, "N"}, bowright::kPropCheckList, "3", "String"},
        {{"Mode", "5", {"Fast"}, {"Fast", "Slow"}, true, "1"}, bowright::kPropChoice, "Fast", "String"},
        {{"Tags", "5", {"x", "y"}, {}, true, "N"}, bowright::kPropValueList, "x\ny", "String"},
        {{"Odd", "x", {}}, bowright::kPropEdit, "", "Invalid type"},
        {{"Big", "12", {}}, bowright::kPropEdit, "", "Invalid type"},
        {{"Lead", "3x", {}}, bowright::kPropEdit, "", "Float"},
        {{"Top", "0", {}}, bowright::kPropEdit, "", "Object"},
    };
    for (const Case& c : cases)
        m_props.Add(Make(c.spec));
    // The second argument picks the mode: 0 fills the grid with one row for each property, 1
    // refreshes rows already there. A failure here is fatal because the loop below reads rows by
    // number.
    ASSERT_EQ(m_grid.ShowProperties(&m_props, 0), 0);
    ASSERT_EQ(m_grid.GetRowCount(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Grid rows count from 1 and cases from 0, so case 0 is row 1.
        const ROWCOL r = static_cast<ROWCOL>(i + 1);
        SCOPED_TRACE(cases[i].spec.name);
        // A list of valid values gives a choice at cardinality "1" and a check list at "n" or "N",
        // while a multiple property without valid values gets the value list. The hidden flag
        // turns "Secret" into a password cell although its type is plain String.
        EXPECT_EQ(ControlOf(r), cases[i].control);
        // A check list's cell holds a bit mask over the valid values, the first being bit 0.
        // "Schemas" has A, B, C with C and A as defaults, so 4 + 1 gives "5". "Subset" expects
        // "3", both bits, from its one default "AB". A value list joins its values with line
        // feeds.
        EXPECT_EQ(m_grid.GetValueRowCol(r, CPropGrid::kValueCol), CString(cases[i].value));
        // The type is a number held as text. "3x" still counts as 3 and gives Float, whereas "x",
        // without a leading digit, and "12", outside the known types, give "Invalid type" and a
        // plain edit cell.
        EXPECT_EQ(m_grid.GetValueRowCol(r, CPropGrid::kTypeCol), CString(cases[i].typeName));
        EXPECT_TRUE(m_grid.IsCellProtected(r, CPropGrid::kNameCol) || m_grid.ComposeStyleRowCol(r, 1).GetReadOnly());
    }
    // The value list's cell is silver; read-only only where the property says so.
    const auto tags =
        std::find_if(cases.begin(), cases.end(), [](const Case& c) { return c.control == bowright::kPropValueList; });
    // Fatal, since the row is computed from this iterator: "Tags" is at index 9, so its row is 10.
    ASSERT_NE(tags, cases.end());
    const ROWCOL tagsRow = static_cast<ROWCOL>(tags - cases.begin() + 1);
    EXPECT_EQ(m_grid.ComposeStyleRowCol(tagsRow, CPropGrid::kValueCol).GetInterior(), RGB(192, 192, 192));
    EXPECT_FALSE(m_grid.ComposeStyleRowCol(1, CPropGrid::kValueCol).GetReadOnly());

    // The two refusals have their own codes: 1 for a null array, 2 for a grid that was never
    // created or set up.
    EXPECT_EQ(m_grid.ShowProperties(nullptr, 0), 1);
    CPropGrid bare;
    EXPECT_EQ(bare.ShowProperties(&m_props, 0), 2);
}

TEST_F(PropGridTest, ValuesReadBackByTheirEditors)
{
    // The order of these six is part of the test: the literal rows 5 and 6 below are "Tags" and
    // "Fixed", and m_props[i] is row i + 1.
    m_props.Add(Make({"Schemas", "5", {"C", "A"}, {"A", "B", "C"}, true, "n"}));
    m_props.Add(Make({"Flag1", "1", {"TRUE"}}));
    m_props.Add(Make({"Flag2", "1", {"yes"}}));
    m_props.Add(Make({"Flag3", "1", {"1"}}));
    m_props.Add(Make({"Tags", "5", {}, {}, true, "N"}));
    m_props.Add(Make({"Fixed", "3", {"2.5"}, {}, false, "1", false, true}));
    ASSERT_EQ(m_grid.ShowProperties(&m_props, 0), 0);
    // Values typed into the value list become its values.
    const CGridStyle style = m_grid.ComposeStyleRowCol(5, CPropGrid::kValueCol);
    CString stored;
    // Turns typed text into the form the cell stores. The two values expected below show that the
    // blanks around "green" are trimmed and that the empty piece after the last semicolon is
    // dropped.
    m_grid.GetRegisteredControl(bowright::kPropValueList)->GetValueFromText(stored, "red; green ;", style);
    m_grid.SetValueRange(CGridRange(5, CPropGrid::kValueCol), stored);
    // A read-only cell keeps its value.
    m_grid.SetValueRange(CGridRange(6, CPropGrid::kValueCol), "9.9");
    m_grid.CollectValues(&m_props);
    // The mask is decoded in the order of the valid values, so defaults given as C, A come back as
    // A, C.
    ASSERT_EQ(m_props[0]->m_actualValues.GetSize(), 2);
    EXPECT_EQ(m_props[0]->m_actualValues[0], CString("A"));
    EXPECT_EQ(m_props[0]->m_actualValues[1], CString("C"));
    EXPECT_EQ(m_props[1]->m_actualValues[0], CString("Yes"));
    EXPECT_EQ(m_props[2]->m_actualValues[0], CString("Yes"));
    // Only words count as true here: "TRUE" and "yes" read back as "Yes", but "1" reads back as
    // "No".
    EXPECT_EQ(m_props[3]->m_actualValues[0], CString("No"));
    ASSERT_EQ(m_props[4]->m_actualValues.GetSize(), 2);
    EXPECT_EQ(m_props[4]->m_actualValues[1], CString("green"));
    EXPECT_EQ(m_props[5]->m_actualValues[0], CString("2.5"));
}

TEST_F(PropGridTest, AProfileRefreshesTheRowsOfItsPropertiesOfTheSameType)
{
    m_props.Add(Make({"Host", "5", {"a"}}));
    m_props.Add(Make({"Port", "2", {"1"}}));
    m_props.Add(Make({"Kept", "5", {"k"}}));
    ASSERT_EQ(m_grid.ShowProperties(&m_props, 0), 0);
    AgentPropArray profile;
    profile.m_bOwner = true;
    // The profile lists its properties in another order than the grid, so a row has to be found by
    // name, not by position. Index 0 is "Port" and index 1 is "Host" in the lines that add values.
    profile.Add(Make({"Port", "5", {}})); // retyped: skipped
    profile.Add(Make({"Host", "5", {}}));
    profile[1]->m_actualValues.Add("b");
    profile[0]->m_actualValues.Add("2");
    ASSERT_EQ(m_grid.ShowProperties(&profile, 1), 0);
    EXPECT_EQ(m_grid.GetValueRowCol(1, CPropGrid::kValueCol), CString("b"));
    EXPECT_EQ(m_grid.GetValueRowCol(2, CPropGrid::kValueCol), CString("1"));
    EXPECT_EQ(m_grid.GetValueRowCol(3, CPropGrid::kValueCol), CString("k")) << "a property the profile lacks stays";
    // Read back into the properties shown first.
    m_grid.CollectValues(&profile);
    // CollectValues was handed the profile, yet the value lands in m_props: the grid remembers the
    // list given in mode 0, and a refresh does not replace it. That list must therefore outlive
    // its use by the grid.
    EXPECT_EQ(m_props[0]->m_actualValues[0], CString("b"));
}

TEST_F(PropGridTest, TabAndShiftTabWrapAroundRowsAndTheGrid)
{
    m_props.Add(Make({"A", "5", {}}));
    m_props.Add(Make({"B", "5", {}}));
    m_grid.ShowProperties(&m_props, 0);
    m_grid.SetCurrentCell(1, 1);
    // From row 1, column 1 the forward move is expected in column 4 of the next row, not of the
    // same row. The backward move from there returns to the starting cell.
    m_grid.MoveCurrentCell(true);
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(m_grid.GetCurrentCell(r, c));
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 4u);
    m_grid.MoveCurrentCell(false);
    m_grid.GetCurrentCell(r, c);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, 1u);
    // Widening keeps the shares; narrowing keeps the set-up widths.
    const int nSetup = m_grid.GetColWidth(4);
    m_grid.MoveWindow(0, 0, 1000, 200);
    // Lets the events caused by the resize run before the width is read.
    QApplication::processEvents();
    EXPECT_GT(m_grid.GetColWidth(4), nSetup);
    m_grid.MoveWindow(0, 0, 100, 200);
    QApplication::processEvents();
    // The width must equal the set-up width exactly, although a grid 100 wide is far narrower than
    // the 500 it was set up with.
    EXPECT_EQ(m_grid.GetColWidth(4), nSetup);
}

} // namespace
