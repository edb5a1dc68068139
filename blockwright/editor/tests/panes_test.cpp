// The Library and Content panes and the user collections: the library's
// folders of blocks, variables, collections and system blocks; what a
// selection tells the other panes; adding a collection through the dialog
// and deleting it from either pane; the drags out of the panes.
#include "editorfixture_p.h"
#include "panesframe_p.h"

#include <blockwright/cactivitydoc.h>
#include <blockwright/cdlgaddgroup.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/dragpayload.h>
#include <blockwright/objecttypes.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/cdatamanager.h>

#include <afx/cdragscript.h>
#include <win/globalmem.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <QImage>
#include <QPixmap>
#include <QTreeWidgetItem>

#include "../../res/blockwrightres.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace blockwright;
using blockwrighttest::CPanesFrame;
using blockwrighttest::EditorTest;

// Saves a picture of a window when BW_PICTURES names a folder.
void Picture(CWnd& wnd, const char* pszName)
{
    // The window is drawn and checked on every run, also when no folder is named, so the tests
    // that call this still exercise the painting.
    const QImage image = wnd.GetWidget()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // Without the variable nothing is written. The folder has to exist, as QImage::save does not
    // create it.
    if (const char* pszFolder = std::getenv("BW_PICTURES"))
        image.save(QString::fromUtf8(pszFolder) + "/" + pszName + ".png");
}

// A window that takes drops of the canvas format and keeps the payload.
class CDropRecorder : public CWnd {
public:
    // Accepts whatever is dragged over it, so a drop always reaches OnDrop, and hands what it
    // reads to its owner.
    struct Target : COleDropTarget {
        CDropRecorder* pOwner = nullptr;
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
        DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
        BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint) override
        {
            HGLOBAL hPayload = pData->GetGlobalData(static_cast<CLIPFORMAT>(GetEditorProfile()->GetCanvasDropFormat()));
            // Unpacks the payload into the owner's members. The return value is kept, so a test
            // can tell a payload that was read from fields that are merely left over.
            pOwner->m_bRead = ReadDragPayload(hPayload, pOwner->m_nType, pOwner->m_nSubCode, pOwner->m_strText);
            // Freed after the fields have been read out, since the payload lies in this memory.
            GlobalFree(hPayload);
            return TRUE;
        }
    } m_target;
    bool m_bRead = false;
    int m_nType = 0;
    int m_nSubCode = 0;
    CString m_strText;

    bool Make(CWnd* pParent)
    {
        // Set before the target is registered, because OnDrop writes through this pointer. The &&
        // below keeps the order: the window has to exist before it can be registered as a drop
        // target.
        m_target.pOwner = this;
        return Create(nullptr, "Drop", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pParent, 4711) &&
               m_target.Register(this);
    }
};

// Runs the three panes in a real frame over a project with three business objects and two global
// variables. Tests drive the panes with selections and window messages, then read the tree, the
// list and the grid.
class PanesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(ServerSetProject("Shop"));
        // The business object definitions the tree reads come from the project's cache.
        for (const char* bo : {"Order", "OrderLine", "Customer"})
            srvlink2::CDataManager::InitInstance("Shop")->GetBO(bo, 0, 1);
        ASSERT_TRUE(CActEditorSession::InitSession(CSessionProfile::HOST_MAPWRIGHT));
        // Both variables are added before the frame is built, so the tree has them from its first
        // fill. One added later needs the WM_AE_GLOBALVARADDED message.
        ASSERT_TRUE(CActEditorSession::AddGlobalVariableSimple("count", "int"));
        ASSERT_TRUE(CActEditorSession::AddGlobalBusObjVariable("buyer", "Customer"));
        m_pProfile = GetEditorProfile();
        m_pFrame = new CPanesFrame;
        ASSERT_TRUE(m_pFrame->Build());
    }

    void TearDown() override
    {
        // Null when SetUp stopped early or when a test has destroyed the frame itself. The frame
        // goes before the base class ends its part.
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
        EditorTest::TearDown();
    }

    // This and the next three reach into the frame's panes, so they may be called only while
    // m_pFrame is set.
    CLibraryTree& Tree() { return m_pFrame->m_panes.library.GetTree(); }
    CLibraryWnd& Library() { return m_pFrame->m_panes.library; }
    CContentWnd& Content() { return m_pFrame->m_panes.content; }
    CPropertiesGrid& Grid() { return *m_pFrame->m_panes.properties.GetGrid(); }

    // Looks at direct children only and returns the first whose whole label matches, or null.
    // Hidden items are found as well, which the test without leaves relies on. Nothing is selected
    // or expanded, so children that are fetched on selection are missing until then.
    HTREEITEM Child(HTREEITEM hParent, const char* pszLabel)
    {
        for (HTREEITEM h = Tree().GetChildItem(hParent); h != nullptr; h = Tree().GetNextSiblingItem(h)) {
            if (Tree().GetItemText(h) == pszLabel)
                return h;
        }
        return nullptr;
    }

    // The labels in sibling order, so comparing the result also checks the sorting and that there
    // is nothing extra.
    std::vector<std::string> Labels(HTREEITEM hParent)
    {
        std::vector<std::string> labels;
        for (HTREEITEM h = Tree().GetChildItem(hParent); h != nullptr; h = Tree().GetNextSiblingItem(h))
            labels.emplace_back(Tree().GetItemText(h).GetString());
        return labels;
    }

    // Column 0 of each row from the top. A position in the result is therefore the row number that
    // ListNotice and GetEntry take.
    std::vector<std::string> ContentLabels()
    {
        std::vector<std::string> labels;
        for (int i = 0; i < Content().GetList().GetItemCount(); ++i)
            labels.emplace_back(Content().GetList().GetItemText(i, 0).GetString());
        return labels;
    }

    // An activity with a block and a constant, to keep as a collection.
    CActivityDoc* OpenActivity(CStringArray& ids)
    {
        // EXPECT instead of ASSERT, here and below, because the fatal checks of GoogleTest return
        // without a value and so cannot stand in a function that returns one.
        EXPECT_TRUE(OpenXml("op1", "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\"/>"));
        CActivityDoc* pDoc = m_pProfile->FindFragment("op1")->GetDocument();
        CString id;
        EXPECT_NE(pDoc->AddFunctionBlock(pDoc->GetRootId(), "General/Math/Plus", POINT{120, 40}, id), nullptr);
        // The array keeps its own copy of the string, so id can be used again for the constant.
        ids.Add(id);
        EXPECT_NE(pDoc->AddConstant(pDoc->GetRootId(), POINT{20, 40}, id), nullptr);
        ids.Add(id);
        return pDoc;
    }

    // Sends the tree's begin-drag notice for an item to the Library pane.
    LRESULT DragLibraryItem(HTREEITEM hItem)
    {
        NMTREEVIEW nm{};
        nm.hdr.hwndFrom = Tree().GetSafeHwnd();
        // WM_NOTIFY carries the control's id twice, in the header and as the first message
        // parameter, and the two have to agree.
        nm.hdr.idFrom = 25009;
        nm.hdr.code = TVN_BEGINDRAG;
        nm.itemNew.hItem = hItem;
        // SendMessage returns after the pane has handled the notice, so nm may live on the stack
        // and the whole drag is over by then.
        return Library().SendMessage(WM_NOTIFY, 25009, reinterpret_cast<LPARAM>(&nm));
    }

    // Serves the drag, double-click and item-changed notices alike: NMITEMACTIVATE begins with the
    // same fields as NMLISTVIEW, so a handler that expects either finds the row in iItem.
    LRESULT ListNotice(UINT nCode, int nItem)
    {
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = Content().GetList().GetSafeHwnd();
        nm.hdr.idFrom = 25011;
        nm.hdr.code = nCode;
        nm.iItem = nItem;
        return Content().SendMessage(WM_NOTIFY, 25011, reinterpret_cast<LPARAM>(&nm));
    }

    CEditorProfile* m_pProfile = nullptr;
    // Made in SetUp and ended through DestroyWindow, not through delete.
    CPanesFrame* m_pFrame = nullptr;
};

TEST_F(PanesTest, TheLibraryHoldsBlocksVariablesCollectionsAndSystemBlocks)
{
    const std::vector<std::string> roots = Labels(TVI_ROOT);
    // The next check steps back three places from the end, which needs at least that many entries.
    ASSERT_GE(roots.size(), 4u);
    // The last three are compared because the folders of blocks come before them, and their number
    // is not the point here.
    EXPECT_EQ(std::vector<std::string>(roots.end() - 3, roots.end()),
              (std::vector<std::string>{"Variables", "My Collection", "System"}));

    // Blocks in folders of their translated paths, sorted; a folder's key is
    // its path, a block's its untranslated path name.
    const HTREEITEM hGeneral = Child(TVI_ROOT, "General");
    const HTREEITEM hMath = Child(hGeneral, "Math");
    ASSERT_NE(hMath, nullptr);
    EXPECT_EQ(Tree().GetItemString(hMath, 1), "General/Math");
    // The item data packs a type and a sub code into one number; TypeOf takes the type out again
    // and MakeItemData builds the pair.
    EXPECT_EQ(CLibraryTree::TypeOf(Tree().GetItemData(hMath)), FUNC_CATEGORY);
    EXPECT_EQ(Labels(hMath), (std::vector<std::string>{"Divide", "Minus", "Multiply", "Plus"}));
    const HTREEITEM hPlus = Child(hMath, "Plus");
    EXPECT_EQ(Tree().GetItemString(hPlus, 1), "General/Math/Plus");
    EXPECT_EQ(Tree().GetItemData(hPlus), CLibraryTree::MakeItemData(FUNC_BLOCK, 0));

    // The global variables with their types; a business object unfolds on selection.
    const HTREEITEM hVariables = Library().GetVariablesFolder();
    EXPECT_EQ(Labels(hVariables), (std::vector<std::string>{"count (int)", "buyer (Customer)"}));
    const HTREEITEM hBuyer = Child(hVariables, "buyer (Customer)");
    EXPECT_EQ(Tree().GetItemData(hBuyer), CLibraryTree::MakeItemData(GLOBALVAR_BUSOBJ, VAR_BO_CARD_ONE));
    // The variable claims children before it has one, so the tree can offer to open it. Its
    // attributes are read from the business object when it is selected.
    EXPECT_TRUE(Tree().ItemHasChildren(hBuyer));
    EXPECT_EQ(Tree().GetChildItem(hBuyer), nullptr);
    Tree().SelectItem(hBuyer);
    EXPECT_EQ(Labels(hBuyer), (std::vector<std::string>{"Verb", "Name (String)", "Age (Integer)"}));
    const HTREEITEM hAge = Child(hBuyer, "Age (Integer)");
    // The key of an attribute is the variable's name and the attribute's, joined by a dot, without
    // the type that the label shows.
    EXPECT_EQ(Tree().GetItemString(hAge, 1), "buyer.Age");
    EXPECT_EQ(Tree().GetItemData(hAge), CLibraryTree::MakeItemData(GLOBALVAR_BUSOBJ, VAR_SIMPLE));
    EXPECT_EQ(Tree().GetItemData(Child(hBuyer, "Verb")), CLibraryTree::MakeItemData(GLOBALVAR_BUSOBJ, VAR_VERB));
    // The selection reached the Content pane and the Properties grid.
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Verb", "Name (String)", "Age (Integer)"}));
    EXPECT_EQ(Grid().GetValueRowCol(1, 2), "buyer");
    EXPECT_EQ(Grid().GetValueRowCol(3, 2), "BusObj");
    // Expanding it again fetches nothing more.
    CTreeCtrl::ItemOf(hBuyer)->setExpanded(false);
    CTreeCtrl::ItemOf(hBuyer)->setExpanded(true);
    // Still three entries; a second fetch would have listed them twice.
    EXPECT_EQ(Labels(hBuyer).size(), 3u);

    // The system blocks carry their canvas commands.
    const HTREEITEM hSystem = Library().GetSystemFolder();
    EXPECT_EQ(Labels(hSystem),
              (std::vector<std::string>{"New Comment", "New Constant", "New Description", "New Label", "New To Do"}));
    EXPECT_EQ(Tree().GetItemData(Child(hSystem, "New Comment")), CLibraryTree::MakeItemData(SYSM_BLOCK, 41029));

    // The frame's first update selects the first root item, which the other panes hear of.
    m_pFrame->m_relayed.clear();
    Library().SendMessage(WM_AE_PANEINIT, 0, 0);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().GetRootItem());
    // The list was cleared just before, so this is the one message the initial selection sent, not
    // one left from selecting buyer above.
    EXPECT_EQ(m_pFrame->m_relayed, (std::vector<UINT>{WM_AE_LIBSELCHANGED}));
    EXPECT_EQ(Grid().GetValueRowCol(1, 1), "General");
    // A record without its tree lists nothing; none empties the list.
    LibraryItemInfo loose{FUNC_CATEGORY, 0, "Math", "General/Math", "", nullptr, nullptr};
    // Refused with -1, and the list keeps what it showed, in contrast to the null record below,
    // which succeeds with 0 and clears it.
    EXPECT_EQ(Content().ShowLibraryItem(&loose), -1);
    EXPECT_FALSE(ContentLabels().empty());
    EXPECT_EQ(Content().ShowLibraryItem(nullptr), 0);
    EXPECT_TRUE(ContentLabels().empty());
    // Codes tell items of one label apart.
    EXPECT_EQ(Tree().FindChildItem(hSystem, "New Comment", SYSM_BLOCK, 41030), nullptr);

    // A new global variable rebuilds the Variables folder.
    ASSERT_TRUE(CActEditorSession::AddGlobalVariableSimple("total", "double"));
    Library().SendMessage(WM_AE_GLOBALVARADDED, 0, 0);
    // The folder is asked for again instead of using hVariables, because the rebuild need not keep
    // the old item.
    EXPECT_EQ(Labels(Library().GetVariablesFolder()),
              (std::vector<std::string>{"count (int)", "buyer (Customer)", "total (double)"}));
}

TEST_F(PanesTest, WithoutLeavesOnlyFoldersShowAndTheContentPaneListsTheLeaves)
{
    m_pProfile->SetLibraryWndShowLeaf(false);
    // Changing the setting does not touch the tree by itself; Refresh applies it. Handles are
    // looked up after it, since they belong to the tree as it was filled last.
    Library().Refresh();
    const HTREEITEM hMath = Child(Child(TVI_ROOT, "General"), "Math");
    ASSERT_NE(hMath, nullptr);
    EXPECT_FALSE(Tree().IsItemHidden(hMath));
    // The leaf is hidden, not left out: Child still finds it, and its folder can still list it in
    // the Content pane.
    EXPECT_TRUE(Tree().IsItemHidden(Child(hMath, "Plus")));
    // With every child hidden there is nothing to unfold, so the folder must not show an arrow.
    EXPECT_EQ(CTreeCtrl::ItemOf(hMath)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    const HTREEITEM hVariables = Library().GetVariablesFolder();
    EXPECT_TRUE(Tree().IsItemHidden(Child(hVariables, "count (int)")));
    // A business-object variable has attributes below it and so counts as a folder, while the
    // plain count is a leaf.
    EXPECT_FALSE(Tree().IsItemHidden(Child(hVariables, "buyer (Customer)")));
    EXPECT_TRUE(Tree().IsItemHidden(Child(Library().GetSystemFolder(), "New Label")));

    Tree().SelectItem(hMath);
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Divide", "Minus", "Multiply", "Plus"}));
    // Each block with its own picture.
    const LibraryItemInfo* pPlus = Content().GetEntry(3);
    // Row 3 is Plus, the last of the four labels above. The pointer is used on the following
    // lines, so null has to end the test.
    ASSERT_NE(pPlus, nullptr);
    EXPECT_EQ(pPlus->strName, "General/Math/Plus");
    EXPECT_GE(Content().GetEntryImage(*pPlus), 0);
    EXPECT_NE(Content().GetEntryImage(*pPlus), Content().GetFolderImage());
    // A single block lists itself; an empty collections folder nothing.
    m_pProfile->SetLibraryWndShowLeaf(true);
    Library().Refresh();
    // Looked up from the root once more; hMath dates from before the second Refresh.
    Tree().SelectItem(Child(Child(Child(TVI_ROOT, "General"), "Math"), "Minus"));
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Minus"}));
    Tree().SelectItem(Library().GetCollectionsFolder());
    EXPECT_TRUE(ContentLabels().empty());
}

TEST_F(PanesTest, ACollectionAddedAppearsInBothPanesAndDeleteRemovesIt)
{
    CStringArray ids;
    CActivityDoc* pDoc = OpenActivity(ids);
    const HTREEITEM hFolder = Library().GetCollectionsFolder();
    // With the folder selected the Content pane lists it, which is what lets the new collection
    // show up there without another click.
    Tree().SelectItem(hFolder);
    ASSERT_TRUE(ContentLabels().empty());

    {
        // The answers are laid down before the dialog opens, because AddToMyCollection does not
        // return until the dialog closes. The block limits each script to its own dialog or menu.
        CModalScript script;
        script.NextDialog()
            .SetText(IDC_AE_GROUPNAME, "Sum of two")
            .SetText(IDC_AE_GROUPDESC, "adds a constant")
            .Do([](CWnd& dialog) {
                auto* pList = static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_AE_GROUPIMAGES));
                // Picks the picture in row 3; the same number comes back below as the stored image
                // of the collection and as its image in the Content pane.
                pList->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            })
            .Press(IDOK);
        ASSERT_TRUE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
    }
    // In the store, with the objects as XML and the picture chosen.
    CString data;
    ASSERT_TRUE(m_pProfile->GetUserGroupData("Sum of two", data));
    EXPECT_NE(data.Find("exportUnit"), -1) << data.GetString();
    EXPECT_NE(data.Find("General/Math/Plus"), -1);
    EXPECT_EQ(m_pProfile->GetUserGroupImage("Sum of two"), 3);
    // In the library under My Collection, and in the Content pane that lists the folder.
    const HTREEITEM hItem = Tree().FindChildItem(hFolder, "Sum of two", USERGROUP_BLOCK, 0);
    ASSERT_NE(hItem, nullptr);
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Sum of two"}));
    EXPECT_EQ(Content().GetEntryImage(*Content().GetEntry(0)), 3);
    // Selected, its description is on the Properties sheet.
    Tree().SelectItem(hItem);
    EXPECT_EQ(Grid().GetValueRowCol(1, 1), "Sum of two");
    EXPECT_EQ(Grid().GetValueRowCol(2, 2), "adds a constant");

    // Delete from the Library pane's menu.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_AE_DELETECOLLECTION);
        Library().ShowContextMenu(CPoint(10, 10));
        // The menu has this one command. The check also proves that a menu was shown at all.
        EXPECT_EQ(script.GetMenus(), (std::vector<std::vector<CString>>{{"&Delete"}}));
    }
    EXPECT_FALSE(m_pProfile->HasUserGroup("Sum of two"));
    EXPECT_EQ(Tree().GetChildItem(hFolder), nullptr);
    // The selection moves from the deleted item to its folder, so the Content pane lists the
    // folder, which is empty now.
    EXPECT_EQ(Tree().GetSelectedItem(), hFolder);
    EXPECT_TRUE(ContentLabels().empty());

    // Delete is greyed on anything but a collection.
    {
        CModalScript script;
        script.ChooseMenuItem(ID_AE_DELETECOLLECTION);
        Library().ShowContextMenu(CPoint(10, 10));
    }
    // Now the folder itself is selected, so the scripted choice falls on a greyed command and must
    // change nothing.
    EXPECT_EQ(Tree().GetSelectedItem(), hFolder);

    // Delete from the Content pane's menu: the library drops the item and,
    // its folder being selected, lists the folder again.
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_AE_GROUPNAME, "Second").Press(IDOK);
        ASSERT_TRUE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
    }
    ASSERT_EQ(ContentLabels(), (std::vector<std::string>{"Second"}));
    // The Content pane's delete works on the selected row, so the row has to be selected before
    // the menu opens.
    Content().GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    {
        CModalScript script;
        script.ChooseMenuItem(ID_AE_DELETECOLLECTION);
        Content().ShowContextMenu(CPoint(10, 10));
    }
    EXPECT_FALSE(m_pProfile->HasUserGroup("Second"));
    EXPECT_EQ(Tree().GetChildItem(hFolder), nullptr);
    EXPECT_TRUE(ContentLabels().empty());

    // What is left is written at the end of the session.
    {
        CModalScript script;
        script.NextDialog().SetText(IDC_AE_GROUPNAME, "Kept").Press(IDOK);
        ASSERT_TRUE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
    }
    m_pFrame->DestroyWindow();
    // Keeps TearDown from destroying the frame a second time.
    m_pFrame = nullptr;
    // Ending the session writes the settings file, so the file can be read only after this call.
    CActEditorSession::ExitSession();
    const std::string file = blockwrighttest::ReadFile(SettingsPath());
    EXPECT_NE(file.find("name=\"Kept\""), std::string::npos) << file;
    // The collection that was deleted must not come back through the file.
    EXPECT_EQ(file.find("Second"), std::string::npos);
}

TEST_F(PanesTest, TheAddDialogWantsANewNameOfAtMostEightyCharacters)
{
    CStringArray ids;
    CActivityDoc* pDoc = OpenActivity(ids);
    // Put straight into the profile, so the dialog meets a name that is in use already.
    ASSERT_TRUE(m_pProfile->AddUserGroup("Taken", "", 0, "<x/>"));
    CModalScript script;
    // Both flags start at the opposite of what is expected. If the script never reached the step
    // that sets one, the check below would fail instead of passing by chance.
    bool bBlankEnabled = true;
    bool bWordEnabled = false;
    CString typed;
    script.NextDialog()
        .SetText(IDC_AE_GROUPNAME, "   ")
        .Do([&](CWnd& dialog) { bBlankEnabled = dialog.GetDlgItem(IDOK)->IsWindowEnabled(); })
        .SetText(IDC_AE_GROUPNAME, "  word  ")
        .Do([&](CWnd& dialog) { bWordEnabled = dialog.GetDlgItem(IDOK)->IsWindowEnabled(); })
        .Do([&](CWnd& dialog) {
            // ReplaceSel inserts as typing does, so the length limit of the field applies.
            // Whatever is left of the earlier text, 81 characters are more than fit, and the field
            // stops at 80.
            static_cast<CEdit*>(dialog.GetDlgItem(IDC_AE_GROUPNAME))->ReplaceSel(CString('x', 81));
            dialog.GetDlgItemText(IDC_AE_GROUPNAME, typed);
        })
        .SetText(IDC_AE_GROUPNAME, "Taken")
        .Press(IDOK)
        .Press(IDCANCEL);
    // False because the dialog ended with Cancel: the OK before it was refused, which left the
    // dialog open for one more press.
    EXPECT_FALSE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
    EXPECT_FALSE(bBlankEnabled);
    EXPECT_TRUE(bWordEnabled);
    EXPECT_EQ(typed.GetLength(), 80);
    // The name held already is refused with a message, and the dialog stays.
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, "Collection 'Taken' already exists.  Please specify a different name.");
    // Just the collection added directly; neither the refused name nor the cancelled dialog stored
    // anything.
    EXPECT_EQ(m_pProfile->GetUserGroups().GetCount(), 1);

    // Blanks around a name are kept.
    CModalScript again;
    again.NextDialog().SetText(IDC_AE_GROUPNAME, " spaced ").Press(IDOK);
    EXPECT_TRUE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
    // The name is looked up with its blanks. They do not make a name valid by themselves, as the
    // blank name above shows, but they are not trimmed either.
    EXPECT_TRUE(m_pProfile->HasUserGroup(" spaced "));
}

TEST_F(PanesTest, DragsOutOfThePanesCarryTheItemInTheCanvasFormat)
{
    CDropRecorder* pDrop = new CDropRecorder;
    // The recorder is a child of the canvas, so the drags end inside the frame.
    ASSERT_TRUE(pDrop->Make(&m_pFrame->m_canvas));
    ASSERT_TRUE(m_pProfile->AddUserGroup("Mine", "", 2, "<exportUnit/>"));
    // Adding to the profile does not change the tree; this message does. The name travels as a
    // plain pointer, which works because SendMessage returns only after it has been handled.
    Library().SendMessage(WM_AE_COLLECTIONADDED, reinterpret_cast<WPARAM>("Mine"), 0);
    CDragScript drags;
    // Queues the moves first and then starts the drag, because the drag runs to its end inside
    // start(). The flag is cleared each time, so an earlier drop cannot pass for this one.
    const auto drag = [&](auto start) {
        pDrop->m_bRead = false;
        drags.NextDrag().Over(pDrop, CPoint(20, 20)).Drop();
        return start();
    };

    // A system block carries its command as the sub code.
    const HTREEITEM hComment = Tree().FindChildItem(Library().GetSystemFolder(), "New Comment", SYSM_BLOCK, 41029);
    EXPECT_EQ(drag([&] { return DragLibraryItem(hComment); }), 0);
    // The fields below mean something only if the payload could be read.
    ASSERT_TRUE(pDrop->m_bRead);
    EXPECT_EQ(pDrop->m_nType, SYSM_BLOCK);
    EXPECT_EQ(pDrop->m_nSubCode, 41029);
    EXPECT_EQ(pDrop->m_strText, "New Comment");

    // A collection carries its XML.
    const HTREEITEM hMine = Tree().FindChildItem(Library().GetCollectionsFolder(), "Mine", USERGROUP_BLOCK, 0);
    drag([&] { return DragLibraryItem(hMine); });
    EXPECT_EQ(pDrop->m_nType, USERGROUP_BLOCK);
    // The text of a collection is its stored content, not its name, so the receiver needs no
    // lookup.
    EXPECT_EQ(pDrop->m_strText, "<exportUnit/>");

    // A folder is not dragged at all.
    const size_t nDrags = drags.GetDrags().size();
    // Called without the drag helper: no drag is expected, and a queued script would be left over
    // for the next one.
    EXPECT_EQ(DragLibraryItem(Library().GetVariablesFolder()), 0);
    EXPECT_EQ(drags.GetDrags().size(), nDrags);

    // From the Content pane: a block by its path.
    Tree().SelectItem(Child(Child(TVI_ROOT, "General"), "Math"));
    // Row 3 of Math is Plus. The list goes through the same payload as the tree, so the same
    // recorder reads it.
    drag([&] { return ListNotice(LVN_BEGINDRAG, 3); });
    EXPECT_EQ(pDrop->m_nType, FUNC_BLOCK);
    EXPECT_EQ(pDrop->m_strText, "General/Math/Plus");
    // A collection that has no XML cannot be dragged.
    ASSERT_TRUE(m_pProfile->AddUserGroup("Empty", "", 0, ""));
    Library().SendMessage(WM_AE_COLLECTIONADDED, reinterpret_cast<WPARAM>("Empty"), 0);
    Tree().SelectItem(Library().GetCollectionsFolder());
    // Collections appear in the order they were added, which makes Empty row 1 in the next line.
    ASSERT_EQ(ContentLabels(), (std::vector<std::string>{"Mine", "Empty"}));
    // The -1 tells the list that the drag was refused. A folder in the tree, by contrast, answers
    // 0 and simply starts nothing.
    EXPECT_EQ(ListNotice(LVN_BEGINDRAG, 1), -1);
    // The window goes before its object, and both before TearDown destroys the canvas that is its
    // parent.
    pDrop->DestroyWindow();
    delete pDrop;
}

TEST_F(PanesTest, DoubleClickingAFolderInTheContentPaneOpensItInTheLibrary)
{
    const HTREEITEM hGeneral = Child(TVI_ROOT, "General");
    Tree().SelectItem(hGeneral);
    const std::vector<std::string> folders = ContentLabels();
    // The row of Math is searched for, since the other folders under General are not fixed by this
    // test.
    const auto math = std::find(folders.begin(), folders.end(), "Math");
    // An end iterator would give a row past the list in the call below.
    ASSERT_NE(math, folders.end());
    ListNotice(NM_DBLCLK, static_cast<int>(math - folders.begin()));
    EXPECT_EQ(Tree().GetSelectedItem(), Child(hGeneral, "Math"));
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Divide", "Minus", "Multiply", "Plus"}));
    // A block does nothing on a double click; a business-object variable opens.
    ListNotice(NM_DBLCLK, 0);
    // Row 0 is now Divide, a block, so the selection stays on Math.
    EXPECT_EQ(Tree().GetSelectedItem(), Child(hGeneral, "Math"));
    Tree().SelectItem(Library().GetVariablesFolder());
    ASSERT_EQ(ContentLabels(), (std::vector<std::string>{"count (int)", "buyer (Customer)"}));
    ListNotice(NM_DBLCLK, 0);
    // Row 0 is the plain variable count, which has nothing to open. Row 1, buyer, opens as if it
    // had been selected in the tree.
    EXPECT_EQ(Tree().GetSelectedItem(), Library().GetVariablesFolder());
    ListNotice(NM_DBLCLK, 1);
    EXPECT_EQ(ContentLabels(), (std::vector<std::string>{"Verb", "Name (String)", "Age (Integer)"}));
    // Selecting an entry shows it on the Properties sheet.
    ListNotice(LVN_ITEMCHANGED, 2);
    // The notice alone updates the sheet; the selection in the tree stays on buyer.
    EXPECT_EQ(Grid().GetValueRowCol(1, 2), "buyer.Age");
    EXPECT_EQ(Grid().GetValueRowCol(2, 2), "Integer");
    EXPECT_EQ(Grid().GetValueRowCol(3, 2), "String");
}

TEST_F(PanesTest, PicturesOfThePanesAndTheAddDialog)
{
    ASSERT_TRUE(m_pProfile->AddUserGroup("Totals", "sums of orders", 4, "<exportUnit/>"));
    // The collection was added past the panes, so the tree has to be filled again before it can
    // appear in the pictures.
    Library().Refresh();
    Tree().SelectItem(Child(Child(TVI_ROOT, "General"), "Math"));
    // Lets Qt deal with pending layout and paint events, so the pictures show the panes as they
    // are after the selection.
    QApplication::processEvents();
    Picture(*m_pFrame, "panes");
    Picture(Library(), "library");
    Picture(Content(), "content");
    Tree().SelectItem(Library().GetSystemFolder());
    QApplication::processEvents();
    Picture(Content(), "content_system");

    CStringArray ids;
    CActivityDoc* pDoc = OpenActivity(ids);
    CModalScript script;
    // The picture is taken from inside the script, while the dialog is open; there is no other
    // moment at which it exists.
    script.NextDialog()
        .SetText(IDC_AE_GROUPNAME, "Order totals")
        .SetText(IDC_AE_GROUPDESC, "Sums the lines of an order")
        .Do([](CWnd& dialog) { Picture(dialog, "addgroup"); })
        .Press(IDCANCEL);
    // Cancel makes the call return false.
    EXPECT_FALSE(CDlgAddGroup::AddToMyCollection(&m_pFrame->m_canvas, pDoc, ids));
}

} // namespace
