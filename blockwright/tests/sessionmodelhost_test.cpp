// The session's model host: a code unit over blocks of the shipped block
// template file imported through it, an unknown block reported to the
// session's output, and the generated code of a port bound to a global
// business-object variable.
#include "blocklibraryfixture_p.h"

#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/csessionmodelhost.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace blockwright;
using blockwrighttest::BlockLibraryTest;
namespace fs = std::filesystem;

// Runs the model with a real session host instead of a test double: code units are imported over
// the shipped blocks, and port code is generated for global variables. The Session helper installs
// a profile and a host for the length of a test and collects the host's output lines and the
// message boxes. The importer then fills a graph and gets its block definitions through the
// installed host. The port test also needs a project, its business objects and the global
// variables in place before it asks for code.
std::vector<std::string> ObjParamNames(const CObjParams& params)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < params.GetSize(); ++i)
        out.emplace_back(params[i] != nullptr ? params[i]->GetName().GetString() : "(missing)");
    return out;
}

// A session's profile with its model host installed, output lines collected.
struct Session {
    Session()
    {
        SetSessionProfile(&m_profile);
        SetActivityModelHost(&m_host);
    }
    // Takes the two global pointers back in reverse order. A destructor's body runs before the
    // members are destroyed, so neither pointer is left aimed at a dead object.
    ~Session()
    {
        SetActivityModelHost(nullptr);
        SetSessionProfile(nullptr);
    }

    // The order of the members matters: the host is built from the profile and its callback writes
    // to m_output, so both have to be declared before it. Destruction runs backwards, and the host
    // goes before what it uses.
    CSessionProfile m_profile{CSessionProfile::HOST_MAPWRIGHT};
    std::vector<std::string> m_output;
    CSessionModelHost m_host{m_profile, [this](const CString& strLine) { m_output.push_back(strLine.GetString()); }};
    CMessageBoxScript m_boxes;
};

TEST_F(BlockLibraryTest, ModelHostImportsACodeUnitOverTheShippedBlocks)
{
    Session session;
    std::ifstream in(fs::path(SRVLINK2_TEST_FIXTURES) / "codeunits" / "shipped_blocks.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty. Stopping here names the cause, where
    // going on would look like an import error.
    ASSERT_FALSE(text.str().empty());

    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    CObjCodeUnit* pRoot = importer.ImportText(text.str().c_str());
    ASSERT_NE(pRoot, nullptr) << importer.GetLastError().GetString();
    EXPECT_EQ(session.m_boxes.GetCount(), 0);
    EXPECT_TRUE(session.m_output.empty());

    // Objects are found by the id they carry in the file. The cast gives null both for a missing
    // id and for an object of another kind, so the assertion below covers the two.
    auto* pDivide = dynamic_cast<CObjFunc*>(importer.LookupObject("_20"));
    ASSERT_NE(pDivide, nullptr);
    EXPECT_EQ(pDivide->GetDisplayName(), "Divide");
    CObjParams params;
    pDivide->GetInputParams(params);
    EXPECT_EQ(ObjParamNames(params), (std::vector<std::string>{"b", "c"}));
    // Fills the array that still holds the two inputs. Expecting "a" alone shows that the call
    // replaces the content.
    pDivide->GetOutputParams(params);
    EXPECT_EQ(ObjParamNames(params), std::vector<std::string>{"a"});

    // The loop's body is a sub-activity parameter, not shown on the block.
    auto* pLoop = dynamic_cast<CObjFunc*>(importer.LookupObject("_30"));
    ASSERT_NE(pLoop, nullptr);
    EXPECT_EQ(pLoop->GetDisplayName(), "Loop");
    pLoop->GetInputParams(params);
    EXPECT_EQ(ObjParamNames(params), std::vector<std::string>{"Condition"});
    pLoop->GetSubGraphParams(params);
    EXPECT_EQ(ObjParamNames(params), std::vector<std::string>{"Action"});
}

TEST_F(BlockLibraryTest, ModelHostReportsABlockTheTemplateHidesToTheSessionOutput)
{
    Session session;
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    // An unknown block does not make the import fail. The root still comes back, and the problem
    // is reported beside it.
    ASSERT_NE(importer.ImportText("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\">"
                                  "<snp:call-template snp:type=\"General/Math/Add\"/></snp:codeUnit>"),
              nullptr);
    const std::string message = "Unable to find referencing function block: General/Math/Add.";
    ASSERT_EQ(session.m_boxes.GetCount(), 1);
    EXPECT_EQ(session.m_boxes.GetBoxes()[0].text, message.c_str());
    // The same message goes out twice, once as a box and once as an output line, so a change to
    // the wording affects both.
    EXPECT_EQ(session.m_output, std::vector<std::string>{message});
    EXPECT_FALSE(session.m_host.HasFuncBlock("General/Math/Add"));
    EXPECT_EQ(session.m_host.GetFuncBlockDisplayName("General/Math/Add"), "");
    std::vector<FuncParamInfo> definition;
    EXPECT_FALSE(session.m_host.GetFuncBlockParams("General/Math/Add", definition));
}

TEST_F(BlockLibraryTest, ModelHostPortCodeOnlyForAResolvedGlobalBusinessObjectPath)
{
    Session session;
    ASSERT_TRUE(ServerSetProject("Shop"));
    // Loads the business objects first, so that the attribute path below can be resolved through
    // their definitions.
    for (const char* bo : {"Order", "OrderLine", "Customer"})
        EXPECT_EQ(testsupport::FailureOf([bo] { srvlink2::CDataManager::InitInstance("Shop")->GetBO(bo, 0, 1); }), "")
            << bo;
    // The first argument is the variable's name and the second its type. Port paths start with the
    // name, which is why they begin with the lower-case "order".
    CSessionProfile::GetGlobalVariables()->AddBusObjVar("order", "Order");
    CSessionProfile::GetGlobalVariables()->AddSimpleVar("count", "int");

    CString init;
    CString fin;
    ASSERT_TRUE(session.m_host.GeneratePortCode("_10", "order.Lines[0].Qty", "Integer", init, fin));
    EXPECT_NE(init.Find("Translator/Map/Utils/ExtractPathValue"), -1) << init.GetString();
    // The path is cut at its first dot: "order.Lines[0].Qty" becomes the variable "order" and the
    // attribute path "Lines[0].Qty", with the index kept in the path.
    EXPECT_NE(init.Find("<BusObjName>order</BusObjName><AttrPath>Lines[0].Qty</AttrPath>"), -1) << init.GetString();
    EXPECT_NE(init.Find("snp:ref-var=\"_10\""), -1) << init.GetString();
    // The initial code reads the value from the path, and the final code writes it back there.
    EXPECT_NE(fin.Find("Translator/Map/Utils/AssignPathValue"), -1) << fin.GetString();

    const struct {
        const char* name;
        const char* attrType;
    } refused[] = {
        {"count", "int"},              // a simple variable
        {"cart.Lines.Qty", "Integer"}, // no such variable
        {"order.Nothing", "String"},   // the path does not resolve
    };
    for (const auto& c : refused) {
        // The mark shows that a refusal leaves the caller's initial code as it was.
        CString refusedInit = "kept";
        CString refusedFinal;
        EXPECT_FALSE(session.m_host.GeneratePortCode("_11", c.name, c.attrType, refusedInit, refusedFinal)) << c.name;
        EXPECT_EQ(refusedInit, "kept") << c.name;
    }
    // Refusing a path is silent; the false answer is all the caller gets.
    EXPECT_EQ(session.m_boxes.GetCount(), 0);
}

} // namespace
