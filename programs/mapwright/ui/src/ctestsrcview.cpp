// The test input view: the input grid, the calling-context and generic
// type lists, the test-data buttons, and the document's hints that keep the
// grid in step with the open map.
#include <mapwrightui/ctestsrcview.h>

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <afx/ccmdui.h>
#include <afx/cstringarray.h>
#include <afx/winmsg.h>

#include "mapwrightres.h"

#include <algorithm>

namespace mapwright {
namespace {

constexpr int kSrcViewListWidth = 220;
constexpr int kSrcViewRowHeight = 24;
constexpr int kSrcViewButtonWidth = 90;

// The entries of the calling-context list and what each passes to the server.
struct SrcViewContext {
    UINT nEntry;
    const char* pszContext;
};
constexpr SrcViewContext kSrcViewContexts[] = {
    {IDS_TEST_CONTEXT_CONSUME, "CONSUME"},
    {IDS_TEST_CONTEXT_DELIVER, "DELIVERBUSOBJ"},
    {IDS_TEST_CONTEXT_CONSUME_FAILED, "CONSUME_FAILED"},
    {IDS_TEST_CONTEXT_SUBSCRIPTION, "SUBSCRIPTION_DELIVERY"},
    {IDS_TEST_CONTEXT_ACCESS, "ACCESS_RETURN_REQUEST"},
    {IDS_TEST_CONTEXT_SUBSCRIPTION2, "SUBSCRIPTION_DELIVERY"},
};

CMapwrightDoc* SrcViewDoc()
{
    return CMapwrightDoc::GetDoc();
}

} // namespace

IMPLEMENT_DYNCREATE(CTestSrcView, CView)

BEGIN_MESSAGE_MAP(CTestSrcView, CView)
    ON_CBN_SELCHANGE(IDC_TEST_SRC_CONTEXT, OnContextSelChange)
    ON_CBN_DROPDOWN(IDC_TEST_SRC_GENERIC, OnGenericBODropDown)
    ON_CBN_SELCHANGE(IDC_TEST_SRC_GENERIC, OnGenericBOSelChange)
    ON_BN_CLICKED(IDC_TEST_SRC_NEW, OnNewTestData)
    ON_BN_CLICKED(IDC_TEST_SRC_SAVE, OnSaveTestData)
    ON_BN_CLICKED(IDC_TEST_SRC_LOAD, OnLoadTestData)
    ON_WM_SIZE()
    ON_MESSAGE(UWM_SELECT_ATTRIBUTE, OnSelectAttribute)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditCommand)
END_MESSAGE_MAP()

CTestSrcView::CTestSrcView()
    : m_bGenericListFilled(false),
      m_strNoGenericBO(CMiscUtils::LoadResString(IDS_TEST_NO_GENERIC)),
      m_bLoaded(false)
{}

CTestSrcView::~CTestSrcView() = default;

void CTestSrcView::OnDraw(CDC*) {}

void CTestSrcView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_grid.GetSafeHwnd() != nullptr)
        return;
    const CRect rectSmall(0, 0, 10, 10);
    m_picture.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rectSmall, this, IDC_TEST_SRC_PICTURE);
    m_picture.SetReplaceColors(RGB(0, 255, 0), ::GetSysColor(COLOR_BTNFACE));
    m_picture.LoadBitmaps(IDB_TEST_INPUT, IDB_TEST_INPUT, IDB_TEST_INPUT, IDB_TEST_INPUT_OFF);
    m_picture.SizeToContent();
    m_contextList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rectSmall, this, IDC_TEST_SRC_CONTEXT);
    m_genericList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rectSmall, this, IDC_TEST_SRC_GENERIC);
    m_grid.Create(WS_CHILD | WS_VISIBLE, rectSmall, this, IDC_TEST_SRC_GRID);
    m_grid.OnGridInitialUpdate();
    const DWORD dwButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    m_newButton.Create(CMiscUtils::LoadResString(IDS_TEST_NEW_DATA), dwButton, rectSmall, this, IDC_TEST_SRC_NEW);
    m_loadButton.Create(CMiscUtils::LoadResString(IDS_TEST_LOAD_DATA), dwButton, rectSmall, this, IDC_TEST_SRC_LOAD);
    m_saveButton.Create(CMiscUtils::LoadResString(IDS_TEST_SAVE_DATA), dwButton, rectSmall, this, IDC_TEST_SRC_SAVE);
    m_contextList.ResetContent();
    for (const SrcViewContext& context : kSrcViewContexts)
        m_contextList.AddString(CMiscUtils::LoadResString(context.nEntry));
    m_contextList.SetCurSel(0);
    m_genericList.ResetContent();
    m_genericList.AddString(m_strNoGenericBO);
    m_genericList.SetCurSel(0);
    UpdateButtons();
    CRect rect;
    GetClientRect(&rect);
    LayoutChildren(rect.Width(), rect.Height());
}

// The two lists on top, the buttons at the bottom, the grid between them.
void CTestSrcView::LayoutChildren(int cx, int cy)
{
    if (m_grid.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    // The picture at the top left, the lists right of it.
    CRect picture;
    m_picture.GetWindowRect(&picture);
    m_picture.MoveWindow(5, 5, picture.Width(), picture.Height());
    const int nListLeft = 5 + picture.Width() + 5;
    m_contextList.MoveWindow(nListLeft, 5, kSrcViewListWidth, kSrcViewRowHeight);
    m_genericList.MoveWindow(nListLeft + 5 + kSrcViewListWidth, 5, kSrcViewListWidth, kSrcViewRowHeight);
    const int nButtonTop = cy - 4 - kSrcViewRowHeight;
    const int nGridTop = 5 + std::max(kSrcViewRowHeight, picture.Height()) + 3;
    m_grid.MoveWindow(2, nGridTop, std::max(cx - 4, 1), std::max(nButtonTop - 10 - nGridTop, 1));
    int nLeft = std::max(cx - 20 - 3 * kSrcViewButtonWidth - 10, 0);
    for (CButton* pButton : {&m_newButton, &m_loadButton, &m_saveButton}) {
        pButton->MoveWindow(nLeft, std::max(nButtonTop, 0), kSrcViewButtonWidth, kSrcViewRowHeight);
        nLeft += kSrcViewButtonWidth + 5;
    }
    m_grid.FitColumns();
}

void CTestSrcView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayoutChildren(cx, cy);
}

void CTestSrcView::CommitCurrentCell()
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.CommitCurrentCell();
}

void CTestSrcView::ApplyTestDataList(const CString& strFiles)
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.ApplyTestDataList(strFiles);
}

BOOL CTestSrcView::SelectPath(const CString& strPath)
{
    if (strPath.IsEmpty() || m_grid.GetSafeHwnd() == nullptr)
        return FALSE;
    return m_grid.SelectPath(strPath, TRUE, FALSE);
}

void CTestSrcView::SetCallingContext(const CString& strEntry)
{
    CMapwrightDoc* pDoc = SrcViewDoc();
    if (pDoc == nullptr)
        return;
    pDoc->m_strCallingContext.Empty();
    for (const SrcViewContext& context : kSrcViewContexts) {
        if (strEntry == CMiscUtils::LoadResString(context.nEntry)) {
            pDoc->m_strCallingContext = context.pszContext;
            return;
        }
    }
}

void CTestSrcView::LoadTestGrid()
{
    if (m_grid.GetSafeHwnd() == nullptr || !CMapwrightDoc::GetServer().CheckConnection(false))
        return;
    if (m_grid.Reload())
        m_bLoaded = true;
    UpdateButtons();
}

void CTestSrcView::ResetView()
{
    if (m_contextList.GetSafeHwnd() != nullptr) {
        m_contextList.SetCurSel(0);
        SetCallingContext(CMiscUtilsUi::GetSelectedText(m_contextList));
    }
    if (m_genericList.GetSafeHwnd() != nullptr) {
        m_genericList.ResetContent();
        m_genericList.AddString(m_strNoGenericBO);
        m_genericList.SetCurSel(0);
    }
    m_bGenericListFilled = false;
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.SetRowCount(0);
    m_bLoaded = false;
    UpdateButtons();
}

void CTestSrcView::UpdateButtons()
{
    const BOOL bRows = m_grid.GetSafeHwnd() != nullptr && m_grid.GetRowCount() > 0;
    for (CButton* pButton : {&m_newButton, &m_saveButton, &m_loadButton})
        if (pButton->GetSafeHwnd() != nullptr)
            pButton->EnableWindow(bRows);
}

void CTestSrcView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CMapwrightDoc* pDoc = SrcViewDoc();
    if (pDoc == nullptr)
        return;
    switch (lHint) {
    case HINT_CONNECTED:
        if (pDoc->m_bMapOpen && !m_bLoaded)
            LoadTestGrid();
        break;
    case HINT_DISCONNECTED:
    case HINT_MAP_CLOSING: ResetView(); break;
    case HINT_MAP_LOADED:
    case HINT_VARIABLE_TYPES:
        ResetView();
        LoadTestGrid();
        break;
    case HINT_VARIABLE:
        if (const auto* pMapHint = dynamic_cast<const CMapHint*>(pHint); pMapHint != nullptr && m_bLoaded) {
            if (pMapHint->m_nNumber == NOTICE_ADDED)
                m_grid.AddSourceBusObj(pMapHint->m_strText);
            else if (pMapHint->m_nNumber == NOTICE_REMOVED)
                m_grid.RemoveSourceBusObj(pMapHint->m_strText);
            UpdateButtons();
        }
        break;
    default: break;
    }
}

void CTestSrcView::OnContextSelChange()
{
    SetCallingContext(CMiscUtilsUi::GetSelectedText(m_contextList));
}

void CTestSrcView::OnGenericBODropDown()
{
    if (m_bGenericListFilled || !CMapwrightDoc::GetServer().CheckConnection(false))
        return;
    CWaitCursor wait;
    CStringArray names;
    CMapwrightDoc::GetServer().GetBusObjNames(names, false);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_genericList.AddString(names[i]);
    m_bGenericListFilled = true;
}

void CTestSrcView::OnGenericBOSelChange()
{
    CString strType = CMiscUtilsUi::GetSelectedText(m_genericList);
    if (strType == m_strNoGenericBO)
        strType.Empty();
    m_grid.ChangeGenericBO(strType);
    UpdateButtons();
}

ROWCOL CTestSrcView::CurrentTopRow()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!m_grid.GetCurrentCell(nRow, nCol) || nRow == 0 || nRow > m_grid.GetRowCount())
        nRow = 1;
    const long nRoot = m_grid.GetRootRow(nRow);
    return nRoot > 0 ? static_cast<ROWCOL>(nRoot) : 0;
}

void CTestSrcView::OnNewTestData()
{
    if (const ROWCOL nRow = CurrentTopRow())
        m_grid.NewTestData(nRow);
}

void CTestSrcView::OnSaveTestData()
{
    if (const ROWCOL nRow = CurrentTopRow())
        m_grid.SaveTestData(nRow);
}

void CTestSrcView::OnLoadTestData()
{
    if (const ROWCOL nRow = CurrentTopRow())
        m_grid.BrowseTestData(nRow);
}

// Clear, cut, copy and paste are the grid's: sent on as the same command,
// with the grid's enabled state.
void CTestSrcView::SendEditCommand(UINT nID)
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.SendMessage(WM_COMMAND, nID, 0);
}

void CTestSrcView::OnEditClear()
{
    SendEditCommand(ID_EDIT_CLEAR);
}

void CTestSrcView::OnEditCut()
{
    SendEditCommand(ID_EDIT_CUT);
}

void CTestSrcView::OnEditCopy()
{
    SendEditCommand(ID_EDIT_COPY);
}

void CTestSrcView::OnEditPaste()
{
    SendEditCommand(ID_EDIT_PASTE);
}

void CTestSrcView::OnUpdateEditCommand(CCmdUI* pCmdUI)
{
    if (m_grid.GetSafeHwnd() == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    switch (pCmdUI->m_nID) {
    case ID_EDIT_COPY: pCmdUI->Enable(m_grid.CanCopyCurrent()); break;
    case ID_EDIT_PASTE: pCmdUI->Enable(m_grid.CanPasteCurrent()); break;
    default: pCmdUI->Enable(m_grid.CanCutCurrent()); break;
    }
}

// The idle-time update of Cut also brings the test-data buttons in step
// with the grid's rows.
void CTestSrcView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    UpdateButtons();
    OnUpdateEditCommand(pCmdUI);
}

LRESULT CTestSrcView::OnSelectAttribute(WPARAM wParam, LPARAM)
{
    const auto* pszPath = reinterpret_cast<const char*>(wParam);
    return SelectPath(pszPath != nullptr ? CString(pszPath) : CString());
}

} // namespace mapwright
