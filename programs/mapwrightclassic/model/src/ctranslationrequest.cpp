#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztranslator.h>

#include <omniORB4/CORBA.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace mapwrightclassic {

namespace {

void ShowId(TranslationPrompt& prompt, UINT nId)
{
    prompt.Show(nId, MessageText(nId));
}

// The call through the runner, or in place without one; false when given up.
bool RunCall(const ServerCallRunner& run, std::function<void()> call)
{
    if (!run) {
        call();
        return true;
    }
    return run(std::move(call));
}

} // namespace

std::unique_ptr<CTranslationRequest> CTranslationRequest::Create(srvlink::CRZServer* pServer, TranslationPrompt& prompt,
                                                                 const ServerCallRunner& run)
{
    // The first asking fetches the translator from the server.
    auto pTranslator = std::make_shared<srvlink::CRZTranslator*>(nullptr);
    if (pServer != nullptr && !RunCall(run, [pServer, pTranslator] { *pTranslator = pServer->IGetTranslator(); }))
        return nullptr;
    if (*pTranslator == nullptr) {
        ShowId(prompt, kIdsNoTranslator);
        return nullptr;
    }
    return std::unique_ptr<CTranslationRequest>(new CTranslationRequest(*pTranslator));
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

bool CTranslationRequest::CheckConversion(TranslationPrompt& prompt, const ServerCallRunner& run)
{
    // The types of every source and destination pair, copied: the levels
    // are asked of the server by a call that owns what it reads.
    std::vector<std::pair<CString, CString>> pairs;
    for (POSITION s = m_sources.GetHeadPosition(); s != nullptr;) {
        auto* pSource = static_cast<srvlink::CRZBusObjAttr*>(m_sources.GetNext(s));
        for (POSITION d = m_destinations.GetHeadPosition(); d != nullptr;)
            pairs.emplace_back(pSource->GetType(),
                               static_cast<srvlink::CRZBusObjAttr*>(m_destinations.GetNext(d))->GetType());
    }
    auto pLevels = std::make_shared<std::vector<int>>();
    srvlink::CRZTranslator* pTranslator = m_pTranslator;
    try {
        if (!RunCall(run, [pTranslator, pairs, pLevels] {
                for (const auto& [source, dest] : pairs) {
                    pLevels->push_back(pTranslator->ConversionLevel(source, dest));
                    if (pLevels->back() == 2)
                        break; // cannot convert: nothing more to ask
                }
            }))
            return false;
    } catch (const CORBA::Exception&) {
        ShowId(prompt, kIdsTranslatorFailed);
        return false;
    }
    const bool bResult = std::find(pLevels->begin(), pLevels->end(), 2) == pLevels->end();
    const bool bAsk = std::find(pLevels->begin(), pLevels->end(), 1) != pLevels->end();
    if (!bResult) {
        ShowId(prompt, kIdsCannotConvert);
        return false;
    }
    if (bAsk)
        return prompt.AskYesNo(kIdsMayLoseData, MessageText(kIdsMayLoseData));
    return true;
}

template <class Call>
CString CTranslationRequest::Translate(TranslationPrompt& prompt, const ServerCallRunner& run, Call call)
{
    auto pCode = std::make_shared<CString>();
    try {
        if (!RunCall(run, [pCode, call] { *pCode = call(); }))
            return CString();
    } catch (const CORBA::Exception&) {
        ShowId(prompt, kIdsTranslatorFailed);
        return CString();
    }
    return *pCode;
}

CString CTranslationRequest::Copy(TranslationPrompt& prompt, const ServerCallRunner& run)
{
    return Translate(prompt, run, [this] { return m_pTranslator->Icopy(&m_sources, &m_destinations); });
}

CString CTranslationRequest::Join(TranslationPrompt& prompt, const ServerCallRunner& run)
{
    return Translate(prompt, run, [this] { return m_pTranslator->Ijoin(&m_sources, &m_destinations); });
}

CString CTranslationRequest::Split(TranslationPrompt& prompt, const ServerCallRunner& run)
{
    return Translate(prompt, run, [this] { return m_pTranslator->Isplit(&m_sources, &m_destinations); });
}

CString CTranslationRequest::CallSubMap(const CString& name, const CString& type, const CString& condition,
                                        TranslationPrompt& prompt, const ServerCallRunner& run)
{
    return Translate(prompt, run, [this, name, type, condition] {
        return m_pTranslator->CallSubMap(&m_sources, &m_destinations, name, type, condition);
    });
}

bool GenerateCode(CObjMapBODefAttr& attr, srvlink::CRZServer* pServer, TranslationPrompt& prompt,
                  const ServerCallRunner& run)
{
    const LONG nKind = attr.m_op.m_nKind;
    if (nKind < OpCopy || nKind > OpSubmap)
        return false;
    for (INT_PTR i = 0; i < attr.m_inputs.GetSize(); ++i)
        if (static_cast<MetaAttr*>(attr.m_inputs.GetAt(i))->m_pSource == nullptr)
            return false;
    std::shared_ptr<CTranslationRequest> request(CTranslationRequest::Create(pServer, prompt, run).release());
    if (!request)
        return false;
    // A call given up runs on with the request it reads: each keeps it.
    ServerCallRunner keep;
    if (run)
        keep = [run, request](std::function<void()> call) {
            return run([request, call = std::move(call)] { call(); });
        };
    const bool bIndex = nKind != OpSubmap;
    for (INT_PTR i = 0; i < attr.m_inputs.GetSize(); ++i) {
        const auto* pInput = static_cast<const MetaAttr*>(attr.m_inputs.GetAt(i));
        request->AddRowAttribute(*pInput->m_pSource, false, pInput->m_strDelim1, pInput->m_strDelim2, -1, bIndex);
    }
    request->AddRowAttribute(attr, true, CString(), CString(), nKind == OpSplit ? attr.m_op.m_nSplitPos : -1, bIndex);
    if (nKind != OpSubmap && !request->CheckConversion(prompt, keep)) {
        attr.ClearOperation(OpNone);
        return false;
    }
    CString code;
    switch (nKind) {
    case OpCopy: code = request->Copy(prompt, keep); break;
    case OpJoin: code = request->Join(prompt, keep); break;
    case OpSplit: code = request->Split(prompt, keep); break;
    default:
        code = request->CallSubMap(attr.m_op.m_strText1, attr.m_op.m_strText2, attr.m_op.m_strText3, prompt, keep);
        break;
    }
    if (code.IsEmpty())
        return false;
    attr.SetCode(code);
    attr.m_bGenerated = 1;
    return true;
}

bool SetConstant(CObjMapBODefAttr& attr, const CString& constant, srvlink::CRZServer* pServer,
                 TranslationPrompt& prompt, const ServerCallRunner& run)
{
    if (attr.HasChildDef()) {
        ShowId(prompt, kIdsNotSimpleValue);
        return false;
    }
    std::shared_ptr<CTranslationRequest> request(CTranslationRequest::Create(pServer, prompt, run).release());
    if (!request)
        return false;
    // A call given up runs on with the request it reads: each keeps it.
    ServerCallRunner keep;
    if (run)
        keep = [run, request](std::function<void()> call) {
            return run([request, call = std::move(call)] { call(); });
        };
    request->AddAttribute(CString(), CString(), CString(), constant, CString(), false, CString(), CString(), -1);
    request->AddRowAttribute(attr, true, CString(), CString(), -1, true);
    const CString code = request->Copy(prompt, keep);
    if (code.IsEmpty())
        return false;
    attr.SetCode(code);
    attr.SetActionText("=" + constant);
    return true;
}

} // namespace mapwrightclassic
