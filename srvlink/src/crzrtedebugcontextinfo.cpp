#include <srvlink2/crzrtedebugcontextinfo.h>

#include <utility>

namespace srvlink2 {

CRZRTEDebugContextInfo::CRZRTEDebugContextInfo() = default;

CRZRTEDebugContextInfo::CRZRTEDebugContextInfo(const CRZRTEDebugContextInfo& other)
    : m_strExecContext(other.m_strExecContext),
      m_strText2(other.m_strText2),
      m_strText3(other.m_strText3),
      m_strText4(other.m_strText4),
      m_strText5(other.m_strText5),
      m_strText6(other.m_strText6),
      m_strText7(other.m_strText7),
      m_lStep(other.m_lStep),
      m_nFilled(other.m_nFilled)
{}

CRZRTEDebugContextInfo& CRZRTEDebugContextInfo::operator=(const CRZRTEDebugContextInfo& other)
{
    // The event's data only: each record keeps its own place in the count.
    m_strExecContext = other.m_strExecContext;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    m_strText4 = other.m_strText4;
    m_strText5 = other.m_strText5;
    m_strText6 = other.m_strText6;
    m_strText7 = other.m_strText7;
    m_lStep = other.m_lStep;
    m_nFilled = other.m_nFilled;
    return *this;
}

CRZRTEDebugContextInfo::~CRZRTEDebugContextInfo()
{
    if (m_pWaiting)
        --*m_pWaiting;
}

void CRZRTEDebugContextInfo::HoldPlace(std::shared_ptr<std::atomic<int>> waiting)
{
    if (m_pWaiting)
        --*m_pWaiting;
    m_pWaiting = std::move(waiting);
}

void FreeDebugContextInfo(LPARAM lParam)
{
    delete reinterpret_cast<CRZRTEDebugContextInfo*>(lParam);
}

} // namespace srvlink2
