// CZTDOMPrinter: writes a DOM node and its subtree as UTF-8 text. Each print
// has a printer of its own, so any number of threads may print at once.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class CZTDOMPrinter {
public:
    // bSkipDocType leaves out a document's DOCTYPE node.
    explicit CZTDOMPrinter(std::string& out, bool bSkipDocType = false) : m_out(out), m_bSkipDocType(bSkipDocType) {}
    void Print(const xercesc::DOMNode* pNode);

private:
    // Writes what comes before a node's children; true when they follow.
    bool PrintOpen(const xercesc::DOMNode* pNode);
    // Writes what comes after a node's children.
    void PrintClose(const xercesc::DOMNode* pNode);
    void PutEscaped(const XMLCh* pText, bool bAttribute);
    void Put(const XMLCh* pText);
    void Put(const char* psz) { m_out.append(psz); }

#if SUITE_EARLIER_GENERATION
    // The earlier generation lays elements out on lines, a tab per level
    // below the document element; the depth of the node printed (1: the
    // node handed to Print).
    void PutTabs();
    int m_nDepth = 0;
#endif
    std::string& m_out;
    bool m_bSkipDocType;
};
