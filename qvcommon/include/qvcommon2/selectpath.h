// Where the local copy of the repository lies: a jar or zip file, or a
// folder; remembered per user under the application key "ReposCopy",
// section "Settings".
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cdialog.h>

#include <memory>

class CWinRegistry;

class QVCOMMON2_EXPORT CSelectPath : public CDialog {
public:
    explicit CSelectPath(CWnd* pParent = nullptr);
    ~CSelectPath() override;

    INT_PTR DoModal() override;

    CString m_strPath;
    int m_nKind = 0; // 0 a jar or zip file, 1 a folder
    std::unique_ptr<CWinRegistry> m_pRegistry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
