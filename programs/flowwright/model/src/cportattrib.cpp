// The attributes of a symbol's port.
#include <flowwrightmodel/cportattrib.h>

namespace flowwright {

IMPLEMENT_SERIAL(CPortAttrib, CObject, 3 | VERSIONABLE_SCHEMA)

CPortAttrib::~CPortAttrib() = default;

void CPortAttrib::Serialize(CArchive& ar)
{
    SerializeAttrib(ar);
}

} // namespace flowwright
