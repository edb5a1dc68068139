// The map document: the save and load orders, the generated server diagram,
// properties with their older places, variables and operations.
#include "mapfixture.h"
#include "xmltestenv.h"

#include <utils/ztutilwinregistry.h>

#include <xercesc/dom/DOM.hpp>

#include <memory>

using namespace xmltest;

namespace {

// Gives access to the protected building blocks of the map document.
class CMapDocProbe : public CZTMapDOM {
public:
    using CZTMapDOMDocBase::AddAttrPath;
    using CZTMapDOMDocBase::AddIOParams;
    using CZTMapDOMDocBase::GenerateDLMMethodName;
    using CZTMapDOMDocBase::GetAttrPath;
    using CZTMapDOMDocBase::GetReferencedCode;
    using CZTMapDOMDocBase::GetTempVarDeclaration;
    using CZTMapDOMDocBase::SaveHeader;
    DOM_Element Root() { return m_doc->getDocumentElement(); }
    DOM_Element At(const char* pszPath) { return LocateElement(Root(), pszPath, false); }
    std::string Print(const char* pszPath)
    {
        int n = 0;
        std::unique_ptr<char, decltype(&std::free)> text(PrintDOMTree(*At(pszPath), n), &std::free);
        return text.get();
    }
    bool Load(const std::string& text, bool bValidate)
    {
        return SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), bValidate);
    }
};

template <class T> T* AddOp(COperations& ops, const char* pszDst, const char* pszCode, int nExec)
{
    auto* pOp = new T;
    pOp->m_destination = MakePath(pszDst, "String");
    pOp->m_strReferencedCode = pszCode;
    pOp->m_nExecutionOrder = nExec;
    pOp->m_nDisplayOrder = 10 - nExec;
    pOp->m_strBusObjVersion = "1.0.0";
    ops.Add(pOp);
    return pOp;
}

// Two inputs, one output, one temporary variable and one operation of every kind.
void BuildFullMap(CSmallMap& map)
{
    map.props.m_strName = "Full";
    map.props.m_strVersion = "2.1.0";
    map.props.m_nTraceLevel = 3;
    map.props.m_nOwnerType = 1;
    map.props.m_bIsFrozen = true;
    map.props.m_bImplicitDBTransactionBracketing = false;
    map.props.m_strConfigurationState = "inactive";
    map.props.m_eMapDirection = EMapDirection::GEN_TO_APP;
    map.props.m_nDataValidationLevel = 2;
    map.props.m_nEntityPoolSize = 7;
    map.props.m_bFailOnInvalidData = true;
    map.props.m_strImports = "java.util.*\njava.io.*";
    map.props.m_strDeclarations = "int a;";
    const char* names[] = {"in1", "in2", "out", "tmp"};
    for (int i = 0; i < 4; ++i) {
        CBusObjBase* pVar = i < 2    ? static_cast<CBusObjBase*>(new CBusObjIn)
                            : i == 2 ? static_cast<CBusObjBase*>(new CBusObjOut)
                                     : static_cast<CBusObjBase*>(new CBusObjTmp);
        pVar->m_nIndex = i;
        pVar->m_strVarName = names[i];
        pVar->m_strBOType = "Type" + CString(names[i]);
        pVar->m_strVersion = "1.0.0";
        pVar->m_rect = RECT{i, i + 1, i + 100, i + 50};
        map.vars.Add(pVar);
    }
    auto* pTmp = static_cast<CBusObjTmp*>(map.vars[3]);
    for (int k = 0; k < 2; ++k) {
        CBusObjTmp::TmpVarAttr attr;
        attr.m_nIndex = k;
        attr.m_strAttrType = k == 0 ? "int" : "String";
        attr.m_strName = k == 0 ? "count" : "text";
        pTmp->m_attrs.Add(attr);
    }
    // Listed out of execution order: saving sorts them.
    auto* pJoin = AddOp<COperationJoin>(map.ops, "out.Name", "out.Name = in1.A + in2.B;", 2);
    pJoin->m_sources.Add(MakePath("in1.A", "String"));
    pJoin->m_sources.Add(MakePath("in2.B", "String"));
    pJoin->m_delimiters.Add("");
    pJoin->m_delimiters.Add(", ");
    pJoin->m_delimiters.Add("");
    auto* pCopy = AddOp<COperationCopy>(map.ops, "out.Id", "  \r\n ", 1);
    pCopy->m_sources.Add(MakePath("in1.Id", "String"));
    auto* pSplit = AddOp<COperationSplit>(map.ops, "out.First", "split();", 3);
    pSplit->m_sources.Add(MakePath("in2.Full", "String"));
    pSplit->m_nSplitIndex = 1;
    pSplit->m_strSeparator = ";";
    auto* pSub = AddOp<COperationSubMap>(map.ops, "out.Child", "\nsubmap();\n", 4);
    pSub->m_bAutoUpgrade = true;
    pSub->m_destination.m_bBusObj = true;
    pSub->m_sources.Add(MakePath("in1.Child", "Child", true));
    pSub->m_strSubMapName = "ChildMap";
    pSub->m_strSubMapType = "Native";
    pSub->m_strSubMapCond = "true";
    auto* pSet = AddOp<COperationSetValue>(map.ops, "out.Status", "set();", 5);
    pSet->m_bValueIsString = true;
    pSet->m_strValue = "NEW";
    pSet->m_destination.m_bVerb = true;
    auto* pIdentity = AddOp<COperationIdentity>(map.ops, "out.Key", "", 6);
    pIdentity->m_sources.Add(MakePath("tmp.count", "int"));
    pIdentity->m_sources[0].m_bTempVar = true;
    pIdentity->m_sources[0].m_bMultiple = true;
    pIdentity->m_strRelationshipName = "Rel";
    pIdentity->m_strParticipantName = "Part";
    pIdentity->m_eDirection = EMapDirection::APP_TO_GEN;
    auto* pCustom = AddOp<COperationCustom>(map.ops, "out.Note", "custom();", 7);
    pCustom->m_strComment = "line1\r\nline2";
    pCustom->m_strBusObjVersion = "3.0";
    map.msgs.SetMsgLocale("en_US");
    map.msgs.SetCommonComment("common");
    CUserMsg msg(5, "body", "expl");
    map.msgs.Add(msg);
}

class MapDocTest : public ::testing::Test {
protected:
    void SetUp() override { CZTUtilWinRegistry().SetXMLValidationEnabled(true); }
    CMessageBoxScript script;
};

TEST_F(MapDocTest, FullMapSavesValidatesAndReadsBackEqual)
{
    CSmallMap map;
    BuildFullMap(map);
    CMapDocProbe doc;
    SaveMap(doc, map);
    // Ids from the diagram: copy has blank code (0); join 3, split 5, submap 7, set 9, identity 0, custom 11.
    const int expectedIds[] = {0, 3, 5, 7, 9, 0, 11};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(map.ops[i]->m_nUniqueId, expectedIds[i]) << i;

    CString strText;
    ASSERT_TRUE(doc.PrintDocumentToString(strText, true));
    CMapDocProbe loaded;
    ASSERT_TRUE(loaded.Load(strText.str(), true)) << BoxTexts(script);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);

    CMapProperties props;
    props.m_strConfigurationState = "unchanged";
    CBusObjs vars;
    COperations ops;
    CUserMsgs msgs;
    loaded.GetMapProperties(&props);
    loaded.GetGUIBusObjs(&vars);
    loaded.GetGUIOperations(&ops);
    loaded.GetMessages(msgs);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);

    const CMapProperties& p = map.props;
    EXPECT_EQ(std::string(props.m_strName), std::string(p.m_strName));
    EXPECT_EQ(std::string(props.m_strVersion), std::string(p.m_strVersion));
    EXPECT_EQ(props.m_nTraceLevel, 3);
    EXPECT_EQ(props.m_nOwnerType, 1);
    EXPECT_TRUE(props.m_bIsFrozen);
    EXPECT_FALSE(props.m_bIsCompiled);
    EXPECT_FALSE(props.m_bImplicitDBTransactionBracketing);
    EXPECT_EQ(std::string(props.m_strConfigurationState), "inactive");
    EXPECT_TRUE(props.m_eMapDirection == EMapDirection::GEN_TO_APP);
    EXPECT_EQ(props.m_nDataValidationLevel, 2);
    EXPECT_EQ(props.m_nEntityPoolSize, 7);
    EXPECT_TRUE(props.m_bFailOnInvalidData);
    EXPECT_FALSE(props.m_bInstanceReuse);
    EXPECT_EQ(std::string(props.m_strImports), "java.util.*\njava.io.*");
    EXPECT_EQ(std::string(props.m_strDeclarations), "int a;");

    ASSERT_EQ(vars.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& read = *vars[i];
        const auto& expected = *map.vars[i];
        EXPECT_EQ(typeid(read), typeid(expected));
        EXPECT_EQ(vars[i]->m_nIndex, map.vars[i]->m_nIndex);
        EXPECT_EQ(std::string(vars[i]->m_strVarName), std::string(map.vars[i]->m_strVarName));
        EXPECT_EQ(std::string(vars[i]->m_strBOType), std::string(map.vars[i]->m_strBOType));
        EXPECT_EQ(vars[i]->m_rect.right, map.vars[i]->m_rect.right);
        EXPECT_EQ(vars[i]->m_rect.bottom, map.vars[i]->m_rect.bottom);
    }
    auto* pTmp = dynamic_cast<CBusObjTmp*>(vars[3]);
    ASSERT_NE(pTmp, nullptr);
    ASSERT_EQ(pTmp->m_attrs.GetSize(), 2);
    EXPECT_EQ(std::string(pTmp->m_attrs[1].m_strName), "text");

    ASSERT_EQ(ops.GetSize(), 7);
    for (int i = 0; i < 7; ++i) {
        const COperationBase& a = *ops[i];
        const COperationBase& b = *map.ops[i];
        EXPECT_EQ(typeid(a), typeid(b)) << i;
        EXPECT_EQ(a.m_nExecutionOrder, b.m_nExecutionOrder);
        EXPECT_EQ(a.m_nDisplayOrder, b.m_nDisplayOrder);
        EXPECT_EQ(a.m_bAutoUpgrade, b.m_bAutoUpgrade);
        EXPECT_EQ(a.m_nUniqueId, b.m_nUniqueId);
        EXPECT_EQ(std::string(a.m_strComment), std::string(b.m_strComment));
        EXPECT_EQ(std::string(a.m_strBusObjVersion), std::string(b.m_strBusObjVersion));
        EXPECT_FALSE(a.m_destination != b.m_destination) << i;
        ASSERT_EQ(a.m_sources.GetSize(), b.m_sources.GetSize());
        for (INT_PTR k = 0; k < a.m_sources.GetSize(); ++k)
            EXPECT_FALSE(a.m_sources[k] != b.m_sources[k]);
        CString strCode = b.m_strReferencedCode;
        strCode.Trim(" \t\r\n");
        EXPECT_EQ(std::string(a.m_strReferencedCode), std::string(strCode)) << i;
    }
    const auto& join = dynamic_cast<const COperationJoin&>(*ops[1]);
    ASSERT_EQ(join.m_delimiters.GetSize(), 3);
    EXPECT_EQ(std::string(join.m_delimiters[1]), ", ");
    EXPECT_EQ(std::string(join.m_delimiters[2]), "");
    const auto& split = dynamic_cast<const COperationSplit&>(*ops[2]);
    EXPECT_EQ(split.m_nSplitIndex, 1);
    EXPECT_EQ(std::string(split.m_strSeparator), ";");
    const auto& sub = dynamic_cast<const COperationSubMap&>(*ops[3]);
    EXPECT_EQ(std::string(sub.m_strSubMapName), "ChildMap");
    EXPECT_EQ(std::string(sub.m_strSubMapType), "Native");
    EXPECT_EQ(std::string(sub.m_strSubMapCond), "true");
    const auto& set = dynamic_cast<const COperationSetValue&>(*ops[4]);
    EXPECT_TRUE(set.m_bValueIsString);
    EXPECT_EQ(std::string(set.m_strValue), "NEW");
    const auto& identity = dynamic_cast<const COperationIdentity&>(*ops[5]);
    EXPECT_EQ(std::string(identity.m_strRelationshipName), "Rel");
    EXPECT_EQ(std::string(identity.m_strParticipantName), "Part");
    EXPECT_TRUE(identity.m_eDirection == EMapDirection::APP_TO_GEN);
    ASSERT_EQ(msgs.GetSize(), 1);
    EXPECT_EQ(std::string(msgs.GetCommonComment()), "common");
}

TEST_F(MapDocTest, ServerDiagramNumbersNodesAndLinksInOneChain)
{
    CSmallMap map;
    BuildFullMap(map);
    CMapDocProbe doc;
    SaveMap(doc, map);
    const char* body = "DLMInfo/DLMMethod/ModelDLMMethod/Diagram/DiagramBody";
    DOM_Element nodes = doc.LocateElement(doc.At(body), "Nodes", true);
    // Start 1, join 3, split 5, submap 7, set 9, custom 11, end 13.
    std::vector<std::string> ids;
    for (auto* p = nodes->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling()) {
        auto* pNode = static_cast<xercesc::DOMElement*>(p);
        auto* pList = pNode->getElementsByTagName(u"ModelActivityElement");
        ids.push_back(Utf8(pNode->getTagName()) +
                      Utf8(static_cast<xercesc::DOMElement*>(pList->item(0))->getAttribute(u"UniqID")));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"InitialNode_1", "ActionNode_3", "ActionNode_5", "SubMapNode_7",
                                             "ActionNode_9", "ActionNode_11", "SuccessEndNode_13"}));
    DOM_Element links = doc.LocateElement(doc.At(body), "Links", true);
    std::vector<std::string> connects;
    for (auto* p = links->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling()) {
        auto* pLink = doc.LocateElement(p, "Link", true);
        connects.push_back(
            std::string(doc.GetAttribString(doc.LocateElement(pLink, "ModelActivityElement", true), "UniqID")) + ":" +
            std::string(doc.GetAttribString(doc.LocateElement(pLink, "Connect", true), "From")) + ">" +
            std::string(doc.GetAttribString(doc.LocateElement(pLink, "Connect", true), "To")));
        EXPECT_EQ(doc.LocateElement(p, "GuardCondition", true)->getFirstChild(), nullptr);
    }
    EXPECT_EQ(connects,
              (std::vector<std::string>{"_2:_1>_3", "_4:_3>_5", "_6:_5>_7", "_8:_7>_9", "_10:_9>_11", "_12:_11>_13"}));
    // The submap node wraps an action node of the same number; auto-upgrade gives XML without UserModified.
    EXPECT_EQ(doc.Print("DLMInfo/DLMMethod/ModelDLMMethod/Diagram/DiagramBody/Nodes/SubMapNode"),
              "<SubMapNode SubMapName=\"ChildMap\" SubMapType=\"Native\"><ActionNode><ProcessStep><Node>"
              "<ModelActivityElement UniqID=\"_7\"><ModelElement Version=\"0\"><Desc></Desc></ModelElement>"
              "<Label>Child</Label></ModelActivityElement></Node></ProcessStep><CodeFragment Type=\"XML\">submap();"
              "</CodeFragment></ActionNode></SubMapNode>");
    EXPECT_EQ(doc.GetAttribString(doc.At("DLMInfo/DLMMethod/ModelDLMMethod/Diagram/DiagramBody/Nodes/ActionNode/"
                                         "ProcessStep/Node"),
                                  "UserModified"),
              "Yes");
    // Parameters: two inputs and the output, in list order; the temporary only in Section2.
    std::vector<std::string> usages;
    DOM_Element refs = doc.At("DLMInfo/DLMMethod/DLMParmRefs");
    for (auto* p = refs->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling())
        usages.push_back(std::string(doc.GetAttribString(p, "DLMParmName")) + "=" +
                         std::string(doc.GetElementValueString(doc.LocateElement(p, "ParmUsage", true))));
    EXPECT_EQ(usages, (std::vector<std::string>{"in1=1", "in2=1", "out=2"}));
    CString s1, s2;
    doc.GetDeclarations(doc.At("DLMInfo/DLMMethod/ModelDLMMethod/Diagram"), s1, s2);
    EXPECT_EQ(std::string(s2), "int count=0;\r\nString text=null;\r\n");
}

TEST_F(MapDocTest, MapWithoutCodeHasStartLinkAndEnd)
{
    CSmallMap map;
    map.props.m_strName = "Empty";
    AddOp<COperationCopy>(map.ops, "a.b", " \t", 1);
    CMapDocProbe doc;
    SaveMap(doc, map);
    EXPECT_EQ(map.ops[0]->m_nUniqueId, 0);
    DOM_Element body = doc.At("DLMInfo/DLMMethod/ModelDLMMethod/Diagram/DiagramBody");
    EXPECT_NE(doc.LocateElement(body, "Nodes/SuccessEndNode/PseudoState/Node/ModelActivityElement:UniqID=_3", false),
              nullptr);
    EXPECT_NE(doc.LocateElement(body, "Links/TransitionLink/Link/ModelActivityElement:UniqID=_2", false), nullptr);
    EXPECT_EQ(doc.GetAttribString(doc.At("GUIBody/GUIOperations/OpCopy/BaseAttr"), "UniqIDRef"), "_0");
    // SetMapProperties again empties the generated method.
    doc.SetMapProperties(&map.props);
    EXPECT_EQ(doc.At("DLMInfo/DLMMethod/ModelDLMMethod")->getFirstChild(), nullptr);
}

TEST_F(MapDocTest, NewDocumentKeepsRootAndWritesFreshHeader)
{
    CMapDocProbe doc;
    ASSERT_TRUE(
        doc.Load("<NativeMap Extra=\"x\" Name=\"Old\"><Header><Title>Old title</Title><Desc>d</Desc>"
                 "<CreateTime Format=\"ISO8601GMT\">1</CreateTime><ModifyTime Format=\"ISO8601GMT\">1</ModifyTime>"
                 "</Header><Junk/></NativeMap>",
                 false));
    doc.SaveHeader();
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.At("Header/Title"))), "Old title");
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.At("Header/CreateTime"))), "1");
    EXPECT_NE(std::string(doc.GetElementValueString(doc.At("Header/ModifyTime"))), "1");
    doc.CreateNewDocument("New");
    EXPECT_EQ(doc.GetAttribString(doc.Root(), "Extra"), "x");
    EXPECT_EQ(std::string(doc.GetMapName()), "New");
    EXPECT_EQ(doc.At("Junk"), nullptr);
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.At("Header/Title"))), "Orrisant Map");
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.At("Header/CreateTime"))),
              std::string(doc.GetElementValueString(doc.At("Header/ModifyTime"))));
    EXPECT_EQ(doc.Print("GUIBody"), "<GUIBody><GUIBusObjs/><GUIOperations/></GUIBody>");
    EXPECT_EQ(std::string(doc.GetMapConfigurationState()), "");
}

TEST_F(MapDocTest, BuildingBlocks)
{
    EXPECT_EQ(std::string(CMapDocProbe::GetTempVarDeclaration("int", "count")), "int count=0;");
    EXPECT_EQ(std::string(CMapDocProbe::GetTempVarDeclaration("String", "s")), "String s=null;");
    EXPECT_EQ(std::string(CMapDocProbe::GetTempVarDeclaration("float", "f")), "float f=(float)0.0;");
    EXPECT_EQ(std::string(CMapDocProbe::GetTempVarDeclaration("string", "s")), "string s;");
    EXPECT_EQ(std::string(CMapDocProbe::GenerateDLMMethodName("Order")), "Order_map");
    EXPECT_EQ(std::string(CMapDocProbe::GenerateDLMMethodName("")), "_map");
    CMapDocProbe doc;
    doc.CreateNewDocument("M");
    doc.AddAttrPath(doc.Root(), "a.b", "T", true, false, true, false);
    EXPECT_EQ(doc.Print("BOPath"),
              "<BOPath AttrCardinality=\"1\" AttrClass=\"TypeTempVar\" AttrType=\"T\"><Path>a.b</Path></BOPath>");
    ASSERT_TRUE(doc.Load("<R><BOPath AttrCardinality=\"n\" AttrClass=\"typebo\" AttrType=\"T\"><Path>x</Path></BOPath>"
                         "<BaseAttr UniqIDRef=\"_0\"/><BaseAttr/></R>",
                         false));
    CString strPath, strType;
    bool b1 = true, b2 = true, b3 = true, b4 = true;
    doc.GetAttrPath(doc.At("BOPath"), strPath, strType, b1, b2, b3, b4);
    EXPECT_FALSE(b1 || b2 || b3 || b4);
    EXPECT_EQ(std::string(strPath), "x");
    EXPECT_EQ(std::string(doc.GetReferencedCode(doc.At("BaseAttr"))), "");
    EXPECT_EQ(script.GetCount(), 0);
    doc.AddIOParams(doc.Root(), false, "m", "1", "p", 4, "T", "2");
    EXPECT_EQ(doc.Print("DLMParmRef"),
              "<DLMParmRef DLMParmName=\"p\" MethodName=\"m\" Version=\"1\"><ParmUsage>2</ParmUsage><SeqNo>4</SeqNo>"
              "<IsBOArray Value=\"No\"/><ParmObjType>T</ParmObjType><ParmVersionReq>2</ParmVersionReq><ParmStatus/>"
              "</DLMParmRef>");
}

struct PropertyCase {
    const char* properties;
    int nLevel;
    int nPool;
    bool bFail;
    bool bBracketing;
    int nDirection;
};

class MapPropertiesTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(MapPropertiesTest, ReadsOlderPlacesAndDefaults)
{
    CMessageBoxScript script;
    CMapDocProbe doc;
    ASSERT_TRUE(doc.Load(std::string("<NativeMap><DLMInfo><Properties>") + GetParam().properties +
                             "</Properties></DLMInfo></NativeMap>",
                         false));
    CMapProperties props;
    doc.GetMapProperties(&props);
    EXPECT_EQ(props.m_nDataValidationLevel, GetParam().nLevel);
    EXPECT_EQ(props.m_nEntityPoolSize, GetParam().nPool);
    EXPECT_EQ(props.m_bFailOnInvalidData, GetParam().bFail);
    EXPECT_EQ(props.m_bImplicitDBTransactionBracketing, GetParam().bBracketing);
    EXPECT_EQ(props.m_eMapDirection.ToId(), GetParam().nDirection);
    EXPECT_EQ(std::string(props.m_strConfigurationState), "active");
}

INSTANTIATE_TEST_SUITE_P(
    Places, MapPropertiesTest,
    ::testing::Values(
        PropertyCase{"", 0, 100, false, true, 0},
        PropertyCase{"<Property Name=\"DATA_VALIDATAION_LEVEL\"><Attributes>"
                     "<Attribute Name=\"Entry1\" Type=\"0\"><Value>2</Value><Desc/></Attribute>"
                     "</Attributes></Property>",
                     2, 100, false, true, 0},
        PropertyCase{"<Property Name=\"DATA_VALIDATAION_LEVEL\"><Attributes>"
                     "<Attribute Name=\"Entry1\" Type=\"0\"><Value>2</Value><Desc/></Attribute>"
                     "</Attributes></Property><Property Name=\"DATA_VALIDATION_LEVEL\"><Attributes>"
                     "<Attribute Name=\"Entry1\" Type=\"0\"><Value>3</Value><Desc/></Attribute>"
                     "</Attributes></Property>",
                     3, 100, false, true, 0},
        PropertyCase{"<Property Name=\"PropertyValues\"><Attributes>"
                     "<Attribute Name=\"RT_ENTITY_POOL_SIZE\" Type=\"0\"><Value/><Desc/></Attribute>"
                     "<Attribute Name=\"FAIL_ON_INVALID_DATA\" Type=\"0\"><Value>TRUE</Value><Desc/></Attribute>"
                     "<Attribute Name=\"MAPPING_DIRECTION\" Type=\"0\"><Value>7</Value><Desc/></Attribute>"
                     "</Attributes></Property><Property Name=\"SystemProperty\"><Attributes>"
                     "<Attribute Name=\"X\" Type=\"0\"><Value>yes</Value><Desc/></Attribute>"
                     "</Attributes></Property>",
                     0, 0, true, false, 0},
        PropertyCase{"<Property Name=\"FAIL_ON_INVALID_DATA\"><Attributes>"
                     "<Attribute Name=\"Entry1\" Type=\"0\"><Value>1</Value><Desc/></Attribute>"
                     "</Attributes></Property><Property Name=\"PropertyValues\"><Attributes>"
                     "<Attribute Name=\"FAIL_ON_INVALID_DATA\" Type=\"0\"><Value>false</Value><Desc/></Attribute>"
                     "<Attribute Name=\"MAPPING_DIRECTION\" Type=\"0\"><Value>2</Value><Desc/></Attribute>"
                     "</Attributes></Property>",
                     0, 100, true, true, 2}));

TEST_F(MapDocTest, UnknownRolesAndOperationsAreReportedAndSkipped)
{
    CMapDocProbe doc;
    ASSERT_TRUE(doc.Load("<NativeMap><GUIBody><GUIBusObjs><GUIBusObj VarName=\"a\"><RoleType/></GUIBusObj>"
                         "<GUIBusObj VarName=\"b\" Index=\"4\"><RoleType><RoleOut/></RoleType></GUIBusObj></GUIBusObjs>"
                         "<GUIOperations><OpMagic/><OpCopy><BaseAttr AutoUpgrade=\"yes\" UniqIDRef=\"_9\"/></OpCopy>"
                         "<OpSetValue><BaseAttr/><ValueIsString>2</ValueIsString></OpSetValue>"
                         "<OpJoin><BaseAttr/><Delimiters><Delimiter>a</Delimiter><Delimiter/></Delimiters></OpJoin>"
                         "</GUIOperations></GUIBody></NativeMap>",
                         false));
    CBusObjs vars;
    vars.Add(new CBusObjIn); // emptied first
    doc.GetGUIBusObjs(&vars);
    ASSERT_EQ(vars.GetSize(), 1);
    EXPECT_EQ(std::string(vars[0]->m_strVarName), "b");
    EXPECT_EQ(vars[0]->m_nIndex, 4);
    EXPECT_NE(BoxTexts(script).find("Unknown role of a map variable: NA."), std::string::npos) << BoxTexts(script);

    CMessageBoxScript ops_script;
    COperations ops;
    ops.Add(new COperationCustom);
    doc.GetGUIOperations(&ops);
    ASSERT_EQ(ops.GetSize(), 3);
    EXPECT_EQ(BoxTexts(ops_script).rfind("Critical Error: Unknown operation type 'OpMagic'!", 0), 0u);
    EXPECT_FALSE(ops[0]->m_bAutoUpgrade);
    EXPECT_EQ(ops[0]->m_nUniqueId, 9);
    EXPECT_EQ(ops[0]->m_nDisplayOrder, 0);
    EXPECT_TRUE(dynamic_cast<COperationSetValue&>(*ops[1]).m_bValueIsString);
    const auto& join = dynamic_cast<COperationJoin&>(*ops[2]);
    ASSERT_EQ(join.m_delimiters.GetSize(), 2);
    EXPECT_EQ(std::string(join.m_delimiters[1]), "");
}

// A node list taken before a section is rebuilt follows the new nodes.
TEST_F(MapDocTest, NodeListsFollowARebuiltSection)
{
    CSmallMap map;
    BuildFullMap(map);
    CMapDocProbe doc;
    SaveMap(doc, map);
    xercesc::DOMNodeList* pList = doc.GetDocument()->getElementsByTagName(u"BOPath");
    const XMLSize_t nBefore = pList->getLength();
    ASSERT_GT(nBefore, 0u);
    auto* pExtra = new COperationCopy;
    pExtra->m_destination = MakePath("out.Extra", "String");
    pExtra->m_sources.Add(MakePath("in1.Extra", "String"));
    map.ops.Add(pExtra);
    doc.SetGUIOperations(&map.ops);
    EXPECT_EQ(pList->getLength(), nBefore + 2);
    ASSERT_NE(pList->item(nBefore + 1), nullptr);
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.LocateElement(pList->item(nBefore + 1), "Path", false))),
              "in1.Extra");
}

} // namespace
