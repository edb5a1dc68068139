// The Properties pane: the rows of each kind of thing, what a library or
// content selection shows, editing in place into the fragment's objects,
// and the button edit cell of its section headings.
#include "editorfixture_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cbitmapbtnedit.h>
#include <blockwright/cblockres.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/cpropertieswnd.h>
#include <blockwright/libraryiteminfo.h>
#include <blockwright/objecttypes.h>

#include <toolkit/seccontrolbar.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;

// Gives each test an empty fragment with a Properties pane docked in that fragment's frame. The
// tests call the grid's Show methods or send it selection messages, then read cells back through
// Value and Style and change them through Edit.
class PropertiesTest : public EditorTest {
protected:
    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs,
    // so it may meet a pane or bar that was never made.
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
        ASSERT_TRUE(OpenXml("op1", "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
        m_pDoc = GetEditorProfile()->FindFragment("op1")->GetDocument();
        ASSERT_NE(m_pDoc, nullptr);
        // Cleared so that a test which looks at the flag does not see a change left from opening
        // the fragment.
        m_pDoc->SetModifiedFlag(FALSE);
        // The pane in a bar of the fragment's own frame, as the frame docks it.
        CActivityFrame* pFrame = m_pDoc->GetFrame();
        ASSERT_NE(pFrame, nullptr);
        // The frame must allow docking before DockControlBar is called. After that the order
        // follows the windows: the bar is created in the frame, the pane in the bar, and the bar
        // is docked once it has its content.
        pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_bar = std::make_unique<SECControlBar>();
        ASSERT_TRUE(m_bar->Create(pFrame, "Properties", WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 3859));
        m_pane = std::make_unique<CPropertiesWnd>();
        ASSERT_TRUE(m_pane->Create(m_bar.get(), 25012));
        m_bar->SetContent(m_pane.get());
        pFrame->DockControlBar(m_bar.get(), AFX_IDW_DOCKBAR_RIGHT);
        m_pane->GetWidget()->resize(301, 400);
        // Delivers the pending resize and layout events, so that the tests do not start on a half
        // laid out pane.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The pane goes before the bar, which is its parent window and was given a plain pointer
        // to it. Both go before the base fixture is torn down. Resetting an empty pointer does
        // nothing, so this also works after a SetUp that stopped early.
        m_pane.reset();
        m_bar.reset();
        EditorTest::TearDown();
    }

    CPropertiesGrid& Grid() { return *m_pane->GetGrid(); }
    // The qualified name calls CGridCore's own GetValueRowCol, even if the properties grid
    // overrides it.
    CString Value(ROWCOL nRow, ROWCOL nCol) { return Grid().CGridCore::GetValueRowCol(nRow, nCol); }
    // Returns a copy, so a style kept by a test does not follow later changes to the cell.
    CGridStyle Style(ROWCOL nRow, ROWCOL nCol)
    {
        CGridStyle style;
        Grid().GetStyleRowCol(nRow, nCol, style, FALSE);
        return style;
    }

    // Adds a call under the root, at the same point each time, and puts its new id in strId. The
    // result is null if no object has that id or if it is not a CObjFunc. The document keeps the
    // object, so the pointer must not be used once the call is deleted.
    CObjFunc* AddCall(const char* pszPath, CString& strId)
    {
        m_pDoc->AddFunctionBlock(m_pDoc->GetRootId(), pszPath, POINT{100, 50}, strId);
        return dynamic_cast<CObjFunc*>(m_pDoc->FindObject(strId));
    }

    // Types a text into a cell's editor and ends editing.
    BOOL Edit(ROWCOL nRow, ROWCOL nCol, const CString& strText)
    {
        // FALSE here means that the cell could not become current or refused the editor; the text
        // has not been touched then. The tests for read-only cells make these two calls separately
        // to tell the cases apart.
        if (!Grid().SetCurrentCell(nRow, nCol) || !Grid().StartEditing())
            return FALSE;
        Grid().SetEditText(strText);
        return Grid().EndEditing();
    }

    // Not owned; it belongs to the fragment opened in SetUp.
    CActivityDoc* m_pDoc = nullptr;
    std::unique_ptr<SECControlBar> m_bar;
    std::unique_ptr<CPropertiesWnd> m_pane;
};

// The eight rows are the title, the type, the description, the Inputs heading, the inputs b and c,
// the Outputs heading and the output a: 1 + 1 + 1 + 1 + 2 + 1 + 1 = 8.
TEST_F(PropertiesTest, ACallWithTwoInputsAndOneOutputShowsItsEightRows)
{
    CString id;
    CObjFunc* pCall = AddCall("General/Math/Plus", id);
    ASSERT_NE(pCall, nullptr);
    ASSERT_TRUE(Grid().ShowFuncCall(pCall));
    ASSERT_EQ(Grid().GetRowCount(), 8u);
    ASSERT_EQ(Grid().GetColCount(), 2u);
    struct Row {
        ROWCOL nRow;
        const char* pszLabel;
        WORD nLabelControl;
        const char* pszValue;
    };
    // Row 1 is left out because its cells are joined and it is checked on its own below. The null
    // value of row 8 skips the comparison, since that cell holds a type list that is also checked
    // below.
    const Row rows[] = {
        {2, "Type:", GRID_IDS_CTRL_STATIC, "General/Math/Plus"},
        {3, "Description:", GRID_IDS_CTRL_STATIC, "a=b+c"},
        {4, "Inputs", CPropertiesGrid::IDS_OPEN_CTRL, ""},
        {5, "b", CPropertiesGrid::IDS_INDENT_CTRL,
         "int, long, float, double, Integer, Long, Float, Double, BigInteger, BigDecimal"},
        {6, "c", CPropertiesGrid::IDS_INDENT_CTRL,
         "int, long, float, double, Integer, Long, Float, Double, BigInteger, BigDecimal"},
        {7, "Outputs", CPropertiesGrid::IDS_OPEN_CTRL, ""},
        {8, "a", CPropertiesGrid::IDS_INDENT_CTRL, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszLabel);
        EXPECT_EQ(Value(r.nRow, 1), r.pszLabel);
        EXPECT_EQ(Style(r.nRow, 1).GetControl(), r.nLabelControl);
        if (r.pszValue != nullptr) {
            EXPECT_EQ(Value(r.nRow, 2), r.pszValue);
        }
        // Only the output's type can be edited.
        EXPECT_EQ(Grid().GetCellObjType(r.nRow, 1), 0);
        // An object type other than 0 names the kind of object behind the cell, and the cell's key
        // holds that object's id. The title cell thus carries OBJ_FUNC with the call's id, and
        // cell (8, 2) OBJ_PARAM with the id of a.
        EXPECT_EQ(Grid().GetCellObjType(r.nRow, 2), r.nRow == 8 ? OBJ_PARAM : 0);
    }
    // The title spans both columns and edits the call's display name.
    CGridRange covered;
    // The question is asked about the right-hand cell, and the answer must still be the whole
    // range from (1, 1) to (1, 2).
    ASSERT_TRUE(Grid().GetCoveredCellsRowCol(1, 2, covered));
    EXPECT_TRUE(covered == CGridRange(1, 1, 1, 2));
    EXPECT_EQ(Value(1, 1), pCall->GetDisplayName());
    EXPECT_EQ(Grid().GetCellObjType(1, 1), OBJ_FUNC);
    EXPECT_EQ(Grid().GetCellKey(1, 1), id);
    // Labels are emphasised, read-only values grey, each with its tooltip.
    EXPECT_TRUE(Style(2, 1).GetFont().GetItalic());
    EXPECT_EQ(Style(2, 2).GetInterior(), CPropertiesGrid::GREY);
    EXPECT_EQ(Style(3, 2).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT), "a=b+c");
    // The output's type list: its types, keyed by name.
    const CGridStyle output = Style(8, 2);
    EXPECT_EQ(output.GetControl(), GRID_IDS_CTRL_CBS_KEYED);
    EXPECT_EQ(Grid().GetCellKey(8, 2), pCall->FindParam("a")->GetId());
    EXPECT_EQ(output.GetValue(), pCall->FindParam("a")->GetType());
    // An entry is a space, the display name, a tab, the type name and a line break, nine
    // characters for int. The leading space is part of the text, which is why the tests that
    // choose a type write it as " BigDecimal".
    EXPECT_EQ(output.GetChoiceList().Left(9), " int\tint\n");

    // The columns share the width the cells have, less a pixel, 30 to 70.
    const int nWidth = static_cast<QAbstractScrollArea*>(Grid().GetGridWidget())->viewport()->width() - 1;
    // Both products are cut down to whole pixels, so the sum can fall short of the width but not
    // exceed it. With a viewport of 300, nWidth is 299 and the columns are 89 (from 89.7) and 209
    // (from 209.3), together 298.
    EXPECT_EQ(Grid().GetColWidth(1), static_cast<int>(0.3 * nWidth));
    EXPECT_EQ(Grid().GetColWidth(2), static_cast<int>(0.7 * nWidth));
    EXPECT_LE(Grid().GetColWidth(1) + Grid().GetColWidth(2), nWidth);
}

TEST_F(PropertiesTest, EditingTheOutputsTypeStoresTheTypeNameAndMarksTheFragmentModified)
{
    // The display name is registered before the call is shown, so that the output's type list can
    // offer it.
    GetSessionProfile()->GetKnownTypes()->AddOrSetDisplay("double", "Double precision");
    CString id;
    CObjFunc* pCall = AddCall("General/Math/Plus", id);
    CObjParam* pOutput = pCall->FindParam("a");
    // Cleared after the call is added, so that the flag below tells of edits alone.
    m_pDoc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Grid().ShowFuncCall(pCall));
    EXPECT_EQ(Grid().GetActiveActivityDoc(), m_pDoc);

    // Read-only cells do not start editing.
    ASSERT_TRUE(Grid().SetCurrentCell(2, 2));
    EXPECT_FALSE(Grid().StartEditing());
    ASSERT_TRUE(Grid().SetCurrentCell(5, 1));
    EXPECT_FALSE(Grid().StartEditing());

    // The same type again changes nothing.
    ASSERT_TRUE(Edit(8, 2, " " + pOutput->GetType()));
    EXPECT_FALSE(m_pDoc->IsModified());

    // The type chosen by its display name is stored by its name.
    ASSERT_TRUE(Edit(8, 2, " Double precision"));
    EXPECT_EQ(pOutput->GetType(), "double");
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(Style(8, 2).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT), "double");
    // Find gives -1 when the text is absent, so this asks for the asterisk that marks a modified
    // fragment in the title.
    EXPECT_NE(m_pDoc->GetTitle().Find("*"), -1) << m_pDoc->GetTitle().GetString();

    // The title renames the call; a case change counts.
    m_pDoc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Edit(1, 1, pCall->GetDisplayName() + "X"));
    // The new name is read back from the call, because the next edit has to differ from the stored
    // name in case alone. The X just added makes sure that the lower-case text does differ.
    const CString renamed = pCall->GetDisplayName();
    EXPECT_EQ(renamed.Right(1), "X");
    EXPECT_TRUE(m_pDoc->IsModified());
    m_pDoc->SetModifiedFlag(FALSE);
    CString lower = renamed;
    lower.MakeLower();
    ASSERT_TRUE(Edit(1, 1, lower));
    EXPECT_EQ(pCall->GetDisplayName(), lower);
    EXPECT_TRUE(m_pDoc->IsModified());

    // A call deleted meanwhile: editing ends without a change.
    ASSERT_TRUE(m_pDoc->DeleteObject(id));
    m_pDoc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(Edit(1, 1, "gone"));
    EXPECT_FALSE(m_pDoc->IsModified());
}

// All objects are added to one document and later steps use earlier ones: the link starts at the
// constant and shows the 43 that was typed into it.
TEST_F(PropertiesTest, ConstantsNotesLinksParametersAndPorts)
{
    CString constantId;
    auto* pConstant = dynamic_cast<CObjConstant*>(m_pDoc->AddConstant(m_pDoc->GetRootId(), POINT{10, 10}, constantId));
    ASSERT_NE(pConstant, nullptr);
    pConstant->SetValueAt("42", 0);
    ASSERT_TRUE(Grid().ShowConstant(pConstant));
    // The rows are the title, the type and the value, so the edits below go to row 3 for the value
    // and to row 2 for the type.
    EXPECT_EQ(Grid().GetRowCount(), 3u);
    EXPECT_EQ(Value(1, 1), "Constant");
    EXPECT_EQ(Value(3, 2), "42");
    m_pDoc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Edit(3, 2, "43"));
    EXPECT_EQ(pConstant->GetValueAt(0), "43");
    EXPECT_TRUE(m_pDoc->IsModified());
    ASSERT_TRUE(Edit(2, 2, " BigDecimal"));
    EXPECT_EQ(pConstant->GetType(), "BigDecimal");

    CString noteId;
    auto* pNote = dynamic_cast<CObjSticky*>(
        m_pDoc->AddNote(m_pDoc->GetRootId(), NOTE_COMMENT.GetOrdinal(), "first", POINT{10, 80}, noteId));
    ASSERT_NE(pNote, nullptr);
    ASSERT_TRUE(Grid().ShowNote(pNote));
    EXPECT_EQ(Value(1, 1), "Comment");
    EXPECT_EQ(Value(2, 2), "first");
    ASSERT_TRUE(Edit(2, 2, "second"));
    EXPECT_EQ(pNote->GetContent(), "second");

    // A link from a constant shows its first value; to a parameter its name.
    CString callId;
    CObjFunc* pCall = AddCall("General/Math/Plus", callId);
    CString linkId;
    auto* pLink = dynamic_cast<CObjLink*>(
        m_pDoc->AddLink(m_pDoc->GetRootId(), constantId, pCall->FindParam("b")->GetId(), linkId));
    ASSERT_NE(pLink, nullptr);
    // ShowLink takes the two ends as arguments of their own, so the same link can be shown again
    // below with a note and a call as its ends. These are neither a constant nor a parameter, and
    // both texts stay empty.
    ASSERT_TRUE(Grid().ShowLink(pLink, pConstant, pCall->FindParam("b")));
    EXPECT_EQ(Value(1, 1), "Link");
    EXPECT_EQ(Value(2, 2), "43");
    EXPECT_EQ(Value(3, 2), "b");
    ASSERT_TRUE(Grid().ShowLink(pLink, pNote, pCall));
    EXPECT_EQ(Value(2, 2), "");
    EXPECT_EQ(Value(3, 2), "");

    // An input parameter shows its types; an output its type list; a
    // parameter its block does not know leaves the sheet as it was.
    const int nWidth = Grid().GetColWidth(1);
    // 77 is a marker: if ShowParam fitted the columns again, the width would no longer be 77. The
    // former width is put back after the parameter checks.
    Grid().SetColWidth(1, 1, 77);
    ASSERT_TRUE(Grid().ShowParam(pCall->FindParam("b"), pCall));
    EXPECT_EQ(Value(1, 1), "b");
    EXPECT_EQ(Grid().GetCellObjType(2, 2), 0);
    EXPECT_EQ(Grid().GetColWidth(1), 77); // not refitted
    ASSERT_TRUE(Grid().ShowParam(pCall->FindParam("a"), pCall));
    EXPECT_EQ(Grid().GetCellObjType(2, 2), OBJ_PARAM);
    // This parameter names the call's id and path, but Plus has no parameter called nonesuch.
    // ShowParam must return FALSE and leave the sheet of a, shown just before, in place.
    CObjParam stranger("_999", callId, "General/Math/Plus", "nonesuch", "int", false);
    EXPECT_FALSE(Grid().ShowParam(&stranger, pCall));
    EXPECT_EQ(Value(1, 1), "a");
    Grid().SetColWidth(1, 1, nWidth);

    // A port bound to a verb shows the verb marker.
    CString portId;
    auto* pPort =
        dynamic_cast<CObjPort*>(m_pDoc->AddPort(m_pDoc->GetRootId(), "orderVerb", "String", POINT{200, 10}, portId));
    ASSERT_NE(pPort, nullptr);
    // Set on the port itself, not through the grid; ShowPort then shows it in row 2, between the
    // name and the data type.
    pPort->SetAttrType("(Verb)");
    ASSERT_TRUE(Grid().ShowPort(pPort));
    EXPECT_EQ(Value(1, 2), "orderVerb");
    EXPECT_EQ(Value(2, 2), "(Verb)");
    EXPECT_EQ(Value(3, 2), "String");
    EXPECT_FALSE(Grid().ShowPort(nullptr));
}

// Items are sent to the grid as the selection messages carry them, with the record's address in
// wParam. One table covers the kinds, and the steps after it cover what cannot be shown.
TEST_F(PropertiesTest, LibraryAndContentItemsShowByTheirKind)
{
    // The group must exist first, because the USERGROUP_BLOCK case expects its description, "my
    // pieces", which the item does not carry.
    ASSERT_TRUE(GetSessionProfile()->AddUserGroup("Mine", "my pieces", 0, "<x/>"));
    struct Case {
        WORD nType;
        WORD nSub;
        const char* pszLabel;
        const char* pszName;
        const char* pszType;
        LRESULT result;
        ROWCOL nRows;
        const char* pszFirst;  // (1, 1)
        const char* pszSecond; // (2, 2)
    };
    // The last two kinds have no sheet: the message still returns 1, but no rows remain, and the
    // null texts skip the cell checks.
    const Case cases[] = {
        {FUNC_BLOCK, 0, "Plus", "General/Math/Plus", "", 1, 8, "Plus", "General/Math/Plus"},
        {FUNC_CATEGORY, 0, "Math", "General/Math", "", 1, 2, "Math", "General/Math"},
        {SYSM_BLOCK, 41027, "New Label", "New Label", "", 1, 2, "New Label", "Place a label on the diagram"},
        {SYSM_CATEGORY, 0, "System", "System", "", 1, 2, "System", "System graphical objects"},
        {USERGROUP_BLOCK, 0, "Mine", "Mine", "", 1, 2, "Mine", "my pieces"},
        {USERGROUP_CATEGORY, 0, "My Collection", "My Collection", "", 1, 2, "My Collection",
         "Collections of useful activities saved for later reuse"},
        {GLOBALVAR_CATEGORY, 0, "Variables", "Variables", "", 1, 2, "Variables",
         "Global variables accessible in this activity"},
        {GLOBALVAR_SIMPLE, 0, "count (int)", "count", "int", 1, 2, "Name:", "int"},
        {GLOBALVAR_BUSOBJ, VAR_VERB, "Verb", "Verb", "String", 1, 3, "Name:", "(Verb)"},
        {GLOBALVAR_BUSOBJ, VAR_BO_CARD_N, "Lines (OrderLine)", "order.Lines", "OrderLine", 1, 3, "Name:", "OrderLine"},
        {GLOBALVAR_BUSOBJ_ATTR, 0, "x", "x", "y", 1, 0, nullptr, nullptr},
        {99, 0, "x", "x", "y", 1, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLabel);
        // Fills the sheet first, so that a count of 0 rows shows that the message emptied it and
        // not that it was empty before.
        Grid().ShowActivity("before", "");
        // The record can live on the stack because SendMessage returns only after the message has
        // been handled.
        LibraryItemInfo item{c.nType, c.nSub, c.pszLabel, c.pszName, c.pszType, nullptr, nullptr};
        EXPECT_EQ(Grid().SendMessage(WM_AE_LIBSELCHANGED, reinterpret_cast<WPARAM>(&item), 0), c.result);
        EXPECT_EQ(Grid().GetRowCount(), c.nRows);
        if (c.pszFirst != nullptr) {
            EXPECT_EQ(Value(1, 1), c.pszFirst);
            EXPECT_EQ(Value(2, 2), c.pszSecond);
        }
    }
    // A business-object attribute reads as its data type.
    LibraryItemInfo lines{GLOBALVAR_BUSOBJ, VAR_BO_CARD_N, "Lines", "order.Lines", "OrderLine", nullptr, nullptr};
    Grid().SendMessage(WM_AE_CONTENTSELCHANGED, reinterpret_cast<WPARAM>(&lines), 0);
    EXPECT_EQ(Value(3, 2), "BusObj[]");

    // Nothing to show: an unknown collection, an empty variable; no record empties the sheet.
    Grid().ShowActivity("kept", "");
    LibraryItemInfo unknown{USERGROUP_BLOCK, 0, "Nobody's", "Nobody's", "", nullptr, nullptr};
    EXPECT_EQ(Grid().SendMessage(WM_AE_LIBSELCHANGED, reinterpret_cast<WPARAM>(&unknown), 0), 1);
    LibraryItemInfo unnamed{GLOBALVAR_SIMPLE, 0, "x", "", "int", nullptr, nullptr};
    Grid().SendMessage(WM_AE_LIBSELCHANGED, reinterpret_cast<WPARAM>(&unnamed), 0);
    EXPECT_EQ(Value(1, 2), "kept");
    EXPECT_FALSE(Grid().ShowFuncBlock("No/Such/Block"));
    EXPECT_EQ(Value(1, 2), "kept");
    EXPECT_EQ(Grid().SendMessage(WM_AE_LIBSELCHANGED, 0, 0), 0);
    EXPECT_EQ(Grid().GetRowCount(), 0u);
    EXPECT_EQ(Grid().GetColCount(), 0u);
}

// The button is 16 by 16 and starts 3 pixels after the indent. In the first case the left edge is
// 10 + 0 + 3 = 13 and the top is 100 + (20 - 16) / 2 = 102. In a row of 21 the half of 5 is cut to
// 2, which leaves 2 pixels above and 3 below. A row of 10 would put the top above the cell, so it
// is held at 0 and the bottom cut at 10.
TEST(ButtonEditCell, TheButtonSitsAfterTheIndentCentredAndClipped)
{
    // The grid gets no window; the cells' geometry is worked out from the rectangles passed in.
    CGridCore grid;
    struct Case {
        const char* pszWhat;
        int nIndent;
        CRect cell;
        CRect button;
        LONG nTextLeft;
    };
    const Case cases[] = {
        {"indent 0, a row of 20", 0, CRect(10, 100, 110, 120), CRect(13, 102, 29, 118), 29},
        {"indent 5, a row of 21: the odd pixel below", 5, CRect(0, 0, 100, 21), CRect(8, 2, 24, 18), 24},
        {"a row lower than the button: from the top, cut off", 0, CRect(0, 0, 100, 10), CRect(3, 0, 19, 10), 19},
        {"a narrow column: part of the button", 0, CRect(0, 0, 12, 20), CRect(3, 2, 12, 18), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        blockwright::CBitmapBtnEdit cell(&grid, 25237, false, c.nIndent);
        EXPECT_TRUE(cell.ButtonRect(c.cell).EqualRect(&c.button));
        cell.OnInitChildren(1, 1, c.cell);
        EXPECT_TRUE(cell.GetButton()->GetRect().EqualRect(&c.button));
        // The text starts at the button's full right edge, even where the button is cut: in the
        // column of 12 the button ends at 12, but the text's left is 0 + 0 + 3 + 16 = 19.
        EXPECT_EQ(cell.GetCellRect(1, 1, c.cell, nullptr).left, c.nTextLeft);
        // The cell asks for the same room in width: with an indent of 5, a text of 50 needs 50 + 5
        // + 19 = 74.
        EXPECT_EQ(cell.AddBorders(CSize(50, 14), CGridStyle()).cx, 50 + c.nIndent + 19);
    }
    blockwright::CBitmapBtnEdit open(&grid, 25237, true, 0);
    EXPECT_EQ(open.GetButton()->GetBitmapID(), 25229u);
    blockwright::CBitmapBtnEdit closed(&grid, 25238, false, 0);
    EXPECT_EQ(closed.GetButton()->GetBitmapID(), 25230u);
}

// Checks that the pane can be drawn to an image. A file is written only when BW_PICTURES is set;
// it must name an existing folder, since saving creates none, and a failed save does not fail the
// test.
TEST_F(PropertiesTest, PictureOfTheSheet)
{
    CString id;
    CObjFunc* pCall = AddCall("General/Math/Plus", id);
    ASSERT_TRUE(Grid().ShowFuncCall(pCall));
    QApplication::processEvents();
    const QImage image = m_pane->GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const char* pszFolder = std::getenv("BW_PICTURES"))
        image.save(QString::fromUtf8(pszFolder) + "/properties.png");
}

} // namespace
