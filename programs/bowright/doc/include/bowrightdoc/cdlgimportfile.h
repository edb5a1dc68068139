// CDlgImportFile: the file dialog of the import and export, with a child
// template of the engine's choices: the project (import, project export),
// keeping the imported definitions closed (import), the message broker's
// files and their profile (export of one definition of the schema type: the
// profile button opens the broker's export properties while the broker
// files are chosen), and giving the definition the
// file's name (export of one definition; shown indeterminate and disabled
// while the schema type is chosen). Before it takes a name it refuses one
// the export cannot use.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <qvcommon2/cprojdlgutils.h>

#include <afx/cfiledialog.h>

namespace bowright {

class BOWRIGHTDOC_EXPORT CDlgImportFile : public CFileDialog {
public:
    // bOpen: the import; else bProjectExport tells a project's export from
    // that of one definition.
    CDlgImportFile(BOOL bOpen, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter,
                   CWnd* pParent, BOOL bProjectExport);
    ~CDlgImportFile() override;

    INT_PTR DoModal() override;

    // The project the box preselects; bEnable: whether it may be changed.
    void SetDefaultProject(const CString& strProject, bool bEnable);
    // The project chosen (the preselected one when no box was shown).
    CString GetSelectedProject() const;

    // The choices (controls 1024, 1029, 1081), read when a name is taken.
    int m_nKeepClosed = 1;
    int m_nBrokerFiles = 0;
    int m_nRename = 0;
    // Set: a new file name gives the export a new definition of that name,
    // which must not clash.
    BOOL m_bRename = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnTypeChange() override;
    BOOL OnFileNameOK() override;
    // Enables and shows the choices that fit the file type chosen.
    virtual void UpdateControls();
    // Whether the file type chosen is the XML schema's.
    bool IsSchemaTypeChosen() const;

    afx_msg void OnBrokerFilesClicked();
    afx_msg void OnProfile();
    afx_msg void OnProjectSelected();

    DECLARE_MESSAGE_MAP()

private:
    void ReadChoices();
    CString FilterDescription(int nIndex) const;
    CString FilterPatterns(int nIndex) const;

    BOOL m_bOpen;
    BOOL m_bProjectExport;
    CString m_strInitialName;
    CString m_strTitle;
    CString m_strDefaultProject;
    bool m_bProjectEnabled = true;
    bool m_bProjectsListed = false; // the box was filled from the console
    CProjectBox m_projectBox;
};

} // namespace bowright
