// Change notices: the notice text and its record, the console's hooks, the
// queue and the update worker that fetches each changed object and tells
// the windows registered for it (through the reporter), and the
// object-to-window registry.
#include "cdatamanager_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <win/sync.h>

#include <IdlStubs.hh>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace srvlink2 {
namespace {

constexpr DWORD kWorkerWaitMs = 100000;
// How often a worker waiting for a window to take a message looks at its
// stop flag.
constexpr auto kSendPollInterval = std::chrono::milliseconds(50);

// The value of a part: from p up to the next space or the end, at most
// kMaxValue characters kept.
CString NoticeValue(const char* p)
{
    size_t n = std::strcspn(p, " ");
    if (n > static_cast<size_t>(UpdateObject::kMaxValue))
        n = UpdateObject::kMaxValue;
    return CString(p, static_cast<int>(n));
}

} // namespace

// --- The notice record. ---

UpdateObject::UpdateObject(const char* text)
{
    const char* p = text ? text : "";
    while (*p != '\0') {
        if (*p == ':') {
            ++p;
            switch (*p) {
            case 'A': m_nAction = 0; break;
            case 'M': m_nAction = 1; break;
            case 'D': m_nAction = 2; break;
            default: break;
            }
            if (*p != '\0')
                ++p;
        } else if (*p == '-') {
            ++p;
            const char c = *p;
            if (c == '\0')
                break;
            ++p;
            if (c == 'j' || c == 'o' || c == 't') {
                const CString value = NoticeValue(p);
                if (c == 'j') {
#if !SUITE_EARLIER_GENERATION
                    m_strProject = value;
#endif
                } else if (c == 'o')
                    m_strObject = value;
                else
                    m_eType = getQvType(static_cast<const char*>(value));
                // Scanning goes on at the value's second character, so a part
                // inside a value is read as a part as well.
                if (*p != '\0')
                    ++p;
            }
        } else {
            ++p;
        }
    }
    m_nState = 0;
}

_E_QvObjType UpdateObject::getQvType(const char* code)
{
    if (code == nullptr)
        return static_cast<_E_QvObjType>(0);
    const int n = std::atoi(code);
    const ConsoleTypeCodes codes = Console().typeCodes();
    if (n == codes.bo)
        return static_cast<_E_QvObjType>(17);
    if (n == codes.map)
        return static_cast<_E_QvObjType>(21);
    if (n == codes.connector)
        return static_cast<_E_QvObjType>(20);
    if (n == codes.collabTemplate)
        return static_cast<_E_QvObjType>(18);
    if (n == codes.relationship || n == codes.dynamicRelationship || n == codes.staticRelationship ||
        n == codes.globalRelationship)
        return static_cast<_E_QvObjType>(22);
    return static_cast<_E_QvObjType>(0);
}

_E_QvObjType UpdateObject::getQvType(int code)
{
    switch (code) {
    case 0: return static_cast<_E_QvObjType>(2);
    case 1: return static_cast<_E_QvObjType>(19);
    case 2:
    case 4: return static_cast<_E_QvObjType>(20);
    case 6: return static_cast<_E_QvObjType>(21);
    case 7: return static_cast<_E_QvObjType>(22);
    case 10: return static_cast<_E_QvObjType>(18);
    case 11: return static_cast<_E_QvObjType>(15);
    case 12: return static_cast<_E_QvObjType>(17);
    default: return static_cast<_E_QvObjType>(0);
    }
}

_E_QvObjState UpdateObject::getQvState(int code)
{
    switch (code) {
    case 4: return static_cast<_E_QvObjState>(3);
    case 8: return static_cast<_E_QvObjState>(2);
    case 6: return static_cast<_E_QvObjState>(1);
    default: return static_cast<_E_QvObjState>(0);
    }
}

// --- The console's hooks. ---

void InstallConsoleHooks(CDataManager* manager)
{
    Console().attachNotices(manager);
}

HWND CDataManager::GetNoticeWindow()
{
    return GetReporter().GetNoticeWindow();
}

// --- The queue. ---

void CDataManager::QueueNotice(std::unique_ptr<UpdateObject> notice)
{
    if (!notice)
        return;
    {
        CSingleLock lock(&m_csQueue, TRUE);
        m_lstQueue.AddTail(notice.release());
    }
    if (m_hEvent != nullptr)
        SetEvent(m_hEvent);
}

void CDataManager::QueueNoticeText(const char* text)
{
    QueueNotice(std::make_unique<UpdateObject>(text));
}

void CDataManager::OnServerNotice(const IdlStubs::ObjectUpdateInfo& info)
{
    // A server's notice names no project: the worker fetches the object
    // from this data manager.
    auto notice = std::make_unique<UpdateObject>();
    notice->m_nAction = static_cast<int>(info.changeKind);
    notice->m_eType = UpdateObject::getQvType(static_cast<int>(info.objectType));
    notice->m_strObject = CString(info.objectName.in()).Left(UpdateObject::kMaxValue);
    QueueNotice(std::move(notice));
}

void CDataManager::TakeNotices(CList<UpdateObject*, UpdateObject*>& out)
{
    CSingleLock lock(&m_csQueue, TRUE);
    while (!m_lstQueue.IsEmpty())
        out.AddTail(m_lstQueue.RemoveHead());
}

// --- The worker. ---

void CDataManager::UpdateWorker(CDataManager* dm)
{
    while (!dm->m_bStop) {
        const DWORD wait = WaitForSingleObject(dm->m_hEvent, kWorkerWaitMs);
        if (dm->m_bStop)
            break;
        if (wait != WAIT_OBJECT_0)
            continue; // a time-out or a failed wait: wait again
        CList<UpdateObject*, UpdateObject*> notices;
        dm->TakeNotices(notices);
        while (!notices.IsEmpty()) {
            std::unique_ptr<UpdateObject> notice(notices.RemoveHead());
            if (!dm->m_bStop)
                dm->Dispatch(*notice);
        }
    }
}

void CDataManager::Dispatch(const UpdateObject& notice)
{
    try {
        // A notice without a project (the server's) is about this manager's
        // objects; a console notice about its project's.
#if SUITE_EARLIER_GENERATION
        // The earlier generation's notices are all the server's.
        CDataManager* source = this;
#else
        CDataManager* source = notice.m_strProject.IsEmpty() ? this : CDataManager::InitInstance(notice.m_strProject);
#endif
        if (notice.m_nAction == 3) {
            OnReposDropped(notice.m_eType, nullptr);
            return;
        }
#if SUITE_EARLIER_GENERATION
        // The earlier generation takes the cached object and, when there is
        // none, refreshes the kind once; a state notice sets the object's
        // state.
        CRZObj* object = source->GetObjectA(notice.m_eType, notice.m_strObject, 0);
        if (object == nullptr) {
            source->Refresh(notice.m_eType);
            object = source->GetObjectA(notice.m_eType, notice.m_strObject, 0);
        }
#else
        CRZObj* object = source->GetObjectA(notice.m_eType, notice.m_strObject, 1);
#endif
        if (object == nullptr)
            return; // an object that cannot be fetched: dropped
        switch (notice.m_nAction) {
        case 0: OnCreateObject(notice.m_eType, object); break;
        case 1: OnUpdateObject(notice.m_eType, object); break;
        case 2: OnDeleteObject(notice.m_eType, object); break;
        default:
#if SUITE_EARLIER_GENERATION
            if (notice.m_nStateNotice) {
                object->SetObjectState(static_cast<_E_QvObjState>(notice.m_nState));
                OnObjectStateChange(notice.m_eType, object);
            }
#endif
            break;
        }
    } catch (ZtCommsException* e) {
        delete e; // the console is gone: the notice is dropped
    }
}

LRESULT CDataManager::SendToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Reporter& windows = GetReporter();
    if (windows.IsWindowThread())
        return windows.IsWindow(hWnd) ? windows.SendMessage(hWnd, message, wParam, lParam) : 0;

    // From another thread: the window's thread handles the message while
    // this one waits; a stopped worker gives up a message not yet begun.
    struct Delivery {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool cancelled = false;
        bool done = false;
        LRESULT result = 0;
    };
    auto delivery = std::make_shared<Delivery>();
    windows.PostToWindowThread([delivery, hWnd, message, wParam, lParam] {
        {
            std::lock_guard<std::mutex> lock(delivery->mutex);
            if (delivery->cancelled)
                return;
            delivery->started = true;
        }
        Reporter& target = GetReporter();
        const LRESULT result = target.IsWindow(hWnd) ? target.SendMessage(hWnd, message, wParam, lParam) : 0;
        std::lock_guard<std::mutex> lock(delivery->mutex);
        delivery->result = result;
        delivery->done = true;
        delivery->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(delivery->mutex);
    while (!delivery->done) {
        if (m_bStop && !delivery->started) {
            delivery->cancelled = true;
            return 0;
        }
        delivery->changed.wait_for(lock, kSendPollInterval);
    }
    return delivery->result;
}

// --- The registry. ---

void CDataManager::UniteObject(CRZObj* object, HWND hWnd)
{
    if (hWnd == nullptr)
        return;
    if (object == nullptr)
        object = s_allObjects;
    CList<HWND, HWND>* list = nullptr;
    if (!m_mapObjWindows.Lookup(object, list) || list == nullptr) {
        list = new CList<HWND, HWND>(10);
        m_mapObjWindows.SetAt(object, list);
    }
    if (list->Find(hWnd) == nullptr)
        list->AddTail(hWnd);
}

void CDataManager::DisbandObject(CRZObj* object, HWND hWnd)
{
    if (hWnd == nullptr)
        return;
    if (object != nullptr) {
        CList<HWND, HWND>* list = nullptr;
        if (m_mapObjWindows.Lookup(object, list) && list != nullptr)
            if (POSITION pos = list->Find(hWnd))
                list->RemoveAt(pos);
        return;
    }
    for (POSITION pos = m_mapObjWindows.GetStartPosition(); pos != nullptr;) {
        CRZObj* key = nullptr;
        CList<HWND, HWND>* list = nullptr;
        m_mapObjWindows.GetNextAssoc(pos, key, list);
        if (list == nullptr)
            continue;
        if (POSITION found = list->Find(hWnd)) {
            list->RemoveAt(found);
            return;
        }
    }
}

void CDataManager::SendToRegistered(UINT message, _E_QvObjType kind, CRZObj* object)
{
    for (CRZObj* key : {object, s_allObjects}) {
        CList<HWND, HWND>* list = nullptr;
        if (key == nullptr || !m_mapObjWindows.Lookup(key, list) || list == nullptr)
            continue;
        // A copy: a window may change the registry while it handles the message.
        CList<HWND, HWND> targets;
        targets.AddTail(list);
        for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = targets.GetNext(pos);
            if (hWnd != nullptr && GetReporter().IsWindow(hWnd))
                SendToWindow(hWnd, message, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(object));
        }
    }
}

void CDataManager::OnCreateObject(_E_QvObjType kind, CRZObj* object)
{
    SendToRegistered(WM_DM_CREATEOBJECT, kind, object);
}

void CDataManager::OnUpdateObject(_E_QvObjType kind, CRZObj* object)
{
    SendToRegistered(WM_DM_UPDATEOBJECT, kind, object);
}

void CDataManager::OnDeleteObject(_E_QvObjType kind, CRZObj* object)
{
    SendToRegistered(WM_DM_DELETEOBJECT, kind, object);
}

namespace {

// Never destroyed: managers are made and ended by the library's own
// teardown at exit, after the function-local statics have gone.
std::mutex& LiveManagersLock()
{
    static auto* pLock = new std::mutex;
    return *pLock;
}

std::map<const CDataManager*, unsigned long long>& LiveManagers()
{
    static auto* pLive = new std::map<const CDataManager*, unsigned long long>;
    return *pLive;
}

} // namespace

void NoteDataManagerMade(const CDataManager* manager)
{
    static unsigned long long s_nLast = 0;
    std::lock_guard<std::mutex> lock(LiveManagersLock());
    LiveManagers()[manager] = ++s_nLast;
}

void NoteDataManagerEnded(const CDataManager* manager)
{
    std::lock_guard<std::mutex> lock(LiveManagersLock());
    LiveManagers().erase(manager);
}

unsigned long long DataManagerSerial(const CDataManager* manager)
{
    std::lock_guard<std::mutex> lock(LiveManagersLock());
    const auto it = LiveManagers().find(manager);
    return it == LiveManagers().end() ? 0 : it->second;
}

void CDataManager::OnObjectStateChange(_E_QvObjType kind, CRZObj* object)
{
    // Called from a collaboration's stop thread too: the window registry
    // belongs to the user-interface thread, which sends the message when it
    // comes to it; the stop thread never waits for it (its owner may be
    // joining it on that very thread).
    Reporter& windows = GetReporter();
    if (windows.IsWindowThread()) {
        SendToRegistered(WM_DM_STATECHANGE, kind, object);
        return;
    }
    // The manager may end before the windows' thread comes to the call (its
    // owner ends it on that thread): then the call does nothing.
    const unsigned long long nSerial = DataManagerSerial(this);
    windows.PostToWindowThread([this, nSerial, kind, object] {
        if (nSerial != 0 && DataManagerSerial(this) == nSerial)
            SendToRegistered(WM_DM_STATECHANGE, kind, object);
    });
}

void CDataManager::OnReposDropped(_E_QvObjType, CRZObj*)
{
    if (m_pServer == nullptr || !m_pServer->is_connected())
        return;
    for (POSITION pos = m_mapObjWindows.GetStartPosition(); pos != nullptr;) {
        CRZObj* key = nullptr;
        CList<HWND, HWND>* list = nullptr;
        m_mapObjWindows.GetNextAssoc(pos, key, list);
        if (list == nullptr)
            continue;
        for (POSITION p = list->GetHeadPosition(); p != nullptr;) {
            HWND hWnd = list->GetNext(p);
            if (hWnd != nullptr && GetReporter().IsWindow(hWnd))
                GetReporter().PostMessage(hWnd, WM_DM_REPOSDROPPED, 2, reinterpret_cast<LPARAM>(m_pServer));
        }
    }
}

void CDataManager::SendRefreshMsg(CString name)
{
    void* found = nullptr;
    if (!m_mapBOWindows.Lookup(name, found) || found == nullptr)
        return;
    CList<HWND, HWND> targets;
    targets.AddTail(static_cast<CList<HWND, HWND>*>(found));
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;)
        SendToWindow(targets.GetNext(pos), WM_DM_REFRESHMSG,
                     reinterpret_cast<WPARAM>(static_cast<const char*>(m_strProject)),
                     reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
}

void CDataManager::SendDeleteMsg(CString name)
{
    void* found = nullptr;
    if (!m_mapBOWindows.Lookup(name, found) || found == nullptr)
        return;
    auto* list = static_cast<CList<HWND, HWND>*>(found);
    // Each window receives its own copy of the name, which it owns once the
    // message reaches it (delete[]); one never delivered is freed here.
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        HWND hWnd = list->GetNext(pos);
        auto* copy = new char[static_cast<size_t>(name.GetLength()) + 1];
        std::memcpy(copy, static_cast<const char*>(name), static_cast<size_t>(name.GetLength()) + 1);
        GetReporter().PostOwnedMessage(hWnd, WM_DM_DELETEMSG, static_cast<WPARAM>(name.GetLength()),
                                       reinterpret_cast<LPARAM>(copy),
                                       [](LPARAM p) { delete[] reinterpret_cast<char*>(p); });
    }
}

} // namespace srvlink2
