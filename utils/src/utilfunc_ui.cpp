// CUtilFunc helpers that need the window layer: the selected list item and
// device-independent bitmaps from BITMAP resources with their palettes.
#include <utils/utilfunc.h>

#include <afx/afxres.h>
#include <afx/cgdiobject.h>
#include <afx/clistctrl.h>
#include <afx/commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr ResourceType kBitmapResource = static_cast<ResourceType>(2);
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

struct DibPalette {
    std::vector<PALETTEENTRY> entries;
};

std::set<const DibPalette*>& LivePalettes()
{
    static std::set<const DibPalette*> live;
    return live;
}

std::map<HBITMAP, std::unique_ptr<CBitmap>>& LiveBitmaps()
{
    static std::map<HBITMAP, std::unique_ptr<CBitmap>> live;
    return live;
}

const DibPalette* PaletteOf(HPALETTE hPalette)
{
    const auto* palette = reinterpret_cast<const DibPalette*>(hPalette);
    return LivePalettes().contains(palette) ? palette : nullptr;
}

// The colour count the colour table of this header holds.
int ColourCount(const BITMAPINFOHEADER& header)
{
    int colours = header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
    if (header.biClrUsed != 0)
        colours = static_cast<int>(std::min<DWORD>(header.biClrUsed, 256));
    return colours;
}

// Decodes an uncompressed DIB (the bytes of a BITMAP resource) into 32-bit
// top-down pixels 0xFFRRGGBB; false when the bytes are not one.
bool DecodeDib(const BYTE* data, std::size_t size, LONG& width, LONG& height, std::vector<std::uint32_t>& pixels)
{
    std::size_t headerAt = 0;
    std::size_t bitsAt = 0;
    if (size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
        std::uint32_t offBits = 0;
        std::memcpy(&offBits, data + 10, sizeof offBits);
        headerAt = kFileHeaderSize;
        bitsAt = offBits;
    }
    if (size < headerAt + kInfoHeaderSize)
        return false;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, data + headerAt, kInfoHeaderSize);
    const int bpp = header.biBitCount;
    if (header.biSize < kInfoHeaderSize || header.biSize > size - headerAt || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return false;
    width = header.biWidth;
    const bool bottomUp = header.biHeight > 0;
    height = bottomUp ? header.biHeight : -header.biHeight;
    if (static_cast<std::int64_t>(width) * height > kMaxPixels)
        return false;

    const std::size_t tableAt = headerAt + header.biSize;
    const int colours = ColourCount(header);
    if (tableAt + static_cast<std::size_t>(colours) * sizeof(RGBQUAD) > size)
        return false;
    std::vector<RGBQUAD> table(static_cast<std::size_t>(colours));
    if (colours > 0)
        std::memcpy(table.data(), data + tableAt, table.size() * sizeof(RGBQUAD));
    if (bitsAt == 0)
        bitsAt = tableAt + table.size() * sizeof(RGBQUAD);
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    if (bitsAt > size || stride * static_cast<std::size_t>(height) > size - bitsAt)
        return false;

    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* row = data + bitsAt + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (LONG x = 0; x < width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            if (bpp <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bpp;
                const int shift = 8 - bpp - static_cast<int>(bit % 8);
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bpp) - 1);
                if (index < table.size()) {
                    r = table[index].rgbRed;
                    g = table[index].rgbGreen;
                    b = table[index].rgbBlue;
                }
            } else {
                const BYTE* p = row + static_cast<std::size_t>(x) * (bpp / 8);
                b = p[0];
                g = p[1];
                r = p[2];
            }
            out[x] = 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
        }
    }
    return true;
}

} // namespace

int CUtilFunc::get_selected_item_of_listctrl(CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

HPALETTE CUtilFunc::CreateDIBPalette(const BITMAPINFO* pbmi, int& nColors)
{
    nColors = 0;
    if (!pbmi)
        return nullptr;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, pbmi, kInfoHeaderSize);
    nColors = ColourCount(header);
    if (nColors == 0)
        return nullptr;
    // The colour table follows the header, whose size the header gives.
    const auto* table = reinterpret_cast<const BYTE*>(pbmi) + std::max<DWORD>(header.biSize, kInfoHeaderSize);
    auto palette = std::make_unique<DibPalette>();
    palette->entries.resize(static_cast<std::size_t>(nColors));
    for (int i = 0; i < nColors; ++i) {
        RGBQUAD quad{};
        std::memcpy(&quad, table + static_cast<std::size_t>(i) * sizeof(RGBQUAD), sizeof quad);
        palette->entries[static_cast<std::size_t>(i)] = PALETTEENTRY{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
    }
    LivePalettes().insert(palette.get());
    return reinterpret_cast<HPALETTE>(palette.release());
}

int CUtilFunc::GetDIBPaletteEntries(HPALETTE hPalette, int nStart, int nCount, PALETTEENTRY* pEntries)
{
    const DibPalette* palette = PaletteOf(hPalette);
    if (!palette || !pEntries || nStart < 0 || nCount <= 0)
        return 0;
    const int size = static_cast<int>(palette->entries.size());
    const int copied = std::clamp(size - nStart, 0, nCount);
    std::copy_n(palette->entries.begin() + nStart, copied, pEntries);
    return copied;
}

BOOL CUtilFunc::DeleteDIBPalette(HPALETTE hPalette)
{
    const DibPalette* palette = PaletteOf(hPalette);
    if (!palette)
        return FALSE;
    LivePalettes().erase(palette);
    delete palette;
    return TRUE;
}

HBITMAP CUtilFunc::GetDIBBitmapFromResource(CWnd* pWnd, LPCTSTR lpszResourceName)
{
    // A small value is an id passed in place of a name (as MAKEINTRESOURCE
    // does); "#123" names id 123.
    const auto value = reinterpret_cast<std::uintptr_t>(lpszResourceName);
    if (value != 0 && value < 0x10000)
        return GetDIBBitmapFromResource(pWnd, static_cast<UINT>(value));
    if (!lpszResourceName || lpszResourceName[0] != '#')
        return nullptr;
    char* end = nullptr;
    const unsigned long id = std::strtoul(lpszResourceName + 1, &end, 10);
    if (end == lpszResourceName + 1 || *end != '\0' || id > 0xFFFF)
        return nullptr;
    return GetDIBBitmapFromResource(pWnd, static_cast<UINT>(id));
}

HBITMAP CUtilFunc::GetDIBBitmapFromResource(CWnd*, UINT nIDResource)
{
    // The window's surface is true colour, so the palette needs no realizing:
    // the colour table maps the bits to colours directly.
    const ResourceEntry* entry = AfxFindResource(nullptr, kBitmapResource, nIDResource);
    if (!entry)
        return nullptr;
    LONG width = 0;
    LONG height = 0;
    std::vector<std::uint32_t> pixels;
    if (!DecodeDib(entry->data, entry->size, width, height, pixels))
        return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(width, height, 1, 32, pixels.data()))
        return nullptr;
    const HBITMAP handle = *bitmap;
    LiveBitmaps()[handle] = std::move(bitmap);
    return handle;
}

BOOL CUtilFunc::DeleteDIBBitmap(HBITMAP hBitmap)
{
    return LiveBitmaps().erase(hBitmap) != 0 ? TRUE : FALSE;
}
