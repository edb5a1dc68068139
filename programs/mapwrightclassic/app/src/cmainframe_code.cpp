// The main frame's commands of the code window, of the test business
// object editor (one a slot, shared with the canvas's caption menus) and
// of the help pages, the menus they stand in, and the canvas's hooks.
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgeditbo.h>
#include <mapwrightclassicapp/cdlgexpbuilder.h>
#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <mapwrightclassicdebug/cmapdebugsession.h>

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
    pCanvas->OpenCodeWindow(pAttr);
}

CDlgEditBO* CMainFrame::GetTestObjectEditor(const CObjMapBODef* pDef)
{
    for (CDlgEditBO* pEditor : Editors())
        if (&pEditor->Definition() == pDef)
            return pEditor;
    return nullptr;
}

void CMainFrame::CloseRowWindows(CDocument* pDoc)
{
    CFrmCode::CloseAll();
    const std::vector<CDlgEditBO*> editors = Editors();
    for (CDlgEditBO* pEditor : editors)
        pEditor->DestroyWindow();
    // The test objects belong to the definitions of the map that goes.
    for (POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr; pos != nullptr;)
        if (auto* pFrame = dynamic_cast<CMainFrame*>(pDoc->GetNextView(pos)->GetParentFrame());
            pFrame != nullptr && pFrame->GetDebugger() != nullptr)
            pFrame->GetDebugger()->TestObjects().Clear();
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
    // A source slot's object is what the test run sends: it is made when
    // missing and may be loaded; another slot's is only shown.
    const int nMode = pDef->GetRole() == SlotSource ? 1 : 0;
    // Through the canvas when it shows the slot: it keeps the editor as its
    // window's, closed with the window. Its opener is this frame's: an
    // editor it could not open (the server did not answer) is not tried
    // again, which would ask the server and tell a second time.
    if (auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument())) {
        const std::vector<CBusObjWindowData*>& windows = pDoc->Model().m_windows;
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i]->m_pDef == pDef && pCanvas->GetInstanceEditor(i) == nullptr) {
                pCanvas->OpenInstanceEditor(i, nMode);
                return;
            }
    }
    OpenInstanceEditor(*pDef, nMode);
}

CDlgEditBO* CMainFrame::OpenInstanceEditor(CObjMapBODef& def, int nMode)
{
    // One editor a slot: opening again brings it forward.
    if (CDlgEditBO* pOpen = GetTestObjectEditor(&def)) {
        pOpen->ShowWindow(SW_SHOW);
        pOpen->SetFocus();
        return pOpen;
    }
    auto* pEditor = new CDlgEditBO(nMode, def, m_pDebug->TestObjects(), this);
    // The frame's debugger outlives its editors (they go with the canvas).
    CDebugController* pDebug = m_pDebug.get();
    pEditor->m_currentInstance = [pDebug](const CObjMapBODef& slot) -> BusinessObject* {
        const CMapDebugSession* pSession = pDebug->Session();
        return pSession != nullptr ? pSession->Variable(slot) : nullptr;
    };
    // The canvas is found by its handle when the editor goes: it may be
    // gone first.
    CMapwrightclassicView* pCanvas = GetCanvas();
    const HWND hCanvas = pCanvas != nullptr ? pCanvas->GetSafeHwnd() : nullptr;
    pEditor->m_onClosed = [hCanvas](CDlgEditBO* pGone) {
        std::vector<CDlgEditBO*>& editors = Editors();
        editors.erase(std::remove(editors.begin(), editors.end(), pGone), editors.end());
        if (hCanvas != nullptr && ::IsWindow(hCanvas))
            if (auto* pView = dynamic_cast<CMapwrightclassicView*>(CWnd::FromHandlePermanent(hCanvas)))
                pView->OnInstanceEditorClosed(pGone);
    };
    Editors().push_back(pEditor);
    if (!pEditor->Open()) {
        std::vector<CDlgEditBO*>& editors = Editors();
        editors.erase(std::remove(editors.begin(), editors.end(), pEditor), editors.end());
        return nullptr;
    }
    return pEditor;
}

void CMainFrame::RefreshInstanceEditors()
{
    const std::vector<CDlgEditBO*> editors = Editors();
    for (CDlgEditBO* pEditor : editors)
        if (pEditor->Mode() == 0)
            pEditor->Refresh();
}

void CMainFrame::RegisterCanvasHooks()
{
    // A deleted window's test object goes with its definition (a later
    // definition made at the same address must not find it).
    CMapwrightclassicView::SetSlotGoneHandler([](CMapwrightclassicView& view, const CObjMapBODef& def) {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(view.GetParentFrame());
            pFrame != nullptr && pFrame->GetDebugger() != nullptr)
            pFrame->GetDebugger()->TestObjects().Forget(def);
    });
    // The caption menus' Edit and View Instance open the slot's editor.
    CMapwrightclassicView::SetInstanceEditorOpener([](CMapwrightclassicView& view, size_t window, int nMode) -> CWnd* {
        auto* pFrame = dynamic_cast<CMainFrame*>(view.GetParentFrame());
        CMapwrightclassicDoc* pDoc = view.GetMapDoc();
        if (pFrame == nullptr || pDoc == nullptr || window >= pDoc->Model().m_windows.size())
            return nullptr;
        return pFrame->OpenInstanceEditor(*pDoc->Model().m_windows[window]->m_pDef, nMode);
    });
    // The map property page's build buttons: the expression builder, its
    // expression taken after OK.
    CMapwrightclassicView::SetExpressionBuilder([](CWnd* pParent, CString& expression) {
        CDlgExpBuilder dlg(pParent);
        if (dlg.DoModal() != IDOK)
            return false;
        expression = dlg.m_strExpression;
        return true;
    });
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
