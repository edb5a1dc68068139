// CXmlError: the "error" element of an error response (code, description,
// type, exception, in that order).
#pragma once

#include <rzmi/xmlvariable.h>

class RZMI_EXPORT CXmlError : public CXmlVariable {
    DECLARE_DYNAMIC(CXmlError)
public:
    CXmlError(LPCSTR lpszDescription, LPCSTR lpszException, int nType, int nCode);
    // Reads the four children of an "error" element; an absent element or
    // child gives empty texts and 0.
    CXmlError(RZmiDOMElement* pElement, DocumentHandle hDocument);
    CXmlError(const CXmlError&) = default;
    CXmlError& operator=(const CXmlError&) = default;
    ~CXmlError() override;

    const CString& GetDescription() const { return m_strDescription; }
    const CString& GetException() const { return m_strException; }
    int GetCode() const { return m_nCode; }
    int GetType() const { return m_nType; }

private:
    CString m_strDescription;
    CString m_strException;
    int m_nCode = 0;
    int m_nType = 0;
};
