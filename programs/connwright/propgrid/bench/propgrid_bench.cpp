// Opening a connector of 2,000 connector-specific properties into the
// standard and the connector-specific properties pages of a connector
// window, beside reading the same file into a connector document alone.
#include "../tests/largeconnector_p.h"
#include "../tests/propgridtest_p.h"

#include <connwrightpropgrid/cstdpropsview.h>
#include <connwrightpropgrid/cuserpropsview.h>
#include <connwrightpropgrid/propgridpages.h>

#include <QApplication>

#include <testsupport/benchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

std::string g_connectorPath;

// The baseline: the file read into a connector document, no window.
void BM_LoadConnectorAlone(benchmark::State& state)
{
    for (auto _ : state) {
        propgridtest::TestConnector connector("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
        CString strPath = g_connectorPath.c_str();
        if (!connector.LoadConnectorXML(strPath)) {
            state.SkipWithError("the connector did not load");
            return;
        }
        benchmark::DoNotOptimize(connector);
    }
}
BENCHMARK(BM_LoadConnectorAlone)->Unit(benchmark::kMillisecond);

// The same file read into a connector document whose window shows it in the
// standard and the connector-specific properties pages, both grids filled.
void BM_OpenConnectorIntoBothGrids(benchmark::State& state)
{
    for (auto _ : state) {
        auto* pConnector = new propgridtest::TestConnector("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
        CString strPath = g_connectorPath.c_str();
        if (!pConnector->LoadConnectorXML(strPath)) {
            delete pConnector;
            state.SkipWithError("the connector did not load");
            return;
        }
        auto doc = std::make_unique<connwright::CConnwrightDoc>();
        doc->m_bAutoDelete = FALSE;
        doc->Attach(pConnector);
        auto* pWnd = new propgridtest::CTestPagesWnd; // deletes itself with its window
        auto* pStd = dynamic_cast<connwright::CStdPropsView*>(
            pWnd->AddPage(connwright::StandardPropertiesPageClass(), doc.get()));
        auto* pUser = dynamic_cast<connwright::CUserPropsView*>(
            pWnd->AddPage(connwright::SpecificPropertiesPageClass(), doc.get()));
        propgridtest::Pump();
        const bool bFilled = pStd != nullptr && pUser != nullptr && pStd->GetGrid().GetRowCount() > 0 &&
                             pUser->GetGrid().GetRowCount() == propgridtest::kLargeConnectorProperties;
        state.PauseTiming();
        pWnd->DestroyWindow();
        doc.reset();
        propgridtest::Pump();
        state.ResumeTiming();
        if (!bFilled) {
            state.SkipWithError("the pages were not filled");
            return;
        }
    }
}
BENCHMARK(BM_OpenConnectorIntoBothGrids)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::BenchMain(argc, argv, [](auto run) {
        // The stand-in installation's standard properties and templates.
        HomeDirectory() = (std::string(CONNWRIGHT_PROPGRID_FIXTURES) + "/home").c_str();
        propgridtest::RecordingHost host;
        connwright::SetConnwrightHost(&host);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("connwright-propgrid-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        g_connectorPath = (folder / "Large.cfg").string();
        int nResult = 0;
        if (!propgridtest::WriteLargeConnector(g_connectorPath)) {
            std::fprintf(stderr, "the benchmark's connector could not be written\n");
            nResult = 1;
        } else {
            run();
        }
        connwright::SetConnwrightHost(nullptr);
        std::filesystem::remove_all(folder);
        return nResult;
    });
}
