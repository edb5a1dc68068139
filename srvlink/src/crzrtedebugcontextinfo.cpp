#include <srvlink2/crzrtedebugcontextinfo.h>

namespace srvlink2 {

CRZRTEDebugContextInfo::CRZRTEDebugContextInfo() = default;
CRZRTEDebugContextInfo::CRZRTEDebugContextInfo(const CRZRTEDebugContextInfo& other) = default;
CRZRTEDebugContextInfo& CRZRTEDebugContextInfo::operator=(const CRZRTEDebugContextInfo& other) = default;
CRZRTEDebugContextInfo::~CRZRTEDebugContextInfo() = default;

void FreeDebugContextInfo(LPARAM lParam)
{
    delete reinterpret_cast<CRZRTEDebugContextInfo*>(lParam);
}

} // namespace srvlink2
