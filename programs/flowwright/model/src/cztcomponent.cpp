// The common data of Flowwright's symbols and links: the UID, the label made
// again, the owner's document and the archive form.
#include <flowwrightmodel/cztcomponent.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztuniqid.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/msgbox.h>
#include <diagramkit/odcomponent.h>
#include <utils/afxmessageboxf.h>

#include <optional>
#include <vector>

namespace flowwright {
namespace {

constexpr UINT kArchiveVersion = 3;

} // namespace

IZTComponent::~IZTComponent() = default;

IMPLEMENT_SERIAL(CZTComponent, CObject, 3 | VERSIONABLE_SCHEMA)

CZTComponent::~CZTComponent() = default;

bool CZTComponent::IsLinkKind(int nKind) const
{
    return flowwright::IsLinkKind(nKind);
}

bool CZTComponent::IsLabelMadeElsewhere(int nKind) const
{
    return nKind == kKindStart || nKind == kKindServiceCall;
}

bool CZTComponent::AssignUID()
{
    if (m_nUID > 0)
        return true;
    CFlowwrightHost* pHost = GetFlowwrightHost();
    const long nUID = pHost != nullptr ? pHost->GetUniqID().NextID() : 0;
    if (nUID <= 0) {
        AfxMessageBoxF(MB_OK, "%s", LoadModelString(IDS_NO_UID_LEFT).GetString());
        return false;
    }
    m_nUID = nUID;
    return true;
}

long CZTComponent::GetUID()
{
    if (m_nUID <= 0)
        AssignUID();
    return m_nUID;
}

void CZTComponent::CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel)
{
    auto* pOwner = dynamic_cast<CODSymbolComponent*>(m_pOwner);
    if (pOwner == nullptr)
        return;
    // The new label keeps the font the old one had of its own (a label made
    // again for the switches, or when the owner's link is inserted).
    std::optional<CODFont> keptFont;
    for (CODTextComponent* pOld = pOwner->GetLabel(); pOld != nullptr; pOld = pOwner->GetLabel()) {
        if (!keptFont && pOld->HasValue(OD_PROP_FONT))
            keptFont = pOld->GetFont();
        delete pOwner->DetachChild(pOld);
    }
    // The anchor: a symbol's centre (before the label joins its bounds), a
    // link's middle vertex or the middle of its one segment.
    CPoint anchor;
    if (auto* pLink = dynamic_cast<CODLinkComponent*>(pOwner)) {
        const std::vector<CPoint> route = pLink->GetRoute();
        const size_t nMiddle = route.size() / 2;
        anchor = route.size() % 2 != 0 ? route[nMiddle]
                                       : CPoint((route[nMiddle - 1].x + route[nMiddle].x) / 2,
                                                (route[nMiddle - 1].y + route[nMiddle].y) / 2);
    } else {
        anchor = pOwner->GetBounds().CenterPoint();
    }
    anchor.y += GetLabelOffset();
    CODTextComponent* pLabel = NewLabel(anchor);
    if (keptFont)
        pLabel->SetFont(*keptFont);
    pOwner->AppendChild(pLabel);
    GetUID();
    SetLabelText(pLabel, bShowType, bShowUID, bShowLabel);
    pLabel->SetValue(OD_PROP_LABEL_ANCHOR, 0);
}

bool CZTComponent::InitDefaults()
{
    LoadDefaults();
    if (auto* pOwner = dynamic_cast<CODComponent*>(m_pOwner))
        pOwner->SetValue(OD_PROP_ROTATABLE, 0);
    return true;
}

CFlowwrightDoc* CZTComponent::GetDocument() const
{
    auto* pOwner = dynamic_cast<CODComponent*>(m_pOwner);
    auto* pModel = pOwner != nullptr ? dynamic_cast<CFlowwrightModel*>(pOwner->GetModel()) : nullptr;
    return pModel != nullptr ? pModel->GetDocument() : nullptr;
}

void CZTComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(kArchiveVersion) << m_strLabel << m_strDescription;
        return;
    }
    try {
        DWORD nVersion = 0;
        ar >> nVersion; // not checked
        CString strLabel;
        ar >> strLabel;
        m_strLabel = strLabel;
        CString strDescription;
        ar >> strDescription;
        m_strDescription = strDescription;
    } catch (CException* pException) {
        // What was read stays; the rest of the object keeps its values.
        pException->Delete();
    }
}

} // namespace flowwright
