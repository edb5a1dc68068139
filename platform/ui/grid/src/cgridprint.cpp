// The grid's printing: its rows in pages onto the printer of the view that
// prints it, the header row repeated on every page below the print header
// line; and CGridView's printing, which hands on to it.
#include <gridkit/cgridwnd.h>

#include <afx/cdc.h>
#include <afx/cprintinfo.h>

#include "cgridcore_p.h"
#include "qtconv_p.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// The grid's columns and rows as printed: hidden ones are left out.
int PrintedWidth(CGridCore& grid)
{
    int nWidth = 0;
    for (ROWCOL c = 0; c <= grid.GetColCount(); ++c)
        if (!grid.IsColHidden(c))
            nWidth += grid.GetColWidth(c);
    return std::max(nWidth, 1);
}

int PrintRowHeight(CGridCore& grid, ROWCOL nRow)
{
    return std::max(grid.GetRowHeight(nRow), 1);
}

// The cells' printing font: the screen's 9 pixels, scaled with the columns.
QFont PrintCellFont(const QFont& base, double dScale)
{
    QFont font = base;
    font.setPixelSize(std::max(1, static_cast<int>(9 * dScale)));
    return font;
}

// The header line's font: the cells' font with the parts the grid's print
// header font sets; its point size as on a screen of 96 dots an inch, scaled
// with the columns.
QFont PrintHeaderFont(const QFont& cellFont, const CGridFont& header, double dScale)
{
    QFont font = cellFont;
    if (header.GetIncludeFaceName() && !header.GetFaceName().IsEmpty())
        font.setFamily(afxui::QText(header.GetFaceName()));
    if (header.GetIncludeSize() && header.GetSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(header.GetSize() * 96.0 / 72.0 * dScale)));
    if (header.GetIncludeBold())
        font.setBold(header.GetBold());
    if (header.GetIncludeItalic())
        font.setItalic(header.GetItalic());
    if (header.GetIncludeUnderline())
        font.setUnderline(header.GetUnderline());
    return font;
}

// The header line's height on the page: the header row's, or the font's
// when that is taller.
int PrintHeaderLineHeight(CGridCore& grid, const QFont& font, double dScale)
{
    const int nRow = static_cast<int>(PrintRowHeight(grid, 0) * dScale);
    return std::max(nRow, QFontMetrics(font).height() * 5 / 4);
}

} // namespace

BOOL CGridCore::IsPrinting() const
{
    return d->printing;
}

void CGridCore::SetPrintHeaderText(const CString& strText)
{
    d->printHeader = strText;
}

const CString& CGridCore::GetPrintHeaderText() const
{
    return d->printHeader;
}

void CGridCore::SetPrintHeaderFont(const CGridFont& font)
{
    d->printHeaderFont = font;
}

const CGridFont& CGridCore::GetPrintHeaderFont() const
{
    return d->printHeaderFont;
}

CString CGridCore::FormatPrintHeader(UINT nPage) const
{
    const CString& strText = d->printHeader;
    CString strResult;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        if (ch == '$' && i + 1 < strText.GetLength() && (strText[i + 1] == 'F' || strText[i + 1] == '$')) {
            if (strText[i + 1] == 'F') {
                CString strPage;
                strPage.Format("%u", nPage);
                strResult += strPage;
            } else {
                strResult += '$';
            }
            ++i;
        } else {
            strResult += ch;
        }
    }
    return strResult;
}

void CGridCore::OnGridPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC != nullptr) {
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
    }
    if (pInfo != nullptr)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= pInfo->GetMaxPage();
}

void CGridCore::OnGridBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    d->printing = true;
    const int nPageWidth = pDC->GetDeviceCaps(HORZRES);
    const int nPageHeight = pDC->GetDeviceCaps(VERTRES);
    d->printScale = static_cast<double>(nPageWidth) / PrintedWidth(*this);
    // Rows of the default height decide the page count; taller rows end a
    // page early (OnGridPrint stops at the page's bottom).
    const int nHeader = static_cast<int>(PrintRowHeight(*this, 0) * d->printScale);
    int nTitle = 0;
    if (!d->printHeader.IsEmpty()) {
        QPainter* painter = pDC->GetPainter();
        const QFont cellFont = PrintCellFont(painter != nullptr ? painter->font() : QFont(), d->printScale);
        nTitle =
            PrintHeaderLineHeight(*this, PrintHeaderFont(cellFont, d->printHeaderFont, d->printScale), d->printScale);
    }
    const int nRow = std::max(1, static_cast<int>(GetDefaultRowHeight() * d->printScale));
    d->printRowsPerPage = static_cast<ROWCOL>(std::max(1, (nPageHeight - nHeader - nTitle) / nRow));
    const ROWCOL nRows = GetRowCount();
    pInfo->SetMaxPage(std::max<UINT>(1, (nRows + d->printRowsPerPage - 1) / d->printRowsPerPage));
}

void CGridCore::OnGridPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* painter = pDC->GetPainter();
    if (painter == nullptr)
        return;
    const int nPageHeight = pDC->GetDeviceCaps(VERTRES);
    const double scale = d->printScale;
    painter->save();
    const QFont cellFont = PrintCellFont(painter->font(), scale);
    int y = 0;
    if (!d->printHeader.IsEmpty()) {
        const QFont headerFont = PrintHeaderFont(cellFont, d->printHeaderFont, scale);
        const int nHeight = PrintHeaderLineHeight(*this, headerFont, scale);
        painter->setFont(headerFont);
        painter->drawText(QRect(0, 0, static_cast<int>(PrintedWidth(*this) * scale), nHeight),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          afxui::QText(FormatPrintHeader(pInfo->m_nCurPage)));
        y += nHeight;
    }
    painter->setFont(cellFont);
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
            if (!bCovered || covered.top == nRow) {
                const CString strText =
                    nRow == 0 || c == 0 ? CString(GetValueRowCol(nRow, c)) : GetDisplayTextRowCol(nRow, c);
                if (!strText.IsEmpty() && strText.Left(5) != "#BMP(")
                    painter->drawText(cell.adjusted(nWidth > 8 ? 4 : 0, 0, 0, 0),
                                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, afxui::QText(strText));
            }
            x += nWidth;
        }
        y += nHeight;
    };
    drawRow(0);
    const ROWCOL nFirst = (pInfo->m_nCurPage - 1) * d->printRowsPerPage + 1;
    for (ROWCOL r = nFirst; r <= GetRowCount() && r < nFirst + d->printRowsPerPage; ++r) {
        if (IsRowHidden(r))
            continue;
        if (y + static_cast<int>(PrintRowHeight(*this, r) * scale) > nPageHeight)
            break;
        drawRow(r);
    }
    painter->restore();
}

void CGridCore::OnGridEndPrinting(CDC*, CPrintInfo*)
{
    d->printing = false;
}

BOOL CGridView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    if (QPrinter* printer = pInfo->GetPrinter())
        printer->setPageOrientation(m_bPrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return TRUE;
}

void CGridView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        CView::OnPrepareDC(pDC, pInfo);
    else
        OnGridPrepareDC(pDC, pInfo);
}

void CGridView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    OnGridBeginPrinting(pDC, pInfo);
}

void CGridView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    OnGridPrint(pDC, pInfo);
}

void CGridView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    OnGridEndPrinting(pDC, pInfo);
}

BOOL CGridWnd::PrintGrid(const CString& strDocName, BOOL bLandscape)
{
    CPrintInfo info;
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageOrientation(bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!strDocName.IsEmpty())
            printer->setDocName(afxui::QText(strDocName));
        info.SetPrinter(std::move(printer));
    }
    if (!AfxAskPrinter(&info, this))
        return FALSE;
    QPrinter* printer = info.GetPrinter();
    CDC dc;
    dc.m_bPrinting = TRUE;
    if (printer == nullptr || !dc.BeginPaintOn(printer))
        return FALSE;
    info.m_bContinuePrinting = TRUE;
    OnGridBeginPrinting(&dc, &info);
    bool bFirst = true;
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage) {
        OnGridPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (!bFirst)
            printer->newPage();
        bFirst = false;
        OnGridPrint(&dc, &info);
        if (info.m_nCurPage == 0xffff)
            break; // the counter would wrap
    }
    OnGridEndPrinting(&dc, &info);
    dc.ReleasePainter(); // ends the document
    return TRUE;
}
