/*
 * Carries map associations from the connector into grid rows and back, with the cells as the
 * working copy in between. The view attaches the grid control, and an activation that finds
 * m_bRefill set has the grid rebuild its rows from the supported business objects, the project's
 * maps and the associated-map table. Edits change cells, their styling and the document's modified
 * flag, not the table. SaveToConnector later reads the cells back and, once it has been through
 * the rows, sets m_bRefill so that the next activation reads the connector afresh. The switch
 * cell's text governs both whether the map cell is editable and whether a map is required.
 */
#include <connwrightpages/cassocmapsview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightdoc/cconnwrightdoc.h>

#include <srvlink2/connbo.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/nametype.h>
#include <utils/cheaderbtncontrol.h>

#include <afx/clist.h>
#include <afx/wingdi.h>
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

using srvlink2::CRZConnectorXML;
using srvlink2::NameType;

namespace connwright {

namespace {

constexpr COLORREF kMapsGrey = RGB(200, 200, 200);
constexpr ROWCOL kBoCol = 1;
constexpr ROWCOL kMapCol = 2;
constexpr ROWCOL kTypeCol = 3;
constexpr ROWCOL kFlagCol = 4;
// The switch is compared as text with "1", so any other content, an empty cell included, counts as
// off when restyling and when saving.
const char kFlagOn[] = "1";
const char kFlagOff[] = "0";

struct MapsColumn {
    UINT nTitle;
    int nWidth;
};
// Indexed by grid column, entry 0 being the row header column, hence kCols + 1 entries for the
// loop that runs from 0 to 4.
constexpr MapsColumn kMapsColumns[CAssocMapsGrid::kCols + 1] = {{IDS_MAPS_COLUMN_HEADER, 25},
                                                                {IDS_MAPS_COLUMN_BO, 120},
                                                                {IDS_MAPS_COLUMN_MAP, 120},
                                                                {IDS_MAPS_COLUMN_TYPE, 100},
                                                                {IDS_MAPS_COLUMN_FLAG, 100}};

// Asked for at each use rather than kept as a constant, because the user can change the system
// colours while the program runs.
COLORREF WindowBackground()
{
    return GetSysColor(COLOR_WINDOW);
}

// A choice list of "shown\tkey" items whose key is the text itself.
CString MapChoices(const CStringArray& maps)
{
    // The "<None>" item is present even when there are no maps, so Fill has to judge candidates by
    // the array and not by this list. Maps "A" and "B" give "<None>\t<None>\nA\tA\nB\tB".
    CString strList = CRZConnectorXML::NONE_MAP_NAME + "\t" + CRZConnectorXML::NONE_MAP_NAME;
    for (INT_PTR i = 0; i < maps.GetSize(); ++i)
        strList += "\n" + maps[i] + "\t" + maps[i];
    return strList;
}

} // namespace

// ---- CAssocMapsGrid ----

CAssocMapsView* CAssocMapsGrid::Page()
{
    // The cast gives null while the parent is not the maps page, so callers test the result before
    // they reach for the document.
    return dynamic_cast<CAssocMapsView*>(GetParent());
}

void CAssocMapsGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    RegisterControl(kHeaderButton, new CHeaderBtnControl(this));
    // The combo box stores the key of the chosen item. MapChoices makes key and text equal, so the
    // cell's value is the map name itself, which SaveToConnector passes on unchanged.
    RegisterControl(kMapChoice, new CGridComboBox(this, kMapChoice, CGridComboBox::Store::Key));
    SetColCount(kCols);
    for (ROWCOL nCol = 0; nCol <= kCols; ++nCol) {
        SetColWidth(nCol, nCol, kMapsColumns[nCol].nWidth);
        SetValueRange(CGridRange(0, nCol), PageString(kMapsColumns[nCol].nTitle));
    }
    SetStyleRange(CGridRange().SetCols(0), CGridStyle().SetControl(kHeaderButton));
}

void CAssocMapsGrid::Fill()
{
    CAssocMapsView* pPage = Page();
    CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr;
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr)
        return;
    srvlink2::CConnAssocMaps* pTable = pConnector->GetMapps(true);
    CList<srvlink2::_S_ConnBO*>* pBOs = pConnector->GetSupportedBOs();
    // This count still includes null and removed records, so it is an upper limit that the loop
    // below corrects.
    ROWCOL nRows = static_cast<ROWCOL>(pBOs->GetCount());
    SetRowCount(0);
    if (nRows == 0)
        return;
    // The lock is lifted before the rows are written, because columns 1 and 3 become read-only
    // before their values are set.
    SetLockReadOnly(FALSE);
    SetRowCount(nRows);
    const CGridStyle greyText =
        CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(kMapsGrey);
    SetStyleRange(CGridRange(1, kBoCol, nRows, kBoCol), greyText);
    SetStyleRange(CGridRange(1, kTypeCol, nRows, kTypeCol), greyText);
    SetStyleRange(CGridRange(1, kFlagCol, nRows, kFlagCol), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX));
    HideCols(kTypeCol, kTypeCol);

    const bool bProject = !pConnector->GetConnProjectName().IsEmpty();
    ROWCOL t = 1;
    for (POSITION pos = pBOs->GetHeadPosition(); pos != nullptr;) {
        const srvlink2::_S_ConnBO* pBO = pBOs->GetNext(pos);
        // A skipped record gives back one row at the end and leaves t alone, so the kept records
        // stay contiguous. With five records of which two are removed, the grid shrinks from 5
        // rows to 3, rows 1 to 3 are filled and t ends at 4.
        if (pBO == nullptr || (pBO->state & srvlink2::CONNBO_REMOVED) != 0) {
            --nRows;
            SetRowCount(nRows);
            continue;
        }
        CStringArray maps;
        if (bProject) {
            CList<NameType*> found;
            CString strName = pBO->name;
            pConnector->IgetSameSrcBOsMaps(strName, &found);
            // The list holds plain pointers and would not free what they point to, so each entry
            // is deleted here once its name is copied.
            while (!found.IsEmpty()) {
                NameType* pMap = found.RemoveHead();
                maps.Add(pMap->name);
                delete pMap;
            }
        }
        const bool bCandidates = maps.GetSize() > 0;
        SetStyleRange(CGridRange(t, kMapCol), CGridStyle().SetControl(kMapChoice).SetChoiceList(MapChoices(maps)));
        SetValueRange(CGridRange(t, kBoCol), pBO->name);
        NameType entry;
        if (pTable->Lookup(pBO->name, entry)) {
            const bool bOn = entry.number != 0;
            SetValueRange(CGridRange(t, kMapCol), entry.name);
            SetValueRange(CGridRange(t, kTypeCol), entry.type);
            SetValueRange(CGridRange(t, kFlagCol), bOn ? kFlagOn : kFlagOff);
            SetStyleRange(CGridRange(t, kMapCol), CGridStyle()
                                                      .SetEnabled(bOn ? TRUE : FALSE)
                                                      .SetReadOnly(bOn ? FALSE : TRUE)
                                                      .SetInterior(bOn ? WindowBackground() : kMapsGrey));
            // The switch is locked only when the row is off, has no stored map and the project
            // offers none. A stored map name keeps it usable even without candidates, and a row
            // that is on can still be switched off.
            if (!bOn && entry.name.IsEmpty() && !bCandidates)
                SetStyleRange(CGridRange(t, kFlagCol),
                              CGridStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(kMapsGrey));
        } else {
            // Without a table entry the row starts off with an empty, locked map cell. If there is
            // at least one candidate the switch stays usable, and turning it on opens the map cell
            // through RestyleMapCell.
            SetValueRange(CGridRange(t, kMapCol), "");
            SetStyleRange(CGridRange(t, kMapCol),
                          CGridStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(kMapsGrey));
            SetValueRange(CGridRange(t, kTypeCol), CRZConnectorXML::ZT_MAP_TYPE);
            SetValueRange(CGridRange(t, kFlagCol), kFlagOff);
            if (!bCandidates)
                SetStyleRange(CGridRange(t, kFlagCol),
                              CGridStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(kMapsGrey));
        }
        ++t;
    }
    // When every record was skipped no rows are left to measure or sort.
    if (nRows > 0) {
        ResizeColWidthsToFit(CGridRange(0, kBoCol, nRows, kMapCol));
        SortByColumn(kBoCol);
    }
}

void CAssocMapsGrid::SortByColumn(ROWCOL nCol)
{
    // Sorting the same column repeatedly alternates the direction: column 2 three times gives
    // ascending, descending, ascending. Column 0 as the initial value matches no sortable column,
    // so the first sort is ascending.
    const bool bAscending = nCol != m_nLastSortCol || !m_bLastAscending;
    SortRows(nCol, bAscending ? TRUE : FALSE);
    SetSortState(nCol, bAscending ? TRUE : FALSE);
    m_nLastSortCol = nCol;
    m_bLastAscending = bAscending;
}

void CAssocMapsGrid::RestyleMapCell(ROWCOL nRow)
{
    // Only the styling changes here; a map chosen earlier keeps its text while the row is off and
    // is still stored with it.
    const bool bOn = GetValueRowCol(nRow, kFlagCol) == kFlagOn;
    SetStyleRange(CGridRange(nRow, kMapCol), CGridStyle()
                                                 .SetEnabled(bOn ? TRUE : FALSE)
                                                 .SetReadOnly(bOn ? FALSE : TRUE)
                                                 .SetInterior(bOn ? WindowBackground() : kMapsGrey));
}

void CAssocMapsGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CZTGridCommon::OnModifyCell(nRow, nCol);
    if (nRow >= 1 && nCol == kFlagCol)
        RestyleMapCell(nRow);
    CAssocMapsView* pPage = Page();
    if (CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr)
        pDoc->SetModifiedFlag(TRUE);
}

BOOL CAssocMapsGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // A click on the corner cell (row 0, column 0) does not sort, since column 0 holds only row
    // headers.
    if (nRow == 0 && nCol > 0) {
        SortByColumn(nCol);
    } else if (nRow >= 1 && nCol == kFlagCol) {
        RestyleMapCell(nRow);
        CAssocMapsView* pPage = Page();
        if (CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr)
            pDoc->SetModifiedFlag(TRUE);
    }
    return CZTGridCommon::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

// ---- CAssocMapsView ----

IMPLEMENT_DYNCREATE(CAssocMapsView, CPagesView)

BEGIN_MESSAGE_MAP(CAssocMapsView, CPagesView)
    ON_COMMAND(ID_CW_REFILL_MAPS, OnRefillMaps)
END_MESSAGE_MAP()

CAssocMapsView::CAssocMapsView() : CPagesView(IDD_ASSOC_MAPS_PAGE) {}

CAssocMapsView::~CAssocMapsView() = default;

void CAssocMapsView::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    // The handle test keeps a repeated initial update from subclassing the control a second time.
    if (m_grid.GetSafeHwnd() == nullptr && m_grid.SubclassDlgItem(IDC_MAPS_GRID, this))
        m_grid.Initialize();
}

void CAssocMapsView::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    // Activations without the flag leave the rows alone, so choices not yet stored survive
    // switching between pages.
    if (!bActivate || !m_bRefill || m_grid.GetSafeHwnd() == nullptr)
        return;
    m_grid.Fill();
    m_bRefill = false;
    m_bInitialised = true;
}

void CAssocMapsView::OnRefillMaps()
{
    // Only the flag is set; the rows on screen stay as they are until the page is activated again.
    m_bRefill = true;
}

bool CAssocMapsView::SaveToConnector(CConnwrightDoc* pDoc)
{
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    if (pConnector == nullptr || pDoc->GetBrokerType() == CRZConnectorXML::TORNIX_BROKER)
        return false;
    AppendPageResult(IDS_MAPS_STORED);
    const ROWCOL nRows = m_grid.GetSafeHwnd() != nullptr ? m_grid.GetRowCount() : 0;
    for (ROWCOL i = 1; i <= nRows; ++i) {
        const CString strBO = m_grid.GetValueRowCol(i, kBoCol);
        const CString strMap = m_grid.GetValueRowCol(i, kMapCol);
        const bool bOn = m_grid.GetValueRowCol(i, kFlagCol) == kFlagOn;
        // The type is derived from the map name instead of being read from the hidden column,
        // which keeps the value from the last fill. An empty map on a row that is off gets the
        // ordinary map type.
        const CString strType = strMap.CompareNoCase(CRZConnectorXML::NONE_MAP_NAME) == 0
                                    ? CRZConnectorXML::NONE_MAP_NAME
                                    : CRZConnectorXML::ZT_MAP_TYPE;
        // "<None>" passes this test even on a row that is on, because its text is not empty. Rows
        // are stored one at a time, so those above a refused row are already in the connector.
        if (strMap.IsEmpty() && bOn) {
            // The name goes in as text, never as a format.
            CString strLine = PageString(IDS_MAPS_NO_MAP);
            strLine.Replace("%s", strBO);
            AppendPageResult(strLine);
            m_bRefill = true;
            return false;
        }
        // A row the document does not take (an empty name) stores nothing
        // and refuses nothing.
        pConnector->SaveAssocMap(strMap, strType, bOn ? 1 : 0, strBO);
    }
    m_bRefill = true;
    // Only a switched-on row without a map refuses: a connector without
    // business objects, and so without rows, is saved all the same.
    return true;
}

} // namespace connwright
