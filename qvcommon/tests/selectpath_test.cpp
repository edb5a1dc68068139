// The repository-copy path dialog and what it keeps in the registry profile
// (the test program's own registry store): the first opening, a folder chosen
// and remembered, a file chosen, and a path that does not exist.
#include "qvcommon2res.h"

#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/selectpath.h>

#include <afx/cmodalscript.h>
#include <utils/winregistry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SelectPathTest, RemembersTheKindAndPathOnlyForAPathThatExists)
{
    CWinRegistry("Orrisant", "ReposCopy").CleanUp();
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp") / ("qv-reposcopy-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string jar = (folder / "Orrisant.jar").string();
    std::ofstream(jar) << "jar";

    {
        CModalScript script;
        int kindAtStart = -1;
        CString pathAtStart = "unset";
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                kindAtStart = wnd.IsDlgButtonChecked(IDC_QV_PATH_FILE) ? 0 : 1;
                wnd.GetDlgItemText(IDC_QV_PATH, pathAtStart);
            })
            .SetText(IDC_QV_PATH, (folder / "missing").string().c_str())
            .Press(IDOK) // refused: nothing is written
            .Check(IDC_QV_PATH_FOLDER)
            .Press(IDC_QV_PATH_BROWSE)
            .Press(IDOK);
        script.ChooseFile(folder.string().c_str());
        CSelectPath dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(kindAtStart, 0);
        EXPECT_EQ(std::string(pathAtStart), "");
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text, QvLoadString(IDS_QV_PATH_MISSING));
        EXPECT_EQ(dlg.m_nKind, 1);
        EXPECT_EQ(std::string(dlg.m_strPath), folder.string());
    }
    CWinRegistry profile("Orrisant", "ReposCopy");
    EXPECT_EQ(profile.GetProfileIntA("Settings", "isFile", -1), 1);
    EXPECT_EQ(std::string(profile.GetProfileStringA("Settings", "Path")), folder.string());

    // The next opening shows both; choosing a file through the open question keeps it.
    {
        CModalScript script;
        bool folderShown = false;
        CString pathShown;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                folderShown = wnd.IsDlgButtonChecked(IDC_QV_PATH_FOLDER) != FALSE;
                wnd.GetDlgItemText(IDC_QV_PATH, pathShown);
            })
            .Check(IDC_QV_PATH_FILE)
            .Press(IDC_QV_PATH_BROWSE)
            .Press(IDOK);
        script.ChooseFile(jar.c_str());
        CSelectPath dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(folderShown);
        EXPECT_EQ(std::string(pathShown), folder.string());
        EXPECT_EQ(std::string(dlg.m_strPath), jar);
        ASSERT_EQ(script.GetFileQuestions().size(), 1u);
        EXPECT_TRUE(script.GetFileQuestions()[0].open);
    }
    EXPECT_EQ(CWinRegistry("Orrisant", "ReposCopy").GetProfileIntA("Settings", "isFile", -1), 0);
    fs::remove_all(folder);
}

} // namespace
