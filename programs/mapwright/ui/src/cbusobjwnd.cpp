/*
 * Shows one variable as a tree of grid rows, inside a window that draws its own caption and frame.
 * Populate writes the root row, and ExpandRow lets FillRows insert the children of a row when it
 * is opened. The row value holds the identifier that ties a row to operations and links. Rows are
 * filled inside a CBoGridChangeScope, and the canvas is told about expanding, collapsing,
 * scrolling, sizing and moving so that its links follow. RefreshRow and ApplyColumnWidths do
 * nothing here and leave the work to derived windows.
 */
#include <mapwrightui/cbusobjwnd.h>

#include "mapwrightui_p.h"
#include "mapwrightuires.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cmiscutilsui.h>
#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzbusobjdef.h>
#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <afx/winmsg.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace mapwright {

CBusObjCanvas::~CBusObjCanvas() = default;

HGLOBAL CBusObjCanvas::CreateSelectedAttrsHandle()
{
    return MakeAttrDragRecord(GetSelectedAttrs());
}

namespace {

constexpr int kBoGridCaptionImageWidth = 35;
// Pixels of this colour in the caption bitmap become transparent.
constexpr COLORREF kBoGridCaptionMask = RGB(0, 128, 128);
// Leaves 4 pixels between the 35-pixel image and the title.
constexpr int kBoGridCaptionTextIndent = 39;

// Programmatic changes of the rows: protected cells may change, nothing is
// recorded for undo.
class CBoGridChangeScope {
public:
    // The lock state is saved before the body lifts the lock. Scopes may be nested: an inner one
    // finds the grid unlocked and leaves it that way, and the outermost one restores the original
    // state.
    explicit CBoGridChangeScope(CGridCore& grid) : m_grid(grid), m_bLocked(grid.IsLockReadOnly())
    {
        m_grid.SetLockReadOnly(FALSE);
        m_grid.EnableUndo(FALSE);
    }
    // Only the lock is restored. Undo stays off, as InitGrid has set it.
    ~CBoGridChangeScope() { m_grid.SetLockReadOnly(m_bLocked); }
    CBoGridChangeScope(const CBoGridChangeScope&) = delete;
    CBoGridChangeScope& operator=(const CBoGridChangeScope&) = delete;

private:
    CGridCore& m_grid;
    BOOL m_bLocked;
};

// The variable part of an identifier: up to its first "." or "[".
CString BoGridVarPart(const CString& strId)
{
    // Starts with the full length, so an identifier without a separator comes back whole. In
    // "Cust[0].Name" the bracket at 4 comes before the dot at 7, which gives "Cust".
    int nEnd = strId.GetLength();
    const int nDot = strId.Find('.');
    const int nBracket = strId.Find('[');
    if (nDot >= 0)
        nEnd = std::min(nEnd, nDot);
    if (nBracket >= 0)
        nEnd = std::min(nEnd, nBracket);
    return strId.Left(nEnd);
}

// A filter key: the identifier without the "[0]" of its containers.
CString BoGridKey(CString strId)
{
    // Works on its own copy of the string: "Order.Line[0].Qty" becomes "Order.Line.Qty". Filter
    // lookups and collected keys both use this form, so they can be compared directly.
    strId.Replace("[0]", "");
    return strId;
}

int BoGridPoints(int nPixels)
{
    // Converts pixels to points at 96 pixels per inch, rounded to the nearest point. Font heights
    // may be negative, hence the absolute value: 14 and -14 both give (1008 + 48) / 96 = 11. The
    // result is at least 1.
    return std::max(1, (std::abs(nPixels) * 72 + 48) / 96);
}

} // namespace

// Watches the table for the start of a row drag (a left press on a cell,
// then a move beyond the drag distance) and its scrolling.
class CBusObjWnd::CRowDragWatch : public QObject {
public:
    explicit CRowDragWatch(CBusObjWnd* pGrid) : m_pGrid(pGrid) {}

    void Watch(QWidget* pTable)
    {
        auto* pArea = qobject_cast<QAbstractScrollArea*>(pTable);
        if (pArea == nullptr)
            return;
        // Mouse events of a scroll area arrive at its viewport, not at the area itself, so the
        // filter is installed there.
        pArea->viewport()->installEventFilter(this);
        CBusObjWnd* pGrid = m_pGrid;
        // With the watcher as context object, the connections end when the watcher is destroyed.
        QObject::connect(pArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
                         [pGrid](int) { pGrid->OnGridScrolled(); });
        QObject::connect(pArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                         [pGrid](int) { pGrid->OnGridScrolled(); });
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CBusObjWnd* m_pGrid;
    // The press point is kept in viewport coordinates. Like the row below it, it has a meaning
    // only while m_bPressed is set.
    QPoint m_ptPress;
    ROWCOL m_nPressRow = 0;
    bool m_bPressed = false;
};

// Lets events pass on to the table, except for the one move that starts a drag. A press is
// remembered, a move is measured against it, and a release forgets it.
bool CBusObjWnd::CRowDragWatch::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    auto* pViewport = qobject_cast<QWidget*>(pWatched);
    if (pViewport == nullptr)
        return false;
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // Each press starts afresh, so a press with another button or outside the cells cancels an
        // earlier one.
        m_bPressed = false;
        if (pMouse->button() != Qt::LeftButton)
            break;
        // HitTest expects coordinates of the grid widget, and the viewport lies shifted inside it
        // by the headers.
        const QPoint ptTable = pViewport->mapTo(m_pGrid->GetGridWidget(), pMouse->position().toPoint());
        ROWCOL nRow = 0;
        ROWCOL nCol = 0;
        if (m_pGrid->HitTest(CPoint(ptTable.x(), ptTable.y()), &nRow, &nCol) == GRID_HT_CELL && nRow > 0) {
            m_bPressed = true;
            m_nPressRow = nRow;
            m_ptPress = pMouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (!m_bPressed || (pMouse->buttons() & Qt::LeftButton) == 0)
            break;
        // The distance is the sum of both directions. With a drag distance of 10, a move by 6 and
        // 4 starts the drag and one by 5 and 4 does not.
        if ((pMouse->position().toPoint() - m_ptPress).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared before the drag begins, because the release may be taken by the drag loop. A
        // flag still set would let a later move start a second drag.
        m_bPressed = false;
        m_pGrid->OnDragRowsStart(m_nPressRow, 0);
        return true;
    }
    case QEvent::MouseButtonRelease: m_bPressed = false; break;
    default: break;
    }
    return false;
}

// Passes the OLE callbacks on to the window, so the window decides what it accepts. CBusObjTmpWnd
// has its own versions of these three methods.
class CBusObjWnd::CGridDropTarget : public COleDropTarget {
public:
    explicit CGridDropTarget(CBusObjWnd* pGrid) : m_pGrid(pGrid) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return m_pGrid->OnGridDragEnter(pDataObject, dwKeyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return m_pGrid->OnGridDragOver(pDataObject, dwKeyState, point);
    }
    BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override
    {
        return m_pGrid->OnGridDrop(pDataObject, dropEffect, point);
    }

private:
    CBusObjWnd* m_pGrid;
};

IMPLEMENT_DYNAMIC(CBusObjWnd, CZTGridWndPlus)

BEGIN_MESSAGE_MAP(CBusObjWnd, CZTGridWndPlus)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_COMMAND(ID_BOGRID_EXPAND, OnExpandRowCmd)
    ON_COMMAND(ID_BOGRID_COLLAPSE, OnCollapseRowCmd)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
END_MESSAGE_MAP()

CBusObjWnd::CBusObjWnd(CBusObjBase* pVariable, CWnd* pParent)
    : m_pCaptionImages(std::make_unique<CImageList>()),
      m_pVariable(pVariable),
      m_pCanvas(dynamic_cast<CBusObjCanvas*>(pParent)),
      m_pParentWnd(pParent)
{
    // Without its bitmap the list is dropped, and PaintCaption draws the title alone. A parent
    // that is not a CBusObjCanvas leaves m_pCanvas null, which is why its uses are guarded.
    if (!m_pCaptionImages->Create(IDB_BOGRID_CAPTION, kBoGridCaptionImageWidth, 0, kBoGridCaptionMask))
        m_pCaptionImages.reset();
}

CBusObjWnd::~CBusObjWnd() = default;

// Together with FrameWidth this fixes the area above the table. The layout margins, the painting
// and the mouse handlers all use both values and have to agree.
int CBusObjWnd::CaptionHeight()
{
    return GetSystemMetrics(SM_CYCAPTION);
}

int CBusObjWnd::FrameWidth()
{
    return GetSystemMetrics(SM_CXFRAME);
}

// ---- creation and initialisation ----

bool CBusObjWnd::CreateGridWnd()
{
    // The variable supplies the window's rectangle and the parent its coordinate system, so
    // neither may be missing.
    if (m_pVariable == nullptr || m_pParentWnd == nullptr)
        return false;
    const RECT& rect = m_pVariable->m_rect;
    constexpr DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_VSCROLL | WS_HSCROLL | WS_THICKFRAME;
    if (!Create(dwStyle, CRect(rect), m_pParentWnd, 0))
        return false;
    SetWindowText(LoadUiString(IDS_BOGRID_TITLE));
    // The caption bar and the frame are drawn by the window around its table.
    if (QWidget* pWidget = GetWidget(); pWidget != nullptr && pWidget->layout() != nullptr) {
        const int nFrame = FrameWidth();
        // With a frame of 8 and a caption of 23 the table starts at y = 31, and the mouse handlers
        // take y below 31 as the caption.
        pWidget->layout()->setContentsMargins(nFrame, nFrame + CaptionHeight(), nFrame, nFrame);
        pWidget->layout()->activate();
    }
    // Runs after the layout is activated, so the viewport already has its width without the
    // margins.
    ApplyColumnWidths();
    if (QWidget* pTable = GetGridWidget()) {
        m_pRowDragWatch = std::make_unique<CRowDragWatch>(this);
        m_pRowDragWatch->Watch(pTable);
    }
    if (QWidget* pWidget = GetWidget())
        pWidget->raise();
    return true;
}

void CBusObjWnd::OnGridInitialUpdate()
{
    InitGrid();
}

void CBusObjWnd::InitGrid()
{
    // The call names the parent class on purpose. An unqualified one would lead through
    // OnGridInitialUpdate back to InitGrid without end.
    CZTGridWndPlus::OnGridInitialUpdate();
    LOGFONT lf{};
    CMiscUtilsUi::InitGridLogFont(lf, IDS_GRID_CELL_FONT, 14);
    ChangeStandardStyle(CGridStyle()
                            .SetFont(CGridFont().SetSize(BoGridPoints(lf.lfHeight)))
                            .SetVerticalAlignment(DT_VCENTER)
                            .SetHorizontalAlignment(DT_LEFT));
    CMiscUtilsUi::InitGridLogFont(lf, IDS_GRID_HEADER_FONT, 14);
    SetStyleRange(CGridRange().SetRows(0, 0), CGridStyle()
                                                  .SetFont(CGridFont().SetSize(BoGridPoints(lf.lfHeight)))
                                                  .SetVerticalAlignment(DT_VCENTER)
                                                  .SetHorizontalAlignment(DT_LEFT));
    // Registered here so that cells can later select the tree controls by these ids.
    RegisterControl(BOGRID_IDC_OPTREE, new CTreeCombo(this, BOGRID_IDC_OPTREE));
    RegisterControl(BOGRID_IDC_OPTREE_BUTTON, new CTreeCombo(this, BOGRID_IDC_OPTREE_BUTTON, 267, 267));
    // The row header is hidden by default; CBusObjTmpWnd shows it again after calling this method.
    HideCols(0, 0);
    SetDefaultRowHeight(20);
    SetRowHeight(0, 0, 22);
    EnableUndo(FALSE);
}

// ---- filling ----

bool CBusObjWnd::Populate(int nFilterMode)
{
    // Stored first, because the filling methods read the mode from the member.
    m_nFilterMode = nFilterMode;
    // Name and type need two columns, so a window that has not set up its columns yet is not
    // filled.
    if (m_pVariable == nullptr || GetColCount() < 2)
        return false;
    // A temporary variable holds its attributes itself and needs no type definition from the
    // server.
    if (dynamic_cast<CBusObjTmp*>(m_pVariable) != nullptr)
        return PopulateTmpVars();
    if (!FillRows(m_pVariable->m_strBOType, false, 0))
        return false;
    // Opens the root so that the first level shows. The result does not depend on it: a root
    // without visible children still counts as filled.
    ExpandRow(1);
    return true;
}

bool CBusObjWnd::Refresh()
{
    return Populate(m_nFilterMode);
}

void CBusObjWnd::SetFilterMode(int nFilterMode)
{
    m_nFilterMode = nFilterMode;
    UpdateTitle();
    {
        // Populate opens scopes of its own; this one keeps the grid unlocked for the whole
        // rebuild. The redraw waits until the lock is restored.
        CBoGridChangeScope scope(*this);
        Populate(nFilterMode);
    }
    Redraw();
}

void CBusObjWnd::UpdateTitle()
{
    if (m_pVariable == nullptr || GetSafeHwnd() == nullptr)
        return;
    CMapwrightHost* pHost = GetMapwrightHost();
    CString strTitle = m_pVariable->m_strBOType;
    // With the preference on, a variable "cust1" of type "Customer" is titled "Customer (cust1)";
    // otherwise the title is the type alone.
    if (pHost != nullptr && pHost->GetPreference("ShowBoVarName"))
        strTitle.Format("%s (%s)", m_pVariable->m_strBOType.GetString(), m_pVariable->m_strVarName.GetString());
    SetWindowText(strTitle);
    // OnPaint draws the title from the window text, so a new text needs a repaint.
    Invalidate();
}

// Works in two ways. Without bChildren it replaces the whole grid by one closed root row and
// ignores nParentRow. With it, it inserts the attributes of strType below nParentRow, and
// ExpandRow turns a false result into a row without a button.
bool CBusObjWnd::FillRows(const CString& strType, bool bChildren, ROWCOL nParentRow)
{
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    if (!server.CheckConnection(false) || m_pVariable == nullptr)
        return false;
    // The type is checked before the rows are touched, so an unknown type leaves the grid as it
    // was.
    if (!server.BusObjExists(strType, false)) {
        UiMessageBox(this, FormatUiString(IDS_BO_NOT_FOUND, strType), MB_ICONSTOP);
        return false;
    }
    CBoGridChangeScope scope(*this);
    if (!bChildren) {
        // Going through zero rows drops the old first row too, instead of keeping it as the new
        // root.
        SetRowCount(0);
        SetRowCount(1);
        // The button control marks the row as one that can be opened, which ExpandRow requires.
        SetStyleRange(CGridRange(1, 1),
                      CGridStyle().SetControl(ZTGRID_IDC_COLLAPSED).SetValue(m_pVariable->m_strVarName));
        SetStyleRange(CGridRange(1, 2), CGridStyle().SetValue(m_pVariable->m_strBOType));
        SetRowInfo(1, m_pVariable->m_strVarName, m_pVariable->m_strBOType, 0, 0, FALSE, nullptr);
        RefreshRow(1);
        return true;
    }

    std::vector<CString> keys;
    // The unfiltered mode shows every row, so it can do without the keys.
    if (m_nFilterMode != BOGRID_FILTER_ALL)
        CollectMappedKeys(keys);
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!server.GetBusObjDef(strType, pDef) || pDef == nullptr) {
        UiMessageBox(this, FormatUiString(IDS_BO_NOT_FOUND, strType), MB_ICONSTOP);
        return false;
    }
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    // A definition without an attribute array counts as having no attributes; the verb row may
    // still be shown.
    const auto nAttrs = static_cast<ROWCOL>(pAttrs != nullptr ? pAttrs->GetSize() : 0);
    const ROWCOL nFirst = nParentRow + 1;
    const int nDepth = GetRowLevel(nParentRow) + 1;
    const BOOL bParentContainer = IsRowContainer(nParentRow);
    // Identifiers of children extend that of the parent, and a container parent is addressed
    // through its first element.
    const CString strPrefix = GetRowValue(nParentRow);
    const CString strVerbId =
        COperationBase::BOAttrPath::MakeUniqueIdentifer(strPrefix + (bParentContainer ? "[0]" : ""), true);
    const bool bShowVerb = FilterShows(keys, BoGridKey(strVerbId));
    // Room is made for each attribute at once, before the filter has been applied. Rows that stay
    // unused are removed after the loop.
    const ROWCOL nInserted = nAttrs + (bShowVerb ? 1 : 0);
    if (nInserted == 0)
        return false;
    InsertRows(nFirst, nInserted);

    ROWCOL nRow = nFirst;
    if (bShowVerb) {
        CGridFont italic;
        italic.SetItalic(TRUE);
        SetStyleRange(CGridRange(nRow, 1), CGridStyle()
                                               .SetControl(static_cast<WORD>(ZTGRID_IDC_INDENT + nDepth))
                                               .SetFont(italic)
                                               .SetTextColor(RGB(0, 0, 255))
                                               .SetValue(LoadUiString(IDS_BOGRID_VERB)));
        SetStyleRange(CGridRange(nRow, 2), CGridStyle().SetValue("String"));
        SetCoveredCellsRowCol(nRow, 1, nRow, 2);
        SetRowInfo(nRow, strVerbId, "String", nParentRow, nDepth, FALSE, nullptr);
        ++nRow;
    }
    int nWritten = 0;
    for (ROWCOL i = 0; i < nAttrs; ++i) {
        srvlink2::CBODefAttr* pAttr = (*pAttrs)[static_cast<INT_PTR>(i)];
        // A missing or filtered attribute does not advance nRow, so the written rows stay without
        // gaps.
        if (pAttr == nullptr)
            continue;
        const CString strName = pAttr->name(srvlink2::RZ_NAME_FORM);
        if (!FilterShows(keys, BoGridKey(strPrefix) + "." + strName))
            continue;
        const bool bSimple = pAttr->m_bSimpleType != 0;
        // A complex attribute with a cardinality other than "1" is a container. Its cell then
        // reads like "Address [N]", while the type stored with the row stays "Address".
        const bool bContainer = !bSimple && pAttr->m_strCardinality != "1";
        // The control ids of one kind follow each other by level, so a closed row at level 2 uses
        // ZTGRID_IDC_COLLAPSED + 2.
        const WORD nControl = static_cast<WORD>((bSimple ? ZTGRID_IDC_INDENT : ZTGRID_IDC_COLLAPSED) + nDepth);
        SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(nControl).SetValue(strName));
        SetStyleRange(CGridRange(nRow, 2),
                      CGridStyle().SetValue(bContainer ? pAttr->m_strType + " [N]" : pAttr->m_strType));
        // Below a container "Order.Line" an attribute "Qty" is joined as "Order.Line[0].Qty",
        // below a single object as "Order.Line.Qty".
        const CString strId = COperationBase::BOAttrPath::MakeUniqueIdentifer(
            strPrefix + (bParentContainer ? "[0]." : ".") + strName, false);
        SetRowInfo(nRow, strId, pAttr->m_strType, nParentRow, nDepth, bContainer ? TRUE : FALSE, nullptr);
        ++nRow;
        ++nWritten;
    }
    // Removes the surplus. With a verb and 5 attributes below row 1, rows 2 to 7 are inserted; if
    // the filter passes 2 attributes, rows 2 to 4 are written and 5 to 7 go.
    if (nRow < nFirst + nInserted)
        RemoveRows(nRow, nFirst + nInserted - 1);
    // Refreshed only now, when the row numbers are final.
    for (ROWCOL nAt = nFirst; nAt < nRow; ++nAt)
        RefreshRow(nAt);
    // The insertion has moved the rows further down, so parent row numbers stored earlier no
    // longer fit.
    RebuildParentRows();
    return nWritten > 0;
}

// Collects the identifiers of this variable that operations read or write. In the mapped mode the
// ancestors are added, because a mapped attribute can be reached only through visible parents. The
// other filtered mode leaves them out, so a parent is not hidden merely because one of its
// children is mapped.
void CBusObjWnd::CollectMappedKeys(std::vector<CString>& keys) const
{
    keys.clear();
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || m_pVariable == nullptr)
        return;
    const CString& strVar = m_pVariable->m_strVarName;
    auto add = [&keys](const CString& strKey) {
        if (std::find(keys.begin(), keys.end(), strKey) == keys.end())
            keys.push_back(strKey);
    };
    COperations& operations = pDoc->GetOperations();
    for (INT_PTR i = 0; i < operations.GetSize(); ++i) {
        const COperationBase* pOperation = operations[i];
        if (pOperation == nullptr)
            continue;
        std::vector<const COperationBase::BOAttrPath*> paths;
        for (INT_PTR s = 0; s < pOperation->m_sources.GetSize(); ++s)
            paths.push_back(&pOperation->m_sources[s]);
        paths.push_back(&pOperation->m_destination);
        for (const COperationBase::BOAttrPath* pPath : paths) {
            const CString strId = pPath->GetUniqueIdentifier();
            // Operations can join several variables, so paths of other variables are skipped here.
            if (strId.IsEmpty() || BoGridVarPart(strId) != strVar)
                continue;
            const CString strKey = BoGridKey(strId);
            add(strKey);
            if (m_nFilterMode != BOGRID_FILTER_MAPPED)
                continue;
            const CString strPath = COperationBase::BOAttrPath::GetPathFromIdentifier(strKey);
            add(strPath);
            // Every ancestor, but not the variable alone.
            const int nFirstDot = strPath.Find('.');
            // The search starts behind the first dot, which ends the variable name.
            // "Cust.Addr.City" has its next dot at 9 and adds "Cust.Addr"; "Cust.Name" has no
            // second dot and adds nothing.
            for (int nDot = strPath.Find('.', nFirstDot + 1); nFirstDot >= 0 && nDot > 0;
                 nDot = strPath.Find('.', nDot + 1))
                add(strPath.Left(nDot));
        }
    }
}

bool CBusObjWnd::FilterShows(const std::vector<CString>& keys, const CString& strKey) const
{
    if (m_nFilterMode == BOGRID_FILTER_ALL)
        return true;
    const bool bMapped = std::find(keys.begin(), keys.end(), strKey) != keys.end();
    // The two filtered modes are opposites: one shows the keys in the list, the other those that
    // are not.
    return m_nFilterMode == BOGRID_FILTER_MAPPED ? bMapped : !bMapped;
}

bool CBusObjWnd::PopulateTmpVars()
{
    auto* pTemporary = dynamic_cast<CBusObjTmp*>(m_pVariable);
    if (pTemporary == nullptr)
        return false;
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    std::vector<CBusObjTmp::TmpVarAttr> entries;
    for (INT_PTR i = 0; i < pTemporary->m_attrs.GetSize(); ++i)
        entries.push_back(pTemporary->m_attrs[i]);
    // Sorts copies, so the order inside the variable stays as it is. Entries with equal indexes
    // keep their relative order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const CBusObjTmp::TmpVarAttr& a, const CBusObjTmp::TmpVarAttr& b) { return a.m_nIndex < b.m_nIndex; });
    std::vector<int> shown;
    for (const CBusObjTmp::TmpVarAttr& entry : entries) {
        const CString strPath = pTemporary->m_strVarName + "." + entry.m_strName;
        const bool bMapped = pDoc != nullptr && pDoc->IsDestMapped(strPath);
        // The comparison covers both filtered modes: in the mapped mode the left side is true and
        // asks for a mapped attribute, otherwise it is false and asks for an unmapped one.
        if (m_nFilterMode == BOGRID_FILTER_ALL || (m_nFilterMode == BOGRID_FILTER_MAPPED) == bMapped)
            shown.push_back(entry.m_nIndex);
    }
    CBoGridChangeScope scope(*this);
    SetRowCount(0);
    SetRowCount(static_cast<ROWCOL>(shown.size()));
    // The attribute index has to be stored before the row is refreshed, since CBusObjTmpWnd finds
    // the record of a row through it.
    for (size_t i = 0; i < shown.size(); ++i)
        SetRowAttrIndex(static_cast<ROWCOL>(i + 1), shown[i]);
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        RefreshRow(nRow);
    return true;
}

bool CBusObjWnd::ExpandRow(ROWCOL nRow)
{
    // Only a row with a button has children to show.
    if (!IsDataRow(nRow) || !HasRowButton(nRow) || IsRowExpanded(nRow))
        return true;
    {
        CBoGridChangeScope scope(*this);
        // A row that gets no attributes loses its button, so later attempts to open it end at the
        // check above.
        if (FillRows(GetRowPath(nRow), true, nRow))
            SetRowExpandedButton(nRow);
        else
            SetRowLeafIndent(nRow);
        RebuildParentRows();
    }
    // The rows below have moved, so the links are refreshed too, after the scope has restored the
    // lock.
    Redraw();
    if (m_pCanvas != nullptr)
        m_pCanvas->RefreshWindowLinks(this);
    // True also when there was nothing to open.
    return true;
}

bool CBusObjWnd::CollapseRow(ROWCOL nRow)
{
    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    if (!IsDataRow(nRow) || !IsRowExpanded(nRow) || !GetChildRange(nRow, nFirst, nLast))
        return true;
    {
        CBoGridChangeScope scope(*this);
        // The children are removed, not hidden. Opening the row again reads them anew, with deeper
        // levels closed. An empty range counts as success and still resets the button.
        if (nLast >= nFirst && !RemoveRows(nFirst, nLast))
            return true;
        SetRowCollapsedButton(nRow);
        RebuildParentRows();
    }
    Redraw();
    if (m_pCanvas != nullptr)
        m_pCanvas->RefreshWindowLinks(this);
    return true;
}

// ---- marks ----

bool CBusObjWnd::RefreshAttrRow(const CString& strId)
{
    // An attribute has no row while its parent is closed, and the result is then false.
    const long nRow = FindRowByValue(strId);
    if (nRow <= 0)
        return false;
    return RefreshRow(static_cast<ROWCOL>(nRow));
}

bool CBusObjWnd::RefreshRow(ROWCOL /*nRow*/)
{
    return true;
}

void CBusObjWnd::RefreshAttr(const CString& strId)
{
    RefreshAttrRow(strId);
}

void CBusObjWnd::RefreshAllRows()
{
    {
        // One scope and one redraw serve the whole pass, instead of one for each row.
        CBoGridChangeScope scope(*this);
        for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
            RefreshRow(nRow);
    }
    Redraw();
}

bool CBusObjWnd::DeleteCellContent(ROWCOL /*nRow*/, ROWCOL /*nCol*/)
{
    return false;
}

void CBusObjWnd::ToggleBreakpointAtPath(const CString& strId)
{
    const long nRow = FindRowByValue(strId);
    if (nRow > 0)
        ToggleBreakpoint(static_cast<ROWCOL>(nRow));
}

void CBusObjWnd::ToggleBreakpoint(ROWCOL /*nRow*/) {}

void CBusObjWnd::OnDebugToggleBreakpoint() {}

void CBusObjWnd::OnUpdateDebugToggleBreakpoint(CCmdUI* pCmdUI)
{
    if (pCmdUI != nullptr)
        pCmdUI->Enable(FALSE);
}

// ---- selection and the canvas ----

void CBusObjWnd::SetActive(bool bActive)
{
    // The flag chooses the caption colours, so the window is repainted along with its area on the
    // canvas.
    m_bActive = bActive;
    if (m_pCanvas != nullptr)
        m_pCanvas->InvalidateWindowArea(this);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CBusObjWnd::SetVarRect(const RECT& rect)
{
    // CreateGridWnd reads this rectangle when it creates a window for the variable.
    if (m_pVariable != nullptr)
        m_pVariable->m_rect = rect;
}

bool CBusObjWnd::SelectRow(ROWCOL nRow, bool bSelect, bool bAdd)
{
    // A row number outside the data rows is ignored and still reported as success.
    if (!IsDataRow(nRow))
        return true;
    if (!bAdd)
        ClearSelection();
    SetCurrentCell(nRow, 1);
    SelectRange(CGridRange(nRow, 1, nRow, GetColCount()), bSelect ? TRUE : FALSE, GRID_UPDATENOW);
    return true;
}

bool CBusObjWnd::SelectRowByValue(const CString& strId, bool bSelect, bool bAdd)
{
    const long nRow = FindRowByValue(strId);
    if (nRow <= 0)
        return false;
    return SelectRow(static_cast<ROWCOL>(nRow), bSelect, bAdd);
}

void CBusObjWnd::ClearGridSelection()
{
    ClearSelection();
}

// Adds to the list without emptying it, so the selections of several windows can be gathered in
// one. An identifier that is already there is not added twice.
void CBusObjWnd::GetSelectedIdentifiers(CStringArray& ids)
{
    CGridRangeList& ranges = GetSelectedRanges();
    for (int i = 0; i < ranges.GetCount(); ++i) {
        const CGridRange range = ranges.GetAt(i);
        // Column and table ranges stand for all rows. A row range is cut to the data rows: with 10
        // rows, a range from 0 to 3 becomes 1 to 3.
        const ROWCOL nTop = range.IsCols() || range.IsTable() ? 1 : std::max<ROWCOL>(range.top, 1);
        const ROWCOL nBottom =
            range.IsCols() || range.IsTable() ? GetRowCount() : std::min(range.bottom, GetRowCount());
        for (ROWCOL nRow = nTop; nRow <= nBottom; ++nRow) {
            const CString strId = GetRowValue(nRow);
            // Rows without an identifier count as known and are left out.
            bool bKnown = strId.IsEmpty();
            for (INT_PTR k = 0; k < ids.GetSize() && !bKnown; ++k)
                bKnown = ids[k] == strId;
            if (!bKnown)
                ids.Add(strId);
        }
    }
}

// Zero means that no data row lies under the point, which is unambiguous because row 0 holds the
// column titles.
ROWCOL CBusObjWnd::RowFromClientPoint(CPoint point)
{
    if (point.x < 0 || point.y < 0)
        return 0;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (HitTest(ClientToGrid(point), &nRow, &nCol) != GRID_HT_CELL)
        return 0;
    return IsDataRow(nRow) ? nRow : 0;
}

int CBusObjWnd::GridClientWidth() const
{
    // The header column lies outside the viewport, so its width is added when it is visible. A
    // table that is no scroll area gives 0.
    if (auto* pArea = qobject_cast<QAbstractScrollArea*>(GetGridWidget()))
        return pArea->viewport()->width() + (IsColHidden(0) ? 0 : GetColWidth(0));
    return 0;
}

CPoint CBusObjWnd::ClientToGrid(CPoint point) const
{
    if (QWidget* pTable = GetGridWidget())
        return CPoint(point.x - pTable->x(), point.y - pTable->y());
    return point;
}

// ---- tree buttons, row menu and commands ----

BOOL CBusObjWnd::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (IsDataRow(nRow) && nCol == 1 && HasRowButton(nRow)) {
        // One button serves both directions, depending on the present state of the row.
        if (IsRowExpanded(nRow))
            CollapseRow(nRow);
        else
            ExpandRow(nRow);
    }
    return CZTGridWndPlus::OnClickedButtonRowCol(nRow, nCol);
}

BOOL CBusObjWnd::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (IsDataRow(nRow) && HasRowButton(nRow)) {
        CMenu menu;
        if (LoadUiMenu(menu, IDR_BOGRID_ROW_MENU)) {
            if (CMenu* pPopup = menu.GetSubMenu(0)) {
                const bool bExpanded = IsRowExpanded(nRow) != FALSE;
                // Only the command that would change the row's state is enabled.
                pPopup->EnableMenuItem(ID_BOGRID_COLLAPSE, MF_BYCOMMAND | (bExpanded ? MF_ENABLED : MF_GRAYED));
                pPopup->EnableMenuItem(ID_BOGRID_EXPAND, MF_BYCOMMAND | (bExpanded ? MF_GRAYED : MF_ENABLED));
                // The command message carries no row number. The expand and collapse handlers take
                // the row from the current cell, so it is set before the menu opens.
                SetCurrentCell(nRow, 1);
                CPoint ptScreen;
                GetCursorPos(&ptScreen);
                const UINT nCommand =
                    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this);
                // TPM_RETURNCMD only reports the choice, so the command has to be sent here. Zero
                // means that the menu was dismissed.
                if (nCommand != 0)
                    SendMessage(WM_COMMAND, nCommand);
            }
        }
    }
    return CZTGridWndPlus::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

void CBusObjWnd::OnExpandRowCmd()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol) && IsDataRow(nRow))
        ExpandRow(nRow);
}

void CBusObjWnd::OnCollapseRowCmd()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol) && IsDataRow(nRow))
        CollapseRow(nRow);
}

void CBusObjWnd::OnEditDelete() {}

// ---- caption ----

void CBusObjWnd::PaintCaption(CDC* pDC)
{
    CRect rectWnd;
    GetClientRect(&rectWnd);
    const int nFrame = FrameWidth();
    CRect rect(nFrame, nFrame, rectWnd.Width() - nFrame, nFrame + CaptionHeight() - 1);
    // Fills the whole client area, which colours the frame around the table as well.
    pDC->FillSolidRect(&rectWnd, GetSysColor(m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    pDC->FillSolidRect(&rect, GetSysColor(m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    pDC->SetTextColor(GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    pDC->SetBkMode(TRANSPARENT);
    CString strText;
    GetWindowText(strText);
    CRect rectText = rect;
    rectText.left += kBoGridCaptionTextIndent;
    pDC->DrawText(strText, &rectText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    const int nImage = GetCaptionImage();
    // A negative image number stands for no image.
    if (m_pCaptionImages != nullptr && nImage >= 0)
        m_pCaptionImages->Draw(pDC, nImage, CPoint(nFrame, nFrame + 3), ILD_NORMAL);
}

void CBusObjWnd::OnPaint()
{
    CPaintDC dc(this);
    const bool bPalette = CMiscUtilsUi::HasAppPalette();
    if (bPalette)
        CMiscUtilsUi::RealizePalette(this, FALSE);
    PaintCaption(&dc);
}

void CBusObjWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Frame and caption lie inside the client area here, so presses on them arrive as ordinary
    // client messages and are passed on by hand.
    if (point.y < FrameWidth() + CaptionHeight())
        OnNcLButtonDown(nFlags, point);
}

void CBusObjWnd::OnNcLButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (QWidget* pWidget = GetWidget())
        pWidget->raise();
    // GetKeyState is negative while the key is down. Holding Ctrl therefore keeps the existing
    // selection.
    if (m_pCanvas != nullptr && GetKeyState(VK_CONTROL) >= 0) {
        m_pCanvas->SetWindowsSelected(FALSE);
        m_pCanvas->SelectAllLinks(FALSE);
        m_pCanvas->RepaintCanvas();
    }
    // Comes after the clearing, so this window ends up active whatever was selected before.
    SetActive(true);
    // The window then follows the pointer while the button is held.
    m_bMovingByCaption = true;
    m_ptCaptionGrab = point;
}

void CBusObjWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Also ends the move when the button was released without a message reaching this window.
    if (!m_bMovingByCaption || (nFlags & MK_LBUTTON) == 0) {
        m_bMovingByCaption = false;
        return;
    }
    CRect rect;
    GetWindowRect(&rect);
    if (m_pParentWnd != nullptr)
        m_pParentWnd->ScreenToClient(&rect);
    // The window follows the pointer, so the difference is just the newest step. Grabbed at (40,
    // 10) with the pointer now at (45, 12), it moves by 5 and 2, which brings the grabbed point
    // back under the pointer.
    rect.OffsetRect(point.x - m_ptCaptionGrab.x, point.y - m_ptCaptionGrab.y);
    MoveWindow(&rect);
}

void CBusObjWnd::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    m_bMovingByCaption = false;
}

void CBusObjWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (point.y < FrameWidth() + CaptionHeight())
        OnNcRButtonDown(nFlags, point);
}

void CBusObjWnd::OnNcRButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (QWidget* pWidget = GetWidget())
        pWidget->raise();
    // A window that is already active keeps the canvas selection when its menu is opened.
    if (!m_bActive) {
        if (m_pCanvas != nullptr && GetKeyState(VK_CONTROL) >= 0) {
            m_pCanvas->SetWindowsSelected(FALSE);
            m_pCanvas->SelectAllLinks(FALSE);
            m_pCanvas->RepaintCanvas();
        }
        SetActive(true);
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The menu and its command handler form a pair: a derived window that adds entries, as
    // CBusObjTmpWnd does, has to handle their ids in OnCaptionCommand.
    const UINT nCommand = TrackCaptionMenu(ptScreen);
    if (nCommand != 0)
        OnCaptionCommand(nCommand);
}

UINT CBusObjWnd::TrackCaptionMenu(CPoint ptScreen)
{
    CMenu menu;
    if (!LoadUiMenu(menu, IDR_BOGRID_CAPTION_MENU))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return 0;
    return pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this);
}

void CBusObjWnd::OnCaptionCommand(UINT nCommand)
{
    if (nCommand == ID_EDIT_CLEAR) {
        // Sent as a command so that the message map picks the handler of the derived window, such
        // as OnEditDeleteCell in CBusObjTmpWnd.
        SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    } else if (nCommand == ID_BOGRID_PROPERTIES) {
        CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
        if (pDoc != nullptr && m_pVariable != nullptr)
            pDoc->ShowPropertiesSheet(true, m_pVariable->m_strVarName);
    }
}

bool CBusObjWnd::RegisterDropTarget()
{
    // A second call returns false and keeps the first target. The window handle has to exist
    // already.
    if (m_pDropTarget != nullptr || GetSafeHwnd() == nullptr)
        return false;
    auto pTarget = std::make_unique<CGridDropTarget>(this);
    if (!pTarget->Register(this))
        return false;
    // Kept only after a successful registration; OLE calls the object later, so it has to outlive
    // this method.
    m_pDropTarget = std::move(pTarget);
    return true;
}

// ---- window moves, scrolling, palette ----

void CBusObjWnd::OnMove(int x, int y)
{
    CZTGridWndPlus::OnMove(x, y);
    // A move shifts the rows together, so updating the anchors is enough. Sizing and scrolling
    // change where rows appear within the window and refresh its links instead.
    if (m_pCanvas != nullptr)
        m_pCanvas->UpdateAnchors(this);
}

void CBusObjWnd::ApplyColumnWidths() {}

void CBusObjWnd::OnSize(UINT nType, int cx, int cy)
{
    CZTGridWndPlus::OnSize(nType, cx, cy);
    if (m_pCanvas != nullptr)
        m_pCanvas->RefreshWindowLinks(this);
}

// Called through the scroll bar connections that CRowDragWatch sets up.
void CBusObjWnd::OnGridScrolled()
{
    if (m_pCanvas != nullptr)
        m_pCanvas->RefreshWindowLinks(this);
}

BOOL CBusObjWnd::OnQueryNewPalette()
{
    return CMiscUtilsUi::RealizePalette(this, TRUE) > 0;
}

void CBusObjWnd::OnPaletteChanged(CWnd* pFocusWnd)
{
    // The window that caused the palette change must not realize its palette in answer, or the
    // messages would go round in a loop.
    if (pFocusWnd != this)
        CMiscUtilsUi::RealizePalette(this, FALSE);
}

} // namespace mapwright
