// Deploying a map before a test run, with the stand-in console (which
// keeps the project "Shop" and journals its calls) and the simulated
// server (which the deploy login logs on to) in one program: what the login
// dialog is offered, what is saved, compiled and deployed for each kind of
// map, Cancel and a refused log-on doing nothing; the password reaching the
// console's deploy without ever being written (output, trace lines, files).
#include "simharness.h"
#include "../testhost_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <blockwright/cacteditorsession.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::DeployLogin;
using simharness::control;
namespace fs = std::filesystem;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "Dep10y-s3cret";

// The login dialog as the test scripts it: what it was offered (without
// the password), then the texts and options typed, or Cancel.
class CDeployHost : public mapwrighttest::CTestHost {
public:
    bool IsVerboseTrace() override { return true; }
    bool RunDeployLogin(DeployLogin& login) override
    {
        ++m_nLogins;
        m_offered = login;
        m_offered.m_strPassword.Empty();
        if (!m_bLoginOk)
            return false;
        login.m_strServer = m_strServer;
        login.m_strUser = kUser;
        login.m_strPassword = m_strPassword;
        return true;
    }

    bool m_bLoginOk = true;
    CString m_strServer;
    CString m_strPassword = kPassword;
    int m_nLogins = 0;
    DeployLogin m_offered;
};

// The console's journal entries, in order.
std::vector<std::string> Entries(const std::string& journal)
{
    std::vector<std::string> entries;
    std::string text = journal.rfind("JOURNAL ", 0) == 0 ? journal.substr(8) : std::string();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        entries.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

std::string Digest(const char* pszText)
{
    return QCryptographicHash::hash(QByteArray(pszText), QCryptographicHash::Sha256).toHex().toStdString();
}

// Every file under the folder whose bytes hold the text.
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& text)
{
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

class DeployTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleTest::SetUpTestSuite();
        s_host = new CDeployHost;
    }
    static void TearDownTestSuite()
    {
        delete s_host;
        s_host = nullptr;
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        s_host->m_lines.clear();
        s_host->m_nLogins = 0;
        s_host->m_bLoginOk = true;
        s_host->m_strServer = simharness::servers().serverName().c_str();
        s_host->m_strPassword = kPassword;
        s_host->m_server.SetNativeMode(false);
        s_host->m_server.SetSysdeskProject("Shop");
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        // Blockwright's editing session as Mapwright runs it (saving
        // validates the map, which saves the open code fragments first).
        ASSERT_TRUE(m_dir.isValid());
        const fs::path folder = m_dir.path().toStdString();
        fs::create_directories(folder / "bin");
        blockwright::SetModuleFolder((folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (folder / "state").string().c_str(), 1);
        fs::remove_all(s_root / "activities");
        fs::remove_all(s_root / "plugins");
        fs::create_directories(s_root / "activities");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", s_root / "activities" / "client_template.xml");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "plugins", s_root / "plugins");
        ASSERT_TRUE(blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_MAPWRIGHT));
    }
    void TearDown() override
    {
        m_doc.reset();
        blockwright::CActEditorSession::ExitSession();
        blockwright::SetModuleFolder("");
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        RestoreProject("Shop");
    }

    // An open map of the project "Shop" (Order -> Invoice), saved there and
    // then either changed (a further source) or compiled.
    void OpenProjectMap(const char* pszName, bool bModified)
    {
        m_doc->m_mapDocument.CreateNew(pszName);
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        m_doc->m_strProjectName = "Shop";
        m_doc->m_bNeedsSaveAs = false;
        CString strVar;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strVar, false));
        ASSERT_TRUE(m_doc->SaveMap(false)) << ::testing::PrintToString(s_host->m_lines);
        if (bModified)
            ASSERT_TRUE(m_doc->AddBusObj("Customer", mapwright::ROLE_SOURCE, strVar, false));
        else
            ASSERT_TRUE(m_doc->CompileMap(true));
        ASSERT_EQ(m_doc->IsModified() != FALSE, bModified);
        s_console->Command("forget");
        s_host->m_lines.clear();
    }

    static std::string MapFile(const char* pszName)
    {
        std::ifstream in(s_root / "Shop" / "maps" / (std::string(pszName) + ".xml"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::vector<std::string> Journal() { return Entries(s_console->Command("journal")); }

    // The index of the first journal entry of that call naming the map
    // (its project and name side by side); -1 when none.
    static int IndexOf(const std::vector<std::string>& journal, const std::string& call, const std::string& map)
    {
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (journal[i].rfind(call + " ", 0) == 0 && (journal[i] + " ").find(" " + map + " ") != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    // The password is in none of the output and trace lines, the console's
    // journal, or the files of this test program (its settings, its
    // temporary folder, the console's projects).
    void ExpectPasswordNowhere()
    {
        for (const std::string& line : s_host->m_lines)
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(s_console->Command("journal").find(kPassword), std::string::npos);
        for (const char* pszVariable : {"XDG_CONFIG_HOME", "TMPDIR"}) {
            if (const char* pszFolder = std::getenv(pszVariable)) {
                EXPECT_EQ(FilesHolding(pszFolder, kPassword), std::vector<std::string>()) << pszVariable;
            }
        }
        EXPECT_EQ(FilesHolding(s_root, kPassword), std::vector<std::string>());
    }

    static inline CDeployHost* s_host = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<CMapwrightDoc> m_doc;
    CMessageBoxScript m_boxes;
};

// What the dialog is offered and what is saved, compiled and deployed, by
// where the map lives and whether it changed: a changed project map is
// saved, compiled and deployed with the dialog's server, user and
// password; an unchanged compiled one is deployed only; a server map only
// logs on.
TEST_F(DeployTest, EachKindOfMapIsSavedCompiledAndDeployedAsItNeeds)
{
    struct Row {
        const char* pszName;
        int nOrigin;
        bool bModified;
        bool bFirstOffered, bFirstEnabled, bSecondOffered, bSecondEnabled;
        bool bSaved, bCompiled, bDeployed;
    };
    const std::vector<Row> rows = {
        {"Shipping", mapwright::ORIGIN_PROJECT, true, true, false, true, true, true, true, true},
        {"Billing", mapwright::ORIGIN_PROJECT, false, true, true, true, true, false, false, true},
        {"Orders", mapwright::ORIGIN_SERVER, false, false, false, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        OpenProjectMap(row.pszName, row.bModified);
        m_doc->m_nMapOrigin = row.nOrigin;
        tarnlink::CServerDM::GetServerDM()->Disconnect();

        EXPECT_TRUE(m_doc->DeployForTest());
        EXPECT_EQ(s_host->m_nLogins, 1);
        s_host->m_nLogins = 0;
        const DeployLogin& offered = s_host->m_offered;
        EXPECT_EQ(offered.m_bFirst, row.bFirstOffered);
        EXPECT_EQ(offered.m_bFirstEnabled, row.bFirstEnabled);
        EXPECT_EQ(offered.m_bSecond, row.bSecondOffered);
        EXPECT_EQ(offered.m_bSecondEnabled, row.bSecondEnabled);
        EXPECT_TRUE(s_host->m_server.IsServerConnected()); // logged on with the dialog's texts
        EXPECT_EQ(s_host->m_server.GetUserName(), kUser);

        const std::vector<std::string> journal = Journal();
        const std::string strMap = std::string("Shop ") + row.pszName;
        const int nSaved = IndexOf(journal, "objectModified", strMap);
        const int nCompiled = IndexOf(journal, "compileMap", strMap);
        const int nDeployed = IndexOf(journal, "deployMap", strMap);
        EXPECT_EQ(nSaved >= 0, row.bSaved) << ::testing::PrintToString(journal);
        EXPECT_EQ(nCompiled >= 0, row.bCompiled) << ::testing::PrintToString(journal);
        EXPECT_EQ(nDeployed >= 0, row.bDeployed) << ::testing::PrintToString(journal);
        if (row.bSaved && row.bCompiled) {
            EXPECT_LT(nSaved, nCompiled);
        }
        if (row.bDeployed && nDeployed >= 0) {
            EXPECT_LT(nCompiled, nDeployed);
            // The dialog's server, user and password, and both options on.
            EXPECT_EQ(journal[static_cast<std::size_t>(nDeployed)],
                      "deployMap " + strMap + " " + simharness::servers().serverName() + " " + kUser +
                          " true true password-sha256 " + Digest(kPassword));
            EXPECT_FALSE(m_doc->IsModified());
        }
        if (row.nOrigin == mapwright::ORIGIN_PROJECT) {
            EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                                    [](const std::string& entry) { return entry.rfind("deployMap", 0) == 0; }),
                      1);
        }
        ExpectPasswordNowhere();
        EXPECT_EQ(m_boxes.GetCount(), 0);
        RestoreProject("Shop");
    }
}

// Cancel in the login dialog does nothing: no log-on, nothing saved,
// compiled or deployed, no message; the map stays changed.
TEST_F(DeployTest, CancelDoesNothing)
{
    OpenProjectMap("Shipping", true);
    const std::string savedBefore = MapFile("Shipping");
    ASSERT_FALSE(savedBefore.empty());
    s_host->m_bLoginOk = false;
    EXPECT_FALSE(m_doc->DeployForTest());
    EXPECT_EQ(s_host->m_nLogins, 1);
    EXPECT_EQ(Journal(), std::vector<std::string>());
    EXPECT_FALSE(s_host->m_server.IsServerConnected());
    EXPECT_EQ(simharness::callCount("IgetRepositorySession"), 0);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(MapFile("Shipping"), savedBefore);
    EXPECT_EQ(s_host->m_lines, std::vector<std::string>());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A log-on the server refuses says so in the output window and goes no
// further: nothing saved, compiled or deployed; the password is not shown.
TEST_F(DeployTest, ARefusedLogOnSaysSoAndDeploysNothing)
{
    OpenProjectMap("Shipping", true);
    s_host->m_strPassword = "not-the-password";
    EXPECT_FALSE(m_doc->DeployForTest());
    EXPECT_EQ(Journal(), std::vector<std::string>());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_NE(std::find(s_host->m_lines.begin(), s_host->m_lines.end(),
                        "Mapwright could not log on to the integration server."),
              s_host->m_lines.end())
        << ::testing::PrintToString(s_host->m_lines);
    for (const std::string& line : s_host->m_lines)
        EXPECT_EQ(line.find("not-the-password"), std::string::npos) << line;
    ExpectPasswordNowhere();
}

} // namespace
