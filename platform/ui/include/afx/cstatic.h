// CStatic: text, frames, icons and bitmaps that the user does not edit.
#pragma once

#include <afx/cwnd.h>

class PLATFORMUI_EXPORT CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Shows an icon (a standard IDI_* icon or an ICON resource's, see
    // CWinApp::LoadIcon); gives the icon shown before, GetIcon the one shown now.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
};
