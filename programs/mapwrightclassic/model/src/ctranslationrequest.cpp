#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztranslator.h>

#include <omniORB4/CORBA.h>

namespace mapwrightclassic {

namespace {

void ShowId(TranslationPrompt& prompt, UINT nId)
{
    prompt.Show(nId, MessageText(nId));
}

} // namespace

std::unique_ptr<CTranslationRequest> CTranslationRequest::Create(srvlink::CRZServer* pServer, TranslationPrompt& prompt)
{
    srvlink::CRZTranslator* pTranslator = pServer ? pServer->IGetTranslator() : nullptr;
    if (pTranslator == nullptr) {
        ShowId(prompt, kIdsNoTranslator);
        return nullptr;
    }
    return std::unique_ptr<CTranslationRequest>(new CTranslationRequest(pTranslator));
}

CTranslationRequest::CTranslationRequest(srvlink::CRZTranslator* pTranslator) : m_pTranslator(pTranslator) {}

CTranslationRequest::~CTranslationRequest()
{
    for (CObList* pList : {&m_sources, &m_destinations})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
            delete pList->GetNext(pos);
}

void CTranslationRequest::AddAttribute(const CString& boName, const CString& defName, const CString& defVersion,
                                       const CString& attrName, const CString& type, bool bDestination,
                                       const CString& leading, const CString& trailing, int nPosition)
{
    CObList delimiters;
    for (int i = 0; i < leading.GetLength(); ++i)
        delimiters.AddTail(new srvlink::CRZDelimiter(CString(leading[i]), nPosition == -1 ? 1 : nPosition));
    for (int i = 0; i < trailing.GetLength(); ++i)
        delimiters.AddTail(new srvlink::CRZDelimiter(CString(trailing[i]), nPosition == -1 ? 2 : nPosition));
    if (delimiters.IsEmpty())
        delimiters.AddTail(new srvlink::CRZDelimiter(CString(), nPosition == -1 ? 1 : nPosition));
    auto* pAttr = new srvlink::CRZBusObjAttr;
    pAttr->SetBOName(boName);
    pAttr->SetBODefName(defName);
    pAttr->SetBODefVer(defVersion);
    pAttr->SetAttrName(attrName);
    pAttr->SetType(type);
    pAttr->SetDelimiters(&delimiters);
    (bDestination ? m_destinations : m_sources).AddTail(pAttr);
}

void CTranslationRequest::AddRowAttribute(const CObjMapBODefAttr& attr, bool bDestination, const CString& leading,
                                          const CString& trailing, int nPosition, bool bIndexMarks)
{
    CString var, defName, third, path;
    attr.SplitPath(var, defName, third, path, bIndexMarks);
    AddAttribute(var, defName, kDefinitionVersion, path, const_cast<CObjMapBODefAttr&>(attr).IattrType(), bDestination,
                 leading, trailing, nPosition);
}

bool CTranslationRequest::CheckConversion(TranslationPrompt& prompt)
{
    bool bResult = true;
    bool bAsk = false;
    try {
        for (POSITION s = m_sources.GetHeadPosition(); s != nullptr;) {
            auto* pSource = static_cast<srvlink::CRZBusObjAttr*>(m_sources.GetNext(s));
            for (POSITION d = m_destinations.GetHeadPosition(); d != nullptr;) {
                auto* pDest = static_cast<srvlink::CRZBusObjAttr*>(m_destinations.GetNext(d));
                const int nLevel = m_pTranslator->ConversionLevel(pSource->GetType(), pDest->GetType());
                if (nLevel == 2) {
                    bResult = false;
                    break;
                }
                if (nLevel == 1)
                    bAsk = true;
            }
        }
    } catch (const CORBA::Exception&) {
        ShowId(prompt, kIdsTranslatorFailed);
        return false;
    }
    if (!bResult) {
        ShowId(prompt, kIdsCannotConvert);
        return false;
    }
    if (bAsk)
        return prompt.AskYesNo(kIdsMayLoseData, MessageText(kIdsMayLoseData));
    return true;
}

template <class Call> CString CTranslationRequest::Translate(TranslationPrompt& prompt, Call call)
{
    try {
        return call();
    } catch (const CORBA::Exception&) {
        ShowId(prompt, kIdsTranslatorFailed);
        return CString();
    }
}

CString CTranslationRequest::Copy(TranslationPrompt& prompt)
{
    return Translate(prompt, [&] { return m_pTranslator->Icopy(&m_sources, &m_destinations); });
}

CString CTranslationRequest::Join(TranslationPrompt& prompt)
{
    return Translate(prompt, [&] { return m_pTranslator->Ijoin(&m_sources, &m_destinations); });
}

CString CTranslationRequest::Split(TranslationPrompt& prompt)
{
    return Translate(prompt, [&] { return m_pTranslator->Isplit(&m_sources, &m_destinations); });
}

CString CTranslationRequest::CallSubMap(const CString& name, const CString& type, const CString& condition,
                                        TranslationPrompt& prompt)
{
    return Translate(prompt,
                     [&] { return m_pTranslator->CallSubMap(&m_sources, &m_destinations, name, type, condition); });
}

bool GenerateCode(CObjMapBODefAttr& attr, srvlink::CRZServer* pServer, TranslationPrompt& prompt)
{
    const LONG nKind = attr.m_op.m_nKind;
    if (nKind < OpCopy || nKind > OpSubmap)
        return false;
    for (INT_PTR i = 0; i < attr.m_inputs.GetSize(); ++i)
        if (static_cast<MetaAttr*>(attr.m_inputs.GetAt(i))->m_pSource == nullptr)
            return false;
    std::unique_ptr<CTranslationRequest> request = CTranslationRequest::Create(pServer, prompt);
    if (!request)
        return false;
    const bool bIndex = nKind != OpSubmap;
    for (INT_PTR i = 0; i < attr.m_inputs.GetSize(); ++i) {
        const auto* pInput = static_cast<const MetaAttr*>(attr.m_inputs.GetAt(i));
        request->AddRowAttribute(*pInput->m_pSource, false, pInput->m_strDelim1, pInput->m_strDelim2, -1, bIndex);
    }
    request->AddRowAttribute(attr, true, CString(), CString(), nKind == OpSplit ? attr.m_op.m_nSplitPos : -1, bIndex);
    if (nKind != OpSubmap && !request->CheckConversion(prompt)) {
        attr.ClearOperation(OpNone);
        return false;
    }
    CString code;
    switch (nKind) {
    case OpCopy: code = request->Copy(prompt); break;
    case OpJoin: code = request->Join(prompt); break;
    case OpSplit: code = request->Split(prompt); break;
    default:
        code = request->CallSubMap(attr.m_op.m_strText1, attr.m_op.m_strText2, attr.m_op.m_strText3, prompt);
        break;
    }
    if (code.IsEmpty())
        return false;
    attr.SetCode(code);
    attr.m_bGenerated = 1;
    return true;
}

bool SetConstant(CObjMapBODefAttr& attr, const CString& constant, srvlink::CRZServer* pServer,
                 TranslationPrompt& prompt)
{
    if (attr.HasChildDef()) {
        ShowId(prompt, kIdsNotSimpleValue);
        return false;
    }
    std::unique_ptr<CTranslationRequest> request = CTranslationRequest::Create(pServer, prompt);
    if (!request)
        return false;
    request->AddAttribute(CString(), CString(), CString(), constant, CString(), false, CString(), CString(), -1);
    request->AddRowAttribute(attr, true, CString(), CString(), -1, true);
    const CString code = request->Copy(prompt);
    if (code.IsEmpty())
        return false;
    attr.SetCode(code);
    attr.SetActionText("=" + constant);
    return true;
}

} // namespace mapwrightclassic
