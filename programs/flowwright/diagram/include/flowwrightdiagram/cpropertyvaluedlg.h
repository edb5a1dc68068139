// CPropertyValueDlg: one value of a GUI property, entered or edited: a
// single value, or for the ordered types (Integer, Date, Time, Float,
// Double) a range "lower ~ upper". OK checks it by the property type's rule
// (dates and times rewritten in the locale's form), an empty value only for
// "String", and a "String" value against the maximum length; a refusal
// keeps the dialog open.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CPropertyValueDlg : public CDialog {
public:
    // nMaxLength: the longest "String" value, -1 for none.
    CPropertyValueDlg(const CString& strType, int nMaxLength, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: the value edited (empty for a new one); after OK: the value.
    CString m_strValue;

protected:
    afx_msg void OnSingleValue();
    afx_msg void OnRangeValue();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();

    CString m_strType;
    int m_nMaxLength;
    bool m_bOrdered = false;
    bool m_bRange = false;
};

} // namespace flowwright
