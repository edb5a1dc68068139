// The bridge's encryption services through vindel in its own process.
#include "vindeltestutil.h"

#include <srvlink2/ztsysdesksecurity.h>

#include <gtest/gtest.h>

using namespace vindeltest;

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
