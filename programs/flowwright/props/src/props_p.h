// What the sources of the component property windows share: their
// resource library, its messages, and child control geometry.
#pragma once

#include <utils/resmodule.h>

#include <afx/crect.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>

class CWnd;

namespace flowwright {

// The library's resource library (texts and dialog templates).
inline constexpr CResModule kPropsResources("FlowwrightPropsRes.dll");
using CPropsResources = CResScopeOf<kPropsResources>;

inline constexpr auto PropsString = ResString<kPropsResources>;

// String nId with the inserts for %1, %2, ... (texts typed by the user or
// names are inserts, never formats).
inline constexpr auto PropsMessage = ResFormat<kPropsResources>;

// A child control's rectangle in its parent's client coordinates (empty
// when there is no such child), and the child moved to a rectangle.
CRect ChildRect(const CWnd& parent, int nId);
void MoveChild(CWnd& parent, int nId, const CRect& rect);

} // namespace flowwright
