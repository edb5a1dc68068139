// CMainFrame: Mapwrightclassic's main frame around the map view.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cframewnd.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwrightclassic
