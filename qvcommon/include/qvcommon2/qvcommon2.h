// Start-up of QvCommon2 and the rule by which its dialogs and strings come
// from its own resource library (QvCommon2Res) while the host program's
// resources stay in force everywhere else.
#pragma once

#include <afx/cstring.h>
#include <qvcommon2/qvcommon2_export.h>
#include <utils/resourcedll.h>
#include <win/wintypes.h>

// The library's resource library, loaded when the library is loaded; the
// resource handle that was current before when it could not be loaded.
QVCOMMON2_EXPORT HINSTANCE QvGetLibResourceHandle();

// The host program's resource handle as it was at the library's first switch
// (null until then).
QVCOMMON2_EXPORT HINSTANCE QvGetAppResourceHandle();

// A string of the library's resource library (empty when it has none).
QVCOMMON2_EXPORT CString QvLoadString(UINT nID);

// Makes the library's resource library current for the guard's lifetime and
// puts back the handle that was current when the guard was made, also when
// the work ends by an exception. Spans nest: the innermost restores first.
class QVCOMMON2_EXPORT CQvResourceSpan : public CResSwap {
public:
    CQvResourceSpan();
    CQvResourceSpan(const CQvResourceSpan&) = delete;
    CQvResourceSpan& operator=(const CQvResourceSpan&) = delete;
};
