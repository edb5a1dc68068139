// CDlgBreakpt: the breakpoint list of the open map. It lists the
// destination of every breakpoint and lets the user remove some of them or
// all; a text typed into the find box selects the first destination that
// begins with it, and the arrow buttons go to the previous and next one.
// The dialog changes nothing itself: after IDOK the caller reads whether
// all were removed (m_bClearedAll) or which ones (m_removed) and applies
// that to the map.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <utils/ztstringarray.h>

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>

namespace mapwright {

class MAPWRIGHTAPP_EXPORT CDlgBreakpt : public CDialog {
public:
    explicit CDlgBreakpt(CWnd* pParent = nullptr);
    ~CDlgBreakpt() override;

    bool m_bClearedAll = false;
    CZTStringArray m_removed; // destinations removed one by one, in order
    CListCtrl m_list;
    CButton m_btnPrevious;
    CButton m_btnNext;
    int m_nCurrent = -1; // where Next and Previous search from
    CString m_strFind;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeFind();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRemoveSelected();
    afx_msg void OnRemoveAll();
    DECLARE_MESSAGE_MAP()

private:
    // The first item after nStart (downwards, not wrapping) or before it
    // (upwards) whose text begins with the find text, any case; it is
    // scrolled into view, selected and focused. The item or -1.
    int FindPrefix(int nStart, bool bDown);
};

} // namespace mapwright
