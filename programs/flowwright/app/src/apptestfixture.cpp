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
    {"windows", &Windows},   {"status", &Status}, {"caption", &Caption}, {"saveas", &SaveAs},
    {"savefile", &SaveFile}, {"output", &Output}, {"tree", &Tree},       {"bars", &Bars},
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
