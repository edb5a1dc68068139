// CTestDestView: the view of a test run's results: the result grid and the
// button that saves a result object as a test-data file. It takes the end
// of a test run (UWM_TEST_RUN_FINISHED, sent by the run's worker) and the
// debugger's stops (srvlink2::WM_RTE_BREAKPOINT, posted by the debugger's
// callback with a record the view then owns), has the map document store
// the business objects the server returned, reloads the grid and, at a
// stop, selects the destination's row with the debugger's marker.
#pragma once

#include <mapwrightui/csmallbuttons.h>
#include <mapwrightui/ctestdestgrid.h>
#include <mapwrightui/mapwrightui_export.h>

#include <afx/cbutton.h>
#include <afx/cstatic.h>
#include <afx/cview.h>

namespace mapwright {

// Control ids of the view's children.
inline constexpr UINT IDC_TEST_DEST_GRID = 1064;
inline constexpr UINT IDC_TEST_DEST_SAVE = 43075;
inline constexpr UINT IDC_TEST_DEST_PICTURE = 1030;
inline constexpr UINT IDC_TEST_DEST_LABEL = 1041;
// The command that sets or clears the focused destination's breakpoint.
inline constexpr UINT ID_TEST_TOGGLE_BREAKPOINT = 32865;
// The command that lets a stopped debugger go on.
inline constexpr UINT ID_TEST_DEBUG_GO = 32877;

class MAPWRIGHTUI_EXPORT CTestDestView : public CView {
    DECLARE_DYNCREATE(CTestDestView)
public:
    CTestDestView();
    ~CTestDestView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // Reloads the grid while the server connection is up.
    void LoadResults();
    void ClearResults();
    BOOL SelectPath(const CString& strPath);
    void UpdateSaveButton();

    CButton m_saveButton;
    // The test result's picture and its label; no command of their own.
    CColorReplaceBitmapButton m_picture;
    CStatic m_label;
    CTestDestGrid m_grid;
    bool m_bLoaded;

protected:
    void LayoutChildren(int cx, int cy);
    afx_msg LRESULT OnTestRunFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDebugBreak(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSaveResult();
    afx_msg LRESULT OnSelectAttribute(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshPaths(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToggleBreakpoint();
    afx_msg void OnUpdateToggleBreakpoint(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditDisabled(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
