// The message catalogue and its Messages section.
#include "xmltestenv.h"

#include <utils/usermsg.h>

#include <win/locale.h>

#include <xercesc/dom/DOM.hpp>

using namespace xmltest;

namespace {

TEST(UserMsg, ConstructionCopyAndAssignment)
{
    CUserMsg empty;
    EXPECT_EQ(empty.GetMsgKey(), -1);
    CUserMsg msg(3, "body", "comment");
    CUserMsg copy(msg);
    EXPECT_EQ(copy.GetMsgKey(), 3);
    const CUserMsg& same = copy;
    copy = same;
    EXPECT_EQ(std::string(copy.GetMsgBody()), "body");
    empty = msg;
    EXPECT_EQ(std::string(empty.GetMsgComment()), "comment");
    CUserMsgs msgs;
    EXPECT_FALSE(msgs.GetMsgLocale().IsEmpty());
    EXPECT_EQ(msgs.GetMsgLocale().Find('_'), 2);
    EXPECT_EQ(std::string(msgs.GetCommonComment()), "");
}

TEST(UserMsg, SectionWritesAndReadsEveryMessageInOrder)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><Messages><Old/></Messages></Root>"));
    CUserMsgs msgs;
    msgs.SetMsgLocale("fr_FR");
    msgs.SetCommonComment("all");
    for (int i = 0; i < 3; ++i) {
        CUserMsg msg(i * 10, i == 1 ? "two\r\nlines" : "text", i == 2 ? "" : "why");
        msgs.Add(msg);
    }
    DOM_Element messages = doc.SetMessages(doc.Root(), msgs);
    ASSERT_NE(messages, nullptr);
    int n = 0;
    char* pszText = PrintDOMTree(*messages, n);
    EXPECT_EQ(std::string(pszText),
              "<Messages><CommonMessages>all</CommonMessages><SpecificMessages locale=\"fr_FR\">"
              "<Msg msg_key=\"0\"><MsgBody>text</MsgBody><MsgExpl>why</MsgExpl></Msg>"
              "<Msg msg_key=\"10\"><MsgBody>two\nlines</MsgBody><MsgExpl>why</MsgExpl></Msg>"
              "<Msg msg_key=\"20\"><MsgBody>text</MsgBody><MsgExpl></MsgExpl></Msg></SpecificMessages></Messages>");
    std::free(pszText);
    CUserMsgs back;
    back.Add(*std::make_unique<CUserMsg>(99, "stale", ""));
    doc.GetMessages(doc.Root(), back);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[1].GetMsgKey(), 10);
    EXPECT_EQ(std::string(back[1].GetMsgBody()), "two\r\nlines");
    EXPECT_EQ(std::string(back.GetMsgLocale()), "fr_FR");
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(UserMsg, MissingPartsReadAsDefaultsWithComplaint)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><Messages><CommonMessages>c</CommonMessages><SpecificMessages>"
                         "<Msg><MsgBody>b</MsgBody></Msg><Other msg_key=\"x\"/></SpecificMessages></Messages></Root>"));
    CUserMsgs msgs;
    doc.GetMessages(doc.Root(), msgs);
    ASSERT_EQ(msgs.GetSize(), 2);
    EXPECT_EQ(msgs[0].GetMsgKey(), 0);
    EXPECT_EQ(std::string(msgs[0].GetMsgBody()), "b");
    EXPECT_EQ(std::string(msgs.GetMsgLocale()), "");
    EXPECT_EQ(script.GetCount(), 3); // MsgExpl, then MsgBody and MsgExpl of Other

    CMessageBoxScript none;
    CTestDoc bare;
    ASSERT_TRUE(bare.Load("<Root/>"));
    EXPECT_EQ(bare.SetMessages(bare.Root(), msgs), nullptr);
    bare.GetMessages(bare.Root(), msgs);
    EXPECT_EQ(msgs.GetSize(), 0);
    EXPECT_EQ(std::string(msgs.GetCommonComment()), "");
    EXPECT_EQ(none.GetCount(), 3);
}

} // namespace
