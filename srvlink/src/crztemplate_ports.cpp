// The template's ports, scenarios and triggering events, and the two lists
// the design programs show: the verbs of all ports and the events all ports
// could receive.
#include "crzserver_p.h"

#include <srvlink2/cbodefverb.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzscenario.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/reporter.h>

#include <idlorb/wire.h>
#include <utils/utilfunc.h>

#include <IdlStubs.hh>

namespace srvlink2 {
namespace {

// The port and verb parts of an event text (split at the first ".").
void SplitEvent(const CString& strEvent, CString& strPort, CString& strVerb)
{
    const int nDot = strEvent.Find('.');
    strPort = nDot < 0 ? CString() : strEvent.Left(nDot);
    strVerb = nDot < 0 ? strEvent : strEvent.Mid(nDot + 1);
}

} // namespace

void CRZTemplate::cleanup_borefs()
{
    for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CRZBORef* pPort = nullptr;
        m_ports.GetNextAssoc(pos, strName, pPort);
        delete pPort;
    }
    m_ports.RemoveAll();
}

void CRZTemplate::cleanup_scenarios()
{
    for (POSITION pos = m_scenarios.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* p = nullptr;
        m_scenarios.GetNextAssoc(pos, strName, p);
        delete static_cast<CRZScenario*>(p);
    }
    m_scenarios.RemoveAll();
}

// --- Ports. ---

CRZBORef* CRZTemplate::AddBOPort(const char* pszName, const char* pszType, int required)
{
    if (!MayCall())
        return nullptr;
    const CString strName(pszName != nullptr ? pszName : "");
    IdlStubs::IReposBusObjReference_var ref;
    const bool ok = GuardedCall("CRZTemplate::AddBOPort", CallVariant::Pattern, [&] {
        ref = m_pTemplate->IcreateEmptyBusObjRef(strName);
        ref->IbusObjType(pszType != nullptr ? pszType : "");
        ref->IisRequired(required != 0);
        ref->IconnectorName("");
        ref->IisConfigured(false);
        m_pTemplate->IaddBusObjRef(ref.in());
        m_pTemplate->Isave();
    });
    if (!ok || CORBA::is_nil(ref.in()))
        return nullptr;
    CRZBORef* pOld = nullptr;
    if (m_ports.Lookup(strName, pOld))
        delete pOld;
    auto* pPort = new CRZBORef(strName, this, ref._retn());
    m_ports.SetAt(strName, pPort);
    return pPort;
}

int CRZTemplate::RefreshPorts(int force)
{
    if (!MayCall())
        return 0;
    if (force == 0 && !m_ports.IsEmpty())
        return 1;
    WaitCursor wait;
    cleanup_borefs();
    const bool ok = GuardedCall("CRZTemplate::RefreshPorts", CallVariant::Pattern, [&] {
        IdlStubs::IReposBusObjRefEnum_var refs = m_pTemplate->IgetAllBusObjRefs();
        while (refs->IhasMoreElements()) {
            IdlStubs::IReposBusObjReference_var ref = refs->InextElement();
            CORBA::String_var name = ref->IbusObjName();
            const CString strName(name.in());
            auto* pPort = new CRZBORef(strName, this, ref._retn());
            pPort->AddState(RZ_STATE_LOADED);
            CRZBORef* pOld = nullptr;
            if (m_ports.Lookup(strName, pOld))
                delete pOld;
            m_ports.SetAt(strName, pPort);
        }
    });
    return ok ? 1 : 0;
}

#if SUITE_EARLIER_GENERATION
// The earlier generation takes the reference's name as the server makes it.
bool CRZTemplate::GenerateBusObjReference(CString strFirst, CString strSecond, CString& strOut)
{
    strOut.Empty();
    if (!MayCall())
        return false;
    CORBA::String_var made;
    if (!GuardedCall("CRZTemplate::GenerateBusObjReference", CallVariant::Pattern, [&] {
            made = m_pTemplate->IgenBusObjReference(idlorb::inStr(strFirst), idlorb::inStr(strSecond));
        }))
        return false;
    strOut = made.in() != nullptr ? made.in() : "";
    return true;
}
#else
bool CRZTemplate::GenerateBusObjReference(CString strFirst, CString strSecond, CString& strOut)
{
    if (!MayCall()) {
        strOut.Empty();
        return false;
    }
    strOut = strFirst + "_" + strSecond;
    return true;
}
#endif

CString CRZTemplate::get_BusObjs()
{
    CString strText;
    if (!MayCall())
        return strText;
    GuardedCall("CRZTemplate::get_BusObjs", CallVariant::ReportOnly, [&] {
        IdlStubs::IReposBusObjRefEnum_var refs = m_pTemplate->IgetAllBusObjRefs();
        while (refs->IhasMoreElements()) {
            if (strText.IsEmpty())
                strText = "BusObj ";
            IdlStubs::IReposBusObjReference_var ref = refs->InextElement();
            CORBA::String_var name = ref->IbusObjName();
            strText += name.in();
            strText += refs->IhasMoreElements() ? ", " : ";";
        }
    });
    if (!strText.IsEmpty())
        strText += "\r\n";
    return strText;
}

// --- Scenarios. ---

CMapStringToPtr* CRZTemplate::get_scenarios(bool force)
{
    refresh_scenarios(force ? 1 : 0);
    return &m_scenarios;
}

int CRZTemplate::refresh_scenarios(int force)
{
    if (!MayCall())
        return 0;
    if (force == 0 && m_bScenariosLoaded)
        return 1;
    WaitCursor wait;
    cleanup_scenarios();
    const bool ok = GuardedCall("CRZTemplate::refresh_scenarios", CallVariant::Pattern, [&] {
        IdlStubs::IReposScenarioEnum_var scenarios = m_pTemplate->IgetAllScenarios();
        while (scenarios->IhasMoreElements()) {
            IdlStubs::IReposScenario_var ref = scenarios->InextElement();
            CORBA::String_var name = ref->Iname();
            const CString strName(name.in());
            void* pOld = nullptr;
            if (m_scenarios.Lookup(strName, pOld))
                delete static_cast<CRZScenario*>(pOld);
            m_scenarios.SetAt(strName, new CRZScenario(strName, this, ref._retn(), false));
        }
    });
    m_bScenariosLoaded = 1;
    return ok ? 1 : 0;
}

CRZScenario* CRZTemplate::add_scenario(const CString& strName, const CString& strVersion, const CString& strDescription)
{
    if (!MayCall())
        return nullptr;
    CORBA::WString_var description = NativeToWide(strDescription);
    IdlStubs::IReposScenario_var ref;
    int saved = 0;
    const bool ok = GuardedCall("CRZTemplate::add_scenario", CallVariant::Pattern, [&] {
        ref = m_pTemplate->IcreateEmptyScenario(strName);
        ref->Iversion(strVersion);
        ref->Idescription(description.in());
        IdlStubs::IModelScenario_var model = ref->IcreateEmptyModelScenario();
        m_pTemplate->IaddScenario(ref.in());
        saved = Isave();
    });
    if (!ok || saved == 0 || CORBA::is_nil(ref.in()))
        return nullptr;
    void* pOld = nullptr;
    if (m_scenarios.Lookup(strName, pOld))
        delete static_cast<CRZScenario*>(pOld);
    auto* pScenario = new CRZScenario(strName, this, ref._retn(), true);
    m_scenarios.SetAt(strName, pScenario);
    m_bScenariosLoaded = 1;
    return pScenario;
}

bool CRZTemplate::delete_scenario(CRZScenario* pScenario, bool bAlsoEvents)
{
    if (pScenario == nullptr || !MayCall())
        return false;
    const CString strName = pScenario->name(RZ_NAME_FORM);
    if (bAlsoEvents) {
        CMapStringToString events(10);
        get_triggering_events(&events, 0);
        for (POSITION pos = events.GetStartPosition(); pos != nullptr;) {
            CString strEvent, strScenario;
            events.GetNextAssoc(pos, strEvent, strScenario);
            if (strScenario == strName)
                events.RemoveKey(strEvent);
        }
        update_triggering_events(events);
    }
    if (!GuardedCall("CRZTemplate::delete_scenario", CallVariant::Pattern,
                     [&] { m_pTemplate->IdeleteScenario(strName); }))
        return false;
    void* pFound = nullptr;
    if (!m_scenarios.Lookup(strName, pFound))
        return false;
    m_scenarios.RemoveKey(strName);
    delete static_cast<CRZScenario*>(pFound);
    return true;
}

IdlStubs::IReposScenario_ptr CRZTemplate::IgetScenario(CString& strName)
{
    if (!MayCall())
        return IdlStubs::IReposScenario::_nil();
    IdlStubs::IReposScenario_var ref;
    if (!GuardedCall("CRZTemplate::IgetScenario", CallVariant::ReportOnly,
                     [&] { ref = m_pTemplate->IgetScenario(strName); }))
        return IdlStubs::IReposScenario::_nil();
    return ref._retn();
}

// --- Triggering events. ---

void CRZTemplate::recreate_boref_with_no_event(CRZBORef* pPort)
{
    if (pPort == nullptr || !MayCall())
        return;
    const CString strName = pPort->name(RZ_NAME_FORM);
    const CString strType = pPort->GetBOType();
    const int required = pPort->IsRequired();
    const CString strConnector = pPort->GetConnectorName();
    const int configured = pPort->IsConfigured();
    pPort->detach_remote_object();

    GuardedCall("", CallVariant::Silent, [&] { m_pTemplate->IdeleteBusObjRef("dummy", strName); });

    IdlStubs::IReposBusObjReference_var ref;
    GuardedCall("CRZTemplate::recreate_boref_with_no_event", CallVariant::ReportOnly, [&] {
        ref = m_pTemplate->IcreateEmptyBusObjRef(strName);
        ref->IbusObjType(strType);
        ref->IisRequired(required != 0);
        ref->IconnectorName(strConnector);
        ref->IisConfigured(configured != 0);
        m_pTemplate->IaddBusObjRef(ref.in());
    });
    if (!CORBA::is_nil(ref.in()))
        pPort->attach_remote_object(ref._retn());
}

int CRZTemplate::update_triggering_events(const CMapStringToString& events)
{
    if (!MayCall())
        return 0;
    for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
        CString strPortName;
        CRZBORef* pPort = nullptr;
        m_ports.GetNextAssoc(pos, strPortName, pPort);
        GuardedCall("CRZTemplate::update_triggering_events", CallVariant::ReportOnly, [&] {
            recreate_boref_with_no_event(pPort);
            for (POSITION e = events.GetStartPosition(); e != nullptr;) {
                CString strEvent, strScenario, strPort, strVerb;
                events.GetNextAssoc(e, strEvent, strScenario);
                SplitEvent(strEvent, strPort, strVerb);
                if (strPort == pPort->name(RZ_NAME_FORM))
                    pPort->add_subscribed_verbs(strVerb, strScenario);
            }
        });
    }
    Isave();
    clear_cache_triggering_events();
    return 1;
}

int CRZTemplate::refresh_triggering_events(int force)
{
    if (force == 0 && m_bEventsLoaded)
        return 1;
    if (!MayCall())
        return 0;
    m_events.RemoveAll();
    CMapStringToString verbs(10);
    for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
        CString strPortName;
        CRZBORef* pPort = nullptr;
        m_ports.GetNextAssoc(pos, strPortName, pPort);
        pPort->RefreshVerbs(force);
        verbs.RemoveAll();
        pPort->get_subscribed_verbs(verbs);
        for (POSITION v = verbs.GetStartPosition(); v != nullptr;) {
            CString strVerb, strScenario;
            verbs.GetNextAssoc(v, strVerb, strScenario);
            m_events.SetAt(pPort->name(RZ_NAME_FORM) + "." + strVerb, strScenario);
        }
    }
    m_bEventsLoaded = 1;
    return 1;
}

int CRZTemplate::get_triggering_events(CMapStringToString* pOut, int force)
{
    if (pOut == nullptr)
        return 1;
    pOut->RemoveAll();
    refresh_triggering_events(force);
    CUtilFunc::mapstr_copy(*pOut, m_events);
    return 1;
}

int CRZTemplate::get_all_possible_events(CMapStringToString* pOut)
{
    if (pOut == nullptr)
        return 1;
    pOut->RemoveAll();
    CMapStringToPtr* pDefs = CDataManager::InitInstance()->GetBODefs(0);
    if (pDefs == nullptr)
        return 1;
    for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
        CString strPortName;
        CRZBORef* pPort = nullptr;
        m_ports.GetNextAssoc(pos, strPortName, pPort);
        void* p = nullptr;
        if (!pDefs->Lookup(pPort->GetBOType(), p) || p == nullptr)
            continue;
        const CBODefVerbArray* pVerbs = static_cast<CRZBusObjDef*>(p)->GetVerbs(0);
        for (INT_PTR i = 0; pVerbs != nullptr && i < pVerbs->GetSize(); ++i)
            pOut->SetAt(pPort->name(RZ_NAME_FORM) + "." + pVerbs->GetAt(i)->name(RZ_NAME_FORM), "");
    }
    return 1;
}

CStringList* CRZTemplate::GetAllVerbs()
{
    auto* pList = new CStringList(10);
    bool bTypedPort = false;
    for (POSITION pos = m_ports.GetStartPosition(); pos != nullptr;) {
        CString strPortName;
        CRZBORef* pPort = nullptr;
        m_ports.GetNextAssoc(pos, strPortName, pPort);
        const CString strType = pPort->GetBOType();
        if (strType.IsEmpty())
            continue;
        bTypedPort = true;
        CRZBusObjDef* pDef = CDataManager::InitInstance()->GetBO(strType, 1, 1);
        if (pDef == nullptr)
            continue;
        const CBODefVerbArray* pVerbs = pDef->GetVerbs(1);
        for (INT_PTR i = 0; pVerbs != nullptr && i < pVerbs->GetSize(); ++i) {
            const CString strVerb = pVerbs->GetAt(i)->name(RZ_NAME_FORM);
            if (pList->Find(strVerb) != nullptr)
                continue;
            // The standard verbs go in front, in the order Create, Retrieve,
            // Update, Delete: each after the nearest one before it present.
            static const char* const kStandard[] = {"Create", "Retrieve", "Update", "Delete"};
            int nStandard = -1;
            for (int k = 0; k < 4; ++k)
                if (strVerb == kStandard[k])
                    nStandard = k;
            if (nStandard < 0) {
                pList->AddTail(strVerb);
                continue;
            }
            POSITION after = nullptr;
            for (int k = nStandard - 1; k >= 0 && after == nullptr; --k)
                after = pList->Find(kStandard[k]);
            if (after != nullptr)
                pList->InsertAfter(after, strVerb);
            else
                pList->AddHead(strVerb);
        }
    }
    if (!bTypedPort) {
        pList->RemoveAll();
        for (const char* pszVerb : {"Create", "Retrieve", "Update", "Delete"})
            pList->AddTail(pszVerb);
    }
    return pList;
}

} // namespace srvlink2
