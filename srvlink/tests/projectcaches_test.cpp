// The data manager's project caches against the stand-in console
// (testsupport/consoletest.h): maps listed once and looked up, new maps, deleted
// maps and copies written to the project's files, templates whose listing
// rebuilds the cache, and what a lost console connection leaves alone.
#include "maptestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crztemplate.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using namespace testsupport;

class ProjectCacheTest : public ConsoleTest {
protected:
    // The order matters: the project is restored first, and the console then forgets its recorded
    // calls, so a test's counts start from nothing. The old probe and console are kept, because
    // both are process-wide settings that TearDown has to put back.
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        // Every test starts from the fixture's project.
        RestoreProject("Orders");
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_previousConsole = SetConsole(nullptr);
        m_manager.SetCurrentProjectName("Orders", false);
    }

    // ReleaseDefs runs while the test's own console and probe are still in place; the saved ones
    // return after it, in the reverse order of SetUp.
    void TearDown() override
    {
        m_manager.ReleaseDefs();
        SetConsole(m_previousConsole);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    static std::string mapFile(const char* name) { return (s_root / "Orders/maps" / name).string() + ".xml"; }

    static void writeFile(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Copies the list into a vector so that whole lists can be compared, order included. A null
    // list gives an empty vector, and GetNext moves the position on while it returns the name.
    static std::vector<std::string> namesOf(const CStringList* list)
    {
        std::vector<std::string> out;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
            out.emplace_back(list->GetNext(pos).GetString());
        return out;
    }

    CMultiDataManager m_manager;
    std::function<bool()> m_previousProbe;
    ConsoleLink* m_previousConsole = nullptr;
    CMessageBoxScript m_boxes;
};

// Traces the listing count through one manager. RefreshMaps makes the first listing and
// GetAllNativeMapNames the second, while GetMap answers from the cache.
TEST_F(ProjectCacheTest, MapsAreListedOnceAndAMissAsksAgainOnlyThroughGetRZMap)
{
    EXPECT_EQ(namesOf(m_manager.RefreshMaps(0)), (std::vector<std::string>{"OrderToInvoice", "Refund"}));
    CRZMap* map = m_manager.GetMap("OrderToInvoice");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::string(map->GetLocation()), mapFile("OrderToInvoice"));

    MapIdentityArray* identities = m_manager.GetAllNativeMapNames(); // lists again
    ASSERT_EQ(identities->GetSize(), 2);
    EXPECT_EQ((*identities)[1].m_strName, "Refund");
    EXPECT_TRUE((*identities)[1].m_strVersion.IsEmpty());
    EXPECT_TRUE((*identities)[1].m_strStructureVersion.IsEmpty());
    EXPECT_EQ(consoleCalls("listMaps Orders"), 2);

    // GetMap takes a miss as final, so the count stays at 2. GetRZMap lists again before it gives
    // up, and it does not remember the miss: two calls for Ghost raise the count from 2 to 4.
    EXPECT_EQ(m_manager.GetMap("Ghost"), nullptr);
    EXPECT_EQ(consoleCalls("listMaps Orders"), 2);
    EXPECT_EQ(m_manager.GetRZMap("Ghost", "2.0.0"), nullptr);
    EXPECT_EQ(m_manager.GetRZMap("Ghost", "2.0.0"), nullptr);
    EXPECT_EQ(consoleCalls("listMaps Orders"), 4);
    // The same pointer as before the later listings, so a caller may hold a map across them.
    EXPECT_EQ(m_manager.GetMap("OrderToInvoice"), map); // listings keep cached objects
}

TEST_F(ProjectCacheTest, ANewMapIsCachedButNeverInTheNameList)
{
    CRZMap* fresh = m_manager.NewRZMap("Fresh", "2.0.0");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::string(fresh->GetLocation()), mapFile("Fresh"));
    EXPECT_EQ(fresh->GetVersion(), "2.0.0");
    EXPECT_EQ(m_manager.GetMap("Fresh"), fresh);
    // An empty version finds the map although it was made with version 2.0.0.
    EXPECT_EQ(m_manager.GetRZMap("Fresh", ""), fresh);
    EXPECT_FALSE(fs::exists(mapFile("Fresh"))); // no file until it is saved

    ASSERT_TRUE(fresh->SaveMap(maptest::NewMapText("Fresh", {}), false));
    // Saving makes the two views differ: GetAllNativeMapNames now counts three maps, while the
    // list from RefreshMaps still holds the two names it had.
    EXPECT_EQ(namesOf(m_manager.RefreshMaps(1)), (std::vector<std::string>{"OrderToInvoice", "Refund"}));
    EXPECT_EQ(m_manager.GetAllNativeMapNames()->GetSize(), 3);

    // A second new map of the name takes the cache entry; the first one
    // stays alive with its holder.
    std::unique_ptr<CRZMap> first(fresh);
    CRZMap* second = m_manager.NewRZMap("Fresh", "2.0.0");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(m_manager.GetMap("Fresh"), second);
    // Reads through the replaced object. This would touch freed memory if the cache deleted a map
    // when another took its entry.
    EXPECT_EQ(first->name(RZ_NAME_FORM), "Fresh");
}

TEST_F(ProjectCacheTest, DeletingAMapTellsTheConsoleAndLeavesTheObjectToItsHolder)
{
    m_manager.RefreshMaps(0);
    // The test takes ownership here because DeleteMap drops the cache entry without deleting the
    // object; with no holder the map would leak.
    std::unique_ptr<CRZMap> refund(m_manager.GetMap("Refund"));
    ASSERT_NE(refund, nullptr);
    EXPECT_EQ(m_manager.DeleteMap("Refund", "", 1), 1);
    EXPECT_EQ(m_manager.GetMap("Refund"), nullptr);
    // The deleted name has also left the name list, not just the object cache.
    EXPECT_EQ(namesOf(m_manager.RefreshMaps(0)), std::vector<std::string>{"OrderToInvoice"});
    EXPECT_EQ(refund->name(RZ_NAME_FORM), "Refund");

    // A name that is not cached is still told.
    EXPECT_EQ(m_manager.DeleteMap("Ghost", "", 0), 1);
    // The recorded call ends in 1 for both names, although Refund was deleted with a last argument
    // of 1 and Ghost with 0. That argument is therefore not what the console is told.
    EXPECT_EQ(consoleCalls(" Orders Refund 1"), 1);
    EXPECT_EQ(consoleCalls(" Orders Ghost 1"), 1);
    EXPECT_EQ(consoleCalls("objectDeleted "), 2);
}

TEST_F(ProjectCacheTest, ACopyIsTheSourceRenamedInANewFile)
{
    maptest::NewMapSettings settings;
    settings.traceLevel = 3;
    // The source is rewritten with a trace level of 3 before the copy. Finding 3 in the new file
    // later shows that the copy was made from the source's text and not from a blank map.
    writeFile(mapFile("OrderToInvoice"), std::string(maptest::NewMapText("OrderToInvoice", settings)));
    CRZMap* copy = m_manager.CopyMap("OrderToInvoice", "OrderCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_manager.GetMap("OrderCopy"), copy);
    // The object's version and the version property in its file are separate values: the object
    // answers 2.0.0 here, while the document written for it holds 1.0.0.
    EXPECT_EQ(copy->GetVersion(), "2.0.0");

    std::ifstream in(mapFile("OrderCopy"), std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string written = bytes.str();
    CZTMapDOM document;
    // The copy is checked by parsing the bytes on disk, not by asking the cached object, so the
    // test covers what was really stored.
    ASSERT_TRUE(document.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(written.data()),
                                                  static_cast<int>(written.size()), true));
    CMapProperties properties;
    document.GetMapProperties(&properties);
    EXPECT_EQ(properties.m_strName, "OrderCopy");
    EXPECT_EQ(properties.m_strVersion, "1.0.0"); // the source's version property
    EXPECT_EQ(properties.m_nTraceLevel, 3);
    CBusObjs variables;
    document.GetGUIBusObjs(&variables);
    // The variables came along with the properties, so the copy holds the body of the map and not
    // only its header.
    EXPECT_EQ(variables.GetSize(), 4);
}

// Where the console would put a new map: a folder that does not exist.
class NowhereConsole : public ConsoleLink {
public:
    // Only the location is overridden. For the name Copy it gives
    // /nonexistent-folder-of-the-test/Copy.xml, a path whose folder is missing, so storing the
    // text there fails.
    CString getObjectLocation(const CString&, const CString& name, long) override
    {
        return CString("/nonexistent-folder-of-the-test/") + name + ".xml";
    }
};

// Runs CopyMap through two unreadable sources and one failing store. Each must return null, leave
// no cache entry and leave no file, so a failed copy cannot be found later under its name.
TEST_F(ProjectCacheTest, NoCopyIsLeftWhenItsSourceCannotBeReadOrItsTextNotStored)
{
    NowhereConsole nowhere;
    const std::string source = std::string(maptest::NewMapText("OrderToInvoice", {}));
    struct Case {
        const char* what;
        std::string text;
        bool storeFails;
    } cases[] = {
        {"the source is no XML", "not a map", false},
        {"the source's file is empty", "", false},
        {"the copy cannot be stored", source, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is rewritten for each case, so the third one starts from a readable map again
        // and can fail only when the copy is stored.
        writeFile(mapFile("OrderToInvoice"), c.text);
        SetConsole(c.storeFails ? &nowhere : nullptr);
        EXPECT_EQ(m_manager.CopyMap("OrderToInvoice", "Copy"), nullptr);
        // The override points at a local object. It is cleared before the lookups and before the
        // test ends, because TearDown runs after the local is gone and still uses the manager.
        SetConsole(nullptr);
        EXPECT_EQ(m_manager.GetMap("Copy"), nullptr);
        EXPECT_FALSE(fs::exists(mapFile("Copy")));
    }
}

// Follows the template cache through filling, adding, a forced listing and deletion. Unlike a map
// listing, which keeps cached objects, a template listing throws the old entries away.
TEST_F(ProjectCacheTest, ATemplateListingRebuildsTheWholeCache)
{
    ASSERT_EQ(m_manager.RefreshTemplates(0), TRUE);
    CRZTemplate* fulfil = m_manager.GetTemplate("Fulfil");
    ASSERT_NE(fulfil, nullptr);
    EXPECT_EQ(std::string(fulfil->GetLocation()), (s_root / "Orders/templates/Fulfil.xml").string());
    // The cache is already filled, so this succeeds without asking the console and the count stays
    // at 1.
    EXPECT_EQ(m_manager.RefreshTemplates(0), TRUE);
    EXPECT_EQ(consoleCalls("listCollabTemplates Orders"), 1);

    // A new template gets the place the console gives it and keeps its texts.
    CRZTemplate* draft = m_manager.AddTemplate("Draft", "4.2.0", "first", "Stringent", "pkg", "");
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(std::string(draft->GetLocation()), (s_root / "Orders/templates/Draft.xml").string());
    EXPECT_EQ(draft->m_strDescription, "first");
    // A name already in the cache returns the existing template, and the new version and texts are
    // ignored: the description stays "first", not "second".
    EXPECT_EQ(m_manager.AddTemplate("Draft", "1.0.0", "second", "", "", ""), draft);
    EXPECT_EQ(draft->m_strDescription, "first");
    CStringArray names;
    ASSERT_TRUE(m_manager.GetAllTemplateNames(names, false));
    std::vector<std::string> sorted;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.emplace_back(names[i].GetString());
    // Sorted because the order in which the cache hands out its names is not part of what is
    // checked.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Draft", "Fulfil"}));

    // A forced listing replaces everything with what the console lists.
    ASSERT_TRUE(m_manager.GetAllTemplateNames(names, true));
    // The array still held two names from the call before, so a size of 1 also shows that it is
    // emptied before it is filled. Draft was known only to the cache and is lost. The template
    // pointers taken earlier are not used from here on.
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "Fulfil");
    EXPECT_EQ(m_manager.GetTemplate("Draft"), nullptr);
    EXPECT_NE(m_manager.GetTemplate("Fulfil"), nullptr);
    EXPECT_EQ(consoleCalls("listCollabTemplates Orders"), 2);

    // Deleting from the cache only: an unknown name is done already; an
    // emptied cache counts as not listed.
    EXPECT_EQ(m_manager.DeleteTemplate("Ghost", 0), TRUE);
    // Removes the last entry without a listing, so the count stays at 2. The next GetTemplate
    // finds the cache empty, lists for the third time and gets Fulfil back.
    EXPECT_EQ(m_manager.DeleteTemplate("Fulfil", 0), TRUE);
    EXPECT_EQ(consoleCalls("listCollabTemplates Orders"), 2);
    EXPECT_NE(m_manager.GetTemplate("Fulfil"), nullptr);
    EXPECT_EQ(consoleCalls("listCollabTemplates Orders"), 3);
}

TEST_F(ProjectCacheTest, WithoutAProjectNothingIsListed)
{
    // A separate manager is needed, since the fixture's own already has a project.
    CMultiDataManager none;
    EXPECT_EQ(none.RefreshTemplates(1), FALSE);
    EXPECT_EQ(none.GetTemplate("Fulfil"), nullptr);
    // Even without a project the result is a list that can be dereferenced, not null.
    EXPECT_TRUE(none.RefreshMaps(1)->IsEmpty());
    EXPECT_EQ(none.DeleteMap("Refund", "", 0), 0);
    EXPECT_EQ(consoleCalls("list"), 0);
    EXPECT_EQ(consoleCalls("objectDeleted"), 0);
}

TEST_F(ProjectCacheTest, ALostConsoleLeavesTheCachesAsTheyWere)
{
    m_manager.RefreshMaps(0);
    m_manager.RefreshTemplates(0);
    // Taken after both caches are filled, so any listing made while the connection counts as lost
    // would show as a difference.
    const int listings = consoleCalls("list");
    CDataManager::SetConnectionProbe([] { return false; });
    struct Case {
        const char* what;
        std::function<bool()> unchanged;
    } cases[] = {
        {"RefreshMaps", [&] { return m_manager.RefreshMaps(1)->GetCount() == 2; }},
        {"GetRZMap", [&] { return m_manager.GetRZMap("Ghost", "") == nullptr; }},
        {"NewRZMap", [&] { return m_manager.NewRZMap("Fresh", "2.0.0") == nullptr; }},
        {"DeleteMap", [&] { return m_manager.DeleteMap("Refund", "", 0) == 0 && m_manager.GetMap("Refund"); }},
        {"RefreshTemplates", [&] { return !m_manager.RefreshTemplates(1) && m_manager.GetTemplate("Fulfil"); }},
        {"AddTemplate", [&] { return m_manager.AddTemplate("Draft", "4.2.0", "", "", "", "") == nullptr; }},
        {"DeleteTemplate", [&] { return !m_manager.DeleteTemplate("Fulfil", 0) && m_manager.GetTemplate("Fulfil"); }},
    };
    // The cases share one manager and run in order, so each also relies on the earlier ones having
    // changed nothing: GetMap must still find Refund after the refused DeleteMap.
    for (const Case& c : cases)
        EXPECT_TRUE(c.unchanged()) << c.what;
    CDataManager::SetConnectionProbe(nullptr);
    EXPECT_EQ(consoleCalls("list"), listings);
    EXPECT_EQ(consoleCalls("objectDeleted"), 0);
    // The refusals are silent: callers learn of them only from the return values.
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace
