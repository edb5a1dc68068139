// The server facade in project mode against the stand-in console: map
// locations, maps by the business objects of their variables, translations,
// the sub-map walk over a cyclic call graph, the console's object notices,
// and the project change sent to the main window's descendants.
#include "docfixture_p.h"

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/serveraccess.h>
#include <srvlink2/cdatamanager.h>

#include <afx/ccmdtarget.h>
#include <afx/cwnd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mapwrighttest;
using mapwright::CZTHBXServer;

std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.emplace_back(names[i].GetString());
    return out;
}

class ProjectFacadeTest : public DocTest {
protected:
    // Saves a new map of the project with one source and one destination
    // variable of the given types.
    void SaveMap(const char* pszName, const char* pszSource, const char* pszDest)
    {
        mapwright::CMapwrightDoc doc;
        doc.m_mapDocument.CreateNew(pszName);
        OpenAsProjectMap(doc);
        CString strVar;
        ASSERT_TRUE(doc.AddBusObj(pszSource, mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(doc.AddBusObj(pszDest, mapwright::ROLE_DESTINATION, strVar, false));
        doc.WriteModel(true);
        ASSERT_TRUE(s_host->m_server.SaveMapToProject(&doc.m_mapDocument, pszName));
    }
};

// Where maps are, which maps use a business object in a role or have a
// signature, and what the console hears when maps come and go.
TEST_F(ProjectFacadeTest, MapsByLocationRoleAndSignature)
{
    CZTHBXServer& server = s_host->m_server;
    s_console->Command("forget");
    SaveMap("OrderToInvoice", "Order", "Invoice");
    SaveMap("OrderToCustomer", "Order", "Customer");
    SaveMap("InvoiceCopy", "Invoice", "Invoice");
    EXPECT_EQ(consoleCalls("objectNew"), 3);

    CString strLocation;
    ASSERT_TRUE(server.GetMapLocation("OrderToInvoice", strLocation));
    EXPECT_EQ(std::filesystem::path(strLocation.GetString()), s_root / "Shop" / "maps" / "OrderToInvoice.xml");
    ASSERT_TRUE(server.GetMapLocation("Later", strLocation)); // where a new map's file is to go
    EXPECT_EQ(std::filesystem::path(strLocation.GetString()), s_root / "Shop" / "maps" / "Later.xml");
    EXPECT_FALSE(std::filesystem::exists(strLocation.GetString()));

    const struct {
        const char* busObj;
        bool role;
        std::vector<std::string> maps;
    } roles[] = {
        {"Order", true, {"OrderToCustomer", "OrderToInvoice"}},
        {"Invoice", false, {"InvoiceCopy", "OrderToInvoice"}},
        {"Invoice", true, {"InvoiceCopy"}},
        {"Customer", true, {}},
    };
    for (const auto& c : roles) {
        CStringArray names;
        names.Add("stale"); // emptied first
        ASSERT_TRUE(server.GetMapNamesByRole(names, c.busObj, c.role)) << c.busObj;
        EXPECT_EQ(Names(names), c.maps) << c.busObj << " " << c.role;
    }

    // The signature's names are added to what the list held, then all sorted.
    CStringArray sources, destinations, names;
    sources.Add("Order");
    destinations.Add("Invoice");
    names.Add("Zeta");
    names.Add("alpha");
    ASSERT_TRUE(server.GetMapsWithSignature(sources, destinations, names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"alpha", "OrderToInvoice", "Zeta"}));
    names.RemoveAll();
    sources[0] = "Invoice";
    ASSERT_TRUE(server.GetMapsWithSignature(sources, destinations, names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"InvoiceCopy"}));
    names.RemoveAll();
    destinations.Add("Customer"); // no map has two destinations
    ASSERT_TRUE(server.GetMapsWithSignature(sources, destinations, names));
    EXPECT_TRUE(names.IsEmpty());

    // Deleting a map: the console hears it and the project's list forgets it.
    EXPECT_TRUE(server.MapExists("InvoiceCopy"));
    s_console->Command("forget");
    EXPECT_TRUE(server.DeleteMap("InvoiceCopy"));
    EXPECT_EQ(consoleCalls("objectDeleted"), 1);
    EXPECT_FALSE(server.MapExists("InvoiceCopy"));
    RestoreProject("Shop");
}

// The console translates code to Java with the host kind it is told (1 for
// Mapwright), and each translation is one call.
TEST_F(ProjectFacadeTest, TranslationsGoThroughTheConsole)
{
    s_console->Command("forget");
    CString strJava;
    ASSERT_TRUE(s_host->m_server.TranslateMapToJava("<snp:codeUnit/>", strJava));
    EXPECT_EQ(strJava, "kind 1: <snp:codeUnit/>");
    EXPECT_EQ(consoleCalls("translateToJava 1 15"), 1);
}

// The walk over the maps a map calls ends on a cycle and names each map
// once; a map that calls none gives itself alone.
TEST_F(ProjectFacadeTest, SubMapsOfACyclicCallGraphAreEachNamedOnce)
{
    const auto calls = s_root / "Calls";
    const auto solo = s_root / "Solo";
    std::filesystem::create_directories(calls / "maps");
    std::filesystem::create_directories(solo / "maps");
    for (const char* name : {"A", "B"})
        std::ofstream(calls / "maps" / (std::string(name) + ".xml")) << "<map/>\n";
    std::ofstream(calls / "maps" / ".calls") << "A -> B\nB -> A\n";
    std::ofstream(solo / "maps" / "Lone.xml") << "<map/>\n";

    CZTHBXServer& server = s_host->m_server;
    const struct {
        const char* map;
        const char* project;
        std::vector<std::string> names;
    } cases[] = {
        {"A", "Calls", {"A", "B"}},
        {"B", "Calls", {"A", "B"}},
        {"Lone", "Solo", {"Lone"}},
    };
    for (const auto& c : cases) {
        CStringArray names;
        names.Add("stale");
        ASSERT_TRUE(server.GetMapSubDependencies(c.map, names, c.project)) << c.map;
        EXPECT_EQ(Names(names), c.names) << c.map;
    }
    std::filesystem::remove_all(calls);
    std::filesystem::remove_all(solo);
}

// A window that counts the project-changed messages it receives.
class CProjectListener : public CWnd {
public:
    int m_nReceived = 0;

protected:
    afx_msg LRESULT OnProjectChanged(WPARAM wParam, LPARAM lParam)
    {
        if (wParam == 0 && lParam == 0)
            ++m_nReceived;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProjectListener, CWnd)
    ON_MESSAGE(mapwright::UWM_PROJECT_CHANGED, OnProjectChanged)
END_MESSAGE_MAP()

// A host whose main window has a child with a child of its own.
class CWindowHost : public CTestHost {
public:
    CWnd* GetMainWnd() override { return &m_main; }
    CProjectListener m_main;
};

// Only a project name that differs (with case) becomes current: the
// Blockwright session is told and every descendant of the main window, to
// any depth, hears of it.
TEST_F(ProjectFacadeTest, AChangedProjectIsSentToEveryDescendant)
{
    auto host = std::make_unique<CWindowHost>();
    ASSERT_TRUE(host->m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CProjectListener child, grandchild;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &host->m_main, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, "grandchild", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &child, 2));
    CZTHBXServer& server = host->m_server;
    ASSERT_TRUE(server.SetSysdeskProject("Shop"));
    child.m_nReceived = grandchild.m_nReceived = 0;

    const struct {
        const char* project;
        int received; // by each descendant, counted from the start
        const char* session;
    } steps[] = {
        {"Shop", 0, "Shop"}, // already current: nothing sent, the session untouched
        {"shop", 1, "shop"}, // differs in case: a change
        {"shop", 1, "shop"},
        {"Shop", 2, "Shop"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(server.SetSysdeskProject(step.project));
        EXPECT_EQ(server.GetSysdeskProject(), step.project);
        EXPECT_EQ(child.m_nReceived, step.received) << step.project;
        EXPECT_EQ(grandchild.m_nReceived, step.received) << step.project;
        EXPECT_EQ(host->m_main.m_nReceived, 0); // descendants only
        EXPECT_EQ(blockwright::ServerGetProject(), step.session);
    }
    grandchild.DestroyWindow();
    child.DestroyWindow();
    host->m_main.DestroyWindow();
}

// Within a console check scope the console is asked once while it answers
// connected; a console that does not answer is asked every time, and after
// the scope every check asks again.
TEST_F(ProjectFacadeTest, AConsoleCheckScopeAsksAConnectedConsoleOnce)
{
    CZTHBXServer& server = s_host->m_server;
    int nAsked = 0;
    bool bConnected = true;
    const auto previous = srvlink2::CDataManager::SetConnectionProbe([&] {
        ++nAsked;
        return bConnected;
    });
    {
        const CZTHBXServer::CConsoleCheckScope scope(server);
        EXPECT_TRUE(server.IsSysdeskConnected());
        {
            const CZTHBXServer::CConsoleCheckScope nested(server);
            server.BusObjExists("Order", false); // its console guard asks nothing more
        }
        server.BusObjExists("Order", false);
        EXPECT_TRUE(server.IsSysdeskConnected());
        EXPECT_EQ(nAsked, 1);
    }
    EXPECT_TRUE(server.IsSysdeskConnected());
    EXPECT_EQ(nAsked, 2);
    bConnected = false;
    {
        const CZTHBXServer::CConsoleCheckScope scope(server);
        EXPECT_FALSE(server.IsSysdeskConnected());
        EXPECT_FALSE(server.IsSysdeskConnected());
        EXPECT_EQ(nAsked, 4);
    }
    srvlink2::CDataManager::SetConnectionProbe(previous);
}

} // namespace
