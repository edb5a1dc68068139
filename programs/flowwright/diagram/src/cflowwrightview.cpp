// The view of a diagram window around its viewport: creation, printing with
// the title, command routing, and what activation tells the main frame.
#include <flowwrightdiagram/cflowwrightview.h>

#include <flowwrightdiagram/cflowwrightcontroller.h>

#include "diagram_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include "flowwrightdiagramres.h"
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/cztsymbols.h>

#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/cgdiobject.h>
#include <afx/cprintinfo.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <diagramkit/odcontroller.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace flowwright {
namespace {

// The diagram views activated and deactivated last: only compared, never
// dereferenced (and forgotten when that view goes).
const CFlowwrightView* g_pLastActivated = nullptr;
const CFlowwrightView* g_pLastDeactivated = nullptr;

// How long a refresh waits for an interaction of the controller to end.
constexpr int kBusyRetryMs = 10;
// The refresh the view posts to itself after waiting.
constexpr WPARAM kRetryMarker = 1;

// The title drawn over each printed page, in the page's logical units.
const CRect kPrintTitleRect(30, 3, 1000, 50);
constexpr int kPrintTitleHeight = 20;

} // namespace

IMPLEMENT_DYNCREATE(CFlowwrightView, CView)

BEGIN_MESSAGE_MAP(CFlowwrightView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
    ON_MESSAGE(CFlowwrightView::kRefreshNodePropertyMessage, OnRefreshNodeProperty)
END_MESSAGE_MAP()

CFlowwrightView::CFlowwrightView() = default;

// A later view could be created at the same address. If the old pointer stayed, that view would be
// taken for the last one and its first activation would skip the refresh.
CFlowwrightView::~CFlowwrightView()
{
    if (g_pLastActivated == this)
        g_pLastActivated = nullptr;
    if (g_pLastDeactivated == this)
        g_pLastDeactivated = nullptr;
}

CFlowwrightDoc* CFlowwrightView::GetDocument() const
{
    return dynamic_cast<CFlowwrightDoc*>(m_pDocument);
}

// Once the window is destroyed its handle leaves the permanent map, or may stand for another
// window; both cases fail the comparison. m_pViewport may be stale by then, so it is compared
// before anyone gets to use it. Callers must expect null.
CFlowwrightViewport* CFlowwrightView::GetViewport() const
{
    // The viewport deletes itself with its window: known by its handle.
    if (m_hViewport == nullptr || CWnd::FromHandlePermanent(m_hViewport) != m_pViewport)
        return nullptr;
    return m_pViewport;
}

int CFlowwrightView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pViewport = new CFlowwrightViewport;
    // The model is set before Create, so the viewport already has it while its window is being
    // created.
    if (CFlowwrightDoc* pDoc = GetDocument())
        pViewport->SetModel(&pDoc->GetModel());
    CRect rect;
    GetClientRect(&rect);
    if (!pViewport->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, 1)) {
        delete pViewport;
        return -1;
    }
    // Both fields are set only after Create has succeeded, since GetViewport needs the pointer and
    // the handle to agree.
    m_pViewport = pViewport;
    m_hViewport = pViewport->m_hWnd;
    return 0;
}

void CFlowwrightView::OnSize(UINT nType, int cx, int cy)
{
    if (CFlowwrightViewport* pViewport = GetViewport())
        pViewport->MoveWindow(0, 0, cx, cy);
    CView::OnSize(nType, cx, cy);
}

// TRUE tells Windows the background is done. The viewport covers the whole client area, so erasing
// here would only cause flicker.
BOOL CFlowwrightView::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CFlowwrightView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CFlowwrightViewport* pViewport = GetViewport()) {
        // The settings are in place before the viewport's first update, which applies them again
        // at its end.
        pViewport->ApplyModelSettings();
        pViewport->OnInitialUpdate();
    }
}

void CFlowwrightView::OnDraw(CDC* pDC)
{
    if (CFlowwrightViewport* pViewport = GetViewport())
        pViewport->OnDraw(pDC);
}

void CFlowwrightView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // The base goes first, so that what the viewport sets on the device context stays in force.
    CView::OnPrepareDC(pDC, pInfo);
    if (CFlowwrightViewport* pViewport = GetViewport())
        pViewport->OnPrepareDC(pDC, pInfo);
}

BOOL CFlowwrightView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CFlowwrightViewport* pViewport = GetViewport();
    // The viewport prepares pInfo before the print dialog opens with it. FALSE from either step
    // cancels printing.
    if (pViewport == nullptr || !pViewport->OnPreparePrinting(pInfo))
        return FALSE;
    // The print dialog's texts are the program's.
    CFlowwrightDiagramResources resources;
    // The resources object lives until this call has returned, so it covers the whole time the
    // dialog is open.
    return DoPreparePrinting(pInfo);
}

void CFlowwrightView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CFlowwrightView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CFlowwrightView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CFlowwrightViewport* pViewport = GetViewport();
    CFlowwrightDoc* pDoc = GetDocument();
    if (pViewport == nullptr || pDoc == nullptr)
        return;
    // The diagram is drawn first, so the title lies on top of it.
    pViewport->OnPrint(pDC, pInfo);

    // The title in the page's logical units, scaled as the viewport scaled
    // the diagram's page onto the paper.
    const CSize page = pDoc->GetModel().GetPageSize();
    const CRect target = pInfo->m_rectDraw;
    // The smaller ratio lets the whole page fit without distortion. A page of 800 x 1100 on a
    // target of 1600 x 3300 has the ratios 2 and 3; 2 is taken and the page covers 1600 x 2200.
    const double dScale =
        std::min(static_cast<double>(target.Width()) / page.cx, static_cast<double>(target.Height()) / page.cy);
    const int nSaved = pDC->SaveDC();
    // The window and viewport extents take effect only in a scalable mapping mode. From here on
    // one logical unit is one unit of the diagram's page, so the title grows and shrinks with the
    // diagram.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetWindowExt(page.cx, page.cy);
    pDC->SetViewportOrg(target.left, target.top);
    pDC->SetViewportExt(static_cast<int>(page.cx * dScale), static_cast<int>(page.cy * dScale));
    CFont font;
    // A negative height asks for the height of the characters themselves, not of the cell with its
    // leading.
    font.CreateFont(-kPrintTitleHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Sans Serif");
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 255, 0));
    pDC->SetBkMode(TRANSPARENT);
    CRect rect = kPrintTitleRect;
    pDC->DrawText(pDoc->GetTitle(), &rect, DT_LEFT | DT_TOP);
    // The font must leave the device context before the CFont object is destroyed at the end of
    // the method. RestoreDC then puts back the mapping, text colour and background mode.
    pDC->SelectObject(pOldFont);
    pDC->RestoreDC(nSaved);
}

BOOL CFlowwrightView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only drops the help window; the command still goes through the normal routing below.
    if (nID == ID_HELP_CONTEXT_MODE && nCode == CN_COMMAND)
        if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
            pHost->SetHelpWindow(nullptr, 0);
    // The base offers the command to the view and then to the document. The viewport comes last
    // and is asked only when neither has handled it.
    if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CFlowwrightViewport* pViewport = GetViewport();
    return GetDocument() != nullptr && pViewport != nullptr && pViewport->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFlowwrightView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CFlowwrightViewport* pViewport = GetViewport();
    if (pHost != nullptr) {
        if (bActivate) {
            CFrameWnd* pFrame = GetParentFrame();
            if (pFrame != nullptr)
                pFrame->m_nIDHelp = IDH_DIAGRAM_WINDOW;
            pHost->SetHelpWindow(pFrame, IDH_DIAGRAM_WINDOW);
            // Activating the same view again, for instance on coming back from another program,
            // leaves the property window and the find dialog as they are.
            if (g_pLastActivated != this) {
                g_pLastActivated = this;
                // Posted, not sent, so the refresh runs after this activation has finished.
                PostMessage(kRefreshNodePropertyMessage);
                if (pHost->IsFindDialogVisible() && pViewport != nullptr)
                    pHost->BindFindDialog(pViewport->GetController());
            }
        } else {
            pHost->SetHelpWindow(nullptr, 0);
            // Releases only when a different diagram view was the last to be deactivated. The view
            // is noted here even if the main frame is inactive and nothing is released.
            if (g_pLastDeactivated != this) {
                g_pLastDeactivated = this;
                // When the whole program loses activation, the property window and the find dialog
                // keep what they show.
                if (pHost->IsMainFrameActive()) {
                    pHost->ReleaseNodeProperty(false, true);
                    if (pHost->IsFindDialogVisible())
                        pHost->BindFindDialog(nullptr);
                }
            }
        }
    }
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // The keys go to the diagram.
    if (bActivate && pActivateView == this && pViewport != nullptr)
        if (QWidget* pCanvas = pViewport->GetCanvas())
            pCanvas->setFocus(Qt::OtherFocusReason);
}

// Brings the property window in line with the selection. It is reached by PostMessage on
// activation, by SendMessage from the document's SelectComponent, and by its own retry.
LRESULT CFlowwrightView::OnRefreshNodeProperty(WPARAM wParam, LPARAM lParam)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CFlowwrightViewport* pViewport = GetViewport();
    if (pHost == nullptr || pViewport == nullptr || !pHost->IsNodePropertyVisible())
        return 0;
    if (wParam == kRetryMarker)
        m_bRetryPending = false;
    CODController* pController = pViewport->GetController();
    if (pController->GetState() != CODController::stateIdle) {
        // An interaction is under way: ask again once it may have ended
        // (one retry however many refreshes came meanwhile).
        if (!m_bRetryPending) {
            m_bRetryPending = true;
            // The lambda takes the handle and not this, because the view may be destroyed before
            // the timer fires. Posting to a window that no longer exists simply fails.
            const HWND hWnd = m_hWnd;
            QTimer::singleShot(kBusyRetryMs, [hWnd, lParam] {
                ::PostMessage(hWnd, kRefreshNodePropertyMessage, kRetryMarker, lParam);
            });
        }
        return 0;
    }
    // The viewport creates a CFlowwrightController, so this is the usual path; the code below
    // serves controllers of other classes.
    if (auto* pDiagramController = dynamic_cast<CFlowwrightController*>(pController)) {
        pDiagramController->UpdatePropertyDialog();
        return 0;
    }
    CODComponent* pShown = nullptr;
    const CODComponentSet& selection = pController->GetSelection();
    // Anything but exactly one selected component leaves pShown null, and so does a component that
    // is neither symbol nor link.
    if (selection.size() == 1) {
        CODComponent* pOne = selection.front();
        if (dynamic_cast<CZTSymbol*>(pOne) != nullptr || dynamic_cast<CZTLink*>(pOne) != nullptr)
            pShown = pOne;
        // A service link shows its service call.
        if (auto* pService = dynamic_cast<CZTLinkService*>(pOne))
            if (CZTSymServiceCall* pCall = pService->GetTargetServiceCall())
                pShown = pCall;
    }
    // Null is passed on purpose, so that the host hears of a selection without a single component
    // to show.
    pHost->ShowNodeProperty(pShown);
    return 0;
}

} // namespace flowwright
