/*
 * Implements the modeless dialog that shows and edits the label, the description and the
 * kind-specific settings of one diagram component at a time. ShowComponent offers to save pending
 * edits, takes the new component and loads it; the table of kinds then picks the page, its least
 * size and the help. In the other direction Apply carries the fields and the active page back into
 * the component and tells the diagram. The dialog does not own the component, so its methods reach
 * it through CurrentZT, which checks by UID that the model still has it. Closing only hides the
 * window, and ShowComponent can bring it back.
 */
#include <flowwrightprops/cdlgnodeproperty.h>

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/diagramcontrol.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/ccombobox.h>
#include <afx/crichedit.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace flowwright {
namespace {

// How the dialog shows one kind: the page, whether the page is loaded
// (else the page is only activated), the least window size and the help
// page (0: the one shown before stays).
struct KindPage {
    int nKind;
    int nPage;
    bool bLoad;
    int nMinWidth;
    int nMinHeight;
    DWORD dwHelpId;
};

// Each page that is loaded belongs to exactly one kind here, which lets MinimumSizeOfPage search
// by page alone. The sizes in rows with bLoad false are not read; those kinds share the blank page
// and its default size.
constexpr KindPage kKindPages[] = {
    {kKindStart, kPageStart, true, 390, 430, IDH_NODE_START},
    {kKindEndSuccess, kPageBlank, false, 0, 0, IDH_NODE_END_SUCCESS},
    {kKindEndFailure, kPageBlank, false, 0, 0, IDH_NODE_END_FAILURE},
    {kKindAction, kPageAction, true, 300, 300, IDH_NODE_ACTION},
    {kKindServiceCall, kPageServiceCall, true, 390, 420, IDH_NODE_SERVICE_CALL},
    {kKindJoin, kPageJoin, true, 300, 380, 0},
    {kKindSubDiagram, kPageBlank, false, 0, 0, IDH_NODE_SUBDIAGRAM},
    {kKindIterator, kPageIterator, true, 440, 490, IDH_NODE_ITERATOR},
    {kKindDecision, kPageDecision, true, 450, 480, 0},
    {kKindSplit, kPageSplit, true, 300, 260, 0},
    {kKindLinkTransition, kPageLinkTransition, true, 300, 340, IDH_NODE_LINK_TRANSITION},
    {kKindLinkService, kPageBlank, false, 0, 0, IDH_NODE_LINK_SERVICE},
};

// A kind without a row gives null, which ShowPageFor treats like a row that is not loaded: it
// shows the blank page.
const KindPage* FindKindPage(int nKind)
{
    for (const KindPage& entry : kKindPages) {
        if (entry.nKind == nKind)
            return &entry;
    }
    return nullptr;
}

// The page that holds the kind's own settings, -1 for a kind without any.
int OwnPageOf(int nKind)
{
    const KindPage* pEntry = FindKindPage(nKind);
    return pEntry != nullptr && pEntry->bLoad ? pEntry->nPage : -1;
}

// The least size of the window by the active page.
void MinimumSizeOfPage(int nPage, int& nWidth, int& nHeight)
{
    for (const KindPage& entry : kKindPages) {
        if (entry.bLoad && entry.nPage == nPage) {
            nWidth = entry.nMinWidth;
            nHeight = entry.nMinHeight;
            return;
        }
    }
    // The size for the blank page, and for position -1 while the sheet has no window.
    nWidth = 300;
    nHeight = 180;
}

CString EditText(const CWnd& wnd)
{
    CString strText;
    wnd.GetWindowText(strText);
    return strText;
}

// The selected text of an edit.
CString SelectedText(const CEdit& edit)
{
    int nStart = 0;
    int nEnd = 0;
    edit.GetSel(nStart, nEnd);
    const CString strText = EditText(edit);
    nStart = std::clamp(nStart, 0, strText.GetLength());
    // The start is clamped first and is the lower bound for the end, so the length passed to Mid
    // cannot be negative. In a text of 5 characters a selection from 3 to 9 becomes 3 to 5 and
    // yields 2 characters.
    nEnd = std::clamp(nEnd, nStart, strText.GetLength());
    return strText.Mid(nStart, nEnd - nStart);
}

} // namespace

// Only enlarges: a window of 350 by 500 with a minimum of 390 by 420 becomes 390 by 500, and its
// top left corner stays where it is.
void EnsureMinWindowSize(CWnd& wnd, int nWidth, int nHeight)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    if (rect.Width() >= nWidth && rect.Height() >= nHeight)
        return;
    // MoveWindow takes parent coordinates for a child window but screen coordinates for a
    // top-level one, so only a child's rect is converted.
    if (CWnd* pParent = wnd.GetParent(); pParent != nullptr && (wnd.GetStyle() & WS_CHILD) != 0)
        pParent->ScreenToClient(&rect);
    wnd.MoveWindow(rect.left, rect.top, std::max(rect.Width(), nWidth), std::max(rect.Height(), nHeight));
}

BEGIN_MESSAGE_MAP(CDlgNodeProperty, CDialog)
    ON_BN_CLICKED(IDC_NODE_APPLY, OnApplyButton)
    ON_BN_CLICKED(IDC_NODE_RELOAD, OnReloadButton)
    ON_BN_CLICKED(IDC_NODE_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgNodeProperty::CDlgNodeProperty() = default;

CDlgNodeProperty::~CDlgNodeProperty()
{
    // Another dialog may have been registered since, and its registration must stay.
    if (diagramcontrol::GetPropertyDialog() == this)
        diagramcontrol::SetPropertyDialog(nullptr);
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgNodeProperty::Create(CWnd* pParentWnd)
{
    const CPropsResources resources;
    // OnInitDialog runs inside this call, so the controls and the sheet are ready before the
    // dialog is registered. When creation fails, the registration is left as it was.
    if (!CDialog::Create(IDD_NODE_PROPERTY, pParentWnd))
        return FALSE;
    // The selections the dialogs make are shown here.
    diagramcontrol::SetPropertyDialog(this);
    return TRUE;
}

BOOL CDlgNodeProperty::OnInitDialog()
{
    const CPropsResources resources;
    CDialog::OnInitDialog();
    m_editLabel.SubclassDlgItem(IDC_NODE_LABEL, this);
    m_editDescription.SubclassDlgItem(IDC_NODE_DESCRIPTION, this);
    m_editLabel.SetLimitText(100);
    // The sheet lies over its placeholder, 4 pixels larger on every side.
    CRect place = ChildRect(*this, IDC_NODE_SHEET_PLACE);
    place.InflateRect(4, 4);
    if (CWnd* pPlace = GetDlgItem(IDC_NODE_SHEET_PLACE))
        pPlace->ShowWindow(SW_HIDE);
    m_pSheet = std::make_unique<CCompPropSheet>(PropsString(IDS_COMP_SHEET_CAPTION), this, kPageBlank);
    m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT);
    m_pSheet->MoveWindow(&place);
    // The sheet has to exist by now, since the empty state activates its blank page.
    SetEmpty(true);
    return TRUE;
}

int CDlgNodeProperty::GetActivePagePosition() const
{
    return m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr ? m_pSheet->GetActiveIndex() : -1;
}

IZTComponent* CDlgNodeProperty::CurrentZT() const
{
    if (m_pComponent == nullptr)
        return nullptr;
    // A component taken out of its diagram is not touched again.
    if (CFlowwrightModel* pModel = diagramcontrol::GetModel(m_pController)) {
        // This compares pointer values only, so a component that has been deleted is ruled out
        // without being read.
        if (diagramcontrol::FindComponent(pModel, m_nComponentUID) != m_pComponent)
            return nullptr;
    }
    // The cast reads the object itself and therefore has to come after the lookup above.
    return dynamic_cast<IZTComponent*>(m_pComponent);
}

CODComponent* CDlgNodeProperty::GetComponent() const
{
    return CurrentZT() != nullptr ? m_pComponent : nullptr;
}

// Drops the component but keeps the controller; Release clears that one separately when asked to.
void CDlgNodeProperty::Forget()
{
    m_pComponent = nullptr;
    m_nComponentUID = 0;
}

// With bShow a hidden window is opened and the component is loaded even if it is the current one.
// Without bShow only a window that is already visible follows the selection.
void CDlgNodeProperty::ShowComponent(CODComponent* pComponent, bool bShow, bool bAskSave, CODController* pController)
{
    // Without a controller given, the one of the component's own diagram
    // (the one kept may belong to a window that has gone).
    if (pController == nullptr && pComponent != nullptr)
        pController = diagramcontrol::GetControllerOf(pComponent);
    if (pController != nullptr)
        m_pController = pController;
    if (GetSafeHwnd() == nullptr)
        return;
    if (!IsWindowVisible() && bShow)
        ShowWindow(SW_SHOWNORMAL);
    if (!IsWindowVisible())
        return;
    // The component is already on display; loading it again would overwrite edits that are not
    // stored yet.
    if (!bShow && pComponent == m_pComponent)
        return;
    // This must come before the members change, because the saving writes to m_pComponent.
    if (bAskSave)
        AskSaveChanges(false);
    auto* pZT = dynamic_cast<IZTComponent*>(pComponent);
    // A component that is not an IZTComponent counts as none, and LoadComponent then shows the
    // empty state.
    m_pComponent = pZT != nullptr ? pComponent : nullptr;
    m_nComponentUID = pZT != nullptr ? pZT->GetUID() : 0;
    LoadComponent();
}

// Fills the dialog from the component and overwrites what the controls hold without asking, so
// callers that want to keep edits must save them first.
void CDlgNodeProperty::LoadComponent()
{
    IZTComponent* pZT = CurrentZT();
    if (pZT == nullptr) {
        Forget();
        SetEmpty(true);
        return;
    }
    SetWindowText(PropsMessage(IDS_NODE_CAPTION, {pZT->GetTypeName(), pZT->GetName()}));
    // The text is set only when it differs, so a reload does not move the caret in an unchanged
    // field.
    if (EditText(m_editLabel) != pZT->GetLabel())
        m_editLabel.SetWindowText(pZT->GetLabel());
    if (EditText(m_editDescription) != pZT->GetDescription())
        m_editDescription.SetWindowText(pZT->GetDescription());
    const bool bReadOnly = diagramcontrol::IsReadOnly(m_pController);
    bool bEditsReadOnly = bReadOnly;
    // A link that starts at a decision gets its data from the decision's branches, so its texts
    // are not edited here.
    if (auto* pLink = dynamic_cast<CZTLinkTransition*>(m_pComponent))
        bEditsReadOnly = bEditsReadOnly || dynamic_cast<CZTSymDecision*>(pLink->GetSourceSymbol()) != nullptr;
    m_editLabel.SetReadOnly(bEditsReadOnly ? TRUE : FALSE);
    m_editDescription.SetReadOnly(bEditsReadOnly ? TRUE : FALSE);
    SetEmpty(false);
    // Comes after the read-only states are set, because for some kinds it makes the label
    // read-only on top of them.
    ShowPageFor(pZT, bReadOnly);
    // The page has to be active before the hit is selected, since the field may lie on it.
    // Clearing the hit keeps a later reload from taking the focus and selecting it again.
    if (pZT->HasHit()) {
        SelectSearchHit(pZT);
        pZT->ClearHit();
    }
}

void CDlgNodeProperty::ShowPageFor(IZTComponent* pZT, bool bReadOnly)
{
    // Remembered so that the end of the method can tell whether the page really changed.
    const int nBefore = m_pSheet->GetActiveIndex();
    const KindPage* pEntry = FindKindPage(pZT->GetKind());
    if (pEntry == nullptr || !pEntry->bLoad) {
        m_pSheet->ActivatePage(kPageBlank);
    } else {
        // The active page stays when it is already the kind's page.
        CCompPropPage* pPage = m_pSheet->GetCompPage(pEntry->nPage);
        if (m_pSheet->GetActiveCompPage() != pPage)
            m_pSheet->ActivatePage(pEntry->nPage);
        if (pEntry->nKind == kKindStart || pEntry->nKind == kKindServiceCall) {
            // Their labels are made from their settings.
            m_editLabel.SetReadOnly(TRUE);
        }
        // Handed over before the page loads, so the page already has the label edit while it fills
        // itself.
        if (pEntry->nKind == kKindServiceCall)
            pPage->SetLabelEdit(&m_editLabel);
        pPage->LoadComponent(bReadOnly, pZT);
        EnsureMinWindowSize(*this, pEntry->nMinWidth, pEntry->nMinHeight);
    }
    if (pEntry != nullptr && pEntry->dwHelpId != 0)
        m_dwHelpId = pEntry->dwHelpId;
    // A hidden dialog does not take the help over; OnShowWindow does that once it appears.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && IsWindowVisible())
        pHost->SetHelpWindow(this, m_dwHelpId);
    // Going from an action to a split lowers the least size from 300 by 300 to 300 by 260. Going
    // from one action to another changes nothing, so the step is skipped. User input is excluded
    // from the event processing so that no click or key is handled in the middle of a load.
    if (m_pSheet->GetActiveIndex() != nBefore) {
        ApplyMinimumSize();
        // The new page is drawn at once.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Switching to empty also clears the texts and activates the blank page. Switching back only shows
// and enables the controls, because LoadComponent has filled the fields by then.
void CDlgNodeProperty::SetEmpty(bool bEmpty)
{
    if (bEmpty) {
        SetWindowText(PropsString(IDS_NODE_EMPTY_CAPTION));
        m_editLabel.SetWindowText("");
        m_editDescription.SetWindowText("");
        if (m_pSheet != nullptr) {
            m_pSheet->ActivatePage(kPageBlank);
            ApplyMinimumSize();
        }
    }
    const int nShow = bEmpty ? SW_HIDE : SW_SHOW;
    for (int nId : {IDC_NODE_LABEL, IDC_NODE_DESCRIPTION, IDC_NODE_LABEL_CAPTION, IDC_NODE_DESCRIPTION_CAPTION}) {
        if (CWnd* pChild = GetDlgItem(nId))
            pChild->ShowWindow(nShow);
    }
    if (CWnd* pEmptyText = GetDlgItem(IDC_NODE_EMPTY_TEXT))
        pEmptyText->ShowWindow(bEmpty ? SW_SHOW : SW_HIDE);
    for (int nId : {IDC_NODE_APPLY, IDC_NODE_RELOAD}) {
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bEmpty ? FALSE : TRUE);
    }
}

// Loads the component again from the model, so edits that are not stored are dropped; the reload
// button relies on this.
void CDlgNodeProperty::Refresh()
{
    if (m_pComponent != nullptr && GetSafeHwnd() != nullptr && IsWindowVisible())
        LoadComponent();
}

bool CDlgNodeProperty::Validate()
{
    IZTComponent* pZT = CurrentZT();
    if (pZT == nullptr)
        return true;
    // Only the kind's own page checks (the iterator's loop).
    const int nOwnPage = OwnPageOf(pZT->GetKind());
    CCompPropPage* pActive = m_pSheet->GetActiveCompPage();
    // With no own page, or another page active, there is nothing to check and the result is true.
    return nOwnPage < 0 || pActive != m_pSheet->GetCompPage(nOwnPage) || pActive->ValidatePage();
}

// With bApply false this is a dry run that tells whether anything differs and changes nothing in
// the component. With bApply true the differences are stored and the diagram is told. Without a
// current component the result is false.
bool CDlgNodeProperty::Apply(bool bApply)
{
    IZTComponent* pZT = CurrentZT();
    if (pZT == nullptr)
        return false;
    const CString strLabel = EditText(m_editLabel);
    const CString strDescription = EditText(m_editDescription);
    // Taken before SetLabel, as the two texts would be equal afterwards; the view update further
    // down depends on it.
    const bool bLabelChanged = strLabel != pZT->GetLabel();
    bool bChanged = bLabelChanged || strDescription != pZT->GetDescription();
    // One difference is enough for the dry run, so the page need not be asked.
    if (!bApply && bChanged)
        return true;
    if (bApply && bChanged) {
        pZT->SetLabel(strLabel);
        pZT->SetDescription(strDescription);
    }
    const int nKind = pZT->GetKind();
    const int nOwnPage = OwnPageOf(nKind);
    CCompPropPage* pActive = m_pSheet->GetActiveCompPage();
    // The page is asked even when the label has already changed, because with bApply this call is
    // what stores its settings. The check of the active page keeps a page of another kind from
    // saving into this component.
    if (nOwnPage >= 0 && pActive == m_pSheet->GetCompPage(nOwnPage) && pActive->SaveComponent(pZT, bApply))
        bChanged = true;
    if (bApply && bChanged && (nKind == kKindDecision || nKind == kKindLinkTransition)) {
        // The links that leave a decision's branches take its branch data.
        if (auto* pDecision = dynamic_cast<CZTSymDecision*>(pZT))
            pDecision->ApplyBranchesToLinks();
        diagramcontrol::ComponentChanged(m_pController, m_pComponent);
    }
    if (!bApply)
        return bChanged;
    // The view settings are applied again only for a new label; the other changes just mark the
    // diagram as modified.
    if (bLabelChanged)
        diagramcontrol::ApplyComponentViewSettings(m_pController, m_pComponent);
    if (bChanged)
        diagramcontrol::SetModified(m_pController, true);
    return bChanged;
}

// True means that the caller should stay as it is: the user chose Cancel, or chose Yes and the
// validation refused. No changes, a stored change and the answer No give false.
bool CDlgNodeProperty::AskSaveChanges(bool bOfferCancel)
{
    IZTComponent* pZT = CurrentZT();
    // The dry run decides whether to ask at all, so the user sees no question when nothing
    // differs.
    if (pZT == nullptr || !Apply(false))
        return false;
    const UINT nType = (bOfferCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
    const int nAnswer = AfxMessageBox(PropsMessage(IDS_NODE_SAVE_ASK, {pZT->GetName()}), nType);
    if (nAnswer == IDYES) {
        if (!Validate())
            return true;
        Apply(true);
        return false;
    }
    return nAnswer == IDCANCEL && bOfferCancel;
}

void CDlgNodeProperty::Release(bool bKeep, bool bForgetController)
{
    if (m_pComponent == nullptr)
        return;
    // Asked while the component is still held, since after Forget there would be nothing left to
    // save to.
    AskSaveChanges(false);
    if (!bKeep) {
        Forget();
        if (GetSafeHwnd() != nullptr)
            SetEmpty(true);
    }
    if (bForgetController)
        m_pController = nullptr;
}

// The label and the description belong to the dialog; any other field is looked up on the active
// page, which may answer null for a field it does not have.
CWnd* CDlgNodeProperty::SearchControl(int nField)
{
    if (nField == kSearchLabel)
        return &m_editLabel;
    if (nField == kSearchDescription)
        return &m_editDescription;
    CCompPropPage* pActive = m_pSheet != nullptr ? m_pSheet->GetActiveCompPage() : nullptr;
    return pActive != nullptr ? pActive->GetSearchControl(nField) : nullptr;
}

void CDlgNodeProperty::SelectSearchHit(IZTComponent* pZT)
{
    int nField = 0;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    CWnd* pControl = SearchControl(nField);
    if (pControl == nullptr)
        return;
    pControl->SetFocus();
    if (auto* pEdit = dynamic_cast<CEdit*>(pControl))
        pEdit->SetSel(nStart, nEnd);
    else if (auto* pRich = dynamic_cast<CRichEditCtrl*>(pControl))
        pRich->SetSel(nStart, nEnd);
    else if (auto* pCombo = dynamic_cast<CComboBox*>(pControl)) {
        pCombo->SetEditSel(0, -1);
        pCombo->SetEditSel(nStart, nEnd);
    }
}

// Replaces the current search hit in its control and then stores the result. A missing control
// fails both casts below and ends in the last branch with false.
bool CDlgNodeProperty::ReplaceSelection(const CString& strFind, const CString& strReplace)
{
    IZTComponent* pZT = CurrentZT();
    if (pZT == nullptr)
        return false;
    int nField = 0;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    CWnd* pControl = SearchControl(nField);
    if (auto* pEdit = dynamic_cast<CEdit*>(pControl)) {
        if ((pEdit->GetStyle() & ES_READONLY) != 0) {
            AfxMessageBox(PropsString(IDS_NODE_READ_ONLY), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The selection must still be the searched text, ignoring case. If the user has moved it
        // since, nothing is replaced and the search position stays.
        if (SelectedText(*pEdit).CompareNoCase(strFind) != 0)
            return false;
        pEdit->ReplaceSel(strReplace, TRUE);
    } else if (auto* pRich = dynamic_cast<CRichEditCtrl*>(pControl)) {
        if (pRich->GetSelText().CompareNoCase(strFind) != 0)
            return false;
        pRich->ReplaceSel(strReplace, TRUE);
    } else {
        // A list's text is chosen, not typed over.
        return false;
    }
    // Moves the search position by the difference in length: replacing a text of 3 characters by
    // one of 5 advances it by 2, and a shorter replacement gives a negative step.
    pZT->AdvanceSearchPos(strReplace.GetLength() - strFind.GetLength());
    // Storing depends on the validation, but the result is true either way because the text in the
    // control has been replaced.
    if (Validate())
        Apply(true);
    return true;
}

void CDlgNodeProperty::OnApplyButton()
{
    if (Validate())
        Apply(true);
}

void CDlgNodeProperty::OnReloadButton()
{
    Refresh();
}

void CDlgNodeProperty::OnCloseButton()
{
    // Posted, so the button's handler has returned before OnClose runs.
    PostMessage(WM_CLOSE);
}

void CDlgNodeProperty::OnClose()
{
    // Cancel or a refused validation keeps the window open with the edits in place.
    if (AskSaveChanges(true))
        return;
    ShowWindow(SW_HIDE);
    Forget();
    // Cleared while hidden, so the window does not come up later with the texts of a component it
    // has let go.
    SetEmpty(true);
}

void CDlgNodeProperty::OnOK()
{
    // Enter does not close the window: Apply does the storing.
}

void CDlgNodeProperty::OnCancel()
{
    // Escape closes as the close box does.
    PostMessage(WM_CLOSE);
}

void CDlgNodeProperty::ApplyMinimumSize()
{
    // The window is not made smaller than the active page needs.
    int nWidth = 0;
    int nHeight = 0;
    // Without a page the position is -1, which leads to the default size.
    MinimumSizeOfPage(GetActivePagePosition(), nWidth, nHeight);
    if (QWidget* pWidget = GetWidget())
        pWidget->setMinimumSize(nWidth, nHeight);
}

void CDlgNodeProperty::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Sizes that arrive before OnInitDialog has set up the sheet and the label edit are left
    // alone.
    if (m_pSheet == nullptr || m_editLabel.GetSafeHwnd() == nullptr)
        return;
    CRect label = ChildRect(*this, IDC_NODE_LABEL);
    // The label's left edge serves as the margin for the whole layout, so moving the label in the
    // template shifts the rest too.
    const int nMargin = label.left;
    label.right = cx - nMargin;
    MoveChild(*this, IDC_NODE_LABEL, label);
    CRect description = ChildRect(*this, IDC_NODE_DESCRIPTION);
    description.right = cx - nMargin;
    MoveChild(*this, IDC_NODE_DESCRIPTION, description);
    // The buttons keep their row at the bottom, centred.
    CRect apply = ChildRect(*this, IDC_NODE_APPLY);
    const CRect reload = ChildRect(*this, IDC_NODE_RELOAD);
    const CRect close = ChildRect(*this, IDC_NODE_CLOSE);
    // The row is measured from Apply to Close, so Apply has to be the leftmost button and Close
    // the rightmost. With a row from 100 to 360 and cx 400, the width is 260 and the new left edge
    // is 70.
    const int nRowWidth = close.right - apply.left;
    const int nLeft = (cx - nRowWidth) / 2;
    const int nTop = cy - nMargin - apply.Height();
    for (const auto& [nId, rect] :
         {std::pair{IDC_NODE_APPLY, apply}, std::pair{IDC_NODE_RELOAD, reload}, std::pair{IDC_NODE_CLOSE, close}}) {
        CRect moved(rect);
        // One horizontal shift for all three buttons keeps the gaps between them: in the example
        // each moves by 70 - 100 = -30. The vertical shift uses each button's own top, so their
        // tops line up.
        moved.OffsetRect(nLeft - apply.left, nTop - rect.top);
        MoveChild(*this, nId, moved);
    }
    CRect caption = ChildRect(*this, IDC_NODE_LABEL_CAPTION);
    // Centres the caption and leaves its height alone: 60 wide in 400 gives a left edge of 170.
    caption.OffsetRect((cx - caption.Width()) / 2 - caption.left, 0);
    MoveChild(*this, IDC_NODE_LABEL_CAPTION, caption);
    CRect sheet;
    m_pSheet->GetWindowRect(&sheet);
    ScreenToClient(&sheet);
    sheet.left = nMargin;
    sheet.right = cx - nMargin;
    sheet.bottom = nTop - nMargin;
    // The top of the sheet stays and its bottom follows the button row, so a low window can leave
    // little or negative height. Below 20 pixels the sheet is hidden, and it is shown again once
    // there is room.
    if (sheet.Height() < 20) {
        m_pSheet->ShowWindow(SW_HIDE);
    } else {
        m_pSheet->MoveWindow(&sheet);
        m_pSheet->ShowWindow(SW_SHOW);
    }
}

void CDlgNodeProperty::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The help follows the window that shows.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bShow ? this : nullptr, bShow ? m_dwHelpId : 0);
}

} // namespace flowwright
