// The link base: the port rules of link ends, colours of connected and
// disconnected links, the line, and the business-object probe.
#include <flowwrightmodel/cztlink.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cportattrib.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/guirecords.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odmodel.h>

#include <cmath>

namespace flowwright {
namespace {

constexpr int kArrowLength = 10; // the kit's arrow heads
constexpr int kMarkerSize = 9;

// Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, so that offsets along a line
// come out alike whichever way it runs.
LONG RoundHalfAway(double value)
{
    return static_cast<LONG>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

CGUIPropertyValue PlainValue(const char* pszValue)
{
    return CGUIPropertyValue::Value(pszValue);
}

} // namespace

IMPLEMENT_SERIAL(CZTLink, CODLinkComponent, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTLink::s_info = {kKindStart, nullptr, 0, 0};

// The component gets the link as its owner, which it needs to reach the label, the route and the
// model.
CZTLink::CZTLink() : m_component(this) {}

CZTLink::~CZTLink() = default;

// Redraws the top-level component that holds pComp, so a change to a nested part shows as well. A
// null component or one outside a Flowwright model is ignored.
void CZTLink::RedrawComponent(CODComponent* pComp)
{
    if (pComp == nullptr)
        return;
    if (auto* pModel = dynamic_cast<CFlowwrightModel*>(pComp->GetModel()))
        pModel->UpdateComponent(pComp->GetTopLevel());
}

// Two attached ends are not enough for a link leaving a decision: the decision's input must be
// connected as well. A branch of a decision that nothing feeds therefore counts as disconnected.
bool CZTLink::IsConnected() const
{
    CODSymbolComponent* pSource = GetSourceSymbol();
    if (pSource == nullptr || GetTargetSymbol() == nullptr)
        return false;
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pSource);
    return pDecision == nullptr || pDecision->HasConnectedInput();
}

bool CZTLink::TargetIsDecision() const
{
    return dynamic_cast<CZTSymDecision*>(GetTargetSymbol()) != nullptr;
}

// Runs after each end is attached but does nothing until both are, so with the source joined first
// the work is done when the head follows.
void CZTLink::OnConnected()
{
    if (GetSourceSymbol() == nullptr || GetTargetSymbol() == nullptr)
        return;
    ApplyColors();
    UpdateTargetDecision(true);
}

void CZTLink::ShowDisconnected()
{
    SetLineColor(ModelColors().GetDisconnectedLinkColor());
}

// Replaces the whole line with the given points and puts a filled arrow at the head. With no
// points or fewer than two it returns false and changes nothing.
bool CZTLink::BuildLine(bool bOrthogonal, const CPoint* pPoints, int nCount)
{
    if (pPoints == nullptr || nCount < 2)
        return false;
    SetVertices(std::vector<CPoint>(pPoints, pPoints + nCount));
    SetOrthogonal(bOrthogonal ? TRUE : FALSE);
    SetArrow(head, arrowFilled);
    return true;
}

bool CZTLink::InitLink()
{
    if (!m_component.InitDefaults())
        return false;
    // A UID above 0 is kept; otherwise one is drawn from the host. If none can be had the user is
    // told and the link is not set up.
    if (!m_component.AssignUID())
        return false;
    ClearValue(OD_PROP_LINE_WIDTH);
    ApplyColors();
    return true;
}

// The flag survives while the link leads into a decision, but the probe does not count there. The
// answer can therefore change when the head is moved to another symbol.
bool CZTLink::HasBOProbe() const
{
    return m_bBOProbe && !TargetIsDecision();
}

// Makes the property on first use and keeps it. The link owns the result, and SetBOProbeProperty
// destroys it, so callers should not hold on to it.
CGUIProperty* CZTLink::GetBOProbeProperty()
{
    if (!HasBOProbe())
        return nullptr;
    if (!m_pBOProbeProperty)
        m_pBOProbeProperty.reset(CreateBOProbeProperty());
    return m_pBOProbeProperty.get();
}

// Takes ownership of pProperty, and deletes it when the link has no probe. Null asks for a default
// property. The old one is destroyed first, so the property already held must not be passed in
// again.
void CZTLink::SetBOProbeProperty(CGUIProperty* pProperty)
{
    m_pBOProbeProperty.reset();
    if (!HasBOProbe()) {
        delete pProperty;
        return;
    }
    m_pBOProbeProperty.reset(pProperty != nullptr ? pProperty : CreateBOProbeProperty());
}

CString CZTLink::GetBOProbePropertyName()
{
    // Asking for the name may create the property, which is why this method is not const.
    CGUIProperty* pProperty = GetBOProbeProperty();
    return pProperty != nullptr ? pProperty->m_strName : CString();
}

// Stores the attribute and renames a property that already exists: for a link named L7, the
// attribute Id gives BOProbe.L7.Id and an empty one BOProbe.L7.
void CZTLink::SetBOProbeAttribute(const CString& strAttribute)
{
    m_strBOProbeAttribute = strAttribute;
    if (!HasBOProbe() || !m_pBOProbeProperty)
        return;
    const CString strName = GetName();
    if (strAttribute.IsEmpty())
        m_pBOProbeProperty->m_strName.Format("BOProbe.%s", strName.GetString());
    else
        m_pBOProbeProperty->m_strName.Format("BOProbe.%s.%s", strName.GetString(), strAttribute.GetString());
}

CGUIProperty* CZTLink::CreateBOProbeProperty()
{
    // The new name has no attribute part, so the stored attribute is cleared to agree with it.
    m_strBOProbeAttribute.Empty();
    auto* pProperty = new CGUIProperty;
    pProperty->m_strName.Format("BOProbe.%s", GetName().GetString());
    pProperty->m_strType = "Boolean";
    pProperty->m_strDescription = LoadModelString(IDS_BO_PROBE_PROPERTY);
    pProperty->m_nMaxStringLength = -1;
    pProperty->m_nMaxMultipleValues = -1;
    CGUIPropertyValue value = PlainValue("true");
    pProperty->m_defaultValues.Add(value);
    CGUIPropertyValue yes = PlainValue("true");
    CGUIPropertyValue no = PlainValue("false");
    pProperty->m_possibleValues.Add(yes);
    pProperty->m_possibleValues.Add(no);
    return pProperty;
}

// The marker is known only by its type: the first rectangle among the link's direct children.
// Another rectangle added as a child ahead of it would be taken for the marker.
CODRectComponent* CZTLink::GetProbeMarker() const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* pRect = dynamic_cast<CODRectComponent*>(GetChild(i)))
            return pRect;
    return nullptr;
}

void CZTLink::ColorProbeMarker()
{
    CODRectComponent* pMarker = GetProbeMarker();
    if (pMarker == nullptr)
        return;
    const CDiagramColors& colors = ModelColors();
    pMarker->SetLineColor(colors.GetLineColor(kColorProbeMarker));
    pMarker->SetLineStyle(0);
    pMarker->SetFillColor(colors.GetFillColor(kColorProbeMarker));
}

// Creates the marker if the flag is set and there is none, then centres it on the line. When the
// flag is off, an existing marker is still moved but hidden, not deleted, so it can be shown again
// later.
void CZTLink::PlaceBOProbeMarker()
{
    CODRectComponent* pMarker = GetProbeMarker();
    auto moveTo = [](CODRectComponent* pRect, CPoint pt) {
        const CPoint c = pRect->GetRect().CenterPoint();
        pRect->Translate(pt.x - c.x, pt.y - c.y);
    };
    if (pMarker == nullptr) {
        if (!m_bBOProbe)
            return;
        pMarker = new CODRectComponent(CRect(0, 0, kMarkerSize, kMarkerSize));
        // Must come before ColorProbeMarker, which finds the marker among the link's children.
        AppendChild(pMarker);
        moveTo(pMarker, CPoint(4, 4));
        ColorProbeMarker();
    }
    const std::vector<CPoint> route = GetRoute();
    if (route.size() < 2)
        return;
    CPoint at;
    // A straight line of one segment has the marker at its middle; any other line has it on the
    // last segment, the one leading to the head.
    if (route.size() == 2 && !IsOrthogonal()) {
        at = CPoint((route[0].x + route[1].x) / 2, (route[0].y + route[1].y) / 2);
    } else {
        const CPoint a = route[route.size() - 2];
        const CPoint b = route.back();
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The share is a percentage of the last segment. With an arrow it is the middle of the
        // part the arrow leaves free: a length of 40 gives (100 - 25) * 0.5 = 37.5, rounded to 38,
        // so the marker sits 15 from the segment's start. The length test avoids a division by
        // zero.
        double share = 46.0;
        if (GetArrow(head) != arrowNone && length > 0)
            share = static_cast<double>(RoundHalfAway((100.0 - kArrowLength * 100.0 / length) * 0.5));
        at = CPoint(a.x + RoundHalfAway(share * 0.01 * dx), a.y + RoundHalfAway(share * 0.01 * dy));
    }
    moveTo(pMarker, at);
    pMarker->SetVisible(m_bBOProbe ? TRUE : FALSE);
}

void CZTLink::PlaceLabel()
{
    CODLinkComponent::PlaceLabel();
    // Only a marker already made: a link being read gets its marker from
    // its stored children.
    if (GetProbeMarker() != nullptr)
        PlaceBOProbeMarker();
}

void CZTLink::UpdateTargetDecision(bool bConnected)
{
    UpdateDecision(dynamic_cast<CZTSymDecision*>(GetTargetSymbol()), GetTargetPort(), bConnected);
}

// Colours a decision and the links at its other ports after its input was joined or parted.
// pOwnPort is where the feeding link enters and is skipped, since that link's colour is set by its
// own handlers. The change goes one step only: decisions further along are not visited.
void CZTLink::UpdateDecision(CZTSymDecision* pDecision, CODPortComponent* pOwnPort, bool bConnected)
{
    if (pDecision == nullptr)
        return;
    const CDiagramColors& colors = ModelColors();
    pDecision->SetOutlineColor(bConnected ? colors.GetLineColor(kColorDecision) : colors.GetDisconnectedLinkColor());
    RedrawComponent(pDecision);
    for (int i = 0; i < pDecision->GetPortCount(); ++i) {
        CODPortComponent* pPort = pDecision->GetPort(i);
        if (pPort == pOwnPort)
            continue;
        for (CODPortComponent* pEnd : pPort->GetConnections()) {
            if (auto* pLink = dynamic_cast<CZTLink*>(pEnd->GetOwner())) {
                pLink->SetLineColor(bConnected ? colors.GetLineColor(kColorLinkTransition)
                                               : colors.GetDisconnectedLinkColor());
                RedrawComponent(pLink);
            }
        }
    }
}

// Drops the inner vertices and draws the link straight from port to port. An end that is not
// attached keeps its present place, the first or last vertex.
void CZTLink::RebuildLine()
{
    CODPortComponent* pSource = GetSourcePort();
    CODPortComponent* pTarget = GetTargetPort();
    const std::vector<CPoint> vertices = GetVertices();
    const CPoint from = pSource != nullptr ? pSource->GetCenter() : vertices.front();
    const CPoint to = pTarget != nullptr ? pTarget->GetCenter() : vertices.back();
    SetVertices({from, to});
    SetArrow(head, arrowFilled);
    ClearValue(OD_PROP_LINE_WIDTH);
    ApplyColors();
    RedrawComponent(this);
}

// The text is stored in any case, while the drawn label is made anew only if the link is in a
// model that shows labels.
void CZTLink::SetLabelAndRefresh(const CString& strLabel)
{
    SetLabel(strLabel);
    auto* pModel = dynamic_cast<CFlowwrightModel*>(GetModel());
    if (pModel != nullptr && pModel->GetShowLabels())
        pModel->RefreshLabel(this);
}

// Decides whether an end may join a port, with the kit's own rules first. A port without
// attributes is refused.
BOOL CZTLink::AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const
{
    if (!CODLinkComponent::AcceptConnection(pOwnPort, pOther))
        return FALSE;
    const CPortAttrib* pAttrib = GetPortAttrib(pOther);
    if (pAttrib == nullptr)
        return FALSE;
    // The end being attached decides: the head joins an input after the
    // source, the tail leaves from a port that is no input.
    if (pOwnPort == GetHeadPort()) {
        CODSymbolComponent* pSource = GetSourceSymbol();
        // Without a source the head is not tested for an input or an accepted source type, which
        // is why AddLink joins the tail first. With one, a link back to the same symbol is
        // refused.
        if (pSource != nullptr) {
            if (!pAttrib->m_bIsInput || pOther->GetOwner() == pSource)
                return FALSE;
            if (pAttrib->m_strAcceptedSources.Find(GetComponentTypeName(pSource)) < 0)
                return FALSE;
        }
    } else if (pAttrib->m_bIsInput) {
        return FALSE;
    }
    const CString strType = const_cast<CZTLink*>(this)->GetTypeName();
    // Service links and service ports go only with each other: a transition on a service port is
    // refused, and so is a service link on an ordinary one.
    return (strType == "LinkService") == pAttrib->m_bIsServicePort ? TRUE : FALSE;
}

// The kit's handling goes first; the colours and the marker then follow from the ends and route as
// they now stand.
void CZTLink::OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    CODLinkComponent::OnConnect(pOwnPort, pOther);
    OnConnected();
    PlaceBOProbeMarker();
}

// Losing either end takes the feed from the decision the link led to, so the decision and its
// branch links change to the disconnected colour along with this link.
void CZTLink::OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    CODLinkComponent::OnDisconnect(pOwnPort, pOther);
    ShowDisconnected();
    // The kit has parted the end already: when it was the head, the decision
    // it fed is the other port's; else the target's.
    if (pOwnPort == GetHeadPort())
        UpdateDecision(dynamic_cast<CZTSymDecision*>(pOther->GetOwner()), pOther, false);
    else
        UpdateTargetDecision(false);
}

void CZTLink::OnMoved(int dx, int dy)
{
    CODLinkComponent::OnMoved(dx, dy);
    PlaceBOProbeMarker();
}

// The order is the archive format: the kit's data, the common component data, then the version.
// Reading must keep the same order as writing.
void CZTLink::Serialize(CArchive& ar)
{
    CODLinkComponent::Serialize(ar);
    m_component.Serialize(ar);
    if (ar.IsStoring()) {
        ar << kKindVersion;
        return;
    }
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
    } catch (CException* pException) {
        // An archive that ends early is tolerated, and the link keeps what was read before. MFC
        // exceptions caught by pointer have to be freed with Delete.
        pException->Delete();
    }
}

// From here on the calls are passed to m_component, which holds the data and the code for labels,
// texts and searching.
int CZTLink::GetKind()
{
    return m_component.GetKind();
}
CString CZTLink::GetTypeName()
{
    return m_component.GetTypeName();
}
// Not a plain getter: a link without a UID draws one from the host here, and the result stays 0 or
// below if that fails.
long CZTLink::GetUID()
{
    return m_component.GetUID();
}
CString CZTLink::GetName()
{
    return m_component.GetName();
}
CString CZTLink::GetLabel()
{
    return m_component.GetLabel();
}
CString CZTLink::GetDescription()
{
    return m_component.GetDescription();
}
// Replaces any label the link has, keeping its font. The new one is anchored at the middle of the
// route: with five points at the third, with four halfway between the second and third.
void CZTLink::CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel)
{
    m_component.CreateLabel(bShowType, bShowUID, bShowLabel);
}
void CZTLink::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel)
{
    m_component.SetLabelText(pLabel, bShowType, bShowUID, bShowLabel);
}
void CZTLink::SetUID(long nUID)
{
    m_component.SetUID(nUID);
}
void CZTLink::SetLabel(const CString& strLabel)
{
    m_component.SetLabel(strLabel);
}
void CZTLink::SetDescription(const CString& strDescription)
{
    m_component.SetDescription(strDescription);
}
bool CZTLink::HasHit()
{
    return m_component.HasHit();
}
void CZTLink::ClearHit()
{
    m_component.ClearHit();
}
void CZTLink::GetSearchState(int& nField, int& nHitStart, int& nHitEnd)
{
    m_component.GetSearchState(nField, nHitStart, nHitEnd);
}
void CZTLink::DumpText(CString& strText)
{
    m_component.DumpText(strText);
}
void CZTLink::ResetSearch()
{
    m_component.ResetSearch();
}
bool CZTLink::IsSearchDone()
{
    return m_component.IsSearchDone();
}
bool CZTLink::FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply)
{
    return m_component.FindInText(strField, params, nNextField, bApply);
}
bool CZTLink::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    return m_component.FindNext(params, nFieldAfterDescription);
}
void CZTLink::AdvanceSearchPos(int nDelta)
{
    m_component.AdvanceSearchPos(nDelta);
}
void CZTLink::SetSearchDone()
{
    m_component.SetSearchDone();
}
// Null as long as the link is not in a Flowwright model.
CFlowwrightDoc* CZTLink::GetDocument()
{
    return m_component.GetDocument();
}
int CZTLink::GetSearchField()
{
    return m_component.GetSearchField();
}

} // namespace flowwright
