// CXmlElement over the xerces DOM.
#include <rzmi/xmlelement.h>

#include "xmlbackend.h"

#include <utils/base64.h>
#include <utils/ztdomdocbase.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace rzmi_xml;

IMPLEMENT_DYNAMIC(CXmlElement, CObject)

namespace {

CString Str(const std::string& s)
{
    return CString(s);
}

bool TagMatches(const x::DOMElement* e, LPCSTR tag, LPCSTR name)
{
    if (tag) {
        std::string full = FromX(e->getTagName());
        if (CXmlElement::getNameNoNS(full.c_str()) != CString(tag))
            return false;
    }
    if (name) {
        std::u16string attr = ToX("name");
        if (FromX(e->getAttribute(attr.c_str())) != name)
            return false;
    }
    return true;
}

x::DOMElement* FirstMatching(x::DOMNode* from, LPCSTR tag, LPCSTR name)
{
    for (x::DOMNode* n = from; n; n = n->getNextSibling()) {
        if (n->getNodeType() != x::DOMNode::ELEMENT_NODE)
            continue;
        auto* e = static_cast<x::DOMElement*>(n);
        if (TagMatches(e, tag, name))
            return e;
    }
    return nullptr;
}

} // namespace

CXmlElement::CXmlElement() : CXmlElement("empty") {}

CXmlElement::CXmlElement(LPCSTR lpszTag) : m_hDocument(NewDocument(lpszTag ? lpszTag : "empty"))
{
    m_pElement = m_hDocument->getDocumentElement();
}

CXmlElement::CXmlElement(RZmiDOMElement* pElement, DocumentHandle hDocument)
    : m_hDocument(std::move(hDocument)),
      m_pElement(pElement)
{}

CXmlElement::CXmlElement(const CXmlElement& other)
    : CObject(),
      m_hDocument(other.m_hDocument),
      m_pElement(other.m_pElement)
{}

CXmlElement& CXmlElement::operator=(const CXmlElement& other)
{
    m_hDocument = other.m_hDocument;
    m_pElement = other.m_pElement;
    return *this;
}

CXmlElement::~CXmlElement() = default;

BOOL CXmlElement::Parse(LPCSTR lpszText)
{
    return Parse(lpszText ? lpszText : "", lpszText ? std::strlen(lpszText) : 0);
}

BOOL CXmlElement::Parse(const char* pText, size_t nLength)
{
    DocHandle doc = ParseDocument(pText, nLength);
    m_hDocument = doc;
    m_pElement = doc ? doc->getDocumentElement() : nullptr;
    return m_pElement != nullptr;
}

CString CXmlElement::ToString() const
{
    std::string out(kDeclaration);
    if (m_pElement) {
        int length = 0;
        if (char* text = PrintDOMTree(*m_pElement, length)) {
            out.append(text, static_cast<size_t>(length));
            std::free(text);
        }
    }
    return Str(out);
}

void CXmlElement::SetAttribute(LPCSTR lpszName, LPCSTR lpszValue)
{
    if (!m_pElement || !lpszName)
        return;
    m_pElement->setAttribute(ToX(lpszName).c_str(), ToX(lpszValue ? lpszValue : "").c_str());
}

CString CXmlElement::GetAttribute(LPCSTR lpszName) const
{
    if (!m_pElement || !lpszName)
        return {};
    return Str(FromX(m_pElement->getAttribute(ToX(lpszName).c_str())));
}

void CXmlElement::SetName(LPCSTR lpszName)
{
    SetAttribute("name", lpszName);
}

CString CXmlElement::GetName() const
{
    return GetAttribute("name");
}

CString CXmlElement::GetTagName() const
{
    if (!m_pElement)
        return {};
    return getNameNoNS(FromX(m_pElement->getTagName()).c_str());
}

CString CXmlElement::GetQualifiedTagName() const
{
    if (!m_pElement)
        return {};
    return Str(FromX(m_pElement->getTagName()));
}

CString CXmlElement::GetElementValue() const
{
    if (!m_pElement)
        return {};
    for (x::DOMNode* n = m_pElement->getFirstChild(); n; n = n->getNextSibling()) {
        auto type = n->getNodeType();
        if (type == x::DOMNode::TEXT_NODE || type == x::DOMNode::CDATA_SECTION_NODE) {
            CString value = Str(FromX(n->getNodeValue()));
            value.Trim(" ");
            return value;
        }
    }
    return {};
}

void CXmlElement::SetElementValue(LPCSTR lpszText, BOOL bAsCData)
{
    if (!m_pElement || !lpszText || !*lpszText)
        return;
    x::DOMNode* firstText = nullptr;
    x::DOMNode* lastCData = nullptr;
    for (x::DOMNode* n = m_pElement->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == x::DOMNode::TEXT_NODE && !firstText)
            firstText = n;
        else if (n->getNodeType() == x::DOMNode::CDATA_SECTION_NODE)
            lastCData = n;
    }
    for (x::DOMNode* n : {firstText, lastCData})
        if (n)
            m_pElement->removeChild(n)->release();
    x::DOMDocument* doc = m_pElement->getOwnerDocument();
    std::u16string text = ToX(lpszText);
    if (bAsCData)
        m_pElement->appendChild(doc->createCDATASection(text.c_str()));
    else
        m_pElement->appendChild(doc->createTextNode(text.c_str()));
}

void CXmlElement::SetAndEncodeElementValue(const BYTE* pBytes, DWORD nLength)
{
    if (!pBytes)
        return;
    // Base64 needs 4 characters per 3 bytes and a terminator.
    std::vector<char> text(static_cast<size_t>(nLength) / 3 * 4 + 8);
    if (Base64EncodeA(pBytes, nLength, text.data(), static_cast<DWORD>(text.size())))
        SetElementValue(text.data());
}

DWORD CXmlElement::GetDecodedValue(BYTE*& pBytes) const
{
    pBytes = nullptr;
    CString text = GetElementValue();
    DWORD capacity = static_cast<DWORD>(text.GetLength() / 4 * 3 + 11);
    auto* buffer = new BYTE[capacity]();
    DWORD count = capacity;
    if (text.IsEmpty() || !Base64DecodeA(text, buffer, &count)) {
        delete[] buffer;
        return 0;
    }
    pBytes = buffer;
    return count;
}

CString CXmlElement::GetDecodedValue() const
{
    BYTE* bytes = nullptr;
    DWORD count = GetDecodedValue(bytes);
    CString result(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
    delete[] bytes;
    return result;
}

RZmiDOMElement* CXmlElement::GetFirstElementChild(LPCSTR lpszTag, LPCSTR lpszName) const
{
    if (!m_pElement)
        return nullptr;
    return FirstMatching(m_pElement->getFirstChild(), lpszTag, lpszName);
}

RZmiDOMElement* CXmlElement::GetNextElementChild(RZmiDOMElement* pAfter, LPCSTR lpszTag, LPCSTR lpszName) const
{
    if (!pAfter)
        return nullptr;
    return FirstMatching(pAfter->getNextSibling(), lpszTag, lpszName);
}

CString CXmlElement::getNameNoNS(LPCSTR lpszName)
{
    if (!lpszName)
        return {};
    const char* colon = std::strchr(lpszName, ':');
    if (colon && colon != lpszName)
        return CString(colon + 1);
    return CString(lpszName);
}

void CXmlElement::AppendChild(const CXmlElement& element)
{
    ImportAndAppend(element);
}

void CXmlElement::ImportAndAppendAsElement(const CXmlElement& element)
{
    ImportAndAppend(element);
}

void CXmlElement::ImportAndAppend(const CXmlElement& element)
{
    if (!m_pElement || !element.m_pElement)
        return;
    x::DOMNode* copy = m_pElement->getOwnerDocument()->importNode(element.m_pElement, true);
    m_pElement->appendChild(copy);
}

void CXmlElement::Clean()
{
    if (!m_pElement)
        return;
    while (x::DOMNode* child = m_pElement->getFirstChild())
        m_pElement->removeChild(child)->release();
}

void CXmlElement::Attach(RZmiDOMElement* pElement, DocumentHandle hDocument)
{
    m_hDocument = std::move(hDocument);
    m_pElement = pElement;
}
