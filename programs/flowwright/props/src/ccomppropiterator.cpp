/*
 * Edits one iterator of a flow diagram on a property page: its kind, its variable and the object
 * or loop expressions it runs over. LoadComponent empties the controls, fills the lists from the
 * template document and then shows the iterator's fields; SaveComponent goes the other way and
 * reports whether anything differs, writing only with bApply. The chosen kind, m_nType, ties the
 * two together: it decides which controls EnableControls leaves usable and which fields a save
 * looks at. Kind and variable travel through DoDataExchange, so UpdateData has to run before
 * either member is read after a click or an edit.
 */
#include <flowwrightprops/ccomppropiterator.h>

#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include "flowwrightpropsres.h"

#include <afx/cstringarray.h>
#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <initializer_list>

namespace flowwright {
namespace {

// LoadComponent casts each of these to CComboBox without a check, so the list may hold combo boxes
// alone; the increment field is cleared there as plain text.
constexpr int kCombos[] = {IDC_IT_VARIABLE, IDC_IT_OBJECT_ATTRIBUTE, IDC_IT_OBJECT_BUSOBJ, IDC_IT_START,
                           IDC_IT_CONDITION};

// A list of type names, as the template document's variable filters take it.
struct IteratorTypes {
    // The conversion below hands out a reference to this member, so the result lasts as long as
    // the object. A temporary passed in a call, as in LoadComponent, lives until that call has
    // returned.
    CStringArray list;
    IteratorTypes(std::initializer_list<const char*> names)
    {
        for (const char* pszName : names)
            list.Add(pszName);
    }
    operator const CStringArray&() const { return list; }
};

// The scenario of the iterator's diagram: its path up to the first ".".
CString ScenarioOf(CZTSymIterator* pIterator)
{
    // Without an iterator or a document the scenario is empty. Since the first dot counts,
    // "Order.v2.flow" gives "Order", and a path with no dot is returned whole.
    CFlowwrightDoc* pDoc = pIterator != nullptr ? pIterator->GetDocument() : nullptr;
    if (pDoc == nullptr)
        return CString();
    const CString strPath = pDoc->GetDiagramPath();
    const int nDot = strPath.Find('.');
    return nDot >= 0 ? strPath.Left(nDot) : strPath;
}

CString IteratorItemText(CWnd& page, int nId)
{
    CString strText;
    page.GetDlgItemText(nId, strText);
    return strText;
}

// Compares a control's text with a field; a difference is written with bApply.
bool IteratorCompareText(CWnd& page, int nId, CString& strField, bool bApply)
{
    const CString strText = IteratorItemText(page, nId);
    // Case and blanks count here: "count" against "Count" is a change.
    if (strText == strField)
        return false;
    if (bApply)
        strField = strText;
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CCompPropPageIterator, CCompPropPage)
    ON_BN_CLICKED(IDC_IT_TYPE_ATTRIBUTE, OnTypeClicked)
    ON_BN_CLICKED(IDC_IT_TYPE_BUSOBJ, OnTypeClicked)
    ON_BN_CLICKED(IDC_IT_TYPE_LOOP, OnTypeClicked)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageIterator::CCompPropPageIterator() : CCompPropPage(IDD_COMP_PAGE_ITERATOR) {}

void CCompPropPageIterator::DoDataExchange(CDataExchange* pDX)
{
    CCompPropPage::DoDataExchange(pDX);
    // The radio buttons are numbered from 0 in their group's order, so that order has to agree
    // with the CZTSymIterator::kType values kept in m_nType.
    DDX_Radio(pDX, IDC_IT_TYPE_ATTRIBUTE, m_nType);
    // The variable's text exactly as it is: an empty one must not pick the
    // first variable whose name it prefixes, as a selection by prefix would.
    if (pDX->m_bSaveAndValidate)
        GetDlgItemText(IDC_IT_VARIABLE, m_strVariable);
    else
        SetDlgItemText(IDC_IT_VARIABLE, m_strVariable);
}

// Derives the state of the inputs from m_nType and m_bReadOnly, which must both be up to date by
// then. Each kind opens its own inputs and closes those of the others; a read-only page closes
// them all.
void CCompPropPageIterator::EnableControls()
{
    const bool bEditable = !m_bReadOnly;
    auto enable = [this](int nId, bool bEnable) {
        if (CWnd* pWnd = GetDlgItem(nId))
            pWnd->EnableWindow(bEnable ? TRUE : FALSE);
    };
    enable(IDC_IT_OBJECT_ATTRIBUTE, bEditable && m_nType == CZTSymIterator::kTypeAttribute);
    enable(IDC_IT_OBJECT_BUSOBJ, bEditable && m_nType == CZTSymIterator::kTypeBusObj);
    for (int nId : {IDC_IT_START, IDC_IT_CONDITION, IDC_IT_INCREMENT})
        enable(nId, bEditable && m_nType == CZTSymIterator::kTypeLoop);
    // A loop has no iterator variable of its own.
    if (m_nType == CZTSymIterator::kTypeLoop && bEditable) {
        // Control and member are emptied together, so that the next UpdateData in either direction
        // does not bring the old name back. A read-only page skips this and goes on showing what
        // is stored.
        SetDlgItemText(IDC_IT_VARIABLE, "");
        m_strVariable.Empty();
    }
    enable(IDC_IT_VARIABLE, bEditable && m_nType != CZTSymIterator::kTypeLoop);
}

void CCompPropPageIterator::OnTypeClicked()
{
    // Brings the clicked button into m_nType first; EnableControls would otherwise still arrange
    // the page for the previous kind.
    UpdateData(TRUE);
    EnableControls();
}

void CCompPropPageIterator::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pIterator = dynamic_cast<CZTSymIterator*>(pComponent);
    m_bReadOnly = bReadOnly;
    for (int nId : kCombos) {
        if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(nId))) {
            pCombo->ResetContent();
            pCombo->SetWindowText("");
        }
    }
    SetDlgItemText(IDC_IT_INCREMENT, "");

    const CString strScenario = ScenarioOf(pIterator);
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost()) {
        CZTTemplateDOM& dom = pHost->GetTemplateDOM();
        auto fill = [&](int nId, const CStringArray& types) {
            dom.FillVariableCombo(static_cast<CComboBox*>(GetDlgItem(nId)), types, strScenario);
        };
        fill(IDC_IT_VARIABLE, CStringArray());
        fill(IDC_IT_OBJECT_ATTRIBUTE, IteratorTypes({"BusObj"}));
        fill(IDC_IT_OBJECT_BUSOBJ, IteratorTypes({"BusObjArray"}));
        fill(IDC_IT_START, IteratorTypes({"byte", "short", "int", "long"}));
        fill(IDC_IT_CONDITION, IteratorTypes({"boolean"}));
    }

    if (pIterator != nullptr) {
        m_nType = pIterator->m_nType;
        m_strVariable = pIterator->m_strIteratorVariable;
        switch (m_nType) {
        case CZTSymIterator::kTypeAttribute: SetDlgItemText(IDC_IT_OBJECT_ATTRIBUTE, pIterator->m_strObject); break;
        case CZTSymIterator::kTypeBusObj: SetDlgItemText(IDC_IT_OBJECT_BUSOBJ, pIterator->m_strObject); break;
        case CZTSymIterator::kTypeLoop:
            // An editable loop starts with an empty variable, so a name still stored in the
            // iterator shows up as a difference when SaveComponent compares.
            if (!bReadOnly)
                m_strVariable.Empty();
            SetDlgItemText(IDC_IT_START, pIterator->m_strStart);
            SetDlgItemText(IDC_IT_CONDITION, pIterator->m_strCondition);
            SetDlgItemText(IDC_IT_INCREMENT, pIterator->m_strIncrement);
            break;
        default: break;
        }
    }
    // Pushes m_nType and m_strVariable to the controls, which is why both are set above.
    // EnableControls follows and works from the same kind.
    UpdateData(FALSE);
    EnableControls();
    for (int nId : {IDC_IT_FRAME_1, IDC_IT_FRAME_2, IDC_IT_FRAME_3}) {
        if (CWnd* pFrame = GetDlgItem(nId))
            pFrame->EnableWindow(bReadOnly ? FALSE : TRUE);
    }
}

// Answers whether page and iterator differ; with bApply false the iterator is left untouched. A
// component of another type gives false.
bool CCompPropPageIterator::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    UpdateData(TRUE);
    auto* pIterator = dynamic_cast<CZTSymIterator*>(pComponent);
    if (pIterator == nullptr)
        return false;
    bool bChanged = false;
    if (m_nType != pIterator->m_nType) {
        bChanged = true;
        if (bApply)
            pIterator->m_nType = m_nType;
    }
    if (m_strVariable != pIterator->m_strIteratorVariable) {
        bChanged = true;
        if (bApply)
            pIterator->m_strIteratorVariable = m_strVariable;
    }
    switch (m_nType) {
    case CZTSymIterator::kTypeAttribute:
        // The comparison stands left of || so that it runs, and with bApply writes, even when an
        // earlier field has already set bChanged. The attribute and business object kinds share
        // m_strObject, so after a switch between them it is compared with the other combo's text.
        bChanged = IteratorCompareText(*this, IDC_IT_OBJECT_ATTRIBUTE, pIterator->m_strObject, bApply) || bChanged;
        break;
    case CZTSymIterator::kTypeBusObj:
        bChanged = IteratorCompareText(*this, IDC_IT_OBJECT_BUSOBJ, pIterator->m_strObject, bApply) || bChanged;
        break;
    case CZTSymIterator::kTypeLoop:
        bChanged = IteratorCompareText(*this, IDC_IT_START, pIterator->m_strStart, bApply) || bChanged;
        bChanged = IteratorCompareText(*this, IDC_IT_CONDITION, pIterator->m_strCondition, bApply) || bChanged;
        bChanged = IteratorCompareText(*this, IDC_IT_INCREMENT, pIterator->m_strIncrement, bApply) || bChanged;
        break;
    default: break;
    }
    // This clearing does not set bChanged: leaving the loop kind has already done so through
    // m_nType.
    if (bApply && (m_nType == CZTSymIterator::kTypeAttribute || m_nType == CZTSymIterator::kTypeBusObj)) {
        // The loop's fields mean nothing to the other kinds.
        pIterator->m_strStart.Empty();
        pIterator->m_strCondition.Empty();
        pIterator->m_strIncrement.Empty();
    }
    return bChanged;
}

// Looks at the controls and not at the members, so it needs no UpdateData first. The first missing
// field is reported and ends the check.
bool CCompPropPageIterator::ValidateLoop()
{
    if (IsDlgButtonChecked(IDC_IT_TYPE_LOOP) == 0)
        return true;
    struct Field {
        int nId;
        UINT nMessage;
    };
    for (const Field& field : {Field{IDC_IT_START, IDS_IT_NO_START}, Field{IDC_IT_CONDITION, IDS_IT_NO_CONDITION},
                               Field{IDC_IT_INCREMENT, IDS_IT_NO_INCREMENT}}) {
        CString strText = IteratorItemText(*this, field.nId);
        // Trimming the copy makes a text of blanks count as missing; SaveComponent still stores
        // the text as typed.
        strText.Trim();
        if (strText.IsEmpty()) {
            AfxMessageBox(PropsString(field.nMessage), MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
}

// Maps a field number to the control that shows the field. An unlisted number gives nullptr, and a
// caller must be ready for that.
CWnd* CCompPropPageIterator::GetSearchControl(int nField)
{
    switch (nField) {
    case 5: return GetDlgItem(IDC_IT_OBJECT_ATTRIBUTE);
    case 6: return GetDlgItem(IDC_IT_VARIABLE);
    case 9: return GetDlgItem(IDC_IT_OBJECT_BUSOBJ);
    case 10: return GetDlgItem(IDC_IT_START);
    case 11: return GetDlgItem(IDC_IT_CONDITION);
    case 12: return GetDlgItem(IDC_IT_INCREMENT);
    default: return nullptr;
    }
}

void CCompPropPageIterator::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    // A size message can arrive before the dialog's controls exist; there is nothing to lay out
    // then.
    if (GetDlgItem(IDC_IT_VARIABLE) == nullptr)
        return;
    int nFrameRight = cx;
    for (int nId : {IDC_IT_FRAME_1, IDC_IT_FRAME_2, IDC_IT_FRAME_3}) {
        CRect frame = ChildRect(*this, nId);
        // The right margin mirrors the left one: a frame starting at 10 on a page 300 wide ends at
        // 290, and the inputs below end at 280. The max keeps a narrow page from giving a negative
        // width.
        frame.right = std::max(frame.left, cx - frame.left);
        nFrameRight = frame.right;
        MoveChild(*this, nId, frame);
    }
    for (int nId : {IDC_IT_VARIABLE, IDC_IT_OBJECT_ATTRIBUTE, IDC_IT_OBJECT_BUSOBJ, IDC_IT_START, IDC_IT_CONDITION,
                    IDC_IT_INCREMENT}) {
        CRect rect = ChildRect(*this, nId);
        rect.right = std::max(rect.left, nFrameRight - 10);
        MoveChild(*this, nId, rect);
    }
}

} // namespace flowwright
