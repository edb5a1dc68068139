#include <flowconvertapp/cdlgreplacetext.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <flowconvertmodel/iztcomponent.h>

#include <utils/afxmessageboxf.h>

#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowconvert {

BEGIN_MESSAGE_MAP(CDlgReplaceText, CDialog)
    ON_BN_CLICKED(kReplace, OnReplace)
    ON_BN_CLICKED(kReplaceAll, OnReplaceAll)
END_MESSAGE_MAP()

CDlgReplaceText::CDlgReplaceText() = default;

CDlgReplaceText::~CDlgReplaceText()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgReplaceText::Create(CWnd* pParentWnd)
{
    return CDialog::Create(kTemplate, pParentWnd);
}

BOOL CDlgReplaceText::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* pReplace = GetDlgItem(kReplace))
        pReplace->EnableWindow(FALSE);
    return TRUE;
}

void CDlgReplaceText::Open(CScnEditController* pController, FindReplaceParams* pParams, bool bReadOnly)
{
    m_pController = pController;
    m_pParams = pParams;
    m_bReadOnly = bReadOnly;
    for (UINT nID : {kReplaceAll, kReplacement})
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(bReadOnly ? FALSE : TRUE);
    EndSearch();
    ShowWindow(SW_SHOW);
}

void CDlgReplaceText::ForgetController(const CScnEditController* pController)
{
    if (pController != nullptr && pController == m_pController) {
        m_pController = nullptr;
        m_pParams = nullptr;
        ShowWindow(SW_HIDE);
    }
}

CString CDlgReplaceText::ControlText(UINT nID) const
{
    CString strText;
    if (CWnd* pWnd = GetDlgItem(nID))
        pWnd->GetWindowText(strText);
    return strText;
}

void CDlgReplaceText::EndSearch()
{
    if (m_pController != nullptr && m_pParams != nullptr)
        m_pController->ResetSearch(*m_pParams);
    if (CWnd* pSearch = GetDlgItem(kSearch))
        pSearch->EnableWindow(TRUE);
    if (CWnd* pReplace = GetDlgItem(kReplace))
        pReplace->EnableWindow(FALSE);
}

void CDlgReplaceText::OnOK()
{
    const CString strFind = ControlText(kSearch);
    if (strFind.IsEmpty() || m_pController == nullptr || m_pParams == nullptr)
        return;
    m_pParams->nMode = 0;
    m_pParams->strFind = strFind;
    m_pParams->bMatchCase = IsDlgButtonChecked(kMatchCase) != 0;
    m_pParams->bFound = false;
    if (m_pController->FindReplaceStep(*m_pParams)) {
        // The text stays while its hits are gone through.
        if (CWnd* pSearch = GetDlgItem(kSearch))
            pSearch->EnableWindow(FALSE);
        if (CWnd* pReplace = GetDlgItem(kReplace))
            pReplace->EnableWindow(m_bReadOnly ? FALSE : TRUE);
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(kShowHitMessage);
        return;
    }
    AfxMessageBoxF(MB_OK | MB_ICONINFORMATION,
                   AppString(m_pParams->nHits > 0 ? IDS_FIND_NO_MORE : IDS_FIND_NOT_FOUND).GetString(),
                   strFind.GetString());
    EndSearch();
}

void CDlgReplaceText::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CDlgReplaceText::OnReplace()
{
    if (m_pController == nullptr || m_pParams == nullptr || m_bReadOnly)
        return;
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    // The occurrence replaced is no longer one to be told of.
    if (pFrame->GetNodeProperty().ReplaceInCurrentHit(ControlText(kSearch), ControlText(kReplacement)) &&
        m_pParams->nHits > 0)
        --m_pParams->nHits;
    if (CWnd* pReplace = GetDlgItem(kReplace))
        pReplace->EnableWindow(FALSE);
    OnOK();
}

void CDlgReplaceText::OnReplaceAll()
{
    const CString strFind = ControlText(kSearch);
    if (strFind.IsEmpty() || m_pController == nullptr || m_pParams == nullptr || m_bReadOnly)
        return;
    m_pController->ResetSearch(*m_pParams);
    m_pParams->nMode = FindReplaceParams::kReplaceAll;
    m_pParams->bMatchCase = IsDlgButtonChecked(kMatchCase) != 0;
    m_pParams->strFind = strFind;
    m_pParams->strReplace = ControlText(kReplacement);
    m_pController->FindReplaceStep(*m_pParams);
    if (m_pParams->nHits > 0)
        AfxMessageBoxF(MB_OK | MB_ICONINFORMATION,
                       AppString(m_pParams->nReplaced >= 2 ? IDS_REPLACED_MANY : IDS_REPLACED_ONE).GetString(),
                       m_pParams->nReplaced, m_pParams->nHits, strFind.GetString(), m_pParams->strReplace.GetString());
    else
        AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, AppString(IDS_FIND_NOT_FOUND).GetString(), strFind.GetString());
    m_pParams->nMode = 0;
    EndSearch();
}

} // namespace flowconvert
