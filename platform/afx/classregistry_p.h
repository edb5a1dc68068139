// Registry of run-time classes by name, filled by AFX_CLASSINIT objects as
// libraries load. Names may repeat when two libraries define classes of the
// same name; a lookup can then prefer the one derived from a wanted base.
#pragma once

#include <afx/cobject.h>

namespace afx_detail {

void RegisterClass(CRuntimeClass* pClass);
void UnregisterClass(CRuntimeClass* pClass);
// The first class of that name derived from pWantedBase (any class when
// null), else the first class of that name, else null.
CRuntimeClass* FindClass(const char* lpszClassName, const CRuntimeClass* pWantedBase);

} // namespace afx_detail
