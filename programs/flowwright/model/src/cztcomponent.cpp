// The common data of Flowwright's symbols and links, and their find and replace steps.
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

void CZTComponent::LoadDefaults()
{
    if (m_bDefaultsLoaded || m_pOwner == nullptr)
        return;
    const ComponentInfo& info = m_pOwner->GetComponentInfo();
    m_nKind = info.nKind;
    m_strTypeName = info.pszTypeName != nullptr ? info.pszTypeName : "";
    m_nLabelOffset = info.nLabelOffset;
    m_bDefaultsLoaded = true;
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

CString CZTComponent::GetName()
{
    CString strName;
    const CString strType = GetTypeName();
    strName.Format("%s_%ld", strType.GetString(), GetUID());
    return strName;
}

CString CZTComponent::ComposeLabelText(bool bShowType, bool bShowUID, bool bShowLabel)
{
    CString strText;
    int nParts = 0;
    if (bShowType) {
        strText = GetTypeName();
        nParts = 1;
    }
    if (bShowUID) {
        if (!strText.IsEmpty())
            strText += "\n";
        const long nUID = m_pOwner != nullptr ? m_pOwner->GetUID() : GetUID();
        strText.AppendFormat("%d", static_cast<int>(nUID));
        ++nParts;
    }
    if (bShowLabel && !m_strLabel.IsEmpty()) {
        if (!strText.IsEmpty())
            strText += "\n";
        CString strLabel(m_strLabel);
        if (nParts > 0)
            strLabel.Replace("\n", " ");
        strText += strLabel;
        ++nParts;
    }
    if (IsLinkKind(GetKind()) && nParts == 1)
        strText += "\n";
    return strText;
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
    auto* pLabel = new CODTextComponent(CString(), CRect(anchor.x - 4, anchor.y - 4, anchor.x + 4, anchor.y + 4));
    pLabel->SetLabel(TRUE);
    pLabel->SetValue(OD_PROP_FILL_NONE, 1);
    pLabel->SetValue(OD_PROP_EDITABLE, 1);
    pLabel->SetValue(OD_PROP_DBLCLK_EDIT, 1);
    if (keptFont)
        pLabel->SetFont(*keptFont);
    pOwner->AppendChild(pLabel);
    if (m_pOwner != nullptr)
        m_pOwner->GetUID();
    SetLabelText(pLabel, bShowType, bShowUID, bShowLabel);
    pLabel->SetValue(OD_PROP_LABEL_ANCHOR, 0);
}

void CZTComponent::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowUID, bool bShowLabel)
{
    if (pLabel == nullptr)
        return;
    const CString strText = ComposeLabelText(bShowType, bShowUID, bShowLabel);
    // The box follows the text, kept about its centre.
    pLabel->SetValue(OD_PROP_AUTOSIZE, 1);
    pLabel->SetText(strText);
    pLabel->SetVisible(strText.IsEmpty() ? FALSE : TRUE);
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
        // The labels of starts and service calls are made from other
        // settings: a replace pass counts in them but changes nothing.
        const int nKind = GetKind();
        const bool bApply = nKind != kKindStart && nKind != kKindServiceCall;
        if (FindInText(m_strLabel, params, kSearchDescription, bApply))
            return true;
    }
    if (m_nSearchField == kSearchDescription) {
        if (FindInText(m_strDescription, params, nFieldAfterDescription, true))
            return true;
    }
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
    if (!params.strFind.IsEmpty() && nFrom <= strField.GetLength()) {
        nAt = params.bMatchCase ? strField.Find(params.strFind, nFrom)
                                : Lower(strField).Find(Lower(params.strFind), nFrom);
    }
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
    int nHits = 0;
    int nReplaced = 0;
    const int nFindLength = params.strFind.GetLength();
    if (nFindLength > 0 && params.bMatchCase) {
        // Left to right without overlap; counted on a copy when nothing may change.
        CString strCopy(strField);
        const int nCount = strCopy.Replace(params.strFind, params.strReplace);
        nHits = nCount;
        if (bApply) {
            strField = strCopy;
            nReplaced = nCount;
        }
    } else if (nFindLength > 0) {
        const CString strFind = Lower(params.strFind);
        const int nReplaceLength = params.strReplace.GetLength();
        CString strCopy = Lower(strField);
        int nAt = strCopy.Find(strFind, 0);
        while (nAt >= 0) {
            strCopy = strCopy.Left(nAt) + params.strReplace + strCopy.Mid(nAt + nFindLength);
            ++nHits;
            if (bApply) {
                strField = strField.Left(nAt) + params.strReplace + strField.Mid(nAt + nFindLength);
                ++nReplaced;
            }
            nAt = strCopy.Find(strFind, nAt + nReplaceLength);
        }
    }
    params.nHits += nHits;
    params.nReplaced += nReplaced;
    params.bFound = nReplaced > 0;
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
