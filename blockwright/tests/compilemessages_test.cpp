// Compile results: the parsed message list and the display lines of the
// output window, over a table of compile-result texts.
#include <blockwright/ccompilemessages.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blockwright;

std::vector<std::string> Lines(const CString& xml, bool bJavaErrorsOnly, bool bSummary, bool* pSuccess = nullptr)
{
    CStringArray lines;
    lines.Add("left over");
    const bool bSuccess = CCompileMessages::GetCompileMessages(xml, lines, bJavaErrorsOnly, bSummary);
    if (pSuccess != nullptr)
        *pSuccess = bSuccess;
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(lines[i].GetString());
    return out;
}

TEST(CompileMessagesTest, DisplayLines)
{
    using V = std::vector<std::string>;
    const struct {
        const char* xml;
        bool success;
        V lines;
    } cases[] = {
        {"", false, V{}},
        {"<result success='true", false, V{}},
        {"<r name='M' success='true'/>", true, V{"Compilation successful."}},
        {"<r success='TRUE'/>", false, V{"Compile failed."}},
        {"<r success='1'/>", false, V{"Compile failed."}},
        {"<r success='false'><message msgType='error' relativeLineNum='4' label='Op1'>x is undefined</message></r>",
         false, V{"Compile Error: Op1: line 4, x is undefined", "Compile failed."}},
        {"<r success='false'><message msgType='error' label='Op1'>boom</message></r>", false,
         V{"An internal error occurred during compilation.  [Detail: boom]", "Compile failed."}},
        {"<r success='true'><message msgType='Error' relativeLineNum='2' label='L'>odd</message></r>", true,
         V{"Compile message: L: line 2, odd", "Compilation successful."}},
        {"<r success='true'><message msgType='warning' found='JavaCompile' relativeLineNum='1'>dropped</message>"
         "<message msgType='warning' found='JavaGeneration' relativeLineNum='2'>kept</message>"
         "<message msgType='error' found='JavaCompile' relativeLineNum='3'>error kept</message>"
         "<message msgType='info' relativeLineNum='4'>info kept</message></r>",
         true,
         V{"Compile Warning: : line 2, kept", "Compile Error: : line 3, error kept",
           "Compile Info: : line 4, info kept", "Compilation successful."}},
        {"<r success='true'><message relativeLineNum='7x' label='A'><!-- note -->first<b/>second</message>"
         "<group><inner><message msgType='info' relativeLineNum='abc'>deep</message></inner></group>"
         "<message msgType='info' relativeLineNum='9'>last</message></r>",
         true,
         V{"Compile message: A: line 7, first", "Compile Info: : line 0, deep", "Compile Info: : line 9, last",
           "Compilation successful."}},
    };
    for (const auto& c : cases) {
        bool bSuccess = !c.success;
        EXPECT_EQ(Lines(c.xml, true, true, &bSuccess), c.lines) << c.xml;
        EXPECT_EQ(bSuccess, c.success) << c.xml;
    }
}

TEST(CompileMessagesTest, WithoutFlagsEveryMessageAndNoSummary)
{
    const char* xml =
        "<r success='true'><message msgType='warning' found='JavaCompile' relativeLineNum='1'>w</message></r>";
    EXPECT_EQ(Lines(xml, false, false), std::vector<std::string>{"Compile Warning: : line 1, w"});
}

TEST(CompileMessagesTest, ParsedListKeepsEveryField)
{
    CCompileMessages* pRaw = reinterpret_cast<CCompileMessages*>(1);
    EXPECT_FALSE(CCompileMessages::GetCompileMessages("<broken", &pRaw));
    EXPECT_EQ(pRaw, nullptr);

    const CString xml = "<compile name='OrderToInvoice' success='false'>"
                        "<message msgType='error' found='JavaCompile' absoluteLineNum='120' relativeLineNum='4' "
                        "label='Order.Id' UniqID='0' internal='true'>cannot find symbol</message>"
                        "<message>plain</message></compile>";
    EXPECT_FALSE(CCompileMessages::GetCompileMessages(xml, &pRaw));
    ASSERT_NE(pRaw, nullptr);
    const std::unique_ptr<CCompileMessages> list(pRaw);
    EXPECT_EQ(list->GetName(), "OrderToInvoice");
    EXPECT_FALSE(list->IsCompileSuccess());
    ASSERT_EQ(list->GetMessages()->GetSize(), 2);
    const CCompileMsg first = list->GetMessages()->GetAt(0);
    EXPECT_EQ(first.GetMsgType(), CCompileMsg::MSG_ERROR);
    EXPECT_EQ(first.GetFoundAt(), CCompileMsg::FOUND_JAVA_COMPILE);
    EXPECT_EQ(first.GetAbsLineNum(), 120);
    EXPECT_EQ(first.GetRelLineNum(), 4);
    EXPECT_EQ(first.GetLabel(), "Order.Id");
    EXPECT_TRUE(first.HasUniqID());
    EXPECT_EQ(first.GetUniqID(), 0);
    EXPECT_TRUE(first.IsInternal());
    EXPECT_TRUE(first.IsError());
    const CCompileMsg second = list->GetMessages()->GetAt(1);
    EXPECT_EQ(second.GetMsgType(), CCompileMsg::MSG_UNKNOWN);
    EXPECT_FALSE(second.HasUniqID());
    EXPECT_EQ(second.GetAbsLineNum(), -1);
    EXPECT_EQ(second.GetMessage(), "plain");
    EXPECT_FALSE(second.IsInternal());
}

} // namespace
