// CDlgBase: a dialog shell for one business object instance - the instance
// tree, a verb and a value combo box, a text, and an edit and a label that
// start hidden for a derived dialog to show. A derived dialog fills the tree
// and handles the controls.
#pragma once

#include <qvcommon2/tlboinst.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cstatic.h>

class QVCOMMON2_EXPORT CDlgBase : public CDialog {
public:
    explicit CDlgBase(CWnd* pParent = nullptr);

    // Runs under the library's resources.
    INT_PTR DoModal() override;

    CButton m_btnOK;
    CButton m_btnCancel;
    CTLBOInst m_treeInst;
    CComboBox m_comboVerb;
    CComboBox m_comboValue;
    CEdit m_editValue;
    CString m_strVerb;
    CString m_strText;
    CString m_strEdit;
    CString m_strValue;
    CStatic m_staticValue;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Hides the edit 1019 and the label 1001.
    BOOL OnInitDialog() override;
};
