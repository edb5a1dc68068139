// The main frame's map debugger: the commands on the document's map, the
// servant's notices queued and drained on the frame's timer, the variables
// read at a halt, the breakpoint list and the watch on the map's objects.
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgbreakpoints.h>
#include <mapwrightclassicapp/cdlgwatch.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicdebug/debugmessages.h>
#include <mapwrightclassicdebug/watchcontent.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/crzrtedebugcontextinfo.h>

namespace mapwrightclassic {

namespace {

CMapwrightclassicDoc* MapDocOf(CFrameWnd& frame)
{
    return dynamic_cast<CMapwrightclassicDoc*>(frame.GetActiveDocument());
}

} // namespace

void CMainFrame::OnDebugAttach()
{
    if (CMapwrightclassicDoc* pDoc = MapDocOf(*this))
        m_pDebug->Attach(*pDoc);
}

void CMainFrame::OnDebugDetach()
{
    m_pDebug->Detach();
}

void CMainFrame::OnDebugGo()
{
    m_pDebug->Go();
}

void CMainFrame::OnDebugStepOver()
{
    m_pDebug->StepOver();
}

void CMainFrame::OnDebugToggleBreakpoint()
{
    CMapwrightclassicDoc* pDoc = MapDocOf(*this);
    CMapwrightclassicView* pCanvas = GetCanvas();
    CObjMapBODefAttr* pAttr = pCanvas != nullptr ? pCanvas->GetSelectedAttr() : nullptr;
    if (pDoc != nullptr && pAttr != nullptr)
        m_pDebug->ToggleBreakpoint(pDoc->Model(), *pAttr);
}

void CMainFrame::OnDebugBreakpoints()
{
    if (CMapwrightclassicDoc* pDoc = MapDocOf(*this)) {
        m_pDebug->Forget(pDoc->Model());
        CDlgBreakpoints dlg(pDoc->Model(), *m_pDebug, this);
        dlg.DoModal();
    }
}

void CMainFrame::OnWatchMapObjects()
{
    CMapwrightclassicDoc* pDoc = MapDocOf(*this);
    CMapDebugSession* pSession = m_pDebug->Session();
    if (pDoc == nullptr || pSession == nullptr || pSession->State() != CMapDebugSession::Halted)
        return;
    CDlgWatch dlg(
        1, WatchMapObjects(pDoc->Model(), [pSession](const CObjMapBODef& def) { return pSession->Variable(def); }),
        CString(), CString(), this);
    dlg.DoModal();
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CDebugController::kDebugTimer)
        m_pDebug->OnTimer();
    else
        CFrameWnd::OnTimer(nIDEvent);
}

LRESULT CMainFrame::OnDebugEvent(WPARAM, LPARAM lParam)
{
    m_pDebug->OnDebugEvent(reinterpret_cast<srvlink2::CRZRTEDebugContextInfo*>(lParam));
    return 0;
}

LRESULT CMainFrame::OnRefreshInputs(WPARAM, LPARAM)
{
    m_pDebug->OnRefreshInputs();
    return 0;
}

} // namespace mapwrightclassic
