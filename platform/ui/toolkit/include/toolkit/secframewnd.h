// SECFrameWnd: the toolkit's docking frame: a CFrameWnd with a toolbar
// manager and a menu bar (created by the derived frame, which owns them) and
// docking with column, row and size.
#pragma once

#include <afx/cframewnd.h>
#include <platformui/platformui_export.h>

class SECMenuBar;
class SECToolBarManager;

class PLATFORMUI_EXPORT SECFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(SECFrameWnd)
public:
    SECFrameWnd();
    ~SECFrameWnd() override;

    // Docks pBar at nDockBarID: column (top, bottom) or row (left, right)
    // above 0 shares the line of the bars already there, 0 starts a new one;
    // nHeight is the size across the edge, fPctWidth the share of a shared line.
    void DockControlBarEx(CControlBar* pBar, UINT nDockBarID = AFX_IDW_DOCKBAR_TOP, int nCol = 0, int nRow = 0,
                          float fPctWidth = 1.0f, int nHeight = 150);

    SECToolBarManager* m_pControlBarManager = nullptr;
    SECMenuBar* m_pMenuBar = nullptr;
};
