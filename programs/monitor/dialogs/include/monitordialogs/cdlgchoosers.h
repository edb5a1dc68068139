// The collaboration and connector choosers: the components of the session's
// folder that have a known state, and a typed name accepted only when that
// component can be stopped.
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>

#include <vector>

namespace monitor {

class CRZObj;
class CRZServer;

class MONITORDIALOGS_EXPORT CDlgChooser : public CDialog {
public:
    // The result when the named component exists but cannot be stopped
    // (its state text was shown).
    static constexpr int kNotStoppable = 5;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;
    CRZObj* m_pChosen = nullptr;
    CListCtrl m_list;

protected:
    // session: the application's current server session (null: none).
    CDlgChooser(UINT nIDTemplate, bool collaborations, CRZServer* session, CWnd* pParent);

    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);

private:
    std::vector<CRZObj*> Listed() const;

    bool m_collaborations;
    CRZServer* m_session;
    int m_listId;
    int m_editId;
};

class MONITORDIALOGS_EXPORT CDlgCollaboration : public CDlgChooser {
public:
    explicit CDlgCollaboration(CRZServer* session, CWnd* pParent = nullptr);
};

class MONITORDIALOGS_EXPORT CDlgConnector : public CDlgChooser {
public:
    explicit CDlgConnector(CRZServer* session, CWnd* pParent = nullptr);
};

} // namespace monitor
