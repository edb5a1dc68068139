// The relationship tree and the palette of 500 relationships (two roles
// each, a business object and a key on each role) and 300 business object
// definitions, filled and painted, beside loading the same documents and
// definitions alone (the data manager's listings without any window). The
// definitions come from the stand-in console's project "Speed", which the
// benchmark writes into TMPDIR and starts on 127.0.0.1.
#include <relwrighttrees/cbotree.h>
#include <relwrighttrees/creltree.h>

#include <srvlink2/cdatamanager.h>
#include <testsupport/standinconsole.h>

#include <afx/cwnd.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <testsupport/benchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// These two counts size the generated project and also serve as the benchmarks' checks, so
// changing one here moves both together.
constexpr int kRelationships = 500;
constexpr int kDefinitions = 300;

// Deletes the whole project directory before writing it, so files left by an earlier run cannot
// alter the counts checked later. The streams are locals or temporaries and are closed by the time
// the function returns, so the files are complete when the path is handed on.
fs::path WriteProjects()
{
    const char* pszTmp = std::getenv("TMPDIR");
    const fs::path root = fs::path(pszTmp != nullptr ? pszTmp : "/tmp") / "relwright-bench-projects";
    fs::remove_all(root);
    const fs::path bos = root / "Speed" / "bos";
    const fs::path rels = root / "Speed" / "relationships";
    fs::create_directories(bos);
    fs::create_directories(rels);
    for (int i = 0; i < kDefinitions; ++i) {
        const std::string name = "Def" + std::to_string(i);
        std::ofstream(bos / (name + ".asi")) << "name=" << name << "\n";
        std::ofstream(bos / (name + ".verbs")) << "Create|~|~|false\n";
        std::ofstream attrs(bos / (name + ".attrs"));
        // Attribute 0 must be named Id, because each role written below uses Id as its key. With
        // Field1 to Field7 that makes eight attributes for each definition.
        attrs << "0|Id|String|~|10|~|~|1|~|~|true|false|true|true\n";
        for (int a = 1; a < 8; ++a)
            attrs << a << "|Field" << a << "|String|~|40|~|~|1|~|~|false|false|false|true\n";
    }
    for (int i = 0; i < kRelationships; ++i) {
        const std::string name = "Rel" + std::to_string(i);
        std::ofstream doc(rels / (name + ".ztr"));
        doc << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<zt:Relationship xmlns:zt=\"urn:integration:component-schemas\">\n"
               "  <zt:header><zt:name>"
            << name
            << "</zt:name><zt:version>1.0.0</zt:version></zt:header>\n"
               "  <zt:configuration isStatic=\"false\"><zt:database><zt:type>varbase</zt:type></zt:database>"
               "</zt:configuration>\n";
        // Neighbouring definitions are paired, and the modulo keeps the names within those written
        // above: Rel299 gets Def299 and Def0, Rel300 gets Def0 and Def1. With 500 relationships
        // over 300 definitions, definitions are shared between relationships.
        for (int r = 0; r < 2; ++r)
            doc << "  <zt:role name=\"Role" << r << "\"><zt:businessObject>Def" << (i + r) % kDefinitions
                << "</zt:businessObject><zt:attribute name=\"Id\"><zt:isKey>true</zt:isKey></zt:attribute>"
                   "</zt:role>\n";
        doc << "</zt:Relationship>\n";
    }
    return root;
}

// The project is selected in main and the lists are loaded and released elsewhere, each through
// its own call here, so the benchmarks rely on every call giving the same manager.
srvlink2::CDataManager* Manager()
{
    return srvlink2::CDataManager::InitInstance();
}

// Called with the clock stopped before each measured pass, so that a pass does not start with the
// lists of the one before.
void ReleaseAll()
{
    Manager()->ReleaseRelationshipDefs();
    Manager()->ReleaseBODefs();
}

// The documents and the definitions, loaded as the trees load them.
void BM_LoadAlone(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseAll();
        state.ResumeTiming();
        CMapStringToPtr* pRels = Manager()->GetRelationshipDefs(1);
        Manager()->RefreshBODefs(true);
        CMapStringToPtr* pDefs = Manager()->GetBODefs(0);
        benchmark::DoNotOptimize(pRels);
        benchmark::DoNotOptimize(pDefs);
        // A partial listing would give a time that looks good but means nothing, so it is reported
        // as an error. The null tests come first because the counts are read through the pointers.
        if (pRels == nullptr || pRels->GetCount() != kRelationships || pDefs == nullptr ||
            pDefs->GetCount() != kDefinitions)
            state.SkipWithError("the project was not listed whole");
    }
}

// The same through the tree and the palette, to their first paint.
void BM_TreeAndPaletteToFirstPaint(benchmark::State& state)
{
    // One frame serves all the iterations and is created before the loop, so its cost stays out of
    // the times; only the two trees are made anew each time.
    CWnd frame;
    frame.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseAll();
        relwright::CBOTree palette;
        relwright::CRelTree tree;
        // The trees sit side by side in the frame, the palette at x 0 to 300 and the relationship
        // tree at 310 to 790, so neither covers the other in the painted picture.
        palette.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 580), &frame, 7);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(310, 0, 790, 580), &frame, 8);
        frame.ShowWindow(SW_SHOW);
        state.ResumeTiming();
        palette.m_strCaption = "Business Objects";
        palette.Fill();
        tree.Fill(nullptr, nullptr, 1);
        tree.SortChildren(tree.GetRootItem());
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        // Grabbing renders the frame and its children into a pixmap at once, without waiting for
        // the event loop, so the painting falls inside the measured time.
        const QPixmap painted = frame.GetWidget()->grab();
        benchmark::DoNotOptimize(painted);
        state.PauseTiming();
        // A lower bound, not an equality, because the tree also holds items that are not
        // relationships, such as its root.
        if (tree.GetCount() < kRelationships)
            state.SkipWithError("the tree was not filled");
        // The windows are destroyed with the clock stopped, and before the next iteration puts new
        // ones with the same ids into the shared frame.
        tree.DestroyWindow();
        palette.DestroyWindow();
        state.ResumeTiming();
    }
    frame.DestroyWindow();
}

// Registration happens during static initialization, so both benchmarks are known before main
// starts.
BENCHMARK(BM_LoadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeAndPaletteToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The benchmarks run only when run() is called, which lets the console, the connection and the
    // project be set up first. A failed setup returns 1 without measuring anything.
    return testsupport::BenchMain(argc, argv, [](auto run) {
        fs::path root;
        testsupport::ConsoleProcess* console = nullptr;
        // The argument is evaluated before the call, so the project files exist when the console
        // starts. The call fills root and console, which StopTestConsole needs later.
        if (!testsupport::StartTestConsole(WriteProjects(), root, console)) {
            std::fprintf(stderr, "the stand-in console did not start\n");
            return 1;
        }
        // An empty string means connected. From here on the console is running, so each way out
        // has to stop it.
        const std::string error = testsupport::ConnectTestVm();
        if (!error.empty()) {
            std::fprintf(stderr, "the VM did not connect: %s\n", error.c_str());
            testsupport::StopTestConsole(root, console);
            return 1;
        }
        // The name must match the directory WriteProjects creates, and it must be set before run()
        // because the benchmarks load from the current project.
        Manager()->SetCurrentProjectName("Speed", false);
        run();
        // The lists from the last iteration are released while the console is still up.
        ReleaseAll();
        testsupport::StopTestConsole(root, console);
        return 0;
    });
}
