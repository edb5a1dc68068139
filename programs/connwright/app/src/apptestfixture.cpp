#include "apptestfixture_p.h"

#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>
#include <connwrightapp/cmainframe.h>

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightpropgrid/cstdpropsview.h>

#include <afx/cframewnd.h>
#include <afx/msgbox.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace connwright::apptest {

namespace {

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
        const char* pszPath = std::getenv("CONNWRIGHT_TEST_LOG");
        state.pLog = pszPath != nullptr && *pszPath != '\0' ? std::fopen(pszPath, "a") : nullptr;
    }
    return state.pLog;
}

void NoteWindows(CConnwrightApp& app)
{
    for (CConnwrightDoc* pDoc : app.GetDocuments()) {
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
void TypeStandardValue(CConnwrightApp& app, const std::string& strName, const std::string& strText)
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(app.GetMainWnd());
    auto* pFrame = pMain != nullptr ? dynamic_cast<CChildFrame*>(pMain->MDIGetActive()) : nullptr;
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
// screen shows it: "stdrow\t<name>\t<value>\t<x> <y>\t<x> <y>" per row (the
// middle of its row header and of its name cell on the screen), then
// "stdrows\t<count>".
void NoteStandardRows(CConnwrightApp& app)
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(app.GetMainWnd());
    auto* pFrame = pMain != nullptr ? dynamic_cast<CChildFrame*>(pMain->MDIGetActive()) : nullptr;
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
        Note("stdrow", strName + "\t" + strValue + "\t" + middle(nRow, 0) + "\t" + middle(nRow, 1));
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
void NoteLayout(CConnwrightApp& app)
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(app.GetMainWnd());
    auto* pFrame = pMain != nullptr ? dynamic_cast<CChildFrame*>(pMain->MDIGetActive()) : nullptr;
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

void RunCommand(CConnwrightApp& app, const std::string& strLine)
{
    std::istringstream in(strLine);
    std::string strVerb;
    in >> strVerb;
    CWnd* pMain = app.GetMainWnd();
    if (strVerb == "close") {
        if (pMain != nullptr)
            pMain->PostMessage(WM_CLOSE, 0, 0);
    } else if (strVerb == "command") {
        unsigned int nID = 0;
        in >> nID;
        if (pMain != nullptr && nID != 0)
            pMain->SendMessage(WM_COMMAND, nID, 0);
    } else if (strVerb == "windows") {
        NoteWindows(app);
    } else if (strVerb == "stdvalue") {
        std::string strName;
        in >> strName;
        std::string strText;
        std::getline(in >> std::ws, strText);
        TypeStandardValue(app, strName, strText);
    } else if (strVerb == "layout") {
        NoteLayout(app);
    } else if (strVerb == "stdrows") {
        NoteStandardRows(app);
    } else if (strVerb == "results") {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(pMain))
            Note("results", pFrame->GetResultsView().GetText());
    } else if (strVerb == "menubar") {
        // The titles the main window's menu bar shows.
        CString strLine;
        auto* pFrame = dynamic_cast<CFrameWnd*>(pMain);
        if (QMainWindow* pWindow = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr)
            for (QAction* pAction : pWindow->menuBar()->actions())
                if (pAction->isVisible())
                    strLine += (strLine.IsEmpty() ? "" : "\t") + CString(pAction->text().toUtf8().constData());
        Note("menubar", strLine);
    } else if (strVerb == "modal") {
        // The modal box in front: its kind and title.
        QWidget* pModal = QApplication::activeModalWidget();
        Note("modal", pModal == nullptr ? CString("none")
                                        : CString(pModal->metaObject()->className()) + "\t" +
                                              CString(pModal->windowTitle().toUtf8().constData()));
    } else if (strVerb == "render") {
        std::string strPath;
        in >> strPath;
        if (pMain != nullptr && pMain->GetWidget() != nullptr && !strPath.empty())
            pMain->GetWidget()->grab().save(QString::fromStdString(strPath), "PNG");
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

void Install()
{
    if (FixtureLog() == nullptr)
        return;
    AfxSetMessageBoxHandler([](const MessageBoxRequest& request) {
        Note("box", request.text);
        return AfxGetDefaultMessageBoxAnswer(request.type);
    });
}

void Start(CConnwrightApp& app)
{
    if (FixtureLog() != nullptr)
        Note("ready", CString());
    const char* pszFd = std::getenv("CONNWRIGHT_TEST_COMMAND_FD");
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
            pNotifier->setEnabled(false);
            if (CWnd* pMain = app.GetMainWnd())
                pMain->PostMessage(WM_CLOSE, 0, 0);
            return;
        }
        pBuffer->append(chunk, static_cast<size_t>(nRead));
        for (size_t nAt = pBuffer->find('\n'); nAt != std::string::npos; nAt = pBuffer->find('\n')) {
            const std::string strLine = pBuffer->substr(0, nAt);
            pBuffer->erase(0, nAt + 1);
            QTimer::singleShot(0, [&app, strLine] { RunCommand(app, strLine); });
        }
    });
}

void Stop()
{
    FixtureState& state = State();
    delete state.pCommands;
    state.pCommands = nullptr;
    if (state.nCommandFd >= 0)
        ::close(state.nCommandFd);
    state.nCommandFd = -1;
    if (state.pLog != nullptr)
        std::fclose(state.pLog);
    state.pLog = nullptr;
}

} // namespace connwright::apptest
