// Cursors. A standard cursor's handle is its Qt shape plus one; a cursor from
// a CURSOR resource (a .cur file) gets a handle from kFirstResourceCursor on,
// the same one each time the same resource is loaded, kept for the process.

#include <afx/afxres.h>
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr auto kGroupCursor = static_cast<ResourceType>(12);
constexpr UINT_PTR kFirstResourceCursor = 0x10000;

HCURSOR ShapeHandle(Qt::CursorShape shape)
{
    return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(shape) + 1);
}

HCURSOR& CurrentCursor()
{
    static HCURSOR cursor = ShapeHandle(Qt::ArrowCursor);
    return cursor;
}

struct ResourceCursors {
    std::vector<QCursor> cursors;
    std::map<const BYTE*, UINT_PTR> byData; // a resource's bytes are unique to it
};

ResourceCursors& Loaded()
{
    static ResourceCursors loaded;
    return loaded;
}

std::uint32_t Le32(const BYTE* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4); // resource data is little-endian, as are the machines the suite runs on
    return v;
}

std::uint16_t Le16(const BYTE* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// A device-independent bitmap of a cursor: the header, a colour table for 1,
// 4 and 8 bits a pixel, the colour rows and the 1-bit AND mask (bottom-up,
// rows of four-byte multiples, twice the image's height in the header).
QImage ReadCursorDib(const BYTE* p, std::size_t size)
{
    if (size < 40 || Le32(p) < 40 || Le32(p) > size)
        return {};
    const std::uint32_t headerSize = Le32(p);
    const int width = static_cast<int>(Le32(p + 4));
    const int height = static_cast<int>(Le32(p + 8)) / 2;
    const int bits = Le16(p + 14);
    if (width < 1 || width > 256 || height < 1 || height > 256 || Le32(p + 16) != 0)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    const std::size_t colours = bits <= 8 ? (Le32(p + 32) ? Le32(p + 32) : (1u << bits)) : 0;
    if (colours > 256)
        return {};
    const std::size_t colourRow = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t maskRow = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t tableAt = headerSize;
    const std::size_t colourAt = tableAt + colours * 4;
    const std::size_t maskAt = colourAt + colourRow * height;
    if (maskAt + maskRow * height > size)
        return {};
    bool anyAlpha = false;
    if (bits == 32) {
        for (int i = 0; i < width * height && !anyAlpha; ++i)
            anyAlpha = p[colourAt + static_cast<std::size_t>(i) * 4 + 3] != 0;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = p + colourAt + colourRow * (height - 1 - y);
        const BYTE* mask = p + maskAt + maskRow * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
            QRgb rgb;
            if (bits == 32) {
                const BYTE* px = row + x * 4;
                const int alpha = anyAlpha ? px[3] : (masked ? 0 : 255);
                rgb = qRgba(px[2], px[1], px[0], alpha);
            } else if (bits == 24) {
                const BYTE* px = row + x * 3;
                rgb = qRgba(px[2], px[1], px[0], masked ? 0 : 255);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                const BYTE* entry = static_cast<std::size_t>(index) < colours ? p + tableAt + index * 4 : nullptr;
                const QRgb colour = entry ? qRgb(entry[2], entry[1], entry[0]) : qRgb(0, 0, 0);
                // A masked pixel with colour inverts the screen there; the nearest a
                // picture can do is show it black.
                rgb = !masked ? colour : (qGray(colour) ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
            }
            image.setPixel(x, y, rgb);
        }
    }
    return image;
}

// A .cur file: its first image with its hot spot. False for anything else.
bool ReadCursorFile(const BYTE* p, std::size_t size, QCursor& cursor)
{
    if (size < 6 + 16 || Le16(p) != 0 || Le16(p + 2) != 2 || Le16(p + 4) < 1)
        return false;
    const BYTE* entry = p + 6;
    const int hotX = Le16(entry + 4);
    const int hotY = Le16(entry + 6);
    const std::uint32_t length = Le32(entry + 8);
    const std::uint32_t offset = Le32(entry + 12);
    if (offset > size || length > size - offset)
        return false;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    QImage image;
    if (length >= 8 && std::memcmp(p + offset, kPng, 8) == 0)
        image = QImage::fromData(p + offset, static_cast<int>(length), "PNG");
    else
        image = ReadCursorDib(p + offset, length);
    if (image.isNull())
        return false;
    const int x = std::min(hotX, image.width() - 1);
    const int y = std::min(hotY, image.height() - 1);
    cursor = QCursor(QPixmap::fromImage(image), x, y);
    return true;
}

HCURSOR LoadResourceCursor(HINSTANCE hInstance, UINT nID)
{
    const ResourceEntry* entry = AfxFindResource(hInstance, kGroupCursor, nID);
    if (!entry)
        return nullptr;
    ResourceCursors& loaded = Loaded();
    if (const auto it = loaded.byData.find(entry->data); it != loaded.byData.end())
        return reinterpret_cast<HCURSOR>(it->second);
    QCursor cursor;
    if (!ReadCursorFile(entry->data, entry->size, cursor))
        return nullptr;
    const UINT_PTR handle = kFirstResourceCursor + loaded.cursors.size();
    loaded.cursors.push_back(cursor);
    loaded.byData[entry->data] = handle;
    return reinterpret_cast<HCURSOR>(handle);
}

// The cursor a handle stands for (null: none shown); false for a handle that is no cursor.
bool CursorFromHandle(HCURSOR hCursor, QCursor& cursor)
{
    const auto value = reinterpret_cast<UINT_PTR>(hCursor);
    if (value == 0) {
        cursor = QCursor(Qt::BlankCursor);
        return true;
    }
    if (value >= kFirstResourceCursor) {
        const ResourceCursors& loaded = Loaded();
        if (value - kFirstResourceCursor >= loaded.cursors.size())
            return false;
        cursor = loaded.cursors[value - kFirstResourceCursor];
        return true;
    }
    if (value - 1 > static_cast<UINT_PTR>(Qt::LastCursor))
        return false;
    cursor = QCursor(static_cast<Qt::CursorShape>(value - 1));
    return true;
}

constexpr const char* kClassCursorProperty = "afxClassCursor";

} // namespace

namespace afxui {

void SetClassCursor(QWidget* widget, HCURSOR hCursor)
{
    QCursor cursor;
    if (!widget || !hCursor || !CursorFromHandle(hCursor, cursor))
        return;
    widget->setProperty(kClassCursorProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hCursor)));
    widget->setCursor(cursor);
}

HCURSOR ClassCursorOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(widget->property(kClassCursorProperty).value<quintptr>()));
}

} // namespace afxui

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    const auto id = reinterpret_cast<UINT_PTR>(lpCursorName);
    if (id > 0xFFFF)
        return nullptr; // cursors are named by number
    if (!hInstance) {
        switch (id) {
        case 32512: return ShapeHandle(Qt::ArrowCursor);
        case 32513: return ShapeHandle(Qt::IBeamCursor);
        case 32514: return ShapeHandle(Qt::WaitCursor);
        case 32515: return ShapeHandle(Qt::CrossCursor);
        case 32516: return ShapeHandle(Qt::UpArrowCursor);
        case 32642: return ShapeHandle(Qt::SizeFDiagCursor);
        case 32643: return ShapeHandle(Qt::SizeBDiagCursor);
        case 32644: return ShapeHandle(Qt::SizeHorCursor);
        case 32645: return ShapeHandle(Qt::SizeVerCursor);
        case 32646: return ShapeHandle(Qt::SizeAllCursor);
        case 32648: return ShapeHandle(Qt::ForbiddenCursor);
        case 32649: return ShapeHandle(Qt::PointingHandCursor);
        case 32650: return ShapeHandle(Qt::BusyCursor);
        case 32651: return ShapeHandle(Qt::WhatsThisCursor);
        default: return nullptr;
        }
    }
    return LoadResourceCursor(hInstance, static_cast<UINT>(id));
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR old = CurrentCursor();
    QCursor cursor;
    if (!CursorFromHandle(hCursor, cursor))
        return old; // not a cursor: nothing changes
    CurrentCursor() = hCursor;
    // The window under the mouse that WM_SETCURSOR names (its parents are asked
    // too) shows it; outside WM_SETCURSOR, the widget under the mouse.
    QWidget* target = nullptr;
    for (afxui::DispatchFrame* f = afxui::CurrentFrame(); f && !target; f = f->outer) {
        if (f->msg.message != WM_SETCURSOR)
            continue;
        target = afxui::WidgetOf(reinterpret_cast<HWND>(f->msg.wParam));
        if (!target)
            target = afxui::WidgetOf(f->msg.hwnd);
    }
    if (!target && qApp)
        target = QApplication::widgetAt(QCursor::pos());
    if (target)
        target->setCursor(cursor);
    return old;
}

HCURSOR GetCursor()
{
    return CurrentCursor();
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    const QPoint p = QCursor::pos();
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    // The resource chain from the current handle, as for every other resource.
    return LoadResourceCursor(nullptr, nIDResource);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    const auto id = reinterpret_cast<UINT_PTR>(lpszResourceName);
    return id <= 0xFFFF ? LoadResourceCursor(nullptr, static_cast<UINT>(id)) : nullptr;
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}

HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const
{
    return ::LoadCursor(nullptr, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(nIDCursor)));
}
