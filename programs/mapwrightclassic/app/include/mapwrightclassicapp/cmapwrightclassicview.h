// CMapwrightclassicView: the map view. It draws the document's business
// object windows (their captions and frames at their rectangles) and the
// data flows between them, and tells the document each window's rectangle
// for the XML map document.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/crect.h>
#include <afx/cview.h>

namespace mapwrightclassic {

class CMapwrightclassicDoc;

class MAPWRIGHTCLASSICAPP_EXPORT CMapwrightclassicView : public CView {
    DECLARE_DYNCREATE(CMapwrightclassicView)
public:
    CMapwrightclassicView();
    ~CMapwrightclassicView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    CMapwrightclassicDoc* GetMapDoc() const;
    // Window i's rectangle in the view's client coordinates.
    CRect WindowRect(size_t i) const;
};

} // namespace mapwrightclassic
