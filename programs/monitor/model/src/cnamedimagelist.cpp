// Image lists found by name: see cnamedimagelist.h.
#include <monitor/cnamedimagelist.h>

#include "monitorstrings.h"

#include <afx/cgdiobject.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>

namespace monitor {

CNamedImageList::CNamedImageList(int width, int height)
{
    m_images.Create(width, height, ILC_MASK | ILC_COLORDDB, 10, 4);
    m_images.SetBkColor(GetSysColor(COLOR_WINDOW));
}

CNamedImageList::~CNamedImageList()
{
    m_images.DeleteImageList();
    m_index.clear();
}

bool CNamedImageList::LoadFromConfig(const CString& folder, const CString& fileName)
{
    const CString path = folder + fileName;
    std::FILE* file = std::fopen(path.GetString(), "r");
    if (file == nullptr) {
        const CString text = MonitorString(61449) + path + MonitorString(63301);
        MessageBox(nullptr, text, MonitorString(63302), MB_OK);
        return false;
    }
    // Lines are read in pieces of at most 99 characters, each taken as a line.
    char line[100];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        char* rest = nullptr;
        const char* name = strtok_r(line, ",\r\n", &rest);
        const char* bitmap = name != nullptr ? strtok_r(nullptr, ",\r\n", &rest) : nullptr;
        if (name == nullptr || bitmap == nullptr)
            continue;
        QImage image(QString::fromUtf8((folder + bitmap).GetString()), "BMP");
        if (image.isNull()) {
            const CString text = MonitorString(63303) + bitmap + MonitorString(63304);
            MessageBox(nullptr, text, MonitorString(63305), MB_OK);
            continue;
        }
        // The colour of the first pixel is the background: it becomes the
        // window colour, and white is the list's transparent colour.
        image = image.convertToFormat(QImage::Format_RGB32);
        const QRgb background = image.pixel(0, 0);
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        const QRgb windowRgb = qRgb(GetRValue(window), GetGValue(window), GetBValue(window));
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == background)
                    row[x] = windowRgb;
        }
        // CreateBitmap takes rows without padding.
        QImage packed(image.width(), image.height(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(packed.scanLine(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
        CBitmap bmp;
        bmp.CreateBitmap(packed.width(), packed.height(), 1, 32, packed.constBits());
        const int index = m_images.Add(&bmp, RGB(255, 255, 255));
        if (index >= 0)
            m_index[name] = index;
    }
    std::fclose(file);
    return true;
}

int CNamedImageList::Lookup(const char* name) const
{
    auto it = m_index.find(name != nullptr ? name : "");
    return it != m_index.end() ? it->second : -1;
}

} // namespace monitor
