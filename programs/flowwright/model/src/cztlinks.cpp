// The transition link and the service link.
#include <flowwrightmodel/cztlinks.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odmodel.h>

namespace flowwright {
namespace {

// Shared by both link kinds. A link that is not connected gets only the disconnected colour and
// keeps its present line style; nStyle is applied on a later call that finds the link connected.
void ColorLink(CZTLink& link, int nIndex, int nStyle)
{
    const CDiagramColors& colors = ModelColors();
    if (link.IsConnected()) {
        link.SetLineColor(colors.GetLineColor(nIndex));
        link.SetLineStyle(nStyle);
    } else {
        link.SetLineColor(colors.GetDisconnectedLinkColor());
    }
}

} // namespace

// In MFC the class name and the schema number go into the archive with the object, so renaming a
// class here makes diagrams already stored unreadable.
IMPLEMENT_SERIAL(CZTLinkTransition, CZTLink, 3 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CZTLinkService, CZTLink, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTLinkTransition::s_info = {kKindLinkTransition, "LinkTransition", 0, 0};
const ComponentInfo CZTLinkService::s_info = {kKindLinkService, "LinkService", 0, 0};

// Transition

CZTLinkTransition::CZTLinkTransition() = default;

CZTLinkTransition::~CZTLinkTransition()
{
    ClearPendingMove();
}

void CZTLinkTransition::ApplyColors()
{
    ColorLink(*this, kColorLinkTransition, ModelColors().m_nTransitionLinkStyle);
    ColorProbeMarker();
}

// The answer comes from the runtime type of the source symbol, so a link with no source gives
// false.
bool CZTLinkTransition::IsFromDecision() const
{
    return dynamic_cast<CZTSymDecision*>(GetSourceSymbol()) != nullptr;
}

void CZTLinkTransition::DumpText(CString& strText)
{
    CZTLink::DumpText(strText);
    // The 15 before each name is the width that %*s takes, which right-aligns the names. GUARD
    // CONDITION fills it exactly, while LINK TYPE, with 9 characters, gets 6 leading spaces.
    strText.AppendFormat("%*s : %s\n%*s : %s\n", 15, "LINK TYPE", m_bNormal ? "Transition" : "Exception", 15,
                         m_bNormal ? "GUARD CONDITION" : "EXCEPTION", m_strCondition.GetString());
}

bool CZTLinkTransition::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    if (!m_bNormal)
        return CZTLink::FindNext(params, nFieldAfterDescription);
    // The guard condition is hooked in as the field after the description. If the base finds
    // nothing but has moved on to that field, the test below searches it within the same call. An
    // exception link never gets here, so its text is not searched.
    if (CZTLink::FindNext(params, kSearchGuardCondition))
        return true;
    if (GetSearchField() == kSearchGuardCondition)
        return FindInText(m_strCondition, params, nFieldAfterDescription, true);
    return false;
}

void CZTLinkTransition::Serialize(CArchive& ar)
{
    CZTLink::Serialize(ar);
    if (ar.IsStoring()) {
        // Reading below must take the values in this same order: version word, normal flag as 1 or
        // 0, condition text.
        ar << kKindVersion << static_cast<DWORD>(m_bNormal ? 1 : 0) << m_strCondition;
        return;
    }
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
        DWORD nNormal = 1;
        ar >> nNormal;
        m_bNormal = nNormal != 0;
        ar >> m_strCondition;
    } catch (CException* pException) {
        pException->Delete();
    }
}

void CZTLinkTransition::OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    // A connection made without the test (a read diagram, a paste) that the
    // decision refuses is parted again.
    auto* pDecision = pOther != nullptr ? dynamic_cast<CZTSymDecision*>(pOther->GetOwner()) : nullptr;
    // The decision's own port goes first in its test and the link's port second. On a refusal the
    // base OnConnect is not called, so the link is never treated as joined.
    if (pDecision != nullptr && pOwnPort->GetOwner() == this && !pDecision->AcceptConnection(pOther, pOwnPort)) {
        CODPortComponent::Disconnect(pOwnPort, pOther);
        return;
    }
    CZTLink::OnConnect(pOwnPort, pOther);
}

// The three fields form one record of an end being moved. A decision ID of 0 means that nothing is
// pending.
void CZTLinkTransition::ClearPendingMove()
{
    m_pPendingEnd = nullptr;
    m_nPendingDecisionId = 0;
    m_nPendingPortIndex = -1;
}

// The decision is kept by ID and looked up in the model on each call, so no pointer to it has to
// stay valid while the end is being moved.
CZTSymDecision* CZTLinkTransition::GetPendingDecision() const
{
    CODModel* pModel = GetModel();
    if (m_nPendingDecisionId == 0 || pModel == nullptr)
        return nullptr;
    return dynamic_cast<CZTSymDecision*>(pModel->FindByID(m_nPendingDecisionId));
}

CODPortComponent* CZTLinkTransition::GetPendingPort() const
{
    CZTSymDecision* pDecision = GetPendingDecision();
    return pDecision != nullptr ? pDecision->GetPort(m_nPendingPortIndex) : nullptr;
}

// Notes which decision port the end is leaving, so that AttachEnd can recognise a drop on another
// port of the same decision. The attached port is read before the base call starts the move.
void CZTLinkTransition::BeginMoveEnd(End end)
{
    ClearPendingMove();
    auto* pModel = dynamic_cast<CFlowwrightModel*>(GetModel());
    CODPortComponent* pEnd = GetEnd(end);
    if (pModel != nullptr && pModel->IsPortSwap()) {
        if (CODPortComponent* pPort = pEnd->GetAttached()) {
            auto* pDecision = dynamic_cast<CZTSymDecision*>(pPort->GetOwner());
            // A decision with ID 0 is not recorded, because 0 stands for no pending move.
            if (pDecision != nullptr && pDecision->GetID() != 0) {
                m_pPendingEnd = pEnd;
                m_nPendingDecisionId = pDecision->GetID();
                m_nPendingPortIndex = pDecision->IndexOfPort(pPort);
            }
        }
    }
    CODLinkComponent::BeginMoveEnd(end);
}

// With port swapping on, an end taken from port 1 of a decision and dropped on port 3 of the same
// decision goes to SwapBranches. A drop on port 1 again, on another symbol or on nothing takes the
// plain attach, as does a swap that SwapBranches declines.
BOOL CZTLinkTransition::AttachEnd(End end, CODPortComponent* pPort)
{
    auto* pModel = dynamic_cast<CFlowwrightModel*>(GetModel());
    BOOL bResult = FALSE;
    bool bDone = false;
    CZTSymDecision* pDecision = GetPendingDecision();
    CODPortComponent* pOldPort = GetPendingPort();
    if (pDecision != nullptr && pOldPort != nullptr && pPort != nullptr && pPort->GetOwner() == pDecision &&
        GetEnd(end) == m_pPendingEnd && pPort != pOldPort && pModel != nullptr && pModel->IsPortSwap()) {
        bDone = pDecision->SwapBranches(pOldPort, pPort, this, GetEnd(end));
        bResult = bDone ? TRUE : FALSE;
    }
    if (!bDone)
        bResult = CODLinkComponent::AttachEnd(end, pPort);
    // Cleared whichever way the attach went; otherwise a later attach of this end could be taken
    // for a swap.
    ClearPendingMove();
    return bResult;
}

// Service

void CZTLinkService::ApplyColors()
{
    ColorLink(*this, kColorLinkService, ModelColors().m_nServiceLinkStyle);
    // The call's line colour depends on whether this link has a source, so it is worked out again
    // together with the link's.
    if (CZTSymServiceCall* pCall = GetTargetServiceCall())
        pCall->ApplyColors();
    ColorProbeMarker();
}

// The service call is a child of the link, but it counts only while it is also the link's target.
// The first such child settles the result, even when that result is null.
CZTSymServiceCall* CZTLinkService::GetTargetServiceCall() const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(GetChild(i)))
            return GetTargetSymbol() == pCall ? pCall : nullptr;
    }
    return nullptr;
}

void CZTLinkService::ShowDisconnected()
{
    CZTLink::ShowDisconnected();
    if (CZTSymServiceCall* pCall = GetTargetServiceCall())
        pCall->ShowDisconnected();
}

bool CZTLinkService::BuildLine(bool bOrthogonal, const CPoint* pPoints, int nCount)
{
    const bool bBuilt = CZTLink::BuildLine(bOrthogonal, pPoints, nCount);
    // The arrow and the label are set after the base has built the line, whatever it returned. The
    // result reports only the base's success.
    SetArrow(tail, arrowFilled);
    SetLabel(LoadModelString(IDS_SYNCHRONOUS_CALL));
    return bBuilt;
}

void CZTLinkService::Serialize(CArchive& ar)
{
    CZTLink::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kKindVersion;
        return;
    }
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
    } catch (CException* pException) {
        pException->Delete();
    }
}

} // namespace flowwright
