// Relwright's document: no data of its own; the frame's closing, the
// reloading of both trees and the storage settings.
#include <relwrightapp/crelwrightdoc.h>

#include <relwrightapp/cmainframe.h>
#include <relwrightapp/crelwrightapp.h>
#include <relwrightapp/crelwrightview.h>

#include <relwrighttrees/cdlgchangeindex.h>
#include <relwrighttrees/csettingsdialog.h>

#include "relwrightres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/msgbox.h>

namespace relwright {

// The run-time class lets the framework create the document without naming its type. Both commands
// of the map share one update handler, so the storage settings and the global defaults are enabled
// and disabled together.
IMPLEMENT_DYNCREATE(CRelwrightDoc, CDocument)

BEGIN_MESSAGE_MAP(CRelwrightDoc, CDocument)
    ON_COMMAND(ID_STORAGE_SETTINGS, OnStorageSettings)
    ON_UPDATE_COMMAND_UI(ID_STORAGE_SETTINGS, OnUpdateStorageSettings)
    ON_COMMAND(ID_GLOBAL_DEFAULTS, OnGlobalDefaults)
    ON_UPDATE_COMMAND_UI(ID_GLOBAL_DEFAULTS, OnUpdateStorageSettings)
END_MESSAGE_MAP()

CRelwrightDoc::CRelwrightDoc() = default;

CRelwrightDoc::~CRelwrightDoc() = default;

// Only the first view is looked at. The result is null when there is no view or it is of another
// class, so callers test it.
CRelwrightView* CRelwrightDoc::GetView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CRelwrightView*>(GetNextView(pos)) : nullptr;
}

// The view is asked before the base class, because CanReleaseTree may save, question the person
// and refuse. A refusal ends the closing here; with no view, the base class alone decides.
BOOL CRelwrightDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    auto* pView = pFrame != nullptr ? dynamic_cast<CRelwrightView*>(pFrame->GetActiveView()) : GetView();
    // A null frame, or an active view of another class, falls back to the document's first view,
    // so that its tree is still asked.
    if (pView == nullptr)
        pView = GetView();
    if (pView != nullptr && !pView->CanReleaseTree())
        return FALSE;
    return CDocument::CanCloseFrame(pFrame);
}

BOOL CRelwrightDoc::ReloadTrees()
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    srvlink2::CRZServer* pServer = pApp != nullptr ? pApp->m_pServer : nullptr;
    try {
        srvlink2::CDataManager::InitInstance()->GetBODefs(0);
    } catch (const srvlink2::CRZException& e) {
        AfxMessageBox(e.getExceptionStr(), MB_OK | MB_ICONEXCLAMATION);
    } catch (srvlink2::ZtCommsException* e) {
        AfxMessageBox(e->getMessage(), MB_OK | MB_ICONSTOP);
        // This exception arrives as a pointer, so the handler owns it and deletes it once its
        // message has been shown.
        delete e;
    }
    // A failure above has only been told, and both trees are filled all the same. Without an
    // application object there is no palette to fill, and the relationship tree is given a null
    // server.
    if (CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr)
        pFrame->FillBOPalette(pServer);
    if (CRelwrightView* pView = GetView())
        pView->FillTree(pServer);
    return TRUE;
}

void CRelwrightDoc::OnStorageSettings()
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    CSettingsDialog dlg(pApp != nullptr ? pApp->m_pServer : nullptr, AfxGetMainWnd(), nullptr);
    dlg.DoModal();
}

void CRelwrightDoc::OnGlobalDefaults()
{
    CGlobalDefaults::EditProjectDefaults(AfxGetMainWnd());
}

// With no view the commands stay enabled; with one, they are disabled while it is editing.
void CRelwrightDoc::OnUpdateStorageSettings(CCmdUI* pCmdUI)
{
    CRelwrightView* pView = GetView();
    pCmdUI->Enable(pView == nullptr || !pView->Editing());
}

} // namespace relwright
