// The base of the converter's links.
#include <flowconvertmodel/cztlink.h>

#include "ztforward_p.h"

#include <flowconvertmodel/cportattrib.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/iscndocument.h>

#include <afx/carchive.h>

namespace flowconvert {

// Gives the link kinds their common behaviour: drawing a line, judging which ports it may join,
// showing by colour whether it is attached, and entering itself in the server diagram. A link is
// first drawn by CreateLine and then given its defaults by InitLink. The data shared with symbols,
// such as label and description, lives in m_component.
IMPLEMENT_SERIAL(CZTLink, CODLinkComponent, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTLink::s_info{kKindStart, nullptr, 0, 0};

CZTLink::CZTLink() : m_component(this) {}

CZTLink::~CZTLink() = default;

FLOWCONVERT_IZTCOMPONENT_FORWARD(CZTLink)

IScnServerDiagram* CZTLink::ServerDiagram()
{
    IScnDocument* pDocument = m_component.GetDocument();
    return pDocument != nullptr ? pDocument->GetServerDiagram() : nullptr;
}

// Adds the link before its texts, which are set by the link's id. An end without an IZTComponent
// is entered as id 0.
void CZTLink::RegisterInDiagram()
{
    IScnServerDiagram* pDiagram = ServerDiagram();
    if (pDiagram == nullptr)
        return;
    auto endID = [](CODSymbolComponent* pSymbol) {
        IZTComponent* pComp = GetZTComponent(pSymbol);
        return pComp != nullptr ? pComp->GetUID() : 0L;
    };
    pDiagram->AddLink(GetKind(), GetUID(), endID(GetSourceSymbol()), endID(GetTargetSymbol()));
    pDiagram->SetLinkLabelDesc(GetUID(), GetLabel(), GetDescription());
}

bool CZTLink::CreateLine(bool bOrthogonal, CPoint first, CPoint last)
{
    SetVertices({first, last});
    SetOrthogonal(bOrthogonal ? TRUE : FALSE);
    SetArrow(tail, arrowNone);
    SetArrow(head, arrowFilled);
    return true;
}

// The line width is cleared after the defaults are loaded, so a width set by them does not stay.
bool CZTLink::InitLink()
{
    m_component.LoadDefaults();
    ClearValue(OD_PROP_LINE_WIDTH);
    return true;
}

// A head end with a source present must be an input of another symbol whose accepted list contains
// the source's type name. A tail end must not be an input. With no source yet, the head end is
// tested only for the service match below.
BOOL CZTLink::AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const
{
    const CPortAttrib* pAttrib = GetPortAttrib(pOther);
    if (pAttrib == nullptr)
        return FALSE;
    if (pOwnPort == GetHeadPort() && GetSourceSymbol() != nullptr) {
        // The target end: an input of another symbol that takes the source's kind.
        CODSymbolComponent* pSource = GetSourceSymbol();
        if (!pAttrib->m_bIsInput || pOther->GetOwner() == pSource)
            return FALSE;
        if (pAttrib->m_strAcceptedSources.Find(GetComponentTypeName(pSource)) < 0)
            return FALSE;
    } else if (pOwnPort != GetHeadPort() && pAttrib->m_bIsInput) {
        return FALSE;
    }
    const bool bServiceLink = const_cast<CZTLink*>(this)->GetTypeName() == "LinkService";
    return bServiceLink == pAttrib->m_bIsServicePort ? TRUE : FALSE;
}

void CZTLink::OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    // The base runs first so that the port just joined is counted; the colour changes only when
    // both ends are attached.
    CODLinkComponent::OnConnect(pOwnPort, pOther);
    if (GetSourcePort() != nullptr && GetTargetPort() != nullptr)
        SetLineColor(kConnectedColor);
}

void CZTLink::OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther)
{
    CODLinkComponent::OnDisconnect(pOwnPort, pOther);
    SetLineColor(kDisconnectedColor);
}

// Reading and writing share this order, which is the archive's layout.
void CZTLink::Serialize(CArchive& ar)
{
    CODLinkComponent::Serialize(ar);
    m_component.Serialize(ar);
    SerializeSchemaWord(ar);
}

} // namespace flowconvert
