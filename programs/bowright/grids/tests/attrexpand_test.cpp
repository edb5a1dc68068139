// Contained definitions expanded in place, claiming, and the column sort.
#include "gridtestenv.h"

#include <bowrightgrids/attrrows.h>

#include <QApplication>

using namespace bowright;
using namespace gridtest;
using srvlink2::CBODefAttr;
using srvlink2::CRZBusObjDef;

namespace {

class AttrExpand : public GridFixture {};

TEST_F(AttrExpand, ContainedDefinitionOpensInPlaceAndEditsMarkIt)
{
    CRZBusObjDef* address = Define("ExpAddress", {{"Street"}, {"City"}});
    CRZBusObjDef* order = Define("ExpOrder", {{"A"}, {"ShipTo", "ExpAddress", ""}, {"ObjectEventId"}});
    // Address is open in its own editor window, registered for its name.
    ClaimWindow other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "address", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    Manager()->AddWindowHandle(other.GetSafeHwnd(), "ExpAddress");

    Open(order);
    m_grid->SetCurrentCell(2, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    // The other window was asked to give Address up.
    ASSERT_EQ(other.m_claims.size(), 1u);
    EXPECT_EQ(other.m_claims[0], "ExpAddress");
    CObject* opened = nullptr;
    EXPECT_TRUE(m_host.m_opened.Lookup("ExpAddress", opened));
    EXPECT_EQ(opened, address);

    EXPECT_EQ(Column(0), "1|2|2.1|2.2|3|4");
    EXPECT_EQ(Column(2), "A|ShipTo|Street|City|ObjectEventId|");
    EXPECT_EQ(m_grid->CGridCore::GetValueRowCol(6, kColMaxLength), "255");
    // Rows 2, 2.1 and 2.2 are tinted one step; the nested names are indented.
    for (ROWCOL row : {2u, 3u, 4u})
        EXPECT_EQ(m_grid->ComposeStyleRowCol(row, kColAppInfo).GetInterior(), RGB(240, 255, 255)) << row;
    EXPECT_EQ(m_grid->ComposeStyleRowCol(1, kColAppInfo).GetInterior(), RGB(255, 255, 255));
    EXPECT_EQ(m_grid->ComposeStyleRowCol(3, kColName).GetControl(), kCtrlPlainName + 1);
    EXPECT_EQ(m_grid->ComposeStyleRowCol(2, kColName).GetControl(), kCtrlExpandedName);

    // Editing row 2.1 marks Address, not Order, and records the path.
    order->SetState(1);
    address->SetState(1);
    Type(3, kColComments, "kerb side");
    EXPECT_EQ(address->GetAttrs(0)->GetAt(0)->m_strComments, "kerb side");
    EXPECT_NE(address->GetState() & 0x8, 0u);
    EXPECT_EQ(order->GetState() & 0x8, 0u);
    ASSERT_FALSE(m_host.m_paths.empty());
    EXPECT_EQ(m_host.m_paths.back(), "ExpAddress:ExpAddress>ExpOrder");

    // A name typed into a placeholder inside the contained rows goes there.
    m_grid->SetCurrentCell(2, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1); // collapses
    EXPECT_FALSE(m_host.m_opened.Lookup("ExpAddress", opened));
    EXPECT_EQ(Column(0), "1|2|3|4");
    Manager()->RemoveView("ExpAddress", other.GetSafeHwnd());
}

TEST_F(AttrExpand, LastContainedPlaceholderAppendsThere)
{
    CRZBusObjDef* inner = Define("LastInner", {{"X"}, {"Y"}});
    CRZBusObjDef* outer = Define("LastOuter", {{"A"}, {"B"}, {"C", "LastInner", ""}});
    Open(outer);
    m_grid->SetCurrentCell(3, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    EXPECT_EQ(Column(0), "1|2|3|3.1|3.2|3.3");
    Type(6, kColName, "Z");
    EXPECT_EQ(Names(inner), "X,Y,Z");
    EXPECT_EQ(Positions(inner), "1,2,3");
    EXPECT_EQ(Names(outer), "A,B,C");
    Type(7, kColName, "Z2");
    EXPECT_EQ(Names(inner), "X,Y,Z,Z2");
    // Sorted by name descending the placeholder names the contained level.
    m_grid->SortByColumn(kColName);
    m_grid->SortByColumn(kColName);
    EXPECT_EQ(outer->m_bSortDescending, 1);
    EXPECT_EQ(Column(2), "C|Z2|Z|Y|X|B|A|");
    m_grid->SortByColumn(kColPosition);
    EXPECT_EQ(Column(2), "A|B|C|X|Y|Z|Z2|");
}

TEST_F(AttrExpand, SortingByColumnsOrdersEveryShownDefinition)
{
    CRZBusObjDef* def = Define("SortDef", {{"b", "String", "1000"}, {"C", "String", "255"}, {"a", "String", "60"}});
    Open(def);
    struct Step {
        int column;
        const char* names;
    };
    const Step steps[] = {
        {kColName, "a|b|C|"},      // ascending, ignoring case
        {kColName, "C|b|a|"},      // the same header again: descending
        {kColPosition, "b|C|a|"},  // position ascending
        {kColMaxLength, "b|C|a|"}, // texts: 1000, 255, 60
    };
    for (const Step& s : steps) {
        m_grid->SortByColumn(s.column);
        EXPECT_EQ(Column(kColName), s.names) << "column " << s.column;
    }
    EXPECT_EQ(m_grid->GetLastSortedCol(), static_cast<ROWCOL>(kColMaxLength));
}

TEST_F(AttrExpand, ExpandAllStopsAtASelfContainingDefinitionAndCollapseAllClears)
{
    CRZBusObjDef* self = Define("SelfDef", {{"Name"}, {"Parent", "SelfDef", ""}, {"Part", "SelfPart", ""}});
    Define("SelfPart", {{"Code"}});
    Open(self);
    m_grid->ExpandAll(self);
    m_grid->ClearExpansionGuard();
    m_grid->Populate();
    // The definition is already on the path: Parent shows collapsed, Part open.
    EXPECT_EQ(Column(0), "1|2|3|3.1|3.2");
    EXPECT_EQ(self->GetAttrs(0)->GetAt(1)->m_bOpen, 0);
    CObject* opened = nullptr;
    EXPECT_TRUE(m_host.m_opened.Lookup("SelfPart", opened));
    m_grid->CollapseAll(self);
    m_grid->ClearExpansionGuard();
    m_grid->Populate();
    EXPECT_EQ(Column(0), "1|2|3|4");
    EXPECT_FALSE(m_host.m_opened.Lookup("SelfPart", opened));

    // Expanding a type that names no definition makes it, with ObjectEventId.
    CRZBusObjDef* lone = Define("LoneDef", {{"Ghost", "NoSuchDefYet", ""}});
    Open(lone);
    m_grid->SetCurrentCell(1, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    CRZBusObjDef* made = Manager()->GetBO("NoSuchDefYet", 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Names(made), "ObjectEventId");
    EXPECT_EQ(Column(2), "Ghost|ObjectEventId|");
}

TEST_F(AttrExpand, AGivenUpDefinitionCollapses)
{
    Define("GiveAddress", {{"Street"}});
    CRZBusObjDef* order = Define("GiveOrder", {{"A"}, {"ShipTo", "GiveAddress", ""}});
    Open(order);
    m_grid->SetCurrentCell(2, kColName);
    ASSERT_EQ(m_grid->ToggleExpand(), 1);
    EXPECT_EQ(m_grid->ReleaseDefinition("Other"), 0);
    EXPECT_EQ(m_grid->ReleaseDefinition("GiveAddress"), 201);
    EXPECT_EQ(Column(0), "1|2|3");
    CObject* opened = nullptr;
    EXPECT_FALSE(m_host.m_opened.Lookup("GiveAddress", opened));
    EXPECT_EQ(order->GetAttrs(0)->GetAt(1)->m_bOpen, 0);
}

} // namespace
