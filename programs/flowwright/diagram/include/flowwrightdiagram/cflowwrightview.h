// CFlowwrightView: the view of a diagram window; CFlowwrightViewport: the
// diagram kit's viewport inside it, filling its window, on the document's
// model. The viewport copies the grid and page settings between model and
// screen, sizes the diagram in printer pages and finds the component under
// a point; the view ties it to the frame: creation, sizing, printing with
// the window title, command routing, and the node-property, find-dialog and
// help bookkeeping when a diagram window is activated.
#pragma once

#include <flowwrightdiagram/diagrampages.h>
#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cview.h>
#include <diagramkit/odviewport.h>

#include <optional>

class CODComponent;

namespace flowwright {

class CFlowwrightDoc;
class CFlowwrightModel;

class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightViewport : public CODViewport {
    DECLARE_DYNCREATE(CFlowwrightViewport)
public:
    CFlowwrightViewport();
    ~CFlowwrightViewport() override;

    // The program's controller (CFlowwrightController).
    CODController* CreateController() override;
    // The kit's initial update, then the model's settings.
    void OnInitialUpdate() override;

    CFlowwrightModel* GetFlowwrightModel() const;
    // Grid, snap, page bounds and grid colour from the model; spacings in
    // inches that are above 0 become the viewport's.
    void ApplyModelSettings();
    // The reverse, before the diagram is stored.
    void StoreSettingsInModel();

    // The printer's paper, when one is set up (none: the default page).
    void SetPrinterPaper(const std::optional<CPaperSize>& paper) { m_printerPaper = paper; }
    // The printable page in inches (7.5 by 10 without a printer).
    void GetPrintablePageSize(double& dWidth, double& dHeight) const;
    // Sizes the diagram in whole pages: one page without a question, or the
    // pages the diagram-size dialog gives (read only for a read-only
    // model); false when the dialog was cancelled.
    bool SetDiagramSize(bool bSinglePage);

    // The component that answers a click at the logical point: the topmost
    // one under it that is selectable (or lies in an interactive model's
    // top level); a label only when it and the model are selectable.
    CODComponent* ComponentAt(CPoint ptLogical);

protected:
    // The viewport is part of its view: focus here keeps that view active.
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    std::optional<CPaperSize> m_printerPaper;
};

class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightView : public CView {
    DECLARE_DYNCREATE(CFlowwrightView)
public:
    // Posted by a diagram view to itself to refresh the node-property dialog.
    static constexpr UINT kRefreshNodePropertyMessage = 1036;

    CFlowwrightView();
    ~CFlowwrightView() override;

    CFlowwrightDoc* GetDocument() const;
    // The embedded viewport; null before the window is made or after it went.
    CFlowwrightViewport* GetViewport() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The viewport prints the page; the document's title goes over it in green.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnRefreshNodeProperty(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFlowwrightViewport* m_pViewport = nullptr; // a child window; deletes itself with it
    HWND m_hViewport = nullptr;
    bool m_bRetryPending = false; // a refresh waits for the controller
};

} // namespace flowwright
