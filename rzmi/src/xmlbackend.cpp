// Parser platform and safe parsing over xerces-c.
#include "xmlbackend.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>
#include <vector>

namespace rzmi_xml {

namespace {

// Keeps the parser platform running from the first use until the library unloads.
struct Platform {
    Platform() { x::XMLPlatformUtils::Initialize(); }
    ~Platform() { x::XMLPlatformUtils::Terminate(); }
};

// Entity expansions a message may cause; messages carry none of their own.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

// Notes that errors occurred and stops at the first fatal one.
class QuietErrors : public x::HandlerBase {
public:
    void warning(const x::SAXParseException&) override {}
    void error(const x::SAXParseException&) override { sawErrors = true; }
    void fatalError(const x::SAXParseException& e) override
    {
        sawErrors = true;
        throw e;
    }
    bool sawErrors = false;
};

// Resolves no external entity or DTD; with default resolution switched off
// the parser then opens no file or network resource for a message.
class NoExternalEntities : public x::EntityResolver {
public:
    x::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override { return nullptr; }
};

} // namespace

void EnsureStarted()
{
    static Platform platform;
}

std::u16string ToX(std::string_view utf8)
{
    EnsureStarted();
    if (utf8.empty())
        return {};
    x::TranscodeFromStr t(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(), "UTF-8");
    return std::u16string(t.str(), t.length());
}

std::string FromX(const XMLCh* text)
{
    if (!text || !*text)
        return {};
    EnsureStarted();
    x::TranscodeToStr t(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(t.str()), t.length());
}

DocHandle NewDocument(std::string_view rootTag)
{
    EnsureStarted();
    static const XMLCh core[] = {u'C', u'o', u'r', u'e', 0};
    x::DOMImplementation* impl = x::DOMImplementationRegistry::getDOMImplementation(core);
    std::u16string tag = ToX(rootTag);
    x::DOMDocument* doc = impl->createDocument(nullptr, tag.c_str(), nullptr);
    return DocHandle(doc, [](x::DOMDocument* d) { d->release(); });
}

namespace {

// A parser with the settings for network input. Making one costs more than a
// small message's parse, so parsers are kept in a pool and reused, one user
// at a time.
struct SafeParser {
    x::XercesDOMParser parser;
    NoExternalEntities resolver;
    x::SecurityManager security;
    QuietErrors errors;

    SafeParser()
    {
        parser.setValidationScheme(x::XercesDOMParser::Val_Never);
        parser.setDoNamespaces(true);
        parser.setDoSchema(false);
        parser.setLoadExternalDTD(false);
        parser.setSkipDTDValidation(true);
        parser.setDisableDefaultEntityResolution(true);
        parser.setCreateEntityReferenceNodes(false);
        parser.setEntityResolver(&resolver);
        security.setEntityExpansionLimit(kEntityExpansionLimit);
        parser.setSecurityManager(&security);
        parser.setErrorHandler(&errors);
    }
};

class ParserPool {
public:
    std::unique_ptr<SafeParser> Take()
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_free.empty()) {
                auto p = std::move(m_free.back());
                m_free.pop_back();
                return p;
            }
        }
        return std::make_unique<SafeParser>();
    }
    void Give(std::unique_ptr<SafeParser> p)
    {
        std::lock_guard guard(m_lock);
        if (m_free.size() < kKept)
            m_free.push_back(std::move(p));
    }

private:
    static constexpr size_t kKept = 16;
    std::mutex m_lock;
    std::vector<std::unique_ptr<SafeParser>> m_free;
};

ParserPool& Pool()
{
    EnsureStarted(); // the platform outlives the pool
    static ParserPool pool;
    return pool;
}

} // namespace

DocHandle ParseDocument(const char* text, size_t length)
{
    ParserPool& pool = Pool();
    std::unique_ptr<SafeParser> p = pool.Take();
    p->errors.sawErrors = false;
    x::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), length, "XMIElement", false);
    try {
        p->parser.parse(source);
    } catch (...) {
        // A parser that failed part-way is not reused.
        return nullptr;
    }
    if (p->errors.sawErrors) {
        p->parser.resetDocumentPool();
        pool.Give(std::move(p));
        return nullptr;
    }
    x::DOMDocument* doc = p->parser.adoptDocument();
    p->parser.resetDocumentPool();
    pool.Give(std::move(p));
    if (!doc)
        return nullptr;
    return DocHandle(doc, [](x::DOMDocument* d) { d->release(); });
}

} // namespace rzmi_xml
