// The COM layer with vindel as the local server: the socket folder's rights,
// the server's end when its client lets go, and the creation rules.
#include "vindeltestutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vindeltest;

class VindelLocalServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RunVindel({"--RegServer"}), 0);
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        ::chmod(ComSocketFolderPath().c_str(), 0700);
        CoUninitialize();
        EXPECT_TRUE(WaitForServerEnd());
    }

    ISecurityProvider* Create(HRESULT* result = nullptr)
    {
        void* p = nullptr;
        const HRESULT hr =
            CoCreateInstance(CLSID_SecurityProvider, nullptr, CLSCTX_LOCAL_SERVER, IID_ISecurityProvider, &p);
        if (result)
            *result = hr;
        return static_cast<ISecurityProvider*>(p);
    }
};

TEST_F(VindelLocalServer, TheSocketLiesInAPrivateFolderAndTheServerEndsWhenReleased)
{
    ISecurityProvider* provider = Create();
    ASSERT_NE(provider, nullptr);
    long lastError = -1;
    EXPECT_EQ(provider->GetLastError(&lastError), S_OK);
    EXPECT_EQ(lastError, 0); // the Java side started

    struct stat folder {};
    ASSERT_EQ(::lstat(ComSocketFolderPath().c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    struct stat socket {};
    ASSERT_EQ(::lstat(ComSocketPath(CLSID_SecurityProvider).c_str(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));

    // A second client shares the server; it runs until both let go.
    ISecurityProvider* second = Create();
    ASSERT_NE(second, nullptr);
    provider->Release();
    EXPECT_FALSE(WaitForServerEnd(std::chrono::milliseconds(300)));
    BSTR key = nullptr;
    EXPECT_EQ(second->GenerateKey(&key), S_OK);
    EXPECT_GT(SysStringLen(key), 0u);
    SysFreeString(key);
    second->Release();
    EXPECT_TRUE(WaitForServerEnd());
}

TEST_F(VindelLocalServer, AFolderWithLooserRightsIsRefused)
{
    ASSERT_TRUE(ComPrepareSocketFolder().empty());
    ASSERT_EQ(::chmod(ComSocketFolderPath().c_str(), 0755), 0);
    EXPECT_FALSE(ComPrepareSocketFolder().empty());

    // The server refuses to start, and clients refuse to connect.
    EXPECT_EQ(RunVindel({"-Embedding"}), 2);
    HRESULT hr = S_OK;
    EXPECT_EQ(Create(&hr), nullptr);
    EXPECT_EQ(hr, E_ACCESSDENIED);

    ASSERT_EQ(::chmod(ComSocketFolderPath().c_str(), 0700), 0);
    ISecurityProvider* provider = Create(&hr);
    ASSERT_NE(provider, nullptr) << std::hex << hr;
    provider->Release();
}

TEST_F(VindelLocalServer, CreationRules)
{
    // A class whose program is not given by an absolute path is never started.
    const GUID other = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
    const std::string key = "CLSID\\" + GuidToString(other) + "\\LocalServer32";
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, "vindel", 7), ERROR_SUCCESS);
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_LOCAL_SERVER, IID_ISecurityProvider, &p), CO_E_APPNOTFOUND);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(other)).c_str());

    // Only local servers, no aggregation, an interface that has a proxy.
    EXPECT_EQ(CoCreateInstance(CLSID_SecurityProvider, nullptr, CLSCTX_INPROC_SERVER, IID_ISecurityProvider, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_SecurityProvider, nullptr, CLSCTX_LOCAL_SERVER, other, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    // Without CoInitialize in the calling thread nothing is created.
    HRESULT hr = S_OK;
    std::thread([&] {
        void* q = nullptr;
        hr = CoCreateInstance(CLSID_SecurityProvider, nullptr, CLSCTX_LOCAL_SERVER, IID_ISecurityProvider, &q);
    }).join();
    EXPECT_EQ(hr, CO_E_NOTINITIALIZED);

    GUID parsed{};
    ASSERT_TRUE(GuidFromString("{2b868032-b334-473f-9351-079dd9f71d8c}", parsed));
    EXPECT_EQ(parsed, CLSID_SecurityProvider);
    EXPECT_FALSE(GuidFromString("2B868032-B334-473F-9351-079DD9F71D8C", parsed));
}
