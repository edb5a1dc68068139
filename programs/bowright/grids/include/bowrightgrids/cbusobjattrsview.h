// CBusObjAttrsView: the attributes tab of an editor window: the attribute
// grid filling the view, the commands of the menus routed to it, the claim
// of the definition from other windows when it opens, and the answers to
// other windows' claims (202: this editor closed, 201: an expanded
// contained definition collapsed, 0: nothing shown here).
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>
#include <bowrightgrids/cattrgridctrl.h>
#include <bowrightgrids/cdocgridhost.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <afx/cview.h>

class CCmdUI;

namespace bowright {

class BOWRIGHTGRIDS_EXPORT CBusObjAttrsView : public CView, public CBowrightViewHooks {
    DECLARE_DYNCREATE(CBusObjAttrsView)
public:
    static constexpr UINT kGridId = 1004;
    static constexpr UINT kHelpContext = 20006;

    CBusObjAttrsView();
    ~CBusObjAttrsView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CAttrGridCtrl& GetGrid() { return m_grid; }
    CBowrightDoc* GetBowrightDoc() const;

    // The document's hooks.
    void OnBONameAdded(const CString& strName) override;
    void OnBONameRemoved(const CString& strName) override;
    void OnBONamesReset() override;
    void RefreshFromDefinition() override;

    // Another window claims a definition (the data manager's message).
    LRESULT OnReleaseDefinition(const CString& strProject, const CString& strName);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnCopy();
    afx_msg void OnCut();
    afx_msg void OnPaste();
    afx_msg void OnSelectAll();
    afx_msg void OnDelete();
    afx_msg void OnMoveToParent();
    afx_msg void OnInsertAfter();
    afx_msg void OnInsertBefore();
    afx_msg void OnMoveDown();
    afx_msg void OnMoveUp();
    afx_msg void OnExpandAll();
    afx_msg void OnCollapseAll();
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveToParent(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInsertAfter(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInsertBefore(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveDown(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMoveUp(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CDocGridHost m_host;
    CAttrGridCtrl m_grid;
    CString m_strName;
    bool m_bRegistered = false;
};

} // namespace bowright
