// CDiagView: the mapping canvas: a scroll view of 1500 x 3000 pixels with
// one business-object grid window per map variable and, drawn between the
// grids' rows, one link per source path of every operation. It answers the
// document's hints by making and removing windows and links, takes business
// objects dropped or pasted as repository-object records, and runs the
// commands of the map workspace (select all, delete, paste, filters,
// breakpoints).
#pragma once

#include <mapwrightdoc/mapwrightmsgs.h>
#include <mapwrightcanvas/clinkcanvas.h>
#include <mapwrightcanvas/mapwrightcanvas_export.h>

#include <mapwrightui/cbusobjwnd.h>

#include <afx/afxole.h>
#include <afx/cgdiobject.h>
#include <afx/cscrollview.h>

#include <map>
#include <memory>

class CBusObjBase;
class CCmdUI;

namespace mapwright {

class MAPWRIGHTCANVAS_EXPORT CDiagView : public CScrollView, public CLinkCanvas, public CBusObjCanvas {
    DECLARE_DYNCREATE(CDiagView)
public:
    CDiagView();
    ~CDiagView() override;

    // The canvas's extent.
    static constexpr int kCanvasWidth = 1500;
    static constexpr int kCanvasHeight = 3000;

    // ---- windows ----

    // Moves a stored rectangle into the canvas before its window is made.
    static void CorrectVarRect(RECT& rect);
    // The position for the next window of a cascade; the cascade moves on by
    // 30 in x and y, x going back to 0 at 1471 and y at 2971.
    static CPoint TakeCascadePosition(CPoint& next);
    void CreateBusObjWindows();
    void ResetCanvas();
    void SaveWindowRects();
    void RebuildCanvas(bool bRelinkOnly);
    void AutoPlaceWindow(CBusObjWnd* pWnd);
    void AutoPlaceWindows();
    // Where the destinations of a loaded map begin at the least: right of
    // the column the sources to be placed take (0 without such sources).
    // A view on a hidden tab has no width yet to halve.
    int SourceColumnWidth();
    // The right edge of the placed source windows (client coordinates), 0
    // without any.
    int PlacedSourcesRight();
    // The cascades of a fresh placement in a client area: sources from the
    // left edge, destinations from the middle (right of the sources),
    // temporaries from a third of the way in.
    void StartPlacement(const CRect& client);
    bool CreateWindowForVar(const CString& strVarName);
    bool DestroyWindowForVar(const CString& strVarName);
    CBusObjWnd* GetBusObjWnd(const CString& strVarName) const;
    bool HasBusObjWnd(const CString& strVarName) const { return GetBusObjWnd(strVarName) != nullptr; }
    int GetBusObjWndCount() const { return static_cast<int>(m_busObjWnds.size()); }

    // ---- anchors and links ----

    bool GetVisibleRowRange(CBusObjWnd* pWnd, ROWCOL& nFirst, ROWCOL& nLast);
    bool ComputeRowAnchors(CBusObjWnd* pWnd, ROWCOL nRow, CPoint& ptLeft, CPoint& ptRight);
    void RegisterVisibleRows(CBusObjWnd* pWnd);
    void UpdateAnchors(CBusObjWnd* pWnd) override;
    void UpdateAllAnchors();
    void RefreshWindowLinks(CBusObjWnd* pWnd) override;
    void BuildAllLinks();
    void BuildLinksForWindow(CBusObjWnd* pWnd);
    void AddLinksForWindow(CBusObjWnd* pWnd);

    // ---- adding business objects ----

    // The business object name of a repository-object record: only a record
    // of at least 340 bytes, of kind 17 and with a name ended inside its
    // field; its address field is never read.
    static bool ReadBusObjRecord(HGLOBAL hRecord, CString& strName);
    // 1 source, 2 destination; 0 chooses by the point (right of the middle: destination).
    bool AddBusObjAt(const CString& strType, CPoint point, int nRole);
    bool AddBusObjWindow(const CString& strType, int nRole, int x, int y);
    // Takes the business object of a record dropped or pasted at the point.
    bool DropBusObjRecord(HGLOBAL hRecord, CPoint point, int nRole, bool bPasted);
    bool PasteBusObj(int nRole);
    bool CanPaste();

    void SelectAttribute(const CString& strId) override;
    void NotifyOtherViews(int nKind, int nNumber, const CString& strText) override;
    int GetFilterMode() const { return m_nFilterMode; }
    void SetFilterMode(int nMode);

    // ---- what the grids ask ----

    void SetWindowsSelected(BOOL bSelected) override;
    void SelectAllLinks(BOOL bSelect) override;
    void RepaintCanvas() override;
    void InvalidateWindowArea(CBusObjWnd* pWnd) override;
    int CollectSelectedAttrs() override;
    const CStringArray& GetSelectedAttrs() const override;
    void ClearSelectedAttrs() override;
    BOOL IsSelectedAttr(const CString& strId) const override;
    void AddLinksForOperation(COperationBase* pOperation) override;
    void RemoveLinksOfOperation(COperationBase* pOperation) override;
    BOOL DeleteOperationOfDest(const CString& strDest) override;

    // ---- the framework's side ----

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // Paints the background, the middle line, the captions and the links.
    void PaintCanvas(CDC* pDC);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

protected:
    // The window of a variable's kind (null for a variable of no kind).
    virtual CBusObjWnd* MakeGridWindow(CBusObjBase* pVariable);

    CWnd* GetMessageParent() override { return this; }
    void InvalidateCanvas() override;
    int CountSelectedWindows() override;
    void DeleteSelectedWindows() override;
    void SelectLinkRows(const CMapFlow& link) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnPasteSource();
    afx_msg void OnPasteDestination();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnFilterAll();
    afx_msg void OnFilterMapped();
    afx_msg void OnFilterUnmapped();
    afx_msg void OnUpdateFilterAll(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFilterMapped(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFilterUnmapped(CCmdUI* pCmdUI);
    afx_msg void OnToggleBreakpoint();
    afx_msg void OnUpdateToggleBreakpoint(CCmdUI* pCmdUI);
    afx_msg LRESULT OnRefreshMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectAttributeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkspaceShown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CBusObjWnd* FocusedWindow();
    CBusObjWnd* CreateWindowOfVariable(CBusObjBase* pVariable);

    COleDropTarget m_dropTarget;
    int m_nFilterMode = 0;
    // Owned; keyed by the variable name.
    std::map<CString, std::unique_ptr<CBusObjWnd>> m_busObjWnds;
    CPen m_separatorPen;
    CPoint m_nextSrcPos;
    CPoint m_nextDestPos;
    CPoint m_nextTmpPos;
    CFont m_captionFont;
    CString m_strSrcCaption;
    CString m_strDestCaption;
};

} // namespace mapwright
