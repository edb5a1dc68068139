// A template written by hand from the document's rules, not by this
// program (model/tests/fixtures/foreign.ztt), read into a diagram model and
// checked against the values the document names: every link joins the
// symbols its stored ends name, a decision's links the branches whose
// definitions they carry, at free ports the link may use, whatever port
// lies nearest to a stored point; fonts keep their height, colour and
// strike-out, the service call's too, and are written back as they were
// read.
#include "../testdoc_p.h"
#include "kindstest_p.h"

#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/clock.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <string>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

const CDiagramPath kForeignOrder("Order");

struct Foreign {
    CMessageBoxScript script;
    CTestHost host;
    CZTTemplateDOM doc;
    CFlowwrightModel model;
    Foreign()
    {
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
        EXPECT_TRUE(LoadText(doc, ReadFile(FixturePath("foreign.ztt"))));
        doc.RegisterAllUIDs(host.m_uniqID);
        EXPECT_TRUE(doc.LoadDiagram(kForeignOrder, &model));
    }
    ~Foreign() { AfxSetCurrentTimeSource(nullptr); }
    template <class T> T* Find(long nUID) { return dynamic_cast<T*>(model.FindByUID(nUID)); }
};

// Where a link's ends are: the UIDs of its symbols and the ports' indexes.
struct Ends {
    long nFrom = 0;
    int nFromPort = -1;
    long nTo = 0;
    int nToPort = -1;
};

Ends EndsOf(CZTLink* pLink)
{
    Ends ends;
    auto uid = [](CODSymbolComponent* p) {
        auto* pZT = dynamic_cast<IZTComponent*>(p);
        return pZT != nullptr ? pZT->GetUID() : 0L;
    };
    if (CODSymbolComponent* pFrom = pLink->GetSourceSymbol()) {
        ends.nFrom = uid(pFrom);
        ends.nFromPort = pFrom->IndexOfPort(pLink->GetSourcePort());
    }
    if (CODSymbolComponent* pTo = pLink->GetTargetSymbol()) {
        ends.nTo = uid(pTo);
        ends.nToPort = pTo->IndexOfPort(pLink->GetTargetPort());
    }
    return ends;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t nFrom = text.find(from);
    if (nFrom == std::string::npos)
        return "<" + from + " missing>";
    const size_t nTo = text.find(to, nFrom);
    return nTo == std::string::npos ? "<" + to + " missing>" : text.substr(nFrom, nTo + to.size() - nFrom);
}

} // namespace

TEST(FlowwrightForeignDoc, LinksJoinTheSymbolsBranchesAndPortsTheirStoredEndsName)
{
    Foreign f;
    EXPECT_EQ(f.script.GetCount(), 0) << BoxTexts(f.script);
    // Decision ports: 0 the input, 1 to 7 the branches; action ports: 0 in,
    // 1 out, 2 and 3 the service ports; a call's one port 0.
    struct Case {
        long nLink;
        Ends ends;
        bool bNormal;
        const char* pszCondition;
        const char* pszLabel;
    };
    const Case cases[] = {
        {4, {1, 0, 2, 0}, true, "", "go"},
        {10, {2, 1, 3, 0}, true, "", "decide"},
        // Stored nearest to the exception branch's port, named "yes" with
        // the normal branch's condition: the normal branch.
        {5, {3, 1, 7, 0}, true, "x > 1", "yes"},
        // Nearest to the same port, now taken: its own branch.
        {6, {3, 2, 8, 0}, false, "ServiceCallException", "failed"},
        // Nearest to a branch not used: the default branch it is named after.
        {11, {3, 3, 9, 0}, true, "", "no"},
    };
    for (const Case& c : cases) {
        auto* pLink = f.Find<CZTLinkTransition>(c.nLink);
        ASSERT_NE(pLink, nullptr) << c.nLink;
        EXPECT_TRUE(pLink->IsConnected()) << c.nLink;
        const Ends ends = EndsOf(pLink);
        EXPECT_EQ(ends.nFrom, c.ends.nFrom) << c.nLink;
        EXPECT_EQ(ends.nFromPort, c.ends.nFromPort) << c.nLink;
        EXPECT_EQ(ends.nTo, c.ends.nTo) << c.nLink;
        EXPECT_EQ(ends.nToPort, c.ends.nToPort) << c.nLink;
        EXPECT_EQ(pLink->m_bNormal, c.bNormal) << c.nLink;
        EXPECT_EQ(std::string(pLink->m_strCondition.GetString()), c.pszCondition) << c.nLink;
        EXPECT_EQ(std::string(pLink->GetLabel().GetString()), c.pszLabel) << c.nLink;
    }
    // The service link starts near the action's taken output: from a
    // service port, which alone takes a service link.
    auto* pAsk = f.Find<CZTLinkService>(13);
    ASSERT_NE(pAsk, nullptr);
    const Ends ask = EndsOf(pAsk);
    EXPECT_EQ(ask.nFrom, 2);
    EXPECT_EQ(ask.nFromPort, 3);
    EXPECT_EQ(ask.nTo, 12);
    ASSERT_NE(pAsk->GetTargetServiceCall(), nullptr);
    auto* pDecision = f.Find<CZTSymDecision>(3);
    ASSERT_NE(pDecision, nullptr);
    EXPECT_EQ(pDecision->GetIncomingLink(), f.Find<CZTLinkTransition>(10));

    // Stored, the model section names what the file named.
    ASSERT_TRUE(f.doc.StoreDiagram(kForeignOrder, &f.model));
    EXPECT_EQ(f.script.GetCount(), 0) << BoxTexts(f.script);
    const std::string stored = PrintedBody(f.doc);
    EXPECT_NE(
        stored.find("<TransitionLink><Link><ModelActivityElement UniqID=\"_5\"><ModelElement "
                    "Version=\"0\"><Desc>big</Desc></ModelElement><Label>yes</Label></ModelActivityElement><Connect "
                    "From=\"_2\" To=\"_7\"/></Link><GuardCondition>x &gt; 1</GuardCondition></TransitionLink>"),
        std::string::npos)
        << stored;
    EXPECT_NE(stored.find("<Label>failed</Label></ModelActivityElement><Connect From=\"_2\" To=\"_8\"/></Link>"
                          "<ExceptionName>ConsumerException</ExceptionName></ExceptionLink>"),
              std::string::npos)
        << stored;
    EXPECT_NE(stored.find("<Label>no</Label></ModelActivityElement><Connect From=\"_2\" To=\"_9\"/></Link>"
                          "<GuardCondition></GuardCondition></TransitionLink>"),
              std::string::npos)
        << stored;
}

TEST(FlowwrightForeignDoc, FontsKeepTheirHeightColourAndStrikeOutAndAreWrittenBackAsRead)
{
    Foreign f;
    EXPECT_EQ(f.script.GetCount(), 0) << BoxTexts(f.script);
    struct Case {
        long nUID;
        const char* pszFace;
        int nPointSize;
        int nHeight;
        COLORREF color;
        bool bItalic;
        bool bUnderline;
        bool bStrikeOut;
    };
    const Case cases[] = {
        // The service call: its label made again when its link is inserted.
        {12, "Serif", 12, -16, RGB(200, 16, 32), true, false, true},
        {5, "Monospace", 10, -13, RGB(0, 128, 0), false, false, true},
        {3, "Sans Serif", 9, -12, RGB(0, 0, 255), false, true, false},
    };
    auto* pAsk = f.Find<CZTLinkService>(13);
    ASSERT_TRUE(pAsk != nullptr && pAsk->GetTargetServiceCall() != nullptr);
    for (const Case& c : cases) {
        auto* pOwner =
            c.nUID == 12 ? pAsk->GetTargetServiceCall() : dynamic_cast<CODSymbolComponent*>(f.model.FindByUID(c.nUID));
        ASSERT_NE(pOwner, nullptr) << c.nUID;
        ASSERT_NE(pOwner->GetLabel(), nullptr) << c.nUID;
        const CODFont font = pOwner->GetLabel()->GetFont();
        EXPECT_EQ(std::string(font.m_face.GetString()), c.pszFace) << c.nUID;
        EXPECT_EQ(font.m_pointSize, c.nPointSize) << c.nUID;
        EXPECT_EQ(font.m_height, c.nHeight) << c.nUID;
        EXPECT_EQ(font.m_color, c.color) << c.nUID;
        EXPECT_EQ(font.m_italic, c.bItalic) << c.nUID;
        EXPECT_EQ(font.m_underline, c.bUnderline) << c.nUID;
        EXPECT_EQ(font.m_strikeOut, c.bStrikeOut) << c.nUID;
    }

    // Written back: the elements as the file holds them, in the printer's form.
    ASSERT_TRUE(f.doc.StoreDiagram(kForeignOrder, &f.model));
    const std::string stored = PrintedBody(f.doc);
    EXPECT_EQ(
        Between(stored, "<NodeLinkGUI UniqIDRef=\"_12\">", "</NodeLinkGUI>"),
        "<NodeLinkGUI UniqIDRef=\"_12\"><GUIFont Italic=\"Yes\" StrikeOut=\"Yes\" UnderLine=\"No\"><FaceName>Serif"
        "</FaceName><PointSize>12</PointSize><Height>-16</Height><Color B=\"32\" G=\"16\" R=\"200\"/></GUIFont>"
        "</NodeLinkGUI>");
    EXPECT_EQ(Between(stored, "<NodeLinkGUI UniqIDRef=\"_5\">", "</NodeLinkGUI>"),
              "<NodeLinkGUI UniqIDRef=\"_5\"><GUIFont Italic=\"No\" StrikeOut=\"Yes\" UnderLine=\"No\"><FaceName>"
              "Monospace</FaceName><PointSize>10</PointSize><Height>-13</Height><Color B=\"0\" G=\"128\" R=\"0\"/>"
              "</GUIFont></NodeLinkGUI>");
    EXPECT_EQ(Between(stored, "<NodeLinkGUI UniqIDRef=\"_3\">", "</NodeLinkGUI>"),
              "<NodeLinkGUI UniqIDRef=\"_3\"><GUIFont Italic=\"No\" StrikeOut=\"No\" UnderLine=\"Yes\"><FaceName>Sans "
              "Serif</FaceName><PointSize>9</PointSize><Height>-12</Height><Color B=\"255\" G=\"0\" R=\"0\"/>"
              "</GUIFont></NodeLinkGUI>");
}
