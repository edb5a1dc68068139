// Reading code-unit XML into activity objects.
#include <blockwright/activitymodelhost.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/debugfiles.h>
#include <blockwright/objecttypes.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "blockwrightres.h"
#include "codeunitxml_p.h"

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

using namespace xercesc;

namespace blockwright {

namespace {

// Sub-activities nested deeper than this are refused: every level costs the
// reader and the writer stack.
constexpr int kMaxNesting = 64;

bool IsSnp(const DOMNode* pNode, const char* pszLocalName)
{
    if (pNode == nullptr || pNode->getNodeType() != DOMNode::ELEMENT_NODE)
        return false;
    const XMLCh* pszUri = pNode->getNamespaceURI();
    const XMLCh* pszLocal = pNode->getLocalName();
    return pszUri != nullptr && pszLocal != nullptr && XMLString::equals(pszUri, CodeUnitNs()) &&
           (pszLocalName == nullptr || XMLString::equals(pszLocal, XName(pszLocalName)));
}

CString LocalName(const DOMNode* pNode)
{
    return X2Str(pNode->getLocalName()).localForm();
}

CString Attr(const DOMElement* e, const char* pszName)
{
    return X2Str(e->getAttributeNS(CodeUnitNs(), XName(pszName))).localForm();
}

bool HasAttr(const DOMElement* e, const char* pszName)
{
    return e->hasAttributeNS(CodeUnitNs(), XName(pszName));
}

bool BoolAttr(const DOMElement* e, const char* pszName)
{
    return IsXmlTrue(e->getAttributeNS(CodeUnitNs(), XName(pszName)));
}

// Read as atoi reads the text in the native code page (blanks, a sign,
// digits up to the first other character, saturated at the range of long,
// then narrowed), without converting it there: those characters are the same
// in every code page.
int IntAttr(const DOMElement* e, const char* pszName)
{
    const XMLCh* p = e->getAttributeNS(CodeUnitNs(), XName(pszName));
    if (p == nullptr)
        return 0;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r'))
        ++p;
    const bool bNegative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    // Accumulated as a negative number, whose range includes LONG_MIN.
    constexpr long kMin = std::numeric_limits<long>::min();
    long nValue = 0;
    bool bSaturated = false;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        const long nDigit = *p - u'0';
        if (nValue < (kMin + nDigit) / 10)
            bSaturated = true;
        else
            nValue = nValue * 10 - nDigit;
    }
    if (bSaturated)
        nValue = bNegative ? kMin : std::numeric_limits<long>::max();
    else if (!bNegative)
        nValue = nValue == kMin ? std::numeric_limits<long>::max() : -nValue;
    return static_cast<int>(nValue);
}

RECT ReadRect(const DOMElement* e)
{
    const int x = IntAttr(e, "x");
    const int y = IntAttr(e, "y");
    // Computed wide: a hostile document may give any 32-bit values.
    const long long right = static_cast<long long>(x) + IntAttr(e, "width");
    const long long bottom = static_cast<long long>(y) + IntAttr(e, "height");
    auto clamp = [](long long v) {
        return static_cast<LONG>(v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL - 1 ? -0x7fffffffLL - 1 : v);
    };
    return RECT{x, y, clamp(right), clamp(bottom)};
}

bool IsBlank(const XMLCh* pszText)
{
    for (; pszText != nullptr && *pszText != 0; ++pszText) {
        if (*pszText != u' ' && *pszText != u'\t' && *pszText != u'\r' && *pszText != u'\n')
            return false;
    }
    return true;
}

// The child of a value element that holds the value: its first child node,
// except that white space a printer put before an element child is passed
// over (a pretty-printed document reads as the same graph).
const DOMNode* ValueNode(const DOMNode* pValue)
{
    const DOMNode* pFirst = pValue->getFirstChild();
    for (const DOMNode* p = pFirst; p != nullptr; p = p->getNextSibling()) {
        if (p->getNodeType() == DOMNode::ELEMENT_NODE)
            return p;
        if (p->getNodeType() != DOMNode::TEXT_NODE || !IsBlank(p->getNodeValue()))
            break;
    }
    return pFirst;
}

CString Serialize(const DOMNode* pNode)
{
    CString strText;
    XmlUtils::PrintToString(pNode, strText, false);
    return strText;
}

bool IsFormatting(const DOMNode* pNode)
{
    if (pNode->getNodeType() != DOMNode::TEXT_NODE || !IsBlank(pNode->getNodeValue()))
        return false;
    for (const XMLCh* p = pNode->getNodeValue(); *p != 0; ++p) {
        if (*p == u'\n')
            return true;
    }
    return false;
}

// The text of an XML entry or of initialize or finalize code: the node
// without the line breaks and indentation that a pretty-printing save puts
// between elements, so that such a save reads back as the same values.
CString SerializeContent(const DOMNode* pNode)
{
    DOMNode* pCopy = pNode->cloneNode(true);
    std::vector<DOMNode*> pending{pCopy};
    while (!pending.empty()) {
        DOMNode* pParent = pending.back();
        pending.pop_back();
        bool bHasElement = false;
        for (DOMNode* p = pParent->getFirstChild(); p != nullptr; p = p->getNextSibling())
            bHasElement = bHasElement || p->getNodeType() == DOMNode::ELEMENT_NODE;
        for (DOMNode* p = pParent->getFirstChild(); p != nullptr;) {
            DOMNode* pNext = p->getNextSibling();
            if (bHasElement && IsFormatting(p))
                pParent->removeChild(p)->release();
            else if (p->getNodeType() == DOMNode::ELEMENT_NODE)
                pending.push_back(p);
            p = pNext;
        }
    }
    CString strText = Serialize(pCopy);
    pCopy->release();
    return strText;
}

} // namespace

CActivityObjImporter::CActivityObjImporter(CActivityGraph& graph) : m_idMap(10), m_graph(graph)
{
    // Sized for large activities: the map never grows its table.
    m_idMap.InitHashTable(16381);
}

CActivityObjImporter::~CActivityObjImporter() = default;

void CActivityObjImporter::Reset()
{
    m_idMap.RemoveAll();
    m_links.RemoveAll();
    m_idAdjust.RemoveAll();
    m_nDepth = 0;
    m_bFailed = false;
    m_strLastError.Empty();
}

bool CActivityObjImporter::IsCodeUnitElement(const DOMElement* pElement)
{
    return pElement != nullptr && pElement->getLocalName() != nullptr && LocalName(pElement) == "codeUnit";
}

CActivityObject* CActivityObjImporter::LookupObject(const CString& strFileId) const
{
    CObject* pObject = nullptr;
    return m_idMap.Lookup(strFileId, pObject) ? static_cast<CActivityObject*>(pObject) : nullptr;
}

void CActivityObjImporter::Enter(const CString& strFileId, CActivityObject* pObject)
{
    m_graph.Adopt(pObject);
    m_idMap.SetAt(strFileId, pObject);
}

void CActivityObjImporter::Discard(CActivityObject* pObject)
{
    std::vector<CActivityObject*> tree;
    CActivityGraph::CollectTree(pObject, tree);
    const std::set<CActivityObject*> gone(tree.begin(), tree.end());
    std::vector<CString> keys;
    POSITION pos = m_idMap.GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        CObject* pValue = nullptr;
        m_idMap.GetNextAssoc(pos, strKey, pValue);
        if (gone.count(static_cast<CActivityObject*>(pValue)) != 0)
            keys.push_back(strKey);
    }
    for (const CString& strKey : keys)
        m_idMap.RemoveKey(strKey);
    for (INT_PTR i = m_links.GetSize() - 1; i >= 0; --i) {
        if (gone.count(m_links[i].pObject) != 0 || gone.count(m_links[i].pCodeUnit) != 0)
            m_links.RemoveAt(i);
    }
    for (INT_PTR i = m_idAdjust.GetSize() - 1; i >= 0; --i) {
        if (gone.count(m_idAdjust[i].pObject) != 0)
            m_idAdjust.RemoveAt(i);
    }
    m_graph.Delete(pObject);
}

CObjCodeUnit* CActivityObjImporter::ParseXmlCodeUnit(const DOMElement* pRoot)
{
    const CodePageScope codePage;
    Reset();
    CActivityModelHost* pHost = GetActivityModelHost();
    if (pRoot != nullptr && pHost != nullptr && pHost->IsDebugMode()) {
        CString strText;
        if (XmlUtils::PrintToString(pRoot, strText, true))
            WriteDebugFile("ae_import.xml", strText);
    }
    if (!IsCodeUnitElement(pRoot)) {
        m_strLastError = "Element is not a code Unit element - don't know how to parse it.";
        DebugTrace(0, "CActivityObjImporter", "ParseXmlCodeUnit", m_strLastError);
        return nullptr;
    }
    CObjCodeUnit* pCodeUnit = ParseCodeUnit(pRoot, nullptr);
    if (m_bFailed) {
        Discard(pCodeUnit);
        m_idMap.RemoveAll();
        return nullptr;
    }
    ResolveMasterIds();
    ResolveLinks();
    return pCodeUnit;
}

CObjCodeUnit* CActivityObjImporter::ImportText(const CString& strXml)
{
    const CodePageScope codePage;
    XmlUtils xml;
    DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    if (pDoc == nullptr || pDoc->getDocumentElement() == nullptr) {
        Reset();
        m_strLastError = "The code unit is not well-formed XML.";
        return nullptr;
    }
    return ParseXmlCodeUnit(pDoc->getDocumentElement());
}

CObjCodeUnit* CActivityObjImporter::ImportFragment(const DOMElement* pFragment, const CString& strCodeUnitId)
{
    const CodePageScope codePage;
    Reset();
    if (pFragment == nullptr)
        return nullptr;
    auto* pCodeUnit = new CObjCodeUnit(strCodeUnitId, NO_PARENT);
    pCodeUnit->SetReleasesId(false);
    for (const DOMNode* p = pFragment->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        if (IsSnp(p, "call-template"))
            ParseFunc(static_cast<const DOMElement*>(p), pCodeUnit);
        else if (IsSnp(p, "constant"))
            ParseConstant(static_cast<const DOMElement*>(p), pCodeUnit);
        else if (IsSnp(p, "sticky"))
            ParseSticky(static_cast<const DOMElement*>(p), pCodeUnit);
    }
    if (m_bFailed) {
        const CActivityObjects& objects = pCodeUnit->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            Discard(objects[i]);
        delete pCodeUnit;
        m_idMap.RemoveAll();
        return nullptr;
    }
    ResolveMasterIds();
    ResolveLinks();
    return pCodeUnit;
}

CObjCodeUnit* CActivityObjImporter::ParseCodeUnit(const DOMElement* pElement, CObjParam* pOwner)
{
    auto* pCodeUnit = new CObjCodeUnit(GenerateObjectId(), pOwner != nullptr ? pOwner->GetId() : CString(NO_PARENT));
    Enter(Attr(pElement, "id"), pCodeUnit);
    if (pOwner != nullptr)
        pOwner->SetSubGraph(pCodeUnit);
    if (++m_nDepth > kMaxNesting) {
        m_bFailed = true;
        m_strLastError = "Sub-activities are nested too deep.";
        DebugTrace(0, "CActivityObjImporter", "ParseCodeUnit", m_strLastError);
    }
    for (const DOMNode* p = pElement->getFirstChild(); p != nullptr && !m_bFailed; p = p->getNextSibling()) {
        if (!IsSnp(p, nullptr))
            continue;
        const auto* e = static_cast<const DOMElement*>(p);
        const CString strName = LocalName(e);
        if (strName == "call-template")
            ParseFunc(e, pCodeUnit);
        else if (strName == "constant")
            ParseConstant(e, pCodeUnit);
        else if (strName == "port")
            ParsePort(e, pCodeUnit);
        else if (strName == "sticky")
            ParseSticky(e, pCodeUnit);
    }
    --m_nDepth;
    return pCodeUnit;
}

bool CActivityObjImporter::ParseFunc(const DOMElement* pElement, CObjCodeUnit* pCodeUnit)
{
    const CString strFileId = Attr(pElement, "id");
    const CString strPath = Attr(pElement, "type");
    const bool bIsError = BoolAttr(pElement, "isError");
    CActivityModelHost* pHost = GetActivityModelHost();
    if (pHost == nullptr || !pHost->HasFuncBlock(strPath)) {
        CString strText;
        strText.FormatMessage(LoadResString(IDS_UNKNOWN_FUNC_BLOCK), strPath.GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
        if (pHost != nullptr)
            pHost->OutputText(strText);
        DebugTrace(0, "CActivityObjImporter", "ParseFunc", "Cannot find referenced Function Block \"" + strPath);
        m_strLastError = strText;
        return false;
    }
    auto* pFunc = new CObjFunc(GenerateObjectId(), pCodeUnit->GetId(), strPath, bIsError);
    Enter(strFileId, pFunc);
    pFunc->SetRect(ReadRect(pElement));
    pCodeUnit->AddObject(pFunc);
    for (const DOMNode* p = pElement->getFirstChild(); p != nullptr && !m_bFailed; p = p->getNextSibling()) {
        if (!IsSnp(p, "with-param"))
            continue;
        const auto* e = static_cast<const DOMElement*>(p);
        auto* pParam = new CObjParam(GenerateObjectId(), pFunc->GetId(), strPath, Attr(e, "name"), Attr(e, "type"),
                                     BoolAttr(e, "subGraph"));
        Enter(Attr(e, "id"), pParam);
        // A second parameter of one name replaces the first, which leaves
        // every table: nothing may refer to it afterwards.
        if (CObjParam* pReplaced = pFunc->AddParam(pParam))
            Discard(pReplaced);
        if (HasAttr(e, "ref-var"))
            m_links.Add(tagCAEIMPORTERLINK{Attr(e, "ref-var"), pParam, pCodeUnit});
        pParam->SetValue(ParseValues(e, pParam->GetId(), pParam, nullptr, nullptr));
    }
    return true;
}

bool CActivityObjImporter::ParseConstant(const DOMElement* pElement, CObjCodeUnit* pCodeUnit)
{
    auto* pConstant = new CObjConstant(GenerateObjectId(), pCodeUnit->GetId());
    Enter(Attr(pElement, "id"), pConstant);
    pConstant->SetType(Attr(pElement, "type"));
    pConstant->SetRect(ReadRect(pElement));
    pCodeUnit->AddObject(pConstant);
    pConstant->SetValue(ParseValues(pElement, pConstant->GetId(), nullptr, nullptr, nullptr));
    return true;
}

bool CActivityObjImporter::ParsePort(const DOMElement* pElement, CObjCodeUnit* pCodeUnit)
{
    const CString strFileId = Attr(pElement, "id");
    const int nRole = Attr(pElement, "role") == "in" ? 0 : 1;
    auto* pPort =
        new CObjPort(GenerateObjectId(), pCodeUnit->GetId(), nRole, Attr(pElement, "name"), Attr(pElement, "type"));
    Enter(strFileId, pPort);
    pPort->SetRect(ReadRect(pElement));
    if (HasAttr(pElement, "masterId"))
        m_idAdjust.Add(tagCAEIMPORTERIDADJUST{Attr(pElement, "masterId"), pPort});
    if (HasAttr(pElement, "attrType")) {
        const CString strAttrType = Attr(pElement, "attrType");
        pPort->SetAttrType(strAttrType == LoadResString(IDS_VERB_MARKER) ? CString("(Verb)") : strAttrType);
    }
    if (HasAttr(pElement, "isPerm"))
        pPort->SetPerm(BoolAttr(pElement, "isPerm"));
    pCodeUnit->AddObject(pPort);
    if (HasAttr(pElement, "ref-var"))
        m_links.Add(tagCAEIMPORTERLINK{Attr(pElement, "ref-var"), pPort, pCodeUnit});
    const CString strNewId = pPort->GetId();
    pPort->SetValue(ParseValues(pElement, pPort->GetId(), nullptr, &strFileId, &strNewId));
    return true;
}

bool CActivityObjImporter::ParseSticky(const DOMElement* pElement, CObjCodeUnit* pCodeUnit)
{
    const CString strName = Attr(pElement, "name");
    const LazyResString& kind = strName == "description" ? NOTE_DESCRIPTION
                                : strName == "comment"   ? NOTE_COMMENT
                                : strName == "todo"      ? NOTE_TO_DO
                                                         : NOTE_LABEL;
    auto* pSticky = new CObjSticky(GenerateObjectId(), pCodeUnit->GetId(), kind, Attr(pElement, "content"));
    Enter(Attr(pElement, "id"), pSticky);
    pSticky->SetRect(ReadRect(pElement));
    pCodeUnit->AddObject(pSticky);
    return true;
}

CObjValue* CActivityObjImporter::ParseValues(const DOMElement* pElement, const CString& strOwnerId,
                                             CObjParam* pSubGraphOwner, const CString* pOldId, const CString* pNewId)
{
    auto* pValue = new CObjValue(GenerateObjectId(), strOwnerId, Attr(pElement, "varname"));
    int nIndex = 0;
    for (const DOMNode* p = pElement->getFirstChild(); p != nullptr && !m_bFailed; p = p->getNextSibling()) {
        if (!IsSnp(p, nullptr))
            continue;
        const CString strName = LocalName(p);
        if (strName == "initialize" || strName == "finalize") {
            CString strCode = SerializeContent(p);
            if (pOldId != nullptr && pNewId != nullptr)
                strCode = RenameRefVar(*pOldId, *pNewId, strCode);
            if (strName == "initialize")
                pValue->SetInitCode(strCode);
            else
                pValue->SetFinalCode(strCode);
        } else if (strName == "value") {
            const DOMNode* pChild = ValueNode(p);
            if (pChild == nullptr) {
                // An empty value is an empty text entry: it keeps its place.
                pValue->SetTextAt("", nIndex++);
            } else if (pChild->getNodeType() == DOMNode::TEXT_NODE) {
                pValue->SetTextAt(X2Str(pChild->getNodeValue()).localForm(), nIndex++);
            } else if (IsSnp(pChild, "codeUnit") && pSubGraphOwner != nullptr && pSubGraphOwner->IsSubGraph() &&
                       !pSubGraphOwner->HasSubGraph()) {
                ParseCodeUnit(static_cast<const DOMElement*>(pChild), pSubGraphOwner);
            } else {
                // Kept as XML, also a code unit that no sub-graph parameter takes.
                pValue->SetXmlAt(SerializeContent(pChild), nIndex++);
            }
        } else {
            pValue->SetXmlAt(SerializeContent(p), nIndex++);
        }
    }
    return pValue;
}

CString CActivityObjImporter::RenameRefVar(const CString& strOldId, const CString& strNewId, const CString& strText)
{
    CString strOld, strNew;
    strOld.Format("snp:ref-var=\"%s\"", strOldId.GetString());
    strNew.Format("snp:ref-var=\"%s\"", strNewId.GetString());
    CString strResult = strText;
    strResult.Replace(strOld, strNew);
    return strResult;
}

void CActivityObjImporter::ResolveMasterIds()
{
    for (INT_PTR i = 0; i < m_idAdjust.GetSize(); ++i) {
        const tagCAEIMPORTERIDADJUST& entry = m_idAdjust[i];
        if (entry.pObject == nullptr)
            continue;
        if (CActivityObject* pMaster = LookupObject(entry.strMasterId))
            entry.pObject->SetMasterId(pMaster->GetId());
    }
}

void CActivityObjImporter::ResolveLinks()
{
    for (INT_PTR i = 0; i < m_links.GetSize(); ++i) {
        const tagCAEIMPORTERLINK& entry = m_links[i];
        CActivityObject* pSource = LookupObject(entry.strRefVar);
        if (entry.pObject == nullptr || pSource == nullptr || entry.pCodeUnit == nullptr)
            continue;
        const int nTarget = entry.pObject->GetObjType();
        const int nSource = pSource->GetObjType();
        if ((nTarget != OBJ_PORT && nTarget != OBJ_PARAM) ||
            (nSource != OBJ_PORT && nSource != OBJ_PARAM && nSource != OBJ_CONSTANT))
            continue;
        const CString strType = nTarget == OBJ_PORT ? static_cast<CObjPort*>(entry.pObject)->GetType()
                                                    : static_cast<CObjParam*>(entry.pObject)->GetType();
        auto* pLink =
            new CObjLink(GenerateObjectId(), entry.pCodeUnit->GetId(), pSource->GetId(), entry.pObject->GetId());
        m_graph.Adopt(pLink);
        if (nTarget == OBJ_PORT)
            static_cast<CObjPort*>(entry.pObject)->SetInLink(pLink->GetId(), pSource->GetId(), strType);
        else
            static_cast<CObjParam*>(entry.pObject)->SetInLink(pLink->GetId(), pSource->GetId(), strType);
        entry.pCodeUnit->AddObject(pLink);
    }
}

} // namespace blockwright
