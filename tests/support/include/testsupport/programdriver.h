// The test side of the end-to-end tests: a real program binary started as a
// process (its argument vector, its environment, inherited pipes), its test
// fixture's log read and its command pipe written (suiteappfixture/
// appfixture.h), a private X server, the person at its keyboard and mouse
// (X test-extension events through xdotool), and the processes a test left.
// Every wait is bounded in time; nothing here uses GoogleTest.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// This process's environment with the given "NAME=value" entries in place,
// without the variables whose names begin with one of the prefixes.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra,
                                         const std::vector<std::string>& dropPrefixes = {});
// Waits, bounded, for a child; kills it when it did not end in time. Its
// wait status, -1 when it had to be killed.
int ReapWithin(pid_t pid, milliseconds limit);
// Runs a tool to its end (bounded); its exit code (-1: did not end in time
// or could not start) and its standard output.
int RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}, std::string* pOut = nullptr,
            milliseconds limit = milliseconds(10000));
bool OnPath(const char* pszTool);
// A file's text ("" when it cannot be read), and a text's lines.
std::string ReadText(const std::string& path);
std::vector<std::string> TextLines(const std::string& text);
// The texts after "<kind>\t" of the log lines of that kind, in order.
std::vector<std::string> OfKind(const std::vector<std::string>& lines, const std::string& kind);
// The processes whose environment holds the "NAME=value" entry.
int ProcessesWith(const std::string& entry);
// What each process of the tree under pid (itself and its descendants) is
// doing, for the failure of a run that did not end in time: its command line
// and, with gdb installed, the stacks of its threads (of a Java VM only its
// command line). Each look is bounded.
std::string ProcessTreeStacks(pid_t pid);

// A private folder (mode 0700) made under base + "XXXXXX", removed with
// everything in it at the end. A short base keeps socket paths in it short.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& base);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    // Empty when it could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A private X server on a display number it picks itself (-displayfd).
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay() { Stop(); }
    bool Start(const std::string& screen = "1280x1024x24");
    void Stop();
    // ":<n>"
    const std::string& Name() const { return m_name; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The person at the keyboard and mouse of a display: X test-extension input
// events through xdotool, each bounded.
class Person {
public:
    explicit Person(std::string display) : m_env({"DISPLAY=" + std::move(display)}) {}

    bool Do(std::vector<std::string> args, std::string* pOut = nullptr);
    bool Key(const std::string& keys) { return Do({"key", "--delay", "60", keys}); }
    bool Type(const std::string& text) { return Do({"type", "--delay", "40", text}); }
    // Types a secret that no command line may show: written into a new file
    // of mode 0600 in the (private) folder, typed from there, the file
    // removed.
    bool TypeSecret(const std::string& secret, const std::string& folder);
    // The log-on dialog of the suite, with the focus in it: the server and
    // the user typed over what their fields held (through the labels' access
    // keys, Alt+S and Alt+U), the password (Alt+P) typed as a secret. The
    // dialog stays open: pressing Enter is the caller's step.
    bool FillLogOn(const std::string& server, const std::string& user, const std::string& password,
                   const std::string& folder);
    bool Click(int x, int y, int nClicks = 1);
    bool RightClick(int x, int y);
    // Presses the left button at the start, moves in steps to the end and
    // releases it there, as a hand drags.
    bool Drag(int x0, int y0, int x1, int y1);
    // The first visible window whose title matches the pattern; 0 when none
    // came in time.
    unsigned long FindWindow(const std::string& pattern, seconds limit = seconds(30));
    bool Focus(unsigned long window) { return Do({"windowfocus", "--sync", std::to_string(window)}); }
    // A window's place and size on the screen.
    bool Geometry(unsigned long window, int& x, int& y, int& width, int& height);
    // The visible windows whose title matches the pattern, now (a count of
    // boxes on the screen).
    std::vector<unsigned long> Windows(const std::string& pattern);

    // Whether the window's event loop answers, seen from outside without
    // touching the program: a _NET_WM_PING client message is sent to the
    // top-level window and its answer (the toolkit sends it back to the root
    // window from its event loop) is awaited at most the limit. How long the
    // answer took; none when it did not come in time.
    std::optional<milliseconds> Ping(unsigned long window, milliseconds limit);
    // Pings the window one after another for the span, each awaited at most
    // the limit: the longest time the window left a ping unanswered (the
    // limit when one was not answered at all); the limit as well when the
    // display could not be reached.
    milliseconds LongestPing(unsigned long window, milliseconds span, milliseconds limit);

private:
    std::vector<std::string> m_env;
};

// How a program is started.
struct ProgramOptions {
    std::string program;           // its path
    std::vector<std::string> args; // after the program's name
    // The fixture's environment names' prefix ("MAPWRIGHT"): the driver sets
    // <prefix>_TEST_LOG and <prefix>_TEST_COMMAND_FD, and leaves out every
    // other <prefix>_TEST_ variable of its own environment.
    std::string prefix;
    // The log's file; empty: a pipe the driver reads (the program writes to
    // /dev/fd/<logFd>), read as it comes.
    std::string logPath;
    // false: the names are not set (a launcher that hands its own on); the
    // log is still read from logPath and the command pipe still given.
    bool bFixtureEnv = true;
    std::string outPath;                             // standard output (and error); empty: /dev/null
    std::string errPath;                             // standard error apart; empty: with standard output
    std::vector<std::string> env;                    // "NAME=value" entries in place of this process's
    std::vector<std::string> dropEnv;                // prefixes of names left out
    std::string display;                             // the X display (with Qt's xcb platform); empty: as inherited
    bool bWithoutWindowSystem = false;               // no display, Wayland or Qt platform named at all
    std::vector<std::pair<int, std::string>> inputs; // descriptors of pipes the text is written into
    int commandFd = 11;                              // where the command pipe lands; below 0: none
    int logFd = 12;                                  // where a log pipe lands
    // The program inherits no descriptor of this process but the standard
    // three and the pipes asked for here: a descriptor number it is given on
    // its command line then names none by chance.
    bool bOnlyGivenFds = false;
};

// A program of the build by its name ("mapwright"): its path in the folder of
// the built programs, SUITE_TEST_BIN (add_suite_test puts it in every test's
// environment).
inline std::string SuiteProgramPath(const std::string& name)
{
    const char* pszBin = std::getenv("SUITE_TEST_BIN");
    return std::string(pszBin != nullptr ? pszBin : "") + "/" + name;
}

// The options of a program's run through its test fixture: its path and
// arguments, the fixture's prefix, the log's file and the program's
// standard output (and error) beside it ("<log>.stdout").
inline ProgramOptions FixtureOptions(std::string program, std::vector<std::string> args, std::string prefix,
                                     const std::string& logPath)
{
    ProgramOptions options;
    options.program = std::move(program);
    options.args = std::move(args);
    options.prefix = std::move(prefix);
    options.logPath = logPath;
    options.outPath = logPath + ".stdout";
    return options;
}

// One run of a program: its log, its command pipe, its end.
class ProgramRun {
public:
    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    // Stops it (Stop).
    virtual ~ProgramRun();

    bool Start(ProgramOptions options);

    // The log's lines, each "<kind>\t<text>", and its text.
    std::vector<std::string> Lines() const;
    std::string Text() const;
    size_t LineCount() const { return Lines().size(); }
    // The program's standard output (outPath, with its standard error when
    // errPath is empty) and its standard error (errPath).
    std::string Stdout() const;
    std::string Stderr() const;
    // Waits, bounded, for a line after the first nFrom lines that begins
    // with the prefix; its text after the prefix. False at once when the
    // program ended.
    bool WaitForLine(const std::string& prefix, milliseconds limit, std::string* pRest = nullptr,
                     size_t nFrom = 0) const;
    // The same for a line that begins with the prefix and holds the part.
    bool WaitForLineWith(const std::string& prefix, const std::string& part, milliseconds limit,
                         size_t nFrom = 0) const;
    // The same for a line that is the line.
    bool WaitForWholeLine(const std::string& line, milliseconds limit, size_t nFrom = 0) const;
    // The same for a line that begins with any of the prefixes.
    bool WaitForAnyLine(const std::vector<std::string>& prefixes, milliseconds limit, size_t nFrom = 0) const;

    // Writes a command line into the command pipe.
    bool Send(const std::string& command);
    // Sends a fixture command and waits for its "done"; the lines from the
    // command's start up to and with its "done".
    bool Ask(const std::string& command, std::vector<std::string>* pLines = nullptr, milliseconds limit = seconds(30));
    // The same; the texts after "<kind>\t" of the lines of that kind it
    // wrote, in order (none when it did not end in time).
    bool Ask(const std::string& command, const std::string& kind, std::vector<std::string>* pTexts,
             milliseconds limit = seconds(30));
    // Asks the command again, every 200 ms within the limit, until a line
    // of the kind that it wrote ("<kind>\t<text>") holds the part; false at
    // once when the program does not answer it (Ask's limit).
    bool WaitForAnswer(const std::string& command, const std::string& kind, const std::string& part,
                       milliseconds limit);
    // The text after "<kind>\t" of the first such line a command wrote;
    // "<no answer>" when it wrote none.
    std::string Answer(const std::string& command, const std::string& kind, milliseconds limit = seconds(30));

    // Waits, bounded, for the program to end; its wait status, -1 when it
    // did not end in time.
    int WaitForExit(milliseconds limit);
    // Its exit code once it ended (bounded); -1 when a signal ended it or it
    // had to be killed after the limit.
    int WaitForExitCode(milliseconds limit);
    bool Signal(int nSignal) const;
    pid_t Pid() const { return m_pid; }
    // The process's peak resident memory in bytes (VmHWM), -1 when unknown.
    long long PeakMemory() const;
    // Closes the command pipe (the fixture closes the program then), with
    // SIGTERM first when bTerminate, and waits for the end within the limit;
    // one that has not ended is killed. A log pipe is drained meanwhile, so
    // a program writing to it never blocks.
    void Stop(bool bTerminate = false, milliseconds limit = seconds(30));
    // SIGKILL and reaped at once.
    void Kill();
    // This run's processes still running: those that carry this run's log in
    // their environment (the program, and what it started).
    int ProcessesLeft() const;
    const ProgramOptions& Options() const { return m_options; }

private:
    bool HasEnded() const;
    void DrainLog() const;
    template <typename Match> bool WaitFor(Match match, milliseconds limit, size_t nFrom) const;

    ProgramOptions m_options;
    std::string m_logEntry; // "<prefix>_TEST_LOG=<value>"
    pid_t m_pid = -1;
    int m_status = 0;
    int m_commandFd = -1;
    mutable int m_logFd = -1;
    mutable std::string m_logBuffer;
};

// What a program run to its end gave: its exit code (-1 when a signal ended
// it or it was killed at the limit), its standard output and error.
struct ProgramEnd {
    int nExit = -1;
    std::string out;
    std::string err;
};
// Runs a program to its end, killed after the limit. Its standard output and
// error are read from outPath and errPath, or from files of its own in TMPDIR
// (removed afterwards) when those are empty.
ProgramEnd RunToEnd(ProgramOptions options, milliseconds limit);

// The file dialog in front of the run's program, its name field focused:
// the path typed over what the field holds and confirmed with Return,
// pressed again while the dialog stays (the first may only close the name's
// completion list), at most three times. Whether the dialog went.
bool ConfirmFileName(Person& person, ProgramRun& run, const std::string& path);

} // namespace testsupport
