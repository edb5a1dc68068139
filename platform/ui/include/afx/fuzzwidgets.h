// The start of a fuzz target whose code needs a widgets application: the
// offscreen platform (no display), one application for the whole run, and
// every message box answered at once with its default button, counted in
// *pBoxes when given. Called from LLVMFuzzerInitialize with its arguments.
#pragma once

#include <afx/msgbox.h>

#include <QApplication>

#include <cstdlib>

namespace afxfuzz {

inline void StartWidgets(int* argc, char*** argv, int* pBoxes = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication s_app(*argc, *argv);
    AfxSetMessageBoxHandler([pBoxes](const MessageBoxRequest& request) {
        if (pBoxes != nullptr)
            ++*pBoxes;
        return AfxGetDefaultMessageBoxAnswer(request.type);
    });
}

} // namespace afxfuzz
