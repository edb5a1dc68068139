// The data manager's relationship definitions and projects against the
// stand-in console (testsupport/consoletest.h): listings that read each document
// and only add, new definitions of both kinds written where the console
// says and announced, renames and deletions that the console hears of, and
// the console's projects.

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzrelationdef.h>

#include <testsupport/consoletest.h>
#include <testsupport/standincipher.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using namespace testsupport;

// Gives one location for every object asked for.
class LocationConsole : public ConsoleLink {
public:
    CString getObjectLocation(const CString&, const CString&, long) override { return m_location; }
    CString m_location;
};

class RelationConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        RestoreProject("Orders");
        // The project's folders of relationship documents.
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(s_root / "Orders" / folder);
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_previousConsole = SetConsole(&m_cipher);
        // The definitions save themselves, and rename themselves, through
        // the default data manager.
        m_manager = CDataManager::InitInstance();
        m_manager->SetCurrentProjectName("Orders", false);
    }

    void TearDown() override
    {
        m_manager->ReleaseDefs();
        SetConsole(m_previousConsole);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    // The console's journal entries since the test began.
    static std::vector<std::string> journal()
    {
        std::string line = s_console->Command("journal");
        line.erase(0, std::string("JOURNAL ").size());
        std::vector<std::string> calls;
        for (std::size_t start = 0; start <= line.size();) {
            const std::size_t end = std::min(line.find(';', start), line.size());
            if (end > start)
                calls.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        return calls;
    }

    // The journal's notices (objectNew, objectDeleted) of one object, each as
    // "<call> <type>", in order.
    static std::vector<std::string> noticesOf(const std::string& name)
    {
        std::vector<std::string> out;
        for (const std::string& call : journal()) {
            const std::string tail = " Orders " + name + " ";
            const std::size_t at = call.find(tail);
            if (at == std::string::npos || call.rfind("object", 0) != 0)
                continue;
            out.push_back(call.substr(0, call.find(' ')) + " " + call.substr(at + tail.size()));
        }
        return out;
    }

    // How many of the journal's entries are call itself (whole entries,
    // where the fixture's count finds call in longer ones too).
    static int consoleCalls(const std::string& call)
    {
        int n = 0;
        for (const std::string& entry : journal())
            n += entry == call ? 1 : 0;
        return n;
    }

    static std::vector<std::string> namesOf(const CStringList* list)
    {
        std::vector<std::string> out;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
            out.emplace_back(list->GetNext(pos).GetString());
        return out;
    }

    static void addDocument(const char* fixture, const char* name)
    {
        fs::copy_file(fs::path(SRVLINK2_TEST_FIXTURES) / "relationships" / fixture,
                      s_root / "Orders/relationships" / (std::string(name) + ".ztr"));
    }

    CDataManager* m_manager = nullptr;
    // The stand-in cipher in place of the security provider, so that
    // definitions can be written in the test.
    StandInCipherConsole m_cipher;
    std::function<bool()> m_previousProbe;
    ConsoleLink* m_previousConsole = nullptr;
    CMessageBoxScript m_boxes;
};

TEST_F(RelationConsoleTest, RefreshingListsAgainAndKeepsWhatWasListed)
{
    addDocument("full.ztr", "CustomerXref");
    EXPECT_EQ(m_manager->GetRelationshipDef("CustomerXref"), nullptr); // nothing listed yet
    EXPECT_EQ(namesOf(m_manager->RefreshRelationshipDefinitions(0)), std::vector<std::string>{"CustomerXref"});
    CRZRelationDef* first = m_manager->GetRelationshipDef("CustomerXref");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLoginName(), "relowner"); // read from its document
    EXPECT_EQ(first->getRoles(0).GetCount(), 3);
    EXPECT_STREQ(first->GetParentProject(), "Orders");
    EXPECT_EQ(std::string(first->GetLocation()), (s_root / "Orders").string());
    EXPECT_EQ(m_manager->RefreshRelationshipDefinitions(0)->GetCount(), 1);
    EXPECT_EQ(consoleCalls("listRelationships Orders"), 1);

    // A refresh by kind lists again: new names are added (one whose
    // document cannot be read too: said, naming the document, and kept in
    // the project's folder, not in its document's path), cached definitions
    // stay as they are.
    addDocument("broken.ztr", "Broken");
    m_manager->Refresh(QVOBJ_RELATIONSHIP);
    EXPECT_EQ(namesOf(m_manager->RefreshRelationshipDefinitions(0)),
              (std::vector<std::string>{"CustomerXref", "Broken"}));
    EXPECT_EQ(m_manager->GetRelationshipDef("CustomerXref"), first);
    ASSERT_NE(m_manager->GetRelationshipDef("Broken"), nullptr);
    EXPECT_EQ(std::string(m_manager->GetRelationshipDef("Broken")->GetLocation()), (s_root / "Orders").string());
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes().front().text).find((s_root / "Orders/relationships/Broken.ztr").string()),
              std::string::npos)
        << m_boxes.GetBoxes().front().text.GetString();
    EXPECT_EQ(m_manager->GetRelationshipDefs(0)->GetCount(), 2);
    EXPECT_EQ(consoleCalls("listRelationships Orders"), 2);

    // Released, the next request lists afresh.
    m_manager->ReleaseRelationshipDefs();
    EXPECT_EQ(m_manager->GetRelationshipDef("CustomerXref"), nullptr);
    EXPECT_EQ(m_manager->GetRelationshipDefs(0)->GetCount(), 2);
    EXPECT_EQ(consoleCalls("listRelationships Orders"), 3);
    // Read again, the damaged document is said again; nothing else is.
    EXPECT_EQ(m_boxes.GetCount(), 2);
}

TEST_F(RelationConsoleTest, NewDefinitionsOfBothKindsAreWrittenWhereTheConsoleSaysAndAnnounced)
{
    const struct {
        const char* name;
        int isStatic;
        const char* folder;
        const char* kind; // the console's type code
    } cases[] = {
        {"StaticXref", 1, "StaticRelationships", "7"},
        {"DynamicXref", 0, "DynamicRelationships", "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRZRelationDef* def = m_manager->AddRelationshipDef(c.name);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(def->IsNew());
        EXPECT_EQ(std::string(def->GetLocation()), (s_root / "Orders").string());
        EXPECT_EQ(m_manager->GetRelationshipDef(c.name), def);
        EXPECT_THROW(m_manager->AddRelationshipDef(c.name), CRZDuplicateEntityException);

        def->isStatic() = c.isStatic;
        ASSERT_EQ(def->Save(), 1);
        EXPECT_TRUE(fs::is_regular_file(s_root / "Orders" / c.folder / (std::string(c.name) + ".ztr")));
        EXPECT_EQ(noticesOf(c.name),
                  (std::vector<std::string>{"objectDeleted 6", "objectDeleted 7", std::string("objectNew ") + c.kind}));
    }
    EXPECT_EQ(namesOf(m_manager->RefreshRelationshipDefinitions(0)),
              (std::vector<std::string>{"StaticXref", "DynamicXref"}));
}

// A fresh data manager (as in the next run of a tool) lists the saved
// documents of both kinds through the console and reads them back as they
// were saved; a renamed one is listed under its new name only.
TEST_F(RelationConsoleTest, SavedDefinitionsAreListedAgainThroughTheConsoleAndReadBackEqual)
{
    const struct {
        const char* name;
        int isStatic;
    } cases[] = {{"KeptStatic", 1}, {"KeptDyn", 0}};
    for (const auto& c : cases) {
        CRZRelationDef* def = m_manager->AddRelationshipDef(c.name);
        ASSERT_NE(def, nullptr);
        def->isStatic() = c.isStatic;
        ASSERT_NE(def->createRole("Buyer"), nullptr);
        ASSERT_NE(def->createRole("Seller"), nullptr);
        ASSERT_EQ(def->Save(), 1) << c.name;
    }
    ASSERT_TRUE(m_manager->RenameRelationship("KeptDyn", "KeptDyn2"));

    m_manager->ReleaseRelationshipDefs();
    EXPECT_EQ(namesOf(m_manager->RefreshRelationshipDefinitions(1)),
              (std::vector<std::string>{"KeptStatic", "KeptDyn2"}));
    for (const auto& [name, isStatic] : {std::pair<const char*, int>{"KeptStatic", 1}, {"KeptDyn2", 0}}) {
        SCOPED_TRACE(name);
        CRZRelationDef* back = m_manager->GetRelationshipDef(name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->isStatic(), isStatic);
        EXPECT_EQ(back->name(RZ_NAME_FORM), name);
        EXPECT_EQ(back->getRoles(0).GetCount(), 2);
        void* pRole = nullptr;
        EXPECT_TRUE(back->getRoles(0).Lookup("Buyer", pRole));
        EXPECT_TRUE(back->getRoles(0).Lookup("Seller", pRole));
    }
}

TEST_F(RelationConsoleTest, ARenameTellsTheConsoleBothKindsAndSavesUnderTheNewName)
{
    const struct {
        int isStatic;
        const char* folder;
        const char* kind;
    } cases[] = {{1, "StaticRelationships", "7"}, {0, "DynamicRelationships", "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        m_manager->ReleaseRelationshipDefs();
        addDocument("full.ztr", "R0");
        m_manager->RefreshRelationshipDefinitions(1);
        CRZRelationDef* def = m_manager->AddRelationshipDef("R1");
        ASSERT_NE(def, nullptr);
        def->isStatic() = c.isStatic;
        ASSERT_EQ(def->Save(), 1);
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");

        ASSERT_TRUE(m_manager->RenameRelationship("R1", "R2"));
        EXPECT_EQ(m_manager->GetRelationshipDef("R1"), nullptr);
        EXPECT_EQ(m_manager->GetRelationshipDef("R2"), def);
        EXPECT_EQ(def->name(RZ_NAME_FORM), "R2");
        EXPECT_EQ(namesOf(m_manager->RefreshRelationshipDefinitions(0)), (std::vector<std::string>{"R0", "R2"}));
        EXPECT_EQ(noticesOf("R1"), (std::vector<std::string>{"objectDeleted 7", "objectDeleted 6"}));
        EXPECT_EQ(noticesOf("R2"),
                  (std::vector<std::string>{"objectDeleted 6", "objectDeleted 7", std::string("objectNew ") + c.kind}));
        EXPECT_TRUE(fs::is_regular_file(s_root / "Orders" / c.folder / "R2.ztr"));
        // The next case starts from R0 alone again (the console lists the
        // saved documents too).
        fs::remove(s_root / "Orders/relationships/R0.ztr");
        fs::remove(s_root / "Orders" / c.folder / "R2.ztr");
    }
    EXPECT_FALSE(m_manager->RenameRelationship("Ghost", "R3"));
}

TEST_F(RelationConsoleTest, ARunningDefinitionIsNeitherRenamedNorDeletedInPlace)
{
    CRZRelationDef* def = m_manager->AddRelationshipDef("Busy");
    ASSERT_NE(def, nullptr);
    def->MakeLocal(); // as if read from the project
    def->SetObjectState(static_cast<_E_QvObjState>(3));
    EXPECT_FALSE(m_manager->RenameRelationship("Busy", "Idle"));
    EXPECT_EQ(m_manager->DeleteRelationshipDef("Busy", true, true), FALSE);
    EXPECT_EQ(m_boxes.GetCount(), 2);
    EXPECT_EQ(m_manager->GetRelationshipDef("Busy"), def);
    EXPECT_TRUE(noticesOf("Busy").empty());

    // Deleted outright it goes, and the console hears of both kinds.
    EXPECT_EQ(m_manager->DeleteRelationshipDef("Busy", false, true), TRUE);
    EXPECT_EQ(m_manager->GetRelationshipDef("Busy"), nullptr);
    EXPECT_TRUE(m_manager->RefreshRelationshipDefinitions(0)->IsEmpty());
    EXPECT_EQ(noticesOf("Busy"), (std::vector<std::string>{"objectDeleted 7", "objectDeleted 6"}));
    EXPECT_EQ(m_manager->DeleteRelationshipDef("Busy", false, true), FALSE);
}

TEST_F(RelationConsoleTest, ANameChangeMovesTheEntryUnlessTheNewNameIsTaken)
{
    CRZRelationDef* first = m_manager->AddRelationshipDef("First");
    CRZRelationDef* second = m_manager->AddRelationshipDef("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->setName("Renamed"); // the definition tells the data manager
    EXPECT_EQ(m_manager->GetRelationshipDef("Renamed"), first);
    EXPECT_EQ(m_manager->GetRelationshipDef("First"), nullptr);

    m_manager->RelNameChanged("Second", "Second");
    EXPECT_EQ(m_manager->GetRelationshipDef("Second"), second);
    EXPECT_THROW(m_manager->RelNameChanged("Second", "Renamed"), CRZDuplicateEntityException);
    EXPECT_EQ(m_manager->GetRelationshipDef("Second"), second);
    EXPECT_EQ(m_manager->GetRelationshipDef("Renamed"), first);
    EXPECT_EQ(m_manager->GetRelationshipDefs(0)->GetCount(), 2);
}

TEST_F(RelationConsoleTest, ANewDefinitionKeepsTheFolderTwoLevelsAboveItsFile)
{
    LocationConsole console;
    SetConsole(&console);
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"C:\\Projects\\Orders\\R.xml", "C:\\Projects"},
        {"Orders\\R.xml", "Orders"},
        {"R.xml", "R.xml"},
        {"/srv/projects/Orders/relationships/R.xml", "/srv/projects/Orders"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        console.m_location = c.given;
        CRZRelationDef* def = m_manager->AddRelationshipDef(("Located" + std::to_string(++n)).c_str());
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(std::string(def->GetLocation()), c.kept);
    }
    SetConsole(&m_cipher);
}

TEST_F(RelationConsoleTest, ProjectsComeFromTheConsoleAndItsNamesAreListedOncePerProcess)
{
    CDataManager::ObjectMap* projects = m_manager->GetProjects(0);
    ASSERT_EQ(projects->GetCount(), 2);
    CRZProject* orders = m_manager->GetProject("Orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
    EXPECT_NE(m_manager->GetProject("Billing"), nullptr);
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_PROJECT, "Orders"), 0);
    m_manager->GetProjects(0);
    EXPECT_EQ(consoleCalls("listProjects"), 1);
    m_manager->GetProjects(1); // listing again keeps the cached objects
    EXPECT_EQ(m_manager->GetProject("Orders"), orders);
    EXPECT_EQ(consoleCalls("listProjects"), 2);

    CStringArray names;
    ASSERT_TRUE(CDataManager::GetAllSysdeskProjectNames(names, false));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "Billing");
    EXPECT_EQ(names[1], "Orders");
    ASSERT_TRUE(CDataManager::GetAllSysdeskProjectNames(names, false));
    EXPECT_LE(consoleCalls("listProjects"), 3);
    const int before = consoleCalls("listProjects");
    ASSERT_TRUE(CDataManager::GetAllSysdeskProjectNames(names, true));
    EXPECT_EQ(consoleCalls("listProjects"), before + 1);

    // Without a server session a bound project cannot be deleted on the
    // server; from the cache only it goes.
    EXPECT_EQ(m_manager->DeleteProject("Orders", 1), 0);
    EXPECT_EQ(m_manager->GetProject("Orders"), orders);
    EXPECT_EQ(m_manager->DeleteProject("Orders", 0), 1);
    EXPECT_EQ(m_manager->GetProject("Orders"), nullptr);
}

} // namespace
