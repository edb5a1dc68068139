// The resource-script parser: what string tables compile to, and where and
// why broken scripts are refused.
#include "rcparser.h"
#include "resformat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace std::string_literals;

// Scripts are named as if they sat beside the tests, so that includes of the
// fixture headers resolve relative to them.
const std::string kScriptName = RES_TEST_SOURCE_DIR "/inline.rc";

// Compiles a script with a fresh image and parser, so no macro or string carries over from one
// case to the next. An RcError passes through to the caller, which the refusal tests rely on.
std::map<std::uint32_t, std::string> CompileStrings(const std::string& script)
{
    rc::ResourceImage image;
    rc::RcParser parser(image);
    parser.ParseText(script, kScriptName);
    std::map<std::uint32_t, std::string> strings;
    for (const auto& [key, item] : image.Items()) {
        // Ids are unique only within a type, and the result is keyed by id alone, so a resource of
        // another type would be mixed in with the strings.
        EXPECT_EQ(key.first, rc::kTypeString);
        // Built from the iterators, so a NUL inside a string does not cut it short.
        strings[key.second] = std::string(item.data.begin(), item.data.end());
    }
    return strings;
}

// A script that must compile and the full set of strings it must yield, keyed by id.
struct CompileCase {
    const char* name;
    std::string script;
    std::map<std::uint32_t, std::string> expected;
};

// Makes a failure show the case by name instead of dumping the struct.
void PrintTo(const CompileCase& c, std::ostream* os)
{
    *os << c.name;
}

class RcParserCompiles : public testing::TestWithParam<CompileCase> {};

// Compares whole maps, so a string too many fails just as a missing or wrong one does.
TEST_P(RcParserCompiles, ToTheExpectedStrings)
{
    EXPECT_EQ(CompileStrings(GetParam().script), GetParam().expected);
}

// Octal escapes take at most three digits: \1010 is \101, an "A", followed by "0". The s suffix
// keeps the NUL in that expected text. A doubled quote inside a literal is one quote, while
// literals set apart by a space are joined. From parserids.h, IDS_DERIVED is 1 + 5 = 6 and
// IDS_SHIFTED is (2 << 4) | 1 = 33; including the header twice does no harm. In the script with
// its own defines, B is 5 * 2 - 1 = 9, and A can be defined anew after #undef.
INSTANTIATE_TEST_SUITE_P(
    Table, RcParserCompiles,
    testing::Values(
        CompileCase{"SimpleEscapes", R"(STRINGTABLE BEGIN 1 "a\tb\nc\rd\\e\"f""g" END)", {{1, "a\tb\nc\rd\\e\"f\"g"}}},
        CompileCase{"OctalAndHexEscapes", R"(STRINGTABLE BEGIN 1 "\101\x42\0z\x7e\1010" END)", {{1, "AB\0z~A0"s}}},
        CompileCase{"UnknownEscapeKept", R"(STRINGTABLE BEGIN 1 "a\qb" END)", {{1, "a\\qb"}}},
        CompileCase{"WideHexEscapeToUtf8", R"(STRINGTABLE BEGIN 1 L"\x263A!" END)", {{1, "\xE2\x98\xBA!"}}},
        CompileCase{"Utf8StoredAsIs", "STRINGTABLE BEGIN 1 \"Größe ½ €\" END", {{1, "Größe ½ €"}}},
        CompileCase{"AdjacentLiteralsJoin",
                    "STRINGTABLE BEGIN\n 1 \"ab\" \"cd\"\n   \"ef\"\n 2, \"x\" \"\" END",
                    {{1, "abcdef"}, {2, "x"}}},
        CompileCase{"DoubledQuoteIsNotTwoLiterals", R"(STRINGTABLE BEGIN 1 "ab""cd" END)", {{1, "ab\"cd"}}},
        CompileCase{
            "BracesAndCommas", "STRINGTABLE\n{\n 1, \"one\"\n 0x10, \"sixteen\"\n}", {{1, "one"}, {16, "sixteen"}}},
        CompileCase{"KeywordsAnyCaseWithOptions",
                    "stringtable discardable Language LANG_ENGLISH, SUBLANG_ENGLISH_US begin 7 \"x\" end",
                    {{7, "x"}}},
        CompileCase{
            "Comments",
            "/* a\n block */ STRINGTABLE // line\nBEGIN\n 1 /* between */ \"a // b /* c */\" // after\nEND\n// last",
            {{1, "a // b /* c */"}}},
        CompileCase{"DefinesFromIncludedHeader",
                    "#include \"parserids.h\"\n#include \"parserids.h\"\nSTRINGTABLE BEGIN\n IDS_ONE \"one\"\n"
                    " IDS_TWO \"two\"\n IDS_DERIVED \"six\"\n IDS_SHIFTED \"33\"\n IDS_ONE + 2 APP_TITLE\nEND",
                    {{1, "one"}, {2, "two"}, {6, "six"}, {33, "33"}, {3, "Title"}}},
        CompileCase{"DefinesInScriptAndUndef",
                    "#define A 5\n#define B (A * 2 - 1)\nSTRINGTABLE BEGIN B \"nine\" END\n#undef A\n#define A 11\n"
                    "STRINGTABLE BEGIN A \"eleven\" -(-12) \"twelve\" END",
                    {{9, "nine"}, {11, "eleven"}, {12, "twelve"}}},
        CompileCase{
            "Conditionals",
            "#define HAVE_X\n#ifdef HAVE_X\nSTRINGTABLE BEGIN 1 \"x\" END\n#else\nSTRINGTABLE BEGIN 1 \"not x\" "
            "END\n#endif\n"
            "#if 0\nthis is not parsed \"at all\n#elif defined(HAVE_X) && RC_INVOKED\nSTRINGTABLE BEGIN 2 \"elif\" "
            "END\n"
            "#else\nSTRINGTABLE BEGIN 2 \"else\" END\n#endif\n#ifndef HAVE_X\nSTRINGTABLE BEGIN 3 \"no\" END\n#endif",
            {{1, "x"}, {2, "elif"}}},
        CompileCase{"TopLevelLanguageAndPragma",
                    "#pragma code_page(65001)\nLANGUAGE 9, 1\nSTRINGTABLE BEGIN 65535 \"max\" END",
                    {{65535, "max"}}},
        CompileCase{"WindowsLineEnds",
                    "#define IDS_X 4\r\n#ifdef IDS_X\r\nSTRINGTABLE\r\nBEGIN\r\n IDS_X \"a\" // c\r\n "
                    "\"b\"\r\nEND\r\n#endif\r\n",
                    {{4, "ab"}}},
        CompileCase{"EmptyScript", "// nothing but a comment\n", {}}),
    [](const testing::TestParamInfo<CompileCase>& info) { return std::string(info.param.name); });

// A script that must be refused, with the place and reason the error has to give.
struct ErrorCase {
    const char* name;
    std::string script;
    // Counted from 1. For something left open it is the line where it began: MissingEnd expects 1,
    // the line of STRINGTABLE. For something left out it is the line of the token found instead:
    // MissingText expects 3, where the next id stands.
    int line;
    const char* message; // a part of the message
    const char* file;    // the file named, when not the script
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class RcParserRefuses : public testing::TestWithParam<ErrorCase> {};

// Only RcError is caught. An exception of another type leaves the test body, and GoogleTest
// reports it as a failure.
TEST_P(RcParserRefuses, WithFileLineAndReason)
{
    const ErrorCase& c = GetParam();
    try {
        CompileStrings(c.script);
        // Reached only when the script compiles, which would otherwise let the case pass without a
        // single check.
        FAIL() << "compiled a broken script";
    } catch (const rc::RcError& e) {
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        // An error inside an included header must name that header, not the script that includes
        // it.
        const std::string file = c.file ? std::string(RES_TEST_SOURCE_DIR "/") + c.file : kScriptName;
        EXPECT_EQ(e.File(), file) << e.what();
        // The text of what() is fixed in full as file:line: message, so a change to that format
        // fails every case here.
        EXPECT_EQ(std::string(e.what()), e.File() + ":" + std::to_string(c.line) + ": " + e.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RcParserRefuses,
    testing::Values(
        ErrorCase{"DuplicateId", "STRINGTABLE BEGIN\n 1 \"a\"\n 2 \"b\"\n 1 \"c\"\nEND", 4, "duplicate string id 1",
                  nullptr},
        ErrorCase{"DuplicateAcrossTablesByName",
                  "#include \"parserids.h\"\nSTRINGTABLE BEGIN 1 \"a\" END\nSTRINGTABLE BEGIN\n IDS_ONE \"b\"\nEND", 4,
                  "duplicate string id IDS_ONE (1), first defined at " RES_TEST_SOURCE_DIR "/inline.rc:2", nullptr},
        ErrorCase{"UnknownStatement", "STRINGTABLE BEGIN 1 \"a\" END\n\n  FOO BAR\n", 3, "unknown statement 'FOO'",
                  nullptr},
        ErrorCase{"UnknownResourceStatement", "\n100 DLGINIT\n", 2, "unknown statement 'DLGINIT'", nullptr},
        ErrorCase{"ToolBarSizeOutOfRange", "100 TOOLBAR 16,\n 0 BEGIN END", 2, "button size 0 is out of range",
                  nullptr},
        ErrorCase{"ToolBarItemNotAButton", "100 TOOLBAR 16, 15\nBEGIN\n BUTTON 1\n MENUITEM 2\nEND", 4,
                  "expected BUTTON or SEPARATOR but found", nullptr},
        ErrorCase{"ToolBarButtonIdZero", "100 TOOLBAR 16, 15\nBEGIN\n\n BUTTON 0\nEND", 4,
                  "button id 0 is out of range", nullptr},
        ErrorCase{"UnterminatedString", "STRINGTABLE BEGIN\n 1 \"abc\n 2 \"def\"\nEND", 2,
                  "unterminated string literal", nullptr},
        ErrorCase{"UnterminatedStringAtEnd", "STRINGTABLE BEGIN 1 \"abc", 1, "unterminated string literal", nullptr},
        ErrorCase{"UnterminatedComment", "STRINGTABLE\n/* never closed\nBEGIN END", 2, "unterminated comment", nullptr},
        ErrorCase{"UndefinedSymbol", "STRINGTABLE BEGIN\n IDS_NOPE \"x\"\nEND", 2, "undefined symbol 'IDS_NOPE'",
                  nullptr},
        ErrorCase{"SelfReferentialMacros", "#define A B\n#define B A\nSTRINGTABLE BEGIN\n A \"x\"\nEND", 4,
                  "undefined symbol", nullptr},
        ErrorCase{"MissingEnd", "STRINGTABLE BEGIN\n 1 \"a\"\n", 1, "missing END", nullptr},
        ErrorCase{"MissingBegin", "STRINGTABLE\n 1 \"a\"\nEND", 2, "expected BEGIN", nullptr},
        ErrorCase{"MissingText", "STRINGTABLE BEGIN\n 1\n 2 \"b\"\nEND", 3, "expected the text of string 1", nullptr},
        ErrorCase{"IdOutOfRange", "STRINGTABLE BEGIN\n 65536 \"x\"\nEND", 2, "out of range", nullptr},
        ErrorCase{"BadCharacter", "STRINGTABLE BEGIN\n 1 @ \"x\"\nEND", 2, "unexpected character '@'", nullptr},
        ErrorCase{"BadHexEscape", "STRINGTABLE BEGIN 1 \"\\xZ\" END", 1, "\\x used with no following hex digits",
                  nullptr},
        ErrorCase{"MalformedNumber", "STRINGTABLE BEGIN 12ab \"x\" END", 1, "malformed number '12ab'", nullptr},
        ErrorCase{"MissingInclude", "\n#include \"nope.h\"\n", 2, "cannot open include file 'nope.h'", nullptr},
        ErrorCase{"FunctionLikeMacro", "#include \"parserids.h\"\nSTRINGTABLE BEGIN FUNCTION_LIKE(1) \"x\" END", 2,
                  "function-like macro 'FUNCTION_LIKE'", nullptr},
        ErrorCase{"UnusableMacro", "#include \"parserids.h\"\n\nSTRINGTABLE BEGIN VERSION_TEXT \"x\" END", 3,
                  "macro 'VERSION_TEXT' cannot be used", nullptr},
        ErrorCase{"EndifWithoutIf", "\n\n#endif\n", 3, "#endif without #if", nullptr},
        ErrorCase{"UnterminatedIf", "#if 1\nSTRINGTABLE BEGIN 1 \"a\" END\n", 1, "missing #endif", nullptr},
        ErrorCase{"UnterminatedIfInHeader", "#include \"unterminatedif.h\"\n", 3, "missing #endif", "unterminatedif.h"},
        ErrorCase{"ErrorDirective", "#ifndef NEEDED\n#error NEEDED is not set\n#endif", 2, "#error NEEDED is not set",
                  nullptr},
        ErrorCase{"UnknownDirective", "#frobnicate\n", 1, "unknown directive '#frobnicate'", nullptr}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A TOOLBAR: button size, then each item's id, 0 for a separator (resformat.h).
TEST(RcParser, ToolBarCompilesToItsSizeAndButtonIds)
{
    rc::ResourceImage image;
    rc::RcParser parser(image);
    // The last id is an expression, 2 + 3, so button ids go through the same evaluation as string
    // ids.
    parser.ParseText("100 TOOLBAR 16, 15\nBEGIN\n BUTTON 40001\n SEPARATOR\n BUTTON 2 + 3\nEND", kScriptName);
    const rc::ResourceItem* item = image.Find(rc::kTypeToolBar, 100);
    // Stops the test when the toolbar is missing, as item is dereferenced below.
    ASSERT_NE(item, nullptr);
    // Little-endian: 16-bit values first, with the size 16 by 15 and then 3 for the items, the
    // separator included. The ids follow in 32 bits each: 40001 is 0x9C41, stored as 41 9C 00 00,
    // then 0 for the separator and 5 for the sum.
    const std::vector<std::uint8_t> expected = {1, 0, 16, 0, 15, 0, 3, 0, 0x41, 0x9C, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(item->data, expected);
}

// Each use of a doubling macro stays under the limit of one expansion, but
// hundreds of them would take minutes: the script as a whole has a budget.
TEST(RcParser, RefusesScriptsWhoseMacroExpansionsTogetherAreTooLarge)
{
    // Each macro names the one before it twice, so A1 expands to two zeros, A2 to four and A14 to
    // 2^14 = 16384. The value is 0 throughout, so each #if is simply false and only the expansion
    // costs anything.
    std::string script = "#define A0 0\n";
    for (int i = 1; i <= 14; ++i)
        script +=
            "#define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + ")\n";
    // One use is fine.
    EXPECT_NO_THROW(CompileStrings(script + "#if A14\n#endif\n"));
    // 300 more uses of 16384 zeros each come to about 4.9 million, though no single use is larger
    // than the one accepted above.
    for (int i = 0; i < 300; ++i)
        script += "#if A14\n#endif\n";
    try {
        CompileStrings(script);
        FAIL() << "compiled a script with too many expansions";
    } catch (const rc::RcError& e) {
        // The message is checked so that a refusal for another reason, such as the limit on one
        // expansion, does not pass.
        EXPECT_NE(e.Message().find("macro expansions of the script are too large"), std::string::npos) << e.what();
    }
}

// The statement registry is how later kinds of statement join the language.
TEST(RcParser, DispatchesRegisteredResourceStatements)
{
    rc::ResourceImage image;
    rc::RcParser parser(image);
    // Collects what the handler was given, in script order. It is captured by reference and
    // outlives the parse below.
    std::vector<std::string> seen;
    // The parser reads the name and the keyword and then calls the handler, which must consume the
    // rest of the statement itself, here one string. The keyword matches in any case: "thing" and
    // "Thing" get here too.
    parser.RegisterResourceStatement(
        "THING", [&seen](rc::RcParser& p, const rc::ResourceName& name, const rc::Token& kw) {
            // kw.text keeps the spelling used in the script, which is why the expected entries
            // differ in case.
            seen.push_back(kw.text + ":" + (name.IsNamed() ? name.name : std::to_string(name.id)));
            const std::string text = p.ParseString();
            p.Image().Add(77, name.id, std::vector<std::uint8_t>(text.begin(), text.end()), kw.where);
        });
    parser.ParseText("#define IDT_A 12\nIDT_A THING \"a\"\nNamed thing \"b\"\n(IDT_A + 1) Thing \"c\"", kScriptName);
    // A macro or an expression before the keyword arrives as a number, 12 and 12 + 1 = 13, while
    // an identifier that is not defined stays a name.
    EXPECT_EQ(seen, (std::vector<std::string>{"THING:12", "thing:Named", "Thing:13"}));
    // 77 is the type the handler stores under; finding 13 there shows that p.Image() is the image
    // handed to the parser.
    ASSERT_NE(image.Find(77, 13), nullptr);
    EXPECT_EQ(std::string(image.Find(77, 13)->data.begin(), image.Find(77, 13)->data.end()), "c");
}

} // namespace
