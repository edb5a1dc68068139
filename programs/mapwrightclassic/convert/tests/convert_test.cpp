// The converter on maps built in memory: the root and its sections in order
// (and in place on a second conversion), operations by kind and number of
// sources, paths and classes, the server diagram's node and link numbers
// with the references they give the operations, the temporary variables'
// declarations, a failed check, the properties and parameters; the
// sandbox's sample order map against a document written by hand.
#include "canonicalxml.h"
#include "modelfixture.h"
#include "ordermap.h"

#include <mapwrightclassicconvert/ccnvmapdom.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cverbdesc.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <afx/clock.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;
using utilsprior::DOM_Document;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

// The converter with its document's text helpers open to the test.
class Converter : public CCnvMapDOM {
public:
    using CCnvMapDOM::LocateElement;
    // Needs a converted map: the document is made by the first ConvertMap.
    DOMElement* Root() { return GetDocument()->getDocumentElement(); }
    CString Text(DOMElement* e) { return e ? GetElementValueString(e) : CString("<none>"); }
    CString Attr(DOMElement* e, const char* name) { return e ? GetAttribString(e, name) : CString("<none>"); }
    // The tags of the element's child elements, blank-separated.
    std::string Children(DOMNode* e)
    {
        // A null node gives an empty string, the same as an element without child elements.
        std::string out;
        for (DOMNode* c = e ? e->getFirstChild() : nullptr; c; c = c->getNextSibling())
            if (c->getNodeType() == DOMNode::ELEMENT_NODE)
                out += (out.empty() ? "" : " ") + std::string(DOMToCString(c->getNodeName()).GetString());
        return out;
    }
    DOMElement* Child(DOMNode* e, int i)
    {
        // Counts from 0 and over elements only: i goes down just when the type test has passed, so
        // text nodes do not use up an index. Past the last element the result is null, which the
        // loops below use as their end.
        for (DOMNode* c = e ? e->getFirstChild() : nullptr; c; c = c->getNextSibling())
            if (c->getNodeType() == DOMNode::ELEMENT_NODE && i-- == 0)
                return static_cast<DOMElement*>(c);
        return nullptr;
    }
    std::string Print()
    {
        CString text;
        PrintDocumentToString(text, false);
        return text.GetString();
    }
};

// Each test gets its own model, input and converter. A test may convert more than once, and then
// works on the same document.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        utilsprior::InitXML();
        // A fixed clock makes the header's times repeatable, which the comparison with the stored
        // document needs; one test moves it to tell two conversions apart.
        AfxSetCurrentTimeSource([] { return time_t(1700000000); });
        m_in.title = "Orders";
        m_in.mapName = "Orders";
        m_in.mapVersion = "2.0.0";
        m_in.methodName = "Orders_map";
        // The input holds a pointer, so what a test changes in m_map up to the call of ConvertMap
        // is converted.
        m_in.pModel = &m_map;
    }
    void TearDown() override
    {
        // The time source is global to the process; without the reset the fixed clock would carry
        // over into later tests.
        AfxResetCurrentTimeSource();
        utilsprior::TermXML();
    }
    CObjMapBODef& Window(const char* type, BYTE kind, int x = 0, int y = 0)
    {
        // Hands back the window's definition, to which the tests add attributes. The variable name
        // comes out as "Obj" and the type: "Out" gives "ObjOut".
        return *m_map.AddWindow(type, kind, x, y, nullptr)->m_pDef;
    }
    DOMElement* Ops() { return m_cnv.LocateElement(m_cnv.Root(), "GUIBody/GUIOperations", false); }
    // Null when the diagram was left without nodes; the test of the failed check relies on that.
    DOMElement* Nodes() { return m_cnv.LocateElement(m_cnv.Root(), kNodesPath, false); }
    static constexpr const char* kDiagramPath = "DLMInfo/DLMMethod/ModelDLMMethod/Diagram";
    static constexpr const char* kNodesPath = "DLMInfo/DLMMethod/ModelDLMMethod/Diagram/DiagramBody/Nodes";

    CNativeMapModel m_map;
    ConversionInput m_in;
    Converter m_cnv;
};

} // namespace

TEST_F(ConvertTest, SectionsInOrderAndReplacedInPlaceOnASecondConversion)
{
    m_map.m_strMessages = "1000\tfirst";
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    // DLMInfo stands before GUIBody although the converter builds it second.
    EXPECT_EQ(m_cnv.Children(m_cnv.Root()), "Header DLMInfo GUIBody Messages");
    EXPECT_EQ(m_cnv.Attr(m_cnv.Root(), "Name"), "Orders");
    EXPECT_EQ(m_cnv.Attr(m_cnv.Root(), "Version"), "2.0.0");
    EXPECT_EQ(m_cnv.Attr(m_cnv.Root(), "FormatVersion"), "1.0.0");
    EXPECT_EQ(m_cnv.Children(m_cnv.LocateElement(m_cnv.Root(), "DLMInfo", false)),
              "Desc CreationDate LastModified OwnerType TraceLevel IsFrozen IsCompiled DLMClassPath ParentName "
              "ParentVersion Properties DLMMethod");
    const CString created = m_cnv.Text(m_cnv.LocateElement(m_cnv.Root(), "Header/CreateTime", false));

    // One hour later than SetUp's clock. If the second run made a new document, its creation time
    // would move along with the modification time.
    AfxSetCurrentTimeSource([] { return time_t(1700003600); });
    m_map.m_strMessages = "1000\tsecond";
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    EXPECT_EQ(m_cnv.Children(m_cnv.Root()), "Header DLMInfo GUIBody Messages") << "no second copy";
    // The header of the first run is updated, not written anew: the creation time stays and only
    // ModifyTime differs from it.
    EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(m_cnv.Root(), "Header/CreateTime", false)), created);
    EXPECT_NE(m_cnv.Text(m_cnv.LocateElement(m_cnv.Root(), "Header/ModifyTime", false)), created);
    // The new messages have to take the place of the old ones; finding both texts would mean that
    // they were added.
    EXPECT_NE(m_cnv.Print().find("second"), std::string::npos);
    EXPECT_EQ(m_cnv.Print().find("first"), std::string::npos);
}

TEST_F(ConvertTest, OperationsByKindAndSources)
{
    CObjMapBODef& in = Window("In", SlotSource);
    CObjMapBODef& out = Window("Out", SlotDestination, 300);
    CObjMapBODefAttr* a = AddSimple(in, "A");
    CObjMapBODefAttr* b = AddSimple(in, "B");
    CObjMapBODefAttr* c = AddSimple(in, "C");
    struct Case {
        const char* name;
        LONG kind;
        std::vector<std::vector<const char*>> inputs; // source, leading, trailing
        const char* tag;
        const char* children; // of the operation element
        const char* details;  // the texts of the children after BaseAttr
        int sources;          // BOPath under BOPathSrcs
    };
    // The last three rows cover the choice by number of sources. A join of one and a copy of two
    // do not suit their kind and become OpCustom with no sources, while OpNone becomes OpCustom
    // too but keeps its source.
    const Case cases[] = {
        {"Copy", OpCopy, {{"A", "", ""}}, "OpCopy", "BaseAttr", "", 1},
        {"Join",
         OpJoin,
         {{"A", "a", "x"}, {"B", "b", "y"}, {"C", "c", "z"}},
         "OpJoin",
         "BaseAttr Delimiters",
         "a|xb|yc|z",
         3},
        {"Split", OpSplit, {{"A", ";", ""}}, "OpSplit", "BaseAttr SplitIndex Separator", "2|;", 1},
        {"Sub",
         OpSubmap,
         {{"A", "", ""}},
         "OpSubMap",
         "BaseAttr SubMapName SubMapType SubMapCond",
         "Child|Native|n > 0",
         1},
        {"JoinOfOne", OpJoin, {{"A", "", ""}}, "OpCustom", "BaseAttr", "", 0},
        {"CopyOfTwo", OpCopy, {{"A", "", ""}, {"B", "", ""}}, "OpCustom", "BaseAttr", "", 0},
        {"Custom", OpNone, {{"A", "", ""}}, "OpCustom", "BaseAttr", "", 1},
    };
    auto source = [&](const char* n) { return std::string(n) == "A" ? a : std::string(n) == "B" ? b : c; };
    for (const Case& k : cases) {
        CObjMapBODefAttr* d = AddSimple(out, k.name);
        // Every row gets the same texts and split position, whatever its kind. That way the
        // expected children also show that a kind writes its own details and none of the others'.
        d->SetOperation(k.kind, "Child", "Native", "n > 0", 2);
        for (const auto& i : k.inputs)
            d->AddMetaAttr(source(i[0]), i[1], i[2]);
        // Code makes the walk write the operation, so no links are needed here. The comment
        // repeats the case's name, to be found again below.
        d->SetCode("code;");
        d->m_strComments = k.name;
    }
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    DOMElement* ops = Ops();
    // One operation per row in the order the attributes were added, which lets the loop below pair
    // them by index.
    ASSERT_EQ(m_cnv.Children(ops), "OpCopy OpJoin OpSplit OpSubMap OpCustom OpCustom OpCustom");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        DOMElement* op = m_cnv.Child(ops, static_cast<int>(i));
        EXPECT_EQ(m_cnv.Children(op), k.children) << k.name;
        std::string details;
        // Starts at 1 because child 0 is the BaseAttr. The loop ends when Child runs out of
        // elements.
        for (int n = 1; m_cnv.Child(op, n) != nullptr; ++n) {
            DOMElement* e = m_cnv.Child(op, n);
            // An element with children, such as Delimiters, adds its children's texts; a plain one
            // adds its own. The join's single Delimiters element thus reads "a|xb|yc|z", the
            // split's two elements read "2|;".
            std::string t = m_cnv.Children(e).empty() ? m_cnv.Text(e).GetString() : "";
            for (DOMElement* d = m_cnv.Child(e, 0); d; d = static_cast<DOMElement*>(d->getNextElementSibling()))
                t += (t.empty() ? "" : "|") + std::string(m_cnv.Text(d).GetString());
            details += (details.empty() ? "" : "|") + t;
        }
        EXPECT_EQ(details, k.details) << k.name;
        DOMElement* base = m_cnv.Child(op, 0);
        // Compares lengths instead of spelling out the list: Children joins the tags with one
        // blank, so three sources give 3 * 6 + 2 = 20 characters and none gives 0.
        EXPECT_EQ(m_cnv.Children(m_cnv.LocateElement(base, "BOPathSrcs", false)).size(),
                  k.sources == 0 ? 0u : std::string("BOPath").size() * k.sources + (k.sources - 1))
            << k.name;
        // The order must also hold for the two rows whose BOPathSrcs was removed and made again.
        EXPECT_EQ(m_cnv.Children(base), "BOPathDst BOPathSrcs Comment") << k.name;
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(base, "Comment", false)), k.name);
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(base, "BOPathDst/BOPath/Path", false)), CString("ObjOut.") + k.name);
    }
}

TEST_F(ConvertTest, PathsAndClassesOfAttributes)
{
    CObjMapBODef& in = Window("In", SlotSource);
    CObjMapBODef& out = Window("Out", SlotDestination, 300);
    CObjMapBODef& tmp = Window("Temp", SlotTemporary, 300, 300);
    CObjMapBODefAttr* name = AddSimple(in, "Name");
    // The cardinality decides between TypeBOMultiple ("n") and TypeBOSingle ("1"); Amount hangs
    // below the repeated one, so that a path with an inner index occurs.
    CObjMapBODef* lines = AddChild(out, "Lines", "Line", "n");
    CObjMapBODef* one = AddChild(out, "Head", "Head", "1");
    CObjMapBODefAttr* amount = AddSimple(*lines, "Amount");
    CObjMapBODefAttr* var = AddSimple(tmp, "nVar");
    struct Case {
        CObjMapBODefAttr* attr;
        const char* path;
        const char* cls;
        const char* version;
    };
    // The rows stand in walk order, since they are matched to the operations by index: Lines, its
    // member Amount, then Head, and last the variable of the window added last. Lines loses its
    // trailing "[0]", Amount keeps the one inside its path. The two simple attributes have no type
    // version and show the "<NotKnown>" that is written for an empty one.
    const Case cases[] = {
        {out.GetAttr(0), "ObjOut.Lines", "TypeBOMultiple", "1.0.0"},
        {amount, "ObjOut.Lines[0].Amount", "TypeBasic", "<NotKnown>"},
        {one->m_pParentAttr, "ObjOut.Head", "TypeBOSingle", "1.0.0"},
        {var, "ObjTemp.nVar", "TypeTempVar", "<NotKnown>"},
    };
    // All four take the same source, so its path is the same in each operation and only the
    // destination side varies.
    for (const Case& c : cases) {
        c.attr->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        c.attr->AddMetaAttr(name, "", "");
        c.attr->SetCode("x;");
    }
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    ASSERT_EQ(m_cnv.Children(Ops()), "OpCopy OpCopy OpCopy OpCopy") << "in walk order, depth first";
    for (size_t i = 0; i < std::size(cases); ++i) {
        DOMElement* base = m_cnv.Child(m_cnv.Child(Ops(), static_cast<int>(i)), 0);
        DOMElement* dst = m_cnv.LocateElement(base, "BOPathDst/BOPath", false);
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(dst, "Path", false)), cases[i].path);
        EXPECT_EQ(m_cnv.Attr(dst, "AttrClass"), cases[i].cls) << cases[i].path;
        EXPECT_EQ(m_cnv.Attr(base, "BusObjVersion"), cases[i].version) << cases[i].path;
        // The source goes through the same path code as the destination.
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(base, "BOPathSrcs/BOPath/Path", false)), "ObjIn.Name");
    }
    // The temporary window's variables, by index; the input window's nothing.
    DOMElement* objs = m_cnv.LocateElement(m_cnv.Root(), "GUIBody/GUIBusObjs", false);
    // Windows are written in the order they were added: 0 is In, 1 is Out, 2 is Temp.
    EXPECT_EQ(m_cnv.Children(m_cnv.Child(objs, 0)), "RoleType GUICoord2");
    EXPECT_EQ(m_cnv.Children(m_cnv.LocateElement(m_cnv.Child(objs, 0), "RoleType", false)), "RoleIn");
    DOMElement* tmpVar = m_cnv.LocateElement(m_cnv.Child(objs, 2), "RoleType/RoleTmp/TmpVarAttrs/TmpVarAttr", false);
    EXPECT_EQ(m_cnv.Attr(tmpVar, "Name"), "nVar");
    // The index is the variable's position in its window, counted from 0.
    EXPECT_EQ(m_cnv.Attr(tmpVar, "Index"), "0");
}

TEST_F(ConvertTest, TheDiagramNumbersNodesAndLinksAndReferencesTheOperations)
{
    // Nothing to run: start 1, success 2, one link 3.
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    EXPECT_TRUE(m_cnv.DiagramComplete());
    EXPECT_EQ(m_cnv.Children(Nodes()), "InitialNode SuccessEndNode");
    // LocateElement takes a plain character pointer; the temporary string lives to the end of the
    // full expression, long enough for the call.
    DOMElement* links =
        m_cnv.LocateElement(m_cnv.Root(), std::string(kDiagramPath).append("/DiagramBody/Links").c_str(), false);
    EXPECT_EQ(m_cnv.Children(links), "TransitionLink");
    // Two nodes use up numbers 1 and 2, so the one link gets 2 + 1 = 3.
    EXPECT_NE(m_cnv.Print().find("UniqID=\"_3\""), std::string::npos);

    // One verb and two actions: verb 2, actions 3 and 4, success 5, links 6 to 9.
    CObjMapBODef& in = Window("In", SlotSource);
    CObjMapBODef& out = Window("Out", SlotDestination, 300);
    CObjMapBODefAttr* a = AddSimple(in, "A");
    CObjMapBODefAttr* x = AddSimple(out, "X");
    CObjMapBODefAttr* y = AddSimple(out, "Y");
    CObjMapBODefAttr* note = AddSimple(out, "Note");
    // Both have code as well as a link. The walk writes their operations because of the code, and
    // the pass over the links must then leave them out.
    for (CObjMapBODefAttr* d : {x, y}) {
        d->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        d->AddMetaAttr(a, "", "");
        m_map.AddLink(a, d);
        d->SetCode("ObjOut.set();");
        d->m_bGenerated = 1;
    }
    // A comment without code: the attribute gets an operation but no entry among the actions,
    // hence no node.
    note->m_strComments = "only a comment";
    // Filed under the type name "Out", not under the path "ObjOut", so this takes the match by
    // type, both in the walk and when the node is made.
    m_map.m_verbs.push_back(new CVerbDesc("Out", "verb comment", "ObjOut.setVerb(\"Create\");"));
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    EXPECT_EQ(m_cnv.Children(Nodes()), "InitialNode ActionNode ActionNode ActionNode SuccessEndNode");
    // Located again on purpose: the second conversion released the old DLMInfo, and the earlier
    // pointer with it.
    links = m_cnv.LocateElement(m_cnv.Root(), std::string(kDiagramPath).append("/DiagramBody/Links").c_str(), false);
    EXPECT_EQ(m_cnv.Children(links), "TransitionLink TransitionLink TransitionLink TransitionLink");
    const std::string text = m_cnv.Print();
    // Five nodes, so the links are 5 + 1 to 5 + 4.
    for (const char* id : {"_6", "_7", "_8", "_9"})
        EXPECT_NE(text.find(std::string("UniqID=\"") + id + "\""), std::string::npos) << id;
    // The ":VarName=ObjOut" part picks the GUIBusObj by its attribute, as there is one for each
    // window.
    DOMElement* verb = m_cnv.LocateElement(m_cnv.Root(),
                                           "GUIBody/GUIBusObjs/GUIBusObj:VarName=ObjOut/RoleType/"
                                           "RoleOut/VerbAttrs/VerbAttr",
                                           false);
    // The verb's node comes right after the start node. Its comment is by now the description's,
    // no longer the type name the walk had put there.
    EXPECT_EQ(m_cnv.Attr(verb, "UniqIDRef"), "_2");
    EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(verb, "Comment", false)), "verb comment");
    EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(verb, "Path", false)), "ObjOut");
    struct Ref {
        int op;
        const char* id;
        const char* order;
    };
    // Node number and order count separately: the first action is node 3, behind start and verb,
    // but has order 1. The attribute with only a comment keeps the zeros it was written with.
    for (const Ref& r : {Ref{0, "_3", "1"}, Ref{1, "_4", "2"}, Ref{2, "_0", "0"}}) {
        DOMElement* base = m_cnv.Child(m_cnv.Child(Ops(), r.op), 0);
        EXPECT_EQ(m_cnv.Attr(base, "UniqIDRef"), r.id) << r.op;
        EXPECT_EQ(m_cnv.Attr(base, "ExecutionOrder"), r.order) << r.op;
        EXPECT_EQ(m_cnv.Attr(base, "DisplayOrder"), r.order) << r.op;
    }
    EXPECT_EQ(m_cnv.Children(Ops()), "OpCopy OpCopy OpCustom") << "the links' destinations have code: no second";
}

TEST_F(ConvertTest, SubmapNodesAndTemporaryDeclarations)
{
    CObjMapBODef& in = Window("In", SlotSource);
    CObjMapBODef& tmp = Window("Temp", SlotTemporary, 300, 300);
    CObjMapBODef& out = Window("Out", SlotDestination, 300);
    CObjMapBODefAttr* src = AddSimple(in, "A");
    std::vector<CObjMapBODefAttr*> vars;
    // Three types with an initial value and one without, so each outcome of TempVarDeclaration is
    // covered.
    for (auto [n, t] : {std::pair{"a", "String"}, {"b", "int"}, {"c", "float"}, {"d", "Date"}}) {
        CObjMapBODefAttr* v = AddSimple(tmp, n, t);
        v->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        v->AddMetaAttr(src, "", "");
        m_map.AddLink(src, v);
        v->SetCode(CString(n) + " = 1;");
        v->m_bGenerated = 1;
        // The link makes each variable depend on the one before. Declarations are written in the
        // checked order of the actions, so this fixes the order of the lines expected below.
        if (!vars.empty())
            m_map.AddLink(vars.back(), v); // a before b before c before d
        vars.push_back(v);
    }
    CObjMapBODef* lines = AddChild(out, "Lines", "Line", "n");
    (void)lines;
    // The attribute Lines itself, which owns the child definition; the submap fills it as a whole.
    CObjMapBODefAttr* sub = out.GetAttr(0);
    sub->SetOperation(OpSubmap, "LineMap", "Native", "", -1);
    sub->AddMetaAttr(src, "", "");
    m_map.AddLink(src, sub);
    // The code holds a submap call, but the kind is OpSubmap, so the node is wrapped in a
    // SubMapNode and the scanner is not asked.
    sub->SetCode("ZuvMapService.runMap(\"LineMap\", \"Native\", ObjIn.get(\"A\"), ObjOut, \"Lines\");");
    sub->m_bGenerated = 1;
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    DOMElement* section2 =
        m_cnv.LocateElement(m_cnv.Root(), (std::string(kDiagramPath) + "/Declaration/Section2").c_str(), false);
    // Line ends are brought to one form first, so the comparison depends on the declarations
    // alone.
    EXPECT_EQ(std::string(utilsprior::ZTDOMDocBase::Win2Unix(m_cnv.Text(section2)).GetString()),
              "String a=null;\nint b=0;\nfloat c=(float)0.0;\nDate d;\n");
    DOMElement* node = m_cnv.LocateElement(Nodes(), "SubMapNode", false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_cnv.Attr(node, "SubMapName"), "LineMap");
    EXPECT_EQ(m_cnv.Attr(node, "SubMapType"), "Native");
    // The action stands inside the SubMapNode, not next to it.
    EXPECT_EQ(m_cnv.Children(node), "ActionNode");
}

TEST_F(ConvertTest, AFailedCheckLeavesTheDiagramWithoutNodesAndIsReported)
{
    CObjMapBODef& out = Window("Out", SlotDestination, 300);
    Window("Out", SlotDestination, 600).m_nNumber = 5; // numbers 0 and 5: a gap
    // The attribute has code, so with a passed check there would be a node for it.
    AddSimple(out, "X")->SetCode("x;");
    std::vector<UINT> reported;
    // The callback copies the messages into a local of the test, captured by reference; it is
    // called during ConvertMap, while that local is alive.
    m_in.reportCheck = [&](const std::vector<UINT>& ids) { reported = ids; };
    // A failed check does not change the return value; DiagramComplete is what tells.
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    EXPECT_FALSE(m_cnv.DiagramComplete());
    EXPECT_EQ(reported, std::vector<UINT>{kIdsIndexGap});
    // These three are written before the check runs, so they are there in either case.
    EXPECT_EQ(m_cnv.Children(m_cnv.LocateElement(m_cnv.Root(), kDiagramPath, false)),
              "ModelStructureElement Declaration DiagramBody");
    EXPECT_EQ(Nodes(), nullptr);
    EXPECT_EQ(m_cnv.Children(m_cnv.Root()), "Header DLMInfo GUIBody Messages") << "the rest is written";
}

TEST_F(ConvertTest, PropertiesAndParameters)
{
    m_map.m_nValidationLevel = 2;
    m_map.m_bFailOnInvalid = 1;
    m_map.m_strImports = "import a;\r\nimport b;";
    // Numbers start at 0 in each list; the inputs come first in the document, then the output.
    m_in.inputs = {{"ObjA", 0, "A", "1.0.0"}, {"ObjB", 1, "B", "1.1.0"}};
    m_in.outputs = {{"ObjC", 0, "C", "2.0.0"}};
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    DOMElement* refs = m_cnv.LocateElement(m_cnv.Root(), "DLMInfo/DLMMethod/DLMParmRefs", false);
    ASSERT_EQ(m_cnv.Children(refs), "DLMParmRef DLMParmRef DLMParmRef");
    // Expected ParmUsage by position: "1" for the two inputs, "2" for the output.
    const char* usage[] = {"1", "1", "2"};
    const char* type[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        DOMElement* ref = m_cnv.Child(refs, i);
        // The references carry the map's name, "Orders", not the method's "Orders_map", which
        // appears in DLMMethodName alone.
        EXPECT_EQ(m_cnv.Attr(ref, "MethodName"), "Orders");
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(ref, "ParmUsage", false)), usage[i]);
        EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(ref, "ParmObjType", false)), type[i]);
    }
    const std::string text = m_cnv.Print();
    for (const char* piece : {"DATA_VALIDATION_LEVEL", "FAIL_ON_INVALID_DATA", "import b;"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(m_cnv.Text(m_cnv.LocateElement(m_cnv.Root(), "DLMInfo/DLMMethod/DLMMethodName", false)), "Orders_map");
}

// The sandbox's sample order map, converted as the program does it (the
// windows' rectangles as stored), against the document written by hand.
TEST_F(ConvertTest, TheSampleOrderMapIsTheHandWrittenDocument)
{
    mapsamples::BuildOrderMap(m_map);
    // Title and map name are the same here; the version stays as SetUp left it. No windowRect is
    // set, so the rectangles are those stored in the model.
    m_in.title = m_in.mapName = "OrderToInvoice";
    m_in.methodName = "OrderToInvoice_map";
    m_in.inputs = {{"ObjOrder", 0, "Order", "1.0.0"}, {"ObjCustomer", 1, "Customer", "1.0.0"}};
    m_in.outputs = {{"ObjInvoice", 0, "Invoice", "1.0.0"}};
    ASSERT_TRUE(m_cnv.ConvertMap(m_in));
    EXPECT_TRUE(m_cnv.DiagramComplete());
    std::ifstream golden(CONVERT_FIXTURE_DIR "OrderToInvoice.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened reads as empty text; stopping here names that cause instead
    // of a parse failure or a long list of differing lines.
    ASSERT_FALSE(text.empty());
    DOM_Document expected = utilsprior::ZTDOMDocBase::GetDOMDocumentFromBuffer(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), false);
    ASSERT_TRUE(expected);
    // Compared in canonical form, so the order of attributes and the indentation of the stored
    // file do not count, while the order of elements does.
    ExpectSameLines(Canonical(m_cnv.GetDocument().get()), Canonical(expected.get()));

    // Written with its document type, it reads back valid.
    const std::string path = ::testing::TempDir() + "OrderToInvoice-converted.xml";
    ASSERT_TRUE(m_cnv.SaveToFile(path.c_str(), true));
    bool bParsed = false, bValid = false;
    // Reads the file back from disk with validation, which checks the order of elements against
    // the document type as well as the content compared above.
    utilsprior::ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(path.c_str(), bParsed, bValid);
    EXPECT_TRUE(bParsed);
    EXPECT_TRUE(bValid) << path;
}
