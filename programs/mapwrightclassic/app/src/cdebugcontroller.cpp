#include <mapwrightclassicapp/cdebugcontroller.h>

#include <mapwrightclassicapp/cdlgtestrun.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include <mapwrightclassicdebug/debugmessages.h>

#include <mapwrightclassictools/breakpointsandcompile.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzrtedebugcontextinfo.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>

#include <afx/msgbox.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace mapwrightclassic {

CDebugController::CDebugController(CMainFrame& frame) : m_frame(frame) {}

CDebugController::~CDebugController()
{
    // The frame goes: the session's teardown repaints nothing.
    m_bGoing = true;
    StopDebugTimer();
    m_pSession.reset();
}

CMapDebugSession& CDebugController::SessionOf(CNativeMapModel& model)
{
    if (!m_pSession || m_pModel != &model) {
        m_pSession.reset(); // detaches a session of another map
        m_pSession = std::make_unique<CMapDebugSession>(model, *this);
        m_pModel = &model;
    }
    return *m_pSession;
}

void CDebugController::Forget(const CNativeMapModel& model)
{
    if (m_pSession && m_pModel != &model) {
        m_pSession.reset();
        m_pModel = nullptr;
        StopDebugTimer();
    }
}

bool CDebugController::Attach(CMapwrightclassicDoc& doc)
{
    srvlink::CRZOrrisantMap* pMap = doc.Map().NativeMap();
    if (pMap == nullptr || pMap->m_pServer == nullptr)
        return false;
    CMapDebugSession& session = SessionOf(doc.Model());
    if (session.State() != CMapDebugSession::NoSession)
        return false;
    // The map must run compiled on the server; asked aside.
    const CString server = pMap->m_pServer->name(srvlink::RZ_NAME_FORM);
    CServerWait wait(server);
    auto pCompiled = std::make_shared<std::atomic<int>>(0);
    if (!wait.Run([pMap, pCompiled] { pCompiled->store(pMap->IsMapCompiled()); }))
        return false;
    if (!pMap->IsPersistent() || pCompiled->load() == 0) {
        if (AfxMessageBox(DllLoadString(kIdsNotCompiled), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        // The map is never stored from here: the compile is the check of
        // the mapping actions, and the map must already run compiled.
        if (!doc.CheckMappingActions() || !wait.Run([pMap, pCompiled] { pCompiled->store(pMap->IsMapCompiled()); }) ||
            pCompiled->load() == 0)
            return false;
    }
    return session.Attach(*pMap, server, m_frame.GetSafeHwnd());
}

void CDebugController::Detach()
{
    if (m_pSession)
        m_pSession->Detach();
    StopDebugTimer();
}

void CDebugController::Go()
{
    if (m_pSession && m_pSession->State() == CMapDebugSession::Halted)
        m_pSession->Go();
}

void CDebugController::StepOver()
{
    if (m_pSession && m_pSession->State() == CMapDebugSession::Halted)
        m_pSession->StepOver();
}

void CDebugController::ToggleBreakpoint(CNativeMapModel& model, CObjMapBODefAttr& attr)
{
    if (attr.m_pOwner != nullptr && attr.m_pOwner->GetRole() == SlotSource)
        return;
    SessionOf(model).ToggleBreakpoint(attr);
    UpdateViews(kHintBreakpoints);
}

void CDebugController::ClearAllBreakpoints(CNativeMapModel& model)
{
    // Each breakpoint cleared on the server (attached) and its mark taken
    // away; the run goes on without them.
    CMapDebugSession& session = SessionOf(model);
    for (CObjMapBODefAttr* pAttr : BreakpointAttributes(model))
        session.ToggleBreakpoint(*pAttr);
    UpdateViews(kHintBreakpoints);
}

bool CDebugController::StartTestRun(CMapwrightclassicDoc& doc)
{
    srvlink::CRZOrrisantMap* pMap = doc.Map().NativeMap();
    if (pMap == nullptr || m_worker.IsRunning())
        return false;
    CNativeMapModel& model = doc.Model();
    Forget(model);
    CString destinationType;
    CStringArray inputs;
    // The types offered: the server's definitions, and those of the map's
    // slots it does not list.
    std::vector<CString> types;
    if (CStringList* pNames = srvlink::CDataManager::InitInstance()->RefreshBONames(0))
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
            types.push_back(pNames->GetNext(pos));
    for (CBusObjWindowData* pWindow : model.m_windows) {
        CObjMapBODef* pDef = pWindow != nullptr ? pWindow->m_pDef : nullptr;
        if (pDef == nullptr)
            continue;
        if (pDef->GetRole() != SlotTemporary && std::find(types.begin(), types.end(), pDef->GetName()) == types.end())
            types.push_back(pDef->GetName());
        if (pDef->GetRole() == SlotDestination && destinationType.IsEmpty())
            destinationType = pDef->GetName();
        if (pDef->GetRole() != SlotSource)
            continue;
        BusinessObject* pObject = m_objects.Get(*pDef, true);
        if (pObject == nullptr) {
            AfxMessageBox(DllLoadString(kIdsNoTestObject), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        inputs.Add(StringFormOf(*pObject));
    }
    CDlgTestRun dlg(&m_frame, std::move(types));
    dlg.m_strType = destinationType;
    if (dlg.DoModal() != IDOK)
        return false;
    return m_worker.Start(*pMap, inputs, dlg.m_strInputForm, dlg.m_strContext, m_frame.GetSafeHwnd());
}

void CDebugController::OnTestRunDone()
{
    m_worker.Finish();
    if (m_pSession)
        m_pSession->EndTestRun();
    UpdateViews(kHintBreakpoints);
}

void CDebugController::OnDebugEvent(srvlink2::CRZRTEDebugContextInfo* pContext)
{
    if (m_pSession)
        m_pSession->QueueContext(pContext);
    else
        delete pContext;
}

void CDebugController::OnTimer()
{
    if (m_pSession)
        m_pSession->TimerStep();
    else
        StopDebugTimer();
}

void CDebugController::OnRefreshInputs()
{
    if (m_pSession)
        m_pSession->RefreshVariables();
    UpdateViews(0);
}

void CDebugController::UpdateViews(int)
{
    if (m_bGoing)
        return;
    if (CMapwrightclassicView* pCanvas = m_frame.GetCanvas())
        pCanvas->Invalidate();
}

void CDebugController::ShowRow(CObjMapBODefAttr&)
{
    // Every row of a window shows on the canvas; the repaint marks it.
    UpdateViews(kHintBreakpoints);
}

void CDebugController::RequestRefreshInputs()
{
    if (m_bGoing)
        return;
    m_frame.PostMessage(WM_MWC_REFRESHINPUTS);
}

void CDebugController::VariablesChanged()
{
    if (!m_bGoing)
        CMainFrame::RefreshInstanceEditors();
}

void CDebugController::StartDebugTimer()
{
    if (!m_bTimer && m_frame.GetSafeHwnd() != nullptr)
        m_bTimer = m_frame.SetTimer(kDebugTimer, kDebugTimerMs, nullptr) != 0;
}

void CDebugController::StopDebugTimer()
{
    if (m_bTimer && m_frame.GetSafeHwnd() != nullptr)
        m_frame.KillTimer(kDebugTimer);
    m_bTimer = false;
}

} // namespace mapwrightclassic
