/*
 * Shows one component's label, description and the page of its kind in a modeless dialog, and
 * writes the edits back. ShowComponent picks the component, Reload fills the controls, and Apply
 * compares them with the texts remembered at the last load. Called with false, the same Apply
 * tells AskToApply whether there is anything to ask about. A message box or a server call can
 * serve other events, so the component is looked up again afterwards before it is used.
 */
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>
#include <flowconvertapp/cscneditdoc.h>

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/iztcomponent.h>

#include "comppage_p.h"
#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <diagramkit/odcomponent.h>

#include <utils/afxmessageboxf.h>
#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QWidget>

#include <iterator>

namespace flowconvert {
namespace {

// The character position of a byte offset of a control's (UTF-8) text.
int CharsBefore(const CString& strText, int nBytes)
{
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so counting the other bytes
    // counts characters. For the bytes C3 A9 3D, two characters, an offset of 2 gives 1 and an
    // offset of 3 gives 2. An offset past the end counts the whole text.
    int nChars = 0;
    for (int i = 0; i < nBytes && i < strText.GetLength(); ++i)
        if ((static_cast<unsigned char>(strText[i]) & 0xC0) != 0x80)
            ++nChars;
    return nChars;
}

// The text of a control between two character positions.
CString CharRange(const CString& strText, int nFrom, int nTo)
{
    int nChar = 0;
    // Stays at -1 when the text has fewer than nFrom characters, and the result is then empty. A
    // reversed range ends the same way, as the loop stops at nTo before it meets nFrom.
    int nStartByte = -1;
    int nEndByte = strText.GetLength();
    // Runs one step past the last byte so that the position after the last character can be
    // matched too. For the bytes C3 A9 3D and the range 1 to 2, the start is found at byte 2 and
    // the end at byte 3, which gives the one byte 3D.
    for (int i = 0; i <= strText.GetLength(); ++i) {
        if (i < strText.GetLength() && (static_cast<unsigned char>(strText[i]) & 0xC0) == 0x80)
            continue;
        if (nChar == nFrom)
            nStartByte = i;
        if (nChar == nTo) {
            nEndByte = i;
            break;
        }
        ++nChar;
    }
    return nStartByte < 0 || nEndByte < nStartByte ? CString() : strText.Mid(nStartByte, nEndByte - nStartByte);
}

// Ids of the two captions that Layout stretches to the full width between the margins.
constexpr UINT kLabelCaption = 1097;
constexpr UINT kDescriptionCaption = 1098;
// The gap between the buttons, in pixels.
constexpr int kButtonGap = 6;
// A sheet less high than this is hidden.
constexpr int kSheetLeast = 20;

// Each kind's page and the smallest client size it fits in; a kind not
// named shows the blank page.
struct KindPage {
    int nKind;
    int nPage;
    int cx;
    int cy;
};
// Apply saves a page only when the component's kind has a row here and that row's page is in
// front. A kind that gets a page of its own needs a row to be shown, sized and saved.
constexpr KindPage kKindPages[] = {{kKindAction, kPageAction, 300, 300},
                                   {kKindServiceCall, kPageServiceCall, 340, 480},
                                   {kKindIterator, kPageIterator, 380, 340},
                                   {kKindLinkTransition, kPageTransition, 300, 340}};
constexpr int kBlankWidth = 300;
constexpr int kBlankHeight = 180;

// Null means the kind has no page of its own: ShowKindPage then takes the blank page,
// EnsureMinimumSize the blank size, and Apply saves no page.
const KindPage* FindKindPage(int nKind)
{
    for (const KindPage& entry : kKindPages)
        if (entry.nKind == nKind)
            return &entry;
    return nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgNodeProperty, CDialog)
    ON_BN_CLICKED(kApply, OnApplyButton)
    ON_BN_CLICKED(kReload, OnReloadButton)
    ON_BN_CLICKED(kClose, OnCloseButton)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNodeProperty::CDlgNodeProperty()
    : m_pSheet(std::make_unique<CCompPropSheet>(AppString(IDS_TEMPLATE_SHEET).GetString(), this))
{}

CDlgNodeProperty::~CDlgNodeProperty()
{
    // The sheet and its pages go before the dialog's window.
    m_pSheet.reset();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgNodeProperty::Create(CWnd* pParentWnd)
{
    return CDialog::Create(kTemplate, pParentWnd);
}

BOOL CDlgNodeProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The edits are attached before anything else is done with them; Layout returns early for as
    // long as they have no window.
    m_editLabel.SubclassDlgItem(kLabel, this);
    m_editDescription.SubclassDlgItem(kDescription, this);
    m_editLabel.SetLimitText(100);
    // The sheet covers its frame.
    CRect place;
    // The frame control only marks the sheet's place in the template, so its rectangle is read
    // before it is hidden.
    if (CWnd* pFrame = GetDlgItem(kSheetFrame)) {
        place = ChildRectOf(*this, pFrame);
        pFrame->ShowWindow(SW_HIDE);
    }
    // Without its sheet the dialog still shows the label and description.
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT))
        return TRUE;
    m_pSheet->MoveWindow(&place);
    // A service call's regular choice is shown as the label.
    m_pSheet->GetServiceCallPage().SetLabelEdit(&m_editLabel);
    // No component is chosen yet, so both edits stay read-only until Reload finds a model that can
    // be written.
    ShowKindPage(0, true);
    EnsureMinimumSize(0);
    return TRUE;
}

int CDlgNodeProperty::GetActivePage() const
{
    // Minus one stands for a sheet without a window; FindControl then looks only among the
    // dialog's own controls.
    return m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr ? m_pSheet->GetActiveIndex() : -1;
}

CGridPortVerb& CDlgNodeProperty::GetPortVerbGrid()
{
    return m_pSheet->GetServiceCallPage().GetGrid();
}

CCodeEditor& CDlgNodeProperty::GetCodeEditor()
{
    // The editor may have no window yet: ShowHit and ReplaceInCurrentHit test for one before they
    // use it.
    return m_pSheet->GetActionPage().GetCodeEditor();
}

CWnd* CDlgNodeProperty::FindControl(UINT nID)
{
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    // The page in front is searched first, so its control wins over one of the dialog's own with
    // the same id.
    if (CCompPropPage* pPage = GetActivePage() >= 0 ? m_pSheet->GetActiveCompPage() : nullptr)
        if (pPage->GetSafeHwnd() != nullptr)
            if (CWnd* pControl = pPage->GetDlgItem(nID))
                return pControl;
    return GetDlgItem(nID);
}

IZTComponent* CDlgNodeProperty::Current() const
{
    // Looks up the interface on each call instead of storing it. Comparing the result with an
    // earlier pointer tells whether the same component is still shown after events were served.
    return m_pComponent != nullptr ? GetZTComponent(m_pComponent) : nullptr;
}

void CDlgNodeProperty::ShowComponent(CODComponent* pComponent, bool bForce, CScnEditController* pController)
{
    // Taken before the early returns, so that a hidden dialog also learns its controller; null
    // keeps the one it has.
    if (pController != nullptr)
        m_pController = pController;
    if (GetSafeHwnd() == nullptr)
        return;
    const bool bVisible = IsWindowVisible() != FALSE;
    // Without bForce a hidden dialog stays hidden and keeps what it had.
    if (!bVisible && !bForce)
        return;
    if (!bVisible)
        ShowWindow(SW_SHOW);
    // Reloading the same component would replace text being typed, so that happens only when it is
    // forced.
    if (!bForce && pComponent == m_pComponent)
        return;
    // The question is about the old component, so it must come before m_pComponent changes.
    if (pComponent != m_pComponent)
        AskToApply(false);
    // A component without an IZTComponent counts as none, and Reload then clears the dialog.
    m_pComponent = GetZTComponent(pComponent) != nullptr ? pComponent : nullptr;
    Reload();
}

// Asks whether to write the unsaved edits and writes them on Yes. It returns IDNO without showing
// a box when nothing is shown or nothing was changed, so callers can treat that case like a No.
int CDlgNodeProperty::AskToApply(bool bCancel)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr || !Apply(false))
        return IDNO;
    // Cancel is offered only when bCancel is set, as OnCloseButton does, because it can stay open.
    // The callers that pass false go on whatever the answer.
    const int nAnswer = AfxMessageBoxF((bCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION,
                                       AppString(IDS_ASK_APPLY).GetString(), pZT->GetName().GetString());
    // The box served the window's events: the component may have gone.
    if (nAnswer == IDYES && Current() == pZT)
        Apply(true);
    return nAnswer;
}

// Empties the dialog and leaves it read-only. With bAsk false, unsaved text is dropped without a
// question.
void CDlgNodeProperty::ClearComponent(bool bForgetController, bool bAsk)
{
    if (bAsk && m_pComponent != nullptr)
        AskToApply(false);
    // Cleared after the question, as Apply still needs it, and before the window test, so the
    // pointer is dropped even when there is no window.
    m_pComponent = nullptr;
    if (bForgetController)
        m_pController = nullptr;
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText("");
    m_editLabel.SetWindowText("");
    m_editDescription.SetWindowText("");
    // Only a change of page calls for a new layout here; changes of size come through OnSize.
    if (ShowKindPage(0, true)) {
        CRect client;
        GetClientRect(&client);
        Layout(client.Width(), client.Height());
    }
    EnsureMinimumSize(0);
}

// Has an effect only for the controller in use. It does not ask, so unsaved text goes with the
// component.
void CDlgNodeProperty::ForgetController(const CScnEditController* pController)
{
    if (pController != nullptr && pController == m_pController)
        ClearComponent(true, false);
}

// Returns whether another page came to the front, which Reload and ClearComponent take as the sign
// to lay out again. Without a sheet it still sets the edits and returns false.
bool CDlgNodeProperty::ShowKindPage(int nKind, bool bReadOnly)
{
    // Kept for the code editor, whose replacement in ReplaceInCurrentHit goes by this flag.
    m_bReadOnly = bReadOnly;
    // A start node's label is its diagram's, a service call's its regular
    // port and verb: neither is typed.
    m_editLabel.SetReadOnly(bReadOnly || nKind == kKindStart || nKind == kKindServiceCall ? TRUE : FALSE);
    m_editDescription.SetReadOnly(bReadOnly ? TRUE : FALSE);
    if (m_pSheet == nullptr)
        return false;
    const int nBefore = m_pSheet->GetActiveIndex();
    const KindPage* pEntry = FindKindPage(nKind);
    m_pSheet->ActivatePage(pEntry != nullptr ? pEntry->nPage : kPageBlank);
    return m_pSheet->GetActiveIndex() != nBefore;
}

void CDlgNodeProperty::EnsureMinimumSize(int nKind)
{
    // Going from a service call to a kind without a page lowers the minimum from 340 by 480 to 300
    // by 180.
    const KindPage* pEntry = FindKindPage(nKind);
    // A smaller window grows to it; a larger one keeps its size.
    if (QWidget* pWidget = GetWidget())
        pWidget->setMinimumSize(pEntry != nullptr ? pEntry->cx : kBlankWidth,
                                pEntry != nullptr ? pEntry->cy : kBlankHeight);
}

void CDlgNodeProperty::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

// Works from the outside in: captions and edits at the top, buttons at the bottom, and the sheet
// in the room left between them. The tops and heights of captions and edits are read back from the
// controls, so only their widths follow the window.
void CDlgNodeProperty::Layout(int cx, int cy)
{
    CWnd* pApply = GetDlgItem(kApply);
    CWnd* pReload = GetDlgItem(kReload);
    CWnd* pClose = GetDlgItem(kClose);
    if (m_editLabel.GetSafeHwnd() == nullptr || m_editDescription.GetSafeHwnd() == nullptr || pApply == nullptr ||
        pReload == nullptr || pClose == nullptr || cx <= 0 || cy <= 0)
        return;
    // The label's left edge is the margin all round.
    const CRect label = ChildRectOf(*this, &m_editLabel);
    // The label is put back at this same left edge below, so the margin does not drift from one
    // layout to the next.
    const int m = label.left;
    for (UINT nID : {kLabelCaption, kDescriptionCaption}) {
        CWnd* pCaption = GetDlgItem(nID);
        const CRect caption = ChildRectOf(*this, pCaption);
        PlaceChild(pCaption, m, caption.top, cx - m, caption.bottom);
    }
    PlaceChild(&m_editLabel, m, label.top, cx - m, label.bottom);
    const CRect description = ChildRectOf(*this, &m_editDescription);
    PlaceChild(&m_editDescription, m, description.top, cx - m, description.bottom);

    // Apply, Reload and Close at the bottom, Reload in the middle.
    const CRect apply = ChildRectOf(*this, pApply);
    const int nButtonWidth = apply.Width();
    const int nButtonHeight = apply.Height();
    const int nButtonsTop = cy - m - nButtonHeight;
    // With cx 300 and buttons 75 wide this is 112: Apply then spans 31 to 106, Reload 112 to 187
    // and Close 193 to 268.
    const int nReloadLeft = (cx - nButtonWidth) / 2;
    PlaceChild(pApply, nReloadLeft - kButtonGap - nButtonWidth, nButtonsTop, nReloadLeft - kButtonGap, cy - m);
    PlaceChild(pReload, nReloadLeft, nButtonsTop, nReloadLeft + nButtonWidth, cy - m);
    PlaceChild(pClose, nReloadLeft + nButtonWidth + kButtonGap, nButtonsTop,
               nReloadLeft + 2 * nButtonWidth + kButtonGap, cy - m);

    // The sheet between the description and the buttons.
    if (m_pSheet == nullptr || m_pSheet->GetSafeHwnd() == nullptr)
        return;
    const int nSheetTop = description.bottom + kButtonGap;
    const int nSheetBottom = nButtonsTop - kButtonGap;
    // With the description ending at 100 and the buttons starting at 130, the sheet would span 106
    // to 124. Those 18 pixels are too few and it is hidden; two pixels more and it is shown.
    if (nSheetBottom - nSheetTop < kSheetLeast) {
        m_pSheet->ShowWindow(SW_HIDE);
        return;
    }
    PlaceChild(m_pSheet.get(), m, nSheetTop, cx - m, nSheetBottom);
    // An earlier, smaller size may have hidden the sheet.
    m_pSheet->ShowWindow(SW_SHOW);
    // The page in front takes the sheet's new room at once.
    m_pSheet->ActivatePage(m_pSheet->GetActiveIndex());
}

// Fills the dialog from the component and replaces whatever was typed. The order counts: the
// edits, then the texts Apply compares with, then the page, and last the search hit, which may lie
// in a control of that page.
void CDlgNodeProperty::Reload()
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr) {
        ClearComponent(false, false);
        return;
    }
    CScnEditModel* pModel = m_pController != nullptr ? m_pController->GetScnModel() : nullptr;
    // Without a controller there is no model to ask, and the dialog is read-only.
    const bool bReadOnly = pModel == nullptr || pModel->IsReadOnly();
    SetWindowText(pZT->GetName());
    SetEditTextWhenDiffers(m_editLabel, pZT->GetLabel());
    SetEditTextWhenDiffers(m_editDescription, pZT->GetDescription());
    // What the edits show of the texts (a single-line edit shows a label of
    // several lines as one): only a change of that is written back.
    m_strLabelShown = EditTextOf(m_editLabel);
    m_strDescriptionShown = EditTextOf(m_editDescription);
    // The kind's page must be in front before GetActiveCompPage is called below, or the component
    // would be loaded into the page of another kind.
    const bool bChanged = ShowKindPage(pZT->GetKind(), bReadOnly);
    EnsureMinimumSize(pZT->GetKind());
    if (bChanged) {
        CRect client;
        GetClientRect(&client);
        Layout(client.Width(), client.Height());
    }
    if (CCompPropPage* pPage = m_pSheet != nullptr ? m_pSheet->GetActiveCompPage() : nullptr) {
        pPage->LoadComponent(bReadOnly, m_pComponent);
        // A page that asked the server served the window's events: the
        // dialog or the component may have gone meanwhile.
        if (GetSafeHwnd() == nullptr || Current() != pZT)
            return;
    }
    ShowHit();
}

// Null sends the callers on to the code editor, which they try for kSearchCode alone.
CEdit* CDlgNodeProperty::HitControl(int nField)
{
    switch (nField) {
    case kSearchLabel: return &m_editLabel;
    case kSearchDescription: return &m_editDescription;
    default: break;
    }
    CCompPropPage* pPage = m_pSheet != nullptr ? m_pSheet->GetActiveCompPage() : nullptr;
    return pPage != nullptr ? pPage->GetSearchEdit(nField) : nullptr;
}

void CDlgNodeProperty::ShowHit()
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || !pZT->HasHit())
        return;
    int nField = kSearchNone;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    // The hit is counted in bytes of the component's text.
    CCodeEditor& code = GetCodeEditor();
    const bool bCodeShown = GetActivePage() == kPageAction && code.GetSafeHwnd() != nullptr;
    if (CEdit* pEdit = HitControl(nField)) {
        const CString strText = EditTextOf(*pEdit);
        pEdit->SetFocus();
        pEdit->SetSel(CharsBefore(strText, nStart), CharsBefore(strText, nEnd));
    } else if (nField == kSearchCode && bCodeShown) {
        const CString strText = code.GetText();
        code.SetFocus();
        code.SetSel(CharsBefore(strText, nStart), CharsBefore(strText, nEnd));
    }
    // Cleared even when no control could show the hit, so that the next Reload does not move the
    // focus and the selection again.
    pZT->ClearHit();
}

// Replaces the text only while the selection still matches what was searched for. False means that
// nothing was replaced.
bool CDlgNodeProperty::ReplaceInCurrentHit(const CString& strFind, const CString& strReplacement)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr || !IsWindowVisible())
        return false;
    int nField = kSearchNone;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    CEdit* pEdit = HitControl(nField);
    CCodeEditor& code = GetCodeEditor();
    const bool bCode =
        pEdit == nullptr && nField == kSearchCode && GetActivePage() == kPageAction && code.GetSafeHwnd() != nullptr;
    if (pEdit == nullptr && !bCode)
        return false;
    // An edit is judged by its own style, which also covers a label locked because of the
    // component's kind.
    if (bCode ? m_bReadOnly : (pEdit->GetStyle() & ES_READONLY) != 0) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", AppString(IDS_REPLACE_READ_ONLY).GetString());
        return false;
    }
    long nSelStart = 0;
    long nSelEnd = 0;
    if (bCode) {
        code.GetSel(nSelStart, nSelEnd);
    } else {
        int nFrom = 0;
        int nTo = 0;
        pEdit->GetSel(nFrom, nTo);
        nSelStart = nFrom;
        nSelEnd = nTo;
    }
    const CString strShown = bCode ? code.GetText() : EditTextOf(*pEdit);
    // The selection may have been moved or typed over since the hit was shown. Case is ignored, so
    // a selected "Port" passes for a search for "port".
    if (CharRange(strShown, static_cast<int>(nSelStart), static_cast<int>(nSelEnd)).CompareNoCase(strFind) != 0)
        return false;
    if (bCode)
        code.ReplaceSel(strReplacement, TRUE);
    else
        pEdit->ReplaceSel(strReplacement, TRUE);
    // The search goes on after the replacement, never into it.
    pZT->AdvanceSearchPos(strReplacement.GetLength() - strFind.GetLength());
    // This applies the whole dialog, so other unsaved edits are written together with the
    // replacement.
    Apply(true);
    return true;
}

// Finds out which of label, description and page differ from what was loaded, and writes them if
// bApply is set. Returns true if anything differed, whether it was written or not.
bool CDlgNodeProperty::Apply(bool bApply)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr)
        return false;
    const CString strLabel = EditTextOf(m_editLabel);
    const CString strDescription = EditTextOf(m_editDescription);
    // A start node's label is its diagram's: never written here.
    const bool bLabel = pZT->GetKind() != kKindStart && strLabel != m_strLabelShown;
    const bool bDescription = strDescription != m_strDescriptionShown;
    // The kind's own page, only while it is the one in front.
    bool bPage = false;
    if (const KindPage* pEntry = FindKindPage(pZT->GetKind()); pEntry != nullptr && GetActivePage() == pEntry->nPage)
        if (CCompPropPage* pPage = m_pSheet->GetActiveCompPage())
            bPage = pPage->SaveComponent(m_pComponent, bApply);
    if (!bApply)
        return bLabel || bDescription || bPage;
    if (bLabel) {
        pZT->SetLabel(strLabel);
        // Remembered as the new state, so a second Apply finds no change.
        m_strLabelShown = strLabel;
    }
    if (bDescription) {
        pZT->SetDescription(strDescription);
        m_strDescriptionShown = strDescription;
    }
    // An iterator's or a sub-diagram node's sub-diagram is named in the tree
    // by the node's label.
    if ((pZT->GetKind() == kKindIterator || pZT->GetKind() == kKindSubDiagram) && m_pController != nullptr)
        if (CScnEditDoc* pDoc = m_pController->GetDocument())
            if (CMainFrame* pFrame = CScnEditApp::GetApp() != nullptr ? CScnEditApp::GetApp()->GetMainFrame() : nullptr)
                pFrame->GetTree().UpdateSubDiagramItem(pDoc->GetDiagramPath(), pZT->GetUID(), pZT->GetLabel());
    if (m_pController != nullptr) {
        if (bLabel)
            m_pController->RefreshComponentLabel(m_pComponent);
        // An Apply that found no change leaves the model's modified state alone.
        if (bLabel || bDescription || bPage)
            m_pController->SetModelModified(true);
    }
    return bLabel || bDescription || bPage;
}

// This and the two methods after it pass the grid's commands to the service call page, without
// asking which page is in front.
void CDlgNodeProperty::TakeAsRegular()
{
    if (m_pSheet != nullptr)
        m_pSheet->GetServiceCallPage().TakeAsRegular();
}

void CDlgNodeProperty::TakeAsCompensation()
{
    if (m_pSheet != nullptr)
        m_pSheet->GetServiceCallPage().TakeAsCompensation();
}

void CDlgNodeProperty::ClearCell()
{
    if (m_pSheet != nullptr)
        m_pSheet->GetServiceCallPage().ClearCell();
}

void CDlgNodeProperty::OnApplyButton()
{
    Apply(true);
}

void CDlgNodeProperty::OnReloadButton()
{
    // Unsaved text is replaced without a question.
    Reload();
}

void CDlgNodeProperty::OnCloseButton()
{
    // Cancel keeps the dialog and what it shows.
    if (AskToApply(true) == IDCANCEL)
        return;
    // The window is hidden, not destroyed, and a forced ShowComponent brings it back. As no
    // component is held by then, that call has nothing to ask about and loads afresh.
    ShowWindow(SW_HIDE);
    m_pComponent = nullptr;
}

// The Escape key ends up here. The base handler is not called: it ends a modal dialog, and this
// one is modeless and only hides.
void CDlgNodeProperty::OnCancel()
{
    OnCloseButton();
}

} // namespace flowconvert
