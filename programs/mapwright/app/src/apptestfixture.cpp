#include "apptestfixture_p.h"

#include <mapwrightapp/cfindwnd.h>
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cmapwrightapp.h>
#include <mapwrightapp/coutputwnd.h>
#include <mapwrightapp/cpsoption.h>

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightui/cbusobjwnd.h>
#include <mapwrightui/ctestdestview.h>
#include <mapwrightui/ctestsrcview.h>

#include "../res/mapwrightres.h"

#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>
#include <afx/csplitterwnd.h>
#include <afx/cwinapp.h>
#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/sec3dtabwnd.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <istream>
#include <iterator>
#include <string>

namespace mapwright::apptest {

namespace {

// The application object while the fixture runs.
CMapwrightApp* App()
{
    return appfixture::StartedApp<CMapwrightApp>();
}

CMainFrame* MainFrame()
{
    return App() != nullptr ? App()->GetMainFrame() : nullptr;
}

CBusObjWnd* CanvasGrid(const CString& strVar)
{
    CMainFrame* pFrame = MainFrame();
    CDiagView* pCanvas = pFrame != nullptr ? pFrame->GetDiagView() : nullptr;
    CBusObjWnd* pGrid = pCanvas != nullptr ? pCanvas->GetBusObjWnd(strVar) : nullptr;
    return pGrid != nullptr && pGrid->GetSafeHwnd() != nullptr ? pGrid : nullptr;
}

// The options sheet through its real pages: the key page's Copy list set to
// item nIndex (below 0: left as the sheet showed it), then OK.
void CopyKey(std::istream& args)
{
    int nIndex = -1;
    args >> nIndex;
    CModalScript script;
    script.NextDialog()
        .Do([nIndex](CWnd& wnd) {
            auto* pSheet = dynamic_cast<CPSOption*>(&wnd);
            if (pSheet == nullptr)
                return;
            pSheet->SetActivePage(&pSheet->m_keyMap);
            auto* pList = static_cast<CComboBox*>(pSheet->m_keyMap.GetDlgItem(IDC_KEY_COPY));
            if (pList != nullptr && nIndex >= 0) {
                pList->SetCurSel(nIndex);
                pSheet->m_keyMap.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KEY_COPY, CBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
            }
        })
        .Press(IDOK);
    if (CWnd* pMain = App()->GetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
    Note("keys", CString(std::to_string(App()->m_keyMap[KEY_COPY]).c_str()));
}

// The rows of a test grid: "<kind>\t<row value>\t<value cell>".
void NoteGridRows(const char* pszKind, CZTGridWndPlus& grid, ROWCOL nValueCol)
{
    if (grid.GetSafeHwnd() == nullptr)
        return;
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
        Note(pszKind, grid.GetRowValue(nRow) + "\t" + grid.GetValueRowCol(nRow, nValueCol));
}

// What the test tab shows: the active tab, the input rows, the result rows.
void TestScreens(std::istream&)
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return;
    Note("tab", CString(std::to_string(pFrame->GetActiveTab()).c_str()));
    if (CTestSrcView* pInput = pFrame->GetTestSrcView())
        NoteGridRows("input", pInput->m_grid, 3);
    if (CTestDestView* pResult = pFrame->GetTestDestView())
        NoteGridRows("result", pResult->m_grid, 3);
}

// The map file imported as File > Import does, the window repainted with
// what the import laid out, then "opened\t<1 or 0> <operations>".
void Open(std::istream& args)
{
    std::string strProject;
    args >> strProject;
    const std::string strPath = appfixture::RestOfLine(args);
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const bool bOpened = pDoc != nullptr && pDoc->ImportMapFile(strPath.c_str(), strProject.c_str());
    QCoreApplication::sendPostedEvents();
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->GetWidget() != nullptr)
        pMain->GetWidget()->repaint();
    CString strResult;
    strResult.Format("%d %d", bOpened ? 1 : 0, pDoc != nullptr ? static_cast<int>(pDoc->GetOperations().GetSize()) : 0);
    Note("opened", strResult);
}

void Tab(std::istream& args)
{
    int nIndex = -1;
    args >> nIndex;
    if (CMainFrame* pFrame = MainFrame(); pFrame != nullptr && pFrame->SetActiveTab(nIndex))
        QCoreApplication::sendPostedEvents();
}

// The open map: "<project>\t<map>\t<variables>\t<operations>", or "none".
void Map(std::istream&)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || !pDoc->IsMapOpen()) {
        Note("map", "none");
        return;
    }
    CString strMap;
    strMap.Format("%s\t%s\t%d\t%d", pDoc->GetProjectName().GetString(), pDoc->GetMapName().GetString(),
                  static_cast<int>(pDoc->GetBusObjs().GetSize()), static_cast<int>(pDoc->GetOperations().GetSize()));
    Note("map", strMap);
}

// A canvas grid's rows and, for one row, its first cell's screen rectangle:
// "row\t<variable>\t<row value>" each, "caption" (the caption bar above the
// grid, where the person takes the window), then "rect" and, on a grid with
// an operation column, "opcell" with that cell's rectangle.
void Rows(std::istream& args)
{
    std::string strVarText;
    args >> strVarText;
    const CString strVar(strVarText.c_str());
    const CString strRow(appfixture::RestOfLine(args).c_str());
    CBusObjWnd* pGrid = CanvasGrid(strVar);
    if (pGrid == nullptr)
        return;
    for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow)
        Note("row", strVar + "\t" + pGrid->GetRowValue(nRow));
    CRect window;
    pGrid->GetWindowRect(&window);
    appfixture::NoteRect("caption", static_cast<int>(window.left), static_cast<int>(window.top),
                         static_cast<int>(window.Width()), CBusObjWnd::FrameWidth() + CBusObjWnd::CaptionHeight());
    const long nFound = strRow.IsEmpty() ? -1 : pGrid->FindRowByValue(strRow);
    QWidget* pTable = pGrid->GetGridWidget();
    if (nFound < 1 || pTable == nullptr)
        return;
    appfixture::NoteGridCell("rect", *pGrid, static_cast<ROWCOL>(nFound), 1);
    // The row's operation cell (column 3 of a destination grid).
    if (pGrid->GetColCount() >= 3)
        appfixture::NoteGridCell("opcell", *pGrid, static_cast<ROWCOL>(nFound), 3);
}

// Where tab n of the main window's tab strip shows.
void TabRect(std::istream& args)
{
    int nIndex = -1;
    args >> nIndex;
    CMainFrame* pFrame = MainFrame();
    appfixture::NoteTabRect("tabrect", pFrame != nullptr ? pFrame->GetTabWnd().GetTabControl() : nullptr, nIndex);
}

// Where the first cell of a test grid's row shows (the input grid, or the
// result grid for "result").
void TestRow(std::istream& args)
{
    std::string strGrid;
    args >> strGrid;
    const CString strRow(appfixture::RestOfLine(args).c_str());
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return;
    CZTGridWndPlus* pGrid = nullptr;
    if (strGrid == "result") {
        if (CTestDestView* pView = pFrame->GetTestDestView())
            pGrid = &pView->m_grid;
    } else if (CTestSrcView* pView = pFrame->GetTestSrcView()) {
        pGrid = &pView->m_grid;
    }
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr)
        return;
    const long nFound = pGrid->FindRowByValue(strRow);
    QWidget* pTable = pGrid->GetGridWidget();
    if (nFound < 1 || pTable == nullptr || !pTable->isVisible())
        return;
    appfixture::NoteGridCell("testrow", *pGrid, static_cast<ROWCOL>(nFound), 1);
}

// The part of a widget that shows inside its window: empty when it or a
// window around it is hidden.
QRect ShownRect(const QWidget* pWidget)
{
    if (pWidget == nullptr || !pWidget->isVisible())
        return QRect();
    const QWidget* pWindow = pWidget->window();
    const QRect inWindow(pWidget->mapTo(pWindow, QPoint(0, 0)), pWidget->size());
    QRect shown = inWindow & pWindow->rect();
    for (const QWidget* pParent = pWidget->parentWidget(); pParent != nullptr && pParent != pWindow;
         pParent = pParent->parentWidget())
        shown &= QRect(pParent->mapTo(pWindow, QPoint(0, 0)), pParent->size());
    return shown;
}

// "pane\t<row> <col>\t<width> <height>" of each pane of a splitter (a nested
// splitter's panes under the row and column of the pane that holds it:
// "<row> <col>.<row> <col>").
void NoteSplitterPanes(CWnd* pPage, const CString& strPrefix)
{
    auto* pSplitter = dynamic_cast<CSplitterWnd*>(pPage);
    if (pSplitter == nullptr)
        return;
    for (int nRow = 0; nRow < pSplitter->GetRowCount(); ++nRow) {
        for (int nCol = 0; nCol < pSplitter->GetColumnCount(); ++nCol) {
            CWnd* pPane = pSplitter->GetPane(nRow, nCol);
            if (pPane == nullptr || pPane->GetWidget() == nullptr)
                continue;
            CString strPlace;
            strPlace.Format("%s%d %d", strPrefix.GetString(), nRow, nCol);
            const QRect shown = ShownRect(pPane->GetWidget());
            CString strSize;
            strSize.Format("\t%d %d", shown.width(), shown.height());
            Note("pane", strPlace + strSize);
            NoteSplitterPanes(pPane, strPlace + ".");
        }
    }
}

// What the workspace shows, each as much of it as lies inside the main
// window: "workspace\t<shown 0|1>\t<width> <height>" of the tab window, the
// panes of the active tab's splitter, and "output\t<shown 0|1>\t<width>
// <height>" of the output window.
void Workspace(std::istream&)
{
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return;
    const auto noteWidget = [](const char* pszKind, const QWidget* pWidget) {
        const QRect shown = ShownRect(pWidget);
        CString strText;
        strText.Format("%d\t%d %d", shown.isEmpty() ? 0 : 1, shown.width(), shown.height());
        Note(pszKind, strText);
    };
    noteWidget("workspace", pFrame->GetTabWnd().GetWidget());
    CWnd* pPage = nullptr;
    if (pFrame->GetTabWnd().GetActiveTab(pPage) && pPage != nullptr)
        NoteSplitterPanes(pPage, CString());
    noteWidget("output", pFrame->GetOutputWnd().GetDockWidget());
}

// The open map's name and modified mark: "mapstate\t<name>\t<0|1>".
void MapState(std::istream&)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || !pDoc->m_bMapOpen)
        return;
    Note("mapstate", pDoc->GetMapName() + "\t" + (pDoc->IsModified() ? "1" : "0"));
}

// Where a control of the main window shows: "findtext" (the find bar's text)
// or "output" (the output window's text): "place\t<rect>".
void Place(std::istream& args)
{
    std::string strName;
    args >> strName;
    CMainFrame* pFrame = MainFrame();
    if (pFrame == nullptr)
        return;
    CWnd* pControl = nullptr;
    if (strName == "findtext")
        pControl = pFrame->GetFindWnd().GetControl(CFindWnd::kTextId);
    else if (strName == "output")
        pControl = &pFrame->GetOutputWnd().GetTextCtrl();
    QWidget* pWidget = pControl != nullptr && pControl->GetSafeHwnd() != nullptr ? pControl->GetWidget() : nullptr;
    if (pWidget == nullptr || !pWidget->isVisible())
        return;
    const QPoint at = pWidget->mapToGlobal(QPoint(0, 0));
    appfixture::NoteRect("place", at.x(), at.y(), pWidget->width(), pWidget->height());
}

// Where cell (row, column) of a canvas grid's row shows: "cell\t<rect>".
void Cell(std::istream& args)
{
    std::string strVar;
    unsigned int nCol = 0;
    args >> strVar >> nCol;
    const CString strRow(appfixture::RestOfLine(args).c_str());
    CBusObjWnd* pGrid = CanvasGrid(CString(strVar.c_str()));
    QWidget* pTable = pGrid != nullptr ? pGrid->GetGridWidget() : nullptr;
    const long nFound = pTable != nullptr ? pGrid->FindRowByValue(strRow) : -1;
    if (nFound < 1 || nCol < 1 || nCol > pGrid->GetColCount())
        return;
    appfixture::NoteGridCell("cell", *pGrid, static_cast<ROWCOL>(nFound), static_cast<ROWCOL>(nCol));
}

const appfixture::Verb kVerbs[] = {
    {"copykey", &CopyKey},
    {"testscreens", &TestScreens},
    {"open", &Open},
    {"tab", &Tab},
    {"map", &Map},
    {"rows", &Rows},
    {"tabrect", &TabRect},
    {"testrow", &TestRow},
    {"workspace", &Workspace},
    {"mapstate", &MapState},
    {"place", &Place},
    {"cell", &Cell},
};

} // namespace

const appfixture::ProgramFixture kFixture{"MAPWRIGHT", kVerbs, std::size(kVerbs), appfixture::NoteMainWindow};

} // namespace mapwright::apptest
