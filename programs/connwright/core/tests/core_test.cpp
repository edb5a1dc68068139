// Connwright's vocabulary, command line and saved-file names.
#include <connwrightcore/ccommandline.h>
#include <connwrightcore/connvocab.h>
#include <connwrightcore/savefilenames.h>

#include <srvlink2/crzconnectorxml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using connwright::CCommandLine;
using srvlink2::CRZConnectorXML;

// The editor's rename table is the connector document's: every old name,
// in any case, gives its new name, and a new name is not renamed again.
TEST(ConnwrightVocabulary, RenameTableIsTheConnectorDocumentsOwn)
{
    ASSERT_EQ(connwright::kJmsRenameCount, 6u);
    for (const connwright::ConnRenameRow& row : connwright::kJmsRenameTable) {
        SCOPED_TRACE(row.pszOldName);
        EXPECT_EQ(CRZConnectorXML::needNameChange(row.pszOldName), row.pszNewName);
        CString strLower = row.pszOldName;
        strLower.MakeLower();
        EXPECT_EQ(CRZConnectorXML::needNameChange(strLower), row.pszNewName);
        EXPECT_TRUE(CRZConnectorXML::needNameChange(row.pszNewName).IsEmpty());
        for (const char* pszExtra : row.pszExtra)
            EXPECT_STREQ(pszExtra, "");
    }
    EXPECT_EQ(CRZConnectorXML::needNameChange("queuemanagerpassword"), "jms.Password");
    EXPECT_EQ(CRZConnectorXML::needNameChange("jms.BrokerName"), "jms.MessageBrokerName");
    EXPECT_EQ(CRZConnectorXML::needNameChange("QueueManager"), "jms.MessageBrokerName");
}

TEST(ConnwrightVocabulary, BrokerKindsFollowTheDocumentsBrokerTypes)
{
    EXPECT_STREQ(connwright::BrokerName(CRZConnectorXML::HBX_BROKER), "HBX");
    EXPECT_STREQ(connwright::BrokerName(CRZConnectorXML::TORNIX_BROKER), "Tornix");
    EXPECT_STREQ(connwright::BrokerName(CRZConnectorXML::HALVEX_BROKER), "Halvex");
    EXPECT_STREQ(connwright::BrokerName(3), "");
    EXPECT_STREQ(connwright::kTransactionLevels[2], connwright::CONN_BEST_EFFORT);
}

// A switch Connwright does not know is named, so the program refuses it with
// its usage instead of starting.
TEST(ConnwrightCommandLine, UnknownSwitchesAreNamed)
{
    struct Case {
        std::vector<const char*> args;
        const char* unknown;
    };
    const Case cases[] = {
        {{"connwright", "-jP", "-n"}, ""},
        {{"connwright", "-JP", "-OOrders", "--help"}, ""},
        {{"connwright", "-Embedding", "file.cfg", "-"}, ""},
        {{"connwright", "-jP", "-x"}, "-x"},
        {{"connwright", "--bogus"}, "--bogus"},
        {{"connwright", "-nope", "-q"}, "-q"},
        // The suite's switches, as every program takes them.
        {{"connwright", "-jP", "--password-fd", "3", "-sSRV", "-uU"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommandLine::UnknownSwitch(static_cast<int>(c.args.size()), c.args.data()), CString(c.unknown))
            << c.args.back();
}

TEST(ConnwrightCommandLine, SwitchesInEitherCaseWithTheirValues)
{
    struct Case {
        std::vector<CString> args;
        const char* pszProject;
        bool bNew;
        const char* pszObject;
    };
    const Case cases[] = {
        {{"connwright"}, "", false, ""},
        {{"connwright", "-jP1", "-n"}, "P1", true, ""},
        {{"connwright", "/JP1", "/OOrders"}, "P1", false, "Orders"},
        {{"connwright", "-oOrders"}, "", false, "Orders"},
        {{"connwright", "-N", "-jP", "-oX"}, "P", true, "X"},
        {{"connwright", "-x", "file.cfg"}, "", false, ""},
        {{"connwright", "-jP1", "--password-fd", "3", "-n"}, "P1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1].GetString() : "none");
        CCommandLine cmd;
        AfxParseCommandLine(cmd, c.args);
        EXPECT_EQ(cmd.m_strProject, c.pszProject);
        EXPECT_EQ(cmd.m_bNew, c.bNew);
        EXPECT_EQ(cmd.m_strObject, c.pszObject);
    }
}

// Connectors that would share a file: the one without a file of its own
// (or the earlier one, when the later has its own) gets its broker's suffix;
// every broker kind has one and no connector is left out.
TEST(ConnwrightSaveAll, SharedFileNamesGetTheBrokerSuffixAndNoneIsDropped)
{
    using connwright::SaveFileEntry;
    struct Case {
        const char* pszWhat;
        std::vector<SaveFileEntry> entries;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {"two unsaved of one name", {{"Orders", 0, ""}, {"Orders", 1, ""}}, {"D/Orders.cfg", "D/Orders_Tornix.cfg"}},
        {"all three brokers",
         {{"Orders", 0, ""}, {"Orders", 1, ""}, {"Orders", 2, ""}},
         {"D/Orders.cfg", "D/Orders_Tornix.cfg", "D/Orders_Halvex.cfg"}},
        {"the later has its own file",
         {{"Orders", 1, ""}, {"Orders", 0, "D/Orders.cfg"}},
         {"D/Orders_Tornix.cfg", "D/Orders.cfg"}},
        {"own files elsewhere", {{"Orders", 0, "/x/a.cfg"}, {"Orders", 1, ""}}, {"/x/a.cfg", "D/Orders.cfg"}},
        {"a suffixed name taken too",
         {{"Orders", 1, "D/Orders_Tornix.cfg"}, {"Orders", 0, ""}, {"Orders", 1, ""}},
         {"D/Orders_Tornix.cfg", "D/Orders.cfg", "D/Orders_Tornix_2.cfg"}},
        {"no extension", {{"A", 0, "D/conn"}, {"B", 2, "D/conn"}}, {"D/conn_HBX", "D/conn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const std::vector<CString> names = connwright::ProposeSaveFileNames(c.entries, "D");
        ASSERT_EQ(names.size(), c.names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], c.names[i]) << i;
    }
}

} // namespace
