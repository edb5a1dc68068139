// The discovery agent client and its listener against a stand-in agent on
// 127.0.0.1: the announced listener, the agent's properties and metadata,
// values written back, the object tree, content, files, and the agent's
// calls back into the tool reaching a recording window on the
// user-interface thread (offscreen: boxes are recorded).
#include "recordingwnd.h"
#include "simharness.h"
#include "standinagent.h"

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzpxkagent.h>

#include <utils/ztxmlparser.h>

#include <idlorb/orb.h>
#include <rzmi/rzmidxaexception.h>
#include <rzmi/rzmisocket.h>
#include <rzmi/xmlcall.h>

#include <afx/msgboxscript.h>
#include <win/registry.h>

#include <omniORB4/Naming.hh>
#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace srvlink2;
using srvlink2test::CRecordingWnd;
using srvlink2test::StandInAgent;

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/discovery/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs fn on another thread (as the agent's calls arrive on the listener's
// connection threads) while this, the user-interface thread, handles messages.
template <class F> auto WhileHandlingMessages(F fn) -> decltype(fn())
{
    auto result = std::async(std::launch::async, fn);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        AfxPumpMessages();
    return result.get();
}

void PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        AfxPumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The caller owns the nodes GetBOTree hands out, children included (a
// node does not delete its children).
void DeleteTree(CArray<TreeNode*, TreeNode*>& nodes)
{
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        DeleteTree(nodes[i]->m_children);
        delete nodes[i];
    }
    nodes.RemoveAll();
}

CXmlParameter StringParam(const char* name, const char* value)
{
    return CXmlParameter(name, CXmlObject("java.lang.String", value));
}

CXmlParameter NumberParam(const char* name, long value)
{
    return CXmlParameter(name, CXmlPrimitive(PT_LONG, CXmlPrimitive::ValueOf(value)));
}

// The value text of a listener reply.
std::string ReplyText(const CXmlResponse& response)
{
    const CXmlParameter* value = response.GetValue();
    if (value == nullptr)
        return {};
    return CXmlElement(value->GetFirstElementChild(), value->GetDocument()).GetElementValue().str();
}

// The ActualValues texts of the property named name in a document text.
std::vector<std::string> ValuesIn(const std::string& text, const char* name)
{
    ZTXmlParser parser(ZTXmlParser::Settings{});
    ZTXmlDocument doc = parser.ParseBuffer(text, "test");
    std::vector<std::string> values;
    if (!doc)
        return {"<not well-formed>"};
    DOM_Element e = FindAgentPropertyElement(doc->getDocumentElement(), name);
    for (xercesc::DOMNode* c = e ? e->getFirstChild() : nullptr; c; c = c->getNextSibling())
        if (ZTDOMDocBase::DOMToCString(c->getNodeName()) == "ActualValues")
            values.push_back(ZTDOMDocBase::DOMToCString(c->getTextContent()).str());
    return values;
}

void SetSetting(const char* name, const char* text, DWORD number, bool isNumber)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\Srvlink2\\Discovery", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (isNumber)
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    else
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
    RegCloseKey(key);
}

void DeleteSetting(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\Srvlink2\\Discovery", 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(stand.Port(), 0u);
        stand.properties = Fixture("agentproperties.xml");
        stand.tree = Fixture("tree.xml");
        agent = std::make_unique<CRZPXKAgent>(stand.Address());
        ASSERT_EQ(agent->Init(), 0u);
        ASSERT_TRUE(window.CreateEx(0, nullptr, "wizard", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
        agent->m_pListener->SetEventHandler(window.GetSafeHwnd());
    }

    CMessageBoxScript boxes;
    StandInAgent stand;
    std::unique_ptr<CRZPXKAgent> agent;
    CRecordingWnd window;
};

TEST_F(DiscoveryTest, InitAnnouncesTheListenerItReallyListensOnAndItsCallsNeedTheAgentsCallerId)
{
    EXPECT_EQ(agent->m_metaData.m_strVersion, "4.2.0");
    const StandInAgent::Received announce = stand.Last("setRemoteDesigner");
    EXPECT_EQ(announce.params.at("host"), "127.0.0.1"); // loopback by default, not the machine's address
    EXPECT_GE(announce.params.at("dedicatedclientid").size(), 10u);
    // The announced port is the one the listener answers on.
    CXmlMethod status("sendStatusMessage");
    status.AddParameter(StringParam("message", "working")).AddParameter(NumberParam("flags", 0));
    EXPECT_EQ(ReplyText(WhileHandlingMessages([&] { return stand.CallListener(status); })), "1");

    // A call with a caller id the listener never gave is refused.
    CXmlCall forged(status, "core");
    forged.SetAttribute("callerid", announce.params.at("dedicatedclientid").c_str());
    CRZmiSocket sock;
    ASSERT_TRUE(sock.Create() && sock.SetTimeouts(5000) && sock.Connect("127.0.0.1", stand.ListenerPort()));
    ASSERT_NE(sock.SendMessage(forged.ToString().str()), SOCKET_ERROR);
    std::string reply;
    ASSERT_GT(sock.ReceiveMessage(reply, RZmiFrameLimits()), 0);
    EXPECT_NE(reply.find("Unauthorized caller"), std::string::npos);
}

TEST_F(DiscoveryTest, TheListenerBindsToTheAddressASettingNamesAndAnnouncesIt)
{
    SetSetting("ListenerAddress", "127.0.0.2", 0, false);
    StandInAgent other;
    CRZPXKAgent named(other.Address());
    const unsigned result = named.Init();
    DeleteSetting("ListenerAddress");
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(other.ListenerHost(), "127.0.0.2");
    CXmlMethod status("sendStatusMessage");
    status.AddParameter(StringParam("message", "working")).AddParameter(NumberParam("flags", 0));
    EXPECT_EQ(ReplyText(WhileHandlingMessages([&] { return other.CallListener(status); })), "1");
}

TEST_F(DiscoveryTest, AnAddressToBeFoundAgainIsReplacedByTheAgentOnItsHostAndPort)
{
    StandInAgent other;
    CRZPXKAgent again(other.Address("Unidentified agent"));
    ASSERT_EQ(again.Init(), 0u);
    EXPECT_STREQ(again.GetAgentAddress()->m_pszCoreObjectType, "StandInAgent");
    EXPECT_EQ(again.GetAgentAddress()->m_nPort, other.Port());
    EXPECT_STRNE(again.GetAgentAddress()->m_pszCoreObjectName, "Unidentified agent");
}

TEST_F(DiscoveryTest, PropertiesFillTheModelAndTheMetadataAndReadingAgainDoesNotDoubleThem)
{
    AgentPropArray* props = nullptr;
    ASSERT_EQ(agent->GetAgentProperties(0, props), 0u);
    ASSERT_NE(props, nullptr);
    // The list sits below the document element's child; nested properties count on their own.
    ASSERT_EQ(props->GetSize(), 5);
    const AgentProperty* host = props->FindProperty("Host");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->m_strDescription, "Application host");
    EXPECT_TRUE(host->m_bIsRequired);
    ASSERT_EQ(host->m_actualValues.GetSize(), 1);
    EXPECT_EQ(host->m_actualValues[0], "apphost");
    const AgentProperty* password = props->FindProperty("Password");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->m_bIsHidden);
    EXPECT_EQ(password->m_strValidType, "8");
    const AgentProperty* owner = props->FindProperty("Schema/Owner");
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->m_bIsRequired);
    EXPECT_EQ(owner->m_strCardinality, ""); // no attribute
    ASSERT_EQ(owner->m_validValues.GetSize(), 2);
    ASSERT_EQ(owner->m_defaultValues.GetSize(), 1);
    EXPECT_EQ(owner->m_defaultValues[0], "HR");
    ASSERT_EQ(owner->m_conditions.GetSize(), 1);
    EXPECT_EQ(owner->m_conditions[0]->m_inputs[0]->m_strOperatorType, "equals");
    EXPECT_EQ(owner->m_conditions[0]->m_dependents[0]->m_strName, "Host");
    ASSERT_NE(props->FindProperty("Timeout"), nullptr);

    // Required properties without a value.
    std::unique_ptr<CStringArray> incomplete(props->GetIncompleteProperties());
    ASSERT_NE(incomplete, nullptr);
    ASSERT_EQ(incomplete->GetSize(), 1);
    EXPECT_EQ((*incomplete)[0], "Password");

    const CRZPXKAgentMetaData& meta = agent->m_metaData;
    EXPECT_EQ(meta.m_strAgentVersion, "2.5");
    EXPECT_TRUE(meta.m_bSearchable);
    EXPECT_EQ(meta.m_strSearchPatternDesc, "Use * for any text");
    ASSERT_EQ(meta.m_supportedContent.GetSize(), 3);
    EXPECT_EQ(meta.m_supportedContent[0], (0u << 16) | 2u); // 258 kept to its low 8 bits
    EXPECT_EQ(meta.m_supportedContent[1], (1u << 16) | 3u);
    EXPECT_EQ(meta.m_supportedContent[2], (1u << 16) | 0u); // no cardinality: protocol 0
    EXPECT_EQ(meta.GetContentProtocol(CT_BINARY_FILE), 3u);
    // Both binary file entries go with one completion.
    EXPECT_FALSE(agent->CompleteOnAddContent(CT_BINARY_FILE));
    EXPECT_EQ(agent->GetExpectedContent().GetSize(), 1);
    EXPECT_TRUE(agent->CompleteOnAddContent(CT_BUSINESS_OBJECT));

    // Without refresh: no call, the same array.
    AgentPropArray* again = nullptr;
    ASSERT_EQ(agent->GetAgentProperties(0, again), 0u);
    EXPECT_EQ(again, props);
    EXPECT_EQ(stand.CountOf("getAgentProperties"), 1);
    // With refresh: read again, not added to the first reading.
    ASSERT_EQ(agent->GetAgentProperties(1, again), 0u);
    EXPECT_EQ(stand.CountOf("getAgentProperties"), 2);
    EXPECT_EQ(again->GetSize(), 5);
    EXPECT_EQ(agent->m_metaData.m_supportedContent.GetSize(), 3);
}

TEST_F(DiscoveryTest, ValuesAreWrittenBackWellFormedToNestedAndSlashNamedPropertiesOncePerValue)
{
    AgentPropArray* props = nullptr;
    ASSERT_EQ(agent->GetAgentProperties(0, props), 0u);
    props->FindProperty("Host")->m_actualValues.RemoveAll();
    props->FindProperty("Host")->m_actualValues.Add("a]]>b <&>");
    props->FindProperty("Schema/Owner")->m_actualValues.Add("SALES");
    props->FindProperty("Timeout")->m_actualValues[0] = "45";
    props->FindProperty("Connection")->m_bExcluded = TRUE;
    props->FindProperty("Password")->m_actualValues.Add("secret");
    ASSERT_EQ(agent->SetAgentProperties(), 0u);
    ASSERT_EQ(agent->SetAgentProperties(), 0u); // twice: the values stand once

    const std::string sent = stand.Last("setAgentProperties").params.at("xmlProperties");
    EXPECT_EQ(ValuesIn(sent, "Host"), std::vector<std::string>{"a]]>b <&>"});
    EXPECT_EQ(ValuesIn(sent, "Schema/Owner"), std::vector<std::string>{"SALES"});
    EXPECT_EQ(ValuesIn(sent, "Timeout"), std::vector<std::string>{"45"});
    EXPECT_EQ(ValuesIn(sent, "Password"), std::vector<std::string>{"secret"});
    EXPECT_EQ(sent.find("AgentMetaData"), std::string::npos); // the agent's own block is not sent back
}

// Written twice into a document whose property holds a value of the agent's:
// the agent side replaces what the element holds, the listener side adds
// beside it.
TEST(AgentDocuments, TheAgentSideReplacesValuesAndTheListenerSideAddsThem)
{
    const std::string xml = "<Reply><AgentProperties><Property Name=\"Prefix\"><ValidType>5</ValidType>"
                            "<ActualValues>agent</ActualValues></Property></AgentProperties></Reply>";
    AgentPropArray props;
    props.m_bOwner = true;
    auto* prefix = new AgentProperty;
    prefix->m_strName = "Prefix";
    prefix->m_actualValues.Add("a");
    prefix->m_actualValues.Add("b");
    props.Add(prefix);

    struct Case {
        bool listener;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {false, {"a", "b"}},
        {true, {"agent", "a", "b", "a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener ? "listener" : "agent");
        DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(xml.data()),
                                                                  static_cast<int>(xml.size()), false);
        ASSERT_TRUE(doc);
        DOM_Element root = doc->getDocumentElement();
        std::string text;
        for (int round = 0; round < 2; ++round) {
            if (c.listener) {
                CPXKListenerDOM listener;
                listener.SetDOMDocument(&doc);
                text = listener.AddValues(root, props, "AgentProperties/").GetString();
            } else {
                CPXKAgentDOM agent;
                agent.SetDOMDocument(&doc);
                text = agent.AddValues(root, props).GetString();
            }
        }
        EXPECT_EQ(ValuesIn(text, "Prefix"), c.values) << text;
    }
}

TEST_F(DiscoveryTest, TheTreeIsReadFromTheAgentAndATreeThatDoesNotParseGivesNoNodes)
{
    CString path = "/";
    CString filter = "S*";
    CArray<TreeNode*, TreeNode*>* nodes = agent->GetBOTree(path, filter, 2, 0);
    const StandInAgent::Received call = stand.Last("getTreeNodes");
    EXPECT_EQ(call.params.at("path"), "/");
    EXPECT_EQ(call.params.at("filter"), "S*");
    EXPECT_EQ(call.params.at("level"), "2");
    ASSERT_EQ(nodes->GetSize(), 2);
    TreeNode* sales = (*nodes)[0];
    EXPECT_EQ(sales->m_strDescription, "Sales schema");
    EXPECT_TRUE(sales->m_bIsExpandable);
    EXPECT_FALSE(sales->m_bIsGeneratable);
    ASSERT_EQ(sales->m_children.GetSize(), 2); // the text and the comment are skipped
    EXPECT_EQ(sales->m_children[0]->m_nPolymorphicNature, 2);
    EXPECT_EQ(sales->m_children[1]->m_strName, "ORDERS");
    ASSERT_EQ(sales->m_children[1]->m_children.GetSize(), 1);
    EXPECT_EQ((*nodes)[1]->m_strDescription, "");
    EXPECT_STREQ((*nodes)[1]->m_pchFilter, "*");
    std::vector<TreeNode*> all{sales, sales->m_children[0], sales->m_children[1], sales->m_children[1]->m_children[0],
                               (*nodes)[1]};
    for (TreeNode* n : all)
        delete n; // the nodes are the caller's

    stand.tree = "<Tree><Node name=\"broken\"></Tree>";
    nodes = agent->GetBOTree(path, filter, 1, 0);
    EXPECT_EQ(nodes->GetSize(), 0);
    EXPECT_EQ(boxes.GetCount(), 1); // the parse error is shown
    EXPECT_FALSE(fs::exists("dump1.xml"));

    // A remote error reaches the caller.
    stand.errors["getTreeNodes"] = "no such path";
    EXPECT_THROW(agent->GetBOTree(path, filter, 1, 0), CRZmiDXAException);
}

TEST_F(DiscoveryTest, ATreeDumpWhenAskedGoesToANewTemporaryFileNotTheCurrentFolder)
{
    SetSetting("DumpTree", nullptr, 1, true);
    const fs::path temp = fs::temp_directory_path();
    auto dumps = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(temp))
            n += entry.path().filename().string().rfind("agenttree-", 0) == 0 ? 1 : 0;
        return n;
    };
    const int before = dumps();
    CString path = "/";
    CString filter = "*";
    DeleteTree(*agent->GetBOTree(path, filter, 1, 0));
    DeleteTree(*agent->GetBOTree(path, filter, 1, 0));
    DeleteSetting("DumpTree");
    EXPECT_EQ(dumps(), before + 2);
    EXPECT_FALSE(fs::exists("dump1.xml"));
}

TEST_F(DiscoveryTest, CallsCarryTheirParametersAndRemoteErrorsAreKeptAsTheLastError)
{
    CArray<CString, CString> names;
    names.Add("CUSTOMER");
    names.Add("ORDERS");
    EXPECT_EQ(agent->GenerateSpecs(names), 0u);
    EXPECT_EQ(stand.Last("generateSpecs").params.at("names"), "CUSTOMER\nORDERS");

    CStringArray none;
    EXPECT_EQ(agent->RequestContent(CT_BUSINESS_OBJECT, none), 0u);
    const StandInAgent::Received request = stand.Last("requestContent");
    EXPECT_EQ(request.params.at("contentType"), "0");
    EXPECT_NE(request.params.at("requestDescription").find("<ContentRequest Type=\"BusinessObject\"/>"),
              std::string::npos);

    stand.errors["generateSpecs"] = "The application is not reachable";
    EXPECT_EQ(agent->GenerateSpecs(names), PXK_REMOTE_ERROR);
    EXPECT_EQ(agent->GetLastErrorMessage(), "The application is not reachable");

    stand.properties = "<AgentProperties><Property></AgentProperties>";
    AgentPropArray* props = nullptr;
    EXPECT_EQ(agent->GetAgentProperties(1, props), PXK_BAD_PROPERTIES);

    EXPECT_EQ(agent->Terminate(), 0u);
    EXPECT_EQ(stand.Last("terminate").params.at("restart"), "true");
    // Closed: the connection's own code comes back.
    EXPECT_EQ(agent->GenerateSpecs(names), RZMI_ERR_NOT_CONNECTED);

    CRZPXKAgent stopping(stand.Address());
    ASSERT_EQ(stopping.Init(), 0u);
    stopping.m_bNoRestart = true;
    EXPECT_EQ(stopping.Terminate(), 0u);
    EXPECT_EQ(stand.Last("terminate").params.at("restart"), "false");
}

TEST_F(DiscoveryTest, ContentDecodesToItsBytesAtFullLength)
{
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    stand.content = {{"Customer.xsd", bytes}};
    CString name;
    unsigned char* data = nullptr;
    unsigned length = 0;
    ASSERT_EQ(agent->GetContent(CT_BINARY_FILE, 0, name, data, length), 0u);
    std::unique_ptr<unsigned char[]> owned(data);
    EXPECT_EQ(stand.Last("getContent").params.at("contentType"), "1");
    EXPECT_EQ(name, "Customer.xsd");
    ASSERT_EQ(length, 70000u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), bytes);
}

TEST_F(DiscoveryTest, TheAgentFetchesOnlyTheFilesTheUserChose)
{
    const fs::path dir = fs::temp_directory_path() / "agentfiles";
    fs::remove_all(dir);
    fs::create_directories(dir / "chosen");
    std::ofstream(dir / "chosen" / "orders.csv") << "id;amount\n1;20\n";
    std::ofstream(dir / "secret.txt") << "not for the agent";
    fs::create_symlink(dir / "secret.txt", dir / "chosen" / "link.csv");

    CStringArray chosen;
    chosen.Add((dir / "chosen" / "orders.csv").c_str());
    ASSERT_EQ(agent->RequestContent(CT_BINARY_FILE, chosen), 0u);
    EXPECT_NE(stand.Last("requestContent").params.at("requestDescription").find("<FileName><Path>"), std::string::npos);

    auto fetch = [&](const std::string& file) {
        CXmlMethod getFile("getFile");
        getFile.AddParameter(StringParam("fileName", file.c_str()));
        const CXmlResponse reply = WhileHandlingMessages([&] { return stand.CallListener(getFile); });
        const CXmlParameter* value = reply.GetValue();
        EXPECT_NE(value, nullptr);
        if (value == nullptr)
            return std::string("<no value>");
        EXPECT_EQ(value->GetAttribute("encoding"), "base64");
        return CXmlElement(value->GetFirstElementChild(), value->GetDocument()).GetDecodedValue().str();
    };
    EXPECT_EQ(fetch((dir / "chosen" / "orders.csv").string()), "id;amount\n1;20\n");
    // The same file by another spelling is the same file.
    EXPECT_EQ(fetch((dir / "chosen" / "." / ".." / "chosen" / "orders.csv").string()), "id;amount\n1;20\n");
    const struct {
        const char* what;
        std::string path;
    } refused[] = {
        {"a file beside the chosen ones", (dir / "secret.txt").string()},
        {"a way out of the chosen folder", (dir / "chosen" / ".." / "secret.txt").string()},
        {"a link to a file not chosen", (dir / "chosen" / "link.csv").string()},
        {"a folder", (dir / "chosen").string()},
        {"a file that does not exist", (dir / "chosen" / "none.csv").string()},
        {"the system's files", "/etc/passwd"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(fetch(r.path), "") << r.what;

    // A folder that a setting names opens the files below it.
    SetSetting("FileFolder", dir.c_str(), 0, false);
    EXPECT_EQ(fetch((dir / "secret.txt").string()), "not for the agent");
    EXPECT_EQ(fetch("/etc/passwd"), "");
    DeleteSetting("FileFolder");
    fs::remove_all(dir);
}

TEST_F(DiscoveryTest, MessagesShowMaskedBoxesOnTheUserInterfaceThreadAndNotifyTheWindow)
{
    const struct {
        long flags;
        unsigned boxType;
        bool notified;
        const char* prefix;
    } cases[] = {
        {0x40, 0x00, true, ""},                               // information: no icon shown
        {0x10, 0x10, true, "A fatal error has ocurred:\n\n"}, // stop icon
        {0x30, 0x30, true, ""}, // exclamation holds 0x10: notified, but no fatal-error heading
        {0x14, 0x14, true, "A fatal error has ocurred:\n\n"}, // stop icon with Yes and No buttons
        {0x20, 0x20, false, ""},                              // question: neither
        {0x00, 0x00, false, ""},                              // nothing to tell
        {0x41000 | 0x4, 0x04, false, ""},                     // modality and placement are not the agent's
    };
    const std::thread::id ui = std::this_thread::get_id();
    for (const auto& c : cases) {
        window.agentMessages.clear();
        const int before = boxes.GetCount();
        boxes.Answer(IDYES);
        CXmlMethod message("sendMessage");
        message.AddParameter(StringParam("message", "Table locked")).AddParameter(NumberParam("flags", c.flags));
        EXPECT_EQ(ReplyText(WhileHandlingMessages([&] { return stand.CallListener(message); })), "6")
            << std::hex << c.flags;
        ASSERT_EQ(boxes.GetCount(), before + 1);
        const MessageBoxRequest box = boxes.GetBoxes().back();
        EXPECT_EQ(box.type, c.boxType) << std::hex << c.flags;
        EXPECT_EQ(box.text, CString(c.prefix) + "Table locked");
        EXPECT_EQ(box.caption, "Message from the agent ");
        ASSERT_EQ(window.agentMessages.size(), c.notified ? 1u : 0u) << std::hex << c.flags;
        if (c.notified) {
            EXPECT_EQ(window.agentMessages[0].message, WM_PXK_MESSAGE_SHOWN);
            EXPECT_EQ(window.agentMessages[0].text, "Table locked");
            EXPECT_EQ(window.agentMessages[0].lParam, c.flags);
            EXPECT_EQ(window.agentMessages[0].thread, ui);
        }
    }

    // A receiver that suppresses the box and changes the answer.
    struct Quiet : IMsgReceiver {
        bool StartMessage(CString&, unsigned) override { return false; }
        void EndMessage(long& result, unsigned) override { result += 100; }
        CString GetAgentName() const override { return "Orders"; }
    } quiet;
    agent->m_pListener->m_pReceiver = &quiet;
    const int before = boxes.GetCount();
    CXmlMethod message("sendMessage");
    message.AddParameter(StringParam("message", "hidden")).AddParameter(NumberParam("flags", 0));
    EXPECT_EQ(ReplyText(WhileHandlingMessages([&] { return stand.CallListener(message); })), "100");
    EXPECT_EQ(boxes.GetCount(), before);
    CXmlMethod status("sendStatusMessage");
    status.AddParameter(StringParam("message", "50% done")).AddParameter(NumberParam("flags", 0));
    WhileHandlingMessages([&] { return stand.CallListener(status); });
    EXPECT_EQ(boxes.GetBoxes().back().caption, "Status of the agent Orders");
    agent->m_pListener->m_pReceiver = nullptr;
}

TEST_F(DiscoveryTest, TheWizardFillsTheBusinessObjectPropertiesWhileTheAgentWaits)
{
    CRZPXKListener& listener = *agent->m_pListener;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id filledOn;
    window.onAgentMessage = [&](UINT message) {
        if (message != WM_PXK_PROPERTIES_WANTED)
            return;
        filledOn = std::this_thread::get_id();
        AgentPropArray& props = listener.GetProperties();
        ASSERT_EQ(props.GetSize(), 2);
        EXPECT_EQ(props[0]->m_defaultValues[0], "Sap"); // defaults read, not the agent's values
        EXPECT_EQ(props[0]->m_actualValues.GetSize(), 0);
        props.FindProperty("Prefix")->m_actualValues.Add("Hr");
        props.FindProperty("Verbs/Create")->m_actualValues.Add("Yes");
    };
    CXmlMethod wanted("getBOProperties");
    wanted.AddParameter(StringParam("Properties", Fixture("boproperties.xml").c_str()))
        .AddParameter(StringParam("objectDescription", "CUSTOMER"))
        .AddParameter(StringParam("contentDescription", "table"));
    const std::string answer = ReplyText(WhileHandlingMessages([&] { return stand.CallListener(wanted); }));
    EXPECT_EQ(filledOn, ui);
    ASSERT_EQ(window.agentMessages.size(), 1u);
    EXPECT_EQ(window.agentMessages[0].text, "CUSTOMER");
    EXPECT_EQ(window.agentMessages[0].text2, "table");
    // The value the agent sent in its document stays; the user's comes after it.
    EXPECT_EQ(ValuesIn(answer, "Prefix"), (std::vector<std::string>{"stale", "Hr"}));
    EXPECT_EQ(ValuesIn(answer, "Verbs/Create"), std::vector<std::string>{"Yes"});

    // No document: the window is asked, nothing is written, nothing of the last call comes back.
    window.onAgentMessage = nullptr;
    CXmlMethod broken("getBOProperties");
    broken.AddParameter(StringParam("Properties", "<AgentProperties>"))
        .AddParameter(StringParam("objectDescription", "ORDERS"))
        .AddParameter(StringParam("contentDescription", ""));
    EXPECT_EQ(ReplyText(WhileHandlingMessages([&] { return stand.CallListener(broken); })), "");
    EXPECT_EQ(window.agentMessages.size(), 2u);
    EXPECT_EQ(listener.GetProperties().GetSize(), 0);
}

TEST_F(DiscoveryTest, SpecificationsAndCompletedContentReachTheWindowWithFullLengths)
{
    CXmlMethod specs("gotBOSpecs");
    specs.AddParameter(StringParam("reposFile", "/tmp/customer.in"));
    WhileHandlingMessages([&] { return stand.CallListener(specs); });

    CXmlMethod ctor("constructor");
    ctor.AddParameter(CXmlParameter("_vis_value", CXmlPrimitive(PT_INT, "1")));
    CXmlObject type("com.orrisant.YLM.ContentType");
    type.SetConstructor(ctor);
    CXmlMethod complete("contentComplete");
    complete.AddParameter(CXmlParameter("contentType", type))
        .AddParameter(NumberParam("length", 70000))
        .AddParameter(NumberParam("count", 3));
    WhileHandlingMessages([&] { return stand.CallListener(complete); });
    PumpUntil([&] { return window.agentMessages.size() >= 2; });

    ASSERT_EQ(window.agentMessages.size(), 2u);
    EXPECT_EQ(window.agentMessages[0].message, WM_PXK_SPECS_READY);
    EXPECT_EQ(window.agentMessages[0].text, "/tmp/customer.in");
    EXPECT_EQ(window.agentMessages[1].message, WM_PXK_CONTENT_COMPLETE);
    EXPECT_EQ(window.agentMessages[1].wParam, static_cast<WPARAM>(CT_BINARY_FILE));
    EXPECT_EQ(PxkContentLength(window.agentMessages[1].lParam), 70000u); // not cut to 16 bits
    EXPECT_EQ(PxkContentCount(window.agentMessages[1].lParam), 3u);

    CXmlMethod unknown("shutdownTool");
    EXPECT_EQ(WhileHandlingMessages([&] { return stand.CallListener(unknown); }).GetValue(), nullptr);
}

// The test's Naming Service (on 127.0.0.1), where agent factories register.
CosNaming::NamingContext_ptr NamingRoot()
{
    CORBA::Object_var obj = idlorb::orb()->string_to_object(simharness::servers().nameService().c_str());
    return CosNaming::NamingContext::_narrow(obj.in());
}

std::vector<std::string> AgentNames()
{
    std::unique_ptr<CArray<CString, CString>> names(CRZPXKAgent::GetAgentNames());
    std::vector<std::string> out;
    for (INT_PTR i = 0; names && i < names->GetSize(); ++i)
        out.emplace_back(static_cast<const char*>(names->GetAt(i)));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DiscoveryNames, NoRegisteredFactoryListsNoAgents)
{
    std::unique_ptr<CArray<CString, CString>> names(CRZPXKAgent::GetAgentNames());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetSize(), 0);
}

TEST(DiscoveryNames, AgentFactoriesRegisteredWithTheNamingServiceAreListed)
{
    struct Registration {
        const char* id;
        const char* kind;
    };
    // The kind is compared without regard to case; the activation daemons'
    // entries and objects of other kinds are no agents.
    const Registration registrations[] = {
        {"CrmAgent", "IAgentFactory"}, {"ErpAgent", "iagentfactory"}, {"OADhost1", "IAgentFactory"},
        {"FileAgent", "IEngine"},      {"MailAgent", "IAgentFactor"},
    };
    CosNaming::NamingContext_var root = NamingRoot();
    ASSERT_FALSE(CORBA::is_nil(root.in()));
    std::vector<CosNaming::Name> bound;
    for (const Registration& r : registrations) {
        CosNaming::Name name;
        name.length(1);
        name[0].id = r.id;
        name[0].kind = r.kind;
        root->rebind(name, simharness::servers().control());
        bound.push_back(name);
    }
    const std::vector<std::string> listed = AgentNames();
    for (const CosNaming::Name& name : bound)
        root->unbind(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"CrmAgent", "ErpAgent"}));
    EXPECT_EQ(AgentNames(), std::vector<std::string>{});
}

} // namespace
