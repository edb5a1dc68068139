// The one XML parser policy of the suite: one owner of xerces-c's start and
// end for the whole process, and one factory of parsers hardened for text
// from outside. Every library that reads XML (the document base, the
// protocol layer's server XML, RZmi's messages) parses through ZTXmlParser.
#pragma once

#include <utilscore/utilscore_export.h>

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class ContentHandler;
class DOMDocument;
class ErrorHandler;
class InputSource;
class LexicalHandler;
XERCES_CPP_NAMESPACE_END

// A hold on the xerces-c platform. The first hold in the process starts
// xerces (XMLPlatformUtils::Initialize, which may throw XMLException); the
// last one to go stops it. Holds are counted under a lock, so libraries and
// threads share one start. Every parser and every document made here holds
// the platform itself, so xerces never stops under a live DOM object,
// whatever order libraries release theirs in at process end.
class UTILSCORE_EXPORT ZTXmlPlatform {
public:
    ZTXmlPlatform();
    ZTXmlPlatform(const ZTXmlPlatform&);
    ZTXmlPlatform& operator=(const ZTXmlPlatform&) = default;
    ~ZTXmlPlatform();

    // Keeps the platform running until static destruction at process end;
    // for callers that use xerces outside a parser or document (the DOM
    // implementation registry). Cheap after the first call.
    static void HoldForProcess();
    // Holds now (tests).
    static long Holds();
};

// Releases a document made by xerces, then the document's hold on the platform.
struct UTILSCORE_EXPORT ZTXmlDocumentRelease {
    void operator()(xercesc::DOMDocument* pDoc) const noexcept;
};
using ZTXmlDocument = std::unique_ptr<xercesc::DOMDocument, ZTXmlDocumentRelease>;

// Takes ownership of a document xerces made (a parser's, or one from
// DOMImplementation::createDocument) and holds the platform for it.
UTILSCORE_EXPORT ZTXmlDocument ZTXmlHoldDocument(xercesc::DOMDocument* pDoc);

// A DOM parser with the suite's settings for XML from outside: nothing named
// by a document (DTD, external entity) is ever opened, on disk or on the
// network: every such reference is refused and the parse fails with a
// fatal error ("unable to open ...").
// Entity expansion is bounded, namespaces and validation as asked. One
// thread uses a parser at a time; a parser may be reused.
class UTILSCORE_EXPORT ZTXmlParser {
public:
    // Entity expansions one document may cause. The suite's documents and
    // messages use none of their own; each expansion costs the parser a
    // reader with large buffers, so a hostile document cannot ask for many.
    static constexpr std::size_t kEntityExpansionLimit = 1000;

    struct Settings {
        bool bValidate = false; // validate against the document's DTD (never for network input)
        bool bNamespaces = false;
        // Well-formedness alone, through xerces' lighter scanner, which
        // skips a document type declaration unread (no entity beyond the
        // predefined five, nothing for the resolver to refuse). Only for
        // texts without one: a caller sends those to a full parser so
        // that every reader refuses the same hostile texts. For small
        // network messages, whose parse the full scanner's set-up outweighs.
        bool bWellFormedOnly = false;
    };

    explicit ZTXmlParser(const Settings& settings);
    ZTXmlParser(const ZTXmlParser&) = delete;
    ZTXmlParser& operator=(const ZTXmlParser&) = delete;
    ~ZTXmlParser();

    // Where warnings and errors go for Parse (null: nowhere; then a fatal
    // error is thrown as SAXParseException).
    void SetErrorHandler(xercesc::ErrorHandler* pHandler);
    // Parses source. xerces' exceptions (SAXParseException, XMLException,
    // OutOfMemoryException, DOMException) reach the caller.
    void Parse(xercesc::InputSource& source);
    // The last parse's document (null when none), now the caller's.
    ZTXmlDocument AdoptDocument();
    // Reads source as Parse does (the same settings, refusals and error
    // handler) without building a document: for a check alone, such as a
    // validating read-back of a file just written. The same exceptions.
    // True when the text's root element began (what the document of Parse
    // would have as its document element, even when a later error stopped
    // the read).
    bool Check(xercesc::InputSource& source);

    // Parses text from memory for callers that only need success or failure:
    // any error (not only a fatal one) fails. The document with a root
    // element, or null with *pError (when given) saying why, with line and
    // column. Never throws. pszBufferId names the text in messages. Uses an
    // error handler of its own in place of SetErrorHandler's.
    ZTXmlDocument ParseBuffer(std::string_view text, const char* pszBufferId, std::string* pError = nullptr);

    // Counts since the process started, for tests that check a caller's
    // parse went through this factory.
    struct Stats {
        std::size_t nParsers = 0; // parsers made
        std::size_t nRefused = 0; // outside references refused
    };
    static Stats GetStats();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// A SAX2 reader with ZTXmlParser's settings and refusals, for callers that
// build a tree of their own from the events instead of a DOM document: the
// same scanners (the lighter one for bWellFormedOnly), no validation, no DTD
// or external entity opened, the same bound on entity expansion. Namespace
// declarations are reported as attributes, as the DOM keeps them. One thread
// uses a reader at a time; a reader may be reused.
class UTILSCORE_EXPORT ZTXmlEventReader {
public:
    explicit ZTXmlEventReader(const ZTXmlParser::Settings& settings);
    ZTXmlEventReader(const ZTXmlEventReader&) = delete;
    ZTXmlEventReader& operator=(const ZTXmlEventReader&) = delete;
    ~ZTXmlEventReader();

    // Reads text from memory, giving its events to content (and comments and
    // CDATA boundaries to pLexical when given). As ZTXmlParser::ParseBuffer,
    // any error fails, and so does a text without a root element: false with
    // *pError (when given) saying why. Never throws; an exception a handler
    // throws fails the read.
    bool ReadBuffer(std::string_view text, const char* pszBufferId, xercesc::ContentHandler& content,
                    xercesc::LexicalHandler* pLexical, std::string* pError = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
