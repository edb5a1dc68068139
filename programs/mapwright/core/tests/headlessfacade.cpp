// A minimal program on Mapwright's window-free core alone: the server
// facade in native mode with no server, first headless (no window side:
// its calls fail without a box), then with a window side of its own that
// counts what the facade reports to it. It fails when a window library
// above the platform's window layer is mapped into the process, so that
// the headless check sees what the core loads.
#include <mapwrightcore/chbxwindowside.h>
#include <mapwrightcore/czthbxserver.h>

#include <afx/cstringarray.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Lines of /proc/self/maps that name a library of the windows.
int CountWindowMappings()
{
    std::ifstream maps("/proc/self/maps");
    int nFound = 0;
    for (std::string line; std::getline(maps, line);) {
        for (const char* name : {"/libUtils.so", "/libQvCommon2", "/libSrvlink2Ui", "/libBlockwrightEditor",
                                 "/libSuiteApp", "/libMapwrightDoc", "/libMapwrightUi"}) {
            if (line.find(name) != std::string::npos) {
                std::fprintf(stderr, "mapped: %s\n", line.c_str());
                ++nFound;
            }
        }
    }
    return nFound;
}

// Counts the reports and notices the facade hands to the windows.
class CCountingSide final : public mapwright::CHBXWindowSide {
public:
    void ReportServerNotConnected() override { ++m_nNotConnected; }
    void OnProjectChanged(const CString& strProject) override { m_strProject = strProject; }

    int m_nNotConnected = 0;
    CString m_strProject;
};

int Fail(const char* pszWhat)
{
    std::fprintf(stderr, "%s\n", pszWhat);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: MapwrightCoreHeadlessFacade\n"
                   "Runs Mapwright's server facade on its window-free core alone, with no server, headless and\n"
                   "with a counting window side; it fails when a window library is mapped into the process.\n",
                   stdout);
        return 0;
    }
    using mapwright::CZTHBXServer;
    {
        CZTHBXServer server;
        server.SetNativeMode(true);
        CStringArray names;
        if (server.IsServerConnected() || server.GetBusObjNames(names, false) || server.CheckConnection(true))
            return Fail("headless: the facade claims a server");
        if (server.IsServerWatched())
            return Fail("headless: a watch runs without a log-on");
    }
    CCountingSide side;
    mapwright::SetHBXWindowSide(&side);
    {
        CZTHBXServer server;
        server.SetNativeMode(true);
        CStringArray names;
        const bool bListed = server.GetBusObjNames(names, false);
        const bool bChecked = server.CheckConnection(true);
        server.CheckConnection(false);
        server.SetSysdeskProject("Orders");
        server.SetSysdeskProject("Orders");
        if (bListed || bChecked)
            return Fail("side: the facade claims a server");
        if (side.m_nNotConnected != 2)
            return Fail("side: the server's connection down is not reported once for each reporting call");
        if (side.m_strProject != "Orders" || server.GetSysdeskProject() != "Orders")
            return Fail("side: the project change is not told");
    }
    mapwright::SetHBXWindowSide(nullptr);
    if (CountWindowMappings() != 0)
        return Fail("a window library is mapped");
    std::puts("headless facade: ok");
    return 0;
}
