/*
 * Shows one code unit of an activity document as controls on a scrollable, zoomable canvas and
 * turns user actions into changes of the document. The document holds the objects; the view makes
 * a control for each, finds it by the object's id and destroys it when the document reports the
 * object gone. The controls live in a scene rather than in child windows, so mouse, keyboard,
 * painting and drops reach the view first and are handed on. Places are kept at 100 % and
 * converted with zoom and scroll position. The flags for scrolling, zooming, placing and clearing
 * tell the view's own work from the user's.
 */
#include <blockwright/ccanvasview.h>

#include <blockwright/aemessages.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/canvasctrls.h>
#include <blockwright/ccanvasedit.h>
#include <blockwright/cctrldroptarget.h>
#include <blockwright/cdlgaddgroup.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/cpropertieswnd.h>
#include <blockwright/debugdisplay.h>
#include <blockwright/dragpayload.h>
#include <blockwright/editorresources.h>
#include <blockwright/objecttypes.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>
#include <win/globalmem.h>
#include <afx/winmsg.h>

#include "ctrlscene_p.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include "../../res/blockwrightres.h"
#include "../../res/editorcanvasres.h"
#include "../../res/editorpanesres.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace blockwright {

namespace {

// A text from a window message's parameter.
CString TextOf(WPARAM wParam)
{
    // The text is copied, because the sender's buffer need only last for the message. A null
    // parameter gives an empty text.
    return wParam != 0 ? CString(reinterpret_cast<const char*>(wParam)) : CString();
}

bool IsCtrlDown()
{
    // The high bit says the key is down; the low bits say something else and are masked off.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The parameter controls of a call, which the view keeps by id beside it
// (those of constants and ports answer their owner's id and are not kept).
void CollectParams(CGraphicalCtrl* pCtrl, std::vector<CGraphicalCtrl*>& params)
{
    if (auto* pFunc = dynamic_cast<CCtrlFunc*>(pCtrl)) {
        for (INT_PTR i = 0; i < pFunc->GetInputPorts().GetSize(); ++i)
            params.push_back(pFunc->GetInputPorts()[i]);
        for (INT_PTR i = 0; i < pFunc->GetOutputPorts().GetSize(); ++i)
            params.push_back(pFunc->GetOutputPorts()[i]);
    }
}

// Where a link from the control starts: a constant's or port's output.
CGraphicalCtrl* LinkSource(CGraphicalCtrl* pCtrl)
{
    if (auto* pConstant = dynamic_cast<CCtrlConstant*>(pCtrl))
        return pConstant->GetOutputPort();
    if (auto* pPort = dynamic_cast<CCtrlPort*>(pCtrl))
        return pPort->GetOutParam();
    return pCtrl;
}

// Where a link into the control ends: a port's input.
CGraphicalCtrl* LinkTarget(CGraphicalCtrl* pCtrl)
{
    if (auto* pPort = dynamic_cast<CCtrlPort*>(pCtrl))
        return pPort->GetInParam();
    return pCtrl;
}

} // namespace

// The rubber band while the left button is held over the background.
struct CCanvasView::Band {
    // Both corners are in client coordinates, as the mouse reports them; OnDraw adds the scroll
    // position.
    CPoint start;
    CPoint end;
};

IMPLEMENT_DYNCREATE(CCanvasView, CScrollView)

BEGIN_MESSAGE_MAP(CCanvasView, CScrollView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_AE_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_AE_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCollect)
    ON_COMMAND(ID_EDIT_CUT, OnCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCollect)
    ON_COMMAND(ID_EDIT_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_AE_ADDTOCOLLECTION, OnAddToCollection)
    ON_UPDATE_COMMAND_UI(ID_AE_ADDTOCOLLECTION, OnUpdateCollect)
    ON_COMMAND(ID_AE_DEBUG_1, OnDebugCodeUnitId)
    ON_COMMAND(ID_AE_DEBUG_2, OnDebugSelection)
    ON_COMMAND(ID_AE_DEBUG_4, OnDebugChildCtrls)
    ON_MESSAGE(WM_AE_LINKDROP, OnLinkDrop)
    ON_MESSAGE(WM_AE_LINKDRAGOVER, OnLinkDragOver)
    ON_MESSAGE(WM_AE_CTRLMOVED, OnCtrlMoved)
    ON_MESSAGE(WM_AE_CTRLFOCUSED, OnCtrlFocused)
    ON_MESSAGE(WM_AE_REDRAWCTRL, OnRedrawCtrl)
    ON_MESSAGE(WM_AE_CTRLZOOMED, OnRedrawCtrl)
    ON_MESSAGE(WM_AE_CTRLDBLCLK, OnCtrlDblClk)
    ON_MESSAGE(WM_AE_SETMODIFIED, OnSetModified)
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
    ON_MESSAGE(WM_AE_NEWOBJECTAT, OnNewObjectAt)
    ON_MESSAGE(WM_AE_LINKSOURCETYPE, OnLinkSourceType)
    ON_MESSAGE(WM_AE_CTRLDESTROYED, OnCtrlDestroyed)
END_MESSAGE_MAP()

CCanvasView::CCanvasView() = default;

CCanvasView::~CCanvasView()
{
    // The controls' windows go before the view forgets them.
    m_mapCtrls.clear();
    m_ownedCtrls.clear();
}

CActivityDoc* CCanvasView::GetActivityDoc() const
{
    return dynamic_cast<CActivityDoc*>(GetDocument());
}

CGraphicalCtrl* CCanvasView::FindCtrl(const CString& strId) const
{
    // Looks in the map that also holds the parameters of calls, so the id of a parameter gives its
    // control too.
    const auto it = m_mapCtrls.find(strId);
    return it != m_mapCtrls.end() ? it->second : nullptr;
}

CSize CCanvasView::GetCanvasExtent() const
{
    if (m_nZoom == 100)
        return CSize(CANVAS_WIDTH, CANVAS_HEIGHT);
    return CSize(ZoomLength(CANVAS_WIDTH, m_nZoom), ZoomLength(CANVAS_HEIGHT, m_nZoom));
}

CPoint CCanvasView::ClientToModel(POINT point) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    // The scroll position is in zoomed pixels, so it is added before the zoom is undone: at 150 %,
    // scrolled by 100, a click at 50 is 150 on the zoomed canvas and 100 in the model.
    return CPoint(UnzoomLength(point.x + scroll.x, m_nZoom), UnzoomLength(point.y + scroll.y, m_nZoom));
}

CPoint CCanvasView::ModelToClient(POINT point) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    // The reverse order of ClientToModel: zoom first, then take off the scroll position.
    return CPoint(ZoomLength(point.x, m_nZoom) - scroll.x, ZoomLength(point.y, m_nZoom) - scroll.y);
}

bool CCanvasView::IsParam(const CGraphicalCtrl* pCtrl)
{
    return pCtrl != nullptr && pCtrl->GetKind() == OBJ_PARAM;
}

bool CCanvasView::IsLink(const CGraphicalCtrl* pCtrl)
{
    return pCtrl != nullptr && pCtrl->GetKind() == OBJ_LINK;
}

bool CCanvasView::IsShown(const CGraphicalCtrl* pCtrl) const
{
    return pCtrl != nullptr && pCtrl->IsCreated() && pCtrl->IsWindowVisible();
}

// ---------------------------------------------------------------------------
// Creation, painting, updates

int CCanvasView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Needs the window, so it comes after the base class has created it.
    m_dropTarget.Register(this);
    m_pScene = CCtrlScene::Of(this, true);
    if (m_pScene != nullptr)
        m_pScene->SetScrollSource([this] {
            // Asked for whenever the scene needs it, so the scene follows scrolling without being
            // told. The callback uses this view, so it holds only while the view exists.
            const CPoint scroll = GetDeviceScrollPosition();
            return QPoint(scroll.x, scroll.y);
        });
    return 0;
}

int CCanvasView::GetItemCount() const
{
    // Counts the controls in the scene, which GetChildWindowCount does not see, as they are not
    // windows of their own.
    return m_pScene != nullptr ? static_cast<int>(m_pScene->CtrlCount()) : 0;
}

int CCanvasView::GetChildWindowCount() const
{
    QWidget* widget = GetWidget();
    return widget != nullptr ? static_cast<int>(widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) : 0;
}

LRESULT CCanvasView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // What lies on a control is the control's, as its window had it.
        if (m_pScene != nullptr && !m_pBand) {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
                // A press elsewhere than on the control being edited ends its edit.
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                CGraphicalCtrl* pEditing = m_pScene->EditingCtrl();
                if (pEditing != nullptr && m_pScene->CtrlAt(at, nullptr) != pEditing)
                    pEditing->EndEdit();
            }
            if (m_pScene->RouteMouse(message, wParam, lParam))
                return 0;
        }
        break;
    default: break;
    }
    return CScrollView::WindowProc(message, wParam, lParam);
}

void CCanvasView::OnDestroy()
{
    // The controls go with the view, before it.
    m_bClearing = true;
    // The flag set above stays on, so no control is told of another's going and no area is
    // repainted in a window that is about to vanish. The scene pointer is cleared before the base
    // class goes on.
    DestroyAllCtrls();
    m_pScene = nullptr;
    CScrollView::OnDestroy();
}

void CCanvasView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The scroll range is that of the zoomed canvas, so OnSetZoom calls this again after a change.
    UpdateScrollSizes();
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
}

void CCanvasView::UpdateScrollSizes()
{
    SetScrollSizes(MM_TEXT, GetCanvasExtent());
}

BOOL CCanvasView::OnEraseBkgnd(CDC*)
{
    // Reported as done, because OnDraw fills the whole client area itself and a separate erase
    // would flicker.
    return TRUE;
}

void CCanvasView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // Drawn in canvas coordinates (the scroll view moved the origin): the
    // canvas in the profile's background colour, the rest in the desktop's,
    // a raised edge along the canvas's right and bottom.
    ARGB background = 0xFFFFFFFF;
    if (CSessionProfile* pProfile = GetSessionProfile())
        background = pProfile->GetSettings().canvasBackground;
    const CSize extent = GetCanvasExtent();
    const CPoint scroll = GetDeviceScrollPosition();
    CRect client;
    GetClientRect(&client);
    client.OffsetRect(scroll);
    // Reaches over the client area or the canvas with its edge, whichever is larger, so no part
    // stays unpainted. The canvas is then filled on top.
    const CRect outside(client.left, client.top, std::max(client.right, static_cast<LONG>(extent.cx + 2)),
                        std::max(client.bottom, static_cast<LONG>(extent.cy + 2)));
    pDC->FillSolidRect(&outside, GetSysColor(COLOR_BACKGROUND));
    const CRect canvas(0, 0, extent.cx, extent.cy);
    // The profile's colour has red in bits 16 to 23 and blue in the lowest, whereas RGB takes them
    // one by one: 0xFF336699 becomes RGB(0x33, 0x66, 0x99). The alpha part is dropped.
    pDC->FillSolidRect(&canvas, RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    // Two pixels larger than the canvas, so the raised edge lies outside it.
    CRect edge(0, 0, extent.cx + 2, extent.cy + 2);
    pDC->DrawEdge(&edge, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
    // The controls, over what this paint redraws (in canvas coordinates, as
    // the painter draws here).
    if (QPainter* pPainter = m_pScene != nullptr ? pDC->GetPainter() : nullptr) {
        QRect area(client.left, client.top, client.Width(), client.Height());
        if (const QPaintEngine* pEngine = pPainter->paintEngine(); pEngine != nullptr && !pDC->IsPrinting()) {
            // The system clip is the device's (the window's backing store, or
            // the image of a grab): back to the painter's canvas coordinates.
            const QRegion clip = pEngine->systemClip();
            // An empty clip means no limit is known, and the whole visible area is rendered.
            // Otherwise only the controls meeting the part being repainted need drawing.
            if (!clip.isEmpty())
                area &= pPainter->deviceTransform().inverted().mapRect(clip.boundingRect());
        }
        m_pScene->RenderInto(pPainter, area);
    }
    if (m_pBand) {
        // Drawn last to lie over the controls. The mouse can go in any direction from the start,
        // hence the normalising.
        CRect band(m_pBand->start, m_pBand->end);
        band.NormalizeRect();
        band.OffsetRect(scroll);
        pDC->DrawFocusRect(&band);
    }
}

void CCanvasView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Changes this view started are already shown by it.
    if (pSender == this)
        return;
    CActivityDoc* pDoc = GetActivityDoc();
    switch (lHint) {
    case AE_HINT_SHOWCODEUNIT: {
        // The hint object carries the id of the code unit to show; without one nothing changes.
        const auto* pAeHint = dynamic_cast<AE_Hint*>(pHint);
        if (pAeHint == nullptr || pDoc == nullptr)
            return;
        ScrollToPosition(CPoint(0, 0));
        if (auto* pCodeUnit = dynamic_cast<CObjCodeUnit*>(pDoc->FindObject(pAeHint->m_strId)))
            ShowCodeUnit(pCodeUnit);
        return;
    }
    case AE_HINT_CLEAR:
        // The document destroys its objects next; their controls go with them.
        m_arrSelection.RemoveAll();
        DestroyAllCtrls();
        m_strCodeUnitId.Empty();
        m_nNextFreeY = FIRST_FREE_Y;
        ScrollToPosition(CPoint(0, 0));
        return;
    case AE_HINT_CLOSED: DestroyAllCtrls(); return;
    case AE_HINT_OBJDELETED:
        // Reached while DeleteObject is still running, so the caller in DeleteSelection must
        // expect controls and selected ids to vanish.
        if (const auto* pAeHint = dynamic_cast<AE_Hint*>(pHint))
            DestroyCtrl(pAeHint->m_strId);
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
// Controls

bool CCanvasView::ShowCodeUnit(CObjCodeUnit* pCodeUnit)
{
    if (pCodeUnit == nullptr)
        return false;
    DeselectAll();
    CActivityDoc* pDoc = GetActivityDoc();
    // The controls of the unit shown so far are hidden, not destroyed. Going back to it finds them
    // by id and RefreshCodeUnit only shows them again. Showing the same unit once more hides and
    // reshows its controls.
    if (auto* pShown = pDoc != nullptr ? dynamic_cast<CObjCodeUnit*>(pDoc->FindObject(m_strCodeUnitId)) : nullptr) {
        const CActivityObjects& objects = pShown->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            if (CGraphicalCtrl* pCtrl = FindCtrl(objects[i]->GetId()); pCtrl != nullptr && pCtrl->IsCreated())
                pCtrl->ShowWindow(SW_HIDE);
    }
    m_nNextFreeY = FIRST_FREE_Y;
    m_strCodeUnitId = pCodeUnit->GetId();
    return RefreshCodeUnit();
}

// Brings the controls into line with the unit's objects: missing ones are made and hidden ones
// shown. Controls already visible are left alone, so it can be called after each import. It does
// not remove controls; that happens through the document's hints.
bool CCanvasView::RefreshCodeUnit()
{
    CActivityDoc* pDoc = GetActivityDoc();
    auto* pCodeUnit = pDoc != nullptr ? dynamic_cast<CObjCodeUnit*>(pDoc->FindObject(m_strCodeUnitId)) : nullptr;
    if (pCodeUnit == nullptr)
        return false;
    std::vector<CActivityObject*> fresh;
    std::vector<CActivityObject*> links;
    const CActivityObjects& objects = pCodeUnit->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        CActivityObject* pObject = objects[i];
        if (CGraphicalCtrl* pCtrl = FindCtrl(pObject->GetId())) {
            if (pCtrl->IsCreated() && !pCtrl->IsWindowVisible()) {
                // Shown again at its origin for the present scroll position.
                if (pCtrl->IsPlacedByOrigin())
                    pCtrl->PlaceWindow(GetDeviceScrollPosition());
                pCtrl->ShowWindow(SW_SHOWNA);
            }
        } else if (pObject->GetObjType() == OBJ_LINK) {
            links.push_back(pObject);
        } else {
            fresh.push_back(pObject);
        }
    }
    // Many controls at once (a code unit opened): the view is repainted
    // once after all of them rather than marked for each control's area,
    // which adds up to a region of thousands of rectangles.
    constexpr size_t BULK = 64;
    QWidget* widget = GetWidget();
    // Taken only when more than 64 are to be made, 65 being the first such count, and only if
    // updates are on now, since otherwise turning them on at the end would undo someone else's
    // pause.
    const bool bBulk = widget != nullptr && widget->updatesEnabled() && fresh.size() + links.size() > BULK;
    if (bBulk)
        widget->setUpdatesEnabled(false);
    for (CActivityObject* pObject : fresh)
        CreateCtrlForObject(pObject);
    for (CActivityObject* pLink : links)
        AddLinkCtrl(pLink);
    if (bBulk)
        widget->setUpdatesEnabled(true); // repaints the whole view
    return true;
}

bool CCanvasView::CreateCtrlForObject(CActivityObject* pObject)
{
    if (pObject == nullptr)
        return false;
    if (pObject->GetObjType() == OBJ_LINK)
        return AddLinkCtrl(pObject);
    const RECT rect = pObject->GetRect();
    // A top left corner of (0, 0) is read as no place given, so an object stored exactly there is
    // stacked as well.
    const bool bUnplaced = rect.left == 0 && rect.top == 0;
    // Placing a new control is no move by the user. With the flag up, OnCtrlMoved ignores what the
    // creation reports, and the document is not marked as modified for being shown.
    m_bPlacing = true;
    std::unique_ptr<CGraphicalCtrl> pNew(CreateCanvasCtrl(pObject, this, m_nZoom, GetDeviceScrollPosition()));
    m_bPlacing = false;
    if (!pNew)
        return false;
    // Entered before it is moved, because KeepInCanvas finds the control by its id.
    CGraphicalCtrl* pCtrl = Enter(std::move(pNew), pObject->GetId());
    if (bUnplaced) {
        // Stacked down the left edge, 10 pixels apart.
        MoveCtrlTo(pCtrl, CPoint(10, m_nNextFreeY));
        // Uses the size at 100 %, as the origins do: after a control 60 high the next one starts
        // 70 lower.
        m_nNextFreeY += pCtrl->GetModelSize().cy + 10;
    } else {
        KeepInCanvas(pCtrl->GetId());
    }
    RedrawCtrlArea(pCtrl);
    return true;
}

// Puts a control into both maps. One owns it, the other only finds it and also lists a call's
// parameters, whose ids links name as their ends. DestroyCtrl has to take all of these entries out
// again.
CGraphicalCtrl* CCanvasView::Enter(std::unique_ptr<CGraphicalCtrl> pCtrl, const CString& strId)
{
    CGraphicalCtrl* pRaw = pCtrl.get();
    m_ownedCtrls[strId] = std::move(pCtrl);
    m_mapCtrls[strId] = pRaw;
    std::vector<CGraphicalCtrl*> params;
    CollectParams(pRaw, params);
    for (CGraphicalCtrl* pParam : params)
        m_mapCtrls[pParam->GetId()] = pParam;
    return pRaw;
}

bool CCanvasView::AddLinkCtrl(CActivityObject* pLink)
{
    auto* pObjLink = dynamic_cast<CObjLink*>(pLink);
    if (pObjLink == nullptr)
        return false;
    CGraphicalCtrl* pFrom = FindCtrl(pObjLink->GetSourceId());
    CGraphicalCtrl* pTo = FindCtrl(pObjLink->GetTargetId());
    // An end without a control, such as an object of an unknown kind, leaves the link unshown; the
    // link object itself stays in the document.
    if (pFrom == nullptr || pTo == nullptr)
        return false;
    // A constant or port links from its output connector, a port into its input.
    pFrom = LinkSource(pFrom);
    pTo = LinkTarget(pTo);
    if (pFrom == nullptr || pTo == nullptr)
        return false;
    auto pNew = std::make_unique<CCtrlLink>(pLink->GetId(), pFrom, pTo);
    pNew->SetObject(pLink);
    // On failure the new control is freed here and neither map has seen it.
    if (!pNew->CreateCtrl(this, nullptr, m_nZoom))
        return false;
    RedrawCtrlArea(Enter(std::move(pNew), pLink->GetId()));
    return true;
}

void CCanvasView::MoveCtrlTo(CGraphicalCtrl* pCtrl, CPoint origin)
{
    if (pCtrl == nullptr || !pCtrl->IsCreated())
        return;
    // The former value is put back rather than false, so a call made while a placement is already
    // under way does not end it early.
    const bool bWasPlacing = m_bPlacing;
    m_bPlacing = true;
    // The origin at 100 % is set first, as the window's place is worked out from it, and the
    // result is then written to the object for saving.
    pCtrl->SetOrigin(origin);
    pCtrl->PlaceWindow(GetDeviceScrollPosition());
    pCtrl->StoreToObject();
    m_bPlacing = bWasPlacing;
}

void CCanvasView::KeepInCanvas(const CString& strId)
{
    // At 100 %: the control's origin and size against the canvas.
    CGraphicalCtrl* pCtrl = FindCtrl(strId);
    // Links and parameters are left out: their places depend on the controls they belong to.
    if (pCtrl == nullptr || !pCtrl->IsCreated() || IsParam(pCtrl) || IsLink(pCtrl))
        return;
    const CPoint origin = pCtrl->GetOrigin();
    const CSize size = pCtrl->GetModelSize();
    CPoint target = origin;
    if (origin.x < 0)
        target.x = 0;
    if (origin.y < 0)
        target.y = 0;
    // A control 100 wide that starts 60 before the right border is moved back to 100 before it.
    if (origin.x + size.cx > CANVAS_WIDTH)
        target.x = CANVAS_WIDTH - size.cx;
    if (origin.y + size.cy > CANVAS_HEIGHT)
        target.y = CANVAS_HEIGHT - size.cy;
    // Moves only if something changed. MoveCtrlTo raises the placing flag, so this correction does
    // not come back here through OnCtrlMoved.
    if (target.x != origin.x || target.y != origin.y)
        MoveCtrlTo(pCtrl, target);
}

void CCanvasView::ForgetCtrl(const CString& strId)
{
    m_mapCtrls.erase(strId);
    // Runs backwards, so that removing an entry does not shift those still to be looked at, and
    // goes on after a match because an id can be selected more than once.
    for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i)
        if (m_arrSelection[i] == strId)
            m_arrSelection.RemoveAt(i);
}

// Takes a control out of both maps and then destroys it. An id that owns no control, such as a
// parameter's or one already gone, is only forgotten, so a second call does no harm.
void CCanvasView::DestroyCtrl(const CString& strId)
{
    const auto it = m_ownedCtrls.find(strId);
    if (it == m_ownedCtrls.end()) {
        ForgetCtrl(strId);
        return;
    }
    // Taken out of the owning map before its window goes. The destruction can report back through
    // OnCtrlDestroyed, and the maps must not offer the control by then. The local pointer keeps it
    // alive to the end of the function.
    std::unique_ptr<CGraphicalCtrl> pCtrl = std::move(it->second);
    m_ownedCtrls.erase(it);
    std::vector<CGraphicalCtrl*> params;
    CollectParams(pCtrl.get(), params);
    for (CGraphicalCtrl* pParam : params)
        ForgetCtrl(pParam->GetId());
    // A drag over the control (or one of its parameters) forgets it.
    m_pDragCtrl = nullptr;
    if (pCtrl->IsCreated()) {
        if (!m_bClearing)
            RedrawCtrlArea(pCtrl.get());
        pCtrl->DestroyWindow();
    }
    ForgetCtrl(strId);
}

void CCanvasView::DestroyAllCtrls()
{
    // Every control goes: none needs to hear of the others going (which
    // would tell each of them of each other one).
    const bool bWasClearing = m_bClearing;
    m_bClearing = true;
    // Links first: they hang on the parameters of the others.
    std::vector<CString> ids;
    for (const auto& [id, pCtrl] : m_ownedCtrls)
        if (IsLink(pCtrl.get()))
            ids.push_back(id);
    for (const auto& [id, pCtrl] : m_ownedCtrls)
        if (!IsLink(pCtrl.get()))
            ids.push_back(id);
    for (const CString& id : ids)
        DestroyCtrl(id);
    m_mapCtrls.clear();
    m_bClearing = bWasClearing;
    // Skipped when the caller had set the flag already, as OnDestroy does.
    if (GetSafeHwnd() != nullptr && !m_bClearing)
        Invalidate();
}

void CCanvasView::RedrawCtrlArea(CGraphicalCtrl* pCtrl)
{
    if (pCtrl == nullptr || !pCtrl->IsCreated() || GetSafeHwnd() == nullptr)
        return;
    // While the view is repainted whole afterwards (see RefreshCodeUnit).
    if (QWidget* widget = GetWidget(); widget != nullptr && !widget->updatesEnabled())
        return;
    CRect rect;
    // The control reports its area in screen coordinates, and the view invalidates in its own.
    pCtrl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    InvalidateRect(&rect, TRUE);
}

// ---------------------------------------------------------------------------
// Zoom

LRESULT CCanvasView::OnSetZoom(WPARAM wParam, LPARAM lParam)
{
    // A zoom this view sent out itself is not applied again.
    if (reinterpret_cast<HWND>(lParam) == GetSafeHwnd() && lParam != 0)
        return 0;
    const int nZoom = static_cast<int>(wParam);
    // Only 20 to 400 is taken. The answer 0 means refused, which the status bar takes as the sign
    // to restore its old value when its frame returns it.
    if (nZoom < 20 || nZoom > 400)
        return 0;
    const int nOld = m_nZoom;
    // Set before the controls hear of it, so that anything they ask of the view during the message
    // is worked out with the new zoom.
    m_nZoom = nZoom;
    // The controls move as they resize; with the flag up OnCtrlMoved does not take that for a
    // change to the document.
    m_bZooming = true;
    // Every control, as every child window heard it.
    if (m_pScene != nullptr)
        m_pScene->SendToCtrls(WM_AE_SETZOOM, wParam, lParam, true);
    if (nZoom != nOld) {
        // The controls moved themselves from their 100 % origins, so zooming
        // out and in again comes back to the same places.
        UpdateScrollSizes();
        for (const auto& [id, pCtrl] : m_mapCtrls)
            if (pCtrl->IsCreated() && pCtrl->IsPlacedByOrigin())
                pCtrl->PlaceWindow(GetDeviceScrollPosition());
        Invalidate(TRUE);
    }
    m_bZooming = false;
    return 1;
}

BOOL CCanvasView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // Scrolling shifts the controls on screen but not on the canvas, so OnCtrlMoved has to ignore
    // it.
    m_bScrolling = true;
    const BOOL bResult = CScrollView::OnScroll(nScrollCode, nPos, bDoScroll);
    m_bScrolling = false;
    return bResult;
}

// ---------------------------------------------------------------------------
// Selection

bool CCanvasView::SelectCtrl(CGraphicalCtrl* pCtrl, int nMode, bool bShowProperties)
{
    if (pCtrl == nullptr)
        return false;
    // Mode 1 always adds to the selection, mode 0 adds only while Ctrl is held, and any other mode
    // replaces it.
    if (nMode != 1 && !(nMode == 0 && IsCtrlDown()))
        DeselectAll();
    // The first selected control gets 1 and later ones get 2. The test has to come before the id
    // is added below.
    pCtrl->SetSelected(true, m_arrSelection.IsEmpty() ? 1 : 2);
    m_arrSelection.Add(pCtrl->GetId());
    RedrawCtrlArea(pCtrl);
    if (bShowProperties)
        ShowProperties(pCtrl);
    return true;
}

void CCanvasView::ShowProperties(CGraphicalCtrl* pCtrl)
{
    // The grid may be missing or not yet created, and a control can outlive its object for a
    // moment; in those cases the grid is left as it is.
    CActivityDoc* pDoc = GetActivityDoc();
    CPropertiesGrid* pGrid = pDoc != nullptr ? pDoc->GetPropertiesGrid() : nullptr;
    CActivityObject* pObject = pDoc != nullptr ? pDoc->FindObject(pCtrl->GetId()) : nullptr;
    if (pGrid == nullptr || pObject == nullptr || pGrid->GetSafeHwnd() == nullptr)
        return;
    if (auto* pCall = dynamic_cast<CObjFunc*>(pObject))
        pGrid->ShowFuncCall(pCall);
    else if (auto* pConstant = dynamic_cast<CObjConstant*>(pObject))
        pGrid->ShowConstant(pConstant);
    else if (auto* pPort = dynamic_cast<CObjPort*>(pObject))
        pGrid->ShowPort(pPort);
    else if (auto* pNote = dynamic_cast<CObjSticky*>(pObject))
        pGrid->ShowNote(pNote);
    else if (auto* pLink = dynamic_cast<CObjLink*>(pObject)) {
        CActivityObject* pFrom = nullptr;
        CActivityObject* pTo = nullptr;
        // A link is shown along with the objects at its ends, so both have to be found.
        if (pDoc->GetLinkEnds(pLink, pFrom, pTo) && pFrom != nullptr && pTo != nullptr)
            pGrid->ShowLink(pLink, pFrom, pTo);
    } else if (auto* pParam = dynamic_cast<CObjParam*>(pObject)) {
        // A parameter is shown through its owner. For a constant's parameter, that means the
        // constant itself.
        CActivityObject* pOwner = pDoc->FindObject(pParam->GetOwnerId());
        if (auto* pOwnerCall = dynamic_cast<CObjFunc*>(pOwner))
            pGrid->ShowParam(pParam, pOwnerCall);
        else if (auto* pOwnerConstant = dynamic_cast<CObjConstant*>(pOwner))
            pGrid->ShowConstant(pOwnerConstant);
    }
}

void CCanvasView::DeselectAll()
{
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        if (CGraphicalCtrl* pCtrl = FindCtrl(m_arrSelection[i])) {
            pCtrl->SetSelected(false, 0);
            RedrawCtrlArea(pCtrl);
        }
    m_arrSelection.RemoveAll();
}

void CCanvasView::SelectInRect(const CRect& rect)
{
    for (const auto& [id, pCtrl] : m_mapCtrls) {
        if (!IsShown(pCtrl) || IsParam(pCtrl))
            continue;
        CRect window;
        pCtrl->GetWindowRect(&window);
        ScreenToClient(&window);
        bool bInside = false;
        if (IsLink(pCtrl)) {
            // A link tests its path in its own coordinates: for a link window at (100, 50), a band
            // starting at (120, 60) is handed over as (20, 10). Touching the path is enough.
            CRect local = rect;
            local.OffsetRect(-window.left, -window.top);
            const auto* pLink = dynamic_cast<const CCtrlLink*>(pCtrl);
            bInside = pLink != nullptr && pLink->IntersectsRect(local);
        } else {
            // Right and bottom edges of the band excluded.
            const auto inside = [&rect](CPoint pt) {
                return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
            };
            // Other controls must lie wholly inside, so a partly covered one is not selected.
            bInside = inside(window.TopLeft()) && inside(window.BottomRight());
        }
        if (bInside)
            SelectCtrl(pCtrl, 1, false);
    }
}

void CCanvasView::SelectAll()
{
    for (const auto& [id, pCtrl] : m_mapCtrls) {
        if (!IsShown(pCtrl) || IsParam(pCtrl))
            continue;
        // SelectCtrl does not look for an id that is there already, so this does.
        bool bSelected = false;
        for (INT_PTR i = 0; i < m_arrSelection.GetSize() && !bSelected; ++i)
            bSelected = m_arrSelection[i] == id;
        if (!bSelected)
            SelectCtrl(pCtrl, 1, false);
    }
}

// Goes through the visible controls in the order of their ids. It continues after the last
// selected one and starts from the front when nothing usable is selected or the end is reached:
// with a, b and c, selecting b leads to c, and c leads to a.
void CCanvasView::SelectNextCtrl()
{
    std::vector<CString> ids;
    for (const auto& [id, pCtrl] : m_mapCtrls)
        if (IsShown(pCtrl) && !IsParam(pCtrl))
            ids.push_back(id);
    if (ids.empty())
        return;
    std::sort(ids.begin(), ids.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    std::size_t next = 0;
    for (INT_PTR i = m_arrSelection.GetSize() - 1; i >= 0; --i) {
        CGraphicalCtrl* pCtrl = FindCtrl(m_arrSelection[i]);
        if (!IsShown(pCtrl) || IsParam(pCtrl))
            continue;
        const auto it = std::find(ids.begin(), ids.end(), m_arrSelection[i]);
        if (it != ids.end() && it + 1 != ids.end())
            next = static_cast<std::size_t>(it - ids.begin()) + 1;
        break;
    }
    // Mode 2 replaces the selection even while Ctrl is held.
    SelectCtrl(FindCtrl(ids[next]), 2, true);
}

void CCanvasView::MoveSelection(UINT nKey)
{
    // Each key press moves by 2; the fixed sign gives the direction, and other keys do nothing.
    int dx = 0, dy = 0;
    switch (nKey) {
    case VK_LEFT: dx = -2; break;
    case VK_UP: dy = -2; break;
    case VK_RIGHT: dx = 2; break;
    case VK_DOWN: dy = 2; break;
    default: return;
    }
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i) {
        CGraphicalCtrl* pCtrl = FindCtrl(m_arrSelection[i]);
        // Links and parameters are not moved by themselves.
        if (!IsShown(pCtrl) || IsParam(pCtrl) || IsLink(pCtrl))
            continue;
        pCtrl->MoveBy(dx, dy);
    }
}

// ---------------------------------------------------------------------------
// Deleting and the clipboard

bool CCanvasView::CanDeleteSelection() const
{
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i) {
        const CGraphicalCtrl* pCtrl = FindCtrl(m_arrSelection[i]);
        // True as soon as one selected control can go. Parameters never can, and a port only if it
        // is marked as removable.
        if (pCtrl == nullptr || IsParam(pCtrl))
            continue;
        if (pCtrl->GetKind() == OBJ_PORT && !pCtrl->IsRemovable())
            continue;
        return true;
    }
    return false;
}

void CCanvasView::DeleteSelection()
{
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr || m_arrSelection.IsEmpty())
        return;
    // A copy, because each deletion comes back through OnUpdate and ForgetCtrl, which shorten the
    // selection.
    std::vector<CString> ids;
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        ids.push_back(m_arrSelection[i]);
    for (const CString& id : ids) {
        // Looked up anew each time: deleting an earlier object may have taken this one with it,
        // for instance a link.
        const CGraphicalCtrl* pCtrl = FindCtrl(id);
        if (pCtrl == nullptr || IsParam(pCtrl))
            continue;
        // The document tells the view of each object it removes (its control goes).
        if (pDoc->DeleteObject(id))
            ForgetCtrl(id);
    }
}

bool CCanvasView::CanCollectSelection() const
{
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i) {
        const CGraphicalCtrl* pCtrl = FindCtrl(m_arrSelection[i]);
        // At least one control must be something other than a parameter, link or port, since those
        // alone make no group worth copying.
        if (pCtrl != nullptr && !IsParam(pCtrl) && !IsLink(pCtrl) && pCtrl->GetKind() != OBJ_PORT)
            return true;
    }
    return false;
}

bool CCanvasView::ExportSelection(CString& strXml)
{
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr || m_arrSelection.IsEmpty())
        return false;
    // Each id once.
    std::set<CString> seen;
    CStringArray distinct;
    for (INT_PTR i = 0; i < m_arrSelection.GetSize(); ++i)
        if (seen.insert(m_arrSelection[i]).second)
            distinct.Add(m_arrSelection[i]);
    m_arrSelection.RemoveAll();
    m_arrSelection.Append(distinct);
    return pDoc->ExportObjects(m_arrSelection, strXml);
}

bool CCanvasView::CopySelection()
{
    CEditorProfile* pProfile = GetEditorProfile();
    CString xml;
    if (pProfile == nullptr || !ExportSelection(xml))
        return false;
    // One byte more than the text, and zeroed: the copy below leaves out the terminator, so the
    // last byte serves as one. A text of 10 bytes takes a block of 11.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(xml.GetLength()) + 1);
    if (hText == nullptr)
        return false;
    if (void* pBytes = GlobalLock(hText)) {
        std::memcpy(pBytes, xml.GetString(), static_cast<std::size_t>(xml.GetLength()));
        GlobalUnlock(hText);
    }
    // Not deleted here. After SetClipboard the clipboard holds the source, and the source holds
    // the block.
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(pProfile->GetActivityObjectExportFormat()), hText);
    pSource->SetClipboard();
    return true;
}

bool CCanvasView::CutSelection()
{
    // Nothing is deleted unless the copy succeeded, so a failed cut loses no objects.
    if (!CopySelection())
        return false;
    DeleteSelection();
    return true;
}

bool CCanvasView::CanPaste() const
{
    CEditorProfile* pProfile = GetEditorProfile();
    // Checks only that the format is there; PasteFromClipboard still refuses data that cannot be
    // imported.
    return pProfile != nullptr && IsClipboardFormatAvailable(pProfile->GetActivityObjectExportFormat());
}

bool CCanvasView::PasteFromClipboard()
{
    CEditorProfile* pProfile = GetEditorProfile();
    CActivityDoc* pDoc = GetActivityDoc();
    if (pProfile == nullptr || pDoc == nullptr)
        return false;
    COleDataObject data;
    if (!data.AttachClipboard())
        return false;
    // The block belongs to this function, which frees it below on the way to either result.
    HGLOBAL hText = data.GetGlobalData(static_cast<CLIPFORMAT>(pProfile->GetActivityObjectExportFormat()));
    if (hText == nullptr)
        return false;
    // Read as data: at most the block's size, whether or not a zero ends it.
    CString xml;
    if (const auto* pBytes = static_cast<const char*>(GlobalLock(hText))) {
        const std::size_t nSize = GlobalSize(hText);
        xml = CString(pBytes, static_cast<int>(strnlen(pBytes, nSize)));
        GlobalUnlock(hText);
    }
    GlobalFree(hText);
    if (xml.IsEmpty())
        return false;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // A paste started from a menu or toolbar can have the mouse outside the view; the objects then
    // go near the top left of the visible part.
    if (!client.PtInRect(point))
        point = CPoint(1, 1);
    if (!pDoc->ImportObjects(xml, m_strCodeUnitId, ClientToModel(point)))
        return false;
    // The import only adds objects to the document; this makes their controls.
    return RefreshCodeUnit();
}

bool CCanvasView::AddSelectionToCollection()
{
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr || !CanCollectSelection())
        return false;
    CString xml;
    // The text itself is not used. The call makes sure that the selection can be exported and
    // leaves each id in it once for the line below.
    if (!ExportSelection(xml))
        return false;
    return CDlgAddGroup::AddToMyCollection(this, pDoc, m_arrSelection);
}

// ---------------------------------------------------------------------------
// Creating objects

CActivityObject* CCanvasView::NewConstantAt(POINT point)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CString id;
    CActivityObject* pObject = pDoc != nullptr ? pDoc->AddConstant(m_strCodeUnitId, ClientToModel(point), id) : nullptr;
    if (pObject == nullptr)
        return nullptr;
    // The focus goes to the new control so that the user can type at once. If no control can be
    // made, the object still exists and is returned.
    if (CreateCtrlForObject(pObject))
        if (CGraphicalCtrl* pCtrl = FindCtrl(id))
            pCtrl->SetFocus();
    return pObject;
}

CActivityObject* CCanvasView::NewNoteAt(int nNoteKind, POINT point)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CString id;
    CActivityObject* pObject =
        pDoc != nullptr ? pDoc->AddNote(m_strCodeUnitId, nNoteKind, CString(), ClientToModel(point), id) : nullptr;
    if (pObject == nullptr)
        return nullptr;
    if (CreateCtrlForObject(pObject))
        if (CGraphicalCtrl* pCtrl = FindCtrl(id))
            pCtrl->SetFocus();
    return pObject;
}

CActivityObject* CCanvasView::NewBlockAt(const CString& strBlockPath, POINT point)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CString id;
    CActivityObject* pObject =
        pDoc != nullptr ? pDoc->AddFunctionBlock(m_strCodeUnitId, strBlockPath, ClientToModel(point), id) : nullptr;
    if (pObject == nullptr)
        return nullptr;
    if (CreateCtrlForObject(pObject))
        if (CGraphicalCtrl* pCtrl = FindCtrl(id))
            pCtrl->SetFocus();
    return pObject;
}

CActivityObject* CCanvasView::NewVariablePortAt(int nType, int nSubCode, const CString& strText, POINT point)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CString id;
    CActivityObject* pObject =
        pDoc != nullptr ? pDoc->AddVariablePort(nType, nSubCode, strText, m_strCodeUnitId, ClientToModel(point), id)
                        : nullptr;
    // Unlike the other creators, this one leaves the focus where it was.
    if (pObject != nullptr)
        CreateCtrlForObject(pObject);
    return pObject;
}

CString CCanvasView::CreateLink(const CString& strFromId, const CString& strToId)
{
    CActivityDoc* pDoc = GetActivityDoc();
    // Both ends need a control in this view before the document is asked, and an empty id is the
    // answer when either side refuses.
    if (pDoc == nullptr || FindCtrl(strFromId) == nullptr || FindCtrl(strToId) == nullptr)
        return CString();
    CString id;
    CActivityObject* pLink = pDoc->AddLink(m_strCodeUnitId, strFromId, strToId, id);
    if (pLink == nullptr)
        return CString();
    AddLinkCtrl(pLink);
    return id;
}

LRESULT CCanvasView::OnNewObjectAt(WPARAM wParam, LPARAM lParam)
{
    // The position is in client coordinates packed as two signed 16-bit halves, so -5 sent as
    // 0xFFFB is read as -5 again.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (static_cast<UINT>(wParam)) {
    case ID_AE_NEWCONSTANT: NewConstantAt(point); break;
    case ID_AE_NEWLABEL: NewNoteAt(NOTE_LABEL.GetOrdinal(), point); break;
    case ID_AE_NEWDESCRIPTION: NewNoteAt(NOTE_DESCRIPTION.GetOrdinal(), point); break;
    case ID_AE_NEWCOMMENT: NewNoteAt(NOTE_COMMENT.GetOrdinal(), point); break;
    case ID_AE_NEWTODO: NewNoteAt(NOTE_TO_DO.GetOrdinal(), point); break;
    default: break;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Drag and drop

DWORD CCanvasView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // The payload is looked at once per drag and kept: one that does not
    // parse, or names an item the canvas does not take, shows no drop effect,
    // so the source (in this or another process) sees the drag refused.
    m_bDropAccepted = false;
    m_enterPayload.clear();
    CEditorProfile* pProfile = GetEditorProfile();
    if (pDataObject == nullptr || pProfile == nullptr)
        return DROPEFFECT_NONE;
    HGLOBAL hPayload = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat()));
    int nType = 0, nSubCode = 0;
    CString text;
    if (ReadDragPayload(hPayload, nType, nSubCode, text)) {
        switch (nType) {
        // A block has to be known to the profile by the name in the payload; variables and groups
        // need only some text at this stage.
        case FUNC_BLOCK: m_bDropAccepted = pProfile->GetFuncBlock(text) != nullptr; break;
        case GLOBALVAR_SIMPLE:
        case GLOBALVAR_BUSOBJ:
        case USERGROUP_BLOCK: m_bDropAccepted = !text.IsEmpty(); break;
        case SYSM_BLOCK: m_bDropAccepted = true; break;
        default: break;
        }
        if (const auto* pBytes = static_cast<const char*>(GlobalLock(hPayload))) {
            // Kept in full for OnDrop, which falls back on it if the data can no longer be
            // fetched.
            m_enterPayload.assign(pBytes, GlobalSize(hPayload));
            GlobalUnlock(hPayload);
        }
    }
    if (hPayload != nullptr)
        GlobalFree(hPayload);
    // Over a control that takes drops (an input taking a link), the control answers.
    CPoint local = point;
    m_pDragCtrl = CCtrlDropTarget::CtrlAt(this, local);
    if (m_pDragCtrl != nullptr)
        return m_pDragCtrl->OnCtrlDragEnter(pDataObject, dwKeyState, local);
    return OnDragOver(pDataObject, dwKeyState, point);
}

void CCanvasView::OnDragLeave()
{
    CGraphicalCtrl* pCtrl = m_pDragCtrl;
    // Cleared before the control is told, so nothing done in its handler finds the drag still
    // pointing at it.
    m_pDragCtrl = nullptr;
    if (pCtrl != nullptr)
        pCtrl->OnCtrlDragLeave();
    CScrollView::OnDragLeave();
}

DWORD CCanvasView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CPoint local = point;
    CGraphicalCtrl* pCtrl = CCtrlDropTarget::CtrlAt(this, local);
    if (pCtrl != m_pDragCtrl) {
        // From one control to another, or to the background: the first is left.
        if (m_pDragCtrl != nullptr)
            m_pDragCtrl->OnCtrlDragLeave();
        m_pDragCtrl = pCtrl;
        if (pCtrl != nullptr)
            pCtrl->OnCtrlDragEnter(pDataObject, dwKeyState, local);
    }
    if (pCtrl != nullptr)
        return pCtrl->OnCtrlDragOver(pDataObject, dwKeyState, local);
    CEditorProfile* pProfile = GetEditorProfile();
    // The verdict from OnDragEnter is used again rather than parsing the payload at each mouse
    // move.
    if (!m_bDropAccepted || pDataObject == nullptr || pProfile == nullptr ||
        !pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat())))
        return DROPEFFECT_NONE;
    // A copy: the library's items and another canvas's selection stay where they are.
    return DROPEFFECT_COPY;
}

BOOL CCanvasView::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    m_pDragCtrl = nullptr;
    CPoint local = point;
    if (CGraphicalCtrl* pCtrl = CCtrlDropTarget::CtrlAt(this, local)) {
        m_enterPayload.clear();
        const DROPEFFECT effect = pCtrl->OnCtrlDropEx(pDataObject, dropEffect, dropEffect, local);
        // The value -1 means the control has no extended handling, and the plain drop is tried.
        // Any other answer is final, including a refusal.
        if (effect != static_cast<DROPEFFECT>(-1))
            return effect != DROPEFFECT_NONE ? TRUE : FALSE;
        return pCtrl->OnCtrlDrop(pDataObject, dropEffect, local);
    }
    CEditorProfile* pProfile = GetEditorProfile();
    if (pDataObject == nullptr || pProfile == nullptr)
        return FALSE;
    HGLOBAL hPayload = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat()));
    if ((hPayload == nullptr || GlobalSize(hPayload) == 0) && !m_enterPayload.empty()) {
        // Another process's data can be gone by the time of the drop (the X
        // server's drop asks the source again); the block read when the drag
        // entered is the same drag's payload.
        if (hPayload != nullptr)
            GlobalFree(hPayload);
        hPayload = GlobalAlloc(GMEM_MOVEABLE, m_enterPayload.size());
        if (void* pBytes = hPayload != nullptr ? GlobalLock(hPayload) : nullptr) {
            std::memcpy(pBytes, m_enterPayload.data(), m_enterPayload.size());
            GlobalUnlock(hPayload);
        }
    }
    // Cleared whatever the outcome, so that the next drag cannot drop this one's data.
    m_enterPayload.clear();
    const bool bDone = DropPayload(hPayload, point);
    if (hPayload != nullptr)
        GlobalFree(hPayload);
    return bDone ? TRUE : FALSE;
}

bool CCanvasView::DropPayload(HGLOBAL hPayload, CPoint point)
{
    // The payload is read as data, whichever process made it: a type, a sub
    // code and the text inside the block; anything else is refused.
    int nType = 0, nSubCode = 0;
    CString text;
    if (!ReadDragPayload(hPayload, nType, nSubCode, text))
        return false;
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr)
        return false;
    switch (nType) {
    case FUNC_BLOCK: return !text.IsEmpty() && NewBlockAt(text, point) != nullptr;
    case GLOBALVAR_SIMPLE:
    case GLOBALVAR_BUSOBJ: return !text.IsEmpty() && NewVariablePortAt(nType, nSubCode, text, point) != nullptr;
    // A group is imported at the drop point and gets its controls from the refresh; both have to
    // succeed.
    case USERGROUP_BLOCK:
        return !text.IsEmpty() && pDoc->ImportObjects(text, m_strCodeUnitId, ClientToModel(point)) && RefreshCodeUnit();
    case SYSM_BLOCK:
        // The sub code comes from the payload, so only the creation commands listed here are sent
        // on.
        switch (nSubCode) {
        case ID_AE_NEWCONSTANT:
        case ID_AE_NEWLABEL:
        case ID_AE_NEWDESCRIPTION:
        case ID_AE_NEWCOMMENT:
        case ID_AE_NEWTODO:
            SendMessage(WM_AE_NEWOBJECTAT, static_cast<WPARAM>(nSubCode),
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
            return true;
        default: return false;
        }
    default: return false;
    }
}

DROPEFFECT CCanvasView::DragSelection()
{
    CEditorProfile* pProfile = GetEditorProfile();
    CString xml;
    if (pProfile == nullptr || !CanCollectSelection() || !ExportSelection(xml))
        return DROPEFFECT_NONE;
    HGLOBAL hPayload = MakeDragPayload(USERGROUP_BLOCK, 0, xml);
    if (hPayload == nullptr)
        return DROPEFFECT_NONE;
    // On the stack, since DoDragDrop returns only when the drag is over. The source takes the
    // payload block with it.
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat()), hPayload);
    // The canvas under the drop takes a copy; the originals stay.
    return source.DoDragDrop(DROPEFFECT_COPY);
}

// ---------------------------------------------------------------------------
// Messages of the controls

LRESULT CCanvasView::OnLinkDrop(WPARAM wParam, LPARAM lParam)
{
    const CString id = CreateLink(TextOf(wParam), TextOf(static_cast<WPARAM>(lParam)));
    if (id.IsEmpty())
        return 0;
    // The link object keeps its id for as long as the answer is used.
    CActivityDoc* pDoc = GetActivityDoc();
    CActivityObject* pLink = pDoc != nullptr ? pDoc->FindObject(id) : nullptr;
    // The answer points into the link object's own id, because the local copy is gone when this
    // function returns.
    return pLink != nullptr ? reinterpret_cast<LRESULT>(pLink->GetId().GetString()) : 0;
}

LRESULT CCanvasView::OnLinkDragOver(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CCanvasView::OnCtrlMoved(WPARAM wParam, LPARAM)
{
    // Moves caused by scrolling, zooming or the view's own placing must neither mark the document
    // as modified nor start another correction.
    if (m_bScrolling || m_bZooming || m_bPlacing)
        return 1;
    const CString id = TextOf(wParam);
    CGraphicalCtrl* pCtrl = FindCtrl(id);
    if (pCtrl == nullptr || IsParam(pCtrl) || IsLink(pCtrl))
        return 1;
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->SetModifiedFlag(TRUE);
    KeepInCanvas(id);
    return 1;
}

LRESULT CCanvasView::OnCtrlFocused(WPARAM wParam, LPARAM)
{
    CGraphicalCtrl* pCtrl = FindCtrl(TextOf(wParam));
    if (pCtrl == nullptr)
        return 0;
    // Mode 0, so a plain click replaces the selection and one with Ctrl adds to it.
    SelectCtrl(pCtrl, 0, true);
    return 1;
}

LRESULT CCanvasView::OnRedrawCtrl(WPARAM wParam, LPARAM)
{
    RedrawCtrlArea(FindCtrl(TextOf(wParam)));
    return 0;
}

LRESULT CCanvasView::OnCtrlDblClk(WPARAM wParam, LPARAM)
{
    const CString id = TextOf(wParam);
    CGraphicalCtrl* pCtrl = FindCtrl(id);
    CActivityDoc* pDoc = GetActivityDoc();
    // Only calls have an activity to open; 0 tells the control that the double click was not used.
    if (pCtrl == nullptr || pDoc == nullptr || pCtrl->GetKind() != OBJ_FUNC)
        return 0;
    return pDoc->ShowSubActivity(id, CString(), true) ? 1 : 0;
}

LRESULT CCanvasView::OnSetModified(WPARAM, LPARAM)
{
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->SetModifiedFlag(TRUE);
    return 1;
}

LRESULT CCanvasView::OnLinkSourceType(WPARAM wParam, LPARAM)
{
    CActivityDoc* pDoc = GetActivityDoc();
    CActivityObject* pObject = pDoc != nullptr ? pDoc->FindObject(TextOf(wParam)) : nullptr;
    // Static, so that the returned pointer stays valid when the object is missing or has no type.
    // The caller always gets a text, never null.
    static const CString empty;
    const CString* pType = &empty;
    if (auto* pPort = dynamic_cast<CObjPort*>(pObject))
        pType = &pPort->GetType();
    else if (auto* pParam = dynamic_cast<CObjParam*>(pObject))
        pType = &pParam->GetType();
    else if (auto* pConstant = dynamic_cast<CObjConstant*>(pObject))
        pType = &pConstant->GetType();
    return reinterpret_cast<LRESULT>(pType->GetString());
}

LRESULT CCanvasView::OnCtrlDestroyed(WPARAM wParam, LPARAM)
{
    const CString id = TextOf(wParam);
    ForgetCtrl(id);
    // The others are told so that they can let go of the removed one. The id is a local copy and
    // does not depend on the control that is going.
    if (!m_bClearing && m_pScene != nullptr)
        m_pScene->SendToCtrls(WM_AE_OBJECTREMOVED, reinterpret_cast<WPARAM>(id.GetString()), 0, true);
    return 1;
}

// ---------------------------------------------------------------------------
// Mouse, keys, menu

void CCanvasView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    // With the view itself in focus the grid shows the activity instead of a single control.
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->ShowActivityProperties();
}

void CCanvasView::OnKillFocus(CWnd* pNewWnd)
{
    // No control keeps the keyboard once the view has lost it.
    if (m_pScene != nullptr)
        m_pScene->SetFocusCtrl(nullptr);
    CScrollView::OnKillFocus(pNewWnd);
}

CWnd* CCanvasView::SetFocus()
{
    CGraphicalCtrl* pFocus = m_pScene != nullptr ? m_pScene->FocusCtrl() : nullptr;
    if (m_pScene != nullptr)
        m_pScene->SetFocusCtrl(nullptr);
    // From a control to the view: the focus moved, as from a child window.
    if (pFocus != nullptr && CWnd::GetFocus() == this) {
        OnSetFocus(this);
        return this;
    }
    return CWnd::SetFocus();
}

void CCanvasView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Ctrl keeps the present selection so that the band adds to it.
    if ((nFlags & MK_CONTROL) == 0)
        DeselectAll();
    m_pBand = std::make_unique<Band>(Band{point, point});
    // With the capture, moves and the release arrive even if the mouse leaves the view.
    SetCapture();
    SetFocus();
}

void CCanvasView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pBand) {
        m_pBand->end = point;
        // Repaints everything, which removes the band's former outline along with drawing the new
        // one.
        Invalidate(FALSE);
    }
    CScrollView::OnMouseMove(nFlags, point);
}

void CCanvasView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pBand) {
        CScrollView::OnLButtonUp(nFlags, point);
        return;
    }
    CRect band(m_pBand->start, point);
    // Ended before the repaint below, so that OnDraw no longer draws it and WindowProc routes the
    // mouse to controls again.
    m_pBand.reset();
    ReleaseCapture();
    band.NormalizeRect();
    // A band of 3 pixels or less in either direction counts as a click with an unsteady hand and
    // selects nothing.
    if (band.Width() > 3 && band.Height() > 3)
        SelectInRect(band);
    Invalidate(FALSE);
}

void CCanvasView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The control with the focus has the key first; what it passes on comes
    // back here.
    CGraphicalCtrl* pFocus = m_pScene != nullptr ? m_pScene->FocusCtrl() : nullptr;
    // A key the control hands back is marked by the scene. Without that test it would be sent to
    // the control again and again.
    if (pFocus != nullptr && !m_pScene->IsKeyFromCtrl()) {
        const MSG* pMsg = GetCurrentMessage();
        pFocus->SendMessage(WM_KEYDOWN, nChar, pMsg != nullptr ? pMsg->lParam : MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    switch (nChar) {
    case VK_TAB: SelectNextCtrl(); return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: MoveSelection(nChar); return;
    case VK_ESCAPE:
        if (!m_arrSelection.IsEmpty())
            DeselectAll();
        return;
    default: CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CCanvasView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // On a control: the control's menu, as its window asked for it.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == GetSafeHwnd()) {
        CPoint client = point;
        ScreenToClient(&client);
        if (CGraphicalCtrl* pCtrl = m_pScene != nullptr ? m_pScene->CtrlAt(client, nullptr) : nullptr)
            pWnd = pCtrl;
    }
    SetFocus();
    CMenu menu;
    {
        // The editor's resources are needed only for loading the menu, so the scope ends before
        // the menu is tracked.
        const CEditorResourceScope resources;
        if (!menu.LoadMenu(IDR_AE_CANVASMENU))
            return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    pPopup->EnableMenuItem(ID_AE_ADDTOCOLLECTION, MF_BYCOMMAND | (CanCollectSelection() ? MF_ENABLED : MF_GRAYED));
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == GetSafeHwnd()) {
        // The choice is returned instead of being sent as a command, because creating an object
        // also needs the place of the click, which a command does not carry.
        const UINT nCommand = static_cast<UINT>(
            pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
        CPoint client = point;
        ScreenToClient(&client);
        if (nCommand == ID_AE_ADDTOCOLLECTION)
            SendMessage(WM_COMMAND, ID_AE_ADDTOCOLLECTION, 0);
        else if (nCommand != 0)
            SendMessage(WM_AE_NEWOBJECTAT, nCommand,
                        MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
        return;
    }
    // On a selected control: the same menu without the creation commands.
    auto* pCtrl = dynamic_cast<CGraphicalCtrl*>(pWnd);
    if (!IsShown(pCtrl))
        return;
    bool bSelected = false;
    for (INT_PTR i = 0; i < m_arrSelection.GetSize() && !bSelected; ++i)
        bSelected = m_arrSelection[i] == pCtrl->GetId();
    // A control that is not selected gets no menu, as the commands act on the selection.
    if (!bSelected)
        return;
    for (UINT nId : {ID_AE_NEWCONSTANT, ID_AE_NEWLABEL, ID_AE_NEWDESCRIPTION, ID_AE_NEWCOMMENT, ID_AE_NEWTODO})
        pPopup->EnableMenuItem(nId, MF_BYCOMMAND | MF_GRAYED);
    // Here the choice arrives as a normal command, since none of the commands left enabled needs a
    // position.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---------------------------------------------------------------------------
// Commands

void CCanvasView::OnDelete()
{
    // In the in-place edit of a constant or note, Delete edits the text.
    if (auto* pEdit = dynamic_cast<CCanvasEdit*>(CWnd::GetFocus())) {
        pEdit->DeleteForward();
        return;
    }
    DeleteSelection();
}

void CCanvasView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    // Follows the two cases in OnDelete: enabled during an in-place edit even if nothing selected
    // can be deleted.
    pCmdUI->Enable(dynamic_cast<CCanvasEdit*>(CWnd::GetFocus()) != nullptr || CanDeleteSelection());
}

void CCanvasView::OnSelectAll()
{
    SelectAll();
}

void CCanvasView::OnCopy()
{
    CopySelection();
}

void CCanvasView::OnCut()
{
    CutSelection();
}

void CCanvasView::OnUpdateCollect(CCmdUI* pCmdUI)
{
    // Shared by copy, cut and adding to the collection, which all need something that can be
    // exported.
    pCmdUI->Enable(CanCollectSelection());
}

void CCanvasView::OnPaste()
{
    PasteFromClipboard();
}

void CCanvasView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPaste());
}

void CCanvasView::OnAddToCollection()
{
    AddSelectionToCollection();
}

void CCanvasView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---------------------------------------------------------------------------
// Debug displays (the session's debug mode only)

bool CCanvasView::DebugDisplayPoint(CPoint& point) const
{
    CSessionProfile* pProfile = GetSessionProfile();
    // Answers false outside debug mode, and the callers then show nothing. Otherwise the point
    // lies 2 pixels inside the view's corner, in screen coordinates.
    if (pProfile == nullptr || !pProfile->IsAppDebugMode() || GetSafeHwnd() == nullptr)
        return false;
    point = CPoint(2, 2);
    ClientToScreen(&point);
    return true;
}

void CCanvasView::OnDebugCodeUnitId()
{
    CPoint point;
    if (DebugDisplayPoint(point))
        ShowDebugText(m_strCodeUnitId, point.x, point.y);
}

void CCanvasView::OnDebugSelection()
{
    CPoint point;
    if (DebugDisplayPoint(point))
        ShowDebugList(m_arrSelection, point.x, point.y, "Selected Controls");
}

void CCanvasView::OnDebugChildCtrls()
{
    CPoint point;
    if (!DebugDisplayPoint(point))
        return;
    CStringArray ids;
    CActivityDoc* pDoc = GetActivityDoc();
    if (auto* pCodeUnit = pDoc != nullptr ? dynamic_cast<CObjCodeUnit*>(pDoc->FindObject(m_strCodeUnitId)) : nullptr) {
        // Lists the document's objects rather than the view's map, so an object that has no
        // control appears too.
        const CActivityObjects& objects = pCodeUnit->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            ids.Add(objects[i]->GetId());
    }
    ShowDebugList(ids, point.x, point.y, "Child Controls");
}

} // namespace blockwright
