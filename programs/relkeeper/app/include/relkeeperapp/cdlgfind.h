// The find dialogs: CDlgFindById asks for an instance id; CDlgFindInstances asks for a participant's data text;
// CDlgInstsFound, modeless, lists the instance id of each participant found
// (line n the n-th participant), and a double-click on a line selects that
// instance in the view; it deletes itself when its window goes.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <afx/cdialog.h>
#include <afx/clistbox.h>
#include <afx/cspinbuttonctrl.h>

#include <vector>

namespace relkeeper {

class CRKPView;

// CDlgFindById asks for an instance id: a text (used as typed) beside an
// up-down control of 0 to 32767, "0" at first.
class RELKEEPERAPP_EXPORT CDlgFindById : public CDialog {
public:
    explicit CDlgFindById(CWnd* pParent = nullptr);

    CString m_strId; // read after IDOK

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl m_spin;
};

class RELKEEPERAPP_EXPORT CDlgFindInstances : public CDialog {
public:
    explicit CDlgFindInstances(CWnd* pParent = nullptr);

    CString m_strValue; // set before DoModal, read after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class RELKEEPERAPP_EXPORT CDlgInstsFound : public CDialog {
public:
    // The instance ids of the participants found, in their order.
    CDlgInstsFound(CRKPView* pView, std::vector<int> ids);
    // Creates and shows the window; false when it cannot be made (the object
    // is then the caller's to delete).
    bool Open(CWnd* pParent);

    CListBox& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnDoubleClick();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CRKPView* m_pView;
    std::vector<int> m_ids;
    CListBox m_list;
};

} // namespace relkeeper
