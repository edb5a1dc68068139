// The import and load results dialogs: apply-to-all and a row changed back,
// the checks of each row's new name (its own kind's rules, names that exist,
// two rows of one kind under one name), finding rows, cancelling, and the
// load dialog's chosen values.
#include "qvcommon2res.h"

#include <qvcommon2/dlgimportresults.h>
#include <qvcommon2/qvcommon2.h>

#include <afx/cmodalscript.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const CString kActions[] = {"Import as new", "Copy as new", "Replace", "Skip"};

// Changes a cell as the user does: current cell, typed text, end of editing.
void Edit(ZTGrid& grid, ROWCOL row, ROWCOL col, const char* text)
{
    grid.SetCurrentCell(row, col);
    grid.StartEditing();
    grid.SetEditText(text);
    grid.EndEditing();
}

// Picks a line of a drop-down cell as the user does: opens the cell's
// editor, chooses the line in it and presses Enter.
void Choose(ZTGrid& grid, ROWCOL row, ROWCOL col, int line)
{
    grid.SetCurrentCell(row, col);
    ASSERT_TRUE(grid.StartEditing());
    auto* combo = grid.GetGridWidget()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(line);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo, &enter);
    // The view commits and closes the editor from its queue.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid.IsActiveCurrentCell());
}

// Types into a text cell's editor and presses Enter.
void Type(ZTGrid& grid, ROWCOL row, ROWCOL col, const char* text)
{
    grid.SetCurrentCell(row, col);
    ASSERT_TRUE(grid.StartEditing());
    auto* edit = grid.GetGridWidget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // The view commits and closes the editor from its queue.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid.IsActiveCurrentCell());
}

CString Message(UINT id, const char* arg)
{
    CString text;
    text.Format(QvLoadString(id), arg);
    return text;
}

CString RowMessage(int row)
{
    CString text;
    text.Format(QvLoadString(IDS_QV_IMPORT_BAD_NAME), row);
    return text;
}

class ImportResultsTest : public testing::Test {
protected:
    // The dialog with one entity per (name, type); the test keeps the entities.
    std::unique_ptr<CDlgImportResults> Make(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        auto dlg = std::make_unique<CDlgImportResults>(kActions, 4);
        for (const auto& row : rows) {
            m_entities.push_back(std::make_unique<Entity>(row.first, row.second, 0, nullptr));
            dlg->m_aEntities.Add(m_entities.back().get());
        }
        return dlg;
    }

    std::vector<std::unique_ptr<Entity>> m_entities;
};

TEST_F(ImportResultsTest, ApplyToAllLocksEveryRowAndChangingARowBackClearsTheChoice)
{
    CModalScript script;
    std::vector<CString> afterAll;
    int choiceAfterChange = 0;
    BOOL secondChecked = TRUE;
    BOOL newNameLocked = TRUE;
    script.NextDialog()
        .Check(IDC_QV_RES_ALL_SECOND)
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgImportResults&>(wnd);
            for (ROWCOL r = 1; r <= 3; ++r) {
                afterAll.push_back(dlg.m_grid.GetDisplayTextRowCol(r, 3));
                EXPECT_TRUE(dlg.m_grid.IsCellProtected(r, 4));
                EXPECT_EQ(std::string(dlg.m_grid.GetValueRowCol(r, 4)), "");
            }
            Edit(dlg.m_grid, 2, 3, "Import as new");
            choiceAfterChange = dlg.m_nApplyAll;
            secondChecked = dlg.IsDlgButtonChecked(IDC_QV_RES_ALL_SECOND);
            newNameLocked = dlg.m_grid.IsCellProtected(2, 4);
        })
        .Press(IDOK) // row 2 has no new name yet
        .Do([](CWnd& wnd) { Edit(static_cast<CDlgImportResults&>(wnd).m_grid, 2, 4, "NewOrders"); })
        .Press(IDOK);
    auto dlg = Make({{"Customer", "Business Object"}, {"Orders", "Map"}, {"Ledger", "Connector"}});
    ASSERT_EQ(dlg->DoModal(), IDOK);

    EXPECT_EQ(afterAll, (std::vector<CString>{"Skip", "Skip", "Skip"}));
    EXPECT_EQ(choiceAfterChange, -1);
    EXPECT_FALSE(secondChecked);
    EXPECT_FALSE(newNameLocked);
    const auto boxes = script.GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RowMessage(2));
    EXPECT_EQ(m_entities[0]->m_nAction, 3);
    EXPECT_EQ(m_entities[1]->m_nAction, 0);
    EXPECT_EQ(m_entities[2]->m_nAction, 3);
    EXPECT_EQ(std::string(m_entities[0]->m_strName), "");
    EXPECT_EQ(std::string(m_entities[1]->m_strName), "NewOrders");
    EXPECT_EQ(std::string(m_entities[2]->m_strName), "");
}

TEST_F(ImportResultsTest, PickingAnActionInTheCellsEditorChangesTheRowAndItsEntityAtOnce)
{
    struct Step {
        int action;
        bool newNameLocked;
    };
    // Every action, each reached from another, a locked row unlocked again.
    const Step steps[] = {{1, false}, {2, true}, {3, true}, {0, false}, {3, true}, {1, false}, {3, true}};
    CModalScript script;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgImportResults&>(wnd);
            Type(dlg.m_grid, 2, 4, "NewOrders");
            EXPECT_EQ(std::string(m_entities[1]->m_strName), "NewOrders");
            for (const Step& step : steps) {
                SCOPED_TRACE(static_cast<const char*>(kActions[step.action]));
                Choose(dlg.m_grid, 2, 3, step.action);
                EXPECT_EQ(dlg.m_grid.GetDisplayTextRowCol(2, 3), kActions[step.action]);
                EXPECT_EQ(m_entities[1]->m_nAction, step.action);
                EXPECT_EQ(static_cast<bool>(dlg.m_grid.IsCellProtected(2, 4)), step.newNameLocked);
                if (step.newNameLocked) {
                    EXPECT_EQ(std::string(dlg.m_grid.GetValueRowCol(2, 4)), "");
                    EXPECT_EQ(std::string(m_entities[1]->m_strName), "");
                }
            }
            // The other rows are left as they were.
            EXPECT_EQ(m_entities[0]->m_nAction, 0);
            EXPECT_FALSE(dlg.m_grid.IsCellProtected(1, 4));
            EXPECT_FALSE(dlg.m_grid.IsCellProtected(3, 4));
        })
        .End(IDCANCEL);
    auto dlg = Make({{"Customer", "Business Object"}, {"Orders", "Map"}, {"Ledger", "Connector"}});
    dlg->DoModal();
}

TEST_F(ImportResultsTest, EachRowsNewNameIsCheckedWithItsOwnKindAndAgainstTheBatch)
{
    struct Row {
        const char* type;
        const char* newName; // nullptr: the row is skipped (action 3)
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        CString message; // empty: accepted
    };
    const Case cases[] = {
        {"empty new name", {{"Map", ""}}, RowMessage(1)},
        {"digit first", {{"Business Object", "Cust"}, {"Business Object", "9Cust"}}, RowMessage(2)},
        // A word that only a map's rules reserve; a business object may take it.
        {"map rule", {{"Business Object", "class"}, {"Map", "class"}}, RowMessage(2)},
        // "_" is no character of a relationship's name.
        {"relationship rule", {{"Business Object", "Order_Info"}, {"Relationship", "Order_Info"}}, RowMessage(2)},
        {"existing map in another case", {{"Map", "refund"}}, Message(IDS_QV_IMPORT_MAP_EXISTS, "refund")},
        {"existing template", {{"collaboration template", "Fulfil"}}, Message(IDS_QV_IMPORT_TMPL_EXISTS, "Fulfil")},
        {"no business object list", {{"Business Object", "Refund"}}, ""},
        {"one kind twice",
         {{"Map", "Same"}, {"Connector", "Same"}, {"Map", "SAME"}},
         [] {
             CString text;
             text.Format(QvLoadString(IDS_QV_IMPORT_DUPLICATE), 1, 3, "Map", "SAME");
             return text;
         }()},
        {"a skipped row does not count", {{"Map", "Same"}, {"Map", nullptr}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_entities.clear();
        std::vector<std::pair<const char*, const char*>> rows;
        for (const Row& row : c.rows)
            rows.emplace_back("Imported", row.type);
        auto dlg = Make(rows);
        dlg->m_lstMaps.AddTail("Refund");
        dlg->m_lstTemplates.AddTail("Fulfil");
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                auto& d = static_cast<CDlgImportResults&>(wnd);
                for (size_t i = 0; i < c.rows.size(); ++i) {
                    const ROWCOL r = static_cast<ROWCOL>(i + 1);
                    if (c.rows[i].newName == nullptr)
                        Edit(d.m_grid, r, 3, "Skip");
                    else if (*c.rows[i].newName != '\0')
                        Edit(d.m_grid, r, 4, c.rows[i].newName);
                }
            })
            .Press(IDOK);
        const INT_PTR result = dlg->DoModal();
        const auto boxes = script.GetBoxes();
        if (c.message.IsEmpty()) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.message);
        }
        m_entities.clear();
    }
}

TEST_F(ImportResultsTest, FindingWalksRowsByNameAndTheDownButtonStartsBelowTheFirstRow)
{
    CModalScript script;
    std::vector<ROWCOL> current;
    auto note = [&](CWnd& wnd) {
        ROWCOL r = 0;
        ROWCOL c = 0;
        static_cast<CDlgImportResults&>(wnd).m_grid.GetCurrentCell(r, c);
        current.push_back(r);
    };
    script.NextDialog()
        .Do([](CWnd& wnd) {
            // Without a selection the down button starts below row 1.
            auto& dlg = static_cast<CDlgImportResults&>(wnd);
            dlg.m_strFind = "AL";
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QV_RES_DOWN, BN_CLICKED),
                            reinterpret_cast<LPARAM>(dlg.m_btnDown.GetSafeHwnd()));
        })
        .Do(note)
        .SetText(IDC_QV_RES_FIND, "al")
        .Do(note)
        .Press(IDC_QV_RES_DOWN)
        .Do(note)
        .Press(IDC_QV_RES_UP)
        .Do(note)
        .Press(IDCANCEL);
    auto dlg = Make({{"alpha", "Map"}, {"beta", "Map"}, {"Alpine", "Map"}});
    for (auto& entity : m_entities)
        entity.release(); // cancelling deletes the entities
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(current, (std::vector<ROWCOL>{3, 1, 3, 1}));
    EXPECT_EQ(dlg->m_aEntities.GetSize(), 0);
}

TEST_F(ImportResultsTest, AnEmptyBatchEndsAtOnce)
{
    CModalScript script;
    script.NextDialog().Press(IDOK);
    auto dlg = Make({});
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST(LoadResultsTest, EachRowStartsAtItsValueAndReturnsTheChosenLine)
{
    SetEntity first("Customer", "set2");
    first.m_aChoices.Add("Set1");
    first.m_aChoices.Add("SET2");
    SetEntity second("Order", "none of them");
    second.m_aChoices.Add("A");
    second.m_aChoices.Add("B");
    CModalScript script;
    std::vector<CString> shown;
    script.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dlg = static_cast<CDlgLoadResults&>(wnd);
            shown = {dlg.m_grid.GetValueOfRowCol(1, 2), dlg.m_grid.GetValueOfRowCol(2, 2)};
            Edit(dlg.m_grid, 2, 2, "B");
        })
        .Press(IDOK);
    CDlgLoadResults dlg;
    dlg.m_aEntities.Add(&first);
    dlg.m_aEntities.Add(&second);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{"SET2", "A"}));
    EXPECT_EQ(std::string(first.m_strValue), "SET2");
    EXPECT_EQ(std::string(second.m_strValue), "B");
    EXPECT_EQ(std::string(second.m_strName), "Order");
}

} // namespace
