// The XML parser behind the element classes: starting the parser platform,
// making and parsing documents with the settings safe for network input, and
// printing a node as UTF-8 text. Internal to the library.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace rzmi_xml {

namespace x = XERCES_CPP_NAMESPACE;

// Makes sure the parser platform is running (once per process).
void EnsureStarted();

// A document handle that releases the document when the last holder goes.
using DocHandle = std::shared_ptr<x::DOMDocument>;

// A new document whose root element has the given tag.
DocHandle NewDocument(std::string_view rootTag);

// Parses text as a document: no DTD loading, no external entities, no
// validation, a bounded entity expansion. Null when the text is not
// well-formed XML.
DocHandle ParseDocument(const char* text, size_t length);

// UTF-8 <-> parser text.
std::u16string ToX(std::string_view utf8);
std::string FromX(const XMLCh* text);

// The XML declaration every message body starts with, ending in CR LF; the
// element tree follows, printed by PrintDOMTree.
inline constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";

} // namespace rzmi_xml
