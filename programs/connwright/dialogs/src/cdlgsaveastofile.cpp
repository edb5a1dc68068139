// The save-as-file question with the option to name the connector after
// the file, shown below the question's own controls.
#include <connwrightdialogs/cdlgsaveastofile.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <afx/cbutton.h>
#include <afx/winstyles.h>

namespace connwright {

BEGIN_MESSAGE_MAP(CDlgSaveAsToFile, CFileDialog)
    ON_BN_CLICKED(IDC_RENAME_TO_FILE, OnRenameClicked)
END_MESSAGE_MAP()

CDlgSaveAsToFile::CDlgSaveAsToFile(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                   LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    // The option is the read-only box of the question: shown unless hidden.
    if ((dwFlags & OFN_HIDEREADONLY) == 0) {
        m_ofn.Flags |= OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_SAVE_AS_FILE_OPTIONS);
    }
}

INT_PTR CDlgSaveAsToFile::DoModal()
{
    CConnwrightDialogsResources resources;
    return CFileDialog::DoModal();
}

BOOL CDlgSaveAsToFile::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    SetDlgItemText(IDC_RENAME_TO_FILE, ConnwrightDialogString(IDS_RENAME_TO_FILE));
    CheckDlgButton(IDC_RENAME_TO_FILE, (m_ofn.Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgSaveAsToFile::OnRenameClicked()
{
    // Kept as the read-only flag of the result, as the question's own box is.
    if (IsDlgButtonChecked(IDC_RENAME_TO_FILE) == BST_CHECKED)
        m_ofn.Flags |= OFN_READONLY;
    else
        m_ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
}

} // namespace connwright
