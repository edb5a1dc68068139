// The comment pane's printing (see ctextviews.h): the text inside half an
// inch of margin on each side of the page, its lines wrapped at word
// boundaries to the margin's width (a word wider than the whole width is
// cut), as many lines a page as the height between the margins holds.
#include <mapwrightclassicapp/ctextviews.h>

#include <afx/cdc.h>
#include <afx/cprintinfo.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace mapwrightclassic {

namespace {

// The line cut into pieces no wider than nWidth, at blanks where it can.
QStringList Wrap(const QString& line, const QFontMetrics& fm, int nWidth)
{
    QStringList pieces;
    QString rest = line;
    while (fm.horizontalAdvance(rest) > nWidth && rest.size() > 1) {
        // The longest head that fits, then back to its last blank.
        int n = 1;
        while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= nWidth)
            ++n;
        const int nBlank = rest.left(n + 1).lastIndexOf(QLatin1Char(' '));
        if (nBlank > 0)
            n = nBlank;
        pieces.push_back(rest.left(n));
        rest = rest.mid(n);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    pieces.push_back(rest);
    return pieces;
}

} // namespace

CRect CVwComment::PrintArea(CDC* pDC, const CRect& printable)
{
    CRect area = printable;
    // Half the device's pixels per inch, across and down.
    area.DeflateRect(pDC->GetDeviceCaps(LOGPIXELSX) / 2, pDC->GetDeviceCaps(LOGPIXELSY) / 2);
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    return area;
}

void CVwComment::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_printed.clear();
    m_nPageLines = 1;
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (pPainter == nullptr)
        return;
    const CRect area = PrintArea(pDC, CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES)));
    const QFontMetrics fm(GetWidget() != nullptr ? GetWidget()->font() : QFont(), pPainter->device());
    CString text;
    GetWindowText(text);
    for (QString line : QString::fromUtf8(static_cast<LPCTSTR>(text)).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (const QString& piece : Wrap(line, fm, std::max<int>(1, area.Width())))
            m_printed.emplace_back(piece.toUtf8().constData());
    }
    m_nPageLines = std::max(1, area.Height() / std::max(1, fm.lineSpacing()));
    const size_t nPages =
        (m_printed.size() + static_cast<size_t>(m_nPageLines) - 1) / static_cast<size_t>(m_nPageLines);
    pInfo->SetMaxPage(static_cast<UINT>(std::max<size_t>(1, nPages)));
}

void CVwComment::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (pPainter == nullptr)
        return;
    // The page's rectangle narrowed before the lines are laid in it.
    pInfo->m_rectDraw = PrintArea(pDC, pInfo->m_rectDraw);
    const CRect& area = pInfo->m_rectDraw;
    const QFont font = GetWidget() != nullptr ? GetWidget()->font() : QFont();
    const QFontMetrics fm(font, pPainter->device());
    pPainter->save();
    pPainter->setFont(font);
    pPainter->setPen(Qt::black);
    pPainter->setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
    const size_t nFirst = static_cast<size_t>(pInfo->m_nCurPage - 1) * static_cast<size_t>(m_nPageLines);
    for (size_t i = nFirst; i < m_printed.size() && i < nFirst + static_cast<size_t>(m_nPageLines); ++i) {
        const int y = area.top + static_cast<int>(i - nFirst) * fm.lineSpacing() + fm.ascent();
        pPainter->drawText(QPoint(area.left, y), QString::fromUtf8(static_cast<LPCTSTR>(m_printed[i])));
    }
    pPainter->restore();
}

void CVwComment::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_printed.clear();
}

} // namespace mapwrightclassic
