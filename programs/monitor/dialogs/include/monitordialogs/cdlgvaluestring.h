// A small modal dialog asking for one text value under a label (the name of
// a stored failed-event query).
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace monitor {

class MONITORDIALOGS_EXPORT CDlgValueString : public CDialog {
public:
    explicit CDlgValueString(CWnd* pParent = nullptr, UINT nIDTemplate = 156);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strCaption; // empty: the template's
    CString m_strLabel;
    CString m_strValue;
    char m_passwordChar = 0; // 0: the text shows
};

} // namespace monitor
