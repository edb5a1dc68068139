// The help-author right: from the signed-on user's own registered record,
// its role compared without case; no record, or another role, gives none.
#include <suiteapp/csuiteapp.h>

#include <utils/winregistry.h>
#include <utils/ztutilwinregistry.h>

#include <gtest/gtest.h>

using suite::CSuiteApp;

TEST(SuiteHelpAuthor, FollowsTheUsersOwnRecord)
{
    CZTUtilWinRegistry common;
    common.UpdateUser("alice", "pw");
    common.UpdateUser("admin", "pw");
    CWinRegistry raw("Orrisant", "Common");
    ASSERT_TRUE(raw.WriteProfileStringA("RegUsers\\alice", "Role", "taxkin"));
    ASSERT_TRUE(raw.WriteProfileStringA("RegUsers\\admin", "Role", "Designer"));
    EXPECT_TRUE(CSuiteApp::IsHelpAuthorUser("alice"));
    EXPECT_FALSE(CSuiteApp::IsHelpAuthorUser("admin"));
    EXPECT_FALSE(CSuiteApp::IsHelpAuthorUser("nobody"));
    EXPECT_FALSE(CSuiteApp::IsHelpAuthorUser(""));

    // The signed-on user is the one whose record counts.
    const CString strMe = CSuiteApp::SignedOnUser();
    ASSERT_FALSE(strMe.IsEmpty());
    common.UpdateUser(strMe, "pw");
    ASSERT_TRUE(raw.WriteProfileStringA(CString("RegUsers\\") + strMe, "Role", "TAXKIN"));
    EXPECT_TRUE(CSuiteApp::IsHelpAuthorUser(strMe));
}
