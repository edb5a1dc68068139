// The earlier generation's connector property checks beside the current
// ones (a text value may hold none of 25 characters where the current refuses
// 19; the numeric comparisons of a dependency never hold), and its template
// files: a tree outside the properties, written with its document type and
// read back validating.
#include <srvlink/qvproperty.h>
#include <srvlink/srvlink2.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/afxres.h>

#include "srvlinkres.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(EarlierProperty, ATextValueMayHoldNoneOfTheEarlierCharacters)
{
    struct Case {
        const char* value;
        int earlier;
        int current;
    };
    const Case cases[] = {
        {"plain text", 1, 1}, {"a/b", 0, 1}, {"a\\b", 0, 1}, {"a:b", 0, 1}, {"<b>", 0, 1},
        {"hi!", 0, 1},        {"a@b", 0, 0}, {"a;b", 0, 0},  {"a`b", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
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

TEST(EarlierProperty, NumericComparisonsNeverHold)
{
    struct Case {
        int op;
        const char* text;
        int current;
    };
    for (const Case& c : {Case{srvlink2::QV_OP_GT, "7", 1}, Case{srvlink2::QV_OP_LT, "3", 1},
                          Case{srvlink2::QV_OP_GE, "5", 1}, Case{srvlink2::QV_OP_LE, "5", 1}}) {
        SCOPED_TRACE(c.op);
        srvlink::QvProperty::QvDependency earlier(static_cast<srvlink::_E_QvOperation>(c.op), "5", "", 0);
        srvlink2::QvProperty::QvDependency current(static_cast<srvlink2::_E_QvOperation>(c.op), "5", "", 0);
        EXPECT_EQ(earlier.IsOpValid(c.text), 0);
        EXPECT_EQ(current.IsOpValid(c.text), c.current);
    }
    // Equality and containment hold as in the current generation.
    srvlink::QvProperty::QvDependency equal(srvlink::QV_OP_EQ, "Yes", "", 0);
    EXPECT_EQ(equal.IsOpValid("yes"), 1);
    srvlink::QvProperty::QvDependency contains(srvlink::QV_OP_CONTAINS, "bc", "", 0);
    EXPECT_EQ(contains.IsOpValid("ABCD"), 1);
    EXPECT_EQ(contains.IsOpValid(""), 0);
}

TEST(EarlierProperty, APlainPropertyIsReadOnlyAndDescribedAsWithoutAStandardEntry)
{
    srvlink::QvProperty earlier("Unlisted", "", srvlink::QV_TYPE_STRING, "");
    srvlink2::QvProperty current("Unlisted", "", srvlink2::QV_TYPE_STRING, "");
    EXPECT_EQ(earlier.IsReadOnly(), 1);
    EXPECT_EQ(current.IsReadOnly(), 0);
    EXPECT_EQ(std::string(earlier.GetDescription()),
              std::string(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION)));
    EXPECT_FALSE(earlier.GetDescription().IsEmpty());
    EXPECT_TRUE(current.GetDescription().IsEmpty());
}

// A property is built with the library's own resources current; afterwards
// the handle the caller had is current again, whichever that is (also when it
// changed since the first property of the process was built).
TEST(EarlierProperty, ConstructionGivesTheCallersResourceHandleBack)
{
    const HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(srvlink::GetSrvlinkResourceHandle());
    {
        srvlink::QvProperty first("First", "", srvlink::QV_TYPE_STRING, "", 0);
    }
    EXPECT_EQ(AfxGetResourceHandle(), srvlink::GetSrvlinkResourceHandle());
    const HINSTANCE program = srvlink2::GetSrvlinkResourceHandle();
    ASSERT_NE(program, srvlink::GetSrvlinkResourceHandle());
    AfxSetResourceHandle(program);
    {
        srvlink::QvProperty plain("Plain", "", srvlink::QV_TYPE_STRING, "");
        EXPECT_EQ(AfxGetResourceHandle(), program);
        srvlink::QvProperty listed("Listed", "", srvlink::QV_TYPE_STRING, "", 0);
        EXPECT_EQ(AfxGetResourceHandle(), program);
        EXPECT_EQ(std::string(plain.GetDescription()),
                  std::string(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION)));
    }
    AfxSetResourceHandle(before);
}

using Tree = srvlink::QvProperty::_S_LElemArray;
using Elem = srvlink::QvProperty::_S_LElem;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

srvlink::QvProperty* IntegerWith(const char* name, const std::vector<int>& values)
{
    auto* p = new srvlink::QvProperty(name, "3", srvlink::QV_TYPE_INTEGER, "agent restart");
    for (int v : values) {
        CString text;
        text.Format("%d", v);
        p->GetValidValues().Add(text);
    }
    return p;
}

std::vector<std::string> ValuesOf(srvlink::QvProperty* p)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < p->GetValidValues().GetSize(); ++i)
        out.emplace_back(p->GetValidValues()[i]);
    return out;
}

TEST(EarlierPropertyTemplate, ATreeIsWrittenOnceWithItsDocumentTypeAndReadBackValidating)
{
    const std::string path = ::testing::TempDir() + "/earlier_template.xml";
    Tree tree;
    std::vector<int> twelve, gap;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back(i);
        if (i != 4)
            gap.push_back(i);
    }
    tree.push_back(Elem{{}, IntegerWith("Port", twelve)});
    auto* mode = new srvlink::QvProperty("Mode", "", srvlink::QV_TYPE_STRING, "component restart");
    mode->GetValidValues().Add("fast");
    mode->GetValidValues().Add("safe");
    mode->SetValueLabel("Mode of work");
    mode->SetReadOnly(1);
    auto* condition = new srvlink::QvProperty::QvDependency(srvlink::QV_OP_EQ, "fast", "", 0);
    auto* dependant = new srvlink::QvProperty("Level", "5", static_cast<srvlink::_E_QvPropType>(-1), "");
    dependant->SetReadOnly(1);
    condition->m_properties.AddTail(dependant);
    mode->AddOwnedCondition(condition);
    Elem modeElem{{}, mode};
    modeElem.children.push_back(Elem{{}, IntegerWith("Level", gap)});
    tree.push_back(modeElem);

    srvlink::QvProperty writer("Writer", "", srvlink::QV_TYPE_STRING, "");
    ASSERT_EQ(writer.SaveTree(path.c_str(), tree), 1);
    ASSERT_EQ(writer.SaveTree(path.c_str(), tree), 1);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("<!DOCTYPE Properties ["), std::string::npos);
    // Each element once, though the same object saved twice.
    EXPECT_EQ(Count(text, "name=\"Port\""), 1) << text;
    EXPECT_EQ(Count(text, "name=\"Mode\""), 1);
    // A run without a gap as one range, a list with a gap value by value.
    EXPECT_EQ(Count(text, "<Value>1-12</Value>"), 1);
    EXPECT_EQ(Count(text, "<Value>"), 1 + 11 + 2);
    EXPECT_NE(text.find("valueLabel=\"Mode of work\""), std::string::npos);

    std::unique_ptr<Tree> read(srvlink::QvProperty::LoadTemplateTree(path.c_str()));
    ASSERT_NE(read, nullptr) << text;
    ASSERT_EQ(read->size(), 2u);
    srvlink::QvProperty* port = srvlink::QvProperty::FindStdProperty(*read, "Port");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetValidValues().GetSize(), 12);
    srvlink::QvProperty* readMode = srvlink::QvProperty::FindStdProperty(*read, "Mode");
    ASSERT_NE(readMode, nullptr);
    // A property without a value keeps its valid values.
    EXPECT_EQ(ValuesOf(readMode), (std::vector<std::string>{"fast", "safe"}));
    EXPECT_EQ(std::string(readMode->GetValueLabel()), "Mode of work");
    EXPECT_EQ(readMode->IsReadOnly(), 1);
    // The nested property is found under the second top-level one.
    srvlink::QvProperty* level = srvlink::QvProperty::FindStdProperty(*read, "Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ValuesOf(level).size(), 11u);
    // The dependant took the settings of the tree's property of its name.
    ASSERT_EQ(readMode->GetConditions().GetCount(), 1);
    srvlink::QvProperty::QvDependency* readCondition = readMode->GetConditions().GetHead();
    ASSERT_EQ(readCondition->m_properties.GetCount(), 1);
    srvlink::QvProperty* readDependant = readCondition->m_properties.GetHead();
    EXPECT_EQ(std::string(readDependant->GetValue()), "5");
    EXPECT_EQ(readDependant->IsReadOnly(), 1);
    EXPECT_EQ(readDependant->GetType(), srvlink::QV_TYPE_INTEGER);
    EXPECT_EQ(readDependant->GetStandardRef(), level);
    EXPECT_TRUE(srvlink::QvProperty::IsUnique(*read, port));

    Tree empty;
    EXPECT_EQ(writer.SaveTree(path.c_str(), empty), 0);
    srvlink::QvProperty::DeleteTree(*read);
    srvlink::QvProperty::DeleteTree(tree);
}

TEST(EarlierPropertyTemplate, IntegerRangesExpandAndOtherTextsStayWhole)
{
    const std::string path = ::testing::TempDir() + "/earlier_ranges.xml";
    {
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
    std::unique_ptr<Tree> read(srvlink::QvProperty::LoadTemplateTree(path.c_str()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read, "A")),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read, "B")),
              (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(ValuesOf(srvlink::QvProperty::FindStdProperty(*read, "C")), (std::vector<std::string>{"1-5"}));
    srvlink::QvProperty::DeleteTree(*read);

    // A file that cannot be parsed is not read.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n<Properties><Property>";
    EXPECT_EQ(srvlink::QvProperty::LoadTemplateTree(path.c_str()), nullptr);
}

} // namespace
