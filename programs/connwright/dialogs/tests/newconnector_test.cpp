// The new connector dialog: the templates of the installation, the broker
// kinds in and outside project mode, the searches, the preview tree, the
// refusals at OK as a table, and the picture of the dialog.
#include "dialogstest_p.h"

#include <connwrightdialogs/cnewconnector.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <utils/utilfunc.h>

#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace connwrightdialogstest;
using connwright::CNewConnector;

// Opens the new connector dialog under a modal script: steps are queued first, DoModal then plays
// them inside the open dialog, and the result members and message boxes are checked afterwards.
// Lambdas copy what they see into locals, because the controls no longer exist once DoModal has
// returned. A script without an accepted OK ends in IDCANCEL, which is how the tests tell that a
// dialog stayed open. The row numbers rest on the sorted templates: 0 alpha, 1 Billing, 2 broken,
// 3 Orders, 4 orders2.
class NewConnectorTest : public DialogsTest {};

int Selected(CListCtrl& list)
{
    // Searching after row -1 starts at the first row; the result is -1 when nothing is selected.
    return list.GetNextItem(-1, LVNI_SELECTED);
}

TEST_F(NewConnectorTest, ChoosingNameBrokerAndTemplate)
{
    std::vector<std::string> templates;
    std::vector<std::string> brokers;
    std::string preview;
    bool bPicture = false;
    // Starts as true because the loop below can only clear it, once for a branch that is closed.
    bool expanded = true;
    m_script.NextDialog()
        .SetText(IDC_CONNECTOR_NAME, "Orders")
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CNewConnector&>(wnd);
            templates = ListTexts(dlg.m_templateList);
            for (int i = 0; i < dlg.m_brokerChoice.GetCount(); ++i) {
                CString text;
                dlg.m_brokerChoice.GetLBText(i, text);
                brokers.emplace_back(text.GetString());
            }
            dlg.SetDlgItemText(IDC_SEARCH_TEXT, "ord");
            // The search runs on the change notice, so the handler is called through it. "ord"
            // fits rows 3 and 4, and the search from the start takes the first, Orders.xml.
            Notify(dlg, IDC_SEARCH_TEXT, EN_CHANGE);
            preview = TreeText(dlg.m_preview, TVI_ROOT);
            // The whole tree is open.
            for (HTREEITEM h = dlg.m_preview.GetChildItem(TVI_ROOT); h != nullptr;
                 h = dlg.m_preview.GetNextSiblingItem(h))
                if (dlg.m_preview.GetChildItem(h) != nullptr)
                    expanded &= (dlg.m_preview.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
            bPicture = SavePicture(dlg, "connwright-new-connector");
        })
        .Select(IDC_BROKER_KIND, 2)
        .Press(IDOK);
    CNewConnector dlg(false, "", nullptr, &m_host);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Shows that the sorting ignores case: by character codes "Billing.xml" would stand before
    // "alpha.xml".
    EXPECT_EQ(templates,
              (std::vector<std::string>{"alpha.xml", "Billing.xml", "broken.xml", "Orders.xml", "orders2.xml"}));
    ASSERT_EQ(brokers.size(), 3u);
    EXPECT_STREQ(dlg.m_strConnectorName, "Orders");
    // Outside project mode the list position is the broker index, so 2 stays 2.
    EXPECT_EQ(dlg.m_nBrokerIndex, 2);
    EXPECT_EQ(dlg.m_strTemplatePath, CNewConnector::TemplateFolder() + "/Orders.xml");
    // The second "host" is not shown; children stand under their parent.
    EXPECT_EQ(preview, "Host,Port,Credentials(User,Password)");
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(bPicture);
    EXPECT_TRUE(m_script.GetBoxes().empty());
}

TEST_F(NewConnectorTest, ProjectModeOffersTwoBrokersAndTheSecondIsTheApplicationServer)
{
    int nBrokers = 0;
    m_script.NextDialog()
        .SetText(IDC_CONNECTOR_NAME, "Orders")
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CNewConnector&>(wnd);
            nBrokers = dlg.m_brokerChoice.GetCount();
            // Selecting the row without a click notice is enough, as OnOK reads the selection and
            // does not need the preview.
            connwright::SelectOnlyListItem(dlg.m_templateList, 1);
        })
        .Select(IDC_BROKER_KIND, 1)
        .Press(IDOK);
    CNewConnector dlg(true, "Shop", nullptr, &m_host);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nBrokers, 2);
    // The second of two entries has position 1, which OnOK maps to 2, the index Halvex has outside
    // a project.
    EXPECT_EQ(dlg.m_nBrokerIndex, 2);
    EXPECT_EQ(dlg.m_strTemplatePath, CNewConnector::TemplateFolder() + "/Billing.xml");
}

TEST_F(NewConnectorTest, SearchesAndListKeysShowTheirTemplate)
{
    std::vector<int> seen;
    std::vector<std::string> previews;
    m_script.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = static_cast<CNewConnector&>(wnd);
        auto press = [&](int nId) { Notify(dlg, nId, BN_CLICKED); };
        // Notes the selected row and the preview together, so a search that moves one without the
        // other is noticed.
        auto record = [&] {
            seen.push_back(Selected(dlg.m_templateList));
            previews.push_back(TreeText(dlg.m_preview, TVI_ROOT));
        };
        // Nothing selected: find next starts at the second item, so "a"
        // (only the first item) is not found; find previous starts at the
        // second-to-last item.
        dlg.m_strSearch = "a";
        press(IDC_FIND_NEXT);
        record(); // -1
        dlg.m_strSearch = "o";
        // Starts at row 3, which begins with "o" already; row 4 would fit too but lies behind the
        // start.
        press(IDC_FIND_PREVIOUS);
        record(); // 3 Orders.xml
        // Goes on from the selected row 3, so the next fit is row 4. The case of "Orders" and
        // "orders2" makes no difference.
        press(IDC_FIND_NEXT);
        record(); // 4 orders2.xml
        dlg.SetDlgItemText(IDC_SEARCH_TEXT, "b");
        Notify(dlg, IDC_SEARCH_TEXT, EN_CHANGE);
        record(); // 1 Billing.xml
        press(IDC_FIND_NEXT);
        // The file cannot be read, yet the tree is emptied, so Billing's "Ledger" does not linger.
        record(); // 2 broken.xml: an empty preview
        press(IDC_FIND_PREVIOUS);
        record(); // 1
        // Clearing the search text selects and shows the first template.
        dlg.SetDlgItemText(IDC_SEARCH_TEXT, "");
        Notify(dlg, IDC_SEARCH_TEXT, EN_CHANGE);
        record(); // 0 alpha.xml
        // The arrow keys show the template above or below the selected one.
        NMLVKEYDOWN key{};
        key.hdr.idFrom = IDC_TEMPLATE_LIST;
        key.hdr.code = LVN_KEYDOWN;
        key.hdr.hwndFrom = dlg.m_templateList.GetSafeHwnd();
        key.wVKey = VK_DOWN;
        // The notice is sent without a real key press, so the selection stays on row 0. Down
        // therefore shows row 1, and Up afterwards gives max(0 - 1, 0) = 0, which is alpha again.
        dlg.SendMessage(WM_NOTIFY, IDC_TEMPLATE_LIST, reinterpret_cast<LPARAM>(&key));
        previews.push_back(TreeText(dlg.m_preview, TVI_ROOT)); // Billing's
        key.wVKey = VK_UP;
        dlg.SendMessage(WM_NOTIFY, IDC_TEMPLATE_LIST, reinterpret_cast<LPARAM>(&key));
        previews.push_back(TreeText(dlg.m_preview, TVI_ROOT)); // alpha's
    });
    CNewConnector dlg(false, "", nullptr, &m_host);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<int>{-1, 3, 4, 1, 2, 1, 0}));
    // Nine previews against seven selections: the two arrow keys add a preview but no row.
    EXPECT_EQ(previews, (std::vector<std::string>{"", "Host,Port,Credentials(User,Password)", "Ledger", "Ledger", "",
                                                  "Ledger", "AlphaSetting", "Ledger", "AlphaSetting"}));
}

// Every refusal keeps the dialog open with its input.
TEST_F(NewConnectorTest, RefusalsAtOk)
{
    // Makes sure the validator really refuses this name; otherwise the "invalid name" row below
    // would prove nothing.
    ASSERT_EQ(CUtilFunc::ValidateName(QVOBJ_CONNECTOR, "Bad Name", 0), 0);
    // One refusal for each row: the input is chosen so that the checks before the expected one
    // pass. A templateItem of -1 leaves the list without a selection, and doubleClick sends the OK
    // through the list instead of the button.
    struct Case {
        const char* name;
        const char* connectorName;
        bool projectMode;
        int templateItem;
        bool doubleClick;
        std::function<void(const MessageBoxRequest&)> check;
    };
    // The checks hold this string by reference, so it has to outlive the table.
    const CString strEmpty = connwright::ConnwrightDialogString(IDS_NO_CONNECTOR_NAME);
    const std::vector<Case> cases = {
        {"empty name", "", false, 3, false, [&](const MessageBoxRequest& box) { EXPECT_EQ(box.text, strEmpty); }},
        {"empty name, double click", "", false, 3, true,
         [&](const MessageBoxRequest& box) { EXPECT_EQ(box.text, strEmpty); }},
        {"open outside a project", "payments", false, 3, false,
         [](const MessageBoxRequest& box) { EXPECT_NE(box.text.Find("payments"), -1); }},
        {"open in the project", "PAYMENTS", true, 3, false,
         [](const MessageBoxRequest& box) { EXPECT_NE(box.text.Find("PAYMENTS"), -1); }},
        {"invalid name", "Bad Name", false, 3, false, [](const MessageBoxRequest&) {}},
        {"no template", "Fresh", false, -1, false,
         [](const MessageBoxRequest& box) {
             EXPECT_EQ(box.caption, connwright::ConnwrightDialogString(IDS_NOTHING_CHOSEN_CAPTION));
             EXPECT_NE(box.type & MB_ICONERROR, 0u);
         }},
    };
    // The open connector is matched in any letter case, so "payments" and "PAYMENTS" both meet it.
    // Broker 0 is the entry the dialog preselects, which the row outside a project relies on.
    m_host.m_openName = "Payments";
    m_host.m_openProject = "Shop";
    m_host.m_nOpenBroker = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A script of its own for each row keeps the count of boxes to that row.
        CModalScript script;
        const std::string strName = c.connectorName;
        CString typed;
        script.NextDialog().SetText(IDC_CONNECTOR_NAME, strName.c_str()).Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CNewConnector&>(wnd);
            if (c.templateItem >= 0)
                connwright::SelectOnlyListItem(dlg.m_templateList, c.templateItem);
            if (c.doubleClick) {
                NMITEMACTIVATE click{};
                click.hdr.idFrom = IDC_TEMPLATE_LIST;
                click.hdr.code = NM_DBLCLK;
                click.hdr.hwndFrom = dlg.m_templateList.GetSafeHwnd();
                // The handler does not look at iItem; the row selected above is what OnOK finds.
                click.iItem = c.templateItem;
                dlg.SendMessage(WM_NOTIFY, IDC_TEMPLATE_LIST, reinterpret_cast<LPARAM>(&click));
            } else {
                Notify(dlg, IDOK, BN_CLICKED);
            }
            // Read after the refusal while the dialog is still open, to show that the input was
            // kept.
            dlg.GetDlgItemText(IDC_CONNECTOR_NAME, typed);
        });
        CNewConnector dlg(c.projectMode, "Shop", nullptr, &m_host);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(typed, strName.c_str());
        const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
        // Exactly one box: none would mean a silent refusal, two that OnOK went on after the
        // first.
        ASSERT_EQ(boxes.size(), 1u);
        c.check(boxes[0]);
        // The path is assigned after the last check, so no refused row may leave one.
        EXPECT_TRUE(dlg.m_strTemplatePath.IsEmpty());
    }
}

TEST_F(NewConnectorTest, TheNameTakesAtMostEightyCharacters)
{
    CString typed;
    m_script.NextDialog().SetText(IDC_CONNECTOR_NAME, std::string(81, 'A').c_str()).Do([&](CWnd& wnd) {
        wnd.GetDlgItemText(IDC_CONNECTOR_NAME, typed);
    });
    CNewConnector dlg(false, "", nullptr, &m_host);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // No OK is needed for this: the control itself cuts the 81 characters to 80, before the check
    // at OK could refuse them.
    EXPECT_EQ(typed.GetLength(), 80);
}

} // namespace
