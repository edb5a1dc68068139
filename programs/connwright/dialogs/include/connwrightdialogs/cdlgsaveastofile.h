// CDlgSaveAsToFile: the save-file question with one option below it: name
// the connector after the file. The option shows unless OFN_HIDEREADONLY is
// given; GetReadOnlyPref tells afterwards whether it was ticked.
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <afx/cfiledialog.h>

namespace connwright {

class CONNWRIGHTDIALOGS_EXPORT CDlgSaveAsToFile : public CFileDialog {
public:
    CDlgSaveAsToFile(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                     DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                     CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnRenameClicked();
    DECLARE_MESSAGE_MAP()
};

} // namespace connwright
