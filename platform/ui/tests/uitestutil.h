// Helpers of the window layer's tests.
#pragma once

#include "uitestids.h"

#include <win/thread.h>
#include <afx/cwnd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

// Runs the event loop until done() or the time is up; true when done.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The thread object's main window for a test: a thread object of the test's
// own while the process has none. Restore puts back the main window there
// was (and the process's thread object) before the test's main window goes,
// as its end would otherwise end the program's loop; the scope's end does it
// for a test that returned early.
class ScopedMainWnd {
public:
    ScopedMainWnd() : m_pThread(AfxGetThread())
    {
        if (m_pThread == nullptr) {
            AfxSetThread(&m_self);
            m_pThread = &m_self;
        }
        m_pPrevious = m_pThread->m_pMainWnd;
    }
    ScopedMainWnd(const ScopedMainWnd&) = delete;
    ScopedMainWnd& operator=(const ScopedMainWnd&) = delete;
    ~ScopedMainWnd() { Restore(); }

    void Set(CWnd* pMain) { m_pThread->m_pMainWnd = pMain; }
    // The main window there was, the thread object kept.
    void Reset() { m_pThread->m_pMainWnd = m_pPrevious; }
    void Restore()
    {
        if (m_bRestored)
            return;
        m_bRestored = true;
        Reset();
        if (m_pThread == &m_self)
            AfxSetThread(nullptr);
    }

private:
    CWinThread m_self;
    CWinThread* m_pThread;
    CWnd* m_pPrevious = nullptr;
    bool m_bRestored = false;
};
