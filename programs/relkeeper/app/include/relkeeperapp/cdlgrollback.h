// CDlgRollback: the moment back to which a role's participant activity is
// reversed on the server: a date and time picker starting at the moment the
// dialog opens; after OK m_date holds it (month counted from 0).
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <srvlink/datedef.h>

#include <afx/cdialog.h>

class CDateTimeCtrl;

namespace relkeeper {

class RELKEEPERAPP_EXPORT CDlgRollback : public CDialog {
public:
    explicit CDlgRollback(CWnd* pParent = nullptr);
    ~CDlgRollback() override;

    // The date and time picker (null before the dialog shows).
    CDateTimeCtrl* GetDateField();

    srvlink::DateDef m_date;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

} // namespace relkeeper
