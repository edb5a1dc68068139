// Helpers of QvCommon2's base tests.
#pragma once

#include <afx/cwnd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace qvtest {

// Runs the event loop until done() holds or the time is up; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int nMilliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < nMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

inline CString TextOf(CWnd& dialog, int nID)
{
    CString text;
    dialog.GetDlgItem(nID)->GetWindowText(text);
    return text;
}

} // namespace qvtest
