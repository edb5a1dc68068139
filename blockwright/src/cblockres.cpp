#include <blockwright/cblockres.h>

#include <blockwright/blockwright.h>

#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "resourcetypes_p.h"

#include <afx/afxres.h>

#include <xercesc/dom/DOM.hpp>

#include <memory>

using namespace xercesc;

namespace blockwright {

CBlockTranslation::CBlockTranslation(int nParamBlockSize) : m_params(nParamBlockSize > 0 ? nParamBlockSize : 10) {}

void CBlockTranslation::SetName(const CString& strName, const CString& strTranslation)
{
    m_strName = strTranslation.IsEmpty() ? strName : strTranslation;
}

void CBlockTranslation::SetParam(const CString& strParam, const CString& strTranslation)
{
    m_params.SetAt(strParam, strTranslation.IsEmpty() ? strParam : strTranslation);
}

CString CBlockTranslation::GetParam(const CString& strParam) const
{
    CString translation;
    return m_params.Lookup(strParam, translation) ? translation : CString();
}

CBlockRes::CBlockRes() : m_table(10)
{
    m_table.InitHashTable(17);
}

CBlockRes::~CBlockRes()
{
    RemoveAll();
}

void CBlockRes::RemoveAll()
{
    CString key;
    CBlockTranslation* pEntry = nullptr;
    for (POSITION pos = m_table.GetStartPosition(); pos != nullptr;) {
        m_table.GetNextAssoc(pos, key, pEntry);
        delete pEntry;
    }
    m_table.RemoveAll();
}

CBlockRes* CBlockRes::GetInstance()
{
    static CBlockRes* s_pInstance = [] {
        auto* pRes = new CBlockRes;
        pRes->Load();
        return pRes;
    }();
    return s_pInstance;
}

CBlockTranslation* CBlockRes::Find(const CString& strBlock) const
{
    CBlockTranslation* pEntry = nullptr;
    return m_table.Lookup(strBlock, pEntry) ? pEntry : nullptr;
}

CString CBlockRes::GetBlockTranslation(const CString& strBlock) const
{
    const CBlockTranslation* pEntry = Find(strBlock);
    return pEntry ? pEntry->GetName() : strBlock;
}

CString CBlockRes::GetParamTranslation(const CString& strBlock, const CString& strParam) const
{
    const CBlockTranslation* pEntry = Find(strBlock);
    const CString translation = pEntry ? pEntry->GetParam(strParam) : CString();
    return translation.IsEmpty() ? strParam : translation;
}

CString CBlockRes::GetDescriptionTranslation(const CString& strBlock) const
{
    const CBlockTranslation* pEntry = Find(strBlock);
    return pEntry ? pEntry->GetDescription() : CString();
}

void CBlockRes::Load()
{
    const ResourceEntry* pEntry = AfxFindResource(GetResourceModule(), kResourceRcData, RESOURCE_ID);
    if (pEntry == nullptr) {
        DebugTrace(0, "CBlockRes", "Load", "the block translation resource was not found");
        return;
    }
    LoadText(CString(reinterpret_cast<const char*>(pEntry->data), static_cast<int>(pEntry->size)));
}

void CBlockRes::LoadText(const CString& strText)
{
    CString text = strText;
    if (text.GetLength() > 4 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text = text.Mid(3);
    XmlUtils xml;
    const DOMDocument* pDoc = xml.GetDocumentFromStr(text);
    if (pDoc == nullptr)
        return;
    DOMNodeList* pBlocks = pDoc->getElementsByTagName(u"block");
    for (XMLSize_t i = 0; i < pBlocks->getLength(); ++i) {
        const auto* pBlock = static_cast<const DOMElement*>(pBlocks->item(i));
        const CString name = GetXmlAttr(pBlock, "name");
        DOMNodeList* pParams = pBlock->getElementsByTagName(u"param");
        auto pEntry = std::make_unique<CBlockTranslation>(static_cast<int>(pParams->getLength()));
        pEntry->SetName(name, GetXmlAttr(pBlock, "translation"));
        for (XMLSize_t j = 0; j < pParams->getLength(); ++j) {
            const auto* pParam = static_cast<const DOMElement*>(pParams->item(j));
            pEntry->SetParam(GetXmlAttr(pParam, "name"), GetXmlAttr(pParam, "translation"));
        }
        DOMNodeList* pDescriptions = pBlock->getElementsByTagName(u"description");
        if (pDescriptions->getLength() > 0)
            pEntry->SetDescription(GetXmlAttr(static_cast<const DOMElement*>(pDescriptions->item(0)), "desc"));
        if (CBlockTranslation* pOld = Find(name))
            delete pOld;
        m_table.SetAt(name, pEntry.release());
    }
}

} // namespace blockwright
