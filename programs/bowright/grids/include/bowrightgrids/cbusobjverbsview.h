// CBusObjVerbsView: the verbs tab of an editor window: the definition's
// application-specific information in an edit at the top and the verb grid
// below it; the editing commands go to the edit or to the grid, by where the
// focus is.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>
#include <bowrightgrids/cdocgridhost.h>
#include <bowrightgrids/cverbgridctrl.h>

#include <bowrightdoc/cbowrightdoc.h>

#include <afx/cedit.h>
#include <afx/cstring.h>
#include <afx/cview.h>

class CCmdUI;

namespace bowright {

class BOWRIGHTGRIDS_EXPORT CBusObjVerbsView : public CView, public CBowrightViewHooks {
    DECLARE_DYNCREATE(CBusObjVerbsView)
public:
    static constexpr UINT kGridId = 1000;
    static constexpr UINT kInfoId = 1093;
    static constexpr UINT kHelpContext = 20007;

    CBusObjVerbsView();
    ~CBusObjVerbsView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CVerbGridCtrl& GetGrid() { return m_grid; }
    CEdit& GetInfoEdit() { return m_info; }
    CBowrightDoc* GetBowrightDoc() const;

    // The definition's modified state to the document; the verbs refilled
    // (sorted) while the view shows, else only sorted by name.
    void RefreshFromDefinition() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnInfoChanged();
    afx_msg void OnCopy();
    afx_msg void OnCut();
    afx_msg void OnPaste();
    afx_msg void OnDelete();
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    bool FocusInInfo() const;

    CDocGridHost m_host;
    CVerbGridCtrl m_grid;
    CEdit m_info;
    CString m_strName;
    bool m_bRegistered = false;
    bool m_bFilling = false;
};

} // namespace bowright
