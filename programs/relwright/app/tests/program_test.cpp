// The real relwright against the stand-in console (a java process on
// 127.0.0.1 serving project P of the trees' fixtures), offscreen and driven
// through its test fixture: "-jP -tstatic -n" opens the new static
// relationship's name edit, which takes no ninth character; named, given a
// role, Customer dragged onto the role and Customer's Id onto its business
// object give the key Id; Save writes the document with isStatic, which
// reads back equal, also in the program's next run, which lists it from
// the console; the console hears of it; the program ends with no process
// left. "-jre-new" starts nothing.
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr auto kLimit = seconds(60);

class RelwrightProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(StartTestConsole(RELWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(m_root / "P" / folder);
    }
    void TearDown() override
    {
        m_run.Kill();
        StopTestConsole(m_root, m_console);
    }
    bool Start(std::vector<std::string> args)
    {
        ProgramOptions options;
        options.program = SuiteProgramPath("relwright");
        options.args = std::move(args);
        options.prefix = "RELWRIGHT";
        options.logPath = m_folder.Path() + "/relwright.log";
        options.outPath = m_folder.Path() + "/relwright.out";
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
        return m_run.Start(std::move(options));
    }

    PrivateFolder m_folder{"/tmp/relwp-"};
    fs::path m_root;
    ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
};

TEST_F(RelwrightProgramTest, ANewStaticRelationshipIsNamedTypedKeyedSavedAndTheConsoleHearsOfIt)
{
    ASSERT_TRUE(Start({"-jP", "-tstatic", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    // The command line's new relationship: its name edit is open, eight at most.
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    EXPECT_EQ(edit, "1\tNewRel\t8");
    EXPECT_EQ(m_run.Answer("type CustLinkX", "type"), "CustLink");
    EXPECT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("select P : Relationships/CustLink", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 32771", "run"), "32771"); // Add Role
    EXPECT_EQ(m_run.Answer("type Buyer", "type"), "Buyer");
    EXPECT_EQ(m_run.Answer("enter", "enter"), "1");
    EXPECT_EQ(m_run.Answer("drag Business Objects/Definitions/Customer|P : Relationships/CustLink/Buyer", "drag"), "1");
    EXPECT_EQ(
        m_run.Answer("drag Business Objects/Definitions/Customer/Id|P : Relationships/CustLink/Buyer/Customer", "drag"),
        "1");
    // A second type on the typed role is refused.
    EXPECT_EQ(m_run.Answer("drag Business Objects/String|P : Relationships/CustLink/Buyer", "drag"), "0");
    ASSERT_EQ(m_run.Answer("select P : Relationships/CustLink", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603"); // Save

    const fs::path document = m_root / "P" / "StaticRelationships" / "CustLink.ztr";
    ASSERT_TRUE(fs::exists(document)) << m_run.Text();
    EXPECT_NE(ReadText(document.string()).find("isStatic=\"true\""), std::string::npos);
    srvlink2::CRZRelationDef back("CustLink", (m_root / "P").string().c_str());
    ASSERT_EQ(back.FromXml(document.string().c_str()), 0);
    EXPECT_EQ(back.isStatic(), 1);
    void* pRole = nullptr;
    ASSERT_TRUE(back.getRoles(0).Lookup("Buyer", pRole));
    auto* pType = dynamic_cast<srvlink2::CRZRoleBO*>(static_cast<srvlink2::CRZRole*>(pRole)->getRoleType());
    ASSERT_NE(pType, nullptr);
    EXPECT_EQ(pType->getBusinessObjectName(), "Customer");
    void* pAttr = nullptr;
    EXPECT_TRUE(pType->getKeyAttributes().Lookup("Id", pAttr));
    EXPECT_NE(m_console->Command("journal").find("P CustLink"), std::string::npos);
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();

    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);

    // The next run lists it from the console and reads it back as saved.
    ASSERT_TRUE(Start({"-jP"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    m_run.Answer("expandall", "expandall");
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("tree", &lines));
    std::string tree;
    for (const std::string& line : lines)
        if (line.rfind("item\t", 0) == 0)
            tree += line.substr(5) + "\n";
    EXPECT_NE(tree.find("1\tCustLink\n2\tBuyer\n3\tCustomer\n4\tId"), std::string::npos) << tree;
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// The tree's items below the root, "<depth>\t<text>" a line each.
std::string TreeText(ProgramRun& run)
{
    run.Answer("expandall", "expandall");
    std::vector<std::string> lines;
    if (!run.Ask("tree", &lines))
        return {};
    std::string tree;
    for (const std::string& line : lines)
        if (line.rfind("item\t", 0) == 0)
            tree += line.substr(5) + "\n";
    return tree;
}

TEST_F(RelwrightProgramTest, AnAttributeDroppedTwiceIsOneNodeWhoseKeyToggleTheDocumentKeeps)
{
    ASSERT_TRUE(Start({"-jP", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    ASSERT_EQ(m_run.Answer("type Twice", "type"), "Twice");
    ASSERT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("select P : Relationships/Twice", "select"), "1");
    ASSERT_EQ(m_run.Answer("run 32771", "run"), "32771"); // Add Role
    ASSERT_EQ(m_run.Answer("type Buyer", "type"), "Buyer");
    ASSERT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("drag Business Objects/Definitions/Customer|P : Relationships/Twice/Buyer", "drag"), "1");
    const std::string idDrag = "drag Business Objects/Definitions/Customer/Id|P : Relationships/Twice/Buyer/Customer";
    EXPECT_EQ(m_run.Answer(idDrag, "drag"), "1");
    // The second drop of the same attribute is refused: one node, one attribute.
    EXPECT_EQ(m_run.Answer(idDrag, "drag"), "0");
    const std::string tree = TreeText(m_run);
    EXPECT_NE(tree.find("2\tBuyer\n3\tCustomer\n4\tId\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("4\tId\n4\tId\n"), std::string::npos) << tree;

    // Its key toggle reaches the document, and it stays after F5.
    ASSERT_EQ(m_run.Answer("select P : Relationships/Twice/Buyer/Customer/Id", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 32792", "run"), "32792"); // key toggle
    ASSERT_EQ(m_run.Answer("select P : Relationships/Twice", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603"); // Save
    const fs::path document = m_root / "P" / "DynamicRelationships" / "Twice.ztr";
    ASSERT_TRUE(fs::exists(document)) << m_run.Text();
    srvlink2::CRZRelationDef back("Twice", (m_root / "P").string().c_str());
    ASSERT_EQ(back.FromXml(document.string().c_str()), 0);
    void* pRole = nullptr;
    ASSERT_TRUE(back.getRoles(0).Lookup("Buyer", pRole));
    auto* pType = dynamic_cast<srvlink2::CRZRoleBO*>(static_cast<srvlink2::CRZRole*>(pRole)->getRoleType());
    ASSERT_NE(pType, nullptr);
    void* pAttr = nullptr;
    EXPECT_EQ(pType->getKeyAttributes().GetCount(), 0);
    EXPECT_TRUE(pType->getAuxiliaryAttributes().Lookup("Id", pAttr));
    EXPECT_EQ(m_run.Answer("run 32806", "run"), "32806"); // F5
    EXPECT_NE(TreeText(m_run).find("2\tBuyer\n3\tCustomer\n4\tId\n"), std::string::npos) << TreeText(m_run);
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// A relationship the console lists from the project's relationships/
// folder, as a project's sample holds it.
constexpr const char kListedRelationship[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<zt:Relationship xmlns:zt="urn:integration:component-schemas">
  <zt:header>
    <zt:name>Xref</zt:name>
    <zt:version>1.0.0</zt:version>
  </zt:header>
  <zt:configuration isCached="false" isIdentity="true" isStatic="false">
    <zt:database>
      <zt:jdbcUrl>jdbc:varbase://127.0.0.1/relations</zt:jdbcUrl>
      <zt:type>varbase</zt:type>
    </zt:database>
  </zt:configuration>
  <zt:role name="Customer">
    <zt:businessObject>Customer</zt:businessObject>
  </zt:role>
</zt:Relationship>
)";

TEST_F(RelwrightProgramTest, AListedRelationshipSavesIntoAProjectWithoutItsFoldersOrSaysWhyNot)
{
    // A project as it comes: its relationships listed from relationships/,
    // no folder of saved documents yet; or a file where the folder goes.
    const struct {
        const char* name;
        bool blocked;
    } cases[] = {{"no folders yet", false}, {"a file in the folder's place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"StaticRelationships", "DynamicRelationships"})
            fs::remove_all(m_root / "P" / folder);
        fs::create_directories(m_root / "P" / "relationships");
        std::ofstream(m_root / "P" / "relationships" / "Xref.ztr") << kListedRelationship;
        if (c.blocked)
            std::ofstream(m_root / "P" / "DynamicRelationships") << "not a folder\n";
        ASSERT_TRUE(Start({"-jP"}));
        ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
        ASSERT_EQ(m_run.Answer("select P : Relationships/Xref", "select"), "1");
        EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603"); // Save
        const fs::path document = m_root / "P" / "DynamicRelationships" / "Xref.ztr";
        if (c.blocked) {
            // The message says what could not be written and why.
            const std::string expected =
                "box\tThe relationship document " + document.string() + " could not be written: Not a directory.";
            EXPECT_NE(m_run.Text().find(expected), std::string::npos) << m_run.Text();
        } else {
            EXPECT_TRUE(fs::is_regular_file(document)) << m_run.Text();
            EXPECT_NE(ReadText(document.string()).find("<zt:role name=\"Customer\">"), std::string::npos);
            EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
        }
        m_run.Stop();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
        fs::remove_all(m_root / "P" / "DynamicRelationships");
    }
}

TEST_F(RelwrightProgramTest, ADamagedRelationshipDocumentIsSaidAndSavesIntoTheProject)
{
    // A listed document that does not read: the person is told which and
    // why, the relationship is listed empty, and Save All writes it anew
    // into the project's folder of saved documents.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"not XML at all", "this is no relationship\n"},
                 {"cut off", "<?xml version=\"1.0\"?>\n<zt:relationship xmlns:zt=\"x\"><zt:header>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"StaticRelationships", "DynamicRelationships"})
            fs::remove_all(m_root / "P" / folder);
        const fs::path listed = m_root / "P" / "relationships" / "Broken.ztr";
        fs::create_directories(listed.parent_path());
        std::ofstream(listed) << c.text;
        ASSERT_TRUE(Start({"-jP"}));
        ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
        std::string box;
        ASSERT_TRUE(m_run.WaitForLine("box\t", seconds(5), &box)) << m_run.Text();
        EXPECT_NE(box.find(listed.string()), std::string::npos) << box;
        EXPECT_NE(box.find("not well-formed XML"), std::string::npos) << box;
        EXPECT_NE(box.find("listed empty"), std::string::npos) << box;
        ASSERT_EQ(m_run.Answer("select P : Relationships/Broken", "select"), "1") << m_run.Text();
        const size_t nFrom = m_run.LineCount();
        EXPECT_EQ(m_run.Answer("run 57604", "run"), "57604"); // Save All
        const fs::path document = m_root / "P" / "DynamicRelationships" / "Broken.ztr";
        EXPECT_TRUE(fs::is_regular_file(document)) << m_run.Text();
        const std::vector<std::string> lines = m_run.Lines();
        for (size_t i = nFrom; i < lines.size(); ++i)
            EXPECT_NE(lines[i].rfind("box\t", 0), 0u) << lines[i];
        EXPECT_EQ(m_run.Text().find("Broken.ztr/"), std::string::npos) << m_run.Text();
        m_run.Stop();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
        fs::remove(listed);
    }
}

TEST_F(RelwrightProgramTest, AStoppedConsoleIsToldWithinSecondsTheWindowAnswersAndTheSaveSucceedsOnceItResumes)
{
    ASSERT_TRUE(SetConsoleCallTimeout(3000));
    ASSERT_TRUE(Start({"-jP", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    ASSERT_EQ(m_run.Answer("type Paused", "type"), "Paused");
    ASSERT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("select P : Relationships/Paused", "select"), "1");

    // Stopped: the watch tells within seconds; the save comes back within
    // the call time-out and the window answers meanwhile.
    const size_t nPaused = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(6), nPaused)) << m_run.Text();
    const auto start = Clock::now();
    EXPECT_EQ(m_run.Answer("run 57603", "run", seconds(20)), "57603");
    EXPECT_LT(Clock::now() - start, seconds(12));
    EXPECT_EQ(m_run.Answer("select P : Relationships/Paused", "select", seconds(5)), "1");

    // Resumed: told again, and the same save reaches the project and the console.
    const size_t nResumed = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", seconds(10), nResumed)) << m_run.Text();
    ASSERT_EQ(m_console->Command("forget"), "FORGOTTEN");
    EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603");
    EXPECT_TRUE(fs::exists(m_root / "P" / "DynamicRelationships" / "Paused.ztr"));
    EXPECT_NE(m_console->Command("journal").find("P Paused"), std::string::npos);
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

// Whether the console's journal holds a call of that operation for the
// object of project P, waiting for it within the limit.
bool JournalHas(ConsoleProcess& console, const std::string& operation, const std::string& name, seconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // The journal's calls, ";" between them.
        std::istringstream journal(console.Command("journal"));
        for (std::string line; std::getline(journal, line, ';');)
            if (line.find(operation + " ") != std::string::npos && line.find(" P " + name + " ") != std::string::npos)
                return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST_F(RelwrightProgramTest, ASaveTheStoppedConsoleMissedIsToldWhenItAnswersAndExitAsksMeanwhile)
{
    ASSERT_TRUE(SetConsoleCallTimeout(3000));
    ASSERT_TRUE(Start({"-jP", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    ASSERT_EQ(m_run.Answer("type Unsent", "type"), "Unsent");
    ASSERT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("select P : Relationships/Unsent", "select"), "1");
    ASSERT_EQ(m_console->Command("forget"), "FORGOTTEN");

    // Saved while the console is stopped: the file is written, and the
    // status says that the console alone was not told.
    const size_t nPaused = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(6), nPaused)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("run 57603", "run", seconds(20)), "57603");
    EXPECT_TRUE(fs::is_regular_file(m_root / "P" / "DynamicRelationships" / "Unsent.ztr"));
    EXPECT_EQ(m_run.Answer("status", "status"),
              "Unsent was saved to its file, but the console could not be told of it; it is told when the console "
              "answers again.");

    // Exit meanwhile asks; told to tell it, it cannot, says so and stays.
    const size_t nClosing = m_run.LineCount();
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_TRUE(m_run.WaitForWholeLine("box\tThe console has not been told of the saved relationships Unsent (their "
                                       "documents are written). Tell it now? No goes on without telling it.",
                                       seconds(20), nClosing))
        << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("box\tThe console could not be told of Unsent; their documents are written.",
                                       seconds(20), nClosing))
        << m_run.Text();
    EXPECT_EQ(m_run.Answer("select P : Relationships/Unsent", "select", seconds(20)), "1");

    // Answering again: the console hears of the document without a new save.
    const size_t nResumed = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", seconds(10), nResumed)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("told\tUnsent", seconds(10), nResumed)) << m_run.Text();
    EXPECT_TRUE(JournalHas(*m_console, "objectNew", "Unsent", seconds(10))) << m_console->Command("journal");
    EXPECT_EQ(m_run.Answer("status", "status"), "The console was told of the saved relationships Unsent.");

    // Nothing left to tell: Exit asks nothing more.
    m_run.Stop();
    EXPECT_EQ(m_run.Text().find("box\t", m_run.Text().find("told\tUnsent")), std::string::npos) << m_run.Text();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

TEST_F(RelwrightProgramTest, AKilledAndRestartedConsoleLeavesTheModifiedRelationshipsToBeSaved)
{
    ASSERT_TRUE(SetConsoleCallTimeout(3000));
    ASSERT_TRUE(Start({"-jP", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    ASSERT_EQ(m_run.Answer("type Kept", "type"), "Kept");
    ASSERT_EQ(m_run.Answer("enter", "enter"), "1");

    const int nPort = m_console->port();
    const size_t nKilled = m_run.LineCount();
    m_console->Stop();
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(6), nKilled)) << m_run.Text();
    const size_t nRestarted = m_run.LineCount();
    ASSERT_TRUE(m_console->Start(m_root, nPort));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", seconds(15), nRestarted)) << m_run.Text();
    // The relationship is still there, and saves.
    ASSERT_EQ(m_run.Answer("select P : Relationships/Kept", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603");
    EXPECT_TRUE(fs::exists(m_root / "P" / "DynamicRelationships" / "Kept.ztr"));
    EXPECT_NE(m_console->Command("journal").find("P Kept"), std::string::npos);
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

TEST_F(RelwrightProgramTest, AProjectNamedWithTheNewSwitchsLettersStartsNothing)
{
    ASSERT_TRUE(Start({"-jre-new"}));
    ASSERT_TRUE(m_run.WaitForLine("opened", kLimit)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("edit", "edit"), "0\t\t0");
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

TEST_F(RelwrightProgramTest, TheSwitchesValuesMayFollowAfterABlank)
{
    // "-j P -t static -n" as "-jP -tstatic -n": the project opened and the
    // new static relationship's name edit open.
    ASSERT_TRUE(Start({"-j", "P", "-t", "static", "-n"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::string edit;
    for (int i = 0; i < 50 && edit.rfind("1\t", 0) != 0; ++i)
        edit = m_run.Answer("edit", "edit");
    EXPECT_EQ(edit, "1\tNewRel\t8");
    EXPECT_EQ(m_run.Answer("type Blank", "type"), "Blank");
    EXPECT_EQ(m_run.Answer("enter", "enter"), "1");
    ASSERT_EQ(m_run.Answer("select P : Relationships/Blank", "select"), "1");
    EXPECT_EQ(m_run.Answer("run 57603", "run"), "57603"); // Save
    EXPECT_TRUE(fs::exists(m_root / "P" / "StaticRelationships" / "Blank.ztr")) << m_run.Text();
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

TEST_F(RelwrightProgramTest, EachMenuGivesEachOfItsItemsAnAccessKeyOfItsOwn)
{
    ASSERT_TRUE(Start({"-jP"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("menus", &lines));
    // menu -> the access keys its items use, each once.
    std::map<std::string, std::map<char, std::string>> keys;
    int nItems = 0;
    for (const std::string& line : lines) {
        if (line.rfind("menuitem\t", 0) != 0)
            continue;
        const std::string rest = line.substr(9);
        const std::string menu = rest.substr(0, rest.find('\t'));
        const std::string text = rest.substr(rest.find('\t') + 1);
        ++nItems;
        const std::size_t amp = text.find('&');
        ASSERT_NE(amp, std::string::npos) << menu << ": " << text;
        ASSERT_LT(amp + 1, text.size());
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
        const auto [it, bNew] = keys[menu].emplace(key, text);
        EXPECT_TRUE(bNew) << menu << ": \"" << text << "\" and \"" << it->second << "\" share " << key;
    }
    EXPECT_GT(nItems, 20) << m_run.Text();
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

} // namespace
