// The object model without a server: the base's states and lights, the
// live list, folders, the object tree, the image lists, the collaboration
// order, the registered servers, the exceptions and the relationship roles.
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>

#include <monitor/ccotree.h>
#include <monitor/cnamedimagelist.h>
#include <monitor/crzcolobj.h>
#include <monitor/crzconnector.h>
#include <monitor/crzmap.h>
#include <monitor/crzrelationdef.h>
#include <monitor/crzserver.h>
#include <monitor/crzsystem.h>
#include <monitor/qvfolder.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <afx/winstyles.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace monitor;

// The test's own image list with the program's bitmaps.
class ImageListScope {
public:
    ImageListScope() : m_list(16, 16)
    {
        m_list.LoadFromConfig(MONITOR_BITMAP_DIR, "BOBMP16.CFG");
        SetAppImageList(&m_list);
    }
    // Runs before m_list is destroyed, so the application-wide pointer never refers to a list that
    // is gone.
    ~ImageListScope() { SetAppImageList(nullptr); }
    CNamedImageList& List() { return m_list; }

private:
    CNamedImageList m_list;
};

// A hidden tree under a frame of its own.
class MonitorModelTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "tree", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_tree.CreateHidden(&m_frame, 1));
    }
    // Declared before the tree and therefore destroyed after it, so the tree's parent window
    // outlives the tree.
    CWnd m_frame;
    CCOTree m_tree;
};

// Builds a state notice. The kind says which part the notice is about: the connector test uses 2
// for the controller, 3 for the agent and 5 for the application. Each duplicated string is handed
// to the record, which frees it.
IdlStubs::DomainMember Member(const char* name, CORBA::Long kind, CORBA::Long state, const char* text)
{
    IdlStubs::DomainMember m{};
    m.name = CORBA::string_dup(name);
    m.version = CORBA::string_dup("1.0.0");
    m.componentType = kind;
    m.statusText = idlorb::dupWideUtf8(text);
    m.note = CORBA::string_dup("");
    m.status = state;
    return m;
}

// The braces zero the plain fields, so a test has to give only the name, the template and the
// state.
IdlStubs::CollaborationDetailedDescription Description(const char* name, const char* templateName, int state)
{
    IdlStubs::CollaborationDetailedDescription d{};
    d.collaborationName = CORBA::string_dup(name);
    d.text2 = CORBA::string_dup("1.0.0");
    d.state = state;
    d.stateText = idlorb::dupWideUtf8("");
    d.templateName = CORBA::string_dup(templateName);
    return d;
}

TEST(MonitorModelObjects, NewObjectHasNoStateAndCannotRun)
{
    CRZObj object("a", 7);
    EXPECT_EQ(object.GetState(), -1);
    EXPECT_EQ(object.GetTreeItem(), nullptr);
    EXPECT_TRUE(object.GetStateText().IsEmpty());
    EXPECT_FALSE(object.CanRun());
    EXPECT_FALSE(object.CanStop());
    EXPECT_FALSE(object.CanPause());
    EXPECT_FALSE(object.HasStarted());
}

TEST(MonitorModelObjects, StateLightsByState)
{
    ImageListScope images;
    // The indexes are looked up, not written as numbers, so the order of the list file does not
    // matter. Green and red must be real indexes, or a failed lookup of -1 could pass for the "no
    // light" answer.
    const int green = images.List().Lookup("LightGreen");
    const int yellow = images.List().Lookup("LightYellow");
    const int none = images.List().Lookup("LightNone");
    const int red = images.List().Lookup("LightRed");
    ASSERT_GE(green, 0);
    ASSERT_GE(red, 0);
    // States -1, 9, 10 and 12 have no light at all, while 11 has the image "LightNone", which is
    // an entry of the list and not the same as -1.
    const struct {
        int state;
        int light;
    } cases[] = {{-1, -1},   {9, -1},  {10, -1}, {12, -1}, {4, green}, {8, yellow},
                 {11, none}, {0, red}, {3, red}, {5, red}, {7, red}};
    for (const auto& c : cases)
        EXPECT_EQ(CRZObj::GetStateImageIndex(c.state), c.light) << "state " << c.state;
}

TEST(MonitorModelObjects, LiveListForgetsDeletedObjects)
{
    auto* object = new CRZObj("gone", 30);
    EXPECT_EQ(CRZObj::IsLiveObject(object), 1);
    delete object;
    // The pointer dangles here, so the check has to go by the address alone and must not read the
    // object.
    EXPECT_EQ(CRZObj::IsLiveObject(object), 0);
}

TEST(MonitorModelObjects, BaseSetStateTakesStateAndText)
{
    CRZObj object("a", 12);
    // The notice has kind 4 and the object kind 12: the base class takes state and text without
    // comparing the two.
    object.SetState(Member("a", 4, 4, "running fine"));
    EXPECT_EQ(object.GetState(), 4);
    EXPECT_STREQ(object.GetStateText(), "running fine");
}

TEST(MonitorModelObjects, CollaborationStateImages)
{
    ImageListScope images;
    const struct {
        int state;
        const char* image;
    } cases[] = {{1, "CollaborationDisabled"},
                 {6, "CollaborationDisabled"},
                 {4, "CollaborationEnabled"},
                 {8, "CollaborationSuspended"},
                 {11, "collab"},
                 {-1, "collab"},
                 {0, "collabWeirdState"},
                 {12, "collabWeirdState"}};
    for (const auto& c : cases) {
        // No server is needed, since the image follows from the state alone.
        CRZColObj collaboration(Description("c", "T", c.state), nullptr);
        EXPECT_EQ(collaboration.OnStateChanged(), images.List().Lookup(c.image)) << "state " << c.state;
        // A name missing from the list would give -1 on both sides of the comparison above, so the
        // index is also checked to be a real one.
        EXPECT_GE(collaboration.OnStateChanged(), 0);
    }
}

TEST(MonitorModelObjects, ConnectorKeepsControllerAgentAndApplicationTexts)
{
    CRZConnector connector("Conn", nullptr);
    // Kind 2 sets the run state to 4 and the first line of the text. Kind 3 then fills the second
    // line only, although it carries state 9.
    connector.SetState(Member("Conn", 2, 4, "controller up"));
    connector.SetState(Member("Conn", 3, 9, "agent lost"));
    EXPECT_EQ(connector.GetState(), 4) << "an agent notice leaves the run state";
    EXPECT_FALSE(connector.GetAgentStateText().IsEmpty());
    // The application's notice adds the third line. The parts come out in the order controller,
    // agent, application, joined by "\r\n".
    connector.SetState(Member("Conn", 5, 0, "app"));
    EXPECT_STREQ(connector.GetStateText(), "controller up\r\nagent lost\r\napp");
    // Kind 4 speaks for the whole connector: the state goes from 4 to 8 and "own" replaces all
    // three lines.
    connector.SetState(Member("Conn", 4, 8, "own"));
    EXPECT_EQ(connector.GetState(), 8);
    EXPECT_STREQ(connector.GetStateText(), "own");
}

TEST(MonitorModelObjects, PortWithoutReferenceIsNeverConfigured)
{
    // With neither a reference nor a session to ask, the port must answer from its own empty
    // state.
    CRZBORef port("p", nullptr, nullptr, "c");
    EXPECT_EQ(port.IsConfigured(), 0);
    EXPECT_TRUE(port.GetConnectorName().IsEmpty());
}

TEST(MonitorModelObjects, MercatorMapRunsNothing)
{
    // A map built without a MapIdentity counts as a Mercator map. Run and Stop answer 0 without
    // touching the session, which is null here.
    CRZMap map("m", nullptr);
    EXPECT_EQ(map.IsMercatorMap(), 1);
    EXPECT_EQ(map.Run(), 0);
    EXPECT_EQ(map.Stop(), 0);
}

TEST(MonitorModelObjects, ExceptionMessageIsCutToTheBuffer)
{
    CRZDuplicateEntityException e("Role name exists");
    char buffer[16] = "xxxxxxxxxxxxxxx";
    UINT help = 7;
    // A size of 5 leaves room for four characters and the closing NUL, so "Role name exists"
    // becomes "Role". The help number is overwritten with 0, which is why it starts at 7.
    EXPECT_TRUE(e.GetErrorMessage(buffer, 5, &help));
    EXPECT_STREQ(buffer, "Role");
    EXPECT_EQ(help, 0u);
}

TEST(MonitorModelObjects, SecondRoleOfTheSameNameIsRefused)
{
    IdlStubs::RelationshipDefinitionInstanceAttributes description{};
    CRZRelationDef relationship("R", "1.0.0", description, nullptr);
    IdlStubs::RelationshipRoleInstanceAttributes role{};
    role.name = CORBA::string_dup("Customer");
    // This flag decides that the role's data becomes a CRZStringData.
    role.type.isStringData = true;
    CRZRole* first = relationship.AddRole(role);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CRZStringData*>(first->GetRoleData()), nullptr);
    try {
        // The refusal comes as an exception, and the list must be unchanged after it: still one
        // role, and the name still finds the first object.
        relationship.AddRole(role);
        FAIL() << "no exception";
    } catch (const CRZDuplicateEntityException& e) {
        EXPECT_STREQ(e.GetMessage(), "Role name exists");
    }
    EXPECT_EQ(relationship.GetRoleCount(), 1u);
    EXPECT_EQ(relationship.FindRole("Customer"), first);
}

TEST(MonitorModelObjects, RegisteredServerNames)
{
    // The rows fix the difference between an empty value, which names no server, and a lone ';',
    // which names one server with an empty name.
    const struct {
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {"a;b;c", {"a", "b", "c"}}, {"a;b;c;", {"a", "b", "c"}}, {";", {""}}, {"", {}}, {"a;;b;", {"a", "", "b"}}};
    for (const auto& c : cases) {
        // The names are copied to std::string so that whole vectors, empty names included, can be
        // compared and printed.
        std::vector<std::string> names;
        for (const CString& n : CRZSystem::SplitRegisteredServers(c.value))
            names.emplace_back(n.GetString());
        EXPECT_EQ(names, c.names) << c.value;
    }
}

TEST(MonitorModelObjects, TimeZoneNames)
{
    // Lower-case "est" is found, so the abbreviation is matched without regard to case. One that
    // is not known comes back unchanged.
    EXPECT_STREQ(CRZServer::GetTimeZoneLongName("est"), "Eastern Standard Time time zone ( GMT-5)");
    EXPECT_STREQ(CRZServer::GetTimeZoneLongName("XYZ"), "XYZ");
}

TEST(MonitorModelObjects, FolderLookupsAreCaseSensitive)
{
    QVFolder folder("f", 6, nullptr);
    auto* object = new CRZObj("Order", 7);
    folder.AddChild(object);
    EXPECT_EQ(folder.FindChildLoaded("Order"), object);
    EXPECT_EQ(folder.FindChildLoaded("order"), nullptr);
    folder.RemoveChild("Order");
    EXPECT_EQ(folder.FindChildLoaded("Order"), nullptr);
    // The object was never put into a tree and RemoveChild does not delete it, so the test has to.
    delete object;
}

TEST_F(MonitorModelTree, DeletingAServerItemDeletesEverythingBelow)
{
    auto* system = new CRZSystem("Pellagor System");
    // The system must be in the tree before its servers are loaded: LoadRegisteredServers inserts
    // them under the system's own item and would delete them without a tree.
    HTREEITEM root = m_tree.InsertObject(system, nullptr, TVI_FIRST);
    ASSERT_NE(root, nullptr);
    system->LoadRegisteredServers("one;two;");
    HTREEITEM first = m_tree.GetChildItem(root);
    ASSERT_NE(first, nullptr);
    auto* server = dynamic_cast<CRZServer*>(m_tree.ObjectOf(first));
    ASSERT_NE(server, nullptr);
    EXPECT_STREQ(server->GetName(), "one");
    server->CreateFolders();
    std::vector<CRZObj*> below;
    // Collects each folder and its placeholder in turn, so six folders give the 12 objects
    // expected below, with the last folder's placeholder at the end.
    for (HTREEITEM f = m_tree.GetChildItem(first); f != nullptr; f = m_tree.GetNextSiblingItem(f)) {
        below.push_back(m_tree.ObjectOf(f));
        below.push_back(m_tree.ObjectOf(m_tree.GetChildItem(f)));
    }
    ASSERT_EQ(below.size(), 12u);
    EXPECT_STREQ(below.back()->GetName(), "DummyRalationship");
    // Deletes the objects along with the items. After this the collected pointers serve only as
    // addresses for IsLiveObject.
    m_tree.DeleteObjectItem(first);
    for (CRZObj* o : below)
        EXPECT_EQ(CRZObj::IsLiveObject(o), 0);
    EXPECT_EQ(CRZObj::IsLiveObject(server), 0);
    // The delete goes downwards only, so the parent survives.
    EXPECT_EQ(CRZObj::IsLiveObject(system), 1);
}

TEST_F(MonitorModelTree, FirstExpansionRemovesThePlaceholderOnce)
{
    auto* folder = new QVFolderTemplates(nullptr);
    HTREEITEM item = m_tree.InsertObject(folder, nullptr, TVI_LAST);
    auto* dummy = new CRZObj("DummyTemplate", 30);
    m_tree.InsertObject(dummy, item, TVI_LAST);
    // Expanding removes the placeholder and deletes its object. The second removal then answers
    // false, which is what keeps a folder from loading twice.
    m_tree.OnExpanding(item);
    EXPECT_EQ(m_tree.GetChildItem(item), nullptr);
    EXPECT_EQ(CRZObj::IsLiveObject(dummy), 0);
    EXPECT_FALSE(m_tree.RemoveDummyChild(item));
}

TEST_F(MonitorModelTree, ColabSortOrders)
{
    // The object a is named "b" and the object b is named "a", so the order by template and the
    // order by name disagree.
    CRZColObj a(Description("b", "T1", 6), nullptr);
    CRZColObj b(Description("a", "T2", 6), nullptr);
    CRZColObj c(Description("c", "T1", 6), nullptr);
    // In order 2 "T1" comes before "T2" although the name "b" comes after "a". With equal
    // templates the names decide: "b" before "c".
    EXPECT_LT(CCOTree::CompareObjects(&a, &b, 2), 0) << "template first";
    EXPECT_LT(CCOTree::CompareObjects(&a, &c, 2), 0) << "then name";
    EXPECT_GT(CCOTree::CompareObjects(&a, &b, 1), 0) << "display names: b::T1 after a::T2";
    // Order 0 ranks any pair shown here as equal, even though both name and template differ.
    EXPECT_EQ(CCOTree::CompareObjects(&a, &b, 0), 0);
}

class MonitorModelImageLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory comes from TMPDIR, or is /tmp without it. The closing slash matters
        // because file names are appended directly.
        m_dir = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/monitorimages/";
        std::string make = "mkdir -p " + m_dir;
        // With -p an existing directory is no error, so each test of the fixture can run this
        // again.
        ASSERT_EQ(std::system(make.c_str()), 0);
        std::ifstream in(std::string(MONITOR_BITMAP_DIR) + "lightgreen16.bmp", std::ios::binary);
        // The stream closes when SetUp returns, so the bitmap is complete on disk before a test
        // body reads it.
        std::ofstream out(m_dir + "green.bmp", std::ios::binary);
        out << in.rdbuf();
    }
    // The temporary stream is destroyed at the end of the statement, which writes the file out
    // before the next line loads it.
    void Write(const char* name, const std::string& text) { std::ofstream(m_dir + name) << text; }
    std::string m_dir;
};

TEST_F(MonitorModelImageLists, SkippedLinesAndMissingBitmaps)
{
    // "OnlyName" has no comma and is skipped silently. "Missing" shows a box and uses up no index,
    // so "Green" gets 0 and "Green2" gets 1, although both name the same bitmap. The third field,
    // "extra", is ignored.
    Write("list.cfg", "OnlyName\r\nMissing,absent.bmp\r\nGreen,green.bmp,extra\r\nGreen2,green.bmp\r\n");
    // Must exist before the load, so that it catches the box and can be asked for its text.
    CMessageBoxScript boxes;
    CNamedImageList list(16, 16);
    EXPECT_TRUE(list.LoadFromConfig(m_dir.c_str(), "list.cfg"));
    ASSERT_EQ(boxes.GetCount(), 1) << "the missing bitmap only";
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("absent.bmp"), std::string::npos);
    EXPECT_EQ(list.Lookup("OnlyName"), -1);
    EXPECT_EQ(list.Lookup("Missing"), -1);
    EXPECT_EQ(list.Lookup("Green"), 0);
    EXPECT_EQ(list.Lookup("Green2"), 1);
    EXPECT_EQ(list.Lookup("green"), -1);
}

TEST_F(MonitorModelImageLists, MissingFileIsReportedOnce)
{
    CMessageBoxScript boxes;
    CNamedImageList list(16, 16);
    EXPECT_FALSE(list.LoadFromConfig(m_dir.c_str(), "none.cfg"));
    // A missing list file fails the whole load, unlike a missing bitmap, which costs only its own
    // entry.
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST(MonitorModelObjects, ProgramImageListsHoldEveryName)
{
    // Both lists have to hold the same names, because the model looks images up by name whatever
    // the size.
    for (const auto& [size, file] : {std::pair{16, "BOBMP16.CFG"}, std::pair{48, "BOBMP32.CFG"}}) {
        CMessageBoxScript boxes;
        CNamedImageList list(size, size);
        ASSERT_TRUE(list.LoadFromConfig(MONITOR_BITMAP_DIR, file));
        EXPECT_EQ(boxes.GetCount(), 0);
        for (const char* name : {"System", "ServerConnected", "ServerDisconnected", "Connector", "collab", "LightNone",
                                 "UnknownObj", "FolderClose", "MercatorMap", "ZTMap", "relationship"})
            EXPECT_GE(list.Lookup(name), 0) << file << " " << name;
    }
}

TEST(MonitorModelObjects, BusinessObjectTextReadsNulsAsDots)
{
    // The length 5 is given because the text holds NULs: built from the pointer alone, the string
    // would end after "a".
    const std::u16string units(u"a\0b\0c", 5);
    // A length of 3 reads "a", NUL, "b" and gives "a.b". A length far past the end is cut to the
    // five units there are, and zero or a negative length gives an empty text.
    const struct {
        long length;
        const char* text;
    } cases[] = {{5, "a.b.c"}, {3, "a.b"}, {1 << 24, "a.b.c"}, {0, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CRZServer::BusObjTextOf(units, c.length), c.text) << "length " << c.length;

    // A string form with a NUL inside a value deserialises with '.' in its place.
    std::ifstream in(std::string(SIM_FIXTURE_DIR) + "failed_events/order_busobjandspec.bin", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    ASSERT_FALSE(file.str().empty());
    // dupWideUtf8 returns a string its caller must free, which the _var does.
    CORBA::WString_var wide = idlorb::dupWideUtf8(file.str());
    std::u16string form = idlorb::toU16(wide.in());
    const size_t bolt = form.find(u"Bolt");
    ASSERT_NE(bolt, std::u16string::npos);
    // Position bolt + 2 is the "l", so "Bolt" becomes "Bo", NUL, "t" and must come back as "Bo.t".
    form[bolt + 2] = u'\0';
    std::unique_ptr<BusinessObject> bo(
        BusObjAndSpecSerializer::deSerialize(CRZServer::BusObjTextOf(form, static_cast<long>(form.size()))));
    ASSERT_NE(bo, nullptr);
    // serialize returns an array the caller owns, so it is freed with delete[].
    std::unique_ptr<char[]> back(BusObjAndSpecSerializer::serialize(bo.get()));
    ASSERT_NE(back, nullptr);
    const std::string text = back.get();
    EXPECT_NE(text.find("Bo.t"), std::string::npos);
    EXPECT_EQ(text.find("Bolt"), std::string::npos);
}

} // namespace
