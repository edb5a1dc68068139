// SECStatusBar: the toolkit's status bar, the layer's CStatusBar (panes set
// by SetIndicators, SetPaneInfo and SetPaneText, updated in idle time).
#pragma once

#include <afx/cstatusbar.h>
#include <platformui/platformui_export.h>

class PLATFORMUI_EXPORT SECStatusBar : public CStatusBar {
    DECLARE_DYNCREATE(SECStatusBar)
public:
    SECStatusBar();
    ~SECStatusBar() override;
};
