// CChoiceView: the narrow tree above the canvas. While the canvas shows a
// sub-activity of a block with two or more sub-graph parameters (a condition
// with its branches), it lists the block and those parameters, so the user
// switches to a sibling sub-activity with one click. Its splitter row is
// hidden while the canvas shows anything else; the tree keeps its items.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cimagelist.h>
#include <toolkit/sectreeview.h>

namespace blockwright {

class CActivityDoc;
class CZtSplitter;

class BLOCKWRIGHTEDITOR_EXPORT CChoiceView : public SECTreeView {
    DECLARE_DYNCREATE(CChoiceView)
public:
    // Images of bitmap 25215: the block's sphere and a parameter's arrow.
    static constexpr int IMAGE_BLOCK = 2;
    static constexpr int IMAGE_PARAM = 3;

    CChoiceView();
    ~CChoiceView() override;

    // Where the view sits in the frame's splitter (set once by the frame).
    void SetSplitterPane(CZtSplitter* pSplitter, int nRow, int nCol);
    void ShowPane();
    void HidePane();
    // Rebuilds the tree: the block's item and a child for each sub-graph
    // parameter, in the block definition's order, the given one selected;
    // false when the document, the block or the parameter is missing.
    bool FillChoices(const CString& strBlockId, const CString& strParamId);

    const CString& GetBlockId() const { return m_strBlockId; }
    const CString& GetParamId() const { return m_strParamId; }
    CActivityDoc* GetActivityDoc() const;

    CString m_strBlockId; // the block whose sub-graph parameters are listed
    CString m_strParamId; // the parameter whose sub-activity the canvas shows

protected:
    DWORD GetTreeStyle() const override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnReselectShown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CZtSplitter* m_pSplitter = nullptr;
    int m_nRow = 0;
    int m_nCol = 0;
    CImageList m_images;
    bool m_bFilling = false;
    CString m_strChosenId; // the parameter chosen, shown once the click is over
};

} // namespace blockwright
