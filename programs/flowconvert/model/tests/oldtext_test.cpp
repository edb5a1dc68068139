// The old diagram text: lines, records, the key table, settings, reports,
// and what each record becomes (positions, sizes, links and their bends).
#include "flowconvertmodelres.h"
#include "testsupport_p.h"

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace flowconvert;
using namespace flowconverttest;

// Goes through the components that ForEach hands out and keeps those whose dynamic type is T or
// derives from it, so All<CZTSymbol> gathers starts, activities and ends alike. The result has the
// order of the walk, which ARecordWithoutKeyLinesIsNotBuilt relies on when it compares IDs. The
// pointers still belong to the model and must not be used after the model is cleared or destroyed.
template <class T> std::vector<T*> All(const CScnEditModel& model)
{
    std::vector<T*> found;
    model.ForEach([&](CODComponent* p) {
        if (auto* pT = dynamic_cast<T*>(p))
            found.push_back(pT);
        // True asks the walk to go on. The counts expected below hold only if every component is
        // visited, so the callback must not stop at its first match.
        return true;
    });
    return found;
}

// Builds the box text a test expects from the same resource string the model uses, so rewording a
// message does not break the tests. The resource must hold exactly one %s for the value. Anything
// beyond 511 characters is cut off by snprintf.
std::string Format(unsigned int nID, const std::string& value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, ModelString(nID).c_str(), value.c_str());
    return buffer;
}

// Looks up the child named "Body" and returns its rectangle. A null symbol or a missing body gives
// (-1,-1,-1,-1), so the caller's comparison fails with a readable rectangle instead of crashing
// the test run.
CRect BodyRect(CZTSymbol* pSymbol)
{
    auto* pBody = pSymbol != nullptr ? dynamic_cast<CODRectComponent*>(pSymbol->FindChild("Body")) : nullptr;
    return pBody != nullptr ? pBody->GetRect() : CRect(-1, -1, -1, -1);
}

TEST(OldTextTest, TheFixtureBuildsEveryKindWithItsFields)
{
    // Declared before the model reads anything, so that a box raised during the reading is
    // recorded here and can be counted.
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, ReadFile(FixturePath("basic.txt")));
    EXPECT_EQ(boxes.GetCount(), 0) << BoxTexts(boxes);

    // Assertions rather than expectations: with wrong counts the lookups by ID further down would
    // say little.
    ASSERT_EQ(All<CZTSymbol>(model).size(), 6u);
    ASSERT_EQ(All<CZTLink>(model).size(), 5u);
    ASSERT_EQ(All<CODTextComponent>(model).size(), 1u);

    auto* pAction = dynamic_cast<CZTSymAction*>(model.FindByID(2));
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(std::string(pAction->GetLabel()), "Check\r\nthe order");
    EXPECT_EQ(std::string(pAction->m_strCode), "int n = 1;\r\nn++;");
    auto* pCall = dynamic_cast<CZTSymServiceCall*>(model.FindByID(3));
    ASSERT_NE(pCall, nullptr);
    // The six fields are joined with "|" and compared at once, so a failure shows the whole call
    // and a pair of swapped fields is seen directly.
    EXPECT_EQ(std::string(pCall->m_strRegBusObj + "|" + pCall->m_strRegVerb + "|" + pCall->m_strRegRef + "|" +
                          pCall->m_strCmpBusObj + "|" + pCall->m_strCmpVerb + "|" + pCall->m_strCmpRef),
              "Stock|Retrieve|StockPort|Stock|Release|StockPort");
    auto* pIterator = dynamic_cast<CZTSymIterator*>(model.FindByID(6));
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(pIterator->m_nType, CZTSymIterator::kAttribute);
    EXPECT_EQ(std::string(pIterator->m_strVariable + "|" + pIterator->m_strBusObj), "line|OrderLine");

    // The settings, in hundredths of an inch; PagesXY is passed over.
    EXPECT_TRUE(model.m_bGridVisible);
    EXPECT_TRUE(model.m_bSnapToGrid);
    EXPECT_FLOAT_EQ(model.m_fGridSpacingX, 0.24f);
    EXPECT_FLOAT_EQ(model.m_fGridSpacingY, 0.5f);

    // Every component in the font of the old texts.
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        EXPECT_EQ(std::string(model.GetComponent(i)->GetFont().m_face), "System");
        EXPECT_EQ(model.GetComponent(i)->GetFont().m_pointSize, 8);
    }
}

TEST(OldTextTest, TransitionTypesAndLinkEnds)
{
    // Checks how a link's *Type value splits into a kind and a text. The kind ends up in
    // m_bTransition and the remainder in m_strCondition, which is empty for a plain transition
    // such as link 10.
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, ReadFile(FixturePath("basic.txt")));
    struct Case {
        DWORD id;
        bool bTransition;
        const char* pszText;
        DWORD from, to;
    };
    const Case cases[] = {
        {10, true, "", 1, 2},
        {12, true, "order.ok == true", 2, 5},
        {13, false, "Timeout", 5, 6},
        {14, false, "NoLines", 6, 7}, // no colon: an exception named by the whole value
    };
    for (const Case& c : cases) {
        auto* pLink = dynamic_cast<CZTLinkTransition*>(model.FindByID(c.id));
        // The ID is printed because the loop runs over four links; the assertion also guards the
        // dereferences that follow.
        ASSERT_NE(pLink, nullptr) << c.id;
        EXPECT_EQ(pLink->m_bTransition, c.bTransition) << c.id;
        EXPECT_EQ(std::string(pLink->m_strCondition), c.pszText) << c.id;
        // Compares pointers, so the link must be attached to the very symbol in the model and not
        // merely carry its number.
        EXPECT_EQ(pLink->GetSourceSymbol(), model.FindByID(c.from)) << c.id;
        EXPECT_EQ(pLink->GetTargetSymbol(), model.FindByID(c.to)) << c.id;
        EXPECT_TRUE(pLink->IsOrthogonal()) << c.id;
        EXPECT_EQ(pLink->GetLineColor(), CZTLink::kConnectedColor) << c.id;
    }
    auto* pService = dynamic_cast<CZTLinkService*>(model.FindByID(11));
    ASSERT_NE(pService, nullptr);
    EXPECT_EQ(pService->GetTargetSymbol(), model.FindByID(3));
    // A service link has to be attached to the exact port object, port 0 of service call 3, and
    // not just to the symbol.
    EXPECT_EQ(pService->GetTargetPort(), static_cast<CZTSymbol*>(model.FindByID(3))->GetPort(0));
}

// Only the first point of *Rect matters. The start at (100,40) ends at (140,80) because its shape
// is 40 by 40, although the text gives (300,90). The activity is 100 by 50, so (7,9) leads to
// (107,59), far larger than the one unit written.
TEST(OldTextTest, SymbolsStandAtTheirCornerWithTheSizeOfTheirShape)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, "#CStartSymbol\n*InstID:4\n*Rect:(100,40),(300,90)\n"
                    "#CActivitySymbol\n*InstID:5\n*Rect:(7,9),(8,10)\n");
    EXPECT_EQ(BodyRect(static_cast<CZTSymbol*>(model.FindByID(4))), CRect(100, 40, 140, 80));
    EXPECT_EQ(BodyRect(static_cast<CZTSymbol*>(model.FindByID(5))), CRect(7, 9, 107, 59));
}

// Unlike a symbol, a free text uses both points of *Rect and then adds 30 percent to the width and
// 20 percent to the height. For (10,20),(19,29) both sides are 9: 2.7 is cut to 2 and 1.8 to 1, so
// the right edge is 19 + 2 = 21 and the bottom 29 + 1 = 30. An unreadable rectangle gives an empty
// one at the origin.
TEST(OldTextTest, AFreeTextGrowsToThirtyAndTwentyPercentMore)
{
    struct Case {
        const char* pszRect;
        CRect expected;
    };
    const Case cases[] = {
        {"(0,0),(100,50)", CRect(0, 0, 130, 60)},
        {"(10,20),(19,29)", CRect(10, 20, 21, 30)}, // 2.7 and 1.8 truncated
        {"nothing", CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        ReadText(model, std::string("#CColTextComp\n*Desc:One\n~two\n*Rect:") + c.pszRect + "\n");
        const std::vector<CODTextComponent*> texts = All<CODTextComponent>(model);
        ASSERT_EQ(texts.size(), 1u) << c.pszRect;
        EXPECT_EQ(texts[0]->GetRect(), c.expected) << c.pszRect;
        // A continued *Desc line is joined with a space before the line break. Labels are joined
        // without that space, as LabelBreaksBecomeOneCarriageReturnLineFeed shows.
        EXPECT_EQ(std::string(texts[0]->GetText()), "One \r\ntwo") << c.pszRect;
        EXPECT_FALSE(texts[0]->IsLabel());
    }
}

// A bend is compared with the port next to it, and the smaller of the two differences is removed
// if it is at most 3. For the bend (12,60) beside (10,10) the differences are 2 and 50, so x
// becomes 10. In (12,12) both are 2, neither is smaller, and the bend stays where it is.
TEST(OldTextTest, TheFirstAndLastBendsAreSquaredWithinThreeUnits)
{
    // The start's output is at (x + 20, y + 40), the end's input at (x + 20, y).
    struct Case {
        const char* pszVertices;
        std::vector<CPoint> expected;
    };
    const Case cases[] = {
        // S (10,10), E (80,100): the first bend moves by dx = -2, the last one stays (dx = 0).
        {"4:(10,10)-(12,60)-(80,62)-(80,100)", {{10, 10}, {10, 60}, {80, 62}, {80, 100}}},
        // Off by 3 vertically: squared; by 4: kept.
        {"4:(10,10)-(60,13)-(77,90)-(80,100)", {{10, 10}, {60, 10}, {80, 90}, {80, 100}}},
        {"4:(10,10)-(60,14)-(76,90)-(80,100)", {{10, 10}, {60, 14}, {76, 90}, {80, 100}}},
        // Equal differences: kept.
        {"4:(10,10)-(12,12)-(78,98)-(80,100)", {{10, 10}, {12, 12}, {78, 98}, {80, 100}}},
        // Two points: only the ends, at the ports whatever was written.
        {"2:(0,0)-(5,5)", {{10, 10}, {80, 100}}},
        // A count smaller than the points written reads only that many.
        {"3:(10,10)-(12,50)-(80,100)-(90,90)", {{10, 10}, {10, 50}, {80, 100}}},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        // The corners are chosen to put the ports on round numbers: (-10,-30) gives the output
        // (-10 + 20, -30 + 40) = (10,10), and (60,100) gives the input (60 + 20, 100) = (80,100).
        // Moving either symbol changes every expected list above.
        ReadText(model, std::string("#CStartSymbol\n*InstID:1\n*Rect:(-10,-30),(0,0)\n"
                                    "#CEndSuccessSymbol\n*InstID:2\n*Rect:(60,100),(0,0)\n"
                                    "#CCtrlFloLink\n*InstID:3\n*Connection:(1,0)->(2,0)\n*Type:Transition:\n"
                                    "*Vertices:") +
                            c.pszVertices + "\n");
        EXPECT_EQ(boxes.GetCount(), 0) << BoxTexts(boxes);
        auto* pLink = dynamic_cast<CZTLink*>(model.FindByID(3));
        ASSERT_NE(pLink, nullptr) << c.pszVertices;
        EXPECT_EQ(pLink->GetVertices(), c.expected) << c.pszVertices;
    }
}

// The number before the colon is an upper limit, not a promise: 1 drops the second point and 5
// returns just the two that were written. Reading ends at the first malformed point and keeps
// those before it. Without a count nothing is read, even if a valid point follows.
TEST(OldTextTest, VerticesReadTheirCountOfPoints)
{
    struct Case {
        const char* pszText;
        std::vector<CPoint> expected;
    };
    const Case cases[] = {
        {"2:(10,20)-(30,40)", {{10, 20}, {30, 40}}},
        {"1:(10,20)-(30,40)", {{10, 20}}},
        {"5:(10,20)-(30,40)", {{10, 20}, {30, 40}}}, // only the points written
        {"2:(10,20)-(bad)", {{10, 20}}},
        {"(10,20)", {}},
        {"0:", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScnEditModel::ParseVertices(c.pszText), c.expected) << c.pszText;
}

// Values are divided by 100 and held between 0.0625 and 6 inches: 1000 would be 10 and becomes 6,
// while 5 would be 0.05 and becomes 0.0625. The values 0 and 20000 are not clamped but replaced by
// 0.24. Each axis is handled alone, so (20000,50) gives 0.24 by 0.5. Text that does not hold two
// numbers changes neither axis.
TEST(OldTextTest, GridSpacingsAreClampedAndAMalformedOneKeepsItsSpacing)
{
    struct Case {
        const char* pszSetting;
        float x, y;
    };
    // Every case starts from 0.5 by 0.5.
    const Case cases[] = {
        {"GridXY:(24,24)", 0.24f, 0.24f}, {"GridXY:(1000,1000)", 6.0f, 6.0f}, {"GridXY:(1,1)", 0.0625f, 0.0625f},
        {"GridXY:(0,5)", 0.24f, 0.0625f}, {"GridXY:(20000,50)", 0.24f, 0.5f}, {"GridXY:(12)", 0.5f, 0.5f},
        {"GridXY:", 0.5f, 0.5f},          {"GridXY:twelve", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        CScnEditModel model;
        // 0.5 differs from 0.24 and from both limits, so a spacing left alone cannot be mistaken
        // for one that was replaced or clamped.
        model.m_fGridSpacingX = 0.5f;
        model.m_fGridSpacingY = 0.5f;
        model.ApplySetting(c.pszSetting);
        EXPECT_FLOAT_EQ(model.m_fGridSpacingX, c.x) << c.pszSetting;
        EXPECT_FLOAT_EQ(model.m_fGridSpacingY, c.y) << c.pszSetting;
    }
}

TEST(OldTextTest, OnlyOneSwitchesASettingOn)
{
    // Just the exact text "1" counts as on; "true" and a 1 with a leading space both switch the
    // setting off.
    const char* values[] = {"1", "0", "true", "", " 1"};
    for (const char* pszValue : values) {
        const bool bOn = std::string(pszValue) == "1";
        CScnEditModel model;
        // Starts from the opposite of the expected value, so the check fails if ApplySetting
        // leaves the member untouched.
        model.m_bShowPageBounds = !bOn;
        model.ApplySetting(CString("ReadOnly:") + pszValue);
        model.ApplySetting(CString("ShowPageBounds:") + pszValue);
        model.ApplySetting(CString("GridVisible:") + pszValue);
        EXPECT_EQ(model.IsReadOnly() != FALSE, bOn) << pszValue;
        EXPECT_EQ(model.m_bShowPageBounds, bOn) << pszValue;
        EXPECT_EQ(model.m_bGridVisible, bOn) << pszValue;
    }
}

// Each case gives the text, the boxes it must raise and the number of symbols that must still be
// built. A line of blanks and tabs raises no box. Class names are matched exactly, including case
// and a space after "#", and the key lines below an unknown class build nothing while the next
// record is read normally.
TEST(OldTextTest, LinesThatAreNotUnderstoodAreReportedAndReadingGoesOn)
{
    struct Case {
        const char* pszText;
        std::string boxes;
        size_t nSymbols;
    };
    const Case cases[] = {
        {"!Sketchmill: block 7 unreadable\n#CStartSymbol\n*InstID:1\n",
         Format(IDS_TEXT_ERROR_LINE, "!Sketchmill: block 7 unreadable"), 1},
        {"  \t \n?what\n#CStartSymbol\n*InstID:1\n", Format(IDS_TEXT_UNKNOWN_LINE, "?what"), 1},
        {"\xC3\xA9t\xC3\xA9\n", Format(IDS_TEXT_UNKNOWN_LINE, "\xC3\xA9t\xC3\xA9"), 0},
        {"# CStartSymbol\n*InstID:1\n", Format(IDS_TEXT_UNKNOWN_CLASS, " CStartSymbol"), 0},
        {"#CStartsymbol\n*InstID:1\n#CEndSuccessSymbol\n*InstID:2\n", Format(IDS_TEXT_UNKNOWN_CLASS, "CStartsymbol"),
         1},
        // A record line with nothing after "#" builds nothing and says nothing.
        {"#\n*InstID:1\n", "", 0},
        // A key line without a colon is ignored; the record is still built.
        {"#CStartSymbol\n*InstID\n", "", 1},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        ReadText(model, c.pszText);
        EXPECT_EQ(BoxTexts(boxes), c.boxes) << c.pszText;
        EXPECT_EQ(All<CZTSymbol>(model).size(), c.nSymbols) << c.pszText;
    }
}

// A record is built only if at least one key line follows its "#" line. In the last case *InstID:9
// comes before the record and *Label:x after it: the label makes the record count, and the ID is
// taken from what the table already held.
TEST(OldTextTest, ARecordWithoutKeyLinesIsNotBuilt)
{
    struct Case {
        const char* pszText;
        std::vector<DWORD> ids; // the symbols built, in order
    };
    const Case cases[] = {
        {"#CStartSymbol\n#CEndSuccessSymbol\n*InstID:2\n", {2}},
        {"#CStartSymbol\n*InstID:1\n#CEndSuccessSymbol\n", {1}},
        {"*InstID:9\n#CStartSymbol\n", {}}, // a key line before any record only fills the table
        {"*InstID:9\n#CStartSymbol\n*Label:x\n", {9}},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        ReadText(model, c.pszText);
        std::vector<DWORD> ids;
        for (CZTSymbol* p : All<CZTSymbol>(model))
            ids.push_back(p->GetID());
        // Comparing the whole list checks the order and shows both missing and surplus symbols.
        EXPECT_EQ(ids, c.ids) << c.pszText;
    }
}

TEST(OldTextTest, KeysCarryOverWithinAFileButNotFromTheLastFile)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    // "Desc" carries over to the next record of the same file.
    ReadText(model, "#CActivitySymbol\n*InstID:1\n*Desc:First\n*CodeFragment:a();\n"
                    "#CActivitySymbol\n*InstID:2\n");
    // The second record gives only its InstID, so the description and the code found here can only
    // come from the first record.
    auto* pSecond = dynamic_cast<CZTSymAction*>(model.FindByID(2));
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(std::string(pSecond->GetDescription()), "First");
    EXPECT_EQ(std::string(pSecond->m_strCode), "a();");

    // The next file starts with an empty table.
    CScnEditModel next;
    // The table must be emptied both for a different model and for one that is used again, so an
    // empty text is read into the old model before either of them reads a record.
    ReadText(model, "");
    ReadText(next, "#CActivitySymbol\n*InstID:3\n");
    // Removes activities 1 and 2; otherwise the search below would find three actions in this
    // model instead of one.
    model.Clear();
    ReadText(model, "#CActivitySymbol\n*InstID:4\n");
    for (CScnEditModel* pModel : {&next, &model}) {
        const std::vector<CZTSymAction*> actions = All<CZTSymAction>(*pModel);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(std::string(actions[0]->GetDescription()), "");
        EXPECT_EQ(std::string(actions[0]->m_strCode), "");
    }
}

// The break before a "~" line becomes a single CR LF whatever carriage returns ended the line
// before: "One\r\r\n" followed by "~Two" gives "One\r\nTwo". An empty first line is kept, so the
// label may begin with a break.
TEST(OldTextTest, LabelBreaksBecomeOneCarriageReturnLineFeed)
{
    struct Case {
        const char* pszText;
        const char* pszLabel;
    };
    const Case cases[] = {
        {"*Label:\n~Line two\n", "\r\nLine two"},
        {"*Label:One\n~Two\n~Three\n", "One\r\nTwo\r\nThree"},
        {"*Label:One\r\r\n~Two\n", "One\r\nTwo"},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        ReadText(model, std::string("#CEndFailureSymbol\n*InstID:1\n") + c.pszText);
        auto* pEnd = dynamic_cast<CZTSymEndFailure*>(model.FindByID(1));
        ASSERT_NE(pEnd, nullptr);
        EXPECT_EQ(std::string(pEnd->GetLabel()), c.pszLabel) << c.pszText;
    }
}

// 65541 is 65536 + 5, so an ID cut to 16 bits would make the two activities look the same and the
// link could start at the wrong one.
TEST(OldTextTest, LinksFindTheirEndsByTheWholeInstID)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    // 5 and 65541 agree in their low 16 bits; the link names 5.
    ReadText(model, "#CActivitySymbol\n*InstID:5\n*Rect:(0,0),(0,0)\n"
                    "#CActivitySymbol\n*InstID:65541\n*Rect:(0,200),(0,0)\n"
                    "#CEndSuccessSymbol\n*InstID:7\n*Rect:(0,400),(0,0)\n"
                    "#CCtrlFloLink\n*InstID:8\n*Connection:(5,1)->(7,0)\n*Vertices:2:(0,0)-(0,0)\n");
    EXPECT_EQ(boxes.GetCount(), 0) << BoxTexts(boxes);
    auto* pLink = dynamic_cast<CZTLink*>(model.FindByID(8));
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->GetSourceSymbol(), model.FindByID(5));
}

// A link with an end that cannot be found is reported and left out, while the symbols before it
// stay. The message names the link and both ends as they were read; for "garbage" all four numbers
// are 0.
TEST(OldTextTest, ALinkToNoSymbolOrPortIsRefusedWithItsMessage)
{
    const std::string symbols = "#CStartSymbol\n*InstID:1\n#CEndSuccessSymbol\n*InstID:2\n";
    struct Case {
        const char* pszLink;
        long from, fromPort, to, toPort;
    };
    const Case cases[] = {
        {"(1,0)->(9,0)", 1, 0, 9, 0},   // no symbol 9
        {"(1,3)->(2,0)", 1, 3, 2, 0},   // the start has one port
        {"(2,0)->(1,-1)", 2, 0, 1, -1}, // no negative port
        {"garbage", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CScnEditModel model;
        ReadText(model, symbols + "#CCtrlFloLink\n*InstID:3\n*Connection:" + c.pszLink + "\n");
        char expected[512];
        // The resource string takes five numbers in this order: link ID, source, source port,
        // target, target port. They are passed as long, hence 3L, because variadic arguments are
        // not converted to what the format expects.
        std::snprintf(expected, sizeof expected, ModelString(IDS_TEXT_LINK_END_UNKNOWN).c_str(), 3L, c.from, c.fromPort,
                      c.to, c.toPort);
        EXPECT_EQ(BoxTexts(boxes), expected) << c.pszLink;
        EXPECT_TRUE(All<CZTLink>(model).empty()) << c.pszLink;
    }
}

// One mistake leads to two boxes: the second start is refused, and then the link from 2 finds no
// source. Reading continues after the first box, so the end symbol and the link record are still
// processed.
TEST(OldTextTest, ASecondStartIsRefusedAndNoLinkEndsAtIt)
{
    CMessageBoxScript boxes;
    CScnEditModel model;
    ReadText(model, "#CStartSymbol\n*InstID:1\n*Rect:(0,0),(0,0)\n"
                    "#CStartSymbol\n*InstID:2\n*Rect:(0,100),(0,0)\n"
                    "#CEndSuccessSymbol\n*InstID:3\n*Rect:(0,200),(0,0)\n"
                    "#CCtrlFloLink\n*InstID:4\n*Connection:(2,0)->(3,0)\n");
    char expectedLink[512];
    std::snprintf(expectedLink, sizeof expectedLink, ModelString(IDS_TEXT_LINK_END_UNKNOWN).c_str(), 4L, 2L, 0L, 3L,
                  0L);
    // BoxTexts joins the texts with "|" in the order the boxes appeared, so this also checks that
    // the start is reported before the link.
    EXPECT_EQ(BoxTexts(boxes), ModelString(IDS_SECOND_START) + "|" + expectedLink);
    ASSERT_EQ(All<CZTSymStart>(model).size(), 1u);
    EXPECT_EQ(All<CZTSymStart>(model)[0]->GetID(), 1u);
    EXPECT_EQ(model.FindByID(2), nullptr);
    EXPECT_TRUE(All<CZTLink>(model).empty());
}

} // namespace
