// CObjPort: a variable of an activity, written as the port element.
#pragma once

#include <blockwright/cactivityobject.h>
#include <blockwright/cinlinks.h>

namespace blockwright {

class CObjValue;

class BLOCKWRIGHT_EXPORT CObjPort : public CActivityObject {
    DECLARE_DYNAMIC(CObjPort)

public:
    // nRole 0 is an input port, any other value an output port.
    CObjPort(const CString& strId, const CString& strOwnerId, int nRole, const CString& strName,
             const CString& strType);
    ~CObjPort() override;

    int GetRole() const { return m_nRole; }
    bool IsInput() const { return m_nRole == 0; }
    const CString& GetName() const { return m_strName; }
    const CString& GetType() const { return m_strType; }
    void SetType(const CString& strType) { m_strType = strType; }
    const CString& GetInitialType() const { return m_strInitialType; }
    const CString& GetAttrType() const { return m_strAttrType; }
    void SetAttrType(const CString& strAttrType) { m_strAttrType = strAttrType; }
    bool HasAttrType() const { return !m_strAttrType.IsEmpty(); }
    bool IsPerm() const { return m_bPerm; }
    void SetPerm(bool bPerm) { m_bPerm = bPerm; }
    const CString& GetMasterId() const { return m_strMasterId; }
    void SetMasterId(const CString& strMasterId) { m_strMasterId = strMasterId; }
    // Takes ownership, deleting the list held before.
    void SetValue(CObjValue* pValue);
    CObjValue* GetValue() const { return m_pValue; }
    // Create the value list when there is none.
    void SetInitCode(const CString& strCode);
    void SetFinalCode(const CString& strCode);
    void SetInLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType)
    {
        m_inLink.SetLink(strLinkId, strFromId, strFromType);
    }
    const CInLinks& GetInLink() const { return m_inLink; }

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    CObjValue* EnsureValue();

    int m_nRole;
    CString m_strName;
    CString m_strType;
    CString m_strInitialType;
    CInLinks m_inLink;
    CString m_strMasterId;
    CString m_strAttrType;
    bool m_bPerm = true;
    CObjValue* m_pValue = nullptr;
};

} // namespace blockwright
