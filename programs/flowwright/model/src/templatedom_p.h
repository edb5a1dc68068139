// What the sources of the template document share: walking child elements.
#pragma once

#include <utils/ztdomdocbase.h>

#include <xercesc/dom/DOMElement.hpp>

namespace flowwright {

inline DOM_Element FirstChildElement(DOM_Node node)
{
    if (node == nullptr)
        return nullptr;
    for (DOM_Node p = node->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return static_cast<DOM_Element>(p);
    return nullptr;
}

inline DOM_Element NextSiblingElement(DOM_Node node)
{
    if (node == nullptr)
        return nullptr;
    for (DOM_Node p = node->getNextSibling(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return static_cast<DOM_Element>(p);
    return nullptr;
}

// Removes a node from its parent (a node without one stays).
inline void Detach(DOM_Node node)
{
    if (node != nullptr && node->getParentNode() != nullptr)
        node->getParentNode()->removeChild(node);
}

} // namespace flowwright
