// The function block library loaded from our block template file where the
// stand-in console reports it (testsupport/consoletest.h starts the console,
// a java process on 127.0.0.1), the block name translations, and the server access
// wrapper over the console's project caches.
#include "blocklibraryfixture_p.h"

#include <blockwright/cblockres.h>
#include <blockwright/cfuncblocks.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/cdatamanager.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace blockwright;
using namespace testsupport;
using blockwrighttest::BlockLibraryTest;
using srvlink2::CDataManager;

// Checks the block library from the template file up to the lookups made on it: what a load keeps,
// hides, replaces and falls back to, how translations survive writing and reading, and how the
// server wrappers act with and without a connection. The tests on BlockLibraryTest start from a
// fresh copy of the template file and plug-in images, so they may overwrite or delete the
// template. They drive CFuncBlocks through Load and then look blocks up by path name with the
// fixture's Block, which gives null for an unknown one. The translation table test needs no
// console and runs without the fixture.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The stream closes on return, so a Load that follows sees the
// complete file.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Keeps the order and any repeated names, so a comparison with its result checks both.
std::vector<std::string> FuncParamNames(const CFuncParams& params)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < params.GetSize(); ++i)
        out.emplace_back(params[i]->GetName().GetString());
    return out;
}

TEST_F(BlockLibraryTest, LoadsOurTemplateFileFromTheConsoleLocation)
{
    CString location;
    // Asserted first, as the loads below read the file at the location the console reports; if it
    // were another file, the later counts would mean nothing.
    ASSERT_TRUE(ServerGetTemplateLocation(location));
    EXPECT_EQ(std::string(location.GetString()), TemplatePath().string());

    CFuncBlocks blocks;
    ASSERT_TRUE(blocks.Load());
    // Hidden templates are not in the map and do not count towards the 25.
    EXPECT_EQ(blocks.GetBlocks()->GetCount(), 25);
    EXPECT_EQ(Block(blocks, "General/Math/Add"), nullptr); // hidden
    for (const char* name : {"Translator/Map/Move", "Translator/Map/Join", "Translator/Map/Split",
                             "Translator/Map/SetValue", "Translator/Map/Submap", "Translator/Map/Identity",
                             "Translator/Map/Utils/ExtractPathValue", "Translator/Map/Utils/AssignPathValue",
                             "Translator/Map/Utils/AssignPathValueSimple", "Translator/Map/Utils/AssignmentSimple"})
        EXPECT_NE(Block(blocks, name), nullptr) << name;

    CFuncBlock* pLoop = Block(blocks, "General/Utilities/Loop");
    ASSERT_NE(pLoop, nullptr);
    CFuncParams params;
    pLoop->GetInputParams(params);
    // "Action" is missing here because it is a sub-graph parameter visible only inside the
    // sub-activity; GetAllParams below lists it as well.
    EXPECT_EQ(FuncParamNames(params), std::vector<std::string>{"Condition"});
    pLoop->GetAllParams(params);
    EXPECT_EQ(FuncParamNames(params), (std::vector<std::string>{"Condition", "Action"}));
    EXPECT_TRUE(pLoop->FindParam("Action")->IsSubGraph());
    EXPECT_EQ(pLoop->FindParam("Action")->GetVisibility(), VISIBILITY_SUB_ONLY);
    EXPECT_EQ(pLoop->FindParam("Condition")->GetVisibility(), VISIBILITY_TOP_AND_SUB);

    CFuncBlock* pDivide = Block(blocks, "General/Math/Divide");
    ASSERT_NE(pDivide, nullptr);
    // The same array is used again on purpose: the expected {"b", "c"} holds only if the call
    // replaces the two names left from the loop block.
    pDivide->GetInputParams(params);
    EXPECT_EQ(FuncParamNames(params), (std::vector<std::string>{"b", "c"}));
    pDivide->GetOutputParams(params);
    // For a=b/c the result "a" is the output and the operands are the inputs.
    EXPECT_EQ(FuncParamNames(params), std::vector<std::string>{"a"});
    EXPECT_TRUE(pDivide->FindParam("b")->IsTypeAllowed("double"));
    EXPECT_FALSE(pDivide->FindParam("b")->IsTypeAllowed("String"));
    EXPECT_EQ(pDivide->GetDisplayName(), "Divide");
    EXPECT_EQ(pDivide->GetDescription(), "a=b/c");
    // A block's display name is the last part of its path name.
    EXPECT_EQ(Block(blocks, "Translator/Map/Utils/ExtractPathValue")->GetDisplayName(), "ExtractPathValue");

    // Images: the block's own from the plug-in folder, the built-in error image otherwise.
    const QImage* pImage = pDivide->GetImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->size(), QSize(32, 32));
    // Tells the plug-in's own picture from a built-in one by the colour of a single pixel.
    EXPECT_EQ(QColor(pImage->pixel(5, 5)), QColor(46, 110, 190));
    EXPECT_EQ(pDivide->GetRegion(), QRect(0, 0, 32, 32));
    CFuncBlock* pRaise = Block(blocks, "General/Utilities/Raise Error");
    ASSERT_NE(pRaise, nullptr);
    EXPECT_TRUE(pRaise->IsError());
    ASSERT_NE(pRaise->GetImage(), nullptr);
    EXPECT_EQ(QColor(pRaise->GetImage()->pixel(5, 16)), QColor(200, 30, 30));
    // One image for each of the 25 blocks, including those that have no picture of their own.
    EXPECT_EQ(blocks.GetImageList().size(), 25u);
}

TEST_F(BlockLibraryTest, TemplateReadingRules)
{
    const std::string image = (s_root / "plugins" / "loop.png").string();
    // Two namespaces are declared: names under t: are the template vocabulary, while o: stands for
    // a foreign one whose attributes must be ignored.
    const std::string head = "<lib xmlns:t='urn:blockwright:block-template' xmlns:o='urn:other'>";
    // hide in capitals keeps the block; the parameters cover roles, visibilities and types.
    const std::string first = "<group><t:template t:name='A/One' t:hide='TRUE'><t:description>first</t:description>"
                              "<t:param t:name='in1' t:type='int|long' t:role='in'/>"
                              "<t:param t:name='out1' t:type='.*' t:role='out'/>"
                              "<t:param t:name='x' t:role='input'/>"
                              "<t:param t:name='noRole' t:visibility='TOP-AND-SUB'/>"
                              "<t:param t:name='sub' t:role='in' t:visibility='sub-only'/>"
                              "<t:param t:name='graph' t:role='in' t:subGraph='true' t:visibility='top-and-sub'/>"
                              "<t:param t:name='star' t:type='*' t:role='in' o:visibility='sub-only'/>"
                              "<t:param t:name='in1' t:type='String' t:role='out'/>"
                              "</t:template></group>";
    // B carries both a plain name and a t:name, to show that the one in the namespace counts. It
    // also names its image by a full path, whereas NoImage has none.
    const std::string rest = "<t:template name='Plain' t:name='B' t:isError='true'><t:image>" + image +
                             "</t:image></t:template>"
                             "<t:template t:name='Hidden' t:hide='true'/><t:template t:name='NoImage'/>";
    const std::string later = "<t:template t:name='A/One'><t:description>second</t:description></t:template>";

    // Five templates are written but three blocks remain: Hidden is left out, and the two called
    // A/One share one entry.
    WriteFile(TemplatePath(), head + first + rest + later + "</lib>");
    CFuncBlocks blocks;
    ASSERT_TRUE(blocks.Load());
    EXPECT_EQ(blocks.GetBlocks()->GetCount(), 3);
    EXPECT_EQ(Block(blocks, "Hidden"), nullptr);
    // The later template of one path name replaces the earlier.
    EXPECT_EQ(Block(blocks, "A/One")->GetOwnDescription(), "second");

    CFuncBlock* pB = Block(blocks, "B");
    ASSERT_NE(pB, nullptr);
    EXPECT_TRUE(pB->IsError());
    // The full path is taken as it is, without the plug-in folder put in front.
    EXPECT_EQ(pB->GetImagePath(), CString(image.c_str()));
    EXPECT_EQ(QColor(pB->GetImage()->pixel(5, 5)), QColor(140, 70, 160));
    CFuncBlock* pNone = Block(blocks, "NoImage");
    // Without an image element the path is just the plug-in folder with its closing slash. That
    // names no picture, so the block shows the built-in grey one checked below.
    EXPECT_EQ(std::string(pNone->GetImagePath().GetString()), (s_root / "plugins").string() + "/");
    ASSERT_NE(pNone->GetImage(), nullptr);
    EXPECT_EQ(QColor(pNone->GetImage()->pixel(5, 5)), QColor(128, 128, 128));
    EXPECT_EQ(pNone->GetDisplayName(), "NoImage");

    // Written again without the later A/One, so that the first one with its parameters can be
    // examined.
    WriteFile(TemplatePath(), head + first + rest + "</lib>");
    ASSERT_TRUE(blocks.Load());
    // Looked up anew, because the load has replaced the blocks; pointers from before it are not
    // used again.
    CFuncBlock* pOne = Block(blocks, "A/One");
    ASSERT_NE(pOne, nullptr);
    CFuncParams params;
    pOne->GetAllParams(params);
    // Inputs come first and outputs after them, each group in file order. Only the exact role "in"
    // makes an input: x with "input" and noRole without a role both land among the outputs. The
    // name in1 occurs twice, once in each group.
    EXPECT_EQ(FuncParamNames(params),
              (std::vector<std::string>{"in1", "sub", "graph", "star", "out1", "x", "noRole", "in1"}));
    pOne->GetInputParams(params);
    // Two of the four inputs are left out: sub for its visibility and graph for being a sub-graph,
    // although graph is visible at the top.
    EXPECT_EQ(FuncParamNames(params), (std::vector<std::string>{"in1", "star"}));
    pOne->GetOutputParams(params);
    EXPECT_EQ(FuncParamNames(params), (std::vector<std::string>{"out1", "x", "noRole", "in1"}));
    // A search by name finds one parameter per name, here the String output. The input of the same
    // name can still be reached through GetInputs, as done below.
    EXPECT_EQ(pOne->FindParam("in1")->GetRole(), ROLE_OUTPUT); // the later one in the map
    // Values are compared with regard to case, so "TOP-AND-SUB" is not recognised and the default
    // applies.
    EXPECT_EQ(pOne->FindParam("noRole")->GetVisibility(), VISIBILITY_TOP_ONLY);
    EXPECT_EQ(pOne->FindParam("star")->GetVisibility(), VISIBILITY_TOP_ONLY); // other namespace: absent
    // The type is a pattern that has to match the whole name with regard to case. "int|long"
    // therefore allows int and long, but neither Long nor the text "int|long" itself.
    const CFuncParam* pIn = pOne->GetInputs()[0];
    EXPECT_TRUE(pIn->IsTypeAllowed("int"));
    EXPECT_TRUE(pIn->IsTypeAllowed("long"));
    EXPECT_FALSE(pIn->IsTypeAllowed("Long"));
    EXPECT_FALSE(pIn->IsTypeAllowed("int|long"));
    EXPECT_TRUE(pOne->FindParam("out1")->IsTypeAllowed("anything"));
    // A lone "*" is no valid pattern and is compared as plain text, so it allows just "*", whereas
    // ".*" on out1 allows anything.
    EXPECT_TRUE(pOne->FindParam("star")->IsTypeAllowed("*"));
    EXPECT_FALSE(pOne->FindParam("star")->IsTypeAllowed("int"));

    // A file that does not parse, or no file, leaves the blocks of the last good load.
    WriteFile(TemplatePath(), "<lib><broken>");
    EXPECT_FALSE(blocks.Load());
    EXPECT_NE(Block(blocks, "A/One"), nullptr);
    fs::remove(TemplatePath());
    EXPECT_FALSE(blocks.Load());
    // Still the three blocks of the second load, after two failed ones.
    EXPECT_EQ(blocks.GetBlocks()->GetCount(), 3);
}

// Writes the translation skeleton for the loaded blocks, reads it into an empty table and compares
// the two block by block.
TEST_F(BlockLibraryTest, TranslationsWrittenAndReadBackEqual)
{
    CFuncBlocks blocks;
    ASSERT_TRUE(blocks.Load());
    const fs::path skeleton = s_root / "translations.xml";
    blocks.SaveTranslations(skeleton.string().c_str());
    const std::string text = ReadFile(skeleton);
    // Asserted so that a missing or empty skeleton stops the test here.
    ASSERT_NE(text.find("<funcBlockTranslations version=\"4.2.0\">"), std::string::npos);

    // Read back (with a byte order mark, which is skipped).
    CBlockRes res;
    res.LoadText(("\xEF\xBB\xBF" + text).c_str());
    EXPECT_EQ(res.GetCount(), blocks.GetBlocks()->GetCount());
    CString key;
    CObject* pObject = nullptr;
    for (POSITION pos = blocks.GetBlocks()->GetStartPosition(); pos != nullptr;) {
        blocks.GetBlocks()->GetNextAssoc(pos, key, pObject);
        auto* pBlock = static_cast<CFuncBlock*>(pObject);
        const CBlockTranslation* pEntry = res.Find(key);
        ASSERT_NE(pEntry, nullptr) << key.GetString();
        // The skeleton holds the untranslated names, so each block's translation equals its own
        // key, and likewise for the parameters below.
        EXPECT_EQ(pEntry->GetName(), key);
        EXPECT_EQ(pEntry->GetDescription(), pBlock->GetOwnDescription());
        CFuncParams params;
        pBlock->GetAllParams(params);
        // A block may have two parameters of one name, as A/One has in the test above, but the
        // table keeps one entry per name. The count is therefore compared with the distinct names
        // and not with params.GetSize().
        std::set<std::string> distinct;
        for (INT_PTR i = 0; i < params.GetSize(); ++i) {
            distinct.insert(params[i]->GetName().GetString());
            EXPECT_EQ(pEntry->GetParam(params[i]->GetName()), params[i]->GetName());
        }
        EXPECT_EQ(pEntry->GetParamCount(), static_cast<int>(distinct.size()));
    }
}

TEST(BlockTranslationTest, ShippedTableAndLookups)
{
    CBlockRes* pRes = CBlockRes::GetInstance();
    ASSERT_NE(pRes, nullptr);
    // This is the table that ships with the program, not one made from the template file, so its
    // count has nothing to do with the 25 blocks above.
    EXPECT_EQ(pRes->GetCount(), 63);
    EXPECT_EQ(pRes->GetDescriptionTranslation("General/Utilities/Loop"),
              "Repeat the subactivity until 'Condition' is false. (Double-click the function block icon in the "
              "canvas to define the subactivity.)");
    EXPECT_EQ(pRes->GetParamTranslation("General/Math/Divide", "b"), "b");
    // Lookups regard case, so this key is unknown. An unknown block or parameter name comes back
    // unchanged, while an unknown description is empty, as there is no text to fall back on.
    EXPECT_EQ(pRes->GetBlockTranslation("general/math/divide"), "general/math/divide");
    EXPECT_EQ(pRes->GetDescriptionTranslation("general/math/divide"), "");
    EXPECT_EQ(pRes->GetParamTranslation("Nowhere", "p"), "p");

    CBlockRes local;
    // Covers empty and repeated entries. An empty translation counts as none, so X/Y and p keep
    // their names. Of two parameters called q the later wins with "Q2", but of two descriptions
    // the first wins with "one".
    local.LoadText("<t><block name='X/Y' translation=''><param name='p' translation=''/>"
                   "<param name='q' translation='Q1'/><param name='q' translation='Q2'/></block>"
                   "<block name='X/Z' translation='X/Zed'><description desc='one'/><description desc='two'/></block>"
                   "</t>");
    EXPECT_EQ(local.GetBlockTranslation("X/Y"), "X/Y");
    EXPECT_EQ(local.GetParamTranslation("X/Y", "p"), "p");
    EXPECT_EQ(local.GetParamTranslation("X/Y", "q"), "Q2");
    EXPECT_EQ(local.GetDescriptionTranslation("X/Y"), "");
    EXPECT_EQ(local.GetBlockTranslation("X/Z"), "X/Zed");
    EXPECT_EQ(local.GetDescriptionTranslation("X/Z"), "one");
}

TEST_F(BlockLibraryTest, NotConnectedShowsTheMessageAndKeepsState)
{
    // Has to come before the probe is replaced, since setting a project needs a connection; the
    // check further down relies on "Shop" being set.
    ASSERT_TRUE(ServerSetProject("Shop"));
    // Makes every connection check from here on fail. TearDown puts the earlier probe back, so the
    // tests that follow are not affected.
    CDataManager::SetConnectionProbe([] { return false; });
    // Takes the message boxes and records them, so the test can count them and no dialog waits for
    // a click.
    CMessageBoxScript boxes;
    CFuncBlocks blocks;
    EXPECT_FALSE(blocks.Load());
    EXPECT_EQ(boxes.GetCount(), 0); // the library's own check shows nothing
    EXPECT_FALSE(ServerSetProject("Other"));
    EXPECT_EQ(ServerGetProject(), "Shop");
    CStringArray names;
    // A marker: if the failed call emptied or refilled the array, the size checked below would not
    // be 1.
    names.Add("kept");
    EXPECT_FALSE(ServerListBONames(names));
    EXPECT_EQ(names.GetSize(), 1);
    srvlink2::CBODefAttr* pAttr = nullptr;
    EXPECT_FALSE(ServerGetBOAttribute("Order", "OrderId", pAttr));
    // One box each for the refused project, the list of names and the attribute lookup.
    ASSERT_EQ(boxes.GetCount(), 3); // one box for the attribute lookup's first failing check
    EXPECT_EQ(boxes.GetBoxes()[0].text, "Blockwright is unable to connect to Sysdesk.");
    EXPECT_EQ(boxes.GetBoxes()[0].type, MB_OK);
}

TEST_F(BlockLibraryTest, ProjectListsAndAttributePaths)
{
    ASSERT_TRUE(ServerSetProject("Shop"));
    CStringArray names;
    ASSERT_TRUE(ServerListBONames(names));
    // Asserted because the checks below index up to 2; the array is then reused, and the second
    // list has to replace the first.
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "Customer");
    EXPECT_EQ(names[2], "OrderLine");
    ASSERT_TRUE(ServerListMaps(names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "Audit");
    EXPECT_EQ(names[2], "Refund");

    // The attribute definitions are loaded as the library pane loads them.
    for (const char* bo : {"Order", "OrderLine", "Customer"})
        EXPECT_EQ(FailureOf([bo] { CDataManager::InitInstance("Shop")->GetBO(bo, 0, 1); }), "") << bo;
    EXPECT_TRUE(ServerBOExists("Order"));
    // Business object names regard case.
    EXPECT_FALSE(ServerBOExists("order"));

    // Each row gives a path, its starting type and the verb flag, then the expected outcome. Lines
    // holds several entries, so a step through it gets an index: Order.Lines.Qty becomes
    // Order.Lines[0].Qty. A path that ends at Lines gets the index just when a verb is asked for,
    // and the type is then String instead of OrderLine. Buyer is single and gets no index.
    const struct {
        const char* path;
        const char* type;
        bool verb;
        // When nothing is found, path and type come back as they were given. multiple can still be
        // true, as in Order.Lines.Nothing, where Lines was passed before the search failed.
        bool found;
        const char* outPath;
        const char* outType;
        bool busObj;
        bool multiple;
    } cases[] = {
        {"Order", "Order", false, true, "Order", "Order", true, false},
        {"Order", "Order", true, true, "Order", "String", false, false},
        {"Order.Lines.Qty", "Order", false, true, "Order.Lines[0].Qty", "Integer", false, true},
        {"Order.Lines", "Order", true, true, "Order.Lines[0]", "String", false, true},
        {"Order.Lines", "Order", false, true, "Order.Lines", "OrderLine", true, true},
        {"Order.Buyer.Name", "Order", false, true, "Order.Buyer.Name", "String", false, false},
        {"Order.OrderId", "Order", false, true, "Order.OrderId", "String", false, false},
        {"Order.Nothing.Qty", "Order", false, false, "Order.Nothing.Qty", "Order", false, false},
        {"Order.Lines.Nothing", "Order", false, false, "Order.Lines.Nothing", "Order", false, true},
    };
    CMessageBoxScript boxes;
    for (const auto& c : cases) {
        // Made anew for each row, so no flag of the previous path can carry over into the next
        // check.
        COperationBase::BOAttrPath out;
        EXPECT_EQ(ResolveAttrPath(c.path, c.type, c.verb, out), c.found) << c.path;
        EXPECT_EQ(out.m_strPath, c.outPath) << c.path;
        EXPECT_EQ(out.m_strAttrType, c.outType) << c.path;
        EXPECT_EQ(out.m_bBusObj, c.busObj) << c.path;
        EXPECT_EQ(out.m_bMultiple, c.multiple) << c.path;
        // The verb flag is checked for found paths alone; the table makes no claim about it for
        // the others.
        if (c.found) {
            EXPECT_EQ(out.m_bVerb, c.verb) << c.path;
        }
    }
    EXPECT_EQ(boxes.GetCount(), 0); // a lookup that finds nothing shows no message
}

} // namespace
