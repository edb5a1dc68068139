// The hidden object tree: every item carries the CRZObj it shows, and the
// tree owns those objects (deleting an item deletes its object and the
// objects of the items below it). Expanding a folder's item makes the
// folder read its contents once.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <afx/ctreectrl.h>

#include <functional>

namespace monitor {

class CRZObj;

class MONITORMODEL_EXPORT CCOTree : public CTreeCtrl {
public:
    CCOTree() = default;
    ~CCOTree() override;

    // Creates the tree hidden and disabled under parent.
    BOOL CreateHidden(CWnd* parent, UINT id);
    // Inserts an item for object under parent (null: the root) after
    // insertAfter (TVI_FIRST, TVI_LAST or TVI_SORT); the object learns its place.
    HTREEITEM InsertObject(CRZObj* object, HTREEITEM parent, HTREEITEM insertAfter);
    // Deletes item and every following sibling, with their objects.
    void DeleteItemAndFollowing(HTREEITEM item);
    // Deletes the children of item with their objects.
    void DeleteChildItems(HTREEITEM item);
    // Deletes item, the items below it and all their objects.
    void DeleteObjectItem(HTREEITEM item);
    // Removes the placeholder that is the first child of item; false when
    // the first child is no placeholder.
    bool RemoveDummyChild(HTREEITEM item);
    // What an expansion of item does: the object loads its contents, then
    // a placeholder left as first child goes.
    void OnExpanding(HTREEITEM item);
    // The collaboration order of the preference "ColabSort": 1 display
    // names, 2 template then name, otherwise equal.
    static int CompareObjects(CRZObj* first, CRZObj* second, int colabSort);
    CRZObj* ObjectOf(HTREEITEM item) const;
    // What the disconnect message (first parameter: the session's item)
    // does: the application disconnects there.
    void SetDisconnectHandler(std::function<void(HTREEITEM)> handler) { m_onDisconnect = std::move(handler); }

protected:
    afx_msg LRESULT OnDisconnectMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::function<void(HTREEITEM)> m_onDisconnect;
};

} // namespace monitor
