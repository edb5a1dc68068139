// The stored queries' record bytes, the name list, the names refused, and
// the saved event list (quotes doubled, CR LF between lines, none after).
#include <eventwatchcore/cstoredqueries.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eventwatch::StoredQuery;
using Problem = StoredQuery::NameProblem;

TEST(StoredQueries, TheRecordHoldsVersionNameAndThreePartsWithTheirLengths)
{
    StoredQuery query;
    query.strName = "Q1";
    // The last part has a zero byte in the middle, so its length is given; parts are raw bytes and
    // not text.
    query.parts = {std::string("ab"), std::string(), std::string("\x01\x00\x02", 3)};
    const std::string record = query.Record();
    // The explicit size is needed because the literal is full of zeros and would otherwise end
    // after two bytes. The sum follows the pieces: version 4, name 4 + 2, selection 4 + 2, an
    // empty part 4, filter 4 + 3, together 27.
    const std::string expected("\x2c\x01\0\0" // 300
                               "\x02\0\0\0Q1" // the name
                               "\x02\0\0\0"
                               "ab"                    // the selection part
                               "\0\0\0\0"              // the limit and time part
                               "\x03\0\0\0\x01\0\x02", // the filter part
                               4 + 6 + 6 + 4 + 7);
    EXPECT_EQ(record, expected);
    StoredQuery back;
    ASSERT_TRUE(StoredQuery::Parse(record, back));
    EXPECT_EQ(std::string(back.strName), "Q1");
    EXPECT_EQ(back.parts, query.parts);

    // Cut anywhere, or a part's length past the end: refused, nothing taken.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        StoredQuery damaged;
        damaged.strName = "kept";
        // Parse must succeed completely before it touches the target; a cut in the last part would
        // otherwise leave a new name with old parts.
        EXPECT_FALSE(StoredQuery::Parse(record.substr(0, cut), damaged)) << cut;
        EXPECT_EQ(std::string(damaged.strName), "kept");
    }
    // The length field begins at offset 10: four bytes of version, four of name length and the two
    // of "Q1". Setting its first and last byte to 7f makes the length 2130706559.
    std::string huge = record;
    huge[10] = '\x7f'; // the selection part's length's low byte
    huge[13] = '\x7f'; // and its high byte
    EXPECT_FALSE(StoredQuery::Parse(huge, back));
    std::string negative = record;
    // A high byte of ff sets the sign bit, so read as a signed integer the length is -16777214.
    negative[13] = '\xff';
    EXPECT_FALSE(StoredQuery::Parse(negative, back));
}

TEST(StoredQueries, TheNameListAndTheNamesRefused)
{
    EXPECT_EQ(StoredQuery::SplitNames("A\nB\n"), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(StoredQuery::SplitNames("A\nB"), (std::vector<CString>{"A", "B"})) << "a last name without newline";
    EXPECT_TRUE(StoredQuery::SplitNames("").empty());
    // Joining puts a newline after the last name as well, and SplitNames takes that as an end and
    // not as one more empty name.
    EXPECT_EQ(std::string(StoredQuery::JoinNames({"A", "B"})), "A\nB\n");
    EXPECT_EQ(std::string(StoredQuery::Section("Sandbox")), "Sandbox\\FailedEvents");

    const std::vector<CString> existing = {"Orders", "Daily"};
    struct Case {
        const char* name;
        Problem problem;
    };
    // A query's length is kept under its name plus "Len", so "OrdersLen" would collide with the
    // length of Orders, in any letter case. "orders" itself is accepted, since an existing name is
    // no clash, and a mere beginning such as "Ord" or "QueryNa" is free.
    const Case cases[] = {
        {"Weekly", Problem::None},    {"orders", Problem::None},         {"", Problem::Empty},
        {"a\nb", Problem::Separator}, {"QueryNames", Problem::Reserved}, {"querynames", Problem::Reserved},
        {"QueryNa", Problem::None},   {"OrdersLen", Problem::Clash},     {"DAILYlen", Problem::Clash},
        {"Ord", Problem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredQuery::CheckName(c.name, existing), c.problem) << c.name;
    // The clash is checked in the other direction too: a new Q would need "QLen" for its length,
    // and that is already a query.
    EXPECT_EQ(StoredQuery::CheckName("Q", {"QLen"}), Problem::Clash) << "its length's name is a query's";
}

TEST(StoredQueries, TheEventListDoublesQuotesAndSeparatesLinesWithCrLf)
{
    const std::vector<std::array<CString, 7>> lines = {
        {"Status", "Event", "Connector", "Collaboration", "Message", "Time", "Object"},
        {"Failed", "E1", "ConnA", "CollabA", "say \"no\"", "May 1",
         "Stra\xc3\x9f"
         "e"},
    };
    // The message ends in a quote, so three stand in a row there: two for the doubled one and one
    // that closes the field.
    EXPECT_EQ(eventwatch::FormatEventList(lines),
              "\"Status\"\t\"Event\"\t\"Connector\"\t\"Collaboration\"\t\"Message\"\t\"Time\"\t\"Object\"\r\n"
              "\"Failed\"\t\"E1\"\t\"ConnA\"\t\"CollabA\"\t\"say \"\"no\"\"\"\t\"May 1\"\t\"Stra\xc3\x9f"
              "e\"");
    EXPECT_EQ(eventwatch::FormatEventList({}), "");
}

} // namespace
