// The toolbar customisation sheet on a frame with two toolbars from the
// manager: the toolbars page shows and hides the bars at once and Cancel
// puts them back; the commands page lists its button groups with the
// commands' pictures and texts, and the menu group the frame's menus.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cimagelist.h>
#include <afx/cmodalscript.h>
#include <toolkit/secframewnd.h>
#include <toolkit/sectoolbarmanager.h>
#include <toolkit/sectoolbarsheet.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr UINT kFirstBar = 0xE800;
constexpr UINT kSecondBar = 0xE805;

const UINT kFirstButtons[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER};
const UINT kSecondButtons[] = {ID_TOOL_DRAW};

class CSheetFrame : public SECFrameWnd {
public:
    CSheetFrame() { m_pControlBarManager = new SECToolBarManager(this); }
    ~CSheetFrame() override { delete m_pControlBarManager; }

    BOOL Build()
    {
        if (!LoadFrame(IDR_MAINFRAME))
            return FALSE;
        EnableDocking(CBRS_ALIGN_ANY);
        SECToolBarManager* pManager = m_pControlBarManager;
        pManager->LoadToolBarResource(IDR_TOOLS);
        if (!pManager->DefineDefaultToolBar(kFirstBar, "Standard", 3, kFirstButtons) ||
            !pManager->DefineDefaultToolBar(kSecondBar, "Drawing", 1, kSecondButtons, CBRS_ALIGN_ANY,
                                            AFX_IDW_DOCKBAR_TOP, kFirstBar, TRUE, FALSE))
            return FALSE;
        ShowWindow(SW_SHOW);
        QApplication::processEvents();
        return TRUE;
    }
    SECToolBarManager* Manager() const { return static_cast<SECToolBarManager*>(m_pControlBarManager); }
    bool Shown(UINT nID)
    {
        CControlBar* pBar = GetControlBar(nID);
        return pBar != nullptr && !pBar->GetDockWidget()->isHidden();
    }
};

struct FrameDeleter {
    void operator()(CSheetFrame* pFrame) const { pFrame->DestroyWindow(); }
};

std::unique_ptr<CSheetFrame, FrameDeleter> MakeFrame()
{
    // The frame deletes itself when its window goes.
    std::unique_ptr<CSheetFrame, FrameDeleter> pFrame(new CSheetFrame);
    if (!pFrame->Build())
        return nullptr;
    return pFrame;
}

void ClickCheck(CWnd& page, UINT nID, bool bChecked)
{
    page.CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(nID))->GetSafeHwnd()));
}

TEST(ToolBarSheet, ToolbarsPageShowsAndHidesTheBarsAtOnceAndCancelPutsThemBack)
{
    auto pFrame = MakeFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->Shown(kFirstBar));
    ASSERT_FALSE(pFrame->Shown(kSecondBar));

    for (const UINT nButton : {UINT(IDCANCEL), UINT(IDOK)}) {
        SCOPED_TRACE(nButton == IDOK ? "OK" : "Cancel");
        SECToolBarSheet sheet(IDS_TOOLBAR_SHEET, pFrame.get());
        SECToolBarsPage bars;
        bars.SetManager(pFrame->Manager());
        sheet.AddPage(&bars);
        CModalScript script;
        CString strCaption;
        CString strTitles[2];
        int nChecks[2] = {-1, -1};
        bool bShownDuring[2] = {};
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                wnd.GetWindowText(strCaption);
                for (int i = 0; i < 2; ++i) {
                    bars.GetDlgItemText(SEC_IDC_TOOLBAR_FIRST + i, strTitles[i]);
                    nChecks[i] = static_cast<int>(bars.IsDlgButtonChecked(SEC_IDC_TOOLBAR_FIRST + i));
                }
                ClickCheck(bars, SEC_IDC_TOOLBAR_FIRST, false);
                ClickCheck(bars, SEC_IDC_TOOLBAR_FIRST + 1, true);
                bShownDuring[0] = pFrame->Shown(kFirstBar);
                bShownDuring[1] = pFrame->Shown(kSecondBar);
            })
            .Press(static_cast<int>(nButton));
        EXPECT_EQ(sheet.DoModal(), static_cast<INT_PTR>(nButton));
        EXPECT_EQ(strCaption, "Customize Toolbars");
        EXPECT_EQ(strTitles[0], "Standard");
        EXPECT_EQ(strTitles[1], "Drawing");
        EXPECT_EQ(nChecks[0], BST_CHECKED);
        EXPECT_EQ(nChecks[1], BST_UNCHECKED);
        EXPECT_FALSE(bShownDuring[0]);
        EXPECT_TRUE(bShownDuring[1]);
        // Cancel: as before the sheet; OK: as the check boxes left them.
        EXPECT_EQ(pFrame->Shown(kFirstBar), nButton == IDCANCEL);
        EXPECT_EQ(pFrame->Shown(kSecondBar), nButton == IDOK);
    }
}

struct ListedButton {
    CString strText;
    int nImage;
    DWORD_PTR nId;
};

std::vector<ListedButton> ListedButtons(CWnd& page)
{
    std::vector<ListedButton> rows;
    auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(SEC_IDC_CMD_BUTTONS));
    for (int i = 0; pList != nullptr && i < pList->GetItemCount(); ++i) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        pList->GetItem(&item);
        rows.push_back({pList->GetItemText(i, 0), item.iImage, pList->GetItemData(i)});
    }
    return rows;
}

TEST(ToolBarSheet, CommandsPageListsButtonGroupsWithPicturesAndTheMenuGroup)
{
    auto pFrame = MakeFrame();
    ASSERT_NE(pFrame, nullptr);
    // Separators are left out; a command no TOOLBAR resource lists has no picture.
    const UINT buttons[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER, ID_TOOL_DRAW, ID_EDIT_THING};
    SECToolBarSheet sheet(IDS_TOOLBAR_SHEET, pFrame.get());
    SECToolBarsPage bars;
    bars.SetManager(pFrame->Manager());
    SECToolBarCmdPage commands(SEC_IDD_TOOLBAR_CMDPAGE, IDS_CMDPAGE_CAPTION);
    commands.SetManager(pFrame->Manager());
    commands.DefineBtnGroup("All buttons", static_cast<int>(std::size(buttons)), buttons);
    commands.DefineMenuGroup("Menus");
    sheet.AddPage(&bars);
    sheet.AddPage(&commands);
    EXPECT_EQ(commands.GetCaption(), "Buttons");

    std::vector<CString> groups;
    std::vector<ListedButton> buttonRows;
    std::vector<ListedButton> menuRows;
    int nPictures = 0;
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            static_cast<CPropertySheet&>(wnd).SetActivePage(1);
            auto* pGroups = static_cast<CListBox*>(commands.GetDlgItem(SEC_IDC_CMD_GROUPS));
            ASSERT_NE(pGroups, nullptr);
            for (int i = 0; i < pGroups->GetCount(); ++i) {
                CString strGroup;
                pGroups->GetText(i, strGroup);
                groups.push_back(strGroup);
            }
            EXPECT_EQ(pGroups->GetCurSel(), 0);
            buttonRows = ListedButtons(commands);
            auto* pList = static_cast<CListCtrl*>(commands.GetDlgItem(SEC_IDC_CMD_BUTTONS));
            if (CImageList* pImages = pList->GetImageList(LVSIL_SMALL))
                nPictures = pImages->GetImageCount();
            wnd.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "toolbarsheet.png"));
            pGroups->SetCurSel(1);
            commands.SendMessage(WM_COMMAND, MAKEWPARAM(SEC_IDC_CMD_GROUPS, LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(pGroups->GetSafeHwnd()));
            menuRows = ListedButtons(commands);
        })
        .Press(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);

    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], "All buttons");
    EXPECT_EQ(groups[1], "Menus");
    EXPECT_EQ(nPictures, 3); // the three images of IDR_TOOLS
    // The tip line of a command's string, else its number; the picture of
    // its place in the TOOLBAR resource.
    const struct {
        const char* pszText;
        int nImage;
        UINT nId;
    } expected[] = {
        {"32771", 0, ID_FILE_HELLO},
        {"32773", 1, ID_VIEW_OTHER},
        {"Draw", 2, ID_TOOL_DRAW},
        {"32772", -1, ID_EDIT_THING},
    };
    ASSERT_EQ(buttonRows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(buttonRows[i].strText, expected[i].pszText) << i;
        EXPECT_EQ(buttonRows[i].nImage, expected[i].nImage) << i;
        EXPECT_EQ(buttonRows[i].nId, expected[i].nId) << i;
    }
    ASSERT_EQ(menuRows.size(), 2u);
    EXPECT_EQ(menuRows[0].strText, "File");
    EXPECT_EQ(menuRows[1].strText, "Edit");
}

} // namespace
