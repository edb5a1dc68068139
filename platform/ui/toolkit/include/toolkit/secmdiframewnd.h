// The toolkit's MDI frames: SECMDIFrameWnd (a CMDIFrameWnd with the docking
// frame's toolbar manager, menu bar and DockControlBarEx), SECMDIChildWnd,
// and the workbook (SECWorkbook: child frames as tabs when the workbook mode
// is on) with its worksheets (SECWorksheet).
#pragma once

#include <afx/cmdiframewnd.h>
#include <platformui/platformui_export.h>

class SECMenuBar;
class SECToolBarManager;

class PLATFORMUI_EXPORT SECMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(SECMDIFrameWnd)
public:
    SECMDIFrameWnd();
    ~SECMDIFrameWnd() override;

    // As SECFrameWnd::DockControlBarEx.
    void DockControlBarEx(CControlBar* pBar, UINT nDockBarID = AFX_IDW_DOCKBAR_TOP, int nCol = 0, int nRow = 0,
                          float fPctWidth = 1.0f, int nHeight = 150);

    SECToolBarManager* m_pControlBarManager = nullptr;
    SECMenuBar* m_pMenuBar = nullptr;
};

class PLATFORMUI_EXPORT SECMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(SECMDIChildWnd)
public:
    SECMDIChildWnd();
    ~SECMDIChildWnd() override;
};

class PLATFORMUI_EXPORT SECWorkbook : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(SECWorkbook)
public:
    SECWorkbook();
    ~SECWorkbook() override;

    // On: the child frames are tabs along the client's foot (the active one
    // fills the client); off: overlapping windows. On by default.
    void SetWorkbookMode(BOOL bWorkbookMode = TRUE);
    BOOL GetWorkbookMode() const { return m_bWorkbookMode; }
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

private:
    void ApplyMode();
    BOOL m_bWorkbookMode = TRUE;
};

class PLATFORMUI_EXPORT SECWorksheet : public SECMDIChildWnd {
    DECLARE_DYNCREATE(SECWorksheet)
public:
    SECWorksheet();
    ~SECWorksheet() override;
};
