// Variables of a message: CXmlVariable and the two value kinds, CXmlObject
// (a typed object with fields, or a value given as text) and CXmlPrimitive.
#pragma once

#include <rzmi/xmlelement.h>

class CXmlMethod;
class CXmlField;

// An element that stands for a value.
class RZMI_EXPORT CXmlVariable : public CXmlElement {
    DECLARE_DYNAMIC(CXmlVariable)
public:
    explicit CXmlVariable(LPCSTR lpszTag) : CXmlElement(lpszTag) {}
    CXmlVariable(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlElement(pElement, hDocument) {}
    CXmlVariable(const CXmlVariable&) = default;
    CXmlVariable& operator=(const CXmlVariable&) = default;
    ~CXmlVariable() override;
};

// Element "object" with attribute "type".
class RZMI_EXPORT CXmlObject : public CXmlVariable {
    DECLARE_DYNAMIC(CXmlObject)
public:
    explicit CXmlObject(LPCSTR lpszType);
    // A value given as text content.
    CXmlObject(LPCSTR lpszType, LPCSTR lpszValue);
    CXmlObject(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlVariable(pElement, hDocument) {}
    CXmlObject(const CXmlObject&) = default;
    CXmlObject& operator=(const CXmlObject&) = default;
    ~CXmlObject() override;

    // Appends a copy of the constructor method ("<init>") to use.
    void SetConstructor(const CXmlMethod& method);
    // Appends a copy of a field.
    void AddField(const CXmlField& field);
};

enum PrimitiveType {
    PT_LONG = 3,
    PT_FLOAT = 4,
    PT_DOUBLE = 5,
    PT_BOOLEAN = 11,
    PT_CHAR = 16,
    PT_BYTE = 17,
    PT_INT = 22,
};

// Element "primitive" with attribute "type" and the value as text.
class RZMI_EXPORT CXmlPrimitive : public CXmlVariable {
    DECLARE_DYNAMIC(CXmlPrimitive)
public:
    // Another type number writes an empty "type".
    CXmlPrimitive(int nType, LPCSTR lpszValue);
    CXmlPrimitive(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlVariable(pElement, hDocument) {}
    CXmlPrimitive(const CXmlPrimitive&) = default;
    CXmlPrimitive& operator=(const CXmlPrimitive&) = default;
    ~CXmlPrimitive() override;

    // The type text of a type number ("long", "int", ...; empty for others).
    static CString TypeName(int nType);
    // The decimal text of a number.
    static CString ValueOf(long nValue);
};
