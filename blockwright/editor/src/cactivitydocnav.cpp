// The activity document's navigation between code units and sub-activities,
// its history, and its menu commands.
#include <blockwright/cactivitydoc.h>

#include <blockwright/activitymodelhost.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cjavaview.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjport.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/debugdisplay.h>
#include <blockwright/objecttypes.h>

#include <afx/ccmdui.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

// ---------------------------------------------------------------------------
// History

void CActivityDoc::AddToHistory(const CString& strId)
{
    if (m_nHistoryPos >= 0)
        m_history.resize(static_cast<std::size_t>(m_nHistoryPos) + 1);
    else
        m_history.clear();
    if (!m_history.empty() && m_history.back() == strId)
        return;
    m_history.push_back(strId);
    m_nHistoryPos = static_cast<int>(m_history.size()) - 1;
}

void CActivityDoc::RemoveFromHistory(const CString& strId)
{
    for (std::size_t i = 0; i < m_history.size(); ++i) {
        if (m_history[i] != strId || static_cast<int>(i) == m_nHistoryPos)
            continue;
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(i));
        if (static_cast<int>(i) < m_nHistoryPos)
            --m_nHistoryPos;
        return;
    }
}

CString CActivityDoc::GetCurrentEntry() const
{
    return m_nHistoryPos >= 0 && m_nHistoryPos < static_cast<int>(m_history.size())
               ? m_history[static_cast<std::size_t>(m_nHistoryPos)]
               : CString();
}

bool CActivityDoc::CanGoBack() const
{
    return m_pFragment != nullptr && IsGraphicalTabActive() && m_nHistoryPos > 0;
}

bool CActivityDoc::CanGoForward() const
{
    return m_nHistoryPos >= 0 && m_nHistoryPos + 1 < static_cast<int>(m_history.size());
}

bool CActivityDoc::CanGoUp() const
{
    const CString current = GetCurrentEntry();
    return !current.IsEmpty() && current != m_strRootId;
}

void CActivityDoc::ShowEntry(const CString& strEntry)
{
    CActivityObject* pObject = FindObject(strEntry);
    if (auto* pParam = dynamic_cast<CObjParam*>(pObject))
        ShowSubActivity(pParam->GetOwnerId(), strEntry, false);
    else if (dynamic_cast<CObjCodeUnit*>(pObject) != nullptr)
        ShowCodeUnit(strEntry, false);
}

void CActivityDoc::GoBack()
{
    if (m_nHistoryPos <= 0)
        return;
    --m_nHistoryPos;
    ShowEntry(GetCurrentEntry());
}

void CActivityDoc::GoForward()
{
    if (!CanGoForward())
        return;
    ++m_nHistoryPos;
    ShowEntry(GetCurrentEntry());
}

void CActivityDoc::GoUp()
{
    auto* pParam = dynamic_cast<CObjParam*>(FindObject(GetCurrentEntry()));
    CActivityObject* pBlock = pParam != nullptr ? FindObject(pParam->GetOwnerId()) : nullptr;
    CActivityObject* pCodeUnit = pBlock != nullptr ? FindObject(pBlock->GetOwnerId()) : nullptr;
    if (pCodeUnit == nullptr)
        return;
    if (pCodeUnit->GetId() == m_strRootId) {
        ShowCodeUnit(m_strRootId, true);
        return;
    }
    auto* pOuterParam = dynamic_cast<CObjParam*>(FindObject(pCodeUnit->GetOwnerId()));
    CActivityObject* pOuterBlock = pOuterParam != nullptr ? FindObject(pOuterParam->GetOwnerId()) : nullptr;
    if (pOuterBlock != nullptr)
        ShowSubActivity(pOuterBlock->GetId(), pOuterParam->GetId(), true);
}

// ---------------------------------------------------------------------------
// Showing

bool CActivityDoc::ShowCodeUnit(const CString& strId, bool bAddToHistory)
{
    RefreshCaption();
    if (bAddToHistory)
        AddToHistory(strId);
    SendHint(AE_HINT_SHOWCODEUNIT, strId);
    ShowActivityProperties();
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->FocusCanvas();
    return true;
}

bool CActivityDoc::ShowSubActivity(const CString& strBlockId, const CString& strParamId, bool bAddToHistory)
{
    auto* pBlock = dynamic_cast<CObjFunc*>(FindObject(strBlockId));
    if (pBlock == nullptr || !pBlock->HasSubGraphs())
        return false;
    CObjParam* pParam = nullptr;
    if (!strParamId.IsEmpty()) {
        pParam = dynamic_cast<CObjParam*>(FindObject(strParamId));
        if (pParam != nullptr && pParam->GetOwnerId() != strBlockId)
            pParam = nullptr;
    } else {
        pParam = pBlock->GetSubGraphParam();
    }
    if (pParam == nullptr)
        return false;
    if (!pParam->HasSubGraph()) {
        // The first visit makes the sub-activity, with a port bound to each
        // parameter of the block that has a definition.
        auto* pSub = new CObjCodeUnit(GenerateObjectId(), pParam->GetId());
        m_pGraph->Adopt(pSub);
        pParam->SetSubGraph(pSub);
        // In the order of the block's definition.
        std::vector<FuncParamInfo> definition;
        if (CActivityModelHost* pHost = GetActivityModelHost())
            pHost->GetFuncBlockParams(pBlock->GetPath(), definition);
        LONG nTop = 10;
        for (const FuncParamInfo& info : definition) {
            CObjParam* pBlockParam = pBlock->FindParam(info.strName);
            if (pBlockParam == nullptr)
                continue;
            auto* pPort = new CObjPort(GenerateObjectId(), pSub->GetId(), info.bInput ? 0 : 1, pBlockParam->GetName(),
                                       pBlockParam->GetType());
            pPort->SetMasterId(pBlockParam->GetId());
            pPort->SetPerm(true);
            pPort->SetPosition(POINT{10, nTop});
            nTop += 80;
            m_pGraph->Adopt(pPort);
            pSub->AddObject(pPort);
        }
        SetModifiedFlag(TRUE);
    }
    if (bAddToHistory)
        AddToHistory(pParam->GetId());
    CObjParams subGraphs;
    pBlock->GetSubGraphParams(subGraphs);
    if (subGraphs.GetSize() < 2)
        SendHint(AE_HINT_SHOWCODEUNIT, pParam->GetSubGraph()->GetId());
    else
        SendHint(AE_HINT_SHOWCODEUNIT, pParam->GetSubGraph()->GetId(), strBlockId, pParam->GetId());
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->FocusCanvas();
    return true;
}

bool CActivityDoc::ShowHome()
{
    return ShowCodeUnit(m_strRootId, true);
}

// ---------------------------------------------------------------------------
// Commands

void CActivityDoc::OnAeSave()
{
    SaveToHost(true);
}

void CActivityDoc::OnAeClose()
{
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->SendMessage(WM_CLOSE);
}

void CActivityDoc::OnTranslate()
{
    if (UpdateJavaFromActivity()) {
        if (CActivityFrame* pFrame = GetFrame())
            pFrame->ActivateTab(CActivityFrame::TAB_JAVA);
    }
}

void CActivityDoc::OnEditCode()
{
    CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile != nullptr && pProfile->IsConfirmEditCode()) {
        const UINT nQuestion = m_bGenerated ? IDS_EDIT_AUTOUPGRADE_CODE : IDS_EDIT_GENERATED_CODE;
        if ((m_bGenerated || m_bGraphical) &&
            AfxMessageBox(LoadResString(nQuestion), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
    }
    CJavaView* pView = GetJavaView();
    if (pView != nullptr)
        pView->SetReadOnly(false);
    SetModifiedFlag(TRUE);
    m_bGraphical = false;
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->EnableGraphicalTab(false);
    if (pView != nullptr)
        pView->SetFocus();
}

void CActivityDoc::OnUpdateEditCode(CCmdUI* pCmdUI)
{
    CActivityFrame* pFrame = GetFrame();
    CJavaView* pView = GetJavaView();
    pCmdUI->Enable(m_pFragment != nullptr && pFrame != nullptr && pFrame->GetActiveTab() == CActivityFrame::TAB_JAVA &&
                   pView != nullptr && pView->IsReadOnly());
}

void CActivityDoc::OnZoomIn()
{
    if (m_nZoom + 20 <= 400)
        SetZoom(m_nZoom + 20);
}

void CActivityDoc::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoom + 20 <= 400 && m_pFragment != nullptr && IsGraphicalTabActive());
}

void CActivityDoc::OnZoomOut()
{
    if (m_nZoom - 20 >= 20)
        SetZoom(m_nZoom - 20);
}

void CActivityDoc::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoom - 20 >= 20 && m_pFragment != nullptr && IsGraphicalTabActive());
}

void CActivityDoc::OnCleanDebugDisplays()
{
    CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile != nullptr && pProfile->IsAppDebugMode()) {
        CleanDebugDisplays();
        if (CActivityFrame* pFrame = GetFrame())
            pFrame->Invalidate();
    }
}

void CActivityDoc::OnBack()
{
    GoBack();
}

void CActivityDoc::OnUpdateBack(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGoBack());
}

void CActivityDoc::OnForward()
{
    GoForward();
}

void CActivityDoc::OnUpdateForward(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGoForward());
}

void CActivityDoc::OnUpOneLevel()
{
    GoUp();
}

void CActivityDoc::OnUpdateUpOneLevel(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanGoUp());
}

void CActivityDoc::OnHome()
{
    ShowHome();
}

void CActivityDoc::OnUpdateHome(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pFragment != nullptr && IsGraphicalTabActive());
}

} // namespace blockwright
