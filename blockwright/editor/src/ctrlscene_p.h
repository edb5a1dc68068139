// The canvas controls' scene: one QGraphicsScene per window that shows
// controls (the canvas view, or any window a control is created on), with
// one item per control; a parameter's item is a child of its owner's. The
// window paints the items (RenderInto), hands them its mouse messages
// (RouteMouse) and finds them at a point (CtrlAt); no control has a window
// of its own.
//
// Scene coordinates are the window's client coordinates plus its scroll
// position, so scrolling moves no item.
#pragma once

#include <afx/wingdi.h>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>

class CWnd;
class QPainter;

namespace blockwright {

class CGraphicalCtrl;
class CCtrlScene;

// The item of one control: its extent (the old window's size) and the
// control's own painting through a CDC on the scene's painter.
class CCtrlItem : public QGraphicsItem {
public:
    CCtrlItem(CGraphicalCtrl* pCtrl, CCtrlScene* pScene, QGraphicsItem* pParent);
    ~CCtrlItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    CGraphicalCtrl* Ctrl() const { return m_pCtrl; }
    CCtrlScene* Scene() const { return m_pScene; }
    QSize Size() const { return m_size; }
    void SetSize(QSize size);
    std::uint64_t Order() const { return m_nOrder; }

private:
    CGraphicalCtrl* m_pCtrl;
    CCtrlScene* m_pScene;
    QSize m_size;
    std::uint64_t m_nOrder;
};

class CCtrlScene : public QGraphicsScene {
public:
    // The scene of a window; made on first use when bCreate (it lives as
    // long as the window's widget). Null for a window without a widget.
    static CCtrlScene* Of(CWnd* pHost, bool bCreate);
    ~CCtrlScene() override;

    CWnd* Host() const { return m_pHost; }
    // The window's scroll position (what the scene adds to client points).
    QPoint Scroll() const { return m_scroll ? m_scroll() : QPoint(0, 0); }
    void SetScrollSource(std::function<QPoint()> scroll) { m_scroll = std::move(scroll); }

    // The topmost control whose outline holds the client point, with the
    // point in its client coordinates; null when none does. Top-level
    // controls only when bTopLevel.
    CGraphicalCtrl* CtrlAt(POINT ptClient, POINT* pLocal, bool bTopLevel = false) const;
    // Mouse messages of the window (client coordinates) for the control
    // under the pointer, or the one that has the button: true when a
    // control took it.
    bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the items meeting a rectangle of client coordinates; the
    // painter draws in client coordinates plus the scroll position.
    void RenderInto(QPainter* painter, const QRect& sceneRect);
    // Repaints a rectangle of scene coordinates on the window, or an item's
    // place.
    void RepaintArea(const QRect& sceneRect) const;
    void RepaintItem(const QGraphicsItem* pItem) const;

    // The controls in the order they were made (every level, each before
    // its own parameters); a message to each that is still there, the
    // top-level ones only unless bDeep.
    void SendToCtrls(UINT message, WPARAM wParam, LPARAM lParam, bool bDeep);

    // The control that has the keyboard (the window itself has the focus).
    CGraphicalCtrl* FocusCtrl() const { return m_pFocus; }
    void SetFocusCtrl(CGraphicalCtrl* pCtrl) { m_pFocus = pCtrl; }
    // The control whose value or text is being edited in place: the one
    // edit window of the scene.
    CGraphicalCtrl* EditingCtrl() const { return m_pEditing; }
    void SetEditingCtrl(CGraphicalCtrl* pCtrl) { m_pEditing = pCtrl; }
    void SetMouseCtrl(CGraphicalCtrl* pCtrl) { m_pMouse = pCtrl; }
    // While a control passes a key on to the window (which then does not
    // offer it to the focused control again).
    bool IsKeyFromCtrl() const { return m_bKeyFromCtrl; }
    void SetKeyFromCtrl(bool bFrom) { m_bKeyFromCtrl = bFrom; }

    std::uint64_t Enter(CCtrlItem* pItem);
    void Leave(CCtrlItem* pItem);
    std::size_t CtrlCount() const { return m_items.size(); }

private:
    explicit CCtrlScene(CWnd* pHost, QObject* pParent);

    CWnd* m_pHost;
    std::function<QPoint()> m_scroll;
    std::map<std::uint64_t, CCtrlItem*> m_items;
    std::uint64_t m_nNext = 1;
    CGraphicalCtrl* m_pFocus = nullptr;
    CGraphicalCtrl* m_pEditing = nullptr;
    CGraphicalCtrl* m_pMouse = nullptr; // has the button down
    bool m_bKeyFromCtrl = false;
};

} // namespace blockwright
