// Block calls and their parameters.
#include <blockwright/cactivitygraph.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/objecttypes.h>

#include "codeunitxml_p.h"

namespace blockwright {

IMPLEMENT_DYNAMIC(CObjFunc, CActivityObject)
IMPLEMENT_DYNAMIC(CObjParam, CActivityObject)

CObjFunc::CObjFunc(const CString& strId, const CString& strOwnerId, const CString& strPath, bool bIsError)
    : CActivityObject(strId, strOwnerId),
      m_strPath(strPath),
      m_bIsError(bIsError),
      m_params(10)
{
    m_nObjType = OBJ_FUNC;
    if (CActivityModelHost* pHost = GetActivityModelHost(); pHost != nullptr && pHost->HasFuncBlock(strPath))
        m_strDisplayName = pHost->GetFuncBlockDisplayName(strPath);
}

CObjParam* CObjFunc::AddParam(CObjParam* pParam)
{
    if (pParam == nullptr)
        return nullptr;
    CObjParam* pReplaced = FindParam(pParam->GetName());
    if (pReplaced != nullptr) {
        m_params.RemoveKey(pParam->GetName());
        if (pReplaced->IsSubGraph())
            --m_nSubGraphParams;
    }
    m_params.SetAt(pParam->GetName(), pParam);
    if (pParam->IsSubGraph())
        ++m_nSubGraphParams;
    return pReplaced;
}

CObjParam* CObjFunc::FindParam(const CString& strName) const
{
    void* pValue = nullptr;
    return m_params.Lookup(strName, pValue) ? static_cast<CObjParam*>(pValue) : nullptr;
}

void CObjFunc::GetParams(CObjParams& params) const
{
    params.RemoveAll();
    POSITION pos = m_params.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        void* pValue = nullptr;
        m_params.GetNextAssoc(pos, strName, pValue);
        params.Add(static_cast<CObjParam*>(pValue));
    }
}

template <class Pred> void CObjFunc::CollectByDefinition(CObjParams& params, Pred pred) const
{
    params.RemoveAll();
    CActivityModelHost* pHost = GetActivityModelHost();
    std::vector<FuncParamInfo> definition;
    if (pHost == nullptr || !pHost->GetFuncBlockParams(m_strPath, definition))
        return;
    for (const FuncParamInfo& info : definition) {
        if (pred(info))
            params.Add(FindParam(info.strName));
    }
}

void CObjFunc::GetInputParams(CObjParams& params) const
{
    CollectByDefinition(params, [](const FuncParamInfo& info) { return info.bTopLevel && info.bInput; });
}

void CObjFunc::GetOutputParams(CObjParams& params) const
{
    CollectByDefinition(params, [](const FuncParamInfo& info) { return info.bTopLevel && !info.bInput; });
}

CObjParam* CObjFunc::GetSubGraphParam() const
{
    CObjParams params;
    GetSubGraphParams(params);
    return params.GetSize() > 0 ? params[0] : nullptr;
}

void CObjFunc::GetSubGraphParams(CObjParams& params) const
{
    CollectByDefinition(params, [](const FuncParamInfo& info) { return info.bSubGraph; });
}

void CObjFunc::GetSubVisibleParams(CObjParams& params) const
{
    CollectByDefinition(params, [](const FuncParamInfo& info) {
        return !info.bSubGraph && (info.nVisibility == VISIBILITY_TOP_AND_SUB.GetOrdinal() ||
                                   info.nVisibility == VISIBILITY_SUB_ONLY.GetOrdinal());
    });
}

bool CObjFunc::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                        POINT origin)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    xercesc::DOMElement* pElement = CreateSnpElement(*ppDoc, "call-template");
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "type", m_strPath);
    SetSnpBoolAttr(pElement, "isError", m_bIsError);
    pParent->appendChild(pElement);
    CObjParams params;
    GetParams(params);
    for (INT_PTR i = 0; i < params.GetSize(); ++i)
        params[i]->WriteXml(ppDoc, pElement, pGraph, origin);
    WriteRect(pElement, origin);
    return true;
}

CObjParam::CObjParam(const CString& strId, const CString& strOwnerId, const CString& strBlockPath,
                     const CString& strName, const CString& strType, bool bSubGraph)
    : CActivityObject(strId, strOwnerId),
      m_strName(strName),
      m_strType(strType),
      m_bSubGraph(bSubGraph),
      m_strBlockPath(strBlockPath)
{
    m_nObjType = OBJ_PARAM;
}

CObjParam::~CObjParam()
{
    delete m_pValue;
}

void CObjParam::SetValue(CObjValue* pValue)
{
    if (pValue == m_pValue)
        return;
    delete m_pValue;
    m_pValue = pValue;
}

void CObjParam::SetSubGraph(CObjCodeUnit* pCodeUnit)
{
    if (m_bSubGraph && pCodeUnit != nullptr)
        m_pSubGraph = pCodeUnit;
}

bool CObjParam::GetFuncParam(FuncParamInfo& info) const
{
    CActivityModelHost* pHost = GetActivityModelHost();
    std::vector<FuncParamInfo> definition;
    if (pHost == nullptr || !pHost->GetFuncBlockParams(m_strBlockPath, definition))
        return false;
    for (const FuncParamInfo& candidate : definition) {
        if (candidate.strName == m_strName) {
            info = candidate;
            return true;
        }
    }
    return false;
}

void CObjParam::GetWrittenLink(CActivityGraph* pGraph, CString& strType, CString& strRefVar) const
{
    strType = m_strType;
    strRefVar.Empty();
    if (!m_inLink.HasLink())
        return;
    FuncParamInfo info;
    if (GetFuncParam(info) && IsTypeAllowed(info.strType, m_inLink.GetFromType()))
        strType = m_inLink.GetFromType();
    if (pGraph != nullptr)
        strRefVar = pGraph->GetLinkPeer(m_inLink.GetLinkId(), m_strId);
}

bool CObjParam::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                         POINT origin)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    xercesc::DOMElement* pElement = CreateSnpElement(*ppDoc, "with-param");
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "name", m_strName);
    CString strType, strPeer;
    GetWrittenLink(pGraph, strType, strPeer);
    if (!strPeer.IsEmpty())
        SetSnpAttr(pElement, "ref-var", strPeer);
    // A sub-graph parameter says so and keeps its sub-activity also when a
    // link feeds it, so that reading the document back gives the same graph.
    if (m_bSubGraph) {
        SetSnpAttr(pElement, "subGraph", CString("true"));
        if (m_pSubGraph != nullptr) {
            xercesc::DOMElement* pValue = CreateSnpElement(*ppDoc, "value");
            pElement->appendChild(pValue);
            m_pSubGraph->WriteXml(ppDoc, pValue, pGraph, origin);
        }
    }
    // The parameter's own values follow.
    if (m_pValue != nullptr)
        m_pValue->WriteContent(ppDoc, pElement, pGraph, true, true);
    SetSnpAttr(pElement, "type", strType);
    pParent->appendChild(pElement);
    return true;
}

} // namespace blockwright
