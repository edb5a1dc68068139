// The business object dump (reading lines, the tree, the raw-only case,
// saving) and the query's calendar arithmetic, without a server.
#include <monitordialogs/cbodlg.h>
#include <monitordialogs/querydates.h>

#include "snap.h"

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace monitor;

std::string Text(const CString& s)
{
    return s.GetString();
}

// A dump with a child attribute holding two child objects.
const char* const kNestedDump = "Business object dump\n"
                                "StartHeader\n"
                                "EndHeader\n"
                                "StartBO: Order\n"
                                "BusinessObject = Order\n"
                                "Verb = Create\n"
                                "OrderId = A-17\n"
                                "Note = qvIGNORE\n"
                                "Blank: QVBLANK\n"
                                "Lines = \n"
                                "StartChild\n"
                                "StartBO: Line one\n"
                                "BusinessObject = OrderLine\n"
                                "Verb = Update\n"
                                "Sku = X1\n"
                                "EndBO\n"
                                "StartBO: Line two\n"
                                "BusinessObject = OrderLine\n"
                                "Verb = Delete\n"
                                "Sku = X2\n"
                                "EndBO\n"
                                "EndChild\n"
                                "EndBO\n";

// The cases show the reading rules together. The first separator, "=" or ":", splits the line, so
// the address keeps its own colon and equals sign. Surrounding blanks, angle brackets and a
// leading "-- 12 " are dropped. Keywords are recognised in any case, but the name keeps the
// spelling it had.
TEST(MonitorDialogsDump, LinesReadAsNameAndValue)
{
    struct Case {
        const char* line;
        CBOLine::Kind kind;
        const char* name;
        const char* value;
    } cases[] = {
        {"  OrderId = A-17 ", CBOLine::Attribute, "OrderId", "A-17"},
        {"Customer: Grüße", CBOLine::Attribute, "Customer", "Grüße"},
        {"<Sku = X1>", CBOLine::Attribute, "Sku", "X1"},
        {"<StartChild>", CBOLine::StartChild, "StartChild", ""},
        {"businessobject = Order", CBOLine::BusinessObject, "businessobject", "Order"},
        {"STARTBO: Order", CBOLine::StartBO, "STARTBO", "Order"},
        {"Note = QvIgnore", CBOLine::Attribute, "Note", "<null>"},
        {"Note = qvblank", CBOLine::Attribute, "Note", "<none>"},
        {"Url = http://x/y=z", CBOLine::Attribute, "Url", "http://x/y=z"},
        {"-- 12 Verb = Create", CBOLine::Verb, "Verb", "Create"},
    };
    // Each check carries the source line, so a failure tells which case broke.
    for (const Case& c : cases) {
        const CBOLine line = CBOLine::Read(c.line);
        EXPECT_EQ(line.m_kind, c.kind) << c.line;
        EXPECT_EQ(Text(line.m_name), c.name) << c.line;
        EXPECT_EQ(Text(line.m_value), c.value) << c.line;
    }
}

// Runs the dialog on the dump with check run inside it.
void RunDump(const char* dump, const std::function<void(CBODlg&)>& check)
{
    // The script must be ready before DoModal, which blocks until the dialog closes. The check
    // therefore runs inside DoModal, while the window and its controls still exist; dlg must not
    // be kept beyond it.
    CModalScript script;
    script.NextDialog().Do([&](CWnd& w) { check(static_cast<CBODlg&>(w)); });
    CBODlg dialog(dump);
    dialog.DoModal();
}

TEST(MonitorDialogsDump, NestedDumpIsATreeWithChildrenNumberedByPosition)
{
    RunDump(kNestedDump, [](CBODlg& dlg) {
        // The outer object's definition and verb go into members of the dialog, not into rows of
        // the tree. That is why neither appears among the expected rows below.
        EXPECT_EQ(Text(dlg.m_strDefinition), "Order");
        EXPECT_EQ(Text(dlg.m_strVerb), "Create");
        EXPECT_FALSE(dlg.m_rawOnly);
        EXPECT_TRUE(dlg.GetDlgItem(1075)->IsWindowEnabled());
        SECTreeCtrl& tree = dlg.m_tree;
        // A tree list: the attribute, then its value in a column of its own.
        EXPECT_EQ(tree.GetColumnCount(), 2);
        // The root stands for the outer business object and takes its definition as its label.
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Text(tree.GetItemString(root, 0)), "Order");
        std::vector<std::pair<std::string, std::string>> rows;
        HTREEITEM lines = nullptr;
        for (HTREEITEM i = tree.GetChildItem(root); i != nullptr; i = tree.GetNextSiblingItem(i)) {
            rows.emplace_back(Text(tree.GetItemString(i, 0)), Text(tree.GetItemString(i, 1)));
            // Ends as the last row under the root, which is the child attribute because "Lines" is
            // the last attribute in the dump.
            lines = i;
        }
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"OrderId", "A-17"}, {"Note", "<null>"}, {"Blank", "<none>"}, {"OrderLine[0].Update", ""}};
        EXPECT_EQ(rows, expected);
        HTREEITEM first = tree.GetChildItem(lines);
        ASSERT_NE(first, nullptr);
        HTREEITEM second = tree.GetNextSiblingItem(first);
        ASSERT_NE(second, nullptr);
        // Each child is labelled with its definition, its position from 0 and its verb. The first
        // child therefore has the same label as the row above it, and the titles "Line one" and
        // "Line two" are not used.
        EXPECT_EQ(Text(tree.GetItemString(first, 0)), "OrderLine[0].Update");
        EXPECT_EQ(Text(tree.GetItemString(second, 0)), "OrderLine[1].Delete");
        // The child's definition and verb are already in its label, so its first row is the plain
        // attribute.
        HTREEITEM sku = tree.GetChildItem(second);
        ASSERT_NE(sku, nullptr);
        EXPECT_EQ(Text(tree.GetItemString(sku, 0)), "Sku");
        EXPECT_EQ(Text(tree.GetItemString(sku, 1)), "X2");
        // Expanded only for the picture, so that the nested rows can be seen in it.
        tree.ExpandCompletely(root);
        Snap(dlg, "bo-dump");
    });
}

TEST(MonitorDialogsDump, TopLevelValueBeforeADefinitionLineIsRawOnly)
{
    // "Heading" has a value before any definition line has named an object to hold it. The dialog
    // then stays in the raw view and control 1075 is disabled.
    RunDump("Heading = something\nBusinessObject = Order\n", [](CBODlg& dlg) {
        EXPECT_TRUE(dlg.m_rawOnly);
        EXPECT_TRUE(dlg.m_rawView);
        EXPECT_FALSE(dlg.GetDlgItem(1075)->IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(1074)->IsWindowVisible());
    });
    // Values alone, with no definition line at all, are a different case: there is no tree root,
    // yet the dump does not count as raw-only and control 1075 stays enabled.
    RunDump("A = 1\nB = 2\n", [](CBODlg& dlg) {
        EXPECT_FALSE(dlg.m_rawOnly);
        EXPECT_EQ(dlg.m_tree.GetRootItem(), nullptr);
        EXPECT_TRUE(dlg.GetDlgItem(1075)->IsWindowEnabled());
    });
    // An empty dump opens as well, with no root and an empty definition.
    RunDump("", [](CBODlg& dlg) {
        EXPECT_EQ(dlg.m_tree.GetRootItem(), nullptr);
        EXPECT_EQ(Text(dlg.m_strDefinition), "");
    });
}

TEST(MonitorDialogsDump, SaveAsWritesExactlyTheDumpAndReportsAFailure)
{
    // The folder and what is in it are deleted when this object goes, so it is declared ahead of
    // everything that uses the path.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("saved.bo").toStdString();
    {
        CModalScript script;
        // The file choice is queued before the dialog runs, because pressing 1051 asks for a file
        // name while DoModal is still active.
        script.ChooseFile(path.c_str());
        script.NextDialog()
            .Do([&](CWnd& w) {
                auto& dlg = static_cast<CBODlg&>(w);
                // The proposed name is the outer object's definition with ".bo" added.
                EXPECT_EQ(Text(dlg.ProposedFileName()), "Order.bo");
            })
            .Press(1051);
        CBODlg dialog(kNestedDump);
        dialog.DoModal();
    }
    // The dialog and its script have ended with the block above, so the file is read back only
    // after the saving is over.
    QFile saved(QString::fromStdString(path));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so this compares byte for byte, line ends
    // included.
    EXPECT_EQ(saved.readAll().toStdString(), std::string(kNestedDump));

    // A failed save is said, naming the file and the system's reason, at
    // whichever step it failed (opening, or writing the last bytes out).
    const std::string missing = QDir(dir.path()).filePath("no/such/folder/x.bo").toStdString();
    // The two paths fail at different steps. The missing folder already stops the opening, while
    // /dev/full can be opened on Linux and refuses the data when it is written out.
    const struct {
        std::string path;
        const char* reason;
    } failures[] = {{missing, "No such file or directory"}, {"/dev/full", "No space left on device"}};
    for (const auto& failure : failures) {
        CMessageBoxScript boxes;
        // SaveTo is called on a dialog that was never shown, so it has to work without a window of
        // its own.
        CBODlg unsaved(kNestedDump);
        EXPECT_FALSE(unsaved.SaveTo(failure.path.c_str())) << failure.path;
        // The count is asserted first because the next check reads box 0. The script is new in
        // each round, so one box means this failure alone.
        ASSERT_EQ(boxes.GetCount(), 1) << failure.path;
        EXPECT_EQ(Text(boxes.GetBoxes()[0].text),
                  "The file " + failure.path + " could not be written: " + failure.reason + ".");
    }
}

TEST(MonitorDialogsDump, ProposedNameLosesPathSeparators)
{
    // Both kinds of slash are removed and the dots stay, so "../etc\Order/Line" turns into
    // "..etcOrderLine" before the ending is added. The name comes from the definition line, not
    // from the title "x".
    RunDump("StartBO: x\nBusinessObject = ../etc\\Order/Line\nEndBO\n",
            [](CBODlg& dlg) { EXPECT_EQ(Text(dlg.ProposedFileName()), "..etcOrderLine.bo"); });
}

TEST(MonitorDialogsDates, CalendarArithmeticAndNamedRanges)
{
    EXPECT_EQ(DaysInMonth(2023, 9), 30);
    EXPECT_EQ(DaysInMonth(2023, 10), 31);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2001, 2), 28);
    // Day 0 is the last day of the month before, and month 0 is December of the year before. A day
    // past the end of its month becomes the first of the next.
    EXPECT_EQ(MakeDate(2024, 3, 0), MakeDate(2024, 2, 29));
    EXPECT_EQ(MakeDate(2024, 0, 5), MakeDate(2023, 12, 5));
    EXPECT_EQ(MakeDate(2024, 4, 31), MakeDate(2024, 5, 1));

    const CQueryDate january = MakeDate(2025, 1, 15);
    // The day count of 2 plays no part here; only the range of the last n days reads it.
    const CQueryRange lastMonth = NamedRange("last month", 2, january);
    EXPECT_EQ(lastMonth.m_start, MakeDate(2024, 12, 1));
    EXPECT_EQ(lastMonth.m_end, MakeDate(2025, 1, 1));

    const CQueryDate sunday = MakeDate(2025, 3, 2);
    // The case depends on this date being a Sunday. A Sunday opens its own week, so last week runs
    // from 23 February up to 2 March.
    ASSERT_EQ(sunday.DayOfWeek(), 0);
    const CQueryRange lastWeek = NamedRange("last week", 2, sunday);
    EXPECT_EQ(lastWeek.m_start, MakeDate(2025, 2, 23));
    EXPECT_EQ(lastWeek.m_end, sunday);

    // 15 - 100 gives day -85 of January. Adding 31 for December, 30 for November and 31 for
    // October leads through -54 and -24 to 7 October. The name is spelled out here and must equal
    // kLastNDays for the branch to match.
    EXPECT_EQ(NamedRange("in last n days", 100, january).m_start, MakeDate(2024, 10, 7));
    // "any time" matches no named range, so neither limit is set.
    const CQueryRange any = NamedRange("any time", 2, january);
    EXPECT_FALSE(any.m_startSet || any.m_endSet);
}

TEST(MonitorDialogsDates, WireTextUsesEnglishMonthNames)
{
    CQueryDate d = MakeDate(2025, 9, 4);
    // The time is set by hand because MakeDate fills in only year, month and day. Single digits
    // show the padding: day 4, hour 7 and minute 5 become 04, 07 and 05.
    d.m_hour = 7;
    d.m_minute = 5;
    EXPECT_EQ(Text(WireText(d)), "September 04 2025 07:05:00 ");
}

} // namespace
