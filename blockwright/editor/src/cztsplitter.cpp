/*
 * Hides one pane of a static splitter and later brings it back by lowering and raising the row
 * count around RecalcLayout. One pane can be hidden at a time, and m_pHiddenPane holds it until
 * ShowPane.
 */
#include <blockwright/cztsplitter.h>

namespace blockwright {

IMPLEMENT_DYNAMIC(CZtSplitter, CSplitterWnd)

CZtSplitter::CZtSplitter() = default;
CZtSplitter::~CZtSplitter() = default;

bool CZtSplitter::HidePane(int nRow, int nCol)
{
    if (m_pHiddenPane != nullptr || nRow < 0 || nCol < 0 || nRow >= m_nRows || nCol >= m_nCols)
        return false;
    CWnd* pPane = GetPane(nRow, nCol);
    if (pPane == nullptr)
        return false;
    if (nRow == 0 && nCol == 0) {
        // The lower pane takes id (0, 0), so the one remaining row still finds a pane there.
        if (CWnd* pBelow = GetPane(1, 0)) {
            pBelow->SetDlgCtrlID(IdFromRowCol(0, 0));
            pPane->SetDlgCtrlID(IdFromRowCol(1, 0));
            m_bIdsExchanged = true;
        }
    }
    m_pHiddenPane = pPane;
    pPane->ShowWindow(SW_HIDE);
    --m_nRows;
    RecalcLayout();
    return true;
}

void CZtSplitter::ShowPane(int nRow, int nCol)
{
    // The row may equal m_nRows, since hiding already lowered the count.
    if (m_pHiddenPane == nullptr || nRow < 0 || nCol < 0 || nRow > m_nRows || nCol >= m_nCols)
        return;
    if (m_bIdsExchanged) {
        if (CWnd* pFirst = GetPane(0, 0))
            pFirst->SetDlgCtrlID(IdFromRowCol(1, 0));
        m_bIdsExchanged = false;
    }
    ++m_nRows;
    m_pHiddenPane->SetDlgCtrlID(IdFromRowCol(nRow, nCol));
    m_pHiddenPane->ShowWindow(SW_SHOW);
    m_pHiddenPane = nullptr;
    RecalcLayout();
}

} // namespace blockwright
