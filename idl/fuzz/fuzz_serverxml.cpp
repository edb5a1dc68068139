// libFuzzer target: the parser of the XML documents that arrive from the
// server. Whatever the bytes, a parse either gives a document with an
// element or fails with a reason; every element and attribute of a parsed
// document is then read back as text, as the tools read them.
#include <idlorb/serverxml.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void ReadBack(const xercesc::DOMNode* node, std::string& sink)
{
    // Iterative walk: a deep document must not exhaust the stack.
    const xercesc::DOMNode* n = node;
    while (n) {
        if (n->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            sink += idlorb::xmlText(n->getNodeName());
            if (const xercesc::DOMNamedNodeMap* attrs = n->getAttributes())
                for (XMLSize_t i = 0; i < attrs->getLength(); ++i)
                    sink += idlorb::xmlText(attrs->item(i)->getNodeValue());
        } else if (n->getNodeType() == xercesc::DOMNode::TEXT_NODE) {
            sink += idlorb::xmlText(n->getNodeValue());
        }
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        while (n && n != node && !n->getNextSibling())
            n = n->getParentNode();
        if (!n || n == node)
            break;
        n = n->getNextSibling();
    }
}

} // namespace

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    idlorb::ServerXmlDocument doc =
        idlorb::parseServerXml(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz", &error);
    if (!doc) {
        if (error.empty())
            std::abort(); // a failure always says why
        return 0;
    }
    if (!doc->getDocumentElement())
        std::abort();
    std::string sink;
    ReadBack(doc->getDocumentElement(), sink);
    return 0;
}
