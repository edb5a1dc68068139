// CLinkCanvas: the mapping canvas's share that knows no window: the anchor
// records of the visible grid rows, the links built from the document's
// operations, the link selection and the attribute selection list, the hit
// test of a click against the links, and the deletion of the selected links
// and windows. The canvas view derives from it and answers the hooks with
// its grid windows; the tests answer them with a few records.
#pragma once

#include <mapwrightcanvas/cmapflow.h>
#include <mapwrightcanvas/mapwrightcanvas_export.h>

#include <utils/ztstringarray.h>

#include <afx/crect.h>
#include <afx/cstring.h>

#include <map>
#include <memory>
#include <vector>

class CDC;
class CWnd;
class COperationBase;

namespace mapwright {

class CMapwrightDoc;

class MAPWRIGHTCANVAS_EXPORT CLinkCanvas {
public:
    CLinkCanvas();
    virtual ~CLinkCanvas();
    CLinkCanvas(const CLinkCanvas&) = delete;
    CLinkCanvas& operator=(const CLinkCanvas&) = delete;

    // ---- anchors ----

    // Enters the record under its identifier, replacing one of the same identifier.
    void SetAnchor(const CRowAnchor& anchor);
    bool HasAnchor(const CString& strId) const;
    const CRowAnchor* GetAnchor(const CString& strId) const;
    void RemoveAnchorsOfVar(const CString& strVarName);
    void ClearAnchors();
    int GetAnchorCount() const { return static_cast<int>(m_anchors.size()); }

    // ---- links ----

    // The links of the operations writing the identifiers (the visible rows
    // of one window); with bReuse a pair that has a link keeps it (its
    // highlight refreshed) instead of getting a second one.
    void AddLinksForRows(const CStringArray& rowIds, bool bReuse);
    void AddLinksForDest(const CString& strDestId);
    void AddLinksForOperation(const COperationBase* pOperation);
    void RemoveLinksForDest(const CString& strDestId);
    void RemoveLinksOfOperation(const COperationBase* pOperation);
    int FindLink(const CString& strSourceId, const CString& strDestId) const;
    void ClearLinks();
    // Draws every link; a link with a row that has no anchor is destroyed.
    void DrawLinks(CDC* pDC);
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    CMapFlow* GetLink(int nIndex) const { return m_links[static_cast<std::size_t>(nIndex)].get(); }

    // ---- link selection ----

    void AddLinkSelection(const CString& strDestId, const CString& strSourceId, bool bAdd);
    bool IsLinkSelected(const CString& strDestId, const CString& strSourceId) const;
    void RemoveLinkSelection(const CString& strDestId, const CString& strSourceId);
    void ClearLinkSelection();
    void SelectAllLinks(bool bSelect);
    // Destination entries of the link selection.
    int CountSelectedLinkDests() const { return static_cast<int>(m_selectedLinks.size()); }

    // ---- attribute selection list ----

    void AddSelectedAttr(const CString& strId);
    bool IsSelectedAttr(const CString& strId) const;
    void RemoveSelectedAttr(const CString& strId);
    void ClearSelectedAttrs();
    const CZTStringArray& GetSelectedAttrs() const { return m_selectedAttrs; }

    // ---- hit test and deletion ----

    // Toggles the selection of every link that meets the rectangle (after
    // clearing the selection unless bAdd) and lets the windows select the
    // link's rows.
    void HitTestLinks(const CRect& rect, bool bAdd);
    // Whether the link's last geometry meets the rectangle.
    static bool IsLinkHit(const CMapFlow& link, const CRect& rect);
    // Asks, then deletes the selected windows and links (sources, whole
    // operations or conversion to custom code, by the user's answers).
    void DeleteSelection();
    // Deletes the operation writing the destination after the user's yes;
    // true after a yes.
    bool DeleteOperationOfDest(const CString& strDestId);

protected:
    // The hooks the canvas view answers with its windows.
    virtual CMapwrightDoc* GetCanvasDocument();
    virtual CWnd* GetMessageParent() { return nullptr; }
    virtual void InvalidateCanvas() {}
    virtual int CountSelectedWindows() { return 0; }
    // Removes the selected windows whose variables the document removes.
    virtual void DeleteSelectedWindows() {}
    // The source window selects the source row; the destination window the
    // destination row (adding to its selection when both are one window).
    virtual void SelectLinkRows(const CMapFlow& /*link*/) {}
    virtual void NotifyOtherViews(int /*nKind*/, int /*nNumber*/, const CString& /*strText*/) {}
    virtual void SelectAttribute(const CString& /*strId*/) {}

    void AddLinkFor(const CString& strSourceId, const CString& strDestId, bool bReuse);

    std::map<CString, CRowAnchor> m_anchors;
    std::vector<std::unique_ptr<CMapFlow>> m_links;
    // Destination identifier -> the sources of its selected links; an entry
    // without a list selects the destination as a whole.
    std::map<CString, std::unique_ptr<CZTStringArray>> m_selectedLinks;
    CZTStringArray m_selectedAttrs;
};

} // namespace mapwright
