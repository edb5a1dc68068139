/*
 * A creatable view class whose OnDraw paints nothing.
 */
#include <blockwright/cactivityview.h>

namespace blockwright {

IMPLEMENT_DYNCREATE(CActivityView, CView)

void CActivityView::OnDraw(CDC*) {}

} // namespace blockwright
