// Fills a grid window of 100,000 rows and scrolls it from top to bottom
// (offscreen); the table paints only the visible cells, with no widget per cell.
#include <gridkit/cgridwnd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <testsupport/benchsize.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const ROWCOL kRows = static_cast<ROWCOL>(testsupport::BenchSize(100000, 2000));
constexpr ROWCOL kCols = 5;

// Data rows and columns count from 1, since row 0 and column 0 are the headers.
void Fill(CGridCore& grid)
{
    grid.EnableUndo(FALSE);
    grid.SetRowCount(kRows);
    grid.SetColCount(kCols);
    CString text;
    for (ROWCOL r = 1; r <= kRows; ++r) {
        for (ROWCOL c = 1; c <= kCols; ++c) {
            text.Format("r%u c%u", r, c);
            grid.SetValueRange(CGridRange(r, c), text);
        }
    }
}

std::unique_ptr<CWnd> MakeParent()
{
    auto parent = std::make_unique<CWnd>();
    if (!parent->CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr))
        std::fprintf(stderr, "the host window could not be created\n");
    parent->ShowWindow(SW_SHOW);
    return parent;
}

void BM_FillGrid100k(benchmark::State& state)
{
    // Made once, outside the timed loop, and declared before the grid so that it outlives it.
    auto parent = MakeParent();
    for (auto _ : state) {
        // A new grid per iteration, so its creation, fill and destruction are all timed.
        CGridWnd grid;
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), parent.get(), 1);
        Fill(grid);
        // Handles the events the fill left queued, so their cost counts in this iteration.
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    // Counts cells: with 100,000 rows, one iteration is 500,000 items.
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FillGrid100k)->Unit(benchmark::kMillisecond);

void BM_ScrollGrid100k(benchmark::State& state)
{
    auto parent = MakeParent();
    CGridWnd grid;
    if (!grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), parent.get(), 1)) {
        state.SkipWithError("the grid window could not be created");
        return;
    }
    Fill(grid);
    // The cast relies on the grid's widget being the QTableView that shows its model.
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());
    QApplication::processEvents();
    QScrollBar* bar = table->verticalScrollBar();
    const int steps = 200;
    for (auto _ : state) {
        for (int i = 0; i <= steps; ++i) {
            // Multiplies before dividing: with a maximum of 1990, step 1 gives 9, while 1 / 200
            // first would give 0. Step 200 lands exactly on the maximum.
            bar->setValue(bar->maximum() * i / steps);
            table->viewport()->repaint(); // paints the visible cells now
        }
    }
    // Each iteration paints 201 positions, both ends included; kIsRate turns the total into pages
    // per second.
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(state.iterations() * (steps + 1)), benchmark::Counter::kIsRate);
    // Counts descendants at every depth, so a widget per cell would show up here.
    state.counters["widgets"] = static_cast<double>(table->findChildren<QWidget*>().size());
}
BENCHMARK(BM_ScrollGrid100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks the platform plugin when constructed; the 0 keeps
    // a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
