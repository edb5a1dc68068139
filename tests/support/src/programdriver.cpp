/*
 * Starts programs as child processes, acts on their windows through xdotool on an X display, and
 * reads back what they write. A run begins with ProgramRun::Start, which sets up the environment,
 * files and pipes; commands then go out on one pipe while the answers arrive as log lines, from a
 * file or a second pipe. The waiting methods read that log again and again from its beginning, so
 * a line's index stays valid for the whole run. Stop or Kill reaps the child, and after that its
 * process id is no longer used. Short-lived tools go through RunTool, which bounds their time.
 */
#include <testsupport/programdriver.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix does not match, and an empty prefix matches every text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The null-ended array that the spawn calls take for arguments and environment. It points into the
// given strings, so these must outlive it and must not be changed or moved after this call.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The time to a deadline, never negative, so that it can go to poll, where a negative time-out
// would wait without end. Parts of a millisecond are cut off: 0.9 ms left gives 0.
milliseconds Left(Clock::time_point deadline)
{
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

} // namespace

// This process's environment with changes. An inherited entry is left out when extra sets the same
// variable or when it begins with one of dropPrefixes. The entries of extra are added afterwards
// and are not checked against dropPrefixes, so a caller can drop a whole family of variables and
// still set one of them.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra,
                                         const std::vector<std::string>& dropPrefixes)
{
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry(*p);
        bool bLeftOut = false;
        // The name is compared together with its equals sign: "DISPLAY=:5" in extra replaces an
        // inherited "DISPLAY=:0" but leaves "DISPLAY_NAME=x" alone.
        for (const std::string& e : extra)
            bLeftOut = bLeftOut || StartsWith(entry, e.substr(0, e.find('=') + 1));
        for (const std::string& prefix : dropPrefixes)
            bLeftOut = bLeftOut || StartsWith(entry, prefix);
        if (!bLeftOut)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Returns the raw wait status, to be read with WIFEXITED and the like, or -1 when the child had to
// be killed. A limit of zero skips the loop, so the child is killed without a first look at
// whether it has ended.
int ReapWithin(pid_t pid, milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Returns the tool's exit code, or -1 when it could not be started, was ended by a signal or ran
// past the limit. Its standard output goes to pOut, also when it failed or was cut short; pOut is
// left as it was when the tool did not start. Standard error stays that of this process.
int RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv, std::string* pOut,
            milliseconds limit)
{
    int out[2];
    if (args.empty() || ::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> env = EnvironmentWith(extraEnv);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made under number 1 stays open across exec, while both original pipe ends are
    // closed there by O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    // Our own write end has to be closed too: while it is open, the read below would never report
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string text;
    const auto deadline = Clock::now() + limit;
    // Reads until the end of the output or the deadline. The end comes when the last holder of the
    // write end is gone, so a process the tool leaves behind with that output can keep the loop
    // going until the deadline.
    for (;;) {
        const auto left = Left(deadline).count();
        pollfd fd{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (pOut != nullptr)
        *pOut = text;
    // The extra 100 ms give a tool whose output took up all the time a moment to end; with nothing
    // left, ReapWithin would kill it at once.
    const int status = ReapWithin(pid, Left(deadline) + milliseconds(100));
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks through sh because "command" is built into the shell and is not a program to be spawned by
// itself.
bool OnPath(const char* pszTool)
{
    std::string out;
    return RunTool({"sh", "-c", std::string("command -v ") + pszTool}, {}, &out) == 0 && !out.empty();
}

// Reads to the end of the stream and does not ask for the file's size, which /proc reports as 0
// for its files. A file that cannot be opened gives an empty text.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A last line without a line break counts as a line, and a closing line break adds no empty one:
// "a\nb" and "a\nb\n" both give a and b.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Picks the lines made of the kind, a tab and a text, and returns the texts. With kind "modal",
// the line "modal\tQFileDialog" gives "QFileDialog"; the tab keeps a kind from matching a longer
// one that begins with it.
std::vector<std::string> OfKind(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        if (StartsWith(line, kind + "\t"))
            texts.push_back(line.substr(kind.size() + 1));
    return texts;
}

// The environ file in /proc shows the variables a process was started with, set apart by null
// characters. Descendants that inherited the entry are thus found even after their parent has
// ended. A process whose file cannot be read is not counted.
int ProcessesWith(const std::string& entry)
{
    int n = 0;
    std::error_code ec;
    for (const auto& process : fs::directory_iterator("/proc", ec)) {
        std::ifstream in(process.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(in, variable, '\0');) {
            if (variable == entry) {
                ++n;
                break;
            }
        }
    }
    return n;
}

namespace {

// A process's command line, its arguments apart by spaces.
std::string CommandLineOf(pid_t pid)
{
    std::string line = ReadText("/proc/" + std::to_string(pid) + "/cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    return line;
}

// The parent of a process by its stat line (the field after the command
// name in parentheses and the state); 0 when it cannot be read.
pid_t ParentOf(pid_t pid)
{
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    // The last parenthesis is the one to look for, as the command name may itself hold parentheses
    // and spaces: "12 (a) b) S 7" leaves " S 7", so the state is S and the parent 7.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    return static_cast<pid_t>(parent);
}

} // namespace

// Notes the parent of each process once, then collects the descendants of pid from that list and
// reports each command line, followed by gdb's stacks where gdb is installed. Processes with
// "java" in their command line get no stacks.
std::string ProcessTreeStacks(pid_t pid)
{
    std::vector<std::pair<pid_t, pid_t>> parents; // every process and its parent
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Process folders have names of digits alone; the test also keeps std::stol from throwing
        // on names such as "self".
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const auto process = static_cast<pid_t>(std::stol(name));
            parents.emplace_back(process, ParentOf(process));
        }
    }
    std::vector<pid_t> tree{pid};
    // The list grows while it is walked, level by level, hence the index: push_back may move the
    // elements and would break an iterator. The bound of 64 is checked before a process's children
    // are looked up, so the children of one process may carry the list past it.
    for (std::size_t i = 0; i < tree.size() && tree.size() < 64; ++i)
        for (const auto& [process, parent] : parents)
            if (parent == tree[i])
                tree.push_back(process);
    const bool bGdb = OnPath("gdb");
    std::string report;
    for (const pid_t process : tree) {
        const std::string command = CommandLineOf(process);
        report += "--- process " + std::to_string(process) + ": " + command + "\n";
        if (!bGdb || command.find("java") != std::string::npos)
            continue;
        // When gdb runs past its 30 seconds, what it printed until then is still reported.
        std::string stacks;
        RunTool({"gdb", "-batch", "-nx", "-p", std::to_string(process), "-ex", "thread apply all bt 30"}, {}, &stacks,
                milliseconds(30000));
        report += stacks;
    }
    if (!bGdb)
        report += "(gdb is not installed: no stacks)\n";
    return report;
}

// The base is a path with the beginning of a name, to which mkdtemp adds six characters of its own
// by writing over the X's in place. On failure m_path stays empty and the destructor removes
// nothing.
PrivateFolder::PrivateFolder(const std::string& base)
{
    std::string path = base + "XXXXXX";
    if (::mkdtemp(path.data()) != nullptr)
        m_path = path; // mkdtemp makes it 0700
}

PrivateFolder::~PrivateFolder()
{
    // With an error code remove_all reports file errors there and does not throw them out of the
    // destructor.
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

// Lets Xvfb choose a free display number: with -displayfd it writes the number and a line break to
// the given descriptor once it takes connections. Returns false when that line does not come
// within 20 seconds or the server ends first.
bool PrivateDisplay::Start(const std::string& screen)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                     "tcp",  "-noreset"};
    // The server ends with this process even when it is killed (a test run
    // past its time is ended with SIGKILL, and no destructor stops it then):
    // setpriv sets the parent-death signal and becomes Xvfb.
    if (OnPath("setpriv"))
        args.insert(args.begin(), {"setpriv", "--pdeathsig", "KILL"});
    // The pointers are taken once args is complete, as the insertion above moves the strings.
    std::vector<char*> argv = Pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end stays open in the child under its own number.
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        // After a failed spawn the process id has no defined value; -1 keeps Stop from signalling
        // some other process.
        m_pid = -1;
        return false;
    }
    std::string number;
    const auto deadline = Clock::now() + seconds(20);
    // The short polls let the deadline be checked about five times a second. The loop also ends
    // when the pipe closes, which means the server ended before it gave its number. "99\n" becomes
    // the name ":99".
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd fd{fds[0], POLLIN, 0};
        if (::poll(&fd, 1, 200) <= 0)
            continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        Stop();
        return false;
    }
    m_name = ":" + number.substr(0, number.find('\n'));
    return true;
}

// The server gets five seconds after SIGTERM, then ReapWithin kills it. Resetting m_pid makes a
// second call do nothing.
void PrivateDisplay::Stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ReapWithin(m_pid, milliseconds(5000));
    }
    m_pid = -1;
}

// Runs one xdotool command on the display of m_env. The pause afterwards leaves the program time
// to handle the input before the next command; it is also made after a failure.
bool Person::Do(std::vector<std::string> args, std::string* pOut)
{
    args.insert(args.begin(), "xdotool");
    const bool bDone = RunTool(args, m_env, pOut) == 0;
    std::this_thread::sleep_for(milliseconds(150));
    return bDone;
}

// Hands the secret to xdotool in a file, because a command line can be read by other processes
// through /proc. O_EXCL insists on a newly made file with mode 0600, so a leftover of that name
// has to be removed first.
bool Person::TypeSecret(const std::string& secret, const std::string& folder)
{
    const std::string path = folder + "/typed-secret";
    std::remove(path.c_str());
    const int nFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (nFd < 0)
        return false;
    const bool bWritten = ::write(nFd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    ::close(nFd);
    const bool bTyped = bWritten && Do({"type", "--delay", "40", "--file", path});
    // Do returns after xdotool has ended, so the file is no longer needed, whether the typing
    // worked or not.
    std::remove(path.c_str());
    return bTyped;
}

// Reaches the fields by their access keys, so the log-on window must have the keyboard focus. In
// the server and user fields ctrl+a selects the old text, which the typing then replaces. The
// first step that fails ends the call and leaves the fields as they are at that point.
bool Person::FillLogOn(const std::string& server, const std::string& user, const std::string& password,
                       const std::string& folder)
{
    for (const auto& [key, text] : {std::pair{"alt+s", &server}, std::pair{"alt+u", &user}})
        if (!Key(key) || !Key("ctrl+a") || !Type(*text))
            return false;
    return Key("alt+p") && TypeSecret(password, folder);
}

// Moves and clicks in one xdotool call, at a position counted from the corner of the screen.
// Repeated clicks come 80 ms apart, so that two of them can count as a double click.
bool Person::Click(int x, int y, int nClicks)
{
    return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(nClicks),
               "--delay", "80", "1"});
}

bool Person::RightClick(int x, int y)
{
    return Do({"mousemove", std::to_string(x), std::to_string(y), "click", "3"});
}

// Moves in eight steps, as a program may need several motions before it takes the gesture for a
// drag. From x 10 to 50 the steps are 15, 20 and so on; the eighth is exactly the target, whatever
// the divisions before it cut off.
bool Person::Drag(int x0, int y0, int x1, int y1)
{
    if (!Do({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"}))
        return false;
    for (int step = 1; step <= 8; ++step) {
        const int x = x0 + (x1 - x0) * step / 8;
        const int y = y0 + (y1 - y0) * step / 8;
        if (!Do({"mousemove", std::to_string(x), std::to_string(y)}))
            return false;
    }
    return Do({"mouseup", "1"});
}

// Searches until a visible window's name matches the pattern, a regular expression, and returns 0
// when none came in time. Of several windows it returns the first listed, as std::stoul stops at
// the line break after the first number.
unsigned long Person::FindWindow(const std::string& pattern, seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::string out;
        if (RunTool({"xdotool", "search", "--onlyvisible", "--name", pattern}, m_env, &out) == 0 && !out.empty())
            return std::stoul(out);
        std::this_thread::sleep_for(milliseconds(200));
    }
    return 0;
}

// Reads the NAME=value lines of xdotool and passes over names it does not look for. True takes all
// four values; after false some of the results may already have been changed.
bool Person::Geometry(unsigned long window, int& x, int& y, int& width, int& height)
{
    std::string out;
    if (RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, m_env, &out) != 0)
        return false;
    int nFound = 0;
    for (const std::string& line : TextLines(out)) {
        const size_t nAt = line.find('=');
        if (nAt == std::string::npos)
            continue;
        const std::string name = line.substr(0, nAt);
        int* pValue = name == "X"        ? &x
                      : name == "Y"      ? &y
                      : name == "WIDTH"  ? &width
                      : name == "HEIGHT" ? &height
                                         : nullptr;
        if (pValue != nullptr) {
            *pValue = std::atoi(line.c_str() + nAt + 1);
            ++nFound;
        }
    }
    return nFound == 4;
}

// Looks once and does not wait. No match makes xdotool fail, which gives an empty list here.
std::vector<unsigned long> Person::Windows(const std::string& pattern)
{
    std::vector<unsigned long> windows;
    std::string out;
    if (RunTool({"xdotool", "search", "--onlyvisible", "--name", pattern}, m_env, &out) != 0)
        return windows;
    for (const std::string& line : TextLines(out))
        if (!line.empty())
            windows.push_back(std::stoul(line));
    return windows;
}

namespace {

// One connection to the display that sends pings and reads their answers
// on the root window.
class WindowPinger {
public:
    explicit WindowPinger(const std::string& display)
    {
        m_pConnection = xcb_connect(display.c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error has to be asked
        // for. The object then stays not ready, and the destructor still releases the connection.
        if (xcb_connection_has_error(m_pConnection) != 0)
            return;
        const xcb_setup_t* pSetup = xcb_get_setup(m_pConnection);
        m_root = xcb_setup_roots_iterator(pSetup).data->root;
        m_protocols = Atom("WM_PROTOCOLS");
        m_ping = Atom("_NET_WM_PING");
        // The answers come as client messages sent to the root window with
        // its structure masks (which of them depends on the toolkit).
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_pConnection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_pConnection);
        m_bReady = m_protocols != XCB_NONE && m_ping != XCB_NONE;
    }
    // A copy would disconnect the same connection a second time.
    WindowPinger(const WindowPinger&) = delete;
    WindowPinger& operator=(const WindowPinger&) = delete;
    ~WindowPinger() { xcb_disconnect(m_pConnection); }

    bool IsReady() const { return m_bReady; }

    std::optional<milliseconds> Ping(xcb_window_t window, milliseconds limit)
    {
        const auto start = Clock::now();
        // A serial of its own for each ping keeps a late answer from being taken for a newer one:
        // if ping 1 ran out of time and is answered during ping 2, its serial 1 does not match 2.
        const uint32_t nSerial = ++m_nSerial;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_ping;
        event.data.data32[1] = nSerial; // the time stamp field carries the serial back
        event.data.data32[2] = window;
        // No mask: the event goes to the client that made the window.
        xcb_send_event(m_pConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_pConnection);
        const auto deadline = start + limit;
        const int fd = xcb_get_file_descriptor(m_pConnection);
        for (;;) {
            // Takes all events xcb already holds before waiting on the descriptor, as poll does
            // not report what has already been read from it.
            while (xcb_generic_event_t* pEvent = xcb_poll_for_event(m_pConnection)) {
                // The high bit marks events sent by another client, as the answers are: a client
                // message, type 33, arrives as 161, and without the mask no answer would be
                // recognized.
                const bool bAnswer = (pEvent->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                     IsAnswer(*reinterpret_cast<xcb_client_message_event_t*>(pEvent), nSerial);
                std::free(pEvent);
                if (bAnswer)
                    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
            }
            if (xcb_connection_has_error(m_pConnection) != 0)
                return std::nullopt;
            const milliseconds left = Left(deadline);
            if (left <= milliseconds(0))
                return std::nullopt;
            pollfd poller{fd, POLLIN, 0};
            ::poll(&poller, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        }
    }

private:
    xcb_atom_t Atom(const char* pszName)
    {
        // The 0 asks the server to create the atom when it does not exist yet, so XCB_NONE means
        // that the request itself failed.
        xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
            m_pConnection, xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(std::strlen(pszName)), pszName),
            nullptr);
        const xcb_atom_t atom = pReply != nullptr ? pReply->atom : XCB_NONE;
        std::free(pReply);
        return atom;
    }
    bool IsAnswer(const xcb_client_message_event_t& event, uint32_t nSerial) const
    {
        // A program answers by sending the ping back with the window field changed to the root
        // window; the atom and the serial come back unchanged.
        return event.window == m_root && event.type == m_protocols && event.data.data32[0] == m_ping &&
               event.data.data32[1] == nSerial;
    }

    xcb_connection_t* m_pConnection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_ping = XCB_NONE;
    uint32_t m_nSerial = 0;
    bool m_bReady = false;
};

// An entry in env goes before this process's own variable, the same order as in EnvironmentWith,
// so that the pings reach the display the xdotool calls use.
std::string DisplayOf(const std::vector<std::string>& env)
{
    for (const std::string& entry : env)
        if (StartsWith(entry, "DISPLAY="))
            return entry.substr(8);
    const char* pszDisplay = std::getenv("DISPLAY");
    return pszDisplay != nullptr ? pszDisplay : "";
}

} // namespace

// Opens a connection for this one ping; the time to connect is not part of the result. No value
// means either that the display could not be used or that no answer came within the limit.
std::optional<milliseconds> Person::Ping(unsigned long window, milliseconds limit)
{
    WindowPinger pinger(DisplayOf(m_env));
    if (!pinger.IsReady())
        return std::nullopt;
    return pinger.Ping(static_cast<xcb_window_t>(window), limit);
}

// Pings one after another, 50 ms apart, for the given span and returns the slowest answer. A
// missing answer or an unusable display returns the limit. The last ping may start just before the
// span ends, so the call can take longer by about the limit.
milliseconds Person::LongestPing(unsigned long window, milliseconds span, milliseconds limit)
{
    WindowPinger pinger(DisplayOf(m_env));
    if (!pinger.IsReady())
        return limit;
    milliseconds longest(0);
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        const std::optional<milliseconds> answer = pinger.Ping(static_cast<xcb_window_t>(window), limit);
        if (!answer)
            return limit;
        longest = std::max(longest, *answer);
        std::this_thread::sleep_for(milliseconds(50));
    }
    return longest;
}

ProgramRun::~ProgramRun()
{
    Stop();
}

// True means that the program was started and all its inputs were written whole. False can also
// leave a running program, when an input could not be written; it then runs on until Stop or the
// destructor.
bool ProgramRun::Start(ProgramOptions options)
{
    Stop(); // an earlier run of this object
    m_options = std::move(options);
    const ProgramOptions& o = m_options;
    const bool bLogPipe = o.logPath.empty() && !o.prefix.empty();
    // Lines of an earlier run in the same file would otherwise be taken for this run's.
    if (!o.logPath.empty())
        std::remove(o.logPath.c_str());
    m_logBuffer.clear();
    std::vector<std::string> extra = o.env;
    std::vector<std::string> drop = o.dropEnv;
    if (!o.display.empty()) {
        extra.push_back("DISPLAY=" + o.display);
        extra.push_back("QT_QPA_PLATFORM=xcb");
    }
    // Drops reach the inherited variables alone, so a display given in the options is still passed
    // on.
    if (o.bWithoutWindowSystem)
        drop.insert(drop.end(), {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    m_logEntry.clear();
    // Also the mark by which ProcessesLeft finds this run's processes. With prefix "APP" and logFd
    // 5, a log pipe gives "APP_TEST_LOG=/dev/fd/5".
    if (!o.prefix.empty())
        m_logEntry = o.prefix + "_TEST_LOG=" + (bLogPipe ? "/dev/fd/" + std::to_string(o.logFd) : o.logPath);
    if (!o.prefix.empty() && o.bFixtureEnv) {
        // Fixture variables inherited from this process are removed, while those given in the
        // options stay.
        drop.push_back(o.prefix + "_TEST_");
        extra.push_back(m_logEntry);
        if (o.commandFd >= 0)
            extra.push_back(o.prefix + "_TEST_COMMAND_FD=" + std::to_string(o.commandFd));
    }
    std::vector<std::string> env = EnvironmentWith(extra, drop);
    std::vector<std::string> args = {o.program};
    args.insert(args.end(), o.args.begin(), o.args.end());

    // Every pipe's ends are closed on exec; the child gets its own end under
    // the number asked for.
    std::vector<int> childEnds;
    std::vector<std::pair<int, std::string>> writes; // our end, the text
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = o.outPath.empty() ? std::string("/dev/null") : o.outPath;
    // File actions run in the order they are added, so standard output must be opened before
    // standard error can be made a copy of it. Without an errPath both then share one file and one
    // write position.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o.errPath.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, o.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool bPipes = true;
    // Makes a pipe, gives the child its end under nChildFd and returns our end, or -1 on failure.
    // A failure is kept in bPipes, so that the set-up runs to its end and the clean-up is the same
    // for all cases.
    const auto childPipe = [&](int nChildFd, bool bChildReads) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            bPipes = false;
            return -1;
        }
        const int nChildEnd = bChildReads ? fds[0] : fds[1];
        posix_spawn_file_actions_adddup2(&actions, nChildEnd, nChildFd);
        childEnds.push_back(nChildEnd);
        return bChildReads ? fds[1] : fds[0];
    };
    for (const auto& [nFd, text] : o.inputs)
        writes.emplace_back(childPipe(nFd, true), text);
    m_commandFd = o.commandFd >= 0 ? childPipe(o.commandFd, true) : -1;
    m_logFd = bLogPipe ? childPipe(o.logFd, false) : -1;
    if (o.bOnlyGivenFds) {
        // After the pipes' ends have their numbers: every other number below
        // the highest given is closed, and every one above it.
        std::vector<int> given = {0, 1, 2};
        for (const auto& input : o.inputs)
            given.push_back(input.first);
        if (m_commandFd >= 0)
            given.push_back(o.commandFd);
        if (m_logFd >= 0)
            given.push_back(o.logFd);
        // With 0, 1, 2 and 5 given, the loop closes 3 and 4, and the last action closes everything
        // from 6 up.
        const int nTop = *std::max_element(given.begin(), given.end());
        for (int nFd = 3; nFd < nTop; ++nFd)
            if (std::find(given.begin(), given.end(), nFd) == given.end())
                posix_spawn_file_actions_addclose(&actions, nFd);
        posix_spawn_file_actions_addclosefrom_np(&actions, nTop + 1);
    }
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    // The program is taken as a path; PATH is not searched, unlike in RunTool.
    const int rc = bPipes ? posix_spawn(&m_pid, o.program.c_str(), &actions, nullptr, argv.data(), envp.data()) : -1;
    posix_spawn_file_actions_destroy(&actions);
    // If our copy of the child's log end stayed open, DrainLog would never see the end of the pipe
    // and so never learn that the program has gone.
    for (int nFd : childEnds)
        if (nFd >= 0)
            ::close(nFd);
    bool bWritten = rc == 0;
    // Written after the start, so that a text larger than the pipe holds can flow while the
    // program reads it; the call waits meanwhile. Closing our end lets the program see the end of
    // its input.
    for (const auto& [nFd, text] : writes) {
        bWritten = bWritten && nFd >= 0 && ::write(nFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (nFd >= 0)
            ::close(nFd);
    }
    if (rc != 0) {
        m_pid = -1;
        Stop();
    }
    return bWritten;
}

// Takes what is in the log pipe at this moment, without waiting. At the end of the pipe it sets
// m_logFd to -1, which WaitFor reads as the end of the program's log; the text gathered in
// m_logBuffer stays.
void ProgramRun::DrainLog() const
{
    if (m_logFd < 0)
        return;
    for (;;) {
        pollfd fd{m_logFd, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0)
            return;
        char chunk[4096];
        const ssize_t n = ::read(m_logFd, chunk, sizeof chunk);
        if (n <= 0) {
            // Every writer gone: the program ended.
            ::close(m_logFd);
            m_logFd = -1;
            return;
        }
        m_logBuffer.append(chunk, static_cast<size_t>(n));
    }
}

// The whole log since the start, not just what is new; the nFrom indexes of the waiting methods
// rest on this.
std::string ProgramRun::Text() const
{
    if (!m_options.logPath.empty())
        return ReadText(m_options.logPath);
    DrainLog();
    return m_logBuffer;
}

std::vector<std::string> ProgramRun::Lines() const
{
    return TextLines(Text());
}

std::string ProgramRun::Stdout() const
{
    return m_options.outPath.empty() ? std::string() : ReadText(m_options.outPath);
}

std::string ProgramRun::Stderr() const
{
    return m_options.errPath.empty() ? std::string() : ReadText(m_options.errPath);
}

// WNOWAIT looks at the child without reaping it, so WaitForExit can still fetch its status. The
// zeroed info tells the cases apart: si_pid stays 0 while the child runs.
bool ProgramRun::HasEnded() const
{
    if (m_pid <= 0)
        return true;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Looks for a matching line from index nFrom on, and looks at least once, even with a limit of
// zero. It gives up at the deadline, or earlier when the program has ended and the rest of its log
// has been searched.
template <typename Match> bool ProgramRun::WaitFor(Match match, milliseconds limit, size_t nFrom) const
{
    const bool bLogPipe = m_options.logPath.empty();
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Read after the end was seen: what the program wrote before it
        // ended is still found.
        const bool bEnded = !bLogPipe && HasEnded();
        const std::vector<std::string> lines = Lines();
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (match(lines[i]))
                return true;
        if (bEnded || (bLogPipe && m_logFd < 0) || Clock::now() >= deadline)
            return false;
        if (bLogPipe) {
            // As soon as more comes.
            pollfd fd{m_logFd, POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(Left(deadline).count()));
        } else {
            // A regular file is always ready for poll, so growth of the log file has to be looked
            // for at intervals.
            std::this_thread::sleep_for(std::min(Left(deadline), milliseconds(50)));
        }
    }
}

// For the prefix "port " the line "port 80" puts "80" into pRest; without a match pRest keeps its
// value.
bool ProgramRun::WaitForLine(const std::string& prefix, milliseconds limit, std::string* pRest, size_t nFrom) const
{
    return WaitFor(
        [&](const std::string& line) {
            if (!StartsWith(line, prefix))
                return false;
            if (pRest != nullptr)
                *pRest = line.substr(prefix.size());
            return true;
        },
        limit, nFrom);
}

// The part is searched in the whole line, so it may also lie in the prefix or reach across its
// end.
bool ProgramRun::WaitForLineWith(const std::string& prefix, const std::string& part, milliseconds limit,
                                 size_t nFrom) const
{
    return WaitFor(
        [&](const std::string& line) { return StartsWith(line, prefix) && line.find(part) != std::string::npos; },
        limit, nFrom);
}

bool ProgramRun::WaitForWholeLine(const std::string& wanted, milliseconds limit, size_t nFrom) const
{
    return WaitFor([&](const std::string& line) { return line == wanted; }, limit, nFrom);
}

// Waits for whichever prefix comes first; the result does not tell which one it was.
bool ProgramRun::WaitForAnyLine(const std::vector<std::string>& prefixes, milliseconds limit, size_t nFrom) const
{
    return WaitFor(
        [&](const std::string& line) {
            for (const std::string& prefix : prefixes)
                if (StartsWith(line, prefix))
                    return true;
            return false;
        },
        limit, nFrom);
}

// The line break ends the command, so the command itself must not contain one. Returns false when
// the run has no command pipe.
bool ProgramRun::Send(const std::string& command)
{
    const std::string line = command + "\n";
    return m_commandFd >= 0 && ::write(m_commandFd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

// The program closes each answer with the line "done", a tab and the command. Lines are counted
// before sending, so that the closing line of an earlier, equal command is not taken for this one.
// On success pLines gets everything logged since then, the closing line included; on failure it is
// left alone.
bool ProgramRun::Ask(const std::string& command, std::vector<std::string>* pLines, milliseconds limit)
{
    const size_t nFrom = LineCount();
    if (!Send(command) || !WaitForWholeLine("done\t" + command, limit, nFrom))
        return false;
    if (pLines != nullptr) {
        const std::vector<std::string> lines = Lines();
        pLines->assign(lines.begin() + static_cast<std::ptrdiff_t>(nFrom), lines.end());
    }
    return true;
}

// pTexts must not be null. It is overwritten in each case and is empty when the command was not
// answered.
bool ProgramRun::Ask(const std::string& command, const std::string& kind, std::vector<std::string>* pTexts,
                     milliseconds limit)
{
    std::vector<std::string> lines;
    const bool bDone = Ask(command, &lines, limit);
    *pTexts = OfKind(lines, kind);
    return bDone;
}

// Repeats the command until an answer of the kind contains the part, which may include the kind
// and its tab, as the two are joined again for the search. A command left unanswered ends the wait
// at once. Each Ask has its own default limit, so the call can take longer than the limit given
// here.
bool ProgramRun::WaitForAnswer(const std::string& command, const std::string& kind, const std::string& part,
                               milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        std::vector<std::string> texts;
        if (!Ask(command, kind, &texts))
            return false;
        for (const std::string& text : texts)
            if ((kind + "\t" + text).find(part) != std::string::npos)
                return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::min(Left(deadline), milliseconds(200)));
    }
}

// The first text of the kind; "<no answer>" stands both for a command that was not answered and
// for an answer without a line of that kind.
std::string ProgramRun::Answer(const std::string& command, const std::string& kind, milliseconds limit)
{
    std::vector<std::string> texts;
    return Ask(command, kind, &texts, limit) && !texts.empty() ? texts.front() : "<no answer>";
}

// Returns the raw wait status, or -1 when the program is still running at the deadline. Once the
// child is reaped the status is kept in m_status, so later calls return it again.
int ProgramRun::WaitForExit(milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_status = status;
            break;
        }
        if (Clock::now() >= deadline)
            return -1;
        // A program that writes to a full log pipe stops until someone reads it, and would then
        // never end while we wait.
        DrainLog();
        std::this_thread::sleep_for(milliseconds(20));
    }
    return m_status;
}

// Unlike WaitForExit this kills a program that runs past the limit. A program that exits with 3
// has the raw status 768 and gives 3 here; one ended by a signal gives -1.
int ProgramRun::WaitForExitCode(milliseconds limit)
{
    int status = WaitForExit(limit);
    if (status == -1) {
        Kill();
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramRun::Signal(int nSignal) const
{
    return m_pid > 0 && ::kill(m_pid, nSignal) == 0;
}

// Must be called while the program runs, as the line is gone once it has ended; the result is then
// -1. The kernel gives the value in kilobytes: "VmHWM: 2048 kB" returns 2097152.
long long ProgramRun::PeakMemory() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (StartsWith(line, "VmHWM:"))
            return std::atoll(line.c_str() + 6) * 1024;
    return -1;
}

// Closing the command pipe first lets a program that reads it see the end of its commands and
// finish by itself. The log pipe is closed last because WaitForExit still drains it. Each handle
// is reset, so the call can be repeated, as Start and the destructor do.
void ProgramRun::Stop(bool bTerminate, milliseconds limit)
{
    if (m_commandFd >= 0) {
        ::close(m_commandFd);
        m_commandFd = -1;
    }
    if (m_pid > 0) {
        if (bTerminate)
            ::kill(m_pid, SIGTERM);
        if (WaitForExit(limit) == -1)
            Kill();
    }
    if (m_logFd >= 0) {
        ::close(m_logFd);
        m_logFd = -1;
    }
}

// SIGKILL cannot be caught or ignored, so the wait without a time limit is for the kernel to end
// the process. Processes the program started itself are not reached.
void ProgramRun::Kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_status = status;
    m_pid = -1;
}

// Counts the program and its descendants by the log entry they inherited; without a prefix there
// is no such entry and the result is 0.
int ProgramRun::ProcessesLeft() const
{
    return m_logEntry.empty() ? 0 : ProcessesWith(m_logEntry);
}

// Runs without log and command pipe and collects both outputs in files, so a long output cannot
// block the program as a full pipe would. The process id and a counter keep the file names of
// successive runs apart. If the program does not start, nExit keeps its initial value.
ProgramEnd RunToEnd(ProgramOptions options, milliseconds limit)
{
    static int s_nRun = 0;
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string base = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/programend." +
                             std::to_string(::getpid()) + "." + std::to_string(++s_nRun);
    const bool bOwnOut = options.outPath.empty();
    const bool bOwnErr = options.errPath.empty();
    if (bOwnOut)
        options.outPath = base + ".out";
    if (bOwnErr)
        options.errPath = base + ".err";
    options.prefix.clear();
    options.commandFd = -1;
    ProgramEnd end;
    ProgramRun run;
    if (run.Start(options))
        end.nExit = run.WaitForExitCode(limit);
    end.out = run.Stdout();
    end.err = run.Stderr();
    // Files named by the caller stay; those made here go once their text has been read.
    if (bOwnOut)
        std::remove(run.Options().outPath.c_str());
    if (bOwnErr)
        std::remove(run.Options().errPath.c_str());
    return end;
}

// Types the path over the name in the open file dialog, then presses Return up to three times, as
// one press may not close it. After each press the program is asked with "modal" which dialog is
// open; an answer that no longer names a QFileDialog counts as accepted.
bool ConfirmFileName(Person& person, ProgramRun& run, const std::string& path)
{
    if (!person.Key("ctrl+a") || !person.Type(path))
        return false;
    for (int nTry = 0; nTry < 3; ++nTry) {
        if (!person.Key("Return"))
            return false;
        std::this_thread::sleep_for(milliseconds(700));
        if (run.Answer("modal", "modal", seconds(5)).find("QFileDialog") == std::string::npos)
            return true;
    }
    return false;
}

} // namespace testsupport
