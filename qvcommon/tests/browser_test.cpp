// The system browser: its context menus (the browser's own, a project's, an
// entity's, a mixed selection's), a command routed to every selected entity
// in selection order with the batch value passed along, names that exist
// already, the library's Save all and Delete all, and the double click.
#include <qvcommon2/csysbrowser.h>

#include "qvtestutil.h"

#include <afx/ccmdui.h>
#include <afx/cmodalscript.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// An entity that records each hook with the batch value it saw and adds one to it.
class LoggingEntity : public CSysEntity {
public:
    // The log belongs to the fixture and is shared by all the entities of a test, which is what
    // makes the order between entities visible.
    LoggingEntity(CSysProject* project, const CString& name, Log& log) : CSysEntity(project, name), m_log(log) {}

    void Open() override { Note("open"); }
    bool Save() override
    {
        Note("save");
        return true;
    }
    bool Delete() override
    {
        Note("delete");
        // RemoveEntity detaches the entity from its project without freeing it, so reading
        // m_deleteSucceeds on the next line is still valid. Whoever called Delete is left to free
        // the object.
        if (m_removeOnDelete)
            m_pProject->RemoveEntity(GetName());
        return m_deleteSucceeds;
    }
    // Has the last word over the entity's options for a single entity's menu: Save is enabled or
    // grayed by this flag whatever the options say.
    void OnUpdateSave(CCmdUI* pCmdUI) override { pCmdUI->Enable(m_saveEnabledByUpdate); }

    bool m_removeOnDelete = true;
    bool m_deleteSucceeds = true;
    BOOL m_saveEnabledByUpdate = FALSE;

private:
    void Note(const char* what)
    {
        // An entry reads name, hook and the batch value before it is raised, for example
        // "A:save:0". When a command passes the value on, the next entity logs 1; when it does
        // not, the next logs 0 again.
        m_log.push_back(std::string(GetName()) + ":" + what + ":" + std::to_string(m_nBatch));
        ++m_nBatch;
    }
    Log& m_log;
};

// Replaces two endpoints with counters: RefreshAll for the browser's own command, and
// OnBatchComplete for a command that went through the selected entities. ChooseAt watches both to
// learn that a command has finished.
class TestBrowser : public CSysBrowser {
public:
    void RefreshAll() override { ++m_refreshAll; }
    void OnBatchComplete(UINT nID, UINT) override { m_completed.push_back(nID); }
    int m_refreshAll = 0;
    std::vector<UINT> m_completed;
};

class SysBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "browser", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(browser.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 300), &parent, 1));
        parent.ShowWindow(SW_SHOW);
    }

    // On success the project takes the entity over, so the returned pointer is borrowed. It stays
    // usable until the entity is removed or deleted. Names must be unique within a project, or the
    // add is refused and the expectation fails.
    LoggingEntity* AddLogging(CSysProject* project, const char* name)
    {
        auto* entity = new LoggingEntity(project, name, log);
        EXPECT_TRUE(project->AddEntity(entity));
        return entity;
    }

    // A point on the screen over the item's label.
    CPoint ScreenPointOf(HTREEITEM item)
    {
        // An item inside a collapsed project has no rectangle, so everything is expanded first,
        // and the pending events are processed so that the layout is up to date before the
        // rectangle is read.
        browser.ExpandAll();
        QCoreApplication::processEvents();
        CRect rect;
        // TRUE asks for the rectangle of the label text alone, so the centre lies on the item
        // itself and not on the blank part of its row.
        EXPECT_TRUE(browser.GetItemRect(item, &rect, TRUE));
        CPoint point = rect.CenterPoint();
        browser.ClientToScreen(&point);
        return point;
    }

    CPoint EmptySpace()
    {
        // The control is 300 high and the tests add just a few items at the top, so a point 10
        // above the bottom edge hits none of them.
        CPoint point(10, 290);
        browser.ClientToScreen(&point);
        return point;
    }

    // Runs the context menu at a point; the chosen command arrives posted.
    void ChooseAt(CPoint point, UINT nID)
    {
        // The choice has to be scripted before the menu opens, because the menu runs inside
        // OnContextMenu.
        script.ChooseMenuItem(nID);
        // The counts are noted first so that earlier commands do not end the wait. A choice that
        // runs nothing, such as a grayed item, raises neither count and uses the full 300 ms,
        // which also gives a wrongly posted command time to show up.
        const size_t completed = browser.m_completed.size();
        const int refreshed = browser.m_refreshAll;
        browser.OnContextMenu(&browser, point);
        qvtest::PumpUntil([&] { return browser.m_completed.size() > completed || browser.m_refreshAll > refreshed; },
                          300);
    }

    CModalScript script;
    CWnd parent;
    TestBrowser browser;
    Log log;
};

TEST_F(SysBrowserTest, RightClickOnEmptySpaceGivesTheBrowsersMenuGreyedUnlessEnabled)
{
    browser.AddProject("Alpha");
    // The options are bits: 1 enables Refresh all and 2 enables Save all. With 2 alone, choosing
    // Refresh all therefore does nothing, and with 3 both are available.
    struct Case {
        DWORD options;
        int refreshes; // after choosing Refresh all
    } const cases[] = {{0, 0}, {2, 0}, {1, 1}, {3, 1}};
    for (const Case& c : cases) {
        browser.m_dwRootOptions = c.options;
        browser.m_refreshAll = 0;
        ChooseAt(EmptySpace(), kSysCmdRefreshAllProjects);
        EXPECT_EQ(browser.m_refreshAll, c.refreshes) << "options " << c.options;
        CMenu* menu = browser.GetContextMenu();
        EXPECT_EQ((menu->GetMenuState(kSysCmdSaveAllProjects, MF_BYCOMMAND) & MF_GRAYED) != 0, (c.options & 2) == 0);
        EXPECT_EQ((menu->GetMenuState(kSysCmdRefreshAllProjects, MF_BYCOMMAND) & MF_GRAYED) != 0, (c.options & 1) == 0);
    }
    ASSERT_FALSE(script.GetMenus().empty());
    EXPECT_STREQ(script.GetMenus().back().at(0), "&Refresh All");
    // The items' images: an object and a project from the library's bitmap.
    ASSERT_EQ(browser.GetImageList(TVSIL_NORMAL), &browser.m_imageList);
    EXPECT_EQ(browser.m_imageList.GetImageCount(), 2);
}

TEST_F(SysBrowserTest, ProjectAndEntitySelectedTogetherGiveTheMixedSelectionMenu)
{
    CSysProject* project = browser.AddProject("Alpha");
    CSysEntity* entity = project->AddEntity("Order");
    // SelectItem makes the item the sole selection, while SetItemState adds to it. The order of
    // the calls is the selection order.
    browser.SelectItem(project->m_hItem);
    browser.SetItemState(entity->m_hItem, TVIS_SELECTED, TVIS_SELECTED);
    // Command 0 chooses nothing; the menu is opened just so that the script records its entries.
    ChooseAt(ScreenPointOf(entity->m_hItem), 0);
    ASSERT_EQ(script.GetMenus().size(), 1u);
    ASSERT_EQ(script.GetMenus()[0].size(), 1u);
    EXPECT_STREQ(script.GetMenus()[0][0], "No command applies to projects and objects together");

    // Two projects alone give the project menu, where New needs a single selection.
    CSysProject* beta = browser.AddProject("Beta");
    // Both projects get the same options, so the difference in New between the two menus below can
    // come only from the number of selected projects. Export all stays grayed even for one, as
    // these bits do not enable it.
    beta->m_dwOptions = 1 | 2;
    project->m_dwOptions = 1 | 2;
    browser.SelectItem(project->m_hItem);
    CMenu* single = project->GetContextMenu(&browser.m_menu, false);
    EXPECT_EQ(single->GetMenuState(kSysCmdNewEntity, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(single->GetMenuState(kSysCmdExportAll, MF_BYCOMMAND) & MF_GRAYED, 0u);
    browser.SetItemState(beta->m_hItem, TVIS_SELECTED, TVIS_SELECTED);
    CMenu* both = project->GetContextMenu(&browser.m_menu, false);
    EXPECT_NE(both->GetMenuState(kSysCmdNewEntity, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(SysBrowserTest, ACommandReachesEachSelectedEntityInSelectionOrderWithTheBatchValue)
{
    CSysProject* project = browser.AddProject("Alpha");
    LoggingEntity* a = AddLogging(project, "A");
    LoggingEntity* b = AddLogging(project, "B");
    LoggingEntity* c = AddLogging(project, "C");
    // C, A, B is neither the order of adding nor the reverse, so the log shows whether the
    // selection order was really followed.
    browser.SelectItem(c->m_hItem);
    browser.SetItemState(a->m_hItem, TVIS_SELECTED, TVIS_SELECTED);
    browser.SetItemState(b->m_hItem, TVIS_SELECTED, TVIS_SELECTED);

    // The group menu enables Save whatever the entities' own options.
    ChooseAt(ScreenPointOf(a->m_hItem), kSysCmdSave);
    // C sees 0 and raises it, A receives 1 and B receives 2. The completion hook is then called
    // once for the whole batch, not once for each entity.
    EXPECT_EQ(log, (Log{"C:save:0", "A:save:1", "B:save:2"}));
    EXPECT_EQ(browser.m_completed, std::vector<UINT>{kSysCmdSave});
    EXPECT_EQ(browser.m_aEntities.GetSize(), 0) << "the collection lives for one command";

    // Save as is not in the group menu: nothing runs.
    log.clear();
    ChooseAt(ScreenPointOf(a->m_hItem), kSysCmdSaveAs);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(browser.m_aEntities.GetSize(), 0) << "a dismissed menu keeps nothing";
}

TEST_F(SysBrowserTest, OneSelectedEntitysMenuFollowsItsOptionsAndItsUpdateHandlers)
{
    CSysProject* project = browser.AddProject("Alpha");
    LoggingEntity* a = AddLogging(project, "A");
    browser.SelectItem(a->m_hItem);
    // With no options set, Save stays grayed as long as the update handler does not enable it, and
    // m_saveEnabledByUpdate is still FALSE here.
    a->m_dwOptions = 0;
    ChooseAt(ScreenPointOf(a->m_hItem), kSysCmdSave);
    EXPECT_TRUE(log.empty()) << "Save greyed by the options";

    a->m_saveEnabledByUpdate = TRUE;
    ChooseAt(ScreenPointOf(a->m_hItem), kSysCmdSave);
    EXPECT_EQ(log, Log{"A:save:0"}) << "the update handler enabled it";
}

TEST_F(SysBrowserTest, NamesThatExistReturnTheExistingObject)
{
    CSysProject* alpha = browser.AddProject("Alpha");
    EXPECT_EQ(browser.AddProject("Alpha"), alpha);
    EXPECT_NE(browser.AddProject("alpha"), alpha) << "names are compared exactly";
    // Constructing a project with a browser already gives it a tree item, even before AddProject.
    // As the name is taken, the browser does not adopt the object, and the test has to remove the
    // item and delete the project itself.
    auto* other = new CSysProject(&browser, "Alpha");
    browser.AddProject(other);
    // "Alpha" and "alpha" count as two projects; the refused object is not among them.
    EXPECT_EQ(browser.m_aProjects.GetSize(), 2);
    EXPECT_EQ(other->m_pBrowser, &browser);
    browser.DeleteItem(other->m_hItem);
    delete other; // not taken by the browser
    CStringArray names;
    names.Add("Beta");
    names.Add("Alpha");
    // The result runs parallel to the names, with new and existing projects mixed: entry 0 is the
    // created Beta, entry 1 the Alpha from before.
    const CSysProjectArray added = browser.AddProjects(names);
    ASSERT_EQ(added.GetSize(), 2);
    EXPECT_STREQ(added[0]->GetName(), "Beta");
    EXPECT_EQ(added[1], alpha);

    CSysEntity* order = alpha->AddEntity("Order");
    EXPECT_EQ(alpha->AddEntity("Order"), order);
    EXPECT_EQ(order->m_pProject, alpha);
    // The twin lives on the stack, which works because a refused entity is not taken over. Its
    // tree item exists all the same and is deleted by hand below.
    LoggingEntity twin(alpha, "Order", log);
    EXPECT_FALSE(alpha->AddEntity(&twin));
    EXPECT_EQ(alpha->m_aEntities.GetSize(), 1);
    EXPECT_EQ(alpha->GetEntity("Order"), order);
    browser.DeleteItem(twin.m_hItem);

    EXPECT_EQ(browser.GetProject("Beta"), added[0]);
    EXPECT_EQ(browser.GetProject("Gamma"), nullptr);
    // The recycle bin is set directly instead of through AddProject, and looking it up by name
    // still finds it.
    browser.m_pRecycleBin = new CSysProject(&browser, "Recycle Bin");
    EXPECT_EQ(browser.GetProject("Recycle Bin"), browser.m_pRecycleBin);

    // Removing gives the entity back to the caller, who must delete it.
    CSysEntity* removed = alpha->RemoveEntity("Order");
    EXPECT_EQ(removed, order);
    EXPECT_EQ(alpha->GetEntity("Order"), nullptr);
    EXPECT_EQ(browser.GetChildItem(alpha->m_hItem), nullptr) << "its tree item went";
    delete removed;
}

TEST_F(SysBrowserTest, LibrarySaveAllStopsAtTheFirstEntity)
{
    CSysProject* alpha = browser.AddProject("Alpha");
    // This entity is added first and its Save fails, so SaveAll ends before it reaches A, and the
    // log stays empty.
    alpha->AddEntity("Plain"); // the library's Save fails
    AddLogging(alpha, "A");
    EXPECT_FALSE(alpha->SaveAll());
    EXPECT_TRUE(log.empty());

    // The browser's Save all stops at the first project that fails, and
    // reaches the recycle bin only when all succeeded.
    CSysProject* beta = browser.AddProject("Beta");
    AddLogging(beta, "B");
    browser.m_pRecycleBin = new CSysProject(&browser, "Recycle Bin");
    AddLogging(browser.m_pRecycleBin, "Binned");
    browser.m_dwRootOptions = 2;
    ChooseAt(EmptySpace(), kSysCmdSaveAllProjects);
    // Saving all raises neither of the counts ChooseAt watches, so the loop runs a little longer
    // before the empty log is taken as proof that neither Beta nor the recycle bin was saved.
    qvtest::PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(log.empty());

    delete alpha->RemoveEntity("Plain");
    browser.SaveAll();
    // Each entity logs 0: saving all does not pass the batch value from one entity to the next,
    // unlike a command on the selection.
    EXPECT_EQ(log, (Log{"A:save:0", "B:save:0", "Binned:save:0"}));
}

TEST_F(SysBrowserTest, DeleteAllPassesTheBatchValueAndEndsEmptyWhenEachDeleteSucceeds)
{
    // When Delete succeeds, DeleteAll itself removes an entity that did not remove itself, so both
    // success cases end with 0 left. When Delete fails, the loop stops at A: 2 are left if A had
    // already taken itself out, 3 if not.
    struct Case {
        bool removes;  // the override takes the entity out of its project
        bool succeeds; // and returns
        bool result;
        int left;
    } const cases[] = {
        {true, true, true, 0}, {false, true, true, 0}, {true, false, false, 2}, {false, false, false, 3}};
    for (const Case& c : cases) {
        log.clear();
        // The project is on the stack and is not added to the browser, yet it has a tree item,
        // which is deleted at the end of each round.
        CSysProject project(&browser, "P");
        LoggingEntity* first = nullptr;
        for (const char* name : {"A", "B", "C"}) {
            LoggingEntity* entity = AddLogging(&project, name);
            entity->m_removeOnDelete = c.removes;
            entity->m_deleteSucceeds = c.succeeds;
            first = first ? first : entity;
        }
        EXPECT_EQ(project.DeleteAll(), c.result);
        if (c.removes && !c.succeeds)
            delete first; // taken out of the project by its own Delete, so the caller's
        EXPECT_EQ(project.m_aEntities.GetSize(), c.left);
        // On success the batch value passes along as 0, 1, 2; after a failure A's entry is the
        // only one.
        const Log expected = c.succeeds ? Log{"A:delete:0", "B:delete:1", "C:delete:2"} : Log{"A:delete:0"};
        EXPECT_EQ(log, expected);
        if (c.result) {
            EXPECT_EQ(browser.GetChildItem(project.m_hItem), nullptr);
        }
        browser.DeleteItem(project.m_hItem);
    }

    // The library's Delete fails: nothing goes.
    CSysProject* plain = browser.AddProject("Plain");
    plain->AddEntity("X");
    EXPECT_FALSE(plain->DeleteAll());
    EXPECT_EQ(plain->m_aEntities.GetSize(), 1);
}

TEST_F(SysBrowserTest, ADeleteCommandOverSelectedEntitiesLeavesTheRemovedOnesToTheBrowser)
{
    CSysProject* project = browser.AddProject("Alpha");
    LoggingEntity* a = AddLogging(project, "A");
    LoggingEntity* b = AddLogging(project, "B");
    browser.SelectItem(b->m_hItem);
    browser.SetItemState(a->m_hItem, TVIS_SELECTED, TVIS_SELECTED);
    ChooseAt(ScreenPointOf(a->m_hItem), kSysCmdDelete);
    // Each entity takes itself out of the project during its Delete, and the browser frees it
    // after the command. The test therefore deletes nothing, and a and b must not be used from
    // here on.
    EXPECT_EQ(log, (Log{"B:delete:0", "A:delete:1"}));
    EXPECT_EQ(project->m_aEntities.GetSize(), 0);
    EXPECT_EQ(browser.GetChildItem(project->m_hItem), nullptr);
}

TEST_F(SysBrowserTest, DoubleClickOpensAnEntityButNotAProject)
{
    CSysProject* project = browser.AddProject("Alpha");
    LoggingEntity* a = AddLogging(project, "A");
    // The project's double click is posted first, so it has been handled by the time the entity's
    // arrives and ends the wait.
    for (HTREEITEM item : {project->m_hItem, a->m_hItem}) {
        CPoint point = ScreenPointOf(item);
        browser.ScreenToClient(&point);
        browser.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
    qvtest::PumpUntil([&] { return !log.empty(); }, 1000);
    EXPECT_EQ(log, Log{"A:open:0"});

    // A person's double click: the tree reports it and the browser opens the item.
    log.clear();
    auto* view = qobject_cast<QAbstractItemView*>(browser.GetWidget());
    ASSERT_NE(view, nullptr);
    CPoint point = ScreenPointOf(a->m_hItem);
    browser.ScreenToClient(&point);
    // Qt's item views take mouse events on their viewport, so the point is converted from the
    // control's coordinates to the viewport's.
    const QPoint at = view->viewport()->mapFrom(view, QPoint(point.x, point.y));
    // The full sequence Qt delivers for a double click, in which the second press arrives as
    // MouseButtonDblClick. On a release the button no longer counts as held, hence NoButton in the
    // state argument.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    EXPECT_EQ(log, Log{"A:open:1"}) << "opened once; the first open left its batch value at 1";
}

} // namespace
