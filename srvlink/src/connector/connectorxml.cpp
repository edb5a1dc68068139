// Helpers of the connector documents and property templates: element names,
// attributes and flags, and a property found in a list by name (the one
// helper of both generations: the earlier one has neither the documents nor
// those templates).
#include "connectorxml_p.h"

#include <srvlink2/qvproperty.h>

#include <xercesc/dom/DOM.hpp>

using namespace xercesc;

namespace srvlink2::connectorxml {

#if !SUITE_EARLIER_GENERATION
// Compared in UTF-16, without converting the node's name: the names looked
// for are ASCII, so a name with any other character never matches.
bool IsElement(DOM_Node node, const char* pszName)
{
    if (node == nullptr || pszName == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return false;
    auto fold = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const XMLCh* p = node->getNodeName();
    for (; *pszName != '\0'; ++p, ++pszName) {
        if (*p == 0 || *p > 0x7F || fold(*p) != fold(static_cast<unsigned char>(*pszName)))
            return false;
    }
    return *p == 0;
}

CString ExactAttribute(DOM_Node node, const char* pszName)
{
    if (node == nullptr || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return CString();
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const XMLCh* value = static_cast<DOMElement*>(node)->getAttribute(name.c_str());
    return value != nullptr ? ZTDOMDocBase::DOMToCString(value) : CString();
}

bool ElementFlag(DOM_Node node)
{
    return GetElementText(node).CompareNoCase("true") == 0;
}
#endif

QvProperty* FindNamed(QvPropertyList& list, const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        return nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr && p->GetName() == pszName)
            return p;
    }
    return nullptr;
}

} // namespace srvlink2::connectorxml
