// CResultsFrameBars: the bars of a main frame that shows results: at its
// top the tool bars of its tool bar manager, at its bottom the status bar
// with the frame's indicators (its first pane the status text, the
// program's idle text while that is empty) and the results bar
// (CResultsView) docked above it, three quarters wide.
#pragma once

#include <resultsview/cresultsview.h>
#include <resultsview/resultsview_export.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <afx/winstyles.h>

#include <initializer_list>
#include <memory>

class CFrameWnd;
class SECToolBarManager;

class RESULTSVIEW_EXPORT CResultsFrameBars {
public:
    // A tool bar: its id, its title, its buttons' commands (0 a separator).
    struct ToolBar {
        UINT nId;
        CString strTitle;
        const UINT* pButtons;
        UINT nButtons;
    };
    // The toolkit's extended bar style of the cool look.
    static constexpr DWORD kCoolLook = 0x300;

    CResultsFrameBars();
    CResultsFrameBars(const CResultsFrameBars&) = delete;
    CResultsFrameBars& operator=(const CResultsFrameBars&) = delete;
    // The tool bar manager goes with the bars.
    ~CResultsFrameBars();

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

    // Makes the frame's tool bar manager in its OnCreate (after the frame's
    // own), kept here and set as the frame's (m_pControlBarManager): the
    // buttons' images from the TOOLBAR resource nResource, the tool bars
    // docked at the top in their order, in the cool look. False when a bar
    // could not be made. Frame: a toolkit frame window.
    template <class Frame> bool CreateToolBars(Frame& frame, UINT nResource, std::initializer_list<ToolBar> bars)
    {
        frame.m_pControlBarManager = MakeToolBars(frame, nResource, bars);
        return frame.m_pControlBarManager != nullptr;
    }

    // The first pane's text; the idle text for an empty one. Nothing before
    // the status bar is made.
    void SetStatusText(const CString& strText);
    // The first pane's text; empty before the status bar is made.
    CString GetStatusText();

    CStatusBar& GetStatusBar() { return m_statusBar; }
    CResultsView& GetResults() { return m_results; }

private:
    SECToolBarManager* MakeToolBars(CFrameWnd& frame, UINT nResource, std::initializer_list<ToolBar> bars);

    CStatusBar m_statusBar;
    CResultsView m_results;
    CString m_strIdle;
    // Last, so that it goes first, while the bars are still there.
    std::unique_ptr<SECToolBarManager> m_pToolBars;
};
