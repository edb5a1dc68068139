// CServerTreeView: the server's business object tree beside the canvas:
// the definitions of the server logged on to, by name. A definition dragged
// from it carries "CF_BUSOBJ" (the process and the definition's name) to
// the canvas, which makes its window there; copied (the tree's menu), it
// goes onto the clipboard in the same form, and the canvas pastes it as a
// source or a destination. The menu's refresh lists the server's
// definitions again, read off the window thread.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/afxole.h>
#include <afx/ctreectrl.h>
#include <afx/cview.h>

#include <vector>

class CCmdUI;
class CMenu;

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CServerTreeView : public CView {
    DECLARE_DYNCREATE(CServerTreeView)
public:
    static constexpr UINT kTreeId = 201;
    static constexpr UINT kIdCopy = 32807;
    static constexpr UINT kIdRefresh = 32918;

    void OnDraw(CDC*) override {}
    // The definitions of the server, sorted by name; empty without one.
    void Fill(srvlink::CRZServer* pServer);
    CTreeCtrl& GetTree() { return m_tree; }
    // Starts the drag of a definition (what a tree item dragged runs).
    DROPEFFECT BeginBusObjDrag(const CString& strName);
    // The selected item's definition onto the clipboard; false without one.
    bool CopySelected();
    // Whether an item is selected (every item is a definition).
    bool CanCopy() const;
    // The names listed again from the server (off the window thread; a
    // server that does not answer is given up with one box and the tree
    // stays as it was); empty while logged off. False when given up.
    bool Refresh();
    // The tree's menu (133): copy, enabled while an item is selected, and
    // refresh.
    bool LoadTreeMenu(CMenu& menu) const;
    // A right click at the point of the tree's client area: the item there
    // becomes the selected one, then the tree's menu at the point.
    void RightClickAt(CPoint point);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCopy();
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI);
    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()

private:
    void FillNames(std::vector<CString> names);
    CTreeCtrl m_tree;
};

} // namespace mapwrightclassic
