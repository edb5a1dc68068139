// The native methods in a real Java VM: the stand-in of the connector
// framework (compiled at build time) runs as its own java process and loads
// the library through System.loadLibrary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a program with extra environment entries, its output in a file;
// waits at most `limit` and kills it after that.
Outcome RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                   std::chrono::seconds limit)
{
    Outcome outcome;
    const std::string outPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/standin.out";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnv)
            replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        outcome.output = "cannot start " + args[0];
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            outcome.output = "timed out\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outPath);
    std::ostringstream text;
    text << in.rdbuf();
    outcome.output += text.str();
    return outcome;
}
} // namespace

TEST(JniStandInTest, FrameworkDrivesTheNativeMethods)
{
    const std::string bin = SUITE_BIN;
    std::vector<std::string> env = {"LANG=en_US.UTF-8"};
#ifdef ADAPTERKIT_SANITIZED
    // The sanitizer runtime must come first in a process that did not start
    // sanitized; the VM's own signal use and its never-freed memory are not ours.
    env.push_back(std::string("LD_PRELOAD=") + ADAPTERKIT_ASAN_RUNTIME);
    env.push_back("ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0");
#endif
    const Outcome outcome = RunProgram({ADAPTERKIT_JAVA, "-Xss4m", "-Djava.library.path=" + bin, "-cp",
                                        ADAPTERKIT_TEST_CLASSES, "standin.StandIn", bin + "/libAkTestConnector.so",
                                        bin + "/libAkOldConnector.so", bin + "/libAkNoVersionConnector.so"},
                                       env, std::chrono::seconds(120));
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("ALL OK"), std::string::npos) << outcome.output;
}
