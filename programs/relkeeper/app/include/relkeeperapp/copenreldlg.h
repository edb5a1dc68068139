// COpenRelDlg: the relationship to open among the server's, chosen from a
// list or by typing the beginning of its name (any letter case: the first
// name that begins so is selected). OK only while a name is selected.
// AskToSaveFirst: before another relationship or a roll-back replaces the
// tree, pending changes are offered to be saved.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <afx/cdialog.h>
#include <afx/clistbox.h>
#include <afx/cstringarray.h>

namespace relkeeper {

class CRKPView;

class RELKEEPERAPP_EXPORT COpenRelDlg : public CDialog {
public:
    COpenRelDlg(const CStringArray& names, CWnd* pParent = nullptr);

    CString m_strName; // the chosen name after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTyped();
    afx_msg void OnSelected();
    DECLARE_MESSAGE_MAP()

private:
    const CStringArray& m_names;
    CListBox m_list;
};

// No pending changes, or the person answered Yes and the save went through,
// or No (the changes are dropped with the tree): true; Cancel, or a save
// that failed or still runs: false.
RELKEEPERAPP_EXPORT bool AskToSaveFirst(CRKPView& view);

} // namespace relkeeper
