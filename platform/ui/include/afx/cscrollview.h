// CScrollView: a view larger than its window. SetScrollSizes gives the
// mapping mode and the document's size in logical units; scroll bars of the
// layer's own stand over the window's right and bottom edges when the size
// does not fit. OnPrepareDC sets the mapping mode and, on the screen, the
// viewport origin at the scroll position, so OnDraw draws in document
// coordinates. Scrolling moves the child windows with the picture.
#pragma once

#include <afx/cview.h>

#include <memory>

class PLATFORMUI_EXPORT CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;

    // sizePage and sizeLine default to a tenth of the total and of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const; // logical units (y negative in the y-up modes)
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const; // logical units
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt); // logical units, kept inside the scroll range
    // Resizes the parent frame so that the window shows the whole size (only
    // smaller when bShrinkOnly).
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // A scroll bar code (low byte horizontal, high byte vertical, 0xFF none).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    CScrollView();
    ~CScrollView() override;

    // Shows, hides and sets up the scroll bars for the window's size.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode = 0; // 0 until SetScrollSizes
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    struct Bars;
    std::unique_ptr<Bars> m_bars;
    // The size the picture is seen in: the window less the bars shown.
    CSize ViewSize() const;
};
