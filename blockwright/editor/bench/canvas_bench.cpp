// The canvas of a 1,000-block, 1,500-link activity, offscreen:
// - one full repaint of the canvas view with its controls into an image,
//   beside bare QPainter drawing the same rectangles, lines and texts into
//   the same image;
// - opening the activity from its code unit to the first painted canvas,
//   beside importing the same code unit alone;
// - the heap the open canvas holds (document, controls and their items)
//   beside the document alone, and the child windows of the canvas.
// The activity is the model benchmark's chain of adders (codeunit_bench.cpp)
// laid out in a grid that fits the canvas.
#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/canvasctrls.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/cobjcodeunit.h>

#include <afx/cframewnd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

#include <testsupport/benchsize.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blockwright;

const int BLOCKS = testsupport::BenchSize(1000, 100);

class BenchHost : public CActivityModelHost {
public:
    bool HasFuncBlock(const CString&) const override { return true; }
    CString GetFuncBlockDisplayName(const CString&) const override { return "Add"; }
    bool GetFuncBlockParams(const CString&, std::vector<FuncParamInfo>& params) const override
    {
        params = {{"a", "Integer|Float", true, true, false, 0},
                  {"b", "Integer|Float", true, true, false, 0},
                  {"result", "Integer", false, true, false, 0}};
        return true;
    }
};

// A chain of adders in ten columns of a hundred rows: each block's "a" takes
// the previous block's result; every even block's "b" a constant beside it
// (and the second block's "b" the first block's result): 1,000 blocks, 500
// constants, 1,500 links and a note every hundred blocks.
std::string MakeActivity()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<snp:codeUnit "
                       "xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\" snp:label=\"Bench\" snp:desc=\"\">\n";
    int nId = 2;
    std::string previous;
    std::string first;
    for (int i = 0; i < BLOCKS; ++i) {
        const int x = 10 + (i / 100) * 148;
        const std::string y = std::to_string(10 + (i % 100) * 29);
        std::string constant;
        if (i % 2 == 0) {
            constant = "_" + std::to_string(nId++);
            text += "<snp:constant snp:id=\"" + constant + "\" snp:type=\"Integer\" snp:x=\"" + std::to_string(x) +
                    "\" snp:y=\"" + y + "\" snp:width=\"40\" snp:height=\"20\"><snp:value>" + std::to_string(i) +
                    "</snp:value></snp:constant>\n";
        }
        const std::string block = "_" + std::to_string(nId++);
        text += "<snp:call-template snp:id=\"" + block + "\" snp:type=\"Math/Add\" snp:isError=\"false\" snp:x=\"" +
                std::to_string(x + 60) + "\" snp:y=\"" + y + "\" snp:width=\"60\" snp:height=\"40\">";
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"a\" snp:type=\"Integer\"" +
                (previous.empty() ? std::string() : " snp:ref-var=\"" + previous + "\"") + "/>";
        const std::string bSource = !constant.empty() ? constant : i == 1 ? first : std::string();
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"b\" snp:type=\"Integer\"" +
                (bSource.empty() ? std::string() : " snp:ref-var=\"" + bSource + "\"") + "/>";
        previous = "_" + std::to_string(nId++);
        if (first.empty())
            first = previous;
        text += "<snp:with-param snp:id=\"" + previous + "\" snp:name=\"result\" snp:type=\"Integer\"/>";
        text += "</snp:call-template>\n";
        if (i % 100 == 99)
            text += "<snp:sticky snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"comment\" snp:content=\"Column " +
                    std::to_string(i / 100) + "\" snp:x=\"" + std::to_string(x) +
                    "\" snp:y=\"2940\" snp:width=\"100\" snp:height=\"40\"/>\n";
    }
    return text + "</snp:codeUnit>\n";
}

const CString& Activity()
{
    static const CString text(MakeActivity().c_str());
    return text;
}

// The canvas view on a document of its own, in a window that shows the
// whole canvas at 100 % (or the size given).
class BenchCanvas {
public:
    explicit BenchCanvas(SIZE size = SIZE{CCanvasView::CANVAS_WIDTH + 8, CCanvasView::CANVAS_HEIGHT + 8})
    {
        m_pDoc = std::make_unique<CActivityDoc>();
        m_pDoc->m_bAutoDelete = FALSE; // this owner deletes it
        m_pView = new CCanvasView;
        CCreateContext context;
        context.m_pCurrentDoc = m_pDoc.get();
        const CRect rect(0, 0, size.cx, size.cy);
        if (!m_window.CreateEx(0, nullptr, "Bench", WS_POPUP | WS_VISIBLE, rect, nullptr, 0) ||
            !m_pView->Create(nullptr, "Canvas", WS_CHILD | WS_VISIBLE, rect, &m_window, AFX_IDW_PANE_FIRST, &context)) {
            m_pView = nullptr;
            return;
        }
        m_pView->OnInitialUpdate();
        m_image = QImage(m_pView->GetWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    ~BenchCanvas()
    {
        if (m_pView != nullptr)
            m_pView->DestroyWindow(); // deletes the view and its controls
        m_window.DestroyWindow();
        m_pDoc.reset();
    }
    bool IsReady() const { return m_pView != nullptr; }

    // The code unit into the document's graph and onto the canvas.
    bool Open()
    {
        CActivityObjImporter importer(*m_pDoc->GetGraph());
        CObjCodeUnit* pRoot = importer.ImportText(Activity());
        return pRoot != nullptr && m_pView->ShowCodeUnit(pRoot);
    }
    // One full repaint of the canvas: the view and every control.
    void Paint()
    {
        m_image.fill(Qt::transparent);
        m_pView->GetWidget()->render(&m_image);
    }

    CActivityDoc* GetDoc() const { return m_pDoc.get(); }
    CCanvasView* GetView() const { return m_pView; }
    QImage& GetImage() { return m_image; }

private:
    CWnd m_window;
    std::unique_ptr<CActivityDoc> m_pDoc;
    CCanvasView* m_pView = nullptr;
    QImage m_image;
};

BenchHost& Host()
{
    static BenchHost host;
    SetActivityModelHost(&host);
    return host;
}

// What the canvas shows, as bare shapes: the controls' rectangles (view
// client coordinates), the links' lines and the texts the controls draw.
struct Scene {
    std::vector<QRect> rects;
    std::vector<QPolygonF> lines;
    std::vector<std::pair<QPoint, QString>> texts;
};

Scene SceneOf(CCanvasView* pView, CActivityDoc* pDoc)
{
    Scene scene;
    auto* pRoot = dynamic_cast<CObjCodeUnit*>(pDoc->FindObject(pView->GetCodeUnitId()));
    const CActivityObjects& objects = pRoot->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        CGraphicalCtrl* pCtrl = pView->FindCtrl(objects[i]->GetId());
        if (pCtrl == nullptr)
            continue;
        // Where the control's item stands in the view.
        const auto placeOf = [pView](CGraphicalCtrl* pItem) {
            CRect rect;
            pItem->GetWindowRect(&rect);
            pView->ScreenToClient(&rect);
            return QRect(rect.left, rect.top, rect.Width(), rect.Height());
        };
        const QRect place = placeOf(pCtrl);
        const QPoint origin = place.topLeft();
        if (auto* pLink = dynamic_cast<CCtrlLink*>(pCtrl)) {
            for (QPolygonF polygon : pLink->GetPath().toSubpathPolygons()) {
                polygon.translate(origin);
                scene.lines.push_back(polygon);
            }
            continue;
        }
        scene.rects.push_back(place);
        if (auto* pFunc = dynamic_cast<CCtrlFunc*>(pCtrl)) {
            scene.texts.push_back({origin + QPoint(0, place.height() - 12), "Add"});
            auto addParam = [&](CGraphicalCtrl* pParam, const char* pszLabel) {
                const QRect at = placeOf(pParam);
                scene.rects.push_back(at);
                scene.texts.push_back({at.topLeft() + QPoint(0, 12), QString(pszLabel)});
            };
            for (INT_PTR p = 0; p < pFunc->GetInputPorts().GetSize(); ++p)
                addParam(pFunc->GetInputPorts()[p], p == 0 ? "a" : "b");
            for (INT_PTR p = 0; p < pFunc->GetOutputPorts().GetSize(); ++p)
                addParam(pFunc->GetOutputPorts()[p], "result");
        } else {
            scene.texts.push_back({origin + QPoint(4, 14), QString::number(i)});
        }
    }
    return scene;
}

// The heap in use (malloc's count: the model's, the controls' and Qt's).
double HeapBytes()
{
    return static_cast<double>(mallinfo2().uordblks);
}

// The heap the open, painted canvas holds beside the document alone, and
// the canvas's child windows (its scroll bars; the in-place edit only
// while one is open): counters, one round.
void BM_OpenCanvasMemory(benchmark::State& state)
{
    Host();
    (void)Activity();
    double fDocument = 0;
    double fCanvas = 0;
    int nChildren = 0;
    int nItems = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double fBefore = HeapBytes();
        {
            auto pGraph = std::make_unique<CActivityGraph>();
            CActivityObjImporter importer(*pGraph);
            if (importer.ImportText(Activity()) == nullptr) {
                state.SkipWithError("import failed");
                return;
            }
            fDocument = HeapBytes() - fBefore;
        }
        malloc_trim(0);
        const double fEmpty = HeapBytes();
        auto pCanvas = std::make_unique<BenchCanvas>();
        if (!pCanvas->IsReady() || !pCanvas->Open()) {
            state.SkipWithError("the canvas did not open the activity");
            return;
        }
        pCanvas->Paint();
        fCanvas = HeapBytes() - fEmpty;
        nChildren = pCanvas->GetView()->GetChildWindowCount();
        nItems = pCanvas->GetView()->GetItemCount();
        pCanvas.reset();
    }
    state.counters["document_bytes"] = fDocument;
    state.counters["open_canvas_bytes"] = fCanvas;
    state.counters["child_windows"] = nChildren;
    state.counters["items"] = nItems;
}
BENCHMARK(BM_OpenCanvasMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CanvasRepaint(benchmark::State& state)
{
    Host();
    BenchCanvas canvas;
    if (!canvas.IsReady() || !canvas.Open()) {
        state.SkipWithError("the canvas did not open the activity");
        return;
    }
    for (auto _ : state) {
        canvas.Paint();
        benchmark::DoNotOptimize(canvas.GetImage().constBits());
    }
    if (const char* pszFolder = std::getenv("BW_PICTURES"))
        canvas.GetImage().save(QString::fromLocal8Bit(pszFolder) + "/benchcanvas.png");
}
BENCHMARK(BM_CanvasRepaint)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSameShapes(benchmark::State& state)
{
    Host();
    BenchCanvas canvas;
    if (!canvas.IsReady() || !canvas.Open()) {
        state.SkipWithError("the canvas did not open the activity");
        return;
    }
    const Scene scene = SceneOf(canvas.GetView(), canvas.GetDoc());
    QImage& image = canvas.GetImage();
    const QFont font = canvas.GetView()->GetWidget()->font();
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), Qt::white);
        painter.setPen(Qt::black);
        for (const QRect& rect : scene.rects) {
            painter.fillRect(rect, QColor(255, 255, 225));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.setPen(QColor(0, 0, 128, 128));
        for (const QPolygonF& line : scene.lines)
            painter.drawPolyline(line);
        painter.setPen(Qt::black);
        for (const auto& [at, text] : scene.texts)
            painter.drawText(at, text);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const char* pszFolder = std::getenv("BW_PICTURES"))
        image.save(QString::fromLocal8Bit(pszFolder) + "/benchbare.png");
    state.counters["rects"] = static_cast<double>(scene.rects.size());
    state.counters["lines"] = static_cast<double>(scene.lines.size());
    state.counters["texts"] = static_cast<double>(scene.texts.size());
}
BENCHMARK(BM_BareQPainterSameShapes)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstPaint(benchmark::State& state)
{
    Host();
    for (auto _ : state) {
        state.PauseTiming();
        auto pCanvas = std::make_unique<BenchCanvas>();
        state.ResumeTiming();
        if (!pCanvas->IsReady() || !pCanvas->Open()) {
            state.SkipWithError("the canvas did not open the activity");
            return;
        }
        pCanvas->Paint();
        benchmark::DoNotOptimize(pCanvas->GetImage().constBits());
        state.PauseTiming();
        pCanvas.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

// The same in a view of 1,000 x 700 pixels (what a frame shows of the
// canvas): the first paint draws what is in view.
void BM_OpenToFirstPaintInView(benchmark::State& state)
{
    Host();
    for (auto _ : state) {
        state.PauseTiming();
        auto pCanvas = std::make_unique<BenchCanvas>(SIZE{1000, 700});
        state.ResumeTiming();
        if (!pCanvas->IsReady() || !pCanvas->Open()) {
            state.SkipWithError("the canvas did not open the activity");
            return;
        }
        pCanvas->Paint();
        benchmark::DoNotOptimize(pCanvas->GetImage().constBits());
        state.PauseTiming();
        pCanvas.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaintInView)->Unit(benchmark::kMillisecond);

void BM_ImportCodeUnitAlone(benchmark::State& state)
{
    Host();
    for (auto _ : state) {
        auto pGraph = std::make_unique<CActivityGraph>();
        CActivityObjImporter importer(*pGraph);
        if (importer.ImportText(Activity()) == nullptr) {
            state.SkipWithError("import failed");
            return;
        }
        benchmark::DoNotOptimize(pGraph.get());
        state.PauseTiming();
        pGraph.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportCodeUnitAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
