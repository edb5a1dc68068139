// The main frame's map debugger: the commands on the document's map, the
// servant's notices queued and drained on the frame's timer, the variables
// read at a halt, the breakpoint list, the test run with its messages and
// the two watches.
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgbreakpoints.h>
#include <mapwrightclassicapp/cdlgwatch.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>

#include <mapwrightclassicdebug/debugmessages.h>
#include <mapwrightclassicdebug/watchcontent.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/crzrtedebugcontextinfo.h>
#include <utilsprior/resourcedll.h>

#include <vector>

namespace mapwrightclassic {

namespace {

// Null when no document is active or the active one is of another class, so the commands test the
// result before they touch the map.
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

// Needs a map document and a selected attribute. With either missing the command does nothing, and
// without a canvas no selection is asked for.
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
        // Runs before the dialog is built, because the dialog works on the same controller and
        // must find it in the state this call leaves.
        m_pDebug->Forget(pDoc->Model());
        CDlgBreakpoints dlg(pDoc->Model(), *m_pDebug, this);
        dlg.DoModal();
    }
}

void CMainFrame::OnWatchMapObjects()
{
    CMapwrightclassicDoc* pDoc = MapDocOf(*this);
    CMapDebugSession* pSession = m_pDebug->Session();
    // Variables are read only at a halt. The null test stands first, since without a session there
    // is no state to ask for.
    if (pDoc == nullptr || pSession == nullptr || pSession->State() != CMapDebugSession::Halted)
        return;
    const CTestRunWorker& worker = m_pDebug->Worker();
    // The first argument sets the two watches apart: 1 here for the map's objects, 2 for the
    // returned ones. Both take the calling context and verb from the test run's worker.
    CDlgWatch dlg(
        1, WatchMapObjects(pDoc->Model(), [pSession](const CObjMapBODef& def) { return pSession->Variable(def); }),
        worker.CallingContext(), worker.Verb(), this);
    dlg.DoModal();
}

void CMainFrame::OnDebugTestRun()
{
    if (CMapwrightclassicDoc* pDoc = MapDocOf(*this))
        m_pDebug->StartTestRun(*pDoc);
}

void CMainFrame::OnWatchReturnedObjects()
{
    const CTestRunWorker& worker = m_pDebug->Worker();
    // Held in a local for as long as the modal dialog runs. With no results the command ends
    // without opening a watch.
    const std::vector<CString> results = worker.Results();
    if (results.empty())
        return;
    CDlgWatch dlg(2, WatchReturnedObjects(results), worker.CallingContext(), worker.Verb(), this);
    dlg.DoModal();
}

// The message carries a string resource id in wParam, not a text; the text is loaded here. Without
// an output view the line is dropped.
LRESULT CMainFrame::OnOutputString(WPARAM wParam, LPARAM)
{
    if (COutputView* pOutput = GetOutput())
        pOutput->AddLine(DllLoadString(static_cast<UINT>(wParam)));
    return 0;
}

LRESULT CMainFrame::OnTestRunDone(WPARAM, LPARAM)
{
    m_pDebug->OnTestRunDone();
    return 0;
}

// Only the debugger's timer goes to the controller; other ids must still reach the base class.
void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CDebugController::kDebugTimer)
        m_pDebug->OnTimer();
    else
        CFrameWnd::OnTimer(nIDEvent);
}

// lParam carries a pointer to the context info, so the object must still exist when the message is
// handled. Nothing is freed here; the pointer is passed on to the controller.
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
