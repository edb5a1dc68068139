/*
 * Parses the text of a first-format map into a COldMap and writes such a map out as a current
 * document. ReadOldMap checks the root element, takes the map properties from it and passes its
 * Variable and Operation children to one reader each, which append to the lists in the map. The
 * first refusal ends the reading and travels up as false with a reason set by Fail.
 * WriteCurrentMap then builds the new document from the filled map. Xerces must have been started
 * before either is called.
 */
#include "oldmapreader.h"

#include <utils/ztdomdocbase.h>
#include <utils/ztmapdom.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstdlib>
#include <memory>

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

CString OldAttr(const DOMElement* pElement, const char16_t* pszName)
{
    // The DOM returns an empty string for a missing attribute, so callers cannot tell missing from
    // empty and treat both alike.
    return ZTDOMDocBase::DOMToCString(pElement->getAttribute(pszName));
}

// Leaves nValue untouched when it returns false, so callers either keep their default or set a
// fallback themselves.
bool OldAttrInt(const DOMElement* pElement, const char16_t* pszName, int& nValue)
{
    const CString text = OldAttr(pElement, pszName);
    if (text.IsEmpty())
        return false;
    char* pEnd = nullptr;
    const long value = std::strtol(text.GetString(), &pEnd, 10);
    // The whole text must be a number: "12" gives 12, while "12a" stops at the "a" and is refused.
    if (*pEnd != '\0')
        return false;
    nValue = static_cast<int>(value);
    return true;
}

bool IsElementNamed(const DOMNode* pNode, const char16_t* pszName)
{
    // The view makes this a comparison of characters rather than of pointers; it is
    // case-sensitive.
    return pNode->getNodeType() == DOMNode::ELEMENT_NODE && std::u16string_view(pNode->getNodeName()) == pszName;
}

// The text of the first child element of that name; empty when there is none.
CString OldChildText(const DOMElement* pElement, const char16_t* pszName)
{
    // Looks at direct children only, so an element of that name nested deeper is not found.
    for (DOMNode* p = pElement->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (IsElementNamed(p, pszName))
            return ZTDOMDocBase::DOMToCString(p->getTextContent());
    return {};
}

// Returns false in every case, so a caller can report and leave in one statement; pError may be
// null.
bool Fail(std::string* pError, const std::string& text)
{
    if (pError)
        *pError = text;
    return false;
}

bool ReadOldVariable(const DOMElement* pElement, COldMap& map, std::string* pError)
{
    const CString role = OldAttr(pElement, u"Role");
    // Holds the variable until the list takes it over at the end, so each early return frees it.
    std::unique_ptr<CBusObjBase> pVar;
    if (role == "In")
        pVar = std::make_unique<CBusObjIn>();
    else if (role == "Out")
        pVar = std::make_unique<CBusObjOut>();
    else if (role == "Tmp")
        pVar = std::make_unique<CBusObjTmp>();
    else
        return Fail(pError, "unknown variable role '" + std::string(role.GetString()) + "'");
    pVar->m_strVarName = OldAttr(pElement, u"Name");
    pVar->m_strBOType = OldAttr(pElement, u"Type");
    pVar->m_strVersion = OldAttr(pElement, u"Version");
    if (pVar->m_strVersion.IsEmpty())
        pVar->m_strVersion = "1.0.0";
    if (pVar->m_strVarName.IsEmpty() || pVar->m_strBOType.IsEmpty())
        return Fail(pError, "a variable without name or type");
    if (!OldAttrInt(pElement, u"Index", pVar->m_nIndex))
        return Fail(pError, "variable '" + std::string(pVar->m_strVarName.GetString()) + "' has no index");
    if (auto* pTmp = dynamic_cast<CBusObjTmp*>(pVar.get())) {
        int nAttr = 0;
        for (DOMNode* p = pElement->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
            if (!IsElementNamed(p, u"Attr"))
                continue;
            CBusObjTmp::TmpVarAttr attr;
            // Counts Attr elements only: with another element between two of them, they still get
            // 0 and 1.
            attr.m_nIndex = nAttr++;
            attr.m_strName = OldAttr(static_cast<DOMElement*>(p), u"Name");
            attr.m_strAttrType = OldAttr(static_cast<DOMElement*>(p), u"Type");
            pTmp->m_attrs.Add(attr);
        }
    }
    map.vars.Add(pVar.release());
    return true;
}

COperationBase::BOAttrPath OldPath(const DOMElement* pElement, const char16_t* pszPath, const char16_t* pszType)
{
    COperationBase::BOAttrPath path;
    path.m_strPath = OldAttr(pElement, pszPath);
    path.m_strAttrType = OldAttr(pElement, pszType);
    return path;
}

bool ReadOldOperation(const DOMElement* pElement, COldMap& map, std::string* pError)
{
    const CString kind = OldAttr(pElement, u"Kind");
    std::unique_ptr<COperationBase> pOp;
    if (kind == "Copy") {
        pOp = std::make_unique<COperationCopy>();
        pOp->m_bAutoUpgrade = true; // the code is generated when the map is saved
    } else if (kind == "SetValue") {
        auto pSet = std::make_unique<COperationSetValue>();
        pSet->m_bAutoUpgrade = true;
        pSet->m_bValueIsString = true;
        // The value is always kept as text: "5" is stored as a string, and a missing Value child
        // gives an empty one.
        pSet->m_strValue = OldChildText(pElement, u"Value");
        pOp = std::move(pSet);
    } else if (kind == "Custom") {
        pOp = std::make_unique<COperationCustom>();
        pOp->m_strReferencedCode = OldChildText(pElement, u"Code");
    } else {
        return Fail(pError, "unknown operation kind '" + std::string(kind.GetString()) + "'");
    }
    pOp->m_destination = OldPath(pElement, u"Dst", u"DstType");
    if (pOp->m_destination.m_strPath.IsEmpty())
        return Fail(pError, "an operation without destination");
    // Unlike a variable's Index, Order may be missing or unreadable; the operation then gets -1
    // instead of being refused.
    if (!OldAttrInt(pElement, u"Order", pOp->m_nExecutionOrder))
        pOp->m_nExecutionOrder = -1;
    pOp->m_nDisplayOrder = pOp->m_nExecutionOrder;
    pOp->m_strBusObjVersion = "1.0.0";
    pOp->m_strComment = OldChildText(pElement, u"Comment");
    for (DOMNode* p = pElement->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (IsElementNamed(p, u"Source"))
            pOp->m_sources.Add(OldPath(static_cast<DOMElement*>(p), u"Path", u"Type"));
    map.ops.Add(pOp.release());
    return true;
}

} // namespace

// On false the map may be partly filled, because properties and earlier children are stored before
// a later one is refused. Use it only after true.
bool ReadOldMap(std::string_view text, COldMap& map, std::string* pError)
{
    ZTXmlParser parser(ZTXmlParser::Settings{});
    std::string why;
    ZTXmlDocument pDoc = parser.ParseBuffer(text, "map file", &why);
    if (!pDoc)
        return Fail(pError, "not an XML file: " + why);
    const DOMElement* pRoot = pDoc->getDocumentElement();
    if (!IsElementNamed(pRoot, u"NativeMap"))
        return Fail(pError, "not a map file (the root is not NativeMap)");
    if (OldAttr(pRoot, u"FormatVersion").CompareNoCase("1.0.0") != 0)
        return Fail(pError, "not a map file of format 1.0.0");

    map.props.m_strName = OldAttr(pRoot, u"Name");
    if (map.props.m_strName.IsEmpty())
        return Fail(pError, "the map has no name");
    map.props.m_strVersion = OldAttr(pRoot, u"Version");
    if (map.props.m_strVersion.IsEmpty())
        map.props.m_strVersion = "1.0.0";
    int nDirection = 0;
    // Without a readable Direction the properties keep the direction they were constructed with.
    if (OldAttrInt(pRoot, u"Direction", nDirection))
        map.props.m_eMapDirection = EMapDirection::GetDirection(nDirection);
    map.props.m_strDescription = OldChildText(pRoot, u"Description");
    map.msgs.SetMsgLocale("en_US");

    // Other elements are skipped without an error. Variables and operations may be mixed in any
    // order, since neither reader looks up what the other stored.
    for (DOMNode* p = pRoot->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        if (IsElementNamed(p, u"Variable")) {
            if (!ReadOldVariable(static_cast<DOMElement*>(p), map, pError))
                return false;
        } else if (IsElementNamed(p, u"Operation")) {
            if (!ReadOldOperation(static_cast<DOMElement*>(p), map, pError))
                return false;
        }
    }
    return true;
}

bool WriteCurrentMap(COldMap& map, const char* pszOutput)
{
    CZTMapDOM doc;
    doc.CreateNewDocument(map.props.m_strName);
    doc.SetMapProperties(&map.props);
    // Reorders the caller's list, which is why map is not const. It comes before the calls that
    // take the operations, so the server diagram and the GUI part both receive them in execution
    // order.
    map.ops.SortByExecOrder();
    doc.GenerateServerDiagram(&map.props, &map.vars, &map.ops);
    doc.SetGUIBusObjs(&map.vars);
    doc.SetGUIOperations(&map.ops);
    doc.SetMessages(map.msgs);
    return doc.SaveToFile(pszOutput, true);
}
