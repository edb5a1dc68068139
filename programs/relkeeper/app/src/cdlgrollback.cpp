/*
 * Asks for the moment to roll back to. The picker starts at the current time, and OK stores the
 * chosen moment in m_date for the caller to read after DoModal.
 */
#include <relkeeperapp/cdlgrollback.h>

#include "relkeeperres.h"

#include <afx/cdatetimectrl.h>
#include <afx/coledatetime.h>

namespace relkeeper {

CDlgRollback::CDlgRollback(CWnd* pParent) : CDialog(IDD_ROLLBACK, pParent) {}

CDlgRollback::~CDlgRollback() = default;

CDateTimeCtrl* CDlgRollback::GetDateField()
{
    return dynamic_cast<CDateTimeCtrl*>(GetDlgItem(IDC_ROLLBACK_DATE));
}

BOOL CDlgRollback::OnInitDialog()
{
    CDialog::OnInitDialog();
    CDateTimeCtrl* pField = GetDateField();
    if (pField == nullptr)
        return TRUE;
    // The long date and the time to the minute; the seconds of the opening
    // moment are kept.
    pField->SetFormat("dddd, MMMM dd, yyyy HH:mm");
    pField->SetTime(COleDateTime::GetCurrentTime());
    // Returning FALSE goes with this call: TRUE would let the dialog set the focus to its default
    // control.
    pField->SetFocus();
    return FALSE;
}

void CDlgRollback::OnOK()
{
    // The current time stands unless the field exists and gives a valid time.
    COleDateTime moment = COleDateTime::GetCurrentTime();
    const CDateTimeCtrl* pField = GetDateField();
    COleDateTime picked;
    if (pField != nullptr && pField->GetTime(picked) == GDT_VALID && picked.GetStatus() == COleDateTime::valid)
        moment = picked;
    // GetMonth counts from 1, but the month is passed counting from 0, so March goes in as 2.
    m_date = srvlink::DateDef(moment.GetYear(), moment.GetMonth() - 1, moment.GetDay(), moment.GetHour(),
                              moment.GetMinute(), moment.GetSecond(), 0);
    CDialog::OnOK();
}

} // namespace relkeeper
