// The test result view: the result grid and its save button; the end of a
// test run and the debugger's stops reach the map document through it, and
// the document's hints keep the grid in step with the map.
#include <mapwrightui/ctestdestview.h>

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzrtedebugcontextinfo.h>

#include <afx/ccmdui.h>
#include <afx/cstringarray.h>
#include <afx/winmsg.h>

#include "mapwrightres.h"

#include <algorithm>
#include <memory>

namespace mapwright {
namespace {

constexpr int kDestSaveWidth = 140;
constexpr int kDestSaveHeight = 24;
constexpr UINT kDestSelectAttribute = 7581;

CMapwrightDoc* DestViewDoc()
{
    return CMapwrightDoc::GetDoc();
}

} // namespace

// The view owns the grid and decides when it is filled. Results go into the document first, and
// LoadResults then makes the grid read them from there. m_bLoaded tells whether the grid holds a
// finished load. Hints about single rows are ignored without it, as the next load brings the
// current state anyway.
IMPLEMENT_DYNCREATE(CTestDestView, CView)

BEGIN_MESSAGE_MAP(CTestDestView, CView)
    ON_MESSAGE(UWM_TEST_RUN_FINISHED, OnTestRunFinished)
    ON_MESSAGE(srvlink2::WM_RTE_BREAKPOINT, OnDebugBreak)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TEST_DEST_SAVE, OnSaveResult)
    ON_MESSAGE(kDestSelectAttribute, OnSelectAttribute)
    ON_MESSAGE(WM_DM_REFRESHMSG, OnRefreshPaths)
    ON_COMMAND(ID_TEST_TOGGLE_BREAKPOINT, OnToggleBreakpoint)
    ON_UPDATE_COMMAND_UI(ID_TEST_TOGGLE_BREAKPOINT, OnUpdateToggleBreakpoint)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditDisabled)
END_MESSAGE_MAP()

CTestDestView::CTestDestView() : m_bLoaded(false) {}

CTestDestView::~CTestDestView() = default;

void CTestDestView::OnDraw(CDC*) {}

void CTestDestView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The call can come more than once for the same view, and the child windows must not be
    // created twice.
    if (m_grid.GetSafeHwnd() != nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    // Set before the grid is created, so the grid can reach the view and its save button from the
    // start.
    m_grid.m_pResultView = this;
    const CRect rectSmall(0, 0, 10, 10);
    m_picture.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rectSmall, this, IDC_TEST_DEST_PICTURE);
    m_picture.SetReplaceColors(RGB(0, 255, 0), ::GetSysColor(COLOR_BTNFACE));
    m_picture.LoadBitmaps(IDB_TEST_RESULT, IDB_TEST_RESULT, IDB_TEST_RESULT, IDB_TEST_RESULT_OFF);
    // The picture takes the size of its bitmap here, and LayoutChildren reads that size to place
    // the label and the grid.
    m_picture.SizeToContent();
    m_label.Create(CMiscUtils::LoadResString(IDS_TEST_RESULT_LABEL), WS_CHILD | WS_VISIBLE | SS_LEFT,
                   CRect(0, 0, 160, 16), this, IDC_TEST_DEST_LABEL);
    m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_TEST_DEST_GRID);
    // The columns and controls can be set up just now that the grid has its window.
    m_grid.OnGridInitialUpdate();
    m_saveButton.Create(CMiscUtils::LoadResString(IDS_TEST_SAVE_RESULT), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                        CRect(0, 0, kDestSaveWidth, kDestSaveHeight), this, IDC_TEST_DEST_SAVE);
    m_saveButton.EnableWindow(FALSE);
    // The children were created with small placeholder sizes, and size messages that came before
    // the grid existed were ignored by LayoutChildren, so the first layout is made here.
    LayoutChildren(rect.Width(), rect.Height());
}

// The picture at the top left with its label beside it; the grid fills the
// view between the picture and the save button, which keeps its size at the
// lower right.
void CTestDestView::LayoutChildren(int cx, int cy)
{
    if (m_grid.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    // GetWindowRect gives screen coordinates, so just the width and height are taken from it, here
    // and for the label.
    CRect picture;
    m_picture.GetWindowRect(&picture);
    m_picture.MoveWindow(5, 5, picture.Width(), picture.Height());
    CRect label;
    m_label.GetWindowRect(&label);
    m_label.MoveWindow(5 + picture.Width() + 5, 5 + (picture.Height() - label.Height()) / 2, label.Width(),
                       label.Height());
    // With a view 400 high and a picture 32 high, the grid starts at 5 + 32 + 3 = 40 and the
    // button at 400 - 4 - 24 = 372, which leaves the grid 372 - 10 - 40 = 322. In a very small
    // view these go negative, hence the lower limits below.
    const int nGridTop = 5 + picture.Height() + 3;
    const int nButtonTop = cy - 4 - kDestSaveHeight;
    m_grid.MoveWindow(2, nGridTop, std::max(cx - 4, 1), std::max(nButtonTop - 10 - nGridTop, 1));
    m_saveButton.MoveWindow(std::max(cx - 20 - kDestSaveWidth, 0), std::max(nButtonTop, 0), kDestSaveWidth,
                            kDestSaveHeight);
    m_grid.FitColumns();
}

void CTestDestView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

// Fills the grid from the document. It needs the grid's window and a server connection, and
// without them leaves everything as it is. m_bLoaded is set on success and not cleared on failure,
// so callers that want a fresh start call ClearResults first.
void CTestDestView::LoadResults()
{
    if (m_grid.GetSafeHwnd() == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return;
    if (m_grid.Reload())
        m_bLoaded = true;
    UpdateSaveButton();
}

// Empties the grid and marks it as not loaded, so row hints are ignored until the next load and
// the connect hint may load again.
void CTestDestView::ClearResults()
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.ClearGrid();
    m_bLoaded = false;
    UpdateSaveButton();
}

BOOL CTestDestView::SelectPath(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    return m_grid.SelectPath(strPath, TRUE, FALSE);
}

void CTestDestView::UpdateSaveButton()
{
    if (m_saveButton.GetSafeHwnd() != nullptr)
        m_saveButton.EnableWindow(m_grid.GetSafeHwnd() != nullptr && m_grid.HasResults());
}

// Sent by the run's worker, which keeps the list until the answer arrives.
LRESULT CTestDestView::OnTestRunFinished(WPARAM wParam, LPARAM lParam)
{
    CMapwrightDoc* pDoc = DestViewDoc();
    if (pDoc == nullptr)
        return 1;
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ShowOutputWindow(true);
    // Copied before the document takes the results, since the old stop's path is still needed
    // afterwards to redraw its row.
    const CString strStop = pDoc->m_strDebugStopDest;
    const auto* pResults = reinterpret_cast<const CStringArray*>(lParam);
    // A run counts as having results when it reports success and hands over a list that is not
    // empty.
    const bool bHasResults = wParam != 0 && pResults != nullptr && pResults->GetSize() > 0;
    // The document is told of a failed run too. For a good one this has to come before
    // LoadResults, which reads what the document has stored.
    pDoc->TakeTestRunResults(wParam != 0, pResults);
    if (!bHasResults) {
        // The results shown stay; only the stop marker goes.
        if (!strStop.IsEmpty() && m_bLoaded)
            m_grid.RefreshRowByValue(strStop);
        return 1;
    }
    ClearResults();
    LoadResults();
    return 1;
}

// Posted by the debugger's callback; the record is this view's to free.
LRESULT CTestDestView::OnDebugBreak(WPARAM, LPARAM lParam)
{
    // Takes ownership before anything else, so the record is freed on each way out.
    std::unique_ptr<srvlink2::CRZRTEDebugContextInfo> pRecord(
        reinterpret_cast<srvlink2::CRZRTEDebugContextInfo*>(lParam));
    CMapwrightDoc* pDoc = DestViewDoc();
    if (pRecord == nullptr || pDoc == nullptr)
        return 1;
    if (!pDoc->TakeDebugBreak(*pRecord)) {
        // A stop the map does not know: the debugger goes on.
        CMapwrightHost* pHost = GetMapwrightHost();
        // Posted and not sent, so this handler is finished before the go command runs.
        if (CWnd* pMain = pHost != nullptr ? pHost->GetMainWnd() : nullptr)
            pMain->PostMessage(WM_COMMAND, ID_TEST_DEBUG_GO, 0);
        return 1;
    }
    // The document knows the stop by now, so the rows get their stop marker as they are built.
    // Selecting comes last because it needs the top rows, and it opens the rows down to the stop.
    ClearResults();
    LoadResults();
    SelectPath(pDoc->m_strDebugStopDest);
    return 1;
}

// Keeps the grid in step with changes made elsewhere. The view's own changes are skipped, because
// the grid has already shown them.
void CTestDestView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CMapwrightDoc* pDoc = DestViewDoc();
    if (pDoc == nullptr)
        return;
    // Null when the hint is missing or of another class, so each case that reads it checks first.
    const auto* pMapHint = dynamic_cast<const CMapHint*>(pHint);
    switch (lHint) {
    case HINT_CONNECTED:
        // Results that are already shown are kept when the connection comes, while a newly loaded
        // map below is read in any case.
        if (pDoc->m_bMapOpen && !m_bLoaded)
            LoadResults();
        break;
    case HINT_DISCONNECTED:
    case HINT_MAP_CLOSING: ClearResults(); break;
    case HINT_MAP_LOADED:
        if (pDoc->m_bMapOpen)
            LoadResults();
        break;
    case HINT_COMMIT_EDITS:
        // The target cell (1, 2) needs at least one row.
        if (m_grid.GetSafeHwnd() != nullptr && m_grid.GetRowCount() >= 1)
            m_grid.SetCurrentCell(1, 2);
        break;
    case HINT_VARIABLE_TYPES:
        // Cleared even if no reload can follow, so that rows with the old types do not stay on
        // show.
        ClearResults();
        if (pDoc->m_bMapOpen && CMapwrightDoc::GetServer().IsConnected())
            LoadResults();
        break;
    case HINT_OPERATION:
    case HINT_BREAKPOINT:
    case HINT_DEBUGGER:
        // The hint's text is the value of the row concerned. If that row is not in the grid,
        // nothing happens.
        if (m_bLoaded && pMapHint != nullptr)
            m_grid.RefreshRowByValue(pMapHint->m_strText);
        break;
    case HINT_VARIABLE:
        if (m_bLoaded && pMapHint != nullptr) {
            if (pMapHint->m_nNumber == NOTICE_ADDED)
                m_grid.AddResultObject(pMapHint->m_strText);
            else if (pMapHint->m_nNumber == NOTICE_REMOVED)
                m_grid.RemoveResultObject(pMapHint->m_strText);
        }
        break;
    default: break;
    }
}

// Saves the result that the current cell belongs to, or the first one when there is no current
// cell.
void CTestDestView::OnSaveResult()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!m_grid.GetCurrentCell(nRow, nCol) || nRow == 0)
        nRow = 1;
    // Climbs to the top row. From row 7 with parent 4, whose parent is top row 1, it goes 7, 4, 1.
    // A lower row that names itself as its parent would stop the climb, so it moves up one row
    // instead.
    while (nRow > 1 && m_grid.GetRowLevel(nRow) != 0)
        nRow = m_grid.GetParentRow(nRow) != nRow ? m_grid.GetParentRow(nRow) : nRow - 1;
    m_grid.SaveResultAsTestData(nRow);
}

// The path arrives as a character pointer in wParam, which has to stay valid for the whole call.
// The answer is whether the row was found and selected.
LRESULT CTestDestView::OnSelectAttribute(WPARAM wParam, LPARAM)
{
    const auto* pszPath = reinterpret_cast<const char*>(wParam);
    return pszPath != nullptr ? SelectPath(CString(pszPath)) : FALSE;
}

LRESULT CTestDestView::OnRefreshPaths(WPARAM, LPARAM)
{
    ClearResults();
    LoadResults();
    return 0;
}

// The breakpoint toggle belongs to the grid while it has the focus.
void CTestDestView::OnToggleBreakpoint()
{
    CWnd* pFocus = CWnd::GetFocus();
    // The focus may also be in a child window of the grid, which counts as the grid.
    if (m_grid.GetSafeHwnd() != nullptr && pFocus != nullptr && (pFocus == &m_grid || m_grid.IsChild(pFocus)))
        m_grid.ToggleBreakpoint();
}

void CTestDestView::OnUpdateToggleBreakpoint(CCmdUI* pCmdUI)
{
    CWnd* pFocus = CWnd::GetFocus();
    // With no focus window the command's state is left as it is.
    if (pFocus == nullptr)
        return;
    const bool bGrid = m_grid.GetSafeHwnd() != nullptr && (pFocus == &m_grid || m_grid.IsChild(pFocus));
    pCmdUI->Enable(bGrid && m_grid.CanToggleBreakpoint());
}

void CTestDestView::OnEditCopy()
{
    // Goes through the grid's own command handling, so its test for something to copy applies here
    // too.
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
}

void CTestDestView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.GetSafeHwnd() != nullptr && m_grid.CanCopyCurrent());
}

void CTestDestView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    // The framework asks for this command's state again and again, which is used to keep the save
    // button in step with the grid. Cut itself stays disabled, as the results can't be changed
    // here.
    UpdateSaveButton();
    pCmdUI->Enable(FALSE);
}

void CTestDestView::OnUpdateEditDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

} // namespace mapwright
