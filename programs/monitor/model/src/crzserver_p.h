// What the server session keeps of the ORB: the server references, the
// listener records, the state-callback servant and the queue of notices
// waiting for the user-interface thread.
#pragma once

#include <monitor/crzserver.h>

#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

namespace monitor {

// Notices of one session between the ORB's threads and the user-interface
// thread. The session detaches itself before it goes; a notice that
// arrives later is dropped.
class NoticeSink : public std::enable_shared_from_this<NoticeSink> {
public:
    explicit NoticeSink(CRZServer* session) : m_session(session) {}
    // ORB thread: queues the record and asks the user-interface thread to apply it.
    void Push(const IdlStubs::DomainMember& record, bool deleted);
    // User-interface thread: applies the notices that are due, in order.
    void Drain();
    void Detach();
    bool Attached();

private:
    struct Notice {
        IdlStubs::DomainMember record;
        bool deleted;
        std::chrono::steady_clock::time_point due;
    };
    std::mutex m_mutex;
    CRZServer* m_session;
    std::deque<Notice> m_notices;
    bool m_drainPosted = false;
};

// The servant of the state callbacks: hands each notice to its sink.
class MonitorExportCallBack : public POA_IdlStubs::IDomainStateCallback {
public:
    explicit MonitorExportCallBack(std::shared_ptr<NoticeSink> sink) : m_sink(std::move(sink)) {}
    void InotifyCallback(const IdlStubs::DomainMember& member) override;
    void InotifyDeleteCallback(const IdlStubs::DomainMember& member) override;

private:
    std::shared_ptr<NoticeSink> m_sink;
};

struct CRZServer::Impl {
    IdlStubs::IEngine_var engine;
    IdlStubs::IReposSession_var reposSession;
    IdlStubs::ISubmission_var submissionManager;
    IdlStubs::IDomainStateManager_var domainStateManager;
    std::shared_ptr<NoticeSink> sink;
    std::unique_ptr<MonitorExportCallBack> servant;
    std::unique_ptr<idlorb::ServantActivation> activation;
    std::unique_ptr<IdlStubs::DomainStateListener> listener;
    std::mutex listenerMutex; // listener and registered, between the callback thread and disconnect
    bool registered = false;
};

// A delete notice is applied this long after it arrived.
inline constexpr auto kDeleteNoticeDelay = std::chrono::milliseconds(500);

} // namespace monitor
