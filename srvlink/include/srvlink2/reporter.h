// What the repository object model shows the user and tells the tools'
// windows goes through one replaceable reporter: message boxes, the wait
// cursor, the wait of a long retrieval, and the messages to the windows the
// tools registered with the data managers. The window side (Srvlink2Ui)
// installs one on the window layer when it loads. Without it the model runs
// headless: boxes go to the platform's message-box handler (standard error
// and the default answer, unless a test scripts them), waits show nothing,
// no window exists and every thread counts as the windows' thread.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <win/wintypes.h>

#include <functional>

namespace srvlink2 {

class CRZRelService;
class CWaitIndication;

// How a wait for a call that runs on another thread ended.
enum class CallWait {
    Ended,     // the call ended (its own result tells how)
    TimedOut,  // the limit passed first
    Cancelled, // the person cancelled the wait
    Refused,   // a wait was under way on this thread already: none began
};

class SRVLINK2_EXPORT Reporter {
public:
    Reporter() = default;
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;
    virtual ~Reporter();

    // A message box. A null caption makes it the application's box (its
    // name as caption and the usual icon, as AfxMessageBox). Returns the
    // button chosen (IDOK, IDYES...).
    virtual int ShowMessage(const char* pszText, const char* pszCaption, UINT nType);

    // The wait cursor, counted: shown from the first begin to the last end.
    virtual void BeginWaitCursor();
    virtual void EndWaitCursor();
    // A new wait for the long retrievals of the service (the caller ends it
    // with Close); null when none can be made. Headless: one that waits for
    // the worker and shows nothing.
    virtual CWaitIndication* CreateWait(CRZRelService* pOwner);

    // Waits for a call to a peer (the console, a server) that runs on
    // another thread: ended(nMs) waits at most nMs for the call's end and
    // says whether it ended. nLimitMs bounds the wait (0: no limit); pszPeer
    // names the peer for the person ("the console"), or the busy window has
    // the caller's own caption and text (when not null). Headless, and off the
    // windows' thread, the calling thread blocks. On the windows' thread the
    // window side serves the windows' events meanwhile (paint, the window
    // manager's pings), a longer wait under a busy window that can be
    // cancelled, and refuses a second wait begun from those events.
    virtual CallWait WaitForCall(const std::function<bool(unsigned long nMs)>& ended, unsigned long nLimitMs,
                                 const char* pszPeer, const char* pszCaption, const char* pszText);
    // Whether a wait for a call serves the calling thread's events now: a
    // call begun from them would be refused (WaitForCall).
    virtual bool IsWaitingForCall();

    // Whether the calling thread runs the tools' windows.
    virtual bool IsWindowThread();
    // Runs fn on the windows' thread when that thread comes to it; headless
    // at once, on the calling thread.
    virtual void PostToWindowThread(std::function<void()> fn);
    // A tool's window by its handle: whether it exists, a message sent to it
    // (0 when it does not exist), and a message queued for it (false when it
    // does not exist). Messages are sent on the windows' thread.
    virtual bool IsWindow(HWND hWnd);
    virtual LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Queues a message whose lParam the window's handler takes over; a
    // message that never reaches a handler (no window, or the window goes
    // first) has its lParam freed with deleter.
    virtual bool PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM));
    // The hidden window under which the console bridge registers the process
    // for the console's notices (its text messages go to the default data
    // manager's queue). Made on the windows' thread; null from another
    // thread before then, and headless.
    virtual HWND GetNoticeWindow();
};

// The reporter in use (never null).
SRVLINK2_EXPORT Reporter& GetReporter();
// Puts a reporter in place (not owned; null restores the headless one);
// returns the previous one, null when it was the headless one.
SRVLINK2_EXPORT Reporter* SetReporter(Reporter* pReporter);

// Boxes through the reporter: the application's box, one with its own
// caption, and the application's box with a printf-style text (at most 2047
// characters; longer texts are cut).
SRVLINK2_EXPORT int ReportMessage(const char* pszText, UINT nType);
SRVLINK2_EXPORT int ReportMessage(const char* pszText, const char* pszCaption, UINT nType);
SRVLINK2_EXPORT int ReportMessageF(UINT nType, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

// Runs work, a call to a peer, on a thread of its own and waits for it
// through the reporter (WaitForCall, bounded by nLimitMs, 0: no limit; the
// busy window's caption and text the caller's when given). When
// it ended, its exception reaches the caller, and the boxes it asked for
// (kept on its thread) are shown on the caller's. Work that was given up (timed
// out, cancelled) runs on to its end in the background: it must own what it
// touches. Refused: another wait serves this thread's events, work did not
// start.
SRVLINK2_EXPORT CallWait RunCallWaiting(std::function<void()> work, unsigned long nLimitMs, const char* pszPeer,
                                        const char* pszCaption = nullptr, const char* pszText = nullptr);

// Shows the wait cursor through the reporter while it lives.
class SRVLINK2_EXPORT WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace srvlink2
