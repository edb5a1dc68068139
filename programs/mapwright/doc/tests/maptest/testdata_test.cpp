// The test-data file (".bo", version 3.0) without a server: a fixture with a
// two-member list read and written back byte for byte, malformed files
// refused with a reason, a failing write ending the file, a value with a
// line break refused before anything is written.
#include <mapwrightdoc/busobjspecs.h>
#include <mapwrightdoc/cbodumpfile.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using mapwright::BoSpecAttr;
using mapwright::CBoDumpFile;

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it stands in the file, which the byte-for-byte comparison relies on.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever an earlier case left under the same name. The stream closes when the function
// returns, so the bytes are flushed before the loader opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The defaults describe a single string, so Attr("Sku") is enough for a text attribute. For
// another type, pass the number and the type name together, as in Attr("Qty", BOAttrType::INTEGER,
// "Integer"); nothing here derives one from the other.
BoSpecAttr Attr(const char* pszName, int nType = BOAttrType::STRING, const char* pszTypeName = "String",
                const char* pszCard = "1")
{
    BoSpecAttr attr;
    attr.m_strName = pszName;
    attr.m_nTypeNum = nType;
    attr.m_strTypeName = pszTypeName;
    attr.m_strCardinality = pszCard;
    return attr;
}

class TestDataFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(mapwright::AddBusObjSpec("OrderLine", "",
                                             {Attr("Sku"), Attr("Qty", BOAttrType::INTEGER, "Integer")}, {"Create"}));
        ASSERT_TRUE(mapwright::AddBusObjSpec("Customer", "", {Attr("Name")}, {"Create"}));
        // Lines has cardinality "n" and is read back as a container of OrderLine objects; Customer
        // has "1" and holds one object. The tests' casts and counts depend on this difference.
        ASSERT_TRUE(mapwright::AddBusObjSpec("Order", "",
                                             {Attr("Id"), Attr("Note"), Attr("Status"),
                                              Attr("Lines", BOAttrType::OBJECT, "OrderLine", "n"),
                                              Attr("Customer", BOAttrType::OBJECT, "Customer", "1")},
                                             {"Create", "Update"}));
        // A type without attributes, used to count the lines that any object needs before its
        // first attribute.
        ASSERT_TRUE(mapwright::AddBusObjSpec("Empty", "", {}, {"Create"}));
    }
    void SetUp() override
    {
        // The test's name is part of the folder, so tests run side by side in separate processes
        // do not delete each other's files.
        m_folder = fs::path(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") /
                   ("testdata-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left; the checks that a refused write created no
        // file need an empty folder.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // Records the type before answering, so refused types are recorded as well. It enters no
        // spec: it only says whether the name is in m_known, and the specs of those names are
        // already there from SetUpTestSuite. The captured this stays valid because the callback is
        // a member of the same object.
        m_register = [this](const CString& strType) {
            m_asked.insert(strType.GetString());
            return m_known.count(strType.GetString()) > 0;
        };
    }
    // GoogleTest runs this after a failed ASSERT in the test body too, so the folder goes away in
    // either case.
    void TearDown() override { fs::remove_all(m_folder); }

    CString Path(const char* pszName) const { return CString((m_folder / pszName).c_str()); }

    fs::path m_folder;
    // Keep this in step with the types entered in SetUpTestSuite. A name left out, such as
    // Invoice, is what makes the "unknown type" case fail to load.
    std::set<std::string> m_known{"Order", "OrderLine", "Customer", "Empty"};
    std::set<std::string> m_asked;
    CBoDumpFile::RegisterSpec m_register;
};

// Only read by the tests. Those that need a variant change a copy of the text in memory and write
// it to their own folder.
const fs::path kFixture = fs::path(MAPTEST_FIXTURES) / "order.bo";

TEST_F(TestDataFile, AFixtureWithATwoMemberListRoundTripsByteForByte)
{
    CString strError;
    std::unique_ptr<BusinessObject> pOrder =
        CBoDumpFile::LoadBoDumpFromFile(CString(kFixture.c_str()), m_register, strError);
    ASSERT_NE(pOrder, nullptr) << strError.GetString();
    EXPECT_TRUE(strError.IsEmpty());
    EXPECT_STREQ(pOrder->getVerb(), "Create");
    EXPECT_STREQ(pOrder->getLocale(), "en_US");
    EXPECT_STREQ(static_cast<const char*>(pOrder->getAttrValue("Id")), "4711");
    // Everything behind the first "=" is the value, UTF-8 read into the native page.
    EXPECT_STREQ(static_cast<const char*>(pOrder->getAttrValue("Note")), "Caf\xc3\xa9 & <tea> = \"hot\"");
    EXPECT_TRUE(pOrder->isBlank("Status"));
    EXPECT_EQ(pOrder->getAttrValue("Customer"), nullptr);
    // getAttrValue returns an untyped pointer, so the cast has to follow the attribute's type and
    // cardinality in the spec: text for a string, a container for an "n" object. A wrong cast
    // would compile and misread memory.
    const auto* pLines = static_cast<const BusObjContainer*>(pOrder->getAttrValue("Lines"));
    ASSERT_NE(pLines, nullptr);
    ASSERT_EQ(pLines->getObjectCount(), 2);
    EXPECT_STREQ(static_cast<const char*>(pLines->getObject(0)->getAttrValue("Sku")), "A-1");
    EXPECT_STREQ(static_cast<const char*>(pLines->getObject(1)->getAttrValue("Sku")), "B-2");
    EXPECT_TRUE(pLines->getObject(1)->isBlank("Qty"));
    // Customer is missing although the fixture has a pair of Customer tags: the pair is empty, and
    // the loader asks only about types of objects it really reads. The set also shows OrderLine
    // once for its two members.
    EXPECT_EQ(m_asked, (std::set<std::string>{"Order", "OrderLine"}));

    const CString strCopy = Path("copy.bo");
    ASSERT_TRUE(CBoDumpFile::WriteBoDumpToFile(pOrder.get(), strCopy, strError)) << strError.GetString();
    EXPECT_EQ(ReadBytes(strCopy.GetString()), ReadBytes(kFixture));
}

// Blank and ignore values both come back blank; a count of 0 or a text
// without digits reads as an empty child; an object without attributes is
// nine lines.
// A child block of another type than its attribute's is not taken: the
// attribute stays empty (a list keeps the members of its own type), and the
// object writes back to a file that reads the same.
TEST_F(TestDataFile, AChildOfAnotherTypeThanItsAttributeIsNotTaken)
{
    const std::string text = ReadBytes(kFixture);
    const std::string line = "<StartBO:OrderLine>\r\n\t\tBusinessObject = OrderLine";
    const std::string other = "<StartBO:Customer>\r\n\t\tBusinessObject = Customer";
    const struct {
        const char* pszName;
        std::string text;
        int nLines;
    } cases[] = {
        {"a customer in the list",
         [&] {
             // Turns only the first of the two list members into a Customer, because find stops at
             // the first match; one OrderLine is left, hence the expected count of 1. The start
             // and end tags must change together or the file would be malformed instead. 17 is the
             // length of the end tag being replaced. If the fixture's text changes and find fails,
             // replace throws std::out_of_range.
             std::string t = text;
             t.replace(t.find(line), line.size(), other);
             t.replace(t.find("<EndBO:OrderLine>"), 17, "<EndBO:Customer>");
             return t;
         }(),
         1},
        {"an order line as the customer",
         [&] {
             // Puts a complete OrderLine block where the empty customer stood. The list is
             // untouched, so both of its members are still expected.
             std::string t = text;
             const std::string customer = "\tCustomer = QvBlank\r\n<StartBO:Customer>\r\n<EndBO:Customer>";
             t.replace(t.find(customer), customer.size(),
                       "\tCustomer = 1\r\n<StartBO:OrderLine>\r\n\t\tBusinessObject = OrderLine\r\n"
                       "\t\tVerb = Create\r\n\r\n\t\tSku = X\r\n<EndBO:OrderLine>");
             return t;
         }(),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteBytes(Path("other.bo").GetString(), c.text);
        CString strError;
        std::unique_ptr<BusinessObject> pOrder =
            CBoDumpFile::LoadBoDumpFromFile(Path("other.bo"), m_register, strError);
        ASSERT_NE(pOrder, nullptr) << strError.GetString();
        EXPECT_EQ(pOrder->getAttrValue("Customer"), nullptr);
        const auto* pLines = static_cast<const BusObjContainer*>(pOrder->getAttrValue("Lines"));
        ASSERT_NE(pLines, nullptr);
        ASSERT_EQ(pLines->getObjectCount(), c.nLines);
        for (int i = 0; i < pLines->getObjectCount(); ++i)
            EXPECT_STREQ(pLines->getObject(i)->getName(), "OrderLine");

        std::vector<CString> lines;
        // The lines are taken from the object as loaded, without the refused child. Comparing them
        // with those of the second load, and not with the edited file, is what fits here, since
        // the refused block is never written back.
        ASSERT_TRUE(CBoDumpFile::FormatLines(pOrder.get(), lines, strError));
        ASSERT_TRUE(CBoDumpFile::WriteBoDumpToFile(pOrder.get(), Path("again.bo"), strError));
        std::unique_ptr<BusinessObject> pAgain =
            CBoDumpFile::LoadBoDumpFromFile(Path("again.bo"), m_register, strError);
        ASSERT_NE(pAgain, nullptr) << strError.GetString();
        std::vector<CString> again;
        ASSERT_TRUE(CBoDumpFile::FormatLines(pAgain.get(), again, strError));
        EXPECT_EQ(again, lines);
    }
}

TEST_F(TestDataFile, BlankIgnoreAndEmptyCountsReadBackAsBlank)
{
    BusinessObject order("Order");
    order.setVerb("Update");
    // Two different states: the blank marker is written as QvBlank, a null pointer as QvIgnore.
    // The searches below match whole entries, with the leading tab and without a line end.
    order.setAttrValue("Id", BusinessObject::getBlankValue(), BOAttrType::STRING);
    order.setAttrValue("Note", nullptr, BOAttrType::STRING);
    std::vector<CString> lines;
    CString strError;
    ASSERT_TRUE(CBoDumpFile::FormatLines(&order, lines, strError));
    EXPECT_NE(std::find(lines.begin(), lines.end(), CString("\tId = QvBlank")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), CString("\tNote = QvIgnore")), lines.end());

    BusinessObject empty("Empty");
    ASSERT_TRUE(CBoDumpFile::FormatLines(&empty, lines, strError));
    // The vector still held the order's lines, so a size of 9 also shows that FormatLines starts
    // the list anew. The number equals three header lines, the five opening lines of a block
    // (start tag, type, verb, locale, empty line) and the end tag: 3 + 5 + 1.
    EXPECT_EQ(lines.size(), 9u);

    for (const char* pszCount : {"0", "none"}) {
        std::string text = ReadBytes(kFixture);
        const std::string from = "\tLines = 2";
        // Changes the count alone. The two member blocks stay in the text behind it, and the load
        // must still succeed with Lines left null.
        text.replace(text.find(from), from.size(), std::string("\tLines = ") + pszCount);
        WriteBytes(m_folder / "count.bo", text);
        std::unique_ptr<BusinessObject> pRead = CBoDumpFile::LoadBoDumpFromFile(Path("count.bo"), m_register, strError);
        ASSERT_NE(pRead, nullptr) << pszCount;
        EXPECT_EQ(pRead->getAttrValue("Lines"), nullptr) << pszCount;
        // The rest of the object is still read: the customer section follows.
        EXPECT_STREQ(static_cast<const char*>(pRead->getAttrValue("Id")), "4711");
    }
}

TEST_F(TestDataFile, MalformedFilesAreRefusedWithAMessage)
{
    // Well-formed beginnings that the cases share, so that a case can go wrong later in the file
    // than its header or its opening lines.
    const std::string head = "<StartHeader>\r\n<Version = 3.0>\r\n<EndHeader>\r\n";
    const std::string order =
        "<StartBO:Order>\r\n\tBusinessObject = Order\r\n\tVerb = Create\r\n\tLocale = en_US\r\n\r\n";
    struct Case {
        const char* pszName;
        std::string text;
    };
    // A count of -2 is refused here, while the previous test accepts 0 as an empty child. In the
    // last case 2000000000 still fits a 32-bit int, so it is the absent members that must end the
    // read, not an overflow of the number.
    const Case cases[] = {
        {"empty", ""},
        {"no header", order + "<EndBO:Order>\r\n"},
        {"other version", "<StartHeader>\r\n<Version = 2.0>\r\n<EndHeader>\r\n" + order + "<EndBO:Order>\r\n"},
        {"no block", head},
        {"empty block", head + "<StartBO:Order>\r\n<EndBO:Order>\r\n"},
        {"type differs in case", head + "<StartBO:Order>\r\n\tBusinessObject = order\r\n\tVerb = Create\r\n"},
        {"unknown type",
         head + "<StartBO:Invoice>\r\n\tBusinessObject = Invoice\r\n\tVerb = Create\r\n\r\n<EndBO:Invoice>\r\n"},
        {"no verb", head + "<StartBO:Order>\r\n\tBusinessObject = Order\r\n"},
        {"no end tag", head + order + "\tId = 1\r\n"},
        {"negative count", head + order + "<StartChild>\r\n\tLines = -2\r\n<EndChild>\r\n<EndBO:Order>\r\n"},
        {"child into a text attribute",
         head + order +
             "<StartChild>\r\n\tId = 1\r\n<StartBO:OrderLine>\r\n\t\tBusinessObject = OrderLine\r\n"
             "\t\tVerb = Create\r\n\r\n<EndBO:OrderLine>\r\n<EndChild>\r\n<EndBO:Order>\r\n"},
        {"list without its end", head + order + "<StartChild>\r\n\tLines = 2000000000\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(m_folder / "bad.bo", c.text);
        // Fresh for each case, so a message from the case before cannot satisfy the check that
        // this one gave a reason.
        CString strError;
        EXPECT_EQ(CBoDumpFile::LoadBoDumpFromFile(Path("bad.bo"), m_register, strError), nullptr) << c.pszName;
        EXPECT_FALSE(strError.IsEmpty()) << c.pszName;
    }
    CString strError;
    EXPECT_EQ(CBoDumpFile::LoadBoDumpFromFile(Path("missing.bo"), m_register, strError), nullptr);
    EXPECT_NE(strError.Find("missing.bo"), -1) << strError.GetString();
}

TEST_F(TestDataFile, TheWriterStopsAtTheFirstFailedWriteAndAnswersFalse)
{
    BusinessObject order("Order");
    order.setVerb("Create");
    // setAttrValue takes a non-const pointer, hence the cast on a literal.
    order.setAttrValue("Id", const_cast<char*>("1"), BOAttrType::STRING);
    CString strError;
    // Every write to this device fails (no room left).
    EXPECT_FALSE(CBoDumpFile::WriteBoDumpToFile(&order, "/dev/full", strError));
    EXPECT_NE(strError.Find("/dev/full"), -1) << strError.GetString();

    EXPECT_FALSE(CBoDumpFile::WriteBoDumpToFile(&order, Path("no-such-folder/order.bo"), strError));
    EXPECT_FALSE(strError.IsEmpty());
    // A null object is refused before the file is created, as the check for null.bo shows.
    EXPECT_FALSE(CBoDumpFile::WriteBoDumpToFile(nullptr, Path("null.bo"), strError));
    EXPECT_FALSE(fs::exists(m_folder / "null.bo"));
}

TEST_F(TestDataFile, AValueHoldingALineBreakIsRefusedBeforeAnythingIsWritten)
{
    // The format holds one value per line, so either character could split a value in two on
    // reading. Both are tried alone, since a check for LF only would let the CR through.
    for (const char* pszValue : {"two\nlines", "carriage\rreturn"}) {
        BusinessObject order("Order");
        order.setVerb("Create");
        order.setAttrValue("Note", const_cast<char*>(pszValue), BOAttrType::STRING);
        const CString strPath = Path("broken.bo");
        CString strError;
        EXPECT_FALSE(CBoDumpFile::WriteBoDumpToFile(&order, strPath, strError));
        EXPECT_NE(strError.Find("Note"), -1) << strError.GetString();
        // The path must not exist even as an empty file: the values have to be checked before the
        // file is opened for writing.
        EXPECT_FALSE(fs::exists(strPath.GetString()));
    }
    // A line break deep in a list member is found as well.
    BusinessObject order("Order");
    order.setVerb("Create");
    auto* pLine = new BusinessObject("OrderLine");
    pLine->setAttrValue("Sku", const_cast<char*>("A\n1"), BOAttrType::STRING);
    // The message is expected to name Sku, the member's own attribute, and not Lines, through
    // which it was reached; the check therefore has to descend into children.
    ASSERT_TRUE(order.setAttrValue("Lines", pLine, BOAttrType::OBJECT));
    CString strError;
    EXPECT_FALSE(CBoDumpFile::WriteBoDumpToFile(&order, Path("deep.bo"), strError));
    EXPECT_NE(strError.Find("Sku"), -1) << strError.GetString();
}

} // namespace
