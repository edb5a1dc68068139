// Rich text format as a rich edit control reads and writes it: paragraphs,
// line breaks and tabs, bold, italic, underline and strike-out, the font and
// colour tables, font sizes, \u escapes and \'hh bytes (Windows-1252).
// Other destinations ({\*...}, style sheets, pictures, document information)
// are skipped.
#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace afxui {

// Groups nest at most this deep; deeper input is refused.
constexpr int kRtfMaxDepth = 100;

// True when the bytes start as RTF does ("{\rtf").
bool IsRtf(const QByteArray& bytes);
// Inserts the RTF text at the cursor; false (nothing inserted) when the
// input is not RTF or nests too deep.
bool InsertRtf(QTextCursor& cursor, const QByteArray& rtf);
// The characters from..to of the document as RTF.
QByteArray RtfFromDocument(const QTextDocument& document, int from, int to);

} // namespace afxui
