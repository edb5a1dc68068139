// The value half of ZTDOMDocBase: typed attributes and texts, paths,
// identifiers, model-diagram elements and properties.
#include "xmltestenv.h"

#include <xercesc/dom/DOM.hpp>

#include <functional>
#include <memory>
#include <vector>

using namespace xmltest;

namespace {

class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.Load("<Root/>")); }
    std::string Print(xercesc::DOMNode* pNode)
    {
        int n = 0;
        std::unique_ptr<char, decltype(&std::free)> text(PrintDOMTree(*pNode, n), &std::free);
        return text.get();
    }
    CMessageBoxScript script;
    CTestDoc doc;
};

TEST_F(ValuesTest, FlagsAndNumbers)
{
    DOM_Element e = doc.AddElement(doc.Root(), "E");
    doc.SetAttribute(e, "On", true);
    doc.SetAttribute(e, "Off", false);
    doc.SetAttribute(e, "N", -42);
    doc.SetAttribute(e, "F", 1.5f);
    EXPECT_EQ(Print(e), "<E F=\"1.500000\" N=\"-42\" Off=\"No\" On=\"Yes\"/>");
    EXPECT_TRUE(doc.GetAttribBool(e, "On"));
    EXPECT_FALSE(doc.GetAttribBool(e, "Off"));
    EXPECT_EQ(doc.GetAttribInt(e, "N"), -42);
    EXPECT_FLOAT_EQ(doc.GetAttribFloat(e, "F"), 1.5f);
    EXPECT_EQ(doc.GetAttribInt(e, "Missing"), 0);
    EXPECT_TRUE(doc.DoesAttribExist(e, u"N"));
    EXPECT_FALSE(doc.DoesAttribExist(e, u"Missing"));
    doc.SetAttribute(e, "Lower", "yes");
    EXPECT_FALSE(doc.GetAttribBool(e, "Lower"));
}

TEST_F(ValuesTest, ElementTextsAndLineEnds)
{
    struct Case {
        const char* text;
        int nValue;
        bool bValue;
    };
    const Case cases[] = {{"1", 1, true},  {"Yes", 0, false}, {"2", 2, true},
                          {"0", 0, false}, {"", 0, false},    {"12abc", 12, true}};
    for (const Case& c : cases) {
        DOM_Element e = doc.AddElement(doc.Root(), "V", c.text);
        EXPECT_EQ(doc.GetElementValueInt(e), c.nValue) << c.text;
        EXPECT_EQ(doc.GetElementValueBool(e), c.bValue) << c.text;
    }
    DOM_Element e = doc.AddElement(doc.Root(), "T");
    EXPECT_EQ(Print(e), "<T/>");
    doc.SetElementValueString(e, "a\r\nb");
    EXPECT_EQ(Print(e), "<T>a\nb</T>");
    EXPECT_EQ(std::string(doc.GetElementValueString(e)), "a\r\nb");
    doc.SetElementValueString(e, "c");
    EXPECT_EQ(Print(e), "<T>c</T>");
    // An empty text is a child of its own: the element is not printed empty.
    EXPECT_EQ(Print(doc.AddElement(doc.Root(), "X", "")), "<X></X>");
}

// Elements and texts appended by the document are linked as xerces links
// its own children: whatever the element held before (nothing, a text, an
// element, a comment first, a CDATA section last), each child list reads the
// same forwards, backwards and by index, every child knows its parent, and
// xerces' own removals and insertions afterwards leave the expected text.
TEST(DocumentBuild, AppendedNodesAreLinkedAsXercesLinksThem)
{
    const struct {
        const char* pszBefore;
        const char* pszHeld; // what the root held, as printed
    } cases[] = {
        {"<Root/>", ""},
        {"<Root>t</Root>", "t"},
        {"<Root><A/></Root>", "<A/>"},
        {"<Root><!--c--><A/></Root>", "<!--c--><A/>"},
        {"<Root><A/><![CDATA[x]]></Root>", "<A/><![CDATA[x]]>"},
    };
    const auto print = [](xercesc::DOMNode* pNode) {
        int n = 0;
        std::unique_ptr<char, decltype(&std::free)> text(PrintDOMTree(*pNode, n), &std::free);
        return std::string(text.get());
    };
    // Every child list below pNode, walked every way xerces offers.
    const std::function<void(xercesc::DOMNode*, const std::string&)> expectLinked = [&](xercesc::DOMNode* pNode,
                                                                                        const std::string& what) {
        std::vector<xercesc::DOMNode*> forwards, backwards;
        for (xercesc::DOMNode* p = pNode->getFirstChild(); p != nullptr && forwards.size() < 100;
             p = p->getNextSibling())
            forwards.push_back(p);
        for (xercesc::DOMNode* p = pNode->getLastChild(); p != nullptr && backwards.size() < 100;
             p = p->getPreviousSibling())
            backwards.insert(backwards.begin(), p);
        EXPECT_EQ(forwards, backwards) << what;
        xercesc::DOMNodeList* pList = pNode->getChildNodes();
        ASSERT_EQ(pList->getLength(), forwards.size()) << what;
        for (XMLSize_t i = 0; i < forwards.size(); ++i) {
            EXPECT_EQ(pList->item(i), forwards[i]) << what << " " << i;
            EXPECT_EQ(forwards[i]->getParentNode(), pNode) << what << " " << i;
            expectLinked(forwards[i], what);
        }
    };
    for (const auto& c : cases) {
        CMessageBoxScript script;
        CTestDoc doc;
        ASSERT_TRUE(doc.Load(c.pszBefore)) << c.pszBefore;
        DOM_Element b = doc.AddElement(doc.Root(), "B", "one");
        doc.AddElement(b, "Inner");
        doc.AddElement(b, "Inner", "two");
        doc.AddElement(doc.Root(), "C");
        DOM_Element d = doc.AddElement(doc.Root(), "D", "three");
        const std::string held = c.pszHeld;
        EXPECT_EQ(print(doc.Root()), "<Root>" + held + "<B>one<Inner/><Inner>two</Inner></B><C/><D>three</D></Root>")
            << c.pszBefore;
        expectLinked(doc.Root(), c.pszBefore);
        // xerces' own changes on what was appended.
        doc.Root()->removeChild(d)->release();
        b->insertBefore(doc.GetDocument()->createElement(u"First"), b->getFirstChild());
        b->removeChild(b->getLastChild())->release();
        doc.Root()->appendChild(doc.GetDocument()->createElement(u"E"));
        EXPECT_EQ(print(doc.Root()), "<Root>" + held + "<B><First/>one<Inner/></B><C/><E/></Root>") << c.pszBefore;
        expectLinked(doc.Root(), c.pszBefore);
        EXPECT_EQ(script.GetCount(), 0) << c.pszBefore;
    }
}

// A subtree built apart and then appended is linked as xerces links it; a
// node appended under its own child is refused as xerces refuses it, and one
// that has a parent is moved from it.
TEST(DocumentBuild, AnAppendedSubtreeIsLinkedAndANodeUnderItsChildOrPlacedTakesXercesWay)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><A/></Root>"));
    const auto print = [](xercesc::DOMNode* pNode) {
        int n = 0;
        std::unique_ptr<char, decltype(&std::free)> text(PrintDOMTree(*pNode, n), &std::free);
        return std::string(text.get());
    };
    DOM_Element f = doc.GetDocument()->createElement(u"F");
    DOM_Element g = doc.AddElement(f, "G", "four");
    const auto expectRefused = [&](const char* pszWhen) {
        try {
            doc.AppendChild(g, f);
            ADD_FAILURE() << "appended under its own child " << pszWhen;
        } catch (const xercesc::DOMException& e) {
            EXPECT_EQ(e.code, xercesc::DOMException::HIERARCHY_REQUEST_ERR) << pszWhen;
        }
    };
    expectRefused("without a parent");
    doc.AppendChild(doc.Root(), f);
    EXPECT_EQ(print(doc.Root()), "<Root><A/><F><G>four</G></F></Root>");
    EXPECT_EQ(f->getParentNode(), doc.Root());
    EXPECT_EQ(f->getPreviousSibling(), doc.Root()->getFirstChild());
    EXPECT_EQ(doc.Root()->getLastChild(), f);
    EXPECT_EQ(doc.Root()->getChildNodes()->getLength(), 2u);
    expectRefused("placed");
    EXPECT_EQ(print(doc.Root()), "<Root><A/><F><G>four</G></F></Root>");
    // Placed already: moved from its parent to the end of the new one.
    doc.AppendChild(doc.Root()->getFirstChild(), g);
    EXPECT_EQ(print(doc.Root()), "<Root><A><G>four</G></A><F/></Root>");
    EXPECT_EQ(g->getParentNode(), doc.Root()->getFirstChild());
    EXPECT_EQ(f->getFirstChild(), nullptr);
    EXPECT_EQ(script.GetCount(), 0);
}

// Attributes the document sets on a fresh element are entered as xerces
// enters its own: each specified, owned by its element and found by name,
// its text its only child; setting one again replaces its text, and xerces'
// own removal takes it out. A default of the document type is replaced too.
TEST(DocumentBuild, AttributesSetAreEnteredAsXercesEntersThem)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<!DOCTYPE Root [<!ELEMENT Root ANY><!ELEMENT E EMPTY>"
                         "<!ATTLIST E Kind CDATA \"plain\" A CDATA #IMPLIED B CDATA #IMPLIED>]><Root/>"));
    DOM_Element e = doc.AddElement(doc.Root(), "E");
    doc.SetAttribute(e, "B", "two");
    doc.SetAttribute(e, "A", "one");
    doc.SetAttribute(e, "Kind", "set");
    xercesc::DOMNamedNodeMap* pMap = e->getAttributes();
    ASSERT_EQ(pMap->getLength(), 3u);
    for (const char16_t* pszName : {u"A", u"B", u"Kind"}) {
        xercesc::DOMAttr* pAttr = e->getAttributeNode(pszName);
        ASSERT_NE(pAttr, nullptr) << Utf8(pszName);
        EXPECT_TRUE(pAttr->getSpecified()) << Utf8(pszName);
        EXPECT_EQ(pAttr->getOwnerElement(), e) << Utf8(pszName);
        ASSERT_NE(pAttr->getFirstChild(), nullptr) << Utf8(pszName);
        EXPECT_EQ(pAttr->getFirstChild(), pAttr->getLastChild()) << Utf8(pszName);
        EXPECT_EQ(pAttr->getFirstChild()->getParentNode(), pAttr) << Utf8(pszName);
        EXPECT_EQ(pAttr->getFirstChild()->getPreviousSibling(), nullptr) << Utf8(pszName);
    }
    EXPECT_EQ(Utf8(e->getAttribute(u"Kind")), "set");
    doc.SetAttribute(e, "A", "first");
    doc.SetAttribute(e, "A", "again");
    EXPECT_EQ(pMap->getLength(), 3u);
    EXPECT_EQ(Utf8(e->getAttribute(u"A")), "again");
    EXPECT_EQ(e->getAttributeNode(u"A")->getFirstChild(), e->getAttributeNode(u"A")->getLastChild());
    e->removeAttribute(u"B");
    EXPECT_EQ(pMap->getLength(), 2u);
    EXPECT_EQ(e->getAttributeNode(u"B"), nullptr);
    int n = 0;
    std::unique_ptr<char, decltype(&std::free)> text(PrintDOMTree(*e, n), &std::free);
    EXPECT_EQ(std::string(text.get()), "<E A=\"again\" Kind=\"set\"/>");
    EXPECT_EQ(script.GetCount(), 0);
}

TEST_F(ValuesTest, EmptyAttributeGetsThePlaceholder)
{
    DOM_Element e = doc.AddElement(doc.Root(), "E");
    doc.SetAttribute(e, "A", "");
    doc.SetAttribute(e, "B", static_cast<const char*>(nullptr));
    EXPECT_EQ(Print(e), "<E A=\"(empty)\" B=\"(empty)\"/>");
    // Reported at most once in the process.
    EXPECT_LE(script.GetCount(), 1);
}

TEST_F(ValuesTest, TimesColoursAndCoordinates)
{
    DOM_Element t = doc.AddElementTime(doc.Root(), "CreateTime", "20261215T21:05:09");
    EXPECT_EQ(Print(t), "<CreateTime Format=\"ISO8601GMT\">20261215T21:05:09</CreateTime>");
    const std::string now = doc.GetCurrentTimeInISO8601GMT().GetString();
    EXPECT_EQ(now.size(), 17u);
    EXPECT_EQ(now[8], 'T');
    DOM_Element c = doc.AddElementColor(doc.Root(), 0x00302010);
    EXPECT_EQ(Print(c), "<Color B=\"48\" G=\"32\" R=\"16\"/>");
    EXPECT_EQ(doc.GetElementColor(c), 0x00302010u);

    ASSERT_TRUE(doc.Load("<Root><P><GUICoord2><GUICoord X=\"1\" Y=\"2\"/><GUICoord X=\"3\" Y=\"4\"/>"
                         "<GUICoord X=\"5\" Y=\"6\"/></GUICoord2><GUICoords><GUICoord X=\"7\" Y=\"8\"/>"
                         "<GUICoord X=\"9\" Y=\"10\"/></GUICoords><GUICoord X=\"11\" Y=\"12\"/></P><Q/></Root>"));
    DOM_Element p = doc.LocateElement(doc.Root(), "P", true);
    int l = 0, tp = 0, r = 0, b = 0;
    doc.GetElementCoord2(p, l, tp, r, b);
    EXPECT_EQ((std::vector<int>{l, tp, r, b}), (std::vector<int>{1, 2, 5, 6}));
    CArray<POINT, POINT> points;
    EXPECT_EQ(doc.GetElementCoords(p, points), 2);
    EXPECT_EQ(points[1].x, 9);
    int x = 0, y = 0;
    doc.GetElementCoord(p, x, y);
    EXPECT_EQ(x, 11);
    // Missing parts read as zeros and empty lists.
    DOM_Element q = doc.LocateElement(doc.Root(), "Q", true);
    l = tp = r = b = 9;
    doc.GetElementCoord2(q, l, tp, r, b);
    EXPECT_EQ(l + tp + r + b, 0);
    EXPECT_EQ(doc.GetElementCoords(q, points), 0);
    DOM_Element rect = doc.AddElementCoord2(q, RECT{10, 20, 1, 2});
    EXPECT_EQ(Print(rect), "<GUICoord2><GUICoord X=\"10\" Y=\"20\"/><GUICoord X=\"1\" Y=\"2\"/></GUICoord2>");
    const RECT normal = doc.GetElementCoord2(q);
    EXPECT_EQ((std::vector<LONG>{normal.left, normal.top, normal.right, normal.bottom}),
              (std::vector<LONG>{1, 2, 10, 20}));
}

TEST_F(ValuesTest, Identifiers)
{
    EXPECT_EQ(std::string(ZTDOMDocBase::UID2XMLID(12, "")), "_12");
    EXPECT_EQ(std::string(ZTDOMDocBase::UID2XMLID("7", "Node")), "Node_7");
    EXPECT_EQ(ZTDOMDocBase::XMLID2UID("Node_12"), 12);
    EXPECT_EQ(ZTDOMDocBase::XMLID2UID("a_b_3"), 3);
    EXPECT_EQ(ZTDOMDocBase::XMLID2UID("abc"), 0);
    EXPECT_EQ(ZTDOMDocBase::XMLID2UID("42"), 42);
}

TEST_F(ValuesTest, LocateAndPick)
{
    ASSERT_TRUE(doc.Load("<Root><A Name=\"x\"><B/></A><A Name=\"y\"><B Id=\"2\"/></A><c/></Root>"));
    EXPECT_EQ(doc.LocateElement(doc.Root(), "", true), doc.Root());
    EXPECT_EQ(doc.GetAttribString(doc.LocateElement(doc.Root(), "//A:Name=y/B", true), "Id"), "2");
    EXPECT_EQ(doc.LocateElement(doc.Root(), "A/B", false), doc.LocateElement(doc.Root(), "A:Name=x/B", false));
    EXPECT_EQ(script.GetCount(), 0);
    EXPECT_EQ(doc.LocateElement(doc.Root(), "A:Name", false), nullptr);
    EXPECT_EQ(doc.LocateElement(doc.Root(), "A:Name=z", false), nullptr);
    EXPECT_EQ(script.GetCount(), 0);
    EXPECT_EQ(doc.LocateElement(doc.Root(), "A/Missing", true), nullptr);
    EXPECT_EQ(BoxTexts(script), "The element Root has no element at the path \"A/Missing\".");
    EXPECT_EQ(doc.PickAChildNode(doc.Root(), "A", "Name", "q", true), nullptr);
    EXPECT_EQ(script.GetCount(), 2);
    std::unique_ptr<ZTDOMNodeList> list(doc.FindNodes(doc.Root(), "a"));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_NE(doc.FindNode(doc.Root(), "C"), nullptr);
    doc.SetModified(false);
    doc.RemoveAllChildren(doc.Root());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Root()->getFirstChild(), nullptr);
}

TEST_F(ValuesTest, ModelDiagramElements)
{
    DOM_Element n = doc.AddNodeElement(doc.Root(), "5", "Label", "Desc", true);
    EXPECT_EQ(Print(n), "<Node UserModified=\"Yes\"><ModelActivityElement UniqID=\"_5\"><ModelElement Version=\"0\">"
                        "<Desc>Desc</Desc></ModelElement><Label>Label</Label></ModelActivityElement></Node>");
    DOM_Element l = doc.AddLinkElement(doc.Root(), "2", "", "", "1", "3");
    EXPECT_EQ(Print(l), "<Link><ModelActivityElement UniqID=\"_2\"><ModelElement Version=\"0\"><Desc></Desc>"
                        "</ModelElement><Label></Label></ModelActivityElement><Connect From=\"_1\" To=\"_3\"/></Link>");
    DOM_Element c = doc.AddCompositeElement(doc.Root(), "9", "L", "", "D1");
    EXPECT_EQ(doc.GetAttribString(c, "DiagramRef"), "D1");
    EXPECT_NE(doc.LocateElement(c, "ProcessStep/Node/ModelActivityElement:UniqID=_9", false), nullptr);

    DOM_Element s = doc.AddModelStructureElement(doc.Root(), "Diagram", "");
    doc.SetModelVersion(doc.Root(), "0");
    doc.SetModified(false);
    doc.SetModelVersion(doc.Root(), "0");
    EXPECT_FALSE(doc.IsModified());
    doc.SetModelVersion(doc.Root(), "3");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetAttribString(doc.LocateElement(s, "ModelElement", true), "Version"), "3");
    EXPECT_EQ(doc.GetAttribString(doc.LocateElement(n, "ModelActivityElement/ModelElement", true), "Version"), "3");
}

TEST_F(ValuesTest, StringListsAsProperties)
{
    doc.AddStringAsProperty(doc.Root(), "old", "P", "\n");
    doc.AddStringAsProperty(doc.Root(), "a\nb", "P", "\n");
    std::unique_ptr<ZTDOMNodeList> props(doc.FindNodes(doc.Root(), "Property"));
    EXPECT_EQ(props->GetCount(), 1);
    EXPECT_EQ(
        Print(doc.Root()),
        "<Root><Property Name=\"P\"><Attributes><Attribute Name=\"Entry1\" Type=\"0\"><Value>a</Value><Desc></Desc>"
        "</Attribute><Attribute Name=\"Entry2\" Type=\"0\"><Value>b</Value><Desc></Desc></Attribute>"
        "</Attributes></Property></Root>");
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "P", ",", "def", "")), "a,b");
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "P", ",", "def", "Entry2")), "b");
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "P", ",", "def", "Entry3")), "def");
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "None", ",", "def", "")), "def");

    doc.AddStringAsPropertyEx(doc.Root(), "1", "Q", "K", "\n", false);
    doc.AddStringAsPropertyEx(doc.Root(), "2", "Q", "K", "\n", false);
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "Q", ",", "", "K")), "1");
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "Q", ",", "", "")), "1,2");
    doc.AddStringAsPropertyEx(doc.Root(), "3", "Q", "K", "\n", true);
    EXPECT_EQ(std::string(doc.GetStringFromProperty(doc.Root(), "Q", ",", "", "")), "3");
    EXPECT_EQ(script.GetCount(), 0);
}

TEST_F(ValuesTest, Declarations)
{
    CString s1 = "x", s2 = "y";
    doc.GetDeclarations(doc.Root(), s1, s2);
    EXPECT_TRUE(s1.IsEmpty() && s2.IsEmpty());
    doc.UpdateDeclarations(doc.Root(), "int a;\n", "");
    doc.UpdateDeclarations(doc.Root(), "int b;", "two");
    doc.GetDeclarations(doc.Root(), s1, s2);
    EXPECT_EQ(std::string(s1), "int b;");
    EXPECT_EQ(std::string(s2), "two");
    std::unique_ptr<ZTDOMNodeList> list(doc.FindNodes(doc.Root(), "Declaration"));
    EXPECT_EQ(list->GetCount(), 1);
}

} // namespace
