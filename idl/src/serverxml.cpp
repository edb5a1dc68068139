#include <idlorb/serverxml.h>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

namespace idlorb {
namespace {

namespace x = xercesc;

// The parser platform runs from the first use until the library unloads;
// Initialize and Terminate are counted, so other users are not disturbed.
void ensurePlatform()
{
    struct Platform {
        Platform() { x::XMLPlatformUtils::Initialize(); }
        ~Platform() { x::XMLPlatformUtils::Terminate(); }
    };
    static Platform platform;
}

// Resolves nothing: with default resolution off, the parser opens no file
// or address that a document names.
class NoExternalEntities : public x::EntityResolver {
public:
    x::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override { return nullptr; }
};

// Keeps the first error's text and stops at a fatal one.
class FirstError : public x::HandlerBase {
public:
    void warning(const x::SAXParseException&) override {}
    void error(const x::SAXParseException& e) override { note(e); }
    void fatalError(const x::SAXParseException& e) override
    {
        note(e);
        throw e;
    }
    std::string text;

private:
    void note(const x::SAXParseException& e)
    {
        if (text.empty())
            text = xmlText(e.getMessage()) + " (line " + std::to_string(e.getLineNumber()) + ", column " +
                   std::to_string(e.getColumnNumber()) + ")";
    }
};

} // namespace

void ServerXmlRelease::operator()(xercesc::DOMDocument* doc) const noexcept
{
    if (doc)
        doc->release();
}

std::string xmlText(const XMLCh* text)
{
    if (!text || !*text)
        return {};
    ensurePlatform();
    x::TranscodeToStr t(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(t.str()), t.length());
}

ServerXmlDocument parseServerXml(std::string_view text, const char* bufferName, std::string* error)
{
    ensurePlatform();
    if (error)
        error->clear();
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return ServerXmlDocument();
    };
    x::XercesDOMParser parser;
    NoExternalEntities resolver;
    x::SecurityManager security;
    FirstError errors;
    parser.setValidationScheme(x::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    parser.setEntityResolver(&resolver);
    security.setEntityExpansionLimit(kServerXmlEntityExpansionLimit);
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&errors);
    x::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                bufferName ? bufferName : "Server Data", false);
    try {
        parser.parse(source);
    } catch (const x::SAXParseException&) {
        return fail(errors.text.empty() ? "the document does not parse" : errors.text);
    } catch (const x::XMLException& e) {
        return fail(xmlText(e.getMessage()));
    } catch (const x::DOMException& e) {
        return fail(xmlText(e.getMessage()));
    } catch (...) {
        return fail("the document does not parse");
    }
    if (!errors.text.empty())
        return fail(errors.text);
    ServerXmlDocument doc(parser.adoptDocument());
    if (!doc || !doc->getDocumentElement())
        return fail("the document has no document element");
    return doc;
}

} // namespace idlorb
