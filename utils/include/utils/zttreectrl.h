// ZTTreeCtrl: the multi-column tree with overlay images, text by column,
// full expansion and the first selected item's text.
#pragma once

#include <utils/utils_export.h>

#include <toolkit/sectreectrl.h>

class UTILS_EXPORT ZTTreeCtrl : public SECTreeCtrl {
    DECLARE_DYNAMIC(ZTTreeCtrl)
public:
    ZTTreeCtrl();
    ~ZTTreeCtrl() override;

    // Overlay image nOverlay (0 removes it) in the item's state bits 8 to 11.
    void SetItemOverlayImage(HTREEITEM hItem, int nOverlay);
    using SECTreeCtrl::GetItemText;
    CString GetItemText(int nIndex, int nCol) const override;
    CString GetItemText(HTREEITEM hItem, int nCol) const;
    // Expands the root item and everything below it; FALSE for an empty tree.
    BOOL ExpandAll();
#if !SUITE_EARLIER_GENERATION
    // The column's text of the first selected item; empty when none is selected.
    CString GetFirstSelectedText(int nCol) const;
#endif
};
