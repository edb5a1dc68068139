/*
 * Paints a plain background view, and gives a splitter the means to hide one pane and bring it
 * back. Hiding lowers the row or column count and keeps the pane in m_pHiddenPane, which rows and
 * columns share, so a second hide fails until the first pane is shown again.
 */
#include <mapwrightapp/csmallwnds.h>

#include <afx/cdc.h>

namespace mapwright {

IMPLEMENT_DYNCREATE(CMapwrightView, CView)

BEGIN_MESSAGE_MAP(CMapwrightView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMapwrightView::CMapwrightView() = default;

CMapwrightView::~CMapwrightView() = default;

void CMapwrightView::OnDraw(CDC* /*pDC*/) {}

BOOL CMapwrightView::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}

CZtSplitter::CZtSplitter() = default;

CZtSplitter::~CZtSplitter() = default;

bool CZtSplitter::HideRow(int nRow, int nCol)
{
    if (m_pHiddenPane != nullptr || nRow < 0 || nCol < 0 || nRow >= m_nRows || nCol >= m_nCols)
        return false;
    CWnd* pPane = GetPane(nRow, nCol);
    if (pPane == nullptr)
        return false;
    m_pHiddenPane = pPane;
    pPane->ShowWindow(SW_HIDE);
    --m_nRows;
    RecalcLayout();
    return true;
}

void CZtSplitter::ShowRow(int nRow, int nCol)
{
    // nRow may equal m_nRows, as the hidden row has left the count: of 2 rows 1 remains, and
    // ShowRow(1, 0) passes.
    if (m_pHiddenPane == nullptr || nRow < 0 || nCol < 0 || nRow > m_nRows || nCol >= m_nCols)
        return;
    ++m_nRows;
    m_pHiddenPane->SetDlgCtrlID(IdFromRowCol(nRow, nCol));
    m_pHiddenPane->ShowWindow(SW_SHOW);
    m_pHiddenPane = nullptr;
    RecalcLayout();
}

bool CZtSplitter::HideColumn(int nRow, int nCol)
{
    if (m_pHiddenPane != nullptr || nRow < 0 || nCol < 0 || nRow >= m_nRows || nCol >= m_nCols)
        return false;
    CWnd* pPane = GetPane(nRow, nCol);
    if (pPane == nullptr)
        return false;
    // The layout covers only the first m_nCols columns, so hiding the first pane moves its
    // neighbour there by swapping control ids.
    if (nRow == 0 && nCol == 0) {
        // The right pane takes the first place of the layout.
        if (CWnd* pRight = GetPane(0, 1)) {
            pRight->SetDlgCtrlID(IdFromRowCol(0, 0));
            pPane->SetDlgCtrlID(IdFromRowCol(0, 1));
        }
        m_bPanesSwapped = true;
    } else {
        m_bPanesSwapped = false;
    }
    m_pHiddenPane = pPane;
    pPane->ShowWindow(SW_HIDE);
    --m_nCols;
    RecalcLayout();
    return true;
}

void CZtSplitter::ShowColumn(int nRow, int nCol)
{
    if (m_pHiddenPane == nullptr || nRow < 0 || nCol < 0 || nRow >= m_nRows || nCol > m_nCols)
        return;
    // The partner must be found and moved before the hidden pane takes the id for (0, 0), or
    // GetPane could return the hidden pane itself.
    if (m_bPanesSwapped) {
        if (CWnd* pPartner = GetPane(0, 0))
            pPartner->SetDlgCtrlID(IdFromRowCol(0, 1));
        m_pHiddenPane->SetDlgCtrlID(IdFromRowCol(0, 0));
        m_bPanesSwapped = false;
    }
    ++m_nCols;
    m_pHiddenPane->SetDlgCtrlID(IdFromRowCol(nRow, nCol));
    m_pHiddenPane->ShowWindow(SW_SHOW);
    m_pHiddenPane = nullptr;
    RecalcLayout();
}

} // namespace mapwright
