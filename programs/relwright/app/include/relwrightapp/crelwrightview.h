// CRelwrightView: the view of Relwright's window, covered by the
// relationship tree; it turns the menu's and the toolbar's commands into
// operations of the tree (their enabling rules are its own, nearly all off
// while a label is edited), fills and empties the tree and asks whether it
// may be released (modified relationships saved, the console told of saved
// ones it has not heard of).
#pragma once

#include <relwrightapp/relwrightapp_export.h>

#include <relwrighttrees/creltree.h>

#include <afx/cview.h>

namespace srvlink2 {
class CRZServer;
}

namespace relwright {

class CNodeInfo;

class RELWRIGHTAPP_EXPORT CRelwrightView : public CView {
    DECLARE_DYNCREATE(CRelwrightView)
public:
    CRelwrightView();
    ~CRelwrightView() override;

    void OnDraw(CDC* pDC) override;

    // Fills the tree with the server object (null: the console's project),
    // sorted, open and focused.
    void FillTree(srvlink2::CRZServer* pServer);
    // Empties the tree.
    void ClearTree();
    // Asks to save modified relationships, then whether the console is to be
    // told of saved ones it has not heard of; false when the person cancels.
    BOOL CanReleaseTree();
    // Whether a label of the tree is being edited.
    bool Editing() const { return m_wndRelTree.GetEditControl() != nullptr; }

    CRelTree& GetTree() { return m_wndRelTree; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnNewRelationship();
    afx_msg void OnUpdateNewRelationship(CCmdUI* pCmdUI);
    afx_msg void OnSaveRelationship();
    afx_msg void OnUpdateSaveRelationship(CCmdUI* pCmdUI);
    afx_msg void OnSaveAll();
    afx_msg void OnRename();
    afx_msg void OnUpdateRename(CCmdUI* pCmdUI);
    afx_msg void OnDelete();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnAddRole();
    afx_msg void OnUpdateAddRole(CCmdUI* pCmdUI);
    afx_msg void OnRefresh();
    afx_msg void OnCopy();
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNotEditing(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedKind();
    static void RecordGone(CWnd* pOwner, CNodeInfo* pRecord);

    CRelTree m_wndRelTree;
    // The record Copy remembered; cleared when its node goes.
    CNodeInfo* m_pCopiedNode = nullptr;
};

} // namespace relwright
