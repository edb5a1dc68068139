/*
 * Edits the parallel degree of a connector and the minimum and maximum of its two allocations in a
 * grid. A typed cell reaches CResGrid::OnModifyCell, which stores it in the connector, adjusts the
 * values that depend on it and has the page redraw all cells through UpdateData(FALSE). The
 * connector therefore holds the current values, and the percentages are worked out anew at each
 * redraw. ValidatePage tests the rules between the numbers, and SaveToConnector hands them over as
 * one resource.
 */
#include <connwrightpages/crespropview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>

#include <srvlink2/crzconnectorxml.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

constexpr COLORREF kResGrey = RGB(128, 128, 128);
constexpr ROWCOL kDegreeRow = 1;
// The rows of the bounds: allocation, and whether the row is a maximum.
struct BoundRow {
    ROWCOL nRow;
    int nAlloc;
    bool bMax;
};
// Rows 2 and 5 are missing because they hold the class names. Row 7, for example, is the maximum
// of allocation 1.
constexpr BoundRow kBoundRows[] = {{3, 0, false}, {4, 0, true}, {6, 1, false}, {7, 1, true}};

CString ResNumber(long nValue)
{
    CString strText;
    strText.Format("%ld", nValue);
    return strText;
}

// A whole decimal number of the 32-bit range ("-0" too); false for any
// other text, leaving nValue alone.
bool ParseResNumber(const CString& strText, long& nValue)
{
    const char* psz = strText.GetString();
    if (*psz == '\0')
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const long n = std::strtol(psz, &pEnd, 10);
    // The INT limits matter where long has 64 bits, since strtol then accepts larger numbers
    // without ERANGE.
    if (pEnd == psz || *pEnd != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    nValue = n;
    return true;
}

// The percentage a bound is of the degree, cut toward zero; empty for a
// degree below 1 (a document may hold 0: nothing is divided by it).
CString ResPercent(long nBound, long nDegree)
{
    if (nDegree < 1)
        return CString();
    // A bound of 2 in a degree of 3 is 66.67 percent and shows as 66.
    return ResNumber(static_cast<long>(static_cast<double>(nBound) * 100.0 / static_cast<double>(nDegree)));
}

// The digits of a typed text as a number, one beep for every other
// character; a number beyond the 32-bit range stops at its largest value.
long ResDigits(const CString& strText)
{
    // The text "1a2" gives 12 with one beep, "-5" gives 5, and a text without digits gives 0.
    long nValue = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            PageBeep(600, 40);
            continue;
        }
        nValue = nValue * 10 + (c - '0');
        if (nValue > INT_MAX)
            nValue = INT_MAX;
    }
    return nValue;
}

void ResMessage(UINT nId)
{
    AfxMessageBox(PageString(nId), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// ---- CResGrid ----

void CResGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    ChangeStandardStyle(CGridStyle().SetFont(CGridFont().SetSize(8).SetBold(FALSE)), gridOverride, 0);
}

// Reacts to a change in the value column and keeps the degree and the maxima in step, so that the
// two maxima add up to the degree whichever of them was typed. Until the page has set
// m_pConnector, changes have no effect here.
void CResGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CZTGridCommon::OnModifyCell(nRow, nCol);
    if (m_pConnector == nullptr || nCol != 2)
        return;
    const CString strText = GetValueRowCol(nRow, nCol);
    // A cleared cell changes nothing, so the connector keeps its last value.
    if (strText.IsEmpty())
        return;
    long n = ResDigits(strText);
    CRZConnectorXML& c = *m_pConnector;
    switch (nRow) {
    case kDegreeRow:
        if (n == 0)
            n = 1;
        c.setResValue(0, n);
        // A degree of 1 leaves nothing to share out, and ValidatePage accepts it only with all
        // four bounds at 0.
        if (n <= 1) {
            for (int a = 0; a < 2; ++a) {
                c.setMinAllocValue(0, a, 0);
                c.setMaxAllocValue(0, a, 0);
            }
        } else {
            // Allocation 0 gets 70 percent, cut to a whole number, and allocation 1 the rest, so
            // no unit is lost: a degree of 5 gives 3 and 2. Even a degree of 2 gives 1 and 1, so
            // neither maximum is 0.
            const long nMax0 = static_cast<long>(static_cast<double>(n) * 70 * 0.01);
            c.setMaxAllocValue(0, 0, nMax0);
            c.setMaxAllocValue(0, 1, n - nMax0);
            c.setMinAllocValue(0, 0, 1);
        }
        break;
    // Minima are stored as typed; whether they fit below their maxima is left to ValidatePage.
    case 3: c.setMinAllocValue(0, 0, n); break;
    case 6: c.setMinAllocValue(0, 1, n); break;
    case 4:
    case 7: {
        const int a = nRow == 4 ? 0 : 1;
        const int other = 1 - a;
        c.setMaxAllocValue(0, a, n);
        if (n != 0) {
            // Both maxima must be above 0 or both 0. Typing 4 while the other is 0 raises the
            // other to 1, and the degree becomes 5.
            if (c.getMaxAllocValue(0, other) == 0)
                c.setMaxAllocValue(0, other, 1);
            c.setResValue(0, n + c.getMaxAllocValue(0, other));
        } else {
            // A maximum of 0 clears the other as well and brings the degree back to 1.
            c.setMaxAllocValue(0, other, 0);
            c.setResValue(0, 1);
        }
        break;
    }
    // Rows without an editable number leave before the redraw and do not mark the document.
    default: return;
    }
    if (m_pPage != nullptr) {
        // Redraws the typed cell too, so characters that ResDigits skipped disappear from it.
        m_pPage->UpdateData(FALSE);
        if (CConnwrightDoc* pDoc = m_pPage->GetConnwrightDoc())
            pDoc->SetModifiedFlag(TRUE);
    }
}

// ---- CResPropView ----

IMPLEMENT_DYNCREATE(CResPropView, CPagesView)

CResPropView::CResPropView() : CPagesView(IDD_RESOURCES_PAGE) {}

CResPropView::~CResPropView() = default;

// Builds the grid and then loads the values. The exchange in the base call finds no grid window
// yet and does nothing on the first run, so the one at the end is needed.
void CResPropView::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    // Subclassing is done once; a later call uses the grid already attached.
    if (m_grid.GetSafeHwnd() == nullptr && !m_grid.SubclassDlgItem(IDC_RES_GRID, this))
        return;
    m_grid.Initialize();
    m_grid.SetRowCount(CResGrid::kRows);
    m_grid.SetColCount(CResGrid::kCols);
    // A width of 0 hides the row header column.
    m_grid.SetColWidth(0, 0, 0);
    m_grid.SetColWidth(1, 1, 180);
    m_grid.SetColWidth(2, 2, 80);
    m_grid.SetColWidth(3, 3, 80);
    m_grid.SetValueRange(CGridRange(0, 1), PageString(IDS_RES_COLUMN_NAME));
    m_grid.SetValueRange(CGridRange(0, 2), PageString(IDS_RES_COLUMN_VALUE));
    m_grid.SetValueRange(CGridRange(0, 3), PageString(IDS_RES_COLUMN_PERCENT));

    CConnwrightDoc* pDoc = GetConnwrightDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    CString strClass0, strClass1;
    if (pConnector != nullptr) {
        strClass0.Format("    %s", pConnector->getResClass(0, 0).GetString());
        strClass1.Format("    %s", pConnector->getResClass(0, 1).GetString());
    }
    // The order must agree with kDegreeRow and kBoundRows. Grid rows count from 1 and this array
    // from 0, so row 4 takes labels[3].
    const CString labels[CResGrid::kRows] = {"Parallel Process Degree",    strClass0, "        Minimum Allocation",
                                             "        Maximum Allocation", strClass1, "        Minimum Allocation",
                                             "        Maximum Allocation"};
    for (ROWCOL nRow = 1; nRow <= CResGrid::kRows; ++nRow)
        m_grid.SetStyleRange(CGridRange(nRow, 1),
                             CGridStyle().SetValue(labels[nRow - 1]).SetReadOnly(TRUE).SetEnabled(FALSE));
    const CGridStyle grey = CGridStyle().SetReadOnly(TRUE).SetEnabled(FALSE).SetInterior(kResGrey);
    m_grid.SetStyleRange(CGridRange(1, 3), grey);
    m_grid.SetStyleRange(CGridRange(2, 2, 2, 3), grey);
    m_grid.SetStyleRange(CGridRange(5, 2, 5, 3), grey);
    // Percentages are calculated, so the user cannot type into them.
    for (const BoundRow& b : kBoundRows)
        m_grid.SetStyleRange(CGridRange(b.nRow, 3), CGridStyle().SetReadOnly(TRUE).SetEnabled(FALSE));

    // Set after the labels and styles, so that on the first run building the grid does not count
    // as typing.
    m_grid.m_pConnector = pConnector;
    m_grid.m_pPage = this;
    UpdateData(FALSE);
    m_bInitialised = true;
}

void CResPropView::DoDataExchange(CDataExchange* pDX)
{
    CPagesView::DoDataExchange(pDX);
    CConnwrightDoc* pDoc = GetConnwrightDoc();
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr || m_grid.GetSafeHwnd() == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        long nValue = pConnector->getResValue(0);
        // A cell that holds no valid number leaves the connector's value in place. Unlike
        // OnModifyCell, this direction stores the numbers as they are and adjusts no others.
        if (ParseResNumber(m_grid.GetValueRowCol(kDegreeRow, 2), nValue))
            pConnector->setResValue(0, nValue);
        for (const BoundRow& b : kBoundRows) {
            long nBound =
                b.bMax ? pConnector->getMaxAllocValue(0, b.nAlloc) : pConnector->getMinAllocValue(0, b.nAlloc);
            if (!ParseResNumber(m_grid.GetValueRowCol(b.nRow, 2), nBound))
                continue;
            if (b.bMax)
                pConnector->setMaxAllocValue(0, b.nAlloc, nBound);
            else
                pConnector->setMinAllocValue(0, b.nAlloc, nBound);
        }
        return;
    }
    // The page's own cells change even where the cells refuse the user.
    const BOOL bLocked = m_grid.IsLockReadOnly();
    m_grid.SetLockReadOnly(FALSE);
    // Read once, because it is shown itself and is also the base for the four percentages.
    const long nDegree = pConnector->getResValue(0);
    m_grid.SetValueRange(CGridRange(kDegreeRow, 2), ResNumber(nDegree));
    for (const BoundRow& b : kBoundRows) {
        const long nBound =
            b.bMax ? pConnector->getMaxAllocValue(0, b.nAlloc) : pConnector->getMinAllocValue(0, b.nAlloc);
        m_grid.SetValueRange(CGridRange(b.nRow, 2), ResNumber(nBound));
        m_grid.SetValueRange(CGridRange(b.nRow, 3), ResPercent(nBound, nDegree));
    }
    // Goes back to the earlier state, which need not have been locked.
    m_grid.SetLockReadOnly(bLocked);
}

// Tests the numbers in a fixed order and shows one message, for the first rule broken. Valid are a
// degree of 1 with all bounds at 0, or a degree of 2 to 99 whose maxima are not 0 and add up to
// it, with no minimum above its maximum. A degree of 10 with maxima 7 and 4 fails on the sum, 11.
bool CResPropView::ValidatePage(CConnwrightDoc* pDoc)
{
    CWaitCursor wait;
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr)
        return false;
    UpdateData(TRUE);
    const long d = pConnector->getResValue(0);
    const long nMin0 = pConnector->getMinAllocValue(0, 0);
    const long nMax0 = pConnector->getMaxAllocValue(0, 0);
    const long nMin1 = pConnector->getMinAllocValue(0, 1);
    const long nMax1 = pConnector->getMaxAllocValue(0, 1);
    UINT nMessage = 0;
    // Comes first because the later test for a maximum of 0 would refuse the very values that a
    // degree of 1 requires.
    if (d == 1)
        nMessage = (nMin0 != 0 || nMax0 != 0 || nMin1 != 0 || nMax1 != 0) ? IDS_RES_DEGREE_ONE : 0;
    else if (d < 1)
        nMessage = IDS_RES_DEGREE_ZERO; // a degree of 0 or less is never a working setting
    else if (d > 99)
        nMessage = IDS_RES_DEGREE_TOO_HIGH;
    else if (nMax0 == 0 || nMax1 == 0)
        nMessage = IDS_RES_MAX_ZERO;
    else if (nMax0 + nMax1 != d)
        nMessage = IDS_RES_SUM;
    else if (nMin0 > nMax0 || nMin1 > nMax1)
        nMessage = IDS_RES_MIN_ABOVE_MAX;
    if (nMessage == 0)
        return true;
    ResMessage(nMessage);
    return false;
}

bool CResPropView::SaveToConnector(CConnwrightDoc* pDoc)
{
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    // A broker type other than HBX_BROKER gives false and stores nothing.
    if (pConnector == nullptr || pDoc->GetBrokerType() != CRZConnectorXML::HBX_BROKER)
        return false;
    AppendPageResult(IDS_RES_STORED);
    // Starts from the connector's values, so a cell that cannot be parsed falls back to the stored
    // number. The order here, in rows and in the SetResource call must be the same.
    long values[5] = {pConnector->getResValue(0), pConnector->getMinAllocValue(0, 0),
                      pConnector->getMaxAllocValue(0, 0), pConnector->getMinAllocValue(0, 1),
                      pConnector->getMaxAllocValue(0, 1)};
    const ROWCOL rows[5] = {kDegreeRow, 3, 4, 6, 7};
    if (m_grid.GetSafeHwnd() != nullptr)
        for (int i = 0; i < 5; ++i)
            ParseResNumber(m_grid.GetValueRowCol(rows[i], 2), values[i]);
    // The resource keeps its name; just the five numbers are replaced.
    pConnector->SetResource(pConnector->GetResource()->name, values[0], values[1], values[2], values[3], values[4]);
    return true;
}

} // namespace connwright
