// CDlgDeactiveInsts: a modeless list of the relationship instances whose
// participants of one role the server keeps deactivated: each instance
// "[id]", its role, its participants "[0]", "[1]"... (a business object's
// attributes under each, keys first). The context menu of selected
// participants reactivates them on the server, off the window thread; those
// reactivated leave the list, the failures are told in one box and stay.
// The window owns the instances it shows and deletes itself when it goes.
#pragma once

#include <relkeeperapp/relkeeperapp_export.h>

#include <relkeepercore/crkputils.h>

#include <afx/cdialog.h>

#include <utils/zttreectrl.h>

#include <memory>
#include <vector>

namespace srvlink {
class CRZParticipant;
class CRZRelInst;
class CRZRelService;
class CRZRole;
} // namespace srvlink

namespace relkeeper {

struct CRelInstItem;

// The instances a window shows: deleted when the window and any call still
// running on them have let go.
struct CDeactivatedSet {
    std::vector<srvlink::CRZRelInst*> instances;
    CDeactivatedSet() = default;
    CDeactivatedSet(const CDeactivatedSet&) = delete;
    CDeactivatedSet& operator=(const CDeactivatedSet&) = delete;
    ~CDeactivatedSet();
};

// The list both windows of a role's history show (template 135): five
// columns (name, type, value, date, action) of 30, 20, 20, 15 and 15 per
// cent of the width, items carrying records the window frees.
class RELKEEPERAPP_EXPORT CRelListDlg : public CDialog {
public:
    explicit CRelListDlg(CWnd* pParent = nullptr);
    ~CRelListDlg() override;

    ZTTreeCtrl& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    void LayOut();
    void ClearList();
    CRelInstItem* RecordOf(HTREEITEM hItem) const;
    // An item with a record of nKind (none for a negative kind).
    HTREEITEM Insert(const CString& strText, HTREEITEM hParent, int nImage, int nKind, void* pObject, void* pDetail);
    // A role's item text of column 1: its business object, or "Data".
    CString RoleTypeText(const srvlink::CRZRole* pRole) const;
    // A participant "[n]" (n its place under hParent) with its date and
    // action, and its business object's attributes (keys first) or its data.
    HTREEITEM InsertParticipant(HTREEITEM hParent, srvlink::CRZParticipant* pParticipant, void* pDetail);

    ZTTreeCtrl m_list;
    std::vector<std::unique_ptr<CRelInstItem>> m_records;
    CRKPUtils m_utils;
};

class RELKEEPERAPP_EXPORT CDlgDeactiveInsts : public CRelListDlg {
public:
    // The service the instances came from (not owned) and the role asked for.
    CDlgDeactiveInsts(srvlink::CRZRelService* pService, const CString& strRole);
    ~CDlgDeactiveInsts() override;

    // Creates and shows the window; false when it cannot be made (the
    // object is then the caller's to delete).
    bool Open(CWnd* pParent);
    // Shows these instances (taken over) of the role, in their order.
    void Refill(const CString& strRole, std::shared_ptr<CDeactivatedSet> pInstances);
    // Reactivates the selected participants; FALSE when one failed or the
    // calls were given up.
    BOOL Reactivate();

    // Asks the server for the deactivated participants of the role, off the
    // window thread, and shows them in the open window or a new one; false
    // when the call failed (told in one box), was given up, or no window
    // could be made.
    static bool ShowFor(srvlink::CRZRelService* pService, const CString& strRole, CWnd* pParent);
    // The window open now, null when none is.
    static CDlgDeactiveInsts* Current() { return s_pOpen; }

    const CString& GetRole() const { return m_strRole; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnReactivate();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    static CDlgDeactiveInsts* s_pOpen;
    srvlink::CRZRelService* m_pService;
    CString m_strRole;
    std::shared_ptr<CDeactivatedSet> m_pInstances;
};

} // namespace relkeeper
