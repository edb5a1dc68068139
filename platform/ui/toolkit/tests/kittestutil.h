// Helpers of the toolkit's tests.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QWidget>

#include <cstdlib>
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

// Writes what the widget looks like to TOOLKIT_TEST_GRAB_DIR/<name>.png when
// that folder is named, so a person can look at it.
inline void GrabForLooking(QWidget* widget, const char* name)
{
    const char* dir = std::getenv("TOOLKIT_TEST_GRAB_DIR");
    if (!dir || !*dir || !widget)
        return;
    widget->grab().save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
}
