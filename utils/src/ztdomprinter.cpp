// The DOM writer: no indentation and no line breaks of its own (the earlier
// generation indents elements, one per line), attributes in the order of their
// names so that the output never depends on the parser.
#include "ztdomprinter_p.h"

#include "utilsmain_p.h"
#include "utilsres.h"
#include "ztxmltext_p.h"

#include <utils/afxmessageboxf.h>
#include <utils/ztdomdocbase.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace xercesc;

namespace {

// Counts UTF-16 units up to the terminating zero, not characters. Null counts as 0, so callers can
// test an absent id and an empty one with the same "> 0".
size_t Length(const XMLCh* p)
{
    size_t n = 0;
    if (p != nullptr)
        while (p[n] != 0)
            ++n;
    return n;
}

// An attribute's value. Nearly every attribute holds a single text node,
// read here directly: the attribute's own getNodeValue() reaches it through a
// type cast on every call.
const XMLCh* AttributeValue(const DOMNode* pAttribute)
{
    // The shortcut holds only for exactly one text child. An attribute with no child, or with
    // several, for instance text mixed with entity references, goes to getNodeValue(), which puts
    // the whole value together.
    const DOMNode* pText = pAttribute->getFirstChild();
    if (pText != nullptr && pText->getNodeType() == DOMNode::TEXT_NODE && pText->getNextSibling() == nullptr)
        return pText->getNodeValue();
    return pAttribute->getNodeValue();
}

} // namespace

void CZTDOMPrinter::Put(const XMLCh* pText)
{
    ztxml::AppendUtf8(m_out, pText, Length(pText));
}

// Copies unescaped stretches in one go instead of unit by unit. pRun marks the first unit not yet
// written. For the text "a&b" the loop stops at '&', writes the run "a", then "&amp;", and moves
// pRun to 'b', which the last append writes.
void CZTDOMPrinter::PutEscaped(const XMLCh* pText, bool bAttribute)
{
    if (pText == nullptr)
        return;
    const XMLCh* pRun = pText;
    const XMLCh* p = pText;
    for (; *p != 0; ++p) {
        const char* pszEscape = nullptr;
        switch (*p) {
        case u'&': pszEscape = "&amp;"; break;
        case u'<': pszEscape = "&lt;"; break;
        // A '>' is escaped in text only, where "]]>" may not appear literally. A quote is escaped
        // in attributes only, because PrintOpen delimits their values with double quotes.
        case u'>': pszEscape = bAttribute ? nullptr : "&gt;"; break;
        case u'"': pszEscape = bAttribute ? "&quot;" : nullptr; break;
        // Line ends and tabs in attribute values would be normalised to
        // blanks when read back: keep them as character references.
        case u'\n': pszEscape = bAttribute ? "&#xA;" : nullptr; break;
        case u'\r': pszEscape = bAttribute ? "&#xD;" : nullptr; break;
        case u'\t': pszEscape = bAttribute ? "&#x9;" : nullptr; break;
        default: break;
        }
        if (pszEscape == nullptr)
            continue;
        ztxml::AppendUtf8(m_out, pRun, static_cast<size_t>(p - pRun));
        m_out.append(pszEscape);
        pRun = p + 1;
    }
    // Writes the tail after the last escape, or the whole text when nothing needed escaping.
    ztxml::AppendUtf8(m_out, pRun, static_cast<size_t>(p - pRun));
}

// The result steers Print: true means that the node has a first child to go down to and that
// PrintClose will be called for it later. On false the node is finished, so an element must
// already have closed itself.
bool CZTDOMPrinter::PrintOpen(const DOMNode* pNode)
{
    switch (pNode->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
#if SUITE_EARLIER_GENERATION
        PutTabs();
#endif
        Put("<");
        Put(pNode->getNodeName());
        const DOMNamedNodeMap* pAttributes = pNode->getAttributes();
        const XMLSize_t nCount = pAttributes != nullptr ? pAttributes->getLength() : 0;
        if (nCount > 0) {
            std::vector<const DOMNode*> attributes;
            attributes.reserve(nCount);
            for (XMLSize_t i = 0; i < nCount; ++i)
                attributes.push_back(pAttributes->item(i));
            // The map's own order is up to the DOM implementation, so pointers to the attributes
            // are sorted instead; the nodes stay where they are. Names within one element are
            // unique, so no two compare equal and the result is fully determined.
            std::sort(attributes.begin(), attributes.end(), [](const DOMNode* a, const DOMNode* b) {
                return XMLString::compareString(a->getNodeName(), b->getNodeName()) < 0;
            });
            for (const DOMNode* pAttribute : attributes) {
                Put(" ");
                Put(pAttribute->getNodeName());
                Put("=\"");
                PutEscaped(AttributeValue(pAttribute), true);
                Put("\"");
            }
        }
#if SUITE_EARLIER_GENERATION
        // A childless element is closed here and returns false, so PrintClose never sees it.
        // PrintClose relies on this when it reads the first child's type without a null test.
        if (pNode->getFirstChild() == nullptr) {
            Put("/>\n");
            return false;
        }
        // A line break after the start tag would become part of the text, so it is left out when
        // text comes first. PrintClose makes the same test before it indents the end tag; the two
        // must stay in step.
        Put(pNode->getFirstChild()->getNodeType() == DOMNode::TEXT_NODE ? ">" : ">\n");
#else
        if (pNode->getFirstChild() == nullptr) {
            Put("/>");
            return false;
        }
        Put(">");
#endif
        return true;
    }
    case DOMNode::TEXT_NODE: PutEscaped(pNode->getNodeValue(), false); break;
    // Characters in a CDATA section stand for themselves, so the value is written with Put;
    // escaping would change it.
    case DOMNode::CDATA_SECTION_NODE:
        Put("<![CDATA[");
        Put(pNode->getNodeValue());
        Put("]]>");
        break;
    // The reference itself is not written. Its children, the expanded content, are printed in its
    // place, and PrintClose adds nothing for it.
    case DOMNode::ENTITY_REFERENCE_NODE: return pNode->getFirstChild() != nullptr;
    case DOMNode::ENTITY_NODE: {
        const auto* pEntity = static_cast<const DOMEntity*>(pNode);
        Put("<!ENTITY ");
        Put(pNode->getNodeName());
        if (Length(pEntity->getPublicId()) > 0) {
            Put(" PUBLIC \"");
            Put(pEntity->getPublicId());
            Put("\"");
        }
        if (Length(pEntity->getSystemId()) > 0) {
            Put(" SYSTEM \"");
            Put(pEntity->getSystemId());
            Put("\"");
        }
        if (Length(pEntity->getNotationName()) > 0) {
            Put(" NDATA \"");
            Put(pEntity->getNotationName());
            Put("\"");
        }
        Put(">\r\n");
        break;
    }
    case DOMNode::PROCESSING_INSTRUCTION_NODE: {
        const auto* pPI = static_cast<const DOMProcessingInstruction*>(pNode);
        Put("<?");
        Put(pPI->getTarget());
        if (Length(pPI->getData()) > 0) {
            Put(" ");
            Put(pPI->getData());
        }
        Put("?>");
        break;
    }
    case DOMNode::COMMENT_NODE:
        Put("<!--");
        Put(pNode->getNodeValue());
        Put("-->");
        break;
    // A document has no text of its own; true only sends Print down to its children, and an empty
    // document prints nothing.
    case DOMNode::DOCUMENT_NODE: return pNode->getFirstChild() != nullptr;
    case DOMNode::DOCUMENT_TYPE_NODE: {
        // Only the DOCTYPE node is dropped; Print goes on with its next sibling.
        if (m_bSkipDocType)
            break;
        const auto* pType = static_cast<const DOMDocumentType*>(pNode);
        Put("<!DOCTYPE ");
        Put(pType->getName());
        if (Length(pType->getPublicId()) > 0) {
            Put(" PUBLIC \"");
            Put(pType->getPublicId());
            Put("\"");
        }
        if (Length(pType->getSystemId()) > 0) {
            Put(" SYSTEM \"");
            Put(pType->getSystemId());
            Put("\"");
        }
        if (Length(pType->getInternalSubset()) > 0) {
            Put("[");
            Put(pType->getInternalSubset());
            Put("]");
        }
        Put(">");
        break;
    }
    // An unexpected node type is reported with its number and writes nothing, but the walk is not
    // stopped: its siblings are still printed.
    default: {
        const CString strFormat = UtilsLoadString(IDS_XML_UNKNOWN_NODE);
        AfxMessageBoxF(MB_OK, strFormat.GetString(), static_cast<int>(pNode->getNodeType()));
        break;
    }
    }
    return false;
}

// Called only for nodes whose PrintOpen returned true. Documents and entity references are among
// them and have no end tag, hence the type test.
void CZTDOMPrinter::PrintClose(const DOMNode* pNode)
{
    if (pNode->getNodeType() != DOMNode::ELEMENT_NODE)
        return;
#if SUITE_EARLIER_GENERATION
    if (pNode->getFirstChild()->getNodeType() != DOMNode::TEXT_NODE)
        PutTabs();
    Put("</");
    Put(pNode->getNodeName());
    Put(">\n");
#else
    Put("</");
    Put(pNode->getNodeName());
    Put(">");
#endif
}

#if SUITE_EARLIER_GENERATION
// When a document is handed to Print it has depth 1 and its document element depth 2, so neither
// is indented; a child of the document element has depth 3 and gets one tab.
void CZTDOMPrinter::PutTabs()
{
    if (m_nDepth > 2)
        m_out.append(static_cast<size_t>(m_nDepth - 2), '\t');
}
#endif

// Depth first, in document order; pRoot must not be null. For <a><b/>x</a>, a is opened and
// pushed, b closes itself, x follows as its sibling, then a is popped and gets its end tag.
void CZTDOMPrinter::Print(const DOMNode* pRoot)
{
    // An iterative walk, so that a deeply nested document cannot exhaust the
    // stack. The open nodes are kept here rather than asked of xerces, whose
    // parent lookup costs two casts a call.
    std::vector<const DOMNode*> open;
    const DOMNode* pNode = pRoot;
    for (;;) {
#if SUITE_EARLIER_GENERATION
        m_nDepth = static_cast<int>(open.size()) + 1;
#endif
        if (PrintOpen(pNode)) {
            open.push_back(pNode);
            pNode = pNode->getFirstChild();
            continue;
        }
        for (;;) {
            // This test must come before the sibling lookup. With no open node left, pNode is the
            // root, and its siblings lie outside the subtree to be printed.
            if (open.empty())
                return; // back at the root
            if (const DOMNode* pNext = pNode->getNextSibling()) {
                pNode = pNext;
                break;
            }
            pNode = open.back();
            open.pop_back();
#if SUITE_EARLIER_GENERATION
            // After the pop, open holds just the ancestors of pNode, so the end tag gets the same
            // depth as the start tag had.
            m_nDepth = static_cast<int>(open.size()) + 1;
#endif
            PrintClose(pNode);
        }
    }
}

// The buffer comes from malloc and belongs to the caller, who must release it with free. nLength
// leaves out the terminating zero. If the allocation fails the result is null and nLength 0. A
// DOCTYPE is printed, as the printer's default applies.
char* PrintDOMTree(const DOMNode& node, int& nLength)
{
    std::string text;
    CZTDOMPrinter(text).Print(&node);
    char* pBuffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (pBuffer == nullptr) {
        nLength = 0;
        return nullptr;
    }
    std::memcpy(pBuffer, text.data(), text.size());
    pBuffer[text.size()] = '\0';
    nLength = static_cast<int>(text.size());
    return pBuffer;
}
