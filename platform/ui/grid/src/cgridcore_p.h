// Private state of CGridCore and the Qt classes that show it: a table model
// that reads the grid on demand, the table view, its headers and the item
// delegate that opens the cell controls' editors.
#pragma once

#include <gridkit/cgridcore.h>

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class GridTable;
class QTextLayout;

// The font a cell's text is drawn in: base with what the cell's style sets.
// The table's model and the grid's measuring both take it from here, so a
// row fitted to its text is as high as the text drawn in it.
QFont CellFont(const QFont& base, const CGridStyle& style);

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(CGridCore* core) : m_core(core) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Every cached composed style is stale.
    void Invalidate() { m_cacheValid = false; }
    void Reset();
    void CellsChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    void BeginInsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemoveRows() { endRemoveRows(); }

private:
    const CGridStyle& Style(ROWCOL row, ROWCOL col) const;
    QVariant Role(ROWCOL row, ROWCOL col, int role) const;
    CGridCore* m_core;
    mutable bool m_cacheValid = false;
    mutable ROWCOL m_cacheRow = 0;
    mutable ROWCOL m_cacheCol = 0;
    mutable CGridStyle m_cache;
};

struct CGridCorePrivate {
    explicit CGridCorePrivate(CGridCore* core) : q(core) {}
    CGridCore* q;

    // Cells by [row][col] (row 0 and column 0 hold header styles); rows
    // are sized lazily, to every column at their first stored cell. The
    // styles live in their row's one block rather than one allocation a
    // cell (a long grid's fill spent its time allocating them); a pointer
    // to a cell's style holds until its row's columns change.
    std::vector<std::vector<std::optional<CGridStyle>>> cells{1};
    std::vector<std::unique_ptr<CGridStyle>> rowStyles{1};
    std::vector<std::unique_ptr<CGridStyle>> colStyles{1};
    CGridStyle standard;
    ROWCOL rows = 0;
    ROWCOL cols = 0;
    bool lockReadOnly = true;
    std::map<WORD, std::unique_ptr<CGridControl>> controls;
    CString valueBuffer;

    bool hasCurrent = false;
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    std::optional<CString> editText; // set while the current cell is active
    CGridRangeList selection;
    DWORD clipFlags = 0;

    struct CellChange {
        ROWCOL row;
        ROWCOL col;
        std::optional<CGridStyle> before;
        std::optional<CGridStyle> after;
    };
    struct Transaction {
        CString name;
        std::vector<CellChange> changes;
    };
    bool undoEnabled = true;
    int transDepth = 0;
    Transaction open;
    std::vector<Transaction> undo;
    std::vector<Transaction> redo;

    std::vector<int> colWidths{0};  // 0: the default width
    std::vector<int> rowHeights{0}; // 0: the default height
    std::vector<bool> hiddenCols{false};
    std::vector<bool> hiddenRows{false}; // sized lazily, like rowHeights
    int defaultRowHeight = kDefaultRowHeight;
    std::vector<CGridRange> covered;
    std::map<WORD, CString> userAttributeNames;
    bool cellTips = false;
    bool moveRows = false;
    bool rowSelection = false;
    bool notifyingEdit = false; // OnCellChanging is under way
    ROWCOL sortedCol = 0;
    bool sortAscending = true;

    // Printing: the page header line and its font, and the layout that
    // OnGridBeginPrinting computes for the job under way.
    CString printHeader;
    CGridFont printHeaderFont;
    bool printing = false;
    double printScale = 1.0;
    ROWCOL printRowsPerPage = 1;

    QPointer<GridTable> table;
    GridModel* model = nullptr; // owned by the table
    QPointer<QWidget> editor;   // the open editor of the current cell
    bool syncing = false;       // pushing state to the view: ignore its echoes
    bool storing = false;       // StoreEdit is telling the owner of a change
    bool lockUpdate = false;    // LockUpdate: cell changes are not shown one by one
    bool destroying = false;

    static constexpr int kDefaultColWidth = 80;
    static constexpr int kDefaultRowHeight = 22;

    CGridStyle* Stored(ROWCOL row, ROWCOL col) const;
    CGridStyle& Mutable(ROWCOL row, ROWCOL col);
    // The cell becomes a copy of the style.
    void SetCopy(ROWCOL row, ROWCOL col, const CGridStyle& style);
    void SetStored(ROWCOL row, ROWCOL col, const std::optional<CGridStyle>& style);
    // Records the style a cell had before a change (undo).
    void Record(ROWCOL row, ROWCOL col);
    void Changed(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
    void StructureChanged();
    // Edits coming from the table's editors.
    void EditorOpened(QWidget* editor, ROWCOL row, ROWCOL col);
    void EditorTextChanged(const CString& text);
    void EditorCommitted();
    void EditorClosed();
    // Stores the active cell's typed text; false when refused.
    bool StoreEdit();
    void PushSelection();
    void PullSelection();
    void PushSizes();
};

class GridTable : public QTableView {
public:
    GridTable(CGridCore* core, QWidget* parent);
    CGridCore* Core() const { return m_core; }
    // Closes the open editor without the delegate storing its text again.
    void CloseEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }
    // The point of a viewport position in grid (table) coordinates.
    QPoint ToGrid(const QWidget* from, QPoint pos) const { return from->mapTo(this, pos); }
    // The grid lines' colour of the paint under way, as the style gives it.
    QColor GridLineColor() const { return m_gridColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    CGridCore* m_core;
    ROWCOL m_pressRow = 0;
    ROWCOL m_pressCol = 0;
    bool m_pressed = false;
    CGridControl* m_tracking = nullptr;
    QColor m_gridColor;
};

// Column (row 0) and row (column 0) headers; header cells with controls
// that draw themselves or take the mouse get them.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, GridTable* table);
    // A row header is as wide as its widest section among the first and the
    // last hundred; of the sections whose texts differ in their digits only,
    // one is measured (a long grid's row numbers).
    QSize sizeHint() const override;
    // The size hint is kept until the model's header data or rows change.
    void setModel(QAbstractItemModel* model) override;

protected:
    bool event(QEvent* event) override;

public:
protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Cell(int section, ROWCOL& row, ROWCOL& col) const;
    // The section's font: the header's, with what the header cell's style sets.
    QFont SectionFont(int logicalIndex) const;
    // The section as the style draws it, its text elided to fit in the section's font.
    void PaintStyledSection(QPainter* painter, const QRect& rect, int logicalIndex) const;
    // The lines between header cells and below (beside) the header row (column).
    void PaintSeparators(QPainter* painter, const QRect& rect) const;
    // The whole-row block of the selection that holds row, else false.
    bool SelectedRowBlock(ROWCOL row, ROWCOL& first, ROWCOL& last) const;
    GridTable* m_table;
    CGridControl* m_tracking = nullptr;
    int m_pressSection = -1;
    // Dragging selected rows by their headers: the block and the press point.
    bool m_dragArmed = false;
    bool m_dragging = false;
    ROWCOL m_dragFirst = 0;
    ROWCOL m_dragLast = 0;
    QPoint m_dragStart;
    mutable QSize m_sizeHint; // invalid: to be measured
};

// The look a check box cell is drawn in (its picture's key).
struct GridCheckLook {
    int state;
    int width;
    int height;
    qint64 palette;
    qreal ratio;
    bool operator==(const GridCheckLook&) const = default;
};
inline size_t qHash(const GridCheckLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.state, look.width, look.height, look.palette, look.ratio);
}

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridTable* table) : QStyledItemDelegate(table), m_table(table) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A cell of one line of text, or of a check box alone, without a picture: the style's
    // panel and focus frame, the text laid out once (the style's own item
    // drawing lays it out three times, which a long grid's paint spends its
    // time on). False for any other cell.
    bool PaintTextCell(QPainter* painter, QStyleOptionViewItem option, const QModelIndex& index) const;
    // The grid lines on the cell's right and bottom, in the one-pixel gap the view leaves.
    void PaintGridLines(QPainter* painter, const QRect& rect) const;
    GridTable* m_table;
    // The check boxes as drawn, by their look (state, size, palette).
    mutable QHash<GridCheckLook, QPixmap> m_checkPictures;
    // Texts as elided, by font, width, elide mode and text (emptied when it grows large).
    static constexpr int kElidedKept = 4096;
    mutable QHash<QString, QString> m_elided;
    // One line of text drawn where QPainter::drawText(rect, flags | Qt::TextSingleLine)
    // draws it, from a layout kept by font and text: a long grid repeats its
    // texts (a type, a comment), and laying a text out (shaping it) costs as
    // much as drawing it. Not for what that placement is not reproduced for
    // here (right to left, justified, tabs, decorations, a scaled painter).
    struct KeptText {
        std::shared_ptr<QTextLayout> layout;
        qreal height = 0;  // as drawText places it: leading, ascent and descent
        qreal width = 0;   // natural text width
        qreal advance = 0; // horizontal advance
    };
    // The text's layout in the painter's font; null where that placement is not reproduced.
    const KeptText* KeptLayout(QPainter* painter, const QString& text) const;
    void DrawKeptText(QPainter* painter, const QRect& rect, int alignment, const KeptText& kept) const;
    // The key of the last font asked for (made afresh at every call it would cost).
    const QString& FontKey(const QFont& font) const;
    static constexpr int kTextsKept = 2048;
    mutable QHash<QString, KeptText> m_kept;
    mutable QFont m_keyedFont;
    mutable QString m_fontKey;
};
