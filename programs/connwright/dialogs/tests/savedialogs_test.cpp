// The save dialogs: the project list (search, no choice, the replace
// question in any letter case), the table of projects or files for saving
// all (the choices, the broker suffixes, a file chosen twice, browsing,
// resizing) and the save-as-file question with its rename option; the
// pictures of the dialogs.
#include "dialogstest_p.h"

#include <connwrightdialogs/cdlgfilename.h>
#include <connwrightdialogs/cdlgsaveastofile.h>
#include <connwrightdialogs/cdlgsavesysdeskproject.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <srvlink2/crzconnectorxml.h>

#include <afx/afxres.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace connwrightdialogstest;
using connwright::CDlgFileName;
using connwright::CDlgSaveAsToFile;
using connwright::CDlgSaveSysdeskProject;
using srvlink2::CRZConnectorXML;

// Tests three save dialogs: the project list, the table for saving all, and the save-as-file
// question. Most of it runs under a modal script whose queued steps are played inside DoModal,
// with results checked afterwards. SaveDialogsTest supplies the host's projects and connectors,
// and FileModeTest builds on it with one connector document for each broker kind. The last test
// uses the real file question without a script, so it stands outside the fixtures and is answered
// by timers running in the question's own event loop.
class SaveDialogsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // Unsorted on purpose, as the dialogs have to sort. Sorted, the rows are 0 Archive, 1
        // Orders, 2 Outlet, 3 shop, and the tests use these numbers.
        m_host.m_projects = {"shop", "Orders", "Archive", "Outlet"};
        // Other projects have no entry, so the host reports no connectors for them and saving
        // there asks nothing.
        m_host.m_connectors["Orders"] = {"Billing", "PAYMENTS"};
    }
};

int SelectedItem(CListCtrl& list)
{
    // Gives -1 when no row is selected.
    return list.GetNextItem(-1, LVNI_SELECTED);
}

TEST_F(SaveDialogsTest, ProjectListSearchesAndChooses)
{
    std::vector<std::string> items;
    std::vector<int> seen;
    CString copied;
    bool bPicture = false;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgSaveSysdeskProject&>(wnd);
        for (int i = 0; i < dlg.m_projectList.GetItemCount(); ++i)
            items.emplace_back(dlg.m_projectList.GetItemText(i, 0).GetString());
        // Nothing selected and an empty search text: the first project.
        Notify(dlg, IDC_SEARCH_TEXT, EN_CHANGE);
        seen.push_back(SelectedItem(dlg.m_projectList)); // 0 Archive
        dlg.SetDlgItemText(IDC_SEARCH_TEXT, "o");
        // Setting the text is followed by the change notice that starts the search. From the
        // start, "o" passes over Archive and stops at Orders.
        Notify(dlg, IDC_SEARCH_TEXT, EN_CHANGE);
        seen.push_back(SelectedItem(dlg.m_projectList)); // 1 Orders
        Notify(dlg, IDC_FIND_NEXT, BN_CLICKED);
        seen.push_back(SelectedItem(dlg.m_projectList)); // 2 Outlet
        // After Outlet comes only shop, which does not begin with "o". The search does not wrap
        // round, so row 2 is seen twice.
        Notify(dlg, IDC_FIND_NEXT, BN_CLICKED);
        seen.push_back(SelectedItem(dlg.m_projectList)); // none further: kept
        Notify(dlg, IDC_FIND_PREVIOUS, BN_CLICKED);
        seen.push_back(SelectedItem(dlg.m_projectList)); // 1
        // A click copies the selected project into the search text.
        connwright::SelectOnlyListItem(dlg.m_projectList, 3);
        NMITEMACTIVATE click{};
        click.hdr.idFrom = IDC_PROJECT_LIST;
        click.hdr.code = NM_CLICK;
        click.iItem = 3;
        // The click handler copies the selected row, not iItem, which is why row 3 is selected
        // before the notice is sent.
        dlg.SendMessage(WM_NOTIFY, IDC_PROJECT_LIST, reinterpret_cast<LPARAM>(&click));
        dlg.GetDlgItemText(IDC_SEARCH_TEXT, copied);
        bPicture = SavePicture(dlg, "connwright-save-to-project");
        Notify(dlg, IDOK, BN_CLICKED);
    });
    CDlgSaveSysdeskProject dlg("Fresh", m_host);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"Archive", "Orders", "Outlet", "shop"}));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 1}));
    EXPECT_STREQ(copied, "shop");
    EXPECT_STREQ(dlg.m_strProject, "shop");
    // The project shop holds no connectors, so neither a refusal nor a replace question may
    // appear.
    EXPECT_TRUE(m_script.GetBoxes().empty());
    EXPECT_TRUE(bPicture);
}

TEST_F(SaveDialogsTest, ProjectListRefusesNoChoiceAndAsksBeforeReplacing)
{
    // The item is a row of the sorted list, 0 Archive and 1 Orders, or -1 to select nothing. A
    // refused replacement ends in IDCANCEL because the dialog stays open until the script has run
    // out.
    struct Case {
        const char* name;
        int item;
        int answer; // to the replace question, 0: none asked
        INT_PTR result;
    };
    const Case cases[] = {
        {"nothing chosen", -1, 0, IDCANCEL},
        {"no connector of the name", 0, 0, IDOK},
        {"replace refused", 1, IDNO, IDCANCEL},
        {"replace accepted", 1, IDYES, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModalScript script;
        // The answer has to be queued before the dialog runs, since the question comes up inside
        // DoModal.
        if (c.answer != 0)
            script.Answer(c.answer);
        script.NextDialog().Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgSaveSysdeskProject&>(wnd);
            if (c.item >= 0)
                connwright::SelectOnlyListItem(dlg.m_projectList, c.item);
            Notify(dlg, IDOK, BN_CLICKED);
        });
        // "Payments" differs from the project's "PAYMENTS" only in case.
        CDlgSaveSysdeskProject dlg("Payments", m_host);
        EXPECT_EQ(dlg.DoModal(), c.result);
        const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
        // One box for each row except that of Archive, where 1 - 1 = 0: nothing to refuse and
        // nothing to replace.
        ASSERT_EQ(boxes.size(), 1u - (c.item == 0 ? 1u : 0u));
        if (c.item < 0) {
            EXPECT_EQ(boxes[0].caption, connwright::ConnwrightDialogString(IDS_NOTHING_CHOSEN_CAPTION));
            EXPECT_NE(boxes[0].type & MB_ICONERROR, 0u);
        } else if (c.answer != 0) {
            // The question names the connector as it is being saved, "Payments", not as the
            // project spells it.
            EXPECT_NE(boxes[0].text.Find("Payments"), -1);
            EXPECT_EQ(boxes[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
            EXPECT_NE(boxes[0].type & MB_ICONWARNING, 0u);
        }
        // Looked at after IDOK alone, because a refused replacement has already stored the
        // project.
        if (c.result == IDOK) {
            EXPECT_STREQ(dlg.m_strProject, c.item == 0 ? "Archive" : "Orders");
        }
    }
}

TEST_F(SaveDialogsTest, ProjectModeTableGivesEachConnectorAProject)
{
    std::vector<std::string> choices;
    bool bPicture = false;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgFileName&>(wnd);
        CGridStyle style;
        // Column 2 holds the project and column 1 the connector; data rows count from 1. The
        // choices are the same list of projects, so one row's style is enough.
        dlg.m_grid.GetStyleRowCol(1, 2, style, TRUE);
        choices.emplace_back(style.GetChoiceList().GetString());
        // The row is found by its connector, so the test does not depend on the order in which the
        // map hands out its entries.
        for (ROWCOL nRow = 1; nRow <= dlg.m_grid.GetRowCount(); ++nRow)
            if (dlg.m_grid.GetValueRowCol(nRow, 1) == "Billing")
                dlg.m_grid.SetValueRange(CGridRange(nRow, 2), "Archive");
        bPicture = SavePicture(dlg, "connwright-save-all-projects");
        Notify(dlg, IDOK, BN_CLICKED);
    });
    CDlgFileName dlg("Save All to Projects", "", true, nullptr, &m_host);
    // The map is both input and result: the dialog shows these entries and writes the edited ones
    // back at OK.
    dlg.m_connectorToProject.SetAt("Billing", "shop");
    dlg.m_connectorToProject.SetAt("Shipping", "<None>");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(choices.size(), 1u);
    // Each choice is a line holding its text twice, split by a tab. "<None>" comes first, ahead of
    // the sorted projects.
    EXPECT_EQ(choices[0], "<None>\t<None>\nArchive\tArchive\nOrders\tOrders\nOutlet\tOutlet\nshop\tshop");
    CString project;
    ASSERT_TRUE(dlg.m_connectorToProject.Lookup("Billing", project));
    EXPECT_STREQ(project, "Archive");
    ASSERT_TRUE(dlg.m_connectorToProject.Lookup("Shipping", project));
    EXPECT_STREQ(project, "<None>");
    // A connector set to "<None>" keeps its entry; it is not removed from the map.
    EXPECT_EQ(dlg.m_connectorToProject.GetCount(), 2);
    EXPECT_TRUE(bPicture);
}

// Adds the documents that the table shows when it maps files to connectors instead of connectors
// to projects.
class FileModeTest : public SaveDialogsTest {
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so without this call the host would have no
        // projects or connectors.
        SaveDialogsTest::SetUp();
        m_docs.push_back(std::make_unique<CRZConnectorXML>("Orders", "", srvlink2::HBX_BROKER, 12));
        m_docs.push_back(std::make_unique<CRZConnectorXML>("Queue", "", srvlink2::TORNIX_BROKER, 12));
        m_docs.push_back(std::make_unique<CRZConnectorXML>("Ledger", "", srvlink2::HALVEX_BROKER, 12));
    }
    // Keys are files and values are borrowed documents. The indexes follow the order of SetUp: 0
    // HBX, 1 Tornix, 2 Halvex.
    void Fill(CDlgFileName& dlg)
    {
        dlg.m_fileToConnector.SetAt("/tmp/orders.cfg", m_docs[0].get());
        dlg.m_fileToConnector.SetAt("/tmp/queue.cfg", m_docs[1].get());
        dlg.m_fileToConnector.SetAt("/tmp/ledger.cfg", m_docs[2].get());
    }
    // Expects the name as the table shows it, with its suffix, such as "Ledger(Halvex)". Data rows
    // start at 1, so 0 can mean that there is no such row.
    static ROWCOL RowOf(CDlgFileName& dlg, const char* pszConnector)
    {
        for (ROWCOL nRow = 1; nRow <= dlg.m_grid.GetRowCount(); ++nRow)
            if (dlg.m_grid.GetValueRowCol(nRow, 1) == pszConnector)
                return nRow;
        return 0;
    }
    // Owns the documents for the whole test, so the pointers in a dialog's map stay valid after
    // DoModal and can be compared.
    std::vector<std::unique_ptr<CRZConnectorXML>> m_docs;
};

TEST_F(FileModeTest, EveryBrokerKindHasItsSuffixAndBrowsingFillsTheFile)
{
    std::map<std::string, std::string> shown;
    bool bPicture = false;
    // Queued ahead, as the file question opens while the script's step presses the grid button.
    m_script.ChooseFile("/tmp/ledger2.cfg");
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgFileName&>(wnd);
        for (ROWCOL nRow = 1; nRow <= dlg.m_grid.GetRowCount(); ++nRow) {
            // Each value is read before the next: the grid hands out one buffer.
            const std::string connector = dlg.m_grid.GetValueRowCol(nRow, 1).GetString();
            shown[connector] = dlg.m_grid.GetValueRowCol(nRow, 2).GetString();
        }
        // The button of the third column asks for the file.
        const ROWCOL nRow = RowOf(dlg, "Ledger(Halvex)");
        // Leaves just the lambda when it fails, not the test; the button is then not pressed and
        // the checks after DoModal still run.
        ASSERT_NE(nRow, 0u);
        dlg.m_grid.OnClickedButtonRowCol(nRow, 3);
        bPicture = SavePicture(dlg, "connwright-save-all-files");
        Notify(dlg, IDOK, BN_CLICKED);
    });
    CDlgFileName dlg("", "", false, nullptr, &m_host);
    Fill(dlg);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Collected in a sorted map, so the comparison does not depend on the order of the rows.
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"Ledger(Halvex)", "/tmp/ledger.cfg"},
                                                         {"Orders(HBX)", "/tmp/orders.cfg"},
                                                         {"Queue(Tornix)", "/tmp/queue.cfg"}}));
    const auto questions = m_script.GetFileQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(questions[0].open);
    EXPECT_EQ(questions[0].title, connwright::ConnwrightDialogString(IDS_CHOOSE_FILE_TITLE));
    // The question starts from the file the row already has.
    EXPECT_STREQ(questions[0].initialPath, "/tmp/ledger.cfg");
    // Nothing is dropped; the chosen file is the Halvex connector's.
    ASSERT_EQ(dlg.m_fileToConnector.GetCount(), 3);
    CRZConnectorXML* pDoc = nullptr;
    ASSERT_TRUE(dlg.m_fileToConnector.Lookup("/tmp/ledger2.cfg", pDoc));
    // The very same document must come back under the new file name, not a copy of it.
    EXPECT_EQ(pDoc, m_docs[2].get());
    // The old key has to be gone. Had the new file just been added, the map would hold four
    // entries instead of three.
    EXPECT_FALSE(dlg.m_fileToConnector.Lookup("/tmp/ledger.cfg", pDoc));
    EXPECT_TRUE(bPicture);
}

// One file for two connectors would save only one of them: the dialog says
// so and stays open, and the caller's map is as it was.
TEST_F(FileModeTest, AFileChosenTwiceKeepsTheDialogOpen)
{
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgFileName&>(wnd);
        // Gives Queue the file that the Orders row already has, so two rows now claim one file.
        dlg.m_grid.SetValueRange(CGridRange(RowOf(dlg, "Queue(Tornix)"), 2), "/tmp/orders.cfg");
        Notify(dlg, IDOK, BN_CLICKED);
    });
    CDlgFileName dlg("", "", false, nullptr, &m_host);
    Fill(dlg);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::vector<MessageBoxRequest> boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("/tmp/orders.cfg"), -1);
    // Either connector may be named, so the test does not depend on which row is met first.
    EXPECT_TRUE(boxes[0].text.Find("Orders") >= 0 || boxes[0].text.Find("Queue") >= 0);
    EXPECT_EQ(dlg.m_fileToConnector.GetCount(), 3);
    CRZConnectorXML* pDoc = nullptr;
    // Queue still has its old file, which shows that a refused OK writes nothing back, not even
    // part of the table.
    ASSERT_TRUE(dlg.m_fileToConnector.Lookup("/tmp/queue.cfg", pDoc));
    EXPECT_EQ(pDoc, m_docs[1].get());
}

TEST_F(FileModeTest, ResizingKeepsTheButtonsInTheBottomRightCorner)
{
    CRect client, ok, cancel, grid;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CDlgFileName&>(wnd);
        // Sets the outer size. The frame may take part of it, so the client area is measured next
        // and the expected positions are worked out from that.
        dlg.SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
        dlg.GetClientRect(&client);
        // Sent explicitly with the measured size, so the layout has run before the rectangles are
        // read.
        dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
        dlg.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        dlg.m_grid.GetWindowRect(&grid);
        // GetWindowRect gives screen coordinates, while the margins below are counted inside the
        // dialog.
        dlg.ScreenToClient(&ok);
        dlg.ScreenToClient(&cancel);
        dlg.ScreenToClient(&grid);
    });
    CDlgFileName dlg("", "", false, nullptr, &m_host);
    Fill(dlg);
    dlg.DoModal();
    // In a client area 900 wide, Cancel ends at 890, OK ends 10 before Cancel's left edge, and the
    // grid ends at 850. The same margins of 10 and 50 hold at the bottom.
    EXPECT_EQ(cancel.right, client.Width() - 10);
    EXPECT_EQ(cancel.bottom, client.Height() - 10);
    EXPECT_EQ(ok.right, cancel.left - 10);
    EXPECT_EQ(ok.bottom, client.Height() - 10);
    EXPECT_EQ(grid.right, client.Width() - 50);
    EXPECT_EQ(grid.bottom, client.Height() - 50);
}

TEST_F(SaveDialogsTest, SaveAsFileOffersTheRenameOption)
{
    const CString strFilter = "Connector configuration files (*.cfg)|*.cfg|All files (*.*)|*.*||";
    // Under a script the question is answered; the option starts unticked.
    m_script.ChooseFile("/tmp/Renamed.cfg");
    CDlgSaveAsToFile dlg(FALSE, "*.cfg", "Orders", OFN_OVERWRITEPROMPT, strFilter);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetPathName(), "/tmp/Renamed.cfg");
    // The rename option travels as the read-only flag, so this reads whether it was ticked.
    EXPECT_FALSE(dlg.GetReadOnlyPref());

    // The option's window as the question shows it: its text, and ticking
    // it sets the result's flag.
    connwright::CConnwrightDialogsResources resources;
    CDlgSaveAsToFile shown(FALSE, "*.cfg", "Orders", OFN_OVERWRITEPROMPT, strFilter);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 100, nullptr, nullptr));
    // Creates the option's window directly under a plain parent, so its controls can be used
    // without a file question.
    ASSERT_TRUE(shown.Create(IDD_SAVE_AS_FILE_OPTIONS, &host));
    CString text;
    shown.GetDlgItemText(IDC_RENAME_TO_FILE, text);
    EXPECT_EQ(text, connwright::ConnwrightDialogString(IDS_RENAME_TO_FILE));
    EXPECT_FALSE(text.IsEmpty());
    shown.CheckDlgButton(IDC_RENAME_TO_FILE, BST_CHECKED);
    // CheckDlgButton changes the tick without a notice. The handler that copies it into the flags
    // runs only through this click.
    Notify(shown, IDC_RENAME_TO_FILE, BN_CLICKED);
    EXPECT_TRUE(shown.GetReadOnlyPref());
    host.ShowWindow(SW_SHOW);
    EXPECT_TRUE(SavePicture(shown, "connwright-save-as-file-option"));
    shown.CheckDlgButton(IDC_RENAME_TO_FILE, BST_UNCHECKED);
    Notify(shown, IDC_RENAME_TO_FILE, BN_CLICKED);
    EXPECT_FALSE(shown.GetReadOnlyPref());
    shown.DestroyWindow();

    // Hidden on request: no template, nothing to find.
    CModalScript script;
    script.ChooseFile("/tmp/Plain.cfg");
    CDlgSaveAsToFile plain(FALSE, "*.cfg", "Orders", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter);
    // Checked before DoModal because the constructor already decides whether the option is added.
    EXPECT_EQ(plain.m_ofn.Flags & OFN_ENABLETEMPLATE, 0u);
    EXPECT_EQ(plain.DoModal(), IDOK);
}

// The real question (offscreen, no modal script: not the fixture), answered
// by a timer: the option below it is ticked there, and the result carries it.
TEST(SaveAsFileQuestion, TheOptionTickedInTheQuestionIsTheResult)
{
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string folder = pszTmp != nullptr ? pszTmp : "/tmp";
    const std::string path = folder + "/Renamed.cfg";
    // A file left from an earlier run would bring up the overwrite question, which the timer does
    // not answer.
    std::remove(path.c_str());
    int nBoxes = 0;
    bool bPicture = false;
    // Looks for the question until it shows, then answers once.
    QTimer answer;
    // Runs inside DoModal's event loop. The captured locals live in the test's scope, so they are
    // still there when the timer fires.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (pDialog == nullptr || !pDialog->isVisible())
            return;
        // The timer repeats, so it is stopped before the answer begins; otherwise a later tick
        // could answer again and untick the box.
        answer.stop();
        // Counting the boxes shows that the question carries exactly one, the rename option. The
        // click raises the notice that sets the flag, as a user's would.
        for (QCheckBox* pBox : pDialog->findChildren<QCheckBox*>()) {
            pBox->click();
            ++nBoxes;
        }
        bPicture = pDialog->grab().save(QString::fromStdString(testing::TempDir() + "connwright-save-as-file.png"));
        // The name typed below has no folder, so the question must already stand in the folder the
        // expected path uses.
        pDialog->setDirectory(QString::fromStdString(folder));
        // Typed, as a person would.
        if (auto* pName = pDialog->findChild<QLineEdit*>("fileNameEdit"))
            pName->setText("Renamed.cfg");
        // accept is public in QDialog but protected in QFileDialog, hence the cast. It is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog*>(pDialog)->accept();
    });
    // Should the answer go wrong, the question still ends.
    QTimer giveUp;
    // Fires once, after ten seconds. Rejecting the question makes DoModal return something other
    // than IDOK, so the test fails instead of hanging.
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            pDialog->reject();
    });
    // Both timers have to be started before DoModal, which does not return until the question is
    // closed.
    answer.start(50);
    giveUp.start(10000);
    CDlgSaveAsToFile dlg(FALSE, "*.cfg", "Orders", OFN_OVERWRITEPROMPT,
                         "Connector configuration files (*.cfg)|*.cfg|All files (*.*)|*.*||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nBoxes, 1);
    EXPECT_TRUE(dlg.GetReadOnlyPref());
    EXPECT_STREQ(dlg.GetPathName(), path.c_str());
    EXPECT_TRUE(bPicture);
}

} // namespace
