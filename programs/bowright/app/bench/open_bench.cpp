// Opening a large definition, offscreen: from its repository text to the
// first painted grid of its editor with its three contained definitions
// expanded (2,000 attributes of its own), against reading the same text
// alone into definitions.
#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cmainframe.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightgrids/cbusobjattrsview.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cframewnd.h>
#include <afx/cstringlist.h>
#include <afx/cview.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using bowright::CBOImpExp;
using bowright::CBowrightApp;
using srvlink2::CBODefAttr;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

// The total for Big: 3 contained attributes, 1996 plain fields and the event id make 2000.
constexpr int kOwnAttributes = 2000;
constexpr int kContainedAttributes = 40;
constexpr const char* kContained[] = {"PartA", "PartB", "PartC"};

// Points to the app object in main, which sets it before the benchmarks run and outlives them.
CBowrightApp* g_pApp = nullptr;
CString g_strText;

// Making the text, reading it and opening the definition all go through here, so they work on the
// same project.
CDataManager& Local()
{
    return *CDataManager::InitInstance(CDataManager::LOCAL_PROJECT.GetString());
}

// The definitions made in the local project and written as repository text.
CString MakeText()
{
    for (const char* pszName : kContained) {
        CRZBusObjDef* pPart = Local().GetBO(pszName, 1, 0);
        // Adds 39 attributes to each part, at positions 2 to 40, and leaves position 1 alone.
        for (int i = 2; i <= kContainedAttributes; ++i) {
            CString strName;
            strName.Format("%sField%d", pszName, i);
            pPart->GetAttrs(0)->Add(new CBODefAttr(i, strName, "String"));
        }
    }
    CRZBusObjDef* pBig = Local().GetBO("Big", 1, 0);
    auto* pAttrs = pBig->GetAttrs(0);
    // The event id goes last; the contained ones among the first.
    pAttrs->RemoveAll();
    int nPosition = 0;
    for (const char* pszName : kContained) {
        // The type is the name of another definition, which together with the cleared simple-type
        // flag makes this a contained attribute.
        auto* pAttr = new CBODefAttr(++nPosition, CString("Of") + pszName, pszName);
        pAttr->m_bSimpleType = 0;
        pAttr->m_strCardinality = "1";
        pAttrs->Add(pAttr);
    }
    // Stops one short to leave position 2000 for the event id. The name is formatted before the
    // position is raised, so Field3 sits at position 4 and Field1998 at 1999.
    while (nPosition < kOwnAttributes - 1) {
        CString strName;
        strName.Format("Field%d", nPosition);
        auto* pAttr = new CBODefAttr(++nPosition, strName, "String");
        pAttr->m_strMaxLength = "255";
        pAttrs->Add(pAttr);
    }
    pAttrs->Add(new CBODefAttr(++nPosition, CBODefAttr::ATTR_OBJECT_EVENT_ID, CBODefAttr::ATTR_TYPE_STRING));
    const std::string path =
        std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/bowright-open-bench.in";
    srvlink2::CPointerArray defs;
    defs.Add(pBig);
    CBOImpExp engine;
    engine.SetDataManager(&Local());
    // A failed export gives an empty text, which main takes as the sign to stop before any
    // benchmark.
    if (engine.Export(defs, path.c_str(), 375) != 0)
        return CString();
    // The definitions were needed only for the export; from here on the benchmarks build theirs
    // from the text.
    Local().ReleaseBODefs();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The text is in memory by now, so the timed reading does not include the disk.
    std::remove(path.c_str());
    return CString(text.str().c_str());
}

// Reads the text into definitions; with bRegister the data manager takes
// them (as an import's commit does), else they are freed.
void ReadText(bool bRegister)
{
    CBOImpExp engine;
    engine.SetDataManager(&Local());
    engine.ParseText(g_strText, 0);
    auto& read = engine.GetDefinitionsRead();
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        CRZBusObjDef* pDef = read[i];
        if (bRegister) {
            // A definition is entered twice, in the map under its name and in the list of names.
            Local().GetBODefs(0)->SetAt(pDef->m_strName, pDef);
            Local().RefreshBONames(0)->AddTail(pDef->m_strName);
        } else {
            delete pDef;
        }
    }
    // Each pointer now belongs to the data manager or has been deleted, so the engine's list is
    // emptied before the engine itself goes.
    read.RemoveAll();
}

void BM_ReadRepositoryText(benchmark::State& state)
{
    for (auto _ : state)
        ReadText(false);
}

void BM_OpenToFirstPaintedGrid(benchmark::State& state)
{
    for (auto _ : state) {
        // Reading is part of the timing, so the gap to BM_ReadRepositoryText is roughly the cost
        // of registering, opening, expanding and painting.
        ReadText(true);
        CRZBusObjDef* pBig = Local().GetBO("Big", 0, 0);
        bowright::CBowrightDoc* pDoc = g_pApp->OpenDefinition(pBig);
        // A document that did not open, one without a view and a first view of another type all
        // end up as null and take the same way out.
        auto* pView = pDoc != nullptr ? dynamic_cast<bowright::CBusObjAttrsView*>(pDoc->GetFirstView()) : nullptr;
        if (pView == nullptr) {
            state.SkipWithError("no editor window");
            // SkipWithError only marks the run as failed; leaving the loop is up to the code.
            break;
        }
        // The view's Expand All.
        pView->GetGrid().ExpandAll(pBig);
        pView->GetGrid().ClearExpansionGuard();
        pView->GetGrid().Populate();
        // Painted as the screen would show it.
        benchmark::DoNotOptimize(pView->GetParentFrame()->GetWidget()->grab());
        // Clearing up is not timed. The window goes before the definitions it shows, with posted
        // events handled in between, and the next round again starts by registering definitions
        // read from the text.
        state.PauseTiming();
        pView->GetParentFrame()->DestroyWindow();
        QApplication::processEvents();
        Local().ReleaseBODefs();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadRepositoryText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstPaintedGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    CBowrightApp app;
    g_pApp = &app;
    AfxWinInit(argc, argv);
    if (!app.InitWindows({"bowright"}))
        return 1;
    app.GetMainWnd()->ShowWindow(SW_SHOWNORMAL);
    // Made once before the benchmarks start, so its cost enters neither timing.
    g_strText = MakeText();
    if (g_strText.IsEmpty()) {
        std::fprintf(stderr, "the definition could not be written\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window is destroyed while app and qapp still exist; on return app goes first, then qapp.
    app.GetMainWnd()->DestroyWindow();
    return 0;
}
