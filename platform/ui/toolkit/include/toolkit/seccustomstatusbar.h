// SECCustomStatusBar: the toolkit's status bar whose panes also take a text
// alignment, text and background colours, a bitmap before the text, and a
// progress bar filling the pane (EnablePaneProgressBar, SetPaneProgress).
#pragma once

#include <afx/wingdi.h>
#include <toolkit/secstatusbar.h>

#include <memory>
#include <vector>

class CBitmap;

// Which members of SECPaneInfoEx are set (SetPaneInfoEx) or wanted.
#define SBP_ID 0x0001
#define SBP_STYLE 0x0002
#define SBP_WIDTH 0x0004
#define SBP_TEXT 0x0008
#define SBP_TEXT_ALIGN 0x0010
#define SBP_FOREGROUND 0x0020
#define SBP_BACKGROUND 0x0040
#define SBP_BITMAP 0x0080
#define SBP_ALL 0x00FF

// The default colour: the status bar's own.
#define SEC_DEFAULT_COLOR (static_cast<COLORREF>(-1))

struct SECPaneInfoEx {
    UINT m_nMask = 0;
    UINT m_nID = 0;
    UINT m_nStyle = 0;
    int m_cxWidth = 0;
    CString m_strText;
    UINT m_nTextAlign = DT_LEFT; // DT_LEFT, DT_CENTER or DT_RIGHT
    COLORREF m_crTextForeground = SEC_DEFAULT_COLOR;
    COLORREF m_crTextBackground = SEC_DEFAULT_COLOR;
    CBitmap* m_pBitmap = nullptr; // copied: the caller keeps its bitmap
};

class PLATFORMUI_EXPORT SECCustomStatusBar : public SECStatusBar {
    DECLARE_DYNCREATE(SECCustomStatusBar)
public:
    SECCustomStatusBar();
    ~SECCustomStatusBar() override;

    // Sets the members m_nMask names; FALSE for an index out of range.
    BOOL SetPaneInfoEx(int nIndex, const SECPaneInfoEx* pInfo);
    // Fills every member (m_pBitmap: null, the pane keeps its own copy).
    BOOL GetPaneInfoEx(int nIndex, SECPaneInfoEx* pInfo) const;

    // A progress bar over the pane, from 0 to nMaxVal, with the percentage
    // as text when bShowText; SetPaneProgress moves it (kept in 0..nMaxVal),
    // ResetPaneProgress puts it back to 0, DisablePaneProgressBar removes it.
    BOOL EnablePaneProgressBar(int nIndex, long nMaxVal = 100, BOOL bShowText = TRUE,
                               COLORREF crBar = SEC_DEFAULT_COLOR);
    BOOL SetPaneProgress(int nIndex, long nCurrentVal);
    long GetPaneProgress(int nIndex) const;
    BOOL ResetPaneProgress(int nIndex);
    BOOL DisablePaneProgressBar(int nIndex);
    BOOL IsPaneProgressBarEnabled(int nIndex) const;

    // A child control (an edit, a button) that fills pane nIndex and moves
    // with it; the pane's text is not shown under it. The control goes when
    // the pane goes (SetIndicators anew). FALSE for an index out of range.
    BOOL SetPaneControl(int nIndex, CWnd* pControl);

private:
    struct Extra;
    // The pane's extras; new ones when SetIndicators made the pane anew.
    Extra* ExtraOf(int nIndex) const;
    void Apply(int nIndex);
    mutable std::vector<std::unique_ptr<Extra>> m_extra;
};
