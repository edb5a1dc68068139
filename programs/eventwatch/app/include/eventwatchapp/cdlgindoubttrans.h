// The in-doubt transactions of one collaboration: CDlgInDoubtTrans lists
// them, each with its open steps, under a session of its own (closed when
// the window goes), and executes or removes one step or all steps of the
// selected transaction; a step leaves the tree only when the server took
// it, and the window closes once the tree is empty. A double click on a
// step opens the step window (CDlgInDoubtTransMin, its compensation
// business object as a tree); above Minimal Effort its button opens the
// action business object beside it (CDlgInDoubtTransBest).
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <afx/cdialog.h>
#include <afx/ctreectrl.h>
#include <toolkit/sectreectrl.h>

#include <functional>
#include <map>
#include <memory>

class BusinessObject;

namespace srvlink {
class CRZColObj;
class CRZTransaction;
class CRZTransactionStep;
} // namespace srvlink

namespace eventwatch {

class CDlgInDoubtTrans;
class CDlgInDoubtTransBest;

// A business object as a tree of its attributes.
class EVENTWATCHAPP_EXPORT BOTreeCtrl : public CTreeCtrl {
public:
    // The attributes of pObject under hParent: "name = value" ("null"
    // without one), "name : type" with a contained object's attributes
    // below, "name : type [] (n elements)" with "name[i]" per element.
    void AddBusinessObject(const BusinessObject* pObject, HTREEITEM hParent);
    // A business object's string form shown under a root "<name>.<verb>";
    // a text that is no business object shows nothing.
    void ShowText(const CString& strText);
};

class EVENTWATCHAPP_EXPORT CDlgInDoubtTransMin : public CDialog {
public:
    CDlgInDoubtTransMin(int nLevel, CWnd* pParent, UINT nTemplate = 0);
    BOOL CreateWindowFor(CWnd* pParent);
    // The trees go empty and the window lets go of its step.
    virtual void Clear();
    // Shows pStep's business object; the window and the read share the step,
    // so a read given up (the person cancelled it) may outlive the tree's
    // item and this window.
    virtual void SetStep(std::shared_ptr<srvlink::CRZTransactionStep> pStep);
    const std::shared_ptr<srvlink::CRZTransactionStep>& GetStep() const { return m_pStep; }
    // Opens or closes the action object's window (levels 2 and 3).
    void ToggleAction();
    CDlgInDoubtTransBest* GetActionWindow() const { return m_pChild; }
    void OnChildClosed();
    BOTreeCtrl& GetTree() { return m_tree; }

    // Runs a call to the server while the window serves its events.
    static bool RunCall(std::function<void()> work);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnToggle();
    DECLARE_MESSAGE_MAP()

    BOTreeCtrl m_tree;
    int m_nLevel;
    std::shared_ptr<srvlink::CRZTransactionStep> m_pStep;
    CDlgInDoubtTransBest* m_pChild = nullptr;
    UINT m_nTemplate;

private:
    // The in-doubt window that opened this step window (null for the action
    // window), told when it goes.
    CDlgInDoubtTrans* m_pListing;
};

class EVENTWATCHAPP_EXPORT CDlgInDoubtTransBest : public CDlgInDoubtTransMin {
public:
    CDlgInDoubtTransBest(int nLevel, CDlgInDoubtTransMin* pParent);
    void Clear() override;
    void SetStep(std::shared_ptr<srvlink::CRZTransactionStep> pStep) override;

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

private:
    CDlgInDoubtTransMin* m_pOwner;
};

class EVENTWATCHAPP_EXPORT CDlgInDoubtTrans : public CDialog {
public:
    // nLevel: the collaboration's transaction level, 1 to 3.
    CDlgInDoubtTrans(srvlink::CRZColObj* pCollab, int nLevel, CWnd* pParent = nullptr);
    ~CDlgInDoubtTrans() override;

    void ExecuteOne();
    void RemoveOne();
    void ExecuteAll();
    void RemoveAll();
    // The step window for the selected step (opened when it is not).
    void OpenStepWindow();
    void OnStepWindowClosed() { m_pStepWindow = nullptr; }

    const CString& GetSessionName() const { return m_strSession; }
    SECTreeCtrl& GetTree() { return m_tree; }
    CDlgInDoubtTransMin* GetStepWindow() const { return m_pStepWindow; }
    srvlink::CRZTransaction* ObjectOf(HTREEITEM hItem) const;
    // The step of hItem, shared; null when hItem is no step.
    std::shared_ptr<srvlink::CRZTransactionStep> StepOf(HTREEITEM hItem) const;
    // The transaction item of the selection (the selected item or its
    // nearest transaction ancestor); null when none.
    HTREEITEM FindTransaction() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnExecuteAll();
    afx_msg void OnRemoveAll();
    afx_msg void OnExecuteOne();
    afx_msg void OnRemoveOne();
    afx_msg void OnTreeDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // One step of the transaction hTransaction on the server; true when it
    // took it (the tree then loses the transaction's last step).
    bool RunStep(HTREEITEM hTransaction, bool bExecute);
    // The last step of hTransaction leaves the tree; false when it was its
    // only one (the transaction went with it).
    bool RemoveLastStep(HTREEITEM hTransaction);
    void DeleteItem(HTREEITEM hItem);

    srvlink::CRZColObj* m_pCollab;
    int m_nLevel;
    CString m_strSession;
    SECTreeCtrl m_tree;
    // The tree's objects; shared with a call under way, which may outlive the
    // item (a call given up runs on to its end).
    std::map<HTREEITEM, std::shared_ptr<srvlink::CRZTransaction>> m_objects;
    CDlgInDoubtTransMin* m_pStepWindow = nullptr;
};

} // namespace eventwatch
