// The earlier common dialogs: F1 by the window's context help identifier
// with a help tree in locale folders, and the earlier message box sets.
#include <qvcommon/defmessagebox.h>
#include <qvcommon/dlgimportresults.h>
#include <qvcommon/dlgstatus.h>
#include <qvcommon/qvcommon2.h>
#include <qvcommon/qvhelp.h>
#include <qvcommon/statuswindow.h>

#include <afx/cmodalscript.h>
#include <afx/contexthelp.h>
#include <afx/msgbox.h>

#include "qvcommon2res.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QvCommonHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qvearlierXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_help = m_root / "Help";
        fs::create_directories(m_help);
        // The opener records each address it is given, one a line.
        m_log = m_root / "opened.log";
        const fs::path opener = m_root / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_log.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        setenv("SUITE_OPENER", opener.c_str(), 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override
    {
        unsetenv("SUITE_OPENER");
        unsetenv("LC_ALL");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Page(const std::string& relative)
    {
        fs::create_directories((m_help / relative).parent_path());
        std::ofstream(m_help / relative) << "<html></html>\n";
    }
    // The addresses the opener was given, once there are n (at most 5 s).
    std::vector<std::string> Opened(size_t n)
    {
        QElapsedTimer clock;
        clock.start();
        std::vector<std::string> lines;
        while (clock.elapsed() < 5000) {
            lines.clear();
            std::ifstream in(m_log);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() >= n)
                break;
            QThread::msleep(10);
        }
        return lines;
    }
    std::string Url(const std::string& relative) { return "file://" + (m_help / relative).string(); }
    fs::path m_root, m_help, m_log;
};

// A topic authored for a window keeps its context help identifier, here 0,
// so F1 finds it; "%s" in its page is the user's locale folder.
TEST_F(QvCommonHelpTest, F1FindsTheTopicByTheContextHelpIdAndOpensItInTheLocaleFolder)
{
    Page("ENU_USA/p.html");
    Page("NoHelp.html");
    qvcommon::QvHelp help("Tool", m_help.c_str());
    qvcommon::CStatusWindow window;
    window.SetTitle("Some Window");
    const HWND hWnd = window.GetDialog()->GetSafeHwnd();
    help.SetActiveWindow(hWnd);
    qvcommon::HTopic* pTopic = help.GetActiveTopic(TRUE);
    ASSERT_NE(pTopic, nullptr);
    EXPECT_EQ(std::string(pTopic->m_strWindow), "0");
    pTopic->m_strFileURL = "%s/p.html";
    help.ShowHelp();
    EXPECT_EQ(Opened(1), std::vector<std::string>{Url("ENU_USA/p.html")});

    // Another identifier finds no topic: the no-topic page.
    SetWindowContextHelpId(hWnd, 17);
    help.ShowHelp();
    EXPECT_EQ(Opened(2).back(), Url("NoHelp.html"));
    // The topic is found again once its window field holds the identifier.
    pTopic->m_strWindow = "17";
    help.ShowHelp();
    EXPECT_EQ(Opened(3).back(), Url("ENU_USA/p.html"));
}

std::vector<int> ButtonIdsLeftToRight(CWnd& box)
{
    std::vector<std::pair<int, int>> found;
    for (int id = qvcommon::CDefMessageBox::kFirstButtonId + 1; id <= qvcommon::CDefMessageBox::kFirstButtonId + 18;
         ++id) {
        if (CWnd* button = box.GetDlgItem(id)) {
            CRect rect;
            button->GetWindowRect(&rect);
            found.emplace_back(rect.left, id);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> ids;
    for (const auto& f : found)
        ids.push_back(f.second);
    return ids;
}

struct SetCase {
    unsigned options;
    std::vector<int> buttons;
};

class QvCommonMessageBoxSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(QvCommonMessageBoxSets, ButtonsLeftToRight)
{
    std::vector<int> ids;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        ids = ButtonIdsLeftToRight(box);
        box.SendMessage(WM_COMMAND, IDOK, 0);
    });
    qvcommon::DMessageBox("Go on?", nullptr, "Question", nullptr, GetParam().options);
    EXPECT_EQ(ids, GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(Sets, QvCommonMessageBoxSets,
                         ::testing::Values(SetCase{0, {1025}}, SetCase{3, {1030, 1031, 1026}},
                                           SetCase{7, {1030, 1036, 1031, 1037, 1026}},
                                           SetCase{8, {1038, 1039, 1031, 1026}}));

// Mode 0, radio 2013: every row to action 3 (the last action of that mode's
// list) and not renamable; a row set back by hand clears the choice; Cancel
// leaves the objects alone.
TEST(QvCommonImportResults, ModeZeroFirstRadioSetsEveryRowToActionThree)
{
    auto dlg = std::make_unique<qvcommon::CDlgImportResults>(nullptr, 0);
    const std::pair<const char*, int> rows[] = {{"Customer", 0}, {"Orders", 2}, {"Ledger", 3}};
    // Cancel frees the rows.
    for (const auto& row : rows)
        dlg->m_aEntities.Add(new qvcommon::Entity(row.first, "Map", row.second, nullptr));
    std::vector<CString> shown;
    std::vector<int> actions;
    std::vector<bool> locked;
    int choiceAfterChange = 0;
    CString label;
    CModalScript script;
    script.NextDialog()
        .Check(IDC_QV_RES_ALL_FIRST)
        .Do([&](CWnd& wnd) {
            auto& d = static_cast<qvcommon::CDlgImportResults&>(wnd);
            for (ROWCOL r = 1; r <= 3; ++r) {
                shown.push_back(d.m_grid.GetDisplayTextRowCol(r, 3));
                actions.push_back(d.m_aEntities[static_cast<INT_PTR>(r - 1)]->m_nAction);
                locked.push_back(d.m_grid.IsCellProtected(r, 4));
            }
            d.GetDlgItemText(IDC_QV_RES_LABEL, label);
            // back to action 2 by hand: not the radio's action in mode 0
            d.m_grid.SetValueRange(CGridRange(2, 3), 2L);
            d.OnCellModified(2, 3);
            choiceAfterChange = d.m_nApplyAll;
        })
        .Press(IDCANCEL);
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(dlg->m_aEntities.GetSize(), 0);
    const CString keep = qvcommon::QvLoadString(IDS_QV_IMPORT_ACTION_3);
    EXPECT_EQ(shown, (std::vector<CString>{keep, keep, keep}));
    EXPECT_EQ(actions, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(locked, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(std::string(label), std::string(qvcommon::QvLoadString(IDS_QV_IMPORT_LABEL_0)));
    EXPECT_EQ(choiceAfterChange, -1);
    EXPECT_EQ(dlg->TargetAction(0), 3);
    EXPECT_EQ(qvcommon::CDlgImportResults(nullptr, 1).TargetAction(0), 2);
}

} // namespace
