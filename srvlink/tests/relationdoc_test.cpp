// Relationship definitions in project mode: the relationship document
// written into a project folder and read back, the console's notices, the
// names that cannot name a file, the password on disk, failures of the
// encryption and of the file, the roles and their types, and copying. The
// console is a recording stand-in with the stand-in cipher.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <srvlink2/ztcommsexception.h>

#include <testsupport/standincipher.h>

#include <afx/cexception.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace srvlink2;
namespace fs = std::filesystem;

// The build has to supply SRVLINK2_TEST_FIXTURES as a string. The documents in this folder are
// only read; a test that needs an altered one writes the changed text under its own m_root.
const fs::path kFixtures = fs::path(SRVLINK2_TEST_FIXTURES) / "relationships";

// Binary mode keeps the bytes as they stand on disk, which the exact comparisons below rely on. A
// path that cannot be opened gives an empty string and no error, so a check that some text is
// absent needs a second check that the file exists or holds something else.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular files under root, relative to it.
std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    // Folders leave no entry, even empty ones, so an empty result means that no document was
    // written. The iterator does not follow links to folders by default, so a file written through
    // such a link shows up only under its real folder.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// A console with the stand-in cipher that records its calls (with the files
// standing at each notice).
class RecordingConsole : public testsupport::StandInCipherConsole {
public:
    // Three different codes let a recorded call tell which kind of relationship it was about. The
    // expected call strings in the tests spell these numbers out, so the two have to change
    // together.
    ConsoleTypeCodes typeCodes() override
    {
        ConsoleTypeCodes codes;
        codes.dynamicRelationship = 6;
        codes.staticRelationship = 7;
        codes.globalRelationship = 8;
        return codes;
    }
    CString getObjectLocation(const CString& project, const CString& name, long type) override
    {
        Record("location", project, name, type);
        // The same answer goes back for every project, name and type. It is empty until a test
        // sets m_globalLocation.
        return m_globalLocation.c_str();
    }
    void objectNew(const CString& project, const CString& name, long type) override
    {
        // Recording comes before the throw, so a notice that fails still appears in m_calls and
        // still takes its snapshot of the files.
        Record("new", project, name, type);
        // The exception is thrown as a pointer, so only a handler for the pointer type catches it;
        // a handler by reference would not match.
        if (m_newFails)
            throw new ZtCommsException("the console is gone");
    }
    // This notice succeeds even while m_newFails is set, so a test can let the deletions through
    // and fail only the announcement that follows them.
    void objectDeleted(const CString& project, const CString& name, long type) override
    {
        Record("deleted", project, name, type);
    }

    // One string for each call in the order of arrival: the verb, the project, the name and the
    // type code with blanks between, as in "new Orders R1 6".
    std::vector<std::string> m_calls;
    // One snapshot for each "new" notice. Its indexes follow those notices and not m_calls, where
    // the other calls stand in between.
    std::vector<std::set<std::string>> m_filesAtNew;
    // Has to be set before the first objectNew, because listing the files of an empty path throws.
    fs::path m_root;
    std::string m_globalLocation;
    bool m_newFails = false;

private:
    void Record(const char* what, const CString& project, const CString& name, long type)
    {
        m_calls.push_back(std::string(what) + " " + std::string(project) + " " + std::string(name) + " " +
                          std::to_string(type));
        // The conversion to std::string makes this a comparison of text; two plain character
        // pointers would be compared by address.
        if (std::string(what) == "new")
            m_filesAtNew.push_back(FilesUnder(m_root));
    }
};

// Every test runs on a fixture object of its own, so the folder tree, the recorded calls and the
// message boxes start empty each time. The console link and the current project name live outside
// the fixture and are set up again for each test.
class RelationDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // The process id keeps test programs that run side by side out of each other's folders.
        m_root = fs::path(tmp ? tmp : "/tmp") / ("reldoc-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left behind, since a stale
        // document would upset the checks that list every file.
        fs::remove_all(m_root);
        m_project = m_root / "Orders";
        // Dynamic and static relationships each have a folder below the project. The global one
        // has none, as its document lies directly in the project folder.
        fs::create_directories(m_project / "DynamicRelationships");
        fs::create_directories(m_project / "StaticRelationships");
        m_console.m_root = m_root;
        // The link that was in place is kept for TearDown. The console is a member of the fixture,
        // so leaving it installed would leave a dangling pointer once the test object is gone.
        m_previous = SetConsole(&m_console);
        // The same name as the project folder; it is the project that the tests expect in the
        // recorded calls.
        CDataManager::InitInstance()->SetCurrentProjectName("Orders", false);
    }
    void TearDown() override
    {
        // The console is taken out before the fixture and its members are destroyed.
        SetConsole(m_previous);
        fs::remove_all(m_root);
    }

    // The location of an ordinary definition is the project folder, without the subfolder for its
    // kind; saving adds that part.
    CString Location() const { return m_project.string().c_str(); }

    // A definition with a business-object role (a key and an auxiliary
    // attribute), a string-data role, a role without type, and settings.
    void Fill(CRZRelationDef& def)
    {
        CRZRole* billing = def.createRole(CString("Billing"));
        billing->setStorageSpecification("BILL_CUST", "dbo", "INST_ID", "STATUS");
        billing->setStoredProcedureSpecification("sp_owner", "BILL_SP");
        billing->setZTManaged(1);
        CRZRoleBO* customer = billing->setRoleBOType("Customer", "1.0.0");
        CRZRoleBOAttr* id = customer->addBOAttr("CustomerId", 1);
        id->setColumnInfo("CUST_ID", "", 0);
        customer->addBOAttr("Region", 0)->setColumnInfo("REGION", "", 0);
        CRZRole* shipping = def.createRole(CString("Shipping"));
        shipping->setStringDataType()->addBOAttr("Value", 1);
        shipping->setStorageSpecification("SHIP_IDS", "", "INST_ID", "");
        def.createRole(CString("Untyped"));
        DBMSProperties db;
        db.m_strURL = "jdbc:varbase://127.0.0.1/rel";
        db.m_nType = 2;
        db.m_strLogin = "relowner";
        // The blanks, the ampersand and the angle brackets make this value depend on correct XML
        // escaping as well as on the cipher.
        db.m_strPassword = "s3cret & <more>";
        def.setDBMSProperties(db);
        // The flag accessors return references, so they stand on the left of an assignment. With
        // static at 0, the document belongs in DynamicRelationships.
        def.isStatic() = 0;
        def.isCached() = 1;
    }

    fs::path m_root;
    fs::path m_project;
    RecordingConsole m_console;
    // Borrowed from SetConsole and handed back to it; the fixture never deletes it.
    ConsoleLink* m_previous = nullptr;
    // Collects the message boxes so that tests can count them and read their text. Totals such as
    // 2 hold because each fixture starts with its own script.
    CMessageBoxScript m_boxes;
};

// Everything a role holds, as text, for comparing two definitions.
std::map<std::string, std::string> Describe(const CRZRelationDef& def)
{
    // Sorted by role name, so two definitions compare equal whatever order their hash maps are
    // walked in.
    std::map<std::string, std::string> out;
    const CMapStringToPtr& roles = def.getRoles(0);
    // GetNextAssoc moves pos on and sets it to null after the last entry, which is why the loop
    // has no step of its own.
    for (POSITION pos = roles.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        roles.GetNextAssoc(pos, key, value);
        // The map stores bare void pointers, so the cast has to name exactly the type that was put
        // in; nothing checks it at run time.
        const auto* role = static_cast<const CRZRole*>(value);
        CString table, owner, idColumn, statusColumn, spOwner, spName;
        role->getStorageSpecification(table, owner, idColumn, statusColumn);
        role->getStoredProcedureSpecification(spOwner, spName);
        std::ostringstream text;
        // Empty fields keep their separators, so a value in the wrong field changes the text.
        // "SHIP_IDS||INST_ID||||managed=0" has a table and an id column, while the owner, the
        // status column and both procedure fields are empty.
        text << table << "|" << owner << "|" << idColumn << "|" << statusColumn << "|" << spOwner << "|" << spName
             << "|managed=" << role->getZTManaged();
        // A dynamic_cast of a null pointer gives null, so a role without type simply ends after
        // the managed flag.
        if (const auto* type = dynamic_cast<const CRZRoleBO*>(role->getRoleType())) {
            // CRZStringData is itself a CRZRoleBO, so the outer cast accepts both and the narrower
            // one has to decide the prefix.
            text << "|" << (dynamic_cast<const CRZStringData*>(type) ? "string:" : "bo:")
                 << type->getBusinessObjectName();
            const CMapStringToPtr* maps[] = {&type->getKeyAttributes(), &type->getAuxiliaryAttributes()};
            // The set sorts the attributes of both maps into one fixed order, so the order of
            // insertion does not count.
            std::set<std::string> attrs;
            for (const CMapStringToPtr* map : maps)
                for (POSITION at = map->GetStartPosition(); at != nullptr;) {
                    CString name;
                    void* a = nullptr;
                    map->GetNextAssoc(at, name, a);
                    const auto* attr = static_cast<const CRZRoleBOAttr*>(a);
                    // The star marks a key, as in "CustomerId*@CUST_ID:VARCHAR:32" against
                    // "Region@REGION:CHAR:0". An attribute that changed sides between key and
                    // auxiliary therefore makes the texts differ.
                    attrs.insert(std::string(name) + (attr->isKey() ? "*" : "") + "@" +
                                 std::string(attr->getColumnName()) + ":" + std::string(attr->getColumnType()) + ":" +
                                 std::to_string(attr->getColumnLength()));
                }
            for (const std::string& a : attrs)
                text << "|" << a;
        }
        out[std::string(key)] = text.str();
    }
    return out;
}

// Goes round once: save, look at the raw text, read it into a second definition, compare the two,
// then save and read again to see what repeating does.
TEST_F(RelationDocTest, ADocumentWrittenAndReadBackKeepsEveryRoleAndTheSettings)
{
    CRZRelationDef def(CString("CustomerXref"), Location());
    Fill(def);
    ASSERT_EQ(def.Save(), 1);
    // The path follows from the location, the folder for a relationship that is not static, and
    // the name with the extension ztr.
    const fs::path file = m_project / "DynamicRelationships" / "CustomerXref.ztr";
    ASSERT_TRUE(fs::exists(file));

    // On disk the password is sealed with the definition's install id; in
    // memory it stays plain.
    const std::string text = Read(file);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_NE(text.find("<zt:password encrypted=\"true\">sealed(KEY-1:&gt;erom&lt; &amp; terc3s)</zt:password>"),
              std::string::npos)
        << text;
    // Searching backwards from position 0 can match only at the very start, so nothing may precede
    // the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", 0), 0u);
    EXPECT_STREQ(def.getLoginPassword(), "s3cret & <more>");

    // Another name and an empty location, so that the values checked below can only have come from
    // the reading.
    CRZRelationDef back(CString("Other"), CString());
    // FromXml reports success with 0, while Save does so with 1.
    EXPECT_EQ(back.FromXml(file.string().c_str()), 0);
    EXPECT_STREQ(back.name(RZ_NAME_FORM), "CustomerXref");
    // The expected location is the project folder, two levels above the file that was read.
    EXPECT_STREQ(back.GetLocation(), Location());
    EXPECT_EQ(Describe(back), Describe(def));
    // Two empty descriptions would also be equal; the count makes sure that all three roles from
    // Fill came through.
    EXPECT_EQ(Describe(back).size(), 3u);
    EXPECT_STREQ(back.getLoginPassword(), "s3cret & <more>");
    EXPECT_STREQ(back.getDBMSUrl(), "jdbc:varbase://127.0.0.1/rel");
    EXPECT_STREQ(back.getLoginName(), "relowner");
    EXPECT_EQ(back.getDBMSType(), 2);
    EXPECT_EQ(back.isCached(), 1);
    EXPECT_EQ(back.isStatic(), 0);
    // Filling a definition from a document does not count as a change to it.
    EXPECT_FALSE(back.IsModified());

    // A later document keeps the same key.
    ASSERT_EQ(def.Save(), 1);
    // Two saves but one key, so the second save used the key from the first.
    EXPECT_EQ(m_console.m_nKeysGenerated, 1);
    EXPECT_NE(Read(file).find("<zt:installID>KEY-1</zt:installID>"), std::string::npos);
    // Reading it once more into the same definition meets its own roles.
    EXPECT_THROW(back.FromXml(file.string().c_str()), CRZDuplicateEntityException);
}

TEST_F(RelationDocTest, SavingWritesTheFileOfItsKindBeforeTheConsoleHearsOfIt)
{
    // The file is given relative to m_root, in the form FilesUnder returns. The calls are the
    // complete list in order, so an extra notice fails the case as a missing one does.
    struct Case {
        const char* name;
        bool isStatic;
        bool global;
        const char* file;
        std::vector<std::string> calls;
    } cases[] = {
        {"R1",
         false,
         false,
         "Orders/DynamicRelationships/R1.ztr",
         {"deleted Orders R1 6", "deleted Orders R1 7", "new Orders R1 6"}},
        {"R2",
         true,
         false,
         "Orders/StaticRelationships/R2.ztr",
         {"deleted Orders R2 6", "deleted Orders R2 7", "new Orders R2 7"}},
        {kGlobalRelationshipName,
         false,
         true,
         "Orders/global.ztr",
         {"deleted Orders SystemDefaultRelationship 8", "new Orders SystemDefaultRelationship 8"}},
    };
    for (const Case& c : cases) {
        // The console outlives the single cases, so its records are emptied for the size and index
        // checks below to speak of this case alone.
        m_console.m_calls.clear();
        m_console.m_filesAtNew.clear();
        // For the global relationship the location is the document itself; for the others it is
        // the project folder.
        const CString location = c.global ? CString((m_root / c.file).string().c_str()) : Location();
        CRZRelationDef def(CString(c.name), location);
        def.isStatic() = c.isStatic ? 1 : 0;
        def.createRole(CString("A"));
        // Sets the flag that the last check of the loop expects Save to clear.
        def.MakeNew();
        EXPECT_EQ(def.Save(), 1) << c.name;
        // A dynamic or static relationship is first reported deleted under both codes and then new
        // under its own. R2, for example, gives deleted 6, deleted 7 and new 7, so an entry under
        // the other kind does not survive a change of the static flag.
        EXPECT_EQ(m_console.m_calls, c.calls) << c.name;
        ASSERT_EQ(m_console.m_filesAtNew.size(), 1u) << c.name;
        // The snapshot was taken inside objectNew, so finding the file in it proves the order;
        // looking for it after Save would not.
        EXPECT_EQ(m_console.m_filesAtNew[0].count(c.file), 1u) << c.name;
        EXPECT_FALSE(def.IsNew() || def.IsModified()) << c.name;
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(RelationDocTest, ANameThatCannotNameAFileOfTheProjectIsRefusedAndWritesNothing)
{
    // A folder of the project that leads outside it.
    fs::create_directories(m_root / "elsewhere");
    // The link needs the name to be free, and fs::remove takes away a folder only when it is
    // empty, as this one still is.
    fs::remove(m_project / "StaticRelationships");
    // The target lies inside m_root, so a document written through the link would be found by the
    // listing at the end.
    fs::create_directory_symlink(m_root / "elsewhere", m_project / "StaticRelationships");

    // The first five cases fail by their name. R9 is a usable name and fails by its folder, since
    // a static relationship would go through the link.
    struct Case {
        const char* name;
        bool isStatic;
    } cases[] = {{"../x", false}, {"a/b", false}, {"..", false}, {"a\\b", false}, {"", false}, {"R9", true}};
    for (const Case& c : cases) {
        CRZRelationDef def(CString(c.name), Location());
        def.isStatic() = c.isStatic ? 1 : 0;
        // Raises the flag first, so that finding it still up after the refusal shows that Save did
        // not clear it.
        def.MakeModified();
        const int before = m_boxes.GetCount();
        EXPECT_EQ(def.Save(), 0) << c.name;
        // Has to stop the test on failure, because the next line reads the last box and takes it
        // to be the one from this case.
        ASSERT_EQ(m_boxes.GetCount(), before + 1) << c.name;
        EXPECT_NE(std::string(m_boxes.GetBoxes().back().text).find("was not saved"), std::string::npos) << c.name;
        EXPECT_TRUE(def.IsModified()) << c.name;
    }
    EXPECT_TRUE(FilesUnder(m_root).empty());
    EXPECT_TRUE(m_console.m_calls.empty());
    // The refusal comes before a key is asked for, so a bad name leaves no trace in the console
    // either.
    EXPECT_EQ(m_console.m_nKeysGenerated, 0);
}

TEST_F(RelationDocTest, NoPlainPasswordIsWrittenWhenNoKeyOrEncryptionCanBeHad)
{
    const fs::path file = m_project / "DynamicRelationships" / "R1.ztr";
    {
        // The inner block closes the stream, so the earlier text is on disk before the first Save.
        std::ofstream earlier(file);
        earlier << "earlier document";
    }
    // The first round fails at generating the key, the second gets a key and fails at encrypting.
    // Each has a new definition, so nothing carries over from the round before.
    for (bool keyFails : {true, false}) {
        m_console.m_genKey = keyFails ? RecordingConsole::Fails : RecordingConsole::Works;
        m_console.m_encrypt = keyFails ? RecordingConsole::Works : RecordingConsole::Fails;
        CRZRelationDef def(CString("R1"), Location());
        Fill(def);
        EXPECT_EQ(def.Save(), 0);
        EXPECT_TRUE(def.IsModified());
        // The null element keeps the plain password from leaving by this way too: a caller of
        // ToXml gets no document at all.
        EXPECT_TRUE(def.ToXml().IsNull());
        EXPECT_STREQ(def.getLoginPassword(), "s3cret & <more>");
    }
    // The old document is intact after both rounds, so the failure must come before the file is
    // opened for writing.
    EXPECT_EQ(Read(file), "earlier document");
    // One box for each round; the call of ToXml after the failed Save is expected to add none.
    EXPECT_EQ(m_boxes.GetCount(), 2);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("password could not be encrypted"), std::string::npos);
    EXPECT_TRUE(m_console.m_calls.empty());
}

TEST_F(RelationDocTest, AMissingFolderIsMadeAndAFileThatCannotBeCreatedIsReportedWithWhyAndNotAnnounced)
{
    // The folder of the documents is made when it is missing.
    fs::remove_all(m_project / "DynamicRelationships");
    CRZRelationDef def(CString("R1"), Location());
    def.MakeModified();
    EXPECT_EQ(def.Save(), 1);
    // Only the folder for this kind was removed, and it is back with the document in it.
    EXPECT_TRUE(fs::is_regular_file(m_project / "DynamicRelationships" / "R1.ztr"));
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // A file in the folder's place: the message gives the system's reason.
    fs::remove_all(m_project / "DynamicRelationships");
    // The temporary stream is closed at the end of the statement, so a regular file stands at this
    // name when Save runs.
    std::ofstream(m_project / "DynamicRelationships") << "not a folder\n";
    m_console.m_calls.clear();
    def.MakeModified();
    EXPECT_EQ(def.Save(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    // The path runs through a regular file as if it were a folder, and the system's text for that
    // error ends the message.
    EXPECT_EQ(std::string(m_boxes.GetBoxes()[0].text), "The relationship document " +
                                                           (m_project / "DynamicRelationships" / "R1.ztr").string() +
                                                           " could not be written: Not a directory.");
    EXPECT_TRUE(def.IsModified());
    // Nothing new was saved, so there is nothing to announce; the definition stays modified
    // instead.
    EXPECT_FALSE(def.IsUnannounced());
    EXPECT_TRUE(m_console.m_calls.empty());
}

TEST_F(RelationDocTest, ADocumentTheConsoleMissesIsSavedAndStaysUnannouncedUntilItHears)
{
    m_console.m_newFails = true;
    CRZRelationDef def(CString("R1"), Location());
    def.MakeModified();
    // Save gives 0 although the document is on disk, because its result covers the notice to the
    // console as well. A caller cannot take 0 to mean that no file was written.
    EXPECT_EQ(def.Save(), 0);
    EXPECT_TRUE(fs::exists(m_project / "DynamicRelationships" / "R1.ztr"));
    EXPECT_FALSE(def.IsModified());
    EXPECT_TRUE(def.IsUnannounced());
    // The list is shared by all definitions and holds their addresses, so this also shows that no
    // other one is waiting.
    EXPECT_EQ(CRZRelationDef::Unannounced(), std::vector<CRZRelationDef*>{&def});
    // A failed attempt comes back as false, with no exception, and the definition stays on the
    // list for the next one.
    EXPECT_FALSE(def.Announce());
    EXPECT_TRUE(def.IsUnannounced());

    // Heard at last: every notice again, in the project the document was
    // saved in.
    CDataManager::InitInstance()->SetCurrentProjectName("Elsewhere", false);
    m_console.m_newFails = false;
    m_console.m_calls.clear();
    EXPECT_TRUE(def.Announce());
    // The calls name Orders although the current project is Elsewhere by now. The two deletions
    // are sent again as well, though they had gone through the first time.
    EXPECT_EQ(m_console.m_calls,
              (std::vector<std::string>{"deleted Orders R1 6", "deleted Orders R1 7", "new Orders R1 6"}));
    EXPECT_FALSE(def.IsUnannounced());
    EXPECT_TRUE(CRZRelationDef::Unannounced().empty());
    m_console.m_calls.clear();
    // With nothing outstanding, Announce succeeds without calling the console, so calling it again
    // does no harm.
    EXPECT_TRUE(def.Announce());
    EXPECT_TRUE(m_console.m_calls.empty());

    // A definition that goes leaves the list.
    CDataManager::InitInstance()->SetCurrentProjectName("Orders", false);
    m_console.m_newFails = true;
    // Made on the heap so that the test chooses when it dies. The list holds plain pointers, so
    // the entry has to go together with the object.
    auto* pGone = new CRZRelationDef(CString("R2"), Location());
    pGone->MakeModified();
    EXPECT_EQ(pGone->Save(), 0);
    // Only R2 is waiting here, since the first definition was announced above.
    EXPECT_EQ(CRZRelationDef::Unannounced().size(), 1u);
    delete pGone;
    EXPECT_TRUE(CRZRelationDef::Unannounced().empty());
}

TEST_F(RelationDocTest, ReadingTakesWhatTheDocumentHolds)
{
    CRZRelationDef def(CString("Other"), CString());
    def.FromXml((kFixtures / "full.ztr").string().c_str());
    EXPECT_STREQ(def.name(RZ_NAME_FORM), "CustomerXref");
    EXPECT_STREQ(def.getLoginPassword(), "dl&secret");
    EXPECT_EQ(def.getDBMSType(), 0);
    // Flags read without regard to case.
    EXPECT_EQ(def.isCached(), 1);
    EXPECT_EQ(def.isIdentity(), 1);
    EXPECT_EQ(def.isStatic(), 0);
    // Covers a role with a business object, one with string data and one without type. The last
    // shows that missing storage and procedure settings read as empty texts and the managed flag
    // as 0.
    const std::map<std::string, std::string> expected = {
        {"Billing", "BILL_CUST|dbo|INST_ID|STATUS|sp_owner|BILL_SP|managed=1|bo:Customer|CustomerId*@CUST_ID:VARCHAR:"
                    "32|Region@REGION:CHAR:0"},
        {"Shipping", "SHIP_IDS||INST_ID||||managed=0|string:ZtSimpleDataType|Value*@VAL::0"},
        {"Untyped", "||||||managed=0"},
    };
    EXPECT_EQ(Describe(def), expected);
    // Roles read from a document are not new.
    void* billing = nullptr;
    ASSERT_TRUE(def.getRoles(0).Lookup("Billing", billing));
    EXPECT_EQ(static_cast<CRZRole*>(billing)->isNew(), 0);

    // Without a header: name and flags stay, the database and roles are
    // read; an unknown type text is sqlserver; a password without
    // "encrypted" is plain.
    CRZRelationDef bare(CString("Keep"), CString());
    // Set by hand before reading, so that a reset to the default would show.
    bare.isIdentity() = 1;
    bare.FromXml((kFixtures / "noheader.ztr").string().c_str());
    EXPECT_STREQ(bare.name(RZ_NAME_FORM), "Keep");
    EXPECT_EQ(bare.isIdentity(), 1);
    EXPECT_EQ(bare.isStatic(), 0);
    // The code for sqlserver is 1, while the type in full.ztr reads as 0.
    EXPECT_EQ(bare.getDBMSType(), 1);
    EXPECT_STREQ(bare.getLoginPassword(), "plain text");
    EXPECT_EQ(Describe(bare).count("Orders"), 1u);
}

TEST_F(RelationDocTest, DocumentsThatCannotBeReadFailLoudly)
{
    CRZRelationDef def(CString("R"), CString());
    EXPECT_THROW(def.FromXml((kFixtures / "broken.ztr").string().c_str()), CRZException);
    // The document failed as a whole, so no role from it was added.
    EXPECT_TRUE(def.getRoles(0).IsEmpty());

    try {
        def.FromXml((kFixtures / "missing.ztr").string().c_str());
        ADD_FAILURE() << "a missing file was read";
    } catch (CFileException* e) {
        // The exception arrives as a pointer, and MFC leaves it to the handler to free it through
        // Delete.
        e->Delete();
    }

    // The second role of the same name: the first stays.
    try {
        def.FromXml((kFixtures / "duplicate_roles.ztr").string().c_str());
        ADD_FAILURE() << "a duplicate role was read";
    } catch (const CRZDuplicateEntityException& e) {
        EXPECT_NE(std::string(e.getExceptionStr()).find("A"), std::string::npos);
    }
    // A failed read is not rolled back. The new name and the roles read up to the clash stay in
    // the definition.
    EXPECT_EQ(def.getRoles(0).GetCount(), 1);
    EXPECT_STREQ(def.name(RZ_NAME_FORM), "Twice");
}

TEST_F(RelationDocTest, TheGlobalRelationshipFollowsItsFileOnEveryCall)
{
    const fs::path file = m_project / "global.ztr";
    // The global relationship is found through the console's answer, so this path decides which
    // file is read.
    m_console.m_globalLocation = file.string();
    std::string text = Read(kFixtures / "full.ztr");
    // 12 is the length of "CustomerXref", and only its first occurrence is replaced. Should the
    // fixture lose that text, replace throws and the test stops here.
    text.replace(text.find("CustomerXref"), 12, kGlobalRelationshipName);
    {
        std::ofstream out(file);
        out << text;
    }
    CRZRelationDef* global = CRZRelationDef::GetGlobalRelationship();
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(global->getDBMSUrl(), "jdbc:oracle:thin:@127.0.0.1:1521:rel");
    EXPECT_STREQ(global->GetLocation(), file.string().c_str());

    // 8 is the length of "relowner"; the changed login is what tells the second reading from the
    // first.
    text.replace(text.find("relowner"), 8, "newowner");
    {
        std::ofstream out(file);
        out << text;
    }
    // The same object comes back with new contents, so a caller that kept the pointer sees the
    // change too.
    EXPECT_EQ(CRZRelationDef::GetGlobalRelationship(), global);
    EXPECT_STREQ(global->getLoginName(), "newowner");
    // Still three roles. Reading a document twice into an ordinary definition ends in a duplicate
    // error, so the roles of the first reading must have made way here.
    EXPECT_EQ(global->getRoles(0).GetCount(), 3);
    // One question for each call and no notice of any kind: reading the global document announces
    // nothing.
    EXPECT_EQ(m_console.m_calls, (std::vector<std::string>{"location Orders SystemDefaultRelationship 8",
                                                           "location Orders SystemDefaultRelationship 8"}));
}

TEST_F(RelationDocTest, RolesKeepTheirNamesUnique)
{
    CRZRelationDef def(CString("R"), Location());
    CRZRole* a = def.createRole(CString("A"));
    a->setStorageSpecification("T_A", "", "", "");
    def.MakeSaved();

    // The calls capture the definition and the role by reference, which holds because they run
    // before the test ends.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"by name", [&] { def.createRole(CString("A")); }},
        {"over a source role", [&] { def.createRole(CString("A"), a); }},
        {"from an element",
         [&] {
             CXmlElement element;
             ASSERT_TRUE(element.Parse("<zt:role xmlns:zt=\"urn:x\" name=\"A\"/>"));
             def.createRole(element);
         }},
        {"by renaming", [&] { def.createRole(CString("B"))->setName("A"); }},
    };
    for (const Case& c : cases) {
        // Written out because the text of the exception is compared as well, and all four ways
        // have to give the same one.
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CRZDuplicateEntityException& e) {
            EXPECT_STREQ(e.getExceptionStr(), "The relationship has a role named A already.") << c.what;
        }
        void* held = nullptr;
        ASSERT_TRUE(def.getRoles(0).Lookup("A", held)) << c.what;
        // The role under the name is still the original object, so no failed attempt replaced it.
        EXPECT_EQ(held, a) << c.what;
    }
    // B comes from the last case: it had been created before its renaming to A was refused, and it
    // keeps its old name.
    EXPECT_EQ(def.getRoles(0).GetCount(), 2); // A and B

    // Renaming to its own name marks nothing; a real rename moves the key.
    def.MakeSaved();
    a->setName("A");
    EXPECT_FALSE(def.IsModified());
    a->setName("C");
    EXPECT_TRUE(def.IsModified());
    void* held = nullptr;
    // The same object is found under the new name, so pointers to a role outlast its renaming.
    EXPECT_TRUE(def.getRoles(0).Lookup("C", held) && held == a);
    EXPECT_FALSE(def.getRoles(0).Lookup("A", held));

    // After the rename no role is called A, and deleting an unknown name throws; it does not
    // return 0.
    EXPECT_THROW(def.deleteRole("A"), CRZException);
    EXPECT_EQ(def.deleteRole("C"), 1);
    EXPECT_EQ(def.getRoles(0).GetCount(), 1);
}

TEST_F(RelationDocTest, RoleTypesChangeOnlyThroughTheirOwnOperations)
{
    CRZRelationDef def(CString("R"), Location());
    CRZRole* role = def.createRole(CString("A"));
    CRZRoleBO* type = role->setRoleBOType("Customer", "1.0.0");
    for (const char* name : {"a", "b", "c", "d", "e"})
        type->addBOAttr(name, 0);
    // Moves the attribute from the auxiliary map to the key map, which leaves 1 key and 4
    // auxiliary ones.
    type->changeIsKey("a", 1);
    EXPECT_EQ(type->getKeyAttributes().GetCount(), 1);
    def.MakeSaved();
    type->changeIsKey("a", 1); // not in the auxiliary map any more
    EXPECT_FALSE(def.IsModified());
    type->changeIsKey("b", 0); // not in the key map
    EXPECT_FALSE(def.IsModified());
    // The move back brings the auxiliary map to 5 again and, unlike the two calls before it, marks
    // the definition as modified.
    type->changeIsKey("a", 0);
    EXPECT_TRUE(def.IsModified());
    EXPECT_EQ(type->getAuxiliaryAttributes().GetCount(), 5);

    CRZRoleBOAttr* attr = type->addBOAttr("a", 1); // in both maps now
    EXPECT_EQ(type->getKeyAttributes().GetCount(), 1);
    EXPECT_EQ(type->getAuxiliaryAttributes().GetCount(), 5);
    attr->setColumnInfo("COL", "VARCHAR", 12);
    CString column, columnType;
    int length = -1;
    attr->getColumnInfo(column, columnType, length);
    EXPECT_STREQ(column, "COL");
    EXPECT_TRUE(columnType.IsEmpty());
    EXPECT_EQ(length, -1);

    def.MakeSaved();
    role->setZTManaged(1);
    EXPECT_FALSE(def.IsModified());

    // A new type drops every attribute of the old one.
    CRZRoleBO* fresh = role->setRoleBOType("Order", "2.0.0");
    // Nothing carries over to the new type. The old type and its attribute are not touched again
    // after this point.
    EXPECT_EQ(fresh->getKeyAttributes().GetCount() + fresh->getAuxiliaryAttributes().GetCount(), 0);
    EXPECT_EQ(role->getRoleType(), fresh);
    CRZStringData* text = role->setStringDataType();
    // String data is written like a business object with a fixed name and version, so it has an
    // entry in the document as well.
    EXPECT_STREQ(text->getBusinessObjectName(), "ZtSimpleDataType");
    EXPECT_STREQ(text->getBusinessObjectVersion(), "1.0.0");
    const CXmlElement written = role->ToXml();
    EXPECT_STREQ(CXmlElement(written.GetFirstElementChild("businessObject"), written.GetDocument()).GetElementValue(),
                 "ZtSimpleDataType");

    // Without a server the type goes locally.
    def.MakeSaved();
    role->removeRoleType();
    EXPECT_EQ(role->getRoleType(), nullptr);
    EXPECT_TRUE(def.IsModified());
    const CXmlElement bare = role->ToXml();
    // With neither type nor storage, a role is an element with its name and nothing inside.
    EXPECT_EQ(bare.GetFirstElementChild(), nullptr);
    EXPECT_STREQ(bare.GetAttribute("name"), "A");
}

TEST_F(RelationDocTest, ACopyOwnsEverythingItTookFromItsSource)
{
    CRZRelationDef source(CString("Source"), Location());
    Fill(source);
    CRZRelationDef target(CString("Target"), Location());
    // Copying also saves the target: its file is expected below although this test never calls
    // Save.
    target.copy(&source);
    EXPECT_EQ(Describe(target), Describe(source));
    EXPECT_STREQ(target.getLoginPassword(), "s3cret & <more>");
    EXPECT_EQ(target.getDBMSType(), 2);
    EXPECT_EQ(target.isCached(), 1);
    EXPECT_TRUE(fs::exists(m_project / "DynamicRelationships" / "Target.ztr"));

    // Changing or deleting the source leaves the copy as it was.
    const auto copied = Describe(target);
    void* billing = nullptr;
    ASSERT_TRUE(source.getRoles(0).Lookup("Billing", billing));
    // Fill gave Billing a business-object type, so the unchecked cast down is valid here.
    auto* type = static_cast<CRZRoleBO*>(static_cast<CRZRole*>(billing)->getRoleType());
    // Three kinds of change follow, to an attribute, to the storage and to the set of roles.
    // Whatever the copy still shared with its source would show in its description.
    type->addBOAttr("Extra", 1);
    static_cast<CRZRole*>(billing)->setStorageSpecification("OTHER", "", "", "");
    source.deleteRole("Shipping");
    EXPECT_EQ(Describe(target), copied);
    void* copiedRole = nullptr;
    ASSERT_TRUE(target.getRoles(0).Lookup("Billing", copiedRole));
    EXPECT_NE(copiedRole, billing);
    // The copied role has to point to its new owner; a pointer to the source would dangle once the
    // source is gone.
    EXPECT_EQ(static_cast<CRZRole*>(copiedRole)->getRelationDef(), &target);
}

} // namespace
