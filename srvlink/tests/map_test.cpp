// The map object over the simulated server: old and new maps' properties
// read and written (a table of cases, checked in the store and by a second
// reader), their business objects, saving a map and a copy (a failed save
// is reported and leaves no copy), compiling, the run state, and the
// structure versions that make a map old.
#include "maptestutil.h"

#include <afx/cstringarray.h>
#include <afx/cstringlist.h>

#include <QTemporaryDir>

#include <IdlStubs.hh>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace maptest;

struct Properties {
    int trace, validation, fail, bracketing, reuse, pool;
    bool operator==(const Properties&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Properties& p)
{
    return out << "{trace " << p.trace << ", validation " << p.validation << ", fail " << p.fail << ", bracketing "
               << p.bracketing << ", reuse " << p.reuse << ", pool " << p.pool << "}";
}

Properties Read(CRZMap& map)
{
    Properties p{-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(map.GetProperties(p.trace, p.validation, p.fail, p.bracketing, p.reuse, p.pool), 1);
    return p;
}

std::vector<std::string> Names(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.emplace_back(list.GetNext(pos).GetString());
    return out;
}

TEST(MapVersions, OldMapsAreThoseOfTheFirstStructureVersion)
{
    const struct {
        const char* version;
        int old;
    } cases[] = {{"1.0.0", 1}, {"", 0}, {"3.0.0", 0}, {"1.0.0 ", 0}, {"1.0", 0}};
    for (const auto& c : cases) {
        CRZMap map;
        map.SetStructureVersion(c.version);
        EXPECT_EQ(map.IsOldMap(), c.old) << c.version;
        EXPECT_EQ(map.IsPreXMLMap(), c.old == 1) << c.version;
        EXPECT_EQ(CRZMap::IsPreXMLMap(CString(c.version)), c.old == 1) << c.version;
    }
}

// Reads of old maps: what the method record stores and what the map makes
// of it. Flags are read without regard to letter case.
TEST_F(MapTest, OldMapPropertiesAreReadFromTheMethodRecord)
{
    const struct {
        const char* title;
        OldProperties stored;
        Properties expected;
    } cases[] = {
        {"nothing stored gives the defaults", {}, {4, 0, 0, 1, 1, 100}},
        {"every value stored",
         {{"PropertyValues",
           {{"DATA_VALIDATION_LEVEL", "2"},
            {"FAIL_ON_INVALID_DATA", "true"},
            {"INSTANCE_REUSE", "false"},
            {"RT_ENTITY_POOL_SIZE", "25"}}},
          {"SystemProperty", {{"ImplicitDBTransactionBracketing", "false"}}}},
         {4, 2, 1, 0, 0, 25}},
        {"flags in other letter case",
         {{"PropertyValues", {{"FAIL_ON_INVALID_DATA", "True"}, {"INSTANCE_REUSE", "False"}}},
          {"SystemProperty", {{"ImplicitDBTransactionBracketing", "FALSE"}}}},
         {4, 0, 1, 0, 0, 100}},
        {"other texts",
         {{"PropertyValues",
           {{"FAIL_ON_INVALID_DATA", "yes"}, {"INSTANCE_REUSE", "no"}, {"RT_ENTITY_POOL_SIZE", "12 instances"}}}},
         {4, 0, 0, 1, 1, 12}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<CRZMap> map = NewOldMap(("Old" + std::to_string(n++)).c_str(), 4, c.stored);
        EXPECT_EQ(Read(*map), c.expected);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Writes: old maps on the server at once, new maps into the document and
// then through the repository session; each read back by a second map
// object over the stored definition.
TEST_F(MapTest, PropertiesWrittenAreReadBackByAnotherReader)
{
    const struct {
        const char* title;
        bool old;
        Properties written;
        Properties readBack;
    } cases[] = {
        {"old map", true, {3, 2, 1, 0, 0, 50}, {3, 2, 1, 0, 0, 50}},
        {"old map, flags set again", true, {0, 1, 0, 1, 1, 7}, {0, 1, 0, 1, 1, 7}},
        {"new map", false, {5, 1, 1, 0, 1, 30}, {5, 1, 1, 0, 1, 30}},
        {"new map: a flag of 2 is not set", false, {1, 0, 2, 2, 2, 40}, {1, 0, 0, 0, 0, 40}},
        {"new map: a pool of 0 reads as 100", false, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 100}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "Written" + std::to_string(n++);
        std::unique_ptr<CRZMap> map =
            c.old ? NewOldMap(name.c_str(), 9, {}) : NewXmlMap(name.c_str(), NewMapSettings{});
        const Properties& w = c.written;
        const int saves = simharness::callCount("IsaveMapProperties");
        ASSERT_EQ(map->SetProperties(w.trace, w.validation, w.fail, w.bracketing, w.reuse, w.pool), 1);
        if (!c.old) {
            EXPECT_EQ(simharness::callCount("IsaveMapProperties"), saves); // only the document changed
            ASSERT_EQ(map->SaveMapProperties(), 1);
            EXPECT_EQ(simharness::callCount("IsaveMapProperties"), saves + 1);
        }
        EXPECT_EQ(Read(*map), c.readBack);
        CRZMap reader(m_server.get(), StoredDefinition(name.c_str()), name.c_str(), "1.0.0", c.old ? "1.0.0" : "");
        EXPECT_EQ(Read(reader), c.readBack);
    }
    // The old map's values as the server keeps them.
    EXPECT_EQ(StoredAttribute("Written0", "PropertyValues", "DATA_VALIDATION_LEVEL"), "2");
    EXPECT_EQ(StoredAttribute("Written0", "PropertyValues", "FAIL_ON_INVALID_DATA"), "true");
    EXPECT_EQ(StoredAttribute("Written0", "PropertyValues", "INSTANCE_REUSE"), "false");
    EXPECT_EQ(StoredAttribute("Written0", "PropertyValues", "RT_ENTITY_POOL_SIZE"), "50");
    EXPECT_EQ(StoredAttribute("Written0", "SystemProperty", "ImplicitDBTransactionBracketing"), "false");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MapTest, AFailedOldMapWriteKeepsTheValuesAndIsReported)
{
    std::unique_ptr<CRZMap> map = NewOldMap("Refused", 2, {});
    const Properties before = Read(*map);
    control()->setFault("Isave", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(map->SetProperties(8, 3, 1, 0, 0, 9), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(Read(*map), before);
}

TEST_F(MapTest, OldMapsAreReadOnceUnlessForced)
{
    std::unique_ptr<CRZMap> map = NewOldMap("Cached", 1, {}, {"Order", "Customer"}, {"Invoice"});
    CStringList sources, destinations;
    ASSERT_EQ(map->GetSourceBOs(sources), 1);
    ASSERT_EQ(map->GetDestinationBOs(destinations), 1);
    EXPECT_EQ(Names(sources), (std::vector<std::string>{"Order", "Customer"}));
    EXPECT_EQ(Names(destinations), (std::vector<std::string>{"Invoice"}));
    const int reads = simharness::callCount("IgetInstanceAttributes");
    EXPECT_EQ(map->RefreshOldMap(0), 1);
    EXPECT_EQ(simharness::callCount("IgetInstanceAttributes"), reads);
    EXPECT_EQ(map->RefreshOldMap(1), 1);
    EXPECT_EQ(simharness::callCount("IgetInstanceAttributes"), reads + 1);
}

TEST_F(MapTest, NewMapBusinessObjectsComeFromTheDocumentInOrder)
{
    std::unique_ptr<CRZMap> map = NewXmlMap("Doc", NewMapSettings{});
    CStringList sources, destinations;
    sources.AddTail("stale");
    ASSERT_EQ(map->GetSourceBOs(sources), 1);
    ASSERT_EQ(map->GetDestinationBOs(destinations), 1);
    EXPECT_EQ(Names(sources), (std::vector<std::string>{"AppOrder", "AppCust"}));
    EXPECT_EQ(Names(destinations), (std::vector<std::string>{"GenOrder"}));
    EXPECT_TRUE(map->IsDocumentLoaded());
}

TEST_F(MapTest, AMapWithoutServerTextAnswersNothing)
{
    CRZMap project("Local", "/projects/p/Local.map");
    CRZMap empty(m_server.get(), NewDefinition("Empty"), "Empty", "1.0.0", "");
    for (CRZMap* map : {&project, &empty}) {
        CStringList list;
        list.AddTail("kept");
        int v = 0;
        EXPECT_EQ(map->GetSourceBOs(list), 0);
        EXPECT_EQ(Names(list), std::vector<std::string>{"kept"});
        EXPECT_EQ(map->GetProperties(v, v, v, v, v, v), 0);
        EXPECT_EQ(map->SetProperties(1, 1, 1, 1, 1, 1), 0);
    }
    EXPECT_TRUE(project.DeleteDLMFile()); // no definition: nothing to delete, no call
    EXPECT_EQ(simharness::callCount("IdeleteDLMFile"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MapTest, SavingAMapStoresItsTextThroughTheServer)
{
    std::unique_ptr<CRZMap> map = NewXmlMap("Saved", NewMapSettings{});
    const CString text = NewMapText("Saved", NewMapSettings{7, 1, 60, true, true, false});
    ASSERT_TRUE(map->SaveMap(text, false));
    EXPECT_EQ(simharness::callCount("IsaveMap"), 1);
    CRZMap reader(m_server.get(), StoredDefinition("Saved"), "Saved", "1.0.0", "");
    EXPECT_EQ(Read(reader), (Properties{7, 1, 1, 0, 1, 60}));

    // A save the server refuses is reported and answered false.
    control()->setFault("IsaveMap", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(map->SaveMap(text, false));
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(MapTest, ACopyWhoseSaveFailedIsNoCopy)
{
    const CString text = NewMapText("Copy", NewMapSettings{2, 0, 100, false, false, true});
    auto mapNames = [this] {
        std::vector<std::string> out;
        IdlStubs::NativeMapNameArray_var all = Session()->IgetAllNativeMapNames();
        for (CORBA::ULong i = 0; i < all->length(); ++i)
            out.emplace_back(all[i].name.in());
        return out;
    };

    CRZMap failed(m_server.get(), IdlStubs::IReposNativeMapDefinition::_nil(), "Copy", "2.0.0", "");
    control()->setFault("IsetXMLDoc", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(failed.SaveMap(text, false));
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_TRUE(CORBA::is_nil(failed.GetDefinition()));
    EXPECT_EQ(mapNames(), std::vector<std::string>{});

    control()->reset();
    control()->setAccount("operator", "s3cret");
    CRZMap copy(m_server.get(), IdlStubs::IReposNativeMapDefinition::_nil(), "Copy", "2.0.0", "");
    ASSERT_TRUE(copy.SaveMap(text, false));
    EXPECT_EQ(mapNames(), std::vector<std::string>{"Copy"});
    CRZMap reader(m_server.get(), StoredDefinition("Copy", "2.0.0"), "Copy", "2.0.0", "");
    EXPECT_EQ(Read(reader), (Properties{2, 0, 0, 1, 0, 100}));
}

TEST_F(MapTest, AProjectMapIsSavedIntoItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("Local.map").toStdString();
    CRZMap map("Local", path.c_str());
    ASSERT_TRUE(map.SaveMap("<NativeMap/>", false));
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "<NativeMap/>");

    CRZMap nowhere("Nowhere", (path + "/missing/Nowhere.map").c_str());
    EXPECT_FALSE(nowhere.SaveMap("<NativeMap/>", false));
}

TEST_F(MapTest, CompilingClearsTheMessagesFirst)
{
    std::unique_ptr<CRZMap> map = NewXmlMap("Compiled", NewMapSettings{});
    EXPECT_FALSE(map->IsMapCompiled());
    CStringArray messages;
    messages.Add("from an earlier compile");
    ASSERT_TRUE(map->CompileMap(&messages));
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_STREQ(messages[0], "Compiling map Compiled: 0 errors");
    EXPECT_TRUE(map->IsMapCompiled());

    control()->setFault("IcompileMap", 0, simharness::faultOf("IQvServerError"));
    EXPECT_FALSE(map->CompileMap(&messages));
    EXPECT_EQ(messages.GetSize(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(MapTest, RunAndStopMoveTheRunState)
{
    std::unique_ptr<CRZMap> map = NewXmlMap("Running", NewMapSettings{});
    EXPECT_EQ(map->GetObjectState(), static_cast<_E_QvObjState>(0));
    ASSERT_EQ(map->Run(), 1);
    ASSERT_EQ(map->RefreshObjectState(), 1);
    EXPECT_EQ(map->GetObjectState(), static_cast<_E_QvObjState>(3));
    ASSERT_EQ(map->Stop(), 1);
    ASSERT_EQ(map->RefreshObjectState(), 1);
    EXPECT_EQ(map->GetObjectState(), static_cast<_E_QvObjState>(0));
    // The name record passed: name, map version, structure version.
    CORBA::Any arg = simharness::lastArgument("IunloadMap", 0);
    const IdlStubs::NativeMapName* id = nullptr;
    ASSERT_TRUE(arg >>= id);
    EXPECT_STREQ(id->name.in(), "Running");
    EXPECT_STREQ(id->structureVersion.in(), "3.0.0");

    // An information answer leaves the status at -1: state 0, success.
    ASSERT_EQ(map->Run(), 1);
    control()->setFault("IgetStatus", 0, simharness::faultOf("IZtServerException", 1));
    EXPECT_EQ(map->RefreshObjectState(), 1);
    EXPECT_EQ(map->GetObjectState(), static_cast<_E_QvObjState>(0));
}

} // namespace
