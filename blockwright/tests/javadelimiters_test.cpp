// The Java delimiter check.
#include <blockwright/javadelimiters.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace blockwright;

namespace {

std::vector<std::string> Check(const char* pszText)
{
    CStringArray messages;
    const bool bBalanced = CheckJavaDelimiters(pszText, messages);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < messages.GetSize(); ++i)
        out.emplace_back(messages[i].GetString());
    EXPECT_EQ(bBalanced, out.empty());
    return out;
}

} // namespace

TEST(JavaDelimitersTest, Table)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* pszText;
        Lines expected;
    } cases[] = {
        {"", {}},
        {"class A {\n  void f() {\n  }\n}\n", {}},
        {"int a;\nif (x) {\n  y();\n", {"line : 2 - Unbalanced token {"}},
        {"a();\nb();\n}\n", {"line : 3 - Unbalanced token }"}},
        // Literals are read whole: their contents are not delimiters.
        {"char c = '(';", {}},
        {"char q = '\\'';", {}},
        {"char d = '\"';", {}},
        {"String s = \"http://host/a\";", {}},
        {"String s = \"a \\\" ( /* b\";", {}},
        {"String s = \"open;\nx();", {"line : 1 - Unbalanced token \""}},
        {"char c = 'x;", {"line : 1 - Unbalanced token '"}},
        // Comments.
        {"/* ( */ x();", {}},
        {"x(); // {", {}},
        {"/* start\n { [ (\n", {}},
        {"/* a \" */ f(\"*/\");", {}},
        {"a */ b", {}},
        {"// \"\nf();", {}},
        // Each kind matches only itself; reports are ordered by line.
        {"f( ];", {"line : 1 - Unbalanced token (", "line : 1 - Unbalanced token ]"}},
        {"a\n)\n{\n", {"line : 2 - Unbalanced token )", "line : 3 - Unbalanced token {"}},
        {"f(\r\ng(", {"line : 1 - Unbalanced token (", "line : 2 - Unbalanced token ("}},
        {"x = \\( ;", {}},
    };
    for (const auto& c : cases) {
        Lines got = Check(c.pszText);
        // Two reports on one line may come in either order.
        Lines expected = c.expected;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.pszText;
    }
}

TEST(JavaDelimitersTest, ReportsAreSortedByLine)
{
    EXPECT_EQ(Check("}\n(\n[\n\"\n"),
              (std::vector<std::string>{"line : 1 - Unbalanced token }", "line : 2 - Unbalanced token (",
                                        "line : 3 - Unbalanced token [", "line : 4 - Unbalanced token \""}));
}

TEST(JavaDelimitersTest, ReadTextLine)
{
    const char* pszCursor = "one\r\ntwo\n\nlast";
    std::vector<std::string> lines;
    CString line;
    for (int i = 0; i < 10 && ReadTextLine(pszCursor, line); ++i)
        lines.emplace_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
    pszCursor = "end\n";
    ASSERT_TRUE(ReadTextLine(pszCursor, line));
    EXPECT_FALSE(ReadTextLine(pszCursor, line));
}
