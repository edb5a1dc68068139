// Opening a definition of 2,000 attributes (three of them contained
// definitions, shown expanded) from its repository text into the attribute
// grid, to the first painted grid, beside reading the same text alone.
#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/cattrgridctrl.h>

#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cwnd.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <testsupport/benchmain.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using srvlink2::CBODefAttr;
using srvlink2::CRZBusObjDef;

constexpr const char* kProject = "GridBench";
// Counts Big's own attributes with ObjectEventId included, but not the 60 inside the contained
// definitions.
constexpr int kAttributes = 2000;
// Filled once by WriteText before the benchmarks run; they parse it from memory, so reading the
// file is not timed.
CString g_text;

srvlink2::CDataManager* Manager()
{
    return srvlink2::CDataManager::InitInstance(kProject);
}

// Big: 1,996 String attributes, three contained ones (Part1..Part3, 20
// attributes each) among them, ObjectEventId last.
bool WriteText(const std::string& path)
{
    // Adds attributes with positions from 1 and names to match: prefix "Attr" gives Attr0001 at
    // index 0.
    auto fill = [](CRZBusObjDef* def, int count, const char* prefix) {
        for (int i = 1; i <= count; ++i) {
            CString name;
            name.Format("%s%04d", prefix, i);
            auto* attr = new CBODefAttr(i, name, "String");
            attr->m_strComments = "a comment of the attribute";
            def->GetAttrs(0)->Add(attr);
        }
    };
    for (int p = 1; p <= 3; ++p) {
        CString name;
        name.Format("Part%d", p);
        CRZBusObjDef* part = Manager()->GetBO(name, 1, 0);
        part->GetAttrs(0)->RemoveAll();
        // 19 fields and ObjectEventId at position 20 make the 20 rows that each part adds to the
        // grid.
        fill(part, 19, "Field");
        part->GetAttrs(0)->Add(new CBODefAttr(20, CBODefAttr::ATTR_OBJECT_EVENT_ID, "String"));
    }
    CRZBusObjDef* big = Manager()->GetBO("Big", 1, 0);
    big->GetAttrs(0)->RemoveAll();
    fill(big, kAttributes - 1, "Attr");
    for (int p = 1; p <= 3; ++p) {
        // Indexes 400, 800 and 1200, which are Attr0401, Attr0801 and Attr1201, are turned from
        // String into contained types. Of the 1,999 filled attributes 1,996 stay String.
        CBODefAttr* attr = big->GetAttrs(0)->GetAt(p * 400);
        attr->m_strType.Format("Part%d", p);
        attr->m_bSimpleType = 0;
        attr->m_strMaxLength = "";
        attr->m_strCardinality = "1";
    }
    big->GetAttrs(0)->Add(new CBODefAttr(kAttributes, CBODefAttr::ATTR_OBJECT_EVENT_ID, "String"));
    bowright::CBOImpExp writer;
    writer.SetDataManager(Manager());
    srvlink2::CPointerArray defs;
    // Only Big is handed over. Read expects four definitions, so the exported text has to carry
    // the three parts as well.
    defs.Add(big);
    if (writer.Export(defs, path.c_str(), 0) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    g_text = bytes.str().c_str();
    return g_text.GetLength() > 0;
}

// Reads the text; the definitions read are the caller's.
bool Read(bowright::CBOImpExp& engine)
{
    engine.SetDataManager(Manager());
    // ParseText reports a failure by throwing an unsigned number, which becomes false here. The
    // count of 4 stands for Big and its three parts.
    try {
        engine.ParseText(g_text, 0);
    } catch (unsigned) {
        return false;
    }
    return engine.GetDefinitionsRead().GetSize() == 4;
}

// Deletes the definitions read and then empties the array, so that the engine is left with no
// pointers to freed objects.
void Free(bowright::CBOImpExp& engine)
{
    auto& read = engine.GetDefinitionsRead();
    for (INT_PTR i = 0; i < read.GetSize(); ++i)
        delete read[i];
    read.RemoveAll();
}

// The smallest host the grid accepts. It owns no definitions: the pointer and the map refer to
// those the engine read, which Free deletes. The default GetViewWindow gives null, so no window is
// registered.
class BenchHost : public bowright::CAttrGridHost {
public:
    srvlink2::CRZBusObjDef* GetDefinition() override { return m_pDef; }
    CMapStringToOb& OpenedDefinitions() override { return m_opened; }
    void SetModifiedFlag(BOOL) override {}
    CRZBusObjDef* m_pDef = nullptr;
    CMapStringToOb m_opened;
};

// The baseline: the repository text read alone.
void BM_ReadTextAlone(benchmark::State& state)
{
    for (auto _ : state) {
        bowright::CBOImpExp engine;
        if (!Read(engine)) {
            state.SkipWithError("the text was not read");
            return;
        }
        // Freeing the definitions is kept out of the time, as in the grid benchmark, so that the
        // two results can be compared.
        state.PauseTiming();
        Free(engine);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadTextAlone)->Unit(benchmark::kMillisecond);

// The text read, its three contained definitions expanded, the grid filled
// in a window and painted once.
void BM_OpenIntoAttributeGrid(benchmark::State& state)
{
    for (auto _ : state) {
        bowright::CBOImpExp engine;
        if (!Read(engine)) {
            state.SkipWithError("the text was not read");
            return;
        }
        auto& read = engine.GetDefinitionsRead();
        BenchHost host;
        // The map is what the type names are looked up in below, and what the grid gets from the
        // host as its opened definitions.
        for (INT_PTR i = 0; i < read.GetSize(); ++i)
            host.m_opened.SetAt(read[i]->name(srvlink2::RZ_NAME_FORM), read[i]);
        CObject* found = nullptr;
        host.m_opened.Lookup("Big", found);
        host.m_pDef = static_cast<CRZBusObjDef*>(found);
        // An attribute counts as expanded when it is marked open and points to its definition.
        // This is done before the grid is created, so that its first fill already includes the
        // contained rows.
        for (INT_PTR i = 0; i < host.m_pDef->GetAttrs(0)->GetSize(); ++i) {
            CBODefAttr* attr = host.m_pDef->GetAttrs(0)->GetAt(i);
            CObject* part = nullptr;
            if (!attr->m_bSimpleType && host.m_opened.Lookup(attr->m_strType, part)) {
                attr->m_bOpen = 1;
                attr->m_pParentDef = static_cast<CRZBusObjDef*>(part);
            }
        }
        CWnd parent;
        parent.CreateEx(0, nullptr, "editor", WS_OVERLAPPEDWINDOW, 0, 0, 1100, 700, nullptr, nullptr);
        auto grid = std::make_unique<bowright::CAttrGridCtrl>();
        grid->SetHost(&host);
        grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 700), &parent, 1004);
        parent.ShowWindow(SW_SHOW);
        // Grabbing the widget paints it at once, without waiting for the event loop, so the
        // painting falls inside the timed part.
        const QImage painted = grid->GetGridWidget()->grab().toImage();
        // 2,000 attributes, 3 times 20 contained rows and the placeholder make 2,061; the header
        // is row 0 and is not counted.
        const bool filled = grid->GetRowCount() == static_cast<ROWCOL>(kAttributes + 3 * 20 + 1);
        benchmark::DoNotOptimize(painted);
        state.PauseTiming();
        // The grid goes before its parent window, and the definitions go last because the grid and
        // the host still point to them.
        grid.reset();
        parent.DestroyWindow();
        QApplication::processEvents();
        Free(engine);
        state.ResumeTiming();
        // Checked only after the clean-up, so that leaving early leaks neither windows nor
        // definitions.
        if (!filled) {
            state.SkipWithError("the grid was not filled");
            return;
        }
    }
}
BENCHMARK(BM_OpenIntoAttributeGrid)->Unit(benchmark::kMillisecond);

} // namespace

// The wrapper receives the benchmarks as run, so the text is written before them and the folder
// removed after them. The process number in the folder's name keeps runs at the same time apart.
int main(int argc, char** argv)
{
    return testsupport::BenchMain(argc, argv, [](auto run) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("bowright-grids-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        int nResult = 0;
        if (!WriteText((folder / "Big.in").string())) {
            std::fprintf(stderr, "the benchmark's definition could not be written\n");
            // A failed preparation skips the benchmarks and ends with 1; the folder is still
            // removed below.
            nResult = 1;
        } else {
            run();
        }
        std::filesystem::remove_all(folder);
        return nResult;
    });
}
