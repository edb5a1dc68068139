// The process's xerces-c platform holds and the hardened parser factory.
#include <utils/ztxmlparser.h>
#include <utils/ztxmlmemorymanager.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/sax/DocumentHandler.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <win/utf.h>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <atomic>
#include <mutex>

using namespace xercesc;

namespace {

// Constant-initialised and never destroyed, so holds released during static
// destruction (by any library, in any order) still find them.
constinit std::mutex g_platformLock;
// Counts one hold for each ZTXmlPlatform object and one for each document in a ZTXmlDocument. It
// is read and changed only under g_platformLock.
constinit long g_nHolds = 0;

// Counts parsers and event readers constructed so far; nothing counts it down, and the SAX parser
// inside Check is not included.
constinit std::atomic<std::size_t> g_nParsers{0};
constinit std::atomic<std::size_t> g_nRefused{0};

// Takes one hold and starts xerces-c when it is the first. The lock is held across Initialize, so
// a second thread arriving meanwhile waits until the platform is usable. If Initialize throws, the
// count is still 0 and the next caller tries again.
void Acquire()
{
    std::lock_guard guard(g_platformLock);
    if (g_nHolds == 0)
        XMLPlatformUtils::Initialize(); // throws before the count changes
    ++g_nHolds;
}

// Gives back one hold and ends xerces-c with the last: from two holds, the first call leaves 1 and
// the second reaches 0 and terminates. Xerces objects that relied on the hold must be gone by
// then. A later Acquire initialises again.
void Release() noexcept
{
    std::lock_guard guard(g_platformLock);
    if (g_nHolds > 0 && --g_nHolds == 0)
        XMLPlatformUtils::Terminate();
}

std::string Utf8(const XMLCh* pText)
{
    std::string out;
    if (pText)
        utf::Utf16ToUtf8(pText, out);
    return out;
}

// Refuses every outside reference: with default resolution switched off, a
// null answer makes the parser report a fatal error instead of opening the
// file or address.
class CRefusingResolver : public EntityResolver {
public:
    InputSource* resolveEntity(const XMLCh*, const XMLCh*) override
    {
        ++g_nRefused;
        return nullptr;
    }
};

// Keeps the first error or fatal error of a parse with its position, and
// stops at a fatal one.
class CFirstError : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    // A plain error, such as a validity error, does not stop the parse: it is only noted, and
    // parse returns normally. ParseBuffer and ReadBuffer therefore look at m_text afterwards.
    void error(const SAXParseException& e) override { Note(e); }
    void fatalError(const SAXParseException& e) override
    {
        Note(e);
        throw e;
    }
    void resetErrors() override { m_text.clear(); }

    std::string m_text;

private:
    void Note(const SAXParseException& e)
    {
        if (m_text.empty()) {
            m_text = Utf8(e.getMessage()) + " (line " + std::to_string(e.getLineNumber()) + ", column " +
                     std::to_string(e.getColumnNumber()) + ")";
        }
    }
};

} // namespace

// ---- Platform ----

ZTXmlPlatform::ZTXmlPlatform()
{
    Acquire();
}

// A copy is a hold of its own, so each destructor gives back exactly the one its constructor took.
ZTXmlPlatform::ZTXmlPlatform(const ZTXmlPlatform&)
{
    Acquire();
}

ZTXmlPlatform::~ZTXmlPlatform()
{
    Release();
}

void ZTXmlPlatform::HoldForProcess()
{
    // Constructed on the first call and kept until static destruction; further calls add no hold.
    // While it lives the count stays above 0, so parsers that come and go do not start and stop
    // xerces-c each time.
    static ZTXmlPlatform hold;
}

long ZTXmlPlatform::Holds()
{
    std::lock_guard guard(g_platformLock);
    return g_nHolds;
}

void ZTXmlDocumentRelease::operator()(DOMDocument* pDoc) const noexcept
{
    if (pDoc == nullptr)
        return;
    // The document goes first: its hold may be the last one, and Release would then end xerces-c
    // while the document was still to be freed.
    pDoc->release();
    Release();
}

// Takes ownership of pDoc even when it throws, and pairs it with a platform hold, so the document
// may outlive the parser that built it. Null gives an empty handle without a hold.
ZTXmlDocument ZTXmlHoldDocument(DOMDocument* pDoc)
{
    if (pDoc == nullptr)
        return ZTXmlDocument();
    try {
        Acquire(); // already running: the document exists
    } catch (...) {
        // No handle owns the document yet, so it has to be released here before the exception goes
        // on.
        pDoc->release();
        throw;
    }
    return ZTXmlDocument(pDoc);
}

// ---- Parser ----

struct ZTXmlParser::Impl {
    // Declared first: the platform outlives the parser's own xerces objects.
    ZTXmlPlatform platform;
    // The parser's buffers and its documents take their memory from the
    // suite's manager, which keeps large blocks for the next document.
    XercesDOMParser parser{nullptr, &ZTXmlMemoryManager::Instance()};
    SecurityManager security;
    CRefusingResolver resolver;
    CFirstError firstError;
    Settings settings;
    ErrorHandler* pHandler = nullptr;

    explicit Impl(const Settings& settingsIn) : settings(settingsIn)
    {
        parser.setValidationScheme(settings.bValidate ? XercesDOMParser::Val_Always : XercesDOMParser::Val_Never);
        parser.setDoNamespaces(settings.bNamespaces);
        parser.setDoSchema(false);
        parser.setCreateEntityReferenceNodes(false);
        // Nothing outside the text is read: no outside DTD for a plain
        // parse, and every reference goes to the resolver, whose refusal is
        // final (no fallback to opening the system id).
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setEntityResolver(&resolver);
        // Caps the expansions in one parse, against entities built from entities: ten levels that
        // each name the level below twice already come to over a thousand.
        security.setEntityExpansionLimit(kEntityExpansionLimit);
        parser.setSecurityManager(&security);
        // This scanner checks well-formedness only and cannot validate, so bValidate wins when
        // both settings are on.
        if (settings.bWellFormedOnly && !settings.bValidate)
            parser.useScanner(XMLUni::fgWFXMLScanner);
    }
};

ZTXmlParser::ZTXmlParser(const Settings& settings) : m_pImpl(std::make_unique<Impl>(settings))
{
    ++g_nParsers;
}

ZTXmlParser::~ZTXmlParser() = default;

// The handler is borrowed and has to live through the parses that use it. Check reads pHandler,
// whereas Parse reports to the handler last set on the DOM parser, and ParseBuffer sets its own
// there.
void ZTXmlParser::SetErrorHandler(ErrorHandler* pHandler)
{
    m_pImpl->pHandler = pHandler;
    m_pImpl->parser.setErrorHandler(pHandler);
}

// Scans the source with a separate SAX parser that builds no tree, and tells whether a root
// element began. True does not mean free of errors: those that do not end the parse reach only the
// handler. Exceptions go to the caller.
bool ZTXmlParser::Check(InputSource& source)
{
    // Notes the root element's start and nothing else.
    class CRootSeen : public DocumentHandler {
    public:
        void characters(const XMLCh*, XMLSize_t) override {}
        void endDocument() override {}
        void endElement(const XMLCh*) override {}
        void ignorableWhitespace(const XMLCh*, XMLSize_t) override {}
        void processingInstruction(const XMLCh*, const XMLCh*) override {}
        void resetDocument() override { m_bSeen = false; }
        void setDocumentLocator(const Locator*) override {}
        void startDocument() override {}
        void startElement(const XMLCh*, AttributeList&) override { m_bSeen = true; }

        bool m_bSeen = false;
    };
    CRootSeen root;
    // The DOM parser's settings on a parser that builds nothing.
    SAXParser parser(nullptr, &ZTXmlMemoryManager::Instance());
    parser.setDocumentHandler(&root);
    parser.setValidationScheme(m_pImpl->settings.bValidate ? SAXParser::Val_Always : SAXParser::Val_Never);
    parser.setDoNamespaces(m_pImpl->settings.bNamespaces);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setEntityResolver(&m_pImpl->resolver);
    parser.setSecurityManager(&m_pImpl->security);
    parser.setErrorHandler(m_pImpl->pHandler);
    parser.parse(source);
    return root.m_bSeen;
}

void ZTXmlParser::Parse(InputSource& source)
{
    m_pImpl->parser.parse(source);
}

// adoptDocument makes the parser give up ownership, and the added hold lets the handle outlast
// this object. Adopt once for each parse, since every handle releases its document.
ZTXmlDocument ZTXmlParser::AdoptDocument()
{
    return ZTXmlHoldDocument(m_pImpl->parser.adoptDocument());
}

// Returns an empty handle on failure, with the reason in pError, which may be null; exceptions
// from parsing end here. The noted error is cleared and the document pool emptied, so one parser
// can serve many buffers.
ZTXmlDocument ZTXmlParser::ParseBuffer(std::string_view text, const char* pszBufferId, std::string* pError)
{
    auto fail = [&](std::string why) {
        if (pError != nullptr)
            *pError = std::move(why);
        m_pImpl->parser.resetDocumentPool();
        return ZTXmlDocument();
    };
    if (pError != nullptr)
        pError->clear();
    XercesDOMParser& parser = m_pImpl->parser;
    CFirstError& errors = m_pImpl->firstError;
    errors.m_text.clear();
    parser.setErrorHandler(&errors);
    // The bytes are not copied (false: the source does not own them), so text must stay valid
    // until the parse ends. Its length is passed along, so it needs no terminating NUL.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                             pszBufferId != nullptr ? pszBufferId : "XML Data", false);
    try {
        parser.parse(source);
    } catch (const SAXParseException&) {
        return fail(errors.m_text.empty() ? "the document does not parse" : errors.m_text);
    } catch (const XMLException& e) {
        return fail(Utf8(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        return fail("out of memory");
    } catch (const DOMException& e) {
        return fail(Utf8(e.getMessage()));
    } catch (...) {
        return fail("the document does not parse");
    }
    // The parse ran to its end, but a non-fatal error may have been noted; such a document is
    // rejected too.
    if (!errors.m_text.empty())
        return fail(errors.m_text);
    ZTXmlDocument doc = AdoptDocument();
    // Only after the adoption: the reset frees the documents the parser still owns, and doc is no
    // longer one of them.
    parser.resetDocumentPool();
    if (!doc || doc->getDocumentElement() == nullptr)
        return fail("the document has no document element");
    return doc;
}

// ---- Event reader ----

namespace {

// Passes every event on and notes whether the root element began.
class CRootNoting : public ContentHandler {
public:
    ContentHandler* m_pTarget = nullptr;
    bool m_bRoot = false;

    void characters(const XMLCh* const p, const XMLSize_t n) override { m_pTarget->characters(p, n); }
    void endDocument() override { m_pTarget->endDocument(); }
    void endElement(const XMLCh* const uri, const XMLCh* const local, const XMLCh* const qname) override
    {
        m_pTarget->endElement(uri, local, qname);
    }
    void ignorableWhitespace(const XMLCh* const p, const XMLSize_t n) override { m_pTarget->ignorableWhitespace(p, n); }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        m_pTarget->processingInstruction(target, data);
    }
    void setDocumentLocator(const Locator* const pLocator) override { m_pTarget->setDocumentLocator(pLocator); }
    void startDocument() override
    {
        m_bRoot = false;
        m_pTarget->startDocument();
    }
    void startElement(const XMLCh* const uri, const XMLCh* const local, const XMLCh* const qname,
                      const Attributes& attrs) override
    {
        m_bRoot = true;
        m_pTarget->startElement(uri, local, qname, attrs);
    }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override
    {
        m_pTarget->startPrefixMapping(prefix, uri);
    }
    void endPrefixMapping(const XMLCh* const prefix) override { m_pTarget->endPrefixMapping(prefix); }
    void skippedEntity(const XMLCh* const name) override { m_pTarget->skippedEntity(name); }
};

// Notes a declaration of an XML version other than 1.0 and 1.1, which the
// scanner reads on but a DOM document refuses to take.
class CVersionCheck : public XMLDocumentHandler {
public:
    bool m_bRefused = false;

    void XMLDecl(const XMLCh* const version, const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        // A missing or empty version passes, as do 1.0 and 1.1, while 1.2 sets the flag. The parse
        // itself goes on to the end.
        if (version != nullptr && *version != 0 && !XMLString::equals(version, XMLUni::fgVersion1_0) &&
            !XMLString::equals(version, XMLUni::fgVersion1_1))
            m_bRefused = true;
    }
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override { m_bRefused = false; }
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>&,
                      const XMLSize_t, const bool, const bool) override
    {}
    void startEntityReference(const XMLEntityDecl&) override {}
};

} // namespace

struct ZTXmlEventReader::Impl {
    ZTXmlPlatform platform; // first: outlives the reader
    std::unique_ptr<SAX2XMLReader> pReader;
    SecurityManager security;
    CRefusingResolver resolver;
    CFirstError firstError;
    CRootNoting root;
    CVersionCheck version;

    explicit Impl(const ZTXmlParser::Settings& settings)
        : pReader(XMLReaderFactory::createXMLReader(&ZTXmlMemoryManager::Instance()))
    {
        SAX2XMLReader& r = *pReader;
        // The scanner first: a new scanner takes over the old one's settings.
        if (settings.bWellFormedOnly && !settings.bValidate)
            r.setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
        r.setFeature(XMLUni::fgSAX2CoreValidation, settings.bValidate);
        r.setFeature(XMLUni::fgXercesDynamic, false);
        r.setFeature(XMLUni::fgSAX2CoreNameSpaces, settings.bNamespaces);
        // The DOM keeps xmlns attributes as attributes: so do the events.
        r.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
        r.setFeature(XMLUni::fgXercesSchema, false);
        // Xerces ignores this setting while validating; an outside DTD is then asked of the
        // resolver, which refuses it.
        r.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        r.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        r.setEntityResolver(&resolver);
        security.setEntityExpansionLimit(ZTXmlParser::kEntityExpansionLimit);
        r.setProperty(XMLUni::fgXercesSecurityManager, &security);
        r.setErrorHandler(&firstError);
        r.setContentHandler(&root);
        // ContentHandler has no event for the XML declaration, so the version check listens as an
        // additional handler.
        r.installAdvDocHandler(&version);
    }
};

ZTXmlEventReader::ZTXmlEventReader(const ZTXmlParser::Settings& settings) : m_pImpl(std::make_unique<Impl>(settings))
{
    ++g_nParsers;
}

ZTXmlEventReader::~ZTXmlEventReader() = default;

// Events go out while the text is read, so false can follow after content has seen part or even
// all of the document, and the caller has to discard what it collected. An exception thrown by
// content is caught here as well and becomes a false result.
bool ZTXmlEventReader::ReadBuffer(std::string_view text, const char* pszBufferId, ContentHandler& content,
                                  LexicalHandler* pLexical, std::string* pError)
{
    auto fail = [&](std::string why) {
        if (pError != nullptr)
            *pError = std::move(why);
        return false;
    };
    if (pError != nullptr)
        pError->clear();
    Impl& impl = *m_pImpl;
    impl.firstError.m_text.clear();
    impl.root.m_pTarget = &content;
    impl.root.m_bRoot = false;
    // Set on every call, so null also removes the handler of the previous read.
    impl.pReader->setLexicalHandler(pLexical);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                             pszBufferId != nullptr ? pszBufferId : "XML Data", false);
    try {
        impl.pReader->parse(source);
    } catch (const SAXParseException&) {
        return fail(impl.firstError.m_text.empty() ? "the document does not parse" : impl.firstError.m_text);
    } catch (const XMLException& e) {
        return fail(Utf8(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        return fail("out of memory");
    } catch (...) {
        return fail("the document does not parse");
    }
    if (!impl.firstError.m_text.empty())
        return fail(impl.firstError.m_text);
    // The flag is set at the declaration but looked at only now, after the events have gone out.
    if (impl.version.m_bRefused)
        return fail("the XML version is not supported");
    if (!impl.root.m_bRoot)
        return fail("the document has no document element");
    return true;
}

ZTXmlParser::Stats ZTXmlParser::GetStats()
{
    return Stats{g_nParsers.load(), g_nRefused.load()};
}
