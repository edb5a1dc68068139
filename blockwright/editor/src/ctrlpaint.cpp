#include "ctrlpaint_p.h"

#include <blockwright/canvasgeometry.h>
#include <blockwright/csessionprofile.h>

#include <afx/cdc.h>

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace blockwright {

const CEditorSettings& CtrlSettings()
{
    if (CSessionProfile* pProfile = GetSessionProfile())
        return pProfile->GetSettings();
    static const CEditorSettings defaults = CEditorSettings::Defaults();
    return defaults;
}

QString ToQStr(const CString& str)
{
    return QString::fromLocal8Bit(static_cast<LPCTSTR>(str));
}

QColor ArgbColor(ARGB argb)
{
    return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

QFont MakeCtrlFont(const CGdipFont& font)
{
    // Every label of a canvas asks for one of a few fonts: the last one
    // made is kept (a copy of a font shares its data).
    static CString lastFamily;
    static int nLastPoints = -1;
    static QFont last;
    const int nPoints = font.size > 0 ? font.size : 10;
    if (nPoints == nLastPoints && font.family == lastFamily)
        return last;
    QFont qfont(font.family.IsEmpty() ? QStringLiteral("Sans Serif") : ToQStr(font.family));
    qfont.setPixelSize(std::max(1, (nPoints * 96 + 36) / 72));
    lastFamily = font.family;
    nLastPoints = nPoints;
    last = qfont;
    return qfont;
}

namespace {

// A label's laid-out text, and for the boxes it was drawn in whether a clip
// to the box would take any pixel away.
struct LaidOutLabel {
    struct Check {
        QSize box;
        QImage::Format format;
        bool bAntiAliased;
        bool bInside;
    };
    QStaticText text;
    std::vector<Check> checks;
};

// Whether the text drawn at the top left of a box of that size, at whole
// pixels on an image of that format, paints pixels inside the box only: it
// is drawn once on a white picture with room around the box, and every
// pixel outside the box must have stayed white.
bool StaysInBox(const QStaticText& text, const QFont& font, QSize box, QImage::Format format, bool bAntiAliased)
{
    const int pad = std::max(8, font.pixelSize());
    const QSizeF size = text.size();
    const int width = static_cast<int>(std::ceil(std::max<qreal>(box.width(), size.width()))) + 2 * pad;
    const int height = static_cast<int>(std::ceil(std::max<qreal>(box.height(), size.height()))) + 2 * pad;
    QImage picture(width, height, format);
    if (picture.isNull())
        return false;
    picture.fill(Qt::white);
    const QRgb white = picture.pixel(0, 0);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, bAntiAliased);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawStaticText(QPointF(pad, pad), text);
    }
    const QRect inside(pad, pad, box.width(), box.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!inside.contains(x, y) && picture.pixel(x, y) != white)
                return false;
    return true;
}

// Whether drawing the label in the box needs no clip: the painter draws at
// whole pixels on an image, and the text stays inside the box there.
bool NeedsNoClip(QPainter& painter, LaidOutLabel& label, const QRectF& box)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx()) ||
        device.dy() != std::floor(device.dy()) || box.topLeft() != box.topLeft().toPoint())
        return false;
    QPaintEngine* pEngine = painter.paintEngine();
    QPaintDevice* pDevice = pEngine != nullptr ? pEngine->paintDevice() : nullptr;
    if (pDevice == nullptr || pDevice->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<QImage*>(pDevice)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QSize size = box.size().toSize();
    const bool bAntiAliased = painter.testRenderHint(QPainter::TextAntialiasing);
    for (const LaidOutLabel::Check& check : label.checks)
        if (check.box == size && check.format == format && check.bAntiAliased == bAntiAliased)
            return check.bInside;
    const bool bInside = StaysInBox(label.text, painter.font(), size, format, bAntiAliased);
    label.checks.push_back({size, format, bAntiAliased, bInside});
    return bInside;
}

} // namespace

void DrawCtrlText(QPainter& painter, const RECT& rect, const CString& strText)
{
    if (strText.IsEmpty())
        return;
    const QRectF box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    const QFont& font = painter.font();
    std::string key(strText.GetString());
    key += '\0';
    key += std::to_string(font.pixelSize());
    key += '\0';
    key += font.family().toStdString();
    static std::unordered_map<std::string, LaidOutLabel> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 4096)
            cache.clear();
        LaidOutLabel label;
        label.text = QStaticText(ToQStr(strText));
        label.text.setTextFormat(Qt::PlainText);
        label.text.prepare(QTransform(), font);
        it = cache.emplace(std::move(key), std::move(label)).first;
    }
    // Text of more than one line is drawn as drawText draws it.
    if (strText.Find('\n') >= 0) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, ToQStr(strText));
        return;
    }
    // A line wider or taller than its box is clipped to the box, as
    // drawText clips it; the laid-out line puts its glyphs where drawText
    // puts them (labels are measured truncated, so most are a fraction of
    // a pixel wider than their box: laying them out again at every paint
    // cost more than drawing them). Where the clip would take no pixel
    // away it is left out: on a tall image each clip of its own costs the
    // raster engine a table of the image's rows.
    LaidOutLabel& label = it->second;
    const QSizeF size = label.text.size();
    if ((size.width() > box.width() + 0.5 || size.height() > box.height() + 0.5) && !NeedsNoClip(painter, label, box)) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.drawStaticText(box.topLeft(), label.text);
        painter.restore();
        return;
    }
    painter.drawStaticText(box.topLeft(), label.text);
}

SIZE MeasureCtrlText(const CGdipFont& font, const CString& strText)
{
    if (strText.IsEmpty())
        return SIZE{0, 0};
    // The same few labels are measured for every parameter of a canvas:
    // looked up by the font's family and size and the text, before any
    // font is made.
    static std::unordered_map<std::string, SIZE> cache;
    std::string key(font.family.GetString());
    key += '\0';
    key += std::to_string(font.size);
    key += '\0';
    key += strText.GetString();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const QFont qfont = MakeCtrlFont(font);
    const QString text = ToQStr(strText);
    const QFontMetricsF metrics(qfont);
    const QRectF bounds = metrics.boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop, text);
    const SIZE size{static_cast<LONG>(bounds.width()), static_cast<LONG>(bounds.height())};
    if (cache.size() > 4096)
        cache.clear();
    cache.emplace(std::move(key), size);
    return size;
}

QImage KeyedImage(const QImage& image, ARGB key)
{
    static QHash<qint64, QImage> cache;
    const qint64 cacheKey = image.cacheKey() ^ (static_cast<qint64>(key) << 32);
    auto it = cache.find(cacheKey);
    if (it != cache.end())
        return it.value();
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgbKey = key & 0x00FFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == rgbKey)
                line[x] = 0;
        }
    }
    // Kept premultiplied, the form the raster engine blends from: drawn as
    // it is rather than converted at every draw.
    keyed = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (cache.size() > 256)
        cache.clear();
    cache.insert(cacheKey, keyed);
    return keyed;
}

namespace {

constexpr QRgb KEY_CYAN = 0xFF00FFFF;

QImage MakeParamSymbol()
{
    QImage image(PARAM_SYMBOL_SIZE, PARAM_SYMBOL_SIZE, QImage::Format_ARGB32);
    image.fill(KEY_CYAN);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0x10, 0x30, 0x90));
    painter.setBrush(QColor(0x30, 0x60, 0xE0));
    const QPoint arrow[] = {{1, 5}, {8, 5}, {8, 1}, {14, 7}, {14, 8}, {8, 14}, {8, 10}, {1, 10}};
    painter.drawPolygon(arrow, 8);
    return image;
}

QImage MakePortSymbol(bool bRight)
{
    QImage image(PORT_SYMBOL_WIDTH, PORT_SYMBOL_HEIGHT, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x80, 0x20, 0x90), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 1, PORT_SYMBOL_WIDTH - 2, PORT_SYMBOL_HEIGHT - 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    if (bRight) {
        painter.setBrush(QColor(0xF0, 0xD0, 0x20));
        const QPoint arrow[] = {{5, 12}, {16, 12}, {16, 6}, {28, 16}, {16, 26}, {16, 20}, {5, 20}};
        painter.drawPolygon(arrow, 7);
    } else {
        painter.setBrush(QColor(0x30, 0xB0, 0x40));
        const QPoint arrow[] = {{5, 26}, {5, 18},      {17, 18}, {17, 13}, {11, 13},
                                {21, 4}, {31 - 2, 13}, {24, 13}, {24, 26}};
        painter.drawPolygon(arrow, 9);
    }
    return image;
}

QImage MakeDefaultBlock()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(KEY_CYAN);
    QPainter painter(&image);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(QColor(0xD8, 0xD8, 0xE8));
    painter.drawRect(2, 2, 27, 27);
    return image;
}

} // namespace

const QImage& ParamSymbolImage()
{
    static const QImage image = MakeParamSymbol();
    return image;
}

const QImage& PortSymbolImage(int nRole)
{
    static const QImage right = MakePortSymbol(true);
    static const QImage up = MakePortSymbol(false);
    return nRole == 0 ? right : up;
}

const QImage& DefaultBlockImage()
{
    static const QImage image = MakeDefaultBlock();
    return image;
}

QPainter* BeginCtrlPaint(CDC* pDC, int nZoom)
{
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (pPainter == nullptr)
        return nullptr;
    if (nZoom != 100)
        pPainter->scale(ZoomFactor(nZoom), ZoomFactor(nZoom));
    return pPainter;
}

QRectF ToQRectF(const RECT& rect)
{
    return QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void PaintSelection(QPainter& painter, const RECT& rect, bool bFill)
{
    const CEditorSettings& settings = CtrlSettings();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (bFill)
        painter.fillRect(ToQRectF(rect), ArgbColor(settings.selectionBrush));
    QPen pen(ArgbColor(settings.selectionPen.color));
    pen.setWidthF(settings.selectionPen.width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The frame lies inside the rectangle, so it stays within the outline.
    const qreal inset = pen.widthF() / 2;
    painter.drawRect(ToQRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

} // namespace blockwright
