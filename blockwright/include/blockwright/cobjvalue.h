// The value list of a constant, port or parameter (CObjValue), the constant
// (CObjConstant) and the note (CObjSticky).
#pragma once

#include <blockwright/cactivityobject.h>
#include <blockwright/objecttypes.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CObjValue : public CActivityObject {
    DECLARE_DYNAMIC(CObjValue)

public:
    enum { VALUE_TEXT = 0, VALUE_XML = 1 };
    struct CValue {
        int nKind = VALUE_TEXT;
        CString strText;
    };

    CObjValue(const CString& strId, const CString& strOwnerId, const CString& strVarName);

    // A negative index does nothing; the list grows with empty text entries.
    void SetTextAt(const CString& strText, int nIndex);
    void SetXmlAt(const CString& strXml, int nIndex);
    // The text of a text entry; "" for an XML entry or an index outside the list.
    CString GetTextAt(int nIndex) const;
    const CArray<CValue, const CValue&>& GetEntries() const { return m_entries; }
    const CString& GetVarName() const { return m_strVarName; }

    const CString& GetInitCode() const { return m_strInitCode; }
    void SetInitCode(const CString& strCode) { m_strInitCode = strCode; }
    const CString& GetFinalCode() const { return m_strFinalCode; }
    void SetFinalCode(const CString& strCode) { m_strFinalCode = strCode; }

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;
    // Writes one value element per entry under pParent, then the initialize
    // and finalize code when asked and present. A text entry's element holds
    // a text node, also an empty one. Code or XML entries that do not parse
    // are left out (an XML entry's value element stays empty, printed as an
    // empty text entry's is).
    bool WriteContent(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                      bool bWriteInit, bool bWriteFinal);

private:
    CArray<CValue, const CValue&> m_entries;
    CString m_strVarName;
    CString m_strInitCode;
    CString m_strFinalCode;
};

class BLOCKWRIGHT_EXPORT CObjConstant : public CActivityObject {
    DECLARE_DYNAMIC(CObjConstant)

public:
    CObjConstant(const CString& strId, const CString& strOwnerId);
    ~CObjConstant() override;

    const CString& GetType() const { return m_strType; }
    void SetType(const CString& strType) { m_strType = strType; }
    CObjValue* GetValue() { return m_pValue; }
    CString GetValueAt(int nIndex) { return m_pValue->GetTextAt(nIndex); }
    void SetValueAt(const CString& strText, int nIndex) { m_pValue->SetTextAt(strText, nIndex); }
    // Takes ownership; a null list is refused.
    void SetValue(CObjValue* pValue);

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    CObjValue* m_pValue;
    CString m_strType;
};

class BLOCKWRIGHT_EXPORT CObjSticky : public CActivityObject {
    DECLARE_DYNAMIC(CObjSticky)

public:
    CObjSticky(const CString& strId, const CString& strOwnerId, const LazyResString& kind, const CString& strContent);

    const LazyResString& GetKind() const { return m_kind; }
    CString GetKindText() { return m_kind.Get(); }
    // The kind as the document names it: "label", "description", "comment"
    // or "todo".
    const char* GetKindName() const;
    const CString& GetContent() const { return m_strContent; }
    void SetContent(const CString& strContent) { m_strContent = strContent; }

    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    LazyResString m_kind;
    CString m_strContent;
};

} // namespace blockwright
