#include <relkeeperapp/cdlgrollback.h>

#include "relkeeperres.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QLocale>
#include <QWidget>

namespace relkeeper {

CDlgRollback::CDlgRollback(CWnd* pParent) : CDialog(IDD_ROLLBACK, pParent) {}

CDlgRollback::~CDlgRollback() = default;

BOOL CDlgRollback::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The field takes the placeholder's place, in the user's long date and
    // time formats.
    CWnd* pPlaceholder = GetDlgItem(IDC_ROLLBACK_DATE);
    QWidget* pDialog = GetWidget();
    if (pPlaceholder == nullptr || pDialog == nullptr)
        return TRUE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    pPlaceholder->ShowWindow(SW_HIDE);
    m_pField = new QDateTimeEdit(QDateTime::currentDateTime(), pDialog);
    const QLocale locale;
    m_pField->setDisplayFormat(locale.dateFormat(QLocale::LongFormat) + " " + locale.timeFormat(QLocale::ShortFormat));
    m_pField->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_pField->show();
    m_pField->setFocus();
    return FALSE;
}

void CDlgRollback::OnOK()
{
    const QDateTime moment = m_pField ? m_pField->dateTime() : QDateTime::currentDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    m_date = srvlink::DateDef(date.year(), date.month() - 1, date.day(), time.hour(), time.minute(), time.second(), 0);
    CDialog::OnOK();
}

} // namespace relkeeper
