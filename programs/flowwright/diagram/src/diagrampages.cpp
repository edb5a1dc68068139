/*
 * Works out the printable area of a sheet and how many pages an extent needs along one direction.
 * Paper sizes come in thousandths of the result's unit.
 */
#include <flowwrightdiagram/diagrampages.h>

#include <cmath>

namespace flowwright {

void GetPrintablePageSize(const CPaperSize* pPrinter, double& dWidth, double& dHeight)
{
    CPaperSize paper;
    if (pPrinter != nullptr && pPrinter->nWidth > 0 && pPrinter->nHeight > 0)
        paper = *pPrinter;
    dWidth = static_cast<double>(paper.nWidth - paper.nLeft - paper.nRight) * 0.001;
    dHeight = static_cast<double>(paper.nHeight - paper.nTop - paper.nBottom) * 0.001;
}

int PagesForExtent(double dExtent, double dPage)
{
    // Written as negated comparisons so that NaN also ends here with one page.
    if (!(dPage > 0.0) || !(dExtent > 0.0) || !std::isfinite(dExtent))
        return 1;
    const double dWhole = std::floor(dExtent / dPage);
    // A count beyond any diagram's: the dialog takes at most 9 pages.
    if (dWhole > 1.0e6)
        return 1000000;
    int nPages = static_cast<int>(dWhole);
    // A remainder up to 0.001 adds no page: with pages of 10, 20.0005 needs 2 and 20.5 needs 3.
    if (dExtent - dWhole * dPage > 0.001)
        ++nPages;
    return nPages < 1 ? 1 : nPages;
}

} // namespace flowwright
