// CServerTreeView: the server's business object tree beside the canvas:
// the definitions of the server logged on to, by name. A definition dragged
// from it carries "CF_BUSOBJ" (the process and the definition's name) to
// the canvas, which makes its window there.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/afxole.h>
#include <afx/ctreectrl.h>
#include <afx/cview.h>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CServerTreeView : public CView {
    DECLARE_DYNCREATE(CServerTreeView)
public:
    static constexpr UINT kTreeId = 201;

    void OnDraw(CDC*) override {}
    // The definitions of the server, sorted by name; empty without one.
    void Fill(srvlink::CRZServer* pServer);
    CTreeCtrl& GetTree() { return m_tree; }
    // Starts the drag of a definition (what a tree item dragged runs).
    DROPEFFECT BeginBusObjDrag(const CString& strName);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CTreeCtrl m_tree;
};

} // namespace mapwrightclassic
