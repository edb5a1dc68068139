// The type conversion checker: the conversion table by names and indices,
// and the result texts.
#include <blockwright/ctypeconversionchecker.h>

#include <gtest/gtest.h>

namespace {

using blockwright::CTypeConversionChecker;

// Exposes the protected type index for the table of names.
struct Checker : CTypeConversionChecker {
    using CTypeConversionChecker::GetType;
};

// Pins down the conversion checker: how type names become indices, what the table answers for
// pairs of names, and how the answers read as text. A conversion by names first maps both to an
// index from 0 to 7 and then looks up the pair. The tests cover that mapping, then the lookup by
// names, then direct use of the indices, including values outside the table.
TEST(TypeConversionTest, NamesMapToTheirIndex)
{
    // Names are case-sensitive and have few aliases: "int" is 0 like "Integer", but "integer" is
    // not known. Index 7 collects what is not recognised, including business object names such as
    // "Order" and the spelling "LongText".
    const struct {
        const char* name;
        short index;
    } cases[] = {{"Integer", 0}, {"int", 0},      {"String", 1},  {"Float", 2}, {"float", 2},    {"Double", 3},
                 {"double", 3},  {"Boolean", 4},  {"boolean", 4}, {"Date", 5},  {"Longtext", 6}, {"integer", 7},
                 {"string", 7},  {"LongText", 7}, {"", 7},        {"Order", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(Checker::GetType(c.name), c.index) << c.name;
}

TEST(TypeConversionTest, TableByNames)
{
    // 0 means fine, 1 loss of data and 2 impossible. Direction matters: Float to Double gives 0,
    // but Double to Float gives 1. Spelling matters too: "Integer" to "Boolean" is 2, while
    // "integer" falls into index 7 and gives 0.
    const struct {
        const char* from;
        const char* to;
        short result;
    } cases[] = {
        {"Integer", "Boolean", 2}, {"boolean", "String", 0},  {"String", "int", 1},       {"Float", "Double", 0},
        {"Double", "Float", 1},    {"Longtext", "String", 1}, {"Date", "Longtext", 0},    {"Date", "Integer", 2},
        {"String", "Date", 1},     {"Boolean", "Date", 2},    {"integer", "Boolean", 0},  {"Boolean", "integer", 0},
        {"Order", "Date", 0},      {"Double", "Integer", 1},  {"Integer", "Longtext", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTypeConversionChecker::CanConvert(CString(c.from), CString(c.to)), c.result)
            << c.from << " -> " << c.to;
    // Converting a type to itself is fine for every index, with "Other" standing for index 7.
    for (const char* type : {"Integer", "String", "Float", "Double", "Boolean", "Date", "Longtext", "Other"})
        EXPECT_EQ(CTypeConversionChecker::CanConvert(CString(type), CString(type)), 0) << type;
}

TEST(TypeConversionTest, IndicesOutsideTheTableAreUnknown)
{
    // The casts select the overload that takes indices. The table ends at 7, so 8 and -1 are the
    // nearest values outside, one tried on each side of the pair.
    EXPECT_EQ(CTypeConversionChecker::CanConvert(short(8), short(0)), -1);
    EXPECT_EQ(CTypeConversionChecker::CanConvert(short(0), short(-1)), -1);
    // Index 3 to index 2 is Double to Float, and it gives the same 1 as the lookup by names.
    EXPECT_EQ(CTypeConversionChecker::CanConvert(short(3), short(2)), 1);
    EXPECT_EQ(CTypeConversionChecker::GetResultString(-1), "UNKNOWN");
    EXPECT_EQ(CTypeConversionChecker::GetResultString(0), "CONVERT_OK");
    EXPECT_EQ(CTypeConversionChecker::GetResultString(1), "CONVERT_DATALOSS");
    EXPECT_EQ(CTypeConversionChecker::GetResultString(2), "CANNOT_CONVERT");
    // Codes past the last result share the text of -1.
    EXPECT_EQ(CTypeConversionChecker::GetResultString(3), "UNKNOWN");
}

} // namespace
