// CView: a window showing a document inside a frame. OnDraw paints it (from
// WM_PAINT through a CPaintDC prepared by OnPrepareDC); OnInitialUpdate and
// OnUpdate follow the document. A view deletes itself when its window goes.
// Printing: OnFilePrint and OnFilePrintPreview (map ID_FILE_PRINT,
// ID_FILE_PRINT_DIRECT and ID_FILE_PRINT_PREVIEW to them) call
// OnPreparePrinting, OnBeginPrinting, then for each page OnPrepareDC and
// OnPrint, and OnEndPrinting, on a QPrinter.
#pragma once

#include <afx/cwnd.h>

class CDocument;
class CFrameWnd;
class CPrintInfo;
class COleDataObject;

class PLATFORMUI_EXPORT CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnDraw(CDC* pDC) = 0;

    // Sets up the DC before drawing: the screen (pInfo null) or a printed page.
    // The default prints one page when the page count is not known.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Printing. OnPreparePrinting calls DoPreparePrinting (the print dialog,
    // or none for direct printing and preview); FALSE cancels the job.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo); // default: OnDraw
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // Drag and drop through a COleDropTarget registered with the view: the
    // target's defaults call these. The defaults refuse the data.
    virtual DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);
    virtual DWORD OnDropEx(COleDataObject* pDataObject, DWORD dropDefault, DWORD dropList, CPoint point);

    // Command handlers for the derived view's message map.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

protected:
    CView();
    ~CView() override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

private:
    // Runs the page loop of pInfo on its printer; FALSE when the printer could not start.
    BOOL PrintPages(CPrintInfo* pInfo);
    friend class CPrintPreviewWnd;
};
