// The diagram model built from the template: its settings, the symbol,
// link and free-text creators of the diagram reader, and the ports links
// are attached to.
#include <flowwrightmodel/cflowwrightmodel.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace flowwright {
namespace {

// A null font leaves the label's own font alone, but autosize is switched off in either case.
// Without a label nothing happens, so callers must run this after the label has been made.
void ApplyLabelFont(CODSymbolComponent* pOwner, const CODFont* pFont)
{
    CODTextComponent* pLabel = pOwner->GetLabel();
    if (pLabel == nullptr)
        return;
    if (pFont != nullptr)
        pLabel->SetFont(*pFont);
    pLabel->SetValue(OD_PROP_AUTOSIZE, 0);
}

} // namespace

// Corrects a factor in place, in two stages. A value outside 0.0001 to 100 is taken as unusable
// and becomes the default 0.24; a usable one is limited to 0.0625 to 6. So 0 and 200 both give
// 0.24, while 0.01 gives 0.0625 and 50 gives 6.
void CFlowwrightModel::ClampFactor(float& fFactor)
{
    // This test has to come first: after the limits below, a value such as 200 would end as 6 and
    // not as the default.
    if (fFactor < 0.0001f || fFactor > 100.0f)
        fFactor = 0.24f;
    else if (fFactor < 0.0625f)
        fFactor = 0.0625f;
    else if (fFactor > 6.0f)
        fFactor = 6.0f;
}

// Adds the set through the kit, then gives the free texts in it their standing settings. When the
// kit refuses, the components are left untouched and still belong to the caller, as AddSymbol and
// AddText rely on when they delete theirs.
BOOL CFlowwrightModel::InsertComponents(const CODComponentSet& set)
{
    if (!CODModel::InsertComponents(set))
        return FALSE;
    for (CODComponent* pComp : set) {
        auto* pText = dynamic_cast<CODTextComponent*>(pComp);
        // Labels of symbols and links are also text components; they are left out so that only
        // free text on the diagram gets these settings.
        if (pText != nullptr && !pText->IsLabel()) {
            pText->SetValue(OD_PROP_STRETCH, 0);
            pText->SetValue(OD_PROP_CONNECTABLE, 0);
            pText->SetValue(OD_PROP_WRAP, 0);
            pText->SetValue(OD_PROP_DBLCLK_EDIT, 1);
            pText->SetValue(OD_PROP_FILL_NONE, 1);
            pText->SetValue(OD_PROP_EDITABLE, 1);
        }
    }
    return TRUE;
}

CRect CFlowwrightModel::GetSymbolRect(const CODSymbolComponent& symbol)
{
    return ShapeBounds(symbol);
}

// Looks up a symbol by the UID under which AddSymbol registered it. The stored pointer may be
// stale, so it is returned only once it has been found among the pending calls, in the kit's id
// table or in the walk over the model; otherwise the result is null.
CZTSymbol* CFlowwrightModel::GetSymbolByUID(long nUID) const
{
    const auto it = m_symbolsByUID.find(nUID);
    if (it == m_symbolsByUID.end())
        return nullptr;
    CZTSymbol* pSymbol = it->second.pSymbol;
    // A pending service call is not in the model yet, so the two checks below would miss it, and
    // the service link that is to take it could not find its end.
    if (std::find(m_pendingCalls.begin(), m_pendingCalls.end(), pSymbol) != m_pendingCalls.end())
        return pSymbol;
    // Still in this model (the controller may have deleted it since): the
    // kit's id table holds exactly the components in the model, and a
    // symbol still under its id is found without a walk over the model
    // (the reader looks up both ends of every link). Only the pointers are
    // compared: a deleted symbol may be gone.
    if (it->second.nKitID != 0 && FindByID(it->second.nKitID) == pSymbol)
        return pSymbol;
    // The slow way, for a symbol whose kit id is 0 or no longer leads to it. Descendants are
    // collected, not just top-level components, because a service call sits below its link.
    std::vector<CODComponent*> all;
    CollectDescendants(all);
    return std::find(all.begin(), all.end(), pSymbol) != all.end() ? pSymbol : nullptr;
}

// The common last step of the node creators. It takes ownership of pSymbol: on failure the symbol
// is deleted and null returned, so a caller must not touch its pointer afterwards. On success the
// symbol is in the model or, for a service call, in m_pendingCalls, and is registered under its
// UID.
CZTSymbol* CFlowwrightModel::AddSymbol(CZTSymbol* pSymbol, long nUID, const CString& strLabel,
                                       const CString& strDescription, const CRect& rect, const CODFont* pFont)
{
    // The UID is set before the set-up so that the set-up draws none from the
    // generator: the reader's UIDs are registered already.
    if (nUID > 0)
        pSymbol->SetUID(nUID);
    // The shape comes first, and InitSymbol is not run when it fails. Nothing has been registered
    // yet, so deleting the symbol is all the clean-up needed.
    if (!pSymbol->CreateShape() || !pSymbol->InitSymbol()) {
        delete pSymbol;
        return nullptr;
    }
    const CRect bounds = ShapeBounds(*pSymbol);
    // Only the top left corner of rect counts; the symbol keeps the size of its own shape. With
    // bounds starting at 100,100 and a rect at 150,50 the symbol moves by +50,-50.
    pSymbol->Translate(rect.left - bounds.left, rect.top - bounds.top);
    if (nUID > 0)
        pSymbol->SetUID(nUID);
    pSymbol->SetLabel(strLabel);
    pSymbol->SetDescription(strDescription);
    if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pSymbol)) {
        // Drawn on its service link, which takes it when it is read.
        CreateNewLabels(nullptr, pCall);
        m_pendingCalls.push_back(pCall);
    } else if (!InsertComponents(CODComponentSet{pSymbol})) {
        delete pSymbol;
        return nullptr;
    }
    // Done after the insertion or CreateNewLabels, since the font is dropped silently when there
    // is no label to take it.
    ApplyLabelFont(pSymbol, pFont);
    // The UID is read back from the symbol because nUID may be 0, in which case the symbol has a
    // UID of its own. A second symbol with the same UID replaces the first one's entry.
    m_symbolsByUID[pSymbol->GetUID()] = SymbolEntry{pSymbol, pSymbol->GetID()};
    return pSymbol;
}

// The code and its kind are filled in before AddSymbol, which may delete the object. Only the type
// "XML", in upper or lower case, gives kFragmentActivity; any other text, an empty one included,
// gives 0.
CZTSymbol* CFlowwrightModel::AddActionNode(long nUID, const CString& strLabel, const CString& strDescription,
                                           const CRect& rect, const CODFont* pFont, const CString& strCode,
                                           const CString& strFragmentType)
{
    auto* pAction = new CZTSymAction;
    pAction->m_strCodeFragment = strCode;
    pAction->m_nFragmentKind = strFragmentType.CompareNoCase("XML") == 0 ? CZTSymAction::kFragmentActivity : 0;
    return AddSymbol(pAction, nUID, strLabel, strDescription, rect, pFont);
}

CZTSymbol* CFlowwrightModel::AddSuccessEndNode(long nUID, const CString& strLabel, const CString& strDescription,
                                               const CRect& rect, const CODFont* pFont)
{
    return AddSymbol(new CZTSymEndSuccess, nUID, strLabel, strDescription, rect, pFont);
}

CZTSymbol* CFlowwrightModel::AddFailureEndNode(long nUID, const CString& strLabel, const CString& strDescription,
                                               const CRect& rect, const CODFont* pFont)
{
    return AddSymbol(new CZTSymEndFailure, nUID, strLabel, strDescription, rect, pFont);
}

CZTSymStart* CFlowwrightModel::AddStartNode(long nUID, const CString& strLabel, const CString& strDescription,
                                            const CRect& rect, const CODFont* pFont)
{
    // The cast is sound because AddSymbol returns either the very pointer it was given or null.
    return static_cast<CZTSymStart*>(AddSymbol(new CZTSymStart, nUID, strLabel, strDescription, rect, pFont));
}

CZTSymbol* CFlowwrightModel::AddBreakNode(long nUID, const CString& strLabel, const CString& strDescription,
                                          const CRect& rect, const CODFont* pFont)
{
    return AddSymbol(new CZTSymBreak, nUID, strLabel, strDescription, rect, pFont);
}

// Creates a service call that stays out of the model until AddLink meets the service link leading
// to it. busObj is read by position: 0 to 2 fill the object, verb and port of the m_strReg group,
// 3 to 5 those of the m_strCmp group, so the caller must keep that order.
CZTSymServiceCall* CFlowwrightModel::AddServiceCallNode(long nUID, const CString& strLabel,
                                                        const CString& strDescription, const CRect& rect,
                                                        const CODFont* pFont, int nKind, const CString (&busObj)[6],
                                                        const CString& strWaitTimeOut,
                                                        const CString& strWaitTimeOutType)
{
    auto* pCall = new CZTSymServiceCall;
    pCall->m_nCallKind = nKind;
    pCall->m_strRegBusObj = busObj[0];
    pCall->m_strRegVerb = busObj[1];
    pCall->m_strRegPort = busObj[2];
    pCall->m_strCmpBusObj = busObj[3];
    pCall->m_strCmpVerb = busObj[4];
    pCall->m_strCmpPort = busObj[5];
    pCall->m_strWaitTimeOut = strWaitTimeOut;
    // The time-out type is compared without regard to case. An unknown or empty type means that no
    // time-out is used, though the time-out text above is kept all the same.
    if (strWaitTimeOutType.CompareNoCase("Constant") == 0)
        pCall->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutConstant;
    else if (strWaitTimeOutType.CompareNoCase("Parameter") == 0)
        pCall->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutParameter;
    else if (strWaitTimeOutType.CompareNoCase("Variable") == 0)
        pCall->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutVariable;
    else
        pCall->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutNotUsed;
    return static_cast<CZTSymServiceCall*>(AddSymbol(pCall, nUID, strLabel, strDescription, rect, pFont));
}

CZTSymbol* CFlowwrightModel::AddSubdiagramNode(long nUID, const CString& strLabel, const CString& strDescription,
                                               const CRect& rect, const CODFont* pFont)
{
    return AddSymbol(new CZTSymSubdiagram, nUID, strLabel, strDescription, rect, pFont);
}

// The texts go by position: variable, object, start, condition, increment. They are stored for
// each iterator type, whether or not that type needs them.
CZTSymbol* CFlowwrightModel::AddIteratorNode(long nUID, const CString& strLabel, const CString& strDescription,
                                             const CRect& rect, const CODFont* pFont, const CString& strType,
                                             const CString (&texts)[5])
{
    auto* pIterator = new CZTSymIterator;
    // A type that is neither "Loop" nor "BusObj", an empty one included, makes an attribute
    // iterator.
    if (strType.CompareNoCase("Loop") == 0)
        pIterator->m_nType = CZTSymIterator::kTypeLoop;
    else if (strType.CompareNoCase("BusObj") == 0)
        pIterator->m_nType = CZTSymIterator::kTypeBusObj;
    else
        pIterator->m_nType = CZTSymIterator::kTypeAttribute;
    pIterator->m_strIteratorVariable = texts[0];
    pIterator->m_strObject = texts[1];
    pIterator->m_strStart = texts[2];
    pIterator->m_strCondition = texts[3];
    pIterator->m_strIncrement = texts[4];
    return AddSymbol(pIterator, nUID, strLabel, strDescription, rect, pFont);
}

CZTSymDecision* CFlowwrightModel::AddDecisionNode(long nUID, const CString& strLabel, const CString& strDescription,
                                                  const CRect& rect, const CODFont* pFont)
{
    return static_cast<CZTSymDecision*>(AddSymbol(new CZTSymDecision, nUID, strLabel, strDescription, rect, pFont));
}

namespace {

// The port of a decision a link's end names: the branch port whose branch
// names the link (a link leaving, UID above 0), the input (a link entering).
CODPortComponent* NamedDecisionPort(CZTSymbol* pSymbol, long nLinkUID)
{
    // Null here means that the caller must choose by other means: the symbol is no decision, it
    // has no ports, or no branch names the link.
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pSymbol);
    if (pDecision == nullptr || pDecision->GetPortCount() == 0)
        return nullptr;
    if (nLinkUID <= 0)
        return pDecision->GetPort(0);
    // Branches hold the link's UID as text, so the number is turned into text once and compared
    // with each.
    CString strID;
    strID.Format("%ld", nLinkUID);
    const int nBranches = static_cast<int>(pDecision->m_branches.size());
    for (int i = 0; i < nBranches; ++i) {
        // Port 0 is the input, so branch i belongs to port i + 1: a link with UID 42 named by
        // branch 1 leaves from port 2. The port count is checked too, as there may be more
        // branches than ports.
        if (pDecision->m_branches[i].m_strLinkID.CompareNoCase(strID) == 0 && pDecision->GetPortCount() > i + 1)
            return pDecision->GetPort(i + 1);
    }
    return nullptr;
}

} // namespace

// Finds the port for a link's end without asking whether the link may attach there. A port named
// by a decision wins whatever its distance; otherwise the port whose centre is nearest to x, y is
// taken. Null comes back only for an unknown symbol or one without ports, which is how AddLink
// tests its ends.
CODPortComponent* CFlowwrightModel::FindLinkPort(long nSymbolUID, int x, int y, long nLinkUID) const
{
    CZTSymbol* pSymbol = GetSymbolByUID(nSymbolUID);
    if (pSymbol == nullptr || pSymbol->GetPortCount() == 0)
        return nullptr;
    if (CODPortComponent* pNamed = NamedDecisionPort(pSymbol, nLinkUID))
        return pNamed;
    CODPortComponent* pBest = nullptr;
    double fBest = DBL_MAX;
    for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
        CODPortComponent* pPort = pSymbol->GetPort(i);
        const CPoint c = pPort->GetCenter();
        const double fDistance = std::hypot(static_cast<double>(c.x - x), static_cast<double>(c.y - y));
        // The strict comparison leaves the first of two equally near ports chosen.
        if (fDistance < fBest) {
            fBest = fDistance;
            pBest = pPort;
        }
    }
    return pBest;
}

// Like FindLinkPort, but prefers ports the link's own rules accept. A named decision port comes
// first if it can be attached, then the acceptable port with the lowest rank and, among equals,
// the nearest. If none is acceptable, the result of FindLinkPort is returned unchanged, so a
// non-null result does not promise that the connection will be accepted.
CODPortComponent* CFlowwrightModel::ChooseLinkPort(CZTLink* pLink, bool bHead, long nSymbolUID, CPoint pt,
                                                   long nLinkUID, const CString& strLabel) const
{
    CODPortComponent* pFound = FindLinkPort(nSymbolUID, pt.x, pt.y, nLinkUID);
    CZTSymbol* pSymbol = GetSymbolByUID(nSymbolUID);
    if (pFound == nullptr || pSymbol == nullptr)
        return pFound;
    const auto end = bHead ? CODLinkComponent::head : CODLinkComponent::tail;
    CODPortComponent* pNamed = NamedDecisionPort(pSymbol, nLinkUID);
    if (pNamed != nullptr && pLink->CanAttach(end, pNamed))
        return pNamed;
    // A file may store an end nearest to a port that is taken, or that this
    // end cannot use (an input, a service port, a branch not used): the
    // symbol's own rules choose among the others. A branch link is known by
    // what it carries: the branch's kind, condition and label.
    auto* pDecision = bHead ? nullptr : dynamic_cast<CZTSymDecision*>(pSymbol);
    auto* pTransition = dynamic_cast<CZTLinkTransition*>(pLink);
    // Lower is better: 0 for a branch with the link's kind, condition and label, 1 for one that
    // shares just the kind, 2 for the other kind. Where ranking does not apply, as for a head or a
    // link that is no transition, each port gets 0 and distance alone decides.
    auto rank = [&](int nPort) {
        if (pDecision == nullptr || pTransition == nullptr || nPort < 1 ||
            nPort > static_cast<int>(pDecision->m_branches.size()))
            return 0;
        const CDecisionBranchInfo& branch = pDecision->m_branches[static_cast<size_t>(nPort - 1)];
        if ((branch.m_nType != CDecisionBranchInfo::kException) != pTransition->m_bNormal)
            return 2;
        return branch.m_strCondition == pTransition->m_strCondition && branch.m_strLabel == strLabel ? 0 : 1;
    };
    CODPortComponent* pBest = nullptr;
    int nBestRank = 0;
    double fBest = DBL_MAX;
    for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
        CODPortComponent* pPort = pSymbol->GetPort(i);
        if (!pLink->CanAttach(end, pPort))
            continue;
        const int nRank = rank(i);
        const CPoint c = pPort->GetCenter();
        const double fDistance = std::hypot(static_cast<double>(c.x - pt.x), static_cast<double>(c.y - pt.y));
        // Rank goes before distance: a branch of rank 0 at distance 80 beats one of rank 1 at
        // distance 5. The null test lets the first acceptable port in even at rank 2, which would
        // otherwise lose to the starting rank of 0.
        if (pBest == nullptr || nRank < nBestRank || (nRank == nBestRank && fDistance < fBest)) {
            pBest = pPort;
            nBestRank = nRank;
            fBest = fDistance;
        }
    }
    return pBest != nullptr ? pBest : pFound;
}

// Sets up a link made by the caller, attaches both ends and inserts it. Both symbols must have
// been added before. On false the link still belongs to the caller, who deletes it; on true it is
// in the model.
bool CFlowwrightModel::AddLink(CZTLink* pLink, const LinkArgs& args)
{
    const CPoint first = args.points.empty() ? CPoint(0, 0) : args.points.front();
    const CPoint last = args.points.empty() ? CPoint(0, 0) : args.points.back();
    // Both ends are tested before the link is touched, so a link with a missing symbol is reported
    // with its three UIDs and leaves no trace. The -1 marks the entering end, for which a decision
    // offers its input.
    if (FindLinkPort(args.nFromUID, first.x, first.y, args.nUID) == nullptr ||
        FindLinkPort(args.nToUID, last.x, last.y, -1) == nullptr) {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_LINK_END_MISSING).GetString(), args.nUID, args.nFromUID, args.nToUID);
        return false;
    }
    // Set before InitLink, which draws a new UID from the host for a link that has none.
    if (args.nUID > 0)
        pLink->SetUID(args.nUID);
    if (!pLink->InitLink())
        return false;
    // The stored line first (free, its inner points as vertices); attaching
    // the ends then brings them onto their ports.
    std::vector<CPoint> points = args.points;
    // BuildLine refuses fewer than two points. No stored points give a line from 0,0 to 0,0, and a
    // single point is used for both ends.
    if (points.size() < 2)
        points = {first, last};
    pLink->BuildLine(false, points.data(), static_cast<int>(points.size()));
    // The source first: what a head may join depends on it.
    CODPortComponent* pFrom = ChooseLinkPort(pLink, false, args.nFromUID, first, args.nUID, args.strLabel);
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::tail), pFrom);
    CODPortComponent* pTo = ChooseLinkPort(pLink, true, args.nToUID, last, -1, args.strLabel);
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::head), pTo);
    if (args.nUID > 0)
        pLink->SetUID(args.nUID);
    pLink->SetLabel(args.strLabel);
    pLink->SetDescription(args.strDescription);
    // The line was built free and turns orthogonal only now, when both ends are on their ports.
    pLink->SetOrthogonal(args.bOrthogonal ? TRUE : FALSE);
    // A service link takes over the pending call it leads to. The call becomes the link's child
    // before the link is inserted, so both enter the model together. A call that no service link
    // names stays in m_pendingCalls.
    if (dynamic_cast<CZTLinkService*>(pLink) != nullptr) {
        auto it = std::find_if(m_pendingCalls.begin(), m_pendingCalls.end(),
                               [&](CZTSymServiceCall* p) { return p->GetUID() == args.nToUID; });
        if (it != m_pendingCalls.end()) {
            // Copied out first, as erase makes the iterator invalid.
            CZTSymServiceCall* pCall = *it;
            m_pendingCalls.erase(it);
            pLink->AppendChild(pCall);
            pCall->UpdateLinkArrows();
        }
    }
    if (!InsertComponent(pLink))
        return false;
    ApplyLabelFont(pLink, args.pFont);
    return true;
}

// Creates a transition and, once it is connected, its probe data. Null means that AddLink failed
// and the link has been deleted.
CZTLinkTransition* CFlowwrightModel::AddTransitionLink(const LinkArgs& args, bool bNormal, const CString& strCondition,
                                                       const std::vector<CString>& probeUnits, long nProbeLinkUID,
                                                       long nProbeNodeUID)
{
    auto* pLink = new CZTLinkTransition;
    // The kind and condition must be set before AddLink: ChooseLinkPort compares them with the
    // decision's branches to find the right port.
    pLink->m_bNormal = bNormal;
    pLink->m_strCondition = strCondition;
    if (!AddLink(pLink, args)) {
        delete pLink;
        return nullptr;
    }
    // The probe waits until the link is connected, because HasBOProbe depends on the target: a
    // link into a decision counts as having no probe, and its units are then left empty. A list
    // without units means no probe.
    pLink->SetBOProbe(!probeUnits.empty());
    pLink->m_probeUnits.clear();
    pLink->m_nBOProbeLinkUID = nProbeLinkUID;
    pLink->m_nBOProbeNodeUID = nProbeNodeUID;
    if (pLink->HasBOProbe())
        pLink->m_probeUnits = probeUnits;
    // The route was settled in AddLink, before the flag was set, so the marker has to be placed
    // here explicitly.
    pLink->PlaceBOProbeMarker();
    return pLink;
}

CZTLinkService* CFlowwrightModel::AddServiceLink(const LinkArgs& args)
{
    auto* pLink = new CZTLinkService;
    if (!AddLink(pLink, args)) {
        delete pLink;
        return nullptr;
    }
    return pLink;
}

// The insertion goes through this class's InsertComponents, which gives the text its free-text
// settings. The font and autosize follow once the text is in the model; null means it was refused
// and deleted.
CODTextComponent* CFlowwrightModel::AddText(const CString& strText, const CRect& rect, const CODFont* pFont)
{
    auto* pText = new CODTextComponent(strText, rect);
    if (!InsertComponents(CODComponentSet{pText})) {
        delete pText;
        return nullptr;
    }
    if (pFont != nullptr)
        pText->SetFont(*pFont);
    pText->SetValue(OD_PROP_AUTOSIZE, 0);
    return pText;
}

namespace {

// The symbols and links of a set (groups entered), or of the model.
void VisitSet(CFlowwrightModel& model, const CODComponentSet* pSet,
              const std::function<void(CODComponent*, IZTComponent*)>& fn)
{
    // No set means the whole model, which is not the same as an empty set: that visits nothing.
    if (pSet == nullptr) {
        model.ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
            fn(pComp, pZT);
            return true;
        });
        return;
    }
    // A std::function and not a plain lambda, because it calls itself for groups within groups.
    // The descent stops at a symbol or link, whose own children are not visited; other components
    // that are no groups are passed over.
    std::function<void(CODComponent*)> one = [&](CODComponent* pComp) {
        if (auto* pZT = dynamic_cast<IZTComponent*>(pComp))
            fn(pComp, pZT);
        else if (pComp->IsGroup())
            for (int i = 0; i < pComp->GetChildCount(); ++i)
                one(pComp->GetChild(i));
    };
    for (CODComponent* pComp : *pSet)
        one(pComp);
}

} // namespace

// The set limits which symbols and links are coloured, but the background is set for the whole
// model even when a set is given.
void CFlowwrightModel::ApplyColors(const CODComponentSet* pSet)
{
    VisitSet(*this, pSet, [](CODComponent*, IZTComponent* pZT) { pZT->ApplyColors(); });
    SetBackgroundColor(ModelColors().GetBackgroundColor());
}

// Links in the set are skipped. Each symbol is notified once, after all its ports have been
// switched.
void CFlowwrightModel::ShowSymbolPorts(bool bShow, const CODComponentSet* pSet)
{
    VisitSet(*this, pSet, [bShow](CODComponent* pComp, IZTComponent*) {
        auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp);
        if (pSymbol == nullptr)
            return;
        for (int i = 0; i < pSymbol->GetPortCount(); ++i)
            pSymbol->GetPort(i)->SetVisible(bShow ? TRUE : FALSE);
        pSymbol->NotifyChanged();
    });
}

// The child's path is the diagram's own path with the symbol's name added, built on a copy so that
// ownPath stays as it was. The result is true on every path through here, also without a symbol or
// a host.
bool CFlowwrightModel::RemoveChildDiagram(CZTSymbol* pSymbol, const CDiagramPath& ownPath)
{
    if (pSymbol == nullptr)
        return true;
    CDiagramPath path(ownPath);
    path.Append(pSymbol->GetName());
    if (CFlowwrightHost* pHost = GetFlowwrightHost())
        pHost->RemoveDiagram(path);
    return true;
}

// Gives an empty diagram its start node, if the option asks for one. A model with any child at all
// is left alone, so a repeated call adds no second node.
void CFlowwrightModel::EnsureStartNode(const CDiagramPath& path)
{
    if (!ModelOption("Auto Start Node") || GetChildCount() > 0)
        return;
    // UID 0 leaves the symbol to draw its own. The empty rect is enough, since AddSymbol uses just
    // its corner, 150,50.
    AddStartNode(0, path.GetLastName(), CString(), CRect(150, 50, 150, 50), nullptr);
}

} // namespace flowwright
