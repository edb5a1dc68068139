// Object ids, type names, the named values, the drag payload and the tokenizer.
#include <blockwright/blockwright.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/ctokenizer.h>
#include <blockwright/dragpayload.h>
#include <blockwright/objecttypes.h>

#include <win/globalmem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace blockwright;

// Checks parts of the library that work without a server: object ids, type names, named values,
// resource texts, the drag payload and the tokenizer. The id tests work on one shared registry, so
// they derive the expected ids from a freshly generated one and release what they registered. The
// payload test builds a memory block, reads it back and then feeds the reader blocks it has to
// refuse. The tokenizer tests rely on a tokenizer keeping its position between calls, so one
// object has to serve a whole split.
TEST(ObjectIdTest, IdsGrowAndAreNotReusedAfterRelease)
{
    CString first = GenerateObjectId();
    ASSERT_EQ(first[0], '_');
    // Skips the underscore and reads the number. The expected id is relative to it because the
    // counter may already have moved on in this process: after "_7" the next id has to be "_8",
    // even though "_7" was released in between.
    const int n = std::atoi(first.GetString() + 1);
    ASSERT_TRUE(ReleaseObjectId(first));
    CString second = GenerateObjectId();
    CString expected;
    expected.Format("_%d", n + 1);
    EXPECT_EQ(second, expected);
    EXPECT_TRUE(GetObjectIdRegistry()->Contains(second));
    EXPECT_FALSE(GetObjectIdRegistry()->Contains(first));
    // Releasing what is not registered changes nothing.
    EXPECT_FALSE(ReleaseObjectId(first));
    EXPECT_FALSE(ReleaseObjectId("_no_such"));
    EXPECT_TRUE(ReleaseObjectId(second));
}

TEST(ObjectIdTest, GeneratorSkipsIdsRegisteredByHand)
{
    // The two ids taken by hand are exactly the next two the generator would give. With a probe of
    // "_5", "_6" and "_7" are taken, so the generator has to step over both and answer "_8".
    CObjectIdRegistry* pRegistry = GetObjectIdRegistry();
    CString probe = GenerateObjectId();
    const int n = std::atoi(probe.GetString() + 1);
    CString taken1, taken2;
    taken1.Format("_%d", n + 1);
    taken2.Format("_%d", n + 2);
    ASSERT_TRUE(pRegistry->Register(taken1));
    ASSERT_TRUE(pRegistry->Register(taken2));
    // Registering an id twice answers false and leaves the first registration in place, which the
    // Unregister loop below confirms.
    EXPECT_FALSE(pRegistry->Register(taken2));
    CString next = GenerateObjectId();
    CString expected;
    expected.Format("_%d", n + 3);
    EXPECT_EQ(next, expected);
    // The registry outlives the test, so the ids are removed here. Each one has to be still
    // registered for Unregister to answer true.
    for (const CString& id : {probe, taken1, taken2, next})
        EXPECT_TRUE(pRegistry->Unregister(id));
}

TEST(ObjTypeTest, NamesOfCodes)
{
    // Covers both ends of the named range, 0 and 23, and the codes just outside it, 24 and -1,
    // which get the fallback text instead of an error.
    const struct {
        int nCode;
        const char* pszName;
    } cases[] = {{0, "OBJ_NONE"},
                 {1, "OBJ_CODE_UNIT"},
                 {3, "OBJ_FUNC"},
                 {7, "OBJ_STICKY"},
                 {8, "OBJ_VALUE"},
                 {9, "OBJ_ERR_HANDLER"},
                 {18, "GLOBALVAR_BUSOBJ_ATTR"},
                 {23, "VAR_SIMPLE"},
                 {24, "Unknown ObjType"},
                 {-1, "Unknown ObjType"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetObjTypeName(c.nCode), c.pszName) << c.nCode;
}

TEST(EnumValueTest, EqualityIsByOrdinalOnly)
{
    EXPECT_EQ(CEnumValue(1, "a"), CEnumValue(1, "b"));
    EXPECT_NE(ROLE_INPUT, ROLE_OUTPUT);
    // Values of different groups compare equal when their ordinals match, because neither label
    // nor group takes part. Code that mixes roles and visibilities therefore gets a true answer
    // here, not a compile error.
    EXPECT_EQ(ROLE_INPUT, VISIBILITY_TOP_ONLY);
    EXPECT_EQ(VISIBILITY_SUB_ONLY.GetOrdinal(), 2);
    EXPECT_EQ(VISIBILITY_TOP_AND_SUB.GetLabel(), "<Top and Sub>");
    EXPECT_EQ(ROLE_OUTPUT.GetLabel(), "<OUTPUT>");
}

TEST(NoteKindTest, TextsComeFromTheResourceLibrary)
{
    // An assertion, so that a resource library that did not load ends the test here instead of
    // showing up as a series of wrong texts.
    ASSERT_NE(GetResourceModule(), nullptr);
    const struct {
        LazyResString kind;
        int nOrdinal;
        const char* pszText;
    } cases[] = {{NOTE_LABEL, 0, "Label"},
                 {NOTE_DESCRIPTION, 1, "Description"},
                 {NOTE_COMMENT, 2, "Comment"},
                 {NOTE_TO_DO, 3, "To Do"}};
    for (auto c : cases) {
        EXPECT_EQ(c.kind.GetOrdinal(), c.nOrdinal);
        EXPECT_EQ(c.kind.Get(), c.pszText);
    }
    EXPECT_EQ(LoadResInt(25222), 100);
    EXPECT_EQ(LoadResString(25316), "There is no unmatched delimiters in code.");
}

TEST(DragPayloadTest, CarriesTypeSubCodeAndTextInOneBlock)
{
    // The sub code has bit 15 set. Read back as a signed 16-bit number it would be -32477, so
    // expecting 0x8123 shows that it is not sign-extended.
    HGLOBAL h = MakeDragPayload(FUNC_BLOCK, 0x8123, "abc");
    ASSERT_NE(h, nullptr);
    // Four bytes stand ahead of the text, then three for "abc" and one for the terminating zero,
    // eight in all.
    EXPECT_EQ(GlobalSize(h), 4u + 3u + 1u);
    int nType = 0, nSub = 0;
    CString text;
    ASSERT_TRUE(ReadDragPayload(h, nType, nSub, text));
    EXPECT_EQ(nType, FUNC_BLOCK);
    EXPECT_EQ(nSub, 0x8123);
    EXPECT_EQ(text, "abc");
    // Reading does not take over the block: the handle is still the caller's to free.
    GlobalFree(h);

    // A block without its terminating zero is refused, not over-read.
    HGLOBAL bad = GlobalAlloc(GHND, 6);
    // GHND gives zero-filled, movable memory, so the block has to be locked to get a pointer. Its
    // first four bytes stay zero, and the two letters fill the remaining two, leaving no room for
    // a terminator.
    auto* p = static_cast<char*>(GlobalLock(bad));
    p[4] = 'x';
    p[5] = 'y';
    GlobalUnlock(bad);
    EXPECT_FALSE(ReadDragPayload(bad, nType, nSub, text));
    GlobalFree(bad);
    EXPECT_FALSE(ReadDragPayload(nullptr, nType, nSub, text));
}

namespace {

// Every token of a split with the result of each call.
std::vector<std::pair<CString, bool>> Split(CTokenizer& tokenizer, const char* pszText, const char* pszDelims)
{
    std::vector<std::pair<CString, bool>> out;
    CString token;
    // The first call hands over the text. The later ones pass an empty text, which makes the same
    // tokenizer go on from where it stopped.
    bool bMore = tokenizer.NextToken(pszText, pszDelims, token);
    out.emplace_back(token, bMore);
    // The limit keeps a tokenizer that never answers false from hanging the test; the overlong
    // result then fails the comparison.
    for (int i = 0; bMore && i < 100; ++i) {
        bMore = tokenizer.NextToken("", pszDelims, token);
        out.emplace_back(token, bMore);
    }
    return out;
}

} // namespace

TEST(TokenizerTest, SplitsTable)
{
    using Result = std::vector<std::pair<CString, bool>>;
    // The flag tells whether more tokens follow, so the last token itself comes with false. Runs
    // of delimiters count as one and those at the ends are dropped: "/x//y/" gives "x" with true,
    // then "y" with false despite the slash after it. A text of delimiters alone still gives one
    // empty token.
    const struct {
        const char* pszText;
        Result expected;
    } cases[] = {
        {"a/b/c", {{"a", true}, {"b", true}, {"c", false}}},
        {"a", {{"a", false}}},
        {"//", {{"", false}}},
        {"/x//y/", {{"x", true}, {"y", false}}},
    };
    for (const auto& c : cases) {
        CTokenizer tokenizer;
        EXPECT_EQ(Split(tokenizer, c.pszText, "/"), c.expected) << c.pszText;
    }
}

TEST(TokenizerTest, SplitsNest)
{
    CTokenizer outer;
    CString group;
    std::vector<CString> seen;
    bool bMore = outer.NextToken("a.b;c.d", ";", group);
    for (int guard = 0; guard < 10; ++guard) {
        // A new inner tokenizer for each group leaves the outer one's position alone. After "a.b"
        // has been split into "a" and "b", the outer one still goes on to "c.d".
        CTokenizer inner;
        CString part;
        bool bInner = inner.NextToken(group, ".", part);
        seen.push_back(part);
        while (bInner) {
            bInner = inner.NextToken("", ".", part);
            seen.push_back(part);
        }
        // Tested after the group has been split, because the last group arrives together with
        // false. Testing it earlier would lose "c" and "d".
        if (!bMore)
            break;
        bMore = outer.NextToken("", ";", group);
    }
    EXPECT_EQ(seen, (std::vector<CString>{"a", "b", "c", "d"}));
}
