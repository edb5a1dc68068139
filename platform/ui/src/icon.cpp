// Icon handles: a standard icon's handle is its IDI_ name (the number
// LoadStandardIcon gives), drawn from the Qt style's standard icons; any
// other handle is the id of an ICON resource (CWinApp::LoadIcon).
#include "cwnd_p.h"

#include <afx/afxres.h>
#include <afx/cwinapp.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

namespace afxui {

QIcon IconOf(HICON hIcon)
{
    const auto id = reinterpret_cast<UINT_PTR>(hIcon);
    if (id == 0)
        return {};
    const auto named = [id](LPCTSTR name) { return id == reinterpret_cast<UINT_PTR>(name); };
    QStyle* style = QApplication::style();
    if (named(IDI_APPLICATION))
        return QApplication::windowIcon().isNull() ? style->standardIcon(QStyle::SP_DesktopIcon)
                                                   : QApplication::windowIcon();
    if (named(IDI_ERROR))
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    if (named(IDI_QUESTION))
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    if (named(IDI_WARNING))
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    if (named(IDI_INFORMATION))
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    if (id > 0xFFFF)
        return {};
    const ResourceEntry* entry = AfxFindResource(nullptr, static_cast<ResourceType>(14), static_cast<UINT>(id));
    QImage image;
    if (!entry || !image.loadFromData(entry->data, static_cast<int>(entry->size)))
        return {};
    return QIcon(QPixmap::fromImage(image));
}

} // namespace afxui
