// Scenarios and diagrams over the simulated server: paths, the diagram tree
// read from the model, the main diagram's client-data block against a
// fixture written by hand, the unique-id counter's rules, the model
// operations, the scenario's texts and declaration block, and failures.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzscenario.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

constexpr const char* kScenarioUser = "designer";
constexpr const char* kScenarioPassword = "pw-designer";
// The type id under which the simulated repository creates its object; it must name the interface
// that SetUp narrows to.
constexpr const char* kScenarioTemplateId = "IDL:IdlStubs/IReposCollaborationTemplate:1.0";

using Bytes = std::vector<unsigned char>;

using simharness::control;

// A hex fixture: pairs of hex digits, '#' to the end of a line a comment.
Bytes ReadHexFixture(const char* name)
{
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/diagram/" + name);
    // A missing file is reported here and yields an empty result, which the caller's size check
    // then stops on.
    EXPECT_TRUE(in.good()) << name;
    Bytes bytes;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#' the search gives npos, and substr then returns the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        // Each word becomes one byte, "ff" for example 255. A word that does not begin with a hex
        // number makes stoi throw.
        while (words >> word)
            bytes.push_back(static_cast<unsigned char>(std::stoi(word, nullptr, 16)));
    }
    return bytes;
}

Bytes Block(const IdlStubs::IByteArray& a)
{
    return Bytes(a.get_buffer(), a.get_buffer() + a.length());
}

IdlStubs::IByteArray ByteArray(const Bytes& b)
{
    // The constructor argument reserves room and leaves the length at 0; the next line sets the
    // length and makes the bytes part of the sequence.
    IdlStubs::IByteArray a(static_cast<CORBA::ULong>(b.size()));
    a.length(static_cast<CORBA::ULong>(b.size()));
    // The data pointer of an empty vector may be null, which memcpy does not allow even for a size
    // of 0.
    if (!b.empty())
        std::memcpy(a.get_buffer(), b.data(), b.size());
    return a;
}

// A main-diagram block with the prefix, the counter and the data.
Bytes PrefixedBlock(int32_t counter, const Bytes& data)
{
    // Lays out the header text, a four-byte field starting with 128, the four-byte counter,
    // reserved bytes and then the data. The vector starts out as zeros, so whatever is not written
    // below is 0.
    Bytes b(kClientDataPrefixSize + data.size(), 0);
    std::memcpy(b.data(), kClientDataText, kClientDataTextSize);
    b[kClientDataTextSize] = 128;
    // The low byte comes first: 40000 is 0x9C40 and is stored as 40 9C 00 00. The cast to unsigned
    // keeps the shifts well defined for a negative counter as well.
    for (size_t i = 0; i < 4; ++i)
        b[kClientDataTextSize + 4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(counter) >> (8 * i));
    b[kClientDataTextSize + 4 + 100] = 0x5a; // a reserved byte, written back as read
    std::copy(data.begin(), data.end(), b.begin() + kClientDataPrefixSize);
    return b;
}

// Holds a connected session, a template "Orders" on the server and at most one open scenario. The
// objects refer to each other by plain pointers, the scenario to the template and the template to
// the server object, so they must be taken down in the reverse order.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kScenarioUser, kScenarioPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kScenarioUser, kScenarioPassword), 1);
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
        CORBA::Object_var obj = control()->makeRepositoryObject(kScenarioTemplateId, "Orders");
        m_templateRef = IdlStubs::IReposCollaborationTemplate::_narrow(obj.in());
        // The template receives a duplicate, so that it and m_templateRef each release a reference
        // of their own.
        m_template = std::make_unique<CRZTemplate>(
            "Orders", m_server.get(), IdlStubs::IReposCollaborationTemplate::_duplicate(m_templateRef.in()));
    }
    void TearDown() override
    {
        m_scenario.reset();
        m_template.reset();
        m_server->disconnect();
        // The probe is set for the whole class, not for one object, and would otherwise reach into
        // the next test.
        CDataManager::SetConnectionProbe({});
    }

    // A scenario "Main" of the template on the server, with its model.
    IdlStubs::IModelScenario_ptr AddServerScenario(const char* name = "Main")
    {
        // The scenario is added to the template before its model is created, so that OpenScenario
        // can later find it by name. The returned reference belongs to the caller, hence the _var
        // variables in the tests.
        IdlStubs::IReposScenario_var s = m_templateRef->IcreateEmptyScenario(name);
        m_templateRef->IaddScenario(s.in());
        return s->IcreateEmptyModelScenario();
    }
    CRZScenario& OpenScenario(const char* name = "Main", bool bNew = false)
    {
        IdlStubs::IReposScenario_var s = m_templateRef->IgetScenario(name);
        // The new scenario is built before the assignment destroys the old one. A test that needs
        // the old one closed first resets m_scenario itself. References and diagram pointers
        // obtained earlier are invalid afterwards.
        m_scenario = std::make_unique<CRZScenario>(name, m_template.get(), s._retn(), bNew);
        return *m_scenario;
    }

    std::unique_ptr<CRZServer> m_server;
    IdlStubs::IReposCollaborationTemplate_var m_templateRef;
    std::unique_ptr<CRZTemplate> m_template;
    std::unique_ptr<CRZScenario> m_scenario;
    CMessageBoxScript m_boxes;
};

// --- The client-data block and the counter. ---

TEST_F(ScenarioTest, TenBytesOnTheMainDiagramAreStoredInTheFixturesByteFormAndReadBack)
{
    const Bytes fixture = ReadHexFixture("main_ten_bytes.hex");
    // 164 bytes of prefix and the ten bytes of data.
    ASSERT_EQ(fixture.size(), 174u);
    IdlStubs::IModelScenario_var model = AddServerScenario();
    CRZDiagram* main = OpenScenario().GetDiagram();
    // With nothing stored yet the counter stands at its floor, and looking at it does not use up
    // an id.
    EXPECT_EQ(main->PeekUniqID(), 32700);

    const Bytes data = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_TRUE(main->SetClientData(data.data(), 10));
    // Read straight from the model, past the diagram, so the check sees what the server really
    // holds. The id -1 stands for the main diagram.
    IdlStubs::IByteArray_var stored = model->IgetClientData(-1);
    EXPECT_EQ(Block(stored.in()), fixture);
    EXPECT_FALSE(main->IsClientOnly());

    // A scenario opened over the stored block: the data back, and the first
    // id the fixture names.
    m_scenario.reset();
    CRZDiagram* reopened = OpenScenario().GetDiagram();
    unsigned char* read = nullptr;
    ASSERT_EQ(reopened->GetClientData(&read), 10);
    // The diagram allocates the buffer and the caller has to release it with delete[].
    std::unique_ptr<unsigned char[]> owned(read);
    EXPECT_EQ(Bytes(read, read + 10), data);
    // The id is raised first and then returned, so the stored 32700 gives 32701.
    EXPECT_EQ(reopened->GetUniqID(), 32701);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ScenarioTest, AStoredCounterAboveTheFloorIsWhereIdsContinue)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    // Written before the scenario is opened, because the counter is taken over when the block is
    // read.
    model->IsetClientData(-1, ByteArray(PrefixedBlock(40000, {})));
    CRZDiagram* main = OpenScenario().GetDiagram();
    EXPECT_EQ(main->GetUniqID(), 40001);
    EXPECT_EQ(main->GetUniqID(), 40002);

    // The counter reaches the server with the next block; the reserved
    // header bytes go back as they were read.
    ASSERT_TRUE(main->SetClientData(nullptr, 0));
    IdlStubs::IByteArray_var stored = model->IgetClientData(-1);
    EXPECT_EQ(Block(stored.in()), PrefixedBlock(40002, {}));
}

// The rules that keep ids unique: what a read may and may not do to the
// counter, and where it stops.
TEST_F(ScenarioTest, ReadingBlocksNeverHandsAnIdOutTwice)
{
    const Bytes three = {7, 8, 9};
    // Begins like a real block but ends at 100 bytes, inside the 164-byte prefix. Its counter of
    // 60000 must not be believed, and no data are reported.
    Bytes shortBlock = PrefixedBlock(60000, {});
    shortBlock.resize(100);
    struct Case {
        const char* what;
        Bytes stored;
        long counterBefore;
        int countRead;
        long counterAfter;
    } cases[] = {
        {"block without the header text", Bytes(40, 'x'), 40005, 40, 40005},
        {"small block", Bytes(20, 'y'), 40005, 20, 40005},
        {"re-read older header", PrefixedBlock(40000, three), 40010, 3, 40010},
        {"re-read newer header", PrefixedBlock(50000, three), 40010, 3, 50000},
        {"short block with the header text", shortBlock, 40005, 0, 40005},
        {"header text alone", Bytes(kClientDataText, kClientDataText + 33), 40005, 0, 40005},
    };
    IdlStubs::IModelScenario_var model = AddServerScenario();
    CRZDiagram* main = OpenScenario().GetDiagram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->SetUniqID(c.counterBefore);
        model->IsetClientData(-1, ByteArray(c.stored));
        // Set to null in each pass, as the check below expects a buffer exactly when bytes were
        // read.
        unsigned char* read = nullptr;
        EXPECT_EQ(main->GetClientData(&read), c.countRead);
        std::unique_ptr<unsigned char[]> owned(read);
        EXPECT_EQ(read == nullptr, c.countRead == 0);
        EXPECT_EQ(main->PeekUniqID(), c.counterAfter);
    }
}

// The counter has four bytes in the stored block, so INT_MAX is the last id. After it the diagram
// answers kNoUniqID and stays where it is instead of wrapping round to negative numbers, and
// setting a larger value is ignored.
TEST_F(ScenarioTest, TheCounterRefusesToOverflowAndToLeaveThirtyTwoBits)
{
    AddServerScenario();
    CRZDiagram* main = OpenScenario().GetDiagram();
    main->SetUniqID(INT_MAX - 1);
    EXPECT_EQ(main->GetUniqID(), INT_MAX);
    EXPECT_EQ(main->GetUniqID(), CRZDiagram::kNoUniqID);
    EXPECT_EQ(main->PeekUniqID(), INT_MAX);
    main->SetUniqID(static_cast<long>(INT_MAX) + 1);
    EXPECT_EQ(main->PeekUniqID(), INT_MAX);
}

// A sub-diagram's data go without prefix; the main diagram's block is
// stored again first with the counter as it stands, its drawing kept.
TEST_F(ScenarioTest, ASubdiagramsDataCarryTheCounterIntoTheMainBlock)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    model->IsetClientData(-1, ByteArray(PrefixedBlock(40000, {1, 2, 3})));
    CRZDiagram* main = OpenScenario().GetDiagram();
    CRZDiagram* sub = main->AddRZSubdiagram(77, "Check");
    // Until now the sub-diagram was known to the tool alone. Storing the node with the same id 77
    // gives it a counterpart in the model, and its data can go to the server.
    ASSERT_TRUE(main->AddNode(9, 77));
    EXPECT_FALSE(sub->IsClientOnly());
    EXPECT_EQ(sub->GetUniqID(), 40001); // one counter for the whole scenario
    EXPECT_EQ(main->PeekUniqID(), 40001);

    const Bytes drawing = {0xde, 0xad};
    ASSERT_TRUE(sub->SetClientData(drawing.data(), 2));
    IdlStubs::IByteArray_var subBlock = model->IgetClientData(77);
    EXPECT_EQ(Block(subBlock.in()), drawing);
    IdlStubs::IByteArray_var mainBlock = model->IgetClientData(-1);
    // The counter has moved from 40000 to 40001 through an id taken on the sub-diagram, although
    // nobody stored the main diagram explicitly.
    EXPECT_EQ(Block(mainBlock.in()), PrefixedBlock(40001, {1, 2, 3}));
}

// --- The tree. ---

TEST_F(ScenarioTest, PathsAndTheTreeReadFromTheModel)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    // The arguments are the node type, its id and the id of the diagram holding it, with -1 for
    // the main diagram. Types 9 and 10 bring a diagram of their own in this test. All nodes are in
    // place before the scenario is opened, since the tree is built from the model then.
    model->IaddNodeUnder(9, 5, -1);
    model->IaddNodeUnder(10, 6, 5);
    IdlStubs::IModelNode_var node = model->IgetNode(5);
    node->IsetLabel("Check credit");
    model->IaddNodeUnder(3, 7, -1); // not composite: no diagram

    CRZScenario& scenario = OpenScenario();
    CRZDiagram* main = scenario.GetDiagram();
    EXPECT_STREQ(main->GetPath(), "Orders/Main::Main");
    EXPECT_STREQ(main->GetXMLPath(), "Main");
    EXPECT_TRUE(main->IsMainDiagram());
    EXPECT_EQ(scenario.GetDiagram("Main"), main);
    ASSERT_EQ(main->GetSubdiagramCount(), 1);
    CRZDiagram* sub = main->GetSubdiagrams()[0];
    EXPECT_STREQ(sub->GetPath(), "Orders/Main::Main:uid-5");
    EXPECT_STREQ(sub->GetXMLPath(), "Main.uid-5");
    EXPECT_STREQ(sub->GetLabel(), "Check credit");
    EXPECT_EQ(sub->GetUID(), 5);
    EXPECT_EQ(sub->GetParentUID(), -1);
    EXPECT_EQ(sub->GetParentDiagram(), main);
    EXPECT_STREQ(sub->GetScenarioName(), "Main");
    ASSERT_EQ(sub->GetSubdiagramCount(), 1);
    // The search goes through all levels: uid-6 lies below uid-5.
    EXPECT_EQ(scenario.GetDiagram("uid-6"), sub->GetSubdiagrams()[0]);
    EXPECT_EQ(scenario.GetDiagram("nothing"), nullptr);

    // Sub-diagrams made by the tool: one per UID, revived when removed.
    CRZDiagram* added = main->AddRZSubdiagram(40, "Later");
    EXPECT_TRUE(added->IsClientOnly());
    // Removal marks the diagram and keeps the object, so the pointer can still be read, and adding
    // the same id again returns the very same diagram.
    main->RemoveRZSubdiagram(40);
    EXPECT_TRUE(added->IsRemoved());
    EXPECT_EQ(main->AddRZSubdiagram(40, "Later"), added);
    EXPECT_FALSE(added->IsRemoved());
    EXPECT_EQ(main->GetSubdiagramCount(), 2);
    // A diagram made by the tool appears in the path under its given name, one read from the model
    // under its id, as in uid-5 above.
    EXPECT_STREQ(added->GetPath(), "Orders/Main::Main:Later");

    // A composite node that holds its own diagram is not followed.
    m_scenario.reset();
    model->IaddNodeUnder(9, 8, 8);
    // An ordinary nested node added beside the odd one shows that the rest of the tree is still
    // read. Following node 8 into itself would have no end.
    model->IaddNodeUnder(9, 9, 6);
    CRZScenario& again = OpenScenario();
    EXPECT_EQ(again.GetDiagram("uid-8"), nullptr);
    EXPECT_NE(again.GetDiagram("uid-9"), nullptr);
}

TEST_F(ScenarioTest, ModelOperationsStoreWhatTheyAreGiven)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    CRZDiagram* main = OpenScenario().GetDiagram();
    ASSERT_TRUE(main->AddNode(1, 100));
    ASSERT_TRUE(main->AddNode(1, 101));
    // The nodes come first, because a link names the two it connects.
    ASSERT_TRUE(main->AddLink(2, 200, 100, 101));
    ASSERT_TRUE(main->AddLink(2, 201, 101, 100));
    ASSERT_TRUE(main->SetNodeLabelDesc(100, "Start", "Größe"));
    ASSERT_TRUE(main->SetNodeAction(100, "x = 1;"));
    ASSERT_TRUE(main->SetNodeIterator(101, "item", "Order", 2));
    // Six different texts, so that a swapped argument is noticed: the second is read back below as
    // the verb and the last as the reference name.
    ASSERT_TRUE(main->SetNodeServiceCall(101, "a", "b", "c", "d", "e", "f"));
    ASSERT_TRUE(main->SetLinkLabelDesc(200, "go", "on"));
    // The flag decides what the text means: a guard condition when true, the name of an exception
    // when false.
    ASSERT_TRUE(main->SetLinkTransition(200, true, "x > 1"));
    ASSERT_TRUE(main->SetLinkTransition(201, false, "ServiceCallException"));

    IdlStubs::IModelNode_var start = model->IgetNode(100);
    CORBA::String_var label = start->IgetLabel();
    CORBA::WString_var description = start->IgetDescription();
    CORBA::String_var code = start->IgetCodeFragment();
    EXPECT_STREQ(label.in(), "Start");
    EXPECT_EQ(idlorb::toUtf8(description.in()), "Größe");
    EXPECT_STREQ(code.in(), "x = 1;");
    IdlStubs::IModelNode_var loop = model->IgetNode(101);
    CORBA::String_var variable = loop->IgetIteratorVariable();
    CORBA::String_var compRef = loop->IgetCompBusObjRefName();
    CORBA::String_var regVerb = loop->IgetRegBusObjVerb();
    EXPECT_STREQ(variable.in(), "item");
    EXPECT_EQ(loop->IgetIteratorType(), 2);
    EXPECT_STREQ(regVerb.in(), "b");
    EXPECT_STREQ(compRef.in(), "f");
    IdlStubs::IModelLink_var go = model->IgetLink(200);
    CORBA::String_var guard = go->IgetGuardCondition();
    EXPECT_STREQ(guard.in(), "x > 1");

    struct Exception {
        const char* given;
        const char* stored;
    } exceptions[] = {{"ServiceCallException", "ConsumerException"},
                      {"servicecallexception", "servicecallexception"},
                      {"Timeout", "Timeout"}};
    IdlStubs::IModelLink_var back = model->IgetLink(201);
    for (const Exception& e : exceptions) {
        ASSERT_TRUE(main->SetLinkTransition(201, false, e.given));
        CORBA::String_var stored = back->IgetExceptionName();
        EXPECT_STREQ(stored.in(), e.stored) << e.given;
    }

    ASSERT_TRUE(main->ClearDiagram());
    // The id is free again, so the node has really left the model.
    EXPECT_TRUE(model->IisUniqueId(100));
    EXPECT_TRUE(main->AddRZSubdiagram(5, "Local")->ClearDiagram()); // client-only: nothing to clear
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- The scenario's texts. ---

TEST_F(ScenarioTest, TextsAndTheDeclarationBlockGoToTheServer)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    CRZScenario& scenario = OpenScenario();
    EXPECT_EQ(scenario.Iversion("2.1.0"), 1);
    EXPECT_EQ(scenario.Idescription("Bestellung prüfen"), 1);
    EXPECT_EQ(scenario.Icontent("body"), 1);
    EXPECT_STREQ(scenario.Iversion(), "2.1.0");
    EXPECT_STREQ(scenario.Idescription(), "Bestellung prüfen");
    EXPECT_STREQ(scenario.Icontent(), "body");

    EXPECT_TRUE(scenario.SetDefinitions("int n;"));
    CORBA::WString_var block = model->IgetDeclarationBlock();
    EXPECT_EQ(idlorb::toUtf8(block.in()), "int n;");
    // Changed behind the scenario's back, so that the cached text and the server's text differ and
    // the flag of GetDefinitions has a visible effect.
    model->IsetDeclarationBlock(idlorb::InWide::fromUtf8("long m;"));
    EXPECT_STREQ(scenario.GetDefinitions(false), "int n;"); // cached
    EXPECT_STREQ(scenario.GetDefinitions(true), "long m;");

    // Copying another scenario brings its texts and its model.
    IdlStubs::IModelScenario_var otherModel = AddServerScenario("Other");
    otherModel->IaddNodeUnder(4, 300, -1);
    auto other = std::make_unique<CRZScenario>("Other", m_template.get(), m_templateRef->IgetScenario("Other"), false);
    other->Idescription("from other");
    EXPECT_EQ(scenario.copy(*other), 1);
    EXPECT_STREQ(scenario.Idescription(), "from other");
    // The id 300 is now taken in the model fetched before the copy: the copy fills the existing
    // model, and references to it remain usable.
    EXPECT_FALSE(model->IisUniqueId(300));

    EXPECT_TRUE(scenario.GetDiagram()->SaveServerData());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Failures. ---

TEST_F(ScenarioTest, FailuresAreShownAndLeaveTheObjectsAsTheyWere)
{
    IdlStubs::IModelScenario_var model = AddServerScenario();
    CRZScenario& scenario = OpenScenario();
    CRZDiagram* main = scenario.GetDiagram();
    ASSERT_TRUE(scenario.SetDefinitions("int n;"));
    struct Case {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"label of a missing node", [&] { return main->SetNodeLabelDesc(999, "x", "y"); }},
        {"action of a missing node", [&] { return main->SetNodeAction(999, "x"); }},
        {"transition of a missing link", [&] { return main->SetLinkTransition(999, true, "x"); }},
        {"node id in use", [&] { return main->AddNode(1, 5) && main->AddNode(1, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = m_boxes.GetCount();
        EXPECT_FALSE(c.call());
        ASSERT_EQ(m_boxes.GetCount(), before + 1);
        EXPECT_STREQ(m_boxes.GetBoxes().back().caption, "HBX Error");
    }

    // The scenario's server calls, scripted to fail.
    control()->setFault("_get_Iversion", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_STREQ(scenario.Iversion(), "");
    EXPECT_STREQ(m_boxes.GetBoxes().back().caption, "CORBA Error");
    control()->setFault("Isave", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(main->SaveServerData());

    // A scenario whose model cannot be fetched keeps its cached text and
    // refuses to store a new one; an information counts as a failure here.
    m_scenario.reset();
    // Scripted before the scenario is opened, because the model is fetched during that step.
    control()->setFault("IgetModelScenario", 0, simharness::faultOf("IZtServerException", 1));
    const int before = m_boxes.GetCount();
    CRZScenario& modelless = OpenScenario();
    EXPECT_TRUE(CORBA::is_nil(modelless.GetModelScenario()));
    EXPECT_FALSE(modelless.SetDefinitions("x"));
    // The text is in the cache although storing it failed, so the return value of SetDefinitions
    // is the sign that the server does not have it.
    EXPECT_STREQ(modelless.GetDefinitions(false), "x");
    EXPECT_FALSE(modelless.GetDiagram()->AddNode(1, 1));
    // Without a model there are no data to hand over, and the call returns 0 even with a null
    // output pointer.
    EXPECT_EQ(modelless.GetDiagram()->GetClientData(nullptr), 0);
    EXPECT_GE(m_boxes.GetCount(), before + 2);
    EXPECT_STREQ(m_boxes.GetBoxes().back().caption, "HBX Info");
}

} // namespace
