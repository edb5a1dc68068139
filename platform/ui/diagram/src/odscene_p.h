// The scene item of a top-level component: its bounds, and its drawing
// through a CDC on the scene's painter.
#pragma once

#include <QGraphicsItem>

class CODComponent;

class CODSceneItem : public QGraphicsItem {
public:
    explicit CODSceneItem(CODComponent* pComp);
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The component's bounds or looks changed.
    void Refresh();
    CODComponent* GetComponent() const { return m_pComp; }

private:
    CODComponent* m_pComp;
    QRectF m_bounds;
};
