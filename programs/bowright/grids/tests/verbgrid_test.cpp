// The verb grid: rows from the definition's verb list, a new verb typed in
// the last row, cut and paste of whole verbs, drags and header sorts.
#include "gridtestenv.h"

#include <bowrightgrids/attrclipboard.h>
#include <bowrightgrids/cverbgridctrl.h>

#include <QApplication>

#include <memory>
#include <string>

using namespace bowright;
using namespace gridtest;
using srvlink2::CRZBusObjDef;

namespace {

class VerbGrid : public testing::Test {
protected:
    void TearDown() override
    {
        // The grid is destroyed before its parent window, and the clipboard object is released
        // because it outlives the fixture.
        m_grid.reset();
        m_parent.reset();
        ReleaseClipboardObject();
    }
    // A definition with verbs a..e (information "5".."1") in a new grid.
    CRZBusObjDef* Open(const char* name, int nVerbs = 5)
    {
        CRZBusObjDef* def = Define(name, {{"ObjectEventId"}});
        srvlink2::CBODefVerbArray* verbs = def->GetVerbs(0);
        // Define replaces only the attributes, so verbs left under the same name are deleted here
        // before the list is filled.
        for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
            delete verbs->GetAt(i);
        verbs->RemoveAll();
        // Names rise while information falls ("a" has "5", "e" has "1"), so sorting by one column
        // gives the reverse of sorting by the other.
        for (int i = 0; i < nVerbs; ++i)
            def->AddVerb(CString(static_cast<char>('a' + i)), CString(static_cast<char>('5' - i)));
        m_host.m_pDef = def;
        m_parent = std::make_unique<CWnd>();
        EXPECT_TRUE(m_parent->CreateEx(0, nullptr, "verbs", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
        m_grid = std::make_unique<CVerbGridCtrl>();
        m_grid->SetHost(&m_host);
        EXPECT_TRUE(m_grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), m_parent.get(), 1000));
        QApplication::processEvents();
        return def;
    }
    std::string Verbs()
    {
        // Names are joined without a separator, in the order of the definition's list and not of
        // the grid's rows.
        std::string out;
        srvlink2::CBODefVerbArray* verbs = m_host.m_pDef->GetVerbs(0);
        for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
            out += verbs->GetAt(i)->name(srvlink2::RZ_NAME_FORM).GetString();
        return out;
    }
    void Select(ROWCOL first, ROWCOL last)
    {
        // Without this an earlier selection could stay and be cut or replaced along with the new
        // one.
        m_grid->ClearSelection();
        m_grid->SelectRange(CGridRange().SetRows(first, last));
    }

    TestHost m_host;
    std::unique_ptr<CWnd> m_parent;
    std::unique_ptr<CVerbGridCtrl> m_grid;
};

TEST_F(VerbGrid, RowsShowTheListAndTheLastRowMakesAVerb)
{
    Open("VerbRows", 0);
    // With no verbs the only row is the empty one for a new verb. Typing there stores the trimmed
    // name and adds another empty row.
    EXPECT_EQ(m_grid->GetRowCount(), 1u);
    m_grid->SetCurrentCell(1, 1);
    ASSERT_TRUE(m_grid->StartEditing());
    m_grid->SetEditText("  Create  ");
    m_grid->EndEditing();
    EXPECT_EQ(Verbs(), "Create");
    EXPECT_EQ(m_grid->GetRowCount(), 2u);
    EXPECT_EQ(m_grid->GetDisplayTextRowCol(1, 1), "Create");
    EXPECT_TRUE(m_host.m_bModified);
}

TEST_F(VerbGrid, CutAndPasteWholeVerbs)
{
    Open("VerbCut");
    Select(2, 3);
    m_grid->CutVerbs();
    EXPECT_EQ(Verbs(), "ade");
    // Pasting replaces the selection: "a" in "ade" gives way to the cut "bc", which makes "bcde".
    Select(1, 1);
    m_grid->PasteVerbs();
    EXPECT_EQ(Verbs(), "bcde");

    Open("VerbPasteOver");
    Select(1, 3);
    m_grid->CopyVerbs();
    // The selection may be larger than what is pasted: five rows give way to three verbs.
    Select(1, 5);
    m_grid->PasteVerbs();
    EXPECT_EQ(Verbs(), "abc");
}

TEST_F(VerbGrid, DragsKeepTheBlockAndNeverReachTheNewVerbRow)
{
    struct Case {
        ROWCOL from, to, dest;
        BOOL ok;
        const char* after;
    };
    // The destination is the row where the block's first verb ends up: rows 1 to 2 moved to 3 give
    // "cdabe". Row 6 is the new-verb row, so 5 to 6 is refused, and so is 4 to 5 moved to 5, whose
    // second verb would land there.
    const Case cases[] = {
        {1, 1, 3, TRUE, "bcade"},
        {1, 2, 3, TRUE, "cdabe"},
        {5, 5, 6, FALSE, "abcde"},
        {4, 5, 5, FALSE, "abcde"},
    };
    int n = 0;
    for (const Case& c : cases) {
        Open(("VerbDrag" + std::to_string(++n)).c_str());
        EXPECT_EQ(m_grid->MoveRows(c.from, c.to, c.dest), c.ok) << n;
        EXPECT_EQ(Verbs(), c.after) << n;
    }
}

TEST_F(VerbGrid, HeaderClicksAlternateTheDirection)
{
    Open("VerbSort");
    struct Step {
        ROWCOL col;
        const char* after;
    };
    // Filled sorted by name ascending; information runs "5".."1".
    const Step steps[] = {{1, "edcba"}, {1, "abcde"}, {2, "edcba"}};
    // The first click on column 1 already reverses the order. Column 2 then starts ascending, with
    // "1" and so "e" first.
    for (const Step& s : steps) {
        m_grid->OnClickedButtonRowCol(0, s.col);
        EXPECT_EQ(Verbs(), s.after) << "column " << s.col;
    }
}

} // namespace
