// CWaitIndication: the wait of the user while a worker thread makes a long
// server call for the relationship instance service. The reporter makes one
// per service (Reporter::CreateWait); this class waits for the worker and
// shows nothing (headless), the wait dialog (cwaitdialog.h) shows the wait
// with a Stop button and runs its own message loop meanwhile. CWaitTicket
// is the worker's end of one wait.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <win/wintypes.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace srvlink2 {

class CRZRelService;
class CWaitIndication;

// The worker's end of one wait. A worker that Stop gave up, or whose wait a
// newer one replaced, must not put its late result into the owner: Finish
// tells it so.
class SRVLINK2_EXPORT CWaitTicket {
public:
    CWaitTicket() = default;

    // When this wait is still the current one: runs deliver (which puts the
    // result into the owner; it must not wait for the user-interface
    // thread), clears the running flag and wakes the waiting loop. Otherwise
    // runs nothing and leaves the flag alone: the result is dropped. Only the
    // first call acts. True when deliver ran.
    bool Finish(const std::function<void()>& deliver = {});

private:
    friend class CWaitIndication;
    struct State;
    CWaitTicket(std::shared_ptr<State> state, unsigned long generation);

    std::shared_ptr<State> m_state;
    unsigned long m_generation = 0;
    bool m_finished = false;
};

class SRVLINK2_EXPORT CWaitIndication {
public:
    explicit CWaitIndication(CRZRelService* pOwner);
    virtual ~CWaitIndication();
    CWaitIndication(const CWaitIndication&) = delete;
    CWaitIndication& operator=(const CWaitIndication&) = delete;

    CRZRelService* GetOwner() const { return m_pOwner; }
    void SetOwner(CRZRelService* pOwner) { m_pOwner = pOwner; }
    bool IsRunning() const { return m_bRunning.load(); }
    void SetRunning(bool bRunning) { m_bRunning.store(bRunning); }

    // Starts a wait: sets the running flag and makes every earlier wait's
    // ticket stale.
    CWaitTicket BeginWait();

    // One retrieval of pOwner: runs work on a new worker thread kept as the
    // owner's worker and, when it has not finished after 50 ms, lets the user
    // wait (WaitWhileRunning). work ends the wait through its ticket; when it
    // returns or throws without doing so, the wait ends without a result.
    // Returns 1 when the work finished or the user stopped it, -1 when the
    // application is quitting (the worker is given up as by Stop).
    int Wait(CRZRelService* pOwner, std::function<void(CWaitTicket&)> work);

    // The window that shows the wait, null when none shows it.
    virtual HWND GetWaitWindow() const;
    // Ends the indication: this object goes (a dialog with its window).
    virtual void Close();

protected:
    // Lets the user wait while the running flag is set: 1 once it is
    // cleared, -1 when the application is quitting. Here: waits until the
    // worker clears it.
    virtual int WaitWhileRunning();
    // Wakes WaitWhileRunning once the worker has cleared the flag (on the
    // worker's thread, while the wait is still current).
    virtual void Wake();
    // Makes the running wait's ticket stale (Stop, or a quit while waiting).
    void GiveUpWait();
    // No ticket reaches this object any more: destructors of derived
    // classes call it first.
    void DetachTickets();

private:
    friend class CWaitTicket;

    CRZRelService* m_pOwner;
    std::atomic<bool> m_bRunning{true};
    std::shared_ptr<CWaitTicket::State> m_state;
    std::mutex m_wakeMutex;
    std::condition_variable m_woken;
};

} // namespace srvlink2
