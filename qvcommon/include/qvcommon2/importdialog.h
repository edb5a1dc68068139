// CImportDialog: the open-file dialog with a project combo box under the
// file-type list, so that the user picks the file to import and the console
// project to import it into in one step. After IDOK the caller reads the path
// as from any file dialog and the project from m_strProject (empty when the
// console is not connected or has no projects).
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/ccombobox.h>
#include <afx/cfiledialog.h>
#include <afx/cstatic.h>

class QVCOMMON2_EXPORT CImportDialog : public CFileDialog {
    DECLARE_DYNAMIC(CImportDialog)
public:
    // The file dialog's own arguments, passed on; the project controls are
    // added through the library's child template.
    explicit CImportDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                           DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                           CWnd* pParentWnd = nullptr);

    // Runs with the library's resources current (the child template is its).
    INT_PTR DoModal() override;

    // Fills the project combo with the console's projects, sorted without
    // regard to case, and selects the first.
    void Populate();

    CStatic m_staticProject;  // control 374, created at opening
    CComboBox m_comboProject; // control 373, created at opening
    CString m_strProject;     // the chosen project

protected:
    // Adds the project label and combo (filled when the console is connected,
    // disabled otherwise).
    BOOL OnInitDialog() override;

    // The chosen project follows the combo's selection, so it holds the
    // selected project when the file is accepted.
    afx_msg void OnSelChangeProject();
    DECLARE_MESSAGE_MAP()
};
