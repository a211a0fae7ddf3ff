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

namespace display {

// A reference run to compare with: orange, as wide as the log's own curve.
inline QPen CompareCurvePen() {
  return QPen(QColor(230, 120, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
// The stored alarm limits: red, dashed, thin.
inline QPen LimitPen() { return QPen(QColor(200, 0, 0), 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin); }
// A note's line and its label: purple.
inline QPen NotePen() { return QPen(QColor(128, 0, 160), 1, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin); }
inline QPen NoteTextPen() { return QPen(QColor(128, 0, 160)); }

}  // namespace display
