/*
 * Divides a window into a grid of panes separated by draggable bars. Panes are not stored in a
 * table: a pane's control id encodes its row and column, and GetPane searches the child widgets
 * for it. Row and column records hold a minimum, an ideal and a current size; RecalcLayout turns
 * ideal sizes into current ones and places panes and bars. CreateStatic fixes the grid and leaves
 * the panes to CreateView, while Create starts with one pane that SplitRow and SplitColumn can
 * divide. Dragging a bar changes an ideal size and lays out again.
 */
#include <afx/csplitterwnd.h>
#include <afx/cview.h>

#include "cwnd_p.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A bar between two rows or columns; dragging it reports the new position
// (in the splitter's coordinates).
class SplitterBar : public QWidget {
public:
    SplitterBar(QWidget* parent, bool column, std::function<void(int)> moved)
        : QWidget(parent),
          m_column(column),
          m_moved(std::move(moved))
    {
        setCursor(column ? Qt::SplitHCursor : Qt::SplitVCursor);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Mid);
    }
    bool IsColumn() const { return m_column; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Distance from the bar's edge to the point where it was grabbed, in the bar's own
        // coordinates.
        m_grab = m_column ? event->position().toPoint().x() : event->position().toPoint().y();
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging)
            return;
        // The bar moves under the pointer during the drag, so positions are compared in the
        // parent's coordinates. Grabbed 3 pixels in, with the pointer at 203, it reports 200 and
        // the bar does not jump.
        const QPoint at = mapToParent(event->position().toPoint());
        m_moved((m_column ? at.x() : at.y()) - m_grab);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }

private:
    bool m_column;
    std::function<void(int)> m_moved;
    int m_grab = 0;
    bool m_dragging = false;
};

} // namespace

// Entry i is the bar between column or row i and i + 1. The bars are children of the splitter's
// widget, hence QPointer.
struct CSplitterWnd::Bars {
    std::vector<QPointer<SplitterBar>> columns;
    std::vector<QPointer<SplitterBar>> rows;
};

CSplitterWnd::CSplitterWnd() : m_bars(std::make_unique<Bars>()) {}

CSplitterWnd::~CSplitterWnd() = default;

// Common end of Create and CreateStatic. They set up the counts and size records first, because
// creating the window can already lead to a layout through OnSize.
BOOL CSplitterWnd::CreateSplitter(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || GetWidget())
        return FALSE;
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The frame's client area: the splitter takes the place of the view.
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) {
        if (QMainWindow* main = frame->GetMainWindow())
            main->setCentralWidget(GetWidget());
    }
    return TRUE;
}

// The limit of 16 matches the 16 columns per row in IdFromRowCol. Current and maximum counts are
// equal, so SplitRow and SplitColumn refuse a static splitter.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    m_rowInfo.assign(nRows, CRowColInfo{});
    m_colInfo.assign(nCols, CRowColInfo{});
    return CreateSplitter(pParentWnd, dwStyle, nID);
}

// Allows at most two rows and two columns and needs a view class, since later splits create views
// of it themselves.
BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (nMaxRows < 1 || nMaxCols < 1 || nMaxRows > 2 || nMaxCols > 2 || !pContext || !pContext->m_pNewViewClass)
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = m_nCols = 1;
    // The fields are minimum, ideal and current size. The records are made for the maximum count,
    // so a split can use the next one without growing the vector.
    m_rowInfo.assign(nMaxRows, CRowColInfo{sizeMin.cy, 0, 0});
    m_colInfo.assign(nMaxCols, CRowColInfo{sizeMin.cx, 0, 0});
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    if (!CreateSplitter(pParentWnd, dwStyle, nID))
        return FALSE;
    return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext);
}

// Fills an empty cell with a new pane. It checks against the maximum counts, and a cell already
// taken is refused, since two panes with one id could not be told apart.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (!GetWidget() || !pViewClass || row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols ||
        GetPane(row, col))
        return FALSE;
    CObject* object = pViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        delete object;
        return FALSE;
    }
    CCreateContext context;
    // Works on a copy, so the caller's context keeps its own view class.
    if (pContext)
        context = *pContext;
    context.m_pNewViewClass = pViewClass;
    // The size belongs to the whole row and column, so the pane created last in a row decides its
    // height.
    m_rowInfo[row].nIdealSize = sizeInit.cy;
    m_colInfo[col].nIdealSize = sizeInit.cx;
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                     static_cast<UINT>(IdFromRowCol(row, col)), &context)) {
        return FALSE; // a view deletes itself when its creation fails
    }
    RecalcLayout();
    return TRUE;
}

// Row 1, column 2 gives the first id plus 18; IsChildPane reverses it with 18 / 16 = 1 and 18 % 16
// = 2. The column must stay below 16 for this to be unique.
int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return AFX_IDW_PANE_FIRST + row * 16 + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    const int id = IdFromRowCol(row, col);
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (afxui::IdOf(c) == id)
            return CWnd::FromWidget(c);
    }
    return nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    // Being a direct child is checked first, because panes of a nested splitter use the same range
    // of ids.
    QWidget* w = GetWidget();
    if (!pWnd || !w || !pWnd->GetWidget() || pWnd->GetWidget()->parentWidget() != w)
        return FALSE;
    const int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (id < 0 || id >= 16 * 16)
        return FALSE;
    if (pRow)
        *pRow = id / 16;
    if (pCol)
        *pCol = id % 16;
    return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* view = frame ? frame->GetActiveView() : nullptr;
    // The frame's active view may lie outside this splitter; the answer is then null and the
    // outputs are left alone.
    return view && IsChildPane(view, pRow, pCol) ? view : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    // A given window takes precedence over row and column.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane)
        return;
    // A view is activated through the frame, so that GetActiveView and GetActivePane agree;
    // another kind of window just gets the focus.
    CFrameWnd* frame = GetParentFrame();
    if (frame && pane->IsKindOf(RUNTIME_CLASS(CView)))
        frame->SetActiveView(static_cast<CView*>(pane));
    else
        pane->SetFocus();
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = cyMin = 0;
    if (row >= 0 && row < static_cast<int>(m_rowInfo.size())) {
        cyCur = m_rowInfo[row].nCurSize;
        cyMin = m_rowInfo[row].nMinSize;
    }
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    // Keeps the current size, which belongs to the layout. The new values take effect at the next
    // RecalcLayout.
    if (row >= 0 && row < static_cast<int>(m_rowInfo.size()))
        m_rowInfo[row] = CRowColInfo{cyMin, cyIdeal, m_rowInfo[row].nCurSize};
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    if (col >= 0 && col < static_cast<int>(m_colInfo.size())) {
        cxCur = m_colInfo[col].nCurSize;
        cxMin = m_colInfo[col].nMinSize;
    }
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col >= 0 && col < static_cast<int>(m_colInfo.size()))
        m_colInfo[col] = CRowColInfo{cxMin, cxIdeal, m_colInfo[col].nCurSize};
}

namespace {

// Starts and sizes along one direction: all but the last take their ideal
// size while there is room, the last the rest.
void Lay(std::vector<int>& starts, std::vector<int>& sizes, std::vector<int> ideal, int count, int total, int bar)
{
    starts.assign(count, 0);
    sizes.assign(count, 0);
    int at = 0;
    for (int i = 0; i < count; ++i) {
        const int room = std::max(0, total - at);
        const int size = i == count - 1 ? room : std::min(std::max(ideal[i], 0), room);
        starts[i] = at;
        sizes[i] = size;
        at += size + bar;
    }
}

} // namespace

// Reads ideal sizes and writes current ones. The ideals are not changed, so a pane squeezed by a
// small window regains its size when the window grows. Cells without a pane are passed over, which
// allows calls while the grid is still being filled.
void CSplitterWnd::RecalcLayout()
{
    QWidget* w = GetWidget();
    if (!w || m_nRows < 1 || m_nCols < 1)
        return;
    std::vector<int> idealX;
    std::vector<int> idealY;
    for (int c = 0; c < m_nCols; ++c)
        idealX.push_back(m_colInfo[c].nIdealSize);
    for (int r = 0; r < m_nRows; ++r)
        idealY.push_back(m_rowInfo[r].nIdealSize);
    std::vector<int> xs, ws, ys, hs;
    Lay(xs, ws, idealX, m_nCols, w->width(), m_cxSplitter);
    Lay(ys, hs, idealY, m_nRows, w->height(), m_cySplitter);
    for (int c = 0; c < m_nCols; ++c)
        m_colInfo[c].nCurSize = ws[c];
    for (int r = 0; r < m_nRows; ++r)
        m_rowInfo[r].nCurSize = hs[r];
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            if (CWnd* pane = GetPane(r, c); pane && pane->GetWidget())
                pane->GetWidget()->setGeometry(xs[c], ys[r], ws[c], hs[r]);
        }
    }
    // The bars: one between each two columns and each two rows.
    const HWND self = m_hWnd;
    auto fit = [&](std::vector<QPointer<SplitterBar>>& bars, int count, bool column) {
        // Bars are added and removed at the end, so the index held by a remaining bar stays right.
        while (static_cast<int>(bars.size()) > count) {
            delete bars.back().data();
            bars.pop_back();
        }
        while (static_cast<int>(bars.size()) < count) {
            const int index = static_cast<int>(bars.size());
            // The callback looks the splitter up by its handle and does nothing if that no longer
            // leads to one.
            bars.emplace_back(new SplitterBar(w, column, [self, column, index](int position) {
                if (auto* splitter = dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(self)))
                    splitter->DragBar(column, index, position);
            }));
            // A child added to a visible parent must be shown explicitly in Qt.
            bars.back()->show();
        }
    };
    fit(m_bars->columns, m_nCols - 1, true);
    fit(m_bars->rows, m_nRows - 1, false);
    for (int c = 0; c + 1 < m_nCols; ++c)
        m_bars->columns[c]->setGeometry(xs[c] + ws[c], 0, m_cxSplitter, w->height());
    for (int r = 0; r + 1 < m_nRows; ++r)
        m_bars->rows[r]->setGeometry(0, ys[r] + hs[r], w->width(), m_cySplitter);
}

// Turns the reported position into an ideal size for the row or column before the bar. With
// current widths of 100, a bar width of 6 and index 1, the start is 106, so position 256 gives
// 150. The minimum applies here, to dragging; Lay does not know it.
void CSplitterWnd::DragBar(bool column, int index, int position)
{
    std::vector<CRowColInfo>& info = column ? m_colInfo : m_rowInfo;
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += info[i].nCurSize + (column ? m_cxSplitter : m_cySplitter);
    info[index].nIdealSize = std::max(info[index].nMinSize, position - start);
    RecalcLayout();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CSplitterWnd::CreatePaneLike(int row, int col, int fromRow, int fromCol)
{
    CWnd* model = GetPane(fromRow, fromCol);
    CCreateContext context;
    // The class given to Create comes first; a static splitter has none and falls back to the
    // model's class. If neither exists, CreateView refuses the null class.
    context.m_pNewViewClass = m_pDynamicViewClass ? m_pDynamicViewClass : model ? model->GetRuntimeClass() : nullptr;
    // The new view shares the model's document, so both show the same data.
    if (model && model->IsKindOf(RUNTIME_CLASS(CView)))
        context.m_pCurrentDoc = static_cast<CView*>(model)->GetDocument();
    context.m_pCurrentFrame = GetParentFrame();
    // The new pane keeps the sizes the row and column have.
    const CSize size(m_colInfo[col].nIdealSize, m_rowInfo[row].nIdealSize);
    if (!CreateView(row, col, context.m_pNewViewClass, size, &context))
        return FALSE;
    // A pane made after the frame's initial update gets its own now.
    if (CWnd* pane = GetPane(row, col))
        pane->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

// Adds a row below the last one, with a pane for each column. Returns FALSE at the maximum count
// or when the upper part would be smaller than the first row's minimum.
BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (m_nRows >= m_nMaxRows || !GetWidget() || cyBefore < m_rowInfo[0].nMinSize)
        return FALSE;
    const int row = m_nRows;
    // Height and count are set before the panes are created, because CreateView lays out at once
    // and must include the new row.
    m_rowInfo[row - 1].nIdealSize = cyBefore;
    ++m_nRows;
    for (int col = 0; col < m_nCols; ++col) {
        if (!CreatePaneLike(row, col, row - 1, col)) {
            // Undo a half-filled row: remove the panes made so far while the row still counts,
            // then take the count back.
            for (int c = 0; c < col; ++c)
                DeleteView(row, c);
            --m_nRows;
            RecalcLayout();
            return FALSE;
        }
    }
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    // Works as SplitRow does, with the new panes modelled on the column to the left.
    if (m_nCols >= m_nMaxCols || !GetWidget() || cxBefore < m_colInfo[0].nMinSize)
        return FALSE;
    const int col = m_nCols;
    m_colInfo[col - 1].nIdealSize = cxBefore;
    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row) {
        if (!CreatePaneLike(row, col, row, col - 1)) {
            for (int r = 0; r < row; ++r)
                DeleteView(r, col);
            --m_nCols;
            RecalcLayout();
            return FALSE;
        }
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pane = GetPane(row, col);
    if (!pane)
        return;
    CFrameWnd* frame = GetParentFrame();
    // Must be asked before DestroyWindow, after which the pane may no longer exist.
    const bool wasActive = frame && frame->GetActiveView() == pane;
    pane->DestroyWindow();
    // The frame keeps an active view while one is left.
    if (wasActive) {
        // The first view found, row by row, becomes active. While a row or column is being deleted
        // this may be one that goes next; its own DeleteView then passes the activity on.
        for (int r = 0; r < m_nRows; ++r) {
            for (int c = 0; c < m_nCols; ++c) {
                CWnd* other = GetPane(r, c);
                if (other && other->IsKindOf(RUNTIME_CLASS(CView))) {
                    frame->SetActiveView(static_cast<CView*>(other));
                    return;
                }
            }
        }
    }
}

void CSplitterWnd::RenumberPane(int fromRow, int fromCol, int toRow, int toCol)
{
    // Changing the id is all it takes to move a pane to another cell; the next layout places it
    // there.
    if (CWnd* pane = GetPane(fromRow, fromCol))
        pane->SetDlgCtrlID(IdFromRowCol(toRow, toCol));
}

// Removes a row and closes the gap; the last remaining row cannot be deleted.
void CSplitterWnd::DeleteRow(int rowDelete)
{
    if (m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows)
        return;
    for (int col = 0; col < m_nCols; ++col)
        DeleteView(rowDelete, col);
    // Going upwards keeps the target ids free: the deleted row's were released above, and each
    // later row's by the step before. Deleting row 0 of two changes the id offset in column 0 from
    // 16 to 0.
    for (int row = rowDelete + 1; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col)
            RenumberPane(row, col, row - 1, col);
        // The sizes move with the panes, so a remaining row keeps its height settings.
        m_rowInfo[row - 1] = m_rowInfo[row];
    }
    // The count falls after the renumbering, which still needs the old one to reach the last row.
    --m_nRows;
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete)
{
    if (m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols)
        return;
    for (int row = 0; row < m_nRows; ++row)
        DeleteView(row, colDelete);
    // As in DeleteRow, ascending order keeps ids unique; moving one column to the left lowers an
    // id by 1.
    for (int col = colDelete + 1; col < m_nCols; ++col) {
        for (int row = 0; row < m_nRows; ++row)
            RenumberPane(row, col, row, col - 1);
        m_colInfo[col - 1] = m_colInfo[col];
    }
    --m_nCols;
    RecalcLayout();
}
