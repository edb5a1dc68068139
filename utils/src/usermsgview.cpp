/*
 * Edits a message catalogue in two views: a grid with one row per message, and a text box for the
 * comment common to them all. The grid's Load writes the messages and appends an end row, marked
 * by a "#BMP" value in column 0. Moving the cursor into that row turns it into a message row and
 * adds a new end row below. Saving, checking, deleting and sorting recognise the end row by the
 * same marker and leave it out. Cell edits, deletions and typed comments set the document's
 * modified flag, while m_bLoading keeps loading the comment from doing so.
 */
#include <utils/usermsgview.h>

#include <utils/cheaderbtncontrol.h>
#include <utils/resourcedll.h>
#include <utils/usermsg.h>

#include "utilsmain_p.h"
#include "utilsres.h"

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cdocument.h>
#include <afx/cframewnd.h>
#include <afx/cgdiobject.h>
#include <afx/cmdiframewnd.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The control that draws the end row's header: the bitmap its "#BMP(n)" value names.
constexpr WORD kEndRowHeaderControl = 52700;
// Font height used when the resource text gives none (or a value below 1).
constexpr int kDefaultFontHeight = 14;
constexpr int kRowHeaderWidth = 25;

// The bitmap resource a grid bitmap value "#BMP(n)" names.
bool ParseBitmapValue(const CString& value, UINT& nID)
{
    unsigned int id = 0;
    // The count is 1 as soon as the number is read, so a missing closing parenthesis goes
    // unnoticed. On failure nID keeps its value.
    if (std::sscanf(static_cast<LPCTSTR>(value), "#BMP(%u)", &id) != 1)
        return false;
    nID = id;
    return true;
}

// Paints the end row's header cell as a raised button with the bitmap in its middle.
// OnGridInitialUpdate registers it, and InsertEndRow assigns it to the cell by number.
class CEndRowHeaderControl : public CGridStatic {
public:
    explicit CEndRowHeaderControl(CGridCore* pGrid) : CGridStatic(pGrid, kEndRowHeaderControl) {}
    BOOL HasOwnDraw() const override { return TRUE; }
    const char* GetControlClass() const override { return "CEndRowHeaderControl"; }
    // The value is a bitmap reference, never a text to show.
    BOOL GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR, const CGridStyle&) override
    {
        strResult.Empty();
        return FALSE;
    }
    void Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGridStyle& style, const CGridStyle*) override
    {
        if (rect.Width() <= 1 || rect.Height() <= 1)
            return;
        pDC->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        // One pixel short at the right and bottom, so a line of the face colour remains there as a
        // gap to the next cell.
        CRect frame(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
        pDC->Draw3dRect(&frame, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
        UINT nID = 0;
        if (!ParseBitmapValue(style.GetValue(), nID))
            return;
        CBitmap bitmap;
        {
            // The inner block ends the swap's lifetime right after the load, so the drawing below
            // runs without it.
            CResSwap swap(UtilsResourceHandle());
            if (!bitmap.LoadBitmap(nID))
                return;
        }
        CDC memory;
        if (!memory.CreateCompatibleDC(pDC))
            return;
        CBitmap* pOld = memory.SelectObject(&bitmap);
        const CSize size = bitmap.GetBitmapDimension();
        // A bitmap larger than the cell is cropped to its top left part; a smaller one is centred.
        // At a cell width of 25, a 16 pixel bitmap starts 4 pixels in.
        const int cx = std::min<int>(size.cx, rect.Width());
        const int cy = std::min<int>(size.cy, rect.Height());
        pDC->BitBlt(rect.left + (rect.Width() - cx) / 2, rect.top + (rect.Height() - cy) / 2, cx, cy, &memory, 0, 0,
                    SRCCOPY);
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back before bitmap is destroyed.
        memory.SelectObject(pOld);
    }
};

// A font height from a resource text; below 1 (or no number) means 14.
int FontHeightFromResource(UINT nID)
{
    const int height = std::atoi(UtilsLoadString(nID));
    return height < 1 ? kDefaultFontHeight : height;
}

// The grid's fonts are sized in points; the heights are pixels at 96 dpi.
int PointsFromHeight(int nHeight)
{
    // Adding 48, half the divisor, rounds to the nearest point: 14 pixels are 10.5 points and give
    // (1008 + 48) / 96 = 11.
    return std::max(1, (nHeight * 72 + 48) / 96);
}

CGridFont MessageFont(int nHeight)
{
    return CGridFont().SetSize(PointsFromHeight(nHeight)).SetBold(FALSE).SetItalic(FALSE);
}

// The message number of a number cell as atoi reads it, held to the range of
// an int (atoi itself is undefined for numbers out of range).
int KeyOf(const CString& text)
{
    errno = 0;
    // Reads the leading number only: "12ab" gives 12, and an empty or non-numeric text gives 0.
    // The limits below matter where long is wider than int.
    const long value = std::strtol(static_cast<LPCTSTR>(text), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Sort keys of a column: cells that hold a number sort by its value, before
// every other cell; the rest sort by their text, case-sensitively.
struct SortKey {
    bool number = false;
    // Meaningful only when number is true; text is filled in either case.
    double value = 0;
    CString text;
};

SortKey MakeSortKey(const CString& text)
{
    SortKey key;
    key.text = text;
    const char* begin = static_cast<LPCTSTR>(text);
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // NaN counts as text because it compares false with every number, which would break the
    // ordering the sort relies on. Trailing blanks are accepted, so "12 " is a number while "12a"
    // and an empty cell are texts.
    if (end != begin && !std::isnan(value)) {
        while (*end == ' ' || *end == '\t')
            ++end;
        if (*end == '\0') {
            key.number = true;
            key.value = value;
        }
    }
    return key;
}

bool SortKeyLess(const SortKey& a, const SortKey& b)
{
    // Gives the order 2, 10, "10a", "abc". Equal keys yield false both ways round, which the
    // stable sort needs to keep such rows in their present order.
    if (a.number != b.number)
        return a.number;
    if (a.number)
        return a.value < b.value;
    return std::strcmp(static_cast<LPCTSTR>(a.text), static_cast<LPCTSTR>(b.text)) < 0;
}

} // namespace

// ---------------------------------------------------------------------------
// CUserMsgView

IMPLEMENT_DYNCREATE(CUserMsgView, ZTGridView)

BEGIN_MESSAGE_MAP(CUserMsgView, ZTGridView)
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_MESSAGE(WM_USERMSG_RESIZECOLUMNS, OnResizeColumns)
END_MESSAGE_MAP()

CUserMsgView::CUserMsgView()
{
    // This value does two jobs: ParseBitmapValue takes the bitmap number from it, and IsEndRow
    // recognises the row by its first four characters.
    m_strEndRowHeader.Format("#BMP(%d)", IDB_USERMSG_ENDROW);
}

CUserMsgView::~CUserMsgView() = default;

void CUserMsgView::OnGridInitialUpdate()
{
    ZTGridView::OnGridInitialUpdate();
    // The header row's style below and InsertEndRow refer to these controls by the same numbers.
    RegisterControl(IDC_USERMSG_HEADERBTN, new CHeaderBtnControl(this, true));
    RegisterControl(kEndRowHeaderControl, new CEndRowHeaderControl(this));

    const int cellHeight = FontHeightFromResource(IDS_USERMSG_CELL_FONT_HEIGHT);
    const int headerHeight = FontHeightFromResource(IDS_USERMSG_HEADER_FONT_HEIGHT);
    ChangeStandardStyle(CGridStyle().SetFont(MessageFont(cellHeight)));

    SetColCount(3);
    SetValueRange(CGridRange(0, colKey), UtilsLoadString(IDS_USERMSG_COL_NUMBER));
    SetValueRange(CGridRange(0, colBody), UtilsLoadString(IDS_USERMSG_COL_TEXT));
    SetValueRange(CGridRange(0, colComment), UtilsLoadString(IDS_USERMSG_COL_EXPLANATION));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle()
                                               .SetControl(IDC_USERMSG_HEADERBTN)
                                               .SetFont(MessageFont(headerHeight))
                                               .SetHorizontalAlignment(DT_CENTER)
                                               .SetVerticalAlignment(DT_VCENTER));
    // Leaves 8 pixels around the text but never goes below 22: a font height of 14 gives 22, one
    // of 20 gives 28.
    SetRowHeight(0, 0, std::max(22, headerHeight + 8));
    ResetColWidth();
}

void CUserMsgView::OnDraw(CDC* pDC)
{
    ZTGridView::OnDraw(pDC);
}

// Goes by the marker in column 0 and not by position, so a row stops being the end row once its
// marker is removed. The header row and numbers past the last row are never end rows.
bool CUserMsgView::IsEndRow(ROWCOL nRow)
{
    if (nRow < 1 || nRow > GetRowCount())
        return false;
    return std::strncmp(static_cast<LPCTSTR>(GetValueRowCol(nRow, 0)), "#BMP", 4) == 0;
}

bool CUserMsgView::InsertEndRow()
{
    // Inserting one past the last row appends: a grid of 3 rows gets its end row as row 4.
    const ROWCOL row = GetRowCount() + 1;
    if (!InsertRows(row, 1))
        return false;
    SetStyleRange(CGridRange(row, 0), CGridStyle().SetValue(m_strEndRowHeader).SetControl(kEndRowHeaderControl));
    return true;
}

void CUserMsgView::MarkModified()
{
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag();
}

// Grid rows count from 1 because row 0 is the header, so message 0 goes to row 1.
void CUserMsgView::Load(const CUserMsgs& msgs)
{
    // Whatever the grid showed before goes, the old end row with it.
    SetRowCount(0);
    const ROWCOL count = static_cast<ROWCOL>(msgs.GetSize());
    SetRowCount(count);
    for (ROWCOL i = 0; i < count; ++i) {
        const CUserMsg& msg = msgs[static_cast<INT_PTR>(i)];
        const ROWCOL row = i + 1;
        CString key;
        // A negative key leaves the number cell empty; cast to unsigned long, it would show as a
        // huge number.
        if (msg.GetMsgKey() >= 0)
            key.Format("%lu", static_cast<unsigned long>(msg.GetMsgKey()));
        SetValueRange(CGridRange(row, colKey), key);
        SetValueRange(CGridRange(row, colBody), msg.GetMsgBody());
        SetValueRange(CGridRange(row, colComment), msg.GetMsgComment());
    }
    InsertEndRow();
}

void CUserMsgView::Save(CUserMsgs& msgs)
{
    // Closes an open cell editor first, so that the values read below include what was being
    // typed.
    EndEditing();
    msgs.RemoveAll();
    const ROWCOL rows = GetRowCount();
    for (ROWCOL row = 1; row <= rows; ++row) {
        if (IsEndRow(row))
            continue;
        const CString key = GetValueRowCol(row, colKey);
        const CString body = GetValueRowCol(row, colBody);
        const CString comment = GetValueRowCol(row, colComment);
        // Drops rows left blank, such as one made by moving into the end row without typing
        // anything.
        if (key.IsEmpty() && body.IsEmpty() && comment.IsEmpty())
            continue;
        const int nKey = KeyOf(key);
        // Only -1 is left out here; IsMsgViewValid reports negative numbers in general.
        if (nKey == -1)
            continue;
        CUserMsg msg(nKey, body, comment);
        msgs.Add(msg);
    }
}

// Adds one text per offending row to messages, quoting the grid's row number, and does not clear
// what the list already holds. It only reports; Save does not call it.
bool CUserMsgView::IsMsgViewValid(CStringArray& messages)
{
    EndEditing();
    bool valid = true;
    const ROWCOL rows = GetRowCount();
    for (ROWCOL row = 1; row <= rows; ++row) {
        if (IsEndRow(row))
            continue;
        const CString key = GetValueRowCol(row, colKey);
        CString text;
        if (key.IsEmpty()) {
            // A row without a number is reported only if it holds a text or an explanation. A
            // wholly blank row passes, since Save skips it.
            if (!GetValueRowCol(row, colBody).IsEmpty() || !GetValueRowCol(row, colComment).IsEmpty())
                text.Format(UtilsLoadString(IDS_USERMSG_NO_NUMBER), static_cast<int>(row));
        } else if (KeyOf(key) < 0) {
            text.Format(UtilsLoadString(IDS_USERMSG_NEGATIVE_NUMBER), static_cast<int>(row));
        }
        if (!text.IsEmpty()) {
            messages.Add(text);
            valid = false;
        }
    }
    return valid;
}

namespace {

// The rows a selection holds whole (every column of them), in ascending order.
std::vector<ROWCOL> WholeRows(CGridCore& grid)
{
    // The set merges overlapping ranges and sorts the rows. DoDelete depends on both: a duplicate
    // or unsorted row would make it remove the wrong one.
    std::set<ROWCOL> rows;
    const ROWCOL nRows = grid.GetRowCount();
    const ROWCOL nCols = grid.GetColCount();
    for (const CGridRange& range : grid.GetSelectedRanges()) {
        const bool whole =
            range.IsRows() || range.IsTable() || (range.IsCells() && range.left <= 1 && range.right >= nCols);
        if (!whole)
            continue;
        // Ranges of whole rows or the whole table get concrete bounds here, so that top and bottom
        // can be walked.
        const CGridRange cells = range.Expanded(1, 1, nRows, nCols);
        if (!cells.IsValid())
            continue;
        for (ROWCOL row = cells.top; row <= cells.bottom; ++row)
            rows.insert(row);
    }
    return {rows.begin(), rows.end()};
}

} // namespace

bool CUserMsgView::CanDelete()
{
    std::vector<ROWCOL> rows = WholeRows(*this);
    std::erase_if(rows, [this](ROWCOL row) { return IsEndRow(row); });
    ROWCOL row = 0;
    ROWCOL col = 0;
    // A current cell is enough to enable the command; DoDelete then checks that its row lies
    // within the grid.
    return !rows.empty() || GetCurrentCell(row, col);
}

bool CUserMsgView::DoDelete()
{
    // The end row stays: without it no new message could be typed, and Save
    // would take the last message for the end row.
    std::vector<ROWCOL> rows = WholeRows(*this);
    std::erase_if(rows, [this](ROWCOL row) { return IsEndRow(row); });
    // If the end row was the only one selected, the list is empty by now and the current cell is
    // handled instead.
    if (!rows.empty()) {
        ROWCOL removed = 0;
        for (ROWCOL row : rows) {
            // Each removal moves the rows below up by one, so rows 2, 3 and 5 are removed as 2, 2
            // and 3.
            RemoveRows(row - removed, row - removed);
            ++removed;
        }
        Redraw();
        MarkModified();
        return true;
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || row > GetRowCount())
        return false;
    // What the Delete key does in the cell: in an open editor it deletes the
    // selected text or the character after the cursor; otherwise it empties
    // the cell (the grid's own clearing, which leaves protected cells alone).
    QLineEdit* editor = nullptr;
    if (IsActiveCurrentCell()) {
        if (QWidget* grid = GetGridWidget()) {
            for (QLineEdit* edit : grid->findChildren<QLineEdit*>()) {
                // Takes the first line edit under the grid widget that is visible or has the focus
                // as the open cell editor.
                if (edit->isVisible() || QApplication::focusWidget() == edit) {
                    editor = edit;
                    break;
                }
            }
        }
    }
    if (editor) {
        editor->del();
    } else if (IsActiveCurrentCell()) {
        // The cell is active but no line edit was found, so its whole edit text is emptied.
        SetEditText(CString());
    } else {
        CGridRangeList cells;
        cells.AddTail(CGridRange(row, col));
        ClearCells(cells, FALSE);
    }
    MarkModified();
    return true;
}

BOOL CUserMsgView::PreTranslateMessage(MSG* pMsg)
{
    // Catches the Delete key before a child window such as the cell editor receives it. The key is
    // consumed even when DoDelete finds nothing to delete, so the base class never handles it a
    // second time.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        CWnd* target = CWnd::FromHandle(pMsg->hwnd);
        if (pMsg->hwnd == m_hWnd || (target && IsChild(target))) {
            DoDelete();
            return TRUE;
        }
    }
    return ZTGridView::PreTranslateMessage(pMsg);
}

// Turns the end row into a message row when the cursor enters it: with the end row at 4, row 5
// becomes the new end row and row 4 loses its marker. Further calls for row 4 return at once, so
// it does no harm that OnMovedCurrentCell calls this as well.
void CUserMsgView::OnInitCurrentCell(ROWCOL nRow, ROWCOL)
{
    if (!IsEndRow(nRow))
        return;
    InsertEndRow();
    SetStyleRange(CGridRange(nRow, 0), CGridStyle(), gridRemove);
}

void CUserMsgView::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGridView::OnMovedCurrentCell(nRow, nCol);
    OnInitCurrentCell(nRow, nCol);
}

BOOL CUserMsgView::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    const BOOL ended = ZTGridView::OnEndEditing(nRow, nCol);
    // An edit the base class refuses to end, or one in a header cell, does not mark the document.
    if (ended && nRow > 0 && nCol > 0)
        MarkModified();
    return ended;
}

BOOL CUserMsgView::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Column 0 of the header row belongs to no message field, so a click there goes to the base
    // class.
    if (nRow == 0 && nCol != 0) {
        SortDataInColumn(nRow, nCol);
        return TRUE;
    }
    return ZTGridView::OnClickedButtonRowCol(nRow, nCol);
}

void CUserMsgView::SortDataInColumn(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow != 0 || nCol == 0 || nCol > GetColCount())
        return;
    // The first click on a column sorts it ascending and another click reverses it; changing to a
    // different column starts ascending again.
    const bool ascending = nCol != m_nLastSortedCol || !m_bLastSortAscending;
    // If the editor refuses to close, nothing is sorted and the remembered sort state stays as it
    // was.
    if (!EndEditing())
        return;

    // The message rows: every row but the end row, which stays last.
    ROWCOL last = GetRowCount();
    while (last > 0 && IsEndRow(last))
        --last;
    struct Row {
        SortKey key;
        // Whole styles are kept, not just values, so a cell's formatting moves with its message.
        // The index c - colKey requires the three message columns to be adjacent.
        CGridStyle cells[3];
    };
    std::vector<Row> rows(last);
    // All rows are copied before any is written back, because writing overwrites cells that are
    // still needed.
    for (ROWCOL r = 1; r <= last; ++r) {
        Row& row = rows[r - 1];
        row.key = MakeSortKey(GetValueRowCol(r, nCol));
        for (ROWCOL c = colKey; c <= colComment; ++c)
            GetStyleRowCol(r, c, row.cells[c - colKey], FALSE);
    }
    std::stable_sort(rows.begin(), rows.end(), [ascending](const Row& a, const Row& b) {
        // Descending swaps the arguments instead of negating the result; negation would call equal
        // keys less than each other, which std::stable_sort does not allow. Descending order
        // therefore puts texts before numbers.
        return ascending ? SortKeyLess(a.key, b.key) : SortKeyLess(b.key, a.key);
    });
    // Groups the cell writes into one transaction. Column 0 is not written, so the row headers
    // stay in place.
    BeginTrans("Sort");
    for (ROWCOL r = 1; r <= last; ++r)
        for (ROWCOL c = colKey; c <= colComment; ++c)
            SetStyleRange(CGridRange(r, c), rows[r - 1].cells[c - colKey], gridCopy, 0);
    CommitTrans();

    m_nLastSortedCol = nCol;
    m_bLastSortAscending = ascending;
    // The header-button control draws its triangle from the grid's sort state.
    SetSortState(nCol, ascending ? TRUE : FALSE);
}

void CUserMsgView::ResetColWidth()
{
    CRect client;
    GetClientRect(&client);
    // Shares the width left beside the row header 15 : 60 : 25. A client width of 425 leaves 400,
    // which gives 60, 240 and 100. The casts round down, so the columns never exceed the client
    // area.
    const double rest = std::max(0, client.Width() - kRowHeaderWidth);
    SetColWidth(0, 0, kRowHeaderWidth);
    SetColWidth(colKey, colKey, static_cast<int>(rest * 0.15));
    SetColWidth(colBody, colBody, static_cast<int>(rest * 0.6));
    SetColWidth(colComment, colComment, static_cast<int>(rest * 0.25));
}

BOOL CUserMsgView::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    // A double click outside the cells restores the standard column widths; OnLButtonDblClk does
    // the same for the window message.
    if (HitTest(pt) == GRID_HT_NOHIT)
        ResetColWidth();
    return ZTGridView::DoLButtonDblClk(nFlags, pt);
}

void CUserMsgView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (HitTest(point) == GRID_HT_NOHIT)
        ResetColWidth();
    ZTGridView::OnLButtonDblClk(nFlags, point);
}

void CUserMsgView::OnEditClear()
{
    DoDelete();
}

void CUserMsgView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDelete() ? TRUE : FALSE);
}

LRESULT CUserMsgView::OnResizeColumns(WPARAM, LPARAM)
{
    ResetColWidth();
    return 0;
}

// ---------------------------------------------------------------------------
// CUserMsgCommentView

IMPLEMENT_DYNCREATE(CUserMsgCommentView, CView)

BEGIN_MESSAGE_MAP(CUserMsgCommentView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_EN_CHANGE(IDC_COMMENT_EDIT, OnEditChange)
END_MESSAGE_MAP()

CUserMsgCommentView::CUserMsgCommentView() = default;

CUserMsgCommentView::~CUserMsgCommentView() = default;

BOOL CUserMsgCommentView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER;
    return CView::PreCreateWindow(cs);
}

int CUserMsgCommentView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The controls start with an empty rectangle and get their place from LayOut. Returning -1
    // below makes the creation of the view fail.
    const CRect none(0, 0, 0, 0);
    if (!m_label.Create(UtilsLoadString(IDS_USERMSG_COMMENT_LABEL), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this,
                        IDC_COMMENT_LABEL))
        return -1;
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL, none, this,
                       IDC_COMMENT_EDIT))
        return -1;
    return 0;
}

void CUserMsgCommentView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CFrameWnd* frame = GetParentFrame();
    // The margin depends on the parent frame and is set only here, after sizes may already have
    // been applied, so the layout is run again.
    m_nMargin = frame && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? 1 : 0;
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CUserMsgCommentView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

// Stacks the label above the edit box inside the margin. For 200 by 100 with margin 1, the label
// is 198 by 22 at (1, 1) and the edit box 198 by 76 at (1, 23).
void CUserMsgCommentView::LayOut(int cx, int cy)
{
    const int m = m_nMargin;
    constexpr int kLabelHeight = 22;
    // A size message can arrive before OnCreate has made the controls, hence the handle checks.
    if (m_label.GetSafeHwnd())
        m_label.MoveWindow(m, m, std::max(0, cx - 2 * m), kLabelHeight);
    if (m_edit.GetSafeHwnd())
        m_edit.MoveWindow(m, m + kLabelHeight, std::max(0, cx - 2 * m), std::max(0, cy - (2 * m + kLabelHeight)));
}

void CUserMsgCommentView::OnDraw(CDC* pDC)
{
    // Only the margin strips need painting, since the label and the edit box cover the rest.
    if (m_nMargin <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int m = m_nMargin;
    pDC->FillSolidRect(client.left, client.top, client.Width(), m, face);
    pDC->FillSolidRect(client.left, client.bottom - m, client.Width(), m, face);
    pDC->FillSolidRect(client.left, client.top, m, client.Height(), face);
    pDC->FillSolidRect(client.right - m, client.top, m, client.Height(), face);
}

void CUserMsgCommentView::Load(const CUserMsgs& msgs)
{
    Load(msgs.GetCommonComment());
}

void CUserMsgCommentView::Load(const CString& strComment)
{
    // Setting the text can raise the edit box's change notification; the flag makes OnEditChange
    // ignore it, so loading does not mark the document as modified.
    m_bLoading = true;
    m_edit.SetWindowText(strComment);
    m_bLoading = false;
}

void CUserMsgCommentView::Save(CUserMsgs& msgs)
{
    msgs.SetCommonComment(GetCommonComment());
}

CString CUserMsgCommentView::GetCommonComment() const
{
    CString text;
    m_edit.GetWindowText(text);
    return text;
}

void CUserMsgCommentView::OnEditCut()
{
    m_edit.Cut();
}

void CUserMsgCommentView::OnEditCopy()
{
    m_edit.Copy();
}

void CUserMsgCommentView::OnEditPaste()
{
    m_edit.Paste();
}

void CUserMsgCommentView::OnEditClear()
{
    int start = 0;
    int end = 0;
    m_edit.GetSel(start, end);
    if (start == end) {
        // The Delete key: the character after the caret, when there is one.
        CString text;
        m_edit.GetWindowText(text);
        // Selection positions count characters while the text is UTF-8, so its length is taken
        // after decoding: an "é" is two bytes but one position. With the caret at the end there is
        // nothing to delete.
        if (start >= QString::fromUtf8(static_cast<LPCTSTR>(text)).length())
            return;
        m_edit.SetSel(start, start + 1);
    }
    m_edit.Clear();
}

// Serves both Cut and Copy, which need a selection.
void CUserMsgCommentView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    int start = 0;
    int end = 0;
    m_edit.GetSel(start, end);
    pCmdUI->Enable(start != end ? TRUE : FALSE);
}

void CUserMsgCommentView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Paste is offered only when the clipboard holds text, so an image alone leaves it disabled.
    pCmdUI->Enable(clipboard && !clipboard->text().isEmpty() ? TRUE : FALSE);
}

void CUserMsgCommentView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    // Stays enabled without a selection, because OnEditClear then deletes the character after the
    // caret.
    pCmdUI->Enable(TRUE);
}

void CUserMsgCommentView::OnEditChange()
{
    if (m_bLoading)
        return;
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag();
}
