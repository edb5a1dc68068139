// The collaboration template object: construction, the server guard, the
// attribute wrappers, the description from the repository session, and the
// operations on the whole template (Refresh, Save, copy).
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzscenario.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/reporter.h>

#include <idlorb/wire.h>
#include <utils/utilfunc.h>
#include <utils/utilscommon.h>

#include <IdlStubs.hh>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZTemplate, CRZObj)

namespace {

constexpr char kCompensationName[] = "IsCompensationMissing";
constexpr char kCompensationValue[] = "true";

CString Text(const char* pszText)
{
    return CString(pszText != nullptr ? pszText : "");
}

} // namespace

CRZTemplate::CRZTemplate(const CString& strName, CRZObj* pParent, IdlStubs::IReposCollaborationTemplate_ptr ref)
    : CRZObj(strName, pParent != nullptr ? pParent->GetServer() : nullptr, RZ_STATE_BOUND),
      m_pTemplate(ref),
      m_ports(10),
      m_scenarios(10),
      m_properties(10),
      m_events(10),
      m_strCompensationName(kCompensationName),
      m_strCompensationValue(kCompensationValue)
{}

CRZTemplate::CRZTemplate(const CString& strName, const CString& strLocation)
    : CRZObj(strName, strLocation),
      m_pTemplate(IdlStubs::IReposCollaborationTemplate::_nil()),
      m_ports(10),
      m_scenarios(10),
      m_properties(10),
      m_events(10)
{}

CRZTemplate::CRZTemplate()
    : CRZObj("", nullptr, RZ_STATE_BOUND),
      m_pTemplate(IdlStubs::IReposCollaborationTemplate::_nil()),
      m_ports(10),
      m_scenarios(10),
      m_properties(10),
      m_events(10)
{}

CRZTemplate::~CRZTemplate()
{
    cleanup_borefs();
    cleanup_scenarios();
    CORBA::release(m_pTemplate);
    m_pTemplate = IdlStubs::IReposCollaborationTemplate::_nil();
}

CString CRZTemplate::get_display_name()
{
    return name(RZ_NAME_FORM);
}

int CRZTemplate::update_template(const CString& strStructureVersion, const CString& strDescription,
                                 const CString& strMaxTranLevel, const CString& strPackageName,
                                 const CString& strExtraInfo)
{
    m_strStructureVersion = strStructureVersion;
    m_strDescription = strDescription;
    m_strMaxTranLevel = strMaxTranLevel;
    m_strPackageName = strPackageName;
    m_strExtraInfo = strExtraInfo;
    return 1;
}

bool CRZTemplate::DeleteTemplate(CString strName)
{
    return CDataManager::InitInstance()->DeleteTemplate(strName, 1) != 0;
}

// --- The server guard. ---

#if SUITE_EARLIER_GENERATION
// The earlier generation fetches the template from the server's repository
// by its name; a session that answers with no template gives 0.
int CRZTemplate::get_orb_ptr()
{
    if (!CORBA::is_nil(m_pTemplate))
        return 1;
    IdlStubs::IReposSession_ptr session = m_pServer != nullptr ? m_pServer->GetISession() : nullptr;
    if (CORBA::is_nil(session))
        return 0;
    IdlStubs::IReposCollaborationTemplate_ptr fetched = IdlStubs::IReposCollaborationTemplate::_nil();
    const bool ok = GuardedCall("CRZTemplate::get_orb_ptr", CallVariant::Pattern,
                                [&] { fetched = session->IgetCollaborationTemplate(idlorb::inStr(m_strName)); });
    if (!ok || CORBA::is_nil(fetched))
        return 0;
    m_pTemplate = fetched;
    return 1;
}
#else
int CRZTemplate::get_orb_ptr()
{
    if (!CORBA::is_nil(m_pTemplate))
        return 1;
    int connected = 0;
    const bool ok = GuardedCall("CRZTemplate::get_orb_ptr", CallVariant::Pattern, [&] {
        CDataManager::InitInstance();
        connected = CDataManager::IsConnected();
    });
    return ok ? connected : 0;
}
#endif

bool CRZTemplate::MayCall()
{
    return !is_dead() && get_orb_ptr() == 1 && !CORBA::is_nil(m_pTemplate);
}

// --- Attribute wrappers. ---

CString CRZTemplate::GetText(const char* pszContext, const std::function<char*()>& get)
{
    CString strResult;
    if (!MayCall())
        return strResult;
    GuardedCall(pszContext, CallVariant::ReportOnly, [&] {
        CORBA::String_var text = get();
        strResult = Text(text.in());
    });
    return strResult;
}

void CRZTemplate::SetText(const char* pszContext, const std::function<void()>& set)
{
    if (!MayCall())
        return;
    GuardedCall(pszContext, CallVariant::ReportOnly, [&] { set(); });
}

CString CRZTemplate::Iversion()
{
    return GetText("CRZTemplate::Iversion - get", [this] { return m_pTemplate->Iversion(); });
}

CString CRZTemplate::Idescription()
{
    if (!MayCall())
        return m_strDescription;
    GuardedCall("CRZTemplate::Idescription - get", CallVariant::ReportOnly, [&] {
        CORBA::WString_var text = m_pTemplate->Idescription();
        m_strDescription = WideToNative(text.in());
    });
    return m_strDescription;
}

CString CRZTemplate::IpackageName()
{
    if (!MayCall())
        return m_strPackageName;
    GuardedCall("CRZTemplate::IpackageName - get", CallVariant::ReportOnly, [&] {
        CORBA::String_var text = m_pTemplate->IpackageName();
        m_strPackageName = Text(text.in());
    });
    return m_strPackageName;
}

CString CRZTemplate::Iparent()
{
    return GetText("CRZTemplate::Iparent - get", [this] { return m_pTemplate->Iparent(); });
}

CString CRZTemplate::IparentVersion()
{
    return GetText("CRZTemplate::IparentVersion - get", [this] { return m_pTemplate->IparentVersion(); });
}

CString CRZTemplate::IinstallDate()
{
    return GetText("CRZTemplate::IinstallDate", [this] { return m_pTemplate->IinstallDate(); });
}

CString CRZTemplate::ImaxTranLevel()
{
    if (!MayCall())
        return m_strMaxTranLevel;
    GuardedCall("CRZTemplate::ImaxTranLevel - get", CallVariant::ReportOnly, [&] {
        const CORBA::Long level = m_pTemplate->ImaxTranLevel();
        if (level >= 0 && level < TRANSACTION_LEVEL_COUNT)
            m_strMaxTranLevel = TRANSACTION_LEVEL_NAMES[level];
    });
    return m_strMaxTranLevel;
}

CString CRZTemplate::IcreationTime()
{
    return GetText("CRZTemplate::IcreationTime - get", [this] { return m_pTemplate->IcreationTime(); });
}

CString CRZTemplate::IlastModified()
{
    return GetText("CRZTemplate::IlastModified - get", [this] { return m_pTemplate->IlastModified(); });
}

CString CRZTemplate::IstartExecutionTime()
{
    return GetText("CRZTemplate::IstartExecutionTime - get", [this] { return m_pTemplate->IstartExecutionTime(); });
}

CString CRZTemplate::IendExecutionTime()
{
    return GetText("CRZTemplate::IendExecutionTime - get", [this] { return m_pTemplate->IendExecutionTime(); });
}

CString CRZTemplate::IrecurrenceFactor()
{
    return GetText("CRZTemplate::IrecurrenceFactor - get", [this] { return m_pTemplate->IrecurrenceFactor(); });
}

void CRZTemplate::Iversion(CString strText)
{
    SetText("CRZTemplate::Iversion - set", [&] { m_pTemplate->Iversion(strText); });
}

void CRZTemplate::Idescription(CString strText)
{
    SetText("CRZTemplate::Idescription - set", [&] {
        CORBA::WString_var wide = NativeToWide(strText);
        m_pTemplate->Idescription(wide.in());
    });
}

void CRZTemplate::IpackageName(CString strText)
{
    SetText("CRZTemplate::IpackageName - set", [&] { m_pTemplate->IpackageName(strText); });
}

void CRZTemplate::Iparent(CString strText)
{
    SetText("CRZTemplate::Iparent - set", [&] { m_pTemplate->Iparent(strText); });
}

void CRZTemplate::IparentVersion(CString strText)
{
    SetText("CRZTemplate::IparentVersion - set", [&] { m_pTemplate->IparentVersion(strText); });
}

void CRZTemplate::ImaxTranLevel(CString strText)
{
    SetText("CRZTemplate::ImaxTranLevel - set",
            [&] { m_pTemplate->ImaxTranLevel(CUtilFunc::isolation_str2int(strText)); });
}

void CRZTemplate::IcreationTime(CString strText)
{
    SetText("CRZTemplate::IcreationTime - set", [&] { m_pTemplate->IcreationTime(strText); });
}

void CRZTemplate::IlastModified(CString strText)
{
    SetText("CRZTemplate::IlastModified - set", [&] { m_pTemplate->IlastModified(strText); });
}

void CRZTemplate::IstartExecutionTime(CString strText)
{
    SetText("CRZTemplate::IstartExecutionTime - set", [&] { m_pTemplate->IstartExecutionTime(strText); });
}

void CRZTemplate::IendExecutionTime(CString strText)
{
    SetText("CRZTemplate::IendExecutionTime - set", [&] { m_pTemplate->IendExecutionTime(strText); });
}

void CRZTemplate::IrecurrenceFactor(CString strText)
{
    SetText("CRZTemplate::IrecurrenceFactor - set", [&] { m_pTemplate->IrecurrenceFactor(strText); });
}

CString CRZTemplate::GetDescription()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return m_strDescription;
    IdlStubs::IReposSession_ptr pSession = m_pServer->GetISession();
    GuardedCall("GetTemplateInfo", CallVariant::ReportOnly, [&] {
        IdlStubs::CollabAndDescription_var info = pSession->IgetTemplateInfo(m_strName);
        m_strDescription = WideToNative(info->description.in());
    });
    return m_strDescription;
}

// --- The whole template. ---

int CRZTemplate::Refresh(int force)
{
    if (!MayCall())
        return 0;
    WaitCursor wait;
    RefreshPorts(force);
    refresh_declaration(force);
    refresh_import(force);
    refresh_properties(force);
    if (m_strDescription.IsEmpty() || force != 0)
        Idescription();
    if (m_strPackageName.IsEmpty() || force != 0)
        IpackageName();
    if (m_strMaxTranLevel.IsEmpty() || force != 0)
        ImaxTranLevel();
    return 1;
}

int CRZTemplate::Save()
{
    Idescription(m_strDescription);
    IpackageName(m_strPackageName);
    ImaxTranLevel(m_strMaxTranLevel);

    if (!CORBA::is_nil(m_pTemplate)) {
        for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
            CString strName;
            CRZBORef* pPort = nullptr;
            m_ports.GetNextAssoc(pos, strName, pPort);
            if (pPort->IsNew()) {
                GuardedCall("CRZTemplate::Save, Adding BORef (Port)", CallVariant::ReportOnly, [&] {
                    IdlStubs::IReposBusObjReference_var ref = m_pTemplate->IcreateEmptyBusObjRef(strName);
                    pPort->attach_remote_object(IdlStubs::IReposBusObjReference::_duplicate(ref.in()));
                    pPort->MakeLocal();
                    pPort->MakeModified();
                    pPort->Save();
                    m_pTemplate->IaddBusObjRef(ref.in());
                });
            }
            if (pPort->IsModified())
                pPort->Save();
            if (pPort->GetState() & RZ_STATE_DELETED) {
                bool bDeleted = false;
                GuardedCall("CRZTemplate::Save, IdeleteBusObjRef", CallVariant::ReportOnly, [&] {
                    m_pTemplate->IdeleteBusObjRef("dummy", strName);
                    bDeleted = true;
                });
                if (bDeleted) {
                    m_ports.RemoveKey(strName);
                    delete pPort;
                }
            }
        }
    }
    Isave();
    return 1;
}

int CRZTemplate::copy(CRZTemplate* pSource)
{
    if (pSource == nullptr || is_dead() || CORBA::is_nil(m_pTemplate) || CORBA::is_nil(pSource->m_pTemplate))
        return 0;
    // A step that fails reports itself and ends the copy; an exception is
    // reported here (a server information keeps the result).
    bool bStepFailed = false;
    const bool ok = GuardedCall("CRZTemplate::copy", CallVariant::Pattern, [&] {
        CORBA::WString_var description = NativeToWide(pSource->Idescription());
        m_pTemplate->Idescription(description.in());
        m_pTemplate->ImaxTranLevel(pSource->m_pTemplate->ImaxTranLevel());
        m_pTemplate->IpackageName(pSource->IpackageName());
        m_pTemplate->Iparent(pSource->Iparent());
        m_pTemplate->IparentVersion(pSource->IparentVersion());
        m_pTemplate->IrecurrenceFactor(pSource->IrecurrenceFactor());

        for (POSITION pos = pSource->m_ports.GetStartPosition(); pos != nullptr;) {
            CString strName;
            CRZBORef* pSourcePort = nullptr;
            pSource->m_ports.GetNextAssoc(pos, strName, pSourcePort);
            const CString strType = pSourcePort->GetBOType(); // loads the port's flags too
            CRZBORef* pPort = AddBOPort(strName, strType, pSourcePort->IsRequired());
            if (pPort == nullptr || !pPort->copy(*pSourcePort)) {
                bStepFailed = true;
                return;
            }
        }

        const PropertyMap* pProperties = pSource->get_properties(0);
        for (POSITION pos = pProperties->GetStartPosition(); pos != nullptr;) {
            CString strName;
            ValueDesc value;
            pProperties->GetNextAssoc(pos, strName, value);
            if (!update_property(strName, value, 0)) {
                bStepFailed = true;
                return;
            }
        }

        if (!update_declaration(pSource->get_declaration(0)) || !update_import(pSource->get_import(0))) {
            bStepFailed = true;
            return;
        }

        CMapStringToPtr* pScenarios = pSource->get_scenarios(false);
        for (POSITION pos = pScenarios->GetStartPosition(); pos != nullptr;) {
            CString strName;
            void* p = nullptr;
            pScenarios->GetNextAssoc(pos, strName, p);
            auto* pSourceScenario = static_cast<CRZScenario*>(p);
            CRZScenario* pScenario =
                add_scenario(strName, pSourceScenario->Iversion(), pSourceScenario->Idescription());
            if (pScenario == nullptr || !pScenario->copy(*pSourceScenario)) {
                bStepFailed = true;
                return;
            }
        }

        m_pTemplate->Isave();
    });
    return ok && !bStepFailed ? 1 : 0;
}

} // namespace srvlink2
