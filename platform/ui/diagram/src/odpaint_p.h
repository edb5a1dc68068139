// Drawing helpers of the components: colours, pens, brushes and fonts of the
// kit on a QPainter.
#pragma once

#include <diagramkit/odcomponent.h>

#include <QColor>
#include <QFont>
#include <QPen>

class QPainter;

namespace odpaint {

inline QColor Color(COLORREF cr)
{
    return QColor(static_cast<int>(cr & 0xFF), static_cast<int>((cr >> 8) & 0xFF), static_cast<int>((cr >> 16) & 0xFF));
}

// The pen of a component's line properties (width 0 draws a hairline; style 5 none).
QPen Pen(const CODComponent& comp);
// The font in logical units: a point is 1/72 of the model's inch.
QFont Font(const CODFont& font, int nUnitsPerInch);
int UnitsPerInch(const CODComponent& comp);
// Sets the pen, brush and font only when they differ (cheap for long runs of equal shapes).
void SetPen(QPainter& p, const QPen& pen);
void SetBrush(QPainter& p, const QBrush& brush);
void SetFont(QPainter& p, const QFont& font);

} // namespace odpaint
