// The map document: map properties, variables and operations, the generated
// server diagram and the message catalogue.
#include <utils/ztmapdom.h>

#include "utilsmain_p.h"
#include "utilsres.h"
#include "ztxmltext_p.h"

#include <utils/afxmessageboxf.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/ztfuncs.h>
// The earlier generation keeps a map's messages as one text.
#if !SUITE_EARLIER_GENERATION
#include <utils/usermsg.h>
#endif

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

using namespace xercesc;

using ztxml::FirstChildElement;
using ztxml::NextSiblingElement;

CZTMapDOM::CZTMapDOM() = default;

CZTMapDOM::CZTMapDOM(const CZTMapDOM& other) = default;

CZTMapDOM& CZTMapDOM::operator=(const CZTMapDOM& other) = default;

CZTMapDOM::~CZTMapDOM() = default;

bool CZTMapDOM::IsStringTrue(const CString& strText)
{
    CString strLower(strText);
    strLower.MakeLower();
    return strLower == "true" || strLower == "1";
}

CString CZTMapDOM::GetBooleanString(bool bValue)
{
    return bValue ? "true" : "false";
}

// ---- Properties ----

void CZTMapDOM::GetMapProperties(CMapProperties* pProperties)
{
    if (!m_doc || pProperties == nullptr)
        return;
    CMapProperties& props = *pProperties;
    DOMElement* pInfo = LocateElement(m_doc->getDocumentElement(), "DLMInfo", true);
    props.m_strName = GetAttribString(pInfo, "Name");
    props.m_strVersion = GetAttribString(pInfo, "Version");
    props.m_strDescription = GetElementValueString(LocateElement(pInfo, "Desc", true));
    props.m_strCreationDate = GetElementValueString(LocateElement(pInfo, "CreationDate", true));
    props.m_strLastModified = GetElementValueString(LocateElement(pInfo, "LastModified", true));
    props.m_nOwnerType = GetElementValueInt(LocateElement(pInfo, "OwnerType", true));
    props.m_nTraceLevel = GetElementValueInt(LocateElement(pInfo, "TraceLevel", true));
    props.m_bIsFrozen = GetAttribBool(LocateElement(pInfo, "IsFrozen", true), "Value");
    props.m_bIsCompiled = GetAttribBool(LocateElement(pInfo, "IsCompiled", true), "Value");
    props.m_strClassPath = GetElementValueString(LocateElement(pInfo, "DLMClassPath", true));
    props.m_strParentName = GetElementValueString(LocateElement(pInfo, "ParentName", true));
    props.m_strParentVersion = GetElementValueString(LocateElement(pInfo, "ParentVersion", true));
#if !SUITE_EARLIER_GENERATION
    const CString strState = GetMapConfigurationState();
    if (!strState.IsEmpty())
        props.m_strConfigurationState = strState;
#endif

    DOMElement* pProps = LocateElement(pInfo, "Properties", true);
    // A setting is read from a property of its own name (older documents),
    // else from its entry of PropertyValues.
    auto setting = [&](const char* pszName, const char* pszDefault = "") {
        CString strValue = GetStringFromProperty(pProps, pszName, "\n", "", "");
        if (strValue.IsEmpty())
            strValue = GetStringFromProperty(pProps, "PropertyValues", "\n", pszDefault, pszName);
        return strValue;
    };
    props.m_strImports = GetStringFromProperty(pProps, "Imports", "\n", "", "");
    CString strLevel = GetStringFromProperty(pProps, "DATA_VALIDATION_LEVEL", "\n", "", "");
    if (strLevel.IsEmpty())
        strLevel = GetStringFromProperty(pProps, "DATA_VALIDATAION_LEVEL", "\n", "", "");
    if (strLevel.IsEmpty())
        strLevel = GetStringFromProperty(pProps, "PropertyValues", "\n", "", "DATA_VALIDATION_LEVEL");
    props.m_nDataValidationLevel = std::atoi(strLevel);
    props.m_nEntityPoolSize = std::atoi(setting("RT_ENTITY_POOL_SIZE", "100"));
    props.m_bFailOnInvalidData = IsStringTrue(setting("FAIL_ON_INVALID_DATA"));
    props.m_bInstanceReuse = IsStringTrue(setting("INSTANCE_REUSE"));
#if !SUITE_EARLIER_GENERATION
    props.m_eMapDirection = EMapDirection::GetDirection(std::atoi(setting("MAPPING_DIRECTION")));
#endif
    props.m_bImplicitDBTransactionBracketing =
        IsStringTrue(GetStringFromProperty(pProps, "SystemProperty", "\n", "true", ""));

    CString strSection1;
    CString strSection2;
    GetDeclarations(LocateElement(pInfo, "DLMMethod/ModelDLMMethod/Diagram", true), strSection1, strSection2);
    props.m_strDeclarations = strSection1;
}

void CZTMapDOM::SetMapProperties(const CMapProperties* pProperties)
{
    if (!m_doc || pProperties == nullptr)
        return;
    const CMapProperties& props = *pProperties;
    DOMElement* pRoot = m_doc->getDocumentElement();
    SetAttribute(pRoot, "Name", props.m_strName.GetString());
#if !SUITE_EARLIER_GENERATION
    SetAttribute(pRoot, "ConfigurationState", props.m_strConfigurationState.GetString());
#endif
    DOMElement* pInfo = LocateElement(pRoot, "DLMInfo", true);
    if (pInfo == nullptr)
        return;
    RemoveAllChildren(pInfo);
    SetAttribute(pInfo, "Name", props.m_strName.GetString());
    SetAttribute(pInfo, "Version", props.m_strVersion.GetString());
    AddElement(pInfo, "Desc", props.m_strDescription.GetString());
    AddElement(pInfo, "CreationDate", props.m_strCreationDate.GetString());
    AddElement(pInfo, "LastModified", props.m_strLastModified.GetString());
    AddElement(pInfo, "OwnerType", props.m_nOwnerType);
    AddElement(pInfo, "TraceLevel", props.m_nTraceLevel);
    SetAttribute(AddElement(pInfo, "IsFrozen"), "Value", props.m_bIsFrozen);
    SetAttribute(AddElement(pInfo, "IsCompiled"), "Value", props.m_bIsCompiled);
    AddElement(pInfo, "DLMClassPath", props.m_strClassPath.GetString());
    AddElement(pInfo, "ParentName", props.m_strParentName.GetString());
    AddElement(pInfo, "ParentVersion", props.m_strParentVersion.GetString());

    DOMElement* pProps = AddElement(pInfo, "Properties");
    AddStringAsProperty(pProps, props.m_strImports, "Imports", "\n");
    AddStringAsPropertyEx(pProps, i2a(props.m_nDataValidationLevel), "PropertyValues", "DATA_VALIDATION_LEVEL", "\n",
                          true);
    AddStringAsPropertyEx(pProps, i2a(props.m_nEntityPoolSize), "PropertyValues", "RT_ENTITY_POOL_SIZE", "\n", false);
    AddStringAsPropertyEx(pProps, GetBooleanString(props.m_bFailOnInvalidData), "PropertyValues",
                          "FAIL_ON_INVALID_DATA", "\n", false);
    AddStringAsPropertyEx(pProps, GetBooleanString(props.m_bInstanceReuse), "PropertyValues", "INSTANCE_REUSE", "\n",
                          false);
    AddStringAsPropertyEx(pProps, GetBooleanString(props.m_bImplicitDBTransactionBracketing), "SystemProperty",
                          "ImplicitDBTransactionBracketing", "\n", true);
#if !SUITE_EARLIER_GENERATION
    AddStringAsPropertyEx(pProps, i2a(props.m_eMapDirection.ToId()), "PropertyValues", "MAPPING_DIRECTION", "\n",
                          false);
#endif

    DOMElement* pMethod = AddElement(pInfo, "DLMMethod");
    SetAttribute(pMethod, "Name", props.m_strName.GetString());
    SetAttribute(pMethod, "Version", props.m_strVersion.GetString());
    AddElement(pMethod, "DLMMethodName", GenerateDLMMethodName(props.m_strName).GetString());
    AddElement(pMethod, "Desc");
    AddElement(pMethod, "DLMParmRefs");
    AddElement(pMethod, "ModelDLMMethod");
}

// ---- Variables ----

void CZTMapDOM::SetGUIBusObjs(const CBusObjs* pBusObjs)
{
    if (!m_doc || pBusObjs == nullptr)
        return;
    DOMElement* pList = LocateElement(m_doc->getDocumentElement(), "GUIBody/GUIBusObjs", true);
    if (pList == nullptr)
        return;
    RemoveAllChildren(pList);
    for (INT_PTR i = 0; i < pBusObjs->GetSize(); ++i) {
        const CBusObjBase* pVar = pBusObjs->GetAt(i);
        if (pVar == nullptr)
            continue;
        DOMElement* pElement = AddElement(pList, "GUIBusObj");
        SetAttribute(pElement, "VarName", pVar->m_strVarName.GetString());
        SetAttribute(pElement, "Index", pVar->m_nIndex);
        SetAttribute(pElement, "BOType", pVar->m_strBOType.GetString());
        SetAttribute(pElement, "Version", pVar->m_strVersion.GetString());
        DOMElement* pRole = AddElement(pElement, "RoleType");
        const std::type_info& type = typeid(*pVar);
        if (type == typeid(CBusObjIn)) {
            AddElement(pRole, "RoleIn");
        } else if (type == typeid(CBusObjOut)) {
#if SUITE_EARLIER_GENERATION
            // The code of a verb attribute is the server diagram's node that
            // UniqIDRef names, not part of the GUI body.
            const auto* pOut = static_cast<const CBusObjOut*>(pVar);
            DOMElement* pVerbs = AddElement(AddElement(pRole, "RoleOut"), "VerbAttrs");
            for (INT_PTR k = 0; k < pOut->m_verbAttrs.GetSize(); ++k) {
                const CBusObjOut::VerbAttr& verb = pOut->m_verbAttrs[k];
                DOMElement* pVerb = AddElement(pVerbs, "VerbAttr");
                SetAttribute(pVerb, "UniqIDRef", UID2XMLID(verb.m_nUniqueId, "").GetString());
                AddElement(pVerb, "Comment", verb.m_strComment.GetString());
                AddElement(pVerb, "Path", verb.m_strPath.GetString());
            }
#else
            AddElement(pRole, "RoleOut");
#endif
        } else if (type == typeid(CBusObjTmp)) {
            const auto* pTmp = static_cast<const CBusObjTmp*>(pVar);
            DOMElement* pAttrs = AddElement(AddElement(pRole, "RoleTmp"), "TmpVarAttrs");
            for (INT_PTR k = 0; k < pTmp->m_attrs.GetSize(); ++k) {
                const CBusObjTmp::TmpVarAttr& attr = pTmp->m_attrs[k];
                DOMElement* pAttr = AddElement(pAttrs, "TmpVarAttr");
                SetAttribute(pAttr, "Name", attr.m_strName.GetString());
                SetAttribute(pAttr, "Index", attr.m_nIndex);
                SetAttribute(pAttr, "AttrType", attr.m_strAttrType.GetString());
            }
        }
        AddElementCoord2(pElement, pVar->m_rect);
    }
}

void CZTMapDOM::GetGUIBusObjs(CBusObjs* pBusObjs)
{
    if (pBusObjs == nullptr)
        return;
    pBusObjs->RemoveAll();
    if (!m_doc)
        return;
    DOMElement* pList = LocateElement(m_doc->getDocumentElement(), "GUIBody/GUIBusObjs", true);
    for (DOMElement* pElement = FirstChildElement(pList); pElement != nullptr;
         pElement = NextSiblingElement(pElement)) {
        DOMElement* pRole = FirstChildElement(LocateElement(pElement, "RoleType", true));
        const CString strRole = pRole != nullptr ? GetElementTag(pRole) : CString("NA");
        CBusObjBase* pVar = nullptr;
        if (strRole == "RoleIn") {
            pVar = new CBusObjIn;
            pBusObjs->Add(pVar);
        } else if (strRole == "RoleOut") {
#if SUITE_EARLIER_GENERATION
            auto* pOut = new CBusObjOut;
            pBusObjs->Add(pOut);
            pVar = pOut;
            ReadVerbAttrs(pElement, *pOut);
#else
            pVar = new CBusObjOut;
            pBusObjs->Add(pVar);
#endif
        } else if (strRole == "RoleTmp") {
            auto* pTmp = new CBusObjTmp;
            pBusObjs->Add(pTmp);
            pVar = pTmp;
            pTmp->m_attrs.RemoveAll();
            DOMElement* pAttrs = LocateElement(pElement, "RoleType/RoleTmp/TmpVarAttrs", true);
            for (DOMElement* pAttr = FirstChildElement(pAttrs); pAttr != nullptr; pAttr = NextSiblingElement(pAttr)) {
                CBusObjTmp::TmpVarAttr attr;
                attr.m_nIndex = GetAttribInt(pAttr, "Index");
                attr.m_strName = GetAttribString(pAttr, "Name");
                attr.m_strAttrType = GetAttribString(pAttr, "AttrType");
                pTmp->m_attrs.Add(attr);
            }
        } else {
            std::array<char, 512> buffer{};
            std::snprintf(buffer.data(), buffer.size(), "%s", UtilsLoadString(IDS_MAP_UNKNOWN_ROLE).GetString());
            AfxMessageBoxF(0, buffer.data(), strRole.GetString());
            continue;
        }
        pVar->m_nIndex = GetAttribInt(pElement, "Index");
        pVar->m_strVarName = GetAttribString(pElement, "VarName");
        pVar->m_strBOType = GetAttribString(pElement, "BOType");
        pVar->m_strVersion = GetAttribString(pElement, "Version");
        int left = 0, top = 0, right = 0, bottom = 0;
        GetElementCoord2(pElement, left, top, right, bottom);
        pVar->m_rect = RECT{left, top, right, bottom};
        pVar->DebugDump();
    }
}

#if SUITE_EARLIER_GENERATION
// A "VerbAttr" directly under "RoleOut" (an older layout) gives at most one
// entry, kept when it has code or a comment; otherwise every child of
// "VerbAttrs" gives one.
void CZTMapDOM::ReadVerbAttrs(DOM_Element busObj, CBusObjOut& out)
{
    out.m_verbAttrs.RemoveAll();
    if (DOMElement* pSingle = LocateElement(busObj, "RoleType/RoleOut/VerbAttr", false)) {
        CBusObjOut::VerbAttr verb;
        verb.m_strCode = GetReferencedCode(pSingle);
        verb.m_strComment = GetElementValueString(LocateElement(pSingle, "Comment", true));
        verb.m_nUniqueId = XMLID2UID(GetAttribString(pSingle, "UniqIDRef"));
        if (!verb.m_strCode.IsEmpty() || !verb.m_strComment.IsEmpty())
            out.m_verbAttrs.Add(verb);
        return;
    }
    DOMElement* pVerbs = LocateElement(busObj, "RoleType/RoleOut/VerbAttrs", true);
    for (DOMElement* pVerb = FirstChildElement(pVerbs); pVerb != nullptr; pVerb = NextSiblingElement(pVerb)) {
        CBusObjOut::VerbAttr verb;
        verb.m_strCode = GetReferencedCode(pVerb);
        verb.m_strComment = GetElementValueString(LocateElement(pVerb, "Comment", true));
        verb.m_strPath = GetElementValueString(LocateElement(pVerb, "Path", true));
        verb.m_nUniqueId = XMLID2UID(GetAttribString(pVerb, "UniqIDRef"));
        out.m_verbAttrs.Add(verb);
    }
}
#endif

// ---- Operations ----

void CZTMapDOM::SetGUIOperations(const COperations* pOperations)
{
    if (!m_doc || pOperations == nullptr)
        return;
    DOMElement* pList = LocateElement(m_doc->getDocumentElement(), "GUIBody/GUIOperations", true);
    if (pList == nullptr)
        return;
    RemoveAllChildren(pList);
    auto WritePath = [this](DOM_Element parent, const COperationBase::BOAttrPath& path) {
#if SUITE_EARLIER_GENERATION
        AddAttrPath(parent, path.m_strPath, path.m_strAttrType, path.m_bBusObj, path.m_bMultiple, path.m_bTempVar);
#else
        AddAttrPath(parent, path.m_strPath, path.m_strAttrType, path.m_bBusObj, path.m_bMultiple, path.m_bTempVar,
                    path.m_bVerb);
#endif
    };
    for (INT_PTR i = 0; i < pOperations->GetSize(); ++i) {
        const COperationBase* pOp = pOperations->GetAt(i);
        if (pOp == nullptr)
            continue;
        const std::type_info& type = typeid(*pOp);
        const XMLCh* pszTag = type == typeid(COperationCopy)       ? u"OpCopy"
                              : type == typeid(COperationJoin)     ? u"OpJoin"
                              : type == typeid(COperationSplit)    ? u"OpSplit"
                              : type == typeid(COperationSubMap)   ? u"OpSubMap"
                              : type == typeid(COperationSetValue) ? u"OpSetValue"
#if !SUITE_EARLIER_GENERATION
                              : type == typeid(COperationIdentity) ? u"OpIdentity"
#endif
                              : type == typeid(COperationCustom) ? u"OpCustom"
                                                                 : nullptr;
        if (pszTag == nullptr)
            continue;
        DOMElement* pElement = AddElement(pList, pszTag);
        DOMElement* pBase = AddElement(pElement, u"BaseAttr");
        SetAttribute(pBase, u"DisplayOrder", pOp->m_nDisplayOrder);
        SetAttribute(pBase, u"ExecutionOrder", pOp->m_nExecutionOrder);
        SetAttribute(pBase, u"BusObjVersion", pOp->m_strBusObjVersion.GetString());
        SetAttribute(pBase, u"AutoUpgrade", pOp->m_bAutoUpgrade);
        SetAttribute(pBase, u"UniqIDRef", UID2XMLID(pOp->m_nUniqueId, "").GetString());
        const COperationBase::BOAttrPath& dst = pOp->m_destination;
        WritePath(AddElement(pBase, u"BOPathDst"), dst);
        DOMElement* pSources = AddElement(pBase, u"BOPathSrcs");
        for (INT_PTR k = 0; k < pOp->m_sources.GetSize(); ++k)
            WritePath(pSources, pOp->m_sources[k]);
        AddElement(pBase, u"Comment", pOp->m_strComment.GetString());

        if (type == typeid(COperationJoin)) {
            const auto* pJoin = static_cast<const COperationJoin*>(pOp);
            DOMElement* pDelimiters = AddElement(pElement, u"Delimiters");
            for (INT_PTR k = 0; k < pJoin->m_delimiters.GetSize(); ++k)
                AddElement(pDelimiters, u"Delimiter", pJoin->m_delimiters[k].GetString());
        } else if (type == typeid(COperationSplit)) {
            const auto* pSplit = static_cast<const COperationSplit*>(pOp);
            AddElement(pElement, u"SplitIndex", pSplit->m_nSplitIndex);
            AddElement(pElement, u"Separator", pSplit->m_strSeparator.GetString());
        } else if (type == typeid(COperationSubMap)) {
            const auto* pSubMap = static_cast<const COperationSubMap*>(pOp);
            AddElement(pElement, u"SubMapName", pSubMap->m_strSubMapName.GetString());
            AddElement(pElement, u"SubMapType", pSubMap->m_strSubMapType.GetString());
            AddElement(pElement, u"SubMapCond", pSubMap->m_strSubMapCond.GetString());
        } else if (type == typeid(COperationSetValue)) {
            const auto* pSet = static_cast<const COperationSetValue*>(pOp);
            AddElement(pElement, u"ValueIsString", pSet->m_bValueIsString ? "1" : "0");
            AddElement(pElement, u"SetValueString", pSet->m_strValue.GetString());
        }
#if !SUITE_EARLIER_GENERATION
        else if (type == typeid(COperationIdentity)) {
            const auto* pIdentity = static_cast<const COperationIdentity*>(pOp);
            AddElement(pElement, u"RelationshipName", pIdentity->m_strRelationshipName.GetString());
            AddElement(pElement, u"ParticipantName", pIdentity->m_strParticipantName.GetString());
            AddElement(pElement, u"Direction", pIdentity->m_eDirection.ToId());
        }
#endif
    }
}

void CZTMapDOM::GetGUIOperations(COperations* pOperations)
{
    if (pOperations == nullptr)
        return;
    pOperations->RemoveAll();
    if (!m_doc)
        return;
    DOMElement* pList = LocateElement(m_doc->getDocumentElement(), "GUIBody/GUIOperations", true);
    auto ReadPath = [this](DOM_Element boPath, COperationBase::BOAttrPath& path) {
#if SUITE_EARLIER_GENERATION
        GetAttrPath(boPath, path.m_strPath, path.m_strAttrType, path.m_bBusObj, path.m_bMultiple, path.m_bTempVar);
#else
        GetAttrPath(boPath, path.m_strPath, path.m_strAttrType, path.m_bBusObj, path.m_bMultiple, path.m_bTempVar,
                    path.m_bVerb);
#endif
    };
    BeginIdIndex();
    for (DOMElement* pElement = FirstChildElement(pList); pElement != nullptr;
         pElement = NextSiblingElement(pElement)) {
        const CString strTag = GetElementTag(pElement);
        COperationBase* pOp = nullptr;
        if (strTag == "OpCopy") {
            pOp = new COperationCopy;
            pOperations->Add(pOp);
        } else if (strTag == "OpJoin") {
            auto* pJoin = new COperationJoin;
            pOperations->Add(pJoin);
            pOp = pJoin;
            DOMElement* pDelimiters = LocateElement(pElement, "Delimiters", true);
            for (DOMElement* p = FirstChildElement(pDelimiters); p != nullptr; p = NextSiblingElement(p))
                pJoin->m_delimiters.Add(GetElementValueString(p));
        } else if (strTag == "OpSplit") {
            auto* pSplit = new COperationSplit;
            pOperations->Add(pSplit);
            pOp = pSplit;
            pSplit->m_nSplitIndex = GetElementValueInt(LocateElement(pElement, "SplitIndex", true));
            pSplit->m_strSeparator = GetElementValueString(LocateElement(pElement, "Separator", true));
        } else if (strTag == "OpSubMap") {
            auto* pSubMap = new COperationSubMap;
            pOperations->Add(pSubMap);
            pOp = pSubMap;
            pSubMap->m_strSubMapType = GetElementValueString(LocateElement(pElement, "SubMapType", true));
            pSubMap->m_strSubMapName = GetElementValueString(LocateElement(pElement, "SubMapName", true));
            pSubMap->m_strSubMapCond = GetElementValueString(LocateElement(pElement, "SubMapCond", true));
        } else if (strTag == "OpSetValue") {
            auto* pSet = new COperationSetValue;
            pOperations->Add(pSet);
            pOp = pSet;
            pSet->m_bValueIsString = GetElementValueBool(LocateElement(pElement, "ValueIsString", true));
            pSet->m_strValue = GetElementValueString(LocateElement(pElement, "SetValueString", true));
        }
#if !SUITE_EARLIER_GENERATION
        else if (strTag == "OpIdentity") {
            auto* pIdentity = new COperationIdentity;
            pOperations->Add(pIdentity);
            pOp = pIdentity;
            pIdentity->m_strRelationshipName = GetElementValueString(LocateElement(pElement, "RelationshipName", true));
            pIdentity->m_strParticipantName = GetElementValueString(LocateElement(pElement, "ParticipantName", true));
            pIdentity->m_eDirection =
                EMapDirection::GetDirection(GetElementValueInt(LocateElement(pElement, "Direction", true)));
        }
#endif
        else if (strTag == "OpCustom") {
            pOp = new COperationCustom;
            pOperations->Add(pOp);
        } else {
            AfxMessageBoxF(0, "Critical Error: Unknown operation type '%s'!", strTag.GetString());
            continue;
        }
        DOMElement* pBase = LocateElement(pElement, "BaseAttr", true);
        pOp->m_bAutoUpgrade = GetAttribString(pBase, "AutoUpgrade") == "Yes";
        pOp->m_nExecutionOrder = GetAttribInt(pBase, "ExecutionOrder");
        pOp->m_nDisplayOrder = GetAttribInt(pBase, "DisplayOrder");
        pOp->m_strBusObjVersion = GetAttribString(pBase, "BusObjVersion");
        pOp->m_strComment = GetElementValueString(LocateElement(pBase, "Comment", true));
        pOp->m_strReferencedCode = GetReferencedCode(pBase);
        pOp->m_nUniqueId = XMLID2UID(GetAttribString(pBase, "UniqIDRef"));
        COperationBase::BOAttrPath& dst = pOp->m_destination;
        ReadPath(LocateElement(pBase, "BOPathDst/BOPath", true), dst);
        DOMElement* pSources = LocateElement(pBase, "BOPathSrcs", true);
        for (DOMElement* p = FirstChildElement(pSources); p != nullptr; p = NextSiblingElement(p)) {
            COperationBase::BOAttrPath src;
            ReadPath(p, src);
            pOp->m_sources.Add(src);
        }
    }
    EndIdIndex();
}

// ---- Generated server diagram ----

void CZTMapDOM::GenerateServerDiagram(const CMapProperties* pProperties, const CBusObjs* pBusObjs,
                                      const COperations* pOperations)
{
    if (!m_doc || pProperties == nullptr)
        return;
    DOMElement* pRoot = m_doc->getDocumentElement();
    DOMElement* pParmRefs = LocateElement(pRoot, "DLMInfo/DLMMethod/DLMParmRefs", true);
    if (pParmRefs != nullptr)
        AddIOParamReferences(pParmRefs, pBusObjs, pProperties->m_strName, pProperties->m_strVersion);
    DOMElement* pModel = LocateElement(pRoot, "DLMInfo/DLMMethod/ModelDLMMethod", true);
    if (pModel == nullptr)
        return;
    DOMElement* pDiagram = AddElement(pModel, u"Diagram");
    SetAttribute(pDiagram, u"Name", "MapDiagram");
    SetAttribute(pDiagram, u"Version", "1.0.0");
    AddModelStructureElement(pDiagram, "MapDiagram", "");
    AddDeclarations(pDiagram, pProperties->m_strDeclarations, GenerateTempVarsDeclarations(pBusObjs));
    DOMElement* pBody = AddElement(pDiagram, "DiagramBody");
    AddModelActivityElement(pBody, UID2XMLID(-1, ""), "", "");
    DOMElement* pNodes = AddElement(pBody, "Nodes");
    DOMElement* pLinks = AddElement(pBody, "Links");

    AddPseudoStateElement(AddElement(pNodes, "InitialNode"), "1", "StartNode", "");
    AddLinkNode(pLinks, 2, 1, 3);
    int nCounter = 2;
#if SUITE_EARLIER_GENERATION
    // The verb attributes' code comes first, one action node each.
    for (INT_PTR i = 0; pBusObjs != nullptr && i < pBusObjs->GetSize(); ++i) {
        CBusObjBase* pVar = pBusObjs->GetAt(i);
        if (pVar == nullptr || typeid(*pVar) != typeid(CBusObjOut))
            continue;
        auto* pOut = static_cast<CBusObjOut*>(pVar);
        for (INT_PTR k = 0; k < pOut->m_verbAttrs.GetSize(); ++k) {
            CBusObjOut::VerbAttr& verb = pOut->m_verbAttrs[k];
            CString strCode = verb.m_strCode;
            strCode.Trim(" \t\r\n");
            if (strCode.IsEmpty()) {
                verb.m_nUniqueId = 0;
                continue;
            }
            const int nNode = nCounter + 1;
            verb.m_nUniqueId = nNode;
            AddActionNode(pNodes, nNode, strCode, "VerbNode", true);
            AddLinkNode(pLinks, nNode + 1, nNode, nNode + 2);
            nCounter = nNode + 1;
        }
    }
#endif
    for (INT_PTR i = 0; pOperations != nullptr && i < pOperations->GetSize(); ++i) {
        COperationBase* pOp = pOperations->GetAt(i);
        if (pOp == nullptr)
            continue;
        CString strCode = pOp->m_strReferencedCode;
        strCode.Trim(" \t\r\n");
        if (strCode.IsEmpty()) {
            pOp->m_nUniqueId = 0;
            continue;
        }
        const int nNode = nCounter + 1;
        pOp->m_nUniqueId = nNode;
        const bool bJava = !pOp->m_bAutoUpgrade;
        if (typeid(*pOp) == typeid(COperationSubMap)) {
            const auto* pSubMap = static_cast<const COperationSubMap*>(pOp);
            AddSubMapNode(pNodes, nNode, strCode, pOp->GetDestinationName(), bJava, pSubMap->m_strSubMapName,
                          pSubMap->m_strSubMapType);
        } else {
            AddActionNode(pNodes, nNode, strCode, pOp->GetDestinationName(), bJava);
        }
        AddLinkNode(pLinks, nNode + 1, nNode, nNode + 2);
        nCounter = nNode + 1;
    }
    AddPseudoStateElement(AddElement(pNodes, "SuccessEndNode"), i2a(nCounter + 1), "SuccessNode", "");
    ZTDOMDocBase::SetModelVersion(pDiagram, "0");
}

void CZTMapDOM::AddIOParamReferences(DOM_Element parmRefs, const CBusObjs* pBusObjs, const CString& strMapName,
                                     const CString& strMapVersion)
{
    for (INT_PTR i = 0; pBusObjs != nullptr && i < pBusObjs->GetSize(); ++i) {
        const CBusObjBase* pVar = pBusObjs->GetAt(i);
        if (pVar == nullptr || typeid(*pVar) == typeid(CBusObjTmp))
            continue;
        AddIOParams(parmRefs, typeid(*pVar) == typeid(CBusObjIn), strMapName, strMapVersion, pVar->m_strVarName,
                    pVar->m_nIndex, pVar->m_strBOType, pVar->m_strVersion);
    }
}

CString CZTMapDOM::GenerateTempVarsDeclarations(const CBusObjs* pBusObjs)
{
    CString strResult;
    for (INT_PTR i = 0; pBusObjs != nullptr && i < pBusObjs->GetSize(); ++i) {
        const CBusObjBase* pVar = pBusObjs->GetAt(i);
        if (pVar == nullptr || typeid(*pVar) != typeid(CBusObjTmp))
            continue;
        const auto* pTmp = static_cast<const CBusObjTmp*>(pVar);
        for (INT_PTR k = 0; k < pTmp->m_attrs.GetSize(); ++k)
            strResult += GetTempVarDeclaration(pTmp->m_attrs[k].m_strAttrType, pTmp->m_attrs[k].m_strName) + "\n";
    }
    return strResult;
}

void CZTMapDOM::AddActionNode(DOM_Element nodes, int nNode, const CString& strCode, const CString& strLabel, bool bJava)
{
    DOMElement* pAction = AddElement(nodes, u"ActionNode");
    AddProcessStepElement(pAction, i2a(nNode), strLabel, "", bJava);
    DOMElement* pCode = AddElement(pAction, u"CodeFragment", strCode.GetString());
    // The earlier generation's code fragments carry no code type.
#if !SUITE_EARLIER_GENERATION
    SetAttribute(pCode, u"Type", bJava ? "Java" : "XML");
#else
    (void)pCode;
#endif
}

void CZTMapDOM::AddSubMapNode(DOM_Element nodes, int nNode, const CString& strCode, const CString& strLabel, bool bJava,
                              const CString& strSubMapName, const CString& strSubMapType)
{
    DOMElement* pSubMap = AddElement(nodes, u"SubMapNode");
    SetAttribute(pSubMap, u"SubMapName", strSubMapName.GetString());
    SetAttribute(pSubMap, u"SubMapType", strSubMapType.GetString());
    AddActionNode(pSubMap, nNode, strCode, strLabel, bJava);
}

void CZTMapDOM::AddLinkNode(DOM_Element links, int nLink, int nFrom, int nTo)
{
    DOMElement* pTransition = AddElement(links, u"TransitionLink");
    AddLinkElement(pTransition, i2a(nLink), "", "", i2a(nFrom), i2a(nTo));
    AddElement(pTransition, u"GuardCondition");
}

// ---- Messages ----

#if SUITE_EARLIER_GENERATION
void CZTMapDOM::GetMessages(CString& strMessages)
{
    strMessages.Empty();
    if (m_doc)
        ZTDOMDocBase::GetMessages(m_doc->getDocumentElement(), strMessages);
}

void CZTMapDOM::SetMessages(const CString& strMessages)
{
    if (m_doc)
        ZTDOMDocBase::SetMessages(m_doc->getDocumentElement(), strMessages);
}
#else
void CZTMapDOM::GetMessages(CUserMsgs& msgs)
{
    if (!m_doc) {
        msgs.RemoveAll();
        return;
    }
    ZTDOMDocBase::GetMessages(m_doc->getDocumentElement(), msgs);
}

void CZTMapDOM::SetMessages(const CUserMsgs& msgs)
{
    if (!m_doc)
        return;
    ZTDOMDocBase::SetMessages(m_doc->getDocumentElement(), msgs);
}
#endif
