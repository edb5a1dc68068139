// The main frame's commands of the code window, of the test business
// object editor and of the help pages, and the menus they stand in.
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgeditbo.h>
#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <utilsprior/resourcedll.h>

#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>
#include <win/process.h>

#include <algorithm>
#include <vector>

namespace mapwrightclassic {

namespace {

// The test business object editors open, one a slot; each leaves the list
// when its window goes.
std::vector<CDlgEditBO*>& Editors()
{
    static std::vector<CDlgEditBO*> editors;
    return editors;
}

// The slot on the canvas that shows the attribute's row: its top-level
// definition.
CObjMapBODef* SlotOf(CObjMapBODefAttr& attr)
{
    CObjMapBODef* pDef = attr.m_pOwner;
    while (pDef != nullptr && pDef->m_pParentAttr != nullptr && pDef->m_pParentAttr->m_pOwner != nullptr)
        pDef = pDef->m_pParentAttr->m_pOwner;
    return pDef;
}

} // namespace

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    AddCodeCommands();
    return TRUE;
}

void CMainFrame::AddCodeCommands()
{
    CMenu* pMenu = GetMenu();
    CMenu commands;
    if (pMenu == nullptr || !commands.LoadMenu(IDR_CODE_COMMANDS))
        return;
    // Each of its menus is copied item by item into a menu of the frame's
    // own (the loaded one goes when this ends), after the frame's others.
    for (int i = 0; i < commands.GetMenuItemCount(); ++i) {
        CMenu* pSource = commands.GetSubMenu(i);
        CMenu popup;
        if (pSource == nullptr || !popup.CreatePopupMenu())
            continue;
        for (int j = 0; j < pSource->GetMenuItemCount(); ++j) {
            const UINT nId = pSource->GetMenuItemID(j);
            CString text;
            pSource->GetMenuString(static_cast<UINT>(j), text, MF_BYPOSITION);
            if (nId == 0)
                popup.AppendMenu(MF_SEPARATOR);
            else
                popup.AppendMenu(MF_STRING, nId, text);
        }
        CString caption;
        commands.GetMenuString(static_cast<UINT>(i), caption, MF_BYPOSITION);
        pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), caption);
    }
    // The menu bar shows the menu as it is now.
    SetMenu(pMenu);
}

void CMainFrame::OnCodeWindow()
{
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument());
    CMapwrightclassicView* pCanvas = GetCanvas();
    CObjMapBODefAttr* pAttr = pCanvas != nullptr ? pCanvas->GetSelectedAttr() : nullptr;
    if (pDoc == nullptr || pAttr == nullptr)
        return;
    CRect row = pCanvas->RowRect(pAttr);
    pCanvas->ClientToScreen(&row);
    CFrmCode::Open(*pAttr, *pDoc, row, this);
}

CDlgEditBO* CMainFrame::GetTestObjectEditor(const CObjMapBODef* pDef)
{
    for (CDlgEditBO* pEditor : Editors())
        if (&pEditor->Definition() == pDef)
            return pEditor;
    return nullptr;
}

void CMainFrame::CloseRowWindows()
{
    CFrmCode::CloseAll();
    const std::vector<CDlgEditBO*> editors = Editors();
    for (CDlgEditBO* pEditor : editors)
        pEditor->DestroyWindow();
}

void CMainFrame::OnEditTestObject()
{
    CMapwrightclassicView* pCanvas = GetCanvas();
    CObjMapBODefAttr* pAttr = pCanvas != nullptr ? pCanvas->GetSelectedAttr() : nullptr;
    CObjMapBODef* pDef = pAttr != nullptr ? SlotOf(*pAttr) : nullptr;
    if (pDef == nullptr) {
        AfxMessageBox(DllLoadString(IDS_EDITBO_NO_ATTRIBUTE), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // One editor a slot: opening again brings it forward.
    if (CDlgEditBO* pOpen = GetTestObjectEditor(pDef)) {
        pOpen->ShowWindow(SW_SHOW);
        pOpen->SetFocus();
        return;
    }
    // A source slot's object is what the test run sends: it is made when
    // missing and may be loaded; another slot's is only shown.
    const int nMode = pDef->GetRole() == SlotSource ? 1 : 0;
    auto* pEditor = new CDlgEditBO(nMode, *pDef, m_pDebug->TestObjects(), this);
    pEditor->m_onClosed = [](CDlgEditBO* pGone) {
        std::vector<CDlgEditBO*>& editors = Editors();
        editors.erase(std::remove(editors.begin(), editors.end(), pGone), editors.end());
    };
    Editors().push_back(pEditor);
    if (!pEditor->Open())
        Editors().pop_back();
}

bool CMainFrame::OpenHelpPage(const CString& strPage)
{
    char path[4096] = {};
    ::GetModuleFileName(nullptr, path, sizeof path);
    CString folder(path);
    folder = folder.Left(folder.ReverseFind('/') + 1);
    const CString page = folder + "Help/" + strPage;
    if (reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", page, nullptr, nullptr, SW_SHOWNORMAL)) > 32)
        return true;
    AfxMessageBox(DllLoadString(IDS_HELP_PAGE_FAILED), MB_OK);
    return false;
}

void CMainFrame::OnHelpPage()
{
    OpenHelpPage("mapwrightclassic.htm");
}

void CMainFrame::OnHelpApiPage()
{
    OpenHelpPage("mapapi.htm");
}

} // namespace mapwrightclassic
