// The canvas view against the stand-in console (project "Canvas": Customer
// with Id and Name, Order with Id, Name and Total): its windows made from
// the map's variables, the links drawn between their rows, the map read
// again, and business objects dropped as repository-object records.
#include "../../doc/tests/testhost_p.h"

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightcanvas/cpsnewmapwizard.h>
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjdestwnd.h>
#include <mapwrightui/cbusobjsrcwnd.h>

#include <testsupport/consoletest.h>

#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <afx/cdragscript.h>
#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "canvasres.h"

using namespace mapwright;

namespace {

// The tests run no activity editor session, whose code fragments a save
// stores first: saving goes on as in the program's eager save mode.
class CCanvasTestHost : public mapwrighttest::CTestHost {
public:
    bool IsEagerSaveMode() override { return true; }
};

// Gives each test a new document with an open map "M1" and a canvas view in a visible parent
// window of 1000 by 400. The host, and the server in it, is shared by the whole suite, so whatever
// a test changes there lasts until it is set back.
class CanvasViewTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleTest::SetUpTestSuite();
        // A failed assertion leaves this function at once, so the host is not created without the
        // resource DLL.
        ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0);
        s_host = new CCanvasTestHost;
    }
    static void TearDownTestSuite()
    {
        // Taken down in the reverse order of the setup: the host goes before the base class cleans
        // up.
        delete s_host;
        s_host = nullptr;
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // Set for each test anew because the server outlives them, and the large map test switches
        // it to "Speed".
        s_host->m_server.SetSysdeskProject("Canvas");
        m_doc = std::make_unique<CMapwrightDoc>();
        // An MFC document deletes itself when its last view goes. Here the unique_ptr owns it, so
        // that has to be off, or RemoveView in TearDown would be followed by a second delete.
        m_doc->m_bAutoDelete = FALSE;
        m_doc->m_mapDocument.CreateNew("M1");
        ASSERT_TRUE(m_doc->ReadModel());
        // The map is created directly in the document's model, so the state that marks it as open
        // and belonging to the project is filled in by hand.
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = ORIGIN_PROJECT;
        m_doc->m_strProjectName = "Canvas";
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 400, nullptr, nullptr));
        m_pView = new CDiagView; // deletes itself with its window
        ASSERT_TRUE(m_pView->Create(nullptr, "canvas", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 400), &m_parent, 1001,
                                    nullptr));
        // The view needs its document before OnInitialUpdate, which by MFC's rules makes the first
        // update from it.
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
    }
    // The view leaves the document while both still exist. Destroying the parent then destroys the
    // view's window, and with it the view object, and the document goes last.
    void TearDown() override
    {
        m_doc->RemoveView(m_pView);
        m_parent.DestroyWindow();
        m_doc.reset();
    }
    // Uses one name for both the variable and its business object type, so the tests can write
    // paths such as "Customer.Name" without looking the variable's name up.
    void AddVariable(CBusObjBase* pVariable, const char* pszName, RECT rect)
    {
        pVariable->m_strVarName = pszName;
        pVariable->m_strBOType = pszName;
        pVariable->m_rect = rect;
        m_doc->m_busObjs.Add(pVariable);
        m_doc->SetBusObj(pVariable);
    }
    // Links two attributes by a copy operation. A failed ASSERT leaves just this helper, not the
    // calling test, so the test's own checks have to notice a missing copy.
    void AddCopy(const char* pszSource, const char* pszDest)
    {
        auto* pCopy = new COperationCopy;
        m_doc->InitNewOperation(pCopy);
        COperationBase::BOAttrPath path;
        ASSERT_TRUE(m_doc->MakeAttrPath(pszSource, path));
        pCopy->m_sources.Add(path);
        ASSERT_TRUE(m_doc->MakeAttrPath(pszDest, pCopy->m_destination));
        ASSERT_TRUE(m_doc->AddOperation(pCopy));
    }
    // The window's left and right edges in the view's client coordinates.
    CRect WindowRect(const char* pszVariable)
    {
        CRect rect;
        // GetWindowRect answers in screen coordinates, whereas the link points are in the view's,
        // hence the conversion after it. The window must exist, as the pointer is used unchecked.
        m_pView->GetBusObjWnd(pszVariable)->GetWindowRect(&rect);
        m_pView->ScreenToClient(&rect);
        return rect;
    }
    // Tells the views that the map is loaded, lets Qt work off its waiting events and then
    // refreshes the links of both windows. It suits only maps that have the variables "Customer"
    // and "Order".
    void Loaded()
    {
        m_doc->UpdateViews(nullptr, HINT_MAP_LOADED);
        QApplication::processEvents();
        m_pView->RefreshWindowLinks(m_pView->GetBusObjWnd("Customer"));
        m_pView->RefreshWindowLinks(m_pView->GetBusObjWnd("Order"));
    }
    // A repository-object record of the size, kind and name.
    static HGLOBAL Record(std::size_t nSize, UINT nType, const char* pszName, std::size_t nNameLength)
    {
        // The memory starts zeroed, so bytes not written below read as zero. The caller owns the
        // handle and frees it after the drop.
        HGLOBAL hRecord = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
        auto* pBytes = static_cast<unsigned char*>(GlobalLock(hRecord));
        const UINT nProducer = 5;
        std::memcpy(pBytes, &nProducer, sizeof(nProducer));
        std::memset(pBytes + 4, 0xAB, 4); // another program's address: never read
        // The copy is cut to the space behind offset 72: a record of 200 bytes takes at most 128.
        // nSize must be at least 72, since the unsigned subtraction would wrap below that, and
        // pszName must have the copied number of bytes to read.
        std::memcpy(pBytes + 72, pszName, std::min<std::size_t>(nNameLength, nSize - 72));
        // The kind takes four bytes from offset 328, so a record shorter than 332 goes without
        // one.
        if (nSize >= 332)
            std::memcpy(pBytes + 328, &nType, sizeof(nType));
        GlobalUnlock(hRecord);
        return hRecord;
    }

    static inline mapwrighttest::CTestHost* s_host = nullptr;
    std::unique_ptr<CMapwrightDoc> m_doc;
    CWnd m_parent;
    CDiagView* m_pView = nullptr;
    CModalScript m_boxes;
};

// Customer's rectangle ends at x 310 and Order's begins at 600, so the spans lie apart and Layout
// joins the facing edges. The second half writes the map and reads it back to see that the link is
// neither lost nor doubled.
TEST_F(CanvasViewTest, ACopyIsAStraightLinkFromTheSourcesRightEdgeToTheDestinationsLeftEdgeAndStaysAfterReading)
{
    AddVariable(new CBusObjIn, "Customer", {10, 40, 310, 300});
    AddVariable(new CBusObjOut, "Order", {600, 40, 900, 300});
    AddCopy("Customer.Name", "Order.Name");
    Loaded();
    ASSERT_EQ(m_pView->GetBusObjWndCount(), 2);
    const int nLink = m_pView->FindLink("Customer.Name", "Order.Name");
    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    // The row range serves just the failure message below, where it helps to tell a row scrolled
    // out of view from a missing operation.
    const bool bRange = m_pView->GetVisibleRowRange(m_pView->GetBusObjWnd("Order"), nFirst, nLast);
    ASSERT_GE(nLink, 0) << m_pView->GetAnchorCount() << " anchors; rows " << bRange << " " << nFirst << "-" << nLast
                        << " of " << m_pView->GetBusObjWnd("Order")->GetRowCount() << " "
                        << m_pView->GetBusObjWnd("Order")->GetRowValue(4).GetString();
    m_pView->GetWidget()->repaint();
    // The picture is there for a person to look at; no check reads it.
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-canvas.png"));
    CMapFlow* pLink = m_pView->GetLink(nLink);
    ASSERT_EQ(pLink->Layout(), CMapFlow::Shape::Straight);
    CPoint first;
    CPoint second;
    bool bStraight = false;
    // True only because Layout has run on this link and found a drawable shape.
    ASSERT_TRUE(pLink->GetGeometry(first, second, bStraight));
    EXPECT_TRUE(bStraight);
    EXPECT_EQ(first.x, WindowRect("Customer").right);
    EXPECT_EQ(second.x, WindowRect("Order").left);
    // The link leaves at the height of the source row's anchor, not at the middle of the window.
    EXPECT_EQ(first.y, m_pView->GetAnchor("Customer.Name")->m_ptRight.y);

    // Written into the map and read again: the same link.
    m_doc->WriteModel(false);
    ASSERT_TRUE(m_doc->ReadModel());
    Loaded();
    EXPECT_GE(m_pView->FindLink("Customer.Name", "Order.Name"), 0);
    // Exactly one link: reading again has to replace the old one instead of adding to it.
    EXPECT_EQ(m_pView->GetLinkCount(), 1);
}

// A map loaded while the canvas sits on a tab not shown yet (no width): the
// windows without a stored place still go sources left, destinations right
// of them, never one over the other.
TEST_F(CanvasViewTest, WindowsWithoutAStoredPlaceDoNotOverlapWhenTheCanvasHasNoWidthYet)
{
    // Takes the canvas to zero size before any business object window exists, so placing the
    // windows cannot lean on the canvas's width.
    m_pView->MoveWindow(0, 0, 0, 0);
    // A left and top of -1 is how these variables say that they have no stored place; 300 and 320
    // differ so that the two windows are not interchangeable.
    AddVariable(new CBusObjIn, "Customer", {-1, -1, 300, 260});
    AddVariable(new CBusObjOut, "Order", {-1, -1, 320, 260});
    // Loaded, and then the windows made again when the connection comes
    // (a map opened before the program is connected).
    for (const LPARAM lHint : {HINT_MAP_LOADED, HINT_CONNECTED}) {
        m_doc->UpdateViews(nullptr, lHint);
        QApplication::processEvents();
        // Still two after the second hint, so making the windows again must not leave the earlier
        // ones behind.
        ASSERT_EQ(m_pView->GetBusObjWndCount(), 2) << lHint;
        const CRect source = WindowRect("Customer");
        const CRect destination = WindowRect("Order");
        EXPECT_EQ(source.left, 0) << lHint;
        // Strictly greater: the destination has to begin beyond the source's right edge, not on
        // it.
        EXPECT_GT(destination.left, source.right) << lHint;
        EXPECT_EQ(destination.top, source.top) << lHint;
    }
}

// A new map is loaded empty and gets its variables one by one afterwards,
// perhaps while the canvas has no width yet: the destination still goes
// right of the source.
TEST_F(CanvasViewTest, ANewMapsDestinationGoesRightOfItsSourceAlsoWhenTheCanvasHasNoWidthYet)
{
    m_pView->MoveWindow(0, 0, 0, 0);
    // Sent while the map has no variables, so the windows checked below can come only from what
    // follows.
    m_doc->UpdateViews(nullptr, HINT_MAP_LOADED);
    // The source is added first, so its window is already placed when the destination looks for
    // room.
    for (const auto& [pszType, nRole] : {std::pair{"Customer", ROLE_SOURCE}, std::pair{"Order", ROLE_DESTINATION}}) {
        CString strVarName;
        ASSERT_TRUE(m_doc->AddBusObj(pszType, nRole, strVarName, false)) << pszType;
        // The name goes into the notice as AddBusObj filled it in. The lookups further down rely
        // on it being the same as the type's name.
        m_doc->NotifyViews(CHANGE_VARIABLE, NOTICE_ADDED, strVarName);
    }
    QApplication::processEvents();
    ASSERT_EQ(m_pView->GetBusObjWndCount(), 2);
    const CRect source = WindowRect("Customer");
    const CRect destination = WindowRect("Order");
    EXPECT_EQ(source.left, 0);
    EXPECT_GT(destination.left, source.right);
    EXPECT_EQ(destination.top, source.top);
}

// Drops hand-made records on the canvas. Malformed ones must be refused without a message, a good
// one adds a variable whose side depends on the drop point, and an unknown name is refused with a
// message.
TEST_F(CanvasViewTest, RepositoryObjectRecordsAddBusinessObjectsByKindAndSide)
{
    // The server is refreshed first, since the drop at the end has to tell known business objects
    // from unknown ones.
    s_host->m_server.RefreshAll();
    ASSERT_TRUE(s_host->m_server.IsConnected());
    CRect client;
    m_pView->GetClientRect(&client);
    struct Case {
        const char* name;
        std::size_t size;
        UINT type;
        const char* object;
        std::size_t length;
        bool added;
    };
    // Each refused case spoils one property of the good record in the last row: the kind, the size
    // (too small or too large) or the end of the name. In the unended case 256 bytes from offset
    // 72 reach 328, where the kind begins, so no zero byte is left between them.
    const Case cases[] = {
        {"kind 18", 340, 18, "Order", 6, false},
        {"short", 200, 17, "Order", 6, false},
        {"oversized", 8192, 17, "Order", 6, false},
        {"a name without its end", 340, 17, "OrderOrderOrder", 256, false},
        {"a business object", 340, 17, "Order", 6, true},
    };
    for (const Case& c : cases) {
        std::string strName(c.object);
        // Only the unended name is padded: 256 exceeds its 15 letters plus one, so it grows to 256
        // bytes that are all readable and not zero. "Order" with length 6 stays as it is, and its
        // closing zero is copied along.
        if (c.length > strName.size() + 1)
            strName.resize(c.length, 'x');
        HGLOBAL hRecord = Record(c.size, c.type, strName.c_str(), c.length);
        // The point lies 40 to the right of the middle, which makes an accepted record a
        // destination.
        EXPECT_EQ(m_pView->DropBusObjRecord(hRecord, CPoint(client.Width() / 2 + 40, 60), 0, false), c.added) << c.name;
        GlobalFree(hRecord);
    }
    // The refused records, too, must have passed without a message box.
    EXPECT_EQ(m_boxes.GetBoxes().size(), 0u);
    ASSERT_NE(m_doc->GetBusObj("Order"), nullptr);
    EXPECT_NE(dynamic_cast<CBusObjOut*>(m_doc->GetBusObj("Order")), nullptr) << "right of the middle: destination";
    EXPECT_TRUE(m_pView->HasBusObjWnd("Order"));

    // At the middle itself: a source. An unknown business object is named in a message.
    HGLOBAL hCustomer = Record(340, 17, "Customer", 9);
    EXPECT_TRUE(m_pView->DropBusObjRecord(hCustomer, CPoint(client.Width() / 2, 60), 0, false));
    GlobalFree(hCustomer);
    // The cast gives null both for a missing variable and for one of the wrong side, so this one
    // check covers both.
    EXPECT_NE(dynamic_cast<CBusObjIn*>(m_doc->GetBusObj("Customer")), nullptr);
    HGLOBAL hUnknown = Record(340, 17, "Nobody", 7);
    EXPECT_FALSE(m_pView->DropBusObjRecord(hUnknown, CPoint(10, 10), 0, false));
    GlobalFree(hUnknown);
    // Counted over the whole test, so this single box belongs to the unknown name.
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text.GetString()).find("Nobody"), std::string::npos);
}

// The point in the middle of a grid cell, in the grid window's client coordinates.
CPoint GridCellPoint(CBusObjWnd& grid, const char* pszId, ROWCOL nCol)
{
    const long nRow = grid.FindRowByValue(pszId);
    // Row 0 is the header, so a found row is greater than zero. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_GT(nRow, 0) << pszId;
    const CRect rect = grid.CalcRectFromRowCol(static_cast<ROWCOL>(nRow), nCol);
    QWidget* pTable = grid.GetGridWidget();
    // The cell's rectangle is relative to the table widget, so the table's own offset is added to
    // reach the coordinates of the window around it.
    return CPoint(rect.CenterPoint().x + pTable->x(), rect.CenterPoint().y + pTable->y());
}

void SendWizardButton(CWnd& wizard, UINT nId)
{
    // Imitates a button click: the id goes into the low word and BN_CLICKED into the high word of
    // the first parameter.
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
}

// Goes the whole way a user would: wizard, two grids, a drag with Ctrl held, saving, closing and
// opening again. The link is checked after the drag and once more after the file is read, so both
// making and storing the copy are covered.
TEST_F(CanvasViewTest, TheWizardsMapGetsTwoGridsAndACtrlDragMakesACopyWhoseLinkComesBackAfterReopening)
{
    // Undoes the open map of SetUp so that OnNewMap starts without one.
    m_doc->m_bMapOpen = false;
    s_host->m_newMap = [](NewMapChoices& choices) {
        CPSNewMapWizard wizard(nullptr);
        CModalScript script;
        // Queued before DoModal, which does not return until the wizard closes; the steps run
        // while it is open.
        script.NextDialog().Do([&](CWnd&) {
            CListCtrl& projects = wizard.m_projectPage.m_list;
            // The page has selected its first row by itself, so the other rows are deselected
            // explicitly. OnWizardNext takes the first selected row and would otherwise pick the
            // wrong project.
            for (int i = 0; i < projects.GetItemCount(); ++i)
                projects.SetItemState(i, projects.GetItemText(i, 0) == "Canvas" ? LVIS_SELECTED : 0, LVIS_SELECTED);
            SendWizardButton(wizard, ID_WIZNEXT);
            // The Next before each round has brought up the page the round works on, so its list
            // is filled by then. Rows start unticked, which is why one toggle ticks the wanted
            // row; the Next of the second round opens the name page.
            for (CPPNewMapBo* pPage : {&wizard.m_sourcePage, &wizard.m_destPage}) {
                const char* pszWanted = pPage == &wizard.m_sourcePage ? "Customer" : "Order";
                for (int i = 0; i < pPage->m_list.GetItemCount(); ++i)
                    if (pPage->m_list.GetItemText(i, 1) == pszWanted)
                        pPage->ToggleCheck(i);
                SendWizardButton(wizard, ID_WIZNEXT);
            }
            // The name can be entered only now, as the page's controls do not exist before it is
            // shown.
            wizard.m_namePage.SetDlgItemText(IDC_NEWMAP_NAME, "M1");
            SendWizardButton(wizard, ID_WIZFINISH);
        });
        if (wizard.DoModal() != ID_WIZFINISH)
            return false;
        // The pages' windows are gone by now, but their handlers have copied the choices into
        // these members.
        choices.m_strName = wizard.m_namePage.m_strMapName;
        choices.m_eDirection = wizard.m_namePage.m_direction;
        for (INT_PTR i = 0; i < wizard.m_sourcePage.m_boNames.GetSize(); ++i)
            choices.m_sourceTypes.push_back(wizard.m_sourcePage.m_boNames[i]);
        for (INT_PTR i = 0; i < wizard.m_destPage.m_boNames.GetSize(); ++i)
            choices.m_destinationTypes.push_back(wizard.m_destPage.m_boNames[i]);
        return true;
    };
    m_doc->OnNewMap();
    // The host outlives the test, so the callback is taken out before other tests can meet it.
    s_host->m_newMap = nullptr;
    ASSERT_TRUE(m_doc->IsMapOpen());
    EXPECT_EQ(m_doc->GetMapName(), "M1");
    EXPECT_TRUE(m_doc->IsModified()) << "the direction was chosen";
    ASSERT_EQ(m_pView->GetBusObjWndCount(), 2);
    auto* pSource = dynamic_cast<CBusObjSrcWnd*>(m_pView->GetBusObjWnd("Customer"));
    auto* pDest = dynamic_cast<CBusObjDestWnd*>(m_pView->GetBusObjWnd("Order"));
    ASSERT_NE(pSource, nullptr);
    ASSERT_NE(pDest, nullptr);

    CDragScript drags;
    // The script is set up before the drag starts, because OnDragRowsStart carries the drag out
    // before it returns.
    drags.NextDrag().Over(pDest, GridCellPoint(*pDest, "Order.Name", 1), MK_LBUTTON | MK_CONTROL).Drop();
    const long nNameRow = pSource->FindRowByValue("Customer.Name");
    ASSERT_GT(nNameRow, 0);
    EXPECT_TRUE(pSource->OnDragRowsStart(static_cast<ROWCOL>(nNameRow), 0));
    const COperationBase* pOperation = m_doc->GetOperationByDest("Order.Name");
    ASSERT_NE(pOperation, nullptr);
    // typeid asks for exactly this class; a dynamic_cast would let a derived operation pass too.
    EXPECT_EQ(typeid(*pOperation), typeid(COperationCopy));
    const int nLink = m_pView->FindLink("Customer.Name", "Order.Name");
    ASSERT_GE(nLink, 0);
    ASSERT_EQ(m_pView->GetLink(nLink)->Layout(), CMapFlow::Shape::Straight);
    CPoint first;
    CPoint second;
    bool bStraight = false;
    // Layout in the assertion above has just stored these points.
    m_pView->GetLink(nLink)->GetGeometry(first, second, bStraight);
    EXPECT_EQ(first.x, WindowRect("Customer").right);
    EXPECT_EQ(second.x, WindowRect("Order").left);
    m_pView->GetWidget()->repaint();
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-canvas-newmap.png"));

    // Saved into a file, closed and opened again: the same link.
    const std::string strPath = (std::filesystem::temp_directory_path() / "mapwright-canvas-m1.ztm").string();
    m_doc->m_strFilePath = strPath.c_str();
    const bool bSaved = m_doc->FileSave();
    // Collects message boxes and the host's lines so that a failed save explains itself in the
    // assertion's text.
    std::string strBoxes;
    for (const auto& box : m_boxes.GetBoxes())
        strBoxes += std::string(box.text.GetString()) + " | ";
    for (const auto& line : s_host->m_lines)
        strBoxes += line + " / ";
    ASSERT_TRUE(bSaved) << strBoxes;
    // The map closes; a new document opens the file (the canvas moves over to it).
    m_doc->UpdateViews(nullptr, HINT_MAP_CLOSING);
    // Closing has to clear windows and links before the canvas moves to another document,
    // otherwise the counts after reopening could include old ones.
    EXPECT_EQ(m_pView->GetBusObjWndCount(), 0);
    EXPECT_EQ(m_pView->GetLinkCount(), 0);
    // The view must leave before the assignment below destroys the old document.
    m_doc->RemoveView(m_pView);
    m_doc = std::make_unique<CMapwrightDoc>();
    m_doc->m_bAutoDelete = FALSE;
    m_doc->AddView(m_pView);
    ASSERT_TRUE(m_doc->ImportMapFile(strPath.c_str(), "Canvas"));
    ASSERT_EQ(m_pView->GetBusObjWndCount(), 2);
    const int nReopened = m_pView->FindLink("Customer.Name", "Order.Name");
    ASSERT_GE(nReopened, 0);
    EXPECT_EQ(m_pView->GetLink(nReopened)->Layout(), CMapFlow::Shape::Straight);
    // One copy was made, so one link must come back from the file.
    EXPECT_EQ(m_pView->GetLinkCount(), 1);
    std::filesystem::remove(strPath);
}

// Drags two source rows onto one destination row, which needs a join instead of a copy. The test
// fills in the join's delimiters through the real dialog and checks that they arrive in the
// operation in order, the untouched one included.
TEST_F(CanvasViewTest, CtrlDraggingTwoSourcesOntoOneDestinationOpensTheJoinDialogWhoseDelimitersComeBackWhole)
{
    AddVariable(new CBusObjIn, "Customer", {10, 40, 310, 300});
    AddVariable(new CBusObjOut, "Order", {600, 40, 900, 300});
    Loaded();
    CBusObjWnd* pSource = m_pView->GetBusObjWnd("Customer");
    auto* pDest = dynamic_cast<CBusObjDestWnd*>(m_pView->GetBusObjWnd("Order"));
    ASSERT_NE(pSource, nullptr);
    ASSERT_NE(pDest, nullptr);
    // The second call must add to the selection rather than replace it; the count of 2 below
    // confirms that both rows are selected.
    ASSERT_TRUE(pSource->SelectRowByValue("Customer.Name", true, false));
    ASSERT_TRUE(pSource->SelectRowByValue("Customer.Id", true, true));
    int nRows = 0;
    s_host->m_nDialogResult = IDOK;
    // The host opens the real dialog when the drop asks for one, and the script types into it. The
    // lambda holds references to local variables, so it is removed after the drop.
    s_host->m_editDialog = [&](COperationBase* pOperation) {
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& dialog) {
                // The cast relies on RunOperationDialog choosing CDlgJoin for a join operation.
                CDlgGridJoin& grid = static_cast<CDlgJoin&>(dialog).m_grid;
                nRows = static_cast<int>(grid.GetRowCount());
                // Grid rows count from 1 and the delimiters from 0: row 1 becomes m_delimiters[0]
                // and row 2 becomes m_delimiters[1]. Row 3 is left alone and must come back empty.
                grid.SetValueRange(CGridRange(1, 2), "(");
                grid.SetValueRange(CGridRange(2, 2), ": ");
            })
            .Press(IDOK);
        EXPECT_EQ(RunOperationDialog(pOperation, nullptr), IDOK);
    };
    // The canvas gathers the dragged rows (a Ctrl-drag keeps the rows
    // selected before, in their order) into its record; the grid drops it.
    ASSERT_EQ(m_pView->CollectSelectedAttrs(), 2);
    // Not deleted here: by MFC's rules a data source put on the clipboard has to be on the heap
    // and belongs to the clipboard from then on.
    auto* pData = new COleDataSource;
    pData->CacheGlobalData(GetAttrDragFormat(), m_pView->CreateSelectedAttrsHandle());
    pData->SetClipboard();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    const CPoint onName = GridCellPoint(*pDest, "Order.Name", 2);
    // The grid sees the drag over the cell before the drop, as in a real drag, and has to offer a
    // copy there.
    EXPECT_EQ(pDest->OnGridDragOver(&data, MK_CONTROL, onName), DROPEFFECT_COPY);
    EXPECT_TRUE(pDest->OnGridDrop(&data, DROPEFFECT_COPY, onName));
    s_host->m_editDialog = nullptr;
    auto* pJoin = dynamic_cast<COperationJoin*>(m_doc->GetOperationByDest("Order.Name"));
    ASSERT_NE(pJoin, nullptr);
    EXPECT_EQ(s_host->m_nDialogs, 1);
    // Two sources need three delimiters: before the first, between the two and after the last.
    EXPECT_EQ(nRows, 3);
    ASSERT_EQ(pJoin->m_sources.GetSize(), 2);
    ASSERT_EQ(pJoin->m_delimiters.GetSize(), 3) << "N + 1 delimiters";
    EXPECT_EQ(pJoin->m_delimiters[0], "(");
    EXPECT_EQ(pJoin->m_delimiters[1], ": ");
    EXPECT_EQ(pJoin->m_delimiters[2], "");
    // A join draws a link for each of its sources, all ending at the same destination row.
    EXPECT_GE(m_pView->FindLink("Customer.Id", "Order.Name"), 0);
    EXPECT_GE(m_pView->FindLink("Customer.Name", "Order.Name"), 0);
}

// Opening a large map onto the canvas against opening the same map in a
// document without views: four business objects of 500 attributes, two
// sources and four destinations, 2,000 copies. Reported, not checked: the
// cores the tests share make times vary.
TEST_F(CanvasViewTest, OpeningALargeMapOntoTheCanvasBesideLoadingItAlone)
{
    // Changed in both the server and the document, so that the types and the map's project agree.
    // SetUp puts the server back to "Canvas" for a later test.
    s_host->m_server.SetSysdeskProject("Speed");
    m_doc->m_strProjectName = "Speed";
    // Six variables share four types: T1 is the type of S1 and D3, T2 that of S2 and D4. Variable
    // name and type therefore differ here, which is why AddVariable is not used.
    const struct {
        const char* name;
        const char* type;
        bool source;
        RECT rect;
    } variables[] = {
        {"S1", "T1", true, {0, 0, 300, 380}},      {"S2", "T2", true, {0, 400, 300, 780}},
        {"D1", "T3", false, {600, 0, 900, 380}},   {"D2", "T4", false, {600, 400, 900, 780}},
        {"D3", "T1", false, {1000, 0, 1300, 380}}, {"D4", "T2", false, {1000, 400, 1300, 780}},
    };
    for (const auto& v : variables) {
        // The cast gives both branches of the conditional a common type, which two unrelated
        // derived pointers would not have.
        CBusObjBase* pVariable = v.source ? static_cast<CBusObjBase*>(new CBusObjIn) : new CBusObjOut;
        pVariable->m_strVarName = v.name;
        pVariable->m_strBOType = v.type;
        pVariable->m_rect = v.rect;
        m_doc->m_busObjs.Add(pVariable);
        m_doc->SetBusObj(pVariable);
    }
    for (int d = 1; d <= 4; ++d) {
        for (int i = 0; i < 500; ++i) {
            char szSource[32];
            char szDest[32];
            std::snprintf(szSource, sizeof(szSource), "S%d.A%03d", d % 2 == 1 ? 1 : 2, i);
            // Odd destinations copy from S1 and even ones from S2: for d = 3 and i = 7, S1.A007
            // goes to D3.A007. Four rounds of 500 make the 2,000 operations asserted below.
            std::snprintf(szDest, sizeof(szDest), "D%d.A%03d", d, i);
            AddCopy(szSource, szDest);
        }
    }
    ASSERT_EQ(m_doc->GetOperations().GetSize(), 2000);
    const std::string strPath = (std::filesystem::temp_directory_path() / "mapwright-canvas-big.ztm").string();
    m_doc->m_strFilePath = strPath.c_str();
    ASSERT_TRUE(m_doc->FileSave());
    m_doc->UpdateViews(nullptr, HINT_MAP_CLOSING);
    // With the view taken off, loading the map alone involves no canvas.
    m_doc->RemoveView(m_pView);

    using Clock = std::chrono::steady_clock;
    const auto loadStart = Clock::now();
    {
        CMapwrightDoc alone;
        alone.m_bAutoDelete = FALSE;
        ASSERT_TRUE(alone.ImportMapFile(strPath.c_str(), "Speed"));
        ASSERT_EQ(alone.GetOperations().GetSize(), 2000);
    }
    // Read after the block has closed, so the time also includes destroying the document.
    const double dLoad = std::chrono::duration<double>(Clock::now() - loadStart).count();

    // The former document is destroyed here, before the second clock starts.
    m_doc = std::make_unique<CMapwrightDoc>();
    m_doc->m_bAutoDelete = FALSE;
    m_doc->AddView(m_pView);
    const auto canvasStart = Clock::now();
    ASSERT_TRUE(m_doc->ImportMapFile(strPath.c_str(), "Speed"));
    // repaint paints at once instead of queuing an event, so drawing the links falls into the
    // measured time.
    m_pView->GetWidget()->repaint();
    const double dCanvas = std::chrono::duration<double>(Clock::now() - canvasStart).count();
    EXPECT_EQ(m_pView->GetBusObjWndCount(), 6);
    // Only some link is required, not 2,000: a link needs an anchor at both of its rows, and
    // several windows start below the 400 high canvas.
    EXPECT_GT(m_pView->GetLinkCount(), 0);
    // A ratio of 2.00 means the canvas took twice as long, as with 0.5 s alone and 1.0 s shown. If
    // the first time reads as zero, 0.0 is printed instead of dividing by it.
    std::printf("[ speed    ] map alone %.3f s, onto the canvas %.3f s, ratio %.2f (%d links drawn)\n", dLoad, dCanvas,
                dLoad > 0 ? dCanvas / dLoad : 0.0, m_pView->GetLinkCount());
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "mapwright-canvas-big.png"));
    std::filesystem::remove(strPath);
}

} // namespace
