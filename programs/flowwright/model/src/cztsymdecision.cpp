// The decision symbol: branch definitions, the links at its branch ports,
// the link feeding its input, and branch moves.
#include <flowwrightmodel/cztsymdecision.h>

#include "flowwrightmodel_p.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/cmenu.h>
#include <afx/winstyles.h>
#include <diagramkit/odmodel.h>

#include <utility>

namespace flowwright {
namespace {

// Passed as the last argument of SetPortAttributes for the input port; the branch ports get an
// empty string there instead.
const char* const kDecisionSources = "Start Action SubDiagram Iterator Join Split";

// Gives null both for a missing end and for an end whose owner is not a transition link, so
// callers need a single test for the two cases.
CZTLinkTransition* TransitionOf(const CODPortComponent* pEnd)
{
    return pEnd != nullptr ? dynamic_cast<CZTLinkTransition*>(pEnd->GetOwner()) : nullptr;
}

// Whatever is not the tail is reported as the head, without a check. pEnd therefore has to be one
// of the two ends of pLink.
CODLinkComponent::End EndOf(CODLinkComponent* pLink, CODPortComponent* pEnd)
{
    return pLink->GetEnd(CODLinkComponent::tail) == pEnd ? CODLinkComponent::tail : CODLinkComponent::head;
}

} // namespace

IMPLEMENT_SERIAL(CZTSymDecision, CZTSymbol, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTSymDecision::s_info = {kKindDecision, "Decision", 196, -36};

// The branch list has its full size from construction on, so code that indexes it by port number
// works before any data is loaded.
CZTSymDecision::CZTSymDecision() : m_branches(kBranchCount) {}

bool CZTSymDecision::InitSymbol()
{
    m_bShowUnusedPorts = ModelOption("Show Unused Decision Branch Port");
    return CZTSymbol::InitSymbol();
}

void CZTSymDecision::CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel)
{
    CZTSymbol::CreateLabel(bShowType, bShowUID, bShowLabel);
    KeepLabelClearOfInput(CODSymbolComponent::GetLabel());
}

void CZTSymDecision::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel)
{
    CZTSymbol::SetLabelText(pLabel, bShowType, bShowUID, bShowLabel);
    // Only the symbol's own label is moved. Any other text component passed in keeps its position.
    if (pLabel != nullptr && pLabel == CODSymbolComponent::GetLabel())
        KeepLabelClearOfInput(pLabel);
}

// Moves the label up when it comes too near the input and never pulls it down. With the input's
// top at 100 the limit is 98: a label ending at 105 moves by -7, one ending at 90 stays where it
// is.
void CZTSymDecision::KeepLabelClearOfInput(CODTextComponent* pLabel)
{
    // The input is the topmost port; the label's lower edge stays a little
    // above it.
    constexpr int kGap = 2;
    CODPortComponent* pInput = nullptr;
    // y grows downwards, so the smallest centre y is the topmost port. On a tie the lower index
    // wins.
    for (int i = 0; i < GetPortCount(); ++i)
        if (pInput == nullptr || GetPort(i)->GetCenter().y < pInput->GetCenter().y)
            pInput = GetPort(i);
    if (pLabel == nullptr || pInput == nullptr)
        return;
    const CRect label = pLabel->GetBounds();
    const int nLowest = pInput->GetBounds().top - kGap;
    if (label.bottom > nLowest)
        pLabel->Translate(0, nLowest - label.bottom);
}

// Finds the input by position, while AcceptConnection, OnConnect and OnDisconnect know it as index
// 0. The two agree only as long as port 0 is the topmost port, so a change to the port layout must
// keep that.
void CZTSymDecision::SetupPorts()
{
    int nTop = -1;
    for (int i = 0; i < GetPortCount(); ++i)
        if (nTop < 0 || GetPort(i)->GetCenter().y < GetPort(nTop)->GetCenter().y)
            nTop = i;
    for (int i = 0; i < GetPortCount(); ++i) {
        if (i == nTop)
            SetPortAttributes(GetPort(i), true, false, kDecisionSources);
        else
            SetPortAttributes(GetPort(i), false, false, CString());
    }
    ApplyBranchColors();
}

// A link alone is not enough: it must also have a source symbol at its far end. A dangling link at
// the input still counts as disconnected.
bool CZTSymDecision::HasConnectedInput() const
{
    return m_pIncomingLink != nullptr && m_pIncomingLink->GetSourceSymbol() != nullptr;
}

// Only the outline shows whether the input is connected; the fill is the same either way. The
// result depends on m_pIncomingLink, so that must be up to date before the call.
void CZTSymDecision::ApplyColors()
{
    const CDiagramColors& colors = ModelColors();
    const DWORD line = HasConnectedInput() ? colors.GetLineColor(kColorDecision) : colors.GetDisconnectedLinkColor();
    PaintShape(this, line, colors.GetFillColor(kColorDecision));
    ApplyBranchColors();
}

void CZTSymDecision::SetOutlineColor(DWORD lineColor)
{
    PaintShape(this, lineColor, ModelColors().GetFillColor(kColorDecision));
    ApplyBranchColors();
}

// Port 0 is the input, so port i shows branch i - 1: port 1 takes m_branches[0]. The loop ends at
// the smaller of the branch count and the ports that exist, so a symbol with fewer ports is
// handled too.
void CZTSymDecision::ApplyBranchColors()
{
    const CDiagramColors& colors = ModelColors();
    for (int i = 1; i <= kBranchCount && i < GetPortCount(); ++i) {
        CODPortComponent* pPort = GetPort(i);
        switch (m_branches[static_cast<size_t>(i - 1)].m_nType) {
        case CDecisionBranchInfo::kNotUsed:
            pPort->SetFillColor(colors.GetNotUsedBranchColor());
            // Ports of unused branches still get their colour while hidden, so SetShowUnusedPorts
            // only has to switch visibility.
            pPort->SetVisible(m_bShowUnusedPorts ? TRUE : FALSE);
            break;
        case CDecisionBranchInfo::kNormal:
            pPort->SetFillColor(colors.GetNormalBranchColor());
            pPort->SetVisible(TRUE);
            break;
        case CDecisionBranchInfo::kException:
            pPort->SetFillColor(colors.GetExceptionBranchColor());
            pPort->SetVisible(TRUE);
            break;
        case CDecisionBranchInfo::kDefault:
            pPort->SetFillColor(colors.GetDefaultBranchColor());
            pPort->SetVisible(TRUE);
            break;
        // Serialize takes the type number as it comes from the archive. A value outside the four
        // known types leaves the port's colour and visibility as they were.
        default: break;
        }
    }
}

void CZTSymDecision::SetShowUnusedPorts(bool bShow)
{
    m_bShowUnusedPorts = bShow;
    for (int i = 1; i <= kBranchCount && i < GetPortCount(); ++i)
        if (m_branches[static_cast<size_t>(i - 1)].m_nType == CDecisionBranchInfo::kNotUsed)
            GetPort(i)->SetVisible(bShow ? TRUE : FALSE);
}

// Called after the input gains or loses its link, with the input as pPort, so the links at the
// branch ports are recoloured and redrawn. Connected ends whose owner is not a CZTLink are passed
// over.
void CZTSymDecision::RefreshOtherLinks(CODPortComponent* pPort)
{
    for (int i = 0; i < GetPortCount(); ++i) {
        if (GetPort(i) == pPort)
            continue;
        for (CODPortComponent* pEnd : GetPort(i)->GetConnections()) {
            if (auto* pLink = dynamic_cast<CZTLink*>(pEnd->GetOwner())) {
                pLink->ApplyColors();
                RedrawComponent(pLink);
            }
        }
    }
}

// Pushes the branch definitions onto links that are already attached, the counterpart of
// OnConnect, which does it for a link just arriving. Call it after m_branches has been edited, or
// the links keep the old condition, label and comment.
void CZTSymDecision::ApplyBranchesToLinks()
{
    for (int i = 1; i < GetPortCount() && i <= kBranchCount; ++i) {
        const CDecisionBranchInfo branch = m_branches[static_cast<size_t>(i - 1)];
        // Works on a copy, because Disconnect below changes the port's own connection list during
        // the loop.
        const std::vector<CODPortComponent*> ends = GetPort(i)->GetConnections();
        for (CODPortComponent* pEnd : ends) {
            CZTLinkTransition* pLink = TransitionOf(pEnd);
            if (pLink == nullptr)
                continue;
            if (branch.m_nType != CDecisionBranchInfo::kNotUsed) {
                // Only an exception branch makes the link not normal; a default branch counts as
                // normal here.
                pLink->m_bNormal = branch.m_nType != CDecisionBranchInfo::kException;
                pLink->m_strCondition = branch.m_strCondition;
                // An unchanged label skips the refresh.
                if (pLink->GetLabel() != branch.m_strLabel)
                    pLink->SetLabelAndRefresh(branch.m_strLabel);
                pLink->SetDescription(branch.m_strComment);
            } else {
                // An unused branch cannot carry a link, so the link is taken off the port but not
                // deleted.
                CODPortComponent::Disconnect(pEnd, GetPort(i));
            }
            RedrawComponent(pLink);
        }
    }
}

// Swap mode is on when the model has its port swap flag set or while the Alt key is held; the high
// bit of GetKeyState means the key is down. The answer can thus change between two calls in the
// same drag.
bool CZTSymDecision::IsSwapMode() const
{
    auto* pModel = dynamic_cast<CFlowwrightModel*>(GetModel());
    if (pModel != nullptr && pModel->IsPortSwap())
        return true;
    return (GetKeyState(VK_MENU) & 0x8000) != 0;
}

// Decides whether pOther may attach to pOwnPort. Order matters: ports unknown to this symbol are
// accepted, then occupied ports are judged, then unused branches. For example, a link from
// elsewhere is refused at an occupied branch port, but a link moving from port 1 to an occupied
// port 3 of this decision is accepted in swap mode.
BOOL CZTSymDecision::AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const
{
    if (pOwnPort == nullptr || pOther == nullptr)
        return FALSE;
    const int nIndex = IndexOfPort(pOwnPort);
    if (nIndex < 0)
        return TRUE;
    const CZTLinkTransition* pLink = TransitionOf(pOther);
    // Covers an end that is not attached at the moment but is recorded by its link as pending from
    // this decision. Without it, such a move would look like a link from outside.
    const bool bPendingHere =
        pLink != nullptr && pLink->GetPendingEnd() == pOther && pLink->GetPendingDecision() == this;
    const bool bMoveWithin =
        (pOther->GetAttached() != nullptr && pOther->GetAttached()->GetOwner() == this) || bPendingHere;
    const bool bSwap = IsSwapMode();
    BOOL bResult = TRUE;
    const std::vector<CODPortComponent*>& connections = pOwnPort->GetConnections();
    // An end that already sits on this port is no obstacle to itself.
    if (!connections.empty() && connections.front() != pOther) {
        // The input holds one link, and swap mode makes no exception.
        if (nIndex == 0)
            return FALSE;
        bResult = bMoveWithin && bSwap ? TRUE : FALSE;
    }
    if (nIndex >= 1 && nIndex <= kBranchCount) {
        // An unused branch port takes a link only as a move within this decision in swap mode,
        // since SwapBranches then brings the link's branch definition along.
        if (m_branches[static_cast<size_t>(nIndex - 1)].m_nType == CDecisionBranchInfo::kNotUsed)
            return bMoveWithin && bSwap ? TRUE : FALSE;
        // In swap mode an end pending from another decision is refused even at a free port,
        // because branches are exchanged only inside one symbol.
        if (bSwap && pLink != nullptr && pLink->GetPendingEnd() == pOther && pLink->GetPendingDecision() != nullptr &&
            pLink->GetPendingDecision() != this)
            return FALSE;
    }
    return bResult;
}

// A link arriving at a branch port takes over that branch's kind, condition, label and comment, so
// the branch definition wins over what the link carried before. A link arriving at port 0 becomes
// the incoming link.
void CZTSymDecision::OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    CZTSymbol::OnConnect(pOwnPort, pOther);
    CZTLinkTransition* pLink = TransitionOf(pOther);
    const int nIndex = IndexOfPort(pOwnPort);
    if (pLink == nullptr || nIndex < 0)
        return;
    if (nIndex >= 1 && nIndex <= kBranchCount) {
        const CDecisionBranchInfo& branch = m_branches[static_cast<size_t>(nIndex - 1)];
        pLink->m_bNormal = branch.m_nType != CDecisionBranchInfo::kException;
        pLink->m_strCondition = branch.m_strCondition;
        pLink->SetLabelAndRefresh(branch.m_strLabel);
        pLink->SetDescription(branch.m_strComment);
    } else if (nIndex == 0) {
        // Must be set before ApplyColors, which reads it through HasConnectedInput to choose the
        // outline colour.
        m_pIncomingLink = pLink;
        ApplyColors();
        RefreshOtherLinks(pOwnPort);
    }
}

void CZTSymDecision::OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    CZTSymbol::OnDisconnect(pOwnPort, pOther);
    CZTLinkTransition* pLink = TransitionOf(pOther);
    const int nIndex = IndexOfPort(pOwnPort);
    // The input takes one link: whatever leaves it, the incoming link goes
    // (also when the link is being destroyed and no longer known as one).
    if (nIndex == 0 && pOwnPort->GetConnections().empty())
        m_pIncomingLink = nullptr;
    if (pLink == nullptr || nIndex < 0)
        return;
    if (nIndex == 0) {
        m_pIncomingLink = nullptr;
        ApplyColors();
        RefreshOtherLinks(pOwnPort);
    } else {
        // A link that leaves a branch becomes normal and loses its condition. Its label and
        // description stay.
        pLink->m_bNormal = true;
        pLink->m_strCondition.Empty();
    }
}

// Moves pLink to another branch port and takes its branch definition along; a link already there
// goes to the old port with its own. Moving from port 2 to port 4 exchanges m_branches[1] and
// m_branches[3]. Returns false when the arguments don't fit or the attachment is refused.
bool CZTSymDecision::SwapBranches(CODPortComponent* pOldPort, CODPortComponent* pNewPort, CZTLinkTransition* pLink,
                                  CODPortComponent* pLinkEnd)
{
    if (pLink == nullptr || pLinkEnd == nullptr || pOldPort == nullptr || pNewPort == nullptr ||
        pOldPort->GetOwner() != this || pNewPort->GetOwner() != this)
        return false;
    const int nOld = IndexOfPort(pOldPort);
    const int nNew = IndexOfPort(pNewPort);
    // Both ports must be branch ports; index 0, the input, has no branch to exchange.
    if (nOld < 1 || nNew < 1 || nOld - 1 >= kBranchCount || nNew - 1 >= kBranchCount)
        return false;
    // The link at the new port makes room; it goes to the old port afterwards.
    CZTLinkTransition* pDisplaced = nullptr;
    CODPortComponent* pDisplacedEnd = nullptr;
    // A copy again, since each Disconnect alters the port's list.
    const std::vector<CODPortComponent*> ends = pNewPort->GetConnections();
    for (CODPortComponent* pEnd : ends) {
        CODPortComponent::Disconnect(pEnd, pNewPort);
        if (CZTLinkTransition* pOther = TransitionOf(pEnd)) {
            pDisplaced = pOther;
            pDisplacedEnd = pEnd;
        }
    }
    // The definitions change places before any link is attached, so the link finds its own branch
    // waiting at the new port. OnConnect would otherwise give it the other branch's condition and
    // label.
    std::swap(m_branches[static_cast<size_t>(nOld - 1)], m_branches[static_cast<size_t>(nNew - 1)]);
    const CODLinkComponent::End end = EndOf(pLink, pLinkEnd);
    // The qualified name calls the base class version directly and passes by any override in the
    // transition link.
    if (pLink->CODLinkComponent::AttachEnd(end, pNewPort)) {
        pLink->PlaceBOProbeMarker();
        RedrawComponent(pLink);
        if (pDisplaced != nullptr) {
            pDisplaced->AttachEnd(EndOf(pDisplaced, pDisplacedEnd), pOldPort);
            pDisplaced->PlaceBOProbeMarker();
            RedrawComponent(pDisplaced);
        }
        ApplyBranchColors();
        RedrawComponent(this);
        return true;
    }
    // The attachment was refused: the definitions go back first, so the displaced link meets its
    // own branch again when it returns to the new port.
    std::swap(m_branches[static_cast<size_t>(nOld - 1)], m_branches[static_cast<size_t>(nNew - 1)]);
    if (pDisplaced != nullptr)
        pDisplaced->AttachEnd(EndOf(pDisplaced, pDisplacedEnd), pNewPort);
    return false;
}

// The caller's field limit is ignored; the base search runs with the decision's own end value.
bool CZTSymDecision::FindNext(FindReplaceParams& params, int /*nFieldAfterDescription*/)
{
    return CZTSymbol::FindNext(params, kSearchDecisionEnd);
}

// Each branch is stored as type, condition, comment and label, and the reading side must keep that
// order.
void CZTSymDecision::Serialize(CArchive& ar)
{
    CZTSymbol::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kKindVersion;
        // No count is written. The reader expects exactly kBranchCount entries, so changing that
        // constant changes the stored layout.
        for (const CDecisionBranchInfo& branch : m_branches)
            ar << static_cast<LONG>(branch.m_nType) << branch.m_strCondition << branch.m_strComment
               << branch.m_strLabel;
        return;
    }
    // An archive exception ends the reading here and is not passed on. Branches completed before
    // it keep their new values, and later ones stay as they were.
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
        m_branches.resize(kBranchCount);
        for (CDecisionBranchInfo& branch : m_branches) {
            LONG nType = 0;
            ar >> nType;
            branch.m_nType = nType;
            ar >> branch.m_strCondition >> branch.m_strComment >> branch.m_strLabel;
            // The link ID is not part of the stored data, so an old value must not survive a load.
            branch.m_strLinkID.Empty();
        }
    } catch (CException* pException) {
        pException->Delete();
    }
    // Runs after a failed read too, so the ports match whatever m_branches now holds.
    ApplyBranchColors();
}

} // namespace flowwright
