// The printer-page arithmetic of a diagram: the printable size of a page and
// the number of pages a diagram's extent takes.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

namespace flowwright {

// A paper and its margins in thousandths of an inch, as a printer reports
// them; the default is the paper taken without a printer: 8.5 by 11 inches
// with margins of half an inch.
struct CPaperSize {
    long nWidth = 8500;
    long nHeight = 11000;
    long nLeft = 500;
    long nRight = 500;
    long nTop = 500;
    long nBottom = 500;
};

// The printable size of a page in inches. With a printer's paper (pPrinter
// not null) a width of 0 or less, or a height of 0 or less, falls back to
// the default paper and margins; without one the default paper is taken
// (7.5 by 10 inches printable).
FLOWWRIGHTDIAGRAM_EXPORT void GetPrintablePageSize(const CPaperSize* pPrinter, double& dWidth, double& dHeight);

// The pages an extent takes: the whole pages it fills, one more when the
// rest exceeds a thousandth of an inch, at least 1. A page size of 0 or less
// gives 1.
FLOWWRIGHTDIAGRAM_EXPORT int PagesForExtent(double dExtent, double dPage);

} // namespace flowwright
