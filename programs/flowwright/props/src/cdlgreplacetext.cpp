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

BEGIN_MESSAGE_MAP(CDlgReplaceText, CDialog)
    ON_BN_CLICKED(IDC_REPLACE_ONE, OnReplace)
    ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgReplaceText::CDlgReplaceText() = default;

CDlgReplaceText::~CDlgReplaceText()
{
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

void CDlgReplaceText::Setup(CODController* pController, FindReplaceParams* pParams, const bool* pReadOnly)
{
    m_pController = pController;
    m_pParams = pParams;
    if (pReadOnly != nullptr)
        m_bReadOnly = *pReadOnly;
    if (GetSafeHwnd() == nullptr)
        return;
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
    const BOOL bReplace = m_pController != nullptr && !m_bReadOnly ? TRUE : FALSE;
    for (int nId : {IDC_REPLACE_ONE, IDC_REPLACE_ALL}) {
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bReplace);
    }
}

void CDlgReplaceText::EnableFindText(bool bEnable)
{
    if (CWnd* pFind = GetDlgItem(IDC_REPLACE_FIND))
        pFind->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDlgReplaceText::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        EnableFindText(true);
        if (CWnd* pReplace = GetDlgItem(IDC_REPLACE_ONE))
            pReplace->EnableWindow(m_pController != nullptr && !m_bReadOnly ? TRUE : FALSE);
    }
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bShow ? this : nullptr, bShow ? IDH_REPLACE_TEXT : 0);
}

void CDlgReplaceText::EndSearch()
{
    if (m_pParams != nullptr)
        diagramcontrol::ResetSearch(m_pController, *m_pParams);
    EnableFindText(true);
}

void CDlgReplaceText::OnOK()
{
    FindNext();
}

void CDlgReplaceText::OnCancel()
{
    // Escape and Close hide the window; it lives as long as the main frame.
    ShowWindow(SW_HIDE);
}

void CDlgReplaceText::FindNext()
{
    CString strFind;
    GetDlgItemText(IDC_REPLACE_FIND, strFind);
    if (m_pController == nullptr || m_pParams == nullptr || strFind.IsEmpty())
        return;
    m_pParams->nMode = 0;
    m_pParams->bMatchCase = IsDlgButtonChecked(IDC_REPLACE_MATCH_CASE) != 0;
    m_pParams->strFind = strFind;
    m_pParams->bFound = false;
    if (diagramcontrol::RunSearch(m_pController, *m_pParams) != nullptr) {
        // The find text stays as it is until this search ends.
        EnableFindText(false);
        if (CWnd* pReplace = GetDlgItem(IDC_REPLACE_ONE))
            pReplace->EnableWindow(m_bReadOnly ? FALSE : TRUE);
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_ZT_SHOWNODEPROPERTY);
        return;
    }
    AfxMessageBox(PropsMessage(m_pParams->nHits > 0 ? IDS_FIND_NO_MORE : IDS_FIND_NOT_FOUND, {strFind}),
                  MB_OK | MB_ICONINFORMATION);
    EndSearch();
}

void CDlgReplaceText::OnReplace()
{
    if (m_pController == nullptr || m_pParams == nullptr)
        return;
    CString strFind;
    CString strReplace;
    GetDlgItemText(IDC_REPLACE_FIND, strFind);
    GetDlgItemText(IDC_REPLACE_WITH, strReplace);
    if (m_pNodeProperty != nullptr && m_pNodeProperty->ReplaceSelection(strFind, strReplace))
        m_pParams->nHits = std::max(0, m_pParams->nHits - 1);
    if (CWnd* pReplace = GetDlgItem(IDC_REPLACE_ONE))
        pReplace->EnableWindow(FALSE);
    FindNext();
}

void CDlgReplaceText::OnReplaceAll()
{
    CString strFind;
    GetDlgItemText(IDC_REPLACE_FIND, strFind);
    if (m_pController == nullptr || m_pParams == nullptr || strFind.IsEmpty())
        return;
    CString strReplace;
    GetDlgItemText(IDC_REPLACE_WITH, strReplace);
    diagramcontrol::ResetSearch(m_pController, *m_pParams);
    m_pParams->nMode = FindReplaceParams::kReplaceAll;
    m_pParams->bMatchCase = IsDlgButtonChecked(IDC_REPLACE_MATCH_CASE) != 0;
    m_pParams->strFind = strFind;
    m_pParams->strReplace = strReplace;
    diagramcontrol::RunSearch(m_pController, *m_pParams);
    // The shown component's texts may have changed.
    if (m_pNodeProperty != nullptr)
        m_pNodeProperty->Refresh();
    if (m_pParams->nHits > 0) {
        CString strReplaced;
        CString strHits;
        strReplaced.Format("%d", m_pParams->nReplaced);
        strHits.Format("%d", m_pParams->nHits);
        const UINT nId = m_pParams->nReplaced > 1 ? IDS_REPLACED_MANY : IDS_REPLACED_ONE;
        AfxMessageBox(PropsMessage(nId, {strReplaced, strHits, strFind, strReplace}), MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(PropsMessage(IDS_FIND_NOT_FOUND, {strFind}), MB_OK | MB_ICONINFORMATION);
    }
    EndSearch();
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
        pEdit->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CDlgFindUID::OnOK()
{
    GetDlgItemText(IDC_FIND_UID, m_strUID);
    CDialog::OnOK();
}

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
    for (int i = 0; i < strText.GetLength() && strText[i] >= '0' && strText[i] <= '9'; ++i)
        nUID = std::min(nUID * 10 + (strText[i] - '0'), 1000000L);
    CODComponent* pFound = diagramcontrol::FindComponent(diagramcontrol::GetModel(pController), nUID);
    if (pFound == nullptr) {
        CString strNumber;
        strNumber.Format("%ld", nUID);
        AfxMessageBox(PropsMessage(IDS_UID_NOT_FOUND, {strText, strNumber}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    diagramcontrol::SelectComponent(pController, pFound, false);
    return true;
}

} // namespace flowwright
