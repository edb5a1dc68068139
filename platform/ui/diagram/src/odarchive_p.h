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

} // namespace odarchive
