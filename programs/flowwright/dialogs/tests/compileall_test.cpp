// The compile-all dialog and its grid: the re-save column shown only for
// rows marked for it, the buttons, the counts written back into the
// caller's arrays, the confirmation (re-save flags alone re-save and
// compile nothing), the refusal of an empty choice, the scroll-bar
// allowance, and the projects of the console replacing the rows.
#include "dialogstest_p.h"

#include <flowwrightdialogs/cdlgcompileall.h>

#include "flowwrightdialogsres.h"

#include <afx/ccombobox.h>
#include <afx/crect.h>
#include <afx/cstringarray.h>
#include <afx/cwordarray.h>
#include <afx/winmsg.h>

#include <gridkit/cgridrange.h>

#include <string>
#include <vector>

using flowwright::CDlgCompileAll;
using flowwright::CGridCompileAll;
using namespace flowwrighttest;

namespace {

// The caller's arrays of a Compile All run.
struct Choice {
    // Index i of the three arrays describes one template. The dialog gets pointers to them through
    // SetData and writes the outcome back into them, so a Choice has to outlive DoModal and is
    // read again after it.
    CStringArray names;
    CWordArray compile;
    CWordArray resave;

    Choice(std::vector<const char*> aNames, std::vector<WORD> aCompile, std::vector<WORD> aResave)
    {
        for (const char* pszName : aNames)
            names.Add(pszName);
        for (WORD w : aCompile)
            compile.Add(w);
        for (WORD w : aResave)
            resave.Add(w);
    }
    // The flags are copied into a vector so that EXPECT_EQ can compare and print them; an empty
    // array gives an empty vector.
    std::vector<WORD> Compile() const { return {compile.GetData(), compile.GetData() + compile.GetSize()}; }
    std::vector<WORD> Resave() const { return {resave.GetData(), resave.GetData() + resave.GetSize()}; }
};

// Builds the question the dialog is expected to ask from the same resource texts. The singular
// text is taken for every count below 2, so a count of 0 uses it too: Confirmation(0, 2) is the
// "one" question with 0 put in, followed by the "many" re-save sentence with 2.
std::string Confirmation(int nCompile, int nResave)
{
    CString strSentence;
    // Without rows to re-save the sentence stays empty, and the question's second argument then
    // adds nothing.
    if (nResave > 0)
        strSentence.Format(DialogsText(nResave < 2 ? IDS_COMPILE_RESAVE_ONE : IDS_COMPILE_RESAVE_MANY).c_str(),
                           nResave);
    CString strMessage;
    strMessage.Format(DialogsText(nCompile < 2 ? IDS_COMPILE_CONFIRM_ONE : IDS_COMPILE_CONFIRM_MANY).c_str(), nCompile,
                      strSentence.GetString());
    return strMessage.GetString();
}

// Row 0 holds the column titles, so the template at index i of the caller's arrays stands in row i
// + 1.
std::string Cell(CGridCompileAll& grid, ROWCOL nRow, ROWCOL nCol)
{
    return grid.GetValueRowCol(nRow, nCol).GetString();
}

using CompileAllDialog = DialogsTest;

// OK is accepted although no compile box is set, because the re-save flags alone count as a
// choice. The arrays must come back as they went in.
TEST_F(CompileAllDialog, ReSaveFlagsAloneReSaveEveryTemplateAndCompileNone)
{
    Choice choice({"Billing", "Orders"}, {0, 0}, {1, 1});
    CDlgCompileAll dlg;
    dlg.SetData(&choice.names, &choice.compile, &choice.resave);
    // The steps and answers are queued before DoModal, which returns only once the dialog has
    // ended; the lambdas run while it is open and may therefore look into dlg.m_grid.
    CModalScript script;
    bool bPicture = false;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            CGridCompileAll& grid = dlg.m_grid;
            EXPECT_TRUE(grid.IsResaveColumnShown());
            // Column 0 is not counted: the three are compile (1), re-save (2) and the template's
            // name (3).
            EXPECT_EQ(grid.GetColCount(), 3u);
            EXPECT_EQ(grid.GetRowCount(), 2u);
            EXPECT_EQ(Cell(grid, 0, 1), DialogsText(IDS_COMPILE_COLUMN));
            EXPECT_EQ(Cell(grid, 0, 2), DialogsText(IDS_RESAVE_COLUMN));
            EXPECT_EQ(Cell(grid, 0, 3), DialogsText(IDS_TEMPLATE_COLUMN));
            EXPECT_EQ(Cell(grid, 2, 3), "Orders");
            EXPECT_TRUE(grid.IsCheckBox(1, 1));
            EXPECT_TRUE(grid.IsCheckBox(2, 2));
            EXPECT_TRUE(grid.IsCellProtected(1, 3));
            // The selector stays empty without a server.
            EXPECT_EQ(static_cast<CComboBox*>(wnd.GetDlgItem(IDC_PROJECT_SELECTOR))->GetCount(), 0);
            bPicture = SavePicture(wnd, "flowwright-compile-all");
        })
        .Press(IDOK);
    // Answers the confirmation raised by OK. Only Yes lets the dialog close with IDOK; the next
    // test shows that No keeps it open.
    script.Answer(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bPicture);
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{Confirmation(0, 2)});
    EXPECT_EQ(choice.Compile(), (std::vector<WORD>{0, 0}));
    EXPECT_EQ(choice.Resave(), (std::vector<WORD>{1, 1}));
}

// Clear removes both compile marks, so the first OK is refused as an empty choice. Then only row 2
// is marked, the second OK asks about one template, and No returns to the dialog, which Cancel
// finally closes.
TEST_F(CompileAllDialog, NothingChosenOrNoToTheQuestionKeepsItOpen)
{
    Choice choice({"Billing", "Orders"}, {1, 1}, {0, 0});
    CDlgCompileAll dlg;
    dlg.SetData(&choice.names, &choice.compile, &choice.resave);
    CModalScript script;
    bool bStillOpen = false;
    script.NextDialog()
        .Do([&](CWnd&) {
            // No row is marked for re-saving, so that column is left out altogether and the name
            // moves from column 3 to column 2.
            EXPECT_FALSE(dlg.m_grid.IsResaveColumnShown());
            EXPECT_EQ(dlg.m_grid.GetColCount(), 2u);
            EXPECT_EQ(Cell(dlg.m_grid, 1, 1), "1");
        })
        .Press(IDC_COMPILE_CLEAR)
        .Press(IDOK)
        .Do([&](CWnd&) { dlg.m_grid.SetValueRange(CGridRange(2, 1), 1L); })
        .Press(IDOK)
        .Do([&](CWnd& wnd) { bStillOpen = wnd.GetSafeHwnd() != nullptr; })
        .Press(IDCANCEL);
    // One answer for each box in the order they appear: OK for the refusal, then No for the
    // question.
    script.Answer(IDOK);
    script.Answer(IDNO);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(BoxTexts(script),
              (std::vector<std::string>{DialogsText(IDS_COMPILE_NOTHING_CHOSEN), Confirmation(1, 0)}));
}

TEST_F(CompileAllDialog, ACompiledRowWithItsReSaveBoxClearedIsReSavedToo)
{
    // Three rows for three outcomes. Row 1 is compiled with its re-save box cleared, row 2 is only
    // re-saved, and row 3 is only compiled.
    Choice choice({"Billing", "Orders", "Returns"}, {0, 0, 0}, {1, 1, 0});
    CDlgCompileAll dlg;
    dlg.SetData(&choice.names, &choice.compile, &choice.resave);
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd&) {
            CGridCompileAll& grid = dlg.m_grid;
            grid.SetValueRange(CGridRange(1, 2), 0L);
            grid.SetValueRange(CGridRange(1, 1), 1L);
            // The third row has no re-save box: compiling it only compiles.
            grid.SetValueRange(CGridRange(3, 1), 1L);
        })
        .Press(IDOK);
    script.Answer(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Two compiled (rows 1 and 3) and two re-saved (rows 1 and 2). Row 1 counts in both, since
    // compiling a row that was marked for re-saving sets its re-save flag again.
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{Confirmation(2, 2)});
    EXPECT_EQ(choice.Compile(), (std::vector<WORD>{1, 0, 1}));
    EXPECT_EQ(choice.Resave(), (std::vector<WORD>{1, 1, 0}));
}

TEST_F(CompileAllDialog, CheckAllAndClearLeaveRowsWithoutAReSaveBoxWithoutOne)
{
    // One marked row is enough to show the re-save column, but the row without a mark gets no box
    // in it.
    Choice choice({"Billing", "Orders"}, {0, 0}, {1, 0});
    CDlgCompileAll dlg;
    dlg.SetData(&choice.names, &choice.compile, &choice.resave);
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd&) {
            CGridCompileAll& grid = dlg.m_grid;
            EXPECT_TRUE(grid.IsCheckBox(1, 2));
            EXPECT_FALSE(grid.IsCheckBox(2, 2));
            // Cleared so that Check All has a re-save box to set again; otherwise the "1" expected
            // below would prove nothing.
            grid.SetValueRange(CGridRange(1, 2), 0L);
        })
        .Press(IDC_COMPILE_CHECK_ALL)
        .Do([&](CWnd&) {
            CGridCompileAll& grid = dlg.m_grid;
            EXPECT_EQ(Cell(grid, 1, 1), "1");
            EXPECT_EQ(Cell(grid, 2, 1), "1");
            EXPECT_EQ(Cell(grid, 1, 2), "1");
            // An empty cell is not the same as "0": "0" is a cleared box, empty means that the row
            // has no box at all.
            EXPECT_EQ(Cell(grid, 2, 2), "");
            EXPECT_FALSE(grid.IsCheckBox(2, 2));
        })
        .Press(IDC_COMPILE_CLEAR)
        .Do([&](CWnd&) {
            EXPECT_EQ(Cell(dlg.m_grid, 1, 1), "0");
            EXPECT_EQ(Cell(dlg.m_grid, 2, 1), "0");
            // Clear works on the compile column only, so the re-save mark set by Check All is
            // still there.
            EXPECT_EQ(Cell(dlg.m_grid, 1, 2), "1");
        })
        .Press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(BoxTexts(script).empty());
}

TEST_F(CompileAllDialog, MoreThanTwentyRowsLeaveRoomForTheScrollBar)
{
    struct Case {
        int nRows;
        bool bResave;
        int nAllowance;
    };
    // The step lies between 20 and 21 rows: the allowance grows from 5 to 26, whether or not the
    // re-save column is shown.
    const Case cases[] = {{20, false, 5}, {21, false, 26}, {20, true, 5}, {21, true, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nRows) + (c.bResave ? " with re-save" : ""));
        std::vector<std::string> names;
        Choice choice({}, {}, {});
        for (int i = 0; i < c.nRows; ++i) {
            choice.names.Add(CString("Template") + std::to_string(i).c_str());
            choice.compile.Add(1);
            choice.resave.Add(c.bResave ? 1 : 0);
        }
        CDlgCompileAll dlg;
        dlg.SetData(&choice.names, &choice.compile, &choice.resave);
        CModalScript script;
        // The steps press no button; a dialog left like this is expected to end with IDCANCEL.
        script.NextDialog().Do([&](CWnd&) {
            CGridCompileAll& grid = dlg.m_grid;
            EXPECT_EQ(grid.GetScrollAllowance(), c.nAllowance);
            CRect client;
            grid.GetClientRect(&client);
            const ROWCOL nName = c.bResave ? 3 : 2;
            EXPECT_EQ(grid.GetColWidth(0), 30);
            EXPECT_EQ(grid.GetColWidth(1), 50);
            // The name column takes what the others leave. The fixed part is 30 + 50 = 80, or 130
            // with the re-save column's further 50. With 21 rows and no re-save column the name is
            // thus 26 + 80 = 106 narrower than the client area.
            EXPECT_EQ(grid.GetColWidth(nName), client.Width() - c.nAllowance - (c.bResave ? 130 : 80));
            EXPECT_EQ(grid.GetRowCount(), static_cast<ROWCOL>(c.nRows));
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

using CompileAllOnTheConsole = DialogsConsoleTest;

// Goes from Shop, the fixture's current project, over Bare, which has no templates, to Archive
// with its single one. The caller's two rows must be gone from the grid and, after OK, from the
// arrays as well.
TEST_F(CompileAllOnTheConsole, ChoosingAProjectReplacesEveryRow)
{
    Choice choice({"Billing", "Orders"}, {0, 1}, {1, 1});
    CDlgCompileAll dlg;
    dlg.SetData(&choice.names, &choice.compile, &choice.resave);
    CModalScript script;
    std::vector<std::string> projects;
    bool bPicture = false;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto* pSelector = static_cast<CComboBox*>(wnd.GetDlgItem(IDC_PROJECT_SELECTOR));
            for (int i = 0; i < pSelector->GetCount(); ++i) {
                CString strItem;
                pSelector->GetLBText(i, strItem);
                projects.emplace_back(strItem.GetString());
            }
            EXPECT_EQ(std::string(dlg.m_strProject.GetString()), "Shop");
            // The project shown does not reload the caller's rows.
            EXPECT_EQ(dlg.m_grid.GetRowCount(), 2u);
            EXPECT_TRUE(dlg.m_grid.IsResaveColumnShown());
        })
        .SelectString(IDC_PROJECT_SELECTOR, "Bare")
        .Do([&](CWnd&) { EXPECT_EQ(dlg.m_grid.GetRowCount(), 0u); })
        .SelectString(IDC_PROJECT_SELECTOR, "Archive")
        .Do([&](CWnd& wnd) {
            CGridCompileAll& grid = dlg.m_grid;
            // The caller's re-save marks belonged to the rows replaced; a template read from the
            // project comes marked for compiling and without a re-save box.
            EXPECT_FALSE(grid.IsResaveColumnShown());
            EXPECT_EQ(grid.GetColCount(), 2u);
            EXPECT_EQ(grid.GetRowCount(), 1u);
            EXPECT_EQ(Cell(grid, 1, 1), "1");
            EXPECT_EQ(Cell(grid, 1, 2), "Returns");
            bPicture = SavePicture(wnd, "flowwright-compile-all-project");
        })
        .Press(IDOK);
    script.Answer(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bPicture);
    EXPECT_EQ(projects, (std::vector<std::string>{"Archive", "Bare", "Shop"}));
    // The first box comes from choosing Bare, the second from OK.
    EXPECT_EQ(BoxTexts(script),
              (std::vector<std::string>{DialogsMessage(IDS_PROJECT_NO_TEMPLATES, {"Bare"}), Confirmation(1, 0)}));
    // The caller's arrays shrink from two entries to one. The check is fatal because the first
    // name is read next.
    ASSERT_EQ(choice.names.GetSize(), 1);
    EXPECT_EQ(std::string(choice.names[0].GetString()), "Returns");
    EXPECT_EQ(choice.Compile(), std::vector<WORD>{1});
    EXPECT_EQ(choice.Resave(), std::vector<WORD>{0});
    // The project chosen in the selector is now the server's current one, no longer the Shop that
    // the fixture set.
    EXPECT_EQ(std::string(m_server.GetCurrentProjectName().GetString()), "Archive");
}

} // namespace
