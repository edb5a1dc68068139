// The splash window: a program's splash bitmap in a borderless, topmost
// window centred over the main window while the program starts; it closes
// after a short time or at the first click or key press. In about-box mode
// it stays until it is clicked. The bitmap is the program's own: bitmap
// resource kBitmapId (the program's IDB_SPLASH) in the resources in force.
#pragma once

#include <afx/cgdiobject.h>
#include <afx/cwnd.h>
#include <qvcommon2/qvcommon2_export.h>

class QVCOMMON2_EXPORT QvSplash : public CWnd {
public:
    // The number a program gives its IDB_SPLASH bitmap.
    static constexpr UINT kBitmapId = 30001;
    // How long the splash stays, in milliseconds (outside about-box mode).
    static constexpr UINT kShowTime = 750;

    QvSplash();
    ~QvSplash() override;

    static void EnableSplashScreen(BOOL bShow, BOOL bAbout = FALSE);
    // Shows the splash when enabled and none is shown.
    static void ShowSplashScreen(CWnd* pParentWnd = nullptr);
    // From the program's message filter: a key or mouse button press closes
    // the splash and is swallowed (TRUE).
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    static void CloseSplashScreen();

    static BOOL c_bShowSplashWnd;
    static BOOL c_bIsAbout;
    static QvSplash* c_pSplashWnd;

protected:
    BOOL Create(CWnd* pParentWnd = nullptr);
    void HideSplashScreen();
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CBitmap m_bitmap;
};
