// The storage settings dialog: its own relationship tree (no context menu,
// no drops, not following notices) and, beside it, the page of the selected
// node's kind: a relationship's database and flags, a role's table, columns
// and stored procedure, a role business object's managed ids, a role
// attribute's column. What a page changes is kept in the node's settings
// record and applied to the objects only at OK; Cancel drops it.
#pragma once

#include <relwrighttrees/creltree.h>
#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/cdialog.h>

#include <memory>
#include <vector>

namespace srvlink2 {
class CRZServer;
}

namespace relwright {

// A page: no data exchange, and Enter or Escape on it closes nothing.
class RELWRIGHTTREES_EXPORT CSettingsPage : public CDialog {
public:
    explicit CSettingsPage(UINT nTemplate) : CDialog(nTemplate, nullptr), m_nTemplate(nTemplate) {}
    void OnOK() override {}
    void OnCancel() override {}
    BOOL CreatePage(CWnd* pParent);

private:
    UINT m_nTemplate;
};

class RELWRIGHTTREES_EXPORT CRelSettings : public CSettingsPage {
public:
    CRelSettings();

protected:
    // Cached is offered only while static is checked.
    afx_msg void OnStaticClicked();
    DECLARE_MESSAGE_MAP()
};

class RELWRIGHTTREES_EXPORT CSettingsDialog : public CDialog {
public:
    static constexpr int kTableLimit = 26;
    static constexpr int kProcedureLimit = 30;

    CSettingsDialog(srvlink2::CRZServer* pServer, CWnd* pParent, CObject* pObject);
    ~CSettingsDialog() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    void LoadPage(HTREEITEM hItem);
    void StorePage(HTREEITEM hItem);
    // The page of a node kind, or null.
    CDialog* PageOf(int nType);

    CRelTree m_wndTree;
    srvlink2::CRZServer* m_pServer = nullptr;
    std::unique_ptr<CRelSettings> m_pRelPage;
    std::unique_ptr<CSettingsPage> m_pRolePage;
    std::unique_ptr<CSettingsPage> m_pRoleBOPage;
    std::unique_ptr<CSettingsPage> m_pAttrPage;
    std::vector<HTREEITEM> m_aChangedItems;
    CObject* m_pObject = nullptr;

protected:
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGlobalDefaults();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPageOf(HTREEITEM hItem);
};

} // namespace relwright
