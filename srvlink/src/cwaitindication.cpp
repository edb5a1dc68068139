// CWaitIndication and CWaitTicket: a long retrieval's worker thread, the
// wait for it, and the tickets that keep a late worker's result out.
#include <srvlink2/cwaitindication.h>

#include <srvlink2/crzrelservice.h>

#include <chrono>
#include <thread>

namespace srvlink2 {

// What a wait and the tickets of its workers share. A worker may outlive the
// wait it served and even the indication, so it reaches the indication only
// through this, under the lock.
struct CWaitTicket::State {
    std::mutex lock;
    unsigned long generation = 0; // of the current wait
    unsigned long finished = 0;   // the last wait whose worker delivered
    CWaitIndication* wait = nullptr;
};

CWaitTicket::CWaitTicket(std::shared_ptr<State> state, unsigned long generation)
    : m_state(std::move(state)),
      m_generation(generation)
{}

bool CWaitTicket::Finish(const std::function<void()>& deliver)
{
    if (!m_state || m_finished)
        return false;
    m_finished = true;
    // Under the lock, Stop cannot give the wait up halfway through a delivery.
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_state->wait || m_state->generation != m_generation)
        return false;
    bool delivered = true;
    if (deliver) {
        try {
            deliver();
        } catch (...) {
            delivered = false;
        }
    }
    m_state->finished = m_generation;
    m_state->wait->SetRunning(false);
    m_state->wait->Wake();
    return delivered;
}

CWaitIndication::CWaitIndication(CRZRelService* pOwner)
    : m_pOwner(pOwner),
      m_state(std::make_shared<CWaitTicket::State>())
{
    m_state->wait = this;
}

CWaitIndication::~CWaitIndication()
{
    DetachTickets();
}

void CWaitIndication::DetachTickets()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->wait = nullptr;
}

CWaitTicket CWaitIndication::BeginWait()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    ++m_state->generation;
    SetRunning(true);
    return CWaitTicket(m_state, m_state->generation);
}

void CWaitIndication::GiveUpWait()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    ++m_state->generation;
}

int CWaitIndication::Wait(CRZRelService* pOwner, std::function<void(CWaitTicket&)> work)
{
    SetOwner(pOwner);
    CWaitTicket ticket = BeginWait();
    const unsigned long generation = ticket.m_generation;
    std::thread& worker = pOwner->GetWorker();
    // The last wait's worker had delivered or was given up, so this is quick.
    if (worker.joinable())
        worker.join();
    worker = std::thread([ticket = std::move(ticket), work = std::move(work)]() mutable {
        try {
            work(ticket);
        } catch (...) {
            // The work reports its own failures; the wait ends all the same.
        }
        ticket.Finish();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int result = IsRunning() ? WaitWhileRunning() : 1;
    bool delivered = false;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        delivered = m_state->finished == generation;
        if (!delivered)
            ++m_state->generation;
    }
    // A worker that delivered is only returning; any other is given up.
    if (worker.joinable()) {
        if (delivered)
            worker.join();
        else
            worker.detach();
    }
    return result;
}

HWND CWaitIndication::GetWaitWindow() const
{
    return nullptr;
}

void CWaitIndication::Close()
{
    delete this;
}

int CWaitIndication::WaitWhileRunning()
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_woken.wait(lock, [this] { return !IsRunning(); });
    return 1;
}

void CWaitIndication::Wake()
{
    // Under the mutex, so the waiting thread cannot miss it between its look
    // at the flag and its wait.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_woken.notify_all();
}

} // namespace srvlink2
