// The earlier generation's connector property beside the current one: a
// class of its own (no virtual operations, no child list, dependencies that
// name their dependants), its value checks (a text value may hold none of 25
// characters where the current refuses 19; the numeric comparisons of a
// dependency never hold), and its template files: a tree outside the
// properties, written with its document type and CR LF line ends and read
// back validating, byte for byte.
#include <srvlink/qvproperty.h>
#include <srvlink/srvlink2.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/afxres.h>
#include <afx/cfile.h>
#include <afx/msgboxscript.h>

#include "srvlinkres.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The earlier property is another class: no virtual operations, no child
// properties, no value objects, no flags the current one added.
template <class T> constexpr bool kHasChildren = requires(T& p)
{
    p.GetChildren();
};
// A requires expression is true only when everything in it compiles. A false result for the
// earlier class therefore says that at least one of the two calls is missing there, not
// necessarily both.
template <class T> constexpr bool kHasCurrentFlags = requires(T& p)
{
    p.IsEncrypted();
    p.GetPossibleValues();
};
static_assert(!std::is_same_v<srvlink::QvProperty, srvlink2::QvProperty>);
// A virtual destructor makes a class polymorphic, so the two halves contrast the same trait. The
// earlier class has no virtual function at all, while the current one can be deleted through a
// base pointer.
static_assert(!std::is_polymorphic_v<srvlink::QvProperty> && std::has_virtual_destructor_v<srvlink2::QvProperty>);
static_assert(!kHasChildren<srvlink::QvProperty> && kHasChildren<srvlink2::QvProperty>);
static_assert(!kHasCurrentFlags<srvlink::QvProperty> && kHasCurrentFlags<srvlink2::QvProperty>);
static_assert(std::is_constructible_v<srvlink::QvProperty::QvDependency, srvlink::_E_QvOperation, const char*>);

TEST(EarlierProperty, ATextValueMayHoldNoneOfTheEarlierCharacters)
{
    struct Case {
        const char* value;
        int earlier;
        int current;
    };
    // The five rows with 0 and 1 hold six characters that the current generation lets through:
    // slash, backslash, colon, both angle brackets and the exclamation mark. That is the gap
    // between 25 and 19 refused characters. The last three rows are refused by both.
    const Case cases[] = {
        {"plain text", 1, 1}, {"a/b", 0, 1}, {"a\\b", 0, 1}, {"a:b", 0, 1}, {"<b>", 0, 1},
        {"hi!", 0, 1},        {"a@b", 0, 0}, {"a;b", 0, 0},  {"a`b", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The check goes by the standard property, so each property under test needs a twin as its
        // reference; without one even a/b would pass, as the next test shows. The reference is a
        // plain pointer, and declaring the twin first makes it outlive the property that points to
        // it.
        srvlink::QvProperty earlierTwin("Name", "", srvlink::QV_TYPE_STRING, "");
        srvlink::QvProperty earlier("Name", "", srvlink::QV_TYPE_STRING, "");
        earlier.SetStandardRef(&earlierTwin);
        EXPECT_EQ(earlier.ValidateValue(c.value), c.earlier);
        srvlink2::QvProperty currentTwin("Name", "", srvlink2::QV_TYPE_STRING, "");
        srvlink2::QvProperty current("Name", "", srvlink2::QV_TYPE_STRING, "");
        current.SetStandardRef(&currentTwin);
        EXPECT_EQ(current.ValidateValue(c.value), c.current);
    }
}

// The other value checks, by the standard property's type; a type outside
// the checked ones takes every text.
TEST(EarlierProperty, ValuesAreCheckedByTheStandardPropertysType)
{
    struct Case {
        srvlink::_E_QvPropType type;
        const char* name;
        const char* value;
        int valid;
    };
    // Several rows sit at a limit: 99999999999 is beyond a 32-bit integer, 24:00 is one minute
    // past the last valid time, and 1e5 is a number but in exponent form. The literal text hh:mm
    // counts as a time, and HTTPS in capitals shows that the scheme is matched ignoring case. The
    // rows with Key and key differ in property name as well as in case, so alone they do not
    // settle which of the two decides.
    const Case cases[] = {
        {srvlink::QV_TYPE_INTEGER, "Port", "8080", 1},
        {srvlink::QV_TYPE_INTEGER, "Port", "-1", 0},
        {srvlink::QV_TYPE_INTEGER, "Port", "99999999999", 0},
        {srvlink::QV_TYPE_INTEGER, "PollFrequency", "Key", 1},
        {srvlink::QV_TYPE_INTEGER, "Port", "key", 0},
        {srvlink::QV_TYPE_DOUBLE, "Rate", "1.5", 1},
        {srvlink::QV_TYPE_DOUBLE, "Rate", "1e5", 0},
        {srvlink::QV_TYPE_TIME, "At", "23:59", 1},
        {srvlink::QV_TYPE_TIME, "At", "24:00", 0},
        {srvlink::QV_TYPE_TIME, "At", "hh:mm", 1},
        {srvlink::QV_TYPE_URL, "Home", "HTTPS://host", 1},
        {srvlink::QV_TYPE_URL, "Home", "ftp://host", 0},
        {srvlink::QV_TYPE_COMMENT, "Note", "a/b:c", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        srvlink::QvProperty standard(c.name, "", c.type, "");
        // The property's own type stays text in each row, and the row's type goes to the standard
        // property alone. The row with a/b:c depends on this: a text check would refuse the slash,
        // yet the value is valid because the standard property is a comment.
        srvlink::QvProperty p(c.name, "", srvlink::QV_TYPE_STRING, "");
        p.SetStandardRef(&standard);
        EXPECT_EQ(p.ValidateValue(c.value), c.valid);
    }
    // A required standard property takes no empty value; a property without
    // a standard one takes any.
    srvlink::QvProperty required("Name", "", srvlink::QV_TYPE_STRING, "");
    // Only the standard property is marked as required. The property p is not, so the refusal of
    // the empty value shows that the flag is read through the reference.
    required.SetRequired(1);
    srvlink::QvProperty p("Name", "", srvlink::QV_TYPE_STRING, "");
    p.SetStandardRef(&required);
    EXPECT_EQ(p.ValidateValue(""), 0);
    srvlink::QvProperty alone("Name", "", srvlink::QV_TYPE_STRING, "");
    // The text check refuses a/b as soon as there is a standard property of type text, so
    // acceptance here means that no check was made, not that one was passed.
    EXPECT_EQ(alone.ValidateValue("a/b"), 1);
}

TEST(EarlierProperty, NumericComparisonsNeverHold)
{
    struct Case {
        int op;
        const char* text;
        int current;
    };
    // Each text satisfies its comparison with 5: 7 is greater, 3 is less, and 5 is both at least
    // and at most 5. The 0 expected from the earlier generation therefore cannot come from a
    // comparison that is simply false.
    for (const Case& c : {Case{srvlink2::QV_OP_GT, "7", 1}, Case{srvlink2::QV_OP_LT, "3", 1},
                          Case{srvlink2::QV_OP_GE, "5", 1}, Case{srvlink2::QV_OP_LE, "5", 1}}) {
        SCOPED_TRACE(c.op);
        // One number is cast to each generation's enumeration, so a row relies on the operator
        // having the same number in both.
        srvlink::QvProperty::QvDependency earlier(static_cast<srvlink::_E_QvOperation>(c.op), "5");
        srvlink2::QvProperty::QvDependency current(static_cast<srvlink2::_E_QvOperation>(c.op), "5", "", 0);
        EXPECT_EQ(earlier.IsOpValid(c.text), 0);
        EXPECT_EQ(current.IsOpValid(c.text), c.current);
    }
    // Equality, inequality and containment hold as in the current generation.
    EXPECT_EQ(srvlink::QvProperty::QvDependency(srvlink::QV_OP_EQ, "Yes").IsOpValid("yes"), 1);
    // Two bars separate alternatives in the condition value. Inequality holds only for a text that
    // matches none of them: mq equals the second one when case is ignored, which gives 0, while
    // JMS equals neither and gives 1.
    srvlink::QvProperty::QvDependency either(srvlink::QV_OP_NE, "IDL||MQ");
    EXPECT_EQ(either.IsOpValid("mq"), 0);
    EXPECT_EQ(either.IsOpValid("JMS"), 1);
    // The text tested must contain the condition value, not the other way round, and case is
    // ignored: ABCD contains bc. An empty text contains nothing, so it gives 0.
    srvlink::QvProperty::QvDependency contains(srvlink::QV_OP_CONTAINS, "bc");
    EXPECT_EQ(contains.IsOpValid("ABCD"), 1);
    EXPECT_EQ(contains.IsOpValid(""), 0);
}

TEST(EarlierProperty, APlainPropertyIsReadOnlyAndDescribedAsWithoutAStandardEntry)
{
    srvlink::QvProperty earlier("Unlisted", "", srvlink::QV_TYPE_STRING, "");
    srvlink2::QvProperty current("Unlisted", "", srvlink2::QV_TYPE_STRING, "");
    EXPECT_EQ(earlier.IsReadOnly(), 1);
    EXPECT_EQ(earlier.IsMetaData(), 1);
    EXPECT_EQ(current.IsReadOnly(), 0);
    EXPECT_EQ(std::string(earlier.GetDescription()),
              std::string(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION)));
    // If the resource text could not be loaded, both sides of the comparison above would be empty
    // and still equal. This line makes sure that a real text was compared.
    EXPECT_FALSE(earlier.GetDescription().IsEmpty());
    EXPECT_TRUE(current.GetDescription().IsEmpty());
    // The read-only state of a new earlier property is just its starting value, and it can be
    // cleared afterwards. Tests further down rely on that starting value without setting it.
    earlier.SetReadOnly(false);
    EXPECT_EQ(earlier.IsReadOnly(), 0);
}

// A property is built with the library's own resources current; afterwards
// the handle the caller had is current again, whichever that is (also when it
// changed since the first property of the process was built).
TEST(EarlierProperty, ConstructionGivesTheCallersResourceHandleBack)
{
    // The resource handle is shared state that outlives the test, so the value found here is kept
    // and put back by the last line.
    const HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(srvlink::GetSrvlinkResourceHandle());
    {
        srvlink::QvProperty first("First", "", srvlink::QV_TYPE_STRING, "", 0);
    }
    EXPECT_EQ(AfxGetResourceHandle(), srvlink::GetSrvlinkResourceHandle());
    // The current library's handle merely plays the part of a calling program: it is valid and
    // differs from the earlier library's. A constructor that restored the handle remembered from
    // the first property, instead of the one in force at its own call, would fail the checks
    // below.
    const HINSTANCE program = srvlink2::GetSrvlinkResourceHandle();
    ASSERT_NE(program, srvlink::GetSrvlinkResourceHandle());
    AfxSetResourceHandle(program);
    {
        // Construction is tried without and with the fifth argument, and the handle is checked
        // after each one, so that a slip in one form is not hidden by the other.
        srvlink::QvProperty plain("Plain", "", srvlink::QV_TYPE_STRING, "");
        EXPECT_EQ(AfxGetResourceHandle(), program);
        srvlink::QvProperty listed("Listed", "", srvlink::QV_TYPE_STRING, "", 0);
        EXPECT_EQ(AfxGetResourceHandle(), program);
        // The description comes from the earlier library although another library's handle is
        // current when it is asked for.
        EXPECT_EQ(std::string(plain.GetDescription()),
                  std::string(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION)));
    }
    AfxSetResourceHandle(before);
}

// A standard file that is there but cannot be read leaves the standard list
// empty; it is not read again, nor its fault shown again, until it changes.
TEST(EarlierProperty, AStandardFileThatCannotBeReadIsToldOnce)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::path(::testing::TempDir()) / "earlier-broken-home";
    fs::create_directories(home / "bin" / "Data");
    const fs::path file = home / "bin" / "Data" / "StdConnProps.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a property looks for it. The two elements are left open, which makes the document not
    // well formed.
    std::ofstream(file, std::ios::binary) << "<?xml version=\"1.0\"?>\n<Properties><Property>";
    // HomeDirectory gives a reference to the setting itself. The old value has to be copied here,
    // because the next line overwrites it in place.
    const CString before = srvlink::HomeDirectory();
    srvlink::HomeDirectory() = home.string().c_str();
    {
        // The inner block ends the message box script and the three properties before the home
        // directory is put back and the folder removed.
        CMessageBoxScript boxes;
        srvlink::QvProperty first("Port", "", srvlink::QV_TYPE_INTEGER, "", 1);
        // The number of boxes for one failed read is left to the parser, so it is measured once
        // and used as the unit for the later checks.
        const int told = boxes.GetCount();
        EXPECT_GE(told, 1) << "the parser tells what it found";
        // This property has another name and type than the first, so its silence shows that the
        // failed read is remembered for the file and not for one property.
        srvlink::QvProperty second("Host", "", srvlink::QV_TYPE_STRING, "", 1);
        EXPECT_EQ(boxes.GetCount(), told) << "not read again";
        EXPECT_TRUE(srvlink::QvProperty::m_stdProperties.IsEmpty());
        EXPECT_EQ(first.GetStandardRef(), nullptr);
        EXPECT_EQ(std::string(first.GetDescription()),
                  std::string(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION)));
        // Changed, it is read again (and told again while it cannot be read).
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
        srvlink::QvProperty third("Host", "", srvlink::QV_TYPE_STRING, "", 1);
        // The same broken content is read a second time and gives the same number of boxes again,
        // so one box per read would make two in all.
        EXPECT_EQ(boxes.GetCount(), 2 * told);
    }
    srvlink::HomeDirectory() = before;
    // With an error code passed in, remove_all reports a failure instead of throwing, so a folder
    // that cannot be removed does not fail the test.
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

// Copying takes the settings and appends the valid values; the standard
// settings go to a target with the standard property as its reference.
TEST(EarlierProperty, CopyAndSetPropertyAppendTheValidValues)
{
    srvlink::QvProperty standard("Mode", "fast", srvlink::QV_TYPE_STRING, "agent restart");
    standard.SetRequired(1);
    standard.SetValueLabel("Mode of work");
    standard.SetDescription("How it works");
    standard.GetValidValues().Add("fast");
    srvlink::QvProperty target("Mode", "safe", srvlink::QV_TYPE_NONE, "");
    target.GetValidValues().Add("safe");
    srvlink::QvProperty::SetProperty(&target, &standard);
    // A null standard property must change nothing. Coming after the real call, it would be
    // noticed below if it cleared the reference or any of the settings.
    srvlink::QvProperty::SetProperty(&target, nullptr);
    EXPECT_EQ(target.GetType(), srvlink::QV_TYPE_STRING);
    EXPECT_EQ(std::string(target.GetUpdateMethod()), "agent restart");
    EXPECT_EQ(target.IsRequired(), 1);
    EXPECT_EQ(std::string(target.GetValueLabel()), "Mode of work");
    EXPECT_EQ(std::string(target.GetDescription()), "How it works");
    // The value belongs to the target and is not replaced by the standard property's fast. The
    // valid values are merged instead: one of its own and one appended make two.
    EXPECT_EQ(std::string(target.GetValue()), "safe");
    EXPECT_EQ(target.GetStandardRef(), &standard);
    EXPECT_EQ(target.GetValidValues().GetSize(), 2);

    srvlink::QvProperty copy("Other", "", srvlink::QV_TYPE_BOOLEAN, "");
    // Renaming first makes the two names differ: the name is now Renamed and the old name is still
    // Other. The copy then replaces the first with Mode and leaves the second alone.
    copy.SetName("Renamed");
    copy.CopyProperty(target);
    EXPECT_EQ(std::string(copy.GetName()), "Mode");
    EXPECT_EQ(std::string(copy.GetOldName()), "Other") << "the old name is not copied";
    EXPECT_EQ(std::string(copy.GetValue()), "safe");
    EXPECT_EQ(copy.GetStandardRef(), &standard);
    EXPECT_EQ(copy.IsReadOnly(), 1);
    EXPECT_EQ(copy.GetValidValues().GetSize(), 2);
}

using Tree = srvlink::QvProperty::_S_LElemArray;
using Elem = srvlink::QvProperty::_S_LElem;

// A tree that DeleteTree frees when the test ends.
struct OwnedTree {
    OwnedTree() = default;
    explicit OwnedTree(Tree* p) : tree(p) {}
    OwnedTree(const OwnedTree&) = delete;
    OwnedTree& operator=(const OwnedTree&) = delete;
    // This body runs before the members are destroyed, so the array still exists while DeleteTree
    // frees what hangs from it; the unique pointer then frees the array itself. The pointer is
    // null when a template could not be loaded, and the guard avoids dereferencing it.
    ~OwnedTree()
    {
        if (tree != nullptr)
            srvlink::QvProperty::DeleteTree(*tree);
    }
    std::unique_ptr<Tree> tree;
};

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps CR LF as two characters on Windows, which the byte for byte comparisons
    // need. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: aa is
    // found twice in aaa. The text looked for must not be empty, since that would match at each
    // position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> ValuesOf(srvlink::QvProperty* p)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < p->GetValidValues().GetSize(); ++i)
        out.emplace_back(p->GetValidValues()[i]);
    return out;
}

const std::string kTemplate = std::string(SRVLINK2_TEST_FIXTURES) + "/connector/earlier/template.xml";

// The fixture is what the writer writes: read and written again it is the
// same bytes (CR LF line ends, the document type, each element once), also
// when the same property saves it a second time.
TEST(EarlierPropertyTemplate, ATemplateReadAndWrittenIsTheSameBytes)
{
    OwnedTree read(srvlink::QvProperty::LoadAppTemplateFile(kTemplate.c_str()));
    ASSERT_NE(read.tree, nullptr);
    const std::string path = ::testing::TempDir() + "/earlier_template_roundtrip.xml";
    srvlink::QvProperty writer("Writer", "", srvlink::QV_TYPE_STRING, "");
    ASSERT_EQ(writer.Save(path.c_str(), *read.tree), 1);
    const std::string fixture = ReadFile(kTemplate);
    // An empty or unreadable fixture would have no line ends of either kind, and the next
    // comparison would pass with 0 on both sides. That comparison works because each CR LF
    // contains one LF, so a single bare LF makes the first count larger.
    ASSERT_NE(fixture.find("\r\n"), std::string::npos);
    EXPECT_EQ(Count(fixture, "\n"), Count(fixture, "\r\n")) << "every line ends in CR LF";
    EXPECT_EQ(ReadFile(path), fixture);
    // The same writer is used again on purpose: if it kept its document from the first save and
    // added to it, each property would now appear twice.
    ASSERT_EQ(writer.Save(path.c_str(), *read.tree), 1);
    EXPECT_EQ(ReadFile(path), fixture) << "a second save writes each element once";
    EXPECT_EQ(Count(ReadFile(path), "name=\"RetryCount\""), 1);
}

TEST(EarlierPropertyTemplate, ATemplateIsReadIntoATreeOutsideTheProperties)
{
    OwnedTree read(srvlink::QvProperty::LoadAppTemplateFile(kTemplate.c_str()));
    ASSERT_NE(read.tree, nullptr);
    Tree& tree = *read.tree;
    ASSERT_EQ(tree.GetSize(), 2);
    srvlink::QvProperty* retries = tree[0].property;
    ASSERT_NE(retries, nullptr);
    EXPECT_EQ(std::string(retries->GetName()), "RetryCount");
    EXPECT_EQ(retries->GetValidValues().GetSize(), 16) << "the range 0-15 spelt out";
    EXPECT_EQ(std::string(retries->GetValue()), "3");
    EXPECT_EQ(retries->IsRequired(), 1);
    EXPECT_EQ(retries->IsReadOnly(), 0);
    EXPECT_EQ(retries->GetState(), 0u) << "read, not edited";
    srvlink::QvProperty* mode = tree[1].property;
    ASSERT_EQ(tree[1].children.GetSize(), 2);
    EXPECT_TRUE(mode->GetValue().IsEmpty());
    EXPECT_EQ(ValuesOf(mode), (std::vector<std::string>{"fast", "safe"}));
    EXPECT_EQ(std::string(mode->GetValueLabel()), "Mode of work");
    EXPECT_EQ(mode->IsReadOnly(), 1);
    EXPECT_TRUE(srvlink::QvProperty::IsUnique(tree, mode));
    srvlink::QvProperty other("retrycount", "", srvlink::QV_TYPE_STRING, "");
    EXPECT_TRUE(srvlink::QvProperty::IsUnique(tree, &other)) << "names compared ignoring case";
    // Nested properties are found under the second top-level one.
    srvlink::QvProperty* level = srvlink::QvProperty::FindStdProperty(tree, "Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, tree[1].children[0].property);
    EXPECT_EQ(srvlink::QvProperty::FindStdProperty(tree, "level"), nullptr) << "names compared with case";
    // The dependants took the settings of the tree's property of their name.
    ASSERT_EQ(mode->GetDependencies().GetCount(), 1);
    // GetHead needs a list that is not empty, which is why the counts are asserted before each use
    // of it here and stop the test otherwise.
    srvlink::QvProperty::QvDependency* condition = mode->GetDependencies().GetHead();
    EXPECT_EQ(condition->m_operator, srvlink::QV_OP_EQ);
    EXPECT_EQ(std::string(condition->m_strConditionValue), "fast");
    ASSERT_EQ(condition->m_properties.GetCount(), 2);
    srvlink::QvProperty* dependant = condition->m_properties.GetHead();
    EXPECT_EQ(std::string(dependant->GetName()), "Level");
    EXPECT_EQ(std::string(dependant->GetValue()), "5");
    EXPECT_EQ(dependant->IsReadOnly(), 1);
    EXPECT_EQ(dependant->GetType(), srvlink::QV_TYPE_INTEGER);
    EXPECT_EQ(dependant->GetStandardRef(), level);
    EXPECT_EQ(dependant->IsDependant(), 1);
    EXPECT_EQ(dependant->GetOwningDependency(), condition);
    // IsChildOf answers with the owning property instead of yes or no. RetryCount is also in the
    // tree but does not own this dependant, so asking for it gives null.
    EXPECT_EQ(dependant->IsChildOf("Mode"), mode);
    EXPECT_EQ(dependant->IsChildOf("RetryCount"), nullptr);
}

// Saving a tree: valid values kept without a value, a range only for a run
// without a gap, the value label and the read-only flag written.
TEST(EarlierPropertyTemplate, ASavedTreeKeepsWhatItHolds)
{
    struct Case {
        std::vector<int> values;
        std::vector<std::string> written;
    };
    // Both ends are included, so 1 to 12 gives twelve values.
    const auto run = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i)
            v.push_back(i);
        return v;
    };
    std::vector<int> gap = run(1, 12);
    // The fourth element is the value 4. Removing it leaves 1 to 3 and 5 to 12, eleven values with
    // no run longer than eight.
    gap.erase(gap.begin() + 3);
    std::vector<int> twoRuns = run(1, 3);
    for (int v : run(10, 22))
        twoRuns.push_back(v);
    // A run is shortened by its own length, not by that of the list: twelve values in a row become
    // 1-12, while ten stay single. In the last row 1 to 3 stay single and the thirteen values from
    // 10 to 22 become a range. The limit thus lies above ten and no higher than twelve.
    const Case cases[] = {
        {run(1, 12), {"1-12"}},
        {run(1, 10), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {gap, {"1", "2", "3", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {twoRuns, {"1", "2", "3", "10-22"}},
    };
    const std::string path = ::testing::TempDir() + "/earlier_template_saved.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.front());
        OwnedTree made(new Tree);
        auto* p = new srvlink::QvProperty("Count", "", srvlink::QV_TYPE_INTEGER, "agent restart");
        for (int v : c.values) {
            CString text;
            text.Format("%d", v);
            p->GetValidValues().Add(text);
        }
        p->SetValueLabel("How many");
        // From here the tree owns the property, and DeleteTree frees it when the row ends, also
        // when an assertion leaves the test early.
        made.tree->Add(Elem(p));
        srvlink::QvProperty writer("Writer", "", srvlink::QV_TYPE_STRING, "");
        ASSERT_EQ(writer.Save(path.c_str(), *made.tree), 1);
        const std::string text = ReadFile(path);
        std::string expected;
        for (const std::string& w : c.written)
            expected += "<Value>" + w + "</Value>";
        // The whole element is looked for in one piece, which fixes the order of the values and
        // rules out extra ones. The property has no value, so the default is written as an empty
        // element and the valid values are still kept.
        EXPECT_NE(text.find("<ValidValues>" + expected + "<DefaultValue></DefaultValue></ValidValues>"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("valueLabel=\"How many\""), std::string::npos);
        // The test never sets this flag; it is the starting value of an earlier property that gets
        // written.
        EXPECT_NE(text.find("isReadOnly=\"true\""), std::string::npos);
        OwnedTree read(srvlink::QvProperty::LoadAppTemplateFile(path.c_str()));
        ASSERT_NE(read.tree, nullptr);
        srvlink::QvProperty* back = (*read.tree)[0].property;
        std::vector<std::string> values;
        for (int v : c.values)
            values.push_back(std::to_string(v));
        // The comparison is with the values put in, not with the texts written: a range such as
        // 1-12 must come back as twelve single values.
        EXPECT_EQ(ValuesOf(back), values) << "the valid values of a property without a value";
        EXPECT_EQ(std::string(back->GetValueLabel()), "How many");
        EXPECT_EQ(back->IsReadOnly(), 1);
    }
}

TEST(EarlierPropertyTemplate, IntegerRangesExpandAndOtherTextsStayWhole)
{
    const std::string path = ::testing::TempDir() + "/earlier_ranges.xml";
    {
        // The block closes the file before it is loaded. The document type is taken from the
        // library's own template class, because a template without one is refused, as the next
        // test shows.
        srvlink::CPropertyTemplateDOM dom;
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n"
            << static_cast<const char*>(dom.GetDTD())
            << "<Properties>"
               "<Property name=\"A\" isRequired=\"false\" updateMethod=\"x\"><ValidType>Integer</ValidType>"
               "<ValidValues><Value>1-5</Value><DefaultValue>2</DefaultValue></ValidValues></Property>"
               "<Property name=\"B\" isRequired=\"false\" updateMethod=\"x\"><ValidType>Integer</ValidType>"
               "<ValidValues><Value>-3</Value><DefaultValue/></ValidValues></Property>"
               "<Property name=\"C\" isRequired=\"true\" updateMethod=\"x\"><ValidType>String</ValidType>"
               "<ValidValues><Value>1-5</Value><DefaultValue>1-5</DefaultValue></ValidValues></Property>"
               "</Properties>";
    }
    OwnedTree read(srvlink::QvProperty::LoadAppTemplateFile(path.c_str()));
    ASSERT_NE(read.tree, nullptr);
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read.tree, "A")),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // A range without a lower end starts at 0, so -3 is read as 0 to 3 and not as minus three.
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read.tree, "B")),
              (std::vector<std::string>{"0", "1", "2", "3"}));
    // The property is of type text, so 1-5 is one value that happens to contain a hyphen, although
    // the same text was expanded for the integer property A.
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read.tree, "C")), (std::vector<std::string>{"1-5"}));
}

TEST(EarlierPropertyTemplate, WhatCannotBeReadOrWrittenIsRefused)
{
    const std::string path = ::testing::TempDir() + "/earlier_broken.xml";
    // Not well formed, and well formed without its document type.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n<Properties><Property>";
    EXPECT_EQ(srvlink::QvProperty::LoadAppTemplateFile(path.c_str()), nullptr);
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<Properties><Property name=\"A\" isRequired=\"false\" updateMethod=\"x\">"
           "<ValidType>String</ValidType></Property></Properties>";
    EXPECT_EQ(srvlink::QvProperty::LoadAppTemplateFile(path.c_str()), nullptr);
    EXPECT_EQ(srvlink::QvProperty::LoadAppTemplateFile((::testing::TempDir() + "/no-such.xml").c_str()), nullptr);

    srvlink::QvProperty writer("Writer", "", srvlink::QV_TYPE_STRING, "");
    Tree empty;
    // An empty tree is refused by the return value, unlike a path that cannot be opened, which
    // throws further down.
    EXPECT_EQ(writer.Save(path.c_str(), empty), 0);
    OwnedTree one(new Tree);
    // The tree needs a property in it, otherwise Save would return 0 for an empty tree and never
    // get as far as opening the file.
    one.tree->Add(Elem(new srvlink::QvProperty("A", "", srvlink::QV_TYPE_STRING, "x")));
    bool thrown = false;
    try {
        writer.Save((::testing::TempDir() + "/no-such-folder/t.xml").c_str(), *one.tree);
    } catch (CFileException* e) {
        thrown = true;
        // MFC throws its exceptions as pointers, and the handler that ends one must release it
        // with Delete, which knows whether the object was made on the heap.
        e->Delete();
    }
    EXPECT_TRUE(thrown) << "the file exception reaches the caller";
}

} // namespace
