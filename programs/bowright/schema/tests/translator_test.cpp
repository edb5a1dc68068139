// The translator's runs against the stand-in translator: the settings of
// the tools file, a definition text to a schema and back with the argument
// vector the translator gets, its private folder, and how each ending is
// told: a missing jar, an exit code with or without output, errors listed,
// exit code 400 with warnings, a runtime that cannot start, a hang stopped
// by the time limit, and one stopped by Cancel in the wait dialog.
#include "schematestenv.h"

#include <bowrightschema/ctornixexporttransaction.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bowright::CTornixExportTransaction;
using bowright::TranslatorSettings;
using schematest::FileBytes;
using schematest::ScopedEnv;

// Expected twice: as the class that Load returns even though the tools file in the test has no key
// for it, and as the fourth element of the command line.
const char* const kClass = "com.veltrane.ptools.qtools.dataloom.objects.legacy.Translators.TransBusObjWorkspace";

// Two definitions as the engine writes them (lines ended by CR LF).
const char* const kDefinitions = "[BusinessObjectDefinition]\r\n"
                                 "Name = Order\r\n"
                                 "Version = 3.0.0\r\n"
                                 "\r\n"
                                 "\t[Attribute]\r\n"
                                 "\tName = OrderId\r\n"
                                 "\tType = Integer\r\n"
                                 "\tCardinality = 1\r\n"
                                 "\tMaxLength = 10\r\n"
                                 "\tIsKey = true\r\n"
                                 "\t[End]\r\n"
                                 "\r\n"
                                 "\t[Attribute]\r\n"
                                 "\tName = ShipTo\r\n"
                                 "\tType = Address\r\n"
                                 "\tCardinality = 1\r\n"
                                 "\t[End]\r\n"
                                 "\r\n"
                                 "\t[Verb]\r\n"
                                 "\tName = Create\r\n"
                                 "\t[End]\r\n"
                                 "[End]\r\n"
                                 "[BusinessObjectDefinition]\r\n"
                                 "Name = Address\r\n"
                                 "Version = 3.0.0\r\n"
                                 "\r\n"
                                 "\t[Attribute]\r\n"
                                 "\tName = Street\r\n"
                                 "\tType = String\r\n"
                                 "\t[End]\r\n"
                                 "[End]\r\n";

// The full export input: a header block, then Order, then Address. Order's ShipTo attribute has
// the type Address, which is why one schema named after Order is expected to carry both.
CString Text()
{
    return CString("[ReposCopy]\r\nVersion = 3.0.0\r\n[End]\r\n") + kDefinitions;
}

// The log's first four lines are name=value pairs, read below as cwd, cwdmode, classpath and pid;
// each later line is one argument. Arguments are appended to args, so a caller that reuses the
// vector must clear it first. A log that does not exist yields an empty map, which lets callers
// test count("pid") before the translator has started.
std::map<std::string, std::string> ReadLog(const std::string& path, std::vector<std::string>& args)
{
    std::map<std::string, std::string> values;
    std::istringstream in(FileBytes(path));
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        if (i < 4) {
            // In a line without '=', find returns npos and npos + 1 wraps to 0, so the whole line
            // becomes both key and value.
            const auto eq = line.find('=');
            values[line.substr(0, eq)] = line.substr(eq + 1);
        } else {
            args.push_back(line);
        }
    }
    return values;
}

// Runs with a private temporary folder, so that what stays behind is seen.
class TranslatorRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pictures = testing::TempDir(); // before the temporary folder changes
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("tmp"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("x"));
        // The folder must exist before TMPDIR points to it. From here until the fixture is
        // destroyed, temporary folders made by the code under test land in it.
        m_tmp = std::make_unique<ScopedEnv>("TMPDIR", Path("tmp"));
        m_log = Path("translator.log");
        m_logEnv = std::make_unique<ScopedEnv>("BOWRIGHT_TRANSLATOR_LOG", m_log);
        // These settings outlive a single transaction, so they are set afresh for each test;
        // otherwise the broken jars or short time limit of one test would carry over into the
        // next.
        bowright::SetTranslatorSettings(schematest::StandInSettings());
    }
    void TearDown() override
    {
        // Runs after each test of this fixture, so the failing, timed-out and cancelled runs have
        // to clean up as well. Anything a test itself writes must go elsewhere, as the dialog's
        // picture does.
        EXPECT_TRUE(QDir(QString::fromStdString(Path("tmp"))).isEmpty()) << "the private folder is removed";
    }
    std::string Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }

    // Declared first, so it is created before TMPDIR changes and destroyed last, after both
    // variables have been restored.
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_tmp;
    std::unique_ptr<ScopedEnv> m_logEnv;
    std::string m_log;
    std::string m_pictures;
};

TEST(TranslatorSettings, ReadFromTheToolsFileBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string cfg = dir.filePath("zttools.cfg").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(cfg) << "[jarpath]\nxerces.jar=lib/xerces.jar\ndataloom.jar=/opt/dm/dataloom.jar\n"
                       << "[xmlschema]\njava=/opt/jre/bin/java\nnamespace=urn:example:bo\ntimeout=7\n";
    const TranslatorSettings s = TranslatorSettings::Load(cfg.c_str(), "/suite/bin");
    EXPECT_STREQ(s.m_aJars[0], "/suite/bin/lib/xerces.jar") << "relative to the program, never the current folder";
    EXPECT_STREQ(s.m_aJars[1], "/opt/dm/dataloom.jar");
    EXPECT_STREQ(s.m_aJars[2], "/suite/bin/ztquill.jar") << "a missing key names a file of its own name";
    EXPECT_STREQ(s.m_strJava, "/opt/jre/bin/java");
    EXPECT_STREQ(s.m_strNamespace, "urn:example:bo/") << "a name is appended to the namespace";
    EXPECT_EQ(s.m_nTimeoutSeconds, 7);
    EXPECT_STREQ(s.m_strClass, kClass);

    // A tools file that does not exist is no error: each setting takes its default, and the jars
    // are looked for under their own names in the folder given as second argument.
    const TranslatorSettings d = TranslatorSettings::Load(dir.filePath("none.cfg").toStdString().c_str(), "/p");
    EXPECT_EQ(d.m_strJava.Left(1), CString("/")) << "the build's runtime, by its absolute path";
    EXPECT_EQ(d.m_strNamespace.Right(1), CString("/"));
    EXPECT_EQ(d.m_nTimeoutSeconds, 120);
    EXPECT_STREQ(d.m_aJars[0], "/p/xerces.jar");
}

TEST_F(TranslatorRun, ADefinitionTextToASchemaAndBack)
{
    const std::string x = Path("x");
    CTornixExportTransaction out;
    ASSERT_EQ(out.ExportText(x.c_str(), Text()), 0) << out.GetErrorArgument();
    const std::string schema = x + "/Order.xsd";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(schema)));
    ASSERT_EQ(out.GetGeneratedFiles().GetSize(), 1);
    EXPECT_EQ(std::string(out.GetGeneratedFiles()[0]), schema);
    // Address is only referred to by Order, so finding its type here shows that the second
    // definition went into the same file.
    EXPECT_NE(FileBytes(schema).find("<xsd:complexType name=\"Address\">"), std::string::npos);

    // The argument vector: java by its path, the jars, the class, the mode
    // and the four files, the three temporary ones in the private folder.
    const std::vector<std::string>& argv = out.GetLastCommand();
    const std::string jar = SCHEMA_TEST_JARS "/ztquill.jar";
    // Nine elements: the runtime, -cp, the class path, the class, and five arguments for the
    // translator itself.
    ASSERT_EQ(argv.size(), 9u);
    std::vector<std::string> args;
    const auto log = ReadLog(m_log, args);
    // The private folder's name ends in a part the test cannot predict, so it is taken from the
    // working directory the translator logged and then used to build the expected paths.
    const std::string folder = log.at("cwd");
    // rfind with position 0 can match only at the start, so a result of 0 means the folder begins
    // with this prefix.
    EXPECT_EQ(folder.rfind(Path("tmp") + "/bowright-xsd-", 0), 0u) << folder;
    EXPECT_EQ(log.at("cwdmode"), "rwx------");
    const std::vector<std::string> expected = {SCHEMA_TEST_JAVA,
                                               "-cp",
                                               jar + ":" + jar + ":" + jar,
                                               kClass,
                                               "w",
                                               folder + "/definitions.txt",
                                               x,
                                               folder + "/errors.txt",
                                               folder + "/files.txt"};
    EXPECT_EQ(argv, expected);
    EXPECT_EQ(log.at("classpath"), expected[2]);
    // The first four elements are used up by the Java runtime, so the translator sees only what
    // follows, from the mode "w" on. Comparing its own log with argv checks both ends of the
    // launch.
    EXPECT_EQ(args, std::vector<std::string>(expected.begin() + 4, expected.end())) << "what the translator got";

    CTornixExportTransaction in;
    CString text;
    ASSERT_EQ(in.ImportSchema(schema.c_str(), text), 0) << in.GetErrorArgument();
    // The round trip is not byte for byte: the header comes back with bare line feeds, while the
    // definitions keep their CR LF.
    EXPECT_EQ(std::string(text), std::string("[ReposCopy]\nVersion = 3.0.0\n[End]\n") + kDefinitions);
    args.clear();
    ReadLog(m_log, args);
    // Exactly five also shows that the log holds only the latest run, since the export before it
    // logged to the same path.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "r");
    EXPECT_EQ(args[1], schema);
    // An import has no target folder, but the slot is still filled so that the paths after it keep
    // the positions they have in an export.
    EXPECT_EQ(args[2], "unused");
}

TEST_F(TranslatorRun, EveryEndingIsTold)
{
    struct Case {
        const char* what;
        const char* ask; // BOWRIGHT_TRANSLATOR_DO
        char mode;       // 'w' export, 'r' import
        int setting;     // 1 a missing jar, 2 a missing runtime, 3 a time limit of 2 s
        int code;
        const char* shown; // in the error argument
        bool schemaWritten;
    };
    // The code depends on the direction as well as on the ending: the same "exit1" gives 16 for an
    // export and 20 for an import. Listed errors have their own code, 15, and a missing jar gives
    // 23 before anything is started. Exit code 400 with warnings counts as success, so it returns
    // 0 and the schema must exist.
    const Case cases[] = {
        {"a missing jar starts nothing", "", 'w', 1, 23, "/nowhere/dataloom.jar, or ", false},
        {"exit code 1 without output fails", "exit1", 'w', 0, 16, "exit code 1", false},
        {"exit code 1 without output fails on import too", "exit1", 'r', 0, 20, "exit code 1", false},
        {"a failure with its output", "fail", 'w', 0, 16, "Translator failed", false},
        {"errors listed", "errors", 'w', 0, 15, "Order has an attribute without an XML type", false},
        {"exit code 400 with warnings succeeds", "warn400", 'w', 0, 0, "", true},
        {"a runtime that cannot start", "", 'w', 2, 16, "could not be started", false},
        {"a hang is stopped by the time limit", "hang", 'w', 3, 16, "within 2 seconds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a jar or runtime spoiled by one case does not reach the
        // next.
        TranslatorSettings s = schematest::StandInSettings(c.setting == 3 ? 2 : 60);
        if (c.setting == 1)
            s.m_aJars[1] = "/nowhere/dataloom.jar";
        if (c.setting == 2)
            s.m_strJava = Path("no-java").c_str();
        bowright::SetTranslatorSettings(s);
        // With the old log gone, a log found after the run proves that this case started a
        // translator.
        QFile::remove(QString::fromStdString(m_log));
        const std::string x = Path("x");
        // The cases share one folder. Without this, the schema written by the "warn400" case would
        // still be there for the two cases after it, which expect none.
        QFile::remove(QString::fromStdString(x + "/Order.xsd"));
        ScopedEnv ask("BOWRIGHT_TRANSLATOR_DO", c.ask);

        const auto began = std::chrono::steady_clock::now();
        CTornixExportTransaction t;
        int code = 0;
        if (c.mode == 'w') {
            code = t.ExportText(x.c_str(), Text());
        } else {
            // The file is complete and closed before the import starts, so the failure comes from
            // the translator's exit code and not from a missing input.
            std::ofstream(x + "/In.xsd") << "<xsd:schema/>";
            CString text;
            code = t.ImportSchema((x + "/In.xsd").c_str(), text);
        }
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_EQ(code, c.code) << t.GetErrorArgument();
        // For the missing jar, the text searched for includes the ", or " that follows it, so the
        // message must go on to name the third jar although that one exists.
        EXPECT_NE(t.GetErrorArgument().Find(c.shown), -1) << t.GetErrorArgument();
        EXPECT_EQ(QFile::exists(QString::fromStdString(x + "/Order.xsd")), c.schemaWritten);
        // Well below the 60 seconds most cases allow, so a run that ends only through that limit
        // fails here.
        EXPECT_LT(took, std::chrono::seconds(20));
        if (c.setting == 1 || c.setting == 2) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(m_log))) << "no translator ran";
        }
        if (c.setting == 3) {
            // The lower bound shows that the run really waited for its limit and did not fail
            // early for another reason.
            EXPECT_GE(took, std::chrono::seconds(2));
            std::vector<std::string> args;
            const auto log = ReadLog(m_log, args);
            ASSERT_TRUE(log.count("pid"));
            const pid_t pid = static_cast<pid_t>(std::stol(log.at("pid")));
            // Signal 0 delivers nothing and only asks whether the process exists. An ended child
            // that has not been waited for still exists, so this also requires that it was reaped.
            EXPECT_EQ(::kill(pid, 0), -1) << "the translator is gone";
            // Tells "no such process" from a refusal such as EPERM. It reads the errno left by
            // kill, so no other call may be put between the two checks.
            EXPECT_EQ(errno, ESRCH);
        }
    }
}

TEST_F(TranslatorRun, CancelInTheWaitDialogStopsTheTranslator)
{
    ScopedEnv ask("BOWRIGHT_TRANSLATOR_DO", "hang");
    bool pressed = false;
    QTimer press;
    press.setInterval(200);
    // ExportText does not return while the translator runs, so the button has to be pressed from a
    // timer that fires inside the wait dialog's event loop. The lambda captures locals by
    // reference, and the timer is stopped before they are examined.
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != "XML Schema")
                continue;
            // Cancel once the translator runs (it has written its process
            // id), so the test sees a running translator stopped: a slow
            // start under load would otherwise be cancelled before it began.
            std::vector<std::string> started;
            if (!ReadLog(m_log, started).count("pid"))
                continue;
            // The caption may carry an '&' for its shortcut key; it is removed from a copy of the
            // text, so the button itself is unchanged.
            for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
                if (button->isVisible() && button->text().remove('&') == "Cancel" && !pressed) {
                    // Set before the click, so a later tick that still finds the dialog open does
                    // not press again. The picture is taken first because the click may close the
                    // dialog.
                    pressed = true;
                    top->grab().save(QString::fromStdString(m_pictures) + "bowright-translator-wait.png");
                    button->click();
                }
        }
    });
    press.start();
    const auto began = std::chrono::steady_clock::now();
    CTornixExportTransaction t;
    // Cancelling shares code 16 with other failed exports; only the message checked below tells it
    // apart.
    EXPECT_EQ(t.ExportText(Path("x").c_str(), Text()), 16);
    press.stop();
    EXPECT_TRUE(pressed) << "the wait dialog showed its Cancel button";
    // The limit set in SetUp is 60 seconds, so ending within 20 shows that Cancel stopped the run
    // and not the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    EXPECT_NE(t.GetErrorArgument().Find("The translator was stopped."), -1) << t.GetErrorArgument();
    std::vector<std::string> args;
    const auto log = ReadLog(m_log, args);
    ASSERT_TRUE(log.count("pid"));
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(log.at("pid"))), 0), -1) << "the translator is gone";
}

TEST_F(TranslatorRun, AMissingJarIsNamedWithTheOthers)
{
    TranslatorSettings s = schematest::StandInSettings();
    s.m_aJars[0] = "/a/xerces.jar";
    s.m_aJars[1] = "/b/dataloom.jar";
    s.m_aJars[2] = "/c/ztquill.jar";
    bowright::SetTranslatorSettings(s);
    CTornixExportTransaction t;
    // Calls the check directly, without an export. The message lists the three jars in their order
    // in m_aJars, with ", or " before the last.
    EXPECT_EQ(t.CheckJars(), 23);
    EXPECT_STREQ(t.GetErrorArgument(), "/a/xerces.jar, /b/dataloom.jar, or /c/ztquill.jar");
}

} // namespace
