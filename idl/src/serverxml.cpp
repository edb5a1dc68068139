// Server XML through the suite's one parser policy (ZTXmlParser): from
// memory, never validated, no namespaces, nothing outside the text read.
#include <idlorb/serverxml.h>

#include <utils/ztxmlparser.h>

#include <win/utf.h>

namespace idlorb {

static_assert(kServerXmlEntityExpansionLimit == ZTXmlParser::kEntityExpansionLimit);

void ServerXmlRelease::operator()(xercesc::DOMDocument* doc) const noexcept
{
    // Also lets go of the document's hold on the parser platform.
    ZTXmlDocumentRelease()(doc);
}

std::string xmlText(const XMLCh* text)
{
    std::string out;
    if (text)
        utf::Utf16ToUtf8(text, out);
    return out;
}

ServerXmlDocument parseServerXml(std::string_view text, const char* bufferName, std::string* error)
{
    ZTXmlParser::Settings settings;
    settings.bValidate = false;
    settings.bNamespaces = false;
    ZTXmlParser parser(settings);
    ZTXmlDocument doc = parser.ParseBuffer(text, bufferName ? bufferName : "Server Data", error);
    // The document's platform hold moves with it (both deleters release one).
    return ServerXmlDocument(doc.release());
}

} // namespace idlorb
