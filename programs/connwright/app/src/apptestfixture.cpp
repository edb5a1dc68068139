#include "apptestfixture_p.h"

#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>
#include <connwrightapp/cmainframe.h>

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightpropgrid/cstdpropsview.h>

#include <afx/cmdiframewnd.h>

#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <istream>
#include <iterator>
#include <string>

namespace connwright::apptest {

namespace {

// The application object while the fixture runs.
CConnwrightApp* App()
{
    return appfixture::StartedApp<CConnwrightApp>();
}

// The active connector window.
CChildFrame* ActiveChild()
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(App()->GetMainWnd());
    return pMain != nullptr ? dynamic_cast<CChildFrame*>(pMain->MDIGetActive()) : nullptr;
}

// A "window" line for each open connector window: its title, then its tab labels.
void Windows(std::istream&)
{
    for (CConnwrightDoc* pDoc : App()->GetDocuments()) {
        CString strLine = pDoc->GetTitle();
        if (CConnwrightPageHost* pPages = pDoc->GetPageHost())
            if (auto* pFrame = dynamic_cast<CChildFrame*>(pPages))
                for (int i = 0; i < pFrame->GetPageCount(); ++i)
                    strLine += "\t" + pFrame->GetTabLabel(i);
        Note("window", strLine);
    }
}

// Types the text into the value cell of the named row of the standard
// properties grid of the active connector window, as a person does: the
// cell made current, edited and left.
void StdValue(std::istream& args)
{
    std::string strName;
    args >> strName;
    const std::string strText = appfixture::RestOfLine(args);
    CChildFrame* pFrame = ActiveChild();
    if (pFrame == nullptr)
        return;
    pFrame->GetTabs().ActivateTab(0);
    auto* pPage = dynamic_cast<CStdPropsView*>(pFrame->GetPage(0));
    if (pPage == nullptr)
        return;
    CStdPropGridCtrl& grid = pPage->GetGrid();
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
        if (grid.GetValueRowCol(nRow, 1) != strName.c_str())
            continue;
        grid.SetCurrentCell(nRow, 2);
        if (grid.StartEditing()) {
            grid.SetEditText(strText.c_str());
            grid.EndEditing();
        }
        return;
    }
}

// The standard properties grid of the active connector window, as the
// screen shows it: "stdrow\t<name>\t<value>\t<x> <y>\t<x> <y>\t<x> <y>" per
// row (the middle of its row header, of its name cell and of its value cell
// on the screen), then "stdrows\t<count>".
void StdRows(std::istream&)
{
    CChildFrame* pFrame = ActiveChild();
    auto* pPage = pFrame != nullptr ? dynamic_cast<CStdPropsView*>(pFrame->GetPage(0)) : nullptr;
    if (pPage == nullptr)
        return;
    CStdPropGridCtrl& grid = pPage->GetGrid();
    QWidget* pTable = grid.GetGridWidget();
    auto middle = [&](ROWCOL nRow, ROWCOL nCol) {
        const CRect cell = grid.CalcRectFromRowCol(nRow, nCol);
        const QPoint at =
            pTable != nullptr ? pTable->mapToGlobal(QPoint(cell.CenterPoint().x, cell.CenterPoint().y)) : QPoint();
        CString strAt;
        strAt.Format("%d %d", at.x(), at.y());
        return strAt;
    };
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
        const CString strName = grid.GetValueRowCol(nRow, 1);
        const CString strValue = grid.GetValueRowCol(nRow, 2);
        Note("stdrow",
             strName + "\t" + strValue + "\t" + middle(nRow, 0) + "\t" + middle(nRow, 1) + "\t" + middle(nRow, 2));
    }
    CString strCount;
    strCount.Format("%u", static_cast<unsigned>(grid.GetRowCount()));
    Note("stdrows", strCount);
}

// How the active connector window lies in the main frame's client:
// "child\t<x> <y> <w> <h>\t<client w> <client h>" (the window's place in the
// client), then "header\t<column>\t<0 or 1>" for each column of the
// standard properties grid: whether its title fits between the header
// button's left margin and its sort mark.
void Layout(std::istream&)
{
    CChildFrame* pFrame = ActiveChild();
    QMainWindow* pInner = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    auto* pSubWindow = pInner != nullptr ? qobject_cast<QMdiSubWindow*>(pInner->parentWidget()) : nullptr;
    if (pSubWindow == nullptr || pSubWindow->mdiArea() == nullptr)
        return;
    const QRect place = pSubWindow->geometry();
    const QSize client = pSubWindow->mdiArea()->viewport()->size();
    CString strLine;
    strLine.Format("%d %d %d %d\t%d %d", place.x(), place.y(), place.width(), place.height(), client.width(),
                   client.height());
    Note("child", strLine);
    auto* pPage = dynamic_cast<CStdPropsView*>(pFrame->GetPage(0));
    QWidget* pTable = pPage != nullptr ? pPage->GetGrid().GetGridWidget() : nullptr;
    if (pTable == nullptr)
        return;
    CStdPropGridCtrl& grid = pPage->GetGrid();
    const QFontMetrics metrics(pTable->font());
    for (ROWCOL nCol = 1; nCol <= grid.GetColCount(); ++nCol) {
        const CString strTitle = grid.GetValueRowCol(0, nCol);
        const int nNeeded = metrics.horizontalAdvance(QString::fromUtf8(strTitle.GetString())) + 3 + 16;
        strLine.Format("%u\t%d", static_cast<unsigned>(nCol), grid.GetColWidth(nCol) >= nNeeded ? 1 : 0);
        Note("header", strLine);
    }
}

// The results bar's text: "results\t<line>" each.
void Results(std::istream&)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(App()->GetMainWnd()))
        Note("results", pFrame->GetResultsView().GetText());
}

// The results bar on the screen and whether it shows its newest line
// ("resultsbar" and "resultsview" lines, appfixture::NoteNewestLine).
void ResultsView(std::istream&)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(App()->GetMainWnd()))
        appfixture::NoteNewestLine("resultsbar", pFrame->GetResultsView(), "resultsview",
                                   pFrame->GetResultsView().GetTextCtrl());
}

const appfixture::Verb kVerbs[] = {
    {"windows", &Windows}, {"stdvalue", &StdValue}, {"stdrows", &StdRows},
    {"layout", &Layout},   {"results", &Results},   {"resultsview", &ResultsView},
};

} // namespace

const appfixture::ProgramFixture kFixture{"CONNWRIGHT", kVerbs, std::size(kVerbs)};

} // namespace connwright::apptest
