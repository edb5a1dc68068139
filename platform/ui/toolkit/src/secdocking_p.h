// Docking shared by the toolkit's frames.
#pragma once

#include <afx/cframewnd.h>

namespace seckit {

// Docks pBar at the dock bar nDockBarID (AFX_IDW_DOCKBAR_*): a bar given a
// column (top and bottom) or row (left and right) above 0 goes after the bars
// already along the edge, one given 0 starts a new line; nHeight is its size
// across the edge, fPctWidth its share of the edge's length when it shares a line.
void DockControlBarEx(CFrameWnd* pFrame, CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth,
                      int nHeight);

} // namespace seckit
