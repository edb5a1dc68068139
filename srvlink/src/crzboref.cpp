// A port of a collaboration template or collaboration: its cached
// attributes, its verbs and its associated maps, read from and written to
// the server's IReposBusObjReference.
#include "crzserver_p.h"

#include <srvlink2/crzboref.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/nametype.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <memory>
#include <vector>

namespace srvlink2 {

// Gives the class MFC run-time type information, but not creation by name.
IMPLEMENT_DYNAMIC(CRZBORef, CRZObj)

CRZBORef::CRZBORef(const char* pszName, CRZObj* pOwner, IdlStubs::IReposBusObjReference_ptr pRef)
    : CRZObj(pszName, ServerOf(pOwner), RZ_STATE_NOT_LOADED),
      m_pRef(pRef)
{}

// For a port without a server object yet. Until attach_remote_object supplies one, Refresh and
// Save return 0 without doing anything.
CRZBORef::CRZBORef(const char* pszName, CRZObj* pOwner)
    : CRZObj(pszName, ServerOf(pOwner), RZ_STATE_NEW | RZ_STATE_NOT_LOADED)
{}

CRZBORef::~CRZBORef()
{
    detach_remote_object();
    // The verbs and map records are the port's own, connected or not.
    POSITION pos = m_verbs.GetStartPosition();
    // Repeats the loop of ClearVerbs instead of calling it, because ClearVerbs returns at once for
    // a dead port and the verbs would then not be freed.
    while (pos != nullptr) {
        CString name;
        CBODefVerb* pVerb = nullptr;
        m_verbs.GetNextAssoc(pos, name, pVerb);
        delete pVerb;
    }
    m_verbs.RemoveAll();
    DeleteMaps();
}

// Replaces the server object but leaves the cached attributes, verbs and maps alone. A dead port
// ignores the call and keeps the reference it has.
void CRZBORef::attach_remote_object(IdlStubs::IReposBusObjReference_ptr pRef)
{
    if (is_dead())
        return;
    detach_remote_object();
    // The member takes over the reference without duplicating it, so the caller must pass one it
    // may give away.
    m_pRef = pRef;
}

void CRZBORef::detach_remote_object()
{
    if (!is_dead() && !CORBA::is_nil(m_pRef.in()))
        m_pRef = IdlStubs::IReposBusObjReference::_nil();
}

// Tells only whether a reference is held; a dead port that still holds one also gives 1.
int CRZBORef::is_remote_object_attached() const
{
    return CORBA::is_nil(m_pRef.in()) ? 0 : 1;
}

// --- Attributes. ---

CString CRZBORef::GetBOType()
{
    // An empty type is taken as not yet read. The forced refresh reads the whole port, verbs and
    // maps included, not just the type.
    if (m_strBOType.IsEmpty())
        Refresh(1);
    return m_strBOType;
}

void CRZBORef::SetBOType(const char* pszType)
{
    m_strBOType = pszType ? pszType : "";
    MakeModified();
}

// Binds the port locally; the server learns of it from Save. A null name unbinds instead.
void CRZBORef::AttachConnector(const char* pszConnector)
{
    if (pszConnector == nullptr) {
        ClearConnector();
        return;
    }
    m_strConnector = pszConnector;
    // Set directly, because SetConfigured would change m_bRequired as well.
    m_bConfigured = 1;
    SetState(RZ_STATE_MODIFIED);
}

void CRZBORef::ClearConnector()
{
    if (is_dead())
        return;
    // Clears the required flag along with the configured one.
    SetConfigured(0);
    m_strConnector.Empty();
    SetState(RZ_STATE_MODIFIED);
}

void CRZBORef::SetRequired(int bRequired)
{
    m_bRequired = bRequired;
    SetState(RZ_STATE_MODIFIED);
}

// Moves both flags together. To have them differ, call SetRequired afterwards.
void CRZBORef::SetConfigured(int bConfigured)
{
    m_bConfigured = bConfigured;
    m_bRequired = bConfigured;
    SetState(RZ_STATE_MODIFIED);
}

CString CRZBORef::GetBindingRule(int) const
{
    return m_strBindingRule;
}

CString CRZBORef::GetRemotePortName(int) const
{
    return m_strRemotePort;
}

void CRZBORef::SetRemotePortName(const char* pszPort)
{
    m_strRemotePort = pszPort ? pszPort : "";
}

// Derives the type from the rule on first use and keeps it. BINDING_UNKNOWN means not derived yet,
// so code that changes m_strBindingRule must reset the type to it, as ReadAttributes and
// SetBindingRule do.
CRZBORef::Binding CRZBORef::GetBindingType()
{
    if (m_eBindingType == BINDING_UNKNOWN)
        m_eBindingType =
            m_strBindingRule == CRZGlobal::ACCESS_INBOUND_BINDING_RULE ? BINDING_ACCESS_INBOUND : BINDING_OTHER;
    return m_eBindingType;
}

void CRZBORef::SetBindingType(Binding type)
{
    m_eBindingType = type;
    // Any type other than BINDING_ACCESS_INBOUND replaces the rule text with an empty one, so an
    // earlier rule is lost.
    SetBindingRule(type == BINDING_ACCESS_INBOUND ? CRZGlobal::ACCESS_INBOUND_BINDING_RULE : "");
}

int CRZBORef::SetBindingRule(const char* pszRule)
{
    m_strBindingRule = pszRule ? pszRule : "";
    // The type always follows the rule now set, so the two never disagree.
    m_eBindingType = BINDING_UNKNOWN;
    GetBindingType();
    return 1;
}

// Shows only what follows the last slash. For a port "Coll/Order" this gives "ConnA - Order" when
// it is configured with connector ConnA, and "(Order)" when it is not.
CString CRZBORef::get_display_name()
{
    CString port = m_strName;
    const int slash = port.ReverseFind('/');
    if (slash >= 0)
        port = port.Mid(slash + 1);
    if (m_bConfigured)
        return m_strConnector + " - " + port;
    return "(" + port + ")";
}

// --- Whole object. ---

bool CRZBORef::ReadAttributes()
{
    CString connector, boType, rule, remote;
    int required = 0, configured = 0;
    const bool ok = GuardedCall("Refresh", CallVariant::ReportOnly, [&] {
        CORBA::String_var c = m_pRef->IconnectorName();
        connector = idlorb::inStr(c.in());
        CORBA::String_var t = m_pRef->IbusObjType();
        boType = idlorb::inStr(t.in());
        required = m_pRef->IisRequired() ? 1 : 0;
        configured = m_pRef->IisConfigured() ? 1 : 0;
        CORBA::String_var b = m_pRef->IbindingRule();
        rule = idlorb::inStr(b.in());
        CORBA::String_var r = m_pRef->IremotePortName();
        remote = idlorb::inStr(r.in());
    });
    // All or nothing: a port read only in part would write the missing
    // attributes back empty on its next save.
    if (!ok)
        return false;
    m_strConnector = connector;
    m_strBOType = boType;
    m_bRequired = required;
    m_bConfigured = configured;
    m_strBindingRule = rule;
    m_eBindingType = BINDING_UNKNOWN;
    m_strRemotePort = remote;
    return true;
}

// Returns 0 when dead, unconnected or unable to read the attributes, and 1 when they are loaded.
// Without force, a port already loaded is not read again.
int CRZBORef::Refresh(int force)
{
    if (is_dead() || CORBA::is_nil(m_pRef.in()))
        return 0;
    if (!(GetState() & RZ_STATE_NOT_LOADED) && force == 0)
        return 1;
    // The verbs and maps are read even if the attributes failed, but only the attributes decide
    // the result. Verbs come before maps, because LoadMaps can mark the port dead and RefreshVerbs
    // does nothing on a dead port.
    const bool read = ReadAttributes();
    RefreshVerbs(1);
    LoadMaps();
    if (!read)
        return 0; // still not loaded: the next refresh reads again
    SetState(RZ_STATE_LOADED);
    return 1;
}

// Sends all six attributes whether changed or not. A failure skips those that follow, while those
// already sent stay on the server.
bool CRZBORef::WriteAttributes()
{
    return GuardedCall("Set Attributes", CallVariant::ReportOnly, [&] {
        m_pRef->IconnectorName(m_strConnector);
        m_pRef->IbusObjType(m_strBOType);
        m_pRef->IisRequired(m_bRequired != 0);
        m_pRef->IisConfigured(m_bConfigured != 0);
        m_pRef->IbindingRule(m_strBindingRule);
        m_pRef->IremotePortName(m_strRemotePort);
    });
}

// Brings the server's verbs in line with the states in m_verbs: new ones are added, modified ones
// saved, marked ones deleted. A failure reported by a guard does not stop the remaining verbs.
bool CRZBORef::SaveVerbs()
{
    bool allSaved = true;
    // Names are collected and removed after the walk, since removing an entry during GetNextAssoc
    // would disturb the iteration.
    std::vector<CString> deleted;
    POSITION pos = m_verbs.GetStartPosition();
    while (pos != nullptr) {
        CString name;
        CBODefVerb* pVerb = nullptr;
        m_verbs.GetNextAssoc(pos, name, pVerb);
        if (pVerb->IsNew()) {
            const bool added = GuardedCall("Adding Verb to BORef (Port)", CallVariant::ReportOnly, [&] {
                IdlStubs::IReposBusObjSpecVerb_var verb = m_pRef->IcreateEmptyVerb(name);
                // The verb object gets a reference of its own, because the local _var releases its
                // one at the end and is still needed for IaddVerb. The verb is filled and saved
                // before it is added to the port.
                pVerb->AttachIVerb(IdlStubs::IReposBusObjSpecVerb::_duplicate(verb.in()));
                pVerb->MakeModified();
                pVerb->Save();
                m_pRef->IaddVerb(verb.in());
            });
            // A verb the server did not take stays new, so that the next
            // save adds it again.
            if (added)
                pVerb->MakeLocal();
            else
                allSaved = false;
        }
        // Testing IsNew again leaves out a verb whose adding has just failed.
        if (pVerb->IsModified() && !pVerb->IsNew())
            pVerb->Save(); // unguarded: a server exception reaches the caller
        if (pVerb->GetState() & RZ_STATE_DELETED) {
            // If the server refuses, the verb stays in the map with its mark, so the next save
            // tries again.
            if (GuardedCall("Deleting verb", CallVariant::ReportOnly, [&] { m_pRef->IdeleteVerb(name); }))
                deleted.push_back(name);
            else
                allSaved = false;
        }
    }
    for (const CString& name : deleted) {
        CBODefVerb* pVerb = nullptr;
        if (m_verbs.Lookup(name, pVerb)) {
            m_verbs.RemoveKey(name);
            delete pVerb;
        }
    }
    return allSaved;
}

int CRZBORef::Save()
{
    if (is_dead() || CORBA::is_nil(m_pRef.in()))
        return 0;
    bool ok = WriteAttributes();
    // SaveVerbs stands to the left of && so that it runs even when the attributes failed; the maps
    // below are handled the same way. Each part is thus tried on every save.
    ok = SaveVerbs() && ok;
    ok = SaveMaps() != 0 && ok;
    if (!ok)
        return 0; // reported on the way; the port stays modified
    MakeSaved();
    return 1;
}

// Writes straight to this port's server object and leaves the cached members as they are. The
// connector name it sends is the other port's m_strName. The result is 1 in all cases, so a
// failure shows only in m_bDead.
int CRZBORef::copy(CRZBORef& other)
{
    if (CORBA::is_nil(m_pRef.in()))
        return 1;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::Silent,
        [&] {
            m_pRef->IconnectorName(other.m_strName);
            m_pRef->IisConfigured(other.m_bConfigured != 0);
        },
        &failure, CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind != ServerFailure::None)
        m_bDead = 1;
    CMapStringToString verbs;
    // Read from the other port's server object, so verb changes not yet saved there are not
    // copied.
    other.get_subscribed_verbs(verbs);
    POSITION pos = verbs.GetStartPosition();
    while (pos != nullptr) {
        CString verb, scenario;
        verbs.GetNextAssoc(pos, verb, scenario);
        add_subscribed_verbs(verb, scenario);
    }
    return 1;
}

// --- Verbs. ---

CBODefVerbMap& CRZBORef::GetVerbs(int force)
{
    RefreshVerbs(force);
    return m_verbs;
}

// Without force, a non-empty cache is kept. A reload deletes the verb objects, so pointers taken
// from the map that GetVerbs returns must not be used after it.
void CRZBORef::RefreshVerbs(int force)
{
    if (is_dead())
        return;
    if (force == 0 && !m_verbs.IsEmpty())
        return;
    ClearVerbs();
    if (CORBA::is_nil(m_pRef.in()))
        return;
    GuardedCall("CRZBORef::RefreshVerbs() failed", CallVariant::ReportOnly, [&] {
        IdlStubs::IReposVerbEnum_var verbs = m_pRef->IgetAllVerbs();
        while (!CORBA::is_nil(verbs.in()) && verbs->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecVerb_var verb = verbs->InextElement();
            auto pVerb = std::make_unique<CBODefVerb>(verb.in(), 1);
            pVerb->Refresh(1);
            // If the server lists a name twice, the later verb replaces the earlier one, which
            // must be deleted here because the map does not own its pointers.
            CBODefVerb* pOld = nullptr;
            if (m_verbs.Lookup(pVerb->m_strName, pOld))
                delete pOld;
            CString name = pVerb->m_strName;
            m_verbs[name] = pVerb.release();
        }
    });
}

void CRZBORef::ClearVerbs()
{
    // A dead port keeps its verbs until the destructor frees them.
    if (is_dead())
        return;
    POSITION pos = m_verbs.GetStartPosition();
    while (pos != nullptr) {
        CString name;
        CBODefVerb* pVerb = nullptr;
        m_verbs.GetNextAssoc(pos, name, pVerb);
        delete pVerb;
    }
    m_verbs.RemoveAll();
}

// Adds the verb or updates it, and makes it subscribed. Everything stays local until Save. The
// port is marked modified only on a real change, so repeating a call with the same scenario has no
// further effect.
void CRZBORef::SetVerb(const char* pszVerb, const char* pszScenario)
{
    const CString verbName = pszVerb ? pszVerb : "";
    const CString scenario = pszScenario ? pszScenario : "";
    CBODefVerb* pVerb = nullptr;
    if (!m_verbs.Lookup(verbName, pVerb)) {
        pVerb = new CBODefVerb(verbName, "");
        // The new state sends the verb through the adding branch of SaveVerbs.
        pVerb->AddState(RZ_STATE_NEW | RZ_STATE_MODIFIED);
        MakeModified();
        m_verbs[verbName] = pVerb;
    }
    if (pVerb->GetScenario() != scenario) {
        pVerb->SetScenario(scenario);
        MakeModified();
    }
    if (pVerb->IsSubscribesEvents() == 0) {
        pVerb->SetSubscribtion(1);
        MakeModified();
    }
}

// Only marks the verb. It stays in the map until SaveVerbs has deleted it on the server; an
// unknown name changes nothing.
void CRZBORef::RemoveVerb(const char* pszVerb)
{
    CBODefVerb* pVerb = nullptr;
    if (m_verbs.Lookup(pszVerb ? pszVerb : "", pVerb)) {
        pVerb->AddState(RZ_STATE_DELETED);
        MakeModified();
    }
}

void CRZBORef::get_subscribed_verbs(CMapStringToString& out)
{
    if (is_dead() || CORBA::is_nil(m_pRef.in()))
        return;
    GuardedCall("", CallVariant::ReportOnly, [&] {
        IdlStubs::IReposVerbEnum_var verbs = m_pRef->IgetAllVerbs();
        while (!CORBA::is_nil(verbs.in()) && verbs->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecVerb_var verb = verbs->InextElement();
            CORBA::String_var name = verb->Iname();
            CORBA::String_var scenario = verb->IscenarioName();
            CString scenarioName = idlorb::inStr(scenario.in());
            if (!scenarioName.IsEmpty() && scenarioName.CompareNoCase("<none>") != 0)
                out.SetAt(idlorb::inStr(name.in()), scenarioName);
        }
    });
}

// Adds the verb on the server at once. m_verbs does not change and shows the verb only after a
// reload.
void CRZBORef::add_subscribed_verbs(const char* pszVerb, const char* pszScenario)
{
    if (CORBA::is_nil(m_pRef.in()) || is_dead())
        return;
    GuardedCall("", CallVariant::ReportOnly, [&] {
        IdlStubs::IReposBusObjSpecVerb_var verb = m_pRef->IcreateEmptyVerb(idlorb::inStr(pszVerb));
        verb->IsubscribesEvents(true);
        verb->IscenarioName(idlorb::inStr(pszScenario));
        m_pRef->IaddVerb(verb.in());
    });
}

// --- Maps. ---

void CRZBORef::AddMap(const char* a, int b, const char* c, int d, int e)
{
    // Appends a record that belongs to this port. Called from outside LoadMaps, it lands beyond
    // m_nStoredMaps and so is sent by the next SaveMaps.
    if (is_dead() || CORBA::is_nil(m_pRef.in()))
        return;
    auto* pRecord = new IdlStubs::MapsAssociated;
    pRecord->auxName = idlorb::inStr(a);
    pRecord->auxCode = b;
    pRecord->portName = static_cast<const char*>(m_strName);
    pRecord->direction = d;
    pRecord->mapName = idlorb::inStr(c);
    pRecord->mapType = e;
    m_maps.Add(pRecord);
}

void CRZBORef::DeleteMaps()
{
    for (INT_PTR i = 0; i < m_maps.GetSize(); ++i)
        delete m_maps[i];
    m_maps.RemoveAll();
    // The count must fall with the list, or maps added later would be taken as already stored.
    m_nStoredMaps = 0;
}

// Discards the local records, unsaved ones included, and reads the server's list. AddMap rebuilds
// each one with this port's own name as portName.
int CRZBORef::LoadMaps()
{
    if (is_dead())
        return 0;
    DeleteMaps();
    if (CORBA::is_nil(m_pRef.in()))
        return m_bDead ? 0 : 1;
    IdlStubs::MapsAssociatedArray_var maps;
    if (GuardedCall("", CallVariant::Pattern, [&] { maps = m_pRef->IgetMaps(); })) {
        if (maps.operator->() != nullptr)
            for (CORBA::ULong i = 0; i < maps->length(); ++i) {
                const IdlStubs::MapsAssociated& m = maps[i];
                AddMap(m.auxName, m.auxCode, m.mapName, m.direction, m.mapType);
            }
        m_nStoredMaps = m_maps.GetSize();
    } else {
        // The connector name stays: a port that forgot its binding here
        // would unbind itself on the server with its next save.
        m_bDead = 1;
    }
    return m_bDead ? 0 : 1;
}

int CRZBORef::SaveMaps()
{
    if (is_dead())
        return 0;
    if (CORBA::is_nil(m_pRef.in()))
        return m_bDead ? 0 : 1;
    // The server adds what it is sent to what it keeps: only the records
    // it does not hold yet are sent, so a second save stores no copies.
    IdlStubs::MapsAssociatedArray maps;
    // Records before this index are already on the server. With 2 stored out of 5, first is 2 and
    // three records are sent, m_maps[2] going to maps[0]. The limit keeps the length from going
    // negative.
    const INT_PTR first = m_nStoredMaps < m_maps.GetSize() ? m_nStoredMaps : m_maps.GetSize();
    maps.length(static_cast<CORBA::ULong>(m_maps.GetSize() - first));
    for (INT_PTR i = first; i < m_maps.GetSize(); ++i)
        maps[static_cast<CORBA::ULong>(i - first)] = *m_maps[i];
    if (maps.length() == 0)
        return m_bDead ? 0 : 1;
    // The count advances only after success. After a failure the port is dead, and later calls
    // return 0 before sending anything.
    if (GuardedCall("", CallVariant::Pattern, [&] { m_pRef->IaddMaps(maps); }))
        m_nStoredMaps = m_maps.GetSize();
    else
        m_bDead = 1;
    return m_bDead ? 0 : 1;
}

void CRZBORef::DeleteAssociatedMaps()
{
    if (is_dead() || CORBA::is_nil(m_pRef.in()))
        return;
    // The local records go only once the server has dropped its own, so the two lists do not part
    // on a failure.
    if (GuardedCall("", CallVariant::Pattern, [&] { m_pRef->IdeleteAllMaps(); }))
        DeleteMaps();
    else
        m_bDead = 1;
}

// Returns 1 if there is at least one map of this direction, but names it only if it is the only
// one. One match gives its name, two or more give 1 with an empty name, none gives 0.
int CRZBORef::AreThereExternalMaps(NameType& out, long kind)
{
    out.name.Empty();
    out.type.Empty();
    int found = 0;
    for (INT_PTR i = 0; i < m_maps.GetSize(); ++i) {
        if (m_maps[i]->direction != kind)
            continue;
        if (++found == 2) {
            out.name.Empty();
            out.type.Empty();
            break;
        }
        out.name = idlorb::inStr(m_maps[i]->mapName);
    }
    return found > 0 ? 1 : 0;
}

// The result tells whether the port has maps at all, so it can be 1 with nothing appended. The new
// NameType objects are left to the caller to delete.
int CRZBORef::GetExternalMaps(CList<NameType*, NameType*>* pOut, long kind)
{
    if (pOut == nullptr || m_maps.GetSize() == 0)
        return 0;
    for (INT_PTR i = 0; i < m_maps.GetSize(); ++i)
        if (m_maps[i]->direction == kind)
            pOut->AddTail(new NameType(m_maps[i]->mapName, "", 0));
    return 1;
}

} // namespace srvlink2
