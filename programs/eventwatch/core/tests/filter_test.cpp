// The filter page's matching as a table: the error text (letter case
// ignored), attribute conditions under each operator, "any" for object and
// attribute, rows of which one suffices; which rows need the business
// objects; its description; its stored part (and one of text alone).
#include <eventwatchcore/cfiltermodel.h>
#include <eventwatchcore/cmemstream.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eventwatch::CFilterModel;
using eventwatch::CMemStream;
using Row = CFilterModel::Row;

// The model is handed this text at construction and reads a row's object or attribute as a
// wildcard when it equals it. The description prints it as it stands, as in "<any>.City".
const CString kAny = "<any>";
// A row's third field is matched against these names. One that is not among them, "is like" below,
// fails for each event instead of being skipped, unlike a row without an attribute.
const std::array<CString, 4> kOps = {"contains", "equals", "begins with", "ends with"};

// Gives an event whose object is already loaded. Note is present but empty, which the "equals an
// empty value" case needs: there the attribute exists and its value is "".
CFilterModel::Event Order(const char* message, const char* id, const char* city)
{
    CFilterModel::Event e;
    e.strMessage = message;
    e.bHasObject = true;
    e.strObject = "Order";
    e.attributes = {{"Id", id}, {"City", city}, {"Note", ""}};
    return e;
}

TEST(FilterModel, TextAndConditionsMatchAsATable)
{
    // Berlin and Bern share "Ber" and "er" while Oslo has neither, the ids differ in their first
    // letter and all end in "00", and only the first and third messages hold "failed". So each
    // condition picks out a known subset.
    const std::vector<CFilterModel::Event> events = {
        Order("Mapping FAILED at line 3", "A-100", "Berlin"),
        Order("no reply", "B-200", "Bern"),
        Order("mapping failed", "A-300", "Oslo"),
    };
    struct Case {
        const char* what;
        const char* text;
        // The fields of a row are object, attribute, operator and value, in that order.
        std::vector<Row> rows;
        // Entry i is the result expected for events[i], so each case lists three.
        std::vector<bool> pass;
    };
    // Two traces: "ER" is found in Berlin and Bern whatever the letter case, giving true, true,
    // false. "A-1000" has six characters and "A-100" only five, so begins-with has to fail on the
    // length and not read past the value. Text and rows are joined by "and", the rows among
    // themselves by "or".
    const Case cases[] = {
        {"nothing set", "", {}, {true, true, true}},
        {"text, letter case ignored", "mapping failed", {}, {true, false, true}},
        {"contains", "", {{"Order", "City", "contains", "ER"}}, {true, true, false}},
        {"equals", "", {{"Order", "City", "equals", "bern"}}, {false, true, false}},
        {"equals needs the whole value", "", {{"Order", "City", "equals", "Ber"}}, {false, false, false}},
        {"begins with", "", {{"Order", "Id", "begins with", "a-"}}, {true, false, true}},
        {"ends with", "", {{"Order", "Id", "ends with", "00"}}, {true, true, true}},
        {"a condition longer than the value", "", {{"Order", "Id", "begins with", "A-1000"}}, {false, false, false}},
        {"any attribute", "", {{"Order", kAny, "equals", "oslo"}}, {false, false, true}},
        {"any object", "", {{kAny, "Id", "equals", "b-200"}}, {false, true, false}},
        {"another object", "", {{"Invoice", "Id", "contains", "A"}}, {false, false, false}},
        {"object name, letter case ignored", "", {{"ORDER", "id", "equals", "A-300"}}, {false, false, true}},
        {"one row of two suffices",
         "",
         {{"Order", "City", "equals", "Oslo"}, {"Order", "Id", "equals", "B-200"}},
         {false, true, true}},
        {"text and rows both", "failed", {{"Order", "City", "begins with", "Ber"}}, {true, false, false}},
        {"equals an empty value", "", {{"Order", "Note", "equals", ""}}, {true, true, true}},
        {"an unknown operator never matches", "", {{"Order", "Id", "is like", "A"}}, {false, false, false}},
        {"an incomplete row is not read", "", {{"Order", "", "contains", "x"}}, {true, true, true}},
    };
    for (const Case& c : cases) {
        CFilterModel model(kAny, kOps);
        model.m_strText = c.text;
        model.m_rows = c.rows;
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(model.Passes(events[i]), c.pass[i]) << c.what << ", event " << i + 1;
    }
}

// Whether the rows need the business objects follows the rows themselves: a
// row that lets every event pass needs none, and then an event without its
// object passes as one with it does.
TEST(FilterModel, RowsThatPassEveryEventNeedNoBusinessObjects)
{
    struct Case {
        std::vector<Row> rows;
        bool needs;
    };
    // An empty value under "contains" or "begins with" is met by whatever is there, so with both
    // names set to any the object need not be loaded. "equals" with an empty value still has to
    // see the values, and a row naming Order has to see the object's name. In the third case one
    // open row is enough, since rows are alternatives. A row without an attribute counts as no
    // row.
    const Case cases[] = {
        {{}, false},
        {{{kAny, kAny, "contains", ""}}, false},
        {{{"Order", "Id", "equals", "A"}, {kAny, kAny, "begins with", ""}}, false},
        {{{kAny, kAny, "equals", ""}}, true},
        {{{kAny, kAny, "contains", "x"}}, true},
        {{{"Order", kAny, "contains", ""}}, true},
        {{{"Order", "", "contains", "x"}}, false},
    };
    // Order() sets bHasObject; this event leaves it at its default and carries no attributes, as
    // when the business objects were not fetched.
    CFilterModel::Event unloaded;
    unloaded.strMessage = "lost";
    for (const Case& c : cases) {
        CFilterModel model(kAny, kOps);
        model.m_rows = c.rows;
        EXPECT_EQ(model.NeedsBusinessObjects(), c.needs) << c.rows.size();
        // Ties the two methods together: when NeedsBusinessObjects says no, the caller may skip
        // loading, so Passes must give true for an event that has only a message.
        if (!c.needs) {
            EXPECT_TRUE(model.Passes(unloaded)) << "passes without its object";
        }
    }
}

TEST(FilterModel, DescriptionAndStoredPart)
{
    CFilterModel model(kAny, kOps);
    EXPECT_EQ(std::string(model.GetDescription("Error contains \"%s\"", "and")), "");
    model.m_strText = "failed";
    EXPECT_EQ(std::string(model.GetDescription("Error contains \"%s\"", "and")), "Error contains \"failed\"");
    // The value holds quotes of its own. The description puts it between quotes without doubling
    // or escaping them, so A "1" shows as "A "1"".
    model.m_rows = {{"Order", "Id", "equals", "A \"1\""}, {kAny, "City", "contains", ""}};
    EXPECT_EQ(std::string(model.GetDescription("Error contains \"%s\"", "and")),
              "Error contains \"failed\" and Order.Id equals \"A \"1\"\" and <any>.City contains \"\"");

    CMemStream stream(512);
    model.Store(stream);
    CFilterModel loaded(kAny, kOps);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(std::string(loaded.m_strText), "failed");
    ASSERT_EQ(loaded.m_rows.size(), 2u);
    EXPECT_EQ(std::string(loaded.m_rows[0][3]), "A \"1\"");
    // Load has to take exactly the bytes Store wrote; otherwise a reader of the same stream would
    // start its next value at the wrong place.
    EXPECT_EQ(stream.GetBytesLeft(), 0);

    // A part of version 300 holds the text alone; a row cut short is dropped.
    struct Damaged {
        int version;
        int rows;
        int strings;
        size_t kept;
    };
    // Four strings make a row. With 2 rows announced and 6 strings written, one row is whole and
    // the other two strings are dropped; with 5 announced and 8 written, two are kept. Version 300
    // keeps no row even though eight strings follow.
    for (const Damaged& d : {Damaged{300, 2, 8, 0}, Damaged{400, 2, 6, 1}, Damaged{400, 5, 8, 2}}) {
        CMemStream part(512);
        part.WriteLong(d.version);
        part.WriteString("text");
        part.WriteLong(d.rows);
        for (int i = 0; i < d.strings; ++i)
            part.WriteString("x");
        CFilterModel back(kAny, kOps);
        // The old row shows that Load replaces the list and does not append to it: the version 300
        // case ends with size 0.
        back.m_rows = {{"old", "old", "old", "old"}};
        // A cut row list is still a successful load; only the whole rows survive.
        EXPECT_TRUE(back.Load(part));
        EXPECT_EQ(std::string(back.m_strText), "text");
        EXPECT_EQ(back.m_rows.size(), d.kept) << d.version << " " << d.strings;
    }
    // Without even a version to read, Load reports failure and must leave the text already in the
    // model alone.
    CMemStream empty(512);
    CFilterModel untouched(kAny, kOps);
    untouched.m_strText = "kept";
    EXPECT_FALSE(untouched.Load(empty));
    EXPECT_EQ(std::string(untouched.m_strText), "kept");
}

} // namespace
