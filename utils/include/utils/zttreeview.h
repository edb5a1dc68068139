// ZTTreeView: the multi-column tree as a document view, with overlay images
// and text by column. The item form of GetItemText answers through the
// display-index form, so a derived view that overrides the index form to show
// texts of its own answers both.
#pragma once

#include <utils/utils_export.h>

#include <toolkit/sectreeview.h>

class UTILS_EXPORT ZTTreeView : public SECTreeView {
    DECLARE_DYNCREATE(ZTTreeView)
public:
    ZTTreeView();
    ~ZTTreeView() override;

    // Overlay image nOverlay (0 removes it) in the item's state bits 8 to 11.
    void SetItemOverlayImage(HTREEITEM hItem, int nOverlay);
    // The list-client text of the item at a display index.
    CString GetItemText(int nIndex, int nCol) const override;
    // The item's display index, then the index form (a derived view's included).
    CString GetItemText(HTREEITEM hItem, int nCol) const;

protected:
    DECLARE_MESSAGE_MAP()
};
