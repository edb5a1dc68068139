// String buffer, scope tracer, StringToArray, text parts, CZTStringArray and AfxMessageBoxF.
#include <utils/afxmessageboxf.h>
#include <utils/scopetracer.h>
#include <utils/stringbuffer.h>
#include <utils/textparts.h>
#include <utils/xumfc.h>
#include <utils/ztstringarray.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies the strings out, so that a whole array can be compared in one expectation and is printed
// when it fails.
std::vector<std::string> ToVector(const CStringArray& arr)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        v.emplace_back(arr.GetAt(i).GetString());
    return v;
}

// Replaces the contents, so a caller gets just the given items in their order, duplicates
// included.
void Fill(CStringArray& arr, const std::vector<std::string>& items)
{
    arr.RemoveAll();
    for (const auto& s : items)
        arr.Add(CString(s.c_str()));
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line ends as they are in the file, so the tests compare exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fresh folder under the test's TMPDIR, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // The test's name is part of the folder name, so two tests of this program don't share a
        // folder.
        m_dir = fs::path(tmp != nullptr ? tmp : "/tmp") /
                ("smallhelpers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted never reached TearDown, so its folder may still be here.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

} // namespace

// --- CStringBuffer -----------------------------------------------------------

TEST(StringBuffer, JoinsCopiedBorrowedOwnedTextsAndCharactersInOrder)
{
    CStringBuffer buffer;
    std::string temporary = "copied";
    buffer.Append(temporary.c_str(), true);
    temporary.assign("XXXXXX"); // the copy must not see this
    buffer.Append(',');
    // Neither copied nor owned: the caller keeps the text alive until the join. A literal must not
    // be passed as owned, since the buffer would free it.
    buffer.Append("borrowed", false, false);
    buffer.Append(' ');
    buffer.Append(strdup("owned"), false, true); // freed by the buffer (checked by ASan)
    // Null and empty texts are accepted and add nothing to the length: 6 + 1 + 8 + 1 + 5 = 21.
    buffer.Append(nullptr);
    buffer.Append("");

    EXPECT_EQ(buffer.GetLength(), 21);
    EXPECT_STREQ(buffer.ToString(), "copied,borrowed owned");
}

TEST(StringBuffer, ToStringWithoutDetachingTwiceGivesTheSameText)
{
    CStringBuffer buffer;
    buffer.Append("abc");
    buffer.Append('d');
    // Taken as a string at once, so that the comparison doesn't depend on the buffer's pointer
    // staying valid through the second call.
    const std::string first = buffer.ToString(false);
    const std::string second = buffer.ToString(false);
    EXPECT_EQ(first, "abcd");
    EXPECT_EQ(second, first);
}

TEST(StringBuffer, DetachedTextBelongsToTheCaller)
{
    char* detached = nullptr;
    {
        CStringBuffer buffer;
        buffer.Append("kept ");
        detached = buffer.ToString(true);
        // Detaching hands over the joined text but doesn't empty the buffer, so the next join
        // starts with "kept " again.
        buffer.Append("after");
        EXPECT_STREQ(buffer.ToString(), "kept after"); // a new join, not the detached one
    }
    EXPECT_STREQ(detached, "kept "); // still valid after the buffer is gone
    // The detached text is released with free, not delete.
    std::free(detached);
}

TEST(StringBuffer, EmptyBufferGivesEmptyText)
{
    CStringBuffer buffer;
    // The result is an empty string and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(buffer.ToString(), "");
}

TEST(StringBuffer, BorrowedTextThatGrewStaysInsideTheJoin)
{
    CStringBuffer buffer;
    char text[16] = "ab";
    // The length is taken here, at 2. The join below copies just these two characters and the '!',
    // however long the text has become by then.
    buffer.Append(text, false, false);
    buffer.Append('!');
    std::strcpy(text, "abcdefgh"); // longer than when it was appended
    EXPECT_STREQ(buffer.ToString(), "ab!");
}

// --- CScopeTracer -----------------------------------------------------------

using ScopeTracer = TempFolder;

TEST_F(ScopeTracer, AppendsOpenAndCloseLinesAroundNestedScopes)
{
    const fs::path file = m_dir / "trace.txt";
    {
        // The unnamed stream closes at the end of the statement, so the line is in the file before
        // the tracer opens it.
        std::ofstream(file) << "earlier\n";
    }
    {
        CScopeTracer outer("outer", file.c_str());
        EXPECT_EQ(ReadFile(file), "earlier\nOpen outer\n"); // flushed at once
        {
            CScopeTracer inner("inner", file.c_str());
        }
    }
    // The close lines are written by the destructors, so they come in reverse order, and the
    // earlier line shows that the file is appended to and not replaced.
    EXPECT_EQ(ReadFile(file), "earlier\nOpen outer\nOpen inner\nClose inner\nClose outer\n");
}

TEST_F(ScopeTracer, UnopenableFileAndNoFileStaySilent)
{
    // The parent folder doesn't exist, so the file can't be opened; the tracer must not create the
    // folder either.
    const fs::path missingFolder = m_dir / "missing" / "trace.txt";
    {
        CScopeTracer tracer("x", missingFolder.c_str());
        CScopeTracer silent("y");
        // An empty file name counts as no file.
        CScopeTracer emptyName("z", "");
    }
    EXPECT_FALSE(fs::exists(missingFolder));
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// --- XUMfc::StringToArray ---------------------------------------------------

TEST(StringToArray, SplitsLikeStrtok)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    // A run of delimiters acts as one, and those at either end give no token: ",,a,,b;c;;" yields
    // three. Without delimiters the text stays whole.
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {",,a,,b;c;;", ",;", {"a", "b", "c"}},
        {"", ",", {}},
        {",;,", ",;", {}},
        {"whole text", "", {"whole text"}},
        {"one", ",", {"one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CStringArray arr;
        // The old entry must be gone afterwards; the cases with no tokens show that the array is
        // emptied even when nothing is added.
        arr.Add("left over");
        XUMfc::StringToArray(c.text, arr, c.delimiters);
        EXPECT_EQ(ToVector(arr), c.tokens);
    }
}

// --- SplitTrimmed and JoinParts ----------------------------------------------

TEST(TextParts, SplitTrimmedTrimsEachPartAndLeavesOutTheEmptyOnes)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> parts;
    };
    // Only the given separator splits, so "a, b;c" at ',' keeps "b;c" together. With '\n' the '\r'
    // of a Windows line end is trimmed as white space, and the blank line drops out.
    const Case cases[] = {
        {"a;b;c", ';', {"a", "b", "c"}},
        {"  one ; two\t;three  ", ';', {"one", "two", "three"}},
        {";;a; ;b;", ';', {"a", "b"}},
        {"", ';', {}},
        {" \t ", ';', {}},
        {"a, b;c", ',', {"a", "b;c"}},
        {"line one\r\n\nline two\n", '\n', {"line one", "line two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> parts;
        for (const CString& part : SplitTrimmed(c.text, c.separator))
            parts.emplace_back(part.GetString());
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(TextParts, JoinPartsPutsTheSeparatorBetweenEachTwoOnly)
{
    struct Case {
        std::vector<std::string> parts;
        const char* separator;
        const char* text;
    };
    // Empty parts are kept here, unlike in SplitTrimmed: "", "x", "" joined by ";" give ";x;". A
    // single part gets no separator.
    const Case cases[] = {
        {{"a", "b", "c"}, ", ", "a, b, c"},
        {{"one"}, "\n", "one"},
        {{}, ", ", ""},
        {{"", "x", ""}, ";", ";x;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CStringArray parts;
        Fill(parts, c.parts);
        EXPECT_STREQ(JoinParts(parts, c.separator).GetString(), c.text);
    }
}

// --- CZTStringArray ---------------------------------------------------------

TEST(ZTStringArray, SortIgnoresCase)
{
    CZTStringArray arr;
    // Compared as upper case, "_under" would come last instead of first, as '_' lies between the
    // upper and the lower case letters.
    Fill(arr, {"cherry", "Banana", "apple", "_under", "Zebra"});
    arr.Sort();
    // Letters compare as lower case, so '_' (0x5F) comes before every letter.
    EXPECT_EQ(ToVector(arr), (std::vector<std::string>{"_under", "apple", "Banana", "cherry", "Zebra"}));
}

// The free sort keeps strings equal but for case in the order they came (a
// list a person sees does not reshuffle them), an array and a vector alike.
TEST(ZTStringArray, SortNoCaseKeepsStringsEqualButForCaseInTheirOrder)
{
    // "A" came before "a" and "b" before "B", so each pair stays that way round, whichever case is
    // first.
    const std::vector<std::string> sorted = {"A", "a", "b", "B", "beta", "c"};
    CStringArray arr;
    std::vector<CString> vec;
    for (const char* psz : {"b", "A", "beta", "B", "a", "c"}) {
        arr.Add(psz);
        vec.emplace_back(psz);
    }
    SortNoCase(arr);
    SortNoCase(vec);
    std::vector<std::string> fromArray;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        fromArray.emplace_back(arr[i].GetString());
    EXPECT_EQ(fromArray, sorted);
    EXPECT_EQ(std::vector<std::string>(vec.begin(), vec.end()), sorted);
}

TEST(ZTStringArray, FindAndRemoveAreCaseSensitiveAndTakeTheFirst)
{
    CZTStringArray arr;
    Fill(arr, {"a", "B", "b", "B"});
    // "B" stands at 1 and 3; Find gives the first, and Remove below takes only that one, leaving
    // the later "B" at the end.
    EXPECT_EQ(arr.Find("B"), 1);
    EXPECT_EQ(arr.Find("b"), 2);
    EXPECT_EQ(arr.Find("c"), -1);
    EXPECT_TRUE(arr.Remove("B"));
    EXPECT_EQ(ToVector(arr), (std::vector<std::string>{"a", "b", "B"}));
    // "A" doesn't match "a", so nothing is removed and the size stays 3.
    EXPECT_FALSE(arr.Remove("A"));
    EXPECT_EQ(arr.GetSize(), 3);
}

TEST(ZTStringArray, UniqueKeepsEachStringOnceInMapOrder)
{
    CZTStringArray arr;
    // Six strings, of which four differ: "x" and "X" count as two.
    Fill(arr, {"x", "y", "x", "X", "y", "z"});
    arr.Unique();

    // The order is that of a CMapStringToPtr filled with the same strings.
    CMapStringToPtr map;
    // The map's order is not the order of insertion, so the expected list is read from a real map
    // instead of being written out.
    for (const char* s : {"x", "y", "X", "z"})
        map.SetAt(s, nullptr);
    std::vector<std::string> expected;
    // GetNextAssoc moves pos on and sets it to null after the last entry, which ends the loop.
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        expected.emplace_back(key.GetString());
    }
    EXPECT_EQ(ToVector(arr), expected);
    EXPECT_EQ(arr.GetSize(), 4);
}

TEST(ZTStringArray, ComboChoiceListIsUniqueSortedAndLineFeedJoined)
{
    CZTStringArray arr;
    Fill(arr, {"b", "a", "b"});
    EXPECT_EQ(std::string(arr.MakeComboCtrlChoiceList().GetString()), "a\nb");
    // The call works on the array itself: "b", "a", "b" is left unique and sorted, not only the
    // returned text.
    EXPECT_EQ(ToVector(arr), (std::vector<std::string>{"a", "b"}));

    CZTStringArray empty;
    EXPECT_TRUE(empty.MakeComboCtrlChoiceList().IsEmpty());
}

// --- AfxMessageBoxF ---------------------------------------------------------

TEST(AfxMessageBoxF, ShowsTheFormattedTextWithTheTypeAndReturnsTheAnswer)
{
    CMessageBoxScript script;
    // The answer is set before the call, so the box returns without a user.
    script.Answer(IDNO);
    EXPECT_EQ(AfxMessageBoxF(MB_YESNO, "Delete %s (%d items)?", "map", 3), IDNO);
    ASSERT_EQ(script.GetCount(), 1);
    const auto box = script.GetBoxes().front();
    EXPECT_STREQ(box.text, "Delete map (3 items)?");
    // The mask compares only the button bits, so an icon added to the type would not fail the
    // test.
    EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNO);
}

TEST(AfxMessageBoxF, LongTextIsCutAt2047Characters)
{
    CMessageBoxScript script;
    const std::string longArgument(5000, 'x');
    AfxMessageBoxF(MB_OK, "<%s>", longArgument.c_str());
    ASSERT_EQ(script.GetCount(), 1);
    const std::string text = script.GetBoxes().front().text.GetString();
    ASSERT_EQ(text.size(), 2047u);
    // The full text would have 1 + 5000 + 1 = 5002 characters. The first 2047 are '<' and 2046
    // 'x'; the closing '>' is lost, and no mark shows the cut.
    EXPECT_EQ(text, "<" + std::string(2046, 'x'));
}
