// The server's translator for one session.
#include <srvlink2/crztranslator.h>

#include <srvlink2/crzbusobjdef.h>

#include <afx/coblist.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZTranslator, CRZObj)

CRZTranslator::CRZTranslator(const char* pszName, CRZServer* pServer, IdlStubs::ITranslator_ptr translator)
    : CRZObj(pszName, pServer, RZ_STATE_BOUND),
      m_translator(translator),
      m_sourceAttrs(std::make_unique<IdlStubs::TranslatorBOAttrArray>()),
      m_destinationAttrs(std::make_unique<IdlStubs::TranslatorBOAttrArray>())
{}

CRZTranslator::~CRZTranslator() = default;

int CRZTranslator::ConversionLevel(CString strSourceType, CString strDestinationType)
{
    if (CORBA::is_nil(m_translator.in()))
        return 0;
    return static_cast<int>(m_translator->IconversionLevel(static_cast<const char*>(strSourceType),
                                                           static_cast<const char*>(strDestinationType)));
}

void CRZTranslator::CreateIdlDelimiterArray(IdlStubs::DelimiterArray& target, CObList* pDelimiters)
{
    target.length(static_cast<CORBA::ULong>(pDelimiters->GetCount()));
    CORBA::ULong i = 0;
    for (POSITION pos = pDelimiters->GetHeadPosition(); pos != nullptr; ++i) {
        const auto* delimiter = static_cast<const CRZDelimiter*>(pDelimiters->GetNext(pos));
        target[i].text = CORBA::string_dup(static_cast<const char*>(delimiter->GetCharacter()));
        target[i].position = delimiter->GetPosition();
    }
}

void CRZTranslator::CreateIdlBOAttrArrays(const CObList* pSource, const CObList* pDestination)
{
    auto fill = [](IdlStubs::TranslatorBOAttrArray& target, const CObList* pList) {
        target.length(pList ? static_cast<CORBA::ULong>(pList->GetCount()) : 0);
        if (!pList)
            return;
        CObList delimiters;
        CORBA::ULong i = 0;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr; ++i) {
            const auto* attr = static_cast<const CRZBusObjAttr*>(pList->GetNext(pos));
            IdlStubs::TranslatorBOAttr& element = target[i];
            element.busObjName = CORBA::string_dup(static_cast<const char*>(attr->GetBOName()));
            element.busObjId.name = CORBA::string_dup(static_cast<const char*>(attr->GetBODefName()));
            element.busObjId.version = CORBA::string_dup(static_cast<const char*>(attr->GetBODefVer()));
            element.attrName = CORBA::string_dup(static_cast<const char*>(attr->GetAttrName()));
            element.attrType = CORBA::string_dup(static_cast<const char*>(attr->GetType()));
            delimiters.RemoveAll();
            attr->GetDelimiters(&delimiters);
            CreateIdlDelimiterArray(element.delimiters, &delimiters);
        }
    };
    fill(*m_sourceAttrs, pSource);
    fill(*m_destinationAttrs, pDestination);
}

template <class Call> CString CRZTranslator::Translate(const CObList* pSource, const CObList* pDestination, Call call)
{
    CreateIdlBOAttrArrays(pSource, pDestination);
    if (CORBA::is_nil(m_translator.in()))
        return CString();
    CString strAnswer;
    const bool answered = GuardedCall("", CallVariant::Display, [&] {
        CORBA::String_var answer = call();
        strAnswer = answer.in();
    });
    return answered ? strAnswer : CString();
}

CString CRZTranslator::CallSubMap(const CObList* pSource, const CObList* pDestination, CString strFirst,
                                  CString strSecond, CString strThird)
{
    return Translate(pSource, pDestination, [&] {
        return m_translator->IcallSubMap(*m_sourceAttrs, *m_destinationAttrs, static_cast<const char*>(strFirst),
                                         static_cast<const char*>(strSecond), static_cast<const char*>(strThird));
    });
}

CString CRZTranslator::Icopy(const CObList* pSource, const CObList* pDestination)
{
    return Translate(pSource, pDestination, [&] { return m_translator->Icopy(*m_sourceAttrs, *m_destinationAttrs); });
}

CString CRZTranslator::Isplit(const CObList* pSource, const CObList* pDestination)
{
    return Translate(pSource, pDestination, [&] { return m_translator->Isplit(*m_sourceAttrs, *m_destinationAttrs); });
}

CString CRZTranslator::Ijoin(const CObList* pSource, const CObList* pDestination)
{
    return Translate(pSource, pDestination, [&] { return m_translator->Ijoin(*m_sourceAttrs, *m_destinationAttrs); });
}

} // namespace srvlink2
