// SEC3DTabWnd: a window with a tab strip (SEC3DTabControl) and one page
// window per tab; the active tab's page fills the page area, the others are
// hidden. CreateTabCtrl makes the strip and may be overridden to use a
// derived one. A click on the strip activates that tab through ActivateTab,
// which a derived window may override (to refuse a change); each tab that
// becomes active is reported to the parent with TCM_TABSEL.
#pragma once

#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <platformui/platformui_export.h>

#include <vector>

class SEC3DTabControl;

// Where the strip lies (the tab window's style given to Create): at the
// bottom, the top or the left; none of them: the right.
#define TWS_TABS_ON_BOTTOM 0x0010
#define TWS_TABS_ON_TOP 0x0020
#define TWS_TABS_ON_LEFT 0x0040
// The pages reach under the strip's edge instead of keeping clear of it.
#define TWS_PAGES_UNDER_TABS 0x0100

// Sent to the parent when a tab became active: wParam its index, lParam its page.
#define TCM_TABSEL (WM_USER + 1000)

class PLATFORMUI_EXPORT SEC3DTabWnd : public CWnd {
    DECLARE_DYNAMIC(SEC3DTabWnd)
public:
    SEC3DTabWnd();
    ~SEC3DTabWnd() override;

    // Creates the window and its tab strip.
    BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwTabCtrlStyle = 0);
    SEC3DTabControl* GetTabControl() const { return m_pTabCtrl; }
    DWORD GetTabCtrlStyle() const { return m_dwTabCtrlStyle; }

    // Adds a tab showing pWnd (a child of this window); its index, or -1.
    int AddTab(CWnd* pWnd, LPCTSTR lpszLabel);
    // Takes tab nIndex away (its page stays the caller's, hidden). When it
    // was the active tab, the tab before it (or the new first) becomes
    // active; FALSE for an index not there.
    BOOL RemoveTab(int nIndex);
    int GetTabCount() const { return static_cast<int>(m_pages.size()); }
    CWnd* GetPage(int nIndex) const;
    // The active tab's index and page; FALSE before a tab was activated.
    BOOL GetActiveTab(int& nIndex) const;
    BOOL GetActiveTab(CWnd*& pWnd) const;
    // A disabled tab cannot be clicked; activating it by code still works.
    void EnableTab(int nIndex, BOOL bEnable = TRUE);
    BOOL IsTabEnabled(int nIndex) const;
    // Activates tab nIndex (pWnd its page): shows the page, selects the tab in
    // the strip and sends TCM_TABSEL to the parent.
    virtual void ActivateTab(CWnd* pWnd, int nIndex);
    void ActivateTab(int nIndex) { ActivateTab(GetPage(nIndex), nIndex); }
    // Places the strip and the active page.
    void RecalcLayout();

protected:
    virtual BOOL CreateTabCtrl(DWORD dwStyle, UINT nID);
    // The area the pages fill, in client coordinates.
    virtual void GetInsideRect(CRect& rect);
    // The strip's height (its width when it lies at a side).
    virtual int GetTabHeight();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    SEC3DTabControl* m_pTabCtrl = nullptr; // owned
    DWORD m_dwTabCtrlStyle = 0;
    int m_nActiveTab = -1;
    int m_cyTabs = 0; // the strip's height as laid out last

private:
    std::vector<CWnd*> m_pages;
};
