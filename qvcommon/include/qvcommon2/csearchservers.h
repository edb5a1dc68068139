// The server finder: lists the integration servers registered with the
// Naming Service, found by a worker thread while the dialog shows an
// animation. The user picks or types one and confirms.
#pragma once

#include <afx/canimatectrl.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <qvcommon2/qvcommon2_export.h>

#include <memory>
#include <thread>

class QVCOMMON2_EXPORT CSearchServers : public CDialog {
public:
    explicit CSearchServers(CWnd* pParent = nullptr);
    ~CSearchServers() override;

    // Runs under the library's resources; IDOK or IDCANCEL. The search has
    // ended when it returns.
    INT_PTR DoModal() override;

    CComboBox m_comboServers;
    CAnimateCtrl m_animSearch;
    CString m_strStatus;
    CString m_strServer; // the chosen server after IDOK

    // True while this opening's search runs.
    bool IsSearching() const;

    // Shared by the dialog and its worker for one opening.
    struct CSearch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg LRESULT OnUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDblclkServers();
    DECLARE_MESSAGE_MAP()

private:
    // Tells this opening's worker to stop and waits for it to end.
    void StopSearch();

    std::shared_ptr<CSearch> m_search;
    std::thread m_worker;
    int m_nListed = 0; // names of the search added to the combo so far
};
