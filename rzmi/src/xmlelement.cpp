// CXmlElement over the library's element tree.
#include <rzmi/xmlelement.h>

#include "xmlbackend.h"

#include <utils/base64.h>

#include <cstring>
#include <string>
#include <vector>

using namespace rzmi_xml;

// Wraps one element of an XML tree so that callers can read, change, search, parse and print it.
// The state is a document handle and a raw pointer to an element in that document, and the two
// have to be replaced together. Constructors and Parse set the pair, while copies share it, so two
// wrappers can edit the same element. Without an element, getters return empty values and setters
// do nothing. Moving content between documents goes through ImportAndAppend, which imports the
// nodes before linking them. Child searches all end in FirstMatching.
IMPLEMENT_DYNAMIC(CXmlElement, CObject)

namespace {

// A null tag or name matches everything. The element's prefix is cut before the comparison, so
// "x:parameter" matches the tag "parameter". A missing "name" attribute counts as an empty one, so
// searching for the name "" also finds elements that have none.
bool TagMatches(const XmlNode& e, LPCSTR tag, LPCSTR name)
{
    if (tag) {
        // The tag without its prefix, as getNameNoNS cuts it.
        std::string_view full(e.name);
        const size_t colon = full.find(':');
        // A colon in first position is not a prefix separator, so ":a" stays ":a".
        if (colon != std::string_view::npos && colon != 0)
            full.remove_prefix(colon + 1);
        if (full != tag)
            return false;
    }
    if (name) {
        const std::string* value = e.FindAttribute("name");
        if ((value ? std::string_view(*value) : std::string_view()) != name)
            return false;
    }
    return true;
}

// Tests the starting node itself and then its following siblings, without descending. Callers
// therefore pass a first child, or the sibling after the last hit.
XmlNode* FirstMatching(XmlNode* from, LPCSTR tag, LPCSTR name)
{
    for (XmlNode* n = from; n; n = n->next)
        if (n->IsElement() && TagMatches(*n, tag, name))
            return n;
    return nullptr;
}

} // namespace

CXmlElement::CXmlElement() : CXmlElement("empty") {}

CXmlElement::CXmlElement(LPCSTR lpszTag) : m_hDocument(NewDocument(lpszTag ? lpszTag : "empty"))
{
    m_pElement = m_hDocument->m_pRoot;
}

// Wraps an element that already exists. The pointer is not checked, and it has to belong to the
// document whose handle is given.
CXmlElement::CXmlElement(RZmiDOMElement* pElement, DocumentHandle hDocument)
    : m_hDocument(std::move(hDocument)),
      m_pElement(pElement)
{}

// Copies the handle and the pointer, not the tree: a change made through the copy shows in the
// original.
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

// The old document and element are let go even when parsing fails. After a failure the element is
// null, so later getters return empty values rather than the previous content.
BOOL CXmlElement::Parse(const char* pText, size_t nLength)
{
    m_hDocument = ParseDocument(pText ? pText : "", pText ? nLength : 0);
    m_pElement = m_hDocument ? m_hDocument->m_pRoot : nullptr;
    return m_pElement != nullptr;
}

CString CXmlElement::ToString() const
{
    std::string out;
    out.reserve(256);
    out.append(kDeclaration);
    if (m_pElement)
        Print(*m_pElement, out);
    return CString(out);
}

void CXmlElement::SetAttribute(LPCSTR lpszName, LPCSTR lpszValue)
{
    if (!m_pElement || !lpszName)
        return;
    m_pElement->SetAttribute(StoredText(lpszName), StoredText(lpszValue ? lpszValue : ""));
}

CString CXmlElement::GetAttribute(LPCSTR lpszName) const
{
    if (!m_pElement || !lpszName)
        return {};
    const std::string* value = m_pElement->FindAttribute(lpszName);
    return value ? CString(*value) : CString();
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
    return getNameNoNS(m_pElement->name.c_str());
}

CString CXmlElement::GetQualifiedTagName() const
{
    if (!m_pElement)
        return {};
    return CString(m_pElement->name);
}

// Takes the first text or CDATA child in document order and looks no further, even if that one
// holds only spaces. Spaces alone are trimmed; tabs and line breaks stay. For "  42 " begin is 2
// and end is 3, giving a length of 2.
CString CXmlElement::GetElementValue() const
{
    if (!m_pElement)
        return {};
    for (const XmlNode* n = m_pElement->first; n; n = n->next) {
        if (n->kind == NodeKind::Text || n->kind == NodeKind::CData) {
            const std::string& text = n->value;
            const size_t begin = text.find_first_not_of(' ');
            if (begin == std::string::npos)
                return {};
            const size_t end = text.find_last_not_of(' ');
            return CString(text.data() + begin, static_cast<int>(end + 1 - begin));
        }
    }
    return {};
}

// A null or empty text changes nothing, so this call cannot be used to clear a value.
void CXmlElement::SetElementValue(LPCSTR lpszText, BOOL bAsCData)
{
    if (!m_pElement || !lpszText || !*lpszText)
        return;
    XmlNode* firstText = nullptr;
    XmlNode* lastCData = nullptr;
    for (XmlNode* n = m_pElement->first; n; n = n->next) {
        if (n->kind == NodeKind::Text && !firstText)
            firstText = n;
        else if (n->kind == NodeKind::CData)
            lastCData = n;
    }
    // Removal waits until the walk is over, because the walk reads the next pointer of each node
    // it visits. The new node then goes behind the remaining children.
    for (XmlNode* n : {firstText, lastCData})
        if (n)
            m_pElement->Remove(n);
    XmlNode* text = m_pElement->owner->NewNode(bAsCData ? NodeKind::CData : NodeKind::Text);
    text->value = StoredText(lpszText);
    m_pElement->Append(text);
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

// On success the caller owns the buffer and frees it with delete[]. On empty or undecodable text
// the pointer is null and the result 0.
DWORD CXmlElement::GetDecodedValue(BYTE*& pBytes) const
{
    pBytes = nullptr;
    CString text = GetElementValue();
    // Four characters decode to at most 3 bytes, and the 11 extra cover a partial last group: 8
    // characters give 17 bytes of room for at most 6 decoded. The count passes this capacity in
    // and brings the decoded length out.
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
    return FirstMatching(m_pElement->first, lpszTag, lpszName);
}

RZmiDOMElement* CXmlElement::GetNextElementChild(RZmiDOMElement* pAfter, LPCSTR lpszTag, LPCSTR lpszName) const
{
    if (!pAfter)
        return nullptr;
    return FirstMatching(pAfter->next, lpszTag, lpszName);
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

// The other element is imported into this element's document first, since the node linked here
// must belong to the same document. The source keeps its own tree.
void CXmlElement::ImportAndAppend(const CXmlElement& element)
{
    if (!m_pElement || !element.m_pElement)
        return;
    m_pElement->Append(m_pElement->owner->Import(*element.m_pElement));
}

void CXmlElement::Clean()
{
    if (!m_pElement)
        return;
    m_pElement->RemoveChildren();
}

void CXmlElement::Attach(RZmiDOMElement* pElement, DocumentHandle hDocument)
{
    m_hDocument = std::move(hDocument);
    m_pElement = pElement;
}
