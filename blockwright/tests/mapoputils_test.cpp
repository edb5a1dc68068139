// The map operation conversion: the exact code unit per operation kind with
// identifiers that continue across calls, the custom operation's starting
// activity, the port fragments, and the probe fragment.
#include <blockwright/cgenfragmentutils.h>
#include <blockwright/cmapoputils.h>
#include <blockwright/csessionprofile.h>

#include <utils/operation.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace blockwright;

const std::string kNs = "urn:blockwright:codeunit";

// The counter's next number (drawing one identifier moves it on by one).
int NextNumber()
{
    return std::atoi(CMapOpUtils::NextElementId().Mid(3)) + 1;
}

// Replaces each "@k@" by "ae_" plus (base + k), and "NS" by the namespace.
std::string Expand(std::string text, int base)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
        const std::size_t end = text.find('@', at + 1);
        const int k = std::stoi(text.substr(at + 1, end - at - 1));
        text.replace(at, end - at + 1, "ae_" + std::to_string(base + k));
    }
    for (std::size_t at = text.find("NS"); at != std::string::npos; at = text.find("NS", at + 1))
        text.replace(at, 2, kNs);
    return text;
}

COperationBase::BOAttrPath Path(const char* path, const char* type, bool bBusObj = false, bool bMultiple = false,
                                bool bVerb = false, bool bTempVar = false)
{
    COperationBase::BOAttrPath p;
    p.m_strPath = path;
    p.m_strAttrType = type;
    p.m_bBusObj = bBusObj;
    p.m_bMultiple = bMultiple;
    p.m_bVerb = bVerb;
    p.m_bTempVar = bTempVar;
    return p;
}

std::string Value(const char* bo, const char* attr, const char* type, const char* flags = "false|false|false|false")
{
    std::string f = flags;
    std::string v[4];
    for (int i = 0, start = 0; i < 4; ++i) {
        const std::size_t bar = f.find('|', start);
        v[i] = f.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = static_cast<int>(bar + 1);
    }
    return std::string("<snp:value><BOAttr><BusObjName>") + bo + "</BusObjName><AttrPath>" + attr +
           "</AttrPath><AttrType>" + type + "</AttrType><IsBO>" + v[0] + "</IsBO><IsVerb>" + v[1] +
           "</IsVerb><IsMultiCard>" + v[2] + "</IsMultiCard><IsTempVar>" + v[3] + "</IsTempVar></BOAttr></snp:value>";
}

const std::string kFrom = "<snp:with-param snp:id=\"@2@\" snp:name=\"fromAttr\" snp:type=\"BusObjAttr\">" +
                          Value("Order", "Id", "String") + "</snp:with-param>";

std::string Head(const char* block)
{
    return std::string("<snp:codeUnit xmlns:snp=\"NS\" snp:id=\"@0@\"><snp:call-template snp:id=\"@1@\" "
                       "snp:isError=\"false\" snp:type=\"") +
           block + "\">";
}

std::string To(int k)
{
    return "<snp:with-param snp:id=\"@" + std::to_string(k) + "@\" snp:name=\"toAttr\" snp:type=\"BusObjAttr\">" +
           Value("Invoice", "Number", "String") + "</snp:with-param>";
}

const std::string kTail = "</snp:call-template></snp:codeUnit>";

std::string Param(int k, const char* name, const char* type, const std::string& values)
{
    return "<snp:with-param snp:id=\"@" + std::to_string(k) + "@\" snp:name=\"" + name + "\" snp:type=\"" + type +
           "\">" + values + "</snp:with-param>";
}

std::string StrValue(const char* text)
{
    return std::string("<snp:value>") + text + "</snp:value>";
}

template <class Op> std::unique_ptr<Op> MakeOp(bool bWithSource = true)
{
    auto op = std::make_unique<Op>();
    op->m_bAutoUpgrade = true;
    if (bWithSource)
        op->m_sources.Add(Path("Order.Id", "String"));
    op->m_destination = Path("Invoice.Number", "String");
    return op;
}

TEST(MapOpUtilsTest, EachKindGivesItsExactCodeUnit)
{
    auto copy = MakeOp<COperationCopy>();
    auto bare = MakeOp<COperationCopy>(false);
    auto join = MakeOp<COperationJoin>();
    join->m_delimiters.Add(",");
    join->m_delimiters.Add("<&>");
    auto emptyJoin = MakeOp<COperationJoin>();
    auto split = MakeOp<COperationSplit>();
    split->m_nSplitIndex = 0;
    split->m_strSeparator = "-";
    auto set = MakeOp<COperationSetValue>();
    set->m_strValue = "a<b & \"c\"";
    set->m_bValueIsString = true;
    auto sub = MakeOp<COperationSubMap>();
    sub->m_strSubMapName = "Lines";
    sub->m_strSubMapCond = "x > 1";
    auto identity = MakeOp<COperationIdentity>();
    identity->m_strRelationshipName = "CustRel";
    identity->m_strParticipantName = "SAP";

    const struct {
        const COperationBase* op;
        std::string expected;
        int used;
    } cases[] = {
        {copy.get(), Head("Translator/Map/Move") + kFrom + To(3) + kTail, 4},
        {bare.get(), Head("Translator/Map/Move") + To(2) + kTail, 3},
        {join.get(),
         Head("Translator/Map/Join") + kFrom + To(3) +
             Param(4, "delimiter", "String", StrValue(",") + StrValue("&lt;&amp;&gt;")) + kTail,
         5},
        {emptyJoin.get(),
         Head("Translator/Map/Join") + kFrom + To(3) +
             "<snp:with-param snp:id=\"@4@\" snp:name=\"delimiter\" snp:type=\"String\"/>" + kTail,
         5},
        {split.get(),
         Head("Translator/Map/Split") + kFrom + To(3) + Param(4, "splitIndex", "int", StrValue("0")) +
             Param(5, "separator", "String", StrValue("-")) + kTail,
         6},
        {set.get(),
         Head("Translator/Map/SetValue") + kFrom + To(3) + Param(4, "value", "String", StrValue("a&lt;b &amp; \"c\"")) +
             Param(5, "valueIsString", "boolean", StrValue("true")) + kTail,
         6},
        {sub.get(),
         Head("Translator/Map/Submap") + kFrom + To(3) + Param(4, "SubmapName", "String", StrValue("Lines")) +
             Param(5, "condition", "String", StrValue("x &gt; 1")) + kTail,
         6},
        {identity.get(),
         Head("Translator/Map/Identity") + kFrom + To(3) + Param(4, "relationship", "String", StrValue("CustRel")) +
             Param(5, "participant", "String", StrValue("SAP")) +
             Param(6, "isAppSpecToGen", "boolean", StrValue("false")) + kTail,
         7},
    };
    // Each conversion continues the numbering where the one before stopped.
    const int first = NextNumber();
    int base = first;
    for (const auto& c : cases) {
        CString code;
        ASSERT_TRUE(CMapOpUtils::SerializeMapOperationCode(c.op, code));
        EXPECT_EQ(std::string(code.GetString()), Expand(c.expected, base)) << c.expected;
        base += c.used;
    }
    EXPECT_EQ(NextNumber(), base + 1);
}

TEST(MapOpUtilsTest, StoredCodeWithoutUpgradeOrForCustom)
{
    CString code = "old";
    EXPECT_FALSE(CMapOpUtils::SerializeMapOperationCode(nullptr, code));
    EXPECT_EQ(code, "");

    auto copy = MakeOp<COperationCopy>();
    copy->m_bAutoUpgrade = false;
    copy->m_strReferencedCode = "<kept/>";
    EXPECT_TRUE(CMapOpUtils::SerializeMapOperationCode(copy.get(), code));
    EXPECT_EQ(code, "<kept/>");

    auto custom = MakeOp<COperationCustom>();
    custom->m_strReferencedCode = "class X {}";
    EXPECT_TRUE(CMapOpUtils::SerializeMapOperationCode(custom.get(), code));
    EXPECT_EQ(code, "class X {}");
}

// A kind the conversion does not know, even when derived from a known one.
struct COperationCopyVariant : COperationCopy {};

TEST(MapOpUtilsTest, UnknownKindEmptiesTheCode)
{
    COperationCopyVariant variant;
    variant.m_bAutoUpgrade = true;
    variant.m_strReferencedCode = "<kept/>";
    CString code = "old";
    EXPECT_FALSE(CMapOpUtils::SerializeMapOperationCode(&variant, code));
    EXPECT_EQ(code, "");
}

TEST(MapOpUtilsTest, CustomStartingActivityHasPortsPerPath)
{
    COperationCustom custom;
    custom.m_sources.Add(Path("Order.Lines", "OrderLine", true, true));
    custom.m_sources.Add(Path("count", "Integer", false, false, false, true));
    custom.m_destination = Path("Invoice.Create", "String", false, false, true);
    COperationBase* pOperation = &custom;
    const int base = NextNumber();
    ASSERT_TRUE(CMapOpUtils::GenerateCustomCode(&pOperation));
    const std::string in1 =
        "<snp:port snp:attrType=\"OrderLine\" snp:id=\"@1@\" snp:isPerm=\"true\" snp:name=\"Order.Lines\" "
        "snp:role=\"in\" snp:type=\"BusObj[]\"><snp:initialize xmlns:snp=\"NS\"><snp:call-template "
        "snp:id=\"@2@\" snp:isError=\"false\" snp:type=\"Translator/Map/Utils/ExtractPathValue\"><snp:with-param "
        "snp:id=\"@3@\" snp:name=\"FromAttribute\" snp:type=\"BusObj[]\">" +
        Value("Order", "Lines", "OrderLine", "true|false|true|false") +
        "</snp:with-param><snp:with-param snp:id=\"@4@\" snp:name=\"ExtractedValue\" snp:ref-var=\"@1@\" "
        "snp:type=\"BusObj[]\"/></snp:call-template></snp:initialize></snp:port>";
    const std::string in2 =
        "<snp:port snp:attrType=\"Integer\" snp:id=\"@5@\" snp:isPerm=\"true\" snp:name=\"count\" "
        "snp:role=\"in\" snp:type=\"Integer\"><snp:initialize xmlns:snp=\"NS\"><snp:call-template snp:id=\"@6@\" "
        "snp:isError=\"false\" snp:type=\"Translator/Map/Utils/ExtractPathValue\"><snp:with-param snp:id=\"@7@\" "
        "snp:name=\"FromAttribute\" snp:type=\"Integer\">" +
        Value("count", "", "Integer", "false|false|false|true") +
        "</snp:with-param><snp:with-param snp:id=\"@8@\" snp:name=\"ExtractedValue\" snp:ref-var=\"@5@\" "
        "snp:type=\"Integer\"/></snp:call-template></snp:initialize></snp:port>";
    const std::string out =
        "<snp:port snp:attrType=\"(Verb)\" snp:id=\"@9@\" snp:isPerm=\"true\" snp:name=\"Invoice.Create\" "
        "snp:role=\"out\" snp:type=\"String\"><snp:finalize xmlns:snp=\"NS\"><snp:call-template snp:id=\"@10@\" "
        "snp:isError=\"false\" snp:type=\"Translator/Map/Utils/AssignPathValue\"><snp:with-param snp:id=\"@11@\" "
        "snp:name=\"ToAttribute\" snp:type=\"String\">" +
        Value("Invoice", "Create", "String", "false|true|false|false") +
        "</snp:with-param><snp:with-param snp:id=\"@12@\" snp:name=\"FromValue\" snp:ref-var=\"@9@\" "
        "snp:type=\"String\"/></snp:call-template></snp:finalize></snp:port>";
    EXPECT_EQ(std::string(custom.m_strReferencedCode.GetString()),
              Expand("<snp:codeUnit xmlns:snp=\"NS\" snp:id=\"@0@\">" + in1 + in2 + out + "</snp:codeUnit>", base));
    COperationBase* pNull = nullptr;
    EXPECT_FALSE(CMapOpUtils::GenerateCustomCode(&pNull));
}

TEST(MapOpUtilsTest, PathFragmentsFollowTheHost)
{
    const COperationBase::BOAttrPath path = Path("Order.Total", "Double");
    for (const UINT host : {CSessionProfile::HOST_MAPWRIGHT, CSessionProfile::HOST_FLOWWRIGHT}) {
        CSessionProfile profile(host);
        SetSessionProfile(&profile);
        CString init;
        CString final;
        const int base = NextNumber();
        CMapOpUtils::MakePathVariableFragments("_12", path, init, final);
        SetSessionProfile(nullptr);
        EXPECT_EQ(std::string(init.GetString()),
                  Expand("<snp:initialize xmlns:snp=\"NS\"><snp:call-template snp:id=\"@0@\" "
                         "snp:isError=\"false\" snp:type=\"Translator/Map/Utils/ExtractPathValue\"><snp:with-param "
                         "snp:id=\"@1@\" snp:name=\"FromAttribute\" snp:type=\"Double\">" +
                             Value("Order", "Total", "Double") +
                             "</snp:with-param><snp:with-param snp:id=\"@2@\" snp:name=\"ExtractedValue\" "
                             "snp:ref-var=\"_12\" snp:type=\"Double\"/></snp:call-template></snp:initialize>",
                         base));
        const char* assign = host == CSessionProfile::HOST_FLOWWRIGHT ? "Translator/Map/Utils/AssignPathValueSimple"
                                                                      : "Translator/Map/Utils/AssignPathValue";
        EXPECT_EQ(std::string(final.GetString()),
                  Expand(std::string("<snp:finalize xmlns:snp=\"NS\"><snp:call-template snp:id=\"@3@\" "
                                     "snp:isError=\"false\" snp:type=\"") +
                             assign +
                             "\"><snp:with-param snp:id=\"@4@\" snp:name=\"ToAttribute\" "
                             "snp:type=\"Double\">" +
                             Value("Order", "Total", "Double") +
                             "</snp:with-param><snp:with-param snp:id=\"@5@\" snp:name=\"FromValue\" "
                             "snp:ref-var=\"_12\" snp:type=\"Double\"/></snp:call-template></snp:finalize>",
                         base));
    }
}

TEST(MapOpUtilsTest, ValueFragmentsAreByteExactAndEscaped)
{
    const struct {
        const char* value;
        const char* type;
        const char* port;
        const char* valueText;
        const char* typeText;
        const char* portText;
    } cases[] = {
        {"42", "int", "_3", "42", "int", "_3"},
        {"a<b & \"c\"", "String", "_4", "a&lt;b &amp; \"c\"", "String", "_4"},
        {"x", "Map<\"K\">", "_5&", "x", "Map&lt;&quot;K&quot;&gt;", "_5&amp;"},
    };
    for (const auto& c : cases) {
        CString init;
        CString final;
        const int base = NextNumber();
        CMapOpUtils::MakeValueFragments(c.port, c.value, c.type, init, final);
        const std::string t = c.typeText;
        const std::string v = c.valueText;
        const std::string p = c.portText;
        EXPECT_EQ(std::string(init.GetString()),
                  Expand("<snp:initialize xmlns:snp=\"NS\">\t<snp:call-template snp:id=\"@2@\" snp:isError=\"false\" "
                         "snp:type=\"Translator/Map/Utils/AssignmentSimple\">\t\t<snp:with-param snp:id=\"@1@\" "
                         "snp:name=\"FromValue\" snp:type=\"" +
                             t + "\">\t\t\t<snp:value>" + v +
                             "</snp:value>\t\t</snp:with-param>\t\t<snp:with-param snp:id=\"@0@\" snp:name=\"ToValue\" "
                             "snp:ref-var=\"" +
                             p + "\" snp:type=\"" + t + "\"/>\t</snp:call-template></snp:initialize>",
                         base));
        EXPECT_EQ(std::string(final.GetString()),
                  Expand("<snp:finalize xmlns:snp=\"NS\">\t<snp:call-template snp:id=\"@5@\" snp:isError=\"false\" "
                         "snp:type=\"Translator/Map/Utils/AssignmentSimple\">\t\t<snp:with-param snp:id=\"@4@\" "
                         "snp:name=\"FromValue\" snp:ref-var=\"" +
                             p + "\" snp:type=\"" + t +
                             "\"/>\t\t<snp:with-param snp:id=\"@3@\" snp:name=\"ToValue\" "
                             "snp:type=\"" +
                             t + "\">\t\t\t<snp:value>" + v +
                             "</snp:value>\t\t</snp:with-param>\t</snp:call-template></snp:finalize>",
                         base));
    }
}

TEST(GenFragmentTest, ProbeFragmentIsByteExact)
{
    const std::string head = "<snp:codeUnit snp:id=\"_0\" xmlns:snp=\"" + kNs +
                             "\">\t<snp:call-template snp:type=\"Translator/CollabTemplate/BOProbe\" snp:id=\"_1\">"
                             "\t\t<snp:with-param snp:name=\"probeName\" snp:type=\"String\" snp:id=\"_2\">"
                             "\t\t\t<snp:value>";
    const std::string middle = "</snp:value>\t\t</snp:with-param>\t\t<snp:with-param snp:name=\"probeAttrs\" "
                               "snp:type=\"BOProbeAttr\" snp:id=\"_3\">\t\t\t";
    const std::string tail = "\t\t</snp:with-param>\t</snp:call-template></snp:codeUnit>";
    auto entry = [](const char* bo, const char* path) {
        return std::string("\t\t\t<snp:value>\t\t\t\t<Attr>\t\t\t\t\t<BusObjName>") + bo +
               "</BusObjName>\t\t\t\t\t<AttrPath>" + path + "</AttrPath>\t\t\t\t</Attr>\t\t\t</snp:value>";
    };

    const int before = NextNumber();
    CStringArray none;
    CString fragment;
    EXPECT_TRUE(CGenFragmentUtils::GetBoProbeFragment("P1", none, fragment));
    EXPECT_EQ(std::string(fragment.GetString()), head + "P1" + middle + "\t\t\t<snp:value/>" + tail);

    CStringArray attrs;
    attrs.Add("Order.Lines.Qty");
    attrs.Add("Customer");
    attrs.Add("A&B.<x>");
    EXPECT_TRUE(CGenFragmentUtils::GetBoProbeFragment("Probe \"<1>\"", attrs, fragment));
    EXPECT_EQ(std::string(fragment.GetString()), head + "Probe \"&lt;1&gt;\"" + middle + entry("Order", "Lines.Qty") +
                                                     entry("Customer", "") + entry("A&amp;B", "&lt;x&gt;") + tail);
    // The probe's identifiers are fixed; the conversion's counter is untouched.
    EXPECT_EQ(NextNumber(), before + 1);
}

} // namespace
