// The viewport: a view hosting one graphics view of the model's scene.
#include "odpaint_p.h"

#include <afx/afxole.h>
#include <afx/cdc.h>
#include <afx/cprintinfo.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <diagramkit/odcontroller.h>
#include <diagramkit/odviewport.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Hosts a Qt graphics view inside an MFC-style view and ties it to a model's scene and a
// controller. Mouse and key events reach the canvas's event filter, go to the view's window as
// Windows messages, and the message handlers pass them to the controller. Painting runs the other
// way: Qt asks the canvas, which calls back for the background and the feedback. Model and canvas
// may arrive in either order, because the scene is attached from both places. Printing and OnDraw
// bypass the scene and draw the components directly, while image export renders the scene itself.
IMPLEMENT_DYNCREATE(CODViewport, CView)

BEGIN_MESSAGE_MAP(CODViewport, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The graphics view: it paints the grid and page bounds behind the items and
// the controller's feedback over them, and hands its mouse and keys to the
// view's window as the view's own messages.
class CODCanvas : public QGraphicsView {
public:
    CODCanvas(CODViewport* pView, QWidget* parent) : QGraphicsView(parent), m_pView(pView)
    {
        // Without a frame the canvas's viewport starts at the window's own corner, so mouse
        // positions need no offset before they are sent on as client coordinates.
        setFrameShape(QFrame::NoFrame);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Drops are refused here and on the inner viewport because the view registers its own drop
        // target in OnCreate.
        setAcceptDrops(false);
        viewport()->setAcceptDrops(false);
        // Tracking delivers moves with no button held, which the controller would otherwise never
        // receive.
        viewport()->setMouseTracking(true);
        viewport()->installEventFilter(this);
        setFocusPolicy(Qt::StrongFocus);
        installEventFilter(this);
        setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        // With no anchor, a change of transform does not make Qt scroll the view to hold some
        // point in place.
        setTransformationAnchor(QGraphicsView::NoAnchor);
    }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override
    {
        const QRect r = rect.toAlignedRect();
        // QRect::right() and bottom() name the last pixel inside, while CRect's are one past it. A
        // rect at 0 with width 10 has right() 9 and becomes a CRect ending at 10.
        m_pView->PaintBackground(painter, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    }
    void drawForeground(QPainter* painter, const QRectF&) override { m_pView->PaintForeground(painter); }
    // Returning true consumes the event, so scene items never see the translated mouse and key
    // input; whatever is not translated goes on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // The filter sits on both the canvas and its viewport, but only viewport positions are
            // client coordinates.
            if (watched != viewport())
                break;
            auto* me = static_cast<QMouseEvent*>(event);
            UINT flags = 0;
            // buttons() is the state after the event: a press already includes its own button and
            // a release no longer does.
            if (me->buttons() & Qt::LeftButton)
                flags |= MK_LBUTTON;
            if (me->buttons() & Qt::RightButton)
                flags |= MK_RBUTTON;
            if (me->modifiers() & Qt::ShiftModifier)
                flags |= MK_SHIFT;
            if (me->modifiers() & Qt::ControlModifier)
                flags |= MK_CONTROL;
            const QPoint pos = me->position().toPoint();
            // Going through short keeps the sign in 16 bits: a drag to x = -5 outside the window
            // is packed as 0xFFFB, which reads back as -5 when taken as a signed word.
            const LPARAM lp = MAKELPARAM(static_cast<WORD>(static_cast<short>(pos.x())),
                                         static_cast<WORD>(static_cast<short>(pos.y())));
            const bool right = me->button() == Qt::RightButton;
            UINT msg = WM_MOUSEMOVE;
            if (event->type() == QEvent::MouseButtonPress)
                msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            else if (event->type() == QEvent::MouseButtonRelease)
                msg = right ? WM_RBUTTONUP : WM_LBUTTONUP;
            else if (event->type() == QEvent::MouseButtonDblClick)
                msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK;
            m_pView->SendMessage(msg, flags, lp);
            return true;
        }
        case QEvent::KeyPress: {
            const UINT vk = VirtualKey(static_cast<QKeyEvent*>(event)->key());
            // A key without a mapping stays with Qt's own handling.
            if (vk == 0)
                break;
            m_pView->SendMessage(WM_KEYDOWN, vk, 1);
            return true;
        }
        default: break;
        }
        return QGraphicsView::eventFilter(watched, event);
    }

private:
    static UINT VirtualKey(int key)
    {
        switch (key) {
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Down: return VK_DOWN;
        default:
            // Qt's codes for A to Z and 0 to 9 equal the Windows virtual key codes, so they pass
            // unchanged; zero means no mapping.
            return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)
                       ? static_cast<UINT>(key)
                       : 0;
        }
    }
    CODViewport* m_pView;
};

CODViewport::CODViewport() = default;

CODViewport::~CODViewport()
{
    // Observation ends first, so the model keeps no pointer to a destroyed view. The controller is
    // then released in the destructor's body, while the view's members, an owned model among them,
    // still exist.
    if (m_pModel)
        m_pModel->RemoveObserver(this);
    m_pController.reset();
}

void CODViewport::SetModel(CODModel* pModel, BOOL bOwn)
{
    if (m_pModel)
        m_pModel->RemoveObserver(this);
    // The selection is cleared before the pointer changes and before an owned predecessor can be
    // deleted by the reset below, since it may hold that model's components.
    if (m_pController)
        m_pController->ClearSelection();
    m_pModel = pModel;
    if (bOwn)
        m_ownedModel.reset(pModel);
    if (m_pModel)
        m_pModel->AddObserver(this);
    AttachScene();
}

// Does nothing until the canvas exists; OnCreate calls it again, so a model set before the window
// is created still gets shown.
void CODViewport::AttachScene()
{
    if (m_pCanvas)
        m_pCanvas->setScene(m_pModel ? m_pModel->GetScene() : nullptr);
}

CODController* CODViewport::GetController()
{
    // Created on first use, because a virtual call from the constructor would not reach a derived
    // class's CreateController. The view takes ownership, so an override must return an object
    // made with new.
    if (!m_pController)
        m_pController.reset(CreateController());
    return m_pController.get();
}

CODController* CODViewport::CreateController()
{
    return new CODController(this);
}

QGraphicsView* CODViewport::GetGraphicsView() const
{
    return m_pCanvas;
}

QWidget* CODViewport::GetCanvas() const
{
    return m_pCanvas ? m_pCanvas->viewport() : nullptr;
}

int CODViewport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pCanvas = new CODCanvas(this, GetWidget());
    m_pCanvas->setGeometry(GetWidget()->rect());
    m_pCanvas->show();
    AttachScene();
    // Applies a zoom that was set before there was a canvas to carry it.
    SetZoom(m_zoom);
    m_dropTarget = std::make_unique<COleDropTarget>();
    m_dropTarget->Register(this);
    // Made now because command routing and feedback painting use the controller only if it already
    // exists.
    GetController();
    return 0;
}

void CODViewport::OnDestroy()
{
    // Text editing ends, with FALSE passed, while the canvas still shows the scene; only
    // afterwards is the scene detached.
    if (m_pController)
        m_pController->EndTextEdit(FALSE);
    if (m_dropTarget)
        m_dropTarget->Revoke();
    if (m_pCanvas)
        m_pCanvas->setScene(nullptr);
    CView::OnDestroy();
}

void CODViewport::OnSize(UINT, int cx, int cy)
{
    if (m_pCanvas)
        m_pCanvas->setGeometry(0, 0, cx, cy);
}

void CODViewport::OnLButtonDown(UINT nFlags, CPoint point)
{
    GetController()->OnLButtonDown(nFlags, point);
}

void CODViewport::OnLButtonUp(UINT nFlags, CPoint point)
{
    GetController()->OnLButtonUp(nFlags, point);
}

void CODViewport::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    GetController()->OnLButtonDblClk(nFlags, point);
}

void CODViewport::OnMouseMove(UINT nFlags, CPoint point)
{
    GetController()->OnMouseMove(nFlags, point);
}

void CODViewport::OnRButtonDown(UINT nFlags, CPoint point)
{
    GetController()->OnRButtonDown(nFlags, point);
}

void CODViewport::OnRButtonUp(UINT nFlags, CPoint point)
{
    GetController()->OnRButtonUp(nFlags, point);
}

void CODViewport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    GetController()->OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CODViewport::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The controller gets each command first, and only those it declines go on to the base view's
    // routing.
    if (m_pController && m_pController->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

DWORD CODViewport::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return GetController()->OnDragOver(pDataObject, dwKeyState, point);
}

DWORD CODViewport::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return GetController()->OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CODViewport::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    return GetController()->OnDrop(pDataObject, dropEffect, point);
}

void CODViewport::SetGridVisible(BOOL b)
{
    m_gridVisible = b;
    UpdateAll();
}

void CODViewport::SetGridSpacing(CSize spacing)
{
    // At least 1 on each axis, since the spacing is a divisor in SnapToGrid and the loop step of
    // the grid painting.
    m_gridSpacing = CSize(std::max<LONG>(1, spacing.cx), std::max<LONG>(1, spacing.cy));
    UpdateAll();
}

void CODViewport::SetGridColor(COLORREF cr)
{
    m_gridColor = cr;
    UpdateAll();
}

void CODViewport::SetPageBoundsVisible(BOOL b)
{
    m_pageBounds = b;
    UpdateAll();
}

CPoint CODViewport::SnapToGrid(CPoint ptLogical) const
{
    if (!m_snap)
        return ptLogical;
    // Rounds to the nearest grid line, halves away from zero: with a step of 10, 14 gives 10, 15
    // gives 20 and -15 gives -20.
    auto snap = [](LONG v, LONG step) { return static_cast<LONG>(std::lround(static_cast<double>(v) / step) * step); };
    return CPoint(snap(ptLogical.x, m_gridSpacing.cx), snap(ptLogical.y, m_gridSpacing.cy));
}

void CODViewport::SetZoom(int nPercent)
{
    // The lower limit also keeps DPtoLP's division by the zoom away from zero.
    m_zoom = std::clamp(nPercent, 10, 800);
    if (m_pCanvas) {
        m_pCanvas->setTransform(QTransform::fromScale(m_zoom / 100.0, m_zoom / 100.0));
        UpdateAll();
    }
}

CPoint CODViewport::DPtoLP(CPoint ptClient) const
{
    if (!m_pCanvas)
        return CPoint(ptClient.x * 100 / m_zoom, ptClient.y * 100 / m_zoom);
    const QPointF p = m_pCanvas->mapToScene(QPoint(ptClient.x, ptClient.y));
    // Rounds to the nearest unit with halves going up on both sides of zero: at 200% with no
    // scrolling, pixel 3 maps to 1.5 and gives 2.
    return CPoint(static_cast<int>(std::floor(p.x() + 0.5)), static_cast<int>(std::floor(p.y() + 0.5)));
}

CPoint CODViewport::LPtoDP(CPoint ptLogical) const
{
    if (!m_pCanvas)
        return CPoint(ptLogical.x * m_zoom / 100, ptLogical.y * m_zoom / 100);
    const QPoint p = m_pCanvas->mapFromScene(QPointF(ptLogical.x, ptLogical.y));
    return CPoint(p.x(), p.y());
}

double CODViewport::LPtoInches(int nLogical) const
{
    // Without a model 100 units make an inch, here and in InchesToLP, so the two stay inverse: 250
    // units are 2.5 inches.
    return static_cast<double>(nLogical) / (m_pModel ? m_pModel->GetUnitsPerInch() : 100);
}

int CODViewport::InchesToLP(double inches) const
{
    return static_cast<int>(std::lround(inches * (m_pModel ? m_pModel->GetUnitsPerInch() : 100)));
}

void CODViewport::EnsureVisible(const CRect& rectLogical)
{
    if (m_pCanvas)
        m_pCanvas->ensureVisible(QRectF(rectLogical.left, rectLogical.top, rectLogical.Width(), rectLogical.Height()));
}

void CODViewport::UpdateAll()
{
    // The drawing surface is the inner viewport, so the update must go there; it schedules a
    // repaint and does not paint at once.
    if (m_pCanvas)
        m_pCanvas->viewport()->update();
}

void CODViewport::OnModelChange(CODModel*, int nHint, CODComponent*)
{
    if (nHint == IODModelObserver::redraw || nHint == IODModelObserver::removed)
        UpdateAll();
    if (nHint == IODModelObserver::removed && m_pController) {
        // A component that left the model leaves the selection.
        CODComponentSet keep;
        // Each selected component is asked for its model, so a removed one must still exist when
        // this notice arrives. The survivors are copied first because ClearSelection empties the
        // set being read.
        for (CODComponent* c : m_pController->GetSelection())
            if (c->GetModel() == m_pModel)
                keep.push_back(c);
        // Reselects only when something dropped out, so removing an unselected component leaves
        // the selection alone.
        if (keep.size() != m_pController->GetSelection().size()) {
            m_pController->ClearSelection();
            for (CODComponent* c : keep)
                m_pController->Select(c, TRUE);
        }
    }
}

void CODViewport::PaintBackground(void* pPainter, const CRect& rectLogical)
{
    auto* p = static_cast<QPainter*>(pPainter);
    const QRect area(rectLogical.left, rectLogical.top, rectLogical.Width(), rectLogical.Height());
    // Grey fills everything first, and the model's area is then painted over it; with no model the
    // grey is all there is.
    p->fillRect(area, QColor(160, 160, 160));
    if (!m_pModel)
        return;
    const CSize size = m_pModel->GetSize();
    const QRect page(0, 0, size.cx, size.cy);
    p->fillRect(area & page, odpaint::Color(m_pModel->GetBackgroundColor()));
    const QRect r = area & page;
    // The grid is left out where its lines would be under 4 pixels apart: a spacing of 10 shows at
    // 40% but not at 30%.
    if (m_gridVisible && m_gridSpacing.cx * m_zoom / 100 >= 4 && m_gridSpacing.cy * m_zoom / 100 >= 4) {
        QPen pen(odpaint::Color(m_gridColor), 0);
        // A cosmetic pen keeps its width on screen at every zoom.
        pen.setCosmetic(true);
        p->setPen(pen);
        // Starts at the multiple of the spacing at or before the exposed edge, so partial repaints
        // line up: an edge at 37 with spacing 10 starts at 30.
        for (int x = (r.left() / m_gridSpacing.cx) * m_gridSpacing.cx; x <= r.right(); x += m_gridSpacing.cx)
            p->drawLine(x, r.top(), x, r.bottom());
        for (int y = (r.top() / m_gridSpacing.cy) * m_gridSpacing.cy; y <= r.bottom(); y += m_gridSpacing.cy)
            p->drawLine(r.left(), y, r.right(), y);
    }
    if (m_pageBounds) {
        QPen pen(QColor(90, 90, 90), 0, Qt::DashLine);
        pen.setCosmetic(true);
        p->setPen(pen);
        const CSize ps = m_pModel->GetPageSize();
        // Starts one page in and stops short of the model's edge, so only the borders between
        // pages are marked.
        for (int x = ps.cx; x < size.cx; x += ps.cx)
            p->drawLine(x, 0, x, size.cy);
        for (int y = ps.cy; y < size.cy; y += ps.cy)
            p->drawLine(0, y, size.cx, y);
    }
}

void CODViewport::PaintForeground(void* pPainter)
{
    if (!m_pController)
        return;
    CDC dc;
    dc.AttachPainter(static_cast<QPainter*>(pPainter));
    m_pController->DrawFeedback(&dc);
    // The painter is Qt's and only lent to this device context, so it is given back before the
    // context goes out of scope.
    dc.ReleasePainter();
}

void CODViewport::DrawModel(CDC* pDC, const CRect& rectLogical)
{
    QPainter* p = pDC->GetPainter();
    if (!p || !m_pModel)
        return;
    p->fillRect(QRect(rectLogical.left, rectLogical.top, rectLogical.Width(), rectLogical.Height()),
                odpaint::Color(m_pModel->GetBackgroundColor()));
    // Draws in index order, so later components cover earlier ones, and skips those whose bounds
    // miss the rectangle. Grid, page lines and feedback are not part of this path.
    for (int i = 0; i < m_pModel->GetComponentCount(); ++i) {
        CODComponent* c = m_pModel->GetComponent(i);
        CRect b = c->GetBounds(), hit;
        if (hit.IntersectRect(&b, &rectLogical))
            c->Draw(pDC);
    }
}

void CODViewport::OnDraw(CDC* pDC)
{
    if (m_pModel)
        DrawModel(pDC, CRect(0, 0, m_pModel->GetSize().cx, m_pModel->GetSize().cy));
}

BOOL CODViewport::DrawToImage(QImage& image)
{
    if (!m_pModel)
        return FALSE;
    const CSize size = m_pModel->GetSize();
    // Multiplies in 64 bits to avoid overflow before the division: a model 2000 wide at 150% gives
    // 3000 pixels.
    const int w = static_cast<int>(static_cast<long long>(size.cx) * m_zoom / 100);
    const int h = static_cast<int>(static_cast<long long>(size.cy) * m_zoom / 100);
    // Refuses an image that rounds down to nothing, such as 5 units at 10%, or one above 400
    // million pixels, before allocating any memory.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 400000000LL)
        return FALSE;
    // A matching image is reused, which spares a new allocation when the caller exports
    // repeatedly.
    if (image.size() != QSize(w, h) || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // A new QImage holds uninitialized pixels, so the background must be filled in before
    // rendering.
    painter.fillRect(image.rect(), odpaint::Color(m_pModel->GetBackgroundColor()));
    // Rendering the scene rather than the view leaves out the grid, page lines and feedback, which
    // the canvas adds.
    m_pModel->GetScene()->render(&painter, QRectF(0, 0, w, h), QRectF(0, 0, size.cx, size.cy));
    return TRUE;
}

BOOL CODViewport::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_pModel)
        return FALSE;
    pInfo->SetMaxPage(static_cast<UINT>(m_pModel->GetPagesAcross() * m_pModel->GetPagesDown()));
    return DoPreparePrinting(pInfo);
}

void CODViewport::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* p = pDC->GetPainter();
    if (!p || !m_pModel || pInfo->m_nCurPage < 1)
        return;
    const int across = m_pModel->GetPagesAcross();
    const int index = static_cast<int>(pInfo->m_nCurPage) - 1;
    const CSize ps = m_pModel->GetPageSize();
    // Pages run left to right, then down. With 3 across, page 5 has index 4, so column 1 and row
    // 1: its source starts one page width and one page height in.
    const CRect source((index % across) * ps.cx, (index / across) * ps.cy, (index % across + 1) * ps.cx,
                       (index / across + 1) * ps.cy);
    const CRect target = pInfo->m_rectDraw;
    // The smaller ratio fits the whole page without distortion: a page of 800 by 1000 on a target
    // of 1600 by 1000 gets min(2, 1) = 1.
    const double scale =
        std::min(static_cast<double>(target.Width()) / ps.cx, static_cast<double>(target.Height()) / ps.cy);
    p->save();
    // Painter transforms apply to points in reverse order of these calls: the page's corner moves
    // to the origin, is scaled, then moves to the target's corner.
    p->translate(target.left, target.top);
    p->scale(scale, scale);
    p->translate(-source.left, -source.top);
    // DrawModel draws a component in full even if it only touches the page, so the clip keeps its
    // overhang off this sheet.
    p->setClipRect(QRect(source.left, source.top, source.Width(), source.Height()));
    DrawModel(pDC, source);
    p->restore();
}
