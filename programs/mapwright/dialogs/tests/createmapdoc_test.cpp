// The documentation options dialog: when OK is enabled, the map lists
// (all maps, or the maps of the role query for the other map), a
// cancelled drop-down, the output path's extension, and what the
// document's command receives.
#include "dialogstest_p.h"

#include <mapwrightdialogs/cdlgcreatemapdoc.h>

#include "../res/mapwrightdialogsres.h"

#include <mapwrightdoc/cmapwrighthost.h>

#include <afx/ccombobox.h>
#include <afx/msgbox.h>

#include <string>
#include <vector>

namespace {

using namespace mapwrighttest;
using mapwright::CDlgCreateMapDoc;

// The dialog over a fixed list of maps: "Alpha", "Beta" and "Gamma"; the
// role query answers "Beta" for any other map and writes what it was asked.
class CFixedMapsDialog : public CDlgCreateMapDoc {
public:
    // Each entry is the other map's name and the position being filled: "Alpha/second" asks for
    // second maps that go with Alpha.
    std::vector<std::string> m_queries;

protected:
    void ListAllMaps(const CString&, CStringArray& names) override
    {
        for (const char* pszName : {"Alpha", "Beta", "Gamma"})
            names.Add(pszName);
    }
    void ListMapsByRole(const CString&, const CString& strOther, bool bRole, CStringArray& names) override
    {
        // bRole is true when the list is for the first map and false when it is for the second, as
        // the expected queries further down show.
        m_queries.push_back(std::string(strOther.GetString()) + (bRole ? "/first" : "/second"));
        names.Add("Beta");
    }
};

// Drops the box's list down, picks the item (-1: closes it without a choice).
void ChooseMap(CWnd& dialog, int nBoxId, const char* pszName)
{
    auto* pBox = static_cast<CComboBox*>(dialog.GetDlgItem(nBoxId));
    // The list is dropped down before the name is looked up, because the dialog fills it at that
    // moment; before that the name might not be in it.
    pBox->ShowDropDown(TRUE);
    if (pszName != nullptr) {
        pBox->SetCurSel(pBox->FindStringExact(-1, pszName));
        // SetCurSel sends no notification of its own, so the dialog would not learn of the choice
        // without this message. With a null name both steps are skipped and the list just closes.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nBoxId, CBN_SELCHANGE), 0);
    }
    pBox->ShowDropDown(FALSE);
}

std::vector<std::string> Items(CWnd& dialog, int nBoxId)
{
    auto* pBox = static_cast<CComboBox*>(dialog.GetDlgItem(nBoxId));
    std::vector<std::string> items;
    // Reads the list as the last drop-down left it, without dropping it down again.
    for (int i = 0; i < pBox->GetCount(); ++i) {
        CString strText;
        pBox->GetLBText(i, strText);
        items.emplace_back(strText.GetString());
    }
    return items;
}

TEST_F(DialogsTest, OkNeedsAnOutputFileAndTheMapsOfTheChoice)
{
    struct Case {
        const char* pszOutput;
        const char* pszFirst;
        bool bTwoMaps;
        const char* pszSecond;
        bool bEnabled;
    };
    // In order: no output file; no first map; both given; a path ending in a backslash, which
    // names a folder and no file; the pair wanted but its second map missing; the pair complete.
    const Case cases[] = {
        {"", "Alpha", false, nullptr, false},          {"/d/out.htm", nullptr, false, nullptr, false},
        {"/d/out.htm", "Alpha", false, nullptr, true}, {"C:\\docs\\", "Alpha", false, nullptr, false},
        {"/d/out.htm", "Alpha", true, nullptr, false}, {"/d/out.htm", "Alpha", true, "Beta", true},
    };
    for (const Case& c : cases) {
        std::vector<bool> states;
        m_script.NextDialog().SetText(IDC_DOC_OUTPUT, c.pszOutput).Do([&](CWnd& wnd) {
            // The output text is already set here but no map is chosen yet, so this first state is
            // false in all cases.
            states.push_back(wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE);
            if (c.pszFirst != nullptr)
                ChooseMap(wnd, IDC_DOC_FIRST_MAP, c.pszFirst);
            if (c.bTwoMaps) {
                wnd.CheckDlgButton(IDC_DOC_TWO_MAPS, BST_CHECKED);
                // CheckDlgButton changes the mark without a click, so the click is sent for the
                // dialog to react to it.
                wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOC_TWO_MAPS, BN_CLICKED), 0);
            }
            if (c.pszSecond != nullptr)
                ChooseMap(wnd, IDC_DOC_SECOND_MAP, c.pszSecond);
            states.push_back(wnd.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE);
            // Control 3 is the create-and-open button; it has to follow OK's state.
            states.push_back(wnd.GetDlgItem(3)->IsWindowEnabled() != FALSE);
            if (c.pszSecond != nullptr)
                SavePicture(wnd, "createmapdoc");
        });
        CFixedMapsDialog dlg;
        dlg.DoModal();
        // The state before any choice, then OK and button 3 after the choices, which must agree.
        EXPECT_EQ(states, (std::vector<bool>{false, c.bEnabled, c.bEnabled}))
            << c.pszOutput << " " << (c.pszFirst != nullptr ? c.pszFirst : "-") << " " << c.bTwoMaps;
    }
}

TEST_F(DialogsTest, ThePairsMapListsComeFromTheRoleQueryAndACancelledDropDownKeepsTheMap)
{
    std::vector<std::string> firstAlone;
    std::vector<std::string> secondItems;
    std::vector<std::string> firstItems;
    bool bSecondEnabledBefore = true;
    CString strKept;
    CFixedMapsDialog dlg;
    m_script.NextDialog()
        .SetText(IDC_DOC_OUTPUT, "/d/out.htm")
        .Do([&](CWnd& wnd) {
            // Read before the two-maps box is ticked: until then the second list cannot be used.
            bSecondEnabledBefore = wnd.GetDlgItem(IDC_DOC_SECOND_MAP)->IsWindowEnabled() != FALSE;
            ChooseMap(wnd, IDC_DOC_FIRST_MAP, "Alpha");
            ChooseMap(wnd, IDC_DOC_FIRST_MAP, nullptr); // dropped down again and closed without a choice
            // Dropping the list down fills it anew, yet closing it without a choice has to leave
            // the earlier map in the box.
            wnd.GetDlgItem(IDC_DOC_FIRST_MAP)->GetWindowText(strKept);
            firstAlone = Items(wnd, IDC_DOC_FIRST_MAP);
            // From here on each list depends on the map chosen in the other box, so the order of
            // the two choices below decides what is asked.
            wnd.CheckDlgButton(IDC_DOC_TWO_MAPS, BST_CHECKED);
            wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOC_TWO_MAPS, BN_CLICKED), 0);
            ChooseMap(wnd, IDC_DOC_SECOND_MAP, "Beta");
            secondItems = Items(wnd, IDC_DOC_SECOND_MAP);
            // The first list is now filled for the second map "Beta", so it shrinks from three
            // names to one.
            ChooseMap(wnd, IDC_DOC_FIRST_MAP, "Beta");
            firstItems = Items(wnd, IDC_DOC_FIRST_MAP);
        })
        .Press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(bSecondEnabledBefore);
    EXPECT_EQ(firstAlone, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(secondItems, std::vector<std::string>{"Beta"});
    EXPECT_EQ(firstItems, std::vector<std::string>{"Beta"});
    // Two queries in all: the drop-downs made before the box was ticked took the full list and
    // asked nothing about roles.
    EXPECT_EQ(dlg.m_queries, (std::vector<std::string>{"Alpha/second", "Beta/first"}));
    EXPECT_EQ(strKept, "Alpha");
    EXPECT_EQ(dlg.m_strFirstMap, "Beta");
    EXPECT_EQ(dlg.m_strSecondMap, "Beta");
}

// Needs no fixture: both path functions are static and work on the text alone.
TEST(DocumentationPaths, BrowsingAndConfirmingGiveTheFileAnExtension)
{
    // An .htm or .html ending is kept whatever its case. Another extension is not replaced but
    // added to, so "/d/Map.txt" becomes "/d/Map.txt.htm".
    const std::pair<const char*, const char*> browsed[] = {
        {"/d/Map.html", "/d/Map.html"},
        {"/d/Map.HTM", "/d/Map.HTM"},
        {"/d/Map.txt", "/d/Map.txt.htm"},
        {"/d/Map", "/d/Map.htm"},
    };
    for (const auto& [pszIn, pszOut] : browsed)
        EXPECT_EQ(CDlgCreateMapDoc::BrowsedPath(pszIn), pszOut) << pszIn;
    // "/d/report" has no dot and gets .htm, while "/d.v2/report" has one in its folder name and
    // stays as typed.
    const std::pair<const char*, const char*> confirmed[] = {
        {"/d/report", "/d/report.htm"},
        {"/d.v2/report", "/d.v2/report"},
        {"/d/Map.html", "/d/Map.html"},
    };
    for (const auto& [pszIn, pszOut] : confirmed)
        EXPECT_EQ(CDlgCreateMapDoc::ConfirmedPath(pszIn), pszOut) << pszIn;
}

// What the document's command receives: the open map preset, the output
// path completed, result 3 for create-and-open.
TEST_F(DialogsTest, TheCommandReceivesTheChosenOptions)
{
    struct Case {
        const char* pszOutput;
        int nButton;
        int nContents; // radio button index
        int nResult;
        const char* pszPage;
    };
    // The two rows differ in button, contents and path: the first path gets its extension, the
    // second has a dot in a folder name and is kept.
    const Case cases[] = {
        {"/tmp/docs/report", IDOK, 1, IDOK, "/tmp/docs/report.htm"},
        {"/tmp/docs.v2/report", 3, 2, 3, "/tmp/docs.v2/report"},
    };
    for (const Case& c : cases) {
        // The cases use only the indexes 1 and 2, so two buttons are enough here.
        const int nRadio = c.nContents == 1 ? IDC_DOC_CONTENTS_MAP : IDC_DOC_CONTENTS_CODE;
        m_script.NextDialog().SetText(IDC_DOC_OUTPUT, c.pszOutput).Check(nRadio).Press(c.nButton);
        mapwright::DocumentationOptions options;
        // The map is preset rather than picked, which together with the output path has to be
        // enough to enable the buttons pressed.
        options.m_strFirstMap = "Flow";
        // The result is the id of the button that closed the dialog, so a caller can tell 3 from
        // IDOK.
        EXPECT_EQ(mapwright::RunDocumentationDialog(nullptr, options), c.nResult);
        EXPECT_EQ(options.m_strMapPage, c.pszPage);
        EXPECT_EQ(options.m_strFirstMap, "Flow");
        // Not set above: the dialog takes it from the host's current project.
        EXPECT_EQ(options.m_strProject, "Shop");
        EXPECT_EQ(options.m_nContents, c.nContents);
        EXPECT_FALSE(options.m_bChain);
    }
}

} // namespace
