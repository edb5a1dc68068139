// The property lists of a connector configuration: building them from the
// templates, dependants shown and hidden by their controller, reading and
// writing the property element without losing anything, encrypted values
// and their failures, and the editor's operations.
#include "propertymodeltestutil.h"

#include <srvlink2/cconnectorpropertylists.h>

#include <testsupport/standincipher.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace srvlink2;
using namespace propertymodeltest;
using testsupport::WithStandInCipher;

namespace {

// The sealed texts expected further down contain this value letter for letter, so changing it here
// means changing those literals and the fixture files that hold sealed values.
const char kKey[] = "k3y-0f-the-document";

// The lists with the stand-in cipher, whose failures a test chooses, and the
// file sections the tests read and write.
class TestLists : public WithStandInCipher<CConnectorPropertyLists> {
public:
    using CConnectorPropertyLists::_CheckPropsVisibility;

    // Name and key are set before a test builds the lists. The name shows up in built values:
    // MyConn becomes the first part of MYCONN\LISTENERQUEUE.
    TestLists()
    {
        SetConnectorName("MyConn");
        SetEncryptionKey(kKey);
    }

    // Reads a configuration file into lists that InitialConnectorProperties has normally filled
    // already. It returns void because ASSERT_TRUE needs that. A failed assertion leaves this
    // method but not the calling test, which then runs on with the lists as they were.
    void Load(const std::string& path)
    {
        DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromFile(path.c_str(), false);
        ASSERT_TRUE(doc);
        for (DOM_Node section = doc->getDocumentElement()->getFirstChild(); section != nullptr;
             section = section->getNextSibling()) {
            // Sections are recognised by the qualified name as written, so a file must use the
            // prefix tns itself. Another prefix bound to the same namespace would not match.
            const CString name = ZTDOMDocBase::DOMToCString(section->getNodeName());
            // User and data-handler lists are emptied first, so the entries of the file replace
            // those from the template. The standard list is not emptied: its properties are
            // updated in place, and one missing from the file keeps the value it had.
            if (name == "tns:userProperties")
                QvProperty::DeleteProperties(m_appProperties);
            if (name == "tns:dataHandlerProperties")
                QvProperty::DeleteProperties(m_dataHandlerProperties);
            for (DOM_Node p = section->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
                // The children also include the white space between elements, which arrives as
                // text nodes and is skipped here.
                if (ZTDOMDocBase::DOMToCString(p->getNodeName()) != "tns:property")
                    continue;
                // The flag tells the loader whether it fills the standard list. A section with
                // neither of the two names tested here ends up in the data-handler branch, so a
                // fixture should hold no other section with tns:property children.
                if (name == "tns:standardProperties")
                    _LoadProperty(p, m_stdProperties, true);
                else if (name == "tns:userProperties")
                    _LoadProperty(p, m_appProperties, false);
                else
                    _LoadDataHandlerProperty(p, m_dataHandlerProperties);
            }
        }
    }

    // Writes the three lists as sections with the names that Load looks for, so the text can be
    // put in a file and read back. The caller gets the text even when a list reports failure,
    // which lets the failure tests examine what was written.
    std::string Save(bool& bOk)
    {
        CPropertyTemplateDOM doc;
        DOM_Element root = doc.CreateNewDocument("ConnectorConfiguration");
        // The prefix has to be declared on the root, or a namespace-aware parser would reject the
        // saved text when it is read again.
        doc.SetAttribute(root, "xmlns:tns", "http://www.example.org/ConnectorConfiguration");
        bOk = SaveStdProperties(doc.AddElement(root, "tns:standardProperties"));
        // The operator &= does not short-circuit, so the remaining lists are still written after
        // one has failed, and one failure is enough to leave bOk false.
        bOk &= SaveAppProperties(doc.AddElement(root, "tns:userProperties"));
        bOk &= SaveDataHandlerProperties(doc.AddElement(root, "tns:dataHandlerProperties"));
        CString text;
        doc.PrintDocumentToString(text, false);
        return text.str();
    }

    // For tests that expect success. A failed save is recorded as a test failure, but the text is
    // still returned and the test continues.
    std::string Save()
    {
        bool bOk = false;
        std::string text = Save(bOk);
        EXPECT_TRUE(bOk);
        return text;
    }

protected:
    // Every value is sealed under the lists' own key.
    bool EncryptValue(const CString& strClear, CString& strResult) override
    {
        // The check sits in the override, so it runs whenever a list encrypts a value during a
        // test, without the test asking for it.
        EXPECT_STREQ(m_strEncryptionKey, kKey);
        return WithStandInCipher::EncryptValue(strClear, strResult);
    }
};

class ConnectorProperties : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before every test. The tests keep their
    // own state apart by building their own TestLists.
    static void SetUpTestSuite() { UseFixtureInstallation(); }
};

// The written form of a property element of that name, "" when absent.
std::string ElementOf(const std::string& text, const std::string& name)
{
    // Searching with both tags makes the name match as a whole, so Hosts does not find a longer
    // name that contains it.
    const size_t at = text.find("<tns:name>" + name + "</tns:name>");
    if (at == std::string::npos)
        return std::string();
    // The name lies inside its element, so the search goes backwards to the nearest opening tag.
    // The result runs to the first closing tag after the name and leaves that tag out. If the
    // element holds nested property elements after its name, the text stops at the end of the
    // first of them.
    const size_t start = text.rfind("<tns:property>", at);
    return text.substr(start, text.find("</tns:property>", at) - start);
}

// Looks at text and caption of the recorded boxes. With no boxes it returns true, so a test that
// expects a box has to check the count as well.
bool NoBoxShowsTheKey(const CMessageBoxScript& boxes)
{
    for (const MessageBoxRequest& box : boxes.GetBoxes())
        if (box.text.Find(kKey) >= 0 || box.caption.Find(kKey) >= 0)
            return false;
    return true;
}

} // namespace

TEST_F(ConnectorProperties, ListsAreBuiltFromTheTemplates)
{
    TestLists lists;
    // The path is set before the lists are built, because the application properties checked below
    // come from this template.
    lists.SetAppTemplatePath(Fixture("app_template.xml").c_str());
    lists.InitialConnectorProperties();

    ASSERT_EQ(lists.GetStandardProperties()->GetCount(), QvProperty::m_stdProperties.GetCount());
    QvProperty* queue = lists.GetStdProperty("ListenerQueue");
    EXPECT_STREQ(queue->GetValue(), "MYCONN\\LISTENERQUEUE"); // connector name + pattern, upper case
    // The pointers are compared, not the contents: a document property refers to the shared
    // template object and does not carry its own copy of it.
    EXPECT_EQ(queue->GetStandardRef(), QvProperty::FindStdProperty("ListenerQueue"));
    EXPECT_STREQ(lists.GetStdProperty("jms.MessageBrokerName")->GetDefaultValue(), "broker.main");
    EXPECT_EQ(lists.GetStdProperty("jms.Password")->IsEncrypted(), 1);
    QvProperty* level = lists.GetStdProperty("TraceSettings")->GetChildren().GetHead();
    EXPECT_STREQ(level->GetDescription(), "How much is traced");
    EXPECT_EQ(level->GetParent(), lists.GetStdProperty("TraceSettings"));
    // An empty or null name finds nothing and returns null, so callers may pass either without
    // checking first.
    EXPECT_EQ(lists.GetStdProperty(""), nullptr);
    EXPECT_EQ(lists.GetStdProperty(nullptr), nullptr);

    // The application list: the last default value becomes the value; the
    // multiple values are padded to the maximum number of values.
    ASSERT_EQ(lists.GetAppProperties()->GetCount(), 9);
    // The template gives fewer defaults than the maximum of 3. The value is beta, the last
    // default, while the list of values still has 3 entries.
    QvProperty* hosts = lists.GetAppProperty("Hosts");
    EXPECT_STREQ(hosts->GetValue(), "beta");
    EXPECT_EQ(hosts->GetMultipleValues().GetSize(), 3);
    EXPECT_EQ(hosts->GetStandardRef(), lists.FindAppTmpProperty("Hosts"));
    ASSERT_NE(lists.FindAppTmpProperty("SSLKeystore"), nullptr);
    QvProperty* path = lists.GetAppProperty("SSLKeystore")->GetChildren().GetHead();
    // A child is linked to the matching child in the template, not to the template of its parent.
    EXPECT_EQ(path->GetStandardRef(), lists.FindAppTmpProperty("SSLKeystore")->GetChildren().GetHead());
    // UseSSL is false, so the keystore is hidden.
    EXPECT_EQ(lists.GetAppProperty("SSLKeystore")->IsVisible(), 0);
    // The last argument is false, yet the keystore appears: a value that really changes has its
    // dependants checked without being told to.
    EXPECT_TRUE(lists.SetAppProperty("UseSSL", "true", false));
    EXPECT_EQ(lists.GetAppProperty("SSLKeystore")->IsVisible(), 1);
}

TEST_F(ConnectorProperties, ControllersShowAndHideTheirDependants)
{
    TestLists lists;
    lists.InitialConnectorProperties();
    // The result of the lookup is used directly, so the name must be that of a top-level standard
    // property that exists.
    auto visible = [&lists](const char* name) { return lists.GetStdProperty(name)->IsVisible() == 1; };

    // JMS, the template's default: its dependants are shown and take the
    // values their conditions give.
    EXPECT_TRUE(visible("jms.MessageBrokerName"));
    EXPECT_TRUE(visible("jms.NumConcurrentRequests"));
    EXPECT_STREQ(lists.GetStdProperty("jms.NumConcurrentRequests")->GetValue(), "10");
    EXPECT_TRUE(visible("PollQuantity"));
    EXPECT_STREQ(lists.GetStdProperty("PollQuantity")->GetValue(), "1"); // read-only condition value
    EXPECT_EQ(lists.GetStdProperty("PollQuantity")->IsReadOnly(), 1);
    EXPECT_STREQ(lists.GetStdProperty("DuplicateEventElimination")->GetValue(), "false");

    EXPECT_FALSE(lists.SetStdProperty("DeliveryTransport", "JMS", false)); // same value, no recheck

    // One change of transport and what should be visible after it. The member changed is the
    // expected return value of SetStdProperty, which reports a change among the dependants and not
    // that a new value was stored. Going from IDL to mq stores another value, but the same
    // properties stay hidden, so false is expected.
    struct Step {
        const char* transport;
        bool changed;
        bool jms;          // jms.*, ContainerManagedEvents and (through it) PollQuantity
        bool duplicateOff; // NE "IDL||MQ"
    };
    // The rows share one set of lists and depend on their order. The row jms expects true because
    // the row before left the JMS properties hidden; JMS after it changes nothing. The lower-case
    // rows also show that conditions ignore letter case: mq matches MQ in the list IDL||MQ and
    // hides DuplicateEventElimination, while HTTP matches neither entry and shows it.
    const Step steps[] = {
        {"IDL", true, false, false}, {"mq", false, false, false}, {"Idl", false, false, false},
        {"jms", true, true, true},   {"JMS", false, true, true},  {"HTTP", true, false, true},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(lists.SetStdProperty("DeliveryTransport", s.transport, false), s.changed) << s.transport;
        EXPECT_EQ(visible("jms.MessageBrokerName"), s.jms) << s.transport;
        EXPECT_EQ(visible("jms.Password"), s.jms) << s.transport;
        EXPECT_EQ(visible("ContainerManagedEvents"), s.jms) << s.transport;
        EXPECT_EQ(visible("PollQuantity"), s.jms) << s.transport; // a hidden controller hides its dependants
        EXPECT_EQ(visible("DuplicateEventElimination"), s.duplicateOff) << s.transport;
    }
    EXPECT_TRUE(lists.IsPropertiesModified());

    // What is hidden is not written, children included.
    lists.SetStdProperty("DeliveryTransport", "IDL", false);
    // TraceSettings does not depend on the transport, so it is hidden by hand. Its child
    // TraceLevel is not touched, which shows that hiding the parent is enough to keep the child
    // out of the file.
    lists.GetStdProperty("TraceSettings")->SetVisible(0);
    const std::string text = lists.Save();
    // The names are searched for between > and <, so they match as the complete text of an element
    // and not as part of a longer name.
    for (const char* hidden : {"jms.MessageBrokerName", "jms.Password", "PollQuantity", "ContainerManagedEvents",
                               "TraceSettings", "TraceLevel"})
        EXPECT_EQ(text.find(std::string(">") + hidden + "<"), std::string::npos) << hidden;
    // Without this check an empty save would pass the loop above.
    EXPECT_NE(text.find("<tns:name>DeliveryTransport</tns:name>"), std::string::npos);

    // The controller's dependants rechecked with an unchanged value report
    // no change.
    EXPECT_FALSE(lists.SetStdProperty("DeliveryTransport", "IDL", true));
    // An unknown name returns false and is not added to the list.
    EXPECT_FALSE(lists.SetStdProperty("NoSuchProperty", "x", true));
}

TEST_F(ConnectorProperties, LoadAndSaveLoseNothing)
{
    TestLists lists;
    lists.InitialConnectorProperties();
    {
        CMessageBoxScript boxes;
        lists.Load(Fixture("connector_props.xml"));
        EXPECT_EQ(boxes.GetCount(), 0); // a value that cannot be decrypted is kept silently
    }
    // A renamed property updates the property of its present name.
    EXPECT_STREQ(lists.GetStdProperty("jms.NumConcurrentRequests")->GetValue(), "7");
    // The old name must not remain as a second property beside the new one, or the setting would
    // be saved twice.
    EXPECT_EQ(lists.GetStdProperty("ConcurrentRequests"), nullptr);
    EXPECT_EQ(lists.GetStdProperty("DeliveryTransport")->GetReposAgent(), 0);
    // A standard property the template does not know stays standard.
    QvProperty* legacy = lists.GetStdProperty("LegacyFlag");
    ASSERT_NE(legacy, nullptr);
    EXPECT_STREQ(legacy->GetValue(), "on");
    EXPECT_STREQ(legacy->GetUpdateMethod(), "system restart");
    EXPECT_EQ(lists.GetAppProperty("LegacyFlag"), nullptr);
    // A child standard property takes its saved value.
    QvProperty* trace = lists.GetStdProperty("TraceSettings");
    ASSERT_EQ(trace->GetChildren().GetCount(), 2);
    EXPECT_STREQ(trace->GetChildren().GetHead()->GetValue(), "3");
    EXPECT_EQ(lists.GetBrokerType(), TORNIX_BROKER);
    EXPECT_STREQ(lists.GetStdProperty("jms.Password")->GetValue(), "secret");

    QvProperty* hosts = lists.GetAppProperty("Hosts");
    // The size is asserted before the values are used, and gamma below is the last of them: as
    // with the defaults, the last entry supplies the single value.
    ASSERT_EQ(hosts->GetMultipleValues().GetSize(), 3);
    EXPECT_EQ(hosts->GetMaxMultipleValues(), 3);
    EXPECT_STREQ(hosts->GetValue(), "gamma");
    EXPECT_STREQ(hosts->GetUpdateMethod(), "system restart");
    EXPECT_EQ(hosts->IsValidRequired(), 1);
    EXPECT_EQ(hosts->IsOverridden(), 1);
    EXPECT_EQ(hosts->GetCustomerFlag(), QvProperty::CF_YES_NO);
    EXPECT_STREQ(lists.GetAppProperty("Banner")->GetValue(), "  two blanks before and one after ");
    EXPECT_STREQ(lists.GetAppProperty("Offset")->GetChildren().GetHead()->GetValue(), "+512M");
    EXPECT_STREQ(lists.GetAppProperty("ApplicationPassword")->GetValue(), "password");
    // Both entries come from the file, since Load emptied the list before reading the section.
    ASSERT_EQ(lists.GetDataHandlerProperties()->GetCount(), 2);
    EXPECT_STREQ(lists.GetDataHandlerProperties()->GetTail()->GetValue(), "garbled-not-sealed");

    // A user property set without entries keeps its value.
    auto* note = new QvProperty("Note", "", QV_TYPE_STRING, "agent restart");
    // SetValue sets the single value and adds no entry to the multiple values, which is the case
    // the save must cope with.
    note->SetValue("kept");
    // A property that was accepted belongs to the list from here on, so the test does not delete
    // it.
    ASSERT_TRUE(lists.AddUserProperty(note, nullptr, false));

    // The text is saved, loaded into fresh lists and saved again, and both texts must be equal.
    // That proves the second round loses nothing. A loss in the very first load would be in both
    // texts, which is why the values were checked one by one above.
    const std::string first = lists.Save();
    TestLists again;
    again.InitialConnectorProperties();
    const std::string path = MakeTempDir() + "/saved.xml";
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before Load opens it. Binary mode keeps the line ends as they were saved.
        std::ofstream(path, std::ios::binary) << first;
    }
    again.Load(path);
    const std::string second = again.Save();
    EXPECT_EQ(first, second);

    EXPECT_STREQ(again.GetAppProperty("Note")->GetValue(), "kept");
    EXPECT_STREQ(again.GetStdProperty("LegacyFlag")->GetValue(), "on");
    EXPECT_STREQ(again.GetStdProperty("TraceSettings")->GetChildren().GetHead()->GetValue(), "3");
    EXPECT_STREQ(again.GetAppProperty("Banner")->GetValue(), "  two blanks before and one after ");
    EXPECT_STREQ(again.GetAppProperty("Hosts")->GetUpdateMethod(), "system restart");
    EXPECT_NE(first.find("<tns:value xml:space=\"preserve\">-5</tns:value>"), std::string::npos);
    EXPECT_NE(first.find("<tns:value xml:space=\"preserve\">+512M</tns:value>"), std::string::npos);
    // Clear values never reach the file; the value that could not be
    // decrypted is written as it was read, not encrypted a second time.
    EXPECT_EQ(first.find(">secret<"), std::string::npos);
    EXPECT_NE(first.find(">sealed(k3y-0f-the-document:terces)<"), std::string::npos);
    EXPECT_EQ(first.find(">password<"), std::string::npos);
    EXPECT_NE(ElementOf(first, "HandlerSecret").find(">garbled-not-sealed<"), std::string::npos);
    // Encrypting garbled-not-sealed again would give reversed text starting with delaes, the
    // reverse of its last word. The search looks for that beginning.
    EXPECT_EQ(first.find("sealed(k3y-0f-the-document:delaes"), std::string::npos);
    // Standard properties carry no user flags; user properties do.
    EXPECT_EQ(ElementOf(first, "DeliveryTransport").find("tns:isRequired"), std::string::npos);
    EXPECT_NE(ElementOf(first, "Hosts").find("<tns:CustomerFlag>yes/no</tns:CustomerFlag>"), std::string::npos);
}

TEST_F(ConnectorProperties, BrokerKindFollowsTheRepositoryDirectory)
{
    // A directory of <remote> together with HALVEX gives HBX_BROKER. With an ordinary directory
    // the BrokerType property decides, in either letter case.
    struct Case {
        const char* directory;
        const char* brokerType;
        _E_BROKER_TYPE expected;
    };
    const Case cases[] = {
        {"<remote>", "HALVEX", HBX_BROKER},
        {"/var/repository", "halvex", HALVEX_BROKER},
        {"/var/repository", "TORNIX", TORNIX_BROKER},
    };
    const std::string dir = MakeTempDir();
    for (const Case& c : cases) {
        const std::string path = dir + "/broker.xml";
        // The directory <remote> is written with entities because its angle brackets would
        // otherwise be read as markup. The same path is used again for each case, and opening the
        // stream truncates the earlier file.
        std::ofstream(path) << "<tns:c xmlns:tns=\"urn:t\"><tns:standardProperties><tns:property>"
                               "<tns:name>RepositoryDirectory</tns:name><tns:value>"
                            << (std::string(c.directory) == "<remote>" ? "&lt;remote&gt;" : c.directory)
                            << "</tns:value></tns:property></tns:standardProperties></tns:c>";
        TestLists lists;
        lists.InitialConnectorProperties();
        // The file has no BrokerType, and Load does not empty the standard list, so the value set
        // here is still there when the kind of broker is determined.
        lists.SetStdProperty("BrokerType", c.brokerType, false);
        lists.Load(path);
        EXPECT_EQ(lists.GetBrokerType(), c.expected) << c.directory << " " << c.brokerType;
    }
}

TEST_F(ConnectorProperties, EncryptionFailuresFailTheSave)
{
    // Covers both lists and both ways to fail: a call that reports failure, where the message
    // names the call, and one that throws, where the message carries the reason thrown.
    struct Case {
        const char* property;
        bool standard;
        TestLists::Outcome outcome;
        const char* detail; // in the message after the heading
    };
    const Case cases[] = {
        {"jms.Password", true, TestLists::Fails, "ztSysdesk::getEncrypt"},
        {"jms.Password", true, TestLists::Throws, "the provider is not running"},
        {"ApplicationPassword", false, TestLists::Fails, "ztSysdesk::getEncrypt"},
        {"ApplicationPassword", false, TestLists::Throws, "the provider is not running"},
    };
    for (const Case& c : cases) {
        TestLists lists;
        lists.SetAppTemplatePath(Fixture("app_template.xml").c_str());
        lists.InitialConnectorProperties();
        if (c.standard) {
            lists.SetStdProperty(c.property, "clear-text", false);
        } else {
            QvProperty* p = lists.GetAppProperty(c.property);
            // The clear text goes straight into the first of the multiple values, so the property
            // must already have an entry from the template.
            p->GetMultipleValues()[0].SetValue("clear-text");
        }
        // The failure is switched on after the lists are prepared, so it affects the save and not
        // the setup.
        lists.m_encrypt = c.outcome;
        CMessageBoxScript boxes;
        bool bOk = true;
        const std::string text = lists.Save(bOk);
        EXPECT_FALSE(bOk) << c.property;
        // A value that could not be encrypted must not be written in clear as a fallback.
        EXPECT_EQ(text.find("clear-text"), std::string::npos) << c.property;
        // One box per value that failed (the other list's empty encrypted
        // value fails too).
        ASSERT_GE(boxes.GetCount(), 1) << c.property;
        for (const MessageBoxRequest& box : boxes.GetBoxes()) {
            EXPECT_NE(box.text.Find("could not be encrypted"), -1) << box.text;
            EXPECT_NE(box.text.Find(c.detail), -1) << box.text;
            // The type combines several flags, so the icon is tested as a bit and not by comparing
            // the whole number.
            EXPECT_NE(box.type & MB_ICONERROR, 0u);
        }
        EXPECT_TRUE(NoBoxShowsTheKey(boxes));
        if (c.standard) {
            // A standard property that failed is still written, with this marker where its value
            // would be.
            EXPECT_NE(ElementOf(text, c.property).find("ERROR??????"), std::string::npos);
        }
    }
}

TEST_F(ConnectorProperties, DecryptionFailuresKeepTheCipherText)
{
    for (const TestLists::Outcome outcome : {TestLists::Fails, TestLists::Throws}) {
        TestLists lists;
        lists.InitialConnectorProperties();
        // Decryption happens while the file is read, so the outcome has to be chosen before Load.
        lists.m_decrypt = outcome;
        CMessageBoxScript boxes;
        // Three values of the fixture are marked as encrypted: jms.Password, ApplicationPassword
        // and HandlerSecret. That gives the 3 boxes expected when decryption throws.
        lists.Load(Fixture("connector_props.xml"));
        // A thrown failure is shown (heading and reason, never the key); a
        // refused one is not.
        EXPECT_EQ(boxes.GetCount(), outcome == TestLists::Throws ? 3 : 0);
        EXPECT_TRUE(NoBoxShowsTheKey(boxes));
        EXPECT_STREQ(lists.GetStdProperty("jms.Password")->GetValue(), "sealed(k3y-0f-the-document:terces)");
        // The counter is reset here so that it counts the calls of the following save alone.
        lists.m_nEncryptCalls = 0;
        const std::string text = lists.Save();
        EXPECT_EQ(lists.m_nEncryptCalls, 0); // nothing encrypted twice
        EXPECT_NE(ElementOf(text, "jms.Password").find(">sealed(k3y-0f-the-document:terces)<"), std::string::npos);
        EXPECT_NE(ElementOf(text, "ApplicationPassword").find(">sealed(k3y-0f-the-document:drowssap)<"),
                  std::string::npos);

        // A value the user changes afterwards is encrypted as usual.
        lists.SetStdProperty("jms.Password", "new secret", false);
        // Decryption is still set to fail, but the new value needs only encryption. Changing the
        // value ends the special treatment of the kept cipher text: new secret is sealed as terces
        // wen.
        const std::string changed = lists.Save();
        EXPECT_NE(ElementOf(changed, "jms.Password").find(">sealed(k3y-0f-the-document:terces wen)<"),
                  std::string::npos);
    }
}

TEST_F(ConnectorProperties, KeyGenerationThatFailsFailsTheSave)
{
    struct Case {
        TestLists::Outcome outcome;
        bool ok;
        const char* detail;
    };
    const Case cases[] = {
        {TestLists::Works, true, nullptr},
        {TestLists::Fails, false, "ztSysdesk::GenKey"},
        {TestLists::Throws, false, "no provider"},
    };
    for (const Case& c : cases) {
        TestLists lists;
        // The constructor has set a key, and with a key present nothing would be generated, so it
        // is cleared first.
        lists.SetEncryptionKey("");
        lists.m_genKey = c.outcome;
        CMessageBoxScript boxes;
        EXPECT_EQ(lists.EnsureEncryptionKey(), c.ok);
        // After a failure there must be no key left behind, or a later save would take it for a
        // usable one.
        EXPECT_EQ(lists.HasEncryptionKey(), c.ok);
        EXPECT_EQ(boxes.GetCount(), c.ok ? 0 : 1);
        // The count is tested again because EXPECT_EQ does not stop the test, and reading the
        // first box needs one to exist.
        if (c.detail != nullptr && boxes.GetCount() == 1) {
            EXPECT_NE(boxes.GetBoxes()[0].text.Find(c.detail), -1);
        }
    }
    TestLists keyed; // a key the document has is kept
    // Generating a key would throw here, so success shows that the existing key was used and no
    // generation was tried.
    keyed.m_genKey = TestLists::Throws;
    EXPECT_TRUE(keyed.EnsureEncryptionKey());
}

TEST_F(ConnectorProperties, EditorOperations)
{
    TestLists lists;
    lists.SetAppTemplatePath(Fixture("app_template.xml").c_str());
    lists.InitialConnectorProperties();

    // A name taken in another letter case is refused; children and siblings
    // of a child are checked among their own list.
    auto* duplicate = new QvProperty("HOSTS", "", QV_TYPE_STRING, "agent restart");
    // A refused property stays with the caller. That is why the same object can be offered twice
    // and is deleted by the test further down.
    EXPECT_FALSE(lists.AddUserProperty(duplicate, nullptr, false));
    EXPECT_FALSE(lists.AddUserProperty(duplicate, nullptr, true));
    QvProperty* keystore = lists.GetAppProperty("SSLKeystore");
    auto* type = new QvProperty("KeystoreType", "", QV_TYPE_STRING, "agent restart");
    // With true as last argument the property becomes a child of the one given; with false it
    // joins the list that one is in. So Alias, added beside KeystoreType, also gets the keystore
    // as parent, and with the child from the template there are 3.
    EXPECT_TRUE(lists.AddUserProperty(type, keystore, true));
    EXPECT_EQ(type->GetParent(), keystore);
    auto* alias = new QvProperty("Alias", "", QV_TYPE_STRING, "agent restart");
    EXPECT_TRUE(lists.AddUserProperty(alias, type, false));
    EXPECT_EQ(alias->GetParent(), keystore);
    EXPECT_EQ(keystore->GetChildren().GetCount(), 3);
    auto* keystoreTwice = new QvProperty("keystoretype", "", QV_TYPE_STRING, "agent restart");
    EXPECT_FALSE(lists.AddUserProperty(keystoreTwice, keystore, true));
    delete keystoreTwice;
    delete duplicate;
    // Adding properties does not mark the document as modified. The removal below does.
    EXPECT_FALSE(lists.IsPropertiesModified());

    // Removing searches children; the document becomes modified.
    lists.RemoveAppProperty("Alias");
    EXPECT_EQ(keystore->GetChildren().GetCount(), 2);
    EXPECT_TRUE(lists.IsPropertiesModified());
    // A null name is accepted and the call simply returns.
    lists.RemoveAppProperty(nullptr);

    // Validation: a loaded value that was never changed passes whatever is given.
    lists.Load(Fixture("connector_props.xml"));
    QvProperty* requests = lists.GetStdProperty("jms.NumConcurrentRequests");
    // Loading may leave the state flags set or clear, so the test sets them itself. Without the
    // modified flag 999 passes; with it the value is checked and 999 is refused while 12 is
    // accepted.
    requests->RemoveState(QV_STATE_MODIFIED);
    EXPECT_TRUE(lists.ValidateStdProperty("jms.NumConcurrentRequests", "999"));
    requests->AddState(QV_STATE_MODIFIED);
    EXPECT_FALSE(lists.ValidateStdProperty("jms.NumConcurrentRequests", "999"));
    EXPECT_TRUE(lists.ValidateStdProperty("jms.NumConcurrentRequests", "12"));
    EXPECT_TRUE(lists.ValidateStdProperty("TraceLevel", "5")); // found among children
    EXPECT_FALSE(lists.ValidateStdProperty("TraceLevel", "6"));
    // An unknown name counts as invalid, so a misspelt name does not pass as a valid value.
    EXPECT_FALSE(lists.ValidateStdProperty("NoSuchProperty", "1"));

    // Data-handler values: set or added.
    EXPECT_TRUE(lists.AddDataHandlerProp("MimeType", "application/json"));
    EXPECT_TRUE(lists.AddDataHandlerProp("Charset", "UTF-8"));
    // The file supplied two entries. MimeType is one of them and is updated where it stands, at
    // the head; Charset is new and goes to the tail, which makes 3.
    ASSERT_EQ(lists.GetDataHandlerProperties()->GetCount(), 3);
    EXPECT_STREQ(lists.GetDataHandlerProperties()->GetHead()->GetValue(), "application/json");
    EXPECT_STREQ(lists.GetDataHandlerProperties()->GetTail()->GetUpdateMethod(), "system restart");

    // Copying the user properties of another document.
    TestLists copy;
    // The target was never initialised, so what it holds afterwards comes from the copy alone.
    // Copying leaves it unmodified, whereas deleting its properties marks it.
    copy.CopyUserProperties(&lists);
    ASSERT_EQ(copy.GetAppProperties()->GetCount(), lists.GetAppProperties()->GetCount());
    EXPECT_STREQ(copy.GetAppProperty("Hosts")->GetValue(), "gamma");
    EXPECT_FALSE(copy.IsPropertiesModified());
    copy.DeleteAppProperties();
    EXPECT_TRUE(copy.GetAppProperties()->IsEmpty());
    EXPECT_TRUE(copy.IsPropertiesModified());

    // An old name and its present one. Old names match in any letter case but only as a whole:
    // QueueManagerX starts like a known name and still gives an empty string, meaning no rename.
    struct Rename {
        const char* old;
        const char* now;
    };
    for (const Rename& r : std::vector<Rename>{{"queuemanager", "jms.MessageBrokerName"},
                                               {"TIMEOUT", "SynchronousRequestTimeout"},
                                               {"QueueManagerPassword", "jms.Password"},
                                               {"QueueManagerX", ""}})
        EXPECT_STREQ(CConnectorPropertyLists::needNameChange(r.old), r.now) << r.old;
}

TEST_F(ConnectorProperties, CyclicDependantsEnd)
{
    // Two properties that control each other: the evaluation ends.
    QvProperty a("CycleA", "on", QV_TYPE_STRING, nullptr);
    // These two play the part of templates. They are declared before the lists and so are
    // destroyed after them, which keeps the references of the document properties valid for as
    // long as the lists exist.
    QvProperty b("CycleB", "on", QV_TYPE_STRING, nullptr);
    QvProperty* pa = &a;
    QvProperty* pb = &b;
    // A dependant carries the name of the property it controls and the condition for showing it.
    // This one sits in CycleA and says that CycleB is shown while CycleA equals on; the other says
    // the reverse.
    auto* dependsOnA = new QvProperty("CycleB", "", QV_TYPE_NONE, nullptr);
    dependsOnA->AddOwnedCondition(new QvProperty::QvDependency(QV_OP_EQ, "on", "", 0));
    a.GetDependants().AddTail(dependsOnA);
    auto* dependsOnB = new QvProperty("CycleA", "", QV_TYPE_NONE, nullptr);
    dependsOnB->AddOwnedCondition(new QvProperty::QvDependency(QV_OP_EQ, "on", "", 0));
    b.GetDependants().AddTail(dependsOnB);

    TestLists lists;
    auto* docA = new QvProperty("CycleA", "on", QV_TYPE_STRING, nullptr);
    auto* docB = new QvProperty("CycleB", "on", QV_TYPE_STRING, nullptr);
    // The document properties have no dependants of their own. The evaluation reaches them through
    // the template set here.
    docA->SetStandardRef(pa);
    docB->SetStandardRef(pb);
    // CycleB starts hidden so that there is something to change. CycleA is on, so CycleB is shown
    // and the result is 1. CycleB then leads back to CycleA, where the evaluation has to stop
    // instead of going round again.
    docB->SetVisible(0);
    lists.GetStandardProperties()->AddTail(docA);
    lists.GetStandardProperties()->AddTail(docB);
    EXPECT_EQ(lists._CheckPropsVisibility(docA, true), 1);
    EXPECT_EQ(docB->IsVisible(), 1);
}
