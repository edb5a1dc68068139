// CDlgRollback: the moment back to which a role's participant activity is
// reversed on the server: a date and time field starting at the moment the
// dialog opens; after OK m_date holds it (month counted from 0).
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <srvlink/datedef.h>

#include <afx/cdialog.h>

class QDateTimeEdit;

namespace relkeeper {

class RELKEEPERAPP_EXPORT CDlgRollback : public CDialog {
public:
    explicit CDlgRollback(CWnd* pParent = nullptr);
    ~CDlgRollback() override;

    // The date and time field (null before the dialog shows).
    QDateTimeEdit* GetDateField() const { return m_pField; }

    srvlink::DateDef m_date;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QDateTimeEdit* m_pField = nullptr; // a child of the dialog's widget
};

} // namespace relkeeper
