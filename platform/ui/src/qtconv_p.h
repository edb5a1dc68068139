// Texts and colours between the window layer and Qt, for the layer's own
// sources: our texts are UTF-8 (a null text reads as empty) and a COLORREF
// holds red, green and blue from its low byte up.
#pragma once

#include <afx/cstring.h>
#include <afx/wingdi.h>

#include <QByteArray>
#include <QColor>
#include <QString>

namespace afxui {

// A text of ours as Qt's, up to its first NUL.
inline QString QText(LPCTSTR text)
{
    return QString::fromUtf8(text ? text : "");
}

// Qt's text as ours.
inline CString CText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

inline QColor QColorOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace afxui
