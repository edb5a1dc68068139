#include "apptestfixture_p.h"

#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cflowwrightmodel.h>

#include <afx/ctreectrl.h>
#include <afx/cview.h>
#include <diagramkit/odcomponent.h>

#include <istream>
#include <string>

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

const appfixture::Verb kVerbs[] = {
    {"windows", &Windows}, {"status", &Status}, {"caption", &Caption}, {"saveas", &SaveAs}, {"savefile", &SaveFile},
    {"output", &Output},   {"tree", &Tree},     {"open", &Open},       {"show", &Show},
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
