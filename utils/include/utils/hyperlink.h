// CHyperLink: a static text control that acts as a web-style link: link,
// visited and hover colours, underline modes, sizes itself to its text, a
// hand cursor, and opens its address with the desktop's opener when clicked.
// Only http, https, mailto and file addresses are opened.
#pragma once

#include <utils/utils_export.h>

#include <afx/cgdiobject.h>
#include <afx/cstatic.h>
#include <afx/wingdi.h>

class UTILS_EXPORT CHyperLink : public CStatic {
public:
    CHyperLink();
    ~CHyperLink() override;

    void SetURL(const CString& strURL);
    CString GetURL() const { return m_strURL; }

    // crHoverColour -1: the system highlight colour of the moment.
    void SetColours(COLORREF crLinkColour, COLORREF crVisitedColour,
                    COLORREF crHoverColour = static_cast<COLORREF>(-1));
    COLORREF GetLinkColour() const { return m_crLinkColour; }
    COLORREF GetVisitedColour() const { return m_crVisitedColour; }
    COLORREF GetHoverColour() const { return m_crHoverColour; }

    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }

    // A null cursor takes the default (the hand).
    void SetLinkCursor(HCURSOR hCursor);
    HCURSOR GetLinkCursor() const { return m_hLinkCursor; }

    // 1 always underlined, 0 never, -1 only while the mouse is over it.
    void SetUnderline(int nUnderline = 1);
    int GetUnderline() const { return m_nUnderline; }

    void SetAutoSize(BOOL bAutoSize = TRUE);
    BOOL GetAutoSize() const { return m_bAdjustToFit; }

    BOOL GetHovering() const { return m_bOverControl; }
    // The colour the text is drawn in now.
    COLORREF GetTextColour() const;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Opens strURL with the desktop's opener; > 32 on success, else an
    // SE_ERR_* code (SE_ERR_ACCESSDENIED for an address of another kind).
    static HINSTANCE GotoURL(LPCTSTR strURL, int nShowCmd);
    // Shows "Unable to open hyperlink:" with the reason for nError.
    static void ReportError(int nError);
    // The reason text for a GotoURL error code.
    static CString ErrorText(int nError);

protected:
    void PreSubclassWindow() override;
    void PositionWindow();
    void SetDefaultCursor();

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crLinkColour = RGB(0, 0, 238);
    COLORREF m_crVisitedColour = RGB(85, 26, 139);
    COLORREF m_crHoverColour = RGB(255, 0, 0);
    BOOL m_bOverControl = FALSE;
    BOOL m_bVisited = FALSE;
    int m_nUnderline = -1;
    BOOL m_bAdjustToFit = TRUE;
    CString m_strURL;
    CFont m_UnderlineFont;
    CFont m_StdFont;
    HCURSOR m_hLinkCursor = nullptr;
    UINT m_nTimerID = 100;
};
