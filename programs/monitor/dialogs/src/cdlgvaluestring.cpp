// The string-value dialog.
#include <monitordialogs/cdlgvaluestring.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <afx/cdataexchange.h>
#include <afx/cedit.h>

namespace monitor {

// Asks the person for one string: the caller sets the caption, label and starting value, runs the
// dialog and reads m_strValue back after OK.
CDlgValueString::CDlgValueString(CWnd* pParent, UINT nIDTemplate)
    : CDialog(nIDTemplate, pParent, ResHandle<kMonitorDialogsResources>)
{}

BOOL CDlgValueString::OnInitDialog()
{
    // The base call runs DoDataExchange, which puts the value into the edit, so it must come
    // before the text is selected below.
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_VALUE_EDIT))) {
        edit->SetPasswordChar(static_cast<TCHAR>(m_passwordChar));
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
    // The focus is set here.
    return FALSE;
}

void CDlgValueString::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_VALUE_EDIT, m_strValue);
}

} // namespace monitor
