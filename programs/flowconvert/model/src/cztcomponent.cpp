// The common data of the converter's symbols and links, their labels, dump
// and find and replace steps.
#include <flowconvertmodel/cztcomponent.h>

#include <flowconvertmodel/cscneditmodel.h>

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <diagramkit/odcomponent.h>

#include <vector>

namespace flowconvert {
namespace {

constexpr DWORD kSchemaWord = 3 | VERSIONABLE_SCHEMA;

CString Lower(const CString& strText)
{
    CString strLower(strText);
    strLower.MakeLower();
    return strLower;
}

} // namespace

IZTComponent::~IZTComponent() = default;

IMPLEMENT_SERIAL(CZTComponent, CObject, 3 | VERSIONABLE_SCHEMA)

CZTComponent::~CZTComponent() = default;

CODComponent* CZTComponent::OwnerComponent() const
{
    return dynamic_cast<CODComponent*>(m_pOwner);
}

void CZTComponent::LoadDefaults()
{
    if (m_bDefaultsLoaded || m_pOwner == nullptr)
        return;
    const ComponentInfo& info = m_pOwner->GetComponentInfo();
    m_nKind = info.nKind;
    m_strTypeName = info.pszTypeName != nullptr ? info.pszTypeName : "";
    m_nLabelOffset = info.nLabelOffset;
    m_bDefaultsLoaded = true;
    if (CODComponent* pOwner = OwnerComponent())
        pOwner->SetValue(OD_PROP_ROTATABLE, 0);
}

int CZTComponent::GetKind()
{
    LoadDefaults();
    return m_nKind;
}

CString CZTComponent::GetTypeName()
{
    LoadDefaults();
    return m_strTypeName;
}

int CZTComponent::GetLabelOffset()
{
    LoadDefaults();
    return m_nLabelOffset;
}

long CZTComponent::GetUID() const
{
    const CODComponent* pOwner = OwnerComponent();
    return pOwner != nullptr ? static_cast<long>(pOwner->GetID()) : 0;
}

CString CZTComponent::GetName()
{
    CString strName;
    strName.Format("%s_%ld", GetTypeName().GetString(), GetUID());
    return strName;
}

CString CZTComponent::ComposeLabelText(bool bShowType, bool bShowID, bool bShowLabel)
{
    CString strText;
    int nParts = 0;
    auto addLine = [&](const CString& strPart) {
        if (nParts > 0)
            strText += "\n";
        strText += strPart;
        ++nParts;
    };
    if (bShowType)
        addLine(GetTypeName());
    if (bShowID) {
        CString strID;
        strID.Format("%ld", GetUID());
        addLine(strID);
    }
    if (bShowLabel && !m_strLabel.IsEmpty()) {
        CString strLabel(m_strLabel);
        if (nParts > 0) {
            strLabel.Replace("\r\n", " ");
            strLabel.Replace('\n', ' ');
            strLabel.Replace('\r', ' ');
        }
        addLine(strLabel);
    }
    if (IsLinkKind(GetKind()) && nParts == 1)
        strText += "\n";
    return strText;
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
    auto* pLabel = new CODTextComponent(CString(), CRect(anchor.x - 4, anchor.y - 4, anchor.x + 4, anchor.y + 4));
    pLabel->SetLabel(TRUE);
    pLabel->SetValue(OD_PROP_FILL_NONE, 1);
    pLabel->SetValue(OD_PROP_EDITABLE, 1);
    pLabel->SetValue(OD_PROP_DBLCLK_EDIT, 1);
    if (auto* pModel = dynamic_cast<CScnEditModel*>(pOwner->GetModel()))
        pLabel->SetID(pModel->NextPartID());
    pOwner->AppendChild(pLabel);
    SetLabelText(pLabel, bShowType, bShowID, bShowLabel);
    // A link's label keeps to the middle of its route; a symbol's to the symbol.
    if (dynamic_cast<CODLinkComponent*>(pOwner) == nullptr)
        pLabel->SetValue(OD_PROP_LABEL_ANCHOR, 0);
}

void CZTComponent::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel)
{
    if (pLabel == nullptr)
        return;
    const CString strText = ComposeLabelText(bShowType, bShowID, bShowLabel);
    pLabel->SetValue(OD_PROP_AUTOSIZE, 1);
    pLabel->SetText(strText);
    pLabel->SetVisible(strText.IsEmpty() ? FALSE : TRUE);
}

void CZTComponent::DumpText(CString& strText)
{
    const CString strDashes('-', 47);
    const CString strName = GetName();
    strText.AppendFormat("\n%s\n%*s : %s\n%*s : %s\n%*s : %s\n", strDashes.GetString(), 15, "UID", strName.GetString(),
                         15, "LABEL", m_strLabel.GetString(), 15, "DESCRIPTION", m_strDescription.GetString());
}

void CZTComponent::ResetSearch()
{
    m_bSearchDone = false;
    m_nSearchField = kSearchLabel;
    m_nHitStart = -1;
    m_nHitEnd = -1;
    m_bHit = false;
}

bool CZTComponent::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    if (m_nSearchField == kSearchLabel) {
        // The labels of start and service-call nodes are made from other
        // settings: a replace pass counts in them but changes nothing.
        const int nKind = GetKind();
        const bool bApply = nKind != kKindStart && nKind != kKindServiceCall;
        if (FindInText(m_strLabel, params, kSearchDescription, bApply))
            return true;
    }
    if (m_nSearchField == kSearchDescription && FindInText(m_strDescription, params, nFieldAfterDescription, true))
        return true;
    return false;
}

bool CZTComponent::FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply)
{
    if (params.nMode == FindReplaceParams::kReplaceAll) {
        ReplaceAll(strField, params, bApply);
        m_nSearchField = nNextField;
        m_bSearchDone = nNextField == kSearchNone;
        return false;
    }
    const int nFrom = m_nHitEnd + 1;
    int nAt = -1;
    if (!params.strFind.IsEmpty() && nFrom <= strField.GetLength())
        nAt = params.bMatchCase ? strField.Find(params.strFind, nFrom)
                                : Lower(strField).Find(Lower(params.strFind), nFrom);
    if (nAt >= 0) {
        m_nHitStart = nAt;
        m_nHitEnd = nAt + params.strFind.GetLength() - 1;
        m_bHit = true;
        params.bFound = true;
        ++params.nHits;
        return true;
    }
    m_nSearchField = nNextField;
    m_nHitStart = -1;
    m_nHitEnd = -1;
    m_bHit = false;
    m_bSearchDone = nNextField == kSearchNone;
    return false;
}

void CZTComponent::ReplaceAll(CString& strField, FindReplaceParams& params, bool bApply)
{
    const int nFindLength = params.strFind.GetLength();
    if (nFindLength == 0)
        return;
    // Left to right, no overlaps; matched on a lower-case copy unless the case must match.
    const CString strFind = params.bMatchCase ? params.strFind : Lower(params.strFind);
    CString strResult;
    const CString strSearched = params.bMatchCase ? strField : Lower(strField);
    int nFrom = 0;
    int nHits = 0;
    for (int nAt = strSearched.Find(strFind, 0); nAt >= 0; nAt = strSearched.Find(strFind, nFrom)) {
        strResult += strField.Mid(nFrom, nAt - nFrom) + params.strReplace;
        nFrom = nAt + nFindLength;
        ++nHits;
    }
    strResult += strField.Mid(nFrom);
    params.nHits += nHits;
    if (bApply && nHits > 0) {
        strField = strResult;
        params.nReplaced += nHits;
        params.bFound = true;
    }
}

void CZTComponent::GetSearchState(int& nField, int& nHitStart, int& nHitEnd) const
{
    nField = m_nSearchField;
    nHitStart = m_nHitStart;
    nHitEnd = m_nHitEnd + 1;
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
