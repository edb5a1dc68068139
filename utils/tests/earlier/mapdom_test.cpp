// The earlier generation's map document: verb attributes through the server
// diagram, the earlier document type definition, the message text.
#include <utilsprior/busobj.h>
#include <utilsprior/mapproperties.h>
#include <utilsprior/operation.h>
#include <utilsprior/ztmapdom.h>
#include <utilsprior/ztutilwinregistry.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace priormapdom {

// Named one by one: a test batch may hold the current generation's names too.
using utilsprior::CBusObjIn;
using utilsprior::CBusObjOut;
using utilsprior::CBusObjs;
using utilsprior::CMapProperties;
using utilsprior::COperationBase;
using utilsprior::COperationCopy;
using utilsprior::COperations;
using utilsprior::CZTMapDOM;
using utilsprior::CZTUtilWinRegistry;
using utilsprior::DOM_Document;
using utilsprior::DOM_Element;
using utilsprior::ZTDOMDocBase;

// Converts Xerces UTF-16 text for comparison with plain literals. The std::string copies the
// characters before the temporary returned by the converter is destroyed.
std::string Utf8(const XMLCh* p)
{
    return std::string(ZTDOMDocBase::DOMToCString(p).GetString());
}

// Opens the protected side of the document to the tests: the root element, lookup by a path below
// the root, and loading from text held in memory.
class CMapDocProbe : public CZTMapDOM {
public:
    DOM_Element Root() { return m_doc->getDocumentElement(); }
    // The path starts below the document element, so "Messages/CommonMessages" names a grandchild
    // of NativeMap without naming NativeMap itself.
    DOM_Element At(const char* pszPath) { return LocateElement(Root(), pszPath, false); }
    bool Load(const std::string& text, bool bValidate)
    {
        // The length is passed in bytes and leaves out the terminating null, so the parser sees
        // just the document's text.
        return SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), bValidate);
    }
    // Collects one attribute from the elements of a tag, in document order, so the tests can
    // compare order and values in one step. An element without the attribute still adds an empty
    // string, because getAttribute returns an empty string for an absent one; the size is
    // therefore the number of elements.
    std::vector<std::string> All(const XMLCh* pszTag, const XMLCh* pszAttr)
    {
        std::vector<std::string> values;
        xercesc::DOMNodeList* pList = m_doc->getElementsByTagName(pszTag);
        for (XMLSize_t i = 0; i < pList->getLength(); ++i)
            values.push_back(Utf8(static_cast<xercesc::DOMElement*>(pList->item(i))->getAttribute(pszAttr)));
        return values;
    }
};

// Joins the texts of the recorded message boxes for a failure message, each followed by a bar:
// boxes "a" and "b" give "a|b|".
std::string BoxTexts(const CMessageBoxScript& script)
{
    std::string texts;
    for (const MessageBoxRequest& box : script.GetBoxes())
        texts += std::string(box.text.GetString()) + "|";
    return texts;
}

// The id starts at -1, a value that saving replaces: 0 for a verb with blank code, a node number
// for the others. A test that still finds -1 knows the verb was not numbered.
CBusObjOut::VerbAttr Verb(const char* pszCode, const char* pszComment, const char* pszPath)
{
    CBusObjOut::VerbAttr verb;
    verb.m_strCode = pszCode;
    verb.m_strComment = pszComment;
    verb.m_strPath = pszPath;
    verb.m_nUniqueId = -1;
    return verb;
}

// One output variable with two coded verb attributes around a blank one, and
// one coded operation.
struct CVerbMap {
    CVerbMap()
    {
        // Only some of the properties are set here; the rest, such as the entity pool size, keep
        // the values CMapProperties starts with.
        props.m_strName = "Verbs";
        props.m_strVersion = "1.2.0";
        props.m_strDeclarations = "int n;";
        auto* pIn = new CBusObjIn;
        pIn->m_strVarName = "SrcCustomer";
        pIn->m_strBOType = "Customer";
        pIn->m_strVersion = "1.0.0";
        vars.Add(pIn);
        // pOut points to the same object that vars holds, so a test can change the verb list
        // before saving and read the ids after it.
        pOut = new CBusObjOut;
        pOut->m_strVarName = "DstCustomer";
        pOut->m_strBOType = "Customer";
        pOut->m_strVersion = "1.0.0";
        pOut->m_nIndex = 1;
        // The codes carry blanks and line ends at their edges on purpose: the saved fragments must
        // be trimmed, this one to verb = "Create"; with its inner spaces kept.
        pOut->m_verbAttrs.Add(Verb("\n  verb = \"Create\";  \r\n", "first", "DstCustomer.Verb"));
        // Code of white space only counts as blank. The verb gets no diagram node, but it must
        // keep its place, comment and path in the list.
        pOut->m_verbAttrs.Add(Verb(" \t\r\n ", "blank", "DstCustomer.Blank"));
        pOut->m_verbAttrs.Add(Verb("  other();", "second", "DstCustomer.Other"));
        vars.Add(pOut);
        auto* pCopy = new COperationCopy;
        pCopy->m_destination.m_strPath = "DstCustomer.Name";
        pCopy->m_destination.m_strAttrType = "String";
        COperationBase::BOAttrPath src;
        src.m_strPath = "SrcCustomer.Address";
        src.m_strAttrType = "Address";
        // Both flags together make the source's class "TypeBOMultiple" in the saved text, which
        // the "TypeBO" case below needs to find. The destination leaves its flags alone and reads
        // back as no business object.
        src.m_bBusObj = true;
        src.m_bMultiple = true;
        pCopy->m_sources.Add(src);
        pCopy->m_strReferencedCode = "  copy();  ";
        pCopy->m_nExecutionOrder = 1;
        pCopy->m_strBusObjVersion = "1.0.0";
        ops.Add(pCopy);
    }
    // The steps depend on their order. The document must exist before it is filled, and the
    // diagram comes before the variables and operations are written, since the VerbAttr entries
    // refer to the diagram's nodes by id (_3, _0, _5) and the verbs start with -1.
    void Save(CZTMapDOM& doc)
    {
        doc.CreateNewDocument(props.m_strName);
        doc.SetMapProperties(&props);
        doc.GenerateServerDiagram(&props, &vars, &ops);
        doc.SetGUIBusObjs(&vars);
        doc.SetGUIOperations(&ops);
        // The line end is CR LF on purpose: an XML parser reads a literal CR LF as a single LF, so
        // the message must come back with the pair restored.
        doc.SetMessages("one\r\ntwo");
    }
    CMapProperties props;
    CBusObjs vars;
    COperations ops;
    CBusObjOut* pOut = nullptr;
};

// The members are built before SetUp runs, so the script already records message boxes while a
// test saves, loads and reads, and each test gets a fresh map.
class UtilspriorMapDocTest : public ::testing::Test {
protected:
    void SetUp() override { CZTUtilWinRegistry().SetXMLValidationEnabled(true); }
    // The map saved with its document type definition, as text.
    std::string SavedText()
    {
        CMapDocProbe doc;
        m_map.Save(doc);
        CString strText;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(doc.PrintDocumentToString(strText, true));
        return strText.str();
    }
    CMessageBoxScript m_script;
    CVerbMap m_map;
};

TEST_F(UtilspriorMapDocTest, VerbNodesComeBeforeTheOperationsAndReadBackThroughAValidatingParse)
{
    const std::string text = SavedText();
    // Saving writes the ids back into the map's own objects. Nodes and links share one counter:
    // start 1, link 2, first verb 3, link 4, second coded verb 5, link 6, operation 7. The blank
    // verb takes no number and gets 0.
    EXPECT_EQ(m_map.pOut->m_verbAttrs[0].m_nUniqueId, 3);
    EXPECT_EQ(m_map.pOut->m_verbAttrs[1].m_nUniqueId, 0);
    EXPECT_EQ(m_map.pOut->m_verbAttrs[2].m_nUniqueId, 5);
    EXPECT_EQ(m_map.ops[0]->m_nUniqueId, 7);

    CMapDocProbe loaded;
    ASSERT_TRUE(loaded.Load(text, true)) << text;
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
    // Nodes 1 (start), 3 and 5 (verbs), 7 (operation), 9 (success); links
    // 2, 4, 6, 8 between them; the diagram body's own element is "_-1".
    EXPECT_EQ(loaded.All(u"ModelActivityElement", u"UniqID"),
              (std::vector<std::string>{"_-1", "_1", "_3", "_5", "_7", "_9", "_2", "_4", "_6", "_8"}));
    // Read together, the two lists form one chain, 1 to 3 to 5 to 7 to 9: the verbs run in list
    // order, then the operation, and the blank verb leaves no gap.
    EXPECT_EQ(loaded.All(u"Connect", u"From"), (std::vector<std::string>{"_1", "_3", "_5", "_7"}));
    EXPECT_EQ(loaded.All(u"Connect", u"To"), (std::vector<std::string>{"_3", "_5", "_7", "_9"}));
    // One label for each of the ten elements listed above, the diagram body's own included.
    EXPECT_EQ(loaded.All(u"Label", u"x").size(), 10u);
    xercesc::DOMNodeList* pSteps = loaded.GetDocument()->getElementsByTagName(u"ProcessStep");
    // Only the two coded verbs and the operation are process steps; the start and success nodes
    // are not.
    ASSERT_EQ(pSteps->getLength(), 3u);
    // Both verbs share one fixed label, while the operation's matches the last part of its
    // destination path, DstCustomer.Name.
    const char* labels[] = {"VerbNode", "VerbNode", "Name"};
    for (XMLSize_t i = 0; i < 3; ++i) {
        auto* pStep = static_cast<xercesc::DOMElement*>(pSteps->item(i));
        EXPECT_EQ(std::string(loaded.GetElementValueString(
                      loaded.LocateElement(pStep, "Node/ModelActivityElement/Label", false))),
                  labels[i]);
        // verb nodes are user modified; the operation is not auto-upgraded
        EXPECT_EQ(std::string(loaded.GetAttribString(loaded.LocateElement(pStep, "Node", false), "UserModified")),
                  "Yes");
    }
    xercesc::DOMNodeList* pCode = loaded.GetDocument()->getElementsByTagName(u"CodeFragment");
    ASSERT_EQ(pCode->getLength(), 3u);
    const char* codes[] = {"verb = \"Create\";", "other();", "copy();"};
    for (XMLSize_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pCode->item(i)->getAttributes()->getLength(), 0u) << "no Type on CodeFragment";
        EXPECT_EQ(std::string(loaded.GetElementValueString(static_cast<xercesc::DOMElement*>(pCode->item(i)))),
                  codes[i]);
    }
    // The variable's own list keeps all three verbs. The blank one refers to _0, which is no node
    // in the diagram.
    EXPECT_EQ(loaded.All(u"VerbAttr", u"UniqIDRef"), (std::vector<std::string>{"_3", "_0", "_5"}));

    CBusObjs vars;
    loaded.GetGUIBusObjs(&vars);
    ASSERT_EQ(vars.GetSize(), 2);
    // The variables come back in the order they were saved, so the output is second. The cast also
    // proves that it was read back as an output and not as an input.
    auto* pOut = dynamic_cast<CBusObjOut*>(vars[1]);
    ASSERT_NE(pOut, nullptr);
    ASSERT_EQ(pOut->m_verbAttrs.GetSize(), 3);
    const struct {
        const char* code;
        const char* comment;
        const char* path;
        int nId;
    } expected[] = {{"verb = \"Create\";", "first", "DstCustomer.Verb", 3},
                    {"", "blank", "DstCustomer.Blank", 0},
                    {"other();", "second", "DstCustomer.Other", 5}};
    for (int i = 0; i < 3; ++i) {
        const CBusObjOut::VerbAttr& verb = pOut->m_verbAttrs[i];
        EXPECT_EQ(std::string(verb.m_strCode), expected[i].code) << i;
        EXPECT_EQ(std::string(verb.m_strComment), expected[i].comment) << i;
        EXPECT_EQ(std::string(verb.m_strPath), expected[i].path) << i;
        EXPECT_EQ(verb.m_nUniqueId, expected[i].nId) << i;
    }
    COperations ops;
    loaded.GetGUIOperations(&ops);
    ASSERT_EQ(ops.GetSize(), 1);
    EXPECT_EQ(std::string(ops[0]->m_strReferencedCode), "copy();");
    EXPECT_EQ(std::string(ops[0]->m_sources[0].m_strPath), "SrcCustomer.Address");
    EXPECT_TRUE(ops[0]->m_sources[0].m_bBusObj);
    EXPECT_TRUE(ops[0]->m_sources[0].m_bMultiple);
    EXPECT_FALSE(ops[0]->m_destination.m_bBusObj);
    CString strMessages;
    loaded.GetMessages(strMessages);
    EXPECT_EQ(std::string(strMessages), "one\r\ntwo");
    // The earlier count covered the parse; this one covers reading the variables, operations and
    // messages.
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
}

TEST_F(UtilspriorMapDocTest, NewDocumentHasTheEarlierFormatAndNoCurrentSettings)
{
    const std::string text = SavedText();
    CMapDocProbe loaded;
    ASSERT_TRUE(loaded.Load(text, true));
    EXPECT_EQ(std::string(loaded.GetAttribString(loaded.Root(), "FormatVersion")), "1.0.0");
    EXPECT_EQ(std::string(loaded.GetAttribString(loaded.Root(), "Version")), "2.0.0");
    EXPECT_FALSE(loaded.DoesAttribExist(loaded.Root(), u"ConfigurationState"));
    EXPECT_EQ(text.find("MAPPING_DIRECTION"), std::string::npos);
    EXPECT_EQ(text.find("AttrCardinality="), std::string::npos);
    EXPECT_NE(text.find("AttrClass=\"TypeBOMultiple\""), std::string::npos);
    EXPECT_NE(loaded.At("Messages/CommonMessages"), nullptr);
    // printed indented: the document element's children start one tab in
    EXPECT_NE(text.find("\n\t<Header>\n\t\t<Title>"), std::string::npos);
    CMapProperties props;
    loaded.GetMapProperties(&props);
    EXPECT_EQ(std::string(props.m_strName), "Verbs");
    EXPECT_EQ(std::string(props.m_strVersion), "1.2.0");
    EXPECT_EQ(std::string(props.m_strDeclarations), "int n;");
    // The fixture never sets the pool size, so this is the starting value of 100.
    EXPECT_EQ(props.m_nEntityPoolSize, 100);
    EXPECT_EQ(m_script.GetCount(), 0);
}

// One edit of a valid saved map: the first occurrence of from is replaced by to. The name becomes
// part of the test's name.
struct InvalidCase {
    const char* name;
    const char* from;
    const char* to;
};

// The second base adds GetParam to the existing fixture, so these cases save the same map as the
// plain tests.
class UtilspriorInvalidTest : public UtilspriorMapDocTest, public ::testing::WithParamInterface<InvalidCase> {};

// What only the current generation writes fails the earlier definition.
TEST_P(UtilspriorInvalidTest, CurrentFormsFailValidation)
{
    std::string text = SavedText();
    // The search starts at the document element, past the document type definition printed before
    // it, so the edit changes the document and not the definition. If either text is missing, find
    // gives npos and the test stops before replacing.
    const size_t at = text.find(GetParam().from, text.find("<NativeMap"));
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    // Both flags start opposite to the expected results, so the call has to set them.
    bool bParsed = false;
    bool bValid = true;
    DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), bParsed, bValid);
    EXPECT_TRUE(bParsed);
    EXPECT_FALSE(bValid) << GetParam().name;
    // the unchanged text is valid
    text = SavedText();
    // bValid is still false from the edited text and must turn true here. The map is saved a
    // second time, now with ids left from the first save, and must still give a valid document.
    doc = ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), bParsed, bValid);
    EXPECT_TRUE(bParsed && bValid);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UtilspriorInvalidTest,
    ::testing::Values(InvalidCase{"OpIdentity", "<OpCopy>", "<OpIdentity>"},
                      InvalidCase{"AttrCardinality", "AttrClass=\"TypeBasic\"",
                                  "AttrCardinality=\"1\" AttrClass=\"TypeBasic\""},
                      InvalidCase{"ConfigurationState", "<NativeMap ", "<NativeMap ConfigurationState=\"active\" "},
                      InvalidCase{"CodeFragment Type", "<CodeFragment>", "<CodeFragment Type=\"Java\">"},
                      InvalidCase{"TypeBO", "\"TypeBOMultiple\"", "\"TypeBO\""}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) {
        // Test names may not contain spaces, so "CodeFragment Type" becomes "CodeFragment_Type".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// A map without verb attributes: an empty "VerbAttrs", read back empty.
TEST_F(UtilspriorMapDocTest, OutputWithoutVerbAttributesWritesAnEmptyList)
{
    // The list is emptied before SavedText runs, as the document is built from the map at that
    // moment.
    m_map.pOut->m_verbAttrs.RemoveAll();
    const std::string text = SavedText();
    EXPECT_NE(text.find("<VerbAttrs/>"), std::string::npos);
    CMapDocProbe loaded;
    ASSERT_TRUE(loaded.Load(text, true));
    CBusObjs vars;
    loaded.GetGUIBusObjs(&vars);
    ASSERT_EQ(vars.GetSize(), 2);
    // The input is saved first and the output second, and the size check above makes index 1 valid
    // for this cast.
    EXPECT_EQ(static_cast<CBusObjOut*>(vars[1])->m_verbAttrs.GetSize(), 0);
    EXPECT_EQ(m_script.GetCount(), 0);
}

} // namespace priormapdom
