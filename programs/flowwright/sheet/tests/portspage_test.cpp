// The ports page: its buttons without a server (messages 33635, 33636) and
// with the stand-in console (a row added, the sheet's refresh asked for),
// saving with and without the server's check, and the layout.
#include "portstest_p.h"

#include <flowwrightsheet/ctmplproppagegeneral.h>
#include <flowwrightsheet/ctmplproppageports.h>

#include "flowwrightsheetres.h"

#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gridkit/cgridrange.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using flowwright::CTmplPropPagePorts;
using flowwright::CTrigPorts;

namespace flowwrighttest {
namespace {

// Drives a live ports page, a child of a popup frame, through button messages and direct grid
// calls, then checks the grid, the template document held by the recording host and the message
// boxes caught by CModalScript. The Base parameter supplies host and sheet: with SheetPagesTest
// the host has no server, with SheetPagesConsoleTest it has a connected one. TransferData(false)
// fills the grid from the document and TransferData(true) writes it back, so an edit shows in the
// document only after a save that succeeds. Grid rows count from 1 but CTrigPorts from 0: grid row
// 2 is port 1, Buyer.
template <class Base> class PortsPageBase : public Base {
protected:
    void SetUp() override
    {
        // Has to run first: it makes the host and loads the template that TransferData(false)
        // reads below.
        Base::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Template Definitions", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     CRect(0, 0, 560, 360), nullptr, 0));
        // m_sheet comes from a base class that depends on the template parameter, so it is found
        // only through this->.
        m_page.SetSheet(&this->m_sheet);
        ASSERT_TRUE(m_page.Create(IDD_TMPL_PORTS, &m_frame));
        m_page.ShowWindow(SW_SHOW);
        m_page.MoveWindow(0, 0, 560, 360);
        ASSERT_TRUE(m_page.TransferData(false));
    }
    void TearDown() override
    {
        // Destroying the frame takes the child page with it while the host still exists;
        // Base::TearDown then deletes the host and ends the XML platform.
        m_frame.DestroyWindow();
        Base::TearDown();
    }

    void Click(int nId)
    {
        // SendMessage returns only once the page has handled the click, so a test can check the
        // result on its next line.
        m_page.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_page.GetDlgItem(nId)->GetSafeHwnd()));
    }
    // Counts the ports in the template document, not the grid's rows, so it shows what a save
    // really wrote.
    int PortCount()
    {
        CTrigPorts ports;
        this->m_pHost->m_dom.ReadPorts(ports);
        return ports.GetCount();
    }
    CRect ChildRect(int nId)
    {
        // GetWindowRect gives screen coordinates; they are turned into the page's own so that they
        // compare with the size given to MoveWindow.
        CRect rect;
        m_page.GetDlgItem(nId)->GetWindowRect(&rect);
        m_page.ScreenToClient(&rect);
        return rect;
    }

    CWnd m_frame;
    CTmplPropPagePorts m_page;
};

using PortsPage = PortsPageBase<SheetPagesTest>;
using PortsPageConsole = PortsPageBase<SheetPagesConsoleTest>;

TEST_F(PortsPage, WithoutAServerAddAndRefreshAreRefused)
{
    ASSERT_EQ(m_page.GetGrid().GetRowCount(), 2u);
    CModalScript script;
    Click(IDC_PORT_ADD);
    Click(IDC_PORT_REFRESH);
    EXPECT_EQ(BoxTexts(script),
              (std::vector<std::string>{SheetText(IDS_PORTS_ADD_NO_SERVER), SheetText(IDS_PORTS_REFRESH_NO_SERVER)}));
    // A refused Add leaves the rows alone, and a refused Refresh never gets as far as the sheet.
    EXPECT_EQ(m_page.GetGrid().GetRowCount(), 2u);
    EXPECT_TRUE(m_sheet.m_refreshes.empty());
    // Delete needs no server.
    m_page.GetGrid().SelectRange(CGridRange().SetRows(1));
    // Row 1 is Source, so Buyer is the port left to be saved.
    Click(IDC_PORT_DELETE);
    EXPECT_EQ(m_page.GetGrid().GetRowCount(), 1u);
    EXPECT_TRUE(m_sheet.m_bModified);
    // Saving without a server skips the check.
    EXPECT_TRUE(m_page.TransferData(true));
    EXPECT_EQ(PortCount(), 1);
    // Still the two refusals from above: neither the deletion nor the save showed a box.
    EXPECT_EQ(script.GetBoxes().size(), 2u);
}

TEST_F(PortsPage, ADuplicatePortIsRefusedOnSave)
{
    // Column 1 is the port's name: Buyer in row 2 becomes a second Source.
    m_page.GetGrid().SetValueRange(CGridRange(2, 1), "Source");
    CModalScript script;
    EXPECT_FALSE(m_page.TransferData(true));
    EXPECT_EQ(BoxTexts(script), std::vector<std::string>{SheetMessage(IDS_PORTS_NAME_TWICE, {"Source"})});
    EXPECT_EQ(PortCount(), 2);
}

TEST_F(PortsPage, TheLayoutFollowsThePagesSize)
{
    m_page.MoveWindow(0, 0, 700, 450);
    const CRect group = ChildRect(IDC_PORTS_GROUP);
    // The group's left edge serves as the margin for the other sides too: were it 7, the group
    // would have to end at 693 across and 443 down.
    const int m = group.left;
    EXPECT_EQ(group.right, 700 - m);
    EXPECT_EQ(group.bottom, 450 - m);
    const CRect grid = ChildRect(IDC_PORTS_GRID);
    const CRect add = ChildRect(IDC_PORT_ADD);
    const CRect del = ChildRect(IDC_PORT_DELETE);
    const CRect refresh = ChildRect(IDC_PORT_REFRESH);
    EXPECT_EQ(grid.left, group.left + 10);
    EXPECT_EQ(grid.right, group.right - 10);
    EXPECT_EQ(grid.top, group.top + 20);
    // The buttons end 10 above the group's bottom and the grid stops 10 above the buttons. With
    // buttons 23 high, the grid ends 43 above the group's bottom.
    EXPECT_EQ(grid.bottom, group.bottom - 20 - del.Height());
    // 350 is half the page's width of 700; one pixel is allowed for rounding when the button's
    // width is odd.
    EXPECT_LE(std::abs(del.CenterPoint().x - 350), 1);
    for (const CRect& button : {add, del, refresh})
        EXPECT_EQ(button.bottom, group.bottom - 10);
    EXPECT_LT(add.right, del.left);
    EXPECT_LT(del.right, refresh.left);
    // The frame still has its size from SetUp, and SavePicture draws the top-level window, so the
    // frame grows to the page's size first.
    m_frame.MoveWindow(0, 0, 700, 450);
    EXPECT_TRUE(SavePicture(m_frame, "flowwright-ports-page"));
}

TEST_F(PortsPage, OnActivationThePagesMakeTheViewsFrameTheHelpWindow)
{
    // frame > view > sheet > page, as the template definition shows them.
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "View", WS_CHILD, CRect(0, 0, 300, 200), &frame, 1));
    CWnd sheet;
    ASSERT_TRUE(sheet.Create(nullptr, "Sheet", WS_CHILD, CRect(0, 0, 300, 200), &view, 2));
    CTmplPropPagePorts ports;
    ASSERT_TRUE(ports.Create(IDD_TMPL_PORTS, &sheet));
    flowwright::CTmplPropPageGeneral general;
    ASSERT_TRUE(general.Create(IDD_TMPL_GENERAL, &sheet));
    // Each activation adds one window and one context number to the host's lists, so the order of
    // these two calls fixes the order expected below. The window passed on is the frame, three
    // levels above the page, not the sheet or the view.
    EXPECT_TRUE(ports.OnSetActive());
    EXPECT_TRUE(general.OnSetActive());
    EXPECT_EQ(m_pHost->m_helpWindows, (std::vector<CWnd*>{&frame, &frame}));
    EXPECT_EQ(m_pHost->m_helpIds, (std::vector<DWORD>{60039, 60037}));
    // Takes the view, the sheet and both pages down while their C++ objects are still in scope.
    frame.DestroyWindow();
}

TEST_F(PortsPageConsole, WithTheServerAddAppendsARowAndRefreshAsksTheSheet)
{
    CModalScript script;
    Click(IDC_PORT_ADD);
    EXPECT_EQ(m_page.GetGrid().GetRowCount(), 3u);
    Click(IDC_PORT_REFRESH);
    // The one entry is the show-errors flag, true for a refresh the user asks for. The recording
    // sheet only notes the call and reports success.
    EXPECT_EQ(m_sheet.m_refreshes, std::vector<bool>{true});
    EXPECT_TRUE(script.GetBoxes().empty());
    // The new row named and typed: saved with the others.
    m_page.GetGrid().SetValueRange(CGridRange(3, 1), "Extra");
    // The type typed as the user does brings its verbs.
    ASSERT_TRUE(m_page.GetGrid().SetCurrentCell(3, 2));
    ASSERT_TRUE(m_page.GetGrid().StartEditing());
    m_page.GetGrid().SetEditText("Customer");
    ASSERT_TRUE(m_page.GetGrid().EndEditing());
    EXPECT_TRUE(m_page.TransferData(true));
    EXPECT_EQ(PortCount(), 3);
}

TEST_F(PortsPageConsole, SavingChecksThePortsAgainstTheServerFirst)
{
    // The check fails (an unknown type kept): nothing is written.
    m_page.GetGrid().SetValueRange(CGridRange(2, 2), "Gone");
    {
        CModalScript script;
        // Queued before the save, because the question comes up inside TransferData.
        script.Answer(IDNO);
        EXPECT_FALSE(m_page.TransferData(true));
        EXPECT_EQ(BoxTexts(script).size(), 2u) << "the question and Source's report, no outcome";
    }
    CTrigPorts before;
    m_pHost->m_dom.ReadPorts(before);
    // Port 1 is Buyer, whose type was overwritten in the grid only.
    EXPECT_EQ(before.GetPortType(1), "Customer");

    // The check passes: the refreshed ports are written.
    ASSERT_TRUE(m_page.TransferData(false));
    CModalScript script;
    EXPECT_TRUE(m_page.TransferData(true));
    CTrigPorts ports;
    m_pHost->m_dom.ReadPorts(ports);
    ASSERT_EQ(ports.GetCount(), 2);
    CStringList verbs;
    ports.GetPortVerbs(0, verbs);
    std::string text;
    for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;)
        text += std::string(verbs.GetNext(pos).GetString()) + ",";
    // Source was stored with Create, Delete and Update. The server's Order has no Delete, so that
    // goes, and Retrieve, which it has in addition, follows the verbs that were kept.
    EXPECT_EQ(text, "Create,Update,Retrieve,");
    EXPECT_TRUE(SavePicture(m_frame, "flowwright-ports-page-checked"));
}

} // namespace
} // namespace flowwrighttest
