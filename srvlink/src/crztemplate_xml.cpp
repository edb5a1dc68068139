// The template's XML text, its save through the repository session (a
// template of the oldest structure is converted first), compiling and the
// message file.
#include "crzserver_p.h"

#include <srvlink2/crzglobal.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <string>

namespace srvlink2 {

bool CRZTemplate::IsetXMLTemplate(const CString& strXml, bool flag)
{
    if (!MayCall())
        return false;
    return GuardedCall("IsetXMLTemplate", CallVariant::Pattern, [&] {
        idlorb::InWide text = idlorb::InWide::fromUtf8(std::string_view(strXml.GetString(), strXml.GetLength()));
        m_pTemplate->IsetXMLTemplate(text, flag);
    });
}

bool CRZTemplate::IgetXMLTemplate(CString& strOut, bool flag)
{
    if (!MayCall())
        return false;
    return GuardedCall("IgetXMLTemplate", CallVariant::Pattern, [&] {
        CORBA::WString_var text = m_pTemplate->IgetXMLTemplate(flag);
        const std::string utf8 = idlorb::toUtf8(text.in());
        strOut = CString(utf8.data(), static_cast<int>(utf8.size()));
    });
}

#if SUITE_EARLIER_GENERATION
// The earlier generation asks the server's template.
bool CRZTemplate::GetTemplateStructureVersion(CString& strOut)
{
    strOut.Empty();
    if (!MayCall())
        return false;
    CORBA::String_var version;
    if (!GuardedCall("CRZTemplate::GetTemplateStructureVersion", CallVariant::Pattern,
                     [&] { version = m_pTemplate->IgetStructureVersion(); }))
        return false;
    strOut = version.in() != nullptr ? version.in() : "";
    return true;
}
#else
bool CRZTemplate::GetTemplateStructureVersion(CString& strOut)
{
    if (!MayCall()) {
        strOut.Empty();
        return false;
    }
    strOut = m_strStructureVersion;
    return true;
}
#endif

bool CRZTemplate::IsPreXMLTemplate(const CString& strVersion)
{
    CString strTaken = strVersion;
    if (strTaken.IsEmpty())
        GetTemplateStructureVersion(strTaken);
    return !strTaken.IsEmpty() && strTaken == CRZGlobal::COLLAB_STRUCTURE_VERSION_3_0_0;
}

int CRZTemplate::Isave()
{
    if (!MayCall())
        return 0;
    bool bPreXML = false;
    const bool ok = GuardedCall("CRZTemplate::Isave", CallVariant::Pattern, [&] {
        bPreXML = IsPreXMLTemplate(CString());
        if (bPreXML)
            m_pTemplate->IsetStructureVersion(CRZGlobal::COLLAB_CURRENT_STRUCTURE_VERSION);
        IdlStubs::IReposSession_ptr pSession = m_pServer != nullptr ? m_pServer->GetISession() : nullptr;
        if (CORBA::is_nil(pSession))
            throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO);
        pSession->IsaveTemplate(m_pTemplate);
        if (bPreXML)
            DeleteCLMFile();
    });
    return ok ? 1 : 0;
}

bool CRZTemplate::Icompile(CStringArray* pMessages)
{
    if (!MayCall())
        return false;
    return GuardedCall("CRZTemplate::Icompile", CallVariant::Pattern, [&] {
        IdlStubs::IReposSession_ptr pSession = m_pServer != nullptr ? m_pServer->GetISession() : nullptr;
        if (CORBA::is_nil(pSession))
            throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO);
        IdlStubs::IStringEnumeration_var messages = pSession->IcompileTemplate(m_pTemplate);
        while (messages->IhasMoreElements()) {
            CORBA::WString_var text = messages->InextElement();
            if (pMessages != nullptr)
                pMessages->SetAtGrow(pMessages->GetSize(), WideToNative(text.in()));
        }
    });
}

bool CRZTemplate::GetMessageFileContent(CString& strOut)
{
    strOut.Empty();
    if (!MayCall())
        return false;
    return GuardedCall("GetMessageFileContent", CallVariant::Pattern, [&] {
        CORBA::String_var text = m_pTemplate->IgetMessageFile();
        strOut = text.in() != nullptr ? text.in() : "";
    });
}

bool CRZTemplate::DeleteCLMFile()
{
    if (!MayCall())
        return false;
    return GuardedCall("CRZTemplate::DeleteCLMFile", CallVariant::Pattern, [&] { m_pTemplate->IdeleteCLMFile(); });
}

} // namespace srvlink2
