// XML schema through the engine and the stand-in translator: Order exported
// to x/Order.xsd with the broker's files (the translator's arguments, the
// parameter file of mode 0600 and the import batch equal their fixtures),
// reverted from it, then imported back as Order; a missing jar gives 23, a translator ending
// with exit code 1 and no output 16, and a hanging one is stopped, each
// told in its message box.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cboimpexp.h>

#include <bowrightschema/ctornixexporttransaction.h>
#include <bowrightschema/ctornixprofiledlg.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using bowright::CBOImpExp;
using bowrighttest::CTestHost;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

// A file that cannot be opened reads as an empty string, so a missing fixture shows as a
// difference in the compared text, not as an error of its own.
std::string SchemaFixture(const char* name)
{
    return bowrighttest::FileBytes(std::string(BOWRIGHT_SCHEMA_FIXTURES) + "/" + name);
}

bowright::TranslatorSettings SchemaStandIn(int nTimeout)
{
    bowright::TranslatorSettings s = bowright::TranslatorSettings::Load("", BOWRIGHT_TEST_JARS);
    s.m_strJava = BOWRIGHT_TEST_JAVA;
    s.m_aJars[0] = BOWRIGHT_TEST_JARS "/ztquill.jar";
    s.m_aJars[1] = BOWRIGHT_TEST_JARS "/ztquill.jar";
    s.m_aJars[2] = BOWRIGHT_TEST_JARS "/ztquill.jar";
    s.m_strNamespace = "http://schemas.example.test/bo/";
    s.m_nTimeoutSeconds = nTimeout;
    return s;
}

// Holds an environment variable for the length of a scope. The destructor removes the variable and
// does not bring back an earlier value; a copy would remove it a second time, so copying is ruled
// out.
class SchemaEnv {
public:
    SchemaEnv(const char* name, const std::string& value) : m_name(name) { setenv(name, value.c_str(), 1); }
    ~SchemaEnv() { unsetenv(m_name); }
    SchemaEnv(const SchemaEnv&) = delete;
    SchemaEnv& operator=(const SchemaEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
};

// Replaces all actual values of a property by one. ASSERT_NE needs a function returning void, and
// on a failure it leaves this helper, not the test that called it.
void SetBrokerValue(srvlink2::AgentPropArray& props, const char* name, const char* value)
{
    srvlink2::AgentProperty* p = props.FindProperty(name);
    ASSERT_NE(p, nullptr);
    p->m_actualValues.RemoveAll();
    p->m_actualValues.Add(value);
}

TEST(Schema, OrderToASchemaWithTheBrokerFilesAndBack)
{
    CTestHost host;
    bowright::SetTranslatorSettings(SchemaStandIn(60));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("x"));
    const std::string x = dir.filePath("x").toStdString();
    const std::string log = dir.filePath("translator.log").toStdString();
    // Must stay set while the translator runs, so it lives until the test ends. The log lies
    // beside x, not in it, apart from the exported files.
    SchemaEnv logEnv("BOWRIGHT_TRANSLATOR_LOG", log);

    // Positions follow the list: OrderId is index 0 and the key, Note is index 1 with the default
    // "none". The checks below use these indexes.
    std::unique_ptr<CRZBusObjDef> order(bowrighttest::MakeDefinition(
        "Order", {{"OrderId", "Integer", true, "10"}, {"Note", "String", false, "255", "none"}}, {"Create", "Update"}));
    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    SetBrokerValue(props, "WVT_DB", "BROKERDB");
    SetBrokerValue(props, "DB_User", "broker");
    SetBrokerValue(props, "DB_PW", "s3cret");
    order->SetTornixProperties(props);
    order->SetTornixFlag(true);

    srvlink2::CPointerArray defs;
    defs.Add(order.get());
    CBOImpExp engine;
    const std::string path = x + "/Order.xsd";
    ASSERT_EQ(engine.Export(defs, path.c_str(), 0), 0);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(bowrighttest::FileBytes(x + "/OrderParams.txt"), SchemaFixture("OrderParams.txt"));
    EXPECT_EQ(bowrighttest::FileBytes(x + "/ImportOrder.bat"), SchemaFixture("ImportOrder.bat"));
    // The keyword struct is needed here because stat is also the name of the function called next.
    struct stat st {};
    ASSERT_EQ(::stat((x + "/OrderParams.txt").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is reading and writing
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // What the translator was handed: the mode, the text file, the folder
    // and the two lists, one a line after its pid, folder and class path.
    const std::string args = bowrighttest::FileBytes(log);
    // The line breaks on both sides demand a line holding nothing but the mode, so a w inside a
    // path does not match.
    EXPECT_NE(args.find("\nw\n"), std::string::npos) << args;
    EXPECT_NE(args.find("/definitions.txt\n" + x + "\n"), std::string::npos) << args;

    // A revert from the schema reads the definition again.
    order->SetLocation(path.c_str());
    // Note's default is made to differ from the exported one, so that "none" below can only come
    // from the schema.
    order->GetAttrs(0)->GetAt(1)->m_strDefault = "changed";
    EXPECT_EQ(CBOImpExp().Reload(order.get()), 1);
    ASSERT_GE(order->GetAttrs(0)->GetSize(), 2);
    EXPECT_STREQ(order->GetAttrs(0)->GetAt(1)->m_strDefault, "none");

    // Back: the schema imported gives Order with its attributes and verbs
    // (an Order other tests left registered steps aside meanwhile).
    CDataManager& manager = CDataManager::LocalManager;
    // Kept so that it can be registered again at the end; forget takes it out of the manager
    // without deleting it.
    CRZBusObjDef* earlier = manager.GetBO("Order", 0, 0);
    // Undoes both halves of Register: the entry in the map and the name in the list. Find gives a
    // null position for a name that is not listed, and then nothing is removed from the list.
    const auto forget = [] {
        CDataManager& local = CDataManager::LocalManager;
        local.GetBODefs(0)->RemoveKey("Order");
        if (POSITION pos = local.RefreshBONames(0)->Find("Order"))
            local.RefreshBONames(0)->RemoveAt(pos);
    };
    // Without this, the lookup after the import could find a definition that was there before it.
    forget();
    CModalScript script;
    script.ChooseFiles({path.c_str()}, 2);
    CBOImpExp importer;
    importer.Import("", 1);
    // The text after << is evaluated only when the expectation fails, so box 0 exists whenever it
    // is read.
    EXPECT_TRUE(script.GetBoxes().empty()) << script.GetBoxes()[0].text;
    CRZBusObjDef* back = manager.GetBO("Order", 0, 0);
    ASSERT_NE(back, nullptr);
    // The imported definition must be a new object; otherwise the unique_ptr and the delete below
    // would both free it.
    ASSERT_NE(back, order.get());
    ASSERT_GE(back->GetAttrs(0)->GetSize(), 2);
    EXPECT_STREQ(back->GetAttrs(0)->GetAt(0)->m_strName, "OrderId");
    EXPECT_STREQ(back->GetAttrs(0)->GetAt(0)->m_strType, "Integer");
    EXPECT_EQ(back->GetAttrs(0)->GetAt(0)->m_bKey, 1);
    EXPECT_STREQ(back->GetAttrs(0)->GetAt(1)->m_strDefault, "none");
    EXPECT_EQ(back->GetVerbs(0)->GetSize(), 2);
    // Taken out of the manager before it is deleted, so that the map keeps no pointer to a freed
    // definition.
    forget();
    delete back;
    if (earlier != nullptr)
        bowrighttest::Register(earlier);
}

TEST(Schema, ThirteenBrokerPropertiesFailWith19AfterTheSchema)
{
    CTestHost host;
    bowright::SetTranslatorSettings(SchemaStandIn(60));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<CRZBusObjDef> def(bowrighttest::MakeDefinition("Short", {{"Id", "String", true}}, {"Create"}));
    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    // The array holds pointers, so the object at index 13, the fourteenth, is deleted before its
    // slot is removed.
    delete props[13];
    props.RemoveAt(13);
    def->SetTornixProperties(props);
    def->SetTornixFlag(true);
    srvlink2::CPointerArray defs;
    defs.Add(def.get());
    CMessageBoxScript boxes;
    boxes.Answer(IDOK);
    CBOImpExp engine;
    EXPECT_EQ(engine.Export(defs, dir.filePath("Short.xsd").toStdString().c_str(), 0), 19);
    EXPECT_TRUE(QFile::exists(dir.filePath("Short.xsd"))) << "the schema is written first";
    EXPECT_FALSE(QFile::exists(dir.filePath("ShortParams.txt")));
    // The count is asserted before box 0 is read; a failure here ends the test instead of reading
    // past the end.
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_STREQ(boxes.GetBoxes()[0].text, "The message broker's files could not be written.");
}

TEST(Schema, TheTranslatorsFailuresAreToldAndNothingIsWritten)
{
    CTestHost host;
    struct Case {
        const char* what;
        const char* ask;
        bool missingJar;
        int timeout;
        int code;
        const char* shown;
    };
    const Case cases[] = {
        {"a missing jar", "", true, 60, 23, "A translator file is missing: /nowhere/xerces.jar"},
        {"exit code 1 without output", "exit1", false, 60, 16, "exit code 1"},
        {"a hanging translator is stopped", "hang", false, 2, 16, "within 2 seconds"},
    };
    // Settings, environment variable, folder and definition are made anew for each case. A failed
    // ASSERT leaves the whole test, so the cases after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bowright::TranslatorSettings s = SchemaStandIn(c.timeout);
        if (c.missingJar)
            s.m_aJars[0] = "/nowhere/xerces.jar";
        bowright::SetTranslatorSettings(s);
        SchemaEnv ask("BOWRIGHT_TRANSLATOR_DO", c.ask);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::unique_ptr<CRZBusObjDef> def(
            bowrighttest::MakeDefinition("Failing", {{"Id", "String", true}}, {"Create"}));
        // With the flag off, the missing parameter file checked at the end would prove nothing
        // about the failure.
        def->SetTornixFlag(true);
        srvlink2::CPointerArray defs;
        defs.Add(def.get());
        const std::string path = dir.filePath("Failing.xsd").toStdString();
        CMessageBoxScript boxes;
        boxes.Answer(IDOK);
        CBOImpExp engine;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(engine.Export(defs, path.c_str(), 0), c.code);
        // The limit lies between the timeouts: far above the 2 seconds of the hanging case, yet
        // below the 60 of the others, so a case that waited out its 60 seconds would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
        ASSERT_EQ(boxes.GetBoxes().size(), 1u);
        // Find gives -1 when the text is absent. The box carries the detail, while the engine's
        // own message stays general.
        EXPECT_NE(boxes.GetBoxes()[0].text.Find(c.shown), -1) << boxes.GetBoxes()[0].text;
        EXPECT_STREQ(engine.m_strMessage, "The schema export failed.");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        EXPECT_FALSE(QFile::exists(dir.filePath("FailingParams.txt"))) << "no broker files after a failure";
    }
}

} // namespace
