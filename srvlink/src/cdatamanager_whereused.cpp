// Where-used queries of both data managers: which connectors and
// collaborations the server says support a business object, which cached
// collaborations bind a connector, which cached definitions contain a
// definition, and removing the attributes typed by a definition that goes.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <IdlStubs.hh>

#include <functional>
#include <set>

namespace srvlink2 {
namespace {

using NameList = CArray<CString, CString&>;
using SpecQuery = IdlStubs::stringSeq* (IdlStubs::_objref_IReposSession::*)(const char*);

void Append(NameList* list, const CString& name)
{
    CString copy = name;
    list->Add(copy);
}

// Asks the server which objects support the business object. Returns -1
// without a session, 0 after a reported error, 1 otherwise (an information
// counts as success); names are appended only after a successful call.
int AskServer(CRZServer* server, const char* command, SpecQuery query, const CString& name, NameList* list)
{
    if (server == nullptr || CORBA::is_nil(server->GetISession()) || list == nullptr)
        return -1;
    IdlStubs::IReposSession_ptr session = server->GetISession();
    IdlStubs::stringSeq_var names;
    const bool ok = server->GuardedCall(command, CallVariant::Pattern, [&] { names = (session->*query)(name); });
    if (!ok)
        return 0;
    for (CORBA::ULong i = 0; names.operator->() != nullptr && i < names->length(); ++i)
        Append(list, CString(names[i].in()));
    return 1;
}

int IsUsing(CMapStringToPtr& defs, const CString& user, const CString& used)
{
    void* found = nullptr;
    if (!defs.Lookup(user, found) || found == nullptr)
        return 0;
    // The working attributes as they stand: nothing is loaded here (a
    // stored definition whose attributes were never loaded has none yet).
    auto* def = static_cast<CRZBusObjDef*>(found);
    if (LoadedOrBound(def) && !def->HasAttrs())
        return 0;
    CBODefAttrArray* attrs = def->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
        if ((*attrs)[i] != nullptr && (*attrs)[i]->m_strType == used)
            return 1;
    return 0;
}

void BOsUsing(CMapStringToPtr& defs, const CString& name, NameList* list)
{
    std::set<CString> users;
    for (POSITION pos = defs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* found = nullptr;
        defs.GetNextAssoc(pos, key, found);
        if (found == nullptr)
            continue;
        const CString defName = static_cast<CRZBusObjDef*>(found)->name(RZ_NAME_FORM);
        if (defName != name && IsUsing(defs, defName, name))
            users.insert(defName);
    }
    for (const CString& user : users)
        Append(list, user);
}

void LocalsUsing(CMapStringToPtr* defs, const CString& name, NameList* list)
{
    for (POSITION pos = defs->GetStartPosition(); pos != nullptr;) {
        CString key;
        void* found = nullptr;
        defs->GetNextAssoc(pos, key, found);
        if (key == name || found == nullptr || LoadedOrBound(static_cast<CRZBusObjDef*>(found)))
            continue;
        if (IsUsing(*defs, key, name))
            Append(list, key);
    }
}

int CollaborationsUsing(CDataManager::ObjectMap* collaborations, const CString& connector, NameList* list)
{
    if (collaborations == nullptr || collaborations->IsEmpty())
        return 0;
    int appended = 0;
    for (POSITION pos = collaborations->GetStartPosition(); pos != nullptr;) {
        CString key;
        CRZObj* object = nullptr;
        collaborations->GetNextAssoc(pos, key, object);
        if (object == nullptr)
            continue;
        auto* collaboration = static_cast<CRZColObj*>(object);
        const CArray<CRZBORef*, CRZBORef*>& ports = collaboration->get_borefs(0);
        for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
            if (ports[i] != nullptr && ports[i]->GetConnectorName() == connector) {
                Append(list, collaboration->name(RZ_NAME_FORM));
                ++appended;
                break;
            }
        }
    }
    return appended > 0 ? 1 : 0;
}

int RemoveAttrsOfType(NameList* names, const CString& type, const std::function<CRZBusObjDef*(const CString&)>& getBO,
                      const std::function<void(const CString&)>& refreshWindows)
{
    WaitCursor wait;
    for (INT_PTR n = 0; names != nullptr && n < names->GetSize(); ++n) {
        CRZBusObjDef* def = getBO((*names)[n]);
        if (def == nullptr)
            continue;
        CBODefAttrArray* attrs = def->GetAttrs(0);
        for (INT_PTR i = 0; i < attrs->GetSize();) {
            CBODefAttr* attr = (*attrs)[i];
            if (attr != nullptr && attr->m_strType == type) {
                attrs->RemoveAt(i);
                delete attr;
                continue; // the attribute that moved up is examined next
            }
            ++i;
        }
        const CString defName = def->name(RZ_NAME_FORM);
        if (CRZBusObjDef* again = getBO(defName))
            again->DeleteAttribute(type);
        refreshWindows(defName);
    }
    return 1;
}

} // namespace

// --- The data manager. ---

int CDataManager::find_connectors_support_bo(const CString& name, CArray<CString, CString&>* list)
{
    const int result = AskServer(m_pServer, "find_connectors_support_bo",
                                 &IdlStubs::_objref_IReposSession::IgetConnsThatSupportSpec, name, list);
    return result < 0 ? 0 : 1;
}

int CDataManager::find_collaborations_using_bo(const CString& name, CArray<CString, CString&>* list)
{
    const int result = AskServer(m_pServer, "find_collaborations_using_bo",
                                 &IdlStubs::_objref_IReposSession::IgetCollabsThatSupportSpec, name, list);
    return result < 0 ? 0 : result;
}

int CDataManager::find_collaborations_using_connector(const CString& connector, CArray<CString, CString&>* list)
{
    return CollaborationsUsing(GetCollaborations(0), connector, list);
}

void CDataManager::find_bos_using_bo(const CString& name, CArray<CString, CString&>* list)
{
    BOsUsing(m_mapBODefs, name, list);
}

int CDataManager::is_bo1_using_bo2(const CString& user, CString used)
{
    return IsUsing(m_mapBODefs, user, used);
}

void CDataManager::FindLocalsUsingBO(CString name, CArray<CString, CString&>* list)
{
    LocalsUsing(GetBODefs(0), name, list);
}

int CDataManager::DeleteDeptAttrs(CArray<CString, CString&>* names, CString& name)
{
    return RemoveAttrsOfType(
        names, name, [this](const CString& n) { return GetBO(n, 1, 1); },
        [this](const CString& n) { SendRefreshMsg(n); });
}

} // namespace srvlink2
