// Responses, the connect reply and the discovery reply.
#include <rzmi/xmlresponse.h>

#include "xmlbackend.h"

using namespace rzmi_xml;

// Builds and reads replies whose root is a "response" element with a "type" of "result" or
// "error". CXmlResponse also keeps m_pValue, a wrapper over its first "parameter" child. That
// wrapper points into the tree, so the methods here that replace the children or the element end
// with TakeValueFromChildren. The connect and discovery replies just fill in their one child at
// construction.
IMPLEMENT_DYNAMIC(CXmlResponse, CXmlElement)
IMPLEMENT_DYNAMIC(CXmlConnected, CXmlElement)
IMPLEMENT_DYNAMIC(CXmlIdentification, CXmlElement)

CXmlResponse::CXmlResponse() : CXmlElement("response") {}

CXmlResponse::CXmlResponse(RZmiDOMElement* pElement, DocumentHandle hDocument)
    : CXmlElement(pElement, std::move(hDocument))
{
    TakeValueFromChildren();
}

CXmlResponse::CXmlResponse(const CXmlVariable& variable) : CXmlElement("response")
{
    AppendValueParameter(variable);
    TakeValueFromChildren();
}

// The value wrapper is not copied but built anew over the element that both responses now share.
CXmlResponse::CXmlResponse(const CXmlResponse& other) : CXmlElement(other)
{
    TakeValueFromChildren();
}

CXmlResponse& CXmlResponse::operator=(const CXmlResponse& other)
{
    if (this != &other) {
        CXmlElement::operator=(other);
        TakeValueFromChildren();
    }
    return *this;
}

CXmlResponse::~CXmlResponse() = default;

// With no "parameter" child, or no element at all, the value becomes null, so callers have to test
// it.
void CXmlResponse::TakeValueFromChildren()
{
    RZmiDOMElement* param = GetFirstElementChild("parameter");
    m_pValue = param ? std::make_unique<CXmlParameter>(param, m_hDocument) : nullptr;
}

// The class of the variable decides the type: an error gives "error", an object or primitive
// "result". Any other class returns before Clean, leaving the response as it was.
void CXmlResponse::SetValue(const CXmlVariable& variable)
{
    if (variable.IsKindOf(RUNTIME_CLASS(CXmlError)))
        SetAttribute("type", "error");
    else if (variable.IsKindOf(RUNTIME_CLASS(CXmlObject)) || variable.IsKindOf(RUNTIME_CLASS(CXmlPrimitive)))
        SetAttribute("type", "result");
    else
        return;
    // The type is already set here and not written again, so this relies on Clean removing
    // children and leaving attributes alone.
    Clean();
    AppendValueParameter(variable);
    TakeValueFromChildren();
}

// The outcome is a "parameter" child named "value" that holds the copied variable. If either side
// has no element, nothing is added.
void CXmlResponse::AppendValueParameter(const CXmlVariable& variable)
{
    // The parameter is made in this response's document and the variable
    // copied into it once: a parameter of a document of its own, copied in
    // whole, made a document and copied the variable twice.
    if (!m_pElement || !variable.GetElement())
        return;
    XmlDocument& doc = *m_pElement->owner;
    XmlNode* parameter = doc.NewElement("parameter");
    parameter->SetAttribute("name", "value");
    parameter->Append(doc.Import(*variable.GetElement()));
    m_pElement->Append(parameter);
}

// The type becomes "result" whatever the parameter holds; it is not inspected.
void CXmlResponse::SetValue(const CXmlParameter& parameter)
{
    Clean();
    AppendChild(parameter);
    SetAttribute("type", "result");
    TakeValueFromChildren();
}

BOOL CXmlResponse::Parse(const char* pText, size_t nLength)
{
    BOOL ok = CXmlElement::Parse(pText, nLength);
    // Needed after a failed parse too: the element is then null, which resets the value instead of
    // leaving it on the previous tree.
    TakeValueFromChildren();
    return ok;
}

// A response without a "type" attribute is neither an error nor a result, so the two tests are not
// opposites.
BOOL CXmlResponse::IsError() const
{
    return GetAttribute("type") == "error";
}

BOOL CXmlResponse::IsResult() const
{
    return GetAttribute("type") == "result";
}

CXmlConnected::CXmlConnected(LPCSTR lpszCallerId) : CXmlElement("response")
{
    SetAttribute("type", "result");
    CXmlElement connected("connected");
    connected.SetAttribute("callerid", lpszCallerId);
    AppendChild(connected);
}

CXmlConnected::~CXmlConnected() = default;

CXmlIdentification::CXmlIdentification(LPCSTR lpszVersion, LPCSTR lpszCoreObjectType, UINT nAvailableConnections,
                                       LPCSTR lpszCoreObjectName)
    : CXmlElement("response")
{
    SetAttribute("type", "result");
    CXmlElement xmi("xmi");
    xmi.SetAttribute("version", lpszVersion);
    xmi.SetAttribute("coreobjecttype", lpszCoreObjectType);
    // The name attribute is left out entirely when there is no name, whereas version and object
    // type are written even when empty.
    if (lpszCoreObjectName != nullptr && *lpszCoreObjectName != '\0')
        xmi.SetAttribute("coreobjectname", lpszCoreObjectName);
    CString count;
    count.Format("%u", nAvailableConnections);
    xmi.SetAttribute("availableconnections", count);
    AppendChild(xmi);
}

CXmlIdentification::~CXmlIdentification() = default;
