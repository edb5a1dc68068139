// The mapping table's choice lists and the multiple-attribute dialog
// against the simulated server (a real omniORB process on 127.0.0.1;
// offscreen): which types the type list offers, the variables and
// attributes the source and destination trees show and which of them are
// greyed, what a destination or a type choice changes, and the ticking
// order of the dialog.
#include "simharness.h"
#include "tablefixture_p.h"

#include <mapwrighttables/cdlgmultiattr.h>

#include <suitetreegrid/ctreecombo.h>

#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <utils/resourcedll.h>

#include <IdlStubs.hh>

#include "../../ui/tests/simlogon.h"
#include "../../ui/tests/specfixture.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using mapwright::CDlgMultiAttr;
using mapwright::TABLE_COL_DEST;
using mapwright::TABLE_COL_OPERATION;
using mapwright::TABLE_COL_SOURCE;
using mapwrighttest::RecordedHint;

// Drives the mapping table's choice lists through the messages a drop-down would send, and the
// multiple-attribute dialog through a script, then checks trees, operations and the recorded
// notices. SetUp logs on and saves two specifications before the base fixture builds its map, and
// adds a temporary variable afterwards. A test gets an emptied tree, has the view fill it, expands
// an item and chooses one, in that order, because expanding depends on the cell named in the last
// fill. MultiAttrTest builds on the same map and server but opens the dialog directly.
class ChoiceTest : public tablestest::TableTest {
protected:
    // Loaded once for the whole suite; if the library is missing, the tests stop here and do not
    // fail one by one on missing texts.
    static void SetUpTestSuite() { ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0); }
    void SetUp() override
    {
        // An assertion inside a helper ends just that helper; this wrapper makes SetUp stop as
        // well when the logon fails.
        ASSERT_NO_FATAL_FAILURE(m_logOn.LogOn(m_host.m_server));
        AddSpec("Order", {"Id", "Name"});
        AddSpec("Invoice", {"Number", "Note", "ObjectEventId"});
        // The specifications were saved through the session, so the host's server has to read them
        // in before BusObjExists or GetBusObjDef can find them.
        ASSERT_TRUE(m_host.m_server.RefreshAll());
        TableTest::SetUp();
        auto* pTemp = new CBusObjTmp;
        CBusObjTmp::TmpVarAttr attr;
        attr.m_strName = "Total";
        attr.m_strAttrType = "String";
        pTemp->m_attrs.Add(attr);
        // The same attribute object is added twice with a new name, so Count is a String like
        // Total.
        attr.m_strName = "Count";
        pTemp->m_attrs.Add(attr);
        AddVariable(pTemp, "Sums", "Sums");
    }
    void TearDown() override
    {
        if (m_treeParent.GetSafeHwnd() != nullptr)
            m_treeParent.DestroyWindow();
        // The base fixture is taken down while the session is still open, and the logoff comes
        // last.
        TableTest::TearDown();
        m_logOn.LogOff();
    }
    static void AddSpec(const char* pszName, std::initializer_list<const char*> attributes)
    {
        mapwrighttest::SaveStringSpec(mapwrighttest::CSimLogOn::Session(), pszName, attributes);
    }
    // A fresh tree for a choice list.
    CTreeComboCtrl& Tree()
    {
        // The window is made at first use and kept for the rest of the test. Each call empties the
        // tree, so item handles from an earlier call must not be used again.
        if (m_treeParent.GetSafeHwnd() == nullptr) {
            EXPECT_TRUE(
                m_treeParent.CreateEx(0, nullptr, "trees", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
            EXPECT_TRUE(m_tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &m_treeParent, 100));
        }
        m_tree.DeleteAllItems();
        return m_tree;
    }
    // The labels of the items below hParent, with "-" before greyed ones.
    std::vector<std::string> Labels(HTREEITEM hParent = TVI_ROOT)
    {
        std::vector<std::string> labels;
        // TVI_ROOT is a constant that stands for the top level and no real item, so the first root
        // item has to be asked for separately.
        HTREEITEM hItem = hParent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(hParent);
        for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem))
            labels.push_back((m_tree.IsItemEnabled(hItem) ? "" : "-") + std::string(m_tree.GetItemText(hItem)));
        return labels;
    }
    // Finds an item by its exact label on one level; null when there is none, which also happens
    // when the parent has not been expanded yet.
    HTREEITEM Item(const char* pszLabel, HTREEITEM hParent = TVI_ROOT)
    {
        HTREEITEM hItem = hParent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(hParent);
        for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem))
            if (m_tree.GetItemText(hItem) == pszLabel)
                return hItem;
        return nullptr;
    }
    // Chooses the item as the drop-down's choice does.
    LRESULT Choose(ROWCOL nRow, ROWCOL nCol, HTREEITEM hItem)
    {
        // The message carries no item: the view reads the tree's selection, which therefore has to
        // be set first.
        m_tree.SelectItem(hItem);
        return m_pView->SendMessage(WM_TC_CHOSEN, MAKELONG(nRow, nCol), reinterpret_cast<LPARAM>(&m_tree));
    }
    // Lets the document build the path, so that it has the type and flags a real choice would have
    // and not just a text.
    COperationBase::BOAttrPath DocPath(const char* pszId)
    {
        COperationBase::BOAttrPath path;
        EXPECT_TRUE(m_doc->MakeAttrPath(pszId, path)) << pszId;
        return path;
    }

    mapwrighttest::CSimLogOn m_logOn;
    CWnd m_treeParent;
    CTreeComboCtrl m_tree;
};

TEST_F(ChoiceTest, TheTypeListOffersWhatTheSourcesAllow)
{
    AddOperation<COperationCopy>("Invoice.Number", {"Order.Id"}, 1);
    AddOperation<COperationJoin>("Invoice.Note", {"Order.Id", "Order.Name"}, 2);
    AddOperation<COperationCustom>("Invoice.ObjectEventId", {}, 3);
    OpenView();
    // The join takes rows 2 and 3, one for each source, and the custom operation row 4, so row 5
    // is the first free one.
    ASSERT_TRUE(m_pView->SetCurrentCell(5, TABLE_COL_SOURCE)); // a new operation without destination
    struct Case {
        ROWCOL nRow;
        std::vector<std::string> enabled;
    };
    // Row 1 has one simple source, row 2 two and row 4 none, which decides between Move and Split,
    // Join, and Set Value. Row 5 has no destination, so even Custom is greyed.
    const std::vector<Case> cases = {
        {1, {"<none>", "Move", "Split", "Custom"}},
        {2, {"<none>", "Join", "Custom"}},
        {4, {"<none>", "Set Value", "Custom"}},
        {5, {"<none>"}},
    };
    for (const Case& c : cases) {
        CTreeComboCtrl& tree = Tree();
        ASSERT_EQ(
            m_pView->SendMessage(WM_TC_FILL, MAKELONG(c.nRow, TABLE_COL_OPERATION), reinterpret_cast<LPARAM>(&tree)),
            0);
        std::vector<std::string> enabled;
        for (const std::string& label : Labels())
            if (label[0] != '-')
                enabled.push_back(label);
        EXPECT_EQ(enabled, c.enabled) << c.nRow;
        // Eight types and three separators, however many of them are greyed.
        EXPECT_EQ(Labels().size(), 11u);
    }
}

TEST_F(ChoiceTest, TheTreesListTheVariablesAndGreyWhatCannotBeChosen)
{
    AddOperation<COperationCopy>("Invoice.Number", {"Order.Id"}, 1);
    // The second operation has no destination yet, so the trees of row 2 have no own destination
    // to grey.
    AddOperation<COperationBase>("", {"Order.Name"}, 2);
    OpenView();
    // Inputs come before outputs and these before temporaries, which puts Order ahead of Invoice.
    // The separator is listed as greyed.
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(2, TABLE_COL_SOURCE), reinterpret_cast<LPARAM>(&Tree())), 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"<Several attributes...>", "-" + std::string(33, '-'),
                                                  "Order (Order)", "Invoice (Invoice)", "Sums (Sums)"}));
    // The input Order is missing here, and so is the entry for several attributes.
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(2, TABLE_COL_DEST), reinterpret_cast<LPARAM>(&Tree())), 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Invoice (Invoice)", "Sums (Sums)"}));
    // The destination tree greys what another operation writes, the row's
    // own sources and the event id.
    const HTREEITEM hInvoice = Item("Invoice (Invoice)");
    // The message names no cell; the greying below follows from row 2 and the destination column
    // of the fill just before.
    ASSERT_EQ(m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hInvoice), reinterpret_cast<LPARAM>(&m_tree)),
              0);
    // Number is taken by the first operation and ObjectEventId is barred by name; the verb has the
    // path "Invoice" and nothing writes it.
    EXPECT_EQ(Labels(hInvoice), (std::vector<std::string>{"Verb", "-Number", "Note", "-ObjectEventId"}));
    // Expanding again builds the children once more, not twice.
    m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hInvoice), reinterpret_cast<LPARAM>(&m_tree));
    EXPECT_EQ(Labels(hInvoice).size(), 4u);
    const HTREEITEM hSums = Item("Sums (Sums)");
    m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hSums), reinterpret_cast<LPARAM>(&m_tree));
    EXPECT_EQ(Labels(hSums), (std::vector<std::string>{"Total", "Count"}));
    // Text 2 holds the full path, from which the identifier of a choice is made.
    EXPECT_EQ(m_tree.GetItemString(Item("Total", hSums), 2), "Sums.Total");
}

TEST_F(ChoiceTest, AMapWithOnlyInputsHasAnEmptyDestinationTree)
{
    // Runs backwards, so that removing an entry does not shift the ones still to be visited.
    for (INT_PTR i = m_doc->m_busObjs.GetSize() - 1; i >= 0; --i)
        if (dynamic_cast<CBusObjIn*>(m_doc->m_busObjs[i]) == nullptr) {
            delete m_doc->m_busObjs[i];
            m_doc->m_busObjs.RemoveAt(i);
        }
    // Rebuilt before the view opens, because the lookup map would otherwise still name the deleted
    // variables.
    m_doc->RebuildBusObjMap();
    OpenView();
    // An empty list is a success and answers 0, unlike a missing connection, which answers -1.
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(1, TABLE_COL_DEST), reinterpret_cast<LPARAM>(&Tree())), 0);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ChoiceTest, ADestinationChoiceHandsTheNewOperationToTheDocument)
{
    auto* pMapped = AddOperation<COperationCopy>("Invoice.Number", {"Order.Id"}, 1);
    pMapped->m_destination = DocPath("Invoice.Number");
    OpenView();
    // Moving to the row after the last makes the view create an operation of its own, which the
    // document does not know yet.
    ASSERT_TRUE(m_pView->SetCurrentCell(2, TABLE_COL_SOURCE)); // a new operation in row 2
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(2, TABLE_COL_DEST), reinterpret_cast<LPARAM>(&Tree())), 0);
    const HTREEITEM hInvoice = Item("Invoice (Invoice)");
    m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hInvoice), reinterpret_cast<LPARAM>(&m_tree));

    // A greyed destination cannot be chosen.
    Choose(2, TABLE_COL_DEST, Item("Number", hInvoice));
    // No message appears for this attempt either: the box count further down is 1 after the second
    // one.
    EXPECT_EQ(m_doc->m_operations.GetSize(), 1);
    // One that another operation took while the list was open: message 760, nothing changes.
    AddOperation<COperationCopy>("Invoice.Note", {"Order.Name"}, 3)->m_destination = DocPath("Invoice.Note");
    // The answer has to be ready before the choice, which shows its message box while it runs.
    m_boxes.Answer(IDOK);
    Choose(2, TABLE_COL_DEST, Item("Note", hInvoice));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Another operation already writes Invoice.Note.");
    EXPECT_EQ(m_doc->m_operations.GetSize(), 2);
    // The refused choice leaves the row's operation with the view and not with the document.
    EXPECT_TRUE(m_pView->HoldsOperation(m_pView->GetRowOperation(2)));

    const HTREEITEM hSums = Item("Sums (Sums)");
    m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hSums), reinterpret_cast<LPARAM>(&m_tree));
    Choose(2, TABLE_COL_DEST, Item("Total", hSums));
    // The two mapped operations and the new one, which has moved from the view to the document.
    ASSERT_EQ(m_doc->m_operations.GetSize(), 3);
    COperationBase* pNew = m_doc->GetOperationByDest("Sums.Total");
    ASSERT_NE(pNew, nullptr);
    // The row has to point to the very object in the document, as the view's former operation has
    // been deleted.
    EXPECT_EQ(m_pView->GetRowOperation(2), pNew);
    EXPECT_FALSE(m_pView->HoldsOperation(pNew));
    EXPECT_EQ(m_pView->GetValueRowCol(2, TABLE_COL_DEST), "Sums.Total");
    // One notice for the addition and none for a removal, because the old operation was never in
    // the document.
    EXPECT_EQ(m_recorder.m_hints, (std::vector<RecordedHint>{{7, 0, "Sums.Total"}}));
    // Its comment can be edited now.
    EXPECT_FALSE(m_pView->IsCellProtected(2, mapwright::TABLE_COL_COMMENT));

    // The destination it has already: nothing.
    m_recorder.m_hints.clear();
    // The identifier equals the present one, so ApplyDestinationChoice returns before it copies or
    // announces anything.
    Choose(2, TABLE_COL_DEST, Item("Total", hSums));
    EXPECT_TRUE(m_recorder.m_hints.empty());
}

TEST_F(ChoiceTest, ASourceChoiceReplacesTheSourceOfItsRow)
{
    auto* pJoin = AddOperation<COperationJoin>("Invoice.Note", {}, 1);
    pJoin->m_destination = DocPath("Invoice.Note");
    // The sources are added as paths made by the document, since the row's source is later looked
    // up among them by its text.
    pJoin->m_sources.Add(DocPath("Order.Id"));
    pJoin->m_sources.Add(DocPath("Order.Name"));
    OpenView();
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(2, TABLE_COL_SOURCE), reinterpret_cast<LPARAM>(&Tree())), 0);
    const HTREEITEM hSums = Item("Sums (Sums)");
    m_pView->SendMessage(WM_TC_EXPAND, reinterpret_cast<WPARAM>(hSums), reinterpret_cast<LPARAM>(&m_tree));
    // Row 2 shows the join's second source, so index 1 is the one to be replaced.
    Choose(2, TABLE_COL_SOURCE, Item("Count", hSums));
    ASSERT_EQ(pJoin->m_sources.GetSize(), 2);
    // The first source belongs to row 1 and must survive a choice made in row 2.
    EXPECT_EQ(pJoin->m_sources[0].m_strPath, "Order.Id");
    EXPECT_EQ(pJoin->m_sources[1].m_strPath, "Sums.Count");
    EXPECT_EQ(m_pView->GetValueRowCol(2, TABLE_COL_SOURCE), "Sums.Count");
    // The operation is mapped, so a single change notice goes out; its object stays the same and
    // nothing is removed or added.
    EXPECT_EQ(m_recorder.m_hints, (std::vector<RecordedHint>{{7, 2, "Invoice.Note"}}));
}

TEST_F(ChoiceTest, TheSameTypeAgainOpensItsDialogAndCancelLeavesTheOperation)
{
    auto* pSplit = AddOperation<COperationSplit>("Invoice.Number", {"Order.Id"}, 1);
    pSplit->m_destination = DocPath("Invoice.Number");
    // A value of its own makes it visible if the operation were replaced by a fresh one.
    pSplit->m_strSeparator = ";";
    auto* pCopy = AddOperation<COperationCopy>("Invoice.Note", {"Order.Name"}, 2);
    pCopy->m_destination = DocPath("Invoice.Note");
    pCopy->m_sources[0] = DocPath("Order.Name");
    OpenView();
    // Set before the choice, because the dialog opens and closes within the Choose call.
    m_host.m_nDialogResult = 2; // the split dialog is cancelled
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(1, TABLE_COL_OPERATION), reinterpret_cast<LPARAM>(&Tree())), 0);
    Choose(1, TABLE_COL_OPERATION, Item("Split"));
    EXPECT_EQ(m_host.m_nDialogs, 1);
    // Comparing the pointers shows that the same type again keeps the object and does not convert
    // it.
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Number"), pSplit);
    EXPECT_EQ(pSplit->m_strSeparator, ";");
    EXPECT_TRUE(m_recorder.m_hints.empty());

    // Another type: the document's new operation takes the row.
    ASSERT_EQ(m_pView->SendMessage(WM_TC_FILL, MAKELONG(2, TABLE_COL_OPERATION), reinterpret_cast<LPARAM>(&Tree())), 0);
    Choose(2, TABLE_COL_OPERATION, Item("Custom"));
    // Looked up anew, because changing the type has replaced the operation and pCopy must not be
    // used any more.
    COperationBase* pCustom = m_doc->GetOperationByDest("Invoice.Note");
    ASSERT_NE(pCustom, nullptr);
    // Dereferencing gives the class of the object itself; the type of the pointer would be the
    // base class.
    EXPECT_EQ(typeid(*pCustom), typeid(COperationCustom));
    EXPECT_EQ(m_pView->GetRowOperation(2), pCustom);
    EXPECT_EQ(m_pView->GetValueRowCol(2, TABLE_COL_OPERATION), "Custom");
    // Removal before addition under the same destination: a listener that handles them in turn
    // ends up with the new operation.
    EXPECT_EQ(m_recorder.m_hints, (std::vector<RecordedHint>{{7, 1, "Invoice.Note"}, {7, 0, "Invoice.Note"}}));
}

class MultiAttrTest : public ChoiceTest {
protected:
    // Runs the dialog for the operation; the action works on it before OK.
    INT_PTR RunDialog(COperationBase* pOperation, const std::function<void(CDlgMultiAttr&)>& action)
    {
        // The script has to be in place before DoModal, which returns only when the dialog has
        // closed.
        CModalScript script;
        // The cast to a reference throws if some other dialog opens, so the action never works on
        // the wrong one. Holding the action by reference is enough, as it runs before DoModal
        // returns.
        script.NextDialog().Do([&action](CWnd& wnd) { action(dynamic_cast<CDlgMultiAttr&>(wnd)); }).Press(IDOK);
        CDlgMultiAttr dialog(pOperation, m_pView);
        return dialog.DoModal();
    }
    // Finds a variable by its path in text 2 and expands it before searching, because its children
    // do not exist until then. Null means that the variable or the label was not found.
    static HTREEITEM Child(CDlgMultiAttr& dialog, const char* pszVar, const char* pszLabel)
    {
        for (HTREEITEM h = dialog.m_tree.GetRootItem(); h != nullptr; h = dialog.m_tree.GetNextSiblingItem(h)) {
            if (dialog.m_tree.GetItemString(h, 2) != pszVar)
                continue;
            dialog.ExpandItem(h);
            for (HTREEITEM c = dialog.m_tree.GetChildItem(h); c != nullptr; c = dialog.m_tree.GetNextSiblingItem(c))
                if (dialog.m_tree.GetItemText(c) == pszLabel)
                    return c;
        }
        return nullptr;
    }
};

TEST_F(MultiAttrTest, TickedEntriesBecomeTheSourcesInTickingOrder)
{
    auto* pOperation = AddOperation<COperationJoin>("Invoice.Note", {}, 1);
    pOperation->m_sources.Add(DocPath("Order.Id"));
    // The second source lies in another variable, so the ticks have to be right in two branches
    // that are expanded separately.
    pOperation->m_sources.Add(DocPath("Sums.Total"));
    OpenView();
    ASSERT_EQ(RunDialog(pOperation,
                        [](CDlgMultiAttr& dialog) {
                            // The operation's sources show ticked when their variables expand.
                            const HTREEITEM hId = Child(dialog, "Order", "Id");
                            const HTREEITEM hTotal = Child(dialog, "Sums", "Total");
                            ASSERT_NE(hId, nullptr);
                            ASSERT_NE(hTotal, nullptr);
                            EXPECT_TRUE(dialog.IsItemTicked(hId));
                            EXPECT_TRUE(dialog.IsItemTicked(hTotal));
                            // An attribute of the same variable that is not among the sources
                            // stays without a tick.
                            EXPECT_FALSE(dialog.IsItemTicked(Child(dialog, "Order", "Name")));
                            // Expanding again adds nothing.
                            EXPECT_EQ(dialog.m_tree.GetNextSiblingItem(Child(dialog, "Sums", "Count")), nullptr);
                            // A third one goes last; unticked and ticked again, the first moves to the end.
                            dialog.ToggleItem(Child(dialog, "Order", "Name"));
                            // Unticking drops the entry from the order and ticking puts it at the
                            // end: Id, Total, Name becomes Total, Name and then Total, Name, Id.
                            dialog.ToggleItem(hId);
                            dialog.ToggleItem(hId);
                            // The verb carries its mark; the attribute of the same text does not.
                            const HTREEITEM hVerb = Child(dialog, "Order", "Verb");
                            // The verb's path is just "Order"; the mark in the identifier keeps it
                            // apart from the whole object and from an attribute labelled Verb.
                            EXPECT_EQ(dialog.GetItemId(hVerb), "Order[Verb]");
                            dialog.ToggleItem(hVerb);
                            // Finding: labels beginning with the text, forward and back.
                            EXPECT_EQ(dialog.FindItem("na", nullptr, true), Child(dialog, "Order", "Name"));
                            // The search ignores case and reaches the root level too. Sums is the
                            // third root, after Order and Invoice.
                            EXPECT_EQ(dialog.FindItem("sUMS", nullptr, true),
                                      dialog.m_tree.GetNextSiblingItem(
                                          dialog.m_tree.GetNextSiblingItem(dialog.m_tree.GetRootItem())));
                            // No label begins with this text, so the search ends with null.
                            EXPECT_EQ(dialog.FindItem("zz", nullptr, true), nullptr);
                            // The picture is there to be looked at; no expectation depends on it.
                            dialog.GetWidget()->grab().save(
                                QString::fromStdString(testing::TempDir() + "mapwright_multiattr.png"));
                        }),
              IDOK);
    std::vector<std::string> ids;
    for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i)
        ids.emplace_back(pOperation->m_sources[i].GetUniqueIdentifier().GetString());
    // The order of ticking decides, not that of the tree: Id lost its first place by being
    // unticked, and the verb was ticked last although the tree shows it with Order.
    EXPECT_EQ(ids, (std::vector<std::string>{"Sums.Total", "Order.Name", "Order.Id", "Order[Verb]"}));
}

TEST_F(MultiAttrTest, TickingARootChoosesTheWholeVariable)
{
    // The destination is a whole object, so a whole variable fits as its source.
    auto* pOperation = AddOperation<COperationSubMap>("Invoice", {}, 1);
    OpenView();
    // The first root is Order, because the input sorts ahead of the other variables. It is ticked
    // without being expanded.
    ASSERT_EQ(RunDialog(pOperation, [](CDlgMultiAttr& dialog) { dialog.ToggleItem(dialog.m_tree.GetRootItem()); }),
              IDOK);
    ASSERT_EQ(pOperation->m_sources.GetSize(), 1);
    EXPECT_EQ(pOperation->m_sources[0].GetUniqueIdentifier(), "Order");
    // The flag has to be set as well as the path, since the type list uses it to tell objects from
    // simple values.
    EXPECT_TRUE(pOperation->m_sources[0].m_bBusObj);
}

} // namespace
