// CDlgPassword: Relkeeper's log-on, the common log-on dialog with one more
// field naming the relationship to open (it may stay empty). After IDOK the
// caller reads the server, user and password of the common dialog and
// m_strRelationship, and hands them on as they are.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <qvcommon/clogin.h>

#include <afx/cedit.h>
#include <afx/cstatic.h>

namespace relkeeper {

class RELKEEPERAPP_EXPORT CDlgPassword : public qvcommon::CLogin {
public:
    explicit CDlgPassword(CWnd* pParent = nullptr);
    ~CDlgPassword() override;

    CString m_strRelationship;

    // How much taller the dialog is than the common one (pixels).
    static constexpr int kExtraHeight = 26;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CEdit m_editRelationship;
    CStatic m_label;
};

} // namespace relkeeper
