// CZtSplitter: the splitter of the Graphical tab, whose one pane can be
// hidden (the other then takes the whole area) and shown again.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/csplitterwnd.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CZtSplitter : public CSplitterWnd {
    DECLARE_DYNAMIC(CZtSplitter)
public:
    CZtSplitter();
    ~CZtSplitter() override;

    // Hides the pane at (nRow, nCol); false while a pane is hidden already or
    // when the row or column is out of range. Hiding the first pane gives its
    // control id to the pane below it, so that one lays out as the first row.
    bool HidePane(int nRow, int nCol);
    // Shows the hidden pane again at (nRow, nCol); nothing when none is hidden
    // or the row or column is out of range.
    void ShowPane(int nRow, int nCol);
    bool IsPaneHidden() const { return m_pHiddenPane != nullptr; }

private:
    CWnd* m_pHiddenPane = nullptr;
    bool m_bIdsExchanged = false;
};

} // namespace blockwright
