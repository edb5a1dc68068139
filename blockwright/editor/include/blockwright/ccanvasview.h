// CCanvasView: the lower pane of the Graphical tab, where one code unit of
// the activity is drawn and edited. Every object of the code unit is a
// canvas control (CGraphicalCtrl), an item of the view's one scene: the view
// paints the background and the items, hands its mouse messages to the item
// under the pointer (or the one that has the button) and its keys to the
// control that has the focus, and keeps the controls by object id, the
// selection, the zoom, the scrolling extent, the drop target for library
// items and links, and the clipboard commands. No control is a window; the
// one in-place edit open at a time is. Every change of the model goes
// through the document.
//
// Coordinates: the model keeps positions at 100 %. A control stands at its
// object's position times the zoom, less the scroll position; a control the
// user moves writes its position back at 100 %, so zooming never changes
// what is saved.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/afxole.h>
#include <afx/cscrollview.h>
#include <afx/cstringarray.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blockwright {

class CActivityDoc;
class CActivityObject;
class CCtrlScene;
class CGraphicalCtrl;
class CObjCodeUnit;

class BLOCKWRIGHTEDITOR_EXPORT CCanvasView : public CScrollView {
    DECLARE_DYNCREATE(CCanvasView)
public:
    // The canvas at 100 %.
    static constexpr int CANVAS_WIDTH = 1500;
    static constexpr int CANVAS_HEIGHT = 3000;
    // Where objects without a position are stacked.
    static constexpr int FIRST_FREE_Y = 10;

    CCanvasView();
    ~CCanvasView() override;

    CActivityDoc* GetActivityDoc() const;
    int GetZoom() const { return m_nZoom; }
    const CString& GetCodeUnitId() const { return m_strCodeUnitId; }
    // The control of an object id, or null.
    CGraphicalCtrl* FindCtrl(const CString& strId) const;
    const CStringArray& GetSelection() const { return m_arrSelection; }
    // The canvas extent at the current zoom.
    CSize GetCanvasExtent() const;

    // Showing code units.
    bool ShowCodeUnit(CObjCodeUnit* pCodeUnit);
    bool RefreshCodeUnit();
    bool CreateCtrlForObject(CActivityObject* pObject);

    // Selection. Mode 1 adds to the selection; 0 adds while Ctrl is held,
    // else replaces it; any other mode replaces it.
    bool SelectCtrl(CGraphicalCtrl* pCtrl, int nMode, bool bShowProperties);
    void DeselectAll();
    // Controls inside the rectangle (client coordinates), links crossing it.
    void SelectInRect(const CRect& rect);
    void SelectAll();
    void SelectNextCtrl();
    // An arrow key moves the selection by 2 pixels.
    void MoveSelection(UINT nKey);

    // Deleting and the clipboard.
    bool CanDeleteSelection() const;
    void DeleteSelection();
    bool CanCollectSelection() const;
    bool ExportSelection(CString& strXml);
    bool CopySelection();
    bool CutSelection();
    bool CanPaste() const;
    bool PasteFromClipboard();
    bool AddSelectionToCollection();

    // Creating objects at a client point; the new object, or null.
    CActivityObject* NewConstantAt(POINT point);
    CActivityObject* NewNoteAt(int nNoteKind, POINT point);
    CActivityObject* NewBlockAt(const CString& strBlockPath, POINT point);
    CActivityObject* NewVariablePortAt(int nType, int nSubCode, const CString& strText, POINT point);
    // Links an output to an input (object ids); the new link's id, or empty.
    CString CreateLink(const CString& strFromId, const CString& strToId);

    // What a drop of the canvas payload does at a client point; false for a
    // payload that does not parse, an item the canvas does not take, or one
    // the document refused.
    bool DropPayload(HGLOBAL hPayload, CPoint point);
    // Drags the selected objects (their XML, as a collection does) to another
    // canvas of this or another editor process; the drop effect.
    DROPEFFECT DragSelection();

    // A canvas point (client coordinates) at 100 % and back.
    CPoint ClientToModel(POINT point) const;
    CPoint ModelToClient(POINT point) const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;
    void OnDragLeave() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The controls (items) the view shows, of every level, and the child
    // windows it has (scroll bars and the in-place edit while one is open).
    int GetItemCount() const;
    int GetChildWindowCount() const;
    // The view takes the keyboard itself: no control has it any more (as
    // the focus moved from a control's window to the view's).
    CWnd* SetFocus();

protected:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDelete();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnSelectAll();
    afx_msg void OnCopy();
    afx_msg void OnCut();
    afx_msg void OnUpdateCollect(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnAddToCollection();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnDebugCodeUnitId();
    afx_msg void OnDebugSelection();
    afx_msg void OnDebugChildCtrls();
    afx_msg LRESULT OnLinkDrop(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLinkDragOver(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCtrlMoved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCtrlFocused(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRedrawCtrl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCtrlDblClk(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetModified(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewObjectAt(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLinkSourceType(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCtrlDestroyed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Band;
    // Keeps a control the view made, and its parameters, by id.
    CGraphicalCtrl* Enter(std::unique_ptr<CGraphicalCtrl> pCtrl, const CString& strId);
    bool AddLinkCtrl(CActivityObject* pLink);
    // Moves a control to a 100 % origin; its object follows.
    void MoveCtrlTo(CGraphicalCtrl* pCtrl, CPoint origin);
    // Pushes a control back inside the canvas.
    void KeepInCanvas(const CString& strId);
    void ForgetCtrl(const CString& strId);
    void DestroyCtrl(const CString& strId);
    void DestroyAllCtrls();
    void ShowProperties(CGraphicalCtrl* pCtrl);
    void RedrawCtrlArea(CGraphicalCtrl* pCtrl);
    void UpdateScrollSizes();

    // Where the debug displays go: the client point (2, 2) on the screen;
    // false outside the session's debug mode.
    bool DebugDisplayPoint(CPoint& point) const;
    // Whether the control is a parameter or a link, which the view neither
    // moves nor selects on its own.
    static bool IsParam(const CGraphicalCtrl* pCtrl);
    static bool IsLink(const CGraphicalCtrl* pCtrl);
    bool IsShown(const CGraphicalCtrl* pCtrl) const;

    COleDropTarget m_dropTarget;
    CCtrlScene* m_pScene = nullptr;        // owned by the view's widget
    CGraphicalCtrl* m_pDragCtrl = nullptr; // the control a drag is over

    CString m_strCodeUnitId;
    std::map<CString, CGraphicalCtrl*> m_mapCtrls;
    std::map<CString, std::unique_ptr<CGraphicalCtrl>> m_ownedCtrls; // the top-level controls
    int m_nZoom = 100;
    bool m_bScrolling = false;
    bool m_bZooming = false;
    bool m_bPlacing = false;
    bool m_bClearing = false;     // every control is going
    bool m_bDropAccepted = false; // the payload of the drag over the view is one it takes
    std::string m_enterPayload;   // that payload's block, as read when the drag entered
    CStringArray m_arrSelection;
    int m_nNextFreeY = FIRST_FREE_Y;
    std::unique_ptr<Band> m_pBand;
};

} // namespace blockwright
