// The server's state pushes: the servant queues each notice, the
// user-interface thread applies it to the session's objects in the order
// the notices arrived (a delete notice 500 ms after its arrival).
#include "crzserver_p.h"

#include <monitor/crzobj.h>
#include <monitor/qvfolder.h>

#include "monitorstrings.h"

#include <afx/msgbox.h>

#include <QCoreApplication>
#include <QTimer>

namespace monitor {

// Runs on an ORB thread, so it touches no session object and only hands the record to the sink.
// The `false` makes the notice due at once, while the delete variant passes `true` and gets the
// delay.
void MonitorExportCallBack::InotifyCallback(const IdlStubs::DomainMember& member)
{
    m_sink->Push(member, false);
}

void MonitorExportCallBack::InotifyDeleteCallback(const IdlStubs::DomainMember& member)
{
    m_sink->Push(member, true);
}

// Callable from any thread. Only the first notice of a burst posts a drain: `m_drainPosted` stays
// true until a drain finds the queue empty, so later notices are picked up by the drain already
// posted, running or waiting on its timer.
void NoticeSink::Push(const IdlStubs::DomainMember& record, bool deleted)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_session == nullptr)
            return;
        auto due = std::chrono::steady_clock::now() + (deleted ? kDeleteNoticeDelay : std::chrono::milliseconds(0));
        // The due time is kept per notice but the queue stays in arrival order. A delete arriving
        // at 0 ms is due at 500 ms; a state notice arriving at 100 ms is due at once, yet waits
        // behind the delete and is applied right after it.
        m_notices.push_back(Notice{record, deleted, due});
        if (m_drainPosted)
            return;
        m_drainPosted = true;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // The queued work keeps the sink; a detached sink drops what it holds.
    std::shared_ptr<NoticeSink> self = shared_from_this();
    QMetaObject::invokeMethod(
        app, [self] { self->Drain(); }, Qt::QueuedConnection);
}

// Takes one notice per pass and applies it with the mutex released, so ORB threads can keep
// pushing while the session reads folders or calls the server.
void NoticeSink::Drain()
{
    for (;;) {
        Notice notice;
        CRZServer* session = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The flag is cleared under the same lock that saw the queue empty. A push therefore
            // either lands before this test and is drained here, or comes after it and posts a new
            // drain.
            if (m_notices.empty() || m_session == nullptr) {
                m_notices.clear();
                m_drainPosted = false;
                return;
            }
            const auto now = std::chrono::steady_clock::now();
            // `m_drainPosted` stays true on this path, because the timer now stands for the posted
            // drain. The cast drops fractions of a millisecond, so one is added: 499.4 ms left
            // gives 499 + 1 = 500, and the timer is not set short of the due time.
            if (m_notices.front().due > now) {
                // Later notices wait behind it, so that the order holds.
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_notices.front().due - now).count() + 1;
                std::shared_ptr<NoticeSink> self = shared_from_this();
                QTimer::singleShot(static_cast<int>(wait), QCoreApplication::instance(), [self] { self->Drain(); });
                return;
            }
            notice = m_notices.front();
            m_notices.pop_front();
            session = m_session;
        }
        if (notice.deleted)
            session->OnNotifyDelete(notice.record);
        else
            session->OnNotify(notice.record);
    }
}

// A drain that is already posted or on its timer still runs afterwards; it finds no session,
// resets the flag and returns. The closure's shared pointer keeps the sink itself alive until
// then.
void NoticeSink::Detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_session = nullptr;
    m_notices.clear();
}

bool NoticeSink::Attached()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_session != nullptr;
}

// Both run on the user-interface thread, one notice at a time (the sink
// applies them in order), so no lock is taken: reading a folder may call
// the server, and no lock is held across a server call.
void CRZServer::OnNotify(const IdlStubs::DomainMember& record)
{
    // Maps and relationships that are not found are created from the notice, whereas an unknown
    // collaboration or connector is ignored. The four connector and application kinds share one
    // folder, so they all resolve to the same object by name.
    const CString name = record.name.in();
    CRZObj* object = nullptr;
    switch (record.componentType) {
    case CRZGlobal::COLLABORATION_TYPE:
        object = m_collaborationsFolder != nullptr ? m_collaborationsFolder->FindChild(name) : nullptr;
        break;
    case CRZGlobal::NATIVE_MAP_TYPE:
        object = m_mapsFolder != nullptr ? m_mapsFolder->FindMap(name, 0) : nullptr;
        if (object == nullptr)
            object = AddMap(record);
        break;
    case CRZGlobal::CONNECTOR_CONTROLLER_TYPE:
    case CRZGlobal::CONNECTOR_AGENT_TYPE:
    case CRZGlobal::CONNECTOR_TYPE:
    case CRZGlobal::APPLICATION_TYPE:
        object = m_connectorsFolder != nullptr ? m_connectorsFolder->FindChild(name) : nullptr;
        break;
    case CRZGlobal::RELATIONSHIP_DEFINITION_TYPE:
        object = m_relationshipsFolder != nullptr ? m_relationshipsFolder->FindChildLoaded(name) : nullptr;
        if (object == nullptr)
            object = AddRelationship(record);
        break;
    default: break;
    }
    if (object == nullptr)
        return;
    // For an object just made by `AddMap` or `AddRelationship` this sets the same state a second
    // time; for one found in a folder it is the only update.
    object->SetState(record);
    if (m_systemView != nullptr)
        m_systemView->UpdateObjectState(record, object);
}

// Looks objects up as `OnNotify` does but never creates one: a delete for an unknown name has no
// effect.
void CRZServer::OnNotifyDelete(const IdlStubs::DomainMember& record)
{
    try {
        const CString name = record.name.in();
        CRZObj* object = nullptr;
        switch (record.componentType) {
        case CRZGlobal::COLLABORATION_TYPE:
            object = m_collaborationsFolder != nullptr ? m_collaborationsFolder->FindChild(name) : nullptr;
            break;
        case CRZGlobal::CONNECTOR_CONTROLLER_TYPE:
        case CRZGlobal::CONNECTOR_AGENT_TYPE:
        case CRZGlobal::CONNECTOR_TYPE:
        case CRZGlobal::APPLICATION_TYPE:
            object = m_connectorsFolder != nullptr ? m_connectorsFolder->FindChild(name) : nullptr;
            break;
        case CRZGlobal::NATIVE_MAP_TYPE:
            object = m_mapsFolder != nullptr ? m_mapsFolder->FindMap(name, 0) : nullptr;
            break;
        case CRZGlobal::RELATIONSHIP_DEFINITION_TYPE:
            object = m_relationshipsFolder != nullptr ? m_relationshipsFolder->FindChildLoaded(name) : nullptr;
            break;
        default: break;
        }
        // The object is not removed here. It stays in its folder and only its state value becomes
        // -1.
        if (object != nullptr)
            object->SetStateValue(-1);
    } catch (...) {
        AfxMessageBox(MonitorString(63421), MB_OK);
    }
}

} // namespace monitor
