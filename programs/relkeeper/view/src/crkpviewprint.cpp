// CRKPView's printing: the rows reachable through expanded items as a table
// with the tree's connector lines and icons, under a title and grey column
// headings, with grid lines and page numbers as the page-setup record says;
// the columns fitted to the page first (widened, shrunk, the font reduced),
// asking as the record says. Also the page-setup command and the record's
// place in the registry beside the column widths.
#include <relkeeperview/cdlgprintpagesetup.h>
#include <relkeeperview/crkpprintinfo.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelationdef.h>

#include <utils/resourcedll.h>

#include <qvcommon/defmessagebox.h>

#include <afx/cdc.h>
#include <afx/cdocument.h>
#include <afx/cgdiobject.h>
#include <afx/cprintinfo.h>
#include <afx/ctime.h>
#include <afx/wingdi.h>
#include <toolkit/sectreectrl.h>
#include <win/registry.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace relkeeper {

namespace {

// MeasureColumns has already added 4 to the text's own width, and drawCell starts kCellGap in from
// the cell's edge. Text 76 wide therefore needs 80 and gets a column of 94.
constexpr int kRoom = 14;        // a column's room beyond its widest text
constexpr int kCellGap = 7;      // a cell's text begins this far after the previous cell
constexpr double kScale = 99.51; // hundredths of an inch per inch, as the page area is measured
constexpr COLORREF kHeadingGrey = 0xC0C0C0;
constexpr COLORREF kLineGrey = RGB(128, 128, 128);

// The fitting's answers (the message box's label indexes).
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;
constexpr unsigned kYesNoCancel = 3 | MB_ICONQUESTION;
constexpr unsigned kYesNo = 4 | MB_ICONQUESTION;

// Takes the string from the resources, or the built-in English text when the load gives an empty
// one, so callers need no check of their own.
CString PrintText(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// Asks with the suite's box; ticked tells whether its check box was ticked.
int Ask(const CString& strText, const CString& strCheck, const CString& strCaption, unsigned nOptions, bool& ticked)
{
    // Goes in as 0 and is read back after the call, so a box that leaves it alone counts as not
    // ticked.
    int nDefault = 0;
    const int nAnswer = qvcommon::DMessageBox(strText, strCheck, strCaption, &nDefault, nOptions);
    ticked = nDefault != 0;
    return nAnswer;
}

// The widths the columns would have if each got what it needs plus kRoom; the argument stays as it
// was.
std::vector<int> Roomy(const std::vector<int>& required)
{
    std::vector<int> widths(required);
    for (int& w : widths)
        w += kRoom;
    return widths;
}

// Both records are stored under the same value name, so it is the key that tells them apart.
const char kPageSetupKey[] = "Page Setup";
const char kColumnsKey[] = "Tree Columns";
const char kValueName[] = "BinDataDump";

} // namespace

CRkpPrintInfo::CRkpPrintInfo() = default;
CRkpPrintInfo::~CRkpPrintInfo() = default;

// Forgets the job's address, so that the next OnPreparePrinting and OnBeginPrinting take their
// CPrintInfo as a new job. The fitted widths and the result stay readable until BeginJob clears
// them.
void CRkpPrintInfo::EndJob()
{
    pFont.reset();
    pJob = nullptr;
}

// Drops what an earlier fitting left behind. The page rectangle, row height and layout must stay
// untouched, because OnBeginPrinting works them out before it calls this.
void CRkpPrintInfo::BeginJob()
{
    required.clear();
    widths.clear();
    pFont.reset();
    nFontHeight = nBaseHeight;
    bFitted = false;
    nResult = 1;
    pJob = nullptr;
}

// Hands out the view's live record: a change made through the reference counts for the next
// printing, but reaches the registry only through SerializeSettings(TRUE).
CRkpPageSetup& CRKPView::GetPageSetup()
{
    return m_pPrintInfo->setup;
}

// Writes both records when bSave is set, otherwise reads them. FALSE means that one of the two
// keys could not be opened or created; in that case neither the registry values nor the members
// have been changed.
BOOL CRKPView::SerializeSettings(BOOL bSave)
{
    const CString strBase = PrintText(kTextSettingsKey, "Software\\Orrisant\\Relkeeper\\");
    HKEY hSetup = nullptr, hColumns = nullptr;
    DWORD dwSetup = 0, dwColumns = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strBase + kPageSetupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hSetup,
                        &dwSetup) != ERROR_SUCCESS)
        return FALSE;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strBase + kColumnsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hColumns,
                        &dwColumns) != ERROR_SUCCESS) {
        // The first key is already open here, so this early return has to close it itself.
        RegCloseKey(hSetup);
        return FALSE;
    }
    // Starts with the default widths. When loading finds no usable record, these are what the copy
    // below puts into m_nColumnWidth.
    CRkpColumnWidths columns;
    if (bSave) {
        const auto setup = m_pPrintInfo->setup.ToBytes();
        RegSetValueExA(hSetup, kValueName, 0, REG_BINARY, setup.data(), static_cast<DWORD>(setup.size()));
        // Copies element by element without a length check, here and in the other direction below,
        // so m_nColumnWidth and the record's array must have the same length.
        std::copy(std::begin(m_nColumnWidth), std::end(m_nColumnWidth), columns.widths.begin());
        const auto widths = columns.ToBytes();
        RegSetValueExA(hColumns, kValueName, 0, REG_BINARY, widths.data(), static_cast<DWORD>(widths.size()));
    } else {
        // A record is read over the defaults only from a key that was there
        // before; a record of another size leaves them.
        if (dwSetup == REG_OPENED_EXISTING_KEY) {
            // The buffer is exactly one record long. A longer stored value makes RegQueryValueExA
            // return ERROR_MORE_DATA, so FromBytes is not called; a shorter one arrives there with
            // its true size in nSize.
            unsigned char bytes[CRkpPageSetup::kSize] = {};
            DWORD nType = 0, nSize = sizeof bytes;
            if (RegQueryValueExA(hSetup, kValueName, nullptr, &nType, bytes, &nSize) == ERROR_SUCCESS)
                m_pPrintInfo->setup.FromBytes(bytes, nSize);
        }
        if (dwColumns == REG_OPENED_EXISTING_KEY) {
            unsigned char bytes[CRkpColumnWidths::kSize] = {};
            DWORD nType = 0, nSize = sizeof bytes;
            if (RegQueryValueExA(hColumns, kValueName, nullptr, &nType, bytes, &nSize) == ERROR_SUCCESS)
                columns.FromBytes(bytes, nSize);
        }
        std::copy(columns.widths.begin(), columns.widths.end(), std::begin(m_nColumnWidth));
    }
    RegCloseKey(hColumns);
    RegCloseKey(hSetup);
    return TRUE;
}

// The dialog gets a pointer to the current record and hands back a new one. On Cancel, or when
// there is no new record, nothing changes. Otherwise the whole record is replaced and saved at
// once, together with the column widths.
void CRKPView::OnFilePageSetup()
{
    CDlgPrintPageSetup dialog;
    dialog.SetRecord(&m_pPrintInfo->setup);
    if (dialog.DoModal() != IDOK)
        return;
    if (std::unique_ptr<CRkpPageSetup> pRecord = dialog.TakeNewRecord()) {
        m_pPrintInfo->setup = *pRecord;
        SerializeSettings(TRUE);
    }
}

void CRKPView::OnPrintPreview()
{
    CView::OnFilePrintPreview();
    // The preview's questions were asked once for all its repaints; the
    // fitted widths are offered when it closes.
    ApplyPrintWidths();
    // OnEndPrinting leaves a preview's job open, so it has to be ended here; otherwise pJob would
    // still hold the address of the preview's CPrintInfo.
    m_pPrintInfo->EndJob();
}

// Walks the tree depth first with its own stack and goes below an item only if it is expanded.
// With roots A and D, where A is expanded and has children B and C, the stack runs [D, A], then
// [D, C, B], and the rows come out as A, B, C, D.
std::vector<HTREEITEM> CRKPView::GetPrintableItems() const
{
    std::vector<HTREEITEM> rows;
    const SECTreeCtrl& tree = GetTreeCtrl();
    std::vector<HTREEITEM> stack;
    for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
        stack.push_back(h);
    // The last element is popped first, so siblings are pushed in reverse to come out in tree
    // order. The children below are handled the same way.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const HTREEITEM h = stack.back();
        stack.pop_back();
        rows.push_back(h);
        if ((tree.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) == 0)
            continue;
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = tree.GetChildItem(h); c != nullptr; c = tree.GetNextSiblingItem(c))
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return rows;
}

// Walks the tree anew on each call, so the count follows what is expanded at that moment.
int CRKPView::GetPrintableRows() const
{
    return static_cast<int>(GetPrintableItems().size());
}

// Counts the parents above the item: 0 for a root, 2 for a grandchild of a root.
int CRKPView::DepthOf(HTREEITEM hItem) const
{
    int nDepth = 0;
    for (HTREEITEM h = GetTreeCtrl().GetParentItem(hItem); h != nullptr; h = GetTreeCtrl().GetParentItem(h))
        ++nDepth;
    return nDepth;
}

int CRKPView::ItemImage(HTREEITEM hItem) const
{
    int nImage = 0, nSelected = 0;
    GetTreeCtrl().GetItemImage(hItem, nImage, nSelected);
    return nImage;
}

BOOL CRKPView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    // OnBeginPrinting stores pInfo in pJob after the fitting. While the same job goes on, the time
    // in the header and the selected row therefore stay as first taken.
    if (info.pJob != pInfo) {
        const std::vector<HTREEITEM> rows = GetPrintableItems();
        const HTREEITEM hTop = GetTreeCtrl().GetSelectedItem();
        const auto found = std::find(rows.begin(), rows.end(), hTop);
        // Falls back to the first row when nothing is selected or the selected item lies under a
        // collapsed one.
        info.nTopRow = found == rows.end() ? 0 : static_cast<int>(found - rows.begin());
        info.strHeader = PrintText(kTextPrintHeader, "Printed ") +
                         CTime::GetCurrentTime().Format(PrintText(kTextTimeFormat, "%Y-%m-%d %H:%M"));
    }
    info.bPreview = pInfo->m_bPreview != FALSE;
    return DoPreparePrinting(pInfo);
}

// The height is in logical units, so the map mode must be set on the DC before this call.
void CRKPView::SelectPrintFont(CDC* pDC, int nHeight)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    auto pFont = std::make_unique<CFont>();
    pFont->CreateFont(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Helvetica");
    // The new font is selected before the assignment below destroys the old one, so this DC never
    // holds a deleted font.
    pDC->SelectObject(pFont.get());
    info.pFont = std::move(pFont);
    info.nFontHeight = nHeight;
}

// Finds the widest text of each column, in the font now selected into pDC; call it again after
// each change of font. Without rows all widths stay 0. The headings are not measured.
void CRKPView::MeasureColumns(CDC* pDC, const std::vector<HTREEITEM>& rows)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    const SECTreeCtrl& tree = GetTreeCtrl();
    // A tree without columns is treated as having one, which holds the item texts.
    const int nColumns = std::max(1, tree.GetColumnCount());
    info.required.assign(static_cast<std::size_t>(nColumns), 0);
    for (const HTREEITEM h : rows) {
        for (int c = 0; c < nColumns; ++c) {
            const CString strText = c == 0 ? tree.GetItemText(h) : tree.GetItemString(h, c);
            int nWidth = pDC->GetTextExtent(strText).cx + 4;
            // The first column also holds the tree drawing: one glyph per ancestor, one for the
            // item itself, and the icon. An item at depth 2 thus adds three indents and one icon
            // width, just as PrintPage advances x.
            if (c == 0)
                nWidth += (DepthOf(h) + 1) * CRkpPrintInfo::kIndentWidth + CRkpPrintInfo::kIconWidth;
            info.required[static_cast<std::size_t>(c)] = std::max(info.required[static_cast<std::size_t>(c)], nWidth);
        }
    }
}

// Chooses the column widths and the font, and returns 1 to print or 0 when the user cancels. It
// goes from mild to drastic: the tree's own widths, fitted widths, up to three smaller fonts, then
// a last question. Each way out that returns 1 leaves info.widths, and the font selected into pDC,
// ready for PrintPage. The page rectangle and the base font must be set beforehand.
int CRKPView::FitColumnsToPage(CDC* pDC, const std::vector<HTREEITEM>& rows)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    CRkpPageSetup& setup = info.setup;
    const int nPageWidth = info.rectPage.Width();
    MeasureColumns(pDC, rows);
    const SECTreeCtrl& tree = GetTreeCtrl();
    std::vector<int> widths(info.required.size());
    // The tree's widths are taken over unchanged as page units, so a column 120 wide prints about
    // 1.2 inches wide. A tree without columns gets one column of half the page.
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = tree.GetColumnCount() > 0 ? tree.GetColumnWidth(static_cast<int>(c)) : nPageWidth / 2;
    // The tree's own widths, kept for the answer No to the last question.
    const std::vector<int> kept = widths;
    info.widths = widths;
    bool bRoomy = true;
    // A single column too narrow for its text plus kRoom is enough to go on to the fitting, even
    // if all the columns fit the page.
    for (std::size_t c = 0; c < widths.size(); ++c)
        bRoomy = bRoomy && widths[c] >= info.required[c] + kRoom;
    if (bRoomy && ColumnsFit(widths, nPageWidth))
        return 1;
    bool ticked = false;
    // 0 leaves the columns as they are, 2 asks first, and other values fit them without asking.
    if (setup.nFitColumns == 0)
        return 1;
    if (setup.nFitColumns == 2) {
        const int nAnswer = Ask(PrintText(kTextAskFit, "Some columns are cut off or do not fit the page. Fit the "
                                                       "column widths to their contents?"),
                                PrintText(kTextDontAsk, "Don't ask me again"),
                                PrintText(kTextAskFitCaption, "Print Page Setup"), kYesNoCancel, ticked);
        if (nAnswer == kCancel || nAnswer == 0)
            return 0;
        if (nAnswer == kNo)
            return 1;
        // Reached only after Yes, so a tick made together with No or Cancel is not stored. It
        // changes the view's own record and so holds for later jobs too.
        if (ticked)
            setup.nFitColumns = 1;
    }
    // Allows ApplyPrintWidths to offer the widths to the tree afterwards.
    info.bFitted = true;
    if (FitColumns(widths, info.required, nPageWidth) != ColumnFit::TooWide) {
        info.widths = widths;
        return 1;
    }
    // Fitted for the base font and still too wide. They are used if the font is not to be reduced,
    // or if the reduced one is turned down; PrintPage then cuts the cells at the right edge of the
    // area.
    const std::vector<int> fitted = widths;
    info.widths = fitted;
    if (setup.nReduceFont == 2) {
        const int nAnswer = Ask(PrintText(kTextAskFont, "The columns still do not fit the page. Use a smaller font?"),
                                PrintText(kTextDontAsk, "Don't ask me again"),
                                PrintText(kTextAskFontCaption, "Print Page Setup - font"), kYesNo, ticked);
        if (ticked)
            setup.nReduceFont = 1;
        if (nAnswer != kYes)
            return 1;
    } else if (setup.nReduceFont != 1) {
        return 1;
    }
    int nHeight = info.nBaseHeight;
    bool bFits = false;
    // Each round reduces the height reached by the round before. The texts must be measured again
    // every time, as their widths depend on the font.
    for (int i = 0; i < 3 && !bFits; ++i) {
        nHeight = ReducedFontHeight(nHeight);
        SelectPrintFont(pDC, nHeight);
        MeasureColumns(pDC, rows);
        bFits = ColumnsFit(Roomy(info.required), nPageWidth);
    }
    // Undoes the loop, which leaves a reduced font selected and info.required measured in it.
    const auto useBase = [&] {
        SelectPrintFont(pDC, info.nBaseHeight);
        MeasureColumns(pDC, rows);
    };
    if (!bFits) {
        if (setup.bAskFinal == 0) {
            info.widths = Roomy(info.required);
            return 1;
        }
        const int nAnswer =
            Ask("After optimizing column width and font size, the data still doesn't fit. Press \"Yes\" to print "
                "anyway, \"No\" to restore the column widths but use this font or \"Cancel\" to quit printing.",
                "Don't ask me again", "Print Page Setup - final parameters", kYesNoCancel, ticked);
        if (ticked)
            setup.bAskFinal = 0;
        if (nAnswer == kCancel || nAnswer == 0)
            return 0;
        // Both answers keep the smallest font tried. Yes gives each column its full need, even
        // past the page's edge; No goes back to the tree's own widths.
        info.widths = nAnswer == kYes ? Roomy(info.required) : kept;
        return 1;
    }
    if (setup.bAskFinal == 1) {
        CString strText;
        // The division drops the fraction: a height of 11 from a base of 13 is shown as 84%.
        strText.Format(PrintText(kTextAskReduced, "The columns fit the page with the font reduced to %d%%. Use it?"),
                       nHeight * 100 / info.nBaseHeight);
        const int nAnswer =
            Ask(strText, PrintText(kTextDontAskReduced, "Use the reduced font without asking"),
                PrintText(kTextAskReducedCaption, "Print Page Setup - reduced font"), kYesNoCancel, ticked);
        if (ticked)
            setup.bAskFinal = 0;
        if (nAnswer == kCancel || nAnswer == 0)
            return 0;
        if (nAnswer == kNo) {
            useBase();
            info.widths = fitted;
            return 1;
        }
    }
    info.widths = Roomy(info.required);
    return 1;
}

// Sets up everything PrintPage reads: page area, rows, layout, font and widths. The order matters:
// font heights are in units of the map mode, and the fitting needs the page rectangle and the
// rows.
void CRKPView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    CRkpPageSetup& setup = info.setup;
    // One unit is 0.01 inch and y grows upwards, so positions down the page are negative and each
    // further row subtracts from y.
    pDC->SetMapMode(MM_LOENGLISH);
    // Without row lines a row is one unit lower.
    info.nRowHeight = setup.bRowLines ? CRkpPrintInfo::kRowHeight : CRkpPrintInfo::kRowHeight - 1;
    // The page area from the device: its printable part, in hundredths of
    // an inch; the margins asked for beyond what the printer cannot print.
    const int nHorz = pDC->GetDeviceCaps(HORZRES), nVert = pDC->GetDeviceCaps(VERTRES);
    // At least 1, because the sizes and margins below are divided by these.
    const int nPpiX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX)), nPpiY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    int nOffsetX = 0, nOffsetY = 0;
    if (QPrinter* printer = pInfo->GetPrinter()) {
        // The distance from the paper's edge to where the printer can begin, in pixels at its
        // resolution. Without a printer it stays 0 and the margins count in full.
        const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
        nOffsetX = paint.left();
        nOffsetY = paint.top();
    }
    // For example, 4800 pixels at 600 per inch are 8 inches, which gives 796 units.
    const int nPageWidth = static_cast<int>(static_cast<double>(nHorz) / nPpiX * kScale);
    info.nPageHeight = static_cast<int>(static_cast<double>(nVert) / nPpiY * kScale);
    info.nLeft = info.nRight = info.nTop = info.nBottom = 0;
    if (!setup.bPrintableArea) {
        // Takes off the part of the margin the printer leaves blank anyway. At 600 pixels per inch
        // with an offset of 150, a margin of 1 inch becomes 0.75 inch, or 74 units; one of 0.2
        // inch would be negative and becomes 0.
        const auto margin = [](double dInches, int nPpi, int nOffset) {
            return std::max(0, static_cast<int>((nPpi * dInches - nOffset) / nPpi * kScale));
        };
        info.nLeft = margin(setup.dLeft, nPpiX, nOffsetX);
        info.nRight = margin(setup.dRight, nPpiX, nOffsetX);
        info.nTop = margin(setup.dTop, nPpiY, nOffsetY);
        info.nBottom = margin(setup.dBottom, nPpiY, nOffsetY);
    }
    // Top and bottom are negative: a page height of 1000 with margins of 50 runs from -50 to -950.
    info.rectPage = CRect(info.nLeft, -info.nTop, nPageWidth - info.nRight, -(info.nPageHeight - info.nBottom));
    // A snapshot for the pages: PrintPage finds its rows here by index, and nTreeRows must match
    // its length.
    m_printRows = GetPrintableItems();
    info.nTreeRows = static_cast<int>(m_printRows.size());
    info.layout = LayOutPages(setup, info.nTreeRows, info.nPageHeight, info.nTop, info.nBottom, info.nRowHeight);
    if (info.pJob != pInfo) {
        // A new job: the fitting asks what it must; a preview's repaints
        // take the answers again.
        info.BeginJob();
        SelectPrintFont(pDC, info.nBaseHeight);
        info.nResult = FitColumnsToPage(pDC, m_printRows);
        info.pJob = pInfo;
    } else {
        // The DC needs the font again, in the height the fitting settled on; the widths are still
        // in info.
        SelectPrintFont(pDC, info.nFontHeight);
    }
    // An empty tree still gets one page. After Cancel the last page is 0, so the page test in
    // OnPrepareDC fails as well.
    pInfo->SetMaxPage(info.nResult == 1 ? static_cast<UINT>(std::max(1, info.layout.nPages)) : 0);
    if (info.nResult != 1)
        pInfo->m_bContinuePrinting = FALSE;
}

// Without a CPrintInfo the DC is for the screen and the base class does everything.
void CRKPView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo == nullptr) {
        ZTTreeView::OnPrepareDC(pDC, pInfo);
        return;
    }
    ZTTreeView::OnPrepareDC(pDC, pInfo);
    // Can only end the printing, never revive it: within the page range the value left by the base
    // class stands.
    pInfo->m_bContinuePrinting =
        m_pPrintInfo->nResult == 1 && pInfo->m_nCurPage <= pInfo->GetMaxPage() ? pInfo->m_bContinuePrinting : FALSE;
    // Set after the base call, so that a map mode chosen there does not remain; PrintPage counts
    // on y growing upwards.
    pDC->SetMapMode(MM_LOENGLISH);
}

void CRKPView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPrintInfo->nResult == 1)
        PrintPage(pDC, static_cast<int>(pInfo->m_nCurPage));
}

namespace {

// One connector glyph, kIndentWidth wide, with its top-left corner at (x, y).
void DrawGlyph(CDC* pDC, int nGlyph, int x, int y, int nRowHeight)
{
    // The strokes are bits, so one glyph can combine lines up, down and right with a box.
    const int nStrokes = GlyphStrokes(nGlyph);
    const int xMid = x + CRkpPrintInfo::kIndentWidth / 2;
    const int yMid = y - nRowHeight / 2;
    const int nBox = 4; // half the box
    // With a box the lines stop at its edge instead of the middle. In a row 20 high at y = -100
    // the upward line runs from -100 to -106 with a box, to -110 without.
    const bool bBox = (nStrokes & (kStrokeBoxPlus | kStrokeBoxMinus)) != 0;
    if (nStrokes & kStrokeUp) {
        pDC->MoveTo(xMid, y);
        pDC->LineTo(xMid, bBox ? yMid + nBox : yMid);
    }
    if (nStrokes & kStrokeDown) {
        pDC->MoveTo(xMid, bBox ? yMid - nBox : yMid);
        pDC->LineTo(xMid, y - nRowHeight);
    }
    if (nStrokes & kStrokeRight) {
        pDC->MoveTo(bBox ? xMid + nBox : xMid, yMid);
        pDC->LineTo(x + CRkpPrintInfo::kIndentWidth, yMid);
    }
    if (bBox) {
        // The first corner is repeated because Polyline does not close the figure.
        const POINT box[5] = {{xMid - nBox, yMid + nBox},
                              {xMid + nBox, yMid + nBox},
                              {xMid + nBox, yMid - nBox},
                              {xMid - nBox, yMid - nBox},
                              {xMid - nBox, yMid + nBox}};
        pDC->Polyline(box, 5);
        // This bar is shared by both signs; the plus adds the upright one. LineTo leaves out its
        // end point, so the strokes are drawn one unit further on that side.
        pDC->MoveTo(xMid - nBox + 2, yMid);
        pDC->LineTo(xMid + nBox - 1, yMid);
        if (nStrokes & kStrokeBoxPlus) {
            pDC->MoveTo(xMid, yMid + nBox - 2);
            pDC->LineTo(xMid, yMid - nBox + 1);
        }
    }
}

// The printed icon, kIconWidth wide: instance, role or participant, key,
// auxiliary attribute, deactivated participant.
void DrawIcon(CDC* pDC, int nIcon, int x, int y, int nRowHeight)
{
    static constexpr COLORREF kColours[5] = {RGB(0, 64, 160), RGB(0, 128, 64), RGB(192, 128, 0), RGB(128, 128, 128),
                                             RGB(160, 0, 0)};
    // A square with 3 units free on each side in the smaller direction, centred in the row's
    // height. In a row of 16, with an icon width at least as large, it is 10 wide and starts 3
    // below the row's top.
    const int nSize = std::min(CRkpPrintInfo::kIconWidth, nRowHeight) - 6;
    const int left = x + 3, top = y - (nRowHeight - nSize) / 2;
    pDC->FillSolidRect(CRect(left, top, left + nSize, top - nSize), kColours[nIcon % 5]);
}

} // namespace

// Draws one page from top to bottom, with y as the upper edge of whatever comes next. It relies on
// the rows, widths and layout from OnBeginPrinting.
void CRKPView::PrintPage(CDC* pDC, int nPage)
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    const CRkpPageSetup& setup = info.setup;
    const SECTreeCtrl& tree = GetTreeCtrl();
    const int rh = info.nRowHeight;
    const CRect& area = info.rectPage;
    const int nColumns = static_cast<int>(info.widths.size());
    int nEnd = area.left; // where the last column ends
    for (const int w : info.widths)
        nEnd += w;
    // Keeps the heading band and row lines inside the area when the columns are wider than the
    // page.
    nEnd = std::min(nEnd, static_cast<int>(area.right));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    if (info.pFont)
        pDC->SelectObject(info.pFont.get());
    int y = area.top; // the upper edge of the next row
    const bool bTitle = setup.bTitleEveryPage || nPage == 1;
    if (bTitle) {
        // The relationship printed names the printout; the document's title
        // only when none is open (it stays "Untitled" for a relationship).
        CString strTitle = m_pRelDef != nullptr ? m_pRelDef->name(srvlink::RZ_NAME_FORM) : CString();
        if (strTitle.IsEmpty() && GetDocument() != nullptr)
            strTitle = GetDocument()->GetTitle();
        pDC->TextOut(area.left, y, PrintText(kTextPrintTitle, "Relationship: ") + strTitle);
        pDC->TextOut(area.left, y - rh, info.strHeader);
        // One row each for the title and the header, and one left blank. LayOutPages must allow
        // for the same height, or the rows would not end where it planned.
        y -= 3 * rh;
    }
    const int yGridTop = y;
    // Adds up the widths before column c: with left 50 and widths 100, 60 and 40, column 2 starts
    // at 210. Calling it with nColumns gives the right edge of the last column. The result is not
    // cut to the page, so callers do that.
    const auto cellLeft = [&](int c) {
        int x = area.left;
        for (int i = 0; i < c; ++i)
            x += info.widths[static_cast<std::size_t>(i)];
        return x;
    };
    const int nTextTop = info.bPreview ? 1 : 4;
    // The left edge is passed in because the first column's text starts after the tree drawing.
    // The rectangle ends at the next column or the area's edge, where DrawText cuts longer text;
    // DT_NOPREFIX prints an ampersand as it is.
    const auto drawCell = [&](const CString& strText, int left, int c, int yRow) {
        CRect rect(left, yRow - nTextTop, std::min(cellLeft(c + 1), static_cast<int>(area.right)),
                   yRow - nTextTop - info.nFontHeight);
        pDC->DrawText(strText, &rect, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
    };
    if (setup.bHeadingsEveryPage || nPage == 1) {
        pDC->FillSolidRect(CRect(area.left, y, std::min(nEnd + 2, static_cast<int>(area.right)), y - rh), kHeadingGrey);
        CFont bold;
        // Sized from kCharHeight, so the headings do not shrink with a reduced font.
        bold.CreateFont(CRkpPrintInfo::kCharHeight * 6 / 5, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                        FF_SWISS, "Helvetica");
        CFont* pOld = pDC->SelectObject(&bold);
        static constexpr UINT kHeadings[4] = {kTextColName, kTextColType, kTextColValue, kTextColDate};
        static const char* const kDefaults[4] = {"Name", "Type", "Value", "Modified"};
        // There are four headings; further columns have the grey band but no text.
        for (int c = 0; c < nColumns && c < 4; ++c)
            drawCell(PrintText(kHeadings[c], kDefaults[c]), cellLeft(c) + kCellGap, c, y);
        // The bold font is destroyed at the end of this block and must be out of the DC before
        // that.
        pDC->SelectObject(pOld);
        y -= rh;
    }
    // A pen of width 0 is one device pixel wide whatever the map mode.
    CPen line(PS_SOLID, 0, kLineGrey);
    CPen* pOldPen = pDC->SelectObject(&line);
    const CRkpPageRows rows = PageRows(setup, nPage, info.layout.nRowsPerPage, info.nTreeRows);
    for (int r = rows.nFirst; r < rows.nEnd; ++r) {
        const HTREEITEM h = m_printRows[static_cast<std::size_t>(r)];
        // The ancestor levels: a line where that ancestor has a following sibling.
        std::vector<HTREEITEM> ancestors;
        for (HTREEITEM a = tree.GetParentItem(h); a != nullptr; a = tree.GetParentItem(a))
            ancestors.push_back(a);
        // They were collected from the nearest parent upwards, but are drawn from the root, left
        // to right.
        std::reverse(ancestors.begin(), ancestors.end());
        int x = area.left;
        for (const HTREEITEM a : ancestors) {
            DrawGlyph(pDC, tree.GetNextSiblingItem(a) != nullptr ? 1 : 0, x, y, rh);
            x += CRkpPrintInfo::kIndentWidth;
        }
        const CRelInstItem* pRecord = RecordOf(h);
        // An instance counts as having children even while the tree holds none below it.
        const bool bChildren =
            tree.GetChildItem(h) != nullptr || (pRecord != nullptr && pRecord->kind == CRelInstItem::ITEM_INSTANCE);
        int nState = 0;
        if (nPage == 1 && r == 0)
            nState |= kGlyphFirstRow;
        if (bChildren)
            nState |= kGlyphHasChildren;
        if (bChildren && (tree.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED))
            nState |= kGlyphExpanded;
        if (tree.GetNextSiblingItem(h) == nullptr)
            nState |= kGlyphLast;
        DrawGlyph(pDC, ConnectorGlyph(nState), x, y, rh);
        x += CRkpPrintInfo::kIndentWidth;
        DrawIcon(pDC, PrintIcon(ItemImage(h)), x, y, rh);
        x += CRkpPrintInfo::kIconWidth;
        for (int c = 0; c < nColumns; ++c) {
            const CString strText = c == 0 ? tree.GetItemText(h) : tree.GetItemString(h, c);
            drawCell(strText, (c == 0 ? x : cellLeft(c)) + kCellGap, c, y);
        }
        y -= rh;
        // y has already moved on, so the line lies on the lower edge of the row just printed.
        if (setup.bRowLines) {
            pDC->MoveTo(area.left, y);
            pDC->LineTo(nEnd, y);
        }
    }
    if (setup.bColumnLines) {
        // One line more than there are columns, the last closing the table on the right. Edges
        // beyond the page fall together on its right border.
        for (int c = 0; c <= nColumns; ++c) {
            const int x = std::min(cellLeft(c), static_cast<int>(area.right));
            pDC->MoveTo(x, yGridTop);
            pDC->LineTo(x, y);
        }
    }
    pDC->SelectObject(pOldPen);
    if (setup.bPageNumbers) {
        CString strPage;
        strPage.Format("%s%d", PrintText(kTextPrintPage, "Page ").GetString(), nPage);
        const int nWidth = pDC->GetTextExtent(strPage).cx;
        // Centred in the area: text 60 wide in a width of 700 starts 320 from the left. Adding to
        // the bottom moves up, so the number stands two rows above the lower edge.
        pDC->TextOut(area.left + (area.Width() - nWidth) / 2, area.bottom + 2 * rh, strPage);
    }
}

// Does nothing unless the last job was fitted and not cancelled. nApplyWidths decides: 1 applies
// the widths without asking, 2 asks, and other values leave the tree alone.
void CRKPView::ApplyPrintWidths()
{
    CRkpPrintInfo& info = *m_pPrintInfo;
    if (!info.bFitted || info.nResult != 1 || info.widths.empty())
        return;
    bool bApply = info.setup.nApplyWidths == 1;
    if (info.setup.nApplyWidths == 2) {
        bool ticked = false;
        bApply = Ask(PrintText(kTextAskApply, "Give the tree the column widths of the printout?"),
                     PrintText(kTextDontAsk, "Don't ask me again"),
                     PrintText(kTextAskApplyCaption, "Print Page Setup - widths"), kYesNo, ticked) == kYes;
        if (ticked)
            info.setup.nApplyWidths = 1;
    }
    if (!bApply)
        return;
    SECTreeCtrl& tree = GetTreeCtrl();
    // Page units go back as tree widths unchanged, matching how FitColumnsToPage read them. The
    // loop checks both counts, since a tree without columns still has one printed width.
    for (int c = 0; c < tree.GetColumnCount() && c < static_cast<int>(info.widths.size()); ++c)
        tree.SetColumnWidth(c, info.widths[static_cast<std::size_t>(c)]);
}

void CRKPView::OnEndPrinting(CDC*, CPrintInfo* pInfo)
{
    // The rows belong to one run; OnBeginPrinting collects them again before the next page is
    // drawn.
    m_printRows.clear();
    // A preview's job lasts until its window closes (OnPrintPreview).
    if (pInfo->m_bPreview)
        return;
    ApplyPrintWidths();
    m_pPrintInfo->EndJob();
}

} // namespace relkeeper
