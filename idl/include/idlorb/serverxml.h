// Parsing of the XML documents that arrive from the server (dependency
// documents, run-time entity configuration), through the suite's parser
// policy (utils/ztxmlparser.h). The server's text is outside input: it is
// parsed from memory without validation and without
// namespaces, with no DTD loaded and no external entity resolved (nothing
// is opened on disk or on the network for it), and with a limit on entity
// expansion, so that a document full of nested entities fails instead of
// exhausting memory.
#pragma once

#include <idlorb/idlorb_export.h>

#include <xercesc/dom/DOMDocument.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace idlorb {

// Entity expansions one server document may cause.
inline constexpr std::size_t kServerXmlEntityExpansionLimit = 1000;

// Releases the document and its hold on the parser platform.
struct IDLORB_EXPORT ServerXmlRelease {
    void operator()(xercesc::DOMDocument* doc) const noexcept;
};
using ServerXmlDocument = std::unique_ptr<xercesc::DOMDocument, ServerXmlRelease>;

// The parsed document, or null when the text does not parse or has no
// document element; *error (when given) then says why. bufferName names
// the text in the parser's messages (e.g. "Dependency Data").
IDLORB_EXPORT ServerXmlDocument parseServerXml(std::string_view text, const char* bufferName,
                                               std::string* error = nullptr);

// A DOM text (null: empty) as UTF-8.
IDLORB_EXPORT std::string xmlText(const XMLCh* text);

} // namespace idlorb
