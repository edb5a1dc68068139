/*
 * Asks for an instance ID or a value to search for, and lists found instance IDs in a modeless
 * window. The two query dialogs only move the typed text into a member; the result window writes
 * the IDs it was constructed with into its list, and a double click has the view select that
 * instance.
 */
#include <relkeeperapp/cdlgfind.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <afx/cdataexchange.h>
#include <afx/winmsg.h>

#include <utility>

namespace relkeeper {

CDlgFindById::CDlgFindById(CWnd* pParent) : CDialog(IDD_FIND_ID, pParent) {}

BOOL CDlgFindById::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Comes after the base call, whose data exchange writes m_strId into the field and would
    // overwrite the zero.
    SetDlgItemText(IDC_FIND_ID, "0");
    m_spin.SubclassDlgItem(IDC_FIND_ID_SPIN, this);
    m_spin.SetRange32(0, 32767);
    return TRUE;
}

void CDlgFindById::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The text as typed: the view looks the instance up by it.
    DDX_Text(pDX, IDC_FIND_ID, m_strId);
}

CDlgFindInstances::CDlgFindInstances(CWnd* pParent) : CDialog(IDD_FIND_VALUE, pParent) {}

void CDlgFindInstances::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIND_VALUE, m_strValue);
}

BEGIN_MESSAGE_MAP(CDlgInstsFound, CDialog)
    ON_LBN_DBLCLK(IDC_FOUND_LIST, OnDoubleClick)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgInstsFound::CDlgInstsFound(CRKPView* pView, std::vector<int> ids)
    : CDialog(IDD_INSTS_FOUND, nullptr),
      m_pView(pView),
      m_ids(std::move(ids))
{}

bool CDlgInstsFound::Open(CWnd* pParent)
{
    if (!Create(IDD_INSTS_FOUND, pParent))
        return false;
    ShowWindow(SW_SHOW);
    SetFocus();
    return true;
}

BOOL CDlgInstsFound::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FOUND_LIST, this);
    m_list.ResetContent();
    for (const int nId : m_ids) {
        CString strLine;
        strLine.Format("%d", nId);
        m_list.AddString(strLine);
    }
    return TRUE;
}

void CDlgInstsFound::OnDoubleClick()
{
    const int nSel = m_list.GetCurSel();
    // GetCurSel gives a negative value when no line is selected.
    if (nSel < 0 || m_pView == nullptr)
        return;
    CString strId;
    m_list.GetText(nSel, strId);
    m_pView->SelectInstanceById(strId);
    m_pView->SetFocus();
}

void CDlgInstsFound::OnClose()
{
    m_list.ResetContent();
    DestroyWindow();
}

// DestroyWindow in OnClose leads here, so the object must come from new.
void CDlgInstsFound::PostNcDestroy()
{
    delete this;
}

} // namespace relkeeper
