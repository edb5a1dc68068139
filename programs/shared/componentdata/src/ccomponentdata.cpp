// The common data of the diagram components: their defaults, labels, dump
// and find and replace steps.
#include <suitecomponentdata/ccomponentdata.h>
#include <suitecomponentdata/icomponent.h>

#include <afx/crect.h>
#include <diagramkit/odcomponent.h>

namespace suite {
namespace {

// Lower-cases a copy, so the caller's text keeps its case. Positions found in the copy are applied
// to the original text, so the copy must keep its character positions.
CString Lower(const CString& strText)
{
    CString strLower(strText);
    strLower.MakeLower();
    return strLower;
}

} // namespace

IComponent::~IComponent() = default;

CComponentData::~CComponentData() = default;

const ComponentInfo* CComponentData::OwnerInfo() const
{
    return m_pOwner != nullptr ? &m_pOwner->GetComponentInfo() : nullptr;
}

void CComponentData::LoadDefaults()
{
    // The record is read once; a change of owner after that leaves the kind, type name and offset
    // as they are.
    if (m_bDefaultsLoaded)
        return;
    const ComponentInfo* pInfo = OwnerInfo();
    // Without an owner the flag stays false, so the next getter tries again; until then GetKind
    // gives the constructor's default kind.
    if (pInfo == nullptr)
        return;
    m_nKind = pInfo->nKind;
    m_strTypeName = pInfo->pszTypeName != nullptr ? pInfo->pszTypeName : "";
    m_nLabelOffset = pInfo->nLabelOffset;
    // Set before the hook runs, so an override of OnDefaultsLoaded can call GetKind or GetTypeName
    // without entering here again.
    m_bDefaultsLoaded = true;
    OnDefaultsLoaded();
}

int CComponentData::GetKind()
{
    LoadDefaults();
    return m_nKind;
}

CString CComponentData::GetTypeName()
{
    LoadDefaults();
    return m_strTypeName;
}

int CComponentData::GetLabelOffset()
{
    LoadDefaults();
    return m_nLabelOffset;
}

CString CComponentData::GetName()
{
    CString strName;
    const CString strType = GetTypeName();
    strName.Format("%s_%ld", strType.GetString(), GetUID());
    return strName;
}

// With all three switches on, type "Action", identifier 12 and label "Check\r\nstock" give
// "Action\n12\nCheck stock". With only the label switch on, its own line breaks stay.
CString CComponentData::ComposeLabelText(bool bShowType, bool bShowID, bool bShowLabel)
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
            // The pair goes first; replacing '\n' and '\r' singly would leave two blanks for one
            // line break.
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

void CComponentData::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel)
{
    if (pLabel == nullptr)
        return;
    const CString strText = ComposeLabelText(bShowType, bShowID, bShowLabel);
    // The box follows the text, kept about its centre.
    pLabel->SetValue(OD_PROP_AUTOSIZE, 1);
    pLabel->SetText(strText);
    pLabel->SetVisible(strText.IsEmpty() ? FALSE : TRUE);
}

CODTextComponent* CComponentData::NewLabel(const CPoint& anchor)
{
    // An 8 by 8 box centred on the anchor, as a start for the empty text.
    auto* pLabel = new CODTextComponent(CString(), CRect(anchor.x - 4, anchor.y - 4, anchor.x + 4, anchor.y + 4));
    pLabel->SetLabel(TRUE);
    pLabel->SetValue(OD_PROP_FILL_NONE, 1);
    pLabel->SetValue(OD_PROP_EDITABLE, 1);
    pLabel->SetValue(OD_PROP_DBLCLK_EDIT, 1);
    return pLabel;
}

void CComponentData::DumpText(CString& strText)
{
    const CString strDashes('-', 47);
    const CString strName = GetName();
    // Each %*s takes its width, 15, from the arguments, which right-aligns the captions. The UID
    // row shows the full name, such as "Action_12", not the bare number.
    strText.AppendFormat("\n%s\n%*s : %s\n%*s : %s\n%*s : %s\n", strDashes.GetString(), 15, "UID", strName.GetString(),
                         15, "LABEL", m_strLabel.GetString(), 15, "DESCRIPTION", m_strDescription.GetString());
}

void CComponentData::ResetSearch()
{
    m_bSearchDone = false;
    m_nSearchField = kSearchLabel;
    m_nHitStart = -1;
    m_nHitEnd = -1;
    m_bHit = false;
}

// A miss in the label moves the search field to the description, so the second test goes on within
// the same call. A replace-all pass thus covers both fields in one call and still returns false.
bool CComponentData::FindNext(FindReplaceParams& params, int nFieldAfterDescription)
{
    if (m_nSearchField == kSearchLabel) {
        const bool bApply = !IsLabelMadeElsewhere(GetKind());
        if (FindInText(m_strLabel, params, kSearchDescription, bApply))
            return true;
    }
    if (m_nSearchField == kSearchDescription && FindInText(m_strDescription, params, nFieldAfterDescription, true))
        return true;
    return false;
}

bool CComponentData::FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply)
{
    if (params.nMode == FindReplaceParams::kReplaceAll) {
        ReplaceAll(strField, params, bApply);
        m_nSearchField = nNextField;
        m_bSearchDone = nNextField == kSearchNone;
        return false;
    }
    // m_nHitEnd is the hit's last character, so the search resumes right after it, and -1 starts
    // at 0. Finding "ab" in "abcab" hits 0 to 1, then from 2 hits 3 to 4, then from 5 finds
    // nothing.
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
    // A miss, or an empty find text, clears the positions so that the next field is searched from
    // its beginning.
    m_nSearchField = nNextField;
    m_nHitStart = -1;
    m_nHitEnd = -1;
    m_bHit = false;
    m_bSearchDone = nNextField == kSearchNone;
    return false;
}

void CComponentData::ReplaceAll(CString& strField, FindReplaceParams& params, bool bApply)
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
    // Searches the unchanged copy, so inserted text is never matched again. Replacing "aa" by "b"
    // in "aaa" hits at 0, resumes at 2 and gives "ba".
    for (int nAt = strSearched.Find(strFind, 0); nAt >= 0; nAt = strSearched.Find(strFind, nFrom)) {
        strResult += strField.Mid(nFrom, nAt - nFrom) + params.strReplace;
        nFrom = nAt + nFindLength;
        ++nHits;
    }
    strResult += strField.Mid(nFrom);
    params.nHits += nHits;
    // When bApply is false only nHits grows; the field, nReplaced and bFound stay as they were.
    if (bApply && nHits > 0) {
        strField = strResult;
        params.nReplaced += nHits;
        params.bFound = true;
    }
}

void CComponentData::GetSearchState(int& nField, int& nHitStart, int& nHitEnd) const
{
    nField = m_nSearchField;
    nHitStart = m_nHitStart;
    // Turns the inclusive end into one past it; with no hit the caller gets -1 and 0.
    nHitEnd = m_nHitEnd + 1;
}

} // namespace suite
