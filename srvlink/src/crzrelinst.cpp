// Relationship instances and their participants.
#include <srvlink2/crzrelinst.h>

#include "crzserver_p.h"
#include "srvlinkres.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <IdlStubs.hh>

#include <ctime>
#include <memory>

namespace srvlink2 {

int CRZRelInst::count = 0;
int CRZParticipant::count = 0;

namespace {

// A business object read from the native text of its string form; null when
// the text is empty.
BusinessObject* BusinessObjectOf(const CString& strText)
{
    if (strText.IsEmpty())
        return nullptr;
    StringMessage message(static_cast<const char*>(strText));
    return new BusinessObject(message);
}

std::tm CalendarOf(const IdlStubs::DateDef& date)
{
    std::tm t{};
    t.tm_year = static_cast<int>(date.year) - 1900;
    t.tm_mon = static_cast<int>(date.month); // counted from 0 in the record
    t.tm_mday = static_cast<int>(date.day);
    t.tm_hour = static_cast<int>(date.hour);
    t.tm_min = static_cast<int>(date.minute);
    t.tm_sec = static_cast<int>(date.second);
    return t;
}

} // namespace

CRZRelInst::CRZRelInst(const char* pszRelName, CRZRelationDef* pDef, int nInstanceId, int nServerFlag, CRZObj* pOwner)
    : CRZObj(pszRelName, pOwner ? pOwner->GetServer() : nullptr, RZ_STATE_BOUND),
      m_pOwner(pOwner),
      m_pRelDef(pDef),
      m_nLocalId(count++),
      m_nServerFlag(nServerFlag),
      m_nInstanceId(nInstanceId)
{}

CRZRelInst::~CRZRelInst()
{
    for (INT_PTR i = m_participants.GetSize() - 1; i >= 0; --i)
        delete static_cast<CRZParticipant*>(m_participants.GetAt(i));
    m_participants.RemoveAll();
}

void CRZRelInst::AddParticipant(CRZParticipant* pParticipant)
{
    m_participants.Add(pParticipant);
}

#if SUITE_EARLIER_GENERATION
CString CRZParticipant::GetDeactivateWord()
{
    return SrvlinkLoadString(IDS_PARTICIPANT_DEACTIVATE);
}
#endif

CRZParticipant::CRZParticipant(const char* pszRoleName, CRZRole* pRole, CRZObj* pOwner)
    : CRZObj(pszRoleName, pOwner ? pOwner->GetServer() : nullptr, RZ_STATE_NEW),
      m_pRole(pRole),
      m_nLocalId(count++)
{}

CRZParticipant::~CRZParticipant() = default;

CString CRZParticipant::getModifiedDate() const
{
    if (!m_pDate)
        return CString();
    std::tm t{};
    t.tm_year = m_pDate->year - 1900;
    t.tm_mon = m_pDate->month - 1;
    t.tm_mday = m_pDate->day;
    t.tm_hour = m_pDate->hour;
    t.tm_min = m_pDate->minute;
    t.tm_sec = m_pDate->second;
    // Normalised as a calendar date-time would be, free of any zone.
    const std::time_t when = timegm(&t);
    gmtime_r(&when, &t);
    char text[64] = {};
    std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S %p", &t);
    return CString(text);
}

void CRZParticipant::setModifiedDate(const IdlStubs::DateDef* pDate)
{
    if (!pDate)
        return;
    auto date = std::make_unique<ParticipantDate>();
    date->year = static_cast<int>(pDate->year);
    date->month = static_cast<int>(pDate->month) + 1;
    date->day = static_cast<int>(pDate->day);
    date->hour = static_cast<int>(pDate->hour);
    date->minute = static_cast<int>(pDate->minute);
    date->second = static_cast<int>(pDate->second);
    m_pDate = std::move(date);
}

CString CRZParticipant::getAction() const
{
    static const char* const kNames[] = {"Create", "Deactivate", "Activate", "Update"};
    if (m_nAction < 0 || m_nAction > 3)
        return CString();
    return CString(kNames[m_nAction]);
}

void CRZParticipant::setAction(const char* pszAction)
{
    const CString action(pszAction);
    if (action == "Deactivate")
        m_nAction = 1;
    else if (action == "Activate")
        m_nAction = 2;
    else if (action == "Update")
        m_nAction = 3;
    else if (action == "Create")
        m_nAction = 0;
}

CString CRZParticipant::getPartValue() const
{
    if (m_strDataType == kSimpleDataType)
        return m_strData;
    if (!m_pBusObj)
        return CString();
    std::unique_ptr<StringMessage> message(m_pBusObj->toStringMessage());
    const char* text = message ? message->toString() : nullptr;
    return CString(text ? text : "");
}

void CRZParticipant::Populate(const CString& strRelName, int nInstanceId, const CString& strData,
                              BusinessObject* pBusObj, const CString& strDataType, int nAction, int nExtra)
{
    m_strRelName = strRelName;
    m_nInstanceId = nInstanceId;
    m_strData = strData;
    if (pBusObj != m_pBusObj.get())
        m_pBusObj.reset(pBusObj);
    m_strDataType = strDataType;
    m_nAction = nAction;
    m_nExtra = nExtra;
}

int CRZParticipant::CompareDates(const IdlStubs::ParticipantInstance& a, const IdlStubs::ParticipantInstance& b)
{
    std::tm ta = CalendarOf(a.modifiedDate);
    std::tm tb = CalendarOf(b.modifiedDate);
    // As calendar date-times in UTC: no zone or daylight shift between them.
    return timegm(&ta) > timegm(&tb) ? 1 : 0;
}

void CRZParticipant::RefreshParticipant(const IdlStubs::RelationshipInstance* pInstance)
{
    if (!pInstance || pInstance->participants.length() == 0)
        return;
    const IdlStubs::ParticipantInstanceArray& records = pInstance->participants;
    CORBA::ULong pick = 0;
    for (CORBA::ULong i = 1; i < records.length(); ++i)
        if (!CompareDates(records[pick], records[i]))
            pick = i;
    RefreshPartValues(records[pick]);
}

void CRZParticipant::RefreshPartValues(const IdlStubs::ParticipantInstance& record)
{
    const CString strDataType(record.dataType.in());
    CString strData;
    if (strDataType == kSimpleDataType) {
        strData = WideToNative(record.value.in());
    } else {
        std::unique_ptr<BusinessObject> read(BusinessObjectOf(WideToNative(record.value.in())));
        if (read && m_pBusObj)
            read->copy(m_pBusObj.get());
    }
    Populate(CString(record.relationshipName.in()), static_cast<int>(record.instanceId), strData, m_pBusObj.release(),
             strDataType, static_cast<int>(record.action), static_cast<int>(record.auxNumber));
    setModifiedDate(&record.modifiedDate);
    m_nEditMark = 0;
}

void CRZParticipant::Copy(const CRZParticipant& other)
{
    if (&other == this)
        return;
    m_pRole = other.m_pRole;
    m_strPartDefName = other.m_strPartDefName;
    m_strRelName = other.m_strRelName;
    m_nInstanceId = other.m_nInstanceId;
    m_strDataType = other.m_strDataType;
    if (m_strDataType != kSimpleDataType && other.m_pBusObj && other.m_pBusObj->getName()) {
        auto copy = std::make_unique<BusinessObject>(other.m_pBusObj->getName());
        other.m_pBusObj->copy(copy.get());
        m_pBusObj = std::move(copy);
    }
    m_nAction = other.m_nAction;
    m_nExtra = other.m_nExtra;
    m_strData = other.m_strData;
    if (other.m_pDate)
        m_pDate = std::make_unique<ParticipantDate>(*other.m_pDate);
}

} // namespace srvlink2
