// The Java view's colouring rules on text alone: the runs of a fixture file,
// the block-comment state before a point, and the number and word rules.
#include <blockwright/cjavasyntax.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using blockwright::CJavaSyntax;

namespace {

std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(BLOCKWRIGHT_EDITOR_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ColouredRun {
    std::string text;
    CJavaSyntax::Style style;
};

} // namespace

// Every run that is not plain text, in order; everything between them is plain.
TEST(JavaSyntax, FixtureColoursAsTheTableSays)
{
    const std::string text = ReadFixture("colouring.java");
    ASSERT_FALSE(text.empty());
    using S = CJavaSyntax;
    const std::vector<ColouredRun> expected = {
        {"int", S::STYLE_KEYWORD},
        {"10", S::STYLE_NUMBER},
        {"// ten items", S::STYLE_COMMENT},
        {"null", S::STYLE_CONSTANT},
        {"\"open string", S::STYLE_STRING}, // no closing quote: to the end of its line
        {"\"a\\\"", S::STYLE_STRING},       // a backslash does not protect the quote
        {"\";", S::STYLE_STRING},           // ...so the next quote opens a string
        {"true", S::STYLE_CONSTANT},        // boolean and final are no keywords
        {"long", S::STYLE_KEYWORD},
        {"0", S::STYLE_NUMBER}, // a hexadecimal literal: its leading zero only
        {"double", S::STYLE_KEYWORD},
        {"1.5e3", S::STYLE_NUMBER},
        {"2.", S::STYLE_NUMBER}, // an exponent needs a digit after its sign
        {"3", S::STYLE_NUMBER},
        {"/* block\n   comment */", S::STYLE_COMMENT},
        {"return", S::STYLE_KEYWORD},
        {"include", S::STYLE_KEYWORD}, // include and const are keywords
        {"const", S::STYLE_KEYWORD},
        {"/*/", S::STYLE_COMMENT},           // the opening's asterisk closes it too
        {"/* unclosed\n", S::STYLE_COMMENT}, // to the end of the text
    };

    std::vector<CJavaSyntax::Span> spans;
    EXPECT_FALSE(CJavaSyntax::Colour(text.data(), static_cast<int>(text.size()), false, spans))
        << "the text ends inside the unclosed comment";

    // The runs cover the text in order, without gaps or overlaps.
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().m_nStart, 0);
    EXPECT_EQ(spans.back().m_nEnd, static_cast<int>(text.size()));
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].m_nStart, spans[i - 1].m_nEnd) << "run " << i;

    std::vector<ColouredRun> coloured;
    for (const auto& span : spans) {
        EXPECT_LT(span.m_nStart, span.m_nEnd);
        if (span.m_style != S::STYLE_PLAIN)
            coloured.push_back({text.substr(span.m_nStart, span.m_nEnd - span.m_nStart), span.m_style});
    }
    ASSERT_EQ(coloured.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(coloured[i].text, expected[i].text) << "run " << i;
        EXPECT_EQ(coloured[i].style, expected[i].style) << "run " << i << " " << expected[i].text;
    }
}

TEST(JavaSyntax, StylesHaveTheirColoursAndWeights)
{
    using S = CJavaSyntax;
    EXPECT_EQ(S::GetColour(S::STYLE_KEYWORD), RGB(0, 0, 255));
    EXPECT_EQ(S::GetColour(S::STYLE_NUMBER), RGB(255, 0, 255));
    EXPECT_EQ(S::GetColour(S::STYLE_STRING), RGB(255, 0, 255));
    EXPECT_EQ(S::GetColour(S::STYLE_COMMENT), RGB(0, 128, 0));
    EXPECT_EQ(S::GetColour(S::STYLE_CONSTANT), RGB(0, 0, 0));
    EXPECT_TRUE(S::IsBold(S::STYLE_CONSTANT));
    EXPECT_FALSE(S::IsBold(S::STYLE_KEYWORD));
    EXPECT_FALSE(S::IsBold(S::STYLE_PLAIN));
}

TEST(JavaSyntax, ATextStartingInsideACommentRunsToItsClose)
{
    const std::string text = "still comment */ int x; /* again";
    std::vector<CJavaSyntax::Span> spans;
    EXPECT_FALSE(CJavaSyntax::Colour(text.data(), static_cast<int>(text.size()), true, spans));
    ASSERT_GE(spans.size(), 3u);
    EXPECT_EQ(spans[0], (CJavaSyntax::Span{0, 16, CJavaSyntax::STYLE_COMMENT}));
    EXPECT_EQ(spans[1], (CJavaSyntax::Span{16, 17, CJavaSyntax::STYLE_PLAIN}));
    EXPECT_EQ(spans[2], (CJavaSyntax::Span{17, 20, CJavaSyntax::STYLE_KEYWORD}));

    spans.clear();
    EXPECT_TRUE(CJavaSyntax::Colour("", 0, true, spans)) << "an empty range is outside";
    EXPECT_TRUE(spans.empty());
}

TEST(JavaSyntax, CommentStateBeforeAPoint)
{
    struct Case {
        const char* text;
        bool outside;
    } const cases[] = {
        {"", true},
        {"int x;\n", true},
        {"/* open\n", false},
        {"/* open */\n", true},
        {"/*/\n", true}, // opened and closed by the same asterisk
        {"// note /* not a block\n", true},
        {"x = 1; //* still a line comment\n", true}, // the opening's slash is the second one
        {"a = b / c; /* open\n", false},
        {"/* one */ x; /* two\n", false},
        {"/* one\n */ y; // /*\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJavaSyntax::IsOutsideComment(c.text, static_cast<int>(std::strlen(c.text))), c.outside) << c.text;
}

TEST(JavaSyntax, WordsAndNumbers)
{
    EXPECT_TRUE(CJavaSyntax::IsKeyword("int"));
    EXPECT_TRUE(CJavaSyntax::IsKeyword("while"));
    EXPECT_FALSE(CJavaSyntax::IsKeyword("boolean"));
    EXPECT_FALSE(CJavaSyntax::IsKeyword("in")) << "only whole words of the list";
    EXPECT_FALSE(CJavaSyntax::IsKeyword(""));
    EXPECT_TRUE(CJavaSyntax::IsConstantWord("null"));
    EXPECT_FALSE(CJavaSyntax::IsConstantWord("Null"));

    struct Case {
        const char* text;
        int length;
    } const cases[] = {{"10;", 2}, {"1.5f", 3}, {"2e10 ", 4}, {"2e-3", 4},
                       {"2e", 1},  {"0x1F", 1}, {"7.", 2},    {"x1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CJavaSyntax::NumberLength(c.text, static_cast<int>(std::strlen(c.text))), c.length) << c.text;
}
