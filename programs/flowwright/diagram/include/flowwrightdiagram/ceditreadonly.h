// CEditReadOnly: the read-only edit of the output bar. White behind its
// text; a context menu with Copy and Select All; a double-clicked line is
// selected and sent to the parent (WM_ZT_OUTPUTLINEDBLCLK, wParam the
// line's text, at most 1023 characters); when the parent answers 0 the
// selection is removed again. An empty line sends nothing.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cedit.h>
#include <afx/cstring.h>
#include <afx/crect.h>

class CDC;

namespace flowwright {

// A double-clicked output line (WM_USER + 11), wParam the line's text
// (const char*), lParam 0; the parent answers 1 when it acted on the line.
inline constexpr UINT WM_ZT_OUTPUTLINEDBLCLK = 0x0400 + 11;

class FLOWWRIGHTDIAGRAM_EXPORT CEditReadOnly : public CEdit {
public:
    // The longest line text sent to the parent.
    static constexpr int kMaxLineLength = 1023;

    CEditReadOnly();
    ~CEditReadOnly() override;

    // What a double click on line nLine does (nLine from 0); the result is
    // the parent's answer, 0 when nothing was sent.
    LRESULT DoubleClickLine(int nLine);
    // The line under a point of the edit's client area.
    int LineFromClientPoint(CPoint point) const;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditCopy();
    afx_msg void OnSelectAll();
    DECLARE_MESSAGE_MAP()
};

} // namespace flowwright
