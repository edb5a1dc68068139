// CAnimateCtrl: the animation control ("SysAnimate32"). Its clips are the
// suite's own, so every clip is the same busy animation, a ring of dots that
// turns; opening any clip succeeds. ACM_OPEN, ACM_PLAY, ACM_STOP and
// ACM_ISPLAYING sent to the control (through any window object) do what
// the functions below do.
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

class PLATFORMUI_EXPORT CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Opens the clip (a resource id or a name; null closes); with ACS_AUTOPLAY it plays at once, forever.
    BOOL Open(UINT nID);
    BOOL Open(LPCTSTR lpszFileName);
    // Plays frames nFrom to nTo (0xFFFF: the last) nRep times (-1: until stopped).
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep);
    BOOL Stop();
    BOOL Close() { return Open(static_cast<LPCTSTR>(nullptr)); }
    BOOL IsPlaying() const;

    // The widget for the "SysAnimate32" class (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
};
