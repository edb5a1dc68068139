// CGridView's printing: the grid's rows in pages onto the printer the view's
// printing chose, the header row repeated on every page.
#include <gridkit/cgridwnd.h>

#include <afx/cdc.h>
#include <afx/cprintinfo.h>

#include "qtconv_p.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The grid's columns and rows as printed: hidden ones are left out.
int PrintedWidth(CGridCore& grid)
{
    int nWidth = 0;
    for (ROWCOL c = 0; c <= grid.GetColCount(); ++c)
        if (!grid.IsColHidden(c))
            nWidth += grid.GetColWidth(c);
    // OnBeginPrinting divides by this width, so it must not be 0 when all columns are hidden.
    return std::max(nWidth, 1);
}

int PrintRowHeight(CGridCore& grid, ROWCOL nRow)
{
    return std::max(grid.GetRowHeight(nRow), 1);
}

} // namespace

BOOL CGridView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    // Set before OnBeginPrinting reads the page's width and height, which depend on the
    // orientation.
    if (QPrinter* printer = pInfo->GetPrinter())
        printer->setPageOrientation(m_bPrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return TRUE;
}

void CGridView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    const int nPageWidth = pDC->GetDeviceCaps(HORZRES);
    const int nPageHeight = pDC->GetDeviceCaps(VERTRES);
    // The columns always fill the page's width: a page 4800 units wide and columns of 960 in total
    // give a scale of 5, and a wide grid gets a scale below 1.
    m_dPrintScale = static_cast<double>(nPageWidth) / PrintedWidth(*this);
    // Rows of the default height decide the page count; taller rows end a
    // page early (OnPrint stops at the page's bottom).
    const int nHeader = static_cast<int>(PrintRowHeight(*this, 0) * m_dPrintScale);
    // The title line, if there is one, takes as much height as the header row.
    const int nTitle = m_strPrintHeader.IsEmpty() ? 0 : nHeader;
    const int nRow = std::max(1, static_cast<int>(GetDefaultRowHeight() * m_dPrintScale));
    // With a page height of 6600 and header, title and rows of 100 each, 64 rows go on a page. At
    // least one row is counted, so the division below never has 0 under it.
    m_nPrintRowsPerPage = static_cast<ROWCOL>(std::max(1, (nPageHeight - nHeader - nTitle) / nRow));
    const ROWCOL nRows = GetRowCount();
    // Rounds up: 130 rows at 64 a page give (130 + 63) / 64 = 3 pages. An empty grid still prints
    // one page with its header.
    pInfo->SetMaxPage(std::max<UINT>(1, (nRows + m_nPrintRowsPerPage - 1) / m_nPrintRowsPerPage));
}

void CGridView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* painter = pDC->GetPainter();
    if (painter == nullptr)
        return;
    const int nPageHeight = pDC->GetDeviceCaps(VERTRES);
    const double scale = m_dPrintScale;
    painter->save();
    QFont font = painter->font();
    // The screen's point sizes, scaled with the columns.
    font.setPixelSize(std::max(1, static_cast<int>(9 * scale)));
    painter->setFont(font);
    int y = 0;
    // Draws one row at the current y and then moves y down by its height, so calls have to come in
    // page order. Column 0, the row header, is printed like the others.
    auto drawRow = [&](ROWCOL nRow) {
        const int nHeight = static_cast<int>(PrintRowHeight(*this, nRow) * scale);
        int x = 0;
        for (ROWCOL c = 0; c <= GetColCount(); ++c) {
            if (IsColHidden(c))
                continue;
            const int nWidth = static_cast<int>(GetColWidth(c) * scale);
            const QRect cell(x, y, nWidth, nHeight);
            painter->drawRect(cell);
            CGridRange covered;
            const bool bCovered = nRow > 0 && c > 0 && GetCoveredCellsRowCol(nRow, c, covered);
            // Of the rows of a covered range, the top one prints its text and the lower ones print
            // just their boxes.
            if (!bCovered || covered.top == nRow) {
                const CString strText =
                    nRow == 0 || c == 0 ? CString(GetValueRowCol(nRow, c)) : GetDisplayTextRowCol(nRow, c);
                // A value that begins with "#BMP(" is not printed as text; the cell keeps its
                // frame.
                if (!strText.IsEmpty() && strText.Left(5) != "#BMP(")
                    painter->drawText(cell.adjusted(nWidth > 8 ? 4 : 0, 0, 0, 0),
                                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, afxui::QText(strText));
            }
            x += nWidth;
        }
        y += nHeight;
    };
    if (!m_strPrintHeader.IsEmpty()) {
        const int nHeight = static_cast<int>(PrintRowHeight(*this, 0) * scale);
        painter->drawText(QRect(0, 0, static_cast<int>(PrintedWidth(*this) * scale), nHeight),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, afxui::QText(m_strPrintHeader));
        y += nHeight;
    }
    drawRow(0);
    // Pages count from 1: at 64 rows a page, page 3 starts at row 129.
    const ROWCOL nFirst = (pInfo->m_nCurPage - 1) * m_nPrintRowsPerPage + 1;
    for (ROWCOL r = nFirst; r <= GetRowCount() && r < nFirst + m_nPrintRowsPerPage; ++r) {
        if (IsRowHidden(r))
            continue;
        // Tested before drawing, so no row is cut in two by the bottom edge.
        if (y + static_cast<int>(PrintRowHeight(*this, r) * scale) > nPageHeight)
            break;
        drawRow(r);
    }
    painter->restore();
}
