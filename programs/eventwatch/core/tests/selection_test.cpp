// The selection page's model: choice lists narrowed by the fields to their
// left, the query rows a grid gives, and its stored part (round trip, and
// damage refused).
#include <eventwatchcore/cmemstream.h>
#include <eventwatchcore/cselectionmodel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eventwatch::CMemStream;
using eventwatch::CSelectionModel;
using Row = CSelectionModel::Row;

// Server rows shared by the tests. The fields are, in order, the collaboration, a second name such
// as Order, the verb and the connector. Order occurs under both collaborations, Item and Invoice
// under one each, which is what the narrowing cases rely on.
CSelectionModel ServerModel()
{
    CSelectionModel model("<any>");
    model.SetServerRows({
        {"CollabA", "Order", "Create", "SAP"},
        {"CollabA", "Order", "Update", "SAP"},
        {"collaba", "Item", "Delete", "Web"}, // the same collaboration in another case
        {"CollabB", "Invoice", "ANY", "Web"},
        {"CollabB", "Order", "Create", "File"},
    });
    return model;
}

TEST(SelectionModel, ChoicesFollowTheFieldsToTheirLeft)
{
    const CSelectionModel model = ServerModel();
    // Choices are joined by newlines in order of first appearance. "collaba" adds no entry, and
    // the spelling met first is the one shown.
    EXPECT_EQ(std::string(model.FullChoiceList(0)), "<any>\nCollabA\nCollabB");
    // The list ends in a newline because its last choice, from the ANY row, is the empty string.
    EXPECT_EQ(std::string(model.FullChoiceList(2)), "<any>\nCreate\nUpdate\nDelete\n") << "ANY shows empty";

    struct Case {
        const char* what;
        // The row as the user left it, then as Cascade should leave it; verbs and connectors are
        // the choice lists expected for fields 2 and 3.
        Row row;
        Row expected;
        const char* verbs;
        const char* connectors;
    };
    // The last case step by step: Item does not occur under CollabB, so it becomes any. Delete is
    // then looked up under CollabB alone, which has ANY and Create, and becomes any too. Web does
    // occur there, in the Invoice row, and stays. The blank entry in its verb list is that row's
    // ANY.
    const Case cases[] = {
        {"a first field narrows the rest",
         {"CollabA", "<any>", "<any>", "<any>"},
         {"CollabA", "<any>", "<any>", "<any>"},
         "<any>\nCreate\nUpdate\nDelete",
         "<any>\nSAP\nWeb"},
        {"a second field that does not occur under the first becomes any",
         {"CollabA", "Invoice", "<any>", "<any>"},
         {"CollabA", "<any>", "<any>", "<any>"},
         "<any>\nCreate\nUpdate\nDelete",
         "<any>\nSAP\nWeb"},
        {"letter case is ignored",
         {"collabb", "order", "<any>", "<any>"},
         {"collabb", "order", "<any>", "<any>"},
         "<any>\nCreate",
         "<any>\nFile"},
        {"a corrected field narrows by its new value",
         {"CollabB", "Item", "Delete", "Web"},
         {"CollabB", "<any>", "<any>", "Web"},
         "<any>\n\nCreate",
         "<any>\nWeb\nFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cascade corrects the row in place, so it works on a copy and the case keeps its input.
        Row row = c.row;
        std::array<CString, 4> choices;
        model.Cascade(row, choices);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::string(row[i]), std::string(c.expected[i])) << "field " << i;
        EXPECT_EQ(std::string(choices[2]), c.verbs);
        EXPECT_EQ(std::string(choices[3]), c.connectors);
    }
    // A stored row keeps its values, however the lists narrow.
    Row stored = {"CollabA", "Invoice", "Purge", "<any>"};
    std::array<CString, 4> choices;
    // The third argument turns the correction off: Invoice is not found under CollabA and Purge is
    // in no server row, yet both must stay.
    model.Cascade(stored, choices, true);
    EXPECT_EQ(std::string(stored[1]), "Invoice");
    EXPECT_EQ(std::string(stored[2]), "Purge");

    std::vector<std::string> names;
    for (const CString& n : model.SecondFieldValues())
        names.emplace_back(n);
    // Distinct values from the whole model, in order of first appearance and without the any
    // entry.
    EXPECT_EQ(names, (std::vector<std::string>{"Order", "Item", "Invoice"}));
}

TEST(SelectionModel, GridRowsGiveQueryRowsWithAnyAsEmpty)
{
    const CSelectionModel model = ServerModel();
    // The second row and the last are different things: one has any in each field and asks for
    // everything, the other is the grid's blank line. "<ANY>" shows that the any text is compared
    // without regard to letter case.
    const std::vector<Row> grid = {
        {"CollabA", "<ANY>", "Create", "<any>"}, {"<any>", "<any>", "<any>", "<any>"}, {"", "", "", ""}};
    const std::vector<Row> query = model.QueryRows(grid);
    ASSERT_EQ(query.size(), 2u) << "the empty last row gives none";
    EXPECT_EQ(std::string(query[0][0]), "CollabA");
    EXPECT_TRUE(query[0][1].IsEmpty());
    EXPECT_EQ(std::string(query[0][2]), "Create");
    // A row of four empty fields is how "no restriction" is written in a query row.
    for (const CString& field : query[1])
        EXPECT_TRUE(field.IsEmpty());
}

TEST(SelectionModel, TheStoredPartGoesRoundAndDamageIsRefused)
{
    const std::vector<Row> grid = {{"CollabA", "Order", "<any>", "<any>"}, {"", "", "", ""}};
    CMemStream stream(32);
    // Store writes the grid as it stands, any texts and blank last row included; turning any into
    // empty is left to QueryRows. So two rows come back below.
    CSelectionModel::Store(stream, grid, 5);
    std::vector<Row> rows;
    int status = 0;
    ASSERT_TRUE(CSelectionModel::Load(stream, rows, status));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[0][1]), "Order");
    EXPECT_EQ(status, 5);

    // Builds a part by hand so that the announced row count and the strings that follow can
    // disagree. Each row needs four strings, and the status, when present, is 3.
    auto part = [](int version, int count, int strings, bool withStatus) {
        auto stream = std::make_unique<CMemStream>(16);
        stream->WriteLong(version);
        stream->WriteLong(count);
        for (int i = 0; i < strings; ++i)
            stream->WriteString("v");
        if (withStatus)
            stream->WriteLong(3);
        return stream;
    };
    struct Case {
        const char* what;
        std::unique_ptr<CMemStream> stream;
        bool loads;
        size_t rows;
        int status;
    };
    // The status expected is 9 throughout, the value index starts with, so neither the 3 in the
    // version-300 part nor the one behind a bad count may reach the caller. The billion-row part
    // has only a few bytes behind its count and must fail on that. Six strings for two rows fail
    // as a whole: unlike the filter part, no complete row is kept.
    Case cases[] = {
        {"a version-300 part has no status", part(300, 1, 4, true), true, 1, 9},
        {"a missing status keeps the index", part(301, 1, 4, false), true, 1, 9},
        {"no rows", part(301, 0, 0, true), false, 0, 9},
        {"a negative row count", part(301, -3, 4, true), false, 0, 9},
        {"a row count past the bytes left", part(301, 1000000000, 4, true), false, 0, 9},
        {"a row cut short", part(301, 2, 6, false), false, 0, 9},
        {"an empty part", std::make_unique<CMemStream>(4), false, 0, 9},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> loaded;
        int index = 9;
        EXPECT_EQ(CSelectionModel::Load(*c.stream, loaded, index), c.loads);
        // A failed load has to leave no half-read rows in the vector.
        EXPECT_EQ(loaded.size(), c.rows);
        EXPECT_EQ(index, c.status);
    }
}

} // namespace
