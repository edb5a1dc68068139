// The business object tree view against the stand-in console: the
// project's business objects under the project, an empty project name, a
// project without business objects, the hints and the project change, the
// copy and the drag of a business object as a repository object record;
// the record's checks.
#include "gridfixture_p.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjtreeview.h>

#include <afx/ccmdui.h>
#include <afx/cdragscript.h>
#include <afx/commctrl.h>
#include <win/globalmem.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace gridtest;
using mapwright::CBusObjTreeView;

class CTreeCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn != FALSE; }
    // Starts as false, so a later check that it is true proves that the handler enabled the
    // command.
    bool m_bEnabled = false;
};

// A window that takes repository object records and keeps the names.
class CRecordTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint) override
    {
        // GetGlobalData hands over a memory block that the receiver must free. It is read into the
        // record first and then freed whether or not the reading succeeded; the record keeps its
        // own strings, so it can be stored afterwards.
        HGLOBAL hRecord = pDataObject->GetGlobalData(mapwright::GetRZObjFormat());
        mapwright::RZObjRecord record;
        const bool bRead = mapwright::ReadRZObjRecord(hRecord, record);
        GlobalFree(hRecord);
        if (bRead)
            m_records.push_back(record);
        // A record that fails its checks is not stored and the drop is reported as not taken.
        return bRead ? TRUE : FALSE;
    }
    std::vector<mapwright::RZObjRecord> m_records;
};

// Adds a live view to the grid fixture. The tests work through the view's tree and read it back
// with Items and FindItem.
class BusObjTreeViewTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Allocated with new because the view deletes itself when its window is destroyed. It
        // needs the document and the canvas, so the base SetUp has to run before this.
        m_pView = new CBusObjTreeView;
        ASSERT_TRUE(m_pView->Create(nullptr, "business objects", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 300),
                                    &m_canvas, 1, nullptr));
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The view leaves the document first, while its pointer is still valid; after
        // DestroyWindow the document would be left with a deleted view. The base fixture goes
        // last, since both steps still use what it holds.
        m_doc->RemoveView(m_pView);
        m_pView->DestroyWindow(); // the view deletes itself
        GridTest::TearDown();
    }
    // Flattens the tree into one list, with two spaces before each child, so that one comparison
    // checks texts, order and nesting: the project Grids with Order below it gives "Grids" and "
    // Order". Levels under the children are not visited.
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        CTreeComboCtrl& tree = m_pView->GetTree();
        for (HTREEITEM hRoot = tree.GetRootItem(); hRoot != nullptr; hRoot = tree.GetNextSiblingItem(hRoot)) {
            items.emplace_back(tree.GetItemText(hRoot).GetString());
            for (HTREEITEM h = tree.GetChildItem(hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
                items.push_back(std::string("  ") + tree.GetItemText(h).GetString());
        }
        return items;
    }
    // Searches only the direct children of the first root and returns null when no text matches,
    // so the project item itself is not found this way.
    HTREEITEM FindItem(const char* pszName)
    {
        CTreeComboCtrl& tree = m_pView->GetTree();
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == pszName)
                return h;
        return nullptr;
    }
    CBusObjTreeView* m_pView = nullptr;
};

TEST_F(BusObjTreeViewTest, TheProjectsBusinessObjectsAreListedUnderTheProject)
{
    m_pView->FillTree(false);
    m_canvas.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "busobjtreeview.png"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Grids", "  Customer", "  Invoice", "  Order", "  OrderLine"}));
    CTreeComboCtrl& tree = m_pView->GetTree();
    const HTREEITEM hRoot = tree.GetRootItem();
    // The item data tells the project from a business object, as the text alone cannot. The two
    // kinds also have different images: 10 for the project and 0 for an object.
    EXPECT_EQ(tree.GetItemData(hRoot), CBusObjTreeView::ITEM_PROJECT);
    EXPECT_EQ(tree.GetItemData(FindItem("Order")), CBusObjTreeView::ITEM_BUSOBJ);
    int nImage = -1;
    int nSelected = -1;
    tree.GetItemImage(hRoot, nImage, nSelected);
    EXPECT_EQ(nImage, 10);
    tree.GetItemImage(FindItem("Order"), nImage, nSelected);
    EXPECT_EQ(nImage, 0);
}

TEST_F(BusObjTreeViewTest, AnEmptyProjectNameLeavesTheTreeEmptyAndAProjectWithoutObjectsShowsTheRootAlone)
{
    // Without a project name there is not even a root. The name "Empty" set afterwards is an
    // ordinary one that has no business objects, which gives a root without children.
    m_doc->m_strProjectName.Empty();
    m_pView->FillTree(true);
    EXPECT_TRUE(Items().empty());
    m_doc->m_strProjectName = "Empty";
    m_pView->FillTree(true);
    EXPECT_EQ(Items(), std::vector<std::string>{"Empty"});
    EXPECT_FALSE(m_pView->GetTree().ItemHasChildren(m_pView->GetTree().GetRootItem()));
}

TEST_F(BusObjTreeViewTest, HintsAndAProjectChangeRebuildTheTree)
{
    // Five items are the project and its four business objects. The disconnect hint empties the
    // tree, so the five found after the next hint prove a refill; the steps after that only show
    // that the tree stays complete.
    m_pView->OnUpdate(nullptr, mapwright::HINT_MAP_LOADED, nullptr);
    EXPECT_EQ(Items().size(), 5u);
    m_pView->OnUpdate(nullptr, mapwright::HINT_DISCONNECTED, nullptr);
    EXPECT_TRUE(Items().empty());
    m_pView->OnUpdate(nullptr, mapwright::HINT_VARIABLE_TYPES, nullptr);
    EXPECT_EQ(Items().size(), 5u);
    m_pView->OnUpdate(nullptr, mapwright::HINT_OPERATION, nullptr);
    EXPECT_EQ(Items().size(), 5u);
    EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_PROJECT_CHANGED), 0);
    EXPECT_EQ(Items().size(), 5u);
    m_pView->SendMessage(WM_COMMAND, 40032);
    EXPECT_EQ(Items().size(), 5u);
}

TEST_F(BusObjTreeViewTest, ABusinessObjectIsCopiedAsARepositoryObjectRecordButTheProjectIsNot)
{
    m_pView->FillTree(false);
    CTreeComboCtrl& tree = m_pView->GetTree();
    CTreeCmdUI state;
    tree.SelectItem(tree.GetRootItem());
    m_pView->OnUpdateEditCopy(&state);
    EXPECT_FALSE(state.m_bEnabled);
    tree.SelectItem(FindItem("Order"));
    m_pView->OnUpdateEditCopy(&state);
    EXPECT_TRUE(state.m_bEnabled);
    // The copy goes through the window's command handling and takes the item selected at that
    // moment. The clipboard is then read back as another program would read it.
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL hRecord = data.GetGlobalData(mapwright::GetRZObjFormat());
    ASSERT_NE(hRecord, nullptr);
    EXPECT_EQ(GlobalSize(hRecord), mapwright::kRZObjRecordSize);
    mapwright::RZObjRecord record;
    // The block may be freed right after this, because the record holds copies of the fields. For
    // a business object the producer is 3 and the type 17.
    ASSERT_TRUE(mapwright::ReadRZObjRecord(hRecord, record));
    GlobalFree(hRecord);
    EXPECT_EQ(record.nProducer, 3u);
    EXPECT_EQ(record.nType, 17u);
    EXPECT_EQ(record.strName, "Order");
}

TEST_F(BusObjTreeViewTest, DraggingAnItemCarriesItsNameWithTheCopyEffect)
{
    m_pView->FillTree(false);
    CWnd target;
    // The target is placed at x = 300, to the right of the 240 wide view, so that the two do not
    // overlap on the canvas.
    ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_CHILD | WS_VISIBLE, 300, 0, 200, 200, m_canvas.GetSafeHwnd(),
                                nullptr));
    CRecordTarget dropTarget;
    ASSERT_TRUE(dropTarget.Register(&target));
    CDragScript drags;
    // One script entry for each DragItem call, queued beforehand because each call returns only
    // after its drop.
    drags.NextDrag().Over(&target, CPoint(50, 50)).Drop();
    drags.NextDrag().Over(&target, CPoint(50, 50)).Drop();
    EXPECT_EQ(m_pView->DragItem(FindItem("Invoice")), DROPEFFECT_COPY);
    // The project item can be dragged, although the copy command is disabled for it. Its record
    // carries the project's name.
    EXPECT_EQ(m_pView->DragItem(m_pView->GetTree().GetRootItem()), DROPEFFECT_COPY);
    ASSERT_EQ(drags.GetDrags().size(), 2u);
    EXPECT_EQ(drags.GetDrags()[0].allowed, DROPEFFECT_COPY);
    ASSERT_EQ(dropTarget.m_records.size(), 2u);
    EXPECT_EQ(dropTarget.m_records[0].strName, "Invoice");
    EXPECT_EQ(dropTarget.m_records[1].strName, "Grids");
    // Revoked while the window still exists and before the local drop target goes out of scope, so
    // that no registration outlives either of them.
    dropTarget.Revoke();
    target.DestroyWindow();
}

TEST(RZObjRecord, RecordsAreCheckedAndTheirNamesBoundedByTheirFields)
{
    const CString strLong(static_cast<char>('n'), 300);
    // Both texts are too long for their fields and are cut, not refused: 80 characters of server
    // name become 63, and 300 of the object's name become 255.
    HGLOBAL hRecord = mapwright::MakeRZObjRecord(CString(static_cast<char>('s'), 80), strLong);
    mapwright::RZObjRecord record;
    ASSERT_TRUE(mapwright::ReadRZObjRecord(hRecord, record));
    EXPECT_EQ(record.strServer.GetLength(), 63);
    EXPECT_EQ(record.strName.GetLength(), 255);
    // Another producer's record: its address field is not read, a name
    // filling its field ends at the field.
    auto* p = static_cast<unsigned char*>(GlobalLock(hRecord));
    std::memset(p + 4, 0xAB, 4);
    // Fills the name field to its last byte, from offset 72 up to 328, and leaves no terminator.
    // The reader must stop at the field's end and give 256 characters, one more than the writer
    // itself stores.
    std::memset(p + 72, 'x', 256);
    // Changes only the lowest byte of the type that follows the name. The other bytes are already
    // zero from 17, so the type reads as 18, which is accepted as well.
    p[328] = 18;
    GlobalUnlock(hRecord);
    ASSERT_TRUE(mapwright::ReadRZObjRecord(hRecord, record));
    EXPECT_EQ(record.strName.GetLength(), 256);
    EXPECT_EQ(record.nType, 18u);
    GlobalFree(hRecord);
    // A block of 339 bytes reaches past the type at offset 328 and is still refused: the size is
    // checked as a whole, not field by field. Size 0 is replaced by 1, so that a real block is
    // allocated.
    for (const size_t nSize : {size_t{0}, size_t{8}, size_t{339}}) {
        HGLOBAL hShort = GlobalAlloc(GHND, nSize == 0 ? 1 : nSize);
        EXPECT_FALSE(mapwright::ReadRZObjRecord(hShort, record)) << nSize;
        GlobalFree(hShort);
    }
    EXPECT_FALSE(mapwright::ReadRZObjRecord(nullptr, record));
}

} // namespace
