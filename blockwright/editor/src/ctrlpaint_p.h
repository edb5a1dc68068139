// Drawing helpers shared by the canvas controls: the session's settings (or
// the defaults without a session), fonts made from the settings' fonts, text
// measuring, the built-in symbols and colour-keyed pictures.
#pragma once

#include <blockwright/ceditorsettings.h>

#include <win/wintypes.h>

#include <afx/cstring.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class CDC;
class CEdit;
class QPainter;

namespace blockwright {

const CEditorSettings& CtrlSettings();
QString ToQStr(const CString& str);
QColor ArgbColor(ARGB argb);
// A drawing font: the family at the size in points, at 96 pixels per inch
// (as measured and drawn everywhere, so sizes do not depend on the screen).
QFont MakeCtrlFont(const CGdipFont& font);
// Draws a label's text at the top left of rect in the painter's font and
// pen, as drawText(rect, AlignLeft | AlignTop, text) does; the laid-out
// text of each font and label is kept (a canvas draws the same few labels
// thousands of times).
void DrawCtrlText(QPainter& painter, const RECT& rect, const CString& strText);
// The text's extent in the font, truncated; (0, 0) for an empty text.
SIZE MeasureCtrlText(const CGdipFont& font, const CString& strText);
// The picture with every pixel of the key colour made transparent (cached,
// premultiplied).
QImage KeyedImage(const QImage& image, ARGB key);
// The built-in pictures: the 16 x 16 parameter symbol (blue arrow on the key
// colour), the 33 x 32 port pictures (role 0 a yellow arrow pointing right,
// else a green arrow turning upward), the default block picture.
const QImage& ParamSymbolImage();
const QImage& PortSymbolImage(int nRole);
const QImage& DefaultBlockImage();
// The painter of a DC, scaled by the zoom; null when the DC has none.
QPainter* BeginCtrlPaint(CDC* pDC, int nZoom);
// Fills r with the brush colour and frames it with the selection pen.
void PaintSelection(QPainter& painter, const RECT& rect, bool bFill);
QRectF ToQRectF(const RECT& rect);
// The in-place edit of a constant's value or a note's text: a multi-line
// edit in the body's colour, without frame, in the session's edit font at
// the zoom.
void SetupBodyEdit(CEdit* pEdit, ARGB background, int nZoom);
// The in-place edits' font at the zoom.
QFont BodyEditFont(int nZoom);
// Paints a text as a body's in-place edit shows it, in its rectangle
// (window pixels at the zoom), for a body whose edit is not made yet. The
// painter is scaled by the zoom (BeginCtrlPaint).
void PaintBodyEditText(QPainter& painter, const RECT& editRect, const CString& strText, int nZoom);
// Puts the edit's caret at a point of its parent's client area.
void PlaceCaretAt(CEdit* pEdit, POINT ptParentClient);

} // namespace blockwright
