// The canvas controls, and the one place that makes the control of an
// activity object.
#pragma once

#include <blockwright/cctrlconstant.h>
#include <blockwright/cctrlfunc.h>
#include <blockwright/cctrllink.h>
#include <blockwright/cctrlparam.h>
#include <blockwright/cctrltextnote.h>

namespace blockwright {

// The control of a call, constant, variable port or note, bound to the
// object, its origin the object's rectangle's top-left (at 100 %), created in
// pParent's scene at the zoom, at the zoomed origin minus ptScroll.
// A note or constant without a stored size gets its default size. Null for
// other kinds (links: CCtrlLink with their end controls; parameters come with
// their call, constant or port) and when the control cannot be made. The
// caller owns the control.
BLOCKWRIGHTEDITOR_EXPORT CGraphicalCtrl* CreateCanvasCtrl(CActivityObject* pObject, CWnd* pParent, int nZoom,
                                                          POINT ptScroll);

// What a window that shows controls does with them (the canvas view does it
// itself; these serve any other window, such as a test's canvas).
// A message to every control of the window in the order they were made
// (the top-level ones only unless bDeep), as SendMessageToDescendants sent
// it to child windows.
BLOCKWRIGHTEDITOR_EXPORT void SendMessageToCtrls(CWnd* pHost, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep);
// Paints the window's controls meeting rectClient (client coordinates) into
// pDC, which draws in the window's client coordinates.
BLOCKWRIGHTEDITOR_EXPORT void PaintCanvasCtrls(CWnd* pHost, CDC* pDC, const RECT& rectClient);
// The topmost control whose outline holds a client point of the window,
// with the point in the control's client coordinates; null where none is.
BLOCKWRIGHTEDITOR_EXPORT CGraphicalCtrl* CanvasCtrlAt(CWnd* pHost, POINT ptClient, POINT* pLocal);
// How many controls (of every level) the window shows.
BLOCKWRIGHTEDITOR_EXPORT int CanvasCtrlCount(CWnd* pHost);

} // namespace blockwright
