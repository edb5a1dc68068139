// The server access wrapper's calls against the stand-in console: the
// relationship list and lookup, the Java translation per host kind, the
// cached business object lookup, a console failure and the calls made
// while not connected.
#include "blocklibraryfixture_p.h"

#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzrelationdef.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blockwright;
using blockwrighttest::BlockLibraryTest;
namespace fs = std::filesystem;
using srvlink2::CDataManager;

// Runs the server access calls against the fixture's console and compares the answer, the out
// parameters and the message boxes shown. List and lookup calls work on the project chosen last
// with ServerSetProject, so those tests set it first. The tests tell three outcomes apart:
// success, a quiet false for a name that is not found, and a false with a message box when the
// console fails or is not connected. The session profile and the connection probe are shared state
// that the calls consult.
std::vector<std::string> Strings(const CStringArray& names)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.emplace_back(names[i].GetString());
    return out;
}

TEST_F(BlockLibraryTest, RelationshipsListedSortedAndLookedUp)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(ServerSetProject("Shop"));
    CStringArray names;
    // An entry left from earlier use shows that the call replaces the array's content and does not
    // append to it.
    names.Add("stale");
    ASSERT_TRUE(ServerListRelationships(names));
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"AccountXref", "CustomerXref"}));

    srvlink2::CRZRelationDef* pDef = nullptr;
    ASSERT_TRUE(ServerGetRelationshipDef("CustomerXref", pDef));
    ASSERT_NE(pDef, nullptr);
    EXPECT_EQ(pDef->getRoles(0).GetCount(), 2);
    // The lookup is case-sensitive. A failed one also sets the pointer to null, so the definition
    // found just before cannot be mistaken for the answer.
    EXPECT_FALSE(ServerGetRelationshipDef("customerxref", pDef));
    EXPECT_EQ(pDef, nullptr);

    // A project without relationships lists none.
    fs::create_directories(s_root / "Empty");
    ASSERT_TRUE(ServerSetProject("Empty"));
    EXPECT_TRUE(ServerListRelationships(names));
    // An empty list is a success, unlike the false given for an unknown project. The array still
    // held two names from the first project, so this also shows that it is cleared.
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(BlockLibraryTest, ConsoleFailureIsShownAndAnswersFalse)
{
    // The console refuses a project it does not hold.
    ASSERT_TRUE(ServerSetProject("NoSuchProject"));
    // Choosing the project succeeded although the console does not hold it. The failure comes up
    // with the first call that needs the project.
    CMessageBoxScript boxes;
    CStringArray names;
    EXPECT_FALSE(ServerListRelationships(names));
    ASSERT_EQ(boxes.GetCount(), 1);
    // Position 0 means that the text starts with this. What follows "Detail: " comes from the
    // failure itself and is not compared.
    EXPECT_EQ(boxes.GetBoxes()[0].text.Find("Error occurred during communication with Sysdesk.\nDetail: "), 0)
        << boxes.GetBoxes()[0].text.GetString();
    EXPECT_EQ(boxes.GetBoxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(BlockLibraryTest, TranslatedToJavaForTheSessionsHostKind)
{
    const struct {
        UINT nHostKind; // 0: no session
        const char* expected;
    } cases[] = {
        {0, "kind 1: <snp:codeUnit/>"},
        {CSessionProfile::HOST_MAPWRIGHT, "kind 1: <snp:codeUnit/>"},
        {CSessionProfile::HOST_FLOWWRIGHT, "kind 2: <snp:codeUnit/>"},
    };
    for (const auto& c : cases) {
        // Stays empty for kind 0, so the call below installs a null profile. Without a session the
        // translation is asked for as kind 1, the same as for HOST_MAPWRIGHT, while
        // HOST_FLOWWRIGHT gives kind 2.
        std::unique_ptr<CSessionProfile> pProfile;
        if (c.nHostKind != 0)
            pProfile = std::make_unique<CSessionProfile>(c.nHostKind);
        SetSessionProfile(pProfile.get());
        CString java;
        EXPECT_TRUE(ServerTranslateToJava("<snp:codeUnit/>", java)) << c.nHostKind;
        EXPECT_EQ(java, c.expected) << c.nHostKind;
        // The session is set through a plain pointer and the profile dies at the end of this pass,
        // so the pointer is taken back first.
        SetSessionProfile(nullptr);
    }
}

TEST_F(BlockLibraryTest, BusinessObjectFromTheProjectCache)
{
    ASSERT_TRUE(ServerSetProject("Shop"));
    // Fetches the object through the project's data manager first, so that it is already in the
    // cache when ServerGetBO looks for it.
    EXPECT_EQ(testsupport::FailureOf([] { CDataManager::InitInstance("Shop")->GetBO("Order", 0, 1); }), "");
    CMessageBoxScript boxes;
    srvlink2::CRZBusObjDef* pDef = nullptr;
    ASSERT_TRUE(ServerGetBO("Order", pDef));
    ASSERT_NE(pDef, nullptr);
    EXPECT_NE(pDef->GetAttribute("Lines"), nullptr);
    // An unknown object is an ordinary answer: false and a null pointer, with no message box.
    EXPECT_FALSE(ServerGetBO("Nothing", pDef));
    EXPECT_EQ(pDef, nullptr);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(BlockLibraryTest, EveryCallRefusesWhileNotConnected)
{
    ASSERT_TRUE(ServerSetProject("Shop"));
    // From here on the probe reports no connection, which is what the calls below find when they
    // check.
    CDataManager::SetConnectionProbe([] { return false; });
    CMessageBoxScript boxes;
    EXPECT_FALSE(IsServerConnected());
    EXPECT_EQ(boxes.GetCount(), 0); // the plain question shows nothing

    // The marks in the text and the list would show if a refused call cleared or filled its out
    // parameter.
    CString text = "kept";
    CStringArray names;
    names.Add("kept");
    srvlink2::CRZBusObjDef* pBO = nullptr;
    srvlink2::CRZRelationDef* pRel = nullptr;
    // The calls capture the out parameters by reference and share them, so one check after the
    // loop covers them all.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"EnsureServerConnected", [] { return EnsureServerConnected(); }},
        {"ServerGetTemplateLocation", [&] { return ServerGetTemplateLocation(text); }},
        {"ServerGetPluginLocation", [&] { return ServerGetPluginLocation(text); }},
        {"ServerTranslateToJava", [&] { return ServerTranslateToJava("<x/>", text); }},
        {"ServerListRelationships", [&] { return ServerListRelationships(names); }},
        {"ServerListMaps", [&] { return ServerListMaps(names); }},
        {"ServerGetBO", [&] { return ServerGetBO("Order", pBO); }},
        {"ServerGetRelationshipDef", [&] { return ServerGetRelationshipDef("CustomerXref", pRel); }},
        {"ServerBOExists", [] { return ServerBOExists("Order"); }},
    };
    for (const auto& [name, call] : calls) {
        // Compares with the count from before the call, so each call has to show exactly one box:
        // a call that checks the connection twice and reports it twice would fail.
        const int nBefore = boxes.GetCount();
        EXPECT_FALSE(call()) << name;
        ASSERT_EQ(boxes.GetCount(), nBefore + 1) << name;
        EXPECT_EQ(boxes.GetBoxes().back().text, "Blockwright is unable to connect to Sysdesk.") << name;
    }
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Strings(names), std::vector<std::string>{"kept"});
    EXPECT_EQ(pBO, nullptr);
    EXPECT_EQ(pRel, nullptr);
}

} // namespace
