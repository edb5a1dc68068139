#include "apptestfixture_p.h"

#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdiagram/cwinoutput.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/ccomppropdecision.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>

#include <blockwright/cactivityframe.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/clibrarywnd.h>

#include <afx/ctreectrl.h>
#include <afx/cview.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QPoint>
#include <QRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <istream>
#include <iterator>
#include <string>
#include <vector>

namespace flowwright::apptest {

namespace {

// The application object while the fixture runs.
CFlowwrightApp* App()
{
    return appfixture::StartedApp<CFlowwrightApp>();
}

// "window\t<title>\t<x> <y> <width> <height> <maximised>\t<width> <height>"
// a diagram window: where its frame is in the main window's workspace, and
// the workspace's size.
void Windows(std::istream&)
{
    for (CFlowwrightDoc* pDoc : App()->GetDiagramDocuments()) {
        CString strLine = pDoc->GetTitle();
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
        CWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        QWidget* pHolder =
            pFrame != nullptr && pFrame->GetWidget() != nullptr ? pFrame->GetWidget()->parentWidget() : nullptr;
        QWidget* pSpace = pHolder != nullptr ? pHolder->parentWidget() : nullptr;
        if (pSpace != nullptr) {
            const QRect at = pHolder->geometry();
            CString strPlace;
            strPlace.Format("\t%d %d %d %d %d\t%d %d", at.x(), at.y(), at.width(), at.height(),
                            pHolder->isMaximized() ? 1 : 0, pSpace->width(), pSpace->height());
            strLine += strPlace;
        }
        Note("window", strLine);
    }
}

void Status(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        Note("status", pFrame->GetStatusText());
}

void Caption(std::istream&)
{
    CString strCaption;
    if (CMainFrame* pFrame = App()->GetMainFrame())
        pFrame->GetWindowText(strCaption);
    Note("caption", strCaption);
}

void SaveAs(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    Note("saveas", App()->SaveAsFile(strPath.c_str()) ? "1" : "0");
}

// Save As on the server under the name, as the Save As dialog hands it over.
void SaveAsServer(std::istream& args)
{
    const std::string strName = appfixture::RestOfLine(args);
    const CString strOld = App()->GetTemplateDOM().GetTemplateName();
    Note("saveasserver", App()->SaveAsServerTemplate(strOld, strName.c_str()) ? "1" : "0");
}

void SaveFile(std::istream&)
{
    Note("savefile", App()->SaveToFile() ? "1" : "0");
}

void Tree(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame()) {
        CTreeCtrl& tree = pFrame->GetTemplateBar().GetTree();
        appfixture::NoteTreeItems(tree);
    }
}

void Output(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame()) {
        CString strText;
        pFrame->GetOutputBar().GetEdit().GetWindowText(strText);
        Note("outputtext", strText);
    }
}

// The output bar on the screen and whether it shows its newest line
// ("outputbar" and "outputview" lines, appfixture::NoteNewestLine).
void OutputView(std::istream&)
{
    if (CMainFrame* pFrame = App()->GetMainFrame())
        appfixture::NoteNewestLine("outputbar", pFrame->GetOutputBar(), "outputview", pFrame->GetOutputBar().GetEdit());
}

// Opens a template file as Open Template File does.
void Open(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    Note("opened", App()->OpenTemplateFile(strPath.c_str(), true) ? "1" : "0");
}

// Opens the diagram of the path, or brings its window to the front, and
// paints it: "show\t1\t<symbols>\t<links>" (a service call, its link's
// child, counted with the symbols), "show\t0" when it did not open.
void Show(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    CFlowwrightDoc* pDoc = App()->OpenDiagramWindow(strPath.c_str());
    if (pDoc == nullptr) {
        Note("show", "0");
        return;
    }
    POSITION pos = pDoc->GetFirstViewPosition();
    if (CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr)
        pView->GetWidget()->repaint();
    int nSymbols = 0;
    int nLinks = 0;
    CFlowwrightModel& model = pDoc->GetModel();
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        CODComponent* pComp = model.GetComponent(i);
        if (dynamic_cast<CODLinkComponent*>(pComp) != nullptr) {
            ++nLinks;
            for (int j = 0; j < pComp->GetChildCount(); ++j)
                nSymbols += dynamic_cast<CODSymbolComponent*>(pComp->GetChild(j)) != nullptr ? 1 : 0;
        } else if (dynamic_cast<CODSymbolComponent*>(pComp) != nullptr) {
            ++nSymbols;
        }
    }
    CString strCounts;
    strCounts.Format("1\t%d\t%d", nSymbols, nLinks);
    Note("show", strCounts);
}

// The open diagram of the path (read from args) and its view's viewport.
CFlowwrightViewport* DiagramViewport(std::istream& args, CFlowwrightDoc** ppDoc = nullptr)
{
    std::string strPath;
    args >> strPath;
    CFlowwrightDoc* pDoc = App()->FindDiagramDocument(strPath.c_str());
    if (ppDoc != nullptr)
        *ppDoc = pDoc;
    POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
    auto* pView = pos != nullptr ? dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos)) : nullptr;
    return pView != nullptr ? pView->GetViewport() : nullptr;
}

// Where a logical point of a diagram is on the screen, as a person clicks
// it: "screen\t<x>\t<y>".
void NoteScreenPoint(CFlowwrightViewport* pViewport, CPoint lp)
{
    const CPoint dp = pViewport->LPtoDP(lp);
    const QPoint global = pViewport->GetCanvas()->mapToGlobal(QPoint(dp.x, dp.y));
    CString strPoint;
    strPoint.Format("%d\t%d", global.x(), global.y());
    Note("screen", strPoint);
}

// "screen <path> <x> <y>": the screen point of a logical point of the diagram.
void Screen(std::istream& args)
{
    CFlowwrightViewport* pViewport = DiagramViewport(args);
    int x = 0;
    int y = 0;
    args >> x >> y;
    if (pViewport == nullptr)
        Note("screen", "none");
    else
        NoteScreenPoint(pViewport, CPoint(x, y));
}

// "port <path> <uid> <index>": the screen point of a symbol's port.
void Port(std::istream& args)
{
    CFlowwrightDoc* pDoc = nullptr;
    CFlowwrightViewport* pViewport = DiagramViewport(args, &pDoc);
    long nUID = 0;
    int nPort = 0;
    args >> nUID >> nPort;
    auto* pSymbol =
        pViewport != nullptr ? dynamic_cast<CODSymbolComponent*>(pDoc->GetModel().FindByUID(nUID)) : nullptr;
    if (pSymbol == nullptr || nPort < 0 || nPort >= pSymbol->GetPortCount())
        Note("screen", "none");
    else
        NoteScreenPoint(pViewport, pSymbol->GetPort(nPort)->GetCenter());
}

// "centre <path> <uid>": the screen point of the middle of a component's
// own drawing (without its label).
void Centre(std::istream& args)
{
    CFlowwrightDoc* pDoc = nullptr;
    CFlowwrightViewport* pViewport = DiagramViewport(args, &pDoc);
    long nUID = 0;
    args >> nUID;
    CODComponent* pComp = pViewport != nullptr ? pDoc->GetModel().FindByUID(nUID) : nullptr;
    if (pComp == nullptr)
        Note("screen", "none");
    else
        NoteScreenPoint(pViewport,
                        dynamic_cast<CODSymbolComponent*>(pComp) != nullptr
                            ? CFlowwrightModel::GetSymbolRect(*static_cast<CODSymbolComponent*>(pComp)).CenterPoint()
                            : pComp->GetBounds().CenterPoint());
}

// "components <path>": "component\t<uid>\t<kind>\t<label>" for each
// Flowwright component of the diagram, a service call inside its link too,
// then "components\t<count>".
void Components(std::istream& args)
{
    CFlowwrightDoc* pDoc = nullptr;
    DiagramViewport(args, &pDoc);
    int nCount = 0;
    if (pDoc != nullptr) {
        std::vector<CODComponent*> all;
        pDoc->GetModel().CollectDescendants(all);
        for (CODComponent* pComp : all) {
            auto* pZT = dynamic_cast<IZTComponent*>(pComp);
            if (pZT == nullptr)
                continue;
            CString strLine;
            strLine.Format("%ld\t%s\t%s", pZT->GetUID(), pZT->GetTypeName().GetString(), pZT->GetLabel().GetString());
            Note("component", strLine);
            ++nCount;
        }
    }
    CString strCount;
    strCount.Format("%d", nCount);
    Note("components", strCount);
}

// "selection <path>": the UIDs of the diagram's selected components.
void Selection(std::istream& args)
{
    CFlowwrightViewport* pViewport = DiagramViewport(args);
    CString strUIDs;
    if (pViewport != nullptr && pViewport->GetController() != nullptr) {
        for (CODComponent* pComp : pViewport->GetController()->GetSelection())
            if (auto* pZT = dynamic_cast<IZTComponent*>(pComp))
                strUIDs.AppendFormat("%s%ld", strUIDs.IsEmpty() ? "" : " ", pZT->GetUID());
    }
    Note("selection", strUIDs);
}

// "outputline <n>": the screen point a little into the output bar's line n
// (from 0), scrolled into view.
void OutputLine(std::istream& args)
{
    int nLine = 0;
    args >> nLine;
    CMainFrame* pFrame = App()->GetMainFrame();
    auto* pEdit =
        pFrame != nullptr ? qobject_cast<QPlainTextEdit*>(pFrame->GetOutputBar().GetEdit().GetWidget()) : nullptr;
    const QTextBlock block = pEdit != nullptr ? pEdit->document()->findBlockByNumber(nLine) : QTextBlock();
    if (!block.isValid()) {
        Note("screen", "none");
        return;
    }
    QTextCursor cursor(block);
    pEdit->setTextCursor(cursor);
    pEdit->ensureCursorVisible();
    const QRect rect = pEdit->cursorRect(cursor);
    const QPoint global = pEdit->viewport()->mapToGlobal(QPoint(rect.left() + 20, rect.center().y()));
    CString strPoint;
    strPoint.Format("%d\t%d", global.x(), global.y());
    Note("screen", strPoint);
}

// "bar\t<id>\t<1 shown, 0 hidden>" for the template bar and the output bar.
void Bars(std::istream&)
{
    CMainFrame* pFrame = App()->GetMainFrame();
    if (pFrame == nullptr)
        return;
    for (CWnd* pBar : {static_cast<CWnd*>(&pFrame->GetTemplateBar()), static_cast<CWnd*>(&pFrame->GetOutputBar())}) {
        CString strLine;
        strLine.Format("%d\t%d", pBar->GetDlgCtrlID(), pBar->IsWindowVisible() ? 1 : 0);
        Note("bar", strLine);
    }
}

// Where a widget shows on the screen: "<kind>\t<left> <top> <width> <height>".
void NoteWidget(const char* pszKind, const QWidget* pWidget)
{
    const QPoint at = pWidget->mapToGlobal(QPoint(0, 0));
    appfixture::NoteRect(pszKind, at.x(), at.y(), pWidget->width(), pWidget->height());
}

// "toolbutton <command id>": the shown toolbar button that sends the command.
void ToolButton(std::istream& args)
{
    unsigned nID = 0;
    args >> nID;
    CMainFrame* pFrame = App()->GetMainFrame();
    QWidget* pMain = pFrame != nullptr ? pFrame->GetWidget() : nullptr;
    for (QToolBar* pBar : pMain != nullptr ? pMain->findChildren<QToolBar*>() : QList<QToolBar*>()) {
        if (!pBar->isVisible())
            continue;
        for (QAction* pAction : pBar->actions()) {
            QWidget* pButton = pBar->widgetForAction(pAction);
            if (pAction->property("afxCommandId").toUInt() == nID && pButton != nullptr && pButton->isVisible()) {
                NoteWidget("toolbutton", pButton);
                return;
            }
        }
    }
}

// "control <id>": a shown control of that id, looked for in the active
// window first, then in the other shown windows.
void Control(std::istream& args)
{
    int nID = 0;
    args >> nID;
    QList<QWidget*> tops = QApplication::topLevelWidgets();
    if (QWidget* pActive = QApplication::activeWindow())
        tops.prepend(pActive);
    for (QWidget* pTop : tops) {
        if (!pTop->isVisible())
            continue;
        for (QWidget* pChild : pTop->findChildren<QWidget*>()) {
            if (!pChild->isVisible())
                continue;
            CWnd* pControl = CWnd::FromHandle(CWnd::GetHandleOf(pChild));
            if (pControl != nullptr && pControl->GetDlgCtrlID() == nID) {
                NoteWidget("control", pChild);
                return;
            }
        }
    }
}

// "branchcell <row> <column>": a cell of the decision page's branch grid
// in the node-property dialog (rows and columns from 1), and what it holds
// ("branchtext\t<text>" for "branchtext <row> <column>").
void BranchCellOrText(std::istream& args, bool bText)
{
    int nRow = 0;
    int nCol = 0;
    args >> nRow >> nCol;
    CMainFrame* pFrame = App()->GetMainFrame();
    CDlgNodeProperty* pDialog = pFrame != nullptr ? pFrame->GetNodePropertyDialog() : nullptr;
    auto* pPage = pDialog != nullptr && pDialog->GetSheet() != nullptr
                      ? dynamic_cast<CCompPropPageDecision*>(pDialog->GetSheet()->GetCompPage(kPageDecision))
                      : nullptr;
    auto* pTable = pPage != nullptr ? qobject_cast<QTableView*>(pPage->GetGrid().GetGridWidget()) : nullptr;
    if (pTable == nullptr || !pTable->isVisible() || pTable->model() == nullptr)
        return;
    const QRect rect = pTable->visualRect(pTable->model()->index(nRow - 1, nCol - 1));
    const QPoint at = pTable->viewport()->mapToGlobal(rect.topLeft());
    if (bText)
        Note("branchtext",
             pPage->GetGrid().CGridCore::GetValueRowCol(static_cast<ROWCOL>(nRow), static_cast<ROWCOL>(nCol)));
    else
        appfixture::NoteRect("branchcell", at.x(), at.y(), rect.width(), rect.height());
}

void BranchCell(std::istream& args)
{
    BranchCellOrText(args, false);
}

void BranchText(std::istream& args)
{
    BranchCellOrText(args, true);
}

// The frame of the activity open in Blockwright's editor, or null.
blockwright::CActivityFrame* EditorFrame()
{
    blockwright::CEditorProfile* pProfile = blockwright::GetEditorProfile();
    for (blockwright::CFragment* pFragment :
         pProfile != nullptr ? pProfile->GetFragments() : std::vector<blockwright::CFragment*>()) {
        blockwright::CActivityFrame* pFrame = pFragment->GetFrame();
        if (pFrame != nullptr && pFrame->IsWindowVisible())
            return pFrame;
    }
    return nullptr;
}

// The shown item of that text under hItem, depth first through open items.
HTREEITEM FindShownItem(CTreeCtrl& tree, HTREEITEM hItem, const CString& strText)
{
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        if (tree.GetItemText(hItem) == strText)
            return hItem;
        if ((tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0)
            if (HTREEITEM hFound = FindShownItem(tree, tree.GetChildItem(hItem), strText))
                return hFound;
    }
    return nullptr;
}

// "libraryitem <text>": a shown item of the editor's block library.
void LibraryItem(std::istream& args)
{
    const CString strText = appfixture::RestOfLine(args).c_str();
    blockwright::CActivityFrame* pFrame = EditorFrame();
    if (pFrame == nullptr || pFrame->GetLibraryWnd() == nullptr)
        return;
    CTreeCtrl& tree = pFrame->GetLibraryWnd()->GetTree();
    HTREEITEM hItem = FindShownItem(tree, tree.GetRootItem(), strText);
    CRect rect;
    if (hItem == nullptr || !tree.GetItemRect(hItem, &rect, TRUE))
        return;
    tree.ClientToScreen(&rect);
    appfixture::NoteRect("libraryitem", rect.left, rect.top, rect.Width(), rect.Height());
}

// "canvas": the editor's canvas on the screen.
void Canvas(std::istream&)
{
    blockwright::CActivityFrame* pFrame = EditorFrame();
    blockwright::CCanvasView* pCanvas = pFrame != nullptr ? pFrame->GetCanvasView() : nullptr;
    if (pCanvas == nullptr)
        return;
    CRect rect;
    pCanvas->GetClientRect(&rect);
    pCanvas->ClientToScreen(&rect);
    appfixture::NoteRect("canvas", rect.left, rect.top, rect.Width(), rect.Height());
}

const appfixture::Verb kVerbs[] = {
    {"windows", &Windows},
    {"status", &Status},
    {"caption", &Caption},
    {"saveas", &SaveAs},
    {"savefile", &SaveFile},
    {"output", &Output},
    {"outputview", &OutputView},
    {"tree", &Tree},
    {"open", &Open},
    {"show", &Show},
    {"screen", &Screen},
    {"port", &Port},
    {"centre", &Centre},
    {"components", &Components},
    {"selection", &Selection},
    {"outputline", &OutputLine},
    {"saveasserver", &SaveAsServer},
    {"bars", &Bars},
    {"toolbutton", &ToolButton},
    {"control", &Control},
    {"branchcell", &BranchCell},
    {"branchtext", &BranchText},
    {"libraryitem", &LibraryItem},
    {"canvas", &Canvas},
};

} // namespace

const appfixture::ProgramFixture kFixture{"FLOWWRIGHT", kVerbs, std::size(kVerbs)};

} // namespace flowwright::apptest
