// Value lists, constants and notes.
#include <blockwright/cobjvalue.h>

#include "codeunitxml_p.h"

namespace blockwright {

IMPLEMENT_DYNAMIC(CObjValue, CActivityObject)
IMPLEMENT_DYNAMIC(CObjConstant, CActivityObject)
IMPLEMENT_DYNAMIC(CObjSticky, CActivityObject)

CObjValue::CObjValue(const CString& strId, const CString& strOwnerId, const CString& strVarName)
    : CActivityObject(strId, strOwnerId),
      m_strVarName(strVarName)
{
    m_nObjType = OBJ_VALUE;
}

void CObjValue::SetTextAt(const CString& strText, int nIndex)
{
    if (nIndex < 0)
        return;
    m_entries.SetAtGrow(nIndex, CValue{VALUE_TEXT, strText});
}

void CObjValue::SetXmlAt(const CString& strXml, int nIndex)
{
    if (nIndex < 0)
        return;
    m_entries.SetAtGrow(nIndex, CValue{VALUE_XML, strXml});
}

CString CObjValue::GetTextAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_entries.GetSize() || m_entries[nIndex].nKind != VALUE_TEXT)
        return CString();
    return m_entries[nIndex].strText;
}

bool CObjValue::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph, POINT)
{
    return WriteContent(ppDoc, pParent, pGraph, true, true);
}

bool CObjValue::WriteContent(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph*,
                             bool bWriteInit, bool bWriteFinal)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        xercesc::DOMElement* pValue = CreateSnpElement(*ppDoc, "value");
        pParent->appendChild(pValue);
        // A text entry is a text node, also when empty; an XML entry that
        // does not parse leaves the element as empty as an empty text does,
        // in the same form, which is what it reads back as.
        if (m_entries[i].nKind != VALUE_TEXT && AppendParsedElement(*ppDoc, pValue, m_entries[i].strText))
            continue;
        AppendXmlText(*ppDoc, pValue, m_entries[i].nKind == VALUE_TEXT ? m_entries[i].strText : CString());
    }
    if (bWriteInit && !m_strInitCode.IsEmpty())
        AppendParsedElement(*ppDoc, pParent, m_strInitCode);
    if (bWriteFinal && !m_strFinalCode.IsEmpty())
        AppendParsedElement(*ppDoc, pParent, m_strFinalCode);
    return true;
}

CObjConstant::CObjConstant(const CString& strId, const CString& strOwnerId)
    : CActivityObject(strId, strOwnerId),
      m_pValue(new CObjValue("", strId, ""))
{
    m_nObjType = OBJ_CONSTANT;
}

CObjConstant::~CObjConstant()
{
    delete m_pValue;
}

void CObjConstant::SetValue(CObjValue* pValue)
{
    if (pValue == nullptr || pValue == m_pValue)
        return;
    delete m_pValue;
    m_pValue = pValue;
}

bool CObjConstant::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                            POINT origin)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    xercesc::DOMElement* pElement = CreateSnpElement(*ppDoc, "constant");
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "type", m_strType);
    WriteRect(pElement, origin);
    m_pValue->WriteXml(ppDoc, pElement, pGraph, origin);
    pParent->appendChild(pElement);
    return true;
}

CObjSticky::CObjSticky(const CString& strId, const CString& strOwnerId, const LazyResString& kind,
                       const CString& strContent)
    : CActivityObject(strId, strOwnerId),
      m_kind(kind),
      m_strContent(strContent)
{
    m_nObjType = OBJ_STICKY;
}

const char* CObjSticky::GetKindName() const
{
    static const char* const names[] = {"label", "description", "comment", "todo"};
    const int nOrdinal = m_kind.GetOrdinal();
    return nOrdinal >= 0 && nOrdinal < 4 ? names[nOrdinal] : "";
}

bool CObjSticky::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph*, POINT origin)
{
    if (ppDoc == nullptr || *ppDoc == nullptr || pParent == nullptr)
        return false;
    xercesc::DOMElement* pElement = CreateSnpElement(*ppDoc, "sticky");
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "name", CString(GetKindName()));
    SetSnpAttr(pElement, "content", m_strContent);
    WriteRect(pElement, origin);
    pParent->appendChild(pElement);
    return true;
}

} // namespace blockwright
