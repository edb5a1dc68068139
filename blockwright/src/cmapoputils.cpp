/*
 * Turns map operations into code unit XML: a root that calls a named block with its values as
 * parameters or, for custom code, a root with one port per path. SerializeMapOperationCode and
 * GenerateCustomCode build a DOM tree with the Add helpers and print it, while the two fragment
 * makers give back separate initialize and finalize texts. New element ids come from the shared
 * counter behind NextElementId. The Add helpers return null for a null document or parent, so
 * nested calls pass a failure on.
 */
#include <blockwright/cmapoputils.h>

#include "codeunitxml_p.h"
#include "sessionhelpers_p.h"

#include <blockwright/csessionprofile.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <typeinfo>

using namespace xercesc;

namespace blockwright {

// Shared by all calls and not reset between documents, so ids keep rising through a run: ae_1,
// ae_2 and so on.
int CMapOpUtils::s_nNextId = 1;

namespace {

// The declaration of the prefix, set where a printed text starts. Set in the
// namespace of declarations, so the writer sees it and adds no second one.
void DeclareNamespace(DOMElement* pElement)
{
    pElement->setAttributeNS(XMLUni::fgXMLNSURIName, Str2X(CString("xmlns:") + SNP_PREFIX).unicodeForm(), CodeUnitNs());
}

// The node as compact text without declaration; empty when it cannot be printed.
CString Printed(const DOMNode* pNode)
{
    CString text;
    return XmlUtils::PrintToString(pNode, text, false) ? text : CString();
}

const char* BoolText(bool bValue)
{
    return bValue ? "true" : "false";
}

// The type of a port bound to an attribute path.
CString PortType(const COperationBase::BOAttrPath& path)
{
    // The business object flag is tested first, so m_bTempVar does not matter for an object. A
    // plain attribute counts as String whatever its m_strAttrType says; only a temporary variable
    // keeps its own type.
    if (path.m_bBusObj)
        return path.m_bMultiple ? "BusObj[]" : "BusObj";
    if (path.m_bTempVar)
        return path.m_strAttrType;
    return "String";
}

} // namespace

CString CMapOpUtils::NextElementId()
{
    CString id;
    id.Format("ae_%d", s_nNextId++);
    return id;
}

// The document must not have a root element yet, because DOM allows only one.
DOMElement* CMapOpUtils::CreateCodeUnitDocument(DOMDocument* pDoc)
{
    if (pDoc == nullptr)
        return nullptr;
    DOMElement* pRoot = CreateSnpElement(pDoc, "codeUnit");
    DeclareNamespace(pRoot);
    SetSnpAttr(pRoot, "id", NextElementId());
    pDoc->appendChild(pRoot);
    return pRoot;
}

DOMElement* CMapOpUtils::AddCallTemplate(DOMDocument* pDoc, DOMElement* pParent, const char* pszBlock)
{
    if (pDoc == nullptr || pParent == nullptr)
        return nullptr;
    DOMElement* pCall = CreateSnpElement(pDoc, "call-template");
    SetSnpAttr(pCall, "id", NextElementId());
    SetSnpAttr(pCall, "type", pszBlock);
    SetSnpAttr(pCall, "isError", "false");
    pParent->appendChild(pCall);
    return pCall;
}

DOMElement* CMapOpUtils::AddWithParam(DOMDocument* pDoc, DOMElement* pParent, const char* pszName,
                                      const CString& strType)
{
    if (pDoc == nullptr || pParent == nullptr)
        return nullptr;
    DOMElement* pParam = CreateSnpElement(pDoc, "with-param");
    SetSnpAttr(pParam, "id", NextElementId());
    SetSnpAttr(pParam, "name", pszName);
    SetSnpAttr(pParam, "type", strType);
    pParent->appendChild(pParam);
    return pParam;
}

DOMElement* CMapOpUtils::AddPathValue(DOMDocument* pDoc, DOMElement* pParent, const COperationBase::BOAttrPath& path)
{
    if (pDoc == nullptr || pParent == nullptr)
        return nullptr;
    DOMElement* pValue = CreateSnpElement(pDoc, "value");
    DOMElement* pAttr = pDoc->createElement(u"BOAttr");
    AddXmlTextElement(pDoc, pAttr, "BusObjName", path.GetBOVarName());
    AddXmlTextElement(pDoc, pAttr, "AttrPath", path.GetAttrName());
    AddXmlTextElement(pDoc, pAttr, "AttrType", path.m_strAttrType);
    AddXmlTextElement(pDoc, pAttr, "IsBO", BoolText(path.m_bBusObj));
    AddXmlTextElement(pDoc, pAttr, "IsVerb", BoolText(path.m_bVerb));
    AddXmlTextElement(pDoc, pAttr, "IsMultiCard", BoolText(path.m_bMultiple));
    AddXmlTextElement(pDoc, pAttr, "IsTempVar", BoolText(path.m_bTempVar));
    pValue->appendChild(pAttr);
    pParent->appendChild(pValue);
    return pValue;
}

DOMElement* CMapOpUtils::AddStringValue(DOMDocument* pDoc, DOMElement* pParent, const CString& strValue)
{
    if (pDoc == nullptr || pParent == nullptr)
        return nullptr;
    DOMElement* pValue = CreateSnpElement(pDoc, "value");
    AppendXmlText(pDoc, pValue, strValue);
    pParent->appendChild(pValue);
    return pValue;
}

DOMElement* CMapOpUtils::AddIntValue(DOMDocument* pDoc, DOMElement* pParent, int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return AddStringValue(pDoc, pParent, text);
}

DOMElement* CMapOpUtils::AddBoolValue(DOMDocument* pDoc, DOMElement* pParent, bool bValue)
{
    return AddStringValue(pDoc, pParent, BoolText(bValue));
}

// Gives back the stored code when the operation is custom or not marked for auto upgrade;
// otherwise the XML is built afresh from the fields and m_strReferencedCode is ignored. False,
// with strCode emptied, means a null operation or a class not listed here.
bool CMapOpUtils::SerializeMapOperationCode(const COperationBase* pOperation, CString& strCode)
{
    if (pOperation == nullptr) {
        strCode.Empty();
        return false;
    }
    if (!pOperation->m_bAutoUpgrade) {
        strCode = pOperation->m_strReferencedCode;
        return true;
    }
    // The comparison is on the exact class, so a class derived from a listed one ends in the last
    // branch. A new operation class needs an entry here and, if it has fields of its own, a branch
    // further down.
    const std::type_info& kind = typeid(*pOperation);
    const char* pszBlock = nullptr;
    if (kind == typeid(COperationCopy))
        pszBlock = "Translator/Map/Move";
    else if (kind == typeid(COperationJoin))
        pszBlock = "Translator/Map/Join";
    else if (kind == typeid(COperationSplit))
        pszBlock = "Translator/Map/Split";
    else if (kind == typeid(COperationSetValue))
        pszBlock = "Translator/Map/SetValue";
    else if (kind == typeid(COperationSubMap))
        pszBlock = "Translator/Map/Submap";
    else if (kind == typeid(COperationIdentity))
        pszBlock = "Translator/Map/Identity";
    else if (kind == typeid(COperationCustom)) {
        strCode = pOperation->m_strReferencedCode;
        return true;
    } else {
        strCode.Empty();
        return false;
    }

    XmlUtils xml;
    DOMDocument* pDom = xml.CreateDocument();
    DOMElement* pRoot = CreateCodeUnitDocument(pDom);
    DOMElement* pCall = AddCallTemplate(pDom, pRoot, pszBlock);
    // Without sources fromAttr is left out altogether, while toAttr is written in either case.
    // Several sources become several values under one fromAttr, in array order.
    if (pOperation->m_sources.GetSize() > 0) {
        DOMElement* pFrom = AddWithParam(pDom, pCall, "fromAttr", "BusObjAttr");
        for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i)
            AddPathValue(pDom, pFrom, pOperation->m_sources[i]);
    }
    AddPathValue(pDom, AddWithParam(pDom, pCall, "toAttr", "BusObjAttr"), pOperation->m_destination);

    // Adds the parameters particular to the class chosen above. A copy matches none of these
    // branches and carries only its paths.
    if (const auto* pJoin = dynamic_cast<const COperationJoin*>(pOperation)) {
        DOMElement* pParam = AddWithParam(pDom, pCall, "delimiter", "String");
        // The delimiters "," and ";" give one delimiter parameter with two value elements, not two
        // parameters.
        for (INT_PTR i = 0; i < pJoin->m_delimiters.GetSize(); ++i)
            AddStringValue(pDom, pParam, pJoin->m_delimiters[i]);
    } else if (const auto* pSplit = dynamic_cast<const COperationSplit*>(pOperation)) {
        AddIntValue(pDom, AddWithParam(pDom, pCall, "splitIndex", "int"), pSplit->m_nSplitIndex);
        AddStringValue(pDom, AddWithParam(pDom, pCall, "separator", "String"), pSplit->m_strSeparator);
    } else if (const auto* pSet = dynamic_cast<const COperationSetValue*>(pOperation)) {
        AddStringValue(pDom, AddWithParam(pDom, pCall, "value", "String"), pSet->m_strValue);
        AddBoolValue(pDom, AddWithParam(pDom, pCall, "valueIsString", "boolean"), pSet->m_bValueIsString);
    } else if (const auto* pSub = dynamic_cast<const COperationSubMap*>(pOperation)) {
        AddStringValue(pDom, AddWithParam(pDom, pCall, "SubmapName", "String"), pSub->m_strSubMapName);
        AddStringValue(pDom, AddWithParam(pDom, pCall, "condition", "String"), pSub->m_strSubMapCond);
    } else if (const auto* pIdentity = dynamic_cast<const COperationIdentity*>(pOperation)) {
        AddStringValue(pDom, AddWithParam(pDom, pCall, "relationship", "String"), pIdentity->m_strRelationshipName);
        AddStringValue(pDom, AddWithParam(pDom, pCall, "participant", "String"), pIdentity->m_strParticipantName);
        AddBoolValue(pDom, AddWithParam(pDom, pCall, "isAppSpecToGen", "boolean"),
                     pIdentity->m_eDirection.IsAppToGen());
    }
    strCode = Printed(pRoot);
    return true;
}

// Ties a port to its path through the port id: a hook inside the port calls a block with two
// parameters, one holding the path, the other pointing back to the port by ref-var. An input is
// filled from the path in an initialize hook; an output is written to the path in a finalize hook.
DOMElement* CMapOpUtils::AddPathPort(DOMDocument* pDoc, DOMElement* pParent, const COperationBase::BOAttrPath& path,
                                     bool bInput)
{
    if (pDoc == nullptr || pParent == nullptr)
        return nullptr;
    // Taken first because both the port and the ref-var below need it. With the counter at 5, the
    // port is ae_5, the call ae_6 and the two parameters ae_7 and ae_8.
    const CString portId = NextElementId();
    const CString portType = PortType(path);
    DOMElement* pPort = CreateSnpElement(pDoc, "port");
    SetSnpAttr(pPort, "id", portId);
    SetSnpAttr(pPort, "name", path.m_strPath);
    SetSnpAttr(pPort, "type", portType);
    SetSnpAttr(pPort, "isPerm", "true");
    // A verb path carries the fixed text "(Verb)" in place of its attribute type.
    SetSnpAttr(pPort, "attrType", path.m_bVerb ? CString("(Verb)") : path.m_strAttrType);
    SetSnpAttr(pPort, "role", bInput ? "in" : "out");

    DOMElement* pHook = CreateSnpElement(pDoc, bInput ? "initialize" : "finalize");
    DeclareNamespace(pHook);
    DOMElement* pCall = AddCallTemplate(
        pDoc, pHook, bInput ? "Translator/Map/Utils/ExtractPathValue" : "Translator/Map/Utils/AssignPathValue");
    AddPathValue(pDoc, AddWithParam(pDoc, pCall, bInput ? "FromAttribute" : "ToAttribute", portType), path);
    DOMElement* pRef = AddWithParam(pDoc, pCall, bInput ? "ExtractedValue" : "FromValue", portType);
    SetSnpAttr(pRef, "ref-var", portId);
    pPort->appendChild(pHook);
    pParent->appendChild(pPort);
    return pPort;
}

// The operation stays the same object and only its m_strReferencedCode is overwritten, so code
// stored there earlier is lost. Two sources and the destination give two in ports followed by one
// out port. SerializeMapOperationCode later returns this text for a custom operation.
bool CMapOpUtils::GenerateCustomCode(COperationBase** ppOperation)
{
    if (ppOperation == nullptr || *ppOperation == nullptr)
        return false;
    COperationBase* pOperation = *ppOperation;
    XmlUtils xml;
    DOMDocument* pDoc = xml.CreateDocument();
    DOMElement* pRoot = CreateCodeUnitDocument(pDoc);
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i)
        AddPathPort(pDoc, pRoot, pOperation->m_sources[i], true);
    AddPathPort(pDoc, pRoot, pOperation->m_destination, false);
    pOperation->m_strReferencedCode = Printed(pRoot);
    return true;
}

// Unlike AddPathPort, this refers to a port id given by the caller, uses m_strAttrType directly as
// the parameter type and returns the hooks as texts without a port around them.
void CMapOpUtils::MakePathVariableFragments(const CString& strPortId, const COperationBase::BOAttrPath& path,
                                            CString& strInitialize, CString& strFinalize)
{
    XmlUtils xml;
    // The document serves only to create elements. The fragments are not attached to its root and
    // are printed on their own, which is why each declares the namespace itself.
    DOMDocument* pDom = xml.CreateDocument("tmpMakeBusObjVariableizers");

    DOMElement* pInit = CreateSnpElement(pDom, "initialize");
    DeclareNamespace(pInit);
    DOMElement* pCall = AddCallTemplate(pDom, pInit, "Translator/Map/Utils/ExtractPathValue");
    AddPathValue(pDom, AddWithParam(pDom, pCall, "FromAttribute", path.m_strAttrType), path);
    SetSnpAttr(AddWithParam(pDom, pCall, "ExtractedValue", path.m_strAttrType), "ref-var", strPortId);
    strInitialize = Printed(pInit);

    DOMElement* pFinal = CreateSnpElement(pDom, "finalize");
    DeclareNamespace(pFinal);
    const CSessionProfile* pProfile = GetSessionProfile();
    // Without a session profile the ordinary assign block is used. Only the finalize text depends
    // on the host.
    const bool bFlowwright = pProfile != nullptr && pProfile->IsFlowwrightHost();
    pCall = AddCallTemplate(pDom, pFinal,
                            bFlowwright ? "Translator/Map/Utils/AssignPathValueSimple"
                                        : "Translator/Map/Utils/AssignPathValue");
    AddPathValue(pDom, AddWithParam(pDom, pCall, "ToAttribute", path.m_strAttrType), path);
    SetSnpAttr(AddWithParam(pDom, pCall, "FromValue", path.m_strAttrType), "ref-var", strPortId);
    strFinalize = Printed(pFinal);
}

// The two texts mirror each other: initialize assigns strValue to the port, finalize assigns the
// port to strValue, so the same text is FromValue in the first and ToValue in the second.
void CMapOpUtils::MakeValueFragments(const CString& strPortId, const CString& strValue, const CString& strType,
                                     CString& strInitialize, CString& strFinalize)
{
    // With the counter at 10, initialize uses ae_10 for ToValue, ae_11 for FromValue and ae_12 for
    // the call, although the call is written first. Finalize goes on with ae_13 to ae_15 in the
    // same way.
    const CString a = NextElementId();
    const CString b = NextElementId();
    const CString c = NextElementId();
    // These fragments are joined as strings, so the inserted texts must be escaped by hand, once,
    // before use. Type and port id go into quoted attributes and the value into element text,
    // hence the two functions.
    const CString ns = EscapeXmlAttr(CODE_UNIT_NS);
    const CString type = EscapeXmlAttr(strType);
    const CString port = EscapeXmlAttr(strPortId);
    const CString value = EscapeXmlText(strValue);
    strInitialize = "<snp:initialize xmlns:snp=\"" + ns + "\">\t<snp:call-template snp:id=\"" + c +
                    "\" snp:isError=\"false\" snp:type=\"Translator/Map/Utils/AssignmentSimple\">"
                    "\t\t<snp:with-param snp:id=\"" +
                    b + "\" snp:name=\"FromValue\" snp:type=\"" + type + "\">\t\t\t<snp:value>" + value +
                    "</snp:value>\t\t</snp:with-param>\t\t<snp:with-param snp:id=\"" + a +
                    "\" snp:name=\"ToValue\" snp:ref-var=\"" + port + "\" snp:type=\"" + type +
                    "\"/>\t</snp:call-template></snp:initialize>";

    const CString d = NextElementId();
    const CString e = NextElementId();
    const CString f = NextElementId();
    strFinalize = "<snp:finalize xmlns:snp=\"" + ns + "\">\t<snp:call-template snp:id=\"" + f +
                  "\" snp:isError=\"false\" snp:type=\"Translator/Map/Utils/AssignmentSimple\">"
                  "\t\t<snp:with-param snp:id=\"" +
                  e + "\" snp:name=\"FromValue\" snp:ref-var=\"" + port + "\" snp:type=\"" + type +
                  "\"/>\t\t<snp:with-param snp:id=\"" + d + "\" snp:name=\"ToValue\" snp:type=\"" + type +
                  "\">\t\t\t<snp:value>" + value +
                  "</snp:value>\t\t</snp:with-param>\t</snp:call-template></snp:finalize>";

    LogLine(strInitialize);
    LogLine(strFinalize);
}

} // namespace blockwright
