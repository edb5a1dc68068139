// The earlier generation's discovery agent client against a stand-in agent
// on 127.0.0.1: a copy of received content in "teo1.txt" only when the
// debug setting asks for it, private to the user and never through a link;
// the listener's boxes with their fixed captions.
#include "../standinagent.h"

#include <srvlink/crzpxkagent.h>
#include <srvlink/crzpxklistener.h>

#include <afx/msgboxscript.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using srvlink2test::StandInAgent;

constexpr const char kEarlierDiscoveryKey[] = "Software\\Orrisant\\Srvlink\\Discovery";

void SetCopySetting(DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, kEarlierDiscoveryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, "KeepContentCopy", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the test in a folder of its own, the process's current folder
// while it lasts.
class EarlierAgent : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_folder = fs::temp_directory_path() / "earlier-agent";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::current_path(m_folder);
        m_stand.content = {{"Customer.xsd", std::string("Hi\0there", 8)}};
        m_agent = std::make_unique<srvlink::CRZPXKAgent>(m_stand.Address());
        ASSERT_EQ(m_agent->Init(), 0u);
    }
    void TearDown() override
    {
        SetCopySetting(0);
        m_agent.reset();
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }
    // Fetches the content; 0 on success, with the bytes at their full length.
    unsigned Fetch()
    {
        CString name;
        unsigned char* data = nullptr;
        unsigned length = 0;
        const unsigned result = m_agent->GetContent(srvlink::CT_BINARY_FILE, 0, name, data, length);
        std::unique_ptr<unsigned char[]> owned(data);
        EXPECT_EQ(length, 8u);
        return result;
    }
    fs::path m_previous;
    fs::path m_folder;
    CMessageBoxScript m_boxes;
    StandInAgent m_stand;
    std::unique_ptr<srvlink::CRZPXKAgent> m_agent;
};

TEST_F(EarlierAgent, ContentIsCopiedToAPrivateFileOnlyWhenTheSettingAsks)
{
    SetCopySetting(0);
    ASSERT_EQ(Fetch(), 0u);
    EXPECT_FALSE(fs::exists("teo1.txt"));

    SetCopySetting(1);
    // A file of that name already there is emptied and made private.
    std::ofstream("teo1.txt") << "an older and much longer copy of something else";
    fs::permissions("teo1.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(Fetch(), 0u);
    // The bytes up to their first zero, then the encoded text as it came.
    EXPECT_EQ(FileText("teo1.txt"), "Hi" + std::string("SGkAdGhlcmU="));
    struct stat st {};
    ASSERT_EQ(::stat("teo1.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(EarlierAgent, ALinkNamedLikeTheCopyIsNotFollowed)
{
    SetCopySetting(1);
    const fs::path target = m_folder / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, "teo1.txt");
    EXPECT_EQ(Fetch(), 0u) << "a copy that cannot be written costs the request nothing";
    EXPECT_EQ(FileText(target), "keep me");
    // Neither does a folder of that name stop the request.
    fs::remove("teo1.txt");
    fs::create_directory("teo1.txt");
    EXPECT_EQ(Fetch(), 0u);
}

TEST_F(EarlierAgent, TheListenersBoxesHaveFixedCaptions)
{
    struct Named : srvlink::IMsgReceiver {
        CString GetAgentName() const override { return "Orders"; }
    } named;
    m_agent->m_pListener->m_pReceiver = &named;
    m_boxes.Answer(IDOK);
    m_agent->m_pListener->sendMsg("Table locked", 0);
    m_boxes.Answer(IDOK);
    m_agent->m_pListener->sendStatusMsg("50% done", 0);
    m_agent->m_pListener->m_pReceiver = nullptr;
    ASSERT_EQ(m_boxes.GetCount(), 2);
    EXPECT_EQ(m_boxes.GetBoxes()[0].caption, "Agent \"Orders\" Notification");
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Table locked");
    EXPECT_EQ(m_boxes.GetBoxes()[1].caption, "Agent \"Orders\" Status");
}

} // namespace
