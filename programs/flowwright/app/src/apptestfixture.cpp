#include "apptestfixture_p.h"

#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>

#include <flowwrightdiagram/cflowwrightdoc.h>

#include <afx/ctreectrl.h>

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

// Opens the diagram of the path, or brings its window to the front.
void Show(std::istream& args)
{
    const std::string strPath = appfixture::RestOfLine(args);
    Note("show", g_pApp->OpenDiagramWindow(strPath.c_str()) != nullptr ? "1" : "0");
}

const appfixture::Verb kVerbs[] = {
    {"windows", &Windows},   {"status", &Status}, {"caption", &Caption}, {"saveas", &SaveAs},
    {"savefile", &SaveFile}, {"output", &Output}, {"tree", &Tree},     {"show", &Show},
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
