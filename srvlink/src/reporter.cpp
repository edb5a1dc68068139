// The reporter in use, and the headless one: boxes through the platform's
// message-box handler, no wait shown, no window.
#include <srvlink2/reporter.h>

#include <srvlink2/cwaitindication.h>
#include <srvlink2/keptreports.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/msgbox.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace srvlink2 {
namespace {

// Null means that no reporter was set, and GetReporter then falls back to Headless(). The pointer
// is atomic because threads may read it while SetReporter swaps it. Nothing here deletes the
// reporter it points to.
std::atomic<Reporter*> g_reporter{nullptr};

// Never destroyed: the object model reports while the library's statics go
// at exit.
Reporter& Headless()
{
    static auto* reporter = new Reporter;
    return *reporter;
}

} // namespace

Reporter::~Reporter() = default;

int Reporter::ShowMessage(const char* pszText, const char* pszCaption, UINT nType)
{
    // A null caption has a meaning of its own here: it selects the application's box, which
    // supplies its own title. The two-argument ReportMessage relies on this.
    if (pszCaption == nullptr)
        return AfxMessageBox(pszText, nType);
    return MessageBoxA(nullptr, pszText, pszCaption, nType);
}

void Reporter::BeginWaitCursor() {}

void Reporter::EndWaitCursor() {}

CWaitIndication* Reporter::CreateWait(CRZRelService* pOwner)
{
    return new CWaitIndication(pOwner);
}

// ended(n) waits up to n milliseconds and tells whether the call has finished. With a limit of
// 5000 it is asked once, for five seconds; with 0 there is no limit, and it is asked again in
// one-second slices until it says yes.
CallWait Reporter::WaitForCall(const std::function<bool(unsigned long)>& ended, unsigned long nLimitMs, const char*,
                               const char*, const char*)
{
    if (nLimitMs != 0)
        return ended(nLimitMs) ? CallWait::Ended : CallWait::TimedOut;
    while (!ended(1000)) {}
    return CallWait::Ended;
}

bool Reporter::IsWaitingForCall()
{
    return false;
}

bool Reporter::IsWindowThread()
{
    return true;
}

// Runs fn before returning, on the calling thread, which fits IsWindowThread answering true
// everywhere. A caller holding a lock that fn also takes would block itself.
void Reporter::PostToWindowThread(std::function<void()> fn)
{
    if (fn)
        fn();
}

bool Reporter::IsWindow(HWND)
{
    return false;
}

LRESULT Reporter::SendMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

bool Reporter::PostMessage(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool Reporter::PostOwnedMessage(HWND, UINT, WPARAM, LPARAM lParam, void (*deleter)(LPARAM))
{
    // The message goes nowhere, so what lParam owns is released here. After this false the caller
    // must not release it again.
    if (deleter != nullptr)
        deleter(lParam);
    return false;
}

HWND Reporter::GetNoticeWindow()
{
    return nullptr;
}

Reporter& GetReporter()
{
    Reporter* reporter = g_reporter.load();
    return reporter ? *reporter : Headless();
}

// Returns the reporter set before, or null when the headless one was in force. Passing that result
// back restores the earlier state in both cases.
Reporter* SetReporter(Reporter* pReporter)
{
    return g_reporter.exchange(pReporter);
}

namespace {

// The innermost KeptReports of this thread; null when its boxes are shown at once.
thread_local KeptReports* t_pKept = nullptr;

} // namespace

// Instances nest as a stack through m_pOuter, so they must end in reverse order and on the thread
// that made them.
KeptReports::KeptReports() : m_pOuter(t_pKept)
{
    t_pKept = this;
}

KeptReports::~KeptReports()
{
    t_pKept = m_pOuter;
}

// Leaves the list empty, so a second call returns only what was kept since. Reports never taken
// vanish with the object.
std::vector<KeptReports::Report> KeptReports::Take()
{
    return std::exchange(m_reports, {});
}

// The answers are dropped: the work already went on with the default answer that Keep gave it.
void KeptReports::Show(const std::vector<Report>& reports)
{
    for (const Report& report : reports)
        GetReporter().ShowMessage(report.strText, report.bApplicationBox ? nullptr : report.strCaption.GetString(),
                                  report.nType);
}

KeptReports* KeptReports::OfThisThread()
{
    return t_pKept;
}

// A CString cannot hold a null, so bApplicationBox remembers that the caption was null and Show
// can pass null again.
int KeptReports::Keep(const char* pszText, const char* pszCaption, UINT nType)
{
    m_reports.push_back(Report{CString(pszText != nullptr ? pszText : ""),
                               CString(pszCaption != nullptr ? pszCaption : ""), pszCaption == nullptr, nType});
    return AfxGetDefaultMessageBoxAnswer(nType);
}

namespace {

// A box through the reporter, or kept when this thread keeps its reports.
int KeepOrShow(const char* pszText, const char* pszCaption, UINT nType)
{
    if (KeptReports* pKept = KeptReports::OfThisThread())
        return pKept->Keep(pszText, pszCaption, nType);
    return GetReporter().ShowMessage(pszText, pszCaption, nType);
}

} // namespace

int ReportMessage(const char* pszText, UINT nType)
{
    return KeepOrShow(pszText, nullptr, nType);
}

int ReportMessage(const char* pszText, const char* pszCaption, UINT nType)
{
    // A null caption reads "Error", as with the platform's MessageBox.
    return KeepOrShow(pszText, pszCaption ? pszCaption : "Error", nType);
}

int ReportMessageF(UINT nType, const char* pszFormat, ...)
{
    // Text beyond 2047 characters is cut by vsnprintf, which still ends it with a NUL. A null
    // format gives an empty message.
    char text[2048] = {};
    if (pszFormat != nullptr) {
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(text, sizeof text, pszFormat, args);
        va_end(args);
    }
    return ReportMessage(text, nType);
}

namespace {

// One call of RunCallWaiting between the caller and the thread that runs it.
struct WaitedCall {
    // Guards all the fields below. Whichever of bDone and bGivenUp is set first under it decides
    // whether the caller or the worker disposes of the outcome.
    std::mutex mutex;
    std::condition_variable done;
    bool bDone = false;
    bool bGivenUp = false;
    std::exception_ptr failure;
    // The boxes the work asked for, kept on its thread and shown by the
    // caller's (a window is never touched off its thread).
    std::vector<KeptReports::Report> reports;
};

} // namespace

CallWait RunCallWaiting(std::function<void()> work, unsigned long nLimitMs, const char* pszPeer, const char* pszCaption,
                        const char* pszText)
{
    Reporter& reporter = GetReporter();
    // Refused comes before the thread is started, so the work has not run at all.
    if (reporter.IsWaitingForCall())
        return CallWait::Refused;
    // Shared, because the detached thread may outlive this function when the caller gives up.
    auto call = std::make_shared<WaitedCall>();
    std::thread([call, work = std::move(work)]() mutable {
        std::exception_ptr failure;
        std::vector<KeptReports::Report> reports;
        {
            // Still in place while the work's captures are destroyed below, so boxes from their
            // destructors are kept too.
            KeptReports kept;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            work = nullptr; // what the work owns goes with this thread
            reports = kept.Take();
        }
        bool bGivenUp = false;
        {
            std::lock_guard<std::mutex> lock(call->mutex);
            call->bDone = true;
            bGivenUp = call->bGivenUp;
            if (!bGivenUp) {
                call->failure = failure;
                call->reports = std::move(reports);
            }
            call->done.notify_all();
        }
        // Nobody hears a given-up call's failure.
        if (bGivenUp && failure) {
            try {
                std::rethrow_exception(failure);
            } catch (ZtCommsException* e) {
                // This exception is thrown as a pointer; dropping the exception_ptr would free the
                // pointer but not the object.
                delete e;
            } catch (...) {}
        }
    }).detach();
    const CallWait end = reporter.WaitForCall(
        [call](unsigned long nMs) {
            std::unique_lock<std::mutex> lock(call->mutex);
            // The predicate covers spurious wake-ups and work that finished before the wait began.
            return call->done.wait_for(lock, std::chrono::milliseconds(nMs), [&call] { return call->bDone; });
        },
        nLimitMs, pszPeer, pszCaption, pszText);
    std::exception_ptr failure;
    std::vector<KeptReports::Report> reports;
    {
        std::lock_guard<std::mutex> lock(call->mutex);
        // bDone decides, not the reporter's answer: work that finishes between a timeout and this
        // lock still counts as ended. An Ended without bDone becomes TimedOut.
        if (!call->bDone) {
            call->bGivenUp = true;
            return end == CallWait::Ended ? CallWait::TimedOut : end;
        }
        failure = call->failure;
        reports = std::move(call->reports);
    }
    // Shown without the lock and before the rethrow, so the user sees the work's boxes before the
    // caller handles its failure.
    KeptReports::Show(reports);
    if (failure)
        std::rethrow_exception(failure);
    return CallWait::Ended;
}

WaitCursor::WaitCursor()
{
    GetReporter().BeginWaitCursor();
}

WaitCursor::~WaitCursor()
{
    GetReporter().EndWaitCursor();
}

} // namespace srvlink2
