#include <bowrightapp/cbowrightview.h>

#include "brtext.h"

#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cmainframe.h>

#include <bowrightappids.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/ccmdui.h>
#include <afx/winmsg.h>

#include <cstring>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

constexpr UINT kCloseCommand = 57602;
// The data manager's message that a definition was deleted: wParam the
// name's length, lParam its characters.
constexpr UINT kDeleteMessage = 10698;

} // namespace

IMPLEMENT_DYNCREATE(CBowrightView, CFormView)

BEGIN_MESSAGE_MAP(CBowrightView, CFormView)
    ON_COMMAND(kCloseCommand, OnCloseEditor)
    ON_COMMAND(ID_BR_SAVE_TO_PROJECT, OnSaveToProjectCommand)
    ON_COMMAND(ID_BR_SAVE_CURRENT, OnSaveCurrent)
    ON_COMMAND(ID_BR_SAVE_AS_CURRENT, OnSaveAsCurrent)
    ON_COMMAND(ID_BR_SAVE_ALL_VIEWS, OnSaveAllViews)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_TO_PROJECT, OnUpdateNeedsEditor)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_AS, OnUpdateNeedsEditor)
    ON_UPDATE_COMMAND_UI(ID_BR_SAVE_ALL_VIEWS, OnUpdateNeedsEditor)
    ON_MESSAGE(kDeleteMessage, OnDeleteMessage)
END_MESSAGE_MAP()

CBowrightView::CBowrightView() : CBowrightView(IDD_BR_EMPTY_VIEW) {}

CBowrightView::CBowrightView(UINT nIDTemplate) : CFormView(nIDTemplate)
{
    if (CBowrightApp* pApp = CBowrightApp::GetApp())
        m_pMainFrame = pApp->GetMainFrame();
}

CBowrightView::~CBowrightView() = default;

CBowrightDoc* CBowrightView::GetDocument() const
{
    return dynamic_cast<CBowrightDoc*>(m_pDocument);
}

CRZBusObjDef* CBowrightView::GetDefinition() const
{
    CBowrightDoc* pDoc = GetDocument();
    return pDoc != nullptr ? pDoc->GetDefinition() : nullptr;
}

void CBowrightView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (CRZBusObjDef* pDef = GetDefinition())
        m_strDefinitionName = pDef->name(static_cast<unsigned short>(0));
}

void CBowrightView::WriteGridToFile(const CString& /*strPath*/) {}

void CBowrightView::AttachDefinition(CRZBusObjDef* /*pDef*/) {}

void CBowrightView::OnCloseEditor()
{
    if (auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        pFrame->CloseWithPrompt(false, CChildFrame::kYes, true);
}

bool CBowrightView::OnSaveToProject()
{
    CRZBusObjDef* pDef = GetDefinition();
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pDef == nullptr || pApp == nullptr || !pApp->GetEditorDocuments().saveToProject)
        return false;
    srvlink2::CPointerArray modified;
    pDef->GetModifiedDependentBOs(modified);
    const char* pszProject = pDef->GetParentProject();
    const bool bSaved = pApp->GetEditorDocuments().saveToProject(pDef, pszProject != nullptr ? pszProject : "");
    if (bSaved) {
        for (INT_PTR i = 0; i < modified.GetSize(); ++i) {
            auto* pSaved = static_cast<CRZBusObjDef*>(modified[i]);
            pSaved->MakeSaved();
            if (CBowrightDoc* pShown = pApp->FindDocument(pSaved))
                pShown->SetModifiedFlag(FALSE);
        }
        if (CBowrightDoc* pDoc = GetDocument())
            pDoc->SetModifiedFlag(FALSE);
    }
    if (CBowrightDoc* pDoc = GetDocument())
        pDoc->RefreshViews();
    return bSaved;
}

void CBowrightView::OnSaveCurrent()
{
    // Connected: into the project; otherwise the local project's file save.
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr && pApp->IsConnected()) {
        PostMessage(WM_COMMAND, ID_BR_SAVE_TO_PROJECT, 0);
        return;
    }
    SendMessage(WM_COMMAND, ID_BR_SAVE_FILE, 0);
}

void CBowrightView::OnSaveAsCurrent()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    PostMessage(WM_COMMAND, pApp != nullptr && pApp->IsConnected() ? ID_BR_SAVE_AS : ID_BR_SAVE_AS_FILE, 0);
}

void CBowrightView::OnSaveAllViews()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr)
        return;
    for (CBowrightDoc* pDoc : pApp->GetOpenDocuments())
        if (CView* pView = pDoc->GetFirstView())
            pView->SendMessage(WM_COMMAND, ID_BR_SAVE_CURRENT, 0);
}

void CBowrightView::OnUpdateNeedsEditor(CCmdUI* pCmdUI)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    pCmdUI->Enable(pApp != nullptr && pApp->IsAnyEditorVisible());
}

LRESULT CBowrightView::OnDeleteMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* pszName = reinterpret_cast<const char*>(lParam);
    if (pszName == nullptr)
        return 0;
    const CString strName(pszName, static_cast<int>(::strnlen(pszName, wParam)));
    CRZBusObjDef* pDef = GetDefinition();
    if (pDef != nullptr && strName == pDef->name(static_cast<unsigned short>(0))) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->DestroyWindow();
    }
    return 0;
}

} // namespace bowright
