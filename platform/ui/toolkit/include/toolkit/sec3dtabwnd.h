// SEC3DTabWnd: a window with a tab strip (SEC3DTabControl) along its bottom;
// CreateTabCtrl makes the strip and may be overridden to use a derived one.
#pragma once

#include <afx/cwnd.h>
#include <platformui/platformui_export.h>

class SEC3DTabControl;

class PLATFORMUI_EXPORT SEC3DTabWnd : public CWnd {
public:
    SEC3DTabWnd();
    ~SEC3DTabWnd() override;

    // Creates the window and its tab strip.
    BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwTabCtrlStyle = 0);
    SEC3DTabControl* GetTabControl() const { return m_pTabCtrl; }
    DWORD GetTabCtrlStyle() const { return m_dwTabCtrlStyle; }

protected:
    virtual BOOL CreateTabCtrl(DWORD dwStyle, UINT nID);

    SEC3DTabControl* m_pTabCtrl = nullptr; // owned
    DWORD m_dwTabCtrlStyle = 0;
};
