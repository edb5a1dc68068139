// The real relwright on a private X server (Xvfb) against the stand-in
// console, a person at its keyboard and mouse (xdotool): a relationship and
// two roles created through the menus and typed names, Customer dragged from
// the palette onto a role and two of its attributes onto the role's business
// object, the relationship saved; the document and the console's journal
// say so, and no process is left. Skipped without Xvfb or xdotool.
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr auto kLimit = seconds(60);

class RelwrightDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start("1024x768x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(StartTestConsole(RELWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(m_root / "P" / folder);
    }
    void TearDown() override
    {
        m_run.Kill();
        StopTestConsole(m_root, m_console);
        m_display.Stop();
    }
    bool Start(std::vector<std::string> args)
    {
        ProgramOptions options;
        options.program = std::string(std::getenv("SUITE_TEST_BIN")) + "/relwright";
        options.args = std::move(args);
        options.prefix = "RELWRIGHT";
        options.logPath = m_folder.Path() + "/relwright.log";
        options.outPath = m_folder.Path() + "/relwright.out";
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path()};
        options.display = m_display.Name();
        return m_run.Start(std::move(options));
    }
    // The centre of a tree item's label on the screen.
    bool Centre(const std::string& which, const std::string& path, int& x, int& y)
    {
        std::istringstream rect(m_run.Answer("place " + which + " " + path, "place"));
        int w = 0, h = 0;
        if (!(rect >> x >> y >> w >> h))
            return false;
        x += w / 2;
        y += h / 2;
        return true;
    }
    bool DragOnto(const std::string& from, const std::string& onto)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return Centre("palette", from, x0, y0) && Centre("tree", onto, x1, y1) && m_pPerson->Drag(x0, y0, x1, y1);
    }
    bool TreeHas(const std::string& line)
    {
        std::vector<std::string> lines;
        m_run.Ask("tree", &lines);
        for (const std::string& l : lines)
            if (l == "item\t" + line)
                return true;
        return false;
    }
    // Types a name into the label edit once it is open, then Return.
    bool Name(const std::string& name)
    {
        for (int i = 0; i < 50; ++i)
            if (m_run.Answer("edit", "edit").rfind("1\t", 0) == 0)
                return m_pPerson->Type(name) && m_pPerson->Key("Return");
        return false;
    }

    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    PrivateFolder m_folder{"/tmp/relwd-"};
    fs::path m_root;
    ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
};

TEST_F(RelwrightDisplayTest, ARelationshipIsTypedDraggedAndSavedByHand)
{
    ASSERT_TRUE(Start({"-jP"}));
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tP", kLimit)) << m_run.Text() << m_run.Stdout();
    const unsigned long window = m_pPerson->FindWindow("Relwright");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_pPerson->Focus(window));
    // File > New Relationship, its name typed.
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    ASSERT_TRUE(m_pPerson->Key("n"));
    ASSERT_TRUE(Name("Links"));
    ASSERT_TRUE(m_run.WaitForLine("done", seconds(5)));
    // Edit > Add Role, twice (Left goes back to the relationship).
    for (const char* role : {"Buyer", "Seller"}) {
        ASSERT_EQ(m_run.Answer("select P : Relationships/Links", "select"), "1");
        ASSERT_TRUE(m_pPerson->Key("alt+e"));
        ASSERT_TRUE(m_pPerson->Key("a"));
        ASSERT_TRUE(Name(role)) << role;
    }
    EXPECT_TRUE(TreeHas("2\tBuyer")) << m_run.Text();
    EXPECT_TRUE(TreeHas("2\tSeller"));
    // View > Business Objects, then the drags by hand.
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    ASSERT_TRUE(m_pPerson->Key("b"));
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer", "P : Relationships/Links/Buyer"));
    ASSERT_TRUE(TreeHas("3\tCustomer")) << m_run.Text();
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer/Id", "P : Relationships/Links/Buyer/Customer"));
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer/Name", "P : Relationships/Links/Buyer/Customer"));
    EXPECT_TRUE(TreeHas("4\tId"));
    EXPECT_TRUE(TreeHas("4\tName"));
    // The relationship clicked, then File > Save.
    int x = 0, y = 0;
    ASSERT_TRUE(Centre("tree", "P : Relationships/Links", x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    ASSERT_TRUE(m_pPerson->Key("s"));
    // The New command makes a static relationship.
    const fs::path document = m_root / "P" / "StaticRelationships" / "Links.ztr";
    for (int i = 0; i < 100 && !fs::exists(document); ++i)
        m_run.Answer("edit", "edit");
    ASSERT_TRUE(fs::exists(document)) << m_run.Text();
    const std::string text = ReadText(document.string());
    EXPECT_NE(text.find("<zt:businessObject>Customer</zt:businessObject>"), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"Id\""), std::string::npos);
    EXPECT_NE(text.find("name=\"Name\""), std::string::npos);
    EXPECT_NE(text.find("name=\"Seller\""), std::string::npos);
    EXPECT_NE(m_console->Command("journal").find("P Links"), std::string::npos);
    m_run.Stop();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

} // namespace
