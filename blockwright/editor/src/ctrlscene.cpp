#include "ctrlscene_p.h"

#include <blockwright/cgraphicalctrl.h>

#include <afx/cdc.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <vector>

namespace blockwright {

namespace {

constexpr const char* SCENE_NAME = "BlockwrightCtrlScene";

// The button a press message is of.
WPARAM ButtonOf(UINT message)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return MK_RBUTTON;
    case WM_MBUTTONDOWN: return MK_MBUTTON;
    default: return MK_LBUTTON;
    }
}

} // namespace

// CCtrlItem

CCtrlItem::CCtrlItem(CGraphicalCtrl* pCtrl, CCtrlScene* pScene, QGraphicsItem* pParent)
    : QGraphicsItem(pParent),
      m_pCtrl(pCtrl),
      m_pScene(pScene)
{
    // Drawn only by RenderInto; no view caches or indexes it beyond the scene.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    m_nOrder = pScene->Enter(this);
    if (pParent == nullptr)
        pScene->addItem(this);
}

CCtrlItem::~CCtrlItem()
{
    m_pScene->Leave(this);
    if (m_pCtrl != nullptr)
        m_pCtrl->ItemGone();
}

QRectF CCtrlItem::boundingRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

void CCtrlItem::SetSize(QSize size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

void CCtrlItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_pCtrl == nullptr || m_size.isEmpty())
        return;
    // One device context for every item of a paint; the control's painting
    // leaves the painter as it found it.
    static CDC dc;
    painter->save();
    dc.AttachPainter(painter);
    m_pCtrl->Paint(&dc);
    dc.ReleasePainter();
    painter->restore();
}

// CCtrlScene

CCtrlScene::CCtrlScene(CWnd* pHost, QObject* pParent) : QGraphicsScene(pParent), m_pHost(pHost)
{
    setObjectName(SCENE_NAME);
    // Items move one by one while dragged and are asked at points; a
    // tree index is rebuilt lazily and pays off from the first paint on.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

CCtrlScene::~CCtrlScene()
{
    // The items go while the scene's records of them are still there.
    clear();
}

CCtrlScene* CCtrlScene::Of(CWnd* pHost, bool bCreate)
{
    QWidget* widget = pHost != nullptr ? pHost->GetWidget() : nullptr;
    if (widget == nullptr)
        return nullptr;
    for (QObject* pChild : widget->children())
        if (pChild->objectName() == QLatin1String(SCENE_NAME))
            if (auto* pScene = dynamic_cast<CCtrlScene*>(pChild))
                return pScene;
    return bCreate ? new CCtrlScene(pHost, widget) : nullptr;
}

std::uint64_t CCtrlScene::Enter(CCtrlItem* pItem)
{
    const std::uint64_t nOrder = m_nNext++;
    m_items.emplace(nOrder, pItem);
    return nOrder;
}

void CCtrlScene::Leave(CCtrlItem* pItem)
{
    m_items.erase(pItem->Order());
    CGraphicalCtrl* pCtrl = pItem->Ctrl();
    if (pCtrl == m_pFocus)
        m_pFocus = nullptr;
    if (pCtrl == m_pEditing)
        m_pEditing = nullptr;
    if (pCtrl == m_pMouse)
        m_pMouse = nullptr;
}

CGraphicalCtrl* CCtrlScene::CtrlAt(POINT ptClient, POINT* pLocal, bool bTopLevel) const
{
    const QPoint scroll = Scroll();
    const QPointF at(ptClient.x + scroll.x() + 0.5, ptClient.y + scroll.y() + 0.5);
    const QList<QGraphicsItem*> found = items(at, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem* pFound : found) {
        auto* pItem = static_cast<CCtrlItem*>(pFound);
        if (!pItem->isVisible() || pItem->Ctrl() == nullptr || (bTopLevel && pItem->parentItem() != nullptr))
            continue;
        const QPointF local = pItem->mapFromScene(at);
        const POINT pt{static_cast<LONG>(std::floor(local.x())), static_cast<LONG>(std::floor(local.y()))};
        if (pItem->Ctrl()->HitTest(pt)) {
            if (pLocal != nullptr)
                *pLocal = pt;
            return pItem->Ctrl();
        }
    }
    return nullptr;
}

bool CCtrlScene::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const auto send = [&](CGraphicalCtrl* pCtrl) {
        POINT local = pt;
        pCtrl->HostToClient(&local);
        pCtrl->SendMessage(message, wParam, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
    };
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        // Another button still held keeps the control that has the mouse;
        // otherwise the press is for what lies under it (a release may have
        // gone elsewhere, as to a drag's own loop).
        const WPARAM other = (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON) & ~ButtonOf(message);
        CGraphicalCtrl* pCtrl = m_pMouse != nullptr && (wParam & other) != 0 ? m_pMouse : CtrlAt(pt, nullptr);
        if (pCtrl == nullptr)
            return false;
        // The control has the mouse until the buttons are up, as a window
        // has it after a press.
        m_pMouse = pCtrl;
        send(pCtrl);
        return true;
    }
    case WM_MOUSEMOVE: {
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            m_pMouse = nullptr; // the buttons went up where this window did not see it
        if (m_pMouse != nullptr) {
            send(m_pMouse);
            return true;
        }
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0)
            return false; // the window's own press (a rubber band)
        CGraphicalCtrl* pCtrl = CtrlAt(pt, nullptr);
        if (pCtrl == nullptr)
            return false;
        send(pCtrl);
        return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        CGraphicalCtrl* pCtrl = m_pMouse;
        if (pCtrl == nullptr)
            return false;
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            m_pMouse = nullptr;
        send(pCtrl);
        return true;
    }
    default: return false;
    }
}

namespace {

// Whether an item at a scene offset, or one of its children, meets the area
// (as the scene's own search finds items: their bounding rectangles, edges
// that only touch do not meet).
bool SubtreeMeets(const QGraphicsItem* pItem, QPointF offset, const QRectF& area)
{
    const QRectF bounds = pItem->boundingRect().translated(offset);
    if (!bounds.isEmpty() && bounds.left() < area.right() && area.left() < bounds.right() &&
        bounds.top() < area.bottom() && area.top() < bounds.bottom())
        return true;
    for (const QGraphicsItem* pChild : pItem->childItems())
        if (pChild->isVisible() && SubtreeMeets(pChild, offset + pChild->pos(), area))
            return true;
    return false;
}

// Paints an item and then its children (each in the order the scene stacks
// them), each on the painter moved to the item's place.
void PaintSubtree(QGraphicsItem* pItem, QPointF offset, QPainter* painter, const QTransform& base,
                  const QStyleOptionGraphicsItem& option)
{
    painter->setWorldTransform(QTransform::fromTranslate(offset.x(), offset.y()) * base);
    pItem->paint(painter, &option, nullptr);
    for (QGraphicsItem* pChild : pItem->childItems())
        if (pChild->isVisible())
            PaintSubtree(pChild, offset + pChild->pos(), painter, base, option);
}

} // namespace

void CCtrlScene::RenderInto(QPainter* painter, const QRect& sceneRect)
{
    if (painter == nullptr || sceneRect.isEmpty())
        return;
    // What render() draws, without its search, sorting and per-item style
    // options over every item of the scene (a canvas holds thousands): the
    // top-level items in the order they were added (no item changes its
    // stacking), each with its children, where any of them meets the area;
    // clipped to the area. Items are only moved, never transformed.
    const QRectF area(sceneRect);
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    const QTransform base = painter->worldTransform();
    QStyleOptionGraphicsItem option;
    for (const auto& [nOrder, pItem] : m_items) {
        if (pItem->parentItem() != nullptr || !pItem->isVisible())
            continue;
        const QPointF offset = pItem->pos();
        if (SubtreeMeets(pItem, offset, area))
            PaintSubtree(pItem, offset, painter, base, option);
    }
    painter->restore();
}

void CCtrlScene::RepaintItem(const QGraphicsItem* pItem) const
{
    // Nothing to mark while the window takes no updates (it is repainted
    // whole when it takes them again).
    QWidget* widget = m_pHost != nullptr ? m_pHost->GetWidget() : nullptr;
    if (widget == nullptr || !widget->updatesEnabled())
        return;
    RepaintArea(pItem->sceneBoundingRect().toAlignedRect());
}

void CCtrlScene::RepaintArea(const QRect& sceneRect) const
{
    QWidget* widget = m_pHost != nullptr ? m_pHost->GetWidget() : nullptr;
    if (widget == nullptr || sceneRect.isEmpty() || !widget->updatesEnabled())
        return;
    // One pixel around: an outline's antialiased edge.
    widget->update(sceneRect.translated(-Scroll()).adjusted(-1, -1, 1, 1));
}

void CCtrlScene::SendToCtrls(UINT message, WPARAM wParam, LPARAM lParam, bool bDeep)
{
    std::vector<std::uint64_t> order;
    order.reserve(m_items.size());
    for (const auto& [nOrder, pItem] : m_items)
        if (bDeep || pItem->parentItem() == nullptr)
            order.push_back(nOrder);
    for (const std::uint64_t nOrder : order) {
        // A control a message took away is not asked.
        const auto it = m_items.find(nOrder);
        if (it != m_items.end() && it->second->Ctrl() != nullptr)
            it->second->Ctrl()->SendMessage(message, wParam, lParam);
    }
}

} // namespace blockwright
