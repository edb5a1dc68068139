/*
 * Shows the template property sheet as a child window of a form view, with Apply, Revert and Close
 * buttons beneath it. The document stores nothing itself: Apply saves the sheet's pages and Revert
 * loads them again. Unsaved changes are tracked by a pending flag, mirrored in the enabled state
 * of the Apply button. When the document closes, SaveModified asks the view through QuerySave; the
 * Close button puts the same question itself and then posts WM_CLOSE to the frame.
 */
#include <flowwrightsheet/cflowwrighttemplview.h>

#include <flowwrightsheet/ctmplpropsheet.h>

#include "sheetpages_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>

#include <afx/ccmdtarget.h>
#include <afx/cdc.h>
#include <afx/cframewnd.h>

#include <algorithm>

#include "flowwrightsheetres.h"

namespace flowwright {

// --- document --------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFlowwrightTemplDoc, CDocument)

CFlowwrightTemplDoc::CFlowwrightTemplDoc() = default;
CFlowwrightTemplDoc::~CFlowwrightTemplDoc() = default;

BOOL CFlowwrightTemplDoc::OnOpenDocument(LPCTSTR)
{
    // The pages read the template document themselves.
    return TRUE;
}

void CFlowwrightTemplDoc::Serialize(CArchive&) {}

// The title passed in is ignored; the window keeps one fixed caption from the resources.
void CFlowwrightTemplDoc::SetTitle(LPCTSTR)
{
    CDocument::SetTitle(SheetPagesString(IDS_TEMPLATE_DEFINITION_TITLE));
}

BOOL CFlowwrightTemplDoc::SaveModified()
{
    POSITION pos = GetFirstViewPosition();
    if (pos == nullptr)
        return TRUE;
    // Only the first view is asked. A view of another class, or one that is hidden, never holds up
    // closing.
    auto* pView = dynamic_cast<CFlowwrightTemplView*>(GetNextView(pos));
    if (pView == nullptr || !pView->IsWindowVisible())
        return TRUE;
    return pView->QuerySave();
}

// --- view ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFlowwrightTemplView, CFormView)

BEGIN_MESSAGE_MAP(CFlowwrightTemplView, CFormView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_DEFINITION_APPLY, OnApply)
    ON_BN_CLICKED(IDC_DEFINITION_REVERT, OnRevert)
    ON_BN_CLICKED(IDC_DEFINITION_CLOSE, OnCloseDefinition)
END_MESSAGE_MAP()

CFlowwrightTemplView::CFlowwrightTemplView() : CFormView(IDD_TEMPLATE_DEFINITION) {}

CFlowwrightTemplView::~CFlowwrightTemplView()
{
    // The view owns the sheet. OnCreate leaves the pointer null when it fails, and deleting null
    // does nothing.
    delete m_pSheet;
}

BOOL CFlowwrightTemplView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                  CWnd* pParentWnd, UINT nID, void* pContext)
{
    // A named object, so that it lives until the base class has created the form; a temporary
    // would be gone before that call.
    const CSheetPagesResources resources;
    return CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

int CFlowwrightTemplView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFormView::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CSheetPagesResources resources;
    m_pSheet = new CTmplPropSheet(IDS_TEMPLATE_SHEET_CAPTION, this, 0);
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0)) {
        // Returning -1 makes window creation fail. The pointer is cleared so that the destructor
        // does not delete the sheet a second time.
        delete m_pSheet;
        m_pSheet = nullptr;
        return -1;
    }
    return 0;
}

void CFlowwrightTemplView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
}

void CFlowwrightTemplView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
    // A change reported before the button existed was kept only in the flag, so the button is
    // brought into line with it here.
    if (CWnd* pApply = GetDlgItem(IDC_DEFINITION_APPLY))
        pApply->EnableWindow(m_bPending);
}

void CFlowwrightTemplView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CFormView::OnUpdate(pSender, lHint, pHint);
    // Below the minimum size the view scrolls instead of squeezing its controls; FALSE lets the
    // frame grow as well as shrink to fit.
    SetScrollSizes(MM_TEXT, CSize(kMinWidth, kMinHeight));
    ResizeParentToFit(FALSE);
}

void CFlowwrightTemplView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before the dialog's controls exist, when there is nothing to lay out yet.
    if (GetDlgItem(IDC_DEFINITION_MARGIN) != nullptr)
        LayOut(cx, cy);
}

void CFlowwrightTemplView::LayOut(int cx, int cy)
{
    CWnd* pMargin = GetDlgItem(IDC_DEFINITION_MARGIN);
    CWnd* pApply = GetDlgItem(IDC_DEFINITION_APPLY);
    CWnd* pRevert = GetDlgItem(IDC_DEFINITION_REVERT);
    CWnd* pClose = GetDlgItem(IDC_DEFINITION_CLOSE);
    if (pMargin == nullptr || pApply == nullptr || pRevert == nullptr || pClose == nullptr)
        return;
    const int w = std::max(cx, kMinWidth);
    const int h = std::max(cy, kMinHeight);
    const auto childRect = [this](CWnd* pWnd) {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    // The left edge of the margin control, in client pixels, serves as the margin on all sides.
    const int m = childRect(pMargin).left;
    // The three buttons move together: Revert centred, their bottom edge a
    // margin above the bottom.
    const CRect apply = childRect(pApply);
    const CRect revert = childRect(pRevert);
    // Offsets are relative to where the buttons stand now, so a repeated call at the same size
    // moves nothing. With w = 600 and Revert at left 200, width 80, its centre is 240 and dx is
    // 60; with h = 400, m = 10 and a bottom edge of 350, dy is 40.
    const int dx = w / 2 - (revert.left + revert.Width() / 2);
    const int dy = (h - m) - apply.bottom;
    for (CWnd* pButton : {pApply, pRevert, pClose}) {
        CRect rect = childRect(pButton);
        rect.OffsetRect(dx, dy);
        pButton->MoveWindow(&rect);
    }
    if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr) {
        // apply was measured before the move, hence the added dy. With top = 365 and m = 10 the
        // sheet is 345 high and ends at 355, one margin above the buttons; max keeps the height
        // from going negative.
        const int top = apply.top + dy;
        m_pSheet->MoveWindow(m, m, w - 2 * m, std::max(0, top - 2 * m));
        m_pSheet->Invalidate();
    }
}

void CFlowwrightTemplView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bActivate ? static_cast<CWnd*>(GetParentFrame()) : nullptr, 0);
    CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

bool CFlowwrightTemplView::IsApplyPending() const
{
    // Once the button exists its enabled state decides; the flag answers only before that.
    if (CWnd* pApply = GetDlgItem(IDC_DEFINITION_APPLY))
        return pApply->IsWindowEnabled() != FALSE;
    return m_bPending;
}

void CFlowwrightTemplView::SetApplyPending(bool bPending)
{
    m_bPending = bPending;
    if (CWnd* pApply = GetDlgItem(IDC_DEFINITION_APPLY))
        pApply->EnableWindow(bPending);
}

bool CFlowwrightTemplView::Apply()
{
    const CWaitCursor wait;
    // Without a sheet this reports failure, so callers that ask before closing stay open.
    return m_pSheet != nullptr && m_pSheet->SavePages(true);
}

void CFlowwrightTemplView::OnApply()
{
    Apply();
}

void CFlowwrightTemplView::OnRevert()
{
    const CWaitCursor wait;
    if (m_pSheet != nullptr)
        m_pSheet->LoadPages();
}

BOOL CFlowwrightTemplView::QuerySave()
{
    // A refused commit shows its reason; the question below still comes.
    if (m_pSheet != nullptr)
        m_pSheet->CommitPendingPropertyEdit();
    // Tested only after the commit above, since an edit still open in a page may become a pending
    // change through it.
    if (!IsApplyPending())
        return TRUE;
    switch (AfxMessageBox(SheetPagesString(IDS_APPLY_DEFINITION_CHANGES), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // A failed save counts like Cancel: FALSE keeps the document open, so the changes are not
    // lost.
    case IDYES: return Apply() ? TRUE : FALSE;
    case IDNO: return TRUE;
    default: return FALSE;
    }
}

void CFlowwrightTemplView::OnCloseDefinition()
{
    if (m_pSheet != nullptr)
        m_pSheet->CommitPendingPropertyEdit();
    if (IsApplyPending()) {
        switch (AfxMessageBox(SheetPagesString(IDS_APPLY_DEFINITION_CHANGES), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (!Apply())
                return;
            break;
        case IDNO:
            // Discarded: the document's closing question does not come again.
            SetApplyPending(false);
            break;
        default: return;
        }
    }
    // Posted, not sent, so this handler returns before the frame starts to close and destroy the
    // view.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->PostMessage(WM_CLOSE);
}

void CFlowwrightTemplView::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    if (m_pSheet != nullptr)
        m_pSheet->RenameScenarioInPorts(strOldName, strNewName);
}

void CFlowwrightTemplView::RefreshCodeEditor()
{
    if (m_pSheet == nullptr)
        return;
    // The refresh may mark the sheet modified although the user changed nothing. The mark is taken
    // back only if the sheet was unmodified before; real changes stay pending.
    const bool bWasModified = m_pSheet->IsModified();
    m_pSheet->RefreshCodeEditor();
    if (!bWasModified)
        m_pSheet->SetModified(false);
}

} // namespace flowwright
