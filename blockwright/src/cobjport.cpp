// Ports.
#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/objecttypes.h>

#include "codeunitxml_p.h"

namespace blockwright {

IMPLEMENT_DYNAMIC(CObjPort, CActivityObject)

CObjPort::CObjPort(const CString& strId, const CString& strOwnerId, int nRole, const CString& strName,
                   const CString& strType)
    : CActivityObject(strId, strOwnerId),
      m_nRole(nRole),
      m_strName(strName),
      m_strType(strType),
      m_strInitialType(strType),
      m_strMasterId(NO_ID)
{
    m_nObjType = OBJ_PORT;
}

CObjPort::~CObjPort()
{
    delete m_pValue;
}

void CObjPort::SetValue(CObjValue* pValue)
{
    if (pValue == m_pValue)
        return;
    delete m_pValue;
    m_pValue = pValue;
}

CObjValue* CObjPort::EnsureValue()
{
    if (m_pValue == nullptr)
        m_pValue = new CObjValue(NO_ID, m_strId, "");
    return m_pValue;
}

void CObjPort::SetInitCode(const CString& strCode)
{
    EnsureValue()->SetInitCode(strCode);
}

void CObjPort::SetFinalCode(const CString& strCode)
{
    EnsureValue()->SetFinalCode(strCode);
}

bool CObjPort::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                        POINT origin)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    xercesc::DOMElement* pElement = CreateSnpElement(*ppDoc, "port");
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "name", m_strName);
    SetSnpAttr(pElement, "type", m_strType);
    SetSnpAttr(pElement, "role", CString(m_nRole == 0 ? "in" : "out"));
    if (m_inLink.HasLink() && pGraph != nullptr) {
        const CString strPeer = pGraph->GetLinkPeer(m_inLink.GetLinkId(), m_strId);
        if (!strPeer.IsEmpty())
            SetSnpAttr(pElement, "ref-var", strPeer);
    }
    WriteRect(pElement, origin);
    if (m_strMasterId != NO_ID)
        SetSnpAttr(pElement, "masterId", m_strMasterId);
    if (!m_strAttrType.IsEmpty())
        SetSnpAttr(pElement, "attrType", m_strAttrType);
    SetSnpBoolAttr(pElement, "isPerm", m_bPerm);
    if (m_pValue != nullptr) {
        const bool bRead = pGraph != nullptr && pGraph->HasOutLink(m_strId);
        const bool bWritten = m_inLink.HasLink();
        if ((bRead && m_pValue->GetInitCode().IsEmpty()) || (bWritten && m_pValue->GetFinalCode().IsEmpty())) {
            CString strInit, strFinal;
            CActivityModelHost* pHost = GetActivityModelHost();
            if (pHost != nullptr && pHost->GeneratePortCode(m_strId, m_strName, m_strAttrType, strInit, strFinal)) {
                if (m_pValue->GetInitCode().IsEmpty())
                    m_pValue->SetInitCode(strInit);
                if (m_pValue->GetFinalCode().IsEmpty())
                    m_pValue->SetFinalCode(strFinal);
            }
        }
        // Code the value list holds is written whether or not the port is
        // linked now, so that saving and reading back loses none of it.
        m_pValue->WriteContent(ppDoc, pElement, pGraph, true, true);
    }
    pParent->appendChild(pElement);
    return true;
}

} // namespace blockwright
