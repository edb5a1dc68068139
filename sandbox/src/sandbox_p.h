// The sandbox launcher's pieces: its options, the processes it starts and
// stops, the state folder, and the seeding of the simulated server.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace sandbox {

struct Options {
    bool m_bReset = false;
    bool m_bHelp = false;
    std::string m_strState;              // the state folder; empty: the per-user default
    std::string m_strProgram;            // the program of the list of programs to start; empty: mapwright
    std::string m_strTool;               // the binary to start instead of the program's own (for tests)
    std::string m_strSample;             // the sample files; empty: the tree's sandbox/sample
    std::vector<std::string> m_toolEnv;  // NAME=VALUE added to the tool's environment
    std::vector<std::string> m_toolArgs; // after "--": added to the tool's arguments
    std::string m_strError;              // a wrong command line
};

Options ParseOptions(int argc, char** argv);
const char* HelpText();
// The programs of the list beside the launcher, for --help (empty without a list).
std::string ProgramsText();

// A program of the list of programs (suite-programs.txt beside the
// launcher, written by the build's configure step): its name, title,
// generic name and purpose (one line for people), whether it runs from an installation of its own in the
// sandbox, the services it needs, and the arguments the sandbox hands it (with "{name}" fields).
struct ProgramEntry {
    std::string m_strName;
    std::string m_strTitle;
    std::string m_strGeneric;
    std::string m_strPurpose;
    bool m_bHome = false;
    // Works with the server alone: no console, a running system seeded.
    bool m_bServerOnly = false;
    // Works with discovery agents: the stand-in agent is started and remembered.
    bool m_bAgent = false;
    std::vector<std::string> m_args;
};

// The list's programs; empty when the file cannot be read.
std::vector<ProgramEntry> ReadProgramList(const std::string& path);

// The default state folder: ${XDG_STATE_HOME:-~/.local/state}/orrisant-sandbox.
std::string DefaultStateFolder();

// The signals that end the sandbox (SIGINT, SIGTERM, SIGHUP): blocked in
// every thread and taken by PendingStop.
void BlockStopSignals();
// The stop signal that arrived (0: none), waiting at most the given time.
int PendingStop(std::chrono::milliseconds wait);

// One child process, started with the stop signals unblocked and at their
// defaults; it gets SIGTERM when the launcher dies without stopping it. A
// service (bOwnGroup) runs in a process group of its own, so that a
// terminal's ^C reaches the launcher and the tool only, and the launcher
// stops the services in order.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }

    // Starts args[0] with args; standard output and error appended to the
    // log file (or, for pipes given as >= 0, stdin from inFd and stdout to
    // outFd); extra descriptors dup2'ed as (from, to); its working folder
    // workDir (the launcher's when empty). False when it could not start.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log,
               bool bOwnGroup, int inFd = -1, int outFd = -1, std::vector<std::pair<int, int>> fds = {},
               const std::string& workDir = std::string());
    bool Running();
    // Waits at most timeout for the process to end; true when it ended.
    bool Wait(std::chrono::milliseconds timeout);
    // Sends the signal, waits at most timeout, then kills it.
    void Stop(int nSignal, std::chrono::milliseconds timeout);
    void Kill();
    pid_t Pid() const { return m_pid; }
    // The wait status once it ended.
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

// The program's path on PATH (or the name itself).
std::string FindOnPath(const std::string& program);
// A free TCP port on 127.0.0.1.
int FreeLoopbackPort();
bool PortAccepts(int nPort);
std::string ReadFile(const std::string& path);
// The environment of this process (as NAME=VALUE) with the additions.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& additions);

} // namespace sandbox
