#include "apptestfixture_p.h"

#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdiagram/cwinoutput.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/ctreectrl.h>
#include <afx/cview.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <istream>
#include <string>
#include <vector>

namespace flowwright::apptest {

namespace {

CFlowwrightApp* g_pApp = nullptr;

void Windows(std::istream&)
{
    for (CFlowwrightDoc* pDoc : g_pApp->GetDiagramDocuments())
        Note("window", pDoc->GetTitle());
}

void Status(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        Note("status", pFrame->GetStatusText());
}

void Caption(std::istream&)
{
    CString strCaption;
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        pFrame->GetWindowText(strCaption);
    Note("caption", strCaption);
}

void SaveAs(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    Note("saveas", g_pApp->SaveAsFile(strPath.c_str()) ? "1" : "0");
}

// Save As on the server under the name, as the Save As dialog hands it over.
void SaveAsServer(std::istream& args)
{
    const std::string strName = appfixture::RestOfLine(args);
    const CString strOld = g_pApp->GetTemplateDOM().GetTemplateName();
    Note("saveasserver", g_pApp->SaveAsServerTemplate(strOld, strName.c_str()) ? "1" : "0");
}

void SaveFile(std::istream&)
{
    Note("savefile", g_pApp->SaveToFile() ? "1" : "0");
}

// "item\t<depth>\t<text>" for each item of the template bar, depth first.
void NoteItems(CTreeCtrl& tree, HTREEITEM hItem, int nDepth)
{
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        CString strLine;
        strLine.Format("%d\t", nDepth);
        Note("item", strLine + tree.GetItemText(hItem));
        NoteItems(tree, tree.GetChildItem(hItem), nDepth + 1);
    }
}

void Tree(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame()) {
        CTreeCtrl& tree = pFrame->GetTemplateBar().GetTree();
        NoteItems(tree, tree.GetRootItem(), 0);
    }
}

void Output(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame()) {
        CString strText;
        pFrame->GetOutputBar().GetEdit().GetWindowText(strText);
        Note("outputtext", strText);
    }
}

// Opens a template file as Open Template File does.
void Open(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    Note("opened", g_pApp->OpenTemplateFile(strPath.c_str(), true) ? "1" : "0");
}

// Opens the diagram of the path, or brings its window to the front, and
// paints it: "show\t1\t<symbols>\t<links>" (a service call, its link's
// child, counted with the symbols), "show\t0" when it did not open.
void Show(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    CFlowwrightDoc* pDoc = g_pApp->OpenDiagramWindow(strPath.c_str());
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
    CFlowwrightDoc* pDoc = g_pApp->FindDiagramDocument(strPath.c_str());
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
    CMainFrame* pFrame = g_pApp->GetMainFrame();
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
    CMainFrame* pFrame = g_pApp->GetMainFrame();
    if (pFrame == nullptr)
        return;
    for (CWnd* pBar : {static_cast<CWnd*>(&pFrame->GetTemplateBar()), static_cast<CWnd*>(&pFrame->GetOutputBar())}) {
        CString strLine;
        strLine.Format("%d\t%d", pBar->GetDlgCtrlID(), pBar->IsWindowVisible() ? 1 : 0);
        Note("bar", strLine);
    }
}

const appfixture::Verb kVerbs[] = {
    {"windows", &Windows},
    {"status", &Status},
    {"caption", &Caption},
    {"saveas", &SaveAs},
    {"savefile", &SaveFile},
    {"output", &Output},
    {"tree", &Tree},
    {"open", &Open},
    {"show", &Show},
    {"screen", &Screen},
    {"port", &Port},
    {"components", &Components},
    {"selection", &Selection},
    {"outputline", &OutputLine},
    {"saveasserver", &SaveAsServer},
    {"bars", &Bars},
};

} // namespace

void Install()
{
    appfixture::Install("FLOWWRIGHT");
}

void Start(CFlowwrightApp& app)
{
    g_pApp = &app;
    appfixture::Start(kVerbs);
}

void Stop()
{
    appfixture::Stop();
    g_pApp = nullptr;
}

} // namespace flowwright::apptest
