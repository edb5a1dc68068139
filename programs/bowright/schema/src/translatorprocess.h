// One run of the schema translator as a child process: started by its
// argument vector in a folder of its own, its standard output and error in
// a file, ended by its exit, the time limit or a stop request.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace bowright {

struct TranslatorProcess {
    // In.
    std::vector<std::string> argv; // argv[0] is an absolute path
    std::string strFolder;         // the working folder
    std::string strOutput;         // standard output and error go here (0600)
    int nTimeoutMs = 120000;
    std::atomic<bool> bStop{false}; // set from another thread: end it now

    // Out.
    bool bStarted = false;
    int nStartError = 0;  // errno when it could not be started
    bool bExited = false; // ended by exit (nExitCode), else by a signal
    int nExitCode = -1;
    int nSignal = 0;
    bool bTimedOut = false;
    bool bStopped = false;

    // Starts the process and waits for its end (the process group is
    // terminated, then killed, at the time limit or on a stop request).
    void RunAndWait();
};

} // namespace bowright
