// The bridge's encryption services through vindel in its own process.
#include "vindeltestutil.h"

#include <srvlink2/ztsysdesk.h>
#include <srvlink2/ztsysdesksecurity.h>

#include <utils/utilfunc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

using namespace vindeltest;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;

class VindelEncryption : public ::testing::Test {
protected:
    // Starts unregistered: the first call registers vindel by itself.
    static void SetUpTestSuite() { RunVindel({"--UnregServer"}); }
    void TearDown() override { EXPECT_TRUE(WaitForServerEnd()); }
};

TEST_F(VindelEncryption, ValuesRoundTripWithTheKeyOfTheProvider)
{
    CString key;
    ASSERT_TRUE(ZtSysdeskSecurity::GenKey(key));
    EXPECT_FALSE(key.IsEmpty());
    // The missing class was registered by the bridge, with vindel's absolute path.
    EXPECT_EQ(CoLocalServerPath(CLSID_SecurityProvider)[0], '/');

    const char* values[] = {
        "secret",
        "",
        "Grüße aus Köln: 10 € — 東京 𝄞",
        "a longer value, with ; separators = and \"quotes\" and a trailing blank ",
    };
    for (const char* value : values) {
        CString sealed;
        ASSERT_TRUE(ZtSysdeskSecurity::getEncrypt(value, key, sealed)) << value;
        EXPECT_NE(std::string(sealed), std::string(value));
        CString opened;
        ASSERT_TRUE(ZtSysdeskSecurity::getDecrypt(sealed, key, opened)) << value;
        EXPECT_STREQ(opened, value);
    }
}

TEST_F(VindelEncryption, KeysAreFreshAndTheWrongKeyOrAChangedValueFails)
{
    CString key1, key2;
    ASSERT_TRUE(ZtSysdeskSecurity::GenKey(key1));
    ASSERT_TRUE(ZtSysdeskSecurity::GenKey(key2));
    EXPECT_NE(std::string(key1), std::string(key2));

    CString sealed;
    ASSERT_TRUE(ZtSysdeskSecurity::getEncrypt("password value", key1, sealed));
    CString second;
    ASSERT_TRUE(ZtSysdeskSecurity::getEncrypt("password value", key1, second));
    EXPECT_NE(std::string(sealed), std::string(second)); // a fresh nonce each time

    CString result = "untouched";
    EXPECT_FALSE(ZtSysdeskSecurity::getDecrypt(sealed, key2, result));
    EXPECT_STREQ(result, "untouched");

    std::string changed(sealed);
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ZtSysdeskSecurity::getDecrypt(changed.c_str(), key1, result));
    EXPECT_STREQ(result, "untouched");

    // The provider refuses an empty key.
    EXPECT_FALSE(ZtSysdeskSecurity::getEncrypt("value", "", result));
    EXPECT_FALSE(ZtSysdeskSecurity::getDecrypt(sealed, "", result));
    EXPECT_STREQ(result, "untouched");
}

TEST_F(VindelEncryption, TheBridgesServicesUseTheProviderWithoutAJavaVm)
{
    CString key;
    ASSERT_TRUE(ztSysdesk::GenKey(key));
    CString sealed;
    ASSERT_TRUE(ztSysdesk::getEncrypt("Grüße, 10 €", key, sealed));
    CString opened;
    ASSERT_TRUE(ztSysdesk::getDecrypt(sealed, key, opened));
    EXPECT_STREQ(opened, "Grüße, 10 €");
    EXPECT_EQ(ztSysdesk::GetJavaVM(), nullptr) << "the provider path starts no VM here";
    // Each provider key is fresh (the Java fallback's key is kept instead).
    CString other;
    ASSERT_TRUE(ztSysdesk::GenKey(other));
    EXPECT_NE(std::string(other), std::string(key));
}

// The Java fallback, in a process where no provider can be had: its ctest
// entry (VindelFallbackTests) gives it a registry store that cannot be
// written, so vindel cannot register itself. Its own process, since it
// starts this process's one Java VM.
class SysdeskJavaFallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("VINDEL_TEST_NO_PROVIDER") == nullptr)
            GTEST_SKIP() << "runs as VindelFallbackTests";
        // The tools configuration file lives in the shared program folder:
        // keep what was there and put it back afterwards.
        m_cfg = CUtilFunc::GetToolsConfigureFilePath().GetString();
        if (std::filesystem::exists(m_cfg)) {
            std::ifstream in(m_cfg, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            m_saved = text.str();
        }
        std::filesystem::remove(m_cfg);
    }
    void TearDown() override
    {
        if (m_cfg.empty())
            return;
        if (m_saved)
            std::ofstream(m_cfg, std::ios::binary | std::ios::trunc) << *m_saved;
        else
            std::filesystem::remove(m_cfg);
    }

    std::string m_cfg;
    std::optional<std::string> m_saved;
};

TEST_F(SysdeskJavaFallback, RoundTripsOnceInitSecurityRanAndKeepsItsOneKey)
{
    // No provider, no fallback yet: every service fails, results untouched.
    CString key = "untouched";
    EXPECT_FALSE(ztSysdesk::GenKey(key));
    EXPECT_STREQ(key, "untouched");
    EXPECT_TRUE(CoLocalServerPath(CLSID_SecurityProvider).empty()) << "no provider is registered";
    CString result = "untouched";
    EXPECT_FALSE(ztSysdesk::getEncrypt("value", "a2V5", result));
    EXPECT_FALSE(ztSysdesk::getDecrypt("value", "a2V5", result));
    EXPECT_STREQ(result, "untouched");

    // A missing [jarpath] entry: false, and no VM is started.
    const std::string jar = std::string(std::getenv("SUITE_TEST_BIN")) + "/qvencrypt.jar";
    ASSERT_NE(CUtilFunc::SetToolsCfgProperty("jarpath", ztSysdesk::ZT_ORRISANT_CLASSPATH, jar.c_str()), 0);
    ASSERT_NE(CUtilFunc::SetToolsCfgProperty("jarpath", ztSysdesk::ZT_VELTRANEJCEFW_CLASSPATH, jar.c_str()), 0);
    EXPECT_FALSE(ztSysdesk::init_Security("Connwright"));
    EXPECT_EQ(ztSysdesk::GetJavaVM(), nullptr);

    // A class path over the VM's option limit fails loudly, never cut.
    const std::string longJar = "/" + std::string(600, 'j') + ".jar";
    ASSERT_NE(CUtilFunc::SetToolsCfgProperty("jarpath", ztSysdesk::ZT_VELTRANEJCEPROVIDER_CLASSPATH, longJar.c_str()),
              0);
    std::string failure;
    try {
        ztSysdesk::init_Security("Connwright");
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        failure = e->getMessage().GetString();
    }
    EXPECT_EQ(failure.rfind("Creating JVM Failed! Option longer than 511 characters", 0), 0u) << failure;
    EXPECT_EQ(ztSysdesk::GetJavaVM(), nullptr);

    ASSERT_NE(CUtilFunc::SetToolsCfgProperty("jarpath", ztSysdesk::ZT_VELTRANEJCEPROVIDER_CLASSPATH, jar.c_str()), 0);
    try {
        ASSERT_TRUE(ztSysdesk::init_Security("Connwright"));
    } catch (ZtCommsException* e) {
        std::unique_ptr<ZtCommsException> owned(e);
        FAIL() << e->getMessage().GetString();
    }
    EXPECT_NE(ztSysdesk::GetJavaVM(), nullptr);
    EXPECT_FALSE(ztSysdesk::IsStarted()) << "no console classes outside a project installation";

    ASSERT_TRUE(ztSysdesk::GenKey(key));
    EXPECT_FALSE(key.IsEmpty());
    CString again;
    ASSERT_TRUE(ztSysdesk::GenKey(again));
    EXPECT_STREQ(again, key) << "the fallback keeps its first key";

    const char* values[] = {"secret", "", "Grüße aus Köln: 10 € — 東京"};
    for (const char* value : values) {
        CString sealed;
        ASSERT_TRUE(ztSysdesk::getEncrypt(value, key, sealed)) << value;
        EXPECT_NE(std::string(sealed), std::string(value));
        CString opened;
        ASSERT_TRUE(ztSysdesk::getDecrypt(sealed, key, opened)) << value;
        EXPECT_STREQ(opened, value);
    }

    // An empty key fails on the fallback path, leaving the result as it was.
    result = "untouched";
    EXPECT_FALSE(ztSysdesk::getEncrypt("value", "", result));
    EXPECT_FALSE(ztSysdesk::getDecrypt("value", "", result));
    EXPECT_STREQ(result, "untouched");
}
