/*
 * Shows a component of a flow in the property page that suits its type, and writes the edited
 * values back. LoadComponent copies the component into the controls; SaveComponent compares the
 * two and, when told to apply, stores the differences. The action, iterator and transition pages
 * each cast the component to their own type and do nothing when it is another. OnInitDialog has to
 * attach the controls first, as loading, saving and layout return early while the main edit has no
 * window. The sheet holds the pages as members and hands out the active one through the common
 * base class.
 */
#include <flowconvertapp/ccomppropsheet.h>

#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertmodel/iztcomponent.h>

#include "comppage_p.h"
#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>
#include <utility>

namespace flowconvert {
namespace {

// The exception names a transition may name, in the list's order.
constexpr const char* kExceptionNameList[] = {"AnyException",        "AttributeException",   "JavaException",
                                              "ObjectException",     "ServiceCallException", "SystemException",
                                              "TransactionException"};

// The pages' margins, in pixels: around the page's controls, between rows,
// and inside a frame (its title above).
constexpr int kPageMargin = 6;
constexpr int kRowGap = 6;
constexpr int kFrameInset = 8;

} // namespace

// ---- every page ----

CCompPropPage::CCompPropPage(UINT nTemplate) : CPropertyPage(nTemplate) {}

CCompPropPage::~CCompPropPage() = default;

// The defaults here let a page without fields, such as the blank one, be driven like the others:
// loading does nothing, saving reports no difference and no edit can be searched.
void CCompPropPage::LoadComponent(bool /*bReadOnly*/, CODComponent* /*pComponent*/) {}

bool CCompPropPage::SaveComponent(CODComponent* /*pComponent*/, bool /*bApply*/)
{
    return false;
}

CEdit* CCompPropPage::GetSearchEdit(int /*nField*/)
{
    return nullptr;
}

CCompPropPageBlank::CCompPropPageBlank() : CCompPropPage(kTemplate) {}

// ---- the action page ----

BEGIN_MESSAGE_MAP(CCompPropPageAction, CCompPropPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageAction::CCompPropPageAction() : CCompPropPage(kTemplate) {}

BOOL CCompPropPageAction::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    // The placeholder gives way to the editor, read only until a
    // component is loaded.
    m_editCode.ReplacePlaceholder(this, kCode);
    m_editCode.SetReadOnly(TRUE);
    return TRUE;
}

BOOL CCompPropPageAction::OnSetActive()
{
    // By the edit control's convention a start of -1 drops the selection, so the code does not
    // come up selected when the page is activated.
    if (m_editCode.GetSafeHwnd() != nullptr)
        m_editCode.SetSel(-1, 0);
    return CCompPropPage::OnSetActive();
}

// Besides filling the editor this records in m_strCodeShown the text that SaveComponent compares
// against, so a load has to come before a save.
void CCompPropPageAction::LoadComponent(bool bReadOnly, CODComponent* pComponent)
{
    auto* pAction = dynamic_cast<CZTSymAction*>(pComponent);
    if (pAction == nullptr || m_editCode.GetSafeHwnd() == nullptr)
        return;
    m_editCode.SetReadOnly(bReadOnly ? TRUE : FALSE);
    // Text the editor already holds is not set again.
    if (m_editCode.GetText() != pAction->m_strCode)
        m_editCode.SetWindowText(pAction->m_strCode);
    // The code as the editor shows it (its lines end in "\n" alone): only a
    // change of that is written back.
    m_strCodeShown = m_editCode.GetText();
}

// Compares the editor with the text last shown, not with the component. Stored code "a\r\nb" is
// shown as "a\nb", and a direct comparison would report a change nobody made. The component passed
// has to be the one loaded last, because m_strCodeShown belongs to that one.
bool CCompPropPageAction::SaveComponent(CODComponent* pComponent, bool bApply)
{
    auto* pAction = dynamic_cast<CZTSymAction*>(pComponent);
    if (pAction == nullptr || m_editCode.GetSafeHwnd() == nullptr)
        return false;
    const CString strCode = m_editCode.GetText();
    if (strCode == m_strCodeShown)
        return false;
    if (bApply) {
        pAction->m_strCode = strCode;
        // The applied text becomes the new base, so the next call returns false. With bApply false
        // the base stays and the difference continues to be reported.
        m_strCodeShown = strCode;
    }
    return true;
}

void CCompPropPageAction::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    if (m_editCode.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    // The editor fills the page inside the margin: a page of 300 by 200 gives it 6, 6 to 294, 194.
    PlaceChild(&m_editCode, kPageMargin, kPageMargin, cx - kPageMargin, cy - kPageMargin);
}

// ---- the iterator page ----

BEGIN_MESSAGE_MAP(CCompPropPageIterator, CCompPropPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageIterator::CCompPropPageIterator() : CCompPropPage(kTemplate) {}

BOOL CCompPropPageIterator::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_editBusObj.SubclassDlgItem(kBusObj, this);
    m_editVariable.SubclassDlgItem(kVariable, this);
    return TRUE;
}

void CCompPropPageIterator::LoadComponent(bool bReadOnly, CODComponent* pComponent)
{
    auto* pIterator = dynamic_cast<CZTSymIterator*>(pComponent);
    if (pIterator == nullptr || m_editBusObj.GetSafeHwnd() == nullptr)
        return;
    const bool bObject = pIterator->m_nType != CZTSymIterator::kAttribute;
    // CheckDlgButton changes just the button it names, so both radios are set explicitly to keep
    // one of them checked.
    CheckDlgButton(kAttribute, bObject ? 0 : 1);
    CheckDlgButton(kObject, bObject ? 1 : 0);
    SetEditTextWhenDiffers(m_editBusObj, pIterator->m_strBusObj);
    SetEditTextWhenDiffers(m_editVariable, pIterator->m_strVariable);
    m_editBusObj.SetReadOnly(bReadOnly ? TRUE : FALSE);
    m_editVariable.SetReadOnly(bReadOnly ? TRUE : FALSE);
    // A radio has no read-only state as an edit has, so it is disabled instead.
    for (UINT nID : {kAttribute, kObject})
        if (CWnd* pRadio = GetDlgItem(nID))
            pRadio->EnableWindow(bReadOnly ? FALSE : TRUE);
}

// Reports whether the radios or the two edits differ from the iterator, and writes only when
// bApply is true.
bool CCompPropPageIterator::SaveComponent(CODComponent* pComponent, bool bApply)
{
    auto* pIterator = dynamic_cast<CZTSymIterator*>(pComponent);
    if (pIterator == nullptr || m_editBusObj.GetSafeHwnd() == nullptr)
        return false;
    // Any type but attribute is an object iterator; stored as 1 or 0.
    const bool bObject = IsDlgButtonChecked(kObject) != 0;
    const CString strBusObj = EditTextOf(m_editBusObj);
    const CString strVariable = EditTextOf(m_editVariable);
    // Compares the two-way choice, not the number. A stored type that is neither constant shows as
    // an object, and leaving that radio checked counts as no change.
    const bool bType = bObject != (pIterator->m_nType != CZTSymIterator::kAttribute);
    const bool bDiffers = bType || strBusObj != pIterator->m_strBusObj || strVariable != pIterator->m_strVariable;
    if (bDiffers && bApply) {
        // Written only when the choice was switched, so such a type survives an edit of the texts
        // alone.
        if (bType)
            pIterator->m_nType = bObject ? CZTSymIterator::kObject : CZTSymIterator::kAttribute;
        pIterator->m_strBusObj = strBusObj;
        pIterator->m_strVariable = strVariable;
    }
    return bDiffers;
}

CEdit* CCompPropPageIterator::GetSearchEdit(int nField)
{
    if (nField == kSearchBusObj)
        return &m_editBusObj;
    if (nField == kSearchVariable)
        return &m_editVariable;
    return nullptr;
}

// Works downwards with nTop as the running position, and places the frame last because its bottom
// depends on where the rows end.
void CCompPropPageIterator::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    CWnd* pAttribute = GetDlgItem(kAttribute);
    CWnd* pObject = GetDlgItem(kObject);
    CWnd* pFrame = GetDlgItem(kFrame);
    if (m_editBusObj.GetSafeHwnd() == nullptr || pAttribute == nullptr || pObject == nullptr || cx <= 0 || cy <= 0)
        return;
    // The frame across the page; inside it the two radios, the attribute
    // on the left, the object from the middle; the two edits under their
    // captions across.
    const int nInnerLeft = kPageMargin + kFrameInset;
    const int nInnerRight = cx - kPageMargin - kFrameInset;
    const int nCaptionHeight = ChildRectOf(*this, GetDlgItem(kBusObjCaption)).Height();
    // The frame's title is given the height of a caption. With captions 13 high the radios start
    // at 6 + 13 + 6 = 25.
    int nTop = kPageMargin + nCaptionHeight + kRowGap;
    const int nRadioHeight = ChildRectOf(*this, pAttribute).Height();
    const int nMiddle = cx / 2;
    // Keeps the radio at least one pixel wide on a narrow page: for cx = 30 the middle less the
    // gap is 9, left of the inner edge at 14, so the right edge becomes 15.
    PlaceChild(pAttribute, nInnerLeft, nTop, std::max(nInnerLeft + 1, nMiddle - kRowGap), nTop + nRadioHeight);
    PlaceChild(pObject, nMiddle, nTop, nInnerRight, nTop + nRadioHeight);
    nTop += nRadioHeight + kRowGap;
    for (const auto& [nCaption, pEdit] :
         {std::pair<UINT, CEdit*>{kBusObjCaption, &m_editBusObj}, {kVariableCaption, &m_editVariable}}) {
        const int nEditHeight = ChildRectOf(*this, pEdit).Height();
        PlaceChild(GetDlgItem(nCaption), nInnerLeft, nTop, nInnerRight, nTop + nCaptionHeight);
        PlaceChild(pEdit, nInnerLeft, nTop + nCaptionHeight + 2, nInnerRight, nTop + nCaptionHeight + 2 + nEditHeight);
        nTop += nCaptionHeight + 2 + nEditHeight + kRowGap;
    }
    // With captions of 13, radios of 16 and edits of 20, the rows start at 47 and take 41 each, so
    // nTop ends at 129 and the frame at 137, unless the page's lower margin comes first.
    PlaceChild(pFrame, kPageMargin, kPageMargin, cx - kPageMargin, std::min(cy - kPageMargin, nTop + kFrameInset));
}

// ---- the transition page ----

BEGIN_MESSAGE_MAP(CCompPropPageLinkTransition, CCompPropPage)
    ON_BN_CLICKED(kTransition, OnModeClicked)
    ON_BN_CLICKED(kException, OnModeClicked)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageLinkTransition::CCompPropPageLinkTransition() : CCompPropPage(kTemplate) {}

BOOL CCompPropPageLinkTransition::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_editCondition.SubclassDlgItem(kCondition, this);
    m_comboExceptions.SubclassDlgItem(kExceptionNames, this);
    for (const char* pszName : kExceptionNameList)
        m_comboExceptions.AddString(pszName);
    // Gives the list a selection from the start, so that a switch to exception mode has a name to
    // show.
    m_comboExceptions.SetCurSel(0);
    // Neither text shows until a link is loaded.
    m_editCondition.ShowWindow(SW_HIDE);
    m_editCondition.EnableWindow(FALSE);
    m_comboExceptions.ShowWindow(SW_HIDE);
    m_comboExceptions.EnableWindow(FALSE);
    return TRUE;
}

// Keeps the radios, the caption and the two text controls in step. The condition and the names
// share one place on the page, so one is hidden whenever the other shows. It enables the visible
// control without regard to read-only, which the caller has to apply afterwards.
void CCompPropPageLinkTransition::SetTransitionMode(bool bTransition)
{
    CheckDlgButton(kTransition, bTransition ? 1 : 0);
    CheckDlgButton(kException, bTransition ? 0 : 1);
    SetDlgItemText(kTextCaption, AppString(bTransition ? IDS_CONDITION_CAPTION : IDS_EXCEPTION_CAPTION));
    m_editCondition.ShowWindow(bTransition ? SW_SHOW : SW_HIDE);
    m_editCondition.EnableWindow(bTransition ? TRUE : FALSE);
    m_comboExceptions.ShowWindow(bTransition ? SW_HIDE : SW_SHOW);
    m_comboExceptions.EnableWindow(bTransition ? FALSE : TRUE);
}

// Only the display changes here. The hidden control keeps its content, so switching back brings
// the earlier text up again, and the link itself changes only in SaveComponent.
void CCompPropPageLinkTransition::OnModeClicked()
{
    SetTransitionMode(IsDlgButtonChecked(kTransition) != 0);
}

// The link's one text is either a condition or an exception name, depending on m_bTransition, and
// goes into the matching control. An empty exception name is shown as the first name of the list.
void CCompPropPageLinkTransition::LoadComponent(bool bReadOnly, CODComponent* pComponent)
{
    auto* pLink = dynamic_cast<CZTLinkTransition*>(pComponent);
    if (pLink == nullptr || m_editCondition.GetSafeHwnd() == nullptr)
        return;
    if (pLink->m_bTransition) {
        SetEditTextWhenDiffers(m_editCondition, pLink->m_strCondition);
    } else {
        // The item that begins with the name; a name not in the list is
        // added to it, so that Apply keeps it.
        const CString strName =
            pLink->m_strCondition.IsEmpty() ? CString(kExceptionNameList[0]) : pLink->m_strCondition;
        // The whole item has to match, searching from the top: "Java" does not find
        // "JavaException" and becomes an item of its own. AddString returns the new item's
        // position, so the right one is selected wherever the list puts it. An added name stays in
        // the list and is found on a later load.
        int nItem = m_comboExceptions.FindStringExact(-1, strName);
        if (nItem < 0)
            nItem = m_comboExceptions.AddString(strName);
        m_comboExceptions.SetCurSel(nItem);
    }
    SetTransitionMode(pLink->m_bTransition);
    m_editCondition.SetReadOnly(bReadOnly ? TRUE : FALSE);
    for (UINT nID : {kTransition, kException})
        if (CWnd* pRadio = GetDlgItem(nID))
            pRadio->EnableWindow(bReadOnly ? FALSE : TRUE);
    // Has to follow SetTransitionMode, which has just enabled the list when the link names an
    // exception.
    if (bReadOnly)
        m_comboExceptions.EnableWindow(FALSE);
}

// The checked radio decides which control supplies the text; what the hidden one holds is ignored.
bool CCompPropPageLinkTransition::SaveComponent(CODComponent* pComponent, bool bApply)
{
    auto* pLink = dynamic_cast<CZTLinkTransition*>(pComponent);
    if (pLink == nullptr || m_editCondition.GetSafeHwnd() == nullptr)
        return false;
    const bool bTransition = IsDlgButtonChecked(kTransition) != 0;
    // Stays empty in exception mode when no name is selected.
    CString strText;
    if (bTransition)
        strText = EditTextOf(m_editCondition);
    else if (m_comboExceptions.GetCurSel() >= 0)
        m_comboExceptions.GetLBText(m_comboExceptions.GetCurSel(), strText);
    // Trimmed before the comparison, so blanks typed around a condition are neither a change nor
    // stored: " x > 0 " counts as "x > 0".
    strText.Trim();
    const bool bDiffers = bTransition != pLink->m_bTransition || strText != pLink->m_strCondition;
    if (bDiffers && bApply) {
        // The flag and the text are stored together, because the flag says how the text is to be
        // read.
        pLink->m_bTransition = bTransition;
        pLink->m_strCondition = strText;
    }
    return bDiffers;
}

CEdit* CCompPropPageLinkTransition::GetSearchEdit(int nField)
{
    // The condition can be searched only while it is visible, so exception mode gives nullptr even
    // for its own field.
    return nField == kSearchCondition && m_editCondition.IsWindowVisible() ? &m_editCondition : nullptr;
}

void CCompPropPageLinkTransition::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    CWnd* pTransition = GetDlgItem(kTransition);
    CWnd* pException = GetDlgItem(kException);
    CWnd* pCaption = GetDlgItem(kTextCaption);
    if (m_editCondition.GetSafeHwnd() == nullptr || pTransition == nullptr || pException == nullptr ||
        pCaption == nullptr || cx <= 0 || cy <= 0)
        return;
    // The frame holds the two radios, the exception's from the middle;
    // the caption, then the condition down to the bottom or the names.
    const int nInnerLeft = kPageMargin + kFrameInset;
    const int nInnerRight = cx - kPageMargin - kFrameInset;
    const int nRadioHeight = ChildRectOf(*this, pTransition).Height();
    const int nCaptionHeight = ChildRectOf(*this, pCaption).Height();
    int nTop = kPageMargin + nCaptionHeight + kRowGap;
    const int nMiddle = cx / 2;
    PlaceChild(pTransition, nInnerLeft, nTop, std::max(nInnerLeft + 1, nMiddle - kRowGap), nTop + nRadioHeight);
    PlaceChild(pException, nMiddle, nTop, nInnerRight, nTop + nRadioHeight);
    nTop += nRadioHeight + kRowGap;
    PlaceChild(pCaption, nInnerLeft, nTop, nInnerRight, nTop + nCaptionHeight);
    nTop += nCaptionHeight + 2;
    const int nBottom = cy - kPageMargin - kFrameInset;
    // Both text controls are placed, the hidden one too, so SetTransitionMode can swap them
    // without a new layout. The condition takes the remaining height, at least one pixel, while
    // the list keeps its own.
    PlaceChild(&m_editCondition, nInnerLeft, nTop, nInnerRight, std::max(nTop + 1, nBottom));
    PlaceChild(&m_comboExceptions, nInnerLeft, nTop, nInnerRight,
               nTop + ChildRectOf(*this, &m_comboExceptions).Height());
    PlaceChild(GetDlgItem(kFrame), kPageMargin, kPageMargin, cx - kPageMargin, cy - kPageMargin);
}

// ---- the sheet ----

CCompPropSheet::CCompPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd) : CComponentSheet(pszCaption, pParentWnd, 0)
{
    // The order of these calls sets the page indexes, from 0 for the blank page to 4 for the
    // transition page. The pages are members passed by address and have to outlast the sheet's
    // window.
    AddPage(&m_pageBlank);
    AddPage(&m_pageAction);
    AddPage(&m_pageServiceCall);
    AddPage(&m_pageIterator);
    AddPage(&m_pageTransition);
}

// Members are destroyed after this body and the base class after them, so leaving the window to
// the base class would be too late for the pages.
CCompPropSheet::~CCompPropSheet()
{
    // The pages' windows go before the pages themselves.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// Gives nullptr when no page is active or the active one is not a CCompPropPage, so callers have
// to test the result.
CCompPropPage* CCompPropSheet::GetActiveCompPage() const
{
    return dynamic_cast<CCompPropPage*>(GetActivePage());
}

} // namespace flowconvert
