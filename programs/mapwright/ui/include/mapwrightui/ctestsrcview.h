// CTestSrcView: the view of a test run's input: the input grid, the list of
// calling contexts (the chosen one goes to the map document, which passes
// it to the server with a run), the list of a generic business object type
// and the buttons that make, load and save test data. The document's hints
// keep the grid in step with the open map.
#pragma once

#include <mapwrightdoc/mapwrightmsgs.h>
#include <mapwrightui/csmallbuttons.h>
#include <mapwrightui/ctestsrcgrid.h>
#include <mapwrightui/mapwrightui_export.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cview.h>

class CCmdUI;

namespace mapwright {

// Control ids of the view's children.
inline constexpr UINT IDC_TEST_SRC_GENERIC = 1037;
inline constexpr UINT IDC_TEST_SRC_CONTEXT = 1036;
inline constexpr UINT IDC_TEST_SRC_GRID = 1063;
inline constexpr UINT IDC_TEST_SRC_NEW = 1705;
inline constexpr UINT IDC_TEST_SRC_LOAD = 1707;
inline constexpr UINT IDC_TEST_SRC_SAVE = 43075;
inline constexpr UINT IDC_TEST_SRC_PICTURE = 1031;

class MAPWRIGHTUI_EXPORT CTestSrcView : public CView {
    DECLARE_DYNCREATE(CTestSrcView)
public:
    CTestSrcView();
    ~CTestSrcView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    // Commits the cell being edited (the document asks before a run).
    void CommitCurrentCell();
    void ApplyTestDataList(const CString& strFiles);
    BOOL SelectPath(const CString& strPath);
    // The server's context for the entry's text; empty for an unknown text.
    void SetCallingContext(const CString& strEntry);
    void LoadTestGrid();
    void ResetView();
    void UpdateButtons();

    // The test input's picture at the top left; no command of its own.
    CColorReplaceBitmapButton m_picture;
    CComboBox m_genericList;
    CComboBox m_contextList;
    CTestSrcGrid m_grid;
    CButton m_newButton;
    CButton m_loadButton;
    CButton m_saveButton;
    bool m_bGenericListFilled;
    CString m_strNoGenericBO;
    bool m_bLoaded;

protected:
    void LayoutChildren(int cx, int cy);
    // The top row of the current cell's row (row 1 without one); 0 when
    // the chain of parents breaks.
    ROWCOL CurrentTopRow();
    afx_msg void OnContextSelChange();
    afx_msg void OnGenericBODropDown();
    afx_msg void OnGenericBOSelChange();
    afx_msg void OnNewTestData();
    afx_msg void OnSaveTestData();
    afx_msg void OnLoadTestData();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSelectAttribute(WPARAM wParam, LPARAM lParam);
    void SendEditCommand(UINT nID);
    afx_msg void OnEditClear();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
