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
#include <afx/csplitterwnd.h>
#include <afx/cmodalscript.h>
#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/sec3dtabwnd.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QObject>
#include <QSocketNotifier>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace mapwright::apptest {

namespace {

// What the fixture holds from start-up to exit (Stop frees it).
struct FixtureState {
    FILE* pLog = nullptr;
    bool bLogOpened = false;
    QSocketNotifier* pCommands = nullptr;
    int nCommandFd = -1;
};

FixtureState& State()
{
    static FixtureState state;
    return state;
}

FILE* FixtureLog()
{
    FixtureState& state = State();
    if (!state.bLogOpened) {
        state.bLogOpened = true;
        const char* pszPath = std::getenv("MAPWRIGHT_TEST_LOG");
        state.pLog = pszPath != nullptr && *pszPath != '\0' ? std::fopen(pszPath, "a") : nullptr;
    }
    return state.pLog;
}

void CloseMainWindow(CMapwrightApp& app)
{
    if (CWnd* pMain = app.GetMainWnd())
        pMain->PostMessage(WM_CLOSE, 0, 0);
}

// The options sheet through its real pages: the key page's Copy list set to
// item nIndex (below 0: left as the sheet showed it), then OK.
void ChangeCopyKey(CMapwrightApp& app, int nIndex)
{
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
    if (CWnd* pMain = app.GetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
    Note("keys", CString(std::to_string(app.m_keyMap[KEY_COPY]).c_str()));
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
void NoteTestScreens(CMapwrightApp& app)
{
    CMainFrame* pFrame = app.GetMainFrame();
    if (pFrame == nullptr)
        return;
    Note("tab", CString(std::to_string(pFrame->GetActiveTab()).c_str()));
    if (CTestSrcView* pInput = pFrame->GetTestSrcView())
        NoteGridRows("input", pInput->m_grid, 3);
    if (CTestDestView* pResult = pFrame->GetTestDestView())
        NoteGridRows("result", pResult->m_grid, 3);
}

// Writes "painted" once the first paint of the main window has been
// delivered: the paint of any widget of that window starts a pass that paints
// the whole window and flushes it, and the note is posted from it, so it comes
// after the pass, not at show. It is posted ahead of the calls of ordinary
// priority that the same paint posts (the program's start-up goes on from
// there), and after what was posted before.
class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Paint || m_bSeen || !pObject->isWidgetType())
            return false;
        CWnd* pMain = AfxGetMainWnd();
        if (pMain == nullptr || pMain->GetWidget() == nullptr ||
            static_cast<QWidget*>(pObject)->window() != pMain->GetWidget())
            return false;
        m_bSeen = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        return false;
    }
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::User)
            return QObject::event(pEvent);
        Note("painted", CString());
        qApp->removeEventFilter(this);
        deleteLater();
        return true;
    }

private:
    bool m_bSeen = false;
};

// The map file imported as File > Import does, the window repainted with
// what the import laid out, then "opened\t<1 or 0> <operations>".
void OpenMapFile(const std::string& strProject, const std::string& strPath)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    const bool bOpened = pDoc != nullptr && pDoc->ImportMapFile(strPath.c_str(), strProject.c_str());
    QCoreApplication::sendPostedEvents();
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->GetWidget() != nullptr)
        pMain->GetWidget()->repaint();
    CString strResult;
    strResult.Format("%d %d", bOpened ? 1 : 0, pDoc != nullptr ? static_cast<int>(pDoc->GetOperations().GetSize()) : 0);
    Note("opened", strResult);
}

// The main window as it is drawn now, saved as a PNG file: "picture\t1" when
// it was written, "picture\t0" when not.
void SavePicture(const std::string& strPath)
{
    CWnd* pMain = AfxGetMainWnd();
    QWidget* pWidget = pMain != nullptr ? pMain->GetWidget() : nullptr;
    const bool bSaved =
        pWidget != nullptr && !strPath.empty() && pWidget->grab().save(QString::fromStdString(strPath), "PNG");
    Note("picture", bSaved ? "1" : "0");
}

// The open map: "<project>\t<map>\t<variables>\t<operations>", or "none".
void NoteOpenMap()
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

// The window that has the keyboard: "active\t<title>\t<class of the focus widget>".
void NoteActiveWindow()
{
    QWidget* pActive = QApplication::activeWindow();
    QWidget* pFocus = QApplication::focusWidget();
    const QString title = pActive != nullptr ? pActive->windowTitle() : QString();
    const char* pszFocus = pFocus != nullptr ? pFocus->metaObject()->className() : "";
    Note("active", CString(title.toUtf8().constData()) + "\t" + pszFocus);
}

// A canvas grid's rows and, for one row, its first cell's screen rectangle:
// "row\t<variable>\t<row value>" each, then "rect\t<left> <top> <width> <height>"
// and, on a grid with an operation column, "opcell" with that cell's rectangle.
void NoteCanvasRows(CMapwrightApp& app, const CString& strVar, const CString& strRow)
{
    CMainFrame* pFrame = app.GetMainFrame();
    CDiagView* pCanvas = pFrame != nullptr ? pFrame->GetDiagView() : nullptr;
    CBusObjWnd* pGrid = pCanvas != nullptr ? pCanvas->GetBusObjWnd(strVar) : nullptr;
    if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr)
        return;
    for (ROWCOL nRow = 1; nRow <= pGrid->GetRowCount(); ++nRow)
        Note("row", strVar + "\t" + pGrid->GetRowValue(nRow));
    // The caption bar above the grid, where the person takes the window.
    CRect window;
    pGrid->GetWindowRect(&window);
    CString strCaption;
    strCaption.Format("%d %d %d %d", static_cast<int>(window.left), static_cast<int>(window.top),
                      static_cast<int>(window.Width()), CBusObjWnd::FrameWidth() + CBusObjWnd::CaptionHeight());
    Note("caption", strCaption);
    const long nFound = strRow.IsEmpty() ? -1 : pGrid->FindRowByValue(strRow);
    QWidget* pTable = pGrid->GetGridWidget();
    if (nFound < 1 || pTable == nullptr)
        return;
    // The cell's rectangle is in the grid table's coordinates (below the
    // caption, inside the frame).
    const CRect cell = pGrid->CalcRectFromRowCol(static_cast<ROWCOL>(nFound), 1);
    const QPoint at = pTable->mapToGlobal(QPoint(cell.left, cell.top));
    CString strRect;
    strRect.Format("%d %d %d %d", at.x(), at.y(), static_cast<int>(cell.Width()), static_cast<int>(cell.Height()));
    Note("rect", strRect);
    // The row's operation cell (column 3 of a destination grid).
    if (pGrid->GetColCount() >= 3) {
        const CRect op = pGrid->CalcRectFromRowCol(static_cast<ROWCOL>(nFound), 3);
        const QPoint opAt = pTable->mapToGlobal(QPoint(op.left, op.top));
        strRect.Format("%d %d %d %d", opAt.x(), opAt.y(), static_cast<int>(op.Width()), static_cast<int>(op.Height()));
        Note("opcell", strRect);
    }
}

// Where an item of a list in the active window shows on the screen: the
// first item whose text is the text, "item\t<left> <top> <width> <height>".
void NoteListItem(const QString& text)
{
    QWidget* pActive = QApplication::activeWindow();
    if (pActive == nullptr)
        return;
    for (QAbstractItemView* pView : pActive->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* pModel = pView->model();
        if (pModel == nullptr || !pView->isVisible())
            continue;
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            for (int nCol = 0; nCol < pModel->columnCount(); ++nCol) {
                const QModelIndex index = pModel->index(nRow, nCol);
                if (pModel->data(index).toString() != text)
                    continue;
                const QRect rect = pView->visualRect(index);
                const QPoint at = pView->viewport()->mapToGlobal(rect.topLeft());
                CString strRect;
                strRect.Format("%d %d %d %d", at.x(), at.y(), rect.width(), rect.height());
                Note("item", strRect);
                return;
            }
        }
    }
}

// Where a visible push button of the main window with that text (its
// mnemonic mark left out) shows: "button\t<left> <top> <width> <height>".
void NoteButton(const QString& text)
{
    CWnd* pMain = AfxGetMainWnd();
    QWidget* pTop = pMain != nullptr ? pMain->GetWidget() : nullptr;
    if (pTop == nullptr)
        return;
    for (QAbstractButton* pButton : pTop->findChildren<QAbstractButton*>()) {
        if (!pButton->isVisible() || pButton->text().remove('&') != text)
            continue;
        const QPoint at = pButton->mapToGlobal(QPoint(0, 0));
        CString strRect;
        strRect.Format("%d %d %d %d", at.x(), at.y(), pButton->width(), pButton->height());
        Note("button", strRect);
        return;
    }
}

// Where tab n of the main window's tab strip shows: "tabrect\t<left> <top>
// <width> <height>".
void NoteTabRect(CMapwrightApp& app, int nIndex)
{
    CMainFrame* pFrame = app.GetMainFrame();
    SEC3DTabControl* pTabs = pFrame != nullptr ? pFrame->GetTabWnd().GetTabControl() : nullptr;
    CRect rect;
    if (pTabs == nullptr || !pTabs->IsWindowVisible() || !pTabs->GetItemRect(nIndex, &rect))
        return;
    pTabs->ClientToScreen(&rect);
    CString strRect;
    strRect.Format("%d %d %d %d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                   static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
    Note("tabrect", strRect);
}

// Where the first cell of a test grid's row shows (the input grid, or the
// result grid for "result"): "testrow\t<left> <top> <width> <height>".
void NoteTestRow(CMapwrightApp& app, const std::string& strGrid, const CString& strRow)
{
    CMainFrame* pFrame = app.GetMainFrame();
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
    const CRect cell = pGrid->CalcRectFromRowCol(static_cast<ROWCOL>(nFound), 1);
    const QPoint at = pTable->mapToGlobal(QPoint(cell.left, cell.top));
    CString strRect;
    strRect.Format("%d %d %d %d", at.x(), at.y(), static_cast<int>(cell.Width()), static_cast<int>(cell.Height()));
    Note("testrow", strRect);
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

// What the workspace shows, each as much of it as lies inside the main
// window: "workspace\t<shown 0|1>\t<width> <height>" of the tab window, "pane\t<row> <col>\t<width> <height>" of each pane of the
// active tab's splitter (a nested splitter's panes under the row and column
// of the pane that holds it: "<row> <col>.<row> <col>"), and
// "output\t<shown 0|1>\t<width> <height>" of the output window.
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

void NoteWorkspace(CMapwrightApp& app)
{
    CMainFrame* pFrame = app.GetMainFrame();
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

// The texts the main window shows in its labels, each with whether it is
// drawn whole: "label\t<1 whole | 0 cut>\t<text>". A label is cut when its
// text needs more room than it has, or when it reaches out of a window
// around it.
void NoteLabels()
{
    CWnd* pMain = AfxGetMainWnd();
    QWidget* pTop = pMain != nullptr ? pMain->GetWidget() : nullptr;
    if (pTop == nullptr)
        return;
    for (QLabel* pLabel : pTop->findChildren<QLabel*>()) {
        if (!pLabel->isVisible() || pLabel->text().isEmpty())
            continue;
        int nFlags = static_cast<int>(pLabel->alignment());
        if (pLabel->wordWrap())
            nFlags |= Qt::TextWordWrap;
        const QRect area = pLabel->contentsRect();
        // Line breaks at the end of the text draw nothing.
        QString text = pLabel->text();
        while (text.endsWith('\n'))
            text.chop(1);
        const QRect used = QFontMetrics(pLabel->font()).boundingRect(area, nFlags, text);
        bool bWhole = area.contains(used);
        const QRect inParent = pLabel->geometry();
        if (const QWidget* pParent = pLabel->parentWidget())
            bWhole = bWhole && pParent->rect().contains(inParent.topLeft() + used.topLeft()) &&
                     pParent->rect().contains(inParent.topLeft() + used.bottomRight());
        Note("label",
             CString(bWhole ? "1\t" : "0\t") + pLabel->text().replace('\n', ' ').trimmed().toUtf8().constData());
    }
}

// A push button of the active window with that text (its mnemonic mark
// left out): "dialogbutton\t<left> <top> <width> <height>".
void NoteDialogButton(const QString& text)
{
    QWidget* pActive = QApplication::activeWindow();
    if (pActive == nullptr)
        return;
    for (QAbstractButton* pButton : pActive->findChildren<QAbstractButton*>()) {
        if (!pButton->isVisible() || pButton->text().remove('&') != text)
            continue;
        const QPoint at = pButton->mapToGlobal(QPoint(0, 0));
        CString strRect;
        strRect.Format("%d %d %d %d", at.x(), at.y(), pButton->width(), pButton->height());
        Note("dialogbutton", strRect);
        return;
    }
}

// The text of the active window's control with that id: "dialogtext\t<text>".
void NoteDialogText(int nId)
{
    QWidget* pActive = QApplication::activeWindow();
    for (QWidget* pChild : pActive != nullptr ? pActive->findChildren<QWidget*>() : QList<QWidget*>()) {
        CWnd* pControl = CWnd::FromHandle(CWnd::GetHandleOf(pChild));
        if (pControl == nullptr || pControl->GetDlgCtrlID() != nId)
            continue;
        CString strText;
        pControl->GetWindowText(strText);
        Note("dialogtext", strText);
        return;
    }
}

// The cells of the active window's lists and grids, row by row:
// "cell\t<row>\t<column>\t<text>".
void NoteDialogCells()
{
    QWidget* pActive = QApplication::activeWindow();
    if (pActive == nullptr)
        return;
    for (QAbstractItemView* pView : pActive->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* pModel = pView->model();
        if (pModel == nullptr || !pView->isVisible())
            continue;
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            for (int nCol = 0; nCol < pModel->columnCount(); ++nCol) {
                CString strCell;
                strCell.Format("%d\t%d\t%s", nRow, nCol,
                               pModel->data(pModel->index(nRow, nCol)).toString().toUtf8().constData());
                Note("cell", strCell);
            }
        }
    }
}

// Where a widget shows on the screen, as "<kind>\t<left> <top> <width> <height>".
void NoteWidgetRect(const char* pszKind, const QWidget* pWidget)
{
    if (pWidget == nullptr || !pWidget->isVisible())
        return;
    const QPoint at = pWidget->mapToGlobal(QPoint(0, 0));
    CString strRect;
    strRect.Format("%d %d %d %d", at.x(), at.y(), pWidget->width(), pWidget->height());
    Note(pszKind, strRect);
}

// Where a control of the main window shows: "findtext" (the find bar's text)
// or "output" (the output window's text): "place\t<left> <top> <width> <height>".
void NotePlace(CMapwrightApp& app, const std::string& strName)
{
    CMainFrame* pFrame = app.GetMainFrame();
    if (pFrame == nullptr)
        return;
    CWnd* pControl = nullptr;
    if (strName == "findtext")
        pControl = pFrame->GetFindWnd().GetControl(CFindWnd::kTextId);
    else if (strName == "output")
        pControl = &pFrame->GetOutputWnd().GetTextCtrl();
    if (pControl != nullptr && pControl->GetSafeHwnd() != nullptr)
        NoteWidgetRect("place", pControl->GetWidget());
}

// Where cell (row, nCol) of a canvas grid's row shows: "cell\t<left> <top>
// <width> <height>".
void NoteCanvasCell(CMapwrightApp& app, const CString& strVar, ROWCOL nCol, const CString& strRow)
{
    CMainFrame* pFrame = app.GetMainFrame();
    CDiagView* pCanvas = pFrame != nullptr ? pFrame->GetDiagView() : nullptr;
    CBusObjWnd* pGrid = pCanvas != nullptr ? pCanvas->GetBusObjWnd(strVar) : nullptr;
    QWidget* pTable = pGrid != nullptr && pGrid->GetSafeHwnd() != nullptr ? pGrid->GetGridWidget() : nullptr;
    const long nFound = pTable != nullptr ? pGrid->FindRowByValue(strRow) : -1;
    if (nFound < 1 || nCol < 1 || nCol > pGrid->GetColCount())
        return;
    const CRect cell = pGrid->CalcRectFromRowCol(static_cast<ROWCOL>(nFound), nCol);
    const QPoint at = pTable->mapToGlobal(QPoint(cell.left, cell.top));
    CString strRect;
    strRect.Format("%d %d %d %d", at.x(), at.y(), static_cast<int>(cell.Width()), static_cast<int>(cell.Height()));
    Note("cell", strRect);
}

// What the widget with the keyboard holds on the caret's line (a one-line
// edit: its text): "caretline\t<class of the widget>\t<text>".
void NoteCaretLine()
{
    QWidget* pFocus = QApplication::focusWidget();
    if (pFocus == nullptr)
        return;
    QString line;
    if (const auto* pLine = qobject_cast<const QLineEdit*>(pFocus))
        line = pLine->text();
    else if (const auto* pText = qobject_cast<const QTextEdit*>(pFocus))
        line = pText->textCursor().block().text();
    else if (const auto* pPlain = qobject_cast<const QPlainTextEdit*>(pFocus))
        line = pPlain->textCursor().block().text();
    Note("caretline", CString(pFocus->metaObject()->className()) + "\t" + CString(line.toUtf8().constData()));
}

// The open map's name and modified mark: "mapstate\t<name>\t<0|1>".
void NoteMapState()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || !pDoc->m_bMapOpen)
        return;
    Note("mapstate", pDoc->GetMapName() + "\t" + (pDoc->IsModified() ? "1" : "0"));
}

void RunCommand(CMapwrightApp& app, const std::string& strLine)
{
    std::istringstream in(strLine);
    std::string strVerb;
    in >> strVerb;
    if (strVerb == "close") {
        CloseMainWindow(app);
    } else if (strVerb == "normal") {
        int x = 0, y = 0, cx = 0, cy = 0;
        in >> x >> y >> cx >> cy;
        if (CMainFrame* pFrame = app.GetMainFrame(); pFrame != nullptr && pFrame->GetMainWindow() != nullptr) {
            pFrame->GetMainWindow()->showNormal();
            pFrame->GetMainWindow()->setGeometry(x, y, cx, cy);
        }
    } else if (strVerb == "copykey") {
        int nIndex = -1;
        in >> nIndex;
        ChangeCopyKey(app, nIndex);
    } else if (strVerb == "command") {
        unsigned int nID = 0;
        in >> nID;
        if (CWnd* pMain = app.GetMainWnd(); pMain != nullptr && nID != 0)
            pMain->SendMessage(WM_COMMAND, nID, 0);
    } else if (strVerb == "testscreens") {
        NoteTestScreens(app);
    } else if (strVerb == "open") {
        std::string strProject;
        std::string strPath;
        in >> strProject >> std::ws;
        std::getline(in, strPath);
        OpenMapFile(strProject, strPath);
    } else if (strVerb == "map") {
        NoteOpenMap();
    } else if (strVerb == "tab") {
        int nIndex = -1;
        in >> nIndex;
        if (CMainFrame* pFrame = app.GetMainFrame(); pFrame != nullptr && pFrame->SetActiveTab(nIndex))
            QCoreApplication::sendPostedEvents();
    } else if (strVerb == "picture") {
        std::string strPath;
        in >> std::ws;
        std::getline(in, strPath);
        SavePicture(strPath);
    } else if (strVerb == "active") {
        NoteActiveWindow();
    } else if (strVerb == "rows") {
        std::string strVar;
        std::string strRow;
        in >> strVar;
        std::getline(in >> std::ws, strRow);
        NoteCanvasRows(app, CString(strVar.c_str()), CString(strRow.c_str()));
    } else if (strVerb == "item") {
        std::string strText;
        std::getline(in >> std::ws, strText);
        NoteListItem(QString::fromStdString(strText));
    } else if (strVerb == "button") {
        std::string strText;
        std::getline(in >> std::ws, strText);
        NoteButton(QString::fromStdString(strText));
    } else if (strVerb == "tabrect") {
        int nIndex = -1;
        in >> nIndex;
        NoteTabRect(app, nIndex);
    } else if (strVerb == "testrow") {
        std::string strGrid;
        std::string strRow;
        in >> strGrid;
        std::getline(in >> std::ws, strRow);
        NoteTestRow(app, strGrid, CString(strRow.c_str()));
    } else if (strVerb == "workspace") {
        NoteWorkspace(app);
    } else if (strVerb == "dialogbutton") {
        std::string strText;
        std::getline(in >> std::ws, strText);
        NoteDialogButton(QString::fromStdString(strText));
    } else if (strVerb == "dialogtext") {
        int nId = 0;
        in >> nId;
        NoteDialogText(nId);
    } else if (strVerb == "labels") {
        NoteLabels();
    } else if (strVerb == "cells") {
        NoteDialogCells();
    } else if (strVerb == "mapstate") {
        NoteMapState();
    } else if (strVerb == "place") {
        std::string strName;
        in >> strName;
        NotePlace(app, strName);
    } else if (strVerb == "cell") {
        std::string strVar;
        unsigned int nCol = 0;
        std::string strRow;
        in >> strVar >> nCol;
        std::getline(in >> std::ws, strRow);
        NoteCanvasCell(app, CString(strVar.c_str()), static_cast<ROWCOL>(nCol), CString(strRow.c_str()));
    } else if (strVerb == "caretline") {
        NoteCaretLine();
    } else if (strVerb == "shot") {
        // The whole screen as the person sees it, to a PNG file.
        std::string strPath;
        in >> strPath;
        if (QScreen* pScreen = QGuiApplication::primaryScreen(); pScreen != nullptr && !strPath.empty())
            pScreen->grabWindow(0).save(QString::fromStdString(strPath));
    }
    Note("done", CString(strLine.c_str()));
}

} // namespace

void Note(const char* pszKind, const CString& strText)
{
    FILE* pLog = FixtureLog();
    if (pLog == nullptr)
        return;
    CString strRest = strText;
    strRest.TrimRight("\n");
    for (;;) {
        const int nAt = strRest.Find('\n');
        const CString strLine = nAt < 0 ? strRest : strRest.Left(nAt);
        std::fprintf(pLog, "%s\t%s\n", pszKind, strLine.GetString());
        if (nAt < 0)
            break;
        strRest = strRest.Mid(nAt + 1);
    }
    std::fflush(pLog);
}

void WatchFirstPaint()
{
    if (FixtureLog() != nullptr && qApp != nullptr)
        qApp->installEventFilter(new FirstPaintWatch);
}

void Install()
{
    if (FixtureLog() == nullptr)
        return;
    WatchFirstPaint();
    AfxSetMessageBoxHandler([](const MessageBoxRequest& request) {
        Note("box", request.text);
        return AfxGetDefaultMessageBoxAnswer(request.type);
    });
}

void Start(CMapwrightApp& app)
{
    if (FixtureLog() != nullptr) {
        CMainFrame* pFrame = app.GetMainFrame();
        if (pFrame != nullptr && pFrame->GetMainWindow() != nullptr) {
            const QRect normal = pFrame->GetMainWindow()->normalGeometry();
            CString strWindow;
            strWindow.Format("%d %d %d %d %d", normal.x(), normal.y(), normal.width(), normal.height(),
                             pFrame->IsZoomed() ? 1 : 0);
            Note("window", strWindow);
        }
        Note("ready", CString());
    }
    const char* pszFd = std::getenv("MAPWRIGHT_TEST_COMMAND_FD");
    if (pszFd == nullptr || *pszFd == '\0')
        return;
    const int nFd = std::atoi(pszFd);
    auto* pNotifier = new QSocketNotifier(nFd, QSocketNotifier::Read);
    State().pCommands = pNotifier;
    State().nCommandFd = nFd;
    auto pBuffer = std::make_shared<std::string>();
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier, [&app, pNotifier, pBuffer, nFd] {
        char chunk[256];
        const ssize_t nRead = ::read(nFd, chunk, sizeof chunk);
        if (nRead <= 0) {
            // The test's end of the pipe closed: the program closes too.
            pNotifier->setEnabled(false);
            CloseMainWindow(app);
            return;
        }
        pBuffer->append(chunk, static_cast<size_t>(nRead));
        for (size_t nAt = pBuffer->find('\n'); nAt != std::string::npos; nAt = pBuffer->find('\n')) {
            const std::string strLine = pBuffer->substr(0, nAt);
            pBuffer->erase(0, nAt + 1);
            // Outside the notifier: a command may run a modal loop.
            QTimer::singleShot(0, [&app, strLine] { RunCommand(app, strLine); });
        }
    });
}

void Stop()
{
    FixtureState& state = State();
    // The notifier goes with its connection and the command buffer it holds.
    delete state.pCommands;
    state.pCommands = nullptr;
    if (state.nCommandFd >= 0)
        ::close(state.nCommandFd);
    state.nCommandFd = -1;
    if (state.pLog != nullptr)
        std::fclose(state.pLog);
    state.pLog = nullptr; // later notes go nowhere
}

} // namespace mapwright::apptest
