// The in-process launcher: joining the process's VM, calling a static
// method with a String[], and the Java side's reports reaching the edits
// and the results file through the callback natives.
#include "sysdesktestutil.h"

#include <srvlink2/jvm.h>

#include <afx/cedit.h>
#include <afx/cfile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace srvlink2;
using namespace sysdesktest;

namespace {

// Runs a Java probe class through JVM::Execute inside the test process and checks what its reports
// leave in two edits or a file. JVM::SetOutput is static, so the outputs are shared state: SetUp
// points them at this test's edits, and TearDown clears them before those edits are destroyed. The
// Java VM outlives the single test; it is created only when the process has none, and each SetUp
// then joins it through Init.
class JvmLauncherTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (ztSysdesk::GetJavaVM() == nullptr) {
            EXPECT_EQ(FailureOf([] { InitTestVm(); }), "");
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, "STATIC", "Launcher", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(m_status.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &m_parent, 1));
        ASSERT_TRUE(m_error.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &m_parent, 2));
        JVM::SetOutput(&m_status, &m_error, nullptr);
        ASSERT_EQ(m_jvm.Init(std::string(SUITE_JAVA_DIR).append("/launcherprobe.jar").c_str(), false), 1);
    }

    void TearDown() override { JVM::SetOutput(nullptr, nullptr, nullptr); }

    static std::string TextOf(const CEdit& edit)
    {
        CString text;
        edit.GetWindowText(text);
        return std::string(text);
    }

    CWnd m_parent;
    CEdit m_status;
    CEdit m_error;
    JVM m_jvm;
};

TEST_F(JvmLauncherTest, ReportsGoToTheEditsByKind)
{
    EXPECT_EQ(m_jvm.Init("ignored.jar", false), 1); // started already
    // The digit before the colon picks the kind and the rest is the text. The null ends the list
    // and is not passed on as an argument.
    const char* values[] = {"1:bad input", "2:working", "3:dropped", "4:the result", nullptr};
    m_jvm.Execute("standin/launcher/LauncherProbe", "run", "([Ljava/lang/String;)V", true, 0, values);
    EXPECT_EQ(TextOf(m_error), "bad input\r\n");
    // Kind 4 without a results file goes to the status edit; kind 3 nowhere.
    EXPECT_EQ(TextOf(m_status), "working\r\nthe result\r\n");
}

TEST_F(JvmLauncherTest, ResultsGoToTheResultsFileWithoutLineEnd)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/jvm-results.txt";
    {
        CFile results(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        JVM::SetOutput(&m_status, &m_error, &results);
        const char* values[] = {"4:first", "4:second", nullptr};
        m_jvm.Execute("standin/launcher/LauncherProbe", "run", "([Ljava/lang/String;)V", true, 0, values);
        // Takes the file out of the outputs while it still exists; the block's end destroys it,
        // and the static output would otherwise keep a dangling pointer.
        JVM::SetOutput(&m_status, &m_error, nullptr);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The two reports follow each other directly, whereas a report to an edit is given a "\r\n".
    EXPECT_EQ(text.str(), "firstsecond");
    EXPECT_EQ(TextOf(m_status), "");
}

TEST_F(JvmLauncherTest, AnEmptyArrayAndTheCallbacksAnswers)
{
    // A list holding nothing but its end gives a String[] of length 0.
    const char* none[] = {nullptr};
    m_jvm.Execute("standin/launcher/LauncherProbe", "run", "([Ljava/lang/String;)V", true, 0, none);
    EXPECT_EQ(TextOf(m_status), "0 arguments, ui 1, abort 1\r\n");
}

TEST_F(JvmLauncherTest, MissingClassesMethodsAndJavaExceptionsAreReportedNotThrown)
{
    // A missing class is reported to the error edit, a missing method to the status edit, so the
    // two checks read different edits.
    m_jvm.Execute("standin/launcher/NoSuchProbe", "run", "([Ljava/lang/String;)V", true, 0, nullptr);
    EXPECT_EQ(TextOf(m_error), "Class 'standin/launcher/NoSuchProbe' is not found\r\n");
    m_jvm.Execute("standin/launcher/LauncherProbe", "walk", "([Ljava/lang/String;)V", true, 0, nullptr);
    EXPECT_EQ(TextOf(m_status), "Failed to load method 'walk with signature: '([Ljava/lang/String;)V'\r\n");
    m_jvm.Execute("standin/launcher/LauncherProbe", "fail", "([Ljava/lang/String;)V", true, 0, nullptr);
    EXPECT_FALSE(m_jvm.PopException()); // printed and cleared already
}

TEST_F(JvmLauncherTest, ObjectWrapperLoadsMethodsByName)
{
    JNIEnv* env = ztSysdesk::attachCurrentThread();
    {
        // The inner block destroys the wrappers before the thread is detached, because a JNIEnv
        // may not be used after that.
        CJniObject object;
        object = env;
        object.CreateObjForClass("java/lang/StringBuilder");
        ASSERT_NE(static_cast<jobject>(object), nullptr);
        // The result is a running number starting at 1: loading the same method again gives 2, and
        // 0 means not found.
        EXPECT_EQ(object.LoadMethod("length", "()I"), 1u);
        EXPECT_EQ(object.LoadMethod("length", "()I"), 2u);
        EXPECT_EQ(object.LoadMethod("noSuchMethod", "()V"), 0u);
        // A failed JNI method lookup leaves a Java exception pending, so LoadMethod has to clear
        // it before further JNI calls.
        EXPECT_FALSE(env->ExceptionCheck());

        CJniString text(env, "caf\xc3\xa9");
        EXPECT_EQ(std::string(static_cast<CString>(text)), "caf\xc3\xa9");
        EXPECT_TRUE(static_cast<CString>(CJniString()).IsEmpty());
    }
    ztSysdesk::detachCurrentThread(env);
}

} // namespace
