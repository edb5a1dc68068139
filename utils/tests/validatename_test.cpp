// Object name validation against every name rule, with the texts shown.
#include <utils/resourcedll.h>
#include <utils/utilfunc.h>
#include <utils/ztutilwinregistry.h>

#include "utilsres.h"

#include <afx/msgboxscript.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The check for emptiness matters to the rule table below, where an empty message means that the
// name passes. A missing string would silently turn a rejection case into an acceptance case.
CString Text(UINT id)
{
    CString s = DllLoadString(id);
    EXPECT_FALSE(s.IsEmpty()) << "string " << id << " missing";
    return s;
}
CString TooLong(int max)
{
    CString s;
    s.Format(Text(IDS_NAME_TOO_LONG), max);
    return s;
}
// The character goes before the name, matching the order in which the resource text takes its
// values. With char and pointer swapped, the formatting would read the wrong types.
CString BadChar(char c, const char* name)
{
    CString s;
    s.Format(Text(IDS_NAME_BAD_CHARACTER), c, name);
    return s;
}
CString Reserved(const char* name)
{
    CString s;
    s.Format(Text(IDS_NAME_RESERVED), name);
    return s;
}

using Check = std::function<int(const char*, int, CString*)>;

// Wraps a kind as a check with the same signature as the special validators, so both fit one
// table. The kind is captured by value because the returned function outlives this call, and the
// cast lets tests pass numbers outside the named kinds.
Check ByType(int type)
{
    return [type](const char* n, int show, CString* err) {
        return CUtilFunc::ValidateName(static_cast<_E_QvObjType>(type), n, show, err);
    };
}
const Check kAttribute = CUtilFunc::ValidateBOAttribute;
const Check kConnectorProperty = CUtilFunc::ValidateConnectorPropertyName;
const Check kTemplateProperty = CUtilFunc::ValidateTemplatePropertyName;
const Check kComment = CUtilFunc::ValidateComments;

// Exposes the protected rule machinery.
struct RuleProbe : CUtilFunc {
    using CUtilFunc::GetString;
    using CUtilFunc::GetValidateObject;
    using CUtilFunc::ValidateName1;
};

// Changes only the stored setting. CUtilFunc keeps the value it has read in m_nIgnoreValidation,
// so this takes effect only while that field is still -1.
void SetIgnoreValidation(int value)
{
    CZTUtilWinRegistry common;
    ASSERT_TRUE(common.WriteProfileInt("Preferences", "IgnoreNameValidation", value));
}

class ValidateNameTest : public ::testing::Test {
protected:
    // A value of -1 means that the switch has not been read yet. Resetting it before and after
    // each test, and deleting the stored preference, keeps a test that turns validation off from
    // affecting the next one.
    void SetUp() override { CUtilFunc::m_nIgnoreValidation = -1; }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "software\\Orrisant\\Common\\Preferences");
        CUtilFunc::m_nIgnoreValidation = -1;
    }
};

struct Case {
    const char* rule;
    Check check;
    std::string name;
    CString message; // empty: the name passes
};

} // namespace

TEST_F(ValidateNameTest, EveryRuleAcceptsAndRejectsWithItsText)
{
    // These pairs sit on both sides of a limit: 80 characters pass and 81 fail for names, 1024
    // pass and 1025 fail for comments.
    const std::string long80(80, 'a');
    const std::string long81(81, 'a');
    const std::string comment1024(1024, 'c');
    const std::string comment1025(1025, 'c');
    // Each row gives a rule label for the trace, the check, the name and the expected text.
    // Reserved words are compared whole and in the listed spellings only: "None" is refused, but
    // "nOne" and "NoneSuch" pass. Where a character is refused, the message names that character
    // together with the full name.
    const Case cases[] = {
        // base-object rule (business object)
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "Order_2", {}},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "none", Reserved("none")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "None", Reserved("None")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "NONE", Reserved("NONE")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "Any", Reserved("Any")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "nOne", {}},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "NoneSuch", {}},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "class", {}},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "1Order", Text(IDS_NAME_START_LETTER)},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "_Order", Text(IDS_NAME_START_LETTER)},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "Ord-er", BadChar('-', "Ord-er")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "Ord er", BadChar(' ', "Ord er")},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), long80, {}},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), long81, TooLong(80)},
        {"bo", ByType(QVOBJ_BUSINESS_OBJECT), "Caf\xC3\xA9", Text(IDS_NAME_NOT_ASCII)},
        {"connector", ByType(QVOBJ_CONNECTOR), long81, TooLong(80)},
        // template and map rules add the Java keywords
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "class", Reserved("class")},
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "strictfp", Reserved("strictfp")},
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "none", Reserved("none")},
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "Class", {}},
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "my_tpl", {}},
        {"template", ByType(QVOBJ_COLLAB_TEMPLATE), "my.tpl", BadChar('.', "my.tpl")},
        {"map", ByType(QVOBJ_MAP), "while", Reserved("while")},
        {"map", ByType(QVOBJ_MAP), "ANY", Reserved("ANY")},
        {"map", ByType(QVOBJ_MAP), "9map", Text(IDS_NAME_START_LETTER)},
        {"map", ByType(QVOBJ_MAP), "Map_1", {}},
        // server: letter or digit first, "_" and "." allowed
        {"server", ByType(QVOBJ_SERVER), "9srv.a_b", {}},
        {"server", ByType(QVOBJ_SERVER), "_srv", Text(IDS_NAME_START_LETTER_OR_DIGIT)},
        {"server", ByType(QVOBJ_SERVER), "srv-1", BadChar('-', "srv-1")},
        {"server", ByType(QVOBJ_SERVER), "none", Reserved("none")},
        // relationship: letters and digits only
        {"relationship", ByType(QVOBJ_RELATIONSHIP), "Rel2", {}},
        {"relationship", ByType(QVOBJ_RELATIONSHIP), "rel_a", BadChar('_', "rel_a")},
        {"relationship", ByType(QVOBJ_RELATIONSHIP), "2rel", Text(IDS_NAME_START_LETTER)},
        // business object attribute: only the listed characters are invalid
        {"attribute", kAttribute, "2nd attr-x", {}},
        {"attribute", kAttribute, "a[0]", BadChar('[', "a[0]")},
        {"attribute", kAttribute, "a.b", BadChar('.', "a.b")},
        {"attribute", kAttribute, "say\"hi", BadChar('"', "say\"hi")},
        {"attribute", kAttribute, "-x", Text(IDS_NAME_START_LETTER_OR_DIGIT)},
        {"attribute", kAttribute, "any", Reserved("any")},
        // connector and template properties share one rule
        {"connector property", kConnectorProperty, "Poll Freq-ms", {}},
        {"connector property", kConnectorProperty, "it's", BadChar('\'', "it's")},
        {"connector property", kConnectorProperty, "1prop", Text(IDS_NAME_START_LETTER)},
        {"template property", kTemplateProperty, "q\"x", BadChar('"', "q\"x")},
        {"template property", kTemplateProperty, "None", Reserved("None")},
        // comments: long, free text without quotes, no reserved names
        {"comment", kComment, comment1024, {}},
        {"comment", kComment, comment1025, TooLong(1024)},
        {"comment", kComment, "42 is fine, none (really).", {}},
        {"comment", kComment, "none", {}},
        {"comment", kComment, "don't", BadChar('\'', "don't")},
        {"comment", kComment, " leading blank", Text(IDS_NAME_START_LETTER_OR_DIGIT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + ": \"" + c.name + "\"");
        CMessageBoxScript boxes;
        // The seed value shows whether the error text was written. An accepted name must leave it
        // alone, so callers cannot rely on validation to clear an old message.
        CString error = "untouched";
        const int expected = c.message.IsEmpty() ? 1 : 0;
        EXPECT_EQ(expected, c.check(c.name.c_str(), 1, &error));
        if (expected == 1) {
            EXPECT_EQ(0, boxes.GetCount());
            EXPECT_EQ(CString("untouched"), error);
        } else {
            // The count has to be exactly one: validation stops at the first broken rule and does
            // not list several. The box and the error text carry the same message.
            ASSERT_EQ(1, boxes.GetCount());
            EXPECT_EQ(c.message, boxes.GetBoxes()[0].text);
            EXPECT_EQ(c.message, error);
        }
    }
}

TEST_F(ValidateNameTest, EachKindUsesItsRule)
{
    // "none" is reserved by every rule; "a_b" separates the server, base and
    // relationship rules; kinds without a rule take any name.
    struct Kind {
        // Each row holds the kind and the expected results for "none" and "a_b". Kind 22 is the
        // only one that refuses both. Kinds such as 0, 3, 13, 24 and the negative -5 accept both,
        // so an unknown number is not an error.
        int type;
        int none;
        int underscore;
    } kinds[] = {
        {0, 1, 1},  {1, 1, 1},  {2, 0, 1},  {3, 1, 1},  {6, 1, 1},  {7, 1, 1},  {13, 1, 1},
        {14, 0, 1}, {15, 0, 1}, {16, 0, 1}, {17, 0, 1}, {18, 0, 1}, {19, 0, 1}, {20, 0, 1},
        {21, 0, 1}, {22, 0, 0}, {23, 0, 1}, {24, 1, 1}, {-5, 1, 1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        EXPECT_EQ(k.none, ByType(k.type)("none", 0, nullptr));
        EXPECT_EQ(k.underscore, ByType(k.type)("a_b", 0, nullptr));
    }
}

TEST_F(ValidateNameTest, EmptyNameIsRefusedForEveryKind)
{
    // The check for emptiness does not depend on the kind having a rule: even 99 refuses an empty
    // name.
    for (int type : {2, 5, 17, 99}) {
        SCOPED_TRACE(type);
        CMessageBoxScript boxes;
        CString error;
        EXPECT_EQ(0, ByType(type)("", 1, &error));
        // A null name is treated like an empty one, and a null error pointer is allowed. The box
        // is still shown, which makes two boxes per kind; the one at index 1 below belongs to this
        // call.
        EXPECT_EQ(0, ByType(type)(nullptr, 1, nullptr));
        EXPECT_EQ(Text(IDS_NAME_EMPTY), error);
        ASSERT_EQ(2, boxes.GetCount());
        EXPECT_EQ(Text(IDS_NAME_EMPTY), boxes.GetBoxes()[1].text);
    }
}

TEST_F(ValidateNameTest, QuietValidationOnlyFillsTheErrorText)
{
    CMessageBoxScript boxes;
    CString error;
    // With the show flag at 0 the reason goes to the error text alone. When the pointer is null as
    // well, the return value is all the caller gets.
    EXPECT_EQ(0, CUtilFunc::ValidateName(QVOBJ_PROJECT, "any", 0, &error));
    EXPECT_EQ(Reserved("any"), error);
    EXPECT_EQ(0, CUtilFunc::ValidateName(QVOBJ_PROJECT, "any", 0, nullptr));
    EXPECT_EQ(0, boxes.GetCount());
}

TEST_F(ValidateNameTest, IgnoreSwitchInCommonLetsEveryNonEmptyNamePass)
{
    // This must come before the first validation, because that call reads the switch and keeps it.
    SetIgnoreValidation(1);
    CMessageBoxScript boxes;
    EXPECT_EQ(1, CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, "none", 1, nullptr));
    EXPECT_EQ(1, CUtilFunc::ValidateName(QVOBJ_RELATIONSHIP, "_bad name_", 1, nullptr));
    // 2000 characters are well over the 1024 allowed for comments, so the switch lifts the length
    // limit too.
    EXPECT_EQ(1, CUtilFunc::ValidateComments(std::string(2000, 'x').c_str(), 1, nullptr));
    EXPECT_EQ(0, boxes.GetCount());
    // Emptiness is tested regardless of the switch, and the refusal still shows its box.
    EXPECT_EQ(0, CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, "", 1, nullptr));
    EXPECT_EQ(1, boxes.GetCount());
}

TEST_F(ValidateNameTest, IgnoreSwitchIsReadOncePerProcess)
{
    SetIgnoreValidation(0);
    EXPECT_EQ(0, CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, "none", 0, nullptr));
    // The stored value is now 1, but the 0 read by the call above is still in use, so "none" stays
    // refused. Only setting the field back to -1 makes the next call read the store again.
    SetIgnoreValidation(1);
    EXPECT_EQ(0, CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, "none", 0, nullptr));
    CUtilFunc::m_nIgnoreValidation = -1;
    EXPECT_EQ(1, CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, "none", 0, nullptr));
}

TEST_F(ValidateNameTest, ReferencesResolveThroughTheRuleChain)
{
    // Reference names are matched without regard to case. An unknown name falls back to the base
    // rule instead of giving null, so a misspelt reference goes unnoticed. Comparing pointers
    // works because repeated lookups return the same rule object.
    const ValidateObject* base = RuleProbe::GetValidateObject("$BASEBASEOBJECT$");
    const ValidateObject* tpl = RuleProbe::GetValidateObject("$BaseTemplateObject$");
    const ValidateObject* map = RuleProbe::GetValidateObject("$basemapobject$");
    EXPECT_EQ(base, RuleProbe::GetValidateObject("$SOMETHINGELSE$"));
    EXPECT_NE(base, tpl);
    EXPECT_NE(tpl, map);

    // Index 3 is the list of reserved names, counting from 0 in the order of the rule entries. The
    // text comes back with its references already replaced by the words they stand for.
    const CString baseReserved = RuleProbe::GetString(base, 3);
    EXPECT_EQ(CString("any,none,Any,None,ANY,NONE"), baseReserved);
    const CString mapReserved = RuleProbe::GetString(map, 3);
    EXPECT_EQ(RuleProbe::GetString(tpl, 3), mapReserved);
    EXPECT_EQ(0, mapReserved.Find("any,none,Any,None,ANY,NONE,abstract,boolean,do,break,"));
    // "while" has five letters, so finding it first at length minus 5 means that it closes the
    // list and occurs nowhere earlier.
    EXPECT_EQ(mapReserved.GetLength() - 5, mapReserved.Find("while"));
    // The first three entries come out the same for the map rule as for the base rule; the two
    // differ in their reserved names.
    for (int key = 0; key < 3; ++key)
        EXPECT_EQ(RuleProbe::GetString(base, key), RuleProbe::GetString(map, key)) << key;
}

TEST_F(ValidateNameTest, RuleThatCannotBeAppliedRejectsTheName)
{
    // The reference lacks its closing "$", so it cannot be resolved. The name is then refused
    // rather than checked against the remaining entries.
    const ValidateObject unterminated = {{
        {"Start Character", "$BASEBASEOBJECT"},
        {"Valid Characters", "_"},
        {"Invalid Characters", ""},
        {"Reserved Names", ""},
        {"Max Len", "80"},
    }};
    // Here the reserved names are null, which is not the same as the empty text used above for
    // having none.
    const ValidateObject missingValue = {{
        {"Start Character", "A"},
        {"Valid Characters", "_"},
        {"Invalid Characters", ""},
        {"Reserved Names", nullptr},
        {"Max Len", "80"},
    }};
    CMessageBoxScript boxes;
    CString error;
    EXPECT_EQ(0, RuleProbe::ValidateName1(&unterminated, "fine_name", 1, &error));
    EXPECT_EQ(0, RuleProbe::ValidateName1(&missingValue, "fine_name", 1, &error));
    // Both refusals are silent although the show flag was 1: a rule with a broken entry gives no
    // box.
    EXPECT_EQ(0, boxes.GetCount());

    // A missing rule is treated differently from a broken one: it has a message of its own, in the
    // box and in the error text.
    EXPECT_EQ(0, RuleProbe::ValidateName1(nullptr, "fine_name", 1, &error));
    EXPECT_EQ(Text(IDS_NAME_NO_RULE), error);
    EXPECT_EQ(1, boxes.GetCount());
}
