// The preference sheet: its pages show the session's settings and store
// what the user changed when applied.
#include "editorfixture_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cjavaview.h>
#include <blockwright/cpreferencesheet.h>

#include "../../res/blockwrightres.h"

#include <afx/afxres.h>
#include <afx/ccombobox.h>
#include <afx/crichedit.h>

#include <QString>
#include <QWidget>

namespace {

using namespace blockwright;
using blockwrighttest::EditorTest;

// One sheet serves the whole test: each page is changed through its controls, OnApply is called on
// that page directly, and the result is read back from the session profile. The later steps
// overwrite the tab size that earlier ones stored.
TEST_F(EditorTest, PreferencePagesShowAndStoreTheSettings)
{
    ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
    ASSERT_TRUE(OpenJava("op1", "int a;"));
    CActivityDoc* pDoc = GetEditorProfile()->FindFragment("op1")->GetDocument();
    CSessionProfile* pProfile = GetSessionProfile();
    // The tab size goes into the profile before the sheet is created, so that the editor page has
    // this value to show.
    pProfile->SetJavaTabSize(6);

    CPreferenceSheet sheet(pDoc, IDS_PREFERENCE_CAPTION);
    ASSERT_TRUE(sheet.Create(m_pHost));
    CPrefPageGeneral& general = sheet.GetGeneralPage();
    EXPECT_EQ(general.IsDlgButtonChecked(IDC_AE_CONFIRMSAVEAUTOUPGRADE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(general.IsDlgButtonChecked(IDC_AE_CONFIRMEDITCODE), static_cast<UINT>(BST_UNCHECKED));
    general.CheckDlgButton(IDC_AE_CONFIRMEDITCODE, BST_CHECKED);
    general.CheckDlgButton(IDC_AE_LIBRARYSHOWLEAF, BST_UNCHECKED);
    ASSERT_TRUE(general.OnApply());
    EXPECT_TRUE(pProfile->IsConfirmEditCode());
    EXPECT_FALSE(pProfile->IsLibraryWndShowLeaf());

    ASSERT_TRUE(sheet.SetActivePage(1));
    CPrefPageEditor& editor = sheet.GetEditorPage();
    CString text;
    editor.GetDlgItemText(IDC_AE_TABSIZE, text);
    EXPECT_EQ(text, "6");
    editor.GetDlgItemText(IDC_AE_FONTSIZE, text);
    EXPECT_EQ(text, "16");
    if (sheet.GetSafeHwnd() != nullptr && sheet.GetWidget() != nullptr)
        sheet.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "blockwright-preferences.png"));

    struct Case {
        const char* pszTab;
        const char* pszSize;
        int nTab;
        int nSize;
    };
    // A tab size that is no number is stored as 0.
    const Case cases[] = {{"30", "12", 30, 12}, {"abc", "20", 0, 20}, {"4", "9", 4, 9}};
    auto* pSizes = static_cast<CComboBox*>(editor.GetDlgItem(IDC_AE_FONTSIZE));
    ASSERT_NE(pSizes, nullptr);
    // Each round overwrites both settings. The round after "abc" expects 4, which shows that a
    // stored 0 does not stick.
    for (const Case& c : cases) {
        editor.SetDlgItemText(IDC_AE_TABSIZE, c.pszTab);
        // The -1 starts the search at the top of the list. A size that is not in the list would
        // also give -1, which clears the selection, so 12, 20 and 9 must all be entries.
        pSizes->SetCurSel(pSizes->FindStringExact(-1, c.pszSize));
        ASSERT_TRUE(editor.OnApply());
        EXPECT_EQ(pProfile->GetJavaTabSize(), c.nTab) << c.pszTab;
        EXPECT_EQ(pProfile->GetJavaCodeFontSize(), c.nSize) << c.pszSize;
        EXPECT_EQ(pProfile->GetJavaCodeFontFace(), "Courier New"); // not on this machine: kept
    }

    // A stored 0 leaves the Java view with the tab stops of size 1, never
    // stops of no width.
    CJavaView* pView = pDoc->GetJavaView();
    ASSERT_NE(pView, nullptr);
    // Gives 0 when the paragraph has no tab stops, so the check for a width above 0 fails on a
    // missing stop too. cbSize must be set before the call, because the control tells the
    // structure's version by it.
    const auto firstTabStop = [pView] {
        PARAFORMAT pf{};
        pf.cbSize = sizeof(pf);
        pView->GetRichEditCtrl().GetParaFormat(pf);
        return pf.cTabCount > 0 ? pf.rgxTabs[0] : 0;
    };
    // The stop's width at size 1 is measured and kept for the comparison below, so the test fixes
    // no width of its own.
    pProfile->SetJavaTabSize(1);
    pView->ApplyTabSize();
    const long nOneWide = firstTabStop();
    EXPECT_GT(nOneWide, 0);
    editor.SetDlgItemText(IDC_AE_TABSIZE, "abc");
    ASSERT_TRUE(editor.OnApply());
    EXPECT_EQ(pProfile->GetJavaTabSize(), 0);
    EXPECT_EQ(firstTabStop(), nOneWide);
    // The window goes while the document and the host still exist; the sheet object itself is a
    // local and ends right after.
    sheet.DestroyWindow();
}

} // namespace
