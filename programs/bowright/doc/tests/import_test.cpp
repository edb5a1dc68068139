// The file import: two files, the first failing in its third definition; a
// name that differs from an existing one in letter case only; and the
// export's refusal of a schema while no translator is set up.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cdlgimportfile.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using bowright::CBOImpExp;
using bowrighttest::CTestHost;
using bowrighttest::Fixture;
using srvlink2::CDataManager;

bool Registered(const char* name)
{
    return CDataManager::LocalManager.GetBO(name, 0, 0) != nullptr;
}

TEST(Import, TwoFilesTheFirstFailingInItsThirdDefinition)
{
    CTestHost host;
    CModalScript script;
    script.ChooseFiles({Fixture("import_first.in").c_str(), Fixture("import_second.in").c_str()});
    script.Answer(IDOK); // the error's box
    CBOImpExp engine;
    engine.Import("", 1);

    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("Line 70"), -1) << boxes[0].text;
    EXPECT_NE(boxes[0].text.Find("Width"), -1) << boxes[0].text;
    EXPECT_TRUE(Registered("ImpFirst"));
    EXPECT_TRUE(Registered("ImpSecond")) << "the two before the error are committed";
    EXPECT_FALSE(Registered("ImpThird"));
    EXPECT_FALSE(Registered("ImpFourth")) << "reading ends at the error";
    EXPECT_TRUE(Registered("ImpFifth"));
    EXPECT_EQ(host.Count("Importing ImpFirst"), 1);
    EXPECT_TRUE(host.m_opened.empty()) << "kept closed as the dialog's choice is at first";
    ASSERT_EQ(script.GetFileQuestions().size(), 1u);
    EXPECT_TRUE(script.GetFileQuestions()[0].open);
    EXPECT_EQ(script.GetFileQuestions()[0].title, CString("Import Business Object Definitions"));
    EXPECT_EQ(engine.GetImportedNames().GetSize(), 3);
}

TEST(Import, ANameThatDiffersOnlyInLetterCaseClashes)
{
    CTestHost host;
    srvlink2::CRZBusObjDef* existing =
        bowrighttest::MakeDefinition("ImpClash", {{"Id", "String", true}, {"ObjectEventId", "String"}}, {"Create"});
    bowrighttest::Register(existing);
    struct Case {
        const char* what;
        int press;
        bool importedAs; // the imported one registered under the new name
    };
    const Case cases[] = {
        {"cancelled: nothing of the clash is imported", IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModalScript script;
        script.ChooseFiles({Fixture("import_case.in").c_str()});
        script.NextDialog().Press(c.press);
        CBOImpExp engine;
        engine.Import("", 1);
        const auto dialogs = script.GetDialogs();
        ASSERT_EQ(dialogs.size(), 1u) << "the results dialog opened";
        EXPECT_TRUE(dialogs[0].scripted);
        EXPECT_TRUE(script.GetBoxes().empty());
        EXPECT_EQ(CDataManager::LocalManager.GetBO("ImpClash", 0, 0), existing) << "the existing one stays";
        EXPECT_EQ(Registered("IMPCLASH"), c.importedAs);
    }
}

TEST(Import, ASchemaIsRefusedWhileNoTranslatorIsSetUp)
{
    CTestHost host;
    CMessageBoxScript boxes;
    boxes.Answer(IDOK);
    std::unique_ptr<srvlink2::CRZBusObjDef> def(
        bowrighttest::MakeDefinition("Schema", {{"Id", "String", true}}, {"Create"}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Schema.XSD")).toStdString();
    srvlink2::CPointerArray defs;
    defs.Add(def.get());
    CBOImpExp engine;
    EXPECT_EQ(engine.Export(defs, path.c_str(), bowright::BR_EXPORT_SAVE), 23);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    // Any other extension is repository text.
    const std::string text = dir.filePath(QStringLiteral("Schema.xls")).toStdString();
    EXPECT_EQ(engine.Export(defs, text.c_str(), 0), 0);
    EXPECT_EQ(bowrighttest::FileBytes(text).rfind("[ReposCopy]\r\nVersion = 3.0.0\r\n[End]\r\n", 0), 0u);
}

} // namespace
