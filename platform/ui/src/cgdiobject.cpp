/*
 * Keeps GDI pens, brushes, fonts and bitmaps as Qt values behind the MFC classes. An object holds
 * one CGdiObjectData with room for every kind; a creating method fills the member it needs and
 * then has MarkCreated make the object's own address its handle and enter it in the table of live
 * objects. FromHandle and the global DeleteObject accept only handles found in that table. Stock
 * objects are statics inside GetStockObject and go through the same creating methods.
 */
#include <afx/cgdiobject.h>

#include <afx/afxres.h>
#include <afx/cdc.h>

#include "qtconv_p.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QScreen>

#include <cstring>
#include <mutex>
#include <set>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

struct CGdiObjectData {
    // These defaults hold before creation and again after DeleteObject: black pen, white brush, no
    // pixmap.
    QPen pen{Qt::black};
    QBrush brush{Qt::white};
    QFont font;
    // The font's escapement in tenths of a degree (text drawn with it runs
    // at that angle, counter-clockwise from the x axis).
    int escapement = 0;
    std::unique_ptr<QPixmap> pixmap;
};

namespace {

// Handles made by this layer, to tell them from foreign values in FromHandle.
std::set<const CGdiObject*>& LiveObjects()
{
    static std::set<const CGdiObject*> live;
    return live;
}

int LogPixelsY()
{
    QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

CGdiObject::CGdiObject() : m_data(std::make_unique<CGdiObjectData>()) {}

CGdiObject::~CGdiObject()
{
    LiveObjects().erase(this);
}

CGdiObjectData& CGdiObject::Data()
{
    return *m_data;
}

const CGdiObjectData& CGdiObject::Data() const
{
    return *m_data;
}

// Creating methods call this once their data are set. A second call for the same object changes
// nothing, as the handle is the same address and a set holds no duplicates.
void CGdiObject::MarkCreated()
{
    m_hObject = static_cast<HGDIOBJ>(this);
    LiveObjects().insert(this);
}

// Ends the GDI object but not the C++ object, which can be created anew afterwards. A second call
// finds no handle and returns FALSE. References obtained earlier from GetQPen and the like must
// not be used any more, because the data are replaced.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    LiveObjects().erase(this);
    m_hObject = nullptr;
    m_data = std::make_unique<CGdiObjectData>();
    return TRUE;
}

// The value is only compared with the addresses in the table and not dereferenced, so a handle
// from elsewhere gives null.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    auto* object = static_cast<CGdiObject*>(hObject);
    return hObject && LiveObjects().contains(object) ? object : nullptr;
}

const QPen& CGdiObject::GetQPen() const
{
    return m_data->pen;
}

const QBrush& CGdiObject::GetQBrush() const
{
    return m_data->brush;
}

const QFont& CGdiObject::GetQFont() const
{
    return m_data->font;
}

QPixmap* CGdiObject::GetQPixmap() const
{
    return m_data->pixmap.get();
}

// Pens and brushes are all made on the first call, fonts one by one when asked for. The result
// points to a static shared by all callers, so it must not be freed with delete. An index outside
// the three ranges gives null.
CGdiObject* CGdiObject::GetStockObject(int nIndex)
{
    // The table of live objects is made before the stock objects, so it is
    // still there when they go at exit (statics go in the reverse order).
    LiveObjects();
    static CPen pens[3];
    static CBrush brushes[6];
    static CFont fonts[8];
    static std::once_flag once;
    std::call_once(once, [] {
        brushes[WHITE_BRUSH].CreateSolidBrush(RGB(255, 255, 255));
        brushes[LTGRAY_BRUSH].CreateSolidBrush(RGB(192, 192, 192));
        brushes[GRAY_BRUSH].CreateSolidBrush(RGB(128, 128, 128));
        brushes[DKGRAY_BRUSH].CreateSolidBrush(RGB(64, 64, 64));
        brushes[BLACK_BRUSH].CreateSolidBrush(RGB(0, 0, 0));
        // Creating it as a solid brush gives it a handle; its pattern is then replaced by none,
        // which GetColor reports as CLR_NONE.
        brushes[NULL_BRUSH].CreateSolidBrush(0);
        brushes[NULL_BRUSH].Data().brush = QBrush(Qt::NoBrush);
        pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        pens[2].CreatePen(PS_NULL, 0, 0);
    });
    if (nIndex >= WHITE_BRUSH && nIndex <= NULL_BRUSH)
        return &brushes[nIndex];
    if (nIndex >= WHITE_PEN && nIndex <= NULL_PEN)
        return &pens[nIndex - WHITE_PEN];
    if (nIndex >= OEM_FIXED_FONT && nIndex <= DEFAULT_GUI_FONT) {
        // Font indexes 10 to 17 map to slots 0 to 7, so SYSTEM_FIXED_FONT, 16, takes slot 6. A
        // font is made once and kept: a later change of the application's font does not reach it.
        CFont& font = fonts[(nIndex - OEM_FIXED_FONT) % 8];
        if (!font.m_hObject) {
            const bool fixed = nIndex == OEM_FIXED_FONT || nIndex == ANSI_FIXED_FONT || nIndex == SYSTEM_FIXED_FONT;
            font.CreateFromQFont(fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                       : (qApp ? QApplication::font() : QFont()));
        }
        return &font;
    }
    return nullptr;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    Qt::PenStyle style = Qt::SolidLine;
    switch (nPenStyle) {
    case PS_DASH: style = Qt::DashLine; break;
    case PS_DOT: style = Qt::DotLine; break;
    case PS_DASHDOT: style = Qt::DashDotLine; break;
    case PS_DASHDOTDOT: style = Qt::DashDotDotLine; break;
    case PS_NULL: style = Qt::NoPen; break;
    default: break;
    }
    QPen pen(afxui::QColorOf(crColor));
    pen.setStyle(style);
    // A negative width becomes 0, which Qt draws one pixel wide at any scale.
    pen.setWidth(std::max(nWidth, 0));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    Data().pen = pen;
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    Data().brush = QBrush(afxui::QColorOf(crColor));
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    Qt::BrushStyle style = Qt::HorPattern;
    switch (nIndex) {
    case HS_VERTICAL: style = Qt::VerPattern; break;
    case HS_FDIAGONAL: style = Qt::FDiagPattern; break;
    case HS_BDIAGONAL: style = Qt::BDiagPattern; break;
    case HS_CROSS: style = Qt::CrossPattern; break;
    case HS_DIAGCROSS: style = Qt::DiagCrossPattern; break;
    default: break;
    }
    Data().brush = QBrush(afxui::QColorOf(crColor), style);
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return CreateSolidBrush(GetSysColor(nIndex));
}

COLORREF CBrush::GetColor() const
{
    const QBrush& b = GetQBrush();
    if (b.style() == Qt::NoBrush)
        return CLR_NONE;
    const QColor c = b.color();
    return RGB(c.red(), c.green(), c.blue());
}

// Starts from the application's font, so whatever the LOGFONT leaves open, by an empty face name
// or a height or weight of 0, keeps its value from there.
BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    QFont font = qApp ? QApplication::font() : QFont();
    const char* face = lf->lfFaceName;
    if (face[0])
        font.setFamily(QString::fromUtf8(face, static_cast<qsizetype>(strnlen(face, LF_FACESIZE))));
    // A negative height is the character height in pixels, a positive one the height of the cell:
    // -16 gives 16 pixels, 20 gives 20 * 4 / 5 = 16, and 1 would give 0, so it is raised to 1.
    if (lf->lfHeight < 0)
        font.setPixelSize(-lf->lfHeight);
    else if (lf->lfHeight > 0)
        font.setPixelSize(std::max(1, lf->lfHeight * 4 / 5)); // cell height includes the internal leading
    if (lf->lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf->lfWeight, 100, 900)));
    font.setItalic(lf->lfItalic != 0);
    font.setUnderline(lf->lfUnderline != 0);
    font.setStrikeOut(lf->lfStrikeOut != 0);
    if ((lf->lfPitchAndFamily & 0x3) == FIXED_PITCH || (lf->lfPitchAndFamily & 0xF0) == FF_MODERN)
        font.setStyleHint(QFont::Monospace);
    Data().font = font;
    // The remainder drops full turns and keeps the sign: 3700 becomes 100, which is 10 degrees,
    // and -900 stays -900.
    Data().escapement = static_cast<int>(lf->lfEscapement % 3600);
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // The struct is zeroed and the last byte is never written, so even a name that is cut short
    // ends in a null.
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC*)
{
    QFont font = qApp ? QApplication::font() : QFont();
    if (lpszFaceName && *lpszFaceName)
        font.setFamily(QString::fromUtf8(lpszFaceName));
    // The size comes in tenths of a point: 120 gives 12 points.
    font.setPointSizeF(nPointSize / 10.0);
    return CreateFromQFont(font);
}

BOOL CFont::CreateFromQFont(const QFont& font)
{
    Data().font = font;
    Data().escapement = 0;
    MarkCreated();
    return TRUE;
}

int CFont::GetEscapement() const
{
    return m_hObject ? Data().escapement : 0;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    if (!pLogFont || !m_hObject)
        return 0;
    const QFont& f = GetQFont();
    *pLogFont = LOGFONT{};
    // A font set in points has no pixel size, so it is worked out: 12 points at 96 dpi give 12 *
    // 96 / 72 + 0.5 = 16.5, cut to 16. Stored as -16, it makes CreateFontIndirect arrive at the
    // same 16 pixels.
    const int pixels = f.pixelSize() > 0 ? f.pixelSize() : static_cast<int>(f.pointSizeF() * LogPixelsY() / 72.0 + 0.5);
    pLogFont->lfHeight = -pixels;
    pLogFont->lfEscapement = Data().escapement;
    pLogFont->lfOrientation = Data().escapement;
    pLogFont->lfWeight = f.weight();
    pLogFont->lfItalic = f.italic();
    pLogFont->lfUnderline = f.underline();
    pLogFont->lfStrikeOut = f.strikeOut();
    pLogFont->lfEscapement = Data().escapement;
    pLogFont->lfOrientation = Data().escapement;
    const QByteArray family = f.family().toUtf8();
    std::strncpy(pLogFont->lfFaceName, family.constData(), LF_FACESIZE - 1);
    return static_cast<int>(sizeof(LOGFONT));
}

// The image is decoded aside and put in place only on success, so a failed load leaves an earlier
// bitmap as it was.
BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    const ResourceEntry* entry = AfxFindResource(nullptr, static_cast<ResourceType>(2), nIDResource);
    if (!entry)
        return FALSE;
    auto pixmap = std::make_unique<QPixmap>();
    if (!pixmap->loadFromData(entry->data, entry->size))
        return FALSE;
    Data().pixmap = std::move(pixmap);
    MarkCreated();
    return TRUE;
}

// Each pixel is compared by its original colour and the first matching entry wins, so a map that
// swaps red and blue does not undo itself. The pixel's alpha is kept, and the top byte of an
// entry's from value is ignored. Without a map this is a plain LoadBitmap.
BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap, UINT, LPCOLORMAP lpColorMap, int nMapSize)
{
    if (!LoadBitmap(nIDBitmap))
        return FALSE;
    if (lpColorMap == nullptr || nMapSize <= 0)
        return TRUE;
    QImage image = Data().pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const COLORREF colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
            for (int i = 0; i < nMapSize; ++i) {
                if ((lpColorMap[i].from & 0xFFFFFF) == colour) {
                    const COLORREF to = lpColorMap[i].to;
                    line[x] = qRgba(GetRValue(to), GetGValue(to), GetBValue(to), qAlpha(pixel));
                    break;
                }
            }
        }
    }
    *Data().pixmap = QPixmap::fromImage(image);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    // Sizes below 1 are raised to 1, since a QPixmap without area is null. Its pixels start out
    // undefined, hence the fill.
    auto pixmap = std::make_unique<QPixmap>(std::max(1, nWidth), std::max(1, nHeight));
    pixmap->fill(Qt::black);
    Data().pixmap = std::move(pixmap);
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT, UINT nBitcount, const void* lpBits)
{
    QImage image(std::max(1, nWidth), std::max(1, nHeight),
                 nBitcount == 32 ? QImage::Format_RGB32 : QImage::Format_Mono);
    image.fill(0);
    // The rows of a 32-bit image have no padding, so one copy takes them all. lpBits must hold 4
    // bytes for each pixel: 10 by 5 reads 200 bytes.
    if (lpBits && nBitcount == 32)
        std::memcpy(image.bits(), lpBits, static_cast<std::size_t>(image.sizeInBytes()));
    Data().pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    MarkCreated();
    return TRUE;
}

CSize CBitmap::GetBitmapDimension() const
{
    QPixmap* p = GetQPixmap();
    return p ? CSize(p->width(), p->height()) : CSize();
}

HGDIOBJ GetStockObject(int nIndex)
{
    CGdiObject* object = CGdiObject::GetStockObject(nIndex);
    return object ? object->m_hObject : nullptr;
}

// Works on the object behind the handle without freeing the C++ object, which stays with its
// owner.
BOOL DeleteObject(HGDIOBJ hObject)
{
    CGdiObject* object = CGdiObject::FromHandle(hObject);
    return object ? object->DeleteObject() : FALSE;
}
