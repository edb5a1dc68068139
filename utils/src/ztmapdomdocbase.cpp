// The map document base: DTD, new map skeleton, header, attribute paths,
// referenced code, temporary declarations and method parameters.
#include <utils/ztmapdomdocbase.h>

#include "ztxmltext_p.h"

#include <utils/ztfuncs.h>
#include <utils/ztxmlmemorymanager.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <string>
#include <unordered_map>

using namespace xercesc;

struct CZTMapDOMDocBase::IdIndex {
    bool bBuilt = false;
    std::unordered_map<std::u16string, DOMElement*> elements; // UniqID -> first ModelActivityElement
};

CZTMapDOMDocBase::CZTMapDOMDocBase() = default;

CZTMapDOMDocBase::CZTMapDOMDocBase(const CZTMapDOMDocBase& other) : ZTDOMDocBase(other) {}

CZTMapDOMDocBase& CZTMapDOMDocBase::operator=(const CZTMapDOMDocBase& other)
{
    ZTDOMDocBase::operator=(other);
    m_pIdIndex.reset();
    return *this;
}

CZTMapDOMDocBase::~CZTMapDOMDocBase() = default;

void CZTMapDOMDocBase::BeginIdIndex()
{
    m_pIdIndex = std::make_unique<IdIndex>();
}

void CZTMapDOMDocBase::EndIdIndex()
{
    m_pIdIndex.reset();
}

CString CZTMapDOMDocBase::GetDTD()
{
    return CString("\n\n<!DOCTYPE NativeMap [\n") + GetBaseDTD() + ztxml::kMapDTD + GetServerDiagramDTD() +
           GetServerMessagesDTD() + "]>\n\n";
}

void CZTMapDOMDocBase::CreateNewDocument(const CString& strMapName)
{
    if (!m_doc) {
        DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
        m_doc = ztxml::AdoptDocument(
            pImpl->createDocument(nullptr, u"NativeMap", nullptr, &ZTXmlMemoryManager::Instance()));
    }
    DOMElement* pRoot = m_doc->getDocumentElement();
    if (pRoot == nullptr) {
        pRoot = m_doc->createElement(u"NativeMap");
        m_doc->appendChild(pRoot);
    }
    SetAttribute(pRoot, "Name", strMapName.GetString());
    SetAttribute(pRoot, "Version", "2.0.0");
#if SUITE_EARLIER_GENERATION
    SetAttribute(pRoot, "FormatVersion", "1.0.0");
#else
    SetAttribute(pRoot, "FormatVersion", "4.2.0");
#endif
    RemoveAllChildren(pRoot);
    SaveHeader();
    AddElement(pRoot, "DLMInfo");
    DOMElement* pBody = AddElement(pRoot, "GUIBody");
    AddElement(pBody, "GUIBusObjs");
    AddElement(pBody, "GUIOperations");
#if SUITE_EARLIER_GENERATION
    UpdateMessages(pRoot, CString());
#else
    AddElement(pRoot, "Messages");
#endif
}

void CZTMapDOMDocBase::SetModelVersion(const CString& strVersion)
{
    if (!m_doc)
        return;
    DOMElement* pDiagram = LocateElement(m_doc->getDocumentElement(), "DLMInfo/DLMMethod/ModelDLMMethod/Diagram", true);
    if (pDiagram != nullptr)
        ZTDOMDocBase::SetModelVersion(pDiagram, strVersion);
}

#if !SUITE_EARLIER_GENERATION
CString CZTMapDOMDocBase::GetMapName()
{
    return GetDocumentName();
}

CString CZTMapDOMDocBase::GetMapVersion()
{
    return m_doc ? GetAttribString(m_doc->getDocumentElement(), "Version") : CString();
}

CString CZTMapDOMDocBase::GetMapFormatVersion()
{
    return m_doc ? GetAttribString(m_doc->getDocumentElement(), "FormatVersion") : CString();
}

CString CZTMapDOMDocBase::GetMapConfigurationState()
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return CString();
    DOMElement* pRoot = m_doc->getDocumentElement();
    if (!DoesAttribExist(pRoot, u"ConfigurationState"))
        return CString();
    return GetAttribString(pRoot, "ConfigurationState");
}
#endif

void CZTMapDOMDocBase::SaveHeader()
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return;
    DOMElement* pRoot = m_doc->getDocumentElement();
    DOMElement* pHeader = LocateElement(pRoot, "Header", false);
    if (pHeader == nullptr) {
        pHeader = AddElement(pRoot, "Header");
        AddElement(pHeader, "Title", "Orrisant Map");
        AddElement(pHeader, "Desc", "Produced by Orrisant Mapwright");
        const CString strNow = GetCurrentTimeInISO8601GMT();
        AddElementTime(pHeader, "CreateTime", strNow);
        AddElementTime(pHeader, "ModifyTime", strNow);
        return;
    }
    if (DOMElement* pModify = LocateElement(pHeader, "ModifyTime", true))
        UpdateElementTime(pModify, nullptr);
}

#if SUITE_EARLIER_GENERATION
void CZTMapDOMDocBase::AddAttrPath(DOM_Element parent, const CString& strPath, const CString& strAttrType, bool bBusObj,
                                   bool bMultiple, bool bTempVar)
{
    DOMElement* pPath = AddElement(parent, u"BOPath");
    if (pPath == nullptr)
        return;
    SetAttribute(pPath, u"AttrType", strAttrType.GetString());
    const char* pszClass = bTempVar               ? "TypeTempVar"
                           : bBusObj && bMultiple ? "TypeBOMultiple"
                           : bBusObj              ? "TypeBOSingle"
                                                  : "TypeBasic";
    SetAttribute(pPath, u"AttrClass", pszClass);
    AddElement(pPath, u"Path", strPath.GetString());
}

// Every class but "TypeBasic" (a missing one too) is a business object, so a
// temporary variable reads back as one as well.
void CZTMapDOMDocBase::GetAttrPath(DOM_Element boPath, CString& strPath, CString& strAttrType, bool& bBusObj,
                                   bool& bMultiple, bool& bTempVar)
{
    strAttrType = GetAttribString(boPath, "AttrType");
    strPath = GetElementValueString(LocateElement(boPath, "Path", true));
    const CString strClass = GetAttribString(boPath, "AttrClass");
    bBusObj = strClass != "TypeBasic";
    bMultiple = strClass == "TypeBOMultiple";
    bTempVar = strClass == "TypeTempVar";
}
#else
void CZTMapDOMDocBase::AddAttrPath(DOM_Element parent, const CString& strPath, const CString& strAttrType, bool bBusObj,
                                   bool bMultiple, bool bTempVar, bool bVerb)
{
    DOMElement* pPath = AddElement(parent, u"BOPath");
    if (pPath == nullptr)
        return;
    SetAttribute(pPath, u"AttrType", strAttrType.GetString());
    const char* pszClass = bTempVar ? "TypeTempVar" : bBusObj ? "TypeBO" : bVerb ? "TypeVerb" : "TypeBasic";
    SetAttribute(pPath, u"AttrClass", pszClass);
    SetAttribute(pPath, u"AttrCardinality", bMultiple ? "N" : "1");
    AddElement(pPath, u"Path", strPath.GetString());
}

void CZTMapDOMDocBase::GetAttrPath(DOM_Element boPath, CString& strPath, CString& strAttrType, bool& bBusObj,
                                   bool& bMultiple, bool& bTempVar, bool& bVerb)
{
    strAttrType = GetAttribString(boPath, "AttrType");
    strPath = GetElementValueString(LocateElement(boPath, "Path", true));
    const CString strClass = GetAttribString(boPath, "AttrClass");
    bTempVar = strClass == "TypeTempVar";
    bBusObj = strClass == "TypeBO";
    bVerb = strClass == "TypeVerb";
    bMultiple = GetAttribString(boPath, "AttrCardinality") == "N";
}
#endif

CString CZTMapDOMDocBase::GetReferencedCode(DOM_Element baseAttr)
{
    if (!m_doc || baseAttr == nullptr)
        return CString();
    const CString strRef = GetAttribString(baseAttr, "UniqIDRef");
    if (XMLID2UID(strRef) == 0)
        return CString();
    const std::u16string ref = ztxml::ToXml(strRef);
    DOMElement* pFound = m_doc->getElementById(ref.c_str());
    if (pFound == nullptr && m_pIdIndex) {
        // Reading many operations: one walk of the document serves every lookup.
        if (!m_pIdIndex->bBuilt) {
            DOMNodeList* pList = m_doc->getElementsByTagName(u"ModelActivityElement");
            for (XMLSize_t i = 0, n = pList->getLength(); i < n; ++i) {
                auto* pElement = static_cast<DOMElement*>(pList->item(i));
                m_pIdIndex->elements.emplace(pElement->getAttribute(u"UniqID"), pElement);
            }
            m_pIdIndex->bBuilt = true;
        }
        const auto it = m_pIdIndex->elements.find(ref);
        if (it != m_pIdIndex->elements.end())
            pFound = it->second;
    } else if (pFound == nullptr) {
        DOMNodeList* pList = m_doc->getElementsByTagName(u"ModelActivityElement");
        for (XMLSize_t i = 0, n = pList->getLength(); i < n && pFound == nullptr; ++i) {
            auto* pElement = static_cast<DOMElement*>(pList->item(i));
            if (XMLString::equals(pElement->getAttribute(u"UniqID"), ref.c_str()))
                pFound = pElement;
        }
    }
    if (pFound == nullptr)
        return CString();
    DOMNode* pAncestor = pFound;
    for (int i = 0; i < 3 && pAncestor != nullptr; ++i)
        pAncestor = pAncestor->getParentNode();
    if (pAncestor == nullptr || pAncestor->getNodeType() != DOMNode::ELEMENT_NODE)
        return CString();
    return GetElementValueString(LocateElement(pAncestor, "CodeFragment", true));
}

CString CZTMapDOMDocBase::GetTempVarDeclaration(const CString& strType, const CString& strName)
{
    CString strResult = strType + " " + strName;
    if (strType == "String")
        strResult += "=null";
    else if (strType == "int")
        strResult += "=0";
    else if (strType == "float")
        strResult += "=(float)0.0";
    strResult += ";";
    return strResult;
}

void CZTMapDOMDocBase::AddIOParams(DOM_Element parmRefs, bool bInput, const CString& strMethodName,
                                   const CString& strVersion, const CString& strParmName, int nSeqNo,
                                   const CString& strObjType, const CString& strVersionReq)
{
    DOMElement* pRef = AddElement(parmRefs, "DLMParmRef");
    if (pRef == nullptr)
        return;
    SetAttribute(pRef, "MethodName", strMethodName.GetString());
    SetAttribute(pRef, "Version", strVersion.GetString());
    SetAttribute(pRef, "DLMParmName", strParmName.GetString());
    AddElement(pRef, "ParmUsage", bInput ? "1" : "2");
    AddElement(pRef, "SeqNo", nSeqNo);
    DOMElement* pArray = AddElement(pRef, "IsBOArray");
    SetAttribute(pArray, "Value", "No");
    AddElement(pRef, "ParmObjType", strObjType.GetString());
    AddElement(pRef, "ParmVersionReq", strVersionReq.GetString());
    AddElement(pRef, "ParmStatus");
}

CString CZTMapDOMDocBase::GenerateDLMMethodName(const CString& strMapName)
{
    return strMapName + "_map";
}
