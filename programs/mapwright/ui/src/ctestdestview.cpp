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

#include <afx/cstringarray.h>

#include "mapwrightres.h"

#include <algorithm>
#include <memory>

namespace mapwright {
namespace {

constexpr int kDestSaveWidth = 140;
constexpr int kDestSaveHeight = 24;

CMapwrightDoc* DestViewDoc()
{
    return CMapwrightDoc::GetDoc();
}

} // namespace

IMPLEMENT_DYNCREATE(CTestDestView, CView)

BEGIN_MESSAGE_MAP(CTestDestView, CView)
    ON_MESSAGE(UWM_TEST_RUN_FINISHED, OnTestRunFinished)
    ON_MESSAGE(UWM_DEBUG_BREAKPOINT, OnDebugBreak)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TEST_DEST_SAVE, OnSaveResult)
END_MESSAGE_MAP()

CTestDestView::CTestDestView() : m_bLoaded(false) {}

CTestDestView::~CTestDestView() = default;

void CTestDestView::OnDraw(CDC*) {}

void CTestDestView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_grid.GetSafeHwnd() != nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    m_grid.m_pResultView = this;
    m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_TEST_DEST_GRID);
    m_grid.OnGridInitialUpdate();
    m_saveButton.Create(CMiscUtils::LoadResString(IDS_TEST_SAVE_RESULT), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                        CRect(0, 0, kDestSaveWidth, kDestSaveHeight), this, IDC_TEST_DEST_SAVE);
    m_saveButton.EnableWindow(FALSE);
    LayoutChildren(rect.Width(), rect.Height());
}

// The grid fills the view above the save button, which keeps its size
// at the lower right.
void CTestDestView::LayoutChildren(int cx, int cy)
{
    if (m_grid.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    const int nButtonTop = cy - 4 - kDestSaveHeight;
    m_grid.MoveWindow(2, 3, std::max(cx - 4, 1), std::max(nButtonTop - 10 - 3, 1));
    m_saveButton.MoveWindow(std::max(cx - 20 - kDestSaveWidth, 0), std::max(nButtonTop, 0), kDestSaveWidth,
                            kDestSaveHeight);
    m_grid.FitColumns();
}

void CTestDestView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

void CTestDestView::LoadResults()
{
    if (m_grid.GetSafeHwnd() == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return;
    if (m_grid.Reload())
        m_bLoaded = true;
    UpdateSaveButton();
}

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
    const CString strStop = pDoc->m_strDebugStopDest;
    const auto* pResults = reinterpret_cast<const CStringArray*>(lParam);
    const bool bHasResults = wParam != 0 && pResults != nullptr && pResults->GetSize() > 0;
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
    std::unique_ptr<srvlink2::CRZRTEDebugContextInfo> pRecord(
        reinterpret_cast<srvlink2::CRZRTEDebugContextInfo*>(lParam));
    CMapwrightDoc* pDoc = DestViewDoc();
    if (pRecord == nullptr || pDoc == nullptr)
        return 1;
    if (!pDoc->TakeDebugBreak(*pRecord)) {
        // A stop the map does not know: the debugger goes on.
        CMapwrightHost* pHost = GetMapwrightHost();
        if (CWnd* pMain = pHost != nullptr ? pHost->GetMainWnd() : nullptr)
            pMain->PostMessage(WM_COMMAND, ID_TEST_DEBUG_GO, 0);
        return 1;
    }
    ClearResults();
    LoadResults();
    SelectPath(pDoc->m_strDebugStopDest);
    return 1;
}

void CTestDestView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CMapwrightDoc* pDoc = DestViewDoc();
    if (pDoc == nullptr)
        return;
    const auto* pMapHint = dynamic_cast<const CMapHint*>(pHint);
    switch (lHint) {
    case HINT_CONNECTED:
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
        if (m_grid.GetSafeHwnd() != nullptr && m_grid.GetRowCount() >= 1)
            m_grid.SetCurrentCell(1, 2);
        break;
    case HINT_VARIABLE_TYPES:
        ClearResults();
        if (pDoc->m_bMapOpen && CMapwrightDoc::GetServer().IsConnected())
            LoadResults();
        break;
    case HINT_OPERATION:
    case HINT_BREAKPOINT:
    case HINT_DEBUGGER:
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

void CTestDestView::OnSaveResult()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!m_grid.GetCurrentCell(nRow, nCol) || nRow == 0)
        nRow = 1;
    while (nRow > 1 && m_grid.GetRowLevel(nRow) != 0)
        nRow = m_grid.GetParentRow(nRow) != nRow ? m_grid.GetParentRow(nRow) : nRow - 1;
    m_grid.SaveResultAsTestData(nRow);
}

} // namespace mapwright
