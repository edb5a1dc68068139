// What the sources of the general page, the ports page and the ports grid
// share: their resource library and its messages.
#pragma once

#include <utils/resmodule.h>

#include <afx/crect.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CWnd;

namespace flowwright {

// The library's resource library (texts and page templates).
inline constexpr CResModule kSheetPagesResources("FlowwrightSheetRes.dll");
using CSheetPagesResources = CResScopeOf<kSheetPagesResources>;

inline constexpr auto SheetPagesString = ResString<kSheetPagesResources>;

// The message's text with the names put in as arguments (the resource text
// is the only format; a name is never read as one).
CString SheetPagesMessage(UINT nId, const CString& strArg1);
CString SheetPagesMessage(UINT nId, const CString& strArg1, const CString& strArg2);
CString SheetPagesMessage(UINT nId, const CString& strArg1, const CString& strArg2, const CString& strArg3);

// A message box with the OK button; the button pressed.
int SheetPagesBox(const CString& strText);

// A child control's rectangle in its parent's client coordinates (empty
// when there is no such child), and the child moved to a rectangle.
CRect PageChildRect(CWnd& parent, int nId);
void MovePageChild(CWnd& parent, int nId, const CRect& rect);

} // namespace flowwright
