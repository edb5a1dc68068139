/*
 * Offers names in a list, chosen by typing a beginning or by clicking, and asks about unsaved
 * changes before the caller goes on. Both ways of choosing meet in the list's selection, which
 * decides whether OK is enabled. Accepting copies the selected text into a member before the
 * dialog closes.
 */
#include <relkeeperapp/copenreldlg.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <utils/resourcedll.h>

#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <strings.h>

namespace relkeeper {

BEGIN_MESSAGE_MAP(COpenRelDlg, CDialog)
    ON_EN_CHANGE(IDC_OPEN_TYPED, OnTyped)
    ON_LBN_SELCHANGE(IDC_OPEN_LIST, OnSelected)
END_MESSAGE_MAP()

COpenRelDlg::COpenRelDlg(const CStringArray& names, CWnd* pParent) : CDialog(IDD_OPEN_REL, pParent), m_names(names) {}

BOOL COpenRelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_OPEN_LIST, this);
    m_list.ResetContent();
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
        m_list.AddString(m_names[i]);
    m_list.SetCurSel(-1);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void COpenRelDlg::OnTyped()
{
    CString strTyped;
    GetDlgItemText(IDC_OPEN_TYPED, strTyped);
    const size_t nLength = static_cast<size_t>(strTyped.GetLength());
    int nFound = -1;
    for (int i = 0; i < m_list.GetCount() && nFound < 0; ++i) {
        CString strName;
        m_list.GetText(i, strName);
        // An empty text selects the first name, since zero characters compare equal; "custx"
        // passes over CustId and selects CustXref.
        if (static_cast<size_t>(strName.GetLength()) >= nLength &&
            strncasecmp(strName.GetString(), strTyped.GetString(), nLength) == 0)
            nFound = i;
    }
    // Setting the selection from code sends no LBN_SELCHANGE, so OnSelected does not run and the
    // button is updated here.
    m_list.SetCurSel(nFound);
    GetDlgItem(IDOK)->EnableWindow(nFound >= 0);
}

void COpenRelDlg::OnSelected()
{
    GetDlgItem(IDOK)->EnableWindow(m_list.GetCurSel() >= 0);
}

void COpenRelDlg::OnOK()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return; // nothing chosen: the dialog stays
    m_list.GetText(nSel, m_strName);
    CDialog::OnOK();
}

// True lets the caller go on; a save under way, Cancel or a failed save gives false.
bool AskToSaveFirst(CRKPView& view)
{
    if (view.IsSaving())
        return false;
    if (!view.IsModified())
        return true;
    CString strQuestion = DllLoadString(IDS_SAVE_FIRST);
    if (strQuestion.IsEmpty())
        strQuestion = "There are changes not saved yet. Save them first?";
    switch (AfxMessageBox(strQuestion, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return view.SaveAll() != FALSE;
    case IDNO: return true;
    default: return false;
    }
}

} // namespace relkeeper
