// Serving the event loop while a test waits, each wait bounded in time.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace testsupport {

// Runs the event loop until done() says so (true) or nTimeoutMs have passed
// (false). A test of the window layer's own messages gives its pump as
// pumpFirst (AfxPumpMessages), run before the loop's events each round.
inline bool PumpUntil(const std::function<bool()>& done, int nTimeoutMs = 10000,
                      const std::function<void()>& pumpFirst = {})
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        if (pumpFirst)
            pumpFirst();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Serves events for about nMs, as a window does between a person's commands.
inline void PumpFor(int nMs, const std::function<void()>& pumpFirst = {})
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMs) {
        if (pumpFirst)
            pumpFirst();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace testsupport
