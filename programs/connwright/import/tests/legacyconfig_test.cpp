// The older configuration file: the fixture with an encrypted value, an
// install id, properties renamed for the JMS transport, supported business
// objects and logging read into a document and saved as XML that reloads
// equal; decryption that works, fails or cannot reach the service; the
// install id kept per file; a cached document read twice; the section rules
// as a table; the kinds of file and the entries around the import.
#include "importtest_p.h"

#include "connwrightimportres.h"

#include <functional>
#include <vector>

using namespace importtest;
using connwright::CLegacyConnectorFile;
using srvlink2::CRZConnectorXML;
using testsupport::StandInCipher;

namespace {

class LegacyConfigTest : public ImportTest {};

bool NoBoxShows(const CMessageBoxScript& boxes, const char* pszText)
{
    for (const MessageBoxRequest& box : boxes.GetBoxes())
        if (box.text.Find(pszText) >= 0)
            return false;
    return true;
}

TEST_F(LegacyConfigTest, FixtureIsReadWithRenamedAndDecryptedProperties)
{
    CMessageBoxScript boxes;
    auto doc = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(Fixture("legacy/orders.cfg").c_str(), doc.get()));

    EXPECT_STREQ(doc->GetConnectorName(), "Orders");
    EXPECT_EQ(doc->GetBrokerType(), srvlink2::HBX_BROKER);
    EXPECT_STREQ(doc->version(), "3.1.0");
    // Renamed for the JMS transport, decrypted with the file's install id.
    EXPECT_EQ(StdValue(*doc, "jms.MessageBrokerName"), "QM.ORDERS");
    EXPECT_EQ(StdValue(*doc, "jms.NumConcurrentRequests"), "10");
    EXPECT_EQ(StdValue(*doc, "jms.UserName"), "orders");
    EXPECT_EQ(StdValue(*doc, "jms.Password"), "secret");
    EXPECT_TRUE(doc->FindStdProperty("jms.Password")->IsEncrypted());
    EXPECT_EQ(StdValue(*doc, "AdminQueueName"), "admin");
    EXPECT_TRUE(doc->FindStdProperty("AdminQueueName")->IsEncrypted());
    EXPECT_EQ(StdValue(*doc, "DeliveryTransport"), "JMS");
    EXPECT_EQ(StdValue(*doc, "BrokerType"), "HBX");
    EXPECT_EQ(StdValue(*doc, "ApplicationName"), "Orders");
    // The agent's own standard property and unknown keys are the
    // connector's; the line after the one without "=" is still read.
    EXPECT_EQ(StdValue(*doc, "PollFrequency"), "");
    EXPECT_EQ(CountApp(*doc, "PollFrequency"), 1);
    EXPECT_STREQ(doc->FindAppProperty("PollFrequency")->GetValue(), "2000");
    EXPECT_STREQ(doc->FindAppProperty("OrderSystemHost")->GetValue(), "orders.example.org");
    ASSERT_NE(doc->FindAppProperty("RetryCount"), nullptr);
    EXPECT_EQ(doc->FindAppProperty("RetryCount")->GetMultipleValues().GetSize(), 1);
    ASSERT_EQ(doc->GetConnectorComments().GetSize(), 1);
    EXPECT_STREQ(doc->GetConnectorComments()[0], "# the order system's agent");

    const std::string described = Describe(*doc);
    EXPECT_NE(described.find("hbx: Order/0 Customer/1\n"), std::string::npos) << described;
    EXPECT_NE(described.find("maps: Customer->CustomerMap|ZtMap|1 Order->OrderToGeneric|ZtMap|1\n"), std::string::npos)
        << described;
    EXPECT_NE(described.find(":4 [Call Triggered Requests 1-5] [Event Triggered Requests 2-6]"), std::string::npos)
        << described;
    EXPECT_EQ(doc->GetLogging()->sizeUnit, "K");
    EXPECT_NE(described.find("logging=/var/log/orders.log|01|10|5|0\n"), std::string::npos) << described;
    EXPECT_NE(described.find("tracing=/var/log/orders.trc|11|0|0|1\n"), std::string::npos) << described;
    ASSERT_EQ(doc->GetLoggingComments().GetSize(), 1);

    EXPECT_STREQ(doc->GetMessaging()->type, "MQ");
    EXPECT_STREQ(doc->GetMessaging()->hostName, "mqhost");
    EXPECT_STREQ(doc->GetMessaging()->port, "1414");
    EXPECT_STREQ(
        doc->GetMessagingText(),
        "[MESSAGING]\r\nMESSAGING_TYPE=MQ\r\nHOST_NAME=mqhost\r\nPORT=1414\r\nEXTRA_KEY=kept in the text only\r\n");
    EXPECT_NE(described.find("handlers:\n  MimeType='text/xml'\n  DHClass='com.example.XmlHandler'\nhbx"),
              std::string::npos)
        << described;

    // One warning, for the line without "=", shown in one box that never
    // holds the key.
    ASSERT_EQ(m_importer.GetWarnings().GetSize(), 1);
    EXPECT_NE(m_importer.GetWarnings()[0].Find("Line 17"), -1) << m_importer.GetWarnings()[0].str();
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].type & MB_ICONWARNING, 0u);
    EXPECT_TRUE(NoBoxShows(boxes, "IID-7"));
    EXPECT_STREQ(doc->GetInstallID(), "IID-7");
}

TEST_F(LegacyConfigTest, SavedAsXmlReloadsEqual)
{
    CMessageBoxScript boxes;
    auto doc = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(Fixture("legacy/orders.cfg").c_str(), doc.get()));
    CString xml((m_dir + "/Orders.cfg").c_str());
    ASSERT_TRUE(doc->SaveConnectorXML(xml, true));
    const std::string text = ReadText(xml.str());
    // Written encrypted again under the file's install id.
    EXPECT_NE(text.find(StandInCipher::Seal("secret", "IID-7").str()), std::string::npos);
    EXPECT_EQ(text.find(">secret<"), std::string::npos);

    auto reloaded = NewDoc();
    ASSERT_TRUE(reloaded->LoadConnectorXML(xml));
    EXPECT_EQ(Describe(*reloaded), Describe(*doc));
    EXPECT_EQ(boxes.GetCount(), 1); // the import's warning only
}

// Decrypting a "*=" value: the value and whether it stays as written.
TEST_F(LegacyConfigTest, DecryptionOutcomes)
{
    struct Case {
        const char* name;
        const char* configSection;
        StandInCipher::Outcome outcome;
        const char* value;
        int warnings;
        bool errorBox;
    };
    const std::string sealed = StandInCipher::Seal("s3cret", "IID-9").str();
    const Case cases[] = {
        {"decrypted", "[CONFIGURATION_FILE]\nINSTALLID=IID-9\n", StandInCipher::Works, "s3cret", 0, false},
        {"wrong key", "[CONFIGURATION_FILE]\nINSTALLID=IID-1\n", StandInCipher::Works, sealed.c_str(), 1, false},
        {"refused", "[CONFIGURATION_FILE]\nINSTALLID=IID-9\n", StandInCipher::Fails, sealed.c_str(), 1, false},
        {"no service", "[CONFIGURATION_FILE]\nINSTALLID=IID-9\n", StandInCipher::Throws, sealed.c_str(), 0, true},
        {"no install id", "", StandInCipher::Works, sealed.c_str(), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageBoxScript boxes;
        m_cipher.m_decrypt = c.outcome;
        const CString path = Write("crypt.cfg", std::string(c.configSection) +
                                                    "[ConnectorAgent Pay]\nGatewayPassword*=" + sealed + "\n");
        auto doc = NewDoc();
        ASSERT_TRUE(m_importer.ReadConfigFile(path, doc.get()));
        QvProperty* p = doc->FindAppProperty("GatewayPassword");
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetValue(), c.value);
        EXPECT_TRUE(p->IsEncrypted());
        EXPECT_EQ(m_importer.GetWarnings().GetSize(), c.warnings);
        bool bErrorBox = false;
        for (const MessageBoxRequest& box : boxes.GetBoxes())
            bErrorBox |= (box.type & MB_ICONERROR) != 0 && box.text.Find("the provider is not running") >= 0;
        EXPECT_EQ(bErrorBox, c.errorBox);
        EXPECT_TRUE(NoBoxShows(boxes, "IID-"));

        // Saved: a value kept as written is written as written, never
        // encrypted a second time; a decrypted one is encrypted again.
        m_cipher.m_decrypt = StandInCipher::Works;
        CString xml((m_dir + "/crypt.xml").c_str());
        ASSERT_TRUE(doc->SaveConnectorXML(xml, true));
        const std::string text = ReadText(xml.str());
        EXPECT_EQ(text.find("sealed(sealed("), std::string::npos);
        if (std::string(c.value) == sealed)
            EXPECT_NE(text.find(">" + sealed + "<"), std::string::npos);
        else
            EXPECT_EQ(text.find(">s3cret<"), std::string::npos);
    }
}

TEST_F(LegacyConfigTest, InstallIdDecryptsOnlyItsOwnFile)
{
    CMessageBoxScript boxes;
    auto first = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(Fixture("legacy/orders.cfg").c_str(), first.get()));
    // The second file has no install id of its own: the first file's key,
    // which would open the value, is not used for it.
    const std::string sealed = StandInCipher::Seal("hidden", "IID-7").str();
    const CString path = Write("second.cfg", "[ConnectorAgent Second]\nToken*=" + sealed + "\n");
    auto second = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(path, second.get()));
    EXPECT_STREQ(second->FindAppProperty("Token")->GetValue(), sealed.c_str());
    EXPECT_TRUE(second->GetInstallID().IsEmpty());
    EXPECT_EQ(m_importer.GetWarnings().GetSize(), 1);
}

TEST_F(LegacyConfigTest, CachedDocumentReadTwiceHoldsItsPropertiesOnce)
{
    CMessageBoxScript boxes;
    auto doc = NewDoc();
    CRZConnectorXML* pDoc = doc.get();
    const CString path = Fixture("legacy/orders.cfg").c_str();
    ASSERT_TRUE(m_importer.LoadConnectorFile(path, pDoc));
    const std::string once = Describe(*doc);
    const INT_PTR nComments = doc->GetConnectorComments().GetSize();
    const CString messaging = doc->GetMessagingText();
    ASSERT_TRUE(m_importer.LoadConnectorFile(path, pDoc));
    EXPECT_EQ(pDoc, doc.get());
    EXPECT_EQ(Describe(*doc), once);
    EXPECT_EQ(CountApp(*doc, "OrderSystemHost"), 1);
    EXPECT_EQ(doc->GetConnectorComments().GetSize(), nComments);
    EXPECT_EQ(doc->GetMessagingText(), messaging);
}

// The rules of the sections, one small file each.
TEST_F(LegacyConfigTest, SectionRules)
{
    struct Case {
        const char* name;
        const char* text;
        bool result;
        std::function<void(CRZConnectorXML&)> check;
    };
    const std::vector<Case> cases = {
        {"only the configuration section", "[CONFIGURATION_FILE]\nVersion=3.0\n", true,
         [](CRZConnectorXML& d) {
             EXPECT_TRUE(d.GetConnectorName().IsEmpty());
             EXPECT_STREQ(d.version(), "3.0");
         }},
        {"header without a name", "[ConnectorAgent]\nA=1\n", true,
         [](CRZConnectorXML& d) { EXPECT_STREQ(d.GetConnectorName(), "ConnectorAgent"); }},
        {"blank name ends the import", "[ConnectorAgent  ]\nA=1\n[LOGGING]\nNUMBER_OF_ARCHIVE_LOGS=3\n", false,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetAppProperties()->GetCount(), 0);
             EXPECT_EQ(d.GetLogging()->archives, 0);
         }},
        {"renamed key", "[ConnectorAgent C]\nTimeout=30\nconcurrentrequests=10\n", true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(StdValue(d, "SynchronousRequestTimeout"), "30");
             EXPECT_EQ(StdValue(d, "jms.NumConcurrentRequests"), "10");
         }},
        {"message broker transport first",
         "[ConnectorAgent C]\nDeliveryTransport=Tornix-JMS\n"
         "SupportedBusinessObjects=Order=4711\n",
         true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetBrokerType(), srvlink2::TORNIX_BROKER);
             EXPECT_EQ(StdValue(d, "BrokerType"), "Tornix");
             EXPECT_EQ(StdValue(d, "DeliveryTransport"), "JMS");
             ASSERT_EQ(d.GetSupportedBOsBrakko()->GetCount(), 1);
             EXPECT_STREQ(d.GetSupportedBOsBrakko()->GetHead()->msgId, "4711");
             EXPECT_EQ(d.GetSupportedBOs()->GetCount(), 0);
         }},
        {"business objects first",
         "[ConnectorAgent C]\nSupportedBusinessObjects=Order=4711\n"
         "DeliveryTransport=Tornix-JMS\n",
         true,
         [](CRZConnectorXML& d) {
             ASSERT_EQ(d.GetSupportedBOs()->GetCount(), 1);
             EXPECT_EQ(d.GetSupportedBOs()->GetHead()->noMapping, 1);
             EXPECT_EQ(d.GetSupportedBOsBrakko()->GetCount(), 0);
         }},
        {"maps and resource only for the server broker",
         "[ConnectorAgent C]\nDeliveryTransport=Tornix-JMS\nAssociatedMaps=Order=M,ZtMap,TRUE\n"
         "Resource=ParallelProcessDegree=9\n",
         true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetMapps(false)->GetCount(), 0);
             EXPECT_EQ(d.getResValue(0), 1);
         }},
        {"a key twice gives two properties", "[ConnectorAgent C]\nHost=a\nHost=b\n", true,
         [](CRZConnectorXML& d) { EXPECT_EQ(d.GetAppProperties()->GetCount(), 2); }},
        {"unknown section between", "[ConnectorAgent C]\nA=1\n[ELSEWHERE]\nB=2\n[LOGGING]\nNUMBER_OF_ARCHIVE_LOGS=5\n",
         true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetAppProperties()->GetCount(), 1);
             EXPECT_EQ(d.GetLogging()->archives, 5);
         }},
        {"log size without unit and unlimited",
         "[LOGGING]\nMAX_LOG_FILE_SIZE=2048\n[TRACING]\nMAX_TRACE_FILE_SIZE=unlimited\n", true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetLogging()->maxSize, 2048);
             EXPECT_TRUE(d.GetLogging()->sizeUnit.IsEmpty());
             EXPECT_EQ(d.GetTracing()->unlimited, 1);
         }},
        {"standard output then no mirror", "[TRACING]\nTRACE_FILE=STDOUT\nMIRROR_TRACE_TO_STDOUT=FALSE\n", true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetTracing()->toStdout, 1);
             EXPECT_EQ(d.GetTracing()->toFile, 0);
         }},
        {"map not set", "[ConnectorAgent C]\nAssociatedMaps=Order=M,ZtMap,FALSE;=X,ZtMap,TRUE;Item=,ZtMap,TRUE\n", true,
         [](CRZConnectorXML& d) {
             ASSERT_EQ(d.GetMapps(false)->GetCount(), 1);
             srvlink2::NameType entry;
             ASSERT_TRUE(d.GetMapps(false)->Lookup("Order", entry));
             EXPECT_EQ(entry.number, 0);
         }},
        {"empty log file", "[LOGGING]\nLOG_FILE=\n", true,
         [](CRZConnectorXML& d) {
             EXPECT_EQ(d.GetLogging()->toStdout, 0);
             EXPECT_EQ(d.GetLogging()->toFile, 0);
         }},
        {"value holding \"*=\" is no encryption mark", "[ConnectorAgent C]\nFormula=a*=b\n", true,
         [](CRZConnectorXML& d) {
             ASSERT_NE(d.FindAppProperty("Formula"), nullptr);
             EXPECT_STREQ(d.FindAppProperty("Formula")->GetValue(), "a*=b");
             EXPECT_EQ(d.FindAppProperty("Formula")->IsEncrypted(), 0);
         }},
        {"lines before the first header", "Stray=1\n[ConnectorAgent C]\n", true,
         [](CRZConnectorXML& d) { EXPECT_EQ(d.GetAppProperties()->GetCount(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageBoxScript boxes;
        auto doc = NewDoc();
        EXPECT_EQ(m_importer.ReadConfigFile(Write("rules.cfg", c.text), doc.get()), c.result);
        c.check(*doc);
    }
}

TEST_F(LegacyConfigTest, FileKinds)
{
    CMessageBoxScript boxes;
    const CString config = Fixture("legacy/orders.cfg").c_str();
    const CString repos = Fixture("legacy/three.in").c_str();
    const CString single = Write("single.con", "[Connector]\nName=One\n[End]\n");
    const CString bare = Write("bare.txt", "connector\n");
    const CString other = Write("other.txt", "[Something]\nA=1\n");
    struct Case {
        CString path;
        bool config, repos, connector;
    };
    const Case cases[] = {
        {config, true, false, false}, {repos, false, true, true},   {single, false, false, true},
        {bare, false, false, true},   {other, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.str());
        EXPECT_EQ(m_importer.IsConfigFile(c.path), c.config);
        EXPECT_EQ(m_importer.IsReposFile(c.path), c.repos);
        EXPECT_EQ(m_importer.IsConnectorFile(c.path), c.connector);
    }
    EXPECT_EQ(boxes.GetCount(), 0);
    // A file that cannot be opened: the file error, and no kind.
    EXPECT_FALSE(m_importer.IsConfigFile(CString((m_dir + "/missing.cfg").c_str())));
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST_F(LegacyConfigTest, FailuresAroundTheImport)
{
    CMessageBoxScript boxes;
    auto doc = NewDoc();
    CRZConnectorXML* pDoc = doc.get();
    // Missing file: the file error, false.
    EXPECT_FALSE(m_importer.ReadConfigFile(CString((m_dir + "/missing.cfg").c_str()), pDoc));
    ASSERT_EQ(boxes.GetCount(), 1);
    // A file of no known kind: its message, false, the document unchanged.
    const std::string before = Describe(*doc);
    EXPECT_FALSE(m_importer.LoadConnectorFile(Write("other.txt", "[Something]\nA=1\n"), pDoc));
    ASSERT_EQ(boxes.GetCount(), 2);
    EXPECT_EQ(boxes.GetBoxes()[1].text, connwright::ImportString(IDS_LEGACY_UNKNOWN_KIND));
    EXPECT_FALSE(boxes.GetBoxes()[1].text.IsEmpty());
    EXPECT_EQ(Describe(*doc), before);
    EXPECT_EQ(pDoc, doc.get());
}

TEST_F(LegacyConfigTest, LoadConnectorFileReadsEveryKind)
{
    CMessageBoxScript boxes;
    // XML, written by the document itself.
    auto source = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(Fixture("legacy/orders.cfg").c_str(), source.get()));
    CString xml((m_dir + "/orders.xml").c_str());
    ASSERT_TRUE(source->SaveConnectorXML(xml, true));
    auto fromXml = NewDoc();
    CRZConnectorXML* pXml = fromXml.get();
    ASSERT_TRUE(m_importer.LoadConnectorFile(xml, pXml));
    EXPECT_STREQ(fromXml->GetConnectorName(), "Orders");
    // The first connector of a repository file, into a new document.
    CRZConnectorXML* pNew = nullptr;
    ASSERT_TRUE(m_importer.LoadConnectorFile(Fixture("legacy/three.in").c_str(), pNew));
    std::unique_ptr<CRZConnectorXML> made(pNew);
    ASSERT_NE(pNew, nullptr);
    EXPECT_STREQ(pNew->GetConnectorName(), "Orders");
    // A connector block that fails keeps the caller's document its own.
    auto kept = NewDoc();
    CRZConnectorXML* pKept = kept.get();
    EXPECT_FALSE(m_importer.LoadConnectorFile(Write("broken.con", "[Connector]\nName=Cut\n"), pKept));
    EXPECT_EQ(pKept, kept.get());
}

TEST_F(LegacyConfigTest, ApplyNameAndBroker)
{
    const std::pair<srvlink2::_E_BROKER_TYPE, const char*> cases[] = {
        {srvlink2::HBX_BROKER, "HBX"}, {srvlink2::TORNIX_BROKER, "Tornix"}, {srvlink2::HALVEX_BROKER, "Halvex"}};
    for (const auto& [broker, text] : cases) {
        SCOPED_TRACE(text);
        CRZConnectorXML doc("Payments", "", broker, 12);
        EXPECT_TRUE(m_importer.ApplyNameAndBroker(&doc));
        EXPECT_EQ(StdValue(doc, "ApplicationName"), "Payments");
        EXPECT_EQ(StdValue(doc, "BrokerType"), text);
        EXPECT_TRUE(doc.FindStdProperty("ApplicationName")->GetState() & srvlink2::QV_STATE_MODIFIED);
    }
}

} // namespace
