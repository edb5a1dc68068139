// The map document's test runs on the server and its debug sessions: the
// run command, starting and ending a session, Go and Step Over, the
// breakpoints that go to an attached session, and the result view's share
// of a finished run and of a breakpoint stop.
#include <mapwrightdoc/cmapwrightdoc.h>

#include "maptest_p.h"
#include "maptestres.h"
#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzrtedebugcontextinfo.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/stringmessage.h>

#include <afx/ccmdui.h>
#include <afx/cuintarray.h>
#include <afx/msgbox.h>

#include <memory>

namespace mapwright {
namespace {

// The string form of a business object; empty for none.
CString DebugStringForm(const BusinessObject* pObject)
{
    if (pObject == nullptr)
        return CString();
    std::unique_ptr<StringMessage> pMessage(pObject->toStringMessage());
    return pMessage != nullptr ? CString(pMessage->toString()) : CString();
}

} // namespace

bool CMapwrightDoc::IsDebugAttached()
{
    CZTHBXServer& server = GetServer();
    return m_bMapOpen && server.IsServerConnected() && server.IsDebugSessionActive(GetMapName());
}

CWnd* CMapwrightDoc::FindTestResultView()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->GetTestResultWnd() : nullptr;
}

void CMapwrightDoc::GetBreakpointIds(CUIntArray& ids)
{
    ids.RemoveAll();
    for (POSITION pos = m_breakpoints.GetStartPosition(); pos != nullptr;) {
        CString strDest;
        void* pValue = nullptr;
        m_breakpoints.GetNextAssoc(pos, strDest, pValue);
        if (pValue != nullptr)
            ids.Add(static_cast<UINT>(static_cast<COperationBase*>(pValue)->m_nUniqueId));
    }
}

bool CMapwrightDoc::RunTest()
{
    CZTHBXServer& server = GetServer();
    CMapwrightHost* pHost = GetMapwrightHost();
    auto fail = [] {
        DocOutputLine(TestString(IDS_TEST_RUN_FAILED));
        DocOutputLine(CString());
        return false;
    };
    if (!(m_bMapOpen && m_nMapOrigin == ORIGIN_SERVER && server.IsServerConnected()) && !DeployForTest())
        return fail();
    EndDebugging();
    if (!server.EnsureMapCompiledInServer(GetMapName())) {
        TestOutput(IDS_DEPLOY_NOT_COMPILED);
        return fail();
    }
    if (pHost != nullptr)
        pHost->CommitTestInput();
    CStringArray inputs;
    for (POSITION pos = m_testInputBOs.GetStartPosition(); pos != nullptr;) {
        CString strVar;
        void* pValue = nullptr;
        m_testInputBOs.GetNextAssoc(pos, strVar, pValue);
        if (pValue == nullptr)
            return false;
        const auto* pObject = static_cast<const BusinessObject*>(pValue);
        const CString strText = DebugStringForm(pObject);
        CString strTrace;
        strTrace.Format("\t>>> BusinessObject %s is serialized (BusinessObject->toStringMessage()->toString()):",
                        pObject->getName());
        DocTraceLine(strTrace);
        DocTraceLine(strText);
        if (const CBusObjBase* pVar = GetBusObj(strVar)) {
            if (pVar->m_nIndex >= inputs.GetSize())
                inputs.SetSize(pVar->m_nIndex + 1);
            inputs.SetAt(pVar->m_nIndex, strText);
        }
    }
    const CString strGeneric = DebugStringForm(m_pTestBO);
    if (m_pTestBO != nullptr) {
        CString strTrace;
        strTrace.Format(
            "\t>>> Generic BusinessObject %s is serialized (BusinessObject->toStringMessage()->toString()):",
            m_pTestBO->getName());
        DocTraceLine(strTrace);
        DocTraceLine(strGeneric);
    }
    CWnd* pResultView = FindTestResultView();
    CUIntArray breakpoints;
    GetBreakpointIds(breakpoints);
    m_strDebugContextId.Empty();
    m_strDebugStopDest.Empty();
    if (pHost != nullptr)
        pHost->ShowOutputWindow(true);
    TestOutput(IDS_TEST_RUN_STARTING);
    NotifyViews(CHANGE_DEBUGGER, 3, GetMapName());
    if (!server.RunTestOnServer(GetMapName(), inputs, strGeneric, m_strCallingContext, pResultView, &breakpoints))
        return fail();
    return true;
}

bool CMapwrightDoc::StartDebugging()
{
    CZTHBXServer& server = GetServer();
    const CString strMap = GetMapName();
    if (!server.MapExists(strMap) || !server.IsMapCompiledInServer(strMap)) {
        TestOutput(IDS_DEBUG_REFUSED);
        return false;
    }
    CUIntArray breakpoints;
    GetBreakpointIds(breakpoints);
    CWnd* pResultView = FindTestResultView();
    m_strDebugContextId.Empty();
    m_strDebugStopDest.Empty();
    TestOutputF(IDS_DEBUG_STARTING, {strMap});
    NotifyViews(CHANGE_DEBUGGER, 3, strMap);
    if (!server.StartDebugSession(strMap, pResultView, &breakpoints)) {
        TestOutputF(IDS_DEBUG_NOT_STARTED, {strMap});
        DocOutputLine(CString());
        return false;
    }
    TestOutputF(IDS_DEBUG_STARTED, {strMap});
    return true;
}

bool CMapwrightDoc::EndDebugging()
{
    const CString strStop = m_strDebugStopDest;
    m_strDebugContextId.Empty();
    m_strDebugStopDest.Empty();
    if (!GetServer().EndDebugSession(GetMapName()))
        return false;
    NotifyViews(CHANGE_DEBUGGER, 4, strStop);
    return true;
}

void CMapwrightDoc::OnTestRun()
{
    RunTest();
}

void CMapwrightDoc::OnStartDebug()
{
    if (PrepareDebugTarget())
        StartDebugging();
}

void CMapwrightDoc::OnDebugStop()
{
    if (IsDebugAttached() && EndDebugging())
        TestOutputF(IDS_DEBUG_STOPPED, {GetMapName()});
}

void CMapwrightDoc::OnDebugEnd()
{
    if (IsDebugAttached() && EndDebugging())
        TestOutputF(IDS_DEBUG_ENDED, {GetMapName()});
}

void CMapwrightDoc::OnDebugGo()
{
    CZTHBXServer& server = GetServer();
    const bool bGone = server.DebugGo(GetMapName(), m_strDebugContextId);
    if (!bGone) {
        DocOutputLine(TestString(IDS_DEBUG_GO_FAILED));
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->SendToDescendants(UWM_TEST_RUN_FINISHED, 0, 0);
        return;
    }
    const CString strStop = m_strDebugStopDest;
    m_strDebugStopDest.Empty();
    NotifyViews(CHANGE_DEBUGGER, 1, strStop);
}

void CMapwrightDoc::OnDebugStepOver()
{
    CZTHBXServer& server = GetServer();
    if (!server.DebugStepOver(GetMapName(), m_strDebugContextId)) {
        DocOutputLine(TestString(IDS_DEBUG_GO_FAILED));
        if (CMapwrightHost* pHost = GetMapwrightHost())
            pHost->SendToDescendants(UWM_TEST_RUN_FINISHED, 0, 0);
        return;
    }
    const CString strStop = m_strDebugStopDest;
    m_strDebugStopDest.Empty();
    NotifyViews(CHANGE_DEBUGGER, 1, strStop);
}

bool CMapwrightDoc::DebugRefreshAllDestBusObjVariable(const CString& strContextId)
{
    CZTHBXServer& server = GetServer();
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        const auto* pOut = dynamic_cast<const CBusObjOut*>(m_busObjs[i]);
        if (pOut == nullptr)
            continue;
        try {
            CString strText;
            if (!server.GetDebugVariable(GetMapName(), strContextId, pOut->m_strVarName, strText))
                strText.Empty();
            DocTraceLine("\t>>> Breakpoint event business objects from server:");
            DocTraceLine(strText);
            RegisterAllBOSpec(strText);
            if (BusinessObject* pObject = BusObjAndSpecSerializer::deSerialize(strText.GetString()))
                SetTestResultBO(pOut->m_strVarName, pObject);
        } catch (...) {
            // That variable is skipped.
        }
    }
    return true;
}

bool CMapwrightDoc::TakeTestRunResults(bool bSucceeded, const CStringArray* pResults)
{
    const CString strStop = m_strDebugStopDest;
    if (!strStop.IsEmpty())
        NotifyViews(CHANGE_DEBUGGER, 1, strStop);
    m_strDebugStopDest.Empty();
    m_strDebugContextId.Empty();
    if (!bSucceeded || pResults == nullptr || pResults->GetSize() == 0) {
        TestOutput(IDS_TEST_RUN_NO_RESULTS);
        return false;
    }
    ClearTestResultBOs();
    bool bAllRead = true;
    for (INT_PTR i = 0; i < pResults->GetSize(); ++i) {
        const CString& strText = pResults->GetAt(i);
        DocTraceLine("\t>>> Test run result business objects from server:");
        DocTraceLine(strText);
        std::unique_ptr<BusinessObject> pObject;
        try {
            RegisterAllBOSpec(strText);
            StringMessage message(strText.GetString());
            pObject = std::make_unique<BusinessObject>(message);
        } catch (...) {
            pObject.reset();
        }
        if (pObject == nullptr || pObject->getTheSpec() == nullptr || pObject->getName() == nullptr ||
            *pObject->getName() == '\0') {
            TestOutputF(IDS_TEST_RESULT_UNREADABLE, {CMiscUtils::IntToString(static_cast<int>(i))});
            bAllRead = false;
            continue;
        }
        for (INT_PTR v = 0; v < m_busObjs.GetSize(); ++v) {
            const auto* pOut = dynamic_cast<const CBusObjOut*>(m_busObjs[v]);
            if (pOut != nullptr && pOut->m_strBOType == pObject->getName() && pOut->m_nIndex == i) {
                SetTestResultBO(pOut->m_strVarName, pObject.release());
                break;
            }
        }
    }
    // A run whose results could not all be read is not shown as a success.
    TestOutput(bAllRead ? IDS_TEST_RESULTS_SHOWN : IDS_TEST_RUN_FAILED);
    return bAllRead;
}

bool CMapwrightDoc::TakeDebugBreak(const srvlink2::CRZRTEDebugContextInfo& record)
{
    const CString strOld = m_strDebugStopDest;
    if (!strOld.IsEmpty())
        NotifyViews(CHANGE_DEBUGGER, 1, strOld);
    m_strDebugContextId = record.m_strExecContext;
    NotifyViews(CHANGE_DEBUGGER, 0, m_strDebugContextId);
    COperationBase* pOperation = GetOperationByUid(static_cast<int>(record.m_lStep));
    if (pOperation == nullptr)
        return false;
    TestOutputF(IDS_TEST_STOPPED_AT, {pOperation->GetOperationName(), pOperation->m_destination.GetFullLabel()});
    m_strDebugStopDest = pOperation->GetUniqueIdentifier();
    DebugRefreshAllDestBusObjVariable(m_strDebugContextId);
    return true;
}

bool CMapwrightDoc::SetDebugBreakpoint(const CString& strDest)
{
    if (!SetBreakpoint(strDest))
        return false;
    CZTHBXServer& server = GetServer();
    if (!server.IsDebugSessionActive(GetMapName()))
        return true;
    return server.SetBreakpoint(GetMapName(), GetOperationByDest(strDest)->m_nUniqueId);
}

bool CMapwrightDoc::ClearBreakpoint(const CString& strDest)
{
    COperationBase* pOperation = GetOperationByDest(strDest);
    if (!RemoveBreakpoint(strDest))
        return false;
    CZTHBXServer& server = GetServer();
    if (pOperation == nullptr || !server.IsDebugSessionActive(GetMapName()))
        return true;
    return server.ClearBreakpoint(GetMapName(), pOperation->m_nUniqueId);
}

bool CMapwrightDoc::ClearAllBreakpoints(bool bAsk)
{
    if (bAsk &&
        CMiscUtils::MessageBoxText(nullptr, TestString(IDS_CLEAR_BREAKPOINTS), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    CStringArray keys;
    GetBreakpointKeys(keys);
    m_breakpoints.RemoveAll();
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        NotifyViews(CHANGE_BREAKPOINT, 1, keys[i]);
    return true;
}

void CMapwrightDoc::OnClearAllBreakpoints()
{
    ClearAllBreakpoints(true);
}

void CMapwrightDoc::OnEditBreakpoints()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    bool bClearedAll = false;
    CStringArray removed;
    if (pHost == nullptr || !pHost->RunBreakpointDialog(bClearedAll, removed))
        return;
    // The session on the server keeps its breakpoints.
    if (bClearedAll) {
        ClearAllBreakpoints(false);
        return;
    }
    for (INT_PTR i = 0; i < removed.GetSize(); ++i) {
        if (RemoveBreakpoint(removed[i]))
            NotifyViews(CHANGE_BREAKPOINT, 1, removed[i]);
    }
}

void CMapwrightDoc::OnUpdateDebugStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanStartDebug());
}

void CMapwrightDoc::OnUpdateDebugGo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDebugContinue());
}

void CMapwrightDoc::OnUpdateDebugStepOver(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDebugContinue());
}

void CMapwrightDoc::OnUpdateClearAllBreakpoints(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_breakpoints.GetCount() > 0);
}

void CMapwrightDoc::OnUpdateStartDebug(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!(m_bMapOpen && GetServer().IsDebugSessionActive(GetMapName())));
}

void CMapwrightDoc::OnUpdateDebugEnd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMapOpen && GetServer().IsDebugSessionActive(GetMapName()));
}

void CMapwrightDoc::OnUpdateDebugStop(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bMapOpen && GetServer().IsDebugSessionActive(GetMapName()));
}

bool CMapwrightDoc::CanStartDebug()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return m_bMapOpen && pHost != nullptr && pHost->GetActiveTab() == 3 &&
           !GetServer().IsDebugSessionActive(GetMapName());
}

bool CMapwrightDoc::CanDebugContinue()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return m_bMapOpen && pHost != nullptr && pHost->GetActiveTab() == 3 &&
           GetServer().IsDebugSessionActive(GetMapName());
}

} // namespace mapwright
