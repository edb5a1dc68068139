// The common data of the converter's symbols and links: the owner's record
// and id, the label made again and the archive form.
#include <flowconvertmodel/cztcomponent.h>

#include <flowconvertmodel/cscneditmodel.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odcomponent.h>

namespace flowconvert {
namespace {

constexpr DWORD kSchemaWord = 3 | VERSIONABLE_SCHEMA;

} // namespace

IZTComponent::~IZTComponent() = default;

IMPLEMENT_SERIAL(CZTComponent, CObject, 3 | VERSIONABLE_SCHEMA)

CZTComponent::~CZTComponent() = default;

CODComponent* CZTComponent::OwnerComponent() const
{
    return dynamic_cast<CODComponent*>(m_pOwner);
}

void CZTComponent::OnDefaultsLoaded()
{
    if (CODComponent* pOwner = OwnerComponent())
        pOwner->SetValue(OD_PROP_ROTATABLE, 0);
}

bool CZTComponent::IsLinkKind(int nKind) const
{
    return flowconvert::IsLinkKind(nKind);
}

bool CZTComponent::IsLabelMadeElsewhere(int nKind) const
{
    return nKind == kKindStart || nKind == kKindServiceCall;
}

long CZTComponent::GetUID()
{
    const CODComponent* pOwner = OwnerComponent();
    return pOwner != nullptr ? static_cast<long>(pOwner->GetID()) : 0;
}

void CZTComponent::CreateLabel(bool bShowType, bool bShowID, bool bShowLabel)
{
    auto* pOwner = dynamic_cast<CODSymbolComponent*>(OwnerComponent());
    if (pOwner == nullptr)
        return;
    // The old label goes; the owner's id stays what it is, since it names
    // the component in the server diagram and in the document.
    for (CODTextComponent* pOld = pOwner->GetLabel(); pOld != nullptr; pOld = pOwner->GetLabel())
        delete pOwner->DetachChild(pOld);
    CPoint anchor;
    if (auto* pLink = dynamic_cast<CODLinkComponent*>(pOwner))
        anchor = pLink->GetRouteMiddle();
    else
        anchor = pOwner->GetBounds().CenterPoint();
    anchor.y += GetLabelOffset();
    CODTextComponent* pLabel = NewLabel(anchor);
    if (auto* pModel = dynamic_cast<CScnEditModel*>(pOwner->GetModel()))
        pLabel->SetID(pModel->NextPartID());
    pOwner->AppendChild(pLabel);
    SetLabelText(pLabel, bShowType, bShowID, bShowLabel);
    // A link's label keeps to the middle of its route; a symbol's to the symbol.
    if (dynamic_cast<CODLinkComponent*>(pOwner) == nullptr)
        pLabel->SetValue(OD_PROP_LABEL_ANCHOR, 0);
}

void CZTComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSchemaWord << m_strLabel << m_strDescription;
        return;
    }
    DWORD nSchema = 0;
    ar >> nSchema; // not examined
    ar >> m_strLabel >> m_strDescription;
}

} // namespace flowconvert
