/*
 * Supplies the frame and child window classes, and lets a workbook show its MDI children as tabs
 * or as free windows. Both frame families pass DockControlBarEx to the one shared function, as
 * they have no common toolkit base to hold it. The workbook mode is a stored flag that ApplyMode
 * carries over to the MDI area.
 */
#include <toolkit/secframewnd.h>
#include <toolkit/secmdiframewnd.h>

#include "secdocking_p.h"

#include <QMdiArea>

IMPLEMENT_DYNCREATE(SECFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(SECMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(SECMDIChildWnd, CMDIChildWnd)
IMPLEMENT_DYNCREATE(SECWorkbook, SECMDIFrameWnd)
IMPLEMENT_DYNCREATE(SECWorksheet, SECMDIChildWnd)

SECFrameWnd::SECFrameWnd() = default;
SECFrameWnd::~SECFrameWnd() = default;

void SECFrameWnd::DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth, int nHeight)
{
    seckit::DockControlBarEx(this, pBar, nDockBarID, nCol, nRow, fPctWidth, nHeight);
}

SECMDIFrameWnd::SECMDIFrameWnd() = default;
SECMDIFrameWnd::~SECMDIFrameWnd() = default;

void SECMDIFrameWnd::DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth,
                                      int nHeight)
{
    seckit::DockControlBarEx(this, pBar, nDockBarID, nCol, nRow, fPctWidth, nHeight);
}

SECMDIChildWnd::SECMDIChildWnd() = default;
SECMDIChildWnd::~SECMDIChildWnd() = default;

SECWorkbook::SECWorkbook() = default;
SECWorkbook::~SECWorkbook() = default;

BOOL SECWorkbook::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!SECMDIFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // The area exists once the base has made the client, so a mode chosen earlier takes effect
    // here.
    ApplyMode();
    return TRUE;
}

void SECWorkbook::SetWorkbookMode(BOOL bWorkbookMode)
{
    m_bWorkbookMode = bWorkbookMode;
    ApplyMode();
}

void SECWorkbook::ApplyMode()
{
    QMdiArea* area = GetMdiArea();
    // Before the client exists only the flag in SetWorkbookMode changes.
    if (!area)
        return;
    area->setViewMode(m_bWorkbookMode ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // The tabs go below the sheets; the position has no meaning for free windows.
    if (m_bWorkbookMode)
        area->setTabPosition(QTabWidget::South);
}

SECWorksheet::SECWorksheet() = default;
SECWorksheet::~SECWorksheet() = default;
