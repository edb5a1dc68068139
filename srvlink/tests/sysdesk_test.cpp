// The console bridge against the stand-in console: a real java process
// serving the console over RMI on 127.0.0.1, with projects in a temporary
// copy of fixtures/sysdesk, reached from this process's own Java VM.
#include <srvlink2/ztsysdesk.h>

#include <win/thread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace srvlink2;
namespace fs = std::filesystem;

namespace {

const char kService[] = "SysdeskTest";

// The stand-in console as a child process: commands on its input, answers
// (one line each) on its output; every wait is bounded.
class ConsoleProcess {
public:
    bool Start(const fs::path& root, int port)
    {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return false;
        const std::string classPath =
            std::string(SUITE_JAVA_DIR) + "/dataloom.jar:" + SUITE_JAVA_DIR + "/sysdeskconsole.jar";
        const std::string rootText = root.string();
        const std::string portText = std::to_string(port);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const char* argv[] = {JAVA_EXECUTABLE,
                                  "-Xshare:auto",
                                  "-cp",
                                  classPath.c_str(),
                                  "standin.sysdesk.SysdeskConsole",
                                  rootText.c_str(),
                                  kService,
                                  portText.c_str(),
                                  nullptr};
            execv(JAVA_EXECUTABLE, const_cast<char* const*>(argv));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string ready = ReadLine(30000);
        if (ready.rfind("READY ", 0) != 0)
            return false;
        m_port = std::atoi(ready.c_str() + 6);
        return m_port > 0;
    }

    std::string Command(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return std::string();
        return ReadLine(10000);
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        Command("quit");
        close(m_in);
        close(m_out);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;
                return;
            }
            usleep(50000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    int port() const { return m_port; }

private:
    std::string ReadLine(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const auto newline = m_buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::string();
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::string();
            char chunk[512];
            const ssize_t n = read(m_out, chunk, sizeof(chunk));
            if (n <= 0)
                return std::string();
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_buffer;
};

// The notices that reached the bridge's handler.
struct NoticeLog {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<HWND, std::string>> notices;

    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return notices.size() >= count; });
    }
};

// Runs a call that must fail; the bridge's message (empty when it did not fail).
template <class Call> std::string FailureOf(Call call)
{
    try {
        call();
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        return std::string(static_cast<const char*>(e->getMessage()));
    }
    return std::string();
}

std::string Pid()
{
    return std::to_string(GetCurrentProcessId());
}

HWND TestWindow()
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
}

class SysdeskBridgeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("TMPDIR");
        s_root = fs::path(tmp ? tmp : "/tmp") / ("sysdesk-projects-" + Pid());
        fs::remove_all(s_root);
        fs::copy(fs::path(SRVLINK2_TEST_FIXTURES) / "sysdesk", s_root, fs::copy_options::recursive);
        s_console = new ConsoleProcess;
        ASSERT_TRUE(s_console->Start(s_root, 0));

        ASSERT_TRUE(ztSysdesk::SetSysdeskSetting("RMI_DATALOOM_INSTALL_DIR", SUITE_JAVA_DIR));
        ASSERT_TRUE(ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_NAME", kService));
        ASSERT_TRUE(
            ztSysdesk::SetSysdeskSetting("RMI_SYSDESK_SERVICE_PORT", std::to_string(s_console->port()).c_str()));

        ztSysdesk::SetCallbackWindowProvider([] { return TestWindow(); });
        ztSysdesk::SetNoticeHandler([](HWND hWnd, const CString& text) {
            std::lock_guard<std::mutex> lock(s_notices.mutex);
            s_notices.notices.emplace_back(hWnd, static_cast<const char*>(text));
            s_notices.arrived.notify_all();
        });
        EXPECT_EQ(FailureOf([] {
                      ztSysdesk::init("Bridgetest");
                      ztSysdesk::connect();
                      ztSysdesk::registerCallback();
                  }),
                  "");
    }

    static void TearDownTestSuite()
    {
        ztSysdesk::SetNoticeHandler(nullptr);
        ztSysdesk::SetCallbackWindowProvider(nullptr);
        if (s_console != nullptr)
            s_console->Stop();
        delete s_console;
        s_console = nullptr;
        fs::remove_all(s_root);
    }

    static fs::path s_root;
    static ConsoleProcess* s_console;
    static NoticeLog s_notices;
};

fs::path SysdeskBridgeTest::s_root;
ConsoleProcess* SysdeskBridgeTest::s_console = nullptr;
NoticeLog SysdeskBridgeTest::s_notices;

TEST_F(SysdeskBridgeTest, StartUpTakesTheConsolesTypeCodesAndNamesTheTool)
{
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_MAP, 1);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE, 2);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_BO, 3);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_CONNECTOR, 4);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_GLOBALRELATIONSHIP, 8);
    EXPECT_EQ(std::string(ztSysdesk::getName()), "Bridgetest_" + Pid());
    EXPECT_TRUE(ztSysdesk::isConnected());

    // A second start keeps the VM and renames the tool.
    JavaVM* vm = ztSysdesk::GetJavaVM();
    EXPECT_EQ(FailureOf([] { ztSysdesk::init("Boshaper"); }), "");
    EXPECT_EQ(ztSysdesk::GetJavaVM(), vm);
    EXPECT_EQ(std::string(ztSysdesk::getName()), "Boshaper_" + Pid());

    // An option over the limit fails loudly instead of being cut.
    const CString longPath(std::string(600, 'x').c_str());
    const std::string failure = FailureOf([&] { ztSysdesk::init("Bridgetest", "policy", longPath, "."); });
    EXPECT_EQ(failure.rfind("Creating JVM Failed! Option longer than 511 characters", 0), 0u) << failure;
    EXPECT_EQ(FailureOf([] { ztSysdesk::init("Bridgetest"); }), "");
}

TEST_F(SysdeskBridgeTest, ListsTheConsolesProjectsAndTheirObjects)
{
    int count = -1;
    CString* projects = ztSysdesk::listProjects(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(projects[0]), "Billing");
    EXPECT_EQ(std::string(projects[1]), "Orders");
    ztSysdesk::free(projects, count);

    ZTObject* maps = ztSysdesk::listMaps("Orders", &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(maps[0].getName()), "OrderToInvoice");
    EXPECT_EQ(std::string(maps[0].getLocation()), (s_root / "Orders/maps/OrderToInvoice.xml").string());
    EXPECT_EQ(std::string(maps[1].getName()), "Refund");
    delete[] maps;

    // A project without maps lists none; an object without a file has no location.
    delete[] ztSysdesk::listMaps("Billing", &count);
    EXPECT_EQ(count, 0);
    ZTObject* connectors = ztSysdesk::listConnectors("Billing", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(connectors[0].getName()), "Archive");
    EXPECT_TRUE(connectors[0].getLocation().IsEmpty());
    delete[] connectors;

    CString* names = ztSysdesk::listBONames("Orders", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(names[0]), "Customer");
    ztSysdesk::free(names, count);
    EXPECT_EQ(std::string(ztSysdesk::getObjectLocation("Orders", "Ledger", ztSysdesk::OBJECTTYPE_CONNECTOR)),
              (s_root / "Orders/connectors/Ledger.cfg").string());
}

TEST_F(SysdeskBridgeTest, ReadsADefinitionsAttributesAndVerbs)
{
    int count = -1;
    std::unique_ptr<ZTBusObjAttrData[]> attrs(ztSysdesk::listAttrs("Orders", "Customer", &count));
    ASSERT_EQ(count, 4);
    const ZTBusObjAttrData& id = attrs[0];
    EXPECT_EQ(id.nPos, 0);
    EXPECT_EQ(std::string(*id.strName), "CustomerId");
    EXPECT_EQ(std::string(*id.strType), "String");
    EXPECT_EQ(std::string(*id.strMaxLength), "10");
    EXPECT_EQ(std::string(*id.strAppInfo), "id=CUST_ID");
    EXPECT_EQ(std::string(*id.strComments), "the key");
    EXPECT_FALSE(id.strDefaultValue.has_value());
    EXPECT_TRUE(id.bKey && id.bRequired && id.bSimpleType);
    EXPECT_FALSE(id.bForeignKey);
    // Positions the console leaves at -1 take the index in the list.
    const ZTBusObjAttrData& address = attrs[2];
    EXPECT_EQ(address.nPos, 2);
    EXPECT_EQ(std::string(*address.strTypeVersion), "1.0.0");
    EXPECT_EQ(std::string(*address.strCardinality), "n");
    EXPECT_EQ(std::string(*address.strRelationship), "Containment");
    EXPECT_FALSE(address.bSimpleType);
    EXPECT_EQ(attrs[3].nPos, 3);
    EXPECT_TRUE(attrs[3].bForeignKey);
    EXPECT_EQ(std::string(*attrs[3].strDefaultValue), "5");

    std::unique_ptr<ZTBusObjVerbData[]> verbs(ztSysdesk::listVerbs("Orders", "Customer", &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(*verbs[0].strScenario), "NewCustomer");
    EXPECT_EQ(std::string(*verbs[1].strName), "Delete");
    EXPECT_FALSE(verbs[1].strScenario.has_value());
    EXPECT_FALSE(verbs[1].strAppInfo.has_value());
    EXPECT_TRUE(verbs[1].bSubscribedEvents);
    EXPECT_EQ(std::string(ztSysdesk::getAppSpecificInfo("Orders", "Customer")), "table=CUSTOMER");
}

TEST_F(SysdeskBridgeTest, AJavaExceptionArrivesWithItsTextAndLeavesNothingPending)
{
    EXPECT_EQ(FailureOf([] {
                  int count = 0;
                  delete[] ztSysdesk::listMaps("Nowhere", &count);
              }),
              "java.lang.IllegalArgumentException: no project named 'Nowhere'");
    int count = 0;
    EXPECT_EQ(FailureOf([&] { delete[] ztSysdesk::listAttrs("Orders", "Ghost", &count); }),
              "java.lang.IllegalArgumentException: no business object named 'Ghost'");
    EXPECT_EQ(count, 0);
    ztSysdesk::free(ztSysdesk::listProjects(&count), count);
    EXPECT_EQ(count, 2);
}

TEST_F(SysdeskBridgeTest, PassesArgumentsAsTheConsoleExpectsThem)
{
    struct Case {
        int kind;
        const char* expected;
    } cases[] = {{7, "kind 2: code"}, {3, "kind 1: code"}, {0, "kind 1: code"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ztSysdesk::translateToJava("code", c.kind)), c.expected) << c.kind;

    int count = -1;
    CStringArray none;
    CString* signature = ztSysdesk::getMapsWithSignature("Orders", none, none, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(signature[0]), "0 sources");
    ztSysdesk::free(signature, count);
    EXPECT_EQ(ztSysdesk::getAssociatedMaps("Orders", "Customer", none), nullptr);
    CStringArray bos;
    bos.Add("Customer");
    std::unique_ptr<CStringArray> maps(ztSysdesk::getAssociatedMaps("Orders", "Customer", bos));
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(std::string((*maps)[0]), "Customer");

    ztSysdesk::objectModified("Orders", "Refund", ztSysdesk::OBJECTTYPE_MAP);
    const std::string journal = s_console->Command("journal");
    EXPECT_NE(journal.find("objectModified Bridgetest_" + Pid() + " Orders Refund 1"), std::string::npos) << journal;
}

TEST_F(SysdeskBridgeTest, ANoticeFromTheConsoleReachesTheNoticeHandler)
{
    std::size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(s_notices.mutex);
        before = s_notices.notices.size();
    }
    EXPECT_EQ(s_console->Command("notify M Orders Refund 1"), "NOTIFIED 1");
    ASSERT_TRUE(s_notices.WaitFor(before + 1));
    std::lock_guard<std::mutex> lock(s_notices.mutex);
    EXPECT_EQ(s_notices.notices[before].first, TestWindow());
    EXPECT_EQ(s_notices.notices[before].second, ":M -jOrders -oRefund -t1");
}

TEST_F(SysdeskBridgeTest, SettingsLiveUnderTheConnectionKey)
{
    EXPECT_TRUE(ztSysdesk::GetSysdeskSetting("NoSuchValue").IsEmpty());
    ASSERT_TRUE(ztSysdesk::SetSysdeskSetting("Probe", "42"));
    EXPECT_EQ(std::string(ztSysdesk::GetSysdeskSetting("Probe")), "42");
}

// Last: stops the console and starts it again on the same port.
TEST_F(SysdeskBridgeTest, WithTheConsoleDownCallsFailAfterOneReconnectWhichRegistersTheWindowAgain)
{
    const int port = s_console->port();
    s_console->Stop();
    EXPECT_FALSE(ztSysdesk::isConnected());

    ztSysdesk::setDebug(true);
    testing::internal::CaptureStdout();
    const std::string failure = FailureOf([] {
        int count = 0;
        ztSysdesk::listProjects(&count);
    });
    const std::string trace = testing::internal::GetCapturedStdout();
    ztSysdesk::setDebug(false);
    EXPECT_EQ(failure, "Connection to Sysdesk failed.. please check if Sysdesk is up & running");
    std::size_t reconnects = 0;
    for (std::size_t at = trace.find("[ztSysdesk.connect()]"); at != std::string::npos;
         at = trace.find("[ztSysdesk.connect()]", at + 1))
        ++reconnects;
    EXPECT_EQ(reconnects, 1u) << trace;

    ASSERT_TRUE(s_console->Start(s_root, port));
    EXPECT_EQ(s_console->Command("registrations").rfind("REGISTERED 0 ", 0), 0u);
    int count = 0;
    EXPECT_EQ(FailureOf([&] { ztSysdesk::free(ztSysdesk::listProjects(&count), count); }), "");
    EXPECT_EQ(count, 2);
    const std::string registrations = s_console->Command("registrations");
    EXPECT_EQ(registrations.rfind("REGISTERED 1 ", 0), 0u) << registrations;
    EXPECT_NE(registrations.find("Bridgetest_" + Pid()), std::string::npos) << registrations;
    EXPECT_TRUE(ztSysdesk::isConnected());
}

} // namespace
