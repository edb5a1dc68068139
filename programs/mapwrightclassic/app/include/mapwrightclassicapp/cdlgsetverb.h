// CDlgSetVerb: how custom code sets a business object's verb: to a literal
// verb, or to the verb of another business object of the map (the slots'
// variable names, the first chosen). The code pane turns the answer into a
// setVerb statement.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>

#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgSetVerb : public CDialog {
public:
    // Radio indexes of the verb's source.
    static constexpr int kLiteralVerb = 0;
    static constexpr int kVerbOfBusObj = 1;

    explicit CDlgSetVerb(std::vector<CString> variables, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    int m_nVerbSource = kVerbOfBusObj;
    CString m_strVerb;
    CString m_strBusObj;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLiteral();
    afx_msg void OnOfBusObj();
    DECLARE_MESSAGE_MAP()

private:
    void EnableSource(bool bLiteral);
    std::vector<CString> m_variables;
};

} // namespace mapwrightclassic
