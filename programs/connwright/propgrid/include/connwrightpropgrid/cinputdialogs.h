// The small input dialogs of the property pages: the name of a new or
// renamed property (CDlgNewProperty, refusing names that break the
// property naming rule), a value typed again before an encrypted value is
// shown in clear (CDlgVerify), and a memory size from 1 to 1023 with its
// unit (CInput; the text is the number followed by the unit, "512m").
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>

#include <suitenamedialog/cnamedialog.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

class CComboBox;
class CSpinButtonCtrl;
struct NMHDR;

namespace connwright {

// The name dialog (the suite's CNameDialog) with the connector property
// naming rule.
class CONNWRIGHTPROPGRID_EXPORT CDlgNewProperty : public suite::CNameDialog {
public:
    explicit CDlgNewProperty(CWnd* pParent = nullptr);

protected:
    CString EmptyNameMessage() const override;
    bool AcceptName(const CString& strName) override;
    DECLARE_MESSAGE_MAP()
};

class CONNWRIGHTPROPGRID_EXPORT CDlgVerify : public CDialog {
public:
    explicit CDlgVerify(CWnd* pParent = nullptr);

    CString m_strValue; // the value typed

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CONNWRIGHTPROPGRID_EXPORT CInput : public CDialog {
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 1023;

    explicit CInput(const CString& strValue, CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    // Reads a memory size text: the number before the first "m"
    // (megabytes, unit 1), else before the first "k" (kilobytes, unit 0);
    // false when neither has a number before it.
    static bool ReadMemorySize(const CString& strValue, CString& strNumber, int& nUnit);
    // The corrected number text: "1023" for 5 or more characters or above
    // 1023, "1" for 0, below or not a number; "" stays "" (bBeep tells a
    // text that was too long).
    static CString CorrectNumber(const CString& strText, bool& bBeep);

    CString m_strValue; // in: the current text; out: the new one

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNumberUpdate();
    afx_msg void OnUnitChange();
    // A spin step beyond 1023 kilobytes goes on in megabytes; one below 1
    // in a larger unit goes back to the unit before it.
    afx_msg void OnSpinStep(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Units();
    CSpinButtonCtrl* Spin();
    bool m_bInitialising = true;
};

} // namespace connwright
