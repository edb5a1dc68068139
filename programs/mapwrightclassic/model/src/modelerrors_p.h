// How the model's readers stop on data they cannot take.
#pragma once

#include <afx/cexception.h>

namespace mapwrightclassic {

// An archive whose objects are not what stands at their place.
[[noreturn]] inline void ThrowDamaged()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

} // namespace mapwrightclassic
