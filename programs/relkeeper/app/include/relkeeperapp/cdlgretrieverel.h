// CDlgRetrieveRel: which instances of the open relationship the view shows:
// all of them, those whose ids lie in a range, or those with a participant
// of one role holding the values typed (a business object role: a value per
// attribute; a plain role: its data). OK records the choice as the view's
// last query and runs it; Count asks the server how many instances the
// choice would give, off the window thread, and changes nothing.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <relkeepercore/cretrievequery.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <utils/liedit.h>
#include <utils/zttreectrl.h>

namespace srvlink {
class CRZRelationDef;
} // namespace srvlink

namespace relkeeper {

class CRKPView;

class RELKEEPERAPP_EXPORT CDlgRetrieveRel : public CDialog {
public:
    CDlgRetrieveRel(srvlink::CRZRelationDef* pDef, CRKPView* pView, CWnd* pParent = nullptr);
    ~CDlgRetrieveRel() override;

    // Where the query run is recorded (the view's last query when not given).
    void SetQuery(CRetrieveQuery* pQuery) { m_pQuery = pQuery; }
    // Runs the recorded query again without showing the dialog; 0.
    int RepeatQuery();

    // The attribute list (column 0 the attribute, column 1 the value typed).
    ZTTreeCtrl& GetAttributes() { return m_attributes; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnAll();
    afx_msg void OnIdRange();
    afx_msg void OnByValue();
    afx_msg void OnRoleChanged();
    afx_msg void OnCount();
    afx_msg void OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillRoles();
    void FillAttributes();
    void EnableFor(int nRadio);
    // The query the controls say; false (told) when it cannot be made.
    bool ReadQuery(CRetrieveQuery& query);
    // The range typed, the person asked whether to swap a reversed one.
    void CheckIdRange(int& nLow, int& nHigh);
    CString ValueText() const;

    srvlink::CRZRelationDef* m_pDef;
    CRKPView* m_pView;
    CRetrieveQuery* m_pQuery = nullptr;
    CComboBox m_roles;
    ZTTreeCtrl m_attributes;
    CLiEdit m_lowId{1};
    CLiEdit m_highId{1};
};

} // namespace relkeeper
