// CRkpPrintInfo: the state of one printout or preview of the instance tree,
// kept by the view: the page-setup record, the lengths in hundredths of an
// inch (MM_LOENGLISH, y upwards), the page area, the columns' required and
// print widths, the rows and pages, and the fitting's outcome. A preview
// repaints its pages several times: the questions of the fitting are asked
// once per job and their answers kept until the job ends.
#pragma once

#include <relkeeperview/relkeeperview_export.h>

#include <relkeepercore/crkppagesetup.h>

#include <afx/crect.h>
#include <afx/cstring.h>

#include <memory>
#include <vector>

class CFont;
class CPrintInfo;

namespace relkeeper {

struct RELKEEPERVIEW_EXPORT CRkpPrintInfo {
    CRkpPrintInfo();
    ~CRkpPrintInfo();
    CRkpPrintInfo(const CRkpPrintInfo&) = delete;
    CRkpPrintInfo& operator=(const CRkpPrintInfo&) = delete;

    // A new job starts from the record alone; the end of one frees its font
    // and keeps what it was laid out with until the next.
    void BeginJob();
    void EndJob();

    CRkpPageSetup setup;

    static constexpr int kCharHeight = 12;
    static constexpr int kIconWidth = 16;
    static constexpr int kIndentWidth = 20;
    static constexpr int kRowHeight = 16;
    int nRowHeight = kRowHeight; // one less without lines between rows

    int nLeft = 0, nRight = 0, nTop = 0, nBottom = 0; // margins
    CRect rectPage;                                   // the page area less the margins
    int nPageHeight = 0;                              // the whole page area

    std::vector<int> required; // per column: the widest text, its indent and icon
    std::vector<int> widths;   // per column: what it is printed with
    int nTreeRows = 0;
    CRkpPageLayout layout;

    int nBaseHeight = kCharHeight;
    int nFontHeight = kCharHeight; // the base or the reduced font's
    std::unique_ptr<CFont> pFont;
    bool bFitted = false;
    int nResult = 1; // 1 print, 0 cancel
    bool bPreview = false;
    CString strHeader;
    int nTopRow = 0;

    // The job whose questions were answered (a preview asks once).
    const CPrintInfo* pJob = nullptr;
};

} // namespace relkeeper
