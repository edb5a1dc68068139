// The editor settings and their file "ActEditorSettings.xml", and the
// editor's log.
#include "editorfixture_p.h"

#include <blockwright/csessionprofile.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;
namespace fs = std::filesystem;

// A program folder of the test's own holding a settings file in Data/.
class SettingsTest : public testing::Test {
protected:
    // Gives each test fresh folders, so no settings file or log is left over from the one before.
    void SetUp() override
    {
        // Has to come first: the path of an invalid temporary folder is empty, and the folders
        // below would then be made in the current directory.
        ASSERT_TRUE(m_dir.isValid());
        m_folder = fs::path(m_dir.path().toStdString());
        fs::create_directories(m_folder / "bin" / "Data");
        // The settings are looked for in Data under the module folder, so this has to be set
        // before a profile reads or writes.
        SetModuleFolder((m_folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (m_folder / "state").string().c_str(), 1);
    }
    // The module folder belongs to the whole process; left as it is, it would point later tests at
    // a folder that is deleted with m_dir.
    void TearDown() override { SetModuleFolder(""); }

    fs::path SettingsPath() const { return m_folder / "bin" / "Data" / "ActEditorSettings.xml"; }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before a profile reads it. Binary mode keeps the bytes as they are given.
    void WriteSettingsFile(const std::string& text) const { std::ofstream(SettingsPath(), std::ios::binary) << text; }

    // Deletes the folder and all that is in it when the test object goes.
    QTemporaryDir m_dir;
    fs::path m_folder;
};

TEST_F(SettingsTest, AFileWithOutOfRangeValuesReadsAsTheRulesSay)
{
    WriteSettingsFile(blockwrighttest::ReadFile(fs::path(BLOCKWRIGHT_EDITOR_FIXTURES) / "odd_settings.xml"));
    CSessionProfile profile(CSessionProfile::HOST_MAPWRIGHT);
    profile.ReadSettings();
    // Skipped entries are compared with the defaults themselves, so this test holds when a default
    // changes.
    const CEditorSettings defaults = CEditorSettings::Defaults();
    struct Case {
        const char* pszWhat;
        long long actual;
        long long expected;
    };
    // For the first row, 300 is 0x12C, and its low 8 bits are 0x2C, which gives 0xFF2C0000. long
    // long holds such colours as positive numbers, which a 32-bit int could not.
    const Case cases[] = {
        {"a component of 300 keeps its low 8 bits", profile.GetCanvasBackground(), 0xFF2C0000},
        {"a colour without color_a is skipped", profile.GetConstantsBackground(), defaults.constantsBackground},
        {"\"TRUE\" is not \"true\"", profile.IsShadow(), false},
        {"the later of two elements wins", profile.IsAntiAliased(), false},
        {"appDebugMode missing reads false", profile.IsAppDebugMode(), false},
        {"confirmEditCode true", profile.IsConfirmEditCode(), true},
        {"a text-label font is not applied", profile.GetTextLabelFont()->size, 10},
        {"a Java font without a size is skipped", profile.GetJavaCodeFontSize(), 16},
        {"a tab size that is no number reads 0", profile.GetJavaTabSize(), 0},
        {"the selection pen's width", static_cast<long long>(profile.GetSelectionPen()->width), 3},
        {"the selection pen's colour", profile.GetSelectionPen()->color, 0x80102030},
        {"a value that is no number reads 0", *profile.GetFuncLabelBrush(), 0x00000000},
    };
    // EXPECT lets the loop go on after a wrong row, and the row's text says which rule was broken.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.pszWhat;
    // The table holds numbers only, so the two font names are checked apart from it.
    EXPECT_EQ(profile.GetTextLabelFont()->family, "Arial");
    EXPECT_EQ(profile.GetJavaCodeFontFace(), "Courier New");
    CString data;
    EXPECT_TRUE(profile.GetUserGroupData("Mine", data));
    EXPECT_EQ(data, "<block/>");
    EXPECT_EQ(std::string(profile.GetDataFolder().GetString()), (m_folder / "bin" / "Data").string() + "/");
}

TEST_F(SettingsTest, WrittenSettingsReadBackTheSame)
{
    // Starts from the defaults without reading a file; the values set below have to get through
    // the file to reach the second profile.
    CSessionProfile written(CSessionProfile::HOST_MAPWRIGHT);
    written.SetDebugMode(true);
    written.SetConfirmEditCode(true);
    written.SetShowParamName(false);
    written.SetJavaCodeFont("Liberation Mono", 13);
    written.SetJavaTabSize(7);
    // The data is XML text itself, with quotes, brackets and an entity. It has to be escaped when
    // written, or the file would no longer parse as it should.
    written.AddUserGroup("Mine", "my blocks", 2, "<block name=\"a &amp; b\"/>");
    ASSERT_TRUE(written.WriteSettings());
    ASSERT_TRUE(fs::exists(SettingsPath()));

    CSessionProfile read(CSessionProfile::HOST_MAPWRIGHT);
    read.ReadSettings();
    EXPECT_TRUE(read.GetSettings() == written.GetSettings());
    EXPECT_TRUE(read.IsAppDebugMode());
    EXPECT_EQ(read.GetJavaTabSize(), 7);
    EXPECT_EQ(read.GetJavaCodeFontFace(), "Liberation Mono");

    // Debug mode off is not written at all.
    read.SetDebugMode(false);
    // Leaving the entry out loses nothing, since a missing appDebugMode reads as false.
    ASSERT_TRUE(read.WriteSettings());
    EXPECT_EQ(blockwrighttest::ReadFile(SettingsPath()).find("appDebugMode"), std::string::npos);
}

// Keeps the order in which the groups are stored, so the comparisons that use it check the order
// as well as the names.
std::vector<std::string> GroupNames(const CUserGroups& groups)
{
    std::vector<std::string> names;
    for (const CUserGroups::CGroup& group : groups.GetGroups())
        names.emplace_back(group.name.GetString());
    return names;
}

TEST_F(SettingsTest, CollectionsReadAsTheRulesSay)
{
    // Holds the odd cases together: images outside the range, a name used twice, missing parts,
    // and a group without a name placed outside the groups element.
    WriteSettingsFile("<blockwright><groups>"
                      "<user_group name=\"Ten\" image=\"10\"><desc>d</desc><data>x</data></user_group>"
                      "<user_group name=\"Minus\" image=\"-1\"><data>y</data></user_group>"
                      "<user_group name=\"Nine\" image=\"9\"><desc>first</desc><data>&lt;a/&gt;</data></user_group>"
                      "<user_group name=\"Nine\" image=\"2\"><desc>second</desc></user_group>"
                      "</groups><user_group image=\"4\"/></blockwright>");
    CSessionProfile profile(CSessionProfile::HOST_MAPWRIGHT);
    profile.ReadSettings();
    const CUserGroups& groups = profile.GetUserGroups();
    // The second "Nine" is dropped, and the first keeps its image and description. The group
    // outside the groups element is taken too, under an empty name.
    EXPECT_EQ(GroupNames(groups), (std::vector<std::string>{"Ten", "Minus", "Nine", ""}));
    // Images 10 and -1 both become 0, while 9 is kept. As -1 is the answer for an unknown name, a
    // stored -1 could not be told from a missing group.
    EXPECT_EQ(groups.GetGroupImage("Ten"), 0);
    EXPECT_EQ(groups.GetGroupImage("Minus"), 0);
    EXPECT_EQ(groups.GetGroupImage("Nine"), 9);
    EXPECT_EQ(groups.GetGroupImage(""), 4);
    // Names are compared with their case: "nine" is not "Nine".
    EXPECT_EQ(groups.GetGroupImage("nine"), -1);
    CString text;
    EXPECT_TRUE(profile.GetUserGroupDesc("Nine", text));
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(profile.GetUserGroupData("Nine", text));
    EXPECT_EQ(text, "<a/>");
    // The result tells whether the group exists; a group without a description answers true with
    // an empty text.
    EXPECT_TRUE(profile.GetUserGroupDesc("Minus", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(profile.AddUserGroup("Nine", "again", 1, "z"));
    // The blanks make it a different name, so it is not refused as a duplicate. Its image, 11, is
    // out of range and becomes 0, as it does for groups read from a file.
    EXPECT_TRUE(profile.AddUserGroup(" Nine ", "blanks are kept", 11, "z"));
    EXPECT_EQ(groups.GetGroupImage(" Nine "), 0);
}

// Two editor processes on one settings file: each one's saving keeps what
// the other added or removed in the meantime.
TEST_F(SettingsTest, TwoProfilesSavingMergeTheirCollections)
{
    {
        CSessionProfile first(CSessionProfile::HOST_MAPWRIGHT);
        first.AddUserGroup("Shared", "both see it", 1, "<s/>");
        first.AddUserGroup("Kept", "nobody touches it", 2, "<k/>");
        ASSERT_TRUE(first.WriteSettings());
    }
    CSessionProfile a(CSessionProfile::HOST_MAPWRIGHT);
    CSessionProfile b(CSessionProfile::HOST_MAPWRIGHT);
    // Both read before either writes, so both start from Shared and Kept and know nothing of each
    // other's later changes.
    a.ReadSettings();
    b.ReadSettings();

    EXPECT_TRUE(b.AddUserGroup("FromB", "b's", 3, "<b/>"));
    EXPECT_TRUE(b.AddUserGroup("Both", "b was first", 4, "<b2/>"));
    ASSERT_TRUE(b.WriteSettings());

    EXPECT_TRUE(a.AddUserGroup("FromA", "a's", 5, "<a/>"));
    // Accepted, because a has not seen b's "Both" yet; the clash comes to light when a saves.
    EXPECT_TRUE(a.AddUserGroup("Both", "a was second", 6, "<a2/>"));
    EXPECT_TRUE(a.RemoveUserGroup("Shared"));
    ASSERT_TRUE(a.WriteSettings());

    CSessionProfile after(CSessionProfile::HOST_MAPWRIGHT);
    after.ReadSettings();
    // When a saves, the file holds Shared, Kept, FromB and Both. Taking out Shared, which a
    // removed, and adding FromA gives this list; a's own "Both" gives way to the one already
    // there.
    EXPECT_EQ(GroupNames(after.GetUserGroups()), (std::vector<std::string>{"Kept", "FromB", "Both", "FromA"}));
    CString desc;
    EXPECT_TRUE(after.GetUserGroupDesc("Both", desc));
    EXPECT_EQ(desc, "b was first");
    // The profile that wrote last holds what it wrote.
    EXPECT_TRUE(a.GetUserGroups() == after.GetUserGroups());

    // b saves again (as at its exit): a's removal and a's addition stay.
    ASSERT_TRUE(b.WriteSettings());
    CSessionProfile last(CSessionProfile::HOST_MAPWRIGHT);
    last.ReadSettings();
    EXPECT_EQ(GroupNames(last.GetUserGroups()), (std::vector<std::string>{"Kept", "FromB", "Both", "FromA"}));
    // No file with the ending ".new" may be left beside the settings once a save is done.
    EXPECT_FALSE(fs::exists(SettingsPath().string() + ".new"));
}

TEST_F(SettingsTest, AFileThatDoesNotParseIsKeptBesideTheNewOne)
{
    // Breaks off inside a tag that names the shadow setting, so a reader that took over half-read
    // values would be noticed.
    const std::string broken = "<blockwright><settings><drawing name=\"shadow\"";
    WriteSettingsFile(broken);
    CSessionProfile profile(CSessionProfile::HOST_MAPWRIGHT);
    profile.ReadSettings();
    // Nothing of the broken file is applied; the shadow stays on, as it is by default.
    EXPECT_TRUE(profile.GetSettings().bShadow);
    ASSERT_TRUE(profile.WriteSettings());
    // The unreadable text is kept byte for byte under ".bak", so writing the new file does not
    // destroy what the user had.
    EXPECT_EQ(blockwrighttest::ReadFile(SettingsPath().string() + ".bak"), broken);
    CSessionProfile again(CSessionProfile::HOST_MAPWRIGHT);
    again.ReadSettings();
    EXPECT_TRUE(again.GetSettings() == profile.GetSettings());
}

TEST_F(SettingsTest, TheLogIsWrittenOnlyInDebugModeToTheStateFolder)
{
    CSessionProfile profile(CSessionProfile::HOST_MAPWRIGHT);
    // WriteLog takes no profile; it goes by the session's one, so this profile has to be set for
    // the debug mode to count.
    SetSessionProfile(&profile);
    const fs::path log = m_folder / "state" / "blockwright" / "ActEditor.log";
    WriteLog("quiet");
    EXPECT_FALSE(fs::exists(log));
    profile.SetDebugMode(true);
    WriteLog("first");
    WriteLog("second");
    // Taken back before the checks, since a failing ASSERT leaves the test and the session would
    // keep a pointer to a local that is gone.
    SetSessionProfile(nullptr);
    const std::string text = blockwrighttest::ReadFile(log);
    // Each entry starts with its line break instead of ending with one. The file therefore begins
    // with a break, and its last entry ends without one.
    ASSERT_EQ(text.rfind("\n", 0), 0u) << text;
    EXPECT_NE(text.find("\t\tfirst\n"), std::string::npos) << text;
    // Eight characters: two tabs and the six letters of "second".
    EXPECT_EQ(text.substr(text.size() - 8), "\t\tsecond");
    EXPECT_NE(text.find("::"), std::string::npos);
    // The log's folder is open to its owner alone. The mask leaves out the special bits and
    // compares just the read, write and search rights.
    EXPECT_EQ(fs::status(log.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(LibraryUtilities, DataFilesStringsAndTabSizes)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    fs::create_directories(root / "bin" / "Data");
    fs::create_directories(root / "Data");
    // The same name lies in two folders, so the search has to choose: the Data folder inside the
    // module folder wins over the one beside it.
    std::ofstream(root / "bin" / "Data" / "f.txt") << "x";
    std::ofstream(root / "Data" / "f.txt") << "x";
    std::ofstream(root / "bin" / "g.txt") << "x";
    SetModuleFolder((root / "bin").string().c_str());
    CString path;
    CString folder;
    EXPECT_TRUE(FindDataFileAndFolder("f.txt", path, folder));
    EXPECT_EQ(std::string(folder.GetString()), (root / "bin" / "Data").string() + "/");
    EXPECT_TRUE(FindDataFileAndFolder("g.txt", path, folder));
    // The file lies in the module folder itself, and the folder comes back with "/./" at its end.
    // Code that compares such folders as text has to reckon with this form.
    EXPECT_EQ(std::string(folder.GetString()), (root / "bin").string() + "/./");
    // A marker value: a search without a result must leave the caller's string as it was.
    path = "untouched";
    EXPECT_FALSE(FindDataFile("none.txt", path));
    EXPECT_EQ(path, "untouched");
    // This test has no fixture to reset the module folder, so it does so itself before the
    // temporary folder goes.
    SetModuleFolder("");

    CString head;
    CString tail;
    // Splits at the first dot, so the further ones stay in the tail.
    EXPECT_TRUE(SplitAtDot("a.b.c", head, tail));
    EXPECT_EQ(head, "a");
    EXPECT_EQ(tail, "b.c");
    // Without a dot the answer is false, but both strings are still set: the whole text as head
    // and an empty tail.
    EXPECT_FALSE(SplitAtDot("abc", head, tail));
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(tail, "");
    CStringArray strings;
    for (const char* psz : {"b", "a", "b", "c", "a"})
        strings.Add(psz);
    // The first of each is kept in its place: b, a, b, c, a becomes b, a, c, which puts c at index
    // 2.
    RemoveDuplicateStrings(strings);
    EXPECT_EQ(strings.GetSize(), 3);
    EXPECT_EQ(FindStringIndex(strings, "c"), 2);
    EXPECT_EQ(FindStringIndex(strings, "C"), -1);
    // Leading digits count and the rest is ignored, so "3x" gives 3; text without a number gives
    // 0. Neither a large value such as 30 nor a negative one is limited here.
    for (const auto& [pszText, nSize] :
         {std::pair{"8", 8}, {"30", 30}, {"abc", 0}, {"", 0}, {"-", 0}, {"3x", 3}, {" -2", -2}})
        EXPECT_EQ(ParseTabSize(pszText), nSize) << pszText;
}

// Another editor process on the same settings file: whichever ends first,
// the collections each one added are in the file after both.
TEST_F(EditorTest, ASecondEditorsCollectionSurvivesTheFirstOnesEnd)
{
    // Both orders are needed, because each time it is the later save that has to keep what the
    // other editor wrote.
    for (const bool bSecondEndsFirst : {true, false}) {
        SCOPED_TRACE(bSecondEndsFirst ? "the second editor ends first" : "this editor ends first");
        // Without this the second round would find the collections of the first and pass even if a
        // save lost one.
        std::filesystem::remove(SettingsPath());
        ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
        QProcess second;
        second.start(BW_SECOND_EDITOR, {QString::fromStdString((m_folder / "bin").string()), "FromSecond"});
        // The second editor prints "ready" after it has read the settings and added its
        // collection. Waiting for it makes sure that both have read the file before either writes.
        ASSERT_TRUE(second.waitForReadyRead(20000));
        EXPECT_EQ(second.readLine().trimmed(), "ready");
        ASSERT_TRUE(GetSessionProfile()->AddUserGroup("FromFirst", "added here", 2, "<exportUnit/>"));
        // Any line on its input ends the second editor's wait. Its exit code 0 means that its
        // settings were written. An ASSERT that fails in here leaves the lambda alone, not the
        // test.
        const auto endSecond = [&second] {
            second.write("end\n");
            second.closeWriteChannel();
            ASSERT_TRUE(second.waitForFinished(20000));
            EXPECT_EQ(second.exitCode(), 0);
        };
        if (bSecondEndsFirst) {
            endSecond();
            CActEditorSession::ExitSession();
        } else {
            CActEditorSession::ExitSession();
            endSecond();
        }
        CSessionProfile after(CSessionProfile::HOST_MAPWRIGHT);
        after.ReadSettings();
        // Two names in all: both collections are there, and neither was added twice by the
        // merging.
        EXPECT_EQ(GroupNames(after.GetUserGroups()).size(), 2u);
        EXPECT_TRUE(after.HasUserGroup("FromFirst"));
        EXPECT_TRUE(after.HasUserGroup("FromSecond"));
    }
}

} // namespace
