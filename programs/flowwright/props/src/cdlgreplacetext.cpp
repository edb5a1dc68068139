/*
 * Two dialogs that search a diagram: a replace box that stays open beside it, and a modal box that
 * asks for a UID. The replace box leaves the controls and the bound record to its base class and
 * fills in the steps that depend on the diagram: search, reset, display and replacement. Setup has
 * to hand over the controller and record before a search can find anything. Searches go through
 * diagramcontrol to the controller, while replacements are made in the node property dialog, which
 * a message posted to the main window brings up to date.
 */
#include <flowwrightprops/cdlgreplacetext.h>

#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/diagramcontrol.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <algorithm>
#include <cstdlib>

namespace flowwright {

namespace {

// The values are matched to the fields of Controls by position, so their order matters as much as
// the numbers.
constexpr suite::CFindReplaceBox::Controls kReplaceTextControls = {
    IDC_REPLACE_FIND, IDC_REPLACE_WITH, IDC_REPLACE_MATCH_CASE, IDC_REPLACE_ONE, IDC_REPLACE_ALL};

// The box's record is the diagram's, a Flowwright record.
FindReplaceParams& FlowwrightParams(suite::FindReplaceParams& params)
{
    // The cast is unchecked; it holds because Setup accepts no other record type for binding.
    return static_cast<FindReplaceParams&>(params);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgReplaceText, suite::CFindReplaceBox)
    ON_BN_CLICKED(IDC_REPLACE_ONE, OnReplace)
    ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgReplaceText::CDlgReplaceText() : suite::CFindReplaceBox(kReplaceTextControls, false) {}

CDlgReplaceText::~CDlgReplaceText()
{
    // Destroying the window here, while the object is still a CDlgReplaceText, lets messages sent
    // during the teardown reach this class's handlers.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgReplaceText::Create(CWnd* pParentWnd)
{
    const CPropsResources resources;
    return CDialog::Create(IDD_REPLACE_TEXT, pParentWnd);
}

BOOL CDlgReplaceText::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateButtons();
    return TRUE;
}

// Can be called again for another diagram. Without a window only the controller and the record are
// stored; the caption, the buttons and the showing need a later call once Create has run.
void CDlgReplaceText::Setup(CODController* pController, FindReplaceParams* pParams, const bool* pReadOnly)
{
    m_pController = pController;
    // A null pReadOnly keeps the read-only state that the box already has.
    Bind(pParams, pReadOnly != nullptr ? *pReadOnly : IsReadOnly());
    if (GetSafeHwnd() == nullptr)
        return;
    // The plain caption is read once, before a diagram name is added. Reading it each time would
    // turn "Replace - Order" into "Replace - Order - Invoice" on the next call.
    if (!m_bCaptionRead) {
        GetWindowText(m_strCaption);
        m_bCaptionRead = true;
    }
    CString strCaption = m_strCaption;
    if (m_pController != nullptr)
        strCaption += " - " + diagramcontrol::GetDiagramName(m_pController);
    SetWindowText(strCaption);
    UpdateButtons();
    ShowWindow(SW_SHOWNORMAL);
}

void CDlgReplaceText::UpdateButtons()
{
    const bool bReplace = m_pController != nullptr && !IsReadOnly();
    for (int nId : {IDC_REPLACE_ONE, IDC_REPLACE_ALL})
        EnableControl(nId, bReplace);
}

void CDlgReplaceText::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        EnableControl(IDC_REPLACE_FIND, true);
        EnableControl(IDC_REPLACE_ONE, m_pController != nullptr && !IsReadOnly());
    }
    // Hiding the box clears the help window with null and 0, so help does not keep pointing at a
    // hidden dialog.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bShow ? this : nullptr, bShow ? IDH_REPLACE_TEXT : 0);
}

// A null or foreign controller makes RunSearch return null, which counts here as no hit.
bool CDlgReplaceText::SearchStep(suite::FindReplaceParams& params)
{
    return diagramcontrol::RunSearch(m_pController, FlowwrightParams(params)) != nullptr;
}

void CDlgReplaceText::ResetSearch(suite::FindReplaceParams& params)
{
    diagramcontrol::ResetSearch(m_pController, FlowwrightParams(params));
}

// The message is posted, not sent, so the property dialog is updated only after the current
// handler has returned to the message loop.
void CDlgReplaceText::ShowHit()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(WM_ZT_SHOWNODEPROPERTY);
}

// False when no property dialog is set: the replacement is made in its selection, so nothing can
// be replaced without it.
bool CDlgReplaceText::ReplaceShownHit(const CString& strFind, const CString& strWith)
{
    return m_pNodeProperty != nullptr && m_pNodeProperty->ReplaceSelection(strFind, strWith);
}

void CDlgReplaceText::OnReplacedAll()
{
    if (m_pNodeProperty != nullptr)
        m_pNodeProperty->Refresh();
}

CString CDlgReplaceText::MessageText(EMessage nMessage, const CString& strFind, const CString& strWith, int nReplaced,
                                     int nHits) const
{
    switch (nMessage) {
    case kNoMore: return PropsMessage(IDS_FIND_NO_MORE, {strFind});
    case kReplacedOne:
    case kReplacedMany: {
        CString strReplaced;
        CString strHits;
        strReplaced.Format("%d", nReplaced);
        strHits.Format("%d", nHits);
        // With 3 replacements in 5 hits, %1 is 3, %2 is 5, %3 the search text and %4 the new text;
        // both resource strings share this order.
        return PropsMessage(nMessage == kReplacedMany ? IDS_REPLACED_MANY : IDS_REPLACED_ONE,
                            {strReplaced, strHits, strFind, strWith});
    }
    case kNotFound: break;
    }
    return PropsMessage(IDS_FIND_NOT_FOUND, {strFind});
}

// ---- find by UID ----

CDlgFindUID::CDlgFindUID(CWnd* pParent) : CDialog(IDD_FIND_UID, pParent, ResHandle<kPropsResources>) {}

BOOL CDlgFindUID::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FIND_UID, m_strUID);
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, IDH_FIND_UID);
    if (CWnd* pEdit = GetDlgItem(IDC_FIND_UID)) {
        // FALSE tells Windows that the focus is already set; TRUE would move it to the default
        // control.
        pEdit->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CDlgFindUID::OnOK()
{
    // The text must be fetched before the base call ends the dialog, because FindInDiagram reads
    // m_strUID after the window is gone.
    GetDlgItemText(IDC_FIND_UID, m_strUID);
    CDialog::OnOK();
}

// Returns false without a message on Cancel or blank input, and with one when no component has the
// number.
bool CDlgFindUID::FindInDiagram(CODController* pController, CWnd* pParent)
{
    CDlgFindUID dlg(pParent);
    if (dlg.DoModal() != IDOK)
        return false;
    CString strText = dlg.m_strUID;
    strText.Trim();
    if (strText.IsEmpty())
        return false;
    // The leading digits count; without any the number is 0.
    long nUID = 0;
    // "12a" gives 12. The cap is applied at every digit, so the largest intermediate value is
    // 10000009 and a long input cannot overflow; "1234567" ends as 1000000.
    for (int i = 0; i < strText.GetLength() && strText[i] >= '0' && strText[i] <= '9'; ++i)
        nUID = std::min(nUID * 10 + (strText[i] - '0'), 1000000L);
    CODComponent* pFound = diagramcontrol::FindComponent(diagramcontrol::GetModel(pController), nUID);
    if (pFound == nullptr) {
        CString strNumber;
        strNumber.Format("%ld", nUID);
        // Both the typed text and the number searched for are inserted, since they can differ, as
        // with "12a" and 12.
        AfxMessageBox(PropsMessage(IDS_UID_NOT_FOUND, {strText, strNumber}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    diagramcontrol::SelectComponent(pController, pFound, false);
    return true;
}

} // namespace flowwright
