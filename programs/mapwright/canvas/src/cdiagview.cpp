/*
 * Shows the open map's variables as child grid windows on a scrolling view and draws the links
 * between their rows. The document owns the variables and their stored rectangles, while this view
 * owns one window per variable name plus the anchors, links and selections inherited from
 * CLinkCanvas. Windows are created first, then their visible rows are entered as anchors, then
 * links are built from the rows of destinations and temporaries, and painting draws the links
 * last. Anchors are in client coordinates, so they are recomputed after a window is placed or the
 * view scrolls. Document hints arrive in OnUpdate and user changes leave through NotifyOtherViews;
 * OnUpdate ignores hints this view sent itself.
 */
#include <mapwrightcanvas/cdiagview.h>

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjdestwnd.h>
#include <mapwrightui/cbusobjsrcwnd.h>
#include <mapwrightui/cbusobjtmpwnd.h>
#include <mapwrightui/cmiscutilsui.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "canvasres.h"

namespace mapwright {

namespace {

// The repository-object record's fields (the address at 4 is never read).
constexpr std::size_t kRecordNameOffset = 72;
constexpr std::size_t kRecordNameSize = 256;
// The type directly follows the name field: 72 + 256 = 328.
constexpr std::size_t kRecordTypeOffset = 328;
// A record this much larger than its layout is no record of the suite.
constexpr std::size_t kRecordLargest = 4096;

// The kind order of the cascades: source, destination, temporary.
enum class VarKind { Source, Destination, Temporary, None };

// A null variable yields None, because dynamic_cast of a null pointer is null. Callers can
// therefore pass GetVariable() without testing it first.
VarKind KindOf(const CBusObjBase* pVariable)
{
    if (dynamic_cast<const CBusObjIn*>(pVariable) != nullptr)
        return VarKind::Source;
    if (dynamic_cast<const CBusObjOut*>(pVariable) != nullptr)
        return VarKind::Destination;
    if (dynamic_cast<const CBusObjTmp*>(pVariable) != nullptr)
        return VarKind::Temporary;
    return VarKind::None;
}

// The view's client point of a point of a widget inside it.
CPoint MapToView(QWidget* pFrom, QWidget* pView, int x, int y)
{
    // QWidget::mapTo needs pView to be a parent of pFrom, directly or further up, which holds for
    // a grid widget inside this view.
    const QPoint point = pFrom->mapTo(pView, QPoint(x, y));
    return CPoint(point.x(), point.y());
}

} // namespace

IMPLEMENT_DYNCREATE(CDiagView, CScrollView)

BEGIN_MESSAGE_MAP(CDiagView, CScrollView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
    ON_COMMAND(ID_EDIT_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_PASTE_AS_SOURCE, OnPasteSource)
    ON_UPDATE_COMMAND_UI(ID_PASTE_AS_SOURCE, OnUpdatePaste)
    ON_COMMAND(ID_PASTE_AS_DESTINATION, OnPasteDestination)
    ON_UPDATE_COMMAND_UI(ID_PASTE_AS_DESTINATION, OnUpdatePaste)
    ON_COMMAND(ID_FILTER_ALL, OnFilterAll)
    ON_COMMAND(ID_FILTER_MAPPED, OnFilterMapped)
    ON_COMMAND(ID_FILTER_UNMAPPED, OnFilterUnmapped)
    ON_UPDATE_COMMAND_UI(ID_FILTER_ALL, OnUpdateFilterAll)
    ON_UPDATE_COMMAND_UI(ID_FILTER_MAPPED, OnUpdateFilterMapped)
    ON_UPDATE_COMMAND_UI(ID_FILTER_UNMAPPED, OnUpdateFilterUnmapped)
    ON_COMMAND(ID_TOGGLE_BREAKPOINT, OnToggleBreakpoint)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_BREAKPOINT, OnUpdateToggleBreakpoint)
    ON_MESSAGE(WM_DM_REFRESHMSG, OnRefreshMessage)
    ON_MESSAGE(UWM_SELECT_ATTRIBUTE, OnSelectAttributeMessage)
    ON_MESSAGE(UWM_MAP_WORKSPACE_SHOWN, OnWorkspaceShown)
END_MESSAGE_MAP()

CDiagView::CDiagView()
{
    m_separatorPen.CreatePen(PS_DASHDOT, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // The caption size is read from a resource string. Text that gives no positive number falls
    // back to 12 points, and CreatePointFont takes tenths of a point, so 12 is passed as 120.
    const int nPoints = std::atoi(CMiscUtils::LoadResString(IDS_CANVAS_CAPTION_SIZE).GetString());
    m_captionFont.CreatePointFont((nPoints > 0 ? nPoints : 12) * 10,
                                  CMiscUtils::LoadResString(IDS_CANVAS_CAPTION_FACE));
    m_strSrcCaption = CMiscUtils::LoadResString(IDS_CANVAS_SOURCES);
    m_strDestCaption = CMiscUtils::LoadResString(IDS_CANVAS_DESTINATIONS);
}

CDiagView::~CDiagView()
{
    // The windows go before the view's own window does.
    for (auto& [strName, pWnd] : m_busObjWnds)
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->DestroyWindow();
    m_busObjWnds.clear();
}

// ---- windows ----

void CDiagView::CorrectVarRect(RECT& rect)
{
    // Brings a stored rectangle back onto the canvas without changing its size. A rectangle with
    // left -200 and right -50 is moved by 200 and then spans 0 to 150; one that starts within 10
    // units of the bottom or right limit, or beyond it, is shifted until its far edge touches that
    // limit. Rectangles that are only partly outside may stay as they are.
    CRect r(rect);
    if (r.right < 10)
        r.OffsetRect(std::abs(r.left), 0);
    if (r.top < -1)
        r.OffsetRect(0, std::abs(r.top));
    if (r.top > kCanvasHeight - 10)
        r.OffsetRect(0, kCanvasHeight - r.bottom);
    if (r.left > kCanvasWidth - 10)
        r.OffsetRect(kCanvasWidth - r.right, 0);
    rect = r;
}

// Hands out the current position and moves next one step of 30 on for the following window. x and
// y wrap to 0 independently, so a cascade that reaches the bottom goes on from the top at its
// current x.
CPoint CDiagView::TakeCascadePosition(CPoint& next)
{
    const CPoint position = next;
    next.x += 30;
    next.y += 30;
    if (next.x >= kCanvasWidth - 29)
        next.x = 0;
    if (next.y >= kCanvasHeight - 29)
        next.y = 0;
    return position;
}

// The caller owns the returned window; CreateWindowOfVariable puts it into a unique_ptr at once. A
// variable of no known kind gives null.
CBusObjWnd* CDiagView::MakeGridWindow(CBusObjBase* pVariable)
{
    switch (KindOf(pVariable)) {
    case VarKind::Source: return new CBusObjSrcWnd(pVariable, this);
    case VarKind::Destination: return new CBusObjDestWnd(pVariable, this);
    case VarKind::Temporary: return new CBusObjTmpWnd(pVariable, this);
    case VarKind::None: break;
    }
    return nullptr;
}

// Creates the window, applies the current filter and hands ownership to m_busObjWnds; the returned
// pointer is only borrowed. It neither places the window nor registers rows, so callers do both
// afterwards. On failure the map is unchanged.
CBusObjWnd* CDiagView::CreateWindowOfVariable(CBusObjBase* pVariable)
{
    std::unique_ptr<CBusObjWnd> pWnd(MakeGridWindow(pVariable));
    if (!pWnd)
        return nullptr;
    // A stored left and top of -1 together mean that the variable has no place yet. Either one
    // alone counts as a real position.
    pWnd->SetNeedsPlacement(pVariable->m_rect.left == -1 && pVariable->m_rect.top == -1);
    if (!pWnd->CreateGridWnd())
        return nullptr;
    pWnd->SetFilterMode(m_nFilterMode);
    CBusObjWnd* pRaw = pWnd.get();
    // Assigning to a name already in the map deletes the window object held there, which is why
    // CreateWindowForVar takes an existing window down first.
    m_busObjWnds[pVariable->m_strVarName] = std::move(pWnd);
    return pRaw;
}

// Expects an empty canvas, as ResetCanvas leaves it, because BuildAllLinks at the end does not
// look for links that already exist. Without a server connection nothing is made, and OnUpdate
// calls this again when HINT_CONNECTED arrives.
void CDiagView::CreateBusObjWindows()
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return;
    CBusObjs& variables = pDoc->GetBusObjs();
    for (INT_PTR i = 0; i < variables.GetSize(); ++i) {
        CBusObjBase* pVariable = variables[i];
        if (pVariable == nullptr)
            continue;
        // The -1, -1 marker must survive until CreateWindowOfVariable reads it; correcting it as
        // if it were a position could turn an unplaced variable into a placed one.
        if (!(pVariable->m_rect.left == -1 && pVariable->m_rect.top == -1))
            CorrectVarRect(pVariable->m_rect);
        const VarKind kind = KindOf(pVariable);
        if (kind == VarKind::None)
            continue;
        // Sources and destinations need a business object the server knows. Temporaries are exempt
        // from this check.
        if (kind != VarKind::Temporary && !CMapwrightDoc::GetServer().BusObjExists(pVariable->m_strBOType, false))
            continue;
        if (CBusObjWnd* pWnd = CreateWindowOfVariable(pVariable))
            RegisterVisibleRows(pWnd);
    }
    // Links come after the loop so that the rows of all windows already have their anchors,
    // whichever window holds the source and whichever the destination.
    BuildAllLinks();
}

// Removes windows, anchors, links and link selection together, so none of them refers to a window
// that is gone. The variables' stored rectangles are not updated here: callers that want the
// windows back in place call SaveWindowRects first.
void CDiagView::ResetCanvas()
{
    for (auto& [strName, pWnd] : m_busObjWnds)
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->DestroyWindow();
    m_busObjWnds.clear();
    ClearAnchors();
    ClearLinks();
    ClearLinkSelection();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// Stores positions relative to the canvas rather than to the visible part. A window seen at client
// (40, 10) while the view is scrolled by (100, 300) is stored at (140, 310).
void CDiagView::SaveWindowRects()
{
    const CPoint scroll = GetSafeHwnd() != nullptr ? GetScrollPosition() : CPoint();
    for (auto& [strName, pWnd] : m_busObjWnds) {
        if (pWnd->GetSafeHwnd() == nullptr || pWnd->GetVariable() == nullptr)
            continue;
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(scroll);
        pWnd->GetVariable()->m_rect = rect;
    }
}

// The full rebuild saves the rectangles first, so the new windows return to their places and only
// those still without one are cascaded. With bRelinkOnly the windows and anchors stay; their rows
// are refreshed and the links are built anew.
void CDiagView::RebuildCanvas(bool bRelinkOnly)
{
    if (!bRelinkOnly) {
        SaveWindowRects();
        ResetCanvas();
        CreateBusObjWindows();
        AutoPlaceWindows();
        return;
    }
    for (auto& [strName, pWnd] : m_busObjWnds)
        pWnd->RefreshAllRows();
    ClearLinks();
    BuildAllLinks();
}

// Gives a window without a stored place the next position of its kind's cascade. It does nothing
// for a window already placed or while no map is open, so it can be called for all windows
// repeatedly.
void CDiagView::AutoPlaceWindow(CBusObjWnd* pWnd)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pWnd == nullptr || !pWnd->NeedsPlacement() || pDoc == nullptr || !pDoc->IsMapOpen())
        return;
    CPoint* pNext = &m_nextTmpPos;
    switch (KindOf(pWnd->GetVariable())) {
    case VarKind::Source: pNext = &m_nextSrcPos; break;
    case VarKind::Destination: pNext = &m_nextDestPos; break;
    default: break;
    }
    // Comparing addresses tells whether the switch chose the destination cascade.
    if (pNext == &m_nextDestPos) {
        // A destination added after the placement started (a new map's
        // variables come one by one, maybe before the canvas has a width)
        // goes right of the sources already on the canvas.
        const int nSourcesRight = PlacedSourcesRight();
        // With the placed sources ending at x = 240 and the next destination due at 200, the
        // cascade moves to 270. The shift is kept in m_nextDestPos, so later destinations continue
        // from there.
        if (nSourcesRight > 0 && m_nextDestPos.x < nSourcesRight + 30)
            m_nextDestPos.x = nSourcesRight + 30;
    }
    const CPoint position = TakeCascadePosition(*pNext);
    pWnd->SetWindowPos(nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pWnd->SetNeedsPlacement(false);
    // Anchors registered before the move still hold the old coordinates.
    UpdateAnchors(pWnd);
}

// Rightmost edge of the source windows that already have their place, in the view's client
// coordinates; 0 when there is none or all of them end left of the view.
int CDiagView::PlacedSourcesRight()
{
    int nRight = 0;
    for (auto& [strName, pWnd] : m_busObjWnds) {
        if (pWnd->NeedsPlacement() || KindOf(pWnd->GetVariable()) != VarKind::Source || pWnd->GetSafeHwnd() == nullptr)
            continue;
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        nRight = std::max(nRight, static_cast<int>(rect.right));
    }
    return nRight;
}

int CDiagView::SourceColumnWidth()
{
    // The sources to be placed cascade down from the left edge: the column
    // they take is the widest of them and one cascade step for each one
    // after the first, and a gap before the destinations.
    int nWidest = 0;
    int nSources = 0;
    for (auto& [strName, pWnd] : m_busObjWnds) {
        if (!pWnd->NeedsPlacement() || KindOf(pWnd->GetVariable()) != VarKind::Source)
            continue;
        CRect rect;
        pWnd->GetWindowRect(&rect);
        nWidest = std::max(nWidest, rect.Width());
        ++nSources;
    }
    // Three sources of which the widest is 200 give 200 + 90 = 290: the third starts at 60 and
    // ends at 260 at most, which leaves a gap of 30.
    return nSources == 0 ? 0 : nWidest + 30 * nSources;
}

// Must run after the windows exist, since SourceColumnWidth measures them, and before
// AutoPlaceWindows, which clears the flags it counts by.
void CDiagView::StartPlacement(const CRect& client)
{
    m_nextSrcPos = CPoint(0, 0);
    // A client 800 wide with a source column of 290 starts the destinations at 400. A client that
    // has no width yet starts them at 290, so they still clear the sources.
    m_nextDestPos = CPoint(std::max(client.Width() / 2, SourceColumnWidth()), 0);
    m_nextTmpPos = CPoint(client.Width() / 3, client.Height() / 3);
}

void CDiagView::AutoPlaceWindows()
{
    for (auto& [strName, pWnd] : m_busObjWnds)
        AutoPlaceWindow(pWnd.get());
}

// Makes or remakes the window of one variable and selects it. The variable and its type are
// checked before the old window is destroyed, so a refused call leaves the canvas as it was. This
// method adds no links for the new window; a caller that needs them builds them afterwards.
bool CDiagView::CreateWindowForVar(const CString& strVarName)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    CBusObjBase* pVariable = pDoc != nullptr && !strVarName.IsEmpty() ? pDoc->GetBusObj(strVarName) : nullptr;
    if (pVariable == nullptr)
        return false;
    if (KindOf(pVariable) != VarKind::Temporary &&
        !CMapwrightDoc::GetServer().BusObjExists(pVariable->m_strBOType, false))
        return false;
    if (HasBusObjWnd(strVarName))
        DestroyWindowForVar(strVarName);
    CBusObjWnd* pWnd = CreateWindowOfVariable(pVariable);
    if (pWnd == nullptr)
        return false;
    // Read before AutoPlaceWindow, which clears the flag.
    const bool bPlace = pWnd->NeedsPlacement();
    AutoPlaceWindow(pWnd);
    if (bPlace) {
        // A new window keeps the place it was given.
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(GetScrollPosition());
        pVariable->m_rect = rect;
    }
    pWnd->SetActive(true);
    // Registration comes after placement so that the anchors are entered at the final position;
    // UpdateAnchors inside AutoPlaceWindow only changes anchors that already exist.
    RegisterVisibleRows(pWnd);
    return true;
}

// Takes one window off the canvas and rebuilds the links from the windows that remain. The
// variable's anchors are not touched here, so OnUpdate removes them before it calls this.
bool CDiagView::DestroyWindowForVar(const CString& strVarName)
{
    const auto it = m_busObjWnds.find(strVarName);
    if (it == m_busObjWnds.end())
        return false;
    if (it->second->GetSafeHwnd() != nullptr)
        it->second->DestroyWindow();
    m_busObjWnds.erase(it);
    // BuildAllLinks adds without looking for existing pairs, so the list is emptied first.
    ClearLinks();
    BuildAllLinks();
    return true;
}

CBusObjWnd* CDiagView::GetBusObjWnd(const CString& strVarName) const
{
    const auto it = m_busObjWnds.find(strVarName);
    return it != m_busObjWnds.end() ? it->second.get() : nullptr;
}

// ---- anchors and links ----

bool CDiagView::GetVisibleRowRange(CBusObjWnd* pWnd, ROWCOL& nFirst, ROWCOL& nLast)
{
    // 1 to 0 is an empty range: a caller looping from nFirst to nLast does nothing even if it
    // ignores the result.
    nFirst = 1;
    nLast = 0;
    if (pWnd == nullptr || pWnd->GetGridWidget() == nullptr)
        return false;
    // The grid widget may be the scroll area itself or merely contain it.
    auto* pArea = qobject_cast<QAbstractScrollArea*>(pWnd->GetGridWidget());
    if (pArea == nullptr)
        pArea = pWnd->GetGridWidget()->findChild<QAbstractScrollArea*>();
    if (pArea == nullptr)
        return false;
    const QRect viewport = pArea->viewport()->geometry();
    const ROWCOL nRows = pWnd->GetRowCount();
    bool bFound = false;
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        if (pWnd->IsRowHidden(nRow))
            continue;
        const CRect cell = pWnd->CalcRectFromRowCol(nRow, 2);
        // Rows cut off at the top do not count, so a link never points at a row that is only
        // partly shown.
        if (cell.top < viewport.top())
            continue;
        // QRect::bottom() is the last pixel inside while CRect's bottom lies one past it. A
        // viewport with top 20 and height 100 has bottom() 119, and a cell ending at 120 still
        // fits. Rows run downwards, so the first one that does not fit ends the search.
        if (cell.bottom > viewport.bottom() + 1)
            break;
        if (!bFound)
            nFirst = nRow;
        nLast = nRow;
        bFound = true;
    }
    return bFound;
}

// Both points share the middle height of the row's cell in column 2; their x values are the outer
// edges of the window, not of the cell. A cell from 40 to 60 gives 50 in the grid, which is then
// mapped to the view. The outputs are written only when the result is true.
bool CDiagView::ComputeRowAnchors(CBusObjWnd* pWnd, ROWCOL nRow, CPoint& ptLeft, CPoint& ptRight)
{
    QWidget* pTable = pWnd != nullptr ? pWnd->GetGridWidget() : nullptr;
    if (pTable == nullptr || GetWidget() == nullptr)
        return false;
    const CRect cell = pWnd->CalcRectFromRowCol(nRow, 2);
    const int y = MapToView(pTable, GetWidget(), 0, (cell.top + cell.bottom) / 2).y;
    CRect window;
    pWnd->GetWindowRect(&window);
    ScreenToClient(&window);
    ptLeft = CPoint(window.left, y);
    ptRight = CPoint(window.right, y);
    return true;
}

// Enters or replaces the anchors of the visible rows. It does not remove those of rows that have
// scrolled out; RefreshWindowLinks does that beforehand.
void CDiagView::RegisterVisibleRows(CBusObjWnd* pWnd)
{
    ROWCOL nFirst = 1;
    ROWCOL nLast = 0;
    if (pWnd == nullptr || pWnd->GetVariable() == nullptr || !GetVisibleRowRange(pWnd, nFirst, nLast))
        return;
    for (ROWCOL nRow = nFirst; nRow <= nLast; ++nRow) {
        const CString strId = pWnd->GetRowValue(nRow);
        // The range runs from the first to the last visible row and can contain hidden ones, so
        // each row is tested again.
        if (strId.IsEmpty() || pWnd->IsRowHidden(nRow))
            continue;
        CRowAnchor anchor;
        anchor.m_strVarName = pWnd->GetVariable()->m_strVarName;
        anchor.m_strId = strId;
        if (ComputeRowAnchors(pWnd, nRow, anchor.m_ptLeft, anchor.m_ptRight))
            SetAnchor(anchor);
    }
}

void CDiagView::UpdateAnchors(CBusObjWnd* pWnd)
{
    bool bKnown = false;
    // Only the pointer is compared until the window proves to be one of the view's own, so a null
    // or unregistered window is never dereferenced.
    for (const auto& [strName, pOwned] : m_busObjWnds)
        bKnown = bKnown || pOwned.get() == pWnd;
    if (!bKnown)
        return;
    ROWCOL nFirst = 1;
    ROWCOL nLast = 0;
    if (GetVisibleRowRange(pWnd, nFirst, nLast)) {
        for (ROWCOL nRow = nFirst; nRow <= nLast; ++nRow) {
            // Only existing anchors are moved. Rows that have newly come into view get theirs
            // through RefreshWindowLinks.
            const auto it = m_anchors.find(pWnd->GetRowValue(nRow));
            if (it != m_anchors.end())
                ComputeRowAnchors(pWnd, nRow, it->second.m_ptLeft, it->second.m_ptRight);
        }
    }
    InvalidateCanvas();
}

void CDiagView::UpdateAllAnchors()
{
    for (auto& [strName, pWnd] : m_busObjWnds)
        UpdateAnchors(pWnd.get());
}

// Brings anchors and links up to date after the visible rows of one window changed. Its old
// anchors go first, so rows that left the view lose theirs.
void CDiagView::RefreshWindowLinks(CBusObjWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetVariable() == nullptr || GetBusObjWnd(pWnd->GetVariable()->m_strVarName) != pWnd)
        return;
    RemoveAnchorsOfVar(pWnd->GetVariable()->m_strVarName);
    RegisterVisibleRows(pWnd);
    // All windows are gone through, because a row that appeared here can be the source of a
    // destination in another window. Links already present are reused, so nothing is doubled.
    for (auto& [strName, pOther] : m_busObjWnds)
        AddLinksForWindow(pOther.get());
    InvalidateCanvas();
}

namespace {

void VisibleRowIds(CDiagView& view, CBusObjWnd* pWnd, CStringArray& ids)
{
    ROWCOL nFirst = 1;
    ROWCOL nLast = 0;
    if (!view.GetVisibleRowRange(pWnd, nFirst, nLast))
        return;
    for (ROWCOL nRow = nFirst; nRow <= nLast; ++nRow)
        ids.Add(pWnd->GetRowValue(nRow));
}

} // namespace

// Links are looked up by the identifiers an operation writes, so the source windows are left out.
// The link list must be empty or free of these links beforehand.
void CDiagView::BuildAllLinks()
{
    for (auto& [strName, pWnd] : m_busObjWnds) {
        const VarKind kind = KindOf(pWnd->GetVariable());
        if (kind == VarKind::Destination || kind == VarKind::Temporary)
            BuildLinksForWindow(pWnd.get());
    }
}

void CDiagView::BuildLinksForWindow(CBusObjWnd* pWnd)
{
    CStringArray ids;
    VisibleRowIds(*this, pWnd, ids);
    AddLinksForRows(ids, false);
}

void CDiagView::AddLinksForWindow(CBusObjWnd* pWnd)
{
    CStringArray ids;
    VisibleRowIds(*this, pWnd, ids);
    AddLinksForRows(ids, true);
}

// ---- selection ----

void CDiagView::SetWindowsSelected(BOOL bSelected)
{
    // Deselecting also clears the row selection inside each grid, whereas selecting marks only the
    // windows and leaves their rows alone.
    for (auto& [strName, pWnd] : m_busObjWnds) {
        pWnd->SetActive(bSelected != FALSE);
        if (!bSelected)
            pWnd->ClearGridSelection();
    }
}

int CDiagView::CountSelectedWindows()
{
    int nCount = 0;
    for (const auto& [strName, pWnd] : m_busObjWnds)
        nCount += pWnd->IsActive() ? 1 : 0;
    return nCount;
}

void CDiagView::DeleteSelectedWindows()
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc == nullptr)
        return;
    // The names are copied first because the loop below erases from m_busObjWnds, which would
    // invalidate an iteration over it.
    std::vector<CString> names;
    for (const auto& [strName, pWnd] : m_busObjWnds)
        if (pWnd->IsActive())
            names.push_back(strName);
    for (const CString& strName : names) {
        // A window stays when the document does not delete its variable.
        if (!pDoc->DeleteBusObjByName(strName, false))
            continue;
        RemoveAnchorsOfVar(strName);
        const auto it = m_busObjWnds.find(strName);
        if (it != m_busObjWnds.end()) {
            if (it->second->GetSafeHwnd() != nullptr)
                it->second->DestroyWindow();
            m_busObjWnds.erase(it);
        }
        // Kind 1 is the variable hint and number 1 a removal, as OnUpdate reads them.
        NotifyOtherViews(1, 1, strName);
    }
}

void CDiagView::SelectLinkRows(const CMapFlow& link)
{
    CBusObjWnd* pSource = GetBusObjWnd(link.GetSourceVar());
    CBusObjWnd* pDest = GetBusObjWnd(link.GetDestVar());
    if (pSource != nullptr)
        pSource->SelectRowByValue(link.GetSourceId(), true, false);
    if (pDest != nullptr)
        pDest->SelectRowByValue(link.GetDestId(), true, pDest == pSource);
}

void CDiagView::SelectAllLinks(BOOL bSelect)
{
    CLinkCanvas::SelectAllLinks(bSelect != FALSE);
}

void CDiagView::RepaintCanvas()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void CDiagView::InvalidateCanvas()
{
    RepaintCanvas();
}

void CDiagView::InvalidateWindowArea(CBusObjWnd* pWnd)
{
    if (GetSafeHwnd() == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    pWnd->GetWindowRect(&rect);
    ScreenToClient(&rect);
    InvalidateRect(&rect, TRUE);
}

// Rebuilds the list from the row selections of all windows, without empty or repeated identifiers,
// and returns its size. The breakpoint commands use it as a working list and clear it when they
// are done.
int CDiagView::CollectSelectedAttrs()
{
    CLinkCanvas::ClearSelectedAttrs();
    CStringArray ids;
    for (auto& [strName, pWnd] : m_busObjWnds)
        pWnd->GetSelectedIdentifiers(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (!ids[i].IsEmpty() && !CLinkCanvas::IsSelectedAttr(ids[i]))
            AddSelectedAttr(ids[i]);
    return static_cast<int>(m_selectedAttrs.GetSize());
}

const CStringArray& CDiagView::GetSelectedAttrs() const
{
    return m_selectedAttrs;
}

void CDiagView::ClearSelectedAttrs()
{
    CLinkCanvas::ClearSelectedAttrs();
}

BOOL CDiagView::IsSelectedAttr(const CString& strId) const
{
    return CLinkCanvas::IsSelectedAttr(strId) ? TRUE : FALSE;
}

void CDiagView::AddLinksForOperation(COperationBase* pOperation)
{
    CLinkCanvas::AddLinksForOperation(pOperation);
}

void CDiagView::RemoveLinksOfOperation(COperationBase* pOperation)
{
    CLinkCanvas::RemoveLinksOfOperation(pOperation);
}

BOOL CDiagView::DeleteOperationOfDest(const CString& strDest)
{
    return CLinkCanvas::DeleteOperationOfDest(strDest) ? TRUE : FALSE;
}

// Refreshes the attribute's row rather than selecting it. The window is found by the text before
// the first '.' or '[': "Order.Id" belongs to the window of "Order". An identifier whose variable
// has no window is ignored.
void CDiagView::SelectAttribute(const CString& strId)
{
    if (CBusObjWnd* pWnd = GetBusObjWnd(CMapFlow::VariableOf(strId)))
        pWnd->RefreshAttrRow(strId);
}

void CDiagView::NotifyOtherViews(int nKind, int nNumber, const CString& strText)
{
    // Indexed by nKind. Kind 2 has no hint and is dropped below, where the range test must stay in
    // front of the lookup and match the table's length.
    static constexpr LPARAM kHints[] = {HINT_OPERATION, HINT_VARIABLE, 0, HINT_BREAKPOINT, HINT_DEBUGGER};
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc == nullptr || nKind < 0 || nKind > 4 || kHints[nKind] == 0)
        return;
    // The hint lives on the stack, so it is valid only while UpdateViews runs.
    CMapHint hint(nNumber, strText);
    pDoc->UpdateViews(this, kHints[nKind], &hint);
    // An operation changed in place (kind 0, number 2) also marks the document as modified.
    if (nKind == 0 && nNumber == 2)
        pDoc->SetModifiedFlag(TRUE);
}

void CDiagView::SetFilterMode(int nMode)
{
    // The mode is set before the windows are remade because CreateWindowOfVariable applies it to
    // each one. Saving the rectangles before the reset lets the windows come back where they were.
    m_nFilterMode = nMode;
    SaveWindowRects();
    ResetCanvas();
    CreateBusObjWindows();
    for (auto& [strName, pWnd] : m_busObjWnds)
        AddLinksForWindow(pWnd.get());
    InvalidateCanvas();
}

// ---- adding business objects ----

bool CDiagView::ReadBusObjRecord(HGLOBAL hRecord, CString& strName)
{
    // Reads the business object's name out of a global memory record. The name is emptied first,
    // and the handle stays with the caller.
    strName.Empty();
    if (hRecord == nullptr)
        return false;
    const std::size_t nSize = GlobalSize(hRecord);
    // The lower limit comes before any access to the block. A range is tested instead of one exact
    // size because GlobalSize can report more than was requested.
    if (nSize < kRZObjRecordSize || nSize > kRecordLargest)
        return false;
    const auto* pBytes = static_cast<const unsigned char*>(GlobalLock(hRecord));
    if (pBytes == nullptr)
        return false;
    UINT nType = 0;
    std::memcpy(&nType, pBytes + kRecordTypeOffset, sizeof(nType));
    // The terminator must lie within the 256 bytes of the name field; otherwise the string
    // conversion below would run on into the fields after it.
    const void* pEnd = std::memchr(pBytes + kRecordNameOffset, 0, kRecordNameSize);
    if (nType == kRZObjTypeBusObj && pEnd != nullptr)
        strName = reinterpret_cast<const char*>(pBytes + kRecordNameOffset);
    // The name has been copied into strName by now, so the block can be unlocked.
    GlobalUnlock(hRecord);
    return nType == kRZObjTypeBusObj && pEnd != nullptr && !strName.IsEmpty();
}

bool CDiagView::DropBusObjRecord(HGLOBAL hRecord, CPoint point, int nRole, bool bPasted)
{
    CString strName;
    if (!ReadBusObjRecord(hRecord, strName))
        return false;
    CZTHBXServer& server = CMapwrightDoc::GetServer();
    // A paste goes through CheckConnection, while a drop only asks whether there is a connection.
    if (!(bPasted ? server.CheckConnection(false) : server.IsConnected()))
        return false;
    if (!server.BusObjExists(strName, false)) {
        CMiscUtils::MessageBoxF(this, IDS_CANVAS_UNKNOWN_BUSOBJ, strName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return AddBusObjAt(strName, point, nRole);
}

bool CDiagView::AddBusObjAt(const CString& strType, CPoint point, int nRole)
{
    if (nRole == 0) {
        CRect client;
        GetClientRect(&client);
        // Role 0 lets the position decide, at the same middle line that PaintCanvas draws. In a
        // client 800 wide, x = 400 gives a source and 401 a destination.
        nRole = point.x > client.Width() / 2 ? ROLE_DESTINATION : ROLE_SOURCE;
    }
    return AddBusObjWindow(strType, nRole, point.x, point.y);
}

// The document adds the variable first and reports its name in strVarName; the window is then made
// from that variable. The other views are told before the window exists, since the variable is
// already there.
bool CDiagView::AddBusObjWindow(const CString& strType, int nRole, int x, int y)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    if (pDoc == nullptr)
        return false;
    if ((nRole == ROLE_SOURCE || nRole == ROLE_DESTINATION) && !CMapwrightDoc::GetServer().BusObjExists(strType, false))
        return false;
    CString strVarName;
    if (!pDoc->AddBusObj(strType, nRole, strVarName, true))
        return false;
    CBusObjBase* pVariable = pDoc->GetBusObj(strVarName);
    if (pVariable == nullptr)
        return false;
    NotifyOtherViews(1, 0, strVarName);
    CRect rect(pVariable->m_rect);
    // The rectangle the document gave the variable is moved by the point, so its size is kept.
    rect.OffsetRect(x, y);
    pVariable->m_rect = rect;
    CBusObjWnd* pWnd = CreateWindowOfVariable(pVariable);
    if (pWnd == nullptr)
        return false;
    // The point decides the place, so the cascade must not move this window, even if the shifted
    // rectangle happens to start at -1, -1.
    pWnd->SetNeedsPlacement(false);
    SetWindowsSelected(FALSE);
    pWnd->SetActive(true);
    RegisterVisibleRows(pWnd);
    return true;
}

bool CDiagView::PasteBusObj(int nRole)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // With the cursor outside the view, for instance over a menu, the window goes to (10, 10). If
    // the role is also left open, that point makes it a source in any client at least 20 wide.
    if (!client.PtInRect(point))
        point = CPoint(10, 10);
    COleDataObject data;
    if (!data.AttachClipboard())
        return false;
    HGLOBAL hRecord = data.GetGlobalData(GetRZObjFormat());
    const bool bResult = DropBusObjRecord(hRecord, point, nRole, true);
    // GetGlobalData hands over a handle that the caller must free; DropBusObjRecord only reads it.
    if (hRecord != nullptr)
        GlobalFree(hRecord);
    return bResult;
}

// Tests only the clipboard format. The record's content is examined when pasting, so an enabled
// command can still add nothing.
bool CDiagView::CanPaste()
{
    COleDataObject data;
    return data.AttachClipboard() && data.IsDataAvailable(GetRZObjFormat());
}

// ---- the framework's side ----

int CDiagView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Registering a drop target needs the window handle, so it happens here and not in the
    // constructor.
    m_dropTarget.Register(this);
    return 0;
}

void CDiagView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    SetScrollSizes(MM_TEXT, CSize(kCanvasWidth, kCanvasHeight));
    ScrollToPosition(CPoint(0, 0));
}

void CDiagView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A hint this view sent through NotifyOtherViews comes back with itself as the sender. It has
    // already changed its own windows and links, so handling the hint again would repeat the work.
    if (pSender == this || lHint < 1 || lHint > 10)
        return;
    const auto* pMapHint = dynamic_cast<const CMapHint*>(pHint);
    // Hints 7 to 10 go on only with a CMapHint. The cases below that read pMapHint without a test
    // depend on their numbers lying in that range.
    if (lHint >= 7 && pMapHint == nullptr)
        return;
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    switch (lHint) {
    case HINT_CONNECTED:
        // The windows of a map loaded before the connection are made now:
        // those without a stored place are placed as on loading.
        ResetCanvas();
        CreateBusObjWindows();
        StartPlacement(client);
        AutoPlaceWindows();
        break;
    case HINT_DISCONNECTED:
        // The places are written to the variables while the windows still exist, so a later
        // connection restores them.
        SaveWindowRects();
        ResetCanvas();
        break;
    case HINT_MAP_LOADED:
        ResetCanvas();
        CreateBusObjWindows();
        StartPlacement(client);
        AutoPlaceWindows();
        break;
    case HINT_COMMIT_EDITS:
        // Open cell edits are ended and window places stored, so that the document's variables
        // hold the current state.
        SaveWindowRects();
        for (auto& [strName, pWnd] : m_busObjWnds)
            if (pWnd->IsActiveCurrentCell())
                pWnd->EndEditing();
        break;
    case HINT_MAP_CLOSING:
        ResetCanvas();
        m_nextSrcPos = m_nextDestPos = m_nextTmpPos = CPoint(0, 0);
        if (GetSafeHwnd() != nullptr)
            ScrollToPosition(CPoint(0, 0));
        break;
    case HINT_VARIABLE_TYPES: RebuildCanvas(false); break;
    case HINT_OPERATION:
        // For operations, 0 means added, 1 removed and 2 changed; the text is the destination
        // identifier.
        if (pMapHint->m_nNumber == 0) {
            AddLinksForDest(pMapHint->m_strText);
        } else if (pMapHint->m_nNumber == 1) {
            RemoveLinksForDest(pMapHint->m_strText);
        } else if (pMapHint->m_nNumber == 2) {
            // The changed operation may have other sources, so its old links are dropped before
            // the present ones are added.
            RemoveLinksForDest(pMapHint->m_strText);
            AddLinksForDest(pMapHint->m_strText);
        }
        SelectAttribute(pMapHint->m_strText);
        break;
    case HINT_VARIABLE:
        if (pMapHint->m_nNumber == 0) {
            CreateWindowForVar(pMapHint->m_strText);
        } else if (pMapHint->m_nNumber == 1) {
            RemoveAnchorsOfVar(pMapHint->m_strText);
            DestroyWindowForVar(pMapHint->m_strText);
        } else if (pMapHint->m_nNumber == 2) {
            // Saved before the window goes, so the one made below takes the same place.
            SaveWindowRects();
            RemoveAnchorsOfVar(pMapHint->m_strText);
            DestroyWindowForVar(pMapHint->m_strText);
            CreateWindowForVar(pMapHint->m_strText);
            // DestroyWindowForVar built the links while this window was missing and
            // CreateWindowForVar adds none, so the whole list is made again.
            ClearLinks();
            BuildAllLinks();
        }
        break;
    case HINT_BREAKPOINT:
    case HINT_DEBUGGER: SelectAttribute(pMapHint->m_strText); break;
    default: break;
    }
}

void CDiagView::OnPrepareDC(CDC* /*pDC*/, CPrintInfo* /*pInfo*/)
{
    // The view draws in client coordinates: its windows move when it scrolls.
}

void CDiagView::OnDraw(CDC* pDC)
{
    // Screen painting does not come through here: OnPaint calls PaintCanvas directly. A caller
    // with its own device context gets the links alone, without background and captions.
    DrawLinks(pDC);
}

BOOL CDiagView::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Nothing is erased here, because PaintCanvas fills the whole client area itself; erasing as
    // well would only add flicker.
    return FALSE;
}

void CDiagView::PaintCanvas(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_INACTIVEBORDER));
    const int nCentre = client.Width() / 2;
    CPen* pOldPen = pDC->SelectObject(&m_separatorPen);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->MoveTo(nCentre, client.top);
    pDC->LineTo(nCentre, client.bottom);
    pDC->SelectObject(pOldPen);
    CFont* pOldFont = pDC->SelectObject(&m_captionFont);
    const CSize src = pDC->GetTextExtent(m_strSrcCaption);
    const CSize dest = pDC->GetTextExtent(m_strDestCaption);
    // Captions are left out when either would not fit its half. With the centre at 200 a caption
    // may be at most 179 wide, since 179 + 20 is still below 200.
    if (src.cx + 20 < nCentre && dest.cx + 20 < nCentre && src.cy + 10 < client.Height() &&
        dest.cy + 10 < client.Height()) {
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        CRect left(5, 5, nCentre - 5, src.cy + 5);
        CRect right(nCentre + 5, 5, client.right - 5, dest.cy + 5);
        pDC->DrawText(m_strSrcCaption, &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->DrawText(m_strDestCaption, &right, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The pen and font are members used for every paint, so they are selected out again before the
    // device context goes.
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    // Links come last so that they lie over the separator and the captions.
    DrawLinks(pDC);
}

void CDiagView::OnPaint()
{
    CPaintDC dc(this);
    // The grid windows are child windows: they cover what is painted under them.
    if (CMiscUtilsUi::HasAppPalette())
        CMiscUtilsUi::RealizePalette(this, FALSE);
    PaintCanvas(&dc);
}

BOOL CDiagView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const BOOL bResult = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    // With bDoScroll false the base class only tests whether scrolling is possible. After a real
    // scroll the child windows have moved, and the client-coordinate anchors must follow.
    if (bDoScroll)
        UpdateAllAnchors();
    return bResult;
}

CBusObjWnd* CDiagView::FocusedWindow()
{
    CWnd* pFocus = CWnd::GetFocus();
    for (auto& [strName, pWnd] : m_busObjWnds) {
        // While a cell is being edited the focus can be on a child of the grid window, so children
        // count too.
        if (pFocus != nullptr && (pFocus == pWnd.get() || pWnd->IsChild(pFocus)))
            return pWnd.get();
    }
    return nullptr;
}

void CDiagView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CBusObjWnd* pFocused = FocusedWindow())
        pFocused->ResetCurrentCell();
    CRect hit(point, point);
    // A link is thin, so the click is widened by 3 each way: a click at (100, 50) tests 97 to 103
    // by 47 to 53.
    hit.InflateRect(3, 3);
    const bool bControl = (nFlags & MK_CONTROL) != 0;
    if (!bControl) {
        // This must precede HitTestLinks, which selects the rows of the links it hits; clearing
        // afterwards would undo that.
        SetWindowsSelected(FALSE);
        ClearSelectedAttrs();
    }
    HitTestLinks(hit, bControl);
    Invalidate();
}

void CDiagView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (pWnd != this)
        return;
    // A right click first acts like a plain left click, so the menu applies to what lies under the
    // cursor. With Ctrl held the present selection is kept.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        CPoint client = point;
        ScreenToClient(&client);
        OnLButtonDown(0, client);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_CANVAS_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    // The menu's commands go to the main window when there is one, and to this view otherwise.
    CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : this;
    if (pPopup != nullptr)
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner);
}

DWORD CDiagView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DWORD CDiagView::OnDragOver(COleDataObject* pDataObject, DWORD /*dwKeyState*/, CPoint /*point*/)
{
    // Only the format is tested while dragging; an unsuitable record is turned down in OnDrop.
    return pDataObject != nullptr && pDataObject->IsDataAvailable(GetRZObjFormat()) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CDiagView::OnDrop(COleDataObject* pDataObject, DWORD /*dropEffect*/, CPoint point)
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ActivateCanvasPane();
    if (pDataObject == nullptr)
        return FALSE;
    HGLOBAL hRecord = pDataObject->GetGlobalData(GetRZObjFormat());
    const bool bAdded = DropBusObjRecord(hRecord, point, 0, false);
    if (hRecord != nullptr)
        GlobalFree(hRecord);
    return bAdded ? TRUE : FALSE;
}

// ---- commands ----

void CDiagView::OnSelectAll()
{
    SetWindowsSelected(TRUE);
    CLinkCanvas::SelectAllLinks(true);
    Invalidate();
}

void CDiagView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    pCmdUI->Enable(pDoc != nullptr && (pDoc->GetBusObjs().GetSize() > 0 || pDoc->GetOperations().GetSize() > 0));
}

void CDiagView::OnEditClear()
{
    // Selected links and windows take precedence. Only without them is the command passed down to
    // the grid windows, and then only if one of them has the focus.
    if (CountSelectedLinkDests() > 0 || CountSelectedWindows() > 0) {
        DeleteSelection();
        return;
    }
    if (FocusedWindow() != nullptr)
        SendMessageToDescendants(WM_COMMAND, ID_EDIT_CLEAR, 0, TRUE);
}

void CDiagView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CountSelectedLinkDests() > 0 || CountSelectedWindows() > 0);
}

void CDiagView::OnPaste()
{
    PasteBusObj(0);
}

void CDiagView::OnPasteSource()
{
    PasteBusObj(ROLE_SOURCE);
}

void CDiagView::OnPasteDestination()
{
    PasteBusObj(ROLE_DESTINATION);
}

void CDiagView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPaste());
}

void CDiagView::OnFilterAll()
{
    SetFilterMode(BOGRID_FILTER_ALL);
}

void CDiagView::OnFilterMapped()
{
    SetFilterMode(BOGRID_FILTER_MAPPED);
}

void CDiagView::OnFilterUnmapped()
{
    SetFilterMode(BOGRID_FILTER_UNMAPPED);
}

void CDiagView::OnUpdateFilterAll(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nFilterMode == BOGRID_FILTER_ALL);
}

void CDiagView::OnUpdateFilterMapped(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nFilterMode == BOGRID_FILTER_MAPPED);
}

void CDiagView::OnUpdateFilterUnmapped(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nFilterMode == BOGRID_FILTER_UNMAPPED);
}

void CDiagView::OnToggleBreakpoint()
{
    CBusObjWnd* pFocused = FocusedWindow();
    if (pFocused == nullptr)
        return;
    CollectSelectedAttrs();
    // With no attributes selected, the focused window's own toggle is used, and only for a
    // destination. Otherwise each selected attribute goes to the window of its variable, which may
    // not be the focused one.
    if (m_selectedAttrs.GetSize() == 0) {
        if (KindOf(pFocused->GetVariable()) == VarKind::Destination)
            pFocused->OnDebugToggleBreakpoint();
    } else {
        for (INT_PTR i = 0; i < m_selectedAttrs.GetSize(); ++i)
            if (CBusObjWnd* pWnd = GetBusObjWnd(CMapFlow::VariableOf(m_selectedAttrs[i])))
                pWnd->ToggleBreakpointAtPath(m_selectedAttrs[i]);
    }
    ClearSelectedAttrs();
}

void CDiagView::OnUpdateToggleBreakpoint(CCmdUI* pCmdUI)
{
    CMapwrightDoc* pDoc = GetCanvasDocument();
    CollectSelectedAttrs();
    if (m_selectedAttrs.GetSize() > 0 && pDoc != nullptr) {
        // One selected attribute that is not a mapped destination is enough to disable the
        // command.
        bool bAllMapped = true;
        for (INT_PTR i = 0; i < m_selectedAttrs.GetSize(); ++i)
            bAllMapped = bAllMapped && pDoc->IsDestMapped(m_selectedAttrs[i]);
        pCmdUI->Enable(bAllMapped);
    } else if (CBusObjWnd* pFocused = FocusedWindow();
               pFocused != nullptr && KindOf(pFocused->GetVariable()) == VarKind::Destination) {
        pFocused->OnUpdateDebugToggleBreakpoint(pCmdUI);
    } else {
        pCmdUI->Enable(FALSE);
    }
    ClearSelectedAttrs();
}

LRESULT CDiagView::OnRefreshMessage(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RebuildCanvas(false);
    return 0;
}

LRESULT CDiagView::OnSelectAttributeMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    const auto* pszId = reinterpret_cast<const char*>(wParam);
    // wParam carries a pointer to the identifier's text, which must stay valid while the message
    // is handled. The result is 1 when the variable has a window and 0 otherwise.
    if (pszId == nullptr || *pszId == '\0')
        return 0;
    const CString strId(pszId);
    SetWindowsSelected(FALSE);
    CBusObjWnd* pWnd = GetBusObjWnd(CMapFlow::VariableOf(strId));
    if (pWnd == nullptr)
        return 0;
    pWnd->SelectRowByValue(strId, true, false);
    return 1;
}

LRESULT CDiagView::OnWorkspaceShown(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 1;
}

} // namespace mapwright
