// CActivityView: the view class the fragment's template names. It draws
// nothing: the frame shows its tab window in the view's place.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cview.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CActivityView : public CView {
    DECLARE_DYNCREATE(CActivityView)
public:
    void OnDraw(CDC* pDC) override;
};

} // namespace blockwright
