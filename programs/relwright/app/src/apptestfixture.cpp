#include "apptestfixture_p.h"

#include <relwrightapp/cmainframe.h>
#include <relwrightapp/crelwrightapp.h>

#include <afx/ctreectrl.h>

#include <istream>

namespace relwright::apptest {

namespace {

CRelwrightApp* g_pApp = nullptr;

// "item\t<depth>\t<text>" for each item, depth first.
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
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        NoteItems(pFrame->GetTree(), pFrame->GetTree().GetRootItem(), 0);
    Note("tree", "end");
}

void Palette(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        NoteItems(pFrame->GetPalette().m_wndTree, pFrame->GetPalette().m_wndTree.GetRootItem(), 0);
    Note("palette", "end");
}

void ShowPalette(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        pFrame->ShowBOPalette();
    Note("showpalette", "1");
}

void ExpandAll(std::istream&)
{
    if (CMainFrame* pFrame = g_pApp->GetMainFrame())
        pFrame->GetTree().ExpandAll(pFrame->GetTree().GetRootItem());
    Note("expandall", "1");
}

const appfixture::Verb kVerbs[] = {
    {"expandall", &ExpandAll},
    {"tree", &Tree},
    {"palette", &Palette},
    {"showpalette", &ShowPalette},
};

} // namespace

void Install()
{
    appfixture::Install("RELWRIGHT");
}

void Start(CRelwrightApp& app)
{
    g_pApp = &app;
    appfixture::Start(kVerbs);
}

void Stop()
{
    appfixture::Stop();
    g_pApp = nullptr;
}

} // namespace relwright::apptest
