// Eventwatch's hooks into the suite's test fixture (EVENTWATCH_TEST_LOG,
// EVENTWATCH_TEST_COMMAND_FD). Its verbs, beside the common ones:
//   grid          "row\t<r>\t<column 1>\t...\t<column 7>" for each row of the
//                 event grid (a line feed in a cell written as "\n"), then
//                 "grid\tend"
//   page          "page\t<r>\t<c>\t<value>\t<choices, '|' between>" for each
//                 cell of the selection page's grid, then "page\tend"
//   header <col>  a click on the event grid's header cell, as a person
//                 makes it: "sorted\t<column>\t<1 descending|0 ascending>\t
//                 <first column 2 text>"
//   status <i>    the selection page's event status index
//   select <r>... the event grid's rows r... selected (the others not)
//   savequery <name>, loadquery <name>
//                 the query stored under the name, or loaded from it:
//                 "query\t<name>\t<1 done|0 not>"
//   savelist <path>  the list saved: "savelist\t<1 written|0 not>"
#include <eventwatchapp/apptestfixture.h>
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/ceventwatchapp.h>
#include <eventwatchapp/ceventwatchdlg.h>

#include <suiteappfixture/appfixture.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <istream>
#include <iterator>
#include <string>
#include <vector>

namespace eventwatch::apptest {

namespace {

// The console the verbs act on while the fixture runs (null: none open).
CEventwatchDlg* Console()
{
    CEventwatchApp* pApp = appfixture::StartedApp<CEventwatchApp>();
    return pApp != nullptr ? pApp->GetConsole() : nullptr;
}

CString OneLine(CString text)
{
    text.Replace("\n", "\\n");
    return text;
}

void Grid(std::istream&)
{
    if (Console() != nullptr) {
        CEventwatchGrid& grid = Console()->GetGrid();
        for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r) {
            CString line;
            line.Format("%u", r);
            for (ROWCOL c = 1; c <= CEventwatchGrid::kColumns; ++c)
                line += "\t" + OneLine(grid.CGridCore::GetValueRowCol(r, c));
            appfixture::Note("row", line);
        }
    }
    appfixture::Note("grid", "end");
}

void Page(std::istream&)
{
    if (Console() != nullptr && Console()->GetSelectionPage() != nullptr) {
        CEventInfoGrid& grid = Console()->GetSelectionPage()->GetGrid();
        for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
            for (ROWCOL c = 1; c <= grid.GetColCount(); ++c) {
                CString choices = grid.ComposeStyleRowCol(r, c).GetChoiceList();
                choices.Replace("\n", "|");
                CString line;
                line.Format("%u\t%u\t", r, c);
                appfixture::Note("page", line + grid.CGridCore::GetValueRowCol(r, c) + "\t" + choices);
            }
    }
    appfixture::Note("page", "end");
}

void Header(std::istream& args)
{
    int col = 0;
    args >> col;
    if (Console() == nullptr || col < 1)
        return;
    auto* table = static_cast<QTableView*>(Console()->GetGrid().GetGridWidget());
    QHeaderView* header = table->horizontalHeader();
    QWidget* view = header->viewport();
    const QPoint at(header->sectionViewportPosition(col - 1) + 6, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    CEventwatchGrid& grid = Console()->GetGrid();
    CString line;
    line.Format("%u\t%d\t", grid.GetLastSortColumn(), grid.IsDescending() ? 1 : 0);
    appfixture::Note("sorted", line + (grid.GetRowCount() > 0 ? grid.CGridCore::GetValueRowCol(1, 2) : CString()));
}

void Status(std::istream& args)
{
    int index = 0;
    args >> index;
    if (Console() != nullptr && Console()->GetSelectionPage() != nullptr) {
        Console()->GetSelectionPage()->SetStatusIndex(index);
        Console()->GetSelectionPage()->SetModified(true);
    }
}

void Select(std::istream& args)
{
    std::vector<ROWCOL> rows;
    for (ROWCOL row = 0; args >> row;)
        rows.push_back(row);
    if (Console() != nullptr)
        Console()->GetGrid().SelectRows(rows);
}

void SaveQuery(std::istream& args)
{
    std::string name;
    std::getline(args >> std::ws, name);
    const bool done = Console() != nullptr && Console()->SaveQueryAs(name.c_str());
    appfixture::Note("query", CString(name.c_str()) + (done ? "\t1" : "\t0"));
}

void LoadQuery(std::istream& args)
{
    std::string name;
    std::getline(args >> std::ws, name);
    const bool done = Console() != nullptr && Console()->SelectQuery(name.c_str());
    appfixture::Note("query", CString(name.c_str()) + (done ? "\t1" : "\t0"));
}

void SaveList(std::istream& args)
{
    std::string path;
    std::getline(args >> std::ws, path);
    const bool done = Console() != nullptr && Console()->SaveList(path.c_str());
    appfixture::Note("savelist", done ? "1" : "0");
}

const appfixture::Verb kVerbs[] = {{"grid", Grid},           {"page", Page},        {"header", Header},
                                   {"status", Status},       {"select", Select},    {"savequery", SaveQuery},
                                   {"loadquery", LoadQuery}, {"savelist", SaveList}};

} // namespace

const appfixture::ProgramFixture kFixture{"EVENTWATCH", kVerbs, std::size(kVerbs)};

} // namespace eventwatch::apptest
