// The balance check of map code and the submap scanner, as tables.
#include <mapwrightclassicmodel/codecheck.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mapwrightclassic;

namespace {

std::string Findings(const char* code)
{
    std::vector<CodeFinding> found;
    FindUnbalanced(code, found);
    std::string text;
    for (const CodeFinding& f : found)
        text += std::to_string(f.line) + f.ch + " ";
    return text;
}

// Asks the scanner again and again until it hands back an empty name. The limit of ten ends the
// loop even if that never happens, so a case here can list ten names at most.
std::vector<std::string> Submaps(const char* code)
{
    CSubmapScanner scanner(code);
    std::vector<std::string> names;
    CString name;
    for (int i = 0; i < 10 && !scanner.GetNextSubmap(name).IsEmpty(); ++i)
        names.emplace_back(name.GetString());
    return names;
}

} // namespace

TEST(CodeCheck, BalanceFindings)
{
    struct Case {
        const char* name;
        const char* code;
        const char* findings;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"balanced call with an index", "foo(a[1], b);", ""},
        {"missing the last parenthesis", "foo(a[1], b;", "1( "},
        {"blank lines count", "x = 1;\nfoo(\n\n\n}", "2( 5} "},
        {"CR LF is one line end", "a;\r\n\r\nfoo(", "3( "},
        {"text starting with a line end", "\nfoo(", "2( "},
        {"apostrophes and a quote on three lines", "a = 'x;\nb = \"y;\nc = 'z;", "1' 2\" 3' "},
        {"a bracket in a character literal", "c = ')';", ""},
        {"an apostrophe literal", "c = '\\'';", ""},
        {"// inside a string", "s = \"http://x\"; (", "1( "},
        {"an escaped quote in a string", "s = \"a\\\"b\";", ""},
        {"a line comment hides the rest", "x; // (", ""},
        {"a block comment over lines", "/* ( \n ) */ x;", ""},
        {"a stray closer", "x);", "1) "},
        {"a closer takes the newest opener of its kind", "{ ( } )", ""},
        {"one opener is taken once", "(( )", "1( "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Findings(c.code), c.findings) << c.name;
}

TEST(CodeCheck, MessagesAreSortedByLine)
{
    CStringArray messages;
    EXPECT_FALSE(CheckCodeBalance("}\nfoo(\n]", messages));
    ASSERT_EQ(messages.GetSize(), 3);
    EXPECT_EQ(messages[0], "Line 1: unbalanced }");
    EXPECT_EQ(messages[1], "Line 2: unbalanced (");
    EXPECT_EQ(messages[2], "Line 3: unbalanced ]");
    CStringArray none;
    EXPECT_TRUE(CheckCodeBalance("a(b);", none));
}

TEST(CodeCheck, SubmapScanner)
{
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"none", "x = 1;", {}},
        {"two on one line", "ZuvMapService.runMap(\"A\", a); ZuvMapService.runMap(\"B\", b);", {"A", "B"}},
        {"behind //", "x; // ZuvMapService.runMap(\"A\")", {}},
        {"in a block comment over lines, then after it",
         "/* ZuvMapService.runMap(\"A\")\n still */ ZuvMapService.runMap(\"B\")\nZuvMapService.runMap(\"C\")",
         {"B", "C"}},
        {"a comment that ends before the call", "/* c */ ZuvMapService.runMap(\"Whole\");", {"Whole"}},
        {"a comment between the tokens", "ZuvMapService /* x */ .runMap(\"M\")", {"M"}},
        {"over lines", "ZuvMapService\n.runMap(\n\"X\")", {"X"}},
        {"an open comment hides the rest", "/* ZuvMapService.runMap(\"A\")\nZuvMapService.runMap(\"B\")", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Submaps(c.code), c.names) << c.name;
}
