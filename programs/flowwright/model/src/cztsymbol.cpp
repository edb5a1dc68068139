// The symbol base: drawing, set-up, port attributes, the single-outgoing-
// transition rule, link colours, painting and the archive form.
#include <flowwrightmodel/cztsymbol.h>

#include "flowwrightmodel_p.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cportattrib.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymdecision.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odmodel.h>

namespace flowwright {
namespace {

// Upper limit for the pair count that ReadPairList takes from an archive.
constexpr DWORD kMaxPairs = 4096;

} // namespace

// Without a host, callers share one static set of default colours. It is handed out by non-const
// reference, so a change made through it is seen by later callers too.
CDiagramColors& ModelColors()
{
    if (CFlowwrightHost* pHost = GetFlowwrightHost())
        return pHost->GetDiagramColors();
    static CDiagramColors s_defaults;
    return s_defaults;
}

// Unites the bounds of the direct children that make up the drawing, leaving out ports, labels and
// nested symbols. Shapes at (10,10,50,40) and (30,20,80,60) give (10,10,80,60). If no such child
// exists, the symbol's own bounds are returned.
CRect ShapeBounds(const CODSymbolComponent& symbol)
{
    CRect bounds;
    bool bAny = false;
    for (int i = 0; i < symbol.GetChildCount(); ++i) {
        CODComponent* pChild = symbol.GetChild(i);
        auto* pText = dynamic_cast<CODTextComponent*>(pChild);
        if ((pText != nullptr && pText->IsLabel()) || dynamic_cast<CODSymbolComponent*>(pChild) != nullptr)
            continue;
        if (dynamic_cast<CODPortComponent*>(pChild) != nullptr)
            continue;
        const CRect r = pChild->GetBounds();
        // bAny separates "no shape found" from a shape whose bounds are empty; only the first case
        // leads to the fallback at the end.
        if (!bAny) {
            bounds = r;
            bAny = true;
        } else {
            bounds.UnionRect(&bounds, &r);
        }
    }
    return bAny ? bounds : symbol.GetBounds();
}

// The port set-up of several kinds compares port positions with this centre. As labels do not
// count, a long label cannot shift the line between upper and lower ports.
CPoint ShapeCenter(const CODSymbolComponent& symbol)
{
    return ShapeBounds(symbol).CenterPoint();
}

// With no host, every option counts as off.
bool ModelOption(const char* pszName)
{
    CFlowwrightHost* pHost = GetFlowwrightHost();
    return pHost != nullptr && pHost->GetOption(pszName);
}

IMPLEMENT_SERIAL(CZTSymbol, CODSymbolComponent, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTSymbol::s_info = {kKindStart, nullptr, 0, 0};

CZTSymbol::CZTSymbol() : m_component(this) {}

CZTSymbol::~CZTSymbol() = default;

// A shape ID of 0 means that the kind has no drawing; the method then fails without calling
// Create.
bool CZTSymbol::CreateShape()
{
    const unsigned int nID = GetComponentInfo().nShapeId;
    return nID != 0 && Create(nID) != FALSE;
}

// Call this after the shape exists, because SetupPorts works on the ports and, for several kinds,
// on the measured drawing. A failure in the first two steps returns before ports or colours are
// touched.
bool CZTSymbol::InitSymbol()
{
    if (!m_component.InitDefaults())
        return false;
    // A symbol without a UID cannot be stored: it is refused (with the message).
    if (!m_component.AssignUID())
        return false;
    SetValue(OD_PROP_RESIZABLE, 0);
    SetupPorts();
    ApplyColors();
    return true;
}

// Gives the port a CPortAttrib and fills it in. A null port, or one whose attribute cannot be
// created, is passed over without a report, so code that reads attributes must allow for none (see
// GetPortAttrib).
void CZTSymbol::SetPortAttributes(CODPortComponent* pPort, bool bIsInput, bool bIsServicePort,
                                  const CString& strAcceptedSources)
{
    if (pPort == nullptr || !pPort->CreateUserObject("CPortAttrib"))
        return;
    // The unchecked cast rests on the class name given to CreateUserObject just above; the two
    // must change together.
    auto* pAttrib = static_cast<CPortAttrib*>(pPort->GetUserObject());
    pAttrib->m_bIsInput = bIsInput;
    pAttrib->m_bIsServicePort = bIsServicePort;
    pAttrib->m_strAcceptedSources = strAcceptedSources;
}

// Paints what lies below pComp, never pComp itself. Groups are entered but get no colour of their
// own: a symbol holding a group of two rectangles has the two rectangles painted. Callers that
// want one part in another colour must set it afterwards, since this overwrites it.
void CZTSymbol::PaintShape(CODComponent* pComp, DWORD lineColor, DWORD fillColor)
{
    if (pComp == nullptr)
        return;
    for (int i = 0; i < pComp->GetChildCount(); ++i) {
        CODComponent* pChild = pComp->GetChild(i);
        const CString strType = GetComponentTypeName(pChild);
        if (strType == "Group" || strType == "Component") {
            PaintShape(pChild, lineColor, fillColor);
            continue;
        }
        // The ports, the label and nested symbols keep their own colours.
        auto* pText = dynamic_cast<CODTextComponent*>(pChild);
        if (dynamic_cast<CODPortComponent*>(pChild) != nullptr || (pText != nullptr && pText->IsLabel()) ||
            dynamic_cast<CODSymbolComponent*>(pChild) != nullptr)
            continue;
        pChild->SetLineColor(lineColor);
        pChild->SetFillColor(fillColor);
    }
}

// A nested component is redrawn through its top-level owner. Without a CFlowwrightModel behind it
// nothing happens.
void CZTSymbol::RedrawComponent(CODComponent* pComp)
{
    if (pComp == nullptr)
        return;
    if (auto* pModel = dynamic_cast<CFlowwrightModel*>(pComp->GetModel()))
        pModel->UpdateComponent(pComp->GetTopLevel());
}

void CZTSymbol::ShowLinksDisconnected()
{
    for (CODLinkComponent* pKitLink : GetLinks()) {
        if (auto* pLink = dynamic_cast<CZTLink*>(pKitLink)) {
            pLink->ShowDisconnected();
            RedrawComponent(pLink);
        }
    }
}

// Counterpart of ShowLinksDisconnected: each CZTLink works out its look again through OnConnected.
// Of the symbols, only a decision repaints itself here as well.
void CZTSymbol::RefreshLinkColors()
{
    for (CODLinkComponent* pKitLink : GetLinks()) {
        if (auto* pLink = dynamic_cast<CZTLink*>(pKitLink)) {
            pLink->OnConnected();
            RedrawComponent(pLink);
        }
    }
    if (auto* pDecision = dynamic_cast<CZTSymDecision*>(this)) {
        pDecision->ApplyColors();
        RedrawComponent(pDecision);
    }
}

// Keeps the rule that a symbol other than a decision is the source of at most one transition. If
// an action already has a transition going out, the tail of a second one is refused, while the
// head of that second one may still land on the action. Service links do not count, and a refusal
// by the base stands.
BOOL CZTSymbol::AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const
{
    if (!CODSymbolComponent::AcceptConnection(pOwnPort, pOther))
        return FALSE;
    // A decision may have several outgoing branches, so the limit below does not apply to it.
    if (pOwnPort->GetOwner() != this || dynamic_cast<const CZTSymDecision*>(this) != nullptr)
        return TRUE;
    const auto* pLink = dynamic_cast<const CZTLink*>(pOther->GetOwner());
    if (pLink == nullptr || dynamic_cast<const CZTLinkService*>(pLink) != nullptr)
        return TRUE;
    // Only the source end of a link is limited: the link would leave this symbol.
    if (pLink->GetTailPort() != pOther)
        return TRUE;
    // The link being tested is left out of the count, so the existing transition can move its own
    // tail to another port of this symbol.
    for (CODLinkComponent* pExisting : GetLinks()) {
        auto* pTransition = dynamic_cast<CZTLinkTransition*>(pExisting);
        if (pTransition != nullptr && pTransition != pLink && pTransition->GetSourceSymbol() == this)
            return FALSE;
    }
    return TRUE;
}

// The order in the archive is the kit's data, the component's data, then this level's version
// word; derived kinds add theirs after it. On reading, SetupPorts therefore runs before a derived
// kind has read its fields and must not depend on them. It does need the drawing, which the kit's
// part has to bring back first.
void CZTSymbol::Serialize(CArchive& ar)
{
    CODSymbolComponent::Serialize(ar);
    m_component.Serialize(ar);
    if (ar.IsStoring()) {
        ar << kKindVersion;
        return;
    }
    // A port's attribute is made anew from the kind's rules, not read.
    SetupPorts();
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
    } catch (CException* pException) {
        pException->Delete();
    }
}

// From here to GetSearchField the methods pass their arguments unchanged to m_component, which
// does the work. Derived kinds that override one of them call the version here to keep the common
// part.
int CZTSymbol::GetKind()
{
    return m_component.GetKind();
}
CString CZTSymbol::GetTypeName()
{
    return m_component.GetTypeName();
}
long CZTSymbol::GetUID()
{
    return m_component.GetUID();
}
CString CZTSymbol::GetName()
{
    return m_component.GetName();
}
CString CZTSymbol::GetLabel()
{
    return m_component.GetLabel();
}
CString CZTSymbol::GetDescription()
{
    return m_component.GetDescription();
}
void CZTSymbol::CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel)
{
    m_component.CreateLabel(bShowType, bShowUID, bShowLabel);
}
void CZTSymbol::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel)
{
    m_component.SetLabelText(pLabel, bShowType, bShowUID, bShowLabel);
}
void CZTSymbol::SetUID(long nUID)
{
    m_component.SetUID(nUID);
}
void CZTSymbol::SetLabel(const CString& strLabel)
{
    m_component.SetLabel(strLabel);
}
void CZTSymbol::SetDescription(const CString& strDescription)
{
    m_component.SetDescription(strDescription);
}
bool CZTSymbol::HasHit()
{
    return m_component.HasHit();
}
void CZTSymbol::ClearHit()
{
    m_component.ClearHit();
}
void CZTSymbol::GetSearchState(int& nField, int& nHitStart, int& nHitEnd)
{
    m_component.GetSearchState(nField, nHitStart, nHitEnd);
}
void CZTSymbol::DumpText(CString& strText)
{
    m_component.DumpText(strText);
}
void CZTSymbol::ResetSearch()
{
    m_component.ResetSearch();
}
bool CZTSymbol::IsSearchDone()
{
    return m_component.IsSearchDone();
}
bool CZTSymbol::FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply)
{
    return m_component.FindInText(strField, params, nNextField, bApply);
}
// nFieldAfterDescription is the field the search goes on to after the description. A kind with
// texts of its own passes its first field here and continues the chain from there.
bool CZTSymbol::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    return m_component.FindNext(params, nFieldAfterDescription);
}
void CZTSymbol::AdvanceSearchPos(int nDelta)
{
    m_component.AdvanceSearchPos(nDelta);
}
void CZTSymbol::SetSearchDone()
{
    m_component.SetSearchDone();
}
CFlowwrightDoc* CZTSymbol::GetDocument()
{
    return m_component.GetDocument();
}
int CZTSymbol::GetSearchField()
{
    return m_component.GetSearchField();
}

// Gives null for a null port, for a port without a user object and for a user object of another
// class.
CPortAttrib* GetPortAttrib(const CODPortComponent* pPort)
{
    return pPort != nullptr ? dynamic_cast<CPortAttrib*>(pPort->GetUserObject()) : nullptr;
}

// The kit's type string, by which the drawing walks recognise "Group" and "Component" containers.
// A null component gives an empty string.
CString GetComponentTypeName(const CODComponent* pComp)
{
    return pComp != nullptr ? pComp->GetString(OD_PROP_TYPE) : CString();
}

CString GetKitComponentName(const CODComponent* pComp)
{
    return pComp != nullptr ? pComp->GetString(OD_PROP_NAME) : CString();
}

// Stores the count first, then attribute and variable in turn: two pairs are written as 2, a1, v1,
// a2, v2. ReadPairList relies on this order.
void WritePairList(CArchive& ar, const CCorrelationAttributeArray& list)
{
    ar << static_cast<DWORD>(list.size());
    for (const CCorrelationAttribute& pair : list)
        ar << pair.m_strAttribute << pair.m_strVariable;
}

void ReadPairList(CArchive& ar, CCorrelationAttributeArray& list)
{
    DWORD nCount = 0;
    ar >> nCount;
    if (nCount == 0)
        return;
    // Tested before the resize, so that a damaged count cannot ask for a huge list. 4096 pairs
    // pass; 4097 throw an archive exception, which the caller has to catch.
    if (nCount > kMaxPairs)
        AfxThrowArchiveException(CArchiveException::badIndex);
    list.resize(nCount);
    for (CCorrelationAttribute& pair : list) {
        ar >> pair.m_strAttribute >> pair.m_strVariable;
        // Surrounding blanks are dropped on reading, so " id " in the archive becomes "id" in the
        // list.
        pair.m_strAttribute.Trim();
        pair.m_strVariable.Trim();
    }
}

} // namespace flowwright
