// The activity objects: write order, the parameter type rule, value lists,
// positions and parameter replacement.
#include "testhost_p.h"

#include <blockwright/cactivitygraph.h>
#include <blockwright/cmapoputils.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <utils/operation.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blockwright;

namespace {

// A page built in a graph, objects placed by their top.
struct Page {
    CActivityGraph graph;
    CObjCodeUnit* pUnit;

    Page() : pUnit(new CObjCodeUnit(GenerateObjectId(), NO_PARENT)) { graph.Adopt(pUnit); }

    CObjFunc* Func(const char* pszPath, int nTop)
    {
        auto* p = new CObjFunc(GenerateObjectId(), pUnit->GetId(), pszPath, false);
        p->SetRect(RECT{0, nTop, 10, nTop + 10});
        graph.Adopt(p);
        pUnit->AddObject(p);
        return p;
    }
    CObjParam* Param(CObjFunc* pFunc, const char* pszName, const char* pszType, bool bSub = false)
    {
        auto* p = new CObjParam(GenerateObjectId(), pFunc->GetId(), pFunc->GetPath(), pszName, pszType, bSub);
        graph.Adopt(p);
        EXPECT_EQ(pFunc->AddParam(p), nullptr);
        return p;
    }
    CObjSticky* Note(const char* pszText)
    {
        auto* p = new CObjSticky(GenerateObjectId(), pUnit->GetId(), NOTE_COMMENT, pszText);
        graph.Adopt(p);
        pUnit->AddObject(p);
        return p;
    }
    CObjLink* Link(CActivityObject* pSource, CObjParam* pTarget, const char* pszType)
    {
        auto* p = new CObjLink(GenerateObjectId(), pUnit->GetId(), pSource->GetId(), pTarget->GetId());
        graph.Adopt(p);
        pUnit->AddObject(p);
        pTarget->SetInLink(p->GetId(), pSource->GetId(), pszType);
        return p;
    }
    std::vector<CActivityObject*> Order(bool& bCycle)
    {
        CActivityObjects order;
        EXPECT_TRUE(pUnit->GetWriteOrder(&graph, order, bCycle));
        return std::vector<CActivityObject*>(order.GetData(), order.GetData() + order.GetSize());
    }
};

} // namespace

TEST(CodeUnitTest, WriteOrder)
{
    CTestHost host;
    {
        // Unlinked objects: the higher on the page first.
        Page page;
        CObjFunc* a = page.Func("Math/Add", 10);
        CObjFunc* b = page.Func("Math/Add", 50);
        CObjFunc* c = page.Func("Math/Add", 30);
        bool bCycle = true;
        EXPECT_EQ(page.Order(bCycle), (std::vector<CActivityObject*>{a, c, b}));
        EXPECT_FALSE(bCycle);
    }
    {
        // A link puts its source first, whatever the tops; notes lead, the
        // last added first.
        Page page;
        CObjSticky* n1 = page.Note("first");
        CObjFunc* target = page.Func("Math/Add", 10);
        CObjFunc* source = page.Func("Math/Add", 100);
        CObjSticky* n2 = page.Note("second");
        page.Link(page.Param(source, "result", "Integer"), page.Param(target, "a", "Integer"), "Integer");
        bool bCycle = true;
        EXPECT_EQ(page.Order(bCycle), (std::vector<CActivityObject*>{n2, n1, source, target}));
        EXPECT_FALSE(bCycle);
    }
    {
        // A block feeding itself is a cycle and is still written once; a
        // link whose end is gone orders nothing.
        Page page;
        CObjFunc* f = page.Func("Math/Add", 10);
        page.Link(page.Param(f, "result", "Integer"), page.Param(f, "a", "Integer"), "Integer");
        auto* pDangling = new CObjLink(GenerateObjectId(), page.pUnit->GetId(), "_gone", "_gone2");
        page.graph.Adopt(pDangling);
        page.pUnit->AddObject(pDangling);
        bool bCycle = false;
        EXPECT_EQ(page.Order(bCycle), (std::vector<CActivityObject*>{f}));
        EXPECT_TRUE(bCycle);
    }
    CActivityObjects order;
    bool bCycle = false;
    CObjCodeUnit lonely(GenerateObjectId(), NO_PARENT);
    EXPECT_FALSE(lonely.GetWriteOrder(nullptr, order, bCycle));
}

// Objects of equal tops are written in the order of an exchange sort of all
// tops, largest first, with every exchange made; the order of unlinked
// objects must be exactly that one for any layout.
TEST(CodeUnitTest, WriteOrderOfEqualTopsFollowsTheExchangeSort)
{
    CTestHost host;
    // Tops of up to 400 objects with many ties, from a fixed sequence.
    auto mixed = [](int nCount, int nRange) {
        std::vector<int> tops;
        unsigned nState = 12345;
        for (int i = 0; i < nCount; ++i) {
            nState = nState * 1103515245u + 12345u;
            tops.push_back(static_cast<int>((nState >> 16) % static_cast<unsigned>(nRange)) * 10);
        }
        return tops;
    };
    auto runs = [](int nCount) {
        std::vector<int> tops;
        for (int i = 0; static_cast<int>(tops.size()) < nCount; ++i) {
            for (int k = 0; k <= i % 4; ++k)
                tops.push_back(i * 10);
        }
        return tops;
    };
    const std::vector<std::vector<int>> layouts = {
        {10},
        {10, 10, 20, 20, 20, 30},
        {10, 20, 30, 40},
        {40, 30, 30, 20, 10, 10},
        {20, 10, 20, 10, 30, 30, 10},
        {5, 5, 5, 5, 5},
        {10, 10, 10, 20, 5, 20, 20, 30, 30, 30, 30},
        runs(300),
        mixed(400, 7),
        mixed(200, 60),
    };
    for (const std::vector<int>& tops : layouts) {
        Page page;
        std::vector<CActivityObject*> objects;
        for (int nTop : tops)
            objects.push_back(page.Func("Math/Add", nTop));
        // The exchange sort, every pass run in full.
        std::vector<int> keys = tops;
        std::vector<CActivityObject*> expected = objects;
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
            for (std::size_t j = i + 1; j < expected.size(); ++j) {
                if (keys[i] < keys[j]) {
                    std::swap(keys[i], keys[j]);
                    std::swap(expected[i], expected[j]);
                }
            }
        }
        bool bCycle = true;
        EXPECT_EQ(page.Order(bCycle), std::vector<CActivityObject*>(expected.rbegin(), expected.rend()))
            << "layout of " << tops.size() << " objects, first top " << tops.front();
        EXPECT_FALSE(bCycle);
    }
}

TEST(CodeUnitTest, ObjectListAndRootElement)
{
    Page page;
    CObjSticky* pNote = page.Note("n");
    EXPECT_TRUE(page.pUnit->AddObject(pNote));
    EXPECT_EQ(page.pUnit->GetObjects().GetSize(), 1);
    EXPECT_TRUE(page.pUnit->RemoveObject(pNote));
    EXPECT_FALSE(page.pUnit->RemoveObject(pNote));
    EXPECT_FALSE(page.pUnit->AddObjects(nullptr));
    page.pUnit->SetLabel("L");
    CString strXml;
    ASSERT_TRUE(page.graph.SaveCodeUnit(page.pUnit, strXml, false));
    CString strExpected;
    strExpected.Format("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><snp:codeUnit "
                       "xmlns:snp=\"urn:blockwright:codeunit\" snp:desc=\"\" snp:id=\"%s\" snp:label=\"L\"/>",
                       page.pUnit->GetId().GetString());
    EXPECT_EQ(strXml, strExpected);
}

TEST(ParamTest, WrittenTypeFollowsTheLinkWhenTheDefinitionAllowsIt)
{
    CTestHost host;
    const struct {
        const char* pszPath;
        const char* pszParam;
        const char* pszOwnType;
        const char* pszSourceType; // null: no link
        const char* pszWritten;
    } cases[] = {
        {"Log/Write", "message", ".*", "String", "String"}, // any type
        {"Log/Write", "message", ".*", nullptr, ".*"},      // no link: its own
        {"Math/Add", "a", "Integer|Float", "Float", "Float"},
        {"Math/Add", "a", "Integer|Float", "String", "Integer|Float"},
        {"No/Such", "a", "X", "Y", "X"}, // unknown block: its own
    };
    for (const auto& c : cases) {
        Page page;
        CObjFunc* pFunc = page.Func(c.pszPath, 0);
        CObjParam* pParam = page.Param(pFunc, c.pszParam, c.pszOwnType);
        CObjConstant* pConstant = nullptr;
        if (c.pszSourceType != nullptr) {
            pConstant = new CObjConstant(GenerateObjectId(), page.pUnit->GetId());
            page.graph.Adopt(pConstant);
            page.pUnit->AddObject(pConstant);
            page.Link(pConstant, pParam, c.pszSourceType);
        }
        CString strXml;
        ASSERT_TRUE(page.graph.SaveCodeUnit(page.pUnit, strXml, false));
        XmlUtils xml;
        xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
        ASSERT_NE(pDoc, nullptr);
        auto* pList =
            pDoc->getElementsByTagNameNS(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X("with-param").unicodeForm());
        ASSERT_EQ(pList->getLength(), 1u);
        auto* pElement = static_cast<xercesc::DOMElement*>(pList->item(0));
        EXPECT_EQ(GetXmlAttrNS(pElement, CODE_UNIT_NS, "type"), c.pszWritten) << c.pszPath << " " << c.pszOwnType;
        EXPECT_EQ(GetXmlAttrNS(pElement, CODE_UNIT_NS, "ref-var"), pConstant ? pConstant->GetId() : CString());
    }
}

TEST(ParamTest, DefinitionQueriesAndReplacement)
{
    CTestHost host;
    Page page;
    CObjFunc* pLoop = page.Func("Flow/Loop", 0);
    EXPECT_EQ(pLoop->GetDisplayName(), "Loop");
    CObjParam* pBody = page.Param(pLoop, "body", "", true);
    CObjParam* pIndex = page.Param(pLoop, "index", "Integer");
    EXPECT_TRUE(pLoop->HasSubGraphs());
    CObjParams params;
    pLoop->GetInputParams(params);
    ASSERT_EQ(params.GetSize(), 1); // count, which the call lacks
    EXPECT_EQ(params[0], nullptr);
    pLoop->GetOutputParams(params);
    ASSERT_EQ(params.GetSize(), 1);
    EXPECT_EQ(params[0], pIndex);
    EXPECT_EQ(pLoop->GetSubGraphParam(), pBody);
    pLoop->GetSubVisibleParams(params);
    ASSERT_EQ(params.GetSize(), 1);
    EXPECT_EQ(params[0], pIndex);

    // A sub-graph parameter replaced by a plain one of the same name.
    auto* pPlain = new CObjParam(GenerateObjectId(), pLoop->GetId(), "Flow/Loop", "body", "", false);
    page.graph.Adopt(pPlain);
    EXPECT_EQ(pLoop->AddParam(pPlain), pBody);
    page.graph.Delete(pBody);
    EXPECT_FALSE(pLoop->HasSubGraphs());
    EXPECT_EQ(pLoop->FindParam("body"), pPlain);
    auto* pSub = new CObjCodeUnit(GenerateObjectId(), pPlain->GetId());
    page.graph.Adopt(pSub);
    pPlain->SetSubGraph(pSub);
    EXPECT_FALSE(pPlain->HasSubGraph());

    // Unknown block: empty queries.
    CObjFunc* pUnknown = page.Func("No/Such", 0);
    EXPECT_EQ(pUnknown->GetDisplayName(), "");
    pUnknown->GetInputParams(params);
    EXPECT_EQ(params.GetSize(), 0);
    EXPECT_EQ(pUnknown->GetSubGraphParam(), nullptr);
}

TEST(ValueTest, EntriesAndTheirElements)
{
    CObjValue value("", "_owner", "");
    value.SetTextAt("x", 3);
    value.SetTextAt("never", -1);
    value.SetXmlAt("<a b=\"1\"/>", 1);
    value.SetXmlAt("<broken", 2);
    ASSERT_EQ(value.GetEntries().GetSize(), 4);
    const struct {
        int nIndex;
        const char* pszText;
    } reads[] = {{0, ""}, {1, ""}, {3, "x"}, {4, ""}, {-1, ""}};
    for (const auto& r : reads)
        EXPECT_EQ(value.GetTextAt(r.nIndex), r.pszText) << r.nIndex;
    value.SetInitCode("<snp:initialize xmlns:snp=\"urn:blockwright:codeunit\"/>");
    value.SetFinalCode("<not xml");

    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr("<snp:port xmlns:snp=\"urn:blockwright:codeunit\"/>");
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(value.WriteContent(&pDoc, pDoc->getDocumentElement(), nullptr, true, true));
    CString strXml;
    ASSERT_TRUE(XmlUtils::PrintToString(pDoc->getDocumentElement(), strXml, false));
    EXPECT_EQ(
        strXml,
        "<snp:port xmlns:snp=\"urn:blockwright:codeunit\"><snp:value></snp:value><snp:value><a b=\"1\"/></snp:value>"
        "<snp:value></snp:value><snp:value>x</snp:value><snp:initialize xmlns:snp=\"urn:blockwright:codeunit\"/>"
        "</snp:port>");
    xercesc::DOMDocument* pNull = nullptr;
    EXPECT_FALSE(value.WriteContent(&pNull, nullptr, nullptr, true, true));
}

// An empty text entry is an element holding an empty text, printed with a
// start and an end tag, whichever way the code unit is printed: straight
// from the objects, through the document, pretty-printed, and by the map
// operation conversion.
TEST(ValueTest, AnEmptyTextIsPrintedOneWayOnEveryPath)
{
    CTestHost host;
    auto save = [](bool bWithPort, bool bPretty) {
        Page page;
        auto* pConstant = new CObjConstant(GenerateObjectId(), page.pUnit->GetId());
        page.graph.Adopt(pConstant);
        page.pUnit->AddObject(pConstant);
        pConstant->SetValueAt("x", 1); // entry 0 stays an empty text
        if (bWithPort) {
            // A port is printed through the document only.
            auto* pPort = new CObjPort(GenerateObjectId(), page.pUnit->GetId(), 0, "p", "String");
            page.graph.Adopt(pPort);
            page.pUnit->AddObject(pPort);
        }
        CString strXml;
        EXPECT_TRUE(page.graph.SaveCodeUnit(page.pUnit, strXml, bPretty));
        return std::string(strXml.GetString());
    };
    COperationSetValue operation;
    operation.m_bAutoUpgrade = true;
    CString strCode;
    EXPECT_TRUE(CMapOpUtils::SerializeMapOperationCode(&operation, strCode));
    const struct {
        const char* pszPath;
        std::string text;
    } cases[] = {
        {"printed from the objects", save(false, false)},
        {"printed through the document", save(true, false)},
        {"pretty-printed", save(false, true)},
        {"map operation conversion", strCode.GetString()},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.text.find("<snp:value></snp:value>"), std::string::npos) << c.pszPath << ": " << c.text;
        EXPECT_EQ(c.text.find("<snp:value/>"), std::string::npos) << c.pszPath << ": " << c.text;
    }
}

TEST(ObjectTest, PositionKeepsTheSizeAndNullTargetsWriteNothing)
{
    CObjSticky note(GenerateObjectId(), "_u", NOTE_LABEL, "t");
    note.SetRect(RECT{10, 20, 110, 70});
    note.SetPosition(POINT{5, 5});
    const RECT r = note.GetRect();
    EXPECT_EQ(std::vector<long>({r.left, r.top, r.right, r.bottom}), std::vector<long>({5, 5, 105, 55}));
    xercesc::DOMDocument* pNull = nullptr;
    CObjPort port(GenerateObjectId(), "_u", 0, "p", "T");
    CObjLink link(GenerateObjectId(), "_u", "_a", "_b");
    for (CActivityObject* p : std::vector<CActivityObject*>{&note, &port, &link})
        EXPECT_FALSE(p->WriteXml(&pNull, nullptr, nullptr, POINT{0, 0})) << GetObjTypeName(p->GetObjType());
    EXPECT_EQ(link.GetOtherEnd("_a"), "_b");
    EXPECT_EQ(link.GetOtherEnd("_b"), "_a");
    EXPECT_EQ(link.GetOtherEnd("_c"), "");
}

TEST(PortTest, OptionalAttributesAndCodeKeptOnSave)
{
    Page page;
    auto* pPort = new CObjPort(GenerateObjectId(), page.pUnit->GetId(), 0, "Order.Id", "String");
    page.graph.Adopt(pPort);
    page.pUnit->AddObject(pPort);
    // Code of an unlinked port is still written, so a save keeps it.
    pPort->SetInitCode("<snp:initialize xmlns:snp=\"urn:blockwright:codeunit\"><snp:call-template "
                       "snp:type=\"Get\"/></snp:initialize>");
    CString strXml;
    ASSERT_TRUE(page.graph.SaveCodeUnit(page.pUnit, strXml, false));
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    ASSERT_NE(pDoc, nullptr);
    const xercesc::DOMElement* pElement = pDoc->getDocumentElement()->getFirstElementChild();
    ASSERT_NE(pElement, nullptr);
    EXPECT_FALSE(pElement->hasAttributeNS(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X("masterId").unicodeForm()));
    EXPECT_FALSE(pElement->hasAttributeNS(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X("attrType").unicodeForm()));
    EXPECT_EQ(GetXmlAttrNS(pElement, CODE_UNIT_NS, "isPerm"), "true");
    EXPECT_EQ(GetXmlAttrNS(pElement, CODE_UNIT_NS, "role"), "in");
    EXPECT_NE(strXml.Find("<snp:call-template snp:type=\"Get\"/>"), -1) << strXml.GetString();
    // No value list: no value, initialize or finalize children.
    CObjPort bare(GenerateObjectId(), page.pUnit->GetId(), 1, "out", "String");
    bare.SetMasterId("_7");
    bare.SetAttrType("(Verb)");
    xercesc::DOMElement* pHolder = pDoc->getDocumentElement();
    ASSERT_TRUE(bare.WriteXml(&pDoc, pHolder, &page.graph, POINT{0, 0}));
    const xercesc::DOMElement* pBare = pHolder->getLastElementChild();
    EXPECT_EQ(pBare->getFirstChild(), nullptr);
    EXPECT_EQ(GetXmlAttrNS(pBare, CODE_UNIT_NS, "masterId"), "_7");
    EXPECT_EQ(GetXmlAttrNS(pBare, CODE_UNIT_NS, "attrType"), "(Verb)");
    EXPECT_EQ(GetXmlAttrNS(pBare, CODE_UNIT_NS, "role"), "out");
}
