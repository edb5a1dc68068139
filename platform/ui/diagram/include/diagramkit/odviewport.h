// CODViewport: a window-layer view that shows a model as the items of one
// graphics view (a child filling the view; no window per component), with
// the grid, the page bounds, zoom, and the conversions between device
// points, logical units and inches. It makes its controller through
// CreateController and hands the controller the view's mouse, key and
// command messages first. It draws the model into any CDC or an image and
// prints it across its pages.
#pragma once

#include <afx/cview.h>
#include <diagramkit/odmodel.h>

#include <memory>

class CODController;
class COleDropTarget;
class QGraphicsView;
class QImage;
class QWidget;
class CODCanvas;

class DIAGRAMKIT_EXPORT CODViewport : public CView, public IODModelObserver {
    DECLARE_DYNCREATE(CODViewport)
public:
    CODViewport();
    ~CODViewport() override;

    // The model shown; the viewport owns it when bOwn (else the document does).
    void SetModel(CODModel* pModel, BOOL bOwn = FALSE);
    CODModel* GetModel() const { return m_pModel; }
    CODController* GetController();
    // Makes the controller; a program's viewport makes its own.
    virtual CODController* CreateController();

    // The graphics view and the widget that takes its mouse and keys.
    QGraphicsView* GetGraphicsView() const;
    QWidget* GetCanvas() const;

    // Grid and page bounds.
    BOOL IsGridVisible() const { return m_gridVisible; }
    void SetGridVisible(BOOL b);
    BOOL IsSnapToGrid() const { return m_snap; }
    void SetSnapToGrid(BOOL b) { m_snap = b; }
    CSize GetGridSpacing() const { return m_gridSpacing; }
    void SetGridSpacing(CSize spacing);
    COLORREF GetGridColor() const { return m_gridColor; }
    void SetGridColor(COLORREF cr);
    BOOL IsPageBoundsVisible() const { return m_pageBounds; }
    void SetPageBoundsVisible(BOOL b);
    CPoint SnapToGrid(CPoint ptLogical) const;

    // Zoom in percent (10 to 800).
    int GetZoom() const { return m_zoom; }
    void SetZoom(int nPercent);
    // Coordinates: client (device) points and logical points; logical units and inches.
    CPoint DPtoLP(CPoint ptClient) const;
    CPoint LPtoDP(CPoint ptLogical) const;
    double LPtoInches(int nLogical) const;
    int InchesToLP(double inches) const;
    // Shows the logical point in the window.
    void EnsureVisible(const CRect& rectLogical);

    // Drawing: the model's components over its background into a DC (in
    // logical units as the DC maps them), or the whole model into an image
    // at the current zoom.
    void DrawModel(CDC* pDC, const CRect& rectLogical);
    void OnDraw(CDC* pDC) override;
    BOOL DrawToImage(QImage& image);
    // Redraws everything (command 32794).
    void UpdateAll();

    // Printing: one page of the model a printed page.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    void OnModelChange(CODModel* pModel, int nHint, CODComponent* pComp) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

    // The canvas's painting of background and foreground (the layer's use).
    void PaintBackground(void* pPainter, const CRect& rectLogical);
    void PaintForeground(void* pPainter);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void AttachScene();
    CODModel* m_pModel = nullptr;
    std::unique_ptr<CODModel> m_ownedModel;
    std::unique_ptr<CODController> m_pController;
    CODCanvas* m_pCanvas = nullptr; // a child widget of the view's window
    std::unique_ptr<COleDropTarget> m_dropTarget;
    BOOL m_gridVisible = TRUE;
    BOOL m_snap = FALSE;
    BOOL m_pageBounds = TRUE;
    CSize m_gridSpacing{10, 10};
    COLORREF m_gridColor = 0xD0D0D0;
    int m_zoom = 100;
};
