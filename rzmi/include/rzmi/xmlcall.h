// CXmlMethod (a method with its parameters) and CXmlCall (a call of a method
// on a named target object).
#pragma once

#include <rzmi/xmlparameter.h>

class RZMI_EXPORT CXmlMethod : public CXmlElement {
    DECLARE_DYNAMIC(CXmlMethod)
public:
    // The method name that stands for a constructor.
    static const CString ConstructorMethod;

    explicit CXmlMethod(LPCSTR lpszName);
    CXmlMethod(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlElement(pElement, hDocument) {}
    CXmlMethod(const CXmlMethod&) = default;
    CXmlMethod& operator=(const CXmlMethod&) = default;
    ~CXmlMethod() override;

    // Appends a copy of the parameter; returns this method.
    CXmlMethod& AddParameter(const CXmlParameter& parameter);
};

class RZMI_EXPORT CXmlCall : public CXmlElement {
    DECLARE_DYNAMIC(CXmlCall)
public:
    // Element "call" with a "targetobject" child named lpszTarget holding a copy of the method.
    CXmlCall(const CXmlMethod& method, LPCSTR lpszTarget);
    // A received call.
    CXmlCall(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlElement(pElement, hDocument) {}
    CXmlCall(const CXmlCall&) = default;
    CXmlCall& operator=(const CXmlCall&) = default;
    ~CXmlCall() override;

    // The "name" of the target object and the method it holds (null element when absent).
    CString GetTargetName() const;
    CXmlMethod GetMethod() const;
};
