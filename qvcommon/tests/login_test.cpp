// The login dialog against a registry fixture and the simulated server.
#include "qvtestutil.h"
#include "simharness.h"

#include <qvcommon2/clogin.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <srvlink2/crzserver.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cbutton.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

namespace {

// SetUp registers this user with this password, and the last test gives the simulated server the
// same pair. The two must agree, because that test never types a password: it logs on with the one
// the dialog took from the registry.
constexpr const char* kUser = "operator";
constexpr const char* kLoginPassword = "s3cret pass";

// What the dialog's controls display at one moment, copied out so that it can be compared after
// the dialog has closed. The -1 in remember equals neither BST_UNCHECKED (0) nor BST_CHECKED (1),
// so a copy that was never filled fails a comparison with either.
struct Shown {
    CString server, user, password;
    int remember = -1;
};

// Reads the controls themselves, so it has to run inside a script step, while DoModal still has
// the dialog open.
Shown ShownIn(CWnd& dialog)
{
    Shown s;
    s.server = qvtest::TextOf(dialog, IDC_LOGIN_SERVER);
    s.user = qvtest::TextOf(dialog, IDC_LOGIN_USER);
    s.password = qvtest::TextOf(dialog, IDC_LOGIN_PASSWORD);
    s.remember = static_cast<CButton*>(dialog.GetDlgItem(IDC_LOGIN_REMEMBER))->GetCheck();
    return s;
}

// Two registered servers and users; the last login was the guest's on alpha.
class LoginTest : public testing::Test {
protected:
    // The recent login is the guest's, not kUser's, so a test that selects kUser really changes
    // the user and, with it, the password.
    void SetUp() override
    {
        CZTUtilWinRegistry registry;
        registry.UpdateServer("alpha");
        registry.UpdateServer(simharness::servers().serverName().c_str());
        registry.UpdateUser(kUser, kLoginPassword);
        registry.UpdateUser("guest", "guest pw");
        registry.SetRecentLoginInfo(true, "alpha", "guest", "guest pw");
    }
    // Runs after tests that accepted a login too, and so after the dialog itself may have written
    // to the registry.
    void TearDown() override
    {
        CZTUtilWinRegistry registry;
        registry.DeleteServer("alpha");
        registry.DeleteServer(simharness::servers().serverName().c_str());
        registry.DeleteUser(kUser);
        registry.SetRecentLoginInfo(false, "", "guest", "");
    }
};

// Takes one copy before and one after the selection: the password goes from "guest pw" to the one
// registered for kUser without being typed.
TEST_F(LoginTest, RestoresTheLastLoginAndSelectingAUserFillsItsPassword)
{
    Shown opened, selected;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) { opened = ShownIn(d); })
        .SelectString(IDC_LOGIN_USER, kUser)
        .Do([&](CWnd& d) { selected = ShownIn(d); })
        .Press(IDCANCEL);
    // The script has to be complete before DoModal, which returns only when the dialog has been
    // closed by the scripted Cancel.
    CLogin login;
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_EQ(opened.server, CString("alpha"));
    EXPECT_EQ(opened.user, CString("guest"));
    EXPECT_EQ(opened.password, CString("guest pw"));
    EXPECT_EQ(opened.remember, BST_CHECKED);
    EXPECT_EQ(selected.password, CString(kLoginPassword));
    // Cancel changes nothing in the registry, and the dialog keeps no password.
    bool remember = false;
    CString server, user, password;
    // kUser was selected when Cancel was pressed, so finding the guest here shows that the
    // selection alone was not stored.
    CZTUtilWinRegistry().GetRecentLoginInfo(remember, server, user, password);
    EXPECT_EQ(user, CString("guest"));
    EXPECT_TRUE(login.m_strPassword.IsEmpty());
}

// Checks the forgetting twice: in the registry's entry for the user, and in what a second dialog
// shows when it opens.
TEST_F(LoginTest, RememberOffForgetsTheUserAndTheNextOpeningIsEmpty)
{
    Shown next;
    CModalScript script;
    // The blanks around the server are deliberate input: "  alpha " has to come back as "alpha" in
    // m_strServer.
    script.NextDialog()
        .SetText(IDC_LOGIN_SERVER, "  alpha ")
        .SelectString(IDC_LOGIN_USER, kUser)
        .Check(IDC_LOGIN_REMEMBER, 0)
        .Press(IDOK);
    // Queued before the first dialog opens; scripted dialogs are served in the order in which they
    // open, so this one belongs to the second CLogin.
    script.NextDialog().Do([&](CWnd& d) { next = ShownIn(d); }).Press(IDCANCEL);
    CLogin first;
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.m_strServer, CString("alpha"));
    EXPECT_EQ(first.m_strUser, CString(kUser));
    EXPECT_EQ(first.m_strPassword, CString(kLoginPassword));
    EXPECT_FALSE(first.m_bRemember);
    // Only the stored password is gone; the first dialog's m_strPassword still holds it for the
    // caller to log on with.
    EXPECT_TRUE(CZTUtilWinRegistry().GetUserInfo(kUser).m_strPassword.IsEmpty());

    CLogin second;
    second.DoModal();
    EXPECT_TRUE(next.server.IsEmpty());
    EXPECT_TRUE(next.user.IsEmpty());
    EXPECT_TRUE(next.password.IsEmpty());
    EXPECT_EQ(next.remember, BST_UNCHECKED);
}

// OK is pressed three times and only the third closes the dialog. At the first press both fields
// are blank, yet one box appears, the server's; the second press has a server and gets the user's.
TEST_F(LoginTest, ABlankServerOrUserIsRefusedWithItsMessageAndTheDialogStaysOpen)
{
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_LOGIN_SERVER, "   ")
        .SetText(IDC_LOGIN_USER, "")
        .Press(IDOK) // the server is looked at first
        .SetText(IDC_LOGIN_SERVER, "alpha")
        .SetText(IDC_LOGIN_USER, "  ")
        .Press(IDOK)
        .SetText(IDC_LOGIN_USER, "guest")
        .SetText(IDC_LOGIN_PASSWORD, "") // the password may be empty
        .Press(IDOK);
    CLogin login;
    EXPECT_EQ(login.DoModal(), IDOK);
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QvLoadString(IDS_LOGIN_NO_SERVER));
    EXPECT_EQ(boxes[1].text, QvLoadString(IDS_LOGIN_NO_USER));
    // The comparison above would also hold if the text were missing from the resources and both
    // sides were empty; this rules that out.
    EXPECT_FALSE(boxes[0].text.IsEmpty());
    EXPECT_EQ(login.m_strUser, CString("guest"));
    EXPECT_TRUE(login.m_strPassword.IsEmpty());
}

// A server given to the constructor is shown without its blanks, in a disabled field and with the
// browse button hidden. One of blanks only counts as not given: the field shows the recent "alpha"
// and stays editable. SetUp does not register "beta", so a fixed server needs no registry entry.
TEST_F(LoginTest, AFixedServerIsTrimmedAndCannotBeChanged)
{
    struct Case {
        const char* given;
        const char* shown;
        bool fixed;
    };
    for (const Case& c : {Case{"  beta  ", "beta", true}, Case{"   ", "alpha", false}}) {
        Shown shown;
        bool enabled = true, browseVisible = true;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& d) {
                shown = ShownIn(d);
                enabled = d.GetDlgItem(IDC_LOGIN_SERVER)->IsWindowEnabled() != FALSE;
                browseVisible = d.GetDlgItem(IDC_LOGIN_BROWSE)->IsWindowVisible() != FALSE;
            })
            .Press(IDCANCEL);
        CLogin login(c.given);
        login.DoModal();
        EXPECT_EQ(shown.server, CString(c.shown)) << c.given;
        EXPECT_EQ(enabled, !c.fixed) << c.given;
        EXPECT_EQ(browseVisible, !c.fixed) << c.given;
    }
}

TEST_F(LoginTest, TheAcceptedLoginLogsOnToTheSimulatedServer)
{
    // The server must know the account before connect is called below.
    simharness::servers().control()->setAccount(kUser, kLoginPassword);
    CModalScript script;
    script.NextDialog()
        .SetText(IDC_LOGIN_SERVER, simharness::servers().serverName().c_str())
        .SelectString(IDC_LOGIN_USER, kUser)
        .Press(IDOK);
    CLogin login;
    ASSERT_EQ(login.DoModal(), IDOK);
    srvlink2::CRZServer server(login.m_strServer);
    EXPECT_EQ(server.connect(login.m_strUser, login.m_strPassword), 1);
    EXPECT_EQ(server.is_connected(), 1);
    server.disconnect();
    EXPECT_TRUE(script.GetBoxes().empty());
}

} // namespace
