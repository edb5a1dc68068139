// The business object grid base through the source grid, against the
// stand-in console: the attribute tree of a definition (verb rows,
// containers, identifiers), expanding and collapsing, the filter modes, an
// unknown type, the drop kinds of the key map, the operations a drop
// creates, and the drag of selected rows.
#include "gridfixture_p.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjsrcwnd.h>
#include <suitetreegrid/treegridids.h>

#include <afx/cdragscript.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace gridtest;
using mapwright::CBusObjSrcWnd;
using mapwright::CBusObjWnd;

using BusObjWndTest = GridTest;

// A fresh grid opens with the root row expanded and its direct attributes collapsed. The order is
// root, verb row, then the attributes, and the row identifiers start with the variable's name.
TEST_F(BusObjWndTest, TheSourceGridShowsTheDefinitionAsATreeOfIdentifiers)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    SavePicture("busobjsrcwnd.png");
    EXPECT_EQ(RowIds(grid), (std::vector<std::string>{"Order", "Order[Verb]", "Order.Id", "Order.Lines", "Order.Buyer",
                                                      "Order.Total"}));
    // The expected control is a base id plus the row's depth: the root gives ZTGRID_IDC_EXPANDED +
    // 0, while Order.Lines at depth 1 gives ZTGRID_IDC_COLLAPSED + 1. Rows without children take
    // ZTGRID_IDC_INDENT instead. The type column marks a container with " [N]", but GetRowPath
    // returns the bare type, so "OrderLine [N]" pairs with "OrderLine".
    const struct {
        const char* id;
        const char* name;
        const char* type;
        const char* path;
        int depth;
        BOOL container;
        WORD control;
    } rows[] = {
        {"Order", "Order", "Order", "Order", 0, FALSE, ZTGRID_IDC_EXPANDED},
        {"Order[Verb]", "Verb", "String", "String", 1, FALSE, ZTGRID_IDC_INDENT + 1},
        {"Order.Id", "Id", "String", "String", 1, FALSE, ZTGRID_IDC_INDENT + 1},
        {"Order.Lines", "Lines", "OrderLine [N]", "OrderLine", 1, TRUE, ZTGRID_IDC_COLLAPSED + 1},
        {"Order.Buyer", "Buyer", "Customer", "Customer", 1, FALSE, ZTGRID_IDC_COLLAPSED + 1},
        {"Order.Total", "Total", "Float", "Float", 1, FALSE, ZTGRID_IDC_INDENT + 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const ROWCOL nRow = Row(grid, r.id);
        EXPECT_EQ(grid.GetValueRowCol(nRow, 1), r.name);
        EXPECT_EQ(grid.GetValueRowCol(nRow, 2), r.type);
        EXPECT_EQ(grid.GetRowPath(nRow), r.path);
        EXPECT_EQ(grid.GetRowLevel(nRow), r.depth);
        EXPECT_EQ(grid.IsRowContainer(nRow), r.container);
        EXPECT_EQ(grid.ComposeStyleRowCol(nRow, 1).GetControl(), r.control);
        EXPECT_TRUE(grid.IsCellProtected(nRow, 2));
    }
    // Row 0 is the column header, so the root object sits in row 1 and is the parent of the depth
    // 1 attributes.
    EXPECT_EQ(grid.GetParentRow(Row(grid, "Order.Total")), 1u);
    CGridRange covered;
    // Row 2 is the verb row, and its first cell belongs to a covered range.
    EXPECT_TRUE(grid.GetCoveredCellsRowCol(2, 1, covered));
    CString strTitle;
    grid.GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Order");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Children of the container Order.Lines carry the index [0] in their identifiers. Those of the
// single object Order.Buyer do not, so Price becomes Order.Lines[0].Price and Name stays
// Order.Buyer.Name.
TEST_F(BusObjWndTest, ExpandingAContainerJoinsItsChildrenWithTheIndexAndCollapsingRemovesThem)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    // These are asserted because the lookups further down need the child rows to exist.
    ASSERT_TRUE(grid.ExpandRow(Row(grid, "Order.Lines")));
    ASSERT_TRUE(grid.ExpandRow(Row(grid, "Order.Buyer")));
    EXPECT_EQ(RowIds(grid),
              (std::vector<std::string>{"Order", "Order[Verb]", "Order.Id", "Order.Lines", "Order.Lines[0][Verb]",
                                        "Order.Lines[0].Price", "Order.Lines[0].Qty", "Order.Buyer",
                                        "Order.Buyer[Verb]", "Order.Buyer.Name", "Order.Total"}));
    EXPECT_TRUE(grid.IsRowExpanded(Row(grid, "Order.Lines")));
    EXPECT_EQ(grid.GetParentRow(Row(grid, "Order.Lines[0].Qty")), static_cast<ROWCOL>(Row(grid, "Order.Lines")));
    EXPECT_EQ(grid.GetRowLevel(Row(grid, "Order.Buyer.Name")), 2);
    // Taken after both expansions, so the comparison further down counts just the link refreshes
    // asked for from here on.
    const int nRefreshes = m_canvas.m_nLinkRefreshes;

    // Expanding an expanded row and collapsing a row without children change nothing.
    const auto before = RowIds(grid);
    // Both calls still return TRUE: the result says that the row is in the wanted state, not that
    // rows were added or removed.
    EXPECT_TRUE(grid.ExpandRow(Row(grid, "Order.Lines")));
    EXPECT_TRUE(grid.CollapseRow(Row(grid, "Order.Id")));
    EXPECT_EQ(RowIds(grid), before);

    // Collapsing removes the three rows below Order.Lines and leaves the expanded Order.Buyer with
    // its children, although their row numbers move up by three.
    EXPECT_TRUE(grid.CollapseRow(Row(grid, "Order.Lines")));
    EXPECT_EQ(RowIds(grid), (std::vector<std::string>{"Order", "Order[Verb]", "Order.Id", "Order.Lines", "Order.Buyer",
                                                      "Order.Buyer[Verb]", "Order.Buyer.Name", "Order.Total"}));
    EXPECT_EQ(grid.ComposeStyleRowCol(Row(grid, "Order.Lines"), 1).GetControl(), ZTGRID_IDC_COLLAPSED + 1);
    EXPECT_GT(m_canvas.m_nLinkRefreshes, nRefreshes);

    // The tree button's click toggles.
    grid.OnClickedButtonRowCol(Row(grid, "Order.Lines"), 1);
    EXPECT_TRUE(grid.IsRowExpanded(Row(grid, "Order.Lines")));
    grid.OnClickedButtonRowCol(Row(grid, "Order.Lines"), 1);
    EXPECT_FALSE(grid.IsRowExpanded(Row(grid, "Order.Lines")));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(BusObjWndTest, FilterModesShowMappedRowsWithTheirAncestorsOrTheUnmappedRows)
{
    // Operations name their sources without an index, while the grid's rows have one: the source
    // Order.Lines.Price must mark the row Order.Lines[0].Price as mapped.
    AddOperation<COperationCopy>({"Order.Lines.Price"}, "Invoice.Note");
    AddOperation<COperationCopy>({"Order[Verb]"}, "Invoice.ObjectEventId");
    // Mode 1 keeps Order and Order.Lines because a mapped row lies below them, and drops
    // Order.Buyer, which has none. Mode 2 leaves out the two mapped rows, Order[Verb] and
    // Order.Lines[0].Price, and keeps the rest.
    const struct {
        int mode;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"Order", "Order[Verb]", "Order.Id", "Order.Lines", "Order.Lines[0][Verb]", "Order.Lines[0].Price",
          "Order.Lines[0].Qty", "Order.Buyer", "Order.Total"}},
        {1, {"Order", "Order[Verb]", "Order.Lines", "Order.Lines[0].Price"}},
        {2,
         {"Order", "Order.Id", "Order.Lines", "Order.Lines[0][Verb]", "Order.Lines[0].Qty", "Order.Buyer",
          "Order.Total"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order", c.mode);
        // Order.Lines is visible in all three modes, and its children are filtered as they are
        // added by the expansion.
        grid.ExpandRow(Row(grid, "Order.Lines"));
        EXPECT_EQ(RowIds(grid), c.rows);
        EXPECT_EQ(grid.GetFilterMode(), c.mode);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(BusObjWndTest, ExpandingARowWhoseRowsAreAllFilteredOutGivesItThePlainIndentation)
{
    // These two operations map both children of Order.Buyer, the name and the verb, but not
    // Order.Buyer itself. The row therefore stays visible in the unmapped mode while nothing below
    // it may be shown.
    AddOperation<COperationCopy>({"Order.Buyer.Name"}, "Invoice.Note");
    AddOperation<COperationCopy>({"Order.Buyer[Verb]"}, "Invoice.ObjectEventId");
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order", mapwright::BOGRID_FILTER_UNMAPPED);
    const ROWCOL nBuyer = Row(grid, "Order.Buyer");
    const ROWCOL nRows = grid.GetRowCount();
    // Before the expansion the grid does not know that the filter leaves no children. ExpandRow
    // still reports success, but the row count stays as it was and the row loses its tree button,
    // so it then looks like a plain attribute.
    EXPECT_TRUE(grid.ExpandRow(nBuyer));
    EXPECT_EQ(grid.GetRowCount(), nRows);
    EXPECT_EQ(grid.ComposeStyleRowCol(nBuyer, 1).GetControl(), ZTGRID_IDC_INDENT + 1);
    EXPECT_FALSE(grid.HasRowButton(nBuyer));
}

TEST_F(BusObjWndTest, AnUnknownBusinessObjectIsReportedAndFillsNothing)
{
    // The type has to be changed before MakeGrid, which creates and fills the grid from the
    // variable's definition.
    m_doc->GetBusObj("Order")->m_strBOType = "Nowhere";
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    EXPECT_EQ(grid.GetRowCount(), 0u);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("Nowhere"), -1);
    EXPECT_NE(m_boxes.GetBoxes()[0].type & MB_ICONSTOP, 0u);
    // Filling again by hand fails as well, which shows that the failure is also passed back
    // through the return value and not just in the message box.
    EXPECT_FALSE(grid.Populate(mapwright::BOGRID_FILTER_ALL));
}

TEST_F(BusObjWndTest, TheDropKindFollowsTheKeyMapAndTheLowerKindWinsATie)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    const CPoint onRow = CellPoint(grid, Row(grid, "Order.Id"), 1);
    const CPoint onHeader = CellPoint(grid, 0, 1);
    // A drop kind is chosen when the pressed keys equal its configured mask: 8 is MK_CONTROL and
    // 32 is MK_ALT. No modifier gives 4. Control with Alt is 40, which equals neither mask and
    // gives 0, as does Shift. The left button's bit does not count. The header and points outside
    // the cells give 0 whatever the keys. With both masks at 8, Control gives 1 rather than 2.
    const struct {
        DWORD copyKey, splitKey;
        DWORD keys;
        CPoint point;
        int kind;
    } cases[] = {
        {8, 32, 0, onRow, 4},
        {8, 32, MK_CONTROL, onRow, 1},
        {8, 32, MK_ALT | MK_LBUTTON, onRow, 2},
        {8, 32, MK_SHIFT, onRow, 0},
        {8, 32, MK_CONTROL | MK_ALT, onRow, 0},
        {8, 32, MK_CONTROL, onHeader, 0},
        {8, 32, MK_CONTROL, CPoint(-1, 40), 0},
        {8, 8, MK_CONTROL, onRow, 1},
        {8, 8, MK_ALT, onRow, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.copyKey << "/" << c.splitKey << " keys " << c.keys);
        // The key map changes while the grid lives, so GetDropKind has to read it at each call and
        // must not keep a copy from creation.
        s_host->m_dropKeys = {{1, c.copyKey}, {2, c.splitKey}};
        EXPECT_EQ(grid.GetDropKind(c.keys, c.point), c.kind);
    }
}

TEST_F(BusObjWndTest, ADropCreatesTheOperationOfItsKindAndSources)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    // Kind 1 makes a copy from one simple source, a join from several and a submap when objects
    // are dropped on an object; mixing simple and object sources, or dropping a simple one on an
    // object, is refused. Kind 2 takes exactly one source and makes a split or, for objects, an
    // identity. Kind 4 takes mixed sources but no unknown one. Kinds 0 and 3 and an empty source
    // list create nothing.
    const struct {
        int kind;
        std::vector<const char*> sources;
        const char* dest;
        const std::type_info* created; // null: nothing
        int dialogs;
    } cases[] = {
        {1, {"Order.Id"}, "Invoice.Note", &typeid(COperationCopy), 0},
        {1, {"Order.Id", "Order.Lines.Price"}, "Invoice.Note", &typeid(COperationJoin), 1},
        {1, {"Order.Buyer"}, "Invoice.Buyer", &typeid(COperationSubMap), 1},
        {1, {"Order.Buyer", "Order.Lines"}, "Invoice.Buyer", &typeid(COperationSubMap), 1},
        {1, {"Order.Id"}, "Invoice.Buyer", nullptr, 0},
        {1, {"Order.Id", "Order.Buyer"}, "Invoice.Note", nullptr, 0},
        {2, {"Order.Id"}, "Invoice.Note", &typeid(COperationSplit), 1},
        {2, {"Order.Buyer"}, "Invoice.Buyer", &typeid(COperationIdentity), 1},
        {2, {"Order.Id", "Order.Total"}, "Invoice.Note", nullptr, 0},
        {2, {"Order.Buyer"}, "Invoice.Note", nullptr, 0},
        {4, {"Order.Id", "Order.Buyer"}, "Invoice.Note", &typeid(COperationCustom), 0},
        {4, {"Order.Missing"}, "Invoice.Note", nullptr, 0},
        {0, {"Order.Id"}, "Invoice.Note", nullptr, 0},
        {3, {"Order.Id"}, "Invoice.Note", nullptr, 0},
        {1, {}, "Invoice.Note", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " onto " << c.dest << " from " << c.sources.size());
        // Grid, host and canvas are shared by all cases, so the counts of the case before must be
        // cleared.
        s_host->m_nDialogs = 0;
        m_canvas.m_links.clear();
        CStringArray sources;
        for (const char* pszSource : c.sources)
            sources.Add(pszSource);
        EXPECT_EQ(grid.CreateOperation(sources, c.dest, c.kind), c.created != nullptr);
        EXPECT_EQ(s_host->m_nDialogs, c.dialogs);
        COperationBase* pOperation = m_doc->GetOperationByDest(c.dest);
        // A refused drop must fail before it opens a dialog, stores an operation or asks the
        // canvas for a link.
        if (c.created == nullptr) {
            EXPECT_EQ(pOperation, nullptr);
            EXPECT_TRUE(m_canvas.m_links.empty());
            continue;
        }
        ASSERT_NE(pOperation, nullptr);
        // Applied to the dereferenced pointer, typeid gives the object's dynamic class, so an
        // operation of a derived class would not pass.
        EXPECT_EQ(typeid(*pOperation), *c.created);
        EXPECT_EQ(pOperation->m_sources.GetSize(), static_cast<INT_PTR>(c.sources.size()));
        EXPECT_EQ(m_canvas.m_links, std::vector<std::string>{pOperation->GetUniqueIdentifier().GetString()});
        EXPECT_TRUE(m_doc->IsModified());
        // Frees the destination for the next case; otherwise a refused drop onto the same
        // attribute would find this operation there.
        EXPECT_TRUE(m_doc->DeleteOperation(c.dest));
    }
}

TEST_F(BusObjWndTest, ACancelledDialogLeavesTheMapUnchanged)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    // Two simple sources with kind 1 ask for a join, which opens a dialog that can be cancelled.
    // One source would make a copy without asking.
    s_host->m_nDialogResult = IDCANCEL;
    CStringArray sources;
    sources.Add("Order.Id");
    sources.Add("Order.Total");
    EXPECT_FALSE(grid.CreateOperation(sources, "Invoice.Note", 1));
    EXPECT_EQ(s_host->m_nDialogs, 1);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 0);
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(BusObjWndTest, DraggingSourceRowsOntoAnotherSourceGridIsRefusedAndEmptiesTheCanvasList)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    auto* pOther = new CBusObjIn;
    // The second variable has the same type but its own name, so its rows start with Order2 and
    // can be told from those of the first grid.
    AddVariable(pOther, "Order2", "Order", {10, 300, 310, 450});
    CBusObjSrcWnd& other = MakeGrid<CBusObjSrcWnd>("Order2");
    CDragScript drags;
    // The script has to be queued first, because the whole drag runs inside OnDragRowsStart and is
    // over when that returns.
    drags.NextDrag().Over(&other, CellPoint(other, Row(other, "Order2.Id"), 1), MK_LBUTTON | MK_CONTROL).Drop();
    // TRUE means that a drag took place, not that the drop was accepted: the result below is
    // DROPEFFECT_NONE.
    EXPECT_TRUE(grid.OnDragRowsStart(Row(grid, "Order.Id"), 0));
    ASSERT_EQ(drags.GetDrags().size(), 1u);
    EXPECT_EQ(drags.GetDrags()[0].allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    EXPECT_EQ(drags.GetDrags()[0].result, DROPEFFECT_NONE);
    EXPECT_EQ(m_canvas.m_nSelectionCleared, 1);
    EXPECT_EQ(m_canvas.m_selected.GetSize(), 0);
    // A row without identifier, or beyond the rows, starts nothing.
    EXPECT_FALSE(grid.OnDragRowsStart(0, 0));
    EXPECT_FALSE(grid.OnDragRowsStart(grid.GetRowCount() + 1, 0));
    EXPECT_EQ(drags.GetDrags().size(), 1u);
    // Escape gives the drag up: no effect, the list emptied again.
    drags.NextDrag().Over(&other, CellPoint(other, Row(other, "Order2.Id"), 1)).Cancel();
    EXPECT_TRUE(grid.OnDragRowsStart(Row(grid, "Order.Total"), 0));
    ASSERT_EQ(drags.GetDrags().size(), 2u);
    EXPECT_EQ(drags.GetDrags()[1].result, DROPEFFECT_NONE);
    EXPECT_EQ(m_canvas.m_nSelectionCleared, 2);
}

TEST_F(BusObjWndTest, TheDragRecordCarriesTheIdentifiersOnlyWithinThisProcess)
{
    CStringArray ids;
    ids.Add("Order.Id");
    ids.Add("Order.Lines[0].Price");
    HGLOBAL hRecord = mapwright::MakeAttrDragRecord(ids);
    CStringArray read;
    ASSERT_TRUE(mapwright::ReadAttrDragRecord(hRecord, read));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1], "Order.Lines[0].Price");
    // Another process's nonce, or a block cut short, is refused.
    auto* p = static_cast<unsigned char*>(GlobalLock(hRecord));
    // Exclusive-or with 0xFF inverts all eight bits, so the byte differs from the original
    // whatever its value was.
    p[5] ^= 0xFF;
    GlobalUnlock(hRecord);
    EXPECT_FALSE(mapwright::ReadAttrDragRecord(hRecord, read));
    // The array still held two identifiers from the successful read; a refused record must empty
    // it, so that a caller cannot go on with old ones.
    EXPECT_EQ(read.GetSize(), 0);
    GlobalFree(hRecord);
    HGLOBAL hShort = GlobalAlloc(GHND, 10);
    EXPECT_FALSE(mapwright::ReadAttrDragRecord(hShort, read));
    GlobalFree(hShort);
}

TEST_F(BusObjWndTest, TheTitleNamesTheVariableWhenThePreferenceIsOn)
{
    // Set before the grid is created, since the title is made along with it. Variable and type are
    // both called Order here, so the two halves of the title read alike.
    s_host->m_preferences.insert("ShowBoVarName");
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    CString strTitle;
    grid.GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Order (Order)");
}

} // namespace
