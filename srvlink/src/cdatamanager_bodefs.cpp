// The data manager's business object definitions: one definition per name,
// the names in the console's order, the filtered list of the browsers, the
// business object editor's window registry, renaming and deleting.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzserver.h>

#include <utils/stdutils.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <memory>
#include <set>
#include <vector>

namespace srvlink2 {
namespace {

using WindowList = CList<HWND, HWND>;

} // namespace

void CDataManager::RemoveName(CStringList& list, const CString& name)
{
    if (POSITION pos = list.Find(name))
        list.RemoveAt(pos);
}

CRZBusObjDef* CDataManager::GetBO(CString name, int create, int refresh)
{
    void* found = nullptr;
    if (m_mapBODefs.Lookup(name, found) && found != nullptr) {
        auto* def = static_cast<CRZBusObjDef*>(found);
        if (refresh && (!def->HasAttrs() || !def->HasVerbs())) {
            def->RefreshAttrs(1);
            def->RefreshVerbs(1);
#if !SUITE_EARLIER_GENERATION
            def->SetAppInfo(Console().getAppSpecificInfo(def->GetParentProject(), name));
#endif
        }
        return def;
    }
    if (!create)
        return nullptr;
    auto* def = new CRZBusObjDef(name, m_pServer, RZ_STATE_MODIFIED);
#if !SUITE_EARLIER_GENERATION
    def->SetParentProject(m_strProject);
#endif
    def->GetAttrs(0)->Add(new CBODefAttr(1, CBODefAttr::ATTR_OBJECT_EVENT_ID, CBODefAttr::ATTR_TYPE_STRING));
    def->GetLoadedAttrs()->Add(new CBODefAttr(1, CBODefAttr::ATTR_OBJECT_EVENT_ID, CBODefAttr::ATTR_TYPE_STRING));
    def->SetAttrsLoaded(1);
    def->SetDefaultVerbs();
    def->SetVerbsLoaded(1);
    m_mapBODefs.SetAt(name, def);
    m_lstBONames.AddTail(name);
    if (POSITION pos = m_mapBOWindows.GetStartPosition()) {
        CString key;
        void* list = nullptr;
        m_mapBOWindows.GetNextAssoc(pos, key, list);
        auto* windows = static_cast<WindowList*>(list);
        if (windows != nullptr && !windows->IsEmpty())
            SendToWindow(windows->GetHead(), WM_DM_NEWBO, static_cast<WPARAM>(name.GetLength()),
                         reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
    }
    return def;
}

CRZBusObjDef* CDataManager::CreateNewBODef(CString name)
{
    auto* def = new CRZBusObjDef(name, m_pServer, RZ_STATE_MODIFIED);
#if !SUITE_EARLIER_GENERATION
    def->SetParentProject(m_strProject);
#endif
    return def;
}

void CDataManager::RenameNew(CString newName, CRZBusObjDef* def)
{
    if (def == nullptr)
        return;
    const CString oldName = def->name(RZ_NAME_FORM);
    // The definition leaves its old key: cached under both names it would
    // be freed twice when the cache is released.
    void* found = nullptr;
    if (oldName != newName && m_mapBODefs.Lookup(oldName, found) && found == def) {
        m_mapBODefs.RemoveKey(oldName);
        RemoveName(m_lstBONames, oldName);
        RemoveName(m_lstFilteredBONames, oldName);
    }
    def->SetName(newName);
    m_mapBODefs.SetAt(newName, def);
    m_lstBONames.AddTail(newName);
}

CString CDataManager::RenameOld(CString newName, CRZBusObjDef* def)
{
    const CString oldName = def->name(RZ_NAME_FORM);
    CRZBusObjDef* cached = GetBO(oldName, 1, 1);
    cached->SetName(newName);
    m_mapBODefs.SetAt(newName, cached);
    m_lstBONames.AddTail(newName);
    SendRefreshMsg(oldName);
    void* windows = nullptr;
    if (m_mapBOWindows.Lookup(oldName, windows)) {
        m_mapBOWindows.RemoveKey(oldName);
        void* existing = nullptr;
        if (m_mapBOWindows.Lookup(newName, existing) && existing != nullptr && existing != windows) {
            static_cast<WindowList*>(existing)->AddTail(static_cast<WindowList*>(windows));
            delete static_cast<WindowList*>(windows);
        } else {
            m_mapBOWindows.SetAt(newName, windows);
        }
    }
#if !SUITE_EARLIER_GENERATION
    def->SetParentProject(m_strProject);
#endif
    def->AddState(cached->GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND));
    def->SetAttrsLoaded(1);
    def->SetVerbsLoaded(1);
    if (def != cached)
        m_mapBODefs.SetAt(oldName, def);
    return oldName;
}

namespace {

void DeleteWindowLists(CMapStringToPtr& map)
{
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* list = nullptr;
        map.GetNextAssoc(pos, key, list);
        delete static_cast<WindowList*>(list);
    }
    map.RemoveAll();
}

} // namespace

void CDataManager::ReleaseBODefs()
{
    // Each definition once, however many keys lead to it.
    std::set<CRZBusObjDef*> defs;
    for (POSITION pos = m_mapBODefs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* def = nullptr;
        m_mapBODefs.GetNextAssoc(pos, key, def);
        defs.insert(static_cast<CRZBusObjDef*>(def));
    }
    m_mapBODefs.RemoveAll();
    for (CRZBusObjDef* def : defs)
        delete def;
    m_lstBONames.RemoveAll();
    m_lstFilteredBONames.RemoveAll();
    DeleteWindowLists(m_mapBOWindows);
    m_bNamesLoaded = 0;
    m_bDefsLoaded = 0;
}

namespace {

// The keys of the cached definitions that stand for stored ones.
std::vector<CString> StoredBODefNames(CMapStringToPtr& defs)
{
    std::vector<CString> names;
    for (POSITION pos = defs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* def = nullptr;
        defs.GetNextAssoc(pos, key, def);
        if (def != nullptr && LoadedOrBound(static_cast<CRZBusObjDef*>(def)))
            names.push_back(key);
    }
    return names;
}

} // namespace

void CDataManager::ReleaseSelectedBODefs()
{
    const std::vector<CString> names = StoredBODefNames(m_mapBODefs);
    for (const CString& name : names) {
        void* def = nullptr;
        m_mapBODefs.Lookup(name, def);
        m_mapBODefs.RemoveKey(name);
        RemoveName(m_lstBONames, name);
        delete static_cast<CRZBusObjDef*>(def);
    }
    DeleteWindowLists(m_mapBOWindows);
    m_bNamesLoaded = 0;
    m_bDefsLoaded = 0;
}

void CDataManager::ReleaseServerBODefs()
{
    const std::vector<CString> names = StoredBODefNames(m_mapBODefs);
    for (const CString& name : names) {
        void* def = nullptr;
        m_mapBODefs.Lookup(name, def);
        m_mapBODefs.RemoveKey(name);
        RemoveName(m_lstBONames, name);
        RemoveName(m_lstFilteredBONames, name);
        void* windows = nullptr;
        if (m_mapBOWindows.Lookup(name, windows)) {
            m_mapBOWindows.RemoveKey(name);
            delete static_cast<WindowList*>(windows);
        }
        delete static_cast<CRZBusObjDef*>(def);
    }
    m_bDefsLoaded = m_mapBODefs.IsEmpty() ? 0 : 1;
    m_bNamesLoaded = m_lstBONames.IsEmpty() ? 0 : 1;
}

int CDataManager::RefreshBODef(const CString& name)
{
    void* found = nullptr;
    if (!m_mapBODefs.Lookup(name, found) || found == nullptr)
        return 0;
    auto* def = static_cast<CRZBusObjDef*>(found);
    def->RefreshAttrs(1);
    def->RefreshVerbs(1);
    return 1;
}

void CDataManager::RefreshBODefs(bool all)
{
    for (POSITION pos = m_mapBODefs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* found = nullptr;
        m_mapBODefs.GetNextAssoc(pos, key, found);
        auto* def = static_cast<CRZBusObjDef*>(found);
        if (def != nullptr && (all || !def->HasAttrs() || !def->HasVerbs())) {
            def->RefreshAttrs(1);
            def->RefreshVerbs(1);
        }
    }
    m_bDefsLoaded = 1;
}

CStringList* CDataManager::RefreshBONames(int force)
{
    if (!force && m_bNamesLoaded)
        return &m_lstBONames;
#if !SUITE_EARLIER_GENERATION
    // (The earlier generation's data managers name no project: they list
    // nothing of the console; its server data manager lists the server's.)
    if (m_strProject != LOCAL_PROJECT && !m_strProject.IsEmpty() && IsConnected()) {
        // A console failure (ZtCommsException*) reaches the caller.
        std::unique_ptr<CStringArray> names(Console().listBONames(m_strProject));
        for (INT_PTR i = 0; names && i < names->GetSize(); ++i) {
            const CString& name = (*names)[i];
            void* found = nullptr;
            if (m_mapBODefs.Lookup(name, found) && found != nullptr)
                continue;
            auto* def = new CRZBusObjDef(name, m_pServer, RZ_STATE_BOUND);
            m_mapBODefs.SetAt(name, def);
            def->SetParentProject(m_strProject);
            m_lstBONames.AddTail(name);
        }
        m_bNamesLoaded = 1;
    }
#endif
    return &m_lstBONames;
}

CStringList* CDataManager::RefreshFilterBONames(int force)
{
    return FilterBONames(RefreshBONames(force), force);
}

CStringList* CDataManager::FilterBONames(CStringList* names, int force)
{
    // Without a server object there is no filter: the full list.
    const bool pattern = m_pServer != nullptr && m_pServer->m_bBOFilterPattern;
    const bool topLevel = m_pServer != nullptr && m_pServer->m_bBOFilterTopLevel;
    const CString patternText = m_pServer != nullptr ? m_pServer->m_strBOFilterPattern : CString();
    if (!pattern && !topLevel)
        return names;
    m_lstFilteredBONames.RemoveAll();
    std::vector<CString> candidates;
    std::set<CString> used;
    for (POSITION pos = names->GetHeadPosition(); pos != nullptr;) {
        const CString name = names->GetNext(pos);
        void* found = nullptr;
        if (!m_mapBODefs.Lookup(name, found) || found == nullptr)
            break;
        const bool matches = !pattern || CStdUtils::CheckPattern(name, patternText);
        if (!topLevel) {
            if (matches)
                m_lstFilteredBONames.AddTail(name);
            continue;
        }
        if (matches)
            candidates.push_back(name);
        CBODefAttrArray* attrs = static_cast<CRZBusObjDef*>(found)->GetAttrs(force);
        for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
            if ((*attrs)[i] != nullptr && !(*attrs)[i]->m_bSimpleType)
                used.insert((*attrs)[i]->m_strName);
    }
    if (topLevel)
        for (const CString& name : candidates)
            if (!used.count(name))
                m_lstFilteredBONames.AddTail(name);
    return &m_lstFilteredBONames;
}

int CDataManager::DeleteBO(CString name, int onServer)
{
    void* found = nullptr;
    if (!m_mapBODefs.Lookup(name, found) || found == nullptr)
        return 1;
    auto* def = static_cast<CRZBusObjDef*>(found);
    if (LoadedOrBound(def) && onServer) {
        // Without a server object nothing is deleted on a server.
        if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
            return 0;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        ServerFailure failure;
        const bool ok = m_pServer->GuardedCall(
            "DeleteBO", CallVariant::Pattern, [&] { session->IdeleteBusObjSpec(name); }, &failure);
        if (failure.kind != ServerFailure::None)
            return ok ? 1 : 0; // an information leaves the cache as it was
    }
    m_mapBODefs.RemoveKey(name);
    RemoveName(m_lstBONames, name);
    RemoveName(m_lstFilteredBONames, name);
    delete def;
    return 1;
}

CMapStringToPtr* CDataManager::GetBODefs(int force)
{
    if (force)
        RefreshBONames(force);
    else if (!m_bNamesLoaded)
        RefreshBONames(0);
    return &m_mapBODefs;
}

void CDataManager::AddWindowHandle(HWND window, CString name)
{
    void* found = nullptr;
    if (!m_mapBOWindows.Lookup(name, found) || found == nullptr) {
        found = new WindowList(10);
        m_mapBOWindows.SetAt(name, found);
    }
    static_cast<WindowList*>(found)->AddTail(window);
}

void CDataManager::RemoveView(CString name, HWND window)
{
    void* found = nullptr;
    if (m_mapBOWindows.Lookup(name, found) && found != nullptr) {
        auto* list = static_cast<WindowList*>(found);
        if (POSITION pos = list->Find(window))
            list->RemoveAt(pos);
    }
}

long CDataManager::CloseBO(CString name, HWND window)
{
    std::unique_ptr<WCHAR[]> project(NativeToUCS2(m_strProject));
    long answer = 0;
    void* found = nullptr;
    if (m_mapBOWindows.Lookup(name, found) && found != nullptr) {
        CList<HWND, HWND> targets;
        targets.AddTail(static_cast<WindowList*>(found));
        for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = targets.GetNext(pos);
            if (hWnd == window)
                continue;
            answer = static_cast<long>(SendToWindow(hWnd, WM_DM_CLOSEBO, reinterpret_cast<WPARAM>(project.get()),
                                                    reinterpret_cast<LPARAM>(static_cast<const char*>(name))));
            if (answer != 0)
                break;
        }
    } else {
        found = new WindowList(10);
        m_mapBOWindows.SetAt(name, found);
    }
    if (window != nullptr)
        static_cast<WindowList*>(found)->AddTail(window);
    return answer;
}

} // namespace srvlink2
