// The business object table: the map's variables by role, their deletion
// and, for a temporary variable, its edit command.
#include <mapwrighttables/ctableboview.h>

#include "mapwrighttablesres.h"
#include "tables_p.h"

#include <suitetreegrid/cgridcelleditctrls.h>
#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <utils/busobj.h>
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/cmenu.h>

#include <algorithm>
#include <cstdlib>

namespace mapwright {
namespace {

// Shows the open map's variables in a read-only grid with one column per role and keeps it in step
// with the document. Populate rebuilds the whole table from the document and stores each
// variable's pointer in its cell; GetCellVariable reads that pointer back for the menu and the
// clear command. A deletion goes to the document first, and its notice comes back through
// OnUpdate, which calls Populate again. The cells hold plain pointers to the document's objects,
// so the table has to be rebuilt or cleared whenever those objects change.
constexpr COLORREF kBoTableRed = RGB(255, 0, 0);
constexpr COLORREF kBoTableBlack = RGB(0, 0, 0);
constexpr COLORREF kBoTableWhite = RGB(255, 255, 255);
constexpr int kBoTableRowHeight = 25;
constexpr int kBoCloseSize = 14;

CGridFont BoTableFont(UINT nIdHeight)
{
    const CString strHeight = LoadTablesString(nIdHeight);
    char* pEnd = nullptr;
    // Falls back to 14 when the resource text is empty, does not start with a number or gives a
    // value below 1.
    const long nHeight = std::strtol(strHeight.GetString(), &pEnd, 10);
    const int nPixels =
        !strHeight.IsEmpty() && pEnd != strHeight.GetString() && nHeight >= 1 ? static_cast<int>(nHeight) : 14;
    CGridFont font;
    // Integer arithmetic: 14 gives 10, while 1 would give 0 and is raised to 1.
    font.SetSize(std::max(1, nPixels * 3 / 4));
    return font;
}

CMapwrightDoc* BoTableDoc()
{
    return CMapwrightDoc::GetDoc();
}

} // namespace

IMPLEMENT_DYNCREATE(CTableBoView, ZTGridView)

BEGIN_MESSAGE_MAP(CTableBoView, ZTGridView)
    ON_WM_SIZE()
    ON_BN_CLICKED(TABLEBO_IDC_CLOSE, OnClose303)
    ON_MESSAGE(WM_DM_REFRESHMSG, OnRefresh)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCutPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCutPaste)
    ON_UPDATE_COMMAND_UI(ID_TABLEBO_ADD, OnUpdateAddBusObj)
END_MESSAGE_MAP()

CTableBoView::CTableBoView()
{
    m_columnPen.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
}

CTableBoView::~CTableBoView() = default;

void CTableBoView::OnGridInitialUpdate()
{
    ZTGridView::OnGridInitialUpdate();
    m_closeButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, kBoCloseSize, kBoCloseSize), this,
                         TABLEBO_IDC_CLOSE);
    // Has to be registered before Populate, whose cells refer to the control by this number.
    RegisterControl(TABLEBO_CTRL_VARIABLE, new CBitmapEdit(this, TABLEBO_CTRL_VARIABLE, IDB_TABLE_BUSOBJ));
    ChangeStandardStyle(CGridStyle()
                            .SetFont(BoTableFont(IDS_TABLE_CELL_FONT))
                            .SetVerticalAlignment(DT_VCENTER)
                            .SetHorizontalAlignment(DT_LEFT)
                            .SetReadOnly(TRUE)
                            .SetWrapText(FALSE)
                            .SetInterior(kBoTableWhite));
    // The standard style just set makes the cells read-only, so the lock is lifted while the
    // program itself writes headers and styles.
    SetLockReadOnly(FALSE);
    SetStyleRange(CGridRange().SetRows(0), CGridStyle()
                                               .SetFont(BoTableFont(IDS_TABLE_HEADER_FONT))
                                               .SetVerticalAlignment(DT_VCENTER)
                                               .SetHorizontalAlignment(DT_LEFT)
                                               .SetControl(GRID_IDS_CTRL_STATIC)
                                               .SetInterior(kBoTableWhite)
                                               .SetWrapText(FALSE));
    SetColCount(2);
    // Hides the row header column, which leaves column 1 as the first visible one.
    HideCols(0, 0);
    SetValueRange(CGridRange(0, 1), LoadTablesString(IDS_TABLEBO_INPUTS));
    SetValueRange(CGridRange(0, 2), LoadTablesString(IDS_TABLEBO_OUTPUTS));
    SetLockReadOnly(TRUE);
    SetDefaultRowHeight(kBoTableRowHeight);
    Populate();
}

void CTableBoView::ClearTable()
{
    // The former lock state is put back at the end, so Populate can call this with the lock lifted
    // and go on writing afterwards.
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount());
    // With temporaries shown, the columns are inputs, temporaries, outputs. Removing from column 3
    // on leaves the former temporaries column in second place, which is why its header is written
    // anew and both column members are reset.
    if (GetColCount() > 2)
        RemoveCols(3, GetColCount());
    // The outputs keep the second column and its header.
    SetValueRange(CGridRange(0, 2), LoadTablesString(IDS_TABLEBO_OUTPUTS));
    SetLockReadOnly(bLock);
    m_nTmpColumn = -1;
    m_nOutColumn = 2;
}

void CTableBoView::Populate()
{
    const BOOL bLock = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    ClearTable();
    CMapwrightDoc* pDoc = BoTableDoc();
    int nInputs = 0;
    int nOutputs = 0;
    int nTemps = 0;
    // Without an open map the counts stay 0 and the table ends up with its headers only.
    if (pDoc != nullptr && pDoc->IsMapOpen())
        pDoc->CountBusObjsByRole(nInputs, nOutputs, nTemps);
    if (nTemps > 0) {
        m_nTmpColumn = 2;
        m_nOutColumn = 3;
        // The new column goes in before the outputs and pushes them from column 2 to 3, matching
        // the members set above.
        InsertCols(2, 1);
        SetValueRange(CGridRange(0, 2), LoadTablesString(IDS_TABLEBO_TEMPS));
        SetValueRange(CGridRange(0, 3), LoadTablesString(IDS_TABLEBO_OUTPUTS));
    }
    // The longest column decides: 2 inputs, 1 output and 3 temporaries give 3 rows, and the spare
    // cells of the shorter columns stay empty.
    SetRowCount(static_cast<ROWCOL>(std::max({nInputs, nOutputs, nTemps})));
    if (pDoc != nullptr && pDoc->IsMapOpen()) {
        const bool bShowName = TablesPreference("ShowBoVarName");
        // The next free row of each column, indexed by column number, so entry 0 is unused. An
        // input, an output and another input land in input row 1, output row 1 and input row 2.
        ROWCOL nNext[4] = {1, 1, 1, 1};
        CBusObjs& busObjs = pDoc->GetBusObjs();
        for (INT_PTR i = 0; i < busObjs.GetSize(); ++i) {
            CBusObjBase* pVar = busObjs[i];
            int nCol = -1;
            if (dynamic_cast<CBusObjIn*>(pVar) != nullptr)
                nCol = m_nInColumn;
            else if (dynamic_cast<CBusObjOut*>(pVar) != nullptr)
                nCol = m_nOutColumn;
            else if (dynamic_cast<CBusObjTmp*>(pVar) != nullptr)
                nCol = m_nTmpColumn;
            // A variable of none of the three roles has no column and is left out; -1 must not
            // reach the array index below.
            if (nCol < 1)
                continue;
            const ROWCOL nRow = nNext[nCol]++;
            // The pointer is stored as CBusObjBase*, the very type GetCellVariable casts it back
            // to. Storing a derived pointer instead could yield a wrong address there. Red text
            // marks a variable that reports itself invalid.
            SetStyleRange(CGridRange(nRow, static_cast<ROWCOL>(nCol)),
                          CGridStyle()
                              .SetControl(TABLEBO_CTRL_VARIABLE)
                              .SetValue(bShowName ? MakeVariableLabel(*pVar) : pVar->m_strBOType)
                              .SetItemDataPtr(pVar)
                              .SetTextColor(pVar->IsValidBusObj() ? kBoTableBlack : kBoTableRed));
        }
    }
    // Needed after each rebuild because the number of columns may have changed.
    LayoutColumns();
    SetLockReadOnly(bLock);
    Redraw();
}

void CTableBoView::LayoutColumns()
{
    CRect rect;
    GetClientRect(&rect);
    const int nWidth = rect.Width();
    if (nWidth > 0) {
        if (GetColCount() == 2) {
            // A width of 201 gives columns of 99 and 100; with three columns, a width of 300 gives
            // 99 each.
            SetColWidth(1, 1, nWidth / 2 - 1);
            SetColWidth(2, 2, nWidth / 2);
        } else {
            SetColWidth(1, GetColCount(), nWidth / 3 - 1);
        }
    }
    // The button does not exist until OnGridInitialUpdate has created it. Placed 15 from the right
    // edge and 14 wide, it leaves one pixel free.
    if (m_closeButton.GetSafeHwnd() != nullptr)
        m_closeButton.MoveWindow(rect.right - 15, rect.top, kBoCloseSize, kBoCloseSize);
}

void CTableBoView::OnSize(UINT nType, int cx, int cy)
{
    ZTGridView::OnSize(nType, cx, cy);
    // Size messages can arrive while the window is being created, before there is a grid to lay
    // out.
    if (GetGridWidget() != nullptr)
        LayoutColumns();
}

CBusObjBase* CTableBoView::GetCellVariable(ROWCOL nRow, ROWCOL nCol)
{
    // The header row and column and cells outside the table give null, as do the unfilled cells,
    // which carry no pointer.
    if (nRow < 1 || nCol < 1 || nRow > GetRowCount() || nCol > GetColCount())
        return nullptr;
    CGridStyle style;
    GetStyleRowCol(nRow, nCol, style);
    return static_cast<CBusObjBase*>(style.GetItemDataPtr());
}

bool CTableBoView::DeleteVariable(CBusObjBase* pBusObj)
{
    CMapwrightDoc* pDoc = BoTableDoc();
    if (pBusObj == nullptr || pDoc == nullptr)
        return false;
    // The name is copied first because the object may be gone once the document has deleted it;
    // the notice needs only the name.
    const CString strName = pBusObj->m_strVarName;
    if (!pDoc->DeleteBusObj(pBusObj, true))
        return false;
    // Every view, this one too, hears of it (hint 8).
    pDoc->NotifyViews(CHANGE_VARIABLE, NOTICE_REMOVED, strName);
    return true;
}

void CTableBoView::OnUpdate(CView* pSender, LPARAM lHint, CObject*)
{
    // Hints this view sends in its own name are skipped, as are hints that come before the grid
    // exists.
    if (pSender == this || GetGridWidget() == nullptr)
        return;
    switch (lHint) {
    case HINT_MAP_LOADED:
    case HINT_VARIABLE_TYPES:
    case HINT_VARIABLE: Populate(); break;
    // Drops the stored pointers along with the rows, so no cell refers to a variable of the map
    // being closed.
    case HINT_MAP_CLOSING: ClearTable(); break;
    default: break;
    }
}

BOOL CTableBoView::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nCol == 0)
        return ZTGridView::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
    CMenu menu;
    if (HINSTANCE hModule = GetTablesResourceModule(); hModule != nullptr) {
        CResSwap swap(hModule);
        menu.LoadMenu(IDR_TABLEBO_MENU);
    }
    CBusObjBase* pVar = nRow >= 1 ? GetCellVariable(nRow, nCol) : nullptr;
    // Submenu 0 serves empty cells and the header row, submenu 1 a cell that holds a variable.
    CMenu* pPopup = menu.GetSafeHmenu() != nullptr ? menu.GetSubMenu(pVar == nullptr ? 0 : 1) : nullptr;
    if (pPopup == nullptr)
        return FALSE;
    CPoint screen = pt;
    ClientToScreen(&screen);
    if (pVar == nullptr) {
        if (!CMapwrightDoc::GetServer().CheckConnection(false))
            pPopup->EnableMenuItem(ID_TABLEBO_ADD, MF_BYCOMMAND | MF_GRAYED);
        // Without TPM_RETURNCMD the choice is sent to this view as an ordinary command message.
        // The variable's menu below asks for the command back instead, since it has to act on
        // pVar.
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        return TRUE;
    }
    // Compared as int because m_nTmpColumn is -1 while there are no temporaries, which no column
    // number equals.
    if (static_cast<int>(nCol) == m_nTmpColumn) {
        pPopup->ModifyMenu(ID_TABLEBO_EDIT_TEMP, MF_BYCOMMAND | MF_STRING, ID_TABLEBO_EDIT_TEMP,
                           FormatTablesString(IDS_TABLEBO_EDIT_TEMP, pVar->m_strVarName));
    } else {
        // Editing is for temporary variables only: the item and its separator go.
        pPopup->RemoveMenu(0, MF_BYPOSITION);
        // The first removal moved the separator up to position 0, so the same position is removed
        // again.
        pPopup->RemoveMenu(0, MF_BYPOSITION);
    }
    pPopup->ModifyMenu(ID_TABLEBO_DELETE, MF_BYCOMMAND | MF_STRING, ID_TABLEBO_DELETE,
                       FormatTablesString(IDS_TABLEBO_DELETE_VAR, pVar->m_strVarName));
    const UINT nCommand = static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this));
    // A menu closed without a choice returns 0 and matches neither command. pVar must not be used
    // after DeleteVariable.
    if (nCommand == ID_TABLEBO_DELETE)
        DeleteVariable(pVar);
    else if (nCommand == ID_TABLEBO_EDIT_TEMP)
        if (CMapwrightDoc* pDoc = BoTableDoc(); pDoc != nullptr)
            pDoc->ShowAddBusObjSheet(dynamic_cast<CBusObjTmp*>(pVar));
    return TRUE;
}

void CTableBoView::OnClose303()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    // The main frame does the hiding; without a host or a main window the click has no effect.
    if (CWnd* pMain = pHost != nullptr ? pHost->GetMainWnd() : nullptr; pMain != nullptr)
        pMain->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TABLEBO_HIDE_PANE, 0), 0);
}

LRESULT CTableBoView::OnRefresh(WPARAM, LPARAM)
{
    Populate();
    return 0;
}

void CTableBoView::OnEditClear()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // An empty or header cell yields null, which DeleteVariable turns down, so no check is needed
    // here.
    if (GetCurrentCell(nRow, nCol))
        DeleteVariable(GetCellVariable(nRow, nCol));
}

void CTableBoView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    pCmdUI->Enable(GetCurrentCell(nRow, nCol) && nRow >= 1 && !GetValueRowCol(nRow, nCol).IsEmpty());
}

void CTableBoView::OnUpdateEditCutPaste(CCmdUI* pCmdUI)
{
    // The table only mirrors the document's variables, so cutting and pasting stay disabled here.
    pCmdUI->Enable(FALSE);
}

void CTableBoView::OnUpdateAddBusObj(CCmdUI* pCmdUI)
{
    // The same connection test greys the add item in the context menu.
    pCmdUI->Enable(CMapwrightDoc::GetServer().CheckConnection(false));
}

} // namespace mapwright
