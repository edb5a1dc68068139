// A repository object copied in one program and pasted in another through
// the system clipboard: a private X server (Xvfb) on a display of its own,
// the copier and the paster run against it. Skipped when Xvfb is not
// installed. Every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child program with pipes to its standard input and output (and, for
// Xvfb, the pipe it writes its display number to as descriptor 3).
class Child {
public:
    ~Child() { Stop(); }

    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool displayPipe = false)
    {
        int in[2], out[2], disp[2] = {-1, -1};
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || (displayPipe && pipe2(disp, O_CLOEXEC) != 0))
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (displayPipe)
            posix_spawn_file_actions_adddup2(&actions, disp[1], 3);
        // The inherited environment without the variables given here: a
        // program takes the first of two entries of one name, so the test's
        // own DISPLAY or QT_QPA_PLATFORM would win over these.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& extra : extraEnv)
                replaced = replaced || extra.compare(0, name.size(), name) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int rc = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        if (displayPipe)
            close(disp[1]);
        m_in = in[1];
        m_out = out[0];
        m_display = disp[0];
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    // The next line the child writes on fd (without its line end); false
    // when the time is up or the child closed it first.
    bool ReadLine(int fd, std::string& buffer, std::string& line, std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;
        for (;;) {
            const auto at = buffer.find('\n');
            if (at != std::string::npos) {
                line = buffer.substr(0, at);
                buffer.erase(0, at + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    bool ReadOutputLine(std::string& line, std::chrono::milliseconds timeout)
    {
        return ReadLine(m_out, m_outBuffer, line, timeout);
    }
    bool ReadDisplayLine(std::string& line, std::chrono::milliseconds timeout)
    {
        return ReadLine(m_display, m_displayBuffer, line, timeout);
    }

    // Waits for the child to end by itself; its exit status, or -1 when it
    // had to be killed.
    int Wait(std::chrono::milliseconds timeout)
    {
        if (m_pid <= 0)
            return -1;
        const auto end = Clock::now() + timeout;
        int status = 0;
        while (Clock::now() < end) {
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20000);
        }
        Stop();
        return -1;
    }

    void CloseInput()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }

    // Ends the child: SIGTERM, then SIGKILL after two seconds.
    void Stop()
    {
        CloseInput();
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (waitpid(m_pid, &status, WNOHANG) == 0) {
                if (Clock::now() > end) {
                    kill(m_pid, SIGKILL);
                    waitpid(m_pid, &status, 0);
                    break;
                }
                usleep(20000);
            }
            m_pid = -1;
        }
        for (int* fd : {&m_out, &m_display}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_display = -1;
    std::string m_outBuffer;
    std::string m_displayBuffer;
};

// Xvfb on the search path (or where Debian puts it); empty when absent.
std::string FindXvfb()
{
    std::string path = "/usr/bin:/usr/local/bin";
    if (const char* search = std::getenv("PATH"))
        path = std::string(search) + ":" + path;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find(':', begin), path.size());
        const std::string candidate = path.substr(begin, end - begin) + "/Xvfb";
        if (end > begin && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return std::string();
}

// "key value" lines until the line "until" (or, when it is empty, the end
// of the output); false when 30 seconds pass first or the output ends early.
bool ReadFields(Child& child, std::map<std::string, std::string>& fields, const std::string& until)
{
    const auto end = Clock::now() + std::chrono::seconds(30);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        if (!child.ReadOutputLine(line, left))
            return until.empty() && Clock::now() < end;
        if (!until.empty() && line == until)
            return true;
        const auto space = line.find(' ');
        fields[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
}

// The little-endian bytes of a value in hex, as the programs print bytes.
std::string HexBytes(unsigned long long value, int count)
{
    std::string hex;
    char two[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02llx", (value >> (8 * i)) & 0xffu);
        hex += two;
    }
    return hex;
}

} // namespace

TEST(ObjectClipboardAcrossPrograms, TheRecordArrivesWholeWithNoPointerInIt)
{
    const std::string xvfb = FindXvfb();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the two programs need a display to share";

    // Xvfb picks a free display itself and writes its number when it is ready.
    Child server;
    ASSERT_TRUE(server.Start({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "640x480x24"}, {}, true));
    std::string number;
    ASSERT_TRUE(server.ReadDisplayLine(number, std::chrono::seconds(20))) << "Xvfb did not start";
    const std::vector<std::string> env = {"DISPLAY=:" + number, "QT_QPA_PLATFORM=xcb"};

    Child copier;
    ASSERT_TRUE(copier.Start({OBJCLIP_COPIER}, env));
    std::map<std::string, std::string> copied;
    ASSERT_TRUE(ReadFields(copier, copied, "ready")) << "the copier did not put the record on the clipboard";

    Child paster;
    ASSERT_TRUE(paster.Start({OBJCLIP_PASTER}, env));
    std::map<std::string, std::string> pasted;
    EXPECT_TRUE(ReadFields(paster, pasted, "")) << "the paster did not finish";
    EXPECT_EQ(paster.Wait(std::chrono::seconds(30)), 0);
    copier.CloseInput();
    EXPECT_EQ(copier.Wait(std::chrono::seconds(10)), 0);
    server.Stop();

    // Whole: the same 340 bytes, read back by the paster's own reader.
    ASSERT_EQ(copied["record"].size(), 680u);
    EXPECT_EQ(pasted["record"], copied["record"]);
    EXPECT_EQ(pasted["kind"], "5");
    EXPECT_EQ(pasted["server"], "PROD_ICS");
    EXPECT_EQ(pasted["name"], "OrderToInvoice");
    EXPECT_NE(pasted["token"], "0");
    // The token stands where the object's address once did (bytes 4-7).
    ASSERT_EQ(pasted["record"].size(), 680u);
    EXPECT_EQ(pasted["record"].substr(8, 8), HexBytes(std::strtoull(pasted["token"].c_str(), nullptr, 10), 4));
    // No pointer: neither the object's nor its server's address, whole or
    // its lower half, stands anywhere in the record, and the token finds no
    // object in the other program.
    const std::string& record = pasted["record"];
    for (const char* key : {"object", "server"}) {
        const unsigned long long address = std::strtoull(copied[key].c_str(), nullptr, 16);
        ASSERT_NE(address, 0u);
        for (std::size_t at = 0; at + 8 <= record.size(); at += 2) {
            EXPECT_NE(record.compare(at, 8, HexBytes(address, 4)), 0) << key << " address at byte " << at / 2;
        }
    }
    EXPECT_EQ(pasted["resolved"], "0");
}
