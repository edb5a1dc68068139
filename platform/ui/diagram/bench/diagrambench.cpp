// The diagram kit with 1,000 symbols and 1,000 links, offscreen:
// - BM_DiagramRepaint: one full repaint of the model into an image through
//   the viewport (the scene's items drawing the components), against
//   BM_BareQPainterSameShapes: bare QPainter drawing the same rectangles,
//   ellipses, lines, port squares, link polylines, arrow heads and texts.
// - BM_BuildToFirstPaint: building the model (symbols from their drawing,
//   links joined port to port, inserted through the history) to its first
//   paint, against BM_BareSceneSameShapes: the same shapes as plain items
//   of a bare QGraphicsScene, rendered once.
#include <diagramkit/odcommand.h>
#include <diagramkit/odmodel.h>
#include <diagramkit/odviewport.h>

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 1000;
constexpr int kColumns = 40;
constexpr int kStepX = 110;
constexpr int kStepY = 80;

// The drawing every symbol is made from (as a program's drawing resource).
const char kDrawing[] = "type Box\n"
                        "rect body 0 0 80 40 line=000000 fill=FFFFCC\n"
                        "group deco\n"
                        "  line tick 4 4 12 4\n"
                        "  ellipse dot 60 4 70 14 fill=FF0000\n"
                        "end\n"
                        "label caption 0 42 80 58 Box\n"
                        "port in 0 20\n"
                        "port out 80 20\n";

CPoint Origin(int i)
{
    return CPoint(20 + (i % kColumns) * kStepX, 20 + (i / kColumns) * kStepY);
}

QString Label(int i)
{
    return QString("Step %1").arg(i);
}

// The model: symbol i's right port joined to symbol i+1's left port.
std::unique_ptr<CODModel> BuildModel()
{
    auto model = std::make_unique<CODModel>();
    model->SetSize(CSize(20 + kColumns * kStepX, 20 + (kSymbols / kColumns + 1) * kStepY));
    CODComponentSet symbols;
    for (int i = 0; i < kSymbols; ++i) {
        auto* s = new CODSymbolComponent;
        s->CreateFromText(kDrawing, sizeof kDrawing - 1);
        const CPoint o = Origin(i);
        s->Translate(o.x, o.y);
        s->SetLabelText(Label(i).toUtf8().constData());
        symbols.push_back(s);
    }
    model->Do(new CODInsertCommand(model.get(), symbols));
    CODComponentSet links;
    for (int i = 0; i < kSymbols; ++i) {
        auto* from = static_cast<CODSymbolComponent*>(symbols[static_cast<size_t>(i)]);
        auto* to = static_cast<CODSymbolComponent*>(symbols[static_cast<size_t>((i + 1) % kSymbols)]);
        auto* link = new CODLinkComponent;
        link->SetVertices({from->GetPort(1)->GetCenter(), to->GetPort(0)->GetCenter()});
        link->AttachEnd(CODLinkComponent::tail, from->GetPort(1));
        link->AttachEnd(CODLinkComponent::head, to->GetPort(0));
        links.push_back(link);
    }
    model->Do(new CODInsertCommand(model.get(), links));
    return model;
}

// The shapes of the model, for the baselines.
struct Shapes {
    std::vector<QRect> bodies, dots, ports;
    std::vector<QLine> ticks;
    std::vector<std::pair<QRect, QString>> texts;
    std::vector<QPolygon> links;
    std::vector<std::vector<QPointF>> arrows;
    QSize size;
};

Shapes ShapesOf()
{
    Shapes s;
    s.size = QSize(20 + kColumns * kStepX, 20 + (kSymbols / kColumns + 1) * kStepY);
    for (int i = 0; i < kSymbols; ++i) {
        const CPoint o = Origin(i);
        s.bodies.emplace_back(o.x, o.y, 80, 40);
        s.ticks.emplace_back(o.x + 4, o.y + 4, o.x + 12, o.y + 4);
        s.dots.emplace_back(o.x + 60, o.y + 4, 10, 10);
        s.texts.emplace_back(QRect(o.x, o.y + 42, 80, 16), Label(i));
        s.ports.emplace_back(o.x - 4, o.y + 16, 8, 8);
        s.ports.emplace_back(o.x + 76, o.y + 16, 8, 8);
    }
    for (int i = 0; i < kSymbols; ++i) {
        const CPoint a = Origin(i), b = Origin((i + 1) % kSymbols);
        const QPoint from(a.x + 80, a.y + 20), to(b.x, b.y + 20);
        s.links.push_back(QPolygon({from, to}));
        const double ang = std::atan2(to.y() - from.y(), to.x() - from.x());
        s.arrows.push_back({QPointF(to),
                            QPointF(to.x() - 10 * std::cos(ang - 0.45), to.y() - 10 * std::sin(ang - 0.45)),
                            QPointF(to.x() - 10 * std::cos(ang + 0.45), to.y() - 10 * std::sin(ang + 0.45))});
    }
    return s;
}

QFont LabelFont()
{
    QFont f("Sans Serif");
    f.setPixelSize(13); // 9 points of a 100-unit inch
    return f;
}

void BM_DiagramRepaint(benchmark::State& state)
{
    std::unique_ptr<CODModel> model = BuildModel();
    CODViewport view;
    view.SetModel(model.get());
    QImage image;
    view.DrawToImage(image);
    for (auto _ : state) {
        view.DrawToImage(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const char* folder = std::getenv("DIAGRAM_PICTURES"))
        image.save(QString::fromLocal8Bit(folder) + "/diagram.png");
    view.SetModel(nullptr);
}
BENCHMARK(BM_DiagramRepaint)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSameShapes(benchmark::State& state)
{
    const Shapes s = ShapesOf();
    QImage image(s.size, QImage::Format_ARGB32_Premultiplied);
    const QFont font = LabelFont();
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.setFont(font);
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            p.setPen(Qt::black);
            p.setBrush(QColor(0xFF, 0xFF, 0xCC));
            p.drawRect(s.bodies[i].adjusted(0, 0, -1, -1));
            p.drawLine(s.ticks[i]);
            p.setBrush(Qt::red);
            p.drawEllipse(s.dots[i].adjusted(0, 0, -1, -1));
            p.drawText(s.texts[i].first, Qt::AlignCenter, s.texts[i].second);
            p.setBrush(Qt::white);
            p.drawRect(s.ports[2 * i]);
            p.drawRect(s.ports[2 * i + 1]);
        }
        p.setBrush(Qt::black);
        for (size_t i = 0; i < s.links.size(); ++i) {
            p.drawPolyline(s.links[i]);
            p.drawPolygon(s.arrows[i].data(), 3);
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const char* folder = std::getenv("DIAGRAM_PICTURES"))
        image.save(QString::fromLocal8Bit(folder) + "/bare.png");
}
BENCHMARK(BM_BareQPainterSameShapes)->Unit(benchmark::kMillisecond);

void BM_BuildToFirstPaint(benchmark::State& state)
{
    QImage image;
    for (auto _ : state) {
        std::unique_ptr<CODModel> model = BuildModel();
        CODViewport view;
        view.SetModel(model.get());
        view.DrawToImage(image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        view.SetModel(nullptr);
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_BareSceneSameShapes(benchmark::State& state)
{
    const Shapes s = ShapesOf();
    QImage image(s.size, QImage::Format_ARGB32_Premultiplied);
    const QFont font = LabelFont();
    for (auto _ : state) {
        auto scene = std::make_unique<QGraphicsScene>(0, 0, s.size.width(), s.size.height());
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            scene->addRect(s.bodies[i], QPen(Qt::black), QColor(0xFF, 0xFF, 0xCC));
            scene->addLine(s.ticks[i], QPen(Qt::black));
            scene->addEllipse(s.dots[i], QPen(Qt::black), Qt::red);
            QGraphicsSimpleTextItem* t = scene->addSimpleText(s.texts[i].second, font);
            t->setPos(s.texts[i].first.topLeft());
            scene->addRect(s.ports[2 * i], QPen(Qt::black), Qt::white);
            scene->addRect(s.ports[2 * i + 1], QPen(Qt::black), Qt::white);
        }
        for (size_t i = 0; i < s.links.size(); ++i) {
            QPainterPath path;
            path.addPolygon(QPolygonF(s.links[i]));
            scene->addPath(path, QPen(Qt::black));
            scene->addPolygon(QPolygonF({s.arrows[i][0], s.arrows[i][1], s.arrows[i][2]}), QPen(Qt::black), Qt::black);
        }
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        scene->render(&p, QRectF(0, 0, s.size.width(), s.size.height()), QRectF(0, 0, s.size.width(), s.size.height()));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareSceneSameShapes)->Unit(benchmark::kMillisecond);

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
