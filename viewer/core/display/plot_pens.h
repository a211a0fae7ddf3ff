#pragma once
#include <QPen>

namespace display {

// The plot's three pens: grid lines, the temperature curve, the cursor line.
inline QPen GridPen() { return QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }
inline QPen CurvePen() { return QPen(QColor(0, 0, 128), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }
inline QPen CursorPen() { return QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The second cursor: dashed and red, told apart from the first at a glance.
inline QPen CursorBPen() { return QPen(QColor(176, 0, 0), 2, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin); }

}  // namespace display
