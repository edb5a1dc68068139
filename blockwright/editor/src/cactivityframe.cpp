// A first frame of a fragment: a plain frame whose client area is the Java
// view, keeping the active tab, the display mode and the close protocol so
// that the session, the fragments and the document work. The docking frame
// with its tab window, panes, toolbars and status bar replaces this file
// (and may change the base class to the toolkit's frame); the members the
// header declares stay.
#include <blockwright/cactivityframe.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitydoctemplate.h>
#include <blockwright/cjavaview.h>
#include <blockwright/serveraccess.h>

#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

IMPLEMENT_DYNCREATE(CActivityFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CActivityFrame, CFrameWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
    ON_MESSAGE(WM_AE_TABCHANGING, OnTabChanging)
    ON_MESSAGE(WM_AE_SAVEDATA, OnSaveData)
END_MESSAGE_MAP()

CActivityFrame::CActivityFrame() = default;

CActivityFrame::~CActivityFrame() = default;

BOOL CActivityFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext == nullptr)
        return TRUE;
    CCreateContext context = *pContext;
    context.m_pNewViewClass = RUNTIME_CLASS(CJavaView);
    m_pJavaView = dynamic_cast<CJavaView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
    return m_pJavaView != nullptr;
}

void CActivityFrame::SetDisplayMode(int nMode)
{
    if (nMode == 1 || nMode == 2)
        m_nDisplayMode = nMode;
}

void CActivityFrame::ShowFrame()
{
    ShowWindow(SW_SHOW);
    m_nShown = SW_SHOW;
}

int CActivityFrame::GetActiveTab() const
{
    return m_nActiveTab;
}

bool CActivityFrame::ActivateTab(int nTab)
{
    if (nTab != TAB_GRAPHICAL && nTab != TAB_JAVA)
        return false;
    if (nTab == TAB_GRAPHICAL && !m_bGraphicalTabEnabled)
        return false;
    if (nTab == m_nActiveTab)
        return true;
    if (const_cast<CActivityFrame*>(this)->SendMessage(WM_AE_TABCHANGING, static_cast<WPARAM>(m_nActiveTab),
                                                       static_cast<LPARAM>(nTab)) != 0)
        return false;
    m_nActiveTab = nTab;
    return true;
}

void CActivityFrame::EnableGraphicalTab(bool bEnable)
{
    m_bGraphicalTabEnabled = bEnable;
    if (!bEnable)
        m_nActiveTab = TAB_JAVA;
}

void CActivityFrame::SelectStartTab()
{
    ActivateTab(IsServerConnected() ? TAB_GRAPHICAL : TAB_JAVA);
}

bool CActivityFrame::QueryClose()
{
    if (m_bInPrintPreview)
        return true;
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc != nullptr && !pDoc->SaveModifiedPrompt(true))
        return false;
    CWnd* pHost = pDoc != nullptr ? pDoc->GetHostWnd() : nullptr;
    if (pHost != nullptr) {
        const CString name = pDoc->GetFragmentName();
        if (pHost->SendMessage(WM_AE_QUERYCLOSE, reinterpret_cast<WPARAM>(name.GetString()), 0) == 1)
            return false;
    }
    return true;
}

bool CActivityFrame::CloseFrame(bool)
{
    if (m_bInPrintPreview || m_bDestroyOnClose) {
        DestroyWindow();
    } else {
        ShowWindow(SW_HIDE);
        if (CActivityDoc* pDoc = GetActivityDoc()) {
            if (CWnd* pHost = pDoc->GetHostWnd()) {
                const CString name = pDoc->GetFragmentName();
                pHost->SendMessage(WM_AE_CLOSED, reinterpret_cast<WPARAM>(name.GetString()), 0);
            }
            pDoc->CloseFragment();
        }
    }
    return true;
}

BOOL CActivityFrame::DestroyWindow()
{
    CActivityDoc* pDoc = GetActivityDoc();
    CWnd* pHost = pDoc != nullptr && pDoc->HasFragment() ? pDoc->GetHostWnd() : nullptr;
    const CString name = pDoc != nullptr ? pDoc->GetFragmentName() : CString();
    if (pDoc != nullptr && pDoc->HasFragment()) {
        if (pHost != nullptr)
            pHost->SendMessage(WM_AE_CLOSED, reinterpret_cast<WPARAM>(name.GetString()), 0);
        pDoc->CloseFragment();
    }
    if (auto* pTemplate = pDoc != nullptr ? dynamic_cast<CActivityDocTemplate*>(pDoc->GetDocTemplate()) : nullptr;
        pTemplate != nullptr && pTemplate->GetFrame() == this)
        pTemplate->SetFrame(nullptr);
    m_pJavaView = nullptr;
    return CFrameWnd::DestroyWindow();
}

CPropertiesGrid* CActivityFrame::GetPropertiesGrid() const
{
    return nullptr;
}

CCanvasView* CActivityFrame::GetCanvasView() const
{
    return nullptr;
}

CChoiceView* CActivityFrame::GetChoiceView() const
{
    return nullptr;
}

CJavaView* CActivityFrame::GetJavaView() const
{
    return m_pJavaView;
}

void CActivityFrame::FocusCanvas() {}

void CActivityFrame::PostPaneInit() {}

CActivityDoc* CActivityFrame::GetActivityDoc() const
{
    return m_pJavaView != nullptr ? m_pJavaView->GetActivityDoc() : nullptr;
}

void CActivityFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = LoadResString(IDS_BLOCKWRIGHT);
    CActivityDoc* pDoc = GetActivityDoc();
    if (bAddToTitle && pDoc != nullptr && !pDoc->GetTitle().IsEmpty())
        title += " - " + pDoc->GetTitle();
    SetWindowText(title);
}

void CActivityFrame::OnClose()
{
    if (QueryClose())
        CloseFrame(false);
}

LRESULT CActivityFrame::OnSetZoom(WPARAM wParam, LPARAM)
{
    const int nZoom = static_cast<int>(wParam);
    if (nZoom < 20 || nZoom > 400) {
        AfxMessageBox(LoadResString(IDS_ZOOM_RANGE), MB_ICONINFORMATION);
        return 0;
    }
    return 1;
}

LRESULT CActivityFrame::OnTabChanging(WPARAM wParam, LPARAM lParam)
{
    if (wParam == TAB_GRAPHICAL && lParam == TAB_JAVA) {
        CActivityDoc* pDoc = GetActivityDoc();
        if (pDoc != nullptr && !pDoc->UpdateJavaFromActivity())
            return 1;
    }
    return 0;
}

LRESULT CActivityFrame::OnSaveData(WPARAM wParam, LPARAM)
{
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr || wParam == 0)
        return 0;
    return pDoc->SaveToFile(CString(reinterpret_cast<const char*>(wParam))) ? 1 : 0;
}

} // namespace blockwright
