// The dump text read line by line (the forms of a line, the null and blank
// values in any letter case) and as a tree: an object's name and verb, its
// attributes, a contained object under the attribute before it (relabelled
// with the child's name, index and verb, or its StartBO value and <null>),
// and one met before any attribute under its own object.
#include <eventwatchcore/cbodump.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using eventwatch::BODumpItem;
using eventwatch::BODumpLine;
using eventwatch::BODumpTree;

// The cases pin down where a line is split and what is stripped. Only the first separator counts,
// so "Note: a: b" keeps "a: b" as its value, and surrounding angle brackets disappear. Keywords
// are recognised in any letter case while the name keeps its spelling. The special values must
// match as a whole: "QVBLANK" is replaced, "QvBlanks" stays.
TEST(BODump, EachFormOfALineReadsItsNameValueAndKind)
{
    struct Case {
        const char* line;
        const char* name;
        const char* value;
        int kind;
    };
    const Case cases[] = {
        {"  City = Berlin", "City", "Berlin", BODumpLine::kAttribute},
        {"Note: a: b", "Note", "a: b", BODumpLine::kAttribute},
        {"BusinessObject = Order", "BusinessObject", "Order", BODumpLine::kName},
        {"verb=Create", "verb", "Create", BODumpLine::kVerb},
        {"<StartHeader>", "StartHeader", "", BODumpLine::kStartHeader},
        {"<Id = A-1>", "Id", "A-1", BODumpLine::kAttribute},
        {"StartBO: Line", "StartBO", "Line", BODumpLine::kStartBO},
        {"EndBO", "EndBO", "", BODumpLine::kEndBO},
        {"\tstartchild", "startchild", "", BODumpLine::kStartChild},
        {"Flag = qvignore", "Flag", "<null>", BODumpLine::kAttribute},
        {"Flag = QVBLANK", "Flag", "<none>", BODumpLine::kAttribute},
        {"Flag = QvBlanks", "Flag", "QvBlanks", BODumpLine::kAttribute},
        {"Text = say \"hi\"\tthere", "Text", "say \"hi\"\tthere", BODumpLine::kAttribute},
    };
    for (const Case& c : cases) {
        BODumpLine line;
        // A second line follows each case, so the test also sees where reading would continue.
        const CString text = CString(c.line) + "\r\nNext = 1";
        const int next = BODumpLine::Read(text, 0, line);
        EXPECT_EQ(std::string(line.strName), c.name) << c.line;
        EXPECT_EQ(std::string(line.strValue), c.value) << c.line;
        EXPECT_EQ(line.nKind, c.kind) << c.line;
        // If only the CR were skipped, the rest would begin with the LF and the comparison would
        // fail.
        EXPECT_EQ(std::string(text.Mid(next)), "Next = 1") << "CR LF is one line end";
    }
}

// The order holds an attribute with two contained objects and one with a single object that has no
// name, so both ways of relabelling occur in one dump. An attribute before the first StartBO is
// included as well.
TEST(BODump, TheTreeFollowsTheDumpsNesting)
{
    const CString dump = "Header = x\n"
                         "StartBO: Order\n"
                         "BusinessObject = Order\n"
                         "Verb = Create\n"
                         "Id = A-1\n"
                         "Lines = 2\n"
                         "StartChild\n"
                         "StartBO: Lines\n"
                         "BusinessObject = OrderLine\n"
                         "Verb = Update\n"
                         "Part = Bolt\n"
                         "EndBO\n"
                         "StartBO: Lines\n"
                         "BusinessObject = OrderLine\n"
                         "Verb = Create\n"
                         "Part = Nut\n"
                         "EndBO\n"
                         "EndChild\n"
                         "Customer = 1\n"
                         "StartBO: Customer\n"
                         "Name = Smith\n"
                         "EndBO\n"
                         "EndBO\n";
    const BODumpTree tree = BODumpTree::Parse(dump);
    EXPECT_EQ(std::string(tree.strName), "Order");
    EXPECT_EQ(std::string(tree.strVerb), "Create");
    // The BusinessObject and Verb lines fill the tree's name and verb and do not become items. The
    // size is asserted, not just expected, because the indexing below relies on it.
    ASSERT_EQ(tree.items.size(), 4u) << "the header attribute, then the order's three";
    EXPECT_EQ(std::string(tree.items[0].strLabel), "Header");
    EXPECT_EQ(std::string(tree.items[1].strLabel), "Id");
    EXPECT_EQ(std::string(tree.items[1].strValue), "A-1");
    const BODumpItem& lines = tree.items[2];
    // The attribute was "Lines" with the value 2. Its label now shows the name and verb of the
    // second object, whose index is 1 because counting starts at 0.
    EXPECT_EQ(std::string(lines.strLabel), "OrderLine[1].Create") << "the last child's label";
    ASSERT_EQ(lines.children.size(), 2u);
    // The contained object itself keeps its StartBO value as label, while its BusinessObject name
    // went to the attribute above.
    EXPECT_EQ(std::string(lines.children[0].strLabel), "Lines");
    ASSERT_EQ(lines.children[0].children.size(), 1u);
    EXPECT_EQ(std::string(lines.children[0].children[0].strLabel), "Part");
    // The first object holds Bolt and the second Nut, so this shows that their attributes were not
    // mixed.
    EXPECT_EQ(std::string(lines.children[1].children[0].strValue), "Nut");
    const BODumpItem& customer = tree.items[3];
    EXPECT_EQ(std::string(customer.strLabel), "Customer") << "a child without a name: its StartBO value";
    // The attribute's own value 1 has given way to the marker.
    EXPECT_EQ(std::string(customer.strValue), "<null>");
    ASSERT_EQ(customer.children.size(), 1u);
    // Two steps down: from the attribute to the contained object, then to that object's attribute.
    EXPECT_EQ(std::string(customer.children[0].children[0].strValue), "Smith");
}

// When Note starts, Order has seen only its BusinessObject line, which is no attribute, so there
// is no item to attach Note to and it becomes an item of its own. The EndBO after it returns to
// Order, which then receives Id.
TEST(BODump, AChildBeforeAnyAttributeHangsUnderItsOwnObject)
{
    const CString dump = "StartBO: Order\nBusinessObject = Order\nStartBO: Note\nText = hi\nEndBO\nId = 7\nEndBO\n"
                         "After = root\n";
    const BODumpTree tree = BODumpTree::Parse(dump);
    ASSERT_EQ(tree.items.size(), 3u);
    EXPECT_EQ(std::string(tree.items[0].strLabel), "Note");
    ASSERT_EQ(tree.items[0].children.size(), 1u);
    EXPECT_EQ(std::string(tree.items[1].strLabel), "Id");
    // A line after the outermost EndBO is still kept, as a further item at the top.
    EXPECT_EQ(std::string(tree.items[2].strLabel), "After");

    // No object at all: the attribute lines alone, no name or verb.
    const BODumpTree plain = BODumpTree::Parse("A = 1\nB = 2");
    // Without a StartBO there is nothing to take a name from, yet both attributes are kept.
    EXPECT_TRUE(plain.strName.IsEmpty());
    EXPECT_EQ(plain.items.size(), 2u);
}

} // namespace
