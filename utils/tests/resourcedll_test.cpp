// Resource libraries: locale folders, the US English fallback, string loading
// and swapping the current resource handle.
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable; RunChild reads the parent's environment
// from it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Set in the environment of the child processes the tests below start.
constexpr char kChildVariable[] = "UTILS_RESOURCE_CHILD";

// An exitCode of -1 means that the child could not be started or did not exit normally, so it
// can't be mistaken for a test program's own exit code.
struct ChildResult {
    int exitCode = -1;
    std::string stdoutText;
    std::string stderrText;
};

// Reads a child's output file and deletes it, so that the next run doesn't find it. The stream is
// closed before the file is removed.
std::string TakeFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    fs::remove(path);
    return text.str();
}

// Runs program with the gtest filter, the environment changed by changes
// (an empty value removes the variable), and collects its exit code and output.
ChildResult RunChild(const fs::path& program, const std::string& filter,
                     const std::map<std::string, std::string>& changes)
{
    // Keyed by name, so that a change replaces the inherited variable instead of adding a second
    // entry of the same name.
    std::map<std::string, std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry(*p);
        // Only the first '=' separates: "A=b=c" is the variable A with the value "b=c".
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            env.erase(name);
        else
            env[name] = value;
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    // envp points into the strings of envStrings, so that vector must be complete before the first
    // pointer is taken and must stay unchanged until the spawn: growing it could move the strings.
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    // posix_spawn finds the end of the environment by this null pointer.
    envp.push_back(nullptr);

    // argv takes pointers to non-const characters, hence the named strings, which also outlive the
    // call.
    std::string programText = program.string();
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {programText.data(), filterArg.data(), nullptr};

    const char* tmp = std::getenv("TMPDIR");
    const fs::path outFile = fs::path(tmp != nullptr ? tmp : "/tmp") / "resourcedll-child.out";
    const fs::path errFile = fs::path(tmp != nullptr ? tmp : "/tmp") / "resourcedll-child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are redirected in the child only; the parent's own output goes on as
    // before. O_TRUNC drops whatever an earlier run left in the file.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ChildResult result;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    int status = 0;
    // The wait has to come before the files are read, as the output is complete only when the
    // child has ended. A child ended by a signal keeps the exit code -1, but its output is still
    // collected.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.stdoutText = TakeFile(outFile);
    result.stderrText = TakeFile(errFile);
    return result;
}

// The link is resolved to the real file, because the tests need the program's folder, where the
// resource folders are looked for, and its file name for the copy.
fs::path ThisProgram()
{
    return fs::read_symlink("/proc/self/exe");
}

// Only the presence of the variable counts, not its value.
bool InChild()
{
    return std::getenv(kChildVariable) != nullptr;
}

} // namespace

TEST(ResourceDll, PathIsTheLocaleFolderAndTheName)
{
    // The expected folder is that of US English, which a child started with another locale would
    // not get.
    if (InChild())
        GTEST_SKIP();
    EXPECT_EQ(std::string(GetResourceDllPath("UtilsRes.dll").GetString()), "ENU_USA/UtilsRes.dll");
    EXPECT_EQ(std::string(GetResourceDllPath("MapwrightRes.dll").GetString()), "ENU_USA/MapwrightRes.dll");
}

TEST(ResourceDll, UtilsStringsLoadFromTheCurrentHandleAndTheChain)
{
    ASSERT_NE(AfxGetResourceHandle(), nullptr) << "the library's load made UtilsRes current";
    EXPECT_EQ(std::string(DllLoadString(32774).GetString()), "A name must be given.");
    // The text comes back with its %c and %s as stored; loading does no formatting.
    EXPECT_EQ(std::string(DllLoadString(32777).GetString()), "The character '%c' is not allowed in the name \"%s\".");
    // An unknown id gives an empty string, not an error.
    EXPECT_TRUE(DllLoadString(1).IsEmpty());
    EXPECT_TRUE(DllLoadString(65000).IsEmpty());

    // With no current handle the chain of loaded libraries still has it.
    CResSwap none(nullptr);
    // The guard above holds null until the end of the test, so this string can't come from a
    // current handle.
    EXPECT_EQ(std::string(DllLoadString(32804).GetString()), "(empty)");
}

TEST(ResourceDll, ResSwapGuardsNestAndRestoreInReverse)
{
    const HINSTANCE original = AfxGetResourceHandle();
    ASSERT_NE(original, nullptr);
    {
        // Each guard puts back the handle it found, so the checks after the inner blocks see null,
        // then original, in reverse order of the swaps.
        CResSwap outer(nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), nullptr);
        {
            CResSwap inner(original);
            EXPECT_EQ(AfxGetResourceHandle(), original);
            {
                CResSwap innermost(nullptr);
                EXPECT_EQ(AfxGetResourceHandle(), nullptr);
            }
            EXPECT_EQ(AfxGetResourceHandle(), original);
        }
        EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    }
    EXPECT_EQ(AfxGetResourceHandle(), original);
}

TEST(ResourceDll, GetResHandleExposesNothing)
{
    EXPECT_EQ(GetResHandle(), nullptr);
}

TEST(ResourceDll, LoadingALibraryMakesItCurrentWithoutAMessage)
{
    CMessageBoxScript script;
    const HINSTANCE before = AfxGetResourceHandle();
    // GetResourceDll changes the handle for the whole process; this guard gives the later tests
    // the old one back.
    CResSwap restore(before);
    // Starting from null, a handle found after the call can only have been set by the load.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(GetResourceDll("UtilsRes.dll"), 1);
    EXPECT_NE(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(ResourceDll, MissingLibraryShowsAWarningNamingItAndReturnsZero)
{
    CMessageBoxScript script;
    const HINSTANCE before = AfxGetResourceHandle();
    EXPECT_EQ(GetResourceDll("NoSuchToolRes.dll"), 0);
    // A failed load must not disturb the handle in force.
    EXPECT_EQ(AfxGetResourceHandle(), before);
    ASSERT_EQ(script.GetCount(), 1);
    const auto box = script.GetBoxes().front();
    EXPECT_STREQ(box.text, "NoSuchToolRes.dll");
    EXPECT_STREQ(box.caption, "Warning");
    // The mask leaves only the icon bits, so the buttons of the box don't matter here.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
}

// Runs only inside the child started with a German locale; the parent checks
// that neither the library's load nor this test showed any box.
TEST(ResourceDllChild, GermanUserFallsBackToUsEnglish)
{
    if (!InChild())
        GTEST_SKIP() << "runs in a child process";
    // The path names the German folder although it doesn't exist; the fallback happens in the
    // load, which still returns 1.
    EXPECT_EQ(std::string(GetResourceDllPath("UtilsRes.dll").GetString()), "DEU_DEU/UtilsRes.dll");
    EXPECT_EQ(GetResourceDll("UtilsRes.dll"), 1);
    EXPECT_EQ(std::string(DllLoadString(32774).GetString()), "A name must be given.");
}

TEST(ResourceDll, MissingLocaleFolderFallsBackSilently)
{
    if (InChild())
        GTEST_SKIP();
    // With a German folder beside the program the child would not need the fallback, and the test
    // would prove nothing.
    ASSERT_FALSE(fs::exists(ThisProgram().parent_path() / "DEU_DEU"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed for LANG to decide the
    // locale.
    const ChildResult child =
        RunChild(ThisProgram(), "ResourceDllChild.*",
                 {{kChildVariable, "1"}, {"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}});
    EXPECT_EQ(child.exitCode, 0) << child.stdoutText << child.stderrText;
    // A skipped test also gives exit code 0, so the output must show that one test really ran and
    // passed.
    EXPECT_NE(child.stdoutText.find("[  PASSED  ] 1 test"), std::string::npos) << child.stdoutText;
    EXPECT_EQ(child.stdoutText.find("SKIPPED"), std::string::npos) << child.stdoutText;
    EXPECT_EQ(child.stderrText.find("Warning"), std::string::npos) << child.stderrText;
}

TEST(ResourceDll, ProgramDoesNotStartWithoutUtilsResources)
{
    if (InChild())
        GTEST_SKIP();
    // A copy of this program in a folder without resource folders, finding the
    // libraries through the library path.
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") / "no-resources";
    // Leftovers of an aborted run have to go first: copy_file fails when the target exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path copy = folder / ThisProgram().filename();
    fs::copy_file(ThisProgram(), copy);

    // LD_LIBRARY_PATH leads to the shared libraries in the original folder, while the copy has no
    // resource folder beside it.
    const ChildResult child = RunChild(
        copy, "ResourceDllChild.*", {{kChildVariable, "1"}, {"LD_LIBRARY_PATH", ThisProgram().parent_path().string()}});
    // 1 is a normal exit with a failure code; a crash would give -1.
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_NE(child.stderrText.find("Unable to load UtilsRes.dll"), std::string::npos) << child.stderrText;
    EXPECT_NE(child.stderrText.find("Warning"), std::string::npos) << child.stderrText;
    fs::remove_all(folder);
}
