// The single-instance link: the private runtime folder, the first instance
// listening and a later one handing its request over, a socket left behind
// by an ended instance, and the requests a listener refuses (a peer of
// another user id, hostile names).
#include <suiteprogramcore/cinstancelink.h>

#include <srvlink/qvobjtype.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using suite::CInstanceLink;

// A fresh runtime folder for the test, named by XDG_RUNTIME_DIR.
class InstanceLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Short: a socket's path has room for about a hundred bytes.
        static int s_nRun = 0;
        m_root = fs::path("/tmp") / ("cwlink-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nRun));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        ::setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
        ASSERT_TRUE(CInstanceLink::PrepareRuntimeFolder("connwright", m_folder));
        m_path = CInstanceLink::SocketPath(m_folder);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Every request's text lands in m_received.
    std::function<void(unsigned short)> Receiver()
    {
        return [this](unsigned short nAtom) {
            CString strText;
            const bool bTaken = CInstanceLink::TakeRequest(nAtom, strText);
            std::lock_guard lock(m_mutex);
            m_received.push_back(bTaken ? std::string(strText.GetString()) : std::string("<lost>"));
        };
    }
    // Listens as the first instance.
    void Listen(CInstanceLink& link)
    {
        ASSERT_EQ(link.Open(m_path), CInstanceLink::Role::Primary);
        ASSERT_TRUE(link.StartListening(Receiver()));
    }
    // Sends until an instance takes the request, bounded.
    bool SendWhileTakingOver(const CString& strText)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (CInstanceLink::SendRequest(m_path, strText))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::vector<std::string> Received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    fs::path m_root;
    std::string m_folder;
    std::string m_path;
    std::mutex m_mutex;
    std::vector<std::string> m_received;
};

TEST_F(InstanceLinkTest, RuntimeFolderIsPrivateToTheUser)
{
    struct stat info {};
    ASSERT_EQ(::lstat(m_folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(fs::path(m_path).parent_path(), fs::path(m_folder));

    // A folder others may enter, or a link in its place, is refused.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    std::string strFolder;
    std::string strError;
    EXPECT_FALSE(CInstanceLink::PrepareRuntimeFolder("connwright", strFolder, &strError));
    EXPECT_FALSE(strError.empty());
    fs::remove_all(m_folder);
    fs::create_directories(m_root / "elsewhere");
    fs::create_directory_symlink(m_root / "elsewhere", m_folder);
    EXPECT_FALSE(CInstanceLink::PrepareRuntimeFolder("connwright", strFolder));
}

TEST_F(InstanceLinkTest, SecondStartHandsItsRequestToTheFirst)
{
    CInstanceLink first(QVOBJ_CONNECTOR);
    Listen(first);
    CInstanceLink second(QVOBJ_CONNECTOR);
    EXPECT_EQ(second.Open(m_path), CInstanceLink::Role::Secondary);
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(CInstanceLink::SendRequest(m_path, "P\nnew\n"));
    EXPECT_TRUE(CInstanceLink::SendRequest(m_path, "P\nopen\nOrders"));
    // Without a project only the window comes up: accepted, nothing opened.
    EXPECT_TRUE(CInstanceLink::SendRequest(m_path, "\nopen\n"));
    EXPECT_EQ(Received(), (std::vector<std::string>{"P\nnew\n", "P\nopen\nOrders", "\nopen\n"}));

    // Closed: the socket is gone, and the next start is the first again.
    first.Close();
    EXPECT_FALSE(fs::exists(m_path));
    EXPECT_FALSE(CInstanceLink::SendRequest(m_path, "P\nnew\n"));
    EXPECT_EQ(second.Open(m_path), CInstanceLink::Role::Primary);
}

TEST_F(InstanceLinkTest, SocketOfAnEndedInstanceIsReplaced)
{
    // A socket bound and left without a listener, as a killed instance leaves it.
    const int nFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
    ASSERT_EQ(::bind(nFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(nFd);
    ASSERT_TRUE(fs::exists(m_path));

    CInstanceLink link(QVOBJ_CONNECTOR);
    Listen(link);
    EXPECT_TRUE(CInstanceLink::SendRequest(m_path, "P\nnew\n"));
    EXPECT_EQ(Received().size(), 1u);
}

TEST_F(InstanceLinkTest, PeerOfAnotherUserIdIsRefused)
{
    EXPECT_TRUE(CInstanceLink::IsPeerAllowed(1000, 1000));
    EXPECT_FALSE(CInstanceLink::IsPeerAllowed(1001, 1000));
    EXPECT_FALSE(CInstanceLink::IsPeerAllowed(0, 1000));

    // The listener compares the peer's id with another id than its own:
    // this process is then a peer of another user.
    CInstanceLink link(QVOBJ_CONNECTOR);
    link.m_ownUid = ::getuid() + 1;
    Listen(link);
    EXPECT_FALSE(CInstanceLink::SendRequest(m_path, "P\nnew\n"));
    EXPECT_TRUE(Received().empty());
}

TEST_F(InstanceLinkTest, HostileRequestsAreRefusedAndNothingIsKept)
{
    CInstanceLink link(QVOBJ_CONNECTOR);
    Listen(link);
    const char* const hostile[] = {"../../etc\nnew\n", "P\nopen\n../x", "P;touch x\nnew\n", "P\nopen\nA B",
                                   "no line feed"};
    for (const char* pszText : hostile) {
        SCOPED_TRACE(pszText);
        EXPECT_FALSE(CInstanceLink::SendRequest(m_path, pszText));
    }
    // Bytes beyond the longest request are not read as one.
    EXPECT_FALSE(CInstanceLink::SendRequest(m_path, CString("P\nopen\n") + CString('A', 400)));
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(CInstanceLink::SendRequest(m_path, "P\nnew\n"));
    EXPECT_EQ(Received().size(), 1u);
}

// When the running instance ends, an instance that runs on its own takes
// its place (the quicker of two), and the next takes over from that one.
TEST_F(InstanceLinkTest, WaitingInstanceTakesOverWhenTheRunningOneEnds)
{
    CInstanceLink first(QVOBJ_CONNECTOR);
    Listen(first);
    CInstanceLink second(QVOBJ_CONNECTOR);
    CInstanceLink third(QVOBJ_CONNECTOR);
    ASSERT_EQ(second.Open(m_path), CInstanceLink::Role::Secondary);
    ASSERT_EQ(third.Open(m_path), CInstanceLink::Role::Secondary);
    ASSERT_TRUE(second.StartStandby(Receiver()));
    ASSERT_TRUE(third.StartStandby(Receiver()));
    EXPECT_FALSE(second.StartListening(Receiver()));

    first.Close();
    ASSERT_TRUE(SendWhileTakingOver("P\nnew\n"));
    EXPECT_NE(second.IsListening(), third.IsListening());
    CInstanceLink& winner = second.IsListening() ? second : third;
    CInstanceLink& waiting = second.IsListening() ? third : second;

    winner.Close();
    ASSERT_TRUE(SendWhileTakingOver("P\nopen\nOrders"));
    EXPECT_TRUE(waiting.IsListening());
    EXPECT_EQ(Received(), (std::vector<std::string>{"P\nnew\n", "P\nopen\nOrders"}));
    waiting.Close();
    EXPECT_FALSE(fs::exists(m_path));
}

} // namespace
