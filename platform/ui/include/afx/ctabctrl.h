// CTabCtrl: a row of tabs (QTabBar). The pages are other windows the owner
// shows for the selected tab; AdjustRect gives the area below the tabs.
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

class PLATFORMUI_EXPORT CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    int GetItemCount() const;
    int GetCurSel() const;
    // Selects without notifying, as the Windows control does.
    int SetCurSel(int nItem);
    int GetCurFocus() const { return GetCurSel(); }
    void SetCurFocus(int nItem) { SetCurSel(nItem); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetRowCount() const { return 1; }
    // bLarger FALSE: the display area of a window rectangle; TRUE: the reverse.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    int HitTest(POINT pt) const;
};
