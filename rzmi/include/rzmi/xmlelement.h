// CXmlElement: one element of an XML message together with the document that
// owns it. Copies share the element and the document; the document lives as
// long as any element object refers to it.
#pragma once

#include <rzmi/rzmi_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

#include <cstddef>
#include <memory>

// The library's own element tree (src/xmlbackend.h): a document owns its
// nodes; outside the library its elements are handles for CXmlElement.
namespace rzmi_xml {
class XmlDocument;
struct XmlNode;
} // namespace rzmi_xml

using RZmiDOMDocument = rzmi_xml::XmlDocument;
using RZmiDOMElement = rzmi_xml::XmlNode;

class RZMI_EXPORT CXmlElement : public CObject {
    DECLARE_DYNAMIC(CXmlElement)
public:
    using DocumentHandle = std::shared_ptr<RZmiDOMDocument>;

    // A new document whose root is an element "empty".
    CXmlElement();
    // A new document whose root is an element with this tag.
    explicit CXmlElement(LPCSTR lpszTag);
    // Wraps an element of the document held by hDocument.
    CXmlElement(RZmiDOMElement* pElement, DocumentHandle hDocument);
    CXmlElement(const CXmlElement& other);
    CXmlElement& operator=(const CXmlElement& other);
    ~CXmlElement() override;

    // Parses a message body; its root element becomes the wrapped element.
    // Never throws: text that is not well-formed leaves a null element.
    BOOL Parse(LPCSTR lpszText);
    virtual BOOL Parse(const char* pText, size_t nLength);

    // The XML declaration, CR LF, and the element tree as UTF-8 text.
    virtual CString ToString() const;

    void SetAttribute(LPCSTR lpszName, LPCSTR lpszValue);
    // The attribute's value; empty when absent.
    CString GetAttribute(LPCSTR lpszName) const;
    // The attribute "name".
    void SetName(LPCSTR lpszName);
    CString GetName() const;
    // The tag without a namespace prefix.
    CString GetTagName() const;
    // The tag as it stands, prefix included: what a message's root is checked
    // against ("x:call" is not "call").
    CString GetQualifiedTagName() const;

    // The first text or CDATA child with blanks trimmed at both ends.
    CString GetElementValue() const;
    // Replaces the element's text (an empty text changes nothing).
    void SetElementValue(LPCSTR lpszText, BOOL bAsCData = FALSE);
    // Stores bytes as their Base64 text.
    void SetAndEncodeElementValue(const BYTE* pBytes, DWORD nLength);
    // Decodes the Base64 text into a new zeroed buffer (the caller frees it with
    // delete[]) and returns the decoded count; 0 and a null buffer on failure.
    DWORD GetDecodedValue(BYTE*& pBytes) const;
    CString GetDecodedValue() const;

    // The first child element (or the first sibling after pAfter) whose tag
    // without prefix is lpszTag (any tag when null) and, when lpszName is given,
    // whose attribute "name" equals it; null when none.
    RZmiDOMElement* GetFirstElementChild(LPCSTR lpszTag = nullptr, LPCSTR lpszName = nullptr) const;
    RZmiDOMElement* GetNextElementChild(RZmiDOMElement* pAfter, LPCSTR lpszTag = nullptr,
                                        LPCSTR lpszName = nullptr) const;
    // The part after the first ':' unless the ':' comes first.
    static CString getNameNoNS(LPCSTR lpszName);

    // Appends a deep copy of another element (of any document).
    void AppendChild(const CXmlElement& element);
    void ImportAndAppend(const CXmlElement& element);
    void ImportAndAppendAsElement(const CXmlElement& element);
    // Removes every child.
    void Clean();
    // Wraps another element of the document held by hDocument.
    void Attach(RZmiDOMElement* pElement, DocumentHandle hDocument);

    RZmiDOMElement* GetElement() const { return m_pElement; }
    const DocumentHandle& GetDocument() const { return m_hDocument; }
    // Compares with another element or with null through this conversion.
    operator RZmiDOMElement*() const { return m_pElement; }
    RZmiDOMElement* operator->() const { return m_pElement; }
    bool IsNull() const { return m_pElement == nullptr; }

protected:
    DocumentHandle m_hDocument;
    RZmiDOMElement* m_pElement = nullptr;
};
