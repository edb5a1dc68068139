/*
 * Docks a bar in two stages: the frame's own DockControlBar picks the edge, then Qt calls place
 * the bar on a line and size it. Nothing happens unless both the frame's main window and the bar's
 * dock widget exist.
 */
#include "secdocking_p.h"

#include <afx/ccontrolbar.h>

#include <QDockWidget>
#include <QMainWindow>

#include <algorithm>

namespace seckit {

void DockControlBarEx(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth,
                      int nHeight)
{
    QMainWindow* main = pFrame ? pFrame->GetMainWindow() : nullptr;
    QDockWidget* dock = pBar ? pBar->GetDockWidget() : nullptr;
    if (!main || !dock)
        return;
    pFrame->DockControlBar(pBar, nDockBarID);
    // Read back after docking, so the rest follows the edge the bar really has.
    const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
    const bool horz = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    const Qt::Orientation along = horz ? Qt::Horizontal : Qt::Vertical;
    const Qt::Orientation across = horz ? Qt::Vertical : Qt::Horizontal;
    QDockWidget* before = nullptr;
    for (QDockWidget* other : main->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (other != dock && !other->isFloating() && !other->isHidden() && main->dockWidgetArea(other) == area)
            before = other;
    // The first bar on an edge starts a line whatever its column or row.
    const bool sameLine = before && (horz ? nCol : nRow) > 0;
    if (sameLine)
        main->splitDockWidget(before, dock, along);
    else
        main->addDockWidget(area, dock, across);
    if (nHeight > 0)
        main->resizeDocks({dock}, {nHeight}, across);
    if (sameLine && fPctWidth > 0.0f && fPctWidth < 1.0f) {
        const int length = horz ? main->width() : main->height();
        // A main window 1000 wide with a share of 0.25 gives this bar 250 and its neighbour 750;
        // neither drops below 1.
        const int share = std::max(1, static_cast<int>(static_cast<float>(length) * fPctWidth));
        main->resizeDocks({dock, before}, {share, std::max(1, length - share)}, along);
    }
}

} // namespace seckit
