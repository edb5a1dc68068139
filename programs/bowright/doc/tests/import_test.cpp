// The file import: two files, the first failing in its third definition; a
// name that differs from an existing one in letter case only; and the
// export's refusal of a schema while a translator jar is missing.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cdlgimportfile.h>

#include <bowrightschema/ctornixexporttransaction.h>

#include <qvcommon2/dlgimportresults.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A NUL character would end the text where it stands: the definitions after
// it would be lost without a word. One with text after it is refused at its
// line; NUL characters that only pad the end of a file cut nothing.
TEST(Import, ANulCharacterInAFileIsRefusedAtItsLine)
{
    struct Case {
        const char* file;
        std::vector<const char*> registered;
        std::vector<const char*> notRegistered;
        const char* inBox; // nullptr: no box
    };
    const Case cases[] = {
        {"nulinside.in", {"BeforeNul"}, {"AfterNul"}, "line 10 holds a NUL"},
        {"nulbetween.in", {"BeforeGap"}, {"AfterGap"}, "line 8 holds a NUL"},
        {"nultail.in", {"Padded"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CTestHost host;
        CModalScript script;
        script.ChooseFiles({Fixture(c.file).c_str()});
        CBOImpExp engine;
        engine.Import("", 1);
        const auto boxes = script.GetBoxes();
        ASSERT_EQ(boxes.size(), c.inBox != nullptr ? 1u : 0u);
        if (c.inBox != nullptr) {
            EXPECT_NE(boxes[0].text.Find(c.inBox), -1) << boxes[0].text;
        }
        for (const char* name : c.registered)
            EXPECT_TRUE(Registered(name)) << name;
        for (const char* name : c.notRegistered)
            EXPECT_FALSE(Registered(name)) << name;
    }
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
        EXPECT_TRUE(Registered("ImpNoClash")) << "the one without a clash stays registered";
        EXPECT_TRUE(host.m_opened.empty());
    }
}

TEST(Import, EachActionOfTheResultsDialog)
{
    CTestHost host;
    srvlink2::CRZBusObjDef* existing = bowrighttest::MakeDefinition(
        "ImpActs", {{"Id", "String", true}, {"Extra", "String"}, {"ObjectEventId", "String"}}, {"Create"});
    bowrighttest::Register(existing);
    struct Case {
        const char* what;
        int action;
        const char* newName;
        std::function<void(srvlink2::CRZBusObjDef* before)> check;
    };
    const Case cases[] = {
        {"do not import", 3, "",
         [](srvlink2::CRZBusObjDef* before) {
             EXPECT_EQ(CDataManager::LocalManager.GetBO("ImpActs", 0, 0), before);
             EXPECT_EQ(before->GetAttrs(0)->GetSize(), 3);
         }},
        {"import under a new name", 1, "ImpActsCopy",
         [](srvlink2::CRZBusObjDef* before) {
             EXPECT_EQ(CDataManager::LocalManager.GetBO("ImpActs", 0, 0), before);
             srvlink2::CRZBusObjDef* copy = CDataManager::LocalManager.GetBO("ImpActsCopy", 0, 0);
             ASSERT_NE(copy, nullptr);
             EXPECT_EQ(copy->m_strName, CString("ImpActsCopy"));
         }},
        {"overwrite", 2, "",
         [](srvlink2::CRZBusObjDef* before) {
             EXPECT_EQ(CDataManager::LocalManager.GetBO("ImpActs", 0, 0), before) << "the same object";
             EXPECT_EQ(before->GetAttrs(0)->GetSize(), 2) << "with the imported attributes";
         }},
        {"keep the existing one under a new name", 0, "ImpActsOld",
         [](srvlink2::CRZBusObjDef* before) {
             EXPECT_EQ(CDataManager::LocalManager.GetBO("ImpActsOld", 0, 0), before);
             srvlink2::CRZBusObjDef* now = CDataManager::LocalManager.GetBO("ImpActs", 0, 0);
             ASSERT_NE(now, nullptr);
             EXPECT_NE(now, before);
             EXPECT_EQ(now->m_strName, CString("ImpActs")) << "the existing letter case";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srvlink2::CRZBusObjDef* before = CDataManager::LocalManager.GetBO("ImpActs", 0, 0);
        CModalScript script;
        script.ChooseFiles({Fixture("import_actions.in").c_str()});
        script.NextDialog()
            .Do([&c](CWnd& window) {
                auto* dialog = dynamic_cast<CDlgImportResults*>(&window);
                ASSERT_NE(dialog, nullptr);
                ASSERT_EQ(dialog->m_aEntities.GetSize(), 1);
                dialog->m_aEntities[0]->m_nAction = c.action;
                if (*c.newName != '\0')
                    dialog->m_aEntities[0]->m_strName = c.newName;
            })
            .End(IDOK);
        CBOImpExp engine;
        engine.Import("", 1);
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        c.check(before);
    }
}

TEST(Import, ARevertReadsTheDefinitionAgainFromItsFile)
{
    CTestHost host;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<srvlink2::CRZBusObjDef> def(
        bowrighttest::MakeDefinition("Revert", {{"Id", "String", true}, {"Note", "String"}}, {"Create"}));
    const std::string path = dir.filePath(QStringLiteral("Revert.in")).toStdString();
    srvlink2::CPointerArray defs;
    defs.Add(def.get());
    ASSERT_EQ(CBOImpExp().Export(defs, path.c_str(), 0), 0);

    struct Case {
        const char* what;
        std::string location;
        int result;
        int attributes; // after the revert
    };
    // Each case adds one attribute first; a revert that fails keeps them all.
    const Case cases[] = {
        {"read from its file", path, 1, 2},
        {"a file that cannot be read keeps the definition", path + ".gone", 0, 3},
        {"a key no attribute takes: the definition as it was", Fixture("revert_badkey.in"), 0, 4},
        {"a line no definition takes: the definition as it was", Fixture("revert_badline.in"), 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        def->GetAttrs(0)->Add(new srvlink2::CBODefAttr(3, "Added", "String"));
        def->SetLocation(c.location.c_str());
        def->SetState(srvlink2::RZ_STATE_MODIFIED);
        CBOImpExp engine;
        EXPECT_EQ(engine.Reload(def.get()), c.result);
        EXPECT_EQ(def->GetAttrs(0)->GetSize(), c.attributes) << "no ObjectEventId is added by a revert";
        if (c.result == 1) {
            EXPECT_EQ(def->GetState(), 0x100u);
            EXPECT_EQ(def->GetVerbs(0)->GetSize(), 1);
        } else {
            EXPECT_EQ(def->GetState(), srvlink2::RZ_STATE_MODIFIED) << "still modified";
            ASSERT_GE(def->GetAttrs(0)->GetSize(), 2);
            EXPECT_EQ(def->GetVerbs(0)->GetSize(), 1);
            EXPECT_EQ(def->GetAttrs(0)->GetAt(0)->m_strName, CString("Id"));
            EXPECT_EQ(def->GetAttrs(0)->GetAt(1)->m_strName, CString("Note"));
        }
    }
}

TEST(Import, ASchemaIsRefusedWhileATranslatorJarIsMissing)
{
    CTestHost host;
    bowright::TranslatorSettings settings = bowright::TranslatorSettings::Load("", "/nowhere");
    bowright::SetTranslatorSettings(settings);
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
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("/nowhere/xerces.jar, /nowhere/dataloom.jar, or /nowhere/ztquill.jar"), -1)
        << boxes.GetBoxes()[0].text;
    // Any other extension is repository text.
    const std::string text = dir.filePath(QStringLiteral("Schema.xls")).toStdString();
    EXPECT_EQ(engine.Export(defs, text.c_str(), 0), 0);
    EXPECT_EQ(bowrighttest::FileBytes(text).rfind("[ReposCopy]\r\nVersion = 3.0.0\r\n[End]\r\n", 0), 0u);
}

} // namespace
