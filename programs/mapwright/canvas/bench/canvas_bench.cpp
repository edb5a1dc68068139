// Opening a large map onto the mapping canvas beside loading the same map
// into a document without views: four business objects of 500 attributes
// each, two sources and four destinations, 2,000 copy operations. The
// business objects' definitions come from the stand-in console's project
// "Speed", which the benchmark starts on 127.0.0.1 before the first run.
#include "largemap_p.h"

#include "../../doc/tests/testhost_p.h"

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightdoc/cmaphint.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <afx/cwnd.h>

#include <QApplication>
#include <QWidget>

#include <testsupport/consolebenchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace mapwright;
using mapwrightbench::kOperations;
using mapwrightbench::WriteLargeMap;

namespace {

// No activity editor session runs here, whose code fragments a save stores
// first: saving goes on as in the program's eager save mode.
class CBenchHost : public mapwrighttest::CTestHost {
public:
    bool IsEagerSaveMode() override { return true; }
};

std::string g_mapPath;
CBenchHost* g_host = nullptr;

// The baseline: the map file read into a document that has no views.
void BM_LoadMapAlone(benchmark::State& state)
{
    for (auto _ : state) {
        CMapwrightDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!doc.ImportMapFile(g_mapPath.c_str(), "Speed") || doc.GetOperations().GetSize() != kOperations) {
            state.SkipWithError("the map did not load");
            return;
        }
    }
}
BENCHMARK(BM_LoadMapAlone)->Unit(benchmark::kMillisecond);

// The same map read into a document whose canvas view makes a window per
// variable and the links of every operation, to the first full paint.
void BM_OpenMapOntoCanvas(benchmark::State& state)
{
    CWnd parent;
    if (!parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, 0, 0, 1400, 800, nullptr, nullptr)) {
        state.SkipWithError("no parent window");
        return;
    }
    parent.ShowWindow(SW_SHOW);
    for (auto _ : state) {
        auto doc = std::make_unique<CMapwrightDoc>();
        doc->m_bAutoDelete = FALSE;
        auto* pView = new CDiagView; // deletes itself with its window
        pView->Create(nullptr, "canvas", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1400, 800), &parent, 1001, nullptr);
        doc->AddView(pView);
        pView->OnInitialUpdate();
        const bool bLoaded = doc->ImportMapFile(g_mapPath.c_str(), "Speed");
        pView->GetWidget()->repaint();
        const bool bDrawn = pView->GetBusObjWndCount() == 6 && pView->GetLinkCount() > 0;
        state.PauseTiming();
        doc->UpdateViews(nullptr, HINT_MAP_CLOSING);
        doc->RemoveView(pView);
        pView->DestroyWindow();
        doc.reset();
        state.ResumeTiming();
        if (!bLoaded || !bDrawn) {
            state.SkipWithError("the map did not reach the canvas");
            break;
        }
    }
    parent.DestroyWindow();
}
BENCHMARK(BM_OpenMapOntoCanvas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::ConsoleBenchMain(
        argc, argv, testsupport::ConsoleVm::Connected,
        []() -> std::filesystem::path {
            if (GetResourceDll("MapwrightRes.dll") == 0 || GetResourceDll("MapwrightUiRes.dll") == 0) {
                std::fprintf(stderr, "the program's resource libraries were not found\n");
                return {};
            }
            return std::filesystem::path(SRVLINK2_TEST_FIXTURES) / "sysdesk";
        },
        [](auto run) {
            int nResult = 0;
            g_host = new CBenchHost;
            g_host->m_server.SetSysdeskProject("Speed");
            g_mapPath = (std::filesystem::temp_directory_path() / "mapwright-canvas-bench.ztm").string();
            if (!WriteLargeMap(g_mapPath)) {
                std::fprintf(stderr, "the benchmark's map could not be written\n");
                nResult = 1;
            } else {
                run();
            }
            std::filesystem::remove(g_mapPath);
            delete g_host;
            g_host = nullptr;
            return nResult;
        });
}
