// The new-map wizard driven page by page: the project made current at
// once, the ticked business objects, the name and direction, and the
// checks of each page. The server's answers come from the test.
#include <mapwrightcanvas/cpsnewmapwizard.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvasres.h"

using namespace mapwright;

namespace {

// Stands in for the server through the overridden queries, so the pages run against fixed data.
// SetProject records its argument in m_strProject, which GetProject and QueryBusObjNames then read
// back, so the object lists follow whatever project the wizard made current last.
class CTestWizard : public CPSNewMapWizard {
public:
    CTestWizard() : CPSNewMapWizard(nullptr) {}

    bool QueryProjects(CStringArray& names) override
    {
        for (const auto& [strProject, busObjs] : m_projects)
            names.Add(strProject.c_str());
        return true;
    }
    bool SetProject(const CString& strProject) override
    {
        m_strProject = strProject;
        return true;
    }
    CString GetProject() override { return m_strProject; }
    bool IsServerReachable() override { return m_bReachable; }
    bool QueryBusObjNames(CStringArray& names) override
    {
        for (const char* pszName : m_projects[m_strProject.GetString()])
            names.Add(pszName);
        return true;
    }
    // "Taken" is the one name that counts as existing; a name such as "M1" finishes without a
    // question.
    bool MapExists(const CString& strName) override { return strName == "Taken"; }

    // std::map hands its keys out sorted, so QueryProjects adds "Other" first and "Shop" second.
    // The tests rely on this when they choose row 1 for Shop, and a new project that sorts earlier
    // would shift those row numbers.
    std::map<std::string, std::vector<const char*>> m_projects{{"Other", {"Invoice"}},
                                                               {"Shop", {"Customer", "Order", "OrderLine"}}};
    CString m_strProject;
    bool m_bReachable = true;
};

// Clicks a button of the sheet now (PressButton posts the click).
void PressWizardButton(CWnd& wizard, UINT nId)
{
    // SendMessage returns only after the click was handled, so the next statement of a test can
    // already read the page that was left or entered.
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

class WizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<CMapwrightDoc>();
        // The unique_ptr owns the document, so the document must not delete itself as well.
        m_doc->m_bAutoDelete = FALSE;
    }
    // Selects the project row and presses Next.
    static void ChooseProject(CTestWizard& wizard, int nRow)
    {
        wizard.m_projectPage.m_list.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
        PressWizardButton(wizard, ID_WIZNEXT);
    }

    std::unique_ptr<CMapwrightDoc> m_doc;
    CModalScript m_script;
};

TEST_F(WizardTest, CollectsProjectBusinessObjectsNameAndDirection)
{
    CTestWizard wizard;
    int nProjects = 0;
    int nSelectedAtStart = -1;
    // The steps are queued here but run inside DoModal, while the dialog is up. They must
    // therefore be scripted before that call, and they hand values out through the captured
    // locals, which are checked afterwards.
    m_script.NextDialog().Do([&](CWnd&) {
        nProjects = wizard.m_projectPage.m_list.GetItemCount();
        nSelectedAtStart = wizard.m_projectPage.m_list.GetNextItem(-1, LVNI_SELECTED);
        ChooseProject(wizard, 1); // Shop
        wizard.m_sourcePage.ToggleCheck(0);
        wizard.m_sourcePage.ToggleCheck(2);
        wizard.m_sourcePage.ToggleCheck(2); // ticked and unticked
        wizard.GetWidget()->grab().toImage().save(
            QString::fromStdString(testing::TempDir() + "mapwright-newmap-sources.png"));
        PressWizardButton(wizard, ID_WIZNEXT);
        wizard.m_destPage.ToggleCheck(1);
        PressWizardButton(wizard, ID_WIZNEXT);
        wizard.m_namePage.SetDlgItemText(IDC_NEWMAP_NAME, "M1");
        wizard.m_namePage.CheckRadioButton(IDC_NEWMAP_APP_TO_GEN, IDC_NEWMAP_OTHER, IDC_NEWMAP_GEN_TO_APP);
        wizard.GetWidget()->grab().toImage().save(
            QString::fromStdString(testing::TempDir() + "mapwright-newmap-name.png"));
        PressWizardButton(wizard, ID_WIZFINISH);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(nProjects, 2);
    // The start value -1 is also what GetNextItem returns for no selection, so 0 shows that the
    // first project is selected on opening.
    EXPECT_EQ(nSelectedAtStart, 0);
    EXPECT_EQ(wizard.m_projectPage.m_strProject, "Shop");
    // m_projectPage.m_strProject is the page's own result, while this one is set by SetProject
    // alone and so shows that the wizard really passed the choice on.
    EXPECT_EQ(wizard.m_strProject, "Shop") << "the project is current at once";
    // Row 0 was ticked once and row 2 twice, which leaves just Customer. The size is asserted so
    // that the index below is valid.
    ASSERT_EQ(wizard.m_sourcePage.m_boNames.GetSize(), 1);
    EXPECT_EQ(wizard.m_sourcePage.m_boNames[0], "Customer");
    ASSERT_EQ(wizard.m_destPage.m_boNames.GetSize(), 1);
    EXPECT_EQ(wizard.m_destPage.m_boNames[0], "Order");
    EXPECT_EQ(wizard.m_namePage.m_strMapName, "M1");
    EXPECT_EQ(wizard.m_namePage.m_direction, EMapDirection::GEN_TO_APP);
}

TEST_F(WizardTest, NextWithoutAProjectWarnsAndStays)
{
    CTestWizard wizard;
    int nActive = -1;
    m_script.NextDialog()
        .Do([&](CWnd&) {
            // A state of 0 under the LVIS_SELECTED mask clears the selection that the page starts
            // with; without this step Next would accept row 0.
            wizard.m_projectPage.m_list.SetItemState(0, 0, LVIS_SELECTED);
            PressWizardButton(wizard, ID_WIZNEXT);
            nActive = wizard.GetActiveIndex();
        })
        .Press(IDCANCEL);
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(nActive, 0);
    ASSERT_EQ(m_script.GetBoxes().size(), 1u);
    EXPECT_EQ(m_script.GetBoxes()[0].text, "Choose a project.");
    // Still empty because a refused Next must not reach SetProject.
    EXPECT_EQ(wizard.m_strProject, "");
}

TEST_F(WizardTest, AnotherProjectRefillsTheListsAndSearchesKeepTheirPlace)
{
    CTestWizard wizard;
    int nOtherRows = 0;
    bool bTickKept = true;
    // -2 marks a value that was never set, since -1 is a real result of a search without a match.
    int nTyped = -2;
    int nDown = -2;
    int nNoMatch = -2;
    int nHighlightAfterNoMatch = -2;
    m_script.NextDialog()
        .Do([&](CWnd&) {
            ChooseProject(wizard, 1); // Shop
            CPPNewMapBo& page = wizard.m_sourcePage;
            page.SetDlgItemText(IDC_NEWMAP_FIND, "ord");
            nTyped = page.m_nHighlight;
            // Typing "ord" has already highlighted row 1. The first press stops at row 1 again and
            // the second moves on to row 2.
            page.SendMessage(WM_COMMAND, IDC_NEWMAP_SEARCH_DOWN, 0);
            page.SendMessage(WM_COMMAND, IDC_NEWMAP_SEARCH_DOWN, 0);
            nDown = page.m_nSearchPos;
            page.SetDlgItemText(IDC_NEWMAP_FIND, "zzz");
            // Search is called directly to see its return value; the highlight must stay at row 2,
            // where the last successful search left it.
            nNoMatch = page.Search(-1, true);
            nHighlightAfterNoMatch = page.m_nHighlight;
            // Ticks Customer in row 0. After the change to Other the same row holds Invoice, and
            // the old tick must not carry over to it.
            page.ToggleCheck(0);
            PressWizardButton(wizard, ID_WIZBACK);
            ChooseProject(wizard, 0); // Other
            nOtherRows = page.m_list.GetItemCount();
            bTickKept = page.IsChecked(0);
        })
        .Press(IDCANCEL);
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(nTyped, 1) << "typing finds Order";
    EXPECT_EQ(nDown, 2) << "the first press finds Order again, the second OrderLine";
    EXPECT_EQ(nNoMatch, -1);
    EXPECT_EQ(nHighlightAfterNoMatch, 2);
    EXPECT_EQ(nOtherRows, 1);
    EXPECT_FALSE(bTickKept);
    EXPECT_EQ(wizard.m_strProject, "Other") << "the project stays current after Cancel";
}

TEST_F(WizardTest, WithoutAServerTheListsStayEmptyAndAnEmptyNameFinishes)
{
    CTestWizard wizard;
    wizard.m_bReachable = false;
    int nRows = -1;
    m_script.NextDialog().Do([&](CWnd&) {
        // The overridden queries would still deliver Shop's three objects, so zero rows shows that
        // the wizard itself respects IsServerReachable.
        ChooseProject(wizard, 1);
        nRows = wizard.m_sourcePage.m_list.GetItemCount();
        PressWizardButton(wizard, ID_WIZNEXT);
        PressWizardButton(wizard, ID_WIZNEXT);
        PressWizardButton(wizard, ID_WIZFINISH);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(nRows, 0);
    EXPECT_EQ(wizard.m_sourcePage.m_boNames.GetSize(), 0);
    EXPECT_EQ(wizard.m_namePage.m_strMapName, "");
    // No radio button was touched, so this is the direction a new map starts with.
    EXPECT_EQ(wizard.m_namePage.m_direction, EMapDirection::APP_TO_GEN);
}

TEST_F(WizardTest, AnExistingMapNameIsReplacedOnlyAfterYes)
{
    CTestWizard wizard;
    bool bOpenAfterNo = false;
    // The answers are used in order: No meets the first Finish, Yes the second.
    m_script.Answer(IDNO);
    m_script.Answer(IDYES);
    m_script.NextDialog().Do([&](CWnd&) {
        ChooseProject(wizard, 1);
        PressWizardButton(wizard, ID_WIZNEXT);
        PressWizardButton(wizard, ID_WIZNEXT);
        wizard.m_namePage.SetDlgItemText(IDC_NEWMAP_NAME, "Taken");
        PressWizardButton(wizard, ID_WIZFINISH);
        // Index 3 is the name page, after the project, source and destination pages. ContinueModal
        // is checked too, because the page could still be active while the modal loop has already
        // been told to end. Both must be read before the second Finish.
        bOpenAfterNo = wizard.GetActiveIndex() == 3 && wizard.ContinueModal() != FALSE;
        PressWizardButton(wizard, ID_WIZFINISH);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ(m_script.GetBoxes().size(), 2u);
    EXPECT_EQ(wizard.m_namePage.m_strMapName, "Taken");
}

TEST(MapDirection, ChoosingTheDirectionMarksTheMapModified)
{
    CMapwrightDoc doc;
    doc.m_bAutoDelete = FALSE;
    // A document that was modified from the start would make the check after SetMapDirection
    // meaningless, so the test stops here in that case.
    ASSERT_FALSE(doc.IsModified());
    doc.SetMapDirection(EMapDirection::OTHER);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetMapProperties().m_eMapDirection, EMapDirection::OTHER);
}

} // namespace
