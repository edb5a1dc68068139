// The palette's tree of the current project's business object definitions:
// the string type, the folder of definitions, each definition opened to its
// attributes on first expansion; the start of a drag of a definition, an
// attribute or the string type; rebuilt on every change notice about a
// business object. CRoleTypes is the palette window that holds it.
#pragma once

#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <afx/ctreectrl.h>

#include <memory>

class CImageList;

namespace srvlink2 {
class CRZObj;
}

namespace relwright {

class CBONodeInfo;
class CDataObject;

class RELWRIGHTTREES_EXPORT CBOTree : public CTreeCtrl {
public:
    CBOTree();
    ~CBOTree() override;

    // Remembers the server object and fills the tree again (its items
    // replaced) when its window exists.
    void SetServer(srvlink2::CRZObj* pServer);
    void Fill();
    HTREEITEM InsertNode(const CString& strText, HTREEITEM hParent, CBONodeInfo* pRecord);
    void Rebuild();
    // Every item (and its record) deleted.
    void Clear();

    // The node's drag path: the names from below the folder down to the
    // node, joined by ".", a contained definition with cardinality text
    // followed by "[0]"; the string type's text; empty for other kinds.
    CString GetNodePath(HTREEITEM hItem, int nType);
    // The text of the node's top-level definition (the ancestor-or-self
    // whose parent is the folder).
    CString GetTopBOName(HTREEITEM hItem);
    void FillDataObject(CDataObject* pRecord, CBONodeInfo* pNode, const CString& strPath, HTREEITEM hItem);
    CBONodeInfo* GetRecord(HTREEITEM hItem) const;

    CString m_strCaption;
    srvlink2::CRZObj* m_pServer = nullptr;
    int m_bRegistered = 0;

protected:
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnObjectMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void AddAttributes(HTREEITEM hItem);
    void DropImages();
    void DeleteAllRecords();

    std::unique_ptr<CImageList> m_pImages;
};

// The palette: a modeless window whose one control is the tree.
class RELWRIGHTTREES_EXPORT CRoleTypes : public CDialog {
public:
    explicit CRoleTypes(CWnd* pParent = nullptr);
    ~CRoleTypes() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Creates the window from its template when it is not there yet.
    BOOL CreatePalette(CWnd* pParent);

    CBOTree m_wndTree;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

} // namespace relwright
