// CDlgPropertyValue: one possible value of a template property, typed as a
// plain value or (for Integer, Float, Double, Date and Time) as a range,
// and checked against the property's type before the dialog closes. A
// Boolean property picks one of its customer flag's two texts instead.
#pragma once

#include <connwrightwizard/connwrightwizard_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace srvlink2 {
class QvProperty;
}

namespace connwright {

class CONNWRIGHTWIZARD_EXPORT CDlgPropertyValue : public CDialog {
public:
    // nMaxLength: the longest String value, negative for no limit.
    CDlgPropertyValue(const CString& strType, srvlink2::QvProperty* pProperty, int nMaxLength, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: the value and the range text shown; out (IDOK): the accepted
    // value, the range text (empty for a plain value) and, for Boolean, the
    // text not chosen.
    CString m_strValueResult;
    CString m_strRangeResult;
    CString m_strOtherValue;

    int m_nValueOption = 0; // 0 plain value, 1 range
    CString m_strValue;
    CString m_strMin;
    CString m_strMax;
    CComboBox m_booleanChoice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPlainValue();
    afx_msg void OnRangeValue();
    DECLARE_MESSAGE_MAP()

private:
    bool CheckTypedValues();
    void EnableValueControls();

    CString m_strType;
    srvlink2::QvProperty* m_pProperty;
    int m_nMaxLength;
    bool m_bTyped = false;
};

} // namespace connwright
