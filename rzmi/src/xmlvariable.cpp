// Variables: objects, primitives and the error element.
#include <rzmi/xmlcall.h>
#include <rzmi/xmlerror.h>
#include <rzmi/xmlvariable.h>

#include "xmlbackend.h"

#include <climits>
#include <cstdlib>

using namespace rzmi_xml;

// Builds the values that calls and responses carry: typed objects, typed primitives and errors.
// Objects and primitives hold their content in the element alone. An error also keeps its four
// values in members, written to child elements when it is built locally and read back from them
// when it wraps a received element.
IMPLEMENT_DYNAMIC(CXmlVariable, CXmlElement)
IMPLEMENT_DYNAMIC(CXmlObject, CXmlVariable)
IMPLEMENT_DYNAMIC(CXmlPrimitive, CXmlVariable)
IMPLEMENT_DYNAMIC(CXmlError, CXmlVariable)

CXmlVariable::~CXmlVariable() = default;

CXmlObject::CXmlObject(LPCSTR lpszType) : CXmlVariable("object")
{
    SetAttribute("type", lpszType);
}

CXmlObject::CXmlObject(LPCSTR lpszType, LPCSTR lpszValue) : CXmlObject(lpszType)
{
    SetElementValue(lpszValue);
}

CXmlObject::~CXmlObject() = default;

void CXmlObject::SetConstructor(const CXmlMethod& method)
{
    AppendChild(method);
}

void CXmlObject::AddField(const CXmlField& field)
{
    AppendChild(field);
}

CXmlPrimitive::CXmlPrimitive(int nType, LPCSTR lpszValue) : CXmlVariable("primitive")
{
    SetAttribute("type", TypeName(nType));
    // The element is new and has no earlier text to replace, so the node is appended directly. An
    // empty value leaves the primitive without a text node.
    if (lpszValue && *lpszValue) {
        XmlNode* text = m_pElement->owner->NewNode(NodeKind::Text);
        text->value = StoredText(lpszValue);
        m_pElement->Append(text);
    }
}

CXmlPrimitive::~CXmlPrimitive() = default;

// An unknown type number gives an empty name, which the constructor then writes as an empty "type"
// attribute.
CString CXmlPrimitive::TypeName(int nType)
{
    switch (nType) {
    case PT_LONG: return "long";
    case PT_FLOAT: return "float";
    case PT_DOUBLE: return "double";
    case PT_BOOLEAN: return "boolean";
    case PT_CHAR: return "char";
    case PT_BYTE: return "byte";
    case PT_INT: return "int";
    default: return "";
    }
}

CString CXmlPrimitive::ValueOf(long nValue)
{
    CString s;
    s.Format("%ld", nValue);
    return s;
}

namespace {

// The text of one child element, or empty.
CString ChildText(const CXmlElement& parent, LPCSTR tag)
{
    RZmiDOMElement* child = parent.GetFirstElementChild(tag);
    if (!child)
        return {};
    return CXmlElement(child, parent.GetDocument()).GetElementValue();
}

// The leading decimal number of a text (0 when none), clamped to int.
int ToInt(const CString& text)
{
    // strtoll itself stops at the limits of long long, so the comparisons below also hold for
    // longer numbers: "99999999999" becomes 2147483647, and "12ab" becomes 12.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// An empty text still adds the element, just without content, so the child is present either way.
void AddChild(CXmlElement& parent, LPCSTR tag, LPCSTR text)
{
    CXmlElement child(tag);
    child.SetElementValue(text);
    parent.AppendChild(child);
}

} // namespace

// The members and the children are filled from the same arguments. Changing the children later
// does not update the members.
CXmlError::CXmlError(LPCSTR lpszDescription, LPCSTR lpszException, int nType, int nCode)
    : CXmlVariable("error"),
      m_strDescription(lpszDescription),
      m_strException(lpszException),
      m_nCode(nCode),
      m_nType(nType)
{
    AddChild(*this, "code", CXmlPrimitive::ValueOf(nCode));
    AddChild(*this, "description", lpszDescription);
    AddChild(*this, "type", CXmlPrimitive::ValueOf(nType));
    AddChild(*this, "exception", lpszException);
}

// Children that are missing or empty give empty strings and 0. A null element skips the reading,
// leaving the members at their defaults.
CXmlError::CXmlError(RZmiDOMElement* pElement, DocumentHandle hDocument) : CXmlVariable(pElement, hDocument)
{
    if (!pElement)
        return;
    m_strDescription = ChildText(*this, "description");
    m_strException = ChildText(*this, "exception");
    m_nCode = ToInt(ChildText(*this, "code"));
    m_nType = ToInt(ChildText(*this, "type"));
}

CXmlError::~CXmlError() = default;
