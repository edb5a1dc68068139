// Clipboard formats as MIME data: shared by the clipboard calls, the OLE
// data source and data object, and drag and drop.
#pragma once

#include <afx/clipboard.h>

#include <QByteArray>
#include <QString>

class QMimeData;

namespace afxui {

// The MIME type of a format; empty for formats nobody registered.
QString MimeTypeOf(UINT format);
bool MimeHasFormat(const QMimeData* data, UINT format);
// The bytes of a format as a global memory block would hold them (CF_TEXT
// with its NUL); empty when the format is not there.
QByteArray MimeBytes(const QMimeData* data, UINT format);
// Puts bytes under a format; false for an unknown format.
bool MimeSetBytes(QMimeData* data, UINT format, const QByteArray& bytes);
// A copy of all the data's formats.
QMimeData* CopyMimeData(const QMimeData* data);

// A new global memory block holding the bytes (null when memory is short).
HGLOBAL GlobalFromBytes(const QByteArray& bytes);
// The bytes of a global memory block; empty for null or unknown handles.
QByteArray BytesOfGlobal(HGLOBAL hMem);

} // namespace afxui
