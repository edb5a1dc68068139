// The server finder when the Naming Service cannot be reached: the tools'
// setting points at a port on 127.0.0.1 that refuses connections. The ORB
// of this test program is started for the test and shut down after it.
#include "qvtestutil.h"

#include <qvcommon2/csearchservers.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <idlorb/orb.h>
#include <srvlink2/srvlink2.h>

#include <afx/ccombobox.h>
#include <afx/cmodalscript.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void SetString(HKEY key, const char* name, const std::string& value)
{
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
}

class SearchServersNoNamingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Bound but not listening: a connection to it is refused, and no
        // other program can take the port while the test holds it.
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(m_socket, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &length), 0);
        m_address = "corbaloc::127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/NameService";

        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        SetString(key, "NameService", m_address);
        SetString(key, "CallbackEndPoint", "giop:tcp:127.0.0.1:");
        RegCloseKey(key);
    }

    void TearDown() override
    {
        idlorb::shutdownOrb();
        RegDeleteTreeA(HKEY_CURRENT_USER, idlorb::kSettingsKey);
        if (m_socket >= 0)
            ::close(m_socket);
    }

    int m_socket = -1;
    std::string m_address;
};

TEST_F(SearchServersNoNamingTest, TheFinderSaysTheNamingServiceAtItsAddressCouldNotBeReached)
{
    CString status;
    int listed = -1;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& d) {
            const CString searching = QvLoadString(IDS_FINDER_SEARCHING);
            qvtest::PumpUntil([&] { return qvtest::TextOf(d, IDC_FINDER_STATUS) != searching; });
            status = qvtest::TextOf(d, IDC_FINDER_STATUS);
            listed = static_cast<CComboBox*>(d.GetDlgItem(IDC_FINDER_SERVERS))->GetCount();
        })
        .Press(IDCANCEL);
    CSearchServers finder;
    EXPECT_EQ(finder.DoModal(), IDCANCEL);
    CString expected;
    expected.Format(QvLoadString(IDS_FINDER_NO_NAMING), m_address.c_str());
    EXPECT_EQ(status, expected);
    EXPECT_NE(status.Find(m_address.c_str()), -1);
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(finder.IsSearching());
    EXPECT_EQ(IsOrbBusy(), 0);
}

} // namespace
