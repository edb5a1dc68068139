// The import file dialog: Qt's file dialog with the project label and combo
// below its own controls, filled from the stand-in console (sorted, the first
// chosen), disabled when the console cannot be reached, and the project the
// person picks returned with the file.
#include "qvcommon2res.h"
#include "typefilename.h"
#include "unreachableconsole.h"

#include <testsupport/standinconsole.h>

#include <qvcommon2/importdialog.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>
#include <srvlink2/consolelink.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr const char* kFilter = "Map files (*.map)|*.map|All files (*.*)|*.*||";

class ImportDialogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::ConsoleEnvironment::IsRunning()); }
};

// What the project controls showed while the Qt dialog asked.
struct Seen {
    bool asked = false;
    bool inside = false;
    bool enabled = false;
    std::vector<std::string> projects;
    std::string shown;
    std::string label;
};

// Shows the dialog for real (no script builds no template), looks at the
// project controls, picks item nPick as a person would (-1 keeps the
// selection) and chooses the file.
Seen RunDialog(CImportDialog& dlg, const QString& file, int nPick, INT_PTR& result)
{
    Seen seen;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Bounded: after a minute any dialog still open is closed, so the
        // test fails instead of waiting (a loaded machine may be slow).
        if (clock.elapsed() > 60000) {
            poll.stop();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
            return;
        }
        if (!fd)
            return;
        // Answered already and still open: answered again, until the time
        // limit above closes it.
        if (seen.asked) {
            TypeFileName(fd, file);
            static_cast<QDialog*>(fd)->accept();
            return;
        }
        seen.asked = true;
        CWnd* comboWnd = dlg.GetDlgItem(IDC_QV_IMPORT_PROJECT);
        CWnd* labelWnd = dlg.GetDlgItem(IDC_QV_IMPORT_PROJECT_LABEL);
        auto* combo = comboWnd ? qobject_cast<QComboBox*>(comboWnd->GetWidget()) : nullptr;
        auto* label = labelWnd ? qobject_cast<QLabel*>(labelWnd->GetWidget()) : nullptr;
        if (combo && label) {
            seen.inside = fd->isAncestorOf(combo) && combo->isVisible() && label->isVisible();
            seen.enabled = combo->isEnabled();
            for (int i = 0; i < combo->count(); ++i)
                seen.projects.push_back(combo->itemText(i).toStdString());
            seen.shown = combo->currentText().toStdString();
            seen.label = label->text().toStdString();
            if (nPick >= 0) {
                combo->setCurrentIndex(nPick);
                emit combo->activated(nPick);
            }
        }
        TypeFileName(fd, file);
        static_cast<QDialog*>(fd)->accept();
    });
    poll.start();
    result = dlg.DoModal();
    poll.stop();
    return seen;
}

TEST_F(ImportDialogTest, ProjectComboListsTheConsolesProjectsAndReturnsTheChoiceWithTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("orders.map"));
    {
        QFile touch(file);
        ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    }
    const std::vector<std::string> sorted = {"Archive", "billing",
                                             "Orders"}; // the console says Archive, Orders, billing
    struct Case {
        const char* what;
        bool reachable;
        int pick;
        std::vector<std::string> projects;
        bool enabled;
        std::string project;
    };
    const Case cases[] = {
        {"the first project in case-insensitive order is chosen", true, -1, sorted, true, "Archive"},
        {"the person picks another project", true, 2, sorted, true, "Orders"},
        {"without the console the combo is disabled and empty", false, -1, {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::UnreachableConsole unreachable;
        srvlink2::ConsoleLink* previous = c.reachable ? nullptr : srvlink2::SetConsole(&unreachable);
        CMessageBoxScript boxes;
        CImportDialog dlg(TRUE, "map", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
        INT_PTR result = 0;
        const Seen seen = RunDialog(dlg, file, c.pick, result);
        if (!c.reachable)
            srvlink2::SetConsole(previous);

        ASSERT_TRUE(seen.asked);
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(seen.inside) << "the project controls are shown inside the Qt dialog";
        EXPECT_EQ(seen.label, std::string(QvLoadString(IDS_QV_IMPORT_PROJECT)));
        EXPECT_EQ(seen.projects, c.projects);
        EXPECT_EQ(seen.enabled, c.enabled);
        EXPECT_EQ(seen.shown, c.projects.empty() ? std::string() : c.projects.front());
        EXPECT_EQ(std::string(dlg.m_strProject), c.project);
        EXPECT_EQ(std::string(dlg.GetPathName()), file.toStdString());
        EXPECT_EQ(boxes.GetCount(), 0) << "an unreachable console only disables the combo";
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the project controls go with the dialog";
    }
}

TEST_F(ImportDialogTest, ScriptedAnswerFindsTheLibrarysTemplateAndGivesTheHostsResourcesBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HINSTANCE host = AfxGetResourceHandle();
    CModalScript script;
    script.ChooseFile(dir.filePath(QStringLiteral("incoming")).toUtf8().constData(), 1);
    CImportDialog dlg(FALSE, "map", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    const INT_PTR result = dlg.DoModal();

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "the child template comes from the library's resources";
    EXPECT_EQ(AfxGetResourceHandle(), host);
    EXPECT_EQ(std::string(dlg.GetPathName()), dir.filePath(QStringLiteral("incoming.map")).toStdString());
    EXPECT_TRUE(dlg.m_strProject.IsEmpty()) << "a script answers without the project controls";
    const auto questions = script.GetFileQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(questions[0].open);
    EXPECT_EQ(questions[0].filters.size(), 2u);
}

} // namespace
