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
#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace mapwrightclassic {

namespace {

// Whether the map runs compiled on its server, asked aside through
// references of the call's own, each call bounded: a call given up touches
// neither the map nor its server, which a log-off may free meanwhile. False
// when nothing was learnt: the wait gave up or the server was silent (one
// box either way). A server that refuses (no such map) says "not compiled".
bool AskCompiled(srvlink::CRZOrrisantMap& map, CServerWait& wait, bool& bCompiled)
{
    bCompiled = false;
    IdlStubs::IReposSession_ptr pSession =
        map.m_pServer != nullptr ? map.m_pServer->GetISession() : IdlStubs::IReposSession::_nil();
    if (CORBA::is_nil(pSession))
        return true;
    struct Answer {
        bool bCompiled = false;
        bool bSilent = false;
    };
    auto pAnswer = std::make_shared<Answer>();
    IdlStubs::IReposSession_var session =
        idlorb::withCallTimeout<IdlStubs::IReposSession>(pSession, CServerWait::kCallLimitMs);
    const std::string name = map.GetZTMapName().GetString();
    const std::string version = map.GetZTMapVersion().GetString();
    const bool bEnded = wait.Run([session, name, version, pAnswer] {
        try {
            IdlStubs::NativeMapName id;
            id.name = CORBA::string_dup(name.c_str());
            id.version = CORBA::string_dup(version.c_str());
            id.structureVersion = CORBA::string_dup("");
            IdlStubs::IReposNativeMapDefinition_var found = session->IgetNativeMapDefinition(id);
            IdlStubs::IReposNativeMapDefinition_var def =
                idlorb::withCallTimeout<IdlStubs::IReposNativeMapDefinition>(found.in(), CServerWait::kCallLimitMs);
            if (CORBA::is_nil(def.in()))
                return;
            IdlStubs::IReposNativeMapDLMInfo_var dlm = def->IgetDLMInterface();
            IdlStubs::IReposNativeMapDLMInfo_var bounded =
                idlorb::withCallTimeout<IdlStubs::IReposNativeMapDLMInfo>(dlm.in(), CServerWait::kCallLimitMs);
            pAnswer->bCompiled = !CORBA::is_nil(bounded.in()) && bounded->IgetIsCompiled();
        } catch (const CORBA::SystemException& e) {
            pAnswer->bSilent = idlorb::isCallTimeout(e) || CORBA::TRANSIENT::_downcast(&e) != nullptr ||
                               CORBA::COMM_FAILURE::_downcast(&e) != nullptr;
        } catch (const CORBA::Exception&) {
            // Refused: not compiled.
        }
    });
    if (!bEnded)
        return false;
    if (pAnswer->bSilent) {
        wait.TellSilent();
        return false;
    }
    bCompiled = pAnswer->bCompiled;
    return true;
}

} // namespace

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
    bool bCompiled = false;
    if (!AskCompiled(*pMap, wait, bCompiled))
        return false;
    if (!pMap->IsPersistent() || !bCompiled) {
        if (AfxMessageBox(DllLoadString(kIdsNotCompiled), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        // The map is never stored from here: the compile is the check of
        // the mapping actions, and the map must already run compiled.
        if (!doc.CheckMappingActions() || !AskCompiled(*pMap, wait, bCompiled) || !bCompiled)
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
    // The types offered: the server's definitions (read aside), and those
    // of the map's slots it does not list. A source's missing test object
    // is made from its definition's BusObjSpec, read aside as well (one
    // wait, one box at most, for all).
    CServerWait wait(pMap->m_pServer != nullptr ? pMap->m_pServer->name(srvlink::RZ_NAME_FORM) : model.m_strName);
    auto pTypes = std::make_shared<std::vector<CString>>();
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    if (!wait.Run([pDm, pTypes] {
            if (CStringList* pNames = pDm->RefreshBONames(0))
                for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;)
                    pTypes->push_back(pNames->GetNext(pos));
        }))
        return false;
    std::vector<CString> types = std::move(*pTypes);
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
        if (m_objects.Get(*pDef, false) == nullptr && !RegisterTestObjectSpec(*pDef, wait))
            return false;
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
