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

    // Printing: the cells as the grid shows them (the header row on every
    // page, covered cells as one), the columns scaled to the page width,
    // below a header line of the print header text when there is one.
    void SetPrintLandscape(BOOL bLandscape) { m_bPrintLandscape = bLandscape; }
    BOOL IsPrintLandscape() const { return m_bPrintLandscape; }
    void SetPrintHeaderText(const CString& strText) { m_strPrintHeader = strText; }
    const CString& GetPrintHeaderText() const { return m_strPrintHeader; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

private:
    BOOL m_bPrintLandscape = FALSE;
    CString m_strPrintHeader;
    double m_dPrintScale = 1.0;
    ROWCOL m_nPrintRowsPerPage = 1;
};
