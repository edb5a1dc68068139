// CXmlParameter (an argument or result, holding variables) and CXmlField (a
// named field of an object, holding one variable).
#pragma once

#include <rzmi/xmlvariable.h>

class RZMI_EXPORT CXmlParameter : public CXmlElement {
    DECLARE_DYNAMIC(CXmlParameter)
public:
    // Element "parameter" named lpszName (storage "array" when bArray) holding a copy of the variable.
    CXmlParameter(LPCSTR lpszName, const CXmlVariable& variable, BOOL bArray = FALSE);
    explicit CXmlParameter(LPCSTR lpszName, BOOL bArray = FALSE);
    CXmlParameter(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlElement(pElement, hDocument) {}
    CXmlParameter(const CXmlParameter&) = default;
    CXmlParameter& operator=(const CXmlParameter&) = default;
    ~CXmlParameter() override;

    void AddVariable(const CXmlVariable& variable);
    // The first / next "object" or "primitive" child as a new variable object
    // (the caller deletes it); null at the end.
    CXmlVariable* GetFirstVariable() const;
    CXmlVariable* GetNextVariable(const CXmlVariable* pPrevious) const;
    // 1 for "object", 2 for "primitive", 0 otherwise.
    static int GetVariableType(const RZmiDOMElement* pElement);

private:
    CXmlVariable* VariableFrom(RZmiDOMElement* pElement) const;
};

class RZMI_EXPORT CXmlField : public CXmlElement {
    DECLARE_DYNAMIC(CXmlField)
public:
    CXmlField(LPCSTR lpszName, const CXmlVariable& variable);
    CXmlField(const CXmlField&) = default;
    CXmlField& operator=(const CXmlField&) = default;
    ~CXmlField() override;
};
