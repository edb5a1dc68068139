// The scenario definition dialog: loaded from the template document, saved
// back (the declarations through the application, the GUI definition into
// the document), the variables copied into the editor, Close without
// saving, and the layout.
#include "dialogstest_p.h"

#include <flowwrightdialogs/cdlgscenariodefinition.h>

#include "flowwrightdialogsres.h"

#include <flowwrightsheet/ccodeeditor.h>

#include <afx/crect.h>
#include <afx/winmsg.h>

#include <gridkit/cgridrange.h>

#include <string>
#include <vector>

using flowwright::CDlgScenarioDefinition;
using flowwright::CTabularVariable;
using flowwright::CTabularVariableArray;
using flowwright::CTextRegionData;
using namespace flowwrighttest;

namespace {

// The one type name goes into both type members, as the simple types used here need no separate
// object type.
CTabularVariable Variable(const char* pszType, const char* pszName, const char* pszValue)
{
    CTabularVariable variable;
    variable.m_strVarType = pszType;
    variable.m_strObjectType = pszType;
    variable.m_strVarName = pszName;
    variable.m_strVarValue = pszValue;
    return variable;
}

// Each test starts from the scenario "Create" with one variable, int count = 0, and one line of
// user text. The tests look for these strings in the editor, in the host's records and in the
// document.
class ScenarioDefinitionDialog : public DialogsTest {
protected:
    void SetUp() override
    {
        // Creates the host first; the document filled below is a member of it.
        DialogsTest::SetUp();
        flowwright::CZTTemplateDOM& dom = m_pHost->m_dom;
        ASSERT_TRUE(dom.NewTemplate("Orders", "Orders of the shop"));
        ASSERT_TRUE(dom.AddScenario("Create"));
        CTabularVariableArray variables;
        CTabularVariable variable = Variable("int", "count", "0");
        variables.Add(variable);
        dom.WriteScenarioDefinition("Create", "Creates an order", variables, "// typed by hand\r\n");
    }

    // Runs the dialog on Create with the steps the test adds; its result.
    INT_PTR RunDialog(CDlgScenarioDefinition& dlg, std::function<void(CWnd&)> action)
    {
        // The whole action runs as a single step inside DoModal, so it has to end the dialog
        // itself; the tests do so by sending IDC_DEFINITION_CLOSE.
        CModalScript script;
        script.NextDialog().Do(std::move(action));
        const INT_PTR nResult = dlg.DoModal();
        m_boxes = BoxTexts(script);
        return nResult;
    }

    std::vector<std::string> m_boxes;
};

std::string EditorText(CDlgScenarioDefinition& dlg)
{
    return dlg.m_editor.GetEditorText().GetString();
}

TEST_F(ScenarioDefinitionDialog, ShowsTheDescriptionVariablesAndUserSection)
{
    CDlgScenarioDefinition dlg("Create");
    bool bPicture = false;
    // Close ends the dialog with 0, which is neither IDOK (1) nor IDCANCEL (2).
    EXPECT_EQ(RunDialog(dlg,
                        [&](CWnd& wnd) {
                            CString strCaption;
                            wnd.GetWindowText(strCaption);
                            EXPECT_EQ(std::string(strCaption.GetString()),
                                      DialogsMessage(IDS_SCENARIO_DEFINITION_TITLE, {"Create"}));
                            EXPECT_EQ(WindowText(wnd, IDC_DEFINITION_DESCRIPTION), "Creates an order");
                            // Region 0 holds the declarations made from the variables, region 1
                            // the text typed by hand. The count is checked fatally because both
                            // are indexed below.
                            ASSERT_EQ(dlg.m_editor.m_regions.GetSize(), 2);
                            EXPECT_EQ(dlg.m_editor.m_regions[0].m_nKind, CTextRegionData::kTabularVariables);
                            EXPECT_EQ(std::string(dlg.m_editor.m_regions[0].m_strName.GetString()),
                                      "Tabular variables");
                            EXPECT_EQ(std::string(dlg.m_editor.m_regions[1].m_strName.GetString()), "User Section1");
                            const std::string strText = EditorText(dlg);
                            EXPECT_NE(strText.find("int count = 0;"), std::string::npos) << strText;
                            EXPECT_NE(strText.find("// typed by hand"), std::string::npos) << strText;
                            // The first variable is in row 1; its columns are type (1), name (2)
                            // and value (3).
                            EXPECT_EQ(std::string(dlg.m_variablesGrid.GetValueRowCol(1, 2).GetString()), "count");
                            // Editor and grid agree after loading, so there is nothing to copy
                            // yet.
                            EXPECT_FALSE(wnd.GetDlgItem(IDC_DEFINITION_COPY_VARIABLES)->IsWindowEnabled());
                            // The editor took the placeholder's id.
                            EXPECT_EQ(wnd.GetDlgItem(IDC_DEFINITION_EDITOR), &dlg.m_editor);
                            bPicture = SavePicture(wnd, "flowwright-scenario-definition");
                            wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
                        }),
              0);
    EXPECT_TRUE(bPicture);
    // Close saves nothing.
    EXPECT_TRUE(m_pHost->m_declarations.empty());
    // Opened it was the help window; closed, none.
    ASSERT_EQ(m_pHost->m_helpWindows.size(), 2u);
    EXPECT_EQ(m_pHost->m_helpWindows[0], &dlg);
    EXPECT_EQ(m_pHost->m_helpWindows[1], nullptr);
}

// Follows a save to both of its targets: the declarations text that the host records, and the
// description, variables and user section read back from the document.
TEST_F(ScenarioDefinitionDialog, SaveStoresTheDeclarationsAndTheGuiDefinition)
{
    CDlgScenarioDefinition dlg("Create");
    RunDialog(dlg, [&](CWnd& wnd) {
        wnd.SetDlgItemText(IDC_DEFINITION_DESCRIPTION, "Creates orders");
        // A second variable typed into the grid's empty last row.
        dlg.m_variablesGrid.SetValueRange(CGridRange(2, 1), "String");
        dlg.m_variablesGrid.SetValueRange(CGridRange(2, 2), "note");
        // The value is two quote characters, the empty string of the declaration String note =
        // "";.
        dlg.m_variablesGrid.SetValueRange(CGridRange(2, 3), "\"\"");
        // Save and Close are separate commands. The single record expected below also shows that
        // Close does not store a second time.
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_SAVE, 0);
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
    });
    ASSERT_EQ(m_pHost->m_declarations.size(), 1u);
    const std::string strStored = m_pHost->m_declarations[0];
    // The host records "path|text"; the path is the scenario's name, which with the bar makes 7
    // characters.
    EXPECT_EQ(strStored.substr(0, 7), "Create|");
    EXPECT_NE(strStored.find("int count = 0;"), std::string::npos) << strStored;
    EXPECT_NE(strStored.find("String note = \"\";"), std::string::npos) << strStored;
    // The user section must come last and unchanged. The leading line break is the one that parts
    // it from the declarations.
    const std::string strEnd = "\r\n// typed by hand\r\n";
    // Guards the subtraction in the next line, which would wrap around in an unsigned size if the
    // text were shorter.
    ASSERT_GE(strStored.size(), strEnd.size());
    EXPECT_EQ(strStored.substr(strStored.size() - strEnd.size()), strEnd);

    CString strDescription;
    CTabularVariableArray variables;
    CString strSection;
    // The record above shows only what went to the host; reading the document again shows that the
    // definition itself was stored too.
    m_pHost->m_dom.ReadScenarioDefinition("Create", strDescription, variables, strSection);
    EXPECT_EQ(std::string(strDescription.GetString()), "Creates orders");
    EXPECT_EQ(std::string(strSection.GetString()), "// typed by hand\r\n");
    ASSERT_GE(variables.GetSize(), 2);
    EXPECT_EQ(std::string(variables[1].m_strVarName.GetString()), "note");
}

TEST_F(ScenarioDefinitionDialog, WithoutAUserSectionTheDeclarationsEndInALineBreak)
{
    CDlgScenarioDefinition dlg("Create");
    std::string strDeclarations;
    RunDialog(dlg, [&](CWnd& wnd) {
        // Region 1 is the user section. It is removed and the regions are transferred before
        // SaveDefinition runs, so the save finds only the variables' region.
        dlg.m_editor.m_regions.RemoveAt(1);
        dlg.m_editor.TransferRegions(false);
        dlg.SaveDefinition();
        // The declarations the grid's rows make.
        CTabularVariableArray variables;
        // Taken before Close, while the grid is still open. The returned text is what the save
        // should have put in front of the final line break.
        strDeclarations = dlg.m_variablesGrid.SaveVariables(variables, true).GetString();
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
    });
    ASSERT_EQ(m_pHost->m_declarations.size(), 1u);
    EXPECT_NE(strDeclarations.find("int count = 0;"), std::string::npos);
    // With no user section to follow, exactly one line break comes after the declarations.
    EXPECT_EQ(m_pHost->m_declarations[0], "Create|" + strDeclarations + "\r\n");
}

// Takes a change through its stages: made in the grid, not yet in the editor, copied there on
// request, and dropped again by Reload.
TEST_F(ScenarioDefinitionDialog, ChangedVariablesAreCopiedIntoTheEditorOnRequest)
{
    CDlgScenarioDefinition dlg("Create");
    RunDialog(dlg, [&](CWnd& wnd) {
        CWnd* pCopy = wnd.GetDlgItem(IDC_DEFINITION_COPY_VARIABLES);
        // Renames the variable in row 1 from count to total; its type and value stay, hence the
        // int total = 0; expected later.
        dlg.m_variablesGrid.SetValueRange(CGridRange(1, 2), "total");
        // The grid tells its owner of a change.
        dlg.m_variablesGrid.NotifyModified();
        // The flag and the Copy button go together: both are on while the grid holds changes that
        // the editor lacks, and both are off again after the copy.
        EXPECT_TRUE(dlg.m_bVariablesChanged);
        EXPECT_TRUE(pCopy->IsWindowEnabled());
        EXPECT_EQ(EditorText(dlg).find("total"), std::string::npos);
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_COPY_VARIABLES, 0);
        EXPECT_NE(EditorText(dlg).find("int total = 0;"), std::string::npos) << EditorText(dlg);
        EXPECT_FALSE(dlg.m_bVariablesChanged);
        EXPECT_FALSE(pCopy->IsWindowEnabled());
        // Reload shows the document's definition again.
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_RELOAD, 0);
        // The rename never reached the document, so loading it again brings back count.
        EXPECT_NE(EditorText(dlg).find("int count = 0;"), std::string::npos);
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
    });
    // Neither copying nor reloading hands declarations to the host; that takes a save.
    EXPECT_TRUE(m_pHost->m_declarations.empty());
}

TEST_F(ScenarioDefinitionDialog, TheLayoutFollowsTheSizeDownToItsSmallest)
{
    CDlgScenarioDefinition dlg("Create");
    RunDialog(dlg, [&](CWnd& wnd) {
        // Zeroed first, so the smallest size found in it can only come from the dialog's handler.
        MINMAXINFO info{};
        wnd.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, CDlgScenarioDefinition::kMinWidth);
        EXPECT_EQ(info.ptMinTrackSize.y, CDlgScenarioDefinition::kMinHeight);

        // The size is set before anything is measured, so all rectangles below belong to the same
        // layout.
        wnd.MoveWindow(0, 0, 700, 640);
        CRect client;
        wnd.GetClientRect(&client);
        // GetWindowRect gives screen coordinates; they are turned into the dialog's client
        // coordinates so that they can be compared with the client size.
        auto rectOf = [&](CWnd* pChild) {
            CRect rect;
            pChild->GetWindowRect(&rect);
            wnd.ScreenToClient(&rect);
            return rect;
        };
        const CRect description = rectOf(wnd.GetDlgItem(IDC_DEFINITION_DESCRIPTION));
        // The margin is measured from the description's left edge instead of being written as a
        // number; the right and bottom edges are then held to the same distance.
        const int m = description.left;
        EXPECT_EQ(description.right, client.Width() - m);
        const CRect save = rectOf(wnd.GetDlgItem(IDC_DEFINITION_SAVE));
        const CRect reload = rectOf(wnd.GetDlgItem(IDC_DEFINITION_RELOAD));
        const CRect close = rectOf(wnd.GetDlgItem(IDC_DEFINITION_CLOSE));
        EXPECT_EQ(save.bottom, client.Height() - m);
        EXPECT_EQ(reload.top, save.top);
        // The middle between Save's left and Close's right edge must be the dialog's middle. One
        // pixel is allowed for halving an odd width.
        EXPECT_NEAR((save.left + close.right) / 2.0, client.Width() / 2.0, 1.0);
        const CRect editor = rectOf(&dlg.m_editor);
        const CRect grid = rectOf(&dlg.m_variablesGrid);
        EXPECT_EQ(editor.right, client.Width() - m);
        EXPECT_EQ(grid.right, client.Width() - m);
        EXPECT_GT(grid.top, editor.bottom);
        // The editor gets three parts of the height and the grid one. Rounding the grid by a pixel
        // counts threefold: 403 pixels shared as 303 and 100 miss the ratio by 3, which is just
        // allowed.
        EXPECT_NEAR(editor.Height(), 3.0 * grid.Height(), 3.0);
        const CRect copy = rectOf(wnd.GetDlgItem(IDC_DEFINITION_COPY_VARIABLES));
        // The Copy button has its own row between the grid and the bottom buttons, touching
        // neither.
        EXPECT_GT(copy.top, grid.bottom);
        EXPECT_LT(copy.bottom, save.top);
        SavePicture(wnd, "flowwright-scenario-definition-large");
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
    });
}

} // namespace
