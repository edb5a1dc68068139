// Opening a large template, each beside a baseline:
// - in this process, the application started to its main frame (offscreen):
//   the template file opened and its 1,000-node diagram opened in its window
//   to the first paint of that window, beside loading the same file into a
//   template document alone (CPU time of both); closing is not timed;
// - the program flowwright, started afresh (offscreen, a fresh settings
//   folder, no console), opening that file and the diagram's window through
//   its test fixture's "open" command: its peak resident memory once the
//   window is painted (counter VmHWM), beside flowwright-minimal's (a
//   program of ours that links the same libraries and shows one empty main
//   frame) at its first paint; and each one's start-up to its first painted
//   main window.
// The template is written once, before the first run, by the sample maker
// (sandbox/tools/make-sample.py --large-template): one scenario whose
// diagram holds 1,002 symbols of every kind the file stores and 1,189
// links, with decisions of four and five branches and 125 probed
// transitions.
#include <flowwrightapp/cflowwrightapp.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <testsupport/benchmain.h>
#include <testsupport/benchprogram.h>

#include <afx/cwinapp.h>
#include <afx/msgboxscript.h>
#include <diagramkit/odcomponent.h>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How long the program may take to each line of its log.
constexpr auto kWaitLimit = std::chrono::seconds(120);

constexpr int kNodes = 1000;
// The diagram as the sample maker writes it: its symbols and links.
constexpr int kSymbols = 1002;
constexpr int kLinks = 1189;

flowwright::CFlowwrightApp* g_pApp = nullptr;
std::string g_templatePath;

// Runs the sample maker with an argument vector (no shell); true when it
// wrote the file.
bool WriteLargeTemplate(const std::string& strPath)
{
    std::vector<std::string> args = {"python3", FLOWWRIGHT_SAMPLE_MAKER, "--large-template", strPath,
                                     std::to_string(kNodes)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return false;
    std::error_code ec;
    return fs::file_size(strPath, ec) > 0;
}

// The symbols and links of a diagram's model (a service call is its link's
// child and is counted with the symbols).
std::pair<int, int> CountComponents(flowwright::CFlowwrightModel& model)
{
    int nSymbols = 0;
    int nLinks = 0;
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        CODComponent* pComp = model.GetComponent(i);
        if (dynamic_cast<CODLinkComponent*>(pComp) != nullptr) {
            ++nLinks;
            for (int j = 0; j < pComp->GetChildCount(); ++j)
                nSymbols += dynamic_cast<CODSymbolComponent*>(pComp->GetChild(j)) != nullptr ? 1 : 0;
        } else if (dynamic_cast<CODSymbolComponent*>(pComp) != nullptr) {
            ++nSymbols;
        }
    }
    return {nSymbols, nLinks};
}

// The file read into a template document, validated as the program reads it.
void BM_LoadTemplateAlone(benchmark::State& state)
{
    for (auto _ : state) {
        flowwright::CZTTemplateDOM dom;
        if (!dom.SetDOMDocumentFromFile(g_templatePath.c_str(), true)) {
            state.SkipWithError("the template did not load");
            break;
        }
        CStringArray scenarios;
        dom.GetScenarioNames(scenarios);
        benchmark::DoNotOptimize(scenarios.GetSize());
    }
}
BENCHMARK(BM_LoadTemplateAlone)->Unit(benchmark::kMillisecond);

// The program's Open Template File and the diagram's window, to its first
// paint; the template closed untimed.
void BM_OpenTemplateToFirstPaint(benchmark::State& state)
{
    CMessageBoxScript boxes;
    for (auto _ : state) {
        const bool bOpened = g_pApp->OpenTemplateFile(g_templatePath.c_str(), true);
        flowwright::CFlowwrightDoc* pDoc = bOpened ? g_pApp->OpenDiagramWindow("Create") : nullptr;
        POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
        auto* pView = pos != nullptr ? dynamic_cast<flowwright::CFlowwrightView*>(pDoc->GetNextView(pos)) : nullptr;
        if (pView != nullptr)
            pView->GetWidget()->repaint();
        state.PauseTiming();
        const auto counts = pDoc != nullptr ? CountComponents(pDoc->GetModel()) : std::pair<int, int>();
        g_pApp->CloseTemplate(false);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        state.ResumeTiming();
        if (pView == nullptr || counts != std::pair<int, int>(kSymbols, kLinks) || boxes.GetCount() != 0) {
            std::fprintf(stderr, "opened %d, %d symbols, %d links, %d boxes%s%s\n", bOpened ? 1 : 0, counts.first,
                         counts.second, boxes.GetCount(), boxes.GetCount() > 0 ? ": " : "",
                         boxes.GetCount() > 0 ? boxes.GetBoxes()[0].text.GetString() : "");
            state.SkipWithError("the diagram did not open whole, or a message was shown");
            break;
        }
    }
}
BENCHMARK(BM_OpenTemplateToFirstPaint)->Unit(benchmark::kMillisecond);

// Starts the program to its first painted main window, timed; with bOpen it
// then opens the template and its diagram (untimed) and reads the peak
// memory once the diagram's window is painted, else at the first paint.
void RunProgram(benchmark::State& state, const char* pszProgram, bool bOpen)
{
    const std::string program = (fs::path(testsupport::BenchBin()) / pszProgram).string();
    double dPeak = 0;
    for (auto _ : state) {
        testsupport::BenchProgram run("FLOWWRIGHT", kWaitLimit);
        const auto start = std::chrono::steady_clock::now();
        if (!run.Start(program) || !run.WaitFor("painted")) {
            state.SkipWithError("the program did not start to its first paint");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (bOpen) {
            std::string opened;
            std::string shown;
            if (!run.WaitFor("ready") || !run.Send("open " + g_templatePath) || !run.WaitFor("opened", &opened) ||
                opened != "1" || !run.Send("show Create") || !run.WaitFor("show", &shown)) {
                state.SkipWithError("the template was not opened");
                break;
            }
            if (shown != "1\t" + std::to_string(kSymbols) + "\t" + std::to_string(kLinks)) {
                state.SkipWithError(("the diagram did not open whole: " + shown).c_str());
                break;
            }
        }
        dPeak += static_cast<double>(run.PeakMemory());
        run.Close(bOpen);
    }
    state.counters["VmHWM"] = benchmark::Counter(dPeak, benchmark::Counter::kAvgIterations);
}

void BM_FlowwrightTemplateOpen(benchmark::State& state)
{
    RunProgram(state, "flowwright", true);
}
BENCHMARK(BM_FlowwrightTemplateOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MinimalStartup(benchmark::State& state)
{
    RunProgram(state, "flowwright-minimal", false);
}
BENCHMARK(BM_MinimalStartup)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::BenchMain(argc, argv, [&](auto run) {
        flowwright::CFlowwrightApp app;
        g_pApp = &app;
        AfxWinInit(argc, argv);
        if (!app.InitWindows({"flowwright"})) {
            std::fprintf(stderr, "the main frame could not be created\n");
            return 1;
        }
        app.m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
        app.m_pMainWnd->GetWidget()->resize(1280, 800);
        int nResult = 0;
        g_templatePath =
            (fs::temp_directory_path() / ("flowwright-open-bench-" + std::to_string(::getpid()) + ".ztt")).string();
        if (!WriteLargeTemplate(g_templatePath)) {
            std::fprintf(stderr, "the benchmark's template could not be written\n");
            nResult = 1;
        } else {
            run();
        }
        std::error_code ec;
        fs::remove(g_templatePath, ec);
        app.GetServer()->StopConsoleWatch();
        app.m_pMainWnd->DestroyWindow();
        return nResult;
    });
}
