// CGridWnd: a grid in a child window (Create, or SubclassDlgItem/DDX_Control
// on a dialog's control; a template's "GridWnd" control is a grid already). CGridView: a grid as a document view.
#pragma once

#include <gridkit/cgridcore.h>
#include <afx/cview.h>

class PLATFORMUI_EXPORT CGridWnd : public CWnd, public CGridCore {
    DECLARE_DYNCREATE(CGridWnd)
public:
    CGridWnd();
    ~CGridWnd() override;
    // Creates the window and its table, then runs OnGridInitialUpdate.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's control nID as the grid's window.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Runs OnGridInitialUpdate once (Create and SubclassDlgItem call it).
    void Initialize();
    CWnd* GridWnd() override { return this; }

    // Prints the grid as CGridView does (the print header line, the header
    // row on every page, the rows over the pages) after the print question
    // (AfxAskPrinter: the print dialog, whose PDF choice writes the file);
    // strDocName names the job. FALSE when the question was cancelled or
    // the printer could not be drawn on.
    BOOL PrintGrid(const CString& strDocName = CString(), BOOL bLandscape = FALSE);

protected:
    // Builds the grid when the object takes over a window (DDX_Control too).
    void PreSubclassWindow() override;

private:
    BOOL m_bCreating = FALSE;
};

class PLATFORMUI_EXPORT CGridView : public CView, public CGridCore {
    DECLARE_DYNCREATE(CGridView)
public:
    CGridView();
    ~CGridView() override;
    // Builds the table the first time, then OnGridInitialUpdate.
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CWnd* GridWnd() override { return this; }

    // Printing through the grid's own (CGridCore's OnGrid... members), in
    // landscape when asked.
    void SetPrintLandscape(BOOL bLandscape) { m_bPrintLandscape = bLandscape; }
    BOOL IsPrintLandscape() const { return m_bPrintLandscape; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

private:
    BOOL m_bPrintLandscape = FALSE;
};
