// CSpinButtonCtrl: an up-down control. With UDS_SETBUDDYINT it writes its
// position into its buddy window; changes arrive at the parent as UDN_DELTAPOS
// and WM_VSCROLL (WM_HSCROLL with UDS_HORZ).
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

class QWidget;

class PLATFORMUI_EXPORT CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange32(int& nLower, int& nUpper) const;
    int GetPos() const;
    int SetPos(int nPos);
    int GetPos32(BOOL* lpbError = nullptr) const
    {
        if (lpbError)
            *lpbError = FALSE;
        return GetPos();
    }
    int SetPos32(int nPos) { return SetPos(nPos); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    int SetBase(int nBase);

    // The widget for the "msctls_updown32" class (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
};
