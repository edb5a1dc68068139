// Helpers of the components' archive form.
#pragma once

#include <afx/carchive.h>
#include <afx/cexception.h>

namespace odarchive {

// Reads a class level's version word: 1 to nCurrent, else the stream is refused.
inline void ReadVersion(CArchive& ar, DWORD nCurrent)
{
    DWORD v = 0;
    ar >> v;
    if (v == 0 || v > nCurrent)
        AfxThrowArchiveException(CArchiveException::badSchema);
}

// Coordinates a component may hold, either side of the origin: well inside
// the int range, so bounds grown by line widths, tolerances and moves stay
// within it.
constexpr LONG kMaxCoordinate = 100000000;

// Reads a coordinate; one beyond kMaxCoordinate refuses the stream.
inline LONG ReadCoordinate(CArchive& ar)
{
    LONG v = 0;
    ar >> v;
    if (v < -kMaxCoordinate || v > kMaxCoordinate)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return v;
}

} // namespace odarchive
