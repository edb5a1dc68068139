// CRZRelInst and CRZParticipant: one relationship instance that a tool holds
// and one of its participants (one role's value, a simple text or a business
// object, with its last action and date). Plain containers: the relationship
// instance service fills them from the server's answers and sends their
// values back.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/csortarray.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

#include <memory>

class BusinessObject;

namespace srvlink2 {

class CRZParticipant;
class CRZRelationDef;
class CRZRole;

// The data type of a participant whose value is a plain text.
inline constexpr const char* kSimpleDataType = "ZtSimpleDataType";

class SRVLINK2_EXPORT CRZRelInst : public CRZObj {
public:
    // Bound (the base adds 0x80); the local id is the next of the class's
    // counter.
    CRZRelInst(const char* pszRelName, CRZRelationDef* pDef, int nInstanceId, int nServerFlag, CRZObj* pOwner);
    // Deletes the participants, last to first.
    ~CRZRelInst() override;

    CRZRelationDef* getRelDef() const { return m_pRelDef; }
    int getInstanceID() const { return m_nInstanceId; }
    void setInstanceID(int nId) { m_nInstanceId = nId; }
    int getLocalID() const { return m_nLocalId; }
    int getServerFlag() const { return m_nServerFlag; }
    CRZObj* getOwner() const { return m_pOwner; }
    // CRZParticipant pointers in the order added; owned by the instance.
    CSortArray& GetSetOfParts() { return m_participants; }
    void AddParticipant(CRZParticipant* pParticipant);

    // Constructions so far in this process (the next local id).
    static int count;

    // Set by a tool for an instance it made and has not stored yet.
    int m_bPending = 0;

private:
    CRZObj* m_pOwner;
    CRZRelationDef* m_pRelDef;
    int m_nLocalId;
    CSortArray m_participants;
    int m_nServerFlag;
    int m_nInstanceId;
};

// A participant's last change: month 1-12.
struct SRVLINK2_EXPORT ParticipantDate {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class SRVLINK2_EXPORT CRZParticipant : public CRZObj {
public:
    // State new; no business object, no date; local id from the counter.
    CRZParticipant(const char* pszRoleName, CRZRole* pRole, CRZObj* pOwner);
    ~CRZParticipant() override;

    CRZRole* getRole() const { return m_pRole; }
    CString getPartDefName() const { return m_strPartDefName; }
    CString getPartDataObjType() const { return m_strDataType; }
    CString getPartData() const { return m_strData; }
    void setPartData(const CString& strData) { m_strData = strData; }
    int getLocalID() const { return m_nLocalId; }
    int getInstanceId() const { return m_nInstanceId; }
    CString getRelName() const { return m_strRelName; }
    int getExtraNumber() const { return m_nExtra; }
    BusinessObject* getPartDataObj() const { return m_pBusObj.get(); }
    const ParticipantDate* getDate() const { return m_pDate.get(); }

    // "%m/%d/%Y %I:%M:%S %p"; empty without a date.
    CString getModifiedDate() const;
    // The first six numbers of the server's date; its month counts from 0.
    void setModifiedDate(const IdlStubs::DateDef* pDate);
    // "Create", "Deactivate", "Activate", "Update" for 0-3; else empty.
    CString getAction() const;
    // The exact names above; any other text leaves the action as it is.
    void setAction(const char* pszAction);
    int getActionCode() const { return m_nAction; }
#if SUITE_EARLIER_GENERATION
    // The word that names the deactivate action of a participant (string
    // 140 of the library's resources; empty when it is missing).
    static CString GetDeactivateWord();
#endif
    // The data text of a simple participant, else the business object's
    // string form (empty without one).
    CString getPartValue() const;

    // Takes over pBusObj (the one held before is deleted unless it is the
    // same).
    void Populate(const CString& strRelName, int nInstanceId, const CString& strData, BusinessObject* pBusObj,
                  const CString& strDataType, int nAction, int nExtra);
    // From the record with the latest date of the instance (on equal dates
    // the later record); nothing for an instance without records.
    void RefreshParticipant(const IdlStubs::RelationshipInstance* pInstance);
    void RefreshPartValues(const IdlStubs::ParticipantInstance& record);
    // 1 when a's date is later than b's (year to second), else 0.
    static int CompareDates(const IdlStubs::ParticipantInstance& a, const IdlStubs::ParticipantInstance& b);
    // Everything but the object name, the local id and the edit mark; the
    // business object is copied into a new one of the same type.
    void Copy(const CRZParticipant& other);
    int Compare(const CRZParticipant& /*other*/) const
    {
        return 0;
    }

    static int count;

    // 0 after a load from the server; the tools keep their pending change here.
    int m_nEditMark = 0;

private:
    CRZRole* m_pRole;
    CString m_strRelName;
    CString m_strPartDefName;
    int m_nInstanceId = 0;
    int m_nLocalId;
    std::unique_ptr<BusinessObject> m_pBusObj;
    CString m_strDataType;
    std::unique_ptr<ParticipantDate> m_pDate;
    int m_nAction = 0;
    int m_nExtra = 0;
    CString m_strData;
};

} // namespace srvlink2
