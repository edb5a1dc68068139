// The node records of Relwright's trees.
#include <relwrighttrees/cnodeinfo.h>

namespace relwright {

CNodeProperties::~CNodeProperties() = default;

CNodeInfo::~CNodeInfo() = default;

CRelNodeInfo::~CRelNodeInfo()
{
    delete m_pProperties;
}

} // namespace relwright
