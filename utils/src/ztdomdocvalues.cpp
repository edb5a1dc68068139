// ZTDOMDocBase, the value half: texts and nodes, typed attributes and element
// texts, path lookup, model-diagram builders, properties and declarations.
#include <utils/ztdomdocbase.h>

#include "utilsmain_p.h"
#include "utilsres.h"
#include "ztxmltext_p.h"

#include <utils/afxmessageboxf.h>
#include <utils/xumfc.h>
#include <utils/ztfuncs.h>

#include <afx/cstringarray.h>
#include <afx/ctime.h>
#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/dom/impl/DOMAttrImpl.hpp>
#include <xercesc/dom/impl/DOMAttrMapImpl.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMElementImpl.hpp>
#include <xercesc/dom/impl/DOMNodeVector.hpp>
#include <xercesc/dom/impl/DOMTextImpl.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace xercesc;
using ztxml::XStr;

namespace {

std::atomic<bool> g_bEmptyValueReported{false};

DOMElement* AsElement(DOMNode* pNode)
{
    return pNode != nullptr && pNode->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(pNode)
                                                                             : nullptr;
}

using ztxml::FirstChildElement;
using ztxml::NextSiblingElement;

// The first direct child element named tag (exactly), or null.
DOMElement* ChildElement(const DOMNode* pNode, const XMLCh* pTag)
{
    for (DOMElement* p = FirstChildElement(pNode); p != nullptr; p = NextSiblingElement(p))
        if (XMLString::equals(p->getTagName(), pTag))
            return p;
    return nullptr;
}

// The two parts of a node that linking it under a parent touches, for the
// kinds a document builder appends (every xerces element is a
// DOMElementImpl, every text node a DOMTextImpl); false for any other kind.
bool LinkParts(DOMNode* pNode, DOMNodeImpl*& pImpl, DOMChildNode*& pLinks)
{
    switch (pNode->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        auto* pElement = static_cast<DOMElementImpl*>(static_cast<DOMElement*>(pNode));
        pImpl = &pElement->fNode;
        pLinks = &pElement->fChild;
        return true;
    }
    case DOMNode::TEXT_NODE: {
        auto* pText = static_cast<DOMTextImpl*>(static_cast<DOMText*>(pNode));
        pImpl = &pText->fNode;
        pLinks = &pText->fChild;
        return true;
    }
    default: return false;
    }
}

// Links a node the document has just made (no parent, no children, an
// element or a text) last under parent, as xerces' own fast append links it:
// the node owned by the parent, the first child's previous sibling the last
// one, a first child marked so. xerces' fast append, which its parser uses,
// reaches each of these parts through a cross-library dynamic_cast (six an
// append, each comparing type names); these kinds are reached directly.
// False, and nothing changed, for another kind of node or a parent holding
// one first or last.
bool LinkLast(DOMParentNode& parent, DOMNode* pChild)
{
    DOMNodeImpl* pChildImpl = nullptr;
    DOMChildNode* pChildLinks = nullptr;
    DOMNodeImpl* pFirstImpl = nullptr;
    DOMChildNode* pFirstLinks = nullptr;
    DOMNodeImpl* pLastImpl = nullptr;
    DOMChildNode* pLastLinks = nullptr;
    DOMNode* pFirst = parent.fFirstChild;
    if (!LinkParts(pChild, pChildImpl, pChildLinks) ||
        (pFirst != nullptr && (!LinkParts(pFirst, pFirstImpl, pFirstLinks) || pFirstLinks->previousSibling == nullptr ||
                               !LinkParts(pFirstLinks->previousSibling, pLastImpl, pLastLinks))))
        return false;
    pChildImpl->fOwnerNode = parent.fContainingNode;
    pChildImpl->isOwned(true);
    if (pFirst == nullptr) {
        parent.fFirstChild = pChild;
        pChildImpl->isFirstChild(true);
        pChildLinks->previousSibling = pChild;
    } else {
        DOMNode* pLast = pFirstLinks->previousSibling;
        pLastLinks->nextSibling = pChild;
        pChildLinks->previousSibling = pLast;
        pFirstLinks->previousSibling = pChild;
    }
    return true;
}

// The document's own fast ways apply: no ranges to keep up to date.
bool WithoutRanges(DOMDocumentImpl* pDoc)
{
    return pDoc != nullptr && (pDoc->getRanges() == nullptr || pDoc->getRanges()->size() == 0);
}

// False when pNode is neither pChild nor under it: the owner links of the
// elements on the way up reach an unowned one or the document without
// meeting pChild. True otherwise, also at any other kind of node on the way,
// which is left to xerces' checked way.
bool IsAtOrUnder(DOMNode* pNode, const DOMNode* pChild)
{
    while (pNode != nullptr) {
        if (pNode == pChild)
            return true;
        DOMNodeImpl* pImpl = nullptr;
        DOMChildNode* pLinks = nullptr;
        if (!LinkParts(pNode, pImpl, pLinks))
            return pNode->getNodeType() != DOMNode::DOCUMENT_NODE;
        if (!pImpl->isOwned())
            return false;
        pNode = pImpl->fOwnerNode;
    }
    return false;
}

// Appends a node without a parent (made by the document, with or without
// children of its own) to an element. xerces' appendChild checks and links
// the node through about a dozen type casts, and walks the new parent's
// ancestors through as many again: the largest cost of building a document.
// An element or text is linked as xerces' fast append links it (LinkLast),
// or by that fast append when the parent's first or last child is of another
// kind. The checks these skip cannot fail for such a node under a writable
// element of the same document without ranges that is not the node itself
// nor under it; any other node takes the checked way.
void AppendNew(DOMNode* pParent, DOMNode* pChild)
{
    auto* pDoc = static_cast<DOMDocumentImpl*>(pParent->getOwnerDocument());
    DOMNodeImpl* pChildImpl = nullptr;
    DOMChildNode* pChildLinks = nullptr;
    if (pParent->getNodeType() == DOMNode::ELEMENT_NODE && pChild->getOwnerDocument() == pDoc && WithoutRanges(pDoc) &&
        LinkParts(pChild, pChildImpl, pChildLinks) && !pChildImpl->isOwned() && !IsAtOrUnder(pParent, pChild)) {
        auto* pElement = static_cast<DOMElementImpl*>(static_cast<DOMElement*>(pParent));
        if (!pElement->fNode.isReadOnly()) {
            if (!LinkLast(pElement->fParent, pChild))
                pElement->fParent.appendChildFast(pChild);
            // Cached node lists (getElementsByTagName) see the change.
            pElement->fParent.changed();
            return;
        }
    }
    pParent->appendChild(pChild);
}

// Sets an attribute as DOMElement::setAttribute does. One the element does
// not have yet (no default of the document type's either) is made, given its
// text and entered as xerces' parser enters the attributes it reads (its
// text a child of its own, specified, then put in the element's map by its
// fast way), without the casts of the checked way (a dozen and more an
// attribute). One set before whose text is one text node (not an identifier
// of the document's, not read-only) has that text's value replaced, which is
// its value (the checked way replaces the node); anything else takes the
// checked way.
constexpr XMLSize_t kAttributesReserved = 4;

// The list of an attribute map, which xerces keeps to itself and its own
// subclasses.
struct AttrMapNodes : DOMAttrMapImpl {
    static DOMNodeVector* Of(DOMAttrMapImpl* pMap) { return pMap->*(&AttrMapNodes::fNodes); }
};

void SetAttributeText(DOMElement* pElement, const XMLCh* pszName, const XMLCh* pszValue)
{
    auto* pDoc = static_cast<DOMDocumentImpl*>(pElement->getOwnerDocument());
    auto* pImpl = static_cast<DOMElementImpl*>(pElement);
    DOMAttrMapImpl* pMap = pImpl->fAttributes;
    const bool bFastWay = WithoutRanges(pDoc) && !pImpl->fNode.isReadOnly() && pMap != nullptr && pszName != nullptr;
    const int nAt = bFastWay ? pMap->findNamePoint(pszName) : 0;
    if (bFastWay && nAt < 0) {
        auto* pAttr = static_cast<DOMAttrImpl*>(pDoc->createAttribute(pszName));
        DOMNode* pText = pDoc->createTextNode(pszValue);
        if (!LinkLast(pAttr->fParent, pText))
            pAttr->fParent.appendChildFast(pText);
        pAttr->fNode.isSpecified(true);
        pAttr->fParent.changed();
        // The map's list is made with its first attribute (reserve makes it),
        // as the parser makes it for the attributes it read; the attribute
        // goes where the name search put it, owned by the element, as the
        // map's fast way enters it (which reaches the attribute's parts
        // through a cast).
        pMap->reserve(kAttributesReserved);
        pAttr->fNode.fOwnerNode = pElement;
        pAttr->fNode.isOwned(true);
        AttrMapNodes::Of(pMap)->insertElementAt(pAttr, static_cast<XMLSize_t>(-1 - nAt));
        return;
    }
    DOMNode* pOld = bFastWay ? pMap->item(static_cast<XMLSize_t>(nAt)) : nullptr;
    if (pOld != nullptr && pszValue != nullptr) {
        auto* pAttr = static_cast<DOMAttrImpl*>(static_cast<DOMAttr*>(pOld));
        DOMNode* pText = pAttr->fParent.fFirstChild;
        DOMNodeImpl* pTextImpl = nullptr;
        DOMChildNode* pTextLinks = nullptr;
        if (pText != nullptr && pText->getNodeType() == DOMNode::TEXT_NODE && pAttr->fNode.isSpecified() &&
            !pAttr->fNode.isIdAttr() && !pAttr->fNode.isReadOnly() && LinkParts(pText, pTextImpl, pTextLinks) &&
            pTextLinks->nextSibling == nullptr && !pTextImpl->isReadOnly()) {
            pText->setNodeValue(pszValue);
            pAttr->fParent.changed();
            return;
        }
    }
    pElement->setAttribute(pszName, pszValue);
}

} // namespace

// ---- Text and nodes ----

CString ZTDOMDocBase::Win2Unix(const CString& strText)
{
    CString strResult(strText);
    strResult.Replace("\r\n", "\n");
    return strResult;
}

CString ZTDOMDocBase::Unix2Win(const CString& strText)
{
    CString strResult(strText);
    strResult.Replace("\n", "\r\n");
    return strResult;
}

CString ZTDOMDocBase::DOMToCString(const XMLCh* pText)
{
    return ztxml::FromXml(pText);
}

DOMString ZTDOMDocBase::CStringToDOMString(const CString& strText)
{
    return ztxml::ToXml(strText);
}

DOMNode* ZTDOMDocBase::CStringToDOMText(const CString& strText)
{
    if (!m_doc)
        return nullptr;
    return NewText(strText.GetString());
}

DOMNode* ZTDOMDocBase::NewText(const char* pszText)
{
    // Most texts hold no CR LF: they are converted without a copy first.
    if (std::strstr(pszText, "\r\n") == nullptr)
        return m_doc->createTextNode(XStr(pszText));
    return m_doc->createTextNode(XStr(Win2Unix(pszText)));
}

CString ZTDOMDocBase::GetNodeName(const DOM_Node node)
{
    return node != nullptr ? ztxml::FromXml(node->getNodeName()) : CString();
}

CString ZTDOMDocBase::GetNodeValue(const DOM_Node node)
{
    return node != nullptr ? ztxml::FromXml(node->getNodeValue()) : CString();
}

CString ZTDOMDocBase::GetElementTag(const DOM_Element element)
{
    return element != nullptr ? ztxml::FromXml(element->getTagName()) : CString();
}

void ZTDOMDocBase::RemoveAllChildren(DOM_Node node)
{
    if (node == nullptr)
        return;
    // Removed nodes stay in the document's memory until the document goes:
    // releasing them would hand their text buffers to xerces' recycle list,
    // which every new text node then searches from end to start.
    while (DOMNode* pChild = node->getLastChild())
        node->removeChild(pChild);
    m_bModified = true;
}

ZTDOMNodeList* ZTDOMDocBase::FindNodes(const DOM_Node node, const char* pszName)
{
    auto* pList = new ZTDOMNodeList;
    if (node == nullptr || pszName == nullptr)
        return pList;
    for (DOMNode* p = node->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (ztxml::FromXml(p->getNodeName()).CompareNoCase(pszName) == 0)
            pList->AddTail(p);
    return pList;
}

DOM_Node ZTDOMDocBase::FindNode(const DOM_Node node, const char* pszName)
{
    if (node == nullptr || pszName == nullptr)
        return nullptr;
    for (DOMNode* p = node->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (ztxml::FromXml(p->getNodeName()).CompareNoCase(pszName) == 0)
            return p;
    return nullptr;
}

DOM_Node ZTDOMDocBase::PickAChildNode(const DOM_Node node, const char* pszTag, const char* pszAttrName,
                                      const char* pszAttrValue, bool bComplain)
{
    if (node != nullptr && pszTag != nullptr) {
        const XStr tag(pszTag);
        const bool bWithAttribute = pszAttrName != nullptr;
        const XStr attrName(pszAttrName);
        const XStr attrValue(pszAttrValue);
        for (DOMNode* p = node->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
            if (!XMLString::equals(p->getNodeName(), tag))
                continue;
            if (!bWithAttribute)
                return p;
            DOMElement* pElement = AsElement(p);
            if (pElement == nullptr)
                continue;
            const DOMAttr* pAttr = pElement->getAttributeNode(attrName);
            if (pAttr != nullptr && XMLString::equals(pAttr->getValue(), attrValue))
                return p;
        }
    }
    if (bComplain) {
        const CString strFormat = UtilsLoadString(IDS_XML_NO_CHILD);
        AfxMessageBoxF(MB_OK, strFormat.GetString(), GetNodeName(node).GetString(), pszTag ? pszTag : "",
                       pszAttrName ? pszAttrName : "", pszAttrValue ? pszAttrValue : "");
    }
    return nullptr;
}

DOM_Element ZTDOMDocBase::LocateElement(const DOM_Node node, const CString& strPath, bool bComplain)
{
    DOMNode* pCurrent = node;
    int nStart = 0;
    const int nLength = strPath.GetLength();
    while (pCurrent != nullptr && nStart <= nLength) {
        int nEnd = strPath.Find('/', nStart);
        if (nEnd < 0)
            nEnd = nLength;
        const CString strStep = strPath.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strStep.IsEmpty())
            continue;
        const int nColon = strStep.Find(':');
        if (nColon < 0) {
            pCurrent = PickAChildNode(pCurrent, strStep, nullptr, nullptr, false);
            continue;
        }
        const int nEquals = strStep.Find('=', nColon + 1);
        if (nEquals < 0) {
            pCurrent = nullptr; // a step with an attribute name but no value matches nothing
            break;
        }
        const CString strTag = strStep.Left(nColon);
        const CString strAttr = strStep.Mid(nColon + 1, nEquals - nColon - 1);
        const CString strValue = strStep.Mid(nEquals + 1);
        pCurrent = PickAChildNode(pCurrent, strTag, strAttr, strValue, false);
    }
    DOMElement* pResult = AsElement(pCurrent);
    if (pResult == nullptr && bComplain) {
        const CString strFormat = UtilsLoadString(IDS_XML_NO_PATH);
        AfxMessageBoxF(MB_OK, strFormat.GetString(), GetNodeName(node).GetString(), strPath.GetString());
    }
    return pResult;
}

// ---- Attributes ----

void ZTDOMDocBase::SetAttribute(DOM_Element element, const char* pszName, const char* pszText)
{
    if (element == nullptr || pszName == nullptr)
        return;
    SetAttribute(element, XStr(pszName).get(), pszText);
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const XMLCh* pszName, const char* pszText)
{
    if (element == nullptr || pszName == nullptr)
        return;
    if (pszText == nullptr || *pszText == '\0') {
        // An attribute is never left empty: it gets the placeholder text.
        if (!g_bEmptyValueReported.exchange(true)) {
            const CString strFormat = UtilsLoadString(IDS_EMPTY_VALUE_REPLACED);
            AfxMessageBoxF(MB_OK, strFormat.GetString(), ztxml::FromXml(pszName).GetString());
        }
        SetAttributeText(element, pszName, XStr(UtilsLoadString(IDS_EMPTY_VALUE_PLACEHOLDER)));
    } else {
        SetAttributeText(element, pszName, XStr(pszText));
    }
    m_bModified = true;
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const char* pszName, bool bValue)
{
    SetAttribute(element, pszName, bValue ? "Yes" : "No");
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const XMLCh* pszName, bool bValue)
{
    SetAttribute(element, pszName, bValue ? "Yes" : "No");
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const char* pszName, int nValue)
{
    SetAttribute(element, pszName, i2a(nValue));
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const XMLCh* pszName, int nValue)
{
    SetAttribute(element, pszName, i2a(nValue));
}

void ZTDOMDocBase::SetAttribute(DOM_Element element, const char* pszName, float fValue)
{
    SetAttribute(element, pszName, f2a(fValue));
}

bool ZTDOMDocBase::DoesAttribExist(const DOM_Element element, const DOMString& strName)
{
    return element != nullptr && element->getAttributeNode(strName.c_str()) != nullptr;
}

CString ZTDOMDocBase::GetAttribString(const DOM_Element element, const char* pszName)
{
    if (element == nullptr || pszName == nullptr)
        return CString();
    return ztxml::FromXml(element->getAttribute(XStr(pszName)));
}

int ZTDOMDocBase::GetAttribInt(const DOM_Element element, const char* pszName)
{
    return std::atoi(GetAttribString(element, pszName));
}

float ZTDOMDocBase::GetAttribFloat(const DOM_Element element, const char* pszName)
{
    return static_cast<float>(std::atof(GetAttribString(element, pszName)));
}

bool ZTDOMDocBase::GetAttribBool(const DOM_Element element, const char* pszName)
{
    return GetAttribString(element, pszName) == "Yes";
}

// ---- Elements and their texts ----

DOM_Element ZTDOMDocBase::AddElement(DOM_Node parent, const char* pszTag, const char* pszText)
{
    if (!m_doc || parent == nullptr || pszTag == nullptr)
        return nullptr;
    return AddElement(parent, XStr(pszTag).get(), pszText);
}

DOM_Element ZTDOMDocBase::AddElement(DOM_Node parent, const char* pszTag, int nValue)
{
    return AddElement(parent, pszTag, i2a(nValue));
}

void ZTDOMDocBase::AppendChild(DOM_Node parent, DOM_Node child)
{
    if (parent == nullptr || child == nullptr)
        return;
    AppendNew(parent, child);
    m_bModified = true;
}

DOM_Element ZTDOMDocBase::AddElement(DOM_Node parent, const XMLCh* pszTag, const char* pszText)
{
    if (!m_doc || parent == nullptr || pszTag == nullptr)
        return nullptr;
    DOMElement* pElement = m_doc->createElement(pszTag);
    // Attached while it has no children, and its text after: xerces checks
    // an appended node that has children against every ancestor of its new
    // parent, a leaf it does not.
    AppendNew(parent, pElement);
    if (pszText != nullptr)
        AppendNew(pElement, NewText(pszText));
    m_bModified = true;
    return pElement;
}

DOM_Element ZTDOMDocBase::AddElement(DOM_Node parent, const XMLCh* pszTag, int nValue)
{
    return AddElement(parent, pszTag, i2a(nValue));
}

CString ZTDOMDocBase::GetElementValueString(const DOM_Element element)
{
    if (element == nullptr)
        return CString();
    for (DOMNode* p = element->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == DOMNode::TEXT_NODE)
            return Unix2Win(ztxml::FromXml(p->getNodeValue()));
    return CString();
}

int ZTDOMDocBase::GetElementValueInt(const DOM_Element element)
{
    return std::atoi(GetElementValueString(element));
}

float ZTDOMDocBase::GetElementValueFloat(const DOM_Element element)
{
    return static_cast<float>(std::atof(GetElementValueString(element)));
}

bool ZTDOMDocBase::GetElementValueBool(const DOM_Element element)
{
    return GetElementValueInt(element) != 0;
}

void ZTDOMDocBase::SetElementValueString(DOM_Element element, const CString& strText)
{
    if (!m_doc || element == nullptr)
        return;
    for (DOMNode* p = element->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        if (p->getNodeType() == DOMNode::TEXT_NODE) {
            p->setNodeValue(XStr(Win2Unix(strText)));
            m_bModified = true;
            return;
        }
    }
    element->appendChild(CStringToDOMText(strText));
    m_bModified = true;
}

CString ZTDOMDocBase::GetCurrentTimeInISO8601GMT()
{
    return CTime::GetCurrentTime().FormatGmt("%Y%m%dT%H:%M:%S");
}

DOM_Element ZTDOMDocBase::AddElementTime(DOM_Node parent, const char* pszTag, const char* pszTime)
{
    const CString strTime = pszTime != nullptr ? CString(pszTime) : GetCurrentTimeInISO8601GMT();
    DOMElement* pElement = AddElement(parent, pszTag, strTime.GetString());
    SetAttribute(pElement, "Format", "ISO8601GMT");
    return pElement;
}

void ZTDOMDocBase::UpdateElementTime(DOM_Element element, const char* pszTime)
{
    SetElementValueString(element, pszTime != nullptr ? CString(pszTime) : GetCurrentTimeInISO8601GMT());
}

DOM_Element ZTDOMDocBase::AddElementColor(DOM_Node parent, DWORD color)
{
    DOMElement* pElement = AddElement(parent, "Color");
    SetAttribute(pElement, "R", static_cast<int>(color & 0xFF));
    SetAttribute(pElement, "G", static_cast<int>((color >> 8) & 0xFF));
    SetAttribute(pElement, "B", static_cast<int>((color >> 16) & 0xFF));
    return pElement;
}

DWORD ZTDOMDocBase::GetElementColor(const DOM_Element colorElement)
{
    const auto r = static_cast<DWORD>(GetAttribInt(colorElement, "R") & 0xFF);
    const auto g = static_cast<DWORD>(GetAttribInt(colorElement, "G") & 0xFF);
    const auto b = static_cast<DWORD>(GetAttribInt(colorElement, "B") & 0xFF);
    return r | (g << 8) | (b << 16);
}

DOM_Element ZTDOMDocBase::AddElementCoord(DOM_Node parent, int x, int y)
{
    DOMElement* pElement = AddElement(parent, u"GUICoord");
    SetAttribute(pElement, u"X", x);
    SetAttribute(pElement, u"Y", y);
    return pElement;
}

void ZTDOMDocBase::GetElementCoord(const DOM_Element element, int& x, int& y)
{
    const DOMElement* pCoord = element != nullptr ? ChildElement(element, XStr("GUICoord")) : nullptr;
    x = GetAttribInt(const_cast<DOMElement*>(pCoord), "X");
    y = GetAttribInt(const_cast<DOMElement*>(pCoord), "Y");
}

DOM_Element ZTDOMDocBase::AddElementCoord2(DOM_Node parent, int left, int top, int right, int bottom)
{
    DOMElement* pElement = AddElement(parent, u"GUICoord2");
    AddElementCoord(pElement, left, top);
    AddElementCoord(pElement, right, bottom);
    return pElement;
}

DOM_Element ZTDOMDocBase::AddElementCoord2(DOM_Node parent, const RECT& rect)
{
    return AddElementCoord2(parent, rect.left, rect.top, rect.right, rect.bottom);
}

void ZTDOMDocBase::GetElementCoord2(const DOM_Element element, int& left, int& top, int& right, int& bottom)
{
    left = top = right = bottom = 0;
    DOMElement* pCoord2 = element != nullptr ? ChildElement(element, XStr("GUICoord2")) : nullptr;
    bool bFirst = true;
    for (DOMElement* p = FirstChildElement(pCoord2); p != nullptr; p = NextSiblingElement(p)) {
        if (!XMLString::equals(p->getTagName(), u"GUICoord"))
            continue;
        if (bFirst) {
            left = GetAttribInt(p, "X");
            top = GetAttribInt(p, "Y");
            bFirst = false;
        } else {
            right = GetAttribInt(p, "X");
            bottom = GetAttribInt(p, "Y");
        }
    }
}

RECT ZTDOMDocBase::GetElementCoord2(const DOM_Element element)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    GetElementCoord2(element, left, top, right, bottom);
    RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return rect;
}

int ZTDOMDocBase::GetElementCoords(const DOM_Element element, CArray<POINT, POINT>& points)
{
    points.RemoveAll();
    DOMElement* pCoords = element != nullptr ? ChildElement(element, XStr("GUICoords")) : nullptr;
    for (DOMElement* p = FirstChildElement(pCoords); p != nullptr; p = NextSiblingElement(p))
        points.Add(POINT{GetAttribInt(p, "X"), GetAttribInt(p, "Y")});
    return static_cast<int>(points.GetSize());
}

// ---- Identifiers and model-diagram elements ----

CString ZTDOMDocBase::UID2XMLID(const CString& strUID, const CString& strPrefix)
{
    return strPrefix + "_" + strUID;
}

CString ZTDOMDocBase::UID2XMLID(int nUID, const CString& strPrefix)
{
    return UID2XMLID(CString(i2a(nUID)), strPrefix);
}

int ZTDOMDocBase::XMLID2UID(const CString& strID)
{
    const int nUnderscore = strID.ReverseFind('_');
    return std::atoi(nUnderscore >= 0 ? strID.Mid(nUnderscore + 1).GetString() : strID.GetString());
}

DOM_Element ZTDOMDocBase::AddModelElement(DOM_Node parent, const CString& strDesc)
{
    DOMElement* pElement = AddElement(parent, u"ModelElement");
    SetAttribute(pElement, u"Version", "0");
    AddElement(pElement, u"Desc", strDesc.GetString());
    return pElement;
}

void ZTDOMDocBase::SetModelVersion(DOM_Element element, const CString& strVersion)
{
    if (element == nullptr)
        return;
    const XStr version(strVersion);
    // Every ModelElement below element, in document order. The walk keeps
    // the siblings still to visit itself instead of going back up through
    // xerces' parent lookup, which costs casts at every step.
    std::vector<DOMNode*> pending;
    DOMNode* pNode = element->getFirstChild();
    while (pNode != nullptr) {
        if (pNode->getNodeType() == DOMNode::ELEMENT_NODE) {
            auto* pModel = static_cast<DOMElement*>(pNode);
            if (XMLString::equals(pModel->getTagName(), u"ModelElement") &&
                !XMLString::equals(pModel->getAttribute(u"Version"), version))
                SetAttribute(pModel, u"Version", strVersion.GetString());
        }
        DOMNode* pNext = pNode->getNextSibling();
        if (DOMNode* pFirst = pNode->getFirstChild()) {
            if (pNext != nullptr)
                pending.push_back(pNext);
            pNext = pFirst;
        } else if (pNext == nullptr && !pending.empty()) {
            pNext = pending.back();
            pending.pop_back();
        }
        pNode = pNext;
    }
}

DOM_Element ZTDOMDocBase::AddModelStructureElement(DOM_Node parent, const CString& strName, const CString& strDesc)
{
    DOMElement* pElement = AddElement(parent, u"ModelStructureElement");
    SetAttribute(pElement, u"Name", strName.GetString());
    AddModelElement(pElement, strDesc);
    return pElement;
}

DOM_Element ZTDOMDocBase::AddModelActivityElement(DOM_Node parent, const CString& strID, const CString& strLabel,
                                                  const CString& strDesc)
{
    DOMElement* pElement = AddElement(parent, u"ModelActivityElement");
    SetAttribute(pElement, u"UniqID", strID.GetString());
    AddModelElement(pElement, strDesc);
    AddElement(pElement, u"Label", strLabel.GetString());
    return pElement;
}

DOM_Element ZTDOMDocBase::AddNodeElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                         const CString& strDesc, bool bUserModified)
{
    DOMElement* pElement = AddElement(parent, u"Node");
    if (bUserModified)
        SetAttribute(pElement, u"UserModified", true);
    AddModelActivityElement(pElement, UID2XMLID(strUID, ""), strLabel, strDesc);
    return pElement;
}

DOM_Element ZTDOMDocBase::AddPseudoStateElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                                const CString& strDesc)
{
    DOMElement* pElement = AddElement(parent, u"PseudoState");
    AddNodeElement(pElement, strUID, strLabel, strDesc, false);
    return pElement;
}

DOM_Element ZTDOMDocBase::AddProcessStepElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                                const CString& strDesc, bool bUserModified)
{
    DOMElement* pElement = AddElement(parent, u"ProcessStep");
    AddNodeElement(pElement, strUID, strLabel, strDesc, bUserModified);
    return pElement;
}

DOM_Element ZTDOMDocBase::AddCompositeElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                              const CString& strDesc, const CString& strDiagramRef)
{
    DOMElement* pElement = AddElement(parent, u"CompositeNode");
    AddProcessStepElement(pElement, strUID, strLabel, strDesc, false);
    SetAttribute(pElement, u"DiagramRef", strDiagramRef.GetString());
    return pElement;
}

DOM_Element ZTDOMDocBase::AddLinkElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                         const CString& strDesc, const CString& strFromUID, const CString& strToUID)
{
    DOMElement* pElement = AddElement(parent, u"Link");
    AddModelActivityElement(pElement, UID2XMLID(strUID, ""), strLabel, strDesc);
    DOMElement* pConnect = AddElement(pElement, u"Connect");
    SetAttribute(pConnect, u"From", UID2XMLID(strFromUID, "").GetString());
    SetAttribute(pConnect, u"To", UID2XMLID(strToUID, "").GetString());
    return pElement;
}

DOM_Element ZTDOMDocBase::AddAttribute(DOM_Node parent, const CString& strName, int nType, const CString& strValue,
                                       const CString& strDesc)
{
    DOMElement* pElement = AddElement(parent, u"Attribute");
    SetAttribute(pElement, u"Name", strName.GetString());
    SetAttribute(pElement, u"Type", nType);
    AddElement(pElement, u"Value", strValue.GetString());
    AddElement(pElement, u"Desc", strDesc.GetString());
    return pElement;
}

// ---- Properties and declarations ----

void ZTDOMDocBase::AddStringAsProperty(DOM_Node parent, const CString& strValue, const CString& strPropName,
                                       const CString& strSeparator)
{
    if (parent == nullptr)
        return;
    if (DOMNode* pOld = PickAChildNode(parent, "Property", "Name", strPropName, false)) {
        parent->removeChild(pOld);
        m_bModified = true;
    }
    DOMElement* pProperty = AddElement(parent, "Property");
    SetAttribute(pProperty, "Name", strPropName.GetString());
    DOMElement* pAttributes = AddElement(pProperty, "Attributes");
    CStringArray parts;
    XUMfc::StringToArray(strValue, parts, strSeparator);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString strEntry;
        strEntry.Format("Entry%d", static_cast<int>(i + 1));
        AddAttribute(pAttributes, strEntry, 0, parts[i], "");
    }
}

void ZTDOMDocBase::AddStringAsPropertyEx(DOM_Node parent, const CString& strValue, const CString& strPropName,
                                         const CString& strEntryName, const CString& strSeparator, bool bReplace)
{
    if (parent == nullptr)
        return;
    DOMNode* pProperty = PickAChildNode(parent, "Property", "Name", strPropName, false);
    if (pProperty != nullptr && bReplace) {
        parent->removeChild(pProperty);
        pProperty = nullptr;
        m_bModified = true;
    }
    if (pProperty == nullptr) {
        DOMElement* pNew = AddElement(parent, "Property");
        SetAttribute(pNew, "Name", strPropName.GetString());
        AddElement(pNew, "Attributes");
        pProperty = pNew;
    }
    CStringArray parts;
    XUMfc::StringToArray(strValue, parts, strSeparator);
    if (parts.GetSize() > 0) {
        DOMElement* pAttributes = LocateElement(pProperty, "Attributes", true);
        if (pAttributes != nullptr)
            AddAttribute(pAttributes, strEntryName, 0, parts[0], "");
    }
}

CString ZTDOMDocBase::GetStringFromProperty(DOM_Node parent, const CString& strPropName, const CString& strSeparator,
                                            const CString& strDefault, const CString& strEntryName)
{
    DOMNode* pProperty = PickAChildNode(parent, "Property", "Name", strPropName, false);
    DOMElement* pAttributes = pProperty != nullptr ? ChildElement(pProperty, u"Attributes") : nullptr;
    if (pAttributes == nullptr)
        return strDefault;
    if (!strEntryName.IsEmpty()) {
        const XStr entry(strEntryName);
        for (DOMElement* p = FirstChildElement(pAttributes); p != nullptr; p = NextSiblingElement(p))
            if (XMLString::equals(p->getAttribute(u"Name"), entry))
                return GetElementValueString(LocateElement(p, "Value", true));
        return strDefault;
    }
    CString strResult;
    bool bFirst = true;
    for (DOMElement* p = FirstChildElement(pAttributes); p != nullptr; p = NextSiblingElement(p)) {
        if (!bFirst)
            strResult += strSeparator;
        strResult += GetElementValueString(LocateElement(p, "Value", true));
        bFirst = false;
    }
    return strResult;
}

DOM_Element ZTDOMDocBase::AddDeclarations(DOM_Node parent, const CString& strSection1, const CString& strSection2)
{
    DOMElement* pElement = AddElement(parent, "Declaration");
    AddElement(pElement, "Section1", strSection1.GetString());
    AddElement(pElement, "Section2", strSection2.GetString());
    return pElement;
}

void ZTDOMDocBase::UpdateDeclarations(DOM_Node parent, const CString& strSection1, const CString& strSection2)
{
    DOMElement* pDeclaration = parent != nullptr ? ChildElement(parent, u"Declaration") : nullptr;
    if (pDeclaration == nullptr) {
        AddDeclarations(parent, strSection1, strSection2);
        return;
    }
    DOMElement* pSection1 = ChildElement(pDeclaration, u"Section1");
    DOMElement* pSection2 = ChildElement(pDeclaration, u"Section2");
    if (pSection1 == nullptr)
        pSection1 = AddElement(pDeclaration, "Section1");
    if (pSection2 == nullptr)
        pSection2 = AddElement(pDeclaration, "Section2");
    SetElementValueString(pSection1, strSection1);
    SetElementValueString(pSection2, strSection2);
}

void ZTDOMDocBase::GetDeclarations(DOM_Node parent, CString& strSection1, CString& strSection2)
{
    DOMElement* pDeclaration = parent != nullptr ? ChildElement(parent, u"Declaration") : nullptr;
    strSection1 = GetElementValueString(pDeclaration != nullptr ? ChildElement(pDeclaration, u"Section1") : nullptr);
    strSection2 = GetElementValueString(pDeclaration != nullptr ? ChildElement(pDeclaration, u"Section2") : nullptr);
}

// ---- Shared DTD texts ----

CString ZTDOMDocBase::GetBaseDTD()
{
    return CString(ztxml::kBaseDTD);
}

CString ZTDOMDocBase::GetServerDiagramDTD()
{
    return CString(ztxml::kServerDiagramDTD);
}

CString ZTDOMDocBase::GetServerMessagesDTD()
{
    return CString(ztxml::kServerMessagesDTD);
}
