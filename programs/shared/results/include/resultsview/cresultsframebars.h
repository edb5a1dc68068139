// CResultsFrameBars: the bottom of a main frame that shows results, the
// status bar with the frame's indicators (its first pane the status text,
// the program's idle text while that is empty) and the results bar
// (CResultsView) docked at the bottom above it, three quarters wide.
#pragma once

#include <resultsview/cresultsview.h>
#include <resultsview/resultsview_export.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <afx/winstyles.h>

class RESULTSVIEW_EXPORT CResultsFrameBars {
public:
    // The status bar's panes: the message pane, then the caps, num and
    // scroll lock indicators.
    static constexpr UINT kIndicators[] = {0, 59137, 59138, 59139};
    // The results bar's styles as a docking bar.
    static constexpr DWORD kResultsStyle = 0x8214;
    static constexpr DWORD kResultsExStyle = 0xF31;

    // Makes both bars in the frame from its OnCreate (after the frame's
    // own): the status bar of id nStatusId with kIndicators, showing the
    // idle text; the frame's docking enabled on every side; the results bar
    // of id nResultsId, dockable on the sides of dwResultsDocking
    // (CBRS_ALIGN_...), docked at the bottom. False when a bar could not be
    // made. Frame: a frame window with DockControlBarEx (the toolkit's).
    template <class Frame>
    bool Create(Frame& frame, UINT nStatusId, UINT nResultsId, DWORD dwResultsDocking, const CString& strIdle)
    {
        m_strIdle = strIdle;
        if (!m_statusBar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, nStatusId) ||
            !m_statusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
            return false;
        SetStatusText(CString());
        frame.EnableDocking(CBRS_ALIGN_ANY);
        if (!m_results.Create(&frame, "", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | kResultsStyle, kResultsExStyle,
                              nResultsId))
            return false;
        m_results.EnableDocking(dwResultsDocking);
        frame.DockControlBarEx(&m_results, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
        return true;
    }

    // The first pane's text; the idle text for an empty one. Nothing before
    // the status bar is made.
    void SetStatusText(const CString& strText);
    // The first pane's text; empty before the status bar is made.
    CString GetStatusText();

    CStatusBar& GetStatusBar() { return m_statusBar; }
    CResultsView& GetResults() { return m_results; }

private:
    CStatusBar m_statusBar;
    CResultsView m_results;
    CString m_strIdle;
};
