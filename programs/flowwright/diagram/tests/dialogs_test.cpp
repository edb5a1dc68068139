// The diagram-size dialog (its range check and read-only form), the text
// output dialog, and the page arithmetic the diagram is sized with.
#include "diagramtest_p.h"

#include <flowwrightdiagram/cdlgdiagramsize.h>
#include <flowwrightdiagram/cdlgtextoutput.h>
#include <flowwrightdiagram/diagrampages.h>

#include "flowwrightdiagramres.h"

#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

#include <string>

using flowwright::CDlgDiagramSize;
using flowwright::CDlgTextOutput;
using flowwright::CPaperSize;

namespace {

TEST(DiagramPages, APageWithoutAPrinterIsSevenAndAHalfByTenInches)
{
    double dWidth = 0;
    double dHeight = 0;
    // Null stands for no printer at all.
    flowwright::GetPrintablePageSize(nullptr, dWidth, dHeight);
    EXPECT_DOUBLE_EQ(dWidth, 7.5);
    EXPECT_DOUBLE_EQ(dHeight, 10.0);

    // Sizes and margins are in thousandths of an inch, and both margins of a direction come off:
    // 8268 - 250 - 250 = 7768 gives 7.768 wide, 11693 - 400 - 400 = 10893 gives 10.893 high.
    CPaperSize a4{8268, 11693, 250, 250, 400, 400};
    flowwright::GetPrintablePageSize(&a4, dWidth, dHeight);
    EXPECT_NEAR(dWidth, 7.768, 1e-9);
    EXPECT_NEAR(dHeight, 10.893, 1e-9);
    // A printer that reports no paper: the default one.
    for (CPaperSize none : {CPaperSize{0, 11000, 1, 1, 1, 1}, CPaperSize{8500, -1, 1, 1, 1, 1}}) {
        // One unusable extent is enough to drop the whole paper: with width 0 the height becomes
        // 10.0 too, not the 10.998 that 11000 less its margins would give. In the first round the
        // variables still hold the A4 result, so the check also shows that both are overwritten.
        flowwright::GetPrintablePageSize(&none, dWidth, dHeight);
        EXPECT_DOUBLE_EQ(dWidth, 7.5);
        EXPECT_DOUBLE_EQ(dHeight, 10.0);
    }
}

TEST(DiagramPages, ARestOfMoreThanAThousandthTakesAnotherPage)
{
    struct Case {
        double dExtent;
        double dPage;
        int nPages;
    };
    // Against a page of 8.0, 16.0009 still fits on 2 pages while 16.01 takes a third. 74.99 fills
    // nine pages of 7.5 (67.5) and part of a tenth. An empty or negative extent, and a page size
    // of 0, give 1 page, so a diagram has at least one and nothing is divided by zero.
    const Case cases[] = {
        {16.0005, 8.0, 2}, {16.01, 8.0, 3}, {16.0, 8.0, 2}, {16.0009, 8.0, 2}, {7.5, 7.5, 1},
        {7.6, 7.5, 2},     {0.0, 7.5, 1},   {-3.0, 7.5, 1}, {5.0, 0.0, 1},     {74.99, 7.5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dExtent) + " / " + std::to_string(c.dPage));
        EXPECT_EQ(flowwright::PagesForExtent(c.dExtent, c.dPage), c.nPages);
    }
}

TEST(DiagramSizeDialog, TakesOneToNinePagesEachWay)
{
    struct Case {
        const char* pszAcross;
        const char* pszDown;
        INT_PTR nResult;
        size_t nBoxes;
    };
    // Both ends of the range are tried: 9 is accepted, 0 and 10 are refused. A refused count shows
    // one message box and leaves the dialog open, so the result is the IDCANCEL sent afterwards.
    const Case cases[] = {
        {"3", "2", IDOK, 0},
        {"9", "1", IDOK, 0},
        {"0", "2", IDCANCEL, 1},
        {"3", "10", IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszAcross) + " x " + c.pszDown);
        CModalScript script;
        // The steps are queued before DoModal because that call returns only once the dialog has
        // closed. The first step has to look at the counts before SetText replaces them.
        script.NextDialog()
            .Do([](CWnd& wnd) {
                // The counts the caller gave are shown.
                EXPECT_EQ(wnd.GetDlgItemInt(IDC_PAGES_ACROSS), 2u);
                EXPECT_EQ(wnd.GetDlgItemInt(IDC_PAGES_DOWN), 4u);
                EXPECT_TRUE(wnd.GetDlgItem(IDOK)->IsWindowEnabled());
            })
            .SetText(IDC_PAGES_ACROSS, c.pszAcross)
            .SetText(IDC_PAGES_DOWN, c.pszDown)
            .Press(IDOK)
            .Do([](CWnd& wnd) { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
        CDlgDiagramSize dlg(false);
        dlg.m_nPagesAcross = 2;
        dlg.m_nPagesDown = 4;
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        // The number of boxes tells a refused OK from a plain Cancel, which would end with the
        // same result.
        EXPECT_EQ(script.GetBoxes().size(), c.nBoxes);
        // After Cancel the caller keeps its own counts and reads nothing.
        if (c.nResult == IDOK) {
            EXPECT_EQ(dlg.m_nPagesAcross, std::stoi(c.pszAcross));
            EXPECT_EQ(dlg.m_nPagesDown, std::stoi(c.pszDown));
        }
    }
}

TEST(DiagramSizeDialog, ReadOnlyShowsTheCountsAndOffersNoOk)
{
    // The host must exist before the dialog opens, since its constructor installs it as the one
    // that records help windows.
    flowwrighttest::CRecordingHost host;
    CModalScript script;
    bool bPicture = false;
    script.NextDialog().Do([&](CWnd& wnd) {
        EXPECT_EQ(wnd.GetDlgItemInt(IDC_PAGES_ACROSS), 3u);
        EXPECT_FALSE(wnd.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(wnd.GetDlgItem(IDC_PAGES_ACROSS_SPIN)->IsWindowEnabled());
        EXPECT_FALSE(wnd.GetDlgItem(IDC_PAGES_DOWN_SPIN)->IsWindowEnabled());
        // The edit fields are read-only by style, while the spin buttons and OK are disabled
        // outright. Cancel stays enabled, as it is the way out.
        for (int nId : {IDC_PAGES_ACROSS, IDC_PAGES_DOWN})
            EXPECT_NE(wnd.GetDlgItem(nId)->GetStyle() & ES_READONLY, 0u) << nId;
        EXPECT_TRUE(wnd.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        // The picture has to be taken while the window is open, so the result is carried out by
        // reference and checked after DoModal.
        bPicture = flowwrighttest::SavePicture(wnd, "flowwright-diagram-size-readonly");
        wnd.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    CDlgDiagramSize dlg(true);
    dlg.m_nPagesAcross = 3;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bPicture);
    // Opened, the dialog is the help window with its own page.
    ASSERT_EQ(host.m_helpWindows.size(), 1u);
    // The host stores a window and its id together, so the single entry asserted above covers both
    // index 0 reads. The window is compared by address, which works because the dialog object is
    // still in scope after closing.
    EXPECT_EQ(host.m_helpWindows[0], &dlg);
    EXPECT_EQ(host.m_helpIds[0], CDlgDiagramSize::kHelpContextId);

    // The same dialog in its editable form, run only for its picture and closed with Cancel.
    CModalScript editable;
    editable.NextDialog().Do([&](CWnd& wnd) {
        bPicture = flowwrighttest::SavePicture(wnd, "flowwright-diagram-size");
        wnd.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    CDlgDiagramSize plain(false);
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_TRUE(bPicture);
}

TEST(TextOutputDialog, ShowsItsTitleAndAReadOnlyText)
{
    CModalScript script;
    bool bPicture = false;
    script.NextDialog().Do([&](CWnd& wnd) {
        CString strText;
        wnd.GetDlgItemText(IDC_TEXT_OUTPUT, strText);
        // The text must come back unchanged, with its leading blanks and the \r\n line ends that a
        // multi-line edit control breaks lines at.
        EXPECT_EQ(std::string(strText.GetString()), " 1:          4  CZTSymStart\r\n 2:          7  CZTSymAction\r\n");
        CString strTitle;
        wnd.GetDlgItemText(IDC_TEXT_OUTPUT_TITLE, strTitle);
        EXPECT_EQ(std::string(strTitle.GetString()), "Components of Orders");
        // GetDlgItem gives a plain CWnd pointer; the cast relies on this id belonging to an edit
        // field, and the pointer is tested before use.
        auto* pEdit = static_cast<CEdit*>(wnd.GetDlgItem(IDC_TEXT_OUTPUT));
        ASSERT_NE(pEdit, nullptr);
        EXPECT_NE(pEdit->GetStyle() & ES_READONLY, 0u);
        bPicture = flowwrighttest::SavePicture(wnd, "flowwright-text-output");
        // This dialog is closed with OK, unlike the read-only size dialog, so DoModal gives IDOK.
        wnd.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CDlgTextOutput dlg;
    // Title and text are set before DoModal, because the scripted step reads them from the
    // controls while that call is still running.
    dlg.m_strTitle = "Components of Orders";
    dlg.m_strText = " 1:          4  CZTSymStart\r\n 2:          7  CZTSymAction\r\n";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bPicture);
}

} // namespace
