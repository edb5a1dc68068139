// The data of the failed-event consoles: one filter row of a query
// (CPointEventType), one failed event with its key texts (CEventInfo) and
// the business object an event owns once it is loaded (CBOWrapper).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <IdlStubsFwd.hh>

class BusinessObject;

namespace srvlink2 {

// One filter row of a failed-event query: four texts. A query sends the
// row as a filter entry (connector, failure point, type, verb) built from
// texts 4, 1, 2 and 3.
class SRVLINK2_EXPORT CPointEventType {
public:
    CPointEventType(const CString& strText1, const CString& strText2, const CString& strText3, const CString& strText4);
    explicit CPointEventType(const CPointEventType* pOther);
    CPointEventType(const CPointEventType& other);
    CPointEventType& operator=(const CPointEventType& other);
    ~CPointEventType();

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
};

// A business object of the adapter kit, owned: the wrapper deletes it.
// Ownership moves on move construction and move assignment (the source is
// left empty); a wrapper cannot be copied, so only one wrapper ever deletes
// the object. Every forwarder of an empty wrapper gives 0 or null.
class SRVLINK2_EXPORT CBOWrapper {
public:
    explicit CBOWrapper(BusinessObject* pBO = nullptr);
    CBOWrapper(CBOWrapper&& other) noexcept;
    CBOWrapper& operator=(CBOWrapper&& other) noexcept;
    CBOWrapper(const CBOWrapper&) = delete;
    CBOWrapper& operator=(const CBOWrapper&) = delete;
    ~CBOWrapper();

    int GetAttrCount() const;
    const char* GetDefaultAttrValue(const char* pszName) const;
    const char* GetDefaultAttrValue(int index) const;
    int GetAttrType(const char* pszName) const;
    int GetAttrType(int index) const;
    const char* GetAttrName(int index) const;
    void* GetAttrValue(const char* pszName) const;
    void* GetAttrValue(int index) const;
    void** GetAttrValues() const;
    void** GetValues() const;
    // The business object's string form; empty for an empty wrapper.
    CString GetBOStringMessage() const;

private:
    BusinessObject* m_pBO = nullptr;
};

// One failed event. The array holds its key texts, "name=value" each.
class SRVLINK2_EXPORT CEventInfo : public CStringArray {
public:
    CEventInfo();
    CEventInfo(const CString& strIdent1, const CString& strIdent2, int nIdent3, const CString& strExtra,
               const CString& strWide, long nNumber10);
    // Fills the event from the server's record. Key texts are stored for
    // the keys the record both counts and carries; m_nKeyCount keeps the
    // server's count, which may be larger.
    explicit CEventInfo(const IdlStubs::FailedEventDef* pDef);
    CEventInfo(const CEventInfo&) = delete;
    CEventInfo& operator=(const CEventInfo&) = delete;
    ~CEventInfo() override;

    // The text of a console column: 0 event name, 1 connector, 2 "type.verb",
    // 3 detail, 4 wide detail, 5 and up the key texts. Leaves strOut
    // unchanged for a column without a text.
    void GetText(int column, CString& strOut) const;
    // Wraps a non-null business object (the event then owns it, and drops
    // the one it had); null changes nothing.
    void SetBO(BusinessObject* pBO);

    CString m_strIdent1;
    CString m_strIdent2;
    int m_nIdent3 = 0;
    CString m_strExtra;
    CString m_strWide;
    CString m_strFetchError;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    int m_nKeyCount = 0;
    int m_nNumber10 = 0;
    CBOWrapper* m_pBO = nullptr;
#if SUITE_EARLIER_GENERATION
    // What a waiting event (status CRZGlobal::EVENT_STATUS_WAITING) waits
    // for, as the server describes it; empty and 0 for every other event.
    CString m_strWaitText1;
    CString m_strWaitText2;
    long m_nWaitNumber = 0;
#endif
};

} // namespace srvlink2
