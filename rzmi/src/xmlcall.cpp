// Methods and calls.
#include <rzmi/xmlcall.h>

IMPLEMENT_DYNAMIC(CXmlMethod, CXmlElement)
IMPLEMENT_DYNAMIC(CXmlCall, CXmlElement)

const CString CXmlMethod::ConstructorMethod("<init>");

CXmlMethod::CXmlMethod(LPCSTR lpszName) : CXmlElement("method")
{
    SetName(lpszName);
}

CXmlMethod::~CXmlMethod() = default;

CXmlMethod& CXmlMethod::AddParameter(const CXmlParameter& parameter)
{
    AppendChild(parameter);
    return *this;
}

CXmlCall::CXmlCall(const CXmlMethod& method, LPCSTR lpszTarget) : CXmlElement("call")
{
    CXmlElement target("targetobject");
    target.SetName(lpszTarget);
    target.AppendChild(method);
    AppendChild(target);
}

CXmlCall::~CXmlCall() = default;

CString CXmlCall::GetTargetName() const
{
    return CXmlElement(GetFirstElementChild("targetobject"), m_hDocument).GetName();
}

CXmlMethod CXmlCall::GetMethod() const
{
    CXmlElement target(GetFirstElementChild("targetobject"), m_hDocument);
    return CXmlMethod(target.GetFirstElementChild("method"), m_hDocument);
}
