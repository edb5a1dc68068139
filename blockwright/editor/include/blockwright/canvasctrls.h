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
// pParent at the zoom with its window at the zoomed origin minus ptScroll.
// A note or constant without a stored size gets its default size. Null for
// other kinds (links: CCtrlLink with their end controls; parameters come with
// their call, constant or port) and when the window cannot be made. The
// caller owns the control.
BLOCKWRIGHTEDITOR_EXPORT CGraphicalCtrl* CreateCanvasCtrl(CActivityObject* pObject, CWnd* pParent, int nZoom,
                                                          POINT ptScroll);

} // namespace blockwright
