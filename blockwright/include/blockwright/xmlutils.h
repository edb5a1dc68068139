// The thin layer through which Blockwright reads and writes XML: a parser
// that keeps the documents it made, an error handler that counts, printing
// to standard output, a file or a string, and two owning transcoders.
// Parsing goes through the suite's parser policy (ZTXmlParser): nothing a
// document names outside itself is opened.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMNode;
class SAXParseException;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

// A native (code page) string transcoded to the parser's 16-bit form, owned.
class BLOCKWRIGHT_EXPORT Str2X {
public:
    explicit Str2X(const char* pszText);
    Str2X(const Str2X&) = delete;
    Str2X& operator=(const Str2X&) = delete;
    // Null for a null native string.
    const XMLCh* unicodeForm() const { return m_bNull ? nullptr : m_text.c_str(); }

private:
    std::u16string m_text;
    bool m_bNull;
};

// A 16-bit string transcoded to the native code page, owned.
class BLOCKWRIGHT_EXPORT X2Str {
public:
    explicit X2Str(const XMLCh* pszText);
    X2Str(const X2Str&) = delete;
    X2Str& operator=(const X2Str&) = delete;
    const char* localForm() const { return m_text.GetString(); }

private:
    CString m_text;
};

// Counts errors and fatal errors of a parse; warnings are only traced.
class BLOCKWRIGHT_EXPORT CSimpleErrorHandler : public xercesc::ErrorHandler {
public:
    static const char* const className;

    ~CSimpleErrorHandler() override = default;
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    void resetErrors() override { m_nErrors = 0; }
    int GetErrorCount() const { return m_nErrors; }

private:
    int m_nErrors = 0;
};

// A namespace-aware parser whose documents (and those it creates) stay valid
// until the XmlUtils object is destroyed (also across later parses); callers
// never release them.
// A document that declares a document type is validated against its own
// internal subset; one that does not is not validated.
class BLOCKWRIGHT_EXPORT XmlUtils {
public:
    XmlUtils();
    XmlUtils(const XmlUtils&) = delete;
    XmlUtils& operator=(const XmlUtils&) = delete;
    ~XmlUtils();

    // Null when the file cannot be read or does not parse without errors.
    xercesc::DOMDocument* GetDocumentFromFile(const CString& strPath);
    // A text without its own "<?xml" declaration is taken as native text and
    // parsed as UTF-8 behind a declaration; one with a declaration is parsed
    // as its declaration says. Null when it does not parse without errors.
    xercesc::DOMDocument* GetDocumentFromStr(const CString& strText);
    // Errors of the last parse.
    int GetErrorCount() const;
    // A new document, kept like the parsed ones: empty (no root) for a null
    // name, else with a root element of that name in no namespace.
    xercesc::DOMDocument* CreateDocument(const char* pszRootName = nullptr);

    // Print a node with CR LF line ends; false (after a trace) on failure.
    static bool PrintOut(const xercesc::DOMNode* pNode);
    static bool PrintToFile(const xercesc::DOMNode* pNode, const CString& strPath);
    static bool PrintToString(const xercesc::DOMNode* pNode, CString& strText, bool bPrettyPrint);

private:
    xercesc::DOMDocument* Parse(const std::string& bytes, const char* pszOperation);

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace blockwright
