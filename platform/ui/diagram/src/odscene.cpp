// Scene items of the components.
#include "odscene_p.h"

#include <afx/cdc.h>
#include <diagramkit/odcomponent.h>

#include <QPainter>

CODSceneItem::CODSceneItem(CODComponent* pComp) : m_pComp(pComp)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    const CRect b = pComp->GetBounds();
    m_bounds = QRectF(b.left, b.top, b.Width(), b.Height());
}

void CODSceneItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // One device context serves every item of a paint (items paint one by one).
    static CDC dc;
    dc.AttachPainter(painter);
    m_pComp->Draw(&dc);
    dc.ReleasePainter();
}

void CODSceneItem::Refresh()
{
    const CRect b = m_pComp->GetBounds();
    const QRectF r(b.left, b.top, b.Width(), b.Height());
    if (r != m_bounds) {
        prepareGeometryChange();
        m_bounds = r;
    }
    update();
}
