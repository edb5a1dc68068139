#include <srvlink2/ceventinfo.h>
#include <srvlink2/crzglobal.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <idlorb/counted.h>
#include <idlorb/wire.h>

#include "crzserver_p.h"

#include <IdlStubs.hh>

#include <memory>
#include <string>
#include <utility>

namespace srvlink2 {

// --- CPointEventType ---

CPointEventType::CPointEventType(const CString& strText1, const CString& strText2, const CString& strText3,
                                 const CString& strText4)
    : m_strText1(strText1),
      m_strText2(strText2),
      m_strText3(strText3),
      m_strText4(strText4)
{}

CPointEventType::CPointEventType(const CPointEventType* pOther) : CPointEventType(*pOther) {}

CPointEventType::CPointEventType(const CPointEventType& other) = default;
CPointEventType& CPointEventType::operator=(const CPointEventType& other) = default;
CPointEventType::~CPointEventType() = default;

// --- CBOWrapper ---

CBOWrapper::CBOWrapper(BusinessObject* pBO) : m_pBO(pBO) {}

CBOWrapper::CBOWrapper(CBOWrapper&& other) noexcept : m_pBO(std::exchange(other.m_pBO, nullptr)) {}

CBOWrapper& CBOWrapper::operator=(CBOWrapper&& other) noexcept
{
    if (this != &other) {
        delete m_pBO;
        m_pBO = std::exchange(other.m_pBO, nullptr);
    }
    return *this;
}

CBOWrapper::~CBOWrapper()
{
    delete m_pBO;
}

int CBOWrapper::GetAttrCount() const
{
    return m_pBO ? m_pBO->getAttrCount() : 0;
}

const char* CBOWrapper::GetDefaultAttrValue(const char* pszName) const
{
    return m_pBO ? m_pBO->getDefaultAttrValue(pszName) : nullptr;
}

const char* CBOWrapper::GetDefaultAttrValue(int index) const
{
    return m_pBO ? m_pBO->getDefaultAttrValue(index) : nullptr;
}

int CBOWrapper::GetAttrType(const char* pszName) const
{
    return m_pBO ? m_pBO->getAttrType(pszName) : 0;
}

int CBOWrapper::GetAttrType(int index) const
{
    return m_pBO ? m_pBO->getAttrType(index) : 0;
}

const char* CBOWrapper::GetAttrName(int index) const
{
    return m_pBO ? m_pBO->getAttrName(index) : nullptr;
}

void* CBOWrapper::GetAttrValue(const char* pszName) const
{
    return m_pBO ? m_pBO->getAttrValue(pszName) : nullptr;
}

void* CBOWrapper::GetAttrValue(int index) const
{
    return m_pBO ? m_pBO->getAttrValue(index) : nullptr;
}

void** CBOWrapper::GetAttrValues() const
{
    return m_pBO ? m_pBO->getAttrValues() : nullptr;
}

void** CBOWrapper::GetValues() const
{
    return m_pBO ? m_pBO->getValues() : nullptr;
}

CString CBOWrapper::GetBOStringMessage() const
{
    if (!m_pBO)
        return CString();
    std::unique_ptr<StringMessage> message(m_pBO->toStringMessage());
    return message ? CString(message->toString()) : CString();
}

// --- CEventInfo ---

CEventInfo::CEventInfo() = default;

CEventInfo::CEventInfo(const CString& strIdent1, const CString& strIdent2, int nIdent3, const CString& strExtra,
                       const CString& strWide, long nNumber10)
    : m_strIdent1(strIdent1),
      m_strIdent2(strIdent2),
      m_nIdent3(nIdent3),
      m_strExtra(strExtra),
      m_strWide(strWide),
      m_nNumber10(static_cast<int>(nNumber10))
{}

CEventInfo::CEventInfo(const IdlStubs::FailedEventDef* pDef)
{
    if (!pDef)
        return;
    m_strIdent1 = idlorb::toStr(pDef->eventName.in()).c_str();
    m_strIdent2 = idlorb::toStr(pDef->connectorName.in()).c_str();
    m_nIdent3 = pDef->eventNumber;
    m_strWide = WideToNative(pDef->wideDetail.in());
    m_strText3 = idlorb::toStr(pDef->busObjType.in()).c_str();
    m_strText4 = idlorb::toStr(pDef->verb.in()).c_str();
    m_strText5 = idlorb::toStr(pDef->detail.in()).c_str();
    m_nKeyCount = pDef->keyValueCount;
    m_nNumber10 = pDef->status;
#if SUITE_EARLIER_GENERATION
    if (pDef->status == CRZGlobal::EVENT_STATUS_WAITING) {
        m_strWaitText1 = idlorb::toStr(pDef->waitText1.in()).c_str();
        m_strWaitText2 = idlorb::toStr(pDef->waitText2.in()).c_str();
        m_nWaitNumber = pDef->waitNumber;
    }
#endif
    // Only the keys the server both counts and actually sent.
    for (const IdlStubs::NameValue* pKey : idlorb::shownKeyValues(*pDef)) {
        CString strKey;
        strKey.Format("%s=%s", idlorb::toStr(pKey->name.in()).c_str(),
                      static_cast<const char*>(WideToNative(pKey->value.in())));
        Add(strKey);
    }
}

CEventInfo::~CEventInfo()
{
    delete m_pBO;
}

void CEventInfo::GetText(int column, CString& strOut) const
{
    switch (column) {
    case 0: strOut = m_strIdent1; return;
    case 1: strOut = m_strIdent2; return;
    case 2: strOut.Format("%s.%s", static_cast<const char*>(m_strText3), static_cast<const char*>(m_strText4)); return;
    case 3: strOut = m_strText5; return;
    case 4: strOut = m_strWide; return;
    default: break;
    }
    // Key columns: the server's count may exceed the keys it sent, so the
    // index is checked against what the array holds.
    if (column < 5 || column - 5 >= m_nKeyCount || column - 5 >= GetSize())
        return;
    strOut = GetAt(column - 5);
}

void CEventInfo::SetBO(BusinessObject* pBO)
{
    if (!pBO)
        return;
    delete m_pBO;
    m_pBO = new CBOWrapper(pBO);
}

} // namespace srvlink2
