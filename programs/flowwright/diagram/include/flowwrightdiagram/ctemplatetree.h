// CTemplateTree: the tree of the open template (the template, its
// scenarios, diagrams and their parts) inside the template bar. The bar
// fills it and decides what an item means; the tree only hands a double
// click or a right click on an item (its image, label or state icon) to
// the bar, then acts on the click itself. The bar implements
// CTemplateTreeOwner.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <utils/zttreectrl.h>

namespace flowwright {

// What the tree asks of the bar that owns it.
class FLOWWRIGHTDIAGRAM_EXPORT CTemplateTreeOwner {
public:
    virtual ~CTemplateTreeOwner();
    // Opens the item's document or runs the command of the item's kind.
    virtual void OnItemDoubleClick(HTREEITEM hItem) = 0;
    // Builds and shows the item's context menu.
    virtual void OnItemRightClick(HTREEITEM hItem) = 0;
};

class FLOWWRIGHTDIAGRAM_EXPORT CTemplateTree : public ZTTreeCtrl {
    DECLARE_DYNAMIC(CTemplateTree)
public:
    CTemplateTree();
    ~CTemplateTree() override;

    // The bar sets itself after creating the tree (null: none).
    void SetControlBar(CTemplateTreeOwner* pBar) { m_pControlBar = pBar; }
    CTemplateTreeOwner* GetControlBar() const { return m_pControlBar; }

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The item whose image, label or state icon lies under the point; null
    // for empty space, the indentation, the button and right of the label.
    HTREEITEM ItemHit(CPoint point) const;

    CTemplateTreeOwner* m_pControlBar = nullptr;
};

} // namespace flowwright
