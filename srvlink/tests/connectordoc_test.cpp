// The connector configuration document: hand-written configuration files
// of the three broker kinds loaded and saved (equal members on reloading,
// identical bytes on saving twice, the fixed section order), refused files
// and failed saves that change nothing, and the rules of its sections:
// supported business objects, map associations, resource, logging and
// tracing, messaging, data handlers and configuration state.
#include "propertymodeltestutil.h"

#include <srvlink2/crzconnectorxml.h>

#include <testsupport/standincipher.h>

#include <afx/msgboxscript.h>
#include <utils/ztdomdocbase.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace srvlink2;
using namespace propertymodeltest;
using testsupport::WithStandInCipher;

namespace {

// The load test expects this text as the install ID of full_server.cfg, and the save test expects
// it inside the sealed values, so the constant, that file and those literals have to change
// together. NoBoxShowsTheKey searches the message boxes for it.
const char kKey[] = "k3y-0f-the-document";

// The name may carry a subfolder: "malformed/empty.cfg" becomes
// Fixture("cfg/malformed/empty.cfg").
std::string Cfg(const std::string& name)
{
    return Fixture("cfg/" + name);
}

// The document with the stand-in cipher, whose failures a test chooses.
class TestDoc : public WithStandInCipher<CRZConnectorXML> {
public:
    // The broker kind given here is only the starting one, since loading a file may change it: a
    // default document that loads message_broker.cfg ends up as TORNIX_BROKER. The state starts
    // from RZ_STATE_BOUND, which is why the load test still expects that bit afterwards.
    explicit TestDoc(_E_BROKER_TYPE broker = HBX_BROKER) : WithStandInCipher("", "", broker, RZ_STATE_BOUND) {}

    bool Load(const std::string& path)
    {
        CString p(path.c_str());
        return LoadConnectorXML(p);
    }
    // The flag goes straight to SaveConnectorXML. The round-trip test saves the message broker
    // file with false and the other two with true, and both saves of one file must use the same
    // flag for the bytes to be comparable.
    bool Save(const std::string& path, bool bServerSections)
    {
        CString p(path.c_str());
        return SaveConnectorXML(p, bServerSections);
    }
};

// Walks the list in its own order and then descends into the children, two blanks deeper per
// level. Order and nesting are thus part of the text: a property that reloads at another place or
// under another parent makes the comparison fail, even with equal values.
void DescribeProperties(std::ostringstream& out, QvPropertyList& list, const std::string& indent)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        // The quotes make blanks and empty texts visible. A value such as "  two blanks before and
        // one after " that lost its last blank would otherwise look the same in the failure
        // output.
        out << indent << p->GetName().str() << " [" << p->GetTypeString().str() << "] ='" << p->GetValue().str()
            << "' visible=" << p->IsVisible() << " enc=" << p->IsEncrypted() << " update=" << p->GetUpdateMethod().str()
            << " values=";
        // The values of a multiple-value property are held apart from GetValue, so they are
        // printed on their own. Three hosts that reload as two show up here even if GetValue is
        // unchanged.
        for (INT_PTR i = 0; i < p->GetMultipleValues().GetSize(); ++i)
            out << "'" << p->GetMultipleValues()[i].GetValue().str() << "'";
        out << " loc=" << p->GetReposController() << p->GetReposAgent() << p->GetLocalConfig() << "\n";
        DescribeProperties(out, p->GetChildren(), indent + "  ");
    }
}

// The table hands out its entries in bucket order, which can differ between two tables with equal
// content. Copying them into a std::map sorts them by key, so that only a real difference in the
// associations changes the text.
void DescribeMaps(std::ostringstream& out, CConnAssocMaps& maps)
{
    std::map<std::string, std::string> sorted;
    for (POSITION pos = maps.GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType value;
        // The call fills key and value and moves pos on; pos becomes null after the last entry,
        // which ends the loop.
        maps.GetNextAssoc(pos, key, value);
        sorted[key.str()] = value.name.str() + "|" + value.type.str() + "|" + std::to_string(value.number);
    }
    for (const auto& [key, value] : sorted)
        out << "  " << key << " -> " << value << "\n";
}

// The file name counts only while output goes to the file: it is written
// only then.
void DescribeLogTrace(std::ostringstream& out, const _S_ConnLogTrace& r)
{
    // Without the "-" two equal records could differ. A new record is named "STDOUT", while one
    // that read "stdout" from a file has an empty name; both write to standard output only, and
    // both give "-|Bytes|10|0|0|0" here.
    out << (r.toFile ? r.fileName.str() : std::string("-")) << "|" << r.sizeUnit.str() << "|" << r.toStdout << r.toFile
        << "|" << r.maxSize << "|" << r.archives << "|" << r.unlimited << "\n";
}

// Every member the file carries, as text (a failed comparison shows where).
std::string Describe(CRZConnectorXML& doc)
{
    // The text serves two kinds of comparison: a document against its reloaded copy, and one
    // document before and after a load that was refused. The state word and the key are part of
    // it, so a load that changed only these is noticed as well.
    std::ostringstream out;
    out << "connector=" << doc.GetConnectorName().str() << " file=" << doc.GetConnFileName().str()
        << " key=" << doc.GetInstallID().str() << " header=" << doc.GetHeaderVersion().str()
        << " broker=" << doc.GetBrokerType() << " state=" << doc.GetState() << "\n";
    out << "std:\n";
    // Each of the three property lists has its own heading, so a property that moved from one list
    // to another is a difference too.
    DescribeProperties(out, *doc.GetStandardProperties(), "  ");
    out << "user:\n";
    DescribeProperties(out, *doc.GetAppProperties(), "  ");
    out << "handlers:\n";
    DescribeProperties(out, *doc.GetDataHandlerProperties(), "  ");
    // The object lists of the three broker kinds are printed whatever the document's own kind is.
    // A record that strays into the list of another kind is therefore seen.
    out << "hbx:";
    for (POSITION pos = doc.GetSupportedBOs()->GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO* r = doc.GetSupportedBOs()->GetNext(pos);
        out << " " << r->name.str() << "/" << r->noMapping;
    }
    out << "\nbrakko:";
    for (POSITION pos = doc.GetSupportedBOsBrakko()->GetHeadPosition(); pos != nullptr;) {
        const _S_ConnBO_Brakko* r = doc.GetSupportedBOsBrakko()->GetNext(pos);
        out << " " << r->name.str() << "/" << r->msgId.str();
    }
    out << "\nhalvex:";
    for (POSITION pos = doc.GetSupportedBOsHalvex()->GetHeadPosition(); pos != nullptr;)
        out << " " << doc.GetSupportedBOsHalvex()->GetNext(pos)->name.str();
    out << "\nmaps:\n";
    DescribeMaps(out, *doc.GetHashAssocMaps());
    const _S_ConnResource& res = *doc.GetResource();
    out << "resource=" << res.name.str() << "|" << res.value;
    for (const _S_ConnAllocation& a : res.allocation)
        out << "|" << a.className.str() << "," << a.tag.str() << "," << a.minimum << "," << a.maximum;
    out << "\nlogging=";
    DescribeLogTrace(out, *doc.GetLogging());
    out << "tracing=";
    DescribeLogTrace(out, *doc.GetTracing());
    const _S_ConnMessaging& m = *doc.GetMessaging();
    out << "messaging=" << m.type.str() << "|" << m.hostName.str() << "|" << m.queueManager.str() << "|"
        << m.clientChannel.str() << "|" << m.port.str() << "\n";
    out << "configured=" << doc.IsConfigured() << " state=" << doc.GetConfigurationState().str() << "\n";
    return out.str();
}

// The names of the sections below "zt:ConnectorConfig" of a saved file.
std::vector<std::string> SectionsOf(const std::string& path)
{
    // Parses the saved file again instead of asking the document, so the answer describes what is
    // really on disk. If the file does not parse or has no element below the root, the list is
    // empty and the caller's check on count or content fails without a crash.
    std::vector<std::string> names;
    DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromFile(path.c_str(), false);
    if (!doc || doc->getDocumentElement() == nullptr)
        return names;
    // Line breaks between the tags are text nodes, so the first child need not be an element. The
    // first element found is taken as the configuration without a look at its name.
    DOM_Node config = doc->getDocumentElement()->getFirstChild();
    while (config != nullptr && config->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        config = config->getNextSibling();
    if (config == nullptr)
        return names;
    // Keeps document order, on which both InSectionOrder and the direct comparison with
    // kSectionOrder depend. Text between the sections is skipped.
    for (DOM_Node c = config->getFirstChild(); c != nullptr; c = c->getNextSibling())
        if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            names.push_back(ZTDOMDocBase::DOMToCString(c->getNodeName()).str());
    return names;
}

// These are the eleven sections a full server file has, in the order in which they are written.
// The list is used in two ways: as the exact expectation for full_server.cfg and as the order that
// files with fewer sections must follow.
const std::vector<std::string> kSectionOrder = {
    "zt:ConfigurationInfo", "zt:header",         "zt:properties",        "zt:supportedBusinessObjects",
    "zt:resources",         "zt:associatedMaps", "zt:LOGGING",           "zt:TRACING",
    "zt:MESSAGING",         "zt:DATAHANDLERS",   "zt:ConfigurationState"};

// Accepts a selection of the sections as long as their order is kept, because the index never goes
// back. "zt:header", "zt:resources" matches at 1 and 4 and passes; the other way round, the search
// for "zt:header" starts at 5, runs to 11 and fails. An unknown name runs to the end as well. An
// empty list passes, so the caller also checks the number of sections.
bool InSectionOrder(const std::vector<std::string>& names)
{
    size_t at = 0;
    for (const std::string& name : names) {
        while (at < kSectionOrder.size() && kSectionOrder[at] != name)
            ++at;
        if (at == kSectionOrder.size())
            return false;
        // Stepping past the match makes a repeated section fail: a second "zt:header" is looked
        // for from index 2 on and not found.
        ++at;
    }
    return true;
}

// Find gives the position of the match, 0 for one at the very start, and -1 for none, hence the
// comparison with >= 0. With no boxes the answer is true, so the caller also asks for at least one
// box.
bool NoBoxShowsTheKey(const CMessageBoxScript& boxes)
{
    for (const MessageBoxRequest& box : boxes.GetBoxes())
        if (box.text.Find(kKey) >= 0 || box.caption.Find(kKey) >= 0)
            return false;
    return true;
}

// A null parent gives null, so the lookup of the parent can stand directly in the argument, as in
// Child(doc.GetStdProperty(...), ...).
QvProperty* Child(QvProperty* parent, const char* name)
{
    return parent != nullptr ? QvProperty::FindPropertyInList(parent->GetChildren(), name) : nullptr;
}

// A minimal configuration file whose "zt:ConnectorConfig" holds body.
std::string WriteConfig(const std::string& dir, const std::string& name, const std::string& body)
{
    // The body goes into the file as it is, so it must be well-formed and already escaped. The
    // prefixes are not declared in this text, and the tests expect such files to load all the
    // same. An existing file of that name is replaced, which the logging test relies on when it
    // reuses log.cfg.
    const std::string path = dir + "/" + name;
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before its path is returned and loaded.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<zt:ContainerConfig><zt:ConnectorConfig>" << body
                        << "</zt:ConnectorConfig></zt:ContainerConfig>\n";
    return path;
}

// Gives each test its own folder for the files it writes. Names such as "bucket1.cfg" therefore
// need to be unique only within one test.
class ConnectorDoc : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the documents of all the tests are
    // created with the installation of the fixtures in place.
    static void SetUpTestSuite() { UseFixtureInstallation(); }
    void SetUp() override { m_dir = MakeTempDir(); }
    // Also runs when an ASSERT has ended a test early, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string m_dir;
};

} // namespace

TEST_F(ConnectorDoc, AFileWithEverySectionLoadsIntoTheMembers)
{
    // Created before the load, so that a box shown during it would be counted. Zero means that
    // this complete file loads without a word to the user.
    CMessageBoxScript boxes;
    TestDoc doc;
    ASSERT_TRUE(doc.Load(Cfg("full_server.cfg")));
    EXPECT_EQ(boxes.GetCount(), 0);

    EXPECT_STREQ(doc.GetConnectorName(), "OrderConnector");
    EXPECT_STREQ(doc.GetConnFileName(), "OrderConnector.cfg");
    EXPECT_STREQ(doc.GetInstallID(), kKey);
    EXPECT_STREQ(doc.GetHeaderVersion(), "4.1.0");                     // stored as read, not compared
    EXPECT_EQ(doc.GetState(), RZ_STATE_BOUND | RZ_STATE_SERVER_BOUND); // loading leaves the word

    // "<REMOTE>" made it a server-broker connector, whatever the file's
    // broker type said; the broker type follows the kind.
    EXPECT_EQ(doc.GetBrokerType(), HBX_BROKER);
    // These values mix what the file says with what loading makes of it: some are kept as read,
    // others are decrypted, replaced or set from the broker kind. The list is walked with an
    // ASSERT on the pointer, because the value is read through it on the next line.
    const struct {
        const char* name;
        const char* value;
    } standard[] = {
        {"BrokerType", "HBX"},       {"AdminQueueName", "admin"}, // decrypted with the file's key
        {"PollEndTime", "HH:MM"},                                 // "none" replaced by its default
        {"PollFrequency", "-1"},                                  // signed number as read
        {"LegacyFlag", "on"},                                     // unknown to the template: kept
        {"DeliveryTransport", "QX"}, {"ContainerManagedEvents", "JMS"},
    };
    for (const auto& c : standard) {
        QvProperty* p = doc.GetStdProperty(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_STREQ(p->GetValue(), c.value) << c.name;
    }
    EXPECT_STREQ(Child(doc.GetStdProperty("TraceSettings"), "TraceLevel")->GetValue(), "3");

    // Index 2 is the last of three values, so this shows that the whole list arrived in its order.
    // The ASSERT on the count has to come first, as the index would be outside the array
    // otherwise.
    QvProperty* hosts = doc.GetAppProperty("Hosts");
    ASSERT_NE(hosts, nullptr);
    ASSERT_EQ(hosts->GetMultipleValues().GetSize(), 3);
    EXPECT_STREQ(hosts->GetMultipleValues()[2].GetValue(), "gamma");
    EXPECT_STREQ(hosts->GetUpdateMethod(), "component restart");
    EXPECT_STREQ(doc.GetAppProperty("Banner")->GetValue(), "  two blanks before and one after ");
    // Signs and units stay part of the text: "-5" and "+512M" come back as they were written and
    // are not turned into numbers.
    EXPECT_STREQ(doc.GetAppProperty("Offset")->GetValue(), "-5");
    EXPECT_STREQ(Child(doc.GetAppProperty("Offset"), "Scale")->GetValue(), "+512M");
    EXPECT_STREQ(doc.GetAppProperty("ApplicationPassword")->GetValue(), "password");

    // The last handler property is encrypted in the file and clear in memory. The round-trip test
    // looks for the same word, ">secret<", to show that it does not reach a saved file.
    ASSERT_EQ(doc.GetDataHandlerProperties()->GetCount(), 2);
    EXPECT_STREQ(doc.GetDataHandlerProperties()->GetTail()->GetValue(), "secret");

    // Set means that no mapping is required: "true" 0, "false" 1, "TRUE" 0.
    const std::vector<std::pair<std::string, int>> bos = {{"Order", 0}, {"Customer", 1}, {"Invoice", 0}};
    // The loop below calls GetNext three times without testing pos, so a shorter list has to stop
    // the test here.
    ASSERT_EQ(doc.GetSupportedBOs()->GetCount(), 3);
    POSITION pos = doc.GetSupportedBOs()->GetHeadPosition();
    for (const auto& [name, flag] : bos) {
        const _S_ConnBO* r = doc.GetSupportedBOs()->GetNext(pos);
        EXPECT_EQ(r->name.str(), name);
        EXPECT_EQ(r->noMapping, flag) << name;
    }

    // One variable serves both lookups, since Lookup overwrites it on success. "<None>" is kept as
    // an ordinary map name, and its number 1 marks it as set; an association with number 0 would
    // not be written on saving.
    NameType map;
    ASSERT_TRUE(doc.GetHashAssocMaps()->Lookup("Order", map));
    EXPECT_STREQ(map.name, "OrderToSalesOrder");
    EXPECT_STREQ(map.type, "ZtMap");
    ASSERT_TRUE(doc.GetHashAssocMaps()->Lookup("Customer", map));
    EXPECT_STREQ(map.name, "<None>");
    EXPECT_EQ(map.number, 1);

    // The first index selects the resource and the second its allocation. There is one resource
    // with two allocations, so 0 is the only valid first index.
    EXPECT_EQ(doc.getResValue(0), 4);
    EXPECT_EQ(doc.getMinAllocValue(0, 0), 1);
    EXPECT_EQ(doc.getMaxAllocValue(0, 1), 6);
    const _S_ConnLogTrace& log = *doc.GetLogging();
    EXPECT_STREQ(log.fileName, "connector.log");
    EXPECT_EQ(log.toFile, 1);
    EXPECT_EQ(log.toStdout, 1);
    EXPECT_EQ(log.maxSize, 5);
    EXPECT_STREQ(log.sizeUnit, "MB");
    EXPECT_EQ(log.archives, 3);
    EXPECT_EQ(doc.GetTracing()->toStdout, 1);
    EXPECT_EQ(doc.GetTracing()->toFile, 0);
    EXPECT_STREQ(doc.GetMessaging()->queueManager, "QM.ORDERS");
    EXPECT_STREQ(doc.GetMessaging()->port, "1414");
    EXPECT_FALSE(doc.IsConfigured());
    EXPECT_STREQ(doc.GetConfigurationState(), "inactive");
}

TEST_F(ConnectorDoc, SavingAndReloadingKeepsEveryMemberAndTheBytes)
{
    // The section counts depend on the content of the file as well as on the flag: full_server.cfg
    // fills all eleven sections, the other two files nine each. A change to one of these fixtures
    // may need a new count here.
    const struct {
        const char* file;
        _E_BROKER_TYPE broker; // what the file's repository folder makes it
        bool serverSections;
        size_t sections;
    } cases[] = {
        {"full_server.cfg", HBX_BROKER, true, 11},
        {"message_broker.cfg", TORNIX_BROKER, false, 9},
        {"application_server.cfg", HALVEX_BROKER, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CMessageBoxScript boxes;
        // Constructed with the default kind for every file, so TORNIX_BROKER and HALVEX_BROKER in
        // the table can only come from loading.
        TestDoc first;
        ASSERT_TRUE(first.Load(Cfg(c.file)));
        EXPECT_EQ(first.GetBrokerType(), c.broker);
        const std::string once = m_dir + "/once.cfg";
        ASSERT_TRUE(first.Save(once, c.serverSections));

        TestDoc second;
        ASSERT_TRUE(second.Load(once));
        // Describe(first) has to be taken after the save. full_server.cfg is read with version
        // 4.1.0 but written with 4.2.0, and the member follows the written text; a description
        // from before the save would differ from the reloaded one. The file name in the text does
        // not come from the path, or "once.cfg" would show up as a difference.
        EXPECT_EQ(Describe(second), Describe(first));
        const std::string twice = m_dir + "/twice.cfg";
        ASSERT_TRUE(second.Save(twice, c.serverSections));
        // Equal members do not prove equal files: Describe sorts the associations and does not see
        // the layout or the attributes. Comparing the bytes covers these, and the next check ties
        // them to the text the document says it printed.
        EXPECT_EQ(ReadFile(twice), ReadFile(once));
        EXPECT_EQ(ReadFile(once), first.GetPrintedText().str());

        const std::vector<std::string> sections = SectionsOf(once);
        EXPECT_EQ(sections.size(), c.sections);
        EXPECT_TRUE(InSectionOrder(sections));
        // Encrypted values are written sealed, never in clear.
        const std::string text = ReadFile(once);
        // The brackets limit the search to an element whose whole text is the clear value, so a
        // property name or description that contains the word does not count.
        EXPECT_EQ(text.find(">password<"), std::string::npos);
        EXPECT_EQ(text.find(">secret<"), std::string::npos);
        EXPECT_EQ(boxes.GetCount(), 0);
    }
}

TEST_F(ConnectorDoc, TheSavedFileHasTheDesignedSectionsAndTexts)
{
    TestDoc doc;
    ASSERT_TRUE(doc.Load(Cfg("full_server.cfg")));
    const std::string path = m_dir + "/full.cfg";
    ASSERT_TRUE(doc.Save(path, true));
    // An exact comparison, unlike InSectionOrder: in a full server file no section may be missing.
    EXPECT_EQ(SectionsOf(path), kSectionOrder);
    const std::string text = ReadFile(path);
    // Some texts differ from what was read. The version is the writer's own. A map's name joins
    // map, "&" and object, so "<None>" for Customer becomes "&lt;None>&amp;Customer", where ">"
    // needs no escape. Customer's noMapping 1 is written as "false". The cipher of these tests
    // reverses the value and puts the key before it, so "admin" appears as "nimda". Tracing goes
    // to standard output only, and its mirror is still FALSE.
    for (const char* expected : {
             "<zt:version>4.2.0</zt:version>",
             "<zt:installID>k3y-0f-the-document</zt:installID>",
             "name=\"&lt;None>&amp;Customer\"",
             "<zt:isMappingRequired>false</zt:isMappingRequired>",
             "<zt:MAX_LOG_FILE_SIZE>5 MB</zt:MAX_LOG_FILE_SIZE>",
             "<zt:MIRROR_TRACE_TO_STDOUT>FALSE</zt:MIRROR_TRACE_TO_STDOUT>",
             "<zt:tag>CTR</zt:tag>",
             "<zt:HOST_NAME>127.0.0.1</zt:HOST_NAME>",
             "zt:isConfigured=\"false\"",
             "sealed(k3y-0f-the-document:nimda)",
             "xmlns:zt=\"",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Tracing to standard output writes neither size nor archives.
    EXPECT_EQ(text.find("MAX_TRACE_FILE_SIZE"), std::string::npos);
    EXPECT_EQ(doc.GetState() & RZ_STATE_MODIFIED, 0u); // saving leaves the word
}

// An element written with a text is written with it when the text is empty
// (<x></x>), wherever it stands; an element written without one (an empty
// section) stays <x/>.
TEST_F(ConnectorDoc, EmptyTextsAreWrittenOneWay)
{
    TestDoc doc;
    // The names are fixed because the saved file is compared byte for byte with a stored one
    // further down.
    doc.RenameConnector("Golden");
    CString base("Golden");
    doc.SetConnFileName(base, false);
    doc.SetStdProperty("BrokerType", "HBX", false);
    // A few standard properties: an empty description, an empty value, and
    // the one that asks for the data handlers.
    QvPropertyList& standard = *doc.GetStandardProperties();
    // GetNext has already moved pos to the following entry when the current one is removed, so the
    // walk can go on. The list holds bare pointers: RemoveAt takes out only the entry, and the
    // property has to be deleted separately.
    for (POSITION pos = standard.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        QvProperty* p = standard.GetNext(pos);
        const std::string name = p->GetName().str();
        if (name != "BrokerType" && name != "AgentURL" && name != "ContainerManagedEvents") {
            standard.RemoveAt(here);
            delete p;
        }
    }
    auto* note = new QvProperty("Note", "", QV_TYPE_STRING, "agent restart");
    note->SetCustomerFlag(QvProperty::CF_NONE);
    // One value that is empty is not the same as no value. After reloading, the count must be 1
    // and that value empty.
    note->GetMultipleValues().Add(QvPropertyValue()); // one empty value
    auto* detail = new QvProperty("Detail", "d", QV_TYPE_STRING, "agent restart");
    detail->SetDescription("");
    QvPropertyValue value;
    value.SetValue("d");
    detail->GetMultipleValues().Add(value);
    // Note goes to the top level, as its parent is null; Detail then names Note as its parent. The
    // reloaded document is asked for Detail through Note, so the nesting is checked too.
    ASSERT_TRUE(doc.AddUserProperty(note, nullptr, false));
    ASSERT_TRUE(doc.AddUserProperty(detail, note, true));
    // Gives the data handler section an empty value as well. The section is written because
    // ContainerManagedEvents was left in the list above.
    doc.AddDataHandlerProp("MimeType", "");

    const std::string path = m_dir + "/golden.cfg";
    ASSERT_TRUE(doc.Save(path, true));
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, ReadFile(Fixture("golden/empty_texts.cfg")));
    // The comparison with the stored file already covers these forms. Searching for them one by
    // one names the offending element when the long comparison fails.
    for (const char* old : {"<tns:value xml:space=\"preserve\"/>", "<tns:description/>", "<tns:CustomerFlag/>"})
        EXPECT_EQ(text.find(old), std::string::npos) << old;
    // These two sections have no content at all in this document, which is the case where the
    // short form is the right one.
    for (const char* empty : {"<zt:MESSAGING/>", "<zt:associatedMaps/>"})
        EXPECT_NE(text.find(empty), std::string::npos) << empty;

    // Read back, the file gives what it was written from, as the same file
    // with its empty elements closed at once does.
    TestDoc again;
    ASSERT_TRUE(again.Load(path));
    QvProperty* agentUrl = again.GetStdProperty("AgentURL");
    ASSERT_NE(agentUrl, nullptr);
    EXPECT_TRUE(agentUrl->GetValue().IsEmpty());
    EXPECT_TRUE(agentUrl->GetDescription().IsEmpty());
    QvProperty* readNote = again.GetAppProperty("Note");
    ASSERT_NE(readNote, nullptr);
    ASSERT_EQ(readNote->GetMultipleValues().GetSize(), 1);
    EXPECT_TRUE(readNote->GetMultipleValues()[0].GetValue().IsEmpty());
    EXPECT_EQ(readNote->GetCustomerFlag(), QvProperty::CF_NONE);
    EXPECT_STREQ(Child(readNote, "Detail")->GetValue(), "d");
    ASSERT_EQ(again.GetDataHandlerProperties()->GetCount(), 1);
    EXPECT_TRUE(again.GetDataHandlerProperties()->GetHead()->GetValue().IsEmpty());
    // The first group is the element name, the second its attributes, and the end tag must follow
    // at once and repeat the name. "<tns:description></tns:description>" becomes
    // "<tns:description/>", attributes are carried over, and an element with text or children is
    // not touched.
    const std::string closed = std::regex_replace(text, std::regex("<([^<>/ ]+)([^<>]*)></\\1>"), "<$1$2/>");
    // Makes sure that the replacement found something. If it had not, both files would be the same
    // and the comparison at the end would prove nothing.
    ASSERT_NE(closed.find("<tns:description/>"), std::string::npos);
    const std::string closedPath = m_dir + "/closed.cfg";
    // Binary mode writes the text without converting line ends, so the files differ only in the
    // closed elements. The temporary stream is closed before the load.
    std::ofstream(closedPath, std::ios::binary) << closed;
    TestDoc fromClosed;
    ASSERT_TRUE(fromClosed.Load(closedPath));
    EXPECT_EQ(Describe(fromClosed), Describe(again));
}

TEST_F(ConnectorDoc, RefusedFilesFailWithAMessageAndChangeNothing)
{
    // The document is filled first, so that a refused load has something to damage. An empty
    // document could not show whether members were cleared before the refusal.
    TestDoc doc;
    ASSERT_TRUE(doc.Load(Cfg("full_server.cfg")));
    const std::string before = Describe(doc);
    for (const char* name :
         {"empty.cfg", "not_xml.cfg", "truncated.cfg", "mismatched.cfg", "two_roots.cfg", "outside_entity.cfg",
          "undeclared_entity.cfg", "entity_expansion.cfg", "no_config.cfg", "bare_config.cfg"}) {
        SCOPED_TRACE(name);
        const std::string path = Cfg(std::string("malformed/") + name);
        // Read before the load, to show afterwards that refusing a file does not write to it
        // either.
        const std::string bytes = ReadFile(path);
        // A new script for each file, so that the count belongs to this file alone and a silent
        // refusal cannot hide behind the box of an earlier one.
        CMessageBoxScript boxes;
        EXPECT_FALSE(doc.Load(path));
        EXPECT_GE(boxes.GetCount(), 1);
        EXPECT_EQ(Describe(doc), before);
        EXPECT_EQ(ReadFile(path), bytes);
    }
    CMessageBoxScript boxes;
    EXPECT_FALSE(doc.Load(m_dir + "/missing.cfg"));
    EXPECT_EQ(Describe(doc), before);
}

TEST_F(ConnectorDoc, AFailedSaveLeavesTheOldFile)
{
    // Only a document without a key generates one while saving, so the first two rows start from a
    // new document. The encryption rows need a loaded one, which brings its key and a password to
    // encrypt. In the last row the cipher works and writing the file is what fails.
    const struct {
        const char* what;
        bool fromFixture; // false: a new document without a key
        TestDoc::Outcome genKey;
        TestDoc::Outcome encrypt;
        bool targetIsFolder;
    } cases[] = {
        {"key generation fails", false, TestDoc::Fails, TestDoc::Works, false},
        {"key generation throws", false, TestDoc::Throws, TestDoc::Works, false},
        {"encryption fails", true, TestDoc::Works, TestDoc::Fails, false},
        {"encryption throws", true, TestDoc::Works, TestDoc::Throws, false},
        {"the file cannot be written", true, TestDoc::Works, TestDoc::Works, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDoc doc;
        if (c.fromFixture) {
            ASSERT_TRUE(doc.Load(Cfg("full_server.cfg")));
            // A changed value must be encrypted again.
            doc.SetAppProperty("ApplicationPassword", "changed", false);
            // The value is held twice, as the property's own value and as the first of its
            // multiple values. Both are changed so that they agree.
            doc.GetAppProperty("ApplicationPassword")->GetMultipleValues()[0].SetValue("changed");
        }
        // Set after the load, so that the load itself works and the failure falls into the save.
        doc.m_genKey = c.genKey;
        doc.m_encrypt = c.encrypt;
        std::string path = m_dir + "/old.cfg";
        if (c.targetIsFolder) {
            // A folder under the target's name cannot be opened as a file for writing. It must
            // still be a folder afterwards.
            path = m_dir + "/folder.cfg";
            std::filesystem::create_directory(path);
        } else {
            std::ofstream(path) << "the old file";
        }
        CMessageBoxScript boxes;
        EXPECT_FALSE(doc.Save(path, true));
        EXPECT_GE(boxes.GetCount(), 1);
        EXPECT_TRUE(NoBoxShowsTheKey(boxes));
        if (c.targetIsFolder)
            EXPECT_TRUE(std::filesystem::is_directory(path));
        else
            EXPECT_EQ(ReadFile(path), "the old file");
        // Removes the file or the folder, so that the next row starts without either.
        std::filesystem::remove_all(path);
    }
}

TEST_F(ConnectorDoc, ANewDocumentGetsAKeyOnceAndWritesTheDefaults)
{
    // The first save generates the key and keeps it in the document, so the second finds one and
    // the counter stays at 1. The text examined below is that of the second save, and it still
    // holds KEY-1.
    TestDoc doc;
    const std::string path = m_dir + "/new.cfg";
    ASSERT_TRUE(doc.Save(path, true));
    ASSERT_TRUE(doc.Save(path, true));
    EXPECT_EQ(doc.m_nKeysGenerated, 1);
    // A new document of any kind has the template's broker type (TORNIX):
    // its creator names the broker, a loaded standard section sets it.
    for (const _E_BROKER_TYPE broker : {HBX_BROKER, TORNIX_BROKER, HALVEX_BROKER}) {
        TestDoc kind(broker);
        EXPECT_STREQ(kind.GetStdProperty("BrokerType")->GetValue(), "TORNIX");
        EXPECT_EQ(kind.GetState() & RZ_STATE_MODIFIED, 0u);
    }
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<zt:installID>KEY-1</zt:installID>"), std::string::npos);
    // The pieces make "<zt:LOG_FILE>STDOUT<" and "_LOG_TO_STDOUT>FALSE<", and the same with TRACE.
    // The mirror is FALSE although output goes to standard output, because it says TRUE only
    // beside a real file.
    for (const char* section : {"LOG", "TRACE"}) {
        EXPECT_NE(text.find(std::string("<zt:") + section + "_FILE>STDOUT<"), std::string::npos) << section;
        EXPECT_NE(text.find(std::string("_") + section + "_TO_STDOUT>FALSE<"), std::string::npos) << section;
    }
    EXPECT_EQ(text.find("MAX_LOG_FILE_SIZE"), std::string::npos);
    EXPECT_EQ(text.find("zt:supportedBusinessObjects"), std::string::npos); // empty list
    EXPECT_NE(text.find("<zt:associatedMaps"), std::string::npos);          // written also when empty
    EXPECT_NE(text.find("name=\"ParallelProcessDegree\""), std::string::npos);
    EXPECT_NE(text.find("count=\"1\""), std::string::npos);
}

TEST_F(ConnectorDoc, OnlyAStandardSectionSetsTheBrokerTypeFromTheKind)
{
    const std::string withoutStandard = WriteConfig(m_dir, "header.cfg", "<zt:header><zt:name>H</zt:name></zt:header>");
    // The section holds PollFrequency but no BrokerType. What the document then says about its
    // broker must therefore come from its kind, not from the file.
    const std::string withStandard =
        WriteConfig(m_dir, "standard.cfg",
                    "<zt:properties><zt:std_properties><tns:property><tns:name>PollFrequency</tns:name>"
                    "<tns:value>500</tns:value></tns:property></zt:std_properties></zt:properties>");
    // With a standard section the kind wins even over a value set before: a TORNIX_BROKER document
    // with "HBX" ends at "TORNIX". Without one the earlier value stays, as "Halvex" does in a
    // HBX_BROKER document.
    const struct {
        _E_BROKER_TYPE broker;
        const char* before; // set before loading; null: the template's TORNIX
        bool standard;
        const char* after;
    } cases[] = {
        {HBX_BROKER, nullptr, false, "TORNIX"},    {HALVEX_BROKER, nullptr, false, "TORNIX"},
        {TORNIX_BROKER, nullptr, false, "TORNIX"}, {HBX_BROKER, "Halvex", false, "Halvex"},
        {HBX_BROKER, nullptr, true, "HBX"},        {HALVEX_BROKER, nullptr, true, "HALVEX"},
        {TORNIX_BROKER, "HBX", true, "TORNIX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.broker) + (c.before != nullptr ? c.before : "") +
                     (c.standard ? " standard" : " header"));
        TestDoc doc(c.broker);
        if (c.before != nullptr)
            doc.SetStdProperty("BrokerType", c.before, false);
        // Older values are upgraded only with a standard section too.
        doc.SetStdProperty("PollEndTime", "None", false);
        ASSERT_TRUE(doc.Load(c.standard ? withStandard : withoutStandard));
        EXPECT_EQ(doc.GetBrokerType(), c.broker);
        EXPECT_STREQ(doc.GetStdProperty("BrokerType")->GetValue(), c.after);
        EXPECT_STREQ(doc.GetStdProperty("PollEndTime")->GetValue(), c.standard ? "HH:MM" : "None");
    }
}

TEST_F(ConnectorDoc, LoggingAndTracingAreReadInDocumentOrder)
{
    // Each element acts when it is met, on top of the defaults. In the first row the file name
    // sets toFile 1 and the mirror then sets toStdout 1; in the second the mirror comes first and
    // the file name sets toStdout back to 0. Rows without a file element keep the name "STDOUT". A
    // size text replaces number and unit together: "250" leaves an empty unit instead of "Bytes",
    // and "x MB" gives 0 and "MB".
    const struct {
        const char* body;
        const char* file;
        int toStdout, toFile, size;
        const char* unit;
        int archives, unlimited;
    } cases[] = {
        {"<zt:LOG_FILE>connector.log</zt:LOG_FILE><zt:MIRROR_LOG_TO_STDOUT>true</zt:MIRROR_LOG_TO_STDOUT>"
         "<zt:MAX_LOG_FILE_SIZE>5 MB</zt:MAX_LOG_FILE_SIZE><zt:NUMBER_OF_ARCHIVE_LOGS>3</zt:NUMBER_OF_ARCHIVE_LOGS>",
         "connector.log", 1, 1, 5, "MB", 3, 0},
        // A mirror before the file element is undone by it.
        {"<zt:MIRROR_LOG_TO_STDOUT>TRUE</zt:MIRROR_LOG_TO_STDOUT><zt:LOG_FILE>a.log</zt:LOG_FILE>", "a.log", 0, 1, 0,
         "Bytes", 0, 0},
        {"<zt:LOG_FILE>stdout</zt:LOG_FILE>", "", 1, 0, 0, "Bytes", 0, 0},
        {"<zt:LOG_FILE></zt:LOG_FILE>", "", 0, 0, 0, "Bytes", 0, 0},
        // A unit of one letter is a unit, as one of two.
        {"<zt:MAX_LOG_FILE_SIZE>10 K</zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 10, "K", 0, 0},
        {"<zt:MAX_LOG_FILE_SIZE> 3  M </zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 3, "M", 0, 0},
        {"<zt:MAX_LOG_FILE_SIZE>10 KB</zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 10, "KB", 0, 0},
        {"<zt:MAX_LOG_FILE_SIZE>100 </zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 100, "", 0, 0},
        {"<zt:MAX_LOG_FILE_SIZE>250</zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 250, "", 0, 0},
        {"<zt:MAX_LOG_FILE_SIZE>x MB</zt:MAX_LOG_FILE_SIZE>", "STDOUT", 1, 0, 0, "MB", 0, 0},
        // Unlimited keeps the earlier size and unit.
        {"<zt:MAX_LOG_FILE_SIZE>7 GB</zt:MAX_LOG_FILE_SIZE><zt:MAX_LOG_FILE_SIZE>unlimited</zt:MAX_LOG_FILE_SIZE>",
         "STDOUT", 1, 0, 7, "GB", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        for (const bool bTracing : {false, true}) {
            std::string body = c.body;
            if (bTracing) {
                // Turns the logging elements into those of tracing, so one table checks both
                // sections. "LOG_FILE>" includes the bracket so that it matches the file element
                // but not MAX_LOG_FILE_SIZE, which the pair for MAX_LOG handles. Each search goes
                // on behind the inserted text, and start and end tags are both changed.
                for (const auto& [from, to] :
                     std::vector<std::pair<std::string, std::string>>{{"LOG_FILE>", "TRACE_FILE>"},
                                                                      {"MIRROR_LOG", "MIRROR_TRACE"},
                                                                      {"MAX_LOG", "MAX_TRACE"},
                                                                      {"ARCHIVE_LOGS", "ARCHIVE_TRACES"}})
                    for (size_t at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size()))
                        body.replace(at, from.size(), to);
            }
            const char* section = bTracing ? "zt:TRACING" : "zt:LOGGING";
            const std::string path =
                WriteConfig(m_dir, "log.cfg", std::string("<") + section + ">" + body + "</" + section + ">");
            TestDoc doc;
            ASSERT_TRUE(doc.Load(path));
            // The two sections fill separate records, so the one that belongs to the section is
            // checked in full and the other must not have moved.
            const _S_ConnLogTrace& r = bTracing ? *doc.GetTracing() : *doc.GetLogging();
            EXPECT_STREQ(r.fileName, c.file);
            EXPECT_EQ(r.toStdout, c.toStdout);
            EXPECT_EQ(r.toFile, c.toFile);
            EXPECT_EQ(r.maxSize, c.size);
            EXPECT_STREQ(r.sizeUnit, c.unit);
            EXPECT_EQ(r.archives, c.archives);
            EXPECT_EQ(r.unlimited, c.unlimited);
            // The untouched record keeps its defaults.
            const _S_ConnLogTrace& other = bTracing ? *doc.GetLogging() : *doc.GetTracing();
            EXPECT_STREQ(other.fileName, "STDOUT");
        }
    }
}

TEST_F(ConnectorDoc, LoggingIsWrittenAsItReadsBack)
{
    // The two flags decide what is written. With toFile the name, the mirror and the size appear;
    // the default unit is left out, so 100 "Bytes" becomes "100 " with the blank kept, and
    // unlimited wins over 100 KB. With toStdout alone the text is "STDOUT", with neither flag it
    // is empty, and in both cases there is no size.
    const struct {
        int toStdout, toFile, size;
        const char* unit;
        int unlimited;
        const char* fileText;
        const char* mirrorText;
        const char* sizeText; // null: no size element
    } cases[] = {
        {1, 1, 5, "MB", 0, "connector.log", "TRUE", "5 MB"},
        {0, 1, 10, "K", 0, "connector.log", "FALSE", "10 K"},
        {0, 1, 2, "G", 0, "connector.log", "FALSE", "2 G"},
        {0, 1, 100, "Bytes", 0, "connector.log", "FALSE", "100 "},
        {0, 1, 100, "KB", 1, "connector.log", "FALSE", "UNLIMITED"},
        {1, 0, 5, "MB", 0, "STDOUT", "FALSE", nullptr},
        {0, 0, 5, "MB", 0, "", "FALSE", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileText + std::string("/") + c.mirrorText);
        TestDoc doc;
        _S_ConnLogTrace& log = *doc.GetLogging();
        // Set in every row, also where the output does not go to a file, so that "STDOUT" and the
        // empty text prove that the flags count and not the name.
        log.fileName = "connector.log";
        log.toStdout = c.toStdout;
        log.toFile = c.toFile;
        log.maxSize = c.size;
        log.sizeUnit = c.unit;
        log.unlimited = c.unlimited;
        log.archives = 2;
        const std::string path = m_dir + "/log.cfg";
        ASSERT_TRUE(doc.Save(path, true));
        const std::string text = ReadFile(path);
        EXPECT_NE(text.find(std::string("<zt:LOG_FILE>") + c.fileText + "</zt:LOG_FILE>"), std::string::npos);
        // Starting at the bracket and ending at the closing tag makes this a match of the whole
        // text: "15 MB" would not pass for "5 MB".
        EXPECT_NE(text.find(std::string(">") + c.mirrorText + "</zt:MIRROR_LOG"), std::string::npos);
        if (c.sizeText != nullptr) {
            EXPECT_NE(text.find(std::string(">") + c.sizeText + "</zt:MAX_LOG"), std::string::npos);
            EXPECT_NE(text.find("<zt:NUMBER_OF_ARCHIVE_LOGS>2<"), std::string::npos);
        } else {
            EXPECT_EQ(text.find("MAX_LOG_FILE_SIZE"), std::string::npos);
        }
        TestDoc again;
        ASSERT_TRUE(again.Load(path));
        EXPECT_EQ(again.GetLogging()->toFile, c.toFile);
        // Size and unit can come back only if they were written. An unlimited record writes just
        // the word, and one that does not go to a file writes no size element.
        if (c.toFile && !c.unlimited) {
            EXPECT_EQ(again.GetLogging()->maxSize, c.size);
            // The default unit is written as none and read as none.
            EXPECT_STREQ(again.GetLogging()->sizeUnit, std::string(c.unit) == "Bytes" ? "" : c.unit);
        }
    }
}

TEST_F(ConnectorDoc, SupportedBusinessObjectListsFollowTheirRules)
{
    TestDoc doc;
    // Server broker: names compared exactly; a second add changes nothing
    // unless the record was marked removed.
    EXPECT_EQ(doc.AddBO("Order", 1), 1);
    // The result 1 says that the name is in the list, not that it was added: the count stays at 1
    // and noMapping keeps the 1 of the first call.
    EXPECT_EQ(doc.AddBO("Order", 0), 1);
    EXPECT_EQ(doc.GetSupportedBOs()->GetCount(), 1);
    EXPECT_EQ(doc.FindSupportedBo("Order")->noMapping, 1);
    // A record marked as removed is still in the list. Adding its name again revives it with the
    // new flag, here 0 in place of 1.
    doc.FindSupportedBo("Order")->state |= CONNBO_REMOVED;
    doc.AddBO("Order", 0);
    EXPECT_EQ(doc.FindSupportedBo("Order")->noMapping, 0);
    // Masking both bits and comparing with one of them checks two things at once: the removed mark
    // is gone and the modified mark is set.
    EXPECT_EQ(doc.FindSupportedBo("Order")->state & (CONNBO_REMOVED | CONNBO_MODIFIED), CONNBO_MODIFIED);
    // Adding is exact, so "order" becomes a second record beside "Order". Finding ignores case and
    // gives the first match, and deleting is exact again: "ORDER" removes nothing, "order" removes
    // the second record.
    doc.AddBO("order", 1);
    EXPECT_EQ(doc.GetSupportedBOs()->GetCount(), 2);
    EXPECT_STREQ(doc.FindSupportedBo("ORDER")->name, "Order");
    EXPECT_EQ(doc.AddBO("", 1), 0);
    // The cast gives the null a type, so that the call takes the version of AddBO for plain
    // character pointers.
    EXPECT_EQ(doc.AddBO(static_cast<const char*>(nullptr), 1), 0);
    EXPECT_EQ(doc.DeleteBO("ORDER"), 0);
    EXPECT_EQ(doc.DeleteBO("order"), 1);

    // Message broker: names compared ignoring case; an update marks the
    // record and the document modified.
    EXPECT_EQ(doc.GetState() & RZ_STATE_MODIFIED, 0u);
    // The second call finds "Order" under another spelling and replaces its message ID, so one
    // record with "M2" is left. The calls on the server broker list above did not set the
    // document's modified bit.
    doc.AddBObjBrakko("Order", "M1");
    doc.AddBObjBrakko("ORDER", "M2");
    ASSERT_EQ(doc.GetSupportedBOsBrakko()->GetCount(), 1);
    EXPECT_STREQ(doc.FindSupportedBoBrakko("order")->msgId, "M2");
    EXPECT_NE(doc.FindSupportedBoBrakko("order")->state & CONNBO_MODIFIED, 0u);
    EXPECT_NE(doc.GetState() & RZ_STATE_MODIFIED, 0u);
    doc.AddBObjBrakko("A", "");
    doc.AddBObjBrakko("b", "");
    // The new name is checked against the others ignoring case, so "B" collides with "b". The
    // record to rename is found the same way: "a" reaches "A".
    EXPECT_FALSE(doc.RenameBObjBrakko("A", "B"));
    EXPECT_TRUE(doc.RenameBObjBrakko("a", "C"));
    EXPECT_TRUE(doc.FindSupportedBOMessageSet("c"));
    EXPECT_FALSE(doc.FindSupportedBOMessageSet(""));

    // Conversions: the target is emptied, then filled by name.
    doc.DeleteAllBOs();
    // "A" and "a" are two records for the server broker but one name for the message broker. In
    // the conversion the second updates the first, which leaves a single record with the message
    // ID "second".
    doc.AddBO("A", 0);
    doc.AddBO("a", 0);
    doc.GetSupportedBOs()->GetTail()->msgId = "second";
    doc.AddBOsFromHBXtoTornix();
    ASSERT_EQ(doc.GetSupportedBOsBrakko()->GetCount(), 1);
    EXPECT_STREQ(doc.GetSupportedBOsBrakko()->GetHead()->msgId, "second");
    doc.AddBOsFromTornixtoHalvex();
    // The conversion has already brought the name over, so adding it again must not make a second
    // record.
    doc.AddBObjHalvex("A");
    EXPECT_EQ(doc.GetSupportedBOsHalvex()->GetCount(), 1);
    // On the way through the other two lists the mapping flag is not carried along: the records
    // started with noMapping 0, and the one that returns has 1.
    doc.AddBOsFromHalvextoHBX();
    ASSERT_EQ(doc.GetSupportedBOs()->GetCount(), 1);
    EXPECT_EQ(doc.GetSupportedBOs()->GetHead()->noMapping, 1);

    // An empty name is refused. The same name with true and with false makes two entries, so this
    // list does not merge by name.
    EXPECT_FALSE(doc.AddDeltaSupportBO("", true));
    EXPECT_TRUE(doc.AddDeltaSupportBO("Order", true));
    EXPECT_TRUE(doc.AddDeltaSupportBO("Order", false));
    EXPECT_EQ(doc.GetDeltaSupportList()->GetCount(), 2);

    TestDoc level;
    // The level is recognised by its exact spelling: "Best Effort" gives 2, while the same words
    // in small letters are unknown and give 0.
    level.SetTransLevel("Best Effort");
    EXPECT_EQ(level.GetMaxTranLevel(), 2);
    EXPECT_NE(level.GetState() & RZ_STATE_MODIFIED, 0u);
    level.SetTransLevel("best effort");
    EXPECT_EQ(level.GetMaxTranLevel(), 0);
}

TEST_F(ConnectorDoc, HeldValuesFillMissingElementsOfABusinessObject)
{
    CMessageBoxScript boxes;
    TestDoc broker;
    ASSERT_TRUE(broker.Load(Cfg("message_broker.cfg")));
    ASSERT_EQ(broker.GetBrokerType(), TORNIX_BROKER);
    // The third record has no name: it takes Shipment's and updates it.
    ASSERT_EQ(broker.GetSupportedBOsBrakko()->GetCount(), 2);
    EXPECT_STREQ(broker.FindSupportedBoBrakko("Shipment")->msgId, "M3");
    EXPECT_STREQ(broker.GetStdProperty("jms.Password")->GetValue(), "secret");

    TestDoc app;
    ASSERT_TRUE(app.Load(Cfg("application_server.cfg")));
    EXPECT_EQ(app.GetBrokerType(), HALVEX_BROKER);
    EXPECT_STREQ(app.GetStdProperty("BrokerType")->GetValue(), "HALVEX");
    EXPECT_STREQ(app.GetStdProperty("DeliveryTransport")->GetValue(), "JMS"); // "http" upgraded
    EXPECT_EQ(app.GetSupportedBOsHalvex()->GetCount(), 2);                    // ACCOUNT merged

    // A later "zt:boDetails" without the mapping element keeps the flag
    // the one before it read.
    const std::string path = WriteConfig(m_dir, "held.cfg",
                                         "<zt:supportedBusinessObjects>"
                                         "<zt:boDetails><zt:name>A</zt:name>"
                                         "<zt:isMappingRequired>true</zt:isMappingRequired></zt:boDetails>"
                                         "<zt:boDetails><zt:name>B</zt:name></zt:boDetails>"
                                         "</zt:supportedBusinessObjects>");
    TestDoc held;
    // The flag 0 of B is the one that "true" set for A. The reader keeps its values from one
    // detail element to the next, so the order of the elements matters.
    ASSERT_TRUE(held.Load(path));
    ASSERT_NE(held.FindSupportedBo("B"), nullptr);
    EXPECT_EQ(held.FindSupportedBo("B")->noMapping, 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(ConnectorDoc, MapAssociationsAreKeptWrittenAndCompared)
{
    TestDoc doc;
    // An association needs both an object name and a map name. A refused call leaves the table
    // empty.
    EXPECT_FALSE(doc.SaveAssocMap("Map", "ZtMap", 1, ""));
    EXPECT_FALSE(doc.SaveAssocMap("", "ZtMap", 1, "Order"));
    EXPECT_TRUE(doc.GetHashAssocMaps()->IsEmpty());
    EXPECT_TRUE(doc.SaveAssocMap("<None>", "<None>", 1, "Order"));
    EXPECT_TRUE(doc.SaveAssocMap("Unset", "ZtMap", 0, "Hidden"));
    EXPECT_TRUE(doc.SaveAssocMap("CustMap", "ZtMap", QV_TYPE_STRING, "Customer"));
    // DeleteMap answers whether the exact key is there, 1 for "Order" and 0 for "order". The entry
    // itself stays: the count is still 3, and Order is written to the file below.
    EXPECT_EQ(doc.DeleteMap("Order"), 1);
    EXPECT_EQ(doc.DeleteMap("order"), 0);
    EXPECT_EQ(doc.GetHashAssocMaps()->GetCount(), 3);

    const std::string path = m_dir + "/maps.cfg";
    ASSERT_TRUE(doc.Save(path, true));
    EXPECT_NE(ReadFile(path).find("name=\"&lt;None>&amp;Order\""), std::string::npos);
    TestDoc again;
    ASSERT_TRUE(again.Load(path));
    NameType map;
    ASSERT_TRUE(again.GetHashAssocMaps()->Lookup("Order", map));
    EXPECT_STREQ(map.name, "<None>");
    EXPECT_FALSE(again.GetHashAssocMaps()->Lookup("Hidden", map)); // not set: not written
    // Order and Customer are left of the three; Hidden was dropped on saving because its number is
    // 0.
    EXPECT_EQ(again.GetHashAssocMaps()->GetCount(), 2);

    // Associations that share a bucket of the table (Order and Payment)
    // come back in another order; the file does not change with it.
    TestDoc bucket;
    // A new document says TORNIX, and loading a standard section sets the type from the kind, here
    // HBX. Without this line the two files would differ in that value and not because of the
    // associations.
    bucket.SetStdProperty("BrokerType", "HBX", false); // as its creator names it
    bucket.SaveAssocMap("OrderMap", "ZtMap", 1, "Order");
    bucket.SaveAssocMap("PaymentMap", "ZtMap", 1, "Payment");
    const std::string first = m_dir + "/bucket1.cfg";
    ASSERT_TRUE(bucket.Save(first, true));
    TestDoc reread;
    ASSERT_TRUE(reread.Load(first));
    const std::string second = m_dir + "/bucket2.cfg";
    ASSERT_TRUE(reread.Save(second, true));
    EXPECT_EQ(ReadFile(second), ReadFile(first));

    // Replacing the associations tells whether anything changed.
    CConnAssocMaps same;
    // Builds a second table with equal entries, so that UpdateMaps has to compare the content. It
    // answers 0 and leaves the associations as they are.
    for (POSITION pos = again.GetHashAssocMaps()->GetStartPosition(); pos != nullptr;) {
        CString key;
        NameType value;
        again.GetHashAssocMaps()->GetNextAssoc(pos, key, value);
        same.SetAt(key, value);
    }
    EXPECT_EQ(again.UpdateMaps(&same), 0);
    EXPECT_EQ(again.GetHashAssocMaps()->GetCount(), 2);
    NameType changed("OtherMap", "ZtMap", 1);
    // SetAt on an existing key replaces its value, so the tables differ in one map name and still
    // have the same number of entries.
    same.SetAt("Customer", changed);
    EXPECT_EQ(again.UpdateMaps(&same), 1);
    ASSERT_TRUE(again.GetHashAssocMaps()->Lookup("Customer", map));
    EXPECT_STREQ(map.name, "OtherMap");
    // An empty table is a valid new state: it clears the associations and counts as a change.
    CConnAssocMaps none;
    EXPECT_EQ(again.UpdateMaps(&none), 1);
    EXPECT_TRUE(again.GetHashAssocMaps()->IsEmpty());
    EXPECT_TRUE(again.DeleteMapEntry("Order") == false);
}

TEST_F(ConnectorDoc, ResourceMessagingHandlersAndStateSections)
{
    TestDoc doc;
    // An index outside the one resource or its two allocations gives -1, or an empty text for the
    // class name.
    EXPECT_EQ(doc.getMinAllocValue(1, 0), -1);
    EXPECT_EQ(doc.getResValue(2), -1);
    EXPECT_TRUE(doc.getResClass(0, 2).IsEmpty());
    // Setting through such an index does nothing, so resource 0 still has its initial 1 and not 5.
    doc.setResValue(1, 5);
    EXPECT_EQ(doc.getResValue(0), 1);
    // After name and count come the limits of the two allocations; the last number, 4, is the
    // maximum of the second.
    doc.SetResource("Degree", 3, 1, 2, 3, 4);
    EXPECT_STREQ(doc.getResClass(0, 1), "Event Triggered Requests");
    EXPECT_EQ(doc.getMaxAllocValue(0, 1), 4);
    // The tag is not free text: saving puts "CTR" back, in the file and in the member as well.
    doc.GetResource()->allocation[0].tag = "old";

    // Messaging is written only for "QX" exactly; data handlers only for
    // container-managed events "JMS" exactly.
    doc.SetStdProperty("DeliveryTransport", "qx", false);
    // Gives the messaging record something to write, so that its absence from the file can only be
    // due to the transport "qx". The handler property added next does the same for "NONE".
    doc.GetMessaging()->hostName = "127.0.0.1";
    doc.AddDataHandlerProp("MimeType", "text/xml");
    doc.SetStdProperty("ContainerManagedEvents", "NONE", false);
    const std::string path = m_dir + "/sections.cfg";
    ASSERT_TRUE(doc.Save(path, true));
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("<zt:tag>CTR</zt:tag>"), std::string::npos);
    EXPECT_EQ(text.find("HOST_NAME"), std::string::npos);
    EXPECT_EQ(text.find("DATAHANDLERS"), std::string::npos);
    EXPECT_EQ(doc.GetResource()->allocation[0].tag.str(), "CTR");

    // A load of a file without data handlers keeps those the document had.
    TestDoc loaded;
    // The file just saved has no handler section, so the one property after loading is this one.
    // Loading a file does not empty the list by itself.
    loaded.AddDataHandlerProp("Kept", "yes");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.GetDataHandlerProperties()->GetCount(), 1);

    doc.SetStdProperty("ContainerManagedEvents", "JMS", false);
    // With "JMS" the section is written even for an empty list, so the event setting decides about
    // it and not the content.
    QvProperty::DeleteProperties(*doc.GetDataHandlerProperties());
    ASSERT_TRUE(doc.Save(path, true));
    text = ReadFile(path);
    EXPECT_NE(text.find("<zt:DATAHANDLERS"), std::string::npos); // empty, but written

    // Allocations are found by class name, ignoring case; others are ignored.
    const std::string resources =
        WriteConfig(m_dir, "res.cfg",
                    "<zt:resources><zt:resource name=\"R\" count=\"x\">"
                    "<zt:allocation><zt:className>call triggered requests</zt:className>"
                    "<zt:minimum>3</zt:minimum><zt:maximum>9</zt:maximum></zt:allocation>"
                    "<zt:allocation><zt:className>Other</zt:className><zt:minimum>7</zt:minimum></zt:allocation>"
                    "</zt:resource></zt:resources>"
                    "<zt:ConfigurationState zt:isConfigured=\"TRUE\"/>");
    // The count "x" is not a number and reads as 0. The first allocation is found although its
    // class name is in small letters, and it takes over that spelling. "Other" matches neither
    // allocation, so its 7 goes nowhere and the second minimum stays 0.
    TestDoc res;
    // Cleared first, so that the "TRUE" in the file has to set it. The state element has no text,
    // which gives an empty state.
    res.SetConfigured(false);
    ASSERT_TRUE(res.Load(resources));
    EXPECT_EQ(res.getResValue(0), 0);
    EXPECT_EQ(res.getMinAllocValue(0, 0), 3);
    EXPECT_EQ(res.getMaxAllocValue(0, 0), 9);
    EXPECT_EQ(res.getMinAllocValue(0, 1), 0);
    EXPECT_STREQ(res.getResClass(0, 0), "call triggered requests");
    EXPECT_TRUE(res.IsConfigured());
    EXPECT_TRUE(res.GetConfigurationState().IsEmpty());
}

TEST_F(ConnectorDoc, FileNamesAndRefreshWithoutTheConsole)
{
    TestDoc doc;
    CString base("Demo");
    // The base name gets its extension from the flag, ".cfg" for false and ".con" for true.
    EXPECT_STREQ(doc.SetConnFileName(base, false), "Demo.cfg");
    EXPECT_STREQ(doc.GetConnFileName(), "Demo.cfg");
    EXPECT_STREQ(doc.SetConnFileName(base, true), "Demo.con");

    // A loaded document is not refreshed without force; a bound one asks
    // the console, which is not there: nothing is filled.
    TestDoc loaded;
    // Refresh answers 1 here because a loaded document counts as up to date. The bound document
    // below has a project name, but with no console it answers 0.
    loaded.SetState(RZ_STATE_LOADED);
    EXPECT_EQ(loaded.Refresh(0), 1);
    CString project("Orders");
    doc.SetConnProjectName(project);
    EXPECT_EQ(doc.Refresh(0), 0);
    EXPECT_TRUE(doc.GetConsoleAssocMaps()->IsEmpty());
    CString bo("Order");
    // The list holds pointers, and it must stay empty when the call finds nothing, so there is
    // nothing to free here.
    CList<NameType*> maps;
    EXPECT_EQ(doc.IgetSameSrcBOsMaps(bo, &maps), 0);
    EXPECT_TRUE(maps.IsEmpty());
}
