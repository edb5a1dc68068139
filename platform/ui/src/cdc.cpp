/*
 * Gives GDI-style device contexts their drawing on top of QPainter. The setters record pens,
 * colours, clip and mapping in one private state and, where a painter is live, pass on to it what
 * it needs. Drawing opens a short-lived Canvas that picks the DC's own painter or a window's
 * surface and undoes its changes when it closes; TextOut under a mapping mode goes to the DC's
 * painter directly. A painter comes from a bitmap selected into a memory DC, from a window during
 * its paint event, or from a caller that attaches one. Without painter or surface, shapes and text
 * are skipped, while state changes and text measuring still work.
 */
#include <afx/cdc.h>

#include <afx/crgn.h>
#include <afx/cwnd.h>

#include "qtconv_p.h"
#include "windowsurface_p.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <cmath>

#include <vector>

IMPLEMENT_DYNAMIC(CDC, CObject)

struct CDCPrivate {
    // Null while the DC has no device of its own; the setters then only record state, which
    // BeginPaintOn hands to the painter later.
    QPainter* painter = nullptr;
    // True for a painter made by BeginPaintOn, which ReleasePainter must end and delete. An
    // attached painter stays with its owner.
    bool ownsPainter = false;
    QWidget* window = nullptr; // for the default font
    // A DC of a window made outside its paint handler draws on the window's
    // surface (see windowsurface_p.h), one painter per drawing call.
    QPointer<QWidget> surfaceWindow;
    // SetROP2 keeps this between R2_BLACK and R2_WHITE.
    int rop2 = R2_COPYPEN;
    // Kept apart from the region because an empty clip is a real state that hides everything,
    // while no clip hides nothing.
    bool hasClip = false;
    QRegion clip; // device coordinates
    // Set by CreateCompatibleDC. Selecting a bitmap moves the painter onto it only when this is
    // true.
    bool memory = false;
    // The selected objects are borrowed: the DC does not delete them, so they must live as long as
    // they stay selected. Null stands for the default object.
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint position;
    QPoint viewportOrg;
    int mapMode = MM_TEXT;
    QPoint windowOrg;
    // Only the ratio of the two extents sets the scale, and their signs set the direction of the
    // axes. The equal 1 by 1 extents leave MM_TEXT unscaled.
    QSize windowExt{1, 1};
    QSize viewportExt{1, 1};
    QTransform base; // the painter's own transform when the DC took the painter
    // One level of SaveDC. The brace list in SaveDC fills it by position, so a new field has to be
    // added at the same place there, and copied back in RestoreDC.
    struct Saved {
        CPen* pen;
        CBrush* brush;
        CFont* font;
        COLORREF textColor;
        COLORREF bkColor;
        int bkMode;
        QPoint viewportOrg;
        int mapMode;
        QPoint windowOrg;
        QSize windowExt;
        QSize viewportExt;
        int rop2;
        bool hasClip;
        QRegion clip;
    };
    std::vector<Saved> saved;

    // Takes the first font available: the selected one, the window's, the application's, then Qt's
    // default. A selected font whose object was not created yet counts as none.
    QFont Font() const
    {
        if (font && font->m_hObject)
            return font->GetQFont();
        if (window)
            return window->font();
        return qApp ? QApplication::font() : QFont();
    }
    // Falls back to a black pen one unit wide, in line with the BLACK_PEN that SelectObject
    // reports when nothing is selected.
    QPen Pen() const { return pen && pen->m_hObject ? pen->GetQPen() : QPen(Qt::black, 1); }
    QBrush Brush() const { return brush && brush->m_hObject ? brush->GetQBrush() : QBrush(Qt::white); }

    // Dots per inch of the device drawn on (the screen without a painter).
    QPointF Dpi() const
    {
        if (painter && painter->device())
            return QPointF(painter->device()->logicalDpiX(), painter->device()->logicalDpiY());
        // The screen can only be asked for once an application object exists; before that, 96 dots
        // per inch is assumed.
        QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? QPointF(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()) : QPointF(96, 96);
    }
    // The extents of a fixed mapping mode: its logical units per inch
    // against the device's dots per inch, y counting upwards.
    void FixedExtents()
    {
        // In MM_LOMETRIC on a 96 dpi device the window extent becomes 254 by 254 and the viewport
        // extent 96 by -96, so 254 units cover 96 pixels, one inch.
        int perInch = 0;
        switch (mapMode) {
        case MM_LOMETRIC: perInch = 254; break;
        case MM_HIMETRIC: perInch = 2540; break;
        case MM_LOENGLISH: perInch = 100; break;
        case MM_HIENGLISH: perInch = 1000; break;
        case MM_TWIPS: perInch = 1440; break;
        // MM_TEXT and the two free modes have no fixed scale, so their extents are left as they
        // are.
        default: return;
        }
        const QPointF dpi = Dpi();
        windowExt = QSize(perInch, perInch);
        // The negative height makes the y scale negative, which is what turns the y axis upwards.
        viewportExt = QSize(qRound(dpi.x()), -qRound(dpi.y()));
    }
    // Device pixels per logical unit, negative when the axis is reversed. A zero window extent
    // gives 1 instead of a division by zero.
    qreal ScaleX() const { return windowExt.width() ? qreal(viewportExt.width()) / windowExt.width() : 1.0; }
    qreal ScaleY() const { return windowExt.height() ? qreal(viewportExt.height()) / windowExt.height() : 1.0; }
    // Logical to device coordinates.
    QTransform Mapping() const
    {
        const qreal sx = ScaleX();
        const qreal sy = ScaleY();
        // The window origin lands on the viewport origin. With a scale of 0.5, window origin 100
        // and viewport origin 10, the offset is 10 - 50 = -40, so logical 100 maps to 50 - 40 =
        // 10.
        return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
    }
    // Must run after every change to the mode, an origin or an extent, or the painter goes on
    // drawing with the old mapping.
    void Apply()
    {
        // The painter's transform is replaced, not extended, so the base is multiplied in again
        // each time. The left factor acts first: logical to device, then the transform the painter
        // came with.
        if (painter)
            painter->setWorldTransform(Mapping() * base);
    }
    // Goes by the mode alone: a free mode with 1 by 1 extents still takes the device-unit text
    // path.
    bool Mapped() const { return mapMode != MM_TEXT; }
    // The font as it stands on the device under a mapping mode: a font sized
    // in pixels (logical units) scales with the mode.
    QFont DeviceFont() const
    {
        QFont f = Font();
        // A font sized in points reports a pixel size of -1 and is not scaled. A 20 pixel font at
        // a y scale of -0.5 becomes 10 pixels; the size is held at 1 or more because Qt rejects
        // zero.
        if (Mapped() && f.pixelSize() > 0)
            f.setPixelSize(std::max(1, qRound(f.pixelSize() * std::abs(ScaleY()))));
        return f;
    }
};

namespace {

// A RECT's right and bottom lie just outside it, while a QRect built from two points includes the
// second. Going through the size keeps them equal: 0 to 10 gives width 10 and right() 9.
QRect ToQRect(LPCRECT r)
{
    return QRect(QPoint(r->left, r->top), QSize(r->right - r->left, r->bottom - r->top));
}

// The length is passed along so that a text with a null character inside is converted whole. The
// bytes are read as UTF-8.
QString QTextWhole(const CString& s)
{
    return QString::fromUtf8(static_cast<LPCTSTR>(s), s.GetLength());
}

int QtTextFlags(UINT nFormat)
{
    // DT_LEFT and DT_TOP are zero and cannot be tested for, so they are what remains when the
    // other flags of their group are absent.
    int flags = 0;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring and bottom alignment count only for single-line text, as in GDI; other
    // text starts at the top.
    if (nFormat & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (nFormat & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (nFormat & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (nFormat & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (nFormat & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    // The sense is reversed: GDI treats an ampersand as a mnemonic mark unless told not to, Qt
    // only when asked to.
    if (!(nFormat & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (nFormat & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    return flags;
}

// The painter of one drawing call: the DC's own painter (inside a paint
// handler, or on a memory DC's bitmap), or one on the window's surface that
// shows the result as soon as the call ends. With mix set, the DC's SetROP2
// mode applies (pens and brushes; text and FillRect ignore it, as in GDI).
class Canvas {
public:
    // Opens the target for one call. The caller must test get(), which is null when there is
    // nothing to draw on or nothing to draw.
    Canvas(CDCPrivate& d, bool mix)
    {
        // R2_NOP leaves the screen unchanged, so no painter is handed out and the caller skips its
        // drawing.
        if (mix && d.rop2 == R2_NOP)
            return;
        if (d.painter) {
            m_painter = d.painter;
            // Paired with the restore in the destructor, so pens, clips and composition modes set
            // during the call do not reach the next one.
            m_painter->save();
        } else if (d.surfaceWindow) {
            m_surface = afxui::WindowSurface::Of(d.surfaceWindow, true);
            // If the painter cannot start, m_painter stays null, and the destructor then neither
            // ends nor flushes anything.
            if (!m_own.begin(&m_surface->Begin()))
                return;
            m_painter = &m_own;
            // This painter is new for each call and knows nothing of the DC, so the recorded state
            // is loaded into it here.
            m_own.setFont(d.Font());
            m_own.setPen(d.Pen());
            m_own.setBrush(d.Brush());
            // The origin has to be set before the clip, because setClipRegion reads its region
            // through the current transform. With an origin of 10, a clip starting at device 30 is
            // passed as 20 and lands on 30 again.
            m_own.translate(d.viewportOrg);
            if (d.hasClip)
                m_own.setClipRegion(d.clip.translated(-d.viewportOrg));
        }
        if (m_painter && mix)
            m_mode = ApplyMix(d.rop2);
    }
    ~Canvas()
    {
        // The address tells the two cases apart. The surface's painter must end before the flush,
        // so that the finished drawing is what gets shown.
        if (m_painter == &m_own) {
            m_own.end();
            m_surface->Flush();
        } else if (m_painter) {
            m_painter->restore();
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter* get() const { return m_painter; }
    // The pen and brush as the mix mode draws them (R2_BLACK, R2_WHITE).
    QPen Pen(const QPen& pen) const
    {
        // A transparent m_mode means that the mix has no fixed colour. Otherwise only the colour
        // is replaced, and width and style stay those of the pen.
        QPen result = pen;
        if (m_mode != Qt::transparent)
            result.setColor(m_mode);
        return result;
    }
    QBrush Brush(const QBrush& brush) const
    {
        QBrush result = brush;
        // A hollow brush is left alone, so a shape without a fill stays without one under R2_BLACK
        // and R2_WHITE too.
        if (m_mode != Qt::transparent && result.style() != Qt::NoBrush)
            result.setColor(m_mode);
        return result;
    }

private:
    // Sets the composition mode of a mix; answers the fixed colour of
    // R2_BLACK and R2_WHITE (transparent for the others).
    QColor ApplyMix(int rop2)
    {
        // R2_COPYPEN and modes not listed keep this ordinary painting. In the raster operations
        // the source is the pen or brush and the destination is the pixel already there; R2_XORPEN
        // drawn twice therefore gives the old pixel back.
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        QColor fixed = Qt::transparent;
        switch (rop2) {
        case R2_BLACK: fixed = Qt::black; break;
        case R2_WHITE: fixed = Qt::white; break;
        case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
        case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
        case R2_NOTCOPYPEN: mode = QPainter::RasterOp_NotSource; break;
        case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
        case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
        case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
        case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
        case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
        case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
        case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
        case R2_MERGEPENNOT: mode = QPainter::RasterOp_SourceOrNotDestination; break;
        case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
        default: break;
        }
        m_painter->setCompositionMode(mode);
        return fixed;
    }

    // Either the DC's painter, the address of m_own, or null when the call draws nothing.
    QPainter* m_painter = nullptr;
    QPainter m_own;
    // Set only on the surface path, which is also the only one where the destructor uses it.
    afxui::WindowSurface* m_surface = nullptr;
    QColor m_mode = Qt::transparent;
};

} // namespace

CDC::CDC() : m_p(std::make_unique<CDCPrivate>())
{
    // The handle is this object's own address, not one from the system, so it means something only
    // while the object lives.
    m_hDC = reinterpret_cast<HDC>(this);
    m_hAttribDC = m_hDC;
}

CDC::~CDC()
{
    ReleasePainter();
}

// Null for a DC that draws on a window's surface, since that painter exists only inside a Canvas.
QPainter* CDC::GetPainter() const
{
    return m_p->painter;
}

// Starts an owned painter on the device and brings it up to the recorded state. On failure the DC
// is left without a painter and can be tried again.
BOOL CDC::BeginPaintOn(QPaintDevice* device)
{
    ReleasePainter();
    if (!device)
        return FALSE;
    m_p->painter = new QPainter;
    m_p->ownsPainter = true;
    if (!m_p->painter->begin(device)) {
        // begin can fail, for instance when another painter is active on the device. The unused
        // painter is deleted here, so later calls find null and not an inactive one.
        ReleasePainter();
        return FALSE;
    }
    // Objects selected while there was no painter were only recorded, so they are applied now.
    m_p->painter->setFont(m_p->Font());
    m_p->painter->setPen(m_p->Pen());
    m_p->painter->setBrush(m_p->Brush());
    m_p->base = QTransform();
    m_p->FixedExtents(); // the device's resolution may differ from the screen's
    m_p->Apply();
    return TRUE;
}

// The caller keeps the painter and must keep it alive until it is released or replaced. Null just
// detaches the present one.
void CDC::AttachPainter(QPainter* painter)
{
    ReleasePainter();
    m_p->painter = painter;
    m_p->ownsPainter = false;
    if (painter) {
        // Must be read before Apply changes the transform. The DC's mapping is then laid on top of
        // whatever offset or scale the caller had set up.
        m_p->base = painter->worldTransform();
        m_p->FixedExtents();
        m_p->Apply();
    }
}

void CDC::ReleasePainter()
{
    if (m_p->painter && m_p->ownsPainter) {
        // The painter can be inactive when begin failed, and Qt warns about ending one that was
        // not started.
        if (m_p->painter->isActive())
            m_p->painter->end();
        delete m_p->painter;
    }
    m_p->painter = nullptr;
    m_p->ownsPainter = false;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // Selecting a bitmap is what gives the memory DC something to draw on; until then it has no
    // painter.
    m_p->memory = true;
    // Borrowed from the other DC so that text gets the same default font. Without a DC the
    // application's font is used.
    m_p->window = pDC ? pDC->m_p->window : nullptr;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // The painter must leave the bitmap before the DC forgets it. The bitmap itself is not
    // deleted, as it belongs to the caller.
    ReleasePainter();
    m_p->bitmap = nullptr;
    return TRUE;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // Finds the overload from the object's run-time type. Null or another kind of object, such as
    // a region, selects nothing and returns null.
    if (auto* pen = dynamic_cast<CPen*>(pObject))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(pObject))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(pObject))
        return SelectObject(font);
    if (auto* bitmap = dynamic_cast<CBitmap*>(pObject))
        return SelectObject(bitmap);
    return nullptr;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // With nothing selected yet the stock pen is returned, so the usual pattern of selecting the
    // old object back at the end has something to select.
    CPen* old = m_p->pen ? m_p->pen : static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN));
    m_p->pen = pPen;
    // Goes through Pen() and not pPen, which may be null or not created and then means the default
    // pen.
    if (m_p->painter)
        m_p->painter->setPen(m_p->Pen());
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* old = m_p->brush ? m_p->brush : static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
    m_p->brush = pBrush;
    if (m_p->painter)
        m_p->painter->setBrush(m_p->Brush());
    return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_p->font ? m_p->font : static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT));
    m_p->font = pFont;
    if (m_p->painter)
        m_p->painter->setFont(m_p->Font());
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Unlike pens, brushes and fonts, there is no stock bitmap, so the first selection returns
    // null.
    CBitmap* old = m_p->bitmap;
    m_p->bitmap = pBitmap;
    if (m_p->memory) {
        // The painter on the old bitmap has to end first, also when null is selected: that
        // completes the old pixels and frees its pixmap for other painters.
        ReleasePainter();
        if (pBitmap && pBitmap->GetQPixmap())
            BeginPaintOn(pBitmap->GetQPixmap());
    }
    return old;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return SelectObject(CGdiObject::GetStockObject(nIndex));
}

CFont* CDC::GetCurrentFont() const
{
    // Null while the default font is in use, where SelectObject would report the stock font.
    return m_p->font;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    const COLORREF old = m_p->textColor;
    // Not passed to the painter: the pen colour there belongs to lines, and the text calls set
    // this colour themselves.
    m_p->textColor = crColor;
    return old;
}

COLORREF CDC::GetTextColor() const
{
    return m_p->textColor;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    const COLORREF old = m_p->bkColor;
    m_p->bkColor = crColor;
    return old;
}

COLORREF CDC::GetBkColor() const
{
    return m_p->bkColor;
}

int CDC::SetBkMode(int nBkMode)
{
    const int old = m_p->bkMode;
    m_p->bkMode = nBkMode;
    return old;
}

int CDC::GetBkMode() const
{
    return m_p->bkMode;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    const UINT old = m_p->textAlign;
    m_p->textAlign = nFlags;
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    const QPoint old = m_p->position;
    // Stored in logical units, so a mapping change between MoveTo and LineTo also moves the start
    // of the line.
    m_p->position = QPoint(x, y);
    return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
    // The Canvas lives to the end of the if statement, so a window's surface is flushed before the
    // position is updated.
    if (Canvas canvas(*m_p, true); QPainter* p = canvas.get()) {
        p->setPen(canvas.Pen(m_p->Pen()));
        p->drawLine(m_p->position, QPoint(x, y));
    }
    // The position moves on even when nothing could be drawn, which keeps a chain of LineTo calls
    // consistent.
    m_p->position = QPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (Canvas canvas(*m_p, true); QPainter* p = canvas.get()) {
        p->setPen(canvas.Pen(m_p->Pen()));
        p->setBrush(canvas.Brush(m_p->Brush()));
        p->drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    }
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (Canvas canvas(*m_p, true); QPainter* p = canvas.get()) {
        p->setPen(canvas.Pen(m_p->Pen()));
        p->setBrush(canvas.Brush(m_p->Brush()));
        // GDI gives the full width and height of the corner ellipse and Qt wants the radii, hence
        // the halves: 10 becomes 5.
        p->drawRoundedRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), x3 / 2.0, y3 / 2.0);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (Canvas canvas(*m_p, true); QPainter* p = canvas.get()) {
        p->setPen(canvas.Pen(m_p->Pen()));
        p->setBrush(canvas.Brush(m_p->Brush()));
        p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    }
    return TRUE;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (Canvas canvas(*m_p, true); QPainter* p = canvas.get()) {
        // The corners may be given in any order; normalizing gives the box a positive size.
        const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2 - 1, y2 - 1)).normalized();
        const QPointF centre = box.center();
        // Qt counts angles counter-clockwise with y upwards, in 1/16 degree.
        const auto angle = [&](int x, int y) {
            return std::atan2(centre.y() - y, x - centre.x()) * 180.0 / 3.14159265358979323846;
        };
        // The points need not lie on the ellipse; only the direction from the centre counts.
        const double start = angle(x3, y3);
        // The arc runs counter-clockwise from the first ray to the second. From 0 to 90 degrees
        // the span is 90, passed as 1440; from 90 to 0 it is -90, which becomes 270.
        double span = angle(x4, y4) - start;
        if (span <= 0)
            span += 360.0; // the same ray twice draws the whole ellipse
        p->setPen(canvas.Pen(m_p->Pen()));
        p->setBrush(Qt::NoBrush);
        p->drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    Canvas canvas(*m_p, true);
    // A null array or a count of zero or less draws nothing, yet the call still answers TRUE.
    if (QPainter* p = canvas.get(); p && lpPoints && nCount > 0) {
        std::vector<QPoint> points;
        for (int i = 0; i < nCount; ++i)
            points.emplace_back(lpPoints[i].x, lpPoints[i].y);
        p->setPen(canvas.Pen(m_p->Pen()));
        p->setBrush(canvas.Brush(m_p->Brush()));
        p->drawPolygon(points.data(), nCount);
    }
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    Canvas canvas(*m_p, true);
    // A line needs two points, so a single one draws nothing. The current position is neither used
    // nor moved.
    if (QPainter* p = canvas.get(); p && lpPoints && nCount > 1) {
        std::vector<QPoint> points;
        for (int i = 0; i < nCount; ++i)
            points.emplace_back(lpPoints[i].x, lpPoints[i].y);
        p->setPen(canvas.Pen(m_p->Pen()));
        p->drawPolyline(points.data(), nCount);
    }
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    Canvas canvas(*m_p, false);
    if (QPainter* p = canvas.get(); p && lpRect && pBrush)
        p->fillRect(ToQRect(lpRect), pBrush->GetQBrush());
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // The colour stays behind as the DC's background colour, even when the rectangle is null.
    // Opaque text drawn afterwards uses it.
    SetBkColor(clr);
    Canvas canvas(*m_p, false);
    if (QPainter* p = canvas.get(); p && lpRect)
        p->fillRect(ToQRect(lpRect), afxui::QColorOf(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    Canvas canvas(*m_p, false);
    if (QPainter* p = canvas.get(); p && lpRect && pBrush) {
        const QRect r = ToQRect(lpRect);
        const QBrush& b = pBrush->GetQBrush();
        // The frame is four filled strips one unit thick, which lets any brush draw it. For a
        // rectangle from 0 to 10 the last row and column are at 9, inside the rectangle.
        p->fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
        p->fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
    }
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Canvas canvas(*m_p, false);
    if (QPainter* p = canvas.get(); p && lpRect) {
        const QRect r = ToQRect(lpRect);
        // The light strips stop one short, so the top-right and bottom-left corners take the
        // second colour. In a 10 by 10 rectangle the top strip covers 0 to 8 and the right one
        // fills column 9.
        p->fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), afxui::QColorOf(clrTopLeft));
        p->fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), afxui::QColorOf(clrTopLeft));
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), afxui::QColorOf(clrBottomRight));
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), afxui::QColorOf(clrBottomRight));
    }
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    // Every other pixel of the frame is inverted, so drawing it again removes it.
    if (!lpRect)
        return;
    const QRect r = ToQRect(lpRect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The dots are gathered first so that they are inverted in a single call on one Canvas.
    QPolygon dots;
    for (int x = r.left(); x <= r.right(); ++x) {
        if (((x - r.left()) & 1) == 0) {
            dots << QPoint(x, r.top());
            if (r.bottom() != r.top())
                dots << QPoint(x, r.bottom());
        }
    }
    // The corner rows are left out because the loop above covered them; a dot inverted twice would
    // show its old colour. The tests for a one-pixel height or width avoid doubles for the same
    // reason.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        if (((y - r.top()) & 1) == 0) {
            dots << QPoint(r.left(), y);
            if (r.right() != r.left())
                dots << QPoint(r.right(), y);
        }
    }
    Canvas canvas(*m_p, false);
    if (QPainter* p = canvas.get()) {
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        // The operation ignores the pen's colour. Width 0 is Qt's cosmetic pen, one pixel wide
        // whatever the transform.
        p->setPen(QPen(Qt::black, 0));
        p->drawPoints(dots);
    }
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT)
{
    // Either sunken flag is enough to swap the colours, which puts the shadow at the top left.
    const bool sunken = (nEdge & (BDR_SUNKENOUTER | BDR_SUNKENINNER)) != 0;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    Draw3dRect(lpRect, sunken ? dark : light, sunken ? light : dark);
    return TRUE;
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    // The low byte of the state holds the kind of button and the higher bits its condition.
    // Anything but a push button is refused before drawing.
    if (lpRect == nullptr || nType != DFC_BUTTON || (nState & 0xFF) != DFCS_BUTTONPUSH)
        return FALSE;
    // Filled first, since the edges are drawn over the outermost pixels of the face. This also
    // leaves the face colour as the background colour.
    FillSolidRect(lpRect, GetSysColor(COLOR_BTNFACE));
    const bool bPushed = (nState & DFCS_PUSHED) != 0;
    // Raised: light top-left, dark bottom-right, two pixels deep. Pushed: a
    // dark frame with a shadow inside it.
    CRect edge(*lpRect);
    Draw3dRect(&edge, GetSysColor(bPushed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    edge.DeflateRect(1, 1);
    // A button two pixels wide or high has nothing left after the first edge: deflating takes one
    // pixel from each side.
    if (edge.Width() > 0 && edge.Height() > 0)
        Draw3dRect(&edge, GetSysColor(bPushed ? COLOR_BTNSHADOW : COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    // The mix is not applied here: the pixel gets the given colour whatever SetROP2 set.
    if (Canvas canvas(*m_p, false); QPainter* p = canvas.get()) {
        p->save();
        p->setPen(afxui::QColorOf(crColor));
        p->drawPoint(x, y);
        p->restore();
    }
    return crColor;
}

namespace {

// Text under a mapping mode: placed at the mapped point, drawn upright in
// device units with the font the mode scales.
void MappedTextOut(CDCPrivate& d, int x, int y, const QString& text)
{
    QPainter* p = d.painter;
    const QPoint at = d.Mapping().map(QPointF(x, y)).toPoint();
    const QFont font = d.DeviceFont();
    const QFontMetrics fm(font, p ? p->device() : nullptr);
    const int width = fm.horizontalAdvance(text);
    int left = at.x();
    // The alignment flags share bits: TA_RIGHT is 2 and TA_CENTER is 6. The group is therefore
    // masked and compared whole, as testing the bit of TA_RIGHT alone would also match centred
    // text.
    const UINT horizontal = d.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        left -= width / 2;
    else if (horizontal == TA_RIGHT)
        left -= width;
    // The same holds here, with TA_BOTTOM at 8 and TA_BASELINE at 24.
    const UINT vertical = d.textAlign & TA_BASELINE;
    int top = at.y();
    if (vertical == TA_BASELINE)
        top -= fm.ascent();
    else if (vertical == TA_BOTTOM)
        top -= fm.height();
    if (!p)
        return;
    p->save();
    // Position and font are already in device units, so the mapping is taken off. With it they
    // would be scaled twice, and a mode with y upwards would mirror the letters.
    p->setWorldTransform(d.base);
    p->setFont(font);
    if (d.bkMode == OPAQUE)
        p->fillRect(QRect(left, top, width, fm.height()), afxui::QColorOf(d.bkColor));
    p->setPen(afxui::QColorOf(d.textColor));
    // Qt places text by its baseline, so the ascent is added to the top edge.
    p->drawText(QPoint(left, top + fm.ascent()), text);
    p->restore();
}

} // namespace

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    // The rest of the method works in unscaled units, so a mapping mode branches off first.
    if (m_p->Mapped()) {
        MappedTextOut(*m_p, x, y, QTextWhole(str));
        return TRUE;
    }
    const QString text = QTextWhole(str);
    const QFontMetrics fm(m_p->Font());
    const int width = fm.horizontalAdvance(text);
    // The text's place relative to the reference point, by the alignment.
    int left = 0;
    const UINT horizontal = m_p->textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        left = -width / 2;
    else if (horizontal == TA_RIGHT)
        left = -width;
    const UINT vertical = m_p->textAlign & TA_BASELINE;
    int top = 0;
    if (vertical == TA_BASELINE)
        top = -fm.ascent();
    else if (vertical == TA_BOTTOM)
        top = -fm.height();
    // A font with an escapement turns the text about the reference point,
    // counter-clockwise (900: running upwards).
    const int escapement = m_p->font ? m_p->font->GetEscapement() : 0;
    if (Canvas canvas(*m_p, false); QPainter* p = canvas.get()) {
        p->save();
        // The reference point becomes the origin, so the rotation turns about it and the offsets
        // worked out above turn along with the text.
        p->translate(x, y);
        // An escapement counts tenths of a degree counter-clockwise, and Qt rotates clockwise, so
        // 900 becomes a rotation of -90. The background turns with the text.
        if (escapement != 0)
            p->rotate(-escapement / 10.0);
        p->setFont(m_p->Font());
        if (m_p->bkMode == OPAQUE)
            p->fillRect(QRect(left, top, width, fm.height()), afxui::QColorOf(m_p->bkColor));
        p->setPen(afxui::QColorOf(m_p->textColor));
        p->drawText(QPoint(left, top + fm.ascent()), text);
        p->restore();
    }
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str)
{
    // The whole rectangle is filled before any text, even when the text covers only part of it.
    if (lpRect && (nOptions & ETO_OPAQUE))
        FillSolidRect(lpRect, GetBkColor());
    if (!lpRect || !(nOptions & ETO_CLIPPED))
        return TextOut(x, y, str);
    // Clipped: the text from (x, y) to the rectangle's right and bottom edges.
    RECT clip{std::max(x, static_cast<int>(lpRect->left)), std::max(y, static_cast<int>(lpRect->top)), lpRect->right,
              lpRect->bottom};
    // The starting point lies beyond the rectangle's right or bottom edge, so none of the text
    // would show.
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return TRUE;
    // Keeps DrawText from painting a background of its own behind the text; the caller's mode is
    // put back afterwards.
    const int mode = SetBkMode(TRANSPARENT);
    // DT_NOPREFIX keeps ampersands as plain characters, as TextOut draws them.
    DrawText(str, &clip, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(mode);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return TextOut(x, y, CString(lpszString, nCount));
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect)
        return 0;
    QString text = QTextWhole(str);
    // Under a mapping mode the text is laid out in device units, upright.
    const bool mapped = m_p->Mapped();
    const QFont font = mapped ? m_p->DeviceFont() : m_p->Font();
    // Measured on the painter's device, because its resolution may differ from the screen's and
    // the line breaks must match what is drawn.
    const QFontMetrics fm = mapped && m_p->painter ? QFontMetrics(font, m_p->painter->device()) : QFontMetrics(font);
    const int flags = QtTextFlags(nFormat);
    // A copy, since the caller's rectangle may change only under DT_CALCRECT.
    RECT deviceRect = *lpRect;
    if (mapped) {
        LPtoDP(&deviceRect);
        // Mapping can turn the edges around. In MM_LOMETRIC at 96 dpi, top 0 and bottom 254 map to
        // 0 and -96; sorted, they become -96 to 0.
        deviceRect = RECT{std::min(deviceRect.left, deviceRect.right), std::min(deviceRect.top, deviceRect.bottom),
                          std::max(deviceRect.left, deviceRect.right), std::max(deviceRect.top, deviceRect.bottom)};
    }
    QRect rect = ToQRect(&deviceRect);
    // Measures only: the rectangle is resized around its left and top, and nothing is drawn.
    if (nFormat & DT_CALCRECT) {
        // Wrapped text keeps the given width, at least 1, and grows downwards. Other text gets a
        // box too large to limit it; only the size of the result is used, so its alignment in that
        // box does not matter.
        const int width = (nFormat & DT_WORDBREAK) ? std::max(rect.width(), 1) : 100000;
        const QRect bounds = fm.boundingRect(QRect(rect.left(), rect.top(), width, 100000), flags, text);
        SIZE extent{bounds.width(), bounds.height()};
        if (mapped)
            DPtoLP(&extent);
        lpRect->right = lpRect->left + extent.cx;
        // Where y counts upwards, the bottom lies at a smaller value than the top: top 0 with a
        // height of 40 gives bottom -40.
        lpRect->bottom = lpRect->top + (mapped && m_p->ScaleY() < 0 ? -extent.cy : extent.cy);
        return extent.cy;
    }
    // Must come before the measuring below, so that background and height match the shortened
    // text. If both flags are set, the path style wins and the middle is cut out.
    if (nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
        text = fm.elidedText(text, (nFormat & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, rect.width());
    const QRect bounds = fm.boundingRect(rect, flags, text);
    if (Canvas canvas(*m_p, false); QPainter* p = canvas.get()) {
        p->save();
        if (mapped)
            p->setWorldTransform(m_p->base);
        p->setFont(font);
        // Cut to the rectangle so that the background of an overlong text does not spill outside
        // it.
        if (m_p->bkMode == OPAQUE)
            p->fillRect(bounds.intersected(rect), afxui::QColorOf(m_p->bkColor));
        p->setPen(afxui::QColorOf(m_p->textColor));
        p->drawText(rect, flags, text);
        p->restore();
    }
    return bounds.height();
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    // A negative count means that the text ends at its null character.
    return DrawText(nCount < 0 ? CString(lpszString) : CString(lpszString, nCount), lpRect, nFormat);
}

// The extent of a text: whole pixels that hold it (a width rounded to the
// nearest pixel could be a fraction short, and a control that wide would
// break the text's last word onto a second line).
CSize CDC::GetTextExtent(const CString& str) const
{
    const bool mapped = m_p->Mapped();
    const QFont font = mapped ? m_p->DeviceFont() : m_p->Font();
    QPaintDevice* device = mapped && m_p->painter ? m_p->painter->device() : nullptr;
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // The width is measured in fractions and rounded up, so 41.2 becomes 42.
    SIZE extent{static_cast<LONG>(std::ceil(fm.horizontalAdvance(QTextWhole(str)))),
                device ? QFontMetrics(font, device).height() : QFontMetrics(font).height()};
    if (mapped)
        DPtoLP(&extent);
    return CSize(extent.cx, extent.cy);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    return GetTextExtent(CString(lpszString, nCount));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
    if (!lpMetrics)
        return FALSE;
    const QFont font = m_p->Font();
    const QFontMetrics fm(font);
    lpMetrics->tmHeight = fm.height();
    lpMetrics->tmAscent = fm.ascent();
    lpMetrics->tmDescent = fm.descent();
    // The part of the line height beyond the font's pixel size: a height of 16 for a 13 pixel font
    // gives 3. QFontInfo supplies the pixel size even for a font set in points.
    lpMetrics->tmInternalLeading = std::max(0, fm.height() - QFontInfo(font).pixelSize());
    lpMetrics->tmExternalLeading = fm.leading();
    lpMetrics->tmAveCharWidth = fm.averageCharWidth();
    lpMetrics->tmMaxCharWidth = fm.maxWidth();
    lpMetrics->tmWeight = font.weight();
    return TRUE;
}

namespace {

// The composition of a BitBlt raster operation with a source.
bool SourceMode(DWORD dwRop, QPainter::CompositionMode& mode)
{
    // False means that the operation takes no source or is unknown, and mode is then left unset,
    // so callers must not read it.
    switch (dwRop) {
    // Replaces the destination outright, transparency included, where SourceOver would blend.
    case SRCCOPY: mode = QPainter::CompositionMode_Source; return true;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; return true;
    default: return false;
    }
}

} // namespace

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    // A negative width or height is accepted and turned into a rectangle of positive size.
    const QRect r = QRect(x, y, nWidth, nHeight).normalized();
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    switch (dwRop) {
    case BLACKNESS: p->fillRect(r, Qt::black); return TRUE;
    case WHITENESS: p->fillRect(r, Qt::white); return TRUE;
    case PATCOPY: p->fillRect(r, m_p->Brush()); return TRUE;
    case DSTINVERT:
        // The result depends only on the destination, so the black below has no effect. The Canvas
        // takes the mode back when it closes.
        p->setCompositionMode(QPainter::RasterOp_NotDestination);
        p->fillRect(r, Qt::black);
        return TRUE;
    case PATINVERT:
        // Applying the same brush to the same area twice restores it.
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(r, m_p->Brush());
        return TRUE;
    default: return FALSE;
    }
}

BOOL CDC::InvertRect(LPCRECT lpRect)
{
    return lpRect &&
           PatBlt(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, DSTINVERT);
}

QImage CDC::SourcePixels(const QRect& rect) const
{
    // A selected bitmap comes first; a DC without one reads from its window.
    if (m_p->bitmap && m_p->bitmap->GetQPixmap()) {
        QPainter* sp = m_p->painter;
        if (sp)
            sp->end(); // flush what was drawn into the bitmap
        QImage image = m_p->bitmap->GetQPixmap()->copy(rect).toImage();
        if (sp)
            sp->begin(m_p->bitmap->GetQPixmap());
        return image;
    }
    if (QWidget* window = m_p->surfaceWindow ? m_p->surfaceWindow.data() : m_p->window) {
        const QImage pixels = afxui::WindowSurface::Pixels(window);
        // On a scaled screen the image holds more pixels than the window has units. With a ratio
        // of 2, a 20 by 10 area at (10, 5) is read as 40 by 20 pixels at (20, 10).
        const qreal ratio = pixels.devicePixelRatio();
        const QRect device(QPointF(rect.topLeft() * ratio).toPoint(), QSizeF(rect.size() * ratio).toSize());
        QImage image = pixels.copy(device);
        // The ratio goes with the copy, so its size in window units is still that of the requested
        // area.
        image.setDevicePixelRatio(ratio);
        return image;
    }
    // A null image tells BitBlt and StretchBlt that there is no source, and they answer FALSE.
    return QImage();
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    QPainter::CompositionMode mode;
    // Operations without a source, such as PATCOPY, go to PatBlt, so the source DC may be null for
    // them.
    if (!SourceMode(dwRop, mode))
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    if (!pSrcDC)
        return FALSE;
    // The source's device point of the logical one, as GDI maps it.
    const QPoint origin = QPoint(xSrc, ySrc) + pSrcDC->m_p->viewportOrg;
    // The pixels are copied before the Canvas opens. SourcePixels may end and restart the painter,
    // which must not happen under an open Canvas when source and destination are the same DC. The
    // copy also makes overlapping areas come out right.
    const QImage source = pSrcDC->SourcePixels(QRect(origin, QSize(nWidth, nHeight)));
    if (source.isNull())
        return FALSE;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    p->setCompositionMode(mode);
    p->drawImage(QRect(x, y, nWidth, nHeight), source);
    return TRUE;
}

BOOL CDC::DrawQImage(int x, int y, const QImage& image)
{
    if (image.isNull())
        return FALSE;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    // Blends by the image's alpha, so transparent parts leave the background visible, unlike a
    // BitBlt with SRCCOPY.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QPoint(x, y), image);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    QPainter::CompositionMode mode;
    // Pattern operations are refused here instead of being passed to PatBlt.
    if (!pSrcDC || !SourceMode(dwRop, mode))
        return FALSE;
    const QPoint origin = QPoint(xSrc, ySrc) + pSrcDC->m_p->viewportOrg;
    const QImage source = pSrcDC->SourcePixels(QRect(origin, QSize(nSrcWidth, nSrcHeight)));
    if (source.isNull())
        return FALSE;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    p->setCompositionMode(mode);
    // The scaling comes from the target rectangle, whose size differs from that of the source.
    p->drawImage(QRect(x, y, nWidth, nHeight), source);
    return TRUE;
}

int CDC::SaveDC()
{
    m_p->saved.push_back(CDCPrivate::Saved{m_p->pen, m_p->brush, m_p->font, m_p->textColor, m_p->bkColor, m_p->bkMode,
                                           m_p->viewportOrg, m_p->mapMode, m_p->windowOrg, m_p->windowExt,
                                           m_p->viewportExt, m_p->rop2, m_p->hasClip, m_p->clip});
    if (m_p->painter)
        m_p->painter->save();
    // Levels count from 1, so the first save returns 1 and zero is not a valid level.
    return static_cast<int>(m_p->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    const int depth = static_cast<int>(m_p->saved.size());
    // A negative number counts back from the latest level: with three saved, -1 means level 3 and
    // -2 means level 2.
    const int target = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > depth)
        return FALSE;
    // Later levels are dropped along with the target. With three saved and target 2, two are
    // popped and level 1 remains.
    while (static_cast<int>(m_p->saved.size()) >= target) {
        const CDCPrivate::Saved s = m_p->saved.back();
        m_p->saved.pop_back();
        m_p->pen = s.pen;
        m_p->brush = s.brush;
        m_p->font = s.font;
        m_p->textColor = s.textColor;
        m_p->bkColor = s.bkColor;
        m_p->bkMode = s.bkMode;
        m_p->viewportOrg = s.viewportOrg;
        m_p->mapMode = s.mapMode;
        m_p->windowOrg = s.windowOrg;
        m_p->windowExt = s.windowExt;
        m_p->viewportExt = s.viewportExt;
        m_p->rop2 = s.rop2;
        m_p->hasClip = s.hasClip;
        m_p->clip = s.clip;
        // One restore for each save keeps the two stacks in step. It also brings back the
        // painter's own transform and clip, so Apply is not needed; this relies on the same
        // painter being in place since SaveDC.
        if (m_p->painter)
            m_p->painter->restore();
    }
    return TRUE;
}

namespace {

// A clip of "everything" to subtract from when none is set.
const QRect kNoClip(-0x100000, -0x100000, 0x200000, 0x200000);

int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::SetROP2(int nDrawMode)
{
    const int old = m_p->rop2;
    // A mode out of range is ignored, and the current one is returned all the same.
    if (nDrawMode >= R2_BLACK && nDrawMode <= R2_WHITE)
        m_p->rop2 = nDrawMode;
    return old;
}

int CDC::GetROP2() const
{
    return m_p->rop2;
}

int CDC::SetClip(const QRegion* device)
{
    // The one place where the clip changes. Null removes it; an empty region is kept and hides all
    // drawing.
    m_p->hasClip = device != nullptr;
    m_p->clip = device ? *device : QRegion();
    if (QPainter* p = m_p->painter) {
        // Setting the clip replaces the painter's earlier one, so callers pass the complete region
        // already combined.
        if (device)
            p->setClipRegion(device->translated(-m_p->viewportOrg));
        else
            p->setClipping(false);
    }
    return device ? RegionKind(*device) : SIMPLEREGION;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    // QRect includes its second point, so 1 is taken off: 0 to 10 covers 10 pixels. The viewport
    // origin then moves the rectangle into the device coordinates the clip is kept in.
    const QRegion rect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).translated(m_p->viewportOrg));
    const QRegion clip = m_p->hasClip ? m_p->clip & rect : rect;
    return SetClip(&clip);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    const QRegion rect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).translated(m_p->viewportOrg));
    // Subtracting needs something to subtract from, so without a clip a very large rectangle
    // stands for everything.
    const QRegion clip = (m_p->hasClip ? m_p->clip : QRegion(kNoClip)) - rect;
    return SetClip(&clip);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    if (!pRgn || !pRgn->m_hObject)
        return SetClip(nullptr);
    // The clip is a copy, so the caller may change or delete the region afterwards. Its
    // coordinates are taken as device ones, without adding the viewport origin.
    const QRegion clip = pRgn->GetQRegion();
    return SetClip(&clip);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // Only copying accepts a null region, which removes the clip; the combining modes need a
    // region and answer RGN_ERROR without one.
    if (nMode == RGN_COPY)
        return SelectClipRgn(pRgn);
    if (!pRgn || !pRgn->m_hObject)
        return RGN_ERROR;
    const QRegion current = m_p->hasClip ? m_p->clip : QRegion(kNoClip);
    const QRegion& other = pRgn->GetQRegion();
    QRegion clip;
    switch (nMode) {
    case RGN_AND: clip = current & other; break;
    case RGN_OR: clip = current | other; break;
    case RGN_XOR: clip = current ^ other; break;
    case RGN_DIFF: clip = current - other; break;
    default: return RGN_ERROR;
    }
    return SetClip(&clip);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    if (!lpRect)
        return RGN_ERROR;
    QWidget* window = m_p->surfaceWindow ? m_p->surfaceWindow.data() : m_p->window;
    // The window's area bounds the answer. This also cuts down the very large region that
    // excluding from no clip leaves behind.
    QRect box = window ? window->rect() : QRect();
    if (m_p->hasClip)
        box = window ? (m_p->clip & box).boundingRect() : m_p->clip.boundingRect();
    // Window and clip are in device coordinates; the caller expects them relative to the viewport
    // origin.
    box.translate(-m_p->viewportOrg);
    *lpRect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return box.isEmpty() ? NULLREGION : (m_p->hasClip ? RegionKind(m_p->clip) : SIMPLEREGION);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    if (!pRgn || !pRgn->m_hObject || !pBrush)
        return FALSE;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    // Narrows the DC's clip instead of replacing it, so the fill stays inside both. The Canvas
    // restores the old clip.
    p->setClipRegion(pRgn->GetQRegion(), Qt::IntersectClip);
    // Fills the bounding rectangle and lets the clip cut out the region's shape.
    p->fillRect(pRgn->GetQRegion().boundingRect(), pBrush->GetQBrush());
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    CBrush* brush = m_p->brush ? m_p->brush : static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
    return FillRgn(pRgn, brush);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    if (!pRgn || !pRgn->m_hObject)
        return FALSE;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    p->setClipRegion(pRgn->GetQRegion(), Qt::IntersectClip);
    // Only the destination counts, so the fill colour is irrelevant, and a second call on the same
    // region undoes the first.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(pRgn->GetQRegion().boundingRect(), Qt::black);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    if (!pRgn || !pRgn->m_hObject || !pBrush)
        return FALSE;
    // The frame is the part of the region within nWidth, nHeight of its edge.
    const QRegion& region = pRgn->GetQRegion();
    // A pixel is inner if it stays in the region when shifted either way by the frame's size. For
    // a 10 by 10 square with width 2 and height 1, columns 2 to 7 and rows 1 to 8 are inner, and
    // the rest is the frame.
    const QRegion inner = region & region.translated(nWidth, 0) & region.translated(-nWidth, 0) &
                          region.translated(0, nHeight) & region.translated(0, -nHeight);
    const QRegion frame = region - inner;
    Canvas canvas(*m_p, false);
    QPainter* p = canvas.get();
    if (!p)
        return FALSE;
    p->setClipRegion(frame, Qt::IntersectClip);
    p->fillRect(frame.boundingRect(), pBrush->GetQBrush());
    return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint old = m_p->viewportOrg;
    m_p->viewportOrg = QPoint(x, y);
    // Moves later drawing but not the clip, which is kept in device coordinates.
    m_p->Apply();
    return CPoint(old.x(), old.y());
}

CPoint CDC::GetViewportOrg() const
{
    return CPoint(m_p->viewportOrg.x(), m_p->viewportOrg.y());
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    // Goes through SetViewportOrg so that the painter's transform follows.
    return SetViewportOrg(m_p->viewportOrg.x() + nWidth, m_p->viewportOrg.y() + nHeight);
}

int CDC::SetMapMode(int nMapMode)
{
    const int old = m_p->mapMode;
    // Zero is the failure answer, and it cannot be mistaken for an earlier mode because the modes
    // start at MM_TEXT, which is 1.
    if (nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    m_p->mapMode = nMapMode;
    // Back to one pixel per unit. The window and viewport origins are kept.
    if (nMapMode == MM_TEXT) {
        m_p->windowExt = QSize(1, 1);
        m_p->viewportExt = QSize(1, 1);
    } else {
        m_p->FixedExtents(); // the two free modes keep the extents they find
    }
    m_p->Apply();
    return old;
}

int CDC::GetMapMode() const
{
    return m_p->mapMode;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const QPoint old = m_p->windowOrg;
    m_p->windowOrg = QPoint(x, y);
    m_p->Apply();
    return CPoint(old.x(), old.y());
}

CPoint CDC::GetWindowOrg() const
{
    return CPoint(m_p->windowOrg.x(), m_p->windowOrg.y());
}

namespace {

// In MM_ISOTROPIC a logical unit is as long in x as in y: the viewport
// extent shrinks in the direction that would stretch.
void KeepIsotropic(CDCPrivate& d)
{
    // Zero window extents have no ratio to compare, and in the other modes the axes may scale
    // differently.
    if (d.mapMode != MM_ISOTROPIC || !d.windowExt.width() || !d.windowExt.height())
        return;
    // Compared without their signs, since a reversed axis does not change the length of a unit.
    const qreal sx = std::abs(d.ScaleX());
    const qreal sy = std::abs(d.ScaleY());
    if (sx < sy) {
        const int cy = qRound(std::abs(d.windowExt.height()) * sx);
        d.viewportExt.setHeight(d.viewportExt.height() < 0 ? -cy : cy);
    } else if (sy < sx) {
        // With a window extent of 100 by 100 and a viewport extent of 200 by 50 the scales are 2
        // and 0.5, so the width shrinks to 100 * 0.5 = 50. The sign is kept, so the axis still
        // points the same way.
        const int cx = qRound(std::abs(d.windowExt.width()) * sy);
        d.viewportExt.setWidth(d.viewportExt.width() < 0 ? -cx : cx);
    }
}

} // namespace

CSize CDC::SetWindowExt(int cx, int cy)
{
    const QSize old = m_p->windowExt;
    // The extents of MM_TEXT and the fixed modes cannot be changed, and zero is refused because
    // the scale divides by it. The old extent is returned in either case.
    if ((m_p->mapMode == MM_ISOTROPIC || m_p->mapMode == MM_ANISOTROPIC) && cx && cy) {
        m_p->windowExt = QSize(cx, cy);
        // In MM_ISOTROPIC this may shrink the viewport extent that is already set, so callers
        // should set the window extent first and the viewport extent after it.
        KeepIsotropic(*m_p);
        m_p->Apply();
    }
    return CSize(old.width(), old.height());
}

CSize CDC::GetWindowExt() const
{
    return CSize(m_p->windowExt.width(), m_p->windowExt.height());
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const QSize old = m_p->viewportExt;
    if ((m_p->mapMode == MM_ISOTROPIC || m_p->mapMode == MM_ANISOTROPIC) && cx && cy) {
        m_p->viewportExt = QSize(cx, cy);
        // The extent may end up smaller than asked for; GetViewportExt tells the result.
        KeepIsotropic(*m_p);
        m_p->Apply();
    }
    return CSize(old.width(), old.height());
}

CSize CDC::GetViewportExt() const
{
    return CSize(m_p->viewportExt.width(), m_p->viewportExt.height());
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    // The painter's base transform is left out, so the results are relative to where the DC's own
    // coordinates begin.
    const QTransform t = m_p->Mapping();
    for (int i = 0; lpPoints && i < nCount; ++i) {
        // Mapped in floating point and rounded once, to the nearest pixel.
        const QPoint d = t.map(QPointF(lpPoints[i].x, lpPoints[i].y)).toPoint();
        lpPoints[i] = POINT{d.x(), d.y()};
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // A RECT is read as two points, left-top and right-bottom. Where y counts upwards, the top can
    // come out larger than the bottom, and callers that need a sorted rectangle must sort it.
    if (lpRect)
        LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(SIZE* lpSize) const
{
    // A size has no position, so only the scale applies and the origins do not. The result is
    // positive even with a reversed axis: 254 units in MM_LOMETRIC at 96 dpi give 96.
    if (lpSize) {
        lpSize->cx = qRound(std::abs(lpSize->cx * m_p->ScaleX()));
        lpSize->cy = qRound(std::abs(lpSize->cy * m_p->ScaleY()));
    }
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    // Undoes the same mapping LPtoDP applies. Rounding can make a trip there and back differ by a
    // little.
    const QTransform t = m_p->Mapping().inverted();
    for (int i = 0; lpPoints && i < nCount; ++i) {
        const QPoint l = t.map(QPointF(lpPoints[i].x, lpPoints[i].y)).toPoint();
        lpPoints[i] = POINT{l.x(), l.y()};
    }
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    if (lpRect)
        DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(SIZE* lpSize) const
{
    if (lpSize) {
        const qreal sx = std::abs(m_p->ScaleX());
        const qreal sy = std::abs(m_p->ScaleY());
        // Divides by the scale, so 96 pixels in MM_LOMETRIC at 96 dpi give 254 units. A zero scale
        // leaves the value unchanged.
        lpSize->cx = sx > 0 ? qRound(lpSize->cx / sx) : lpSize->cx;
        lpSize->cy = sy > 0 ? qRound(lpSize->cy / sy) : lpSize->cy;
    }
}

int CDC::GetDeviceCaps(int nIndex) const
{
    // The device being drawn on answers first, so a bitmap reports its own size and not the
    // screen's.
    if (const QPaintDevice* device = m_p->painter ? m_p->painter->device() : nullptr) {
        switch (nIndex) {
        case LOGPIXELSX: return device->logicalDpiX();
        case LOGPIXELSY: return device->logicalDpiY();
        case HORZRES: return device->width();
        case VERTRES: return device->height();
        case HORZSIZE: return device->widthMM();
        case VERTSIZE: return device->heightMM();
        default: return 0;
        }
    }
    // Without a painter the primary screen answers, and without a screen a fixed 1024 by 768 at 96
    // dpi does, about 270 by 203 millimetres. An unknown index gives 0.
    QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    switch (nIndex) {
    case LOGPIXELSX: return screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    case LOGPIXELSY: return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    case HORZRES: return screen ? screen->geometry().width() : 1024;
    case VERTRES: return screen ? screen->geometry().height() : 768;
    case HORZSIZE: return screen ? qRound(screen->physicalSize().width()) : 270;
    case VERTSIZE: return screen ? qRound(screen->physicalSize().height()) : 203;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    // Set before BeginPaintOn, which takes the window's font when none is selected.
    m_p->window = w;
    // Qt lets a widget be painted only during its paint event, so outside one this DC gets no
    // painter.
    if (w && w->testAttribute(Qt::WA_WState_InPaintEvent))
        BeginPaintOn(w);
    m_ps.hdc = m_hDC;
    m_ps.fErase = TRUE;
    // The whole window is reported as the area to paint, whatever part Qt asked for.
    if (w)
        m_ps.rcPaint = RECT{0, 0, w->width(), w->height()};
}

// The base destructor ends the painter, so the DC must be gone before the paint event returns.
CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    m_p->window = w;
    // During a paint event the window is drawn on directly. At other times the window is only
    // remembered and each drawing call goes to its surface; the pointer clears itself when the
    // widget is destroyed, and drawing then does nothing.
    if (w && w->testAttribute(Qt::WA_WState_InPaintEvent))
        BeginPaintOn(w);
    else
        m_p->surfaceWindow = w;
}

CClientDC::~CClientDC() = default;
