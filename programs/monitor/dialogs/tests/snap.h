// Saves a dialog as drawn into $MONITOR_DIALOGS_PICTURES/<name>.png when that
// folder is named (for looking at the dialogs); nothing otherwise.
#pragma once

#include <afx/cwnd.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

inline void Snap(CWnd& window, const char* name)
{
    const char* folder = std::getenv("MONITOR_DIALOGS_PICTURES");
    if (folder == nullptr || *folder == '\0' || window.GetWidget() == nullptr)
        return;
    window.GetWidget()->grab().save(QDir(folder).filePath(QString(name) + ".png"));
}
