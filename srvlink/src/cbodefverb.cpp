// Verbs of business object definitions and ports, and a definition's list
// of verbs.
#include "crzserver_p.h"

#include <srvlink2/cbodefverb.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>

#include <memory>
#include <vector>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CBODefVerb, CRZObj)
IMPLEMENT_DYNAMIC(CRZBusObjDef, CRZObj)

CBODefVerb::CBODefVerb(IdlStubs::IReposBusObjSpecVerb_ptr pVerb, int keep)
    : CRZObj("", nullptr, RZ_STATE_BOUND),
      m_pVerb(IdlStubs::IReposBusObjSpecVerb::_duplicate(pVerb))
{
    // The values are read even when the reference is not kept. With keep 0 the object is then a
    // snapshot: Save and a forced Refresh return 0.
    ReadFromServer();
    if (!keep)
        m_pVerb = IdlStubs::IReposBusObjSpecVerb::_nil();
}

CBODefVerb::CBODefVerb(const char* pszName, const char* pszAppInfo)
    : CRZObj(pszName, nullptr, RZ_STATE_NEW),
      m_strAppInfo(pszAppInfo ? pszAppInfo : "")
{}

CBODefVerb::~CBODefVerb() = default;

void CBODefVerb::SetVerbRef(IdlStubs::IReposBusObjSpecVerb_ptr pVerb)
{
    // Assigning a plain pointer to the _var takes over the caller's reference without duplicating
    // it, unlike the constructor.
    m_pVerb = pVerb;
}

void CBODefVerb::ReadFromServer()
{
    if (CORBA::is_nil(m_pVerb.in()))
        return;
    // All four remote reads come before the first member changes, so an exception from one of them
    // leaves the old values together.
    CORBA::String_var name = m_pVerb->Iname();
    const bool subscribed = m_pVerb->IsubscribesEvents();
    CORBA::WString_var info = m_pVerb->IappSpecificInfo();
    CORBA::String_var scenario = m_pVerb->IscenarioName();
    m_strName = idlorb::inStr(name.in());
    m_bSubscribed = subscribed ? 1 : 0;
    m_strAppInfo = WideToNative(info.in());
    m_strScenario = idlorb::inStr(scenario.in());
}

// Returns 0 without a server reference. Each attribute is a remote call of its own, so an
// exception can leave the earlier ones set on the server; MakeSaved is then not reached.
int CBODefVerb::Save()
{
    if (CORBA::is_nil(m_pVerb.in()))
        return 0;
    m_pVerb->Iname(m_strName);
    m_pVerb->IsubscribesEvents(m_bSubscribed != 0);
    CORBA::WString_var info = NativeToWide(m_strAppInfo);
    m_pVerb->IappSpecificInfo(info.in());
    m_pVerb->IscenarioName(m_strScenario);
    MakeSaved();
    return 1;
}

// Without force, an object that has a name counts as loaded and returns 1 without a server call.
int CBODefVerb::Refresh(int force)
{
    if (force == 0 && !m_strName.IsEmpty())
        return 1;
    if (CORBA::is_nil(m_pVerb.in()))
        return 0;
    ReadFromServer();
    return 1;
}

CRZBusObjDef::CRZBusObjDef(const char* pszName, CRZServer* pServer, IdlStubs::IReposBusObjSpec_ptr pSpec)
    : CRZObj(pszName, pServer, CORBA::is_nil(pSpec) ? RZ_STATE_NEW : RZ_STATE_BOUND),
      m_pSpec(IdlStubs::IReposBusObjSpec::_duplicate(pSpec))
{}

CRZBusObjDef::~CRZBusObjDef()
{
    DeleteVerbs(m_verbs);
}

void CRZBusObjDef::DeleteVerbs(CBODefVerbArray& verbs)
{
    for (INT_PTR i = 0; i < verbs.GetSize(); ++i)
        delete verbs[i];
    verbs.RemoveAll();
}

// The definition takes ownership and deletes the verb later, so it must come from new.
void CRZBusObjDef::AddVerb(CBODefVerb* pVerb)
{
    if (pVerb != nullptr)
        m_verbs.Add(pVerb);
}

// The returned list belongs to this object. A failed load returns the previous list, so the result
// does not tell success from failure.
CBODefVerbArray* CRZBusObjDef::GetVerbs(int load)
{
    if (!load || CORBA::is_nil(m_pSpec.in()) || is_dead())
        return &m_verbs;
    // Read into a list of its own: a read that fails part way changes nothing.
    std::vector<std::unique_ptr<CBODefVerb>> read;
    const bool ok = GuardedCall("", CallVariant::Pattern, [&] {
        IdlStubs::IReposVerbEnum_var verbs = m_pSpec->IgetAllSpecVerbs();
        while (!CORBA::is_nil(verbs.in()) && verbs->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecVerb_var verb = verbs->InextElement();
            // The 1 keeps the server reference, which a later Save of the verb needs.
            read.push_back(std::make_unique<CBODefVerb>(verb.in(), 1));
        }
    });
    if (!ok)
        return &m_verbs;
    // Verb pointers taken from the list before a successful load dangle from here on.
    DeleteVerbs(m_verbs);
    for (auto& verb : read)
        m_verbs.Add(verb.release());
    return &m_verbs;
}

} // namespace srvlink2
