// The import and export file dialog: the names it refuses before taking
// them (answered by the modal script), and the Qt dialog with its child
// template, whose choices follow the file type (pictures saved offscreen).
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cdlgimportfile.h>

#include <bowrightdocids.h>

#include <srvlink2/cdatamanager.h>

#include <afx/cbutton.h>
#include <afx/cmodalscript.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using bowright::CDlgImportFile;

constexpr const char* kExportFilter = "Repository Files (*.in;*.txt)|*.in;*.txt|XML Schema Files (*.xsd)|*.xsd|"
                                      "All Files (*.*)|*.*||";

CString InDir(const QTemporaryDir& dir, const char* name)
{
    return CString(dir.filePath(QString::fromUtf8(name)).toUtf8().constData());
}

TEST(ImportFileDialog, NamesTheExportRefusesBeforeTakingThem)
{
    srvlink2::CDataManager::InitInstance()->RefreshBONames(0)->AddTail("Taken");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        BOOL projectExport;
        BOOL rename;
        std::vector<std::pair<const char*, int>> answers; // file and filter
        INT_PTR result;
        int refusals;
        const char* taken;
    };
    const Case cases[] = {
        {"another definition's name, letter case aside",
         FALSE,
         TRUE,
         {{"TAKEN.in", 1}, {"Mine.in", 1}},
         IDOK,
         1,
         "Mine.in"},
        {"the definition's own name", FALSE, TRUE, {{"Mine.in", 1}}, IDOK, 0, "Mine.in"},
        {"without renaming any valid name", FALSE, FALSE, {{"Taken.in", 1}}, IDOK, 0, "Taken.in"},
        {"no valid definition name", FALSE, FALSE, {{"9 bad name.in", 1}, {"Good.in", 1}}, IDOK, 1, "Good.in"},
        {"a schema under the all-files type", TRUE, TRUE, {{"All.xsd", 3}, {"All.in", 1}}, IDOK, 1, "All.in"},
        {"a schema under its own type", TRUE, TRUE, {{"Own.xsd", 2}}, IDOK, 0, "Own.xsd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CModalScript script;
        for (const auto& [file, filter] : c.answers)
            script.ChooseFile(InDir(dir, file), filter);
        for (int i = 0; i < 3; ++i)
            script.Answer(IDOK);
        CDlgImportFile dialog(FALSE, "in", c.projectExport ? nullptr : "Mine", OFN_HIDEREADONLY, kExportFilter, nullptr,
                              c.projectExport);
        dialog.m_bRename = c.rename;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.refusals);
        EXPECT_EQ(dialog.GetPathName(), InDir(dir, c.taken));
        const auto questions = script.GetFileQuestions();
        ASSERT_FALSE(questions.empty());
        EXPECT_EQ(questions[0].title,
                  c.projectExport ? CString("Export Project") : CString("Export Business Object Definition \"Mine\""));
    }
}

// Runs the dialog for real; step gets the Qt dialog once it shows and
// answers it (or leaves it to be cancelled).
INT_PTR RunShown(CDlgImportFile& dialog, const std::function<void(QFileDialog*)>& step)
{
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (fd == nullptr || !fd->isVisible() || done) {
            if (clock.elapsed() > 60000) {
                poll.stop();
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            }
            return;
        }
        done = true;
        step(fd);
        if (fd->isVisible())
            fd->reject();
    });
    poll.start();
    const INT_PTR result = dialog.DoModal();
    poll.stop();
    return result;
}

void ChooseType(QFileDialog* fd, int index)
{
    auto* combo = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    Q_EMIT combo->textActivated(combo->itemText(index));
}

void SavePicture(QFileDialog* fd, const char* name)
{
    const QString path = QDir(QDir::tempPath()).filePath(QString::fromUtf8(name));
    EXPECT_TRUE(fd->grab().save(path)) << path.toStdString();
}

TEST(ImportFileDialog, TheRenameChoiceFollowsTheSchemaType)
{
    CDlgImportFile dialog(FALSE, "in", "Order", OFN_HIDEREADONLY, kExportFilter, nullptr, FALSE);
    struct State {
        int check;
        bool enabled;
        bool brokerEnabled;
        bool profileEnabled;
    };
    std::vector<State> states;
    const auto look = [&] {
        auto* rename = static_cast<CButton*>(dialog.GetDlgItem(IDC_RENAME_DEFINITION));
        CWnd* broker = dialog.GetDlgItem(IDC_BROKER_FILES);
        ASSERT_NE(rename, nullptr);
        ASSERT_NE(broker, nullptr);
        states.push_back({rename->GetCheck(), rename->IsWindowEnabled() != FALSE, broker->IsWindowEnabled() != FALSE,
                          dialog.GetDlgItem(IDC_BROKER_PROFILE)->IsWindowEnabled() != FALSE});
    };
    // Unchecked first, as a person may leave it.
    const INT_PTR result = RunShown(dialog, [&](QFileDialog* fd) {
        dialog.CheckDlgButton(IDC_RENAME_DEFINITION, BST_UNCHECKED);
        look();
        ChooseType(fd, 1);
        look();
        SavePicture(fd, "bowright-export-dialog-schema.png");
        // Without the broker files there is no profile to set.
        dialog.CheckDlgButton(IDC_BROKER_FILES, BST_UNCHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROKER_FILES, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_BROKER_FILES)->GetSafeHwnd()));
        EXPECT_FALSE(dialog.GetDlgItem(IDC_BROKER_PROFILE)->IsWindowEnabled());
        dialog.CheckDlgButton(IDC_BROKER_FILES, BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROKER_FILES, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_BROKER_FILES)->GetSafeHwnd()));
        EXPECT_TRUE(dialog.GetDlgItem(IDC_BROKER_PROFILE)->IsWindowEnabled());
        {
            // The button opens the broker's export properties.
            CModalScript profile;
            profile.NextDialog().Press(IDCANCEL);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROKER_PROFILE, BN_CLICKED),
                               reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_BROKER_PROFILE)->GetSafeHwnd()));
            const auto shown = profile.GetDialogs();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].templateId, 208u);
            EXPECT_EQ(shown[0].caption, CString("Message Broker Export Properties"));
            EXPECT_TRUE(shown[0].scripted);
        }
        ChooseType(fd, 0);
        look();
        EXPECT_FALSE(dialog.GetDlgItem(IDC_KEEP_CLOSED)->IsWindowVisible()) << "no keep-closed choice on export";
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].check, BST_UNCHECKED);
    EXPECT_FALSE(states[0].brokerEnabled);
    EXPECT_EQ(states[1].check, BST_INDETERMINATE) << "the schema type shows it indeterminate";
    EXPECT_FALSE(states[1].enabled);
    EXPECT_TRUE(states[1].brokerEnabled);
    EXPECT_TRUE(states[1].profileEnabled) << "the schema type with the broker files offers the profile";
    EXPECT_EQ(states[2].check, BST_UNCHECKED) << "and back";
    EXPECT_TRUE(states[2].enabled);
    EXPECT_FALSE(states[2].brokerEnabled);
    EXPECT_FALSE(states[2].profileEnabled);
}

TEST(ImportFileDialog, TheImportWithoutAConsoleShowsNoProjectAndKeepsTheDefinitionsClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("none.in")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CDlgImportFile dialog(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                          "Repository Files (*.in;*.txt)|*.in;*.txt||", nullptr, FALSE);
    dialog.SetDefaultProject("Sample", true);
    bool projectShown = true;
    bool keepShown = false;
    const INT_PTR result = RunShown(dialog, [&](QFileDialog* fd) {
        projectShown = dialog.GetDlgItem(IDC_PROJECT_BOX)->IsWindowVisible() != FALSE;
        keepShown = dialog.GetDlgItem(IDC_KEEP_CLOSED)->IsWindowVisible() != FALSE;
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_KEEP_CLOSED), static_cast<UINT>(BST_CHECKED));
        SavePicture(fd, "bowright-import-dialog.png");
        dialog.CheckDlgButton(IDC_KEEP_CLOSED, BST_UNCHECKED);
        fd->setDirectory(dir.path());
        fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("none.in"));
        static_cast<QDialog*>(fd)->accept();
    });
    EXPECT_FALSE(projectShown);
    EXPECT_TRUE(keepShown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nKeepClosed, 0) << "read when the name was taken";
    EXPECT_EQ(dialog.GetSelectedProject(), CString("Sample"));
}

TEST(ImportFileDialog, TheProjectExportOffersTheDefinitionThatContainsMost)
{
    // A project without definitions and one whose Order contains Address.
    srvlink2::CDataManager* full = srvlink2::CDataManager::InitInstance("ExportFull");
    for (srvlink2::CRZBusObjDef* def :
         {bowrighttest::MakeDefinition("Address", {{"Id", "String", true}}, {}),
          bowrighttest::MakeDefinition("Order", {{"Id", "String", true}, {"ShipTo", "Address"}}, {})}) {
        def->SetParentProject("ExportFull");
        full->GetBODefs(0)->SetAt(def->m_strName, def);
        full->RefreshBONames(0)->AddTail(def->m_strName);
    }
    struct Case {
        const char* project;
        bool saveEnabled;
        const char* name;
    };
    const Case cases[] = {{"ExportEmpty", false, ""}, {"ExportFull", true, "Order"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        CDlgImportFile dialog(FALSE, "in", nullptr, OFN_HIDEREADONLY, kExportFilter, nullptr, TRUE);
        dialog.SetDefaultProject(c.project, true);
        bool enabled = !c.saveEnabled;
        QString name;
        RunShown(dialog, [&](QFileDialog* fd) {
            for (QAbstractButton* button : fd->findChildren<QAbstractButton*>())
                if (button->text() == QStringLiteral("&Save"))
                    enabled = button->isEnabled();
            name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            if (c.saveEnabled)
                SavePicture(fd, "bowright-project-export-dialog.png");
        });
        EXPECT_EQ(enabled, c.saveEnabled);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
}

} // namespace
